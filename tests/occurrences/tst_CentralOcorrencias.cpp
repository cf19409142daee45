/*
 * Checks how TCentralOcorrencias names the kinds of occurrence behind each tab and which rows it
 * loads for them. The first tests need no database; the others run once per server on the rows of
 * CriarCentralOcorrenciasTeste. There, Linhas loads one kind into the shared FDados and turns each
 * row into "key|origin|attachments", so one list comparison covers selection, order, description
 * and count. Each load replaces the last, so values read from FDados belong to the latest kind
 * loaded.
 */
#include "BancoTeste.h"
#include "CentralOcorrencias.h"
#include "CentralOcorrenciasTeste.h"
#include "ConjuntoDados.h"
#include "Info.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// ---- Without a database

TEST(CentralOcorrencias, TiposECabecalhoPorModulo)
{
    struct Caso
    {
        const char *nome;
        const char *modulo;
        const char *cabecalho;
        QStringList origem;   // Cadastro, Carnês, Parcelas of "&Origem"
    };
    // The guide's module carries a trailing space, as a fixed-width column would give it, and must
    // still lead to the ZOC kinds. The quote in the inscription must reach the header unchanged.
    const Caso casos[] = {
        {"imobiliario", "IPTU", " Inscrição Imobiliária: 12'34", {"IPCI", "IPCA", "IPPA"}},
        {"mobiliario", "PONF", " Inscrição Mobiliária: 12'34", {"POCM", "POCA", "POPA"}},
        {"guia", "ZOC ", " Referencial da Guia: 12'34", {"ZOCD", "ZOCA", "ZOPA"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const TCentralOcorrencias central(100, QStringLiteral("12'34"), QString::fromUtf8(c.modulo));
        EXPECT_EQ(central.Cabecalho(), QString::fromUtf8(c.cabecalho));
        EXPECT_EQ(QStringList({central.Tipo(TAbaCentral::Origem, TSubAbaCentral::Cadastro),
                               central.Tipo(TAbaCentral::Origem, TSubAbaCentral::Carnes),
                               central.Tipo(TAbaCentral::Origem, TSubAbaCentral::Parcelas)}),
                  c.origem);
        // These two kinds are expected to be the same for all three modules; only the origin tab
        // depends on the module.
        EXPECT_EQ(central.Tipo(TAbaCentral::DividaAtiva, TSubAbaCentral::Carnes), QStringLiteral("KOCA"));
        EXPECT_EQ(central.Tipo(TAbaCentral::Execucao, TSubAbaCentral::Parcelas), QStringLiteral("EXPA"));
    }
    // The execution's agreements are this module's agreement occurrences.
    EXPECT_EQ(TCentralOcorrencias::TipoOcorrencias(QStringLiteral("EXCA"), QStringLiteral("KOLT")), QStringLiteral("KOCA"));
    EXPECT_EQ(TCentralOcorrencias::TipoOcorrencias(QStringLiteral("EXPA"), QStringLiteral("KOLT")), QStringLiteral("KOPA"));
    // A kind that is not one of the execution's agreement kinds comes back unchanged.
    EXPECT_EQ(TCentralOcorrencias::TipoOcorrencias(QStringLiteral("IPCA"), QStringLiteral("KOLT")), QStringLiteral("IPCA"));
}

TEST(CentralOcorrencias, PartesDoProcesso)
{
    struct Caso
    {
        const char *processo;
        const char *numero;
        const char *ano;
    };
    // The first slash splits the text and both parts are trimmed: "1/2/3" gives "1" and "2/3". A
    // lone "/" gives two empty parts, while text without a slash, even an empty one, gives "-" for
    // both, so the two cases stay distinct.
    const Caso casos[] = {
        {"123/2020", "123", "2020"},
        {"/", "", ""},
        {" 45 / 2019 ", "45", "2019"},
        {"1/2/3", "1", "2/3"},
        {"", "-", "-"},
        {"sem barra", "-", "-"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.processo);
        const TPartesProcesso partes = PartesProcesso(QString::fromUtf8(c.processo));
        EXPECT_EQ(partes.Numero, QString::fromUtf8(c.numero));
        EXPECT_EQ(partes.Ano, QString::fromUtf8(c.ano));
    }
    // The module arrives in lower case and the keys are expected in upper case, joined by a
    // semicolon.
    EXPECT_EQ(ChavesAnexosOcorrencia(QStringLiteral("iptu")), QStringLiteral("IPTU_PESQ_DOCOC;IPTU_GERE_DOCOC"));
}

// ---- The statements, on every server

class CentralOcorrenciasBanco : public TesteBanco
{
protected:
    // The rows must exist and FDados must have its columns before a test calls Carregar, so this
    // order matters to every test below.
    void SetUp() override
    {
        TesteBanco::SetUp();
        CriarCentralOcorrenciasTeste(Banco());
        TCentralOcorrencias::DefinirCampos(FDados);
    }

    // The rows a tab shows: key, origin and attachment count.
    QStringList Linhas(const TCentralOcorrencias &central, const QString &tipo)
    {
        // The tests call this repeatedly on one FDados and compare whole lists, so they rely on
        // Carregar dropping the rows of the previous kind.
        central.Carregar(FDados, tipo);
        QStringList linhas;
        // Rows are taken in the order of the dataset, which is how the expected lists also check
        // the sorting. The cursor ends past the last row, so a test that reads values afterwards
        // must position it again.
        for (FDados.Primeiro(); !FDados.Fim(); FDados.Proximo())
            linhas << QStringLiteral("%1|%2|%3")
                          .arg(FDados.Valor(QStringLiteral("O_REFERENCIAL")).toInt())
                          .arg(FDados.Valor(QStringLiteral("O_DS_ORIGEM")).toString())
                          .arg(FDados.Valor(QStringLiteral("O_QT_ANEXO")).toInt());
        return linhas;
    }

    TConjuntoDados FDados;
};

// Every tab of a debt with an origin, agreements and an execution: the
// records of its kind only, newest first, with their descriptions.
TEST_P(CentralOcorrenciasBanco, CadaAbaListaSeusRegistros)
{
    const TCentralOcorrencias central(100, QStringLiteral("12'34"), QStringLiteral("IPTU"));
    struct Caso
    {
        TAbaCentral aba;
        TSubAbaCentral subAba;
        QStringList linhas;
    };
    // The fixture stores the year as "2020 ", so this text also expects it trimmed.
    const QString divida = QStringLiteral("Dívida Ativa Referencial [100] - Ano Cobrança [2020]");
    // Rows 12, 2 and 1 date from March, February and January 2024. Row 12 counts 2 documents
    // although they hang on 1, because its principal is 1; row 2 has principal 0 and counts none.
    // The execution's agreements also include 5, from debt 102 of the same execution. Row 11 has
    // the key of agreement 200 but kind IPCA, so it must not appear. Agreement status 2 reads as
    // Ativo and 6 as Cancelado.
    const Caso casos[] = {
        {TAbaCentral::DividaAtiva, TSubAbaCentral::Cadastro,
         {QStringLiteral("12|%1|2").arg(divida), QStringLiteral("2|%1|0").arg(divida),
          QStringLiteral("1|%1|2").arg(divida)}},
        {TAbaCentral::DividaAtiva, TSubAbaCentral::Carnes,
         {QStringLiteral("13|Acordo Ativo Aviso [77]|0"), QStringLiteral("3|Acordo Cancelado Aviso [78]|0")}},
        {TAbaCentral::DividaAtiva, TSubAbaCentral::Parcelas,
         {QStringLiteral("18|Parcela 1 do acordo Ativo de Aviso [77]|0"),
          QStringLiteral("4|Parcela 1 do acordo Cancelado de Aviso [78]|0")}},
        {TAbaCentral::Execucao, TSubAbaCentral::Cadastro, {QStringLiteral("9|Processo de Execução [123/2021]|0")}},
        {TAbaCentral::Execucao, TSubAbaCentral::Carnes,
         {QStringLiteral("5|Acordo Ativo Aviso [90]|0"), QStringLiteral("13|Acordo Ativo Aviso [77]|0"),
          QStringLiteral("3|Acordo Cancelado Aviso [78]|0")}},
        {TAbaCentral::Execucao, TSubAbaCentral::Parcelas,
         {QStringLiteral("18|Parcela 1 do acordo Ativo de Aviso [77]|0"),
          QStringLiteral("4|Parcela 1 do acordo Cancelado de Aviso [78]|0")}},
        {TAbaCentral::Origem, TSubAbaCentral::Cadastro, {QStringLiteral("6|Cadastro Imobiliário|0")}},
        {TAbaCentral::Origem, TSubAbaCentral::Carnes, {QStringLiteral("7|Carnê Aviso [555] - Competência [2020]|0")}},
        {TAbaCentral::Origem, TSubAbaCentral::Parcelas,
         {QStringLiteral("8|Parcela 2 do carnê de Aviso [555] - Competência [2020]|0")}},
    };
    for (const Caso &c : casos) {
        const QString tipo = central.Tipo(c.aba, c.subAba);
        SCOPED_TRACE(tipo.toStdString());
        EXPECT_EQ(Linhas(central, tipo), c.linhas);
    }
}

// The columns of a row: the user's trimmed name, the type and occurrence,
// the process as written and the whole history.
TEST_P(CentralOcorrenciasBanco, ColunasDaOcorrencia)
{
    const TCentralOcorrencias central(100, QStringLiteral("12'34"), QStringLiteral("IPTU"));
    central.Carregar(FDados, QStringLiteral("KOCD"));
    // An ASSERT, because the checks below read the row the cursor stands on and mean nothing if
    // row 2 was not found. That row is inactive, has "/" as its process and a history of two
    // lines.
    ASSERT_TRUE(FDados.Localizar(QStringLiteral("O_REFERENCIAL"), 2));
    EXPECT_EQ(FDados.Valor(QStringLiteral("O_DS_USUARIO")).toString(), QStringLiteral("Ana Souza"));
    EXPECT_EQ(FDados.Valor(QStringLiteral("O_DS_TP_OCORRENCIA")).toString(), QStringLiteral("NOTIFICAÇÃO"));
    EXPECT_EQ(FDados.Valor(QStringLiteral("O_DS_OCORRENCIA")).toString(), QStringLiteral("AVISO POSTAL"));
    EXPECT_EQ(FDados.Valor(QStringLiteral("O_PROCESSO")).toString(), QStringLiteral("/"));
    EXPECT_EQ(FDados.Valor(QStringLiteral("O_HISTORICO")).toString(), QStringLiteral("Linha um\nLinha dois"));
    EXPECT_EQ(FDados.Valor(QStringLiteral("O_ATIVO")).toInt(), 0);
    EXPECT_EQ(FDados.Valor(QStringLiteral("O_TIPO")).toString(), QStringLiteral("KOCD"));
    EXPECT_EQ(FDados.Valor(QStringLiteral("O_ID_ORIGEM")).toInt(), 100);
    EXPECT_EQ(FDados.Valor(QStringLiteral("O_DT_OCORRENCIA")).toDateTime(),
              QDateTime(QDate(2024, 2, 10), QTime(9, 0)));
    // Valor gives the stored value, 0, while data gives what the grid shows for the same cell,
    // "Não".
    const QModelIndex ativo = FDados.index(FDados.Linha(), FDados.IndiceCampo(QStringLiteral("O_ATIVO")));
    EXPECT_EQ(FDados.data(ativo).toString(), QStringLiteral("Não"));
    // Only the displayed text puts the history on one line; the stored value checked above keeps
    // its line break.
    const QModelIndex historico = FDados.index(FDados.Linha(), FDados.IndiceCampo(QStringLiteral("O_HISTORICO")));
    EXPECT_EQ(FDados.data(historico).toString(), QStringLiteral("Linha um Linha dois"));
}

// A debt outside any execution sees nothing under the execution's tabs,
// though other debts without execution have agreements with occurrences.
TEST_P(CentralOcorrenciasBanco, SemExecucaoNadaNoProcesso)
{
    const TCentralOcorrencias central(101, QStringLiteral("12'34"), QStringLiteral("IPTU"));
    for (const TSubAbaCentral sub : {TSubAbaCentral::Cadastro, TSubAbaCentral::Carnes, TSubAbaCentral::Parcelas}) {
        const QString tipo = central.Tipo(TAbaCentral::Execucao, sub);
        SCOPED_TRACE(tipo.toStdString());
        // If missing executions were matched with each other, occurrence 14 of agreement 220 would
        // turn up under the agreements sub-tab.
        EXPECT_TRUE(Linhas(central, tipo).isEmpty());
    }
    // The same object still finds the debt's own rows, which shows that the empty lists above come
    // from the missing execution and not from a failed load.
    EXPECT_EQ(Linhas(central, QStringLiteral("KOCA")), QStringList{QStringLiteral("14|Acordo Ativo Aviso [91]|0")});
    EXPECT_EQ(Linhas(central, QStringLiteral("KOCD")),
              QStringList{QStringLiteral("10|Dívida Ativa Referencial [101] - Ano Cobrança [2021]|0")});
}

// The inscription is a value: one holding a quote finds its records, one
// that would change a pasted statement finds nothing.
TEST_P(CentralOcorrenciasBanco, InscricaoComoDado)
{
    const TCentralOcorrencias com_aspas(100, QStringLiteral("12'34"), QStringLiteral("IPTU"));
    EXPECT_EQ(Linhas(com_aspas, QStringLiteral("IPCI")), QStringList{QStringLiteral("6|Cadastro Imobiliário|0")});
    // Pasted into the statement, this text would make the condition true for every property and
    // bring back row 6.
    const TCentralOcorrencias injecao(100, QStringLiteral("x' or '1'='1"), QStringLiteral("IPTU"));
    EXPECT_TRUE(Linhas(injecao, QStringLiteral("IPCI")).isEmpty());
    EXPECT_TRUE(Linhas(injecao, QStringLiteral("IPCA")).isEmpty());
    // An inscription of 300 characters must simply match nothing, without an error from the
    // server.
    const TCentralOcorrencias longa(100, QString(300, u'9'), QStringLiteral("IPTU"));
    EXPECT_TRUE(Linhas(longa, QStringLiteral("IPPA")).isEmpty());
}

// A public-prices guide is found from the debt's origin instalments: each
// carnê once, however many of its instalments the debt holds.
TEST_P(CentralOcorrenciasBanco, GuiaPelasParcelasDaDivida)
{
    const TCentralOcorrencias central(103, QStringLiteral("65"), QStringLiteral("ZOC"));
    EXPECT_EQ(Linhas(central, QStringLiteral("ZOCD")), QStringList{QStringLiteral("15|Cadastro Guia ZOC|0")});
    // Instalments 70 and 71 both lead to carnê 60, so a plain join through them would list
    // occurrence 16 twice.
    EXPECT_EQ(Linhas(central, QStringLiteral("ZOCA")),
              QStringList{QStringLiteral("16|Carnê Aviso [9] - Competência [2019]|0")});
    EXPECT_EQ(Linhas(central, QStringLiteral("ZOPA")),
              QStringList{QStringLiteral("17|Parcela 1 do carnê de Aviso [9] - Competência [2019]|0")});
    // A kind no tab lists leaves the list empty.
    EXPECT_TRUE(Linhas(central, QStringLiteral("XXCI")).isEmpty());
    // An unknown kind must empty the rows left by the load before it and still leave the dataset
    // open, so a grid keeps its columns.
    EXPECT_TRUE(FDados.Ativo());
}

// Repeats each TEST_P for every server that ServidoresDeTeste returns; the plain TEST cases above
// run once.
INSTANTIATE_TEST_SUITE_P(Servidores, CentralOcorrenciasBanco, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);

} // namespace
