/*
 * Runs a batch's items in order over one connection and sorts their endings into done, refused or
 * abandoned. Executar cuts the range into chunks: a chunk of one goes through ExecutarUmAUm to
 * ExecutarItem, a larger one through ExecutarBloco, which falls back to the one-by-one path when
 * it fails. lote_Tentar turns errors into values for both paths, except those that must end the
 * run. An item refuses itself through FRecusaDoItem, which is cleared before its work starts. The
 * answers LidoNoLote keeps live apart, in storage of the thread.
 */
#include "ExecucaoLote.h"

#include "Banco.h"
#include "ConjuntoDados.h"
#include "ControleProgresso.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "InternasSemPontoSalvamento.h"

#include <QHash>

#include <optional>

namespace {

// The answers kept while a batch runs on this thread.
struct TLeiturasAtivas
{
    // How many TLeiturasDoLote live on this thread, nested ones included.
    int Ativas = 0;
    QHash<QString, QVariant> Respostas;
};

TLeiturasAtivas &lote_Leituras()
{
    // One instance per thread, so the answers need no lock and batches on different threads do not
    // share them.
    thread_local TLeiturasAtivas leituras;
    return leituras;
}

// Hides the bar when the run ends, also by an error.
class TLoteFimProgresso
{
public:
    explicit TLoteFimProgresso(IControleProgresso *progresso)
        : FProgresso(progresso)
    {
    }
    ~TLoteFimProgresso()
    {
        if (FProgresso)
            FProgresso->EndProgress();
    }

    TLoteFimProgresso(const TLoteFimProgresso &) = delete;
    TLoteFimProgresso &operator=(const TLoteFimProgresso &) = delete;

private:
    IControleProgresso *FProgresso;
};

// How an item that did not end well ended.
struct TFalhaItem
{
    bool Abandonado;   // EAbortado: the item gave up on purpose
    QString Motivo;    // the refusal's message
};

// Runs the work; nothing when it ended well. A lost connection, and what is
// none of the program's errors, pass through.
std::optional<TFalhaItem> lote_Tentar(const std::function<void()> &trabalho)
{
    // The order of the handlers matters: EAbortado and EBancoDados derive from EKoltErro, which
    // would catch them both if it came first.
    try {
        trabalho();
        return std::nullopt;
    } catch (const EAbortado &) {
        return TFalhaItem{true, QString()};
    } catch (const EBancoDados &erro) {
        if (erro.Tipo() == EBancoDados::TTipo::ConexaoPerdida)
            throw;
        return TFalhaItem{false, erro.Mensagem()};
    } catch (const EKoltErro &erro) {
        return TFalhaItem{false, erro.Mensagem()};
    }
}

// Sets a flag for a scope.
class TLoteMarca
{
public:
    explicit TLoteMarca(bool &marca)
        : FMarca(marca)
    {
        FMarca = true;
    }
    ~TLoteMarca() { FMarca = false; }

    TLoteMarca(const TLoteMarca &) = delete;
    TLoteMarca &operator=(const TLoteMarca &) = delete;

private:
    bool &FMarca;
};

} // namespace

TExecucaoLote::TExecucaoLote(const QString &conexao, IControleProgresso *progresso)
    : FConexao(conexao)
    , FProgresso(progresso)
{
}

TResultadoLote TExecucaoLote::Executar(int quantidade, const QString &texto, const TNomeItem &nome,
                                       const TTrabalhoItem &trabalho)
{
    if (FEmExecucao)
        throw EKoltErro(QStringLiteral("Este processamento já está em andamento."));
    // Lowered again by its destructor, so a run that ends by an error does not block the next one.
    const TLoteMarca emExecucao(FEmExecucao);
    FRecusas.clear();
    FContados = 0;
    // Pointers to the caller's arguments, good only until this call returns.
    FNome = &nome;
    FTrabalho = &trabalho;
    TResultadoLote resultado;
    if (FProgresso)
        FProgresso->InitProgress(quantidade, texto, true);
    const TLoteFimProgresso fim(FProgresso);
    const TRelogioDoLote relogio;
    const TLeiturasDoLote leituras;
    // Sizes of 0 and 1 both give the one-by-one path.
    const int porBloco = FUnidadesProprias ? 1 : qMax(FItensPorConfirmacao, 1);
    int proximo = 0;
    while (proximo < quantidade && !resultado.Interrompido) {
        if (ParadaSolicitada()) {
            resultado.Interrompido = true;
        } else if (porBloco == 1) {
            resultado.Interrompido = !ExecutarUmAUm(proximo, proximo + 1, resultado);
            ++proximo;
        } else {
            // With 10 items in chunks of 4 the ranges are [0, 4), [4, 8) and [8, 10).
            proximo = ExecutarBloco(proximo, qMin(proximo + porBloco, quantidade), resultado);
        }
    }
    return resultado;
}

bool TExecucaoLote::ParadaSolicitada() const
{
    return !FRepetindo && FProgresso && FProgresso->ParadaSolicitada();
}

// The items joined in one unit, without savepoints. When one fails, the
// unit is undone and the chunk runs again in a new one: the items before
// the failing one (they ended well) without reading the stop request, then
// the rest, each item with its own savepoint.
int TExecucaoLote::ExecutarBloco(int inicio, int fim, TResultadoLote &resultado)
{
    // Declared outside the work so that, after a failure, it still points at the item that failed.
    int indice = inicio;
    std::optional<TFalhaItem> falha;
    {
        // This inner scope ends the failed unit before the second one below is opened.
        TTransacao bloco(FConexao);
        QList<TRecusaLote> recusas;   // items that refused themselves
        bool parar = false;
        falha = lote_Tentar([&] {
            for (; indice < fim && !parar; ++indice) {
                // The first item skips the question, since Executar asked it just before the
                // chunk.
                if (indice > inicio && ParadaSolicitada())
                    break;
                FRecusaDoItem.reset();
                Trabalhar(indice);
                if (FRecusaDoItem) {
                    // Held aside until the chunk is confirmed; otherwise an undone chunk would log
                    // the same refusal again on its second run.
                    recusas.append({indice, (*FNome)(indice), *FRecusaDoItem});
                    parar = FPararNaRecusa;
                }
                Contar(indice);
            }
            // A helper that swallowed a failure of a unit joined without
            // savepoint leaves the chunk doomed: it is undone here and runs
            // again item by item, where that item is refused.
            bloco.Confirmar();
        });
        if (!falha) {
            FRecusas.append(recusas);
            // For items 4 to 7 with one refused, indice ends at 8: 8 - 4 - 1 gives 3 done.
            resultado.Concluidos += indice - inicio - int(recusas.size());
            resultado.Recusados += int(recusas.size());
            // A refusal at the chunk's last item leaves indice equal to fim, so parar has to be
            // asked as well.
            resultado.Interrompido = indice < fim || parar;
            return indice;
        }
    }
    TTransacao bloco(FConexao);
    TResultadoLote parcial;
    bool segue = true;
    {
        // If item 6 of [4, 8) failed, 4 and 5 run again under this mark, then 6 and 7 run without
        // it. If the confirmation itself failed, indice is already fim: the whole chunk runs again
        // here and the second range is empty.
        const TLoteMarca repetindo(FRepetindo);
        segue = ExecutarUmAUm(inicio, indice, parcial);
    }
    // An abandoned item is not tried again: the items before it are confirmed and the run stops.
    if (segue && !falha->Abandonado)
        segue = ExecutarUmAUm(indice, fim, parcial);
    bloco.Confirmar();
    resultado.Concluidos += parcial.Concluidos;
    resultado.Recusados += parcial.Recusados;
    resultado.Interrompido = !segue || falha->Abandonado;
    // Returned even when the run stops early; Interrompido is what ends Executar's loop.
    return fim;
}

bool TExecucaoLote::ExecutarUmAUm(int inicio, int fim, TResultadoLote &resultado)
{
    for (int indice = inicio; indice < fim; ++indice) {
        if (indice > inicio && ParadaSolicitada())
            return false;
        switch (ExecutarItem(indice)) {
        case TFimItem::Concluido:
            ++resultado.Concluidos;
            break;
        case TFimItem::Recusado:
            ++resultado.Recusados;
            if (FPararNaRecusa)
                return false;
            break;
        case TFimItem::Abandonado:
            return false;
        }
    }
    return true;
}

TExecucaoLote::TFimItem TExecucaoLote::ExecutarItem(int indice)
{
    FRecusaDoItem.reset();
    if (FUnidadesProprias) {
        // Just the deliberate abandon is caught here; other errors leave Executar and end the run.
        try {
            (*FTrabalho)(indice);
        } catch (const EAbortado &) {
            return TFimItem::Abandonado;
        }
        if (FRecusaDoItem)
            Recusar(indice, *FRecusaDoItem);
        Contar(indice);
        return FRecusaDoItem ? TFimItem::Recusado : TFimItem::Concluido;
    }
    // The unit lives inside the work, so an error leaves it unconfirmed and closes it before the
    // failure is looked at.
    const std::optional<TFalhaItem> falha = lote_Tentar([&] {
        TTransacao unidade(FConexao);
        Trabalhar(indice);
        unidade.Confirmar();
    });
    if (falha && falha->Abandonado)
        return TFimItem::Abandonado;
    // A thrown error's message wins over a reason the item gave itself. An item that refused
    // itself still has its unit confirmed, which is why it must refuse before writing.
    const std::optional<QString> motivo = falha ? std::optional<QString>(falha->Motivo) : FRecusaDoItem;
    if (motivo)
        Recusar(indice, *motivo);
    Contar(indice);
    return motivo ? TFimItem::Recusado : TFimItem::Concluido;
}

void TExecucaoLote::Trabalhar(int indice)
{
    if (!FJuntarUnidades) {
        (*FTrabalho)(indice);
        return;
    }
    TTransacao item(FConexao, TTransacao::TAninhamento::SemPontoSalvamento);
    InternasSemPontoSalvamento(item);
    (*FTrabalho)(indice);
    // Not reached when the work throws, so the failure goes on to the enclosing unit, which is
    // undone as a whole.
    item.Confirmar();
}

void TExecucaoLote::Recusar(int indice, const QString &motivo)
{
    FRecusas.append({indice, (*FNome)(indice), motivo});
}

void TExecucaoLote::Contar(int indice)
{
    // Items of an undone chunk come by twice. If 4 and 5 were counted before 6 failed, FContados
    // is 6: their second pass returns here and the bar moves on with 6.
    if (indice < FContados)
        return;
    FContados = indice + 1;
    if (FProgresso)
        FProgresso->UpdateProgress(QStringLiteral(" - ") + (*FNome)(indice));
}

QString AvisoRecusas(qsizetype quantidade)
{
    return quantidade == 1 ? QStringLiteral("1 item não foi processado.")
                           : QStringLiteral("%1 itens não foram processados.").arg(quantidade);
}

void TExecucaoLote::ExecutarSemControle(int quantidade, const TTrabalhoItem &trabalho)
{
    for (int indice = 0; indice < quantidade; ++indice)
        trabalho(indice);
}

void TLoteUnico::Executar(const std::function<void()> &execucao)
{
    if (FEmExecucao)
        throw EKoltErro(Aviso);
    FEmExecucao = true;
    try {
        execucao();
    } catch (...) {
        // Lowered before the error goes on, so the window can start another run afterwards.
        FEmExecucao = false;
        throw;
    }
    FEmExecucao = false;
}

TLeiturasDoLote::TLeiturasDoLote()
{
    ++lote_Leituras().Ativas;
}

TLeiturasDoLote::~TLeiturasDoLote()
{
    TLeiturasAtivas &leituras = lote_Leituras();
    // An inner batch that ends leaves the answers to the outer one.
    if (--leituras.Ativas == 0)
        leituras.Respostas.clear();
}

QVariant LidoNoLote(const QString &chave, const std::function<QVariant()> &ler)
{
    TLeiturasAtivas &leituras = lote_Leituras();
    if (leituras.Ativas == 0)
        return ler();
    const auto guardada = leituras.Respostas.constFind(chave);
    // The key's presence is what counts, so a null answer is kept too and not read again.
    if (guardada != leituras.Respostas.cend())
        return *guardada;
    // Read before anything is stored: when ler throws, the key stays absent and the next call
    // tries again.
    const QVariant resposta = ler();
    leituras.Respostas.insert(chave, resposta);
    return resposta;
}
