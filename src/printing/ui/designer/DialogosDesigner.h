#pragma once

#include "LayoutDocumento.h"
#include "ValidacaoLayout.h"

#include <QDialog>
#include <QList>
#include <QMarginsF>

class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;
class TEdicaoLayout;

// The designer's dialogs over the whole layout; each change the clerk
// confirms becomes one undoable step of edicao. Each answers true when the
// layout was changed.
namespace DialogosDesigner {

// Page size, orientation and margins.
bool ConfigurarPagina(TEdicaoLayout &edicao, QWidget *parent);
// The calculated variables (the "BARRA=" rule in the tool tip).
bool EditarVariaveis(TEdicaoLayout &edicao, QWidget *parent);
// The layout's queries, each tested as one read-only SELECT.
bool EditarConsultas(TEdicaoLayout &edicao, QWidget *parent);

// The query editor's answer put into the editing: the queries as one step
// when they changed, and the queries tested into edicao.ConsultasTestadas,
// where the field list and the checks find their columns (while a query
// keeps the text it was tested with).
bool AplicarConsultas(TEdicaoLayout &edicao, const QList<TConsultaLayout> &consultas,
                      const QList<TConsultaTestada> &testadas);

// What the variables editor's tool tip says.
QString RegraBarra();

} // namespace DialogosDesigner

// The page set-up of a layout, as the page dialog edits it. Largura and
// Altura are the sheet as it stands in the design (a landscape A4 is 297
// wide).
struct TPaginaLayout
{
    double Largura = 210;
    double Altura = 297;
    QMarginsF Margens;
    bool Paisagem = false;

    static TPaginaLayout DoLayout(const TLayoutDocumento &layout);
    void Aplicar(TLayoutDocumento &layout) const;
    bool operator==(const TPaginaLayout &outra) const = default;
};

// "Configurar Página": a paper size (or one's own), orientation, margins.
class TdlgPaginaLayout : public QDialog
{
    Q_OBJECT

public:
    explicit TdlgPaginaLayout(const TPaginaLayout &pagina, QWidget *parent = nullptr);

    TPaginaLayout Pagina() const;
    // Refuses margins that leave no room on the page.
    void accept() override;

    QComboBox *cbTamanho = nullptr;
    QDoubleSpinBox *edLargura = nullptr;
    QDoubleSpinBox *edAltura = nullptr;
    QRadioButton *rbRetrato = nullptr;
    QRadioButton *rbPaisagem = nullptr;
    QDoubleSpinBox *edEsquerda = nullptr;
    QDoubleSpinBox *edTopo = nullptr;
    QDoubleSpinBox *edDireita = nullptr;
    QDoubleSpinBox *edInferior = nullptr;

private:
    void TamanhoEscolhido();
    void OrientacaoTrocada();
    void MedidasDigitadas();
    bool FAjustando = false;
};

// "Variáveis do Relatório": name and expression of each calculated
// variable; the "BARRA=" rule in the tool tips.
class TdlgVariaveisLayout : public QDialog
{
    Q_OBJECT

public:
    TdlgVariaveisLayout(const TLayoutDocumento &layout, const QList<TCamposConjunto> &conjuntos,
                        QWidget *parent = nullptr);

    QList<TVariavelLayout> Variaveis() const;
    // Refuses a variable without name, a name twice, an expression that
    // does not compile (the formula language's message).
    void accept() override;
    void AdicionarLinha(const QString &nome = QString(), const QString &texto = QString());

    QTableWidget *tbVariaveis = nullptr;
    QPushButton *btAdicionar = nullptr;
    QPushButton *btRemover = nullptr;

private:
    const TLayoutDocumento &FLayout;
    const QList<TCamposConjunto> &FConjuntos;
};
