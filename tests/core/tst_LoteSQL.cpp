// Many rows of one statement (TLoteSQL) and of one table (TInsercaoEmMassa):
// what they store, how a failing row undoes the batch and is named, and a
// connection lost in the middle. On PostgreSQL the rows go in pipeline mode
// and through COPY; on Firebird row by row.

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "LoteSQL.h"
#include "SentencasPreparadas.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>

#include <functional>
#include <iterator>
#include <optional>

namespace {

class LoteSQL : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        if (HasFatalFailure())
            return;
        Banco().Executar(QStringLiteral("create table TL_LOTE (ID integer not null primary key, TEXTO varchar(200),"
                                        " VALOR numeric(9, 2), MOMENTO timestamp, NUMERO double precision)"));
        Banco().Executar(QStringLiteral("insert into TL_LOTE (ID, TEXTO) values (0, 'existente')"));
    }

    static int Linhas() { return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from TL_LOTE"), {}).toInt(); }

    // The ids 1..quantas, one of them (falha, from 1) repeating the row
    // that exists (0): the batch's row falha is refused as a duplicate.
    static void GravarLote(int quantas, int falha)
    {
        TLoteSQL lote(AliasPadrao, QStringLiteral("insert into TL_LOTE (ID, TEXTO) values (:ID, :TEXTO)"));
        for (int i = 1; i <= quantas; ++i) {
            lote.Vincular(QStringLiteral("ID"), i == falha ? 0 : i);
            lote.Vincular(QStringLiteral("TEXTO"), QStringLiteral("linha %1").arg(i));
            lote.AdicionarLinha();
        }
        lote.Executar();
    }

    template <class E>
    static std::optional<E> Lancado(const std::function<void()> &acao)
    {
        try {
            acao();
        } catch (const E &erro) {
            return erro;
        }
        return std::nullopt;
    }
};

TEST_P(LoteSQL, GravaTodasAsLinhasEPreparaUmaVezPorConexao)
{
    GravarLote(2500, 0);
    EXPECT_EQ(Linhas(), 2501);
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select TEXTO from TL_LOTE where ID = 2500"), {}).toString(),
              QStringLiteral("linha 2500"));
    // A second batch of the same statement, in a unit of the caller's.
    {
        TTransacao unidade(AliasPadrao);
        TLoteSQL lote(AliasPadrao, QStringLiteral("insert into TL_LOTE (ID, TEXTO) values (:ID, :TEXTO)"));
        lote.Vincular(QStringLiteral("ID"), 5000);
        lote.AdicionarLinha();
        lote.Executar();
        unidade.Confirmar();
    }
    EXPECT_TRUE(ValorUnicoSQL(AliasPadrao, QStringLiteral("select TEXTO from TL_LOTE where ID = 5000"), {}).isNull());
    if (Postgres()) {
        EXPECT_EQ(Banco()
                      .Valor(QStringLiteral("select count(*) from pg_prepared_statements"
                                            " where name like 'kolt_lote_%' and statement like '%TL_LOTE%'"))
                      .toInt(),
                  1);
    }
}

// A row refused in the middle: every row of the batch is undone with its
// unit, and the message names the refused row. The rows span several
// synchronisation points of the pipeline (1,000 rows each).
TEST_P(LoteSQL, LinhaRecusadaDesfazAUnidadeInteiraENomeiaALinha)
{
    struct Caso
    {
        const char *Nome;
        int Linhas;
        int Falha;
        bool UnidadeDoChamador;   // inside a nested unit, the outer one going on
    };
    const Caso casos[] = {
        {"sem unidade aberta, linha 7 de 10", 10, 7, false},
        {"sem unidade aberta, linha 1500 de 2500", 2500, 1500, false},
        {"primeira linha", 5, 1, false},
        {"ultima linha", 1000, 1000, false},
        {"unidade aninhada, linha 1200 de 1300", 1300, 1200, true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        std::optional<EBancoDados> erro;
        if (caso.UnidadeDoChamador) {
            TTransacao externa(AliasPadrao);
            ExecutarSQL(AliasPadrao, QStringLiteral("insert into TL_LOTE (ID) values (9000)"), {});
            {
                TTransacao interna(AliasPadrao);
                erro = Lancado<EBancoDados>([&] { GravarLote(caso.Linhas, caso.Falha); });
            }
            // The outer unit is still sound and keeps its own row.
            ExecutarSQL(AliasPadrao, QStringLiteral("insert into TL_LOTE (ID) values (9001)"), {});
            externa.Confirmar();
        } else {
            erro = Lancado<EBancoDados>([&] { GravarLote(caso.Linhas, caso.Falha); });
        }
        ASSERT_TRUE(erro.has_value());
        EXPECT_EQ(erro->Tipo(), EBancoDados::TTipo::Duplicado);
        EXPECT_TRUE(erro->Mensagem().startsWith(QStringLiteral("Linha %1 do lote: ").arg(caso.Falha)))
            << erro->Mensagem().toStdString();
        EXPECT_FALSE(TransacaoAberta(AliasPadrao));
        EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from TL_LOTE where ID > 0 and ID < 9000"), {}).toInt(),
                  0);
        EXPECT_EQ(Linhas(), caso.UnidadeDoChamador ? 3 : 1);
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from TL_LOTE where ID > 0"), {});
    }
    // The connection goes on serving batches.
    GravarLote(3, 0);
    EXPECT_EQ(Linhas(), 4);
}

// A refused row of a bulk insert undoes it whole and is named too.
TEST_P(LoteSQL, InsercaoEmMassaRecusadaDesfazTudoENomeiaALinha)
{
    TInsercaoEmMassa insercao(AliasPadrao, QStringLiteral("TL_LOTE"), {QStringLiteral("ID"), QStringLiteral("TEXTO")});
    for (int i = 1; i <= 2000; ++i)
        insercao.Adicionar({i == 1700 ? 0 : i, QStringLiteral("linha")});
    const auto erro = Lancado<EBancoDados>([&] { insercao.Enviar(); });
    ASSERT_TRUE(erro.has_value());
    EXPECT_EQ(erro->Tipo(), EBancoDados::TTipo::Duplicado);
    EXPECT_TRUE(erro->Mensagem().startsWith(QStringLiteral("Linha 1700 do lote: "))) << erro->Mensagem().toStdString();
    EXPECT_EQ(Linhas(), 1);
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    EXPECT_THROW(TInsercaoEmMassa(AliasPadrao, QStringLiteral("TL_LOTE; drop table X"), {QStringLiteral("ID")}),
                 ENomeSQLInvalido);
}

// Texts the COPY text form and the pipeline's values must carry exactly:
// its own escapes, line breaks, non-ASCII letters, an empty text apart from
// a null; numbers and times as bound.
TEST_P(LoteSQL, ValoresDificeisVoltamExatos)
{
    const QString textos[] = {
        QStringLiteral("tab\tno meio"),
        QStringLiteral("linha\nquebrada\r\nCRLF"),
        QStringLiteral("barra \\ e \\N e \\t e \\."),
        QStringLiteral("\\."),
        QStringLiteral("ação, pão, € e aspas ' \""),
        QStringLiteral(""),
        QString(),
        QStringLiteral("  espaços  "),
    };
    const QDateTime momento(QDate(2024, 7, 15), QTime(13, 45, 30, 250));
    using TGravar = std::function<void(int id, const QVariantList &valores)>;
    struct Caminho
    {
        const char *Nome;
        std::function<void(const std::function<void(const TGravar &)> &)> Executar;
    };
    const Caminho caminhos[] = {
        {"TLoteSQL",
         [](const auto &linhas) {
             TLoteSQL lote(AliasPadrao, QStringLiteral("insert into TL_LOTE (ID, TEXTO, VALOR, MOMENTO, NUMERO)"
                                                       " values (:ID, :TEXTO, :VALOR, :MOMENTO, :NUMERO)"));
             linhas([&](int id, const QVariantList &v) {
                 lote.Vincular(QStringLiteral("ID"), id);
                 lote.Vincular(QStringLiteral("TEXTO"), v.at(0));
                 lote.Vincular(QStringLiteral("VALOR"), v.at(1));
                 lote.Vincular(QStringLiteral("MOMENTO"), v.at(2));
                 lote.Vincular(QStringLiteral("NUMERO"), v.at(3));
                 lote.AdicionarLinha();
             });
             lote.Executar();
         }},
        {"TInsercaoEmMassa",
         [](const auto &linhas) {
             TInsercaoEmMassa insercao(AliasPadrao, QStringLiteral("TL_LOTE"),
                                       {QStringLiteral("ID"), QStringLiteral("TEXTO"), QStringLiteral("VALOR"),
                                        QStringLiteral("MOMENTO"), QStringLiteral("NUMERO")});
             linhas([&](int id, const QVariantList &v) { insercao.Adicionar(QVariantList{id} + v); });
             insercao.Enviar();
         }},
    };
    for (const Caminho &caminho : caminhos) {
        SCOPED_TRACE(caminho.Nome);
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from TL_LOTE"), {});
        caminho.Executar([&](const TGravar &gravar) {
            for (int i = 0; i < int(std::size(textos)); ++i)
                gravar(i + 1, {textos[i], 1234.5 + i, momento, 0.1 + 0.2});
            gravar(100, {QVariant(), QVariant(), QVariant(), QVariant()});
        });
        for (int i = 0; i < int(std::size(textos)); ++i) {
            SCOPED_TRACE(i);
            TConsulta consulta(AliasPadrao);
            consulta.Preparar(QStringLiteral("select TEXTO, VALOR, MOMENTO, NUMERO from TL_LOTE where ID = :ID"));
            consulta.Vincular(QStringLiteral("ID"), i + 1);
            consulta.Executar();
            ASSERT_TRUE(consulta.Proximo());
            const QVariant texto = consulta.Valor(0);
            // Firebird, as every road of the program there, keeps an empty
            // text apart from a null; so does the COPY.
            EXPECT_EQ(texto.isNull(), textos[i].isNull());
            EXPECT_EQ(texto.toString(), textos[i]);
            EXPECT_DOUBLE_EQ(consulta.Valor(1).toDouble(), 1234.5 + i);
            EXPECT_EQ(consulta.Valor(2).toDateTime(), momento);
            EXPECT_DOUBLE_EQ(consulta.Valor(3).toDouble(), 0.1 + 0.2);
        }
        TConsulta nulos(AliasPadrao);
        nulos.Preparar(QStringLiteral("select TEXTO, VALOR, MOMENTO, NUMERO from TL_LOTE where ID = 100"));
        nulos.Executar();
        ASSERT_TRUE(nulos.Proximo());
        for (int coluna = 0; coluna < 4; ++coluna)
            EXPECT_TRUE(ValorNulo(nulos.Valor(coluna))) << coluna;
    }
    // A NUL the server cannot keep is refused before anything is sent.
    TInsercaoEmMassa insercao(AliasPadrao, QStringLiteral("TL_LOTE"), {QStringLiteral("ID"), QStringLiteral("TEXTO")});
    insercao.Adicionar({500, QStringLiteral("antes")});
    insercao.Adicionar({501, QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")});
    if (Postgres()) {
        EXPECT_THROW(insercao.Enviar(), EErroConversao);
        EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from TL_LOTE where ID >= 500 and ID < 600"), {})
                      .toInt(),
                  0);
    }
}

// A connection that drops in the middle of a pipeline: the error is the
// lost connection's, whichever way it is seen (the backend ended at row 5
// of 3,000, or a server failure of the connection class at row 2,100),
// and nothing is kept.
TEST_P(LoteSQL, ConexaoPerdidaNoMeioDoPipeline)
{
    if (!Postgres())
        GTEST_SKIP() << "o Firebird embutido não perde a conexão; só o PostgreSQL a derruba no meio do lote";
    struct Caso
    {
        const char *Nome;
        QString Texto;
        int Linhas;
    };
    const Caso casos[] = {
        {"backend terminado",
         QStringLiteral("insert into TL_LOTE (ID, TEXTO) values (:ID, case when :ID = 5"
                        " and pg_terminate_backend(pg_backend_pid()) then 'fim' else 'ok' end)"),
         3000},
        {"falha da classe 08",
         QStringLiteral("insert into TL_QUEDA (ID) values (:ID)"), 3000},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        TBancoTeste &banco = Banco();
        ExecutarTexto(banco.Conexao(), QStringLiteral("create table TL_QUEDA (ID integer)"));
        ExecutarTexto(banco.Conexao(),
                      QStringLiteral("create or replace function TL_QUEDA_F() returns trigger as $$ begin "
                                     "if new.ID = 2100 then raise exception 'conexão caiu' using errcode = '08006'; "
                                     "end if; return new; end $$ language plpgsql"));
        ExecutarTexto(banco.Conexao(), QStringLiteral("create trigger TL_QUEDA_T before insert on TL_QUEDA"
                                                      " for each row execute function TL_QUEDA_F()"));
        const auto erro = Lancado<EBancoDados>([&] {
            TLoteSQL lote(AliasPadrao, caso.Texto);
            for (int i = 1; i <= caso.Linhas; ++i) {
                lote.Vincular(QStringLiteral("ID"), i);
                lote.AdicionarLinha();
            }
            lote.Executar();
        });
        ASSERT_TRUE(erro.has_value());
        EXPECT_EQ(erro->Tipo(), EBancoDados::TTipo::ConexaoPerdida) << erro->Mensagem().toStdString();
        EXPECT_FALSE(TransacaoAberta(AliasPadrao));
        // Reopened as the program would, nothing of the batch is there.
        const TParametrosConexao parametros = banco.Parametros();
        RemoverConexao(QStringLiteral("TL_CONFERE"));
        {
            QSqlDatabase confere = AbrirConexao(QStringLiteral("TL_CONFERE"), parametros);
            EXPECT_EQ(ValorUnicoSQL(QStringLiteral("TL_CONFERE"), QStringLiteral("select count(*) from TL_LOTE"), {}).toInt(),
                      1);
            EXPECT_EQ(ValorUnicoSQL(QStringLiteral("TL_CONFERE"), QStringLiteral("select count(*) from TL_QUEDA"), {}).toInt(),
                      0);
            ExecutarTexto(confere, QStringLiteral("drop table TL_QUEDA"));
        }
        RemoverConexao(QStringLiteral("TL_CONFERE"));
        // The main connection is opened again for the next case.
        if (!QSqlDatabase::database(AliasPadrao, false).isOpen() || erro->Tipo() == EBancoDados::TTipo::ConexaoPerdida) {
            RemoverConexao(AliasPadrao);
            AbrirConexao(AliasPadrao, parametros);
        }
    }
}

// Rows that repeat one long note carry it whole, each row, whether the
// server copies it from the row planned to carry it or every row sends it;
// a fixed value stays fixed, the other values are each row's own.
TEST_P(LoteSQL, TextoRepetidoEmTodasAsLinhas)
{
    Banco().Executar(QStringLiteral("create table TL_NOTA (ID integer not null primary key, GRUPO integer, "
                                    "ESTADO char(1), NOTA %1)")
                         .arg(TDialeto::DaConexao(AliasPadrao).TipoTextoLongo()));
    const QString nota = QStringLiteral("Nota ção € 50%_ 'a' \\ ;--\r\n") + QString(20000, u'x');
    TInsercaoTextoRepetido linhas(AliasPadrao, QStringLiteral("TL_NOTA"),
                                  {{QStringLiteral("ID"), QStringLiteral("integer")},
                                   {QStringLiteral("GRUPO"), QStringLiteral("integer")},
                                   {QStringLiteral("ESTADO"), QString(), QStringLiteral("'N'")}},
                                  QStringLiteral("NOTA"), nota, 10);
    // Two units: 10 and 11, then 12.
    for (const QList<int> &unidade : {QList<int>{10, 11}, QList<int>{12}}) {
        TTransacao transacao(AliasPadrao);
        for (const int id : unidade) {
            linhas.Vincular(QStringLiteral("ID"), id);
            linhas.Vincular(QStringLiteral("GRUPO"), id / 2);
            linhas.AdicionarLinha();
        }
        linhas.Executar();
        transacao.Confirmar();
    }
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID, GRUPO, ESTADO, NOTA from TL_NOTA order by ID"));
    consulta.Executar();
    QList<int> ids;
    while (consulta.Proximo()) {
        const int id = consulta.Valor(0).toInt();
        SCOPED_TRACE(id);
        ids.append(id);
        EXPECT_EQ(consulta.Valor(1).toInt(), id / 2);
        EXPECT_EQ(consulta.Valor(2).toString().trimmed(), QStringLiteral("N"));
        EXPECT_EQ(consulta.Valor(3).toString(), nota);
    }
    EXPECT_EQ(ids, (QList<int>{10, 11, 12}));
}

INSTANTIATE_TEST_SUITE_P(Servidores, LoteSQL, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
