#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QFrame;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class TConfAcessos;
class TConjuntoDados;

// "Verificar seus Acessos": every function of this module with "Sim" where
// the logged-in user holds it and "Não" where he does not, so that users can
// see what they may do. The list can be printed.
class TF_AcessosDisponiveis : public QDialog
{
    Q_OBJECT

public:
    // Prints a grid under a title (filter text for the footer, shrink to the
    // page width, top margin in thousandths of a millimetre). The program's
    // grid printing by default; tests install their own.
    using TImprimirGrade = std::function<void(QTableView &grade, const QString &titulo, const QString &filtro,
                                              bool esticar, int margemSuperior)>;
    static void DefinirImpressao(TImprimirGrade imprimir);

    explicit TF_AcessosDisponiveis(QWidget *pai = nullptr);

    // Fills the list: each granted line with "Sim", then each line of the
    // module's catalogue that the user does not hold with "Não". A line
    // stands once in the catalogue, so a key at two positions shows twice,
    // each with the state of its own position.
    void Preencher(const QStringList &ListaTx, const QString &Modulo);

    // The rows as shown: sorted by "Acesso", then by the filter row.
    QSortFilterProxyModel *Linhas() const { return dsAcessos; }

private:
    void MontarGrade();
    void MontarBotoes();
    void btnImprimirClick();
    void BitBtn1Click();

    QFrame *Panel1 = nullptr;
    QLineEdit *edtFiltroDescricao = nullptr;
    QLineEdit *edtFiltroPossui = nullptr;
    QTableView *grdAcessos = nullptr;
    TConjuntoDados *memAcessos = nullptr;
    QSortFilterProxyModel *dsAcessos = nullptr;
    QFrame *Panel2 = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *BitBtn1 = nullptr;
};

// The window while it is open.
extern QPointer<TF_AcessosDisponiveis> F_AcessosDisponiveis;

// Shows the user's granted lines (ListaTx) against the module's catalogue,
// modally. With no granted line at all there is nothing to show: the
// message "O Usuário não possui acessos." and no window.
void ExibirAcessosDisponiveis(const QStringList &ListaTx, const QString &Modulo);
// The same for the rights component's user in Info.Modulo; the window the
// program installs with TConfAcessos::DefinirJanelaAcessosDisponiveis.
void MostrarAcessosDisponiveis(TConfAcessos &acessos);
