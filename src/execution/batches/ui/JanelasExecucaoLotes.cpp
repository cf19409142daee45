/*
 * Ties the class names of ten windows to functions that build them, so that a window can be
 * created from its name without the caller including its header. Registering builds no window;
 * that happens when a function is called with the owner widget.
 */
#include "JanelasExecucaoLotes.h"

#include "Despachante.h"
#include "frmArquivoForum.h"
#include "frmAssinantes.h"
#include "frmExecucao.h"
#include "frmLayoutPeticaoCDA.h"
#include "frmListaBloqueioExecucao.h"
#include "frmMotivoTramitacoes.h"
#include "frmPeticaoLote.h"
#include "frmProcuradores.h"
#include "frmTiposProcuradoria.h"
#include "frmVara.h"

void RegistrarJanelasExecucaoLotes()
{
    // The text is the key and has to stay equal to the name used to ask for the window; the
    // compiler cannot check it. The lambdas capture nothing, so they remain valid after this
    // function returns.
    RegistrarJanela(QStringLiteral("TfrmListaBloqueioExecucao"),
                    [](QWidget *dono) { return new TfrmListaBloqueioExecucao(dono); });
    RegistrarJanela(QStringLiteral("TfrmTiposProcuradoria"), [](QWidget *dono) { return new TfrmTiposProcuradoria(dono); });
    RegistrarJanela(QStringLiteral("TfrmProcuradores"), [](QWidget *dono) { return new TfrmProcuradores(dono); });
    RegistrarJanela(QStringLiteral("TfrmVara"), [](QWidget *dono) { return new TfrmVara(dono); });
    RegistrarJanela(QStringLiteral("TfrmMotivoTramitacoes"), [](QWidget *dono) { return new TfrmMotivoTramitacoes(dono); });
    RegistrarJanela(QStringLiteral("TfrmExecucao"), [](QWidget *dono) { return new TfrmExecucao(dono); });
    RegistrarJanela(QStringLiteral("TfrmAssinantes"), [](QWidget *dono) { return new TfrmAssinantes(dono); });
    RegistrarJanela(QStringLiteral("TfrmPeticaoLote"), [](QWidget *dono) { return new TfrmPeticaoLote(dono); });
    RegistrarJanela(QStringLiteral("TfrmLayoutPeticaoCDA"), [](QWidget *dono) { return new TfrmLayoutPeticaoCDA(dono); });
    RegistrarJanela(QStringLiteral("TfrmArquivoForum"), [](QWidget *dono) { return new TfrmArquivoForum(dono); });
}
