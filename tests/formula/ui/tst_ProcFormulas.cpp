// The formula run screen, driven offscreen on both servers: kinds, the
// dictionary grid and its filter, the refusals before a run, a run over
// filtered debts, the progress window and the step debugger.

#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "AuxiliarFormula.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DM_Geral.h"
#include "DepuradorFormula.h"
#include "DialogosTeste.h"
#include "DicionarioDados.h"
#include "EntreguesTeste.h"
#include "ExecucaoLote.h"
#include "F_DebugEvaluate.h"
#include "F_ProcFormulas.h"
#include "F_Processo.h"
#include "GradeKolt.h"
#include "ImpressaoEscolhida.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "Parametros.h"
#include "ServicosDicionario.h"
#include "frmPrintGridConfig.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QPointer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Drives the formula run window against the servers of the parameter list: a fixture seeds the
// dictionary, debts and formulas by SQL, then the tests click the window's own buttons. The global
// Info is copied, changed and put back, since the window finds its library and its log folder
// through it. Registered factory callbacks and TDialogosTeste answer and record the dialogs, so no
// step waits for a user. Results are read back from the grid, the audit table, the log file and
// the debts' totals. The debugger tests act from a QTimer started beforehand, because the click on
// btProcessar returns only when the run is over.
class ProcFormulas : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The formulas a new database ships would take the codes and the
        // lists the tests give their own formulas.
        SemFormulasEntregues(AliasPadrao);
        // A fatal failure here leaves SetUp at once; GoogleTest then skips the test body but still
        // calls TearDown.
        ASSERT_TRUE(TemQApplication());
        // Info is global and the tests overwrite its path, so the whole structure is copied here
        // and put back in TearDown.
        FInfo = Info;
        Info.Competencia.clear();
        // The formulas' functions library is loaded from where it is built.
        Info.Caminho = QStringLiteral(KOLT_PASTA_BIBLIOTECAS "/");
        FDados = std::make_unique<TDM_Geral>();
        FPasta = PastaTemporariaTeste(QStringLiteral("procformulas"));

        // Empties the table's dictionary except for D029, so the rows inserted next cannot
        // duplicate shipped ones and the grid has four known columns. D029 stays because the
        // update kind's fixed filter, D029 = 0, is built on it.
        Banco().Executar(QStringLiteral("delete from UVE_DICIONARIO_DADOS where TABELA = 'KOLT_LDivida' "
                                        "and NOME_CAMPO not in ('D029')"));
        // The label is part of the expected results: the error log names a failing debt as "Código
        // da Dívida : 4".
        Campo("D000", "Código da Dívida", "N", 1);
        Campo("D001", "Exercício", "C", 2);
        Campo("D010", "Total", "N", 4);
        // Puts the kept field in position 3, the gap the Campo calls leave between D001 (2) and
        // D010 (4).
        Banco().Executar(QStringLiteral("update UVE_DICIONARIO_DADOS set ORDEM_GRID = 3, APRESENTACAO = 3 "
                                        "where TABELA = 'KOLT_LDivida' and NOME_CAMPO = 'D029'"));
        // Inserted only into an empty table, so a client row that the database already brings is
        // kept and not doubled.
        if (Banco().Valor(QStringLiteral("select count(*) from UVE_CLIENTES")).toInt() == 0)
            Banco().Executar(QStringLiteral("insert into UVE_CLIENTES (NOME) values ('Prefeitura')"));
        if (Banco().Valor(QStringLiteral("select count(*) from UVE_DICIONARIO_TABELAS where TABELA = 'KOLT_LDivida'")).toInt() == 0)
            Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_TABELAS (TABELA, DESCRICAO) values ('KOLT_LDivida', 'Dívidas')"));
        // Runs after the conditional insert so that it covers both cases: a row that was already
        // there and the one just inserted, which names no key field.
        Banco().Executar(QStringLiteral("update UVE_DICIONARIO_TABELAS set CAMPO_CHAVE = 'D000' where TABELA = 'KOLT_LDivida'"));
        // The table may already exist on one server and not on the other, and creating it twice
        // would fail.
        if (!ExisteTabelaTeste(QStringLiteral("UVE_ERROS_FORMULAS")))
            Banco().Executar(QStringLiteral("create table UVE_ERROS_FORMULAS (MODULO varchar(4), CODIGO_FORMULA integer, "
                                            "IDENTIFICACAO varchar(60), ERRO integer, COMPLEMENTO varchar(200))"));
        // Debts 1, 3 and 4 get year 2020 and debt 2 gets 2021; only debt 3 has D029 = 1. The open
        // debts are therefore 1, 2 and 4, and the open debts of 2020 are 1 and 4, the sets the
        // tests expect.
        for (int d = 1; d <= 4; ++d)
            Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D029) values (%1, '%2', %3)")
                                 .arg(d)
                                 .arg(d == 2 ? QStringLiteral("2021") : QStringLiteral("2020"))
                                 .arg(d == 3 ? 1 : 0));
    }

    void TearDown() override
    {
        // The registered callback is held by the factory and not by the fixture, so it would
        // otherwise still answer in the next test.
        TFabrica<IDialogoFiltro>::Remover();
        // The data module goes before Info is restored and before the base class tears down, the
        // reverse of the order in SetUp.
        FDados.reset();
        Info = FInfo;
        TesteBanco::TearDown();
    }

    // Looks the table up in the server's own catalogue. Firebird stores unquoted names in upper
    // case while PostgreSQL folds them to lower case, hence upper() on that side only. The name
    // must be passed in upper case to match on either server.
    bool ExisteTabelaTeste(const QString &tabela)
    {
        return Banco()
                   .Valor(Postgres() ? QStringLiteral("select count(*) from information_schema.tables where "
                                                      "upper(table_name) = '%1'")
                                           .arg(tabela)
                                     : QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = '%1'")
                                           .arg(tabela))
                   .toInt()
               > 0;
    }

    // Adds one numeric or text column to the debts' dictionary. The order fills %4, which occurs
    // twice, so the grid position and APRESENTACAO are equal. The values are pasted into the SQL
    // text, so a label must not contain an apostrophe.
    void Campo(const char *nome, const char *rotulo, const char *tipo, int ordem)
    {
        Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, "
                                        "TIPO_DADO, ORDEM_GRID, APRESENTACAO, TAMANHO, DECIMAIS) values ('KOLT_LDivida', "
                                        "'%1', '%2', '%3', 0, %4, %4, 10, 0)")
                             .arg(QString::fromUtf8(nome), QString::fromUtf8(rotulo), QString::fromUtf8(tipo))
                             .arg(ordem));
    }

    // A formula of the module: its header and its lines.
    void Formula(int codigo, int tipo, const char *nome, std::initializer_list<std::pair<const char *, const char *>> linhas)
    {
        // The name is pasted between quotes and so must not contain an apostrophe; the lines below
        // are bound as parameters and may.
        Banco().Executar(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, "
                                        "TABELA, ATIVO) values (%1, 'KOLT', '%2', %3, '', 'KOLT_LDivida', 1)")
                             .arg(codigo)
                             .arg(QString::fromUtf8(nome))
                             .arg(tipo));
        int ordem = 0;
        for (const auto &[resultado, expressao] : linhas) {
            // Raised before use, so lines are numbered from 1 in the order the test lists them. A
            // jump test depends on that order.
            ++ordem;
            TConsulta insercao(AliasPadrao);
            // Parameters are needed here because an expression can hold quotes itself, as
            // '::GOTO=FIM' does in the debugger test.
            insercao.Preparar(QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, "
                                             "EXPRESSAO) values (:REF, :CODIGO, :ORDEM, :RESULTADO, :EXPRESSAO)"));
            insercao.Vincular(QStringLiteral("REF"), codigo * 100 + ordem);
            insercao.Vincular(QStringLiteral("CODIGO"), codigo);
            insercao.Vincular(QStringLiteral("ORDEM"), ordem);
            insercao.Vincular(QStringLiteral("RESULTADO"), QString::fromUtf8(resultado));
            insercao.Vincular(QStringLiteral("EXPRESSAO"), QString::fromUtf8(expressao));
            insercao.Executar();
        }
    }

    // The update formula every test runs: all its obligatory outputs.
    void FormulaAtualizacao(int codigo, const char *nome)
    {
        // Constant expressions keep the result independent of the debt's instalments, so this
        // formula also runs over debts that have none. Leaving out an obligatory output makes the
        // window refuse the run, as RecusasAntesDaExecucao shows with P_CORRECAO.
        Formula(codigo, 2, nome, {{"P_MULTA", "1"}, {"P_JUROS", "2"}, {"P_CORRECAO", "3"}, {"P_GARE", "0"},
                                  {"P_GRU", "0"}, {"P_HONORARIOS", "0"}, {"P_CORRIGIDO", "4"}, {"P_JUROS_CONT", "0"}});
    }

    // The filter dialog confirms this condition.
    static void Filtrar(const QString &condicao)
    {
        // The condition is captured by value because the callback runs later, when btFiltrar is
        // clicked. It stays registered until replaced or removed, so further clicks on btFiltrar
        // confirm the same condition again.
        TFabrica<IDialogoFiltro>::RegistrarChamada([condicao](TConstrutorDeFiltro &construtor) {
            construtor.LinhaRetornoSQL = condicao;
            construtor.LinhaApres = condicao;
            // Marks the dialog as confirmed; the two lines above are what the window then reads as
            // the condition and as its readable form.
            construtor.AcaoBotao = 1;
        });
    }

    // Collects the D000 values by walking the data set itself, so the cursor moves and has to be
    // put back. The sort compares text, which would place "10" before "2"; the debts here have one
    // digit, so the order is also numeric.
    QStringList Chaves(TConjuntoDados *dados)
    {
        QStringList chaves;
        // A missing or closed data set gives an empty list, so a comparison fails with a readable
        // difference and not with a crash.
        if (!dados || !dados->Ativo())
            return chaves;
        // Remembered because the cursor is the window's own current record, which an "Individual"
        // run depends on.
        const int atual = dados->Linha();
        for (int i = 0; i < dados->Quantidade(); ++i) {
            dados->IrPara(i);
            chaves.append(dados->Valor(QStringLiteral("D000")).toString());
        }
        // An empty data set has no current row to return to, which shows as a negative index.
        if (atual >= 0)
            dados->IrPara(atual);
        // The grid's order is the server's.
        std::sort(chaves.begin(), chaves.end());
        return chaves;
    }

    // Returns the audit lines that contain the fragment, ordered by REFERENCIAL so that tests can
    // compare them by position. The fragment goes inside a LIKE pattern, where % and _ would act
    // as wildcards.
    QStringList Auditoria(const QString &trecho)
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA where OCORRENCIA like :T order by REFERENCIAL"));
        consulta.Vincular(QStringLiteral("T"), QLatin1Char('%') + trecho + QLatin1Char('%'));
        consulta.Executar();
        QStringList linhas;
        // The text is trimmed so that padding from the server cannot break an exact comparison.
        while (consulta.Proximo())
            linhas.append(consulta.Valor(0).toString().trimmed());
        return linhas;
    }

    // The global as it was before the test, written back in TearDown.
    TInfo FInfo;
    std::unique_ptr<TDM_Geral> FDados;
    // Takes the place of Info.Caminho in tests that write a log or need a folder without the
    // library.
    std::unique_ptr<QTemporaryDir> FPasta;
};

TEST_P(ProcFormulas, TiposGradeVaziaAteFiltrarEAuditoriaDoFiltro)
{
    // Created before the window and alive for the whole test, as is the recorder of dialogs below
    // it.
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_PFORM")});
    TDialogosTeste dialogos;
    FormulaAtualizacao(1, "Atualiza");
    {
        TF_ProcFormulas janela;
        EXPECT_EQ(janela.windowTitle(), QStringLiteral("Processar Fórmulas"));
        ASSERT_EQ(janela.cbTipo->count(), 1);
        EXPECT_EQ(janela.cbTipo->itemText(0), QStringLiteral("Atualização"));
        janela.show();
        // The formula list is already filled and its first entry chosen once the window is shown,
        // with no click from the test.
        EXPECT_EQ(janela.cbFormula->currentText(), QStringLiteral("Atualiza"));
        // Nothing listed until a filter is confirmed.
        ASSERT_NE(janela.Grade(), nullptr);
        EXPECT_EQ(janela.Grade()->Quantidade(), 0);
        EXPECT_TRUE(janela.btProcessar->isEnabled());

        // A condition that is true for all rows, so whatever is still missing from the grid was
        // removed by the kind's own filter.
        Filtrar(QStringLiteral("(0=0)"));
        janela.btFiltrar->click();
        // Only the kind's fixed filter: the open debts (debt 3 is not).
        EXPECT_EQ(Chaves(janela.Grade()), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")}));
        // Narrows the open debts 1, 2 and 4 to year 2020, which drops debt 2.
        Filtrar(QStringLiteral("A.D001 = '2020'"));
        janela.btFiltrar->click();
        EXPECT_EQ(Chaves(janela.Grade()), (QStringList{QStringLiteral("1"), QStringLiteral("4")}));
        janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("F_ProcFormulas.png")));
        // The fragment matches both "Desativou o Filtro" and "Ativou o Filtro". Confirming (0=0)
        // is recorded as switching the filter off, and the second condition as switching it on,
        // which gives two lines in that order.
        const QStringList linhas = Auditoria(QStringLiteral("o Filtro"));
        ASSERT_EQ(linhas.size(), 2);
        EXPECT_EQ(linhas.at(0), QStringLiteral("Formulário: Processar Fórmulas || Desativou o Filtro"));
        // The recorded condition joins the kind's fixed filter with the one confirmed, the latter
        // in parentheses, and the count of 2 stands for debts 1 and 4.
        EXPECT_EQ(linhas.at(1), QStringLiteral("Formulário: Processar Fórmulas || Ativou o Filtro (D029 = 0 AND "
                                               "(A.D001 = '2020')). Resultado 2 registros"));
        janela.close();
    }

    // With EFRMCANC "S" the cancellation kind is offered too.
    if (!ParametroGrava(QStringLiteral("KOLT"), QStringLiteral("EFRMCANC"), QStringLiteral("S")))
        NovoParametro(QStringLiteral("KOLT"), QStringLiteral("EFRMCANC"), QStringLiteral("Cancelamento"),
                      QStringLiteral("C"), 1, 0, QStringLiteral("S"), QStringLiteral("S"), QString(), QString(),
                      QString(), QString());
    // A second window is needed because the kinds are already in the list when construction ends;
    // the parameter had to be saved before this line.
    TF_ProcFormulas janela;
    ASSERT_EQ(janela.cbTipo->count(), 2);
    EXPECT_EQ(janela.cbTipo->itemText(1), QStringLiteral("Cancelamento de Acordos de Execução Fiscal"));
    // Lista_Ti runs parallel to cbTipo: position 0 is kind 2 and position 1 is kind 5, the same
    // numbers the formulas store in TIPO.
    EXPECT_EQ(janela.Lista_Ti, (QList<int>{2, 5}));
}

// Walks through three refusals in one window. Each adds exactly one message, so the growing count
// proves that the last click, and not an earlier one, produced the text being compared.
TEST_P(ProcFormulas, RecusasAntesDaExecucao)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_PFORM")});
    TDialogosTeste dialogos;
    // Only two of the outputs an update formula must set are given; P_CORRECAO is the first one
    // missing and so the one the message names.
    Formula(1, 2, "Incompleta", {{"P_MULTA", "1"}, {"P_JUROS", "2"}});
    // Kind 5, so this formula belongs to the second entry of cbTipo and plays no part until that
    // entry is chosen.
    Formula(2, 5, "Cancela", {{"P_MULTA", "1"}});
    if (!ParametroGrava(QStringLiteral("KOLT"), QStringLiteral("EFRMCANC"), QStringLiteral("S")))
        NovoParametro(QStringLiteral("KOLT"), QStringLiteral("EFRMCANC"), QStringLiteral("Cancelamento"),
                      QStringLiteral("C"), 1, 0, QStringLiteral("S"), QStringLiteral("S"), QString(), QString(),
                      QString(), QString());
    TF_ProcFormulas janela;
    janela.show();

    // Nothing filtered yet.
    janela.btProcessar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Filtro inválido"));

    Filtrar(QStringLiteral("A.D000 = 1"));
    janela.btFiltrar->click();
    // With one debt listed, the next refusal cannot come from an empty grid and must come from the
    // formula.
    ASSERT_EQ(janela.Grade()->Quantidade(), 1);
    janela.btProcessar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens.at(1).texto,
              QStringLiteral("O parâmetro [ P_CORRECAO ] não foi inicializado, este parâmetro é obrigatório."));

    // The cancellation kind processes carnês: it must name its tributes.
    janela.cbTipo->setCurrentIndex(1);
    // No new condition is registered: the callback from the earlier Filtrar call answers again,
    // now for the cancellation kind.
    janela.btFiltrar->click();
    janela.btProcessar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 3);
    EXPECT_EQ(dialogos.mensagens.at(2).texto,
              QStringLiteral("Você deve selecionar quais tributos esta fórmula deve processar."));
    // A refused run must leave no trace in the audit, since that line is reserved for runs that
    // went ahead.
    EXPECT_TRUE(Auditoria(QStringLiteral("Processou")).isEmpty());
}

TEST_P(ProcFormulas, ExecucaoMensagemFinalEAuditoria)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_PFORM")});
    TDialogosTeste dialogos;
    FormulaAtualizacao(7, "Atualiza");
    // The chooser of layouts, as the layouts library installs it.
    QList<int> tipos;
    QStringList impressos;
    // The callback holds references to locals of this test, so it has to be removed before they go
    // out of scope. It copies the keys at the moment of printing, while the data set is at hand.
    TFabrica<IImprimirComEscolha>::RegistrarChamada([&](int tipo, TConjuntoDados &dados, const QString &) {
        tipos.append(tipo);
        impressos = Chaves(&dados);
        return 5;
    });
    TF_ProcFormulas janela;
    janela.show();
    // Changed only after show(), because the functions library is loaded from the old path when
    // the window appears. From here on, a log would go to the temporary folder.
    Info.Caminho = FPasta->path() + QLatin1Char('/');
    // Printing before a run is refused, because it works on the records a run has gathered.
    janela.btImprimir->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).texto,
              QStringLiteral("Não foi possível imprimir, pois está faltando a montagem dos dados!"));
    Filtrar(QStringLiteral("A.D001 = '2020'"));
    janela.btFiltrar->click();
    janela.btProcessar->click();
    janela.btImprimir->click();
    // Removed by hand, as TearDown takes back only the filter dialog's callback.
    TFabrica<IImprimirComEscolha>::Remover();
    // Labels ("Etiqueta", kind 3) over the records of the run.
    EXPECT_EQ(tipos, QList<int>{3});
    // The filter leaves debts 1 and 4, and the print receives the same two.
    EXPECT_EQ(impressos, (QStringList{QStringLiteral("1"), QStringLiteral("4")}));
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_TRUE(dialogos.mensagens.last().texto.startsWith(QStringLiteral("Processo concluído para ")))
        << dialogos.mensagens.last().texto.toStdString();
    // One line only: the refused print and the later successful one add nothing that contains
    // "Processou".
    EXPECT_EQ(Auditoria(QStringLiteral("Processou")),
              QStringList{QStringLiteral("Processou a Fórmula 'Atualiza', Tipo 'Atualização' e Código : 7")});
    // The grid shows what it showed.
    EXPECT_EQ(Chaves(janela.Grade()), (QStringList{QStringLiteral("1"), QStringLiteral("4")}));
    // Without errors no log is written.
    EXPECT_FALSE(QDir(Info.Caminho + QStringLiteral("DATA/KOLT")).exists(QStringLiteral("Log da Fórmula Atualiza.txt")));
}

// Debts 1 (tax 100) and 4 (tax 50, where the formula divides by zero) of
// 2020, with one active instalment each and one cancelled.
class ProcFormulasDividas : public ProcFormulas
{
protected:
    void SetUp() override
    {
        // The base fixture must come first, as it inserts the debts that the instalments below
        // refer to.
        ProcFormulas::SetUp();
        Parcela(1, 11, 100);
        Parcela(4, 41, 50);
        // The cancelled instalment carries a tax of 500 so that counting it by mistake would show:
        // debt 1 would come to far more than the 110 the tests expect.
        Banco().Executar(QStringLiteral("insert into KOLT_DETALHE (REF_LDIVIDA, REF_PARCELA, PARCELA, VALOR_IMPOSTO, "
                                        "STATUS) values (1, 12, 2, 500, 1)"));
        Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D016 = 'N', D038 = 0"));
    }

    // Adds instalment number 1 with status 0, the active one, due in March 2020. All amounts other
    // than the tax are zero, so a debt's total is the tax plus what the formula sets.
    void Parcela(int divida, int referencia, double imposto)
    {
        Banco().Executar(QStringLiteral("insert into KOLT_DETALHE (REF_LDIVIDA, REF_PARCELA, PARCELA, VENCIMENTO, "
                                        "VALOR_IMPOSTO, VALOR_TAXA, STATUS, MULTA, JUROS, CORRECAO, DESCONTO) values "
                                        "(%1, %2, 1, '2020-03-10 00:00:00', %3, 0, 0, 0, 0, 0, 0)")
                             .arg(divida)
                             .arg(referencia)
                             .arg(imposto));
    }

    // Reads the stored total. A null converts to 0, so this cannot tell an unwritten total from a
    // zero one; where that matters the test asks for isNull() itself.
    double Total(int divida)
    {
        return Banco().Valor(QStringLiteral("select D010 from KOLT_LDIVIDA where D000 = %1").arg(divida)).toDouble();
    }

    // The window shown, the library loaded; then the log goes to a folder
    // of the test's own.
    void Abrir(TF_ProcFormulas &janela, const QString &filtro)
    {
        // show() must precede the change of path below: the other way round, the library would be
        // looked for in the temporary folder and the window would close, as
        // SemBibliotecaAJanelaFecha checks.
        janela.show();
        Info.Caminho = FPasta->path() + QLatin1Char('/');
        Filtrar(filtro);
        janela.btFiltrar->click();
    }
};

TEST_P(ProcFormulasDividas, ExecucaoComErroRegistraOLogEContinua)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_PFORM")});
    TDialogosTeste dialogos;
    // For debt 1 the first line gives 1 / (100 - 50) and the fine is 100 * 0.1 = 10. For debt 4 it
    // is 1 / (50 - 50), a division by zero. That line comes first, so the failure happens before
    // an output is set.
    Formula(7, 2, "Atualiza", {{"T_X", "1 / (I_Valor_Imposto - 50)"}, {"P_MULTA", "I_Valor_Imposto * 0.1"},
                               {"P_JUROS", "0"}, {"P_CORRECAO", "0"}, {"P_GARE", "0"}, {"P_GRU", "0"},
                               {"P_HONORARIOS", "0"}, {"P_CORRIGIDO", "0"}, {"P_JUROS_CONT", "0"}});
    TF_ProcFormulas janela;
    Abrir(janela, QStringLiteral("A.D001 = '2020'"));
    ASSERT_EQ(Chaves(janela.Grade()), (QStringList{QStringLiteral("1"), QStringLiteral("4")}));
    janela.btProcessar->click();

    // Tax 100 plus fine 10; the cancelled instalment of 500 is left out.
    EXPECT_DOUBLE_EQ(Total(1), 110.0);
    // The failed debt gets no total, yet the run carries on and still counts it among the 2
    // records of the final message.
    EXPECT_DOUBLE_EQ(Total(4), 0.0);
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    const QString final = dialogos.mensagens.last().texto;
    // The text stops after the first digit of the seconds, so a run of up to nine seconds passes.
    EXPECT_TRUE(final.startsWith(QStringLiteral("Processo concluído para 2 registros em 00:00:0"))) << final.toStdString();
    EXPECT_TRUE(final.endsWith(QStringLiteral("\r\rOcorrências com erros: 1"))) << final.toStdString();
    ASSERT_EQ(janela.Log.size(), 1);
    EXPECT_TRUE(janela.Log.at(0).startsWith(QStringLiteral("Código da Dívida : 4 Erro: "))) << janela.Log.at(0).toStdString();
    // The log's path is Info.Caminho followed by DATA/KOLT and the formula's name; the folders
    // were not there before the run.
    QFile log(FPasta->path() + QStringLiteral("/DATA/KOLT/Log da Fórmula Atualiza.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The file is one heading line followed by the entries of Log, each closed by a line feed.
    // With one error that is exactly two lines.
    EXPECT_EQ(QString::fromUtf8(log.readAll()), QStringLiteral("REGISTROS COM ERRO****************\n") + janela.Log.at(0)
                                                    + QStringLiteral("\n"));
    EXPECT_EQ(janela.mmErros->toPlainText().split(QLatin1Char('\n')).value(1), janela.Log.at(0));

    // "Individual": the current debt only.
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D010 = null"));
    // Makes debt 1 the current record, the one "Individual" is to process. The totals were set to
    // null just before, so a value found afterwards can only come from this second run.
    ASSERT_TRUE(janela.Grade()->Localizar(QStringLiteral("D000"), 1));
    janela.ckIndividual->setChecked(true);
    janela.btProcessar->click();
    EXPECT_TRUE(dialogos.mensagens.last().texto.startsWith(QStringLiteral("Processo concluído para 1 registros em ")))
        << dialogos.mensagens.last().texto.toStdString();
    // Debt 4, the one that fails, is not evaluated this time, so the error count from the first
    // run must not reappear.
    EXPECT_FALSE(dialogos.mensagens.last().texto.contains(QStringLiteral("Ocorrências")));
    EXPECT_DOUBLE_EQ(Total(1), 110.0);
    // Asked with isNull() because Total() would return 0 either way.
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select D010 from KOLT_LDIVIDA where D000 = 4")).isNull());
    // The run leaves the cursor on the debt the clerk had chosen.
    EXPECT_EQ(janela.Grade()->Valor(QStringLiteral("D000")).toInt(), 1);
}

TEST_P(ProcFormulasDividas, DepuradorPassoAPassoAvaliarECancelar)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_PFORM")});
    TDialogosTeste dialogos;
    // Line by line: T_A = 2, P_MULTA = 2 * 5 = 10, then the value '::GOTO=FIM' jumps to the line
    // ":FIM". The line that would set P_JUROS to 99 is skipped, and the one after the label sets
    // it to 1.
    Formula(8, 2, "Passos", {{"T_A", "2"}, {"P_MULTA", "T_A * 5"}, {"X", "'::GOTO=FIM'"}, {"P_JUROS", "99"},
                             {":FIM", ""}, {"P_JUROS", "1"}, {"P_CORRECAO", "0"}, {"P_GARE", "0"}, {"P_GRU", "0"},
                             {"P_HONORARIOS", "0"}, {"P_CORRIGIDO", "0"}, {"P_JUROS_CONT", "0"}});
    TF_ProcFormulas janela;
    Abrir(janela, QStringLiteral("A.D001 = '2020'"));
    // This box makes the run stop in the debugger at each debt and wait there for a button.
    janela.ckAcompanhamento->setChecked(true);

    // What the clerk does at each evaluation the debugger opens.
    int avaliacoes = 0;
    QStringList valores;
    QString linhaDepoisDoSalto, avaliado, modificado;
    int controle = -1;
    int passosImpressos = 0;
    QList<TImpressaoGrade> impressoes;
    // Keeps the print job in a list in place of opening a preview, which would wait for a user.
    TFabrica<IVisualizacaoImpressao>::RegistrarChamada([&impressoes](QWidget *, const TImpressaoGrade &impressao) {
        impressoes.append(impressao);
    });
    QTimer roteiro;
    roteiro.setInterval(5);
    // The test's clicks have to come from a timer, because the debugger waits inside the click on
    // btProcessar and the lines after that click run only at the end.
    QObject::connect(&roteiro, &QTimer::timeout, [&] {
        // Ticks that fall between evaluations, or before the first, are ignored.
        if (!janela.Depurador->Rodando())
            return;
        // Counts evaluations and not ticks, because both branches below end by releasing the
        // debugger from the evaluation it is in.
        ++avaliacoes;
        if (avaliacoes == 1) {
            // Three steps: T_A, P_MULTA and the jump. The debugger then stands on ":FIM" with that
            // line not yet run.
            for (int i = 0; i < 3; ++i)
                janela.Depurador->btLinha->click();
            linhaDepoisDoSalto = janela.Depurador->Linhas().Valor(QStringLiteral("Resultado")).toString();
            // Read now, while only three steps have results; printing finishes the evaluation and
            // adds the rest.
            for (int i = 0; i < janela.Depurador->Resultados().Quantidade(); ++i) {
                janela.Depurador->Resultados().IrPara(i);
                valores.append(janela.Depurador->Resultados().Valor(QStringLiteral("Valor")).toString());
            }
            janela.Depurador->MostrarAvaliador();
            // The evaluator works with the variables as they stand at this step, so T_A * 3 is 2 *
            // 3 = 6.
            janela.Depurador->Avaliador()->edExpressao->setText(QStringLiteral("T_A * 3"));
            janela.Depurador->Avaliador()->btAvaliar->click();
            avaliado = janela.Depurador->Avaliador()->edResultado->text();
            janela.Depurador->Avaliador()->edExpressao->setText(QStringLiteral("P_MULTA"));
            janela.Depurador->Avaliador()->edNovoValor->setText(QStringLiteral("7"));
            // Replaces the computed fine of 10 by 7 in the running evaluation; the total checked
            // at the end shows that the rest of the formula keeps it.
            janela.Depurador->Avaliador()->btModificar->click();
            modificado = janela.Depurador->Avaliador()->edResultado->text();
            janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("F_ProcFormulas_Debug.png")));
            janela.Depurador->Avaliador()->grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("F_DebugEvaluate.png")));
            // "Imprimir" finishes the evaluation first when asked to.
            dialogos.respostas.enqueue(true);
            // Arranged before Imprimir() is called, since the configuration dialog is modal and
            // the call would not return until it is closed.
            QuandoAbrir<TfrmPrintGridConfig>([](TfrmPrintGridConfig *configuracao) { configuracao->btnImprimir->click(); });
            janela.Depurador->Imprimir();
            passosImpressos = janela.Depurador->Resultados().Quantidade();
            // Ends this debt's evaluation and lets the run move on to debt 4.
            janela.Depurador->btRegistro->click();
            controle = janela.Depurador->Controle();
        } else {
            // Cancels in debt 4's evaluation, which keeps that debt out of the final count.
            janela.Depurador->btCancelarDebug->click();
        }
    });
    roteiro.start();
    // Blocks for the whole run while the timer plays the clerk; the values captured above are
    // checked only afterwards.
    janela.btProcessar->click();
    roteiro.stop();

    // The jump line shows a description of the jump as its value, not the raw '::GOTO=FIM' text.
    EXPECT_EQ(valores, (QStringList{QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("[Salto para FIM]")}));
    EXPECT_EQ(linhaDepoisDoSalto, QStringLiteral(":FIM"));
    EXPECT_EQ(avaliado, QStringLiteral("6"));
    EXPECT_EQ(modificado, QStringLiteral("7"));
    EXPECT_EQ(controle, 1);
    TFabrica<IVisualizacaoImpressao>::Remover();
    // The three steps and the eight lines from ":FIM" to the end.
    EXPECT_EQ(passosImpressos, 11);
    ASSERT_EQ(impressoes.size(), 1);
    // The title may sit on the left or in the centre of the heading; either is accepted.
    EXPECT_TRUE(impressoes.at(0).Cabecalho.Esquerda.contains(QStringLiteral("Consulta KOLT"))
                || impressoes.at(0).Cabecalho.Centro.contains(QStringLiteral("Consulta KOLT")));
    ASSERT_FALSE(dialogos.perguntas.isEmpty());
    EXPECT_EQ(dialogos.perguntas.at(0), QStringLiteral("Finalizar o cálculo do registro antes da Impressão?"));
    // The second debt's evaluation was cancelled: only the first counts,
    // with the fine the clerk set (7) and the interest after the jump (1).
    EXPECT_EQ(avaliacoes, 2);
    // Tax 100 + fine 7 + interest 1. Without the change in the evaluator it would be 111, and
    // without the jump the 99 would have been run first.
    EXPECT_DOUBLE_EQ(Total(1), 108.0);
    EXPECT_TRUE(dialogos.mensagens.last().texto.startsWith(QStringLiteral("Processo concluído para 1 registros em ")))
        << dialogos.mensagens.last().texto.toStdString();
    EXPECT_FALSE(janela.Depurador->Rodando());
}

// While the clerk follows a run in the debugger the window stays live: a
// second "Processar" is refused with a message and the run goes on.
TEST_P(ProcFormulasDividas, SegundoProcessamentoRecusadoDuranteOPrimeiro)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_PFORM")});
    TDialogosTeste dialogos;
    Formula(10, 2, "Uma vez", {{"P_MULTA", "1"}, {"P_JUROS", "0"}, {"P_CORRECAO", "0"}, {"P_GARE", "0"}, {"P_GRU", "0"},
                               {"P_HONORARIOS", "0"}, {"P_CORRIGIDO", "0"}, {"P_JUROS_CONT", "0"}});
    TF_ProcFormulas janela;
    Abrir(janela, QStringLiteral("A.D001 = '2020'"));
    janela.ckAcompanhamento->setChecked(true);

    // These are filled in by the timer during the run and checked once it has ended.
    int avaliacoes = 0;
    bool habilitadoDurante = true;
    bool processandoDurante = false;
    QTimer roteiro;
    roteiro.setInterval(5);
    QObject::connect(&roteiro, &QTimer::timeout, [&] {
        if (!janela.Depurador->Rodando())
            return;
        // The state is sampled only at the first evaluation; the later one merely lets the run
        // finish.
        if (++avaliacoes == 1) {
            habilitadoDurante = janela.btProcessar->isEnabled();
            processandoDurante = janela.Processando();
            janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("F_ProcFormulas_Processando.png")));
            // A click that got through before the button was disabled.
            emit janela.btProcessar->clicked();
        }
        // Outside the condition, so both evaluations are released; otherwise the run would wait at
        // the second debt.
        janela.Depurador->btRegistro->click();
    });
    roteiro.start();
    janela.btProcessar->click();
    roteiro.stop();

    EXPECT_FALSE(habilitadoDurante);
    EXPECT_TRUE(processandoDurante);
    // One evaluation for debt 1 and one for debt 4. Had the second request started a run of its
    // own, there would be more.
    EXPECT_EQ(avaliacoes, 2);
    // The refusal comes first, during the run, and the closing message second, with its full count
    // of 2 records.
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens.at(0).texto, TLoteUnico::Aviso);
    EXPECT_TRUE(dialogos.mensagens.at(1).texto.startsWith(QStringLiteral("Processo concluído para 2 registros em ")))
        << dialogos.mensagens.at(1).texto.toStdString();
    // The state and the button are both given back at the end, so that another run can be started.
    EXPECT_FALSE(janela.Processando());
    EXPECT_TRUE(janela.btProcessar->isEnabled());
}

// "Animar" goes on stepping into the next debt's evaluation by itself.
TEST_P(ProcFormulasDividas, AnimacaoSegueParaAProximaAvaliacao)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_PFORM")});
    TDialogosTeste dialogos;
    Formula(9, 2, "Anima", {{"P_MULTA", "1"}, {"P_JUROS", "0"}, {"P_CORRECAO", "0"}, {"P_GARE", "0"}, {"P_GRU", "0"},
                            {"P_HONORARIOS", "0"}, {"P_CORRIGIDO", "0"}, {"P_JUROS_CONT", "0"}});
    // Gives debt 4 the same tax as debt 1, so both come to 100 + 1 = 101. The cancelled instalment
    // changes too but is not counted.
    Banco().Executar(QStringLiteral("update KOLT_DETALHE set VALOR_IMPOSTO = 100"));
    TF_ProcFormulas janela;
    Abrir(janela, QStringLiteral("A.D001 = '2020'"));
    janela.ckAcompanhamento->setChecked(true);
    janela.Depurador->edIntervalo->setValue(100);
    int cliques = 0;
    QElapsedTimer relogio;
    QTimer roteiro;
    roteiro.setInterval(5);
    QObject::connect(&roteiro, &QTimer::timeout, [&] {
        if (!janela.Depurador->Rodando())
            return;
        // The button is clicked once only, in the first evaluation; reaching the second debt
        // without another click is what the test proves.
        if (cliques == 0) {
            ++cliques;
            // Started together with the only click, so elapsed() in the other branch never reads a
            // timer that has not been started.
            relogio.start();
            janela.Depurador->btAnimar->click();
        } else if (relogio.elapsed() > 20000) {
            janela.Depurador->btCancelarDebug->click();   // never reached when the animation works
        }
    });
    roteiro.start();
    janela.btProcessar->click();
    roteiro.stop();
    EXPECT_EQ(cliques, 1);
    EXPECT_DOUBLE_EQ(Total(1), 101.0);
    // Debt 4 is evaluated after debt 1, so its total shows that the animation went on by itself.
    EXPECT_DOUBLE_EQ(Total(4), 101.0);
    EXPECT_FALSE(janela.Depurador->Animando());
    EXPECT_TRUE(dialogos.mensagens.last().texto.startsWith(QStringLiteral("Processo concluído para 2 registros em ")))
        << dialogos.mensagens.last().texto.toStdString();
}

// GoogleTest treats a derived fixture as a suite of its own, so it needs its own instantiation
// besides the one of ProcFormulas.
INSTANTIATE_TEST_SUITE_P(Servidores, ProcFormulasDividas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

TEST_P(ProcFormulas, SemBibliotecaAJanelaFecha)
{
    TDialogosTeste dialogos;
    // Set before the window exists and pointing to a folder without the functions library, the
    // opposite order to that of Abrir.
    Info.Caminho = FPasta->path() + QLatin1Char('/');
    // Allocated on the heap because WA_DeleteOnClose makes the window delete itself when it
    // closes.
    auto *janela = new TF_ProcFormulas;
    // Becomes null if the window deletes itself, which lets the loop and the checks below avoid a
    // dangling pointer.
    QPointer<TF_ProcFormulas> guarda(janela);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->show();
    // Gives the window up to 20 rounds of events to close, and stops sooner once it is gone or
    // hidden.
    for (int i = 0; i < 20 && guarda && guarda->isVisible(); ++i)
        QApplication::processEvents();
    EXPECT_TRUE(!guarda || !guarda->isVisible());
    // Frees the window if it is still there; after it has deleted itself the pointer is null and
    // the delete does nothing.
    delete guarda.data();
}

INSTANTIATE_TEST_SUITE_P(Servidores, ProcFormulas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// A new database as the program builds it, with only a formula the clerk
// wrote: the dictionary it brings lists the debts, filters them and lets
// the run start.
class ProcFormulasBancoNovo : public TesteBanco
{
protected:
    // Differs from the set-up of ProcFormulas in leaving the dictionary, the table list and the
    // key field as the new database brings them, since those are what is being tested.
    void SetUp() override
    {
        TesteBanco::SetUp();
        // A new database whose clerks took out the formulas it ships.
        SemFormulasEntregues(AliasPadrao);
        ASSERT_TRUE(TemQApplication());
        FInfo = Info;
        Info.Competencia.clear();
        Info.Caminho = QStringLiteral(KOLT_PASTA_BIBLIOTECAS "/");
        FDados = std::make_unique<TDM_Geral>();
    }

    // Same order as in ProcFormulas: the callback first, then the data module, then the global.
    void TearDown() override
    {
        TFabrica<IDialogoFiltro>::Remover();
        FDados.reset();
        Info = FInfo;
        TesteBanco::TearDown();
    }

    TInfo FInfo;
    std::unique_ptr<TDM_Geral> FDados;
};

TEST_P(ProcFormulasBancoNovo, DicionarioDoBancoNovoListaFiltraEProcessa)
{
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_PFORM")});
    TDialogosTeste dialogos;
    {
        // No formula yet: nothing to list, nothing to say.
        TF_ProcFormulas vazia;
        // The window must cope with an empty formula list, staying silent where the refusal texts
        // of the other tests might be expected.
        vazia.show();
        EXPECT_TRUE(dialogos.mensagens.isEmpty()) << dialogos.mensagens.value(0).texto.toStdString();
    }
    Banco().Executar(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, "
                                    "TABELA, ATIVO) values (1, 'KOLT', 'Atualiza', 2, '', 'KOLT_LDivida', 1)"));
    int ordem = 0;
    // The eight outputs an update formula must set, all zero; one missing would have the run
    // refused.
    for (const char *saida : {"P_MULTA", "P_JUROS", "P_CORRECAO", "P_GARE", "P_GRU", "P_HONORARIOS", "P_CORRIGIDO",
                              "P_JUROS_CONT"}) {
        ++ordem;
        // %1 occurs twice and gives both the key and the order, which works because this is the
        // only formula in the table.
        Banco().Executar(QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                        "values (%1, 1, %1, '%2', '0')")
                             .arg(ordem)
                             .arg(QLatin1String(saida)));
    }
    for (int d = 1; d <= 3; ++d)
        Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D001, D029) values (%1, 'IPTU', %2)")
                             .arg(d)
                             .arg(d == 3 ? 1 : 0));

    TF_ProcFormulas janela;
    janela.show();
    EXPECT_TRUE(dialogos.mensagens.isEmpty()) << dialogos.mensagens.value(0).texto.toStdString();
    ASSERT_NE(janela.Grade(), nullptr);
    // Registered here directly, because Filtrar belongs to the other fixture. The condition lets
    // all rows through, so only the kind's own filter is at work.
    TFabrica<IDialogoFiltro>::RegistrarChamada([](TConstrutorDeFiltro &construtor) {
        construtor.LinhaRetornoSQL = QStringLiteral("(0=0)");
        construtor.LinhaApres = construtor.LinhaRetornoSQL;
        construtor.AcaoBotao = 1;
    });
    janela.btFiltrar->click();
    // The open debts: the kind's own filter leaves debt 3, in agreement, out.
    EXPECT_EQ(janela.Grade()->Quantidade(), 2);
    janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("F_ProcFormulas_banco_novo.png")));
    janela.btProcessar->click();
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    // Only the start of the message is compared, so the test says that the run went through, not
    // how many debts it counted.
    EXPECT_TRUE(dialogos.mensagens.last().texto.startsWith(QStringLiteral("Processo concluído para ")))
        << dialogos.mensagens.last().texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Servidores, ProcFormulasBancoNovo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// The progress window alone: the work runs once shown, and "Cancelar"
// asks before it stops the work.
TEST(ProcessoFormula, CancelarPerguntaAntes)
{
    ASSERT_TRUE(TemQApplication());
    TDialogosTeste dialogos;
    // The answers are taken in the order queued: the first question gets No, the second Yes.
    dialogos.respostas.enqueue(false);
    dialogos.respostas.enqueue(true);
    TF_Processo processo;
    EXPECT_EQ(processo.windowTitle(), QStringLiteral("Processando Fórmula"));
    QList<bool> vistos;
    // Set before exec(), which runs it. The references it captures stay valid because exec()
    // returns before the locals go out of scope.
    processo.Proc = [&] {
        processo.Progresso(0, 2, QStringLiteral("1"));
        // The question is asked and answered within this call, so terminou can be read on the next
        // line.
        processo.btCancelar->click();
        vistos.append(processo.terminou);   // answered No: goes on
        processo.Progresso(1, 2, QStringLiteral("2"));
        processo.btCancelar->click();
        vistos.append(processo.terminou);   // answered Yes
    };
    processo.exec();
    // The flag stays false after the No and turns true after the Yes; stopping is left to the
    // work, which has to look at it.
    EXPECT_EQ(vistos, (QList<bool>{false, true}));
    ASSERT_EQ(dialogos.perguntas.size(), 2);
    EXPECT_EQ(dialogos.perguntas.at(0), QStringLiteral("Confirma o cancelamento do processo ?"));
    // The bar takes its maximum from the second argument of Progresso, 2 in both calls.
    EXPECT_EQ(processo.ProgressBar1->maximum(), 2);
    EXPECT_TRUE(processo.terminou);
}

} // namespace
