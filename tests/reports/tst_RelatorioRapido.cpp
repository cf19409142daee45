/*
 * Runs the stored quick reports against real database tables, once for each configured server. A
 * shared fixture prepares the tables, grants the user access and supplies a three-field report.
 * Most tests hand a variation of that report to Gravar, keep the number it returns, and use that
 * number to load, reorder or delete it. Results are read back through the same storage object, and
 * counted with plain SQL where leftover rows matter. The last tests follow a filter from its
 * composer through storage into a finished report statement, and check who may use a filter kept
 * only as text.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "TabelasLiberadasTeste.h"
#include "CamposDicionario.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "DialogosTeste.h"
#include "FiltroAtual.h"
#include "Info.h"
#include "RelatorioRapido.h"
#include "SQLRelatorioUsuario.h"
#include "ServicosDicionario.h"

#include <gtest/gtest.h>

// The stored quick reports: a report with its items and filter rows stored
// and deleted whole, the order of its items, loading, the schema check the
// maintenance window runs, and a stored filter that comes back as the same
// condition.

namespace tstRelatorioRapido {

class RelatorioRapido : public TesteBancoDividas
{
protected:
    // The base class runs first because the grant and the schema update below both work on the
    // database and user it sets up. AtualizacaoRelatorioRapido comes last, so each test starts
    // with the item table already in its current shape.
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // The reports read only the tables granted to the user.
        LiberarTabelas(Info.Codigo_Usuario);
        AtualizacaoRelatorioRapido(AliasPadrao);
    }

    // Counts straight from the tables, without going through Arquivo, so rows the storage object
    // would not list still show up.
    int Contar(const QString &sql) { return InteiroOuZero(Banco().Valor(sql)); }

    static TCampoEscolhido Campo(const QString &nome, TTipoCampoLista tipo, int posicao, bool associado = false)
    {
        TCampoEscolhido campo;
        campo.Campos = nome;
        campo.TipoCampo = tipo;
        campo.Posicao = posicao;
        campo.Associado = associado;
        return campo;
    }

    // Gives three register fields at positions 0, 1 and 2, with only D016 marked as associated.
    // Several tests compare against exactly these names, order and marks, so a change here changes
    // their expected lists.
    static TNovoRelatorioRapido Novo(const QString &nome, QChar tipo = u'S')
    {
        TNovoRelatorioRapido novo;
        novo.Nome = nome;
        novo.TipoRelatorio = tipo;
        novo.Campos = {Campo(QStringLiteral("D001"), TTipoCampoLista::Cadastro, 0),
                       Campo(QStringLiteral("D016"), TTipoCampoLista::Cadastro, 1, true),
                       Campo(QStringLiteral("DT_ATUALIZACAO_CALCULO"), TTipoCampoLista::Cadastro, 2)};
        return novo;
    }

    // Built together with the fixture object, so its constructor runs before SetUp has prepared
    // the tables.
    TArquivoRelatorioRapido Arquivo{AliasPadrao, QStringLiteral("KOLT")};
};

TEST_P(RelatorioRapido, ListasDeCampos)
{
    // The sizes are fixed on purpose: adding or removing a field in one of these lists has to be
    // matched here.
    EXPECT_EQ(CriarCamposCarne().size(), 22);
    EXPECT_EQ(CriarCamposParcela().size(), 11);
    EXPECT_EQ(CriarCamposExecucao().size(), 33);
    // Every list names columns of its table (the status texts aside), so a
    // stored report always builds a statement the server takes.
    const struct {
        const char *tabela;
        TListaCampos lista;
    } casos[] = {{"KOLT_CARNES", CriarCamposCarne()},
                 {"KOLT_PARCELAS", CriarCamposParcela()},
                 {"KOLT_EXECUCAO", CriarCamposExecucao()}};
    for (const auto &caso : casos)
        for (const TCampoRelatorio &campo : caso.lista) {
            if (campo.Campo.startsWith(QLatin1String("DESCSTATUS")))
                continue;
            EXPECT_TRUE(ExisteCampo(AliasPadrao, QString::fromLatin1(caso.tabela), campo.Campo))
                << caso.tabela << "." << campo.Campo.toStdString();
        }

    // The marker texts x and j stand for a statement already begun. Comparing them whole shows
    // that unticked fields add nothing, not even a separator.
    TSQLAdicional sql{QStringLiteral("x"), QStringLiteral("j")};
    GetSQLAdicional(CriarCamposExecucao(), sql);   // nothing ticked
    EXPECT_EQ(sql.Campos, QStringLiteral("x"));
    EXPECT_EQ(sql.Joins, QStringLiteral("j"));
    // A column name goes into the statement as text and cannot be bound as a parameter, so one
    // that carries more than a name must be refused. It is ticked because an unticked field is
    // left out, as just checked.
    TCampoRelatorio estranho;
    estranho.Campo = QStringLiteral("D000 from KOLT_LDIVIDA --");
    estranho.Selecionar = true;
    EXPECT_THROW(GetSQLAdicional({estranho}, sql), ENomeSQLInvalido);
}

TEST_P(RelatorioRapido, GravaCarregaEExclui)
{
    TNovoRelatorioRapido novo = Novo(QStringLiteral("Dívidas ajuizadas"));
    // Tax and account entries become filter rows and not items, so their position 0 does not clash
    // with D001, which also has 0.
    novo.Campos.append(Campo(QStringLiteral("00"), TTipoCampoLista::Tributo, 0));
    novo.Campos.append(Campo(QStringLiteral("101"), TTipoCampoLista::Conta, 0));   // not kept by a simple report
    novo.Filtro = QStringLiteral("A.D016 = 'S'");
    novo.TextoFiltro = QStringLiteral("Situação igual a S");
    const int ref = Arquivo.Gravar(novo, QStringLiteral("KOLT_GERE_RELRA"));

    const std::optional<TRelatorioCarregado> carregado = Arquivo.Carregar(ref, QStringLiteral("Simples"), QString());
    // Stops the test here if nothing was loaded, since the lines below read through the optional.
    ASSERT_TRUE(carregado);
    EXPECT_EQ(carregado->Relatorio.Nome, novo.Nome);
    EXPECT_EQ(carregado->Relatorio.Filtro, novo.Filtro);
    EXPECT_EQ(carregado->Relatorio.TextoFiltro, novo.TextoFiltro);
    QStringList campos;
    for (const TItemRelatorioRapido &item : carregado->Itens) {
        // Folds name, type number and associated mark into one text, so a single comparison covers
        // content and order: D016 becomes D016/0/S.
        campos.append(item.Campo + u'/' + QString::number(item.Tipo) + u'/' + (item.Associado ? u'S' : u'N'));
        EXPECT_EQ(item.CampoExtra, QStringLiteral("N"));
    }
    EXPECT_EQ(campos, (QStringList{QStringLiteral("D001/0/N"), QStringLiteral("D016/0/S"),
                                   QStringLiteral("DT_ATUALIZACAO_CALCULO/0/N")}));
    EXPECT_EQ(carregado->Tributos, QStringList{QStringLiteral("00")});
    EXPECT_TRUE(carregado->Contas.isEmpty());
    // The type letter separates the lists: the report was stored as S, so it must not appear under
    // A.
    EXPECT_EQ(Arquivo.Listar(u'S').size(), 1);
    EXPECT_TRUE(Arquivo.Listar(u'A').isEmpty());

    // Renaming and deactivating keep the items; an inactive report loads
    // nothing.
    Arquivo.Alterar(ref, QStringLiteral("Outro nome"), QString(), false);
    // Itens still returns the three rows of the deactivated report; it is Carregar that checks
    // whether the report is active.
    EXPECT_EQ(Arquivo.Itens(ref).size(), 3);
    EXPECT_FALSE(Arquivo.Carregar(ref, QStringLiteral("Simples"), QString()));

    // The highest report deleted: the next one takes its number and none of
    // its items or filter rows.
    Arquivo.Excluir(ref, QStringLiteral("Simples"), QString());
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_RELATORIO_RAPIDO_ITENS")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_RELATORIO_RAPIDO_FILTROS")), 0);
    // Made smaller than the deleted report, with one field and no tax, so that anything inherited
    // through the reused number is visible: old items would raise the count above 1, and the old
    // tax 00 would still be listed.
    TNovoRelatorioRapido seguinte = Novo(QStringLiteral("Seguinte"));
    seguinte.Campos = {Campo(QStringLiteral("D019"), TTipoCampoLista::Cadastro, 0)};
    EXPECT_EQ(Arquivo.Gravar(seguinte, QString()), ref);
    EXPECT_EQ(Arquivo.Itens(ref).size(), 1);
    EXPECT_TRUE(Arquivo.ValoresFiltro(ref, QStringLiteral("Tributos")).isEmpty());
}

TEST_P(RelatorioRapido, AvancadoGuardaListasEContas)
{
    TNovoRelatorioRapido novo = Novo(QStringLiteral("Avançado"), u'A');
    // Covers the item types a simple report does not use here. In the result their numbers are 1
    // for Carne, 2 for Adicional and 3 for Parcela.
    novo.Campos.append(Campo(QStringLiteral("DESCSTATUSCARNE"), TTipoCampoLista::Carne, 3));
    novo.Campos.append(Campo(QStringLiteral("PARCELA_ORIGEM_DIFERENCA"), TTipoCampoLista::Parcela, 4));
    // The same column name is already there as a register field. Both are kept, as types 0 and 2,
    // so a name alone does not identify an item.
    novo.Campos.append(Campo(QStringLiteral("DT_ATUALIZACAO_CALCULO"), TTipoCampoLista::Adicional, 5));
    novo.Campos.append(Campo(QStringLiteral("NAO_EXISTE"), TTipoCampoLista::Carne, 6));   // not in the list
    novo.Campos.append(Campo(QStringLiteral("101"), TTipoCampoLista::Conta, 0));
    const int ref = Arquivo.Gravar(novo, QString());
    QStringList campos;
    for (const TItemRelatorioRapido &item : Arquivo.Itens(ref))
        campos.append(item.Campo + u'/' + QString::number(item.Tipo));
    // NAO_EXISTE is dropped without an error and the others keep their order. The account is
    // missing here because it is stored as a filter row, checked next.
    EXPECT_EQ(campos, (QStringList{QStringLiteral("D001/0"), QStringLiteral("D016/0"),
                                   QStringLiteral("DT_ATUALIZACAO_CALCULO/0"), QStringLiteral("DESCSTATUSCARNE/1"),
                                   QStringLiteral("PARCELA_ORIGEM_DIFERENCA/3"),
                                   QStringLiteral("DT_ATUALIZACAO_CALCULO/2")}));
    EXPECT_EQ(Arquivo.ValoresFiltro(ref, QStringLiteral("Contas")), QStringList{QStringLiteral("101")});
}

// A filter row that cannot be written (its key taken beforehand) leaves no
// report and no item behind.
TEST_P(RelatorioRapido, FalhaNaoDeixaRelatorio)
{
    // The planted row belongs to report 999, so the clash comes from the key alone and not from a
    // row of the same report.
    Banco().Executar(QStringLiteral("insert into UVE_RELATORIO_RAPIDO_FILTROS (ID_CAMPO_FILTRO, ID_TP_FILTRO, "
                                    "ID_RELATORIO_RAPIDO, VALOR) values (1, 2, 999, '99')"));
    TNovoRelatorioRapido novo = Novo(QStringLiteral("Falha"));
    // Without this tax no filter row would be written and Gravar would not meet the taken key.
    novo.Campos.append(Campo(QStringLiteral("00"), TTipoCampoLista::Tributo, 0));
    EXPECT_THROW(Arquivo.Gravar(novo, QString()), EBancoDados);
    // Both counts at zero show that report, items and filter rows are written as one unit: the
    // failure of the last kind undoes the others.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_RELATORIO_RAPIDO")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_RELATORIO_RAPIDO_ITENS")), 0);
}

TEST_P(RelatorioRapido, MoveItens)
{
    const int ref = Arquivo.Gravar(Novo(QStringLiteral("Ordem")), QString());
    // Reads the items again on every call, so each comparison sees the stored order after the
    // move.
    const auto ordem = [&] {
        QStringList campos;
        for (const TItemRelatorioRapido &item : Arquivo.Itens(ref))
            campos.append(item.Campo + u'@' + QString::number(item.Posicao));
        return campos;
    };
    // A snapshot taken before any move. Its first and last entries go on meaning D001 and
    // DT_ATUALIZACAO_CALCULO, whatever their positions become.
    const QList<TItemRelatorioRapido> itens = Arquivo.Itens(ref);
    EXPECT_EQ(Recusa([&] { Arquivo.MoverItem(itens.first().Referencial, -1); }),
              QStringLiteral("O item já é o primeiro do relatório."));
    EXPECT_EQ(Recusa([&] { Arquivo.MoverItem(itens.last().Referencial, +1); }),
              QStringLiteral("O item já é o último do relatório."));
    // D001 goes from 0 to 1 and D016, which held 1, takes 0: the two neighbours exchange numbers.
    Arquivo.MoverItem(itens.first().Referencial, +1);
    EXPECT_EQ(ordem(), (QStringList{QStringLiteral("D016@0"), QStringLiteral("D001@1"),
                                    QStringLiteral("DT_ATUALIZACAO_CALCULO@2")}));
    // With the neighbouring number missing, only the moved item changes.
    ExecutarSQL(AliasPadrao, QStringLiteral("update UVE_RELATORIO_RAPIDO_ITENS set POSICAO = 5 where CAMPO = :C"),
                {{QStringLiteral("C"), QStringLiteral("DT_ATUALIZACAO_CALCULO")}});
    // The positions are now 0, 1 and 5. Moving up from 5 aims at 4, which no item holds, so there
    // is nothing to exchange and the item simply becomes 4, still last.
    Arquivo.MoverItem(itens.last().Referencial, -1);
    EXPECT_EQ(ordem(), (QStringList{QStringLiteral("D016@0"), QStringLiteral("D001@1"),
                                    QStringLiteral("DT_ATUALIZACAO_CALCULO@4")}));
}

// An older item table gets TIPO and a 30-character CAMPO; a second run and
// a run with a unit of work open change nothing.
TEST_P(RelatorioRapido, AtualizacaoDaTabela)
{
    // SetUp has already updated the table, so the older shape has to be built by hand: no TIPO,
    // and CAMPO with 20 characters.
    Banco().Executar(QStringLiteral("drop table UVE_RELATORIO_RAPIDO_ITENS"));
    Banco().Executar(QStringLiteral("create table UVE_RELATORIO_RAPIDO_ITENS (REFERENCIAL integer not null primary key, "
                                    "REF_RELATORIO integer, CAMPO char(20), ASSOCIADO char(1), POSICAO integer, "
                                    "CAMPO_EXTRA char(1))"));
    {
        // The inner block ends the unit of work before the loop below, where the update must be
        // allowed to run.
        TTransacao pendente(AliasPadrao);
        EXPECT_EQ(Recusa([] { AtualizacaoRelatorioRapido(AliasPadrao); }),
                  QStringLiteral("Existe(m) tarefa(s) não concluida(s) que impede(m) a execução dessa tarefa."));
    }
    EXPECT_FALSE(ExisteCampo(AliasPadrao, QStringLiteral("UVE_RELATORIO_RAPIDO_ITENS"), QStringLiteral("TIPO")));
    EXPECT_EQ(TamanhoCampoBD(AliasPadrao, QStringLiteral("UVE_RELATORIO_RAPIDO_ITENS"), QStringLiteral("CAMPO")), 20);

    // The first pass changes the older table; the second meets one already changed and must leave
    // the same result.
    for (int vez = 0; vez < 2; ++vez) {
        AtualizacaoRelatorioRapido(AliasPadrao);
        EXPECT_TRUE(ExisteCampo(AliasPadrao, QStringLiteral("UVE_RELATORIO_RAPIDO_ITENS"), QStringLiteral("TIPO")));
        EXPECT_EQ(TamanhoCampoBD(AliasPadrao, QStringLiteral("UVE_RELATORIO_RAPIDO_ITENS"), QStringLiteral("CAMPO")),
                  30);
    }
    // DT_ATUALIZACAO_CALCULO has 22 characters, so it would not fit the former 20. Getting it back
    // whole proves the wider column in use.
    const int ref = Arquivo.Gravar(Novo(QStringLiteral("Depois")), QString());
    EXPECT_EQ(Arquivo.Itens(ref).last().Campo, QStringLiteral("DT_ATUALIZACAO_CALCULO"));
}

// A report's filter comes back from its condition rows: values with quotes,
// pattern signs, a comment mark and accents find exactly their debts.
TEST_P(RelatorioRapido, FiltroGuardadoVoltaIgual)
{
    const QStringList hostis = {QStringLiteral("D'Arc"), QStringLiteral("100%"), QStringLiteral("a_b"),
                                QStringLiteral("x;--"), QStringLiteral("ção €")};
    // The five lowest debt numbers, in rising order; each will receive the value at the same index
    // in hostis.
    QList<int> esperadas;
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select D000 from KOLT_LDIVIDA order by D000"));
        c.Executar();
        for (int i = 0; i < hostis.size() && c.Proximo(); ++i)
            esperadas.append(c.Valor(0).toInt());
    }
    // With fewer than five debts the indexed reads below would run past the end of the list, so
    // the test stops here.
    ASSERT_EQ(esperadas.size(), hostis.size());
    // A debt whose origin is like a pattern of the values must stay out.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D019 = 'axb' where D000 <> :D"),
                {{QStringLiteral("D"), esperadas.first()}});
    // Must follow the wide update, which also overwrote four of the chosen debts. Debts outside
    // the five keep axb, which a_b would match if its underscore were taken as a wildcard.
    for (int i = 0; i < hostis.size(); ++i)
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D019 = :V where D000 = :D"),
                    {{QStringLiteral("V"), hostis.at(i)}, {QStringLiteral("D"), esperadas.at(i)}});

    TConstrutorDeFiltro construtor;
    construtor.AddCampos(QStringLiteral("A.D019"), QStringLiteral("Origem"), u'C', 20, 0, QStringLiteral("nil"),
                         QStringLiteral("ecNormal"));
    TFiltroAtual filtro(construtor);
    // Each debt holds a single value, so the conditions have to be alternatives: required
    // together, they would find nothing.
    for (const QString &valor : hostis) {
        TValorFiltro v;
        v.Texto = valor;
        filtro.AdicionarCondicao(1, 0, v, true);
    }
    TNovoRelatorioRapido novo = Novo(QStringLiteral("Hostil"));
    // The filter is stored in three forms: the SQL condition, the text shown to the user, and the
    // condition rows from which it is rebuilt on loading.
    novo.Filtro = filtro.LinhaSQL();
    novo.TextoFiltro = filtro.Apresentacao();
    novo.XMLFiltro = filtro.ParaXML();
    const int ref = Arquivo.Gravar(novo, QString());
    // What the suite's other modules read is the condition as it was made.
    EXPECT_EQ(Arquivo.Listar(u'S').first().Filtro, filtro.LinhaSQL());

    const std::optional<TRelatorioCarregado> carregado = Arquivo.Carregar(ref, QStringLiteral("Simples"), QString());
    ASSERT_TRUE(carregado);
    TOpcoesRelatorioUsuario opcoes;
    // The condition is rebuilt against the same composer that declared the field, then run in a
    // real statement, so the check rests on the debts found and not on matching text.
    opcoes.Filtro = CondicaoDoRelatorio(carregado->Relatorio, construtor);
    TCamposRelatorioUsuario campos;
    TCampoDicionario referencial;
    referencial.Nome = QStringLiteral("D000");
    referencial.TipoCampo = QStringLiteral("N");
    // Definir comes before Marcar, because index 0 refers to the list just defined. D000 is the
    // only column needed to recognise the debts.
    campos.Definir({referencial});
    campos.Marcar(0, true);
    TConjuntoDados dados;
    AbrirRelatorio(dados, AliasPadrao, MontarRelatorioUsuario(campos.Campos(), opcoes, AliasPadrao).SQL, 0);
    QList<int> achadas;
    for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
        achadas.append(dados.Valor(QStringLiteral("D000")).toInt());
    // List comparison includes order and repeats, so the report has to return each debt once, by
    // rising D000.
    EXPECT_EQ(achadas, esperadas);
}

// A report kept with its condition as text only is taken as it stands by
// an administrator alone.
TEST_P(RelatorioRapido, FiltroSoTextoSoParaAdministrador)
{
    // XMLFiltro is left unset, which is what makes this a report with its condition as text only.
    TRelatorioRapido antigo;
    antigo.Filtro = QStringLiteral("A.D016 = 'S'");
    TConstrutorDeFiltro construtor;
    // Info is shared with the other tests, so the flag is kept here and put back once both cases
    // have run.
    const bool administrador = Info.SysAdmin;
    Info.SysAdmin = false;
    EXPECT_EQ(Recusa([&] { CondicaoDoRelatorio(antigo, construtor); }),
              QStringLiteral("Filtro antigo: somente administradores podem carregá-lo."));
    Info.SysAdmin = true;
    EXPECT_EQ(CondicaoDoRelatorio(antigo, construtor), antigo.Filtro);
    Info.SysAdmin = administrador;
    // Rows whose field the composer declares otherwise are refused.
    construtor.AddCampos(QStringLiteral("A.D019"), QStringLiteral("Origem"), u'C', 20, 0, QStringLiteral("nil"),
                         QStringLiteral("ecNormal"));
    TFiltroAtual filtro(construtor);
    TValorFiltro valor;
    valor.Texto = QStringLiteral("X");
    filtro.AdicionarCondicao(1, 0, valor, false);
    // Filtro still holds the old D016 text, so from here on the report carries both forms and they
    // disagree.
    antigo.XMLFiltro = filtro.ParaXML();
    // Differs from construtor only in the label, Outra instead of Origem. Column, type and size
    // are the same, and the rows are still refused.
    TConstrutorDeFiltro outro;
    outro.AddCampos(QStringLiteral("A.D019"), QStringLiteral("Outra"), u'C', 20, 0, QStringLiteral("nil"),
                    QStringLiteral("ecNormal"));
    EXPECT_THROW(CondicaoDoRelatorio(antigo, outro), EErroConversao);
    // With a matching composer the result is the D019 condition from the rows; the D016 text is
    // passed over when rows exist.
    EXPECT_EQ(CondicaoDoRelatorio(antigo, construtor), filtro.LinhaSQL());
}

// Each TEST_P above runs once for every value ServidoresDeTeste returns; without this line
// GoogleTest would have no parameters to run them with.
INSTANTIATE_TEST_SUITE_P(Servidores, RelatorioRapido, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstRelatorioRapido
