/*
 * Puts the clerk's questions and notices around the agreement logic, so that the logic itself
 * opens no dialog. Each function asks before it calls the model, or shows what the model gave
 * back, and keeps no state.
 */
#include "PerguntasAcordo.h"

#include "RecusasLote.h"

#include "Dialogos.h"
#include "ExecucaoLote.h"
#include "ProcessarDadosVencimentos.h"

#include <QDate>

void AlterarVencimentoPerguntando(TVencimentosAcordo &vencimentos, int parcela, const QDate &data)
{
    // The question appears only when the model asks for it. On No the change is still sent, with
    // retroativo false, and the model decides.
    const bool retroativo =
        vencimentos.PedeRetroativo(parcela, data) &&
        Dialogos().Pergunta(QStringLiteral("ATENÇÃO"), QStringLiteral("Confirma a geração de acordo com data retroativa ?"));
    vencimentos.AlterarVencimento(parcela, data, retroativo);
}

bool AlterarValorAvisando(TVencimentosAcordo &vencimentos, int parcela, double valor)
{
    const bool alterado = vencimentos.AlterarValor(parcela, valor);
    const QString aviso = vencimentos.TomarAviso();
    if (!aviso.isEmpty())
        Dialogos().Mensagem(QStringLiteral("Aviso"), aviso, IDialogos::TIcone::Aviso);
    return alterado;
}

bool ConfirmarGravacao(const TConferenciaAcordo &conferencia)
{
    if (!conferencia.Aviso.isEmpty())
        Dialogos().Mensagem(QStringLiteral("Aviso"), conferencia.Aviso, IDialogos::TIcone::Informacao);
    // A check that is not ready gives false without asking.
    return conferencia.Pronta && Dialogos().Pergunta(QStringLiteral("Confirmação"), conferencia.Pergunta);
}

void MostrarImpedimentos(const QList<TRecusaLote> &impedimentos, const QString &aviso)
{
    MostrarRecusasComAviso(impedimentos, QStringLiteral("Validação do Acordo"), aviso);
}
