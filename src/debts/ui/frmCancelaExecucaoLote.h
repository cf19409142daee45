#pragma once

#include "CancelaExecucaoLote.h"
#include "F_Padrao.h"

#include <QList>
#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TConjuntoDados;
class TConstrutorDeFiltro;
class TDicionario_Dados;
class TGradeKolt;

// "Cancelar Débitos em Lote": lists the execution processes open or being
// filed that match the execution and debt filters, and cancels the debts
// of every listed process with the process itself (TCancelaExecucaoLote).
// TfrmCancelaProcExecLote is the same list cancelling the processes and
// releasing their debts.
class TfrmCancelaExecucaoLote : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmCancelaExecucaoLote(QWidget *pai = nullptr);
    ~TfrmCancelaExecucaoLote() override;

    QPushButton *btnFiltrar = nullptr;
    QCheckBox *chkIndevidos = nullptr;
    TGradeKolt *grdExecucoes = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnProcessar = nullptr;
    QPushButton *btnFechar = nullptr;

    TConjuntoDados &Execucoes() const { return *FExecucoes; }
    TConstrutorDeFiltro &FiltroExecucao() const { return *FConstrutor; }
    QString CondicaoExecucao() const { return FFiltroExecucao; }
    QString CondicaoDivida() const { return FFiltroDivida; }
    QList<int> ExecucoesListadas() const;

    // The filters: an applied filter replaces its condition and reloads.
    void FiltrarExecucao();
    void FiltrarDivida();
    void chkIndevidosClick();
    void Carregar();
    void btnImprimirClick();
    // Confirms, asks for the process and cancels every listed process; the
    // public entry of the run.
    void Executar();

protected:
    TfrmCancelaExecucaoLote(TCancelaExecucaoLote::TForma forma, const QString &titulo, QWidget *pai);
    virtual void Botoes();

    // Where a form puts what it shows below the list.
    QVBoxLayout *FCorpo = nullptr;
    TCancelaExecucaoLote::TForma FForma;
    QString FTitulo;

private:
    void MontarJanela();

    std::unique_ptr<TConstrutorDeFiltro> FConstrutor;
    std::unique_ptr<TDicionario_Dados> FDicionario;
    TConjuntoDados *FExecucoes = nullptr;
    QString FFiltroExecucao = QStringLiteral("0=0");
    QString FFiltroDivida = QStringLiteral("0=0");
    QString FFiltroIndevidos = QStringLiteral("0=0");
};
