/*
 * Prepares and clears the state that tests of stored formulas run on, and writes the rows they
 * read. SetUp empties the chart of accounts and removes the shipped formulas before it begins the
 * calculation protocol, and TearDown undoes this in reverse. The Criar methods insert through
 * AliasPadrao with an empty competence and module KOLT, so a test calls them after SetUp. Variavel
 * then reads a result back from the formula's parser as text.
 */
#include "CalculoTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "EntreguesTeste.h"

void TesteCalculo::SetUp()
{
    TesteBanco::SetUp();
    // Info is shared by the whole program, so it is kept before the calculation or the test can
    // change it.
    FInfoAnterior = Info;
    // The module's system accounts of a new database would take the
    // numbers and variables the tests give their own accounts.
    Banco().Executar(QStringLiteral("delete from ZEQ_PLANO_CONTAS"));
    // And so would the formulas it ships take their codes.
    SemFormulasEntregues(AliasPadrao);
    CalculoInicia();
}

void TesteCalculo::TearDown()
{
    // A test may have begun the protocol more times than it ended it, or ended it already, so this
    // loops until no user is left instead of finishing once.
    while (CalculoUsuarios() > 0)
        CalculoFinaliza();
    Info = FInfoAnterior;
    TesteBanco::TearDown();
}

void TesteCalculo::CriarFormula(int codigo, int tipo, std::initializer_list<TLinha> linhas)
{
    TConsulta cabecalho(AliasPadrao);
    cabecalho.Preparar(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, "
                                      "COMPETENCIA, TABELA) values (:CODIGO, 'KOLT', :NOME, :TIPO, '', "
                                      "'KOLT_LDivida')"));
    cabecalho.Vincular(QStringLiteral("CODIGO"), codigo);
    cabecalho.Vincular(QStringLiteral("NOME"), QStringLiteral("Fórmula %1").arg(codigo));
    cabecalho.Vincular(QStringLiteral("TIPO"), tipo);
    cabecalho.Executar();
    int ordem = 0;
    for (const TLinha &linha : linhas) {
        TConsulta insercao(AliasPadrao);
        insercao.Preparar(QStringLiteral("insert into UVE_FORMULA (CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                         "values (:CODIGO, :ORDEM, :RESULTADO, :EXPRESSAO)"));
        insercao.Vincular(QStringLiteral("CODIGO"), codigo);
        // Steps count from 1 in the order of the list; an empty list leaves a header without
        // lines.
        insercao.Vincular(QStringLiteral("ORDEM"), ++ordem);
        insercao.Vincular(QStringLiteral("RESULTADO"), QString::fromUtf8(linha.resultado));
        insercao.Vincular(QStringLiteral("EXPRESSAO"), QString::fromUtf8(linha.expressao));
        insercao.Executar();
    }
}

void TesteCalculo::CriarConta(const char *variavel, int conta, int tipo, const QVariant &decimais)
{
    TConsulta insercao(AliasPadrao);
    insercao.Preparar(QStringLiteral("insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, VARIAVEL, TIPO, ATIVA, "
                                     "COMPETENCIA, DECIMAIS) values ('KOLT', :CONTA, :NOME, :VARIAVEL, :TIPO, "
                                     "'S', '', :DECIMAIS)"));
    insercao.Vincular(QStringLiteral("CONTA"), conta);
    // The account's name is its variable without the first two characters: "T_BASE" is stored as
    // "BASE".
    insercao.Vincular(QStringLiteral("NOME"), QString::fromLatin1(variavel).mid(2));
    insercao.Vincular(QStringLiteral("VARIAVEL"), QString::fromLatin1(variavel));
    insercao.Vincular(QStringLiteral("TIPO"), tipo);
    insercao.Vincular(QStringLiteral("DECIMAIS"), decimais);
    insercao.Executar();
}

void TesteCalculo::CriarVariavel(const char *variavel, const char *tipo, const char *conteudo)
{
    TConsulta insercao(AliasPadrao);
    insercao.Preparar(QStringLiteral("insert into UVE_VARIAVEIS (MODULO, VARIAVEL, CONTEUDO, DESCRICAO, "
                                     "COMPETENCIA, TIPO) values ('KOLT', :VARIAVEL, :CONTEUDO, 'teste', '', :TIPO)"));
    insercao.Vincular(QStringLiteral("VARIAVEL"), QString::fromLatin1(variavel));
    // The content may hold accents, so it is read as UTF-8, while the variable and type are read
    // as Latin-1 and should stay plain ASCII.
    insercao.Vincular(QStringLiteral("CONTEUDO"), QString::fromUtf8(conteudo));
    insercao.Vincular(QStringLiteral("TIPO"), QString::fromLatin1(tipo));
    insercao.Executar();
}

QString TesteCalculo::Variavel(const TFormulaRec &formula, const char *nome)
{
    return DescreverValor(formula.Parser->GetVar(QString::fromLatin1(nome)));
}
