/*
 * Exercises the rules behind the layout editor through the same calls a window would make, against
 * each configured test server. A parameterized test first inserts layouts and steps with the base
 * fixture's helpers, then saves or deletes through a fresh cadastro, and finally checks the result
 * with direct counts on the tables. Saving a step also needs the engine member, which has to be
 * prepared for that layout beforehand because the step's expression is checked with it. Refusals
 * come back as text, so one comparison covers both the field and the message. The plain TESTs
 * cover pure functions and use no fixture.
 */
#include "CenarioRemessa.h"

#include "FontesRemessa.h"
#include "FuncoesDB.h"
#include "ParametrosRemessa.h"
#include "TravaNomeada.h"

#include <thread>

// The layout editor's rules: numbering, sections, steps and their checks,
// the parameters typed before a run, and the small conversions.

class LayoutsRemessa : public TesteRemessa
{
protected:
    // Builds a new object on each call, so whatever one save leaves for the next is in the
    // database and not in the cadastro.
    TCadastroRemessa Cadastro() const { return TCadastroRemessa(QStringLiteral("Arquivo Remessa"), QStringLiteral("KOLT_GERE_REMES")); }

    // The engine prepared for the layout, as the window keeps it.
    void Preparar(int layout)
    {
        // Parameters and steps go to the engine as one list, parameters first. Both are read from
        // the tables at this moment, so rows inserted later are not in what the engine was
        // prepared with.
        QList<TItemRemessa> itens = TCadastroRemessa::Parametros(layout);
        itens.append(TCadastroRemessa::Passos(layout));
        FMotor.Preparar(TCadastroRemessa::Layout(layout), itens);
    }
    // Gives an unsaved item. NovoItem fills it in from the stored layout, then the step number,
    // result and expression are overwritten, so a test can ask for a number that collides or falls
    // between two others.
    TItemRemessa NovoPasso(int layout, const QString &codigo, int passo, const QString &resulta, const QString &expressao)
    {
        TItemRemessa item = TCadastroRemessa::NovoItem(TCadastroRemessa::Layout(layout), codigo);
        item.Passo = passo;
        item.Resulta = resulta;
        item.Expressao = expressao;
        return item;
    }
    // Runs the action and turns its refusal into text: "FIELD: message" when the refusal names a
    // field, the bare message for other errors of the program, and an empty string when nothing
    // was thrown. Any other exception type passes through and fails the test.
    QString Recusa(const std::function<void()> &acao)
    {
        // The handler that knows the field stands first. Were the general one ahead of it and able
        // to catch the same exception, the field name would be lost from the text.
        try {
            acao();
        } catch (const ERecusaRemessa &e) {
            return e.Campo() + QStringLiteral(": ") + e.Mensagem();
        } catch (const EKoltErro &e) {
            return e.Mensagem();
        }
        return QString();
    }

    TMotorRemessa FMotor;
};

// A new layout takes the whole table's largest number + 1, layouts of other
// modules included, whatever was typed; it is audited.
TEST_P(LayoutsRemessa, NovoLayoutTomaProximoNumeroDaTabela)
{
    // The largest number, 41, belongs to module IPTU, while KOLT's own largest is 7. The expected
    // 42 therefore tells a table-wide search from one limited to the module, which would give 8.
    Layout(41, 0, 0, 0, QStringLiteral("IPTU"));
    Layout(7, 0, 0, 0);
    TLayoutRemessa novo;
    novo.Numero = 3;
    novo.Nome = QStringLiteral("COBRANÇA");
    novo.NomeArquivo = QStringLiteral("CB");
    EXPECT_EQ(Cadastro().SalvarLayout(novo, true), 42);
    // The save writes the drawn number back into the caller's layout, replacing the 3 that was
    // typed.
    EXPECT_EQ(novo.Numero, 42);
    EXPECT_EQ(TCadastroRemessa::Layout(42).Modulo, QStringLiteral("KOLT"));
    // Layouts 7 and 42; number 41 is left out because the list is by module.
    EXPECT_EQ(TCadastroRemessa::Layouts(QStringLiteral("KOLT")).size(), 2);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                                    "'Formulário: Arquivo Remessa || Incluíu o arquivo CB - Divida Ativa - Cadastro'")),
              1);
}

// Two stations saving a new layout at once: the second waits for the
// first one's unit and draws the next number.
TEST_P(LayoutsRemessa, DuasEstacoesTiramDoisNumeros)
{
    Layout(5, 0, 0, 0);
    // Copied before the thread starts, so that the other station can open its own connection to
    // the same database without touching this one.
    const TParametrosConexao parametros = Banco().Parametros();
    int outroNumero = 0;
    {
        // This outer unit keeps the save uncommitted after SalvarLayout returns, which is what
        // holds the second station back until Confirmar.
        TTransacao fora(AliasPadrao);
        TLayoutRemessa novo;
        EXPECT_EQ(Cadastro().SalvarLayout(novo, true), 6);
        std::thread outra([&] {
            // The thread works on a connection of its own, under its own name, since a Qt database
            // connection may be used just from the thread that created it.
            const QString nome = QStringLiteral("kolt_teste_remessa_outra");
            try {
                AbrirConexao(nome, parametros);
                TTransacao transacao(nome);
                // Draws the number by the locked route directly, and the insert follows in the
                // same transaction, so the number is in the table before anyone else can draw.
                outroNumero = ProximoNumeroTravado(nome, QStringLiteral("UVE_ARQUIVO_REMESSA"),
                                                   QStringLiteral("NUM_CONVENIO"), false, QString());
                ExecutarSQL(nome, QStringLiteral("insert into UVE_ARQUIVO_REMESSA (MODULO, NUM_CONVENIO) values ('KOLT', :N)"),
                            {{QStringLiteral("N"), outroNumero}});
                // An exception leaving a thread function would end the whole process. It is
                // swallowed after this block, outroNumero stays 0, and the comparison with 7
                // reports the failure.
                transacao.Confirmar();
            } catch (const EKoltErro &) {
            }
            // Comes after the try block, where the transaction object is already destroyed, so
            // nothing still uses the connection when it is removed.
            RemoverConexao(nome);
        });
        // Gives the other thread time to reach the lock while this unit is still open.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // The commit must precede the join: the thread waits for this unit to end, so joining
        // first would leave both waiting on each other.
        fora.Confirmar();
        outra.join();
    }
    EXPECT_EQ(outroNumero, 7);
    // Layouts 5, 6 and 7.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_ARQUIVO_REMESSA")), 3);
}

// Lowering "Detalhe" from 3 to 1 asks once, before the saving unit opens;
// yes deletes DT0002 and DT0003, no refuses on the count and changes
// nothing.
TEST_P(LayoutsRemessa, ReduzirSecaoPerguntaEExclui)
{
    const int layout = Layout(1, 1, 3, 0);
    // DT0003 has two steps, so a deletion that took one row for each line dropped would leave a
    // row behind and show in the counts below.
    Passos(layout, {{"AC0001", 5, "T_Saida", "'A'"},
                    {"DT0001", 5, "T_Saida", "'1'"},
                    {"DT0002", 5, "T_Saida", "'2'"},
                    {"DT0003", 5, "T_Saida", "'3'"},
                    {"DT0003", 10, "", "''"}});
    TLayoutRemessa l = TCadastroRemessa::Layout(layout);
    l.Detalhes = 1;

    // Queues the answer "no" ahead of the save. The refusal then has the field DETALHES and an
    // empty message, as the clerk has already answered and there is nothing more to tell.
    FDialogos.respostas.enqueue(false);
    EXPECT_EQ(Recusa([&] { Cadastro().SalvarLayout(l, false); }), QStringLiteral("DETALHES: "));
    EXPECT_EQ(TCadastroRemessa::Layout(layout).Detalhes, 3);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_ARQUIVO_REMESSA_ITENS")), 5);

    // The clerk answers while no transaction waits on the answer.
    struct TDialogosSemTransacao : TDialogosTeste
    {
        QList<bool> abertas;
        bool Pergunta(const QString &titulo, const QString &texto) override
        {
            // Records whether a transaction is open at the moment of the question, then lets the
            // base class note the text and take the queued answer.
            abertas.append(TransacaoAberta(AliasPadrao));
            return TDialogosTeste::Pergunta(titulo, texto);
        }
    } dialogos;
    dialogos.respostas.enqueue(true);
    // The same edited layout is saved again, still with one detail line; just the answer differs
    // from the first attempt.
    Cadastro().SalvarLayout(l, false);
    EXPECT_EQ(dialogos.perguntas,
              QStringList{QStringLiteral("Existem linhas cadastradas para seção Detalhe. Deseja excluí-los ?")});
    // One entry, false: a single question, asked with no transaction open.
    EXPECT_EQ(dialogos.abertas, QList<bool>{false});
    EXPECT_EQ(TCadastroRemessa::Layout(layout).Detalhes, 1);
    // DT0001 is the one detail row left, and the header row checked next shows that other sections
    // are not touched.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_ARQUIVO_REMESSA_ITENS where CODIGO_ITEM like 'DT%'")), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_ARQUIVO_REMESSA_ITENS where CODIGO_ITEM = 'AC0001'")), 1);
}

// The section list: counts of 0 give the line "- 0" with code 0000, which
// takes no step, as separators take none.
TEST(ListaSecoesRemessa, LegendasECodigos)
{
    // Detalhes is left at its default of 0, which gives the "Detalhe - 0" entry; the parameters
    // section has its one line without any count being set.
    TLayoutRemessa l;
    l.Cabecalhos = 2;
    l.Rodapes = 1;
    const QList<TEntradaSecao> lista = ListaSecoesRemessa(l);
    QStringList legendas, codigos;
    for (const TEntradaSecao &e : lista) {
        legendas << e.Legenda;
        codigos << e.Codigo;
    }
    EXPECT_EQ(legendas, (QStringList{QStringLiteral("Parâmetros - 1"), QString(), QStringLiteral("Cabeçalho - 1"),
                                     QStringLiteral("Cabeçalho - 2"), QString(), QStringLiteral("Detalhe - 0"), QString(),
                                     QStringLiteral("Rodapé - 1")}));
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("PT0001"), QString(), QStringLiteral("AC0001"), QStringLiteral("AC0002"),
                                    QString(), QStringLiteral("DT0000"), QString(), QStringLiteral("AR0001")}));
    // Entry 5 is "Detalhe - 0", entry 1 a separator and entry 7 "Rodapé - 1".
    EXPECT_FALSE(lista.at(5).AceitaNovo());
    EXPECT_FALSE(lista.at(1).AceitaNovo());
    EXPECT_TRUE(lista.at(7).AceitaNovo());
}

// Steps 5, 10 and a new 7 become 5, 10, 15 with the new one second;
// deleting the middle one leaves 5, 10. A number already taken is refused.
TEST_P(LayoutsRemessa, RenumeraPassos)
{
    const int layout = Layout(1, 0, 1, 0);
    Preparar(layout);
    TItemRemessa a = NovoPasso(layout, QStringLiteral("DT0001"), 5, QStringLiteral("T_A"), QStringLiteral("1"));
    Cadastro().SalvarItem(a, true, FMotor);
    TItemRemessa b = NovoPasso(layout, QStringLiteral("DT0001"), 10, QStringLiteral("T_B"), QStringLiteral("2"));
    Cadastro().SalvarItem(b, true, FMotor);
    EXPECT_EQ(PassosDaLinha(layout, QStringLiteral("DT0001")), (QList<int>{5, 10}));
    // Seven falls between the stored 5 and 10. The order 5, 7, 10 is then rewritten in fives as 5,
    // 10, 15, which moves T_B from 10 to 15.
    TItemRemessa novo = NovoPasso(layout, QStringLiteral("DT0001"), 7, QStringLiteral("T_C"), QStringLiteral("3"));
    EXPECT_EQ(novo.Passo, 7);
    Cadastro().SalvarItem(novo, true, FMotor);
    // The caller's item carries the number given by the renumbering, not the 7 it was saved with.
    EXPECT_EQ(novo.Passo, 10);
    const QList<TItemRemessa> linha = TCadastroRemessa::Itens(layout, QStringLiteral("DT0001"));
    ASSERT_EQ(linha.size(), 3);
    EXPECT_EQ(linha.at(1).Resulta, QStringLiteral("T_C"));
    EXPECT_EQ(PassosDaLinha(layout, QStringLiteral("DT0001")), (QList<int>{5, 10, 15}));

    // Step 15 is taken now because T_B was moved there, so the check runs against the renumbered
    // rows.
    TItemRemessa repetido = NovoPasso(layout, QStringLiteral("DT0001"), 15, QStringLiteral("T_D"), QStringLiteral("4"));
    EXPECT_EQ(Recusa([&] { Cadastro().SalvarItem(repetido, true, FMotor); }),
              QStringLiteral("PASSO: Este passo já foi cadastrado."));

    // Removes T_C at step 10. The remaining 5 and 15 close up to 5 and 10, and T_B is back on the
    // number it started with.
    Cadastro().ExcluirItem(linha.at(1), TCadastroRemessa::Layout(layout));
    EXPECT_TRUE(FDialogos.perguntas.isEmpty());
    EXPECT_EQ(PassosDaLinha(layout, QStringLiteral("DT0001")), (QList<int>{5, 10}));
    EXPECT_EQ(TCadastroRemessa::Itens(layout, QStringLiteral("DT0001")).at(1).Resulta, QStringLiteral("T_B"));
}

// Deleting a layout asks nothing: one with steps is refused unless the
// clerk agreed to delete them, and then goes with them.
TEST_P(LayoutsRemessa, ExclusaoDoLayout)
{
    const int layout = Layout(1, 0, 1, 0);
    Passos(layout, {{"DT0001", 5, "T_A", "1"}});
    EXPECT_TRUE(TCadastroRemessa::TemItens(layout));
    // The text has no field in front, so this refusal is about the layout as a whole and gives the
    // window no field to focus.
    EXPECT_EQ(Recusa([&] { Cadastro().ExcluirLayout(TCadastroRemessa::Layout(layout), false); }),
              QStringLiteral("Não é possível excluir este registro pois\rexistem dados nas seções deste arquivo."));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_ARQUIVO_REMESSA_ITENS")), 1);
    Cadastro().ExcluirLayout(TCadastroRemessa::Layout(layout), true);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_ARQUIVO_REMESSA")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_ARQUIVO_REMESSA_ITENS")), 0);
    // The agreement comes in as the second argument, so asking the clerk is the caller's task and
    // must happen before this call.
    EXPECT_TRUE(FDialogos.perguntas.isEmpty());
}

// The checks of a step and of a parameter, each with its message and the
// field the window focuses.
TEST_P(LayoutsRemessa, VerificacoesDosPassosEParametros)
{
    const int layout = Layout(1, 1, 1, 0);
    // The stored label that the first case collides with. It goes in before Preparar, so the
    // engine is prepared with it.
    Passos(layout, {{"AC0001", 5, ":FIM", ""}});
    Preparar(layout);
    // The cases run in order on the same layout and each accepted one leaves its row, so later
    // cases use higher step numbers on AC0001 to avoid a clash. For code PT0001 the "passo" is the
    // parameter's size, which is why its negative value is refused with a message about size. An
    // empty "recusa" means the item must be saved.
    struct Caso {
        const char *nome;
        const char *codigo;
        int passo;
        const char *resulta;
        const char *expressao;
        const char *recusa;
    } casos[] = {
        {"label repetido sem caixa", "AC0001", 10, ":fim", "", "RESULTA: Este label já existe."},
        {"outro label", "AC0001", 10, ":OUTRO", "", ""},
        {"o mesmo label em outra linha", "DT0001", 5, ":fim", "", ""},
        {"resultado que não é variável", "AC0001", 20, "X_A", "1", "RESULTA: O resultado não é uma variável válida."},
        {"resultado campo", "AC0001", 25, "DA_D000", "1", ""},
        {"expressão que não compila", "AC0001", 30, "T_Saida", "T_NADA + 1", "EXPRESSAO: Variavel não existe [T_NADA]"},
        {"passo negativo", "AC0001", -1, "T_X", "1", "PASSO: O passo deve ser maior ou igual a zero."},
        {"resultado e expressão vazios", "AC0001", 40, "", "", ""},
        {"linha do arquivo", "AC0001", 45, "t_saida", "'x' + DA_D019", ""},
        {"parâmetro T_Saida", "PT0001", 3, "T_Saida", "", "RESULTA: Esta variável é exclusiva para gravar o arquivo de remessa."},
        {"parâmetro vazio", "PT0001", 3, "", "", "RESULTA: O nome da variável deve ser preenchido."},
        {"parâmetro label", "PT0001", 3, " :X", "", "RESULTA: O parâmetro não aceita label."},
        {"parâmetro sem T_", "PT0001", 3, "BANCO", "", "RESULTA: O nome dado à variável não é válido."},
        {"parâmetro campo", "PT0001", 3, "D000", "", "RESULTA: O nome dado à variável não é válido."},
        {"parâmetro de tamanho negativo", "PT0001", -2, "T_P", "", "PASSO: O tamanho deve ser maior ou igual a zero."},
        {"parâmetro t_saida conhecido", "PT0001", 3, "t_saida", "", ""},
    };
    // A label is compared without regard to case but within its own line: ":fim" is refused on
    // AC0001, which has ":FIM", and accepted on DT0001.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TItemRemessa item = NovoPasso(layout, QString::fromUtf8(c.codigo), c.passo, QString::fromUtf8(c.resulta),
                                      QString::fromUtf8(c.expressao));
        // Counted anew for each case, so that a refusal must add no row and an acceptance exactly
        // one, whatever the earlier cases left.
        const int antes = Contar(QStringLiteral("select count(*) from UVE_ARQUIVO_REMESSA_ITENS"));
        EXPECT_EQ(Recusa([&] { Cadastro().SalvarItem(item, true, FMotor); }), QString::fromUtf8(c.recusa));
        EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_ARQUIVO_REMESSA_ITENS")),
                  antes + (QString::fromUtf8(c.recusa).isEmpty() ? 1 : 0));
    }
    // The prefix that the cases above put before field names, as in DA_D000.
    EXPECT_EQ(FMotor.Sigla(), QStringLiteral("DA"));
    // A step into T_Saida, in any case, gives its line's text.
    EXPECT_EQ(Contar(QStringLiteral("select TIPO from UVE_ARQUIVO_REMESSA_ITENS where RESULTA = 't_saida'")), 1);
    // Just one row in the table has this type, so the labels, the step into a field and the empty
    // step were all saved with another.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_ARQUIVO_REMESSA_ITENS where TIPO = 1")), 1);
}

// The window refuses to open below 9.4 of the administration module.
TEST_P(LayoutsRemessa, VersaoDoModuloAdministrativo)
{
    // Passes on the untouched database first, so the refusal below can come from nothing but the
    // lowered version.
    EXPECT_NO_THROW(TCadastroRemessa::VerificarVersao());
    // The version is lowered in both tables, so that they agree on the old number.
    Banco().Executar(QStringLiteral("update UVE_VERSOES set VERSAO = '9.000003' where MODULO = 'UVEZ'"));
    Banco().Executar(QStringLiteral("update UVE_MODULOS set VERSAO = '9.000003' where MODULO = 'UVEZ'"));
    EXPECT_EQ(Recusa([] { TCadastroRemessa::VerificarVersao(); }),
              QStringLiteral("Esta versao requer o UVEZ na versao 9.4 ou superior"));
}

// The remittance functions on the engine: keys kept only without blanks
// around them and found whatever the case; the output list.
TEST_P(LayoutsRemessa, FuncoesDaRemessa)
{
    const int layout = Layout(1, 0, 0, 0);
    Preparar(layout);
    TMathParser &p = FMotor.Avaliador();
    // The key with a leading blank gives false and is not kept, which is why looking it up below
    // returns -1.
    EXPECT_FALSE(p.Exec(QStringLiteral("GravarChave(' x')")).ParaBooleano());
    EXPECT_TRUE(p.Exec(QStringLiteral("GravarChave('ABC')")).ParaBooleano());
    // The result is the key's position in the list, counted from 0, so 0 means found and -1 means
    // absent.
    EXPECT_EQ(p.Exec(QStringLiteral("LerChave('abc')")).ParaInteiro(), 0);
    EXPECT_EQ(p.Exec(QStringLiteral("LerChave(' x')")).ParaInteiro(), -1);
    EXPECT_EQ(FMotor.Chaves(), QStringList{QStringLiteral("ABC")});
    // The second argument is the position in the output list. Position 0 already holds 'a' when
    // 'b' arrives, so 'b' is dropped, and 'c' goes in at 1.
    p.Exec(QStringLiteral("GravarRemessa('a'; 0)"));
    p.Exec(QStringLiteral("GravarRemessa('b'; 0)"));
    p.Exec(QStringLiteral("GravarRemessa('c'; 1)"));
    EXPECT_EQ(FMotor.Saida(), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(p.Exec(QStringLiteral("LerRemessa(1)")).ValorTexto(), QStringLiteral("c"));
    // The list has two entries; reading past its end raises an error instead of giving an empty
    // text.
    EXPECT_THROW(p.Exec(QStringLiteral("LerRemessa(5)")), EKoltErro);
    EXPECT_EQ(p.GetVar(QStringLiteral("NSA")).ParaInteiro(), 1);
}

// The prefix and its underscore become the prefix and an arrow, whatever the case, with the field
// name in capitals. A letter such as X or an underscore just before the prefix prevents the
// change, so XDA_D010 and T_CA_X stay; a digit, a quote or Ç does not. Text inside quotes is
// changed too.
TEST(TrocaSiglaRemessa, Casos)
{
    struct Caso {
        const char *expressao;
        const char *sigla;
        const char *esperado;
    } casos[] = {
        {"Ca_Valor + T_CA_X", "CA", "CA->VALOR + T_CA_X"},
        {"ca_valor*2+(CA_PARCELA)", "CA", "CA->VALOR*2+(CA->PARCELA)"},
        {"DA_D010 + XDA_D010 + 1DA_D010", "DA", "DA->D010 + XDA_D010 + 1DA->D010"},
        {"'da_texto'", "DA", "'DA->TEXTO'"},
        {"ÇCA_X", "CA", "ÇCA->X"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.expressao);
        EXPECT_EQ(Troca_Sigla(QString::fromUtf8(c.expressao), QString::fromUtf8(c.sigla)), QString::fromUtf8(c.esperado));
    }
}

// Zero is the single instalment. Other numbers get the ordinal sign and keep their last four
// digits, so 12345 gives 2345ª.
TEST(RotuloParcelaRemessa, Casos)
{
    EXPECT_EQ(RotuloParcela(0), QStringLiteral("Única"));
    EXPECT_EQ(RotuloParcela(3), QStringLiteral("3ª"));
    EXPECT_EQ(RotuloParcela(12345), QStringLiteral("2345ª"));
}

// The values typed before a run, by kind.
TEST(ParametrosRemessa, ValoresPorTipo)
{
    // The size counts whole digits, so size 3 with 2 decimals allows up to 999,99, and 12,345 is
    // rounded to 12,35. Dates need a real day and a four-digit year.
    struct Caso {
        const char *nome;
        int tipo;
        int tamanho;
        int decimais;
        const char *valor;
        const char *guardado;   // empty: refused
        const char *recusa;
    } casos[] = {
        {"numérica no limite", prmNumerica, 3, 2, "999,99", "999,99", ""},
        {"numérica acima", prmNumerica, 3, 2, "1000", "", "O tamanho deve ser inferior a 999,99."},
        {"numérica arredonda", prmNumerica, 3, 2, "12,345", "12,35", ""},
        {"numérica ilegível", prmNumerica, 3, 2, "abc", "", "O valor 'abc' não é válido."},
        {"numérica vazia", prmNumerica, 3, 2, "", "", "O valor ' ' não é válido."},
        {"data vazia", prmData, 8, 0, "", "", "A data deve ser preenchida."},
        {"data inválida", prmData, 8, 0, "31/02/2024", "", "Data inválida."},
        {"data de dois dígitos", prmData, 8, 0, "01/02/24", "", "Data inválida."},
        {"data", prmData, 8, 0, "29/02/2024", "29/02/2024", ""},
        {"lógica", prmLogica, 1, 0, "s", "s", ""},
        {"lógica inválida", prmLogica, 1, 0, "x", "", "Expressão lógica inválida. Utilize (S)im ou (N)ão."},
        {"caracter longo", prmCaracter, 3, 0, "abcd", "", "O tamanho deve ser inferior a 3 caracteres."},
        {"caracter", prmCaracter, 3, 0, "abc", "abc", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TItemRemessa p;
        p.Parametro = true;
        p.Tipo = c.tipo;
        // A parameter keeps its size in Passo, the member that holds the step number in the other
        // items.
        p.Passo = c.tamanho;
        p.Decimais = c.decimais;
        try {
            // A refused value throws here and skips the next line. If it were wrongly accepted,
            // that next line would fail because the case expects a message; an accepted case that
            // throws fails on the message comparison instead.
            EXPECT_EQ(VerificarValorParametro(p, QString::fromUtf8(c.valor)), QString::fromUtf8(c.guardado));
            EXPECT_STREQ(c.recusa, "");
        } catch (const ERecusaRemessa &e) {
            EXPECT_EQ(e.Mensagem(), QString::fromUtf8(c.recusa));
            EXPECT_EQ(e.Titulo(), QStringLiteral("Atenção!!!"));
        }
    }
    // "&Ok" stops at a date left empty.
    QList<TItemRemessa> parametros(2);
    parametros[0].Tipo = prmCaracter;
    parametros[1].Tipo = prmData;
    // Fills the date parameter with the day passed in, as dd/mm/yyyy text.
    IniciarParametros(parametros, QDate(2024, 3, 25));
    EXPECT_EQ(parametros[1].Expressao, QStringLiteral("25/03/2024"));
    // The result is the zero-based row of the refused parameter, or -1 when all of them pass. With
    // the date cleared, row 0 still passes and row 1 is reported.
    EXPECT_EQ(LinhaParametroRecusada(parametros), -1);
    parametros[1].Expressao.clear();
    EXPECT_EQ(LinhaParametroRecusada(parametros), 1);
}

// Repeats each TEST_P of the fixture for every server returned by ServidoresDeTeste, with the test
// name taken from NomeServidorTeste.
INSTANTIATE_TEST_SUITE_P(Servidores, LayoutsRemessa, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
