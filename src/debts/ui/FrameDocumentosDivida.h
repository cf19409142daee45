#pragma once

#include "DocumentosDivida.h"

#include <QWidget>

class QTabWidget;
class TfrmDocumentosDigitalizados;

// "Documentos Digitalizados" of the debt register: the scanned documents of
// the current debt ("Documentos da Dívida") and of the property or business
// it comes from ("Documentos de Origem", closed for a debt without one).
// Each view is made the first time its sub-tab shows. The register calls
// MostrarDivida when the tab is entered and after its cursor moves; the
// debt view's previous/next buttons ask the register to move its cursor.
class TFrameDocumentosDivida : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameDocumentosDivida(QWidget *pai = nullptr);

    // Binds the views to the debt (D000) on the connection given (empty:
    // the main one) and shows "Documentos da Dívida". Database errors reach
    // the register.
    void MostrarDivida(const QString &conexao, int codigoDivida);

    // Whether the origin sub-tab may be entered for the current debt.
    bool TemOrigem() const { return FOrigem.Referencial > 0; }

    QTabWidget *pgcDocumentos = nullptr;
    QWidget *tsDocumentosDivida = nullptr;
    QWidget *tsDocumentosOrigem = nullptr;
    TfrmDocumentosDigitalizados *FormDocumentos = nullptr;
    TfrmDocumentosDigitalizados *FormDocOrigem = nullptr;

signals:
    // The debt view's previous and next buttons: the register moves its
    // cursor and calls MostrarDivida again.
    void RegistroAnterior();
    void RegistroPosterior();

private:
    void SubAbaMudou(int indice);
    void MostrarDocumentosDivida();
    void MostrarDocumentosOrigem();

    QString FConexao;
    int FDivida = 0;
    TOrigemDocumentos FOrigem;
    bool FOrigemMostrada = false;
};
