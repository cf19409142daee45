/*
 * Reactivates in bulk the agreements listed by a data dictionary grid over KOLT_LDIVIDA. The combo
 * box sets a fixed condition on the list, "Filtrar" adds the clerk's own filter and releases
 * "Executar", and that button passes the key of each listed row to TReativacaoEmLote. Refusals are
 * shown on a second page without a visible tab. Botoes derives the state of "Executar" from
 * FExecutarLiberado, the grid and FLoteUnico, so it is called after a change to the list or the
 * flag.
 */
#include "frmReativacaoEmLote.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeDicionario.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosPagamentos.h"
#include "ReativacaoEmLote.h"
#include "ServicosDicionario.h"
#include "cxProgressControl.h"

#include <QComboBox>
#include <QPair>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

const QString freat_Titulo = QStringLiteral("Reativação");
const QString freat_TituloFim = QStringLiteral("Fim de Processamento");

} // namespace

TfrmReativacaoEmLote::TfrmReativacaoEmLote(QWidget *pai)
    : TF_Padrao(freat_Titulo, pai)
{
    setObjectName(QStringLiteral("frmReativacaoEmLote"));
    setWindowTitle(freat_Titulo);
    // The widgets must exist first: the progress control and the dictionary grid built below are
    // given pbProgresso and grdDividas.
    MontarJanela();
    FProgresso = std::make_unique<TcxProgressControl>(pbProgresso);
    FDicionario = std::make_unique<TDicionario_Dados>();
    FDicionario->Table = QStringLiteral("KOLT_LDIVIDA");
    FDicionario->KeyField = QStringLiteral("D000");
    FDicionario->Options = TDicionario_Dados::ddUseFilter;
    FGradeDicionario = std::make_unique<TGradeDicionario>(*FDicionario, *grdDividas, objectName());
    ExecutarAcao(this, [this] {
        // The condition is set before activation, so the first load is already restricted. False
        // matches the "Não" that MontarJanela preselects.
        FDicionario->SetExternalFilter(TReativacaoEmLote::Condicao(false));
        if (!FDicionario->Activate())
            return;
        // Reached only with an active dictionary, as the columns and texts depend on its data set.
        // If activation fails, the window still opens and Botoes leaves "Executar" disabled.
        FGradeDicionario->Montar();
        DefinirTextos();
        // The batch becomes a filter field only where the payment parameters turn on cancellation
        // batches, and only if the dictionary has a filter object.
        if (TParametrosPagamentos::Ler().LoteCancelamentoAcordos
            && FDicionario->FilterObj())
            FDicionario->FilterObj()->AddCampos(TReativacaoEmLote::ExpressaoLoteCancelamento(),
                                                QStringLiteral("Lote de Cancelamento"), u'N', 10, 0,
                                                QStringLiteral("nil"), QStringLiteral("ECNORMAL"));
    }, freat_Titulo);
    Botoes();
    resize(900, 560);
}

TfrmReativacaoEmLote::~TfrmReativacaoEmLote()
{
    // Done in the destructor body, while the grid and the FGradeDicionario that refer to the
    // dictionary are still alive; members and child widgets are destroyed after it.
    FDicionario->Deactivate();
}

void TfrmReativacaoEmLote::MontarJanela()
{
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    // "Não" is selected before the signal is connected further down. Otherwise AplicarOpcoes would
    // run here and use FDicionario, which the constructor creates only after this method.
    ComboBox1->setCurrentIndex(1);
    pcPaginas = new QTabWidget(this);
    // With the tabs hidden the pages change by code alone: BT_FiltrarClick returns to the list and
    // BT_AcordoClick opens the refusals.
    pcPaginas->tabBar()->hide();
    grdDividas = new TGradeKolt(pcPaginas);
    grdDividas->setObjectName(QStringLiteral("grdDividas"));
    auto *paginaRecusas = new QWidget(pcPaginas);
    mmRecusas = new QPlainTextEdit(paginaRecusas);
    mmRecusas->setObjectName(QStringLiteral("mmRecusas"));
    mmRecusas->setReadOnly(true);
    auto *recusas = new QVBoxLayout(paginaRecusas);
    recusas->addWidget(new QLabel(QStringLiteral("Acordos não reativados"), paginaRecusas));
    recusas->addWidget(mmRecusas);
    pcPaginas->addTab(grdDividas, QStringLiteral("Dívidas"));
    pcPaginas->addTab(paginaRecusas, QStringLiteral("Acordos não reativados"));
    pbProgresso = new QProgressBar(this);
    pbProgresso->setVisible(false);
    BT_Filtrar = new QPushButton(QStringLiteral("&Filtrar"), this);
    BT_Acordo = new QPushButton(QStringLiteral("Executar"), this);
    BT_Fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BT_Filtrar->setObjectName(QStringLiteral("BT_Filtrar"));
    BT_Acordo->setObjectName(QStringLiteral("BT_Acordo"));
    BT_Fechar->setObjectName(QStringLiteral("BT_Fechar"));
    BT_Filtrar->setIcon(IconeFiltro(0));
    ImgBotao(BT_Acordo, 11);
    ImgBotao(BT_Fechar, 24);

    auto *opcoes = new QHBoxLayout;
    opcoes->addWidget(new QLabel(QStringLiteral("Em Execução Fiscal:"), this));
    opcoes->addWidget(ComboBox1);
    opcoes->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BT_Filtrar);
    botoes->addStretch();
    botoes->addWidget(BT_Acordo);
    botoes->addWidget(BT_Fechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(opcoes);
    layout->addWidget(pcPaginas, 1);
    layout->addWidget(pbProgresso);
    layout->addLayout(botoes);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { ExecutarAcao(this, [this] { AplicarOpcoes(); }, freat_Titulo); });
    connect(BT_Filtrar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { BT_FiltrarClick(); }, freat_Titulo); });
    connect(BT_Acordo, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { BT_AcordoClick(); }, freat_Titulo); });
    connect(BT_Fechar, &QPushButton::clicked, this, &QWidget::close);
}

// The codes of the list read as the clerk knows them.
void TfrmReativacaoEmLote::DefinirTextos()
{
    TConjuntoDados *grade = FDicionario->GridDataSet();
    if (!grade)
        return;
    // Reads the raw value under the edit role, since the text functions expect the code itself; a
    // missing column gives an invalid value. The pointer is captured by copy because the cell
    // functions outlive this method.
    const auto valor = [grade](int linha, const QString &campo) {
        const int coluna = grade->IndiceCampo(campo);
        return coluna < 0 ? QVariant() : grade->index(linha, coluna).data(Qt::EditRole);
    };
    using TTexto = std::function<QString(const QVariant &)>;
    // Pairs a field with the function that words its code. The last three capture this because
    // they use the FTextos member, while the first two need no object.
    const QList<QPair<QString, TTexto>> textos = {
        {QStringLiteral("D016"), [](const QVariant &v) { return TTextosReativacao::Ajuizamento(v); }},
        {QStringLiteral("D029"), [](const QVariant &v) { return TTextosReativacao::Status(v); }},
        {QStringLiteral("D002"), [this](const QVariant &v) { return FTextos.LivroDivida(v); }},
        {QStringLiteral("D026"), [this](const QVariant &v) { return FTextos.LivroExecucao(v); }},
        {QStringLiteral("D011"), [this](const QVariant &v) { return FTextos.Pessoa(v); }},
    };
    for (const TCampo &campo : grade->Campos()) {
        for (const auto &[nome, texto] : textos) {
            // Names are compared without regard to case, but the grid is given the data set's own
            // spelling, so a field declared as "d016" still gets its text under the name the grid
            // knows.
            if (campo.Nome.compare(nome, Qt::CaseInsensitive) != 0)
                continue;
            const QString coluna = campo.Nome;
            // The text the grid offers is ignored and the cell is worded from the raw value. The
            // lambda holds its own copies, as the list of functions ends with this method.
            grdDividas->DefinirTextoCelula(coluna, [valor, coluna, texto](int linha, const QString &) {
                return texto(valor(linha, coluna));
            });
        }
    }
}

void TfrmReativacaoEmLote::AplicarOpcoes()
{
    // There is nothing to refresh if activation failed in the constructor.
    if (!FDicionario->Active())
        return;
    // Item 0 is "Sim", so index 0 passes true and index 1 passes false. The order of the items in
    // MontarJanela must not change without this test.
    FDicionario->SetExternalFilter(TReativacaoEmLote::Condicao(ComboBox1->currentIndex() == 0));
    FDicionario->Refresh();
    Botoes();
}

void TfrmReativacaoEmLote::BT_FiltrarClick()
{
    // Brings the list back in case the refusals of the last run are still showing.
    pcPaginas->setCurrentIndex(0);
    if (!FDicionario->Active() || !FDicionario->FilterExecute())
        return;
    const QString filtro = FDicionario->FilterObj() ? FDicionario->FilterObj()->Resultado : QString();
    // A filter made only of spaces counts as none and keeps icon 0; any other text shows icon 1.
    BT_Filtrar->setIcon(IconeFiltro(filtro.trimmed().isEmpty() ? 0 : 1));
    // Even a blank filter releases the run: what counts is that the clerk went through the filter
    // since the last one. If FilterExecute returns false, neither the icon nor the release
    // changes.
    FExecutarLiberado = true;
    Botoes();
}

void TfrmReativacaoEmLote::Botoes()
{
    const TConjuntoDados *grade = FDicionario && FDicionario->Active() ? FDicionario->GridDataSet() : nullptr;
    // Needs a filter done, an active list with at least one row and no run in progress; if one of
    // these fails, the button is disabled.
    BT_Acordo->setEnabled(FExecutarLiberado && grade && grade->Quantidade() > 0 && !FLoteUnico.EmExecucao());
}

QList<int> TfrmReativacaoEmLote::DividasListadas() const
{
    QList<int> dividas;
    TConjuntoDados *grade = FDicionario->Active() ? FDicionario->GridDataSet() : nullptr;
    if (!grade)
        return dividas;
    // Comes before the loop so that rowCount covers the whole list and not just the rows fetched
    // so far; otherwise agreements the clerk confirmed could be left out.
    grade->LerTodas();
    const int coluna = grade->IndiceCampo(QStringLiteral("D000"));
    for (int linha = 0; linha < grade->rowCount(); ++linha)
        dividas.append(grade->index(linha, coluna).data(Qt::EditRole).toInt());
    return dividas;
}

void TfrmReativacaoEmLote::BT_AcordoClick()
{
    mmRecusas->clear();
    if (!Dialogos().Pergunta(QStringLiteral("Reativar Acordos"),
                             QStringLiteral("Confirma a reativação de todos os registros exibidos no Grid?")))
        return;
    // The keys are collected before the run starts, so it works on a fixed list whatever happens
    // to the grid meanwhile.
    const QList<int> dividas = DividasListadas();
    FLoteUnico.Executar([&] {
        ComboBox1->setEnabled(false);
        pbProgresso->setVisible(true);
        // Clearing FExecutarLiberado forces a new pass through the filter before the next run,
        // after a failure as well as a success, since the listed rows may no longer be the ones to
        // reactivate.
        const auto restaurar = [this] {
            pbProgresso->setVisible(false);
            ComboBox1->setEnabled(true);
            FExecutarLiberado = false;
            Botoes();
        };
        // Declared outside the action because its refusals are read after ExecutarAcao returns.
        TReativacaoEmLote run(FProgresso.get());
        const bool feito = ExecutarAcao(this, [&] {
            try {
                // Only EKoltErro is reworded, with its own message kept as the last line; other
                // exceptions reach ExecutarAcao as they are.
                run.Executar(dividas);
            } catch (const EKoltErro &erro) {
                // The clerk is told that none of the selection was reactivated.
                throw ERecusa(QStringLiteral("Erro"),
                              QStringLiteral("Ocorreu um erro interno.\rAs Reativações selecionadas não foram feitas!!!")
                                  + QStringLiteral("\r") + erro.Mensagem());
            }
        });
        // Runs before the early return and the messages, so the window is restored whatever the
        // outcome.
        restaurar();
        if (!feito)
            return;
        // A run can finish and still have refused some agreements, so success is announced only
        // when the list of refusals is empty.
        if (run.Recusas().isEmpty()) {
            Dialogos().Mensagem(freat_TituloFim, QStringLiteral("Todos os acordos selecionados foram Reativados!!!"),
                                IDialogos::TIcone::Informacao);
            return;
        }
        // One refusal goes on each line, and the page is opened before the message so that the
        // list it mentions is already in view.
        mmRecusas->setPlainText(run.Recusas().join(QLatin1Char('\n')));
        pcPaginas->setCurrentIndex(1);
        Dialogos().Mensagem(freat_TituloFim,
                            QStringLiteral("Nem todos os acordos selecionados foram Reativados!!!\rVerifique as "
                                           "pendências na lista a seguir"),
                            IDialogos::TIcone::Informacao);
    });
}

#include "moc_frmReativacaoEmLote.cpp"
