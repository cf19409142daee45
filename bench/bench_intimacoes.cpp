// The subpoena desk against the engine's own speed, on an embedded Firebird
// file, and on PostgreSQL too when KOLT_TEST_PG names a server, over the
// debt generator's set with its execution and court data (subpoenas with
// their history, attributed to the generated attorneys):
//   - sincronizacao_1000: 1,000 new acts stored by the synchronisation, each
//     with its history row and its automatic attribution by rotation over
//     the active attorneys (one unit per act), the court's round trips
//     apart (the acts come from a saved list, as the desk's test mode
//     reads them); beside it the bare side: the same rows written by
//     prepared batches in one transaction, with the lock's row of each
//     commit the program makes;
//   - lista_intimacoes: the acknowledged subpoenas of the attorney holding
//     most, read whole with their deadline and attribution columns (the
//     list is grouped, so every row is read; a Firebird block cannot be
//     paged); beside it the bare side: the same procedure run by the
//     engine and every row read.
//   build/bench/bench/kolt_bench_intimacoes [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "AcoesIntimacoes.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ComparacaoBench.h"
#include "ConfiguracaoAjuizamento.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "GeradorDividas.h"
#include "IndicesDesempenho.h"
#include "Info.h"
#include "LeituraNuaBench.h"
#include "MesaIntimacoes.h"
#include "Parametros.h"
#include "PartesProcesso.h"
#include "TJSPIntimacao.h"
#include "TJSPWebService.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <memory>

namespace {

constexpr quint32 bint_Semente = 1;
constexpr int bint_Atos = 1000;
// The acts the desk stores per commit, each commit under the subpoenas' lock.
constexpr int bint_AtosPorConfirmacao = 250;

QSqlDatabase bint_Db()
{
    return QSqlDatabase::database(AliasPadrao, false);
}

void bint_Parametro(const QString &codigo, const QString &valor)
{
    if (!ParametroGrava(Info.Modulo, codigo, valor))
        NovoParametro(Info.Modulo, codigo, codigo, QStringLiteral("C"), 10, 0, valor, QStringLiteral("S"), QString(),
                      QString(), QString(), QString());
}

// Each copy: the named locks, the program's indexes, the attorneys', the
// subpoenas' (the note and the extra description), the properties' registry
// number and the petitions' columns, the ranges and the keywords
// (five of them) that upgrade steps add (the generated set has the base schema),
// new subpoenas attributed by rotation.
void bint_PrepararCopia()
{
    CriarTravasBench();
    const QSqlDatabase db = bint_Db();
    if (!ExisteCampo(AliasPadrao, QStringLiteral("KOLT_PROCURADORES"), QStringLiteral("ADM_PET_EXCLUSAO")))
        ExecutarTexto(db, QStringLiteral("alter table KOLT_PROCURADORES add ADM_PET_EXCLUSAO smallint"));
    if (!ExisteCampo(AliasPadrao, QStringLiteral("KOLT_INTIMACAO"), QStringLiteral("OBS_EXTRA")))
        ExecutarTexto(db, QStringLiteral("alter table KOLT_INTIMACAO add OBS_EXTRA varchar(50)"));
    if (!ExisteCampo(AliasPadrao, QStringLiteral("KOLT_INTIMACAO"), QStringLiteral("ID_DESCRICAO_EXTRA")))
        ExecutarTexto(db, QStringLiteral("alter table KOLT_INTIMACAO add ID_DESCRICAO_EXTRA varchar(8)"));
    if (!ExisteCampo(AliasPadrao, QStringLiteral("DRYX_IMOVEIS"), QStringLiteral("I051")))
        ExecutarTexto(db, QStringLiteral("alter table DRYX_IMOVEIS add I051 varchar(30)"));
    if (!ExisteTabela(AliasPadrao, QStringLiteral("KOLT_PROCURADORES_FAIXA")))
        ExecutarTexto(db, QStringLiteral("create table KOLT_PROCURADORES_FAIXA (FAIXA integer not null, "
                                         "ID_PROCURADOR integer not null, primary key (FAIXA))"));
    if (!ExisteCampo(AliasPadrao, QStringLiteral("KOLT_PETICIONAMENTO"), QStringLiteral("TP_PETICAO_DIVERSA")))
        ExecutarTexto(db, QStringLiteral("alter table KOLT_PETICIONAMENTO add TP_PETICAO_DIVERSA integer"));
    if (!ExisteTabela(AliasPadrao, QStringLiteral("KOLT_INTIMACAO_PAL_CHAVE"))) {
        ExecutarTexto(db, QStringLiteral("create table KOLT_INTIMACAO_PAL_CHAVE (ID_PALAVRA_CHAVE integer not null, "
                                         "DS_PALAVRA_CHAVE varchar(100) not null, primary key (ID_PALAVRA_CHAVE))"));
        int id = 0;
        for (const char *palavra : {"penhora", "Arresto", "BLOQUEIO", "citação", "prescrição"})
            ExecutarTexto(db, QStringLiteral("insert into KOLT_INTIMACAO_PAL_CHAVE values (%1, '%2')")
                                  .arg(++id)
                                  .arg(QString::fromUtf8(palavra)));
    }
    CriarIndicesDesempenho(AliasPadrao);
    bint_Parametro(QStringLiteral("SINCITPO"), QStringLiteral("N"));
    GravarConfiguracao(35, QStringLiteral("1"));
}

int bint_PrimeiroAto()
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(ID_INTIMACAO), 0) + 1 from KOLT_INTIMACAO"),
                         {})
               .toInt()
           + 1000;
}

QString bint_Processo(int ato)
{
    return QStringLiteral("%1").arg(1500000 + ato, 7, 10, QLatin1Char('0')) + QStringLiteral("1220248260100");
}

std::function<void()> bint_Sincronizar()
{
    const int primeiro = bint_PrimeiroAto();
    auto lista = std::make_shared<TTJSPIntimacoes>();
    for (int i = 0; i < bint_Atos; ++i) {
        TTJSPIntimacao &ato = lista->Adicionar();
        ato.cdAto = primeiro + i;
        ato.nuProcesso = bint_Processo(primeiro + i);
        ato.dtDisponibilizacao = QStringLiteral("2024-03-20");
        ato.deClasse = QStringLiteral("Execução Fiscal");
        ato.deMovimentacao = QStringLiteral("Intimação");
    }
    auto mesa = std::make_shared<TMesaIntimacoes>();
    auto cliente = std::make_shared<TTJSPWebService>(QStringLiteral("https://127.0.0.1:9/"));
    return [mesa, cliente, lista] { mesa->Sincronizar(*cliente, lista.get(), nullptr); };
}

// The same rows: the subpoenas, their synchronisation rows, the attorney of
// each by rotation and its attribution row.
std::function<void()> bint_SincronizarNua()
{
    const int primeiro = bint_PrimeiroAto();
    QVariantList procuradores;
    QStringList nomes;
    QSqlQuery q(bint_Db());
    q.exec(QStringLiteral("select ID_PROCURADOR, NOME from KOLT_PROCURADORES where ATIVO = 'S' and ID_PROCURADOR > 0 "
                          "order by ID_PROCURADOR"));
    while (q.next()) {
        procuradores.append(q.value(0));
        nomes.append(q.value(1).toString());
    }
    if (procuradores.isEmpty())
        throw EKoltErro(QStringLiteral("o conjunto gerado não tem procuradores"));
    return [primeiro, procuradores, nomes] {
        QSqlDatabase db = bint_Db();
        const QDateTime agora = QDateTime::currentDateTime();
        QList<QVariantList> intimacao(8);
        QList<QVariantList> historico(6);
        QList<QVariantList> atribuicao(2);
        for (int i = 0; i < bint_Atos; ++i) {
            const int ato = primeiro + i;
            intimacao[0].append(ato);
            intimacao[1].append(ato);
            intimacao[2].append(bint_Processo(ato));
            intimacao[3].append(0);
            intimacao[4].append(QStringLiteral("Execução Fiscal"));
            intimacao[5].append(QDateTime(QDate(2024, 3, 20), QTime(0, 0)));
            intimacao[6].append(-1);
            intimacao[7].append(-1);
            const int vez = i % int(procuradores.size());
            atribuicao[0].append(procuradores.at(vez));
            atribuicao[1].append(ato);
            for (int k = 0; k < 2; ++k) {
                historico[0].append(ato);
                historico[1].append(1);
                historico[2].append(k == 0 ? QStringLiteral("Sincronizada do Tribunal de Justiça")
                                           : QStringLiteral("Atribuída para [%1]").arg(nomes.at(vez)));
                historico[3].append(agora);
                historico[4].append(k);
                historico[5].append(k == 0 ? QVariant(QMetaType(QMetaType::QString)) : QStringLiteral("Atribuição Automática"));
            }
        }
        db.transaction();
        TEscritaNua escrita(db);
        const int confirmacoes = (bint_Atos + bint_AtosPorConfirmacao - 1) / bint_AtosPorConfirmacao;
        escrita.Trava(QStringLiteral("KOLT_INTIMACAO"), confirmacoes);
        escrita.Lote(QStringLiteral("insert into KOLT_INTIMACAO (ID_INTIMACAO, ID_ATO, NR_PROCESSO, ST_INTIMACAO, "
                                    "DS_CLASSE, DT_DISPONIBILIZACAO, ID_FORO, ID_VARA) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                     intimacao);
        escrita.Lote(QStringLiteral("update KOLT_INTIMACAO set ID_PROCURADOR = ? where ID_INTIMACAO = ?"), atribuicao);
        escrita.Lote(QStringLiteral("insert into KOLT_INTIMACAO_HISTORICO (ID_INTIMACAO, ID_USUARIO, DS_HISTORICO, "
                                    "DT_HISTORICO, ST_HISTORICO, OBSERVACAO) values (?, ?, ?, ?, ?, ?)"),
                     historico);
        if (!escrita.Erro().isEmpty())
            throw EKoltErro(escrita.Erro());
        db.commit();
    };
}

// The attorney holding most acknowledged subpoenas.
int bint_ProcuradorMaior()
{
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select ID_PROCURADOR from KOLT_INTIMACAO where ID_PROCURADOR > 0 and "
                                        "ST_INTIMACAO in (1, 3) group by ID_PROCURADOR order by count(*) desc, "
                                        "ID_PROCURADOR $$rows(1)$$"),
                         {})
        .toInt();
}

std::function<void()> bint_Lista()
{
    const int procurador = bint_ProcuradorMaior();
    return [procurador] {
        const QList<TLinhaIntimacao> linhas = LerIntimacoes(procurador, {1, 3}, QDate::currentDate());
        static bool contado = false;
        if (!contado) {
            std::printf("lista_intimacoes: procurador %d, %lld intimações\n", procurador,
                        static_cast<long long>(linhas.size()));
            contado = true;
        }
    };
}

std::function<void()> bint_ListaNua()
{
    const int procurador = bint_ProcuradorMaior();
    const TProcedimentoLinhas procedimento = ProcedimentoListaIntimacoes();
    const bool bloco = TDialeto::DaConexao(AliasPadrao).ProcedimentoEmBloco();
    if (!bloco) {
        QSqlQuery funcao(bint_Db());
        if (!funcao.exec(procedimento.Funcao))
            throw EKoltErro(funcao.lastError().text());
    }
    QString sql = bloco ? procedimento.Bloco : procedimento.Chamada;
    for (const QString &nome : {QStringLiteral(":PROCURADOR"), QStringLiteral(":ST1"), QStringLiteral(":ST2"),
                                QStringLiteral(":ST3"), QStringLiteral(":ST4"), QStringLiteral(":MOTIVO")})
        sql.replace(nome, QStringLiteral("?"));
    const int motivos = LerConfiguracao(24, QStringLiteral("0")).toInt();
    return [procurador, sql, motivos] {
        QSqlDatabase db = bint_Db();
        double soma = 0;
        qsizetype linhas = 0;
        LerNua(db, sql, {procurador, 1, 3, -1, -1, motivos}, soma, linhas);
    };
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    RegistrarProcuradorLogado();
    TOpcoesGerador opcoes{0, bint_Semente, false};
    opcoes.Execucoes = true;
    opcoes.DadosTribunal = true;
    return ExecutarComparacaoBench(argc, argv, opcoes, QStringLiteral("kolt_bench_intimacoes"),
                                   {{"sincronizacao_1000", bint_Sincronizar, bint_SincronizarNua},
                                    {"lista_intimacoes", bint_Lista, bint_ListaNua}},
                                   bint_PrepararCopia);
}
