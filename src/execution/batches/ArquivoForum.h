#pragma once

#include "MoveDividasLote.h"

#include <QString>

class IControleProgresso;

// The court send file "EXPREF.txt" of a pre-filed batch: one block of
// fixed-width records of 419 characters per run of debts of one inscription
// and one execution, every field in square brackets, Windows-1252, CR LF.
//
// The formatters write one field each, brackets included.
class TFormatoForum
{
public:
    // The integer filled with "0" on the left to the width; never cut; a
    // negative number keeps its "-" after the zeros (-1, 8: [000000-1]).
    static QString Num(qint64 numero, int largura);
    // The text trimmed of blanks and control characters at both ends, cut to
    // the width, its letters a to z upper-cased when asked (accented letters
    // keep their case), padded to the width with the character: on the
    // right when aligned to the left, else on the left.
    static QString Texto(const QString &texto, int largura, bool maiusculas, bool esquerda, QChar preenchimento);
    // T(w): upper-case, left-aligned, blanks.
    static QString T(const QString &texto, int largura) { return Texto(texto, largura, true, true, QLatin1Char(' ')); }
    // Z(w): upper-case, right-aligned, zeros.
    static QString Z(const QString &texto, int largura) { return Texto(texto, largura, true, false, QLatin1Char('0')); }
    // w blanks in brackets.
    static QString Branco(int largura) { return T(QStringLiteral(" "), largura); }
    // The amount in cents, rounded to two decimals, without sign, filled
    // with "0" on the left to the width.
    static QString Valor(double valor, int largura);

    // A delivery postal code as N(8): its integer, or -1 when it is not
    // a number (12345-678 gives [000000-1]).
    static QString CEP(const QString &cep);

    // Street and house number of the client's address: the number is every
    // digit of the address joined; the street the address without that
    // number (where it stands as one piece), ",", " N ", " Nº", " NUM " and
    // " NUMERO ".
    static void RuaENumero(const QString &endereco, QString &rua, QString &numero);
    // The debtor's name as the court reads it: signs become blanks ("ª",
    // "º" and "&" become "a", "o" and "e"), T(100), then the accents
    // dropped (an accented lower-case letter stays lower-case).
    static QString NomeDevedor(const QString &nome);
};

// What the send of a batch is asked.
struct TOpcoesArquivoForum
{
    int Lote = 0;
    QString Pasta;          // where "EXPREF.txt" goes
    bool Reenvio = false;   // generated again from the re-send page: no file row
    TSelecaoMover Mover;    // debts moved out of the batch first
    int Usuario = 0;        // the logged-in user's code
};

// How the send ended.
struct TResultadoArquivoForum
{
    QString Arquivo;               // the file written
    TResultadoMover Movidas;       // the debts moved first, when asked
    int Blocos = 0;
};

class TArquivoForum
{
public:
    static inline const QString NomeArquivo = QStringLiteral("EXPREF.txt");
    static inline const QString Sucesso = QStringLiteral("Arquivo remessa gerado com sucesso!");
    static inline const QString Falha = QStringLiteral("Erro na geração do arquivo remessa!");

    // Writes the batch's send file into the folder, as one unit of work with
    // its file row (a first send) and the moving of the ticked debts: the
    // file is written under a temporary name in the folder and takes its
    // name only when complete. Any failure undoes the unit, leaves no file
    // and throws ERecusa ("Atenção!!!") with the failure message and the
    // cause.
    static TResultadoArquivoForum GeraArquivo(const TOpcoesArquivoForum &opcoes, IControleProgresso *progresso);
};
