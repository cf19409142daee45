#pragma once

#include <QString>
#include <exception>
#include <utility>

// The program's own exception classes. Logic throws them; the window that
// started the action catches them and shows Mensagem() to the clerk.

class EKoltErro : public std::exception
{
public:
    explicit EKoltErro(QString mensagem);

    const QString &Mensagem() const { return FMensagem; }
    const char *what() const noexcept override;

private:
    QString FMensagem;
    QByteArray FUtf8;
};

// A refusal of the logic that the clerk knows under a title of its own
// (when one action may be refused in several ways, each with its title):
// the window's error boundary shows it under Titulo() rather than the
// action's title.
class ERecusa : public EKoltErro
{
public:
    ERecusa(QString titulo, QString mensagem)
        : EKoltErro(std::move(mensagem))
        , FTitulo(std::move(titulo))
    {
    }

    const QString &Titulo() const { return FTitulo; }

private:
    QString FTitulo;
};

// A text that does not convert to the number or date it must hold.
class EErroConversao : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// An index or value outside the range allowed for it.
class EErroFaixa : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// An SQL text whose dialect macros cannot be rewritten.
class EErroDialetoSQL : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// A database failure. Carries the statement and the server's text for the
// log; the clerk sees only Mensagem(), worded by its kind.
class EBancoDados : public EKoltErro
{
public:
    enum class TTipo {
        Outro,
        Duplicado,        // unique or primary key violated
        Referenciado,     // foreign key still referenced / missing
        Bloqueio,         // lock conflict, deadlock, update conflict
        ConexaoPerdida,   // server unreachable or connection dropped
    };

    EBancoDados(TTipo tipo, QString mensagem, QString sql, QString textoServidor);

    TTipo Tipo() const { return FTipo; }
    const QString &SQL() const { return FSQL; }
    const QString &TextoServidor() const { return FTextoServidor; }

private:
    TTipo FTipo;
    QString FSQL;
    QString FTextoServidor;
};

// True for a database failure of a lost connection: a catch that words the
// program's errors in its own terms lets this one through as it is.
bool ConexaoPerdida(const std::exception &erro);

// A statement whose result has not the shape its caller counts on: an
// update meant for one row that changed none or several, a lookup of one
// value that found several rows. Mensagem() names the statement; a place
// whose clerk must be told what is missing catches it and words its own.
class EFormaResultado : public EBancoDados
{
public:
    EFormaResultado(QString mensagem, QString sql)
        : EBancoDados(TTipo::Outro, std::move(mensagem), std::move(sql), QString())
    {
    }
};

// A row changed or deleted by someone else since the clerk began editing
// it: saving would overwrite that change unseen. Nothing is written; the
// clerk reopens the row to see what it holds now.
class ERegistroDesatualizado : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// A unit of work (a transaction, or a nested unit with its savepoint)
// undone at its Confirmar because an inner unit that could not undo itself
// (a TTransacao without savepoint) was abandoned: nothing it wrote was
// stored.
class ETransacaoIncompleta : public EBancoDados
{
public:
    using EBancoDados::EBancoDados;
};

// An action abandoned on purpose. The window that started it shows nothing;
// Mensagem() says why, for the log and for tests.
class EAbortado : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// A table, column or other object name that is not a plain SQL identifier,
// refused before it reaches a statement.
class ENomeSQLInvalido : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// A library asked the factory registry for an implementation that the
// program did not register at start (Fabricas.h): a fault of the program's
// assembly, never of the clerk's data.
class EFabricaAusente : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};
