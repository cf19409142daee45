/*
 * Carries out the desk's actions on a list of subpoena rows the caller has already read. Changes
 * that stay in the office's database go through PorLinha, which pairs a test of who takes part
 * with the write for one row. Work that waits on the court or its portal runs on a TExecucaoLote
 * whose items open their own units, and there the TTransacao starts only once the answer is in.
 * The rows are constant snapshots: the tests judge the status the list was loaded with, and a
 * caller must read the list again to see the result. The connection name, the logged attorney and
 * the deletion right, set once in the constructor, are the state the actions share.
 */
#include "AcoesIntimacoes.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConfiguracaoAjuizamento.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "LotePorLinha.h"
#include "TJSPIntimacao.h"
#include "TJSPWebService.h"
#include "dmExecucaoPrazo.h"
#include "dmIntimacao.h"
#include "PeticionamentoIntermediario.h"

#include <QPair>
#include <QSet>
#include <QStringList>

namespace acoesIntimacoes {

// Archive the subpoena once its answer is sent, and with which reason.
inline constexpr TConfigAjuizamento ArquivarAposEnvio{25, "N"};
inline constexpr TConfigAjuizamento MotivoArquivarAposEnvio{26, "0"};

} // namespace acoesIntimacoes

// An empty connection name is resolved to AliasPadrao here once, so the units, batches and data
// objects created later all use the same name.
TAcoesIntimacoes::TAcoesIntimacoes(int idProcurador, bool acessoExclusao, const QString &conexao)
    : FConexao(conexao.isEmpty() ? AliasPadrao : conexao)
    , FIDProcurador(idProcurador)
    , FAcessoExclusao(acessoExclusao)
{
}

int TAcoesIntimacoes::PorLinha(const QList<TLinhaIntimacao> &linhas, const QString &texto,
                               const std::function<bool(const TLinhaIntimacao &)> &participa,
                               const std::function<void(const TLinhaIntimacao &)> &trabalho,
                               IControleProgresso *progresso)
{
    // The process number is handed over as the name of each row, and the count returned is the one
    // the public actions pass on to their callers.
    return ExecutarPorLinha<TLinhaIntimacao>(
        FConexao, linhas, texto, participa, [](const TLinhaIntimacao &linha) { return linha.Processo; }, trabalho,
        progresso);
}

// The court is awaited outside any unit, so no row stays locked meanwhile;
// each acknowledgment is written in a unit of its own after its answer.
QList<TErroIntimacao> TAcoesIntimacoes::TomarCiencia(TTJSPWebService &webService, const QString &certificado,
                                                     int procuradorFocado, const QList<TLinhaIntimacao> &linhas,
                                                     IControleProgresso *progresso)
{
    // The test for zero is needed besides the comparison: with no logged attorney (0) and the row
    // of subpoenas without attorney focused (0), the two numbers are equal and would pass.
    if (procuradorFocado <= 0 || procuradorFocado != FIDProcurador)
        throw ERecusa(QStringLiteral("Validar Ciência"),
                      QStringLiteral("O procurador logado não tem permissão de tomar\r\n"
                                     "ciência das intimações do procurador selecionado!"));
    QList<TErroIntimacao> erros;
    TExecucaoLote lote(FConexao, progresso);
    lote.ItensComUnidadesProprias(true);
    lote.Executar(
        int(linhas.size()), QStringLiteral("Tomando ciência de intimações"),
        [&](int indice) { return linhas.at(indice).Processo; },
        [&](int indice) {
            const TLinhaIntimacao &linha = linhas.at(indice);
            TTJSPIntimacao intimacao;
            bool aceita = false;
            // The wrapped call returns nothing, so the court's verdict comes out through the
            // captured flag, which starts as false. The same intimacao object given to the court
            // call is what SalvarCiencia stores afterwards.
            ChamadaRegistrada(linha.Id, 4, QStringLiteral("IntimacaoCiencia"),
                              [&] { aceita = webService.IntimacaoCiencia(intimacao, certificado, linha.Id); });
            // The reason is read at once because the next row uses the same client. The return
            // leaves only this row's function, so the batch goes on.
            if (!aceita) {
                erros.append({linha.Id, linha.Processo, webService.GetDescricao()});
                return;
            }
            TdmIntimacao dm(FConexao);
            QString erro;
            // The acknowledgment and its history row share this unit, so they are confirmed
            // together.
            TTransacao unidade(FConexao);
            // By this point the court has already accepted the acknowledgment; undoing the unit
            // takes back only the local record. The row is reported with the database message cut
            // to 200 characters.
            if (!dm.SalvarCiencia(intimacao, linha.Id, TdmIntimacao::stCiente, erro)) {
                unidade.Desfazer();
                erros.append({linha.Id, linha.Processo,
                              QStringLiteral("Erro ao salvar ciência: ") + erro.left(200)});
                return;
            }
            dm.SalvarHistorico(linha.Id, QStringLiteral("Ciência"), TdmIntimacao::hiCiencia);
            unidade.Confirmar();
        });
    return erros;
}

void TAcoesIntimacoes::Atribuir(const QList<TLinhaIntimacao> &linhas, int procurador, const QString &nome,
                                const QString &observacao, const QString &nomeAnterior,
                                IControleProgresso *progresso)
{
    PorLinha(
        linhas, QStringLiteral("Atribuindo Procurador"), [](const TLinhaIntimacao &) { return true; },
        [&](const TLinhaIntimacao &linha) {
            // AtribuirProcurador takes the previous name before the new one, the reverse of this
            // method's own parameters. Both are plain strings, so a swap would compile and record
            // the attribution backwards.
            TdmIntimacao(FConexao).AtribuirProcurador(linha.Id, procurador, nomeAnterior, nome, observacao);
        },
        progresso);
}

// A previous attorney that is not known (the first attribution came from
// the synchronisation, or his name changed) gives the row back to "Sem
// Procurador": attorney 0 would be in nobody's list.
void TAcoesIntimacoes::Devolver(const QList<TLinhaIntimacao> &linhas, const QString &nomeFocado,
                                IControleProgresso *progresso)
{
    PorLinha(
        linhas, QStringLiteral("Devolvendo intimação"), [](const TLinhaIntimacao &) { return true; },
        [&](const TLinhaIntimacao &linha) {
            // The number and the name must change together. A previous attorney 12 passes 12 with
            // his stored name; a 0 passes 0 with "Sem Procurador". The focused attorney's name
            // fills the place of the previous one, since the row is leaving him.
            const bool conhecido = linha.IdProcuradorAnterior > 0;
            TdmIntimacao(FConexao).AtribuirProcurador(
                linha.Id, conhecido ? linha.IdProcuradorAnterior : 0, nomeFocado,
                conhecido ? linha.DsProcuradorAnterior : QStringLiteral("Sem Procurador"),
                QStringLiteral("Devolução de intimação"));
        },
        progresso);
}

int TAcoesIntimacoes::Arquivar(const QList<TLinhaIntimacao> &linhas, const QString &motivo,
                               const QString &descricao, const QString &observacao, IControleProgresso *progresso)
{
    return PorLinha(
        linhas, QStringLiteral("Arquivando Intimações"),
        [](const TLinhaIntimacao &linha) { return linha.Status != TdmIntimacao::stArquivada; },
        [&](const TLinhaIntimacao &linha) {
            // The reason goes through a number and back to text, which normalises it: "07" is
            // stored as "7", and an empty or non-numeric text becomes "0".
            TdmIntimacao(FConexao).ArquivarIntimacao(linha.Id, QString::number(motivo.toInt()), descricao,
                                                     observacao);
        },
        progresso);
}

bool TAcoesIntimacoes::SalvarDescricaoExtra(const TLinhaIntimacao &linha, const QString &chave,
                                            const TDescricaoExtra &descricao)
{
    if (linha.Id <= 0 || !TParametrosPeticionamento::Ler().GravarDescricaoExtra)
        return false;
    // Both the key and its text are passed on, the text being looked up now in the entries the
    // caller loaded. An empty key is a valid choice here and is not refused.
    TdmIntimacao(FConexao).SalvarDescricaoExtra(linha.Id, chave, descricao.Titulo, descricao.Descricao(chave));
    return true;
}

int TAcoesIntimacoes::EditarPrazo(const QList<TLinhaIntimacao> &linhas, int novo, IControleProgresso *progresso)
{
    return PorLinha(
        linhas, QStringLiteral("Editando Prazo de Intimações"),
        [](const TLinhaIntimacao &linha) {
            // The other statuses are left out without a message, so the count can be smaller than
            // the selection. The old deadline passed along is the one in the loaded row.
            return linha.Status == TdmIntimacao::stCiente || linha.Status == TdmIntimacao::stAutoconfirmada;
        },
        [&](const TLinhaIntimacao &linha) { TdmIntimacao(FConexao).EditarPrazo(linha.Id, linha.DiasPrazo, novo); },
        progresso);
}

int TAcoesIntimacoes::EditarObsExtra(const QList<TLinhaIntimacao> &linhas, const QString &texto,
                                     IControleProgresso *progresso)
{
    // A blank text ends here before any batch starts, so this action cannot be used to clear a
    // note. Only the test trims: leading spaces are kept and count towards the 50 characters.
    if (texto.trimmed().isEmpty())
        return 0;
    return PorLinha(
        linhas, QStringLiteral("Editando..."), [](const TLinhaIntimacao &) { return true; },
        [&](const TLinhaIntimacao &linha) { TdmIntimacao(FConexao).EditarObsExtra(linha.Id, texto.left(50)); },
        progresso);
}

QList<TLinhaIntimacao> TAcoesIntimacoes::ParaResposta(const QList<TLinhaIntimacao> &linhas)
{
    QList<TLinhaIntimacao> itens;
    for (const TLinhaIntimacao &linha : linhas)
        if (linha.IdExecucao > 0 && !linha.TemResposta())
            itens.append(linha);
    // The result is therefore never empty. An empty selection, or one whose rows all lack an
    // execution, ends in this same refusal.
    if (itens.isEmpty())
        throw ERecusa(QStringLiteral("Gerar Resposta"),
                      QStringLiteral("Todas as intimações selecionadas estão respondidas!"));
    return itens;
}

int TAcoesIntimacoes::MudarEstadoResposta(const QList<TLinhaIntimacao> &linhas, int novo,
                                          IControleProgresso *progresso)
{
    // A row takes part only from the opposite state: asking for finalised picks the open answers,
    // and any other value picks the finalised ones. Answers already in the wanted state, or sent,
    // are left alone.
    const int atual = novo == StatusPeticao::Finalizado ? StatusPeticao::Aberto : StatusPeticao::Finalizado;
    TPeticionamentoIntermediario modelo(false);
    return PorLinha(
        linhas,
        novo == StatusPeticao::Finalizado ? QStringLiteral("Finalizando respostas à intimação")
                                          : QStringLiteral("Reabrindo respostas à intimação"),
        [&](const TLinhaIntimacao &linha) { return RespostaNoEstado(linha, atual); },
        [&](const TLinhaIntimacao &linha) { modelo.StatusPeticionamento(linha.IdPeticionamento, linha.Id, novo); },
        progresso);
}

bool TAcoesIntimacoes::PodeExcluir(const TLinhaIntimacao &linha) const
{
    // The parentheses matter: without them, being the answer's attorney would be enough by itself,
    // even for an answer already sent. With attorney 7 logged on and no wider right, an answer of
    // attorney 9 is kept and one of attorney 7 can go.
    return linha.IdExecucao > 0 && linha.TemResposta() && linha.EstadoResposta() != StatusPeticao::Enviado
           && (FAcessoExclusao || linha.IdProcuradorResposta == FIDProcurador);
}

int TAcoesIntimacoes::ExcluirRespostas(const QList<TLinhaIntimacao> &linhas, IControleProgresso *progresso)
{
    TPeticionamentoIntermediario modelo(false);
    return PorLinha(
        linhas, QStringLiteral("Excluindo respostas à intimação"),
        [&](const TLinhaIntimacao &linha) { return PodeExcluir(linha); },
        [&](const TLinhaIntimacao &linha) { modelo.ExcluirPeticionamento(linha.IdPeticionamento, linha.Id); },
        progresso);
}

QString TAcoesIntimacoes::ConfirmacaoExclusao() const
{
    // The wording follows the same right that PodeExcluir tests, so a change to that rule must be
    // made here too.
    return QStringLiteral("Somente as intimações selecionadas com resposta")
           + (FAcessoExclusao ? QString() : QStringLiteral(" do procurador logado,"))
           + QStringLiteral(" em aberto ou finalizada terão a resposta excluída!\r\n\r\nDeseja realmente continuar?");
}

void TAcoesIntimacoes::AposEnvioResposta(const TLinhaIntimacao &linha)
{
    using namespace acoesIntimacoes;
    // The history row and the optional archive are confirmed as one unit.
    TTransacao unidade(FConexao);
    TdmIntimacao dm(FConexao);
    dm.SalvarHistorico(linha.Id, QStringLiteral("Envio de resposta à intimação"), TdmIntimacao::hiResposta);
    // Only a capital "S" turns the archive on. The configured reason is normalised through a
    // number as in Arquivar, so a text that is no number gives reason "0".
    if (LerConfiguracao(ArquivarAposEnvio) == QLatin1String("S") && linha.Status != TdmIntimacao::stArquivada)
        dm.ArquivarIntimacao(linha.Id, QString::number(LerConfiguracao(MotivoArquivarAposEnvio).toInt()), QString(),
                             QString());
    unidade.Confirmar();
}

TRetornoEnvio TAcoesIntimacoes::EnviarPeloModelo(const TLinhaIntimacao &linha)
{
    // A new model for each row keeps one petition's data out of the next. The execution, attorney
    // and process are set before the petition is loaded, and sending comes last. The attorney
    // given is the subpoena's, not the answer's.
    TPeticionamentoIntermediario modelo(false);
    modelo.setIDExecucao(linha.IdExecucao);
    modelo.setIDProcurador(linha.IdProcurador);
    modelo.setNumeroProcesso(linha.Processo);
    modelo.setRascunhoIntimacao(true);
    modelo.EditarPeticionamento(linha.IdPeticionamento);
    return modelo.EnviarPeticionamento();
}

bool TAcoesIntimacoes::RespostaNoEstado(const TLinhaIntimacao &linha, int estado)
{
    // An answer with a null status reads as -1, so it counts as neither open nor finalised.
    return linha.IdExecucao > 0 && linha.TemResposta() && linha.EstadoResposta() == estado;
}

bool TAcoesIntimacoes::ProntaParaEnvio(const TLinhaIntimacao &linha)
{
    return RespostaNoEstado(linha, StatusPeticao::Finalizado);
}

QList<TErroIntimacao> TAcoesIntimacoes::NoTribunal(const QList<TLinhaIntimacao> &linhas, const QString &texto,
                                                   const std::function<void(const TLinhaIntimacao &)> &trabalho,
                                                   IControleProgresso *progresso)
{
    TExecucaoLote lote(FConexao, progresso);
    lote.ItensComUnidadesProprias(true);
    lote.Executar(
        int(linhas.size()), texto, [&](int indice) { return linhas.at(indice).Processo; },
        [&](int indice) { trabalho(linhas.at(indice)); });
    // A refusal of the batch carries just the item's name and the reason, so the id is filled with
    // 0. Callers must match these entries by process number.
    QList<TErroIntimacao> erros;
    for (const TRecusaLote &recusa : lote.Recusas())
        erros.append({0, recusa.Item, recusa.Motivo});
    return erros;
}

QList<TErroIntimacao> TAcoesIntimacoes::EnviarRespostas(const QList<TLinhaIntimacao> &linhas,
                                                        IControleProgresso *progresso, const TEnvioResposta &enviar)
{
    // Filtering before the batch makes its total count only the answers that will be sent.
    QList<TLinhaIntimacao> prontas;
    for (const TLinhaIntimacao &linha : linhas)
        if (ProntaParaEnvio(linha))
            prontas.append(linha);
    QList<TErroIntimacao> recusadas;
    const QList<TErroIntimacao> erros = NoTribunal(
        prontas, QStringLiteral("Enviando respostas à intimação"),
        [&](const TLinhaIntimacao &linha) {
            const TRetornoEnvio retorno = enviar(linha);
            // A refusal is a returned status, not an exception, so it is noted here with the row's
            // id and AposEnvioResposta is skipped.
            if (retorno.StatusEnvio != TStatusEnvio::eeSucesso) {
                recusadas.append({linha.Id, linha.Processo, retorno.Descricao});
                return;
            }
            AposEnvioResposta(linha);
        },
        progresso);
    // Refusals come first and raised errors after them, not in row order. An error raised by
    // AposEnvioResposta lands in the second group although the court already has that answer.
    return recusadas + erros;
}

QList<TErroIntimacao> TAcoesIntimacoes::EncontrarCNJOriginal(const QList<TLinhaIntimacao> &linhas,
                                                             const TLocalizarCNJ &localizar,
                                                             IControleProgresso *progresso)
{
    QList<TLinhaIntimacao> perdidas;
    for (const TLinhaIntimacao &linha : linhas)
        if (linha.Tipo == 2)
            perdidas.append(linha);
    return NoTribunal(
        perdidas, QStringLiteral("Encontrando CNJ Original"),
        [&](const TLinhaIntimacao &linha) {
            const QString cnj = localizar(linha.Processo).trimmed();
            // A blank answer means no process of origin was found: nothing is written and the row
            // is not reported as failed.
            if (cnj.isEmpty())
                return;
            TTransacao unidade(FConexao);
            TdmIntimacao(FConexao).VincularCNJOriginal(linha.Id, cnj);
            unidade.Confirmar();
        },
        progresso);
}

int TAcoesIntimacoes::AdicionarLembrete(const QList<TLinhaIntimacao> &linhas, int prazo)
{
    TdmExecucaoPrazo dm(FConexao);
    QSet<QPair<int, int>> feitos;
    int adicionados = 0;
    for (const TLinhaIntimacao &linha : linhas) {
        // Several subpoenas of one process give it the reminder once.
        const QPair<int, int> chave(linha.IdExecucao, linha.IdProcurador);
        if (linha.IdExecucao <= 0 || feitos.contains(chave))
            continue;
        // The pair is marked before the attempt, so a refused one is not tried again by a later
        // row. Rows with execution and attorney (10, 3), (10, 3) and (10, 4) lead to two attempts,
        // and only those accepted are counted.
        feitos.insert(chave);
        if (dm.AdicionarExecucaoPrazo(prazo, linha.IdExecucao, linha.IdProcurador))
            ++adicionados;
    }
    return adicionados;
}
