/*
 * Declares a dialog that keeps its candidates in a dataset of its own and shows them in a grid.
 * Callers normally use the static ApensarProcessos; the accessors expose the dataset and controls
 * so the dialog can also be driven from code.
 */
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TConjuntoDados;
class TGradeKolt;

// "Apensamento": attaches open standalone processes of the master's
// inscription or debtor to the master.
class TF_Apensamento : public QDialog
{
    Q_OBJECT

public:
    // devedor and idMestre are numeric ids passed as text.
    TF_Apensamento(const QString &protocolo, const QString &processo, const QString &devedor, const QString &idMestre,
                   const QString &inscricao, QWidget *pai = nullptr);
    ~TF_Apensamento() override;

    // Shows the dialog for the master; true when processes were attached.
    static bool ApensarProcessos(const QString &protocolo, const QString &processo, const QString &devedor,
                                 const QString &idMestre, const QString &inscricao, QWidget *pai = nullptr);

    TConjuntoDados &Lista() const { return *FLista; }
    QRadioButton *PorContribuinte() const { return rbContribuinte; }
    QCheckBox *MarcarTodos() const { return chkTodos; }
    QLabel *Contador() const { return lbContador; }
    QPushButton *Confirmar() const { return btnConfirmar; }
    // linha counts from 0 in the order of Lista, and must be an existing row.
    void Marcar(int linha, bool marcar);

private:
    void Ler();
    void Contar();
    void ConfirmarClick();

    QString FProcesso;
    QString FInscricao;
    int FDevedor = 0;
    int FMestre = 0;
    // Owned by this member and not by a Qt parent, so it is destroyed before the grid that
    // displays it.
    std::unique_ptr<TConjuntoDados> FLista;
    QRadioButton *rbInscricao = nullptr;
    QRadioButton *rbContribuinte = nullptr;
    TGradeKolt *grdProcessos = nullptr;
    QCheckBox *chkTodos = nullptr;
    QLabel *lbContador = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;
};
