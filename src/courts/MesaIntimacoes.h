#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class IControleProgresso;
class TTJSPIntimacao;
class TTJSPIntimacoes;
class TTJSPWebService;
class TdmIntimacao;

// One row of the desk's attorney list: an active attorney, or the row
// "Sem Procurador" (id 0) of the subpoenas nobody holds yet.
struct TProcuradorIntimacao
{
    int Id = 0;
    QString Nome;
    bool AdmIntimacao = false;
    bool AdmPetExclusao = false;
    int IdUsuario = 0;
    int QtdeCiencia = 0;   // awaiting acknowledgment
    int QtdeCiente = 0;    // acknowledged or auto-confirmed
    QString Faixa;         // the attorney's process digits, "1,7"

    // "awaiting / acknowledged" for an attorney, the number awaiting alone
    // for "Sem Procurador"; empty when there is nothing to count.
    QString Contador() const;
};

// The deadline classes of the subpoena list.
enum TClassePrazo { cpRespondida = -1, cpNoPrazo = 0, cpVencendo = 1, cpVencida = 2 };

// The deadline of one subpoena on a day: its due date (none when archived
// or a date is missing), the days left (negative: overdue) and its class.
struct TPrazoIntimacao
{
    QDate Vencimento;
    std::optional<int> DiasRestantes;
    int Classe = cpVencida;
};

// Awaiting acknowledgment: due ten days after it was made available;
// acknowledged or auto-confirmed: DIAS_PRAZO days after the acknowledgment;
// archived: no due date and 0 days. A sent answer (ST_ENVIO 1) makes the
// days 0 and the class "Respondida".
TPrazoIntimacao CalcularPrazo(int status, const QDate &disponibilizacao, const QDate &intimacao, int diasPrazo,
                              const QVariant &stResposta, const QDate &hoje);
// "Respondida", "No Prazo", "Vencendo", "Vencida", or "Arquivada" for an
// archived subpoena.
QString TextoStatusIntimacao(int status, int classe);
// The attribution columns are drawn in green from the day after the
// attribution to five days after it.
bool AtribuicaoRecente(const QDateTime &atribuicao, const QDate &hoje);

// A subpoena that could not be acknowledged or answered, and why.
struct TErroIntimacao
{
    int Id = 0;
    QString Processo;
    QString Motivo;
};

// The attorney the automatic attribution chose for a subpoena; none when
// Id is 0.
struct TEscolhaFila
{
    int Id = 0;
    QString Nome;
};

// What a synchronisation did, for its closing message.
struct TResultadoSincronizacao
{
    int Aguardando = 0;        // size of the list received
    int Autoconfirmadas = 0;
    bool Erro = false;         // an auto-confirmed act could not be stored
    QList<TErroIntimacao> Erros;   // auto-confirmed acts not confirmed

    QString Mensagem() const;
};

// The logic of the subpoena desk, without a window: the attorney list and
// its visibility, the automatic attribution, the synchronisation with the
// São Paulo court and the actions on the subpoenas of the list. One lives
// as long as its window: the attribution's rotation goes on from one
// synchronisation to the next and starts again with a new desk.
class TMesaIntimacoes
{
public:
    // Visibility modes (parameter MDCFVIIT).
    static constexpr int moLivre = 0;
    static constexpr int moProprias = 1;
    static constexpr int moSomenteProprias = 2;
    // Automatic attribution (configuration id 35).
    static constexpr int faNenhuma = 0;
    static constexpr int faRodizio = 1;
    static constexpr int faFaixa = 2;

    // Reads the parameters, the configuration and the logged attorney.
    explicit TMesaIntimacoes(const QString &conexao = QString());

    int ModoOperacao() const { return FModoOperacao; }
    int ModoFilaAtribuicao() const { return FModoFila; }
    bool SeguirAnterior() const { return FSeguirAnterior; }
    int IDProcurador() const { return FIDProcurador; }
    bool Adm() const { return FAdm; }
    bool AcessoExclusao() const { return FAcessoExclusao; }

    // Every active attorney with "Sem Procurador" first, counted now.
    const QList<TProcuradorIntimacao> &Procuradores() const { return FProcuradores; }
    // The rows this user sees: everyone in mode 0 or for an administrator;
    // "Sem Procurador" and his own row in mode 1; his own row in mode 2.
    QList<TProcuradorIntimacao> ListaVisivel() const;
    // "&Sincronizar Intimações" is offered.
    bool PodeSincronizar() const { return FAdm || FModoOperacao == moLivre; }
    // Reads the counters again.
    void AtualizarProcuradores();
    // The row of that attorney; null when he is not in the list.
    const TProcuradorIntimacao *Procurador(int id) const;

    // The attorney a new subpoena of that process goes to by the automatic
    // attribution; false when none.
    bool ObterProcuradorFila(const QString &processo, int &id, QString &nome);

    // Called after each subpoena stored (the window lets its animation and
    // its messages run).
    void setAposCadaIntimacao(std::function<void()> apos) { FAposCada = std::move(apos); }
    // Downloads the subpoenas awaiting acknowledgment (from listaSimulada,
    // without a court call, when given) and stores them, each with its
    // attribution, as one unit of work (confirmed a chunk at a time): a
    // subpoena that cannot be stored ends the run with its error, leaving
    // nothing of itself, those before it kept; their documents are fetched
    // after the storing. Then, unless simulating,
    // asks the court for the auto-confirmed acts one by one, each stored
    // with its acknowledgment after its answer. The client must be logged
    // on.
    TResultadoSincronizacao Sincronizar(TTJSPWebService &webService, TTJSPIntimacoes *listaSimulada,
                                        IControleProgresso *progresso);
    bool Sincronizando() const { return FSincronizando; }
    // The test mode that synchronises from a saved subpoena list instead of
    // the court: switched on by the workstation's setting, and offered only
    // on a workstation set against the courts' homologation services, to the
    // module's supervisor.
    static bool SimulacaoPermitida();

private:
    void LerProcuradores();
    // The act is not stored yet.
    bool Nova(int ato) const;
    // The next attorney of the automatic attribution for that process.
    TEscolhaFila EscolherDaFila(const QString &processo);
    // Attributes the stored subpoena id to the attorney chosen, if any.
    static void Atribuir(TdmIntimacao &dm, int id, const TEscolhaFila &escolha);
    void SalvarAguardandoCiencia(TTJSPWebService &webService, TTJSPIntimacoes &lista, bool simulacao,
                                 IControleProgresso *progresso);
    void SalvarAutoconfirmadas(TTJSPWebService &webService, TResultadoSincronizacao &resultado);

    QString FConexao;
    int FModoOperacao = moLivre;
    int FModoFila = faNenhuma;
    bool FSeguirAnterior = true;
    int FIDProcurador = 0;
    bool FAdm = false;
    bool FAcessoExclusao = false;
    bool FSincronizando = false;
    QList<TProcuradorIntimacao> FProcuradores;
    QStringList FFila;   // the rotation, "id=name"
    std::function<void()> FAposCada;
};
