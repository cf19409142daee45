#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The rows of the access reports: who holds which access of a module and
// why. Each position of a module's rights string gets a value (0 "Não",
// 1 "Sim", 9 "Restringir") and the explanation lines of the sources that
// decided it:
//   - supervision of the whole suite (position 201 of the administration
//     module's row) or of the module (position 200 of the module's row),
//     by the user's own row or by one of his groups;
//   - the digit of the user's own row ("Concedido pelo módulo ",
//     "Restringido pelo módulo ");
//   - the digit of each group row ("Concedido pelo grupo " + name ...).
// A "9" from any source restricts, even against a module supervisor; only
// supervision of the whole suite grants over it, as the rights component
// decides at login. Only the positions that the module's key catalogue
// carries are reported, with the catalogue's description.

// Values of a reported position.
constexpr int ValorAcessoNao = 0;
constexpr int ValorAcessoSim = 1;
constexpr int ValorAcessoRestringir = 9;

// One row of the user, group and module reports.
struct TLinhaRelatorioAcesso
{
    QString Modulo;
    QString DsModulo;
    // Module report: whose row it is.
    int IdUsuario = 0;
    QString Usuario;
    QString DsUsuario;
    QString StUsuario;   // status letter
    int IdAcesso = 0;    // position in the rights string
    QString NomeAcesso;  // the key's description
    int Acesso = ValorAcessoNao;
    QString DsAcesso;    // explanation lines, each ended by a carriage return
};

// A member of a group, for the group report.
struct TMembroGrupo
{
    int Codigo = 0;
    QString Usuario;
    QString NomeCompleto;
    QString Status;      // status text
};

// The choice of the status options dialog for the module report.
struct TOpcoesStatus
{
    QStringList Status;          // status letters: 'N', 'I', 'F', 'S', 'R'
    bool PrimeiroAcesso = false; // active users who never logged in
};

// The users of a module for the module report, and which of them are shown
// as "Sem Primeiro Acesso".
struct TAcessosModulo
{
    QList<TLinhaRelatorioAcesso> Linhas;
    QSet<int> SemPrimeiroAcesso;
};

// One row of the report of users per access key.
struct TLinhaUsuarioPorAcesso
{
    int IdAcesso = 0;
    QString DsAcesso;
    int IdUsuario = 0;
    QString Usuario;
    QString NomeCompleto;
    QString Origem;      // "Direto", "Grupos A e B", "Supervisor do Korvane e direto" ...
};

// "Não", "Sim" or "Restringir".
QString TextoValorAcesso(int acesso);
// "Ativo" for "N", "Bloqueado" for "S", "Bloqueado pelo RH" for "R",
// "Inativo" for any other letter.
QString TextoStatusUsuario(const QString &letra);
// The options letter of the reports: "T" every row ("Todos"), "S" the rows
// with access ("Com Acesso"), "N" the others ("Sem Acesso"). Any other
// letter has no text and accepts no row.
QString TextoOpcaoAcessos(const QString &opcao);
bool OpcaoAceitaAcesso(const QString &opcao, int acesso);
// The explanation lines of a row, without their carriage returns.
QStringList LinhasExplicacao(const QString &dsAcesso);

// Accesses of a user in every module where some source gives him a row
// (by module code, then position); a position nothing grants reads
// "Sem acesso".
QList<TLinhaRelatorioAcesso> AcessosDoUsuario(int codigoUsuario, const QString &opcao);
// Accesses of a group in each module it has a row for.
QList<TLinhaRelatorioAcesso> AcessosDoGrupo(int codigoGrupo, const QString &opcao);
// The group's members, by login.
QList<TMembroGrupo> MembrosDoGrupo(int codigoGrupo);
// Accesses of the users of a module (an own row or a group row there),
// by login, under the status options.
TAcessosModulo AcessosDoModulo(const QString &modulo, const TOpcoesStatus &status, const QString &opcao);
// The status letters of the dialog's boxes, in the dialog's order:
// "Ativo" 'N', "Inativo" 'I' and 'F', "Bloqueado" 'S', "Bloqueado pelo RH" 'R'.
QStringList StatusSelecionados(bool ativo, bool inativo, bool bloqueado, bool bloqueadoRH);
// Active users, whatever their login name, who hold the given positions of
// a module, with where each holds it from; by position, then full name.
QList<TLinhaUsuarioPorAcesso> UsuariosPorAcesso(const QList<int> &posicoes, const QString &modulo);
// The positions of a list such as "16, 17, 200": numbers from 1 to 255,
// each once, ascending; anything else is ignored.
QList<int> PosicoesDaLista(const QString &lista);
