#pragma once

#include "CicloCadastro.h"

#include <QString>

#include <functional>

// Which buttons of the register's agreements tab the clerk may use: the
// actions of the tab's record cycle (the maintenance of its instalments)
// and their rules, from the rights the user holds, the register's flags,
// the current debt and instalment and the cycle's state. The tab redraws
// its buttons from the cycle after every search, refresh and maintenance
// step. Each action checks its right again when it runs
// (ConferirDireitoAcordo): a button enabled a moment ago is no licence.
//
// The instalment maintenance is the tab's record cycle: posting a payment
// is the cycle's Novo (state Inserindo), editing an instalment its Editar
// (Editando); Salvar and Cancelar end either. The cycle's Gerencia is the
// register's manage key (KOLT_GERE_CADIV), its list the instalments found.

// The user's keys that the tab reads.
struct TDireitosAcordo
{
    bool Gerencia = false;        // KOLT_GERE_CADIV: manage debts and agreements
    bool BaixarParcela = false;   // KOLT_GERE_BPARC: post instalments
    bool BaixarHonorarios = false; // KOLT_GERE_ACHONO: post fee carnês
    bool CancelarAcordo = false;  // KOLT_GERE_CAACO: cancel and reactivate agreements
    bool Formula = false;         // KOLT_GERE_PFORM: start agreements, update debts
    bool AlterarCancelados = false; // KOLT_GERE_ALCAC
    bool Simulacao = false;       // KOLT_GERA_SIMDA

    // The logged-in user's keys.
    static TDireitosAcordo Ler();
};

// The register's flags (module parameters) the tab reads.
struct TFlagsAcordo
{
    bool AlteraDividaEmExecucao = false; // ACOREXDA "S"
    bool AcordoEmAjuizamento = false;    // ACPREAJU "S"
    bool AlteraCarnesCancelados = false; // ALTCARCA "S" (with KOLT_GERE_ALCAC: AlteraCancelados)
    bool AlterarValorParcela = false;    // ALTVLRPA "S"
    bool CancelarEmExecucao = false;     // CANACEXE "S"

    static TFlagsAcordo Ler();
};

// The current debt and instalment as the tab shows them.
struct TEstadoAcordo
{
    int StatusDivida = 0;         // D029 of the current debt
    QString Ajuizamento;          // D016: "N", "P" or "S"
    int StatusParcela = 0;        // of the current instalment
    int StatusCarne = 0;          // of the current instalment's carnê
    int TipoCarne = 0;            // of the current instalment's carnê
    bool UmaParcela = true;       // at most one instalment selected
};

// What the rules read besides the cycle's state.
struct TContextoAcordo
{
    TEstadoAcordo Estado;
    TFlagsAcordo Flags;
    TDireitosAcordo Direitos;
};

// The tab's actions beside the cycle's own (Novo is the posting, Editar
// the instalment edit, Salvar and Cancelar end either, Lista is the grid
// with "Exibir acordos cancelados", Imprimir the agreement print).
struct TAcaoAbaAcordo
{
    // the agreement bar
    static inline const QString NovoAcordo = QStringLiteral("NovoAcordo");   // "&Novo"
    static inline const QString Refazer = QStringLiteral("Refazer");
    static inline const QString CancelarReativar = QStringLiteral("CancelarReativar");
    static inline const QString EditarResponsavel = QStringLiteral("EditarResponsavel");
    static inline const QString Acoes = QStringLiteral("Acoes");             // guide and posting details
    // the maintenance panel
    static inline const QString Valor = QStringLiteral("Valor");             // the paid value takes input
    static inline const QString DataPagamento = QStringLiteral("DataPagamento");
    static inline const QString Vencimento = QStringLiteral("Vencimento");   // the due date takes input
    static inline const QString Escolhas = QStringLiteral("Escolhas");       // the status changes show
    static inline const QString Restituicao = QStringLiteral("Restituicao");
    static inline const QString Anular = QStringLiteral("Anular");
    static inline const QString PagamentoCancelado = QStringLiteral("PagamentoCancelado");
    static inline const QString AlterarDataPagamento = QStringLiteral("AlterarDataPagamento");
    static inline const QString AlterarValorParcela = QStringLiteral("AlterarValorParcela");
};

// Gives the cycle the tab's rules: Novo (posting) and Editar get the
// tab's own, the actions above are added. contexto is read on every ask.
void DefinirAcoesAcordo(TCicloCadastro &ciclo, std::function<TContextoAcordo()> contexto);

// The carnê's changes are open to the user: ALTCARCA with its key.
bool AlteraCancelados(const TFlagsAcordo &flags, const TDireitosAcordo &direitos);

// The rules the tab shares with the execution screen's agreements frame,
// over the current instalment's status and its carnê's.
// A manager with the posting key posts; a fee carnê (type 6) is posted
// with its own key alone.
bool PodeBaixarParcela(int tipoCarne, bool gerencia, bool baixarParcela, bool baixarHonorarios);
// The status changes of an edit: restitution (and the payment-date change)
// of a paid instalment, annulment of an open one, both while the carnê is
// not cancelled; a cancelled payment of a paid instalment, or of any in a
// cancelled carnê open to changes; a new value of an open instalment of a
// carnê in status 1 to 4, where values may change.
bool PodeRestituir(int statusParcela, int statusCarne);
bool PodeAnular(int statusParcela, int statusCarne);
bool PodeCancelarPagamento(int statusParcela, int statusCarne, bool alteraCancelados);
bool PodeAlterarValorParcela(int statusParcela, int statusCarne, bool alterarValor);

// Captions that follow the current row.
QString TextoBaixar(int statusParcela);             // "&Reativar" for an annulled instalment
QString TextoCancelarReativar(int statusCarne);     // "Reativar Aco&rdo" for a cancelled carnê
QString DicaCancelarReativar(int statusCarne);

// The actions of the tab that need a key.
enum class TAcaoAcordo {
    Baixar,            // posting or reactivating an instalment
    Editar,            // instalment maintenance
    Novo,              // a new agreement
    Simulacao,
    Refazer,
    CancelarReativar,
    TrocarResponsavel,
};

// Refuses (ERecusa) the action when the logged-in user lacks its key;
// tipoCarne lets a fee carnê be posted with KOLT_GERE_ACHONO.
void ConferirDireitoAcordo(TAcaoAcordo acao, int tipoCarne = 0);
