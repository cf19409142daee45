/*
 * Runs the notices' queries one after another in the worker thread and signals their rows; a
 * failure to connect ends the run through Falhou.
 */
#include "TrabalhoAvisos.h"

#include "ConexaoThread.h"
#include "Excecoes.h"

TThreadDataSet::TThreadDataSet(QList<TAviso> avisos, QObject *pai)
    : QThread(pai)
    , FAvisos(std::move(avisos))
{
}

void TThreadDataSet::run()
{
    try {
        TConexaoThread conexao(NomeConexao());
        for (const TAviso &aviso : std::as_const(FAvisos)) {
            // Checked only between notices, so a stop request waits for the query already running.
            if (isInterruptionRequested())
                break;
            try {
                const QStringList linhas = ExecutarAviso(conexao.Conexao(), aviso.SQL);
                if (!linhas.isEmpty())
                    emit AddPanel(aviso.Titulo, linhas);
            } catch (const EKoltErro &) {
                // This notice is left out; the others still run.
            }
        }
    } catch (const EKoltErro &erro) {
        emit Falhou(erro.Mensagem());
    }
}

#include "moc_TrabalhoAvisos.cpp"
