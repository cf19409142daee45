/*
 * Builds a printable sheet of a table's records, laid out from the data dictionary. The
 * constructor reads the placed fields and their sections, copies the records into a data set in
 * memory and prepares the identification line. Montar then turns the ticked items into a layout of
 * bands and creates a report over it; Relatorio hands that report out and throws until Montar has
 * run. While the report moves over the records, a callback refills the occurrence and partner
 * lists from the key of the current record, so records, lists and report share one position.
 */
#include "FichaRegistro.h"

#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "DicionarioDados.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "Info.h"
#include "LeitorRTF.h"
#include "Q_Padrao.h"
#include "RelatorioLayout.h"
#include "TabelasModulo.h"

#include <algorithm>
#include <functional>

namespace {

// The sheet's measures. Positions of the edit page come in pixels at 96
// to the inch; the sheet works in millimetres.
double ficha_Mm(double pixels)
{
    // An inch is 25.4 mm, so a field 96 pixels wide becomes 25.4 mm and one pixel is about 0.2646
    // mm.
    return pixels * 25.4 / 96.0;
}

const QString ficha_Fonte = QStringLiteral("Times New Roman");
constexpr double ficha_PontosTitulo = 12;
constexpr double ficha_PontosTexto = 9;
// The height of one line of the title and of the texts (the report's
// labels size themselves to their font: 19 and 15 pixels).
const double ficha_AlturaTitulo = ficha_Mm(19);
// About 3.97 mm. Rows advance by 1.25 times this height, 4.96 mm, which leaves a gap of roughly 1
// mm between value boxes.
const double ficha_AlturaTexto = ficha_Mm(15);
const double ficha_RecuoTitulo = 2.1166667;     // 8 pixels from the margin
constexpr double ficha_TopoInicial = 0.5;
constexpr double ficha_ColunaValor = 50;        // line by line: values start here
// The code box starts at ficha_ColunaValor, so it ends at 50 + 18.26 = 68.26 mm, short of the
// description column at 70.90. Changing one of the three measures means checking the other two.
constexpr double ficha_LarguraCodigo = 18.25625;
constexpr double ficha_ColunaDescricao = 70.902083;
const QColor ficha_FundoValor(240, 240, 240);
// Printer margins of the sheet: 5 mm left and right, 6.3 mm top and bottom.
const QMarginsF ficha_Margens(5, 6.3, 5, 6.3);

// The name ties three places together: the record band's data, the identification value and the
// data set registered with the report. They must agree for the bands to find the records.
const QString ficha_TabelaRegistros = QStringLiteral("TB_Dados");

// Lookup fields: kinds 1 (descriptive table) and 2 (external table).
bool ficha_Codificado(const TLinhaFicha &linha)
{
    // The kind sits in the low four bits; higher bits are masked off before comparing. A TipoDado
    // of 18 gives 18 & 15 = 2 and still counts as an external lookup.
    const int tipo = linha.TipoDado & 15;
    return tipo == Dicionario::tcDescritivo || tipo == Dicionario::tcExterno;
}

bool ficha_DetalheSQL(const TLinhaFicha &linha)
{
    return (linha.TipoDado & 15) == Dicionario::tcDetalheSQL;
}

// Line by line only these types print.
bool ficha_ImprimePorLinhas(const TLinhaFicha &linha)
{
    // Types such as I, L and S are left out here although LinhaComLayout handles them. A field
    // whose type is blank in the dictionary carries a null character and is left out too.
    return QStringLiteral("CDEMNT").contains(linha.Tipo);
}

// A memo or rich-text value as the report's rich memo reads it: RTF as it
// is, anything else as plain text with its line breaks (never as markup).
QString ficha_TextoRico(const QVariant &valor)
{
    const QString texto = TextoDoCampo(valor);
    // Empty text goes back as it is, so that an empty value does not become a div with nothing in
    // it.
    if (texto.isEmpty() || TLeitorRTF::EhRTF(texto))
        return texto;
    // Escaping turns "a < b" into "a &lt; b", so the text shows as typed, and pre-wrap keeps its
    // line breaks and runs of spaces, which HTML would otherwise collapse.
    return QStringLiteral("<div style=\"white-space:pre-wrap\">") + texto.toHtmlEscaped() + QStringLiteral("</div>");
}

// Base of the other component helpers: ficha_Valor starts from it and ficha_Memo from ficha_Valor,
// so a change of font or alignment here reaches the labels, values and memos alike.
TComponenteLayout ficha_Texto(const QString &texto, const QRectF &caixa, bool negrito = false,
                              double pontos = ficha_PontosTexto)
{
    TComponenteLayout c = TComponenteLayout::Rotulo(texto, caixa, pontos, negrito, Qt::AlignLeft | Qt::AlignTop);
    c.Nome = texto;
    c.Fonte = ficha_Fonte;
    return c;
}

// A value box: the record's field on the grey background, no sizing to
// its text.
TComponenteLayout ficha_Valor(const QString &campo, const QRectF &caixa, const QString &dados = QString())
{
    // Starts from an empty text because the content comes from the field; the name, which
    // ficha_Texto took from the text, is replaced by the field's below. The list rows name their
    // own data set in dados, while the section boxes leave it empty.
    TComponenteLayout c = ficha_Texto(QString(), caixa);
    c.Tipo = TTipoComponente::Campo;
    c.Nome = campo;
    c.Campo = campo;
    c.Dados = dados;
    c.Fundo = ficha_FundoValor;
    return c;
}

TComponenteLayout ficha_Memo(const QString &campo, const QRectF &caixa, const QString &dados = QString())
{
    TComponenteLayout c = ficha_Valor(campo, caixa, dados);
    c.Tipo = TTipoComponente::Memo;
    c.Rico = true;
    c.QuebrarLinhas = true;
    return c;
}

// Lays out the dictionary rows of one section after another in bands
// chained to the record's band: each section (and each continued part) is
// a band of its own under the section's title.
class ficha_Secoes
{
public:
    // Keeps references to the layout and the records, so both must outlive this object.
    // MontarSecoes creates it as a local for a single pass.
    ficha_Secoes(TLayoutDocumento &layout, const TConjuntoDados &registros, double largura)
        : FLayout(layout), FRegistros(registros), FLargura(largura)
    {
    }

    // The band every record prints first; the sections follow it.
    void IniciarRegistro()
    {
        // The band has no height and no components; it carries the data set and gives the first
        // section a parent to chain to. It is created even when no section is ticked, since the
        // lists are sub-details of the record.
        TBandaLayout &registro = FLayout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Registro"), 0);
        registro.Banda.Dados = ficha_TabelaRegistros;
        FAnterior = registro.Banda.Nome;
    }

    // Opens a band and makes it the current one. The chain runs Registro, Secao1, Secao2 and so
    // on, each band having the one before as its parent; a continued part takes the next number as
    // well, so band names stay distinct although the printed title repeats.
    void Iniciar(const QString &nome, double margem)
    {
        FMargem = margem;
        FNomeSecao = nome;
        FBanda = &FLayout.AdicionarBanda(TTipoBanda::Filha, QStringLiteral("Secao%1").arg(++FNumero), 0);
        FBanda->Banda.Pai = FAnterior;
        FAnterior = FBanda->Banda.Nome;
        // The title box starts half a title line below 0.5 mm and is one line high. Moving on by
        // 1.5 lines lands exactly on its lower edge: 0.5 + 1.5 * 5.03 = 8.04 mm, where the rows
        // begin.
        FTopo = ficha_TopoInicial;
        const double x = FMargem + ficha_RecuoTitulo;
        FBanda->Componentes.append(ficha_Texto(nome + u':',
                                               QRectF(x, FTopo + ficha_AlturaTitulo / 2, FLargura - x, ficha_AlturaTitulo),
                                               true, ficha_PontosTitulo));
        FTopo += 1.5 * ficha_AlturaTitulo;
        // FTopoSecao stays fixed as the origin of the edit page positions, while FBaseSecao grows
        // with the rows. Starting both here gives a section without rows the height of its title.
        FTopoSecao = FBaseSecao = FTopo;
    }

    // The height is known only once the rows are placed, so it is set here; a band that is not
    // closed keeps the height 0 it was created with. Calls must pair with Iniciar, as FBanda is
    // null afterwards.
    void Terminar()
    {
        FBanda->Banda.Altura = FBaseSecao + 0.5;
        FBanda = nullptr;
    }

    // Line by line, the section begins again under its title after that
    // many printed rows while rows remain.
    void PorLinhas(const QList<TLinhaFicha> &linhas, int porBloco)
    {
        // Counts the rows that print, not the ones received, so skipped types do not shorten a
        // block.
        int impressas = 0;
        for (const TLinhaFicha &linha : linhas) {
            if (!ficha_ImprimePorLinhas(linha))
                continue;
            // Tested before a row is placed, not after. With 25 rows to a block, row 26 opens the
            // second part, and a section of exactly 25 rows gets no empty continuation.
            if (impressas > 0 && impressas % porBloco == 0) {
                Terminar();
                Iniciar(FNomeSecao, FMargem);
            }
            LinhaPorLinhas(linha);
            ++impressas;
        }
    }

    // No splitting into blocks here: rows keep their places from the edit page, and the section
    // stays one band however tall it becomes.
    void ComLayout(const QList<TLinhaFicha> &linhas)
    {
        for (const TLinhaFicha &linha : linhas)
            LinhaComLayout(linha);
    }

private:
    bool Existe(const QString &campo) const { return FRegistros.IndiceCampo(campo) >= 0; }

    // The field whose text shows the value: the lookup text of a coded
    // field or of an SQL detail (name + "L"), else the field itself.
    QString CampoValor(const TLinhaFicha &linha) const
    {
        // The records must carry the lookup column under this name; the callers check that with
        // Existe. A coded field CIDADE shows its text from CIDADEL and its code through
        // CampoCodigo.
        if (ficha_Codificado(linha) || ficha_DetalheSQL(linha))
            return linha.Nome + u'L';
        return linha.Nome;
    }

    // The code of a coded field: the field, or name + "D" when the list
    // shows another column in the code box.
    QString CampoCodigo(const TLinhaFicha &linha) const
    {
        const QString outro = linha.Nome + u'D';
        // Both conditions are needed: the parameters may name another column while the records
        // lack it, and then the code box falls back to the field itself.
        if (!Dicionario::ElementoParametros(linha.Parametros, 3).trimmed().isEmpty() && Existe(outro))
            return outro;
        return linha.Nome;
    }

    void AdicionarValor(const QString &campo, const QRectF &caixa)
    {
        // A field that the records do not carry gets no box. Its label has been added already, so
        // the row still shows its description.
        if (Existe(campo))
            FBanda->Componentes.append(ficha_Valor(campo, caixa));
    }

    void AdicionarMemo(const QString &campo, const QRectF &caixa)
    {
        if (Existe(campo))
            FBanda->Componentes.append(ficha_Memo(campo, caixa));
    }

    void LinhaPorLinhas(const TLinhaFicha &linha)
    {
        const double x = FMargem + ficha_ColunaValor;
        // The label ends 1 mm before the value column: it starts at 2.12 mm and is 50 - 2.12 - 1 =
        // 46.88 mm wide, both measured from the margin.
        FBanda->Componentes.append(ficha_Texto(linha.Descricao + u':',
                                               QRectF(FMargem + ficha_RecuoTitulo, FTopo,
                                                      ficha_ColunaValor - ficha_RecuoTitulo - 1, ficha_AlturaTexto),
                                               true));
        if (ficha_Codificado(linha))
            AdicionarValor(CampoCodigo(linha), QRectF(x, FTopo, ficha_LarguraCodigo, ficha_AlturaTexto));
        const double largura = ficha_Mm(linha.Largura);
        if (linha.Tipo == u'M' || linha.Tipo == u'T') {
            const double altura = ficha_Mm(linha.Altura);
            // The width is cut at the right edge of the sheet. With 200 mm of paper and no margin,
            // a memo placed at 50 mm gets at most 150 mm, however wide it is on the edit page.
            AdicionarMemo(CampoValor(linha), QRectF(x, FTopo, std::min(largura, FLargura - x), altura));
            // A memo takes its full edit page height plus one row step. At 80 pixels that is 21.17
            // + 4.96 = 26.13 mm before the next row.
            FTopo += altura + 1.25 * ficha_AlturaTexto;
        } else {
            // A coded field has its code at the value column already, so its text moves on to the
            // description column; other fields use the value column themselves.
            if (ficha_Codificado(linha))
                AdicionarValor(CampoValor(linha),
                               QRectF(FMargem + ficha_ColunaDescricao, FTopo, largura, ficha_AlturaTexto));
            else
                AdicionarValor(CampoValor(linha), QRectF(x, FTopo, largura, ficha_AlturaTexto));
            FTopo += 1.25 * ficha_AlturaTexto;
        }
        FBaseSecao = FTopo;
    }

    // Places one row where the edit page has it, relative to the section's first row position.
    // Rows may stand side by side or out of vertical order, so nothing here depends on the row
    // placed before.
    void LinhaComLayout(const TLinhaFicha &linha)
    {
        double esquerda = FMargem + ficha_Mm(linha.Esquerda);
        const double topo = FTopoSecao + ficha_Mm(linha.Topo);
        double largura = ficha_Mm(linha.Largura);
        const double altura = ficha_Mm(linha.Altura);
        const bool logico = linha.Tipo == u'L';

        // A check box has its label at its right: the box is 13 pixels wide and the text starts at
        // 18, leaving 5 between them. Other types have the label directly above the value, 15
        // pixels up, which is exactly the height of a text line.
        if (logico)
            FBanda->Componentes.append(ficha_Texto(linha.Descricao,
                                                   QRectF(esquerda + ficha_Mm(18), topo, largura, ficha_AlturaTexto)));
        else
            FBanda->Componentes.append(ficha_Texto(linha.Descricao + u':',
                                                   QRectF(esquerda, topo - ficha_Mm(15), std::max(largura, 40.0),
                                                          ficha_AlturaTexto)));

        // The code box of the edit page, as wide as the row's height.
        if (ficha_Codificado(linha) && linha.Altura != 0) {
            // The label was added before this shift, so it stays above the code box. With a height
            // of 40 and a width of 300 pixels, the code box is 10.58 mm wide, the value starts 50
            // pixels (13.23 mm) further right, and 250 pixels (66.15 mm) are left for it.
            AdicionarValor(CampoCodigo(linha), QRectF(esquerda, topo, altura, ficha_AlturaTexto));
            esquerda += ficha_Mm(linha.Altura + 10);
            largura -= ficha_Mm(linha.Altura + 10);
        }

        // The lower edge for one line of text; the taller types replace it below with their own
        // height plus 2 mm.
        double fundo = topo + 1.25 * ficha_AlturaTexto;
        switch (linha.Tipo.unicode()) {
        case 'C':
        case 'D':
        case 'N':
        case 'S':
        case 'E':
            AdicionarValor(CampoValor(linha), QRectF(esquerda, topo, largura, ficha_AlturaTexto));
            break;
        // Unlike the other types, this one leaves a grey box on the sheet even when the records
        // lack the column.
        case 'I':
            // An information item: the box prints its column (an SQL
            // detail's text) when the records carry it.
            if (Existe(CampoValor(linha)))
                FBanda->Componentes.append(ficha_Valor(CampoValor(linha), QRectF(esquerda, topo, largura, altura)));
            else
                FBanda->Componentes.append(ficha_Texto(QString(), QRectF(esquerda, topo, largura, altura)));
            // Needed for the empty text box, which has no background of its own. One of the two
            // branches above has just added a component, so the list cannot be empty here.
            FBanda->Componentes.last().Fundo = ficha_FundoValor;
            fundo = topo + altura + 2;
            break;
        case 'L':
            // The box has a fixed size of 13 pixels, whatever the row's own width and height say,
            // and is ticked by the value "S".
            if (Existe(linha.Nome)) {
                TComponenteLayout caixa = ficha_Valor(linha.Nome, QRectF(esquerda, topo, ficha_Mm(13), ficha_Mm(13)));
                caixa.Tipo = TTipoComponente::CaixaMarcar;
                caixa.ValorMarcado = QStringLiteral("S");
                FBanda->Componentes.append(caixa);
            }
            break;
        case 'M':
        case 'T':
            AdicionarMemo(CampoValor(linha), QRectF(esquerda, topo, largura, altura));
            fundo = topo + altura + 2;
            break;
        // An unknown or blank type prints its label alone and still takes up one line of height.
        default:
            break;
        }
        // Keeps the lowest edge seen so far. If a memo ends at 40 mm and the field beside it at
        // 15, the section still closes below 40.
        FBaseSecao = std::max(FBaseSecao, fundo);
    }

    TLayoutDocumento &FLayout;
    const TConjuntoDados &FRegistros;
    double FLargura;
    // Points at a band inside the layout and is meaningful only between Iniciar and Terminar. No
    // other band is added during that time, so the layout's list does not change under it.
    TBandaLayout *FBanda = nullptr;
    // Held as a name, not a pointer, so it stays usable when the layout's list of bands grows.
    QString FAnterior;
    QString FNomeSecao;
    int FNumero = 0;
    double FMargem = 0;
    // The running position of the line by line form. The edit page form works from FTopoSecao
    // instead.
    double FTopo = 0;
    double FTopoSecao = 0;
    double FBaseSecao = 0;
};

// The layout's run over the records: the occurrences follow the record
// the report moves to.
class ficha_Relatorio : public TRelatorioLayout
{
public:
    ficha_Relatorio(const TLayoutDocumento &layout, std::function<void()> aoMudarRegistro)
        : TRelatorioLayout(layout), FAoMudarRegistro(std::move(aoMudarRegistro))
    {
        ContarPaginas = false;
    }

protected:
    void PrimeiroRegistro() override
    {
        // The base class moves first. The callback reads the key of the current record, so calling
        // it earlier would fill the lists for the record being left.
        TRelatorioLayout::PrimeiroRegistro();
        FAoMudarRegistro();
    }

    void ProximoRegistro() override
    {
        // The callback also runs when this move goes past the last record; CarregarListas notices
        // that and leaves the lists empty.
        TRelatorioLayout::ProximoRegistro();
        FAoMudarRegistro();
    }

private:
    std::function<void()> FAoMudarRegistro;
};

} // namespace

// A list printed below each record: its title with the column titles,
// printed when the record has rows, then one band per row. Each is a
// sub-detail of the record over a data set of its own that follows the
// record (the title's set has one row when the list has any).
class TFichaRegistro::TListaFicha
{
public:
    // Describes both the data set's field and its printed column. Campo must match the name that
    // the loading method passes to DefinirValor.
    struct TColuna
    {
        QString Titulo;
        QString Campo;
        QMetaType::Type Tipo;
        double Largura;   // millimetres; the last column takes the rest
        // A rich column becomes a memo that can grow, and its value has to go through
        // ficha_TextoRico first.
        bool Rico = false;
    };

    TListaFicha(const QString &nome, const QList<TColuna> &colunas)
        : FNome(nome), FColunas(colunas),
          Linhas(std::make_unique<TConjuntoDados>(nome)),
          Titulo(std::make_unique<TConjuntoDados>(QStringLiteral("Titulo") + nome))
    {
        for (const TColuna &coluna : FColunas)
            Linhas->AdicionarCampo(NovoCampo(coluna.Campo, coluna.Tipo, coluna.Titulo));
        // The fields have to be in place before the data set is created from them, here and for
        // the title's set.
        Linhas->CriarDados();
        Titulo->AdicionarCampo(NovoCampo(QStringLiteral("Quantidade"), QMetaType::Int, QString()));
        Titulo->CriarDados();
    }

    // Adds two bands, the titles and the row, each bound to its own data set. It only describes
    // the print; the rows come later, when the report reaches a record.
    void Montar(TLayoutDocumento &layout, const QString &titulo, double margem, double largura) const
    {
        // Holds the column edges, one more than there are columns. For the occurrences with no
        // margin on a 200 mm sheet they are 2.12, 50.02, 85.02, 110.02 and 200. Each box stops 1
        // mm short of the next edge, so the last column is 88.98 mm wide.
        QList<double> x{margem + ficha_RecuoTitulo};
        for (const TColuna &coluna : FColunas)
            x.append(x.last() + coluna.Largura);
        // Overwrites the last edge, so the width given for the last column has no effect; the
        // lists pass 0 there.
        x.last() = largura;

        TBandaLayout &cabecalho = layout.AdicionarBanda(TTipoBanda::SubDetalhe, Titulo->objectName(),
                                                        ficha_TopoInicial + 1.5 * ficha_AlturaTitulo
                                                            + 1.25 * ficha_AlturaTexto);
        cabecalho.Banda.Dados = Titulo->objectName();
        cabecalho.Componentes.append(ficha_Texto(titulo + u':',
                                                 QRectF(x.first(), ficha_TopoInicial + ficha_AlturaTitulo / 2,
                                                        largura - x.first(), ficha_AlturaTitulo),
                                                 true, ficha_PontosTitulo));
        const double topoColunas = ficha_TopoInicial + 1.5 * ficha_AlturaTitulo;
        for (int i = 0; i < FColunas.size(); ++i)
            cabecalho.Componentes.append(ficha_Texto(FColunas.at(i).Titulo,
                                                     QRectF(x.at(i), topoColunas, x.at(i + 1) - x.at(i) - 1,
                                                            ficha_AlturaTexto),
                                                     true));

        TBandaLayout &linha = layout.AdicionarBanda(TTipoBanda::SubDetalhe, FNome, 1.25 * ficha_AlturaTexto);
        linha.Banda.Dados = FNome;
        linha.Banda.Expandir = true;
        for (int i = 0; i < FColunas.size(); ++i) {
            const QRectF caixa(x.at(i), 0, x.at(i + 1) - x.at(i) - 1, ficha_AlturaTexto);
            TComponenteLayout c = FColunas.at(i).Rico ? ficha_Memo(FColunas.at(i).Campo, caixa, FNome)
                                                      : ficha_Valor(FColunas.at(i).Campo, caixa, FNome);
            // Clears the grey that ficha_Valor sets, as list rows print on plain paper.
            c.Fundo = QColor();
            // Only the rich columns stretch, and the band stretches with them, so a long history
            // pushes the next row down instead of being cut.
            c.Expandir = FColunas.at(i).Rico;
            linha.Componentes.append(c);
        }
    }

    // Hands over plain pointers while the list keeps ownership. The list must therefore live as
    // long as the report that uses it.
    void Registrar(TRelatorioLayout &relatorio) const
    {
        relatorio.AdicionarDados(Titulo->objectName(), Titulo.get());
        relatorio.AdicionarDados(FNome, Linhas.get());
    }

    void Esvaziar()
    {
        Linhas->Esvaziar();
        Titulo->Esvaziar();
    }

    // After the rows: the first row current and the title's row when
    // there is any.
    void Concluir()
    {
        Linhas->Primeiro();
        // With no rows the title's set stays empty, and so the title and column headings do not
        // print for that record.
        if (Linhas->Quantidade() == 0)
            return;
        Titulo->Adicionar();
        Titulo->DefinirValor(QStringLiteral("Quantidade"), Linhas->Quantidade());
        Titulo->Gravar();
        Titulo->Primeiro();
    }

private:
    QString FNome;
    QList<TColuna> FColunas;

public:
    std::unique_ptr<TConjuntoDados> Linhas;
    std::unique_ptr<TConjuntoDados> Titulo;
};

TFichaRegistro::TFichaRegistro(const TOrigemFicha &origem)
    : FOrigem(origem)
{
    // A blank filter is replaced first, so the parentheses never enclose nothing. They keep a
    // condition such as "A = 1 or B = 2" together as one operand when it is joined to others.
    const QString condicao = FOrigem.Filtro.trimmed().isEmpty() ? Dicionario::ct0Igual0 : FOrigem.Filtro;
    FOrigem.Filtro = u'(' + condicao + u')';

    // The order matters: copying the records needs the field types read by LerLinhas, and
    // DefinirIdentificacao looks at both the rows and the records. An exception from one of these
    // steps leaves no sheet object behind.
    LerLinhas();
    LerSecoes();
    AbrirRegistros();
    if (!FOrigem.Ocorrencias.isEmpty())
        Itens.append({QStringLiteral("Ocorrências"), TItemFicha::Ocorrencias, true});
    // The partners of a business, in the property and services tax modules.
    if (!FOrigem.SubDic && (Info.Modulo == QLatin1String("IPTU") || Info.Modulo == QLatin1String("PONF")))
        Itens.append({QStringLiteral("Co-Responsáveis"), TItemFicha::CoResponsaveis, true});
    // Comes last because it keeps an identification field only if the copied records contain it.
    DefinirIdentificacao();
}

// Defined here, where TListaFicha is a complete type; the smart pointers to the lists could not
// destroy them in a place that only sees the declaration.
TFichaRegistro::~TFichaRegistro() = default;

int TFichaRegistro::LinhasPorBloco()
{
    // A count of printed rows, not a height: a memo counts as one row like a short text, so blocks
    // with memos come out taller.
    return isTributario() ? 37 : 25;
}

const TConjuntoDados &TFichaRegistro::Registros() const
{
    return *FRegistros;
}

// Each Montar replaces the report object, so a reference taken before must not be used after the
// next call.
TRelatorioLayout &TFichaRegistro::Relatorio()
{
    if (!FRelatorio)
        throw EKoltErro(QStringLiteral("A ficha ainda não foi montada."));
    return *FRelatorio;
}

void TFichaRegistro::MoverItem(int indice, int direcao)
{
    const int destino = indice + direcao;
    // A move past either end is ignored: index 0 with direction -1 gives -1 and nothing happens.
    // The order decides how sections print, and a layout already built keeps the old one until
    // Montar runs again.
    if (indice < 0 || indice >= Itens.size() || destino < 0 || destino >= Itens.size())
        return;
    Itens.move(indice, destino);
}

// Every field of the table placed on the edit pages, with its section's
// name, in section and presentation order.
void TFichaRegistro::LerLinhas()
{
    TConsulta c(AliasPadrao);
    // The join with the sections leaves out a field whose section has no entry there, and a null
    // Apresentacao leaves out fields not placed on the pages.
    c.Preparar(QStringLiteral("Select A.NOME_CAMPO, A.DESCRICAO_CAMPO, A.TIPO, A.TIPO_DADO, A.ESQUERDA, A.TOPO,\n"
                              "  A.LARGURA, A.ALTURA, A.TE_PARAMETROS, B.Nome\n"
                              "from UVE_Dicionario_Dados A, UVE_Secoes_Cadastros B\n"
                              "where A.Tabela = :Tabela and A.Apresentacao is not null and A.Tabela = B.Tabela\n"
                              "  and A.Secao = B.Secao\n"
                              "Order by A.Secao, A.Apresentacao"));
    c.Vincular(QStringLiteral("Tabela"), FOrigem.Tabela);
    c.Executar();
    while (c.Proximo()) {
        TLinhaFicha linha;
        linha.Nome = c.Valor(QStringLiteral("NOME_CAMPO")).toString().trimmed();
        linha.Descricao = c.Valor(QStringLiteral("DESCRICAO_CAMPO")).toString().trimmed();
        const QString tipo = c.Valor(QStringLiteral("TIPO")).toString().trimmed().toUpper();
        // Only the first letter, in upper case, decides how a field prints. A blank type becomes a
        // null character, which the later checks treat as an unknown type.
        linha.Tipo = tipo.isEmpty() ? QChar() : tipo.at(0);
        linha.TipoDado = c.Valor(QStringLiteral("TIPO_DADO")).toInt();
        linha.Esquerda = c.Valor(QStringLiteral("ESQUERDA")).toDouble();
        linha.Topo = c.Valor(QStringLiteral("TOPO")).toDouble();
        linha.Largura = c.Valor(QStringLiteral("LARGURA")).toDouble();
        linha.Altura = c.Valor(QStringLiteral("ALTURA")).toDouble();
        linha.Parametros = c.Valor(QStringLiteral("TE_PARAMETROS")).toString();
        // Trimmed like the item names in LerSecoes, because MontarSecoes matches rows to sections
        // by this text.
        linha.Secao = c.Valor(QStringLiteral("Nome")).toString().trimmed();
        FLinhas.append(linha);
    }
}

// One ticked item per section, in section order.
void TFichaRegistro::LerSecoes()
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("SELECT B.Nome, A.Secao\n"
                              "FROM UVE_Dicionario_Dados A, UVE_Secoes_Cadastros B\n"
                              "WHERE A.Tabela = :Tabela and A.Apresentacao is not null and A.Tabela = B.Tabela\n"
                              "  and A.Secao = B.Secao\n"
                              "GROUP BY B.Nome, A.Secao\n"
                              "ORDER BY A.Secao"));
    c.Vincular(QStringLiteral("Tabela"), FOrigem.Tabela);
    c.Executar();
    // New items start ticked and take the section order from the query. The constructor adds the
    // list items after them.
    while (c.Proximo())
        Itens.append({c.Valor(0).toString().trimmed(), TItemFicha::Secao, true});
}

// The records through the dictionary engine, with the caller's condition
// and order; the key of a complementary table is its REFERENCIAL, any
// other table's comes from the dictionary's table catalogue.
void TFichaRegistro::AbrirRegistros()
{
    if (FOrigem.SubDic) {
        FChave = QStringLiteral("REFERENCIAL");
    } else {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select CAMPO_CHAVE from UVE_DICIONARIO_TABELAS where upper(TABELA) = upper(:TABELA)"));
        c.Vincular(QStringLiteral("TABELA"), FOrigem.Tabela);
        c.Executar();
        // When the table is not in the catalogue the key stays empty, and the check below stops
        // with an error. Without a key the lists could not be tied to a record.
        if (c.Proximo())
            FChave = c.Valor(0).toString().trimmed();
    }
    if (FChave.isEmpty())
        throw EKoltErro(QStringLiteral("A tabela %1 não tem campo chave no dicionário de tabelas.").arg(FOrigem.Tabela));
    NomeSQL(FChave);

    FDicionario = std::make_unique<TDicionario_Dados>();
    FDicionario->Table = FOrigem.Tabela;
    FDicionario->KeyField = FChave;
    FDicionario->Options = TDicionario_Dados::ddForReport;
    // Filter, order and options are all set before Activate, which opens the records with them.
    FDicionario->SetExternalFilter(FOrigem.Filtro);
    FDicionario->SetOrder(FOrigem.Ordem);
    // A refused activation has already told the clerk why.
    if (!FDicionario->Activate())
        throw EAbortado(QStringLiteral("O dicionário da tabela %1 não pôde ser ativado.").arg(FOrigem.Tabela));
    // From here on the sheet prints from its own copy; CopiarRegistros closes the dictionary's
    // data set when it is done.
    CopiarRegistros(*FDicionario->DataSet());
}

// The records as the sheet prints them: dates without the time, memo and
// rich-text values ready for the rich memo; the rest as read.
void TFichaRegistro::CopiarRegistros(TConjuntoDados &origem)
{
    QHash<QString, QChar> tipos;
    for (const TLinhaFicha &linha : FLinhas)
        tipos.insert(linha.Nome.toUpper(), linha.Tipo);
    // Used both for the columns and for the values, so the declared type and the converted value
    // agree. A column M010L takes the type of M010 when that field is on the sheet; a column
    // unknown to the sheet gets a null type and is copied unchanged.
    const auto tipoDe = [&](const QString &campo) {
        QChar tipo = tipos.value(campo.toUpper());
        // An SQL detail's text is the field's own text.
        if (campo.endsWith(u'L', Qt::CaseInsensitive) && tipos.contains(campo.chopped(1).toUpper()))
            tipo = tipos.value(campo.chopped(1).toUpper());
        return tipo;
    };

    FRegistros = std::make_unique<TConjuntoDados>(ficha_TabelaRegistros);
    for (const TCampo &original : origem.Campos()) {
        TCampo campo = NovoCampo(original.Nome, original.Tipo, original.Rotulo);
        campo.FormatoExibicao = original.FormatoExibicao;
        const QChar tipo = tipoDe(original.Nome);
        // The column type has to change together with the value: a date and time is stored as a
        // date, and a memo as the text made by ficha_TextoRico.
        if (tipo == u'D')
            campo.Tipo = QMetaType::QDate;
        else if (tipo == u'M' || tipo == u'T')
            campo.Tipo = QMetaType::QString;
        FRegistros->AdicionarCampo(campo);
    }
    FRegistros->CriarDados();
    for (origem.Primeiro(); !origem.Fim(); origem.Proximo()) {
        FRegistros->Adicionar();
        for (const TCampo &campo : origem.Campos()) {
            const QVariant valor = origem.Valor(campo.Nome);
            const QChar tipo = tipoDe(campo.Nome);
            if (tipo == u'D')
                FRegistros->DefinirValor(campo.Nome, valor.isNull() ? QVariant() : QVariant(valor.toDate()));
            else if (tipo == u'M' || tipo == u'T')
                FRegistros->DefinirValor(campo.Nome, ficha_TextoRico(valor));
            else
                FRegistros->DefinirValor(campo.Nome, valor);
        }
        FRegistros->Gravar();
    }
    FRegistros->Primeiro();
    // The source data set belongs to the dictionary, so it is released only after the last row has
    // been copied.
    FDicionario->Deactivate();
}

// The identification line printed at the top of each page.
void TFichaRegistro::DefinirIdentificacao()
{
    // A complementary table is identified by its parent's record, the same for the whole sheet, so
    // the line is fixed text. Other tables store a field name instead, and the value then follows
    // the records.
    if (FOrigem.SubDic) {
        TConsulta pai(AliasPadrao);
        pai.Preparar(QStringLiteral("select TABELA_PAI from UVE_DICIONARIO_CADASTROS where upper(TABELA) = upper(:TABELA)"));
        // The catalogue is searched without the first four characters of the table name: ABC_ITENS
        // is looked up as ITENS.
        pai.Vincular(QStringLiteral("TABELA"), FOrigem.Tabela.mid(4));
        pai.Executar();
        const QString tabelaPai = pai.Proximo() ? pai.Valor(0).toString().trimmed() : QString();
        const TDicInfo dic = DicCamposLink();
        if (tabelaPai.isEmpty() || dic.Campo_Ident.isEmpty() || dic.Pessoa.isEmpty())
            return;
        TConsulta c(AliasPadrao);
        // Column and table names cannot be bound as parameters, so they pass through NomeSQL and
        // are put into the text; the parent's key is bound. The left join keeps the registration
        // number when no person is found, and the name after the dash is then blank.
        c.Preparar(QStringLiteral("SELECT\n"
                                  "  CAST(C.%1 AS VARCHAR(20)) AS INSCRICAO,\n"
                                  "  P.NOME_RAZAO AS DS_PESSOA\n"
                                  "FROM\n"
                                  "  %2 C\n"
                                  "LEFT JOIN ROJ_PESSOA P ON (C.%3 = P.ID_PESSOA)\n"
                                  "WHERE C.REFERENCIAL = :REF_PAI")
                       .arg(NomeSQL(dic.Campo_Ident), NomeSQL(tabelaPai), NomeSQL(dic.Pessoa)));
        c.Vincular(QStringLiteral("REF_PAI"), FOrigem.RefPai);
        c.Executar();
        if (c.Proximo())
            FTextoIdentificacao = QStringLiteral("Inscrição Cadastral %1 - %2")
                                      .arg(c.Valor(0).toString().trimmed(), c.Valor(1).toString().trimmed());
        return;
    }

    const QString tabela = FOrigem.Tabela.toUpper();
    static const QList<std::pair<QString, QString>> fixos{
        {QStringLiteral("DRYX_PESSOAS"), QStringLiteral("P001")},
        {QStringLiteral("PONF_SUB_ATIVIDADES"), QStringLiteral("S000")},
        {QStringLiteral("ZOC_CADASTRO_GUIAS"), QStringLiteral("C000")},
        {QStringLiteral("BLQ_PLANOS"), QStringLiteral("P002")},
    };
    QString campo;
    for (const auto &[nome, fixo] : fixos) {
        if (tabela == nome)
            campo = fixo;
    }
    // Tables without a fixed field use the module's identification field. Tables beginning with
    // DRYX are the exception: apart from the two named here and the fixed one above, they print no
    // identification line.
    if (campo.isEmpty()) {
        if (tabela.startsWith(QStringLiteral("DRYX")) && tabela != QStringLiteral("DRYX_IMOVEIS")
            && tabela != QStringLiteral("DRYX_MOBILIARIO"))
            return;
        campo = DicCamposLink().Campo_Ident;
    }
    if (campo.isEmpty() || FRegistros->IndiceCampo(campo) < 0)
        return;
    // Takes the spelling of the name from the data set, since the search above may have used
    // another case.
    FCampoIdentificacao = FRegistros->Campo(campo).Nome;
    for (const TLinhaFicha &linha : FLinhas) {
        // When the field is not placed on the edit pages the caption stays empty, and the line
        // begins with the dash.
        if (linha.Nome.compare(campo, Qt::CaseInsensitive) == 0)
            FCaptionIdentificacao = linha.Descricao;
    }
}

// The lists follow the record the report moved to.
void TFichaRegistro::CarregarListas()
{
    // True for an empty table and after the last record. Reading the key would make no sense then,
    // but the lists are still emptied so that no rows of the previous record remain.
    const bool semRegistro = FRegistros->Quantidade() == 0 || FRegistros->Fim();
    // A list exists only when its item was ticked at the last Montar; MontarListas leaves the
    // pointer null otherwise.
    if (FOcorrencias) {
        FOcorrencias->Esvaziar();
        if (!semRegistro)
            CarregarOcorrencias();
        FOcorrencias->Concluir();
    }
    if (FCoResponsaveis) {
        FCoResponsaveis->Esvaziar();
        if (!semRegistro)
            CarregarCoResponsaveis();
        FCoResponsaveis->Concluir();
    }
}

// The occurrences of the current record, newest first (the active ones
// alone when asked).
void TFichaRegistro::CarregarOcorrencias()
{
    // Put into the text because a list of two values does not fit in one bound parameter. A record
    // whose ativo is null matches neither form, as SQL's IN does not accept nulls.
    const QString ativo = SomenteOcorrenciasAtivas ? QStringLiteral("1") : QStringLiteral("0, 1");
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("Select\n"
                              "  a.Referencial,\n"
                              "  a.Tipo,\n"
                              "  a.Ref_Origem,\n"
                              "  a.Data,\n"
                              "  a.Processo,\n"
                              "  a.Historico,\n"
                              "  a.Ref_Usuario,\n"
                              "  u.Nome_Completo as usuario\n"
                              "from\n"
                              "  UVE_Ocorrencias a\n"
                              "  left join uve_usuarios u on (u.codigo_usuario = a.ref_usuario)\n"
                              "Where\n"
                              "  (a.Tipo = :Tipo) and\n"
                              "  (a.Ref_Origem = :Referencial) and\n"
                              "  (a.ativo in (%1))\n"
                              "Order By\n"
                              "  a.Data Desc")
                   .arg(ativo));
    c.Vincular(QStringLiteral("Tipo"), FOrigem.Ocorrencias);
    // The key of the record the report stands on. The query therefore runs again at each move.
    c.Vincular(QStringLiteral("Referencial"), FRegistros->Valor(FChave));
    c.Executar();
    TConjuntoDados &linhas = *FOcorrencias->Linhas;
    while (c.Proximo()) {
        linhas.Adicionar();
        linhas.DefinirValor(QStringLiteral("Usuario"), c.Valor(QStringLiteral("usuario")).toString().trimmed());
        linhas.DefinirValor(QStringLiteral("Processo"), c.Valor(QStringLiteral("Processo")).toString().trimmed());
        const QVariant data = c.Valor(QStringLiteral("Data"));
        linhas.DefinirValor(QStringLiteral("Data"), data.isNull() ? QVariant() : QVariant(data.toDate()));
        // The column is declared rich in MontarListas, so plain text has to be wrapped here to
        // keep its line breaks.
        linhas.DefinirValor(QStringLiteral("Historico"), ficha_TextoRico(c.Valor(QStringLiteral("Historico"))));
        linhas.Gravar();
    }
}

// The partners of the business of the current record in the session's
// module. The business's responsible person (M012) holds what the other
// partners of the same type, in force today, leave of the 100%. The
// document is the formatted one of the suite's person view.
void TFichaRegistro::CarregarCoResponsaveis()
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select\n"
                              "  s.CODIGO_SOCIO, s.ID_TIPO_SOCIO, s.TIPO, tp.DS_SOCIO_TP as DS_TIPO,\n"
                              "  p.NOME_RAZAO, s.PERCENTAGEM, pf.RG_NUMERO, pv.DOCUMENTO_FORMATADO,\n"
                              "  s.DATA_INICIO, s.DATA_TERMINO\n"
                              "from\n"
                              "  DRYX_SOCIOS s\n"
                              "  left join ROJ_PESSOA p on (p.ID_PESSOA = s.CODIGO_SOCIO)\n"
                              "  left join ROJ_PESSOA_FISICA pf on (pf.ID_PESSOA_FISICA = p.ID_PESSOA_FISICA)\n"
                              "  left join ROJ_PESSOA_VIEW pv on (pv.ID_PESSOA = s.CODIGO_SOCIO)\n"
                              "  left join DRYX_SOCIOS_TP tp on (tp.MODULO = s.MODULO and tp.ID_SOCIO_TP = s.ID_TIPO_SOCIO)\n"
                              "where\n"
                              "  s.REFERENCIAL_MOB = :REFERENCIAL and s.MODULO = :MODULO\n"
                              "order by\n"
                              "  s.ID_TIPO_SOCIO, s.DATA_INICIO, s.ID_SOCIO"));
    c.Vincular(QStringLiteral("REFERENCIAL"), FRegistros->Valor(FChave));
    c.Vincular(QStringLiteral("MODULO"), Info.Modulo);
    c.Executar();

    struct TSocio
    {
        QVariant Codigo, Tipo;
        QString DsTipo, Nome, RG, Documento;
        double Percentual = 0;
        QDate Inicio, Termino;
    };
    // All partners are read before a row is written, because the share of the responsible person
    // depends on the others, including those that come later in the query.
    QList<TSocio> socios;
    while (c.Proximo()) {
        TSocio socio;
        socio.Codigo = c.Valor(QStringLiteral("CODIGO_SOCIO"));
        socio.Tipo = c.Valor(QStringLiteral("ID_TIPO_SOCIO"));
        socio.DsTipo = c.Valor(QStringLiteral("DS_TIPO")).toString().trimmed();
        // The type's description comes from a left join and may be missing; the text stored with
        // the partner then stands in for it.
        if (socio.DsTipo.isEmpty())
            socio.DsTipo = c.Valor(QStringLiteral("TIPO")).toString().trimmed();
        socio.Nome = c.Valor(QStringLiteral("NOME_RAZAO")).toString().trimmed();
        socio.RG = c.Valor(QStringLiteral("RG_NUMERO")).toString().trimmed();
        socio.Documento = c.Valor(QStringLiteral("DOCUMENTO_FORMATADO")).toString().trimmed();
        socio.Percentual = c.Valor(QStringLiteral("PERCENTAGEM")).toDouble();
        socio.Inicio = c.Valor(QStringLiteral("DATA_INICIO")).toDate();
        socio.Termino = c.Valor(QStringLiteral("DATA_TERMINO")).toDate();
        socios.append(socio);
    }

    // Without the column M012 the value is null, and each partner prints the percentage stored for
    // them.
    const QVariant responsavel = FRegistros->IndiceCampo(QStringLiteral("M012")) >= 0
                                     ? FRegistros->Valor(QStringLiteral("M012"))
                                     : QVariant();
    const QDate hoje = ServerNow().date();
    // Both ends are inclusive and a missing date leaves that end open. A partner whose term ends
    // today still counts, and one who starts tomorrow does not yet.
    const auto vigente = [&](const TSocio &s) {
        return (!s.Inicio.isValid() || s.Inicio <= hoje) && (!s.Termino.isValid() || s.Termino >= hoje);
    };
    TConjuntoDados &linhas = *FCoResponsaveis->Linhas;
    for (const TSocio &socio : socios) {
        double percentual = socio.Percentual;
        // Compared as text, since the two columns may come back with different types.
        if (!responsavel.isNull() && socio.Codigo.toString() == responsavel.toString()) {
            percentual = 100;
            for (const TSocio &outro : socios) {
                // If two others of the same type hold 30 and 20 and both are in force, the
                // responsible person shows 100 - 30 - 20 = 50. Leaving out by address skips just
                // this row, so another row of the same person is still subtracted.
                if (&outro != &socio && outro.Tipo == socio.Tipo && vigente(outro))
                    percentual -= outro.Percentual;
            }
        }
        linhas.Adicionar();
        linhas.DefinirValor(QStringLiteral("Tipo"), socio.DsTipo);
        linhas.DefinirValor(QStringLiteral("Nome"), socio.Nome);
        linhas.DefinirValor(QStringLiteral("Porcentagem"),
                            QStringLiteral("%1%").arg(RoundDec(percentual, 2), 0, 'f', 2).replace(u'.', u','));
        linhas.DefinirValor(QStringLiteral("RG"), socio.RG);
        linhas.DefinirValor(QStringLiteral("Documento"), socio.Documento);
        linhas.DefinirValor(QStringLiteral("DataInicio"), socio.Inicio.isValid() ? QVariant(socio.Inicio) : QVariant());
        linhas.DefinirValor(QStringLiteral("DataTermino"), socio.Termino.isValid() ? QVariant(socio.Termino) : QVariant());
        linhas.Gravar();
    }
}

void TFichaRegistro::Montar(const QPageLayout *pagina)
{
    // The old report goes first, because it holds pointers to the data sets of lists that
    // MontarListas is about to replace. Starting again from an empty layout lets Montar be called
    // repeatedly after the options change.
    FRelatorio.reset();
    FLayout = TLayoutDocumento();
    FBase = std::make_unique<TQ_Padrao>();
    // Only the paper size is taken from the caller. Without one the base page keeps its own size,
    // and the orientation is portrait in both cases.
    if (pagina)
        FBase->Pagina.setPageSize(pagina->pageSize());
    FBase->Pagina.setOrientation(QPageLayout::Portrait);
    FBase->Pagina.setMargins(ficha_Margens);
    FBase->ReportTitle = FOrigem.Titulo;
    // The date prints unless the workstation's "ImpData" says otherwise.
    const TArquivoIni configuracao(ArquivoConfiguracaoLocal());
    // The date needs both: enabled in the base and "S" in the workstation's file. A missing entry
    // counts as "S".
    FBase->lblDATA.Enabled = FBase->lblDATA.Enabled
                             && configuracao.Ler(QStringLiteral("IMPRESSORA"), QStringLiteral("ImpData"), QStringLiteral("S"))
                                    == QLatin1String("S");
    FBase->lblDATA.Caption = ServerNow().toString(QStringLiteral("dd/MM/yyyy"));

    // Measured after size, orientation and margins are set, since it depends on all three. A4 in
    // portrait gives 210 - 5 - 5 = 200 mm.
    const double largura = FBase->Pagina.paintRect(QPageLayout::Millimeter).width();
    MontarIdentificacao(largura);
    MontarSecoes(largura);
    MontarListas(largura);
    // Must come before MontarRodape, which rewrites the footer and drops the summary among the
    // bands present by then.
    AdicionarMolduraPadrao(FLayout, *FBase);
    MontarRodape(largura);

    // Created once the layout is complete. The callback holds a pointer to this object, so the
    // sheet has to stay alive and in place while the report runs.
    FRelatorio = std::make_unique<ficha_Relatorio>(FLayout, [this] { CarregarListas(); });
    FRelatorio->AdicionarDados(ficha_TabelaRegistros, FRegistros.get());
    // Unticked lists are null here and are passed over.
    for (const auto *lista : {FOcorrencias.get(), FCoResponsaveis.get()}) {
        if (lista)
            lista->Registrar(*FRelatorio);
    }
}

void TFichaRegistro::MontarIdentificacao(double largura)
{
    if (FTextoIdentificacao.isEmpty() && FCampoIdentificacao.isEmpty())
        return;
    TBandaLayout &banda = FLayout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Identificacao"),
                                                 ficha_AlturaTitulo + 1);
    // The fixed text of a complementary table takes precedence and fills the whole line; otherwise
    // caption and field share it.
    if (!FTextoIdentificacao.isEmpty()) {
        banda.Componentes.append(ficha_Texto(FTextoIdentificacao, QRectF(0, 0.5, largura, ficha_AlturaTitulo), true,
                                             ficha_PontosTitulo));
        return;
    }
    const QString caption = FCaptionIdentificacao + QStringLiteral(" - ");
    // About 2.5 mm a letter in bold Times 12: room for the caption, the
    // value right after it.
    const double larguraCaption = std::min(largura / 2, caption.size() * 2.5 + 1);
    banda.Componentes.append(ficha_Texto(caption, QRectF(0, 0.5, larguraCaption, ficha_AlturaTitulo), true,
                                         ficha_PontosTitulo));
    TComponenteLayout valor = ficha_Texto(QString(), QRectF(larguraCaption, 0.5, largura - larguraCaption,
                                                            ficha_AlturaTitulo), true, ficha_PontosTitulo);
    valor.Tipo = TTipoComponente::Campo;
    valor.Campo = FCampoIdentificacao;
    // Tied to the records by name, because this band is not one of those chained to the record.
    valor.Dados = ficha_TabelaRegistros;
    banda.Componentes.append(valor);
}

// Walks the list from the top: every ticked section in the chosen layout.
void TFichaRegistro::MontarSecoes(double largura)
{
    ficha_Secoes secoes(FLayout, *FRegistros, largura);
    secoes.IniciarRegistro();
    for (const TItemFicha &item : Itens) {
        if (!item.Marcado || item.Tag != TItemFicha::Secao)
            continue;
        QList<TLinhaFicha> linhas;
        for (const TLinhaFicha &linha : FLinhas) {
            // FLinhas is already in presentation order, so filtering by section name keeps that
            // order. The items themselves may have been moved by the user.
            if (linha.Secao == item.Nome)
                linhas.append(linha);
        }
        secoes.Iniciar(item.Nome, MargemEsquerda);
        if (ComLayout)
            secoes.ComLayout(linhas);
        else
            secoes.PorLinhas(linhas, LinhasPorBloco());
        secoes.Terminar();
    }
}

// Below each record, when their items are ticked wherever they stand in
// the list: the occurrences, then the co-responsible persons.
void TFichaRegistro::MontarListas(double largura)
{
    // Clears the lists of an earlier call, so that one no longer ticked is not loaded again at
    // each record.
    FOcorrencias.reset();
    FCoResponsaveis.reset();
    const auto marcado = [&](int tag) {
        return std::any_of(Itens.cbegin(), Itens.cend(),
                           [tag](const TItemFicha &i) { return i.Tag == tag && i.Marcado; });
    };
    if (marcado(TItemFicha::Ocorrencias)) {
        FOcorrencias = std::make_unique<TListaFicha>(
            QStringLiteral("Ocorrencias"),
            QList<TListaFicha::TColuna>{{QStringLiteral("Usuário"), QStringLiteral("Usuario"), QMetaType::QString, 47.9},
                                        {QStringLiteral("Processo"), QStringLiteral("Processo"), QMetaType::QString, 35},
                                        {QStringLiteral("Data"), QStringLiteral("Data"), QMetaType::QDate, 25},
                                        {QStringLiteral("Histórico"), QStringLiteral("Historico"), QMetaType::QString, 0,
                                         true}});
        FOcorrencias->Montar(FLayout,
                             SomenteOcorrenciasAtivas ? QStringLiteral("Ocorrências - Somente Ativas")
                                                      : QStringLiteral("Ocorrências"),
                             MargemEsquerda, largura);
    }
    if (marcado(TItemFicha::CoResponsaveis)) {
        FCoResponsaveis = std::make_unique<TListaFicha>(
            QStringLiteral("CoResponsaveis"),
            QList<TListaFicha::TColuna>{{QStringLiteral("Tipo"), QStringLiteral("Tipo"), QMetaType::QString, 25},
                                        {QStringLiteral("Nome"), QStringLiteral("Nome"), QMetaType::QString, 55},
                                        {QStringLiteral("Porcentagem"), QStringLiteral("Porcentagem"), QMetaType::QString, 20},
                                        {QStringLiteral("RG"), QStringLiteral("RG"), QMetaType::QString, 22},
                                        {QStringLiteral("Documento"), QStringLiteral("Documento"), QMetaType::QString, 30},
                                        {QStringLiteral("Data Inicio"), QStringLiteral("DataInicio"), QMetaType::QDate, 20},
                                        {QStringLiteral("Data Termino"), QStringLiteral("DataTermino"), QMetaType::QDate, 0}});
        FCoResponsaveis->Montar(FLayout, QStringLiteral("Co-Responsáveis"), MargemEsquerda, largura);
    }
}

// The sheet's own footer in place of the report bases' one: the program's
// name at the left, who printed it and when in the middle. The sheet has
// no summary.
void TFichaRegistro::MontarRodape(double largura)
{
    // Done before a pointer to the footer is taken, because erasing shifts the bands that follow.
    FLayout.Bandas.erase(std::remove_if(FLayout.Bandas.begin(), FLayout.Bandas.end(),
                                        [](const TBandaLayout &b) { return b.Banda.Tipo == TTipoBanda::Sumario; }),
                         FLayout.Bandas.end());
    TBandaLayout *rodape = nullptr;
    for (TBandaLayout &banda : FLayout.Bandas) {
        if (banda.Banda.Tipo == TTipoBanda::RodapePagina)
            rodape = &banda;
    }
    // The frame may have brought no footer, so one is added; an existing one keeps its band and
    // loses only its contents.
    if (!rodape)
        rodape = &FLayout.AdicionarBanda(TTipoBanda::RodapePagina, QStringLiteral("RodapePadrao"), 0);
    rodape->Banda.Altura = 6;
    rodape->Componentes.clear();
    TComponenteLayout regua;
    regua.Tipo = TTipoComponente::Forma;
    regua.Forma = TPaginaRelatorio::TForma::Linha;
    regua.Caixa = QRectF(0, 0.25, largura, 0);
    regua.Espessura = 0.5;
    rodape->Componentes.append(regua);
    TComponenteLayout programa = ficha_Texto(QStringLiteral("QELM - Fichario"), QRectF(0, 1.5, largura / 3, 4));
    programa.Fonte = QStringLiteral("Arial");
    programa.Tamanho = 8;
    rodape->Componentes.append(programa);
    // The time is taken when the layout is built, not when a page leaves the printer. Both values
    // go into one arg call, so a user name containing "%2" is not replaced by the date.
    TComponenteLayout impresso = ficha_Texto(QStringLiteral("Impresso por %1 em %2")
                                                 .arg(Info.Usuario, ServerNow().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))),
                                             QRectF(largura / 4, 1.5, largura / 2, 4));
    impresso.Fonte = QStringLiteral("Arial");
    impresso.Tamanho = 8;
    // The box runs from a quarter to three quarters of the width, so the centred text falls in the
    // middle of the page: from 50 to 150 on a 200 mm sheet.
    impresso.Alinhamento = Qt::AlignCenter;
    rodape->Componentes.append(impresso);
}
