/*
 * Shows the lots available for electronic filing in a grid with a tick box per row, and sends the
 * ticked ones through the court's web service. AbrirLotes fills FLinhas and the FLotes model in
 * the same order, so a grid row number is also the index of its lot; sorting or removing rows in
 * only one of them would send the wrong lots. Each tick leads to SelecaoMudou, which recounts and
 * enables the send button. Enviar runs the checks, switches the controls with EmEnvio, passes the
 * ticked lots on and then reloads the grid.
 */
#include "frmEnviarArquivosAjuizamento.h"

#include "AcaoJanela.h"
#include "Auditoria.h"
#include "ConfiguracaoAjuizamento.h"
#include "Dialogos.h"
#include "GeracaoArquivosAjuizamento.h"
#include "CheckColuna.h"
#include "GradeKolt.h"
#include "Info.h"
#include "TJWebService.h"
#include "cxProgressControl.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace frm_enviar_kits {

const QString Titulo = QStringLiteral("Envio de Lotes para Ajuizamento Eletrônico");

// The count picks the wording: 0 and 1 have their own sentences, and 3 gives "3 lotes selecionados
// ".
QString TextoSelecao(int n)
{
    if (n == 0)
        return QStringLiteral("Nenhum lote selecionado  ");
    if (n == 1)
        return QStringLiteral("1 lote selecionado  ");
    return QStringLiteral("%1 lotes selecionados  ").arg(n);
}

} // namespace frm_enviar_kits


TfrmEnviarArquivosAjuizamento::TfrmEnviarArquivosAjuizamento(QWidget *dono, QWidget *pai)
    : TF_Padrao(frm_enviar_kits::Titulo, dono)
{
    // Comes before AbrirLotes, which writes to the model, label and button created here.
    Construir();
    setParent(pai);
    // Makes the form a frameless widget embedded in pai. Qt hides a widget when it is reparented,
    // so the show() at the end is needed.
    setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    if (pai) {
        // An existing layout of pai is reused, because a widget can hold only one; otherwise the
        // new one installs itself on pai.
        auto *layout = pai->layout() ? pai->layout() : new QVBoxLayout(pai);
        layout->addWidget(this);
    }
    ExecutarAcao(this, [this] { AbrirLotes(); }, frm_enviar_kits::Titulo);
    show();
}

TfrmEnviarArquivosAjuizamento::~TfrmEnviarArquivosAjuizamento() = default;

void TfrmEnviarArquivosAjuizamento::Construir()
{
    setObjectName(QStringLiteral("frmEnviarArquivosAjuizamento"));
    auto *layout = new QVBoxLayout(this);
    // Column 0 is the tick, 1 the lot, 2 the attorney and 3 to 6 the counts. AbrirLotes must
    // append its items in this order.
    FLotes = new QStandardItemModel(0, 7, this);
    FLotes->setHorizontalHeaderLabels({QStringLiteral("Selecionar"), QStringLiteral("Lote"), QStringLiteral("Procurador Responsável"),
                                       QStringLiteral("Execuções não enviadas"), QStringLiteral("Execuções enviadas"),
                                       QStringLiteral("Execuções com erro"), QStringLiteral("Execuções em envio")});
    grdLotes = new TGradeKolt(this);
    grdLotes->setObjectName(QStringLiteral("grdLotes"));
    grdLotes->setModel(FLotes);
    grdLotes->horizontalHeader()->setStretchLastSection(true);
    // The header box takes only the lots with executions still to send.
    DefinirCaixaSelecao(grdLotes, QStringLiteral("Selecionar"), [this](int linha) {
        // The bound is tested first because at() requires a valid index.
        return linha < FLinhas.size() && FLinhas.at(linha).SemEnvio > 0;
    });
    layout->addWidget(grdLotes, 2);
    lbSelecao = new QLabel(frm_enviar_kits::TextoSelecao(0), this);
    layout->addWidget(lbSelecao);
    grdLog = new TGradeKolt(this);
    grdLog->setObjectName(QStringLiteral("grdLog"));
    grdLog->setModel(&FLog);
    // Hiding and stretching columns must follow setModel, since the header has no sections before
    // it. The hidden columns remain in the model.
    grdLog->setColumnHidden(TModeloLogKit::ColNomeCDA, true);
    grdLog->setColumnHidden(TModeloLogKit::ColStatus, true);
    grdLog->horizontalHeader()->setSectionResizeMode(TModeloLogKit::ColLog, QHeaderView::Stretch);
    layout->addWidget(grdLog, 1);
    pbLotes = new QProgressBar(this);
    pbExecucoes = new QProgressBar(this);
    layout->addWidget(pbLotes);
    layout->addWidget(pbExecucoes);
    auto *botoes = new QHBoxLayout;
    btEnviar = new QPushButton(QStringLiteral("&Enviar para Ajuizamento"), this);
    btInterromper = new QPushButton(QStringLiteral("&Interromper Envio"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addStretch();
    botoes->addWidget(btEnviar);
    botoes->addWidget(btInterromper);
    botoes->addWidget(btFechar);
    layout->addLayout(botoes);
    FProgressoLotes = std::make_unique<TcxProgressControl>(pbLotes);
    FProgressoExecucoes = std::make_unique<TcxProgressControl>(pbExecucoes);
    // Sets the idle state; it touches the grid, buttons and bars, so all of them must exist by
    // now.
    EmEnvio(false);
    connect(btEnviar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { FExecucao.Executar([this] { Enviar(); }); }, frm_enviar_kits::Titulo); });
    // The stop is requested on the lots' progress object, the same one Enviar hands to the sender.
    connect(btInterromper, &QPushButton::clicked, this, [this] { FProgressoLotes->SolicitarParada(); });
    connect(btFechar, &QPushButton::clicked, this, [this] { FecharJanela(); });
    connect(FLotes, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        // Only the tick column affects the selection. Changes made while FMarcando is set are
        // skipped, as AbrirLotes recounts once at its end.
        if (item->column() == 0 && !FMarcando)
            SelecaoMudou();
    });
}

void TfrmEnviarArquivosAjuizamento::AbrirLotes()
{
    FMarcando = true;
    // Removes the rows only; clear() would drop the header labels too.
    FLotes->removeRows(0, FLotes->rowCount());
    FLinhas = TLotesKit::LotesEnvio();
    const QColor texto = QApplication::palette().color(QPalette::ButtonText);
    for (const TLoteEnvioKit &lote : FLinhas) {
        auto *marca = new QStandardItem;
        marca->setCheckable(true);
        marca->setCheckState(Qt::Unchecked);
        // Lot 12 with the description " Centro " is shown as "12 - Centro".
        QList<QStandardItem *> linha{marca, new QStandardItem(QStringLiteral("%1 - %2").arg(lote.IdLote).arg(lote.Descricao.trimmed())),
                                     new QStandardItem(lote.Procurador)};
        // Same order as the headers of columns 3 to 6.
        const QList<std::pair<int, QString>> contagens = {{lote.SemEnvio, QStringLiteral("shpNaoEnviadas")},
                                                          {lote.Enviadas, QStringLiteral("shpEnviadas")},
                                                          {lote.ComErros, QStringLiteral("shpComErro")},
                                                          {lote.EmEnvio, QStringLiteral("shpComErro")}};
        for (const auto &[quantidade, caixa] : contagens) {
            auto *item = new QStandardItem(QString::number(quantidade));
            // A zero count keeps the grid's normal colours, so only counts above zero stand out.
            if (quantidade > 0) {
                item->setBackground(FCores.Cor(caixa));
                item->setForeground(texto);
            }
            linha << item;
        }
        // Blocks typing in the cells; the tick box still works, because being checkable is a
        // separate flag.
        for (QStandardItem *item : linha)
            item->setEditable(false);
        // The model takes ownership of the items.
        FLotes->appendRow(linha);
    }
    FMarcando = false;
    grdLotes->resizeColumnsToContents();
    // All ticks start clear, so this resets the label and disables the send button.
    SelecaoMudou();
}

void TfrmEnviarArquivosAjuizamento::Marcar(int linha, bool marcado)
{
    // The change of state raises itemChanged, which updates the count. The row must exist, since
    // item() returns null outside the model.
    FLotes->item(linha, 0)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
}

// Recounts from scratch instead of adding or subtracting. With rows 0 and 2 ticked out of three,
// FSelecionados becomes 2 and sending is enabled.
void TfrmEnviarArquivosAjuizamento::SelecaoMudou()
{
    FSelecionados = 0;
    for (int linha = 0; linha < FLotes->rowCount(); ++linha)
        if (FLotes->item(linha, 0)->checkState() == Qt::Checked)
            ++FSelecionados;
    lbSelecao->setText(frm_enviar_kits::TextoSelecao(FSelecionados));
    btEnviar->setEnabled(FSelecionados > 0);
}

void TfrmEnviarArquivosAjuizamento::EmEnvio(bool enviando)
{
    grdLotes->setEnabled(!enviando);
    // Only visibility changes here; whether the button is enabled stays with SelecaoMudou.
    btEnviar->setVisible(!enviando);
    btInterromper->setVisible(enviando);
    btInterromper->setEnabled(enviando);
    pbLotes->setVisible(enviando);
    pbExecucoes->setVisible(enviando);
}

void TfrmEnviarArquivosAjuizamento::Enviar()
{
    std::unique_ptr<TTJWebService> cliente;
    if (!GetWebService(cliente))
        return;
    const TParametrosEnvioKit parametros = TParametrosEnvioKit::Ler();
    const TCertValidation certificado = cliente->IsValidCert(parametros.CertificadoProcurador, TTipoCertificado::tcProcurador);
    TEnvioLotesAjuizamento envio(*cliente, parametros, &FLog, FProgressoLotes.get(), FProgressoExecucoes.get());
    envio.Conectar();
    // A certificate that is not OK stops the sending only when the client's state is "RJ";
    // elsewhere the method carries on without a message here.
    if (certificado.Status != TValidateCertificate::vcOK && Info.Cliente.Estado == QStringLiteral("RJ")) {
        Dialogos().Mensagem(QStringLiteral("Validar Certificado do Procurador"),
                            QStringLiteral("Detectado problema com certificado do procurador!\n") + certificado.Message,
                            IDialogos::TIcone::Aviso);
        return;
    }
    const TValidacaoProcurador validacao = ValidarProcurador(TAcaoTJ::taAjuizamento, 0);
    // This notice informs but does not stop the sending.
    if (!validacao.Aviso.isEmpty())
        Dialogos().Mensagem(validacao.TituloAviso, validacao.Aviso, IDialogos::TIcone::Informacao);
    QList<TLoteEnvioKit> marcados;
    for (int linha = 0; linha < FLotes->rowCount(); ++linha)
        if (FLotes->item(linha, 0)->checkState() == Qt::Checked)
            marcados.append(FLinhas.at(linha));
    TdmGerarArquivosAjuizamento renderizador(validacao.IDProcurador);
    envio.DefinirRenderizador(&renderizador);
    // Comes after the checks, so an attempt that returns earlier does not reach this clearing.
    FLog.Limpar();
    EmEnvio(true);
    try {
        envio.Enviar(marcados, validacao.IDProcurador);
    } catch (...) {
        // Brings the idle controls back before the error goes on to the caller; the grid is not
        // reloaded, so the ticks stay.
        EmEnvio(false);
        throw;
    }
    EmEnvio(false);
    // Reads the counts again after the sending, which also clears the ticks.
    AbrirLotes();
    Dialogos().MostrarRecusas(envio.Recusas(), QStringLiteral("Execuções não enviadas"));
}
