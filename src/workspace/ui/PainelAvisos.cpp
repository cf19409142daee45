/*
 * Shows the user's notices as a stack of titled blocks, filled by a worker thread. FrameOn starts
 * a login: it stops an earlier worker, empties the stack and calls GetAvisos, which starts a
 * TThreadDataSet when there are notices. The worker's signals come back to the main thread, where
 * AddPanel appends a block for each notice with rows and TrabalhoTerminou closes the run.
 * FTrabalho points to the worker whose signals count and is null when there is none. FEstado is 0
 * while the panel is expanded and 1 while it is collapsed.
 */
#include "PainelAvisos.h"

#include "Avisos.h"
#include "Dialogos.h"
#include "FaixaPainel.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "TrabalhoAvisos.h"
#include "frmConfigAviso.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Height of one row in pixels. AddPanel uses it for the rows and for the block's total height, so
// the two stay in step.
constexpr int pav_AlturaLinha = 13;

QToolButton *pav_Botao(QWidget *pai, const QString &nome, QStyle::StandardPixmap figura, const QString &dica)
{
    auto *botao = new QToolButton(pai);
    botao->setObjectName(nome);
    botao->setIcon(pai->style()->standardIcon(figura));
    botao->setToolTip(dica);
    botao->setAutoRaise(true);
    return botao;
}

} // namespace

TPainelAvisos::TPainelAvisos(QWidget *pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("PainelAvisos1"));

    pnlCabecalho = new QWidget(this);
    auto *titulo = new QLabel(QStringLiteral("Painel de avisos"), pnlCabecalho);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    btnAtualizar = pav_Botao(pnlCabecalho, QStringLiteral("btnAtualizar"), QStyle::SP_BrowserReload,
                             QStringLiteral("Atualizar painel de avisos"));
    btnAdicionar = pav_Botao(pnlCabecalho, QStringLiteral("btnAdicionar"), QStyle::SP_FileDialogNewFolder,
                             QStringLiteral("Adicionar Aviso"));
                             ImgBotao(btnAtualizar, 6);
                             ImgBotao(btnAdicionar, 1);
    auto *cabecalho = new QHBoxLayout(pnlCabecalho);
    cabecalho->setContentsMargins(4, 2, 2, 2);
    cabecalho->addWidget(titulo, 1);
    cabecalho->addWidget(btnAtualizar);
    cabecalho->addWidget(btnAdicionar);

    auto *conteudo = new QWidget;
    FBlocos = new QVBoxLayout(conteudo);
    FBlocos->setContentsMargins(0, 0, 0, 0);
    FBlocos->setSpacing(0);
    // The stretch stays the last item and pushes the blocks to the top; AddPanel inserts just
    // before it.
    FBlocos->addStretch(1);
    scbAvisos = new QScrollArea(this);
    scbAvisos->setObjectName(QStringLiteral("scbAvisos"));
    scbAvisos->setWidgetResizable(true);
    scbAvisos->setFrameShape(QFrame::NoFrame);
    scbAvisos->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scbAvisos->setWidget(conteudo);

    pgbProgresso = new QProgressBar(this);
    pgbProgresso->setObjectName(QStringLiteral("pgbProgresso"));
    // Equal limits make Qt show a busy bar, as the worker reports no progress count.
    pgbProgresso->setRange(0, 0);
    pgbProgresso->setMaximumHeight(8);
    pgbProgresso->setTextVisible(false);
    pgbProgresso->hide();

    pnlSeparadorAvisos = new TFaixaPainel(QString(), this);
    pnlSeparadorAvisos->setObjectName(QStringLiteral("pnlSeparadorAvisos"));
    pnlSeparadorAvisos->DefinirSeta(QStringLiteral("<"), QStringLiteral("Clique aqui para ocultar painel de avisos"));

    auto *coluna = new QVBoxLayout;
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    coluna->addWidget(pnlCabecalho);
    coluna->addWidget(scbAvisos, 1);
    coluna->addWidget(pgbProgresso);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(coluna, 1);
    layout->addWidget(pnlSeparadorAvisos);
    setFixedWidth(LarguraAberta);
    hide();

    connect(pnlSeparadorAvisos, &TFaixaPainel::Clicado, this, &TPainelAvisos::pnlSeparadorAvisosClick);
    connect(btnAtualizar, &QToolButton::clicked, this, &TPainelAvisos::btnAtualizarClick);
    connect(btnAdicionar, &QToolButton::clicked, this, &TPainelAvisos::btnAdicionarClick);
}

TPainelAvisos::~TPainelAvisos()
{
    // The worker is a child of the panel, and destroying a QThread that is still running crashes
    // the program.
    PararTrabalho();
}

// ---- Login

void TPainelAvisos::FrameOn()
{
    CriarTabelasAvisos();
    // A new login shows only the new user's notices.
    PararTrabalho();
    // Done after the worker is stopped, so no late block lands in the emptied stack.
    DelTagAviso();
    FEstado = 0;
    pnlSeparadorAvisos->DefinirSeta(QStringLiteral("<"), QStringLiteral("Clique aqui para ocultar painel de avisos"));
    ShowPanel(true);
    btnAdicionar->setVisible(Info.SysAdmin);

    const bool temAvisos = GetAvisos();
    setVisible(temAvisos);
    // An administrator without notices gets the collapsed panel instead of none, because the strip
    // leads to btnAdicionar. SetLabelFechar takes FEstado from 0 to 1, so the next click expands
    // it.
    if (!temAvisos && Info.SysAdmin) {
        FEstado = 0;
        SetLabelFechar();
        ShowPanel(false);
        show();
    }
}

bool TPainelAvisos::GetAvisos()
{
    btnAtualizar->setEnabled(false);
    QList<TAviso> avisos = AvisosDoUsuario(Info.Modulo, Info.Codigo_Usuario);
    for (TAviso &aviso : avisos)
        aviso.SQL = TratarSQL(aviso.SQL);
    // Taken before std::move gives the list away.
    const bool temAvisos = !avisos.isEmpty();
    if (temAvisos) {
        auto *trabalho = new TThreadDataSet(std::move(avisos), this);
        FTrabalho = trabalho;
        // What a stopped worker had already sent is not taken: its blocks
        // belong to an earlier login.
        connect(trabalho, &TThreadDataSet::AddPanel, this, [this, trabalho](const QString &titulo, const QStringList &linhas) {
            if (FTrabalho == trabalho)
                AddPanel(titulo, linhas);
        });
        connect(trabalho, &TThreadDataSet::Falhou, this, [this, trabalho](const QString &mensagem) {
            if (FTrabalho == trabalho)
                Dialogos().Mensagem(QStringLiteral("Erro"), mensagem, IDialogos::TIcone::Erro);
        });
        connect(trabalho, &QThread::finished, this, [this, trabalho] {
            if (FTrabalho == trabalho)
                TrabalhoTerminou();
        });
        // The worker is its own receiver here, so the disconnect in PararTrabalho, which targets
        // only the panel, leaves this in place and a stopped worker is still freed.
        connect(trabalho, &QThread::finished, trabalho, &QObject::deleteLater);
        pgbProgresso->show();
        trabalho->start();
    }
    // With no notices the button stays off; btnAdicionarClick can still refresh, because it calls
    // btnAtualizarClick directly.
    btnAtualizar->setEnabled(temAvisos);
    return temAvisos;
}

// The worker has ended and everything it sent has been taken (its signals
// arrive in the order it sent them).
void TPainelAvisos::TrabalhoTerminou()
{
    FTrabalho = nullptr;
    pgbProgresso->hide();
    emit Concluido();
}

// Stops a worker of an earlier login or of a panel going away: it is told
// to stop, its blocks are no longer taken, and it is waited for.
void TPainelAvisos::PararTrabalho()
{
    if (!FTrabalho)
        return;
    TThreadDataSet *trabalho = FTrabalho;
    // Cleared before the wait, so a call already queued for the panel fails the FTrabalho ==
    // trabalho test.
    FTrabalho = nullptr;
    disconnect(trabalho, nullptr, this, nullptr);
    trabalho->requestInterruption();
    // Blocks the main thread until the query in progress returns, since the worker looks for the
    // interruption only between notices.
    trabalho->wait();
    pgbProgresso->hide();
}

// From the start of a worker until the main thread has taken its end: the
// progress bar is showing.
bool TPainelAvisos::Trabalhando() const
{
    return FTrabalho != nullptr;
}

// ---- Blocks

void TPainelAvisos::AddPanel(const QString &titulo, const QStringList &linhas)
{
    auto *bloco = new QFrame;
    // Blocos recognises a block by this value.
    bloco->setProperty("Tag", 1);
    bloco->setFrameShape(QFrame::NoFrame);
    // The 30 covers the title (25) and the separator (3), with 2 to spare. Four lines give 4 * 13
    // + 30 = 82, which leaves 54 for rows that need 52.
    bloco->setFixedHeight(int(linhas.size()) * pav_AlturaLinha + 30);

    auto *barra = new QLabel(titulo, bloco);
    barra->setFixedHeight(25);
    barra->setContentsMargins(4, 0, 4, 0);
    barra->setAutoFillBackground(true);
    QPalette cores = barra->palette();
    cores.setColor(QPalette::Window, clTitulo);
    cores.setColor(QPalette::WindowText, Qt::white);
    barra->setPalette(cores);
    QFont fonte = barra->font();
    fonte.setPointSize(9);
    fonte.setBold(true);
    barra->setFont(fonte);

    auto *lista = new QListWidget(bloco);
    lista->setFrameShape(QFrame::NoFrame);
    lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The block is tall enough for all its rows, so scrolling is left to scbAvisos.
    lista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont fonteLista = lista->font();
    fonteLista.setPixelSize(11);
    lista->setFont(fonteLista);
    for (const QString &linha : linhas) {
        auto *item = new QListWidgetItem(linha, lista);
        item->setToolTip(linha);
        item->setSizeHint(QSize(0, pav_AlturaLinha));
    }

    auto *separador = new QFrame(bloco);
    separador->setFixedHeight(3);
    separador->setAutoFillBackground(true);
    QPalette corSeparador = separador->palette();
    corSeparador.setColor(QPalette::Window, clSeparador);
    separador->setPalette(corSeparador);

    auto *layout = new QVBoxLayout(bloco);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra);
    layout->addWidget(lista, 1);
    layout->addWidget(separador);
    FBlocos->insertWidget(FBlocos->count() - 1, bloco);
}

QList<QFrame *> TPainelAvisos::Blocos() const
{
    QList<QFrame *> blocos;
    for (int i = 0; i < FBlocos->count(); ++i) {
        // The stretch has no widget; qobject_cast turns its null into null and the item is
        // skipped.
        auto *bloco = qobject_cast<QFrame *>(FBlocos->itemAt(i)->widget());
        if (bloco && bloco->property("Tag").toInt() == 1)
            blocos.append(bloco);
    }
    return blocos;
}

void TPainelAvisos::DelTagAviso()
{
    // Blocos returns a list of its own, so deleting a block, which also takes it out of FBlocos,
    // does not disturb the loop.
    for (QFrame *bloco : Blocos())
        delete bloco;
}

// ---- Strip and buttons

void TPainelAvisos::ShowPanel(bool expandir)
{
    // The strip is not hidden here, as a click on it is what expands the panel again.
    pnlCabecalho->setVisible(expandir);
    scbAvisos->setVisible(expandir);
    setFixedWidth(expandir ? LarguraAberta : LarguraFechada);
}

void TPainelAvisos::SetLabelFechar()
{
    // Sets the arrow for the state being entered, then flips FEstado: 0 (expanded) gives ">" and
    // 1, while 1 (collapsed) gives "<" and 0.
    if (FEstado == 0)
        pnlSeparadorAvisos->DefinirSeta(QStringLiteral(">"), QStringLiteral("Clique aqui para exibir painel de avisos"));
    else
        pnlSeparadorAvisos->DefinirSeta(QStringLiteral("<"), QStringLiteral("Clique aqui para ocultar painel de avisos"));
    FEstado = FEstado == 0 ? 1 : 0;
}

void TPainelAvisos::pnlSeparadorAvisosClick()
{
    // Reads FEstado before SetLabelFechar flips it; in the other order width and arrow would
    // disagree.
    ShowPanel(FEstado == 1);
    SetLabelFechar();
}

void TPainelAvisos::btnAtualizarClick()
{
    // One worker at a time: a second would use the same connection name and take over FTrabalho,
    // and the remaining blocks of the first would be dropped.
    if (Trabalhando())
        return;
    DelTagAviso();
    GetAvisos();
}

void TPainelAvisos::btnAdicionarClick()
{
    if (!Info.SysAdmin)
        return;
    {
        // The inner scope destroys the dialog before the refresh. The result of exec is not looked
        // at, so a cancelled dialog goes on to the refresh too.
        TfrmConfigAviso configuracao(window());
        configuracao.exec();
    }
    btnAtualizarClick();
}

#include "moc_PainelAvisos.cpp"
