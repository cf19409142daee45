#include "TravaNomeada.h"

#include "Banco.h"
#include "Dialeto.h"
#include "DialetoInterno.h"
#include "Excecoes.h"
#include "TravasDaTransacao.h"
#include "firebird/DriverFirebird.h"

#include <QSqlDatabase>

#include <QByteArray>

namespace {

// The first key of every named lock on PostgreSQL: the advisory locks of the
// two-key form under it belong to TravarNome, apart from any other use.
constexpr int trava_ClassePostgres = 728502;

// A stable 32-bit hash of the name (FNV-1a over its UTF-8 bytes): the same
// name gives the same key on every workstation and in every version.
qint32 trava_ChaveDoNome(const QString &nome)
{
    quint32 hash = 2166136261u;
    for (const char byte : nome.toUtf8()) {
        hash ^= static_cast<quint8>(byte);
        hash *= 16777619u;
    }
    return static_cast<qint32>(hash);
}

void trava_Postgres(const QString &conexao, const QString &nome)
{
    TConsulta consulta(conexao);
    consulta.Preparar(QStringLiteral(
        "select pg_advisory_xact_lock(cast(:CLASSE as integer), cast(:CHAVE as integer))"));
    consulta.Vincular(QStringLiteral("CLASSE"), trava_ClassePostgres);
    consulta.Vincular(QStringLiteral("CHAVE"), trava_ChaveDoNome(nome));
    consulta.Executar();
}

// The update that waited for another transaction's lock, which then
// committed: Firebird refuses it as an update conflict, though the row is
// free now. (A wait that ran out of time is another failure: it stands.)
bool trava_ConflitoAposEspera(const EBancoDados &erro)
{
    return erro.Tipo() == EBancoDados::TTipo::Bloqueio
        && erro.TextoServidor().contains(QLatin1String("update conflicts"), Qt::CaseInsensitive);
}

// Whether the update found the name's row and now holds it. When another
// transaction held the row and committed, the update is run again (the
// failed statement left the transaction as it was): the row is free now.
bool trava_AtualizarLinha(const QString &conexao, const QString &nome)
{
    for (;;) {
        TConsulta atualiza(conexao);
        atualiza.Preparar(QStringLiteral("update UVE_TRAVAS set NOME = NOME where NOME = :NOME"));
        atualiza.Vincular(QStringLiteral("NOME"), nome);
        try {
            atualiza.Executar();
            return atualiza.LinhasAfetadas() > 0;
        } catch (const EBancoDados &erro) {
            if (!trava_ConflitoAposEspera(erro))
                throw;
        }
    }
}

// Updating the name's row locks it until the transaction ends. The first
// use of a name inserts its row (held just the same, as an uncommitted
// insert); when two connections insert the same new name at once, the
// second meets the duplicate once the first commits and locks the row the
// first left.
void trava_Firebird(const QString &conexao, const QString &nome)
{
    for (;;) {
        if (trava_AtualizarLinha(conexao, nome))
            return;
        try {
            TConsulta insere(conexao);
            insere.Preparar(QStringLiteral("insert into UVE_TRAVAS (NOME) values (:NOME)"));
            insere.Vincular(QStringLiteral("NOME"), nome);
            insere.Executar();
            return;
        } catch (const EBancoDados &erro) {
            if (erro.Tipo() != EBancoDados::TTipo::Duplicado)
                throw;
        }
    }
}

bool trava_TentarPostgres(const QString &conexao, const QString &nome)
{
    TConsulta consulta(conexao);
    consulta.Preparar(QStringLiteral(
        "select pg_try_advisory_xact_lock(cast(:CLASSE as integer), cast(:CHAVE as integer))"));
    consulta.Vincular(QStringLiteral("CLASSE"), trava_ClassePostgres);
    consulta.Vincular(QStringLiteral("CHAVE"), trava_ChaveDoNome(nome));
    return consulta.ValorUnico().toBool();
}

// The connection's statements refuse a held row at once while it lives.
class TSemEsperaFirebird
{
public:
    explicit TSemEsperaFirebird(const QString &conexao)
        : FDriver(dynamic_cast<TDriverFirebird *>(QSqlDatabase::database(conexao, false).driver()))
    {
        if (FDriver) {
            FEspera = FDriver->EsperaTrava();
            FDriver->DefinirEsperaTrava(0);
        }
    }
    ~TSemEsperaFirebird()
    {
        if (FDriver)
            FDriver->DefinirEsperaTrava(FEspera);
    }
    TSemEsperaFirebird(const TSemEsperaFirebird &) = delete;
    TSemEsperaFirebird &operator=(const TSemEsperaFirebird &) = delete;

private:
    TDriverFirebird *FDriver;
    int FEspera = 0;
};

// The name's row, updated or inserted without waiting: a row another
// transaction holds, or a first insert of it not yet committed, answers
// false at once.
bool trava_TentarFirebird(const QString &conexao, const QString &nome)
{
    const TSemEsperaFirebird semEspera(conexao);
    try {
        TConsulta atualiza(conexao);
        atualiza.Preparar(QStringLiteral("update UVE_TRAVAS set NOME = NOME where NOME = :NOME"));
        atualiza.Vincular(QStringLiteral("NOME"), nome);
        atualiza.Executar();
        if (atualiza.LinhasAfetadas() > 0)
            return true;
        TConsulta insere(conexao);
        insere.Preparar(QStringLiteral("insert into UVE_TRAVAS (NOME) values (:NOME)"));
        insere.Vincular(QStringLiteral("NOME"), nome);
        insere.Executar();
        return true;
    } catch (const EBancoDados &erro) {
        if (erro.Tipo() == EBancoDados::TTipo::Bloqueio || erro.Tipo() == EBancoDados::TTipo::Duplicado)
            return false;
        throw;
    }
}

} // namespace

bool TentarTravarNome(const QString &conexao, const QString &nome)
{
    if (!TransacaoAberta(conexao))
        throw EKoltErro(QStringLiteral("A trava \"%1\" só pode ser obtida dentro de uma transação.").arg(nome));
    if (TravaNaTransacao(conexao, nome))
        return true;
    const bool obtida = TServidorDoDialeto::Postgres(TDialeto::DaConexao(conexao)) ? trava_TentarPostgres(conexao, nome)
                                                                                  : trava_TentarFirebird(conexao, nome);
    if (obtida)
        GuardarTravaNaUnidade(conexao, nome);
    return obtida;
}

void TravarNome(const QString &conexao, const QString &nome)
{
    if (!TransacaoAberta(conexao))
        throw EKoltErro(QStringLiteral("A trava \"%1\" só pode ser obtida dentro de uma transação.").arg(nome));
    // Held already by this transaction: nothing to send.
    if (TravaNaTransacao(conexao, nome))
        return;
    if (TServidorDoDialeto::Postgres(TDialeto::DaConexao(conexao)))
        trava_Postgres(conexao, nome);
    else
        trava_Firebird(conexao, nome);
    GuardarTravaNaUnidade(conexao, nome);
}
