/*
 * Shows the scanned documents of one execution process in tabs: a fixed first tab for the process
 * and one more for each origin that OrigensDocumentosProcesso returns. Abrir rebuilds the origin
 * tabs as empty pages, and AbaMudou puts a frame in one when it is first selected. Both rely on
 * FOrigens keeping the tab order, shifted by one for the fixed tab.
 */
#include "PaginaDocumentosProcesso.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "frmDocumentosDigitalizados.h"

#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

bool docproc_Super()
{
    return Acessos().Conferir(QStringLiteral("UVE_USERS_SUPER"));
}

} // namespace

TPaginaDocumentosProcesso::TPaginaDocumentosProcesso(QWidget *pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("PaginaDocumentosProcesso"));
    pcDocumentos = new QTabWidget(this);
    pcDocumentos->setObjectName(QStringLiteral("pcDocumentos"));
    auto *processo = new QWidget(pcDocumentos);
    processo->setObjectName(QStringLiteral("tsDocumentosProcesso"));
    pcDocumentos->addTab(processo, QStringLiteral("Documentos do Processo"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcDocumentos);
    connect(pcDocumentos, &QTabWidget::currentChanged, this,
            [this](int i) { ExecutarAcao(this, [this, i] { AbaMudou(i); }); });
}

void TPaginaDocumentosProcesso::Abrir(int execucao)
{
    // Blocked until the method returns, so the tab changes made here don't run AbaMudou.
    QSignalBlocker bloqueio(pcDocumentos);
    if (!FrameProcesso)
        FrameProcesso = TfrmDocumentosDigitalizados::CreateFrame(pcDocumentos->widget(0), false);
    pcDocumentos->setCurrentIndex(0);
    const bool super = docproc_Super();
    FrameProcesso->FrameOn(QStringLiteral("KOLT_EXECUCAO"), execucao,
                           super || Acessos().Conferir(QStringLiteral("KOLT_GERE_DOCOC")),
                           super || Acessos().Conferir(QStringLiteral("KOLT_PESQ_DOCOC")),
                           QStringLiteral("Processo de Execução ") + QString::number(execucao));
    // removeTab only detaches the page, so it is deleted here; the next origin tab then moves down
    // to index 1.
    while (pcDocumentos->count() > 1) {
        QWidget *aba = pcDocumentos->widget(1);
        pcDocumentos->removeTab(1);
        delete aba;
    }
    FOrigens = OrigensDocumentosProcesso(execucao);
    for (const TOrigemDocumentosProcesso &origem : FOrigens) {
        auto *aba = new QWidget(pcDocumentos);
        aba->setObjectName(QStringLiteral("tsOrigem") + QString::number(pcDocumentos->count()));
        pcDocumentos->addTab(aba, origem.Titulo());
    }
}

void TPaginaDocumentosProcesso::AbaMudou(int indice)
{
    // With two origins, indices 1 and 2 pass and 2 reads FOrigens.at(1); 0 and Qt's -1 for no tab
    // stop here.
    if (indice < 1 || indice > FOrigens.size())
        return;
    QWidget *aba = pcDocumentos->widget(indice);
    // A page that already has its frame isn't loaded again until Abrir rebuilds the tabs.
    if (aba->findChild<TfrmDocumentosDigitalizados *>())
        return;
    const TOrigemDocumentosProcesso &origem = FOrigens.at(indice - 1);
    TfrmDocumentosDigitalizados *frame = TfrmDocumentosDigitalizados::CreateFrame(aba, false);
    // The right's name follows the origin's module: "KOLT" would give KOLT_PESQ_DOCOC.
    const bool pesquisa = docproc_Super() || Acessos().Conferir(origem.Modulo + QStringLiteral("_PESQ_DOCOC"));
    frame->FrameOn(origem.Tabela, origem.Id, false, pesquisa, QString(), origem.Modulo);
}
