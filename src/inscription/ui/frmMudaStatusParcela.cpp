/*
 * Shows one instalment's data in read-only edits and asks whether it becomes unpaid or manually
 * settled. Perguntar is the whole path: it builds the dialog, runs it and returns Escolha's
 * answer. Nothing is stored here; acting on the answer is left to the caller.
 */
#include "frmMudaStatusParcela.h"

#include "ExportaGrade.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
namespace mudastatus {

QLineEdit *Leitura(const QString &texto, QWidget *pai)
{
    auto *campo = new QLineEdit(texto, pai);
    campo->setReadOnly(true);
    return campo;
}

// An invalid date, such as that of an instalment with no payment, gives an empty edit.
QString Data(const QDate &data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace mudastatus
} // namespace


// The instalment's values are copied into the edits as text, and the dialog keeps no reference to
// it.
TfrmMudaStatusParcela::TfrmMudaStatusParcela(const TParcelaIndividual &parcela, QWidget *pai)
    : QDialog(pai)
{
    setWindowTitle(QStringLiteral("Alterar Situação da Parcela"));
    // Customised hints with only the title leave out the close button, so the answer comes from
    // the buttons or the keyboard; Esc rejects, like "Cancelar".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    edParcela = mudastatus::Leitura(QString::number(parcela.Parcela), this);
    edReferencial = mudastatus::Leitura(QString::number(parcela.Referencial), this);
    edVencimento = mudastatus::Leitura(mudastatus::Data(parcela.Vencimento), this);
    edValor = mudastatus::Leitura(TextoCelula(parcela.Valor, QStringLiteral(",0.00")), this);
    edDataPagamento = mudastatus::Leitura(mudastatus::Data(parcela.DataPagamento), this);
    edValorPago = mudastatus::Leitura(TextoCelula(parcela.ValorPago, QStringLiteral(",0.00")), this);
    edSituacao = mudastatus::Leitura(parcela.Situacao, this);
    auto *dados = new QFormLayout;
    dados->addRow(QStringLiteral("Parcela:"), edParcela);
    dados->addRow(QStringLiteral("Referencial:"), edReferencial);
    dados->addRow(QStringLiteral("Vencimento:"), edVencimento);
    dados->addRow(QStringLiteral("Valor:"), edValor);
    dados->addRow(QStringLiteral("Data do Pagamento:"), edDataPagamento);
    dados->addRow(QStringLiteral("Valor Pago:"), edValorPago);
    dados->addRow(QStringLiteral("Situação:"), edSituacao);

    auto *grupo = new QGroupBox(QStringLiteral("Selecione a nova situação da parcela:"), this);
    rbSemPagamento = new QRadioButton(QStringLiteral("Sem Pagamento"), grupo);
    rbBaixaManual = new QRadioButton(QStringLiteral("Baixa Manual"), grupo);
    // One option is checked from the start, and radio buttons in one group exclude each other, so
    // Escolha needs to test only rbBaixaManual.
    rbSemPagamento->setChecked(true);
    auto *opcoes = new QVBoxLayout(grupo);
    opcoes->addWidget(rbSemPagamento);
    opcoes->addWidget(rbBaixaManual);

    btnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    btnConfirmar->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(dados);
    layout->addWidget(grupo);
    layout->addLayout(botoes);
    // accept and reject set the result() that Escolha reads.
    connect(btnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TNovaSituacaoParcela TfrmMudaStatusParcela::Escolha() const
{
    // Tested before the radio buttons, which keep their state after a cancel. A dialog that has
    // not run also counts as cancelled, since its result starts as 0, the value of Rejected.
    if (result() != QDialog::Accepted)
        return TNovaSituacaoParcela::Cancelada;
    return rbBaixaManual->isChecked() ? TNovaSituacaoParcela::BaixaManual : TNovaSituacaoParcela::SemPagamento;
}

TNovaSituacaoParcela TfrmMudaStatusParcela::Perguntar(const TParcelaIndividual &parcela, QWidget *pai)
{
    TfrmMudaStatusParcela dialogo(parcela, pai);
    dialogo.exec();
    // Read while the dialog still exists, because its buttons are destroyed with it on return.
    return dialogo.Escolha();
}

#include "moc_frmMudaStatusParcela.cpp"
