#pragma once

#include <QString>

// Which buttons of the register's agreements tab the clerk may use, from
// the rights the user holds, the register's flags and the state of the
// tab: one rule, read by the tab after every search, refresh and
// maintenance step. Each action checks its right again when it runs
// (ConferirDireitoAcordo): a button enabled a moment ago is no licence.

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

// What the tab shows now.
struct TEstadoAcordo
{
    bool Navegando = true;        // no instalment in maintenance
    int StatusBaixa = 0;          // 0 browsing, 1 posting, 2 editing
    bool TemParcelas = false;     // the search found instalments (agreements exist)
    int StatusDivida = 0;         // D029 of the current debt
    QString Ajuizamento;          // D016: "N", "P" or "S"
    int StatusParcela = 0;        // of the current instalment
    int StatusCarne = 0;          // of the current instalment's carnê
    int TipoCarne = 0;            // of the current instalment's carnê
    bool UmaParcela = true;       // at most one instalment selected
};

struct TBotoesAcordo
{
    // instalment maintenance
    bool Baixar = false;
    QString TextoBaixar;          // "&Reativar" for an annulled instalment
    bool Editar = false;
    bool EditarVisivel = true;
    bool Salvar = false;
    bool Cancelar = false;
    bool Grade = true;            // the grid and "Exibir acordos cancelados"
    // the maintenance panel
    bool ValorEditavel = false;
    bool DataPagamentoEditavel = false;
    bool VencimentoVisivel = false;
    bool VencimentoEditavel = false;
    bool EscolhasVisiveis = false;
    bool Restituicao = false;
    bool Anular = false;
    bool PagamentoCancelado = false;
    bool AlterarDataPagamento = false;
    bool AlterarValorParcela = false;
    // the agreement bar
    bool Imprimir = false;
    bool Novo = false;            // "&Novo" and "Incluir Acordo"
    bool Refazer = false;
    bool EditarResponsavel = false;
    bool CancelarReativar = false;
    QString TextoCancelarReativar;
    QString DicaCancelarReativar;
};

// The carnê's changes are open to the user: ALTCARCA with its key.
bool AlteraCancelados(const TFlagsAcordo &flags, const TDireitosAcordo &direitos);

// The buttons for the state, the flags and the rights.
TBotoesAcordo BotoesAcordo(const TEstadoAcordo &estado, const TFlagsAcordo &flags, const TDireitosAcordo &direitos);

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
