/*
 * Shows the user's shortcuts as draggable buttons on a surface and stores where they lie.
 * LoadLayout reads the stored shortcuts, makes a button for each one not yet there and remembers
 * the surface, on which AlinharIcones and SaveLayout then work; until a load has set it, they move
 * and write nothing. A button handles the left mouse button itself: a drag moves it, a release in
 * place opens its module. A new position is stored only when SaveLayout runs.
 */
#include "DeskTop.h"

#include "AcaoJanela.h"
#include "AtalhosDesktop.h"
#include "Despachante.h"
#include "Excecoes.h"
#include "FuncoesTexto.h"
#include "ImagensPadrao.h"
#include "Info.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QRubberBand>
#include <QStyle>

// ---- The shortcut button

TBotaoAtalho::TBotaoAtalho(int tag, const QString &descricao, const QString &imagem, QWidget *superficie)
    : QToolButton(superficie)
{
    // LoadLayout searches for this name to tell whether the shortcut is already shown, so the
    // pattern must match the one there.
    setObjectName(QStringLiteral("btn%1").arg(tag));
    setProperty("Tag", tag);
    setText(GetCaption(descricao));
    setToolTip(descricao);
    setAutoRaise(true);
    setFixedSize(AtalhosDesktop::btnWidth, AtalhosDesktop::btnHeight);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(48, 48));
    QPixmap figura;
    // Empty bytes, or a format Qt cannot read, fall back to icon 0.
    if (figura.loadFromData(LerImagemAtalho(imagem)))
        setIcon(QIcon(figura));
    else
        setIcon(IconeAtalho(0));
}

int TBotaoAtalho::Tag() const
{
    return property("Tag").toInt();
}

void TBotaoAtalho::mousePressEvent(QMouseEvent *evento)
{
    if (evento->button() != Qt::LeftButton) {
        QToolButton::mousePressEvent(evento);
        return;
    }
    // The left button is not passed on to QToolButton, so the pressed look is set by hand with
    // setDown.
    FInicio = evento->position().toPoint();
    FArrastando = true;
    // Made once, on the button's parent, so geometry() and pos() fit the outline without
    // conversion.
    if (!FRetangulo)
        FRetangulo = new QRubberBand(QRubberBand::Rectangle, parentWidget());
    FRetangulo->setGeometry(geometry());
    FRetangulo->show();
    setDown(true);
}

void TBotaoAtalho::mouseMoveEvent(QMouseEvent *evento)
{
    if (!FArrastando || !FRetangulo)
        return;
    const QPoint deslocamento = evento->position().toPoint() - FInicio;
    // Only the outline moves; the button stays put until release, so event positions keep the same
    // origin as FInicio.
    FRetangulo->move(pos() + deslocamento);
}

void TBotaoAtalho::mouseReleaseEvent(QMouseEvent *evento)
{
    if (!FArrastando || evento->button() != Qt::LeftButton) {
        QToolButton::mouseReleaseEvent(evento);
        return;
    }
    FArrastando = false;
    setDown(false);
    if (FRetangulo)
        FRetangulo->hide();
    const QPoint deslocamento = evento->position().toPoint() - FInicio;
    // Even one pixel counts as a drag. A button at (100, 100), pressed at (10, 10) and released at
    // (60, 30), has offset (50, 20), so (150, 120) goes to PosicaoSoltura.
    if (!deslocamento.isNull()) {
        move(PosicaoSoltura(pos() + deslocamento));
        return;
    }
    // No movement: a click.
    if (Despachante())
        ExecutarAcao(this, [this] { Despachante()->AbreModulo(this); });
}

// ---- The manager

TDeskTop::TDeskTop(QObject *pai)
    : QObject(pai)
{
}

QList<TBotaoAtalho *> TDeskTop::Botoes() const
{
    if (!FSuperficie)
        return {};
    return FSuperficie->findChildren<TBotaoAtalho *>(Qt::FindDirectChildrenOnly);
}

void TDeskTop::LoadLayout(QWidget *superficie)
{
    try {
        if (!ExisteTabelaAtalhos())
            return;
        FSuperficie = superficie;
        QList<TAtalhoDesktop> novos;
        for (const TAtalhoDesktop &atalho : LerAtalhosDesktop(Info.Modulo, Info.Codigo_Usuario)) {
            if (!superficie->findChild<TBotaoAtalho *>(QStringLiteral("btn%1").arg(atalho.Tag), Qt::FindDirectChildrenOnly))
                novos.append(atalho);
        }
        const QList<QPoint> posicoes = PosicoesAoCarregar(novos);
        for (qsizetype i = 0; i < novos.size(); ++i) {
            auto *botao = new TBotaoAtalho(novos[i].Tag, novos[i].Descricao, novos[i].Imagem, superficie);
            botao->move(posicoes[i]);
            // A child added to a parent already on screen stays hidden until it is shown.
            botao->show();
            botao->lower();   // below the module windows
        }
    } catch (const EKoltErro &erro) {
        throw EKoltErro(QStringLiteral("Erro: %1->LoadLayout\r\r%2")
                            .arg(QString::fromLatin1(superficie->window()->metaObject()->className()), erro.Mensagem()));
    }
}

void TDeskTop::ClearLayout(QWidget *superficie)
{
    // The buttons are deleted at once, not with deleteLater, so a LoadLayout right after finds
    // none of the old names.
    const QList<TBotaoAtalho *> botoes = superficie->findChildren<TBotaoAtalho *>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = botoes.size() - 1; i >= 0; --i)
        delete botoes[i];
}

void TDeskTop::SaveLayout()
{
    try {
        if (!FSuperficie || !ExisteTabelaAtalhos())
            return;
        for (TBotaoAtalho *botao : Botoes())
            GravarPosicaoAtalho(Info.Modulo, Info.Codigo_Usuario, botao->Tag(), botao->pos());
    } catch (const EKoltErro &) {
        // The layout is only a convenience: a failure loses the last moves.
    }
}

void TDeskTop::AlinharIcones(int horizontal)
{
    const QList<TBotaoAtalho *> botoes = Botoes();
    const QList<QPoint> posicoes = PosicoesAlinhadas(int(botoes.size()), horizontal == 1);
    // From the last to the first, as they were made.
    for (qsizetype i = 0; i < botoes.size(); ++i)
        botoes[botoes.size() - 1 - i]->move(posicoes[i]);
}

#include "moc_DeskTop.cpp"
