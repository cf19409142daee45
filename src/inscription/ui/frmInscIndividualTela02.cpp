/*
 * Lists the carnês the controller holds for the record in hand and lets the clerk pick one. The
 * constructor builds the grid, its dataset and the buttons, then Listar reads the carnês into
 * FCarnes and copies them to the dataset in the same order, so that a source row of the grid is
 * also an index into FCarnes. The row colour, CarneAtual and the state of btnProximo rely on that
 * shared order. Proximo hands the chosen carnê to the controller and closes the dialog as
 * accepted.
 */
#include "frmInscIndividualTela02.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "GradeKolt.h"
#include "TelasInscricaoIndividual.h"

#include <QAction>
#include <QColor>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
namespace tela02 {

// One colour serves both the rows that cannot be chosen and the legend, so the legend keeps
// matching the rows.
const QColor Salmao(250, 128, 114);

// The names declared here must match those Listar fills through DefinirValor. RESPONSAVEL and
// DATA_CRIACAO are declared whatever comCriacao says, so Listar writes them without asking for the
// module.
void DefinirCampos(TConjuntoDados &dados, bool comCriacao)
{
    dados.AdicionarCampo(NovoCampo(QStringLiteral("REFERENCIAL"), QMetaType::Int, QStringLiteral("Referencial")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TIPO_CARNE"), QMetaType::QString, QStringLiteral("Tipo Carnê")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("SITUACAO"), QMetaType::QString, QStringLiteral("Situação")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("AVISO"), QMetaType::Int, QStringLiteral("N° Aviso")));
    TCampo valor = NovoCampo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor do Carnê"));
    valor.FormatoExibicao = QStringLiteral(",0.00");
    valor.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    dados.AdicionarCampo(valor);
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DEVEDOR"), QMetaType::QString, QStringLiteral("Devedor")));
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("RESPONSAVEL"), QMetaType::QString, QStringLiteral("Responsável"), comCriacao));
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("DATA_CRIACAO"), QMetaType::QDateTime, QStringLiteral("Data Criação"), comCriacao));
}

} // namespace tela02
} // namespace


TfrmInscIndividualTela02::TfrmInscIndividualTela02(TCtrlWinInscricaoIndividual &ctrl, QWidget *pai)
    : QDialog(pai)
    , FCtrl(ctrl)
{
    const int destino = TCtrlWinInscricaoIndividual::Destino();
    PrepararTelaInscricao(*this, 2, destino);
    lbModulo = new QLabel(QStringLiteral("Módulo: ") + ctrl.Modulo(), this);
    QFont negrito = lbModulo->font();
    negrito.setBold(true);
    lbModulo->setFont(negrito);
    lbTexto = new QLabel(destino == DestinoInscricao::CobrancaAmigavel
                             ? QStringLiteral("Selecione um dos carnês disponíveis para enviar para Cobrança Amigável:")
                             : QStringLiteral("Selecione um dos carnês disponíveis para inscrição em Dívida Ativa:"),
                         this);
    grdCarnes = new TGradeKolt(this);
    grdCarnes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCarnes->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCarnes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FDados = new TConjuntoDados(QStringLiteral("Carnês"), this);
    // comCriacao is false for the module ZOC and true for the others.
    tela02::DefinirCampos(*FDados, ctrl.Modulo() != QLatin1String("ZOC"));
    lbLegenda = new QLabel(QStringLiteral("Carnê com valor zerado"), this);
    // A QLabel shows its parent's background by default; without this the Window colour set below
    // would not be painted.
    lbLegenda->setAutoFillBackground(true);
    QPalette paleta = lbLegenda->palette();
    paleta.setColor(QPalette::Window, tela02::Salmao);
    lbLegenda->setPalette(paleta);
    lbLegenda->hide();
    acLegenda = new QAction(QStringLiteral("Legenda"), grdCarnes);
    acLegenda->setCheckable(true);
    // With this policy the grid builds its context menu from its own actions, so adding acLegenda
    // is enough to offer it there.
    grdCarnes->setContextMenuPolicy(Qt::ActionsContextMenu);
    grdCarnes->addAction(acLegenda);

    btnProximo = new QPushButton(QStringLiteral("&Próximo"), this);
    btnProximo->setDefault(true);
    btnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(lbLegenda);
    botoes->addStretch();
    botoes->addWidget(btnVoltar);
    botoes->addWidget(btnProximo);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbModulo);
    layout->addWidget(lbTexto);
    layout->addWidget(grdCarnes, 1);
    layout->addLayout(botoes);
    resize(860, 360);

    // The action starts unticked and the label hidden, so the two agree before the first toggle.
    connect(acLegenda, &QAction::toggled, lbLegenda, &QLabel::setVisible);
    connect(btnProximo, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { Proximo(); }, QString(), IDialogos::TIcone::Aviso); });
    LigarMovimento(*this, FCtrl, btnVoltar, AcaoInscricaoIndividual::Identificacao);
    LigarMovimento(*this, FCtrl, btnFechar, AcaoInscricaoIndividual::Fim);
    // Comes last because Listar works on the grid, the dataset and btnProximo created above.
    ExecutarAcao(this, [this] { Listar(); });
}

void TfrmInscIndividualTela02::Listar()
{
    // The full carnês are kept beside the dataset: PodeEscolher and the choice itself need the
    // object, not the values shown in the columns.
    FCarnes = FCtrl.Carnes();
    FDados->CriarDados();
    for (const TCarneIndividual &c : std::as_const(FCarnes)) {
        FDados->Adicionar();
        FDados->DefinirValor(QStringLiteral("REFERENCIAL"), c.Referencial);
        FDados->DefinirValor(QStringLiteral("TIPO_CARNE"), NomeTipoCarne(c.TipoCarne));
        FDados->DefinirValor(QStringLiteral("SITUACAO"), c.Situacao);
        FDados->DefinirValor(QStringLiteral("AVISO"), c.Aviso);
        FDados->DefinirValor(QStringLiteral("VALOR"), c.Valor);
        FDados->DefinirValor(QStringLiteral("DEVEDOR"), c.Devedor);
        FDados->DefinirValor(QStringLiteral("RESPONSAVEL"), c.Responsavel);
        FDados->DefinirValor(QStringLiteral("DATA_CRIACAO"), c.DataCriacao);
        FDados->Gravar();
    }
    grdCarnes->setModel(FDados);
    // An invalid QColor means the row gets no colour of its own. The range test covers a row
    // number that has no carnê behind it.
    grdCarnes->DefinirCorLinha([this](int linha) {
        return linha >= 0 && linha < FCarnes.size() && !FCarnes.at(linha).PodeEscolher() ? tela02::Salmao : QColor();
    });
    const auto seguir = [this] {
        const TCarneIndividual *carne = CarneAtual();
        btnProximo->setEnabled(carne != nullptr && carne->PodeEscolher());
    };
    // Setting a model gives the view a new selection model, so this connection must follow
    // setModel; made before, it would listen to a selection model no longer in use.
    connect(grdCarnes->selectionModel(), &QItemSelectionModel::currentChanged, this, seguir);
    if (!FCarnes.isEmpty())
        grdCarnes->selectRow(0);
    // Called once by hand because an empty list brings no currentChanged, and btnProximo would
    // then stay enabled with nothing to choose.
    seguir();
}

// The pointer leads into FCarnes and holds only until Listar assigns that list again, so it is
// meant for immediate use and not for keeping.
const TCarneIndividual *TfrmInscIndividualTela02::CarneAtual() const
{
    const int linha = grdCarnes->LinhaAtualOrigem();
    return linha >= 0 && linha < FCarnes.size() ? &FCarnes.at(linha) : nullptr;
}

// Without a current row nothing happens and the dialog stays open. The controller receives the
// carnê before accept, so whoever reacts to the closing finds the choice already made; an
// exception from EscolherCarne leaves the dialog open.
void TfrmInscIndividualTela02::Proximo()
{
    const TCarneIndividual *carne = CarneAtual();
    if (carne == nullptr)
        return;
    FCtrl.EscolherCarne(*carne);
    accept();
}

#include "moc_frmInscIndividualTela02.cpp"
