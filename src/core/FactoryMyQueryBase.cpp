/*
 * Gives data-access objects one restartable unit of work and runs lists of SQL statements that
 * share parameters. In the base class, the held transaction object is the whole state: it exists
 * from start until commit or rollback. In a script, statements are added first, which registers
 * their parameters; values are set next, and running a statement binds them to a fresh query. The
 * free functions at the end drive a script and turn its errors into a result.
 */
#include "FactoryMyQueryBase.h"

#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "FuncoesDataSet.h"

// ---- Data-access object base

TFactoryMyQueryBase::TFactoryMyQueryBase()
    : quMyQuery(AliasPadrao)
    , quMyQueryAux(AliasPadrao)
    , FConexao(AliasPadrao)
{
}

// FTransacao, when still held, rolls back the transaction this object
// started and never ended.
TFactoryMyQueryBase::~TFactoryMyQueryBase() = default;

void TFactoryMyQueryBase::StartTransaction()
{
    // Starts are not counted: after two calls in a row, a single Commit or Rollback ends the unit.
    if (FTransacao)
        return;
    // Inside a caller's transaction this is a nested unit: a failure undoes
    // this object's writes alone and the caller's work goes on sound.
    FTransacao = std::make_unique<TTransacao>(FConexao);
}

void TFactoryMyQueryBase::Commit()
{
    if (!FTransacao)
        return;
    // Ownership leaves the field before confirming, so if Confirmar throws, the object holds no
    // unit: the Rollback in the caller's catch block does nothing and a new StartTransaction can
    // begin.
    const std::unique_ptr<TTransacao> transacao = std::move(FTransacao);
    transacao->Confirmar();
}

void TFactoryMyQueryBase::Rollback()
{
    if (!FTransacao)
        return;
    const std::unique_ptr<TTransacao> transacao = std::move(FTransacao);
    transacao->Desfazer();
}

// ---- Statement scripts

namespace {


} // namespace

TScriptComandos::TScriptComandos(const QString &conexao)
    : FConexao(conexao)
{
}

QString TScriptComandos::Conexao() const
{
    return FConexao.isEmpty() ? AliasPadrao : FConexao;
}

void TScriptComandos::AdicionarComando(const QString &nome, const QString &sql)
{
    // FParametros, FValores and FDefinidos run in parallel and must grow together. Statements
    // using A and B, then b and C, leave the slots A, B, C: b matches slot 1, whatever its case.
    const TComando comando{nome, sql, NomesParametrosSQL(sql)};
    for (const QString &parametro : comando.Parametros) {
        if (IndiceParametro(parametro) >= 0)
            continue;
        FParametros.append(parametro);
        FValores.append(QVariant());
        // Kept apart from the value so that a null set on purpose counts as defined, while a
        // parameter never set stops the statement.
        FDefinidos.append(false);
    }
    FComandos.append(comando);
}

QString TScriptComandos::NomeComando(int indice) const
{
    if (indice < 0 || indice >= FComandos.size())
        throw EErroFaixa(QStringLiteral("O script não tem o comando %1.").arg(indice));
    return FComandos.at(indice).Nome;
}

int TScriptComandos::IndiceParametro(const QString &nome) const
{
    for (int i = 0; i < FParametros.size(); ++i) {
        if (FParametros.at(i).compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TScriptComandos::DefinirParametro(const QString &nome, const QVariant &valor)
{
    const int indice = IndiceParametro(nome);
    if (indice < 0)
        throw EKoltErro(QStringLiteral("O script não tem o parâmetro %1.").arg(nome));
    DefinirParametro(indice, valor);
}

void TScriptComandos::DefinirParametro(int indice, const QVariant &valor)
{
    if (indice < 0 || indice >= FParametros.size())
        throw EErroFaixa(QStringLiteral("O script não tem o parâmetro de número %1.").arg(indice));
    FValores[indice] = valor;
    // Never cleared, so a value serves later runs too until it is replaced.
    FDefinidos[indice] = true;
}

QVariant TScriptComandos::Parametro(const QString &nome) const
{
    const int indice = IndiceParametro(nome);
    return indice < 0 ? QVariant() : FValores.at(indice);
}

void TScriptComandos::ExecutarComando(int indice)
{
    if (indice < 0 || indice >= FComandos.size())
        throw EErroFaixa(QStringLiteral("O script não tem o comando %1.").arg(indice));
    const TComando &comando = FComandos.at(indice);
    // IndiceParametro cannot give -1 here, since AdicionarComando registered each of these names.
    for (const QString &nome : comando.Parametros) {
        if (!FDefinidos.at(IndiceParametro(nome)))
            throw EKoltErro(QStringLiteral("O parâmetro %1 do comando %2 não tem valor.").arg(nome, comando.Nome));
    }
    TConsulta consulta(Conexao());
    consulta.Preparar(comando.SQL);
    // Binds under the statement's own spelling, with the value from the shared slot.
    for (const QString &nome : comando.Parametros)
        consulta.Vincular(nome, FValores.at(IndiceParametro(nome)));
    consulta.Executar();
}

void TScriptComandos::Executar()
{
    // An exception from a statement skips Confirmar, and destroying the unconfirmed transaction
    // undoes the earlier statements.
    TTransacao transacao(Conexao());
    for (int i = 0; i < FComandos.size(); ++i)
        ExecutarComando(i);
    transacao.Confirmar();
}

bool ExecStatement(TScriptComandos &AScript, int AIndexStatement)
{
    AScript.ExecutarComando(AIndexStatement);
    return true;
}

bool ExecuteScriptWithParameters(TScriptComandos &AScript, const QStringList &AParamNames,
                                 const QVariantList &AParamValues, int AIndexStatement)
{
    try {
        if (!AParamNames.isEmpty()) {
            // Surplus values are ignored when names are given: two names with three values use the
            // first two.
            if (AParamValues.size() < AParamNames.size())
                return false;
            // An unknown name stops the loop, but values assigned before it remain set in the
            // script.
            for (int i = 0; i < AParamNames.size(); ++i)
                AScript.DefinirParametro(AParamNames.at(i), AParamValues.at(i));
        } else {
            for (int i = 0; i < AParamValues.size(); ++i)
                AScript.DefinirParametro(i, AParamValues.at(i));
        }
        if (AIndexStatement == -1)
            AScript.Executar();
        else
            ExecStatement(AScript, AIndexStatement);
        return true;
    } catch (const EKoltErro &) {
        return false;
    }
}

void CreateOrEmptyMemTable(TConjuntoDados &AMemTable)
{
    CreateOrEmptyClient(AMemTable);
}
