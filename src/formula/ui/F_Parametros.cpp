/*
 * Shows a module's parameters, narrowed by search text and ticked tags, and lets a user holding
 * the management key edit one. The constructor loads and checks the parameter table before it
 * builds a widget, then fills the tags and opens the list. AbrirLista is the shared reload path:
 * search, tag, tab and edit events lead there, and it restores the selection by parameter name
 * because row numbers may change. A single list panel moves between the first two tabs, and
 * FPaginaLista remembers which one it serves, so the history tab works on the row still current in
 * that list.
 */
#include "F_Parametros.h"

#include "AcaoJanela.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConfAcessos.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_ParamManut.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "MenuGrade.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosDB.h"
#include "RegrasParametro.h"
#include "ValoresParametro.h"
#include "frmParametrosTags.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString fparam_Titulo = QStringLiteral("Parâmetros");
const QString fparam_TituloRemocao = QStringLiteral("Remoção de Tag");
// These indexes must follow the order in which the constructor adds the pages, since TrocarPagina
// compares them with the index the tab widget reports.
constexpr int fparam_PaginaGeral = 0;
constexpr int fparam_PaginaCompetencia = 1;
constexpr int fparam_PaginaMemoria = 2;

// The left join keeps history rows whose user has no match, and coalesce gives those the fixed
// text. Newest changes come first; ID_PARAM_M settles the order of changes with the same
// timestamp.
const QString fparam_SQLMemoria = QStringLiteral(
    "select m.DT_ALTERACAO, coalesce(u.NOME_COMPLETO, '<Alterado pelo banco de dados>') as DS_USUARIO, "
    "m.VL_ANTERIOR, m.VL_ATUAL from UVE_PARAMETROS_M m "
    "left join UVE_USUARIOS u on u.CODIGO_USUARIO = m.ID_USUARIO "
    "where m.PARAMETRO = :PARAMETRO and m.MODULO = :MODULO and m.COMPETENCIA = :COMPETENCIA "
    "order by m.DT_ALTERACAO desc, m.ID_PARAM_M desc");

// Draws a description cell with its detailed text: the description on the
// first line, the detailed text in blue under it.
class fparam_TDelegadoDetalhe : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Cells without detailed text take the standard drawing path, so the custom layout costs
    // nothing when the list supplies no detail.
    void paint(QPainter *pintor, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        const QString detalhe = indice.data(TListaParametros::RoleDetalhe).toString();
        if (detalhe.isEmpty()) {
            QStyledItemDelegate::paint(pintor, opcao, indice);
            return;
        }
        QStyleOptionViewItem fundo = opcao;
        initStyleOption(&fundo, indice);
        // With the text emptied, the style paints only the background, selection and other
        // decoration; the two texts are drawn over it below. Left in place, the description would
        // appear twice.
        fundo.text.clear();
        opcao.widget->style()->drawControl(QStyle::CE_ItemViewItem, &fundo, pintor, opcao.widget);
        const QRect area = opcao.rect.adjusted(4, 1, -4, -1);
        const int altura = opcao.fontMetrics.lineSpacing();
        // Only the part before the first line break is the title: "Taxa\nmensal" gives "Taxa".
        const QString titulo = indice.data(Qt::DisplayRole).toString().section(u'\n', 0, 0);
        // The painter is shared with the cells drawn afterwards, so the blue pen must be undone by
        // restore.
        pintor->save();
        // Shrinks the area to one text line. In a cell 52 high the area is 50; with a line spacing
        // of 16 the bottom rises by 34, leaving 16 for the title, and the detail below starts at
        // 16 and gets the other 34.
        pintor->drawText(area.adjusted(0, 0, 0, -(area.height() - altura)), Qt::AlignLeft | Qt::AlignVCenter, titulo);
        pintor->setPen(Qt::blue);
        pintor->drawText(area.adjusted(0, altura, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, detalhe);
        pintor->restore();
    }
};

// The layout installs itself on the page through its parent argument, which is why its pointer is
// not kept. Callers rely on each page having a QVBoxLayout.
QWidget *fparam_Pagina(QTabWidget *abas, const QString &titulo)
{
    auto *pagina = new QWidget(abas);
    new QVBoxLayout(pagina);
    abas->addTab(pagina, titulo);
    return pagina;
}

} // namespace

TF_Parametros::TF_Parametros(QWidget *pai)
    : TF_Padrao(fparam_Titulo, pai)
{
    setObjectName(QStringLiteral("F_Parametros"));
    resize(820, 520);

    // The module's declarations become rows; then older tables are brought
    // up to date, without which nothing here works.
    CarregaParametros();
    // Throwing here leaves the constructor before any child widget exists, so no window opens over
    // a table that failed the check. The message comes first because the exception ends the work.
    if (!ParametrosDB(AliasPadrao)) {
        Dialogos().Mensagem(fparam_Titulo,
                            QStringLiteral("Encontrada inconsistência na tabela de parâmetros, entre em contato com o suporte"),
                            IDialogos::TIcone::Erro);
        throw EAbortado(QStringLiteral("Tabela de parâmetros inconsistente: janela não aberta."));
    }
    // The key name is built from the module, so module X asks for X_GERE_PARAM. An empty answer
    // means no right to edit; a non-empty one is kept because the audit record of an edit needs
    // it.
    GERE_Chave = ConfAcessos1().ConferirChaves(Info.Modulo + QStringLiteral("_GERE_PARAM"));
    GERE_Acesso = !GERE_Chave.isEmpty();
    CriarParametros_Geral(Info.Modulo);
    MathParser1.SetVarCompile(vcSome);

    pcPaginas = new QTabWidget(this);
    tsGeral = fparam_Pagina(pcPaginas, QStringLiteral("Geral"));
    tsCompetencia = fparam_Pagina(pcPaginas, QStringLiteral("Da &Competência"));
    tsMemoria = fparam_Pagina(pcPaginas, QStringLiteral("&Memória"));

    // The list panel, shown on whichever of the first two tabs is current.
    pnlLista = new QWidget(tsGeral);
    edtPesquisa = new QLineEdit(pnlLista);
    edtPesquisa->setMaxLength(TListaParametros::TamanhoPesquisa);
    chkDetalhado = new QCheckBox(QStringLiteral("Exibir texto detalhado"), pnlLista);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Pesquisa:"), pnlLista));
    topo->addWidget(edtPesquisa, 1);
    topo->addWidget(chkDetalhado);

    Lista = new TListaParametros(this);
    grdParametros = new TGradeKolt(pnlLista);
    grdParametros->setObjectName(QStringLiteral("grdParametros"));
    grdParametros->setModel(Lista);
    grdParametros->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdParametros->setSelectionMode(QAbstractItemView::SingleSelection);
    grdParametros->setWordWrap(true);
    grdParametros->horizontalHeader()->setStretchLastSection(true);
    grdParametros->setColumnWidth(TListaParametros::colParametro, 90);
    grdParametros->setColumnWidth(TListaParametros::colDescricao, 340);
    // The view does not take ownership of a delegate, so the grid is passed as its parent to have
    // it deleted with the grid.
    grdParametros->setItemDelegateForColumn(TListaParametros::colDescricao, new fparam_TDelegadoDetalhe(grdParametros));

    auto *grupoTags = new QGroupBox(QStringLiteral("Selecione as Tags"), pnlLista);
    lstTags = new QListWidget(grupoTags);
    btnAdicionarTag = new QPushButton(QStringLiteral("Adicionar"), grupoTags);
    btnRemoverTag = new QPushButton(QStringLiteral("Remover"), grupoTags);
    ImgBotao(btnAdicionarTag, 35);
    ImgBotao(btnRemoverTag, 22);
    auto *botoesTags = new QHBoxLayout;
    botoesTags->addWidget(btnAdicionarTag);
    botoesTags->addWidget(btnRemoverTag);
    auto *layoutTags = new QVBoxLayout(grupoTags);
    layoutTags->addWidget(lstTags, 1);
    layoutTags->addLayout(botoesTags);
    grupoTags->setFixedWidth(200);

    auto *meio = new QHBoxLayout;
    meio->addWidget(grdParametros, 1);
    meio->addWidget(grupoTags);
    lblTags = new QLabel(QStringLiteral("Tags:"), pnlLista);

    btnEditar = new QPushButton(QStringLiteral("E&ditar"), pnlLista);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), pnlLista);
    ImgBotao(btnEditar, 20);
    ImgBotao(btnFechar, 24);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnEditar);
    botoes->addStretch();
    botoes->addWidget(btnFechar);

    auto *layoutLista = new QVBoxLayout(pnlLista);
    layoutLista->setContentsMargins(0, 0, 0, 0);
    layoutLista->addLayout(topo);
    layoutLista->addLayout(meio, 1);
    layoutLista->addWidget(lblTags);
    layoutLista->addLayout(botoes);
    tsGeral->layout()->addWidget(pnlLista);

    // The history of the current parameter.
    Memoria = new TConjuntoDados(QStringLiteral("Memoria"), this);
    Memoria->DefinirSQL(fparam_SQLMemoria);
    // The field names repeat the result columns of fparam_SQLMemoria, including the alias
    // DS_USUARIO; rename them together.
    TCampo data = NovoCampo(QStringLiteral("DT_ALTERACAO"), QMetaType::QDateTime, QStringLiteral("Data de Alteração"));
    data.FormatoExibicao = QStringLiteral("dd/MM/yyyy hh:mm:ss");
    Memoria->AdicionarCampo(data);
    Memoria->AdicionarCampo(NovoCampo(QStringLiteral("DS_USUARIO"), QMetaType::QString, QStringLiteral("Usuário")));
    Memoria->AdicionarCampo(NovoCampo(QStringLiteral("VL_ANTERIOR"), QMetaType::QString, QStringLiteral("Valor Anterior")));
    Memoria->AdicionarCampo(NovoCampo(QStringLiteral("VL_ATUAL"), QMetaType::QString, QStringLiteral("Valor Atual")));
    lblMemoria = new QLabel(tsMemoria);
    grdMemoria = new TGradeKolt(tsMemoria);
    grdMemoria->setObjectName(QStringLiteral("grdMemoria"));
    grdMemoria->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMemoria->setModel(Memoria);
    grdMemoria->horizontalHeader()->setStretchLastSection(true);
    PadronizaCxGridDBTableView(grdMemoria);
    grdMemoria->DefinirResumos({{QStringLiteral("DT_ALTERACAO"), TTipoResumo::Contagem, QStringLiteral("Registros: 0"),
                                 true, false}});
    btnFecharMemoria = new QPushButton(QStringLiteral("&Fechar"), tsMemoria);
    ImgBotao(btnFecharMemoria, 24);
    auto *rodapeMemoria = new QHBoxLayout;
    rodapeMemoria->addStretch();
    rodapeMemoria->addWidget(btnFecharMemoria);
    tsMemoria->layout()->addWidget(lblMemoria);
    tsMemoria->layout()->addWidget(grdMemoria);
    // layout() returns a plain QLayout, which has no addLayout. The cast holds because
    // fparam_Pagina gave the page a QVBoxLayout.
    static_cast<QVBoxLayout *>(tsMemoria->layout())->addLayout(rodapeMemoria);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcPaginas);

    connect(edtPesquisa, &QLineEdit::textChanged, this, &TF_Parametros::AbrirLista);
    // Switches the text without running the query again. The current parameter is noted by name
    // beforehand and selected again once the row heights have been recalculated.
    connect(chkDetalhado, &QCheckBox::toggled, this, [this](bool detalhado) {
        const int atual = LinhaAtual();
        const QString parametro = atual >= 0 ? Lista->Linha(atual).Parametro : QString();
        Lista->DefinirTextoDetalhado(detalhado);
        grdParametros->resizeRowsToContents();
        IrParaParametro(parametro);
    });
    connect(lstTags, &QListWidget::itemChanged, this, &TF_Parametros::AbrirLista);
    connect(btnAdicionarTag, &QPushButton::clicked, this, &TF_Parametros::btnAdicionarTagClick);
    connect(btnRemoverTag, &QPushButton::clicked, this, &TF_Parametros::btnRemoverTagClick);
    connect(btnEditar, &QPushButton::clicked, this, &TF_Parametros::btnEditarClick);
    connect(btnFechar, &QPushButton::clicked, this, &TF_Parametros::FecharJanela);
    connect(btnFecharMemoria, &QPushButton::clicked, this, &TF_Parametros::FecharJanela);
    // A double click bypasses the button, so its enabled state is checked to apply the same
    // conditions as Botoes.
    connect(grdParametros, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnEditar->isEnabled())
            btnEditarClick();
    });
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would stay on the old one.
    connect(grdParametros->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TF_Parametros::MostrarTagsAtuais);
    connect(pcPaginas, &QTabWidget::currentChanged, this, &TF_Parametros::TrocarPagina);

    // The tags are filled first because AbrirLista reads their ticks into the filter.
    PreencheTags();
    AbrirLista();
}

// Returns a row of Lista, not of the grid, so the result can go straight to Lista->Linha. If the
// grid shows source row 7 at the top and it is current, the result is 7. With no current cell it
// falls back to row 0, and to -1 when the list is empty; callers must test for that.
int TF_Parametros::LinhaAtual() const
{
    const QModelIndex atual = grdParametros->currentIndex();
    if (!atual.isValid())
        return Lista->rowCount() > 0 ? 0 : -1;
    return grdParametros->IndiceOrigem(atual).row();
}

// Walks the grid's rows and maps each back to Lista, since the two may be in different order. A
// parameter that is not found selects source row 0 instead.
void TF_Parametros::IrParaParametro(const QString &parametro)
{
    const int linha = Lista->LinhaDoParametro(parametro);
    QAbstractItemModel *modelo = grdParametros->model();
    for (int i = 0; i < modelo->rowCount(); ++i) {
        const QModelIndex indice = modelo->index(i, 0);
        if (grdParametros->IndiceOrigem(indice).row() == (linha < 0 ? 0 : linha)) {
            grdParametros->setCurrentIndex(indice);
            break;
        }
    }
    // Called directly because currentRowChanged stays silent when the current row does not change,
    // although its tags may have been reloaded.
    MostrarTagsAtuais();
}

QStringList TF_Parametros::TagsMarcadas() const
{
    QStringList tags;
    for (int i = 0; i < lstTags->count(); ++i) {
        if (lstTags->item(i)->checkState() == Qt::Checked)
            tags.append(lstTags->item(i)->text());
    }
    return tags;
}

// The current parameter has to be read before Abrir replaces the rows.
void TF_Parametros::AbrirLista()
{
    const int atual = LinhaAtual();
    const QString parametro = atual >= 0 ? Lista->Linha(atual).Parametro : QString();
    TFiltroParametros filtro;
    filtro.Modulo = Info.Modulo;
    // Outside the competence tab the filter carries an empty competence. FPaginaLista is used
    // rather than the tab index, because the index may point at the history page.
    filtro.Competencia = FPaginaLista == fparam_PaginaCompetencia ? Info.Competencia : QString();
    filtro.SysAdmin = Info.SysAdmin;
    filtro.Pesquisa = edtPesquisa->text();
    filtro.Tags = TagsMarcadas();
    // If loading fails the list is closed, so no rows from the previous filter remain under the
    // new one. The steps below then run on an empty list, which disables editing.
    if (!ExecutarAcao(this, [&] { Lista->Abrir(filtro); }, fparam_Titulo))
        Lista->Fechar();
    for (const QString &erro : Lista->Erros())
        Dialogos().Mensagem(fparam_Titulo, erro, IDialogos::TIcone::Erro);
    if (Lista->TextoDetalhado())
        grdParametros->resizeRowsToContents();
    IrParaParametro(parametro);
    Botoes();
}

void TF_Parametros::Botoes()
{
    btnEditar->setEnabled(Lista->rowCount() > 0 && GERE_Acesso);
}

void TF_Parametros::MostrarTagsAtuais()
{
    const int linha = LinhaAtual();
    lblTags->setText(QStringLiteral("Tags: ") + (linha >= 0 ? Lista->Linha(linha).Tags : QString()));
}

void TF_Parametros::PreencheTags()
{
    // Setting the flags and check state of an item emits itemChanged, which is connected to
    // AbrirLista; unblocked, every tag would reload the list. Callers reload once afterwards.
    // Rebuilding also clears the ticks, so the next filter has no tags.
    const QSignalBlocker bloqueio(lstTags);
    lstTags->clear();
    ExecutarAcao(nullptr, [&] {
        for (const QString &tag : TListaParametros::TagsDoModulo(Info.Modulo)) {
            auto *item = new QListWidgetItem(tag, lstTags);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // The user-checkable flag alone shows no box; an item gets one only once it has a
            // check state.
            item->setCheckState(Qt::Unchecked);
        }
    }, fparam_Titulo);
}

// Only the two list pages are stored in FPaginaLista. Coming back from the history therefore
// reloads the list and finds the same parameter again.
void TF_Parametros::TrocarPagina(int pagina)
{
    if (pagina == fparam_PaginaMemoria) {
        if (LinhaAtual() < 0) {
            // Without a parameter there is no history, so the tab goes back to the last list page.
            // Blocking the signal keeps this from re-entering TrocarPagina and reloading the list.
            const QSignalBlocker bloqueio(pcPaginas);
            pcPaginas->setCurrentIndex(FPaginaLista);
            return;
        }
        MostrarMemoria();
        return;
    }
    FPaginaLista = pagina;
    QWidget *destino = pagina == fparam_PaginaCompetencia ? tsCompetencia : tsGeral;
    // Adding the panel to another page's layout also reparents it, so search text, ticks and
    // selection go with it.
    if (pnlLista->parentWidget() != destino)
        destino->layout()->addWidget(pnlLista);
    AbrirLista();
}

void TF_Parametros::MostrarMemoria()
{
    // Needs a valid row, which TrocarPagina has checked. The reference points into Lista, so the
    // list must not be reloaded while it is in use.
    const TLinhaParametro &linha = Lista->Linha(LinhaAtual());
    lblMemoria->setText(QStringLiteral("Parâmetro: %1%2")
                            .arg(linha.Parametro,
                                 linha.Competencia.isEmpty() ? QString()
                                                             : QStringLiteral(" Competência: ") + linha.Competencia.left(4)));
    // The query is closed before its parameters change and then reopened for the new row. The
    // label shows just four characters of the competence, but the query gets the full value.
    ExecutarAcao(nullptr, [&] {
        Memoria->Fechar();
        Memoria->DefinirParametro(QStringLiteral("PARAMETRO"), linha.Parametro);
        Memoria->DefinirParametro(QStringLiteral("MODULO"), linha.Modulo);
        Memoria->DefinirParametro(QStringLiteral("COMPETENCIA"), linha.Competencia);
        Memoria->Abrir();
    }, fparam_Titulo);
}

bool TF_Parametros::ValidarParametro(const QString &valor)
{
    const int linha = LinhaAtual();
    if (linha < 0)
        return true;
    const TLinhaParametro &l = Lista->Linha(linha);
    // The leading :: reaches the free function; without it the name would resolve to this
    // one-argument method. With no current row the value passes, as there is no rule to apply.
    return ::ValidarParametro(MathParser1, l.Validacao, valor, l.Tipo);
}

void TF_Parametros::btnEditarClick()
{
    const int linha = LinhaAtual();
    if (linha < 0 || !GERE_Acesso)
        return;
    // A copy, not a reference: AbrirLista replaces the rows, and the audit text still needs the
    // old value.
    const TLinhaParametro atual = Lista->Linha(linha);
    bool alterado = false;
    ExecutarAcao(
        this,
        [&] {
            TF_ParamManut editor(atual, MathParser1, this);
            alterado = editor.exec() == QDialog::Accepted;
        },
        fparam_Titulo);
    if (!alterado)
        return;
    AbrirLista();
    IrParaParametro(atual.Parametro);
    // The new value is read from the reloaded list, since the dialog reports only whether it was
    // accepted.
    const int nova = Lista->LinhaDoParametro(atual.Parametro);
    const QString depois = nova >= 0 ? Lista->Linha(nova).Conteudo : QString();
    const QString auditoria = AuditStr.isEmpty() ? windowTitle() : AuditStr;
    // All five values go into one arg call, which replaces in a single pass, so a %2 inside a
    // parameter's value stays literal. Changing 10 to 12 ends in "de [10] para [12] (Cadastro de
    // Parâmetros)".
    const QString texto = QStringLiteral("Formulário: %1 || Alterou o valor do parâmetro: %2 - %3, de [%4] para [%5] "
                                         "(Cadastro de Parâmetros)")
                              .arg(auditoria, atual.Parametro, atual.Descricao, atual.Conteudo, depois);
    ExecutarAcao(nullptr, [&] {
        // Text beyond 255 characters is dropped from the end, so the form and parameter names are
        // the last to suffer.
        AuditarAcessoNoPrograma(GERE_Chave, texto.left(255));
    }, fparam_Titulo);
}

void TF_Parametros::btnAdicionarTagClick()
{
    if (TfrmParametrosTags::ControleTags(this)) {
        PreencheTags();
        AbrirLista();
    }
}

void TF_Parametros::btnRemoverTagClick()
{
    // Acts on the highlighted tag; the ticks serve only the filter and play no part here.
    QListWidgetItem *item = lstTags->currentItem();
    if (!item) {
        Dialogos().Mensagem(fparam_TituloRemocao, QStringLiteral("Selecione uma tag para remover!"), IDialogos::TIcone::Aviso);
        return;
    }
    const QString tag = item->text();
    // The leading underscore marks a removable tag: "_Mensal" goes on to the question, "Mensal" is
    // refused.
    if (!tag.startsWith(u'_')) {
        Dialogos().Mensagem(fparam_TituloRemocao, QStringLiteral("Não é possível remover tags do sistema!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    if (!Dialogos().Pergunta(fparam_TituloRemocao, QStringLiteral("Deseja realmente remover a tag %1?\n"
                                                                  "(Obs: a tag será removida SOMENTE deste módulo).")
                                                       .arg(tag)))
        return;
    const bool removida = ExecutarAcao(
        this,
        [&] {
            TConsulta consulta(AliasPadrao);
            // The module condition keeps the same tag in other modules. The tag is bound as a
            // parameter, so quotes in it cannot break the statement.
            consulta.Preparar(QStringLiteral("delete from UVE_PARAMETROS_TAG where MODULO = :MODULO and TAG = :TAG"));
            consulta.Vincular(QStringLiteral("MODULO"), Info.Modulo);
            consulta.Vincular(QStringLiteral("TAG"), tag);
            consulta.Executar();
        },
        fparam_TituloRemocao);
    // After a failed delete the tags and their ticks stay as they were.
    if (!removida)
        return;
    PreencheTags();
    AbrirLista();
}

// Leaves the close action as the caller set it and only raises a flag, on every close, whether or
// not a value was edited.
void TF_Parametros::FormClose(TCloseAction &acao)
{
    Q_UNUSED(acao);
    // The main window re-reads what its menus take from the parameters.
    Info.RefreshPrincipal = true;
}

#include "moc_F_Parametros.cpp"
