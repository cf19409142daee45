/*
 * Builds each access report as a local object and hands it to one shared modal preview. The report
 * is complete before the preview exists, and both are gone when the call returns.
 */
#include "ImprimirRelatoriosAcesso.h"

#include "Dialogos.h"
#include "Info.h"
#include "Parametros.h"
#include "Q_Rel_Acessos.h"
#include "frmSelOpcaoUsu.h"
#include "frmVisualizarRelatorio.h"

#include <QApplication>
#include <QPrinter>

namespace {

// The report's own preview, modal, on a printer of the report's page.
void imprac_Visualizar(TRelatorioPadrao &relatorio)
{
    // Declared before the preview, which is given a reference to it, so that the printer is
    // destroyed after the preview.
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageLayout(relatorio.Pagina);
    TfrmVisualizarRelatorio visualizacao(relatorio, impressora, QApplication::activeWindow());
    visualizacao.setWindowState(Qt::WindowMaximized);
    visualizacao.exec();
}

} // namespace

void ImprimirAcessoUsuario(int codigoUsuario, const QString &usuario, bool detalhado, const QString &opcao,
                           const QString &status, const QString &nomeCompleto)
{
    TQ_Rel_AcessoUsuario relatorio(codigoUsuario, usuario, detalhado, opcao, status, nomeCompleto);
    imprac_Visualizar(relatorio);
}

void ImprimirAcessoGrupo(int codigoGrupo, const QString &nomeGrupo, bool detalhado, const QString &opcao)
{
    // A missing parameter only brings up the message; the report is built and shown all the same.
    if (!ParametroExiste(QStringLiteral("ASSACESS"), Info.Modulo, QString()))
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"), MensagemParametroInexistente(QStringLiteral("ASSACESS")),
                            IDialogos::TIcone::Erro);
    TQ_Rel_AcessoGrupo relatorio(codigoGrupo, nomeGrupo, detalhado, opcao);
    imprac_Visualizar(relatorio);
}

void ImprimirAcessoModulo(const QString &modulo, const QString &nomeModulo, bool detalhado,
                          const QString &opcao)
{
    TOpcoesStatus status;
    // Asked before the report is built, so that cancelling ends the call without any report work.
    if (!TfrmSelOpcaoUsu::SelecionarStatus(status))
        return;
    TQ_Rel_AcessoModulo relatorio(modulo, nomeModulo, detalhado, opcao, status);
    imprac_Visualizar(relatorio);
}

void ImprimirUsuariosPorAcesso(const QString &posicoes, const QString &modulo)
{
    TrelAcessosUsuario relatorio(posicoes, modulo);
    imprac_Visualizar(relatorio);
}
