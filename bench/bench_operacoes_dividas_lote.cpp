// The batch operations on debts against the engine's own speed, on an
// embedded Firebird file, and on PostgreSQL too when KOLT_TEST_PG names a
// server, over the debt generator's set (kept as a template between runs):
//   - the cancellation of a hand-picked list under a numbered batch
//     (TCancelaDivida: every debt not settled or cancelled listed, each
//     cancelled as one unit with its batch row and its occurrence);
//   - the return to the origin module of every debt that qualifies, in
//     batch (TdmAcoesDivida::VoltarAoModuloOrigem);
//   - the batch cancellation under one administrative process
//     (TCancelaDividaLote, the agreements cancelled with their debts);
// each from its own copy of the generated database, the process dialog
// confirmed. Beside them the bare baseline of the same rows: the bare read
// of every debt with its details and the bare write, with execBatch in one
// transaction, of the rows each operation writes for a debt not in an
// agreement (its columns, change memory, batch row, history, origin
// instalments and carnês, occurrence and audit lines). Program and bare
// runs alternate on fresh copies, as ComparacaoBench.h runs them.
//   ninja -C build/rel kolt_bench_operacoes_dividas_lote && build/rel/bench/kolt_bench_operacoes_dividas_lote [--verbose]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "AcoesDivida.h"
#include "AcoesDividaBench.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "CancelaDivida.h"
#include "CancelaDividaLote.h"
#include "DepositosJudiciais.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "ProcessoOcorrencia.h"
#include "TabelasCarne.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>

#include <memory>

namespace {

constexpr quint32 bodl_Semente = 1;

// The process dialog of the run: always confirmed.
class TProcessoBodl : public IJanelaProcesso
{
public:
    TRespostaProcesso Mostrar(const TPedidoProcesso &) override
    {
        TRespostaProcesso resposta;
        resposta.Aceito = true;
        resposta.Numero = QStringLiteral("1");
        resposta.Ano = QStringLiteral("2026");
        resposta.Data = QDateTime::currentDateTime();
        return resposta;
    }
};

// The process dialog installed for one measurement.
class TProcessoInstalado
{
public:
    TProcessoInstalado()
    {
        TFabrica<IJanelaProcesso>::Registrar([this] { return std::make_unique<TJanelaProcessoDe>(FProcesso); });
    }
    ~TProcessoInstalado() { TFabrica<IJanelaProcesso>::Remover(); }
    TProcessoInstalado(const TProcessoInstalado &) = delete;
    TProcessoInstalado &operator=(const TProcessoInstalado &) = delete;

private:
    TProcessoBodl FProcesso;
};

// The debts a cancellation lists: neither settled nor cancelled.
QList<int> bodl_DividasACancelar()
{
    return InteirosSQL(AliasPadrao, QStringLiteral("select D000 from KOLT_LDIVIDA where D029 in (0, 1, 2) order by D000"), {});
}

// Of those, the ones the cancellation under a process cancels: it passes
// over a debt of an execution, writing nothing for it.
QList<int> bodl_DividasForaDeExecucao()
{
    return InteirosSQL(AliasPadrao,
                       QStringLiteral("select D000 from KOLT_LDIVIDA where D029 in (0, 1, 2) "
                                      "and coalesce(ID_EXECUCAO, 0) = 0 order by D000"),
                       {});
}

// Row 29: the hand-picked list under a numbered batch.
std::function<void()> bodl_CancelaDivida()
{
    auto processo = std::make_shared<TProcessoInstalado>();
    auto cancelamento = std::make_shared<TCancelaDivida>();
    cancelamento->Adicionar(TCancelaDivida::LerDividas(bodl_DividasACancelar()));
    return [processo, cancelamento] { cancelamento->Cancelar(TEstagioCancela::Ambos, true, nullptr); };
}

std::function<void()> bodl_VoltaOrigemLote()
{
    auto processo = std::make_shared<TProcessoInstalado>();
    // The debts the window lists (TVoltaOrigemLote::Condicao without a
    // filter): open, without agreement, not filed, nothing paid.
    QList<TDividaAcao> linhas;
    for (const TDividaAcao &linha : LinhasDividasBench())
        if (linha.Status == 0 && linha.Acordo == 0 && linha.Ajuizamento == QLatin1String("N") && linha.FracaoPaga == 0)
            linhas.append(linha);
    return [processo, linhas] {
        TdmAcoesDivida acoes;
        acoes.VoltarAoModuloOrigem(linhas, true, true);
    };
}

// Row 60: the batch cancellation under one administrative process.
std::function<void()> bodl_CancelaDividaLote()
{
    auto processo = std::make_shared<TProcessoInstalado>();
    const QList<int> dividas = bodl_DividasACancelar();
    return [processo, dividas] {
        TCancelaDividaLote cancelamento;
        cancelamento.Cancelar(dividas, true, nullptr);
    };
}

// The executions a hand-picked cancellation leaves cancelled (every debt
// of theirs listed or already cancelled), with the keys drawn ahead for
// each one's occurrence and its two audit lines, after the keys the debts'
// rows take.
struct TExecucoesNuas
{
    QVariantList Execucoes;
    QVariantList Ocorrencias;
    QVariantList Auditorias;   // two runs of one key per execution
};

TExecucoesNuas bodl_LerExecucoesNuas(int dividas, int auditoriasPorDivida)
{
    TExecucoesNuas lidas;
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select E.ID_EXECUCAO from KOLT_EXECUCAO E where exists (select 1 from KOLT_LDIVIDA D "
                              "where D.ID_EXECUCAO = E.ID_EXECUCAO and D.D029 in (0, 1, 2)) "
                              "and not exists (select 1 from KOLT_LDIVIDA D where D.ID_EXECUCAO = E.ID_EXECUCAO "
                              "and D.D029 not in (0, 1, 2, 4)) order by E.ID_EXECUCAO"));
    c.Executar();
    while (c.Proximo())
        lidas.Execucoes.append(c.Valor(0));
    const int n = int(lidas.Execucoes.size());
    lidas.Ocorrencias = ChavesNuas(QStringLiteral("UVE_OCORRENCIAS"), dividas + n).mid(dividas);
    lidas.Auditorias =
        ChavesNuas(QStringLiteral("UVE_AUDITORIA"), auditoriasPorDivida * dividas + 2 * n).mid(auditoriasPorDivida * dividas);
    return lidas;
}

// The rows of the executions left cancelled, bare: the status with the
// manual cancellation, its change memory, the audit line of the
// cancellation, the execution's occurrence and its audit line.
void bodl_CancelarExecucoesNuas(TEscritaNua &escrita, const TExecucoesNuas &e, const QDateTime &agora)
{
    const qsizetype n = e.Execucoes.size();
    escrita.Lote(QStringLiteral("update KOLT_EXECUCAO set STATUS = 4, CANCELAMENTO_MANUAL = 1 where ID_EXECUCAO = ?"),
                 {e.Execucoes});
    escrita.Lote(QStringLiteral("insert into KOLT_EXECUCAO_M (CAMPO_CHAVE, CAMPO, DATA, USUARIO, CONTEUDO_MODIFICADO, "
                                "VALOR_ATUAL, ACAO) values (?, ?, ?, ?, ?, ?, ?)"),
                 {e.Execucoes, QVariantList(n, QStringLiteral("STATUS")), QVariantList(n, agora), QVariantList(n, 1),
                  QVariantList(n, QStringLiteral("0")), QVariantList(n, QStringLiteral("4")),
                  QVariantList(n, QStringLiteral("Cancelamento de Processo de Execução"))});
    escrita.Auditoria(e.Auditorias.mid(0, n), QStringLiteral("Cancelou o Débito da Execução de nº"), agora);
    escrita.Lote(QStringLiteral("insert into UVE_OCORRENCIAS (REFERENCIAL, ID_PRINCIPAL, REF_ORIGEM, TIPO, REF_USUARIO, "
                                "DATA, ULT_ALTERACAO, HISTORICO, PROCESSO, EDITAVEL, MOTIVO, ID_TP_OCORRENCIA, "
                                "ID_OCORRENCIA) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {e.Ocorrencias, QVariantList(n, 0), e.Execucoes, QVariantList(n, QStringLiteral("KOPR")),
                  QVariantList(n, 1), QVariantList(n, agora), QVariantList(n, agora),
                  QVariantList(n, QStringLiteral("Cancelamento em lote")), QVariantList(n, QStringLiteral("1/2026")),
                  QVariantList(n, 1), QVariantList(n, 132), QVariantList(n, 0), QVariantList(n, 0)});
    escrita.Auditoria(e.Auditorias.mid(n, n), QStringLiteral("Incluiu processo."), agora);
}

// The rows a cancellation writes for every debt it cancels, bare: the
// debt's columns, the change memory of D029
// and D039, the cancellation's audit line, the occurrence and its audit
// line; with lote (the hand-picked list, which cancels the debts of
// executions too), the debt's row of the numbered batch too, and the
// executions it leaves cancelled; without it only the debts outside
// executions; for a debt in an agreement the agreement's cancellation.
TLadoBench bodl_CancelamentoNuo(bool lote)
{
    constexpr int auditoriasPorDivida = 3;
    const auto dividas = [lote] {
        QVariantList chaves;
        for (int divida : lote ? bodl_DividasACancelar() : bodl_DividasForaDeExecucao())
            chaves.append(divida);
        return chaves;
    };
    auto acordos = std::make_shared<TAcordosNuos>();
    auto execucoes = std::make_shared<TExecucoesNuas>();
    const auto dividasEAcordos = [acordos, execucoes, dividas, lote] {
        *acordos = LerAcordosNuos();
        const QVariantList lidas = dividas();
        if (lote)
            *execucoes = bodl_LerExecucoesNuas(int(lidas.size()), auditoriasPorDivida);
        return lidas;
    };
    return LadoEscritaNua(dividasEAcordos, auditoriasPorDivida, [lote, acordos, execucoes](TEscritaNua &escrita,
                                                                                          const TDividasNuas &d) {
        CancelarAcordosNuos(escrita, *acordos, d.AuditoriasDaVez(2), d.Agora);
        escrita.Lote(QStringLiteral("update KOLT_LDIVIDA set D029 = 4, CANCELAMENTO_MANUAL = 1, D039 = ? where D000 = ?"),
                     {d.Coluna(d.Agora), d.Dividas});
        escrita.Memoria(d.Dividas, QStringLiteral("D029"), QStringLiteral("0"), QStringLiteral("4"), d.Agora);
        escrita.Memoria(d.Dividas, QStringLiteral("D039"), QString(),
                        d.Agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), d.Agora);
        escrita.Auditoria(d.AuditoriasDaVez(0), QStringLiteral("Cancelou registro de n.º"), d.Agora);
        if (lote)
            escrita.Lote(QStringLiteral("insert into KOLT_LOTE_ACOES (ID_DIVIDA, ID_LOTE, DATA_OPERACAO, ID_USUARIO, "
                                        "ID_OPERACAO) values (?, ?, ?, ?, ?)"),
                         {d.Dividas, d.Coluna(1), d.Coluna(d.Agora), d.Coluna(1), d.Coluna(1)});
        escrita.Ocorrencias(d.Ocorrencias, d.Dividas, 27, QStringLiteral("Cancelamento em lote"), d.Agora);
        escrita.Auditoria(d.AuditoriasDaVez(1), QStringLiteral("Incluiu processo."), d.Agora);
        if (lote)
            bodl_CancelarExecucoesNuas(escrita, *execucoes, d.Agora);
    });
}

// The debts the return takes back (listed by the window, and with no
// agreement in their history nor inactive instalments), and the origin
// instalments and carnês of each module they reopen.
struct TRetornoNuo
{
    QVariantList Dividas;
    QVariantList Inscricoes;
    QVariantList Modulos;
    QMap<QString, QVariantList> Parcelas;   // by the module's instalment table
    QMap<QString, QVariantList> Carnes;     // by the module's carnê table
};

TRetornoNuo bodl_LerRetorno()
{
    const QString retornam =
        QStringLiteral("d.D029 = 0 and coalesce(d.D012, 0) = 0 and d.D016 = 'N' and coalesce(d.D038, 0) = 0 "
                       "and not exists (select 1 from KOLT_ACORDOS_HISTORICO h where h.REF_DIVIDA = d.D000) "
                       "and not exists (select 1 from KOLT_DETALHE x where x.REF_LDIVIDA = d.D000 and x.STATUS in (1, 2))");
    TRetornoNuo retorno;
    QSet<QString> modulos;
    TConsulta dividas(AliasPadrao);
    dividas.Preparar(QStringLiteral("select d.D000, d.D019, d.D001 from KOLT_LDIVIDA d where %1 order by d.D000").arg(retornam));
    dividas.Executar();
    while (dividas.Proximo()) {
        retorno.Dividas.append(dividas.Valor(0));
        retorno.Inscricoes.append(dividas.Valor(1));
        retorno.Modulos.append(dividas.Valor(2));
        modulos.insert(dividas.Valor(2).toString().trimmed());
    }
    for (const QString &modulo : std::as_const(modulos)) {
        const TTabelasCarne tabelas = TabelasCarne(modulo);
        TConsulta parcelas(AliasPadrao);
        parcelas.Preparar(QStringLiteral("select distinct p.REFERENCIAL, p.%1 from %2 p "
                                         "join KOLT_DETALHE x on x.REF_PARCELA = p.REFERENCIAL "
                                         "join KOLT_LDIVIDA d on d.D000 = x.REF_LDIVIDA where d.D001 = :MODULO and %3")
                              .arg(tabelas.LigacaoCarne, tabelas.Parcelas, retornam));
        parcelas.Vincular(QStringLiteral("MODULO"), modulo);
        parcelas.Executar();
        QSet<int> carnes;
        while (parcelas.Proximo()) {
            retorno.Parcelas[tabelas.Parcelas].append(parcelas.Valor(0));
            carnes.insert(parcelas.Valor(1).toInt());
        }
        for (int carne : std::as_const(carnes))
            retorno.Carnes[tabelas.Carnes].append(carne);
    }
    return retorno;
}

// The rows the return writes, bare: for each debt its history row, the
// change memory of D029, its columns, its details' status, the return's
// audit line, the occurrence and its audit line; the origin instalments
// reopened and their carnês' status.
TLadoBench bodl_VoltaOrigemNua()
{
    auto lido = std::make_shared<TRetornoNuo>();
    const auto dividas = [lido] {
        *lido = bodl_LerRetorno();
        return lido->Dividas;
    };
    return LadoEscritaNua(dividas, 2, [lido](TEscritaNua &escrita, const TDividasNuas &d) {
        const TRetornoNuo &retorno = *lido;
        escrita.Lote(QStringLiteral("insert into KOLT_LDIVIDA_HISTORICO (ID_DIVIDA, ID_ORIGEM, MODULO, ID_USUARIO, "
                                    "DATA_HISTORICO) values (?, ?, ?, ?, ?)"),
                     {d.Dividas, retorno.Inscricoes, retorno.Modulos, d.Coluna(1), d.Coluna(d.Agora)});
        escrita.Memoria(d.Dividas, QStringLiteral("D029"), QStringLiteral("0"), QStringLiteral("4"), d.Agora);
        escrita.Lote(QStringLiteral("update KOLT_LDIVIDA set D029 = 4, CANCELAMENTO_MANUAL = 1, D039 = ? where D000 = ?"),
                     {d.Coluna(d.Agora), d.Dividas});
        escrita.Lote(QStringLiteral("update KOLT_DETALHE set STATUS = 2 where REF_LDIVIDA = ?"), {d.Dividas});
        for (auto parcelas = retorno.Parcelas.cbegin(); parcelas != retorno.Parcelas.cend(); ++parcelas)
            escrita.Lote(QStringLiteral("update %1 set STATUS = 0 where REFERENCIAL = ?").arg(parcelas.key()),
                         {parcelas.value()});
        for (auto carnes = retorno.Carnes.cbegin(); carnes != retorno.Carnes.cend(); ++carnes)
            escrita.Lote(QStringLiteral("update %1 set STATUS = ? where REFERENCIAL = ?").arg(carnes.key()),
                         {QVariantList(carnes.value().size(), 2), carnes.value()});
        escrita.Auditoria(d.AuditoriasDaVez(0), QStringLiteral("Voltou ao Módulo de Origem o registro"), d.Agora);
        escrita.Ocorrencias(d.Ocorrencias, d.Dividas, 27, QStringLiteral("Volta ao módulo de origem"), d.Agora);
        escrita.Auditoria(d.AuditoriasDaVez(1), QStringLiteral("Incluiu processo."), d.Agora);
    });
}

} // namespace

int main(int argc, char **argv)
{
    return CompararAcoesBench(argc, argv, TOpcoesGerador{0, bodl_Semente, false},
                              QStringLiteral("kolt_bench_operacoes_lote"),
                              {{"cancelamento_escolhidas", bodl_CancelaDivida, bodl_CancelamentoNuo(true)},
                               {"volta_origem_lote", bodl_VoltaOrigemLote, bodl_VoltaOrigemNua()},
                               {"cancelamento_lote_processo", bodl_CancelaDividaLote, bodl_CancelamentoNuo(false)}});
}
