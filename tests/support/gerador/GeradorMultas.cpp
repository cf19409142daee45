/*
 * Writes vehicles, their owners and their fines until the number asked for is reached.
 * GerarMultasAbertas makes the table if needed, opens the transaction and hands over to
 * TGeradorMultas, whose constructor reads the highest keys and sets up three batches. Gerar then
 * makes one vehicle after another, sending owners and fines whenever enough have gathered. The
 * entry point commits at the end or, on an exception, rolls back and passes it on.
 */
#include "GeradorMultas.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "LoteInsercao.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <memory>
#include <random>

namespace {
namespace geradormultas {

// Rows sent per batch: bounds the memory of a large run.
constexpr int LinhasPorLote = 10000;
// The mean of a draw from 1 to 2 * 3 - 1 = 5, not a fixed number for a vehicle.
constexpr int MultasPorVeiculo = 3;

// An empty table gives a null maximum, read as 0, and the first row then takes key 1.
qint64 Maximo(const QString &conexao, const QString &tabela, const QString &coluna)
{
    TConsulta consulta(conexao);
    consulta.Preparar(QStringLiteral("select max(%1) from %2").arg(coluna, tabela));
    consulta.Executar();
    return consulta.Proximo() ? consulta.Valor(0).toLongLong() : 0;
}

// The fines table with the columns the inscription reads.
void CriarTabela(const QString &conexao)
{
    const QSqlDatabase db = QSqlDatabase::database(conexao, false);
    // A table already there is used as it stands and must have the twelve columns that FMultas
    // names.
    if (!ExisteTabela(conexao, QStringLiteral("WEXL_MULTAS")))
        ExecutarTexto(db, QStringLiteral("create table WEXL_MULTAS (ID_MULTA integer not null primary key, "
                                         "ID_PESSOA integer, PLACA_VEICULO varchar(10), RENAVAM varchar(20), "
                                         "DT_INFRACAO timestamp, DT_VENCIMENTO timestamp, VALOR double precision, "
                                         "ST_MULTA integer, VALOR_UFIR integer, FRACAO_PAGA double precision, "
                                         "VL_REFERENCIA_MULTA double precision, ID_ENQUADRAMENTO integer)"));
}

// Built after CriarTabela, because the constructor queries WEXL_MULTAS. FMulta and FPessoa hold
// the last key used and are raised before a new row takes its key, so nothing else may add rows to
// these tables meanwhile.
class TGeradorMultas
{
public:
    TGeradorMultas(const QString &conexao, const TOpcoesGerador &opcoes)
        : FOpcoes(opcoes)
        // Its own sequence, apart from the debts' one: adding fines leaves
        // the generated debts as they were.
        , FAleatorio(opcoes.Semente ^ 0x5EED0F1Eu)
        , FMulta(Maximo(conexao, QStringLiteral("WEXL_MULTAS"), QStringLiteral("ID_MULTA")))
        , FPessoa(Maximo(conexao, QStringLiteral("ROJ_PESSOA"), QStringLiteral("ID_PESSOA")))
        , FEnquadramento(Maximo(conexao, QStringLiteral("WEXL_ENQUADRAMENTOS"), QStringLiteral("ID_ENQUADRAMENTO")))
    {
        const QSqlDatabase db = QSqlDatabase::database(conexao, false);
        FPessoas = std::make_unique<TLoteInsercao>(db, QStringLiteral("ROJ_PESSOA"),
                                           QStringList{QStringLiteral("ID_PESSOA"), QStringLiteral("NOME_RAZAO")});
        FEnquadramentos = std::make_unique<TLoteInsercao>(
            db, QStringLiteral("WEXL_ENQUADRAMENTOS"),
            QStringList{QStringLiteral("ID_ENQUADRAMENTO"), QStringLiteral("DESCRICAO")});
        FMultas = std::make_unique<TLoteInsercao>(
            db, QStringLiteral("WEXL_MULTAS"),
            QStringList{QStringLiteral("ID_MULTA"), QStringLiteral("ID_PESSOA"), QStringLiteral("PLACA_VEICULO"),
                        QStringLiteral("RENAVAM"), QStringLiteral("DT_INFRACAO"), QStringLiteral("DT_VENCIMENTO"),
                        QStringLiteral("VALOR"), QStringLiteral("ST_MULTA"), QStringLiteral("VALOR_UFIR"),
                        QStringLiteral("FRACAO_PAGA"), QStringLiteral("VL_REFERENCIA_MULTA"),
                        QStringLiteral("ID_ENQUADRAMENTO")});
    }

    qint64 Gerar()
    {
        const int enquadramentos = 8;
        const qint64 primeiroEnquadramento = FEnquadramento + 1;
        // FEnquadramento itself is not raised: with a highest key of 40 the eight rows take 41 to
        // 48, the same range the fines draw from below.
        for (int i = 1; i <= enquadramentos; ++i)
            FEnquadramentos->Adicionar({FEnquadramento + i, QStringLiteral("Infração de trânsito %1").arg(i)});
        qint64 feitas = 0;
        qint64 enviadas = 0;
        while (feitas < FOpcoes.Multas) {
            const qint64 dono = ++FPessoa;
            FPessoas->Adicionar({dono, QStringLiteral("Proprietário %1").arg(dono)});
            const QString placa = Placa();
            // Two draws joined and padded to 11 digits: 123 and 45 give 00123000045. The first is
            // widened to qint64 because 99999 * 1000000 does not fit an int.
            const QString renavam = QStringLiteral("%1").arg(qint64(Sorteio(100000)) * 1000000 + Sorteio(1000000), 11, 10,
                                                             QLatin1Char('0'));
            // One to five fines a vehicle, three on average.
            const int multas = 1 + Sorteio(2 * MultasPorVeiculo - 1);
            // The second condition cuts the last vehicle short: with 8 of 10 fines made and 5
            // drawn, it gets 2.
            for (int j = 0; j < multas && feitas < FOpcoes.Multas; ++j, ++feitas)
                Multa(dono, placa, renavam, primeiroEnquadramento + Sorteio(enquadramentos));
            // Checked between vehicles, so 10000 to 10004 fines go at a time. The owners are sent
            // first, ahead of the fines that name them.
            if (feitas - enviadas >= LinhasPorLote) {
                FPessoas->Enviar();
                FMultas->Enviar();
                enviadas = feitas;
            }
        }
        // A run of fewer than 10000 fines is sent entirely here.
        FEnquadramentos->Enviar();
        FPessoas->Enviar();
        FMultas->Enviar();
        return feitas;
    }

private:
    // Gives 0 to n - 1; n must be above 0.
    int Sorteio(int n) { return static_cast<int>(FAleatorio() % static_cast<quint32>(n)); }

    QString Placa()
    {
        // Letter draws of 0, 1 and 2 and a number draw of 37 give ABC0037.
        QString placa;
        for (int i = 0; i < 3; ++i)
            placa.append(QChar(u'A' + Sorteio(26)));
        return placa + QStringLiteral("%1").arg(Sorteio(10000), 4, 10, QLatin1Char('0'));
    }

    void Multa(qint64 dono, const QString &placa, const QString &renavam, qint64 enquadramento)
    {
        // The day lies within 2023, being 1 January plus 0 to 364 days; the due date below is 30
        // days later at midnight.
        const QDateTime infracao(QDate(2023, 1, 1).addDays(Sorteio(365)), QTime(Sorteio(24), Sorteio(60)));
        const int ufir = 50 + Sorteio(251);
        // Whole cents from 8000 to 48000 are drawn, giving 80.00 to 480.00. The same amount goes
        // to VALOR and VL_REFERENCIA_MULTA.
        const double referencia = RoundDec((8000 + Sorteio(40001)) / 100.0, 2);
        // Of the eight outcomes, 0 means half paid, 1 a quarter paid, and the other six leave the
        // fine unpaid.
        const int parte = Sorteio(8);
        const double fracaoPaga = parte == 0 ? 0.5 : parte == 1 ? 0.25 : 0.0;
        FMultas->Adicionar({++FMulta, dono, placa, renavam, infracao, QDateTime(infracao.date().addDays(30), QTime(0, 0)),
                            referencia, 0, ufir, fracaoPaga, referencia, enquadramento});
    }

    TOpcoesGerador FOpcoes;
    std::mt19937 FAleatorio;
    qint64 FMulta = 0;
    qint64 FPessoa = 0;
    qint64 FEnquadramento = 0;
    std::unique_ptr<TLoteInsercao> FPessoas;
    std::unique_ptr<TLoteInsercao> FEnquadramentos;
    std::unique_ptr<TLoteInsercao> FMultas;
};

} // namespace geradormultas
} // namespace

qint64 GerarMultasAbertas(const QString &conexao, const TOpcoesGerador &opcoes)
{
    // With zero or less the table is not created either.
    if (opcoes.Multas <= 0)
        return 0;
    // Firebird wants its DDL committed on its own, before the rows.
    geradormultas::CriarTabela(conexao);
    TTransacao transacao(conexao);
    qint64 feitas = 0;
    {
        // The inner block ends the generator and its batches before the commit.
        geradormultas::TGeradorMultas gerador(conexao, opcoes);
        try {
            feitas = gerador.Gerar();
        } catch (...) {
            transacao.Desfazer();
            throw;
        }
    }
    transacao.Confirmar();
    return feitas;
}
