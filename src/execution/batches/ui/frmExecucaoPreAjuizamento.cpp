/*
 * Gathers the choices for pre-filing a batch (one attorney or several sharing it, the place, the
 * court expenses) and runs TPreAjuizamento with them. Entrar must come first: it stores the batch,
 * reloads attorneys and reasons, and clears what was left from the previous one. The expenses live
 * in an in-memory data set whose change signal leads to MotivoEscolhido, which fills the rest of a
 * row from its reason. PreAjuizar takes a snapshot through Opcoes, validates it, asks for
 * confirmation and runs, while EmExecucao and Terminado keep listeners informed.
 */
#include "frmExecucaoPreAjuizamento.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "Auditoria.h"
#include "BancoSQL.h"
#include "ControleProgresso.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "SincronizaGrade.h"
#include "relDividasAjuizar.h"
#include "cxProgressControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace frm_execucao_pre_ajuizamento {

const QString Titulo = QStringLiteral("Pré-ajuizar Lote");

// The attorneys who may sign an initial petition.
const QString SQLProcuradores = QStringLiteral(
    "select P.ID_PROCURADOR, P.NOME from KOLT_PROCURADORES P "
    "join KOLT_PROCURADORES_TIPOS T on (T.ID_TIPO = P.TP_PROCURADOR) "
    "where P.ATIVO = 'S' and P.ID_PROCURADOR > 0 and T.AC_PETICIONA_INICIAL = 1 order by P.NOME");

// The reasons an expense may be launched under: active, not counted by
// quantity.
const QString SQLMotivos = QStringLiteral(
    "select ID_MOTIVO_TRAMITACAO, DESCRICAO, ID_CONTA, POSSUI_VALOR, VALOR from KOLT_MOTIVO_TRAMITACOES "
    "where ATIVO = 'S' and POSSUI_VALOR <> 'Q' order by DESCRICAO");

QPushButton *Botao(const QString &texto, const char *nome, int imagem, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    ImgBotao(botao, imagem);
    return botao;
}

QString Hora(const QDateTime &momento)
{
    return momento.time().toString(QStringLiteral("hh:mm:ss"));
}

// Kinds whose value the clerk may not type: "F" brings its value from the reason, "S" leaves it
// empty. New rows start as "S", so their value is locked until a reason of another kind is chosen.
// The comparison is exact, so the kind has to be stored trimmed.
bool ValorFixo(const QString &tipo)
{
    return tipo == QStringLiteral("F") || tipo == QStringLiteral("S");
}

// The expenses grid: the value is typed only for reasons whose value is
// typed ("V") or kept up to date ("A").
class TGradeDespesas : public TGradeKolt
{
public:
    TGradeDespesas(TConjuntoDados &despesas, QWidget *pai) : TGradeKolt(pai), FDespesas(despesas) {}

protected:
    bool edit(const QModelIndex &indice, EditTrigger gatilho, QEvent *evento) override
    {
        // The index belongs to the view, so it is mapped to the data set's row before TP_VALOR is
        // looked up there; the two can differ in order.
        const QModelIndex origem = IndiceOrigem(indice);
        if (origem.isValid() && origem.column() == FDespesas.IndiceCampo(QStringLiteral("VL_DESPESA"))
            && ValorFixo(FDespesas.index(origem.row(), FDespesas.IndiceCampo(QStringLiteral("TP_VALOR")))
                             .data(Qt::EditRole)
                             .toString()))
            return false;
        // Other columns, and values of a typed kind, follow the base grid's rules.
        return TGradeKolt::edit(indice, gatilho, evento);
    }

private:
    TConjuntoDados &FDespesas;
};

} // namespace frm_execucao_pre_ajuizamento

// The items data set is held by reference and belongs to the caller, so it must stay alive while
// this panel uses it.
TfrmExecucaoPreAjuizamento::TfrmExecucaoPreAjuizamento(TConjuntoDados &itens, QWidget *pai)
    : QWidget(pai), FItens(itens), FMotivos(QStringLiteral("MotivosDespesa")), FDespesas(QStringLiteral("Despesas"))
{
    using namespace frm_execucao_pre_ajuizamento;
    setObjectName(QStringLiteral("frmExecucaoPreAjuizamento"));
    FMotivos.DefinirConexao(AliasPadrao);
    // The query is only set up here; Entrar opens it for each batch.
    FMotivos.DefinirSQL(SQLMotivos);
    // The fields must exist before PainelDespesas attaches the grid, whose lists and cell rule
    // refer to them by name.
    MontarDespesas();

    grdItens = new TGradeKolt(this);
    grdItens->setObjectName(QStringLiteral("grdItensPreAjuizamento"));
    grdItens->setModel(&FItens);
    grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItens->setEditTriggers(QAbstractItemView::NoEditTriggers);

    pbProgresso = new QProgressBar(this);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    pbProgresso->setValue(0);
    lbAtual = new QLabel(QStringLiteral("Atual"), this);
    lbAtual->setObjectName(QStringLiteral("lbAtual"));
    btPreAjuizar = Botao(QStringLiteral("Pré-&ajuizar"), "btPreAjuizar", 16, this);
    btImprimir = Botao(QStringLiteral("Imprimir"), "btImprimir", 14, this);
    btFechar = Botao(QStringLiteral("Fechar"), "btFechar", 24, this);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(lbAtual);
    rodape->addWidget(pbProgresso, 1);
    rodape->addWidget(btPreAjuizar);
    rodape->addWidget(btImprimir);
    rodape->addWidget(btFechar);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Cabecalho());
    layout->addWidget(grdItens, 3);
    layout->addWidget(PainelDespesas(), 2);
    layout->addLayout(rodape);

    // One progress control wraps the bar for the life of the panel, and each run borrows it
    // through get().
    FBarra = std::make_unique<TcxProgressControl>(pbProgresso);
    connect(btPreAjuizar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { PreAjuizar(); }); });
    connect(btImprimir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            TrelDividasAjuizar relatorio;
            // Prints the batch given to the last Entrar, whatever is chosen on screen.
            relatorio.Inicia(FLote.Lote, true);
            JanelasImpressao()->Visualizar(relatorio.PrepararPaginas());
        });
    });
    // The panel does not close itself; it passes the request on.
    connect(btFechar, &QPushButton::clicked, this, &TfrmExecucaoPreAjuizamento::FecharPedido);
}

// Defaulted here, where the include gives the complete type that FBarra has to delete.
TfrmExecucaoPreAjuizamento::~TfrmExecucaoPreAjuizamento() = default;

QWidget *TfrmExecucaoPreAjuizamento::Cabecalho()
{
    auto *painel = new QWidget(this);
    cbProcurador = new QComboBox(painel);
    cbProcurador->setObjectName(QStringLiteral("cbProcurador"));
    cbProcurador->setMinimumWidth(280);
    lstProcuradores = new QListWidget(painel);
    lstProcuradores->setObjectName(QStringLiteral("lstProcuradores"));
    lstProcuradores->setMaximumHeight(90);
    lstProcuradores->setMinimumWidth(280);
    cbLocal = new QComboBox(painel);
    cbLocal->setObjectName(QStringLiteral("cbLocal"));
    // Opcoes passes the position as Local, so the order of these items must match the numbers in
    // their texts.
    cbLocal->addItems({QStringLiteral("0 - Justiça Estadual"), QStringLiteral("1 - Justiça Federal")});
    ckDividir = new QCheckBox(QStringLiteral("Dividir lote entre procuradores"), painel);
    ckDividir->setObjectName(QStringLiteral("ckDividir"));
    lbDivisao = new QLabel(painel);
    lbDivisao->setObjectName(QStringLiteral("lbDivisao"));

    // Kept in a member because the two attorney rows take turns: the combo for a single attorney,
    // the checkable list for a divided batch. Entrar and DividirMudou switch them.
    FCampos = new QFormLayout;
    auto *campos = FCampos;
    campos->addRow(QStringLiteral("Procurador:"), cbProcurador);
    campos->addRow(QStringLiteral("Procurador:"), lstProcuradores);
    campos->addRow(QStringLiteral("Local do pré-ajuizamento"), cbLocal);
    auto *divisao = new QVBoxLayout;
    divisao->addWidget(ckDividir);
    divisao->addWidget(lbDivisao);
    auto *layout = new QHBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    // A fixed height leaves the spare room to the two grids; it also means the panel must be told
    // when its rows change, as DividirMudou does.
    painel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addLayout(campos);
    layout->addSpacing(20);
    layout->addLayout(divisao);
    layout->addStretch();

    // toggled also fires when code changes the box, which is why Entrar blocks the signal while it
    // resets it.
    connect(ckDividir, &QCheckBox::toggled, this, [this] { ExecutarAcao(this, [this] { DividirMudou(); }); });
    // Reacts to item changes in general, so it also runs while Entrar fills the list; Entrar hides
    // the label afterwards.
    connect(lstProcuradores, &QListWidget::itemChanged, this, [this] { AtualizarDivisao(); });
    return painel;
}

void TfrmExecucaoPreAjuizamento::MontarDespesas()
{
    TCampo motivo = NovoCampo(QStringLiteral("ID_DESPESA"), QMetaType::Int, QStringLiteral("Despesa"), true, 0, 36);
    // The reason must stay the first column. AcrescentarDespesa writes in field order, and a
    // reason written later would overwrite the account, description, kind and value already put
    // back.
    FDespesas.AdicionarCampo(motivo);
    FDespesas.AdicionarCampo(NovoCampo(QStringLiteral("ID_CONTA"), QMetaType::Int, QStringLiteral("Conta"), false));
    FDespesas.AdicionarCampo(NovoCampo(QStringLiteral("DS_DESPESA"), QMetaType::QString, QStringLiteral("Descrição"), false, 100));
    TCampo valor = NovoCampo(QStringLiteral("VL_DESPESA"), QMetaType::Double, QStringLiteral("Valor"), true, 0, 12);
    valor.FormatoExibicao = QStringLiteral(",0.00");
    FDespesas.AdicionarCampo(valor);
    FDespesas.AdicionarCampo(NovoCampo(QStringLiteral("TP_VALOR"), QMetaType::QString, QStringLiteral("Tipo Valor"), false, 1));
    FDespesas.AdicionarCampo(
        NovoCampo(QStringLiteral("TP_DESPESA"), QMetaType::Int, QStringLiteral("Tipo de Despesa"), true, 0, 22));
    // Starts the list empty; Entrar and RemoverDespesa use the same call to clear it.
    FDespesas.CriarDados();
    // The reason typed into the row being edited: its account, kind and value follow.
    connect(&FDespesas, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &de, const QModelIndex &ate) {
        // Three conditions guard the call. The data set must be editing and the row must be its
        // current one, because MotivoEscolhido reads and writes the current record. The change
        // must also cover ID_DESPESA alone, so that the four fields MotivoEscolhido writes do not
        // call it again.
        const int coluna = FDespesas.IndiceCampo(QStringLiteral("ID_DESPESA"));
        const bool editando =
            FDespesas.Estado() == TEstadoDados::Edicao || FDespesas.Estado() == TEstadoDados::Insercao;
        if (editando && de.row() == FDespesas.Linha() && de.column() == coluna && ate.column() == coluna)
            MotivoEscolhido();
    });
}

QWidget *TfrmExecucaoPreAjuizamento::PainelDespesas()
{
    using namespace frm_execucao_pre_ajuizamento;
    auto *grupo = new QGroupBox(QStringLiteral(" Despesas Judiciais "), this);
    grdDespesas = new TGradeDespesas(FDespesas, grupo);
    grdDespesas->setObjectName(QStringLiteral("grdDespesas"));
    grdDespesas->setModel(&FDespesas);
    grdDespesas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDespesas->setSelectionMode(QAbstractItemView::SingleSelection);
    // No editor opens by itself when the current row moves (rows added or
    // removed): only the clerk's click or key opens one.
    grdDespesas->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                                 | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    SincronizarGradeConjunto(grdDespesas, &FDespesas);
    // The list is built when the editor asks for it, since FMotivos is still closed at this point
    // and is reloaded by Entrar. Columns 0 and 1 are the id and description of SQLMotivos.
    EditoresDaGrade(*grdDespesas)->DefinirListaPorLinha(QStringLiteral("ID_DESPESA"), [this](int) {
        QList<TItemLista> itens;
        for (int l = 0; l < FMotivos.rowCount(); ++l)
            itens.append({FMotivos.index(l, 0).data(Qt::EditRole), FMotivos.index(l, 1).data(Qt::EditRole).toString()});
        return itens;
    });
    EditoresDaGrade(*grdDespesas)
        ->DefinirListaFixa(QStringLiteral("TP_DESPESA"),
                           {{0, QStringLiteral("Por Processo")}, {1, QStringLiteral("Por Parte do Processo")}});
    // A value the clerk does not type is drawn silver.
    grdDespesas->DefinirRegraCelula(QStringLiteral("VL_DESPESA"), [this](int linha) {
        // Uses the same test as TGradeDespesas::edit, so the cells drawn silver are the ones that
        // refuse an editor.
        if (ValorFixo(FDespesas.index(linha, FDespesas.IndiceCampo(QStringLiteral("TP_VALOR"))).data(Qt::EditRole).toString()))
            return TEstiloCelula{QColor(0xC0, 0xC0, 0xC0), QColor(Qt::black)};
        return TEstiloCelula{};
    });
    btAdicionarDespesa = Botao(QStringLiteral("Adicionar"), "btAdicionarDespesa", 103, grupo);
    btRemoverDespesa = Botao(QStringLiteral("Remover"), "btRemoverDespesa", 104, grupo);
    auto *botoes = new QVBoxLayout;
    botoes->addWidget(btAdicionarDespesa);
    botoes->addWidget(btRemoverDespesa);
    botoes->addStretch();
    auto *layout = new QHBoxLayout(grupo);
    layout->addWidget(grdDespesas, 1);
    layout->addLayout(botoes);
    connect(btAdicionarDespesa, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { AdicionarDespesa(); }); });
    connect(btRemoverDespesa, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { RemoverDespesa(); }); });
    return grupo;
}

// Prepares the panel for a batch. The choices and expenses of the previous batch are dropped, so
// nothing carries over from one batch to the next.
void TfrmExecucaoPreAjuizamento::Entrar(const TLoteExecucao &lote, const QString &opcoesCritica)
{
    FLote = lote;
    FOpcoesCritica = opcoesCritica;
    cbProcurador->clear();
    lstProcuradores->clear();
    TConsulta procuradores(AliasPadrao);
    procuradores.Preparar(frm_execucao_pre_ajuizamento::SQLProcuradores);
    procuradores.Executar();
    while (procuradores.Proximo()) {
        const int id = procuradores.Valor(0).toInt();
        const QString nome = procuradores.Valor(1).toString().trimmed();
        // The same attorney goes into both controls with the id as data, so Opcoes reads ids from
        // either one without another query.
        cbProcurador->addItem(nome, id);
        auto *item = new QListWidgetItem(nome, lstProcuradores);
        item->setData(Qt::UserRole, id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A list item shows its box only once it has a check state.
        item->setCheckState(Qt::Unchecked);
    }
    // With no attorney found the index is -1, which Opcoes turns into ProcuradorInformado = false.
    cbProcurador->setCurrentIndex(cbProcurador->count() > 0 ? 0 : -1);
    {
        // Without the block, unticking would run DividirMudou in the middle of the reset. The rows
        // and the label it would have set are put right just below.
        const QSignalBlocker bloqueio(ckDividir);
        ckDividir->setChecked(false);
    }
    // The groups of the new batch are counted when the clerk ticks ckDividir.
    FGrupos = 0;
    FCampos->setRowVisible(cbProcurador, true);
    FCampos->setRowVisible(lstProcuradores, false);
    lbDivisao->setVisible(false);
    cbLocal->setCurrentIndex(0);
    FDespesas.CriarDados();
    FMotivos.Fechar();
    FMotivos.Abrir();
    // The reason list and the search in MotivoEscolhido go by rowCount(), so the rows are all
    // brought in beforehand.
    FMotivos.LerTodas();
    pbProgresso->setValue(0);
    lbAtual->setText(QStringLiteral("Atual"));
}

void TfrmExecucaoPreAjuizamento::DividirMudou()
{
    const bool dividir = ckDividir->isChecked();
    FCampos->setRowVisible(cbProcurador, !dividir);
    FCampos->setRowVisible(lstProcuradores, dividir);
    // Swapping a combo for a taller list changes the size the fixed-height panel asks for; this
    // makes the outer layout look at it again.
    FCampos->parentWidget()->updateGeometry();
    // Counted anew at each tick. Unticking keeps the old number, which AtualizarDivisao then does
    // not use.
    if (dividir)
        FGrupos = TPreAjuizamento::ContarGrupos(FLote.Lote, AliasPadrao);
    AtualizarDivisao();
}

void TfrmExecucaoPreAjuizamento::AtualizarDivisao()
{
    // Counts the ticked attorneys on each call instead of keeping a running number, so there is no
    // second count to hold in step with the list.
    int marcados = 0;
    for (int i = 0; i < lstProcuradores->count(); ++i)
        if (lstProcuradores->item(i)->checkState() == Qt::Checked)
            ++marcados;
    const QString texto = ckDividir->isChecked() ? TPreAjuizamento::TextoDivisao(FGrupos, marcados) : QString();
    lbDivisao->setText(texto);
    lbDivisao->setVisible(!texto.isEmpty());
}

// A row at the end of the expenses, its values in the fields' order. Kept
// first and filled by its row: the grid follows the new row as it comes and
// may move the data set meanwhile. The reason goes first, so its defaults
// give way to the values that follow.
void TfrmExecucaoPreAjuizamento::AcrescentarDespesa(const QVariantList &valores)
{
    // The first Gravar stores an empty row, so the position taken below is that of a row already
    // in the set.
    FDespesas.Adicionar();
    FDespesas.Gravar();
    const int linha = FDespesas.rowCount() - 1;
    // Example: a row of kind "V" with 30.00 is put back. Writing column 0 brings the reason's
    // defaults and empties the value; the later columns then write "V" and 30.00 over them.
    for (int c = 0; c < valores.size(); ++c)
        FDespesas.setData(FDespesas.index(linha, c), valores.at(c));
    FDespesas.Gravar();
}

void TfrmExecucaoPreAjuizamento::AdicionarDespesa()
{
    // One null value per field; the two defaults are placed by field name, so this does not depend
    // on the column order.
    QVariantList valores(FDespesas.columnCount());
    valores[FDespesas.IndiceCampo(QStringLiteral("TP_VALOR"))] = QStringLiteral("S");
    valores[FDespesas.IndiceCampo(QStringLiteral("TP_DESPESA"))] = 1;
    AcrescentarDespesa(valores);
}

void TfrmExecucaoPreAjuizamento::RemoverDespesa()
{
    const int linha = grdDespesas->LinhaAtualOrigem();
    // No current row, nothing to remove.
    if (linha < 0)
        return;
    // The list is in memory: made again without the row.
    QList<QVariantList> linhas;
    for (int l = 0; l < FDespesas.rowCount(); ++l) {
        if (l == linha)
            continue;
        QVariantList valores;
        // EditRole gives the raw value; the display text of VL_DESPESA is formatted and would not
        // do for writing back.
        for (int c = 0; c < FDespesas.columnCount(); ++c)
            valores.append(FDespesas.index(l, c).data(Qt::EditRole));
        linhas.append(valores);
    }
    // Cleared only after the other rows have been copied. Example: removing row 1 of 0, 1 and 2
    // keeps 0 and 2, which come back as rows 0 and 1.
    FDespesas.CriarDados();
    for (const QVariantList &valores : std::as_const(linhas))
        AcrescentarDespesa(valores);
}

// Choosing a reason takes its account and value kind; a fixed value ("F")
// comes with it, any other kind starts empty.
void TfrmExecucaoPreAjuizamento::MotivoEscolhido()
{
    const QVariant motivo = FDespesas.Valor(QStringLiteral("ID_DESPESA"));
    int achado = -1;
    // Stops at the first match. The null test is needed because a null reason converts to 0 and
    // could otherwise match an id of 0.
    for (int l = 0; l < FMotivos.rowCount() && achado < 0; ++l)
        if (!motivo.isNull() && FMotivos.index(l, 0).data(Qt::EditRole).toInt() == motivo.toInt())
            achado = l;
    // The column numbers follow the select list of SQLMotivos: 1 description, 2 account, 3 value
    // kind, 4 value. Changing that list means changing them here. With no reason found they all
    // give null.
    const auto valor = [&](int coluna) { return achado < 0 ? QVariant() : FMotivos.index(achado, coluna).data(Qt::EditRole); };
    // Without a reason the row falls back to "S", which locks the value cell.
    const QString tipo = achado < 0 ? QStringLiteral("S") : valor(3).toString().trimmed();
    FDespesas.DefinirValor(QStringLiteral("ID_CONTA"), valor(2));
    FDespesas.DefinirValor(QStringLiteral("DS_DESPESA"), valor(1));
    FDespesas.DefinirValor(QStringLiteral("TP_VALOR"), tipo);
    // A null double leaves the cell empty instead of showing 0.00. Example: a reason of kind "F"
    // with 50 puts 50 in the row; one of kind "V" clears whatever value was there.
    FDespesas.DefinirValor(QStringLiteral("VL_DESPESA"),
                           tipo == QStringLiteral("F") ? valor(4) : QVariant(QMetaType::fromType<double>()));
}

// Copies the screen into a plain structure, so validation and run work from the same values even
// if the controls change later.
TOpcoesPreAjuizamento TfrmExecucaoPreAjuizamento::Opcoes() const
{
    TOpcoesPreAjuizamento opcoes;
    // Read first; the screen's choices are set on top of the parameters.
    opcoes.LerParametros();
    opcoes.ProcuradorInformado = cbProcurador->currentIndex() >= 0;
    // With nothing selected the data is invalid and the id becomes 0, a case PreAjuizar also
    // checks when it places the focus.
    opcoes.Procurador = cbProcurador->currentData().toInt();
    opcoes.Dividir = ckDividir->isChecked();
    // Filled from the ticks even when the batch is not divided; Dividir tells which choice counts.
    for (int i = 0; i < lstProcuradores->count(); ++i)
        if (lstProcuradores->item(i)->checkState() == Qt::Checked)
            opcoes.Procuradores.append(lstProcuradores->item(i)->data(Qt::UserRole).toInt());
    opcoes.Grupos = FGrupos;
    opcoes.Local = cbLocal->currentIndex();
    for (int l = 0; l < FDespesas.rowCount(); ++l) {
        const auto valor = [&](const char *campo) {
            return FDespesas.index(l, FDespesas.IndiceCampo(QString::fromLatin1(campo))).data(Qt::EditRole);
        };
        TDespesaPreAjuizamento despesa;
        despesa.Despesa = valor("ID_DESPESA").toInt();
        despesa.Conta = valor("ID_CONTA").toInt();
        despesa.Descricao = valor("DS_DESPESA").toString();
        // An empty value becomes 0 here.
        despesa.Valor = valor("VL_DESPESA").toDouble();
        const QString tipo = valor("TP_VALOR").toString().trimmed();
        // An empty kind is taken as "S", which also keeps at(0) from being called on an empty
        // string.
        despesa.TipoValor = tipo.isEmpty() ? QLatin1Char('S') : tipo.at(0);
        despesa.TipoDespesa = valor("TP_DESPESA").toInt();
        opcoes.Despesas.append(despesa);
    }
    return opcoes;
}

// Locks or frees the controls for a run, btFechar included, and tells listeners through
// EmExecucao. Each call with true needs one with false on every way out.
void TfrmExecucaoPreAjuizamento::Executando(bool executando)
{
    for (QWidget *controle : std::initializer_list<QWidget *>{cbProcurador, lstProcuradores, cbLocal, ckDividir, grdItens,
                                                              grdDespesas, btAdicionarDespesa, btRemoverDespesa,
                                                              btPreAjuizar, btImprimir, btFechar})
        controle->setEnabled(!executando);
    emit EmExecucao(executando);
}

void TfrmExecucaoPreAjuizamento::PreAjuizar()
{
    using namespace frm_execucao_pre_ajuizamento;
    const TOpcoesPreAjuizamento opcoes = Opcoes();
    try {
        TPreAjuizamento::Validar(opcoes);
    } catch (const ERecusa &) {
        // The focus moves to the combo only when the single attorney is what is missing; other
        // refusals leave it where it is. The refusal is rethrown in both cases.
        if (!opcoes.Dividir && (!opcoes.ProcuradorInformado || opcoes.Procurador == 0))
            cbProcurador->setFocus();
        throw;
    }
    // Nothing has been locked or written yet, so a "no" simply returns.
    if (!Dialogos().Pergunta(QStringLiteral("Confirmação"),
                             QStringLiteral("Confirma o pré-ajuizamento de %1 inscrições?").arg(FItens.Quantidade())))
        return;
    const QDateTime inicio = QDateTime::currentDateTime();
    Executando(true);
    TResultadoLote resultado;
    QList<TRecusaLote> recusas;
    try {
        // The run object ends with this block, so its result and refusals are copied out before it
        // goes.
        TPreAjuizamento run(AliasPadrao, FLote.Lote, FBarra.get());
        resultado = run.Executar(opcoes);
        recusas = run.Recusas();
    } catch (...) {
        // Catches everything because the controls must be freed and Terminado sent after a failure
        // too; the exception then goes on unchanged.
        Executando(false);
        emit Terminado();
        throw;
    }
    Executando(false);
    emit Terminado();
    // A run can end normally and still have refused items. The first reason is raised as the
    // refusal, so the success message and the audit entry below are skipped. The controls are
    // already free by then.
    if (resultado.Recusados > 0 && !recusas.isEmpty())
        throw ERecusa(Titulo, recusas.first().Motivo);
    // The length is shown as a time of day counted from midnight. Example: from 09:00:10 to
    // 09:01:45 is 95000 ms, shown as 00:01:35.
    const QDateTime fim = QDateTime::currentDateTime();
    Dialogos().Mensagem(QStringLiteral("Aviso"),
                        QStringLiteral("Pré-ajuizamento realizado com sucesso!\rInicio: %1  -  Fim: %2  =  %3")
                            .arg(Hora(inicio), Hora(fim),
                                 QTime(0, 0).addMSecs(int(inicio.msecsTo(fim))).toString(QStringLiteral("hh:mm:ss"))),
                        IDialogos::TIcone::Informacao);
    // Reached only by a run without a reported refusal; records the batch with the options text
    // that Entrar received.
    AuditarAcessoNoPrograma(QStringLiteral("KOLT_GERE_EXCAO"),
                            QStringLiteral("Pré-ajuizou o Lote: %1 - %2").arg(FLote.Lote).arg(FOpcoesCritica));
}
