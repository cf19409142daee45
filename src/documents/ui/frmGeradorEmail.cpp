/*
 * Builds and drives the window where e-mail data sources (name, module, select, where, fields) and
 * the layouts that use them are kept, previewed and sent. Three edit cycles run side by side: the
 * inherited one for sources, FCicloLayout for layouts and FCicloParametro for a layout's
 * parameters, each with steps that fill the boxes, store them and reread the grids. Storage goes
 * through TCadastroFonteEmail and TCadastroLayoutEmail, and sending through TfrmEnvioEmail. The
 * tab handlers decide whether a page change may stand and load the page that opens, so the
 * datasets depend on the current row of quFontes or quLayouts.
 */
#include "frmGeradorEmail.h"

#include "AcaoJanela.h"
#include "ControlesDocumentos.h"
#include "AtualizacaoBanco.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroEmail.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "DocumentoRico.h"
#include "Excecoes.h"
#include "FontesEmail.h"
#include "FuncoesControles.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "LeitorRTF.h"
#include "MesclagemEmail.h"
#include "SincronizaGrade.h"
#include "Win1252.h"
#include "frmEditorEmail.h"
#include "frmEnvioEmail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString fge_Titulo = QStringLiteral("Gerador de Layout de E-Mail");

// Opens nothing: the dataset only gets its connection and text here, and the caller adds fields
// and parameters before an Abrir method opens it. The dataset belongs to dono, so the window frees
// it.
TConjuntoDados *fge_Dados(const char *nome, const QString &sql, QObject *dono)
{
    auto *dados = new TConjuntoDados(QString::fromLatin1(nome), dono);
    dados->DefinirConexao(AliasPadrao);
    dados->DefinirSQL(sql);
    return dados;
}

// The stored number is the position in this list: 0 gives "Texto", 2 gives "Data", 4 gives "Memo".
// A number outside 0 to 4 gives an empty text instead of failing, because value() checks the
// range. The order of the names is therefore part of the stored data's meaning and must not
// change.
QString fge_NomeTipo(const QVariant &tipo)
{
    static const QStringList nomes{QStringLiteral("Texto"), QStringLiteral("Numérico"), QStringLiteral("Data"),
                                   QStringLiteral("Decimal"), QStringLiteral("Memo")};
    return nomes.value(InteiroOuZero(tipo));
}

// The addresses a list takes as they are typed: letters, digits, ".",
// ";", "@", "-" and "_".
QValidator *fge_ValidadorLista(QObject *dono)
{
    // The validator tests the whole text, and the "*" lets an empty one pass, so a list may be
    // shown and left blank. Spaces and commas do not match, which leaves ";" as the usable
    // separator between addresses.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9.;@_-]*")), dono);
}

// Puts the widgets in one row without margins; the layout takes them over, so their parent becomes
// the row and no longer the one they were made with. The stretch at the end keeps them to the
// left, and whatever a caller adds after it lands at the right edge, as the two "Fechar" buttons
// do.
QWidget *fge_Linha(std::initializer_list<QWidget *> widgets, QWidget *pai, bool esticar = true)
{
    auto *linha = new QWidget(pai);
    auto *caixa = new QHBoxLayout(linha);
    caixa->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets)
        caixa->addWidget(widget);
    if (esticar)
        caixa->addStretch();
    return linha;
}

} // namespace

const QString TfrmGeradorEmail::MensagemVersao =
    QStringLiteral("Para utilizar o Layout de E-mail, é necessário a\r\nversão 9.2 ou superior do módulo UVE.");

// Compares the major number first and asks for the minor one only when the major is exactly 9. So
// 10.0 passes, 9.2 passes and 9.1 does not.
bool TfrmGeradorEmail::VersaoPermitida()
{
    const int versao = VersaoBanco(QStringLiteral("UVEZ"), 0);
    return versao > 9 || (versao == 9 && SubVersaoBanco(QStringLiteral("UVEZ"), 0) >= 2);
}

// The order of construction matters: ModuloAdministracao decides the text of the queries, so it is
// set before the pages are built, and LigarCiclos needs the buttons those pages create. The first
// opening comes last, when every grid and box it fills exists.
TfrmGeradorEmail::TfrmGeradorEmail(QWidget *pai)
    : TfrmCicloCadastro(fge_Titulo, pai)
{
    setObjectName(QStringLiteral("frmGeradorEmail"));
    setWindowTitle(fge_Titulo);
    resize(900, 600);
    ModuloAdministracao = Info.Modulo == QLatin1String("UVEZ");
    TituloAcoes = TituloFonteEmail;
    TituloExclusao = TituloFonteEmail;
    PerguntaExclusao = QStringLiteral("Deseja excluir a fonte de dados selecionada?");
    // The file choice and the body editor are kept as callables, so that another one can be put in
    // their place without touching AdicionarAnexo or EditarCorpoClick.
    EscolherAnexo = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Abrir Anexo"), QString(),
                                            QStringLiteral("Todos os Arquivos Suportados (*.*)"));
    };
    EditarCorpo = &TfrmEditorEmail::LayoutEmail;

    pcPrincipal = new QTabWidget(this);
    pcPrincipal->setObjectName(QStringLiteral("pcPrincipal"));
    pcPrincipal->addTab(MontarFontes(), QStringLiteral("Fonte de Dados"));
    pcPrincipal->addTab(MontarLayouts(), QStringLiteral("Layout (E-mail)"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcPrincipal);
    LigarCiclos();

    // Connected only after the tabs were added: adding the first tab to a QTabWidget already emits
    // currentChanged, and the handlers would then run against pages and datasets not yet ready.
    connect(pcPrincipal, &QTabWidget::currentChanged, this, &TfrmGeradorEmail::PaginaPrincipalMudou);
    connect(pcFonte, &QTabWidget::currentChanged, this, &TfrmGeradorEmail::PaginaFonteMudou);
    connect(pcLayout, &QTabWidget::currentChanged, this, &TfrmGeradorEmail::PaginaLayoutMudou);

    AbrirFontes();
    AbrirLayouts();
    AtualizarBotoes();
}

// The common way in for the handlers of this window: the work goes to ExecutarAcao together with
// the title to use. An empty title falls back to TituloFonteEmail; layout and parameter actions
// pass their own.
bool TfrmGeradorEmail::Executar(const std::function<void()> &acao, const QString &titulo)
{
    return ExecutarAcao(this, acao, titulo.isEmpty() ? TituloFonteEmail : titulo);
}

// ---- Building

QWidget *TfrmGeradorEmail::MontarFontes()
{
    tsFonteDados = new QWidget(this);
    pcFonte = new QTabWidget(tsFonteDados);
    pcFonte->setObjectName(QStringLiteral("pcFonte"));

    tsFontes = new QWidget(pcFonte);
    // Outside the administration module the list is cut to the sources of the running module;
    // inside it %1 becomes empty and all modules appear. The parameter below is set under the same
    // condition, because the text has no :MODULO without the clause.
    quFontes = fge_Dados("quFontes",
                         QStringLiteral("select ID_ARQUIVO, NOME_ARQUIVO, MODULO, SQL_SELECT, SQL_WHERE "
                                        "from ROJ_ARQUIVO_EMAIL_SQL %1 order by ID_ARQUIVO")
                             .arg(ModuloAdministracao ? QString() : QStringLiteral("where MODULO = :MODULO")),
                         this);
    if (!ModuloAdministracao)
        quFontes->DefinirParametro(QStringLiteral("MODULO"), Info.Modulo);
    quFontes->AdicionarCampo(NovoCampo(QStringLiteral("ID_ARQUIVO"), QMetaType::Int, QStringLiteral("Código Arquivo")));
    quFontes->AdicionarCampo(NovoCampo(QStringLiteral("NOME_ARQUIVO"), QMetaType::QString, QStringLiteral("Nome Fonte de Dados")));
    quFontes->AdicionarCampo(NovoCampo(QStringLiteral("MODULO"), QMetaType::QString, QStringLiteral("Módulo")));
    // The select and where texts are kept out of sight in the grid; IniciarEdicao reads the source
    // again through TCadastroFonteEmail::Ler instead of taking them from here.
    quFontes->AdicionarCampo(NovoCampo(QStringLiteral("SQL_SELECT"), QMetaType::QString, QStringLiteral("Select"), false));
    quFontes->AdicionarCampo(NovoCampo(QStringLiteral("SQL_WHERE"), QMetaType::QString, QStringLiteral("Where"), false));
    quFontes->DefinirCamposChave(QStringLiteral("ID_ARQUIVO"));
    // Grid and edit panel share one place, and EstadoMudou chooses between them according to the
    // cycle's state.
    pnlFontes = new QStackedWidget(tsFontes);
    grdFontes = GradeDocumentos("grdFontes", quFontes, pnlFontes);
    pnlEdicao = new QWidget(pnlFontes);
    pnlEdicao->setObjectName(QStringLiteral("pnlEdicao"));
    edNomeArquivo = new QLineEdit(pnlEdicao);
    edNomeArquivo->setObjectName(QStringLiteral("edNomeArquivo"));
    edNomeArquivo->setMaxLength(100);
    cbModulo = new QComboBox(pnlEdicao);
    cbModulo->setObjectName(QStringLiteral("cbModulo"));
    // Combo and label stand for the same value: the administration module chooses the module in
    // the combo, any other one just sees its own name. GravarRegistro follows the same split when
    // it picks the module to store.
    lblModulo = new QLabel(Info.Modulo, pnlEdicao);
    lblModulo->setObjectName(QStringLiteral("lblModulo"));
    if (ModuloAdministracao) {
        TConsulta modulos(AliasPadrao);
        modulos.Preparar(QStringLiteral("select MODULO, NOME from UVE_MODULOS order by MODULO"));
        modulos.Executar();
        // The text shown joins code and name, while the trimmed code goes in as the item's data. A
        // row "ABC " and "Vendas" shows "ABC - Vendas" and carries "ABC", which is what
        // IniciarEdicao searches for and GravarRegistro stores.
        while (modulos.Proximo())
            cbModulo->addItem(modulos.Valor(0).toString().trimmed() + QStringLiteral(" - ")
                                  + modulos.Valor(1).toString().trimmed(),
                              modulos.Valor(0).toString().trimmed());
        lblModulo->hide();
    } else {
        cbModulo->hide();
    }
    edSelect = new QPlainTextEdit(pnlEdicao);
    edSelect->setObjectName(QStringLiteral("edSelect"));
    edWhere = new QPlainTextEdit(pnlEdicao);
    edWhere->setObjectName(QStringLiteral("edWhere"));
    // The filter catches the moment either SQL box loses the focus, when eventFilter has
    // SairDoTextoSQL rework the text.
    edSelect->installEventFilter(this);
    edWhere->installEventFilter(this);
    btnSelect = BotaoDocumentos(QStringLiteral("Limpar Select"), "btnSelect", -1, pnlEdicao);
    btnWhere = BotaoDocumentos(QStringLiteral("Limpar Where"), "btnWhere", -1, pnlEdicao);
    auto *formulario = new QFormLayout(pnlEdicao);
    formulario->addRow(QStringLiteral("Nome da Fonte de Dados"), edNomeArquivo);
    formulario->addRow(QStringLiteral("Módulo"), fge_Linha({cbModulo, lblModulo}, pnlEdicao));
    formulario->addRow(QStringLiteral("Select (utilizar o alias a para a tabela principal )"), edSelect);
    formulario->addRow(QStringLiteral("Where"), edWhere);
    formulario->addRow(QString(), fge_Linha({btnSelect, btnWhere}, pnlEdicao));
    pnlFontes->addWidget(grdFontes);
    pnlFontes->addWidget(pnlEdicao);
    (new QVBoxLayout(tsFontes))->addWidget(pnlFontes);
    connect(btnSelect, &QPushButton::clicked, edSelect, &QPlainTextEdit::clear);
    connect(btnWhere, &QPushButton::clicked, edWhere, &QPlainTextEdit::clear);

    tsCampos = new QWidget(pcFonte);
    // Holds the fields of one source at a time; AbrirCampos sets :ARQUIVO from the current row of
    // quFontes before each opening.
    quCampos = fge_Dados("quCampos",
                         QStringLiteral("select ID_CAMPO, SQL_CAMPO, TIPO_CAMPO, DESC_CAMPO, CAMPO_CHAVE, CAMPO_EMAIL, "
                                        "ID_ARQUIVO from ROJ_ARQUIVO_EMAIL_CAMPO where ID_ARQUIVO = :ARQUIVO "
                                        "order by ID_CAMPO"),
                         this);
    // Only the title and the two marks take the clerk's input.
    const auto campoDaGrade = [this](const char *nome, QMetaType::Type tipoCampo, const QString &rotulo, bool visivel,
                                     bool editavel) {
        // Adds one column to quCampos, locked unless editavel is true. The type column keeps its
        // number and only shows a name, so code that reads the field still gets the integer.
        TCampo campo = NovoCampo(QString::fromLatin1(nome), tipoCampo, rotulo, visivel);
        campo.SomenteLeitura = !editavel;
        if (campo.Nome == QLatin1String("TIPO_CAMPO"))
            campo.TextoExibicao = fge_NomeTipo;
        if (campo.Nome == QLatin1String("DESC_CAMPO"))
            campo.Tamanho = 40;
        quCampos->AdicionarCampo(campo);
    };
    campoDaGrade("ID_CAMPO", QMetaType::Int, QStringLiteral("Código"), false, false);
    campoDaGrade("SQL_CAMPO", QMetaType::QString, QStringLiteral("Campo"), true, false);
    campoDaGrade("TIPO_CAMPO", QMetaType::Int, QStringLiteral("Tipo Campo"), true, false);
    campoDaGrade("DESC_CAMPO", QMetaType::QString, QStringLiteral("Descrição Campo"), true, true);
    campoDaGrade("CAMPO_CHAVE", QMetaType::Int, QStringLiteral("Campo Chave"), true, true);
    campoDaGrade("CAMPO_EMAIL", QMetaType::Int, QStringLiteral("Campo E-Mail"), true, true);
    campoDaGrade("ID_ARQUIVO", QMetaType::Int, QStringLiteral("Arquivo"), false, false);
    quCampos->DefinirCamposChave(QStringLiteral("ID_CAMPO"));
    lblTituloCampos = new QLabel(tsCampos);
    lblTituloCampos->setObjectName(QStringLiteral("lblTituloCampos"));
    grdCampos = GradeDocumentos("grdCampos", quCampos, tsCampos);
    // The marks turn over in place, the title is typed in place; each
    // change is handed to the register (after the grid's event), which
    // asks what it must and writes it; the list is then read again.
    grdCampos->DefinirEstiloColuna(QStringLiteral("CAMPO_CHAVE"), TGradeKolt::TEstiloColuna::MarcacaoEditavel);
    grdCampos->DefinirEstiloColuna(QStringLiteral("CAMPO_EMAIL"), TGradeKolt::TEstiloColuna::MarcacaoEditavel);
    grdCampos->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // The colour tells the marks of a row apart: orange for key and e-mail together, grey for key
    // alone, green for e-mail alone. The test for both comes first, since a row with both marks
    // would also satisfy each single test. With no mark the invalid QColor() leaves the row
    // without a colour of its own.
    grdCampos->DefinirCorLinha([this](int linha) {
        // Reads through the model's index because the grid asks about any row while painting, not
        // just the current one. EditRole gives the stored value instead of the text made for
        // display.
        const auto marca = [this, linha](const char *campo) {
            return quCampos->data(quCampos->index(linha, quCampos->IndiceCampo(QString::fromLatin1(campo))), Qt::EditRole)
                       .toInt()
                == 1;
        };
        const bool chave = marca("CAMPO_CHAVE");
        const bool email = marca("CAMPO_EMAIL");
        if (chave && email)
            return QColor(255, 159, 16);
        if (chave)
            return QColor(192, 192, 192);
        if (email)
            return QColor(192, 220, 192);
        return QColor();
    });
    connect(quCampos, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &de, const QModelIndex &ate) {
        // Takes only the change of a single cell, which is what an edit in place produces. A
        // signal that covers several cells is ignored, as is a column beyond the dataset's own
        // fields, for which there would be no name to look up.
        if (de.row() != ate.row() || de.column() != ate.column() || de.column() >= quCampos->Campos().size())
            return;
        // Name, row number and text are copied out now, because the handling runs later and a
        // QModelIndex is not meant to be kept across a reopening of the dataset.
        const QString campo = quCampos->Campos().at(de.column()).Nome;
        const int linha = de.row();
        const QString descricao = quCampos->data(de, Qt::EditRole).toString();
        // Queued so that it runs after the grid has finished its own event: CampoAlterado closes
        // and reopens quCampos, which would pull the rows away from under an editor still in use.
        // With the window as context, a pending call is dropped if the window is destroyed first.
        QMetaObject::invokeMethod(this, [this, campo, linha, descricao] {
            Executar([this, campo, linha, descricao] { CampoAlterado(linha, campo, descricao); });
        }, Qt::QueuedConnection);
    });
    auto *campos = new QVBoxLayout(tsCampos);
    campos->addWidget(lblTituloCampos);
    campos->addWidget(grdCampos);

    pcFonte->addTab(tsFontes, QStringLiteral("Fonte de Dados"));
    pcFonte->addTab(tsCampos, QStringLiteral("Campos"));

    btnNovo = BotaoDocumentos(QStringLiteral("&Novo"), "btnNovo", 35, tsFonteDados);
    btnEditar = BotaoDocumentos(QStringLiteral("&Editar"), "btnEditar", 20, tsFonteDados);
    btnCancelar = BotaoDocumentos(QStringLiteral("&Cancelar"), "btnCancelar", 10, tsFonteDados);
    btnSalvar = BotaoDocumentos(QStringLiteral("&Salvar"), "btnSalvar", 42, tsFonteDados);
    btnExcluir = BotaoDocumentos(QStringLiteral("E&xcluir"), "btnExcluir", 22, tsFonteDados);
    btnImprimir = BotaoDocumentos(QStringLiteral("&Imprimir"), "btnImprimir", 26, tsFonteDados);
    btnValidarSQL = BotaoDocumentos(QStringLiteral("&Validar SQL"), "btnValidarSQL", -1, tsFonteDados);
    btnFechar = BotaoDocumentos(QStringLiteral("&Fechar"), "btnFechar", 24, tsFonteDados);
    auto *pagina = new QVBoxLayout(tsFonteDados);
    pagina->addWidget(pcFonte, 1);
    pagina->addWidget(fge_Linha({btnNovo, btnEditar, btnCancelar, btnSalvar, btnExcluir, btnImprimir, btnValidarSQL},
                                tsFonteDados));
    // Item 1 is the button row just added, after the tabs at 0, and its layout is the QHBoxLayout
    // fge_Linha made; the cast relies on both. A widget inserted above the row would shift the
    // index. Added after the stretch, "Fechar" stands alone at the right.
    static_cast<QHBoxLayout *>(pagina->itemAt(1)->widget()->layout())->addWidget(btnFechar);
    connect(btnValidarSQL, &QPushButton::clicked, this, [this] { Executar([this] { ValidarSQLClick(); }); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { Executar([this] { ImprimirClick(); }); });
    return tsFonteDados;
}

QWidget *TfrmGeradorEmail::MontarLayouts()
{
    tsLayout = new QWidget(this);
    pcLayout = new QTabWidget(tsLayout);
    pcLayout->setObjectName(QStringLiteral("pcLayout"));

    // "E-Mail"
    tsEmail = new QWidget(pcLayout);
    // The left join keeps layouts whose source no longer exists, but only the administration
    // module sees them: with the where clause, a row without a source has a null s.MODULO and
    // falls out.
    quLayouts = fge_Dados("quLayouts",
                          QStringLiteral("select l.ID_EMAIL, l.NOME_EMAIL, l.ID_ARQUIVO from ROJ_EMAIL_LAYOUT l "
                                         "left join ROJ_ARQUIVO_EMAIL_SQL s on (l.ID_ARQUIVO = s.ID_ARQUIVO) %1 "
                                         "order by l.ID_EMAIL")
                              .arg(ModuloAdministracao ? QString() : QStringLiteral("where s.MODULO = :MODULO")),
                          this);
    if (!ModuloAdministracao)
        quLayouts->DefinirParametro(QStringLiteral("MODULO"), Info.Modulo);
    quLayouts->AdicionarCampo(NovoCampo(QStringLiteral("ID_EMAIL"), QMetaType::Int, QStringLiteral("Código do E-Mail")));
    quLayouts->AdicionarCampo(NovoCampo(QStringLiteral("NOME_EMAIL"), QMetaType::QString, QStringLiteral("E-Mail")));
    // Hidden, yet needed: the data page, the details, the body editor and the sending all read the
    // layout's source from this column of the current row.
    quLayouts->AdicionarCampo(NovoCampo(QStringLiteral("ID_ARQUIVO"), QMetaType::Int, QStringLiteral("Fonte"), false));
    quLayouts->DefinirCamposChave(QStringLiteral("ID_EMAIL"));
    grdLayouts = GradeDocumentos("grdLayouts", quLayouts, tsEmail);
    (new QVBoxLayout(tsEmail))->addWidget(grdLayouts);

    // "Detalhes"
    tsDetalhes = new QWidget(pcLayout);
    pnlDetalhes = new QWidget(tsDetalhes);
    pnlDetalhes->setObjectName(QStringLiteral("pnlDetalhes"));
    edNomeEmail = new QLineEdit(pnlDetalhes);
    edNomeEmail->setObjectName(QStringLiteral("edNomeEmail"));
    edNomeEmail->setMaxLength(100);
    edAssunto = new QLineEdit(pnlDetalhes);
    edAssunto->setObjectName(QStringLiteral("edAssunto"));
    edAssunto->setMaxLength(150);
    cbFonte = new QComboBox(pnlDetalhes);
    cbFonte->setObjectName(QStringLiteral("cbFonte"));
    // Makes one optional address list with its caption and its toggle button, writing the new
    // widgets into the members passed by reference. It is used for reply-to, copy and blind copy,
    // so that the three behave alike.
    const auto lista = [this](QLineEdit *&edit, QLabel *&rotulo, QPushButton *&botao, const char *nome,
                              const char *nomeRotulo, const char *nomeBotao) {
        edit = new QLineEdit(pnlDetalhes);
        edit->setObjectName(QString::fromLatin1(nome));
        edit->setValidator(fge_ValidadorLista(edit));
        // Whether a list is hidden is part of the data and not just of the looks: the saving step
        // stores no value for a hidden list.
        edit->hide();
        rotulo = new QLabel(pnlDetalhes);
        rotulo->setObjectName(QString::fromLatin1(nomeRotulo));
        // Wide enough for the longest of the captions MostrarDetalhes sets, plus 8 pixels, so the
        // boxes keep their place when a caption changes or becomes empty.
        rotulo->setMinimumWidth(rotulo->fontMetrics().horizontalAdvance(QStringLiteral("Adicionar Com Cópia Oculta")) + 8);
        botao = BotaoDocumentos(QString(), nomeBotao, 1, pnlDetalhes);
        // The capture copies the pointer as it stands now, although edit is a reference parameter;
        // that is why the box has to be created before this line.
        connect(botao, &QPushButton::clicked, this, [this, edit] { Executar([this, edit] { AlternarLista(edit); }); });
    };
    lista(edReplyTo, lblReplyTo, btnReplyTo, "edReplyTo", "lblReplyTo", "btnReplyTo");
    lista(edCC, lblCC, btnCC, "edCC", "lblCC", "btnCC");
    lista(edCCO, lblCCO, btnCCO, "edCCO", "lblCCO", "btnCCO");
    // The controls the details' editing enables (LigaDesliga).
    for (QWidget *controle : std::initializer_list<QWidget *>{edNomeEmail, edAssunto, cbFonte, edReplyTo, edCC, edCCO})
        controle->setProperty("Tag", 1);
    auto *detalhes = new QFormLayout(pnlDetalhes);
    detalhes->addRow(QStringLiteral("Nome do E-Mail"), edNomeEmail);
    detalhes->addRow(QStringLiteral("Assunto"), edAssunto);
    detalhes->addRow(QStringLiteral("Selecione a Fonte de Dados"), cbFonte);
    detalhes->addRow(fge_Linha({btnReplyTo, lblReplyTo}, pnlDetalhes), edReplyTo);
    detalhes->addRow(fge_Linha({btnCC, lblCC}, pnlDetalhes), edCC);
    detalhes->addRow(fge_Linha({btnCCO, lblCCO}, pnlDetalhes), edCCO);
    // Only a reading aid under the details: the fields of the source chosen for the layout.
    // Changing them is done on the "Campos" page, through quCampos.
    quCamposFonte = fge_Dados("quCamposFonte",
                              QStringLiteral("select SQL_CAMPO, DESC_CAMPO, TIPO_CAMPO from ROJ_ARQUIVO_EMAIL_CAMPO "
                                             "where ID_ARQUIVO = :ARQUIVO order by ID_CAMPO"),
                              this);
    quCamposFonte->AdicionarCampo(NovoCampo(QStringLiteral("SQL_CAMPO"), QMetaType::QString, QStringLiteral("Campo (Nome Real)")));
    quCamposFonte->AdicionarCampo(NovoCampo(QStringLiteral("DESC_CAMPO"), QMetaType::QString, QStringLiteral("Descrição (Título)")));
    TCampo tipo = NovoCampo(QStringLiteral("TIPO_CAMPO"), QMetaType::Int, QStringLiteral("Tipo do Campo"));
    tipo.TextoExibicao = fge_NomeTipo;
    quCamposFonte->AdicionarCampo(tipo);
    grdCamposFonte = GradeDocumentos("grdCamposFonte", quCamposFonte, tsDetalhes);
    auto *caixaDetalhes = new QVBoxLayout(tsDetalhes);
    caixaDetalhes->addWidget(pnlDetalhes);
    caixaDetalhes->addWidget(grdCamposFonte, 1);
    // The activated signal comes from the user's choice only, not from setCurrentIndex. Code that
    // sets the combo must therefore load the fields itself, as MostrarDetalhes does.
    connect(cbFonte, &QComboBox::activated, this, [this] {
        Executar([this] { AbrirCamposFonte(cbFonte->currentData().toInt()); });
    });

    // "Parâmetros"
    tsParametros = new QWidget(pcLayout);
    quParametros = fge_Dados("quParametros",
                             QStringLiteral("select ID_PARAMETRO, ID_EMAIL, NOME_PARAMETRO, DS_PARAMETRO, VL_PARAMETRO "
                                            "from ROJ_EMAIL_PARAMETRO where ID_EMAIL = :EMAIL order by ID_PARAMETRO"),
                             this);
    quParametros->AdicionarCampo(NovoCampo(QStringLiteral("ID_PARAMETRO"), QMetaType::Int, QStringLiteral("Código"), false));
    quParametros->AdicionarCampo(NovoCampo(QStringLiteral("ID_EMAIL"), QMetaType::Int, QStringLiteral("E-Mail"), false));
    quParametros->AdicionarCampo(NovoCampo(QStringLiteral("NOME_PARAMETRO"), QMetaType::QString, QStringLiteral("Nome")));
    quParametros->AdicionarCampo(NovoCampo(QStringLiteral("DS_PARAMETRO"), QMetaType::QString, QStringLiteral("Descrição")));
    quParametros->AdicionarCampo(NovoCampo(QStringLiteral("VL_PARAMETRO"), QMetaType::QString, QStringLiteral("Valor")));
    quParametros->DefinirCamposChave(QStringLiteral("ID_PARAMETRO"));
    grdParametros = GradeDocumentos("grdParametros", quParametros, tsParametros);
    pnlParametro = new QWidget(tsParametros);
    pnlParametro->setObjectName(QStringLiteral("pnlParametro"));
    edNomeParametro = new QLineEdit(pnlParametro);
    edNomeParametro->setObjectName(QStringLiteral("edNomeParametro"));
    edNomeParametro->setMaxLength(15);
    edDsParametro = new QLineEdit(pnlParametro);
    edDsParametro->setObjectName(QStringLiteral("edDsParametro"));
    edDsParametro->setMaxLength(100);
    edVlParametro = new QLineEdit(pnlParametro);
    edVlParametro->setObjectName(QStringLiteral("edVlParametro"));
    edVlParametro->setMaxLength(200);
    auto *parametro = new QFormLayout(pnlParametro);
    parametro->addRow(QStringLiteral("Nome:"), edNomeParametro);
    parametro->addRow(QStringLiteral("Descrição:"), edDsParametro);
    parametro->addRow(QStringLiteral("Valor:"), edVlParametro);
    // Kept out of sight until FCicloParametro enters edition; BotoesLayout shows it then and
    // disables the grid above.
    pnlParametro->hide();
    btnNovoParametro = BotaoDocumentos(QStringLiteral("No&vo"), "btnNovoParametro", 35, tsParametros);
    btnEditarParametro = BotaoDocumentos(QStringLiteral("E&ditar"), "btnEditarParametro", 20, tsParametros);
    btnExcluirParametro = BotaoDocumentos(QStringLiteral("Excl&uir"), "btnExcluirParametro", 22, tsParametros);
    btnSalvarParametro = BotaoDocumentos(QStringLiteral("&Salvar"), "btnSalvarParametro", 42, tsParametros);
    btnCancelarParametro = BotaoDocumentos(QStringLiteral("&Cancelar"), "btnCancelarParametro", 10, tsParametros);
    auto *caixaParametros = new QVBoxLayout(tsParametros);
    caixaParametros->addWidget(grdParametros, 1);
    caixaParametros->addWidget(pnlParametro);
    caixaParametros->addWidget(fge_Linha({btnNovoParametro, btnEditarParametro, btnExcluirParametro, btnSalvarParametro,
                                          btnCancelarParametro},
                                         tsParametros));

    // "Anexo"
    tsAnexo = new QWidget(pcLayout);
    quAnexos = fge_Dados("quAnexos",
                         QStringLiteral("select ID_ANEXO, ID_EMAIL, DS_ANEXO, EXT_ANEXO from ROJ_EMAIL_ANEXO "
                                        "where ID_EMAIL = :EMAIL order by ID_ANEXO"),
                         this);
    quAnexos->AdicionarCampo(NovoCampo(QStringLiteral("ID_ANEXO"), QMetaType::Int, QStringLiteral("Código"), false));
    quAnexos->AdicionarCampo(NovoCampo(QStringLiteral("ID_EMAIL"), QMetaType::Int, QStringLiteral("E-Mail"), false));
    quAnexos->AdicionarCampo(NovoCampo(QStringLiteral("DS_ANEXO"), QMetaType::QString, QStringLiteral("Nome")));
    quAnexos->AdicionarCampo(NovoCampo(QStringLiteral("EXT_ANEXO"), QMetaType::QString, QStringLiteral("Extensão")));
    grdAnexos = GradeDocumentos("grdAnexos", quAnexos, tsAnexo);
    btnAdicionarAnexo = BotaoDocumentos(QStringLiteral("&Adicionar"), "btnAdicionarAnexo", 1, tsAnexo);
    btnRemoverAnexo = BotaoDocumentos(QStringLiteral("&Remover"), "btnRemoverAnexo", 40, tsAnexo);
    auto *caixaAnexo = new QVBoxLayout(tsAnexo);
    caixaAnexo->addWidget(grdAnexos, 1);
    caixaAnexo->addWidget(fge_Linha({btnAdicionarAnexo, btnRemoverAnexo}, tsAnexo));
    connect(btnAdicionarAnexo, &QPushButton::clicked, this, [this] {
        Executar([this] {
            const QString caminho = EscolherAnexo();
            // An empty path means the choice was cancelled, and nothing is added.
            if (!caminho.isEmpty())
                AdicionarAnexo(caminho);
        });
    });
    connect(btnRemoverAnexo, &QPushButton::clicked, this, [this] { Executar([this] { RemoverAnexoClick(); }); });

    // "Dados"
    tsDados = new QWidget(pcLayout);
    // Gets neither SQL nor fields here, because both depend on the layout's source;
    // TCadastroFonteEmail::AbrirDados receives the dataset when the "Dados" page needs it. The
    // page size limits how many rows are read at a time.
    quDados = new TConjuntoDados(QStringLiteral("quDados"), this);
    quDados->DefinirConexao(AliasPadrao);
    quDados->DefinirLinhasPorPagina(LinhasPorPaginaGrandes());
    grdDados = GradeDocumentos("grdDados", quDados, tsDados);
    (new QVBoxLayout(tsDados))->addWidget(grdDados);

    // "Visualização"
    tsVisualizacao = new QWidget(pcLayout);
    txtVisualizacao = new QTextEdit(tsVisualizacao);
    txtVisualizacao->setObjectName(QStringLiteral("txtVisualizacao"));
    txtVisualizacao->setReadOnly(true);
    // Read-only alone would still let text be selected; without interaction the preview is just a
    // picture of the message.
    txtVisualizacao->setTextInteractionFlags(Qt::NoTextInteraction);
    (new QVBoxLayout(tsVisualizacao))->addWidget(txtVisualizacao);

    pcLayout->addTab(tsEmail, QStringLiteral("E-Mail"));
    pcLayout->addTab(tsDetalhes, QStringLiteral("Detalhes"));
    pcLayout->addTab(tsParametros, QStringLiteral("Parâmetros"));
    pcLayout->addTab(tsAnexo, QStringLiteral("Anexo"));
    pcLayout->addTab(tsDados, QStringLiteral("Dados"));
    pcLayout->addTab(tsVisualizacao, QStringLiteral("Visualização"));

    btnNovoLayout = BotaoDocumentos(QStringLiteral("&Novo"), "btnNovoLayout", 35, tsLayout);
    btnEditarLayout = BotaoDocumentos(QStringLiteral("&Editar"), "btnEditarLayout", 20, tsLayout);
    btnLayout = BotaoDocumentos(QStringLiteral("&Layout"), "btnLayout", -1, tsLayout);
    btnExcluirLayout = BotaoDocumentos(QStringLiteral("E&xcluir"), "btnExcluirLayout", 22, tsLayout);
    btnImprimirLayout = BotaoDocumentos(QStringLiteral("&Imprimir"), "btnImprimirLayout", 26, tsLayout);
    btnSalvarLayout = BotaoDocumentos(QStringLiteral("&Salvar"), "btnSalvarLayout", 42, tsLayout);
    btnCancelarLayout = BotaoDocumentos(QStringLiteral("&Cancelar"), "btnCancelarLayout", 10, tsLayout);
    chkIndividual = new QCheckBox(QStringLiteral("Individual"), tsLayout);
    chkIndividual->setObjectName(QStringLiteral("chkIndividual"));
    btnEnviarEmail = BotaoDocumentos(QStringLiteral("Env&iar E-Mail"), "btnEnviarEmail", -1, tsLayout);
    btnFecharLayout = BotaoDocumentos(QStringLiteral("&Fechar"), "btnFecharLayout", 24, tsLayout);
    auto *pagina = new QVBoxLayout(tsLayout);
    pagina->addWidget(pcLayout, 1);
    QWidget *barra = fge_Linha({btnNovoLayout, btnEditarLayout, btnLayout, btnExcluirLayout, btnImprimirLayout,
                                btnSalvarLayout, btnCancelarLayout, chkIndividual, btnEnviarEmail},
                               tsLayout);
    static_cast<QHBoxLayout *>(barra->layout())->addWidget(btnFecharLayout);
    pagina->addWidget(barra);
    return tsLayout;
}

// Joins the buttons to the three cycles and gives the layout and parameter cycles their steps. It
// runs once, after both main pages are built, since it connects buttons and captures widgets made
// there.
void TfrmGeradorEmail::LigarCiclos()
{
    LigarBotoesPadrao(btnNovo, btnEditar, btnExcluir, btnSalvar, btnCancelar, btnFechar, TVisivel::Navegando);
    LigarBotao(btnImprimir, TAcaoCadastro::Imprimir, TVisivel::Navegando);
    Ciclo().DefinirGerencia(true);

    FCicloLayout.DefinirGerencia(true);
    // Starts a layout with nothing chosen: index -1 leaves the source open, so a saving without a
    // choice hands over source 0. The address lists are hidden as well as emptied, so they are
    // stored as absent unless they are opened.
    FCicloLayout.Passos.Inserir = [this] {
        edNomeEmail->clear();
        edAssunto->clear();
        cbFonte->setCurrentIndex(-1);
        for (QLineEdit *lista : {edReplyTo, edCC, edCCO}) {
            lista->setText(QString());
            lista->hide();
        }
        quCamposFonte->Fechar();
    };
    FCicloLayout.Passos.Editar = [this] {
        // Read again from storage, because the grid's query brings only the code, the name and the
        // source.
        const TLayoutEmail layout = TCadastroLayoutEmail::Ler(IdLayoutAtual());
        edNomeEmail->setText(layout.Nome);
        edAssunto->setText(layout.Assunto);
        cbFonte->setCurrentIndex(cbFonte->findData(layout.IdArquivo));
        const std::pair<QLineEdit *, QString> listas[] = {
            {edReplyTo, layout.ReplyTo}, {edCC, layout.ComCopia}, {edCCO, layout.ComCopiaOculta}};
        for (const auto &[edit, valor] : listas) {
            edit->setText(valor);
            // Null and empty differ here: a null list was never given and stays hidden, while one
            // stored as an empty text is shown blank, just as it was left.
            edit->setVisible(!valor.isNull());
        }
    };
    FCicloLayout.Passos.Gravar = [this](TOperacao operacao) {
        TLayoutEmail layout;
        // Id 0 stands for a layout that has no number yet; an edition takes the number of the
        // current row.
        layout.Id = operacao == opInserir ? 0 : IdLayoutAtual();
        layout.Nome = edNomeEmail->text();
        layout.Assunto = edAssunto->text();
        layout.IdArquivo = cbFonte->currentIndex() < 0 ? 0 : cbFonte->currentData().toInt();
        // A hidden list stores no value; a shown one its text, even empty.
        const auto valor = [](QLineEdit *lista) {
            return lista->isHidden() ? QString() : lista->text().isNull() ? QStringLiteral("") : lista->text();
        };
        layout.ReplyTo = valor(edReplyTo);
        layout.ComCopia = valor(edCC);
        layout.ComCopiaOculta = valor(edCCO);
        try {
            TCadastroLayoutEmail::Salvar(layout, operacao);
        } catch (const ERecusa &recusa) {
            QWidget *foco = recusa.Mensagem().contains(QLatin1String("Nome")) ? static_cast<QWidget *>(edNomeEmail)
                          : recusa.Mensagem().contains(QLatin1String("Assunto")) ? static_cast<QWidget *>(edAssunto)
                          : recusa.Mensagem().contains(QLatin1String("Fonte")) ? static_cast<QWidget *>(cbFonte)
                          : recusa.Mensagem().contains(QLatin1String("Oculta")) ? static_cast<QWidget *>(edCCO)
                          : recusa.Mensagem().contains(QLatin1String("Cópia")) ? static_cast<QWidget *>(edCC)
                                                                                  : static_cast<QWidget *>(edReplyTo);
            foco->setFocus();
            // Thrown again after the focus is placed, so the refusal still leaves the step and the
            // layout does not count as stored.
            throw;
        }
        // Taken after Salvar, because on an insertion the number went in as 0. The next step hands
        // it to AbrirLayouts, which stands on that row when it is not 0.
        FIdLayoutGravado = layout.Id;
    };
    FCicloLayout.Passos.Gravado = [this] {
        AbrirLayouts(FIdLayoutGravado);
        // Goes through MostrarPagina and not straight to the tab widget, so that the rule against
        // leaving the details during an edition cannot hold the window on this page.
        MostrarPagina(tsEmail);
    };
    FCicloLayout.Passos.Cancelar = [this] {
        MostrarPagina(tsEmail);
    };
    FCicloLayout.Passos.ConfirmarExclusao = [] {
        return Dialogos().PerguntaPadraoNao(QStringLiteral("Atenção!!!"), QStringLiteral("Deseja realmente excluir esse E-Mail?"));
    };
    FCicloLayout.Passos.Excluir = [this] {
        TCadastroLayoutEmail::Excluir(IdLayoutAtual());
        AbrirLayouts();
        if (pcLayout->currentWidget() != tsEmail)
            MostrarPagina(tsEmail);
    };
    FCicloLayout.Passos.Mudou = [this] { BotoesLayout(); };
    // Gives a button the sequence shared by the layout actions, with the cycle's method passed as
    // a member pointer.
    const auto cicloLayout = [this](QPushButton *botao, bool (TCicloCadastro::*acao)()) {
        connect(botao, &QPushButton::clicked, this, [this, acao] {
            Executar([this, acao] {
                // The page comes before the action: opening "Detalhes" outside edition fills the
                // boxes from the stored layout, and the insert or edit step must write over that
                // and not be overwritten by it. MostrarPagina also gets there when the list is
                // empty, which a first layout needs.
                if (acao == &TCicloCadastro::Novo || acao == &TCicloCadastro::Editar)
                    MostrarPagina(tsDetalhes);
                (FCicloLayout.*acao)();
                // Once the cycle is in edition the details are drawn a second time, now with the
                // boxes enabled, the toggle buttons visible and the fields of the chosen source.
                // When the action has left edition, this part is skipped.
                if (FCicloLayout.EmEdicao()) {
                    MostrarDetalhes();
                    edNomeEmail->setFocus();
                }
            }, TituloLayoutEmail);
        });
    };
    cicloLayout(btnNovoLayout, &TCicloCadastro::Novo);
    cicloLayout(btnEditarLayout, &TCicloCadastro::Editar);
    cicloLayout(btnSalvarLayout, &TCicloCadastro::Salvar);
    cicloLayout(btnCancelarLayout, &TCicloCadastro::Cancelar);
    cicloLayout(btnExcluirLayout, &TCicloCadastro::Excluir);
    connect(btnLayout, &QPushButton::clicked, this, [this] { Executar([this] { EditarCorpoClick(); }); });
    connect(btnImprimirLayout, &QPushButton::clicked, this, [this] { Executar([this] { ImprimirClick(); }); });
    connect(btnFecharLayout, &QPushButton::clicked, this, [this] { close(); });
    connect(btnEnviarEmail, &QPushButton::clicked, this, [this] { Executar([this] { EnviarEmailClick(); }, TituloLayoutEmail); });

    FCicloParametro.DefinirGerencia(true);
    FCicloParametro.Passos.Inserir = [this] {
        // 0 marks a parameter not yet stored; the edit step puts the row's number here, and the
        // saving step hands it on with the three texts.
        FIdParametro = 0;
        for (QLineEdit *caixa : {edNomeParametro, edDsParametro, edVlParametro})
            caixa->clear();
    };
    FCicloParametro.Passos.Editar = [this] {
        // Unlike the layout's step, this one takes the values from the grid's row, whose query
        // already brings them all. Padding is trimmed so it does not enter the boxes.
        FIdParametro = quParametros->Valor(QStringLiteral("ID_PARAMETRO")).toInt();
        edNomeParametro->setText(quParametros->Valor(QStringLiteral("NOME_PARAMETRO")).toString().trimmed());
        edDsParametro->setText(quParametros->Valor(QStringLiteral("DS_PARAMETRO")).toString().trimmed());
        edVlParametro->setText(quParametros->Valor(QStringLiteral("VL_PARAMETRO")).toString().trimmed());
    };
    FCicloParametro.Passos.Gravar = [this](TOperacao) {
        try {
            TCadastroLayoutEmail::SalvarParametro(
                IdLayoutAtual(), {FIdParametro, edNomeParametro->text(), edDsParametro->text(), edVlParametro->text()});
        } catch (const ERecusa &recusa) {
            (recusa.Mensagem().contains(QLatin1String("Nome")) ? edNomeParametro
             : recusa.Mensagem().contains(QLatin1String("Descrição")) ? edDsParametro
                                                                        : edVlParametro)
                ->setFocus();
            throw;
        }
    };
    // Saving and cancelling both end with a fresh reading, so the grid shows what is stored and
    // the cycle learns again whether the list is empty.
    FCicloParametro.Passos.Gravado = [this] { AbrirParametros(); };
    FCicloParametro.Passos.Cancelar = [this] { AbrirParametros(); };
    FCicloParametro.Passos.Mudou = [this] { BotoesLayout(); };
    const auto cicloParametro = [this](QPushButton *botao, bool (TCicloCadastro::*acao)()) {
        connect(botao, &QPushButton::clicked, this, [this, acao] {
            Executar([this, acao] {
                (FCicloParametro.*acao)();
                if (FCicloParametro.EmEdicao())
                    edNomeParametro->setFocus();
            }, TituloAvisoEmail);
        });
    };
    cicloParametro(btnNovoParametro, &TCicloCadastro::Novo);
    cicloParametro(btnEditarParametro, &TCicloCadastro::Editar);
    cicloParametro(btnSalvarParametro, &TCicloCadastro::Salvar);
    cicloParametro(btnCancelarParametro, &TCicloCadastro::Cancelar);
    // Deletion does not pass through FCicloParametro: ExcluirParametroClick asks, deletes and
    // refreshes the buttons by itself.
    connect(btnExcluirParametro, &QPushButton::clicked, this, [this] { Executar([this] { ExcluirParametroClick(); }); });
}

// ---- Opening

void TfrmGeradorEmail::FormShow()
{
    TfrmCicloCadastro::FormShow();
    // The version is checked each time the form is shown, after the inherited part has run. When
    // it is too low the message appears and the window closes again.
    if (VersaoPermitida())
        return;
    Dialogos().Mensagem(QStringLiteral("Atenção"), MensagemVersao, IDialogos::TIcone::Informacao);
    FecharJanela();
}

// Gives 0 when the list is closed or empty, so callers can use 0 as "no source" without testing
// the dataset first.
int TfrmGeradorEmail::IdFonteAtual() const
{
    return quFontes->Ativo() && !quFontes->Vazio() ? quFontes->Valor(QStringLiteral("ID_ARQUIVO")).toInt() : 0;
}

// Same convention as IdFonteAtual: 0 means that there is no layout to act on, as EditarCorpoClick
// tests before opening the editor.
int TfrmGeradorEmail::IdLayoutAtual() const
{
    return quLayouts->Ativo() && !quLayouts->Vazio() ? quLayouts->Valor(QStringLiteral("ID_EMAIL")).toInt() : 0;
}

// Rereads the sources and tries to stay on the same one. With 12 passed it looks for 12; without
// an argument, standing on 7, it looks for 7. The number must be taken before Fechar, as the
// current row is lost with the closing.
void TfrmGeradorEmail::AbrirFontes(int idArquivo)
{
    const int atual = idArquivo != 0 ? idArquivo : IdFonteAtual();
    quFontes->Fechar();
    quFontes->Abrir();
    if (atual != 0)
        quFontes->Localizar(QStringLiteral("ID_ARQUIVO"), atual);
    // The cycle has no view of the dataset, so it must be told after each reading whether rows
    // exist.
    Ciclo().DefinirListaVazia(quFontes->Vazio());
    // The layout's source combo is refilled here too, so a source just added, renamed or deleted
    // shows up there. It has its own query because it is ordered by name, while the grid goes by
    // number.
    cbFonte->clear();
    TConsulta fontes(AliasPadrao);
    fontes.Preparar(QStringLiteral("select ID_ARQUIVO, NOME_ARQUIVO from ROJ_ARQUIVO_EMAIL_SQL %1 order by NOME_ARQUIVO")
                        .arg(ModuloAdministracao ? QString() : QStringLiteral("where MODULO = :MODULO")));
    if (!ModuloAdministracao)
        fontes.Vincular(QStringLiteral("MODULO"), Info.Modulo);
    fontes.Executar();
    while (fontes.Proximo())
        cbFonte->addItem(fontes.Valor(1).toString().trimmed(), fontes.Valor(0).toInt());
}

// Reads the fields of the current source and returns to the field that was current, so that a mark
// or a title changed in place does not throw the grid back to its top. The row is noted before
// closing, and the parameter is set while the dataset is closed.
void TfrmGeradorEmail::AbrirCampos()
{
    const int atual = quCampos->Ativo() && !quCampos->Vazio() ? quCampos->Valor(QStringLiteral("ID_CAMPO")).toInt() : 0;
    quCampos->Fechar();
    quCampos->DefinirParametro(QStringLiteral("ARQUIVO"), IdFonteAtual());
    quCampos->Abrir();
    if (atual != 0)
        quCampos->Localizar(QStringLiteral("ID_CAMPO"), atual);
    lblTituloCampos->setText(quFontes->Valor(QStringLiteral("NOME_ARQUIVO")).toString().trimmed());
}

// Works like AbrirFontes: an explicit number wins, otherwise the current layout is looked for
// again.
void TfrmGeradorEmail::AbrirLayouts(int idLayout)
{
    const int atual = idLayout != 0 ? idLayout : IdLayoutAtual();
    quLayouts->Fechar();
    quLayouts->Abrir();
    if (atual != 0)
        quLayouts->Localizar(QStringLiteral("ID_EMAIL"), atual);
    FCicloLayout.DefinirListaVazia(quLayouts->Vazio());
    // Forgets which layout the rows of the "Dados" page belong to. The next visit then finds a
    // different number and reads them anew, even for the same layout, whose source may have
    // changed meanwhile.
    idEmail = 0;
    BotoesLayout();
}

void TfrmGeradorEmail::AbrirCamposFonte(int idArquivo)
{
    quCamposFonte->Fechar();
    quCamposFonte->DefinirParametro(QStringLiteral("ARQUIVO"), idArquivo);
    quCamposFonte->Abrir();
}

// Only tells the cycle whether the list is empty and leaves the buttons alone; PaginaLayoutMudou
// and ExcluirParametroClick call BotoesLayout after it.
void TfrmGeradorEmail::AbrirParametros()
{
    quParametros->Fechar();
    quParametros->DefinirParametro(QStringLiteral("EMAIL"), IdLayoutAtual());
    quParametros->Abrir();
    FCicloParametro.DefinirListaVazia(quParametros->Vazio());
}

void TfrmGeradorEmail::AbrirAnexos()
{
    quAnexos->Fechar();
    quAnexos->DefinirParametro(QStringLiteral("EMAIL"), IdLayoutAtual());
    quAnexos->Abrir();
    // Needed at each reading, because "Remover" is enabled straight from quAnexos and no cycle
    // announces a change of the attachments.
    BotoesLayout();
}

// The source's rows, a page at a time, in the order of its key.
void TfrmGeradorEmail::AbrirDados()
{
    const int idLayout = IdLayoutAtual();
    TCadastroFonteEmail::AbrirDados(*quDados, quLayouts->Valor(QStringLiteral("ID_ARQUIVO")).toInt());
    // Set only after the opening has succeeded. If it throws, the old number stays and the next
    // visit to the page tries again.
    idEmail = idLayout;
}

// Merges the current row of the "Dados" grid into the layout's body and shows the result. Without
// an open, non-empty quDados the page stays blank, which is why PaginaLayoutMudou admits it from
// "Dados" only.
void TfrmGeradorEmail::MostrarVisualizacao()
{
    txtVisualizacao->clear();
    if (!quDados->Ativo() || quDados->Vazio())
        return;
    TRegistroEmail registro;
    // Names and values are appended in the same pass, so position i in one list belongs to
    // position i in the other, as the merge needs to pair them.
    for (int i = 0; i < quDados->Campos().size(); ++i) {
        registro.Colunas.append(quDados->Campos().at(i).Nome);
        registro.Valores.append(quDados->Valor(i));
    }
    const QString rtf = DeWin1252(TCadastroLayoutEmail::Corpo(IdLayoutAtual()));
    const QString mesclado = TMesclagemEmail::ConverterCampos(rtf, registro, ParametrosDoLayout(IdLayoutAtual()),
                                                              TVarianteMesclagem::Visualizacao);
    const TDocumentoRico documento = LerTextoOuRTF(mesclado);
    // The parsed document is a local variable and ends with this method, so the editor gets a copy
    // that it owns as parent.
    txtVisualizacao->setDocument(documento.Corpo().clone(txtVisualizacao));
    // Looked for after the merge: a marker still present is one that was not replaced by a field
    // or a parameter. The preview stays on screen behind the message.
    if (TMesclagemEmail::TemMarcador(documento))
        Dialogos().Mensagem(
            TituloAvisoEmail,
            QStringLiteral("Há campo(s) ou parâmetro(s) inválido(s) nesse layout de e-mail.\rPara correção do layout:\r"
                           " - Verificar quebra no texto do(s) campo(s) ou parâmetro(s);\r"
                           " - Verificar nome correto do(s) campo(s) ou parâmetro(s);\r"
                           " - Renomear campo(s) ou parâmetro(s);\r"
                           " - Editar tamanho de fonte do(s) campo(s) ou parâmetro(s)."),
            IDialogos::TIcone::Informacao);
}

// Brings the details in line with the cycle's state. It runs when the page opens, when a layout
// action leaves the cycle in edition and when a list is toggled, so it must not disturb text being
// typed.
void TfrmGeradorEmail::MostrarDetalhes()
{
    const bool editando = FCicloLayout.EmEdicao();
    LigaDesliga(pnlDetalhes, editando, {1});
    // Three cases for the fields below: none for a new layout, those of the combo's source in an
    // edition, and those of the grid's row otherwise. An edition with no source chosen leaves the
    // list as it is.
    if (FCicloLayout.Inserindo())
        quCamposFonte->Fechar();
    else if (!editando || cbFonte->currentIndex() >= 0)
        AbrirCamposFonte(editando ? cbFonte->currentData().toInt() : quLayouts->Valor(QStringLiteral("ID_ARQUIVO")).toInt());
    // Filled from storage only outside edition; doing it during one would wipe out what was typed
    // and reopen lists just closed.
    if (!editando) {
        const TLayoutEmail layout = TCadastroLayoutEmail::Ler(IdLayoutAtual());
        edNomeEmail->setText(layout.Nome);
        edAssunto->setText(layout.Assunto);
        cbFonte->setCurrentIndex(cbFonte->findData(layout.IdArquivo));
        edReplyTo->setText(layout.ReplyTo);
        edCC->setText(layout.ComCopia);
        edCCO->setText(layout.ComCopiaOculta);
        // For reading, a list appears only when it has text. One stored as empty is therefore
        // hidden here, although the edit step shows it.
        for (QLineEdit *lista : {edReplyTo, edCC, edCCO})
            lista->setVisible(!lista->text().isEmpty());
    }
    const struct
    {
        QLineEdit *Lista;
        QLabel *Rotulo;
        QPushButton *Botao;
        const char *Editando, *Navegando;
    } listas[] = {{edReplyTo, lblReplyTo, btnReplyTo, "Adicionar Responder Para", "Responder Para"},
                  {edCC, lblCC, btnCC, "Adicionar Com Cópia", "Com Cópia"},
                  {edCCO, lblCCO, btnCCO, "Adicionar Com Cópia Oculta", "Com Cópia Oculta"}};
    for (const auto &l : listas) {
        // Asks isHidden and not isVisible: the latter is also false for a list merely because its
        // page is not on screen, and that says nothing about the list itself.
        const bool mostrada = !l.Lista->isHidden();
        l.Botao->setVisible(editando);
        // A shown list offers to be removed and a hidden one to be added, with the same images, 40
        // and 1, that the attachment buttons "Remover" and "Adicionar" use.
        ImgBotao(l.Botao, mostrada ? 40 : 1);
        // In edition the caption names the action of the button beside it. Outside it the caption
        // just names the list, and is empty when the list is hidden, so that the row looks blank.
        l.Rotulo->setText(editando ? QString::fromUtf8(l.Editando)
                                   : mostrada ? QString::fromUtf8(l.Navegando) : QString());
    }
}

// ---- Buttons

void TfrmGeradorEmail::EstadoMudou()
{
    const bool naFonte = pcFonte->currentWidget() == tsFontes;
    // Applied only while navigating, so an edition keeps the visibility the cycle has set. On the
    // "Campos" page the three buttons disappear, since they act on sources.
    if (Ciclo().Navegando()) {
        for (QPushButton *botao : {btnNovo, btnEditar, btnExcluir})
            botao->setVisible(naFonte);
    }
    pnlFontes->setCurrentWidget(Ciclo().EmEdicao() ? pnlEdicao : static_cast<QWidget *>(grdFontes));
}

// Sets the whole state of the layout side from the two cycles, the current page and the
// attachments. It keeps no state of its own, so it can be called after any change.
void TfrmGeradorEmail::BotoesLayout()
{
    // The buttons may not exist yet when this is called during construction; one pointer stands
    // for them all.
    if (btnNovoLayout == nullptr)
        return;
    const bool navegando = FCicloLayout.Navegando();
    const bool comLinhas = !FCicloLayout.ListaVazia();
    QWidget *pagina = pcLayout->currentWidget();
    const bool listaOuDetalhes = pagina == tsEmail || pagina == tsDetalhes;
    // On the list and the details the five buttons show; on "Dados" printing alone remains; on the
    // other pages none of them. During an edition all five give way to "Salvar" and "Cancelar".
    for (QPushButton *botao : {btnNovoLayout, btnEditarLayout, btnLayout, btnExcluirLayout, btnImprimirLayout})
        botao->setVisible(navegando && (listaOuDetalhes || (botao == btnImprimirLayout && pagina == tsDados)));
    btnFecharLayout->setVisible(navegando);
    btnSalvarLayout->setVisible(!navegando);
    btnCancelarLayout->setVisible(!navegando);
    for (QPushButton *botao : {btnEditarLayout, btnLayout, btnExcluirLayout, btnImprimirLayout})
        botao->setEnabled(comLinhas);
    chkIndividual->setVisible(pagina == tsDados);
    btnEnviarEmail->setVisible(pagina == tsDados);

    const bool editandoParametro = FCicloParametro.EmEdicao();
    pnlParametro->setVisible(editandoParametro);
    for (QPushButton *botao : {btnNovoParametro, btnEditarParametro, btnExcluirParametro})
        botao->setVisible(!editandoParametro);
    btnSalvarParametro->setVisible(editandoParametro);
    btnCancelarParametro->setVisible(editandoParametro);
    btnEditarParametro->setEnabled(!FCicloParametro.ListaVazia());
    btnExcluirParametro->setEnabled(!FCicloParametro.ListaVazia());
    // Locked during an edition, because the row must not change under a parameter whose number was
    // already taken.
    grdParametros->setEnabled(!editandoParametro);
    btnRemoverAnexo->setEnabled(quAnexos->Ativo() && !quAnexos->Vazio());
}

// ---- Page changes

// A sub-page the window itself shows: the rules of a clerk's change do
// not hold for it (Cancelar lets the change through once).
void TfrmGeradorEmail::MostrarPagina(QWidget *pagina)
{
    if (pcLayout->currentWidget() == pagina)
        return;
    // setCurrentWidget runs PaginaLayoutMudou before it returns, so the flag must be up
    // beforehand. The handler normally lowers it; lowering it again here keeps it from leaking
    // into a later click when the handler returned early.
    Cancelar = true;
    pcLayout->setCurrentWidget(pagina);
    Cancelar = false;
}

// Puts a refused change back. Setting the index emits currentChanged once more, and FVoltando
// makes the handlers ignore that second signal instead of treating it as a new request.
void TfrmGeradorEmail::Voltar(QTabWidget *paginas, int anterior)
{
    FVoltando = true;
    paginas->setCurrentIndex(anterior);
    FVoltando = false;
}

void TfrmGeradorEmail::PaginaPrincipalMudou(int nova)
{
    if (FVoltando)
        return;
    // The signal arrives when the tab has already changed, so the page left behind is known only
    // from this remembered index. It is updated just for changes that are accepted.
    const int anterior = FAbaPrincipal;
    // Refused while a source or a layout is in edition, and while there is no source at all, since
    // a layout needs one to be built on.
    if (Ciclo().EmEdicao() || quFontes->Vazio() || FCicloLayout.EmEdicao()) {
        Voltar(pcPrincipal, anterior);
        return;
    }
    FAbaPrincipal = nova;
    // Each side opens on its first page. Entering the layouts also reads them again, as the
    // sources may have been changed or deleted meanwhile.
    if (pcPrincipal->widget(nova) == tsFonteDados) {
        pcFonte->setCurrentWidget(tsFontes);
    } else {
        MostrarPagina(tsEmail);
        Executar([this] { AbrirLayouts(); });
    }
}

void TfrmGeradorEmail::PaginaFonteMudou(int nova)
{
    if (FVoltando)
        return;
    // The fields belong to a stored source: there are none to show for an empty list, and during
    // an edition the source may not have been saved yet.
    if (Ciclo().EmEdicao() || quFontes->Vazio()) {
        Voltar(pcFonte, FAbaFonte);
        return;
    }
    FAbaFonte = nova;
    if (pcFonte->widget(nova) == tsCampos)
        Executar([this] { AbrirCampos(); });
    AtualizarBotoes();
}

void TfrmGeradorEmail::PaginaLayoutMudou(int nova)
{
    if (FVoltando)
        return;
    QWidget *anterior = pcLayout->widget(FAbaLayout);
    QWidget *destino = pcLayout->widget(nova);
    // The ordinary rule: no leaving the details in the middle of an edition, and no page but the
    // current one while no layout exists.
    bool permitida = (anterior != tsDetalhes || !FCicloLayout.EmEdicao()) && !quLayouts->Vazio();
    // A change made by MostrarPagina skips the rule above and uses up the flag. The two tests that
    // follow come after it on purpose, so they hold for such changes too.
    if (Cancelar) {
        Cancelar = false;
        permitida = true;
    }
    if (anterior == tsParametros && FCicloParametro.EmEdicao())
        permitida = false;
    // The preview shows the row selected on "Dados"; coming from another page there might be no
    // rows, or those of a different layout.
    if (destino == tsVisualizacao && anterior != tsDados)
        permitida = false;
    if (!permitida) {
        Voltar(pcLayout, FAbaLayout);
        return;
    }
    // Coming back from the preview keeps the rows and the position in them, so the next record can
    // be chosen and previewed. From other pages the rows are read only if the layout differs: rows
    // of 5 stay for 5 and are replaced for 8.
    const bool abaAnterior = anterior != tsVisualizacao;
    FAbaLayout = nova;
    Executar([this, destino, abaAnterior] {
        if (destino == tsDados && (abaAnterior && IdLayoutAtual() != idEmail))
            AbrirDados();
        else if (destino == tsVisualizacao)
            MostrarVisualizacao();
        else if (destino == tsDetalhes)
            MostrarDetalhes();
        else if (destino == tsAnexo)
            AbrirAnexos();
        else if (destino == tsParametros)
            AbrirParametros();
    });
    // After the loading, because the state of the parameter and attachment buttons depends on what
    // was just read.
    BotoesLayout();
}

// ---- The sources' cycle

void TfrmGeradorEmail::IniciarInsercao()
{
    // 0 and an empty oldValue describe a source that is not stored yet; GravarRegistro passes both
    // on to Salvar.
    IDArquivo = 0;
    oldValue.clear();
    edNomeArquivo->clear();
    edSelect->clear();
    edWhere->clear();
    cbModulo->setCurrentIndex(-1);
    edNomeArquivo->setFocus();
}

void TfrmGeradorEmail::IniciarEdicao()
{
    const TFonteEmail fonte = TCadastroFonteEmail::Ler(IdFonteAtual());
    IDArquivo = fonte.Id;
    // Keeps the select as it was stored, so that Salvar receives the old text beside the new one.
    oldValue = fonte.Select;
    edNomeArquivo->setText(fonte.Nome);
    edSelect->setPlainText(fonte.Select);
    edWhere->setPlainText(fonte.Where);
    // An unknown module gives -1 from findData and leaves the combo without a choice, instead of
    // showing a wrong one.
    cbModulo->setCurrentIndex(cbModulo->findData(fonte.Modulo));
    edNomeArquivo->setFocus();
}

void TfrmGeradorEmail::GravarRegistro(TOperacao operacao)
{
    TFonteEmail fonte;
    fonte.Id = IDArquivo;
    fonte.Nome = edNomeArquivo->text();
    fonte.Modulo = ModuloAdministracao ? cbModulo->currentData().toString() : Info.Modulo;
    fonte.Select = edSelect->toPlainText();
    fonte.Where = edWhere->toPlainText();
    try {
        TCadastroFonteEmail::Salvar(fonte, operacao, oldValue);
    } catch (const ERecusa &recusa) {
        const QString &texto = recusa.Mensagem();
        QWidget *foco = texto.contains(QLatin1String("Nome")) ? static_cast<QWidget *>(edNomeArquivo)
                      : texto.contains(QLatin1String("Módulo")) ? static_cast<QWidget *>(cbModulo)
                                                                 : static_cast<QWidget *>(edSelect);
        foco->setFocus();
        // The focus is placed first and the refusal then goes on to the caller; IDArquivo keeps
        // its earlier value.
        throw;
    }
    // An insertion sent 0, so the number is taken back from the record after the saving;
    // RegistroGravado uses it to stand on the new source.
    IDArquivo = fonte.Id;
}

// After a saving the window moves on to the fields of the source. The source must be located
// first: the page change runs PaginaFonteMudou, which reads the fields of the current row and
// refuses while the cycle is still in edition.
void TfrmGeradorEmail::RegistroGravado()
{
    AbrirFontes(IDArquivo);
    pnlFontes->setCurrentWidget(grdFontes);
    pcFonte->setCurrentWidget(tsCampos);
}

void TfrmGeradorEmail::EdicaoCancelada()
{
    pnlFontes->setCurrentWidget(grdFontes);
}

void TfrmGeradorEmail::ExcluirRegistro()
{
    TCadastroFonteEmail::Excluir(IdFonteAtual());
    AbrirFontes();
}

// Any of the three cycles counts, since a parameter can be in edition while sources and layouts
// are at rest.
bool TfrmGeradorEmail::AlteracoesPendentes() const
{
    return Ciclo().EmEdicao() || FCicloLayout.EmEdicao() || FCicloParametro.EmEdicao();
}

// Saves each open edition on its own, under the title its button would use. The parameter goes
// before the layout, and each test is made just before its saving.
void TfrmGeradorEmail::SalvarAlteracoes()
{
    if (Ciclo().EmEdicao())
        CicloSalvar();
    if (FCicloParametro.EmEdicao())
        Executar([this] { FCicloParametro.Salvar(); }, TituloAvisoEmail);
    if (FCicloLayout.EmEdicao())
        Executar([this] { FCicloLayout.Salvar(); }, TituloLayoutEmail);
}

void TfrmGeradorEmail::DescartarAlteracoes()
{
    if (Ciclo().EmEdicao())
        CicloCancelar();
    FCicloParametro.Cancelar();
    FCicloLayout.Cancelar();
}

// ---- Actions

bool TfrmGeradorEmail::eventFilter(QObject *objeto, QEvent *evento)
{
    // Leaving the box matters only in edition; otherwise its text is just shown. The event is
    // always passed on, so the box still handles the loss of focus itself.
    if (evento->type() == QEvent::FocusOut && (objeto == edSelect || objeto == edWhere) && Ciclo().EmEdicao()) {
        auto *caixa = static_cast<QPlainTextEdit *>(objeto);
        Executar([this, caixa] { SairDoTextoSQL(caixa); });
    }
    return TfrmCicloCadastro::eventFilter(objeto, evento);
}

// Replaces the trimmed text with the form TextoSQL gives it. If the text is refused, the box keeps
// what was typed, gets the focus back, and the refusal goes on to Executar.
void TfrmGeradorEmail::SairDoTextoSQL(QPlainTextEdit *caixa)
{
    const QString texto = caixa->toPlainText().trimmed();
    try {
        caixa->setPlainText(TCadastroFonteEmail::TextoSQL(texto));
    } catch (const ERecusa &) {
        caixa->setFocus();
        throw;
    }
}

// Checks the text now in the two boxes, in capitals, and not the stored one, so a sentence can be
// tried before it is saved. Nothing is written to the boxes.
void TfrmGeradorEmail::ValidarSQLClick()
{
    if (TFontesEmail::ValidaSQL(IDArquivo, TCadastroFonteEmail::Maiusculas(edSelect->toPlainText()),
                                TCadastroFonteEmail::Maiusculas(edWhere->toPlainText()), false))
        Dialogos().Mensagem(TituloFonteEmail, QStringLiteral("Sentença Correta"), IDialogos::TIcone::Informacao);
    else
        Dialogos().Mensagem(TituloFonteEmail, QStringLiteral("Erro com a sentença SQL"), IDialogos::TIcone::Erro);
}

// Serves the print buttons of both main pages, so the grid is chosen by the page in view. On the
// layout side every page other than "Dados" prints the list of layouts.
void TfrmGeradorEmail::ImprimirClick()
{
    if (pcPrincipal->currentWidget() == tsLayout) {
        if (pcLayout->currentWidget() == tsDados)
            PrintGrid(*grdDados, QStringLiteral("Dados para e-mail"), QString(), true, 30000);
        else
            PrintGrid(*grdLayouts, QStringLiteral("Listagem de e-mail's cadastrados"), QString(), true, 30000);
    } else if (pcFonte->currentWidget() == tsFontes) {
        PrintGrid(*grdFontes, QStringLiteral("Relatório de Fontes de Dados para geração de E-Mail"), QString(), true, 30000);
    } else {
        PrintGrid(*grdCampos, QStringLiteral("Relatório de Campos para geração de E-Mail"), QString(), true, 30000);
    }
}

// Turns an edit made in the grid into a call to the register. The dataset's own pending change is
// cancelled first, as the register does the writing; the new title survives because it came along
// as an argument.
void TfrmGeradorEmail::CampoAlterado(int linha, const QString &campo, const QString &descricao)
{
    if (quCampos->Estado() != TEstadoDados::Navegacao)
        quCampos->Cancelar();
    if (campo == QLatin1String("CAMPO_CHAVE") || campo == QLatin1String("CAMPO_EMAIL")) {
        MarcaClick(linha, campo == QLatin1String("CAMPO_CHAVE"));
    } else if (campo == QLatin1String("DESC_CAMPO")) {
        // The row is set explicitly, since the call was queued and the current row may have moved
        // in the meantime.
        quCampos->IrPara(linha);
        TCadastroFonteEmail::DefinirDescricao(quCampos->Valor(QStringLiteral("ID_CAMPO")).toInt(), descricao);
        AbrirCampos();
    } else {
        // A change in any other column is not stored; reading again puts the old value back on
        // screen.
        AbrirCampos();
    }
}

void TfrmGeradorEmail::MarcaClick(int linha, bool chave)
{
    quCampos->IrPara(linha);
    const int campo = quCampos->Valor(QStringLiteral("ID_CAMPO")).toInt();
    const TMarcaCampoEmail marca = chave ? TMarcaCampoEmail::Chave : TMarcaCampoEmail::Email;
    // The question is asked only when another field would keep the same mark; with no other, the
    // value is simply true. If field 3 is the key and 5 is clicked, the answer decides whether 3
    // should lose its mark.
    const bool desmarcarOutras = !TCadastroFonteEmail::MarcaDeixaOutra(IdFonteAtual(), campo, marca)
                                 || Dialogos().Pergunta(TituloFonteEmail, TCadastroFonteEmail::OutraMarcaPergunta(marca));
    const QString aviso = TCadastroFonteEmail::AlternarMarca(IdFonteAtual(), campo, marca, desmarcarOutras);
    // Read again before the notice appears, so the grid behind the message already shows the
    // stored marks.
    AbrirCampos();
    if (!aviso.isEmpty())
        Dialogos().Mensagem(TituloFonteEmail, aviso, IDialogos::TIcone::Informacao);
}

void TfrmGeradorEmail::EditarCorpoClick()
{
    const int id = IdLayoutAtual();
    if (id == 0)
        return;
    QByteArray rtf;
    // The editor receives the stored body and returns the new one in rtf. Only a true result is
    // written, so closing the editor without confirming leaves the layout as it was.
    if (EditarCorpo(rtf, quLayouts->Valor(QStringLiteral("ID_ARQUIVO")).toInt(), TCadastroLayoutEmail::Corpo(id), id)) {
        TCadastroLayoutEmail::GravarCorpo(id, rtf);
        // Stays on the same layout, and also resets idEmail, so the data page is read again on its
        // next visit.
        AbrirLayouts(id);
    }
}

void TfrmGeradorEmail::AlternarLista(QLineEdit *lista)
{
    if (!lista->isHidden()) {
        // Removing a list also empties it: opening it again starts blank, and saving while it is
        // hidden stores no value.
        lista->clear();
        lista->hide();
    } else {
        lista->show();
    }
    MostrarDetalhes();
}

void TfrmGeradorEmail::AdicionarAnexo(const QString &caminho)
{
    TCadastroLayoutEmail::AdicionarAnexo(IdLayoutAtual(), caminho);
    AbrirAnexos();
}

void TfrmGeradorEmail::RemoverAnexoClick()
{
    if (!quAnexos->Ativo() || quAnexos->Vazio())
        return;
    // The default answer is no, so a hasty Enter does not delete the attachment.
    if (!Dialogos().PerguntaPadraoNao(TituloFonteEmail, QStringLiteral("Deseja excluir o anexo selecionado?")))
        return;
    TCadastroLayoutEmail::ExcluirAnexo(quAnexos->Valor(QStringLiteral("ID_ANEXO")).toInt());
    AbrirAnexos();
}

void TfrmGeradorEmail::ExcluirParametroClick()
{
    if (!quParametros->Ativo() || quParametros->Vazio())
        return;
    if (!Dialogos().Pergunta(TituloAvisoEmail, QStringLiteral("Deseja realmente excluir o parâmetro ")
                                                   + quParametros->Valor(QStringLiteral("NOME_PARAMETRO")).toString().trimmed()
                                                   + QStringLiteral("?")))
        return;
    TCadastroLayoutEmail::ExcluirParametro(quParametros->Valor(QStringLiteral("ID_PARAMETRO")).toInt());
    AbrirParametros();
    // AbrirParametros does not touch the buttons, and after the last parameter is gone "Editar"
    // and "Excluir" must be disabled.
    BotoesLayout();
}

// Sends only after three things hold: the layout has a body, the source has rows, and, for a
// sending to all, the user confirms.
void TfrmGeradorEmail::EnviarEmailClick()
{
    const int id = IdLayoutAtual();
    const QByteArray corpo = TCadastroLayoutEmail::Corpo(id);
    bool semCorpo = corpo.isEmpty();
    if (!semCorpo) {
        const TDocumentoRico documento = LerTextoOuRTF(DeWin1252(corpo));
        // A body can have bytes and still say nothing, such as RTF with blank paragraphs only. It
        // counts as empty when it has neither text nor an image; a message made of a single
        // picture is therefore accepted.
        semCorpo = documento.Texto().trimmed().isEmpty()
                && !documento.Corpo().toHtml().contains(QLatin1String("<img"));
    }
    if (semCorpo) {
        if (Dialogos().Pergunta(TituloAvisoEmail, QStringLiteral("E-mail ")
                                                      + quLayouts->Valor(QStringLiteral("NOME_EMAIL")).toString().trimmed()
                                                      + QStringLiteral(" não possui layout!\rDeseja montar um layout agora?")))
            EditarCorpoClick();
        // Ends here whatever the answer, so a body just written is not sent in the same click; it
        // can be looked at first.
        return;
    }
    if (!quDados->Ativo() || quDados->Vazio())
        return;
    if (chkIndividual->isChecked()) {
        // The source's field with the key mark tells which column of the current row identifies
        // the message's recipient. Its value goes along as the key, with no extra attachments and
        // server 0, meaning not given.
        const QString chave = TFontesEmail::CampoMarcado(quLayouts->Valor(QStringLiteral("ID_ARQUIVO")).toInt(),
                                                         TMarcaCampoEmail::Chave);
        TfrmEnvioEmail::EnviarEmail(quDados->Valor(chave).toLongLong(), id, {}, 0);
        return;
    }
    // The count is the server's, of every row of the source, not of the
    // rows the grid has read so far.
    if (!Dialogos().Pergunta(TituloLayoutEmail, QStringLiteral("Deseja mesmo enviar e-mail's relativo(s) ao(s) ")
                                                    + QString::number(quDados->Quantidade()) + QStringLiteral(" registros?")))
        return;
    TfrmEnvioEmail::EnviarEmail(TChavesEnvioEmail::Todos(), id, {}, 0);
}
