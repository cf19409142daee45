#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <exception>

class QLocale;

// Small stateless text routines used by every window: field picking in
// separated texts, conditions, cleaning and shaping text, SQL fragments built
// from lists, tags of markup answers and the display of unexpected errors.
// Positions and offsets are QString indices, counted from 0.

// ---- Field picking in separated texts

// Separator value that means "choose": #0 when the text holds a #0 character,
// else ";".
inline constexpr QChar SeparadorAutomatico = QChar(1);

// Field Elemento (from 0) of Texto split at Separador; empty fields count.
// RemoverEspacos: 'E' trims leading blanks and control characters, 'D' trailing
// ones, 'A' both, any other value nothing. A field number outside the text
// gives an empty text. PegarTexto("A;;C", 2) == "C".
QString PegarTexto(const QString &Texto, int Elemento, QChar Separador = SeparadorAutomatico,
                   QChar RemoverEspacos = u' ');
// Number of fields: 1 plus the number of separators (an empty text has one).
int PegarTextoCount(const QString &Texto, QChar Separador = SeparadorAutomatico);

// ---- Numbers as the clerk types and reads them

// The program's number form, the Brazilian one: "1.234,56".
QLocale LocaleBrasil();
// A number in that form with the given decimals: NumeroEmTexto(2.5, 2) == "2,50".
QString NumeroEmTexto(double valor, int decimais);

// ---- Money as text

// An amount as the clerk reads it, two decimals in the Brazilian form:
// "1.234,56".
QString ValorEmTexto(double valor);
// The same with the currency: "R$ 1.234,56".
QString TextoDinheiro(double valor);

// ---- Variants and conditions

// Exp1 when Expressao holds, else Exp2 (both already evaluated by the caller).
QVariant IIF(bool Expressao, const QVariant &Exp1, const QVariant &Exp2);

// Compares AValor with every condition in order; for each equal one takes the
// result at the same index, so the last equal condition wins. With no equal
// condition: the last result when ALastElse, else Null.
QVariant DynamicCase(const QVariant &AValor, const QVariantList &ACondicoes,
                     const QVariantList &AResultados, bool ALastElse);

// Shows the messages of every true condition (one per line, parallel arrays)
// in one warning box captioned ACaption. True when no condition holds.
bool ValidarCondicoes(const QList<bool> &ACondicoes, const QStringList &AMensagens,
                      const QString &ACaption);

// ---- Error display

// Shows an unexpected exception in an error box "Erro não Esperado" with its
// class name and message. The grid's English "invalid input value" message is
// shown translated.
void TraduzirErro(const std::exception &E);

// ---- Cleaning and shaping text

// Only the characters "0" to "9", in order.
QString Digitos(const QString &Texto);
// The characters of a CNPJ as typed or masked: "0" to "9" and the letters
// "A" to "Z" its base may hold (small letters made capitals), in order;
// separators and anything else left out. What a CNPJ column holds and a
// CNPJ search compares.
QString CaracteresCNPJ(const QString &Texto);
// ATexto without its characters "0" to "9".
QString SomenteLetras(const QString &ATexto);
// Accents removed, then every character that is not an ASCII letter or digit
// (blanks too) replaced by ASubstChar, which may be empty or longer.
QString SomenteCaracteresValidos(const QString &AText, const QString &ASubstChar);
// The 48 accented Windows-1252 letters (á, Â, ç, Ñ, ...) without accent;
// every other character is kept.
QString NoAccentsANSI(const QString &Texto);
// Code-page-850 bytes: every accented letter becomes a blank.
QByteArray NoAccentsOEM(const QByteArray &Texto);
// NoAccentsANSI, then the ASCII letters upper-cased when ConvertToUpper.
QString tiraAcento(const QString &ATexto, bool ConvertToUpper);
// Runs of blanks collapsed to one blank, trailing blanks removed.
QString DelEspacoExcedente(const QString &S);
// The characters in reverse order.
QString InverterString(const QString &AText);
// Str repeated Length times.
QString ReplicarString(const QString &Str, quint16 Length);
// Carac appended until Tamanho is reached; the result is always cut to Tamanho.
QString PadR(const QString &Texto, const QString &Carac, int Tamanho);
// Carac prefixed until Tamanho is reached; the result is the first Tamanho
// characters of the padded text (a longer text is cut at the right).
QString PadL(const QString &Texto, const QString &Carac, int Tamanho);
// Copies of Carac in front of Texto up to Tamanho; never cuts.
QString PadLConcat(const QString &Texto, QChar Carac, int Tamanho);
// Replaces AProc by ASubs, searching again from the start until none is left
// ("  " by " " collapses every run of blanks). ASubs must not contain AProc.
QString SubstStr(const QString &AValor, const QString &AProc, const QString &ASubs);
// Occurrences of SubStr, counting those formed by removing an earlier one:
// "aabb" holds "ab" twice.
int CountSubstring(const QString &Str, const QString &SubStr);
// True when Palavra is a whole word of Frase (words split at blanks, control
// characters and " ' ( ) , . / : ; = [ \ ] ` { }); RetPosicao then receives the
// index of the word's first character. Otherwise RetPosicao is left alone.
bool PalavraInteira(const QString &Frase, const QString &Palavra, bool CaseSensitive,
                    int &RetPosicao);
// Data s written into the edit mask m, whose literals are not part of the
// data: FormatStr("507", "9.99") == "5.07". Input positions are the mask
// characters 0 9 # L l A a C c; missing data gives blanks.
QString FormatStr(const QString &s, const QString &m);
// True when ATexto fits AMascara position by position: "0" digit or blank,
// "9" digit, "a" ASCII letter, digit or blank, "A" ASCII letter or digit, any
// other character itself. A shorter text is padded with blanks.
bool ValidarMascara(const QString &AMascara, const QString &ATexto);
// Plausibility of an e-mail address: one or two "@", something before the
// first, a domain with a "." after its first character and two characters
// after that ".". At most 255 characters.
bool ValidarEmail(const QString &email);
// File name without folder and without its last extension.
QString ExtractFileNameWOExt(const QString &AFileName);

// ---- SQL fragments
// Only program-made values may pass through LikeStr and MontaPesquisa; values
// from outside go to the statement as bound parameters.

// Quoted LIKE pattern: '%text%', or 'text%' when AStartingWith; apostrophes doubled.
QString LikeStr(const QString &AString, bool AStartingWith);
// "( (F1 like '%x%') OR  (F2 like '%x%'))" for the content x; "0=0" for an
// empty content. The content is pasted as it stands.
QString MontaPesquisa(const QString &AConteudo, const QStringList &ACamposPesquisa);
// "(CAMPO = v)" for one ready SQL value, "CAMPO IN (v1,v2,...)" for more, with
// at most 100 values per IN list (the lists joined by OR). Empty list: empty text.
QString AgruparListaComOR(const QStringList &ALista, const QString &ACampo);
// Names (left of the first "=") of the name=value lines, joined by ASeparador.
QString CommaTextNames(const QStringList &ALista, const QString &ASeparador);
// Values (right of the first "=") of the name=value lines, joined by ASeparador.
QString CommaTextValues(const QStringList &ALista, const QString &ASeparador);

// ---- Splitting and markup

// Pieces of Str split at Separator and at line breaks, empty pieces skipped;
// text between single or double quotes is not split (the quotes stay).
QStringList Tokenizer(const QString &Str, QChar Separator);

// A list of texts filled by splitting texts at a separator of any length.
class TSepStrings
{
public:
    explicit TSepStrings(const QString &PSep);

    const QString &separator() const { return Separador; }
    void SetSeparator(const QString &PSep);

    // Adds every piece of Dados split at the separator, empty pieces
    // included: "a;" adds "a" and "".
    void AddOneSingleString(const QString &Dados);

    const QStringList &Lista() const { return Itens; }
    QStringList &Lista() { return Itens; }

private:
    QString Separador;
    QStringList Itens;
};

// Text between the first opening tag <ATagName> and the closing tag </ATagName>
// behind it (or AFixedClose when not empty). Case-sensitive; empty when
// either tag is missing.
QString FindTag(const QString &ASearch, const QString &ATagName,
                const QString &ATagOpen = QStringLiteral("<"),
                const QString &ATagClose = QStringLiteral(">"),
                const QString &ACloseSlash = QStringLiteral("/"),
                const QString &AFixedClose = QString());
// FindTag searching from index AOffSet. On success AOffSet receives the index
// of the closing tag's last character, so the next call continues behind it.
// When the opening tag is not found: empty text and AOffSet 0. When the closing
// tag is missing: empty text, AOffSet as if the content were empty.
QString FindTagEx(int &AOffSet, const QString &ASearch, const QString &ATagName,
                  const QString &ATagOpen = QStringLiteral("<"),
                  const QString &ATagClose = QStringLiteral(">"),
                  const QString &ACloseSlash = QStringLiteral("/"),
                  const QString &AFixedClose = QString());
