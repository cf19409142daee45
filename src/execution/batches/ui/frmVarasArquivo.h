#pragma once

#include "RetornoForum.h"

#include <QDialog>
#include <QList>

class QStandardItemModel;
class TGradeKolt;

// "Importação de Varas do Arquivo": the courts of a batch after its return
// file was imported, to complete their municipality, address, house number
// and complement. "Município / Comarca" is chosen from the municipalities;
// a click on "Endereço" opens the address picker. "&Salvar" hands the rows
// back; "&Desfazer" and "&Fechar" drop them.
class TfrmVarasArquivo : public QDialog
{
    Q_OBJECT

public:
    TfrmVarasArquivo(const QList<TVaraArquivo> &varas, const QStringList &municipios, QWidget *pai = nullptr);

    TGradeKolt *grVaras = nullptr;

    // The rows as the clerk left them.
    QList<TVaraArquivo> Varas() const;
    // Asks for an address for the row: its code, text and status 2.
    void EscolherEndereco(int linha);

    // Shows the dialog over the courts of the batch (nothing when it has
    // none) and writes the rows confirmed.
    static void Executar(QWidget *pai, int lote);

private:
    QList<TVaraArquivo> FVaras;
    QStandardItemModel *FModelo = nullptr;
};
