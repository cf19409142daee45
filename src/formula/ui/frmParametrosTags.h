#pragma once

#include "EdicaoTags.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// "Tags de Parâmetros": groups the module's parameters under the clerks'
// own tags. Changes stay pending until "&Confirmar", which writes them all
// in one transaction; leaving without confirming drops them (after asking).
class TfrmParametrosTags : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmParametrosTags(QWidget *pai = nullptr);

    // Shows the editor modally; true when the clerk confirmed changes.
    static bool ControleTags(QWidget *pai = nullptr);

    bool OK() const { return FOK; }
    TEdicaoTags &Edicao() { return FEdicao; }

    void btnNovaTagClick();
    void btnAdicionarClick();
    void btnRemoverClick();
    void btnConfirmarClick();

    QListWidget *lstTags = nullptr;
    QListWidget *lstDisponiveis = nullptr;
    QListWidget *lstDaTag = nullptr;
    QPushButton *btnNovaTag = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;

    void reject() override;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void PreencherTags(const QString &atual);
    void MostrarParametrosDaTag();
    QString TagAtual() const;
    bool ConfirmarSaida();

    TEdicaoTags FEdicao;
    bool FOK = false;
};
