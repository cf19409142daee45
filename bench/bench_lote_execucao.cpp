// Execution batches against the engine's own speed, on an embedded Firebird
// file, and on PostgreSQL too when KOLT_TEST_PG names a server, over the
// debt generator's set (the one the notice benchmark measures):
//   - the adding by filter of every candidate debt into a new batch, by
//     inscription, five debts a group (the generated debts made inscribed
//     debts of one module before the clock);
//   - the import of a notice batch holding every debt, by inscription;
//   - the adding of every open debt, chosen, into a new batch;
// each beside the bare baseline of its rows: the same candidate rows read
// forward only by a bare prepared query, grouped in memory, and the same
// items written by one batched statement (execBatch) in one transaction.
// Apart, not held to a baseline: the report of the debts of the batch to be
// filed, prepared in pages (pages per second).
//   build/bench/bench/kolt_bench_lote_execucao [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "AdicionarInscricoes.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "ComparacaoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "GeradorDividas.h"
#include "ImportacaoNotificacoes.h"
#include "Info.h"
#include "ItensLote.h"
#include "LoteExecucao.h"
#include "relDividasAjuizar.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QSqlQuery>

#include <functional>
#include <string>

namespace {

constexpr quint32 blex_Semente = 1;   // the notice benchmark's set
constexpr int blex_AnoNotificacao = 2025;
const QString blex_Tributo = QStringLiteral("01");

// The named locks' table, which the program's start gives every database
// and the generated set lacks; the generated debts made inscribed debts of
// one module (the generator leaves D044 empty); and one notice batch of
// status 1 holding one notice per debt.
void blex_Preparar()
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    if (!ExisteTabela(AliasPadrao, QStringLiteral("UVE_TRAVAS")))
        ExecutarTexto(db, QStringLiteral("create table UVE_TRAVAS (NOME varchar(160) not null, "
                                         "constraint PK_UVE_TRAVAS primary key (NOME))"));
    // What the upgrade steps add to the base schema and the batches read:
    // the batch's grouping and the protest rows of the debts.
    if (!ExisteCampo(AliasPadrao, QStringLiteral("ZEQ_LOTE"), QStringLiteral("TP_AGRUPAMENTO")))
        ExecutarTexto(db, QStringLiteral("alter table ZEQ_LOTE add TP_AGRUPAMENTO smallint default 0"));
    if (!ExisteTabela(AliasPadrao, QStringLiteral("KOLT_PROTESTO_DIVIDA"))) {
        ExecutarTexto(db, QStringLiteral("create table KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA integer not null, "
                                         "ID_PROTESTO integer, ID_DIVIDA integer, ID_PESSOA integer, DT_RETORNO timestamp, "
                                         "constraint KOLT_PROTESTO_DIVIDA_PK primary key (ID_PROTESTO_DIVIDA))"));
        ExecutarTexto(db, QStringLiteral("create index KOLT_PROTESTO_DIVIDA_FK02 on KOLT_PROTESTO_DIVIDA (ID_DIVIDA)"));
    }
    ExecutarTexto(db, QStringLiteral("update KOLT_LDIVIDA set D044 = 'S', D001 = 'IPTU'"));
    ExecutarTexto(db, QStringLiteral("insert into KOLT_NOTIFICACAO_LOTE (ID_NOTIFICACAO_LOTE, NR_LOTE, ANO_LOTE, ST_LOTE, "
                                     "DS_LOTE) values (1, 1, %1, 1, 'Lote de medição')")
                          .arg(blex_AnoNotificacao));
    ExecutarTexto(db, QStringLiteral("insert into KOLT_NOTIFICACOES_GERADAS (IDNOTIFICACAOGERADA, LOTE, DIVIDA, MODULO) "
                                     "select D000, 1, D000, D001 from KOLT_LDIVIDA"));
    ExecutarTexto(db, QStringLiteral("insert into KOLT_NOTIFICACOES_DETALHE (ID_NOTIFICACAO, ID_DIVIDA, MODULO, DEVEDOR, "
                                     "INSCRICAO_ORIGEM) select D000, D000, D001, D011, D019 from KOLT_LDIVIDA"));
    if (db.driverName() == QStringLiteral("QPSQL"))
        ExecutarTexto(db, QStringLiteral("analyze"));
}

int blex_NovoLote()
{
    TNovoLote novo;
    novo.Descricao = QStringLiteral("Lote de medição");
    novo.Modo = QStringLiteral("0");
    return TLotesExecucao::Criar(novo, TParametrosLoteExecucao());
}

TFiltroAdicionarInscricoes blex_Filtro()
{
    TFiltroAdicionarInscricoes f;
    f.Limite = 0;
    f.Modulo = QStringLiteral("IPTU");
    f.AnoInicial = 2000;
    f.AnoFinal = 2030;
    f.QualquerAno = true;
    f.SemLivro = true;
    f.Tributos = {{blex_Tributo, QString(), QDate()}};
    f.Chave = TChaveGrupoLote::Inscricao;
    f.Hoje = QDate::currentDate();
    return f;
}

// Five debts a group per key, in the order the rows come: the group of
// each row, new groups numbered on from 1.
QVariantList blex_Grupos(const QVariantList &chaves)
{
    QHash<QString, std::pair<int, int>> ultimo;   // key: group, items
    QVariantList grupos;
    grupos.reserve(chaves.size());
    int proximo = 1;
    for (const QVariant &chave : chaves) {
        auto &[grupo, itens] = ultimo[chave.toString().trimmed()];
        if (grupo == 0 || itens >= 5) {
            grupo = proximo++;
            itens = 0;
        }
        ++itens;
        grupos.append(grupo);
    }
    return grupos;
}

// The bare writing of the items of a batch: one batched insert in one
// transaction, the database giving the keys.
bool blex_GravarNuo(QSqlDatabase &db, int lote, const QVariantList &divida, const QVariantList &modulo,
                    const QVariantList &grupo)
{
    const qsizetype n = divida.size();
    db.transaction();
    const bool certo = LoteNuo(db,
                               QStringLiteral("insert into ZEQ_LOTE_INSCRICOES (ID_LOTE, MODULO, ID_DIVIDA, INSCRITO, "
                                              "DT_PROCESSAMENTO, CRITICADO, ID_AGRUPA_CONTRIBUINTE) "
                                              "values (?, ?, ?, ?, ?, ?, ?)"),
                               {ColunaRepetida(lote, n), modulo, divida, ColunaRepetida(QStringLiteral("N"), n),
                                ColunaRepetida(QDateTime::currentDateTime(), n), ColunaRepetida(QStringLiteral("N"), n),
                                grupo});
    db.commit();
    return certo;
}

// Reads the rows of a bare query forward only into columns.
QList<QVariantList> blex_Ler(QSqlDatabase &db, const QString &sql, int colunas)
{
    QList<QVariantList> lidas(colunas);
    QSqlQuery leitura(db);
    leitura.setForwardOnly(true);
    leitura.exec(sql);
    while (leitura.next())
        for (int i = 0; i < colunas; ++i)
            lidas[i].append(leitura.value(i));
    return lidas;
}

std::function<void()> blex_AdicionarPorFiltro()
{
    const int lote = blex_NovoLote();
    const TFiltroAdicionarInscricoes filtro = blex_Filtro();
    return [=]() mutable {
        TAdicionarInscricoes::Executar(AliasPadrao, lote, QStringLiteral("0"), 5, filtro);
    };
}

std::function<void()> blex_NuaPorFiltro()
{
    const int lote = blex_NovoLote();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    qint64 itens = 0;
    return [=]() mutable {
        const QList<QVariantList> lidas =
            blex_Ler(db,
                     QStringLiteral("select D000, D001, D019 from KOLT_LDIVIDA where D069 is null and D044 = 'S' and "
                                    "D004 >= '2000' and D004 <= '2030' and (D029 = 0 or D029 is null) and D016 = 'N' and "
                                    "D020 in ('%1') and D001 = 'IPTU' and D010 > 0 order by D019, D004, D000")
                         .arg(blex_Tributo),
                     3);
        if (!blex_GravarNuo(db, lote, lidas[0], lidas[1], blex_Grupos(lidas[2])))
            throw EKoltErro(QStringLiteral("a escrita nua falhou"));
        itens = lidas[0].size();
    };
}

std::function<void()> blex_ImportarNotificacoes()
{
    const int lote = blex_NovoLote();
    TFiltroImportacaoNotificacoes filtro;
    filtro.Ano = blex_AnoNotificacao;
    filtro.Lotes = {1};
    filtro.SemLivro = true;
    return [=]() mutable {
        TImportacaoNotificacoes::Importar(lote, TImportacaoNotificacoes::Dividas(lote, filtro),
                                          TChaveGrupoLote::Inscricao);
    };
}

// A new group at each change of the origin inscription, as the import
// groups its runs.
QVariantList blex_GruposCorridos(const QVariantList &chaves)
{
    QVariantList grupos;
    grupos.reserve(chaves.size());
    QString anterior;
    int grupo = 0;
    for (const QVariant &chave : chaves) {
        const QString atual = chave.toString().trimmed();
        if (grupo == 0 || atual != anterior) {
            ++grupo;
            anterior = atual;
        }
        grupos.append(grupo);
    }
    return grupos;
}

std::function<void()> blex_NuaImportar()
{
    const int lote = blex_NovoLote();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    qint64 itens = 0;
    return [=]() mutable {
        const QList<QVariantList> lidas = blex_Ler(
            db,
            QStringLiteral("select A.D000, D.MODULO, D.INSCRICAO_ORIGEM from KOLT_NOTIFICACAO_LOTE L "
                           "join KOLT_NOTIFICACOES_GERADAS G on (G.LOTE = L.ID_NOTIFICACAO_LOTE) "
                           "join KOLT_NOTIFICACOES_DETALHE D on (D.ID_NOTIFICACAO = G.IDNOTIFICACAOGERADA) "
                           "join KOLT_LDIVIDA A on (A.D000 = D.ID_DIVIDA) "
                           "where L.ST_LOTE = 1 and L.ANO_LOTE = %1 and L.NR_LOTE = 1 and A.D010 > 0 "
                           "and (A.D029 = 0 or A.D029 is null) order by L.NR_LOTE, D.ID_NOTIFICACAO, D.ID_DIVIDA")
                .arg(blex_AnoNotificacao),
            3);
        if (!blex_GravarNuo(db, lote, lidas[0], lidas[1], blex_GruposCorridos(lidas[2])))
            throw EKoltErro(QStringLiteral("a escrita nua falhou"));
        itens = lidas[0].size();
    };
}

// The open debts outside execution, as the debt register hands them over,
// in the order the chosen-debts window lists them (by debtor).
QList<TDividaLote> blex_Escolhidas()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select D000, D001, D019, D011 from KOLT_LDIVIDA where D029 = 0 and D016 = 'N' "
                                     "order by D011, D000"));
    consulta.Executar();
    QList<TDividaLote> dividas;
    while (consulta.Proximo())
        dividas.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString().trimmed(), consulta.Valor(2).toString(),
                        consulta.Valor(3).toInt()});
    return dividas;
}

std::function<void()> blex_AdicionarEscolhidas()
{
    const int lote = blex_NovoLote();
    const QList<TDividaLote> dividas = blex_Escolhidas();
    return [=]() mutable {
        AdicionarDividasAoLote(lote, dividas, TChaveGrupoLote::Inscricao, 5);
    };
}

std::function<void()> blex_NuaEscolhidas()
{
    const int lote = blex_NovoLote();
    const QList<TDividaLote> dividas = blex_Escolhidas();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    return [=]() mutable {
        QVariantList divida, modulo, inscricao;
        for (const TDividaLote &d : dividas) {
            divida.append(d.Divida);
            modulo.append(d.Modulo);
            inscricao.append(d.Inscricao);
        }
        if (!blex_GravarNuo(db, lote, divida, modulo, blex_Grupos(inscricao)))
            throw EKoltErro(QStringLiteral("a escrita nua falhou"));
    };
}

// The report of the debts to be filed of a batch holding every open debt:
// its rows read and its pages prepared.
std::function<void()> blex_RelatorioDividasAjuizar()
{
    const int lote = blex_NovoLote();
    AdicionarDividasAoLote(lote, blex_Escolhidas(), TChaveGrupoLote::Inscricao, 5);
    int paginas = 0;
    int linhas = 0;
    return [=]() mutable {
        TrelDividasAjuizar relatorio;
        relatorio.Inicia(lote, true);
        paginas += relatorio.Preparar();
        linhas = relatorio.Dividas().Quantidade();
    };
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return ExecutarComparacaoBench(argc, argv, TOpcoesGerador{0, blex_Semente, false},
                                   QStringLiteral("kolt_bench_lote_execucao"),
                                   {{"adicionar_por_filtro", blex_AdicionarPorFiltro, blex_NuaPorFiltro},
                                    {"importar_notificacoes", blex_ImportarNotificacoes, blex_NuaImportar},
                                    {"adicionar_escolhidas", blex_AdicionarEscolhidas, blex_NuaEscolhidas},
                                    {"relatorio_dividas_ajuizar", blex_RelatorioDividasAjuizar, {}}},
                                   blex_Preparar);
}
