/*
 * Lists a debt's notices in a grid and prints the documents stored with them. MostrarDivida has to
 * run first: it keeps the connection and the debt that the print methods use, fills the data set
 * the grid shows and opens the print button when there are rows. Both print methods then take the
 * same path: find the row, move the data set's cursor to it, fetch the stored bytes, hand them to
 * StreamToRel and record the print.
 */
#include "FrameNotificacoesDivida.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "NotificacoesDivida.h"
#include "RelToPDF.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

TFrameNotificacoesDivida::TFrameNotificacoesDivida(QWidget *pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("FrameNotificacoesDivida"));
    // Created with this widget as parent, since a Qt view does not take ownership of the model set
    // on it.
    FNotificacoes = new TConjuntoDados(QStringLiteral("qryNotificacoes"), this);

    lblCabecalho = new QLabel(this);
    lblCabecalho->setObjectName(QStringLiteral("lblCabecalho"));
    QFont negrito = lblCabecalho->font();
    negrito.setBold(true);
    lblCabecalho->setFont(negrito);

    grdNotificacoes = new TGradeKolt(this);
    grdNotificacoes->setObjectName(QStringLiteral("grdNotificacoes"));
    grdNotificacoes->setModel(FNotificacoes);
    grdNotificacoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdNotificacoes->setSelectionMode(QAbstractItemView::SingleSelection);

    btnImprimir = new QToolButton(this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir->setText(QStringLiteral("&Imprimir"));
    btnImprimir->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // With InstantPopup a click opens the menu directly, so the button needs no clicked handler of
    // its own.
    btnImprimir->setPopupMode(QToolButton::InstantPopup);
    ImgBotao(btnImprimir, 32);
    auto *menu = new QMenu(btnImprimir);
    acNotificacao = menu->addAction(QStringLiteral("&Notificações"));
    acGuia = menu->addAction(QStringLiteral("&Guia de Quitação Vinculada a Notificação"));
    btnImprimir->setMenu(menu);
    btnImprimir->setEnabled(false);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnImprimir);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(lblCabecalho);
    layout->addWidget(grdNotificacoes, 1);
    layout->addLayout(botoes);

    connect(acNotificacao, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { ImprimirNotificacao(); }); });
    connect(acGuia, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { ImprimirGuia(); }); });
}

void TFrameNotificacoesDivida::MostrarDivida(const QString &conexao, int codigoDivida)
{
    FConexao = conexao;
    // The debt is read before the notices because both the query and the header text take the
    // record, not the bare code.
    FDivida = LerDividaAtual(conexao, codigoDivida);
    AbrirNotificacoesDivida(*FNotificacoes, conexao, FDivida);
    const bool tem = FNotificacoes->Quantidade() > 0;
    lblCabecalho->setText(CabecalhoNotificacoes(FDivida, tem));
    btnImprimir->setEnabled(tem);
    // Going to the first row gives the print menu a notice to work on before the user has clicked
    // in the grid.
    if (tem)
        grdNotificacoes->IrParaLinhaOrigem(0);
}

namespace {

// The data set's row of the notice selected in the grid (the first when
// none is).
int notifdiv_Linha(TGradeKolt *grade, const TConjuntoDados &dados)
{
    // With three notices and no current grid row (-1) the result is 0; with no notices it is -1,
    // which the print methods take as nothing to do.
    const int linha = grade->LinhaAtualOrigem();
    return linha >= 0 ? linha : (dados.Quantidade() > 0 ? 0 : -1);
}

} // namespace

void TFrameNotificacoesDivida::ImprimirNotificacao()
{
    const int linha = notifdiv_Linha(grdNotificacoes, *FNotificacoes);
    if (linha < 0)
        return;
    // Valor reads the row under the data set's cursor, so the cursor must be moved to the grid's
    // row before the fields are read.
    FNotificacoes->IrPara(linha);
    const int id = FNotificacoes->Valor(QStringLiteral("IDNOTIFICACAOGERADA")).toInt();
    const QByteArray documento = DocumentoNotificacao(FConexao, id);
    // Leaving here keeps a notice without a stored document out of the print records.
    if (documento.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Impressão de Notificação"),
                            QStringLiteral("A notificação selecionada não possui documento armazenado."),
                            IDialogos::TIcone::Aviso);
        return;
    }
    StreamToRel(documento, QStringLiteral("Notificação da Dívida %1").arg(FDivida.Divida), true);
    // Recorded after StreamToRel returns, so a print that ends in an exception leaves no record.
    AuditarImpressaoNotificacao(FNotificacoes->Valor(QStringLiteral("REFDOCUMENTO")).toInt(), FDivida.Divida);
}

void TFrameNotificacoesDivida::ImprimirGuia()
{
    const int linha = notifdiv_Linha(grdNotificacoes, *FNotificacoes);
    if (linha < 0)
        return;
    FNotificacoes->IrPara(linha);
    const int id = FNotificacoes->Valor(QStringLiteral("IDNOTIFICACAOGERADA")).toInt();
    const int guia = FNotificacoes->Valor(QStringLiteral("ID_GUIA_QUITACAO")).toInt();
    // A null or zero ID_GUIA_QUITACAO skips the query and ends in the same message as a guide
    // without stored bytes. The document is looked up by the notice's id, while the audit below
    // takes the guide's id.
    const QByteArray documento = guia > 0 ? GuiaNotificacao(FConexao, id) : QByteArray();
    if (documento.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Impressão de Guia de Quitação"),
                            QStringLiteral("Não existe Guia de Quitção Vinculada a Notificação Selecionada"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    StreamToRel(documento, QStringLiteral("Guia de Quitaçãoda da Dívida %1").arg(FDivida.Divida), true);
    AuditarImpressaoGuia(guia, FDivida.Divida);
}
