#pragma once

#include "PegarParcelas.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// "Pegar parcelas": the origin module's instalments of the debt's origin
// inscription that are not details of the debt yet, narrowed by
// competence; the chosen one comes back with its value split into tax and
// fee.
class TF_PegarParcelas : public QDialog
{
    Q_OBJECT

public:
    TF_PegarParcelas(const QString &modulo, const QString &inscricao, const QString &competencia,
                     QWidget *pai = nullptr);
    ~TF_PegarParcelas() override;

    // Shows the window; RefParcela -1 when nothing was chosen.
    static TInfoParcela SelecionarParcela(const QString &AModulo, const QString &AInscricao,
                                          const QString &ACompetencia, QWidget *pai = nullptr);

    const TInfoParcela &Resultado() const { return FResultado; }

    QLabel *lbCompetencia = nullptr;
    QComboBox *cbCompetencia = nullptr;
    TGradeKolt *grdParcelas = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelar = nullptr;

    void btnOKClick();

private:
    void Listar();

    QString FModulo;
    QString FInscricao;
    QString FAno;
    QString FCompetencia;
    QList<TParcelaOferecida> FParcelas;
    TInfoParcela FResultado;
    std::unique_ptr<TConjuntoDados> FLista;
};
