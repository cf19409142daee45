#pragma once

#include "AdicionarPeticoes.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TDicionario_Dados;

// "Adicionar Inscrições à Petição": selects execution processes by a filter
// and writes one petition per process into a petition lot. The selection
// and the writing are in AdicionarPeticoes.h.
class TfrmPeticaoAdicionar : public QDialog
{
    Q_OBJECT

public:
    TfrmPeticaoAdicionar(QWidget *pai, int lote);
    ~TfrmPeticaoAdicionar() override;

    // Shows the dialog for the lot; true when at least one petition was
    // written.
    static bool AdicionarInscricoes(QWidget *pai, int lote);

    QComboBox *cbModulo = nullptr;
    QSpinBox *edLimite = nullptr;
    QLineEdit *edMinimo = nullptr;
    QLineEdit *edMaximo = nullptr;
    QLineEdit *edProcesso = nullptr;
    QComboBox *cbCondProcesso = nullptr;
    QComboBox *cbSituacao = nullptr;
    QLineEdit *edProtocolo = nullptr;
    QComboBox *cbCondProtocolo = nullptr;
    QLineEdit *edMestre = nullptr;
    QComboBox *cbCondMestre = nullptr;
    QLineEdit *edData = nullptr;
    QComboBox *cbCondData = nullptr;
    QPlainTextEdit *mmFiltro = nullptr;
    QPushButton *btFiltrar = nullptr;

    // The dialog's choices as a filter.
    TFiltroPeticoes Filtro() const;
    // "&OK": selects, writes, and closes.
    void Confirmar();
    bool Adicionou() const { return FAdicionou; }

private:
    void Filtrar();

    int FLote = 0;
    bool FAdicionou = false;
    QString FFiltroDivida = QStringLiteral("0=0");
    std::unique_ptr<TDicionario_Dados> FDicionario;
};
