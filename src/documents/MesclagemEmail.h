#pragma once

#include "Excecoes.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class TDocumentoRico;

// The merge of an e-mail layout's RTF body with one row of its data source:
//   "[[" column "]]"    the row's value of that column (letters in any case,
//                       the name as written, blanks included); a column the
//                       row does not have leaves the field marker;
//   "<<" name ">>"      the layout's parameter of that name (any case); an
//                       unknown name leaves the parameter marker.
// The field tags are replaced first, then the parameter tags of what that
// gave, so that a value holding a parameter tag receives its value. The
// tags are found on the RTF source: a tag typed with a change of format
// inside it is not whole there, and leaves its marker (with the formatting
// codes it held, so the text stays readable). Each closing pair is looked
// for after its opening pair. A value enters the source RTF-escaped and is
// not searched again by its own pass, so a value holding "\", braces or its
// own tag reads back as it stands.
//
// The merge fails (EMesclagemEmail) when an opening pair has no closing
// pair after it, and in the sending variant when a tag's name is longer
// than NomeMaximoEnvio characters.

extern const QString CampoInvalidoEmail;       // "||CAMPO INVÁLIDO||"
extern const QString ParametroInvalidoEmail;   // "||PARÂMETRO INVÁLIDO||"

class EMesclagemEmail : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// Sending: the markers as plain text, tags' names bounded. Preview: the
// markers as RTF groups that show as bold text, no bound.
enum class TVarianteMesclagem { Envio, Visualizacao };

// One row of a data source: its columns' names and values.
struct TRegistroEmail
{
    QStringList Colunas;
    QVariantList Valores;

    // The column of that name, letters in any case; -1 when none.
    int Indice(const QString &nome) const;
};

// The layout's parameters: NOME_PARAMETRO in upper case, and VL_PARAMETRO.
using TParametrosEmail = QHash<QString, QString>;

// The parameters of the layout ID_EMAIL, from ROJ_EMAIL_PARAMETRO.
TParametrosEmail ParametrosDoLayout(int idEmail);

class TMesclagemEmail
{
public:
    // The longest tag name the sending variant merges.
    static constexpr int NomeMaximoEnvio = 253;

    // The body with every tag replaced (ConverterCampos).
    static QString ConverterCampos(const QString &rtf, const TRegistroEmail &registro,
                                   const TParametrosEmail &parametros, TVarianteMesclagem variante);

    // The marker each variant leaves, as it stands in the RTF source.
    static QString MarcadorCampo(TVarianteMesclagem variante);
    static QString MarcadorParametro(TVarianteMesclagem variante);

    // The marker check: the merged document's text holds a field or a
    // parameter marker.
    static bool TemMarcador(const TDocumentoRico &documento);
};
