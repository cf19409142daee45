/*
 * Corrects by hand the filing state of one execution. Reabilitar clears the sent mark so that it
 * can go to the court again; Ajuizar records it as filed under a number the user typed. Both first
 * lock the execution's filing rows and then write everything in one unit, closed by Confirmar. The
 * two questions are only texts: neither method asks them, so the caller must do so beforehand.
 */
#include "CorrecaoSituacaoESAJ.h"

#include "AjuizamentoManual.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesTexto.h"

namespace correcaoESAJ {

// Locks the execution's filing rows until the unit ends: a send or another
// correction of the same execution waits for this one.
void TravarPeticionamentos(int execucao)
{
    TConsulta trava(AliasPadrao);
    trava.Preparar(QStringLiteral("select ID_PETICIONAMENTO from KOLT_PETICIONAMENTO where ID_EXECUCAO = :E")
                   + TDialeto::DaConexao(AliasPadrao).TravaLinha());
    trava.Vincular(QStringLiteral("E"), execucao);
    trava.Executar();
    // The empty loop fetches every row, because a database that locks rows as they are fetched
    // would leave the unread ones free. An execution without filing rows locks nothing.
    while (trava.Proximo()) {
    }
}

} // namespace correcaoESAJ

QString TCorrecaoSituacaoESAJ::PerguntaReabilitar()
{
    return QStringLiteral("Deseja realmente reabilitar o processo de execução para envio ao Tribunal de Justiça?\r\n"
                          "O envio sem a devida verificação se o processo já está ajuizado pode ocasionar duplicidade!");
}

QString TCorrecaoSituacaoESAJ::PerguntaAjuizar(const QString &processo)
{
    return QStringLiteral("Deseja realmente ajuizar o processo com o CNJ %1?").arg(processo);
}

QString TCorrecaoSituacaoESAJ::ConferirNumero(const QString &texto)
{
    // The length is taken before the punctuation is removed, so 20 bare digits pass, while the
    // punctuated form of 25 characters, such as 0001234-56.2020.8.26.0100, is refused.
    if (texto.trimmed().size() != 20)
        throw ERecusa(TituloCorrigir, QStringLiteral("Informe um número de processo da para continuar!"));
    return Digitos(texto);
}

void TCorrecaoSituacaoESAJ::Reabilitar(int execucao)
{
    if (execucao <= 0)
        return;
    TTransacao unidade(AliasPadrao);
    correcaoESAJ::TravarPeticionamentos(execucao);
    // A null ST_PETICIONAMENTO counts as 0 here; rows with any other value keep their ST_ENVIO.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_PETICIONAMENTO set ST_ENVIO = 0 where ID_EXECUCAO = :E "
                               "and coalesce(ST_PETICIONAMENTO, 0) = 0"),
                {{QStringLiteral("E"), execucao}});
    unidade.Confirmar();
}

void TCorrecaoSituacaoESAJ::Ajuizar(int execucao, const QString &processoCNJ)
{
    const QString numero = ConferirNumero(processoCNJ);
    // ConferirNumero measures the typed text and not its digits: 19 digits and a letter pass there
    // and are stopped here. The slices below rely on exactly 20 digits.
    if (numero.size() != 20)
        throw ERecusa(TituloCorrigir, QStringLiteral("Informe um número de processo da para continuar!"));
    if (execucao <= 0)
        return;
    TTransacao unidade(AliasPadrao);
    correcaoESAJ::TravarPeticionamentos(execucao);
    TConsulta lote(AliasPadrao);
    // The lot is read from both sides of the join: the first column is the id the execution holds,
    // the second is null when no such lot exists.
    lote.Preparar(QStringLiteral("select coalesce(e.ID_LOTE, 0), l.ID_LOTE, l.TIPO_LOTE from KOLT_EXECUCAO e "
                                 "left join ZEQ_LOTE l on (l.ID_LOTE = e.ID_LOTE) where e.ID_EXECUCAO = :E"));
    lote.Vincular(QStringLiteral("E"), execucao);
    lote.Executar();
    if (!lote.Proximo())
        throw ERecusa(TituloCorrigir, QStringLiteral("O processo de execução %1 não foi encontrado.").arg(execucao));
    const int idLote = lote.Valor(0).toInt();
    const int status = TAjuizamentoManual::StatusAjuizado(!lote.Valor(1).isNull(), lote.Valor(2).toInt());

    TAjuizamentoManual::MarcarPeticionamentosEnviados(execucao);
    // In 00012345620208260100, left(9) gives "000123456" and mid(9, 4) gives the year 2020; the
    // CNJ column takes all 20 digits. The current time goes in through arg because it is an SQL
    // expression of the database, which a bound value could not be.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set DT_RETORNO_FORUM = %1, PR_EXECUCAO = :PROCESSO, "
                               "PR_EXECUCAO_ANO = :ANO, PROCESSO_CNJ = :CNJ, STATUS = :STATUS where ID_EXECUCAO = :E")
                    .arg(TDialeto::DaConexao(AliasPadrao).Agora()),
                {{QStringLiteral("PROCESSO"), numero.left(9)},
                 {QStringLiteral("ANO"), numero.mid(9, 4).toInt()},
                 {QStringLiteral("CNJ"), numero},
                 {QStringLiteral("STATUS"), status},
                 {QStringLiteral("E"), execucao}});
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D016 = 'S' where ID_EXECUCAO = :E"),
                {{QStringLiteral("E"), execucao}});
    if (idLote > 0)
        TAjuizamentoManual::FecharLoteEnviado(idLote);
    // Audited before Confirmar, so an exception here leaves the filing unconfirmed.
    AuditarNoPrograma(QStringLiteral("Ajuizou manualmente processo de execução CNJ %1 pela opção de correção de "
                                     "situação de execução. ID Execução [%2]")
                          .arg(numero)
                          .arg(execucao));
    unidade.Confirmar();
}
