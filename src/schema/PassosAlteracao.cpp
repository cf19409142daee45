#include "PassosAlteracao.h"

#include "AlteracoesDB.h"
#include "AtualizacaoBanco.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Dialogos.h"

namespace {

thread_local bool passos_BancoNovo = false;

} // namespace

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
    if (NumeroVersaoBanco(FVersao) != NumeroVersaoBanco(Anterior))
        return false;
    if (Antes)
        Antes();
    Corpo();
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
    transacao.Confirmar();
}

void ExecutarPasso(const QString &firebird, const QString &postgres)
{
    const QSqlDatabase conexao = QSqlDatabase::database(AliasPadrao, false);
    const bool formaPostgres = !postgres.isEmpty() && TDialeto::DaConexao(conexao).Postgres();
    ExecutarTexto(conexao, formaPostgres ? postgres : firebird);
}
