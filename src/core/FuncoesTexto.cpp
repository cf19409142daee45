/*
 * Cuts, cleans, pads, compares and joins texts, builds pieces of SQL and formats numbers. The
 * functions share no changing state: data comes in through the arguments and leaves as a new
 * value, except that PalavraInteira and FindTagEx also write a position to a reference argument,
 * and TSepStrings gathers pieces over several calls. Helpers in the unnamed namespace hold rules
 * that several functions must apply alike, such as the choice of separator, the ASCII tests and
 * the tag search. ValidarCondicoes and TraduzirErro are the two that reach the user, through
 * Dialogos().
 */
#include "FuncoesTexto.h"

#include "Dialogos.h"
#include "Excecoes.h"

#include <QLocale>
#include <QStringView>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

namespace {

// ---- Helpers

constexpr QChar texto_Branco = u' ';
constexpr QChar texto_CR = QChar(13);

// Blanks and control characters, as trimmed by PegarTexto.
bool texto_EhBrancoOuControle(QChar c)
{
    // Takes in tab, CR, LF and #0 besides the blank; a no-break space (160) is not trimmed.
    return c.unicode() <= 32;
}

bool texto_EhDigito(QChar c)
{
    // A plain range test, because QChar::isDigit would also accept the digits of other scripts.
    return c >= u'0' && c <= u'9';
}

bool texto_EhLetraAscii(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

QString texto_TrimEsquerda(const QString &texto)
{
    int inicio = 0;
    while (inicio < texto.size() && texto_EhBrancoOuControle(texto.at(inicio)))
        ++inicio;
    return texto.mid(inicio);
}

QString texto_TrimDireita(const QString &texto)
{
    int fim = texto.size();
    while (fim > 0 && texto_EhBrancoOuControle(texto.at(fim - 1)))
        --fim;
    return texto.left(fim);
}

// PegarTexto and PegarTextoCount both resolve the separator here, so the count and the field
// numbers agree for the same text. In automatic mode one #0 anywhere makes every ";" ordinary
// data.
QChar texto_ResolverSeparador(const QString &texto, QChar separador)
{
    if (separador != SeparadorAutomatico)
        return separador;
    return texto.contains(QChar(0)) ? QChar(0) : QChar(u';');
}

// ---- Accent tables

// NoAccentsANSI: each letter of the first table becomes the letter at the same
// index of the second.
constexpr char16_t texto_Acentuadas[] =
    u"áéíóúâêîôûàèìòùäëïöüãõçñÁÉÍÓÚÂÊÎÔÛÀÈÌÒÙÄËÏÖÜÃÕÇÑ";
constexpr char16_t texto_SemAcento[] =
    u"aeiouaeiouaeiouaeiouaocnAEIOUAEIOUAEIOUAEIOUAOCN";
// NoAccentsANSI uses an index found in the first table to read the second, so a letter must be
// added to both at the same place. This check catches a difference in length, not in order.
static_assert(sizeof(texto_Acentuadas) == sizeof(texto_SemAcento));

// NoAccentsOEM: the accented letters of code page 850.
constexpr unsigned char texto_AcentuadasOEM[] = {
    0xA0, 0x82, 0xA1, 0xA2, 0xA3, 0x83, 0x88, 0x8C, 0x93, 0x96, 0x85, 0x8A,
    0x95, 0x97, 0x84, 0x89, 0x8B, 0x94, 0xC6, 0xE4, 0x87, 0xA4, 0xB5, 0xD6,
    0xE0, 0xE9, 0xB6, 0xD2, 0xD7, 0xE2, 0xEA, 0xB7, 0xD4, 0xDE, 0xE3, 0xEB,
    0x8E, 0xD8, 0x99, 0x9A, 0xC7, 0xE5, 0x80, 0xA5, 0xAA, 0xBA,
};

// ---- Words of PalavraInteira

bool texto_EhDelimitadorDePalavra(QChar c)
{
    // Hyphen and underscore are not in the list, so "guarda-chuva" counts as one word.
    static const QString sinais = QStringLiteral("\"'(),./:;=[\\]`{}");
    return c.unicode() <= 32 || sinais.contains(c);
}

// ---- Masks

bool texto_EhPosicaoDeEntrada(QChar c)
{
    static const QString entradas = QStringLiteral("09#LlAaCc");
    return entradas.contains(c);
}

// The mask characters # L l C c, which FormatStr treats as input positions, have no case here and
// match only themselves.
bool texto_CabeNaMascara(QChar mascara, QChar c)
{
    switch (mascara.unicode()) {
    case u'0':
        return texto_EhDigito(c) || c == texto_Branco;
    case u'9':
        return texto_EhDigito(c);
    case u'a':
        return texto_EhLetraAscii(c) || texto_EhDigito(c) || c == texto_Branco;
    case u'A':
        return texto_EhLetraAscii(c) || texto_EhDigito(c);
    default:
        return c == mascara;
    }
}

// ---- Errors

QString texto_NomeDaClasse(const std::exception &e)
{
    const char *nome = typeid(e).name();
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free once the text
    // has been copied. On failure it returns null, the raw type name is used, and free does
    // nothing.
    char *legivel = abi::__cxa_demangle(nome, nullptr, nullptr, &status);
    const QString resultado = QString::fromUtf8(status == 0 && legivel ? legivel : nome);
    std::free(legivel);
    return resultado;
}

QString texto_MensagemDoErro(const std::exception &e)
{
    // The cast looks at the real type behind the reference, so classes derived from EKoltErro also
    // give their own message; other exceptions have what() read as UTF-8.
    if (const auto *erroKolt = dynamic_cast<const EKoltErro *>(&e))
        return erroKolt->Mensagem();
    return QString::fromUtf8(e.what());
}

// ---- Tags

// Shared by FindTag and FindTagEx: the content found from index inicio and the
// index of the closing tag's last character (0 when the opening tag is missing).
QString texto_BuscarTag(const QString &busca, int inicio, int &fimDaTag,
                        const QString &nomeTag, const QString &abre, const QString &fecha,
                        const QString &barra, const QString &fechamentoFixo)
{
    const QString tagAbertura = abre + nomeTag + fecha;
    const QString tagFechamento =
        fechamentoFixo.isEmpty() ? abre + barra + nomeTag + fecha : fechamentoFixo;

    // QString::indexOf counts a negative start from the end of the text, so a negative inicio is
    // treated as "not found" instead.
    const int posAbertura = inicio < 0 ? -1 : busca.indexOf(tagAbertura, inicio);
    if (posAbertura < 0) {
        fimDaTag = 0;
        return QString();
    }

    const int inicioConteudo = posAbertura + tagAbertura.size();
    // The first closing tag behind the opening one ends the content, with no regard to nesting:
    // "<a><a>x</a></a>" gives "<a>x".
    const int posFechamento = busca.indexOf(tagFechamento, inicioConteudo);
    if (posFechamento < 0) {
        // This index may lie past the end of the text: "<a>xy" gives 3 + 4 - 1 = 6. A search from
        // there finds nothing.
        fimDaTag = inicioConteudo + tagFechamento.size() - 1;
        return QString();
    }

    // For "<a>xy</a>" the content starts at 3 and the closing tag at 5, so the index is 5 + 4 - 1
    // = 8 and the content is the 2 characters from 3.
    fimDaTag = posFechamento + tagFechamento.size() - 1;
    return busca.mid(inicioConteudo, posFechamento - inicioConteudo);
}

} // namespace

// ---- Field picking in separated texts

QString PegarTexto(const QString &Texto, int Elemento, QChar Separador, QChar RemoverEspacos)
{
    const QChar separador = texto_ResolverSeparador(Texto, Separador);
    // Empty parts are kept so that a field keeps its number when the fields before it are empty.
    const QStringList campos = Texto.split(separador, Qt::KeepEmptyParts);
    if (Elemento < 0 || Elemento >= campos.size())
        return QString();

    const QString campo = campos.at(Elemento);
    if (RemoverEspacos == u'E')
        return texto_TrimEsquerda(campo);
    if (RemoverEspacos == u'D')
        return texto_TrimDireita(campo);
    if (RemoverEspacos == u'A')
        return texto_TrimDireita(texto_TrimEsquerda(campo));
    return campo;
}

int PegarTextoCount(const QString &Texto, QChar Separador)
{
    // Counts separators without building the list, and gives the size that the split in PegarTexto
    // would have.
    const QChar separador = texto_ResolverSeparador(Texto, Separador);
    return 1 + int(Texto.count(separador));
}

// ---- Variants and conditions

QVariant IIF(bool Expressao, const QVariant &Exp1, const QVariant &Exp2)
{
    return Expressao ? Exp1 : Exp2;
}

QVariant DynamicCase(const QVariant &AValor, const QVariantList &ACondicoes,
                     const QVariantList &AResultados, bool ALastElse)
{
    QVariant resultado;
    // The fallback is read from the whole result list, so a list one longer than the conditions
    // carries a separate "else": conditions {1, 2} with results {a, b, z} give z for 5.
    if (ALastElse && !AResultados.isEmpty())
        resultado = AResultados.last();

    const qsizetype quantos = qMin(ACondicoes.size(), AResultados.size());
    // The loop runs on after a match because a later equal condition must overwrite an earlier
    // one: 2 against {2, 3, 2} with {a, b, c} gives c.
    for (qsizetype i = 0; i < quantos; ++i) {
        if (AValor == ACondicoes.at(i))
            resultado = AResultados.at(i);
    }
    return resultado;
}

bool ValidarCondicoes(const QList<bool> &ACondicoes, const QStringList &AMensagens,
                      const QString &ACaption)
{
    QStringList mensagens;
    // Entries without a partner in the other list are ignored. A true condition here means a
    // problem to report, so the function returns true when nothing was collected, and no box is
    // shown.
    const qsizetype quantas = qMin(ACondicoes.size(), AMensagens.size());
    for (qsizetype i = 0; i < quantas; ++i) {
        if (ACondicoes.at(i))
            mensagens.append(AMensagens.at(i));
    }

    if (mensagens.isEmpty())
        return true;
    Dialogos().Mensagem(ACaption, mensagens.join(u'\n'), IDialogos::TIcone::Aviso);
    return false;
}

// ---- Error display

void TraduzirErro(const std::exception &E)
{
    static const QString mensagemDaGrade =
        QStringLiteral("Invalid input value.  Use escape key to abandon changes");
    static const QString mensagemTraduzida =
        QStringLiteral("Valor de entrada inválido. Use a tecla Esc para abandonar as alterações");

    QString mensagem = texto_MensagemDoErro(E);
    // The comparison is exact, down to the two blanks after the full stop; a message that differs
    // in one character is shown untranslated.
    if (mensagem == mensagemDaGrade)
        mensagem = mensagemTraduzida;

    const QString texto = QStringLiteral("Classe [ ") + texto_NomeDaClasse(E) + QStringLiteral(" ] ")
        + texto_CR + texto_CR + QStringLiteral("Mensagem:") + texto_CR + texto_CR + mensagem;
    Dialogos().Mensagem(QStringLiteral("Erro não Esperado"), texto, IDialogos::TIcone::Erro);
}

// ---- Cleaning and shaping text

QString Digitos(const QString &Texto)
{
    QString resultado;
    for (const QChar c : Texto) {
        if (texto_EhDigito(c))
            resultado.append(c);
    }
    return resultado;
}

QString CaracteresCNPJ(const QString &Texto)
{
    QString resultado;
    // Capitals are made before the test, so small letters pass the A to Z range: "12.abc/3" gives
    // "12ABC3".
    for (const QChar c : Texto.toUpper()) {
        if (texto_EhDigito(c) || (c >= u'A' && c <= u'Z'))
            resultado.append(c);
    }
    return resultado;
}

QString SomenteLetras(const QString &ATexto)
{
    QString resultado;
    for (const QChar c : ATexto) {
        // Only digits are dropped; blanks, punctuation and accented letters stay, so "Rua 12-B"
        // gives "Rua -B".
        if (!texto_EhDigito(c))
            resultado.append(c);
    }
    return resultado;
}

QString SomenteCaracteresValidos(const QString &AText, const QString &ASubstChar)
{
    QString resultado;
    // Accents go first, otherwise "ã" would fail the ASCII test and be replaced: "São 1" with "_"
    // gives "Sao_1".
    for (const QChar c : NoAccentsANSI(AText)) {
        if (texto_EhLetraAscii(c) || texto_EhDigito(c))
            resultado.append(c);
        else
            resultado.append(ASubstChar);
    }
    return resultado;
}

QString NoAccentsANSI(const QString &Texto)
{
    const QStringView acentuadas(texto_Acentuadas);
    QString resultado = Texto;
    for (QChar &c : resultado) {
        // The search compares single characters, so a letter written as a base letter plus a
        // combining accent is not in the table and stays as it is.
        const qsizetype indice = acentuadas.indexOf(c);
        if (indice >= 0)
            c = QChar(texto_SemAcento[indice]);
    }
    return resultado;
}

QByteArray NoAccentsOEM(const QByteArray &Texto)
{
    QByteArray resultado = Texto;
    for (char &c : resultado) {
        // Plain char may be signed, and bytes above 127 would then be negative and never equal a
        // table entry.
        const auto byte = static_cast<unsigned char>(c);
        if (std::find(std::begin(texto_AcentuadasOEM), std::end(texto_AcentuadasOEM), byte)
            != std::end(texto_AcentuadasOEM))
            c = ' ';
    }
    return resultado;
}

QString tiraAcento(const QString &ATexto, bool ConvertToUpper)
{
    QString resultado = NoAccentsANSI(ATexto);
    if (!ConvertToUpper)
        return resultado;
    for (QChar &c : resultado) {
        // Only a to z are raised. The accents are already gone, so "ação" becomes "acao" and then
        // "ACAO", while letters outside the accent table keep their case.
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return resultado;
}

QString DelEspacoExcedente(const QString &S)
{
    QString resultado;
    for (const QChar c : S) {
        // A blank is skipped only when the result already ends in one, so a run at the start also
        // shrinks to one blank: "  a  b " gives " a b". Tabs and line breaks are left alone.
        if (c == texto_Branco && resultado.endsWith(texto_Branco))
            continue;
        resultado.append(c);
    }
    while (resultado.endsWith(texto_Branco))
        resultado.chop(1);
    return resultado;
}

QString InverterString(const QString &AText)
{
    QString resultado = AText;
    std::reverse(resultado.begin(), resultado.end());
    return resultado;
}

QString ReplicarString(const QString &Str, quint16 Length)
{
    return Str.repeated(Length);
}

QString PadR(const QString &Texto, const QString &Carac, int Tamanho)
{
    // A negative size is raised to 0 because QString::left would return the whole text for a
    // negative length.
    const int tamanho = qMax(Tamanho, 0);
    QString resultado = Texto;
    // An empty Carac would never lengthen the text, and the loop would not end.
    if (!Carac.isEmpty()) {
        while (resultado.size() < tamanho)
            resultado.append(Carac);
    }
    // Carac may be longer than one character and overshoot: "ab" padded with "xy" to 5 grows to
    // "abxyxy" and is cut to "abxyx".
    return resultado.left(tamanho);
}

QString PadL(const QString &Texto, const QString &Carac, int Tamanho)
{
    const int tamanho = qMax(Tamanho, 0);
    QString resultado = Texto;
    if (!Carac.isEmpty()) {
        while (resultado.size() < tamanho)
            resultado.prepend(Carac);
    }
    // The cut falls on the right here too, so a Carac of several characters can cost the end of
    // Texto: "ab" with "xy" to 5 grows to "xyxyab" and gives "xyxya".
    return resultado.left(tamanho);
}

QString PadLConcat(const QString &Texto, QChar Carac, int Tamanho)
{
    const qsizetype faltam = Tamanho - Texto.size();
    if (faltam <= 0)
        return Texto;
    return QString(faltam, Carac) + Texto;
}

QString SubstStr(const QString &AValor, const QString &AProc, const QString &ASubs)
{
    // indexOf finds an empty text at every position, so an empty AProc would be replaced without
    // end.
    if (AProc.isEmpty())
        return AValor;
    Q_ASSERT(!ASubs.contains(AProc)); // else the loop below never ends

    QString resultado = AValor;
    qsizetype posicao = resultado.indexOf(AProc);
    while (posicao >= 0) {
        resultado.replace(posicao, AProc.size(), ASubs);
        // The search restarts at 0 because a replacement can form a new occurrence with its
        // neighbours: three blanks, with two replaced by one, become two and then one.
        posicao = resultado.indexOf(AProc);
    }
    return resultado;
}

int CountSubstring(const QString &Str, const QString &SubStr)
{
    // An empty SubStr would be found each time while removing nothing, so the loop would not end.
    if (SubStr.isEmpty())
        return 0;

    QString restante = Str;
    int contagem = 0;
    qsizetype posicao = restante.indexOf(SubStr);
    while (posicao >= 0) {
        ++contagem;
        // Removal joins the text on both sides, which may form the next match: "aabb" loses "ab"
        // at 1, leaves "ab" and counts 2. Each pass shortens the copy, so the loop ends.
        restante.remove(posicao, SubStr.size());
        posicao = restante.indexOf(SubStr);
    }
    return contagem;
}

bool PalavraInteira(const QString &Frase, const QString &Palavra, bool CaseSensitive,
                    int &RetPosicao)
{
    // Only the compared words are upper-cased, never Frase itself, so RetPosicao is an index into
    // the text as the caller passed it.
    const QString procurada = CaseSensitive ? Palavra : Palavra.toUpper();
    int inicio = 0;
    while (inicio < Frase.size()) {
        if (texto_EhDelimitadorDePalavra(Frase.at(inicio))) {
            ++inicio;
            continue;
        }
        int fim = inicio;
        // The character at inicio is no delimiter, so each word has at least one character and the
        // scan moves on. An empty Palavra, or one holding a delimiter such as a blank, therefore
        // never matches.
        while (fim < Frase.size() && !texto_EhDelimitadorDePalavra(Frase.at(fim)))
            ++fim;

        const QString palavra = Frase.mid(inicio, fim - inicio);
        if ((CaseSensitive ? palavra : palavra.toUpper()) == procurada) {
            RetPosicao = inicio;
            return true;
        }
        inicio = fim;
    }
    return false;
}

QString FormatStr(const QString &s, const QString &m)
{
    QString resultado;
    int proximo = 0;
    for (const QChar c : m) {
        if (!texto_EhPosicaoDeEntrada(c)) {
            resultado.append(c);
            continue;
        }
        // Data is placed without checking it against the kind of position. What is left over after
        // the last position is dropped, and "5" in "9.99" gives "5.  ".
        resultado.append(proximo < s.size() ? s.at(proximo) : texto_Branco);
        ++proximo;
    }
    return resultado;
}

bool ValidarMascara(const QString &AMascara, const QString &ATexto)
{
    // Padding makes the text at least as long as the mask, so at(i) stays in range. "12" fits
    // "990" because the added blank suits "0", but it does not fit "999".
    const QString texto = ATexto.leftJustified(AMascara.size(), texto_Branco);
    for (int i = 0; i < AMascara.size(); ++i) {
        if (!texto_CabeNaMascara(AMascara.at(i), texto.at(i)))
            return false;
    }
    return true;
}

bool ValidarEmail(const QString &email)
{
    constexpr int tamanhoMaximo = 255;
    constexpr int tamanhoExaminadoDoDominio = 80;

    if (email.size() > tamanhoMaximo)
        return false;

    const qsizetype arrobas = email.count(u'@');
    if (arrobas < 1 || arrobas > 2)
        return false;

    const qsizetype posArroba = email.indexOf(u'@');
    if (posArroba == 0)
        return false;

    // The domain starts behind the first "@", so a second one counts as part of it. The dot must
    // lie within the part examined.
    const QString dominio = email.mid(posArroba + 1).left(tamanhoExaminadoDoDominio);
    const qsizetype posPonto = dominio.indexOf(u'.');
    // Covers both a missing dot (-1) and a domain that starts with one (0).
    if (posPonto <= 0)
        return false;

    // Counts what follows the first dot, further dots included: "b.co" gives 4 - 1 - 1 = 2 and
    // passes, "b.c" gives 1 and fails.
    return dominio.size() - posPonto - 1 >= 2;
}

QString ExtractFileNameWOExt(const QString &AFileName)
{
    // Names may come with Windows folders as well as with ours.
    const qsizetype posPasta = qMax(AFileName.lastIndexOf(u'/'), AFileName.lastIndexOf(u'\\'));
    // Without a folder posPasta is -1, and the name starts at 0.
    const QString nome = AFileName.mid(posPasta + 1);
    // The dot is looked for after the folder is removed, so a dot in a folder name cuts nothing.
    // "a.tar.gz" gives "a.tar" and ".cfg" gives an empty text.
    const qsizetype posPonto = nome.lastIndexOf(u'.');
    if (posPonto < 0)
        return nome;
    return nome.left(posPonto);
}

// ---- SQL fragments

QString LikeStr(const QString &AString, bool AStartingWith)
{
    QString conteudo = AString;
    // A doubled apostrophe stands for one inside an SQL literal: "D'Ouro" becomes '%D''Ouro%'. The
    // characters % and _ in the content still act as LIKE wildcards.
    conteudo.replace(u'\'', QStringLiteral("''"));
    const QString inicio = AStartingWith ? QString() : QStringLiteral("%");
    return QStringLiteral("'") + inicio + conteudo + QStringLiteral("%'");
}

QString MontaPesquisa(const QString &AConteudo, const QStringList &ACamposPesquisa)
{
    // A condition that is true for every row, so a statement that expects a condition here stays
    // valid without filtering.
    if (AConteudo.isEmpty())
        return QStringLiteral("0=0");
    if (ACamposPesquisa.isEmpty())
        return QString();

    QStringList condicoes;
    for (const QString &campo : ACamposPesquisa)
        condicoes.append(QStringLiteral(" (") + campo + QStringLiteral(" like '%") + AConteudo
                         + QStringLiteral("%')"));
    return QStringLiteral("(") + condicoes.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

QString AgruparListaComOR(const QStringList &ALista, const QString &ACampo)
{
    constexpr int valoresPorGrupo = 100;

    if (ALista.isEmpty())
        return QString();
    if (ALista.size() == 1)
        return QStringLiteral("(") + ACampo + QStringLiteral(" = ") + ALista.first()
            + QStringLiteral(")");

    const QString abreGrupo = ACampo + QStringLiteral(" IN (");
    QString resultado = abreGrupo;
    for (int i = 0; i < ALista.size(); ++i) {
        // At 100, 200 and so on the open list is closed and a new one begun in place of the comma,
        // so 250 values give lists of 100, 100 and 50.
        if (i > 0 && i % valoresPorGrupo == 0)
            resultado += QStringLiteral(") OR \r\n ") + abreGrupo;
        else if (i > 0)
            resultado += u',';
        resultado += ALista.at(i);
    }
    return resultado + u')';
}

QString CommaTextNames(const QStringList &ALista, const QString &ASeparador)
{
    QStringList nomes;
    for (const QString &linha : ALista) {
        const qsizetype posIgual = linha.indexOf(u'=');
        // A line without "=" still adds an empty entry, as in CommaTextValues, so both results
        // keep the same positions: "a=1", "b", "c=3=4" give "a,,c" and "1,,3=4" when joined by a
        // comma.
        nomes.append(posIgual < 0 ? QString() : linha.left(posIgual));
    }
    return nomes.join(ASeparador);
}

QString CommaTextValues(const QStringList &ALista, const QString &ASeparador)
{
    QStringList valores;
    for (const QString &linha : ALista) {
        const qsizetype posIgual = linha.indexOf(u'=');
        valores.append(posIgual < 0 ? QString() : linha.mid(posIgual + 1));
    }
    return valores.join(ASeparador);
}

// ---- Splitting and markup

QStringList Tokenizer(const QString &Str, QChar Separator)
{
    QStringList pecas;
    QString peca;
    QChar aspaAberta; // null outside quotes

    for (const QChar c : Str) {
        // Inside quotes everything is copied, separators and line breaks too, until the same quote
        // character returns; the other kind is plain text there. With ";" the text a;'b;c';;d
        // gives a, 'b;c' and d.
        if (!aspaAberta.isNull()) {
            peca.append(c);
            if (c == aspaAberta)
                aspaAberta = QChar();
        } else if (c == Separator || c == u'\r' || c == u'\n') {
            if (!peca.isEmpty())
                pecas.append(peca);
            peca.clear();
        } else {
            peca.append(c);
            if (c == u'\'' || c == u'"')
                aspaAberta = c;
        }
    }
    // The last piece has no separator behind it. An unclosed quote also ends here, with the rest
    // of the text in one piece.
    if (!peca.isEmpty())
        pecas.append(peca);
    return pecas;
}

TSepStrings::TSepStrings(const QString &PSep)
    : Separador(PSep)
{
}

void TSepStrings::SetSeparator(const QString &PSep)
{
    // Applies to later calls of AddOneSingleString; pieces already in the list are not split
    // again.
    Separador = PSep;
}

void TSepStrings::AddOneSingleString(const QString &Dados)
{
    // An empty separator never occurs in the text: the whole text is one piece.
    if (Separador.isEmpty()) {
        // QString::split would cut an empty separator between all characters, so that case is
        // handled apart.
        Itens.append(Dados);
        return;
    }
    Itens.append(Dados.split(Separador, Qt::KeepEmptyParts));
}

QString FindTag(const QString &ASearch, const QString &ATagName, const QString &ATagOpen,
                const QString &ATagClose, const QString &ACloseSlash, const QString &AFixedClose)
{
    int fimDaTag = 0;
    return texto_BuscarTag(ASearch, 0, fimDaTag, ATagName, ATagOpen, ATagClose, ACloseSlash,
                           AFixedClose);
}

// In "<a>1</a><a>2</a>" calls starting from offset 0 give "1" with offset 7, "2" with 15, then
// empty with 0. A loop must stop at 0, or it would begin the text again.
QString FindTagEx(int &AOffSet, const QString &ASearch, const QString &ATagName,
                  const QString &ATagOpen, const QString &ATagClose, const QString &ACloseSlash,
                  const QString &AFixedClose)
{
    const int inicio = AOffSet;
    return texto_BuscarTag(ASearch, inicio, AOffSet, ATagName, ATagOpen, ATagClose, ACloseSlash,
                           AFixedClose);
}

// ---- Money as text

QLocale LocaleBrasil()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

QString NumeroEmTexto(double valor, int decimais)
{
    // Built once and kept for later calls. The fixed locale makes the result independent of the
    // computer's regional settings.
    static const QLocale brasil = LocaleBrasil();
    return brasil.toString(valor, 'f', decimais);
}

QString ValorEmTexto(double valor)
{
    return NumeroEmTexto(valor, 2);
}

QString TextoDinheiro(double valor)
{
    // The sign comes from the number, so it stands behind the currency: -5 gives "R$ -5,00".
    return QStringLiteral("R$ ") + ValorEmTexto(valor);
}
