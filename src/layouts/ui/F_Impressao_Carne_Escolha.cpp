/*
 * Lets the user pick a layout in a modal dialog and previews the data with it. Both
 * ImprimirRelatorio functions find the tribute in the data, run the dialog through
 * escolhaj_Escolher and call ImprimeRel only when an id of 0 or more comes back. Inside the
 * dialog, FEscolha holds the layouts of one kind at a time, and the combo is a copy of its list
 * that must be refilled after each Preencher. The caller's fields are read once, at the first
 * show, so they must be set before exec.
 */
#include "F_Impressao_Carne_Escolha.h"

#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "F_Imprime_Rel_Gerado.h"
#include "ImagensPadrao.h"
#include "RelatoriosEspecificos.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The field of the data that names its tribute.
const QString escolhaj_CampoTributo = QStringLiteral("TRIBUTO");

// The field is looked up first, so data without a TRIBUTO field gives an empty tribute.
QString escolhaj_Tributo(const TConjuntoDados &dados)
{
    if (dados.IndiceCampo(escolhaj_CampoTributo) < 0)
        return QString();
    return dados.Valor(escolhaj_CampoTributo).toString();
}

// The chooser, shown modally; the chosen layout's id, or -1 when it was
// closed without printing or nothing printable was chosen.
int escolhaj_Escolher(const QList<int> &tipos, const QString &tributo, const QString &mensagem)
{
    TF_Impressao_Carne_Escolha escolha(QApplication::activeWindow());
    if (!mensagem.trimmed().isEmpty())
        escolha.DefinirMensagem(mensagem);
    // Set before exec, because FormShow copies these fields while the dialog opens.
    escolha.Tributo = tributo;
    escolha.xTipoRel = tipos;
    if (escolha.exec() != QDialog::Accepted)
        return -1;
    const QVariant chave = escolha.Chave();
    // Only an id of 0 or more is a layout. For example 12 returns 12, while a null key (no row)
    // and a negative one both return -1.
    return chave.isNull() || chave.toInt() < 0 ? -1 : chave.toInt();
}

} // namespace

TF_Impressao_Carne_Escolha::TF_Impressao_Carne_Escolha(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("F_Impressao_Carne_Escolha"));
    setWindowTitle(QStringLiteral("Imprimir"));

    Pnl_Mensagem = new QLabel(this);
    Pnl_Mensagem->setFrameShape(QFrame::StyledPanel);
    Pnl_Mensagem->setWordWrap(true);
    Pnl_Mensagem->setAlignment(Qt::AlignCenter);
    Pnl_Mensagem->setMargin(6);
    Pnl_Mensagem->hide();

    Rad_Tipo = new QGroupBox(this);
    Rad_Tipo->setLayout(new QGridLayout);

    auto *rotulo = new QLabel(QStringLiteral("Layout para Impressão"), this);
    RxDBLookupCombo2 = new QComboBox(this);
    RxDBLookupCombo2->setMaxVisibleItems(8);
    RxDBLookupCombo2->setMinimumWidth(320);
    rotulo->setBuddy(RxDBLookupCombo2);

    Btn_Imprimir = new QPushButton(IconePadrao(32), QStringLiteral("Imprimir"), this);
    Btn_Fechar = new QPushButton(IconePadrao(24), QStringLiteral("&Fechar"), this);
    Btn_Imprimir->setDefault(true);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(Btn_Imprimir);
    botoes->addWidget(Btn_Fechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Pnl_Mensagem);
    layout->addWidget(Rad_Tipo);
    layout->addWidget(rotulo);
    layout->addWidget(RxDBLookupCombo2);
    layout->addLayout(botoes);
    // Sized to its contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Btn_Imprimir, &QPushButton::clicked, this, &TF_Impressao_Carne_Escolha::Btn_ImprimirClick);
    connect(Btn_Fechar, &QPushButton::clicked, this, [this] {
        RelImpresso = false;
        reject();
    });
    // currentIndexChanged also fires for changes made by code, and keeps the print button in step
    // with the row. activated fires only when the user picks a row, so only that moves the radio
    // buttons.
    connect(RxDBLookupCombo2, &QComboBox::currentIndexChanged, this, &TF_Impressao_Carne_Escolha::ValidaImpressao);
    connect(RxDBLookupCombo2, &QComboBox::activated, this, &TF_Impressao_Carne_Escolha::RxDBLookupCombo2Change);
}

TF_Impressao_Carne_Escolha::~TF_Impressao_Carne_Escolha() = default;

void TF_Impressao_Carne_Escolha::DefinirMensagem(const QString &mensagem)
{
    Pnl_Mensagem->setText(mensagem);
    Pnl_Mensagem->setVisible(!mensagem.trimmed().isEmpty());
}

QVariant TF_Impressao_Carne_Escolha::Chave() const
{
    const int indice = RxDBLookupCombo2->currentIndex();
    return indice < 0 ? QVariant() : RxDBLookupCombo2->itemData(indice);
}

void TF_Impressao_Carne_Escolha::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // The dialog can be shown again after being hidden; a second FormShow would add the radio
    // buttons twice.
    if (FMostrado)
        return;
    FMostrado = true;
    FormShow();
}

// Places the button by its position, filling each row from the left: 0 goes to row 0 column 0, 1
// to row 0 column 1, 2 to row 1 column 0. The kind is kept in the "Tag" property, which
// RxDBLookupCombo2Change compares to find the button of the listed kind.
QRadioButton *TF_Impressao_Carne_Escolha::AdicionarRadio(int tipo, int posicao)
{
    const QString titulo = tipo == -1 ? QStringLiteral("Consulta") : TituloTipoRelatorio(tipo);
    auto *radio = new QRadioButton(titulo, Rad_Tipo);
    radio->setProperty("Tag", tipo);
    // Two columns.
    static_cast<QGridLayout *>(Rad_Tipo->layout())->addWidget(radio, posicao / 2, posicao % 2);
    connect(radio, &QRadioButton::clicked, this, [this, tipo] { RadioClick(tipo); });
    // Made while the window opens: shown at once, not at the next turn of
    // the event loop.
    radio->show();
    FRadios.append(radio);
    return radio;
}

void TF_Impressao_Carne_Escolha::FormShow()
{
    // Without any kind the dialog works with kind 0, so the calls to first() below always have an
    // element.
    if (xTipoRel.isEmpty())
        xTipoRel = {0};
    // The filters go into FEscolha before Preencher, which builds the list.
    FEscolha.Tributo = Tributo;
    FEscolha.TipoCert = TipoCert;
    FEscolha.ModuloCertidao = ModuloCertidao;
    FEscolha.Preencher(xTipoRel.first());
    PreencherCombo();

    // With one kind there is nothing to switch between: the group is hidden, FRadios stays empty,
    // and RadioButton1 still gets a button so that callers can read it.
    if (xTipoRel.size() == 1) {
        Rad_Tipo->hide();
        RadioButton1 = new QRadioButton(this);
        RadioButton1->hide();
        Selecionar(FEscolha.IndiceDe(FEscolha.PrimeiroDaConsulta()));
        return;
    }
    for (int i = 0; i < xTipoRel.size(); ++i)
        AdicionarRadio(xTipoRel.at(i), i);
    RadioButton1 = FRadios.first();
    // The first and then the second button: the second kind is the one
    // shown first.
    for (int i = 0; i < 2; ++i) {
        // setChecked does not emit clicked, so RadioClick is called by hand. Index 1 exists
        // because a list of one kind has already returned. With the kinds 5 and 8 the loop ends
        // with 8 checked and listed; with 5 and -1 the list stays that of 5 and RelEscolhido is
        // -1.
        FRadios.at(i)->setChecked(true);
        RadioClick(xTipoRel.at(i));
    }
    Selecionar(FEscolha.PrimeiroLayoutDaLista());
    // The window takes the size of the buttons just added.
    Rad_Tipo->layout()->activate();
    layout()->activate();
}

void TF_Impressao_Carne_Escolha::PreencherCombo()
{
    // Clearing and adding rows moves the current index several times; the blocker stops each move
    // from running ValidaImpressao on a half-filled list. Callers validate once they have chosen
    // the final row.
    const QSignalBlocker bloqueio(RxDBLookupCombo2);
    RxDBLookupCombo2->clear();
    for (const TLayoutEscolha &layout : FEscolha.Lista())
        RxDBLookupCombo2->addItem(layout.Descricao, layout.Referencial);
    // On the second row when there is one (the first layout under a
    // separator); the callers choose the row after.
    RxDBLookupCombo2->setCurrentIndex(RxDBLookupCombo2->count() > 1 ? 1 : RxDBLookupCombo2->count() - 1);
}

void TF_Impressao_Carne_Escolha::Selecionar(int indice)
{
    {
        // Blocked so that validation runs once, below, even when the index does not change and the
        // combo would emit nothing.
        const QSignalBlocker bloqueio(RxDBLookupCombo2);
        RxDBLookupCombo2->setCurrentIndex(indice);
    }
    // An empty list has no row to move to: the button keeps its state.
    if (RxDBLookupCombo2->count() > 0)
        ValidaImpressao();
}

void TF_Impressao_Carne_Escolha::ValidaImpressao()
{
    const QVariant chave = Chave();
    // Rows with a negative id can be selected but not printed, and an empty list has a null key.
    Btn_Imprimir->setEnabled(!chave.isNull() && chave.toInt() >= 0);
}

void TF_Impressao_Carne_Escolha::RadioClick(int tipo)
{
    RelEscolhido = tipo;
    // "Consulta" has no list of its own: the combo keeps the rows of the kind listed before, and
    // printing is enabled whatever row is current.
    if (tipo == -1) {
        Btn_Imprimir->setEnabled(true);
        return;
    }
    FEscolha.Preencher(tipo);
    PreencherCombo();
    {
        const QSignalBlocker bloqueio(RxDBLookupCombo2);
        RxDBLookupCombo2->setCurrentIndex(FEscolha.IndiceDe(FEscolha.PrimeiroDaConsulta()));
    }
    ValidaImpressao();
}

void TF_Impressao_Carne_Escolha::RxDBLookupCombo2Change()
{
    ValidaImpressao();
    // With a single kind there are no radio buttons to bring into step.
    if (FRadios.isEmpty())
        return;
    // The listed layouts are of the query's kind: its button is checked,
    // without filling the list again, so "Consulta" gives way to it.
    for (QRadioButton *radio : std::as_const(FRadios)) {
        if (radio->property("Tag").toInt() != FEscolha.Tipo())
            continue;
        const QSignalBlocker bloqueio(radio);
        radio->setChecked(true);
        RelEscolhido = FEscolha.Tipo();
        break;
    }
}

void TF_Impressao_Carne_Escolha::Btn_ImprimirClick()
{
    // Records the press itself, so it stays true even when the dialog is then rejected for lack of
    // a layout. In that case escolhaj_Escolher still returns -1 and nothing is previewed.
    RelImpresso = true;
    if (FEscolha.SemLayout(RelEscolhido)) {
        Dialogos().Mensagem(QStringLiteral("Erro"), QStringLiteral("Não existe layout configurado para este modulo"),
                            IDialogos::TIcone::Erro);
        reject();
        return;
    }
    accept();
}

// ---- ImprimirRelatorio

int ImprimirRelatorio(int ATipo, TConjuntoDados &ATbDados, const QString &AMensagem)
{
    const int layout = escolhaj_Escolher({ATipo}, escolhaj_Tributo(ATbDados), AMensagem);
    if (layout < 0)
        return -1;
    ImprimeRel(layout, ATbDados, mdVisualizar, 0, -1, 1, QString(), 0);
    return layout;
}

int ImprimirRelatorio(const QList<int> &ATipo, const QList<TConjuntoDados *> &ATbDados, const QString &AMensagem)
{
    QString tributo;
    // Null entries are skipped and each later data set with the field overwrites the tribute. If
    // the first and the third have TRIBUTO, the third one's value is used, even when it is empty.
    for (const TConjuntoDados *dados : ATbDados) {
        if (dados && dados->IndiceCampo(escolhaj_CampoTributo) >= 0)
            tributo = escolhaj_Tributo(*dados);
    }
    const int layout = escolhaj_Escolher(ATipo, tributo, AMensagem);
    if (layout < 0)
        return -1;
    ImprimeRel(layout, ATbDados, mdVisualizar, 0, -1, 1, QString(), 0, 2);
    return layout;
}
