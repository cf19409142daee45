/*
 * Keeps the registry of upgrade procedures and writes and checks module versions in the database.
 * Start-up code registers a procedure per module code, and lookups go through one shared registry
 * that returns the first match. GravarVersaoBanco records a version in three tables, drawing its
 * history key from the sequence that CreateHistTable creates, so that table and sequence must
 * exist before it runs. Its updates do not insert missing rows, which is why CriarVersaoROJ adds
 * one for its module. ValidaVersaoModulo compares a recorded version with a required minimum.
 */
#include "AlteracoesDB.h"

#include "AtualizacaoBanco.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "DM_Geral.h"
#include "Dialeto.h"
#include "DialetoInterno.h"
#include "Dialogos.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "Sessoes.h"

void TRegistroAlteracoes::Registrar(const QString &Modulo, TAlteracaoFuncao Funcao, const TVersaoModulo &VersaoMinima)
{
    // Appends without looking for an existing entry; the front-to-back search in Entrada is what
    // makes the first registration win.
    FEntradas.append({Modulo, std::move(Funcao), VersaoMinima});
}

// The pointer refers to an element of FEntradas, and a later Registrar may move the elements. Use
// it at once, as the two callers do, and do not store it.
const TRegistroAlteracoes::TEntrada *TRegistroAlteracoes::Entrada(const QString &Modulo) const
{
    for (const TEntrada &entrada : FEntradas) {
        if (entrada.Modulo.compare(Modulo, Qt::CaseInsensitive) == 0)
            return &entrada;
    }
    return nullptr;
}

TAlteracaoFuncao TRegistroAlteracoes::Procurar(const QString &Modulo) const
{
    const TEntrada *entrada = Entrada(Modulo);
    // Test the result before calling it: invoking an empty std::function throws
    // std::bad_function_call.
    return entrada ? entrada->Funcao : TAlteracaoFuncao();
}

TVersaoModulo TRegistroAlteracoes::VersaoMinima(const QString &Modulo) const
{
    const TEntrada *entrada = Entrada(Modulo);
    return entrada ? entrada->VersaoMinima : TVersaoModulo();
}

TRegistroAlteracoes &RegistroAlteracoes()
{
    // Built on the first call, so code that registers during static initialization finds it ready
    // whatever the order of the source files.
    static TRegistroAlteracoes registro;
    return registro;
}

void RegistraAlteracaoFuncao(const QString &Modulo, TAlteracaoFuncao Funcao, const TVersaoModulo &VersaoMinima)
{
    RegistroAlteracoes().Registrar(Modulo, std::move(Funcao), VersaoMinima);
}

void GravarVersaoBanco(const QString &Modulo, int Versao, int SubVersao)
{
    // One text serves the three statements, so the tables cannot disagree on how the version is
    // written.
    const QString versao = TextoVersaoBanco(Versao, SubVersao);

    TConsulta versoes(AliasPadrao);
    versoes.Preparar(QStringLiteral("update uve_versoes set versao=:Versao, Data=:Data where modulo = :Modulo"));
    versoes.Vincular(QStringLiteral("Versao"), versao);
    versoes.Vincular(QStringLiteral("Data"), ServerNow());
    versoes.Vincular(QStringLiteral("Modulo"), Modulo);
    versoes.Executar();

    TConsulta modulos(AliasPadrao);
    modulos.Preparar(QStringLiteral("update uve_modulos set versao=:versao where modulo=:Modulo"));
    modulos.Vincular(QStringLiteral("versao"), versao);
    modulos.Vincular(QStringLiteral("Modulo"), Modulo);
    modulos.Executar();

    // The suite's PostgreSQL gen_id takes the sequence's name as text.
    const QString sequencia = TServidorDoDialeto::Postgres(TDialeto::DaConexao(AliasPadrao))
                                  ? QStringLiteral("'UVE_VERSOES_HISTORICO_G01'")
                                  : QStringLiteral("UVE_VERSOES_HISTORICO_G01");
    // The sequence name is joined into the SQL because its quoting depends on the server:
    // gen_id('UVE_VERSOES_HISTORICO_G01',1) on PostgreSQL, gen_id(UVE_VERSOES_HISTORICO_G01,1)
    // elsewhere. It comes from the two constants above; the other values are bound.
    TConsulta historico(AliasPadrao);
    historico.Preparar(QStringLiteral("insert into uve_versoes_historico (ID_VERSOES_HISTORICO, MODULO, VERSAO, DATA, "
                                      "ID_SESSAO)  values (gen_id(")
                       + sequencia + QStringLiteral(",1), :Modulo, :Versao, :Data, :Id_Sessao)"));
    historico.Vincular(QStringLiteral("Modulo"), Modulo);
    historico.Vincular(QStringLiteral("Versao"), versao);
    historico.Vincular(QStringLiteral("Data"), ServerNow());
    // The history column is NOT NULL, so a session id has to be available when a version is
    // recorded.
    historico.Vincular(QStringLiteral("Id_Sessao"), Sessoes().IdSessao());
    historico.Executar();
}

void CreateHistTable()
{
    // The false argument tells Qt not to open the connection, so it must already be open.
    const QSqlDatabase conexao = QSqlDatabase::database(AliasPadrao, false);
    ExecutarTexto(conexao, QStringLiteral("CREATE TABLE UVE_VERSOES_HISTORICO ( "
                                          "ID_VERSOES_HISTORICO INTEGER NOT NULL, "
                                          "MODULO CHAR(4) NOT NULL, "
                                          "VERSAO CHAR(8) NOT NULL, "
                                          "DATA TIMESTAMP NOT NULL, "
                                          "ID_SESSAO INTEGER NOT NULL, "
                                          "CONSTRAINT PK_UVE_VERSOES_HISTORICO PRIMARY KEY (ID_VERSOES_HISTORICO) ) "));
    ExecutarTexto(conexao, QStringLiteral("create sequence uve_versoes_historico_g01"));
    // Older databases keep a shorter version column in UVE_MODULOS: widen
    // it, then mirror the versions the module table may have lost.
    ExecutarTexto(conexao, QStringLiteral("ALTER TABLE UVE_MODULOS ALTER VERSAO TYPE CHAR(8)"));
    // There is no where clause on the update, so modules without a row in UVE_VERSOES are touched
    // too, and for them the subquery yields null.
    ExecutarTexto(conexao, QStringLiteral(
                               "UPDATE UVE_MODULOS A SET VERSAO=(SELECT VERSAO FROM UVE_VERSOES V WHERE V.MODULO=A.MODULO)"));
}

void CriarVersaoROJ()
{
    TConsulta existe(AliasPadrao);
    existe.Preparar(QStringLiteral("SELECT Modulo FROM UVE_Versoes WHERE (Modulo = :Modulo)"));
    existe.Vincular(QStringLiteral("Modulo"), QStringLiteral("ROJ"));
    existe.Executar();
    // An existing row keeps its version, so calling this again changes nothing.
    if (existe.Proximo())
        return;
    // The server's clock, not the workstation's: every recording of a
    // version carries the same clock.
    TConsulta insere(AliasPadrao);
    insere.Preparar(QStringLiteral("INSERT INTO UVE_Versoes(Modulo, Versao, Data) VALUES(:Modulo, :Versao, :Data)"));
    insere.Vincular(QStringLiteral("Modulo"), QStringLiteral("ROJ"));
    insere.Vincular(QStringLiteral("Versao"), QStringLiteral("0.000000"));
    insere.Vincular(QStringLiteral("Data"), ServerNow());
    insere.Executar();
}

bool ValidaVersaoModulo(const QString &AModuloValidacao, int AVersaoValidacao, int ASubVersaoValidacao,
                        bool AFecharSistema)
{
    // Despite its name, exigido is the version recorded for the module being checked; the required
    // one comes in the parameters.
    const TVersaoModulo exigido = PegaVersaoModulo(AModuloValidacao, true);
    const TVersaoModulo atual = PegaVersaoModulo(QString(), true);
    // The minor version counts only when the major ones are equal. If 2.5 is required, 2.5 and 3.0
    // pass, while 2.4 and 1.9 do not.
    if (exigido.Versao > AVersaoValidacao
        || (exigido.Versao == AVersaoValidacao && exigido.SubVersao >= ASubVersaoValidacao))
        return true;
    if (!AFecharSistema)
        return false;

    // The version announced is one minor step above the one read into atual: 4.7 is shown as
    // 4.8.x.x. The arg calls bind before the +, so the numbering of the placeholders starts again
    // at %1 in the second literal.
    const QString texto = QStringLiteral("Para utilizar a versão %1.%2.x.x do %3, é necessário")
                              .arg(atual.Versao)
                              .arg(atual.SubVersao + 1)
                              .arg(Info.Modulo)
                          + QLatin1Char('\r')
                          + QStringLiteral("que o módulo %1 esteja na versão %2.%3.x.x")
                                .arg(AModuloValidacao)
                                .arg(AVersaoValidacao)
                                .arg(ASubVersaoValidacao)
                          + QLatin1Char('\r') + QStringLiteral("Por favor, atualize-o para continuar.");
    // With AFecharSistema set, a failed check leaves by this exception, so that caller does not
    // receive false.
    throw EEncerrarPrograma(texto, QStringLiteral("Dependência de Versão"), IDialogos::TIcone::Aviso);
}
