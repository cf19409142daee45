/*
 * Connects the process window's petition services to their windows through factories, so that the
 * caller needs only the interfaces. The functions take execution ids and complete them with the
 * CNJ number or attorney read from the database, then pass control to a window or, for reminders,
 * to a batch run with progress. The two registration functions must run before the services or the
 * profile window are requested.
 */
#include "JanelasPeticionamento.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ControleProgressoJanela.h"
#include "Despachante.h"
#include "Dialogos.h"
#include "ExecucaoLote.h"
#include "Fabricas.h"
#include "FuncoesTexto.h"
#include "PaginaPartesProcesso.h"
#include "PartesProcesso.h"
#include "PeticionamentoIntermediario.h"
#include "ServicosPeticionamento.h"
#include "dmExecucaoPrazo.h"
#include "frmIntimacoesPrazo.h"
#include "frmNovoPeticionamentoIntermediario.h"
#include "frmPerfisPeticionamento.h"
#include "frmTimelineExecucao.h"

#include <QList>
#include <QString>

namespace {
namespace janelaspeticionamento {

// The process's CNJ number, digits only, and its attorney.
struct TProcessoPeticao
{
    QString CNJ;
    int Procurador = 0;
};

// Runs one query per call, with nothing cached. An unknown id gives an empty number and attorney
// 0, so callers get no error for it.
TProcessoPeticao Processo(int execucao)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("SELECT PROCESSO_CNJ, ID_PROCURADOR FROM KOLT_EXECUCAO WHERE ID_EXECUCAO = :ID"));
    consulta.Vincular(QStringLiteral("ID"), execucao);
    consulta.Executar();
    if (!consulta.Proximo())
        return {};
    return {Digitos(consulta.Valor(0).toString()), consulta.Valor(1).toInt()};
}

void NovaPeticao(QWidget *pai, const QList<int> &processos)
{
    // The attorney here is the one logged in, read once for the whole list, and not the one
    // recorded on each process.
    const int procurador = IDProcuradorLogado();
    QList<TLotePeticionamento> execucoes;
    for (int execucao : processos)
        execucoes << TLotePeticionamento{Processo(execucao).CNJ, TDadosExecucao(execucao, procurador, 0)};
    TfrmNovoPeticionamentoIntermediario::NovaPeticao(execucoes, pai);
}

void PeticaoAvulsa(QWidget *pai, int execucao)
{
    TfrmNovoPeticionamentoIntermediario::PeticaoAvulsa(execucao, IDProcuradorLogado(), Processo(execucao).CNJ, pai);
}

// The reminder chosen, then each process attached with its attorney.
void Lembrete(QWidget *pai, const QList<int> &processos)
{
    const QString titulo = QStringLiteral("Adicionar Lembrete");
    // Chosen before the progress window is created, so giving up leaves nothing on screen.
    const int prazo = TfrmIntimacoesPrazo::SelecionarPrazo(pai);
    if (prazo <= 0)
        return;
    TdmExecucaoPrazo dm;
    // Declared before lote, which holds a pointer to it, so that it is destroyed after lote.
    TControleProgressoJanela progresso(pai, titulo);
    TExecucaoLote lote(AliasPadrao, &progresso);
    // The first callback gives the label of item i and the second does its work; both take
    // positions in processos, not ids. A failed addition is recorded as a refusal of that item,
    // and the refusals are shown together at the end.
    lote.Executar(
        int(processos.size()), QStringLiteral("Adicionando processos ao lembrete"),
        [&](int i) { return Processo(processos.at(i)).CNJ; },
        [&](int i) {
            const int execucao = processos.at(i);
            if (!dm.AdicionarExecucaoPrazo(prazo, execucao, Processo(execucao).Procurador))
                lote.RecusarAntesDeEscrever(QStringLiteral("Não foi possível adicionar o processo ao lembrete."));
        });
    Dialogos().MostrarRecusas(lote.Recusas(), titulo);
}

// Adapts the argument order: the interface passes the process number before the id, while
// Incorporar takes the id first.
void Timeline(QWidget *dono, QWidget *pai, const QString &processo, int execucao)
{
    TfrmTimelineExecucao::Incorporar(dono, pai, execucao, processo, 0);
}

} // namespace janelaspeticionamento
} // namespace

// Each interface type selects its own factory, so a function must have the signature of the
// interface it is registered under.
void RegistrarPeticionamentoIntermediario()
{
    TFabrica<IPeticionamentoIntermediario>::RegistrarChamada(&janelaspeticionamento::NovaPeticao);
    TFabrica<IPeticaoAvulsa>::RegistrarChamada(&janelaspeticionamento::PeticaoAvulsa);
    TFabrica<ILembreteProcessos>::RegistrarChamada(&janelaspeticionamento::Lembrete);
    TFabrica<ITimelineExecucao>::RegistrarChamada(&janelaspeticionamento::Timeline);
}

void RegistrarJanelaPerfisPeticionamento()
{
    // The lambda delays construction until a window is requested and receives its owner then.
    RegistrarJanela(QStringLiteral("TfrmPerfisPeticionamento"),
                    [](QWidget *dono) { return new TfrmPerfisPeticionamento(dono); });
}
