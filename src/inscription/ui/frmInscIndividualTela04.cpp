/*
 * Lists the fines found for a plate and inscribes either all of them or the one in the current
 * row. Listar takes the plate and the fines from the controller, keeping FMultas and the dataset
 * in the same order so that a source row of the grid indexes FMultas. Inscrever has the controller
 * validate first, collects the fines, asks for confirmation and passes them on with the book and
 * destination read from Destino. The dialog closes as accepted only after the controller has
 * returned normally.
 */
#include "frmInscIndividualTela04.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "DialogosEntrada.h"
#include "GradeKolt.h"
#include "TelasInscricaoIndividual.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
namespace tela04 {

// These names are the ones Listar fills through DefinirValor, so the two must change together.
void DefinirCampos(TConjuntoDados &dados)
{
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_MULTA"), QMetaType::Int, QStringLiteral("Identificação")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("PLACA_VEICULO"), QMetaType::QString, QStringLiteral("Placa")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("RENAVAM"), QMetaType::QString, QStringLiteral("RENAVAM")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DT_INFRACAO"), QMetaType::QDate, QStringLiteral("Data Infração")));
    TCampo valor = NovoCampo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor"));
    valor.FormatoExibicao = QStringLiteral(",0.00");
    valor.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    dados.AdicionarCampo(valor);
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ENQUADRAMENTO"), QMetaType::QString, QStringLiteral("Enquadramento")));
}

// The plate as the clerk reads it, under the mask it was typed with.
QString PlacaComMascara(const QString &placa)
{
    // The editor is never shown; it only lends its mask handling. The mask goes in before the
    // text, so that setText lays the characters into the mask's positions and displayText returns
    // them with the dash: ABC1234 reads ABC-1234. Being a widget, it ties this function to the GUI
    // thread.
    QLineEdit editor;
    editor.setInputMask(ConverterMascara(QStringLiteral(">lll-9999")).MascaraQt);
    editor.setText(placa);
    // displayText also returns blanks for positions left unfilled; trimmed drops those at the
    // ends.
    return editor.displayText().trimmed();
}

} // namespace tela04
} // namespace


TfrmInscIndividualTela04::TfrmInscIndividualTela04(TCtrlWinInscricaoIndividual &ctrl, QWidget *pai)
    : QDialog(pai)
    , FCtrl(ctrl)
{
    PrepararTelaInscricao(*this, 4, TCtrlWinInscricaoIndividual::Destino());
    auto *cabecalho = new QFormLayout;
    lbModulo = RotuloValorInscricao(this);
    lbPlaca = RotuloValorInscricao(this);
    lbProprietario = RotuloValorInscricao(this);
    cabecalho->addRow(new QLabel(QStringLiteral("Módulo:"), this), lbModulo);
    cabecalho->addRow(new QLabel(QStringLiteral("Placa do Veículo:"), this), lbPlaca);
    cabecalho->addRow(new QLabel(QStringLiteral("Proprietário:"), this), lbProprietario);

    grdMultas = new TGradeKolt(this);
    grdMultas->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, because without chkTodas the inscription takes the current row alone.
    grdMultas->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMultas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FDados = new TConjuntoDados(QStringLiteral("Multas"), this);
    tela04::DefinirCampos(*FDados);

    chkTodas = new QCheckBox(this);
    btnInscrever = new QPushButton(this);
    btnInscrever->setDefault(true);
    btnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    // Receives the check box and the button as pointers, so both have to be created first; neither
    // has a caption of its own yet.
    Destino = new TDestinoInscricaoIndividual(ctrl, true, chkTodas, btnInscrever, this);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnVoltar);
    botoes->addWidget(btnInscrever);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cabecalho);
    layout->addWidget(grdMultas, 1);
    layout->addWidget(Destino);
    layout->addWidget(chkTodas);
    layout->addLayout(botoes);
    resize(820, 520);

    connect(btnInscrever, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { Inscrever(); }, QString(), IDialogos::TIcone::Aviso); });
    LigarMovimento(*this, FCtrl, btnVoltar, AcaoInscricaoIndividual::Identificacao);
    LigarMovimento(*this, FCtrl, btnFechar, AcaoInscricaoIndividual::Fim);
    // Runs once the widgets exist, since Listar writes to the labels, the dataset and the grid.
    ExecutarAcao(this, [this] { Listar(); });
}

void TfrmInscIndividualTela04::Listar()
{
    lbModulo->setText(FCtrl.Modulo());
    // The controller's filter is the plate searched for, so the heading shows a plate even when
    // the list of fines is empty.
    lbPlaca->setText(tela04::PlacaComMascara(FCtrl.Filtro()));
    FMultas = FCtrl.Multas();
    // The owner is read from the first fine, as the heading has room for one name. With no fines
    // the label is left blank, and first() is not called on an empty list, which Qt does not
    // allow.
    lbProprietario->setText(FMultas.isEmpty() ? QString() : FMultas.first().Proprietario);
    FDados->CriarDados();
    for (const TMultaLote &m : std::as_const(FMultas)) {
        FDados->Adicionar();
        FDados->DefinirValor(QStringLiteral("ID_MULTA"), m.IdMulta);
        FDados->DefinirValor(QStringLiteral("PLACA_VEICULO"), tela04::PlacaComMascara(m.Placa));
        FDados->DefinirValor(QStringLiteral("RENAVAM"), m.Renavam);
        FDados->DefinirValor(QStringLiteral("DT_INFRACAO"), m.Infracao);
        FDados->DefinirValor(QStringLiteral("VALOR"), m.Valor);
        FDados->DefinirValor(QStringLiteral("ENQUADRAMENTO"), m.Enquadramento);
        FDados->Gravar();
    }
    grdMultas->setModel(FDados);
    // Makes the first fine current, so that inscribing a single one works without a click in the
    // grid.
    if (!FMultas.isEmpty())
        grdMultas->selectRow(0);
}

void TfrmInscIndividualTela04::Inscrever()
{
    // The books first: without one nothing is asked.
    FCtrl.ValidarInscricao(TPedidoInscricaoIndividual{});
    // With the box ticked the whole list goes, whatever row is current. Otherwise at most one fine
    // is added, and a row number outside FMultas adds none.
    QList<TMultaLote> multas;
    if (chkTodas->isChecked()) {
        multas = FMultas;
    } else {
        const int linha = grdMultas->LinhaAtualOrigem();
        if (linha >= 0 && linha < FMultas.size())
            multas.append(FMultas.at(linha));
    }
    // A refusal at the question returns before anything is written, and the dialog stays open with
    // its list unchanged.
    if (!Dialogos().Pergunta(QStringLiteral("Atenção!!!"), Destino->Pergunta()))
        return;
    // An exception from this call skips accept, so the dialog stays open and the clerk can correct
    // the book or destination and repeat.
    FCtrl.InscreverMultas(multas, Destino->Livro(), Destino->CobrancaAmigavel());
    accept();
}

#include "moc_frmInscIndividualTela04.cpp"
