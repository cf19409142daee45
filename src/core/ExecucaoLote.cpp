#include "ExecucaoLote.h"

#include "Banco.h"
#include "ConjuntoDados.h"
#include "ControleProgresso.h"
#include "Dialogos.h"
#include "Excecoes.h"

namespace {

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

} // namespace

TExecucaoLote::TExecucaoLote(const QString &conexao, IControleProgresso *progresso)
    : FConexao(conexao)
    , FProgresso(progresso)
{
}

TResultadoLote TExecucaoLote::Executar(int quantidade, const QString &texto, const TNomeItem &nome,
                                       const TTrabalhoItem &trabalho)
{
    FRecusas.clear();
    TResultadoLote resultado;
    if (FProgresso)
        FProgresso->InitProgress(quantidade, texto, true);
    const TLoteFimProgresso fim(FProgresso);
    for (int indice = 0; indice < quantidade; ++indice) {
        if (FProgresso && FProgresso->ParadaSolicitada()) {
            resultado.Interrompido = true;
            break;
        }
        if (!ExecutarItem(indice, nome, trabalho, resultado)) {
            resultado.Interrompido = true;
            break;
        }
        if (FProgresso)
            FProgresso->UpdateProgress(QStringLiteral(" - ") + nome(indice));
    }
    return resultado;
}

// False when the item gave up on purpose and the run must stop.
bool TExecucaoLote::ExecutarItem(int indice, const TNomeItem &nome, const TTrabalhoItem &trabalho,
                                 TResultadoLote &resultado)
{
    try {
        TTransacao unidade(FConexao);
        trabalho(indice);
        unidade.Confirmar();
        ++resultado.Concluidos;
    } catch (const EAbortado &) {
        return false;
    } catch (const EBancoDados &erro) {
        if (erro.Tipo() == EBancoDados::TTipo::ConexaoPerdida)
            throw;
        FRecusas.append({nome(indice), erro.Mensagem()});
        ++resultado.Recusados;
    } catch (const EKoltErro &erro) {
        FRecusas.append({nome(indice), erro.Mensagem()});
        ++resultado.Recusados;
    }
    return true;
}

void TExecucaoLote::MostrarRecusas(const QString &titulo) const
{
    if (FRecusas.isEmpty())
        return;
    TConjuntoDados dados(QStringLiteral("Recusas"));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ITEM"), QMetaType::QString, QStringLiteral("Item"), true, 0, 30));
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("MOTIVO"), QMetaType::QString, QStringLiteral("Motivo"), true, 0, 60));
    dados.CriarDados();
    for (const TRecusaLote &recusa : FRecusas) {
        dados.Adicionar();
        dados.DefinirValor(QStringLiteral("ITEM"), recusa.Item);
        dados.DefinirValor(QStringLiteral("MOTIVO"), recusa.Motivo);
        dados.Gravar();
    }
    dados.Primeiro();
    const QString aviso = FRecusas.size() == 1
                              ? QStringLiteral("1 item não foi processado.")
                              : QStringLiteral("%1 itens não foram processados.").arg(FRecusas.size());
    Dialogos().FormAlertaGrid(dados, titulo, aviso, QStringLiteral("ITEM"), {}, QString(), 50);
}

void TExecucaoLote::ExecutarSemControle(int quantidade, const TTrabalhoItem &trabalho)
{
    for (int indice = 0; indice < quantidade; ++indice)
        trabalho(indice);
}
