/*
 * Converts a layout between its objects in memory and the stored XML. Gravar passes the document
 * to TEscritorLayout, which writes page, variables, queries and bands in turn; Ler passes the
 * bytes to TLeitorLayout, which walks the same elements and throws on the first thing it does not
 * accept. Both sides share the name tables and the number format below, so a new kind or choice
 * needs its entry there to survive a round trip. The writer leaves out many empty, false or
 * default values, and the reader puts the defaults back. The rest builds components and bands in
 * code and turns the page set-up into a QPageLayout.
 */
#include "LayoutDocumento.h"

#include "Excecoes.h"
#include "ExecutorSQL.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <utility>

TComponenteLayout TComponenteLayout::Rotulo(const QString &texto, const QRectF &caixa, double pontos, bool negrito,
                                             Qt::Alignment alinhamento)
{
    TComponenteLayout c;
    c.Tipo = TTipoComponente::Rotulo;
    c.Texto = texto;
    c.Caixa = caixa;
    c.Tamanho = pontos;
    c.Negrito = negrito;
    c.Alinhamento = alinhamento;
    return c;
}

TComponenteLayout TComponenteLayout::CampoDe(const QString &dados, const QString &campo, const QRectF &caixa,
                                              double pontos, Qt::Alignment alinhamento, const QString &mascara)
{
    TComponenteLayout c;
    c.Tipo = TTipoComponente::Campo;
    // An empty data set name still leaves the dot: "ITENS" and "QTD" give "ITENS.QTD", while ""
    // and "QTD" give ".QTD".
    c.Nome = dados + u'.' + campo;
    c.Dados = dados;
    c.Campo = campo;
    c.Caixa = caixa;
    c.Tamanho = pontos;
    c.Alinhamento = alinhamento;
    c.Mascara = mascara;
    return c;
}

TComponenteLayout TComponenteLayout::Linha(const QPointF &de, const QPointF &ate)
{
    TComponenteLayout c;
    c.Tipo = TTipoComponente::Forma;
    c.Forma = TPaginaRelatorio::TForma::Linha;
    // The box carries the two ends, with width and height as the differences: from (0, 5) to (190,
    // 5) it is 190 wide and 0 high.
    c.Caixa = QRectF(de, ate);
    return c;
}

QByteArray TComponenteLayout::PngDe(const QImage &imagem)
{
    QByteArray bytes;
    QBuffer saida(&bytes);
    saida.open(QIODevice::WriteOnly);
    // A null image saves nothing, so the result is then an empty array, which the writer treats as
    // no picture.
    imagem.save(&saida, "PNG");
    return bytes;
}

namespace {

// Written into the root element and compared exactly on reading; changing it would make the
// layouts already stored unreadable.
const QString layout_Formato = QStringLiteral("KOLT-LAYOUT");

// The names the stored form gives to kinds and choices.
const QList<std::pair<TTipoBanda, QString>> &layout_TiposBanda()
{
    // Built at the first call and kept, so the reference returned stays valid. These texts are the
    // stored form: renaming one makes layouts that use the old name unreadable.
    static const QList<std::pair<TTipoBanda, QString>> tipos{
        {TTipoBanda::Titulo, QStringLiteral("titulo")},
        {TTipoBanda::CabecalhoPagina, QStringLiteral("cabecalhoPagina")},
        {TTipoBanda::CabecalhoColuna, QStringLiteral("cabecalhoColuna")},
        {TTipoBanda::CabecalhoGrupo, QStringLiteral("cabecalhoGrupo")},
        {TTipoBanda::Detalhe, QStringLiteral("detalhe")},
        {TTipoBanda::SubDetalhe, QStringLiteral("subDetalhe")},
        {TTipoBanda::Filha, QStringLiteral("filha")},
        {TTipoBanda::RodapeGrupo, QStringLiteral("rodapeGrupo")},
        {TTipoBanda::RodapePagina, QStringLiteral("rodapePagina")},
        {TTipoBanda::Sumario, QStringLiteral("sumario")},
    };
    return tipos;
}

const QList<std::pair<TTipoComponente, QString>> &layout_TiposComponente()
{
    // These names serve as the XML element names of the components, so each must also be a valid
    // XML name.
    static const QList<std::pair<TTipoComponente, QString>> tipos{
        {TTipoComponente::Rotulo, QStringLiteral("Rotulo")},
        {TTipoComponente::Campo, QStringLiteral("Campo")},
        {TTipoComponente::Expressao, QStringLiteral("Expressao")},
        {TTipoComponente::Sistema, QStringLiteral("Sistema")},
        {TTipoComponente::Memo, QStringLiteral("Memo")},
        {TTipoComponente::Imagem, QStringLiteral("Imagem")},
        {TTipoComponente::CodigoBarras, QStringLiteral("CodigoBarras")},
        {TTipoComponente::Forma, QStringLiteral("Forma")},
        {TTipoComponente::CaixaMarcar, QStringLiteral("CaixaMarcar")},
    };
    return tipos;
}

const QList<std::pair<Qt::Alignment, QString>> &layout_Alinhamentos()
{
    // An entry is found by the whole combination of flags, so both the horizontal and the vertical
    // part have to be equal.
    static const QList<std::pair<Qt::Alignment, QString>> alinhamentos{
        {Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("esquerda")},
        {Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("centro")},
        {Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("direita")},
        {Qt::AlignJustify | Qt::AlignVCenter, QStringLiteral("justificado")},
        {Qt::AlignLeft | Qt::AlignTop, QStringLiteral("esquerdaTopo")},
        {Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("centroTopo")},
        {Qt::AlignRight | Qt::AlignTop, QStringLiteral("direitaTopo")},
    };
    return alinhamentos;
}

const QList<std::pair<TPaginaRelatorio::TAjuste, QString>> &layout_Ajustes()
{
    static const QList<std::pair<TPaginaRelatorio::TAjuste, QString>> ajustes{
        {TPaginaRelatorio::TAjuste::Proporcional, QStringLiteral("proporcional")},
        {TPaginaRelatorio::TAjuste::Esticar, QStringLiteral("esticar")},
        {TPaginaRelatorio::TAjuste::Centralizar, QStringLiteral("centralizar")},
    };
    return ajustes;
}

const QList<std::pair<TPaginaRelatorio::TForma, QString>> &layout_Formas()
{
    static const QList<std::pair<TPaginaRelatorio::TForma, QString>> formas{
        {TPaginaRelatorio::TForma::Retangulo, QStringLiteral("retangulo")},
        {TPaginaRelatorio::TForma::Linha, QStringLiteral("linha")},
        {TPaginaRelatorio::TForma::Elipse, QStringLiteral("elipse")},
    };
    return formas;
}

// The largest length a layout may give (a sheet, a band, a component, a
// position), in millimetres.
constexpr double layout_MaximoMm = 10000;

EKoltErro layout_Ilegivel()
{
    // Returns the exception instead of throwing it, so that the caller writes the throw and the
    // compiler sees that the path ends there.
    return EKoltErro(MensagemFormatoLayout());
}

template <class T>
QString layout_Nome(const QList<std::pair<T, QString>> &tabela, T valor)
{
    // Scans in table order. A value without an entry takes the name of the first one, so the first
    // entry of each table also serves as the fallback, and a table must not be empty.
    for (const auto &[item, nome] : tabela) {
        if (item == valor)
            return nome;
    }
    return tabela.first().second;
}

template <class T>
T layout_Valor(const QList<std::pair<T, QString>> &tabela, const QString &nome)
{
    // Unlike layout_Nome, an unknown name has no fallback here: it refuses the whole layout.
    // Letter case is ignored, so "Detalhe" and "detalhe" give the same band kind.
    for (const auto &[item, texto] : tabela) {
        if (texto.compare(nome, Qt::CaseInsensitive) == 0)
            return item;
    }
    throw layout_Ilegivel();
}

QString layout_Numero(double valor)
{
    return QString::number(valor, 'g', 12);
}

// ---- Writing

class TEscritorLayout
{
public:
    // The writer keeps a pointer to the array, which therefore has to outlive it.
    explicit TEscritorLayout(QByteArray &bytes) : X(&bytes) { X.setAutoFormatting(true); }

    void Documento(const TLayoutDocumento &layout);

private:
    void Texto(const QString &nome, const QString &valor)
    {
        // An empty text is left out; the reader gets an empty string for a missing attribute, so
        // nothing is lost.
        if (!valor.isEmpty())
            X.writeAttribute(nome, valor);
    }
    // Numbers are written even when zero, so a stored layout does not depend on the reader's
    // defaults for them.
    void Numero(const QString &nome, double valor) { X.writeAttribute(nome, layout_Numero(valor)); }
    void Sim(const QString &nome, bool valor)
    {
        // Just true is written, as "S"; a missing attribute reads as false. A flag whose default
        // were true could not be stored this way.
        if (valor)
            X.writeAttribute(nome, QStringLiteral("S"));
    }
    void Banda(const TBandaLayout &banda);
    void Componente(const TComponenteLayout &c);

    QXmlStreamWriter X;
};

void TEscritorLayout::Documento(const TLayoutDocumento &layout)
{
    X.writeStartDocument();
    X.writeStartElement(QStringLiteral("Layout"));
    // Attributes have to be written right after their start element, before any child or text, as
    // the stream closes the start tag at that point.
    X.writeAttribute(QStringLiteral("formato"), layout_Formato);
    X.writeAttribute(QStringLiteral("versao"), QString::number(TLayoutDocumento::Versao));
    Texto(QStringLiteral("titulo"), layout.Titulo);

    X.writeStartElement(QStringLiteral("Pagina"));
    Numero(QStringLiteral("largura"), layout.Largura);
    Numero(QStringLiteral("altura"), layout.Altura);
    Numero(QStringLiteral("margemEsquerda"), layout.Margens.left());
    Numero(QStringLiteral("margemSuperior"), layout.Margens.top());
    Numero(QStringLiteral("margemDireita"), layout.Margens.right());
    Numero(QStringLiteral("margemInferior"), layout.Margens.bottom());
    X.writeAttribute(QStringLiteral("orientacao"),
                     layout.Paisagem ? QStringLiteral("paisagem") : QStringLiteral("retrato"));
    X.writeEndElement();

    for (const TVariavelLayout &variavel : layout.Variaveis) {
        X.writeStartElement(QStringLiteral("Variavel"));
        X.writeAttribute(QStringLiteral("nome"), variavel.Nome);
        X.writeAttribute(QStringLiteral("texto"), variavel.Texto);
        X.writeEndElement();
    }
    for (const TConsultaLayout &consulta : layout.Consultas) {
        X.writeStartElement(QStringLiteral("Consulta"));
        X.writeAttribute(QStringLiteral("nome"), consulta.Nome);
        // writeCharacters escapes the markup characters, so a condition such as A < 5 is stored as
        // A &lt; 5 and comes back unchanged.
        X.writeCharacters(consulta.SQL);
        X.writeEndElement();
    }
    for (const TBandaLayout &banda : layout.Bandas)
        Banda(banda);
    X.writeEndElement();
    X.writeEndDocument();
}

void TEscritorLayout::Banda(const TBandaLayout &banda)
{
    const TBanda &b = banda.Banda;
    X.writeStartElement(QStringLiteral("Banda"));
    X.writeAttribute(QStringLiteral("tipo"), layout_Nome(layout_TiposBanda(), b.Tipo));
    Texto(QStringLiteral("nome"), b.Nome);
    Numero(QStringLiteral("altura"), b.Altura);
    Texto(QStringLiteral("dados"), b.Dados);
    Texto(QStringLiteral("camposMestre"), b.CamposMestre);
    Texto(QStringLiteral("camposDetalhe"), b.CamposDetalhe);
    Texto(QStringLiteral("grupo"), b.Grupo);
    Texto(QStringLiteral("imprimirSe"), b.ImprimirSe);
    Texto(QStringLiteral("pai"), b.Pai);
    Sim(QStringLiteral("expandir"), b.Expandir);
    Sim(QStringLiteral("manterJunto"), b.ManterJunto);
    Sim(QStringLiteral("manterComProxima"), b.ManterComProxima);
    Sim(QStringLiteral("repetir"), b.RepetirEmCadaPagina);
    Sim(QStringLiteral("presaAoRodape"), b.PresaAoRodape);
    // The components go inside the band's element, after its attributes; their order in the list
    // is the order in the XML and so the order after reading.
    for (const TComponenteLayout &componente : banda.Componentes)
        Componente(componente);
    X.writeEndElement();
}

void TEscritorLayout::Componente(const TComponenteLayout &c)
{
    // An untouched component to compare with, so that the default below is taken from the struct
    // and not repeated here.
    const TComponenteLayout padrao;
    X.writeStartElement(layout_Nome(layout_TiposComponente(), c.Tipo));
    Texto(QStringLiteral("nome"), c.Nome);
    Numero(QStringLiteral("x"), c.Caixa.x());
    Numero(QStringLiteral("y"), c.Caixa.y());
    Numero(QStringLiteral("largura"), c.Caixa.width());
    Numero(QStringLiteral("altura"), c.Caixa.height());
    Texto(QStringLiteral("texto"), c.Texto);
    Texto(QStringLiteral("dados"), c.Dados);
    Texto(QStringLiteral("campo"), c.Campo);
    Texto(QStringLiteral("mascara"), c.Mascara);
    X.writeAttribute(QStringLiteral("fonte"), c.Fonte);
    Numero(QStringLiteral("tamanho"), c.Tamanho);
    Sim(QStringLiteral("negrito"), c.Negrito);
    Sim(QStringLiteral("italico"), c.Italico);
    X.writeAttribute(QStringLiteral("alinhamento"), layout_Nome(layout_Alinhamentos(), c.Alinhamento));
    X.writeAttribute(QStringLiteral("cor"), c.Cor.name());
    // An invalid colour means transparent and must be left out: its name() would be "#000000",
    // which would read back as black.
    if (c.Fundo.isValid())
        X.writeAttribute(QStringLiteral("fundo"), c.Fundo.name());
    Texto(QStringLiteral("campoCor"), c.CampoCor);
    Texto(QStringLiteral("campoFundo"), c.CampoFundo);
    Sim(QStringLiteral("quebrar"), c.QuebrarLinhas);
    Sim(QStringLiteral("rico"), c.Rico);
    Sim(QStringLiteral("expandir"), c.Expandir);
    Sim(QStringLiteral("somar"), c.Somar);
    // Left out when it equals the default, so changing that default in the struct would also
    // change the stored layouts that rely on it.
    if (c.Ajuste != padrao.Ajuste)
        X.writeAttribute(QStringLiteral("ajuste"), layout_Nome(layout_Ajustes(), c.Ajuste));
    if (c.Tipo == TTipoComponente::CodigoBarras) {
        X.writeAttribute(QStringLiteral("codigo"), QStringLiteral("ITF"));
        Numero(QStringLiteral("larguraFina"), c.LarguraFina);
        Numero(QStringLiteral("razao"), c.Razao);
    }
    if (c.Tipo == TTipoComponente::Forma) {
        X.writeAttribute(QStringLiteral("forma"), layout_Nome(layout_Formas(), c.Forma));
        Numero(QStringLiteral("espessura"), c.Espessura);
    }
    Texto(QStringLiteral("valorMarcado"), c.ValorMarcado);
    // The picture is the text of the element, so it comes after the last attribute. Base64 keeps
    // its bytes within characters XML can hold.
    if (!c.Png.isEmpty())
        X.writeCharacters(QString::fromLatin1(c.Png.toBase64()));
    X.writeEndElement();
}

// ---- Reading

class TLeitorLayout
{
public:
    explicit TLeitorLayout(const QByteArray &bytes) : X(bytes) {}

    TLayoutDocumento Documento();

private:
    // Looks at the element the stream stands on. Texto, Sim, Numero and Medida therefore have to
    // be called before the stream moves to a child, a text or the end tag.
    QString Texto(const QString &nome) const { return X.attributes().value(nome).toString(); }
    bool Sim(const QString &nome) const { return Texto(nome).compare(QLatin1String("S"), Qt::CaseInsensitive) == 0; }
    double Numero(const QString &nome, double padrao) const
    {
        const QString texto = Texto(nome);
        // A missing and an empty attribute both give the default; a text that is not wholly a
        // number, such as "10mm", refuses the layout.
        if (texto.isEmpty())
            return padrao;
        bool ok = false;
        const double valor = texto.toDouble(&ok);
        if (!ok)
            throw layout_Ilegivel();
        return valor;
    }
    // A measure (millimetres, points, a ratio) between minimo and maximo;
    // anything else (not a number, infinite, out of range) is refused
    // naming where it stands.
    double Medida(const QString &nome, double padrao, double minimo, double maximo, const QString &onde) const
    {
        const double valor = Numero(nome, padrao);
        if (!std::isfinite(valor) || valor < minimo || valor > maximo)
            throw EKoltErro(QStringLiteral("O layout tem um valor inválido em %1, atributo %2: \"%3\" "
                                           "(aceito de %4 a %5).")
                                .arg(onde, nome, Texto(nome), layout_Numero(minimo), layout_Numero(maximo)));
        return valor;
    }
    void Pagina(TLayoutDocumento &layout);
    TBandaLayout Banda();
    TComponenteLayout Componente(const QString &nomeBanda);

    QXmlStreamReader X;
    // Components of the bands already finished; the band being read adds its own count to this one
    // while it grows.
    qsizetype FComponentes = 0;
};

TLayoutDocumento TLeitorLayout::Documento()
{
    TLayoutDocumento layout;
    // Moves to the root element first, as the name and the attributes exist just once the stream
    // stands on it.
    if (!X.readNextStartElement() || X.name() != QLatin1String("Layout") || Texto(QStringLiteral("formato")) != layout_Formato)
        throw layout_Ilegivel();
    bool ok = false;
    const int versao = Texto(QStringLiteral("versao")).toInt(&ok);
    // With Versao at 1, just "1" passes; a missing or non-numeric version leaves ok false and is
    // refused too.
    if (!ok || versao < 1 || versao > TLayoutDocumento::Versao)
        throw layout_Ilegivel();
    layout.Titulo = Texto(QStringLiteral("titulo"));

    while (X.readNextStartElement()) {
        if (X.name() == QLatin1String("Pagina")) {
            Pagina(layout);
        } else if (X.name() == QLatin1String("Variavel")) {
            layout.Variaveis.append({Texto(QStringLiteral("nome")), Texto(QStringLiteral("texto"))});
            // Moves past the end tag of the element. Without it the loop's next
            // readNextStartElement would meet that end tag, return false and drop the rest of the
            // layout silently.
            X.skipCurrentElement();
        } else if (X.name() == QLatin1String("Consulta")) {
            // A stored query is one SELECT, refused when read otherwise.
            const QString nome = Texto(QStringLiteral("nome"));
            // The name is read before this, since reading the text moves the stream to the end
            // tag, where there are no attributes.
            const QString sql = X.readElementText();
            TExecutorSQL::ConferirConsulta(sql);
            layout.Consultas.append({nome, sql});
        } else if (X.name() == QLatin1String("Banda")) {
            // Checked before the band is read: with 1000 bands already in the list, the next one
            // is refused without reading its components.
            if (layout.Bandas.size() >= TLayoutDocumento::LimiteBandas)
                throw EKoltErro(QStringLiteral("O layout tem bandas demais (mais de %1).")
                                    .arg(TLayoutDocumento::LimiteBandas));
            layout.Bandas.append(Banda());
            FComponentes += layout.Bandas.last().Componentes.size();
        } else {
            throw layout_Ilegivel();
        }
    }
    // The loops also stop when the XML is malformed or cut short, just as they do at a normal end.
    // Without this test a truncated document would pass as a shorter layout.
    if (X.hasError())
        throw layout_Ilegivel();
    return layout;
}

void TLeitorLayout::Pagina(TLayoutDocumento &layout)
{
    const QString onde = QStringLiteral("página");
    // A margin that is missing counts as 10 mm, the same as the default of the document.
    const auto margem = [&](const QString &nome) { return Medida(nome, 10, 0, layout_MaximoMm, onde); };
    // The value already in the layout is the default, so a page without sizes stays at 210 x 297.
    layout.Largura = Medida(QStringLiteral("largura"), layout.Largura, 0, layout_MaximoMm, onde);
    layout.Altura = Medida(QStringLiteral("altura"), layout.Altura, 0, layout_MaximoMm, onde);
    layout.Margens = QMarginsF(margem(QStringLiteral("margemEsquerda")), margem(QStringLiteral("margemSuperior")),
                               margem(QStringLiteral("margemDireita")), margem(QStringLiteral("margemInferior")));
    const QString orientacao = Texto(QStringLiteral("orientacao"));
    if (!orientacao.isEmpty() && orientacao != QLatin1String("retrato") && orientacao != QLatin1String("paisagem"))
        throw layout_Ilegivel();
    // A missing orientation gives portrait. The texts are compared exactly here, so "Paisagem" has
    // been refused above.
    layout.Paisagem = orientacao == QLatin1String("paisagem");
    // Medida accepts its lower limit, so a sheet of size 0 gets this far and is refused here.
    if (layout.Largura <= 0 || layout.Altura <= 0)
        throw layout_Ilegivel();
    X.skipCurrentElement();
}

TBandaLayout TLeitorLayout::Banda()
{
    TBandaLayout banda;
    TBanda &b = banda.Banda;
    b.Tipo = layout_Valor(layout_TiposBanda(), Texto(QStringLiteral("tipo")));
    b.Nome = Texto(QStringLiteral("nome"));
    // The name is read before the height so that the refusal of a bad height can tell which band
    // it stands in.
    b.Altura = Medida(QStringLiteral("altura"), 0, 0, layout_MaximoMm, QStringLiteral("banda %1").arg(b.Nome));
    b.Dados = Texto(QStringLiteral("dados"));
    b.CamposMestre = Texto(QStringLiteral("camposMestre"));
    b.CamposDetalhe = Texto(QStringLiteral("camposDetalhe"));
    b.Grupo = Texto(QStringLiteral("grupo"));
    b.ImprimirSe = Texto(QStringLiteral("imprimirSe"));
    b.Pai = Texto(QStringLiteral("pai"));
    b.Expandir = Sim(QStringLiteral("expandir"));
    b.ManterJunto = Sim(QStringLiteral("manterJunto"));
    b.ManterComProxima = Sim(QStringLiteral("manterComProxima"));
    b.RepetirEmCadaPagina = Sim(QStringLiteral("repetir"));
    b.PresaAoRodape = Sim(QStringLiteral("presaAoRodape"));
    while (X.readNextStartElement()) {
        // The limit holds over the whole layout: with 19990 components in earlier bands, this one
        // may take ten, and the eleventh is refused as 19990 + 10 reaches 20000.
        if (FComponentes + banda.Componentes.size() >= TLayoutDocumento::LimiteComponentes)
            throw EKoltErro(QStringLiteral("O layout tem componentes demais (mais de %1).")
                                .arg(TLayoutDocumento::LimiteComponentes));
        banda.Componentes.append(Componente(b.Nome));
    }
    return banda;
}

TComponenteLayout TLeitorLayout::Componente(const QString &nomeBanda)
{
    TComponenteLayout c;
    // The element's own name gives the kind, so an unknown element inside a band is refused by the
    // table lookup.
    c.Tipo = layout_Valor(layout_TiposComponente(), X.name().toString());
    c.Nome = Texto(QStringLiteral("nome"));
    const QString onde = c.Nome.isEmpty() ? QStringLiteral("um componente sem nome da banda %1").arg(nomeBanda)
                                          : QStringLiteral("componente %1 da banda %2").arg(c.Nome, nomeBanda);
    // A component may stand partly outside its band (the designer lets it
    // be dragged there), so its position may be negative; its size may not.
    const auto posicao = [&](const QString &nome) { return Medida(nome, 0, -layout_MaximoMm, layout_MaximoMm, onde); };
    const auto mm = [&](const QString &nome) { return Medida(nome, 0, 0, layout_MaximoMm, onde); };
    c.Caixa = QRectF(posicao(QStringLiteral("x")), posicao(QStringLiteral("y")), mm(QStringLiteral("largura")),
                     mm(QStringLiteral("altura")));
    c.Texto = Texto(QStringLiteral("texto"));
    c.Dados = Texto(QStringLiteral("dados"));
    c.Campo = Texto(QStringLiteral("campo"));
    c.Mascara = Texto(QStringLiteral("mascara"));
    // Assigned just when present, so that an absent font leaves the struct's default in place
    // instead of an empty name.
    if (!Texto(QStringLiteral("fonte")).isEmpty())
        c.Fonte = Texto(QStringLiteral("fonte"));
    c.Tamanho = Medida(QStringLiteral("tamanho"), c.Tamanho, 1, 1000, onde);
    c.Negrito = Sim(QStringLiteral("negrito"));
    c.Italico = Sim(QStringLiteral("italico"));
    if (!Texto(QStringLiteral("alinhamento")).isEmpty())
        c.Alinhamento = layout_Valor(layout_Alinhamentos(), Texto(QStringLiteral("alinhamento")));
    // An absent colour takes the default given, but a text that Qt cannot read as a colour refuses
    // the layout.
    const auto cor = [&](const QString &nome, const QColor &padrao) {
        const QString texto = Texto(nome);
        if (texto.isEmpty())
            return padrao;
        const QColor lida = QColor::fromString(texto);
        if (!lida.isValid())
            throw layout_Ilegivel();
        return lida;
    };
    c.Cor = cor(QStringLiteral("cor"), c.Cor);
    // The default is an invalid colour, which stands for a transparent background and matches what
    // the writer leaves out.
    c.Fundo = cor(QStringLiteral("fundo"), QColor());
    c.CampoCor = Texto(QStringLiteral("campoCor"));
    c.CampoFundo = Texto(QStringLiteral("campoFundo"));
    c.QuebrarLinhas = Sim(QStringLiteral("quebrar"));
    c.Rico = Sim(QStringLiteral("rico"));
    c.Expandir = Sim(QStringLiteral("expandir"));
    c.Somar = Sim(QStringLiteral("somar"));
    if (!Texto(QStringLiteral("ajuste")).isEmpty())
        c.Ajuste = layout_Valor(layout_Ajustes(), Texto(QStringLiteral("ajuste")));
    if (c.Tipo == TTipoComponente::CodigoBarras) {
        const QString codigo = Texto(QStringLiteral("codigo"));
        if (!codigo.isEmpty() && codigo.compare(QLatin1String("ITF"), Qt::CaseInsensitive) != 0)
            throw layout_Ilegivel();
        // The lower limits keep the bar width above zero and the ratio at 1 or more; zero is
        // refused with the message that names the component.
        c.LarguraFina = Medida(QStringLiteral("larguraFina"), c.LarguraFina, 0.01, 100, onde);
        c.Razao = Medida(QStringLiteral("razao"), c.Razao, 1, 100, onde);
    }
    if (c.Tipo == TTipoComponente::Forma) {
        if (!Texto(QStringLiteral("forma")).isEmpty())
            c.Forma = layout_Valor(layout_Formas(), Texto(QStringLiteral("forma")));
        c.Espessura = Medida(QStringLiteral("espessura"), c.Espessura, 0, 100, onde);
    }
    c.ValorMarcado = Texto(QStringLiteral("valorMarcado"));
    // The only content an element may hold is a stored picture.
    const QString conteudo = X.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).trimmed();
    // A child element inside a component raises an error in the read above, and so does malformed
    // XML; both end here.
    if (X.hasError())
        throw layout_Ilegivel();
    // The text was trimmed, so line breaks and indentation between the tags count as no content;
    // real text in a kind other than Imagem is refused.
    if (!conteudo.isEmpty()) {
        if (c.Tipo != TTipoComponente::Imagem)
            throw layout_Ilegivel();
        c.Png = QByteArray::fromBase64(conteudo.toLatin1());
    }
    return c;
}

} // namespace

QString MensagemFormatoLayout()
{
    return QStringLiteral("Layout gravado em um formato que o sistema não lê; refaça-o no designer de layouts.");
}

QPageLayout TLayoutDocumento::Pagina() const
{
    // The size is given as the sheet stands in the design; a landscape
    // layout gives it lying.
    const QSizeF retrato = Paisagem ? QSizeF(Altura, Largura) : QSizeF(Largura, Altura);
    // QPageSize takes the upright sheet and the orientation turns it. A landscape layout of 297 x
    // 210 thus passes 210 x 297 with Landscape; without the swap above it would be turned twice
    // and come out upright.
    return QPageLayout(QPageSize(retrato, QPageSize::Millimeter), Paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                       Margens, QPageLayout::Millimeter);
}

TBandaLayout &TLayoutDocumento::AdicionarBanda(TTipoBanda tipo, const QString &nome, double altura)
{
    TBandaLayout banda;
    banda.Banda.Tipo = tipo;
    banda.Banda.Nome = nome;
    banda.Banda.Altura = altura;
    Bandas.append(banda);
    // The reference points into Bandas, so adding another band may invalidate it; fill the band in
    // before the next call.
    return Bandas.last();
}

TBandaLayout *TLayoutDocumento::Banda(const QString &nome)
{
    // The first match wins when names repeat, and an empty name finds the first unnamed band. The
    // pointer belongs to the list and holds until Bandas changes.
    for (TBandaLayout &banda : Bandas) {
        if (banda.Banda.Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &banda;
    }
    return nullptr;
}

QByteArray TLayoutDocumento::Gravar() const
{
    QByteArray bytes;
    TEscritorLayout(bytes).Documento(*this);
    return bytes;
}

TLayoutDocumento TLayoutDocumento::Ler(const QByteArray &bytes)
{
    return TLeitorLayout(bytes).Documento();
}

bool TLayoutDocumento::EhPDF(const QByteArray &bytes)
{
    // Arrays shorter than four bytes, the empty one included, compare as different and give false;
    // "%pdf-" gives true.
    return bytes.left(4).toUpper() == "%PDF";
}
