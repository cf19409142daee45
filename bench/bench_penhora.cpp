// Seizure lots against the engine's own speed, on an embedded Firebird
// file, and on PostgreSQL too when KOLT_TEST_PG names a server, over the
// debt generator's set with its execution processes:
//   - bpen_Verificacoes: the seizure and protest checks over every debt (the
//     checks batch guides and batch agreements run), beside a bare read of
//     the same open lot rows and unreturned protest rows that builds the
//     same answer: an entry for each debt asked for (3.2 MB at 100,000),
//     and whether any of them is protested;
//   - bpen_SalvarPenhora: a lot of 10,000 debts with one occurrence a debt,
//     beside bare execBatch inserts of the same rows;
//   - bpen_PenhorarProcesso: the batch seizure of 1,000 CNJ numbers without
//     projection, beside bare execBatch inserts of the lots and rows it
//     writes, one transaction a number as the run's units;
//   - bpen_ProjetarPenhora: the projection of a lot of 1,000 debts saved in
//     January (twelve months), beside the debt updater's own run over the
//     same debts at the twelve dates plus bare upserts of the same rows.
// Each starts from its own copy of the set.
//   build/bench/bench/kolt_bench_penhora [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "AcoesDividaBench.h"
#include "AtualizaDivida.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "ComparacaoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FormulaAtualizacaoBench.h"
#include "FuncoesDB.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "LotesPenhora.h"
#include "Parametros.h"
#include "PassosKOLT.h"
#include "ProcessoOcorrencia.h"
#include "VerificacaoPenhora.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr quint32 bpen_Semente = 1;
constexpr int bpen_Formula = 9102;

QList<int> bpen_Inteiros(const QString &sql)
{
    QList<int> lista;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Executar();
    while (consulta.Proximo())
        lista.append(consulta.Valor(0).toInt());
    return lista;
}

// The protest tables the generated set lacks (a step of the program makes
// them).
void bpen_Protestos()
{
    if (!ExisteTabela(AliasPadrao, QStringLiteral("KOLT_PROTESTO_DIVIDA")))
        CriarTabelasProtesto();
}

// The copy made ready: the lot generator past the set's lots, the lock
// table, the update formula, and the debts of the processes that no lot
// holds open again (the generator files them in execution).
void bpen_Preparar()
{
    // What the program's upgrade steps add to the base schema the set was
    // generated on: the lot's kind and the projection's unique key.
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    if (!ExisteCampo(AliasPadrao, QStringLiteral("KOLT_PENHORA"), QStringLiteral("TP_PENHORA")))
        ExecutarTexto(db, QStringLiteral("alter table KOLT_PENHORA add TP_PENHORA smallint default 0 not null"));
    if (!ExisteIndice(AliasPadrao, QStringLiteral("KOLT_PENHORA_PROJECAO_UK01")))
        ExecutarTexto(db, QStringLiteral("create unique index KOLT_PENHORA_PROJECAO_UK01 on KOLT_PENHORA_PROJECAO "
                                         "(ID_DIVIDA, MES, ANO)"));
    AtualizaGenerator(QStringLiteral("KOLT_PENHORA_G01"), QStringLiteral("KOLT_PENHORA"), QStringLiteral("ID_PENHORA"));
    if (!ExisteTabela(AliasPadrao, QStringLiteral("UVE_TRAVAS")))
        ExecutarTexto(QSqlDatabase::database(AliasPadrao, false),
                      QStringLiteral("create table UVE_TRAVAS (NOME varchar(160) not null, "
                                     "constraint PK_UVE_TRAVAS primary key (NOME))"));
    bpen_Protestos();
    CriarFormulaAtualizacaoBench(bpen_Formula);
    TTransacao unidade(AliasPadrao);
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_LDIVIDA set D029 = 0 where ID_EXECUCAO > 0 and not exists (select 1 from "
                               "KOLT_PENHORA_DETALHE D where D.ID_DIVIDA = KOLT_LDIVIDA.D000)"),
                {});
    unidade.Confirmar();
}

// The processes, with their numbers, whose debts no lot holds, by id.
struct TProcessoBpen
{
    int Id = 0;
    QString Numero;
    int Ano = 0;
    QString Cnj;
};
QList<TProcessoBpen> bpen_ProcessosLivres(int quantos)
{
    QList<TProcessoBpen> processos;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select E.ID_EXECUCAO, E.PR_EXECUCAO, E.PR_EXECUCAO_ANO, E.PROCESSO_CNJ from KOLT_EXECUCAO E "
                                     "where E.PROCESSO_CNJ is not null and exists (select 1 from KOLT_LDIVIDA L where "
                                     "L.ID_EXECUCAO = E.ID_EXECUCAO) and not exists (select 1 from KOLT_LDIVIDA L join "
                                     "KOLT_PENHORA_DETALHE D on D.ID_DIVIDA = L.D000 where L.ID_EXECUCAO = E.ID_EXECUCAO) "
                                     "order by E.ID_EXECUCAO ")
                      + TDialeto::DaConexao(AliasPadrao).LimitaLinhas(quantos));
    consulta.Executar();
    while (consulta.Proximo())
        processos.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString().trimmed(), consulta.Valor(2).toInt(),
                          consulta.Valor(3).toString()});
    return processos;
}

// A composition of at least that many debts.
void bpen_Compor(TComposicaoPenhora &composicao, int dividas)
{
    for (const TProcessoBpen &p : bpen_ProcessosLivres(dividas)) {
        composicao.AdicionarProcesso(p.Numero, p.Ano, QString());
        if (composicao.Dividas().size() >= dividas)
            break;
    }
}

TInfoOcorrencia bpen_Ocorrencia()
{
    TInfoOcorrencia info;
    info.Confirmado = true;
    info.CodSis = 213;
    info.Data = QDateTime::currentDateTime();
    info.Historico = QStringLiteral("Penhora de Dívida Ativa");
    return info;
}

std::function<void()> bpen_Verificacoes()
{
    bpen_Protestos();
    const QList<int> dividas = bpen_Inteiros(QStringLiteral("select D000 from KOLT_LDIVIDA order by D000"));
    return [=]() mutable {
        TPenhora penhora;
        TProtesto protesto;
        benchmark::DoNotOptimize(penhora.EmPenhora(dividas));
        benchmark::DoNotOptimize(protesto.EmProtesto(dividas));
    };
}

// The bare answer of one debt: what the check gives each debt asked for.
struct TRespostaNua
{
    bool EmPenhora = false;
    bool LiberadaParaAcordo = true;
    bool LiberadaParaGuia = true;
    int IDDivida = 0;
    QString Lote;
};

// The open seizure rows read bare, and the same answer built: one entry per
// debt asked for, a seized debt's from its first lot row.
std::function<void()> bpen_VerificacoesNua()
{
    bpen_Protestos();
    const QList<int> dividas = bpen_Inteiros(QStringLiteral("select D000 from KOLT_LDIVIDA order by D000"));
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    return [=]() mutable {
        qint64 linhas = 0;
        QHash<int, TRespostaNua> achadas;
        QSqlQuery lotes(db);
        lotes.setForwardOnly(true);
        lotes.exec(QStringLiteral("select D.ID_DIVIDA, D.LIBERAR_ACORDO, D.LIBERAR_GUIA, P.NR_PENHORA, P.ANO_PENHORA "
                                  "from KOLT_PENHORA_DETALHE D join KOLT_PENHORA P on (P.ID_PENHORA = D.ID_PENHORA) "
                                  "where P.ST_PENHORA = 0 order by D.ID_PENHORA"));
        while (lotes.next()) {
            ++linhas;
            const int divida = lotes.value(0).toInt();
            if (achadas.contains(divida))
                continue;
            achadas.insert(divida, {true, lotes.value(1).toInt() == 1, lotes.value(2).toInt() == 1, divida,
                                    lotes.value(3).toString() + QLatin1Char('/') + lotes.value(4).toString()});
        }
        std::vector<TRespostaNua> resposta(size_t(dividas.size()));
        for (qsizetype i = 0; i < dividas.size(); ++i) {
            const auto achada = achadas.constFind(dividas.at(i));
            if (achada != achadas.cend())
                resposta[size_t(i)] = *achada;
            else
                resposta[size_t(i)].IDDivida = dividas.at(i);
        }
        benchmark::DoNotOptimize(resposta.data());
        QSet<int> abertas;
        QSqlQuery protestos(db);
        protestos.setForwardOnly(true);
        protestos.exec(QStringLiteral("select ID_DIVIDA from KOLT_PROTESTO_DIVIDA where DT_RETORNO is null"));
        while (protestos.next()) {
            ++linhas;
            abertas.insert(protestos.value(0).toInt());
        }
        bool protestada = false;
        for (qsizetype i = 0; i < dividas.size() && !protestada; ++i)
            protestada = abertas.contains(dividas.at(i));
        benchmark::DoNotOptimize(protestada);
        if (linhas == 0)
            throw EKoltErro(QStringLiteral("a leitura nua não leu linhas"));
    };
}

std::function<void()> bpen_SalvarPenhora()
{
    bpen_Preparar();
    TComposicaoPenhora composicao;
    bpen_Compor(composicao, 10000);
    return [=]() mutable {
        TDadosPenhora dados;
        dados.Id = NovoIdPenhora();
        dados.Ano = 2026;
        dados.Data = QDate(2026, 1, 15);
        dados.ValorSolicitado = composicao.ValorSolicitado();
        dados.Ocorrencia = bpen_Ocorrencia();
        SalvarPenhora(composicao, dados);
    };
}

// The bare rows of one lot over the debts: the lot, a detail row and an
// occurrence a debt.
bool bpen_LoteNu(QSqlDatabase &db, int id, const QList<TDividaPenhora> &dividas, const QDateTime &agora)
{
    const qsizetype n = dividas.size();
    QVariantList chaves, d010, d011, d034, d035, d036;
    for (const TDividaPenhora &d : dividas) {
        chaves.append(d.IdDivida);
        d010.append(d.D010);
        d011.append(d.D011);
        d034.append(d.D034);
        d035.append(d.D035);
        d036.append(d.D036);
    }
    TEscritaNua escrita(db);
    escrita.Lote(QStringLiteral("insert into KOLT_PENHORA (ID_PENHORA, NR_PENHORA, ANO_PENHORA, DT_PENHORA, DT_CADASTRO, "
                                "ST_PENHORA, VL_SOLICITADO, TP_PENHORA) values (?, ?, ?, ?, ?, 0, ?, 0)"),
                 {{id}, {id}, {2026}, {QDate(2026, 1, 15)}, {agora}, {1.0}});
    escrita.Lote(QStringLiteral("insert into KOLT_PENHORA_DETALHE (ID_PENHORA, ID_DIVIDA, D010, D011, D034, D035, D036, "
                                "LIBERAR_ACORDO, LIBERAR_GUIA) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {ColunaRepetida(id, n), chaves, d010, d011, d034, d035, d036, ColunaRepetida(0, n), ColunaRepetida(0, n)});
    return escrita.Erro().isEmpty();
}

std::function<void()> bpen_SalvarPenhoraNua()
{
    bpen_Preparar();
    TComposicaoPenhora composicao;
    bpen_Compor(composicao, 10000);
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    return [=]() mutable {
        const QDateTime agora = QDateTime::currentDateTime();
        const int id = NovoIdPenhora();
        const qsizetype n = composicao.Dividas().size();
        const qint64 ultima = getGeneratorValor(QStringLiteral("UVE_OCORRENCIAS_G01"), int(n));
        QVariantList ocorrencias, origens;
        for (qsizetype i = 0; i < n; ++i) {
            ocorrencias.append(ultima - n + 1 + i);
            origens.append(composicao.Dividas().at(i).IdDivida);
        }
        db.transaction();
        TEscritaNua escrita(db);
        if (!bpen_LoteNu(db, id, composicao.Dividas(), agora))
            throw EKoltErro(QStringLiteral("a escrita nua do lote falhou"));
        escrita.Ocorrencias(ocorrencias, origens, 213, QStringLiteral("Penhora de Dívida Ativa"), agora);
        // The lot's audit line and one per debt held, as the program writes them.
        const qint64 ultimaAuditoria = getGeneratorValor(QStringLiteral("UVE_AUDITORIA_G01"), int(n + 1));
        QVariantList auditorias;
        for (qsizetype i = 0; i <= n; ++i)
            auditorias.append(ultimaAuditoria - n + i);
        escrita.Auditoria(auditorias, QStringLiteral("Criou o lote"), agora);
        if (!escrita.Erro().isEmpty())
            throw EKoltErro(escrita.Erro());
        db.commit();
    };
}

std::function<void()> bpen_PenhorarProcesso()
{
    bpen_Preparar();
    QList<TItemPenhoraLote> itens;
    for (const TProcessoBpen &p : bpen_ProcessosLivres(1000))
        itens.append({p.Cnj, -1});
    TOpcoesPenhoraLote opcoes;
    opcoes.Projetar = false;
    qsizetype lotes = 0;
    return [=]() mutable {
        lotes = PenhorarProcesso(itens, opcoes, QDate(2026, 1, 15), nullptr).size();
    };
}

std::function<void()> bpen_PenhorarProcessoNua()
{
    bpen_Preparar();
    QList<TComposicaoPenhora> composicoes;
    for (const TProcessoBpen &p : bpen_ProcessosLivres(1000)) {
        composicoes.append(TComposicaoPenhora());
        composicoes.last().AdicionarProcesso(QString(), 0, p.Cnj);
    }
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    return [=]() mutable {
        const QDateTime agora = QDateTime::currentDateTime();
        // One transaction a number, as the run's units are.
        bool certo = true;
        for (const TComposicaoPenhora &c : std::as_const(composicoes)) {
            const int id = NovoIdPenhora();
            db.transaction();
            certo = certo && bpen_LoteNu(db, id, c.Dividas(), agora);
            // The lot's audit line.
            TEscritaNua escrita(db);
            escrita.Auditoria({getGeneratorValor(QStringLiteral("UVE_AUDITORIA_G01"), 1)}, QStringLiteral("Criou o lote"),
                              agora);
            certo = certo && escrita.Erro().isEmpty();
            db.commit();
        }
        if (!certo)
            throw EKoltErro(QStringLiteral("a escrita nua falhou"));
    };
}

// A lot of 1,000 debts saved in January.
int bpen_LoteDeMil()
{
    TComposicaoPenhora composicao;
    bpen_Compor(composicao, 1000);
    TDadosPenhora dados;
    dados.Id = NovoIdPenhora();
    dados.Ano = 2026;
    dados.Data = QDate(2026, 1, 15);
    SalvarPenhora(composicao, dados);
    return dados.Id;
}

std::function<void()> bpen_ProjetarPenhora()
{
    bpen_Preparar();
    ParametroGrava(QStringLiteral("KOLT"), QStringLiteral("FORMEXEC"), bpen_Formula);
    const int lote = bpen_LoteDeMil();
    return [=]() mutable {
        ProjetarPenhora(lote, QDate(2026, 1, 15));
    };
}

std::function<void()> bpen_ProjetarPenhoraNua()
{
    bpen_Preparar();
    const int lote = bpen_LoteDeMil();
    QStringList chaves;
    for (int d : bpen_Inteiros(QStringLiteral("select ID_DIVIDA from KOLT_PENHORA_DETALHE where ID_PENHORA = %1").arg(lote)))
        chaves.append(QString::number(d));
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    const QString upsert = TDialeto::DaConexao(AliasPadrao).Padronizar(
        QStringLiteral("$$update_or_insert(into KOLT_PENHORA_PROJECAO (ID_DIVIDA, MES, ANO, D009, D010, D034, D035, D036) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?) matching (ID_DIVIDA, MES, ANO))$$"));
    return [=]() mutable {
        QList<QVariantList> colunas(8);
        for (int mes = 1; mes <= 12; ++mes) {
            const QDate fim(2026, mes, QDate(2026, mes, 1).daysInMonth());
            TTransacao mesUnidade(AliasPadrao);
            TAtualizaDivida atualizador;
            atualizador.SetExibeForm(false);
            atualizador.SetFormulaPadrao(bpen_Formula);
            atualizador.SetCalculoObrigatorio(true);
            atualizador.SetConcatenacaoD000(chaves.join(QLatin1Char(',')));
            atualizador.Preparar(QDateTime(fim, QTime(0, 0)));
            atualizador.Calcular();
            QSqlQuery leitura(db);
            leitura.setForwardOnly(true);
            leitura.exec(QStringLiteral("select D.D000, D.D009, D.D010, D.D034, D.D035, D.D036 from KOLT_LDIVIDA D join "
                                        "KOLT_PENHORA_DETALHE P on P.ID_DIVIDA = D.D000 where P.ID_PENHORA = %1")
                             .arg(lote));
            while (leitura.next()) {
                colunas[0].append(leitura.value(0));
                colunas[1].append(mes);
                colunas[2].append(2026);
                for (int c = 1; c <= 5; ++c)
                    colunas[2 + c].append(leitura.value(c));
            }
            mesUnidade.Desfazer();
        }
        TTransacao unidade(AliasPadrao);
        if (!LoteNuo(db, upsert, colunas))
            throw EKoltErro(QStringLiteral("a escrita nua falhou"));
        unidade.Confirmar();
    };
}

} // namespace

int main(int argc, char **argv)
{
    TFabrica<IAtualizaDivida>::Registrar([] { return std::make_unique<TAtualizaDivida>(); });
    TOpcoesGerador opcoes{0, bpen_Semente, false};
    opcoes.Execucoes = true;
    return ExecutarComparacaoBench(argc, argv, opcoes, QStringLiteral("kolt_bench_penhora"),
                                   {{"verificacoes", bpen_Verificacoes, bpen_VerificacoesNua},
                                    {"salvar_penhora", bpen_SalvarPenhora, bpen_SalvarPenhoraNua},
                                    {"penhorar_processo", bpen_PenhorarProcesso, bpen_PenhorarProcessoNua},
                                    {"projetar_penhora", bpen_ProjetarPenhora, bpen_ProjetarPenhoraNua}});
}
