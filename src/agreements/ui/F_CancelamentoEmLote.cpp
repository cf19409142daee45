/*
 * Cancels in one run the agreements of the debts listed in a dictionary-driven grid. The two
 * options build the external condition of the list, and the filter dialog narrows it further and
 * releases the run button. The run takes the debts from the grid, asks for confirmation, a process
 * and optionally an execution batch, and hands them to TCancelamentoEmLote with the progress bar.
 * Refused debts are collected and shown at the end. Botoes holds the rule for the run button and
 * is called after each step that may change it.
 */
#include "F_CancelamentoEmLote.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CancelaAcordoProcesso.h"
#include "CancelamentoEmLote.h"
#include "ConjuntoDados.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "Fabricas.h"
#include "GradeDicionario.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "NovoLoteExecucao.h"
#include "ServicosDicionario.h"
#include "cxProgressControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The first title heads the window and the errors of its options and filter, the second the errors
// of the run itself.
const QString fcanclote_Titulo = QStringLiteral("Cancelamento");
const QString fcanclote_TituloRun = QStringLiteral("Cancelamento de Acordos");

} // namespace

TF_CancelamentoEmLote::TF_CancelamentoEmLote(QWidget *pai)
    : TF_Padrao(fcanclote_Titulo, pai)
{
    setObjectName(QStringLiteral("F_CancelamentoEmLote"));
    setWindowTitle(fcanclote_Titulo);
    // The widgets come first: the progress control needs the bar and the dictionary grid needs the
    // grid widget.
    MontarJanela();
    FProgresso = std::make_unique<TcxProgressControl>(pbProgresso);
    FDicionario = std::make_unique<TDicionario_Dados>();
    FDicionario->Table = QStringLiteral("KOLT_LDIVIDA");
    FDicionario->KeyField = QStringLiteral("D000");
    FDicionario->Options = TDicionario_Dados::ddUseFilter;
    FGradeDicionario = std::make_unique<TGradeDicionario>(*FDicionario, *grdDividas, objectName());
    ckAdicionaExecucao->setVisible(Acessos().Conferir(QStringLiteral("KOLT_GERE_EXCAO")));
    ExecutarAcao(this, [this] {
        // The two false values match the initial "Não" and the unchecked payment box. The
        // condition is set before Activate so that the first load is already restricted.
        FDicionario->SetExternalFilter(TCancelamentoEmLote::Condicao(false, false));
        if (!FDicionario->Activate())
            return;
        FGradeDicionario->Montar();
        // The agreement type of the debt's agreement carnê, as a filter field.
        if (TConstrutorDeFiltro *filtro = FDicionario->FilterObj()) {
            // The field text opens a subquery that the value of each type closes. For type 7 with
            // an equals sign between them, the pieces read "((select count(1) from KOLT_CARNES C
            // where C.TIPO_CARNE = 7 and C.REFERENCIAL = A.D012) > 0)". The parentheses balance
            // only when both halves are joined, so change them together.
            filtro->AddCampos(QStringLiteral("((select count(1) from KOLT_CARNES C where C.TIPO_CARNE"),
                              QStringLiteral("Tipo de Carnê"), u'N', 10, 0, QStringLiteral("TIPOCARNECANC"),
                              QStringLiteral("ECNORMAL"));
            TConsulta tipos(AliasPadrao);
            tipos.Preparar(QStringLiteral("select REFERENCIAL, DESCRICAO from KOLT_TIPO_CARNE order by DESCRICAO"));
            tipos.Executar();
            // The description is what the clerk sees, and the code with the rest of the subquery
            // is the value behind it. TIPOCARNECANC ties these entries to the field added above.
            while (tipos.Proximo())
                filtro->AddTabela(QStringLiteral("TIPOCARNECANC"), tipos.Valor(1).toString().trimmed(), u'N',
                                  QString::number(tipos.Valor(0).toInt())
                                      + QStringLiteral(" and C.REFERENCIAL = A.D012) > 0)"));
        }
    }, fcanclote_Titulo);
    Botoes();
    resize(900, 560);
}

TF_CancelamentoEmLote::~TF_CancelamentoEmLote()
{
    // Done while the grid still exists: as a child widget it is deleted only later, in the QWidget
    // destructor.
    FDicionario->Deactivate();
}

void TF_CancelamentoEmLote::MontarJanela()
{
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    // Chosen before the signals are connected, because AplicarOpcoes uses FDicionario, which does
    // not exist yet while the window is being built.
    ComboBox1->setCurrentIndex(1);
    ckComPagamento = new QCheckBox(QStringLiteral("Carnês com Pagamento"), this);
    ckComPagamento->setObjectName(QStringLiteral("ckComPagamento"));
    ckAdicionaExecucao = new QCheckBox(QStringLiteral("Adiciona em Execução"), this);
    ckAdicionaExecucao->setObjectName(QStringLiteral("ckAdicionaExecucao"));
    grdDividas = new TGradeKolt(this);
    grdDividas->setObjectName(QStringLiteral("grdDividas"));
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
    opcoes->addWidget(ckComPagamento);
    opcoes->addWidget(ckAdicionaExecucao);
    opcoes->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BT_Filtrar);
    botoes->addStretch();
    botoes->addWidget(BT_Acordo);
    botoes->addWidget(BT_Fechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(opcoes);
    layout->addWidget(grdDividas, 1);
    layout->addWidget(pbProgresso);
    layout->addLayout(botoes);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] {
        const bool emExecucao = ComboBox1->currentIndex() == 0;
        // Disabling a checkbox does not uncheck it, and BT_AcordoClick reads the check. Choosing
        // "Sim" therefore clears it too, or the run would still ask for an execution batch.
        if (emExecucao)
            ckAdicionaExecucao->setChecked(false);
        ckAdicionaExecucao->setEnabled(!emExecucao);
        ExecutarAcao(this, [this] { AplicarOpcoes(); }, fcanclote_Titulo);
    });
    connect(ckComPagamento, &QCheckBox::toggled, this,
            [this] { ExecutarAcao(this, [this] { AplicarOpcoes(); }, fcanclote_Titulo); });
    connect(BT_Filtrar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { BT_FiltrarClick(); }, fcanclote_Titulo); });
    connect(BT_Acordo, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { BT_AcordoClick(); }, fcanclote_TituloRun); });
    connect(BT_Fechar, &QPushButton::clicked, this, &QWidget::close);
}

void TF_CancelamentoEmLote::AplicarOpcoes()
{
    // The dictionary stays inactive when its activation fails in the constructor, and then there
    // is no list to refresh.
    if (!FDicionario->Active())
        return;
    // The condition takes effect on the list through the refresh, and the buttons follow because
    // the number of rows may have changed.
    FDicionario->SetExternalFilter(TCancelamentoEmLote::Condicao(ComboBox1->currentIndex() == 0, ckComPagamento->isChecked()));
    FDicionario->Refresh();
    Botoes();
}

void TF_CancelamentoEmLote::BT_FiltrarClick()
{
    // The options are applied first, so the filter dialog works over the current condition. If the
    // dialog does not complete, the icon and the release of the run stay as they were.
    AplicarOpcoes();
    if (!FDicionario->Active() || !FDicionario->FilterExecute())
        return;
    const QString filtro = FDicionario->FilterObj() ? FDicionario->FilterObj()->Resultado : QString();
    // The icon tells whether a filter is in force: a completed dialog with a blank result counts
    // as no filter, yet still releases the run.
    BT_Filtrar->setIcon(IconeFiltro(filtro.trimmed().isEmpty() ? 0 : 1));
    FExecutarLiberado = true;
    Botoes();
}

void TF_CancelamentoEmLote::Botoes()
{
    const TConjuntoDados *grade = FDicionario && FDicionario->Active() ? FDicionario->GridDataSet() : nullptr;
    // The run needs a completed filter, at least one listed debt and no batch in progress. Without
    // the first condition the whole unfiltered list could be cancelled right after opening.
    BT_Acordo->setEnabled(FExecutarLiberado && grade && grade->Quantidade() > 0 && !FLoteUnico.EmExecucao());
}

QList<int> TF_CancelamentoEmLote::DividasListadas() const
{
    QList<int> dividas;
    TConjuntoDados *grade = FDicionario->Active() ? FDicionario->GridDataSet() : nullptr;
    if (!grade)
        return dividas;
    // Reading all the rows comes before the count, otherwise debts not yet loaded into the grid
    // would be left out of the run and of the total shown to the clerk.
    grade->LerTodas();
    const int coluna = grade->IndiceCampo(QStringLiteral("D000"));
    // The edit role gives the stored value rather than the displayed text. Grid order is kept, and
    // a value that does not convert to a number becomes 0.
    for (int linha = 0; linha < grade->rowCount(); ++linha)
        dividas.append(grade->index(linha, coluna).data(Qt::EditRole).toInt());
    return dividas;
}

void TF_CancelamentoEmLote::BT_AcordoClick()
{
    // The list is taken once, before the question, so the number confirmed is the number of debts
    // handed to the run even if the grid changes later.
    const QList<int> dividas = DividasListadas();
    if (!Dialogos().Pergunta(QStringLiteral("Aviso"), QStringLiteral("Confirma o cancelamento de todos os registros "
                                                                     "exibidos no Grid?\r\n%1")
                                                          .arg(dividas.size())))
        return;
    // The process is asked for before the controls are locked, so leaving at this point needs no
    // restoring.
    const TInfoOcorrencia processo = PedirProcessoCancelamento(
        TCancelamentoEmLote::Titulo, QStringLiteral("É necessário definir um processo para cancelar acordos!"));
    QString loteExecucao;
    // The box is hidden from users without the right, so the visibility test keeps them from
    // adding to an execution batch.
    if (ckAdicionaExecucao->isVisible() && ckAdicionaExecucao->isChecked()) {
        // Only a positive number is passed on as text. Any other result leaves loteExecucao empty
        // and the run goes ahead with it.
        const int lote = TFabrica<INovoLoteExecucao>::Criar()->Executar(this);
        if (lote > 0)
            loteExecucao = QString::number(lote);
    }
    // While this body runs, FLoteUnico reports the execution through EmExecucao, which Botoes
    // checks.
    FLoteUnico.Executar([&] {
        // BT_Acordo is not in this list because its state belongs to Botoes; a plain enable in
        // restaurar would bypass that rule.
        const QList<QWidget *> opcoes{ComboBox1, ckComPagamento, ckAdicionaExecucao, BT_Filtrar, BT_Fechar};
        for (QWidget *controle : opcoes)
            controle->setEnabled(false);
        pbProgresso->setVisible(true);
        const auto restaurar = [&] {
            for (QWidget *controle : opcoes)
                controle->setEnabled(true);
            // The loop above enables everything, so the rule of the "Em Execução Fiscal" choice is
            // applied again to this box.
            ckAdicionaExecucao->setEnabled(ComboBox1->currentIndex() != 0);
            pbProgresso->setVisible(false);
            // Withdrawing the release makes the clerk go through the filter again before another
            // run.
            FExecutarLiberado = false;
            Botoes();
        };
        TCancelamentoEmLote run(FProgresso.get());
        try {
            run.Executar(dividas, ckComPagamento->isChecked(), processo, loteExecucao);
        } catch (...) {
            // The controls are restored before the exception goes on to the caller; otherwise the
            // window would stay locked, its close button included.
            restaurar();
            throw;
        }
        // On success the window is restored before the result dialogs open, so the bar is already
        // hidden behind them.
        restaurar();
        if (!run.Recusas().isEmpty()) {
            // A refusal does not stop the run, so the refused debts are listed here with their
            // reasons. Both texts go in one arg call, so a "%1" inside a reason is not taken for a
            // placeholder.
            QStringList linhas;
            for (const TRecusaLote &recusa : run.Recusas())
                linhas.append(QStringLiteral("Dívida %1: %2").arg(recusa.Item, recusa.Motivo));
            Dialogos().VisualizarTexto(QStringLiteral("Acordos não cancelados"), linhas);
        }
        // The full-success text needs an empty refusal list. With 7 cancelled and 3 refused the
        // message reads "7 acordo(s) cancelado(s); 3 não puderam ser cancelados."
        Dialogos().Mensagem(QStringLiteral("Fim de Processamento"),
                            run.Recusas().isEmpty()
                                ? QStringLiteral("Todos os acordos exibidos no grid foram cancelados!!!")
                                : QStringLiteral("%1 acordo(s) cancelado(s); %2 não puderam ser cancelados.")
                                      .arg(run.Cancelados())
                                      .arg(run.Recusas().size()),
                            IDialogos::TIcone::Informacao);
    });
}

#include "moc_F_CancelamentoEmLote.cpp"
