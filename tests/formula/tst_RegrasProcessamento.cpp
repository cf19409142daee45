/*
 * Checks the rules that surround a formula run: the filter and message texts, the outputs a kind
 * of formula must have, where the error log goes, and the queries that list formulas, charge
 * points, findings and target rows. The text tests call the rules directly and need no database.
 * The database tests insert a few rows, let a Preparar function set up a dataset, and read one
 * column of it back through tregp_Nomes to compare names. Their fixture clears the shipped
 * formulas before a test and restores the global Info after it, so tests do not depend on each
 * other's order.
 */
#include "AmbienteTeste.h"
#include "AuxiliarFormula.h"
#include "BancoTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "EntreguesTeste.h"
#include "Excecoes.h"
#include "Info.h"
#include "Parametros.h"
#include "RegrasProcessamento.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace RegrasProcessamento;

namespace {

// Opens the dataset itself, so callers pass it prepared but closed, and leaves it open so that
// they can go on reading its other columns. To see changed data they call Fechar first. Values are
// trimmed so that padding by a server does not matter in the comparison.
QStringList tregp_Nomes(TConjuntoDados &dados, const QString &campo)
{
    QStringList nomes;
    dados.Abrir();
    for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
        nomes.append(dados.Valor(campo).toString().trimmed());
    return nomes;
}

// The findings table is created by the base schema; a database that
// predates it gets it here.
void tregp_GarantirOcorrencias(TBancoTeste &banco)
{
    // Creating a table that exists would fail, so a schema that already has it is left alone.
    if (!ExisteTabela(AliasPadrao, QStringLiteral("UVE_ERROS_FORMULAS")))
        banco.Executar(QStringLiteral("create table UVE_ERROS_FORMULAS (MODULO varchar(4), CODIGO_FORMULA integer, "
                                      "IDENTIFICACAO varchar(60), ERRO integer, COMPLEMENTO varchar(200))"));
}

// A filter counts as active only when it really narrows the rows: blanks and the constant
// conditions, true or false, with or without outer spaces, leave the base condition unchanged. An
// active filter is joined in parentheses; without them an OR inside it would escape the base
// condition D029 = 0.
TEST(RegrasProcessamentoTextos, FiltroExternoSoComFiltroQueRestringe)
{
    struct TCaso {
        const char *nome;
        const char *filtro;
        bool ativo;
        const char *externo;
    };
    const TCaso casos[] = {
        {"vazio", "", false, "D029 = 0"},
        {"brancos", "   ", false, "D029 = 0"},
        {"tudo", "(0=0)", false, "D029 = 0"},
        {"nada", "(0=1)", false, "D029 = 0"},
        {"nada invertido", " (1=0) ", false, "D029 = 0"},
        {"condição", "A.D001 = '2020'", true, "D029 = 0 AND (A.D001 = '2020')"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(FiltroAtivo(QString::fromUtf8(caso.filtro)), caso.ativo);
        EXPECT_EQ(FiltroExterno(QStringLiteral("D029 = 0"), QString::fromUtf8(caso.filtro)),
                  QString::fromUtf8(caso.externo));
    }
    // The count appears only when the filter is turned on: the 7 passed with the deactivation
    // leaves no trace in the text.
    const QString prefixo = QStringLiteral("Formulário: Processar Fórmulas || ");
    EXPECT_EQ(AuditoriaFiltro(prefixo, true, QStringLiteral("D029 = 0 AND (x)"), 3),
              prefixo + QStringLiteral("Ativou o Filtro (D029 = 0 AND (x)). Resultado 3 registros"));
    EXPECT_EQ(AuditoriaFiltro(prefixo, false, QStringLiteral("D029 = 0"), 7), prefixo + QStringLiteral("Desativou o Filtro"));
}

TEST(RegrasProcessamentoTextos, MensagemFinalEAuditoria)
{
    EXPECT_EQ(MensagemFinal(3, 1400, 0), QStringLiteral("Processo concluído para 3 registros em 00:00:01\r"));
    // 2 h, 5 min and 9 s plus 999 ms must still read 02:05:09: the elapsed time is cut to whole
    // seconds, where rounding would give 02:05:10. The line on errors comes only with a count
    // above zero, as the call before shows with 0.
    EXPECT_EQ(MensagemFinal(12, (2 * 3600 + 5 * 60 + 9) * 1000 + 999, 2),
              QStringLiteral("Processo concluído para 12 registros em 02:05:09\r\rOcorrências com erros: 2"));
    EXPECT_EQ(TextoAuditoria(QStringLiteral("Atualiza 2026"), QStringLiteral("Atualização"), 17),
              QStringLiteral("Processou a Fórmula 'Atualiza 2026', Tipo 'Atualização' e Código : 17"));
    EXPECT_EQ(MensagemParametroObrigatorio(QStringLiteral("P_GRU")),
              QStringLiteral("O parâmetro [ P_GRU ] não foi inicializado, este parâmetro é obrigatório."));
}

TEST(RegrasProcessamentoTextos, ParametrosObrigatoriosDoTipo)
{
    TCatalogoFormulas catalogo;
    // The lower-case p_multa and the padded P_JUROS_CONT are deliberate: names must match whatever
    // their case and outer spaces.
    const QStringList todos{QStringLiteral("p_multa"), QStringLiteral("P_JUROS"), QStringLiteral("P_CORRECAO"),
                            QStringLiteral("P_GARE"), QStringLiteral("P_GRU"), QStringLiteral("P_HONORARIOS"),
                            QStringLiteral("P_CORRIGIDO"), QStringLiteral(" P_JUROS_CONT ")};
    EXPECT_EQ(ParametroFaltando(2, todos), QString());
    QStringList semGru = todos;
    semGru.removeAll(QStringLiteral("P_GRU"));
    // A temporary with the same ending does not stand in for the output: the prefix is part of the
    // name, so P_GRU is still reported.
    semGru.append(QStringLiteral("T_GRU"));
    EXPECT_EQ(ParametroFaltando(2, semGru), QStringLiteral("P_GRU"));
    // The outputs of inscription are optional.
    EXPECT_FALSE(todos.contains(QStringLiteral("P_MULTA_INSC")));
    // A kind without outputs asks for nothing.
    EXPECT_EQ(ParametroFaltando(99, {}), QString());
}

TEST(RegrasProcessamentoTextos, LogDaFormulaDentroDaPastaDoModulo)
{
    const auto pasta = PastaTemporariaTeste(QStringLiteral("logformula"));
    const QString caminho = pasta->path() + QLatin1Char('/');
    const QString pastaModulo = QDir(caminho).filePath(QStringLiteral("DATA/KOLT"));

    EXPECT_EQ(ArquivoLog(caminho, QStringLiteral("KOLT"), QStringLiteral("Atualiza 2026")),
              pastaModulo + QStringLiteral("/Log da Fórmula Atualiza 2026.txt"));
    // A name that tries to leave the folder stays inside it.
    for (const char *nome : {"../../fora", "a/b\\c:d", ".."}) {
        SCOPED_TRACE(nome);
        // The folder part of the result is what counts: a separator surviving in the name would
        // add a level below the module folder, or climb out of it, and the two paths would differ.
        const QFileInfo arquivo(ArquivoLog(caminho, QStringLiteral("KOLT"), QString::fromUtf8(nome)));
        EXPECT_EQ(arquivo.absolutePath(), QFileInfo(pastaModulo).absoluteFilePath());
    }

    const QString gravado = GravarLog(caminho, QStringLiteral("KOLT"), QStringLiteral("../x"),
                                      {QStringLiteral("linha 1"), QStringLiteral("linha 2")});
    // The second write under the same name replaces the first, so a log holds the errors of the
    // latest run alone. The single file counted at the end shows that both writes reached the same
    // place, despite the "../" in the name.
    GravarLog(caminho, QStringLiteral("KOLT"), QStringLiteral("../x"), {QStringLiteral("só esta")});
    QFile arquivo(gravado);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // Opened without text mode and decoded as UTF-8, so this pins the exact bytes: the encoding,
    // the heading and the bare "\n" line ends.
    EXPECT_EQ(QString::fromUtf8(arquivo.readAll()), QStringLiteral("REGISTROS COM ERRO****************\nsó esta\n"));
    EXPECT_EQ(QDir(pastaModulo).entryList(QDir::Files).size(), 1);
}

// Database fixture, run once per test server. SetUp calls the base first, because clearing the
// shipped formulas needs its database, and TearDown goes in reverse: Info is put back before the
// base cleans up.
class RegrasProcessamentoBanco : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The formulas a new database ships would take the codes and the
        // lists the tests give their own formulas.
        SemFormulasEntregues(AliasPadrao);
        FAnterior = Info;
    }
    void TearDown() override
    {
        Info = FAnterior;
        TesteBanco::TearDown();
    }

    // The validity goes into the statement as raw SQL, so pass null or a date with its own quotes;
    // the name is quoted here and must hold no apostrophe. With comLinha the formula also gets one
    // line, whose key is the formula's code, so codes must differ within a test.
    void Formula(int codigo, const char *nome, int tipo, int ativo, const char *validade, bool comLinha)
    {
        Banco().Executar(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, "
                                        "TABELA, ATIVO, DT_VALIDADE) values (%1, 'KOLT', '%2', %3, '', 'KOLT_LDivida', "
                                        "%4, %5)")
                             .arg(codigo)
                             .arg(QString::fromUtf8(nome))
                             .arg(tipo)
                             .arg(ativo)
                             .arg(QString::fromUtf8(validade)));
        if (comLinha)
            Banco().Executar(QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, "
                                            "EXPRESSAO) values (%1, %1, 1, 'P_MULTA', '1')")
                                 .arg(codigo));
    }

    // Sets just the columns the target queries filter on: D029 for the base condition and D001 for
    // the grid filter.
    void Divida(int d000, int d029, const char *d001)
    {
        Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D029, D001) values (%1, %2, '%3')")
                             .arg(d000)
                             .arg(d029)
                             .arg(QString::fromUtf8(d001)));
    }

    // Info as the base SetUp left it, kept so that a test's changes do not reach the next one.
    TInfo FAnterior;
};

TEST_P(RegrasProcessamentoBanco, TiposOferecidosPeloParametro)
{
    TCatalogoFormulas catalogo;
    // Asks for the permission again at each call, so the same lambda shows the list before and
    // after the parameter is written; an answer remembered from the first call would fail the
    // second check.
    const auto nomes = [] {
        QStringList lista;
        for (const TTipoOferecido &tipo : TiposOferecidos(QStringLiteral("KOLT"), CancelamentoPermitido(QStringLiteral("KOLT"))))
            lista.append(QStringLiteral("%1 %2").arg(tipo.Codigo).arg(tipo.Nome));
        return lista;
    };
    EXPECT_EQ(nomes(), QStringList{QStringLiteral("2 Atualização")});
    // Writing covers a parameter that is already there; when it reports false, the parameter is
    // created with the value S instead.
    if (!ParametroGrava(QStringLiteral("KOLT"), QStringLiteral("EFRMCANC"), QStringLiteral("S")))
        NovoParametro(QStringLiteral("KOLT"), QStringLiteral("EFRMCANC"), QStringLiteral("Cancelamento"),
                      QStringLiteral("C"), 1, 0, QStringLiteral("S"), QStringLiteral("S"), QString(), QString(),
                      QString(), QString());
    EXPECT_EQ(nomes(), (QStringList{QStringLiteral("2 Atualização"),
                                    QStringLiteral("5 Cancelamento de Acordos de Execução Fiscal")}));
}

TEST_P(RegrasProcessamentoBanco, FormulasOferecidasPontosEOcorrencias)
{
    // Formulas 3 to 6 each break one condition: expired, inactive, without lines, of another kind.
    // A null validity sets no limit. The reference time is passed in, so the result does not
    // depend on the clock, and the names come back sorted although "Boa" was inserted first.
    Formula(1, "Boa", 2, 1, "null", true);
    Formula(2, "Ainda vale", 2, 1, "'2030-01-01 00:00:00'", true);
    Formula(3, "Vencida", 2, 1, "'2020-01-01 00:00:00'", true);
    Formula(4, "Inativa", 2, 0, "null", true);
    Formula(5, "Sem linhas", 2, 1, "null", false);
    Formula(6, "Outro tipo", 5, 1, "null", true);
    TConjuntoDados formulas;
    PrepararFormulas(formulas, QStringLiteral("KOLT"), 2, QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
    EXPECT_EQ(tregp_Nomes(formulas, QStringLiteral("NOME")), (QStringList{QStringLiteral("Ainda vale"), QStringLiteral("Boa")}));

    // The parent table is in lower case here and must still match KOLT_LDIVIDA. The next row
    // matches too but has PONTO_COBRANCA 0 and is left out, while "Principal" is listed without a
    // dictionary row inserted for it.
    Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_CADASTROS (REFERENCIAL, TABELA, TABELA_PAI, DESCRICAO, "
                                    "PONTO_COBRANCA) values (7, 'TAXA_LIXO', 'kolt_ldivida', 'Taxa do lixo', '1')"));
    Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_CADASTROS (REFERENCIAL, TABELA, TABELA_PAI, DESCRICAO, "
                                    "PONTO_COBRANCA) values (8, 'OBS', 'KOLT_LDIVIDA', 'Observações', '0')"));
    TConjuntoDados pontos;
    PrepararPontosCobranca(pontos, QStringLiteral("KOLT_LDIVIDA"));
    EXPECT_EQ(tregp_Nomes(pontos, QStringLiteral("TABELA")), (QStringList{QStringLiteral("Principal"), QStringLiteral("TAXA_LIXO")}));

    tregp_GarantirOcorrencias(Banco());
    // The description is found by the error number as text: ERRO 3 matches CHAVE '3'. Finding A
    // has ERRO 4, for which no description is inserted here, and must be listed all the same.
    Banco().Executar(QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO) values (76, '3', 'Sem valor')"));
    for (const QString &linha : {QStringLiteral("'KOLT', 1, 'B', 3"), QStringLiteral("'KOLT', 1, 'A', 4"),
                                 QStringLiteral("'KOLT', 2, 'C', 3"), QStringLiteral("'OUTR', 1, 'D', 3")})
        Banco().Executar(QStringLiteral("insert into UVE_ERROS_FORMULAS (MODULO, CODIGO_FORMULA, IDENTIFICACAO, ERRO) "
                                        "values (%1)").arg(linha));
    TConjuntoDados ocorrencias;
    PrepararOcorrencias(ocorrencias, QStringLiteral("KOLT"), 1);
    EXPECT_EQ(tregp_Nomes(ocorrencias, QStringLiteral("IDENTIFICACAO")), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    ocorrencias.Ultimo();
    EXPECT_EQ(ocorrencias.Valor(QStringLiteral("DESCRICAO")).toString().trimmed(), QStringLiteral("Sem valor"));

    // Clears by module and formula together: of the four rows, formula 2 of KOLT and formula 1 of
    // OUTR stay, hence the final count of 2. The dataset is closed before it is read again, so
    // that the query runs anew.
    LimparOcorrencias(QStringLiteral("KOLT"), 1);
    ocorrencias.Fechar();
    EXPECT_TRUE(tregp_Nomes(ocorrencias, QStringLiteral("IDENTIFICACAO")).isEmpty());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_ERROS_FORMULAS")).toInt(), 2);
}

TEST_P(RegrasProcessamentoBanco, AlvoSegueOFiltroDaGradeEAChaveIndividual)
{
    // Debt 2 falls to the grid filter and debt 3 to D029 = 0, which leaves 1 and 4. The keys are
    // sorted before comparing because the test relies on no row order.
    Divida(1, 0, "2020");
    Divida(2, 0, "2021");
    Divida(3, 1, "2020");
    Divida(4, 0, "2020");
    TAlvo alvo;
    alvo.Tabela = QStringLiteral("KOLT_LDIVIDA");
    alvo.FiltroGrade = QStringLiteral("(A.D001 = '2020')");
    alvo.FiltroExterno = FiltroExterno(QStringLiteral("D029 = 0"), QString());
    TConjuntoDados dados;
    dados.DefinirCamposChave(QStringLiteral("D000"));
    PrepararAlvo(dados, alvo);
    QStringList todos = tregp_Nomes(dados, QStringLiteral("D000"));
    todos.sort();
    EXPECT_EQ(todos, (QStringList{QStringLiteral("1"), QStringLiteral("4")}));
    EXPECT_EQ(dados.Valor(QStringLiteral("REF_COMPLEMENTAR")).toInt(), -1);

    alvo.Individual = true;
    alvo.CampoChave = QStringLiteral("D000");
    // No filter or field name set here contains the digit 4, so finding it in the SQL below could
    // only mean that the key was written into the text.
    alvo.ValorChave = 4;
    dados.Fechar();
    PrepararAlvo(dados, alvo);
    EXPECT_EQ(tregp_Nomes(dados, QStringLiteral("D000")), QStringList{QStringLiteral("4")});
    // The key goes bound: a value that reads as a condition is only a value.
    EXPECT_FALSE(ConsultaAlvo(alvo).SQL.contains(QLatin1Char('4')));

    // A field name cannot be bound like a value and has to go into the statement as text, so
    // anything but a plain name, the empty one included, must be refused before a query is built.
    for (const char *nome : {"D000 = 1 or 1", "D000;--", ""}) {
        SCOPED_TRACE(nome);
        alvo.CampoChave = QString::fromUtf8(nome);
        EXPECT_THROW(ConsultaAlvo(alvo), EKoltErro);
    }
}

TEST_P(RegrasProcessamentoBanco, AlvoDeUmPontoDeCobranca)
{
    // A sub-dictionary of the debts: its current, active rows point at
    // the debt they belong to.
    Banco().Executar(QStringLiteral("create table DIC_TAXA (REFERENCIAL integer not null primary key, REF_ORIGEM integer, "
                                    "ATIVO smallint, DT_ALTERACAO timestamp, ID_USUARIO integer)"));
    Divida(1, 0, "2020");
    Divida(2, 0, "2020");
    Divida(3, 0, "2020");
    Divida(4, 1, "2020");
    // Values in order: key, debt, active, change date, user. Row 2 is inactive, row 3 has a change
    // date and so is no longer current, and row 4 is fine itself but belongs to debt 4, which
    // FiltroExtraTipo excludes by its D029 of 1. Only debt 1 remains.
    for (const char *linha : {"1, 1, 1, null, null", "2, 2, 0, null, null", "3, 3, 1, '2026-01-01 00:00:00', 5",
                              "4, 4, 1, null, null"})
        Banco().Executar(QStringLiteral("insert into DIC_TAXA values (%1)").arg(QString::fromUtf8(linha)));
    TAlvo alvo;
    // The target is now the sub-dictionary, while TabelaDados and CampoDadosLink lead from its
    // rows to the debts. Alias A still means the debts, as the extra filter on A.D029 shows.
    alvo.Tabela = QStringLiteral("DIC_TAXA");
    alvo.FiltroGrade = QStringLiteral("(0=0)");
    alvo.FiltroExterno = FiltroPontoCobranca;
    alvo.PontoReferencial = 7;
    alvo.TabelaDados = QStringLiteral("KOLT_LDIVIDA");
    alvo.CampoDadosLink = QStringLiteral("D000");
    alvo.FiltroExtraTipo = QStringLiteral("A.D029 = 0");
    TConjuntoDados dados;
    PrepararAlvo(dados, alvo);
    EXPECT_EQ(tregp_Nomes(dados, QStringLiteral("D000")), QStringList{QStringLiteral("1")});
    // Each row says where it came from: the charge point, the sub-dictionary row and its table.
    // For the main table REF_COMPLEMENTAR is -1 instead.
    EXPECT_EQ(dados.Valor(QStringLiteral("REF_TABELA_COMPLEMENTAR")).toInt(), 7);
    EXPECT_EQ(dados.Valor(QStringLiteral("REF_COMPLEMENTAR")).toInt(), 1);
    EXPECT_EQ(dados.Valor(QStringLiteral("TABELA_COMPLEMENTAR")).toString().trimmed(), QStringLiteral("DIC_TAXA"));
}

TEST_P(RegrasProcessamentoBanco, TributosDaFormula)
{
    // Asked before and after the insert, so the answer must come from the table each time; formula
    // 10 shows that another formula's row does not count.
    EXPECT_FALSE(TemTributos(9));
    Banco().Executar(QStringLiteral("insert into ZEQ_FORMULA (CODIGO_FORM, TRIBUTO) values (9, 'IP')"));
    EXPECT_TRUE(TemTributos(9));
    EXPECT_FALSE(TemTributos(10));
}

// Repeats the database tests for each configured server; the text tests are plain TEST cases and
// run once.
INSTANTIATE_TEST_SUITE_P(Servidores, RegrasProcessamentoBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
