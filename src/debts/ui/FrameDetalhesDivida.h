#pragma once

#include "CicloCadastro.h"
#include "DetalhesDivida.h"

#include <QList>
#include <QWidget>

#include <memory>

class QCheckBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class TConjuntoDados;
class TGradeKolt;

// The tab "&Detalhes da Dívida" of the debt register: the origin instalments
// of the current debt with their values, a detail added or corrected by
// hand, (de)activation, the return to the origin module, and the discounts
// and amendments of the selected instalments. The register hosts it and
// shows a debt with MostrarDivida; the operations of its main panel that
// share these rules ("Desconto %", "Dedução") are the static functions
// below.
class TFrameDetalhesDivida : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameDetalhesDivida(QWidget *pai = nullptr);
    ~TFrameDetalhesDivida() override;

    // Shows the debt's details (0: none).
    void MostrarDivida(int divida);
    int Divida() const { return FDivida.Divida; }
    // A detail is being typed (the register refuses to change tabs then).
    bool EmEdicao() const { return FCiclo.EmEdicao(); }
    // The question before the register closes with a detail being typed:
    // true when it may close (saved, dropped or nothing pending).
    bool ConfirmarAlteracoesPendentes();
    // The selected details' origin instalments.
    QList<int> ParcelasSelecionadas() const;

    // "Desconto %": the percentage discount over every debt of the filter.
    static bool DescontoPercentual(QWidget *pai, const QList<int> &dividas, int dividaAtual);
    // "Dedução" > "Simples" and "Crédito".
    static bool DeducaoSimples(QWidget *pai, int divida);
    static bool DeducaoCredito(QWidget *pai, int divida);

    QLabel *lbBanda = nullptr;
    TGradeKolt *grdDetalhes = nullptr;
    QCheckBox *chkInativos = nullptr;
    QStackedWidget *paginas = nullptr;
    QLineEdit *edRefParcela = nullptr;
    QToolButton *btnPegarParcela = nullptr;
    QSpinBox *edParcela = nullptr;
    QDateTimeEdit *edVencimento = nullptr;
    QDoubleSpinBox *edImposto = nullptr;
    QDoubleSpinBox *edTaxa = nullptr;
    QDoubleSpinBox *edMulta = nullptr;
    QDoubleSpinBox *edJuros = nullptr;
    QDoubleSpinBox *edCorrecao = nullptr;
    QDoubleSpinBox *edDesconto = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnDesativar = nullptr;
    QPushButton *btnDescontos = nullptr;
    QPushButton *btnAditamentos = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QToolButton *btnAcoes = nullptr;

    void btnNovoClick();
    void btnEditarClick();
    bool btnSalvarClick();
    void btnCancelarClick();
    void btnDesativarClick();
    void btnDescontosClick();
    void btnAditamentosClick();
    void btnImprimirClick();
    void RetornarOrigem();
    void PegarParcela();

signals:
    // The debt's values changed: the register reloads its row.
    void DividaAlterada(int divida);

private:
    void Recarregar();
    void AtualizarBotoes();
    // The entry page, buttons and fields from the cycle's state.
    void DesenharEdicao();
    void LigarCiclo();
    void ConferirSelecao();
    bool PodeAlterar() const;

    TDividaDetalhes FDivida;
    TParametrosDetalhes FParametros;
    QList<TDetalheDivida> FDetalhes;
    std::unique_ptr<TConjuntoDados> FLista;
    // A detail added (inserting) or corrected (editing) on the record cycle.
    TCicloCadastro FCiclo;
};
