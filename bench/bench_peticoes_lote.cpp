// Petition lots against the engine's own speed, on an embedded Firebird
// file, and on PostgreSQL too when KOLT_TEST_PG names a server, over the
// debt generator's set with its execution data (about one process per five
// debts) and the petition lots that come with it:
//   - bpl_AdicionarTodos/<server>: every process of the most common status
//     added to a new lot without limit: the selection, then one petition per
//     process, each an item of TExecucaoLote with its key drawn under the
//     table's lock;
//   - bpl_AdicionarNu/<server>: the same selection read by a bare QSqlQuery
//     and the same rows written by one bare execBatch in one transaction;
//   - bpl_Critica/<server>: the critique of that lot (one statement for the
//     whole lot);
//   - bpl_CriticaNua/<server>: the same statement read by a bare QSqlQuery.
// Each measurement starts from a fresh copy of the set.
//   build/bench/bench/kolt_bench_peticoes_lote [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "AdicionarPeticoes.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "ComparacaoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ControleProgresso.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "GeradorDividas.h"
#include "IndicesDesempenho.h"
#include "Info.h"
#include "PeticoesLote.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <functional>
#include <string>

namespace {

constexpr quint32 bpl_Semente = 1;

class TProgressoBpl : public IControleProgresso
{
public:
    void InitProgress(int, const QString &, bool) override {}
    void UpdateProgress(const QString &) override {}
    void EndProgress() override {}
};

// The named locks' table, which the program's start gives every database
// and the generated set lacks.
void bpl_Preparar()
{
    if (!ExisteTabela(AliasPadrao, QStringLiteral("UVE_TRAVAS")))
        ExecutarTexto(QSqlDatabase::database(AliasPadrao, false),
                      QStringLiteral("create table UVE_TRAVAS (NOME varchar(160) not null, "
                                     "constraint PK_UVE_TRAVAS primary key (NOME))"));
    CriarIndicesDesempenho(AliasPadrao);
}

// The status most processes of the set hold.
int bpl_Status()
{
    QSqlQuery q(QSqlDatabase::database(AliasPadrao, false));
    q.exec(QStringLiteral("select STATUS, count(*) from KOLT_EXECUCAO group by STATUS order by 2 desc"));
    return q.next() ? q.value(0).toInt() : 0;
}

TFiltroPeticoes bpl_Filtro()
{
    TFiltroPeticoes filtro;
    filtro.Limite = 0;
    filtro.StatusProcesso = bpl_Status();
    return filtro;
}

// The selection's statement as the bare reads run it: the same text with
// its two values in place.
QString bpl_SelecaoNua(int lote, int status)
{
    return TDialeto::DaConexao(AliasPadrao)
        .Padronizar(QStringLiteral("select E.ID_EXECUCAO, trim(E.PR_EXECUCAO) || '/' || cast(E.PR_EXECUCAO_ANO as "
                                   "varchar(6)) as PROCESSO from KOLT_EXECUCAO E left join KOLT_LDIVIDA A on "
                                   "(A.ID_EXECUCAO = E.ID_EXECUCAO) where (0=0) and not exists (select 1 from "
                                   "KOLT_PETICAO P where P.ID_EXECUCAO = E.ID_EXECUCAO and P.ID_PETICAO_LOTE = %1) "
                                   "and (E.STATUS = %2) group by E.ID_EXECUCAO, E.PR_EXECUCAO, E.PR_EXECUCAO_ANO "
                                   "order by E.ID_EXECUCAO")
                        .arg(lote)
                        .arg(status));
}

// Every selected process written by one bare batch; gives how many.
int bpl_AdicionarNu(int lote, int status)
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The generated set holds petition lots of its own: the keys follow theirs.
    q.exec(QStringLiteral("select coalesce(max(ID_PETICAO), 0) from KOLT_PETICAO"));
    const qint64 ultima = q.next() ? q.value(0).toLongLong() : 0;
    q.exec(bpl_SelecaoNua(lote, status));
    QVariantList chaves;
    QVariantList processos;
    while (q.next()) {
        processos.append(q.value(0));
        chaves.append(ultima + chaves.size() + 1);
    }
    db.transaction();
    bool ok = LoteNuo(db,
                      QStringLiteral("insert into KOLT_PETICAO (ID_PETICAO, ID_PETICAO_LOTE, ID_EXECUCAO) "
                                     "values (?, ?, ?)"),
                      {chaves, ColunaRepetida(lote, chaves.size()), processos});
    // The program takes the key's lock in each chunk of petitions it
    // confirms: on Firebird a write of the lock's row per chunk (on
    // PostgreSQL a lock that writes no row).
    if (ok && !ConexaoPostgres(db) && !chaves.isEmpty()) {
        const qsizetype trechos =
            (chaves.size() + TAdicionarPeticoes::ItensPorConfirmacao - 1) / TAdicionarPeticoes::ItensPorConfirmacao;
        ok = LoteNuo(db, QStringLiteral("update or insert into UVE_TRAVAS (NOME) values (?) matching (NOME)"),
                     {ColunaRepetida(TravaDaNumeracao(QStringLiteral("KOLT_PETICAO"), QStringLiteral("ID_PETICAO")),
                                     trechos)});
    }
    db.commit();
    return ok ? int(chaves.size()) : -1;
}

std::function<void()> bpl_AdicionarTodos()
{
    const TFiltroPeticoes filtro = bpl_Filtro();
    // The lot made before the clock, as for the bare side.
    const int lote = TLotesPeticao::Criar(QStringLiteral("Todos"));
    return [filtro, lote] {
        TProgressoBpl progresso;
        TAdicionarPeticoes::Inserir(lote, TAdicionarPeticoes::Selecionar(lote, filtro), &progresso);
    };
}

std::function<void()> bpl_LadoAdicionarNu()
{
    const int status = bpl_Status();
    const int lote = TLotesPeticao::Criar(QStringLiteral("Todos"));
    return [lote, status] {
        if (bpl_AdicionarNu(lote, status) < 0)
            throw EKoltErro(QStringLiteral("a inserção nua falhou"));
    };
}

// A lot holding every process of the most common status, for the critique.
int bpl_LoteCheio()
{
    const int lote = TLotesPeticao::Criar(QStringLiteral("Crítica"));
    bpl_AdicionarNu(lote, bpl_Status());
    TModeloPeticao modelo;
    modelo.StatusExecucao = bpl_Status();
    modelo.Descricao = QStringLiteral("Modelo");
    const int id = TModelosPeticao::Salvar(modelo);
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PETICAO set ID_PETICAO_MODELO = :M where ID_PETICAO_LOTE = :L"),
                {{QStringLiteral("M"), id}, {QStringLiteral("L"), lote}});
    return lote;
}

std::function<void()> bpl_Critica()
{
    const int lote = bpl_LoteCheio();
    qsizetype criticadas = 0;
    return [=]() mutable {
        criticadas = TPeticoesLote::Criticar(lote).size();
    };
}

std::function<void()> bpl_CriticaNua()
{
    const int lote = bpl_LoteCheio();
    const QString sql = QStringLiteral(
                            "select P.ID_PETICAO, E.STATUS, M.ID_STATUS_EXECUCAO, (select count(0) from KOLT_PETICAO P2 "
                            "join KOLT_PETICAO_MODELO M2 on (M2.ID_PETICAO_MODELO = P2.ID_PETICAO_MODELO) where "
                            "P2.ID_EXECUCAO = P.ID_EXECUCAO and M2.STATUS > 0 and M2.ID_STATUS_EXECUCAO = "
                            "M.ID_STATUS_EXECUCAO) as QNT from KOLT_PETICAO P left join KOLT_EXECUCAO E on "
                            "(E.ID_EXECUCAO = P.ID_EXECUCAO) left join KOLT_PETICAO_MODELO M on (M.ID_PETICAO_MODELO = "
                            "P.ID_PETICAO_MODELO) where P.ID_PETICAO_LOTE = %1")
                            .arg(lote);
    int linhas = 0;
    return [=]() mutable {
        QSqlQuery q(QSqlDatabase::database(AliasPadrao, false));
        q.setForwardOnly(true);
        q.exec(sql);
        linhas = 0;
        while (q.next())
            ++linhas;
        if (linhas == 0)
            throw EKoltErro(QStringLiteral("a leitura nua não leu linhas"));
    };
}

} // namespace

int main(int argc, char **argv)
{
    TOpcoesGerador opcoes{0, bpl_Semente, false};
    opcoes.Execucoes = true;
    return ExecutarComparacaoBench(argc, argv, opcoes, QStringLiteral("kolt_bench_peticoes_lote"),
                                   {{"adicionar_todos", bpl_AdicionarTodos, bpl_LadoAdicionarNu},
                                    {"critica_peticoes", bpl_Critica, bpl_CriticaNua}},
                                   bpl_Preparar);
}
