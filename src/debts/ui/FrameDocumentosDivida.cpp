/*
 * Hosts two scanned-document views in a tab widget, one for the debt and one for the record it
 * comes from. MostrarDivida stores the connection, the debt and the origin looked up for it,
 * resets the tabs and fills the debt view at once, while the origin view waits until SubAbaMudou
 * sees its sub-tab chosen. FOrigemMostrada tells whether the origin view already holds the current
 * debt's origin, so switching back and forth loads it once per debt.
 */
#include "FrameDocumentosDivida.h"

#include "AcaoJanela.h"
#include "frmDocumentosDigitalizados.h"

#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TFrameDocumentosDivida::TFrameDocumentosDivida(QWidget *pai)
    : QWidget(pai)
{
    setObjectName(QStringLiteral("FrameDocumentosDivida"));
    pgcDocumentos = new QTabWidget(this);
    pgcDocumentos->setObjectName(QStringLiteral("pgcDocumentos"));
    tsDocumentosDivida = new QWidget(pgcDocumentos);
    tsDocumentosOrigem = new QWidget(pgcDocumentos);
    for (QWidget *aba : {tsDocumentosDivida, tsDocumentosOrigem}) {
        auto *layout = new QVBoxLayout(aba);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    pgcDocumentos->addTab(tsDocumentosDivida, QStringLiteral("Documentos da Dívida"));
    pgcDocumentos->addTab(tsDocumentosOrigem, QStringLiteral("Documentos de Origem"));
    pgcDocumentos->setTabEnabled(1, false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pgcDocumentos);

    connect(pgcDocumentos, &QTabWidget::currentChanged, this,
            [this](int indice) { ExecutarAcao(this, [this, indice] { SubAbaMudou(indice); }); });
}

void TFrameDocumentosDivida::MostrarDivida(const QString &conexao, int codigoDivida)
{
    FConexao = conexao;
    FDivida = codigoDivida;
    FOrigem = OrigemDocumentosDivida(conexao, codigoDivida);
    // Cleared even when the same debt is shown again, so the next entry to the origin sub-tab
    // reads its documents afresh.
    FOrigemMostrada = false;
    {
        // Disabling or changing the current tab can emit currentChanged; the blocker keeps
        // SubAbaMudou out while the tabs are reset, and the debt view is filled explicitly below.
        const QSignalBlocker bloqueio(pgcDocumentos);
        pgcDocumentos->setTabEnabled(1, TemOrigem());
        pgcDocumentos->setCurrentIndex(0);
    }
    MostrarDocumentosDivida();
}

void TFrameDocumentosDivida::SubAbaMudou(int indice)
{
    if (indice == 1 && !TemOrigem()) {
        // Without an origin record the sub-tab is not entered.
        const QSignalBlocker bloqueio(pgcDocumentos);
        pgcDocumentos->setCurrentIndex(0);
        return;
    }
    if (indice == 1 && !FOrigemMostrada)
        MostrarDocumentosOrigem();
}

void TFrameDocumentosDivida::MostrarDocumentosDivida()
{
    // The connections sit inside this branch because the view is reused for later debts:
    // connecting on every call would make one click move the register several rows.
    if (!FormDocumentos) {
        FormDocumentos = TfrmDocumentosDigitalizados::CreateFrame(tsDocumentosDivida, true);
        connect(FormDocumentos->btnRegistroAnterior, &QToolButton::clicked, this,
                &TFrameDocumentosDivida::RegistroAnterior);
        connect(FormDocumentos->btnRegistroProximo, &QToolButton::clicked, this,
                &TFrameDocumentosDivida::RegistroPosterior);
    }
    const TDireitosDocumentos direitos = DireitosDocumentosDivida(QString());
    FormDocumentos->FrameOn(QStringLiteral("KOLT_LDivida"), FDivida, direitos.Gerencia, direitos.Pesquisa,
                            AuditoriaDocumentosDivida(FDivida));
}

void TFrameDocumentosDivida::MostrarDocumentosOrigem()
{
    if (!FormDocOrigem) {
        FormDocOrigem = TfrmDocumentosDigitalizados::CreateFrame(tsDocumentosOrigem, false);
    }
    FormDocOrigem->FrameOn(FOrigem.Tabela, FOrigem.Referencial, false, FOrigem.Pesquisa, QString(), FOrigem.Modulo);
    // Set after FrameOn returns, so an exception there leaves the flag false and the next entry
    // tries again.
    FOrigemMostrada = true;
}
