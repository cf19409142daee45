#pragma once

#include "FichaRegistro.h"

#include <QDialog>
#include <QPrinter>

#include <memory>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Imprimir": the record sheet of a register table. The clerk chooses and
// orders the sections (the order of the list is the order of the sheet),
// "Com Layout" or "Por Linhas", a left margin and the printer; "Imprimir"
// builds the sheet, shows its preview and closes the dialog. Callers show
// it modally and read Imprimiu afterwards for their audit line.
class TF_Imprime_Dic : public QDialog
{
    Q_OBJECT

public:
    TF_Imprime_Dic(const TOrigemFicha &origem, QWidget *dono = nullptr);
    ~TF_Imprime_Dic() override;

    // The sheet of the records of a table chosen by the condition (empty:
    // all), in that order; ocorrencias is the occurrence kind of the
    // table's records (empty: none). Database errors reach the caller.
    static std::unique_ptr<TF_Imprime_Dic> CriaDaTabela(QWidget *dono, const QString &Tabela, const QString &Titulo,
                                                        const QString &Ordem, const QString &Filtro,
                                                        const QString &Ocorrencias);
    // The same for a complementary table whose rows hang from a parent
    // record.
    static std::unique_ptr<TF_Imprime_Dic> CriaDaTabelaSubDic(QWidget *dono, const QVariant &ARefPai,
                                                              const QString &Tabela, const QString &Titulo,
                                                              const QString &Ordem, const QString &Filtro,
                                                              const QString &Ocorrencias);

    // Set once the sheet was built and previewed.
    bool Imprimiu = false;

    TFichaRegistro &Ficha() { return *FFicha; }
    QPrinter &Impressora() { return FImpressora; }

    // "Imprimir": the sheet from the list as it stands, previewed modally;
    // then the dialog closes with OK.
    void btnImprimirClick();
    // The focused item one place up (-1) or down (+1).
    void MoverItem(int direcao);
    void MarcarTodos(bool marcado);

    QListWidget *lstSecoes = nullptr;
    QPushButton *btnAcima = nullptr;
    QPushButton *btnAbaixo = nullptr;
    QPushButton *btnTodos = nullptr;
    QPushButton *btnNenhum = nullptr;
    QRadioButton *rbComLayout = nullptr;
    QRadioButton *rbPorLinhas = nullptr;
    QLineEdit *edtMargem = nullptr;
    QCheckBox *chkSomenteAtivas = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnConfigurar = nullptr;

private:
    void MontarJanela();
    void MostrarItens();
    void LerItens();
    void btnConfigurarClick();

    std::unique_ptr<TFichaRegistro> FFicha;
    QPrinter FImpressora{QPrinter::HighResolution};
};
