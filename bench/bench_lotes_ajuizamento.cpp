// The lot consultation and the batch printing of process documents against
// the engine's own speed, on an embedded Firebird file, and on PostgreSQL
// too when KOLT_TEST_PG names a server, over the debt generator's set with
// its execution and court data, its processes gathered on each fresh copy
// into electronic lots of 200 (their filings moved into the lots):
//   - lista_lotes: the consultation's lot list with its counts, values and
//     open court costs over every lot, the archived ones too, read whole
//     into the data set; beside it the bare side: the same statement run
//     and every row read by the engine;
//   - execucoes_lote: the first page of the largest lot's executions, rows
//     on demand; beside it the bare side: the same statement's first page
//     of rows read by the engine;
//   - impressao_200: 200 processes printed with two small layouts (a
//     petition per process, a CDA per debt) by the program's renderer and
//     merged into one PDF, timed alone (PDFs and merged pages per second
//     follow from the time and the counts printed once).
//   build/bench/bench/kolt_bench_lotes_ajuizamento [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ComparacaoBench.h"
#include "ConjuntoDados.h"
#include "ConsultaLotesAjuizamento.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "GeracaoArquivosAjuizamento.h"
#include "GeradorDividas.h"
#include "IndicesDesempenho.h"
#include "Info.h"
#include "LayoutCamposBench.h"
#include "MontagemKitPeticao.h"

#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>
#include <functional>

namespace {

constexpr quint32 blot_Semente = 1;
constexpr int blot_PorLote = 200;
constexpr int blot_Processos = 200;
constexpr int blot_LayoutPeticao = 990201;
constexpr int blot_LayoutCDA = 990202;

int blot_MaiorLote = 0;
bool blot_Contado = false;

QSqlDatabase blot_Db()
{
    return QSqlDatabase::database(AliasPadrao, false);
}

// What upgrade steps add and the generated set lacks: the lots' archived
// mark and the processes' legal status with its table.
void blot_CriarTabelas()
{
    QSqlDatabase db = blot_Db();
    if (!ExisteCampo(AliasPadrao, QStringLiteral("ZEQ_LOTE"), QStringLiteral("ARQUIVADO")))
        ExecutarTexto(db, QStringLiteral("alter table ZEQ_LOTE add ARQUIVADO smallint default 0"));
    if (!ExisteCampo(AliasPadrao, QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ST_JURIDICO")))
        ExecutarTexto(db, QStringLiteral("alter table KOLT_EXECUCAO add ST_JURIDICO smallint default 1"));
    if (!ExisteTabela(AliasPadrao, QStringLiteral("KOLT_EXECUCAO_STATUS"))) {
        ExecutarTexto(db, QStringLiteral("create table KOLT_EXECUCAO_STATUS (ID_STATUS integer not null primary key, "
                                         "DS_STATUS varchar(50))"));
        ExecutarTexto(db, QStringLiteral("insert into KOLT_EXECUCAO_STATUS (ID_STATUS, DS_STATUS) values (1, 'Normal')"));
    }
}

// The processes in electronic lots of blot_PorLote, their initial filings
// in their lots.
void blot_CriarLotes()
{
    const int base = ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(ID_LOTE), 0) from ZEQ_LOTE"), {}).toInt() + 1;
    TTransacao transacao(AliasPadrao);
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set ID_LOTE = cast(:BASE as integer) + cast(ID_EXECUCAO / %1 as integer) "
                               "where ID_EXECUCAO > 0").arg(blot_PorLote),
                {{QStringLiteral("BASE"), base}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ZEQ_LOTE (ID_LOTE, MODULO, STATUS, TIPO_LOTE, TIPO_EXECUCAO, ARQUIVADO, "
                               "USUARIO_ABERTURA, DESCRICAO) select distinct ID_LOTE, 'KOLT', 2, 1, '2', 0, 1, "
                               "'Lote de medição' from KOLT_EXECUCAO where ID_EXECUCAO > 0"),
                {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_PETICIONAMENTO set ID_LOTE = (select E.ID_LOTE from KOLT_EXECUCAO E "
                               "where E.ID_EXECUCAO = KOLT_PETICIONAMENTO.ID_EXECUCAO) where ST_PETICIONAMENTO = 0"),
                {});
    transacao.Confirmar();
    blot_MaiorLote = ValorUnicoSQL(AliasPadrao,
                                   QStringLiteral("select ID_LOTE from KOLT_EXECUCAO where ID_EXECUCAO > 0 group by ID_LOTE "
                                                  "order by count(*) desc, ID_LOTE $$rows(1)$$"),
                                   {})
                         .toInt();
}

void blot_PrepararCopia()
{
    Info.Cliente.Estado = QStringLiteral("SP");
    CriarTravasBench();
    blot_CriarTabelas();
    CriarIndicesDesempenho(AliasPadrao);
    blot_CriarLotes();
    GravarLayoutCamposBench(blot_LayoutPeticao, TLayoutKit::Peticao, QStringLiteral("Petição"),
                            {QStringLiteral("ID_EXECUCAO"), QStringLiteral("ID_LOTE")});
    GravarLayoutCamposBench(blot_LayoutCDA, TLayoutKit::CDA, QStringLiteral("CDA"), {QStringLiteral("ID_DIVIDA")});
}

// The bare engine: the statement as the program runs it (its macros
// rewritten for the server), its values bound by name, the rows read.
std::function<void()> blot_LeituraNua(const TConjuntoDados &dados, int maximo)
{
    const QString sql = PadronizaSQLFirebirdPostgres(dados.SQL(), TDialeto::DaConexao(AliasPadrao));
    QList<std::pair<QString, QVariant>> valores;
    for (const QString &nome : NomesParametrosSQL(sql))
        valores.append({QLatin1Char(':') + nome, dados.Parametro(nome)});
    return [sql, valores, maximo] {
        QSqlQuery q(blot_Db());
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw EKoltErro(QStringLiteral("a leitura nua não foi preparada: ") + q.lastError().text());
        for (const auto &[nome, valor] : valores)
            q.bindValue(nome, valor);
        if (!q.exec())
            throw EKoltErro(QStringLiteral("a leitura nua falhou"));
        const int colunas = q.record().count();
        QList<QVariantList> linhas;
        while ((maximo <= 0 || linhas.size() < maximo) && q.next()) {
            QVariantList linha;
            linha.reserve(colunas);
            for (int c = 0; c < colunas; ++c)
                linha.append(q.value(c));
            linhas.append(linha);
        }
    };
}

std::function<void()> blot_Lotes()
{
    return [] {
        TConjuntoDados dados;
        TConsultaLotesAjuizamento::PrepararLotes(dados, true);
        dados.Abrir();
        if (dados.Vazio())
            throw EKoltErro(QStringLiteral("nenhum lote listado"));
    };
}

std::function<void()> blot_LotesNu()
{
    TConjuntoDados dados;
    TConsultaLotesAjuizamento::PrepararLotes(dados, true);
    return blot_LeituraNua(dados, 0);
}

std::function<void()> blot_Execucoes()
{
    return [] {
        TConjuntoDados dados;
        TConsultaLotesAjuizamento::PrepararExecucoes(dados, blot_MaiorLote);
        dados.DefinirLinhasPorPagina(LinhasPorPaginaGrandes());
        dados.Abrir();
        if (dados.Vazio())
            throw EKoltErro(QStringLiteral("o lote não tem execuções"));
    };
}

std::function<void()> blot_ExecucoesNu()
{
    TConjuntoDados dados;
    TConsultaLotesAjuizamento::PrepararExecucoes(dados, blot_MaiorLote);
    return blot_LeituraNua(dados, LinhasPorPaginaGrandes());
}

std::function<void()> blot_Impressao()
{
    const QList<int> ids = InteirosSQL(AliasPadrao,
                                       QStringLiteral("select ID_EXECUCAO from KOLT_EXECUCAO E where ID_EXECUCAO > 0 and "
                                                      "exists (select 1 from KOLT_LDIVIDA D where D.ID_EXECUCAO = E.ID_EXECUCAO) "
                                                      "order by ID_EXECUCAO $$rows(%1)$$").arg(blot_Processos),
                                       {});
    const QList<TProcessoKit> processos = TMontagemKitPeticao::Processos(ids);
    const QList<TLayoutKit> ordem = {{blot_LayoutPeticao, QString(), TLayoutKit::Peticao, true, 1},
                                     {blot_LayoutCDA, QString(), TLayoutKit::CDA, true, 2}};
    return [processos, ordem] {
        TdmGerarArquivosAjuizamento renderizador(0);
        const QList<QByteArray> documentos = TMontagemKitPeticao::Renderizar(processos, ordem, renderizador, nullptr);
        int paginas = 0;
        TMontagemKitPeticao::Mesclar(documentos, &paginas);
        if (!blot_Contado) {
            std::printf("impressao_200: %d processos, %lld PDFs, %d páginas mescladas\n", int(processos.size()),
                        static_cast<long long>(documentos.size()), paginas);
            blot_Contado = true;
        }
    };
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TOpcoesGerador opcoes{0, blot_Semente, false};
    opcoes.Execucoes = true;
    opcoes.DadosTribunal = true;
    return ExecutarComparacaoBench(argc, argv, opcoes, QStringLiteral("kolt_bench_lotes_ajuizamento"),
                                   {{"lista_lotes", blot_Lotes, blot_LotesNu},
                                    {"execucoes_lote", blot_Execucoes, blot_ExecucoesNu},
                                    {"impressao_200", blot_Impressao, {}}},
                                   blot_PrepararCopia);
}
