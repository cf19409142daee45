#pragma once

#include <QString>

// The copy of an embedded database taken before an upgrade run changes it,
// and put back when the run fails or was cut short (a kill, a power cut).
//
// A server database (Firebird or PostgreSQL) gets no copy: the program
// cannot reach its files, and each upgrade step makes what it lacks, so a
// run started again finishes the road there.
//
// The copy is made by the engine while the database stays open: a level-0
// physical backup through the service manager (nbackup), consistent
// whatever the open connections do, and much faster than a logical backup.
// It is put back by the engine's own restore, into a new file that then
// takes the database's place with every connection to the file closed.
//
// Beside the database "X.fdb":
//   "X.fdb.atualizacao"            the copy while a run goes on. Still there
//                                  when the program starts: that run did not
//                                  end, and the copy is put back before the
//                                  database is opened.
//   "X.fdb.antes-da-atualizacao"   the copy kept once it was put back, for
//                                  the support to look at; the next failure
//                                  replaces it.
// A copy half written is made under another name and renamed when complete,
// so a cut during the copy leaves the database as it was and no copy.
class TCopiaAtualizacao
{
public:
    // Copies the database open on the connection when it is an embedded
    // Firebird file; does nothing otherwise. Throws EBancoDados when the
    // engine cannot copy it: the run must not start without its copy.
    explicit TCopiaAtualizacao(const QString &conexao);
    // A copy left in place (neither Descartar nor Restaurar) stays for the
    // next start to put back.
    ~TCopiaAtualizacao() = default;

    TCopiaAtualizacao(const TCopiaAtualizacao &) = delete;
    TCopiaAtualizacao &operator=(const TCopiaAtualizacao &) = delete;

    // A copy was taken (the database is an embedded file).
    bool Existe() const { return !FBanco.isEmpty(); }
    // The run ended well: the copy goes.
    void Descartar();
    // The run failed: closes every connection of this thread to the file
    // (the connection given to the constructor among them), puts the copy
    // in the database's place and keeps it. Returns the kept copy's path.
    // Throws EBancoDados when the engine cannot restore it; the copy then
    // stays for the next start.
    QString Restaurar();

    // Where the copy of the database file is kept while a run goes on, and
    // once it was put back.
    static QString ArquivoEmCurso(const QString &banco);
    static QString ArquivoGuardado(const QString &banco);
    // Before the embedded file is opened at start: when the copy of a run
    // that did not end is still there, puts it back and keeps it. Returns
    // the kept copy's path; empty when there was nothing to put back.
    static QString RestaurarInterrompida(const QString &banco, const QString &usuario, const QString &senha);

private:
    QString FBanco;   // empty: nothing copied
    QString FUsuario;
    QString FSenha;
};
