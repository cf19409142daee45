/*
 * Edits the value of one parameter row in a dialog whose editor depends on the row's type letter.
 * The constructor lays out the heading, the description and the picture, while MontarEditor
 * creates the editor and fills it from the row's value, or from ITEMS for a memo. On saving,
 * ValorDigitado turns the editor's state back into text, which must pass the checks before it is
 * stored and the dialog accepted. FTipo steers both directions, so the switches of MontarEditor
 * and ValorDigitado have to agree on the widget behind a letter. A structured parameter has a list
 * of editors instead, matched to its sub-values by position.
 */
#include "F_ParamManut.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Dialogos.h"
#include "DialogosEntrada.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "Parametros.h"
#include "RegrasParametro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString pmanut_TituloValidar = QStringLiteral("Validar Parâmetro");
// Shared by the date editors, the parsing of stored dates and the text written back for structured
// values; the three must stay equal or a saved date could not be read again.
const QString pmanut_FormatoData = QStringLiteral("dd/MM/yyyy");

QLabel *pmanut_Negrito(const QString &texto, QWidget *pai)
{
    auto *rotulo = new QLabel(texto, pai);
    QFont fonte = rotulo->font();
    fonte.setBold(true);
    rotulo->setFont(fonte);
    return rotulo;
}

// Runs the SQL of an S or O list: the running module, the current
// competence and the user's code go to the placeholders it names.
void pmanut_AbrirLista(TConsulta &consulta, const QString &sql)
{
    consulta.Preparar(sql);
    // Names are matched without regard to case but bound as the SQL spells them. A placeholder
    // with another name gets no value here.
    for (const QString &nome : NomesParametrosSQL(sql)) {
        if (nome.compare(QStringLiteral("MODULO"), Qt::CaseInsensitive) == 0)
            consulta.Vincular(nome, Info.Modulo);
        else if (nome.compare(QStringLiteral("COMPETENCIA"), Qt::CaseInsensitive) == 0)
            consulta.Vincular(nome, Info.Competencia.isEmpty() ? QStringLiteral("") : Info.Competencia);
        else if (nome.compare(QStringLiteral("USUARIO"), Qt::CaseInsensitive) == 0)
            consulta.Vincular(nome, Info.Codigo_Usuario);
    }
    consulta.Executar();
}

// Text that does not fit the format, or an impossible day such as 31/02/2024, gives an invalid
// QDate. The callers decide what that means: the D editor throws, a structured row falls back to a
// fixed date.
QDate pmanut_Data(const QString &texto)
{
    return QDate::fromString(texto.trimmed(), pmanut_FormatoData);
}

} // namespace

// Only the first letter of the type counts, in upper case; an empty type becomes a space and so
// gets the plain text editor. A stored date or number that cannot be read makes MontarEditor throw
// from here, and the dialog is then not constructed.
TF_ParamManut::TF_ParamManut(const TLinhaParametro &linha, TMathParser &parser, QWidget *pai)
    : QDialog(pai)
    , FLinha(linha)
    , FParser(parser)
    , FTipo(linha.Tipo.isEmpty() ? QChar(u' ') : linha.Tipo.at(0).toUpper())
{
    setObjectName(QStringLiteral("F_ParamManut"));
    // The competence is part of the key in the SQL of CarregarImagem and btnSalvarClick, compared
    // with "=", and an SQL null would match no row there. This has to come before CarregarImagem
    // runs.
    if (FLinha.Competencia.isNull())
        FLinha.Competencia = QStringLiteral("");   // a general row: an empty competence, never null
    setWindowTitle(QStringLiteral("Manutenção de Parâmetros"));

    auto *cabecalho = new QFormLayout;
    lblParametro = pmanut_Negrito(linha.Parametro, this);
    lblDescricao = pmanut_Negrito(linha.Descricao, this);
    lblDescricao->setWordWrap(true);
    cabecalho->addRow(QStringLiteral("Parâmetro"), lblParametro);
    cabecalho->addRow(QStringLiteral("Descrição"), lblDescricao);

    grpEdicao = new QGroupBox(linha.Descricao, this);

    pnlDetalhes = new QWidget(this);
    auto *detalhes = new QHBoxLayout(pnlDetalhes);
    detalhes->setContentsMargins(0, 0, 0, 0);
    mmoDescricao = new QTextEdit(pnlDetalhes);
    mmoDescricao->setReadOnly(true);
    // The colour belongs to the current character format, so it is set while the document is still
    // empty and the text placed next takes it.
    mmoDescricao->setTextColor(Qt::blue);
    mmoDescricao->setPlainText(linha.DescricaoCompleta);
    auto *painelImagem = new QVBoxLayout;
    imgParametro = new QLabel(pnlDetalhes);
    imgParametro->setMinimumSize(120, 90);
    imgParametro->setAlignment(Qt::AlignCenter);
    chkAjustarImagem = new QCheckBox(QStringLiteral("Ajustar imagem na tela"), pnlDetalhes);
    connect(chkAjustarImagem, &QCheckBox::toggled, imgParametro, &QLabel::setScaledContents);
    painelImagem->addWidget(imgParametro, 1);
    painelImagem->addWidget(chkAjustarImagem);
    detalhes->addWidget(mmoDescricao, 1);
    detalhes->addLayout(painelImagem);

    btnDetalhes = new QPushButton(QStringLiteral("Mostrar detalhes"), this);
    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    ImgBotao(btnSalvar, 42);
    ImgBotao(btnCancelar, 10);
    connect(btnDetalhes, &QPushButton::clicked, this, &TF_ParamManut::btnDetalhesClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TF_ParamManut::btnSalvarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnDetalhes);
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnCancelar);

    // Simple editors sit on top with the description under them; tall
    // ones (lists, memo, structured rows) on the right of it.
    FGrade = new QGridLayout;
    // Must run before EditorAlto is asked, because that answer depends on which editor widgets now
    // exist.
    MontarEditor();
    if (EditorAlto()) {
        FGrade->addWidget(pnlDetalhes, 0, 0);
        FGrade->addWidget(grpEdicao, 0, 1);
        grpEdicao->setMinimumWidth(400);
    } else {
        FGrade->addWidget(grpEdicao, 0, 0);
        FGrade->addWidget(pnlDetalhes, 1, 0);
        FGrade->setRowStretch(1, 1);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cabecalho);
    layout->addLayout(FGrade, 1);
    layout->addLayout(botoes);

    CarregarImagem();
    // Opens without the description panel.
    btnDetalhesClick();
}

bool TF_ParamManut::EditorAlto() const
{
    return lstMarcados || mmoTexto || pnlEstruturado;
}

// Creates the editor for FTipo and loads the stored value into it. The layout made first is also
// what MontaParametroListaDados later fetches through grpEdicao->layout(), so it must exist before
// the switch.
void TF_ParamManut::MontarEditor()
{
    auto *layout = new QVBoxLayout(grpEdicao);
    const QString valor = FLinha.Valor.toString();
    switch (FTipo.unicode()) {
    case u'B':
    case u'S':
        cbxLista = new QComboBox(grpEdicao);
        layout->addWidget(cbxLista);
        MontaParametroSelect();
        break;
    case u'D': {
        edtData = new QDateEdit(grpEdicao);
        edtData->setDisplayFormat(pmanut_FormatoData);
        edtData->setCalendarPopup(true);
        // An empty or blank value proposes the server's date; other text must be a valid
        // dd/MM/yyyy date, since replacing it silently would change the parameter on the next
        // save.
        QDate data = ServerToday();
        if (!valor.trimmed().isEmpty()) {
            data = pmanut_Data(valor);
            if (!data.isValid())
                throw EErroConversao(QStringLiteral("'%1' não é uma data válida").arg(valor));
        }
        edtData->setDate(data);
        layout->addWidget(edtData);
        break;
    }
    case u'F':
    case u'P': {
        auto *linha = new QHBoxLayout;
        edtArquivo = new QLineEdit(valor, grpEdicao);
        btnProcurar = new QPushButton(QStringLiteral("..."), grpEdicao);
        btnProcurar->setToolTip(FTipo == u'F' ? QStringLiteral("Selecione o arquivo") : QStringLiteral("Selecione a pasta"));
        connect(btnProcurar, &QPushButton::clicked, this, &TF_ParamManut::Procurar);
        linha->addWidget(edtArquivo, 1);
        linha->addWidget(btnProcurar);
        layout->addLayout(linha);
        break;
    }
    case u'I':
    case u'O':
        lstMarcados = new QListWidget(grpEdicao);
        layout->addWidget(lstMarcados);
        MontaParametroItensCheck();
        break;
    case u'L': {
        // Exactly "S" selects Sim; an empty value, a lower-case "s" or other text selects Não. The
        // two buttons exclude each other because they share grpEdicao as parent.
        rbSim = new QRadioButton(QStringLiteral("Sim"), grpEdicao);
        rbNao = new QRadioButton(QStringLiteral("Não"), grpEdicao);
        (valor == QStringLiteral("S") ? rbSim : rbNao)->setChecked(true);
        auto *linha = new QHBoxLayout;
        linha->addWidget(rbSim);
        linha->addWidget(rbNao);
        linha->addStretch();
        layout->addLayout(linha);
        break;
    }
    case u'M':
        // Loaded from ITEMS and not from the value, which holds just the first line of the memo
        // after a save.
        mmoTexto = new QPlainTextEdit(FLinha.Itens, grpEdicao);
        layout->addWidget(mmoTexto);
        break;
    case u'N': {
        edtNumero = new QLineEdit(grpEdicao);
        // Digits, an optional sign and one decimal comma; no thousands
        // separators, as the value is kept.
        edtNumero->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("-?[0-9]*(,[0-9]*)?")), edtNumero));
        // The limit counts characters, with the sign and the comma among them: a Tamanho of 8 with
        // 2 Decimais allows 10. A negative Decimais counts as 0, and a Tamanho of 0 sets no limit.
        if (FLinha.Tamanho > 0)
            edtNumero->setMaxLength(FLinha.Tamanho + qMax(0, FLinha.Decimais));
        // The comma becomes a point in a temporary copy used for the test, so the editor still
        // shows the comma. "1,5" is tested as 1.5 and accepted, "1.234,5" becomes "1.234.5" and
        // throws, and an empty value stays empty.
        const QString numero = valor.trimmed();
        bool ok = true;
        if (!numero.isEmpty())
            QString(numero).replace(u',', u'.').toDouble(&ok);
        if (!ok)
            throw EErroConversao(QStringLiteral("'%1' não é um número válido").arg(numero));
        edtNumero->setText(numero);
        layout->addWidget(edtNumero);
        break;
    }
    case u'V':
        MontaParametroListaDados();
        break;
    default:
        // C, and any other letter as plain text.
        edtTexto = new QLineEdit(grpEdicao);
        if (FLinha.Tamanho > 0)
            edtTexto->setMaxLength(FLinha.Tamanho);
        // The mask applies to type C alone and is set before the text, so the value is fitted into
        // it. A non-empty FMascara.MascaraQt later tells ValorDigitado to read the text through
        // the mask.
        if (FTipo == u'C' && !FLinha.Mascara.trimmed().isEmpty()) {
            FMascara = ConverterMascara(FLinha.Mascara);
            edtTexto->setInputMask(FMascara.MascaraQt);
        }
        edtTexto->setText(valor);
        layout->addWidget(edtTexto);
        break;
    }
}

// The choices of B (the lines of ITEMS, chosen by index) and of S (the rows
// of its SQL, key and label, chosen by key).
void TF_ParamManut::MontaParametroSelect()
{
    const QString valor = FLinha.Valor.toString();
    if (FTipo == u'B') {
        cbxLista->addItems(LinhasItens(FLinha.Itens));
        bool ok = false;
        const int indice = valor.trimmed().toInt(&ok);
        // With three choices, "2" selects the last one, while "3", "-5", an empty value and "abc"
        // leave nothing selected.
        cbxLista->setCurrentIndex(ok && indice < cbxLista->count() ? qMax(-1, indice) : -1);
        return;
    }
    TConsulta consulta(AliasPadrao);
    pmanut_AbrirLista(consulta, FLinha.Itens);
    // Column 0 of the query is the key and column 1 the label. Keys are compared trimmed and with
    // regard to case, and the loop runs to the end, so of two rows with the same key the later one
    // is selected.
    int escolhido = -1;
    while (consulta.Proximo()) {
        const QString chave = consulta.Valor(0).toString().trimmed();
        cbxLista->addItem(consulta.Valor(1).toString(), chave);
        if (chave == valor.trimmed())
            escolhido = cbxLista->count() - 1;
    }
    // Also needed when no key matched: a combo box selects its first item by itself when items are
    // added, and -1 undoes that, so a choice nobody made is not saved.
    cbxLista->setCurrentIndex(escolhido);
}

// The check list of I (the lines of ITEMS) and of O (the rows of its SQL).
void TF_ParamManut::MontaParametroItensCheck()
{
    // The value is a comma-separated list of keys; empty parts are skipped, so an empty value
    // checks nothing.
    const QStringList escolhidos = FLinha.Valor.toString().split(u',', Qt::SkipEmptyParts);
    // Adds one row and checks it when its key is among the chosen ones. The key is kept in
    // UserRole, where ConverteItems finds it again.
    const auto adicionar = [&](const QString &texto, const QString &chave) {
        auto *item = new QListWidgetItem(texto, lstMarcados);
        item->setData(Qt::UserRole, chave);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        bool marcado = false;
        for (const QString &e : escolhidos)
            marcado = marcado || e.trimmed() == chave;
        // Set for unchecked rows too, since a list item shows no check box until it has a check
        // state.
        item->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    };
    if (FTipo == u'I') {
        const QStringList itens = LinhasItens(FLinha.Itens);
        for (int i = 0; i < itens.size(); ++i)
            adicionar(itens.at(i), QString::number(i));
        return;
    }
    TConsulta consulta(AliasPadrao);
    pmanut_AbrirLista(consulta, FLinha.Itens);
    while (consulta.Proximo())
        adicionar(consulta.Valor(1).toString(), consulta.Valor(0).toString().trimmed());
}

// One row per sub-parameter of V, captioned with its label.
void TF_ParamManut::MontaParametroListaDados()
{
    FSubParametros = SubParametros(FLinha.Itens);
    // The loop below reads both lists with the same index, so SubValores is told how many entries
    // are wanted and must return at least that many.
    const QStringList valores = SubValores(FLinha.Valor.toString(), int(FSubParametros.size()));
    auto *rolagem = new QScrollArea(grpEdicao);
    rolagem->setWidgetResizable(true);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget hands it to the scroll area, which then owns it.
    pnlEstruturado = new QWidget;
    auto *formulario = new QFormLayout(pnlEstruturado);
    // Each label above its editor: long labels never squeeze the editors.
    formulario->setRowWrapPolicy(QFormLayout::WrapAllRows);
    for (int i = 0; i < FSubParametros.size(); ++i) {
        QWidget *editor = EditorEstruturado(FSubParametros.at(i), valores.at(i));
        editor->setObjectName(FSubParametros.at(i).Nome);
        // The order of this list is the order of the sub-values, as ConverteLista writes them back
        // by position and not by name.
        EditoresEstruturados.append(editor);
        formulario->addRow(new QLabel(FSubParametros.at(i).Rotulo, pnlEstruturado), editor);
    }
    rolagem->setWidget(pnlEstruturado);
    grpEdicao->layout()->addWidget(rolagem);
}

// Makes the editor of one sub-parameter, without a parent; the form layout of the caller adopts
// it. Unlike the main D and N editors it does not throw on an unreadable date or number but shows
// a substitute, so one bad sub-value does not keep the others from being edited.
QWidget *TF_ParamManut::EditorEstruturado(const TSubParametro &sub, const QString &valor)
{
    switch (sub.Tipo.unicode()) {
    case u'B': {
        auto *lista = new QComboBox;
        lista->addItems(sub.ItensLista());
        const int indice = SubValorInteiro(valor);
        // An index past the end of the list selects nothing.
        lista->setCurrentIndex(indice < lista->count() ? indice : -1);
        return lista;
    }
    case u'C': {
        auto *texto = new QLineEdit(valor);
        if (sub.TamanhoMaximo() > 0)
            texto->setMaxLength(sub.TamanhoMaximo());
        return texto;
    }
    case u'D': {
        auto *data = new QDateEdit;
        data->setDisplayFormat(pmanut_FormatoData);
        data->setCalendarPopup(true);
        const QDate lida = pmanut_Data(valor);
        // An empty or unreadable date shows as 30/12/1899, and ConverteLista writes that date
        // unless the user changes it.
        data->setDate(lida.isValid() ? lida : QDate(1899, 12, 30));
        return data;
    }
    case u'I': {
        auto *numero = new QSpinBox;
        // The range comes first: a spin box starts at 0 to 99 and would cut a value of 500 down to
        // 99.
        numero->setRange(-999999999, 999999999);
        numero->setValue(SubValorInteiro(valor));
        return numero;
    }
    case u'L': {
        auto *marca = new QCheckBox;
        marca->setChecked(SubValorMarcado(valor));
        return marca;
    }
    case u'N': {
        auto *numero = new QLineEdit;
        numero->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("-?[0-9]*(,[0-9]*)?")), numero));
        // Empty text is not a number either, so it becomes "0" here, whereas the main N editor
        // leaves it empty.
        bool ok = false;
        QString(valor).replace(u',', u'.').toDouble(&ok);
        numero->setText(ok ? valor.trimmed() : QStringLiteral("0"));
        return numero;
    }
    default:
        return new QLineEdit;
    }
}

QString TF_ParamManut::ConverteItems() const
{
    QList<int> marcados;
    QStringList chaves;
    for (int i = 0; i < lstMarcados->count(); ++i) {
        if (lstMarcados->item(i)->checkState() != Qt::Checked)
            continue;
        marcados.append(i);
        chaves.append(lstMarcados->item(i)->data(Qt::UserRole).toString());
    }
    return FTipo == u'I' ? ValorDeMarcados(marcados) : chaves.join(u',');
}

// Recognises an editor by its class instead of its sub-parameter's type. None of the tested
// classes derives from another, so the order of the tests does not matter. Types C and N both use
// a line edit and give their text as typed. A new kind of editor needs a branch here, or its value
// is left out and the later ones move up one position.
QString TF_ParamManut::ConverteLista() const
{
    QStringList valores;
    for (QWidget *editor : EditoresEstruturados) {
        if (auto *lista = qobject_cast<QComboBox *>(editor))
            valores.append(QString::number(lista->currentIndex()));
        else if (auto *marca = qobject_cast<QCheckBox *>(editor))
            valores.append(SubValorDeMarcacao(marca->isChecked()));
        else if (auto *numero = qobject_cast<QSpinBox *>(editor))
            valores.append(QString::number(numero->value()));
        else if (auto *data = qobject_cast<QDateEdit *>(editor))
            valores.append(data->date().toString(pmanut_FormatoData));
        else if (auto *texto = qobject_cast<QLineEdit *>(editor))
            valores.append(texto->text());
    }
    return ValorEstruturado(valores);
}

// The reverse of MontarEditor: reads the widget that was created for the same letter. A type given
// its own widget there needs its case here too, since the default branch reads edtTexto, which
// exists only for plain text.
QString TF_ParamManut::ValorDigitado() const
{
    switch (FTipo.unicode()) {
    case u'B':
        return ValorDeEscolha(cbxLista->currentIndex());
    case u'S':
        // Without a selection the value is an empty string; otherwise it is the key stored with
        // the item, not the label shown.
        return cbxLista->currentIndex() < 0 ? QString() : cbxLista->currentData().toString();
    case u'D':
        return ValorDeData(edtData->text());
    case u'F':
    case u'P':
        return edtArquivo->text();
    case u'I':
    case u'O':
        return ConverteItems();
    case u'L':
        return ValorDeSimNao(rbSim->isChecked());
    case u'M':
        return mmoTexto->toPlainText();
    case u'N':
        return ValorDeNumero(edtNumero->text());
    case u'V':
        return ConverteLista();
    default:
        // displayText keeps the blanks of unfilled mask positions, which text() would remove, so
        // the characters still line up with the mask.
        if (!FMascara.MascaraQt.isEmpty())
            return TextoDaMascara(FMascara, edtTexto->displayText());
        return edtTexto->text();
    }
}

QString TF_ParamManut::CheckValParametro(const QString &valor) const
{
    // The leading :: reaches the free function, which the method of the same name would otherwise
    // hide. An empty result means the value is accepted; other text is the message to show.
    return ::CheckValParametro(FLinha.Parametro, valor);
}

// Checks the value, then stores it; the order matters because a refused value must not reach the
// database. A plain return leaves the dialog open with what was typed, accept closes it after a
// save, and reject closes it without one.
void TF_ParamManut::btnSalvarClick()
{
    ExecutarAcao(nullptr, [&] {
        const QString valor = ValorDigitado();
        const QString erro = CheckValParametro(valor);
        if (!erro.isEmpty()) {
            // edtNumero is tested first because it is created for type N alone, while the
            // parameter's name could come with another type.
            if (edtNumero && FLinha.Parametro.compare(QStringLiteral("FORMACOR"), Qt::CaseInsensitive) == 0)
                edtNumero->clear();
            Dialogos().Mensagem(pmanut_TituloValidar, erro, IDialogos::TIcone::Erro);
            return;
        }
        if (FTipo == u'M') {
            // A memo keeps its whole text in ITEMS and its first line as
            // the value; no validation expression applies to it.
            TConsulta consulta(AliasPadrao);
            consulta.Preparar(QStringLiteral("update UVE_PARAMETROS set VALOR = :XVALOR, ITEMS = :XITEM "
                                             "where MODULO = :XMODULO and PARAMETRO = :XPARAM and COMPETENCIA = :XCOMPETE"));
            consulta.Vincular(QStringLiteral("XVALOR"), PrimeiraLinhaMemo(valor));
            consulta.Vincular(QStringLiteral("XITEM"), valor);
            consulta.Vincular(QStringLiteral("XMODULO"), FLinha.Modulo);
            consulta.Vincular(QStringLiteral("XPARAM"), FLinha.Parametro);
            consulta.Vincular(QStringLiteral("XCOMPETE"), FLinha.Competencia);
            consulta.Executar();
            accept();
            return;
        }
        // FParser evaluates the row's own validation expression; on a refusal the dialog stays
        // open for another try.
        if (!ValidarParametro(FParser, FLinha.Validacao, valor, FLinha.Tipo))
            return;
        // The question comes up only when the value is "S", after validation and before the write.
        // Answering no abandons the whole edit, so the stored value stays as it was.
        if (FLinha.Parametro.compare(QStringLiteral("IMPTOTPG"), Qt::CaseInsensitive) == 0 && valor == QStringLiteral("S")
            && !Dialogos().Pergunta(QStringLiteral("Atenção!"),
                                    QStringLiteral("Para imprimir o total de páginas, os relatórios passarão a demorar "
                                                   "mais tempo para processar. Deseja realmente imprimir o total de "
                                                   "páginas?"))) {
            reject();
            return;
        }
        // The dialog is accepted only once the write has succeeded, so its caller can take
        // acceptance as a saved value.
        if (!ParametroGrava(FLinha.Modulo, FLinha.Parametro, valor, FLinha.Competencia))
            return;
        accept();
    }, pmanut_TituloValidar);
}

// Flips the state before applying it, so the constructor's call applies the opposite of FDetalhes'
// initial value. The button's caption names what the next click will do.
void TF_ParamManut::btnDetalhesClick()
{
    // Taken before the panel changes, as the centring at the end needs the old size.
    const QSize antes = size();
    FDetalhes = !FDetalhes;
    pnlDetalhes->setVisible(FDetalhes);
    btnDetalhes->setText(FDetalhes ? QStringLiteral("Ocultar detalhes") : QStringLiteral("Mostrar detalhes"));
    if (EditorAlto()) {
        // The room goes to the description when it shows, else to the editor.
        FGrade->setColumnStretch(0, FDetalhes ? 1 : 0);
        FGrade->setColumnStretch(1, FDetalhes ? 0 : 1);
    }
    // Runs before the visibility test so that the constructor's call also gives the window its
    // first size; moving a window not yet on screen is left out.
    AjustarTamanho();
    if (!isVisible())
        return;
    // Keep the window centred where it was.
    const int dx = qRound((size().width() - antes.width()) / 2.0);
    const int dy = qRound((size().height() - antes.height()) / 2.0);
    // Half of the growth goes to either side: from 400 to 600 wide, dx is 100 and the window moves
    // 100 to the left. When it shrinks, dx is negative and it moves back to the right.
    move(pos() - QPoint(dx, dy));
}

// The width depends on the description alone, the height on the description or a tall editor. A
// list without details is thus narrow but high.
void TF_ParamManut::AjustarTamanho()
{
    const int largura = FDetalhes ? MaxWidth : MinWidth;
    const int altura = (EditorAlto() || FDetalhes) ? MaxHeight : MinHeight;
    resize(largura, altura);
}

// Browsing starts at the path already in the editor, or in the program's folder when that is
// empty. A cancelled dialog returns an empty string, which leaves the editor's text untouched.
void TF_ParamManut::Procurar()
{
    const QString atual = edtArquivo->text();
    QString escolhido;
    if (FTipo == u'F') {
        const QString inicio = atual.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Arquivo.txt")) : atual;
        escolhido = QFileDialog::getOpenFileName(this, QStringLiteral("Selecione o arquivo"), inicio);
    } else {
        const QString inicio = atual.isEmpty() ? QCoreApplication::applicationDirPath() : atual;
        escolhido = QFileDialog::getExistingDirectory(this, QStringLiteral("Selecione a pasta"), inicio);
    }
    if (!escolhido.isEmpty())
        edtArquivo->setText(QDir::toNativeSeparators(escolhido));
}

// Reads the picture by the row's full key. With no data, or data that is not a readable image, the
// label simply stays blank, because the picture is an aid and its absence must not stop the
// editing.
void TF_ParamManut::CarregarImagem()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select IMAGEM from UVE_PARAMETROS where MODULO = :MODULO and PARAMETRO = :PARAMETRO "
                                     "and COMPETENCIA = :COMPETENCIA"));
    consulta.Vincular(QStringLiteral("MODULO"), FLinha.Modulo);
    consulta.Vincular(QStringLiteral("PARAMETRO"), FLinha.Parametro);
    consulta.Vincular(QStringLiteral("COMPETENCIA"), FLinha.Competencia);
    const QByteArray dados = consulta.ValorUnico().toByteArray();
    QPixmap imagem;
    if (!dados.isEmpty() && imagem.loadFromData(dados))
        imgParametro->setPixmap(imagem);
}

#include "moc_F_ParamManut.cpp"
