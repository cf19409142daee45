#include "SentencasPreparadas.h"

#include "firebird/ResultadoFirebird.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

#include <list>
#include <unordered_map>

namespace {

const char *const sentprep_PropriedadeSessao = "kolt_sessao";

qulonglong sentprep_Sessao(const QSqlDatabase &conexao)
{
    return conexao.isValid() ? conexao.driver()->property(sentprep_PropriedadeSessao).toULongLong() : 0;
}

// Gives the driver's connection a number no statement was prepared under.
void sentprep_NovaSessao(QSqlDriver *driver)
{
    static QAtomicInteger<qulonglong> ultima = 0;
    driver->setProperty(sentprep_PropriedadeSessao, ++ultima);
}

} // namespace

TSentencaPreparada::TSentencaPreparada(const QSqlDatabase &conexao)
    : Query(conexao)
    , Sessao(sentprep_Sessao(conexao))
{
}

namespace {

// The statements of one connection, the most recently used first, and the
// session they were prepared in: a connection closed and opened again under
// the same name, or whose tables changed, is a new session, where the old
// statements mean nothing.
struct TSentencasConexao
{
    qulonglong Sessao = 0;
    std::list<std::unique_ptr<TSentencaPreparada>> Livres;
};

struct TDepositoSentencas
{
    QMutex Trava;
    std::unordered_map<QString, TSentencasConexao> PorConexao;
};

TDepositoSentencas &sentprep_Deposito()
{
    // Never destroyed: statements still kept when the program ends are
    // dropped by the routine registered below, while their drivers live.
    static TDepositoSentencas *deposito = [] {
        qAddPostRoutine(&TSentencasPreparadas::EsvaziarTodas);
        return new TDepositoSentencas;
    }();
    return *deposito;
}

// Unbinds every value, so that a placeholder the next user leaves unbound
// is null, as in a statement just prepared.
void sentprep_Limpar(QSqlQuery &query)
{
    query.finish();
    // The program's Firebird driver clears its own values in place.
    if (const auto *firebird = dynamic_cast<const TResultadoFirebird *>(query.result())) {
        const_cast<TResultadoFirebird *>(firebird)->LimparValores();
        return;
    }
    // Only the values still set: unbinding one costs the driver a lookup.
    const QVariantList valores = query.boundValues();
    for (qsizetype i = 0; i < valores.size(); ++i) {
        if (!valores.at(i).isNull())
            query.bindValue(static_cast<int>(i), QVariant());
    }
}

} // namespace

void MarcarSessaoNova(const QSqlDatabase &conexao)
{
    if (conexao.isValid())
        sentprep_NovaSessao(conexao.driver());
}

qulonglong SessaoDaConexao(const QSqlDatabase &conexao)
{
    return sentprep_Sessao(conexao);
}

void TabelasMudaram(QSqlDriver *driver)
{
    // Only a session already marked keeps statements.
    if (driver && driver->property(sentprep_PropriedadeSessao).toULongLong() != 0)
        sentprep_NovaSessao(driver);
}

namespace {

// The session of a connection that keeps statements; 0 when it keeps none.
qulonglong sentprep_SessaoReutilizavel(const QSqlDatabase &conexao)
{
    if (!conexao.isValid() || conexao.driverName() == QLatin1String("QIBASE"))
        return 0;
    return sentprep_Sessao(conexao);
}

} // namespace

bool TSentencasPreparadas::Reutilizavel(const QSqlDatabase &conexao)
{
    return sentprep_SessaoReutilizavel(conexao) != 0;
}

std::unique_ptr<TSentencaPreparada> TSentencasPreparadas::Tomar(const QSqlDatabase &conexao, const QString &texto)
{
    const qulonglong sessao = sentprep_SessaoReutilizavel(conexao);
    if (sessao == 0 || !conexao.isOpen())
        return nullptr;
    const size_t hash = qHash(texto);
    std::list<std::unique_ptr<TSentencaPreparada>> velhas;
    TDepositoSentencas &deposito = sentprep_Deposito();
    QMutexLocker trava(&deposito.Trava);
    auto it = deposito.PorConexao.find(conexao.connectionName());
    if (it == deposito.PorConexao.end())
        return nullptr;
    if (it->second.Sessao != sessao) {
        velhas.swap(it->second.Livres);   // destroyed after the lock is released
        deposito.PorConexao.erase(it);
        return nullptr;
    }
    auto &livres = it->second.Livres;
    for (auto sentenca = livres.begin(); sentenca != livres.end(); ++sentenca) {
        if ((*sentenca)->Hash == hash && (*sentenca)->Texto == texto) {
            std::unique_ptr<TSentencaPreparada> tomada = std::move(*sentenca);
            livres.erase(sentenca);
            return tomada;
        }
    }
    return nullptr;
}

void TSentencasPreparadas::Devolver(const QSqlDatabase &conexao, std::unique_ptr<TSentencaPreparada> sentenca)
{
    if (!sentenca || sentenca->Texto.isEmpty())
        return;
    const qulonglong sessao = sentprep_SessaoReutilizavel(conexao);
    if (sessao == 0 || !conexao.isOpen())
        return;
    // A text set on the query behind TConsulta's back, a run that failed
    // (the server may have dropped the statement with its transaction), or
    // a statement prepared before the tables changed.
    if (sentenca->Query.lastQuery() != sentenca->Texto || sentenca->Query.lastError().isValid()
        || sentenca->Sessao != sessao)
        return;
    sentprep_Limpar(sentenca->Query);
    if (sentenca->Hash == 0)
        sentenca->Hash = qHash(sentenca->Texto);

    std::unique_ptr<TSentencaPreparada> excedente;
    std::list<std::unique_ptr<TSentencaPreparada>> velhas;
    TDepositoSentencas &deposito = sentprep_Deposito();
    QMutexLocker trava(&deposito.Trava);
    TSentencasConexao &sentencas = deposito.PorConexao[conexao.connectionName()];
    if (sentencas.Sessao != sessao) {
        velhas.swap(sentencas.Livres);
        sentencas.Sessao = sessao;
    }
    sentencas.Livres.push_front(std::move(sentenca));
    if (sentencas.Livres.size() > static_cast<size_t>(Capacidade)) {
        excedente = std::move(sentencas.Livres.back());
        sentencas.Livres.pop_back();
    }
    trava.unlock();
}

void TSentencasPreparadas::Esvaziar(const QString &nomeConexao)
{
    // The statements lent out now are dropped when they come back.
    TabelasMudaram(QSqlDatabase::database(nomeConexao, false).driver());
    std::list<std::unique_ptr<TSentencaPreparada>> removidas;   // destroyed after the lock is released
    TDepositoSentencas &deposito = sentprep_Deposito();
    QMutexLocker trava(&deposito.Trava);
    const auto it = deposito.PorConexao.find(nomeConexao);
    if (it == deposito.PorConexao.end())
        return;
    removidas.swap(it->second.Livres);
    deposito.PorConexao.erase(it);
    trava.unlock();
}

void TSentencasPreparadas::EsvaziarTodas()
{
    std::unordered_map<QString, TSentencasConexao> removidas;
    TDepositoSentencas &deposito = sentprep_Deposito();
    QMutexLocker trava(&deposito.Trava);
    removidas.swap(deposito.PorConexao);
    trava.unlock();
}

int TSentencasPreparadas::Quantidade(const QString &nomeConexao)
{
    TDepositoSentencas &deposito = sentprep_Deposito();
    QMutexLocker trava(&deposito.Trava);
    const auto it = deposito.PorConexao.find(nomeConexao);
    return it == deposito.PorConexao.end() ? 0 : static_cast<int>(it->second.Livres.size());
}

namespace {

// The word at i, in upper case, past blanks and comments; i is left after it.
QString sentprep_Palavra(const QString &sql, qsizetype &i)
{
    const qsizetype n = sql.size();
    while (i < n) {
        if (sql.at(i).isSpace()) {
            ++i;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            const qsizetype fim = sql.indexOf(QLatin1Char('\n'), i);
            i = fim < 0 ? n : fim + 1;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype fim = sql.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
        } else {
            break;
        }
    }
    const qsizetype inicio = i;
    while (i < n && sql.at(i).isLetter())
        ++i;
    return sql.mid(inicio, i - inicio).toUpper();
}

} // namespace

bool SentencaDeDefinicao(const QString &sql)
{
    static const QStringList palavras = {
        QStringLiteral("CREATE"),  QStringLiteral("ALTER"), QStringLiteral("DROP"),   QStringLiteral("RECREATE"),
        QStringLiteral("COMMENT"), QStringLiteral("GRANT"), QStringLiteral("REVOKE"), QStringLiteral("TRUNCATE"),
        QStringLiteral("DO"),
    };
    qsizetype i = 0;
    const QString primeira = sentprep_Palavra(sql, i);
    if (palavras.contains(primeira))
        return true;
    if (primeira != QLatin1String("EXECUTE") || sentprep_Palavra(sql, i) != QLatin1String("BLOCK"))
        return false;
    static const QRegularExpression executaTexto(QStringLiteral("\\bEXECUTE\\s+STATEMENT\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    return executaTexto.match(sql).hasMatch();
}

namespace {

// The texts run once in each connection's present session.
struct TExecutadosSessao
{
    qulonglong Sessao = 0;
    QSet<QString> Textos;
};

struct TRegistroExecutados
{
    QMutex Trava;
    QHash<QString, TExecutadosSessao> PorConexao;
};

TRegistroExecutados &sentprep_Executados()
{
    static TRegistroExecutados *registro = new TRegistroExecutados;
    return *registro;
}

} // namespace

bool ExecutadoNaSessao(const QSqlDatabase &conexao, const QString &texto)
{
    const qulonglong sessao = sentprep_Sessao(conexao);
    if (sessao == 0)
        return false;
    TRegistroExecutados &registro = sentprep_Executados();
    QMutexLocker trava(&registro.Trava);
    const auto it = registro.PorConexao.constFind(conexao.connectionName());
    return it != registro.PorConexao.constEnd() && it->Sessao == sessao && it->Textos.contains(texto);
}

void MarcarExecutadoNaSessao(const QSqlDatabase &conexao, const QString &texto)
{
    const qulonglong sessao = sentprep_Sessao(conexao);
    if (sessao == 0)
        return;
    TRegistroExecutados &registro = sentprep_Executados();
    QMutexLocker trava(&registro.Trava);
    TExecutadosSessao &executados = registro.PorConexao[conexao.connectionName()];
    if (executados.Sessao != sessao) {
        executados.Sessao = sessao;
        executados.Textos.clear();
    }
    executados.Textos.insert(texto);
}

void RemoverConexao(const QString &nome)
{
    TSentencasPreparadas::Esvaziar(nome);
    {
        QSqlDatabase conexao = QSqlDatabase::database(nome, false);
        if (conexao.isValid())
            conexao.close();
    }
    QSqlDatabase::removeDatabase(nome);
}
