/*
 * Writes rows for period reports in two groups: cancelled debts spread over 2024, and execution
 * processes with two debts, an instalment booklet and occurrences each. The public function builds
 * one generator, whose constructor reads the highest keys in use, and then runs it once. Rows
 * gather in one batch per table, while the debtor and the tribute are inserted directly. Both
 * groups take their keys from the same running counters, and the result is a row count kept by
 * hand beside each insertion. Dates and amounts derive from the loop index, not from the clock or
 * chance.
 */
#include "GeradorRelatoriosPeriodo.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "GeradorRelatorios.h"
#include "LoteInsercao.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QTime>
#include <QVariant>

#include <algorithm>

namespace {
namespace geradorperiodo {

// Debts and booklets carry this code, and Gerar makes sure it has a row in ZEQ_TRIBUTOS.
const QString Tributo = QStringLiteral("01");

// Identifiers cannot be bound as parameters, so they go into the text; pass only fixed names. The
// column fills %1 although the table comes first in the signature. An empty table gives 0, which
// makes the first new key 1.
qint64 Maximo(const QString &conexao, const QString &tabela, const QString &coluna)
{
    return ValorUnicoSQL(conexao, QStringLiteral("select coalesce(max(%1), 0) from %2").arg(coluna, tabela), {})
        .toLongLong();
}

// A date at a full hour, midnight by default; hora must be 0 to 23.
QVariant Momento(const QDate &dia, int hora = 0)
{
    return QDateTime(dia, QTime(hora, 0));
}

// Good for one Gerar per object: FPessoa is not advanced, so a second call would insert the same
// ID_PESSOA again.
class TGeradorPeriodo
{
public:
    // Each column list fixes the order of the values in the matching Adicionar calls, so change
    // both together. The false keeps the lookup from opening the connection.
    explicit TGeradorPeriodo(const QString &conexao)
        : FConexao(conexao)
        , FDb(QSqlDatabase::database(conexao, false))
        , FDividas(FDb, QStringLiteral("KOLT_LDIVIDA"),
                   {QStringLiteral("D000"), QStringLiteral("D001"), QStringLiteral("D004"), QStringLiteral("D009"),
                    QStringLiteral("D010"), QStringLiteral("D011"), QStringLiteral("D019"), QStringLiteral("D020"),
                    QStringLiteral("D029"), QStringLiteral("D034"), QStringLiteral("D035"), QStringLiteral("D036"),
                    QStringLiteral("D038"), QStringLiteral("D039"), QStringLiteral("ID_EXECUCAO")})
        , FDetalhes(FDb, QStringLiteral("KOLT_DETALHE"),
                    {QStringLiteral("REF_LDIVIDA"), QStringLiteral("REF_PARCELA"), QStringLiteral("PARCELA"),
                     QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR_IMPOSTO"), QStringLiteral("VALOR_TAXA"),
                     QStringLiteral("STATUS")})
        , FOcorrencias(FDb, QStringLiteral("UVE_OCORRENCIAS"),
                       {QStringLiteral("REFERENCIAL"), QStringLiteral("REF_ORIGEM"), QStringLiteral("TIPO"),
                        QStringLiteral("MOTIVO"), QStringLiteral("ID_TP_OCORRENCIA"), QStringLiteral("DATA"),
                        QStringLiteral("HISTORICO"), QStringLiteral("PROCESSO"), QStringLiteral("ATIVO")})
        , FLotes(FDb, QStringLiteral("ZEQ_LOTE"),
                 {QStringLiteral("ID_LOTE"), QStringLiteral("MODULO"), QStringLiteral("STATUS"), QStringLiteral("DESCRICAO"),
                  QStringLiteral("TIPO_EXECUCAO")})
        , FExecucoes(FDb, QStringLiteral("KOLT_EXECUCAO"),
                     {QStringLiteral("ID_EXECUCAO"), QStringLiteral("STATUS"), QStringLiteral("PR_EXECUCAO"),
                      QStringLiteral("PR_EXECUCAO_ANO"), QStringLiteral("DT_RETORNO_FORUM"), QStringLiteral("VL_AJUIZADO"),
                      QStringLiteral("ID_LOTE"), QStringLiteral("ID_CARNE")})
        , FCarnes(FDb, QStringLiteral("KOLT_CARNES"),
                  {QStringLiteral("REFERENCIAL"), QStringLiteral("REFERENCIAL_DADOS"), QStringLiteral("TRIBUTO"),
                   QStringLiteral("COMPETENCIA"), QStringLiteral("STATUS"), QStringLiteral("DATA_CRIACAO"),
                   QStringLiteral("TIPO_CARNE")})
        , FParcelas(FDb, QStringLiteral("KOLT_PARCELAS"),
                    {QStringLiteral("REFERENCIAL"), QStringLiteral("REFERENCIAL_CARNE"), QStringLiteral("PARCELA"),
                     QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR"), QStringLiteral("STATUS"),
                     QStringLiteral("DATA_PAGTO"), QStringLiteral("VLR_PAGO")})
        , FMovimentos(FDb, QStringLiteral("KOLT_MOVIMENTOS"),
                      {QStringLiteral("REFERENCIAL_CARNE"), QStringLiteral("CONTA"), QStringLiteral("VALOR")})
    {
        // These counters hold the last key used and are raised before use. FPessoa alone already
        // holds the new key, because there is one debtor for all debts.
        FDivida = Maximo(conexao, QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D000"));
        FOcorrencia = Maximo(conexao, QStringLiteral("UVE_OCORRENCIAS"), QStringLiteral("REFERENCIAL"));
        FLote = Maximo(conexao, QStringLiteral("ZEQ_LOTE"), QStringLiteral("ID_LOTE"));
        FExecucao = Maximo(conexao, QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_EXECUCAO"));
        FCarne = Maximo(conexao, QStringLiteral("KOLT_CARNES"), QStringLiteral("REFERENCIAL"));
        FParcela = Maximo(conexao, QStringLiteral("KOLT_PARCELAS"), QStringLiteral("REFERENCIAL"));
        FPessoa = Maximo(conexao, QStringLiteral("ROJ_PESSOA"), QStringLiteral("ID_PESSOA")) + 1;
    }

    // Inserts the debtor and, if absent, the tribute, then fills the batches, sends them and
    // returns the number of rows.
    qint64 Gerar(int dividas)
    {
        ExecutarSQL(FConexao, QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, NOME_RAZAO) values (:ID, :NOME)"),
                    {{QStringLiteral("ID"), FPessoa}, {QStringLiteral("NOME"), QStringLiteral("Devedor dos Relatorios por Periodo")}});
        ++FLinhas;
        // The tribute of the debts, as the cancelled debts' choice lists it.
        if (ValorUnicoSQL(FConexao, QStringLiteral("select count(*) from ZEQ_TRIBUTOS where TRIBUTO = :T"),
                          {{QStringLiteral("T"), Tributo}})
                .toInt()
            == 0) {
            ExecutarSQL(FConexao,
                        QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO) values (:T, 'KOLT', :D)"),
                        {{QStringLiteral("T"), Tributo}, {QStringLiteral("D"), QStringLiteral("Tributo dos Relatorios")}});
            ++FLinhas;
        }
        // At least 8, so that even a small set gives every module two cancelled debts and includes
        // both forms of Cancelada.
        const int canceladas = std::max(8, dividas / RelatoriosPeriodoDividasPorCancelada);
        for (int i = 0; i < canceladas; ++i)
            Cancelada(i);
        // At least 6, so that all three lots and the case without a lot occur: indexes 0 to 5 take
        // lots 1, 2, 3, none, 2, 3.
        const int processos = std::max(6, dividas / RelatoriosPeriodoDividasPorProcesso);
        for (int i = 0; i < 3; ++i)
            FLotes.Adicionar({FLote + 1 + i, QStringLiteral("KOLT"), 1, QStringLiteral("Lote por periodo %1").arg(i),
                              QString::number(i)});
        FLinhas += 3;
        for (int i = 0; i < processos; ++i)
            Processo(i);
        // Raised only after the loop, because Processo computes its lot from the old maximum.
        FLote += 3;
        // Must follow the last Adicionar, so that rows still waiting in a batch are written.
        for (TLoteInsercao *lote : {&FDividas, &FDetalhes, &FOcorrencias, &FLotes, &FExecucoes, &FCarnes, &FParcelas,
                                    &FMovimentos})
            lote->Enviar();
        return FLinhas;
    }

private:
    // Adds a debt with its single instalment, whose 80.00 and 20.00 make up the debt's 100.00, and
    // returns the new key for the rows that refer to it. An execucao of 0 stores a null of the
    // key's type.
    qint64 Divida(const QString &modulo, const QString &inscricao, int status, const QVariant &fracao,
                  const QVariant &cancelamento, qint64 execucao)
    {
        const qint64 divida = ++FDivida;
        FDividas.Adicionar({divida, modulo, QStringLiteral("2023"), 100.0, 100.0, FPessoa, inscricao, Tributo, status, 10.0, 5.0,
                            2.0, fracao, cancelamento,
                            execucao > 0 ? QVariant(execucao) : QVariant(QMetaType::fromType<qint64>())});
        FDetalhes.Adicionar({divida, divida, 1, Momento(QDate(2023, 3, 10)), 80.0, 20.0, 0});
        FLinhas += 2;
        return divida;
    }

    void Ocorrencia(qint64 divida, int motivo, const QDate &dia)
    {
        // A braced list is evaluated left to right, so the process number further on already uses
        // the raised FOcorrencia.
        FOcorrencias.Adicionar({++FOcorrencia, divida, QStringLiteral("KOCD"), motivo, motivo, Momento(dia, 15),
                                QStringLiteral("Cancelamento motivo %1").arg(motivo), QStringLiteral("%1/2024").arg(FOcorrencia),
                                1});
        ++FLinhas;
    }

    // One debt with status 4. With four modules, the fraction 0.25 always falls on the last one,
    // and the leading motive alternates between 120 and 125.
    void Cancelada(int i)
    {
        const QString modulo = RelatoriosModulos.at(i % RelatoriosModulos.size());
        // 2024 has 366 days, so the remainder keeps the date in that year: index 52 gives 30
        // December, index 53 wraps to 6 January.
        const QDate dia = QDate(2024, 1, 1).addDays((i * 7) % 366);
        const QVariant fracao = i % 4 == 3 ? QVariant(0.25) : QVariant(QMetaType::fromType<double>());
        const qint64 divida = Divida(modulo, QStringLiteral("CAN-%1").arg(i + 1), 4, fracao, Momento(dia, 15), 0);
        Ocorrencia(divida, i % 2 == 0 ? 120 : 125, dia);
        // Every third debt also gets the other motive and then 214, all at the same moment, so
        // only the keys tell their order. Index 3 gives 125, 120, 214.
        if (i % 3 == 0) {
            Ocorrencia(divida, i % 2 == 0 ? 125 : 120, dia);
            Ocorrencia(divida, 214, dia);
        }
    }

    // One execution with two debts of 100.00, hence the 200.00 filed. Execution and booklet keys
    // are drawn first because the rows refer to each other.
    void Processo(int i)
    {
        const qint64 execucao = ++FExecucao;
        const qint64 carne = ++FCarne;
        // The latest filing date is 9 December 2024, so the booklet 20 days later and the
        // occurrences still fall in 2024, as their fixed year texts require.
        const QDate ajuizamento = QDate(2024, 1, 15).addDays((i * 11) % 330);
        const QVariant lote = i % 4 == 3 ? QVariant(QMetaType::fromType<qint64>()) : QVariant(FLote + 1 + i % 3);
        FExecucoes.Adicionar({execucao, 1, QStringLiteral("%1").arg(5000 + i), 2024, Momento(ajuizamento, 10), 200.0, lote,
                              carne});
        const QString inscricao = QStringLiteral("PRO-%1").arg(i + 1);
        const qint64 primeira = Divida(QStringLiteral("IPTU"), inscricao, 1, QVariant(QMetaType::fromType<double>()),
                                       QVariant(QMetaType::fromType<QDateTime>()), execucao);
        Divida(QStringLiteral("IPTU"), inscricao, 1, QVariant(QMetaType::fromType<double>()),
               QVariant(QMetaType::fromType<QDateTime>()), execucao);
        const QDate criacao = ajuizamento.addDays(20);
        FCarnes.Adicionar({carne, primeira, Tributo, QStringLiteral("2024"), 2, Momento(criacao, 11), 0});
        for (int j = 1; j <= 6; ++j) {
            // Counted from the creation date each time, so a short month does not shift later
            // ones: 31 August gives 30 September, then 31 October.
            const QDate vencimento = criacao.addMonths(j);
            const bool paga = j <= 2;
            FParcelas.Adicionar({++FParcela, carne, j, Momento(vencimento), 100.0, paga ? 5 : 0,
                                 paga ? Momento(vencimento) : QVariant(QMetaType::fromType<QDateTime>()),
                                 paga ? QVariant(100.0) : QVariant(QMetaType::fromType<double>())});
        }
        FMovimentos.Adicionar({carne, 21, 60.0});
        // Two occurrences of the process, in the year it was filed.
        for (int k = 0; k < 2; ++k)
            FOcorrencias.Adicionar({++FOcorrencia, execucao, QStringLiteral("KOPR"), 0, 301 + k,
                                    Momento(ajuizamento.addDays(3 + k), 9), QStringLiteral("Andamento %1 do processo").arg(k + 1),
                                    QStringLiteral("%1/2024").arg(5000 + i), 1});
        // One execution, one booklet, six instalments, one movement and two occurrences; Divida
        // has already counted its own four rows.
        FLinhas += 11;
    }

    QString FConexao;
    // Must stay declared before the batches, which are constructed from it in declaration order.
    QSqlDatabase FDb;
    TLoteInsercao FDividas;
    TLoteInsercao FDetalhes;
    TLoteInsercao FOcorrencias;
    TLoteInsercao FLotes;
    TLoteInsercao FExecucoes;
    TLoteInsercao FCarnes;
    TLoteInsercao FParcelas;
    TLoteInsercao FMovimentos;
    qint64 FDivida = 0;
    qint64 FOcorrencia = 0;
    qint64 FLote = 0;
    qint64 FExecucao = 0;
    qint64 FCarne = 0;
    qint64 FParcela = 0;
    qint64 FPessoa = 0;
    qint64 FLinhas = 0;
};

} // namespace geradorperiodo
} // namespace

// Does nothing and returns 0 unless opcoes.Relatorios is set; opcoes.Dividas only scales the two
// groups above their minimums.
qint64 GerarDadosRelatoriosPeriodo(const QString &conexao, const TOpcoesGerador &opcoes)
{
    if (!opcoes.Relatorios)
        return 0;
    geradorperiodo::TGeradorPeriodo gerador(conexao);
    return gerador.Gerar(opcoes.Dividas);
}
