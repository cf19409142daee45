#pragma once

#include "Dialogos.h"
#include "Excecoes.h"
#include "Info.h"

#include <QLibrary>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TAuditoria;

// The start-up cannot go on; the program must end. Whoever catches it (the
// program's start, the login and main windows) first shows Mensagem() under
// Titulo() with Icone() when Avisar(); a stop the clerk chose has nothing
// to tell.
class EEncerrarPrograma : public EKoltErro
{
public:
    // A stop with nothing to tell; motivo is for the log and for tests.
    explicit EEncerrarPrograma(QString motivo)
        : EKoltErro(std::move(motivo))
    {
    }
    EEncerrarPrograma(QString texto, QString titulo, IDialogos::TIcone icone)
        : EKoltErro(std::move(texto))
        , FTitulo(std::move(titulo))
        , FIcone(icone)
        , FAvisar(true)
    {
    }

    bool Avisar() const { return FAvisar; }
    const QString &Titulo() const { return FTitulo; }
    IDialogos::TIcone Icone() const { return FIcone; }

private:
    QString FTitulo;
    IDialogos::TIcone FIcone = IDialogos::TIcone::Erro;
    bool FAvisar = false;
};

// The program's database connections and the services around them:
//   - the main connection (AliasPadrao), opened by Connect on AliasFisico
//     with the credentials of the credentials library, reopened by the
//     login on the chosen alias (AbrirAlias);
//   - the report connection (AliasRel), counted: DB_Rel_Abrir and
//     DB_Rel_Fechar go in pairs;
//   - the postal-code database (conectarBancoCEP);
//   - the formula-functions library, counted like the report connection;
//   - the per-login initialisation Inicializa, the schema check AtualizarDB
//     and the remembered last filter.
// One instance lives while the program runs (DM_Geral).
class TDM_Geral
{
public:
    // Creates the embedded database file (with the base schema) when the
    // alias in use is the built-in one and its file is missing. Given by
    // the program, which knows the base schema.
    using TCriarBancoEmbutido = std::function<void(const QString &arquivo)>;

    explicit TDM_Geral(TCriarBancoEmbutido criarBancoEmbutido = {});
    ~TDM_Geral();

    TDM_Geral(const TDM_Geral &) = delete;
    TDM_Geral &operator=(const TDM_Geral &) = delete;

    // Takes the credentials from the credentials library and opens the main
    // connection on AliasFisico. A failure is shown to the clerk and raises
    // EEncerrarPrograma.
    void Connect();
    // The notice of an embedded database put back as it stood before an
    // upgrade cut short, found when the main connection opened (Connect,
    // AbrirAlias, even when they then fail), for the window that opened it
    // to show; empty when there is none. Taking it clears it.
    QString TomarAvisoRestauracao();
    // Closes the main connection and opens it on another alias with the
    // same credentials; prepares BancoSQL for its server.
    void AbrirAlias(const QString &alias);
    // Per-login initialisation: Info from the client row, the module row,
    // the server date and the user's document and staff number; a new
    // auditor.
    void Inicializa(bool AFlag);
    // The module must have a row in the version table; then the schema is
    // brought to the program's version (AlteraDB). A missing row is shown
    // and raises EEncerrarPrograma.
    void AtualizarDB();

    bool DB_Rel_Abrir();
    bool DB_Rel_Fechar();
    int DB_Rel_Apertos() const { return FDB_Rel_Apertos; }

    // False when the library is not there; the window that needed it tells
    // the clerk MensagemFuncDLLAusente.
    bool FuncDLL_Abrir();
    static const QString MensagemFuncDLLAusente;
    bool FuncDLL_Fechar();
    int FuncDLL_Apertos() const { return FFuncDLL_Apertos; }
    // The loaded formula-functions library; null while it is not open.
    QLibrary *FuncDLL_Handle() const { return FFuncDLL.get(); }

    void GetUltimoFiltro(QString &AFiltro, QString &APesquisa) const;
    void SetUltimoFiltro(const QString &AFiltro, const QString &APesquisa);

    // Connects the postal-code database named by the parameter CAMINCEP of
    // the module UVEZ; false when none is named or it cannot be opened.
    bool conectarBancoCEP();

    TAuditoria *Auditor() const { return FAuditor.get(); }

    // Closes every connection; the open login session is closed first.
    void Desconectar();

private:
    void AbrirConexaoPrincipal(const QString &alias);
    void AposConectar(const QString &conexao, const QString &sufixo);
    void AntesDeDesconectar();
    void LerCliente();
    void LerModulo();
    void LerComplementoUsuario();

    TCriarBancoEmbutido FCriarBancoEmbutido;
    QString FAvisoRestauracao;
    QStringList FUltimoFiltro;
    int FDB_Rel_Apertos = 0;
    int FFuncDLL_Apertos = 0;
    std::unique_ptr<QLibrary> FFuncDLL;
    std::unique_ptr<TAuditoria> FAuditor;
};

// The one data module while the program runs; null before and after.
extern TDM_Geral *DM_Geral;

// soLinux when the environment holds a variable of that name (any case).
TSistemaOperacional GetDOSEnvVar(const QString &ANome);

// Connection name of the postal-code database.
inline const QString AliasCEP = QStringLiteral("QELM2000_CEP");
