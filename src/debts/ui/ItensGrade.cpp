/*
 * Supplies in-memory lists with fields and rows, and builds entry fields for money, percentages
 * and digits that belong to the parent widget given.
 */
#include "ItensGrade.h"

#include "ConjuntoDados.h"
#include "FuncoesTexto.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QWidget>

void CampoLista(TConjuntoDados &dados, const QString &nome, QMetaType::Type tipo, const QString &rotulo, bool visivel)
{
    dados.AdicionarCampo(NovoCampo(nome, tipo, rotulo, visivel));
}

void CampoDinheiroLista(TConjuntoDados &dados, const QString &nome, const QString &rotulo)
{
    TCampo campo = NovoCampo(nome, QMetaType::Double, rotulo);
    // The format affects display alone; the field still holds a double, so code reading the list
    // gets the plain number.
    campo.FormatoExibicao = QStringLiteral(",0.00");
    campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    dados.AdicionarCampo(campo);
}

void AdicionarLinha(TConjuntoDados &dados, const QVariantList &valores)
{
    dados.Adicionar();
    // Values go in by position, so their order must match the order in which the fields were
    // added. A shorter list leaves the remaining fields of the row unset.
    for (int i = 0; i < valores.size(); ++i)
        dados.DefinirValor(i, valores[i]);
    dados.Gravar();
}

QDoubleSpinBox *CampoDinheiro(QWidget *pai, double maximo)
{
    auto *campo = new QDoubleSpinBox(pai);
    campo->setLocale(LocaleBrasil());
    // The spin box rounds its limits to the decimals in force, so the decimals are set before the
    // range.
    campo->setDecimals(2);
    campo->setRange(0, maximo);
    campo->setGroupSeparatorShown(true);
    campo->setButtonSymbols(QAbstractSpinBox::NoButtons);
    campo->setAlignment(Qt::AlignRight);
    return campo;
}

QDoubleSpinBox *CampoPorcentagem(QWidget *pai, double minimo, double maximo)
{
    auto *campo = CampoDinheiro(pai, maximo);
    // Replaces the lower limit of 0 that CampoDinheiro sets, so a range such as -10 to 100 is
    // possible.
    campo->setMinimum(minimo);
    campo->setSuffix(QStringLiteral(" %"));
    return campo;
}

QLineEdit *CampoDigitos(QWidget *pai, int digitos)
{
    auto *campo = new QLineEdit(pai);
    campo->setMaxLength(digitos);
    // With digitos 4 the pattern is \d{0,4}: "2024" and an empty field are both accepted, so
    // callers must handle empty text. The validator is owned by the field.
    campo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digitos)), campo));
    return campo;
}

