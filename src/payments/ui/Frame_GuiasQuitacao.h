#pragma once

#include "GuiasQuitacaoParcela.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class TConjuntoDados;
class TGradeKolt;

// The panel of the payment guides made for an instalment (or for every
// instalment of its carnê): each guide's instalments and bank payments,
// and the guide's printing, cancellation, reactivation, manual posting
// and restitution. Its owner calls FrameOn whenever the panel is shown.
class TFrame_GuiasQuitacao : public QWidget
{
    Q_OBJECT

public:
    explicit TFrame_GuiasQuitacao(QWidget *pai = nullptr);
    ~TFrame_GuiasQuitacao() override;

    void FrameOn(int refParcela, bool gerencia, bool divida);
    // The guides of a debt of the register (the register's guides tab);
    // gerencia is the debt-guide right.
    void FrameOnDivida(int divida, bool gerencia);

    TGuiasQuitacaoParcela &Guias() { return FGuias; }
    TConjuntoDados &QU_GuiaQ() { return *FGuiasDados; }
    TConjuntoDados &QU_ParcGuia() { return *FParcelas; }
    TConjuntoDados &QU_Movimento2() { return *FPagamentos; }
    // The debts of the current guide, in the register's guides tab.
    TConjuntoDados &QU_DividasGuia() { return *FDividas; }
    // The guide of the current row; 0 when none.
    int GuiaAtual() const;

    // The owner's routes to the frame's actions.
    void Btn_CancelarClick();
    void btnReativarClick();
    void btn_Restituir2Click();
    void btnBaixarClick();
    void Boleto1Click();
    void DadosGuiaClick();
    void DBG_GuiasQuitacaoChangeNodeEx();

    TGradeKolt *DBG_GuiasQuitacao = nullptr;
    TGradeKolt *DBG_ParcGuia = nullptr;
    TGradeKolt *DBG_DividasGuia = nullptr;
    QLabel *lblDetalhes = nullptr;
    TGradeKolt *DBG_Pagamentos = nullptr;
    QLabel *lblPagamentos = nullptr;
    QPushButton *btn_Restituir2 = nullptr;
    QPushButton *btnBaixar = nullptr;
    QToolButton *btnImprimir = nullptr;
    QPushButton *Btn_Cancelar = nullptr;
    QPushButton *btnReativar = nullptr;
    QCheckBox *chkCanceladas = nullptr;
    QCheckBox *chkGuiasCarne = nullptr;

private:
    void AbrirGuias(int manter);
    void AbrirDetalhes();
    void AjustarBotoes();
    void MostrarModo();
    int DetalhesDaGuia() const;
    void BaixarGuiaDivida(const TGuiaParcela &guia);
    const TGuiaParcela *Atual() const;

    TGuiasQuitacaoParcela FGuias;
    QList<TGuiaParcela> FLista;
    std::unique_ptr<TConjuntoDados> FGuiasDados;
    std::unique_ptr<TConjuntoDados> FParcelas;
    std::unique_ptr<TConjuntoDados> FPagamentos;
    std::unique_ptr<TConjuntoDados> FDividas;
};
