/*
 * Runs the parameter functions against a real UVE_PARAMETROS table, once for each server that
 * ServidoresDeTeste lists. Tests put rows in with direct SQL or NovoParametro, read them through
 * ParametroValor or change them through the other functions, then compare the result with the raw
 * columns. The later tests register declarations for a module and load them with CarregaParametros
 * or CarregaParametrosAoIniciar, which work on the module named in the global Info.Modulo. That
 * name and the registrations outlive a single test, while the table is emptied before each one.
 */
#include "BancoTeste.h"
#include "DialogosTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosKolt.h"

#include <QDate>
#include <QLocale>

namespace {

// A parameter row written directly, as another module or an older version
// of the program may have left it.
void GravarLinhaParametro(const QString &codigo, const QString &tipo,
                          int tamanho, int decimais, const QString &valor,
                          const QString &itens = QString(), const QString &competencia = QString())
{
    // Goes around NovoParametro, so a test can store any mix of type, size and value, such as a
    // malformed number. The module is fixed to KOLT.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, "
        "VALOR, ITEMS) values ('KOLT', :P, :C, :T, :TAM, :DEC, :V, :I)"));
    consulta.Vincular(QStringLiteral("P"), codigo);
    // The general row has an empty competence, not a database null. ValorGravado finds it with
    // COMPETENCIA = '', and in SQL an equality with null never matches.
    consulta.Vincular(QStringLiteral("C"), competencia.isNull() ? QStringLiteral("") : competencia);
    consulta.Vincular(QStringLiteral("T"), tipo);
    consulta.Vincular(QStringLiteral("TAM"), tamanho);
    consulta.Vincular(QStringLiteral("DEC"), decimais);
    consulta.Vincular(QStringLiteral("V"), valor);
    // Without items the column gets a database null.
    consulta.Vincular(QStringLiteral("I"), itens.isNull() ? QVariant() : QVariant(itens));
    consulta.Executar();
}

// Reads the stored text itself, without the conversion by type that ParametroValor applies.
// Leaving out the competence puts an empty string in the query and so selects the general row. The
// code goes into the SQL as it is, so it must hold no quote.
QString ValorGravado(TBancoTeste &banco, const QString &codigo, const QString &competencia = QString())
{
    return banco.Valor(QStringLiteral("select VALOR from UVE_PARAMETROS where MODULO = 'KOLT' "
                                      "and PARAMETRO = '%1' and COMPETENCIA = '%2'")
                           .arg(codigo, competencia))
        .toString();
}

// One sub-parameter a line: name, description and type, parted by bars. The row's VALOR holds the
// values in the same order, so with False|True the second value belongs to APENSADO. Type L reads
// back as S or N.
const QString ItensFiltro = QStringLiteral(
    "EXCLUIDO|Filtrar processos excluídos com os válidos|L\r\n"
    "APENSADO|Filtrar processos apensados / mestre em conjunto|L\r\n");

} // namespace

// On the bare base: these tests count and reshape what the base holds
// before the upgrade steps add their own, from an empty parameter table
// (a new database names its default guide layouts there).
class Parametros : public TesteBancoBase
{
protected:
    // The base SetUp comes first because it provides the connection. A fatal failure inside it
    // only returns from that call, so without the check the delete would run with no usable
    // database.
    void SetUp() override
    {
        TesteBancoBase::SetUp();
        if (!HasFatalFailure())
            Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS"));
    }
};

TEST_P(Parametros, LeituraSemLinhaDevolveOPadraoDaChamada)
{
    EXPECT_EQ(ParametroValor(QStringLiteral("NUNCA"), QStringLiteral("KOLT"), QStringLiteral("7")),
              QVariant(QStringLiteral("7")));
    // The text NULL as default is not returned as text: it asks for a null value.
    EXPECT_TRUE(ParametroValor(QStringLiteral("NUNCA"), QStringLiteral("KOLT"), QStringLiteral("NULL")).isNull());
    // Codes and modules longer than their columns cannot have a row.
    EXPECT_EQ(ParametroValor(QStringLiteral("MUITOLONGO"), QStringLiteral("KOLT"), QStringLiteral("x")),
              QVariant(QStringLiteral("x")));
    EXPECT_EQ(ParametroValor(QStringLiteral("A"), QStringLiteral("MODULOLONGO"), QStringLiteral("y")),
              QVariant(QStringLiteral("y")));
    // Mind the argument order: the reading and existence functions take the code first and the
    // module second, while ParametroGrava, ParametroDeleta, NovoParametro and ReconfiguraParametro
    // take the module first. All are strings, so the compiler does not notice a swap.
    EXPECT_FALSE(ParametroExiste(QStringLiteral("NUNCA"), QStringLiteral("KOLT"), QString()));
}

TEST_P(Parametros, ConversaoPorTipo)
{
    // Longer than its size of 3, so the read below must return only ABC.
    GravarLinhaParametro(QStringLiteral("TEXTO"), QStringLiteral("C"), 3, 0, QStringLiteral("ABCDE"));
    GravarLinhaParametro(QStringLiteral("NEGATIVO"), QStringLiteral("N"), 3, 0, QStringLiteral("-1"));
    // A comma value in a number declared with no decimals. It cannot be read as a whole number, so
    // the caller's default is returned.
    GravarLinhaParametro(QStringLiteral("MALFEITO"), QStringLiteral("N"), 3, 0, QStringLiteral("1,5"));
    GravarLinhaParametro(QStringLiteral("VAZIO"), QStringLiteral("N"), 3, 0, QString(QLatin1String("")));
    GravarLinhaParametro(QStringLiteral("DATA"), QStringLiteral("D"), 10, 0, QStringLiteral("31/01/2024"));
    // Has the right form but names a day that does not exist. The read gives an invalid variant.
    GravarLinhaParametro(QStringLiteral("DATARUIM"), QStringLiteral("D"), 10, 0, QStringLiteral("31/02/2024"));
    // For type M the text comes from ITEMS. VALOR holds only the first line, so the two sources
    // can be told apart.
    GravarLinhaParametro(QStringLiteral("MEMO"), QStringLiteral("M"), 0, 0, QStringLiteral("linha 1"),
                         QStringLiteral("linha 1\r\nlinha 2\r\n"));
    // For type B the stored value 2 comes back as text, not as the item it points to.
    GravarLinhaParametro(QStringLiteral("ESCOLHA"), QStringLiteral("B"), 1, 0, QStringLiteral("2"),
                         QStringLiteral("A\r\nB\r\nC\r\n"));
    GravarLinhaParametro(QStringLiteral("ASPAS"), QStringLiteral("C"), 20, 0, QStringLiteral("it's \"x\""));

    const QString kolt = QStringLiteral("KOLT");
    EXPECT_EQ(ParametroValor(QStringLiteral("TEXTO"), kolt, QStringLiteral("")), QVariant(QStringLiteral("ABC")));
    const QVariant negativo = ParametroValor(QStringLiteral("NEGATIVO"), kolt, QStringLiteral("0"));
    // The type is checked by itself because toInt would also turn the text -1 into the right
    // number.
    EXPECT_EQ(negativo.typeId(), QMetaType::Int);
    EXPECT_EQ(negativo.toInt(), -1);
    EXPECT_EQ(ParametroValor(QStringLiteral("MALFEITO"), kolt, QStringLiteral("9")), QVariant(QStringLiteral("9")));
    EXPECT_TRUE(ParametroValor(QStringLiteral("MALFEITO"), kolt, QStringLiteral("NULL")).isNull());
    // An empty number counts as missing, like a malformed one, and gives the default.
    EXPECT_EQ(ParametroValor(QStringLiteral("VAZIO"), kolt, QStringLiteral("5")), QVariant(QStringLiteral("5")));
    EXPECT_EQ(ParametroValor(QStringLiteral("DATA"), kolt, QStringLiteral("")), QVariant(QDate(2024, 1, 31)));
    EXPECT_FALSE(ParametroValor(QStringLiteral("DATARUIM"), kolt, QStringLiteral("")).isValid());
    EXPECT_EQ(ParametroValor(QStringLiteral("MEMO"), kolt, QStringLiteral("")),
              QVariant(QStringLiteral("linha 1\r\nlinha 2\r\n")));
    EXPECT_EQ(ParametroValor(QStringLiteral("ESCOLHA"), kolt, QStringLiteral("")), QVariant(QStringLiteral("2")));
    EXPECT_EQ(ParametroValor(QStringLiteral("ASPAS"), kolt, QStringLiteral("")), QVariant(QStringLiteral("it's \"x\"")));
}

TEST_P(Parametros, NumeroDecimalNoFormatoDaEstacao)
{
    GravarLinhaParametro(QStringLiteral("TAXA"), QStringLiteral("N"), 6, 2, QStringLiteral("1,5"));
    // A default-constructed QLocale copies the current default, so this keeps the setting to put
    // back. It is restored before the checks, so that a failing one cannot leave the Brazilian
    // format to later tests.
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QVariant taxa = ParametroValor(QStringLiteral("TAXA"), QStringLiteral("KOLT"), QStringLiteral("0"));
    QLocale::setDefault(anterior);
    // Two decimals in the row make the result a Double; with none, as in ConversaoPorTipo, it is
    // an Int. The comma is read as the decimal sign of the locale set above.
    EXPECT_EQ(taxa.typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(taxa.toDouble(), 1.5);
}

TEST_P(Parametros, CodigoLidoEmQualquerCaixaMasTestadoComoGravado)
{
    // Stored in mixed case on purpose. ParametroValor finds it from either all-upper or all-lower
    // spelling, whereas ExisteParametro accepts only the spelling in the row.
    GravarLinhaParametro(QStringLiteral("MaxParc"), QStringLiteral("N"), 3, 0, QStringLiteral("12"));
    EXPECT_EQ(ParametroValor(QStringLiteral("MAXPARC"), QStringLiteral("KOLT"), QStringLiteral("1")).toInt(), 12);
    EXPECT_EQ(ParametroValor(QStringLiteral("maxparc"), QStringLiteral("KOLT"), QStringLiteral("1")).toInt(), 12);
    EXPECT_TRUE(ExisteParametro(QStringLiteral("MaxParc"), QStringLiteral("KOLT"), QString()));
    EXPECT_FALSE(ExisteParametro(QStringLiteral("MAXPARC"), QStringLiteral("KOLT"), QString()));
}

TEST_P(Parametros, ParametroCompostoInteiroOuPorNome)
{
    // The values line up with ItensFiltro by position: EXCLUIDO is False and reads as N, APENSADO
    // is True and reads as S.
    GravarLinhaParametro(QStringLiteral("FILTRORE"), QStringLiteral("V"), 255, 0,
                         QStringLiteral("False|True"), ItensFiltro);
    const QString kolt = QStringLiteral("KOLT");
    EXPECT_EQ(ParametroValor(QStringLiteral("FILTRORE.EXCLUIDO"), kolt, QStringLiteral("")), QVariant(QStringLiteral("N")));
    EXPECT_EQ(ParametroValor(QStringLiteral("FILTRORE.APENSADO"), kolt, QStringLiteral("")), QVariant(QStringLiteral("S")));
    // The part before the dot is the row's code and is matched in any case.
    EXPECT_EQ(ParametroValor(QStringLiteral("filtrore.APENSADO"), kolt, QStringLiteral("")), QVariant(QStringLiteral("S")));
    // The sub-parameter's name is compared exactly; no match keeps the default.
    EXPECT_EQ(ParametroValor(QStringLiteral("FILTRORE.apensado"), kolt, QStringLiteral("d")), QVariant(QStringLiteral("d")));
    // Asked for without a dot, the parameter gives a list with one converted value for each item
    // line, in their order.
    EXPECT_EQ(ParametroValor(QStringLiteral("FILTRORE"), kolt, QStringLiteral("")),
              QVariant(QVariantList{QStringLiteral("N"), QStringLiteral("S")}));

    // An empty number sub-value spoils the whole list, not its neighbours.
    GravarLinhaParametro(QStringLiteral("HONOFORM"), QStringLiteral("V"), 255, 0, QStringLiteral("True||7"),
                         QStringLiteral("HABILITA|Habilitar|L\r\nPARCMAX1|Qtde|I\r\nPCRMIN1P|% Mínima|N|0.00\r\n"));
    // The three values are True, nothing and 7. PARCMAX1 is a number with no value, so the whole
    // list cannot be built and the default is returned, yet HABILITA and PCRMIN1P can still be
    // read by name.
    EXPECT_EQ(ParametroValor(QStringLiteral("HONOFORM"), kolt, QStringLiteral("padrao")), QVariant(QStringLiteral("padrao")));
    EXPECT_EQ(ParametroValor(QStringLiteral("HONOFORM.HABILITA"), kolt, QStringLiteral("")), QVariant(QStringLiteral("S")));
    const QVariant minimo = ParametroValor(QStringLiteral("HONOFORM.PCRMIN1P"), kolt, QStringLiteral(""));
    EXPECT_EQ(minimo.typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(minimo.toDouble(), 7.0);
}

TEST_P(Parametros, VariasCompetenciasDaoSempreAMesmaLinha)
{
    // Each row's value repeats its competence, so the number read tells which row was chosen. The
    // latest competence is written second of the three, so neither the first nor the last row
    // written would give the expected answer.
    GravarLinhaParametro(QStringLiteral("TETO"), QStringLiteral("N"), 5, 0, QStringLiteral("202301"), {},
                         QStringLiteral("202301"));
    GravarLinhaParametro(QStringLiteral("TETO"), QStringLiteral("N"), 5, 0, QStringLiteral("202403"), {},
                         QStringLiteral("202403"));
    GravarLinhaParametro(QStringLiteral("TETO"), QStringLiteral("N"), 5, 0, QStringLiteral("202312"), {},
                         QStringLiteral("202312"));
    const QString kolt = QStringLiteral("KOLT");
    // With no competence asked for and no general row, the highest one wins: 202403.
    EXPECT_EQ(ParametroValor(QStringLiteral("TETO"), kolt, QStringLiteral("0")).toInt(), 202403);
    // The blank inside the competence does not prevent the match with 202301.
    EXPECT_EQ(ParametroValor(QStringLiteral("TETO"), kolt, QStringLiteral("0"), QStringLiteral("2023 01")).toInt(), 202301);

    // Once a general row exists it is preferred to every named competence, so the same read now
    // gives 1.
    GravarLinhaParametro(QStringLiteral("TETO"), QStringLiteral("N"), 5, 0, QStringLiteral("1"));
    EXPECT_EQ(ParametroValor(QStringLiteral("TETO"), kolt, QStringLiteral("0")).toInt(), 1);
}

TEST_P(Parametros, GravarDizSeAlgumaLinhaMudou)
{
    const QString kolt = QStringLiteral("KOLT");
    GravarLinhaParametro(QStringLiteral("GERAL"), QStringLiteral("C"), 10, 0, QStringLiteral("a"));
    GravarLinhaParametro(QStringLiteral("MENSAL"), QStringLiteral("C"), 10, 0, QStringLiteral("b"), {},
                         QStringLiteral("202401"));

    // The quote in the value must be stored as it is, without ending a text literal in the SQL.
    EXPECT_TRUE(ParametroGrava(kolt, QStringLiteral("GERAL"), QStringLiteral("it's")));
    EXPECT_EQ(ValorGravado(Banco(), QStringLiteral("GERAL")), QStringLiteral("it's"));
    // The code exists only under a named competence: nothing changes, and
    // the caller is told so.
    EXPECT_FALSE(ParametroGrava(kolt, QStringLiteral("MENSAL"), QStringLiteral("z")));
    EXPECT_EQ(ValorGravado(Banco(), QStringLiteral("MENSAL"), QStringLiteral("202401")), QStringLiteral("b"));
    // Naming the competence reaches the row that the call without one left alone.
    EXPECT_TRUE(ParametroGrava(kolt, QStringLiteral("MENSAL"), QStringLiteral("z"), QStringLiteral("202401")));
    EXPECT_FALSE(ParametroGrava(kolt, QStringLiteral("NENHUM"), QStringLiteral("z")));
}

TEST_P(Parametros, MudancaDeValorFicaNaMemoria)
{
    const QString kolt = QStringLiteral("KOLT");
    GravarLinhaParametro(QStringLiteral("MEMORIA"), QStringLiteral("C"), 10, 0, QStringLiteral("antes"));
    ASSERT_TRUE(ParametroGrava(kolt, QStringLiteral("MEMORIA"), QStringLiteral("depois")));
    // Writing the same value again still reports success, since the row exists, but must add no
    // second line to the history table.
    ASSERT_TRUE(ParametroGrava(kolt, QStringLiteral("MEMORIA"), QStringLiteral("depois")));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_PARAMETROS_M")).toInt(), 1);
    // Joins both columns so that one comparison checks the old and the new value and their order.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select VL_ANTERIOR || '>' || VL_ATUAL from UVE_PARAMETROS_M")).toString(),
              QStringLiteral("antes>depois"));
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select ID_USUARIO from UVE_PARAMETROS_M")).isNull());
}

TEST_P(Parametros, ExcluirTodasApagaSoALinhaGeral)
{
    const QString kolt = QStringLiteral("KOLT");
    GravarLinhaParametro(QStringLiteral("DUPLO"), QStringLiteral("C"), 10, 0, QStringLiteral("g"));
    GravarLinhaParametro(QStringLiteral("DUPLO"), QStringLiteral("C"), 10, 0, QStringLiteral("m"), {},
                         QStringLiteral("202401"));
    EXPECT_TRUE(ParametroDeleta(kolt, QStringLiteral("DUPLO"), QStringLiteral("TODAS")));
    // The count shows that one of the two rows went, and the next check shows that the row left is
    // the one for 202401.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_PARAMETROS")).toInt(), 1);
    EXPECT_TRUE(ParametroExiste(QStringLiteral("DUPLO"), kolt, QStringLiteral("202401")));
}

TEST_P(Parametros, DeclararNaoMexeEmLinhaExistente)
{
    const QString kolt = QStringLiteral("KOLT");
    ASSERT_TRUE(NovoParametro(kolt, QStringLiteral("NOVO"), QStringLiteral("Descrição"), QStringLiteral("B"), 1, 0,
                              QStringLiteral("1"), QStringLiteral("-1"), QString(), QString(),
                              QStringLiteral("Um;Dois;"), QString()));
    // Differs from the first call in description, type, size and value, so that an overwrite of
    // the row would show. The false result says that no row was created.
    EXPECT_FALSE(NovoParametro(kolt, QStringLiteral("NOVO"), QStringLiteral("Outra"), QStringLiteral("C"), 9, 0,
                               QStringLiteral("x"), QStringLiteral("S"), QString(), QString(), QString(), QString()));
    EXPECT_EQ(ValorGravado(Banco(), QStringLiteral("NOVO")), QStringLiteral("1"));
    // Only the first character of the -1 passed for this column is stored.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select VISIVEL from UVE_PARAMETROS")).toString(), QStringLiteral("-"));
    // The insert rule copies the description when no long one is given.
    EXPECT_EQ(TextoDoCampo(Banco().Valor(QStringLiteral("select DESCRICAO_COMPLETA from UVE_PARAMETROS"))),
              QStringLiteral("Descrição"));
    // Each semicolon becomes a line break and one more is added at the end. The closing semicolon
    // of Um;Dois; therefore yields a third, empty item.
    EXPECT_EQ(TextoDoCampo(Banco().Valor(QStringLiteral("select ITEMS from UVE_PARAMETROS"))),
              QStringLiteral("Um\r\nDois\r\n\r\n"));
    // The last line break ends a line and does not begin another, so the result has three entries
    // and not four.
    EXPECT_EQ(LinhasItens(QStringLiteral("Um\r\nDois\r\n\r\n")),
              (QStringList{QStringLiteral("Um"), QStringLiteral("Dois"), QString()}));
}

TEST_P(Parametros, ReconfigurarGuardaOValor)
{
    const QString kolt = QStringLiteral("KOLT");
    GravarLinhaParametro(QStringLiteral("RECONF"), QStringLiteral("C"), 15, 0, QStringLiteral("0,3"));
    // A second competence of the same code, to show that a reconfiguration reaches every row of
    // the code and not just the general one.
    GravarLinhaParametro(QStringLiteral("RECONF"), QStringLiteral("C"), 15, 0, QStringLiteral("1"), {},
                         QStringLiteral("202401"));
    // The column names come in mixed case and are matched with the values by position. The pair
    // for valor is passed over, while the other three take effect.
    ASSERT_TRUE(ReconfiguraParametro(kolt, QStringLiteral("RECONF"),
                                     {QStringLiteral("TIPO"), QStringLiteral("items"), QStringLiteral("valor"),
                                      QStringLiteral("tamanho")},
                                     {QStringLiteral("I"), QStringLiteral("A;B;C"), QStringLiteral("perdido"),
                                      QStringLiteral("30")}));
    EXPECT_EQ(ValorGravado(Banco(), QStringLiteral("RECONF")), QStringLiteral("0,3"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_PARAMETROS where TIPO = 'I' and TAMANHO = 30")).toInt(), 2);
    // A;B;C has no closing semicolon, so unlike the list in DeclararNaoMexeEmLinhaExistente it
    // gives no empty item.
    EXPECT_EQ(TextoDoCampo(Banco().Valor(QStringLiteral("select ITEMS from UVE_PARAMETROS where COMPETENCIA = ''"))),
              QStringLiteral("A\r\nB\r\nC\r\n"));

    // Unknown code, unknown column: nothing changes.
    EXPECT_FALSE(ReconfiguraParametro(kolt, QStringLiteral("NENHUM"), {QStringLiteral("tipo")}, {QStringLiteral("C")}));
    EXPECT_FALSE(ReconfiguraParametro(kolt, QStringLiteral("RECONF"), {QStringLiteral("tipo"), QStringLiteral("tipo = 'C', valor")},
                                      {QStringLiteral("C"), QStringLiteral("x")}));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_PARAMETROS where TIPO = 'I'")).toInt(), 2);
}

TEST_P(Parametros, ParametroInexistenteSemAvisoDaLogica)
{
    // Must exist before the call, so that a message shown by it would be collected here. The
    // function only answers false; the text for the user is built separately by
    // MensagemParametroInexistente.
    TDialogosTeste dialogos;
    EXPECT_FALSE(ParametroExiste(QStringLiteral("SUMIDO"), QStringLiteral("KOLT"), QString()));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(MensagemParametroInexistente(QStringLiteral("SUMIDO")),
              QStringLiteral("O parâmetro SUMIDO usado não existe!\rPor favor, acesse a janela de Parâmetros no "
                             "menu Supervisão/Parâmetros para que o mesmo seja criado."));
}

// The module's declarations, through the registration the program makes at
// start-up.
TEST_P(Parametros, DeclaracoesDoModulo)
{
    // The body runs once for each server, but a static local is initialised once in the process,
    // so this test registers the declarations a single time.
    static const bool registrado = (RegistraParametrosKolt(), true);
    Q_UNUSED(registrado);
    Info.Modulo = QStringLiteral("KOLT");
    const QString kolt = QStringLiteral("KOLT");

    // Before the parameters window runs, every read gets its own default.
    EXPECT_EQ(ParametroValor(QStringLiteral("FILTRORE.APENSADO"), kolt, QStringLiteral("?")), QVariant(QStringLiteral("?")));

    // An older form of DIVFLTST with a chosen value.
    ASSERT_TRUE(NovoParametro(kolt, QStringLiteral("DIVFLTST"), QStringLiteral("antiga"), QStringLiteral("C"), 15, 0,
                              QStringLiteral("0,2"), QStringLiteral("S"), QString(), QString(), QString(), QString()));

    // The DIVFLTST row written above counts among the 185: its declaration changes that row and
    // adds no second one.
    CarregaParametros();
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_PARAMETROS where MODULO = 'KOLT'")).toInt(), 185);
    ASSERT_TRUE(ParametroGrava(kolt, QStringLiteral("TOLERAR"), QStringLiteral("9")));
    // A second run must neither add rows nor put back the declared value of TOLERAR, which was
    // just changed to 9.
    CarregaParametros();
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_PARAMETROS where MODULO = 'KOLT'")).toInt(), 185);
    EXPECT_EQ(ParametroValor(QStringLiteral("TOLERAR"), kolt, QStringLiteral("0")).toInt(), 9);

    EXPECT_EQ(ValorGravado(Banco(), QStringLiteral("DIVFLTST")), QStringLiteral("0,2"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select TIPO from UVE_PARAMETROS where PARAMETRO = 'DIVFLTST'")).toString(),
              QStringLiteral("I"));
    EXPECT_EQ(LinhasItens(TextoDoCampo(Banco().Valor(
                  QStringLiteral("select ITEMS from UVE_PARAMETROS where PARAMETRO = 'DIVFLTST'")))).size(), 7);
    EXPECT_EQ(LinhasItens(TextoDoCampo(Banco().Valor(
                  QStringLiteral("select ITEMS from UVE_PARAMETROS where PARAMETRO = 'LOTEGRUP'")))).size(), 8);
    EXPECT_EQ(LinhasItens(TextoDoCampo(Banco().Valor(
                  QStringLiteral("select ITEMS from UVE_PARAMETROS where PARAMETRO = 'DTFIXAAC'")))).size(), 32);

    EXPECT_EQ(ParametroValor(QStringLiteral("MinParc"), kolt, QStringLiteral("0")).toInt(), 1);
    EXPECT_TRUE(ExisteParametro(QStringLiteral("PesqPess"), kolt, QString()));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select VISIVEL from UVE_PARAMETROS where PARAMETRO = 'CODPADMU'")).toString(),
              QStringLiteral("-"));
    // The default x is no number, so an Int of 0 can only come from the stored row.
    const QVariant parcelas = ParametroValor(QStringLiteral("HONOFORM.PARCMAX1"), kolt, QStringLiteral("x"));
    EXPECT_EQ(parcelas.typeId(), QMetaType::Int);
    EXPECT_EQ(parcelas.toInt(), 0);
    EXPECT_EQ(ParametroValor(QStringLiteral("FILTRORE.APENSADO"), kolt, QStringLiteral("?")), QVariant(QStringLiteral("N")));
    EXPECT_EQ(ParametroValor(QStringLiteral("DTFIXAAC.DIA31"), kolt, QStringLiteral("?")), QVariant(QStringLiteral("31")));
    // One sub-value that cannot be converted would return the default instead, and the text ?
    // gives an empty list. Ten entries mean that every value was readable.
    EXPECT_EQ(ParametroValor(QStringLiteral("CONFLACO"), kolt, QStringLiteral("?")).toList().size(), 10);
}

// At every start the declarations missing from the database become rows;
// a value chosen in the parameters window is kept, and a start with
// nothing missing writes no row.
TEST_P(Parametros, DeclaracoesAoIniciar)
{
    static const bool registrado = (RegistraParametrosKolt(), true);
    Q_UNUSED(registrado);
    Info.Modulo = QStringLiteral("KOLT");
    const QString kolt = QStringLiteral("KOLT");
    const QString contagem = QStringLiteral("select count(*) from UVE_PARAMETROS where MODULO = 'KOLT'");

    // A new database: the declared values are there from the first start.
    EXPECT_EQ(ParametroValor(QStringLiteral("FILTRAP"), kolt, QStringLiteral("N")), QVariant(QStringLiteral("N")));
    ASSERT_TRUE(CarregaParametrosAoIniciar());
    EXPECT_EQ(Banco().Valor(contagem).toInt(), 185);
    EXPECT_EQ(ParametroValor(QStringLiteral("FILTRAP"), kolt, QStringLiteral("N")), QVariant(QStringLiteral("S")));

    // The clerk changes a value; a newer version declares a parameter this
    // database lacks.
    ASSERT_TRUE(ParametroGrava(kolt, QStringLiteral("FILTRAP"), QStringLiteral("N")));
    // Stands in for the parameter the database lacks; the next start must create it again with its
    // declared value of 30.
    ASSERT_TRUE(ParametroDeleta(kolt, QStringLiteral("DIASCERT"), QString()));
    ASSERT_TRUE(CarregaParametrosAoIniciar());
    // Back at 185: one row was created and FILTRAP was not duplicated.
    EXPECT_EQ(Banco().Valor(contagem).toInt(), 185);
    EXPECT_EQ(ValorGravado(Banco(), QStringLiteral("FILTRAP")), QStringLiteral("N"));
    EXPECT_EQ(ValorGravado(Banco(), QStringLiteral("DIASCERT")), QStringLiteral("30"));

    // Nothing missing: the run only reads, so another station changing the
    // reconfigured rows does not wait for it.
    TTransacao inicio(AliasPadrao);
    ASSERT_TRUE(CarregaParametrosAoIniciar());
    EXPECT_FALSE(OutraConexaoEspera(
        Banco().Parametros(),
        QStringLiteral("update UVE_PARAMETROS set VALOR = '0' where MODULO = 'KOLT' and PARAMETRO in "
                       "('EFMANUAL', 'DIVFLTST', 'RELACEXE', 'ATUAREFA', 'UTMSENPE', 'LOTEGRUP')"),
        [&] { inicio.Desfazer(); }));
}

// Two stations started together after an upgrade declare the same rows; the
// one refused for a duplicate or a lock runs its declarations once more.
// Other refusals reach the caller.
TEST_P(Parametros, DeclaracoesAoIniciarConcorrentes)
{
    // Recusas is how many runs in a row are refused, Passa whether the call must succeed in the
    // end, and Execucoes how many times the declarations must have run.
    struct TCaso {
        EBancoDados::TTipo Tipo;
        int Recusas;
        bool Passa;
        int Execucoes;
    };
    // With one duplicate, the first run is refused and the second passes: two runs. With two, the
    // second run is refused as well and the error reaches the caller, again after two runs,
    // because there is only one repeat. A refusal of another kind is not repeated.
    const TCaso casos[] = {
        {EBancoDados::TTipo::Duplicado, 1, true, 2},
        {EBancoDados::TTipo::Bloqueio, 1, true, 2},
        {EBancoDados::TTipo::Duplicado, 2, false, 2},
        {EBancoDados::TTipo::Outro, 1, false, 1},
    };
    // Static because the registered function stays in use after this body returns and runs again
    // for the next server. It captures nothing and reaches these by their static storage; captured
    // locals would no longer exist by then.
    static int recusas = 0;
    static EBancoDados::TTipo tipo = EBancoDados::TTipo::Outro;
    static int execucoes = 0;
    static const bool registrado = (RegistraFuncaoModulo(QStringLiteral("TSTC"), [] {
        ++execucoes;
        // The row is inserted before the refusal is thrown, so a refused run has something that
        // must be undone.
        NovoParametro(QStringLiteral("TSTC"), QStringLiteral("CONC"), QStringLiteral("Concorrente"), QStringLiteral("C"),
                      10, 0, QStringLiteral("x"), QStringLiteral("S"), QString(), QString(), QString(), QString());
        if (recusas > 0) {
            // Counts down, so that a case with one refusal lets the repeated run through.
            --recusas;
            throw EBancoDados(tipo, QStringLiteral("recusado"), QString(), QString());
        }
    }), true);
    Q_UNUSED(registrado);
    // The module name is global, so it is put back at the end for the tests that follow.
    const QString anterior = Info.Modulo;
    Info.Modulo = QStringLiteral("TSTC");
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(caso.Tipo) << " x" << caso.Recusas);
        // Removes the row a passing case or an earlier server left. The result is ignored, because
        // often there is none to delete.
        ParametroDeleta(QStringLiteral("TSTC"), QStringLiteral("CONC"), QString());
        tipo = caso.Tipo;
        recusas = caso.Recusas;
        execucoes = 0;
        if (caso.Passa)
            EXPECT_TRUE(CarregaParametrosAoIniciar());
        else
            EXPECT_THROW(CarregaParametrosAoIniciar(), EBancoDados);
        EXPECT_EQ(execucoes, caso.Execucoes);
        // A refused run leaves nothing behind.
        EXPECT_EQ(ParametroExiste(QStringLiteral("CONC"), QStringLiteral("TSTC"), QString()), caso.Passa);
    }
    Info.Modulo = anterior;
}

TEST_P(Parametros, ModuloSemDeclaracoes)
{
    const QString anterior = Info.Modulo;
    Info.Modulo = QStringLiteral("ZZZZ");
    // The explicit load treats a module without declarations as an error, while the load at
    // start-up only answers false.
    EXPECT_THROW(CarregaParametros(), EKoltErro);
    // At start-up a module without declarations is no fault.
    EXPECT_FALSE(CarregaParametrosAoIniciar());
    Info.Modulo = anterior;
}

// Runs every test above once for each listed server. NomeServidorTeste supplies the part of the
// test name that tells the servers apart.
INSTANTIATE_TEST_SUITE_P(Servidores, Parametros, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
