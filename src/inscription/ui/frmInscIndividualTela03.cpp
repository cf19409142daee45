/*
 * Shows the chosen carnê's header and instalments and sends all of them, or those picked in the
 * grid, to be inscribed. Listar fills the labels, FParcelas and the dataset, keeping the last two
 * in the same order so that source rows index FParcelas. Inscrever gathers the request from
 * chkTodas, Escolhidas, Destino and cbDevedor, has the controller validate it, asks for
 * confirmation and only then runs the inscription. The result decides whether the dialog closes,
 * stays open silently or shows a message.
 */
#include "frmInscIndividualTela03.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "GradeKolt.h"
#include "ResumoGrade.h"
#include "TelasInscricaoIndividual.h"
#include "frmMudaStatusParcela.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
namespace tela03 {

const QString TituloAtencao = QStringLiteral("Atenção!!!");

// Gives the money columns one format and one alignment, so VALOR and VLR_PAGO cannot drift apart
// in appearance.
TCampo Valor(const QString &nome, const QString &rotulo)
{
    TCampo campo = NovoCampo(nome, QMetaType::Double, rotulo);
    campo.FormatoExibicao = QStringLiteral(",0.00");
    campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    return campo;
}

// PARCELA, VALOR and VLR_PAGO are also named in the summaries set by Listar; renaming one here
// means renaming it there and in the DefinirValor calls.
void DefinirCampos(TConjuntoDados &dados)
{
    dados.AdicionarCampo(NovoCampo(QStringLiteral("PARCELA"), QMetaType::Int, QStringLiteral("Parcela")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("REFERENCIAL"), QMetaType::Int, QStringLiteral("Referencial")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("VENCIMENTO"), QMetaType::QDate, QStringLiteral("Vencimento")));
    dados.AdicionarCampo(Valor(QStringLiteral("VALOR"), QStringLiteral("Valor")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DATA_PAGTO"), QMetaType::QDate, QStringLiteral("Data do Pagamento")));
    dados.AdicionarCampo(Valor(QStringLiteral("VLR_PAGO"), QStringLiteral("Valor Pago")));
    // Wide enough for "Sem Pagamento" and "Baixa Manual".
    TCampo situacao = NovoCampo(QStringLiteral("SITUACAO"), QMetaType::QString, QStringLiteral("Situação"));
    situacao.Largura = 13;
    dados.AdicionarCampo(situacao);
}

} // namespace tela03
} // namespace


TfrmInscIndividualTela03::TfrmInscIndividualTela03(TCtrlWinInscricaoIndividual &ctrl, QWidget *pai)
    : QDialog(pai)
    , FCtrl(ctrl)
{
    PrepararTelaInscricao(*this, 3, TCtrlWinInscricaoIndividual::Destino());
    const bool zoc = ctrl.Modulo() == QLatin1String("ZOC");
    auto *cabecalho = new QFormLayout;
    // The label is passed as a reference to the pointer, so one call both creates the widget and
    // stores it in the member. Each member must have gone through here before Listar sets its
    // text.
    const auto linha = [&](const QString &rotulo, QLabel *&valor) {
        valor = RotuloValorInscricao(this);
        cabecalho->addRow(new QLabel(rotulo, this), valor);
    };
    linha(QStringLiteral("Módulo:"), lbModulo);
    linha(QStringLiteral("Referencial:"), lbReferencial);
    linha(QStringLiteral("Tipo de Carnê :"), lbTipoCarne);
    linha(QStringLiteral("Situação:"), lbSituacao);
    linha(QStringLiteral("Aviso Nº:"), lbAviso);
    linha(QStringLiteral("Criado em:"), lbCriadoEm);
    linha(QStringLiteral("Responsável:"), lbResponsavel);
    linha(QStringLiteral("Devedor:"), lbDevedor);
    // Hides the whole row, caption included, for the module ZOC. The label still exists, so Listar
    // can fill it without a test.
    cabecalho->setRowVisible(lbCriadoEm, !zoc);

    grdParcelas = new TGradeKolt(this);
    grdParcelas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FDados = new TConjuntoDados(QStringLiteral("Parcelas"), this);
    tela03::DefinirCampos(*FDados);

    chkTodas = new QCheckBox(this);
    // Ticked before the toggled signal is connected, so the selection mode is not set by this
    // line; the direct call to selecao further down does it.
    chkTodas->setChecked(true);
    btnInscrever = new QPushButton(this);
    btnInscrever->setDefault(true);
    btnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    // Takes the check box and the inscribe button as pointers, so both must exist by now. They
    // were created without a caption.
    Destino = new TDestinoInscricaoIndividual(ctrl, false, chkTodas, btnInscrever, this);
    cbDevedor = new QComboBox(this);
    cbDevedor->addItems({QStringLiteral("Inscrever devedor do carnê"), QStringLiteral("Inscrever devedor do cadastro")});
    const int devedor = TCtrlWinInscricaoIndividual::OrigemDevedorParametro();
    // The clerk chooses the debtor only when the parameter is 0 or 1, which then serves as the
    // starting entry. With 2 the box is hidden, and min keeps its index at 1, the last entry there
    // is.
    cbDevedor->setVisible(devedor < 2);
    cbDevedor->setCurrentIndex(std::min(devedor, 1));

    auto *opcoes = new QGridLayout;
    opcoes->addWidget(Destino, 0, 0, 1, 2);
    opcoes->addWidget(chkTodas, 1, 0);
    opcoes->addWidget(cbDevedor, 1, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnVoltar);
    botoes->addWidget(btnInscrever);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cabecalho);
    layout->addWidget(grdParcelas, 1);
    layout->addLayout(opcoes);
    layout->addLayout(botoes);
    resize(820, 600);

    // Unticked, the clerk picks the instalments in the grid.
    const auto selecao = [this] {
        // While chkTodas is ticked the grid's selection has no effect on the request, so one row
        // at a time is enough. Unticking clears the row left from that mode; otherwise it would
        // count as picked without the clerk having meant it.
        grdParcelas->setSelectionMode(chkTodas->isChecked() ? QAbstractItemView::SingleSelection
                                                            : QAbstractItemView::MultiSelection);
        if (!chkTodas->isChecked())
            grdParcelas->clearSelection();
    };
    connect(chkTodas, &QCheckBox::toggled, this, selecao);
    selecao();
    connect(btnInscrever, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { Inscrever(); }, QString(), IDialogos::TIcone::Aviso); });
    LigarMovimento(*this, FCtrl, btnVoltar, AcaoInscricaoIndividual::Carnes);
    LigarMovimento(*this, FCtrl, btnFechar, AcaoInscricaoIndividual::Fim);
    ExecutarAcao(this, [this] { Listar(); });
}

// Reads the header and the instalments from the controller afresh. FParcelas is replaced here, and
// the dataset is rebuilt from it in the same loop so that the two stay in step.
void TfrmInscIndividualTela03::Listar()
{
    const TCabecalhoCarneIndividual c = FCtrl.Cabecalho();
    lbModulo->setText(FCtrl.Modulo());
    lbReferencial->setText(QString::number(c.Referencial));
    lbTipoCarne->setText(NomeTipoCarne(c.TipoCarne));
    lbSituacao->setText(c.Situacao);
    lbAviso->setText(QString::number(c.Aviso));
    // An invalid date leaves the label blank.
    lbCriadoEm->setText(c.CriadoEm.isValid() ? c.CriadoEm.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    lbResponsavel->setText(c.Responsavel);
    lbDevedor->setText(c.Devedor);

    FParcelas = FCtrl.Parcelas();
    FDados->CriarDados();
    for (const TParcelaIndividual &p : std::as_const(FParcelas)) {
        FDados->Adicionar();
        FDados->DefinirValor(QStringLiteral("PARCELA"), p.Parcela);
        FDados->DefinirValor(QStringLiteral("REFERENCIAL"), p.Referencial);
        FDados->DefinirValor(QStringLiteral("VENCIMENTO"), p.Vencimento);
        FDados->DefinirValor(QStringLiteral("VALOR"), p.Valor);
        FDados->DefinirValor(QStringLiteral("DATA_PAGTO"), p.DataPagamento);
        FDados->DefinirValor(QStringLiteral("VLR_PAGO"), p.ValorPago);
        FDados->DefinirValor(QStringLiteral("SITUACAO"), p.Situacao);
        FDados->Gravar();
    }
    grdParcelas->setModel(FDados);
    // The footer counts the instalments and adds up the two money columns: three instalments of
    // 100.00, one of them paid in full, give 3, 300.00 and 100.00.
    grdParcelas->DefinirResumos({{QStringLiteral("PARCELA"), TTipoResumo::Contagem, QStringLiteral(",0")},
                                 {QStringLiteral("VALOR"), TTipoResumo::Soma, QStringLiteral(",0.00")},
                                 {QStringLiteral("VLR_PAGO"), TTipoResumo::Soma, QStringLiteral(",0.00")}});
}

// With chkTodas ticked the selection is ignored and the full list is returned. Otherwise the
// picked rows are mapped to instalments, and an empty selection gives an empty list, which
// Inscrever passes on for validation.
QList<TParcelaIndividual> TfrmInscIndividualTela03::Escolhidas() const
{
    if (chkTodas->isChecked())
        return FParcelas;
    QList<int> linhas = grdParcelas->LinhasSelecionadasOrigem();
    // Puts the rows back in list order, whatever order they were picked in: rows 4 and 1 yield the
    // instalments at 1 and then 4.
    std::sort(linhas.begin(), linhas.end());
    QList<TParcelaIndividual> escolhidas;
    for (const int linha : linhas)
        if (linha >= 0 && linha < FParcelas.size())
            escolhidas.append(FParcelas.at(linha));
    return escolhidas;
}

// The steps must keep their order: the request is validated before the question, so the clerk is
// not asked to confirm something the controller refuses. The outcome of ValidarInscricao is not
// read here, so only an exception from it can stop the method.
void TfrmInscIndividualTela03::Inscrever()
{
    TPedidoInscricaoIndividual pedido;
    pedido.Todas = chkTodas->isChecked();
    pedido.Parcelas = Escolhidas();
    pedido.Livro = Destino->Livro();
    pedido.CobrancaAmigavel = Destino->CobrancaAmigavel();
    const int devedor = TCtrlWinInscricaoIndividual::OrigemDevedorParametro();
    // Repeats the rule of the constructor: below 2 the clerk's entry counts, and from 2 on the
    // parameter itself is sent. A parameter of 2 therefore gives 2, although the hidden box stands
    // at 1.
    pedido.OrigemDevedor = devedor < 2 ? cbDevedor->currentIndex() : devedor;
    FCtrl.ValidarInscricao(pedido);
    if (!Dialogos().Pergunta(tela03::TituloAtencao, Destino->Pergunta()))
        return;
    // The callback lets the controller ask about a single instalment in the middle of the
    // inscription; the window it opens has this dialog as its parent.
    const TResultadoInscricaoIndividual resultado = FCtrl.Inscrever(
        pedido, [this](const TParcelaIndividual &parcela) { return TfrmMudaStatusParcela::Perguntar(parcela, this); });
    if (resultado.Cancelada)
        return;
    // Cancelled leaves the dialog open without a word, inscribed closes it as accepted, and what
    // remains is reported with the dialog still open, so the clerk can change the request and try
    // again.
    if (resultado.Inscrita()) {
        accept();
        return;
    }
    Dialogos().Mensagem(QStringLiteral("Inscrição em Dívida Ativa"), resultado.Mensagem(), IDialogos::TIcone::Aviso);
}

#include "moc_frmInscIndividualTela03.cpp"
