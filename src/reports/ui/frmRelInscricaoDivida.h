#pragma once

#include "F_Padrao.h"
#include "RelInscricaoDivida.h"

#include <QString>

#include <memory>

class QComboBox;
class QDateTimeEdit;
class QPushButton;
class TDicionario_Dados;
class TGradeDicionario;
class TGradeKolt;

// "Relatório de Inscrição em Dívida": the debts inscribed for a base year
// and an inscription year within a range of inscription dates, in the
// register's dictionary grid; narrowed by the filter composer; printed as
// the grid ("Consulta") or as the summary report with its totals
// ("Relatório").
class TfrmRelInscricaoDivida : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmRelInscricaoDivida(QWidget *pai = nullptr);
    ~TfrmRelInscricaoDivida() override;

    QDateTimeEdit *edt_DataI = nullptr;
    QDateTimeEdit *edt_DataF = nullptr;
    QComboBox *CBO_AnoBase = nullptr;
    QComboBox *CBO_Exercicio = nullptr;
    TGradeKolt *DBG_Dividas = nullptr;
    QPushButton *BT_Imprimir = nullptr;
    QPushButton *BT_Fechar = nullptr;
    QPushButton *BT_Filtrar = nullptr;

    // The window's condition on the years and dates, as the grid reads it.
    const QString &Filtro() const { return FFiltro; }
    TDicionario_Dados &Dicionario() const { return *FDicionario; }
    // The choice as the fields show it.
    TFiltroInscricaoDivida Escolha() const;

    // The drop-down's two prints.
    void ImprimirConsulta();
    void ImprimirRelatorio();

private:
    void MontarJanela();
    void DefinirColunasEspeciais();
    // What changed: the base year, the inscription year or a date field.
    enum class TMudanca { AnoBase, AnoInscricao, Data };
    void Mudou(TMudanca mudanca);
    void BT_FiltrarClick();

    std::unique_ptr<TDicionario_Dados> FDicionario;
    std::unique_ptr<TGradeDicionario> FGradeDicionario;
    QString FFiltro;
    bool FMudando = false;
};
