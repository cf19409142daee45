#pragma once

#include <QList>
#include <QVariantMap>
#include <QWidget>

class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TContribuinte;

// The page "De&talhes" of the taxpayer register: the person panel (every
// kind), the natural-person, legal-person and special-person panels; only
// the panels of the kind shown are visible.
class TfraDetalhesContribuinte : public QWidget
{
    Q_OBJECT

public:
    explicit TfraDetalhesContribuinte(QWidget *pai = nullptr);

    // Shows the panels of a kind (1 legal, 2 natural, 3 special) and the
    // closing labels of that kind.
    void changeFieldsTpPessoa(int tpEntidade);
    void Limpar();
    // From the detail query's row of a stored person.
    void setDetalhes(const QVariantMap &detalhe, const QString &credor, const QString &prestador);
    // From the objects of a person found for a new taxpayer.
    void setDetalhesPessoaToContribuinte(TContribuinte &contribuinte);
    // Copies the boxes into the objects, cleaning the name-like texts of
    // repeated and trailing blanks (and writing them back to the boxes).
    void setValuesContribuinte(TContribuinte &contribuinte, int tpEntidade, bool novo);

    // Every control of the person, natural and legal panels.
    QList<QWidget *> ControlesPessoa() const;
    // The document of the kind (digits, or the special code).
    QString Documento(int tpEntidade) const;

    QLabel *lblCabecalho = nullptr;
    QGroupBox *pnlPessoa = nullptr;
    QGroupBox *pnlFisica = nullptr;
    QGroupBox *pnlJuridica = nullptr;
    QGroupBox *pnlEspecial = nullptr;

    QLineEdit *edtNomeRazao = nullptr;
    QPushButton *btnNomeRFB = nullptr;
    QLineEdit *edtFone1 = nullptr;
    QLineEdit *edtFone2 = nullptr;
    QLineEdit *edtFax = nullptr;
    QLineEdit *edtCelular = nullptr;
    QLineEdit *edtEmail = nullptr;
    QLineEdit *edtEmailAlternativo = nullptr;
    QLineEdit *edtSite = nullptr;
    QLineEdit *edtCodContribuinte = nullptr;
    QPushButton *btnNovoCodigo = nullptr;
    QLabel *lblAtivo = nullptr;
    QLabel *lblCredorTitulo = nullptr;
    QLabel *lblCredor = nullptr;
    QLabel *lblPrestador = nullptr;
    QLabel *lblDataBaixa = nullptr;
    QDateTimeEdit *edtDataBaixa = nullptr;
    QLabel *lblNumRegistroBaixa = nullptr;
    QLineEdit *edtNumRegistroBaixa = nullptr;

    QLineEdit *edtCPF = nullptr;
    QLineEdit *edtRG = nullptr;
    QLineEdit *edtOrgaoExpeditor = nullptr;
    QDateTimeEdit *edtDtExpedicao = nullptr;
    QComboBox *cbEstadoCivil = nullptr;
    QComboBox *cbSexo = nullptr;
    QDateTimeEdit *edtDtNascimento = nullptr;
    QLineEdit *edtPIS = nullptr;
    QLineEdit *edtPai = nullptr;
    QLineEdit *edtMae = nullptr;
    QLineEdit *edtProfissao = nullptr;
    QLineEdit *edtApelido = nullptr;
    QLineEdit *edtConjuge = nullptr;
    QComboBox *cbNaturalidade = nullptr;

    QLineEdit *edtCNPJ = nullptr;
    QLineEdit *edtFantasia = nullptr;
    QLineEdit *edtIE = nullptr;
    QLineEdit *edtIM = nullptr;
    QDateTimeEdit *edtDtCriacaoCNPJ = nullptr;

    QLineEdit *edtCodEspecial = nullptr;

private:
    void CriarPessoa();
    void CriarFisica();
    void CriarJuridica();
    void CriarEspecial();
    // A lookup over a table's rows: item 0 none (-1), then each id.
    static void CarregarLista(QComboBox *lista, const QString &sql);
    static void SelecionarId(QComboBox *lista, const QVariant &id);
    static int IdEscolhido(const QComboBox *lista);
};
