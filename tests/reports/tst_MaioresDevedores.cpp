/*
 * Runs TMaioresDevedores against each server in ServidoresDeTeste and checks the ranking it builds
 * from a small set of known debts. SetUp seeds three debtors whose totals can be worked out by
 * hand. Each test then fills the options, builds a report from them, calls Gerar with a progress
 * stub and reads the result back through Ranking or LinhasDe. Gerar has to run before the lines,
 * count, PDF or audit line are examined. The database also holds debtors of the canonical set, so
 * rankings are filtered to the seeded persons and counts are compared as differences.
 */
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ControleProgresso.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "LeituraPdf.h"
#include "MaioresDevedores.h"
#include "RelatorioLayout.h"

#include <gtest/gtest.h>

#include <QDir>

#include <memory>

// The largest debtors: the ranking under the options (stages, fee,
// tributes, origin carnês), the lines of each debtor, the count, the
// refusals, the title and audit line, and the PDF.

namespace tstMaioresDevedores {

// Another test source declares a different class with this same name; the enclosing namespaces
// keep the two definitions apart.
class TProgressoTeste : public IControleProgresso
{
public:
    // A negative limit means the pass is not asked to stop. With a limit of 1, the stop is
    // requested as soon as one UpdateProgress has been counted.
    explicit TProgressoTeste(int paradaApos = -1) : FParadaApos(paradaApos) {}
    void InitProgress(int, const QString &, bool) override {}
    void UpdateProgress(const QString &) override { ++Feitos; }
    void EndProgress() override {}
    bool ParadaSolicitada() const override { return FParadaApos >= 0 && Feitos >= FParadaApos; }
    // InitProgress does not reset this count, so it accumulates over successive Gerar calls that
    // share a stub. That does no harm without a limit, but a stub with a limit needs to be fresh
    // for each pass.
    int Feitos = 0;

private:
    int FParadaApos;
};

// One line of the report.
struct TLinha
{
    QString Codigo, Nome, Ano, Honorario;
    QVariant Valor, ValorTotal;
};

class MaioresDevedores : public TesteBancoDividas
{
protected:
    // The steps depend on each other: persons come first because debts and the property take their
    // codes, and the property precedes its yearly row, which stores its id.
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
        FAna = FDados->Pessoa(QStringLiteral("Ana Devedora"));
        FBruno = FDados->Pessoa(QStringLiteral("Bruno Devedor"));
        FCarla = FDados->Pessoa(QStringLiteral("Carla da Origem"));
        FDados->Tributo(QStringLiteral("01"), QStringLiteral("KOLT"), QStringLiteral("IPTU Dívida"), 0);
        FDados->Tributo(QStringLiteral("02"), QStringLiteral("KOLT"), QStringLiteral("Taxa de Lixo"), 0);
        // Ana: 100 not filed, 200 in execution, an agreement with 50 overdue
        // and 50 to come. Bruno: 300 not filed of another tribute.
        Divida(FAna, QStringLiteral("IM-1"), 100, QStringLiteral("N"), QStringLiteral("01"));
        Divida(FAna, QStringLiteral("IM-1"), 200, QStringLiteral("S"), QStringLiteral("01"));
        // This debt of 90 is replaced by the agreement's two instalments of 50, so 90 itself
        // appears in none of the expected totals.
        const int acordada = Divida(FAna, QStringLiteral("IM-1"), 90, QStringLiteral("N"), QStringLiteral("01"));
        const TAcordoTeste acordo = FDados->Acordo({acordada}, {50, 50}, 1, 1, QDate(2020, 1, 5));
        FAcordo = acordo.Carne;
        // Moves the second instalment far into the future, so that only the first 50 is overdue
        // whatever day the tests run.
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PARCELAS set VENCIMENTO = :V where REFERENCIAL = :R"),
                    {{QStringLiteral("V"), QDateTime(QDate(2090, 1, 1), QTime(0, 0))},
                     {QStringLiteral("R"), acordo.Parcelas[1]}});
        Divida(FBruno, QStringLiteral("IM-2"), 300, QStringLiteral("N"), QStringLiteral("02"));
        // Carla: an overdue property-tax instalment of 80 of her property.
        const int imovel = FDados->Imovel(QStringLiteral("IM-3"), FCarla);
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into IPTU_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_IMOVEIS, I000) "
                                                "values (:R, :I, 'IM-3')"),
                    {{QStringLiteral("R"), 700}, {QStringLiteral("I"), imovel}});
        TCarneTeste carne;
        // Has to equal the REFERENCIAL inserted just above, which ties the carnê to Carla's
        // property through the yearly row.
        carne.Dados = 700;
        carne.Tributo = QStringLiteral("01");
        carne.Competencia = QStringLiteral("2021");
        carne.Status = 2;
        const int c = FDados->Carne(carne);
        FDados->Parcela(QStringLiteral("IPTU"), c, 1, QDate(2021, 3, 10), 80, 0);
    }

    int Divida(int devedor, const QString &inscricao, double valor, const QString &estagio, const QString &tributo)
    {
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2020");
        divida.Devedor = devedor;
        divida.Inscricao = inscricao;
        divida.Ajuizamento = estagio;
        divida.Tributo = tributo;
        // Keeps the status in step with the stage: a debt in execution ("S") gets 2, the others 0.
        divida.Status = estagio == QLatin1String("S") ? 2 : 0;
        return FDados->Divida(divida, valor);
    }

    static QList<TLinha> Linhas(const TMaioresDevedores &relatorio)
    {
        // Reading a row means moving the dataset's cursor, which the const reference does not
        // permit, hence the cast. The report's dataset is left on its last row afterwards.
        TConjuntoDados &dados = const_cast<TConjuntoDados &>(relatorio.Linhas());
        QList<TLinha> linhas;
        for (int i = 0; i < dados.Quantidade(); ++i) {
            dados.IrPara(i);
            // Reads from whichever row is current, so IrPara has to come first in each turn of the
            // loop.
            const auto v = [&dados](const char *campo) { return dados.Valor(QString::fromLatin1(campo)); };
            linhas.append({v("Codigo").toString(), v("Nome").toString(), v("Ano").toString(), v("Honorario").toString(),
                           v("Valor"), v("ValorTotal")});
        }
        return linhas;
    }

    // The debtor lines of the case's persons (the canonical set has its
    // own): code and total.
    QList<std::pair<int, double>> Ranking(const TMaioresDevedores &relatorio) const
    {
        QList<std::pair<int, double>> ranking;
        // Detail and separator lines carry the debtor's code too, so the code alone does not
        // single out a debtor line. Its name starts with the code right-aligned in 10 characters
        // and a space: code 42 gives eight spaces, "42" and a space. Report order is kept, so
        // comparing the list also checks the sorting.
        for (const TLinha &l : Linhas(relatorio))
            if (l.Nome.startsWith(QStringLiteral("%1 ").arg(l.Codigo, 10)) &&
                QList<int>{FAna, FBruno, FCarla}.contains(l.Codigo.toInt()))
                ranking.append({l.Codigo.toInt(), l.ValorTotal.toDouble()});
        return ranking;
    }

    // The lines of one debtor, from its debtor line to its separator.
    static QList<TLinha> LinhasDe(const TMaioresDevedores &relatorio, int codigo)
    {
        QList<TLinha> linhas;
        for (const TLinha &l : Linhas(relatorio))
            if (l.Codigo == QString::number(codigo))
                linhas.append(l);
        return linhas;
    }

    std::unique_ptr<TDadosTeste> FDados;
    int FAna = 0, FBruno = 0, FCarla = 0, FAcordo = 0;
};

// The default options count only debts not filed, and agreements
// without fee; both stages add the debt in execution with its fee, which
// its detail line shows.
TEST_P(MaioresDevedores, RankingPorEstagioEHonorario)
{
    TOpcoesMaioresDevedores opcoes;
    TProgressoTeste progresso;
    TMaioresDevedores padrao(opcoes);
    ASSERT_TRUE(padrao.Gerar(progresso));
    // Ana's 150 is the 100 not filed plus the overdue 50 of the agreement; the 200 in execution
    // and the instalment of 2090 stay out.
    EXPECT_EQ(Ranking(padrao), (QList<std::pair<int, double>>{{FBruno, 300}, {FAna, 150}}));

    opcoes.Ajuizadas = true;
    TMaioresDevedores ambos(opcoes);
    ASSERT_TRUE(ambos.Gerar(progresso));
    // The 200 in execution enters with a fee of 20, so Ana has 100 + 220 + 50 = 370 and overtakes
    // Bruno.
    EXPECT_EQ(Ranking(ambos), (QList<std::pair<int, double>>{{FAna, 370}, {FBruno, 300}}));
    const QList<TLinha> linhas = LinhasDe(ambos, FAna);
    ASSERT_EQ(linhas.size(), 5); // Ana, 3 details, separator
    EXPECT_EQ(linhas[0].Nome, TMaioresDevedores::NomeDevedor(FAna, QStringLiteral("Ana Devedora")));
    // Ten characters of code, one space and the name filled up to 58, so the columns line up.
    EXPECT_EQ(linhas[0].Nome.size(), 10 + 1 + 58);
    QStringList honorarios, totais, nomes;
    for (int i = 1; i <= 3; ++i) {
        honorarios.append(linhas[i].Honorario);
        totais.append(QString::number(linhas[i].ValorTotal.toDouble()));
        nomes.append(linhas[i].Nome);
    }
    // The order of the details is left open, so each list is sorted on its own. Totals sort as
    // text, which puts "50" after "220". Among the names, "[A]" precedes "[N]", and "Acordo"
    // precedes "IPTU".
    honorarios.sort();
    totais.sort();
    nomes.sort();
    EXPECT_EQ(honorarios, (QStringList{QStringLiteral("R$ 0,00"), QStringLiteral("R$ 0,00"), QStringLiteral("R$ 20,00")}));
    EXPECT_EQ(totais, (QStringList{QStringLiteral("100"), QStringLiteral("220"), QStringLiteral("50")}));
    EXPECT_EQ(nomes[0], TMaioresDevedores::NomeDetalhe(QStringLiteral("IM-1"), QStringLiteral("[A] IPTU Dívida")));
    EXPECT_EQ(nomes[1], TMaioresDevedores::NomeDetalhe(QStringLiteral("IM-1"), QStringLiteral("[N] Acordo No. ")));
    EXPECT_EQ(linhas[4].Nome, QString(188, QLatin1Char('-')));
}

// Tribute "1" is compared as "01"; the origin's carnês count when the
// module allows them; N limits the debtors listed; the title and audit
// line name the count.
TEST_P(MaioresDevedores, TributoOrigemENumero)
{
    TOpcoesMaioresDevedores opcoes;
    opcoes.Tributos = {QStringLiteral("1")};
    TProgressoTeste progresso;
    TMaioresDevedores tributo(opcoes);
    ASSERT_TRUE(tributo.Gerar(progresso));
    // Bruno owes only tribute 02 and drops out. The agreement's 50 still counts for Ana, because
    // the debt it replaced was of tribute 01.
    EXPECT_EQ(Ranking(tributo), (QList<std::pair<int, double>>{{FAna, 150}}));

    opcoes.Tributos.clear();
    opcoes.Origem = true;
    TMaioresDevedores semParametro(opcoes);
    ASSERT_TRUE(semParametro.Gerar(progresso));
    // Origem by itself adds nobody: Carla appears only once Origens.Imobiliario is set as well.
    EXPECT_EQ(Ranking(semParametro).size(), 2);
    const int quantidade = semParametro.Quantidade();
    opcoes.Origens.Imobiliario = true;
    opcoes.Sintetico = true;
    TMaioresDevedores origem(opcoes);
    ASSERT_TRUE(origem.Gerar(progresso));
    EXPECT_EQ(Ranking(origem), (QList<std::pair<int, double>>{{FBruno, 300}, {FAna, 150}, {FCarla, 80}}));
    // Carla is the one debtor added; switching to the synthetic form changes the lines, not the
    // count.
    EXPECT_EQ(origem.Quantidade(), quantidade + 1);
    EXPECT_EQ(origem.Linhas().Quantidade(), origem.Quantidade()); // synthetic: the debtor lines alone
    opcoes.Numero = 1;
    TMaioresDevedores um(opcoes);
    ASSERT_TRUE(um.Gerar(progresso));
    EXPECT_EQ(um.Quantidade(), 1);
    EXPECT_EQ(um.Titulo(), QStringLiteral("Relação dos 1 Maiores Devedores \r Competências selecionadas: "));

    // With debts not filed switched off, the origin alone is enough for Gerar to accept the
    // options. Numero 0 lifts the limit, and 2021 is the year of Carla's carnê, while the seeded
    // debts are of 2020.
    opcoes.NaoAjuizadas = false;
    opcoes.Sintetico = false;
    opcoes.Numero = 0;
    opcoes.Exercicios = {QStringLiteral("2021")};
    TMaioresDevedores soOrigem(opcoes);
    ASSERT_TRUE(soOrigem.Gerar(progresso));
    EXPECT_EQ(Ranking(soOrigem), (QList<std::pair<int, double>>{{FCarla, 80}}));
    const QList<TLinha> linhas = LinhasDe(soOrigem, FCarla);
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[1].Nome, TMaioresDevedores::NomeDetalhe(QStringLiteral("IM-3"), QStringLiteral("[O] IPTU Dívida")));
    EXPECT_EQ(linhas[1].Ano, QStringLiteral("2021"));

    // The suffix gives each server its own files, so one run does not overwrite the other's.
    const QString base = QDir(PastaImagensTeste())
                             .filePath(QStringLiteral("maiores_devedores") +
                                       (Postgres() ? QStringLiteral("_pg") : QStringLiteral("_fb")));
    soOrigem.Relatorio().SalvarPDF(base + QStringLiteral(".pdf"));
    soOrigem.Relatorio().Imagens(100).first().save(base + QStringLiteral(".png"));
    const QString texto = TextoDoPdf(base + QStringLiteral(".pdf"));
    for (const QString &trecho : {QStringLiteral("Relação dos Devedores"), QStringLiteral("Carla da Origem"),
                                  QStringLiteral("80,00"), QStringLiteral("Legenda:")})
        EXPECT_TRUE(texto.contains(trecho)) << trecho.toStdString() << "\n" << texto.toStdString();

    // Counts by exact text and is compared before and after, so audit rows already present do not
    // matter.
    const auto auditorias = [] {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = :O"),
                             {{QStringLiteral("O"), QStringLiteral("Imprimiu relação dos 1 Maiores Devedores")}})
            .toInt();
    };
    const int antes = auditorias();
    // The expected text still says 1 although opcoes.Numero has gone back to 0 since this report
    // was built.
    um.Auditar();
    EXPECT_EQ(auditorias(), antes + 1);
}

// No debt option, a fee outside 0 to 100 and an empty ranking are
// refused; a stopped pass leaves no line; the typed number reads 0 unless
// it is a whole number.
TEST_P(MaioresDevedores, RecusasParadaENumero)
{
    // Returns the refusal's message, or an empty string when Gerar refuses nothing. The options
    // come by value, so each call works on its own copy.
    const auto mensagem = [](TOpcoesMaioresDevedores opcoes) {
        TProgressoTeste progresso;
        TMaioresDevedores relatorio(opcoes);
        try {
            relatorio.Gerar(progresso);
        } catch (const ERecusa &e) {
            return e.Mensagem();
        }
        return QString();
    };
    TOpcoesMaioresDevedores opcoes;
    opcoes.NaoAjuizadas = false;
    EXPECT_EQ(mensagem(opcoes), QStringLiteral("Deve-se indicar ao menos uma das opções de dívidas a listar."));
    opcoes.NaoAjuizadas = true;
    opcoes.Honorario = 101;
    EXPECT_FALSE(mensagem(opcoes).isEmpty());
    // Puts the fee back in range, so that the year 1900, which matches no debt, is what causes the
    // next refusal.
    opcoes.Honorario = 10;
    opcoes.Exercicios = {QStringLiteral("1900")};
    EXPECT_EQ(mensagem(opcoes),
              QStringLiteral("Não há devedor(es) com o(s) tributo(s)\re exercício(s) selecionado(s)."));

    TMaioresDevedores relatorio(TOpcoesMaioresDevedores{});
    // Stops after the first update. Gerar then returns false, and the empty result does not raise
    // the refusal for a ranking without debtors.
    TProgressoTeste parada(1);
    EXPECT_FALSE(relatorio.Gerar(parada));
    EXPECT_EQ(relatorio.Linhas().Quantidade(), 0);
    EXPECT_EQ(relatorio.Titulo(), QStringLiteral("Relação dos Devedores "));

    // Zero is also the value that lists debtors without a limit, so an empty or unreadable entry
    // leads to the full list. Surrounding spaces are accepted.
    EXPECT_EQ(TMaioresDevedores::NumeroDevedores(QString()), 0);
    EXPECT_EQ(TMaioresDevedores::NumeroDevedores(QStringLiteral("dez")), 0);
    EXPECT_EQ(TMaioresDevedores::NumeroDevedores(QStringLiteral(" 12 ")), 12);
}

INSTANTIATE_TEST_SUITE_P(Servidores, MaioresDevedores, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstMaioresDevedores
