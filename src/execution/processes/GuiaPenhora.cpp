/*
 * Turns the debts of a seizure lot into judicial deposits and one guide that collects them. A
 * grouped select gives the value of each process, the split spends the guide's value over those
 * rows, and the generator writes one deposit per share before it saves the guide. The checks on
 * the lot and the account can be called alone, and the generator runs them again itself. All
 * refusals come before the transaction opens.
 */
#include "GuiaPenhora.h"

#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "DepositosJudiciais.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "GeraLote.h"
#include "LotesPenhora.h"
#include "Parametros.h"

#include <QDateTime>

namespace {

const QString gp_Titulo = QStringLiteral("Gerar Guia");

} // namespace

namespace {

// Sums D010 by process over the lot's debts with D029 strictly below statusAte. A process without
// such a debt has no row, so the list can be empty.
QList<TProcessoGuiaPenhora> gp_Processos(int idPenhora, int statusAte)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select L.ID_EXECUCAO, sum(L.D010) from KOLT_PENHORA_DETALHE D join KOLT_LDIVIDA L on (L.D000 = D.ID_DIVIDA) "
        "where (D.ID_PENHORA = :LOTE) and (L.D029 < :ATE) group by L.ID_EXECUCAO order by L.ID_EXECUCAO"));
    consulta.Vincular(QStringLiteral("LOTE"), idPenhora);
    consulta.Vincular(QStringLiteral("ATE"), statusAte);
    consulta.Executar();
    QList<TProcessoGuiaPenhora> processos;
    while (consulta.Proximo())
        processos.append({consulta.Valor(0).toInt(), consulta.Valor(1).toDouble()});
    return processos;
}

} // namespace

QList<TProcessoGuiaPenhora> ProcessosGuiaPenhora(int idPenhora)
{
    // The bound is exclusive: D029 of 0, 1 and 2 count, 3 does not.
    return gp_Processos(idPenhora, 3);
}

QList<TProcessoGuiaPenhora> ProcessosDoLotePenhora(int idPenhora)
{
    return gp_Processos(idPenhora, 1000000);
}

// For values 100, 50 and 80 and a guide of 120, the first process gets 100, the second the
// remaining 20 and the third nothing.
QList<TProcessoGuiaPenhora> RateioGuiaPenhora(const QList<TProcessoGuiaPenhora> &processos, double valor)
{
    QList<TProcessoGuiaPenhora> depositos;
    double restante = valor;
    for (const TProcessoGuiaPenhora &p : processos) {
        // Rounded before the test, so a floating point residue such as 0.004 does not become a
        // deposit of zero.
        if (RoundDec(restante, 2) <= 0)
            break;
        depositos.append({p.IdExecucao, p.Valor >= restante ? RoundDec(restante, 2) : RoundDec(p.Valor, 2)});
        // Takes off the whole process value, so the remainder turns negative once a process covers
        // it, and the next pass stops.
        restante -= p.Valor;
    }
    return depositos;
}

int ConferirGuiaPenhora(int idPenhora)
{
    const QVariant status = ValorUnicoSQL(AliasPadrao, QStringLiteral("select ST_PENHORA from KOLT_PENHORA where ID_PENHORA = :ID"),
                                          {{QStringLiteral("ID"), idPenhora}});
    // A null status is refused like a status that is not open.
    if (status.isNull() || status.toInt() != penhoraAberta)
        throw ERecusa(gp_Titulo, QStringLiteral("A guia só pode ser gerada para registros com status aberto!"));
    // Text that is not a number converts to 0 and is refused below as an account not set.
    const int conta = ParametroValor(QStringLiteral("CNTGQPNH"), QStringLiteral("KOLT"), QString()).toString().trimmed().toInt();
    if (conta <= 0)
        throw ERecusa(gp_Titulo, QStringLiteral("Para gerar guia é necessário \ndefinir uma conta no parâmetro CNTGQPNH."));
    return conta;
}

int GerarGuiaPenhora(int idPenhora, const QDate &vencimento, double valor)
{
    if (!Acessos().Conferir(QString::fromLatin1(chaveGerenciaPenhora)))
        throw ERecusa(gp_Titulo, QStringLiteral("Usuário sem permissão para gerenciar penhoras / arrestos."));
    const int conta = ConferirGuiaPenhora(idPenhora);
    if (!vencimento.isValid() || RoundDec(valor, 2) <= 0)
        throw ERecusa(gp_Titulo, QStringLiteral("Informe o vencimento e o valor da guia."));
    const QList<TProcessoGuiaPenhora> depositos = RateioGuiaPenhora(ProcessosGuiaPenhora(idPenhora), valor);
    if (depositos.isEmpty())
        throw ERecusa(gp_Titulo, QStringLiteral("Não há dívidas em aberto nos processos da penhora / arresto."));

    TTransacao unidade(AliasPadrao);
    // Read once, so that all deposits of the guide carry the same date and time.
    const QDateTime agora = ServerNow();
    TGeraLote guia(QStringLiteral("KOLT"), vencimento, -1, 2, 0, QDate());
    TDepositoJudicial registro;
    int mestre = 0;
    for (const TProcessoGuiaPenhora &d : depositos) {
        TLancamentoDeposito l;
        l.Execucao = d.IdExecucao;
        l.Data = agora.date();
        l.Hora = agora.time();
        l.Valor = d.Valor;
        l.ValorDivida = d.Valor;
        l.PossuiGuia = true;
        l.GeraGuia = true;
        l.Guia = &guia;
        // Zero for the first deposit; the later ones carry the id that the first call returned.
        l.Mestre = mestre;
        l.Penhora = idPenhora;
        l.Movimentos.append({conta, d.Valor, 0});
        const int id = registro.LancarDepositoJudicial(l);
        if (mestre == 0)
            mestre = id;
    }
    guia.LoteMov().Conta = conta;
    guia.LoteMov().DefinirValor(RoundDec(valor, 2));
    guia.LoteMov().Save();
    guia.Save();
    const int referencial = guia.Lote().Referencial();
    unidade.Confirmar();
    return referencial;
}
