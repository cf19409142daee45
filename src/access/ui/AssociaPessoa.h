#pragma once

#include <QDialog>
#include <QObject>
#include <QString>

class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// The picker of a person: by default (RH) an employee of the personnel
// register who was not dismissed, by name, with the staff number, as the
// user dialog chooses one; otherwise (the plain form) a natural person of
// the technical register, by code. The window lives only while Executar
// runs.
class TAssociaPessoa : public QObject
{
    Q_OBJECT

public:
    explicit TAssociaPessoa(QObject *dono = nullptr);

    // On input the code to preselect (-1: none), on output the chosen one
    // (the staff number, or the person's code); a cancelled choice keeps
    // it, and the name, as they were.
    int Codigo() const { return FCodigo; }
    void SetCodigo(int valor) { FCodigo = valor; }
    QString Nome() const { return FNome; }
    // The window's caption.
    QString Titulo() const { return FTitulo; }
    void SetTitulo(const QString &valor) { FTitulo = valor; }
    // An SQL condition of the calling code on the list's table, applied only
    // with FiltraResultados.
    QString Filtro() const { return FFiltro; }
    void SetFiltro(const QString &valor) { FFiltro = valor; }
    bool FiltraResultados() const { return FFiltraResultados; }
    void SetFiltraResultados(bool valor) { FFiltraResultados = valor; }
    // True: the personnel register; false: the technical person register.
    bool RH() const { return FRH; }
    void SetRH(bool valor) { FRH = valor; }

    // Shows the list modally; true when a person was chosen.
    bool Executar();

private:
    int FCodigo = -1;
    QString FNome;
    QString FTitulo = QStringLiteral("Cadastro");
    QString FFiltro;
    bool FFiltraResultados = false;
    bool FRH = true;
};

// The list of the picker, plain form: the natural persons of the technical
// register. Qu_Pessoas holds CODIGO, NOME, NUM_CPF and NUM_RG; the grid
// shows the name.
class TF_SelecionaPessoa : public QDialog
{
    Q_OBJECT

public:
    // Lists the persons (those meeting xFiltro when xFResult); xCodigo,
    // when not -1, becomes the current row.
    TF_SelecionaPessoa(const QString &titulo, int xCodigo, const QString &xFiltro = QString(), bool xFResult = false,
                       QWidget *pai = nullptr);

    TConjuntoDados *Qu_Pessoas = nullptr;
    TGradeKolt *dxDBGrid1 = nullptr;
    QPushButton *BT_Ok = nullptr;
    QPushButton *BT_Cancelar = nullptr;

    // The grid's current row moved into Qu_Pessoas; false when there is none.
    bool LinhaEscolhida();

protected:
    enum class TCadastro { Tecnico, Funcionarios };
    TF_SelecionaPessoa(TCadastro cadastro, const QString &titulo, int xCodigo, const QString &xFiltro, bool xFResult,
                       QWidget *pai);

private:
    void Montar(TCadastro cadastro, const QString &filtro);
    void BT_OkClick();
    void Posicionar(int codigo);
};

// The employee form of the list. Qu_Pessoas holds CODIGO ("Chapa") and NOME.
class TF_SelecionaPessoaRH : public TF_SelecionaPessoa
{
    Q_OBJECT

public:
    // Lists the employees (those meeting xFiltro when xFResult); xCodigo,
    // when not -1, becomes the current row.
    TF_SelecionaPessoaRH(const QString &titulo, int xCodigo, const QString &xFiltro = QString(),
                         bool xFResult = false, QWidget *pai = nullptr);
};
