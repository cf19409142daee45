/*
 * Builds the three menus of the process window (individual actions, batch actions, printing) and
 * carries out their items. Adicionar ties each item to a member function and records whether the
 * user's access key allows it; Atualizar then follows the window's list to enable the two action
 * buttons and the cancelling item. The handlers take their data from the current row through Atual
 * and Texto, or from the whole filtered list, and leave the work to other dialogs and functions.
 * Most run inside ExecutarAcao, often through Rodar, which can also reload the list afterwards.
 */
#include "MenusProcessosExecucao.h"

#include "AcaoJanela.h"
#include "AcoesExecucaoJanela.h"
#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "ControleProgressoJanela.h"
#include "DesmembramentoProcesso.h"
#include "DividasProcesso.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_Imprime_Rel_Gerado.h"
#include "F_Impressao_Carne_Escolha.h"
#include "F_Transf_Debito.h"
#include "FiltroProcessos.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImpressaoCDA.h"
#include "ImprimirGrade.h"
#include "JanelasImpressao.h"
#include "Info.h"
#include "LimitesLeilao.h"
#include "OcorrenciasProcesso.h"
#include "PaginasPreparadas.h"
#include "PartesProcesso.h"
#include "Parametros.h"
#include "ProcessoOcorrencia.h"
#include "QuitacaoProcesso.h"
#include "ServicosPeticionamento.h"
#include "TramitacaoLote.h"
#include "TravaFechamento.h"
#include "frmAjuizamentoManual.h"
#include "frmApensamento.h"
#include "frmConsultaProcesso.h"
#include "frmConsultarPrescricao.h"
#include "frmDepositoJudicial.h"
#include "frmDesapensar.h"
#include "frmGeraGuiaQuitacaoExec.h"
#include "frmDescontos.h"
#include "frmDesmembraDespesa.h"
#include "frmExecucaoOcorrencias.h"
#include "frmImprimirSemPreview.h"
#include "frmLeilaoArrematacao.h"
#include "frmOperacoesLote.h"
#include "frmProcessosExecucao.h"
#include "relDepositoJudicial.h"
#include "relDividasAjuizar.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <QTabWidget>
#include <QToolButton>
#include <QVariant>

namespace {

// Reads a yes/no parameter of the current module. Blanks and letter case do not matter, so " s "
// counts as yes; anything other than S counts as no.
bool menus_Sim(const QString &parametro, const QString &padrao)
{
    return ParametroValor(parametro, Info.Modulo, padrao).toString().trimmed().toUpper() == QStringLiteral("S");
}

void menus_Aviso(const QString &titulo, const QString &texto)
{
    Dialogos().Mensagem(titulo, texto, IDialogos::TIcone::Aviso);
}

// InstantPopup makes a click anywhere on the button open its menu, so the button needs no action
// of its own.
QToolButton *menus_Botao(const QString &texto, const char *nome, int imagem, QMenu *menu, QWidget *pai)
{
    auto *botao = new QToolButton(pai);
    botao->setObjectName(QString::fromLatin1(nome));
    botao->setText(texto);
    botao->setMenu(menu);
    botao->setPopupMode(QToolButton::InstantPopup);
    botao->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ImgBotao(botao, imagem);
    return botao;
}

// Opens the window of an electronic filing service.
template <class TServico, class... TArgs>
void menus_Servico(const QString &, TArgs &&...argumentos)
{
    // The arguments are forwarded as they came, so a list built in the call reaches Executar as a
    // temporary and is not copied on the way here.
    TFabrica<TServico>::Criar()->Executar(std::forward<TArgs>(argumentos)...);
}

// Attaching and detaching start from an open process that is not attached
// to another; both faults are shown together.
void menus_ConferirApensamento(const QString &titulo, bool vazia, const TProcessoAcao &processo, const QString &mestre)
{
    // Collects the faults instead of stopping at the first. A master has its own id in ID_MESTRE
    // or none at all: process 50 passes with "50" or with an empty text, and is refused with "40".
    // The master test is skipped for an empty list, which has no row to compare.
    QStringList erros;
    if (vazia || processo.Status != 0)
        erros << QStringLiteral("Não há processo em aberto selecionado.");
    if (!vazia && !mestre.isEmpty() && mestre.toInt() != processo.IdExecucao)
        erros << QStringLiteral("Processo já apensado, selecione o processo mestre.");
    if (!erros.isEmpty())
        throw ERecusa(titulo, erros.join(QLatin1Char('\n')));
}

// Whether the process holds a debt: its own, or for a removed process those
// its history keeps (the debts its page lists).
bool menus_TemDividas(int idExecucao)
{
    // Without a valid id no query is run and the answer is no.
    if (idExecucao <= 0)
        return false;
    try {
        const QString filtro = TDividasProcesso::FiltroDividas(LerProcessoDividas(idExecucao));
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_LDIVIDA where ") + filtro, {}).toInt()
               > 0;
    } catch (const ERecusa &) {
        return false;   // the process is gone: the list is read again
    }
}

// The ids of the listed processes, in the order ProcessosDoConjunto gives them, for the services
// that take just ids.
QList<int> menus_Ids(TConjuntoDados &dados)
{
    QList<int> ids;
    for (const TProcessoAcao &p : ProcessosDoConjunto(dados))
        ids.append(p.IdExecucao);
    return ids;
}

} // namespace

// FEletronico is read in the initialiser list because the three Montar methods use it to decide
// what is visible. The menus must be filled before the buttons receive them, and the buttons must
// exist before Atualizar, which enables them. The object and its menus are children of the window
// and are destroyed with it.
TMenusProcessosExecucao::TMenusProcessosExecucao(TfrmProcessosExecucao &janela)
    : QObject(&janela), FJanela(janela),
      FEletronico(menus_Sim(QStringLiteral("HABINTPS"), QStringLiteral("N")))
{
    mnIndividuais = new QMenu(&janela);
    mnLote = new QMenu(&janela);
    mnImprimir = new QMenu(&janela);
    MontarIndividuais();
    MontarLote();
    MontarImprimir();
    btAcoesIndividuais = menus_Botao(QStringLiteral("Ações &Individuais"), "btAcoesIndividuais", 38, mnIndividuais, &janela);
    btAcoesLote = menus_Botao(QStringLiteral("Ações em &Lotes"), "btAcoesLote", 89, mnLote, &janela);
    connect(&janela.Processos(), &TConjuntoDados::RegistroMudou, this, [this] { Atualizar(); });
    // The state is worked out again when the menu opens, because the debts of the process or the
    // editing state can change while the current row stays the same.
    connect(mnIndividuais, &QMenu::aboutToShow, this, [this] { Atualizar(); });
    Atualizar();
}

// Finds an item by its exact text, going down into submenus, or returns null. An item's own text
// is compared before its submenu is searched, so "CDA" gives the submenu's entry and "Visualizar
// Impressão" the item inside it. When a text occurs twice, the first in menu order wins.
QAction *TMenusProcessosExecucao::Item(QMenu *menu, const QString &texto)
{
    for (QAction *acao : menu->actions()) {
        if (acao->text() == texto)
            return acao;
        if (acao->menu())
            if (QAction *achada = Item(acao->menu(), texto))
                return achada;
    }
    return nullptr;
}

// Both action buttons need an open list with at least one row and no detail page being edited, so
// that no action starts over unsaved changes.
void TMenusProcessosExecucao::Atualizar()
{
    const bool ativo = FJanela.Processos().Ativo() && !FJanela.Processos().Vazio()
                       && !FJanela.CicloDetalhes().EmEdicao();
    btAcoesIndividuais->setEnabled(ativo);
    btAcoesLote->setEnabled(ativo);
    // The user's right is read from the "chave" property and not from isEnabled, since the enabled
    // state is overwritten here and would stay false after one process without debts. The debts
    // are counted last, so the query is spared when the buttons are disabled anyway. It runs once
    // for each change of row.
    if (FCancelarProcesso && FCancelarProcesso->property("chave").toBool())
        FCancelarProcesso->setEnabled(ativo && menus_TemDividas(FJanela.ProcessoAtual()));
}

// An empty key means that the item is open to everyone. The answer is kept in the "chave" property
// as well as in the enabled state, so that later updates can tell a missing right from a passing
// condition. The handler arrives as a pointer to member and is called on this object at each
// click.
QAction *TMenusProcessosExecucao::Adicionar(QMenu *menu, const QString &texto, const QString &chave,
                                           void (TMenusProcessosExecucao::*acao)())
{
    QAction *item = menu->addAction(texto);
    const bool permitido = chave.isEmpty() || Acessos().Conferir(chave);
    item->setProperty("chave", permitido);
    item->setEnabled(permitido);
    connect(item, &QAction::triggered, this, [this, acao] { (this->*acao)(); });
    return item;
}

void TMenusProcessosExecucao::MontarIndividuais()
{
    QMenu *m = mnIndividuais;
    using T = TMenusProcessosExecucao;
    // Kept in a member because Atualizar enables this item again for each process; the other items
    // keep the state they are given while the menus are built.
    FCancelarProcesso = Adicionar(m, QStringLiteral("Cancelar Processo (voltar o débito para Dívida)"),
                                  QStringLiteral("KOLT_GERE_CANPE"), &T::CancelarProcesso);
    Adicionar(m, QStringLiteral("Reativar Processo (devolver o processo anterior)"), QStringLiteral("KOLT_GERA_REPE"),
              &T::ReativarProcesso);
    Adicionar(m, QStringLiteral("Desmembrar Processo"), QStringLiteral("KOLT_GERE_DESPE"), &T::Desmembrar);
    Adicionar(m, QStringLiteral("Quitação por Processo"), QStringLiteral("KOLT_GERE_QUITPRO"), &T::Quitar);
    Adicionar(m, QStringLiteral("Reverter Quitação por Processo"), QStringLiteral("KOLT_GERE_QUITPRO"),
              &T::ReverterQuitacao);
    m->addSeparator();
    Adicionar(m, QStringLiteral("Apensar Processo"), QStringLiteral("KOLT_GERE_APEPE"), &T::Apensar);
    Adicionar(m, QStringLiteral("Desapensar Processo"), QStringLiteral("KOLT_GERE_DESPE"), &T::Desapensar);
    m->addSeparator();
    Adicionar(m, QStringLiteral("Transferir Débito"), QStringLiteral("KOLT_GERE_TRADE"), &T::TransferirDebito);
    Adicionar(m, QStringLiteral("Suspender Débito"), QStringLiteral("KOLT_GERE_SUSDE"), &T::SuspenderDebito);
    Adicionar(m, QStringLiteral("Cancelar Todas as Dívidas do Processo"), QStringLiteral("KOLT_GERE_CANDE"),
              &T::CancelarDividas);
    Adicionar(m, QStringLiteral("Reativar Débito (Voltar a cobrar um debito cancelado)"),
              QStringLiteral("KOLT_GERE_READE"), &T::ReativarDebito);
    Adicionar(m, QStringLiteral("Substituir Processo"), QStringLiteral("KOLT_GERE_ALPRO"), &T::SubstituirProcesso);
    Adicionar(m, QStringLiteral("Gerar Guia de Quitação"), QStringLiteral("KOLT_GERE_GUQTDV"), &T::GerarGuia);
    Adicionar(m, QStringLiteral("Ajuizar Processo"), QStringLiteral("KOLT_GERE_AJUPE"), &T::Ajuizar);
    Adicionar(m, QStringLiteral("Simulação de Acordo"), QStringLiteral("KOLT_GERA_SIMEF"), &T::SimularAcordo);
    m->addSeparator();
    Adicionar(m, QStringLiteral("Consulta Processo por Inscrição"), QString(), &T::ConsultarInscricao);
    Adicionar(m, QStringLiteral("Consultar Interrupções de Prescrição"), QString(), &T::ConsultarPrescricao);
    // The electronic-filing items and their separator.
    QList<QAction *> eletronicos{m->addSeparator()};
    eletronicos << Adicionar(m, QStringLiteral("Peticionar Processo (Intermediário)"), QStringLiteral("KOLT_GERE_ENARQAE"),
                             &T::Peticionar);
    Adicionar(m, QStringLiteral("Adicionar Petição Avulsa"), QStringLiteral("KOLT_GERE_ENARQAE"), &T::PeticaoAvulsa);
    eletronicos << Adicionar(m, QStringLiteral("Adicionar Lembrete"), QStringLiteral("KOLT_GERE_LEMBPEXE"), &T::Lembrete);
    eletronicos << Adicionar(m, QStringLiteral("Adicionar Processo a Evento"), QStringLiteral("KOLT_GERE_ADDEVENTO"),
                             &T::Evento);
    eletronicos << Adicionar(m, QStringLiteral("Consulta Online (somente eletrônico)"), QString(), &T::ConsultaOnline);
    // Just the items gathered in the list are hidden when electronic filing is off. The loose
    // petition is added between them without joining the list, so this loop leaves it alone.
    for (QAction *item : eletronicos)
        item->setVisible(FEletronico);
    m->addSeparator();
    // Both keys travel to Conferir in one text, separated by a semicolon. The same text decides
    // whether the item is enabled and whether it is visible, so a user without the right does not
    // see it.
    const QString chaveDepositos = QStringLiteral("KOLT_PESQ_DEPJU;KOLT_GERE_DEPJU");
    Adicionar(m, QStringLiteral("Depósitos Judiciais"), chaveDepositos, &T::Depositos)
        ->setVisible(Acessos().Conferir(chaveDepositos));
    QAction *leilao = Adicionar(m, QStringLiteral("Leilão/ Arrematação"), QStringLiteral("KOLT_GERE_ARREM"), &T::Leilao);
    // The auction needs a second right besides its own key, so the property written by Adicionar
    // is replaced with the combined answer.
    leilao->setEnabled(leilao->isEnabled() && Acessos().Conferir(QStringLiteral("KOLT_GERE_PROEX")));
    leilao->setProperty("chave", leilao->isEnabled());
}

// Fills the batch menu. Access keys decide what is enabled, while parameters decide what is shown:
// USRFDJAC for the judicial deposit, shown unless it says otherwise, and FEletronico for the last
// three items.
void TMenusProcessosExecucao::MontarLote()
{
    QMenu *m = mnLote;
    using T = TMenusProcessosExecucao;
    Adicionar(m, QStringLiteral("Suspender Débitos do Filtro"), QStringLiteral("KOLT_GERE_SUSDL"), &T::SuspenderFiltro);
    Adicionar(m, QStringLiteral("Reativar Débitos do Filtro"), QStringLiteral("KOLT_GERE_READE"), &T::ReativarFiltro);
    Adicionar(m, QStringLiteral("Cancelar Débitos do Filtro"), QStringLiteral("KOLT_GERE_CANDL"), &T::CancelarFiltro);
    Adicionar(m, QStringLiteral("Tramitar Processos do Filtro"), QStringLiteral("KOLT_GERE_TRAPG"), &T::TramitarFiltro);
    Adicionar(m, QStringLiteral("Ajuizar Processos do Filtro"), QStringLiteral("KOLT_GERE_AJUPE"), &T::AjuizarFiltro);
    Adicionar(m, QStringLiteral("Desfaz Ajuizamento do Lote"), QStringLiteral("KOLT_GERE_CANPE"), &T::DesfazerAjuizamento);
    Adicionar(m, QStringLiteral("Descontar Processo do Filtro"), QStringLiteral("KOLT_GERE_PROEX"), &T::DescontarFiltro);
    Adicionar(m, QStringLiteral("Depósito Judicial do Filtro"), QStringLiteral("KOLT_PESQ_DEPJU;KOLT_GERE_DEPJU"),
              &T::DepositoFiltro)
        ->setVisible(menus_Sim(QStringLiteral("USRFDJAC"), QStringLiteral("S")));
    for (QAction *item :
         {Adicionar(m, QStringLiteral("Peticionar Processos do Filtro"), QStringLiteral("KOLT_GERE_ENARQAE"),
                    &T::PeticionarFiltro),
          Adicionar(m, QStringLiteral("Adicionar Evento à Processos do Filtro"), QStringLiteral("KOLT_GERE_ADDEVENTO"),
                    &T::EventoFiltro),
          Adicionar(m, QStringLiteral("Adicionar Lembrete à Processos do Filtro"), QStringLiteral("KOLT_GERE_LEMBPEXE"),
                    &T::LembreteFiltro)})
        item->setVisible(FEletronico);
}

// Fills the printing menu. The CDA and deposit items go into submenus, which Item can still
// search.
void TMenusProcessosExecucao::MontarImprimir()
{
    QMenu *m = mnImprimir;
    using T = TMenusProcessosExecucao;
    Adicionar(m, QStringLiteral("Consulta"), QString(), &T::ImprimirConsulta);
    Adicionar(m, QStringLiteral("Dívidas Em Ajuizamento"), QString(), &T::DividasEmAjuizamento);
    QMenu *cda = m->addMenu(QStringLiteral("CDA"));
    Adicionar(cda, QStringLiteral("Imprimir(Enviar direto para a Impressora)"), QString(), &T::CdaDireto);
    Adicionar(cda, QStringLiteral("Visualizar Impressão"), QString(), &T::CdaVisualizar);
    Adicionar(m, QStringLiteral("CDA individual"), QString(), &T::CdaIndividual);
    Adicionar(m, QStringLiteral("Petição"), QString(), &T::Peticao);
    QMenu *depositos = m->addMenu(QStringLiteral("Depósitos Judiciais"));
    Adicionar(depositos, QStringLiteral("Individual"), QString(), &T::DepositosIndividual);
    Adicionar(depositos, QStringLiteral("Em Lote"), QString(), &T::DepositosLote);
    Adicionar(m, QStringLiteral("Relatório"), QStringLiteral("KOLT_GERE_RELESP"), &T::Relatorio);
    Adicionar(m, QStringLiteral("Documentos em lote"), QStringLiteral("KOLT_GERE_MNTKIT"), &T::DocumentosLote)
        ->setVisible(FEletronico);
}

// Runs an action inside the window's error boundary and, with reabrir set, reloads the list after
// it. An exception leaves before the reload, while an action that merely returns early, such as
// one the user declined, still reloads. Called with an empty action it serves just to reload.
void TMenusProcessosExecucao::Rodar(const std::function<void()> &acao, bool reabrir)
{
    ExecutarAcao(&FJanela, [&] {
        acao();
        if (reabrir)
            FJanela.RefreshDataSetExecucao();
    });
}

// The current row as a process. With an empty list it gives a default TProcessoAcao, so callers
// that must have a row check for it themselves or leave that to the validation they call.
TProcessoAcao TMenusProcessosExecucao::Atual() const
{
    return FJanela.Processos().Vazio() ? TProcessoAcao() : ProcessoDaLinha(FJanela.Processos());
}

// A trimmed field of the current row. A closed or empty list and a field the query lacks all give
// an empty text, so the handlers can test isEmpty without checking the list first.
QString TMenusProcessosExecucao::Texto(const char *campo) const
{
    const TConjuntoDados &dados = FJanela.Processos();
    const QString nome = QString::fromLatin1(campo);
    if (!dados.Ativo() || dados.Vazio() || dados.IndiceCampo(nome) < 0)
        return QString();
    return dados.Valor(nome).toString().trimmed();
}

// ---- "Ações &Individuais"

void TMenusProcessosExecucao::CancelarProcesso()
{
    // ExecutarAcaoExecucao has its own error boundary and returns here even after a refusal. The
    // reload is a separate step for that reason: it happens whether the action succeeded, failed
    // or was declined. The final false means the current row alone.
    ExecutarAcaoExecucao(&FJanela, FAcoes, FJanela.Processos(), taeCancelarProcesso, false);
    Rodar([] {});
}

void TMenusProcessosExecucao::ReativarProcesso()
{
    ExecutarAcaoExecucao(&FJanela, FAcoes, FJanela.Processos(), taeReativarProcesso, false);
    Rodar([] {});
}

void TMenusProcessosExecucao::SuspenderDebito()
{
    ExecutarAcaoExecucao(&FJanela, FAcoes, FJanela.Processos(), taeSuspenderDebitos, false);
    Rodar([] {});
}

void TMenusProcessosExecucao::ReativarDebito()
{
    // REFDIVIDA is empty when the process no longer points to a debt, so there is nothing to
    // reactivate and the action is not started. An empty list passes this test and is left to
    // ExecutarAcaoExecucao, which then receives no processes.
    if (!FJanela.Processos().Vazio() && Texto("REFDIVIDA").isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Reativar Débito"),
                            QStringLiteral("Não foi possível reativar o processo pois o mesmo foi excluído."),
                            IDialogos::TIcone::Erro);
        return;
    }
    ExecutarAcaoExecucao(&FJanela, FAcoes, FJanela.Processos(), taeReativarDebitos, false);
    Rodar([] {});
}

void TMenusProcessosExecucao::CancelarDividas()
{
    // ExecutarAcao handles a refusal itself and returns normally, so the flag is the way to know
    // that the validation got to its end. Without it the cancelling would go on after a refusal
    // had been shown.
    bool validado = false;
    ExecutarAcao(&FJanela, [&] {
        ValidarCancelamentoDividas(Atual());
        validado = true;
    });
    if (!validado)
        return;
    ExecutarAcaoExecucao(&FJanela, FAcoes, FJanela.Processos(), taeCancelarDebitos, false);
    Rodar([] {});
}

// Validates before asking, so the user is not made to confirm something that will be refused. The
// court is checked after the confirmation, then the dialog splits the expenses. Declining the
// question or the dialog leaves the process as it was.
void TMenusProcessosExecucao::Desmembrar()
{
    Rodar([this] {
        TDesmembramentoProcesso desmembramento(Atual().IdExecucao);
        desmembramento.Validar();
        if (!Dialogos().Pergunta(QStringLiteral("Atenção!!!"),
                                 QStringLiteral("Você deseja realmente Desmembrar este Processo?")))
            return;
        desmembramento.ValidarVara();
        QList<TLinhaDesmembrada> despesas;
        if (!TfrmDesmembraDespesa::DesmembraProcesso(Atual().IdExecucao, despesas, &FJanela))
            return;
        // From here the window cannot be closed until the split ends. PegarProcesso is passed as a
        // callback, so Desmembrar decides when the process dialog appears and with which subject
        // and history.
        TTravaFechamento trava(&FJanela);
        desmembramento.Desmembrar(despesas, [](int assunto, const QString &historico) {
            return PegarProcesso(true, assunto, historico, nullptr);
        });
    });
}

// The check against the server's date comes before the question, and the process dialog after it.
// Nothing is settled until QuitarProcesso runs at the end, so an exception on the way leaves the
// debts unchanged.
void TMenusProcessosExecucao::Quitar()
{
    Rodar([this] {
        const int id = Atual().IdExecucao;
        ValidarQuitacaoProcesso(id, ServerNow().date());
        if (!Dialogos().Pergunta(QStringLiteral("Aviso"), QStringLiteral("Confirma a quitação dessa execução?")))
            return;
        TInfoOcorrencia processo =
            PegarProcesso(true, MotivoQuitacaoProcesso,
                          QStringLiteral("Quitou essa divida de forma manual mediante processo.\r\r"), nullptr);
        // Set after the dialog has returned, so the occurrence is recorded under the settlement's
        // code whatever CodSis came back with.
        processo.CodSis = MotivoQuitacaoProcesso;
        QuitarProcesso(id, processo);
    });
}

// Mirrors Quitar with the checks, the texts and the code of the reversal. The id is read once at
// the start, so the check and the reversal concern the same process.
void TMenusProcessosExecucao::ReverterQuitacao()
{
    Rodar([this] {
        const int id = Atual().IdExecucao;
        ValidarReversaoQuitacao(id);
        if (!Dialogos().Pergunta(QStringLiteral("Reverter Quitação de Execução"),
                                 QStringLiteral("Deseja realmente reverter a quitação da execução selecionada?")))
            return;
        TInfoOcorrencia processo =
            PegarProcesso(true, MotivoReversaoProcesso,
                          QStringLiteral("Reversão de quitação de dívidas da execução por processo"), nullptr);
        processo.CodSis = MotivoReversaoProcesso;
        ReverterQuitacaoProcesso(id, processo);
    });
}

void TMenusProcessosExecucao::Apensar()
{
    // Runs without Rodar because the list changes just when ApensarProcessos says so, and then the
    // quick filter is applied again in place of a plain reload.
    ExecutarAcao(&FJanela, [this] {
        const TProcessoAcao p = Atual();
        menus_ConferirApensamento(QStringLiteral("Apensar Processo"), FJanela.Processos().Vazio(), p, Texto("ID_MESTRE"));
        if (TF_Apensamento::ApensarProcessos(Texto("PROTOCOLO"), Texto("PROCESSO"), Texto("CONTRIBUINTE"),
                                             QString::number(p.IdExecucao), Texto("INSCRICAO"), &FJanela))
            FJanela.FiltroRapido();
    });
}

void TMenusProcessosExecucao::Desapensar()
{
    Rodar([this] {
        const TProcessoAcao p = Atual();
        menus_ConferirApensamento(QStringLiteral("Desapensar Processo"), FJanela.Processos().Vazio(), p,
                                  Texto("ID_MESTRE"));
        // The result of exec is not needed: Rodar reloads the list whether the dialog was
        // confirmed or not.
        TfrmDesapensar janela(p.IdExecucao, p.Processo, &FJanela);
        janela.exec();
    });
}

void TMenusProcessosExecucao::TransferirDebito()
{
    Rodar([this] {
        TF_Transf_Debito::TranfereDebitoExe(Texto("MODULO"), Texto("INSCRICAO"), Atual().IdExecucao, &FJanela);
    });
}

void TMenusProcessosExecucao::SubstituirProcesso()
{
    ExecutarAcao(&FJanela, [this] {
        if (!Dialogos().Pergunta(QStringLiteral("Substituir Processo"),
                                 QStringLiteral("Confirmar Alterações do Número do Processo de Execução?")))
            return;
        TfrmAlteraNumeroProcesso janela(Atual().IdExecucao, Atual().Processo, &FJanela);
        janela.exec();
    });
}

// The auction rules are checked first, then that the row has an inscription, since the condition
// for the guide is built from inscription and module.
void TMenusProcessosExecucao::GerarGuia()
{
    ExecutarAcao(&FJanela, [this] {
        const QString titulo = QStringLiteral("Gerar Guia de Quitação");
        VerificarQuitacaoLeilao(LeilaoDoProcesso(Atual().IdExecucao), ServerNow().date(), titulo);
        if (Texto("INSCRICAO").isEmpty())
            throw ERecusa(titulo,
                          QStringLiteral("Não há dívidas no processo de execução selecionado para a geração de guia!"));
        const TCondicaoGuiaProcesso condicao = CondicaoGuiaProcesso(Texto("INSCRICAO"), Texto("MODULO"));
        // A failed update leaves the debts as they were; the guide window still opens.
        ExecutarAcao(&FJanela, [&] { AtualizarDividasCondicaoGuia(condicao); }, QStringLiteral("Atenção!!!"));
        TfrmGeraGuiaQuitacaoExec::GerarGuiaQuitacao(condicao);
    });
}

void TMenusProcessosExecucao::Ajuizar()
{
    Rodar([this] {
        const TProcessoAcao p = Atual();
        // An empty number and "0" both mean that the process has not been filed; a text such as
        // "123" is refused.
        const QString numero = Texto("PR_EXECUCAO");
        if (!numero.isEmpty() && numero != QStringLiteral("0"))
            throw ERecusa(QStringLiteral("Validar Ajuizamento"), QStringLiteral("Débito já ajuizado!"));
        // The last argument tells the dialog whether the process has status 2, which is the status
        // that PeticionarFiltro leaves out as still being filed.
        TfrmAjuizamentoManual::AjuizaProcesso(&FJanela, p.IdExecucao, p.Status == 2);
    });
}

void TMenusProcessosExecucao::SimularAcordo()
{
    FJanela.SimularAcordo();
}

void TMenusProcessosExecucao::ConsultarInscricao()
{
    ExecutarAcao(&FJanela, [this] { TfrmConsultaProcesso::BuscaProcessoPorInscricao(Texto("INSCRICAO"), Texto("MODULO")); });
}

void TMenusProcessosExecucao::ConsultarPrescricao()
{
    // Checked before the query dialog, since without a row there is no process id to consult.
    if (FJanela.Processos().Vazio()) {
        menus_Aviso(QStringLiteral("Consultar Intrerrupções de Prescrição"),
                    QStringLiteral("Não há processo selecionado para consultar interrupções de prescrição."));
        return;
    }
    ExecutarAcao(&FJanela, [this] { TfrmConsultarPrescricao::ConsultarExecucao(Atual().IdExecucao, &FJanela); });
}

void TMenusProcessosExecucao::Peticionar()
{
    const QString titulo = QStringLiteral("Peticionamento Intermediário");
    // The warning function returns void, so its call can stand in the return: it shows the message
    // and leaves. The tests go from the general to the particular, as Eletronico means nothing
    // without a row.
    if (FJanela.Processos().Vazio())
        return menus_Aviso(titulo, QStringLiteral("Não há processo de execução selecionado para peticionar!"));
    if (!Atual().Eletronico)
        return menus_Aviso(titulo, QStringLiteral("Processo de execução não é eletrônico, portanto não pode ser peticionado!"));
    menus_Servico<IPeticionamentosProcesso>(titulo, &FJanela, Atual().IdExecucao);
}

void TMenusProcessosExecucao::PeticaoAvulsa()
{
    const QString titulo = QStringLiteral("Peticionamento Intermediário");
    if (FJanela.Processos().Vazio())
        return menus_Aviso(titulo, QStringLiteral("Não há processo de execução filtrado para adicionar petição!"));
    if (!Atual().Eletronico)
        return menus_Aviso(titulo, QStringLiteral("Somente processos eletrônicos podem ter petição adicionada!"));
    // A petition needs an attorney behind it: zero or less means that the logged user is not
    // linked to an active one. The test comes last because it does not depend on the row.
    if (IDProcuradorLogado() <= 0)
        return menus_Aviso(titulo, QStringLiteral("Usuário atual não tem vínculo com um funcionário da procuradoria ativo!"));
    menus_Servico<IPeticaoAvulsa>(titulo, &FJanela, Atual().IdExecucao);
}

void TMenusProcessosExecucao::Lembrete()
{
    const QString titulo = QStringLiteral("Adicionar Lembrete");
    if (FJanela.Processos().Vazio())
        return menus_Aviso(titulo, QStringLiteral("Não há processo de execução selecionado para adicionar!"));
    if (!Dialogos().Pergunta(titulo, QStringLiteral("Somente processos de execução eletrônicos podem ter lembretes "
                                                    "adicionados. Deseja realmente continuar?")))
        return;
    // The reminder service takes a list, so the single process goes in a list of one;
    // LembreteFiltro calls the same service with the whole filter.
    menus_Servico<ILembreteProcessos>(titulo, &FJanela, QList<int>{Atual().IdExecucao});
}

void TMenusProcessosExecucao::Evento()
{
    const QString titulo = QStringLiteral("Adicionar Processo a Evento");
    if (FJanela.Processos().Vazio())
        return menus_Aviso(titulo, QStringLiteral("Não há processo de execução selecionado para adicionar!"));
    if (!Atual().Eletronico)
        return menus_Aviso(titulo, QStringLiteral("Processo de execução não é eletrônico, portanto não pode ser adicionado!"));
    menus_Servico<IEventoProcessos>(titulo, &FJanela, QList<int>{Atual().IdExecucao});
}

// Gathers what is missing and shows it in one warning. The electronic mark and the CNJ number are
// examined just when there is a row, so an empty list gives one message and not three.
void TMenusProcessosExecucao::ConsultaOnline()
{
    const QString titulo = QStringLiteral("Consultar Processo Online");
    QStringList erros;
    if (FJanela.Processos().Vazio())
        erros << QStringLiteral("Não há processo de execução selecionado!");
    else {
        if (!Atual().Eletronico)
            erros << QStringLiteral("Processo de execução selecionado não é eletrônico!");
        if (Texto("PROCESSO_CNJ").isEmpty())
            erros << QStringLiteral("Processo CNJ não preenchido!");
    }
    if (!erros.isEmpty())
        return menus_Aviso(titulo, erros.join(QStringLiteral("\n")));
    // The state of the client's municipality. The max makes the query give one row in any case;
    // without a client or a municipality it is null, becomes an empty text and ends the method
    // below.
    const QString uf =
        ValorUnicoSQL(AliasPadrao,
                      QStringLiteral("select max(M.UF) from UVE_CLIENTES C join UVE_MUNICIPIOS M on "
                                     "M.CODIGO_MUNICIPIO = C.CODIGO_MUNICIPIO"),
                      {})
            .toString()
            .trimmed()
            .toUpper();
    // The online service is opened for these two states; for any other the method ends without a
    // message.
    if (uf != QStringLiteral("SP") && uf != QStringLiteral("RJ"))
        return;
    // Keeps the digits and drops the punctuation, so "0001234-56.2020.8.26.0100" becomes
    // "00012345620208260100".
    QString digitos;
    for (const QChar c : Texto("PROCESSO_CNJ"))
        if (c.isDigit())
            digitos.append(c);
    menus_Servico<IConsultaProcessoOnline>(titulo, &FJanela, uf, digitos);
}

// Passes the status and the updated value from the list's row, so the dialog starts from the
// figures the user is looking at.
void TMenusProcessosExecucao::Depositos()
{
    Rodar([this] {
        const TProcessoAcao p = Atual();
        TfrmDepositoJudicial::Depositos(p.IdExecucao, p.Status,
                                        FJanela.Processos().Valor(QStringLiteral("VL_ATUALIZADO")).toDouble(), &FJanela);
    });
}

void TMenusProcessosExecucao::Leilao()
{
    Rodar([this] {
        const TProcessoAcao p = Atual();
        const TLeilaoProcesso leilao = LeilaoDoProcesso(p.IdExecucao);
        // A process that is not open (status other than 0) is let through if it was sold at
        // auction, so that the record of the sale can still be consulted or changed.
        if (p.Status != 0 && !leilao.Arrematado)
            throw ERecusa(QStringLiteral("Atenção!"),
                          QStringLiteral("Só é possível gerenciar informações de Leilão/Arrematação para processos nos "
                                         "status: \rEm Aberto, Arrematado ou Quitado por Arrematação."));
        // Counts the debts of modules other than IPTU and PONF; one is enough to refuse. In SQL a
        // null D001 makes the "not in" test unknown, so a debt without a module is not counted.
        const int outros =
            ValorUnicoSQL(AliasPadrao,
                          QStringLiteral("select count(*) from KOLT_LDIVIDA where ID_EXECUCAO = :ID and "
                                         "D001 not in ('IPTU', 'PONF')"),
                          {{QStringLiteral("ID"), p.IdExecucao}})
                .toInt();
        if (outros > 0)
            throw ERecusa(QStringLiteral("Atenção!"),
                          QStringLiteral("Os recursos de Leilão/Arrematação são permitidos somente para dívidas do "
                                         "módulo IPTU e ISS."));
        // The dialog gets 1 for a process already sold and 0 otherwise. An answer of 1 means the
        // data was saved; any other ends without a message.
        if (TfrmLeilaoArrematacao::GereLeilaoArrematacao(p.IdExecucao, leilao.Arrematado ? 1 : 0, leilao.DataLeilao,
                                                         &FJanela)
            == 1)
            Dialogos().Mensagem(QStringLiteral("Atenção!"),
                                QStringLiteral("Informações de Leilão/Arrematação atualizadas com sucesso!"),
                                IDialogos::TIcone::Informacao);
    });
}

// ---- "Ações em &Lotes"

void TMenusProcessosExecucao::SuspenderFiltro()
{
    Rodar([this] { TfrmOperacoesLote::SuspenderDebitos(FJanela.Processos(), QStringLiteral("KOLT_GERE_PROEX"), &FJanela); });
}

void TMenusProcessosExecucao::ReativarFiltro()
{
    // With true the action covers every listed process, shows a progress window and ends with the
    // grid of refused processes.
    ExecutarAcaoExecucao(&FJanela, FAcoes, FJanela.Processos(), taeReativarDebitos, true);
    Rodar([] {});
}

void TMenusProcessosExecucao::CancelarFiltro()
{
    ExecutarAcaoExecucao(&FJanela, FAcoes, FJanela.Processos(), taeCancelarDebitos, true);
    Rodar([] {});
}

void TMenusProcessosExecucao::DesfazerAjuizamento()
{
    // Checked here because the batch needs at least one row; the message and the action are then
    // those of a lot and not of a single process.
    if (FJanela.Processos().Vazio())
        return Dialogos().Mensagem(QStringLiteral("Atenção!!!"), QStringLiteral("Selecione ao menos um Lote à ser cancelado"),
                                   IDialogos::TIcone::Aviso);
    // The same action as CancelarProcesso, taken over the whole list.
    ExecutarAcaoExecucao(&FJanela, FAcoes, FJanela.Processos(), taeCancelarProcesso, true);
    Rodar([] {});
}

// Asks once for the occurrence and records it on every listed process. The dialog is the one used
// for a single process, with the per-party option made visible here.
void TMenusProcessosExecucao::TramitarFiltro()
{
    Rodar([this] {
        const QList<TMotivoOcorrencia> motivos = MotivosOcorrenciaAtivos();
        TfrmExecucaoOcorrencias dialogo(motivos, &FJanela);
        dialogo.chkPorParte->setVisible(true);
        if (dialogo.exec() != QDialog::Accepted)
            return;
        const TOcorrenciaProcesso ocorrencia = dialogo.Ocorrencia();
        TTramitacaoLote tramitacao;
        tramitacao.Motivo = ocorrencia.Motivo;
        // The dialog gives just a date, so the time is taken from the server: 10 March confirmed
        // at 14:32 is stored as 10 March 14:32. Processes of the batch share this one moment.
        tramitacao.Data = QDateTime(ocorrencia.Data, ServerNow().time());
        tramitacao.Valor = ocorrencia.Valor;
        tramitacao.Complemento = ocorrencia.Complemento;
        tramitacao.Obs = ocorrencia.Observacao;
        tramitacao.PorParte = dialogo.chkPorParte->isChecked();
        // Read before the list is gathered, while the current row is still the one the user chose;
        // TramitarProcessos receives it beside the list.
        const int atual = Atual().IdExecucao;
        const QList<TProcessoAcao> processos = ProcessosDoConjunto(FJanela.Processos());
        {
            // The inner block ends the progress window and the closing lock before the success
            // message appears. If TramitarProcessos throws, the message is skipped.
            TTravaFechamento trava(&FJanela);
            TControleProgressoJanela progresso(&FJanela, QStringLiteral("Tramitar Processos do Filtro"));
            TramitarProcessos(processos, tramitacao, atual, &progresso);
        }
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"), QStringLiteral("Tramitação Efetuada com Sucesso."),
                            IDialogos::TIcone::Informacao);
    });
}

void TMenusProcessosExecucao::AjuizarFiltro()
{
    Rodar([this] {
        // ProcessosParaAjuizar narrows the list to those to be filed. Their number is kept before
        // the call because the error text reports how many were handled, while the success text
        // counts what ids holds after it.
        QList<int> ids = ProcessosParaAjuizar(ProcessosDoConjunto(FJanela.Processos()));
        const int total = int(ids.size());
        const QString erros = TfrmAjuizamentoManual::AjuizaProcessoLote(&FJanela, ids, true);
        // A single dot is the answer for a batch without errors; any other text is the list of the
        // processes that failed and is shown as it comes.
        if (erros != QStringLiteral("."))
            Dialogos().Mensagem(QStringLiteral("Atenção"),
                                QStringLiteral("Foram processados %1 registros.\rOs seguintes registros apresentaram "
                                               "erro: \r%2")
                                    .arg(total)
                                    .arg(erros),
                                IDialogos::TIcone::Erro);
        else
            Dialogos().Mensagem(QStringLiteral("Completo!"),
                                QStringLiteral("%1 Processo(s) Ajuizado(s) com sucesso!").arg(ids.size()),
                                IDialogos::TIcone::Informacao);
    });
}

void TMenusProcessosExecucao::DescontarFiltro()
{
    Rodar([this] {
        QList<int> processos;
        for (const TProcessoAcao &p : ProcessosDoConjunto(FJanela.Processos()))
            processos.append(p.IdExecucao);
        // Discounts apply to debts and not to processes, so the ids of the filter are exchanged
        // for those of their debts before the dialog opens.
        const QList<int> dividas = DividasParaDesconto(processos);
        TfrmDescontos::Descontar(true, true, {}, dividas, &FJanela);
    });
}

void TMenusProcessosExecucao::DepositoFiltro()
{
    Rodar([this] {
        QList<TProcessoDepositoJudicial> processos;
        TConjuntoDados &dados = FJanela.Processos();
        // Walks the list itself because the deposit needs the updated value of each row besides
        // its id and status. The walk leaves the list at its end.
        for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
            processos.append({dados.Valor(QStringLiteral("ID_EXECUCAO")).toInt(),
                              dados.Valor(QStringLiteral("STATUS")).toInt(),
                              dados.Valor(QStringLiteral("VL_ATUALIZADO")).toDouble()});
        // An empty filter is refused here, so the dialog receives at least one process.
        if (processos.isEmpty())
            throw ERecusa(QStringLiteral("Depósito Judicial"),
                          QStringLiteral("Não há processos válidos para geração de depósito judicial"));
        TfrmDepositoJudicial::Depositos(processos, false, &FJanela);
    });
}

// The cheap checks come before the question, and the filtering after it. The question warns that
// some processes will be left out, so the user may confirm a larger list than the one sent.
void TMenusProcessosExecucao::PeticionarFiltro()
{
    const QString titulo = QStringLiteral("Peticionamento Intermediário");
    if (FJanela.Processos().Vazio())
        return menus_Aviso(titulo, QStringLiteral("Não há processo de execução filtrado para peticionar!"));
    if (IDProcuradorLogado() <= 0)
        return menus_Aviso(titulo, QStringLiteral("Usuário atual não tem vínculo com um funcionário da procuradoria ativo!"));
    if (!Dialogos().Pergunta(QStringLiteral("Peticionar processos do filtro"),
                             QStringLiteral("Somente processos de execução eletrônicos e enviados terão peticionamento "
                                            "intermediário gerado. Deseja realmente continuar?")))
        return;
    // Only electronic processes already sent (not being filed).
    QList<int> processos;
    for (const TProcessoAcao &p : ProcessosDoConjunto(FJanela.Processos()))
        if (p.Eletronico && p.Status != 2)
            processos.append(p.IdExecucao);
    // When no process qualifies the method ends without a message, and the service is not called.
    if (processos.isEmpty())
        return;
    TFabrica<IPeticionamentoIntermediario>::Criar()->Executar(&FJanela, processos);
    Dialogos().Mensagem(titulo, QStringLiteral("Criação de peticionamento intermediário concluída!"),
                        IDialogos::TIcone::Informacao);
}

void TMenusProcessosExecucao::EventoFiltro()
{
    const QString titulo = QStringLiteral("Adicionar Processos a Evento");
    if (FJanela.Processos().Vazio())
        return menus_Aviso(titulo, QStringLiteral("Não há processo de execução selecionado para adicionar!"));
    if (!Dialogos().Pergunta(titulo, QStringLiteral("Somente processos de execução eletrônicos e enviados terão evento "
                                                    "gerado. Deseja realmente continuar?")))
        return;
    // The completion message depends on the answer of the service, so closing its window without
    // creating the event shows nothing.
    if (TFabrica<IEventoProcessos>::Criar()->Executar(&FJanela, menus_Ids(FJanela.Processos())))
        Dialogos().Mensagem(QStringLiteral("Peticionamento Intermediário"), QStringLiteral("Criação de eventos concluída!"),
                            IDialogos::TIcone::Informacao);
}

void TMenusProcessosExecucao::LembreteFiltro()
{
    const QString titulo = QStringLiteral("Adicionar Lembrete");
    if (FJanela.Processos().Vazio())
        return menus_Aviso(titulo, QStringLiteral("Não há processo de execução selecionado para adicionar!"));
    if (!Dialogos().Pergunta(titulo, QStringLiteral("Somente processos de execução eletrônicos podem ter lembretes "
                                                    "adicionados. Deseja realmente continuar?")))
        return;
    menus_Servico<ILembreteProcessos>(titulo, &FJanela, menus_Ids(FJanela.Processos()));
}

// ---- "I&mprimir"

void TMenusProcessosExecucao::ImprimirConsulta()
{
    ExecutarAcao(&FJanela, [this] {
        // The line that describes the filter is built once and serves both the title and the
        // header, which therefore agree.
        const QString linha = LinhaFiltroConsulta(FJanela.TextoFiltroRapido(), FJanela.Construtor().LinhaApres);
        PrintGrid(*FJanela.grdProcessos, QStringLiteral("Processos de Execução Fiscal\r") + linha,
                  CabecalhoConsulta(FJanela.Processos().Vazio(), linha), false, 0);
    });
}

void TMenusProcessosExecucao::DividasEmAjuizamento()
{
    ExecutarAcao(&FJanela, [this] {
        // The report is limited by the lot of the window's search and not by the rows listed: the
        // filter receives just the lot option and its number.
        TFiltroProcessos filtro;
        filtro.BuscaLote = FJanela.BuscaLote();
        filtro.Lote = FJanela.LoteBusca();
        TrelDividasAjuizar relatorio;
        relatorio.Inicia(LoteDividasEmAjuizamento(filtro), false);
        JanelasImpressao()->Visualizar(relatorio.PrepararPaginas());
    });
}

// Shared by the three CDA items. With direto the user chooses printer and layout and the pages go
// out while they are prepared; without it the data is prepared in full and then opened for
// viewing. An empty list is refused before anything is asked.
void TMenusProcessosExecucao::ImprimirCDA(const QList<int> &processos, bool direto)
{
    ExecutarAcao(&FJanela, [&] {
        if (processos.isEmpty())
            throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Selecione um registro para prosseguir"));
        // The configured layout is the starting point; in direct printing the user's choice
        // replaces it. The printer stays -1 until one is chosen.
        int modelo = TImpressaoCDA::ModeloCDA();
        int impressora = -1;
        if (direto) {
            const TRetornoSemPreview escolha = TfrmImprimirSemPreview::ImprimirSemPreview(5, modelo, false);
            if (!escolha.Imprime) {
                Dialogos().Mensagem(QStringLiteral("Processo cancelado"), QStringLiteral("Processo cancelado pelo usuário"),
                                    IDialogos::TIcone::Aviso);
                return;
            }
            impressora = escolha.idImpressora;
            modelo = escolha.idLayout;
        }
        TImpressaoCDA impressao;
        TControleProgressoJanela progresso(&FJanela, QStringLiteral("Processando..."),
                                           {QStringLiteral("Aviso"), QStringLiteral("Deseja Cancelar a impressão?")});
        if (direto) {
            // The callback prints each table as Preparar delivers it, with the chosen layout and
            // printer. It captures locals by reference, which holds because Preparar is called and
            // finished within this block.
            impressao.Preparar(
                processos, [&](TConjuntoDados &tabela) { ImprimeRel(modelo, tabela, mdImprimir, 0, impressora); },
                &progresso);
            return;
        }
        // Without a callback the data stays in the object's own table, which is read below, so
        // impressao has to live until the report has been called. If the user interrupts the
        // preparation, nothing is shown, so an incomplete set is not taken for the whole.
        const TResultadoLote fim = impressao.Preparar(processos, nullptr, &progresso);
        if (fim.Interrompido)
            return;
        // PREX_CDA 0 leaves the layout to the clerk's choice of kind 1001.
        if (modelo == 0)
            ImprimirRelatorio(1001, impressao.Tabela(), QString());
        else
            ImprimeRel(modelo, impressao.Tabela(), mdVisualizar);
    });
}

// Prints the CDAs of the whole filter. An empty one gives an empty list, which ImprimirCDA refuses
// with its own message.
void TMenusProcessosExecucao::CdaDireto()
{
    QList<int> ids;
    for (const TProcessoAcao &p : ProcessosDoConjunto(FJanela.Processos()))
        ids.append(p.IdExecucao);
    ImprimirCDA(ids, true);
}

void TMenusProcessosExecucao::CdaVisualizar()
{
    QList<int> ids;
    for (const TProcessoAcao &p : ProcessosDoConjunto(FJanela.Processos()))
        ids.append(p.IdExecucao);
    ImprimirCDA(ids, false);
}

void TMenusProcessosExecucao::CdaIndividual()
{
    // An empty list is passed on as such, so the refusal comes from ImprimirCDA and Atual is not
    // asked for a process that does not exist.
    ImprimirCDA(FJanela.Processos().Vazio() ? QList<int>() : QList<int>{Atual().IdExecucao}, false);
}

void TMenusProcessosExecucao::Peticao()
{
    if (FJanela.Processos().Vazio())
        return menus_Aviso(QStringLiteral("Imprimir Petição"), QStringLiteral("Selecione um registro para prosseguir"));
    ExecutarAcao(&FJanela, [this] {
        // The layout comes from the PREX_PET parameter; at zero, its default, no petition is
        // configured and the method ends without a message.
        const int modelo = ParametroValor(QStringLiteral("PREX_PET"), Info.Modulo, QStringLiteral("0")).toInt();
        if (modelo <= 0)
            return;
        TConjuntoDados &lista = FJanela.Processos();
        // Kept before the loop, which moves the current row; it serves to pick the row for the
        // second table and to return the list to its place.
        const int atual = Atual().IdExecucao;
        lista.LerTodas();
        // Every listed process, and the current one, as plain rows.
        TConjuntoDados todos(QStringLiteral("cdsTodos"));
        TConjuntoDados corrente(QStringLiteral("cdsAtual"));
        // Both copies get the list's fields in the same order, with just name, type and label, so
        // a field that is calculated in the list becomes a stored value in them.
        for (TConjuntoDados *copia : {&todos, &corrente}) {
            for (const TCampo &campo : lista.Campos())
                copia->AdicionarCampo(NovoCampo(campo.Nome, campo.Tipo, campo.Rotulo));
            copia->CriarDados();
        }
        const int campos = int(lista.Campos().size());
        QList<int> ids;
        for (lista.Primeiro(); !lista.Fim(); lista.Proximo()) {
            const int id = lista.Valor(QStringLiteral("ID_EXECUCAO")).toInt();
            ids.append(id);
            for (TConjuntoDados *copia : {&todos, &corrente}) {
                if (copia == &corrente && id != atual)
                    continue;
                copia->Adicionar();
                // Copying by position works because the fields of the copies were declared in the
                // order of the list's own.
                for (int c = 0; c < campos; ++c)
                    copia->DefinirValor(c, lista.Valor(c));
                copia->Gravar();
            }
        }
        // Puts the user back on the process that was current before the walk.
        lista.Localizar(QStringLiteral("ID_EXECUCAO"), atual);
        // Receives the ids of all the processes read and runs before the report is called, while
        // the rows of the copies are already filled.
        TImpressaoCDA::CongelarValores(ids);
        todos.Primeiro();
        corrente.Primeiro();
        ImprimeRel(modelo, QList<TConjuntoDados *>{&todos, &corrente}, mdVisualizar, 0, -1, 1, QString(), 0, 2);
    });
}

void TMenusProcessosExecucao::DepositosIndividual()
{
    if (FJanela.Processos().Vazio())
        return menus_Aviso(QStringLiteral("Atenção"), QStringLiteral("Não há processo de execução selecionado para ser impresso"));
    ExecutarAcao(&FJanela, [this] { TrelDepositoJudicial::ImprimirIndividual(Atual().IdExecucao); });
}

void TMenusProcessosExecucao::DepositosLote()
{
    if (FJanela.Processos().Vazio())
        return menus_Aviso(QStringLiteral("Atenção"), QStringLiteral("Selecione ao menos um processo de execução para ser impresso"));
    ExecutarAcao(&FJanela, [this] {
        QStringList ids;
        // The report takes the ids as one text separated by commas, such as "10,11,12".
        for (const TProcessoAcao &p : ProcessosDoConjunto(FJanela.Processos()))
            ids.append(QString::number(p.IdExecucao));
        TrelDepositoJudicial::ImprimirLote(ids.join(QLatin1Char(',')));
    });
}

void TMenusProcessosExecucao::Relatorio()
{
    // Hands over the list itself and not a copy, so the report works on the rows of the current
    // filter.
    ExecutarAcao(&FJanela, [this] { ImprimirRelatorio(20, FJanela.Processos(), QString()); });
}

void TMenusProcessosExecucao::DocumentosLote()
{
    if (FJanela.Processos().Vazio())
        return menus_Aviso(QStringLiteral("Impressão de Documentos"), QStringLiteral("Não há processos filtrados para impressão!"));
    // Sends the ids of the filter to the document service; the empty case has been turned away
    // above with a warning.
    menus_Servico<IDocumentosLote>(QStringLiteral("Impressão de Documentos"), &FJanela, menus_Ids(FJanela.Processos()));
}
