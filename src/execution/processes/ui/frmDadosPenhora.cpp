/*
 * Runs one modal dialog that serves two purposes by showing one of two stacked panels: a date with
 * an optional value, or the choices for a batch. The static ObterValores and PenhoraLote are the
 * way in; each builds a dialog, calls the matching Preparar method, runs it and copies the widgets
 * into the caller's references after acceptance. The constructor builds both panels once, and the
 * Preparar methods then decide which is shown and how it is filled. Confirmar stands between the
 * button and accept(), holding the date to the range that starts at FHoje, which PrepararValores
 * has to set first.
 */
#include "frmDadosPenhora.h"

#include "CampoData.h"
#include "Dialogos.h"
#include "FuncoesDatas.h"
#include "FuncoesTexto.h"
#include "ImagensPadrao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Latest date accepted, inclusive: Confirmar refuses only what lies after it, so 31/12/3000 itself
// passes.
const QDate dp_UltimaData(3000, 12, 31);

} // namespace

TfrmDadosPenhora::TfrmDadosPenhora(QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmDadosPenhora"));
    setWindowTitle(QStringLiteral("Penhora"));
    setWindowFlag(Qt::Tool);
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);

    FValores = new QWidget(this);
    auto *valores = new QFormLayout(FValores);
    valores->setContentsMargins(0, 0, 0, 0);
    lblData = new QLabel(FValores);
    edtData = NovoCampoDataVazia(FValores, QStringLiteral("edtData"));
    valores->addRow(lblData, edtData);
    lblValor = new QLabel(QStringLiteral("Valor"), FValores);
    edtValor = new QDoubleSpinBox(FValores);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    // The Brazilian locale makes the box show and read a decimal comma, with points between
    // thousands: 1234.5 appears as 1.234,50.
    edtValor->setLocale(brasil);
    edtValor->setDecimals(2);
    edtValor->setGroupSeparatorShown(true);
    // The lower limit keeps zero and negative amounts out, so Confirmar needs no check of its own
    // on the value.
    edtValor->setRange(0.01, 9999999999.0);
    edtValor->setValue(0.01);
    valores->addRow(lblValor, edtValor);
    lblMaximo = new QLabel(FValores);
    lblMaximo->setObjectName(QStringLiteral("lblMaximo"));
    valores->addRow(lblMaximo);

    FLote = new QWidget(this);
    auto *lote = new QFormLayout(FLote);
    lote->setContentsMargins(0, 0, 0, 0);
    cbxTipo = new QComboBox(FLote);
    cbxTipo->setObjectName(QStringLiteral("cbxTipo"));
    cbxTipo->addItems({QStringLiteral("Penhora"), QStringLiteral("Arresto")});
    lote->addRow(QStringLiteral("Tipo"), cbxTipo);
    chkAcordo = new QCheckBox(QStringLiteral("Adicionar dívidas em acordo"), FLote);
    chkAtualizar = new QCheckBox(QStringLiteral("Atualizar dívidas ao penhorar"), FLote);
    chkProjetar = new QCheckBox(QStringLiteral("Projetar após o lançamento"), FLote);
    lote->addRow(chkAcordo);
    lote->addRow(chkAtualizar);
    lote->addRow(chkProjetar);

    btnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnConfirmar->setDefault(true);
    ImgBotao(btnConfirmar, 42);
    btnCancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    ImgBotao(btnCancelar, 24);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FValores);
    layout->addWidget(FLote);
    layout->addStretch();
    layout->addLayout(botoes);
    // Goes through Confirmar instead of straight to accept(), so that a bad date can keep the
    // dialog open.
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { Confirmar(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Both panels sit in the same layout, so one must be hidden; until a Preparar method is
    // called, the values panel is the one in use.
    FLote->hide();
}

void TfrmDadosPenhora::PrepararValores(int acao, const QDate &hoje, double maximo)
{
    // Kept because Confirmar uses it twice: as the earliest date allowed and as the replacement
    // for an invalid one.
    FHoje = hoje;
    FLote->hide();
    FValores->show();
    MostrarDataNoCampo(edtData, hoje);
    struct TLegenda
    {
        const char *titulo;
        const char *data;
        int altura;
    };
    // Indexed by TAcao, so the rows must stay in the order close, suspend, guide. The texts are
    // UTF-8 literals, hence fromUtf8 below.
    static const TLegenda legendas[] = {{"Encerrar Penhora", "Data de Encerramento", 155},
                                        {"Suspender Penhora", "Suspender penhora até:", 110},
                                        {"Gerar Guia", "Vencimento da Guia", 185}};
    // Clamping keeps the index inside the table: -1 gives the first row and 7 the last. The
    // visibility tests below use the unclamped acao.
    const TLegenda &legenda = legendas[qBound(0, acao, 2)];
    setWindowTitle(QString::fromUtf8(legenda.titulo));
    lblData->setText(QString::fromUtf8(legenda.data));
    lblValor->setVisible(acao != acaoSuspender);
    edtValor->setVisible(acao != acaoSuspender);
    // A maximum of 0 or less hides the line. The figure never reaches edtValor's range, so a
    // larger value can still be typed.
    lblMaximo->setVisible(maximo > 0);
    lblMaximo->setText(QStringLiteral("Total máximo da penhora: \nR$ ")
                       + ValorEmTexto(maximo));
    resize(320, legenda.altura);
}

void TfrmDadosPenhora::PrepararLote(int tipo, bool comAcordo, bool atualizar, bool projetar, bool podeAtualizar)
{
    setWindowTitle(QStringLiteral("Penhora"));
    FValores->hide();
    FLote->show();
    // Anything but 1 selects the first item: 1 gives "Arresto", while 0 or 5 gives "Penhora".
    cbxTipo->setCurrentIndex(tipo == 1 ? 1 : 0);
    chkAcordo->setChecked(comAcordo);
    chkAtualizar->setChecked(atualizar);
    // Disabling the box leaves its check mark alone, so PenhoraLote hands back the preset
    // atualizar when the user may not change it.
    chkAtualizar->setEnabled(podeAtualizar);
    chkProjetar->setChecked(projetar);
    resize(320, 170);
}

void TfrmDadosPenhora::Confirmar()
{
    // The date check is skipped only while the batch panel is on screen. isVisible() is false for
    // both panels of a dialog not yet shown, and the second test makes the check run in that case
    // too.
    if (FValores->isVisible() || !FLote->isVisible()) {
        if (!ConfirmarDataDigitada(edtData))
            return;
        // An empty or impossible date is today's; an earlier one is refused.
        const QDate data = DataDoCampo(edtData);
        // Today's date is written into the field, not just used here, because ObterValores reads
        // the field again after the dialog closes.
        if (!data.isValid())
            MostrarDataNoCampo(edtData, FHoje);
        else if (data < FHoje || data > dp_UltimaData) {
            Dialogos().Mensagem(windowTitle(),
                                QStringLiteral("Informe uma data entre %1 e %2.")
                                    .arg(FHoje.toString(QStringLiteral("dd/MM/yyyy")),
                                         dp_UltimaData.toString(QStringLiteral("dd/MM/yyyy"))),
                                IDialogos::TIcone::Aviso);
            // Returning without accept() leaves the dialog open, with the cursor back in the date
            // to be corrected.
            edtData->setFocus();
            return;
        }
    }
    accept();
}

bool TfrmDadosPenhora::ObterValores(int acao, QDate &data, double maximo, double &valor, QWidget *pai)
{
    TfrmDadosPenhora dialogo(pai);
    dialogo.PrepararValores(acao, ServerNow().date(), maximo);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    // Reached only after confirmation; on cancel both references keep what the caller had. For a
    // suspension the value box is hidden, so valor comes back as its starting 0.01 and carries no
    // answer.
    data = DataDoCampo(dialogo.edtData);
    valor = dialogo.edtValor->value();
    return true;
}

bool TfrmDadosPenhora::PenhoraLote(int &tipo, bool &comAcordo, bool &atualizar, bool &projetar, bool podeAtualizar,
                                   QWidget *pai)
{
    TfrmDadosPenhora dialogo(pai);
    dialogo.PrepararLote(tipo, comAcordo, atualizar, projetar, podeAtualizar);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    // The arguments are both presets and results, overwritten only on confirmation. The item order
    // gives the number: 0 for "Penhora", 1 for "Arresto".
    tipo = dialogo.cbxTipo->currentIndex();
    comAcordo = dialogo.chkAcordo->isChecked();
    atualizar = dialogo.chkAtualizar->isChecked();
    projetar = dialogo.chkProjetar->isChecked();
    return true;
}
