/*
 * Checks the list of formula lines held while a formula is edited, and the helpers built on it:
 * colour classes, search and replace, the line checker, and the formula headers. The plain tests
 * work on unsaved lines built with Incluir. The EditorFormulas tests put a formula in the
 * database, open it in TLinhasFormula, change it and compare the table itself through Gravadas.
 * Rules and replacements need the lines opened first, since PrepararRegras takes them. Two tests
 * register a history recorder in a shared factory and must remove it before they end.
 */
#include "AuxiliarFormula.h"
#include "BancoTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BuscaFormula.h"
#include "ConjuntoDados.h"
#include "CoresExpressao.h"
#include "EntreguesTeste.h"
#include "FormulasCalculo.h"
#include "Info.h"
#include "LinhasFormula.h"
#include "VerificadorFormula.h"
#include "VetorFormulas.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// The lines as "expression+step" in cache order, e.g. "a1 N2 b3".
QString linhasf_Passos(const TLinhasFormula &linhas)
{
    // Gluing the step to the expression lets one expected string pin both the order of the lines
    // and their numbers.
    QStringList partes;
    for (const TItemFormula &l : linhas.Linhas())
        partes.append(l.Expressao + QString::number(l.Ordem));
    return partes.join(u' ');
}

// Three unsaved lines a, b, c with steps 1 to 3.
void linhasf_ABC(TLinhasFormula &linhas)
{
    // With no step given a line goes to the end, so the steps come out as 1, 2, 3. Resultado stays
    // empty because these cases tell the lines apart by expression.
    for (const char *e : {"a", "b", "c"})
        linhas.Incluir(std::nullopt, QString(), QString::fromLatin1(e));
}

// Each case applies one action to the lines a1 b2 c3 and compares the whole list, so a line that
// was wrongly renumbered shows up even when the action did not touch it.
TEST(LinhasFormula, NumeracaoDosPassos)
{
    struct Caso {
        const char *nome;
        std::function<void(TLinhasFormula &)> acao;
        const char *esperado;
    };
    // Builds the action for cases that only insert N at a given step. The step is captured by
    // value because the inner lambda runs after this call has returned.
    const auto novo = [](std::optional<int> passo) {
        return [passo](TLinhasFormula &l) { l.Incluir(passo, QString(), QStringLiteral("N")); };
    };
    const Caso casos[] = {
        {"inserida antes do passo 2, depois uma ao fim",
         [](TLinhasFormula &l) {
             // Taking step 2 pushes b to 3 and c to 4. The next line, given no step, must then
             // continue from the new last step and get 5.
             l.Incluir(2, QString(), QStringLiteral("N"));
             l.Incluir(std::nullopt, QString(), QStringLiteral("M"));
         },
         "a1 N2 b3 c4 M5"},
        {"inserida com a última linha atual vai ao fim", novo(3), "a1 b2 c3 N4"},
        {"passo negativo vale o absoluto", novo(-2), "a1 N2 b3 c4"},
        {"passo 0 fica antes do 1 sem renumerar", novo(0), "N0 a1 b2 c3"},
        {"editada com passo acima de todos vai ao fim com L",
         [](TLinhasFormula &l) { l.Alterar(0, 9, QString(), QStringLiteral("a")); }, "b1 c2 a3"},
        {"editada para cima", [](TLinhasFormula &l) { l.Alterar(2, 1, QString(), QStringLiteral("c")); }, "c1 a2 b3"},
        {"editada para baixo", [](TLinhasFormula &l) { l.Alterar(0, 2, QString(), QStringLiteral("a")); }, "b1 a2 c3"},
        {"editada sem mudar o passo", [](TLinhasFormula &l) { l.Alterar(1, 2, QString(), QStringLiteral("B")); },
         "a1 B2 c3"},
        {"excluir renumera", [](TLinhasFormula &l) { l.Excluir(0); }, "b1 c2"},
        {"excluir todas e incluir de novo",
         [](TLinhasFormula &l) {
             // Removes from the end until nothing is left, so the index stays valid as the list
             // shrinks.
             while (l.Quantidade() > 0)
                 l.Excluir(l.Quantidade() - 1);
             // An emptied list goes back to 0 as its last step, which is why the line included
             // next gets step 1 and not 4.
             EXPECT_EQ(l.UltimaOrdem(), 0);
             l.Incluir(std::nullopt, QString(), QStringLiteral("N"));
         },
         "N1"},
        {"copiar abaixo de si", [](TLinhasFormula &l) { l.Copiar(0); }, "a1 a2 b3 c4"},
        {"mover para cima e para baixo",
         [](TLinhasFormula &l) {
             // The moves return the row where the line ends up: c goes from row 2 to row 1,
             // changing places with b.
             EXPECT_EQ(l.MoverParaCima(2), 1);
             // The first row has nowhere to go up to, so the move changes nothing and gives back
             // the same row. The next check is the same rule at the bottom.
             EXPECT_EQ(l.MoverParaCima(0), 0);
             EXPECT_EQ(l.MoverParaBaixo(2), 2);
         },
         "a1 c2 b3"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new list for each case keeps the steps left by one action from reaching the next.
        TLinhasFormula linhas;
        linhasf_ABC(linhas);
        caso.acao(linhas);
        EXPECT_EQ(linhasf_Passos(linhas), QString::fromUtf8(caso.esperado));
        // Holds for each action in the table, including the plain insertion of the three starting
        // lines.
        EXPECT_TRUE(linhas.EmEdicao());
        // The dataset behind the lines must keep one record for each line of the cache, after
        // deletions and copies too.
        EXPECT_EQ(linhas.Dados().Quantidade(), linhas.Quantidade());
    }

    TLinhasFormula linhas;
    // A Resultado is trimmed and put in upper case on its way in, so " :inicio " is kept as
    // ":INICIO". The leading colon is what makes the line a label.
    linhas.Incluir(std::nullopt, QStringLiteral(" :inicio "), QString());
    EXPECT_EQ(linhas.Linha(0).Resultado, QStringLiteral(":INICIO"));
    try {
        linhas.Copiar(0);
        // Reached only if Copiar accepts the label; without it the test would pass with no
        // exception thrown.
        ADD_FAILURE();
    } catch (const ELinhaFormula &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Labels não podem ser copiados"));
        EXPECT_EQ(e.Titulo(), QStringLiteral("Copiar Linha"));
    }
}

// ColorMask gives one digit per character: 1 inside a quoted literal, quotes included, 2 for
// operators and blanks, 4 for numbers and 0 for the rest. In "1+'ab" the number gives 4, the plus
// 2 and the unclosed literal 111, which makes 42111.
TEST(LinhasFormula, ClassesDeCor)
{
    TLocalidadeBrasil brasil;
    const struct {
        const char *nome;
        const char *expressao;
        const char *classes;
    } casos[] = {
        {"literal com aspas", "'ab'+1", "111124"},
        {"aspas dobradas no literal", "'a''b' X", "11111120"},
        {"literal sem fim", "1+'ab", "42111"},
        {"hexadecimal com cifrão", "$FF", "444"},
        {"cifrão sozinho", "$ + 1", "02224"},
        {"dois pontos não é número", "1.2.3", "00000"},
        {"dígitos dentro de um nome", "A1B2", "0000"},
        {"vírgula decimal", "1,5", "444"},
        {"menor, maior e vírgula fora de número", "A<B,C>D", "0000000"},
        {"sinal do expoente", "1E+5", "4424"},
        {"e minúsculo com sinal", "1e-5", "0024"},
        {"ponto inicial e final", ".5*2.", "44244"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(ColorMask(QString::fromUtf8(caso.expressao)), QString::fromLatin1(caso.classes));
    }
}

// The target T_X appears in lower case, in upper case and inside the longer name T_XY, so each
// option changes which of the three places are hits.
TEST(LinhasFormula, BuscaPalavraPorPalavra)
{
    TLinhasFormula linhas;
    linhas.Incluir(std::nullopt, QStringLiteral("T_A"), QStringLiteral("T_B + 1"));
    linhas.Incluir(std::nullopt, QStringLiteral("T_B"), QStringLiteral("t_x + T_X"));
    linhas.Incluir(std::nullopt, QStringLiteral("T_C"), QStringLiteral("T_XY"));
    TBuscaFormula busca;
    TBuscaFormula::TOpcoes opcoes;
    opcoes.PalavraInteira = true;
    int atual = 0;
    // Gives a hit as step:column:position. It holds atual by reference, so each search moves the
    // current row and the next call carries on from the last hit.
    const auto achado = [&] {
        const TAcheFormula a = busca.Proximo(linhas, atual, QStringLiteral("T_X"), opcoes);
        return QStringLiteral("%1:%2:%3").arg(a.Ordem).arg(a.Coluna).arg(a.Posicao);
    };
    // Case is ignored by default, so t_x at position 1 is a hit. Positions count from 1: in "t_x +
    // T_X" the second name starts at 7.
    EXPECT_EQ(achado(), QStringLiteral("2:1:1"));
    EXPECT_EQ(achado(), QStringLiteral("2:1:7"));
    // The current row counts from 0 while the step counts from 1, so the hit in step 2 leaves row
    // 1 current.
    EXPECT_EQ(atual, 1);
    try {
        // The only text left is T_XY, which is not the whole word, so the search reaches the end
        // and reports it by throwing.
        achado();
        ADD_FAILURE();
    } catch (const ELinhaFormula &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Final de arquivo atingido!"));
    }

    // Without whole words the name holding it is a hit too; with the case
    // matched the lower-case one is not.
    busca.Limpar();
    // Clearing the options also turns whole words off again. Limpar and atual = 0 are needed as
    // well, or the search would go on from the earlier hits.
    opcoes = {};
    opcoes.MaiusculasMinusculas = true;
    atual = 0;
    // The lower-case t_x at position 1 is now passed over, so the first hit is the one at 7; the
    // next is the start of T_XY in step 3.
    EXPECT_EQ(achado(), QStringLiteral("2:1:7"));
    EXPECT_EQ(achado(), QStringLiteral("3:1:1"));

    busca.Limpar();
    opcoes = {};
    // Searching upwards also ends in an exception when nothing matches: no line holds "T_C + 9".
    opcoes.ParaBaixo = false;
    atual = 0;
    EXPECT_THROW(busca.Proximo(linhas, atual, QStringLiteral("T_C + 9"), opcoes), ELinhaFormula);
}

// The lines of a formula, its checker and the editor's aids, over a stored
// formula of the debt update kind (kind 2, table KOLT_LDivida, letter DA).
class EditorFormulas : public TesteBanco
{
protected:
    // The base set-up comes first because the steps after it use the database. The formulas vector
    // has to be created before it is filled.
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The formulas a new database ships would take the codes and the
        // lists the tests give their own formulas.
        SemFormulasEntregues(AliasPadrao);
        VetorFormulas_Criar();
        VetorFormulas_Preencher(QStringLiteral("KOLT"), 0);
    }
    // Undoes SetUp in reverse: the formulas vector goes before the base class tears down its own
    // part.
    void TearDown() override
    {
        VetorFormulas_Destruir();
        TesteBanco::TearDown();
    }

    // Writes the header and the lines straight to the tables, so a test starts from stored data
    // that TLinhasFormula had no part in writing.
    void CriarFormula(int codigo, std::initializer_list<std::pair<const char *, const char *>> linhas)
    {
        Banco().Executar(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, "
                                        "TABELA) values (%1, 'KOLT', 'Atualiza', 2, '', 'KOLT_LDivida')")
                             .arg(codigo));
        // Raised before use, so the first line is stored with step 1, the numbering the editor
        // itself gives.
        int ordem = 0;
        for (const auto &[resultado, expressao] : linhas) {
            // The texts go in as bound parameters, so quotes and accents in an expression need no
            // escaping.
            TConsulta c(AliasPadrao);
            c.Preparar(QStringLiteral("insert into UVE_FORMULA (CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                      "values (:CODIGO, :ORDEM, :RESULTADO, :EXPRESSAO)"));
            c.Vincular(QStringLiteral("CODIGO"), codigo);
            c.Vincular(QStringLiteral("ORDEM"), ++ordem);
            c.Vincular(QStringLiteral("RESULTADO"), QString::fromUtf8(resultado));
            c.Vincular(QStringLiteral("EXPRESSAO"), QString::fromUtf8(expressao));
            c.Executar();
        }
    }

    // Reads the lines from the table and not from the cache, as "step=result=expression" joined by
    // blanks, so it shows what a save really stored.
    QString Gravadas(int codigo)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select REF_FORMULA_ITEM, ORDEM, RESULTADO, EXPRESSAO from UVE_FORMULA "
                                  "where CODIGO = :CODIGO order by ORDEM"));
        c.Vincular(QStringLiteral("CODIGO"), codigo);
        c.Executar();
        QStringList partes;
        while (c.Proximo()) {
            // Each stored line must have a reference number of its own, also those written by a
            // save or a copy.
            EXPECT_GT(c.Valor(0).toInt(), 0);
            // The two texts are passed to one arg call, which fills both places at once; a percent
            // sign in the result cannot then be taken for a place to fill.
            partes.append(QStringLiteral("%1=%2=%3").arg(c.Valor(1).toInt()).arg(c.Valor(2).toString().trimmed(),
                                                                                  c.Valor(3).toString()));
        }
        return partes.join(u' ');
    }
};

// Lines are given to the checker one by one and its message compared; no message means the line
// was accepted.
TEST_P(EditorFormulas, ConferenciaDasLinhas)
{
    TLocalidadeBrasil brasil;
    // The field as this test describes it, in place of a new database's.
    Banco().Executar(QStringLiteral("delete from UVE_DICIONARIO_DADOS where TABELA = 'KOLT_LDivida' and NOME_CAMPO = 'D010'"));
    Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, MODULO, DESCRICAO_CAMPO, "
                                    "TIPO, TIPO_DADO, TAMANHO, DECIMAIS, OBRIGATORIO, EXPORTAVEL) values "
                                    "('KOLT_LDivida', 'D010', 'KOLT', 'Valor', 'N', 0, 12, 2, 'N', 'S')"));
    Banco().Executar(QStringLiteral("insert into UVE_VARIAVEIS (MODULO, VARIAVEL, CONTEUDO, DESCRICAO, COMPETENCIA, "
                                    "TIPO) values ('KOLT', 'S_TAXA', '1,5', 'taxa', '', 'F')"));
    // T_A is assigned only by the line after the one that reads it.
    CriarFormula(50, {{"T_B", "T_A + 1"}, {"T_A", "2"}, {":FIM", ""}});
    TLinhasFormula linhas;
    linhas.Abrir(50);
    TVerificadorFormula verificador;
    // Comes after Abrir because the rules are prepared from the opened lines: T_A, assigned in the
    // second line, and the label :FIM must be known to the cases below.
    verificador.PrepararRegras(QStringLiteral("KOLT"), 2, QStringLiteral("KOLT_LDivida"), linhas, nullptr);

    // The compile message is taken from the parser itself, so the case with "(1" expects the
    // parser's own words and not a copy of them.
    QString erroDaLinguagem;
    try {
        TMathParser parser;
        parser.SetVarCompile(vcAlways);
        parser.Compile(QStringLiteral("(1"));
    } catch (const EKoltErro &e) {
        erroDaLinguagem = e.Mensagem();
    }
    // An empty text means "accepted" in the table below, so without this stop the compile error
    // case could pass for the wrong reason.
    ASSERT_FALSE(erroDaLinguagem.isEmpty());

    // The order of the cases matters, as they share one checker: accepting t_nova makes T_NOVA
    // known, and the case after it depends on that.
    const struct {
        const char *nome;
        const char *resultado;
        const char *expressao;
        QString mensagem;   // empty: accepted
    } casos[] = {
        {"comentário com resultado", "T_X", ":nota", QStringLiteral("Linha de comentário não pode ter conteúdo no Resultado.")},
        {"comentário sem compilar", "", ": nota (", QString()},
        {"variável de sistema", "S_TAXA", "1", QStringLiteral("Variáveis de Sistema não podem entrar no Resultado.")},
        {"variável de sistema minúscula", "s_taxa", "1", QStringLiteral("Variáveis de Sistema não podem entrar no Resultado.")},
        {"label repetido", " :fim", "", QStringLiteral("Label já existente.")},
        {"label novo", ":outro", "", QString()},
        {"resultado desconhecido", "X_Y", "1", QStringLiteral("O Resultado [X_Y] não é uma Variável válida.")},
        {"campo no resultado", "da_d010", "1", QStringLiteral("Nesta fórmula você não pode colocar campo no Resultado.")},
        {"sem expressão", "T_C", "", QStringLiteral("Você deve especificar a Expressão.")},
        {"erro de compilação", "T_C", "(1", erroDaLinguagem},
        {"temporária de linha posterior e sistema", "T_D", "T_A * S_TAXA + DA_D010", QString()},
        {"resultado vazio que compila", "", "1", QString()},
        {"nova temporária", "t_nova", "1", QString()},
        {"usa a nova temporária", "T_E", "T_NOVA + 1", QString()},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QString mensagem;
        try {
            // Row -1 stands for a line that is not in the list yet, so " :fim" is compared with
            // the stored :FIM and refused as a repeated label.
            verificador.VerificarLinha(QString::fromUtf8(caso.resultado), QString::fromUtf8(caso.expressao), linhas, -1);
        } catch (const ELinhaFormula &e) {
            mensagem = e.Mensagem();
        }
        EXPECT_EQ(mensagem, caso.mensagem);
    }

    // A label edited into a temporary is forgotten.
    EXPECT_TRUE(verificador.Conhece(QStringLiteral(":FIM")));
    // Row 2 is the line that holds :FIM. Checking T_F in its place is what makes the checker drop
    // the label.
    verificador.VerificarLinha(QStringLiteral("T_F"), QStringLiteral("1"), linhas, 2);
    EXPECT_FALSE(verificador.Conhece(QStringLiteral(":FIM")));
}

// Follows lines through a save, a discard and a second save, comparing the stored rows each time.
TEST_P(EditorFormulas, SalvarReabrirEDescartar)
{
    // Stands in for the history and notes the code, name and number of lines of each version it is
    // given.
    struct THistorico : IHistoricoLinhas {
        QStringList versoes;
        void GravaHistoricoLinhas(int codigo, const QString &nome, const QList<TItemFormula> &linhas) override
        {
            versoes.append(QStringLiteral("%1 %2 %3").arg(codigo).arg(nome).arg(linhas.size()));
        }
    } historico;
    // The factory hands out wrappers around this local object by reference, so the registration
    // must be removed before the test returns.
    TFabrica<IHistoricoLinhas>::Registrar([&h = historico] { return std::make_unique<THistoricoLinhasDe>(h); });
    CriarFormula(60, {{"T_A", "1"}, {"T_B", "2"}, {"T_C", "3"}});
    TLinhasFormula linhas;
    linhas.Abrir(60);
    EXPECT_FALSE(linhas.EmEdicao());
    // Dropping T_B leaves T_A at 1 and T_C at 2. The insertion at step 1 then moves them to 2 and
    // 3, and the edit keeps T_C at 3 with a new expression.
    linhas.Excluir(1);
    linhas.Incluir(1, QStringLiteral("t_n"), QStringLiteral("'ção'"));
    linhas.Alterar(2, 3, QStringLiteral("T_C"), QStringLiteral("30"));
    linhas.Salvar(QStringLiteral("Atualiza"));
    EXPECT_EQ(Gravadas(60), QStringLiteral("1=T_N='ção' 2=T_A=1 3=T_C=30"));
    EXPECT_FALSE(linhas.EmEdicao());
    // The inserted line had no reference number before; after the save the cache must hold one for
    // it, as for the lines read from the table.
    for (const TItemFormula &l : linhas.Linhas())
        EXPECT_GT(l.Referencial, 0);
    EXPECT_EQ(historico.versoes, QStringList{QStringLiteral("60 Atualiza 3")});

    // Discarding goes back to what is stored.
    linhas.Excluir(0);
    // The deletion was never saved, so the three stored lines come back.
    linhas.Descartar();
    EXPECT_EQ(linhas.Quantidade(), 3);

    // Where the database keeps the processed variables, a save clears them.
    Banco().Executar(QStringLiteral("alter table UVE_FORMULAS_DE_CALCULO add VARIAVEIS_PROCESSADAS varchar(200)"));
    Banco().Executar(QStringLiteral("update UVE_FORMULAS_DE_CALCULO set VARIAVEIS_PROCESSADAS = 'T_A'"));
    linhas.Abrir(60);
    // Exchanges T_N and T_A, which gives the save a real change: T_A becomes step 1 and T_N step
    // 2.
    linhas.MoverParaBaixo(0);
    linhas.Salvar(QStringLiteral("Atualiza"));
    EXPECT_EQ(Gravadas(60), QStringLiteral("1=T_A=1 2=T_N='ção' 3=T_C=30"));
    // The column must be null, not merely an empty text.
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select VARIAVEIS_PROCESSADAS from UVE_FORMULAS_DE_CALCULO "
                                             "where CODIGO = 60")).isNull());
    TFabrica<IHistoricoLinhas>::Remover();
}

TEST_P(EditorFormulas, IrParaESubstituir)
{
    // T_A stands once as a result and twice in an expression, which gives the 1 and 2 counted by
    // the replacement below.
    CriarFormula(70, {{"T_A", "1"}, {"T_B", "T_A + T_A"}, {"T_C", "3"}});
    TLinhasFormula linhas;
    linhas.Abrir(70);
    for (int i = 0; i < 4; ++i)
        linhas.Incluir(std::nullopt, QStringLiteral("T_D"), QStringLiteral("4"));
    // Turns the refusal into its text; an empty text means the step was found.
    const auto mensagem = [&](const QString &texto) {
        try {
            IrParaPasso(linhas, texto);
        } catch (const ELinhaFormula &e) {
            return e.Mensagem();
        }
        return QString();
    };
    // "00002" is refused although "2" is found just below, so the text as typed is checked and not
    // only its value.
    EXPECT_EQ(mensagem(QStringLiteral("00002")), QStringLiteral("Número de linha inválido"));
    EXPECT_EQ(mensagem(QStringLiteral("7")), QStringLiteral("Passo 7 não encontrado!"));
    // The answer is a row counted from 0, so step 2 is row 1; step 0 gives -1, which is no row.
    EXPECT_EQ(IrParaPasso(linhas, QStringLiteral("2")), 1);
    EXPECT_EQ(IrParaPasso(linhas, QStringLiteral("0")), -1);
    EXPECT_THROW(IrParaPasso(linhas, QStringLiteral("x")), EErroConversao);

    // Drops the four unsaved lines, so the replacement counts come from the three stored ones
    // alone.
    linhas.Descartar();
    TVerificadorFormula verificador;
    verificador.PrepararRegras(QStringLiteral("KOLT"), 2, QStringLiteral("KOLT_LDivida"), linhas, nullptr);
    const TBuscaFormula::TTrocas trocas = TBuscaFormula::SubstituirTudo(linhas, verificador, QStringLiteral("T_A"),
                                                                        QStringLiteral("T_C"));
    EXPECT_EQ(trocas.Resultado, 1);
    EXPECT_EQ(trocas.Expressao, 2);
    EXPECT_EQ(TBuscaFormula::TextoTrocas(trocas),
              QStringLiteral("Trocas efetuadas \rEm Resultado: 1\rEm Expressão: 2\rTotal de Ocorrências: 3"));
    // Both names in the one expression are replaced, not just the first.
    EXPECT_EQ(linhas.Linha(1).Expressao, QStringLiteral("T_C + T_C"));

    // One replacement, then the search goes on in the same line.
    TBuscaFormula busca;
    int atual = 0;
    busca.Proximo(linhas, atual, QStringLiteral("T_C"), {});
    // The first line is a hit through its result, which the replacement above turned from T_A into
    // T_C.
    EXPECT_EQ(busca.Atual().Ordem, 1);
    atual = 1;
    // Forgets the hit in the first line, so the search starts afresh in row 1.
    busca.Limpar();
    busca.Proximo(linhas, atual, QStringLiteral("T_C"), {});
    EXPECT_EQ(busca.Atual().Posicao, 1);
    // Acts on the hit the search has just left in busca, so a successful Proximo must come first.
    // Only that one occurrence changes.
    busca.Substituir(linhas, verificador, QStringLiteral("T_B"), {});
    EXPECT_EQ(linhas.Linha(1).Expressao, QStringLiteral("T_B + T_C"));
    const TAcheFormula seguinte = busca.Proximo(linhas, atual, QStringLiteral("T_C"), {});
    EXPECT_EQ(seguinte.Linha, 1);
    // The search goes on after the replaced name: in "T_B + T_C" the next T_C starts at 7.
    EXPECT_EQ(seguinte.Posicao, 7);
}

// Takes a header through checking, saving, copying, deleting and expiring, with the lists read
// again after each change.
TEST_P(EditorFormulas, CabecalhoCopiaEExclusao)
{
    const auto recusa = [](const TCabecalhoFormula &c) {
        try {
            FormulasCalculo::Validar(c);
        } catch (const ELinhaFormula &e) {
            return e.Mensagem();
        }
        return QString();
    };
    // Filled in one field at a time, so each refusal shows which field is asked for next: name,
    // type, table, then carnê type.
    TCabecalhoFormula cabecalho;
    cabecalho.Modulo = QStringLiteral("KOLT");
    EXPECT_EQ(recusa(cabecalho),
              QStringLiteral("Você deve definir o nome da fórmula, ou aperte a tecla ESC para cancelar."));
    cabecalho.Nome = QStringLiteral("Acordo");
    EXPECT_EQ(recusa(cabecalho), QStringLiteral("Você deve definir o tipo da fórmula."));
    cabecalho.Tipo = 1;
    EXPECT_EQ(recusa(cabecalho), QStringLiteral("Você deve definir o nome da tabela."));
    cabecalho.Tabela = QStringLiteral("KOLT_LDivida");
    EXPECT_EQ(recusa(cabecalho), QStringLiteral("Você deve definir o tipo de carnê."));
    // Zero is a real choice of carnê type; the untouched field was refused just above.
    cabecalho.TipoCarne = 0;
    // Saved as a new formula, which fills in Codigo in the same header; the rest of the test works
    // from that code.
    FormulasCalculo::Gravar(cabecalho, true, QStringLiteral("KOLT_GERE_FORMU"));
    ASSERT_GT(cabecalho.Codigo, 0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where CHAVE_DO_ACESSO = 'KOLT_GERE_FORMU' "
                                           "and OCORRENCIA = 'Incluiu a formula nº %1   (Construtor de Fórmulas)'")
                                .arg(cabecalho.Codigo)).toInt(),
              1);
    // Gives the formula one line, so the copies have something to carry over.
    Banco().Executar(QStringLiteral("insert into UVE_FORMULA (CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                    "values (%1, 1, 'T_A', '1')").arg(cabecalho.Codigo));

    // Two copies in a row, each with the lines and a first version.
    struct THistorico : IHistoricoLinhas {
        QStringList versoes;
        void GravaHistoricoLinhas(int, const QString &nome, const QList<TItemFormula> &linhas) override
        {
            versoes.append(QStringLiteral("%1 %2").arg(nome).arg(linhas.size()));
        }
    } historico;
    TFabrica<IHistoricoLinhas>::Registrar([&h = historico] { return std::make_unique<THistoricoLinhasDe>(h); });
    // Reads the list again on each call, so the name of the second copy is worked out with the
    // first already in it: "Nova Formula - 1", then "Nova Formula - 2".
    const auto nomes = [] {
        QStringList lista;
        for (const TCabecalhoFormula &f : FormulasCalculo::Listar(QStringLiteral("KOLT"), false, QDate::currentDate()))
            lista.append(f.Nome);
        return lista;
    };
    const int primeira = FormulasCalculo::Copiar(cabecalho.Codigo, FormulasCalculo::NomeDaCopia(nomes()));
    const int segunda = FormulasCalculo::Copiar(cabecalho.Codigo, FormulasCalculo::NomeDaCopia(nomes()));
    // Removed once both copies are made, as the recorder is a local object; what it noted is
    // compared below.
    TFabrica<IHistoricoLinhas>::Remover();
    EXPECT_EQ(FormulasCalculo::Ler(primeira).Nome, QStringLiteral("Nova Formula - 1"));
    EXPECT_EQ(FormulasCalculo::Ler(segunda).Nome, QStringLiteral("Nova Formula - 2"));
    EXPECT_EQ(FormulasCalculo::Ler(segunda).Tipo, 1);
    EXPECT_EQ(Gravadas(segunda), QStringLiteral("1=T_A=1"));
    EXPECT_EQ(historico.versoes, (QStringList{QStringLiteral("Nova Formula - 1 1"), QStringLiteral("Nova Formula - 2 1")}));

    // Deleted, it leaves the list but keeps its code and lines.
    FormulasCalculo::Excluir(cabecalho.Codigo);
    // Deletion only hides the formula: it can still be read by its code, and its lines stay.
    EXPECT_FALSE(nomes().contains(QStringLiteral("Acordo")));
    EXPECT_EQ(FormulasCalculo::Ler(cabecalho.Codigo).Nome, QStringLiteral("Acordo"));
    EXPECT_TRUE(FormulasCalculo::TemLinhas(cabecalho.Codigo));

    // Expired formulas and carnê types are left out of the lists.
    TCabecalhoFormula vencida = FormulasCalculo::Ler(primeira);
    vencida.DtValidade = QDate::currentDate().addDays(-2).startOfDay();
    // Saved as an existing formula this time, so the header keeps its code and only the expiry
    // date is changed.
    FormulasCalculo::Gravar(vencida, false, QString());
    EXPECT_FALSE(nomes().contains(QStringLiteral("Nova Formula - 1")));
    // Asking for expired formulas brings the first copy back beside the second. The deleted one
    // stays out, hence 2.
    EXPECT_EQ(FormulasCalculo::Listar(QStringLiteral("KOLT"), true, QDate::currentDate()).size(), 2);
    Banco().Executar(QStringLiteral("insert into KOLT_TIPO_CARNE (REFERENCIAL, DESCRICAO, DATA_VALIDADE) "
                                    "values (1, 'Antigo', '2001-01-01')"));
    Banco().Executar(QStringLiteral("insert into KOLT_TIPO_CARNE (REFERENCIAL, DESCRICAO) values (2, 'Atual')"));
    const auto tipos = FormulasCalculo::TiposCarne();
    // Stops before the indexing below if the count is wrong. The type that expired in 2001 is left
    // out, the one without a date stays, and "Padrao", which this test did not insert, comes
    // first.
    ASSERT_EQ(tipos.size(), 2);
    EXPECT_EQ(tipos[0].second, QStringLiteral("Padrao"));
    EXPECT_EQ(tipos[1].second, QStringLiteral("Atual"));
}

// Runs the EditorFormulas tests once for each server in the list, so the stored results must be
// the same on all of them.
INSTANTIATE_TEST_SUITE_P(Servidores, EditorFormulas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
