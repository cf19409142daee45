/*
 * Keeps the state of the subpoena desk: the attorneys with their counters, what the logged
 * attorney may see, and the synchronisation that stores the court's subpoenas and hands new ones
 * out. The constructor reads the settings and then the attorneys, from which it takes the user's
 * rights. Sincronizar stores the waiting subpoenas in chunks, then the autoconfirmed ones act by
 * act, and reads the attorneys again to renew the counters. The rotation queue belongs to the
 * object and goes on from one subpoena to the next. The deadline functions work on their arguments
 * alone, without the database.
 */
#include "MesaIntimacoes.h"

#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConfiguracaoAjuizamento.h"
#include "ConfiguracaoLocalTribunal.h"
#include "ControleProgresso.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesTexto.h"
#include "PartesProcesso.h"
#include "PeticionamentoIntermediario.h"
#include "TJSPIntimacao.h"
#include "TJSPWebService.h"
#include "dmIntimacao.h"

#include <QScopeGuard>
#include <QHash>

#include <utility>

namespace mesaIntimacoes {

// The automatic attribution mode.
inline constexpr TConfigAjuizamento FilaAtribuicao{35, "0"};

// %1 says whose subpoenas are counted and %2 is the list of statuses.
const QString sqlContagem = QStringLiteral(
    "select count(*) from KOLT_INTIMACAO I where I.ID_INTIMACAO > 0 and %1 and I.ST_INTIMACAO in (%2)");

QString SqlProcuradores(const TDialeto &dialeto)
{
    // Joins the attorney's FAIXA values into one text such as "1,2,3", in which
    // ObterProcuradorFila looks for a digit.
    const QString faixa = QStringLiteral("(select cast(%1 as varchar(254)) from KOLT_PROCURADORES_FAIXA F "
                                         "where F.ID_PROCURADOR = GP.ID_PROCURADOR)")
                              .arg(dialeto.AgregaLista(QStringLiteral("cast(F.FAIXA as varchar(16))"),
                                                       QStringLiteral("','")));
    // LerProcuradores reads the columns by position, 0 to 7. The order by id also sets the turn in
    // the rotation and who wins when two attorneys share a digit.
    return QStringLiteral("select GP.ID_PROCURADOR, GP.NOME, GP.ADM_INTIMACAO, GP.ADM_PET_EXCLUSAO, GP.ID_USUARIO, "
                          "(%1) as QTDE_CIENCIA, (%2) as QTDE_CIENTE, %3 as FAIXA "
                          "from KOLT_PROCURADORES GP where GP.ATIVO = 'S' and GP.ID_PROCURADOR > 0 "
                          "order by GP.ID_PROCURADOR")
        .arg(sqlContagem.arg(QStringLiteral("I.ID_PROCURADOR = GP.ID_PROCURADOR"), QStringLiteral("0")),
             sqlContagem.arg(QStringLiteral("I.ID_PROCURADOR = GP.ID_PROCURADOR"), QStringLiteral("1, 3")), faixa);
}

const QString sqlExiste = QStringLiteral("select 1 from KOLT_INTIMACAO where ID_INTIMACAO = :ID");

const QString observacaoAutomatica = QStringLiteral("Atribuição Automática");

// Subpoenas stored per commit by the synchronisation: each commit flushes
// the Firebird file, and a failing act runs its chunk again act by act.
constexpr int AtosPorConfirmacao = 250;

// "id=name" of the rotation.
QString EntradaFila(const TProcuradorIntimacao &procurador)
{
    return QStringLiteral("%1=%2").arg(procurador.Id).arg(procurador.Nome);
}

} // namespace mesaIntimacoes

// The row without attorney shows a single number, the others a pair: 3 and 0 give "3 / 0". Nothing
// to count gives an empty text, not a zero.
QString TProcuradorIntimacao::Contador() const
{
    if (Id <= 0)
        return QtdeCiencia == 0 ? QString() : QString::number(QtdeCiencia);
    if (QtdeCiencia == 0 && QtdeCiente == 0)
        return QString();
    return QStringLiteral("%1 / %2").arg(QtdeCiencia).arg(QtdeCiente);
}

// A subpoena awaiting acknowledgement falls due 10 days after it was made available, any other not
// archived diasPrazo days after the subpoena date. Made available on 1 March, it is due on 11
// March; on 9 March 2 days are left and the class is cpVencendo. Without a valid date there is no
// due date and no count of days.
TPrazoIntimacao CalcularPrazo(int status, const QDate &disponibilizacao, const QDate &intimacao, int diasPrazo,
                              const QVariant &stResposta, const QDate &hoje)
{
    TPrazoIntimacao prazo;
    if (status == TdmIntimacao::stArquivada) {
        prazo.DiasRestantes = 0;
    } else {
        if (status == TdmIntimacao::stAguardandoCiencia && disponibilizacao.isValid())
            prazo.Vencimento = disponibilizacao.addDays(10);
        else if (status != TdmIntimacao::stAguardandoCiencia && intimacao.isValid())
            prazo.Vencimento = intimacao.addDays(diasPrazo);
        if (prazo.Vencimento.isValid())
            prazo.DiasRestantes = int(hoje.daysTo(prazo.Vencimento));
    }
    const bool respondida = !ValorNulo(stResposta) && stResposta.toInt() == 1;
    // The days are zeroed but the due date stays, unlike an archived one, which gets none.
    if (respondida)
        prazo.DiasRestantes = 0;
    // Tested before the days, since the 0 set above would otherwise fall into cpVencendo. After
    // it, 0 to 3 days are cpVencendo and 4 or more cpNoPrazo; a negative count, or none at all,
    // ends as cpVencida.
    if (respondida || status == TdmIntimacao::stArquivada)
        prazo.Classe = cpRespondida;
    else if (prazo.DiasRestantes && *prazo.DiasRestantes >= 0 && *prazo.DiasRestantes <= 3)
        prazo.Classe = cpVencendo;
    else if (prazo.DiasRestantes && *prazo.DiasRestantes > 3)
        prazo.Classe = cpNoPrazo;
    else
        prazo.Classe = cpVencida;
    return prazo;
}

QString TextoStatusIntimacao(int status, int classe)
{
    // Tested before the class, because CalcularPrazo gives an archived subpoena cpRespondida and
    // it would read "Respondida".
    if (status == TdmIntimacao::stArquivada)
        return QStringLiteral("Arquivada");
    switch (classe) {
    case cpRespondida:
        return QStringLiteral("Respondida");
    case cpNoPrazo:
        return QStringLiteral("No Prazo");
    case cpVencendo:
        return QStringLiteral("Vencendo");
    default:
        return QStringLiteral("Vencida");
    }
}

bool AtribuicaoRecente(const QDateTime &atribuicao, const QDate &hoje)
{
    if (!atribuicao.isValid())
        return false;
    // The comparison is with midnight of the day given. An attribution of the 10th at 00:00 is
    // recent from the 10th to the 15th, one of the 10th at 14:30 from the 11th to the 15th.
    const QDateTime dia(hoje, QTime(0, 0));
    return atribuicao <= dia && dia <= atribuicao.addDays(5);
}

QString TResultadoSincronizacao::Mensagem() const
{
    const QString aguardando =
        Aguardando == 0 ? QStringLiteral("Não foram encontradas intimações aguardando ciência.")
                        : QStringLiteral("Intimações aguardando ciência sicronizadas: %1.").arg(Aguardando);
    const QString auto_ = Autoconfirmadas == 0
                              ? QStringLiteral("Não foram encontradas intimações autoconfirmadas.")
                              : QStringLiteral("Intimações autoconfirmadas sincronizadas: %1.").arg(Autoconfirmadas);
    const QString erro =
        Erro ? QStringLiteral("\r\nOCORREU ERRO AO SINCRONIZAR INTIMAÇÕES, POR FAVOR TENTE NOVAMENTE") : QString();
    return QStringLiteral("Sincronização encerrada.\r\n\r\n") + aguardando + QStringLiteral("\r\n") + auto_ + erro;
}

TMesaIntimacoes::TMesaIntimacoes(const QString &conexao)
    : FConexao(conexao.isEmpty() ? AliasPadrao : conexao)
{
    const TParametrosPeticionamento parametros = TParametrosPeticionamento::Ler();
    FSeguirAnterior = parametros.SincronizarPeloAnterior;
    FModoOperacao = parametros.ModoVisibilidadeIntimacoes;
    FModoFila = LerConfiguracao(mesaIntimacoes::FilaAtribuicao).toInt();
    FIDProcurador = IDProcuradorLogado();
    LerProcuradores();
    // The test for an id above 0 matters: the list has a row of id 0 with both rights set, and a
    // user who is no attorney would otherwise take them.
    if (const TProcuradorIntimacao *proprio = FIDProcurador > 0 ? Procurador(FIDProcurador) : nullptr) {
        FAdm = proprio->AdmIntimacao;
        FAcessoExclusao = proprio->AdmPetExclusao;
    }
}

void TMesaIntimacoes::LerProcuradores()
{
    using namespace mesaIntimacoes;
    QList<TProcuradorIntimacao> lista;
    // Row 0 stands for the subpoenas without attorney and comes first. They are counted by
    // statements of their own, since a null attorney matches no row of the main query.
    TProcuradorIntimacao sem;
    sem.Nome = QStringLiteral("Sem Procurador");
    sem.AdmIntimacao = true;
    sem.AdmPetExclusao = true;
    sem.QtdeCiencia =
        ValorUnicoSQL(FConexao, sqlContagem.arg(QStringLiteral("I.ID_PROCURADOR is null"), QStringLiteral("0")), {})
            .toInt();
    sem.QtdeCiente =
        ValorUnicoSQL(FConexao, sqlContagem.arg(QStringLiteral("I.ID_PROCURADOR is null"), QStringLiteral("3")), {})
            .toInt();
    lista.append(sem);

    TConsulta qryProcuradores(FConexao);
    qryProcuradores.Preparar(SqlProcuradores(TDialeto::DaConexao(FConexao)));
    qryProcuradores.Executar();
    while (qryProcuradores.Proximo()) {
        TProcuradorIntimacao procurador;
        procurador.Id = qryProcuradores.Valor(0).toInt();
        procurador.Nome = qryProcuradores.Valor(1).toString().trimmed();
        procurador.AdmIntimacao = qryProcuradores.Valor(2).toInt() == 1;
        procurador.AdmPetExclusao = qryProcuradores.Valor(3).toInt() == 1;
        procurador.IdUsuario = qryProcuradores.Valor(4).toInt();
        procurador.QtdeCiencia = qryProcuradores.Valor(5).toInt();
        procurador.QtdeCiente = qryProcuradores.Valor(6).toInt();
        procurador.Faixa = qryProcuradores.Valor(7).toString();
        lista.append(procurador);
    }
    // Replaced at the end, so an error while reading leaves the former list in place.
    FProcuradores = lista;
}

// Renews names, counters and digits; the user's own rights stay as the constructor read them.
void TMesaIntimacoes::AtualizarProcuradores()
{
    LerProcuradores();
}

// The pointer leads into FProcuradores and is no longer valid after the next LerProcuradores. Id 0
// finds the row without attorney.
const TProcuradorIntimacao *TMesaIntimacoes::Procurador(int id) const
{
    for (const TProcuradorIntimacao &procurador : FProcuradores)
        if (procurador.Id == id)
            return &procurador;
    return nullptr;
}

QList<TProcuradorIntimacao> TMesaIntimacoes::ListaVisivel() const
{
    QList<TProcuradorIntimacao> visiveis;
    for (const TProcuradorIntimacao &procurador : FProcuradores) {
        // An administrator sees every row. Without that right, attorney 7 sees row 7 alone under
        // moSomenteProprias and all rows under moLivre; in another mode, row 7 and the one without
        // attorney.
        const bool visivel = procurador.Id == 0
                                 ? FAdm || FModoOperacao != moSomenteProprias
                                 : FAdm || FModoOperacao == moLivre || procurador.Id == FIDProcurador;
        if (visivel)
            visiveis.append(procurador);
    }
    return visiveis;
}

bool TMesaIntimacoes::ObterProcuradorFila(const QString &processo, int &id, QString &nome)
{
    id = 0;
    nome.clear();
    if (FModoFila == faRodizio) {
        // Refilled when used up: attorneys 3, 5 and 8 are served in that order and then 3 comes
        // again. A change in the list of attorneys is therefore felt at the next refill.
        if (FFila.isEmpty())
            for (const TProcuradorIntimacao &procurador : FProcuradores)
                if (procurador.Id > 0)
                    FFila.append(mesaIntimacoes::EntradaFila(procurador));
        if (FFila.isEmpty())
            return false;
        const QString entrada = FFila.takeFirst();
        // Split at the first "=", so a name that contains one stays whole.
        const qsizetype igual = entrada.indexOf(QLatin1Char('='));
        id = entrada.left(igual).toInt();
        nome = entrada.mid(igual + 1);
    } else if (FModoFila == faFaixa) {
        const QString digitos = Digitos(processo);
        if (digitos.size() < 7)
            return false;
        // For "1234567-89" this is "7", and the first attorney whose text has a "7" gets the
        // process. With fewer than 7 digits there is no choice.
        const QChar setimo = digitos.at(6);
        for (const TProcuradorIntimacao &procurador : FProcuradores)
            if (procurador.Id > 0 && procurador.Faixa.contains(setimo)) {
                id = procurador.Id;
                nome = procurador.Nome;
                break;
            }
    }
    // Also false when no attorney has the digit or the mode is neither of the two.
    return id > 0;
}

// Only a subpoena this run inserts is attributed automatically: one stored
// before keeps the attorney it has, also one a clerk chose by hand.
bool TMesaIntimacoes::Nova(int ato) const
{
    // The act's code is the subpoena's key, so no row under it means the act was not stored yet.
    return ValorNulo(ValorUnicoSQL(FConexao, mesaIntimacoes::sqlExiste, {{QStringLiteral("ID"), ato}}));
}

TEscolhaFila TMesaIntimacoes::EscolherDaFila(const QString &processo)
{
    TEscolhaFila escolha;
    // Id 0 records that nobody was found; Atribuir then does nothing.
    if (!ObterProcuradorFila(processo, escolha.Id, escolha.Nome))
        escolha.Id = 0;
    return escolha;
}

void TMesaIntimacoes::Atribuir(TdmIntimacao &dm, int id, const TEscolhaFila &escolha)
{
    if (escolha.Id > 0 && id > 0)
        dm.AtribuirProcurador(id, escolha.Id, QString(), escolha.Nome, mesaIntimacoes::observacaoAutomatica);
}

TResultadoSincronizacao TMesaIntimacoes::Sincronizar(TTJSPWebService &webService, TTJSPIntimacoes *listaSimulada,
                                                     IControleProgresso *progresso)
{
    // Comes before the guard below is built, so a refused second call does not clear the flag of
    // the one still running.
    if (FSincronizando)
        throw EKoltErro(QStringLiteral("Não é possível parar a sincronização no momento!"));
    FSincronizando = true;
    struct TFimSincronizacao
    {
        // Clears the flag on every way out, an exception included.
        bool &Sincronizando;
        ~TFimSincronizacao() { Sincronizando = false; }
    } fim{FSincronizando};

    const bool simulacao = listaSimulada != nullptr;
    TResultadoSincronizacao resultado;
    TTJSPIntimacoes recebida;
    // A simulated list is used in place of the court's answer, and no call is made to fetch one.
    TTJSPIntimacoes &lista = simulacao ? *listaSimulada : recebida;
    bool obtida = simulacao;
    if (!simulacao)
        ChamadaRegistrada(0, 2, QStringLiteral("PegarListaIntimacoes"),
                          [&] { obtida = webService.PegarListaIntimacoes(lista); });
    // If the court's list was not obtained, the count stays 0 and the autoconfirmed ones are still
    // fetched.
    if (obtida) {
        resultado.Aguardando = lista.Count();
        SalvarAguardandoCiencia(webService, lista, simulacao, progresso);
    }
    if (!simulacao) {
        // The court gives these one at a time, so their number is not known.
        if (progresso)
            progresso->InitProgress(0, QStringLiteral("Salvando as intimações autoconfirmadas na base de dados"), false);
        // Closes the progress even when the storing throws.
        const auto terminar = qScopeGuard([progresso] {
            if (progresso)
                progresso->EndProgress();
        });
        SalvarAutoconfirmadas(webService, resultado);
    }
    // The counters changed with the subpoenas stored and attributed above.
    LerProcuradores();
    return resultado;
}

// Each subpoena with its history and attribution is one item; the items
// are confirmed in chunks (a commit per act would cost a flush of the file
// each on Firebird). A failing act undoes its chunk, which runs again one
// act per unit up to it: the acts before it stay, it leaves nothing of
// itself, and the run ends with its error. The rotation's answer for an
// act is kept, so that an act that runs again goes to the attorney it got
// the first time. The documents are fetched after the storing, outside any
// unit, for the acts whose chunk was confirmed.
void TMesaIntimacoes::SalvarAguardandoCiencia(TTJSPWebService &webService, TTJSPIntimacoes &lista, bool simulacao,
                                              IControleProgresso *progresso)
{
    TdmIntimacao dm(FConexao);
    // Positions in lista of the acts confirmed. It is filled by the callbacks of the units, so it
    // must live as long as the batch.
    QList<int> gravadas;
    QHash<int, TEscolhaFila> escolhas;
    TExecucaoLote lote(FConexao, progresso);
    lote.ConfirmarACada(mesaIntimacoes::AtosPorConfirmacao);
    lote.PararNaPrimeiraRecusa(true);
    lote.Executar(
        lista.Count(), QStringLiteral("Salvando as intimações aguardando ciência na base de dados"),
        [&](int indice) { return lista.Intimacao(indice).nuProcesso; },
        [&](int indice) {
            TTJSPIntimacao &intimacao = lista.Intimacao(indice);
            // Without a savepoint the act cannot be undone alone, which is why a failure takes its
            // whole chunk back.
            TTransacao item(FConexao, TTransacao::TAninhamento::SemPontoSalvamento);
            // Asked before SalvarIntimacao, which stores the row and would make any act look old.
            const bool nova = Nova(intimacao.cdAto);
            const int id = dm.SalvarIntimacao(webService, intimacao, FSeguirAnterior, true);
            if (nova && !FSeguirAnterior) {
                // Keyed by the position in the list. Asking the rotation again on a second pass
                // would use up another attorney's turn.
                if (!escolhas.contains(indice))
                    escolhas.insert(indice, EscolherDaFila(intimacao.nuProcesso));
                Atribuir(dm, id, escolhas.value(indice));
            }
            // Runs once the act is confirmed, so an act undone with its chunk is not listed until
            // it is stored again.
            item.AposConfirmar([this, &gravadas, indice] {
                gravadas.append(indice);
                if (FAposCada)
                    FAposCada();
            });
            item.Confirmar();
        });
    if (!simulacao)
        for (int indice : std::as_const(gravadas)) {
            dm.SalvarIntimacao(webService, lista.Intimacao(indice), FSeguirAnterior, false);
            if (FAposCada)
                FAposCada();
        }
    // Thrown after the documents were fetched, so that the acts stored before the failure still
    // get theirs.
    if (!lote.Recusas().isEmpty())
        throw EKoltErro(lote.Recusas().constFirst().Motivo);
}

// The court gives one act per call until it has none; the next call
// confirms the reading of the act before. Each act's writes are one unit
// after its answer.
void TMesaIntimacoes::SalvarAutoconfirmadas(TTJSPWebService &webService, TResultadoSincronizacao &resultado)
{
    // No act to confirm yet. With acts 50 and 51 the calls carry -1, 50 and 51, and the last one
    // brings nothing.
    int anterior = -1;
    for (;;) {
        TTJSPIntimacao intimacao;
        bool recebida = false;
        ChamadaRegistrada(anterior, 3, QStringLiteral("PegarIntimacaoAutoConfirmada"),
                          [&] { recebida = webService.PegarIntimacaoAutoConfirmada(intimacao, anterior); });
        if (!recebida)
            break;
        TdmIntimacao dm(FConexao);
        const bool nova = Nova(intimacao.cdAto);
        {
            TTransacao unidade(FConexao);
            const int id = dm.SalvarIntimacao(webService, intimacao, FSeguirAnterior, true);
            // Leaves the loop with the unit unconfirmed. The act's code is not passed to another
            // call either, so its reading is not confirmed to the court in this run.
            if (id < 1) {
                resultado.Erro = true;
                break;
            }
            // Counted before the acknowledgement, so an act whose acknowledgement fails is in this
            // number and in Erros as well.
            ++resultado.Autoconfirmadas;
            QString erro;
            bool ciente = false;
            {
                // A unit of its own inside the act's: a failed acknowledgement is undone alone,
                // and the subpoena stored above is kept with its error reported.
                TTransacao ciencia(FConexao);
                ciente = dm.SalvarCiencia(intimacao, id, TdmIntimacao::stAutoconfirmada, erro);
                if (ciente)
                    ciencia.Confirmar();
            }
            if (ciente) {
                dm.SalvarHistorico(id, QStringLiteral("Autoconfirmação"), TdmIntimacao::hiAutoconfirmacao);
                if (nova && !FSeguirAnterior)
                    Atribuir(dm, id, EscolherDaFila(intimacao.nuProcesso));
            } else {
                resultado.Erros.append({id, intimacao.nuProcesso, QStringLiteral("Erro:") + erro.left(250)});
            }
            unidade.Confirmar();
        }
        // The second call, for the documents, comes after the unit has closed, so no transaction
        // is held while they are fetched.
        dm.SalvarIntimacao(webService, intimacao, FSeguirAnterior, false);
        if (FAposCada)
            FAposCada();
        // Set last, so an error anywhere above ends the run before this act's reading is
        // confirmed.
        anterior = intimacao.cdAto;
    }
}

bool TMesaIntimacoes::SimulacaoPermitida()
{
    const TConfiguracaoLocalTribunal local = TConfiguracaoLocalTribunal::Ler();
    // All three are required: the local switch, the test environment and the user's access, which
    // is not looked up when the settings already say no.
    return local.SimulacaoIntimacoes && local.Homologacao
           && Acessos().Conferir(QStringLiteral("KOLT_USERS_SUPER"));
}
