#include "AtualizadorBanco.h"

#include "ArquivoIni.h"
#include "AtualizacaoBanco.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "CopiaAtualizacao.h"
#include "DM_Geral.h"
#include "Dialeto.h"
#include "DialetoInterno.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "IndicesDesempenho.h"
#include "Info.h"
#include "PassosAlteracao.h"
#include "SentencasPreparadas.h"

#include <QDir>
#include <QSqlError>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

const QString atualizador_ConexaoBloqueio = QStringLiteral("AtualizacaoBanco_Bloqueio");

// The lock that keeps two workstations from upgrading at once, held while
// it lives on a connection of its own. PostgreSQL: an advisory lock of the
// session. Firebird: the one row of a table that no step and no version
// recording writes, updated in a transaction left open; a second
// workstation waits for it (or is refused and tries again) until the first
// one ends.
class TBloqueioAtualizacao
{
public:
    TBloqueioAtualizacao()
    {
        QSqlDatabase conexao =
            QSqlDatabase::cloneDatabase(QSqlDatabase::database(AliasPadrao, false), atualizador_ConexaoBloqueio);
        if (!conexao.open()) {
            const EBancoDados erro = ErroDoBanco(conexao.lastError(), QString(), conexao);
            conexao = QSqlDatabase();
            RemoverConexao(atualizador_ConexaoBloqueio);
            throw erro;
        }
        MarcarSessaoNova(conexao);
        try {
            if (TServidorDoDialeto::Postgres(TDialeto::DaConexao(conexao)))
                TConsulta(conexao).ExecutarDireto(QStringLiteral("select pg_advisory_lock(728501)"));
            else
                TravarFirebird(conexao);
        } catch (...) {
            FTransacao.reset();
            RemoverConexao(atualizador_ConexaoBloqueio);
            throw;
        }
    }
    ~TBloqueioAtualizacao()
    {
        FTransacao.reset();
        RemoverConexao(atualizador_ConexaoBloqueio);
    }

    TBloqueioAtualizacao(const TBloqueioAtualizacao &) = delete;
    TBloqueioAtualizacao &operator=(const TBloqueioAtualizacao &) = delete;

private:
    void TravarFirebird(const QSqlDatabase &conexao)
    {
        CriarTabelaFirebird(conexao);
        for (;;) {
            FTransacao = std::make_unique<TTransacao>(atualizador_ConexaoBloqueio);
            try {
                TConsulta(conexao).ExecutarDireto(
                    QStringLiteral("update UVE_ATUALIZACAO_BLOQUEIO set ID = ID where ID = 1"));
                return;
            } catch (const EBancoDados &erro) {
                FTransacao.reset();
                if (erro.Tipo() != EBancoDados::TTipo::Bloqueio)
                    throw;
            }
            QThread::msleep(200);
        }
    }
    // Two workstations may both find the table missing: the loser's
    // statements fail, and it reads what the winner made.
    static void CriarTabelaFirebird(const QSqlDatabase &conexao)
    {
        if (!ExisteTabela(atualizador_ConexaoBloqueio, QStringLiteral("UVE_ATUALIZACAO_BLOQUEIO"))) {
            try {
                ExecutarTexto(conexao, QStringLiteral("create table UVE_ATUALIZACAO_BLOQUEIO "
                                                      "(ID integer not null, constraint PK_UVE_ATUALIZACAO_BLOQUEIO "
                                                      "primary key (ID))"));
            } catch (const EBancoDados &) {
                if (!ExisteTabela(atualizador_ConexaoBloqueio, QStringLiteral("UVE_ATUALIZACAO_BLOQUEIO")))
                    throw;
            }
        }
        try {
            ExecutarTexto(conexao, QStringLiteral("insert into UVE_ATUALIZACAO_BLOQUEIO (ID) select 1 from "
                                                  "RDB$DATABASE where not exists (select 1 from "
                                                  "UVE_ATUALIZACAO_BLOQUEIO)"));
        } catch (const EBancoDados &erro) {
            if (erro.Tipo() != EBancoDados::TTipo::Duplicado)
                throw;
        }
    }

    std::unique_ptr<TTransacao> FTransacao;
};

// The table of the named locks (TravaNomeada.h). Only Firebird uses it;
// PostgreSQL gets it too, so that both servers hold the same tables. Two
// workstations may both find it missing: the loser's statement fails, and
// it finds what the winner made.
void atualizador_CriarTabelaTravas()
{
    const QString tabela = QStringLiteral("UVE_TRAVAS");
    if (ExisteTabela(AliasPadrao, tabela))
        return;
    try {
        ExecutarTexto(QSqlDatabase::database(AliasPadrao, false),
                      QStringLiteral("create table UVE_TRAVAS (NOME varchar(160) not null, "
                                     "constraint PK_UVE_TRAVAS primary key (NOME))"));
    } catch (const EBancoDados &) {
        if (!ExisteTabela(AliasPadrao, tabela))
            throw;
    }
    PontoInterrupcao(QStringLiteral("estrutura ") + tabela);
}

TVersaoModulo atualizador_VersaoBanco(bool BaseV)
{
    return {VersaoBanco(Info.Modulo, BaseV ? 1 : 0), SubVersaoBanco(Info.Modulo, BaseV ? 1 : 0)};
}

[[noreturn]] void atualizador_Encerrar(const QString &titulo, const QString &texto, IDialogos::TIcone icone)
{
    throw EEncerrarPrograma(texto, titulo, icone);
}

// A run that failed, and what became of the embedded database's copy: put
// back in its place (Guardada, where the copy is kept), or not, with why
// (FalhaRestauracao; the next start tries again).
class EAtualizacaoFalhou : public EKoltErro
{
public:
    EAtualizacaoFalhou(const QString &mensagem, QString guardada, QString falhaRestauracao)
        : EKoltErro(mensagem), Guardada(std::move(guardada)), FalhaRestauracao(std::move(falhaRestauracao))
    {
    }
    QString Guardada;
    QString FalhaRestauracao;
};

// What the clerk is told of the database after a failed run.
QString atualizador_TextoCopia(const EAtualizacaoFalhou &erro)
{
    if (erro.FalhaRestauracao.isEmpty())
        return QStringLiteral("\r\rO banco de dados foi restaurado como estava antes da atualização.\r"
                              "Uma cópia do banco de dados anterior à atualização foi guardada em:\r")
               + QDir::toNativeSeparators(erro.Guardada);
    return QStringLiteral("\r\rNão foi possível restaurar o banco de dados como estava antes da atualização:\r")
           + erro.FalhaRestauracao
           + QStringLiteral("\rA restauração será tentada de novo na próxima vez que o sistema for iniciado.");
}

} // namespace

TAtualizadorBanco::TAtualizadorBanco(const TVersaoModulo &programa, const TRegistroAlteracoes &registro)
    : FPrograma(programa), FRegistro(registro)
{
}

void TAtualizadorBanco::Executar() const
{
    AtualizarROJ();

    const TAlteracaoFuncao funcao = FRegistro.Procurar(Info.Modulo);
    if (!funcao)
        atualizador_Encerrar(QStringLiteral("Validação"),
                             QStringLiteral("Não foi encontrada função de atualização de banco de dados"),
                             IDialogos::TIcone::Aviso);
    // A version that cannot be read, as a step that fails, ends the program
    // with the server's or the conversion's own words.
    try {
        Comparar(funcao);
        // A database at the program's version may still lack some of it
        // (one an older program upgraded): made as an upgrade run is.
        if (FaltaEstrutura())
            Protegido([this] { CompletarEstrutura(); });
    } catch (const EEncerrarPrograma &) {
        throw;
    } catch (const EKoltErro &erro) {
        const auto *falhou = dynamic_cast<const EAtualizacaoFalhou *>(&erro);
        atualizador_Encerrar(QStringLiteral("Erro"),
                             QStringLiteral("Não foi possível realizar as alterações no banco de dados.\r"
                                            "Não será possível continuar com a execução do sistema.\r"
                                            "Por favor, entre em contato com o Suporte e comunique este erro:\r\r")
                                 + erro.Mensagem() + (falhou ? atualizador_TextoCopia(*falhou) : QString()),
                             IDialogos::TIcone::Erro);
    }
}

void TAtualizadorBanco::Comparar(const TAlteracaoFuncao &funcao) const
{
    const TVersaoModulo banco = atualizador_VersaoBanco(true);
    const int numeroBanco = NumeroVersaoBanco(banco);
    const int numeroPrograma = NumeroVersaoBanco(FPrograma);
    if (numeroBanco == numeroPrograma)
        return;
    if (numeroBanco > numeroPrograma) {
        RecusarProgramaAntigo(banco);
        return;
    }

    // The steps start from a known version; an older database must first
    // be brought there by an older program, before anything is changed.
    const TVersaoModulo minima = FRegistro.VersaoMinima(Info.Modulo);
    if (numeroBanco < NumeroVersaoBanco(minima))
        atualizador_Encerrar(QStringLiteral("Validar Versão"),
                             QStringLiteral("Versão do Banco de Dados %1.%2 não suportada. Atualize-o até a versão "
                                            "%3.%4 com uma versão anterior do aplicativo.")
                                 .arg(banco.Versao)
                                 .arg(banco.SubVersao)
                                 .arg(minima.Versao)
                                 .arg(minima.SubVersao),
                             IDialogos::TIcone::Erro);

    if (!Dialogos().Pergunta(QStringLiteral("Atenção!!!"), QStringLiteral("Será realizada a atualização do Banco de Dados.")))
        throw EEncerrarPrograma(QStringLiteral("A atualização do banco de dados foi recusada."));
    Atualizar(funcao);
}

void TAtualizadorBanco::AtualizarROJ() const
{
    const TAlteracaoFuncao funcaoROJ = FRegistro.Procurar(QStringLiteral("ROJ"));
    if (!funcaoROJ)
        return;
    // Its failure is told and start-up goes on: this program does not
    // depend on it.
    try {
        CriarVersaoROJ();
        funcaoROJ(0, 0);
    } catch (const EKoltErro &erro) {
        Dialogos().Mensagem(QStringLiteral("Erro"),
                            QStringLiteral("Não foi possível realizar as alterações no banco de dados \"ROJ\".\r"
                                           "O sistema podera ser executado normalmente.\r"
                                           "Por favor, entre em contato com o Suporte e comunique este erro:\r\r")
                                + erro.Mensagem(),
                            IDialogos::TIcone::Erro);
    }
}

// The upgrade run, under the embedded database's copy. The lock is let go
// before a failed run's copy is put back, since putting it back closes
// every connection to the file. The structure every database needs is made
// inside the run, before its copy goes.
void TAtualizadorBanco::Atualizar(const TAlteracaoFuncao &funcao) const
{
    Protegido([&] {
        const TBloqueioAtualizacao bloqueio;
        // Another workstation may have upgraded while this one waited.
        if (NumeroVersaoBanco(atualizador_VersaoBanco(true)) >= NumeroVersaoBanco(FPrograma))
            return;
        ExecutarPassos(funcao);
        CompletarEstrutura();
    });
}

// An embedded database is copied before anything of the run changes it,
// the lock's table included (an embedded file is open in one program at a
// time: no other workstation's run comes between the copy and the lock),
// and put back when the run fails (CopiaAtualizacao.h); the copy goes only
// once all of the run's work has committed. A run killed anywhere leaves the copy for the next start to
// put back: the engine killed in the middle of a structure change can leave
// a file that refuses that change for good. A run the program ends on
// purpose (a question answered No, a warned old database) stopped between
// steps, where the database is sound: its copy goes.
void TAtualizadorBanco::Protegido(const std::function<void()> &trabalho) const
{
    std::optional<TCopiaAtualizacao> copia;
    try {
        copia.emplace(AliasPadrao);
        trabalho();
    } catch (const EEncerrarPrograma &) {
        if (copia)
            copia->Descartar();
        throw;
    } catch (const EKoltErro &erro) {
        if (!copia || !copia->Existe())
            throw;
        QString guardada;
        QString falhaRestauracao;
        try {
            guardada = copia->Restaurar();
        } catch (const EKoltErro &restauracao) {
            falhaRestauracao = restauracao.Mensagem();
        }
        throw EAtualizacaoFalhou(erro.Mensagem(), guardada, falhaRestauracao);
    }
    copia->Descartar();
}

void TAtualizadorBanco::ExecutarPassos(const TAlteracaoFuncao &funcao) const
{
    if (!dbTableExist(AliasPadrao, QStringLiteral("UVE_VERSOES_HISTORICO")))
        CreateHistTable();
    funcao(FPrograma.Versao, FPrograma.SubVersao);

    // A version in UVE_MODULOS ahead of UVE_VERSOES is taken up to the
    // program's version, never beyond it.
    const int atual = NumeroVersaoBanco(atualizador_VersaoBanco(true));
    const int maior = NumeroVersaoBanco(atualizador_VersaoBanco(false));
    const int alvo = std::min(std::max(atual, NumeroVersaoBanco(FPrograma)), maior);
    if (alvo != atual) {
        TTransacao transacao(AliasPadrao);
        GravarVersaoBanco(Info.Modulo, alvo / 1000, alvo % 1000);
        transacao.Confirmar();
    }
}

void TAtualizadorBanco::ConstruirBancoNovo() const
{
    const TConstrucaoBancoNovo construcao;
    const TAlteracaoFuncao funcao = FRegistro.Procurar(Info.Modulo);
    if (!funcao)
        throw EKoltErro(QStringLiteral("Não foi encontrada função de atualização de banco de dados"));
    if (NumeroVersaoBanco(atualizador_VersaoBanco(true)) < NumeroVersaoBanco(FPrograma))
        ExecutarPassos(funcao);
    CompletarEstrutura();
}

bool TAtualizadorBanco::FaltaEstrutura() const
{
    return !ExisteTabela(AliasPadrao, QStringLiteral("UVE_TRAVAS")) || !IndicesDesempenhoFaltando(AliasPadrao).isEmpty();
}

void TAtualizadorBanco::CompletarEstrutura() const
{
    PontoInterrupcao(QStringLiteral("estrutura"));
    atualizador_CriarTabelaTravas();
    CriarIndicesDesempenho(AliasPadrao);
}

void TAtualizadorBanco::RecusarProgramaAntigo(const TVersaoModulo &banco) const
{
    if (Info.SysAdmin) {
        const TArquivoIni desenvolvimento(Info.Caminho + QStringLiteral("Desenvolvimento.ini"));
        if (desenvolvimento.Ler(QStringLiteral("VERSAO"), QStringLiteral("Bloquear"), QStringLiteral("S"))
                != QStringLiteral("S")
            && Dialogos().Pergunta(
                QStringLiteral("Atenção!!!"),
                QStringLiteral("A Versao do aplicativo esta menor que a do Banco de Dados !\rEssa diferença de versão "
                               "poderá gerar efeitos colaterais em algumas telas e relatórios, efeitos esses como erros "
                               "por falta de campos e tabelas, além de lentidão por falta de indices, etc.\rDeseja "
                               "continuar assim mesmo ?")))
            return;
    }
    atualizador_Encerrar(QStringLiteral("Validar Versão"),
                         QStringLiteral("Versão do aplicativo inferior à versão do Banco de Dados!\r\n"
                                        "Versão do Banco de Dados %1.%2\r\nVersão do Aplicativo %3.%4")
                             .arg(banco.Versao)
                             .arg(banco.SubVersao)
                             .arg(FPrograma.Versao)
                             .arg(FPrograma.SubVersao),
                         IDialogos::TIcone::Erro);
}
