/*
 * Builds the records of a protest remittance in memory, as fixed-width text or as XML attributes,
 * and gives the small conversions both forms share. A Formato other than "TXT" selects XML, and
 * each Add method branches on it. FLinhas is the one shared state: details and the trailer are
 * appended to it, while the header is put in front, so the header can wait until the details are
 * counted. The trailer must come after the last detail. Nothing here refuses a debt with a partial
 * address; the caller asks TItemProtesto first.
 */
#include "ArquivoProtesto.h"

#include "FuncoesMatematicas.h"

#include <cmath>

namespace arquivo_protesto {

// Three characters long, a width the text header counts on to reach 600.
const QString Versao = QStringLiteral("043");

// text(n): left-aligned, blanks on the right, cut to n.
QString Alinhado(const QString &valor, int n)
{
    // leftJustified alone leaves a longer value whole, which would shift every field after it;
    // left(n) keeps the width exact.
    return valor.left(n).leftJustified(n, u' ');
}

// zero-text(n): right-aligned, zeros on the left; a longer value keeps its
// first n characters.
QString ZeroTexto(const QString &valor, int n)
{
    // An empty value becomes n zeros, so a missing postal code of the drawer still fills its 8
    // positions.
    return valor.size() >= n ? valor.left(n) : valor.rightJustified(n, u'0');
}

// number(n): the whole number in n digits with leading zeros.
QString Numero(qint64 valor, int n)
{
    // Pads but does not cut: a number of more than n digits would lengthen the record, so callers
    // keep it within n.
    return QString::number(valor).rightJustified(n, u'0');
}

// Eight digits for a valid date. An invalid QDate gives an empty text, not blanks, so a text
// record keeps its width only with valid dates.
QString Data(const QDate &data)
{
    return data.toString(QStringLiteral("ddMMyyyy"));
}

QString Brancos(int n)
{
    return QString(n, u' ');
}

// The XML form of a text field: cut to its width, then trimmed.
QString Cortado(const QString &valor, int n)
{
    // The cut comes before the trim, so leading blanks count towards the width: "  ABCDE" cut to 5
    // gives "ABC".
    return valor.left(n).trimmed();
}

} // namespace arquivo_protesto

// A field of blanks counts as missing. MotivoEnderecoIncompleto tests the same four fields, and
// the two must change together, or a debt could be held back without a reason. The district is not
// required.
bool TItemProtesto::EnderecoIncompleto() const
{
    return EnderecoDevedor.trimmed().isEmpty() || CepDevedor.trimmed().isEmpty() || CidadeDevedor.trimmed().isEmpty()
        || UfDevedor.trimmed().isEmpty();
}

QString TItemProtesto::MotivoEnderecoIncompleto() const
{
    QStringList faltas;
    if (EnderecoDevedor.trimmed().isEmpty())
        faltas.append(QStringLiteral("logradouro"));
    if (CepDevedor.trimmed().isEmpty())
        faltas.append(QStringLiteral("CEP"));
    if (CidadeDevedor.trimmed().isEmpty())
        faltas.append(QStringLiteral("cidade"));
    if (UfDevedor.trimmed().isEmpty())
        faltas.append(QStringLiteral("UF"));
    if (faltas.isEmpty())
        return QString();
    // The name and the list go in through one two-argument arg call, which replaces both at once;
    // chained calls would take a "%3" inside a debtor's name for a place marker.
    return QStringLiteral("Dívida %1 (%2): endereço de entrega incompleto, falta %3")
        .arg(IdDivida)
        .arg(Devedor.trimmed(), faltas.join(QStringLiteral(", ")));
}

qint64 CentavosProtesto(double valor)
{
    // llround is needed because the product can fall just below the whole number: 1.15 * 100.0 is
    // 114.99999999999999 in a double, and plain truncation would lose a cent.
    return std::llround(RoundDecPar(valor, 2) * 100.0);
}

QString NomeArquivoProtesto(const QString &apresentante, const QDate &data, int remessaDoDia)
{
    // The remainder keeps the number to one digit: remittance 10 gives 0, and an 11th would give 1
    // again, the name of the first. Presenter "123" on 5 March 2024, tenth remittance:
    // "B1230503.240".
    return QStringLiteral("B") + apresentante + data.toString(QStringLiteral("ddMM.yy"))
        + QString::number(remessaDoDia % RemessasPorDiaProtesto);
}

QString LetraAceiteProtesto(const QString &aceite)
{
    const QString letra = aceite.trimmed();
    // Tested after trimming, so a stored blank means "N"; only the letter "B" yields a blank in
    // the record.
    if (letra.isEmpty())
        return QStringLiteral("N");
    if (letra == QStringLiteral("B"))
        return QStringLiteral(" ");
    return letra.left(1);
}

QString DeclaracaoPortadorProtesto(const QString &portador)
{
    const QString letra = portador.trimmed();
    return letra.isEmpty() ? QStringLiteral("C") : letra.left(1);
}

QString EscaparAtributoProtesto(const QString &valor)
{
    QString escapado;
    escapado.reserve(valor.size());
    // One pass over the source characters, so the "&" of an entity just written is not escaped
    // again.
    for (const QChar c : valor) {
        switch (c.unicode()) {
        case u'&': escapado += QStringLiteral("&amp;"); break;
        case u'<': escapado += QStringLiteral("&lt;"); break;
        case u'>': escapado += QStringLiteral("&gt;"); break;
        case u'"': escapado += QStringLiteral("&quot;"); break;
        // An XML parser turns a raw tab or line break inside an attribute into a space; character
        // references keep them.
        case u'\t': escapado += QStringLiteral("&#9;"); break;
        case u'\n': escapado += QStringLiteral("&#10;"); break;
        case u'\r': escapado += QStringLiteral("&#13;"); break;
        default: escapado += c;
        }
    }
    return escapado;
}

TArquivoProtesto::TArquivoProtesto(const TCabecalhoProtesto &cabecalho)
    : FCabecalho(cabecalho)
{
}

// Names each attribute by its place in the list: prefix "h" gives h01, h02 and so on. An empty
// field must therefore stay in the list, since leaving it out would rename all that follow.
QString TArquivoProtesto::Atributos(const QString &prefixo, const QStringList &valores) const
{
    QStringList atributos;
    for (int i = 0; i < valores.size(); ++i)
        atributos.append(QStringLiteral("%1%2=\"%3\"")
                             .arg(prefixo)
                             .arg(i + 1, 2, 10, QLatin1Char('0'))
                             .arg(EscaparAtributoProtesto(valores[i])));
    return atributos.join(u' ');
}

void TArquivoProtesto::AddHeaderArquivo(int linhas)
{
    using namespace arquivo_protesto;
    const TCabecalhoProtesto &c = FCabecalho;
    // linhas is the details plus one: 3 details arrive as 4 and are written "0003".
    const QString detalhes = Numero(linhas - 1, 4);
    if (!Xml()) {
        // The widths add up to 600, the 497 blanks included; a change to one field must be made up
        // in another.
        FLinhas.prepend(QStringLiteral("0") + Alinhado(c.Apresentante, 3) + Alinhado(c.Cliente, 40) + Data(c.Data)
                        + QStringLiteral("BFOSDTTPR") + Numero(c.Sequencia, 6) + detalhes + detalhes
                        + QStringLiteral("0000") + detalhes + Brancos(6) + Versao + Numero(c.Municipio, 7)
                        + Brancos(497) + QStringLiteral("0001"));
        return;
    }
    const QStringList campos{QStringLiteral("0"), c.Apresentante, Cortado(c.Cliente, 40), Data(c.Data),
                             QStringLiteral("BFO"), QStringLiteral("SDT"), QStringLiteral("TPR"),
                             Numero(c.Sequencia, 6), detalhes, detalhes, QStringLiteral("0000"), detalhes,
                             QString(), Versao, Numero(c.Municipio, 7), QString(), QStringLiteral("0001")};
    // The declaration names ISO-8859-1, so the text of Texto() has to be stored in that encoding.
    // The remessa and comarca elements opened here are closed by AddTraillerArquivo; each method
    // is called once per file.
    const QStringList abertura{
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"no\" ?>"),
        QStringLiteral("<remessa>"),
        QStringLiteral("    <nome_arquivo> %1 </nome_arquivo>").arg(EscaparAtributoProtesto(c.NomeArquivo)),
        QStringLiteral("    <comarca CodMun=\"%1\">").arg(Numero(c.Municipio, 7)),
        QStringLiteral("        <hd ") + Atributos(QStringLiteral("h"), campos) + QStringLiteral(" />")};
    FLinhas = abertura + FLinhas;
}

void TArquivoProtesto::AddDetailArquivo(const TItemProtesto &item, int linha, const QString &anexos,
                                        const QString &aceite, const QString &portador)
{
    using namespace arquivo_protesto;
    const QString titulo = QString::number(item.IdDivida);
    // The same cents go into both forms: 1234.56 is "00000000123456" in the text record and
    // "123456" in XML.
    const qint64 centavos = CentavosProtesto(item.Valor);
    const QString tipo = ZeroTexto(item.TipoDevedor, 3);
    if (!Xml()) {
        const QString centavos14 = ZeroTexto(QString::number(centavos), 14);
        // The fields carry no separators, only their widths, which add up to 600. The 19 blanks
        // before the sequence number stand where XML carries anexos, which the text form leaves
        // out.
        QString registro = QStringLiteral("1") + Alinhado(FCabecalho.Apresentante, 3) + Alinhado(item.AgConta, 15)
            + Alinhado(item.Favorecido, 45) + Alinhado(item.Favorecido, 45) + Alinhado(item.DocSacador, 14)
            + Alinhado(item.EndSacador, 45) + ZeroTexto(item.CepSacador, 8) + Alinhado(item.CidadeSacador, 20)
            + Alinhado(item.UfSacador, 2) + Alinhado(titulo, 15) + QStringLiteral("CDA") + Alinhado(item.NrTitulo, 11)
            + Data(item.Emissao) + Data(item.Emissao) + QStringLiteral("001") + centavos14 + centavos14
            + Alinhado(item.CidadeSacador, 20) + Brancos(1) + Alinhado(aceite, 1) + QStringLiteral("1")
            + Alinhado(item.Devedor, 45) + tipo + Alinhado(item.DocDevedor, 14) + Brancos(11)
            + Alinhado(item.EnderecoDevedor, 45) + Alinhado(item.CepDevedor, 8) + Alinhado(item.CidadeDevedor, 20)
            + Alinhado(item.UfDevedor, 2) + QStringLiteral("00") + Brancos(10) + Brancos(1) + QStringLiteral("00000000")
            + QStringLiteral("0000000000") + Alinhado(portador, 1) + QStringLiteral("00000000") + Brancos(2)
            + Alinhado(item.BairroDevedor, 20) + QStringLiteral("0000000000") + QStringLiteral("000000")
            + QStringLiteral("0000000000") + QStringLiteral("00000") + QStringLiteral("000000000000000")
            + QStringLiteral("000") + Brancos(1) + Brancos(8) + Brancos(1) + Brancos(1)
            + QStringLiteral("0000000000") + Brancos(19) + Numero(linha, 4);
        FLinhas.append(registro);
        return;
    }
    const QString zero = QStringLiteral("0");
    const QString branco = QStringLiteral(" ");
    // The same 52 fields in the same order as the text record, so a field added or moved in one
    // form must be in the other. The attachments are t51 and the sequence number t52.
    const QStringList campos{
        QStringLiteral("1"), FCabecalho.Apresentante, item.AgConta.trimmed(), Cortado(item.Favorecido, 45),
        Cortado(item.Favorecido, 45), Cortado(item.DocSacador, 14), Cortado(item.EndSacador, 45),
        Cortado(item.CepSacador, 8), Cortado(item.CidadeSacador, 20), item.UfSacador, titulo,
        QStringLiteral("CDA"), item.NrTitulo, Data(item.Emissao), Data(item.Emissao), QStringLiteral("001"),
        QString::number(centavos), QString::number(centavos), Cortado(item.CidadeSacador, 20), branco, aceite,
        QStringLiteral("1"), Cortado(item.Devedor, 45), tipo, Cortado(item.DocDevedor, 14), branco,
        Cortado(item.EnderecoDevedor, 45), item.CepDevedor, Cortado(item.CidadeDevedor, 20), item.UfDevedor,
        zero, QString(), QString(), zero, zero, portador, zero, branco, Cortado(item.BairroDevedor, 20),
        zero, zero, zero, zero, zero, zero, branco, branco, branco, branco, zero, anexos, Numero(linha, 4)};
    FLinhas.append(QStringLiteral("        <tr ") + Atributos(QStringLiteral("t"), campos) + QStringLiteral(" />"));
}

// totalCentavos has to be the sum of the CentavosProtesto results, not the rounded sum of the
// values: two debts of 2.665 are written as 266 each, total 532, while 5.33 would give 533.
void TArquivoProtesto::AddTraillerArquivo(int linhas, qint64 totalCentavos)
{
    using namespace arquivo_protesto;
    const TCabecalhoProtesto &c = FCabecalho;
    const int detalhes = linhas - 1;
    if (!Xml()) {
        // 3 * detalhes equals the sum of the four counts in the header: with 3 details, 3 + 3 + 0
        // + 3 = 9. The last field is the trailer's own sequence number: header 1, details 2 to 4,
        // trailer 5, that is detalhes + 2.
        FLinhas.append(QStringLiteral("9") + Alinhado(c.Apresentante, 3) + Alinhado(c.Cliente, 40) + Data(c.Data)
                       + Numero(3 * detalhes, 5) + Numero(totalCentavos, 18) + Brancos(521)
                       + Numero(detalhes + 2, 4));
        return;
    }
    const QStringList campos{QStringLiteral("9"), c.Apresentante, Cortado(c.Cliente, 40), Data(c.Data),
                             Numero(3 * detalhes, 5), Numero(totalCentavos, 18), QString(),
                             Numero(detalhes + 2, 4)};
    FLinhas.append(QStringLiteral("        <tl ") + Atributos(QStringLiteral("t"), campos) + QStringLiteral(" />"));
    FLinhas.append(QStringLiteral("    </comarca>"));
    FLinhas.append(QStringLiteral("</remessa>"));
}

QString TArquivoProtesto::Texto() const
{
    // CR LF goes between the lines only; the last line has none after it.
    return FLinhas.join(QStringLiteral("\r\n"));
}
