/*
 * Shows and edits a small table of staff types on the standard register window, one row for each
 * type with an active flag and three permission flags. The constructor sets the table, key and
 * access names first, then declares the fields and builds the detail page, and only then calls
 * FormCreate. Two datasets share the work: quPadrao holds the list and quPadraoEdicao the record
 * being edited, whose fields are linked to the controls. A save goes through
 * GravarTipoProcuradoria, which hands back an id kept in FTipoGravado, and RegistroGravado uses
 * that id to find the row again in the list.
 */
#include "frmTiposProcuradoria.h"

#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "TiposProcuradoria.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString ftproc_Chave = QStringLiteral("ID_TIPO");

// Only the value 1 reads as "Sim". A null converts to 0 and so shows "Não", as does any other
// number such as 2.
QString ftproc_Ativo(const QVariant &valor)
{
    return valor.toInt() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não");
}

} // namespace

TfrmTiposProcuradoria::TfrmTiposProcuradoria(QWidget *pai)
    : TfrmPadraoCadastro(QStringLiteral("Tipos de Funcionários da Procuradoria"), pai)
{
    setObjectName(QStringLiteral("frmTiposProcuradoria"));
    NomeTabela = QStringLiteral("KOLT_PROCURADORES_TIPOS");
    NomeCampoID = ftproc_Chave;
    NomeCampoPesquisa = QStringLiteral("DS_TIPO");
    ChaveAcesso = QStringLiteral("KOLT_GERE_PROCU");

    DeclararCampos();
    MontarDetalhes();

    // No status filter, memory, filter composer or jumps to the ends here.
    auto *semUso = new QWidget(this);
    // The widgets are moved under a hidden parent instead of being deleted, so the pointers to
    // them stay valid, and a later show() on one of them still puts nothing on the screen.
    semUso->hide();
    for (QWidget *parte : std::initializer_list<QWidget *>{btVisualizar, btPrimeiro, btUltimo, btMemoria, btFiltrar})
        parte->setParent(semUso);
    btImprimir->setText(QStringLiteral("I&mprimir"));

    FormCreate();
    AuditoriaCriar = QStringLiteral("o tipo de funcionário da procuradoria");
    AuditoriaEditar = AuditoriaCriar;
    resize(560, 420);
}

void TfrmTiposProcuradoria::DeclararCampos()
{
    // %pesquisa stands where a condition belongs and is not SQL by itself, so it has to be
    // replaced before the query runs. Keep it in the text when changing the columns.
    quPadrao->DefinirSQL(QStringLiteral(
        "select ID_TIPO, DS_TIPO, ST_TIPO from KOLT_PROCURADORES_TIPOS where %pesquisa order by DS_TIPO"));
    quPadrao->AdicionarCampo(NovoCampo(ftproc_Chave, QMetaType::Int, QStringLiteral("Código"), false));
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("DS_TIPO"), QMetaType::QString, QStringLiteral("Tipo"), true, 30, 30));
    TCampo ativo = NovoCampo(QStringLiteral("ST_TIPO"), QMetaType::Int, QStringLiteral("Ativo"), true, 0, 8);
    // The cell keeps the number and only its displayed text goes through ftproc_Ativo.
    ativo.TextoExibicao = ftproc_Ativo;
    quPadrao->AdicionarCampo(ativo);

    quPadraoEdicao->DefinirSQL(SQLEdicaoTipoProcuradoria);
    quPadraoEdicao->AdicionarCampo(NovoCampo(ftproc_Chave, QMetaType::Int, QStringLiteral("Código")));
    TCampo tipo = NovoCampo(QStringLiteral("DS_TIPO"), QMetaType::QString, QStringLiteral("Tipo"), true, 30);
    tipo.Tag = 1;
    quPadraoEdicao->AdicionarCampo(tipo);
    for (const auto &[nome, rotulo] : {std::pair{"ST_TIPO", "Ativo"}, std::pair{"AC_PETICIONA_INICIAL", "Peticionamento Inicial"},
                                       std::pair{"AC_PETICIONA_INTERMEDIARIO", "Peticionamento Intermediário"},
                                       std::pair{"AC_INTIMACAO", "Intimação"}}) {
        // The column names are plain ASCII, but the captions carry accents. Read as Latin-1, the
        // two UTF-8 bytes of "ç" would become two wrong characters, hence fromUtf8 for the
        // caption.
        TCampo campo = NovoCampo(QString::fromLatin1(nome), QMetaType::Int, QString::fromUtf8(rotulo));
        campo.Tag = 1;
        quPadraoEdicao->AdicionarCampo(campo);
    }
}

void TfrmTiposProcuradoria::MontarDetalhes()
{
    auto *layout = new QVBoxLayout(tsDetalhes);
    auto *formulario = new QFormLayout;
    edTipo = new QLineEdit(tsDetalhes);
    edTipo->setObjectName(QStringLiteral("edTipo"));
    // The same limit of 30 is given to the DS_TIPO field in DeclararCampos, so change both
    // together.
    edTipo->setMaxLength(30);
    edTipo->setMaximumWidth(320);
    ckAtivo = new QCheckBox(QStringLiteral("Ativo"), tsDetalhes);
    ckAtivo->setObjectName(QStringLiteral("ckAtivo"));
    formulario->addRow(QStringLiteral("Tipo"), edTipo);
    formulario->addRow(QString(), ckAtivo);
    layout->addLayout(formulario);

    auto *permissoes = new QGroupBox(QStringLiteral("Permissões"), tsDetalhes);
    auto *lista = new QVBoxLayout(permissoes);
    ckPeticionaInicial = new QCheckBox(QStringLiteral("Peticionamento Inicial"), permissoes);
    ckPeticionaInicial->setObjectName(QStringLiteral("ckPeticionaInicial"));
    ckPeticionaIntermediario = new QCheckBox(QStringLiteral("Peticionamento Intermediário"), permissoes);
    ckPeticionaIntermediario->setObjectName(QStringLiteral("ckPeticionaIntermediario"));
    ckIntimacao = new QCheckBox(QStringLiteral("Intimação"), permissoes);
    ckIntimacao->setObjectName(QStringLiteral("ckIntimacao"));
    for (QCheckBox *caixa : {ckPeticionaInicial, ckPeticionaIntermediario, ckIntimacao})
        lista->addWidget(caixa);
    layout->addWidget(permissoes);
    layout->addStretch();

    // The links must be made after the controls exist. GravarRegistro passes only quPadraoEdicao
    // to the save, so a control added here without a link would not have its value stored.
    LigarCampo(edTipo, QStringLiteral("DS_TIPO"));
    LigarCampo(ckAtivo, QStringLiteral("ST_TIPO"));
    LigarCampo(ckPeticionaInicial, QStringLiteral("AC_PETICIONA_INICIAL"));
    LigarCampo(ckPeticionaIntermediario, QStringLiteral("AC_PETICIONA_INTERMEDIARIO"));
    LigarCampo(ckIntimacao, QStringLiteral("AC_INTIMACAO"));
}

// Gives the id of the list's current row, or 0 when the list is closed, empty or has no current
// row, so that callers need no check of their own before asking.
int TfrmTiposProcuradoria::TipoAtual() const
{
    if (!quPadrao->Ativo() || quPadrao->Quantidade() == 0 || quPadrao->Linha() < 0)
        return 0;
    return quPadrao->Valor(ftproc_Chave).toInt();
}

// A new type starts active, every permission unchecked.
void TfrmTiposProcuradoria::NovoRegistro()
{
    TfrmPadraoCadastro::NovoRegistro();
    // These values go into the record that the base call has just started, so they must follow it.
    // The permissions are written as 0 rather than left unset.
    quPadraoEdicao->DefinirValor(QStringLiteral("ST_TIPO"), 1);
    for (const QString &permissao : {QStringLiteral("AC_PETICIONA_INICIAL"), QStringLiteral("AC_PETICIONA_INTERMEDIARIO"),
                                     QStringLiteral("AC_INTIMACAO")})
        quPadraoEdicao->DefinirValor(permissao, 0);
    edTipo->setFocus();
}

void TfrmTiposProcuradoria::EditaRegistro()
{
    // The check comes before the base call: if it throws, the edit has not begun and the window
    // stays as it was.
    ConferirEdicaoTipoProcuradoria(TipoAtual());
    TfrmPadraoCadastro::EditaRegistro();
    edTipo->setFocus();
}

void TfrmTiposProcuradoria::GeraCabecalho()
{
    CabecalhoRelatorio = QStringLiteral("Tipos de Funcionários da Procuradoria");
}

void TfrmTiposProcuradoria::GravarRegistro(TOperacao operacao)
{
    try {
        // FTipoGravado changes only when the save returns. After an exception it still holds the
        // id from the previous save.
        FTipoGravado = GravarTipoProcuradoria(*quPadraoEdicao, operacao);
    } catch (const ERecusa &) {
        // A refusal puts the cursor back in the name box and then goes on to the caller. Other
        // exceptions pass through without moving the focus.
        edTipo->setFocus();
        throw;
    }
}

void TfrmTiposProcuradoria::RegistroGravado()
{
    TfrmPadraoCadastro::RegistroGravado();
    // The saved row may be absent from the list, for instance when its name does not match the
    // current search. The buttons are then left as the base call set them.
    if (quPadrao->Localizar(ftproc_Chave, FTipoGravado))
        BotoesPesquisa();
}

#include "moc_frmTiposProcuradoria.cpp"
