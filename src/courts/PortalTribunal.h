#pragma once

#include <QString>
#include <QUrl>

// The rules of the court portal windows that need no page: the portals'
// addresses (hosts from section [Servicos] of the configuration file,
// always over https but for a portal double on this machine, named
// "http://127.0.0.1:port" or "http://localhost:port"), which links open the digital folder, and when a page
// counts as answering.
namespace PortalTribunal {

// The São Paulo portal ([Servicos] PortalTJSP), the Rio de Janeiro court's
// site (PortalTJRJ) and its public process pages (ProcessosTJRJ), and the
// public page of the second connection probe (SondaInternet).
QUrl Host(const QString &chave);

// The process search of the client's state: "SP" the São Paulo portal's,
// "RJ" the Rio de Janeiro court's consultation page; empty for any other.
QUrl EnderecoConsulta(const QString &estado);
// The São Paulo portal's login page, on its certificate tab when asked.
QUrl EnderecoLogin(bool certificado);
// The process search of the São Paulo portal for a CNJ number (20 digits)
// in the forum.
QUrl EnderecoLocalizarCNJ(int foro, const QString &cnj);
// The Rio de Janeiro court's public page of the process.
QUrl EnderecoProcessoRJ(const QString &cnj);
// The page of the second connection probe.
QUrl EnderecoSonda();

// The CNJ number (digits) through the mask NNNNNNN-DD.AAAA.J.TR.OOOO, and
// its first 13 digits through NNNNNNN-DD.AAAA; digits missing are blanks.
QString CNJFormatado(const QString &cnj);
QString CNJCurto(const QString &cnj);

// The digital-folder tab id of a clicked element: its id with the first
// "-2-" made "-", in lower case, every "-" made "_", when the element is
// an anchor and that id begins with "linkmovvincproc" or "linkpasta";
// empty otherwise (the click goes on as in any browser).
QString IdLinkPasta(const QString &tag, const QString &id);
// The caption of a tab opened from the link: "Pasta Digital - " + the
// active tab's caption for a "linkpasta" link, the link's text otherwise.
QString TituloAbaLink(const QString &idLink, const QString &tituloAtivo, const QString &textoLink);

// The style text appended to the São Paulo portal and to the Rio de
// Janeiro court's pages to hide their chrome.
QString EstiloTJSP();
QString EstiloTJRJ();
// The script that appends the style when the page already has a style
// sheet; errors stay in the page.
QString ScriptEstilo(const QString &estilo);

// A portal page answered: it was ready within the limit and its body text
// has more than 500 characters.
bool PaginaRespondeu(bool noPrazo, qsizetype tamanhoTexto);

// The logged-in attorney logs in to the portal with a certificate
// (ADM_LOGINCERT "1" of his KOLT_PROCURADORES row; none counts as "0").
bool LoginPorCertificado(int usuario);
// The configured forum (setting 1), 0 when it is not a number.
int ForoConfigurado();

// Only http and https addresses go to the desktop's browser.
bool PodeAbrirNoNavegador(const QUrl &endereco);

} // namespace PortalTribunal
