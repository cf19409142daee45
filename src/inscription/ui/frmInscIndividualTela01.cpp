/*
 * Asks for the origin module and the data that identify a record in it, then hands both to the
 * wizard's controller. The module combo switches the stacked pages by index, so the list of
 * modules, the order in which pages are added and the cases of Identificacao() must stay in step.
 * Masked fields carry their source mask in the "kolt_mascara" property, which Texto uses to read
 * them back. Proximo closes the screen only after the controller has taken the identification.
 */
#include "frmInscIndividualTela01.h"

#include "AcaoJanela.h"
#include "DialogosEntrada.h"
#include "InscricaoIndividual.h"
#include "TelasInscricaoIndividual.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
namespace tela01 {

// The position is what counts: "ZOC" is index 3, so it needs the fourth page added and case 3 in
// Identificacao(). Moving an entry alone would pair a module's name with another module's fields.
const QStringList Modulos = {QStringLiteral("IPTU"), QStringLiteral("BLQ"), QStringLiteral("PONF"),
                             QStringLiteral("ZOC"), QStringLiteral("DAV"), QStringLiteral("WEXL")};

// A field typed under a mask of the suite's form.
QLineEdit *CampoMascara(const QString &mascara, QWidget *pai)
{
    auto *campo = new QLineEdit(pai);
    campo->setInputMask(ConverterMascara(mascara).MascaraQt);
    // QLineEdit keeps only the converted Qt mask, so the source mask is stored beside it for
    // Texto() to convert again on reading.
    campo->setProperty("kolt_mascara", mascara);
    return campo;
}

// What a masked field answers (without the blanks, and without the
// literals when its mask drops them).
QString Texto(const QLineEdit *campo)
{
    // Fields created without a mask, such as edInscricaoIPTU, lack the property and are just
    // trimmed.
    const QVariant mascara = campo->property("kolt_mascara");
    if (!mascara.isValid())
        return campo->text().trimmed();
    // displayText() keeps the blanks of unfilled positions, which text() removes from a masked
    // field, so the characters still line up with the mask.
    return TextoDaMascara(ConverterMascara(mascara.toString()), campo->displayText()).trimmed();
}

QWidget *Pagina(QWidget *pai, const QList<QPair<QString, QWidget *>> &campos)
{
    auto *pagina = new QWidget(pai);
    auto *layout = new QFormLayout(pagina);
    for (const auto &[rotulo, campo] : campos) {
        // The fields are created as children of the dialog; moving them to the page makes them
        // show and hide with it.
        campo->setParent(pagina);
        layout->addRow(new QLabel(rotulo, pagina), campo);
    }
    return pagina;
}

} // namespace tela01
} // namespace


TfrmInscIndividualTela01::TfrmInscIndividualTela01(TCtrlWinInscricaoIndividual &ctrl, QWidget *pai)
    : QDialog(pai)
    , FCtrl(ctrl)
{
    const int destino = TCtrlWinInscricaoIndividual::Destino();
    PrepararTelaInscricao(*this, 1, destino);
    lbTexto = new QLabel(destino == DestinoInscricao::CobrancaAmigavel
                             ? QStringLiteral("Selecione qual o módulo a ser enviado:")
                             : QStringLiteral("Selecione qual o módulo a ser inscrito:"),
                         this);
    cbModulo = new QComboBox(this);
    cbModulo->addItems(tela01::Modulos);
    pgModulos = new QStackedWidget(this);

    edInscricaoIPTU = new QLineEdit(this);
    edCompetenciaIPTU = tela01::CampoMascara(QStringLiteral("9999;0; "), this);
    pgModulos->addWidget(tela01::Pagina(pgModulos, {{QStringLiteral("Informe a inscrição cadastral:"), edInscricaoIPTU},
                                            {QStringLiteral("Informe a competência da base:"), edCompetenciaIPTU}}));
    edInscricaoBLQ = new QLineEdit(this);
    edPlanoBLQ = tela01::CampoMascara(QStringLiteral("99999999;0; "), this);
    pgModulos->addWidget(tela01::Pagina(pgModulos, {{QStringLiteral("Informe a inscrição cadastral:"), edInscricaoBLQ},
                                            {QStringLiteral("Informe o número do plano:"), edPlanoBLQ}}));
    edInscricaoPONF = new QLineEdit(this);
    edCompetenciaPONF = tela01::CampoMascara(QStringLiteral("9999;0; "), this);
    pgModulos->addWidget(tela01::Pagina(pgModulos, {{QStringLiteral("Informe a inscrição Mobiliária:"), edInscricaoPONF},
                                            {QStringLiteral("Informe a competência:"), edCompetenciaPONF}}));
    cbPersonalidade = new QComboBox(this);
    cbPersonalidade->addItems({QStringLiteral("Física"), QStringLiteral("Juridica")});
    cbDocumento = new QComboBox(this);
    cbDocumento->addItems({QStringLiteral("CPF"), QStringLiteral("RG")});
    edDocumento = new QLineEdit(this);
    auto *paginaZoc = tela01::Pagina(pgModulos, {{QStringLiteral("Informe a Personalidade:"), cbPersonalidade},
                                         {QStringLiteral("Documento:"), cbDocumento}});
    // This row is added by hand because AtualizarDocumento rewrites its label, and Pagina gives no
    // access to the labels it creates. The cast below relies on Pagina giving its page a
    // QFormLayout.
    lbDocumento = new QLabel(paginaZoc);
    edDocumento->setParent(paginaZoc);
    static_cast<QFormLayout *>(paginaZoc->layout())->addRow(lbDocumento, edDocumento);
    pgModulos->addWidget(paginaZoc);
    edSepultamento = new QLineEdit(this);
    pgModulos->addWidget(tela01::Pagina(pgModulos, {{QStringLiteral("Informe o número do sepultamento:"), edSepultamento}}));
    edPlaca = tela01::CampoMascara(QStringLiteral(">lll-9999;0; "), this);
    pgModulos->addWidget(tela01::Pagina(pgModulos, {{QStringLiteral("Informe a placa do veículo:"), edPlaca}}));

    btnProximo = new QPushButton(QStringLiteral("&Próximo"), this);
    btnProximo->setDefault(true);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnProximo);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbTexto);
    layout->addWidget(cbModulo);
    layout->addWidget(pgModulos, 1);
    layout->addLayout(botoes);
    resize(460, 240);

    // Both sides already stand at index 0 when they are connected, so the first page needs no
    // explicit call.
    connect(cbModulo, &QComboBox::currentIndexChanged, pgModulos, &QStackedWidget::setCurrentIndex);
    connect(cbPersonalidade, &QComboBox::currentIndexChanged, this, [this] { AtualizarDocumento(); });
    connect(cbDocumento, &QComboBox::currentIndexChanged, this, [this] { AtualizarDocumento(); });
    // An exception raised in Proximo is left to ExecutarAcao, and accept() is then never reached.
    connect(btnProximo, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { Proximo(); }, QString(), IDialogos::TIcone::Aviso); });
    LigarMovimento(*this, FCtrl, btnFechar, AcaoInscricaoIndividual::Fim);
    // The combos received their items before the connections were made, so no signal has yet set
    // the document's label and mask.
    AtualizarDocumento();
}

// The document's kind and its mask follow the personality: CPF or RG of a
// person, CNPJ of a company (whose base may hold letters, typed in
// capitals); the rest typed as digits.
void TfrmInscIndividualTela01::AtualizarDocumento()
{
    const bool juridica = cbPersonalidade->currentIndex() == 1;
    // The combo is disabled but keeps its index, so going back to "Física" restores the earlier
    // choice of CPF or RG.
    cbDocumento->setEnabled(!juridica);
    QString mascara;
    if (juridica) {
        lbDocumento->setText(QStringLiteral("Informe o CNPJ a ser pesquisado:"));
        mascara = QStringLiteral(">aa.aaa.aaa/aaaa-99;0; ");
    } else {
        lbDocumento->setText(QStringLiteral("Informe o %1 para pesquisar:").arg(cbDocumento->currentText()));
        mascara = cbDocumento->currentIndex() == 0 ? QStringLiteral("999.999.999-99;0; ")
                                                   : QStringLiteral("999999999999999;0; ");
    }
    // Cleared before the mask changes, because QLineEdit would otherwise fit the old text into the
    // new mask, leaving for example the digits of a CPF inside a CNPJ.
    edDocumento->clear();
    edDocumento->setInputMask(ConverterMascara(mascara).MascaraQt);
    // Must change together with the input mask, or Texto() would read the field by the previous
    // document's mask.
    edDocumento->setProperty("kolt_mascara", mascara);
}

TIdentificacaoInscricao TfrmInscIndividualTela01::Identificacao() const
{
    // Only the selected module's members are filled and the rest keep their defaults. Text typed
    // on another page stays in its field but is not passed on.
    TIdentificacaoInscricao id;
    id.Modulo = cbModulo->currentText();
    switch (cbModulo->currentIndex()) {
    case 0:
        id.Inscricao = tela01::Texto(edInscricaoIPTU);
        id.Competencia = tela01::Texto(edCompetenciaIPTU);
        break;
    case 1:
        id.Inscricao = tela01::Texto(edInscricaoBLQ);
        id.Plano = tela01::Texto(edPlanoBLQ);
        break;
    case 2:
        id.Inscricao = tela01::Texto(edInscricaoPONF);
        id.Competencia = tela01::Texto(edCompetenciaPONF);
        break;
    case 3:
        // The personality is tested first, since the disabled combo may still stand on "RG":
        // "Juridica" gives CNPJ whatever it shows, while "Física" gives RG at index 1 and CPF
        // otherwise.
        id.Documento = cbPersonalidade->currentIndex() == 1 ? TDocumentoPessoa::CNPJ
                       : cbDocumento->currentIndex() == 1   ? TDocumentoPessoa::RG
                                                            : TDocumentoPessoa::CPF;
        id.NumeroDocumento = tela01::Texto(edDocumento);
        break;
    case 4:
        id.Sepultamento = tela01::Texto(edSepultamento);
        break;
    // Serves index 5, "WEXL", whose page holds the plate. A module added to the list without its
    // own case would also end up here.
    default:
        id.Placa = tela01::Texto(edPlaca);
        break;
    }
    return id;
}

void TfrmInscIndividualTela01::Proximo()
{
    // Comes before accept() so that a failure thrown here leaves the screen open with what was
    // typed. accept() does not set a move, so the next screen depends on the move the controller
    // holds after this call.
    FCtrl.Identificar(Identificacao());
    accept();
}

#include "moc_frmInscIndividualTela01.cpp"
