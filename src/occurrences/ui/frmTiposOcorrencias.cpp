/*
 * Maintains occurrence types and, on two extra tabs, the occurrences and protocol subjects of the
 * type current in the list. Two edit cycles run side by side: the base form's for the type and
 * FCicloOcorrencia for an occurrence, whose values wait in FOcorrencia until written. Both share
 * the bottom buttons, whose handlers pick the cycle by the page or by its state. PaginaMudou opens
 * the dataset of the tab entered, using IdTipoAtual, and then AjustarPainelDaPagina settles which
 * panels and buttons show.
 */
#include "frmTiposOcorrencias.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "Info.h"
#include "SincronizaGrade.h"
#include "frmLigaAssunto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

#include <functional>

namespace {

// Upper case, at most 40 characters: the texts of types and occurrences.
class tiposj_TMaiusculas40 : public QValidator
{
public:
    using QValidator::QValidator;

    // Rewrites the text in place, so lower case is converted instead of refused. The length is
    // tested after the conversion, which can lengthen a text: 39 letters and one "ß" fit the
    // field's 40 but become 41 with "SS", and the change is refused. An empty text is acceptable
    // here.
    State validate(QString &texto, int &) const override
    {
        texto = texto.toUpper();
        return texto.size() <= 40 ? Acceptable : Invalid;
    }
};

// Each entry carries its stored code as item data, so callers select with findData and read with
// currentData and do not depend on the order of the entries.
QComboBox *tiposj_Situacoes(QWidget *pai, const char *nome)
{
    auto *lista = new QComboBox(pai);
    lista->setObjectName(QString::fromLatin1(nome));
    lista->addItem(QStringLiteral("Inativo"), 0);
    lista->addItem(QStringLiteral("Ativo"), 1);
    return lista;
}

QPushButton *tiposj_Botao(const QString &texto, QWidget *pai, const char *nome)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    // In a dialog Qt lets Enter press an auto-default button; switched off, Enter in a field does
    // not set off one of these actions.
    botao->setAutoDefault(false);
    return botao;
}

} // namespace

TfrmTiposOcorrencias::TfrmTiposOcorrencias(QWidget *pai)
    : TfrmPadraoCadastro(QStringLiteral("Tipos de Ocorrências"), pai)
{
    setObjectName(QStringLiteral("frmTiposOcorrencias"));
    NomeTabela = QStringLiteral("ZEQ_TP_OCORRENCIA");
    NomeGeradorID = QStringLiteral("ZEQ_TP_OCORRENCIA_GN");
    NomeCampoID = QStringLiteral("ID_TP_OCORRENCIA");
    NomeCampoPesquisa = QStringLiteral("DS_TP_OCORRENCIA");
    NomeCampoStatus = QStringLiteral("ST_TP_OCORRENCIA");
    // The right is looked up per module: the running module's name is put before the fixed suffix.
    ChaveAcesso = Info.Modulo + QStringLiteral("_GERE_TPOCO");

    quPadrao->DefinirSQL(SQLListaTiposOcorrencia);
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("ID_TP_OCORRENCIA"), QMetaType::Int, QStringLiteral("Código"), false));
    TCampo assunto = NovoCampo(QStringLiteral("ASSUNTO"), QMetaType::Int, QStringLiteral("Assunto"));
    // The field keeps the integer code; this function supplies the text shown in its place.
    assunto.TextoExibicao = TextoAssuntoOcorrencia;
    quPadrao->AdicionarCampo(assunto);
    TCampo descricao = NovoCampo(QStringLiteral("DS_TP_OCORRENCIA"), QMetaType::QString, QStringLiteral("Descrição"));
    descricao.Largura = 40;
    quPadrao->AdicionarCampo(descricao);
    TCampo situacao = NovoCampo(QStringLiteral("ST_TP_OCORRENCIA"), QMetaType::Int, QStringLiteral("Situação"));
    situacao.TextoExibicao = TextoSituacaoOcorrencia;
    quPadrao->AdicionarCampo(situacao);

    quPadraoEdicao->DefinirSQL(SQLEdicaoTipoOcorrencia);
    quPadraoEdicao->AdicionarCampo(NovoCampo(QStringLiteral("ID_TP_OCORRENCIA"), QMetaType::Int, QStringLiteral("Código")));
    TCampo edDescricaoCampo = NovoCampo(QStringLiteral("DS_TP_OCORRENCIA"), QMetaType::QString, QStringLiteral("Descrição"));
    edDescricaoCampo.Obrigatorio = true;
    edDescricaoCampo.Tag = 1;
    quPadraoEdicao->AdicionarCampo(edDescricaoCampo);
    TCampo edAssunto = NovoCampo(QStringLiteral("ASSUNTO"), QMetaType::Int, QStringLiteral("Assunto"));
    edAssunto.Obrigatorio = true;
    edAssunto.Tag = 1;
    quPadraoEdicao->AdicionarCampo(edAssunto);
    quPadraoEdicao->AdicionarCampo(NovoCampo(QStringLiteral("ST_TP_OCORRENCIA"), QMetaType::Int, QStringLiteral("Situação")));
    quPadraoEdicao->AdicionarCampo(NovoCampo(QStringLiteral("CODSIS"), QMetaType::Int, QStringLiteral("Código do Sistema")));
    quPadraoEdicao->AdicionarCampo(NovoCampo(QStringLiteral("OBRIGATORIO"), QMetaType::QString, QStringLiteral("Obrigatório")));
    // An integer here, whereas the PADRAO field of quOcorrencias is compared with the text "S".
    quPadraoEdicao->AdicionarCampo(NovoCampo(QStringLiteral("PADRAO"), QMetaType::Int, QStringLiteral("Padrão")));

    // The pages come before LigarBotoes, which connects buttons created by MontarOcorrencias and
    // MontarAssuntos. FormCreate runs last, once the names, both datasets and the widgets exist.
    MontarDetalhes();
    MontarOcorrencias();
    MontarAssuntos();
    LigarBotoes();
    PrepararCicloOcorrencia();

    FormCreate();
}

// ---- Building

void TfrmTiposOcorrencias::MontarDetalhes()
{
    auto *detalhes = new QFormLayout(tsDetalhes);
    edDescricao = new QLineEdit(tsDetalhes);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    edDescricao->setMaxLength(40);
    edDescricao->setValidator(new tiposj_TMaiusculas40(edDescricao));
    cbAssunto = new QComboBox(tsDetalhes);
    cbAssunto->setObjectName(QStringLiteral("cbAssunto"));
    const QStringList assuntos = AssuntosOcorrencia();
    // The position in the list is the code attached to the text: the third subject carries 2.
    // Reordering AssuntosOcorrencia would therefore change what codes already stored stand for.
    for (int i = 0; i < assuntos.size(); ++i)
        cbAssunto->addItem(assuntos.at(i), i);
    cbSituacao = tiposj_Situacoes(tsDetalhes, "cbSituacao");
    ckObrigatorio = new QCheckBox(QStringLiteral("Obrigatório selecionar ocorrência"), tsDetalhes);
    ckObrigatorio->setObjectName(QStringLiteral("ckObrigatorio"));
    // OBRIGATORIO is a text field, so the check box carries the two letters that stand for its
    // checked and unchecked states.
    ckObrigatorio->setProperty("ValorMarcado", QStringLiteral("S"));
    ckObrigatorio->setProperty("ValorDesmarcado", QStringLiteral("N"));
    detalhes->addRow(QStringLiteral("Descrição"), edDescricao);
    detalhes->addRow(QStringLiteral("Assunto"), cbAssunto);
    detalhes->addRow(QStringLiteral("Situação:"), cbSituacao);
    detalhes->addRow(QString(), ckObrigatorio);

    LigarCampo(edDescricao, QStringLiteral("DS_TP_OCORRENCIA"));
    LigarCampo(cbAssunto, QStringLiteral("ASSUNTO"));
    LigarCampo(cbSituacao, QStringLiteral("ST_TP_OCORRENCIA"));
    LigarCampo(ckObrigatorio, QStringLiteral("OBRIGATORIO"));
}

void TfrmTiposOcorrencias::MontarOcorrencias()
{
    tsOcorrencias = new QWidget(PageControl1);
    tsOcorrencias->setObjectName(QStringLiteral("tsOcorrencias"));
    // Tag 2: the base hides its list buttons here.
    tsOcorrencias->setProperty("Tag", 2);
    auto *caixa = new QVBoxLayout(tsOcorrencias);
    lblTipo = new QLabel(tsOcorrencias);
    lblTipo->setObjectName(QStringLiteral("lblTipo"));
    QFont fonte = lblTipo->font();
    fonte.setBold(true);
    lblTipo->setFont(fonte);
    caixa->addWidget(lblTipo);

    quOcorrencias = new TConjuntoDados(QStringLiteral("quOcorrencias"), this);
    // Type 0 means no type yet. It gives the dataset a definition before the grid takes it as its
    // model; AbrirOcorrencias defines it again with the current type before opening it.
    DefinirOcorrenciasDoTipo(*quOcorrencias, 0);
    grdOcorrencias = new TGradeKolt(tsOcorrencias);
    grdOcorrencias->setObjectName(QStringLiteral("grdOcorrencias"));
    grdOcorrencias->setSelectionMode(QAbstractItemView::SingleSelection);
    grdOcorrencias->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdOcorrencias->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdOcorrencias->setModel(quOcorrencias);
    grdOcorrencias->horizontalHeader()->setStretchLastSection(true);
    // Editing, btPadraoClick and MostrarOcorrencia read the dataset's current record and not the
    // grid's selection, so the two have to move together.
    SincronizarGradeConjunto(grdOcorrencias, quOcorrencias);
    // The default occurrence stands out.
    grdOcorrencias->DefinirCorLinha([this](int linha) {
        const int coluna = quOcorrencias->IndiceCampo(QStringLiteral("PADRAO"));
        // Read by row index because Valor would give the current record, not the row being
        // painted. Rows without "S" get an invalid QColor, which names no colour.
        const QVariant padrao = quOcorrencias->data(quOcorrencias->index(linha, coluna), Qt::EditRole);
        return padrao.toString() == QLatin1String("S") ? CorPadrao() : QColor();
    });
    caixa->addWidget(grdOcorrencias, 1);

    pnlOcorrencia = new QWidget(tsOcorrencias);
    pnlOcorrencia->setObjectName(QStringLiteral("pnlOcorrencia"));
    auto *edicao = new QFormLayout(pnlOcorrencia);
    edicao->setContentsMargins(0, 0, 0, 0);
    edOcorrencia = new QLineEdit(pnlOcorrencia);
    edOcorrencia->setObjectName(QStringLiteral("edOcorrencia"));
    edOcorrencia->setMaxLength(40);
    edOcorrencia->setValidator(new tiposj_TMaiusculas40(edOcorrencia));
    cbSituacaoOcorrencia = tiposj_Situacoes(pnlOcorrencia, "cbSituacaoOcorrencia");
    edicao->addRow(QStringLiteral("Ocorrência"), edOcorrencia);
    edicao->addRow(QStringLiteral("Situação:"), cbSituacaoOcorrencia);
    // While browsing, the panel just displays the current occurrence; ModoEdicaoOcorrencia enables
    // it for writing.
    pnlOcorrencia->setEnabled(false);
    caixa->addWidget(pnlOcorrencia);

    auto *linhaPadrao = new QHBoxLayout;
    btPadrao = tiposj_Botao(QStringLiteral("Padrão"), tsOcorrencias, "btPadrao");
    btLimparPadrao = tiposj_Botao(QStringLiteral("Limpar Padrão"), tsOcorrencias, "btLimparPadrao");
    lblLegenda = new QLabel(QStringLiteral("Padrão"), tsOcorrencias);
    lblLegenda->setObjectName(QStringLiteral("lblLegenda"));
    lblLegenda->setAlignment(Qt::AlignCenter);
    lblLegenda->setMinimumWidth(80);
    lblLegenda->setFrameShape(QFrame::Box);
    // A label does not paint its own background by default; without this the Window colour set
    // below would not show. The legend takes the same CorPadrao as the grid rows, so the two stay
    // alike.
    lblLegenda->setAutoFillBackground(true);
    QPalette cores = lblLegenda->palette();
    cores.setColor(QPalette::Window, CorPadrao());
    cores.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
    lblLegenda->setPalette(cores);
    linhaPadrao->addWidget(btPadrao);
    linhaPadrao->addWidget(btLimparPadrao);
    linhaPadrao->addStretch();
    linhaPadrao->addWidget(new QLabel(QStringLiteral("Legenda:"), tsOcorrencias));
    linhaPadrao->addWidget(lblLegenda);
    caixa->addLayout(linhaPadrao);

    PageControl1->addTab(tsOcorrencias, QStringLiteral("&Ocorrências"));
    // The panel follows the current record while browsing. During an insert or edit a record
    // change is ignored, as it would overwrite what the user has typed.
    connect(quOcorrencias, &TConjuntoDados::RegistroMudou, this, [this] {
        if (FCicloOcorrencia.Navegando())
            MostrarOcorrencia();
    });
}

void TfrmTiposOcorrencias::MontarAssuntos()
{
    tsAssuntos = new QWidget(PageControl1);
    tsAssuntos->setObjectName(QStringLiteral("tsAssuntos"));
    auto *caixa = new QVBoxLayout(tsAssuntos);
    quAssuntos = new TConjuntoDados(QStringLiteral("quAssuntos"), this);
    // Defined with type 0 for the same reason as quOcorrencias; AbrirAssuntos puts in the real
    // type and opens it.
    DefinirAssuntosDoTipo(*quAssuntos, 0);
    grdAssuntos = new TGradeKolt(tsAssuntos);
    grdAssuntos->setObjectName(QStringLiteral("grdAssuntos"));
    grdAssuntos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAssuntos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdAssuntos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAssuntos->setModel(quAssuntos);
    grdAssuntos->horizontalHeader()->setStretchLastSection(true);
    caixa->addWidget(grdAssuntos, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btAdicionar = tiposj_Botao(QStringLiteral("&Adicionar"), tsAssuntos, "btAdicionar");
    btRemover = tiposj_Botao(QStringLiteral("&Remover"), tsAssuntos, "btRemover");
    botoes->addWidget(btAdicionar);
    botoes->addWidget(btRemover);
    caixa->addLayout(botoes);
    PageControl1->addTab(tsAssuntos, QStringLiteral("Assunto &Protocolo"));
}

// The bottom buttons serve both the types and the occurrences, so their
// base handlers are replaced by ones that look at the page first.
void TfrmTiposOcorrencias::LigarBotoes()
{
    // A null slot removes whatever connects this signal to this window, so the loop must run
    // before the connections below. Without it one click would run both the base's handler and the
    // new one.
    for (QPushButton *botao : {btNovo, btEditar, btSalvar, btCancelar})
        disconnect(botao, &QPushButton::clicked, this, nullptr);
    connect(btNovo, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { NovoClick(); }); });
    connect(btEditar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { EditarClick(); }); });
    connect(btSalvar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { SalvarClick(); }); });
    connect(btCancelar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { CancelarClick(); }); });
    connect(btPadrao, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btPadraoClick(); }); });
    connect(btLimparPadrao, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btLimparPadraoClick(); }); });
    connect(btAdicionar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btAdicionarClick(); }); });
    connect(btRemover, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btRemoverClick(); }); });
    // After the base's own handling of the page change (connected first).
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { ExecutarAcao(this, [this] { PaginaMudou(); }); });
}

// ---- Show

void TfrmTiposOcorrencias::FormShow()
{
    // A database that missed the update adding the default and the
    // required-occurrence columns cannot be served: say so and close.
    if (!TiposOcorrenciaAtualizados()) {
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"), MensagemAtualizarTipos, IDialogos::TIcone::Erro);
        // The zero timer puts the closing off until control is back in the event loop, so the
        // window is not closed from within its own show handling. The return skips the base's
        // FormShow.
        QTimer::singleShot(0, this, [this] { FecharJanela(); });
        return;
    }
    TfrmPadraoCadastro::FormShow();
    if (!AssuntosProtocoloDisponiveis()) {
        // removeTab takes the page out of the tabs without deleting it, so comparisons with
        // tsAssuntos elsewhere stay valid. Once it is removed indexOf gives -1, and showing the
        // window again does no second removal.
        const int indice = PageControl1->indexOf(tsAssuntos);
        if (indice >= 0)
            PageControl1->removeTab(indice);
        tsAssuntos->hide();
    }
}

// ---- State

int TfrmTiposOcorrencias::IdTipoAtual() const
{
    // 0 stands for "no current type", when the list is closed or has no current row; callers such
    // as btLimparPadraoClick test for it. The id comes from the list, not from the record in
    // quPadraoEdicao.
    if (!quPadrao->Ativo() || quPadrao->Linha() < 0)
        return 0;
    return quPadrao->Valor(NomeCampoID).toInt();
}

bool TfrmTiposOcorrencias::NaPaginaOcorrencias() const
{
    // Compares the widget and not a tab index, since FormShow may remove a tab.
    return PageControl1->currentWidget() == tsOcorrencias;
}

bool TfrmTiposOcorrencias::AlteracoesPendentes() const
{
    // Either cycle may hold unsaved work: a type being edited in the base or an occurrence being
    // edited here.
    return FCicloOcorrencia.AlteracoesPendentes() || TfrmPadraoCadastro::AlteracoesPendentes();
}

void TfrmTiposOcorrencias::SalvarAlteracoes()
{
    // An occurrence being written takes precedence; otherwise the base saves the type.
    // DescartarAlteracoes chooses in the same way, so both act on the same record.
    if (FCicloOcorrencia.EmEdicao())
        ExecutarAcao(this, [this] { SalvarClick(); });
    else
        TfrmPadraoCadastro::SalvarAlteracoes();
}

void TfrmTiposOcorrencias::DescartarAlteracoes()
{
    if (FCicloOcorrencia.EmEdicao())
        ExecutarAcao(this, [this] { CancelarClick(); });
    else
        TfrmPadraoCadastro::DescartarAlteracoes();
}

// ---- Types

void TfrmTiposOcorrencias::NovoRegistro()
{
    TfrmPadraoCadastro::NovoRegistro();
    // 1 is the "Ativo" entry of cbSituacao, so a new type starts out active.
    quPadraoEdicao->DefinirValor(QStringLiteral("ST_TP_OCORRENCIA"), 1);
    // Types made here are never system types.
    quPadraoEdicao->DefinirValor(QStringLiteral("CODSIS"), 0);
    // Undoes the lock that EditaRegistro leaves on the combo; without it, a new type begun after
    // an edit could not be given a subject.
    cbAssunto->setEnabled(true);
    cbAssunto->setFocus();
}

void TfrmTiposOcorrencias::EditaRegistro()
{
    TfrmPadraoCadastro::EditaRegistro();
    // A type keeps its subject: the occurrences written with it depend on it.
    cbAssunto->setEnabled(false);
    // The subject is disabled and cannot take the focus, so typing starts at the description.
    edDescricao->setFocus();
}

// ---- The bottom buttons

void TfrmTiposOcorrencias::NovoClick()
{
    // On the other pages the button keeps the base's meaning and starts a new type. On the
    // occurrences page it starts the occurrence's cycle with the steps set in
    // PrepararCicloOcorrencia.
    if (!NaPaginaOcorrencias()) {
        btNovoClick();
        return;
    }
    FCicloOcorrencia.Novo();
}

void TfrmTiposOcorrencias::EditarClick()
{
    if (!NaPaginaOcorrencias()) {
        btEditarClick();
        return;
    }
    FCicloOcorrencia.Editar();
}

bool TfrmTiposOcorrencias::SalvarClick()
{
    // Chosen by the state of the occurrence's cycle, not by the page as in NovoClick and
    // EditarClick: while no occurrence is being written, saving belongs to the type. The audit
    // fields are filled before btSalvarClick so that they are in place when it runs.
    if (FCicloOcorrencia.Navegando()) {
        if (Ciclo().EmEdicao()) {
            // The audit lines name the type by its description.
            AuditoriaCampo = QStringLiteral("Tipo de Ocorrência");
            AuditoriaValor = quPadraoEdicao->Valor(QStringLiteral("DS_TP_OCORRENCIA")).toString();
        }
        return btSalvarClick();
    }
    return FCicloOcorrencia.Salvar();
}

void TfrmTiposOcorrencias::CancelarClick()
{
    // The same test as in SalvarClick, so saving and cancelling end the same cycle.
    if (FCicloOcorrencia.Navegando()) {
        btCancelarClick();
        return;
    }
    FCicloOcorrencia.Cancelar();
}

// ---- Occurrences

// The steps of the occurrence's cycle; its buttons are the bottom ones,
// drawn by BotoesOcorrencias while browsing.
void TfrmTiposOcorrencias::PrepararCicloOcorrencia()
{
    using S = TSituacaoCadastro;
    // "Padrao" needs a row to mark, while "LimparPadrao" needs no more than an open dataset. With
    // the manage right and an open but empty list, the first is disabled and the second enabled.
    FCicloOcorrencia.DefinirAcao(QStringLiteral("Padrao"), [](const S &s) { return s.Gerencia && !s.ListaVazia; });
    FCicloOcorrencia.DefinirAcao(QStringLiteral("LimparPadrao"),
                                 [this](const S &s) { return s.Gerencia && quOcorrencias->Ativo(); });
    TCicloCadastro::TPassos &passos = FCicloOcorrencia.Passos;
    passos.Inserir = [this] {
        // A fresh record, so that no id left from an earlier edit reaches GravarOcorrenciaDoTipo.
        // The type is fixed here from the list's current row and is not read again when saving.
        FOcorrencia = TOcorrenciaDoTipo();
        FOcorrencia.IdTipo = IdTipoAtual();
        FOcorrencia.Situacao = 1;
        ModoEdicaoOcorrencia();
        edOcorrencia->clear();
        cbSituacaoOcorrencia->setCurrentIndex(cbSituacaoOcorrencia->findData(1));
        edOcorrencia->setFocus();
    };
    passos.Editar = [this] {
        // FOcorrencia is filled before ModoEdicaoOcorrencia, which loads the panel from it; in the
        // other order the panel would show the values of the previous edit.
        FOcorrencia.Id = quOcorrencias->Valor(QStringLiteral("ID_OCORRENCIA")).toInt();
        FOcorrencia.IdTipo = quOcorrencias->Valor(QStringLiteral("ID_TP_OCORRENCIA")).toInt();
        FOcorrencia.Descricao = quOcorrencias->Valor(QStringLiteral("DS_OCORRENCIA")).toString();
        FOcorrencia.Situacao = quOcorrencias->Valor(QStringLiteral("ST_OCORRENCIA")).toInt();
        ModoEdicaoOcorrencia();
        edOcorrencia->setFocus();
    };
    passos.Gravar = [this](TOperacao) {
        // Inserting and editing share this step, which is why the operation is ignored. Outer
        // spaces are dropped: " ABC " is written as "ABC". The id returned is kept because the
        // next step uses it to find the saved row.
        FOcorrencia.Descricao = edOcorrencia->text().trimmed();
        FOcorrencia.Situacao = cbSituacaoOcorrencia->currentData().toInt();
        FOcorrencia.Id = GravarOcorrenciaDoTipo(FOcorrencia);
    };
    passos.Gravado = [this] {
        // The panel is locked and the grid released first; then the list is read again and placed
        // on the occurrence just saved.
        ModoEdicaoOcorrencia();
        ReabrirOcorrencias(FOcorrencia.Id);
    };
    passos.Cancelar = [this] {
        // Nothing was written, so it is enough to leave edit mode and refill the panel from the
        // dataset's current record.
        ModoEdicaoOcorrencia();
        MostrarOcorrencia();
    };
}

void TfrmTiposOcorrencias::ModoEdicaoOcorrencia()
{
    // Serves both directions, so the cycle must have changed its state before a step calls this.
    // Entering edit mode, it expects FOcorrencia to be filled already.
    const bool editando = FCicloOcorrencia.EmEdicao();
    pnlOcorrencia->setEnabled(editando);
    // With the grid disabled the user cannot click another row while FOcorrencia holds the one
    // being edited.
    grdOcorrencias->setEnabled(!editando);
    // The page cannot be left while an occurrence is being written.
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabEnabled(i, !editando || PageControl1->widget(i) == tsOcorrencias);
    if (editando) {
        BotoesEdicao();
        edOcorrencia->setText(FOcorrencia.Descricao);
        cbSituacaoOcorrencia->setCurrentIndex(cbSituacaoOcorrencia->findData(FOcorrencia.Situacao));
    } else {
        BotoesPesquisa();
        // Comes after the base's BotoesPesquisa, because the occurrences page hides navigation and
        // printing and sets its own New and Edit states.
        AjustarPainelDaPagina();
    }
}

void TfrmTiposOcorrencias::AbrirOcorrencias()
{
    // With no current type (0) the label is cleared. The dataset is defined for the type before it
    // is opened, so the rows belong to the type named in the label.
    const int tipo = IdTipoAtual();
    lblTipo->setText(tipo == 0 ? QString() : quPadrao->Valor(QStringLiteral("DS_TP_OCORRENCIA")).toString());
    DefinirOcorrenciasDoTipo(*quOcorrencias, tipo);
    quOcorrencias->Abrir();
    MostrarOcorrencia();
}

void TfrmTiposOcorrencias::FecharOcorrencias()
{
    quOcorrencias->Fechar();
}

void TfrmTiposOcorrencias::ReabrirOcorrencias(int idOcorrencia)
{
    // Closing and opening reads the rows again, so the earlier position cannot be relied on;
    // Localizar goes back to the given occurrence. An id of 0 means there is none to look for.
    quOcorrencias->Fechar();
    quOcorrencias->Abrir();
    if (idOcorrencia != 0)
        quOcorrencias->Localizar(QStringLiteral("ID_OCORRENCIA"), idOcorrencia);
    MostrarOcorrencia();
    BotoesOcorrencias();
}

// The edit panel shows the current occurrence while browsing.
void TfrmTiposOcorrencias::MostrarOcorrencia()
{
    const bool temLinha = quOcorrencias->Ativo() && quOcorrencias->Linha() >= 0;
    edOcorrencia->setText(temLinha ? quOcorrencias->Valor(QStringLiteral("DS_OCORRENCIA")).toString() : QString());
    // Without a row the panel shows an empty text and "Ativo". A stored code other than 0 or 1
    // makes findData give -1, and the combo then shows no entry.
    const int situacao = temLinha ? quOcorrencias->Valor(QStringLiteral("ST_OCORRENCIA")).toInt() : 1;
    cbSituacaoOcorrencia->setCurrentIndex(cbSituacaoOcorrencia->findData(situacao));
    // The bottom buttons are shared, so they are set for occurrences just while this page is in
    // front and nothing is being written.
    if (NaPaginaOcorrencias() && FCicloOcorrencia.Navegando())
        BotoesOcorrencias();
}

void TfrmTiposOcorrencias::BotoesOcorrencias()
{
    const bool temLinha = quOcorrencias->Ativo() && quOcorrencias->Linha() >= 0;
    // The occurrence's cycle has no rights of its own: it takes the manage right from the base's
    // cycle. That and the empty-list flag must be set before the Habilitada calls, whose rules
    // depend on them.
    FCicloOcorrencia.DefinirGerencia(Ciclo().Gerencia());
    FCicloOcorrencia.DefinirListaVazia(!temLinha);
    btNovo->setVisible(true);
    btNovo->setEnabled(FCicloOcorrencia.Habilitada(TAcaoCadastro::Novo));
    btEditar->setVisible(true);
    btEditar->setEnabled(FCicloOcorrencia.Habilitada(TAcaoCadastro::Editar));
    btPadrao->setEnabled(FCicloOcorrencia.Habilitada(QStringLiteral("Padrao")));
    btLimparPadrao->setEnabled(FCicloOcorrencia.Habilitada(QStringLiteral("LimparPadrao")));
}

void TfrmTiposOcorrencias::btPadraoClick()
{
    if (!quOcorrencias->Ativo() || quOcorrencias->Linha() < 0)
        return;
    DefinirOcorrenciaPadrao(IdTipoAtual(), quOcorrencias->Valor(QStringLiteral("ID_OCORRENCIA")).toInt());
    // The id is read before ReabrirOcorrencias closes the dataset, so the occurrence just marked
    // is the current one again afterwards.
    ReabrirOcorrencias(quOcorrencias->Valor(QStringLiteral("ID_OCORRENCIA")).toInt());
}

void TfrmTiposOcorrencias::btLimparPadraoClick()
{
    if (IdTipoAtual() == 0)
        return;
    // Clearing needs a type but no current occurrence. Without a row this is 0, which
    // ReabrirOcorrencias takes as nothing to look for.
    const int atual = quOcorrencias->Linha() >= 0 ? quOcorrencias->Valor(QStringLiteral("ID_OCORRENCIA")).toInt() : 0;
    LimparOcorrenciaPadrao(IdTipoAtual());
    ReabrirOcorrencias(atual);
}

// ---- Protocol subjects

void TfrmTiposOcorrencias::AbrirAssuntos()
{
    DefinirAssuntosDoTipo(*quAssuntos, IdTipoAtual());
    quAssuntos->Abrir();
    btAdicionar->setEnabled(Ciclo().Gerencia());
    // Counted after opening, since removing needs at least one linked subject as well as the
    // manage right.
    btRemover->setEnabled(Ciclo().Gerencia() && quAssuntos->Quantidade() > 0);
}

void TfrmTiposOcorrencias::btAdicionarClick()
{
    TfrmLigaAssunto escolha(this);
    const bool escolheu = escolha.exec() == QDialog::Accepted;
    // Accepting with no row selected yields an empty list, and nothing is linked. The page is read
    // again below even after a cancel.
    if (escolheu && !escolha.Assuntos.isEmpty())
        LigarAssuntos(IdTipoAtual(), escolha.Assuntos);
    AbrirAssuntos();
}

void TfrmTiposOcorrencias::btRemoverClick()
{
    // The codes are collected before DesligarAssuntos and AbrirAssuntos, because reopening the
    // dataset would leave the selected indexes pointing at old rows.
    QList<int> assuntos;
    const int coluna = quAssuntos->IndiceCampo(QStringLiteral("CODIGO_ASSUNTO"));
    for (const QModelIndex &linha : grdAssuntos->selectionModel()->selectedRows()) {
        const QModelIndex origem = grdAssuntos->IndiceOrigem(linha);
        assuntos.append(quAssuntos->data(quAssuntos->index(origem.row(), coluna), Qt::EditRole).toInt());
    }
    if (!assuntos.isEmpty())
        DesligarAssuntos(IdTipoAtual(), assuntos);
    AbrirAssuntos();
}

// ---- Pages

void TfrmTiposOcorrencias::PaginaMudou()
{
    QWidget *pagina = PageControl1->currentWidget();
    // The page left behind is remembered here because currentChanged reports the new page alone.
    const QWidget *anterior = FPaginaAnterior;
    FPaginaAnterior = pagina;
    // Going from the occurrences to the subjects leaves quOcorrencias open; going to another page
    // closes it.
    if (pagina == tsOcorrencias)
        AbrirOcorrencias();
    else if (pagina != tsAssuntos)
        FecharOcorrencias();
    if (pagina == tsAssuntos)
        AbrirAssuntos();
    // Leaving the occurrences, the buttons it hid and disabled come back.
    if (anterior == tsOcorrencias && pagina != tsOcorrencias && !Ciclo().EmEdicao())
        BotoesPesquisa();
    // Runs last so that its choice of panels and buttons prevails over BotoesPesquisa. That call
    // is skipped while a type is being edited, as it would replace the edit buttons.
    AjustarPainelDaPagina();
}

// What the bottom bar and the search panel show on each page: on the
// occurrences, the edit buttons without navigation and printing; on the
// subjects, neither (the page has its own buttons); elsewhere the base's
// (which set their buttons themselves).
void TfrmTiposOcorrencias::AjustarPainelDaPagina()
{
    QWidget *pagina = PageControl1->currentWidget();
    const bool ocorrencias = pagina == tsOcorrencias;
    const bool assuntos = pagina == tsAssuntos;
    // On the subjects page both panels disappear; on the occurrences page Panel2 stays, as it is
    // needed for New, Edit, Save and Cancel.
    Panel1->setVisible(!ocorrencias && !assuntos);
    Panel2->setVisible(!assuntos);
    if (ocorrencias) {
        for (QWidget *botao : std::initializer_list<QWidget *>{btVisualizar, btPrimeiro, btAnterior, btProximo,
                                                               btUltimo, btImprimir}) {
            botao->setVisible(false);
            botao->setEnabled(false);
        }
        // While an occurrence is being written, the buttons set by BotoesEdicao are left as they
        // are.
        if (FCicloOcorrencia.Navegando())
            BotoesOcorrencias();
    }
}

#include "moc_frmTiposOcorrencias.cpp"
