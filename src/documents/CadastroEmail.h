#pragma once

#include "CadastroPadrao.h"
#include "FontesEmail.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TConjuntoDados;

// The registers of the e-mail generator: the data sources with their
// columns' marks, the layouts with their parameters and attachments, and
// the checks of a layout's body. Refusals are thrown as ERecusa under the
// title the clerk knows them by; questions are the windows' to ask.

// The titles of the generator's messages.
extern const QString TituloFonteEmail;     // "Atenção!!!"
extern const QString TituloLayoutEmail;    // "Atenção!"
extern const QString TituloAvisoEmail;     // "Atenção"

// ---- Data sources

struct TFonteEmail
{
    int Id = 0;
    QString Nome;
    QString Modulo;
    QString Select;   // what follows SELECT
    QString Where;    // what follows WHERE; may be empty
};

class TCadastroFonteEmail
{
public:
    // The text in upper case outside its quoted literals and identifiers
    // ('João' stays as typed).
    static QString Maiusculas(const QString &sql);
    // The select or where box's text as it is stored: refused with "Não é
    // permitido inserir a instrução: SELECT" (or WHERE) when it begins with
    // that word; otherwise in upper case outside its literals.
    static QString TextoSQL(const QString &texto);

    // Saves the source (checks in the clerk's order, then the row, then the
    // columns and their default marks). On insertion fonte.Id receives the
    // new ID_ARQUIVO. selectAnterior is the select when the edit began: a
    // changed select clears the marks, a changed where alone keeps them.
    static void Salvar(TFonteEmail &fonte, TOperacao operacao, const QString &selectAnterior);
    // Refused while a layout uses the source; otherwise its columns and the
    // row go in one unit, with the audit line.
    static void Excluir(int idArquivo);
    static TFonteEmail Ler(int idArquivo);

    // Whether marking the column would leave another column marked too: the
    // window then asks OutraMarcaPergunta(marca) before the click goes on.
    static bool MarcaDeixaOutra(int idArquivo, int idCampo, TMarcaCampoEmail marca);
    static QString OutraMarcaPergunta(TMarcaCampoEmail marca);

    // A click on a column's mark box (algorithm of the "Campos" page): a
    // lone column is always marked; otherwise the mark toggles; a source
    // left without the mark gets the default one, and the notice the window
    // shows is returned (empty otherwise); a column newly marked takes the
    // mark from the other columns when desmarcarOutras, else stays unmarked.
    static QString AlternarMarca(int idArquivo, int idCampo, TMarcaCampoEmail marca, bool desmarcarOutras = true);
    // Opens the source's rows into dados, in the order of its key column,
    // a page at a time when dados reads rows on demand. The text first
    // passes the read-only check of one query; that check's refusal and the
    // server's both read "Erro com a sentença SQL", leaving dados closed.
    static void AbrirDados(TConjuntoDados &dados, int idArquivo);
    // The title a clerk typed for a column.
    static void DefinirDescricao(int idCampo, const QString &descricao);
};

// ---- Layouts

struct TLayoutEmail
{
    int Id = 0;
    QString Nome;
    QString Assunto;
    int IdArquivo = 0;
    // The three lists; a null string is a hidden list (no value stored).
    QString ReplyTo;
    QString ComCopia;
    QString ComCopiaOculta;
};

struct TParametroEmail
{
    int Id = 0;   // 0: a new parameter
    QString Nome;
    QString Descricao;
    QString Valor;
};

class TCadastroLayoutEmail
{
public:
    // A list of addresses joined by ";": blank, or every piece (not
    // trimmed: a trailing ";" leaves an empty piece) a valid address.
    static bool ListaEmailsValida(const QString &lista);

    // Checks, then writes the layout in one unit (ID_EMAIL drawn under the
    // lock on insertion, into layout.Id).
    static void Salvar(TLayoutEmail &layout, TOperacao operacao);
    static TLayoutEmail Ler(int idEmail);
    // The layout, its parameters and attachments in one unit; its source
    // stays.
    static void Excluir(int idEmail);
    static QByteArray Corpo(int idEmail);
    static void GravarCorpo(int idEmail, const QByteArray &rtf);

    // A parameter saved always gets a new ID_PARAMETRO, so an edited one
    // moves to the end of the layout's order; the old row goes in the same
    // unit. Returns the new id.
    static int SalvarParametro(int idEmail, const TParametroEmail &parametro);
    static void ExcluirParametro(int idParametro);

    // The stored name and extension of an attachment: an extension of at
    // most three characters is kept apart; a longer one stays in the name.
    struct TNomeAnexo
    {
        QString Nome;
        QString Extensao;
    };
    static TNomeAnexo NomeAnexo(const QString &arquivo);
    // The largest attachment read.
    static constexpr qint64 TamanhoMaximoAnexo = 64LL * 1024 * 1024;
    // Reads the clerk's file (a plain file within the limit) and stores it.
    static int AdicionarAnexo(int idEmail, const QString &caminho);
    static void ExcluirAnexo(int idAnexo);
};

// ---- The editor's checks of a body

class TValidacaoLayoutEmail
{
public:
    // "Layout inconsistente.\rHá campos ou parâmetros incompletos\r(Sem
    // abrir ou fechar corretamente com as tags [[]] ou <<>>)"
    static const QString MensagemInconsistente;

    // Non-overlapping occurrences, left to right.
    static int Contar(const QString &texto, const QString &marca);
    // "[[" as many as "]]" and "<<" as many as ">>" in the RTF source.
    static bool Balanceado(const QString &rtf);
    // The problems of the body's plain text (lines split by "\n"): broken
    // tags, then fields the source lacks, then unknown parameters.
    static QStringList Validar(const QString &texto, const QStringList &campos, const QStringList &parametros);
};
