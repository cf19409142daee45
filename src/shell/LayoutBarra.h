#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The tools bar's layout as each user leaves it: whether its buttons are
// large with text labels or small with pictures only, and which buttons
// show, in which order. It lives in the user's INI file (ArquivoIniUsuario),
// section "TF_PrincipalSpeedBar1":
//   BtnHeight=50                the button height: 50 large, 23 small
//   Itens=SpeedItem4,SpeedItem7 the names of the buttons shown, in order
struct TLayoutBarra
{
    static constexpr int AlturaGrande = 50;
    static constexpr int AlturaPequena = 23;

    bool Etiquetas = true;   // large buttons with text labels
    QStringList Itens;       // the buttons shown, in order

    bool operator==(const TLayoutBarra &) const = default;
};

// The layout stored in arquivo, given the names of the bar's buttons. No
// layout (the caller keeps its default bar) when the file holds none or
// holds a damaged one: a height other than the two, an unknown or repeated
// button name.
std::optional<TLayoutBarra> LerLayoutBarra(const QString &arquivo, const QStringList &itensConhecidos);

// Writes the layout into arquivo, keeping the file's other sections.
// Throws EKoltErro when the file cannot be written.
void GravarLayoutBarra(const QString &arquivo, const TLayoutBarra &layout);
