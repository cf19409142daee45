/*
 * Builds the maintenance dialog for stored quick reports and runs it on one TCicloCadastro. The
 * constructor reads the rights, builds the widgets, defines the cycle's actions and steps, then
 * reads types and reports from FArquivo. FRelatorios mirrors the rows of dxDBGrid1; a change of
 * the current row goes through MostrarAtual, which fills the details and reads FItens for the item
 * and order grids. The cycle's steps call back into Gravar and CarregarLista, and Botoes derives
 * the button states from the cycle and the current row. Moving an item and loading a report go to
 * the archive directly, outside the cycle.
 */
#include "F_Rel_Usuario_Arquivar.h"

#include "AcaoJanela.h"
#include "BancoSQL.h"
#include "ConfAcessos.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "frmCicloCadastro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QVBoxLayout>

namespace relarq {

const QString Titulo = QStringLiteral("Relatório Rápido - Manutenção");

// The values are the tab indexes of PageControl0, so they must follow the addTab order in
// MontarJanela; the list actions compare pgRelatorios with currentIndex().
enum TPagina { pgRelatorios = 0, pgItens = 1, pgOrdem = 2 };
enum TSubPagina { spDados = 0, spDetalhes = 1 };
// The item sub-pages, in their order.
enum TPaginaItens { piCadastro, piCarnes, piAdicionais, piParcelas, piTributos, piContas };

// The titles set the column count, and with it how many cells Preencher writes per row. Cells
// can't be edited; the data stays in the lists behind the grid.
QTableWidget *NovaGrade(QWidget *pai, const QString &nome, const QStringList &titulos)
{
    auto *grade = new QTableWidget(pai);
    grade->setObjectName(nome);
    grade->setColumnCount(int(titulos.size()));
    grade->setHorizontalHeaderLabels(titulos);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}

// Rows that remain after setRowCount keep their old cells until setItem replaces them; the table
// owns and deletes the items. Values beyond the last column are ignored, while a row that is too
// short would leave old texts in the cells not written, so callers pass one value per column.
void Preencher(QTableWidget *grade, const QList<QStringList> &linhas)
{
    grade->setRowCount(int(linhas.size()));
    for (int l = 0; l < linhas.size(); ++l)
        for (int c = 0; c < linhas.at(l).size() && c < grade->columnCount(); ++c)
            grade->setItem(l, c, new QTableWidgetItem(linhas.at(l).at(c)));
    grade->resizeColumnsToContents();
}

QString DataHoraTexto(const QDateTime &data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

QString SimNao(bool sim)
{
    return sim ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// The fields of a list that the report holds as items of one kind, with
// their captions, by position.
QList<QStringList> ItensDaLista(const QList<TItemRelatorioRapido> &itens, int tipo, const TListaCampos &lista)
{
    QList<QStringList> linhas;
    for (const TItemRelatorioRapido &item : itens) {
        if (item.Tipo != tipo)
            continue;
        // An item whose field isn't found in lista is left out here, though MostrarItens still
        // shows it in the order grid.
        const TCampoRelatorio *campo = CampoDaLista(lista, item.Campo);
        if (campo)
            linhas.append({QString::number(item.Posicao), item.Campo, campo->Descricao});
    }
    return linhas;
}

} // namespace relarq

// The order matters: the cycle's steps and Botoes use the widgets, so MontarJanela comes first,
// and the first load follows both because CarregarLista ends in MostrarAtual and Botoes.
TF_Rel_Usuario_Arquivar::TF_Rel_Usuario_Arquivar(QChar tipoRelatorio, const QString &auditStr, QWidget *pai)
    : QDialog(pai)
    , FTipoRelatorio(tipoRelatorio)
    , FAuditStr(auditStr)
    , FArquivo(AliasPadrao, Info.Modulo)
{
    setObjectName(QStringLiteral("F_Rel_Usuario_Arquivar"));
    setWindowTitle(relarq::Titulo);
    const QString chave = Info.Modulo + QStringLiteral("_GERE_RELRA");
    // GERE_Chave goes along with the archive calls that store a new report, delete and load;
    // GERE_Acesso decides which buttons can be enabled.
    GERE_Chave = ConfAcessos1().ConferirChaves(chave);
    GERE_Acesso = ConfAcessos1().ConferirChave(chave);
    MontarJanela();
    MontarCiclo();
    PerguntarAoFecharDialogo(this, FCiclo, [this] { ExecutarAcao(this, [this] { FCiclo.Salvar(); }, relarq::Titulo); },
                             [this] { ExecutarAcao(this, [this] { FCiclo.Cancelar(); }, relarq::Titulo); });
    // The schema check's refusal is shown; the window opens all the same.
    ExecutarAcao(this, [] { AtualizacaoRelatorioRapido(AliasPadrao); }, relarq::Titulo);
    // The types are read before the list: CarregarLista turns type keys into descriptions with
    // FTipos, and MostrarAtual looks the key up in cboTipo. If Tipos throws, the rest of this step
    // is skipped and the list stays empty.
    ExecutarAcao(this, [this] {
        FTipos = FArquivo.Tipos();
        for (const TTipoRelatorioRapido &tipo : FTipos)
            cboTipo->addItem(tipo.Descricao, tipo.Chave);
        CarregarLista(0);
    }, relarq::Titulo);
    // The simple window keeps register fields only.
    const bool avancado = FTipoRelatorio == u'A';
    // A hidden tab keeps its index, so the TPaginaItens values still fit when these three pages
    // are not shown.
    PcItens->setTabVisible(relarq::piCarnes, avancado);
    PcItens->setTabVisible(relarq::piTributos, avancado);
    PcItens->setTabVisible(relarq::piContas, avancado);
    Botoes();
    resize(720, 460);
}

// ---- The window

void TF_Rel_Usuario_Arquivar::MontarJanela()
{
    PageControl0 = new QTabWidget(this);
    PageControl0->setObjectName(QStringLiteral("PageControl0"));
    PageControl0->addTab(PaginaRelatorios(), QStringLiteral("Relatórios"));
    PageControl0->addTab(PaginaItens(), QStringLiteral("I&tens"));
    PageControl0->addTab(PaginaOrdem(), QStringLiteral("Ordem"));

    const auto botao = [this](QPushButton *&b, const QString &texto, const QString &nome, int imagem) {
        b = new QPushButton(texto, this);
        b->setObjectName(nome);
        ImgBotao(b, imagem);
    };
    botao(VBB_Anterior, QString(), QStringLiteral("VBB_Anterior"), 12);
    botao(VBB_Posterior, QString(), QStringLiteral("VBB_Posterior"), 16);
    botao(VBB_Incluir, QStringLiteral("&Novo"), QStringLiteral("VBB_Incluir"), 35);
    botao(VBB_Editar, QStringLiteral("&Editar"), QStringLiteral("VBB_Editar"), 20);
    botao(VBB_Excluir, QStringLiteral("E&xcluir"), QStringLiteral("VBB_Excluir"), 22);
    botao(VBB_Carregar, QStringLiteral("&Carregar"), QStringLiteral("VBB_Carregar"), 93);
    botao(VBB_Gravar, QStringLiteral("&Salvar"), QStringLiteral("VBB_Gravar"), 42);
    botao(VBB_Cancelar, QStringLiteral("Cancelar"), QStringLiteral("VBB_Cancelar"), 10);
    botao(VBB_Fechar, QStringLiteral("&Fechar"), QStringLiteral("VBB_Fechar"), 24);
    VBB_Anterior->setToolTip(QStringLiteral("Relatório anterior"));
    VBB_Posterior->setToolTip(QStringLiteral("Próximo relatório"));

    auto *barra = new QHBoxLayout;
    for (QPushButton *b : {VBB_Anterior, VBB_Posterior})
        barra->addWidget(b);
    barra->addStretch();
    for (QPushButton *b : {VBB_Incluir, VBB_Editar, VBB_Excluir, VBB_Carregar, VBB_Gravar, VBB_Cancelar, VBB_Fechar})
        barra->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl0, 1);
    layout->addLayout(barra);

    // The signals are connected once the tabs and buttons exist. The first addTab on a tab widget
    // makes that tab current and emits currentChanged, which would otherwise reach Botoes before
    // the widgets it uses are created.
    connect(PageControl0, &QTabWidget::currentChanged, this, &TF_Rel_Usuario_Arquivar::PageControl0Change);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TF_Rel_Usuario_Arquivar::PageControl1Change);
    connect(PcItens, &QTabWidget::currentChanged, this,
            [this] { ExecutarAcao(this, [this] { PcItensChange(); }, relarq::Titulo); });
    connect(dxDBGrid1, &QTableWidget::currentCellChanged, this, [this] {
        if (!FCarregando)
            ExecutarAcao(this, [this] { MostrarAtual(); }, relarq::Titulo);
    });
    connect(dxDBGrid2, &QTableWidget::currentCellChanged, this, [this] { BotoesItens(); });
    connect(VBB_Anterior, &QPushButton::clicked, this, [this] {
        dxDBGrid1->setCurrentCell(dxDBGrid1->currentRow() - 1, 0);
    });
    connect(VBB_Posterior, &QPushButton::clicked, this, [this] {
        dxDBGrid1->setCurrentCell(dxDBGrid1->currentRow() + 1, 0);
    });
    connect(VBB_Incluir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            if (FCiclo.Novo())
                edtNome->setFocus();
        }, relarq::Titulo);
    });
    connect(VBB_Editar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { FCiclo.Editar(); }, relarq::Titulo); });
    connect(VBB_Gravar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { FCiclo.Salvar(); }, relarq::Titulo); });
    connect(VBB_Cancelar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { FCiclo.Cancelar(); }, relarq::Titulo); });
    connect(VBB_Excluir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { FCiclo.Excluir(); }, relarq::Titulo); });
    connect(VBB_Carregar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { VBB_CarregarClick(); }, relarq::Titulo); });
    connect(VBB_Fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(VSB_Anterior, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { MudaPosicao(-1); }, relarq::Titulo); });
    connect(VSB_Posterior, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { MudaPosicao(1); }, relarq::Titulo); });
}

QWidget *TF_Rel_Usuario_Arquivar::PaginaRelatorios()
{
    auto *pagina = new QWidget(this);
    PageControl1 = new QTabWidget(pagina);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setTabPosition(QTabWidget::East);
    dxDBGrid1 = relarq::NovaGrade(pagina, QStringLiteral("dxDBGrid1"),
                                  {QStringLiteral("Nome"), QStringLiteral("Módulo"), QStringLiteral("Tipo"),
                                   QStringLiteral("Data"), QStringLiteral("Ativo")});
    PageControl1->addTab(dxDBGrid1, QStringLiteral("Dados"));

    auto *detalhes = new QWidget(pagina);
    auto *campos = new QFormLayout(detalhes);
    edtNome = new QLineEdit(detalhes);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtNome->setMaxLength(50);
    chkAtivo = new QCheckBox(QStringLiteral("Ativo"), detalhes);
    chkAtivo->setObjectName(QStringLiteral("chkAtivo"));
    cboTipo = new QComboBox(detalhes);
    cboTipo->setObjectName(QStringLiteral("cboTipo"));
    edtData = new QLineEdit(detalhes);
    edtData->setObjectName(QStringLiteral("edtData"));
    // The date is for display: Gravar passes no date to the archive.
    edtData->setReadOnly(true);
    campos->addRow(QStringLiteral("Nome:"), edtNome);
    campos->addRow(QString(), chkAtivo);
    campos->addRow(QStringLiteral("Tipo:"), cboTipo);
    campos->addRow(QStringLiteral("Data:"), edtData);
    PageControl1->addTab(detalhes, QStringLiteral("Detalhes"));

    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(PageControl1);
    return pagina;
}

QWidget *TF_Rel_Usuario_Arquivar::PaginaItens()
{
    auto *pagina = new QWidget(this);
    PcItens = new QTabWidget(pagina);
    PcItens->setObjectName(QStringLiteral("PcItens"));
    const QStringList lista{QStringLiteral("Posição"), QStringLiteral("Campo"), QStringLiteral("Descrição")};
    grdCadastro = relarq::NovaGrade(pagina, QStringLiteral("grdCadastro"),
                                    {QStringLiteral("Campo"), QStringLiteral("Campo Associado"),
                                     QStringLiteral("Campo Extra")});
    grdCarnes = relarq::NovaGrade(pagina, QStringLiteral("grdCarnes"), lista);
    grdAdicionais = relarq::NovaGrade(pagina, QStringLiteral("grdAdicionais"), lista);
    grdParcelas = relarq::NovaGrade(pagina, QStringLiteral("grdParcelas"), lista);
    grdTributos = relarq::NovaGrade(pagina, QStringLiteral("grdTributos"),
                                    {QStringLiteral("Tributo"), QStringLiteral("Descrição")});
    grdContas = relarq::NovaGrade(pagina, QStringLiteral("grdContas"),
                                  {QStringLiteral("Conta"), QStringLiteral("Nome")});
    // The tab order must match TPaginaItens, because PcItensChange picks the grid to fill by index
    // and the constructor hides pages by index.
    PcItens->addTab(grdCadastro, QStringLiteral("Cadastro"));
    PcItens->addTab(grdCarnes, QStringLiteral("Carnês"));
    PcItens->addTab(grdAdicionais, QStringLiteral("Campos Adicionais"));
    PcItens->addTab(grdParcelas, QStringLiteral("&Parcelas"));
    PcItens->addTab(grdTributos, QStringLiteral("Tributos"));
    PcItens->addTab(grdContas, QStringLiteral("Contas"));
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(PcItens);
    return pagina;
}

QWidget *TF_Rel_Usuario_Arquivar::PaginaOrdem()
{
    auto *pagina = new QWidget(this);
    dxDBGrid2 = relarq::NovaGrade(pagina, QStringLiteral("dxDBGrid2"),
                                  {QStringLiteral("Posição"), QStringLiteral("Campo"), QStringLiteral("Tipo")});
    VSB_Anterior = new QPushButton(pagina);
    VSB_Anterior->setObjectName(QStringLiteral("VSB_Anterior"));
    VSB_Anterior->setToolTip(QStringLiteral("Mover para cima"));
    VSB_Anterior->setIcon(QIcon::fromTheme(QStringLiteral("go-up")));
    VSB_Posterior = new QPushButton(pagina);
    VSB_Posterior->setObjectName(QStringLiteral("VSB_Posterior"));
    VSB_Posterior->setToolTip(QStringLiteral("Mover para baixo"));
    VSB_Posterior->setIcon(QIcon::fromTheme(QStringLiteral("go-down")));
    auto *ordem = new QVBoxLayout;
    ordem->addStretch();
    ordem->addWidget(VSB_Anterior);
    ordem->addWidget(VSB_Posterior);
    ordem->addStretch();
    auto *layout = new QHBoxLayout(pagina);
    layout->addWidget(dxDBGrid2, 1);
    layout->addLayout(ordem);
    return pagina;
}

// ---- The record cycle of the report list

void TF_Rel_Usuario_Arquivar::MontarCiclo()
{
    using S = TSituacaoCadastro;
    // The list's own actions work from its page only.
    const auto naLista = [this](const S &s) {
        // The page is read each time the condition is evaluated, so a page change must be followed
        // by Botoes, as PageControl0Change does; the buttons would otherwise keep the state of the
        // page just left.
        return s.Navegando() && s.Gerencia && PageControl0->currentIndex() == relarq::pgRelatorios;
    };
    FCiclo.DefinirAcao(TAcaoCadastro::Novo, naLista);
    FCiclo.DefinirAcao(TAcaoCadastro::Editar, [naLista](const S &s) { return naLista(s) && !s.ListaVazia; });
    FCiclo.DefinirAcao(TAcaoCadastro::Excluir, [naLista](const S &s) { return naLista(s) && !s.ListaVazia; });
    // Loading needs no management right and works from the other pages too, since it doesn't go
    // through naLista.
    FCiclo.DefinirAcao(QStringLiteral("Carregar"), [](const S &s) { return s.Navegando() && !s.ListaVazia; });
    TCicloCadastro::TPassos &passos = FCiclo.Passos;
    passos.Inserir = [this] {
        edtNome->clear();
        chkAtivo->setChecked(true);
        // With no types in the box the index becomes -1; currentData() is then invalid and Gravar
        // would pass an empty type.
        cboTipo->setCurrentIndex(cboTipo->count() > 0 ? 0 : -1);
        edtData->setText(relarq::DataHoraTexto(ServerNow()));
        PageControl1->setCurrentIndex(relarq::spDetalhes);
    };
    passos.Editar = [this] {
        if (!Atual())
            throw EAbortado(QStringLiteral("Nenhum relatório para editar."));
        PageControl1->setCurrentIndex(relarq::spDetalhes);
    };
    passos.Gravar = [this](TOperacao operacao) { Gravar(operacao); };
    // Gravar has set Ref_Rel, so the new or changed report becomes the current row after the
    // reload. PageControl1Change undoes a move away from the details while EmEdicao() is true, so
    // the switch to the list depends on the cycle having left that state.
    passos.Gravado = [this] {
        CarregarLista(Ref_Rel);
        PageControl1->setCurrentIndex(relarq::spDados);
    };
    passos.Cancelar = [this] {
        MostrarAtual();
        PageControl1->setCurrentIndex(relarq::spDados);
    };
    // atual points into FRelatorios, so its Referencial is used before CarregarLista replaces that
    // list. After the reload the first row becomes current, which is CarregarLista's fallback when
    // no Referencial matches.
    passos.Excluir = [this] {
        const TRelatorioRapido *atual = Atual();
        if (!atual)
            return;
        FArquivo.Excluir(atual->Referencial, FAuditStr, GERE_Chave);
        CarregarLista(0);
    };
    passos.Mudou = [this] { Botoes(); };
    FCiclo.DefinirGerencia(GERE_Acesso);
}

void TF_Rel_Usuario_Arquivar::Gravar(TOperacao operacao)
{
    const QString nome = edtNome->text().trimmed();
    if (nome.isEmpty()) {
        edtNome->setFocus();
        throw ERecusa(QStringLiteral("Atenção!!!"), QStringLiteral("Informe o nome do relatório."));
    }
    const QString tipo = cboTipo->currentData().toString();
    // A new report takes its fields and filter from what the caller put into the public members,
    // not from the report the list stands on. The tick in chkAtivo isn't passed on; Botoes keeps
    // it disabled during an insert.
    if (operacao == opInserir) {
        TNovoRelatorioRapido novo;
        novo.Nome = nome;
        novo.Tipo = tipo;
        novo.TipoRelatorio = FTipoRelatorio;
        novo.Filtro = Filtro;
        novo.TextoFiltro = LinhaApres;
        novo.XMLFiltro = XMLFiltro;
        novo.Campos = Lista_Campos;
        Ref_Rel = FArquivo.Gravar(novo, GERE_Chave);
    } else {
        const TRelatorioRapido *atual = Atual();
        if (!atual)
            throw EAbortado(QStringLiteral("Nenhum relatório para gravar."));
        // Alterar gets the name, the type and the active mark; the fields and filter stored with
        // the report are not sent.
        Ref_Rel = atual->Referencial;
        FArquivo.Alterar(Ref_Rel, nome, tipo, chkAtivo->isChecked());
    }
}

// ---- The list

const TRelatorioRapido *TF_Rel_Usuario_Arquivar::Atual() const
{
    // The grid row serves as the index into FRelatorios, so the grid must keep the order in which
    // CarregarLista filled it and must not be sorted by itself. currentRow() is -1 without a
    // current cell, which gives nullptr. The pointer is good until FRelatorios is next replaced.
    const int linha = dxDBGrid1->currentRow();
    return linha >= 0 && linha < FRelatorios.size() ? &FRelatorios[linha] : nullptr;
}

// manter is the Referencial to stand on after the reload. With reports 5, 8 and 9, manter 8 gives
// row 1; a value not found, such as 0 here, leaves row 0; an empty list gives -1, and Atual() then
// returns nullptr.
void TF_Rel_Usuario_Arquivar::CarregarLista(int manter)
{
    FCarregando = true;
    FRelatorios = FArquivo.Listar(FTipoRelatorio);
    QList<QStringList> linhas;
    int linhaManter = FRelatorios.isEmpty() ? -1 : 0;
    for (int i = 0; i < FRelatorios.size(); ++i) {
        const TRelatorioRapido &r = FRelatorios.at(i);
        QString tipo = r.Tipo;
        for (const TTipoRelatorioRapido &t : FTipos)
            if (t.Chave == r.Tipo)
                tipo = t.Descricao;
        linhas.append({r.Nome, Info.Modulo, tipo, relarq::DataHoraTexto(r.Data), r.Ativo ? QStringLiteral("S") : QStringLiteral("N")});
        if (r.Referencial == manter)
            linhaManter = i;
    }
    relarq::Preencher(dxDBGrid1, linhas);
    FCarregando = false;
    dxDBGrid1->setCurrentCell(linhaManter, 0);
    FCiclo.DefinirListaVazia(FRelatorios.isEmpty());
    // Called directly because currentCellChanged is not emitted when the chosen cell was already
    // current; without this call the details and FItens could still show the state before the
    // reload.
    MostrarAtual();
}

void TF_Rel_Usuario_Arquivar::MostrarAtual()
{
    const TRelatorioRapido *atual = Atual();
    edtNome->setText(atual ? atual->Nome : QString());
    chkAtivo->setChecked(atual && atual->Ativo);
    cboTipo->setCurrentIndex(atual ? cboTipo->findData(atual->Tipo) : -1);
    edtData->setText(atual ? relarq::DataHoraTexto(atual->Data) : QString());
    FItens = atual ? FArquivo.Itens(atual->Referencial) : QList<TItemRelatorioRapido>();
    MostrarItens();
    Botoes();
}

// Each item becomes a row of the order grid, in the order of FItens, so MudaPosicao can take the
// row number as an index; skipping an item here would shift it. Items of Tipo 0 also go to the
// register grid, while the other kinds wait for PcItensChange.
void TF_Rel_Usuario_Arquivar::MostrarItens()
{
    QList<QStringList> cadastro;
    QList<QStringList> ordem;
    // Indexed by item.Tipo, so 2 gives "Adicional"; value() returns an empty text for a number
    // outside 0 to 3.
    const QStringList tipos{QStringLiteral("Cadastro"), QStringLiteral("Carnê"), QStringLiteral("Adicional"),
                            QStringLiteral("Parcela")};
    for (const TItemRelatorioRapido &item : FItens) {
        if (item.Tipo == 0)
            cadastro.append({item.Campo, relarq::SimNao(item.Associado),
                             relarq::SimNao(item.CampoExtra != QLatin1String("N"))});
        ordem.append({QString::number(item.Posicao), item.Campo, tipos.value(item.Tipo)});
    }
    relarq::Preencher(grdCadastro, cadastro);
    relarq::Preencher(dxDBGrid2, ordem);
    PcItensChange();
    BotoesItens();
}

// The sub-page shown reads what it lists.
void TF_Rel_Usuario_Arquivar::PcItensChange()
{
    const TRelatorioRapido *atual = Atual();
    // Filling just the page in view spares the archive reads for taxes and accounts until their
    // page is opened. MostrarItens calls this again when the report changes, and a tab change
    // calls it for the new page.
    switch (PcItens->currentIndex()) {
    case relarq::piCarnes:
        relarq::Preencher(grdCarnes, relarq::ItensDaLista(FItens, 1, CriarCamposCarne()));
        break;
    case relarq::piAdicionais:
        relarq::Preencher(grdAdicionais, relarq::ItensDaLista(FItens, 2, CriarCamposExecucao()));
        break;
    case relarq::piParcelas:
        relarq::Preencher(grdParcelas, relarq::ItensDaLista(FItens, 3, CriarCamposParcela()));
        break;
    case relarq::piTributos: {
        QList<QStringList> linhas;
        if (atual)
            for (const TValorFiltroRelatorio &t : FArquivo.TributosDescritos(atual->Referencial))
                linhas.append({t.Valor, t.Descricao});
        relarq::Preencher(grdTributos, linhas);
        break;
    }
    case relarq::piContas: {
        QList<QStringList> linhas;
        if (atual)
            for (const TValorFiltroRelatorio &c : FArquivo.ContasDescritas(atual->Referencial))
                linhas.append({c.Valor, c.Descricao});
        relarq::Preencher(grdContas, linhas);
        break;
    }
    // Cadastro lands here, as MostrarItens has already filled its grid.
    default:
        break;
    }
}

// ---- Pages: none changes while a report is typed.

void TF_Rel_Usuario_Arquivar::PageControl0Change(int pagina)
{
    // FVoltando is set while this method turns the page back itself; setCurrentIndex emits
    // currentChanged at once and would run the refusal a second time.
    if (FVoltando)
        return;
    if (FCiclo.EmEdicao()) {
        FVoltando = true;
        PageControl0->setCurrentIndex(FPaginaAnterior);
        FVoltando = false;
        ExecutarAcao(this, [] {
            throw ERecusa(QStringLiteral("Erro"),
                          QStringLiteral("Primeiramente grave ou cancele as alterações para continuar"));
        });
        return;
    }
    // Updated on accepted changes alone, so it names the page to return to after a refusal.
    FPaginaAnterior = pagina;
    Botoes();
}

void TF_Rel_Usuario_Arquivar::PageControl1Change(int pagina)
{
    if (FVoltando)
        return;
    // While a report is typed its details stay in view.
    if (FCiclo.EmEdicao() && pagina != relarq::spDetalhes) {
        // No message is shown here, unlike in PageControl0Change. A move to the details passes the
        // test above, so the steps that start an insert or edit can switch to them.
        FVoltando = true;
        PageControl1->setCurrentIndex(relarq::spDetalhes);
        FVoltando = false;
        return;
    }
    FSubPaginaAnterior = pagina;
}

// ---- Buttons

void TF_Rel_Usuario_Arquivar::Botoes()
{
    const bool editando = FCiclo.EmEdicao();
    VBB_Incluir->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Novo));
    VBB_Editar->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Editar));
    VBB_Excluir->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Excluir));
    // Two pairs take turns: Carregar and Fechar are visible while nothing is typed, Salvar and
    // Cancelar while a report is.
    VBB_Carregar->setVisible(!editando);
    VBB_Carregar->setEnabled(FCiclo.Habilitada(QStringLiteral("Carregar")) && Atual());
    VBB_Fechar->setVisible(!editando);
    VBB_Gravar->setVisible(editando);
    VBB_Cancelar->setVisible(editando);
    const int linha = dxDBGrid1->currentRow();
    VBB_Anterior->setEnabled(!editando && linha > 0);
    // With 3 reports and row 2 current, 2 + 1 < 3 is false and the button is off; row -1 turns off
    // both this one and its partner.
    VBB_Posterior->setEnabled(!editando && linha >= 0 && linha + 1 < FRelatorios.size());
    dxDBGrid1->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Lista));
    const bool detalhes = FCiclo.Habilitada(TAcaoCadastro::Detalhes);
    edtNome->setEnabled(detalhes);
    // A new report is stored active; it is deactivated by editing it.
    chkAtivo->setEnabled(detalhes && !FCiclo.Inserindo());
    cboTipo->setEnabled(detalhes);
    BotoesItens();
}

void TF_Rel_Usuario_Arquivar::BotoesItens()
{
    const int linha = dxDBGrid2->currentRow();
    // Moving an item goes to the archive at once, outside the cycle, so it needs the management
    // right and a cycle that isn't editing.
    const bool gerencia = GERE_Acesso && FCiclo.Navegando();
    VSB_Anterior->setEnabled(gerencia && linha > 0);
    VSB_Posterior->setEnabled(gerencia && linha >= 0 && linha + 1 < dxDBGrid2->rowCount());
}

// ---- Loading and the order

void TF_Rel_Usuario_Arquivar::VBB_CarregarClick()
{
    const TRelatorioRapido *atual = Atual();
    if (!atual)
        return;
    // When nothing comes back, Carregar stays as it was and the window closes all the same. When a
    // report comes back, its stored filter replaces the one the caller had handed in, so the
    // caller reads the result from the same members.
    Relatorio = FArquivo.Carregar(atual->Referencial, FAuditStr, GERE_Chave);
    if (Relatorio) {
        Carregar = true;
        Ref_Rel = Relatorio->Relatorio.Referencial;
        LinhaApres = Relatorio->Relatorio.TextoFiltro;
        Filtro = Relatorio->Relatorio.Filtro;
        XMLFiltro = Relatorio->Relatorio.XMLFiltro;
    }
    accept();
}

// sentido is -1 for a step up and 1 for a step down. The new order is read back from the archive
// and not worked out here.
void TF_Rel_Usuario_Arquivar::MudaPosicao(int sentido)
{
    const int linha = dxDBGrid2->currentRow();
    if (linha < 0 || linha >= FItens.size())
        return;
    // The Referencial is kept because the item's row may differ after the move and the reload.
    // Finding it again puts the current row back on it, so repeated clicks go on moving the same
    // item: if it stood in row 2 and comes back in row 1, row 1 becomes current.
    const int item = FItens.at(linha).Referencial;
    FArquivo.MoverItem(item, sentido);
    const TRelatorioRapido *atual = Atual();
    FItens = atual ? FArquivo.Itens(atual->Referencial) : QList<TItemRelatorioRapido>();
    MostrarItens();
    for (int i = 0; i < FItens.size(); ++i)
        if (FItens.at(i).Referencial == item)
            dxDBGrid2->setCurrentCell(i, 0);
    BotoesItens();
}
