#pragma once

#include <QString>

// Which controls of the execution screen's agreements frame the clerk may
// use: one rule from the rights read when the frame starts, the state of
// the frame and the current row, read after every search, click and
// instalment operation.

// The user's keys and the module's options the frame reads once.
struct TDireitosFrameAcordos
{
    bool Gerencia = false;        // given by the host window
    bool ALEXC = false;           // KOLT_GERE_ALEXC: change cancelled agreements and those in execution
    bool ALTCARCA = false;        // ALTCARCA "S": cancelled and settled carnês may change
    bool CAACO = false;           // KOLT_GERE_CAACO: cancel agreements
    bool BPARC = false;           // KOLT_GERE_BPARC: post agreement instalments
    bool ACHONO = false;          // KOLT_GERE_ACHONO: complementary carnês of agreements
    bool GereAcordo = false;      // KOLT_GERE_ADDACEX: new execution agreements
    bool GerenciaGuia = false;    // KOLT_GERE_GEGQU: payoff guides
    bool ALTVLRPA = false;        // ALTVLRPA "S": instalment values may change
    bool ACPREAJU = false;        // ACPREAJU "S": agreements of debts about to be filed

    bool AlteraCancelados() const { return ALEXC && ALTCARCA; }

    // The logged-in user's keys and the module's options.
    static TDireitosFrameAcordos Ler(bool gerencia);
};

// The frame and its current row.
struct TEstadoFrameAcordos
{
    int StatusBaixa = 0;          // 0 browsing, 1 posting, 2 editing
    bool TemLinhas = false;       // the list has rows
    bool TemParcelas = false;     // the current row has an instalment number
    int StatusCarne = 0;          // C: 0 when unreadable
    int StatusParcela = -1;       // P: -1 when unreadable
    int TipoCarne = 0;            // Tipo_Carne of the row
    bool CarneInicial = true;     // the row's carnê is the agreement's main carnê
    int Selecionadas = 0;         // instalments selected
    bool Bloqueado = false;       // the execution process was excluded
};

struct TBotoesFrameAcordos
{
    QString TextoCarne;           // "Cancelar Aco&rdo" or "Reativar Aco&rdo"
    bool Reativar = false;        // the carnê button reactivates
    QString TextoBaixar;          // "&Reativar" for an annulled instalment
    bool Salvar = false;
    bool Cancelar = false;
    bool CancelarReativar = false;
    bool Baixar = false;
    bool Editar = false;
    bool EditarVisivel = true;
    bool Refazer = false;
    bool Imprimir = false;
    bool EditarResponsavel = false;
    bool PainelVencimento = false;   // the due-date panel and the status label
    bool EscolhasVisiveis = false;
    bool Grade = true;               // the grid and "Exibir acordos cancelados"
    bool ValorPagamento = false;     // the paid-value and payment-date fields
    bool Vencimento = false;         // the due-date field
    bool GeraGuia = false;
    bool Simulacao = false;
    // the status choices: 0 restitution, 1 annulment, 2 cancelled payment,
    // 3 payment date, 4 instalment value
    bool Escolha[5] = {};
};

// The carnê is in a status whose agreement may still change (0 to 5, 8, 10).
bool CarneAlteravel(int statusCarne);

TBotoesFrameAcordos BotoesFrameAcordos(const TEstadoFrameAcordos &estado, const TDireitosFrameAcordos &direitos);

// The buttons set after a search opens, from the status of the execution
// the frame shows (situacao) and the host's current one (statusExecucao).
struct TBotoesPesquisaAcordos
{
    bool Novo = false;
    bool Refazer = false;
    bool Imprimir = false;
};
TBotoesPesquisaAcordos BotoesPesquisaAcordos(bool aberta, bool temLinhas, int situacao, int statusExecucao,
                                             const TDireitosFrameAcordos &direitos);

// What a status choice presets: the value label and whether the value and
// the payment date may be typed.
struct TEscolhaStatus
{
    QString Rotulo;
    bool ValorEditavel = false;
    bool DataPagamentoEditavel = false;
};
TEscolhaStatus EscolhaStatus(int indice);
