/*
 * Checks the exchange of calculation formulas through fixed-width text files: writing the bytes,
 * reading them back, the conditions an import must meet, the name taken from the path and the
 * search for a formula already registered. Two helpers spell out the header and line records by
 * hand, so the writer and the reader are each held to the layout itself and not merely to one
 * another; one round trip then joins them. The reader accepts odd header values and leaves it to
 * the import conditions to judge them. Only the search for a registered name uses the database
 * fixture, once for each test server.
 */
#include "AuxiliarFormula.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "TrocaFormula.h"
#include "VetorFormulas.h"

#include <gtest/gtest.h>

namespace {

const QString trocat_Espaco = QStringLiteral(" ");

// A valid header of a kind-2 formula on the debts table, then the records.
QByteArray trocat_Arquivo(const QByteArray &registros)
{
    // The header has 48 characters: signature 15, module 4, kind 2, table 25 and carnê type 2. The
    // blanks after the table name are part of the layout; dropping one would shift the carnê type.
    return QByteArray("QELM2000FORMULAKOLT02KOLT_LDivida             00\r\n") + registros;
}

// A line record as the file holds it, without its CR LF.
QByteArray trocat_Linha(const char *passo, const char *resultado, const char *expressao)
{
    // The widths are 4 + 40 + 255 = 299. leftJustified pads but does not cut, so a longer argument
    // would shift the fields after it, and it counts bytes, so plain ASCII is expected here.
    return QByteArray(passo) + QByteArray(resultado).leftJustified(40, ' ') + QByteArray(expressao).leftJustified(255, ' ');
}

TEST(TrocaFormula, ExportaRegistrosDeLarguraFixa)
{
    // Blanks around the result and the expression are there to be trimmed; those inside the
    // expression must survive.
    const QList<TLinhaTroca> linhas = {
        {1, QStringLiteral("  V_A "), QStringLiteral("  1 + 2  ")},
        {20, QStringLiteral("Preço"), QStringLiteral("SE(A > 1; \"x\"; 'y')")},
    };
    const QByteArray arquivo = TrocaFormula_Gerar(QStringLiteral("KOLT"), 2, QStringLiteral("KOLT_LDivida"),
                                                  std::nullopt, linhas);
    // Splitting at LF leaves the CR on each record, hence the extra 1 in the sizes and the '\r' in
    // the comparisons below.
    const QList<QByteArray> registros = arquivo.split('\n');
    ASSERT_EQ(registros.size(), 4);  // three records and the empty rest after the last CR LF
    EXPECT_TRUE(registros.last().isEmpty());
    EXPECT_EQ(registros.at(0), QByteArray("QELM2000FORMULAKOLT02KOLT_LDivida             00\r"));
    EXPECT_EQ(registros.at(0).size(), 48 + 1);
    EXPECT_EQ(registros.at(1), trocat_Linha("0001", "V_A", "1 + 2") + '\r');
    // The "ç" has to take a single byte for the record to keep its 299; in UTF-8 it would take two
    // and push the expression along.
    EXPECT_EQ(registros.at(2).size(), 299 + 1);
    EXPECT_EQ(registros.at(2).left(9), QByteArray("0020Pre\xE7o"));  // Windows-1252

    // A carnê type fits in two digits; without lines only the header.
    EXPECT_EQ(TrocaFormula_Gerar(QStringLiteral("KOLT"), 1, QStringLiteral("KOLT_LDivida"), 7, {}),
              QByteArray("QELM2000FORMULAKOLT01KOLT_LDivida             07\r\n"));
    // Above 99 it would read back as its first two digits: refused.
    EXPECT_THROW(TrocaFormula_Gerar(QStringLiteral("KOLT"), 1, QStringLiteral("KOLT_LDivida"), 100, {}), EKoltErro);
}

TEST(TrocaFormula, NoMaximoDeLinhasLidoAlemRecusado)
{
    // As many lines as 4 digits can number, blank records between them
    // costing nothing; one line more is no formula of this program.
    QByteArray registros;
    // Every line carries step 0001, so the limit is on the number of lines and not on the step.
    // The "\r\n\n" in front makes blank records, one of them ended by a lone LF.
    for (int i = 1; i <= TrocaFormula_LinhasMaximas; ++i)
        registros += "\r\n\n" + trocat_Linha("0001", "V", "1") + "\r\n";
    EXPECT_EQ(TrocaFormula_Ler(trocat_Arquivo(registros)).Linhas.size(), TrocaFormula_LinhasMaximas);
    try {
        // The extra record holds nothing but a step and still counts as a line. The call is caught
        // by hand, not with EXPECT_THROW, because the message is checked too.
        TrocaFormula_Ler(trocat_Arquivo(registros + "0001\r\n"));
        ADD_FAILURE() << "accepted";
    } catch (const EKoltErro &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("O arquivo de fórmula tem mais de 9999 linhas."));
    }
}

TEST(TrocaFormula, IdaEVoltaGuardaAsLinhas)
{
    // The first line fills both fields, 40 characters and 254 + 1 = 255; the closing Z would be
    // lost if the expression were cut one short. The others bring a repeated step, quotes and
    // accents, the highest step and an empty result.
    const QList<TLinhaTroca> linhas = {
        {10, QString(40, u'R'), QString(254, u'e') + u'Z'},
        {10, QStringLiteral("V_B"), QStringLiteral("\"a<b\" & 'c' \\ ção")},
        {9999, QString(), QStringLiteral("X")},
    };
    const TFormulaTroca lido = TrocaFormula_Ler(
        TrocaFormula_Gerar(QStringLiteral("KOLT"), 3, QStringLiteral("KOLT_LDivida"), 12, linhas));
    EXPECT_EQ(lido.Assinatura, QStringLiteral("QELM2000FORMULA"));
    EXPECT_EQ(lido.Modulo, QStringLiteral("KOLT"));
    EXPECT_EQ(lido.Tipo, 3);
    EXPECT_EQ(lido.Tabela, QStringLiteral("KOLT_LDivida"));
    EXPECT_EQ(lido.TipoCarne, 12);
    ASSERT_EQ(lido.Linhas.size(), linhas.size());
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lido.Linhas.at(i).Ordem, linhas.at(i).Ordem);
        EXPECT_EQ(lido.Linhas.at(i).Resultado, linhas.at(i).Resultado);
        EXPECT_EQ(lido.Linhas.at(i).Expressao, linhas.at(i).Expressao);
    }
}

TEST(TrocaFormula, LeituraGuardaPassosEPulaRegistrosEmBranco)
{
    // Neither an empty record nor one of 299 blanks becomes a line. Steps stay as they stand in
    // the file: 30 comes twice and before 20, so the reader must not sort, renumber or merge them.
    const TFormulaTroca lido = TrocaFormula_Ler(trocat_Arquivo(
        trocat_Linha("0010", "V_A", "1") + "\r\n" + "\r\n" + QByteArray(299, ' ') + "\r\n"
        + trocat_Linha("0030", "V_C", "3") + "\r\n" + trocat_Linha("0030", "V_D", "4") + "\r\n"
        + trocat_Linha("0020", "V_B", "2")));  // the last record without its CR LF
    QStringList partes;
    for (const TLinhaTroca &l : lido.Linhas)
        partes.append(QStringLiteral("%1=%2=%3").arg(l.Ordem).arg(l.Resultado, l.Expressao));
    EXPECT_EQ(partes.join(u' '), QStringLiteral("10=V_A=1 30=V_C=3 30=V_D=4 20=V_B=2"));

    // Header fields that are not numbers read as -1.
    const TFormulaTroca torto = TrocaFormula_Ler("QELM2000FORMULAKOLTxxKOLT_LDivida               \r\n");
    EXPECT_EQ(torto.Tipo, -1);
    EXPECT_EQ(torto.TipoCarne, -1);

    // A missing header or a step that is not a number stops the reading, unlike a bad number in
    // the header, which is left for the import conditions to report.
    EXPECT_THROW(TrocaFormula_Ler(QByteArray()), EKoltErro);
    EXPECT_THROW(TrocaFormula_Ler(trocat_Arquivo("00A1V_A  1\r\n")), EKoltErro);
}

TEST(TrocaFormula, CondicoesDaImportacao)
{
    TCatalogoFormulas catalogo;
    const QString nome = QStringLiteral("Juros");
    // In esperadas, true marks a condition that failed. The order is signature, module, name,
    // already registered, kind, table, carnê type.
    struct Caso {
        const char *nome;
        QByteArray cabecalho;
        QString nomeFormula;
        bool jaCadastrada;
        QList<bool> esperadas;
    };
    // Kind 77 sets two flags, because a table is only valid for a known kind. The table name is
    // compared with its case, so KOLT_LDIVIDA fails where KOLT_LDivida passes.
    const Caso casos[] = {
        {"válida", "QELM2000FORMULAKOLT02KOLT_LDivida             00", nome, false,
         {false, false, false, false, false, false, false}},
        {"assinatura e módulo alheios", "QELM2000FORMULXIPTU02KOLT_LDivida             00", nome, false,
         {true, true, false, false, false, false, false}},
        {"nome de 26 caracteres", "QELM2000FORMULAKOLT02KOLT_LDivida             00", QString(26, u'N'), false,
         {false, false, true, false, false, false, false}},
        {"já cadastrada", "QELM2000FORMULAKOLT02KOLT_LDivida             00", nome, true,
         {false, false, false, true, false, false, false}},
        {"tipo fora do catálogo", "QELM2000FORMULAKOLT77KOLT_LDivida             00", nome, false,
         {false, false, false, false, true, true, false}},
        {"tabela em outra caixa", "QELM2000FORMULAKOLT02KOLT_LDIVIDA             00", nome, false,
         {false, false, false, false, false, true, false}},
        {"tipo de carnê não numérico", "QELM2000FORMULAKOLT02KOLT_LDivida             x1", nome, false,
         {false, false, false, false, false, false, true}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A header without lines can be read, so each case needs no more than that.
        const TFormulaTroca arquivo = TrocaFormula_Ler(caso.cabecalho + "\r\n");
        const TCondicoesImportacao c = TrocaFormula_Condicoes(arquivo, caso.nomeFormula, QStringLiteral("KOLT"),
                                                              caso.jaCadastrada, true);
        EXPECT_EQ(c.Condicoes, caso.esperadas);
    }

    // Several failing conditions come together in one box.
    TDialogosTeste dialogos;
    const TFormulaTroca arquivo = TrocaFormula_Ler("QELM2000FORMULAKOLT77KOLT_LDivida             00\r\n");
    // Already registered, kind and table fail together, flags 3 to 5 counting from 0, and give the
    // three lines of the message in that order.
    const auto recusa = Lancado<ERecusa>([&] { TrocaFormula_Validar(arquivo, nome, QStringLiteral("KOLT"), true, true); });
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->Titulo(), QStringLiteral("Importar Fórmula"));
    EXPECT_EQ(recusa->Mensagem(), QStringLiteral("Fórmula Juros já cadastrada!\n"
                                                 "Tipo da fórmula Juros inválido!\n"
                                                 "Tabela em uso na fórmula Juros inválida!"));
    EXPECT_NO_THROW(TrocaFormula_Validar(TrocaFormula_Ler(trocat_Arquivo("")), nome, QStringLiteral("KOLT"), false, true));
    // The refusal travels as an exception; validating shows no box itself. The recorder was
    // created before both calls, so it covers the refused import as well as the accepted one.
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

TEST(TrocaFormula, NomeVemSoDoArquivo)
{
    // The folder and the last extension go, whatever the extension's case: "Multa.v2.FOR" keeps
    // its ".v2".
    EXPECT_EQ(TrocaFormula_NomeDoArquivo(QStringLiteral("/home/fiscal/formulas/Juros Mensais.for")),
              QStringLiteral("Juros Mensais"));
    EXPECT_EQ(TrocaFormula_NomeDoArquivo(QStringLiteral("Multa.v2.FOR")), QStringLiteral("Multa.v2"));
}

class TrocaFormulaBanco : public TesteBanco
{
};

// A formula of that name blocks the import even when deleted; another
// module's or another competence's does not.
TEST_P(TrocaFormulaBanco, NomeJaCadastrado)
{
    // Formula 901 has ATIVO 0 and an empty competence, which is what the searches with QString()
    // below must match. Formula 902 differs from it in module, name and competence.
    Banco().Executar(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, "
                                    "TABELA, ATIVO) values (901, 'KOLT', 'Juros', 2, '', 'KOLT_LDivida', 0)"));
    Banco().Executar(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, "
                                    "TABELA, ATIVO) values (902, 'IPTU', 'Multa', 2, '202401', 'KOLT_LDivida', 1)"));
    EXPECT_TRUE(TrocaFormula_JaCadastrada(QStringLiteral("KOLT"), QStringLiteral("Juros"), QString()));
    // Multa exists, but under IPTU; the two searches after this one keep that module and change
    // just the competence.
    EXPECT_FALSE(TrocaFormula_JaCadastrada(QStringLiteral("KOLT"), QStringLiteral("Multa"), QString()));
    EXPECT_TRUE(TrocaFormula_JaCadastrada(QStringLiteral("IPTU"), QStringLiteral("Multa"), QStringLiteral("202401")));
    EXPECT_FALSE(TrocaFormula_JaCadastrada(QStringLiteral("IPTU"), QStringLiteral("Multa"), QStringLiteral("202402")));
    // The name is bound, never pasted into the statement.
    EXPECT_FALSE(TrocaFormula_JaCadastrada(QStringLiteral("KOLT"), QStringLiteral("x' OR '1'='1"), QString()));
}

INSTANTIATE_TEST_SUITE_P(Servidores, TrocaFormulaBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
