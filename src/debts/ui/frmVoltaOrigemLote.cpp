/*
 * Sets up the shared batch window for returning debts to their origin module and carries the
 * return out. The base class receives texts, image and condition through TConfiguracao; Executar
 * confirms, collects the debts from the grid and passes them to TdmAcoesDivida.
 */
#include "frmVoltaOrigemLote.h"

#include "AcoesDivida.h"
#include "ConjuntoDados.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "VoltaOrigemLote.h"
#include "cxProgressControl.h"

namespace {

TfrmDividasFiltradasLote::TConfiguracao frmvoltaorigem_Configuracao()
{
    TfrmDividasFiltradasLote::TConfiguracao c;
    c.Titulo = QStringLiteral("Voltar ao Módulo de Origem em Lote");
    c.NomeObjeto = QStringLiteral("frmVoltaOrigemLote");
    c.TextoFiltrar = QStringLiteral("&Filtrar");
    c.ImagemProcessar = 11;
    c.TituloImpressao = QStringLiteral("Inscrições para retorno ao módulo de origem");
    c.Condicao = [](const QString &filtro) { return TVoltaOrigemLote::Condicao(filtro); };
    return c;
}

} // namespace

TfrmVoltaOrigemLote::TfrmVoltaOrigemLote(QWidget *pai)
    : TfrmDividasFiltradasLote(frmvoltaorigem_Configuracao(), pai)
{
}

void TfrmVoltaOrigemLote::Executar()
{
    if (!Dialogos().Pergunta(QStringLiteral("Voltar ao Módulo de Origem"),
                             QStringLiteral("Só retornarão para o módulo origem dívidas:\r\nQue não possuam acordo, "
                                            "mesmo que cancelado\r\nQue não possuam detalhes inativados")))
        return;
    // A null set ends the action before anything is changed or refreshed.
    TConjuntoDados *grade = GradeCompleta();
    if (!grade)
        return;
    const QList<TDividaAcao> dividas = DividasDoConjunto(*grade);
    TdmAcoesDivida acoes(Progresso());
    // Set by the lambda that ComProgresso runs; when it stays false, no completion message is
    // shown.
    bool feito = false;
    ComProgresso([&] { feito = acoes.VoltarAoModuloOrigemEmLote(dividas); });
    if (feito)
        Dialogos().Mensagem(QStringLiteral("Voltar ao módulo de origem"),
                            QStringLiteral("Processo de retorno ao módulo de origem concluído"),
                            IDialogos::TIcone::Informacao);
    // The list is reloaded whatever feito says, so that it shows the debts as they stand after the
    // attempt.
    Dicionario().Refresh();
}

#include "moc_frmVoltaOrigemLote.cpp"
