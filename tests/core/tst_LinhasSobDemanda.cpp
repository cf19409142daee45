// A data set that reads its rows a page at a time: the first page alone on
// opening, more as a view scrolls or the cursor needs them, every row for
// whoever counts or walks to the end, rows not read yet found by Localizar
// and bookmarks, edits kept while more rows come, and the server's
// summaries of the rows not read yet. On both servers.

#include "AvisosModeloTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesDataSet.h"

#include <QAbstractItemModelTester>
#include <QSet>

namespace {

// T_DEMANDA: IDs 1 to 250; GRUPO the ID modulo 3; VALOR the ID times 1.25,
// null for every tenth row; NOME "n<ID>".
constexpr int lsd_Linhas = 250;

class LinhasSobDemanda : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        if (HasFatalFailure())
            return;
        Banco().Executar(QStringLiteral("create table T_DEMANDA (ID integer not null primary key, GRUPO integer,"
                                        " NOME varchar(40), VALOR double precision)"));
        TTransacao transacao(AliasPadrao);
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("insert into T_DEMANDA (ID, GRUPO, NOME, VALOR) values (:ID, :GRUPO, :NOME, :VALOR)"));
        for (int id = 1; id <= lsd_Linhas; ++id) {
            consulta.Vincular(QStringLiteral("ID"), id);
            consulta.Vincular(QStringLiteral("GRUPO"), id % 3);
            consulta.Vincular(QStringLiteral("NOME"), QStringLiteral("n%1").arg(id));
            consulta.Vincular(QStringLiteral("VALOR"), id % 10 == 0 ? QVariant(QMetaType(QMetaType::Double)) : QVariant(id * 1.25));
            consulta.Executar();
        }
        transacao.Confirmar();
    }

    // A data set over the table, paginas rows a page, from the ID minimo on.
    void Preparar(TConjuntoDados &dados, int pagina, int minimo = 1)
    {
        dados.DefinirSQL(QStringLiteral("select ID, GRUPO, NOME, VALOR from T_DEMANDA where ID >= :MINIMO order by ID"));
        dados.DefinirParametro(QStringLiteral("MINIMO"), minimo);
        dados.DefinirCamposChave(QStringLiteral("ID"));
        dados.DefinirLinhasPorPagina(pagina);
    }
};

TEST_P(LinhasSobDemanda, PrimeiraPaginaEDepoisOQueSePede)
{
    struct Caso {
        const char *nome;
        int pagina;
        int lidasAoAbrir;
    };
    // A page that ends the rows exactly still needs one more look; a page
    // larger than the rows reads them all at once.
    const Caso casos[] = {{"página de 20", 20, 20}, {"página que divide as linhas", 50, 50}, {"página maior", 400, lsd_Linhas}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TConjuntoDados dados(QStringLiteral("qDemanda"));
        Preparar(dados, c.pagina);
        dados.Abrir();
        EXPECT_EQ(dados.QuantidadeLida(), c.lidasAoAbrir);
        EXPECT_EQ(dados.TodasLidas(), c.lidasAoAbrir == lsd_Linhas);
        EXPECT_EQ(dados.rowCount(), c.lidasAoAbrir);
        EXPECT_EQ(dados.canFetchMore(QModelIndex()), c.lidasAoAbrir < lsd_Linhas);

        // Walking row after row reads every row once, in the SQL's order.
        int esperado = 0;
        for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
            ASSERT_EQ(dados.Valor(QStringLiteral("ID")).toInt(), ++esperado);
        EXPECT_EQ(esperado, lsd_Linhas);
        EXPECT_TRUE(dados.TodasLidas());
        EXPECT_FALSE(dados.canFetchMore(QModelIndex()));
    }

    // A view asks a page at a time; the count and the last row read the rest.
    TConjuntoDados dados(QStringLiteral("qDemanda"));
    Preparar(dados, 20);
    dados.Abrir();
    dados.fetchMore(QModelIndex());
    EXPECT_EQ(dados.QuantidadeLida(), 40);
    dados.IrPara(99);
    EXPECT_EQ(dados.Valor(QStringLiteral("ID")).toInt(), 100);
    EXPECT_EQ(dados.QuantidadeLida(), 100);
    EXPECT_THROW(dados.IrPara(lsd_Linhas), EErroFaixa);
    EXPECT_EQ(dados.Quantidade(), lsd_Linhas);

    dados.Fechar();
    dados.Abrir();
    dados.Ultimo();
    EXPECT_EQ(dados.Valor(QStringLiteral("ID")).toInt(), lsd_Linhas);
    EXPECT_TRUE(dados.Fim());

    // The bound values hold for every page.
    TConjuntoDados filtrado(QStringLiteral("qFiltrado"));
    Preparar(filtrado, 30, 201);
    filtrado.Abrir();
    EXPECT_EQ(filtrado.Quantidade(), 50);
    filtrado.Primeiro();
    EXPECT_EQ(filtrado.Valor(QStringLiteral("ID")).toInt(), 201);
}

TEST_P(LinhasSobDemanda, LocalizarEMarcadorDeLinhaNaoLida)
{
    TConjuntoDados dados(QStringLiteral("qDemanda"));
    Preparar(dados, 20);
    dados.Abrir();

    EXPECT_TRUE(dados.Localizar(QStringLiteral("ID"), 70));
    EXPECT_EQ(dados.Linha(), 69);
    EXPECT_EQ(dados.QuantidadeLida(), 70);   // no more than it needed
    dados.Proximo();
    EXPECT_EQ(dados.Valor(QStringLiteral("ID")).toInt(), 71);
    dados.Anterior();
    EXPECT_TRUE(dados.Localizar(QStringLiteral("ID"), 230));
    EXPECT_EQ(dados.Linha(), 229);
    EXPECT_EQ(dados.Valor(QStringLiteral("NOME")).toString(), QStringLiteral("n230"));

    // A value no row holds: every row is looked at, the cursor stays.
    EXPECT_FALSE(dados.Localizar(QStringLiteral("NOME"), QStringLiteral("ninguém")));
    EXPECT_EQ(dados.Linha(), 229);
    EXPECT_TRUE(dados.TodasLidas());

    // Back to a row after reopening: the bookmark reads as far as the row.
    dados.IrPara(179);
    const TMarcador marcador = dados.Marcador();
    dados.Fechar();
    dados.Abrir();
    ASSERT_EQ(dados.QuantidadeLida(), 20);
    EXPECT_TRUE(dados.MarcadorValido(marcador));
    dados.Primeiro();
    dados.IrParaMarcador(marcador);
    EXPECT_EQ(dados.Valor(QStringLiteral("ID")).toInt(), 180);

    // The refresh of the windows keeps the row the same way.
    Banco().Executar(QStringLiteral("update T_DEMANDA set NOME = 'mudou' where ID = 180"));
    RefreshDataSetBookmark(dados);
    EXPECT_EQ(dados.Linha(), 179);
    EXPECT_EQ(dados.Valor(QStringLiteral("NOME")).toString(), QStringLiteral("mudou"));

    // A row deleted is no longer found.
    Banco().Executar(QStringLiteral("delete from T_DEMANDA where ID = 240"));
    dados.Fechar();
    dados.Abrir();
    EXPECT_FALSE(dados.MarcadorValido(TMarcador{240}));
    EXPECT_THROW(dados.IrParaMarcador(TMarcador{240}), EKoltErro);
}

// Edits, insertions and cancellations in memory on a data set that has read
// part of its rows: the rows that come later go after the rows in memory,
// none twice, and the edits stay.
TEST_P(LinhasSobDemanda, EdicaoEmConjuntoParcial)
{
    TConjuntoDados dados(QStringLiteral("qDemanda"));
    Preparar(dados, 20);
    dados.Abrir();
    // Qt's model tester watches every change (it may ask pages of its own).
    const TAvisosModeloTeste avisos;
    QAbstractItemModelTester testador(&dados, QAbstractItemModelTester::FailureReportingMode::Warning);

    dados.IrPara(4);
    dados.Editar();
    dados.DefinirValor(QStringLiteral("NOME"), QStringLiteral("editado"));
    // A view scrolls while the row is in edit: the edit is kept.
    dados.fetchMore(QModelIndex());
    EXPECT_EQ(dados.Estado(), TEstadoDados::Edicao);
    EXPECT_EQ(dados.Valor(QStringLiteral("NOME")).toString(), QStringLiteral("editado"));
    dados.Gravar();

    dados.IrPara(2);
    dados.Inserir();
    dados.DefinirValor(QStringLiteral("ID"), 1000);
    dados.Gravar();
    dados.IrPara(10);
    dados.Inserir();
    dados.Cancelar();

    // A row added goes after the last row of the SQL.
    dados.Adicionar();
    dados.DefinirValor(QStringLiteral("ID"), 2000);
    dados.Gravar();
    EXPECT_EQ(dados.Quantidade(), lsd_Linhas + 2);
    EXPECT_EQ(dados.Linha(), lsd_Linhas + 1);

    QSet<int> ids;
    for (int linha = 0; linha < dados.Quantidade(); ++linha)
        ids.insert(dados.index(linha, 0).data(Qt::EditRole).toInt());
    EXPECT_EQ(ids.size(), lsd_Linhas + 2);
    EXPECT_EQ(dados.index(2, 0).data(Qt::EditRole).toInt(), 1000);
    EXPECT_EQ(dados.index(5, 2).data(Qt::EditRole).toString(), QStringLiteral("editado"));
    EXPECT_EQ(TAvisosModeloTeste::Avisos(), QStringList());
}

// Rows added or deleted by another connection before the rows read would
// shift the next page: the data set reads its rows again instead, keeping
// the current row, or refuses when its rows hold changes not written.
TEST_P(LinhasSobDemanda, MudancasNoBancoEntrePaginas)
{
    struct Caso {
        const char *nome;
        QString mudanca;
        int primeiroId;
    };
    const Caso casos[] = {
        {"linha lida excluída", QStringLiteral("delete from T_DEMANDA where ID = 5"), 1},
        {"linha nova antes das lidas", QStringLiteral("insert into T_DEMANDA (ID, NOME) values (0, 'zero')"), 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TConjuntoDados dados(QStringLiteral("qDemanda"));
        Preparar(dados, 20, 0);
        dados.Abrir();
        dados.IrPara(10);
        const QVariant atual = dados.Valor(QStringLiteral("ID"));
        Banco().Executar(c.mudanca);
        dados.fetchMore(QModelIndex());
        EXPECT_EQ(dados.QuantidadeLida(), 40);
        EXPECT_EQ(dados.Valor(QStringLiteral("ID")), atual);
        EXPECT_EQ(dados.index(0, 0).data(Qt::EditRole).toInt(), c.primeiroId);
        QSet<int> ids;
        for (int linha = 0; linha < dados.Quantidade(); ++linha)
            ids.insert(dados.index(linha, 0).data(Qt::EditRole).toInt());
        EXPECT_EQ(ids.size(), int(Banco().Valor(QStringLiteral("select count(*) from T_DEMANDA")).toInt()));
        EXPECT_TRUE(ids.contains(21));
    }

    // A change kept in memory would be lost by reading again.
    TConjuntoDados dados(QStringLiteral("qDemanda"));
    Preparar(dados, 20, 0);
    dados.Abrir();
    dados.IrPara(3);
    dados.Editar();
    dados.DefinirValor(QStringLiteral("NOME"), QStringLiteral("meu"));
    dados.Gravar();
    Banco().Executar(QStringLiteral("delete from T_DEMANDA where ID = 2"));
    EXPECT_THROW(dados.IrPara(30), EKoltErro);
    EXPECT_EQ(dados.Valor(QStringLiteral("NOME")).toString(), QStringLiteral("meu"));
    // A view that asks stops asking; the rows in memory stay.
    dados.fetchMore(QModelIndex());
    EXPECT_FALSE(dados.canFetchMore(QModelIndex()));
    EXPECT_EQ(dados.QuantidadeLida(), 20);
}

// What the server says of the rows not read yet, added to the rows in
// memory, equals the summary of every row.
TEST_P(LinhasSobDemanda, AgregadosDasLinhasNaoLidas)
{
    TConjuntoDados dados(QStringLiteral("qDemanda"));
    Preparar(dados, 20, 11);
    dados.Abrir();
    dados.fetchMore(QModelIndex());
    ASSERT_EQ(dados.QuantidadeLida(), 40);
    const int valor = dados.IndiceCampo(QStringLiteral("VALOR"));
    ASSERT_TRUE(dados.AgregavelNoServidor(valor));

    // Rows 51 to 250 are left: ID 51..250, every tenth VALOR null.
    double soma = 0;
    int quantidade = 0;
    for (int id = 51; id <= lsd_Linhas; ++id) {
        if (id % 10 != 0) {
            soma += id * 1.25;
            ++quantidade;
        }
    }
    // Whatever the statement's shape around its order.
    struct Caso {
        const char *nome;
        QString sql;
    };
    const Caso casos[] = {
        {"ordem simples", QStringLiteral("select ID, VALOR from T_DEMANDA where ID >= :MINIMO order by ID")},
        {"ordem numa subconsulta e comentário no fim",
         QStringLiteral("select ID, VALOR, (select max(t.NOME) from T_DEMANDA t where t.ID < 3) as OUTRO"
                        " from T_DEMANDA where ID >= :MINIMO and NOME <> 'order by' order by ID -- fim")},
        {"tabela derivada com ordem e limite",
         QStringLiteral("select q.ID, q.VALOR from (select ID, VALOR from T_DEMANDA where ID >= :MINIMO order by ID"
                        " $$rows(1000)$$) q order by q.ID desc")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TConjuntoDados outro(QStringLiteral("qOutro"));
        outro.DefinirSQL(c.sql);
        outro.DefinirParametro(QStringLiteral("MINIMO"), 11);
        outro.DefinirLinhasPorPagina(40);
        outro.Abrir();
        // Against the rows left, read afterwards.
        const TAgregadoRestante resto = outro.AgregarRestantes(outro.IndiceCampo(QStringLiteral("VALOR")), TAgregacao::Soma);
        double esperado = 0;
        int valores = 0;
        for (int linha = outro.QuantidadeLida(); linha < outro.Quantidade(); ++linha) {
            const QVariant v = outro.index(linha, 1).data(Qt::EditRole);
            esperado += v.toDouble();
            valores += v.isNull() ? 0 : 1;
        }
        EXPECT_EQ(resto.Quantidade, valores);
        EXPECT_NEAR(resto.Valor.toDouble(), esperado, 1e-6);
    }

    const TAgregadoRestante somado = dados.AgregarRestantes(valor, TAgregacao::Soma);
    EXPECT_EQ(somado.Quantidade, quantidade);
    EXPECT_NEAR(somado.Valor.toDouble(), soma, 1e-6);
    EXPECT_EQ(dados.AgregarRestantes(valor, TAgregacao::Minimo).Valor.toDouble(), 51 * 1.25);
    EXPECT_EQ(dados.AgregarRestantes(valor, TAgregacao::Maximo).Valor.toDouble(), 249 * 1.25);
    EXPECT_EQ(dados.AgregarRestantes(dados.IndiceCampo(QStringLiteral("NOME")), TAgregacao::Contagem).Quantidade,
              lsd_Linhas - 50);

    // A calculated field has no column the server could summarise.
    TConjuntoDados calculado(QStringLiteral("qCalculado"));
    Preparar(calculado, 20);
    calculado.AdicionarCampo(NovoCampo(QStringLiteral("ID"), QMetaType::Int, QString()));
    TCampo dobro = NovoCampo(QStringLiteral("DOBRO"), QMetaType::Int, QString());
    dobro.Calculo = [](const TConjuntoDados &d) { return d.Valor(QStringLiteral("ID")).toInt() * 2; };
    calculado.AdicionarCampo(dobro);
    calculado.Abrir();
    EXPECT_FALSE(calculado.AgregavelNoServidor(1));
    EXPECT_THROW(calculado.AgregarRestantes(1, TAgregacao::Soma), EKoltErro);
    // Its values are computed for every page.
    calculado.IrPara(120);
    EXPECT_EQ(calculado.Valor(QStringLiteral("DOBRO")).toInt(), 242);

    // With every row read there is nothing left to ask.
    dados.LerTodas();
    EXPECT_EQ(dados.AgregarRestantes(valor, TAgregacao::Soma).Quantidade, 0);
}

INSTANTIATE_TEST_SUITE_P(Servidores, LinhasSobDemanda, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
