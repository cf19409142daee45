/*
 * Replaces the merge marks of an RTF source and counts them for the editor's checks. One routine,
 * mpet_Substituir, serves the three kinds of mark; each caller gives it the delimiters and a
 * function that turns a mark's content into its value. Fields are replaced before dates, and each
 * pass scans the result of the one before. Parameters are a separate step, because they need the
 * clerk's answers from a dialog.
 */
#include "MesclagemPeticao.h"

#include "ConjuntoDados.h"
#include "Constantes.h"
#include "EscritorRTF.h"
#include "ExportaGrade.h"
#include "MesclagemRTF.h"

#include <functional>

const QString CampoInvalidoPeticao = QStringLiteral("||CAMPO INVÁLIDO||");
const QString ParametroInvalidoPeticao = QStringLiteral("||PARÂMETRO INVÁLIDO||");

namespace {

// The source with every whole pair of the marks replaced by what valor
// gives for its content.
QString mpet_Substituir(const QString &fonte, const QString &abertura, const QString &fechamento,
                        const std::function<QString(const QString &conteudo)> &valor)
{
    // Copies the text between the marks and puts the escaped value where each mark stood. In "A
    // [[X]] B" the pair runs from 2 to 7: "A " is copied, the value follows, and " B" is the tail.
    const QList<TDelimitadorRTF> pares = LocalizarDelimitadores(fonte, abertura, fechamento);
    if (pares.isEmpty())
        return fonte;
    QString resultado;
    resultado.reserve(fonte.size());
    qsizetype desde = 0;
    for (const TDelimitadorRTF &par : pares) {
        // desde does not move here, so the mark that is not whole is copied with the next stretch
        // of plain text.
        if (!par.Inteira)
            continue;
        resultado += QStringView(fonte).mid(desde, par.Inicio - desde);
        resultado += EscaparRTF(valor(par.Conteudo));
        desde = par.Fim;
    }
    resultado += QStringView(fonte).mid(desde);
    return resultado;
}

// Gives a field's text as a grid would show it. An unknown name gives the visible invalid-field
// text, so that the clerk notices it in the document.
QString mpet_TextoDoCampo(const TConjuntoDados &dados, const QString &nome)
{
    const int indice = dados.IndiceCampo(nome);
    if (indice < 0)
        return CampoInvalidoPeticao;
    const TCampo &campo = dados.Campos().at(indice);
    // With no rows there is no current value to read; a null goes through the same display path.
    const QVariant valor = dados.Vazio() ? QVariant() : dados.Valor(indice);
    // A field's own text function wins over its display format.
    if (campo.TextoExibicao)
        return campo.TextoExibicao(valor);
    return TextoCelula(valor, campo.FormatoExibicao);
}

// The names are compared with case: "data" is not "DATA" and gives the invalid-parameter text.
QString mpet_Data(const QString &nome, const QDate &data)
{
    if (nome == QLatin1String("DATA"))
        return data.toString(QStringLiteral("dd/MM/yyyy"));
    // The day has no leading zero, unlike in the short form: "5 de Março de 2024" against
    // "05/03/2024".
    if (nome == QLatin1String("DATA_EXTENSO"))
        return QStringLiteral("%1 de %2 de %3").arg(data.day()).arg(vt_MesCompete12.Texto(data.month())).arg(data.year());
    return ParametroInvalidoPeticao;
}

} // namespace

QString SubstituirMacros(const QString &fonte, const TConjuntoDados *dados, const QDate &data)
{
    QString texto = fonte;
    if (dados)
        texto = mpet_Substituir(texto, QStringLiteral("[["), QStringLiteral("]]"),
                                [dados](const QString &nome) { return mpet_TextoDoCampo(*dados, nome); });
    // Capturing data by reference holds because mpet_Substituir calls the function before it
    // returns.
    return mpet_Substituir(texto, QStringLiteral("<<"), QStringLiteral(">>"),
                           [&data](const QString &nome) { return mpet_Data(nome, data); });
}

QStringList ParametrosDoTexto(const QString &fonte)
{
    QStringList nomes;
    for (const TDelimitadorRTF &par : LocalizarDelimitadores(fonte, QStringLiteral("<["), QStringLiteral("]>")))
        if (par.Inteira && !nomes.contains(par.Conteudo))
            nomes.append(par.Conteudo);
    return nomes;
}

QString SubstituirParametros(const QString &fonte)
{
    const QStringList nomes = ParametrosDoTexto(fonte);
    if (nomes.isEmpty())
        return fonte;
    TConjuntoDados parametros;
    parametros.AdicionarCampo(NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome"), true, 250));
    parametros.AdicionarCampo(NovoCampo(QStringLiteral("VALOR"), QMetaType::QString, QStringLiteral("Valor"), true, 250));
    parametros.CriarDados();
    // One row for each distinct name, with an empty value for the clerk to fill in.
    for (const QString &nome : nomes) {
        parametros.Adicionar();
        parametros.DefinirValor(QStringLiteral("NOME"), nome);
        parametros.DefinirValor(QStringLiteral("VALOR"), QString());
        parametros.Gravar();
    }
    if (!TFabrica<IParametrosPeticao>::Criar()->Executar(parametros))
        return fonte;
    QHash<QString, QString> valores;
    // Values are matched by name, not by position, so the order of the rows after the dialog does
    // not matter.
    for (int linha = 0; linha < parametros.Quantidade(); ++linha) {
        parametros.IrPara(linha);
        valores.insert(parametros.Valor(QStringLiteral("NOME")).toString(), parametros.Valor(QStringLiteral("VALOR")).toString());
    }
    return mpet_Substituir(fonte, QStringLiteral("<["), QStringLiteral("]>"),
                           [&valores](const QString &nome) { return valores.value(nome); });
}

namespace {

// Occurrences that do not overlap: "]]]" holds one "]]".
qsizetype mpet_Contar(const QString &texto, QLatin1StringView marca)
{
    qsizetype quantidade = 0;
    // The search goes on after the whole mark, so "[[[[" counts as two.
    for (qsizetype i = texto.indexOf(marca); i >= 0; i = texto.indexOf(marca, i + marca.size()))
        ++quantidade;
    return quantidade;
}

} // namespace

// Compares counts, not positions: "[[A]]" has one of each and passes, "[[A" has one against none
// and fails.
bool CamposFechados(const QString &texto)
{
    return mpet_Contar(texto, QLatin1StringView("[[")) == mpet_Contar(texto, QLatin1StringView("]]"));
}

bool CamposEParametrosFechados(const QString &texto)
{
    return CamposFechados(texto) &&
           mpet_Contar(texto, QLatin1StringView("<[")) == mpet_Contar(texto, QLatin1StringView("]>"));
}
