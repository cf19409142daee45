/*
 * Validates and saves the adjudication flag and auction date of one execution process. Salvar
 * compares the new pair with the one the object holds, asks the caller's callback for an
 * occurrence on a changed value, audits the change and writes both columns with one UPDATE inside
 * a transaction. The held pair is what counts as unchanged on the next call.
 */
#include "LeilaoArrematacao.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosPagamentos.h"

#include <QVariant>

bool TLeilaoArrematacao::Salvar(bool arrematado, const QDateTime &dataLeilao, const TGravarOcorrencia &gravar)
{
    FRecusa.clear();
    const QString titulo = QStringLiteral("Atenção!!");
    if (!dataLeilao.isValid())
        throw ERecusa(titulo, QStringLiteral("Preencha o campo Data de Leilão!"));
    if (arrematado && dataLeilao > ServerNow())
        throw ERecusa(titulo, QStringLiteral("O Leilão ainda não foi realizado!\r\nA execução só poderá ser Arrematada, "
                                             "após a realização do mesmo."));
    const bool pedeOcorrencia = TParametrosPagamentos::Ler().Processo.toInt() == 1;
    const QString chave = QStringLiteral("KOLT_GERE_CADIV");
    // Opened before the first callback, so an occurrence accepted for the flag is not kept when
    // the one for the date is then refused: that return leaves without Confirmar.
    TTransacao transacao(AliasPadrao);
    if (arrematado != FArrematado) {
        // An empty callback counts as a refusal, since gravar is tested before it is called.
        if (pedeOcorrencia && !(gravar && gravar(136))) {
            FRecusa = QStringLiteral("Não foi possível salvar a edição realizada, pois não foi gravada uma ocorrência "
                                     "para Status de Arrematação alterado.");
            return false;
        }
        AuditarAcessoNoPrograma(chave, QStringLiteral("Alterou o Status de Arrematação da Execução:")
                                           + QString::number(FIdExecucao) + QStringLiteral("."));
    }
    if (dataLeilao != FDataLeilao) {
        if (pedeOcorrencia && !(gravar && gravar(135))) {
            FRecusa = QStringLiteral("Não foi possível salvar a edição realizada, pois não foi gravada uma ocorrência "
                                     "para Data do Leilão alterada.");
            return false;
        }
        AuditarAcessoNoPrograma(chave, QStringLiteral("Alterou a Data do Leilao da Execução:")
                                           + QString::number(FIdExecucao) + QStringLiteral("."));
    }
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set ARREMATADO = :ARREMATADO, DT_LEILAO = :DATA where ID_EXECUCAO = :ID"),
                {{QStringLiteral("ARREMATADO"), arrematado ? 1 : 0},
                 {QStringLiteral("DATA"), dataLeilao},
                 {QStringLiteral("ID"), FIdExecucao}});
    transacao.Confirmar();
    // Updated only after the commit: if the update throws, the old pair stays and a retry sees the
    // same changes.
    FArrematado = arrematado;
    FDataLeilao = dataLeilao;
    return true;
}
