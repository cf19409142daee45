/*
 * Runs numbered upgrade steps against a module's stored version and splits their work into
 * committed units. A chain loads the version once; a step that matches it runs its prerequisite,
 * then its body, and records its own version last. Each outermost TransacaoPasso reports to
 * FimDeUnidadePasso after its commit, which numbers the unit and calls the interruption hook. The
 * running step and the new-database flag are kept per thread.
 */
#include "PassosAlteracao.h"

#include "AlteracoesDB.h"
#include "AtualizacaoBanco.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "DialetoInterno.h"
#include "Dialogos.h"

namespace {

thread_local bool passos_BancoNovo = false;

// The step running on this thread and the units it has ended; the outer
// step's while a nested chain (Antes) runs its own steps.
struct TPassoCorrente {
    QString Nome;   // empty outside a step
    int Unidades = 0;
};
thread_local TPassoCorrente passos_Corrente;

// One hook for all threads, built on first use, so initialisation order between source files does
// not matter.
TPontoInterrupcao &passos_PontoInterrupcao()
{
    static TPontoInterrupcao ponto;
    return ponto;
}

// Makes the step the running one while it lives.
class TPassoEmCurso
{
public:
    explicit TPassoEmCurso(const QString &nome)
        : FAnterior(passos_Corrente)
    {
        passos_Corrente = {nome, 0};
    }
    // Also runs when a step throws, so the outer step gets back its name and count.
    ~TPassoEmCurso() { passos_Corrente = FAnterior; }
    TPassoEmCurso(const TPassoEmCurso &) = delete;
    TPassoEmCurso &operator=(const TPassoEmCurso &) = delete;

private:
    TPassoCorrente FAnterior;
};

} // namespace

void DefinirPontoInterrupcao(TPontoInterrupcao ponto)
{
    passos_PontoInterrupcao() = std::move(ponto);
}

void PontoInterrupcao(const QString &ponto)
{
    if (passos_PontoInterrupcao())
        passos_PontoInterrupcao()(ponto);
}

void FimDeUnidadePasso()
{
    if (passos_Corrente.Nome.isEmpty())
        return;
    ++passos_Corrente.Unidades;
    PontoInterrupcao(passos_Corrente.Nome + QStringLiteral(" #") + QString::number(passos_Corrente.Unidades));
}

TConstrucaoBancoNovo::TConstrucaoBancoNovo()
    : FAnterior(passos_BancoNovo)
{
    passos_BancoNovo = true;
}

TConstrucaoBancoNovo::~TConstrucaoBancoNovo()
{
    passos_BancoNovo = FAnterior;
}

bool ConstruindoBancoNovo()
{
    return passos_BancoNovo;
}

TCadeiaAlteracoes::TCadeiaAlteracoes(const QString &Modulo, TPerguntas perguntas)
    : FModulo(Modulo), FPerguntas(perguntas)
{
    FVersao.Versao = VersaoBanco(FModulo, 0);
    FVersao.SubVersao = SubVersaoBanco(FModulo, 0);
}

bool TCadeiaAlteracoes::Passo(const TVersaoModulo &Anterior, const TVersaoModulo &Propria,
                              const std::function<void()> &Corpo, const std::function<void()> &Antes)
{
    // Equality, not "less than": at 2.1, a step 2.0 to 2.1 is skipped and 2.1 to 2.2 runs, which
    // lets 2.2 to 2.3 match next.
    if (NumeroVersaoBanco(FVersao) != NumeroVersaoBanco(Anterior))
        return false;
    const TPassoEmCurso passo(QStringLiteral("%1 %2.%3").arg(FModulo).arg(Propria.Versao).arg(Propria.SubVersao));
    if (Antes)
        Antes();
    Corpo();
    // Stays last: if Corpo throws, the old version remains and the step is run again.
    TransacaoPasso([&] { GravarVersaoBanco(FModulo, Propria.Versao, Propria.SubVersao); });
    FVersao = Propria;
    return true;
}

bool TCadeiaAlteracoes::Perguntar(const QString &titulo, const QString &texto) const
{
    if (FPerguntas == TPerguntas::SempreSim || ConstruindoBancoNovo())
        return true;
    return Dialogos().Pergunta(titulo, texto);
}

void TransacaoPasso(const std::function<void()> &Corpo)
{
    TTransacao transacao(AliasPadrao);
    Corpo();
    const bool unidade = transacao.Propria();
    transacao.Confirmar();
    // Called after the commit, so an exception from the hook cannot roll this unit back.
    if (unidade)
        FimDeUnidadePasso();
}

void ExecutarPasso(const QString &firebird, const QString &postgres)
{
    const QSqlDatabase conexao = QSqlDatabase::database(AliasPadrao, false);
    // An empty postgres text selects the firebird one on either server.
    const bool formaPostgres = !postgres.isEmpty() && TServidorDoDialeto::Postgres(TDialeto::DaConexao(conexao));
    ExecutarTexto(conexao, formaPostgres ? postgres : firebird);
}
