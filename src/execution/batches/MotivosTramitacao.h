#pragma once

#include "CadastroPadrao.h"

#include <QString>

class TConjuntoDados;

// The motives of the procedural occurrences (KOLT_MOTIVO_TRAMITACOES): what
// an occurrence takes (complement, observation) and how its value is had
// (POSSUI_VALOR 'S' none, 'V' typed, 'F' fixed, 'Q' quantity times the
// motive's value, 'A' the motive's current value), and the account its
// court cost goes to. No widgets here.

// The list: every motive, or only those not marked inactive (a motive
// without ATIVO is listed).
QString SQLListaMotivosTramitacao(bool exibirInativos);
inline const QString SQLEdicaoMotivoTramitacao = QStringLiteral(
    "select ID_MOTIVO_TRAMITACAO, DESCRICAO, ATIVO, POSSUI_COMPLEMENTO, POSSUI_OBSERVACAO, POSSUI_VALOR, VALOR, ID_CONTA "
    "from KOLT_MOTIVO_TRAMITACOES where ID_MOTIVO_TRAMITACAO = :id");
// The accounts a court cost may go to.
inline const QString SQLContasMotivoTramitacao = QStringLiteral(
    "select a.CONTA, a.DESCRICAO from ZEQ_PLANO_CONTAS a "
    "where (a.MODULO = 'KOLT') and (a.USAR_EXECUCAO = 'S') and (a.ATIVA = 'S') order by a.DESCRICAO");

// Saves the motive being inserted or edited in edicao (the fields of
// SQLEdicaoMotivoTramitacao) with its audit line in one unit of work. An
// empty description and a valued kind without value are refused together
// (ERecusa "Salvar Motivo", one message a line) with nothing written; a
// motive without value is written with VALOR 0; a new motive takes the
// highest id plus 1, drawn under a lock inside the unit. Gives the id.
int GravarMotivoTramitacao(TConjuntoDados &edicao, TOperacao operacao);

// Refuses a motive some occurrence uses (ERecusa "Excluir Motivo"), so a
// window may say so before it asks to delete.
void ConferirExclusaoMotivoTramitacao(int motivo);
// Deletes a motive no occurrence uses, with its audit line; one in use is
// refused (ERecusa "Excluir Motivo").
void ExcluirMotivoTramitacao(int motivo);
