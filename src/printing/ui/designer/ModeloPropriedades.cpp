/*
 * Shows the selected band or component as a two-column table and writes edits back into the
 * layout. Two fixed lists describe the properties: caption, editor, the kinds that show it, and
 * the functions that read and write it. Recarregar filters the list in use by the selected kind
 * and keeps the matching indexes in FLinhas, through which rows are resolved. An edit goes from
 * setData to Definir, which compares it with the stored value, checks it and hands it to Gravar;
 * that changes the layout through TEdicaoLayout::Alterar. The selection and the layout live in
 * FEdicao, so the model has to be reset when either changes.
 */
#include "ModeloPropriedades.h"

#include "EdicaoLayout.h"
#include "ValidacaoLayout.h"

#include <QColor>
#include <QFontDatabase>
#include <QLocale>

#include <utility>

namespace {

using mp_TOpcoes = TOpcoesPropriedade;

// The stored value comes first and its caption second. The same table serves reading (value to
// caption), writing (caption to value) and the list of choices, so a new entry reaches all three.
template <class T>
using mp_TTabela = QList<std::pair<T, QString>>;

// Entries are compared whole, horizontal and vertical flags together. Qt::AlignLeft alone equals
// no entry and would show an empty caption, while Qt::AlignLeft | Qt::AlignVCenter shows
// "Esquerda".
const mp_TTabela<Qt::Alignment> &mp_Alinhamentos()
{
    static const mp_TTabela<Qt::Alignment> tabela{
        {Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Esquerda")},
        {Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Centro")},
        {Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Direita")},
        {Qt::AlignJustify | Qt::AlignVCenter, QStringLiteral("Justificado")},
        {Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Esquerda no topo")},
        {Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Centro no topo")},
        {Qt::AlignRight | Qt::AlignTop, QStringLiteral("Direita no topo")},
    };
    return tabela;
}

// The stored words of a system component and their captions.
const mp_TTabela<QString> &mp_Sistema()
{
    static const mp_TTabela<QString> tabela{
        {QStringLiteral("pagina"), QStringLiteral("Página")},
        {QStringLiteral("paginas"), QStringLiteral("Total de páginas")},
        {QStringLiteral("pagina/paginas"), QStringLiteral("Página/Total")},
        {QStringLiteral("data"), QStringLiteral("Data")},
        {QStringLiteral("hora"), QStringLiteral("Hora")},
        {QStringLiteral("registros"), QStringLiteral("Registros impressos")},
        {QStringLiteral("titulo"), QStringLiteral("Título do relatório")},
    };
    return tabela;
}

// Adding a shape here makes it selectable; a value without an entry reads as an empty caption.
const mp_TTabela<TPaginaRelatorio::TForma> &mp_Formas()
{
    static const mp_TTabela<TPaginaRelatorio::TForma> tabela{
        {TPaginaRelatorio::TForma::Retangulo, QStringLiteral("Retângulo")},
        {TPaginaRelatorio::TForma::Linha, QStringLiteral("Linha")},
        {TPaginaRelatorio::TForma::Elipse, QStringLiteral("Elipse")},
    };
    return tabela;
}

// The captions here are also what Conferir accepts for the "Ajuste" row, so changing one changes
// what callers of Definir must pass.
const mp_TTabela<TPaginaRelatorio::TAjuste> &mp_Ajustes()
{
    static const mp_TTabela<TPaginaRelatorio::TAjuste> tabela{
        {TPaginaRelatorio::TAjuste::Proporcional, QStringLiteral("Proporcional")},
        {TPaginaRelatorio::TAjuste::Esticar, QStringLiteral("Esticar")},
        {TPaginaRelatorio::TAjuste::Centralizar, QStringLiteral("Centralizar")},
    };
    return tabela;
}

// The order matters outside this table too: TiposBanda returns the types in it, and the "Tipo de
// banda" choices follow it.
const mp_TTabela<TTipoBanda> &mp_TiposBanda()
{
    static const mp_TTabela<TTipoBanda> tabela{
        {TTipoBanda::Titulo, QStringLiteral("Título")},
        {TTipoBanda::CabecalhoPagina, QStringLiteral("Cabeçalho de página")},
        {TTipoBanda::CabecalhoColuna, QStringLiteral("Cabeçalho de coluna")},
        {TTipoBanda::CabecalhoGrupo, QStringLiteral("Cabeçalho de grupo")},
        {TTipoBanda::Detalhe, QStringLiteral("Detalhe")},
        {TTipoBanda::SubDetalhe, QStringLiteral("Sub-detalhe")},
        {TTipoBanda::Filha, QStringLiteral("Filha")},
        {TTipoBanda::RodapeGrupo, QStringLiteral("Rodapé de grupo")},
        {TTipoBanda::RodapePagina, QStringLiteral("Rodapé de página")},
        {TTipoBanda::Sumario, QStringLiteral("Sumário")},
    };
    return tabela;
}

// This table is used for names alone. A component's kind is shown read-only, so no set of choices
// is built from it.
const mp_TTabela<TTipoComponente> &mp_TiposComponente()
{
    static const mp_TTabela<TTipoComponente> tabela{
        {TTipoComponente::Rotulo, QStringLiteral("Rótulo")},
        {TTipoComponente::Campo, QStringLiteral("Campo")},
        {TTipoComponente::Expressao, QStringLiteral("Expressão")},
        {TTipoComponente::Sistema, QStringLiteral("Sistema")},
        {TTipoComponente::Memo, QStringLiteral("Memo")},
        {TTipoComponente::Imagem, QStringLiteral("Imagem")},
        {TTipoComponente::CodigoBarras, QStringLiteral("Código de barras")},
        {TTipoComponente::Forma, QStringLiteral("Forma")},
        {TTipoComponente::CaixaMarcar, QStringLiteral("Caixa de marcar")},
    };
    return tabela;
}

// A value that isn't in the table gives an empty string, not an error, so a layout holding an
// unlisted value can still be shown.
template <class T>
QString mp_Rotulo(const mp_TTabela<T> &tabela, const T &valor)
{
    for (const auto &[item, rotulo] : tabela) {
        if (item == valor)
            return rotulo;
    }
    return {};
}

// The caption has to match exactly, case included. An unknown one gives atual back, so the writer
// leaves the stored value as it was; Conferir refuses such captions before it gets that far.
template <class T>
T mp_Valor(const mp_TTabela<T> &tabela, const QString &rotulo, const T &atual)
{
    for (const auto &[item, texto] : tabela) {
        if (texto == rotulo)
            return item;
    }
    return atual;
}

// Keeps the table's order, which becomes the order of the choices.
template <class T>
QStringList mp_Rotulos(const mp_TTabela<T> &tabela)
{
    QStringList rotulos;
    for (const auto &par : tabela)
        rotulos << par.second;
    return rotulos;
}

// Which kinds show which groups of properties.
bool mp_Todos(TTipoComponente)
{
    return true;
}
// The base for the groups below: the kinds that have a font. mp_DeLinha and mp_Colorido build on
// it, so a kind added here gains their rows as well.
bool mp_DeTexto(TTipoComponente t)
{
    return t == TTipoComponente::Rotulo || t == TTipoComponente::Campo || t == TTipoComponente::Expressao
           || t == TTipoComponente::Sistema || t == TTipoComponente::Memo;
}
// Memo is left out, so it gets the font rows but neither "Alinhamento" nor "Quebrar linhas".
bool mp_DeLinha(TTipoComponente t)
{
    return mp_DeTexto(t) && t != TTipoComponente::Memo;
}
// Forma has no font rows but does have the two colour rows.
bool mp_Colorido(TTipoComponente t)
{
    return mp_DeTexto(t) || t == TTipoComponente::Forma;
}
// The kinds that can name a data set and a field. Memo is here and in mp_ComTexto, so it shows
// both a text and a field.
bool mp_DeCampo(TTipoComponente t)
{
    return t == TTipoComponente::Campo || t == TTipoComponente::Memo || t == TTipoComponente::Imagem
           || t == TTipoComponente::CaixaMarcar;
}
bool mp_ComTexto(TTipoComponente t)
{
    return t == TTipoComponente::Rotulo || t == TTipoComponente::Memo;
}
// Both kinds keep the expression in Texto, the same member that holds the plain text of a Rotulo
// or Memo. No kind is in both this group and mp_ComTexto, so the two rows don't appear together.
bool mp_ComExpressao(TTipoComponente t)
{
    return t == TTipoComponente::Expressao || t == TTipoComponente::CodigoBarras;
}
// Memo has no mask row although it can take a field.
bool mp_ComMascara(TTipoComponente t)
{
    return t == TTipoComponente::Campo || t == TTipoComponente::Expressao || t == TTipoComponente::Sistema;
}
// The kind is a template argument because the table holds plain function pointers, which can't
// capture a value. mp_So<TTipoComponente::Forma> is thus a function of its own.
template <TTipoComponente K>
bool mp_So(TTipoComponente t)
{
    return t == K;
}

bool mp_TodasBandas(TTipoBanda)
{
    return true;
}
// The two band types that show the "Conjunto de dados" row.
bool mp_BandaDeDados(TTipoBanda t)
{
    return t == TTipoBanda::Detalhe || t == TTipoBanda::SubDetalhe;
}
// Narrower than mp_BandaDeDados: the master and detail field rows appear on a SubDetalhe, not on a
// Detalhe.
bool mp_BandaSubDetalhe(TTipoBanda t)
{
    return t == TTipoBanda::SubDetalhe;
}
// Differs from mp_BandaDeGrupo by including Detalhe: a group header shows both "Manter junto" and
// "Repetir em cada página", a detail band just the first.
bool mp_BandaMantidaJunta(TTipoBanda t)
{
    return t == TTipoBanda::Detalhe || t == TTipoBanda::CabecalhoGrupo;
}
bool mp_BandaDeGrupo(TTipoBanda t)
{
    return t == TTipoBanda::CabecalhoGrupo;
}
// The types whose Pai can be edited here. Gravar still updates Pai on a band of any type when the
// band it names is renamed.
bool mp_BandaComPai(TTipoBanda t)
{
    return t == TTipoBanda::Filha || t == TTipoBanda::RodapeGrupo;
}

// Shows the size in place of the picture. The text is for display and can't be turned back into an
// image; DefinirImagem is the way in.
QString mp_Imagem(const QByteArray &png)
{
    return png.isEmpty() ? QStringLiteral("(nenhuma)") : QStringLiteral("PNG, %1 bytes").arg(png.size());
}

// An invalid colour becomes an empty string, and QColor::fromString of an empty string is invalid
// again. That round trip is how "no background" is shown and stored.
QString mp_Cor(const QColor &cor)
{
    return cor.isValid() ? cor.name() : QString();
}

} // namespace

// One row of the table: its caption, how it is edited, which kinds show
// it, and how it is read from and written into a component or a band
// (only one of the two pairs is given).
struct TModeloPropriedades::TPropriedade
{
    // The caption doubles as the key: Linha looks properties up by it, so it must be unique within
    // its list.
    QString Rotulo;
    // Chooses more than the widget: Conferir picks its check by it, mp_Igual its comparison, and
    // flags decides by it whether the cell can be edited or checked.
    TEditorPropriedade Editor = TEditorPropriedade::Texto;
    // Where the choices come from. ConferirDados also uses it to recognise the data set and field
    // rows, whose editor type is shared with other rows.
    mp_TOpcoes Opcoes = mp_TOpcoes::Nenhuma;
    bool Nome = false;  // the name: another component or band may not have it
    // Must be set for every entry of the component list, since Recarregar calls it without a null
    // test. The same holds for ValeBanda in the band list.
    bool (*ValeComponente)(TTipoComponente) = nullptr;
    QVariant (*LerComponente)(const TComponenteLayout &) = nullptr;
    // May be null when Editor is SomenteLeitura, because Definir returns before Gravar would call
    // it. With another editor a null writer would be called.
    void (*GravarComponente)(TComponenteLayout &, const QVariant &) = nullptr;
    bool (*ValeBanda)(TTipoBanda) = nullptr;
    QVariant (*LerBanda)(const TBanda &) = nullptr;
    void (*GravarBanda)(TBanda &, const QVariant &) = nullptr;
};

namespace {

using mp_TPropriedade = TModeloPropriedades::TPropriedade;

// Leaves the three band functions null, so the entry belongs in the component list and nowhere
// else.
mp_TPropriedade mp_DoComponente(const QString &rotulo, TEditorPropriedade editor, bool (*vale)(TTipoComponente),
                                QVariant (*ler)(const TComponenteLayout &),
                                void (*gravar)(TComponenteLayout &, const QVariant &),
                                mp_TOpcoes opcoes = mp_TOpcoes::Nenhuma)
{
    mp_TPropriedade p;
    p.Rotulo = rotulo;
    p.Editor = editor;
    p.Opcoes = opcoes;
    p.ValeComponente = vale;
    p.LerComponente = ler;
    p.GravarComponente = gravar;
    return p;
}

// The counterpart for bands: the component functions stay null, and EditandoBanda must be true
// when the entry is read or written.
mp_TPropriedade mp_DaBanda(const QString &rotulo, TEditorPropriedade editor, bool (*vale)(TTipoBanda),
                           QVariant (*ler)(const TBanda &), void (*gravar)(TBanda &, const QVariant &),
                           mp_TOpcoes opcoes = mp_TOpcoes::Nenhuma)
{
    mp_TPropriedade p;
    p.Rotulo = rotulo;
    p.Editor = editor;
    p.Opcoes = opcoes;
    p.ValeBanda = vale;
    p.LerBanda = ler;
    p.GravarBanda = gravar;
    return p;
}

using E = TEditorPropriedade;
using C = TComponenteLayout;
using V = QVariant;

// The order of this list is the order of the rows on screen. The lambdas capture nothing, as they
// must to convert to the function pointers in TPropriedade.
QList<mp_TPropriedade> mp_PropriedadesComponente()
{
    // Setting the left or top moves the box and keeps its size; setting the width or height keeps
    // the top-left corner. With x = 10 and width = 30, a left of 15 gives a right edge of 45, and
    // a width of 20 then brings it to 35. Names, expressions, data sets and fields are trimmed on
    // writing, while the plain text, the mask and the marked value keep their spaces. The system
    // row lowers the stored word before looking it up, so "DATA" also shows as "Data".
    QList<mp_TPropriedade> lista{
        mp_DoComponente(QStringLiteral("Nome"), E::Texto, mp_Todos,
                        [](const C &c) -> V { return c.Nome; }, [](C &c, const V &v) { c.Nome = v.toString().trimmed(); }),
        mp_DoComponente(QStringLiteral("Tipo"), E::SomenteLeitura, mp_Todos,
                        [](const C &c) -> V { return NomeTipoComponente(c.Tipo); }, nullptr),
        mp_DoComponente(QStringLiteral("Esquerda (mm)"), E::Numero, mp_Todos,
                        [](const C &c) -> V { return c.Caixa.x(); }, [](C &c, const V &v) { c.Caixa.moveLeft(v.toDouble()); }),
        mp_DoComponente(QStringLiteral("Topo (mm)"), E::Numero, mp_Todos,
                        [](const C &c) -> V { return c.Caixa.y(); }, [](C &c, const V &v) { c.Caixa.moveTop(v.toDouble()); }),
        mp_DoComponente(QStringLiteral("Largura (mm)"), E::Numero, mp_Todos,
                        [](const C &c) -> V { return c.Caixa.width(); }, [](C &c, const V &v) { c.Caixa.setWidth(v.toDouble()); }),
        mp_DoComponente(QStringLiteral("Altura (mm)"), E::Numero, mp_Todos,
                        [](const C &c) -> V { return c.Caixa.height(); }, [](C &c, const V &v) { c.Caixa.setHeight(v.toDouble()); }),
        mp_DoComponente(QStringLiteral("Texto"), E::Texto, mp_ComTexto,
                        [](const C &c) -> V { return c.Texto; }, [](C &c, const V &v) { c.Texto = v.toString(); }),
        mp_DoComponente(QStringLiteral("Expressão"), E::Expressao, mp_ComExpressao,
                        [](const C &c) -> V { return c.Texto; }, [](C &c, const V &v) { c.Texto = v.toString().trimmed(); }),
        mp_DoComponente(QStringLiteral("Informação"), E::Lista, mp_So<TTipoComponente::Sistema>,
                        [](const C &c) -> V { return mp_Rotulo(mp_Sistema(), c.Texto.toLower()); },
                        [](C &c, const V &v) { c.Texto = mp_Valor(mp_Sistema(), v.toString(), c.Texto); }, mp_TOpcoes::Sistema),
        mp_DoComponente(QStringLiteral("Conjunto de dados"), E::ListaLivre, mp_DeCampo,
                        [](const C &c) -> V { return c.Dados; }, [](C &c, const V &v) { c.Dados = v.toString().trimmed(); },
                        mp_TOpcoes::Conjuntos),
        mp_DoComponente(QStringLiteral("Campo"), E::ListaLivre, mp_DeCampo,
                        [](const C &c) -> V { return c.Campo; }, [](C &c, const V &v) { c.Campo = v.toString().trimmed(); },
                        mp_TOpcoes::Campos),
        mp_DoComponente(QStringLiteral("Máscara"), E::Texto, mp_ComMascara,
                        [](const C &c) -> V { return c.Mascara; }, [](C &c, const V &v) { c.Mascara = v.toString(); }),
        mp_DoComponente(QStringLiteral("Fonte"), E::ListaLivre, mp_DeTexto,
                        [](const C &c) -> V { return c.Fonte; }, [](C &c, const V &v) { c.Fonte = v.toString().trimmed(); },
                        mp_TOpcoes::Fontes),
        mp_DoComponente(QStringLiteral("Tamanho da fonte"), E::Numero, mp_DeTexto,
                        [](const C &c) -> V { return c.Tamanho; }, [](C &c, const V &v) { c.Tamanho = v.toDouble(); }),
        mp_DoComponente(QStringLiteral("Negrito"), E::SimNao, mp_DeTexto,
                        [](const C &c) -> V { return c.Negrito; }, [](C &c, const V &v) { c.Negrito = v.toBool(); }),
        mp_DoComponente(QStringLiteral("Itálico"), E::SimNao, mp_DeTexto,
                        [](const C &c) -> V { return c.Italico; }, [](C &c, const V &v) { c.Italico = v.toBool(); }),
        mp_DoComponente(QStringLiteral("Alinhamento"), E::Lista, mp_DeLinha,
                        [](const C &c) -> V { return mp_Rotulo(mp_Alinhamentos(), c.Alinhamento); },
                        [](C &c, const V &v) { c.Alinhamento = mp_Valor(mp_Alinhamentos(), v.toString(), c.Alinhamento); },
                        mp_TOpcoes::Alinhamentos),
        mp_DoComponente(QStringLiteral("Cor"), E::Cor, mp_Colorido,
                        [](const C &c) -> V { return mp_Cor(c.Cor); },
                        [](C &c, const V &v) { c.Cor = QColor::fromString(v.toString().trimmed()); }),
        mp_DoComponente(QStringLiteral("Fundo"), E::CorOpcional, mp_Colorido,
                        [](const C &c) -> V { return mp_Cor(c.Fundo); },
                        [](C &c, const V &v) { c.Fundo = QColor::fromString(v.toString().trimmed()); }),
        mp_DoComponente(QStringLiteral("Quebrar linhas"), E::SimNao, mp_DeLinha,
                        [](const C &c) -> V { return c.QuebrarLinhas; }, [](C &c, const V &v) { c.QuebrarLinhas = v.toBool(); }),
        mp_DoComponente(QStringLiteral("Texto rico"), E::SimNao, mp_So<TTipoComponente::Memo>,
                        [](const C &c) -> V { return c.Rico; }, [](C &c, const V &v) { c.Rico = v.toBool(); }),
        mp_DoComponente(QStringLiteral("Expandir a banda"), E::SimNao, mp_So<TTipoComponente::Memo>,
                        [](const C &c) -> V { return c.Expandir; }, [](C &c, const V &v) { c.Expandir = v.toBool(); }),
        mp_DoComponente(QStringLiteral("Somar"), E::SimNao, mp_So<TTipoComponente::Expressao>,
                        [](const C &c) -> V { return c.Somar; }, [](C &c, const V &v) { c.Somar = v.toBool(); }),
        mp_DoComponente(QStringLiteral("Barra fina (mm)"), E::Numero, mp_So<TTipoComponente::CodigoBarras>,
                        [](const C &c) -> V { return c.LarguraFina; }, [](C &c, const V &v) { c.LarguraFina = v.toDouble(); }),
        mp_DoComponente(QStringLiteral("Razão da barra larga"), E::Numero, mp_So<TTipoComponente::CodigoBarras>,
                        [](const C &c) -> V { return c.Razao; }, [](C &c, const V &v) { c.Razao = v.toDouble(); }),
        mp_DoComponente(QStringLiteral("Forma"), E::Lista, mp_So<TTipoComponente::Forma>,
                        [](const C &c) -> V { return mp_Rotulo(mp_Formas(), c.Forma); },
                        [](C &c, const V &v) { c.Forma = mp_Valor(mp_Formas(), v.toString(), c.Forma); }, mp_TOpcoes::Formas),
        mp_DoComponente(QStringLiteral("Espessura (mm)"), E::Numero, mp_So<TTipoComponente::Forma>,
                        [](const C &c) -> V { return c.Espessura; }, [](C &c, const V &v) { c.Espessura = v.toDouble(); }),
        mp_DoComponente(QStringLiteral("Ajuste"), E::Lista, mp_So<TTipoComponente::Imagem>,
                        [](const C &c) -> V { return mp_Rotulo(mp_Ajustes(), c.Ajuste); },
                        [](C &c, const V &v) { c.Ajuste = mp_Valor(mp_Ajustes(), v.toString(), c.Ajuste); }, mp_TOpcoes::Ajustes),
        mp_DoComponente(QStringLiteral("Imagem"), E::SomenteLeitura, mp_So<TTipoComponente::Imagem>,
                        [](const C &c) -> V { return mp_Imagem(c.Png); }, nullptr),
        mp_DoComponente(QStringLiteral("Valor marcado"), E::Texto, mp_So<TTipoComponente::CaixaMarcar>,
                        [](const C &c) -> V { return c.ValorMarcado; }, [](C &c, const V &v) { c.ValorMarcado = v.toString(); }),
    };
    // Marks the name row for the check in Conferir that another component doesn't use the name. It
    // goes by position, so "Nome" has to stay the first entry.
    lista.first().Nome = true;
    return lista;
}

// Same structure as the component list, read through the band functions. "Nome" and "Altura (mm)"
// occur in both lists, which is fine because a lookup searches one list at a time.
QList<mp_TPropriedade> mp_PropriedadesBanda()
{
    using B = TBanda;
    // Writing "Tipo de banda" changes the type and nothing else. Values of rows that the new type
    // hides stay in the band and show again if the type is set back.
    QList<mp_TPropriedade> lista{
        mp_DaBanda(QStringLiteral("Nome"), E::Texto, mp_TodasBandas,
                   [](const B &b) -> V { return b.Nome; }, [](B &b, const V &v) { b.Nome = v.toString().trimmed(); }),
        mp_DaBanda(QStringLiteral("Tipo de banda"), E::Lista, mp_TodasBandas,
                   [](const B &b) -> V { return NomeTipoBanda(b.Tipo); },
                   [](B &b, const V &v) { b.Tipo = mp_Valor(mp_TiposBanda(), v.toString(), b.Tipo); }, mp_TOpcoes::TiposBanda),
        mp_DaBanda(QStringLiteral("Altura (mm)"), E::Numero, mp_TodasBandas,
                   [](const B &b) -> V { return b.Altura; }, [](B &b, const V &v) { b.Altura = v.toDouble(); }),
        mp_DaBanda(QStringLiteral("Conjunto de dados"), E::ListaLivre, mp_BandaDeDados,
                   [](const B &b) -> V { return b.Dados; }, [](B &b, const V &v) { b.Dados = v.toString().trimmed(); },
                   mp_TOpcoes::Conjuntos),
        mp_DaBanda(QStringLiteral("Campos do mestre"), E::Texto, mp_BandaSubDetalhe,
                   [](const B &b) -> V { return b.CamposMestre; },
                   [](B &b, const V &v) { b.CamposMestre = v.toString().trimmed(); }),
        mp_DaBanda(QStringLiteral("Campos do detalhe"), E::Texto, mp_BandaSubDetalhe,
                   [](const B &b) -> V { return b.CamposDetalhe; },
                   [](B &b, const V &v) { b.CamposDetalhe = v.toString().trimmed(); }),
        mp_DaBanda(QStringLiteral("Agrupar por"), E::Expressao, mp_BandaDeGrupo,
                   [](const B &b) -> V { return b.Grupo; }, [](B &b, const V &v) { b.Grupo = v.toString().trimmed(); }),
        mp_DaBanda(QStringLiteral("Imprimir se"), E::Expressao, mp_TodasBandas,
                   [](const B &b) -> V { return b.ImprimirSe; }, [](B &b, const V &v) { b.ImprimirSe = v.toString().trimmed(); }),
        mp_DaBanda(QStringLiteral("Banda pai"), E::ListaLivre, mp_BandaComPai,
                   [](const B &b) -> V { return b.Pai; }, [](B &b, const V &v) { b.Pai = v.toString().trimmed(); },
                   mp_TOpcoes::BandasPai),
        mp_DaBanda(QStringLiteral("Expandir"), E::SimNao, mp_TodasBandas,
                   [](const B &b) -> V { return b.Expandir; }, [](B &b, const V &v) { b.Expandir = v.toBool(); }),
        mp_DaBanda(QStringLiteral("Manter junto"), E::SimNao, mp_BandaMantidaJunta,
                   [](const B &b) -> V { return b.ManterJunto; }, [](B &b, const V &v) { b.ManterJunto = v.toBool(); }),
        mp_DaBanda(QStringLiteral("Manter com a próxima"), E::SimNao, mp_TodasBandas,
                   [](const B &b) -> V { return b.ManterComProxima; }, [](B &b, const V &v) { b.ManterComProxima = v.toBool(); }),
        mp_DaBanda(QStringLiteral("Repetir em cada página"), E::SimNao, mp_BandaDeGrupo,
                   [](const B &b) -> V { return b.RepetirEmCadaPagina; },
                   [](B &b, const V &v) { b.RepetirEmCadaPagina = v.toBool(); }),
        mp_DaBanda(QStringLiteral("Presa ao rodapé"), E::SimNao, mp_TodasBandas,
                   [](const B &b) -> V { return b.PresaAoRodape; }, [](B &b, const V &v) { b.PresaAoRodape = v.toBool(); }),
    };
    // As with components, the name must remain the first entry for the duplicate check to apply to
    // it.
    lista.first().Nome = true;
    return lista;
}

// The value as it compares with what is stored, so that an edit that
// changes nothing makes no undo step.
bool mp_Igual(TEditorPropriedade editor, const QVariant &a, const QVariant &b)
{
    // Typed by editor because the two sides can hold different types: the stored number is a
    // double, while the edited value may arrive as text.
    switch (editor) {
    case TEditorPropriedade::Numero:
        // qFuzzyCompare is relative and doesn't work near zero, hence the 1 added to both sides.
        // Values of 0 and 0 compare as 1 and 1 and are equal; 0 and 0.01 compare as 1 and 1.01 and
        // differ.
        return qFuzzyCompare(1 + a.toDouble(), 1 + b.toDouble());
    case TEditorPropriedade::SimNao:
        return a.toBool() == b.toBool();
    default:
        // Lists compare by caption and colours by their text, the same form the readers return.
        return a.toString() == b.toString();
    }
}

} // namespace

// Also the reader of the "Tipo de banda" row, so what it returns must be a caption mp_Valor can
// find again.
QString NomeTipoBanda(TTipoBanda tipo)
{
    return mp_Rotulo(mp_TiposBanda(), tipo);
}

// Taken from the caption table, so a type offered to a caller has a name to show.
QList<TTipoBanda> TiposBanda()
{
    QList<TTipoBanda> tipos;
    for (const auto &par : mp_TiposBanda())
        tipos << par.first;
    return tipos;
}

QString NomeTipoComponente(TTipoComponente tipo)
{
    return mp_Rotulo(mp_TiposComponente(), tipo);
}

// With somenteBanda the model stays on the selected band even while one of its components is
// selected; without it, a selected component takes precedence over its band.
TModeloPropriedades::TModeloPropriedades(TEdicaoLayout &edicao, bool somenteBanda, QObject *parent)
    : QAbstractTableModel(parent), FEdicao(edicao), FSomenteBanda(somenteBanda)
{
    // Both signals are needed. A change to the layout can alter the kind, as when a band's type is
    // edited, and a new selection can swap the whole property list.
    connect(&FEdicao, &TEdicaoLayout::Alterado, this, &TModeloPropriedades::Recarregar);
    connect(&FEdicao, &TEdicaoLayout::SelecaoAlterada, this, &TModeloPropriedades::Recarregar);
    Recarregar();
}

// Both lists are built on the first call and live until the program ends, so references to their
// entries stay valid. Which list comes back depends on the selection at that moment, and the
// indexes in FLinhas have meaning just for the list they were made from.
const QList<TModeloPropriedades::TPropriedade> &TModeloPropriedades::Propriedades() const
{
    static const QList<TPropriedade> componente = mp_PropriedadesComponente();
    static const QList<TPropriedade> banda = mp_PropriedadesBanda();
    return EditandoBanda() ? banda : componente;
}

// The index is checked against the current layout as well as for being negative, since the code
// that relies on a true result goes straight to Bandas.at().
bool TModeloPropriedades::EditandoBanda() const
{
    const int banda = FEdicao.BandaSelecionada();
    if (banda < 0 || banda >= FEdicao.Layout().Bandas.size())
        return false;
    // Reached with a valid band. For example, band 2 with a component selected gives true in the
    // band-only model and false in the other one.
    return FSomenteBanda || !FEdicao.Componente();
}

void TModeloPropriedades::Recarregar()
{
    // Opened before FLinhas is cleared: views must not ask for rows while the list is half built,
    // and the reset drops their old indexes.
    beginResetModel();
    FLinhas.clear();
    const QList<TPropriedade> &propriedades = Propriedades();
    if (EditandoBanda()) {
        // With neither a band nor a component to edit, both branches are skipped and the table
        // stays empty.
        const TTipoBanda tipo = FEdicao.Layout().Bandas.at(FEdicao.BandaSelecionada()).Banda.Tipo;
        for (int i = 0; i < propriedades.size(); ++i) {
            if (propriedades.at(i).ValeBanda(tipo))
                FLinhas << i;
        }
    } else if (!FSomenteBanda && FEdicao.Componente()) {
        // For a CodigoBarras the matching indexes are 0 to 5, 7, 23 and 24, which makes nine rows;
        // row 6 is entry 7, "Expressão". Row numbers and list indexes therefore must not be mixed.
        const TTipoComponente tipo = FEdicao.Componente()->Tipo;
        for (int i = 0; i < propriedades.size(); ++i) {
            if (propriedades.at(i).ValeComponente(tipo))
                FLinhas << i;
        }
    }
    endResetModel();
}

// A valid parent is a cell, and a table's cells have no children, so Qt's convention is to answer
// zero for it.
int TModeloPropriedades::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FLinhas.size());
}

int TModeloPropriedades::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : QtdColunas;
}

// Needs a property from the list now in use. When no band is being edited, a component must be
// selected, because the pointer is dereferenced without a test; a row in a filled FLinhas implies
// one or the other.
QVariant TModeloPropriedades::Valor(const TPropriedade &p) const
{
    if (EditandoBanda())
        return p.LerBanda(FEdicao.Layout().Bandas.at(FEdicao.BandaSelecionada()).Banda);
    return p.LerComponente(*FEdicao.Componente());
}

// The caller's data sets together with the fields of the tested queries. It is computed on each
// call, so it follows the current layout and the latest tests.
QList<TCamposConjunto> TModeloPropriedades::ConjuntosConhecidos() const
{
    return ValidacaoLayout::ComConsultasTestadas(FEdicao.Layout(), FEdicao.Conjuntos, FEdicao.ConsultasTestadas);
}

// Computed on demand because three of the sets depend on the layout, the selection or the data
// sets. Conferir and ConferirDados test against the same result, so what is offered and what is
// accepted come from one place.
QStringList TModeloPropriedades::Opcoes(const TPropriedade &p) const
{
    const TLayoutDocumento &layout = FEdicao.Layout();
    switch (p.Opcoes) {
    case mp_TOpcoes::Nenhuma:
        return {};
    case mp_TOpcoes::Alinhamentos:
        return mp_Rotulos(mp_Alinhamentos());
    case mp_TOpcoes::Sistema:
        return mp_Rotulos(mp_Sistema());
    case mp_TOpcoes::Formas:
        return mp_Rotulos(mp_Formas());
    case mp_TOpcoes::Ajustes:
        return mp_Rotulos(mp_Ajustes());
    case mp_TOpcoes::TiposBanda:
        return mp_Rotulos(mp_TiposBanda());
    case mp_TOpcoes::Fontes:
        return QFontDatabase::families();
    case mp_TOpcoes::Conjuntos: {
        // Empty: the master data set.
        QStringList nomes{QString()};
        // The caller's data sets come first. A query whose name is already listed, in any case, is
        // skipped: with "Itens" from the caller, a query "ITENS" adds no second entry.
        for (const TCamposConjunto &c : FEdicao.Conjuntos)
            nomes << c.Nome;
        for (const TConsultaLayout &consulta : layout.Consultas) {
            if (!nomes.contains(consulta.Nome, Qt::CaseInsensitive))
                nomes << consulta.Nome;
        }
        return nomes;
    }
    case mp_TOpcoes::Campos:
        // Property entries with this option exist in the component list alone, so a component is
        // selected here. Its Dados decides which fields are offered, so changing the data set
        // changes this list.
        return ValidacaoLayout::CamposDoConjunto(layout, ConjuntosConhecidos(), FEdicao.Componente()->Dados);
    case mp_TOpcoes::BandasPai: {
        // The empty first entry stands for no parent.
        QStringList nomes{QString()};
        for (int b = 0; b < layout.Bandas.size(); ++b) {
            // The band being edited is left out so that it isn't offered as its own parent, and an
            // unnamed band can't be referred to, since Pai holds a name.
            if (b != FEdicao.BandaSelecionada() && !layout.Bandas.at(b).Banda.Nome.isEmpty())
                nomes << layout.Bandas.at(b).Banda.Nome;
        }
        return nomes;
    }
    }
    return {};
}

QVariant TModeloPropriedades::data(const QModelIndex &index, int role) const
{
    // A view may still hold an index from before a reset, so the row is checked against the
    // present FLinhas before it is used.
    if (!index.isValid() || index.row() >= FLinhas.size())
        return {};
    const TPropriedade &p = Propriedades().at(FLinhas.at(index.row()));
    // The caption column answers before the value is read; it has text and no other role.
    if (index.column() == ColPropriedade)
        return role == Qt::DisplayRole ? QVariant(p.Rotulo) : QVariant();

    const QVariant valor = Valor(p);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // A yes/no row gives no text, which leaves the check box alone in the cell instead of
        // "true" or "false" beside it.
        if (p.Editor == TEditorPropriedade::SimNao)
            return {};
        // Two decimals in the user's locale are for display alone. The edit role passes the full
        // number: 0.254 shows as 0.25 but is edited as 0.254, so opening an editor doesn't round
        // it.
        if (p.Editor == TEditorPropriedade::Numero && role == Qt::DisplayRole)
            return QLocale().toString(valor.toDouble(), 'f', 2);
        return valor;
    case Qt::CheckStateRole:
        // Sent as an int, the form setData reads back.
        if (p.Editor == TEditorPropriedade::SimNao)
            return int(valor.toBool() ? Qt::Checked : Qt::Unchecked);
        return {};
    case Qt::DecorationRole:
        if (p.Editor == TEditorPropriedade::Cor || p.Editor == TEditorPropriedade::CorOpcional) {
            // Qt draws a colour given for this role as a swatch beside the text. An empty
            // background is invalid and gets no swatch.
            const QColor cor = QColor::fromString(valor.toString());
            if (cor.isValid())
                return cor;
        }
        return {};
    case Qt::ToolTipRole:
        if (p.Editor == TEditorPropriedade::Cor || p.Editor == TEditorPropriedade::CorOpcional)
            return QStringLiteral("Cor em #rrggbb (por exemplo #000080)%1")
                .arg(p.Editor == TEditorPropriedade::CorOpcional ? QStringLiteral("; vazio: transparente") : QString());
        return {};
    case PapelEditor:
        // The two custom roles let a delegate find the editor and the choices through the index,
        // without access to TPropriedade.
        return int(p.Editor);
    case PapelOpcoes:
        return Opcoes(p);
    default:
        return {};
    }
}

Qt::ItemFlags TModeloPropriedades::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The caption column can be selected but not edited.
    if (index.column() != ColValor || index.row() >= FLinhas.size())
        return f;
    const TPropriedade &p = Propriedades().at(FLinhas.at(index.row()));
    // Checkable and deliberately not editable: the click on the box is the edit, and it reaches
    // setData with the check role.
    if (p.Editor == TEditorPropriedade::SimNao)
        return f | Qt::ItemIsUserCheckable;
    if (p.Editor != TEditorPropriedade::SomenteLeitura)
        f |= Qt::ItemIsEditable;
    return f;
}

// The rows get no header, as the first column already names them.
QVariant TModeloPropriedades::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == ColPropriedade ? QStringLiteral("Propriedade") : QStringLiteral("Valor");
}

// Maps an index back to the property's caption and leaves the rest to Definir, so edits in a view
// and calls from code pass the same checks. A refused value returns false.
bool TModeloPropriedades::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != ColValor || index.row() >= FLinhas.size())
        return false;
    const TPropriedade &p = Propriedades().at(FLinhas.at(index.row()));
    if (p.Editor == TEditorPropriedade::SimNao) {
        // A yes/no row takes the check role and the other rows the edit role; anything else is
        // refused, so a stray text can't flip a flag.
        if (role != Qt::CheckStateRole)
            return false;
        // The check state is turned into a bool here, the type in which the property is stored and
        // compared.
        return Definir(p.Rotulo, value.toInt() == Qt::Checked);
    }
    if (role != Qt::EditRole)
        return false;
    return Definir(p.Rotulo, value);
}

// Searches the visible rows, not the whole list. "Somar" is found while an Expressao is selected
// and gives -1 for a Rotulo, which is how Definir refuses properties the selected kind doesn't
// have.
int TModeloPropriedades::Linha(const QString &rotulo) const
{
    for (int i = 0; i < FLinhas.size(); ++i) {
        if (Propriedades().at(FLinhas.at(i)).Rotulo == rotulo)
            return i;
    }
    return -1;
}

// What stops a value from being stored; empty when it may be.
QString TModeloPropriedades::Conferir(const TPropriedade &p, const QVariant &valor) const
{
    const TLayoutDocumento &layout = FEdicao.Layout();
    const QString texto = valor.toString().trimmed();
    // The name row returns here, ahead of the editor checks. The item's own position goes along,
    // so that it can be told apart from the others when names are compared.
    if (p.Nome) {
        return EditandoBanda()
                   ? ValidacaoLayout::NomeBandaEmUso(layout, texto, FEdicao.BandaSelecionada())
                   : ValidacaoLayout::NomeComponenteEmUso(layout, texto, FEdicao.BandaSelecionada(),
                                                          FEdicao.ComponenteSelecionado());
    }
    switch (p.Editor) {
    case TEditorPropriedade::Expressao:
        return ValidacaoLayout::Expressao(texto, layout, ConjuntosConhecidos());
    case TEditorPropriedade::Numero: {
        bool ok = false;
        const double numero = valor.toDouble(&ok);
        // Zero is accepted, a negative number or text that isn't a number is not. This applies to
        // every numeric row, positions included, so a box can't be given a left or top below zero.
        if (!ok || numero < 0)
            return QStringLiteral("Informe em %1 um número maior ou igual a zero.").arg(p.Rotulo);
        return {};
    }
    case TEditorPropriedade::Cor:
    case TEditorPropriedade::CorOpcional:
        // An empty text clears "Fundo", where it means transparent. For "Cor" it goes on to the
        // next test and is refused as an invalid colour.
        if (texto.isEmpty() && p.Editor == TEditorPropriedade::CorOpcional)
            return {};
        if (!QColor::fromString(texto).isValid())
            return QStringLiteral("A cor \"%1\" não é válida; use #rrggbb (por exemplo #000080).").arg(texto);
        return {};
    case TEditorPropriedade::Lista:
        // Without this check an unknown caption would reach mp_Valor, which keeps the old value,
        // and the edit would be recorded without changing anything.
        if (!Opcoes(p).contains(valor.toString()))
            return QStringLiteral("Escolha em %1 um dos valores da lista.").arg(p.Rotulo);
        return {};
    default:
        break;
    }
    // Plain texts and free lists end up here. Of those, just the data set and field rows are
    // checked further; fonts and parent bands are taken as typed.
    return ConferirDados(p, texto);
}

// A data set must be one the print gets; a field, one its data set has
// (when its fields are known: an untested query's are not).
QString TModeloPropriedades::ConferirDados(const TPropriedade &p, const QString &texto) const
{
    // An empty data set or field may be stored; for a data set it means the master one.
    if (texto.isEmpty())
        return {};
    if (p.Opcoes == mp_TOpcoes::Conjuntos) {
        // The name is accepted with or without the DS_ prefix: "DS_Itens" passes when "Itens" is
        // known, and the text is still stored as typed. A name that itself begins with DS_ passes
        // through the first comparison.
        const QString semPrefixo = texto.startsWith(QLatin1String("DS_"), Qt::CaseInsensitive) ? texto.mid(3) : texto;
        const QStringList nomes = Opcoes(p);
        if (!nomes.contains(texto, Qt::CaseInsensitive) && !nomes.contains(semPrefixo, Qt::CaseInsensitive))
            return QStringLiteral("O layout usa o conjunto de dados %1, que não foi entregue à impressão.").arg(texto);
    }
    if (p.Opcoes == mp_TOpcoes::Campos) {
        const QStringList campos = Opcoes(p);
        const QString dados = FEdicao.Componente()->Dados;
        // An empty list means the fields aren't known, and then any field name is accepted.
        // Otherwise the name must be in the list, ignoring case.
        if (!campos.isEmpty() && !campos.contains(texto, Qt::CaseInsensitive))
            return QStringLiteral("O campo %1 do layout não existe nos dados %2.")
                .arg(texto, dados.isEmpty() ? QStringLiteral("principais") : dados);
    }
    return {};
}

// Returns true when the value was stored or was already there, false when the property isn't
// visible, is read-only or the value was refused. Only a value that fails the check emits
// Recusado; the other two cases are silent.
bool TModeloPropriedades::Definir(const QString &rotulo, const QVariant &valor)
{
    const int linha = Linha(rotulo);
    if (linha < 0)
        return false;
    const TPropriedade p = Propriedades().at(FLinhas.at(linha));
    if (p.Editor == TEditorPropriedade::SomenteLeitura)
        return false;
    // Compared before it is checked, so confirming an unchanged value succeeds even if it would
    // not pass now, such as a data set that is no longer supplied.
    if (mp_Igual(p.Editor, Valor(p), valor))
        return true;
    const QString erro = Conferir(p, valor);
    if (!erro.isEmpty()) {
        // Carries the message for the user. The layout hasn't been touched at this point, so there
        // is nothing to undo.
        emit Recusado(erro);
        return false;
    }
    Gravar(p, valor);
    return true;
}

// Expects a value that Definir has already checked. The new value is written into a copy, and the
// layout itself changes inside the function given to Alterar, which also receives the description.
void TModeloPropriedades::Gravar(const TPropriedade &p, const QVariant &valor)
{
    const int b = FEdicao.BandaSelecionada();
    const QString descricao = QStringLiteral("Alterar %1").arg(p.Rotulo);
    if (EditandoBanda()) {
        // Kept before the write, because the bands that refer to this one can be found by the old
        // name alone.
        const QString nomeAntigo = FEdicao.Layout().Bandas.at(b).Banda.Nome;
        TBanda banda = FEdicao.Layout().Bandas.at(b).Banda;
        p.GravarBanda(banda, valor);
        // The captures are copies, so the function doesn't depend on this call's locals or on the
        // selection at the time it runs. The rename and the updated parents go into one Alterar
        // call and thus belong to the same change.
        FEdicao.Alterar(descricao, [b, banda, nomeAntigo](TLayoutDocumento &layout) {
            layout.Bandas[b].Banda = banda;
            // The bands that named the renamed one as parent follow it.
            if (nomeAntigo.isEmpty() || nomeAntigo == banda.Nome)
                return;
            for (TBandaLayout &outra : layout.Bandas) {
                // Renaming "Grupo1" to "Clientes" turns a Pai of "grupo1" into "Clientes": the
                // match ignores case, and the new spelling is written.
                if (outra.Banda.Pai.compare(nomeAntigo, Qt::CaseInsensitive) == 0)
                    outra.Banda.Pai = banda.Nome;
            }
        });
        return;
    }
    // Read before Alterar for the same reason. The pair of band and component index locates the
    // component inside the layout passed to the function.
    const int c = FEdicao.ComponenteSelecionado();
    TComponenteLayout componente = *FEdicao.Componente();
    p.GravarComponente(componente, valor);
    FEdicao.Alterar(descricao, [b, c, componente](TLayoutDocumento &layout) { layout.Bandas[b].Componentes[c] = componente; });
}

// Follows the same choice between band and component as the rows, so the heading and the table
// agree. trimmed() removes the space left at the end when the item has no name.
QString TModeloPropriedades::Titulo() const
{
    if (EditandoBanda()) {
        const TBanda &banda = FEdicao.Layout().Bandas.at(FEdicao.BandaSelecionada()).Banda;
        return QStringLiteral("Banda: %1 %2").arg(NomeTipoBanda(banda.Tipo), banda.Nome).trimmed();
    }
    if (!FSomenteBanda && FEdicao.Componente()) {
        const TComponenteLayout &c = *FEdicao.Componente();
        return QStringLiteral("%1 %2").arg(NomeTipoComponente(c.Tipo), c.Nome).trimmed();
    }
    return FSomenteBanda ? QStringLiteral("Nenhuma banda selecionada") : QStringLiteral("Nada selecionado");
}

// Tells whether DefinirImagem would act. In the band-only model it is false even with an image
// component selected.
bool TModeloPropriedades::EditandoImagem() const
{
    return !FSomenteBanda && !EditandoBanda() && FEdicao.Componente()
           && FEdicao.Componente()->Tipo == TTipoComponente::Imagem;
}

// The image's own way into the layout, since its row is read-only and Definir refuses it. An empty
// array removes the picture; passing the bytes already stored does nothing, so no change is
// recorded.
void TModeloPropriedades::DefinirImagem(const QByteArray &png)
{
    if (!EditandoImagem() || FEdicao.Componente()->Png == png)
        return;
    // The indexes are taken now and captured by value, so the function changes this component even
    // if the selection has moved on when it runs.
    const int b = FEdicao.BandaSelecionada();
    const int c = FEdicao.ComponenteSelecionado();
    FEdicao.Alterar(png.isEmpty() ? QStringLiteral("Remover imagem") : QStringLiteral("Alterar imagem"),
                    [b, c, png](TLayoutDocumento &layout) { layout.Bandas[b].Componentes[c].Png = png; });
}
