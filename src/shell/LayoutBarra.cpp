/*
 * Loads and saves a toolbar layout in an ini section: whether buttons have labels, stored as a
 * button height, and the items in order. LerLayoutBarra accepts the stored layout whole or returns
 * none. GravarLayoutBarra writes the same two keys in the form the reader expects.
 */
#include "LayoutBarra.h"

#include "ArquivoIni.h"

#include <QSet>

namespace {

const QString lbar_Secao = QStringLiteral("TF_PrincipalSpeedBar1");
const QString lbar_Altura = QStringLiteral("BtnHeight");
const QString lbar_Itens = QStringLiteral("Itens");

} // namespace

std::optional<TLayoutBarra> LerLayoutBarra(const QString &arquivo, const QStringList &itensConhecidos)
{
    const TArquivoIni ini(arquivo);
    if (!ini.ExisteSecao(lbar_Secao))
        return std::nullopt;

    TLayoutBarra layout;
    bool numero = false;
    // A missing key reads as an empty text, which fails the conversion and so rejects the layout.
    const int altura = ini.Ler(lbar_Secao, lbar_Altura, QString()).trimmed().toInt(&numero);
    if (numero && altura == TLayoutBarra::AlturaGrande)
        layout.Etiquetas = true;
    else if (numero && altura == TLayoutBarra::AlturaPequena)
        layout.Etiquetas = false;
    else
        return std::nullopt;

    const QString itens = ini.Ler(lbar_Secao, lbar_Itens, QString()).trimmed();
    QSet<QString> vistos;
    // An empty list is valid and gives a bar without items.
    for (const QString &bruto : itens.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString item = bruto.trimmed();
        // One unknown or repeated item rejects the whole layout; names are compared with letter
        // case.
        if (!itensConhecidos.contains(item) || vistos.contains(item))
            return std::nullopt;
        vistos.insert(item);
        layout.Itens.append(item);
    }
    return layout;
}

void GravarLayoutBarra(const QString &arquivo, const TLayoutBarra &layout)
{
    TArquivoIni ini(arquivo);
    ini.Gravar(lbar_Secao, lbar_Altura,
               QString::number(layout.Etiquetas ? TLayoutBarra::AlturaGrande : TLayoutBarra::AlturaPequena));
    ini.Gravar(lbar_Secao, lbar_Itens, layout.Itens.join(QLatin1Char(',')));
    ini.Salvar();
}
