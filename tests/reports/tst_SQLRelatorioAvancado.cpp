/*
 * Builds the advanced report's statement from a set of choices, runs it on each test server and
 * checks the columns and rows that come back. A test takes the base choices from Escolha, marks
 * more fields in them, turns them into a statement with Montar and reads it with Linhas. Rows are
 * compared as sorted text, so the order in which a server returns them does not matter. The tests
 * rely on the three debts that SetUp links to carnês 9001 to 9003, held in Dividas in the same
 * order.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "TabelasLiberadasTeste.h"
#include "Info.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "Dialeto.h"
#include "DialogosTeste.h"
#include "FiltroAtual.h"
#include "ServicosDicionario.h"
#include "SQLRelatorioAvancado.h"

#include <gtest/gtest.h>

#include <QHash>

// The advanced user report's statement: register fields, tributes,
// accounts, carnê and instalment fields over three debts with agreement
// carnês of their own, compared by the rows they give.

namespace tstSQLRelatorioAvancado {

using TLinha = QHash<QString, QString>;

// Index i ties the sample data together: debt Dividas[i] has carnê 9001 + i, tribute X(i + 1) and
// carnê status i. Index 1, for example, is carnê 9002 of tribute X2 with status 1. Changing one of
// these numbers changes the expected values in several tests.
class SQLRelatorioAvancado : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // The reports read only the tables granted to the user.
        LiberarTabelas(Info.Codigo_Usuario);
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select D000 from KOLT_LDIVIDA order by D000"));
        c.Executar();
        // The size is tested first, so reading stops after three debts. With fewer than three, the
        // assertion below ends the set-up before Dividas.at(i) could go out of range.
        while (Dividas.size() < 3 && c.Proximo())
            Dividas.append(c.Valor(0).toInt());
        ASSERT_EQ(Dividas.size(), 3);
        // Each debt's carnê of tribute X1, X2 or X3; the first carnê has two
        // instalments (statuses 1 and 13) and a movement of account 777.
        for (int i = 0; i < 3; ++i) {
            const QString tributo = QStringLiteral("X%1").arg(i + 1);
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO) values (:T, 'KOLT', :D)"),
                        {{QStringLiteral("T"), tributo}, {QStringLiteral("D"), QStringLiteral("Tributo %1").arg(i + 1)}});
            // The statuses 0, 1 and 2 are what the tests later read as "Sem Calculo", "Calculado"
            // and "Impresso".
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into KOLT_CARNES (REFERENCIAL, REFERENCIAL_DADOS, TRIBUTO, STATUS) "
                                       "values (:R, :D, :T, :S)"),
                        {{QStringLiteral("R"), 9001 + i}, {QStringLiteral("D"), Dividas.at(i)},
                         {QStringLiteral("T"), tributo}, {QStringLiteral("S"), i}});
            // The link is kept on both sides: the carnê holds its debt in REFERENCIAL_DADOS, and
            // the debt holds its carnê in D012.
            ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D012 = :R where D000 = :D"),
                        {{QStringLiteral("R"), 9001 + i}, {QStringLiteral("D"), Dividas.at(i)}});
        }
        // The instalment number comes from the key: 9101 - 9100 = 1 and 9102 - 9100 = 2. Both
        // belong to carnê 9001, so the other two carnês have no instalment.
        for (const auto &[ref, status] : {std::pair{9101, 1}, std::pair{9102, 13}})
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into KOLT_PARCELAS (REFERENCIAL, REFERENCIAL_CARNE, PARCELA, STATUS) "
                                       "values (:R, 9001, :P, :S)"),
                        {{QStringLiteral("R"), ref}, {QStringLiteral("P"), ref - 9100}, {QStringLiteral("S"), status}});
        Banco().Executar(
            QStringLiteral("insert into KOLT_MOVIMENTOS (REFERENCIAL_CARNE, CONTA, VALOR) values (9001, 777, 12.5)"));
    }

    // A field that is already selected. Type 0 is a plain column; another type also sets
    // DadosRelativos, and the caller then fills in the table or parameters that the type needs.
    static TCampoDicionario Campo(const QString &nome, const QString &descricao, int tipoDado = 0)
    {
        TCampoDicionario campo;
        campo.Nome = nome;
        campo.Descricao = descricao;
        campo.TipoCampo = QStringLiteral("C");
        campo.TipoDado = tipoDado;
        campo.DadosRelativos = tipoDado != 0;
        campo.Selecionar = true;
        return campo;
    }

    // The report over the register's key and origin, limited to the three
    // debts unless told otherwise.
    TEscolhaRelatorioAvancado Escolha(bool soAsTres = true) const
    {
        // Only the two register fields start out selected. The carnê, instalment and tribute lists
        // are offered in full but add no column until a test marks something in them.
        TEscolhaRelatorioAvancado escolha;
        escolha.Cadastro = {Campo(QStringLiteral("D000"), QStringLiteral("Referencial")),
                            Campo(QStringLiteral("D019"), QStringLiteral("Origem"))};
        escolha.Carnes = CriarCamposCarne();
        escolha.Parcelas = CriarCamposParcela();
        escolha.Adicionais = CriarCamposExecucao();
        escolha.Tributos = TributosDoRelatorio(AliasPadrao, QStringLiteral("KOLT"));
        // The condition is raw SQL and uses A, the statement's alias for the register table. A
        // test can extend it with " and ..." only when this limit is present, since otherwise the
        // text would start with "and".
        if (soAsTres)
            escolha.Condicao = QStringLiteral("A.D000 in (%1, %2, %3)").arg(Dividas.at(0)).arg(Dividas.at(1)).arg(Dividas.at(2));
        return escolha;
    }

    // The name must match exactly, including case. A name that is not in the list marks nothing
    // and gives no error, so a typing slip shows up only as a missing column.
    static void Marcar(TListaCampos &lista, const QString &campo)
    {
        for (TCampoRelatorio &linha : lista)
            if (linha.Campo == campo)
                linha.Selecionar = true;
    }

    // The dialect is taken from the connection, so the same choices give a statement suited to the
    // server under test.
    static TSentencaRelatorio Montar(const TEscolhaRelatorioAvancado &escolha)
    {
        return MontarRelatorioAvancado(escolha, TDialeto::DaConexao(AliasPadrao));
    }

    // Joins each column's name in the result and its label as "name=label", so one comparison
    // covers names, labels and their order.
    static QStringList Colunas(const TSentencaRelatorio &sentenca)
    {
        QStringList nomes;
        for (const TColunaRelatorio &coluna : sentenca.Colunas)
            nomes.append(coluna.Nome + u'=' + coluna.Rotulo);
        return nomes;
    }

    static QList<TLinha> Linhas(const TSentencaRelatorio &sentenca)
    {
        TConjuntoDados dados;
        AbrirRelatorio(dados, AliasPadrao, sentenca.SQL, 4);
        dados.LerTodas();
        QList<TLinha> linhas;
        for (dados.Primeiro(); !dados.Fim(); dados.Proximo()) {
            TLinha linha;
            for (const TColunaRelatorio &coluna : sentenca.Colunas) {
                const QVariant valor = dados.Valor(coluna.Nome);
                // A null is stored as an empty string, so the tests cannot tell a null from an
                // empty text.
                linha.insert(coluna.Nome, ValorNulo(valor) ? QString() : valor.toString());
            }
            linhas.append(linha);
        }
        return linhas;
    }

    static QStringList Valores(const QList<TLinha> &linhas, const QString &coluna)
    {
        QStringList valores;
        for (const TLinha &linha : linhas)
            valores.append(linha.value(coluna));
        // Sorted as text, numbers included, which is why Refs sorts its keys in the same way.
        valores.sort();
        return valores;
    }

    // Turns positions in Dividas into the keys expected in column D000. The sort is by text, as in
    // Valores: keys 9 and 10 would come out as "10", "9" in both lists and still match.
    QStringList Refs(std::initializer_list<int> indices) const
    {
        QStringList refs;
        for (int i : indices)
            refs.append(QString::number(Dividas.at(i)));
        refs.sort();
        return refs;
    }

    QList<int> Dividas;
};

TEST_P(SQLRelatorioAvancado, DoisCamposSemFiltro)
{
    const TSentencaRelatorio sentenca = Montar(Escolha(false));
    EXPECT_EQ(Colunas(sentenca), (QStringList{QStringLiteral("D000=Referencial"), QStringLiteral("D019=Origem")}));
    // The count must equal the whole table's, which shows that the statement neither drops debts
    // without a carnê nor repeats a debt.
    EXPECT_EQ(Linhas(sentenca).size(), InteiroOuZero(Banco().Valor(QStringLiteral("select count(*) from KOLT_LDIVIDA"))));
}

TEST_P(SQLRelatorioAvancado, LimiteDeLinhas)
{
    TEscolhaRelatorioAvancado escolha = Escolha(false);
    escolha.Limite = 5;
    EXPECT_EQ(Linhas(Montar(escolha)).size(), 5);
}

TEST_P(SQLRelatorioAvancado, TributosMarcados)
{
    TEscolhaRelatorioAvancado escolha = Escolha(false);
    // Assigns the mark for every tribute, so any other is cleared. With X1 and X3 marked, only
    // debts 0 and 2 are returned, and the tribute's name is added as a third column.
    for (TTributoRelatorio &tributo : escolha.Tributos)
        tributo.Selecionar = tributo.Tributo == QLatin1String("X1") || tributo.Tributo == QLatin1String("X3");
    const TSentencaRelatorio sentenca = Montar(escolha);
    EXPECT_EQ(Colunas(sentenca), (QStringList{QStringLiteral("D000=Referencial"), QStringLiteral("D019=Origem"),
                                              QStringLiteral("NOME_TRIBUTO=Tributo")}));
    const QList<TLinha> linhas = Linhas(sentenca);
    EXPECT_EQ(Valores(linhas, QStringLiteral("D000")), Refs({0, 2}));
    EXPECT_EQ(Valores(linhas, QStringLiteral("NOME_TRIBUTO")),
              (QStringList{QStringLiteral("Tributo 1"), QStringLiteral("Tributo 3")}));
}

TEST_P(SQLRelatorioAvancado, ContaComNomeAcentuado)
{
    TEscolhaRelatorioAvancado escolha = Escolha();
    escolha.Contas = {{777, QStringLiteral("Taxa Expedição"), QStringLiteral("Taxa de expediente")}};
    // The account is built from its number, name and description only, so it has to be marked
    // separately.
    escolha.Contas[0].Selecionar = true;
    const TSentencaRelatorio sentenca = Montar(escolha);
    // The column name is made from the account's name and number: accents are dropped, spaces
    // become underscores and 777 is added at the end. The label is the description, unchanged.
    EXPECT_EQ(Colunas(sentenca).last(), QStringLiteral("C_Taxa_Expedicao_777=Taxa de expediente"));
    // Only carnê 9001 has a movement in the account. The other two debts keep their rows with an
    // empty value, and empty strings sort first.
    EXPECT_EQ(Valores(Linhas(sentenca), QStringLiteral("C_Taxa_Expedicao_777")),
              (QStringList{QString(), QString(), QStringLiteral("12.5")}));
}

// The debts without a carnê give rows whose every column is blank: none
// reaches the grid, the carnês' rows all do.
TEST_P(SQLRelatorioAvancado, SemLinhaEmBranco)
{
    TEscolhaRelatorioAvancado escolha = Escolha(false);
    // With the register fields off, a debt without a carnê has nothing left to show, which is what
    // produces the blank rows this test is about.
    for (TCampoDicionario &campo : escolha.Cadastro)
        campo.Selecionar = false;
    Marcar(escolha.Carnes, QStringLiteral("DESCSTATUSCARNE"));
    escolha.Contas = {{777, QStringLiteral("Taxa"), QStringLiteral("Taxa de expediente")}};
    escolha.Contas[0].Selecionar = true;
    const QList<TLinha> linhas = Linhas(Montar(escolha));
    QStringList lidas;
    for (const TLinha &linha : linhas)
        lidas.append(linha.value(QStringLiteral("DescStatusCarne")) + u'/' + linha.value(QStringLiteral("C_Taxa_777")));
    lidas.sort();
    // A row needs just one filled column to stay: carnês 9002 and 9003 have no amount in account
    // 777 but still show their status.
    EXPECT_EQ(lidas, (QStringList{QStringLiteral("Calculado/"), QStringLiteral("Impresso/"),
                                  QStringLiteral("Sem Calculo/12.5")}));
}

// Carnê and instalment fields with their status texts; an instalment
// status without a text reads empty. Instalment and carnê columns of the
// same name keep their own values.
TEST_P(SQLRelatorioAvancado, CarneEParcelas)
{
    TEscolhaRelatorioAvancado escolha = Escolha();
    Marcar(escolha.Carnes, QStringLiteral("REFERENCIAL"));
    Marcar(escolha.Carnes, QStringLiteral("DESCSTATUSCARNE"));
    Marcar(escolha.Parcelas, QStringLiteral("REFERENCIAL"));
    Marcar(escolha.Parcelas, QStringLiteral("DESCSTATUSPARCELA"));
    const TSentencaRelatorio sentenca = Montar(escolha);
    // Both lists have a field called REFERENCIAL. The carnê's keeps the name, and the
    // instalment's, coming later, becomes REFERENCIAL_1; without the suffix the two values could
    // not be read apart by name.
    EXPECT_EQ(Colunas(sentenca),
              (QStringList{QStringLiteral("D000=Referencial"), QStringLiteral("D019=Origem"),
                           QStringLiteral("REFERENCIAL=Ref.Carne"),
                           QStringLiteral("DescStatusCarne=Descrição da Situação do Carnê"),
                           QStringLiteral("REFERENCIAL_1=Ref. Parcela"),
                           QStringLiteral("DescStatusParcela=Descrição da Situação da Parcela")}));
    QStringList lidas;
    for (const TLinha &linha : Linhas(sentenca))
        lidas.append(linha.value(QStringLiteral("REFERENCIAL")) + u'/' + linha.value(QStringLiteral("DescStatusCarne"))
                     + u'/' + linha.value(QStringLiteral("REFERENCIAL_1")) + u'/'
                     + linha.value(QStringLiteral("DescStatusParcela")));
    lidas.sort();
    // Carnê 9001 appears twice, once for each instalment, and status 13 of instalment 9102 has no
    // text. Carnês 9002 and 9003 have no instalments but keep one row each, with both instalment
    // columns empty.
    EXPECT_EQ(lidas, (QStringList{QStringLiteral("9001/Sem Calculo/9101/Pendente"), QStringLiteral("9001/Sem Calculo/9102/"),
                                  QStringLiteral("9002/Calculado//"), QStringLiteral("9003/Impresso//")}));
}

TEST_P(SQLRelatorioAvancado, CamposDeDicionario)
{
    // Entries already stored under ID 12 are removed first, so that the list holds just the one
    // added here.
    Banco().Executar(QStringLiteral("delete from UVE_TABELAS_DESCRITIVAS where ID = 12"));
    Banco().Executar(QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO) values (12, 'X1', 'Um')"));
    TEscolhaRelatorioAvancado escolha = Escolha();
    // A descriptive code, an external table's column (the tribute's
    // description), and two expressions, one of which reads another table
    // through a union.
    TCampoDicionario descritivo = Campo(QStringLiteral("D001"), QStringLiteral("Módulo"), 1);
    descritivo.AssociaTabela = 12;
    TCampoDicionario externo = Campo(QStringLiteral("D019"), QStringLiteral("Origem descrita"), 2);
    externo.TabelaExterna = QStringLiteral("KOLT_LDIVIDA");
    externo.Parametros = QStringLiteral("D019;D001;alias.D001 is not null");
    TCampoDicionario expressao = Campo(QStringLiteral("D009"), QStringLiteral("Dobro"), 4);
    expressao.TabelaExterna = QStringLiteral("SQL");
    // The expression follows the second semicolon, after a colon. It is computed for each row, so
    // the loop below expects D009 to be twice D000.
    expressao.Parametros = QStringLiteral(";;:D000 * 2");
    TCampoDicionario uniao = Campo(QStringLiteral("D010"), QStringLiteral("Uniao"), 4);
    uniao.TabelaExterna = QStringLiteral("SQL");
    // The mixed case of "UnIoN" is deliberate: the word has to be recognised however it is
    // written.
    uniao.Parametros = QStringLiteral(";;(select 1 from KOLT_LDIVIDA UnIoN select 2 from KOLT_LDIVIDA)");
    escolha.Cadastro = {Campo(QStringLiteral("D000"), QStringLiteral("Referencial")), descritivo, externo, expressao, uniao};
    const TSentencaRelatorio sentenca = Montar(escolha);
    // Five fields were chosen but four columns come back: the field with the union is left out and
    // the rest of the report still runs.
    EXPECT_EQ(Colunas(sentenca),
              (QStringList{QStringLiteral("D000=Referencial"), QStringLiteral("D001=Módulo"),
                           QStringLiteral("D019=Origem descrita"), QStringLiteral("D009=Dobro")}));
    for (const TLinha &linha : Linhas(sentenca)) {
        EXPECT_EQ(linha.value(QStringLiteral("D009")).toInt(), 2 * linha.value(QStringLiteral("D000")).toInt());
        EXPECT_FALSE(linha.value(QStringLiteral("D019")).isEmpty());
    }
}

// A condition on an instalment while no instalment field is marked names
// a table the statement does not join: refused, the result stays closed.
TEST_P(SQLRelatorioAvancado, FiltroSemAParcela)
{
    TConstrutorDeFiltro construtor;
    AdicionarCamposFiltroAvancado(construtor);
    // These two assertions pin the filter list, because the condition below picks its field by
    // position. Positions count from one there, so field 8 is Campos().at(7), P.STATUS.
    ASSERT_EQ(construtor.Campos().size(), 13);
    ASSERT_EQ(construtor.Campos().at(7).NomeCampo, QStringLiteral("P.STATUS"));
    TFiltroAtual filtro(construtor);
    TValorFiltro um;
    um.Numero = 1;
    filtro.AdicionarCondicao(8, 0, um, false);
    TEscolhaRelatorioAvancado escolha = Escolha();
    // Adds the instalment condition to the limit on the three debts, so Escolha must have been
    // called with that limit in place.
    escolha.Condicao += QStringLiteral(" and ") + filtro.LinhaSQL();
    TConjuntoDados dados;
    EXPECT_EQ(Recusa([&] { AbrirRelatorio(dados, AliasPadrao, Montar(escolha).SQL, 4); }),
              QStringLiteral("Erro na seleção dos campos."));
    EXPECT_FALSE(dados.Ativo());
    // Marking any instalment field brings the instalment table into the statement, and the same
    // condition now works. Of the statuses 1 and 13 only the first passes, so one row is left.
    Marcar(escolha.Parcelas, QStringLiteral("PARCELA"));
    AbrirRelatorio(dados, AliasPadrao, Montar(escolha).SQL, 4);
    EXPECT_EQ(dados.Quantidade(), 1);
}

// A complementary table's current row is read beside its debt; its older
// versions are not.
TEST_P(SQLRelatorioAvancado, TabelaComplementar)
{
    Banco().Executar(QStringLiteral("create table DIC_EXTRA (REFERENCIAL integer not null primary key, REF_ORIGEM integer, "
                                    "ATIVO integer, DT_ALTERACAO timestamp, ID_USUARIO integer, E001 varchar(20))"));
    // REF_ORIGEM ties the row to its debt and ATIVO = 1 makes it the current one. The second row,
    // with ATIVO = 0, belongs to the same debt and must not show.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into DIC_EXTRA (REFERENCIAL, REF_ORIGEM, ATIVO, E001) values (1, :D, 1, 'atual')"),
                {{QStringLiteral("D"), Dividas.at(1)}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into DIC_EXTRA (REFERENCIAL, REF_ORIGEM, ATIVO, ID_USUARIO, E001) "
                               "values (2, :D, 0, 1, 'antigo')"),
                {{QStringLiteral("D"), Dividas.at(1)}});
    // The grant made in SetUp came before this table existed, so it has to be repeated.
    LiberarTabelas(Info.Codigo_Usuario);   // the new table too
    TEscolhaRelatorioAvancado escolha = Escolha();
    TInfoSubDicionario extra;
    extra.Referencial = 7;
    extra.Tabela = QStringLiteral("DIC_EXTRA");
    extra.Alias = QStringLiteral("DIC7");
    extra.Campos = {Campo(QStringLiteral("E001"), QStringLiteral("Extra"))};
    escolha.SubDicionarios = {extra};
    const QList<TLinha> linhas = Linhas(Montar(escolha));
    // Still three rows: the old version does not double the second debt, and the two debts without
    // a complementary row are kept with an empty E001.
    ASSERT_EQ(linhas.size(), 3);
    for (const TLinha &linha : linhas)
        EXPECT_EQ(linha.value(QStringLiteral("E001")),
                  linha.value(QStringLiteral("D000")) == QString::number(Dividas.at(1)) ? QStringLiteral("atual") : QString());
}

INSTANTIATE_TEST_SUITE_P(Servidores, SQLRelatorioAvancado, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstSQLRelatorioAvancado
