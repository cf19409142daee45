#pragma once

#include "CadastroPadrao.h"

#include <QList>
#include <QString>

#include <utility>

class TConjuntoDados;

// The attorneys' office staff (KOLT_PROCURADORES): attorneys with their bar
// registration and other staff, each with the digits of the process
// numbers he answers for (KOLT_PROCURADORES_FAIXA, one owner per digit) and
// his links to the courts (KOLT_PROCURADORES_VARAS). No widgets here.

inline const QString ChaveGerenciaProcuradores = QStringLiteral("KOLT_GERE_PROCU");
inline const QString TituloCadastroProcuradores = QStringLiteral("Cadastro de Funcionários da Procuradoria");

// The list: every staff member with his digits joined by "," (FAIXA).
inline const QString SQLListaProcuradores = QStringLiteral(
    "select P.ID_PROCURADOR, P.NOME, P.NR_OAB, P.UF_OAB, P.ATIVO, "
    "(select cast($$list(cast(F.FAIXA as varchar(2)), ',')$$ as varchar(254)) from KOLT_PROCURADORES_FAIXA F "
    "where F.ID_PROCURADOR = P.ID_PROCURADOR) as FAIXA "
    "from KOLT_PROCURADORES P where %pesquisa order by P.NOME, P.ID_PROCURADOR");
// The row being edited (:id).
inline const QString SQLEdicaoProcurador = QStringLiteral(
    "select ID_PROCURADOR, NOME, ATIVO, NR_OAB, UF_OAB, ID_USUARIO, TP_PROCURADOR, CERTIFICADO, ADM_INTIMACAO, "
    "ADM_PAINEL, ADM_PET_EXCLUSAO, ADM_LOGINCERT from KOLT_PROCURADORES where ID_PROCURADOR = :id");
// The users who may be staff: those with rights in the module, directly
// or through a group, but the administrator's login (:MODULO).
inline const QString SQLUsuariosProcuradoria = QStringLiteral(
    "select U.CODIGO_USUARIO as ID_USUARIO, U.NOME as USUARIO, U.NOME_COMPLETO as DS_USUARIO "
    "from UVE_USUARIOS U "
    "where U.CODIGO_USUARIO > 0 and upper(coalesce(U.NOME, '')) <> 'ADMINISTRADOR' "
    "and (exists (select 1 from UVE_ACESSOS_USUARIO A where A.CODIGO = U.CODIGO_USUARIO and A.MODULO = :MODULO) "
    "or exists (select 1 from UVE_COMPONENTES_GRUPO C "
    "join UVE_ACESSOS_GRUPO G on (G.CODIGO = C.CODIGO_GRUPO and G.MODULO = :MODULO) "
    "where C.CODIGO_USUARIO = U.CODIGO_USUARIO)) "
    "order by U.NOME_COMPLETO");
inline const QString SQLTiposProcuradores = QStringLiteral(
    "select ID_TIPO, DS_TIPO from KOLT_PROCURADORES_TIPOS order by DS_TIPO");

// Who owns each digit: the digit (0 to 9) and its owner.
QList<std::pair<int, int>> DonosFaixas();

// What a save did.
struct TProcuradorGravado
{
    int Id = 0;
    // The courts (NR_VARA) where he is the only active member: he was asked
    // to be inactive and was saved active. Empty otherwise.
    QList<int> VarasUnicoAtivo;
};

// The message of a refused deactivation: the courts' numbers, one a line.
QString MensagemUnicoAtivo(const QList<int> &varas);

// Saves the member in edicao (the fields of SQLEdicaoProcurador) with his
// digits, in one unit of work: the required fields are checked first
// (ERecusa "Validação" listing every missing one; nothing written); a new
// member takes the highest ID_PROCURADOR plus 1, drawn under a lock; an
// edited one is locked first. A member saved inactive who is the only
// active one of some court is saved active (VarasUnicoAtivo tells which
// courts); otherwise all his court links become inactive. A digit owned
// by another member is refused (ERecusa). His digit rows are replaced by
// faixas; the audit line goes in the same unit.
TProcuradorGravado GravarProcurador(TConjuntoDados &edicao, TOperacao operacao, const QList<int> &faixas);

// Refuses (ERecusa) the delete of a member named by an execution process:
// he can only be made inactive.
void ConferirExclusaoProcurador(int procurador);

// Deletes a member with his digits and court links and the audit line, in
// one unit of work. A member named by an execution process is refused
// (ERecusa): he can only be made inactive.
void ExcluirProcurador(int procurador);
