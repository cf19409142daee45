/*
 * Fills a database with synthetic debts drawn from a seeded random engine, together with the rows
 * they rest on: origin carnês, instalments, details, agreements and executions. TGerador takes its
 * starting keys from the tables, hands out further keys in memory, collects rows in one batch per
 * table and sends them in rounds. GerarDividas runs it and the execution data in one transaction,
 * then calls the generators that follow the commit. The sequences are moved past the written keys
 * only after the rows exist, since their new position comes from the tables' maxima. The order of
 * the random draws is part of the result: adding, removing or moving a draw changes the rows that
 * come after it.
 */
#include "GeradorDividas.h"

#include "Banco.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "GeradorCertidao.h"
#include "GeradorExecucoes.h"
#include "LoteInsercao.h"
#include "GeradorMultas.h"
#include "GeradorRelatorios.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <memory>
#include <random>
#include <vector>

namespace {

// Debts written per round of batches: bounds the memory of a large run.
constexpr int ger_DividasPorLote = 10000;
constexpr int ger_StatusParcelaInscrita = 11;   // "Divida Ativa"
constexpr int ger_StatusCarneInscrito = 8;      // "Em Divida Ativa"
constexpr int ger_StatusCarneCalculado = 1;
constexpr int ger_ContaImposto = 1;
constexpr int ger_ContaTaxa = 2;
// The debts, origin carnês and agreements of TGerador share this one tribute.
const QString ger_Tributo = QStringLiteral("01");

QVariant ger_Data(int ano, int mes, int dia)
{
    return QDateTime(QDate(ano, mes, dia), QTime(0, 0));
}

// A null that keeps its type, so that the value bound for an empty column still tells the driver
// what the column holds.
QVariant ger_Nulo(QMetaType tipo)
{
    return QVariant(tipo);
}

// On an empty table the query still returns one row, holding null, which converts to 0.
qint64 ger_Maximo(const QString &conexao, const QString &tabela, const QString &coluna)
{
    TConsulta consulta(conexao);
    consulta.Preparar(QStringLiteral("select max(%1) from %2").arg(coluna, tabela));
    consulta.Executar();
    return consulta.Proximo() ? consulta.Valor(0).toLongLong() : 0;
}

// The next key of each table the run writes.
struct TChaves
{
    qint64 Divida = 0;
    qint64 CarneIPTU = 0;
    qint64 ParcelaIPTU = 0;
    qint64 CarnePONF = 0;
    qint64 ParcelaPONF = 0;
    qint64 Acordo = 0;
    qint64 ParcelaAcordo = 0;
    qint64 Execucao = 0;
};

// Each counter starts at the highest key in use and is incremented before it is given to a row:
// with 120 in the table, the first new row gets 121. The tables are read only this once, so
// nothing else may insert into them with its own keys while the generator runs.
TChaves ger_ChavesIniciais(const QString &conexao)
{
    TChaves c;
    c.Divida = ger_Maximo(conexao, QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D000"));
    c.CarneIPTU = ger_Maximo(conexao, QStringLiteral("IPTU_CARNES"), QStringLiteral("REFERENCIAL"));
    c.ParcelaIPTU = ger_Maximo(conexao, QStringLiteral("IPTU_PARCELAS"), QStringLiteral("REFERENCIAL"));
    c.CarnePONF = ger_Maximo(conexao, QStringLiteral("PONF_CARNES"), QStringLiteral("REFERENCIAL"));
    c.ParcelaPONF = ger_Maximo(conexao, QStringLiteral("PONF_PARCELAS"), QStringLiteral("REFERENCIAL"));
    c.Acordo = ger_Maximo(conexao, QStringLiteral("KOLT_CARNES"), QStringLiteral("REFERENCIAL"));
    c.ParcelaAcordo = ger_Maximo(conexao, QStringLiteral("KOLT_PARCELAS"), QStringLiteral("REFERENCIAL"));
    c.Execucao = ger_Maximo(conexao, QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_EXECUCAO"));
    return c;
}

// The carnê, instalment and movement inserts of an origin module.
struct TLotesModulo
{
    TLoteInsercao Carnes;
    TLoteInsercao Parcelas;

    // The module code is the prefix of both table names, so "IPTU" writes to IPTU_CARNES and
    // IPTU_PARCELAS. Values are given to Adicionar in the order of these lists.
    TLotesModulo(const QSqlDatabase &db, const QString &modulo)
        : Carnes(db, modulo + QStringLiteral("_CARNES"),
                 {QStringLiteral("REFERENCIAL"), QStringLiteral("REFERENCIAL_DADOS"), QStringLiteral("TRIBUTO"),
                  QStringLiteral("COMPETENCIA"), QStringLiteral("STATUS"), QStringLiteral("DATA_CRIACAO"),
                  QStringLiteral("TOTAL")})
        , Parcelas(db, modulo + QStringLiteral("_PARCELAS"),
                   {QStringLiteral("REFERENCIAL"), QStringLiteral("REFERENCIAL_CARNE"), QStringLiteral("PARCELA"),
                    QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR"), QStringLiteral("VL_ORIGINAL"),
                    QStringLiteral("STATUS")})
    {
    }

    void Enviar()
    {
        Carnes.Enviar();
        Parcelas.Enviar();
    }
};

class TGerador
{
public:
    TGerador(const QString &conexao, const TOpcoesGerador &opcoes)
        : FOpcoes(opcoes)
        , FAleatorio(opcoes.Semente)
        , FChaves(ger_ChavesIniciais(conexao))
    {
        // The keys were already read in the initializer list. The batches are created on the
        // caller's connection, so their rows belong to whatever transaction is open on it.
        const QSqlDatabase db = QSqlDatabase::database(conexao, false);
        FIPTU = std::make_unique<TLotesModulo>(db, QStringLiteral("IPTU"));
        FPONF = std::make_unique<TLotesModulo>(db, QStringLiteral("PONF"));
        FDividas = std::make_unique<TLoteInsercao>(
            db, QStringLiteral("KOLT_LDIVIDA"),
            QStringList{QStringLiteral("D000"), QStringLiteral("D001"), QStringLiteral("D004"), QStringLiteral("D006"),
                        QStringLiteral("D009"), QStringLiteral("D010"), QStringLiteral("D012"), QStringLiteral("D016"),
                        QStringLiteral("D019"), QStringLiteral("D020"), QStringLiteral("D029"), QStringLiteral("D038"),
                        QStringLiteral("D045"), QStringLiteral("ID_EXECUCAO")});
        FDetalhes = std::make_unique<TLoteInsercao>(
            db, QStringLiteral("KOLT_DETALHE"),
            QStringList{QStringLiteral("REF_LDIVIDA"), QStringLiteral("REF_PARCELA"), QStringLiteral("PARCELA"),
                        QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR_IMPOSTO"), QStringLiteral("VALOR_TAXA"),
                        QStringLiteral("SALDO_ADITADO"), QStringLiteral("STATUS")});
        FAcordos = std::make_unique<TLoteInsercao>(
            db, QStringLiteral("KOLT_CARNES"),
            QStringList{QStringLiteral("REFERENCIAL"), QStringLiteral("REFERENCIAL_DADOS"), QStringLiteral("TRIBUTO"),
                        QStringLiteral("COMPETENCIA"), QStringLiteral("STATUS"), QStringLiteral("DATA_CRIACAO"),
                        QStringLiteral("TOTAL"), QStringLiteral("VENCIMENTO")});
        FParcelasAcordo = std::make_unique<TLoteInsercao>(
            db, QStringLiteral("KOLT_PARCELAS"),
            QStringList{QStringLiteral("REFERENCIAL"), QStringLiteral("REFERENCIAL_CARNE"), QStringLiteral("PARCELA"),
                        QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR"), QStringLiteral("VL_ORIGINAL"),
                        QStringLiteral("STATUS")});
        FMovimentos = std::make_unique<TLoteInsercao>(
            db, QStringLiteral("KOLT_MOVIMENTOS"),
            QStringList{QStringLiteral("REFERENCIAL_CARNE"), QStringLiteral("CONTA"), QStringLiteral("VALOR")});
        FExecucoes = std::make_unique<TLoteInsercao>(
            db, QStringLiteral("KOLT_EXECUCAO"),
            QStringList{QStringLiteral("ID_EXECUCAO"), QStringLiteral("STATUS"), QStringLiteral("PR_EXECUCAO"),
                        QStringLiteral("PR_EXECUCAO_ANO"), QStringLiteral("DT_ENVIO_FORUM")});
    }

    TResumoGerador Gerar()
    {
        // A run of 25,000 debts is sent after 10,000, after 20,000, and once more at the end for
        // the remaining 5,000.
        for (int i = 0; i < FOpcoes.Dividas; ++i) {
            Divida();
            if ((i + 1) % ger_DividasPorLote == 0)
                Enviar();
        }
        // These carnês are drawn after the last debt, so turning the option on leaves the debts of
        // a given seed unchanged. There are as many of them as debts.
        if (FOpcoes.CarnesAInscrever) {
            for (int i = 0; i < FOpcoes.Dividas; ++i) {
                CarneAInscrever();
                if ((i + 1) % ger_DividasPorLote == 0)
                    Enviar();
            }
        }
        Enviar();
        return FResumo;
    }

private:
    // A whole number from 0 to n - 1. The modulo of the engine's own output
    // keeps the sequence the same on every standard library.
    int Sorteio(int n) { return static_cast<int>(FAleatorio() % static_cast<quint32>(n)); }
    // An amount from minimo to maximo in cents.
    double Valor(int minimoCentavos, int maximoCentavos)
    {
        // Both ends are included, hence the + 1: Valor(1000, 150000) gives from 10.00 to 1500.00.
        // Drawing whole cents and dividing afterwards avoids amounts with stray fractions.
        return RoundDec((minimoCentavos + Sorteio(maximoCentavos - minimoCentavos + 1)) / 100.0, 2);
    }

    // Empties the batches together, so that a round leaves no half of a debt waiting. Details are
    // sent after their debts, and agreement instalments after their carnê.
    void Enviar()
    {
        FIPTU->Enviar();
        FPONF->Enviar();
        FDividas->Enviar();
        FDetalhes->Enviar();
        FAcordos->Enviar();
        FParcelasAcordo->Enviar();
        FMovimentos->Enviar();
        FExecucoes->Enviar();
    }

    // What a debt needs to know of an origin instalment to write its detail. The tax and the fee
    // are kept apart because the instalment row stores only their sum.
    struct TParcelaOrigem
    {
        qint64 Referencial;
        int Numero;
        QVariant Vencimento;
        double Imposto;
        double Taxa;
    };

    // An origin carnê of IPTU or PONF with its instalments at status.
    std::vector<TParcelaOrigem> CarneOrigem(bool iptu, int ano, int parcelas, int statusCarne, int statusParcela,
                                            qint64 &inscricao)
    {
        // The references make one body serve both modules: incrementing carne or parcela below
        // advances the counter of the chosen module in FChaves.
        TLotesModulo &lotes = iptu ? *FIPTU : *FPONF;
        qint64 &carne = iptu ? FChaves.CarneIPTU : FChaves.CarnePONF;
        qint64 &parcela = iptu ? FChaves.ParcelaIPTU : FChaves.ParcelaPONF;
        // Register entries are drawn from a third as many numbers as there are debts, so entries
        // tend to own several: 30,000 debts share the numbers 1 to 10,000. The lower limit of 1
        // keeps Sorteio from dividing by zero when fewer than three debts are asked for. The
        // number goes back to the caller, which stores it on the debt.
        inscricao = 1 + Sorteio(qMax(1, FOpcoes.Dividas / 3));
        std::vector<TParcelaOrigem> linhas;
        double total = 0;
        ++carne;
        for (int j = 1; j <= parcelas; ++j) {
            // Values inside braces are evaluated from left to right, so the tax is always drawn
            // before the fee. As arguments of a function call their order would be open, and the
            // same seed could give other amounts. The due month is 2 + j, from March on, which
            // leaves room for ten instalments in the year.
            const TParcelaOrigem p{++parcela, j, ger_Data(ano, 2 + j, 10), Valor(1000, 150000), Valor(0, 20000)};
            const double valor = RoundDec(p.Imposto + p.Taxa, 2);
            // Rounding after each addition keeps binary fractions from piling up in the total.
            total = RoundDec(total + valor, 2);
            lotes.Parcelas.Adicionar({p.Referencial, carne, j, p.Vencimento, valor, valor, statusParcela});
            linhas.push_back(p);
        }
        // The carnê is added after its instalments because its total is known only now; its key
        // was fixed before the loop so that they could refer to it.
        lotes.Carnes.Adicionar({carne, inscricao, ger_Tributo, QString::number(ano), statusCarne,
                                ger_Data(ano, 1, 15), total});
        ++FResumo.CarnesOrigem;
        FResumo.ParcelasOrigem += parcelas;
        return linhas;
    }

    void Divida()
    {
        const qint64 divida = ++FChaves.Divida;
        // Three of the five values choose IPTU, so about 60% of the debts belong to it and the
        // rest to PONF.
        const bool iptu = Sorteio(5) < 3;
        // Years run from 2015 to 2023, and a debt has one to four instalments.
        const int ano = 2015 + Sorteio(9);
        const int quantidade = 1 + Sorteio(4);
        qint64 inscricao = 0;
        const std::vector<TParcelaOrigem> parcelas =
            CarneOrigem(iptu, ano, quantidade, ger_StatusCarneInscrito, ger_StatusParcelaInscrita, inscricao);

        // The last of several details is sometimes inactive: it no longer
        // counts in D009.
        const bool ultimaInativa = quantidade > 1 && Sorteio(4) == 0;
        double imposto = 0;
        double taxa = 0;
        for (const TParcelaOrigem &p : parcelas) {
            const bool ativa = !(ultimaInativa && p.Numero == quantidade);
            // The inactive detail is still written, with status 1, and its amount stays in the
            // origin carnê's total. With details of 100.00, 50.00 and 30.00 and the last one
            // inactive, the carnê totals 180.00 and the debt 150.00.
            FDetalhes->Adicionar({divida, p.Referencial, p.Numero, p.Vencimento, p.Imposto, p.Taxa, 0.0, ativa ? 0 : 1});
            if (ativa) {
                imposto = RoundDec(imposto + p.Imposto, 2);
                taxa = RoundDec(taxa + p.Taxa, 2);
            }
        }
        FResumo.Detalhes += quantidade;
        const double valor = RoundDec(imposto + taxa, 2);

        // One draw decides the outcome: 0 to 19 gives an agreement (20%), 20 to 24 an execution
        // (5%), and 25 to 99 leaves the debt open (75%). A debt is therefore never in both; the
        // reference that does not apply stays null.
        const int destino = Sorteio(100);
        QVariant acordo = ger_Nulo(QMetaType::fromType<int>());
        QVariant execucao = ger_Nulo(QMetaType::fromType<int>());
        int status = 0;            // "Em Aberto"
        QString execucaoFiscal = QStringLiteral("N");
        if (destino < 20) {
            acordo = Acordo(divida, imposto, taxa);
            status = 1;            // "Em Acordo"
        } else if (destino < 25) {
            execucao = Execucao(ano);
            status = 2;            // "Em Execução"
            execucaoFiscal = QStringLiteral("S");
        }
        // D009 and D010 start out equal, at the sum of the active details. The debt is dated 20
        // January of the year after its instalments. It is added last because the agreement or
        // execution it points to must have its key first.
        FDividas->Adicionar({divida, iptu ? QStringLiteral("IPTU") : QStringLiteral("PONF"), QString::number(ano),
                             ger_Data(ano + 1, 1, 20), valor, valor, acordo, execucaoFiscal, QString::number(inscricao),
                             ger_Tributo, status, 0.0, QString::number(ano), execucao});
        ++FResumo.Dividas;
    }

    // An agreement carnê over the debt, its instalments and its tax and fee
    // movements; returns its reference.
    qint64 Acordo(qint64 divida, double imposto, double taxa)
    {
        const qint64 carne = ++FChaves.Acordo;
        const double total = RoundDec(imposto + taxa, 2);
        // One to twelve instalments, of which the first none to all are paid; the + 1 in the next
        // draw is what makes a fully paid agreement possible.
        const int parcelas = 1 + Sorteio(12);
        const int pagas = Sorteio(parcelas + 1);
        // A total of 100.00 in three instalments gives 33.33 twice and 33.34 for the last, so the
        // instalments add up to the carnê exactly.
        const double valorParcela = RoundDec(total / parcelas, 2);
        const QDate primeira(2024, 1 + Sorteio(12), 10);
        for (int j = 1; j <= parcelas; ++j) {
            // The last instalment takes what the rounding left.
            const double valor = j < parcelas ? valorParcela : RoundDec(total - valorParcela * (parcelas - 1), 2);
            const int status = j <= pagas ? 5 : 0;   // "Baixa Automatica" / "Sem Pagamento"
            // Due dates advance by month from the first one in 2024, so an agreement that starts
            // late in the year runs on into 2025.
            FParcelasAcordo->Adicionar({++FChaves.ParcelaAcordo, carne, j,
                                        QDateTime(primeira.addMonths(j - 1), QTime(0, 0)), valor, valor, status});
        }
        // The carnê is dated ten days before its first due date, which is the last day of the
        // month before: 10 January 2024 gives 31 December 2023.
        FAcordos->Adicionar({carne, divida, ger_Tributo, QStringLiteral("2024"), ger_StatusCarneCalculado,
                             QDateTime(primeira.addDays(-10), QTime(0, 0)), total,
                             QDateTime(primeira, QTime(0, 0))});
        // The two movements split the carnê's total into its tax and fee parts, taken from the
        // debt's active details; a fee of zero still gets its row.
        FMovimentos->Adicionar({carne, ger_ContaImposto, imposto});
        FMovimentos->Adicionar({carne, ger_ContaTaxa, taxa});
        ++FResumo.Acordos;
        FResumo.ParcelasAcordo += parcelas;
        FResumo.MovimentosAcordo += 2;
        return carne;
    }

    qint64 Execucao(int ano)
    {
        const qint64 execucao = ++FChaves.Execucao;
        // The process number is the key padded with zeros to seven digits, so 42 becomes
        // "0000042"; a longer key is kept whole. Its year and filing date lie two years after the
        // debt's year.
        FExecucoes->Adicionar({execucao, 0, QStringLiteral("%1").arg(execucao, 7, 10, QLatin1Char('0')), ano + 2,
                               ger_Data(ano + 2, 1 + Sorteio(12), 5)});
        ++FResumo.Execucoes;
        return execucao;
    }

    // A carnê whose open instalments fell due in 2023 and that no debt
    // holds yet.
    void CarneAInscrever()
    {
        // CarneOrigem needs somewhere to return the register entry, but with no debt to write, the
        // value is not used afterwards.
        qint64 inscricao = 0;
        CarneOrigem(Sorteio(5) < 3, 2023, 1 + Sorteio(4), ger_StatusCarneCalculado, 0, inscricao);
    }

    TOpcoesGerador FOpcoes;
    std::mt19937 FAleatorio;
    TChaves FChaves;
    TResumoGerador FResumo;
    std::unique_ptr<TLotesModulo> FIPTU;
    std::unique_ptr<TLotesModulo> FPONF;
    std::unique_ptr<TLoteInsercao> FDividas;
    std::unique_ptr<TLoteInsercao> FDetalhes;
    std::unique_ptr<TLoteInsercao> FAcordos;
    std::unique_ptr<TLoteInsercao> FParcelasAcordo;
    std::unique_ptr<TLoteInsercao> FMovimentos;
    std::unique_ptr<TLoteInsercao> FExecucoes;
};

// The counters the program draws carnê and instalment keys from, past the
// keys the run wrote. Outside the unit of work: Firebird wants its DDL
// committed on its own.
void ger_AcertarContadores(const QString &conexao)
{
    struct TContador {
        const char *sequencia;
        const char *tabela;
    };
    // Listed by hand because these names end in "_1" and the catalogue search accepts only endings
    // such as "_G01"; AcertarSequenciasDasTabelas would pass them by.
    const TContador contadores[] = {
        {"KOLT_CARNES_1", "KOLT_CARNES"},
        {"KOLT_PARCELAS_1", "KOLT_PARCELAS"},
        {"IPTU_CARNES_1", "IPTU_CARNES"},
        {"PONF_CARNES_1", "PONF_CARNES"},
    };
    for (const TContador &c : contadores)
        AcertarSequencia(conexao, QString::fromLatin1(c.sequencia), QString::fromLatin1(c.tabela),
                         QStringLiteral("REFERENCIAL"));
}

// Every sequence named after its table (TABLE_G01, TABLE_G02, ...) feeds
// the table's one-column key: (sequence, table, key) of each, as the
// catalogue names them.
struct ger_TSequenciaTabela
{
    QString Sequencia;
    QString Tabela;
    QString Coluna;
};

// Pairs sequences with key columns by name alone. It first loads the tables whose primary key is
// one integer column, then strips the suffix from each sequence name and looks the rest up. The
// list is complete before it is returned, so the catalogue queries are over when the caller starts
// altering sequences.
QList<ger_TSequenciaTabela> ger_SequenciasDasTabelas(const QString &conexao)
{
    const QSqlDatabase db = QSqlDatabase::database(conexao, false);
    const bool postgres = db.driverName() == QLatin1String("QPSQL");
    // PostgreSQL folds unquoted names to lower case and Firebird to upper case; upper() brings
    // both to the form that the suffix pattern and the lookup expect. Firebird pads its catalogue
    // names with blanks, hence the trim.
    const QString sqlSequencias =
        postgres ? QStringLiteral("select upper(sequence_name) from information_schema.sequences "
                                  "where sequence_schema = current_schema()")
                 : QStringLiteral("select trim(rdb$generator_name) from rdb$generators "
                                  "where coalesce(rdb$system_flag, 0) = 0");
    // Tables with a key of one integer column.
    const QString sqlChaves =
        postgres ? QStringLiteral("select upper(c.relname), upper(a.attname) from pg_index i "
                                  "join pg_class c on c.oid = i.indrelid "
                                  "join pg_attribute a on a.attrelid = c.oid and a.attnum = i.indkey[0] "
                                  "where i.indisprimary and i.indnatts = 1 and pg_table_is_visible(c.oid) "
                                  "and a.atttypid in ('smallint'::regtype, 'integer'::regtype, 'bigint'::regtype)")
                 : QStringLiteral("select trim(rc.rdb$relation_name), trim(s.rdb$field_name) "
                                  "from rdb$relation_constraints rc "
                                  "join rdb$index_segments s on s.rdb$index_name = rc.rdb$index_name "
                                  "join rdb$relation_fields rf on rf.rdb$relation_name = rc.rdb$relation_name "
                                  " and rf.rdb$field_name = s.rdb$field_name "
                                  "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                                  "where rc.rdb$constraint_type = 'PRIMARY KEY' and f.rdb$field_type in (7, 8, 16) "
                                  "and coalesce(f.rdb$field_scale, 0) = 0 "
                                  "and (select count(*) from rdb$index_segments s2 "
                                  "     where s2.rdb$index_name = rc.rdb$index_name) = 1");
    QHash<QString, QString> chaves;
    {
        TConsulta consulta(conexao);
        consulta.Preparar(sqlChaves);
        consulta.Executar();
        while (consulta.Proximo())
            chaves.insert(consulta.Valor(0).toString().trimmed(), consulta.Valor(1).toString().trimmed());
    }
    static const QRegularExpression sufixo(QStringLiteral("_G\\d+$"));
    QList<ger_TSequenciaTabela> sequencias;
    TConsulta consulta(conexao);
    consulta.Preparar(sqlSequencias);
    consulta.Executar();
    while (consulta.Proximo()) {
        const QString sequencia = consulta.Valor(0).toString().trimmed();
        const QRegularExpressionMatch m = sufixo.match(sequencia);
        if (!m.hasMatch())
            continue;
        // "KOLT_PETICIONA_PERFIS_G01" leaves "KOLT_PETICIONA_PERFIS". Sequences ending in _G01 and
        // _G02 with the same stem both lead to the same key column.
        const QString tabela = sequencia.left(m.capturedStart());
        const auto chave = chaves.constFind(tabela);
        // A name with the right ending but no matching table, or whose table lacks a single
        // integer key, is skipped without an error.
        if (chave != chaves.cend())
            sequencias.append({sequencia, tabela, chave.value()});
    }
    return sequencias;
}

} // namespace

void AcertarSequenciasDasTabelas(const QString &conexao)
{
    const QSqlDatabase db = QSqlDatabase::database(conexao, false);
    const TDialeto dialeto = TDialeto::DaConexao(db);
    for (const ger_TSequenciaTabela &s : ger_SequenciasDasTabelas(conexao)) {
        TConsulta atual(conexao);
        // An increment of 0 asks for the current value without using up a number.
        atual.Preparar(dialeto.SelectSemTabela(QStringLiteral("$$gen_id(%1, 0)$$").arg(s.Sequencia)));
        // Only forward: a sequence already past the rows stays where it is.
        if (atual.ValorUnico().toLongLong() < ger_Maximo(conexao, s.Tabela, s.Coluna))
            AcertarSequencia(conexao, s.Sequencia, s.Tabela, s.Coluna);
    }
}

// Sets the sequence without looking at where it stands, so it can also move it back; a caller that
// must avoid this compares first, as AcertarSequenciasDasTabelas does. An empty table makes the
// next value 1. The dialect turns the wanted next value into the number its restart clause needs.
// The names go into the text because a statement cannot bind identifiers.
void AcertarSequencia(const QString &conexao, const QString &sequencia, const QString &tabela, const QString &coluna)
{
    const QSqlDatabase db = QSqlDatabase::database(conexao, false);
    const qint64 maximo = ger_Maximo(conexao, tabela, coluna);
    ExecutarTexto(db, QStringLiteral("alter sequence %1 restart with %2")
                          .arg(sequencia)
                          .arg(TDialeto::DaConexao(db).ReinicioDeSequencia(maximo + 1)));
}

TResumoGerador GerarDividas(const QString &conexao, const TOpcoesGerador &opcoes)
{
    TResumoGerador resumo;
    // The court data build on the executions, so that option has no effect unless Execucoes is on
    // too.
    const bool tribunal = opcoes.Execucoes && opcoes.DadosTribunal;
    // The reminders' table as the upgrade shapes it, before the unit of
    // work: Firebird wants its DDL committed on its own.
    if (tribunal)
        FormarTabelaLembretes(conexao);
    {
        TTransacao transacao(conexao);
        // Declared outside the try so that it outlives the catch block, and after the transaction
        // so that it is destroyed before it.
        std::unique_ptr<TGerador> gerador;
        try {
            gerador = std::make_unique<TGerador>(conexao, opcoes);
            // Must come before the execution data, which receive the number of debts written here.
            resumo = gerador->Gerar();
            if (opcoes.Execucoes)
                resumo.DadosExecucao = GerarDadosExecucao(conexao, opcoes.Semente, resumo.Dividas);
            if (opcoes.Execucoes && opcoes.DadosTribunal)
                resumo.DadosTribunal = GerarDadosTribunal(conexao, opcoes.Semente, resumo.Dividas);
            if (opcoes.Execucoes && opcoes.DadosTribunal && opcoes.ProcessosLoteKits > 0)
                resumo.LoteKits = GerarLoteKits(conexao, opcoes.ProcessosLoteKits);
        } catch (...) {
            // Undone before the prepared statements go: PostgreSQL frees
            // none of them in a transaction that a refused batch aborted.
            transacao.Desfazer();
            throw;
        }
        // From this point the debts stay, even if one of the later steps throws.
        transacao.Confirmar();
    }
    // Before the counters: its carnês move them too.
    GerarDebitosCertidao(conexao, opcoes);
    GerarDadosRelatorios(conexao, opcoes);
    ger_AcertarContadores(conexao);
    if (opcoes.Execucoes)
        AcertarContadoresExecucao(conexao);
    if (tribunal)
        AcertarContadoresLembretes(conexao);
    GerarMultasAbertas(conexao, opcoes);
    // The rows written with keys of their own (persons, addresses,
    // occurrences, filings, ...) leave their sequences behind: the first
    // row the program adds would take a key in use.
    AcertarSequenciasDasTabelas(conexao);
    // The summary describes what the transaction wrote; the certificate, report and fine rows
    // added after it are not counted.
    return resumo;
}
