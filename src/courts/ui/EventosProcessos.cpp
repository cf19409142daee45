/*
 * Asks for an event type and adds an event of that type to the given processes through the
 * petition event service, then shows the refusals it returns. The factory registration makes this
 * reachable without a direct call.
 */
#include "EventosProcessos.h"

#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "EventosPeticionamento.h"
#include "Fabricas.h"
#include "ServicosPeticionamento.h"
#include "frmPadraoSelecao.h"

#include <QVariant>

bool AdicionarEvento(QWidget *pai, const QList<int> &processos)
{
    Q_UNUSED(pai);
    TConjuntoDados tipos(QStringLiteral("qryTiposEvento"));
    tipos.DefinirSQL(TdmEventosPeticionamento::SQLTiposUsuario());
    tipos.Abrir();
    tipos.DefinirRotulo(QStringLiteral("ID_EVENTO_TIPO"), QStringLiteral("ID Tipo"));
    tipos.DefinirRotulo(QStringLiteral("DS_EVENTO"), QStringLiteral("Tipo"));
    const QVariant tipo =
        TfrmPadraoSelecao::Selecionar(TdmEventosPeticionamento::TituloSelecao, QStringLiteral("ID_EVENTO_TIPO"), tipos);
    tipos.Fechar();
    // A null or non-positive id counts as no choice, and nothing is added. After a choice the
    // result is true even if processes were refused.
    if (tipo.isNull() || tipo.toInt() <= 0)
        return false;
    TdmEventosPeticionamento eventos;
    Dialogos().MostrarRecusas(eventos.AdicionarEventos(processos, tipo.toInt()), QStringLiteral("Adicionar Evento"));
    return true;
}

void RegistrarEventosPeticionamento()
{
    TFabrica<IEventoProcessos>::RegistrarChamada(&AdicionarEvento);
}
