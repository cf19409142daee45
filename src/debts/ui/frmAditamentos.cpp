/*
 * Modal dialog that collects one amendment (calculation form, entry type, process number and year,
 * value or percentage, note) and applies it to a fixed list of instalments of one debt.
 * AditarValores reads the instalments and opens the window only when there are some. OK goes
 * through btnOKClick, which validates the fields, fills a TNovoAditamento and hands it to
 * TAditamentos::AditarVarias. Value and percentage exclude each other, and TrocarTipoValor keeps
 * the fields in step with the radio buttons. Alterou() is what tells the caller that the amendment
 * call went through.
 */
#include "frmAditamentos.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_Padrao.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "ImagensPadrao.h"
#include "ItensGrade.h"
#include "frmDetalheAditamento.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmAditamentos::TfrmAditamentos(int refDivida, const QList<TParcelaAditamento> &parcelas, QWidget *pai)
    : QDialog(pai)
    , FDivida(refDivida)
    , FParcelas(parcelas)
{
    setObjectName(QStringLiteral("frmAditamentos"));
    setWindowTitle(QStringLiteral("Aditamentos"));

    lbData = new QLabel(this);
    // The server time is read once as the window is built, so the label does not advance while the
    // window is open.
    ExecutarAcao(this, [this] { lbData->setText(ServerNow().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))); });
    cbForma = new QComboBox(this);
    // The item order is part of the logic: the index is stored as novo.Forma and compared with
    // aditamento::Taxa, so reordering the texts would change what gets written.
    cbForma->addItems({QStringLiteral("Rateio (Imposto + Taxa)"), QStringLiteral("Imposto"), QStringLiteral("Taxa")});
    cbConta = new QComboBox(this);
    cbTipo = new QComboBox(this);
    // The index is stored directly as novo.Tipo: 0 for "Acréscimo", 1 for "Decréscimo".
    cbTipo->addItems({QStringLiteral("Acréscimo"), QStringLiteral("Decréscimo")});
    edProcesso = CampoDigitos(this, 6);
    edAno = CampoDigitos(this, 4);
    rbValor = new QRadioButton(QStringLiteral("Valor:   Valor por parcela"), this);
    rbPorcentagem = new QRadioButton(QStringLiteral("Porcentagem (%)"), this);
    edValorParcela = CampoDinheiro(this);
    edValorDividir = CampoDinheiro(this);
    edPorcentagem = CampoPorcentagem(this, 0, 99.99);
    mmObs = new QPlainTextEdit(this);
    lbLembrete = new QLabel(LembreteFormaAditamento(aditamento::Rateio), this);
    lbLembrete->setWordWrap(true);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    ImgBotao(btnOK, 11);
    ImgBotao(btnCancelar, 10);

    auto *g = new QGridLayout;
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Data:"), this), r, 0);
    g->addWidget(lbData, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Forma de Cálculo"), this), r, 0);
    g->addWidget(cbForma, r++, 1);
    lbConta = new QLabel(QStringLiteral("Conta:"), this);
    g->addWidget(lbConta, r, 0);
    g->addWidget(cbConta, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Tipo de Lançamento"), this), r, 0);
    g->addWidget(cbTipo, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Nº do Processo:"), this), r, 0);
    auto *lProcesso = new QHBoxLayout;
    lProcesso->addWidget(edProcesso);
    lProcesso->addWidget(new QLabel(QStringLiteral("Ano:"), this));
    lProcesso->addWidget(edAno);
    g->addLayout(lProcesso, r++, 1);
    g->addWidget(rbValor, r, 0);
    g->addWidget(edValorParcela, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Valor a dividir pelo nº de parcelas"), this), r, 0);
    g->addWidget(edValorDividir, r++, 1);
    g->addWidget(rbPorcentagem, r, 0);
    g->addWidget(edPorcentagem, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Observação:"), this), r, 0, Qt::AlignTop);
    g->addWidget(mmObs, r++, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(lbLembrete, 1);
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addLayout(botoes);

    // The account applies only to the Taxa form. Each change of form returns the combo to its
    // blank first entry, so an account picked earlier does not survive a switch away and back.
    connect(cbForma, &QComboBox::currentIndexChanged, this, [this](int forma) {
        cbConta->setVisible(forma == aditamento::Taxa);
        lbConta->setVisible(forma == aditamento::Taxa);
        cbConta->setCurrentIndex(0);
        lbLembrete->setText(LembreteFormaAditamento(forma));
    });
    // One connection covers both radio buttons: they share a parent and exclude each other, so
    // rbValor toggles whichever of the two is clicked.
    connect(rbValor, &QRadioButton::toggled, this, [this] { TrocarTipoValor(); });
    connect(edValorDividir, &QDoubleSpinBox::editingFinished, this, [this] { Dividir(); });
    // A per-instalment value typed by hand makes the total to divide obsolete, so the total is
    // cleared. The focus test tells typing apart from the setValue in Dividir, which would
    // otherwise wipe the total it was calculated from.
    connect(edValorParcela, &QDoubleSpinBox::valueChanged, this, [this] {
        if (edValorParcela->hasFocus())
            edValorDividir->setValue(0);
    });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (btnOKClick())
            accept();
    });
    // The qualified call goes past this class's own reject(), the one that asks about unsaved
    // input.
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        // "&Cancelar" closes without writing, and without asking.
        QDialog::reject();
    });

    ExecutarAcao(this, [this] {
        // The blank entry carries 0, meaning no account, and has to stay at index 0 because the
        // change of form selects that index.
        cbConta->addItem(QString(), 0);
        if (FParcelas.isEmpty())
            return;
        // The accounts are looked up with the first instalment only and offered for the whole
        // list.
        for (const auto &[conta, descricao] :
             TAditamentos::Contas(TAditamentos::ModuloDivida(FDivida), FParcelas.first().RefParcela))
            cbConta->addItem(QStringLiteral("%1 - %2").arg(conta).arg(descricao.trimmed()), conta);
    });
    // Set by hand because cbForma already stood at index 0 when its handler was connected, so no
    // signal has hidden these two yet.
    cbConta->setVisible(false);
    lbConta->setVisible(false);
    rbValor->setChecked(true);
    TrocarTipoValor();
}

// Enables the fields of the chosen mode and zeroes all three, so a figure entered in the other
// mode can neither be written nor count as a pending change.
void TfrmAditamentos::TrocarTipoValor()
{
    const bool valor = rbValor->isChecked();
    edValorParcela->setEnabled(valor);
    edValorDividir->setEnabled(valor);
    edPorcentagem->setEnabled(!valor);
    edValorParcela->setValue(0);
    edValorDividir->setValue(0);
    edPorcentagem->setValue(0);
}

// Turns the total into a value per instalment with two decimals: 100.00 over 3 instalments fills
// in 33.33, and that figure is what btnOKClick sends. editingFinished also fires when the field is
// left at 0; the test then keeps a value typed directly in edValorParcela. It also rules out
// dividing by zero.
void TfrmAditamentos::Dividir()
{
    if (edValorDividir->value() > 0 && !FParcelas.isEmpty())
        edValorParcela->setValue(RoundDec(edValorDividir->value() / FParcelas.size(), 2));
}

// Choices in the combo boxes do not count as changes. The total to divide is not tested either; it
// counts through the share that Dividir puts in edValorParcela.
bool TfrmAditamentos::AlteracoesPendentes() const
{
    return !edProcesso->text().isEmpty() || !edAno->text().isEmpty() || edValorParcela->value() > 0
           || edPorcentagem->value() > 0 || !mmObs->toPlainText().isEmpty();
}

// Returns true only when AditarVarias has returned normally; callers close the window on that
// result alone.
bool TfrmAditamentos::btnOKClick()
{
    // Picks the first missing field in this order: process, year, then the figure of the selected
    // mode. With the process filled in and the year blank it yields edAno, which gets the focus
    // after the warning. The casts give the branches one common pointer type.
    QWidget *vazio = edProcesso->text().trimmed().isEmpty() ? static_cast<QWidget *>(edProcesso)
                     : edAno->text().trimmed().isEmpty()    ? static_cast<QWidget *>(edAno)
                     : rbPorcentagem->isChecked() && edPorcentagem->value() <= 0 ? static_cast<QWidget *>(edPorcentagem)
                     : rbValor->isChecked() && edValorParcela->value() <= 0     ? static_cast<QWidget *>(edValorParcela)
                                                                                 : nullptr;
    if (vazio != nullptr) {
        Dialogos().Mensagem(QStringLiteral("Aditamento"),
                            QStringLiteral("Favor preencher Nº do Processo, Ano e Valor / Porcentagem."),
                            IDialogos::TIcone::Aviso);
        vazio->setFocus();
        return false;
    }
    bool feito = false;
    ExecutarAcao(
        this,
        [this, &feito] {
            TNovoAditamento novo;
            novo.Tipo = cbTipo->currentIndex();
            novo.Forma = cbForma->currentIndex();
            // The combo is hidden for the other forms, so 0 is sent for them instead of whatever
            // it holds.
            novo.Conta = novo.Forma == aditamento::Taxa ? cbConta->currentData().toInt() : 0;
            novo.ProcessoNumero = edProcesso->text();
            novo.ProcessoAno = edAno->text();
            // Only the figure of the chosen mode is assigned; the other keeps the default of
            // TNovoAditamento.
            if (rbValor->isChecked())
                novo.Valor = edValorParcela->value();
            else
                novo.Porcentagem = edPorcentagem->value();
            novo.Obs = mmObs->toPlainText();
            const QStringList recusadas = TAditamentos::AditarVarias(FDivida, FParcelas, novo);
            // Reached only if AditarVarias did not throw; otherwise both flags stay false and the
            // window remains open with its input. Refused instalments do not undo this: they are
            // listed and the window still closes.
            FAlterou = true;
            feito = true;
            if (!recusadas.isEmpty())
                Dialogos().VisualizarTexto(QStringLiteral("Parcelas não aditadas"), recusadas);
        },
        QStringLiteral("Aditamento"));
    return feito;
}

// Runs for Esc and the window's close button. Yes tries to write and closes only on success,
// Cancel keeps the window open, and any other answer discards the input.
void TfrmAditamentos::reject()
{
    if (AlteracoesPendentes()) {
        const int resposta = PerguntarAlteracoesNaoSalvas(windowTitle());
        if (resposta == IDialogos::mrCancelar)
            return;
        if (resposta == IDialogos::mrSim) {
            if (btnOKClick())
                accept();
            return;
        }
    }
    QDialog::reject();
}

bool TfrmAditamentos::AditarValores(int ARefLdivida, const QStringList &ARefParcelas, QWidget *pai)
{
    QList<TParcelaAditamento> parcelas;
    ExecutarAcao(pai, [&] { parcelas = TAditamentos::LerParcelas(ARefParcelas); }, QStringLiteral("Aditamento"));
    // The list is also empty when reading it failed inside the action, so no window opens without
    // instalments.
    if (parcelas.isEmpty())
        return false;
    TfrmAditamentos janela(ARefLdivida, parcelas, pai);
    janela.exec();
    // The answer comes from Alterou(), not from the result of exec().
    return janela.Alterou();
}
