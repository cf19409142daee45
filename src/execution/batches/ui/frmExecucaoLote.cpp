/*
 * Collects the data of a new batch and creates it on confirmation. The parameters read in the
 * constructor feed both the choices offered and the creation itself. Confirmar fills a TNovoLote
 * from the fields, and the number that TLotesExecucao::Criar returns stays in FLote, which callers
 * read after the dialog is accepted.
 */
#include "frmExecucaoLote.h"

#include "AcaoJanela.h"
#include "Excecoes.h"
#include "ImagensPadrao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmExecucaoLote::TfrmExecucaoLote(QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmExecucaoLote"));
    setWindowTitle(QStringLiteral("Novo Lote"));
    FParametros = TParametrosLoteExecucao::Ler();
    FAgrupamentos = AgrupamentoNovoLote(FParametros.Agrupamento);

    edDescricao = new QLineEdit(this);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    edDescricao->setMaxLength(80);
    cbModo = new QComboBox(this);
    cbModo->setObjectName(QStringLiteral("cbModo"));
    // The text is what the clerk sees; the value travels as item data and is what Confirmar reads.
    for (const TModoExecucao &modo : ModosNovoLote(FParametros.Modos))
        cbModo->addItem(modo.Texto, modo.Valor);
    mmObs = new QPlainTextEdit(this);
    mmObs->setObjectName(QStringLiteral("mmObs"));
    ckAcordo = new QCheckBox(QStringLiteral("Somente Dívidas com Acordo em Dia"), this);
    ckAcordo->setObjectName(QStringLiteral("ckAcordo"));
    cbAgrupamento = new QComboBox(this);
    cbAgrupamento->setObjectName(QStringLiteral("cbAgrupamento"));
    cbAgrupamento->addItems(FAgrupamentos.Itens);
    cbAgrupamento->setCurrentIndex(FAgrupamentos.Indice);
    cbAgrupamento->setEnabled(FAgrupamentos.Habilitado);
    cbAgrupamento->setToolTip(QStringLiteral("Define como as dívidas do lote serão agrupadas em processos"));

    btConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    btConfirmar->setObjectName(QStringLiteral("btConfirmar"));
    btConfirmar->setDefault(true);
    ImgBotao(btConfirmar, 11);
    btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    ImgBotao(btCancelar, 10);

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Descrição do Lote"), edDescricao);
    campos->addRow(QStringLiteral("Modo de Execução"), cbModo);
    campos->addRow(QStringLiteral("Observações do Lote"), mmObs);
    campos->addRow(QString(), ckAcordo);
    campos->addRow(QStringLiteral("Agrupar Dívidas por"), cbAgrupamento);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btConfirmar);
    botoes->addWidget(btCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    resize(460, 300);

    connect(btConfirmar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Confirmar(); }); });
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

int TfrmExecucaoLote::Agrupamento() const
{
    // Example: with two choices and the second one picked, the index is 1 and the result 2. An
    // empty combo has index -1, which also gives 0.
    return FAgrupamentos.Itens.size() == 1 ? 0 : cbAgrupamento->currentIndex() + 1;
}

void TfrmExecucaoLote::Confirmar()
{
    TNovoLote novo;
    // Trimming makes a description of blanks count as empty. The notes are kept as typed.
    novo.Descricao = edDescricao->text().trimmed();
    novo.Modo = cbModo->currentData().toString();
    novo.Observacoes = mmObs->toPlainText();
    novo.SomenteAcordoEmDia = ckAcordo->isChecked();
    // The stored grouping comes from Gravado, not from Agrupamento(), whose numbering serves the
    // chosen-debts window.
    novo.Agrupamento = FAgrupamentos.Gravado(cbAgrupamento->currentIndex());
    try {
        FLote = TLotesExecucao::Criar(novo, FParametros);
    } catch (const ERecusa &) {
        (novo.Descricao.isEmpty() || novo.Modo.isEmpty() ? static_cast<QWidget *>(edDescricao) : cbModo)->setFocus();
        // Passes the refusal on to the action wrapper around this call. accept() is not reached,
        // so the dialog stays open with FLote unchanged.
        throw;
    }
    accept();
}

int TfrmExecucaoLote::Executar(QWidget *pai)
{
    // Gives back the number alone; a caller that also needs Agrupamento() has to hold the dialog
    // itself, as TfrmExecucaoDivida does.
    TfrmExecucaoLote dialogo(pai);
    return dialogo.exec() == QDialog::Accepted ? dialogo.Lote() : 0;
}
