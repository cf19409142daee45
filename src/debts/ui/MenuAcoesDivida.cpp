/*
 * Builds the debt register's action menu and runs the entry chosen. Criar makes the entries and
 * keeps them in FAcoes, Atualizar sets their state each time the menu opens, and a click goes
 * through Executar, which checks the action before Rodar sends it to its method. The status and
 * prescription methods ask their questions here, hand the answers to TdmAcoesDivida or
 * TPrescricaoDivida together with the current debt or the list from Todas, show what was refused,
 * and call Reler when data changed.
 */
#include "MenuAcoesDivida.h"

#include "AbrirAcordoNovo.h"
#include "AcaoJanela.h"
#include "Acessos.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "F_CadastroDA.h"
#include "F_Transf_Debito.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "ImagensPadrao.h"
#include "InicioAcordoDivida.h"
#include "JanelasAcoesDivida.h"
#include "PrescricaoDivida.h"
#include "Progresso.h"
#include "TravaFechamento.h"
#include "cxProgressControl.h"
#include "frmCentralOcorrencias.h"
#include "frmConsultaProcesso.h"
#include "frmConsultaTransferenciaDebito.h"
#include "frmConsultarPrescricao.h"
#include "frmEscolherTPReativacao.h"
#include "frmGeraGuiaQuitacaoDiv.h"
#include "frmGuiaQuitacaoLote.h"

#include <QAction>
#include <QDateTime>
#include <QBoxLayout>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#include "Despachante.h"

namespace menu_acoes {

// A Yes/No/Cancel question; the answer as IDialogos::TResultado.
int SimNaoCancelar(const QString &titulo, const QString &texto)
{
    // MessageTimer takes the text before the title, the reverse of this function's parameters.
    return Dialogos().MessageTimer(texto, titulo, IDialogos::TTipoMensagem::Confirmacao,
                                   IDialogos::btnSim | IDialogos::btnNao | IDialogos::btnCancelar, 0);
}

// A module window opened by code: in the main window's area when there is
// one, on its own otherwise.
void MostrarModulo(QWidget *janela)
{
    if (TDespachante *despachante = Despachante(); despachante && despachante->Area()) {
        despachante->Area()->addSubWindow(janela)->show();
        return;
    }
    // No area owns the window in this case, so it must delete itself when closed.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->show();
}

// The progress of a filtered walk: a small window with the bar and its
// stop button, the register kept open while the walk runs.
class TProgressoFiltro
{
public:
    explicit TProgressoFiltro(QWidget *registro)
        : FTrava(registro)
    {
        FJanela.setWindowTitle(QStringLiteral("Processando..."));
        FJanela.setObjectName(QStringLiteral("frmProgressoFiltro"));
        auto *barra = new QProgressBar(&FJanela);
        auto *parar = new QPushButton(QStringLiteral("&Parar"), &FJanela);
        ImgBotao(parar, 10);
        auto *disposicao = new QVBoxLayout(&FJanela);
        disposicao->addWidget(barra);
        disposicao->addWidget(parar, 0, Qt::AlignRight);
        FJanela.resize(420, 90);
        FControle = std::make_unique<TcxProgressControl>(barra, parar);
        // Shown with show and not exec: the call returns at once, so the caller's walk can run
        // while the window is visible.
        FJanela.show();
    }
    IControleProgresso *Controle() { return FControle.get(); }

private:
    // The order of these members matters, as they are destroyed from last to first: the control
    // goes before the dialog that owns the bar and button it was given, and the register's lock is
    // released last.
    TTravaFechamento FTrava;
    QDialog FJanela;
    std::unique_ptr<TcxProgressControl> FControle;
};

// What the debt action tells once it ended: its notice, then the debts it
// refused.
void RelatarAcao(const TdmAcoesDivida &acoes)
{
    // An action without a notice text shows no message, while its log is passed on in either case.
    if (!acoes.Aviso().isEmpty())
        Dialogos().Mensagem(acoes.TituloAviso(), acoes.Aviso(), IDialogos::TIcone::Informacao);
    Dialogos().MostrarRecusas(RecusasDoLog(acoes.Log()), acoes.TituloLog());
}

} // namespace menu_acoes

using namespace menu_acoes;

// The register window owns this object and must already have built Panel1 and btnDeducao, which
// are used here. The parameters are read once, so a change made while the register is open does
// not reach this menu.
TMenuAcoesDivida::TMenuAcoesDivida(TF_CadastroDA &janela)
    : QObject(&janela)
    , FJanela(janela)
    , FParametros(TParametrosAcoesDivida::Ler())
{
    FBotao = new QToolButton(janela.Panel1);
    FBotao->setObjectName(QStringLiteral("btnAcoes"));
    FBotao->setText(QStringLiteral("Ações"));
    FBotao->setToolTip(QStringLiteral("Ações na Dívida"));
    FBotao->setPopupMode(QToolButton::InstantPopup);
    FBotao->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ImgBotao(FBotao, 11);
    FMenu = new QMenu(FBotao);
    FMenu->setObjectName(QStringLiteral("ppmAcoes"));
    FBotao->setMenu(FMenu);
    Criar();
    // Refreshing on opening means the menu need not follow the register's cursor or edit state
    // between two uses.
    connect(FMenu, &QMenu::aboutToShow, this, &TMenuAcoesDivida::Atualizar);
    // Beside "Dedução", before the stretch that keeps "Fechar" apart.
    if (auto *barra = qobject_cast<QBoxLayout *>(janela.Panel1->layout())) {
        // With btnDeducao at position 4 the new button goes in at 5. If it is not in this layout,
        // indexOf gives -1 and the button is added at the end.
        const int depois = barra->indexOf(janela.btnDeducao);
        barra->insertWidget(depois >= 0 ? depois + 1 : barra->count(), FBotao);
    }
}

void TMenuAcoesDivida::Criar()
{
    // The action's enum number is both the suffix of the object name and the key in FAcoes, so
    // renumbering the enum renames the entries. The click handler captures the action by value and
    // therefore keeps its own.
    const auto entrada = [this](QMenu *menu, TAcaoDivida acao) {
        QAction *item = menu->addAction(TextoAcaoDivida(acao));
        item->setObjectName(QStringLiteral("mniAcao%1").arg(int(acao)));
        connect(item, &QAction::triggered, this, [this, acao] { Executar(acao); });
        // An action may be added to one menu only: a second insert under the same key would
        // replace the first entry, and Atualizar would no longer reach it.
        FAcoes.insert(int(acao), item);
    };
    using A = TAcaoDivida;
    for (A acao : {A::Cancelar, A::Reativar, A::Suspender, A::Notificar})
        entrada(FMenu, acao);
    FMenu->addSeparator();
    for (A acao : {A::QuitarPorProcesso, A::ReverterQuitacao})
        entrada(FMenu, acao);
    FMenu->addSeparator();
    for (A acao : {A::VoltarOrigem, A::RecalcularFracao, A::ConsultarInterrupcoes, A::ConsultarProcesso,
                   A::ConsultarOcorrencias, A::Transferir, A::GerarGuia, A::PrepararLote, A::ConsultarTransferencia,
                   A::SimularAcordo})
        entrada(FMenu, acao);
    FMenu->addSeparator();
    for (A acao : {A::CancelarFiltradas, A::ReativarFiltradas, A::SuspenderFiltradas, A::NotificarFiltradas,
                   A::VoltarOrigemFiltradas, A::RecalcularFracaoFiltradas, A::GerarGuiaFiltradas,
                   A::ImprimirGuiaFiltradas})
        entrada(FMenu, acao);
    FMenu->addSeparator();
    QMenu *prescrever = FMenu->addMenu(QStringLiteral("&Prescrever"));
    prescrever->setObjectName(QStringLiteral("mniPrescrever"));
    QMenu *individual = prescrever->addMenu(QStringLiteral("Individual"));
    entrada(individual, A::PrescreverInserir);
    entrada(individual, A::PrescreverRemover);
    QMenu *filtradas = prescrever->addMenu(QStringLiteral("Filtradas"));
    entrada(filtradas, A::PrescreverFiltradasInserir);
    entrada(filtradas, A::PrescreverFiltradasRemover);
    QMenu *cancelar = FMenu->addMenu(QStringLiteral("Prescrever e Cancelar Dívida"));
    cancelar->setObjectName(QStringLiteral("mniPrescreverCancelar"));
    entrada(cancelar, A::PrescreverCancelar);
    entrada(cancelar, A::PrescreverCancelarFiltradas);
}

void TMenuAcoesDivida::Atualizar()
{
    TSituacaoAcoesDivida s;
    s.Variante = FJanela.Cadastro().Variante();
    s.Editando = FJanela.Cadastro().Editando();
    s.TemDivida = !FJanela.Cadastro().Vazio();
    // An empty register has no row to read D029 from, so the status is 0 and TemDivida tells the
    // two cases apart.
    s.Status = s.TemDivida ? FJanela.Cadastro().Valor(QStringLiteral("D029")).toInt() : 0;
    const TDireitoAcao direito = [](const QString &chave) { return Acessos().Conferir(chave); };
    bool prescrever = false;
    for (auto it = FAcoes.cbegin(); it != FAcoes.cend(); ++it) {
        const TEstadoAcaoDivida estado = EstadoAcaoDivida(TAcaoDivida(it.key()), direito, FParametros, s);
        it.value()->setVisible(estado.Visivel);
        it.value()->setEnabled(estado.Habilitada);
        // Becomes true once any enabled action shares its access key with PrescreverInserir. One
        // such action is enough, so a disabled individual entry does not close the submenus while
        // a filtered one with that key is enabled.
        prescrever = prescrever || (ChaveAcaoDivida(TAcaoDivida(it.key())) == ChaveAcaoDivida(TAcaoDivida::PrescreverInserir)
                                    && estado.Habilitada);
    }
    // findChildren searches all levels, so it also reaches "Individual" and "Filtradas" inside
    // "&Prescrever". It covers every submenu of the menu, so one added for another purpose would
    // be switched with the prescription ones.
    for (QMenu *submenu : FMenu->findChildren<QMenu *>())
        submenu->setEnabled(prescrever);
}

void TMenuAcoesDivida::Executar(TAcaoDivida acao)
{
    ExecutarAcao(&FJanela, [this, acao] {
        // Comes before Rodar so that an exception raised by the check ends the action before any
        // question is asked.
        ExigirAcaoDivida(acao);
        Rodar(acao);
    });
}

void TMenuAcoesDivida::Rodar(TAcaoDivida acao)
{
    using A = TAcaoDivida;
    // The boolean stands for the whole filter, except in Quitar, where true means reversing the
    // payoff. The prescription entries pass the action itself, and Prescrever splits it into its
    // own flags. Without a default branch, a compiler that warns about switches can point out an
    // action added without a case.
    switch (acao) {
    case A::Cancelar: return Cancelar(false);
    case A::CancelarFiltradas: return Cancelar(true);
    case A::Reativar: return Reativar(false);
    case A::ReativarFiltradas: return Reativar(true);
    case A::Suspender: return Suspender(false);
    case A::SuspenderFiltradas: return Suspender(true);
    case A::Notificar: return Notificar(false);
    case A::NotificarFiltradas: return Notificar(true);
    case A::QuitarPorProcesso: return Quitar(false);
    case A::ReverterQuitacao: return Quitar(true);
    case A::VoltarOrigem: return VoltarOrigem(false);
    case A::VoltarOrigemFiltradas: return VoltarOrigem(true);
    case A::RecalcularFracao: return RecalcularFracao(false);
    case A::RecalcularFracaoFiltradas: return RecalcularFracao(true);
    case A::ConsultarInterrupcoes: return ConsultarInterrupcoes();
    case A::ConsultarProcesso: return ConsultarProcesso();
    case A::ConsultarOcorrencias: return ConsultarOcorrencias();
    case A::Transferir: return Transferir();
    case A::ConsultarTransferencia: return ConsultarTransferencia();
    case A::GerarGuia: return GerarGuia(false);
    case A::GerarGuiaFiltradas: return GerarGuia(true);
    case A::ImprimirGuiaFiltradas: return ImprimirGuiasFiltradas();
    case A::PrepararLote: return PrepararLote();
    case A::SimularAcordo: return SimularAcordo();
    case A::PrescreverInserir:
    case A::PrescreverRemover:
    case A::PrescreverFiltradasInserir:
    case A::PrescreverFiltradasRemover:
    case A::PrescreverCancelar:
    case A::PrescreverCancelarFiltradas: return Prescrever(acao);
    }
}

TConjuntoDados *TMenuAcoesDivida::Grade() const
{
    return FJanela.Cadastro().Dic().GridDataSet();
}

TDividaAcao TMenuAcoesDivida::Atual() const
{
    TConjuntoDados *grade = Grade();
    // With no row the result is a default TDividaAcao; callers that need a debt test for Divida <=
    // 0.
    if (!grade || grade->Vazio())
        return TDividaAcao();
    return DividaDaLinha(*grade);
}

// Every filtered debt, the cursor left where it was.
QList<TDividaAcao> TMenuAcoesDivida::Todas() const
{
    TConjuntoDados *grade = Grade();
    if (!grade || grade->Quantidade() == 0)
        return {};
    const int linha = grade->Linha();
    QList<TDividaAcao> dividas = DividasDoConjunto(*grade);
    grade->IrPara(linha);
    return dividas;
}

void TMenuAcoesDivida::Reler()
{
    TConjuntoDados *grade = Grade();
    const int linha = grade ? grade->Linha() : -1;
    FJanela.Cadastro().Dic().Refresh();
    // The row is restored by position, not by debt. If the cursor was on row 9 of 10 and the
    // refresh leaves 9 rows, 9 is out of range and the cursor stays where Refresh put it.
    if (grade && linha >= 0 && linha < grade->Quantidade())
        grade->IrPara(linha);
    // Called after the cursor has settled, whether or not it was moved back, so the window follows
    // the row now current.
    FJanela.AfterScroll_DIV();
}

// ---- Status actions: the window asks, the actions object acts

void TMenuAcoesDivida::Cancelar(bool lote)
{
    const TDividaAcao atual = Atual();
    // A batch needs a current debt too: with none, the method ends without a message.
    if (atual.Divida <= 0)
        return;
    const bool emExecucao = FParametros.AlteraDividaEmExecucao;
    // A single debt is checked before the first question, so an exception from the check spares
    // the user the dialogs. A batch gets a general warning instead.
    if (lote)
        Dialogos().Mensagem(QStringLiteral("Cancelar Dívidas"), TdmAcoesDivida::AvisoCancelamento(true),
                            IDialogos::TIcone::Aviso);
    else
        TdmAcoesDivida::ConferirCancelamento(atual, emExecucao);
    TRespostasCancelamento respostas;
    respostas.Confirmado = Dialogos().Pergunta(QStringLiteral("Cancelar Dívidas"),
                                               lote ? QStringLiteral("Confirma o cancelamento de todas as dívidas?")
                                                    : QStringLiteral("Confirma o cancelamento da dívida?"));
    // For a single debt the question depends on its own agreement number: Acordo 0 skips it and
    // leaves the default answer. A batch is always asked once confirmed, because its debts have
    // not been looked at yet.
    if (respostas.Confirmado && (lote || atual.Acordo >= 1))
        respostas.Acordo = SimNaoCancelar(QStringLiteral("Cancelar Acordo de Dívidas"),
                                          lote ? QStringLiteral("Caso exista acordo para as dívidas, deseja cancelá-los?")
                                               : QStringLiteral("Cancelar o acordo da dívida?"));
    // Cancelling the agreement question skips this one. Status 6 is the suspended state the
    // question speaks of.
    if (respostas.Confirmado && respostas.Acordo != IDialogos::mrCancelar && (lote || atual.Status == 6))
        respostas.Suspensa = SimNaoCancelar(QStringLiteral("Cancelar Dívida Suspensa"),
                                            lote ? QStringLiteral("Confirma o cancelamento de dividas suspensas?")
                                                 : QStringLiteral("Dívida está suspensa, confirma o cancelamento?"));
    TdmAcoesDivida acoes;
    // A refusal does not end the method earlier: the answers go along as they are, and
    // CancelarDividas deals with them. Todas is evaluated for a batch alone.
    const bool mudou = acoes.CancelarDividas(lote ? Todas() : QList<TDividaAcao>{atual}, lote, emExecucao, respostas);
    RelatarAcao(acoes);
    if (mudou)
        Reler();
}

void TMenuAcoesDivida::Reativar(bool lote)
{
    const TDividaAcao atual = Atual();
    if (atual.Divida <= 0)
        return;
    const bool emExecucao = FParametros.AlteraDividaEmExecucao;
    TdmAcoesDivida acoes;
    // The check runs on the same object that later reactivates, and before the confirmation, so a
    // refused debt raises no question.
    if (!lote)
        acoes.ConferirReativacao(atual, emExecucao);
    const bool confirmado =
        Dialogos().Pergunta(lote ? QStringLiteral("Reativar Dívidas") : QStringLiteral("Reativar Dívida"),
                            lote ? QStringLiteral("Deseja realmente reativar as dívidas do filtro?")
                                 : QStringLiteral("Deseja realmente reativar a dívida selecionada?"));
    // The type dialog opens after a confirmation and when EscolheTipoReativacao says a choice is
    // needed; in the other cases -1 tells ReativarDividas that no type was chosen.
    const int tipo = confirmado && TdmAcoesDivida::EscolheTipoReativacao() ? TfrmEscolherTPReativacao::Escolher(&FJanela)
                                                                           : -1;
    const bool mudou = acoes.ReativarDividas(lote ? Todas() : QList<TDividaAcao>{atual}, lote, emExecucao, confirmado, tipo);
    RelatarAcao(acoes);
    if (mudou)
        Reler();
}

void TMenuAcoesDivida::Suspender(bool lote)
{
    const TDividaAcao atual = Atual();
    if (atual.Divida <= 0)
        return;
    // Here the permission for debts in execution also depends on whether it is a batch, whereas
    // cancelling and reactivating take the parameter directly.
    const bool emExecucao = SuspendeDividaEmExecucao(lote, FParametros);
    TRespostasSuspensao respostas;
    if (lote) {
        respostas.Confirmado = Dialogos().Pergunta(QStringLiteral("Suspender Dívidas"),
                                                   QStringLiteral("Deseja realmente suspender as dívidas do filtro?"));
        // The batch question has two answers, mapped to mrSim and mrNao, so the batch cannot be
        // given up at this point. The single debt below gets a third choice, Cancel.
        if (respostas.Confirmado)
            respostas.Acordo = Dialogos().Pergunta(QStringLiteral("Suspender Dívidas"),
                                                   QStringLiteral("Suspender acordo das dívidas quando existir?"))
                                   ? IDialogos::mrSim
                                   : IDialogos::mrNao;
    } else {
        TdmAcoesDivida::ConferirSuspensao(atual, emExecucao);
        respostas.Confirmado = Dialogos().Pergunta(QStringLiteral("Suspender Dívida"),
                                                   QStringLiteral("Deseja realmente suspender a dívida selecionada?"));
        // For a single debt the agreement question is asked at status 1; with another status the
        // answer keeps its default.
        if (respostas.Confirmado && atual.Status == 1)
            respostas.Acordo = SimNaoCancelar(QStringLiteral("Suspender Dìvida"),
                                              QStringLiteral("Suspender o acordo da dívida?"));
    }
    const QString chave = Acessos().Conferir(QStringLiteral("KOLT_GERE_CADIV")) ? QStringLiteral("KOLT_GERE_CADIV")
                                                                                 : QStringLiteral("KOLT_PESQ_CADIV");
    TdmAcoesDivida acoes;
    const bool mudou = acoes.SuspenderDividas(lote ? Todas() : QList<TDividaAcao>{atual}, lote, chave, emExecucao, respostas);
    RelatarAcao(acoes);
    if (mudou)
        Reler();
}

void TMenuAcoesDivida::VoltarOrigem(bool lote)
{
    const TDividaAcao atual = Atual();
    if (atual.Divida <= 0)
        return;
    TdmAcoesDivida acoes;
    // The check concerns one debt and comes before the question; the filtered debts go to
    // VoltarAoModuloOrigem with the batch flag instead.
    if (!lote)
        acoes.ConferirRetorno(atual);
    const bool confirmado = Dialogos().Pergunta(
        lote ? QStringLiteral("Voltar Dívidas à Origem") : QStringLiteral("Voltar Dívida à Origem"),
        lote ? QStringLiteral("Deseja realmente voltar as dívidas do filtro para o módulo de origem?")
             : QStringLiteral("Deseja realmente voltar a dívida selecionada ao módulo de origem?"));
    const bool mudou = acoes.VoltarAoModuloOrigem(lote ? Todas() : QList<TDividaAcao>{atual}, lote, confirmado);
    RelatarAcao(acoes);
    if (mudou)
        Reler();
}

void TMenuAcoesDivida::Quitar(bool reverter)
{
    const TDividaAcao atual = Atual();
    // Without a current debt an empty list is passed on rather than returning, so the checks below
    // get to answer that case.
    const QList<TDividaAcao> dividas = atual.Divida > 0 ? QList<TDividaAcao>{atual} : QList<TDividaAcao>{};
    TdmAcoesDivida acoes;
    bool mudou = false;
    if (reverter) {
        acoes.ConferirReversao(dividas);
        const bool confirmado = Dialogos().Pergunta(QStringLiteral("Reverter Quitação de Dívidas"),
                                                    QStringLiteral("Deseja realmente reverter a quitação da dívida selecionada?"));
        mudou = acoes.ReverterQuitacaoPorProcesso(dividas, confirmado);
    } else {
        // The auction date is read once and used for both the check and the payoff, so the two
        // cannot work from different dates. No debt gives a null date without a query.
        const QDate leilao = atual.Divida > 0 ? DataLeilaoDivida(atual.Divida) : QDate();
        acoes.ConferirQuitacao(dividas, leilao);
        const bool confirmado = Dialogos().Pergunta(QStringLiteral("Quitação por Processo"),
                                                    QStringLiteral("Confirma a quitação dessa divida?"));
        mudou = acoes.QuitarPorProcesso(dividas, leilao, confirmado);
    }
    RelatarAcao(acoes);
    if (mudou)
        Reler();
}

void TMenuAcoesDivida::RecalcularFracao(bool lote)
{
    TdmAcoesDivida acoes;
    const TDividaAcao atual = Atual();
    // This action asks for no confirmation, unlike the status changes above, and passes an empty
    // list on when there is no debt.
    const QList<TDividaAcao> dividas = lote ? Todas() : (atual.Divida > 0 ? QList<TDividaAcao>{atual} : QList<TDividaAcao>{});
    const bool mudou = acoes.RecalcularFracaoPaga(dividas, lote);
    RelatarAcao(acoes);
    if (mudou)
        Reler();
}

// ---- Other windows

void TMenuAcoesDivida::Notificar(bool lote)
{
    if (FJanela.Cadastro().Vazio())
        throw ERecusa(QStringLiteral("Notificar Dívidas"), QStringLiteral("Não há dívida para notificar!"));
    // The flag is turned round on the way: the receiver expects true for the current debt alone,
    // so lote false becomes true.
    TFabrica<INotificarDividasLote>::Criar()->Executar(&FJanela, FJanela.Cadastro().Dic(), !lote);
}

void TMenuAcoesDivida::ConsultarOcorrencias()
{
    const TDividaAcao atual = Atual();
    ConferirOcorrenciasDivida(atual);
    TfrmCentralOcorrencias::Abrir(atual.Divida, atual.Inscricao, atual.Modulo);
}

void TMenuAcoesDivida::ConsultarProcesso()
{
    const TDividaAcao atual = Atual();
    // The search goes by registration and module rather than by debt number, so it can find
    // processes not tied to this one debt.
    TfrmConsultaProcesso::BuscaProcessoPorInscricao(atual.Inscricao, atual.Modulo);
}

void TMenuAcoesDivida::PrepararLote()
{
    const QString titulo = QStringLiteral("Preparar Lote de Execução");
    TConjuntoDados *grade = Grade();
    if (!grade || grade->Quantidade() == 0)
        throw ERecusa(titulo, QStringLiteral("Não há inscrições a serem enviadas a execução."));
    // Loads the remaining rows first, so the bar's maximum and the walk below cover the whole
    // filter and not just the rows fetched so far.
    grade->LerTodas();
    const int linha = grade->Linha();
    QList<TDividaAcao> dividas;
    {
        // The QPointer turns null if the progress window is deleted during the walk, which is why
        // each use inside and after the loop tests it.
        QPointer<TProgresso> progresso = new TProgresso(&FJanela);
        progresso->Texto(QStringLiteral("Processando..."), QString());
        progresso->DefinirPergunta(QStringLiteral("Aviso"), QStringLiteral("Deseja Cancelar o Ajuizamento?"));
        progresso->Maximo(grade->Quantidade());
        for (grade->Primeiro(); !grade->Fim(); grade->Proximo()) {
            // Tested before each row is taken. Stopping at row 40 of 100 puts the cursor back and
            // throws, so the 39 debts gathered are dropped and the execution step never receives a
            // partial list.
            if (progresso && !progresso->Rodando()) {
                progresso->Finaliza();
                grade->IrPara(linha);
                throw EAbortado(QStringLiteral("Ajuizamento cancelado."));
            }
            dividas.append(DividaDaLinha(*grade));
            if (progresso)
                progresso->Atualiza(1);
        }
        if (progresso)
            progresso->Finaliza();
        grade->IrPara(linha);
    }
    // From here on just the debt numbers selected by DividasParaAjuizar travel on, not the full
    // records.
    const QList<int> ajuizar = DividasParaAjuizar(dividas);
    TFabrica<IAjuizarDividas>::Criar()->Executar(&FJanela, ajuizar);
}

void TMenuAcoesDivida::GerarGuia(bool lote)
{
    const TDividaAcao atual = Atual();
    if (atual.Divida <= 0)
        return;
    const TParametrosCadastroDivida &p = FJanela.Cadastro().Parametros;
    const QDate leilao = DataLeilaoDivida(atual.Divida);
    // The limit is checked with the current debt's auction date, so the batch also needs a current
    // row. The guides themselves are asked for by filter text, not by a list of debts.
    if (lote) {
        ConferirLimiteQuitacao(leilao, ServerToday());
        TfrmGuiaQuitacaoLote::GerarGuias(FJanela.Cadastro().Dic().GetExternalFilter(), {}, &FJanela);
        return;
    }
    ConferirGuiaDivida(atual, leilao, ServerToday(), p);
    // Made without a parent: MostrarModulo gives it to the main area or lets it delete itself. It
    // is loaded with Abrir before it is shown.
    auto *guia = new TfrmGeraGuiaQuitacaoDiv();
    guia->Abrir(atual.Divida, p.AlteraDividaEmExecucao);
    MostrarModulo(guia);
}

// The newest payoff guide of each filtered debt, printed once.
void TMenuAcoesDivida::ImprimirGuiasFiltradas()
{
    if (FJanela.Cadastro().Vazio())
        return;
    // Works from the filter alone, so no current debt is read.
    TfrmGuiaQuitacaoLote::ImprimirGuiasDasDividas(FJanela.Cadastro().Dic().GetExternalFilter(), {});
}

void TMenuAcoesDivida::SimularAcordo()
{
    const TDividaAcao atual = Atual();
    if (atual.Divida <= 0)
        return;
    // Runs before the agreement window is created, so an exception from this check means the
    // simulation does not open.
    VerificarInicioAcordo(atual.Divida, FJanela.Cadastro().Parametros.AlteraDividaEmExecucao, true);
    TFabrica<IAbrirAcordoNovo>::Criar()->Executar(&FJanela, atual.Divida, TModoAcordoNovo::Simulacao, 3, nullptr);
}

void TMenuAcoesDivida::Transferir()
{
    const TDividaAcao atual = Atual();
    if (atual.Divida <= 0)
        return;
    // Debts in execution follow their own parameter here, TransferirEmExecucao, not the
    // AlteraDividaEmExecucao used by the status actions.
    TTransferenciaDebito::ConferirDivida(atual, FParametros.TransferirEmExecucao);
    if (TF_Transf_Debito::TranfereDebito(atual.Modulo, atual.Inscricao, atual.Divida, &FJanela))
        Reler();
}

void TMenuAcoesDivida::ConsultarTransferencia()
{
    const TDividaAcao atual = Atual();
    // A missing debt is answered with a refusal the user can read, where Transferir just returns.
    if (atual.Divida <= 0)
        throw ERecusa(QStringLiteral("Atenção!!!"), QStringLiteral("Selecione pelo menos um registro!"));
    TfrmConsultaTransferenciaDebito::Consultar(atual.Divida, 0, &FJanela);
}

void TMenuAcoesDivida::ConsultarInterrupcoes()
{
    const TDividaAcao atual = Atual();
    if (atual.Divida <= 0)
        throw ERecusa(QStringLiteral("Interrupções de Prescrição"),
                      QStringLiteral("Não há interrupções de prescrição da dívida selecionada!"));
    TfrmConsultarPrescricao::Consultar(atual.Divida, &FJanela);
}

// ---- Prescription: the window asks, TPrescricaoDivida acts

void TMenuAcoesDivida::Prescrever(TAcaoDivida acao)
{
    using A = TAcaoDivida;
    // Three flags describe the six actions: PrescreverFiltradasRemover sets lote and remover,
    // PrescreverCancelar sets cancelar alone, and PrescreverInserir leaves all three false.
    // Removal and cancelling never occur together.
    const bool lote = acao == A::PrescreverFiltradasInserir || acao == A::PrescreverFiltradasRemover
                      || acao == A::PrescreverCancelarFiltradas;
    const bool remover = acao == A::PrescreverRemover || acao == A::PrescreverFiltradasRemover;
    const bool cancelar = acao == A::PrescreverCancelar || acao == A::PrescreverCancelarFiltradas;
    if (FJanela.Cadastro().Vazio()) {
        // The order picks the wording: removal first, then the single declaration; filtered
        // declarations and both cancelling actions share the last message.
        if (remover)
            throw ERecusa(QStringLiteral("Remover Prescrição"), QStringLiteral("Não há Dívida(s) para remover Prescrição!"));
        if (!lote && !cancelar)
            throw ERecusa(QStringLiteral("Prescrever Dívida"), QStringLiteral("Não há dívida para Prescrever!"));
        throw ERecusa(QStringLiteral("Prescrever Dívidas"), QStringLiteral("Não há Dívida(s) para Prescrever!"));
    }
    const TDividaAcao atual = Atual();
    if (remover) {
        const TInfoOcorrencia processo =
            PegarProcesso(true, 211, QStringLiteral("Removeu a Prescrição da Dívida"), nullptr);
        // The process is asked for before the debts are gathered or the progress window appears,
        // so giving up here changes nothing.
        if (!processo.Confirmado)
            return;
        // The window shows itself when constructed, so it is made after the last question. It must
        // be declared before prescricao, which receives its control: being destroyed later, it
        // outlives that use. A single debt has no window and passes a null control.
        std::unique_ptr<TProgressoFiltro> progresso = lote ? std::make_unique<TProgressoFiltro>(&FJanela) : nullptr;
        TPrescricaoDivida prescricao(progresso ? progresso->Controle() : nullptr);
        const bool mudou = prescricao.Remover(lote ? Todas() : QList<TDividaAcao>{atual}, lote, processo);
        Dialogos().MostrarRecusas(RecusasDoLog(prescricao.Log()), prescricao.TituloLog());
        if (mudou)
            Reler();
        return;
    }

    bool cancelarAcordos = false;
    if (cancelar && !lote) {
        TPrescricaoDivida::ConferirPrescreverCancelar(atual);
        // A single debt in agreement goes on with Yes alone: Cancel leaves quietly, and No ends in
        // a refusal asking for the agreement to be cancelled first.
        if (atual.Acordo >= 1) {
            const int resposta = SimNaoCancelar(QStringLiteral("Atenção!!!"), QStringLiteral("Cancelar o Acordo da Dívida?"));
            if (resposta == IDialogos::mrCancelar)
                return;
            if (resposta != IDialogos::mrSim)
                throw ERecusa(QStringLiteral("Prescrever e Cancelar Dívida"),
                              QStringLiteral("Divida em acordo...\r\nCancele o acordo primeiro!"));
            cancelarAcordos = true;
        }
        if (!Dialogos().Pergunta(QStringLiteral("Prescrever e Cancelar Dívida"),
                                 QStringLiteral("Deseja prescrever e cancelar a(s) divida(s)?"))) {
            // Declining this last question re-reads the register, while Cancel on the agreement
            // question returns directly.
            Reler();
            return;
        }
    } else if (cancelar) {
        const QString titulo = QStringLiteral("Prescrever e Cancelar Dívidas do Filtro");
        const int resposta =
            SimNaoCancelar(titulo, QStringLiteral("Caso exista acordos para as dívidas, deseja cancela-los?"));
        if (resposta == IDialogos::mrCancelar)
            return;
        // In a batch No is a valid answer: the walk goes on with cancelarAcordos false, where the
        // single debt would be refused.
        cancelarAcordos = resposta == IDialogos::mrSim;
        if (!Dialogos().Pergunta(titulo, QStringLiteral("Deseja prescrever e cancelar as dívidas do filtro?"))) {
            Reler();
            return;
        }
    } else if (!lote) {
        // Reached by the individual declaration alone; a filtered one goes straight to the date,
        // and its debts are left to Declarar.
        TPrescricaoDivida::ConferirDeclaracao(atual);
    }

    // The server's date is the suggestion, so the workstation's clock plays no part. The dialog
    // writes the user's choice back into this variable.
    QDate dia = ServerNow().date();
    if (!Dialogos().InputDate(QStringLiteral("Prescrição"), QStringLiteral("Informe a Data"), dia, IDialogos::csPopup)
        || !dia.isValid())
        return;
    // The chosen day is taken at midnight: 15 March becomes 15 March 00:00, and that same value
    // goes into the history text and the action.
    const QDateTime data(dia, QTime(0, 0));
    // The date must be known before this step, because the suggested history text is built from
    // it.
    const TInfoOcorrencia processo =
        cancelar ? PegarProcesso(true, 214, TPrescricaoDivida::HistoricoPrescreverCancelar(data), nullptr)
                 : PegarProcesso(true, 210, TPrescricaoDivida::HistoricoDeclaracao(data), nullptr);
    if (!processo.Confirmado)
        return;
    // The filter is walked after the last dialog, so a user who gives up earlier does not wait for
    // the list.
    const QList<TDividaAcao> dividas = lote ? Todas() : QList<TDividaAcao>{atual};
    std::unique_ptr<TProgressoFiltro> progresso = lote ? std::make_unique<TProgressoFiltro>(&FJanela) : nullptr;
    TPrescricaoDivida prescricao(progresso ? progresso->Controle() : nullptr);
    const bool mudou = cancelar ? prescricao.PrescreverECancelar(dividas, lote, cancelarAcordos,
                                                                  FParametros.AlteraDividaEmExecucao, data, processo)
                                : prescricao.Declarar(dividas, lote, data, processo);
    Dialogos().MostrarRecusas(RecusasDoLog(prescricao.Log()), prescricao.TituloLog());
    // The prescribe-and-cancel actions re-read the register even when nothing is reported as
    // changed; a plain declaration does so only after a change.
    if (mudou || cancelar)
        Reler();
}
