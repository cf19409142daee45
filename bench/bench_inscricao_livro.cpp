// The inscription of registered debts into debt books against the engine's
// own speed, on an embedded Firebird file, and on PostgreSQL too when
// KOLT_TEST_PG names a server. The generator's debts (kept as a template
// between runs) have no book: they stand as sent to friendly collection.
// Outside the clock each origin module gets one open book of several
// exercises whose model holds them all (60 records a page), and AGRUPCDA is
// "S". Then:
// - bil_InscricaoLivro: the window's run for each module (IPTU, PONF): the
//   debts still to be put into a book read by the list's statement, then
//   TInscricaoLivro over them: each debt's unit, its slot in the book, the
//   exercise's lock, its inscription and CDA numbers and its update,
//   confirmed in chunks ("Sim para todos": no question);
// - bil_InscricaoLivroNua: the bare baseline of the same rows: the debts read
//   by one bare prepared query per module, their D002, D005, D017, D028,
//   D056, D059, D060, D066 and D014 written with execBatch and the books'
//   counters updated as each of the run's confirmed chunks leaves them, with
//   each chunk's book and exercise locks (rows on Firebird), in one
//   transaction.
// Each starts from its own copy of the template.
//   build/bench/bench/kolt_bench_inscricao_livro [--verbose] [--filtro=TEXTO]
// run within 3 times the bare baseline. KOLT_BENCH_DIVIDAS sets how many
// debts are generated (100,000 when unset).

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "ComparacaoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "Inscricao.h"
#include "LivroDivida.h"
#include "InscricaoBench.h"
#include "InscricaoLivro.h"
#include "ModeloGerado.h"
#include "SentencasPreparadas.h"
#include "ServidorBench.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>

#include <functional>
#include <string>

namespace {

using namespace benchinscricao;

constexpr quint32 bil_Semente = 1;
constexpr int bil_Modelo = 900001;
constexpr int bil_PorPagina = 60;
constexpr int bil_FolhaInicial = 2;
const QString bil_Exercicio = QStringLiteral("2026");
const QDate bil_Data(2026, 6, 3);
const QStringList bil_Modulos = {QStringLiteral("IPTU"), QStringLiteral("PONF")};

int bil_LivroDoModulo(const QString &modulo)
{
    return modulo == QLatin1String("IPTU") ? 900001 : 900002;
}

void bil_Parametro(const QString &codigo, const QString &valor)
{
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                {{QStringLiteral("P"), codigo}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, "
                               "VALOR) values ('KOLT', :P, '', 'C', 10, 0, :V)"),
                {{QStringLiteral("P"), codigo}, {QStringLiteral("V"), valor}});
}

// The named locks' table, the run's parameters, and for each module one
// open book of several exercises that holds every debt.
void bil_Preparar()
{
    bin_PrepararObjetos();
    TTransacao unidade(AliasPadrao);
    bil_Parametro(QStringLiteral("AGRUPCDA"), QStringLiteral("S"));
    bil_Parametro(QStringLiteral("FOLHAINI"), QString::number(bil_FolhaInicial));
    bil_Parametro(QStringLiteral("INSCLVEA"), QStringLiteral("N"));
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_MODELO_LIVROS (REFERENCIAL, MODELO, LINHAS_PAG, LINHAS_REG, PAGINAS, STATUS) "
                               "values (:MODELO, 32000, :LINHAS, 1, 32000, 'A')"),
                {{QStringLiteral("MODELO"), bil_Modelo}, {QStringLiteral("LINHAS"), bil_PorPagina}});
    for (const QString &modulo : bil_Modulos) {
        const int livro = bil_LivroDoModulo(modulo);
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_LIVROS (REFERENCIAL, LIVRO, ANO, STATUS, MODLIVRO, DESCRICAO, "
                                   "TIPO_LIVRO, COMPOSICAO) values (:LIVRO, :LIVRO, 2026, 'A', :MODELO, 'Livro', 'D', 'V')"),
                    {{QStringLiteral("LIVRO"), livro}, {QStringLiteral("MODELO"), bil_Modelo}});
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_LIVROS_USO (ID_LIVRO, MODULO) values (:LIVRO, :MODULO)"),
                    {{QStringLiteral("LIVRO"), livro}, {QStringLiteral("MODULO"), modulo}});
    }
    unidade.Confirmar();
    TSentencasPreparadas::Esvaziar(AliasPadrao);
}

// On each copy: the run's clerk and day, the books, and on PostgreSQL the
// debts' statistics after the books' changes.
void bil_PrepararCopia()
{
    Info.Data = bil_Data;
    Info.UsaRojPessoa = true;
    Info.NomeComputador = QStringLiteral("BENCH");
    bil_Preparar();
    if (ComparacaoBench::Postgres())
        ExecutarTexto(QSqlDatabase::database(AliasPadrao, false), QStringLiteral("analyze KOLT_LDIVIDA"));
}

std::function<void()> bil_InscricaoLivro()
{
    int dividas = 0;
    return [=]() mutable {
        const TParametrosInscricaoLivro parametros = TParametrosInscricaoLivro::Ler();
        for (const QString &modulo : bil_Modulos) {
            const QList<TDividaSemLivro> lista =
                LerDividasSemLivro(SentencaDividasSemLivro(modulo, QString(), 0, parametros));
            TOpcoesInscricaoLivro opcoes;
            opcoes.Exercicio = bil_Exercicio;
            opcoes.Data = bil_Data;
            for (const int ano : AnosSemLivro(modulo))
                opcoes.LivroPorAno.insert(ano, bil_LivroDoModulo(modulo));
            TInscricaoLivro run(opcoes, parametros);
            const TResultadoInscricaoLivro r = run.Executar(lista, nullptr);
            if (r.Processados != lista.size() || !r.Recusas.isEmpty() || r.Interrompido)
                throw EKoltErro(QStringLiteral("%1: %2 de %3 dívidas, %4 falhas")
                                    .arg(modulo)
                                    .arg(r.Processados)
                                    .arg(lista.size())
                                    .arg(r.Recusas.size()));
            dividas += r.Processados;
        }
    };
}

// The same rows, bare: what the run writes, computed in memory.
std::function<void()> bil_InscricaoLivroNua()
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    int dividas = 0;
    return [=]() mutable {
        db.transaction();
        QSqlQuery maximo(db);
        maximo.prepare(QStringLiteral("select max(D017), max(D056) from KOLT_LDIVIDA where D028 = ?"));
        maximo.addBindValue(bil_Exercicio);
        maximo.exec();
        maximo.next();
        int d017 = maximo.value(0).toInt();
        int d056 = maximo.value(1).toInt();
        maximo.finish();
        QList<QVariantList> colunas(10);
        QList<QVariantList> livros(3);
        const QDateTime data(bil_Data, QTime(0, 0));
        for (const QString &modulo : bil_Modulos) {
            QSqlQuery leitura(db);
            leitura.setForwardOnly(true);
            leitura.prepare(QStringLiteral("select D000, D019, D011, D017, D056 from KOLT_LDIVIDA where D001 = ? "
                                           "and D029 < 3 and (coalesce(D005, 0) <= 0 or coalesce(D002, 0) <= 0) "
                                           "order by D000"));
            leitura.addBindValue(modulo);
            if (!leitura.exec())
                throw EKoltErro(leitura.lastError().text());
            const int livro = bil_LivroDoModulo(modulo);
            int registros = 0;
            QString origemAnterior;
            QVariant devedorAnterior;
            int cdaEmUso = 0;
            while (leitura.next()) {
                const QString origem = leitura.value(1).toString();
                const QVariant devedor = leitura.value(2);
                int cda = leitura.value(4).toInt();
                if (cda <= 0)
                    cda = cdaEmUso > 0 && origem == origemAnterior && devedor == devedorAnterior ? cdaEmUso : ++d056;
                const int inscricao = leitura.value(3).toInt() > 0 ? leitura.value(3).toInt() : ++d017;
                const int pagina = bil_FolhaInicial + registros / bil_PorPagina;
                ++registros;
                bin_Acrescentar(colunas, {livro, pagina, inscricao, bil_Exercicio, cda, Info.Codigo_Usuario,
                                          Info.NomeComputador, devedor, data, leitura.value(0)});
                origemAnterior = origem;
                devedorAnterior = devedor;
                cdaEmUso = cda;
                // The book's counters as each confirmed chunk leaves them.
                if (registros % TInscricaoLivro::DividasPorConfirmacao == 0)
                    bin_Acrescentar(livros, {bil_FolhaInicial + (registros - 1) / bil_PorPagina,
                                             (registros - 1) % bil_PorPagina + 1, livro});
            }
            leitura.finish();
            dividas += registros;
            if (registros % TInscricaoLivro::DividasPorConfirmacao != 0)
                bin_Acrescentar(livros, {bil_FolhaInicial + (registros - 1) / bil_PorPagina,
                                         (registros - 1) % bil_PorPagina + 1, livro});
        }
        QSqlQuery escrita(db);
        escrita.prepare(QStringLiteral("update KOLT_LDIVIDA set D002 = ?, D005 = ?, D017 = ?, D028 = ?, D056 = ?, "
                                       "D059 = ?, D060 = ?, D066 = ?, D014 = ? where D000 = ?"));
        QSqlQuery livro(db);
        livro.prepare(QStringLiteral("update KOLT_LIVROS set ULTIMA_PAGINA = ?, NUM_REGISTROS = ? where REFERENCIAL = ?"));
        if (!bin_Lote(escrita, colunas) || !bin_Lote(livro, livros))
            throw EKoltErro(escrita.lastError().text() + livro.lastError().text());
        // Each confirmed chunk takes its book's lock as it reads the book,
        // then the exercise's lock: a pair per counters' update.
        QVariantList travas;
        for (const QVariant &livroDoTrecho : livros.at(2))
            travas << NomeTravaLivro(livroDoTrecho.toInt()) << NomeTravaInscricao(bil_Exercicio);
        TEscritaNua trava(db);
        trava.Travas(travas);
        if (!trava.Erro().isEmpty()) {
            db.rollback();
            throw EKoltErro(trava.Erro());
        }
        db.commit();
    };
}

} // namespace

int main(int argc, char **argv)
{
    return ExecutarComparacaoBench(argc, argv, TOpcoesGerador{0, bil_Semente, false},
                                   QStringLiteral("kolt_bench_inscricao_livro"),
                                   {{"inscricao_livro", bil_InscricaoLivro, bil_InscricaoLivroNua}}, bil_PrepararCopia);
}
