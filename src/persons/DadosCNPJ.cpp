/*
 * Supports the lookup of a company on the federal revenue's page: it builds the page's address,
 * produces the scripts that fill in and submit the form, and turns the text of the answer into a
 * TSelTPContribuinte. The functions share no state; a caller opens the address, runs the
 * preparation script, then the confirming one, and passes the resulting text to
 * PreencherDadosCNPJ.
 */
#include "DadosCNPJ.h"

#include "ArquivoIni.h"
#include "Configuracao.h"
#include "FuncoesTexto.h"
#include "Info.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace {

// The line after the one equal to the label; empty when there is none.
QString dadoscnpj_Valor(const QStringList &linhas, const QString &rotulo)
{
    // The match is exact and takes the first occurrence, so lines must not be trimmed before the
    // search. With the lines "UF " and "SP", the label is at 0 and the answer is "SP".
    const qsizetype posicao = linhas.indexOf(rotulo);
    if (posicao < 0 || posicao + 1 >= linhas.size())
        return QString();
    return linhas.at(posicao + 1).trimmed();
}

const QString dadoscnpj_HostPadrao = QStringLiteral("https://servicos.receita.fazenda.gov.br");
const QString dadoscnpj_Caminho = QStringLiteral("/Servicos/cnpjreva/Cnpjreva_Solicitacao.asp");

// A text as a script string literal (quotes, backslashes and line breaks
// escaped as JSON does).
QString dadoscnpj_LiteralScript(const QString &texto)
{
    // A JSON document needs an array or object at its root, so the text is wrapped in an array and
    // the two brackets are cut off. The text 12 becomes ["12"], 6 bytes, and the middle 4 are "12"
    // with its quotes.
    const QByteArray json = QJsonDocument(QJsonArray{texto}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

} // namespace

QUrl URLCNPJ()
{
    const QString arquivo = QDir(Info.Caminho).filePath(QLatin1String(NomeArquivoConfiguracao));
    QString host = LerIni(arquivo, QStringLiteral("Servicos"), QStringLiteral("ConsultaCNPJ"), dadoscnpj_HostPadrao)
                       .trimmed();
    // The default given to LerIni doesn't cover a setting that holds just blanks, which is empty
    // after trimming.
    if (host.isEmpty())
        host = dadoscnpj_HostPadrao;
    // Without a scheme, QUrl would take the host name as part of a relative path.
    if (!host.contains(QStringLiteral("://")))
        host = QStringLiteral("https://") + host;
    // The fixed path starts with a slash, so one at the end of the host would be doubled.
    if (host.endsWith(u'/'))
        host.chop(1);
    QUrl url(host + dadoscnpj_Caminho);
    // Replaces whatever scheme the setting named, so one written with http is still opened over
    // https.
    url.setScheme(QStringLiteral("https"));
    return url;
}

QString ScriptPreparaPaginaCNPJ(const QString &documento)
{
    // The literal brings its own quotes, hence none around %1. Each risky step has its own try, so
    // a failure in hiding elements doesn't stop the filling.
    return QStringLiteral(
               "(function () {"
               "  try {"
               "    var estilo = document.createElement('style');"
               "    estilo.textContent = 'p {display: none} hr {display: none} b {display: none} #cnpj {display: none}';"
               "    (document.head || document.documentElement).appendChild(estilo);"
               "  } catch (e) {}"
               "  var documento = %1;"
               "  for (var f = 0; f < document.forms.length; f++) {"
               "    var elementos = document.forms[f].elements;"
               "    for (var i = elementos.length - 1; i >= 0; i--) {"
               "      try {"
               "        var el = elementos[i];"
               "        if (el.tagName == 'INPUT' && el.type == 'text' && el.name == 'cnpj') {"
               "          el.value = documento;"
               "          el.readOnly = true;"
               "        }"
               "      } catch (e) {}"
               "    }"
               "  }"
               "})();")
        .arg(dadoscnpj_LiteralScript(documento));
}

QString ScriptConfirmaPaginaCNPJ()
{
    // Does nothing when the page has no element with this id.
    return QStringLiteral("(function () { var b = document.getElementById('submit1'); if (b) b.click(); })();");
}

void PreencherDadosCNPJ(const QString &textoPagina, TSelTPContribuinte &dados)
{
    QString texto = textoPagina;
    // The pair must be replaced before the lone carriage return. In the other order "UF \r\nSP"
    // would become two line breaks, and the line after the label would be blank instead of "SP".
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList linhas = texto.split(u'\n');

    // Each field is assigned even when its label is missing, so nothing from an earlier lookup
    // survives in dados.
    dados.NomeEmpresa = dadoscnpj_Valor(linhas, QStringLiteral("NOME EMPRESARIAL "));
    dados.NomeFantasia = dadoscnpj_Valor(linhas, QStringLiteral("TÍTULO DO ESTABELECIMENTO (NOME DE FANTASIA) "));
    if (dados.NomeFantasia.contains(QStringLiteral("**")))
        dados.NomeFantasia.clear();
    dados.Telefone = dadoscnpj_Valor(linhas, QStringLiteral("TELEFONE "));
    dados.Email = dadoscnpj_Valor(linhas, QStringLiteral("ENDEREÇO ELETRÔNICO "));
    dados.Endereco = dadoscnpj_Valor(linhas, QStringLiteral("LOGRADOURO "));
    dados.Numero = dadoscnpj_Valor(linhas, QStringLiteral("NÚMERO "));
    dados.CEP = Digitos(dadoscnpj_Valor(linhas, QStringLiteral("CEP ")));
    dados.Bairro = dadoscnpj_Valor(linhas, QStringLiteral("BAIRRO/DISTRITO "));
    dados.Municipio = dadoscnpj_Valor(linhas, QStringLiteral("MUNICÍPIO "));
    dados.UF = dadoscnpj_Valor(linhas, QStringLiteral("UF "));
    dados.DataInscricao = dadoscnpj_Valor(
        linhas, QStringLiteral("COMPROVANTE DE INSCRIÇÃO E DE SITUAÇÃO CADASTRAL DATA DE ABERTURA "));
}
