// Notice batches against the engine's own speed, on an embedded Firebird
// file, and on PostgreSQL too when KOLT_TEST_PG names a server, over the
// debt generator's set:
//   - the adding of every open debt to a batch (one statement);
//   - the generation of the notices' records of those debts, grouped by
//     debt and by origin inscription (one unit of work per group: the notice, its
//     detail rows, the items' marks, the stored document), the document
//     being a notice rendered once before the clock, so that the records
//     are timed apart from the layout;
// each beside the bare baseline of its own rows: what the run reads read
// forward only, then what it writes (the items; or a notice per group, and
// per debt a detail row, the item's mark and an audit line) written by
// batched statements (execBatch) in one transaction. Apart, not held to the
// baseline: the layout's rendering (notices per second) and the printing
// of one segment of 1000 stored notices with its merge.
//   build/bench/bench/kolt_bench_notificacoes [--verbose] [--filtro=TEXTO]
// debts are generated (100,000 when unset).

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "ComparacaoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "GeradorDividas.h"
#include "GuiasBench.h"
#include "Info.h"
#include "LayoutDocumento.h"
#include "NotificacaoDividaLote.h"
#include "RelToPDF.h"

#include <QGuiApplication>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr quint32 bnot_Semente = 1;
constexpr int bnot_Modelo = 990001;
constexpr int bnot_Renderizadas = 200;

QByteArray bnot_Documento;   // one rendered notice, stored for every group

// The named locks' table, which the program's start gives every database
// and the generated set lacks; and the layout.
void bnot_Preparar()
{
    if (!ExisteTabela(AliasPadrao, QStringLiteral("UVE_TRAVAS")))
        ExecutarTexto(QSqlDatabase::database(AliasPadrao, false),
                      QStringLiteral("create table UVE_TRAVAS (NOME varchar(160) not null, "
                                     "constraint PK_UVE_TRAVAS primary key (NOME))"));
    // A notice layout of one detail band showing the debt and its value.
    GravarLayoutBench(bnot_Modelo, 11, QStringLiteral("Notificação"), {QStringLiteral("D000"), QStringLiteral("D010")});
}

void bnot_UmaLinha(TConjuntoDados &dados, const QStringList &campos)
{
    for (const QString &campo : campos)
        dados.AdicionarCampo(NovoCampo(campo, QMetaType::Double, campo));
    dados.CriarDados();
    dados.Adicionar();
    for (const QString &campo : campos)
        dados.DefinirValor(campo, 1234.5);
    dados.Gravar();
    dados.Primeiro();
}

QByteArray bnot_Renderizar()
{
    TConjuntoDados dividas(QStringLiteral("TB_Dados"));
    bnot_UmaLinha(dividas, {QStringLiteral("D000"), QStringLiteral("D010")});
    TConjuntoDados numeracao(QStringLiteral("TB_Numeracao"));
    bnot_UmaLinha(numeracao, {QStringLiteral("SEQ_NUM")});
    QByteArray pdf;
    QStringList parametros;
    RelToPDF(bnot_Modelo, QList<TConjuntoDados *>{&dividas, &numeracao}, pdf, &parametros);
    return pdf;
}

TLoteNotificacao bnot_NovoLote(int grupo)
{
    TLoteNotificacao lote = TNotificacaoDividaLote::NovoLote();
    lote.Descricao = QStringLiteral("Lote de medição");
    lote.Grupo = grupo;
    lote.Modelo = bnot_Modelo;
    TNotificacaoDividaLote::SalvarLote(lote);
    return lote;
}

std::function<void()> bnot_AdicionarDividas()
{
    const TLoteNotificacao lote = bnot_NovoLote(1);
    int adicionadas = 0;
    return [=]() mutable {
        adicionadas = TNotificacaoDividaLote::AdicionarDividas(lote.Id, QString(), {}, 0);
    };
}

std::function<void()> bnot_GerarRegistros(int grupo)
{
    const TLoteNotificacao lote = bnot_NovoLote(grupo);
    TNotificacaoDividaLote::AdicionarDividas(lote.Id, QString(), {}, 0);
    TNotificacaoDividaLote::PassarEtapa(lote.Id);
    auto geracao = std::make_shared<TNotificacaoDividaLote>();
    geracao->DefinirRenderizador([](int, TConjuntoDados &, TConjuntoDados &) { return bnot_Documento; });
    return [geracao, lote] { geracao->Gerar(lote.Id, false, QString(), 0, nullptr); };
}

// References drawn in one step from a generator: the first of quantos.
qint64 bnot_Chaves(const QString &gerador, qsizetype quantos)
{
    return quantos == 0 ? 0 : getGeneratorValor(gerador, int(quantos)) - quantos + 1;
}

// The bare baseline of the adding: the open debts read forward only (the
// columns an item takes), then their items written by a batched statement
// (execBatch) in one transaction, their keys drawn in one step.
std::function<void()> bnot_NuaAdicionar()
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    qint64 dividas = 0;
    return [=]() mutable {
        QVariantList divida, modulo, devedor, inscricao;
        const QDateTime hoje = QDateTime::currentDateTime();
        {
            QSqlQuery leitura(db);
            leitura.setForwardOnly(true);
            leitura.exec(QStringLiteral("select D000, D001, D011, D019 from KOLT_LDIVIDA where D029 in (0, 1, 2) "
                                        "order by D000"));
            while (leitura.next()) {
                divida.append(leitura.value(0));
                modulo.append(leitura.value(1));
                devedor.append(leitura.value(2));
                inscricao.append(leitura.value(3));
            }
        }
        const qsizetype n = divida.size();
        db.transaction();
        const qint64 primeiro = bnot_Chaves(QStringLiteral("KOLT_NOTIFICACAO_LOTE_ITEM_G01"), n);
        QVariantList item;
        for (qsizetype i = 0; i < n; ++i)
            item.append(primeiro + i);
        if (!LoteNuo(db,
                       QStringLiteral("insert into KOLT_NOTIFICACAO_LOTE_ITEM (ID_NOTIFICACAO_LOTE_ITEM, ID_DIVIDA, MODULO, "
                                      "ID_LOTE, ST_LOTE_ITEM, DT_ADICAO, ID_USUARIO, TP_GRUPO, ID_DEVEDOR, INSCRICAO_ORIGEM) "
                                      "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {item, divida, modulo, ColunaRepetida(1, n), ColunaRepetida(0, n), ColunaRepetida(hoje, n),
                        ColunaRepetida(1, n), ColunaRepetida(1, n), devedor, inscricao}))
            throw EKoltErro(QStringLiteral("a escrita nua falhou"));
        db.commit();
        dividas = n;
    };
}

// On Firebird the run takes the numbering's named lock once per chunk of
// groups it confirms (at least 2,000 groups a chunk, at most four chunks a
// run), and the lock writes its row each time; the bare side writes the
// same rows.
bool bnot_TravasDaNumeracao(QSqlDatabase &db, qsizetype grupos)
{
    if (ConexaoPostgres(db) || grupos == 0)
        return true;
    const qsizetype gruposPorConfirmacao = std::max<qsizetype>(2000, (grupos + 3) / 4);
    const qsizetype vezes = (grupos + gruposPorConfirmacao - 1) / gruposPorConfirmacao;
    const QString nome = TravaDaNumeracao(QStringLiteral("KOLT_NOTIFICACOES_GERADAS"), QStringLiteral("SEQ_NUM"));
    return LoteNuo(db, QStringLiteral("update or insert into UVE_TRAVAS (NOME) values (?) matching (NOME)"),
                   {QVariantList(vezes, nome)});
}

// The bare baseline of a generation, over a batch holding every open debt
// (added before the clock): the batch's items with their debts' columns
// read forward only, as the run reads them, and grouped as the run groups
// them; then, in one transaction, one notice per group with the stored
// document, a detail row, the item's mark and an audit line per debt,
// written by batched statements, the keys drawn in one step, and the
// batch closed.
std::function<void()> bnot_NuaGerar(int grupo)
{
    const TLoteNotificacao lote = bnot_NovoLote(grupo);
    TNotificacaoDividaLote::AdicionarDividas(lote.Id, QString(), {}, 0);
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    const QString campoGrupo = grupo == 0 ? QStringLiteral("LI.ID_DIVIDA") : QStringLiteral("LI.INSCRICAO_ORIGEM");
    qint64 dividas = 0;
    return [=]() mutable {
        QVariantList item, divida, modulo, devedor, inscricao;
        QList<int> grupoDaDivida;
        QList<qsizetype> primeiraDoGrupo;
        QHash<QString, int> grupos;
        {
            QSqlQuery leitura(db);
            leitura.setForwardOnly(true);
            leitura.prepare(QStringLiteral("select LI.ID_NOTIFICACAO_LOTE_ITEM, LI.ID_DIVIDA, LI.MODULO, LI.ID_DEVEDOR, "
                                           "LI.INSCRICAO_ORIGEM, LI.ID_NOTIFICACAO_GERADA, D.D010, D.D034, D.D035, "
                                           "D.D036, D.D004, D.D045, D.D029, ")
                            + campoGrupo
                            + QStringLiteral(" from KOLT_NOTIFICACAO_LOTE_ITEM LI join KOLT_LDIVIDA D on D.D000 = "
                                             "LI.ID_DIVIDA where LI.ID_LOTE = ? and D.D029 in (0, 1, 2) and "
                                             "coalesce(LI.ST_LOTE_ITEM, 0) not in (2, 3) order by LI.MODULO, "
                                             "LI.INSCRICAO_ORIGEM, D.D045, LI.ID_DIVIDA"));
            leitura.addBindValue(lote.Id);
            leitura.exec();
            while (leitura.next()) {
                const QString chave = leitura.value(13).toString().trimmed();
                auto g = grupos.find(chave);
                if (g == grupos.end()) {
                    g = grupos.insert(chave, int(primeiraDoGrupo.size()));
                    primeiraDoGrupo.append(item.size());
                }
                grupoDaDivida.append(*g);
                item.append(leitura.value(0));
                divida.append(leitura.value(1));
                modulo.append(leitura.value(2));
                devedor.append(leitura.value(3));
                inscricao.append(leitura.value(4));
            }
        }
        const qsizetype n = item.size();
        const qsizetype g = primeiraDoGrupo.size();
        const QDateTime hoje = QDateTime::currentDateTime();
        db.transaction();
        const qint64 primeiraNotificacao = bnot_Chaves(QStringLiteral("KOLT_NOTIFICACOES_GERADAS_G01"), g);
        const qint64 primeiraAuditoria = bnot_Chaves(QStringLiteral("uve_auditoria_g01"), n);
        QVariantList notificacao, notDivida, notModulo, seqNum;
        for (qsizetype i = 0; i < g; ++i) {
            notificacao.append(primeiraNotificacao + i);
            notDivida.append(divida.at(primeiraDoGrupo.at(i)));
            notModulo.append(modulo.at(primeiraDoGrupo.at(i)));
            seqNum.append(int(lote.SeqNum + i));
        }
        QVariantList detNotificacao, audRef, audTexto;
        for (qsizetype i = 0; i < n; ++i) {
            detNotificacao.append(primeiraNotificacao + grupoDaDivida.at(i));
            audRef.append(primeiraAuditoria + i);
            audTexto.append(QStringLiteral("Gerou notificação de referencial [%1] para a dívida [%2]. Usuário: 1")
                                .arg(bnot_Modelo)
                                .arg(divida.at(i).toInt()));
        }
        const bool certo =
            LoteNuo(db,
                      QStringLiteral("insert into KOLT_NOTIFICACOES_GERADAS (IDNOTIFICACAOGERADA, DIVIDA, MODULO, LOTE, "
                                     "DTGERACAO, REFDOCUMENTO, USUARIO, TIPO_GRUPO, TIPO_SEQ, SEQ_NUM, SEQ_ANO, DOCUMENTO) "
                                     "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {notificacao, notDivida, notModulo, ColunaRepetida(lote.Id, g), ColunaRepetida(hoje, g),
                       ColunaRepetida(bnot_Modelo, g), ColunaRepetida(1, g), ColunaRepetida(grupo, g),
                       ColunaRepetida(lote.TipoSeq, g), seqNum, ColunaRepetida(lote.SeqAno, g),
                       ColunaRepetida(bnot_Documento, g)})
            && LoteNuo(db,
                         QStringLiteral("insert into KOLT_NOTIFICACOES_DETALHE (ID_NOTIFICACAO, ID_DIVIDA, MODULO, DEVEDOR, "
                                        "INSCRICAO_ORIGEM) values (?, ?, ?, ?, ?)"),
                         {detNotificacao, divida, modulo, devedor, inscricao})
            && LoteNuo(db,
                         QStringLiteral("update KOLT_NOTIFICACAO_LOTE_ITEM set ST_LOTE_ITEM = 1, ID_NOTIFICACAO_GERADA = ?, "
                                        "DT_GERACAO = ? where ID_NOTIFICACAO_LOTE_ITEM = ?"),
                         {detNotificacao, ColunaRepetida(hoje, n), item})
            && LoteNuo(db,
                         QStringLiteral("insert into uve_auditoria (modulo, codigo_usuario, chave_do_acesso, "
                                        "nome_computador, data_ocorrencia, ocorrencia, referencial) "
                                        "values (?, ?, ?, ?, ?, ?, ?)"),
                         {ColunaRepetida(QStringLiteral("KOLT"), n), ColunaRepetida(1, n), ColunaRepetida(QString(), n),
                          ColunaRepetida(QString(), n), ColunaRepetida(hoje, n), audTexto, audRef})
            && bnot_TravasDaNumeracao(db, g)
            && LoteNuo(db,
                         QStringLiteral("update KOLT_NOTIFICACAO_LOTE set ST_LOTE = case when ST_LOTE = 3 then 3 else 1 end, "
                                        "DT_ENCERRAMENTO = ? where ID_NOTIFICACAO_LOTE = ?"),
                         {QVariantList{hoje}, QVariantList{lote.Id}});
        if (!certo)
            throw EKoltErro(QStringLiteral("a escrita nua falhou"));
        db.commit();
        dividas = n;
    };
}

// The layout rendered over one debt, notice after notice.
std::function<void()> bnot_RenderizarVarias()
{
    return [] {
        for (int i = 0; i < bnot_Renderizadas; ++i)
            benchmark::DoNotOptimize(bnot_Renderizar());
    };
}

// One printed segment: 1000 stored notices read and merged into one PDF.
std::function<void()> bnot_ImprimirSegmento()
{
    const TLoteNotificacao lote = bnot_NovoLote(0);
    {
        TTransacao unidade(AliasPadrao);
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into KOLT_NOTIFICACOES_GERADAS (IDNOTIFICACAOGERADA, LOTE, DTGERACAO, DOCUMENTO) "
                                  "values (:ID, :LOTE, :DATA, :DOCUMENTO)"));
        for (int i = 1; i <= TNotificacaoDividaLote::Segmento; ++i) {
            c.Vincular(QStringLiteral("ID"), i);
            c.Vincular(QStringLiteral("LOTE"), lote.Id);
            c.Vincular(QStringLiteral("DATA"), QDateTime::currentDateTime());
            c.Vincular(QStringLiteral("DOCUMENTO"), bnot_Documento);
            c.Executar();
        }
        unidade.Confirmar();
    }
    const QList<int> notificacoes = TNotificacaoDividaLote::Notificacoes(lote.Id);
    qint64 bytes = 0;
    return [=]() mutable {
        TNotificacaoDividaLote::ImprimirPDF(notificacoes, [&bytes](const QByteArray &pdf) { bytes = pdf.size(); },
                                            nullptr);
    };
}

// On each copy what the run needs, and once the notice every generated
// group stores, rendered on the first copy.
void bnot_PrepararCopia()
{
    bnot_Preparar();
    if (bnot_Documento.isEmpty())
        bnot_Documento = bnot_Renderizar();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return ExecutarComparacaoBench(
        argc, argv, TOpcoesGerador{0, bnot_Semente, false}, QStringLiteral("kolt_bench_notificacoes"),
        {{"adicionar_dividas", bnot_AdicionarDividas, bnot_NuaAdicionar},
         {"gerar_registros_inscricao", [] { return bnot_GerarRegistros(2); }, [] { return bnot_NuaGerar(2); }},
         {"gerar_registros_divida", [] { return bnot_GerarRegistros(0); }, [] { return bnot_NuaGerar(0); }},
         {"renderizar", bnot_RenderizarVarias, {}},
         {"imprimir_segmento", bnot_ImprimirSegmento, {}}},
        bnot_PrepararCopia);
}
