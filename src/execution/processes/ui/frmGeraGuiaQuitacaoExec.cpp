/*
 * Window that lists execution processes, shows the debts of the selected ones and generates a
 * discharge guide (Guia de Quitação) for them. The static GerarGuiaQuitacao functions create it,
 * open the list by inscription or by condition, and show it. From there the selection in the upper
 * grid drives everything: it refills Dividas and supplies the processes of the request. Gerar
 * checks that request, generates the guide and offers to print it. Refused input and blocked
 * processes leave the window open for a correction, while a finished guide or a failed generation
 * closes it.
 */
#include "frmGeraGuiaQuitacaoExec.h"

#include "AcaoJanela.h"
#include "CampoData.h"
#include "Despachante.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FormulaGuia.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "GuiaQuitacaoExecucao.h"
#include "ImagensPadrao.h"
#include "ImprimirGuiaQuita.h"
#include "ResponsavelGuia.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const QString ggqe_Titulo = QStringLiteral("Gerar Guia de Quitação");

// Turns the blocks into a small dataset, one row per block, and shows it in the alert grid. The
// dataset is local, so the alert must be done with it when FormAlertaGrid returns.
void ggqe_MostrarBloqueios(const QList<TBloqueioQuitacaoExec> &bloqueios)
{
    TConjuntoDados log(QStringLiteral("cdsLog"));
    log.AdicionarCampo(NovoCampo(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("ID Execução")));
    log.AdicionarCampo(NovoCampo(QStringLiteral("PROCESSO"), QMetaType::QString, QStringLiteral("Processo"), true, 30));
    log.AdicionarCampo(NovoCampo(QStringLiteral("DIVIDA"), QMetaType::Int, QStringLiteral("Ref. Dívida")));
    log.AdicionarCampo(NovoCampo(QStringLiteral("LOG"), QMetaType::QString, QStringLiteral("Ocorrência"), true, 200));
    log.CriarDados();
    for (const TBloqueioQuitacaoExec &b : bloqueios) {
        log.Adicionar();
        log.DefinirValor(QStringLiteral("ID"), b.Execucao);
        log.DefinirValor(QStringLiteral("PROCESSO"), b.Processo);
        log.DefinirValor(QStringLiteral("DIVIDA"), b.Divida);
        log.DefinirValor(QStringLiteral("LOG"), b.Log);
        log.Gravar();
    }
    log.Primeiro();
    Dialogos().FormAlertaGrid(log, QStringLiteral("Validação de Guia"),
                              QStringLiteral("Os seguintes processos de execução impedem a geração de guia"),
                              QStringLiteral("ID"), {}, QString(), 50);
}

} // namespace

TfrmGeraGuiaQuitacaoExec::TfrmGeraGuiaQuitacaoExec(QWidget *dono) : TF_Padrao(ggqe_Titulo, dono)
{
    setObjectName(QStringLiteral("frmGeraGuiaQuitacaoExec"));
    resize(820, 520);
    // The fields are defined before the grids receive the datasets as models, so that the bands
    // and totals below find their columns by name.
    CamposProcessosQuitacaoExec(Processos);
    CamposDividasQuitacaoExec(Dividas);

    grdProcessos = new TGradeKolt(this);
    grdProcessos->setObjectName(QStringLiteral("grdProcessos"));
    grdProcessos->setModel(&Processos);
    grdProcessos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdProcessos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdProcessos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdProcessos->DefinirBandas({{QStringLiteral("Selecione o(s) processo(s) para gerar a guia"),
                                  {QStringLiteral("PR_EXECUCAO"), QStringLiteral("PR_EXECUCAO_ANO"), QStringLiteral("PT_FORUM"),
                                   QStringLiteral("PT_FORUM_ANO"), QStringLiteral("ID_LOTE"), QStringLiteral("VL_ATUALIZADO"),
                                   QStringLiteral("SEQUENCIA"), QStringLiteral("SEQUENCIA_ANO")}}});
    // The total of this column runs over the updated value of the listed processes.
    grdProcessos->DefinirResumos({{QStringLiteral("VL_ATUALIZADO"), TTipoResumo::Soma, QStringLiteral(",0.00"), true, false}});

    grdDividas = new TGradeKolt(this);
    grdDividas->setObjectName(QStringLiteral("grdDividas"));
    grdDividas->setModel(&Dividas);
    grdDividas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDividas->DefinirBandas({{QStringLiteral("Dividas do Processo"),
                                {QStringLiteral("D000"), QStringLiteral("D009"), QStringLiteral("D010"), QStringLiteral("D001"),
                                 QStringLiteral("D019"), QStringLiteral("TRIBUTO"), QStringLiteral("D004"),
                                 QStringLiteral("D025"), QStringLiteral("D045")}}});
    grdDividas->DefinirResumos({{QStringLiteral("D009"), TTipoResumo::Soma, QStringLiteral(",0.00"), true, false},
                                {QStringLiteral("D010"), TTipoResumo::Soma, QStringLiteral(",0.00"), true, false}});

    edtVencimento = NovoCampoDataVazia(this, QStringLiteral("edtVencimento"));
    // Starts at the server's date, the earliest one that VencimentoDigitado and Gerar accept.
    MostrarDataNoCampo(edtVencimento, ServerNow().date());
    pnlResponsavel = new TResponsavelGuia(this);
    pnlResponsavel->setVisible(TResponsavelGuia::Visivel());
    btnGerar = new QPushButton(QStringLiteral("&Gerar"), this);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    // Stays disabled until ListaAberta has loaded the processes.
    btnGerar->setEnabled(false);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    ImgBotao(btnGerar, 38);
    ImgBotao(btnFechar, 24);

    auto *divisor = new QSplitter(Qt::Vertical, this);
    divisor->addWidget(grdProcessos);
    divisor->addWidget(grdDividas);
    auto *barra = new QHBoxLayout;
    barra->addWidget(new QLabel(QStringLiteral("Vencimento: "), this));
    barra->addWidget(edtVencimento);
    barra->addStretch();
    barra->addWidget(btnGerar);
    barra->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(divisor, 1);
    layout->addWidget(pnlResponsavel);
    layout->addLayout(barra);

    // setModel gives the grid a new selection model, so this connection has to come after it.
    // Setting another model later would leave the connection on the old one.
    connect(grdProcessos->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SelecaoMudou(); });
    connect(edtVencimento, &QDateTimeEdit::editingFinished, this, [this] { VencimentoDigitado(); });
    connect(btnGerar, &QPushButton::clicked, this, [this] { Gerar(); });
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
}

TfrmGeraGuiaQuitacaoExec::~TfrmGeraGuiaQuitacaoExec()
{
    // The child grids are destroyed by the base class after the datasets of this class, so they
    // have to let go of their models first.
    grdProcessos->setModel(nullptr);
    grdDividas->setModel(nullptr);
}

TfrmGeraGuiaQuitacaoExec *TfrmGeraGuiaQuitacaoExec::GerarGuiaQuitacao(const QString &inscricao)
{
    // Created without an owner and filled before it is shown; Mostrar then decides who deletes it.
    auto *janela = new TfrmGeraGuiaQuitacaoExec();
    janela->Abrir(inscricao);
    return Mostrar(janela);
}

TfrmGeraGuiaQuitacaoExec *TfrmGeraGuiaQuitacaoExec::GerarGuiaQuitacao(const TCondicaoGuiaProcesso &condicao)
{
    auto *janela = new TfrmGeraGuiaQuitacaoExec();
    janela->Abrir(condicao);
    return Mostrar(janela);
}

TfrmGeraGuiaQuitacaoExec *TfrmGeraGuiaQuitacaoExec::Mostrar(TfrmGeraGuiaQuitacaoExec *janela)
{
    // With a main window area, the window goes in as an MDI child and the QMdiSubWindow becomes
    // its parent. Without one it stands alone and has no owner, so it must delete itself on
    // closing. In that case the returned pointer is valid only until the window closes.
    if (TDespachante *despachante = Despachante(); despachante && despachante->Area()) {
        despachante->Area()->addSubWindow(janela)->show();
        return janela;
    }
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->show();
    return janela;
}

void TfrmGeraGuiaQuitacaoExec::Abrir(const QString &inscricao)
{
    AbrirProcessosQuitacaoExec(Processos, inscricao);
    ListaAberta();
}

void TfrmGeraGuiaQuitacaoExec::Abrir(const TCondicaoGuiaProcesso &condicao)
{
    // The condition text and its values are passed separately and must come from the same object,
    // so that they belong together.
    AbrirProcessosQuitacaoExec(Processos, condicao.Condicao, condicao.Valores);
    ListaAberta();
}

void TfrmGeraGuiaQuitacaoExec::ListaAberta()
{
    // Order matters: selectAll can only mark rows the dataset already holds, so all of them are
    // read first.
    Processos.LerTodas();
    grdProcessos->selectAll();
    // An empty list causes no selectionChanged signal, so the debts are opened here directly;
    // Dividas is then opened for no process at all.
    SelecaoMudou();
    // Enabled even when the list came out empty; Gerar itself refuses an empty selection.
    btnGerar->setEnabled(true);
}

QList<int> TfrmGeraGuiaQuitacaoExec::Selecionados() const
{
    QList<int> processos;
    const int coluna = Processos.IndiceCampo(QStringLiteral("ID_EXECUCAO"));
    // These numbers index Processos directly, so they must be rows of the dataset and not
    // positions in the grid, which may differ. EditRole asks for the stored value instead of the
    // formatted text.
    for (int linha : grdProcessos->LinhasSelecionadasOrigem())
        processos.append(Processos.index(linha, coluna).data(Qt::EditRole).toInt());
    return processos;
}

void TfrmGeraGuiaQuitacaoExec::SelecaoMudou()
{
    // Reopens Dividas for the whole selection, so two selected processes show the debts of both
    // and the totals below cover the two together.
    ExecutarAcao(this, [this] { AbrirDividasQuitacaoExec(Dividas, Selecionados()); });
}

void TfrmGeraGuiaQuitacaoExec::VencimentoDigitado()
{
    const QDate hoje = ServerNow().date();
    const QDate data = DataDoCampo(edtVencimento);
    // An empty or incomplete date is left alone here, and today itself is accepted. With today at
    // 10/03, typing 09/03 brings the message and puts 10/03 back.
    if (!data.isValid() || data >= hoje)
        return;
    Dialogos().Mensagem(QStringLiteral("Atenção!!!"),
                        QStringLiteral("A Data não pode ser menor que %1.").arg(hoje.toString(QStringLiteral("dd/MM/yyyy"))),
                        IDialogos::TIcone::Erro);
    MostrarDataNoCampo(edtVencimento, hoje);
}

void TfrmGeraGuiaQuitacaoExec::Gerar()
{
    ExecutarAcao(this, [this] {
        // A return inside this lambda ends only the action; the window stays open with its
        // selection.
        if (!ConfirmarDataDigitada(edtVencimento))
            return;
        TPedidoQuitacaoExec pedido;
        pedido.Processos = Selecionados();
        pedido.Vencimento = DataDoCampo(edtVencimento);
        // The person is taken only from a panel that is on screen; when the panel is hidden, 0
        // goes into the request.
        pedido.Responsavel = pnlResponsavel->isVisible() ? pnlResponsavel->Pessoa() : 0;
        const QDate hoje = ServerNow().date();
        // Tested again because VencimentoDigitado lets an empty date pass. The same hoje is handed
        // to the generation below, so the check and the guide use one date even if midnight falls
        // between them.
        if (!pedido.Vencimento.isValid() || pedido.Vencimento < hoje)
            throw ERecusa(ggqe_Titulo, QStringLiteral("A Data não pode ser menor que %1.")
                                           .arg(hoje.toString(QStringLiteral("dd/MM/yyyy"))));
        if (pedido.Processos.isEmpty())
            throw ERecusa(ggqe_Titulo, QStringLiteral("Selecione um processo de execução para gerar a guia!"));
        // Asked before the formulas are fetched, so a blocked request stops here with the list of
        // reasons, and the user can deselect those processes and try again.
        const QList<TBloqueioQuitacaoExec> bloqueios = BloqueiosQuitacaoExecucao(pedido.Processos);
        if (!bloqueios.isEmpty()) {
            ggqe_MostrarBloqueios(bloqueios);
            return;
        }
        pedido.FormulaExecucao = FormulaGuiaOuEscolha(QStringLiteral("FORMEXEA"), tipoFormulaGuiaExecucao);
        pedido.FormulaDivida = FormulaGuiaOuEscolha(QStringLiteral("FORMDIVA"), tipoFormulaGuiaDivida);
        TResultadoQuitacaoExec resultado;
        // From here a failure closes the window, unlike the refusals above. ERecusa is caught
        // first so that it goes on with its own title and text; any other EKoltErro is wrapped in
        // a refusal that carries its message. Both are thrown again for ExecutarAcao to deal with.
        try {
            resultado = GerarGuiaQuitacaoExecucao(pedido, hoje);
        } catch (const ERecusa &) {
            FecharJanela();
            throw;
        } catch (const EKoltErro &erro) {
            FecharJanela();
            throw ERecusa(QStringLiteral("Erro!!!"), QStringLiteral("Erro ao gerar Guia de Quitação com a Mensagem: \n"
                                                                   "Mensagem: ")
                                                        + erro.Mensagem());
        }
        // The generation can report blocks of its own without throwing, even though the earlier
        // check found none. They are shown the same way and no guide number is kept.
        if (!resultado.Bloqueios.isEmpty()) {
            ggqe_MostrarBloqueios(resultado.Bloqueios);
            return;
        }
        // Stored only after a generation without blocks. Printing is optional: the window closes
        // after either answer, because the guide exists by then.
        FGuia = resultado.Guia;
        if (Dialogos().Pergunta(QStringLiteral("Imprimir Guia"), QStringLiteral("Guia gerada com sucesso. Deseja imprimir agora?")))
            ImprimirGuiaQuita(FGuia, 7);
        FecharJanela();
    }, ggqe_Titulo, IDialogos::TIcone::Erro);
}
