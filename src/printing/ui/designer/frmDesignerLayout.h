#pragma once

#include "LayoutDocumento.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <utility>

class QAction;
class QGraphicsView;
class QMainWindow;
class QToolBar;
class TCenaDesigner;
class TConjuntoDados;
class TEdicaoLayout;
class TListaCamposLayout;
class TPainelBandas;
class TPainelPropriedades;

// The layout designer: a modal window over one layout. The page view in
// the middle (bands in print order, each component drawn by the layout
// engine's page code, a millimetre grid), the component palette and the
// commands on top, and the band list, the field list and the property
// panel at the sides. Undo and redo cover every change. "Fechar" hands the
// layout back only when it passes the layout checks (ValidacaoLayout);
// "Sair sem Gravar" leaves without it.
class TfrmDesignerLayout : public QDialog
{
    Q_OBJECT

public:
    // conjuntos: the caller's data sets by the names the layout uses (not
    // owned; the field list and the preview use them).
    TfrmDesignerLayout(const TLayoutDocumento &layout, const QList<std::pair<QString, TConjuntoDados *>> &conjuntos,
                       QWidget *parent = nullptr);
    ~TfrmDesignerLayout() override;

    // Opens the designer modally; true when the clerk closed it with a
    // layout to keep (then in layout). impresso tells whether he printed
    // from a preview.
    static bool Desenhar(TLayoutDocumento &layout, const QList<std::pair<QString, TConjuntoDados *>> &conjuntos,
                         bool &impresso);

    TEdicaoLayout &Edicao() { return *FEdicao; }
    const TLayoutDocumento &Layout() const;
    TCenaDesigner *Cena() const { return FCena; }
    bool Impresso() const { return FImpresso; }

    // The commands, also for tests.
    // Closes with the layout when it passes the checks; else the check's
    // message and the window stays.
    void FecharClick();
    void VisualizarClick();

    QGraphicsView *Pagina = nullptr;
    QToolBar *Paleta = nullptr;
    QAction *acDesfazer = nullptr;
    QAction *acRefazer = nullptr;
    QAction *acExcluir = nullptr;
    QAction *acAlinharGrade = nullptr;
    QAction *acVisualizar = nullptr;
    QAction *acFechar = nullptr;
    QAction *acSairSemGravar = nullptr;
    TPainelBandas *PainelBandas = nullptr;
    TListaCamposLayout *ListaCampos = nullptr;
    TPainelPropriedades *PainelPropriedades = nullptr;

    // Esc and the window's close button are "Fechar": the layout is never
    // dropped by a stray key.
    void reject() override;

private:
    void Montar();
    void MontarMenus(QMainWindow *janela);
    void MontarPaleta(QMainWindow *janela);
    void MontarPaineis(QMainWindow *janela);
    void Zoom(double fator);
    void AtualizarTitulo();

    TEdicaoLayout *FEdicao = nullptr;
    QMainWindow *FJanela = nullptr;
    TCenaDesigner *FCena = nullptr;
    QList<std::pair<QString, TConjuntoDados *>> FConjuntos;
    bool FImpresso = false;
};
