/*
 * Builds agreement reports from known debts and instalments, saves them as PDF, reads the text
 * back and looks for the expected totals, labels, page placement and row shading. The carnê
 * composition and the successor chain are read from rows that each test first writes to the
 * database, so their inserts and updates have to come before the report or lookup that uses them.
 * The three forecasts get their debts and instalments as in-memory tables, with values chosen so
 * that a wrong weighting, rounding or column switch changes a printed figure. A shared fixture
 * supplies the data builder and one debtor, and the whole set runs once for each database server
 * under test.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "LeituraPdf.h"
#include "PrevisaoAcordo.h"
#include "Q_PrevisaoAcordo.h"
#include "RelatorioLayout.h"
#include "relComposicaoCarne.h"
#include "relPrevAcordoCobranca.h"
#include "relPrevAcordoExecucao.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QImage>

#include <memory>

namespace {

// An in-memory table of the given fields (name and type) and rows.
struct TCampoTeste
{
    // Read as Latin-1, so plain ASCII names are needed here; an accented name in a UTF-8 source
    // would come out as different characters.
    const char *Nome;
    QMetaType::Type Tipo;
};

// Values are matched to fields by position alone, so a row must list them in the order of the
// field list. A value put one place off lands in the neighbouring field without any check here.
std::unique_ptr<TConjuntoDados> relac_Tabela(const char *nome, const QList<TCampoTeste> &campos,
                                             const QList<QVariantList> &linhas)
{
    auto dados = std::make_unique<TConjuntoDados>(QString::fromLatin1(nome));
    for (const TCampoTeste &c : campos)
        dados->AdicionarCampo(NovoCampo(QString::fromLatin1(c.Nome), c.Tipo, QString::fromLatin1(c.Nome)));
    // The field list has to be complete before the data is created, and rows can only be added
    // after that.
    dados->CriarDados();
    for (const QVariantList &linha : linhas) {
        dados->Adicionar();
        // A row shorter than the field list leaves its last fields unset, and a null QVariant can
        // stand for an empty cell in the middle.
        for (int i = 0; i < linha.size(); ++i)
            dados->DefinirValor(i, linha[i]);
        dados->Gravar();
    }
    // Adding rows leaves the cursor on the last one. Going back to the first lets a report that
    // reads from the current row start at the top.
    dados->Primeiro();
    return dados;
}

// The fixed forecast's debts as the wizard's grid holds them.
std::unique_ptr<TConjuntoDados> relac_DividasFixa(const QList<QVariantList> &linhas)
{
    // The amounts in each row run in this order: D009, D036, D034, D035, then the paid fraction
    // FRAPAG, then D010, D042 and VALORATUALCALC. The totals test depends on those places, so a
    // new field belongs at the end, with its value added to each row.
    return relac_Tabela("MD_Impressao",
                        {{"D000", QMetaType::Int}, {"D019", QMetaType::QString}, {"D043", QMetaType::QString},
                         {"D009", QMetaType::Double}, {"D036", QMetaType::Double}, {"D034", QMetaType::Double},
                         {"D035", QMetaType::Double}, {"FRAPAG", QMetaType::Double}, {"D010", QMetaType::Double},
                         {"D042", QMetaType::Double}, {"VALORATUALCALC", QMetaType::Double},
                         {"TRIBUTO", QMetaType::QString}, {"D045", QMetaType::QString}, {"D004", QMetaType::QString},
                         {"D025", QMetaType::QDate}},
                        linhas);
}

// The colour as the background of a row: a block of it across a good part
// of the page and several pixels tall, not a rule or the edge of a letter.
QColor relac_CorDe(const QImage &imagem, const QColor &cor)
{
    // Counts rows of pixels that follow one another and hold a wide enough run of the colour. The
    // result is the colour itself once three such rows are found, or an invalid QColor when the
    // image ends first, so callers test it with isValid().
    int linhas = 0;
    for (int y = 0; y < imagem.height(); ++y) {
        int seguidos = 0;
        bool faixa = false;
        for (int x = 0; x < imagem.width() && !faixa; ++x) {
            // The match is exact and ignores alpha, since rgb() gives opaque values. One pixel of
            // another shade, such as a letter printed over the row, starts the run again from 0.
            seguidos = imagem.pixelColor(x, y).rgb() == cor.rgb() ? seguidos + 1 : 0;
            // On an image 900 pixels wide a run of 300 is enough, and the scan of that row stops
            // there. Text elsewhere in the row does no harm as long as one third of the width
            // stays unbroken.
            faixa = seguidos >= imagem.width() / 3;
        }
        // A row without the run puts the count back to 0, so two thin rules with a gap between
        // them never add up to a block.
        linhas = faixa ? linhas + 1 : 0;
        if (linhas >= 3)
            return cor;
    }
    return QColor();
}

// Each test gets a fresh data builder and a debtor of its own. The server is the test parameter,
// which the base class handles and Postgres() tells apart.
class RelatoriosAcordo : public TesteBancoDividas
{
protected:
    // The base set-up runs first, then the builder is opened on the default alias, and only then
    // can the debtor be created through it. Divida needs that debtor's number, so this order has
    // to stay.
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
        FDevedor = FDados->Pessoa(QStringLiteral("Devedora da Composição"));
    }

    // The server's suffix keeps a run on one server from overwriting the files of the other.
    // Within a server the name alone tells the files apart, so each call needs its own. The
    // returned path goes straight to the PDF text readers.
    QString Pdf(TRelatorioLayout &relatorio, const QString &nome, bool png = false)
    {
        const QString base = QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg") : QStringLiteral("_fb")));
        relatorio.SalvarPDF(base + QStringLiteral(".pdf"));
        // Only the first page is saved as a picture, at the same resolution of 100 that the colour
        // checks use.
        if (png)
            relatorio.Imagens(100).first().save(base + QStringLiteral(".png"));
        return base + QStringLiteral(".pdf");
    }

    // Only the value and the inscription vary; module, year and debtor are fixed. The returned
    // number is what an agreement takes in its debt list, and the inscription is what the tests
    // look for in the printed text.
    int Divida(double valor, const QString &inscricao)
    {
        TDividaTeste divida;
        divida.Modulo = QStringLiteral("IPTU");
        divida.Ano = QStringLiteral("2020");
        divida.Devedor = FDevedor;
        divida.Inscricao = inscricao;
        return FDados->Divida(divida, valor);
    }

    // Held by pointer because the builder can only be made in SetUp, after the base class has done
    // its part.
    std::unique_ptr<TDadosTeste> FDados;
    // 0 until SetUp has created the debtor.
    int FDevedor = 0;
};

// Twelve equal instalments summarise as one row; a different first one
// makes two. The accounts print with their plan's names.
TEST_P(RelatoriosAcordo, ComposicaoResumePorValor)
{
    // The plan row goes in before the movement on account 9901 is reported, under the same module,
    // KOLT, as the movement. The texts 'PRINCIPAL' and 'Valor principal' can then reach the page
    // only by way of the plan.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO) "
                               "values ('KOLT', 9901, 'PRINCIPAL', 'Valor principal', 'VPRINC', 1)"),
                {});
    const int divida = Divida(1200, QStringLiteral("77.01"));
    const QDate data(2024, 1, 10);
    // Twelve instalments of 100 make up the debt of 1200. With the agreement dated 10/01/2024, the
    // first falls due on 10/02/2024 and the twelfth on 10/01/2025, which is the range the summary
    // row has to show.
    const TAcordoTeste iguais = FDados->Acordo({divida}, QList<double>(12, 100.0), 0, 1, data);
    FDados->Movimento(QStringLiteral("KOLT"), iguais.Carne, 9901, 1200);
    {
        TrelComposicaoCarne relatorio(iguais.Carne, QStringLiteral("4455"));
        ASSERT_EQ(relatorio.Resumo().Quantidade(), 1);
        const QString texto = TextoDoPdf(Pdf(relatorio.Relatorio(), QStringLiteral("composicao_carne"), true));
        for (const QString &trecho : {QStringLiteral("Composição do Carne"), QStringLiteral("Aviso:"), QStringLiteral("4455"),
                                      QStringLiteral("PRINCIPAL"), QStringLiteral("Valor principal"), QStringLiteral("1.200,00"),
                                      QStringLiteral("Dívidas do Acordo"), QStringLiteral("77.01"),
                                      QStringLiteral("Devedora da Composição"), QStringLiteral("1ª à 12ª"),
                                      QStringLiteral("10/02/2024 à 10/01/2025"), QStringLiteral("100,00")})
            EXPECT_TRUE(texto.contains(trecho)) << trecho.toStdString() << "\n" << texto.toStdString();
    }
    // The split 50, 100, 100 gives the groups 1 and 2 to 3. Due dates start on 10/02/2024, so the
    // second group runs from 10/03/2024 to 10/04/2024.
    const TAcordoTeste diferente = FDados->Acordo({Divida(250, QStringLiteral("77.02"))}, {50, 100, 100}, 0, 1, data);
    FDados->Movimento(QStringLiteral("KOLT"), diferente.Carne, 9901, 250);
    TrelComposicaoCarne relatorio(diferente.Carne, QString());
    const QString texto = TextoDoPdf(Pdf(relatorio.Relatorio(), QStringLiteral("composicao_carne_dois")));
    EXPECT_EQ(relatorio.Resumo().Quantidade(), 2);
    EXPECT_TRUE(texto.contains(QStringLiteral("1ª"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("2ª à 3ª"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("10/03/2024 à 10/04/2024"))) << texto.toStdString();
}

// A remade carnê lists the debts of the first carnê's history and those
// that point to it now; a list of movements over two pages prints the
// debts and the summary once, after its last line.
TEST_P(RelatoriosAcordo, ComposicaoRefeitaEmDuasPaginas)
{
    const QDate data(2024, 1, 10);
    // The two debts reach the report by different ways: the first through the agreement made with
    // it, the second only through its D012 field. Both must be listed for the count of 2 to hold.
    const int antiga = Divida(300, QStringLiteral("77.10"));
    const int atual = Divida(400, QStringLiteral("77.11"));
    const TAcordoTeste primeiro = FDados->Acordo({antiga}, {300}, 2, 1, data);
    // The second debt points to the first carnê without a history row.
    FDados->AlterarDivida(atual, QStringLiteral("D012"), primeiro.Carne);
    // The new carnê is made with no debts of its own, so whatever the report lists has to come
    // from the earlier carnê. Its two instalments of 350 equal the 300 and 400 of the debts.
    const TAcordoTeste refeito = FDados->Acordo({}, {350, 350}, 0, 1, data);
    // This link is what leads from the new carnê back to the first; without it the report would
    // have no path to either debt.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_CARNES set CARNE_ANTERIOR = :A where REFERENCIAL = :R"),
                {{QStringLiteral("A"), primeiro.Carne}, {QStringLiteral("R"), refeito.Carne}});
    // Ninety movements on ninety different accounts, 9001 to 9090, are enough lines to run past
    // the first page. Fewer might fit on one page, and the checks on where the debts and the
    // summary print would then prove nothing.
    for (int conta = 1; conta <= 90; ++conta)
        FDados->Movimento(QStringLiteral("KOLT"), refeito.Carne, 9000 + conta, conta);

    TrelComposicaoCarne relatorio(refeito.Carne, QString());
    EXPECT_EQ(relatorio.Dividas().Quantidade(), 2);
    const QStringList paginas = PaginasDoPdf(Pdf(relatorio.Relatorio(), QStringLiteral("composicao_refeita")));
    ASSERT_GE(paginas.size(), 2);
    // Joining the pages lets one count cover the whole document, so a block repeated on a later
    // page shows up as 2. The form feed keeps text at the end of one page from merging with the
    // start of the next.
    const QString todas = paginas.join(QLatin1Char('\f'));
    EXPECT_EQ(todas.count(QStringLiteral("Dívidas do Acordo")), 1);
    EXPECT_EQ(todas.count(QStringLiteral("Resumo do Acordo")), 1);
    EXPECT_TRUE(paginas.last().contains(QStringLiteral("Resumo do Acordo")));
    EXPECT_FALSE(paginas.first().contains(QStringLiteral("Dívidas do Acordo")));
    for (const char *inscricao : {"77.10", "77.11"})
        EXPECT_TRUE(paginas.last().contains(QString::fromLatin1(inscricao))) << inscricao;
    // Both instalments are 350, so they share one summary row.
    EXPECT_TRUE(paginas.last().contains(QStringLiteral("1ª à 2ª")));

    // Without movements only the frame prints.
    const TAcordoTeste vazio = FDados->Acordo({}, {10}, 0, 1, data);
    // This carnê has an instalment but no movement, so a summary could be made from it; the test
    // holds that it is still left out.
    TrelComposicaoCarne semMovimentos(vazio.Carne, QString());
    const QString texto = TextoDoPdf(Pdf(semMovimentos.Relatorio(), QStringLiteral("composicao_vazia")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Composição do Carne")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Resumo do Acordo")));
}

// The paid fraction is weighted by the debts' gross values; fees count in
// the current total when asked; the summarised list has no correction,
// fine or interest.
TEST_P(RelatoriosAcordo, PrevisaoFixaTotais)
{
    const QDate data(2024, 5, 2);
    // The gross value is D009 plus D036, D034 and D035: 100 for the first debt and 200 + 50 + 30 +
    // 20 = 300 for the second. The paid fraction is (0.5 × 100 + 0 × 300) / 400 = 0.125, where a
    // plain average would give 0.25 and weighting by D009 alone about 0.17.
    auto dividas = relac_DividasFixa({
        {1, "01.01", "", 100.0, 0.0, 0.0, 0.0, 0.5, 60.0, 6.0, 66.0, "IPTU", "2019", "2020", data},
        {2, "01.02", "", 200.0, 50.0, 30.0, 20.0, 0.0, 300.0, 30.0, 330.0, "IPTU", "2020", "2021", data},
    });
    // Both schemes come to 360, the total without fees: one instalment of 360 or two of 180.
    auto esquemas = relac_Tabela("TB_MemPrevia", {{"PARCELAS", QMetaType::Int}, {"VALOR", QMetaType::Double}},
                                 {{1, 360.0}, {2, 180.0}});
    TCabecalhoPrevisao cabecalho;
    cabecalho.Titulo = QStringLiteral("Previsão do Acordo  Fórmula  ANA");
    cabecalho.Inscricao = QStringLiteral("  Inscrição: 01.01");
    cabecalho.Contribuinte = QStringLiteral("Maria");

    EXPECT_DOUBLE_EQ(TQ_PrevisaoAcordo::Totalizar(*dividas, false).FracaoPaga, 0.125);
    // Without fees the current total is 60 + 300 = 360; with them it is 66 + 330 = 396.
    EXPECT_DOUBLE_EQ(TQ_PrevisaoAcordo::Totalizar(*dividas, false).Atual, 360);
    EXPECT_DOUBLE_EQ(TQ_PrevisaoAcordo::Totalizar(*dividas, true).Atual, 396);
    {
        TQ_PrevisaoAcordo relatorio(*dividas, *esquemas, cabecalho, true, true);
        const QString texto = TextoDoPdf(Pdf(relatorio.Relatorio(), QStringLiteral("previsao_fixa")));
        // The fraction 0.125 prints with two decimals as 0,13, so the printed figure is rounded
        // while Totalizar keeps the full value.
        for (const char *trecho : {"Previsão do Acordo", "Fórmula", "Inscrição: 01.01", "Contribuinte:", "Maria",
                                   "Fração", "0,13", "396,00", "330,00", "Parcelas", "180,00", "Correção", "50,00"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n" << texto.toStdString();
    }
    // Both switches are turned off together, so 360,00 takes the place of 396,00 and the detail
    // columns go at the same time.
    TQ_PrevisaoAcordo resumida(*dividas, *esquemas, cabecalho, false, false);
    const QString texto = TextoDoPdf(Pdf(resumida.Relatorio(), QStringLiteral("previsao_fixa_resumida")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Valor Inicial")));
    EXPECT_TRUE(texto.contains(QStringLiteral("360,00")));
    for (const char *ausente : {"Correção", "Multa", "Fração", "396,00"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(ausente))) << ausente;

    // Over gross values of zero the fraction is 0.
    auto zeradas = relac_DividasFixa({{3, "01.03", "", 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, "IPTU", "", "", data}});
    EXPECT_DOUBLE_EQ(TQ_PrevisaoAcordo::Totalizar(*zeradas, false).FracaoPaga, 0);
}

// Makes one forecast row for each number of instalments from 1 up. The first row has only the down
// payment; the later ones add a range, so row 2 reads "2ª à 2ª" and row 3 "2ª à 3ª". The due date
// and the last instalment's two fields stay null in each row.
std::unique_ptr<TConjuntoDados> relac_ParcelasCobranca(int linhas)
{
    QList<QVariantList> valores;
    for (int i = 1; i <= linhas; ++i)
        valores.append({i, "1ª", 33.33, QVariant(), i == 1 ? QVariant() : QVariant(QStringLiteral("2ª à %1ª").arg(i)),
                        i == 1 ? QVariant() : QVariant(33.33), QVariant(), QVariant()});
    return relac_Tabela("TBM_Impressao",
                        {{"QTD", QMetaType::Int}, {"ParcDP", QMetaType::QString}, {"ValorDP", QMetaType::Double},
                         {"DataVenc", QMetaType::QDate}, {"ParcSoma", QMetaType::QString},
                         {"ValorSoma", QMetaType::Double}, {"ParcUltima", QMetaType::QString},
                         {"ValorUltima", QMetaType::Double}},
                        valores);
}

// The debts' totals and the forecast rows, the columns switched off, and
// rows alternating white and light grey starting white.
TEST_P(RelatoriosAcordo, PrevisaoCobranca)
{
    // The initial values add up to 1000 + 234.56 = 1234.56 and the current ones to 1060 + 234.56 =
    // 1294.56. The first debt's 1060 is 1000 + 10 + 20 + 30, so its fee of 5 is outside the total,
    // and a sum that took it in would print 1.299,56.
    auto dividas = relac_Tabela("quImpressao",
                                {{"TRIBUTO", QMetaType::QString}, {"INSCRICAO", QMetaType::QString},
                                 {"VALORINICIAL", QMetaType::Double}, {"VALORCORRECAO", QMetaType::Double},
                                 {"VALORMULTA", QMetaType::Double}, {"VALORJUROS", QMetaType::Double},
                                 {"VALORHONORARIO", QMetaType::Double}, {"VALORATUALCALC", QMetaType::Double},
                                 {"IDA", QMetaType::Int}, {"COBRANCA", QMetaType::QString},
                                 {"ANODEBITO", QMetaType::QString}, {"DTATUALIZACAO", QMetaType::QDate}},
                                {{"IPTU", "01.01", 1000.0, 10.0, 20.0, 30.0, 5.0, 1060.0, 7, "03/2020", "2019", QDate(2024, 5, 2)},
                                 {"TAXA", "01.01", 234.56, 0.0, 0.0, 0.0, 0.0, 234.56, 8, "2021", "2020", QDate(2024, 5, 2)}});
    TCabecalhoPrevisao cabecalho;
    cabecalho.Titulo = QStringLiteral("Previsão do Acordo");
    cabecalho.Responsavel = QStringLiteral("João Responsável");
    {
        // With a single forecast row there is no second one to shade, so the grey must be missing
        // from the page. The two debts print on that same page, so the check also holds that their
        // rows don't use this colour.
        auto uma = relac_ParcelasCobranca(1);
        TrelPrevAcordoCobranca relatorio(*dividas, *uma, cabecalho, TColunasCobranca());
        const QString texto = TextoDoPdf(Pdf(relatorio.Relatorio(), QStringLiteral("previsao_cobranca_uma")));
        for (const char *trecho : {"Total:", "1.234,56", "1.294,56", "03/2020", "Correção (R$)", "Parcelas Restantes",
                                   "Responsável :", "João Responsável", "** Os valores das parcelas poderão sofrer"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n" << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("Honorários")));
        EXPECT_FALSE(texto.contains(QStringLiteral("Valor da Última Parcela")));
        EXPECT_FALSE(relac_CorDe(relatorio.Relatorio().Imagens(100).first(), TrelPrevAcordoCobranca::CorImpar).isValid());
    }
    auto tres = relac_ParcelasCobranca(3);
    // Each switch is set to the opposite of what the first report showed by default: the
    // correction, fine and interest columns go, and the fees and the last instalment appear.
    TColunasCobranca colunas;
    colunas.CorrecaoMultaJuros = false;
    colunas.Honorarios = true;
    colunas.UltimaParcela = true;
    TrelPrevAcordoCobranca relatorio(*dividas, *tres, cabecalho, colunas);
    const QString texto = TextoDoPdf(Pdf(relatorio.Relatorio(), QStringLiteral("previsao_cobranca")));
    for (const char *trecho : {"Honorários (R$)", "Valor da Última Parcela", "2ª à 3ª"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n" << texto.toStdString();
    for (const char *ausente : {"Correção", "Multa (R$)", "Juros (R$)"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(ausente))) << ausente;
    // Of three rows only the second is grey, and that one block is enough for the search to find.
    EXPECT_TRUE(relac_CorDe(relatorio.Relatorio().Imagens(100).first(), TrelPrevAcordoCobranca::CorImpar).isValid());
}

// The fees paid and owed are summed unrounded over every debt, on however
// many pages the list runs, and rounded once; the debt rows start in
// grey-green.
TEST_P(RelatoriosAcordo, PrevisaoExecucaoHonorarios)
{
    // Each debt carries its fees twice: rounded to cents as 0.11 and 0.22, and unrounded as 0.111
    // and 0.2222. The difference is too small to see in one row and grows to several cents over
    // sixty, which is what shows the two ways of summing apart.
    QList<QVariantList> linhas;
    for (int i = 0; i < 60; ++i)
        linhas.append({"IPTU", "0001/2020", "01.01", i, "2020", "2019", QDate(2024, 5, 2), 3.33, 0.0, 0.0, 0.0, 0.0,
                       0.0, 0.11, 0.22, 3.33, 0.111, 0.2222});
    auto dividas = relac_Tabela(
        "quImpressao",
        {{"TRIBUTO", QMetaType::QString}, {"PROCESSO", QMetaType::QString}, {"INSCRICAO", QMetaType::QString},
         {"IDA", QMetaType::Int}, {"COBRANCA", QMetaType::QString}, {"ANODEBITO", QMetaType::QString},
         {"DTATUALIZACAO", QMetaType::QDate}, {"VALORINICIAL", QMetaType::Double}, {"VALORCORRECAO", QMetaType::Double},
         {"VALORMULTA", QMetaType::Double}, {"VALORJUROS", QMetaType::Double}, {"VALORPAGODA", QMetaType::Double},
         {"VALORPAGOEX", QMetaType::Double}, {"VALORPAGOHONO", QMetaType::Double},
         {"VALORDEVIDOHONO", QMetaType::Double}, {"VALORATUAL", QMetaType::Double},
         {"VALORPAGOHONOPURO", QMetaType::Double}, {"VALORDEVIDOHONOPURO", QMetaType::Double}},
        linhas);
    // The 199.80 is the sixty debts of 3.33, and the 10.00 is the sum of the four costs given
    // below, 1 + 2 + 3 + 4.
    auto parcelas = relac_Tabela("TBM_Impressao",
                                 {{"QTD", QMetaType::Int}, {"ParcDP", QMetaType::QString}, {"ValorDP", QMetaType::Double},
                                  {"ParcRT", QMetaType::QString}, {"ValorRT", QMetaType::Double},
                                  {"ParcSoma", QMetaType::QString}, {"ValorSoma", QMetaType::Double},
                                  {"DataVenc", QMetaType::QDate}, {"ParcCG", QMetaType::QString},
                                  {"ValorCG", QMetaType::Double}},
                                 {{1, "1ª", 199.8, "1ª", 199.8, QVariant(), QVariant(), QVariant(), "1ª", 10.0}});
    TCabecalhoPrevisao cabecalho;
    cabecalho.Titulo = QStringLiteral("Previsão do Acordo");
    // The costs are handed over as finished text, so these strings have to agree among themselves:
    // 199,80 plus 10,00 gives the total of 209,80, and the first instalment's four parts give its
    // R$ 1,00.
    TResumoCustasExecucao custas;
    custas.Totais = {QStringLiteral("R$ 1,00"), QStringLiteral("R$ 2,00"), QStringLiteral("R$ 3,00"), QStringLiteral("R$ 4,00")};
    custas.Primeira = {QStringLiteral("R$ 1,00"), QStringLiteral("R$ 0,00"), QStringLiteral("R$ 0,00"), QStringLiteral("R$ 0,00")};
    custas.TotalPrimeira = QStringLiteral("R$ 1,00");
    custas.TotalEmExecucao = QStringLiteral("199,80");
    custas.Total = QStringLiteral("R$ 209,80");
    custas.TotalAVista = QStringLiteral("R$ 205,00");
    TrelPrevAcordoExecucao relatorio(*dividas, *parcelas, cabecalho, TColunasPrevisaoExecucao(), custas);
    // The sums are asked for before a page is printed, so they have to be ready once the report is
    // constructed and can't depend on how the list is split.
    EXPECT_DOUBLE_EQ(relatorio.HonoPago(), 6.66);     // 60 × 0.111; the rounded column sums to 6.60
    EXPECT_DOUBLE_EQ(relatorio.HonoDevido(), 13.33);  // 60 × 0.2222; the rounded column sums to 13.20
    const QStringList paginas = PaginasDoPdf(Pdf(relatorio.Relatorio(), QStringLiteral("relatorio_previsao_execucao")));
    // The list must really run over a page break, or the printed 6,66 and 13,33 would say nothing
    // about sums carried from one page to the next.
    ASSERT_GE(paginas.size(), 2);
    const QString texto = paginas.join(QLatin1Char('\f'));
    for (const char *trecho : {"6,66", "13,33", "199,80", "Total base para GARE, GRU e Honorários:**", "Tramitações:",
                               "Na 1ª parcela do acordo:", "Valor Total", "R$ 209,80", "Valor Total à Vista",
                               "Devidos", "Parcelas c/Honorario Incluso", "*** Os valores das parcelas"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n" << texto.toStdString();
    // Here the first row is already shaded, unlike the collection forecast, where the rows start
    // white.
    EXPECT_TRUE(relac_CorDe(relatorio.Relatorio().Imagens(100).first(), TrelPrevAcordoExecucao::CorPar).isValid());
}

// A business with successors names them in the inscription line, and the
// contributor is that of the last business of the chain; a chain that
// comes back to a business already visited stops there.
TEST_P(RelatoriosAcordo, SucessoraDaEmpresa)
{
    const int primeira = FDados->Pessoa(QStringLiteral("Primeira Ltda"));
    const int segunda = FDados->Pessoa(QStringLiteral("Segunda Ltda"));
    const int terceira = FDados->Pessoa(QStringLiteral("Terceira Ltda"));
    // The last two numbers are the business before and the business after, with 0 for none, which
    // makes the chain 9001, 9002, 9003. The space in "E 01" is deliberate: it shows which results
    // keep the stored text and which strip it.
    FDados->Empresa(9001, QStringLiteral("E 01"), primeira, 0, 9002);
    FDados->Empresa(9002, QStringLiteral("E02"), segunda, 9001, 9003);
    FDados->Empresa(9003, QStringLiteral("E03"), terceira, 9002, 0);
    EXPECT_EQ(LinhaInscricao(QStringLiteral("E02"), QStringLiteral("PONF")),
              QStringLiteral("Antecessora: E 01  Inscrição: E02  Sucessora: E03"));
    // This business has a successor too, yet under IPTU the line names only the inscription, with
    // its space removed. Under PONF the neighbour's inscription keeps the space.
    EXPECT_EQ(LinhaInscricao(QStringLiteral("E 01"), QStringLiteral("IPTU")), QStringLiteral("  Inscrição: E01"));
    // From 9001 the walk goes through 9002 to 9003, which has no successor and so gives the
    // contributor.
    EXPECT_EQ(SucessorAtual(9001).Contribuinte, QStringLiteral("Terceira Ltda"));

    // The last one names the first as its successor: the chain loops.
    ExecutarSQL(AliasPadrao, QStringLiteral("update DRYX_MOBILIARIO set M060 = 9001 where REFERENCIAL = 9003"), {});
    // Starting at 9002, the walk goes to 9003 and then 9001, whose successor 9002 was already
    // visited. It stops on 9001, so the answer is the first business, with its inscription as
    // stored. Without the stop the walk would never end.
    const TSucessorAtual atual = SucessorAtual(9002);
    EXPECT_EQ(atual.Contribuinte, QStringLiteral("Primeira Ltda"));
    EXPECT_EQ(atual.Inscricao, QStringLiteral("E 01"));
    // A number that matches no business gives an empty contributor and not an exception.
    EXPECT_TRUE(SucessorAtual(777777).Contribuinte.isEmpty());
}

// Without this line the parameterised tests above would have no server to run on. Each server
// gives its own run of each test, with the server's name in the test name.
INSTANTIATE_TEST_SUITE_P(Servidores, RelatoriosAcordo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
