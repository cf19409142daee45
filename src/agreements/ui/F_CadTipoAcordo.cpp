/*
 * Runs the register of agreement types on two datasets: quPadrao feeds the list and quPadraoEdicao
 * the type being typed. The constructor declares the fields, binds the detail widgets to them by
 * name, narrows the edit rule and then lets the base start up. From there the base drives the
 * work, and the overrides call its step first and then adjust buttons, limits or focus. Saving
 * passes through GravarRegistro, which leaves the final code in FCodigoGravado for RegistroGravado
 * to find in the list. The edit cycle from Ciclo() is the shared state that decides what is
 * enabled and whether the window may close.
 */
#include "F_CadTipoAcordo.h"

#include "CadastroTipoAcordo.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The same key name serves both datasets, the bound widget, the new code and the search after
// saving, so these must change together.
const QString cadtipo_Chave = QStringLiteral("REFERENCIAL");

QDoubleSpinBox *cadtipo_Valor(QWidget *pai, const char *nome)
{
    auto *valor = new QDoubleSpinBox(pai);
    valor->setObjectName(QString::fromLatin1(nome));
    valor->setDecimals(2);
    // Qt's default ceiling of 99.99 would cut a minimum such as 150.00. The bounds are rounded to
    // the decimals in force, so the decimals are set first.
    valor->setRange(0, 999999999.99);
    valor->setGroupSeparatorShown(true);
    return valor;
}

} // namespace

TF_CadTipoAcordo::TF_CadTipoAcordo(QWidget *pai)
    : TfrmPadraoCadastro(QStringLiteral("Cadastro de Tipo de Carnê"), pai)
{
    setObjectName(QStringLiteral("F_CadTipoAcordo"));
    NomeTabela = QStringLiteral("KOLT_TIPO_CARNE");
    NomeCampoID = cadtipo_Chave;
    ChaveAcesso = QStringLiteral("KOLT_GERE_TACOR");

    // Fields are declared before the widgets, so the names that MontarDetalhes binds already exist
    // in the edit dataset.
    DeclararCampos();
    MontarDetalhes();

    // The standard window's search, filters, memory, printing and jumps to
    // the ends have no place here: they go to a panel that never shows.
    auto *semUso = new QWidget(this);
    semUso->hide();
    // The widgets are moved, not deleted, so the base's pointers to them stay valid. A show() on
    // one of them has no visible effect while its parent is hidden.
    for (QWidget *parte : std::initializer_list<QWidget *>{Panel1, btVisualizar, btPrimeiro, btUltimo, btMemoria,
                                                           btImprimir, btFiltrar})
        parte->setParent(semUso);

    PageControl1->setTabText(PageControl1->indexOf(tsPrincipal), QStringLiteral("&Tipo do acordo"));
    btEditar->setText(QStringLiteral("E&ditar"));
    btSalvar->setText(QStringLiteral("&Gravar"));
    btSalvar->setToolTip(QStringLiteral("Salva os dados"));
    btAnterior->setToolTip(QStringLiteral("Atividades anterior"));
    btProximo->setToolTip(QStringLiteral("Atividade posterior"));

    // A type is edited while browsing, with the right, on a type other than 20.
    Ciclo().DefinirAcao(TAcaoCadastro::Editar, [this](const TSituacaoCadastro &s) {
        // ListaVazia is needed beside the code test: with no current row CodigoAtual gives -1,
        // which differs from the blocked code and would let the edit through.
        return s.Navegando() && s.Gerencia && !s.ListaVazia && CodigoAtual() != TipoAcordoNaoEditavel;
    });
    // Qt runs slots in the order they were connected, so this one comes after any connection made
    // in the base constructor. PaginaMudou relies on that order.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TF_CadTipoAcordo::PaginaMudou);

    // Called from this constructor's body, where virtual calls already reach this class's
    // overrides. From the base constructor they would stop at the base versions.
    FormCreate();
    resize(620, 400);
}

// The list carries three fields, while the edit dataset also holds the parameter flag and the
// three limits. A field added to the details needs its declaration here under the name given to
// LigarCampo.
void TF_CadTipoAcordo::DeclararCampos()
{
    quPadrao->DefinirSQL(SQLListaTiposAcordo);
    quPadrao->AdicionarCampo(NovoCampo(cadtipo_Chave, QMetaType::Int, QStringLiteral("Referencial"), true, 0, 10));
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Descrição"), true, 30, 30));
    // The validity is a day: the list shows the date alone.
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("DATA_VALIDADE"), QMetaType::QDate, QStringLiteral("Válido até"), true, 0, 12));

    quPadraoEdicao->DefinirSQL(SQLEdicaoTipoAcordo);
    quPadraoEdicao->AdicionarCampo(NovoCampo(cadtipo_Chave, QMetaType::Int, QStringLiteral("Referencial")));
    TCampo descricao = NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Descrição"), true, 30);
    descricao.Tag = 1;
    quPadraoEdicao->AdicionarCampo(descricao);
    // Unlike the list's day-only column, the edited field keeps a date and time type.
    TCampo data = NovoCampo(QStringLiteral("DATA_VALIDADE"), QMetaType::QDateTime, QStringLiteral("Válido até"));
    data.Tag = 1;
    quPadraoEdicao->AdicionarCampo(data);
    quPadraoEdicao->AdicionarCampo(NovoCampo(QStringLiteral("USAR_PARAMETROS"), QMetaType::QString, QStringLiteral("Parametros"), true, 1));
    quPadraoEdicao->AdicionarCampo(NovoCampo(QStringLiteral("MAX_PARC"), QMetaType::Int, QStringLiteral("Maximo de Parcela")));
    quPadraoEdicao->AdicionarCampo(NovoCampo(QStringLiteral("VALOR_MIN_ACORDO"), QMetaType::Double, QStringLiteral("Minimo do Acordo")));
    quPadraoEdicao->AdicionarCampo(NovoCampo(QStringLiteral("VALOR_MIN_PARC"), QMetaType::Double, QStringLiteral("Minimo por parcela")));
}

void TF_CadTipoAcordo::MontarDetalhes()
{
    auto *detalhes = new QFormLayout(tsDetalhes);
    edReferencial = new QLineEdit(tsDetalhes);
    edReferencial->setObjectName(QStringLiteral("edReferencial"));
    edReferencial->setReadOnly(true);
    edReferencial->setFocusPolicy(Qt::NoFocus);
    edReferencial->setMaximumWidth(100);
    SetComponentColor(edReferencial, C_CONTROLS_COLOR_DISABLED);
    edDescricao = new QLineEdit(tsDetalhes);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    // Matches the size of 30 declared for DESCRICAO, so the clerk cannot type more than the field
    // is declared to take.
    edDescricao->setMaxLength(30);
    edDescricao->setMaximumWidth(320);
    edValidade = new QDateTimeEdit(tsDetalhes);
    edValidade->setObjectName(QStringLiteral("edValidade"));
    edValidade->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edValidade->setCalendarPopup(true);
    edValidade->setMaximumWidth(140);
    // A Qt date editor holds some date at all times, so an empty validity needs this preparation.
    // GravarRegistro reads the widget through DataDoCampo and takes an invalid date as not filled
    // in.
    PrepararCampoDataVazia(edValidade);
    ckUsarParametros = new QCheckBox(QStringLiteral("Usar parâmetros especificos"), tsDetalhes);
    ckUsarParametros->setObjectName(QStringLiteral("ckUsarParametros"));
    // The field is a one-character text, so the box carries the text for each of its two states.
    ckUsarParametros->setProperty("ValorMarcado", QStringLiteral("S"));
    ckUsarParametros->setProperty("ValorDesmarcado", QStringLiteral("N"));
    edMaxParcelas = new QSpinBox(tsDetalhes);
    edMaxParcelas->setObjectName(QStringLiteral("edMaxParcelas"));
    // Without a range of its own the spin box would stop at Qt's default of 99.
    edMaxParcelas->setRange(0, 9999);
    edMaxParcelas->setMaximumWidth(100);
    edMinimoAcordo = cadtipo_Valor(tsDetalhes, "edMinimoAcordo");
    edMinimoAcordo->setMaximumWidth(160);
    edMinimoParcela = cadtipo_Valor(tsDetalhes, "edMinimoParcela");
    edMinimoParcela->setMaximumWidth(160);

    detalhes->addRow(QStringLiteral("Referencial"), edReferencial);
    detalhes->addRow(QStringLiteral("Descrição"), edDescricao);
    detalhes->addRow(QStringLiteral("Válido até"), edValidade);
    detalhes->addRow(QString(), ckUsarParametros);
    detalhes->addRow(QStringLiteral("Máximo de parcelas"), edMaxParcelas);
    detalhes->addRow(QStringLiteral("Valor mínimo para o acordo"), edMinimoAcordo);
    detalhes->addRow(QStringLiteral("Valor mínimo para a parcela"), edMinimoParcela);

    LigarCampo(edReferencial, cadtipo_Chave);
    LigarCampo(edDescricao, QStringLiteral("DESCRICAO"));
    LigarCampo(edValidade, QStringLiteral("DATA_VALIDADE"));
    LigarCampo(ckUsarParametros, QStringLiteral("USAR_PARAMETROS"));
    LigarCampo(edMaxParcelas, QStringLiteral("MAX_PARC"));
    LigarCampo(edMinimoAcordo, QStringLiteral("VALOR_MIN_ACORDO"));
    LigarCampo(edMinimoParcela, QStringLiteral("VALOR_MIN_PARC"));
    // The signal comes from changes made by code as well as from the clerk's click, which is why
    // UsarParametrosMudou checks the edit state before moving the focus.
    connect(ckUsarParametros, &QCheckBox::toggled, this, &TF_CadTipoAcordo::UsarParametrosMudou);
}

// ---- Buttons

int TF_CadTipoAcordo::CodigoAtual() const
{
    // Gives -1 when the list is closed, empty or has no current row, so callers need not test the
    // dataset first.
    if (!quPadrao->Ativo() || quPadrao->Quantidade() == 0 || quPadrao->Linha() < 0)
        return -1;
    return quPadrao->Valor(cadtipo_Chave).toInt();
}

void TF_CadTipoAcordo::BotoesPesquisa()
{
    // The base decides the buttons first. AjustarBotoes then narrows that result, so the reverse
    // order would lose its changes.
    TfrmPadraoCadastro::BotoesPesquisa();
    AjustarBotoes();
}

void TF_CadTipoAcordo::BotoesNavegacao()
{
    TfrmPadraoCadastro::BotoesNavegacao();
    AjustarBotoes();
}

// The arrows move only for a holder of the right; "E&ditar" follows the
// type under the cursor (never 20), on the last row too.
void TF_CadTipoAcordo::AjustarBotoes()
{
    // During an edit the button states are left as the base set them.
    if (!Ciclo().Navegando())
        return;
    const bool gerencia = Ciclo().Gerencia();
    // Combining with the present state can only switch an arrow off, so one already disabled at
    // the end of the list stays disabled even for a holder of the right.
    btAnterior->setEnabled(gerencia && btAnterior->isEnabled());
    btProximo->setEnabled(gerencia && btProximo->isEnabled());
    // Must precede the two Habilitada calls, because the edit rule set in the constructor reads
    // ListaVazia.
    Ciclo().DefinirListaVazia(!quPadrao->Ativo() || quPadrao->Quantidade() == 0);
    btEditar->setEnabled(Ciclo().Habilitada(TAcaoCadastro::Editar));
    btNovo->setEnabled(Ciclo().Habilitada(TAcaoCadastro::Novo));
}

// ---- Editing

void TF_CadTipoAcordo::AtivaEdicao()
{
    // The limits are settled after the base step, so they end up following the checkbox whatever
    // state the base gave them.
    TfrmPadraoCadastro::AtivaEdicao();
    HabilitarLimites();
}

void TF_CadTipoAcordo::HabilitarLimites()
{
    // The three limits open only during an edit with the box checked. Unchecking locks them but
    // does not clear the values they hold.
    const bool limites = Ciclo().EmEdicao() && ckUsarParametros->isChecked();
    for (QWidget *campo : std::initializer_list<QWidget *>{edMaxParcelas, edMinimoAcordo, edMinimoParcela})
        campo->setEnabled(limites);
}

void TF_CadTipoAcordo::UsarParametrosMudou(bool marcado)
{
    HabilitarLimites();
    // The box can also be toggled while the details page is not showing, and then the focus must
    // stay where it is.
    if (marcado && Ciclo().EmEdicao() && edMaxParcelas->isVisible())
        edMaxParcelas->setFocus();
}

void TF_CadTipoAcordo::NovoRegistro()
{
    TfrmPadraoCadastro::NovoRegistro();
    // This code is a proposal: GravarTipoAcordo may give another one when the type is saved.
    quPadraoEdicao->DefinirValor(cadtipo_Chave, ProximoCodigoTipoAcordo());
    // toggled is not emitted when the box is already unchecked, so HabilitarLimites is called
    // explicitly below rather than left to the signal.
    ckUsarParametros->setChecked(false);
    HabilitarLimites();
    edDescricao->setFocus();
}

void TF_CadTipoAcordo::EditaRegistro()
{
    TfrmPadraoCadastro::EditaRegistro();
    HabilitarLimites();
    edDescricao->setFocus();
}

QString TF_CadTipoAcordo::TextoAuditoria() const
{
    // A blank audit text, spaces included, gives way to the window title, so the save has a
    // description to pass on.
    return AuditStr.trimmed().isEmpty() ? windowTitle() : AuditStr;
}

void TF_CadTipoAcordo::GravarRegistro(TOperacao operacao)
{
    // Both checks leave by exception before GravarTipoAcordo, so a refused date writes nothing.
    // Pending typed dates are confirmed first because the validity test reads the widget.
    if (!ConfirmarDatasDigitadas(this))
        throw EAbortado(QStringLiteral("Data digitada não confirmada."));
    if (!DataDoCampo(edValidade).isValid()) {
        Dialogos().Mensagem(QStringLiteral("ATENÇÃO!!!"), MensagemValidadeTipoAcordo, IDialogos::TIcone::Aviso);
        edValidade->setFocus();
        throw EAbortado(MensagemValidadeTipoAcordo);
    }
    const TTipoAcordoGravado gravado = GravarTipoAcordo(*quPadraoEdicao, operacao, TextoAuditoria());
    // The code is kept from the result, not from the widget. If 31 was proposed and 32 was saved,
    // the message names 32 and RegistroGravado looks for 32.
    FCodigoGravado = gravado.Codigo;
    if (gravado.Renumerado)
        Dialogos().Mensagem(QStringLiteral("ATENÇÃO!!!"), MensagemGravacaoSimultanea(gravado.Codigo),
                            IDialogos::TIcone::Aviso);
}

void TF_CadTipoAcordo::RegistroGravado()
{
    // After the base step the cursor is moved to the saved code, and the buttons are recomputed
    // only if it is found, since the edit right depends on the type under the cursor.
    TfrmPadraoCadastro::RegistroGravado();
    // The list stands on the type just saved.
    if (quPadrao->Localizar(cadtipo_Chave, FCodigoGravado))
        BotoesPesquisa();
}

// ---- Refusals while a type is being typed

void TF_CadTipoAcordo::PaginaMudou(int pagina)
{
    // The base has already put the details back: only the clerk's move to
    // another page gets here during an edit.
    if (Ciclo().EmEdicao() && pagina != PageControl1->indexOf(tsDetalhes))
        Dialogos().Mensagem(QStringLiteral("Erro"), QStringLiteral("Salve ou cancele as alterações."),
                            IDialogos::TIcone::Erro);
}

void TF_CadTipoAcordo::closeEvent(QCloseEvent *evento)
{
    if (Ciclo().EmEdicao()) {
        Dialogos().Mensagem(QStringLiteral("Erro"), QStringLiteral("Salve ou cancele as alterações."),
                            IDialogos::TIcone::Erro);
        // Ignoring the event keeps the window open, and the return keeps the base from handling a
        // close that was refused.
        evento->ignore();
        return;
    }
    TfrmPadraoCadastro::closeEvent(evento);
}

#include "moc_F_CadTipoAcordo.cpp"
