/*
 * Runs the discount window: it lists the chosen debts and their discounts, takes a new discount by
 * value or percentage, and reverses discounts already given. The ticks in the debts list drive the
 * work, since DividasSelecionadas feeds the listing, the new discount and the debt update that
 * follows. Entry goes through FCiclo, whose steps LigarCiclo supplies; btnNovoClick starts it,
 * Salvar commits it, and the Mudou step redraws the window. After a save or a reversal,
 * AtualizarDividas updates the debts and reloads the list. FLinhas holds the full records behind
 * the discounts grid and is replaced by Recarregar, with the INDICE column linking the two.
 */
#include "frmDescontos.h"

#include "AcaoJanela.h"
#include "AtualizadorDivida.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_Historico_Padrao.h"
#include "F_Padrao.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "ItensGrade.h"
#include "ProcessoOcorrencia.h"
#include "cxProgressControl.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace frmdescontos {

// Tab positions, which must match the order of the addTab calls in the constructor; the
// currentChanged handler, the cycle steps and btnEstornarClick all compare or set tabs by these
// numbers.
constexpr int AbaDividas = 0;
constexpr int AbaDescontos = 1;
constexpr int AbaDetalhes = 2;

// Text for a debt's status code. A code outside the status table is shown as its own number
// instead of being looked up, so -1 gives "-1".
QString Situacao(int codigo)
{
    return codigo >= 0 && codigo < vt_Status_DividaAtiva.Count() ? vt_Status_DividaAtiva.Texto(codigo)
                                                                  : QString::number(codigo);
}

} // namespace frmdescontos

// Builds the three tabs, then fills the lists, then wires the cycle. An empty list of instalments
// means that the window works on whole debts, which Recarregar and btnNovoClick both test by
// FParcelas.isEmpty().
TfrmDescontos::TfrmDescontos(bool execucao, bool usarPercentual, const QList<int> &parcelas,
                             const QList<int> &dividas, QWidget *pai)
    : QDialog(pai)
    , FExecucao(execucao)
    , FUsarPercentual(usarPercentual)
    , FParcelas(parcelas)
    , FDividas(dividas)
    , FListaDividas(std::make_unique<TConjuntoDados>(QStringLiteral("qryDividas")))
    , FListaDescontos(std::make_unique<TConjuntoDados>(QStringLiteral("qryDescontos")))
{
    setObjectName(QStringLiteral("frmDescontos"));
    setWindowTitle(QStringLiteral("Desconto"));
    resize(820, 520);

    pcDescontos = new QTabWidget(this);
    // Debts.
    auto *abaDividas = new QWidget;
    chkSelecao = new QCheckBox(QStringLiteral("Selecionar todas"), abaDividas);
    // Agrees with MontarDividas, which adds each debt already ticked. It is set before the toggled
    // signal is connected, so MarcarTodas does not run on lists that have no fields yet.
    chkSelecao->setChecked(true);
    // In execution mode the choice of debts is fixed: this box is disabled and MontarDividas gives
    // the tick column its non-editable style, so the discounts always cover the whole list
    // received.
    chkSelecao->setEnabled(!FExecucao);
    grdDividas = new TGradeKolt(abaDividas);
    auto *lDividas = new QVBoxLayout(abaDividas);
    lDividas->addWidget(chkSelecao);
    lDividas->addWidget(grdDividas);
    pcDescontos->addTab(abaDividas, QStringLiteral("Dívidas"));
    // Discounts.
    auto *abaDescontos = new QWidget;
    chkEstornados = new QCheckBox(QStringLiteral("Exibir descontos estornados"), abaDescontos);
    grdDescontos = new TGradeKolt(abaDescontos);
    // Several rows may be picked, because btnEstornarClick reverses the whole selection at once.
    grdDescontos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdDescontos->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *lDescontos = new QVBoxLayout(abaDescontos);
    lDescontos->addWidget(chkEstornados);
    lDescontos->addWidget(grdDescontos);
    pcDescontos->addTab(abaDescontos, QStringLiteral("Descontos"));
    // The discount being given.
    auto *abaDetalhes = new QWidget;
    rbValor = new QRadioButton(QStringLiteral("Valor:"), abaDetalhes);
    rbPorcentagem = new QRadioButton(QStringLiteral("Porcentagem:"), abaDetalhes);
    edValor = CampoDinheiro(abaDetalhes);
    edPorcentagem = CampoPorcentagem(abaDetalhes, 0, 100);
    edData = new QDateTimeEdit(abaDetalhes);
    edData->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    edProcesso = CampoDigitos(abaDetalhes, 6);
    edAno = CampoDigitos(abaDetalhes, 4);
    mmObs = new QPlainTextEdit(abaDetalhes);
    auto *lDetalhes = new QGridLayout(abaDetalhes);
    lDetalhes->addWidget(rbValor, 0, 0);
    lDetalhes->addWidget(edValor, 0, 1);
    lDetalhes->addWidget(rbPorcentagem, 1, 0);
    lDetalhes->addWidget(edPorcentagem, 1, 1);
    lDetalhes->addWidget(new QLabel(QStringLiteral("Data/Hora:"), abaDetalhes), 2, 0);
    lDetalhes->addWidget(edData, 2, 1);
    lDetalhes->addWidget(new QLabel(QStringLiteral("Processo:"), abaDetalhes), 3, 0);
    auto *lProcesso = new QHBoxLayout;
    lProcesso->addWidget(edProcesso);
    lProcesso->addWidget(new QLabel(QStringLiteral("/"), abaDetalhes));
    lProcesso->addWidget(edAno);
    lDetalhes->addLayout(lProcesso, 3, 1);
    btnModelo = new QPushButton(QStringLiteral("Modelo"), abaDetalhes);
    auto *lObs = new QVBoxLayout;
    lObs->addWidget(new QLabel(QStringLiteral("Observação:"), abaDetalhes));
    lObs->addWidget(btnModelo);
    lObs->addStretch();
    lDetalhes->addLayout(lObs, 4, 0);
    lDetalhes->addWidget(mmObs, 4, 1);
    connect(btnModelo, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnModeloClick(); }); });
    pcDescontos->addTab(abaDetalhes, QStringLiteral("Detalhes"));

    lbMaximo = new QLabel(this);
    lbTotal = new QLabel(this);
    lbSaldo = new QLabel(this);
    auto *totais = new QFormLayout;
    totais->addRow(QStringLiteral("Valor Máximo para Desconto"), lbMaximo);
    totais->addRow(QStringLiteral("Total Descontos"), lbTotal);
    totais->addRow(QStringLiteral("Saldo"), lbSaldo);
    pbProgresso = new QProgressBar(this);
    pbProgresso->setVisible(false);
    // Drives the bar above, hidden at the start; the same object is handed to TDescontos::Aplicar
    // and TDescontos::Estornar.
    FProgresso = std::make_unique<TcxProgressControl>(pbProgresso);

    btnNovo = new QPushButton(QStringLiteral("Novo"), this);
    btnEstornar = new QPushButton(QStringLiteral("Estornar"), this);
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    ImgBotao(btnNovo, 1);
    ImgBotao(btnEstornar, 94);
    ImgBotao(btnImprimir, 32);
    ImgBotao(btnFechar, 24);
    ImgBotao(btnSalvar, 42);
    ImgBotao(btnCancelar, 10);
    auto *botoes = new QHBoxLayout;
    botoes->addLayout(totais);
    botoes->addStretch();
    for (QPushButton *b : {btnNovo, btnEstornar, btnImprimir, btnSalvar, btnCancelar, btnFechar})
        botoes->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcDescontos);
    layout->addWidget(pbProgresso);
    layout->addLayout(botoes);

    connect(btnNovo, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnNovoClick(); }, QStringLiteral("Novo Desconto")); });
    // Called without ExecutarAcao, unlike the buttons around it, because Salvar wraps the cycle's
    // save and the later update in their own actions.
    connect(btnSalvar, &QPushButton::clicked, this, [this] { Salvar(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnEstornar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnEstornarClick(); }, QStringLiteral("Estornar Descontos")); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnImprimirClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &TfrmDescontos::reject);
    connect(chkSelecao, &QCheckBox::toggled, this, [this](bool marcar) { MarcarTodas(marcar); });
    connect(chkEstornados, &QCheckBox::toggled, this, [this] { ExecutarAcao(this, [this] { Recarregar(); }); });
    // One connection serves both radio buttons: they share a parent, so Qt keeps them exclusive,
    // and choosing the percentage after the value unchecks rbValor and fires this too.
    connect(rbValor, &QRadioButton::toggled, this, [this] { TrocarTipo(); });
    // Connected after the tabs are added, because QTabWidget already emits currentChanged when the
    // first tab goes in, before the lists exist. The details tab shows the current discount only
    // outside an edit, otherwise it would overwrite what is being typed. Entering the discounts
    // tab reloads it, which is how a change of ticks reaches the list.
    connect(pcDescontos, &QTabWidget::currentChanged, this, [this](int aba) {
        if (aba == frmdescontos::AbaDetalhes && !FCiclo.EmEdicao())
            MostrarDescontoAtual();
        if (aba == frmdescontos::AbaDescontos)
            ExecutarAcao(this, [this] { Recarregar(); });
    });

    // The order matters: Recarregar reads the ticks and fills the discounts list, so MontarDividas
    // must have created both datasets first. DesenharEdicao comes last to put buttons, tabs and
    // fields into the state for viewing.
    MontarDividas();
    ExecutarAcao(this, [this] { Recarregar(); });
    LigarCiclo();
    DesenharEdicao();
}

// Defined here, not in the header, because the unique_ptr members need the complete types
// TConjuntoDados and TcxProgressControl to delete them, and the header only declares those.
TfrmDescontos::~TfrmDescontos() = default;

// Creates the fields of both datasets and attaches them to their grids. The debts are loaded here
// once; the discounts list stays empty until Recarregar.
void TfrmDescontos::MontarDividas()
{
    TConjuntoDados &d = *FListaDividas;
    CampoLista(d, QStringLiteral("SELECAO"), QMetaType::Bool, QStringLiteral("Selecionar"));
    CampoLista(d, QStringLiteral("REF_DIVIDA"), QMetaType::Int, QStringLiteral("Ref. Dívida"));
    CampoLista(d, QStringLiteral("ORIGEM"), QMetaType::QString, QStringLiteral("Origem"));
    CampoLista(d, QStringLiteral("IDA"), QMetaType::QString, QStringLiteral("IDA"));
    CampoLista(d, QStringLiteral("INSCORIGEM"), QMetaType::QString, QStringLiteral("Insc. Origem"));
    CampoLista(d, QStringLiteral("DEVEDOR"), QMetaType::QString, QStringLiteral("Devedor"));
    CampoDinheiroLista(d, QStringLiteral("VL_ATUAL"), QStringLiteral("Valor Atual"));
    CampoLista(d, QStringLiteral("SITUACAO"), QMetaType::QString, QStringLiteral("Situação"));
    CampoLista(d, QStringLiteral("ANOBASE"), QMetaType::QString, QStringLiteral("Ano Base"));
    CampoLista(d, QStringLiteral("PR_EXECUCAO"), QMetaType::QString, QStringLiteral("Processo Execução"));
    d.CriarDados();
    // The values follow the order of the fields declared above, and the leading true is the tick,
    // so each debt starts selected. Adding or moving a field means changing this row as well.
    for (const TDividaDesconto &v : TDescontos::Dividas(FDividas))
        AdicionarLinha(d, {true, v.Divida, v.Origem, v.Ida, v.InscOrigem, v.Devedor, v.VlAtual,
                           frmdescontos::Situacao(v.Situacao), v.AnoBase, v.PrExecucao});
    d.Primeiro();
    grdDividas->setModel(&d);
    grdDividas->DefinirEstiloColuna(QStringLiteral("SELECAO"),
                                    FExecucao ? TGradeKolt::TEstiloColuna::Marcacao
                                              : TGradeKolt::TEstiloColuna::MarcacaoEditavel);

    TConjuntoDados &l = *FListaDescontos;
    CampoLista(l, QStringLiteral("REF_DIVIDA"), QMetaType::Int, QStringLiteral("Dívida"));
    CampoLista(l, QStringLiteral("ID_DESCONTO"), QMetaType::Int, QStringLiteral("Nº"));
    CampoLista(l, QStringLiteral("PARCELA"), QMetaType::Int, QStringLiteral("Parcela"));
    CampoLista(l, QStringLiteral("DT_LANCAMENTO"), QMetaType::QDateTime, QStringLiteral("Lançamento"));
    CampoLista(l, QStringLiteral("PROCESSO"), QMetaType::QString, QStringLiteral("Processo"));
    CampoDinheiroLista(l, QStringLiteral("PORCENTAGEM"), QStringLiteral("Porcentagem"));
    CampoDinheiroLista(l, QStringLiteral("VALOR"), QStringLiteral("Valor"));
    CampoLista(l, QStringLiteral("ESTORNO"), QMetaType::QString, QStringLiteral("Estornado"));
    CampoLista(l, QStringLiteral("PR_EXECUCAO"), QMetaType::QString, QStringLiteral("Processo Execução"));
    // Position of the record in FLinhas. The grid is grouped by debt, so a row is traced back to
    // its full record through this field and not through its place on the screen.
    CampoLista(l, QStringLiteral("INDICE"), QMetaType::Int, QStringLiteral("Índice"), false);
    l.CriarDados();
    grdDescontos->setModel(&l);
    grdDescontos->DefinirAgrupamento({{QStringLiteral("REF_DIVIDA"), false}});
    grdDescontos->DefinirResumos({{QStringLiteral("VALOR"), TTipoResumo::Soma, QStringLiteral(",0.00")}});
}

// Collects the ticked debts by walking the dataset's own cursor, then puts the cursor back so that
// the grid's current row does not appear to move. The method is const, yet it does move the cursor
// of the dataset behind the pointer in between.
QList<int> TfrmDescontos::DividasSelecionadas() const
{
    QList<int> lista;
    TConjuntoDados &d = *FListaDividas;
    const int atual = d.Linha();
    for (int i = 0; i < d.Quantidade(); ++i) {
        d.IrPara(i);
        if (d.Valor(QStringLiteral("SELECAO")).toBool())
            lista.append(d.Valor(QStringLiteral("REF_DIVIDA")).toInt());
    }
    // A negative position means there was no current row to return to.
    if (atual >= 0)
        d.IrPara(atual);
    return lista;
}

// Writes the tick into each debt, one edit and post per row, and restores the cursor as
// DividasSelecionadas does. The discounts and totals are not recalculated here; that waits for the
// next Recarregar.
void TfrmDescontos::MarcarTodas(bool marcar)
{
    TConjuntoDados &d = *FListaDividas;
    const int atual = d.Linha();
    for (int i = 0; i < d.Quantidade(); ++i) {
        d.IrPara(i);
        d.Editar();
        d.DefinirValor(QStringLiteral("SELECAO"), marcar);
        d.Gravar();
    }
    if (atual >= 0)
        d.IrPara(atual);
}

// Reads the discounts of the ticked debts again and works out the totals and the ceiling for a new
// discount. It replaces FLinhas, so a reference or index into the old list is no longer valid
// afterwards.
void TfrmDescontos::Recarregar()
{
    const QList<int> dividas = DividasSelecionadas();
    FLinhas = TDescontos::Listar(dividas, FParcelas, chkEstornados->isChecked());
    TConjuntoDados &l = *FListaDescontos;
    l.Esvaziar();
    double total = 0;
    for (int i = 0; i < FLinhas.size(); ++i) {
        const TLinhaDesconto &v = FLinhas[i];
        // The final i is stored as INDICE. It must be the position in FLinhas, since the details
        // tab and the reversal use it to find the record.
        AdicionarLinha(l, {v.Divida, v.Id, v.Parcela, v.Lancamento,
                           v.ProcessoNumero.trimmed() + u'/' + v.ProcessoAno.trimmed(), v.Porcentagem, v.Valor,
                           v.Estornado ? QStringLiteral("Sim") : QStringLiteral("Não"), v.PrExecucao, i});
        // Reversed discounts may be listed but do not count in the total: with rows of 100, 50
        // reversed and 30, the total is 130.
        if (!v.Estornado)
            total += v.Valor;
    }
    grdDescontos->ExpandirTudo();
    const double saldo = TDescontos::Saldo(dividas);
    // For whole debts the ceiling is their balance; with instalments given it comes from
    // TDescontos::Maximo for those instalments alone. The balance label shows the figure for the
    // debts in both cases.
    FVlMaximo = FParcelas.isEmpty() ? saldo : TDescontos::Maximo(dividas, FParcelas);
    lbMaximo->setText(TextoDinheiro(FVlMaximo));
    lbTotal->setText(TextoDinheiro(total));
    lbSaldo->setText(TextoDinheiro(saldo));
}

// "Novo" opens the cycle's insert on the details tab, "Salvar" applies the
// discount, "Cancelar" drops it.
void TfrmDescontos::LigarCiclo()
{
    FCiclo.DefinirGerencia(true);
    // Sets up an empty entry. The ceiling comes from the last Recarregar, which is why
    // btnNovoClick reloads just before starting the cycle. With a ceiling of 0 the field accepts
    // nothing above 0, and the Gravar step then refuses the value.
    FCiclo.Passos.Inserir = [this] {
        rbValor->setChecked(true);
        edValor->setMaximum(FVlMaximo);
        edValor->setValue(0);
        edPorcentagem->setValue(0);
        edData->setDateTime(ServerNow());
        edProcesso->clear();
        edAno->clear();
        mmObs->clear();
        pcDescontos->setCurrentIndex(frmdescontos::AbaDetalhes);
        edValor->setFocus();
    };
    // Turns the fields into a TNovoDesconto and applies it. Only the chosen one of Valor and
    // Porcentagem is filled in, and it must be above zero, otherwise ERecusa stops the save. The
    // operation passed in is ignored, because this window only ever starts the cycle with Novo.
    FCiclo.Passos.Gravar = [this](TOperacao) {
        TNovoDesconto novo;
        novo.ProcessoNumero = edProcesso->text().trimmed();
        novo.ProcessoAno = edAno->text().trimmed();
        novo.Lancamento = edData->dateTime();
        novo.Obs = mmObs->toPlainText();
        if (rbValor->isChecked()) {
            if (edValor->value() <= 0)
                throw ERecusa(QStringLiteral("Preenchimento Obrigatório"),
                              QStringLiteral("Necessário o preenchimento do campo Valor!"));
            novo.Valor = edValor->value();
        } else {
            if (edPorcentagem->value() <= 0)
                throw ERecusa(QStringLiteral("Preenchimento Obrigatório"),
                              QStringLiteral("Necessário o preenchimento do campo Porcentagem!"));
            novo.Porcentagem = edPorcentagem->value();
        }
        // The ticks are read again at this point; they still match the ceiling because
        // DesenharEdicao disables the debts tab during an edit. FAlterou is set only afterwards,
        // so an exception from Aplicar does not report a change to the caller.
        TDescontos::Aplicar(DividasSelecionadas(), FParcelas, novo, FProgresso.get());
        FAlterou = true;
    };
    // Goes to the debts tab, whose selection triggers no reload; Salvar refreshes the list later
    // through AtualizarDividas. Cancelling goes to the discounts tab instead, and the tab handler
    // reloads it.
    FCiclo.Passos.Gravado = [this] { pcDescontos->setCurrentIndex(frmdescontos::AbaDividas); };
    FCiclo.Passos.Cancelar = [this] { pcDescontos->setCurrentIndex(frmdescontos::AbaDescontos); };
    FCiclo.Passos.Mudou = [this] { DesenharEdicao(); };
}

// Shows either the viewing buttons or Salvar and Cancelar, according to the cycle. The two list
// tabs are disabled during an edit so that neither the ticks nor the list can change under the
// discount being typed.
void TfrmDescontos::DesenharEdicao()
{
    const bool edicao = FCiclo.EmEdicao();
    btnNovo->setVisible(!edicao);
    btnEstornar->setVisible(!edicao);
    btnImprimir->setVisible(!edicao);
    btnFechar->setVisible(!edicao);
    btnSalvar->setVisible(edicao);
    btnCancelar->setVisible(edicao);
    pcDescontos->setTabEnabled(frmdescontos::AbaDividas, !edicao);
    pcDescontos->setTabEnabled(frmdescontos::AbaDescontos, !edicao);
    for (QWidget *w : std::initializer_list<QWidget *>{rbValor, edValor, edData, edProcesso, edAno, mmObs, btnModelo})
        w->setEnabled(edicao);
    // The percentage can be chosen only if the caller allowed it, so without that permission a new
    // discount stays on the value set by Inserir.
    rbPorcentagem->setEnabled(edicao && FUsarPercentual);
    // Must come after the loop above, which enables edValor for any edit; TrocarTipo then leaves
    // enabled only the field of the chosen type.
    TrocarTipo();
}

// Enables the field that matches the radio button and zeroes the other one. With 150.00 typed as a
// value, switching to percentage clears the 150.00. Outside an edit nothing is zeroed, so
// MostrarDescontoAtual can show the value and the percentage together.
void TfrmDescontos::TrocarTipo()
{
    const bool valor = rbValor->isChecked();
    edValor->setEnabled(FCiclo.EmEdicao() && valor);
    edPorcentagem->setEnabled(FCiclo.EmEdicao() && !valor);
    if (!FCiclo.EmEdicao())
        return;
    if (valor)
        edPorcentagem->setValue(0);
    else
        edValor->setValue(0);
}

// Shows the discount on the list's current row in the details tab, finding it in FLinhas through
// INDICE. With no current row the fields keep what they had.
void TfrmDescontos::MostrarDescontoAtual()
{
    const int linha = FListaDescontos->Linha();
    if (linha < 0)
        return;
    const TLinhaDesconto &v = FLinhas.value(FListaDescontos->Valor(QStringLiteral("INDICE")).toInt());
    (v.Porcentagem > 0 ? rbPorcentagem : rbValor)->setChecked(true);
    // This is ValorGravado, a different member from the Valor that the list and its total use.
    edValor->setValue(v.ValorGravado);
    edPorcentagem->setValue(v.Porcentagem);
    edData->setDateTime(v.Lancamento);
    edProcesso->setText(v.ProcessoNumero.trimmed());
    edAno->setText(v.ProcessoAno.trimmed());
    mmObs->setPlainText(v.Obs);
}

// Requires a ticked debt and a confirmation, whose text depends on whether instalments were given,
// before the entry opens.
void TfrmDescontos::btnNovoClick()
{
    if (DividasSelecionadas().isEmpty())
        throw ERecusa(QStringLiteral("Novo Desconto"), QStringLiteral("Selecione dívida(s) para aplicar desconto!"));
    const QString aviso = FParcelas.isEmpty()
                              ? QStringLiteral("Esta ação dará desconto a todas as\rdívidas selecionadas na aba Dívidas.")
                              : QStringLiteral("Esta ação dará desconto a\rtodas as parcelas selecionadas.");
    if (!Dialogos().Pergunta(QStringLiteral("Novo Desconto"), aviso + QStringLiteral("\rDeseja realmente continuar?")))
        return;
    // Ticks may have changed since the last load, so the ceiling is computed again before Inserir
    // copies it into the value field.
    Recarregar();
    FCiclo.Novo();
}

// Saves the entry and, only if that worked, updates the debts. The result tells reject whether the
// window may close; salvo starts as false so that a save cut short by an exception counts as not
// saved.
bool TfrmDescontos::Salvar()
{
    bool salvo = false;
    ExecutarAcao(this, [this, &salvo] { salvo = FCiclo.Salvar(); });
    if (salvo)
        AtualizarDividas();
    return salvo;
}

void TfrmDescontos::btnSalvarClick()
{
    Salvar();
}

void TfrmDescontos::btnCancelarClick()
{
    FCiclo.Cancelar();
}

// Brings the ticked debts up to date after a discount or a reversal, offers to cancel those that
// DividasZeradas returns, and reloads the list.
void TfrmDescontos::AtualizarDividas()
{
    const QList<int> dividas = DividasSelecionadas();
    // Kept outside the action so that refusals collected before its early return are still passed
    // to the dialog below.
    QList<TRecusaLote> recusas;
    ExecutarAcao(
        this,
        [&dividas, &recusas] {
            // When the update returns false, the question about zeroed debts is skipped, since it
            // depends on the updated amounts.
            if (!TDescontos::AtualizarDividas(dividas, &recusas))
                return;
            const QList<int> zeradas = TDescontos::DividasZeradas(dividas);
            if (!zeradas.isEmpty()
                && Dialogos().Pergunta(TDescontos::TituloCancelarZeradas, TDescontos::PerguntaCancelarZeradas))
                TDescontos::CancelarZeradas(zeradas);
        },
        QStringLiteral("Erro ao Atualizar Dívidas"));
    Dialogos().MostrarRecusas(recusas, IAtualizaDivida::TituloRecusas());
    ExecutarAcao(this, [this] { Recarregar(); });
}

// What is reversed depends on the open tab. On the discounts tab it is the selected rows, or all
// listed rows in execution mode; on the other two tabs, details included, it is the discounts of
// the ticked debts. Both paths end in the same filter, process prompt and reversal.
void TfrmDescontos::btnEstornarClick()
{
    QList<TLinhaDesconto> linhas;
    if (pcDescontos->currentIndex() == frmdescontos::AbaDescontos) {
        if (FLinhas.isEmpty() || (!FExecucao && grdDescontos->LinhasSelecionadasOrigem().isEmpty()))
            throw ERecusa(QStringLiteral("Estornar Descontos"), QStringLiteral("Selecione ao menos um desconto para estornar!"));
        if (!Dialogos().Pergunta(QStringLiteral("Estornar Descontos"),
                                 FExecucao ? QStringLiteral("Deseja realmente estornar todos os descontos listados?")
                                           : QStringLiteral("Deseja realmente estornar todos os descontos selecionados?")))
            return;
        if (FExecucao) {
            linhas = FLinhas;
        } else {
            // The grid gives source rows, so each one is made current in the dataset and its
            // INDICE leads to the record in FLinhas.
            for (const int linha : grdDescontos->LinhasSelecionadasOrigem()) {
                FListaDescontos->IrPara(linha);
                linhas.append(FLinhas.value(FListaDescontos->Valor(QStringLiteral("INDICE")).toInt()));
            }
        }
    } else {
        if (!FExecucao && DividasSelecionadas().isEmpty())
            throw ERecusa(QStringLiteral("Estornar Descontos"),
                          QStringLiteral("Selecione ao menos uma dívida para estornar os descontos!"));
        if (!Dialogos().Pergunta(QStringLiteral("Estornar Descontos"),
                                 FExecucao ? QStringLiteral("Deseja realmente estornar todos os descontos de todas as dívidas?")
                                           : QStringLiteral("Deseja realmente estornar os descontos das dívidas selecionadas?")))
            return;
        // The list may predate the latest ticks, so it is read again before all of it is taken.
        // Given instalments still restrict it.
        Recarregar();
        if (FLinhas.isEmpty())
            throw ERecusa(QStringLiteral("Estornar Descontos"), QStringLiteral("Não há descontos para estornar!"));
        linhas = FLinhas;
    }
    // Rows already reversed have nothing to reverse.
    QList<TLinhaDesconto> ativas;
    for (const TLinhaDesconto &l : linhas)
        if (!l.Estornado)
            ativas.append(l);
    if (ativas.isEmpty())
        throw ERecusa(QStringLiteral("Estornar Descontos"), QStringLiteral("Não há descontos para estornar!"));
    // The process is asked for only when there is something to reverse, and leaving the prompt
    // unconfirmed ends here with nothing changed.
    TInfoOcorrencia processo = PegarProcesso(true, 209, QString(), nullptr);
    if (!processo.Confirmado)
        return;
    TDescontos::Estornar(ativas, processo, FProgresso.get());
    // Set before the debts are updated, so the caller learns of the reversal even if that update
    // runs into trouble.
    FAlterou = true;
    AtualizarDividas();
    Dialogos().Mensagem(QStringLiteral("Estornar Descontos"), QStringLiteral("Descontos estornados com sucesso!"),
                        IDialogos::TIcone::Informacao);
}

void TfrmDescontos::btnImprimirClick()
{
    PrintGrid(*grdDescontos, QStringLiteral("Relatório de Abatimento da Dívida"), QString(), true, 0);
}

// Qt sends Esc and the window's close button here too, so an open entry cannot be lost without a
// question. Cancel keeps the window open, yes closes it only if Salvar succeeds, and no drops the
// entry before closing.
void TfrmDescontos::reject()
{
    if (FCiclo.EmEdicao()) {
        const int resposta = PerguntarAlteracoesNaoSalvas(windowTitle());
        if (resposta == IDialogos::mrCancelar)
            return;
        if (resposta == IDialogos::mrSim && !Salvar())
            return;
        if (resposta == IDialogos::mrNao)
            FCiclo.Cancelar();
    }
    QDialog::reject();
}

// The dialog's own result is ignored; the answer is FAlterou, because the window closes through
// reject even after discounts were saved.
bool TfrmDescontos::Descontar(bool AExecucao, bool AUsarPercentual, const QList<int> &AListaParcelas,
                              const QList<int> &AListaDividas, QWidget *pai)
{
    TfrmDescontos janela(AExecucao, AUsarPercentual, AListaParcelas, AListaDividas, pai);
    janela.exec();
    return janela.Alterou();
}

void TfrmDescontos::btnModeloClick()
{
    // The chosen text replaces the whole note, including anything already typed, and only if the
    // other window set Transfere.
    TF_Historico_Padrao modelos(this);
    modelos.exec();
    if (modelos.Transfere)
        mmObs->setPlainText(modelos.Texto());
}
