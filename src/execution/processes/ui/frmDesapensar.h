#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// "Desapensar": detaches chosen processes from their master; stays open
// over the processes still attached.
class TfrmDesapensar : public QDialog
{
    Q_OBJECT

public:
    TfrmDesapensar(int idMestre, const QString &numeroMestre, QWidget *pai = nullptr);
    ~TfrmDesapensar() override;

    TConjuntoDados &Lista() const { return *FLista; }
    TGradeKolt *Grade() const { return grdProcessos; }
    QPushButton *Ok() const { return btnOk; }

private:
    void Ler();
    void OkClick();

    int FMestre;
    QString FNumero;
    std::unique_ptr<TConjuntoDados> FLista;
    TGradeKolt *grdProcessos = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnFechar = nullptr;
};

// "Alterar Número de Processo": hands the court number of a process over
// to a process without one that has a cancelled debt.
class TfrmAlteraNumeroProcesso : public QDialog
{
    Q_OBJECT

public:
    TfrmAlteraNumeroProcesso(int idExecucao, const QString &numero, QWidget *pai = nullptr);
    ~TfrmAlteraNumeroProcesso() override;

    TConjuntoDados &Lista() const { return *FLista; }
    TGradeKolt *Grade() const { return grdProcessos; }
    QPushButton *Alterar() const { return btnAlterar; }

private:
    void AlterarClick();

    int FIdExecucao;
    QString FNumero;
    std::unique_ptr<TConjuntoDados> FLista;
    TGradeKolt *grdProcessos = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnFechar = nullptr;
};
