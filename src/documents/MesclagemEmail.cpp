/*
 * Replaces the tags of an e-mail body by running one scanning routine twice, once for each pair of
 * delimiters. ConverterCampos hands mem_Passagem a function that turns a tag's name into RTF-ready
 * text, and the second run reads the source the first one produced. The values come from the
 * record passed in and from the table that ParametrosDoLayout loads for the layout. No state is
 * kept between calls. TemMarcador works at the other end, on the document built from the merged
 * source, and tells whether some tag found no value.
 */
#include "MesclagemEmail.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "DocumentoRico.h"
#include "EscritorRTF.h"
#include "ExportaGrade.h"
#include "MesclagemRTF.h"
#include "Win1252.h"

#include <QList>
#include <QTextDocument>

#include <functional>
#include <optional>

// The two marker texts serve twice: escaped when they enter the source, and plain when TemMarcador
// searches the finished document. Ordinary data that held one of them would count as a failed tag.
const QString CampoInvalidoEmail = QStringLiteral("||CAMPO INVÁLIDO||");
const QString ParametroInvalidoEmail = QStringLiteral("||PARÂMETRO INVÁLIDO||");

namespace {

// The preview's markers show as a bold run in font 1, 11 points, colour 1.
const QString mem_GrupoVisualizacao = QStringLiteral("{\\pard{\\ql\\li0\\fi0\\ri0\\sb0\\sl\\sa0 \\plain\\f1\\fs22\\cf1\\b%1}}");

// The formatting a broken tag held: its groups' braces and control words,
// without its text, so that what stands around the marker stays as the
// author formatted it and the braces still pair.
QString mem_EstruturaRTF(const QString &conteudo)
{
    // For the content "\b NO\b0 ME" the result is "\b \b0 ": both control words stay and the
    // letters go.
    QString estrutura;
    for (qsizetype i = 0; i < conteudo.size(); ++i) {
        const QChar c = conteudo.at(i);
        if (c == u'{' || c == u'}') {
            estrutura += c;
        } else if (c == u'\\' && i + 1 < conteudo.size()) {
            const QChar seguinte = conteudo.at(i + 1);
            // A backslash before a non-letter is skipped together with what it escapes, so "\{"
            // adds no brace to the structure and cannot upset the pairing. The jump of 3 ends on
            // the second hex digit of \'hh, and the loop's own step moves past it.
            if (!seguinte.isLetter()) {
                // An escaped character or \'hh: text, left out.
                i += seguinte == u'\'' ? 3 : 1;
                continue;
            }
            qsizetype fim = i + 1;
            while (fim < conteudo.size() && conteudo.at(fim).isLetter())
                ++fim;
            // A control word may carry a number, negative or not, as in "\li-20"; it belongs to
            // the word and is copied with it.
            if (fim < conteudo.size() && (conteudo.at(fim) == u'-' || conteudo.at(fim).isDigit())) {
                ++fim;
                while (fim < conteudo.size() && conteudo.at(fim).isDigit())
                    ++fim;
            }
            // The blank ends the control word, so that text placed after it is not read as more of
            // its letters. A blank already in the source is skipped below, which avoids doubling
            // it.
            estrutura += conteudo.mid(i, fim - i) + QLatin1Char(' ');
            if (fim < conteudo.size() && conteudo.at(fim) == u' ')
                ++fim;
            i = fim - 1;
        }
    }
    return estrutura;
}

// A tag's content read as a name: its \'hh escapes decoded. Empty optional
// when it holds control words or groups (the tag is not whole).
std::optional<QString> mem_Nome(const TDelimitadorRTF &par)
{
    if (par.Inteira)
        return par.Conteudo;
    QString nome;
    const QString &c = par.Conteudo;
    for (qsizetype i = 0; i < c.size(); ++i) {
        if (c.at(i) == u'{' || c.at(i) == u'}')
            return std::nullopt;
        if (c.at(i) != u'\\') {
            nome += c.at(i);
            continue;
        }
        bool ok = false;
        // With "\'e7" the two digits give byte 231, decoded as one character. Any other backslash
        // sequence leaves ok false, and the tag counts as broken.
        const int byte = i + 3 < c.size() && c.at(i + 1) == u'\'' ? c.mid(i + 2, 2).toInt(&ok, 16) : -1;
        if (!ok)
            return std::nullopt;
        nome += DeWin1252(QByteArray(1, char(byte)));
        i += 3;
    }
    return nome;
}

// One pass over the source: every pair of delimiters replaced by what
// valor gives for its name (already fit for RTF), or by the marker when
// the tag is not whole.
QString mem_Passagem(const QString &fonte, const QString &abertura, const QString &fechamento, int nomeMaximo,
                     const QString &marcador, const std::function<QString(const QString &nome)> &valor)
{
    const QList<TDelimitadorRTF> pares = LocalizarDelimitadores(fonte, abertura, fechamento);
    QString resultado;
    resultado.reserve(fonte.size());
    qsizetype desde = 0;
    for (const TDelimitadorRTF &par : pares) {
        // A negative limit turns the check off, as the preview does. In sending, 253 passes and
        // 254 stops the merge.
        if (nomeMaximo >= 0 && par.Conteudo.size() > nomeMaximo)
            throw EMesclagemEmail(QStringLiteral("O nome do campo ou parâmetro \"%1...\" do layout de e-mail "
                                                 "excede %2 caracteres.")
                                      .arg(par.Conteudo.left(30))
                                      .arg(nomeMaximo));
        resultado += QStringView(fonte).mid(desde, par.Inicio - desde);
        const std::optional<QString> nome = mem_Nome(par);
        resultado += nome ? valor(*nome) : marcador + mem_EstruturaRTF(par.Conteudo);
        desde = par.Fim;
    }
    // An opening pair left after the last complete tag has nothing to close it. With no tag at
    // all, desde is still 0 and the whole source is searched.
    if (fonte.indexOf(abertura, desde) >= 0)
        throw EMesclagemEmail(QStringLiteral("Há um \"%1\" sem o \"%2\" que o fecha no layout de e-mail.")
                                  .arg(abertura, fechamento));
    resultado += QStringView(fonte).mid(desde);
    return resultado;
}

} // namespace

int TRegistroEmail::Indice(const QString &nome) const
{
    // With repeated column names the first one wins.
    for (int i = 0; i < Colunas.size(); ++i)
        if (Colunas.at(i).compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TParametrosEmail ParametrosDoLayout(int idEmail)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select NOME_PARAMETRO, VL_PARAMETRO from ROJ_EMAIL_PARAMETRO "
                                     "where ID_EMAIL = :EMAIL order by ID_PARAMETRO"));
    consulta.Vincular(QStringLiteral("EMAIL"), idEmail);
    consulta.Executar();
    TParametrosEmail parametros;
    while (consulta.Proximo()) {
        const QString nome = consulta.Valor(0).toString().toUpper();
        // The first row in ID_PARAMETRO order keeps the name; insert alone would let a later
        // duplicate replace it. Upper case here matches the toUpper of the lookup in
        // ConverterCampos.
        if (!parametros.contains(nome))
            parametros.insert(nome, consulta.Valor(1).toString());
    }
    return parametros;
}

QString TMesclagemEmail::MarcadorCampo(TVarianteMesclagem variante)
{
    return variante == TVarianteMesclagem::Envio ? EscaparRTF(CampoInvalidoEmail)
                                                 : mem_GrupoVisualizacao.arg(EscaparRTF(CampoInvalidoEmail));
}

QString TMesclagemEmail::MarcadorParametro(TVarianteMesclagem variante)
{
    return variante == TVarianteMesclagem::Envio ? EscaparRTF(ParametroInvalidoEmail)
                                                 : mem_GrupoVisualizacao.arg(EscaparRTF(ParametroInvalidoEmail));
}

QString TMesclagemEmail::ConverterCampos(const QString &rtf, const TRegistroEmail &registro,
                                         const TParametrosEmail &parametros, TVarianteMesclagem variante)
{
    const int nomeMaximo = variante == TVarianteMesclagem::Envio ? NomeMaximoEnvio : -1;
    const QString marcadorCampo = MarcadorCampo(variante);
    const QString marcadorParametro = MarcadorParametro(variante);
    const QString comCampos = mem_Passagem(
        rtf, QStringLiteral("[["), QStringLiteral("]]"), nomeMaximo, marcadorCampo, [&](const QString &nome) {
            const int indice = registro.Indice(nome);
            // The second test covers a record with fewer values than column names.
            if (indice < 0 || indice >= registro.Valores.size())
                return marcadorCampo;
            const QVariant &valor = registro.Valores.at(indice);
            // A null value leaves nothing in the text, unlike an unknown column, which leaves the
            // marker.
            return ValorNulo(valor) ? QString() : EscaparRTF(TextoCelula(valor));
        });
    return mem_Passagem(comCampos, QStringLiteral("<<"), QStringLiteral(">>"), nomeMaximo, marcadorParametro,
                        [&](const QString &nome) {
                            const auto valor = parametros.constFind(nome.toUpper());
                            return valor == parametros.cend() ? marcadorParametro : EscaparRTF(*valor);
                        });
}

bool TMesclagemEmail::TemMarcador(const TDocumentoRico &documento)
{
    const QString texto = documento.Corpo().toPlainText();
    return texto.contains(CampoInvalidoEmail) || texto.contains(ParametroInvalidoEmail);
}
