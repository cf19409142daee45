/*
 * Builds the addresses of the court portals and makes the small decisions their windows need about
 * links, tab captions, page styles and answers. The address functions go through NoHost, which
 * asks Host for the configured or default host and then adds path and query. The helpers live in
 * portalTribunal, a namespace that differs from the public PortalTribunal only in its first
 * letter, so case matters in each call. Nothing is kept here between calls.
 */
#include "PortalTribunal.h"

#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConfiguracaoAjuizamento.h"
#include "Configuracao.h"
#include "FuncoesTexto.h"
#include "Info.h"

#include <QDir>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace portalTribunal {

// A key that has no case of its own takes the last return, which is how SondaInternet gets its
// default host; a misspelt key would get it too.
QString HostPadrao(const QString &chave)
{
    if (chave == QLatin1String("PortalTJSP"))
        return QStringLiteral("esaj.tjsp.jus.br");
    if (chave == QLatin1String("PortalTJRJ"))
        return QStringLiteral("www.tjrj.jus.br");
    if (chave == QLatin1String("ProcessosTJRJ"))
        return QStringLiteral("www3.tjrj.jus.br");
    return QStringLiteral("www.gov.br");
}

// Puts the digits into the mask's places ('9'), blanks where they run out.
QString Mascarar(const QString &digitos, const QString &mascara)
{
    // Digits beyond the mask's places are dropped and missing ones leave blanks, so the result has
    // the mask's length: "12" through "99.99" gives "12." and two blanks.
    QString texto;
    qsizetype i = 0;
    for (const QChar c : mascara)
        if (c != QLatin1Char('9'))
            texto += c;
        else
            texto += i < digitos.size() ? digitos.at(i++) : QChar(u' ');
    return texto;
}

// The path must begin with a slash, as Host returns none. The whole text is parsed at once, so a
// "#" in it starts the fragment instead of being escaped into the path.
QUrl NoHost(const QString &chave, const QString &caminhoEConsulta)
{
    return QUrl(PortalTribunal::Host(chave).toString() + caminhoEConsulta);
}

} // namespace portalTribunal

namespace PortalTribunal {

QUrl Host(const QString &chave)
{
    const QString arquivo = QDir(Info.Caminho).filePath(QLatin1String(NomeArquivoConfiguracao));
    QString host = LerIni(arquivo, QStringLiteral("Servicos"), chave, QString()).trimmed();
    if (host.isEmpty())
        host = portalTribunal::HostPadrao(chave);
    // Only the host (and port) of the setting counts: the pages go over
    // https, except those of a portal double on this very machine.
    QString esquema;
    if (host.contains(QStringLiteral("://"))) {
        esquema = host.section(QStringLiteral("://"), 0, 0).toLower();
        host = host.section(QStringLiteral("://"), 1);
    }
    host = host.section(QLatin1Char('/'), 0, 0);
    QUrl url;
    url.setAuthority(host);
    // QHostAddress understands numeric addresses only, so the name localhost needs its own
    // comparison.
    const bool local = QHostAddress(url.host()).isLoopback()
        || url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
    url.setScheme(esquema == QLatin1String("http") && local ? esquema : QStringLiteral("https"));
    return url;
}

// The state is compared as it stands, so "sp" in lower case also gives the empty address, which
// callers must expect.
QUrl EnderecoConsulta(const QString &estado)
{
    if (estado == QLatin1String("SP"))
        return portalTribunal::NoHost(QStringLiteral("PortalTJSP"), QStringLiteral("/cpopg/open.do"));
    if (estado == QLatin1String("RJ"))
        return portalTribunal::NoHost(QStringLiteral("PortalTJRJ"), QStringLiteral("/consultas"));
    return {};
}

QUrl EnderecoLogin(bool certificado)
{
    return portalTribunal::NoHost(QStringLiteral("PortalTJSP"), certificado ? QStringLiteral("/sajcas/login#aba-certificado")
                                                                           : QStringLiteral("/sajcas/login"));
}

QUrl EnderecoLocalizarCNJ(int foro, const QString &cnj)
{
    QUrl url = portalTribunal::NoHost(QStringLiteral("PortalTJSP"), QStringLiteral("/cpopg/search.do"));
    QUrlQuery consulta;
    consulta.addQueryItem(QStringLiteral("conversationId"), QString());
    // The forum goes out in two forms, plain here and padded to four digits in
    // foroNumeroUnificado: forum 53 is sent as "53" and "0053".
    consulta.addQueryItem(QStringLiteral("dadosConsulta.localPesquisa.cdLocal"), QString::number(foro));
    consulta.addQueryItem(QStringLiteral("cbPesquisa"), QStringLiteral("NUMPROC"));
    consulta.addQueryItem(QStringLiteral("dadosConsulta.tipoNuProcesso"), QStringLiteral("UNIFICADO"));
    consulta.addQueryItem(QStringLiteral("numeroDigitoAnoUnificado"), CNJCurto(cnj));
    consulta.addQueryItem(QStringLiteral("foroNumeroUnificado"), QStringLiteral("%1").arg(foro, 4, 10, QLatin1Char('0')));
    consulta.addQueryItem(QStringLiteral("dadosConsulta.valorConsultaNuUnificado"), CNJFormatado(cnj));
    consulta.addQueryItem(QStringLiteral("dadosConsulta.valorConsulta"), QString());
    url.setQuery(consulta);
    return url;
}

QUrl EnderecoProcessoRJ(const QString &cnj)
{
    QUrl url = portalTribunal::NoHost(QStringLiteral("ProcessosTJRJ"), QStringLiteral("/consultaProcessoWebV2/consultaProc.do"));
    QUrlQuery consulta;
    consulta.addQueryItem(QStringLiteral("v"), QStringLiteral("2"));
    consulta.addQueryItem(QStringLiteral("FLAGNOME"), QString());
    consulta.addQueryItem(QStringLiteral("back"), QStringLiteral("1"));
    consulta.addQueryItem(QStringLiteral("tipoConsulta"), QStringLiteral("publica"));
    consulta.addQueryItem(QStringLiteral("numProcesso"), CNJFormatado(cnj));
    url.setQuery(consulta);
    return url;
}

QUrl EnderecoSonda()
{
    return portalTribunal::NoHost(QStringLiteral("SondaInternet"), QStringLiteral("/"));
}

QString CNJFormatado(const QString &cnj)
{
    return portalTribunal::Mascarar(Digitos(cnj), QStringLiteral("9999999-99.9999.9.99.9999"));
}

QString CNJCurto(const QString &cnj)
{
    return portalTribunal::Mascarar(Digitos(cnj).left(13), QStringLiteral("9999999-99.9999"));
}

QString IdLinkPasta(const QString &tag, const QString &id)
{
    if (tag.toLower() != QLatin1String("a"))
        return {};
    QString normalizado = id;
    // The "-2-" has to be found while the hyphens are still there, and only its first occurrence
    // is shortened: "linkPasta-2-7-2-1" becomes "linkPasta-7-2-1" and then "linkpasta_7_2_1".
    const qsizetype dois = normalizado.indexOf(QStringLiteral("-2-"));
    if (dois >= 0)
        normalizado.replace(dois, 3, QStringLiteral("-"));
    normalizado = normalizado.toLower().replace(QLatin1Char('-'), QLatin1Char('_'));
    if (!normalizado.startsWith(QLatin1String("linkmovvincproc")) && !normalizado.startsWith(QLatin1String("linkpasta")))
        return {};
    return normalizado;
}

// Expects the id as IdLinkPasta returns it: the prefix test is case-sensitive, so a raw
// "linkPasta-1" would take the link's text.
QString TituloAbaLink(const QString &idLink, const QString &tituloAtivo, const QString &textoLink)
{
    if (idLink.startsWith(QLatin1String("linkpasta")))
        return QStringLiteral("Pasta Digital - ") + tituloAtivo;
    return textoLink;
}

QString EstiloTJSP()
{
    return QStringLiteral(".esajTabelaCabecalhoCliente {display: none !important} \r\n"
                          ".esajTabelaCabecalhoServico {display: none !important} \r\n"
                          ".esajTabelaTitulo {display: none !important} \r\n"
                          ".esajTabelaRodape {display: none !important}");
}

QString EstiloTJRJ()
{
    return QStringLiteral("#heading {display: none}\r\n#tudo #navigation {display: none} \r\n"
                          "#tudo #content {padding-left: 105px} \r\n.padrao #content-barra {display: none} \r\n"
                          "#navegador {display: none} \r\n#footer {display: none}");
}

QString ScriptEstilo(const QString &estilo)
{
    // A JSON array of one string, less its brackets, is a quoted JavaScript literal, so the line
    // breaks and quotes of the style arrive escaped and cannot end the string early. For a{} the
    // array is ["a{}"] and the literal "a{}".
    const QByteArray json = QJsonDocument(QJsonArray{estilo}).toJson(QJsonDocument::Compact);
    const QString literal = QString::fromUtf8(json.mid(1, json.size() - 2));
    return QStringLiteral("(function(){try{if(document.styleSheets.length>0){var s=document.createElement('style');"
                          "s.textContent=%1;(document.head||document.documentElement).appendChild(s);}}catch(e){}})();")
        .arg(literal);
}

bool PaginaRespondeu(bool noPrazo, qsizetype tamanhoTexto)
{
    return noPrazo && tamanhoTexto > 500;
}

bool LoginPorCertificado(int usuario)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ADM_LOGINCERT from KOLT_PROCURADORES where ID_USUARIO = :U"));
    consulta.Vincular(QStringLiteral("U"), usuario);
    consulta.Executar();
    // Proximo must succeed before the value is read; with no row the answer is false.
    return consulta.Proximo() && consulta.Valor(0).toString().trimmed() == QLatin1String("1");
}

int ForoConfigurado()
{
    bool numero = false;
    // Text that is not wholly a number, such as "12a", fails the conversion and gives 0, the same
    // result as the default.
    const int foro = LerConfiguracao(1, QStringLiteral("0")).toInt(&numero);
    return numero ? foro : 0;
}

// A relative address has an empty scheme and is refused, as are file and mailto addresses.
bool PodeAbrirNoNavegador(const QUrl &endereco)
{
    const QString esquema = endereco.scheme().toLower();
    return endereco.isValid() && (esquema == QLatin1String("http") || esquema == QLatin1String("https"));
}

} // namespace PortalTribunal
