/*
 * Builds the list query for occurrence motives, and saves and deletes single motives. Saving
 * checks the edited row, draws an id for a new one, writes the row with its audit line and
 * confirms both together. Deleting repeats the in-use check inside its own unit before it removes
 * and audits the row. A broken rule leaves as ERecusa before anything is confirmed.
 */
#include "MotivosTramitacao.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesDB.h"

#include <QStringList>

namespace motivosTramitacao {

const QString tabela = QStringLiteral("KOLT_MOTIVO_TRAMITACOES");
const QString chave = QStringLiteral("ID_MOTIVO_TRAMITACAO");
const QString direito = QStringLiteral("KOLT_GERE_MOTRA");

// The caller's opening must end in its own space: "Excluiu o registro n° " with 7 gives "Excluiu o
// registro n° 7 | motivo: ...". The description is filled in last, so a "%1" typed in it stays as
// text.
QString Linha(const QString &inicio, int motivo, const QString &descricao)
{
    return QStringLiteral("%1%2 | motivo: %3 (Motivo de Tramitações)").arg(inicio).arg(motivo).arg(descricao.trimmed());
}

} // namespace motivosTramitacao

QString SQLListaMotivosTramitacao(bool exibirInativos)
{
    // Without coalesce, a null ATIVO compared with 'N' would be unknown in SQL and the motive
    // would drop out of the list.
    return QStringLiteral("select a.* from kolt_motivo_tramitacoes a%1 order by a.descricao")
        .arg(exibirInativos ? QString() : QStringLiteral(" where coalesce(a.ativo, 'S') <> 'N'"));
}

int GravarMotivoTramitacao(TConjuntoDados &edicao, TOperacao operacao)
{
    using namespace motivosTramitacao;
    const QString tipo = edicao.Valor(QStringLiteral("POSSUI_VALOR")).toString().trimmed();
    QStringList faltas;
    if (edicao.Valor(QStringLiteral("DESCRICAO")).toString().trimmed().isEmpty())
        faltas.append(QStringLiteral("Defina o Motivo"));
    // Only 'S' frees a motive from having a value; a blank kind needs one too. The test is for
    // null, so a typed 0 passes.
    if (tipo != QStringLiteral("S") && edicao.Valor(QStringLiteral("VALOR")).isNull())
        faltas.append(QStringLiteral("Defina o Valor"));
    if (!faltas.isEmpty())
        throw ERecusa(QStringLiteral("Salvar Motivo"), faltas.join(QLatin1Char('\n')));
    if (tipo == QStringLiteral("S"))
        edicao.DefinirValor(QStringLiteral("VALOR"), 0.0);

    TTransacao transacao(AliasPadrao);
    if (operacao == opInserir)
        edicao.DefinirValor(chave, ProximoNumeroMacroTravado(AliasPadrao, tabela, chave, QString()));
    const TLinhaGravada gravada = GravarLinhaCadastro(edicao, operacao, tabela, chave);
    const int motivo = gravada.Chave.toInt();
    const QString verbo = operacao == opInserir ? QStringLiteral("Inseriu o referencial n° ")
                                                : QStringLiteral("Alterou o referencial n° ");
    AuditarAcessoNoPrograma(direito, Linha(verbo, motivo, edicao.Valor(QStringLiteral("DESCRICAO")).toString()));
    transacao.Confirmar();
    // Runs only after Confirmar, so a failed write or audit never reaches it.
    edicao.Gravar();
    return motivo;
}

void ConferirExclusaoMotivoTramitacao(int motivo)
{
    const int usos = ValorUnicoSQL(AliasPadrao,
                                   QStringLiteral("select cast(count(1) as integer) from KOLT_EXECUCAO_TRAMITACAO "
                                                  "where ID_MOTIVO_TRAMITACAO = :MOTIVO"),
                                   {{QStringLiteral("MOTIVO"), motivo}})
                         .toInt();
    if (usos > 0)
        throw ERecusa(QStringLiteral("Excluir Motivo"),
                      QStringLiteral("Não é possível excluir um motivo de tramitação em uso!"));
}

void ExcluirMotivoTramitacao(int motivo)
{
    using namespace motivosTramitacao;
    TTransacao transacao(AliasPadrao);
    ConferirExclusaoMotivoTramitacao(motivo);
    // Read before the delete, because the audit line still needs the description once the row is
    // gone.
    const QString descricao =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select DESCRICAO from KOLT_MOTIVO_TRAMITACOES where ID_MOTIVO_TRAMITACAO = :M"),
                      {{QStringLiteral("M"), motivo}})
            .toString();
    TConsulta exclusao(AliasPadrao);
    exclusao.Preparar(QStringLiteral("delete from KOLT_MOTIVO_TRAMITACOES where ID_MOTIVO_TRAMITACAO = :M"));
    exclusao.Vincular(QStringLiteral("M"), motivo);
    exclusao.ExecutarUmaLinha();
    AuditarAcessoNoPrograma(direito, Linha(QStringLiteral("Excluiu o registro n° "), motivo, descricao));
    transacao.Confirmar();
}
