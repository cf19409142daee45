#pragma once

#include <QDialog>
#include <QObject>
#include <QString>

class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// The employee picker of the user dialog: the employees of the personnel
// register who were not dismissed, by name, with their staff number. The
// window lives only while Executar runs.
class TAssociaPessoa : public QObject
{
    Q_OBJECT

public:
    explicit TAssociaPessoa(QObject *dono = nullptr);

    // On input the staff number to preselect (-1: none), on output the
    // chosen one; a cancelled choice keeps it, and the name, as they were.
    int Codigo() const { return FCodigo; }
    void SetCodigo(int valor) { FCodigo = valor; }
    QString Nome() const { return FNome; }
    // The window's caption.
    QString Titulo() const { return FTitulo; }
    void SetTitulo(const QString &valor) { FTitulo = valor; }

    // Shows the list modally; true when an employee was chosen.
    bool Executar();

private:
    int FCodigo = -1;
    QString FNome;
    QString FTitulo = QStringLiteral("Cadastro");
};

// The list of the picker. Qu_Pessoas holds CODIGO ("Chapa") and NOME.
class TF_SelecionaPessoaRH : public QDialog
{
    Q_OBJECT

public:
    // Lists the employees; xCodigo, when not -1, becomes the current row.
    TF_SelecionaPessoaRH(const QString &titulo, int xCodigo, QWidget *pai = nullptr);

    TConjuntoDados *Qu_Pessoas = nullptr;
    TGradeKolt *dxDBGrid1 = nullptr;
    QPushButton *BT_Ok = nullptr;
    QPushButton *BT_Cancelar = nullptr;

    // The grid's current row moved into Qu_Pessoas; false when there is none.
    bool LinhaEscolhida();

private:
    void BT_OkClick();
    void Posicionar(int codigo);
};
