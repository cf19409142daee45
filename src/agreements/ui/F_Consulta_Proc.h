#pragma once

#include <QDialog>

#include <memory>

class QPlainTextEdit;
class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// "Consulta de Processos": the administrative processes recorded against
// an agreement instalment (or, with parcela -1, its carnê), with the
// history of the one under the cursor.
class TF_Consulta_Proc : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Consulta_Proc(QWidget *pai = nullptr);
    ~TF_Consulta_Proc() override;

    void Abrir(int carne, int parcela);

    TGradeKolt *grdProcessos = nullptr;
    QPlainTextEdit *mmHistorico = nullptr;
    QPushButton *btnFechar = nullptr;

    TConjuntoDados &Processos() const { return *FProcessos; }

private:
    void MostrarHistorico();

    std::unique_ptr<TConjuntoDados> FProcessos;
};
