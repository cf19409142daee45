/*
 * Builds the frame the reports share: page header, page footer and summary line. The base
 * constructor fills captions and switches from the parameters and Info, the portrait base adds the
 * module's banner and the test-database mark, and AplicarOpcoesImpressao then adjusts the switches
 * to the workstation's settings. From that state the frame is either drawn on a page by the
 * Desenhar methods or turned into layout bands by AdicionarMolduraPadrao. Both ways repeat the
 * same positions and conditions, so a change in one belongs in the other too.
 */
#include "Q_Padrao.h"

#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "LayoutDocumento.h"
#include "Parametros.h"
#include "ParametrosRelatorio.h"

#include <QDir>

namespace {

// The frame's layout, in millimetres.
constexpr double padrao_AlturaCabecalho = 30;
constexpr double padrao_LadoLogotipo = 22;
constexpr double padrao_MargemTitulos = 28;    // titles keep clear of the logo and the date
// The banner takes the place of the title rows, which end at 17.5 + 4.5 = 22 mm; the report title
// starts below it, at 22.5.
constexpr double padrao_AlturaFaixa = 22;      // the module's banner
constexpr double padrao_PosicaoRegua = 29;
constexpr double padrao_AlturaRodape = 8;
// The second line starts at 1.5 + 4 + 0.5 = 6 mm and ends at 10, which the single footer's 8 mm
// would not hold.
constexpr double padrao_AlturaRodapeDuplo = 12;
constexpr double padrao_AlturaLinhaRodape = 4;
constexpr double padrao_AlturaSumario = 6;
// Rule thicknesses of pens 1, 2 and 3.
constexpr double padrao_Pena1 = 0.26;
constexpr double padrao_Pena2 = 0.5;
constexpr double padrao_Pena3 = 0.8;

// Serves twice in MarcaBancoTeste: as the whole alias that gets no mark, and, with "_" after it,
// as the prefix cut from other aliases.
const QString padrao_AliasProducao = QStringLiteral("QELM2000");
const QString padrao_EmitidoPor = QStringLiteral("Emitido por");

bool padrao_Sim(const QVariant &valor)
{
    // Only a capital "S" counts as yes; a null value turns into an empty string and so counts as
    // no.
    return valor.toString() == QLatin1String("S");
}

// Parameter USERRELF of "UVEZ": [0] "S" shows the user line, [1] "S" adds
// the time to the issue date, [2] the words before the user's name.
QStringList padrao_PartesUsuario()
{
    const QVariant valor = ParametroValor(QStringLiteral("USERRELF"), QStringLiteral("UVEZ"), QStringLiteral("NULL"));
    if (valor.isNull())
        return {QStringLiteral("N"), QStringLiteral("N"), padrao_EmitidoPor};
    QStringList partes;
    for (const QVariant &parte : valor.toList())
        partes.append(parte.toString());
    // The list may hold fewer than three parts, so it is read with value(), which gives an empty
    // string for a missing one.
    return partes;
}

// Usar_Imagem of the module's row, or Null when the column or the row is
// missing or cannot be read.
QVariant padrao_LerUsarImagem()
{
    // A null result is read as no by padrao_Sim, so a database without the column, or one that
    // fails here, still gives a report with the ordinary text titles.
    try {
        if (!ExisteCampo(AliasPadrao, QStringLiteral("UVE_MODULOS"), QStringLiteral("USAR_IMAGEM")))
            return QVariant();
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select Usar_Imagem from UVE_Modulos where Modulo = :MODULO"));
        consulta.Vincular(QStringLiteral("MODULO"), Info.Modulo);
        consulta.Executar();
        return consulta.Proximo() ? consulta.Valor(0) : QVariant();
    } catch (const EKoltErro &) {
        return QVariant();
    }
}

// The module's banner picture (Qu_Modulo).
QImage padrao_LerFaixaModulo()
{
    // Nothing is caught here, unlike in padrao_LerUsarImagem: a database error leaves the
    // constructor of TQ_Padrao. A missing row or bytes that are no picture give a null image.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("Select\n"
                                     "  A.Imagem\n"
                                     "From\n"
                                     "  UVE_Modulos A\n"
                                     "Where\n"
                                     "  A.Modulo = :xModulo"));
    consulta.Vincular(QStringLiteral("xModulo"), Info.Modulo);
    consulta.Executar();
    if (!consulta.Proximo())
        return QImage();
    return QImage::fromData(consulta.Valor(0).toByteArray());
}

} // namespace

// ---- What both bases share

TRelatorioPadrao::TRelatorioPadrao(QPageLayout::Orientation orientacao)
    : TRelatorioBandas(orientacao)
{
    // These two switches are read once, when the report is created; a parameter changed later does
    // not reach a report that already exists.
    const TParametrosRelatorio parametros = TParametrosRelatorio::Ler();
    ExibirMiniaturas = parametros.ExibirMiniaturas;
    ExibirTotalPaginas = parametros.ExibirTotalPaginas;

    const QStringList partes = padrao_PartesUsuario();
    lblNome.Caption = Info.ModuloExtenso;
    lbltitulo1.Caption = Info.Cliente.ClienteExtenso;
    lblTitulo2.Caption = Info.Titulo2;
    lblTitulo3.Caption = Info.Titulo3;

    QString data = QStringLiteral("dd/MM/yyyy");
    // This decides the time for both orientations, but AplicarOpcoesImpressao writes a portrait
    // report's date again and decides by ImpHora instead.
    if (partes.value(1) == QLatin1String("S"))
        data += QStringLiteral(" hh:mm");
    lblDATA.Caption = ServerNow().toString(data);

    // A missing or empty third part falls back to the standard words, so the user's name never
    // stands alone after a space.
    const QString palavras = partes.value(2).isEmpty() ? padrao_EmitidoPor : partes.value(2);
    QRLabelUsuarioFixo.Enabled = partes.value(0) == QLatin1String("S");
    QRLabelUsuarioFixo.Caption = palavras + u' ' + Info.NomeUsuario;

    Logotipo.Picture = QImage::fromData(Info.Cliente.Logotipo);
    // Empty or unreadable logo bytes give a null picture; switching the element off keeps both the
    // drawing and the layout bands from using it.
    Logotipo.Enabled = !Logotipo.Picture.isNull();
    lblSlogan.Caption = Info.Cliente.Slogan;
}

QString TRelatorioPadrao::QRSysData_PaginaPrint(const QString &texto) const
{
    // On page 3 of 12 the text "3" becomes "3/12". A report of one page, or one whose pages are
    // not counted yet, keeps the plain number.
    if (ExibirTotalPaginas && PageCount > 1 && !texto.isEmpty())
        return QStringLiteral("%1/%2").arg(texto).arg(PageCount);
    return texto;
}

// With the total on, a run without output counts the pages first.
void TRelatorioPadrao::AntesDeExecutar()
{
    // The flag stops a call that arrives during the count from starting another count inside it.
    if (!ExibirTotalPaginas || FContandoPaginas)
        return;
    FContandoPaginas = true;
    try {
        PageCount = Preparar();
    } catch (...) {
        // The flag is cleared on failure as well; left on, it would make every later run of this
        // object skip the count.
        FContandoPaginas = false;
        throw;
    }
    FContandoPaginas = false;
}

bool TRelatorioPadrao::NomeImpresso() const
{
    // An enabled but empty name takes no room, so it does not push the user line down to a second
    // line.
    return NomeRelatorio.Enabled && !NomeRelatorio.Caption.isEmpty();
}

bool TRelatorioPadrao::RodapeEmDuasLinhas() const
{
    // Two lines are needed only when both the name and the user line print; alone, either one uses
    // the first line. AdicionarMolduraPadrao and padrao_Rodape repeat this condition and have to
    // agree with it.
    return QRLabelUsuarioFixo.Enabled && NomeImpresso();
}

double TRelatorioPadrao::AlturaCabecalhoPagina() const
{
    return padrao_AlturaCabecalho;
}

void TRelatorioPadrao::DesenharCabecalhoPagina(TPaginaRelatorio &pagina, const QRectF &area)
{
    const double largura = area.width();
    // The margin is taken from both sides to keep the titles centred on the sheet: an area 190 mm
    // wide leaves 190 - 2 * 28 = 134 mm.
    const double larguraTitulos = largura - 2 * padrao_MargemTitulos;
    const auto titulo = [&](const TElementoRelatorio &elemento, double y, double altura, const QFont &fonte) {
        if (elemento.Enabled)
            pagina.Texto(QRectF(padrao_MargemTitulos, y, larguraTitulos, altura), elemento.Caption, fonte,
                         Qt::AlignCenter);
    };

    if (Logotipo.Enabled)
        pagina.Imagem(QRectF(0, 0.5, padrao_LadoLogotipo, padrao_LadoLogotipo), Logotipo.Picture);
    // Each row starts where the one above ends: 0 + 5.5 = 5.5, then 9.5, 13.5 and 17.5. A row that
    // is switched off leaves its space empty, as the others do not move up. The heights count from
    // 0 and not from area.top(), so the header belongs at the top of the printable area.
    titulo(lbltitulo1, 0, 5.5, FonteRelatorio(12, true));
    titulo(lblSlogan, 5.5, 4, FonteRelatorio(8, false, true));
    titulo(lblTitulo2, 9.5, 4, FonteRelatorio(9));
    titulo(lblTitulo3, 13.5, 4, FonteRelatorio(9));
    titulo(lblNome, 17.5, 4.5, FonteRelatorio(10));
    // The report title has no switch: it prints under the module's banner too, when the rows above
    // it are off.
    pagina.Texto(QRectF(0, 22.5, largura, 5.5), ReportTitle, FonteRelatorio(11, true), Qt::AlignCenter);
    if (lblDATA.Enabled)
        pagina.Texto(QRectF(largura - padrao_MargemTitulos, 0, padrao_MargemTitulos, 4), lblDATA.Caption,
                     FonteRelatorio(8), Qt::AlignRight | Qt::AlignVCenter);
    if (QRShape1.Enabled)
        pagina.Linha(padrao_PosicaoRegua, 0, largura, padrao_Pena3);
}

double TRelatorioPadrao::AlturaRodapePagina() const
{
    // The height follows the current switches, so turning the name or the user line on or off also
    // changes the room left for the page's body.
    return RodapeEmDuasLinhas() ? padrao_AlturaRodapeDuplo : padrao_AlturaRodape;
}

// Left: the report's name and, on a second line or alone, the user line.
// Centre: the page number. Right: the descendants' expression and the
// test-database mark.
void TRelatorioPadrao::DesenharRodapePagina(TPaginaRelatorio &pagina, const QRectF &area)
{
    const double largura = area.width();
    const QFont fonte = FonteRelatorio(8);
    const QRectF linha1(0, area.top() + 1.5, largura, padrao_AlturaLinhaRodape);
    const QRectF linha2 = linha1.translated(0, padrao_AlturaLinhaRodape + 0.5);

    // Placed half its thickness below the top edge, at 0.25 mm, so that a stroke centred on this
    // position stays inside the footer.
    if (QRShape2.Enabled)
        pagina.Linha(area.top() + padrao_Pena2 / 2, 0, largura, padrao_Pena2);
    if (NomeImpresso())
        pagina.Texto(linha1, NomeRelatorio.Caption, fonte);
    if (QRLabelUsuarioFixo.Enabled)
        pagina.Texto(RodapeEmDuasLinhas() ? linha2 : linha1, QRLabelUsuarioFixo.Caption, fonte);

    if (QRSysData_Pagina.Enabled) {
        // The text is built in order: number, caption before it, total after it. With the caption
        // "Folha", page 3 of 12 gives "Folha 3/12".
        QString texto = QString::number(pagina.Numero());
        if (!QRSysData_Pagina.Caption.isEmpty())
            texto = QRSysData_Pagina.Caption + u' ' + texto;
        texto = QRSysData_PaginaPrint(texto);
        pagina.Texto(linha1, texto, fonte, Qt::AlignCenter);
        // Where the centred text ends: in a width of 190 mm a text of 10 mm ends at (190 + 10) / 2
        // = 100. The total in words starts there, so texto has to be measured in its final form
        // and in the same font.
        const double fimTexto = (largura + pagina.LarguraTexto(texto, fonte)) / 2;
        DesenharTotalPaginas(pagina, fimTexto, linha1.top());
    }

    // The mark goes to the right of the first line and the descendants' expression to the right of
    // the second, so the two do not overlap.
    DesenharMarcaBancoTeste(pagina, linha1);
    if (QRExpr5.Enabled && !QRExpr5.Caption.isEmpty())
        pagina.Texto(linha2, QRExpr5.Caption, fonte, Qt::AlignRight | Qt::AlignVCenter);

    if (QRShape4.Enabled)
        pagina.Linha(area.bottom() - padrao_Pena1 / 2, 0, largura, padrao_Pena1);
}

double TRelatorioPadrao::AlturaSumario() const
{
    return padrao_AlturaSumario;
}

void TRelatorioPadrao::DesenharSumario(TPaginaRelatorio &pagina, const QRectF &area)
{
    const QFont fonte = FonteRelatorio(9);
    double x = 0;
    // The label starts after the measured count plus a gap of 1.5 mm: a count 6 mm wide puts it at
    // 7.5. With the count off it starts at the left edge. The measure uses the bold font the count
    // is drawn in.
    if (ContagemRegistros().Enabled) {
        const QString contagem = QString::number(RegistrosImpressos());
        pagina.Texto(QRectF(0, area.top(), area.width(), area.height()), contagem, FonteRelatorio(9, true));
        x = pagina.LarguraTexto(contagem, FonteRelatorio(9, true)) + 1.5;
    }
    if (lblqreg.Enabled)
        pagina.Texto(QRectF(x, area.top(), area.width() - x, area.height()), lblqreg.Caption, fonte);
}

// ---- Portrait base

TQ_Padrao::TQ_Padrao()
    : TRelatorioPadrao(QPageLayout::Portrait)
{
    Usar_Imagem = padrao_LerUsarImagem();
    // The banner stands in for titles, logo and date, so these are switched off after the base
    // constructor has filled them. AplicarOpcoesImpressao never switches them on again. The report
    // title and the rule under it stay.
    if (padrao_Sim(Usar_Imagem)) {
        QRDBImage_Padrao.Enabled = true;
        QRDBImage_Padrao.Picture = padrao_LerFaixaModulo();
        for (TElementoRelatorio *elemento : {&lbltitulo1, &lblSlogan, &lblTitulo2, &lblTitulo3, &lblNome, &lblDATA})
            elemento->Enabled = false;
        Logotipo.Enabled = false;
    }

    // The production database gives an empty mark, and the element is then left as it was.
    const QString marca = MarcaBancoTeste(AliasBancoPrincipal());
    if (!marca.isEmpty()) {
        qlblBdTeste.Caption = marca;
        qlblBdTeste.Enabled = true;
    }
}

// With the total in words (" de N") on, the page text keeps no "/N": both
// would say the same.
QString TQ_Padrao::QRSysData_PaginaPrint(const QString &texto) const
{
    if (QRLabel_Pagina.Enabled)
        return texto;
    return TRelatorioPadrao::QRSysData_PaginaPrint(texto);
}

void TQ_Padrao::DesenharCabecalhoPagina(TPaginaRelatorio &pagina, const QRectF &area)
{
    // The banner is drawn first, so that whatever the base still draws comes on top of it.
    if (QRDBImage_Padrao.Enabled)
        pagina.Imagem(QRectF(0, 0, area.width(), padrao_AlturaFaixa), QRDBImage_Padrao.Picture);
    TRelatorioPadrao::DesenharCabecalhoPagina(pagina, area);
}

void TQ_Padrao::DesenharTotalPaginas(TPaginaRelatorio &pagina, double x, double y)
{
    // x is the end of the page number as measured by DesenharRodapePagina; the caption brings its
    // own leading space (" de 12").
    if (QRLabel_Pagina.Enabled)
        pagina.Texto(QRectF(x, y, pagina.Largura() / 4, padrao_AlturaLinhaRodape), QRLabel_Pagina.Caption,
                     FonteRelatorio(8));
}

void TQ_Padrao::DesenharMarcaBancoTeste(TPaginaRelatorio &pagina, const QRectF &linha)
{
    if (qlblBdTeste.Enabled)
        pagina.Texto(linha, qlblBdTeste.Caption, FonteRelatorio(8, true), Qt::AlignRight | Qt::AlignVCenter);
}

// ---- Landscape base

TQ_Padrao_L::TQ_Padrao_L()
    : TRelatorioPadrao(QPageLayout::Landscape)
{
}

// ---- Alias and workstation options

QString AliasBancoPrincipal()
{
    // The alias of BancoSQL wins when one is set; AliasFisico is the fallback.
    return BancoSQL.Alias.isEmpty() ? AliasFisico : BancoSQL.Alias;
}

QString MarcaBancoTeste(const QString &alias)
{
    // Letter case does not matter here or in the prefix below, so "qelm2000" is production as
    // well.
    if (alias.toUpper() == padrao_AliasProducao)
        return QString();
    const QString prefixo = padrao_AliasProducao + u'_';
    // "QELM2000_TREINO" gives "TREINO ", and an alias without the prefix, such as "TREINO", gives
    // the same; the space at the end belongs to the mark.
    const QString nome = alias.startsWith(prefixo, Qt::CaseInsensitive) ? alias.mid(prefixo.size()) : alias;
    return nome + u' ';
}

QString ArquivoConfiguracaoLocal()
{
    return QDir(Info.Caminho).filePath(QStringLiteral("QelmConf.ini"));
}

// Call this once the report's captions and switches are set and before it is drawn or turned into
// bands. The ImpData, ImpSumario, ImpPag and ImpNome options can only switch parts off: a missing
// key counts as "S", any value other than "S" as no, and a part the report itself switched off
// stays off.
void AplicarOpcoesImpressao(TRelatorioPadrao &relatorio, const TArquivoIni &configuracao)
{
    const QString secao = QStringLiteral("IMPRESSORA");
    const auto ligado = [&](const char *chave) {
        return configuracao.Ler(secao, QLatin1String(chave), QStringLiteral("S")) == QLatin1String("S");
    };

    if (!ligado("ImpData"))
        relatorio.lblDATA.Enabled = false;
    if (!ligado("ImpSumario")) {
        relatorio.ContagemRegistros().Enabled = false;
        relatorio.lblqreg.Enabled = false;
    }
    if (!ligado("ImpPag"))
        relatorio.QRSysData_Pagina.Enabled = false;
    if (!ligado("ImpNome"))
        relatorio.NomeRelatorio.Enabled = false;

    // Only the portrait base has the total in words; a landscape report also keeps the date text
    // its constructor wrote.
    if (auto *retrato = dynamic_cast<TQ_Padrao *>(&relatorio)) {
        if (retrato->lblDATA.Enabled) {
            QString formato = QStringLiteral("dd/MM/yyyy");
            if (configuracao.Ler(secao, QStringLiteral("ImpHora"), QStringLiteral("N")) == QLatin1String("S"))
                formato += QStringLiteral(" hh:mm");
            retrato->lblDATA.Caption = ServerNow().toString(formato);
        }
        // Cleared first, so that applying the options again does not keep a total from an earlier
        // call.
        retrato->QRLabel_Pagina.Enabled = false;
        if (retrato->QRSysData_Pagina.Enabled
            && padrao_Sim(ParametroValor(QStringLiteral("IMPTOTPG"), Info.Modulo, QStringLiteral("N")))) {
            retrato->QRLabel_Pagina.Enabled = true;
            // Preparar runs the report to learn its page count, after the options above have
            // switched their parts off. The number is then fixed text: a later change that adds or
            // removes pages needs this function called again.
            retrato->QRLabel_Pagina.Caption = QStringLiteral(" de %1").arg(retrato->Preparar());
        }
    }
    // A landscape report without a name has its name switched off; a
    // portrait one keeps it on, empty.
    const bool nomeLigado = relatorio.Paisagem() ? relatorio.NomeImpresso() : relatorio.NomeRelatorio.Enabled;
    // The footer's upper rule needs both the name and the page number on; this replaces whatever
    // the report had set for it.
    relatorio.QRShape2.Enabled = nomeLigado && relatorio.QRSysData_Pagina.Enabled;
}

// ---- The frame as layout bands

namespace {

TComponenteLayout padrao_Regua(double y, double largura, double espessura)
{
    TComponenteLayout c = TComponenteLayout::Linha(QPointF(0, y), QPointF(largura, y));
    c.Espessura = espessura;
    return c;
}

TComponenteLayout padrao_Figura(const QImage &imagem, const QRectF &caixa)
{
    TComponenteLayout c;
    c.Tipo = TTipoComponente::Imagem;
    // The picture is carried as PNG data inside the component, so the layout does not depend on
    // the report object afterwards.
    c.Png = TComponenteLayout::PngDe(imagem);
    c.Caixa = caixa;
    return c;
}

// The band counterpart of DesenharCabecalhoPagina, with the same boxes, sizes and conditions, each
// enabled element becoming one component. Disabled elements are left out altogether, so they
// cannot be switched on later in the layout.
void padrao_Cabecalho(TBandaLayout &banda, const TRelatorioPadrao &base, double largura)
{
    QList<TComponenteLayout> &c = banda.Componentes;
    const Qt::Alignment centro = Qt::AlignCenter;
    if (const auto *retrato = dynamic_cast<const TQ_Padrao *>(&base); retrato && retrato->QRDBImage_Padrao.Enabled)
        c.append(padrao_Figura(retrato->QRDBImage_Padrao.Picture, QRectF(0, 0, largura, padrao_AlturaFaixa)));
    if (base.Logotipo.Enabled)
        c.append(padrao_Figura(base.Logotipo.Picture, QRectF(0, 0.5, padrao_LadoLogotipo, padrao_LadoLogotipo)));
    const double larguraTitulos = largura - 2 * padrao_MargemTitulos;
    const auto titulo = [&](const TElementoRelatorio &elemento, double y, double altura, double pontos, bool negrito,
                            bool italico = false) {
        if (!elemento.Enabled)
            return;
        const QRectF caixa(padrao_MargemTitulos, y, larguraTitulos, altura);
        TComponenteLayout texto = TComponenteLayout::Rotulo(elemento.Caption, caixa, pontos, negrito, centro);
        texto.Italico = italico;
        c.append(texto);
    };
    titulo(base.lbltitulo1, 0, 5.5, 12, true);
    titulo(base.lblSlogan, 5.5, 4, 8, false, true);
    titulo(base.lblTitulo2, 9.5, 4, 9, false);
    titulo(base.lblTitulo3, 13.5, 4, 9, false);
    titulo(base.lblNome, 17.5, 4.5, 10, false);
    TComponenteLayout tituloRelatorio =
        TComponenteLayout::Rotulo(QString(), QRectF(0, 22.5, largura, 5.5), 11, true, centro);
    // The title is a system field and not fixed text; AdicionarMolduraPadrao hands over the title
    // itself in layout.Titulo.
    tituloRelatorio.Tipo = TTipoComponente::Sistema;
    tituloRelatorio.Texto = QStringLiteral("titulo");
    c.append(tituloRelatorio);
    if (base.lblDATA.Enabled)
        c.append(TComponenteLayout::Rotulo(base.lblDATA.Caption,
                                           QRectF(largura - padrao_MargemTitulos, 0, padrao_MargemTitulos, 4), 8, false,
                                           Qt::AlignRight | Qt::AlignVCenter));
    if (base.QRShape1.Enabled)
        c.append(padrao_Regua(padrao_PosicaoRegua, largura, padrao_Pena3));
}

// The band counterpart of DesenharRodapePagina. Heights count from the top of the band, so
// area.top() does not appear here.
void padrao_Rodape(TBandaLayout &banda, const TRelatorioPadrao &base, double largura)
{
    QList<TComponenteLayout> &c = banda.Componentes;
    const bool duasLinhas = base.QRLabelUsuarioFixo.Enabled && base.NomeImpresso();
    const QRectF linha1(0, 1.5, largura, padrao_AlturaLinhaRodape);
    const QRectF linha2 = linha1.translated(0, padrao_AlturaLinhaRodape + 0.5);
    const Qt::Alignment esquerda = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    const auto *retrato = dynamic_cast<const TQ_Padrao *>(&base);

    if (base.QRShape2.Enabled)
        c.append(padrao_Regua(padrao_Pena2 / 2, largura, padrao_Pena2));
    if (base.NomeImpresso())
        c.append(TComponenteLayout::Rotulo(base.NomeRelatorio.Caption, linha1, 8, false, esquerda));
    if (base.QRLabelUsuarioFixo.Enabled)
        c.append(TComponenteLayout::Rotulo(base.QRLabelUsuarioFixo.Caption, duasLinhas ? linha2 : linha1, 8, false,
                                           esquerda));
    if (base.QRSysData_Pagina.Enabled) {
        const bool deN = retrato && retrato->QRLabel_Pagina.Enabled;
        TComponenteLayout pagina = TComponenteLayout::Rotulo(QString(), linha1, 8, false, Qt::AlignCenter);
        pagina.Tipo = TTipoComponente::Sistema;
        // "pagina/paginas" is used only with the total on and no total in words; otherwise the
        // field is "pagina", as " de N" follows it in a label of its own.
        pagina.Texto = base.ExibirTotalPaginas && !deN ? QStringLiteral("pagina/paginas") : QStringLiteral("pagina");
        // The caption becomes a mask with a place for the number: "Folha" gives "Folha %1".
        // Without a caption the mask keeps its default.
        if (!base.QRSysData_Pagina.Caption.isEmpty())
            pagina.Mascara = base.QRSysData_Pagina.Caption + QStringLiteral(" %1");
        c.append(pagina);
        // The number's width is not measured here, so the label starts at a fixed 8 mm right of
        // the centre: in a width of 190 mm at 103, with a box of 47.5 mm.
        if (deN)
            c.append(TComponenteLayout::Rotulo(retrato->QRLabel_Pagina.Caption,
                                               QRectF(largura / 2 + 8, linha1.top(), largura / 4,
                                                      padrao_AlturaLinhaRodape),
                                               8, false, esquerda));
    }
    if (retrato && retrato->qlblBdTeste.Enabled)
        c.append(TComponenteLayout::Rotulo(retrato->qlblBdTeste.Caption, linha1, 8, true, direita));
    if (base.QRExpr5.Enabled && !base.QRExpr5.Caption.isEmpty())
        c.append(TComponenteLayout::Rotulo(base.QRExpr5.Caption, linha2, 8, false, direita));
    // Measured from the bottom of the band, 12 - 0.13 = 11.87 mm with two lines, so the caller has
    // to set Banda.Altura before calling this.
    if (base.QRShape4.Enabled)
        c.append(padrao_Regua(banda.Banda.Altura - padrao_Pena1 / 2, largura, padrao_Pena1));
}

void padrao_Sumario(TBandaLayout &banda, TRelatorioPadrao &base, double largura)
{
    QList<TComponenteLayout> &c = banda.Componentes;
    double x = 0;
    if (base.ContagemRegistros().Enabled) {
        // The count is a field without a known width here, so it gets a fixed 20 mm and the label
        // starts after it, where DesenharSumario measures the number instead.
        TComponenteLayout contagem =
            TComponenteLayout::Rotulo(QString(), QRectF(0, 0, 20, padrao_AlturaSumario), 9, true);
        contagem.Tipo = TTipoComponente::Sistema;
        contagem.Texto = QStringLiteral("registros");
        c.append(contagem);
        x = 20;
    }
    if (base.lblqreg.Enabled)
        c.append(TComponenteLayout::Rotulo(base.lblqreg.Caption, QRectF(x, 0, largura - x, padrao_AlturaSumario), 9));
}

} // namespace

// Puts the frame around the bands already in the layout: the header goes before them, the footer
// and the summary after. Captions and switches are copied as they are now, so later changes to
// base do not reach the layout. Each call adds three more bands, so call it once for a layout.
void AdicionarMolduraPadrao(TLayoutDocumento &layout, TRelatorioPadrao &base)
{
    const QPageLayout &pagina = base.Pagina;
    const QSizeF folha = pagina.fullRect(QPageLayout::Millimeter).size();
    // The sheet as it stands: a landscape layout gives its size lying, as
    // the base's full rectangle already is.
    layout.Paisagem = pagina.orientation() == QPageLayout::Landscape;
    layout.Largura = folha.width();
    layout.Altura = folha.height();
    layout.Margens = pagina.margins(QPageLayout::Millimeter);
    layout.Titulo = base.ReportTitle;
    // The bands span the printable width and not the sheet's: with margins of 10 mm on each side,
    // a sheet 210 mm wide gives 190.
    const double largura = pagina.paintRect(QPageLayout::Millimeter).width();

    TBandaLayout cabecalho;
    cabecalho.Banda.Tipo = TTipoBanda::CabecalhoPagina;
    cabecalho.Banda.Nome = QStringLiteral("CabecalhoPadrao");
    cabecalho.Banda.Altura = padrao_AlturaCabecalho;
    padrao_Cabecalho(cabecalho, base, largura);
    layout.Bandas.prepend(cabecalho);

    TBandaLayout rodape;
    rodape.Banda.Tipo = TTipoBanda::RodapePagina;
    rodape.Banda.Nome = QStringLiteral("RodapePadrao");
    const bool duasLinhas = base.QRLabelUsuarioFixo.Enabled && base.NomeImpresso();
    // The height is set before padrao_Rodape runs, because the lower rule is placed from it.
    rodape.Banda.Altura = duasLinhas ? padrao_AlturaRodapeDuplo : padrao_AlturaRodape;
    padrao_Rodape(rodape, base, largura);
    layout.Bandas.append(rodape);

    TBandaLayout sumario;
    sumario.Banda.Tipo = TTipoBanda::Sumario;
    sumario.Banda.Nome = QStringLiteral("SumarioPadrao");
    sumario.Banda.Altura = padrao_AlturaSumario;
    sumario.Banda.PresaAoRodape = true;
    padrao_Sumario(sumario, base, largura);
    layout.Bandas.append(sumario);
}
