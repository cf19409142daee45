/*
 * Batch cancellation of the debts listed by the base filter window. The configuration function
 * supplies the texts and the filter rule to TfrmDividasFiltradasLote, and Executar takes the
 * listed debts, asks its questions and passes them to TCancelaDividaLote with the window's
 * progress control.
 */
#include "frmCancelaDividaLote.h"

#include "CancelaDividaLote.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "ExecucaoLote.h"
#include "cxProgressControl.h"

namespace {

TfrmDividasFiltradasLote::TConfiguracao frmcancdivlote_Configuracao()
{
    TfrmDividasFiltradasLote::TConfiguracao c;
    c.Titulo = QStringLiteral("Cancelar Divida em Lote");
    c.NomeObjeto = QStringLiteral("frmCancelaDividaLote");
    c.TextoFiltrar = QStringLiteral("Filtra&r");
    c.ImagemProcessar = 10;
    c.TituloImpressao = QStringLiteral("Dívidas para serem canceladas em Lote");
    // An empty filter becomes a condition that is true for every row, so the condition text is
    // never blank.
    c.Condicao = [](const QString &filtro) { return filtro.isEmpty() ? QStringLiteral("0=0") : filtro; };
    return c;
}

} // namespace

TfrmCancelaDividaLote::TfrmCancelaDividaLote(QWidget *pai)
    : TfrmDividasFiltradasLote(frmcancdivlote_Configuracao(), pai)
{
}

// Nothing is cancelled until every question is answered; an empty list ends the run without a
// message.
void TfrmCancelaDividaLote::Executar()
{
    if (!Dialogos().Pergunta(QStringLiteral("Aviso"), QStringLiteral("Confirmar o cancelamento de todas as Dívidas?"))) {
        Dialogos().Mensagem(QStringLiteral("Aviso"), QStringLiteral("Cancelamento Abortado pelo Usuário!"),
                            IDialogos::TIcone::Informacao);
        return;
    }
    const QList<int> dividas = DividasListadas();
    if (dividas.isEmpty())
        return;
    bool cancelarAcordos = false;
    // Only the first debt decides whether the question appears, but the answer goes to the whole
    // batch.
    if (TCancelaDividaLote::PerguntaAcordo(dividas.first())) {
        const int resposta = Dialogos().MessageTimer(QStringLiteral("Caso exista acordo para as dívidas, deseja cancela-los?"),
                                                     QStringLiteral("Atenção!!!"), IDialogos::TTipoMensagem::Confirmacao,
                                                     IDialogos::btnSim | IDialogos::btnNao | IDialogos::btnCancelar, 0);
        // Closing the question or choosing Cancel is not taken as No: it abandons the run.
        if (resposta != IDialogos::mrSim && resposta != IDialogos::mrNao)
            return;
        cancelarAcordos = resposta == IDialogos::mrSim;
    }
    TCancelaDividaLote lote;
    TResultadoCancelaDividaLote resultado;
    // The lambda fills resultado by reference, so it can be read once ComProgresso returns.
    ComProgresso([&] { resultado = lote.Cancelar(dividas, cancelarAcordos, Progresso()); });
    Dialogos().Mensagem(QStringLiteral("Aviso"), QStringLiteral("Dívidas canceladas com sucesso"),
                        IDialogos::TIcone::Informacao);
    if (!resultado.NaoCanceladas.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Erro"), TCancelaDividaLote::AvisoNaoCanceladas(resultado.NaoCanceladas),
                            IDialogos::TIcone::Erro);
        // The refusals are read from lote itself, which therefore has to outlive the run.
        Dialogos().MostrarRecusas(lote.Recusas(), QStringLiteral("Dívidas não canceladas"));
    }
    Dicionario().Refresh();
}

#include "moc_frmCancelaDividaLote.cpp"
