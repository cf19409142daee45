// A data set that reads its rows a page at a time: the first page alone on
// opening, more as a view scrolls or the cursor needs them, every row for
// whoever counts or walks to the end, rows not read yet found by Localizar
// and bookmarks, edits kept while more rows come, a count put off until
// the first page is shown, and the server's summaries of the rows not read
// yet. On both servers.

#include "AvisosModeloTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesDataSet.h"

#include <QAbstractItemModelTester>
#include <QEventLoop>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <memory>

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
        Preencher();
    }

    // The table's rows as above, in place of those it holds.
    void Preencher()
    {
        Banco().Executar(QStringLiteral("delete from T_DEMANDA"));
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
    void Preparar(TConjuntoDados &dados, int pagina, int minimo = 1, const QString &ordem = QStringLiteral("ID"))
    {
        dados.DefinirSQL(QStringLiteral("select ID, GRUPO, NOME, VALOR from T_DEMANDA where ID >= :MINIMO order by %1").arg(ordem));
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

    // A value no row holds: the server says so, the cursor stays.
    const int lidas = dados.QuantidadeLida();
    EXPECT_FALSE(dados.Localizar(QStringLiteral("NOME"), QStringLiteral("ninguém")));
    EXPECT_EQ(dados.Linha(), 229);
    EXPECT_EQ(dados.QuantidadeLida(), lidas);
    // Nor a text that is not a number, in a number field.
    EXPECT_FALSE(dados.Localizar(QStringLiteral("ID"), QStringLiteral("abc")));
    EXPECT_EQ(dados.Linha(), 229);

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

// Once the rows are counted, a row in the second half of the order is
// placed by the rows from it on: the same row as a full reading finds, in
// either direction, with the nulls where the server sorts them; a value
// no row holds is not found.
TEST_P(LinhasSobDemanda, LocalizarDepoisDeContar)
{
    struct TCaso
    {
        const char *ordem;
        const char *campo;
        QVariant valor;
    };
    const TCaso casos[] = {
        {"ID", "ID", 240},           {"ID", "ID", 250},          {"ID", "ID", 30},
        {"ID", "ID", 251},           {"ID desc", "ID", 5},       {"ID desc", "ID", 240},
        {"VALOR", "VALOR", 301.25},  {"VALOR", "VALOR", 2.5},    {"VALOR desc", "VALOR", 2.5},
        {"VALOR desc", "VALOR", 1000.0},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(std::string(c.ordem) + " " + c.valor.toString().toStdString());
        TConjuntoDados todas(QStringLiteral("qTodas"));
        Preparar(todas, 0, 1, QString::fromLatin1(c.ordem));
        todas.Abrir();
        const bool existe = todas.Localizar(QString::fromLatin1(c.campo), c.valor);
        TConjuntoDados dados(QStringLiteral("qContadas"));
        Preparar(dados, 20, 1, QString::fromLatin1(c.ordem));
        dados.Abrir();
        ASSERT_EQ(dados.Quantidade(), lsd_Linhas);
        ASSERT_EQ(dados.Localizar(QString::fromLatin1(c.campo), c.valor), existe);
        if (!existe)
            continue;
        EXPECT_EQ(dados.Linha(), todas.Linha());
        EXPECT_EQ(dados.Valor(QStringLiteral("ID")), todas.Valor(QStringLiteral("ID")));
        EXPECT_LT(dados.QuantidadeLida(), lsd_Linhas);
        dados.Anterior();
        todas.Anterior();
        EXPECT_EQ(dados.Valor(QStringLiteral("ID")), todas.Valor(QStringLiteral("ID")));
    }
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

// Runs the event loop until what was posted to it ran.
void lsd_RodarLaco()
{
    QEventLoop laco;
    QTimer::singleShot(20, &laco, &QEventLoop::quit);
    laco.exec();
}

QList<int> lsd_Ids(const TConjuntoDados &dados)
{
    QList<int> ids;
    for (int linha = 0; linha < dados.rowCount(); ++linha)
        ids.append(dados.index(linha, 0).data(Qt::EditRole).toInt());
    return ids;
}

QList<int> lsd_DeAte(int de, int ate)
{
    QList<int> ids;
    for (int id = de; id <= ate; ++id)
        ids.append(id);
    return ids;
}

// With the count put off, the opening gives the first page alone and the
// server's count comes once the event loop runs: the views then hold every
// row, those not read coming as they are shown, with the pages a view read
// before the count and a row inserted in memory in their places.
TEST_P(LinhasSobDemanda, ContagemDepoisDaPrimeiraPagina)
{
    struct Caso {
        const char *nome;
        bool adiada;
        int paginasAntes;       // pages a view asks before the count
        bool inserir;           // a row inserted in memory at row 3 before the count
    };
    const Caso casos[] = {{"contagem adiada", true, 0, false},
                          {"páginas lidas antes da contagem", true, 2, false},
                          {"linha inserida antes da contagem", true, 0, true},
                          {"sem adiar, só o que a grade pede", false, 0, false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TConjuntoDados dados(QStringLiteral("qDemanda"));
        Preparar(dados, 20);
        dados.DefinirContagemAdiada(c.adiada);
        dados.Abrir();
        const TAvisosModeloTeste avisos;
        QAbstractItemModelTester testador(&dados, QAbstractItemModelTester::FailureReportingMode::Warning);
        for (int i = 0; i < c.paginasAntes; ++i)
            dados.fetchMore(QModelIndex());
        if (c.inserir) {
            dados.IrPara(3);
            dados.Inserir();
            dados.DefinirValor(QStringLiteral("ID"), 1000);
            dados.Gravar();
        }
        const int lidas = dados.QuantidadeLida();
        // The opening and what came before the count asked no count.
        EXPECT_EQ(dados.rowCount(), lidas);

        lsd_RodarLaco();
        QList<int> esperados = lsd_DeAte(1, lsd_Linhas);
        if (c.inserir)
            esperados.insert(3, 1000);
        if (!c.adiada) {
            EXPECT_EQ(dados.rowCount(), lidas);
            continue;
        }
        EXPECT_EQ(dados.rowCount(), esperados.size());
        EXPECT_EQ(dados.QuantidadeLida(), lidas);
        EXPECT_EQ(dados.Linha(), c.inserir ? 3 : 0);
        EXPECT_EQ(lsd_Ids(dados), esperados);
        EXPECT_EQ(dados.Quantidade(), esperados.size());
        EXPECT_EQ(TAvisosModeloTeste::Avisos(), QStringList());
    }
}

// A count asked for an opening that was closed or replaced before the event
// loop ran is not taken for the next one: the new opening asks its own, or
// none when it put off no count; a data set gone meanwhile is no fault.
TEST_P(LinhasSobDemanda, ContagemDeUmaAberturaSubstituida)
{
    TConjuntoDados dados(QStringLiteral("qDemanda"));
    Preparar(dados, 20);
    dados.DefinirContagemAdiada(true);
    dados.Abrir();
    dados.Fechar();
    dados.DefinirParametro(QStringLiteral("MINIMO"), 201);
    dados.Abrir();
    lsd_RodarLaco();
    EXPECT_EQ(lsd_Ids(dados), lsd_DeAte(201, lsd_Linhas));

    dados.Fechar();
    dados.DefinirParametro(QStringLiteral("MINIMO"), 1);
    dados.Abrir();
    dados.Fechar();
    dados.DefinirContagemAdiada(false);
    dados.Abrir();
    lsd_RodarLaco();
    EXPECT_EQ(dados.rowCount(), 20);
    dados.Fechar();
    lsd_RodarLaco();
    EXPECT_EQ(dados.rowCount(), 0);

    auto passageiro = std::make_unique<TConjuntoDados>(QStringLiteral("qPassageiro"));
    Preparar(*passageiro, 20);
    passageiro->DefinirContagemAdiada(true);
    passageiro->Abrir();
    passageiro.reset();
    lsd_RodarLaco();
}

// Before the count a grid puts off, a row far down the order by the key is
// found without it: placed from the end with its page, the rows above it
// as many as the values of the first page suggest. The count, when it
// comes, makes them as many as there are, whether the guess was short or
// long, and the row keeps its values and its place among the others; what
// needs every row's place takes the count first. A row near the rows read
// is read with the rows before it, and a value no row holds is not found.
TEST_P(LinhasSobDemanda, LocalizarAntesDaContagem)
{
    struct Caso {
        const char *nome;
        const char *mudanca;   // the rows as the case needs them
        int id;
        const char *depois;    // what runs before the event loop: "", "Quantidade", "Ultimo", "Anterior"
    };
    const Caso casos[] = {
        {"menos linhas que a estimativa", "delete from T_DEMANDA where ID between 100 and 199", 240, ""},
        {"mais linhas que a estimativa", "delete from T_DEMANDA where ID <= 60 and mod(ID, 2) = 1", 240, ""},
        {"última linha", "", lsd_Linhas, ""},
        {"contagem pedida antes do laço", "delete from T_DEMANDA where ID between 100 and 199", 240, "Quantidade"},
        {"última linha pedida antes do laço", "", 200, "Ultimo"},
        {"linha anterior lida pelo valor", "delete from T_DEMANDA where ID between 100 and 199", 240, "Anterior"},
        {"linha perto das lidas", "", 70, ""},
        {"valor que nenhuma linha tem", "delete from T_DEMANDA where ID = 241", 241, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Preencher();
        if (*c.mudanca)
            Banco().Executar(QString::fromLatin1(c.mudanca));
        TConjuntoDados todas(QStringLiteral("qTodas"));
        Preparar(todas, 0);
        todas.Abrir();
        const bool existe = todas.Localizar(QStringLiteral("ID"), c.id);

        TConjuntoDados dados(QStringLiteral("qDemanda"));
        Preparar(dados, 20);
        dados.DefinirContagemAdiada(true);
        dados.Abrir();
        const TAvisosModeloTeste avisos;
        QAbstractItemModelTester testador(&dados, QAbstractItemModelTester::FailureReportingMode::Warning);
        ASSERT_EQ(dados.Localizar(QStringLiteral("ID"), c.id), existe);
        if (!existe) {
            EXPECT_EQ(dados.Linha(), 0);
            continue;
        }
        EXPECT_EQ(dados.Valor(QStringLiteral("ID")).toInt(), c.id);
        EXPECT_EQ(dados.Valor(QStringLiteral("NOME")).toString(), QStringLiteral("n%1").arg(c.id));
        EXPECT_LT(dados.QuantidadeLida(), todas.Quantidade());
        const QString depois = QString::fromLatin1(c.depois);
        if (depois == QStringLiteral("Quantidade")) {
            EXPECT_EQ(dados.Quantidade(), todas.Quantidade());
        } else if (depois == QStringLiteral("Ultimo")) {
            dados.Ultimo();
            todas.Ultimo();
        } else if (depois == QStringLiteral("Anterior")) {
            const int linhas = dados.rowCount();
            dados.Anterior();
            todas.Anterior();
            EXPECT_EQ(dados.Valor(QStringLiteral("ID")), todas.Valor(QStringLiteral("ID")));
            EXPECT_EQ(dados.rowCount(), linhas);   // no count for that
        }
        lsd_RodarLaco();
        EXPECT_EQ(dados.rowCount(), todas.Quantidade());
        EXPECT_EQ(dados.Linha(), todas.Linha());
        EXPECT_EQ(dados.Valor(QStringLiteral("ID")), todas.Valor(QStringLiteral("ID")));
        QList<int> esperados;
        for (int linha = 0; linha < todas.Quantidade(); ++linha)
            esperados.append(todas.index(linha, 0).data(Qt::EditRole).toInt());
        EXPECT_EQ(lsd_Ids(dados), esperados);
        EXPECT_EQ(TAvisosModeloTeste::Avisos(), QStringList());
    }
}

// Rows added or deleted by another connection before the rows read would
// shift the next page read by position: the data set reads its rows again
// instead, keeping the current row, or refuses when its rows hold changes
// not written. (Ordered by ID and NOME, the list pages by position.)
TEST_P(LinhasSobDemanda, MudancasNoBancoEntrePaginas)
{
    const QString porPosicao = QStringLiteral("ID, NOME");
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
        Preparar(dados, 20, 0, porPosicao);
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
    Preparar(dados, 20, 0, porPosicao);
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

// Ordered by its key, the next page is the rows after the last key read:
// rows added or deleted before it shift nothing, the rows in memory stay
// as they are, changes kept in memory included.
TEST_P(LinhasSobDemanda, MudancasNoBancoEntrePaginasPelaChave)
{
    const QString mudancas[] = {QStringLiteral("delete from T_DEMANDA where ID = 2"),
                                QStringLiteral("insert into T_DEMANDA (ID, NOME) values (0, 'zero')")};
    for (const QString &mudanca : mudancas) {
        SCOPED_TRACE(mudanca.toStdString());
        TConjuntoDados dados(QStringLiteral("qDemanda"));
        Preparar(dados, 20, 0);
        dados.Abrir();
        dados.IrPara(3);
        dados.Editar();
        dados.DefinirValor(QStringLiteral("NOME"), QStringLiteral("meu"));
        dados.Gravar();
        Banco().Executar(mudanca);
        dados.IrPara(30);
        EXPECT_EQ(dados.Valor(QStringLiteral("ID")).toInt(), 31);
        EXPECT_EQ(dados.index(3, 2).data(Qt::EditRole).toString(), QStringLiteral("meu"));
        EXPECT_EQ(dados.index(1, 0).data(Qt::EditRole).toInt(), 2);
        EXPECT_EQ(dados.QuantidadeLida(), 40);
        Banco().Executar(QStringLiteral("delete from T_DEMANDA where ID in (0, 1, 2)"));
        Banco().Executar(QStringLiteral("insert into T_DEMANDA (ID, NOME) values (1, 'n1')"));
        Banco().Executar(QStringLiteral("insert into T_DEMANDA (ID, NOME) values (2, 'n2')"));
    }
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
    // The smallest and largest value come from every row while the rows
    // read hold what the server holds; with a row changed in memory, from
    // the rows not read alone.
    EXPECT_EQ(dados.AgregarRestantes(valor, TAgregacao::Minimo).Valor.toDouble(), 11 * 1.25);
    EXPECT_EQ(dados.AgregarRestantes(valor, TAgregacao::Maximo).Valor.toDouble(), 249 * 1.25);
    dados.Primeiro();
    dados.Editar();
    dados.DefinirValor(valor, 1000.0);
    dados.Gravar();
    EXPECT_EQ(dados.AgregarRestantes(valor, TAgregacao::Minimo).Valor.toDouble(), 51 * 1.25);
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

// A paged reading changes nothing, whatever its statement calls: a routine
// that writes is refused by the read-only transaction the reading runs in,
// and nothing is left of it or of the transaction.
TEST_P(LinhasSobDemanda, LeituraPaginadaNaoGrava)
{
    if (Postgres()) {
        Banco().Executar(QStringLiteral(
            "create function grava_demanda() returns integer as $$ "
            "begin insert into T_DEMANDA (ID, NOME) values (9999, 'gravada'); return 1; end $$ language plpgsql"));
    } else {
        Banco().Executar(QStringLiteral(
            "create procedure GRAVA_DEMANDA returns (R integer) as begin "
            "insert into T_DEMANDA (ID, NOME) values (9999, 'gravada'); R = 1; suspend; end"));
    }
    TConjuntoDados dados(QStringLiteral("qGrava"));
    dados.DefinirSQL(Postgres() ? QStringLiteral("select grava_demanda() as R, ID from T_DEMANDA order by ID")
                                : QStringLiteral("select g.R, d.ID from T_DEMANDA d cross join GRAVA_DEMANDA g order by d.ID"));
    dados.DefinirCamposChave(QStringLiteral("ID"));
    dados.DefinirLinhasPorPagina(20);
    EXPECT_ANY_THROW(dados.Abrir());
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from T_DEMANDA where ID = 9999")).toInt(), 0);
    // Reading goes on as before.
    TConjuntoDados outros(QStringLiteral("qDemanda"));
    Preparar(outros, 20);
    outros.Abrir();
    EXPECT_EQ(outros.QuantidadeLida(), 20);
}

INSTANTIATE_TEST_SUITE_P(Servidores, LinhasSobDemanda, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// A large list read a page at a time gives the rows and values of a full
// reading: the first page, a row far down found by Localizar, IrPara and a
// bookmark (the rows before it not read), a row added, the smallest value
// and the sum of a footer, a SELECT DISTINCT list and a statement that
// limits its own rows.
// T_GRANDE: IDs 1 to 20,000; CHAVE runs over 0..19,999 in another order
// (7919 is prime and does not divide the count); VALOR null for every
// 13th row.
constexpr int lsd_Grande = 20000;
constexpr int lsd_PaginaGrande = 200;

class LinhasSobDemandaGrande : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        if (HasFatalFailure())
            return;
        Banco().Executar(QStringLiteral("create table T_GRANDE (ID integer not null primary key, CHAVE integer not null,"
                                        " GRUPO integer, VALOR double precision)"));
        Banco().Executar(QStringLiteral("create unique index T_GRANDE_CHAVE on T_GRANDE (CHAVE)"));
        TTransacao transacao(AliasPadrao);
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("insert into T_GRANDE (ID, CHAVE, GRUPO, VALOR) values (:ID, :CHAVE, :GRUPO, :VALOR)"));
        for (int id = 1; id <= lsd_Grande; ++id) {
            consulta.Vincular(QStringLiteral("ID"), id);
            consulta.Vincular(QStringLiteral("CHAVE"), int(qlonglong(id) * 7919 % lsd_Grande));
            consulta.Vincular(QStringLiteral("GRUPO"), id % 7);
            consulta.Vincular(QStringLiteral("VALOR"),
                              id % 13 == 0 ? QVariant(QMetaType(QMetaType::Double)) : QVariant((id % 1000) / 4.0));
            consulta.Executar();
        }
        transacao.Confirmar();
    }

    static std::unique_ptr<TConjuntoDados> Dados(const QString &sql, int pagina, const QString &chave)
    {
        auto dados = std::make_unique<TConjuntoDados>(QStringLiteral("qGrande"));
        dados->DefinirSQL(sql);
        dados->DefinirCamposChave(chave);
        dados->DefinirLinhasPorPagina(pagina);
        dados->Abrir();
        return dados;
    }

    // Every row as a view reads it (the pages not read come as asked).
    static QList<QVariantList> Linhas(const TConjuntoDados &dados)
    {
        QList<QVariantList> linhas;
        for (int linha = 0; linha < dados.rowCount(); ++linha) {
            QVariantList valores;
            for (int coluna = 0; coluna < dados.columnCount(); ++coluna)
                valores.append(dados.index(linha, coluna).data(Qt::EditRole));
            linhas.append(valores);
        }
        return linhas;
    }

    static QVariantList Atual(const TConjuntoDados &dados)
    {
        QVariantList valores;
        for (int campo = 0; campo < dados.Campos().size(); ++campo)
            valores.append(dados.Valor(campo));
        return valores;
    }

    // The smallest value of the field: the rows in memory and the server's
    // answer for the rest, as a footer combines them.
    static double Minimo(const TConjuntoDados &dados, int campo)
    {
        double minimo = std::numeric_limits<double>::max();
        for (int linha = 0; linha < dados.rowCount(); ++linha) {
            if (!dados.LinhaLida(linha))
                continue;
            const QVariant v = dados.index(linha, campo).data(Qt::EditRole);
            if (!v.isNull())
                minimo = qMin(minimo, v.toDouble());
        }
        const TAgregadoRestante resto = dados.AgregarRestantes(campo, TAgregacao::Minimo);
        return resto.Valor.isNull() ? minimo : qMin(minimo, resto.Valor.toDouble());
    }

    static double Soma(const TConjuntoDados &dados, int campo)
    {
        double soma = 0;
        for (int linha = 0; linha < dados.rowCount(); ++linha)
            if (dados.LinhaLida(linha))
                soma += dados.index(linha, campo).data(Qt::EditRole).toDouble();
        return soma + dados.AgregarRestantes(campo, TAgregacao::Soma).Valor.toDouble();
    }
};

TEST_P(LinhasSobDemandaGrande, ComoALeituraCompleta)
{
    const QString sql = QStringLiteral("select ID, CHAVE, GRUPO, VALOR from T_GRANDE order by CHAVE");
    const auto completo = Dados(sql, 0, QStringLiteral("CHAVE"));
    const QList<QVariantList> todas = Linhas(*completo);
    ASSERT_EQ(todas.size(), lsd_Grande);

    const auto dados = Dados(sql, lsd_PaginaGrande, QStringLiteral("CHAVE"));
    EXPECT_EQ(dados->QuantidadeLida(), lsd_PaginaGrande);
    EXPECT_EQ(Atual(*dados), todas.first());
    const int valor = dados->IndiceCampo(QStringLiteral("VALOR"));
    const double minimo = Minimo(*completo, valor);
    const double soma = Soma(*completo, valor);
    EXPECT_EQ(Minimo(*dados, valor), minimo);

    // The last row: the server gives its place, its page alone is read.
    ASSERT_TRUE(dados->Localizar(QStringLiteral("CHAVE"), lsd_Grande - 1));
    EXPECT_EQ(dados->Linha(), lsd_Grande - 1);
    EXPECT_EQ(Atual(*dados), todas.last());
    EXPECT_LE(dados->QuantidadeLida(), 3 * lsd_PaginaGrande);
    EXPECT_EQ(dados->rowCount(), lsd_Grande);
    EXPECT_FALSE(dados->canFetchMore(QModelIndex()));
    EXPECT_EQ(dados->Quantidade(), lsd_Grande);
    // Up from there, and into the middle.
    for (int passo = 0; passo < lsd_PaginaGrande + 5; ++passo)
        dados->Anterior();
    EXPECT_EQ(Atual(*dados), todas.at(lsd_Grande - 1 - lsd_PaginaGrande - 5));
    dados->IrPara(lsd_Grande / 2);
    EXPECT_EQ(Atual(*dados), todas.at(lsd_Grande / 2));
    dados->Proximo();
    EXPECT_EQ(Atual(*dados), todas.at(lsd_Grande / 2 + 1));
    // The footers over rows read here and there.
    EXPECT_EQ(Minimo(*dados, valor), minimo);
    EXPECT_NEAR(Soma(*dados, valor), soma, 1e-6);

    // A bookmark far down, after reopening.
    dados->IrPara(15000);
    const TMarcador marcador = dados->Marcador();
    dados->Fechar();
    dados->Abrir();
    dados->IrParaMarcador(marcador);
    EXPECT_EQ(dados->Linha(), 15000);
    EXPECT_LE(dados->QuantidadeLida(), 3 * lsd_PaginaGrande);

    // A row added goes after the last one, the rest not read.
    dados->Adicionar();
    dados->DefinirValor(QStringLiteral("ID"), 99999);
    dados->DefinirValor(QStringLiteral("CHAVE"), 99999);
    dados->DefinirValor(QStringLiteral("VALOR"), -1.0);
    dados->Gravar();
    EXPECT_EQ(dados->Linha(), lsd_Grande);
    EXPECT_LE(dados->QuantidadeLida(), 3 * lsd_PaginaGrande + 1);
    EXPECT_EQ(Minimo(*dados, valor), -1.0);
    // And the rows are those of the full reading, the new one last.
    QList<QVariantList> esperadas = todas;
    esperadas.append(QVariantList{99999, 99999, QVariant(QMetaType(QMetaType::Int)), -1.0});
    const QList<QVariantList> lidas = Linhas(*dados);
    ASSERT_EQ(lidas.size(), esperadas.size());
    for (int linha = 0; linha < lidas.size() - 1; ++linha)
        ASSERT_EQ(lidas.at(linha), esperadas.at(linha)) << linha;
    EXPECT_EQ(lidas.last().at(1).toInt(), 99999);
    EXPECT_TRUE(dados->TodasLidas());
}

// Rows deleted on the server while the rows far down are read by pages.
// In an order by one column the page next to a row read comes by its value:
// the rows follow the row read, none skipped or repeated. In another order
// it comes by position: the data set sees the shift, reads again and keeps
// its current row.
TEST_P(LinhasSobDemandaGrande, LinhaExcluidaEntrePaginasLonge)
{
    struct Caso {
        const char *nome;
        QString sql;
        int excluida;
        int chaveNaLinha300;
        int linhaDaUltima;
    };
    // One after the other on the same table: the second case misses 100 too.
    const Caso casos[] = {
        {"ordem por uma coluna", QStringLiteral("select ID, CHAVE, GRUPO, VALOR from T_GRANDE order by CHAVE"), 100, 300,
         lsd_Grande - 1},
        {"ordem por posição", QStringLiteral("select ID, CHAVE, GRUPO, VALOR from T_GRANDE order by CHAVE, ID"), 50, 302,
         lsd_Grande - 3},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto dados = Dados(c.sql, lsd_PaginaGrande, QStringLiteral("CHAVE"));
        ASSERT_TRUE(dados->Localizar(QStringLiteral("CHAVE"), lsd_Grande - 1));
        Banco().Executar(QStringLiteral("delete from T_GRANDE where CHAVE = %1").arg(c.excluida));
        dados->IrPara(300);
        EXPECT_EQ(dados->Valor(QStringLiteral("CHAVE")).toInt(), c.chaveNaLinha300);
        EXPECT_EQ(dados->index(301, 1).data(Qt::EditRole).toInt(), c.chaveNaLinha300 + 1);
        ASSERT_TRUE(dados->Localizar(QStringLiteral("CHAVE"), lsd_Grande - 1));
        EXPECT_EQ(dados->Linha(), c.linhaDaUltima);
    }
}

// A grid scrolled from the top to the end, a page at a time as the view
// asks, holds the rows of a full reading, each once: by the key when the
// list is ordered by it (the next page after the last key read), by
// position in an order of repeated values. The same after a row far down
// was found first, where the pages between come next to rows read.
TEST_P(LinhasSobDemandaGrande, RolarAteOFimComoALeituraCompleta)
{
    struct Caso {
        const char *nome;
        QString sql;
        bool ordemTotal;   // the full reading gives the same order
        bool longeAntes;   // a row far down found before scrolling
    };
    const Caso casos[] = {
        {"pela chave", QStringLiteral("select ID, CHAVE, GRUPO, VALOR from T_GRANDE order by CHAVE"), true, false},
        {"pela chave, descendente", QStringLiteral("select ID, CHAVE, GRUPO, VALOR from T_GRANDE order by CHAVE desc"),
         true, false},
        {"valores repetidos", QStringLiteral("select ID, CHAVE, GRUPO, VALOR from T_GRANDE order by GRUPO"), false, false},
        {"valores repetidos, linha longe antes",
         QStringLiteral("select ID, CHAVE, GRUPO, VALOR from T_GRANDE order by GRUPO"), false, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto completo = Dados(c.sql, 0, QStringLiteral("CHAVE"));
        const QList<QVariantList> todas = Linhas(*completo);
        const auto dados = Dados(c.sql, lsd_PaginaGrande, QStringLiteral("CHAVE"));
        if (c.longeAntes) {
            ASSERT_TRUE(dados->Localizar(QStringLiteral("GRUPO"), 6));
        }
        while (dados->canFetchMore(QModelIndex()))
            dados->fetchMore(QModelIndex());
        const QList<QVariantList> lidas = Linhas(*dados);
        ASSERT_EQ(lidas.size(), todas.size());
        EXPECT_TRUE(dados->TodasLidas());
        if (c.ordemTotal) {
            EXPECT_EQ(lidas, todas);
            continue;
        }
        QList<int> chaves;
        for (int linha = 0; linha < lidas.size(); ++linha) {
            if (linha > 0) {
                ASSERT_LE(lidas.at(linha - 1).at(2).toInt(), lidas.at(linha).at(2).toInt()) << linha;
            }
            chaves.append(lidas.at(linha).at(1).toInt());
        }
        std::sort(chaves.begin(), chaves.end());
        for (int chave = 0; chave < lsd_Grande; ++chave)
            ASSERT_EQ(chaves.at(chave), chave);
    }
}

// Statements that page in another way: SELECT DISTINCT, a derived table,
// one that limits its own rows (as the process list's limit macro does).
TEST_P(LinhasSobDemandaGrande, DistinctTabelaDerivadaELimiteProprio)
{
    struct Caso {
        const char *nome;
        QString sql;
        QString chave;
        int linhas;
    };
    const Caso casos[] = {
        {"distinct", QStringLiteral("select distinct GRUPO, CHAVE / 10 as FAIXA from T_GRANDE order by 2, 1"),
         QStringLiteral("GRUPO;FAIXA"), -1},
        {"tabela derivada", QStringLiteral("select q.CHAVE, q.VALOR from (select CHAVE, VALOR from T_GRANDE where ID > 10) q"
                                           " order by q.CHAVE desc"), QStringLiteral("CHAVE"), lsd_Grande - 10},
        {"limite próprio", QStringLiteral("select ID, CHAVE, VALOR from T_GRANDE where ID > 0 order by CHAVE $$rows(5000)$$"),
         QStringLiteral("CHAVE"), 5000},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto completo = Dados(c.sql, 0, c.chave);
        const QList<QVariantList> todas = Linhas(*completo);
        if (c.linhas >= 0) {
            ASSERT_EQ(todas.size(), c.linhas);
        }

        const auto dados = Dados(c.sql, lsd_PaginaGrande, c.chave);
        EXPECT_EQ(Atual(*dados), todas.first());
        EXPECT_EQ(dados->Quantidade(), todas.size());
        const QStringList chave = c.chave.split(u';');
        QVariantList ultima;
        for (const QString &campo : chave)
            ultima.append(todas.last().at(completo->IndiceCampo(campo)));
        ASSERT_TRUE(dados->Localizar(c.chave, chave.size() == 1 ? ultima.first() : QVariant(ultima)));
        EXPECT_EQ(dados->Linha(), todas.size() - 1);
        EXPECT_EQ(Atual(*dados), todas.last());
        const int campo = dados->Campos().size() - 1;
        if (dados->AgregavelNoServidor(campo)) {
            EXPECT_EQ(Minimo(*dados, campo), Minimo(*completo, campo));
        }
        dados->Ultimo();
        EXPECT_EQ(Atual(*dados), todas.last());
        EXPECT_EQ(Linhas(*dados), todas);
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, LinhasSobDemandaGrande, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
