#pragma once

#include "BotoesAcordoDivida.h"
#include "CicloCadastro.h"

#include <QString>

#include <functional>

// Which controls of the execution screen's agreements frame the clerk may
// use: the actions of the frame's record cycle (the maintenance of its
// instalments) and their rules, from the rights read when the frame starts,
// the current row, the search and the cycle's state. The frame redraws its
// controls from the cycle after every search, click and instalment
// operation.
//
// As on the register's agreements tab, posting a payment is the cycle's
// Novo (state Inserindo) and editing an instalment its Editar (Editando);
// Salvar and Cancelar end either. The cycle's Gerencia is the host's
// management flag, its list the agreements found. Where an action means
// the same as one of the register's tab, it carries that name
// (TAcaoAbaAcordo) and, where its rule is the same, the same rule.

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

// The current row, the search and the host.
struct TEstadoFrameAcordos
{
    bool TemParcelas = false;     // the current row has an instalment number
    int StatusCarne = 0;          // C: 0 when unreadable
    int StatusParcela = -1;       // P: -1 when unreadable
    int TipoCarne = 0;            // Tipo_Carne of the row
    bool CarneInicial = true;     // the row's carnê is the agreement's main carnê
    int Selecionadas = 0;         // instalments selected
    bool Bloqueado = false;       // the execution process was excluded
    bool Aberta = false;          // the search ran
    int Situacao = 0;             // status of the execution the frame shows
    int StatusExecucao = 0;       // the host's current execution status
};

// What the rules read besides the cycle's state.
struct TContextoFrameAcordos
{
    TEstadoFrameAcordos Estado;
    TDireitosFrameAcordos Direitos;
};

// The frame's actions beside the cycle's own and the register tab's names
// it shares (NovoAcordo, Refazer, CancelarReativar, EditarResponsavel,
// Valor, DataPagamento, Vencimento, Escolhas and the five status changes).
struct TAcaoFrameAcordos
{
    static inline const QString GeraGuia = QStringLiteral("GeraGuia");             // "Gera Guia de Quitação"
    static inline const QString Simulacao = QStringLiteral("Simulacao");           // "Simulação de Acordo"
    static inline const QString PainelVencimento = QStringLiteral("PainelVencimento"); // the due date and status label
};

// Gives the cycle the frame's rules. contexto is read on every ask.
void DefinirAcoesFrameAcordos(TCicloCadastro &ciclo, std::function<TContextoFrameAcordos()> contexto);

// The carnê is in a status whose agreement may still change (0 to 5, 8, 10);
// any other status makes the carnê button reactivate.
bool CarneAlteravel(int statusCarne);
QString TextoCarneAcordo(int statusCarne);   // "Cancelar Aco&rdo" or "Reativar Aco&rdo"

// What a status choice presets: the value label and whether the value and
// the payment date may be typed.
struct TEscolhaStatus
{
    QString Rotulo;
    bool ValorEditavel = false;
    bool DataPagamentoEditavel = false;
};
TEscolhaStatus EscolhaStatus(int indice);
