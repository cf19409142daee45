/*
 * Saves agreement types in KOLT_TIPO_CARNE and chooses their codes. GravarTipoAcordo checks and
 * normalises the edited row, then repeats tipoac_Gravar until an attempt commits or a refusal has
 * to reach the caller. Between attempts only the key of the row changes, and the row leaves edit
 * once the save has succeeded.
 */
#include "CadastroTipoAcordo.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesDB.h"

#include <QDateTime>
#include <QVariant>

namespace {

const QString tipoac_Tabela = QStringLiteral("KOLT_TIPO_CARNE");
const QString tipoac_Chave = QStringLiteral("REFERENCIAL");

// The highest code plus 1 (1 for an empty table).
int tipoac_CodigoLivre()
{
    return ProximoNumero(AliasPadrao, tipoac_Tabela, tipoac_Chave, false, QString());
}

// One attempt: the row and its audit line in one unit. Throws what the
// server says, with nothing of the attempt left.
void tipoac_Gravar(TConjuntoDados &edicao, TOperacao operacao, const QString &textoJanela)
{
    // Confirmar is the last call, so an exception from the row or from its audit line leaves
    // before anything is committed.
    TTransacao transacao(AliasPadrao);
    const TLinhaGravada gravada = GravarLinhaCadastro(edicao, operacao, tipoac_Tabela, tipoac_Chave);
    TAuditoria auditoria;
    auditoria.Auditar(LinhaAuditoriaTipoAcordo(operacao, gravada.Chave.toInt(),
                                               edicao.Valor(QStringLiteral("DESCRICAO")).toString(), textoJanela));
    transacao.Confirmar();
}

} // namespace

int ProximoCodigoTipoAcordo()
{
    // With 9 as the highest code the free one is 10 and the result is 21; with 30 it is 31.
    return qMax(tipoac_CodigoLivre(), PrimeiroCodigoTipoAcordo);
}

QString MensagemGravacaoSimultanea(int codigo)
{
    return QStringLiteral("Houve uma gravação simultânea\rReferencial foi gravado como ") + QString::number(codigo);
}

QString LinhaAuditoriaTipoAcordo(TOperacao operacao, int codigo, const QString &descricao, const QString &textoJanela)
{
    const QString verbo = operacao == opInserir ? QStringLiteral("Incluiu") : QStringLiteral("Alterou");
    const QString linha = verbo + QStringLiteral(" Tipo de Carnê ") + QString::number(codigo) + QStringLiteral(" | ")
                          + descricao.trimmed() + QStringLiteral(" (") + textoJanela + QStringLiteral(")");
    // The cut falls on the end of the line: a very long description costs the window's text first,
    // never the verb or the code.
    return linha.left(255);
}

TTipoAcordoGravado GravarTipoAcordo(TConjuntoDados &edicao, TOperacao operacao, const QString &textoJanela)
{
    const QVariant validade = edicao.Valor(QStringLiteral("DATA_VALIDADE"));
    if (validade.isNull() || !validade.toDateTime().isValid())
        throw EKoltErro(MensagemValidadeTipoAcordo);
    const QString usar = edicao.Valor(QStringLiteral("USAR_PARAMETROS")).toString().trimmed();
    // The comparison is made on trimmed text and is case-sensitive: "S " is stored as "S", while
    // "s" or an empty value becomes "N".
    edicao.DefinirValor(QStringLiteral("USAR_PARAMETROS"), usar == QLatin1String("S") ? usar : QStringLiteral("N"));

    TTipoAcordoGravado gravado;
    for (;;) {
        try {
            tipoac_Gravar(edicao, operacao, textoJanela);
            break;
        } catch (const EBancoDados &erro) {
            if (operacao != opInserir || erro.Tipo() != EBancoDados::TTipo::Duplicado)
                throw;
            // The code was taken meanwhile. A next code that is the one
            // refused means the refusal was not about the code.
            const int tentado = edicao.Valor(tipoac_Chave).toInt();
            // Example: 25 was tried and another workstation saved 25 first, so this reads 26 and
            // the loop tries again. If it still reads 25, no row holds that code, and trying again
            // would repeat the same refusal forever.
            const int livre = tipoac_CodigoLivre();
            if (livre == tentado)
                throw;
            edicao.DefinirValor(tipoac_Chave, livre);
            gravado.Renumerado = true;
        }
    }
    gravado.Codigo = edicao.Valor(tipoac_Chave).toInt();
    // Done after the loop because a retry has to change the key while the row is still in edit.
    edicao.Gravar();
    return gravado;
}
