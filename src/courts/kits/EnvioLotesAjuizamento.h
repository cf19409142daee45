#pragma once

#include "ExecucaoLote.h"
#include "LotesKit.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class IControleProgresso;
class IRenderizadorKit;
class TModeloLogKit;
class TTJWebService;
class TTransacao;

// What a send run reads once (the filing configuration and the filing's
// module parameter), filled by Ler and changed by tests.
struct TParametrosEnvioKit
{
    int Acordo = 0;                   // the debt status allowed besides 0: 1 when debts in agreement may be filed
    bool AssinarCDA = false;          // configuration id 36: the CDAs came signed
    bool RegerarPeticao = false;      // id 38
    bool VinculoProcurador = false;   // id 21: only the execution's attorney sends it
    int Vara = 0;                     // id 3
    QString CertificadoInstituicao;
    QString CertificadoProcurador;

    static TParametrosEnvioKit Ler();
};

// The outcome of claiming a kit.
struct TReivindicacaoKit
{
    bool Enviar = false;       // the kit was at 0 and is now at 4 'Processando'
    int StatusExecucao = 0;
    int DividasImpedidas = 0;  // debts whose status does not allow filing

    // Whether the kit may go to the court: claimed, its execution waiting
    // for filing and none of its debts in a status that forbids it.
    bool Liberado() const { return Enviar && StatusExecucao == 2 && DividasImpedidas == 0; }
};

// Files the stored kits of the chosen lots at the court: claims each kit
// (0 -> 4 'Processando'), checks the execution and its debts and opens the
// call's log row, committed before the call; hands it to the court client
// with no unit open, and writes the answer in one unit with the log row's
// return: the execution filed, its debts marked and the kit's row keeping
// the court's reply archive; or the court's error for the send-error
// correction. The answer's unit stays open for the next kit's claim and is
// committed with it, before the next call: one commit per kit. Each lot's
// kits run as a batch whose items open their own units: a kit refused (by
// the debt check or by the court) is written, listed in Recusas and the run
// goes on with the next; a transport or database error ends the run (the
// kit under way stays at 4 'Processando', the kits before it filed, the
// lot closed and audited as after a stop). A petition rendered again
// (id 38) is rendered inside the claim's unit: a render that fails undoes
// the claim, and the kit stays ready to send.
class TEnvioLotesAjuizamento
{
public:
    static inline const QString TituloConexao = QStringLiteral("Conectar no serviço");
    static inline const QString TextoDividasImpedidas =
        QStringLiteral("A execução contém dívida(s) com status que não permite(m) ajuizamento (como Quitado, Suspenso, etc)");
    static constexpr int TentativasLogon = 5;
    static constexpr int PausaLogonMs = 3000;

    // The pause between logon attempts; tests pass one that only counts.
    using TPausa = std::function<void(int ms)>;

    TEnvioLotesAjuizamento(TTJWebService &cliente, const TParametrosEnvioKit &parametros, TModeloLogKit *log = nullptr,
                           IControleProgresso *progressoLotes = nullptr, IControleProgresso *progressoExecucoes = nullptr);

    void DefinirPausa(TPausa pausa) { FPausa = std::move(pausa); }
    // Renders the petitions again before each São Paulo send (id 38).
    void DefinirRenderizador(IRenderizadorKit *renderizador) { FRenderizador = renderizador; }

    // Five attempts, each failure followed by the pause, then a sixth whose
    // error reaches the caller. A refused logon forgets the proxy's
    // credentials and throws ERecusa ("Erro ao conectar no serviço do
    // tribunal!", a line break, the code, ": " and the description).
    void Conectar();

    // The lots in order, until the end or the stop request; each lot's
    // status is recomputed and audited after its run, also when stopped.
    // idProcuradorLogado: the attorney who sends.
    void Enviar(const QList<TLoteEnvioKit> &lotes, int idProcuradorLogado);
    // The kits the last Enviar refused, named by their execution, with the
    // reason; Indice is the kit's position in its lot.
    const QList<TRecusaLote> &Recusas() const { return FRecusas; }

    // Claims the kit in a unit of its own on the connection.
    static TReivindicacaoKit Reivindicar(int idPeticionamento, int idExecucao, int acordo,
                                         const QString &conexao);
    // The same inside the unit open on the connection.
    static TReivindicacaoKit ReivindicarNaUnidade(int idPeticionamento, int idExecucao, int acordo,
                                                  const QString &conexao);
    // The protocol as the process keeps it: its digits (PROCESSO_CNJ) and
    // their first 9 (PR_EXECUCAO).
    static QString NumeroCNJ(const QString &protocolo);
    static QString NumeroProcesso(const QString &protocolo);

private:
    struct TKit
    {
        int IdPeticionamento = 0;
        int IdExecucao = 0;
        int Layout = 0;
    };
    // The lot's kits to send, in order, without their files.
    QList<TKit> LerKits(const TLoteEnvioKit &lote) const;
    // A kit's XML and archive, read when that kit is sent.
    struct TArquivosKit
    {
        QByteArray XML;
        QByteArray Zip;
    };
    static TArquivosKit LerArquivosKit(int idPeticionamento);
    // True when sent; a kit refused tells the batch through
    // RecusarAntesDeEscrever once its row is written. unidade holds the
    // answer before it, if any, and is left holding this kit's answer or
    // refusal (empty after an error).
    bool EnviarKit(const TLoteEnvioKit &lote, const TKit &kit, int idProcuradorLogado, TExecucaoLote &execucao,
                   std::optional<TTransacao> &unidade);
    // The court's answer written in the unit open, with the log row's
    // return; erro takes the court's refusal.
    void GravarResposta(const TLoteEnvioKit &lote, const TKit &kit, int idProcuradorLogado, bool aceito, int idLog,
                        QString &erro);
    // The kit's line of the log model, once unidade is committed.
    void Registrar(TTransacao &unidade, int idExecucao, const QString &texto, int status);
    // Runs the lot's kits; false when the clerk asked to stop.
    bool EnviarLote(const TLoteEnvioKit &lote, int idProcuradorLogado);
    void FecharLote(const TLoteEnvioKit &lote);

    TTJWebService &FCliente;
    TParametrosEnvioKit FParametros;
    TModeloLogKit *FLog;
    IControleProgresso *FProgressoLotes;
    IControleProgresso *FProgressoExecucoes;
    IRenderizadorKit *FRenderizador = nullptr;
    TPausa FPausa;
    QList<TRecusaLote> FRecusas;
};
