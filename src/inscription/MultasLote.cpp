/*
 * Turns the open fines of a period into inscribed debts. The parameters decide how a fine is
 * valued and which value column the statement reads; the statement is then run and each row priced
 * as it is read; the priced list is inscribed in one transaction. The same parameters must go to
 * the statement and to the reading, because the statement puts 0 in place of the reference value
 * when fines are valued by unit. The inscription takes the values as listed and does not price
 * again. A failure raised as EKoltErro during the run comes back in the result and its memo.
 */
#include "MultasLote.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Cronometro.h"
#include "DM_Geral.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesArquivos.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "Inscricao.h"
#include "Parametros.h"
#include "ProcessoOcorrencia.h"
#include "ValoresParcela.h"
#include "Win1252.h"

#include <QDateTime>
#include <QTime>

namespace {
namespace multaslote {

constexpr int AssuntoInscricao = 124;
// Fines per chunk of the run when the clerk is asked nothing.
constexpr int MultasPorBloco = 200;

// Midnight at the start of the day, the form in which both bounds of the period are bound to the
// statement.
QDateTime InicioDoDia(const QDate &data)
{
    return QDateTime(data, QTime(0, 0));
}

} // namespace multaslote
} // namespace


TParametrosMultasLote TParametrosMultasLote::Ler()
{
    TParametrosMultasLote p;
    // Only an exact "S" selects the reference value; with anything else the fines are valued by
    // units.
    p.PorReferencia =
        ParametroValor(QStringLiteral("HABILNDC"), QStringLiteral("WEXL"), QStringLiteral("N")).toString() == QLatin1String("S");
    p.Unidade = ParametroValor(QStringLiteral("UNF_UFIR"), QStringLiteral("WEXL"), QStringLiteral("UFIR")).toString().trimmed();
    return p;
}

double ValorMultaLote(const TParametrosMultasLote &parametros, int valorUfir, double referencia, double fracaoPaga,
                      double valorUnidade)
{
    // The base is rounded before the paid part is taken off, and the result is rounded again. With
    // 30 units at 3.4567 the base is 103.701, so 103.70; with half of it paid (0.5) the fine is
    // worth 51.85. A paid fraction of 1 gives 0. In reference mode valorUnidade plays no part.
    const double base = parametros.PorReferencia ? referencia : RoundDec(valorUfir * valorUnidade, 2);
    return RoundDec((1 - fracaoPaga) * base, 2);
}

TSentencaLote SentencaMultasLote(const QDate &inicial, const QDate &final, const TParametrosMultasLote &parametros,
                                 const QString &condicao)
{
    // Both bounds are bound below, so neither may be missing. An initial date after the final one
    // is not refused here: the range is then empty and no fine matches.
    if (!inicial.isValid() || !final.isValid())
        throw EKoltErro(QStringLiteral("Informe as datas inicial e final da infração."));
    TSentencaLote s;
    // Both forms of the value column carry the name VL_REFERENCIA_MULTA, because LerMultasLote
    // reads it by that name in either mode. The left joins keep a fine listed when its
    // ENQUADRAMENTO or person row is not found.
    s.Sql = QStringLiteral("select a.ID_MULTA, a.PLACA_VEICULO, a.RENAVAM, a.DT_INFRACAO, a.VALOR_UFIR, a.DT_VENCIMENTO, "
                           "a.ID_PESSOA as DEVEDOR, c.NOME_RAZAO as PROPRIETARIO, b.DESCRICAO as ENQUADRAMENTO, "
                           "a.FRACAO_PAGA, %1 from WEXL_MULTAS a "
                           "left join WEXL_ENQUADRAMENTOS b on b.ID_ENQUADRAMENTO = a.ID_ENQUADRAMENTO "
                           "left join ROJ_PESSOA c on c.ID_PESSOA = a.ID_PESSOA "
                           "where a.ST_MULTA = 0 and a.ID_PESSOA is not null and a.DT_INFRACAO >= :DATA1 "
                           "and a.DT_INFRACAO < :DATA2")
                .arg(parametros.PorReferencia ? QStringLiteral("a.VL_REFERENCIA_MULTA")
                                              : QStringLiteral("0 as VL_REFERENCIA_MULTA"));
    // The parentheses keep an "or" inside the condition from reaching past the status and period
    // filters: without them "x or y" would list every fine that meets y.
    if (!condicao.trimmed().isEmpty())
        s.Sql += QStringLiteral(" and (%1)").arg(condicao);
    s.Sql += QStringLiteral(" order by a.ID_MULTA");
    // The end is exclusive and one day later, so the last day counts to its end. For 1 to 31 March
    // the bounds are 1 March 00:00 and 1 April 00:00, and a fine of 31 March at 18:30 is in.
    s.Valores = {{QStringLiteral("DATA1"), multaslote::InicioDoDia(inicial)}, {QStringLiteral("DATA2"), multaslote::InicioDoDia(final.addDays(1))}};
    return s;
}

QList<TMultaLote> LerMultasLote(const QString &conexao, const TSentencaLote &sentenca,
                                const TParametrosMultasLote &parametros)
{
    // Read once before the loop, so that all fines of a list are priced with the same unit value.
    // By reference it stays 0, since ValorMultaLote does not use it then.
    const double valorUnidade = parametros.PorReferencia ? 0 : UnidadeFiscal(parametros.Unidade, ServerToday());
    TConsulta consulta(conexao);
    consulta.Preparar(sentenca.Sql);
    for (const auto &[nome, valor] : sentenca.Valores)
        consulta.Vincular(nome, valor);
    consulta.Executar();
    QList<TMultaLote> multas;
    while (consulta.Proximo()) {
        TMultaLote m;
        m.IdMulta = consulta.Valor(QStringLiteral("ID_MULTA")).toInt();
        m.Placa = consulta.Valor(QStringLiteral("PLACA_VEICULO")).toString();
        m.Renavam = consulta.Valor(QStringLiteral("RENAVAM")).toString();
        m.Infracao = consulta.Valor(QStringLiteral("DT_INFRACAO")).toDate();
        m.Vencimento = consulta.Valor(QStringLiteral("DT_VENCIMENTO")).toDate();
        m.ValorUfir = consulta.Valor(QStringLiteral("VALOR_UFIR")).toInt();
        m.Devedor = consulta.Valor(QStringLiteral("DEVEDOR")).toInt();
        m.Proprietario = consulta.Valor(QStringLiteral("PROPRIETARIO")).toString();
        m.Enquadramento = consulta.Valor(QStringLiteral("ENQUADRAMENTO")).toString();
        m.FracaoPaga = consulta.Valor(QStringLiteral("FRACAO_PAGA")).toDouble();
        m.Referencia = consulta.Valor(QStringLiteral("VL_REFERENCIA_MULTA")).toDouble();
        // The value is settled here: the inscription and the audit line of the run both take this
        // figure.
        m.Valor = ValorMultaLote(parametros, m.ValorUfir, m.Referencia, m.FracaoPaga, valorUnidade);
        multas.append(m);
    }
    return multas;
}

// Looks at neither Erro nor Cancelado: a failed or cancelled run would read "0 multas inscritas em
// dívida", so a caller has to check those two first.
QString TResultadoMultasLote::Mensagem() const
{
    const QString tempo = QStringLiteral("Tempo de processamento: ") + FormatarDuracao(Segundos);
    if (Inscritas == 1)
        return QStringLiteral("1 multa inscrita em dívida\n") + tempo;
    return QStringLiteral("%1 multas inscritas em dívida\n%2").arg(Inscritas).arg(tempo);
}

TResultadoMultasLote InscreverMultasLote(const QList<TMultaLote> &multas, int livro, const QDate &dataInscricao,
                                         const QString &chaveAuditada, IControleProgresso *progresso,
                                         const std::function<void(const QString &linha)> &aoEscrever)
{
    TResultadoMultasLote resultado;
    // The one way a line gets into the memo, which keeps the stored memo and what the listener
    // receives the same and in the same order.
    const auto escrever = [&](const QString &linha) {
        resultado.Memo.append(linha);
        if (aoEscrever)
            aoEscrever(linha);
    };
    resultado.Livro = livro;
    // Both ends of the duration come from the server's clock, so the workstation's clock does not
    // matter.
    const QDateTime inicio = ServerNow();
    // Index of the fine being worked on; -1 while none has begun, and then the error lines of the
    // memo name no fine.
    int atual = -1;
    try {
        const TParametrosInscricao parametros = TParametrosInscricao::Ler();
        escrever(QStringLiteral("Inicializando transação..."));
        // Declared before the numbering and the batch, so it is destroyed after both. Only
        // Confirmar below keeps what the run wrote.
        TTransacao transacao(AliasPadrao);
        // The year's numbers under the lock the run holds to its end.
        TNumeracaoInscricao numeracao = TNumeracaoInscricao::Travar();
        // The list the run goes over is the caller's copy, apart from the
        // window's grid: these two steps are the run's own.
        escrever(QStringLiteral("Desligando controles..."));
        escrever(QStringLiteral("Posicionando no primeiro registro da tabela..."));
        escrever(QStringLiteral("Percorrendo multas selecionadas..."));
        TExecucaoLote lote(AliasPadrao, progresso);
        // The run is all or nothing, so going on after a refusal would be work to undo. Stopping
        // also leaves atual at the fine that failed, which the catch block names.
        lote.PararNaPrimeiraRecusa(true);
        // The fine's inscription and its audit line join the fine's unit.
        lote.JuntarUnidadesDosItens(true);
        // A fine asks the clerk nothing unless a process is required: then
        // the fines go in chunks, without a savepoint each (a failing fine
        // undoes the whole run all the same).
        if (!parametros.ExigeProcesso)
            lote.ConfirmarACada(multaslote::MultasPorBloco);
        const auto nome = [&](int i) { return QStringLiteral("Multa %1").arg(multas.at(i).IdMulta); };
        const auto trabalho = [&](int i) {
            // Set before anything that can fail, so that an error further down is reported for
            // this fine.
            atual = i;
            const TMultaLote &m = multas.at(i);
            QString processo;
            if (parametros.ExigeProcesso) {
                // Asked for each fine, while the run's transaction is open.
                const TInfoOcorrencia informado = PegarProcesso(true, multaslote::AssuntoInscricao, QString(), nullptr);
                // Without the required process the run ends and nothing of it is kept.
                if (!informado.Confirmado) {
                    // The flag goes up before the exception leaves, because after Executar it is
                    // the flag that tells a cancellation from a refusal.
                    resultado.Cancelado = true;
                    throw EAbortado(QStringLiteral("Inscrição em lote cancelada."));
                }
                processo = informado.Processo;
            }
            // The parameters read and the numbering locked at the start are handed on, so all
            // fines of the run share them.
            InscreveDividaMultas(MultaParaInscricao(m), livro, dataInscricao, processo, &parametros, &numeracao);
            // Key and text are each cut to 255 characters, so a long owner name costs the end of
            // the line. Value and owner go in through one arg call, which keeps a "%1" inside a
            // name from being taken for a placeholder.
            AuditarAcessoNoPrograma(chaveAuditada.left(255),
                                    QStringLiteral("Incluiu reg. nº %1 | Valor: %2 | Devedor: %3 (Inscr. Dívida em Lote)")
                                        .arg(m.IdMulta)
                                        .arg(QString::number(m.Valor, 'f', 2), m.Proprietario)
                                        .left(255));
        };
        const TResultadoLote fim = lote.Executar(multas.size(), QStringLiteral("Multas:"), nome, trabalho);
        // Tested before the refusals, so that a cancelled run returns with Erro empty and is not
        // reported as a failure.
        if (resultado.Cancelado) {
            // Left unconfirmed, the transaction undoes the fines done before.
            resultado.Livro = -1;
            resultado.Segundos = inicio.secsTo(ServerNow());
            return resultado;
        }
        // The batch collects refusals and does not throw them. Throwing the first one again leads
        // to the catch block below and past Confirmar.
        if (fim.Recusados > 0)
            throw EKoltErro(lote.Recusas().constFirst().Motivo);
        escrever(QStringLiteral("Finalizando transação e concluindo gravações..."));
        transacao.Confirmar();
        // Filled in only after the commit, so a count above 0 means the debts are stored.
        resultado.Inscritas = multas.size();
        resultado.Livro = livro;
    } catch (const EKoltErro &erro) {
        // When this runs the transaction object is already gone, destroyed unconfirmed as the try
        // block was left.
        resultado.Inscritas = 0;
        resultado.Livro = -1;
        resultado.Erro = erro.Mensagem();
        escrever(QStringLiteral(" "));
        if (atual >= 0) {
            escrever(QStringLiteral("Identificação da multas: %1").arg(multas.at(atual).IdMulta));
            escrever(QStringLiteral("Inscrição de origem (Placa): %1").arg(multas.at(atual).Renavam));
        }
        escrever(QStringLiteral("Erro: ") + erro.Mensagem());
    }
    resultado.Segundos = inicio.secsTo(ServerNow());
    return resultado;
}

// All lines are converted before the file is touched. Each one ends in CR LF, the last included.
void GravarLogMultasLote(const QString &arquivo, const QStringList &linhas)
{
    QByteArray texto;
    for (const QString &linha : linhas)
        texto += ParaWin1252(linha) + "\r\n";
    GravarArquivoInteiro(arquivo, texto);
}

// Valor, already net of the paid part, goes on as the updated value. Plate, owner name and
// ENQUADRAMENTO are not carried over.
TMultaInscricao MultaParaInscricao(const TMultaLote &multa)
{
    TMultaInscricao inscricao;
    inscricao.IdMulta = multa.IdMulta;
    inscricao.Infracao = multa.Infracao;
    inscricao.Vencimento = multa.Vencimento;
    inscricao.ValorAtualizado = multa.Valor;
    inscricao.Devedor = multa.Devedor;
    inscricao.Renavam = multa.Renavam;
    return inscricao;
}
