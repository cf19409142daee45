/*
 * Runs a function in a worker thread and, built on that, resolves an address to its id without
 * freezing the window. BuscarIdEnderecoCEP starts the worker, turns a local event loop until
 * Concluido arrives, then joins the thread before it reads the result both sides share.
 */
#include "ExecuteProcedure.h"

#include "Banco.h"
#include "ConexaoThread.h"
#include "Dialeto.h"
#include "Excecoes.h"

#include <QAtomicInteger>
#include <QEventLoop>

#include <exception>

TExecuteProcedure::TExecuteProcedure(std::function<void()> metodo, QObject *dono)
    : QThread(dono)
    , FSyncProcedure(std::move(metodo))
{
}

TExecuteProcedure::~TExecuteProcedure()
{
    // Destroying a QThread that still runs is fatal, and run uses FSyncProcedure, which must
    // outlive it.
    wait();
}

void TExecuteProcedure::run()
{
    QString erro;
    try {
        // An exception that left a thread's run would end the program, so its message travels in
        // the signal.
        FSyncProcedure();
    } catch (const EKoltErro &e) {
        erro = e.Mensagem();
    } catch (const std::exception &e) {
        erro = QString::fromLocal8Bit(e.what());
    }
    emit Concluido(erro);
}

namespace {

// A distinct connection name per search: two windows may search at once.
QString exepro_NomeConexao()
{
    static QAtomicInteger<int> contador;
    return QStringLiteral("BuscaIdEnderecoCEP_%1").arg(contador.fetchAndAddRelaxed(1) + 1);
}

} // namespace

TIdEnderecoCEP BuscarIdEnderecoCEP(const QString &conexao, const TEnderecoCEP &endereco)
{
    TIdEnderecoCEP resultado;
    const QString nome = exepro_NomeConexao();
    // The work holds references to this function's locals; they stay valid because the function
    // joins the thread before returning.
    TExecuteProcedure trabalho([&resultado, &endereco, &conexao, &nome] {
        TConexaoThread propria(nome, conexao);
        const TDialeto dialeto = TDialeto::DaConexao(propria.Conexao());
        {
            TConsulta identificacao(propria.Conexao());
            identificacao.Preparar(dialeto.SelectSemTabela(dialeto.IdConexao()));
            identificacao.Executar();
            if (identificacao.Proximo())
                resultado.ConexaoServidor = identificacao.Valor(0).toLongLong();
        }
        // The procedure may add the address: its rows are committed here.
        TTransacao transacao(nome);
        TConsulta consulta(propria.Conexao());
        consulta.Preparar(QStringLiteral(
            "select IDENDERECO from PROC_ID_ENDERECO('S', :LOGRA, :PREFIXO, '', :BAIRRO, :MUNICIPIO, :ESTADO)"));
        consulta.Vincular(QStringLiteral("LOGRA"), endereco.Logradouro);
        consulta.Vincular(QStringLiteral("PREFIXO"), endereco.TipoLogradouro);
        consulta.Vincular(QStringLiteral("BAIRRO"), endereco.Bairro);
        consulta.Vincular(QStringLiteral("MUNICIPIO"), endereco.Municipio);
        consulta.Vincular(QStringLiteral("ESTADO"), endereco.UF);
        consulta.Executar();
        if (consulta.Proximo() && !consulta.Valor(0).isNull())
            resultado.Id = consulta.Valor(0).toInt();
        // Closes the cursor before the commit, and after the id was read, since finishing discards
        // the row.
        consulta.Query().finish();
        transacao.Confirmar();
    });

    QEventLoop espera;
    // Connected before the start, and queued to the caller's thread: a signal sent before exec
    // waits in the queue and still ends the loop.
    QObject::connect(&trabalho, &TExecuteProcedure::Concluido, &espera,
                     [&resultado, &espera](const QString &erro) {
                         resultado.Erro = erro;
                         espera.quit();
                     },
                     Qt::QueuedConnection);
    trabalho.start();
    espera.exec();
    // Concluido is emitted from inside run, so the thread may still be closing when the loop ends.
    trabalho.wait();
    // The id is read before the commit; if the commit fails, it may belong to an address that was
    // not kept.
    if (!resultado.Erro.isEmpty())
        resultado.Id.reset();
    return resultado;
}
