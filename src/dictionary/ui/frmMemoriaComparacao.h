#pragma once

#include "MemoriaComparacao.h"

#include <QDialog>

class QCheckBox;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QStandardItemModel;
class QTextEdit;
class QTreeView;
class QVBoxLayout;
class QPushButton;

// "Memória do Registro Corrente" of a versioned table: what each save
// changed, the previous and the new value side by side, coloured by the
// kind of change, as a list grouped by version or as cards.
class TfrmMemoriaComparacao : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmMemoriaComparacao(QWidget *pai = nullptr);
    ~TfrmMemoriaComparacao() override;

    // Shows the whole history of the record modally; nothing for a table
    // that keeps no versions. AReferencial is the version the caller stands
    // on (the window shows them all).
    static void ConsultarMemoria(const QString &ATabela, const QVariant &ARefOrigem, const QVariant &AIdPrincipal,
                                 const QVariant &AReferencial);

    void Carregar(const QString &ATabela, const QVariant &ARefOrigem, const QVariant &AIdPrincipal);
    const QList<TLinhaComparacao> &Linhas() const { return FLinhas; }

    // The colour a value cell of the list takes now.
    QColor CorCelula(int linha, bool anterior) const;
    static QColor Cor(TCorComparacao cor);

    QTreeView *tvLista = nullptr;
    QScrollArea *scFichario = nullptr;
    QRadioButton *rbLista = nullptr;
    QRadioButton *rbFichario = nullptr;
    QCheckBox *ckAdicoes = nullptr;
    QCheckBox *ckAlteracoes = nullptr;
    QCheckBox *ckExclusoes = nullptr;
    QTextEdit *edValorAnterior = nullptr;
    QTextEdit *edValorAtual = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;

private:
    void MontarJanela();
    void MontarLista();
    void MontarFichario();
    void Pintar();
    void MudarModo();
    void MostrarValores(const QModelIndex &indice);

    TComparacaoVersoes FComparacao;
    QList<TLinhaComparacao> FLinhas;
    QStandardItemModel *FModelo = nullptr;
    QStackedWidget *FPaginas = nullptr;
    QWidget *FCartoes = nullptr;
};
