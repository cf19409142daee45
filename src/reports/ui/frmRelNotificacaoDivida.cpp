/*
 * Looks up a batch of notices by number and reprints the stored document or payoff guide of one
 * row. TNotificacoesLote holds the rows and supplies the documents and the audit texts, while the
 * grid shows its row model directly, so a search changes what the grid displays. Both prints first
 * resolve the row through LinhaSelecionada, then show the document and write the audit entry if
 * that succeeded. Refusals are raised as ERecusa, and the buttons, menu items and batch field run
 * their work through ExecutarAcao.
 */
#include "frmRelNotificacaoDivida.h"

#include "AcaoJanela.h"
#include "Auditoria.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "NotificacoesLote.h"
#include "RelToPDF.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

// The batch object is created in the initializer list because the grid takes the address of its
// row model in the body.
TfrmRelNotificacaoDivida::TfrmRelNotificacaoDivida(QWidget *pai)
    : TF_Padrao(QStringLiteral("Relatório de Notificação de Dívida"), pai)
    , FNotificacoes(std::make_unique<TNotificacoesLote>())
{
    setObjectName(QStringLiteral("frmRelNotificacaoDivida"));
    auto *layout = new QVBoxLayout(this);

    auto *linhaLote = new QHBoxLayout;
    linhaLote->addWidget(new QLabel(QStringLiteral("Lote:"), this));
    edtLote = new QSpinBox(this);
    edtLote->setObjectName(QStringLiteral("edtLote"));
    // A QSpinBox stops at 99 by default, which would keep higher batch numbers from being typed.
    edtLote->setRange(1, std::numeric_limits<int>::max());
    edtLote->setValue(1);
    linhaLote->addWidget(edtLote);
    btnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    ImgBotao(btnPesquisar, 37);
    linhaLote->addWidget(btnPesquisar);
    linhaLote->addStretch();
    layout->addLayout(linhaLote);

    grdNotificacoes = new TGradeKolt(this);
    grdNotificacoes->setObjectName(QStringLiteral("grdNotificacoes"));
    grdNotificacoes->setModel(&FNotificacoes->Linhas());
    // Hiding works on column positions looked up by field name, so the model has to be set first.
    for (const char *oculto : {"IDNOTIFICACAOGERADA", "REFDOCUMENTO", "ID_GUIA_QUITACAO", "LOTE"})
        grdNotificacoes->setColumnHidden(grdNotificacoes->IndiceColuna(QString::fromLatin1(oculto)), true);
    // The band has no title until a search supplies one; btnPesquisarClick defines it again with
    // the same four columns, and the two lists must stay alike.
    grdNotificacoes->DefinirBandas({{QString(), {QStringLiteral("DIVIDA"), QStringLiteral("INSCRICAO_ORIGEM"),
                                                 QStringLiteral("MODULO"), QStringLiteral("GUIA")}}});
    grdNotificacoes->DefinirLinhaFiltro(true);
    layout->addWidget(grdNotificacoes, 1);

    auto *botoes = new QHBoxLayout;
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    ImgBotao(btnImprimir, 32);
    auto *menu = new QMenu(btnImprimir);
    QAction *notificacoes = menu->addAction(QStringLiteral("&Notificações"));
    notificacoes->setObjectName(QStringLiteral("mnuNotificacoes"));
    QAction *guia = menu->addAction(QStringLiteral("&Guia de Quitação Vinculada a Notificação"));
    guia->setObjectName(QStringLiteral("mnuGuia"));
    // With a menu attached, a click on the button opens it, so the printing is connected to the
    // two actions and not to the button.
    btnImprimir->setMenu(menu);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    ImgBotao(btnFechar, 24);
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    resize(640, 420);

    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnPesquisarClick(); }, windowTitle()); });
    // editingFinished comes on Enter and also when the field loses focus. Enter leaves the focus
    // in place and searches; moving away does not, so a click on the search button does not search
    // twice.
    connect(edtLote, &QSpinBox::editingFinished, this, [this] {
        if (edtLote->hasFocus())
            ExecutarAcao(this, [this] { btnPesquisarClick(); }, windowTitle());
    });
    connect(notificacoes, &QAction::triggered, this,
            [this] { ExecutarAcao(this, [this] { ImprimirNotificacao(); }, windowTitle()); });
    connect(guia, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { ImprimirGuia(); }, windowTitle()); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
}

// Defined here because the header merely declares TNotificacoesLote, and unique_ptr needs the
// complete type to delete it.
TfrmRelNotificacaoDivida::~TfrmRelNotificacaoDivida() = default;

void TfrmRelNotificacaoDivida::btnPesquisarClick()
{
    const bool achou = FNotificacoes->Pesquisar(edtLote->value());
    // Runs before the result is checked, so the band title follows the latest search even when the
    // batch was not found.
    grdNotificacoes->DefinirBandas({{FNotificacoes->Titulo(), {QStringLiteral("DIVIDA"), QStringLiteral("INSCRICAO_ORIGEM"),
                                                               QStringLiteral("MODULO"), QStringLiteral("GUIA")}}});
    if (!achou) {
        // Focus goes back to the number before the exception leaves the method, ready for another
        // try.
        edtLote->setFocus();
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Número de Lote não encontrado!"));
    }
    // Makes the first row current. If the filter row hides it, LinhaSelecionada moves on to the
    // first row shown.
    grdNotificacoes->setCurrentIndex(grdNotificacoes->model()->index(0, 0));
}

int TfrmRelNotificacaoDivida::LinhaSelecionada() const
{
    // Two numberings meet here: linha is the row in the batch's own model, while isRowHidden
    // expects the row as the grid shows it. A current row that the filter has hidden is not used:
    // with rows 0 and 1 hidden and row 0 current, the loop below returns the model row behind grid
    // row 2.
    const int linha = grdNotificacoes->LinhaAtualOrigem();
    if (linha >= 0 && !grdNotificacoes->isRowHidden(grdNotificacoes->currentIndex().row()))
        return linha;
    // The first row the filter shows.
    for (int i = 0; i < grdNotificacoes->model()->rowCount(); ++i)
        if (!grdNotificacoes->isRowHidden(i))
            return grdNotificacoes->IndiceOrigem(grdNotificacoes->model()->index(i, 0)).row();
    return -1;
}

void TfrmRelNotificacaoDivida::ImprimirNotificacao()
{
    const int linha = LinhaSelecionada();
    // A negative row means the grid shows nothing, either because it is empty or because the
    // filter hides what it has.
    if (linha < 0)
        throw ERecusa(QStringLiteral("Notificação de Dívida"), QStringLiteral("Não há notificações para imprimir."));
    const QString titulo = QStringLiteral("Notificação da Dívida ") +
                           QString::number(FNotificacoes->Linhas().Valor(QStringLiteral("DIVIDA")).toInt());
    // A document that cannot be shown is told to the clerk, and nothing is audited.
    if (StreamToRel(FNotificacoes->Documento(linha), titulo, true))
        AuditarNoPrograma(FNotificacoes->TextoAuditoriaNotificacao(linha, grdNotificacoes->TextoFiltro()));
}

void TfrmRelNotificacaoDivida::ImprimirGuia()
{
    const int linha = LinhaSelecionada();
    // The row is tested first so that Guia_Id is not asked about row -1. A row whose guide id is
    // zero or negative has no guide and gets the same refusal.
    if (linha < 0 || FNotificacoes->Guia_Id(linha) <= 0)
        throw ERecusa(QStringLiteral("Guia de Quitação"), QStringLiteral("Não há Guias de Quitação para imprimir."));
    const QString titulo = QStringLiteral("Guia de Quitação da Dívda") +
                           QString::number(FNotificacoes->Linhas().Valor(QStringLiteral("DIVIDA")).toInt());
    // As with the notice, the audit entry depends on StreamToRel answering true.
    if (StreamToRel(FNotificacoes->Guia(linha), titulo, true))
        AuditarNoPrograma(FNotificacoes->TextoAuditoriaGuia(linha, grdNotificacoes->TextoFiltro()));
}
