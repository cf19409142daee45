#pragma once

#include "ParametrosUsuario.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QTableWidget;
class QWidget;

// "Parâmetros do Relatório do Usuário": the values a layout asks for before
// it prints. One row per parameter, its description as caption and its name
// as hint; hidden parameters keep their rows, hidden.
class TF_Imprime_Rel_Gerado_Parametros : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Imprime_Rel_Gerado_Parametros(QWidget *pai = nullptr);

    // The dialog ProcessaParametros shows (through TJanelasImpressaoQt).
    // Shows the rows; on "&Ok" the typed values replace those of the rows.
    // False when the clerk cancelled.
    static bool Executar(QList<TLinhaParametroUsuario> &linhas);

    void Carregar(const QList<TLinhaParametroUsuario> &linhas);
    // The rows with the values of their editors.
    QList<TLinhaParametroUsuario> Valores() const;
    void BT_CancelarClick();

    QTableWidget *vtgParametros = nullptr;
    QPushButton *BT_Ok = nullptr;
    QPushButton *BT_Cancelar = nullptr;

private:
    QWidget *NovoEditor(const TLinhaParametroUsuario &linha);
    QVariant ValorDoEditor(int linha) const;

    QList<TLinhaParametroUsuario> FLinhas;
};
