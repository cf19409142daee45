#pragma once

#include "InscricaoLote.h"
#include "SelecaoLote.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "Filtrar Carnês em Lote": the choices of a batch inscription (module,
// destination, book, period, tributes, which instalments count, dates),
// read by the caller once it closes. It only reads the database.
class TF_Filtra_Carne_PorLote : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Filtra_Carne_PorLote(QWidget *pai = nullptr);

    // Set by the caller before showing it ("D": debt books).
    QString xTipoLivro = QStringLiteral("D");
    // Published once closed.
    int NUMLIVOB = 0;
    bool Abandonar = false;
    QString TipoLancamento;
    QString Tabela;
    int LivroSelecionado = -1;
    QString DescricaoLivro;
    QStringList Tributos;

    // The module chosen (refills tributes, years and books).
    void EscolherModulo(const QString &modulo);
    // The carnê filter of the choices (not for WEXL).
    TFiltroCarnesLote Filtro() const;
    bool CobrancaAmigavel() const;
    // The inscription date of the module's group.
    QDate DataInscricao() const;
    QDate InfracaoInicial() const;
    QDate InfracaoFinal() const;

    QComboBox *CB_TipoLancamento = nullptr;
    QGroupBox *grpPara = nullptr;
    QRadioButton *rbDividaAtiva = nullptr;
    QRadioButton *rbCobrancaAmigavel = nullptr;
    QGroupBox *grpPeriodo = nullptr;
    QRadioButton *rbCompetencia = nullptr;
    QRadioButton *rbDataLancamento = nullptr;
    QComboBox *CBO_Comp = nullptr;
    QComboBox *CBO_AnoBase = nullptr;
    QLabel *lbAnoBase = nullptr;
    QDateEdit *deInicial = nullptr;
    QDateEdit *deFinal = nullptr;
    QGroupBox *grpParcelas = nullptr;
    QLabel *lbInscrever = nullptr;
    QComboBox *cb_parcelas = nullptr;
    QRadioButton *rbVencidasAte = nullptr;
    QRadioButton *rdbIntervalo = nullptr;
    QDateEdit *DE_Vencidas = nullptr;
    QLabel *lbVencidasAPartir = nullptr;
    QDateEdit *dtpVencidasAPartir = nullptr;
    QLabel *lbDataInsc = nullptr;
    QDateEdit *DE_DataInscDA = nullptr;
    QGroupBox *grpMultas = nullptr;
    QDateEdit *DateEdit1 = nullptr;
    QDateEdit *DateEdit3 = nullptr;
    QDateEdit *DateEdit2 = nullptr;
    QCheckBox *chkTributos = nullptr;
    QListWidget *lstTributos = nullptr;
    QTableWidget *grLivros = nullptr;
    QPushButton *BT_Ok = nullptr;        // "&Filtrar"
    QPushButton *BT_Cancelar = nullptr;  // "&Cancelar"

private:
    void Confirmar();
    void AjustarDestino();
    void AjustarParcelas();
    void AjustarPeriodo();
    void CarregarTributos();
    void CarregarAnosBase();
    void CarregarLivros();

    QList<TLivroAberto> FLivros;
};
