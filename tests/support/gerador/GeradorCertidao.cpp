/*
 * Builds the debts of a single taxpayer in a fixed shape, with no random draw. One generator
 * object holds a batch insert per table; Gerar makes sure the tribute exists, creates the person,
 * and then writes agreements, register debts and property tax, passing the person's key to each
 * step. Keys are computed in memory from the highest one present, so rows can refer to each other
 * before they are sent. The public function wraps the whole run in one transaction.
 */
#include "GeradorCertidao.h"

#include "Banco.h"
#include "LoteInsercao.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>
#include <QTime>
#include <QVariant>

namespace {
namespace geradorcertidao {

// With these sizes a run writes 2,422 rows: 1 tribute, 1 person, 20 * 11 = 220 for the agreements,
// 800 + 20 * 10 = 1,000 debts and 100 * 12 = 1,200 for the property tax. When the tribute is
// already there, it is 2,421.
constexpr int DividasAbertas = 800;
constexpr int Acordos = 20;
constexpr int DividasPorAcordo = 10;
constexpr int ParcelasPorAcordo = 10;
constexpr int CarnesIptu = 100;
constexpr int ParcelasPorCarne = 10;
const QString Inscricao = QStringLiteral("CERT-1");

// Gives 0 for an empty table, so the first key handed out after it is 1.
qint64 Maximo(const QString &conexao, const QString &tabela, const QString &coluna)
{
    return ValorUnicoSQL(conexao, QStringLiteral("select coalesce(max(%1), 0) from %2").arg(coluna, tabela), {})
        .toLongLong();
}

QVariant Dia(const QDate &data)
{
    return QDateTime(data, QTime(0, 0));
}

// The inserts, prepared once; kept alive until the unit of work is undone
// (PostgreSQL frees no statement in a transaction a refused batch aborted).
class TGeradorCertidao
{
public:
    // The column lists set the order in which each Adicionar call below must give its values; a
    // column added here needs its value at the same position there.
    explicit TGeradorCertidao(const QString &conexao)
        : FConexao(conexao)
        , FDb(QSqlDatabase::database(conexao, false))
        , FCarnesAcordo(FDb, QStringLiteral("KOLT_CARNES"),
                        {QStringLiteral("REFERENCIAL"), QStringLiteral("TRIBUTO"), QStringLiteral("STATUS"),
                         QStringLiteral("DEVEDOR")})
        , FParcelasAcordo(FDb, QStringLiteral("KOLT_PARCELAS"),
                          {QStringLiteral("REFERENCIAL"), QStringLiteral("REFERENCIAL_CARNE"), QStringLiteral("PARCELA"),
                           QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR"), QStringLiteral("STATUS")})
        , FDividas(FDb, QStringLiteral("KOLT_LDIVIDA"),
                   {QStringLiteral("D000"), QStringLiteral("D001"), QStringLiteral("D004"), QStringLiteral("D009"),
                    QStringLiteral("D010"), QStringLiteral("D011"), QStringLiteral("D012"), QStringLiteral("D019"),
                    QStringLiteral("D020"), QStringLiteral("D022"), QStringLiteral("D028"), QStringLiteral("D029"),
                    QStringLiteral("D037"), QStringLiteral("D044")})
        , FAnuais(FDb, QStringLiteral("IPTU_DADOS_ANUAIS"),
                  {QStringLiteral("REFERENCIAL"), QStringLiteral("I000"), QStringLiteral("COMPETENCIA"),
                   QStringLiteral("I001")})
        , FCarnes(FDb, QStringLiteral("IPTU_CARNES"),
                  {QStringLiteral("REFERENCIAL"), QStringLiteral("REFERENCIAL_DADOS"), QStringLiteral("TRIBUTO"),
                   QStringLiteral("COMPETENCIA"), QStringLiteral("STATUS"), QStringLiteral("DEVEDOR")})
        , FParcelas(FDb, QStringLiteral("IPTU_PARCELAS"),
                    {QStringLiteral("REFERENCIAL"), QStringLiteral("REFERENCIAL_CARNE"), QStringLiteral("PARCELA"),
                     QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR"), QStringLiteral("STATUS")})
    {
    }

    qint64 Gerar()
    {
        // The tribute comes first because the debts and the carnês written later carry its code.
        qint64 linhas = Tributo();
        const qint64 pessoa = Maximo(FConexao, QStringLiteral("ROJ_PESSOA"), QStringLiteral("ID_PESSOA")) + 1;
        ExecutarSQL(FConexao, QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, NOME_RAZAO) values (:ID, :NOME)"),
                    {{QStringLiteral("ID"), pessoa}, {QStringLiteral("NOME"), CertidaoPessoaNome}});
        ++linhas;
        // Read before the agreements are written and handed to both steps: Acordos creates the
        // carnês acordo + 1 to acordo + 20, and Dividas works out the same numbers to link its
        // debts. Reading the maximum again after Acordos would point the debts past the
        // agreements.
        const qint64 acordo = Maximo(FConexao, QStringLiteral("KOLT_CARNES"), QStringLiteral("REFERENCIAL"));
        linhas += Acordos(pessoa, acordo);
        linhas += Dividas(pessoa, acordo);
        linhas += ImpostoPredial(pessoa);
        return linhas;
    }

private:
    qint64 Tributo()
    {
        const TValoresSQL tributo{{QStringLiteral("T"), CertidaoTributo}};
        // A second run on the same database finds the tribute and keeps it, so the row is not
        // counted again.
        if (ValorUnicoSQL(FConexao, QStringLiteral("select count(1) from ZEQ_TRIBUTOS where TRIBUTO = :T"), tributo).toInt() > 0)
            return 0;
        ExecutarSQL(FConexao,
                    QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO, NATUREZA_COBRANCA) "
                                   "values (:T, 'IPTU', 'Imposto da certidão', 0)"),
                    tributo);
        return 1;
    }

    // The agreements: register carnês after acordo, and their instalments.
    qint64 Acordos(qint64 pessoa, qint64 acordo)
    {
        qint64 parcela = Maximo(FConexao, QStringLiteral("KOLT_PARCELAS"), QStringLiteral("REFERENCIAL"));
        // The constant is qualified because inside the class the plain name means this method.
        for (int a = 1; a <= geradorcertidao::Acordos; ++a) {
            FCarnesAcordo.Adicionar({acordo + a, QStringLiteral("00"), 2, pessoa});
            // The instalment number is also the month, so they fall due from January to October;
            // more than twelve per agreement would give invalid dates.
            for (int p = 1; p <= ParcelasPorAcordo; ++p)
                FParcelasAcordo.Adicionar({++parcela, acordo + a, p, Dia(QDate(2024, p, 10)), 50.0, 0});
        }
        // The carnês are sent ahead of the instalments that refer to them.
        FCarnesAcordo.Enviar();
        FParcelasAcordo.Enviar();
        return geradorcertidao::Acordos * (1 + ParcelasPorAcordo);
    }

    // The register debts: the open ones first, then ten in each agreement.
    qint64 Dividas(qint64 pessoa, qint64 acordo)
    {
        qint64 divida = Maximo(FConexao, QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D000"));
        const int total = DividasAbertas + geradorcertidao::Acordos * DividasPorAcordo;
        for (int i = 0; i < total; ++i) {
            const bool emAcordo = i >= DividasAbertas;
            // Integer division puts ten consecutive debts in each agreement: i = 800 to 809 give
            // acordo + 1, 810 to 819 give acordo + 2, and 999 gives acordo + 20. An open debt gets
            // a null that still carries the column's type for the binding.
            const QVariant carne = emAcordo ? QVariant(acordo + 1 + (i - DividasAbertas) / DividasPorAcordo)
                                            : QVariant(QMetaType::fromType<qint64>());
            const QVariant data = emAcordo ? Dia(QDate(2023, 12, 1)) : QVariant(QMetaType::fromType<QDateTime>());
            FDividas.Adicionar({++divida, QStringLiteral("IPTU"), QStringLiteral("2020"), 120.0, 120.0, pessoa, carne,
                                Inscricao, CertidaoTributo, data, QStringLiteral("2020"), emAcordo ? 1 : 0,
                                QStringLiteral("001"), QStringLiteral("S")});
        }
        FDividas.Enviar();
        return total;
    }

    // The property tax of the person: annual data, carnês, instalments.
    qint64 ImpostoPredial(qint64 pessoa)
    {
        const qint64 dados = Maximo(FConexao, QStringLiteral("IPTU_DADOS_ANUAIS"), QStringLiteral("REFERENCIAL"));
        const qint64 carne = Maximo(FConexao, QStringLiteral("IPTU_CARNES"), QStringLiteral("REFERENCIAL"));
        qint64 parcela = Maximo(FConexao, QStringLiteral("IPTU_PARCELAS"), QStringLiteral("REFERENCIAL"));
        // The annual data row and the carnê of one round share the offset c, which is how the
        // carnê finds its REFERENCIAL_DADOS. Instalment keys run on across carnês: the first takes
        // the next ten, the second the ten after those.
        for (int c = 1; c <= CarnesIptu; ++c) {
            FAnuais.Adicionar({dados + c, Inscricao, QStringLiteral("2024"), pessoa});
            FCarnes.Adicionar({carne + c, dados + c, CertidaoTributo, QStringLiteral("2024"), 2, pessoa});
            // Due dates start in February and end in November, the month being 1 + p; a twelfth
            // instalment would fall outside the year.
            for (int p = 1; p <= ParcelasPorCarne; ++p)
                FParcelas.Adicionar({++parcela, carne + c, p, Dia(QDate(2024, 1 + p, 10)), 80.0, 0});
        }
        FAnuais.Enviar();
        FCarnes.Enviar();
        FParcelas.Enviar();
        return CarnesIptu * (2 + ParcelasPorCarne);
    }

    QString FConexao;
    QSqlDatabase FDb;
    TLoteInsercao FCarnesAcordo;
    TLoteInsercao FParcelasAcordo;
    TLoteInsercao FDividas;
    TLoteInsercao FAnuais;
    TLoteInsercao FCarnes;
    TLoteInsercao FParcelas;
};

} // namespace geradorcertidao
} // namespace

qint64 GerarDebitosCertidao(const QString &conexao, const TOpcoesGerador &opcoes)
{
    if (!opcoes.Certidao)
        return 0;
    TTransacao transacao(conexao);
    qint64 linhas = 0;
    {
        // The inner scope destroys the generator, and its statements with it, before the commit.
        // On an exception the rollback runs inside the catch, while the generator is still alive.
        geradorcertidao::TGeradorCertidao gerador(conexao);
        try {
            linhas = gerador.Gerar();
        } catch (...) {
            transacao.Desfazer();
            throw;
        }
    }
    transacao.Confirmar();
    return linhas;
}

// Each run adds a person under the same name with a higher key, so the maximum picks the one
// written last.
int PessoaCertidaoGerada(const QString &conexao)
{
    return ValorUnicoSQL(conexao, QStringLiteral("select coalesce(max(ID_PESSOA), 0) from ROJ_PESSOA where NOME_RAZAO = :NOME"),
                         {{QStringLiteral("NOME"), CertidaoPessoaNome}})
        .toInt();
}
