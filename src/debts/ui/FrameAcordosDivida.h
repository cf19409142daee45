#pragma once

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <memory>

class IObjetosAcordoDivida;
class QCheckBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TConjuntoDados;
class TControlaGridCarnesGrade;
class TGradeKolt;

// "&Acordos" of the debt register: the agreement carnês of the current debt
// with their instalments, grouped by carnê, with the sum of what was paid;
// the composition of the current carnê; the bank postings of its
// instalments; and the maintenance of its instalments: posting a payment,
// reactivating an annulled instalment, restitution, annulment, cancelled
// payment, payment date and value changes, and due-date changes that may
// move the later instalments with them. The register calls MostrarDivida
// when the tab is entered.
class TFrameAcordosDivida : public QWidget
{
    Q_OBJECT

public:
    explicit TFrameAcordosDivida(QWidget *pai = nullptr);
    ~TFrameAcordosDivida() override;

    // Searches the agreements of the debt (D000) and of its agreement
    // (D012). Database errors reach the register.
    void MostrarDivida(int codigoDivida, int acordo);
    // An instalment is being posted or edited: the register refuses to
    // change tabs and asks the unsaved-edits question.
    bool Manutenindo() const { return FStatusBaixa != 0; }
    void CancelarManutencao() { Cancelar(); }

    QTabWidget *pgcAcordos = nullptr;
    TGradeKolt *grdAcordos = nullptr;
    TGradeKolt *grdContas = nullptr;
    TGradeKolt *grdDividas = nullptr;
    TGradeKolt *grdBaixas = nullptr;
    QCheckBox *chkTodasBaixas = nullptr;
    QCheckBox *chkTodosMovimentos = nullptr;
    QLabel *lblFormula = nullptr;

    QGroupBox *pnlManutencao = nullptr;
    QLabel *lblValor = nullptr;
    QLineEdit *edtValor = nullptr;
    QDateTimeEdit *edtDataPagto = nullptr;
    QDateTimeEdit *edtVencimento = nullptr;
    QLabel *lblSituacao = nullptr;
    QRadioButton *rbRestituicao = nullptr;
    QRadioButton *rbAnular = nullptr;
    QRadioButton *rbCancelarPagto = nullptr;
    QRadioButton *rbDataPagto = nullptr;
    QRadioButton *rbValorParcela = nullptr;

    QPushButton *btnBaixar = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnDetalhesBaixa = nullptr;

    IObjetosAcordoDivida &Objetos() const { return *FObjetos; }
    // The instalments the maintenance works on (the grid's group).
    QStringList Selecionadas() const;

    void Baixar();
    void Editar();
    void Salvar();
    void Cancelar();

private:
    void MontarAcordos(QWidget *pagina);
    void MontarComposicao(QWidget *pagina);
    void MontarBaixas(QWidget *pagina);
    void MostrarBaixas();
    void Recarregar();
    void Botoes();
    void EscolhaMudou();
    int ParcelaAtual() const;
    QVariant ValorAtual(const QString &campo) const;

    std::unique_ptr<IObjetosAcordoDivida> FObjetos;
    std::unique_ptr<TConjuntoDados> FBaixas;
    TControlaGridCarnesGrade *FControle = nullptr;
    int FDivida = 0;
    int FAcordo = 0;
    int FStatusBaixa = 0;   // 0 browsing, 1 posting, 2 editing
    int FAcaoAcordo = -1;   // 1 posting, 0 editing
    QDate FDtVencInicial;
};
