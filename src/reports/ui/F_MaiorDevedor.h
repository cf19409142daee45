#pragma once

#include "F_Padrao.h"

#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;

// "Maiores Devedores": the clerk's choices for the largest debtors (how
// many, analytic or synthetic, the fee, which kinds of debt, tributes and
// years); the print ranks the persons behind the progress window and
// previews the report.
class TF_MaiorDevedor : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_MaiorDevedor(QWidget *pai = nullptr);

    QLineEdit *edtNumeroDevedores = nullptr;
    QButtonGroup *rdgTipoRelatorio = nullptr;
    QSpinBox *edtHonorario = nullptr;
    QList<QCheckBox *> ckgOpcoes;
    QTabWidget *pgcTributosExercicios = nullptr;
    QCheckBox *chkTributos = nullptr;
    QListWidget *lstTributos = nullptr;
    QPushButton *btnMarcarTodos = nullptr;
    QPushButton *btnDesmarcar = nullptr;
    QCheckBox *chkExercicios = nullptr;
    QListWidget *lstExercicios = nullptr;
    QPushButton *btnMarcarExercicio = nullptr;
    QPushButton *btnDesmarcarExercicio = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;

private:
    QWidget *Pagina(const QString &titulo, QCheckBox *&todos, QListWidget *&lista, QPushButton *&marcar,
                    QPushButton *&desmarcar, bool &selecionadoTodos);
    void PreencheLista(QListWidget *lista);
    static void MarcarTodos(bool marcar, QListWidget *lista);
    void pgcTributosExerciciosChange();
    // The tribute and year lists, and the error text of a list left empty.
    void MontaLinhaSQL(QStringList &tributos, QStringList &exercicios, QString &erro) const;
    void btnImprimirClick();

    QStringList ListTrib;
    QStringList ListExec;
    bool SelecionadoTodosTributo = false;
    bool SelecionadoTodosExercicio = false;
};
