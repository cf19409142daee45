/*
 * Recomputes the ticked variables in a list held by the dialog and writes the whole list out once
 * the user confirms. FLinhas holds the values and FModelo what the grid shows, tied to each other
 * by row number; applying updates both. Nothing is stored before btSalvarClick, so leaving by the
 * cancel button drops the new values. AtualizarValores runs the whole cycle for a module.
 */
#include "frmAtualizacaoVariaveis.h"

#include "AcaoJanela.h"
#include "CheckColuna.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// Column numbers of FModelo. They have to follow the order of the heading labels and of the items
// appended per row in the constructor.
enum { fatv_Selecionar, fatv_Variavel, fatv_Descricao, fatv_Valor, fatv_NovoValor };

} // namespace

TfrmAtualizacaoVariaveis::TfrmAtualizacaoVariaveis(const QList<Variaveis::TLinhaLote> &linhas, QWidget *pai)
    : QDialog(pai), FLinhas(linhas)
{
    setObjectName(QStringLiteral("frmAtualizacaoVariaveis"));
    setWindowTitle(QStringLiteral("Atualizar Variáveis em Lote"));
    resize(760, 460);

    FModelo = new QStandardItemModel(this);
    FModelo->setHorizontalHeaderLabels({QStringLiteral("Selecionar"), QStringLiteral("Variável"),
                                        QStringLiteral("Descrição"), QStringLiteral("Valor"), QStringLiteral("Novo Valor")});
    // Row i of the model is built from FLinhas[i], and btAplicarClick counts on that match, so
    // neither may be reordered or filtered without the other.
    for (const Variaveis::TLinhaLote &linha : std::as_const(FLinhas)) {
        auto *marca = new QStandardItem;
        marca->setCheckable(true);
        // Not editable still leaves the tick usable: it only stops text from being typed into the
        // cell.
        marca->setEditable(false);
        QList<QStandardItem *> itens{marca};
        for (const QString &texto : {linha.Variavel, linha.Descricao, linha.Valor, linha.NovoValor}) {
            auto *item = new QStandardItem(texto);
            item->setEditable(false);
            itens.append(item);
        }
        FModelo->appendRow(itens);
    }
    grdVariaveis = new TGradeKolt(this);
    grdVariaveis->setObjectName(QStringLiteral("grdVariaveis"));
    grdVariaveis->setModel(FModelo);
    grdVariaveis->resizeColumnsToContents();
    grdVariaveis->horizontalHeader()->setStretchLastSection(true);
    ckTodos = new QCheckBox(grdVariaveis);
    ckTodos->setObjectName(QStringLiteral("ckTodos"));
    ReposicionarCheckColuna(ckTodos, grdVariaveis, fatv_Selecionar);
    // Listens to clicked, which fires for the user's own clicks and not for setChecked, so
    // clearing the box at the end of btAplicarClick does not walk the rows again.
    connect(ckTodos, &QCheckBox::clicked, this, [this](bool marcado) {
        for (int linha = 0; linha < FModelo->rowCount(); ++linha)
            Selecionar(linha, marcado);
    });

    rbIndice = new QRadioButton(QStringLiteral("Índice Multiplicador"), this);
    rbIndice->setChecked(true);
    rbValor = new QRadioButton(QStringLiteral("Valor"), this);
    edIndice = new QDoubleSpinBox(this);
    edIndice->setObjectName(QStringLiteral("edIndice"));
    edIndice->setDecimals(4);
    edIndice->setRange(0, 99999);
    edIndice->setValue(1);
    edValor = new QLineEdit(this);
    edValor->setObjectName(QStringLiteral("edValor"));
    // Set by hand to match rbIndice, which was ticked before the toggled handler below was
    // connected.
    edValor->setEnabled(false);
    // The two radio buttons share a parent, so Qt keeps them exclusive and watching rbIndice alone
    // covers both directions.
    connect(rbIndice, &QRadioButton::toggled, this, [this](bool indice) {
        edIndice->setEnabled(indice);
        edValor->setEnabled(!indice);
    });
    // An index out of its range is taken back to 1 as soon as it is typed.
    connect(edIndice, &QDoubleSpinBox::editingFinished, this,
            [this] { edIndice->setValue(Variaveis::IndiceValido(edIndice->value())); });

    btAplicar = new QPushButton(QStringLiteral("&Aplicar"), this);
    btSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    ImgBotao(btSalvar, 42);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    ImgBotao(btCancelar, 10);
    connect(btAplicar, &QPushButton::clicked, this, &TfrmAtualizacaoVariaveis::btAplicarClick);
    // If saving throws, accept() is not reached, so the window is not closed as saved and FLinhas
    // keeps the computed values.
    connect(btSalvar, &QPushButton::clicked, this, [this] {
        ExecutarAcao(nullptr, [&] {
            btSalvarClick();
        }, QStringLiteral("Atualização de Variáveis"));
    });
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *escolha = new QHBoxLayout;
    escolha->addWidget(rbIndice);
    escolha->addWidget(edIndice);
    escolha->addWidget(rbValor);
    escolha->addWidget(edValor);
    escolha->addWidget(btAplicar);
    escolha->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btSalvar);
    botoes->addWidget(btCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdVariaveis);
    layout->addLayout(escolha);
    layout->addLayout(botoes);
}

// The row must exist in the model, as item() gives null outside it.
void TfrmAtualizacaoVariaveis::Selecionar(int linha, bool selecionar)
{
    FModelo->item(linha, fatv_Selecionar)->setCheckState(selecionar ? Qt::Checked : Qt::Unchecked);
}

void TfrmAtualizacaoVariaveis::btAplicarClick()
{
    // This method is public and may run without an editingFinished before it, so the index is put
    // in range again before it is used.
    edIndice->setValue(Variaveis::IndiceValido(edIndice->value()));
    for (int linha = 0; linha < FModelo->rowCount(); ++linha) {
        if (FModelo->item(linha, fatv_Selecionar)->checkState() != Qt::Checked)
            continue;
        // The index always multiplies the stored value: applying twice
        // replaces, never compounds.
        Variaveis::TLinhaLote &lote = FLinhas[linha];
        // With a stored value of 100, index 1.1 and then 1.2 give 110 and then 120, not 132,
        // because lote.Valor is not written here. In fixed mode the same typed text goes to each
        // ticked row.
        lote.NovoValor = rbIndice->isChecked() ? Variaveis::ValorPorIndice(lote.Valor, edIndice->value())
                                               : Variaveis::ValorFixo(edValor->text());
        FModelo->item(linha, fatv_NovoValor)->setText(lote.NovoValor);
        // Unticking the row once it is done lets the user tick another group and give it a
        // different index without touching this one.
        Selecionar(linha, false);
    }
    ckTodos->setChecked(false);
}

// Returns false, with the window still open, when the user declines. Otherwise the full list is
// handed over, including rows that were never applied, and the dialog ends as accepted, which
// AtualizarValores reports as true.
bool TfrmAtualizacaoVariaveis::btSalvarClick()
{
    if (!Dialogos().Pergunta(QStringLiteral("Atualização de Variáveis"),
                             QStringLiteral("Deseja realmente atualizar os valores das variáveis para os novos valores "
                                            "definidos?")))
        return false;
    Variaveis::GravarLote(FLinhas);
    accept();
    return true;
}

// Returned by value, so a caller can change its list without altering the one that will be saved.
QList<Variaveis::TLinhaLote> TfrmAtualizacaoVariaveis::Linhas() const
{
    return FLinhas;
}

bool TfrmAtualizacaoVariaveis::AtualizarValores(const QString &modulo)
{
    TfrmAtualizacaoVariaveis janela(Variaveis::ListarLote(modulo), QApplication::activeWindow());
    return janela.exec() == QDialog::Accepted;
}
