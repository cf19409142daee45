/*
 * Validates and saves a staff type of the attorneys' office held in an edit buffer, together with
 * its audit line. The refusals look only at the buffer and run before the transaction opens. The
 * transaction then covers the key of a new type, the row and the audit line, and the buffer's own
 * Gravar is called only once the commit has gone through.
 */
#include "TiposProcuradoria.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesDB.h"

namespace {

const QString tproc_Tabela = QStringLiteral("KOLT_PROCURADORES_TIPOS");
const QString tproc_Chave = QStringLiteral("ID_TIPO");

} // namespace

void ConferirEdicaoTipoProcuradoria(int tipo)
{
    if (tipo == TipoProcurador)
        throw ERecusa(QStringLiteral("Editar Tipo"), QStringLiteral("Não é possível editar o tipo Procurador!"));
}

QString LinhaAuditoriaTipoProcuradoria(TOperacao operacao, int tipo)
{
    const QString verbo = operacao == opInserir ? QStringLiteral("Inseriu") : QStringLiteral("Editou");
    return verbo + QStringLiteral(" o tipo de funcionário da procuradoria de ID ") + QString::number(tipo);
}

int GravarTipoProcuradoria(TConjuntoDados &edicao, TOperacao operacao)
{
    if (edicao.Valor(QStringLiteral("DS_TIPO")).toString().trimmed().isEmpty())
        throw ERecusa(QStringLiteral("Salvar Tipo"), QStringLiteral("Tipo não preenchido!"));
    // An insert skips this check because its key is drawn only further down.
    if (operacao == opEditar)
        ConferirEdicaoTipoProcuradoria(edicao.Valor(tproc_Chave).toInt());
    // Whatever is not exactly 1 becomes 0: a null reads as 0 through toInt, and a 2 is also stored
    // as 0.
    for (const QString &permissao : {QStringLiteral("AC_PETICIONA_INICIAL"), QStringLiteral("AC_PETICIONA_INTERMEDIARIO"),
                                     QStringLiteral("AC_INTIMACAO")})
        edicao.DefinirValor(permissao, edicao.Valor(permissao).toInt() == 1 ? 1 : 0);

    TTransacao transacao(AliasPadrao);
    if (operacao == opInserir)
        edicao.DefinirValor(tproc_Chave, ProximoNumeroMacroTravado(AliasPadrao, tproc_Tabela, tproc_Chave, QString()));
    const TLinhaGravada gravada = GravarLinhaCadastro(edicao, operacao, tproc_Tabela, tproc_Chave);
    const int tipo = gravada.Chave.toInt();
    AuditarAcessoNoPrograma(QStringLiteral("KOLT_GERE_PROCU"), LinhaAuditoriaTipoProcuradoria(operacao, tipo));
    transacao.Confirmar();
    edicao.Gravar();
    return tipo;
}
