/*
 * Asks the clerk for the process, type, occurrence, history and attachments of an occurrence. The
 * static entry points prepare a window and run it: the new and edit ones save through
 * GravarOcorrencia once it is accepted, the viewing one locks it, and the IJanelaProcesso adapter
 * just returns the answers. The type combo and FTipos are filled together and share their index;
 * the chosen type decides the occurrences offered and takes part in the protocol check, whose
 * colour btOKClick consults. Attachments sit in two lists, stored and newly added, shown in one
 * table with the stored ones first.
 */
#include "F_Processos.h"

#include "AberturaArquivo.h"
#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "DocumentosDigitalizados.h"
#include "DocumentosOcorrencia.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_Historico_Padrao.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "Ocorrencia.h"
#include "ParametrosOcorrencias.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The window colours of the protocol check are stored as blue-green-red.
QColor processos_Cor(unsigned cor)
{
    // The low byte is red: 10930928 is 0xA6CAF0, which gives red 240, green 202 and blue 166.
    return QColor(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF);
}

QWidget *processos_Amostra(unsigned cor, const QString &texto, QWidget *pai)
{
    auto *linha = new QWidget(pai);
    auto *layout = new QHBoxLayout(linha);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *amostra = new QLabel(linha);
    amostra->setFixedSize(16, 16);
    // Without this the label would not paint the Window colour set below, and the sample would
    // stay blank.
    amostra->setAutoFillBackground(true);
    QPalette paleta = amostra->palette();
    paleta.setColor(QPalette::Window, processos_Cor(cor));
    amostra->setPalette(paleta);
    layout->addWidget(amostra);
    layout->addWidget(new QLabel(texto, linha));
    layout->addStretch();
    return linha;
}

// The subjects a kind of origin may choose among.
QList<int> processos_Assuntos(const QString &tipo)
{
    // The third and fourth characters of the kind decide. The numbers are subject codes, so "PA"
    // there gives 0, "Parcelas". A shorter or unlisted kind gives an empty list, which
    // PegaTpOcorrencia takes as no subject filter.
    const QString sufixo = tipo.mid(2, 2);
    if (sufixo == QStringLiteral("PA"))
        return {0};
    if (sufixo == QStringLiteral("CA"))
        return {1};
    if (sufixo == QStringLiteral("CD"))
        return {2};
    if (sufixo == QStringLiteral("PR"))
        return {3};
    if (sufixo == QStringLiteral("PM"))
        return {5};
    if (sufixo == QStringLiteral("MO") || sufixo == QStringLiteral("CI"))
        return {0, 1, 5};
    return {};
}

// Lets code that knows just IJanelaProcesso ask for the process data. Nothing is saved here; the
// caller gets the answers.
class TJanelaProcessoQt : public IJanelaProcesso
{
public:
    TRespostaProcesso Mostrar(const TPedidoProcesso &pedido) override
    {
        TF_Processos janela(QApplication::activeWindow());
        janela.mmHistorico->setPlainText(pedido.Historico);
        // The request's Assunto goes in as the CODSIS filter, not as a subject list. With -1 there
        // is no filter: all active types and occurrences are offered and the clerk may change the
        // type. Otherwise the first matching type is fixed.
        janela.PegaTpOcorrencia(pedido.Assunto, {});
        janela.cbTipo->setEnabled(pedido.Assunto == -1);
        janela.gbAnexar->setVisible(pedido.ComAnexos);
        janela.xObrigatorio = pedido.Obrigatorio;
        const bool aceito = janela.exec() == QDialog::Accepted;
        // Built while the window still exists, and also on cancel, when Aceito is false but the
        // fields are filled.
        return janela.Resposta(aceito);
    }
};

// A save that fails keeps its reason under the occurrence's own message; a
// lost connection and a stop requested by the clerk go on as they are.
[[noreturn]] void processos_FalhaAoSalvar(const EKoltErro &erro)
{
    // The bare throw passes on the exception being handled with its own type, so this function may
    // be called only from inside a catch block.
    if (ConexaoPerdida(erro) || dynamic_cast<const EAbortado *>(&erro) != nullptr)
        throw;
    throw ERecusa(QStringLiteral("Salvar Ocorrência"),
                  QStringLiteral("Ocorreu um erro ao salvar a ocorrência!\r\n") + erro.Mensagem());
}

} // namespace

// Builds the widgets, reads the server date and the parameters, and connects the buttons and the
// process check last. The type and occurrence lists stay empty: whoever creates the window fills
// them with PegaTpOcorrencia or PreparaFormulario before showing it.
TF_Processos::TF_Processos(QWidget *pai)
    : QDialog(pai)
{
    setWindowTitle(QStringLiteral("Processos"));
    edtProcesso = new QLineEdit(this);
    edtProcesso->setMaxLength(15);
    edtAno = new QLineEdit(this);
    edtAno->setMaxLength(4);
    // A year has digits only; whether they make a year is checked on OK.
    edtAno->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), edtAno));
    edtData = new QDateEdit(this);
    edtData->setCalendarPopup(true);
    edtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    cbTipo = new QComboBox(this);
    cbTipo->setEnabled(false);
    cbOcorrencia = new QComboBox(this);
    cbOcorrencia->setMaxVisibleItems(8);
    btNovaOcorrencia = new QPushButton(QStringLiteral("+"), this);
    btNovaOcorrencia->setToolTip(QStringLiteral("Nova ocorrência"));
    btNovaOcorrencia->setFixedWidth(32);
    edtOcorrencia = new QLineEdit(this);
    edtOcorrencia->setMaxLength(40);
    btSalvarOcorrencia = new QPushButton(QStringLiteral("Salvar"), this);
    btCancelarOcorrencia = new QPushButton(QStringLiteral("Cancelar"), this);
    mmHistorico = new QPlainTextEdit(this);
    gbAnexar = new QGroupBox(this);
    lstAnexos = new QTableWidget(0, 3, gbAnexar);
    lstAnexos->setHorizontalHeaderLabels({QStringLiteral("Arquivo"), QString(), QString()});
    lstAnexos->horizontalHeader()->setSectionResizeMode(colArquivo, QHeaderView::Stretch);
    lstAnexos->verticalHeader()->hide();
    lstAnexos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstAnexos->setSelectionBehavior(QAbstractItemView::SelectRows);
    btAnexar = new QPushButton(QStringLiteral("Anexar"), gbAnexar);
    btModelo = new QPushButton(QStringLiteral("Modelo"), this);
    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setDefault(true);
    btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);

    // textEdited reports typing only, so the setText inside does not call the handler again.
    for (QLineEdit *e : {edtProcesso, edtAno})
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) { e->setText(t.toUpper()); });

    auto *topo = new QFormLayout;
    auto *linhaProcesso = new QHBoxLayout;
    linhaProcesso->addWidget(edtProcesso);
    linhaProcesso->addWidget(new QLabel(QStringLiteral("Ano"), this));
    linhaProcesso->addWidget(edtAno);
    linhaProcesso->addWidget(new QLabel(QStringLiteral("Data"), this));
    linhaProcesso->addWidget(edtData);
    topo->addRow(QStringLiteral("Nº do Processo"), linhaProcesso);
    topo->addRow(QStringLiteral("Tipo de Ocorrência"), cbTipo);
    auto *linhaOcorrencia = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{cbOcorrencia, btNovaOcorrencia, edtOcorrencia,
                                                       btSalvarOcorrencia, btCancelarOcorrencia})
        linhaOcorrencia->addWidget(w);
    topo->addRow(QStringLiteral("Ocorrência"), linhaOcorrencia);

    auto *anexar = new QHBoxLayout(gbAnexar);
    anexar->addWidget(lstAnexos);
    auto *botoesAnexo = new QVBoxLayout;
    botoesAnexo->addWidget(btAnexar);
    botoesAnexo->addStretch();
    anexar->addLayout(botoesAnexo);
    lstAnexos->setMaximumHeight(90);

    pnLegenda = new QWidget(this);
    auto *legenda = new QHBoxLayout(pnLegenda);
    legenda->setContentsMargins(0, 0, 0, 0);
    legenda->addWidget(processos_Amostra(corInvalido, QStringLiteral("Processo Existente porém inválido"), pnLegenda));
    legenda->addWidget(processos_Amostra(corInexistente, QStringLiteral("Processo Inexistente"), pnLegenda));
    legenda->addWidget(processos_Amostra(corValido, QStringLiteral("Processo Válido"), pnLegenda));

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btModelo);
    botoes->addStretch();
    botoes->addWidget(btOK);
    botoes->addWidget(btCancelar);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(new QLabel(QStringLiteral("Histórico"), this));
    layout->addWidget(mmHistorico);
    layout->addWidget(gbAnexar);
    layout->addWidget(pnLegenda);
    layout->addLayout(botoes);
    resize(560, 460);

    // These three stay hidden until a new occurrence is typed; btOKClick reads the hidden state of
    // the field to know whether one is pending.
    edtOcorrencia->hide();
    btSalvarOcorrencia->hide();
    btCancelarOcorrencia->hide();
    // The date comes from the server, so a wrong clock on the workstation does not reach the
    // record.
    edtData->setDate(ServerNow().date());
    const TParametrosOcorrencias parametros = TParametrosOcorrencias::Ler();
    FProtocolo = parametros.Protocolo;
    // FLegenda turns on the whole protocol check: the legend, the lookup in ProcuraProcesso and
    // the refusal in btOKClick.
    FLegenda = parametros.ConferenciaProtocolo();
    pnLegenda->setVisible(FLegenda);
    AtualizarAnexos();

    // Both fields trigger the same lookup, which waits until number and year are filled, so the
    // order of typing does not matter.
    connect(edtProcesso, &QLineEdit::editingFinished, this, &TF_Processos::ProcuraProcesso);
    connect(edtAno, &QLineEdit::editingFinished, this, &TF_Processos::ProcuraProcesso);
    connect(btOK, &QPushButton::clicked, this, &TF_Processos::btOKClick);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btNovaOcorrencia, &QPushButton::clicked, this, &TF_Processos::btNovaOcorrenciaClick);
    connect(btSalvarOcorrencia, &QPushButton::clicked, this, &TF_Processos::btSalvarOcorrenciaClick);
    connect(btCancelarOcorrencia, &QPushButton::clicked, this, &TF_Processos::btCancelarOcorrenciaClick);
    connect(btModelo, &QPushButton::clicked, this, &TF_Processos::btModeloClick);
    connect(btAnexar, &QPushButton::clicked, this, &TF_Processos::btAnexarClick);
    connect(lstAnexos, &QTableWidget::cellClicked, this, &TF_Processos::lstAnexosCellClicked);
    // Typing removes the warning colour that btOKClick puts on a pending new occurrence.
    connect(edtOcorrencia, &QLineEdit::textEdited, this, [this] { edtOcorrencia->setPalette(QPalette()); });
}

std::unique_ptr<IJanelaProcesso> TF_Processos::CriarJanelaProcesso()
{
    return std::make_unique<TJanelaProcessoQt>();
}

// Loads the active types into the combo and FTipos, then the occurrences. A codsis of -1 and an
// empty subject list each mean no filter; when both are given, both must match.
void TF_Processos::PegaTpOcorrencia(int codsis, const QList<int> &assuntos)
{
    // Older databases of the tax module lack the mandatory flag and the
    // default occurrence of a type.
    const QString obrigatorio = ExisteCampo(AliasPadrao, QStringLiteral("ZEQ_TP_OCORRENCIA"), QStringLiteral("OBRIGATORIO"))
                                    ? QStringLiteral("A.OBRIGATORIO")
                                    : QStringLiteral("'N' AS OBRIGATORIO");
    // The constants used for missing columns keep the result at four columns, so the loop below
    // can read by position. They mean not mandatory and no default.
    const QString padrao = ExisteCampo(AliasPadrao, QStringLiteral("ZEQ_TP_OCORRENCIA"), QStringLiteral("PADRAO"))
                               ? QStringLiteral("A.PADRAO")
                               : QStringLiteral("0 AS PADRAO");
    QString sql = QStringLiteral("SELECT A.ID_TP_OCORRENCIA, A.DS_TP_OCORRENCIA, %1, %2\n"
                                 "FROM ZEQ_TP_OCORRENCIA A WHERE A.ST_TP_OCORRENCIA = 1")
                      .arg(obrigatorio, padrao);
    QStringList numeros;
    for (int assunto : assuntos)
        numeros.append(QString::number(assunto));
    // The subjects are integers written into the statement: {0, 1, 5} becomes "A.ASSUNTO IN
    // (0,1,5)".
    if (!numeros.isEmpty())
        sql += QStringLiteral(" AND A.ASSUNTO IN (%1)").arg(numeros.join(u','));
    if (codsis != -1)
        sql += QStringLiteral(" AND A.CODSIS = :CODSIS");
    sql += QStringLiteral("\nORDER BY A.DS_TP_OCORRENCIA");
    TConsulta c(AliasPadrao);
    c.Preparar(sql);
    // Follows the same condition as the text above, as the parameter exists only then.
    if (codsis != -1)
        c.Vincular(QStringLiteral("CODSIS"), codsis);
    c.Executar();
    // Clearing and adding items would otherwise signal index changes, and a window prepared by
    // PreparaFormulario would run its queries while the list is half filled.
    const QSignalBlocker bloqueio(cbTipo);
    cbTipo->clear();
    FTipos.clear();
    while (c.Proximo()) {
        // Appended together with the combo item, because other methods use the combo's index
        // directly in FTipos.
        FTipos.append({c.Valor(0).toInt(), c.Valor(2).toString().trimmed(), c.Valor(3).toInt()});
        cbTipo->addItem(c.Valor(1).toString().trimmed(), c.Valor(0).toInt());
    }
    cbTipo->setCurrentIndex(FTipos.isEmpty() ? -1 : 0);
    // Without filters the occurrences of all types are listed, even though the first type is
    // selected. PreparaFormulario and Selecionar load the list again to narrow it to one type.
    PegaOcorrencia(assuntos.isEmpty() && codsis == -1 ? -1 : cbTipo->currentData().toInt());
}

// Lists the active occurrences of a type, or of all types when idTipo is negative, and selects the
// default if there is one.
void TF_Processos::PegaOcorrencia(int idTipo)
{
    QString sql = QStringLiteral("SELECT A.ID_OCORRENCIA, A.DS_OCORRENCIA FROM ZEQ_OCORRENCIA A\n"
                                 "WHERE A.ST_OCORRENCIA = 1");
    if (idTipo >= 0)
        sql += QStringLiteral(" AND A.ID_TP_OCORRENCIA = :TIPO");
    sql += QStringLiteral("\nORDER BY A.DS_OCORRENCIA");
    TConsulta c(AliasPadrao);
    c.Preparar(sql);
    if (idTipo >= 0)
        c.Vincular(QStringLiteral("TIPO"), idTipo);
    c.Executar();
    cbOcorrencia->clear();
    while (c.Proximo())
        cbOcorrencia->addItem(c.Valor(1).toString().trimmed(), c.Valor(0).toInt());
    // Adding the first item selects it by itself. Going back to no selection keeps the mandatory
    // check in btOKClick from taking it for the clerk's choice.
    cbOcorrencia->setCurrentIndex(-1);
    const int tipo = cbTipo->currentIndex();
    // The default comes from the type selected in the combo, not from idTipo. A null default was
    // read as 0 and is skipped; one that is inactive is not in the list, so findData gives -1 and
    // nothing is selected.
    if (tipo >= 0 && FTipos[tipo].Padrao > 0)
        cbOcorrencia->setCurrentIndex(cbOcorrencia->findData(FTipos[tipo].Padrao));
}

// Readies the window for the new and edit entry points. It is meant to run once per window, since
// each call would add another connection to the type combo.
void TF_Processos::PreparaFormulario(const QString &tipo, const QString &titulo)
{
    setWindowTitle(titulo);
    mmHistorico->clear();
    PegaTpOcorrencia(-1, processos_Assuntos(tipo));
    cbTipo->setEnabled(true);
    // From here on a change of type reloads the occurrences and repeats the protocol check, whose
    // result depends on the type.
    connect(cbTipo, &QComboBox::currentIndexChanged, this, [this] {
        PegaOcorrencia(cbTipo->currentData().toInt());
        ProcuraProcesso();
    });
    // Needed when the kind gave no subjects: the call above then listed the occurrences of all
    // types, and this keeps those of the selected one.
    PegaOcorrencia(cbTipo->currentIndex() >= 0 ? cbTipo->currentData().toInt() : -1);
    ProcuraProcesso();
}

void TF_Processos::Colorir(unsigned cor)
{
    // The colour doubles as the result of the check: btOKClick compares it with corValido.
    FCor = cor;
    for (QLineEdit *e : {edtProcesso, edtAno}) {
        QPalette paleta = e->palette();
        paleta.setColor(QPalette::Base, processos_Cor(cor));
        e->setPalette(paleta);
    }
}

// Looks the process up and colours both fields by the result. With the check switched off, or a
// field empty, it returns and leaves the previous colour as it was.
void TF_Processos::ProcuraProcesso()
{
    if (!FLegenda || edtProcesso->text().isEmpty() || edtAno->text().isEmpty())
        return;
    TConsulta processo(AliasPadrao);
    processo.Preparar(QStringLiteral("SELECT C.ASSUNTO FROM PRO_CADASTRO C\n"
                                     "WHERE C.NUMERO_PROCESSO = :PROCESSO AND C.ANO_PROCESSO = :ANO"));
    // Process numbers are matched with ten digits, padded with zeros on the left: "1234" is
    // searched as "0000001234". Longer text is not cut.
    processo.Vincular(QStringLiteral("PROCESSO"), edtProcesso->text().rightJustified(10, u'0'));
    processo.Vincular(QStringLiteral("ANO"), edtAno->text());
    processo.Executar();
    if (!processo.Proximo()) {
        Colorir(corInexistente);
        return;
    }
    TConsulta tipo(AliasPadrao);
    // A row comes back only if the process's subject is linked to the selected type: the condition
    // on A discards types without a link, despite the left joins.
    tipo.Preparar(QStringLiteral("SELECT TP.DS_TP_OCORRENCIA FROM ZEQ_TP_OCORRENCIA TP\n"
                                 "LEFT JOIN ZEQ_LINK_ASSUNTO L ON (TP.ID_TP_OCORRENCIA = L.REF_TP_OCORRENCIA)\n"
                                 "LEFT JOIN PRO_ASSUNTOS A ON (L.REF_ASSUNTO = A.CODIGO_ASSUNTO)\n"
                                 "WHERE A.CODIGO_ASSUNTO = :ASSUNTO AND TP.ID_TP_OCORRENCIA = :OCORRENCIA"));
    tipo.Vincular(QStringLiteral("ASSUNTO"), processo.Valor(0).toInt());
    tipo.Vincular(QStringLiteral("OCORRENCIA"), cbTipo->currentData().toInt());
    tipo.Executar();
    // The process exists at this point, so the link alone decides between valid and existing but
    // invalid.
    Colorir(tipo.Proximo() ? corValido : corInvalido);
}

// The checks run in order and the first that fails shows its message and returns with the window
// still open. Only when all pass is the dialog accepted.
void TF_Processos::btOKClick()
{
    const auto aviso = [](const QString &titulo, const QString &texto) {
        Dialogos().Mensagem(titulo, texto, IDialogos::TIcone::Aviso);
    };
    // A visible field means a new occurrence was started and neither saved nor cancelled;
    // accepting now would lose what was typed.
    if (!edtOcorrencia->isHidden()) {
        aviso(QStringLiteral("Atenção!!!"), QStringLiteral("Salve ou cancele a alteração no campo sinalizado."));
        QPalette paleta = edtOcorrencia->palette();
        paleta.setColor(QPalette::Base, processos_Cor(10930928));
        edtOcorrencia->setPalette(paleta);
        edtOcorrencia->setFocus();
        return;
    }
    if (xObrigatorio && edtProcesso->text().isEmpty()) {
        aviso(QStringLiteral("Aviso"), QStringLiteral("Preenchimento do número do processo é obrigatorio!"));
        edtProcesso->setFocus();
        return;
    }
    // An empty text from RecusaAnoProcesso means the year is accepted; otherwise the text is shown
    // as it is. The comparison year is the server's.
    if (const QString recusa = RecusaAnoProcesso(edtAno->text(), ServerNow().date().year()); !recusa.isEmpty()) {
        aviso(QStringLiteral("Aviso"), recusa);
        edtAno->setFocus();
        edtAno->selectAll();
        return;
    }
    if (xObrigatorio && !edtData->date().isValid()) {
        aviso(QStringLiteral("Aviso"), QStringLiteral("Preenchimento da data do processo é obrigatorio!"));
        edtData->setFocus();
        return;
    }
    // Must come before the mandatory-occurrence check, which uses this index in FTipos and needs
    // it to be 0 or more.
    if (cbTipo->currentIndex() < 0) {
        aviso(QStringLiteral("Aviso"), QStringLiteral("Preenchimento do tipo de ocorrência do processo é obrigatorio!"));
        edtData->setFocus();
        return;
    }
    // With the setting at "2" the colour only informs. With other values, while the check is on,
    // anything but a valid process is refused.
    if (FLegenda && FCor != corValido && FProtocolo != QStringLiteral("2")) {
        aviso(QStringLiteral("Atenção!!!"), QStringLiteral("Processo Inválido."));
        return;
    }
    if (FTipos[cbTipo->currentIndex()].Obrigatorio == QStringLiteral("S") && cbOcorrencia->currentIndex() < 0) {
        aviso(QStringLiteral("Atenção!!!"), QStringLiteral("A ocorrência é obrigatória"));
        return;
    }
    accept();
}

// Swaps the occurrence combo for a text field with its own save and cancel buttons. The combo
// keeps its selection underneath, so cancelling brings it back.
void TF_Processos::btNovaOcorrenciaClick()
{
    cbOcorrencia->hide();
    btNovaOcorrencia->hide();
    edtOcorrencia->clear();
    edtOcorrencia->show();
    btSalvarOcorrencia->show();
    btCancelarOcorrencia->show();
    edtOcorrencia->setFocus();
}

void TF_Processos::btSalvarOcorrenciaClick()
{
    const int tipo = cbTipo->currentData().toInt();
    // A failed insertion gives false, and the field stays open with the typed text so that the
    // clerk can correct it.
    const bool inserida = ExecutarAcao(
        this,
        [&] {
            const int chave = InsereOcorrenciaBanco(edtOcorrencia->text(), tipo, 1);
            edtOcorrencia->clear();
            // The list is read again because the new occurrence takes its place by text order; it
            // is then found by key, which also overrides the type's default selected by the
            // reload.
            PegaOcorrencia(tipo);
            cbOcorrencia->setCurrentIndex(cbOcorrencia->findData(chave));
        },
        QStringLiteral("Atenção!!!"), IDialogos::TIcone::Aviso);
    if (!inserida)
        return;
    // Saving ends like cancelling: the field is hidden and the combo returns, now with the new
    // occurrence selected.
    btCancelarOcorrenciaClick();
}

void TF_Processos::btCancelarOcorrenciaClick()
{
    edtOcorrencia->hide();
    btSalvarOcorrencia->hide();
    btCancelarOcorrencia->hide();
    cbOcorrencia->show();
    btNovaOcorrencia->show();
}

void TF_Processos::btModeloClick()
{
    TF_Historico_Padrao modelos(this);
    modelos.exec();
    // The flag decides, not the result of exec. The chosen text replaces the whole history instead
    // of being added to it.
    if (modelos.Transfere)
        mmHistorico->setPlainText(modelos.Texto());
}

void TF_Processos::AdicionarAnexo(const QString &caminho)
{
    const QFileInfo arquivo(caminho);
    // The dot counts among the four characters: "laudo.jpeg" gives ".jpe". The description is cut
    // to 60 characters, while the full path is kept, because the file is read from it later.
    const QString extensao = (QStringLiteral(".") + arquivo.suffix()).left(4);
    FAnexos.append({arquivo.fileName().left(60), extensao, arquivo.absoluteFilePath()});
    AtualizarAnexos();
}

void TF_Processos::btAnexarClick()
{
    // A cancelled selection returns an empty list, so nothing is added.
    const QStringList arquivos = QFileDialog::getOpenFileNames(this, QStringLiteral("Selecione o Documento"), QString(),
                                                               FiltroArquivosDocumento());
    for (const QString &arquivo : arquivos)
        AdicionarAnexo(arquivo);
}

// Turns a table click into an action on the right list. This depends on the row order made by
// AtualizarAnexos.
void TF_Processos::lstAnexosCellClicked(int linha, int coluna)
{
    if (linha < 0 || linha >= lstAnexos->rowCount())
        return;
    // The stored documents come first and are only shown.
    if (linha < FGuardados.size()) {
        if (coluna == colVisualizar)
            AbrirGuardado(linha);
        return;
    }
    // New attachments follow the stored ones: with two stored, table row 3 is index 1 of FAnexos.
    linha -= int(FGuardados.size());
    if (coluna == colVisualizar) {
        AbrirAnexo(linha);
        return;
    }
    // The question is asked only for a click on the remove column; a click on the name does
    // nothing.
    if (coluna != colRemover
        || !Dialogos().Pergunta(QStringLiteral("Atenção!!!"), QStringLiteral("Deseja Apagar o Registro? ")))
        return;
    // Only the entry in this window goes; the file on disk is not touched.
    FAnexos.removeAt(linha);
    AtualizarAnexos();
}

// Replaces the stored documents shown and leaves the newly added ones alone. The callers pass the
// key given by PrincipalOcorrencia.
void TF_Processos::MostrarAnexosGuardados(int registro)
{
    FGuardados = DocumentosDoRegistro(Info.Modulo, QStringLiteral("UVE_OCORRENCIAS"), registro);
    AtualizarAnexos();
}

void TF_Processos::AbrirAnexo(int linha)
{
    const TAnexoOcorrencia &anexo = FAnexos.at(linha);
    // Capturing by reference works because AbrirCopia runs the function before it returns.
    AbrirCopia([&anexo] {
        const QByteArray conteudo = LerArquivoDocumento(anexo.Diretorio);
        // The stored extension is cut to four characters; the viewer is
        // chosen by the file's own.
        const QFileInfo info(anexo.Diretorio);
        TDocumentoDigitalizado documento;
        documento.Descricao = info.completeBaseName();
        documento.Extensao = QStringLiteral(".") + info.suffix();
        return GravarDocumentoTemporario(documento, conteudo);
    });
}

// The content is requested by the document's key at the moment of opening, then written to a
// temporary file.
void TF_Processos::AbrirGuardado(int indice)
{
    const TDocumentoDigitalizado &documento = FGuardados.at(indice);
    AbrirCopia([&documento] {
        return GravarDocumentoTemporario(documento, DocumentosDigitalizados().Conteudo(documento.Id));
    });
}

// Works in two steps: copiar makes a temporary file and gives its path, then the desktop opens it.
// Both kinds of attachment differ only in the function they pass.
void TF_Processos::AbrirCopia(const std::function<QString()> &copiar)
{
    const QString titulo = QStringLiteral("Abrir Documento");
    QString copia;
    const bool lida = ExecutarAcao(
        this,
        [&] {
            try {
                copia = copiar();
            } catch (const EKoltErro &erro) {
                // The clerk is told it was the reading that failed.
                throw EKoltErro(QStringLiteral("Não foi possível realizar a leitura do documento.\n") + erro.Mensagem());
            }
        },
        titulo, IDialogos::TIcone::Aviso);
    // The failure was already reported by ExecutarAcao, so no second message follows.
    if (!lida)
        return;
    if (!AbrirArquivoNoDesktop(copia))
        Dialogos().Mensagem(titulo, QStringLiteral("Não foi encontrado aplicativo associado para abrir o documento!"),
                            IDialogos::TIcone::Aviso);
}

// Rebuilds the table from both lists, so it must be called after either one changes. Stored
// documents go first, the order by which lstAnexosCellClicked finds the entry.
void TF_Processos::AtualizarAnexos()
{
    lstAnexos->setRowCount(0);
    const auto linhaDoArquivo = [this](const QString &nome, bool removivel) {
        const int linha = lstAnexos->rowCount();
        lstAnexos->insertRow(linha);
        lstAnexos->setItem(linha, colArquivo, new QTableWidgetItem(nome));
        // The action cells look like links: a click on them acts.
        for (int coluna : {colVisualizar, colRemover}) {
            // Stored documents get no remove cell, in line with the click handler, which only
            // opens them.
            if (coluna == colRemover && !removivel)
                continue;
            auto *acao = new QTableWidgetItem(coluna == colVisualizar ? QStringLiteral("Visualizar")
                                                                      : QStringLiteral("Remover"));
            QFont fonte = acao->font();
            fonte.setUnderline(true);
            acao->setFont(fonte);
            acao->setForeground(QColor(Qt::blue));
            lstAnexos->setItem(linha, coluna, acao);
        }
    };
    for (const TDocumentoDigitalizado &documento : std::as_const(FGuardados))
        linhaDoArquivo(documento.Descricao, false);
    for (const TAnexoOcorrencia &anexo : std::as_const(FAnexos))
        linhaDoArquivo(anexo.DsDocumento, true);
    gbAnexar->setTitle(TituloAnexos(lstAnexos->rowCount()));
}

// Gives "Anexar (1 Arquivo)" for one and the plural for other counts, so none reads "Anexar (0
// Arquivos)".
QString TF_Processos::TituloAnexos(int quantidade)
{
    return QStringLiteral("Anexar (%1 %2)")
        .arg(quantidade)
        .arg(quantidade == 1 ? QStringLiteral("Arquivo") : QStringLiteral("Arquivos"));
}

TDadosOcorrencia TF_Processos::Dados() const
{
    TDadosOcorrencia dados;
    dados.IdTpOcorrencia = cbTipo->currentData().toInt();
    // 0 stands for no occurrence chosen.
    dados.IdOcorrencia = cbOcorrencia->currentIndex() >= 0 ? cbOcorrencia->currentData().toInt() : 0;
    dados.Numero = edtProcesso->text();
    dados.Ano = edtAno->text();
    dados.Data = edtData->date().startOfDay();
    dados.Historico = mmHistorico->toPlainText();
    // Only the attachments added in this window are passed on; the stored ones are left out.
    dados.Anexos = FAnexos;
    return dados;
}

// Copies Dados into the answer of the IJanelaProcesso interface, adding whether the window was
// accepted and whether the occurrence combo shows a text.
TRespostaProcesso TF_Processos::Resposta(bool aceito) const
{
    const TDadosOcorrencia dados = Dados();
    TRespostaProcesso resposta;
    resposta.Aceito = aceito;
    resposta.TipoOcorrencia = dados.IdTpOcorrencia;
    resposta.IdOcorrencia = dados.IdOcorrencia;
    resposta.OcorrenciaComTexto = !cbOcorrencia->currentText().isEmpty();
    resposta.Numero = dados.Numero;
    resposta.Ano = dados.Ano;
    resposta.Data = dados.Data;
    resposta.Historico = dados.Historico;
    resposta.Anexos = dados.Anexos;
    return resposta;
}

// The occurrence is selected last because loading the list clears the selection. The explicit load
// is needed although a change of type may trigger one: the index may already be right, or the
// window may have no such connection.
void TF_Processos::Selecionar(int idTipo, int idOcorrencia)
{
    cbTipo->setCurrentIndex(cbTipo->findData(idTipo));
    PegaOcorrencia(idTipo);
    cbOcorrencia->setCurrentIndex(cbOcorrencia->findData(idOcorrencia));
}

// Gives true when the clerk cancels, so false can come only from GravarOcorrencia. Errors while
// preparing the window are reported like errors of the save.
bool TF_Processos::NovaOcorrencia(int refOrigem, const QString &tpOcorrencia, const QString &AuditoriaForm)
{
    try {
        TF_Processos janela(QApplication::activeWindow());
        janela.AuditoriaForm = AuditoriaForm;
        janela.PreparaFormulario(tpOcorrencia, QStringLiteral("Nova Ocorrência"));
        if (janela.exec() != QDialog::Accepted)
            return true;
        // The 0 in place of an occurrence key and the true flag mark a new record;
        // EditarOcorrencia passes the existing key and false.
        return GravarOcorrencia(refOrigem, 0, tpOcorrencia, AuditoriaForm, true, janela.Dados());
    } catch (const EKoltErro &erro) {
        processos_FalhaAoSalvar(erro);
    }
}

// Fills a prepared window from the stored occurrence and saves over the same key when accepted. As
// in NovaOcorrencia, cancelling gives true.
bool TF_Processos::EditarOcorrencia(int refOrigem, int refOcorrencia, int Motivo, const QString &tpOcorrencia,
                                    const QString &AuditoriaForm, int Editavel)
{
    try {
        TF_Processos janela(QApplication::activeWindow());
        janela.AuditoriaForm = AuditoriaForm;
        janela.PreparaFormulario(tpOcorrencia, QStringLiteral("Editar Ocorrência"));
        TOcorrencia ocorrencia;
        ocorrencia.Pesquisar(refOcorrencia);
        // This is the flag of the stored occurrence, not the parameter of the same name. When it
        // is false, the types are limited by Motivo and by the kind of origin; otherwise all
        // active types are offered, replacing what PreparaFormulario loaded.
        if (!ocorrencia.Editavel)
            janela.PegaTpOcorrencia(Motivo, processos_Assuntos(tpOcorrencia));
        else
            janela.PegaTpOcorrencia(-1, {});
        janela.mmHistorico->setPlainText(ocorrencia.Historico);
        // Here the parameter counts: 1 locks type and occurrence, while the other fields can still
        // be changed.
        if (Editavel == 1) {
            janela.cbTipo->setEnabled(false);
            janela.cbOcorrencia->setEnabled(false);
        }
        // Has to follow the loading of the types, since it looks the stored type up among the
        // combo's items.
        janela.Selecionar(ocorrencia.IdTpOcorrencia, ocorrencia.IdOcorrencia);
        janela.edtData->setDate(ocorrencia.Data.date());
        // Number and year are stored in one text and split at the first slash: "1234/2020" gives
        // "1234" and "2020". Without a slash the whole text is the number and the year stays
        // empty.
        const int barra = ocorrencia.Processo.indexOf(u'/');
        janela.edtProcesso->setText(barra < 0 ? ocorrencia.Processo : ocorrencia.Processo.left(barra));
        janela.edtAno->setText(barra < 0 ? QString() : ocorrencia.Processo.mid(barra + 1));
        janela.MostrarAnexosGuardados(PrincipalOcorrencia(ocorrencia.IdPrincipal, refOcorrencia));
        if (janela.exec() != QDialog::Accepted)
            return true;
        return GravarOcorrencia(refOrigem, refOcorrencia, tpOcorrencia, AuditoriaForm, false, janela.Dados());
    } catch (const EKoltErro &erro) {
        processos_FalhaAoSalvar(erro);
    }
}

// Shows a stored occurrence without saving anything. There is no catch here, so a database error
// reaches the caller unchanged.
void TF_Processos::VisualizarOcorrencia(int refOcorrencia)
{
    TF_Processos janela(QApplication::activeWindow());
    janela.setWindowTitle(QStringLiteral("Visualização de Ocorrência"));
    TOcorrencia ocorrencia;
    ocorrencia.Pesquisar(refOcorrencia);
    // All active types are loaded, so the stored one can be found whatever its subject.
    janela.PegaTpOcorrencia(-1, {});
    janela.mmHistorico->setPlainText(ocorrencia.Historico);
    janela.Selecionar(ocorrencia.IdTpOcorrencia, ocorrencia.IdOcorrencia);
    janela.edtData->setDate(ocorrencia.Data.date());
    const int barra = ocorrencia.Processo.indexOf(u'/');
    janela.edtProcesso->setText(barra < 0 ? ocorrencia.Processo : ocorrencia.Processo.left(barra));
    janela.edtAno->setText(barra < 0 ? QString() : ocorrencia.Processo.mid(barra + 1));
    // The attachments table is not in this list, so stored documents can still be opened.
    for (QWidget *w : std::initializer_list<QWidget *>{janela.edtProcesso, janela.edtAno, janela.edtData,
                                                       janela.cbTipo, janela.cbOcorrencia, janela.btNovaOcorrencia})
        w->setEnabled(false);
    janela.mmHistorico->setReadOnly(true);
    janela.btOK->hide();
    janela.btModelo->hide();
    janela.btAnexar->hide();
    // With OK hidden, the cancel button becomes the way to close; it still rejects the dialog, and
    // the result is not used.
    janela.btCancelar->setText(QStringLiteral("&Fechar"));
    janela.MostrarAnexosGuardados(PrincipalOcorrencia(ocorrencia.IdPrincipal, refOcorrencia));
    janela.exec();
}
