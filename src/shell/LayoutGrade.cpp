/*
 * Stores a grid's arrangement as numbered text entries in one INI section and rebuilds it from
 * them. Each list is a count followed by entries numbered from 1; the reader walks the count and
 * drops entries without a name. The counts also carry meaning: no column count means no layout,
 * while no group or summary count means that part was not kept. Fields are split at semicolons, so
 * writer and reader must agree on their order.
 */
#include "LayoutGrade.h"

#include "ArquivoIni.h"
#include "Configuracao.h"
#include "Info.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString laygr_Quantidade = QStringLiteral("Colunas");
const QString laygr_Coluna = QStringLiteral("Coluna%1");       // "width;visible;name"
const QString laygr_Ordens = QStringLiteral("Ordens");
const QString laygr_Ordem = QStringLiteral("Ordem%1");         // "descending;name"
const QString laygr_Grupos = QStringLiteral("Grupos");
const QString laygr_Grupo = QStringLiteral("Grupo%1");         // "descending;name"
const QString laygr_Resumos = QStringLiteral("Resumos");
const QString laygr_Resumo = QStringLiteral("Resumo%1");       // "kind;footer;groups;name;format"

// The count is written even for an empty list, because LerLayoutGrade takes Grupos=0 as a grouping
// with no columns and a missing Grupos as no grouping kept. A descending column Nome in first
// place becomes Ordem1=1;Nome.
void laygr_GravarColunas(TArquivoIni &ini, const QString &secao, const QString &quantidade, const QString &item,
                         const QList<TColunaOrdenada> &colunas)
{
    ini.Gravar(secao, quantidade, QString::number(colunas.size()));
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        const TColunaOrdenada &o = colunas.at(i);
        ini.Gravar(secao, item.arg(i + 1), QStringLiteral("%1;%2").arg(o.Descendente ? 1 : 0).arg(o.Campo));
    }
}

QList<TColunaOrdenada> laygr_LerColunas(const TArquivoIni &ini, const QString &secao, const QString &quantidade,
                                        const QString &item)
{
    QList<TColunaOrdenada> colunas;
    const int total = ini.Ler(secao, quantidade, QStringLiteral("0")).toInt();
    for (int i = 1; i <= total; ++i) {
        const QString texto = ini.Ler(secao, item.arg(i), QString());
        TColunaOrdenada o;
        o.Descendente = texto.section(u';', 0, 0) == QLatin1String("1");
        // Takes everything after the first semicolon, so a name that itself holds semicolons comes
        // back whole.
        o.Campo = texto.section(u';', 1);
        if (!o.Campo.isEmpty())
            colunas.append(o);
    }
    return colunas;
}

// A name that is safe as one folder level: no separators, not "." or "..".
QString laygr_NomePasta(const QString &nome)
{
    // Only the last path part is kept: "a\b" gives "b". A name ending in a separator leaves
    // nothing and becomes "_".
    QString limpo = QFileInfo(QString(nome).replace(u'\\', u'/')).fileName();
    if (limpo.isEmpty() || limpo == QLatin1String(".") || limpo == QLatin1String(".."))
        limpo = QStringLiteral("_");
    return limpo;
}

} // namespace

QString ArquivoLayoutGrades(bool geral)
{
    const QString modulo = laygr_NomePasta(Info.Modulo);
    QString pasta = PastaConfiguracoesModulo();
    if (!geral)
        pasta = QDir(pasta).filePath(laygr_NomePasta(Info.Usuario));
    return QDir(pasta).filePath(modulo + QStringLiteral(".ini"));
}

void GravarLayoutGrade(TArquivoIni &ini, const QString &secao, const TLayoutGrade &layout)
{
    // Old keys go first; otherwise a shorter layout would leave stale entries behind, and an old
    // Grupos or Resumos count would survive when this layout has none.
    for (const QString &chave : ini.Chaves(secao))
        ini.Apagar(secao, chave);
    ini.Gravar(secao, laygr_Quantidade, QString::number(layout.Colunas.size()));
    for (qsizetype i = 0; i < layout.Colunas.size(); ++i) {
        const TColunaLayout &c = layout.Colunas.at(i);
        ini.Gravar(secao, laygr_Coluna.arg(i + 1),
                   QStringLiteral("%1;%2;%3").arg(c.Largura).arg(c.Visivel ? 1 : 0).arg(c.Nome));
    }
    laygr_GravarColunas(ini, secao, laygr_Ordens, laygr_Ordem, layout.Ordenacao);
    if (layout.TemAgrupamento)
        laygr_GravarColunas(ini, secao, laygr_Grupos, laygr_Grupo, layout.Agrupamento);
    if (!layout.TemResumos)
        return;
    ini.Gravar(secao, laygr_Resumos, QString::number(layout.Resumos.size()));
    for (qsizetype i = 0; i < layout.Resumos.size(); ++i) {
        const TResumoGrade &r = layout.Resumos.at(i);
        // The last two texts go in through one call, so a "%5" inside the field name is not taken
        // for a place marker. The format is last because the reader keeps its semicolons.
        ini.Gravar(secao, laygr_Resumo.arg(i + 1),
                   QStringLiteral("%1;%2;%3;%4;%5")
                       .arg(int(r.Tipo))
                       .arg(r.NoRodape ? 1 : 0)
                       .arg(r.NoGrupo ? 1 : 0)
                       .arg(r.Campo, r.Formato));
    }
}

bool LerLayoutGrade(const TArquivoIni &ini, const QString &secao, TLayoutGrade &layout)
{
    bool ok = false;
    // A missing or non-numeric count ends the reading here; a count of 0 is a valid layout without
    // columns.
    const int colunas = ini.Ler(secao, laygr_Quantidade, QString()).toInt(&ok);
    if (!ok)
        return false;
    TLayoutGrade lido;
    for (int i = 1; i <= colunas; ++i) {
        const QString texto = ini.Ler(secao, laygr_Coluna.arg(i), QString());
        TColunaLayout c;
        c.Largura = texto.section(u';', 0, 0).toInt();
        c.Visivel = texto.section(u';', 1, 1) != QLatin1String("0");
        c.Nome = texto.section(u';', 2);
        if (!c.Nome.isEmpty())
            lido.Colunas.append(c);
    }
    lido.Ordenacao = laygr_LerColunas(ini, secao, laygr_Ordens, laygr_Ordem);
    // The default -1 tells a missing count from a stored 0.
    lido.TemAgrupamento = ini.Ler(secao, laygr_Grupos, QStringLiteral("-1")).toInt() >= 0;
    lido.Agrupamento = laygr_LerColunas(ini, secao, laygr_Grupos, laygr_Grupo);
    const int resumos = ini.Ler(secao, laygr_Resumos, QStringLiteral("-1")).toInt();
    lido.TemResumos = resumos >= 0;
    for (int i = 1; i <= resumos; ++i) {
        const QString texto = ini.Ler(secao, laygr_Resumo.arg(i), QString());
        const int tipo = texto.section(u';', 0, 0).toInt();
        TResumoGrade r;
        // Keeps a number outside the enumeration from becoming an invalid kind: one above Maximo
        // is read as Maximo.
        r.Tipo = TTipoResumo(qBound(int(TTipoResumo::Soma), tipo, int(TTipoResumo::Maximo)));
        r.NoRodape = texto.section(u';', 1, 1) != QLatin1String("0");
        r.NoGrupo = texto.section(u';', 2, 2) != QLatin1String("0");
        r.Campo = texto.section(u';', 3, 3);
        r.Formato = texto.section(u';', 4);
        if (!r.Campo.isEmpty())
            lido.Resumos.append(r);
    }
    layout = lido;
    return true;
}
