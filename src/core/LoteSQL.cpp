/*
 * Gathers rows in memory and writes them through one SQL statement, numbering them so that an
 * error can name its row. TLoteSQL::Executar and TInsercaoEmMassa::Enviar take the gathered rows,
 * make sure a unit of work is open, and only then choose between the fast PostgreSQL path and a
 * prepared statement run row by row. TInsercaoTextoRepetido either passes its rows to a TLoteSQL
 * or runs each one as it is added, and there the row that carries the text has to come first.
 */
#include "LoteSQL.h"

#include "Banco.h"
#include "Dialeto.h"
#include "postgres/LotePostgres.h"

#include <QHash>
#include <QSqlDatabase>

#include <functional>
#include <optional>

namespace {

// Runs trabalho inside the unit open on the connection, or in a
// transaction of its own, confirmed when it ends well.
void lsql_EmUnidade(const QString &conexao, const std::function<void()> &trabalho)
{
    // The false keeps Qt from opening a closed connection as a side effect of this lookup.
    const QSqlDatabase db = QSqlDatabase::database(conexao, false);
    std::optional<TTransacao> propria;
    if (!TransacaoAberta(conexao) && !PostgresEmTransacao(db))
        propria.emplace(conexao);
    // If this throws, Confirmar is never reached, and an outer unit is left for its owner to end.
    trabalho();
    if (propria)
        propria->Confirmar();
}

// Whether the batch goes without waiting for each answer now.
bool lsql_SemEspera(const QString &conexao)
{
    const QSqlDatabase db = QSqlDatabase::database(conexao, false);
    return TDialeto::DaConexao(db).LotesSemEspera() && PostgresLivreParaLote(db);
}

// The statement run row by row through TConsulta, prepared once: the
// values of each row in the order of nomes; the first row is numbered
// primeira.
void lsql_UmAUm(const QString &conexao, const QString &sql, const QStringList &nomes,
                const QList<QVariantList> &linhas, int primeira)
{
    TConsulta consulta(conexao);
    consulta.Preparar(sql);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        // Each row rebinds every name, so no value of the row before stays bound. Rows must hold
        // at least as many values as nomes.
        for (qsizetype j = 0; j < nomes.size(); ++j)
            consulta.Vincular(nomes.at(j), linhas.at(i).at(j));
        try {
            consulta.Executar();
        } catch (const EBancoDados &erro) {
            // With primeira 4, a failure at i = 1 is reported as row 5. The throw also ends the
            // loop.
            throw ErroNaLinhaDoLote(erro, primeira + int(i));
        }
    }
}

// Takes the rows gathered and numbers them after those sent before.
QList<QVariantList> lsql_Tomar(QList<QVariantList> &linhas, int &enviadas, int &primeira)
{
    QList<QVariantList> tomadas = std::move(linhas);
    // A moved-from list has no promised content, so it is emptied explicitly before new rows
    // gather.
    linhas.clear();
    // Sending 3 rows and then 2 gives primeira 1 and then 4, leaving enviadas at 5. Both the list
    // and the count change before anything runs, so rows of a failed run are not kept for another
    // try.
    primeira = enviadas + 1;
    enviadas += int(tomadas.size());
    return tomadas;
}

} // namespace

EBancoDados ErroNaLinhaDoLote(const EBancoDados &erro, int linha)
{
    // The message is filled in last, so a "%1" inside it stays as text.
    return EBancoDados(erro.Tipo(), QStringLiteral("Linha %1 do lote: %2").arg(linha).arg(erro.Mensagem()), erro.SQL(),
                       erro.TextoServidor());
}

TLoteSQL::TLoteSQL(const QString &conexao, const QString &sql)
    : FConexao(conexao)
    , FSQL(sql)
{
    const QSqlDatabase db = QSqlDatabase::database(conexao, false);
    const TDialeto dialeto = TDialeto::DaConexao(db);
    const QString padronizado = PadronizaSQLFirebirdPostgres(sql, dialeto);
    // A batch run once per item (an item's audit lines) reads its text once.
    struct TTextoLido
    {
        QString Numerado;
        QStringList Nomes;
    };
    // One cache per thread needs no lock. It is split by driver kind because a hit skips
    // ExigirUmaSentenca, so a text accepted for one kind must not count as checked for the other.
    thread_local QHash<QString, TTextoLido> lidos[2];
    QHash<QString, TTextoLido> &doServidor = lidos[dialeto.DriverExecutaVariasSentencas() ? 1 : 0];
    auto lido = doServidor.constFind(padronizado);
    if (lido == doServidor.constEnd()) {
        ExigirUmaSentenca(db, padronizado);
        TTextoLido novo;
        novo.Numerado = SQLComParametrosNumerados(SemComentariosSQL(padronizado), novo.Nomes);
        // Clearing invalidates iterators, which is harmless here because lido is set again by the
        // insert below.
        if (doServidor.size() >= 200)
            doServidor.clear();
        lido = doServidor.insert(padronizado, novo);
    }
    FSQLNumerado = lido->Numerado;
    FNomes = lido->Nomes;
    // One null per placeholder, so Vincular can write by index.
    FLinha.resize(FNomes.size());
}

void TLoteSQL::Vincular(const QString &nome, const QVariant &valor)
{
    const qsizetype indice = FNomes.indexOf(nome);
    // A name the statement does not have is ignored. The match is case-sensitive.
    if (indice >= 0)
        FLinha[indice] = valor;
}

void TLoteSQL::AdicionarLinha()
{
    FLinhas.append(FLinha);
    // The next row starts from nulls again; values that repeat must be bound for each row.
    FLinha = QVariantList(FNomes.size());
}

void TLoteSQL::Executar()
{
    if (FLinhas.isEmpty())
        return;
    int primeira = 0;
    const QList<QVariantList> linhas = lsql_Tomar(FLinhas, FEnviadas, primeira);
    lsql_EmUnidade(FConexao, [&] {
        if (lsql_SemEspera(FConexao))
            ExecutarPipelinePostgres(QSqlDatabase::database(FConexao, false), FSQLNumerado, FSQL, linhas, primeira);
        else
            lsql_UmAUm(FConexao, FSQL, FNomes, linhas, primeira);
    });
}

TInsercaoEmMassa::TInsercaoEmMassa(const QString &conexao, const QString &tabela, const QStringList &colunas)
    : FConexao(conexao)
    , FTabela(NomeSQL(tabela))
{
    for (const QString &coluna : colunas)
        FColunas.append(NomeSQL(coluna));
}

void TInsercaoEmMassa::Adicionar(const QVariantList &linha)
{
    // Checked before the row is kept, so the loops that later read values by column index stay in
    // range.
    if (linha.size() != FColunas.size())
        throw EKoltErro(QStringLiteral("A linha tem %1 valores para %2 colunas de %3.")
                            .arg(linha.size())
                            .arg(FColunas.size())
                            .arg(FTabela));
    FLinhas.append(linha);
}

void TInsercaoEmMassa::Enviar()
{
    if (FLinhas.isEmpty())
        return;
    int primeira = 0;
    const QList<QVariantList> linhas = lsql_Tomar(FLinhas, FEnviadas, primeira);
    lsql_EmUnidade(FConexao, [&] {
        if (lsql_SemEspera(FConexao)) {
            // The return leaves only the lambda; lsql_EmUnidade still confirms its own transaction
            // afterwards.
            CopiarPostgres(QSqlDatabase::database(FConexao, false), FTabela, FColunas, linhas, primeira);
            return;
        }
        QStringList nomes;
        QStringList marcas;
        for (qsizetype i = 0; i < FColunas.size(); ++i) {
            // Placeholders go by position, matching the order of values in a row: columns A and B
            // of T give "insert into T (A, B) values (:C0, :C1)".
            nomes.append(QStringLiteral("C%1").arg(i));
            marcas.append(u':' + nomes.last());
        }
        const QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                                .arg(FTabela, FColunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        lsql_UmAUm(FConexao, sql, nomes, linhas, primeira);
    });
}

TInsercaoTextoRepetido::TInsercaoTextoRepetido(const QString &conexao, const QString &tabela,
                                               const QList<TColunaInsercao> &colunas, const QString &colunaTexto,
                                               const QString &texto, const QVariant &chaveDoTexto)
    : FChave(colunas.isEmpty() ? QString() : NomeSQL(colunas.first().Nome))
    , FChaveDoTexto(chaveDoTexto)
    , FColunaTexto(NomeSQL(colunaTexto))
    , FTexto(texto)
{
    const QString nomeTabela = NomeSQL(tabela);
    const QString &nomeTexto = FColunaTexto;
    QStringList nomes, valores, copiados;
    for (const TColunaInsercao &coluna : colunas) {
        nomes.append(NomeSQL(coluna.Nome));
        valores.append(coluna.Fixo.isEmpty() ? u':' + coluna.Nome : coluna.Fixo);
        // A placeholder in a select list has no target column to take its type from, hence the
        // cast. Tipo and Fixo enter the statement as written, so they must be valid SQL.
        copiados.append(coluna.Fixo.isEmpty() ? QStringLiteral("cast(:%1 as %2)").arg(coluna.Nome, coluna.Tipo)
                                              : coluna.Fixo);
    }
    nomes.append(nomeTexto);
    const QString comTexto = QStringLiteral("insert into %1 (%2) values (%3, :%4)")
                                 .arg(nomeTabela, nomes.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")),
                                      nomeTexto);
    // From here either FLote or the pair FComTexto and FCopia is set, and the other methods test
    // FLote to know which.
    if (!TDialeto::DaConexao(conexao).TextoLongoVinculadoCaro()) {
        FLote = std::make_unique<TLoteSQL>(conexao, comTexto);
        return;
    }
    FComTexto = std::make_unique<TConsulta>(conexao);
    FComTexto->Preparar(comTexto);
    FCopia = std::make_unique<TConsulta>(conexao);
    // For key ID (integer), a fixed 'N' in X and text NOTA in T: "insert into T (ID, X, NOTA)
    // select cast(:ID as integer), 'N', x.NOTA from T x where x.ID = :CHAVE_DO_TEXTO".
    FCopia->Preparar(QStringLiteral("insert into %1 (%2) select %3, x.%4 from %1 x where x.%5 = :CHAVE_DO_TEXTO")
                         .arg(nomeTabela, nomes.join(QStringLiteral(", ")), copiados.join(QStringLiteral(", ")),
                              nomeTexto, FChave));
}

// Defined here because the unique_ptr members need the full TConsulta type, which the header only
// declares.
TInsercaoTextoRepetido::~TInsercaoTextoRepetido() = default;

void TInsercaoTextoRepetido::Vincular(const QString &coluna, const QVariant &valor)
{
    // Kept aside rather than bound, since the statement to use depends on the key, known once the
    // row is complete.
    FLinha.append({coluna, valor});
}

void TInsercaoTextoRepetido::AdicionarLinha()
{
    // Emptied first, so a row that throws leaves no values behind for the next one.
    const QList<std::pair<QString, QVariant>> linha = std::exchange(FLinha, {});
    if (FLote) {
        for (const auto &[nome, valor] : linha)
            FLote->Vincular(nome, valor);
        FLote->Vincular(FColunaTexto, FTexto);
        FLote->AdicionarLinha();
        return;
    }
    QVariant chave;
    for (const auto &[nome, valor] : linha)
        if (nome == FChave)
            chave = valor;
    // With chaveDoTexto 7, the row keyed 7 sends the text and a row keyed 8 copies it.
    TConsulta &insere = chave == FChaveDoTexto ? *FComTexto : *FCopia;
    for (const auto &[nome, valor] : linha)
        insere.Vincular(nome, valor);
    if (&insere == FComTexto.get()) {
        insere.Vincular(FColunaTexto, FTexto);
        insere.Executar();
    } else {
        insere.Vincular(QStringLiteral("CHAVE_DO_TEXTO"), FChaveDoTexto);
        // If the text's row is not there yet, the select finds nothing and no row is inserted,
        // which the one-row check catches.
        insere.ExecutarUmaLinha();
    }
}

void TInsercaoTextoRepetido::Executar()
{
    if (FLote)
        FLote->Executar();
}
