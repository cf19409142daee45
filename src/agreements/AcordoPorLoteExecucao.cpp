#include "AcordoPorLoteExecucao.h"

#include "AcordoPorLote.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesDatas.h"
#include "FuncoesDivida.h"
#include "InternasSemPontoSalvamento.h"
#include "ListaChaves.h"
#include "Parametros.h"
#include "Parcelamento.h"
#include "ProcessaAcordo.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace acordoPorLoteExecucao {

const QString Modulo = QStringLiteral("KOLT");

QString Texto(const QString &codigo, const QString &padrao)
{
    return ParametroValor(codigo, Modulo, padrao).toString().trimmed();
}

QString Hora()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
}

// An eligible debt of a process.
struct TDividaExecucao
{
    int Divida = 0;
    QString Inscricao;
    int Devedor = 0;
    double Valor = 0;   // D010
};

// The processes listed, each once: a process listed twice is read once.
QList<int> SemRepetir(QList<int> execucoes)
{
    std::sort(execucoes.begin(), execucoes.end());
    execucoes.erase(std::unique(execucoes.begin(), execucoes.end()), execucoes.end());
    return execucoes;
}

// Whether a debt of a process may enter an agreement: without agreement,
// filed, open or suspended.
bool Elegivel(const TConsulta &linha, int d012, int d016, int d029)
{
    const QVariant status = linha.Valor(d029);
    const QVariant ajuizada = linha.Valor(d016);
    return linha.Valor(d012).toInt() == 0 && !ajuizada.isNull() && ajuizada.toString().trimmed() != u"N"
           && !status.isNull() && (status.toInt() == 0 || status.toInt() == 2);
}

// The debts of processes are found by the process's key alone and the
// eligible ones picked here: each column of the eligibility has an index of
// its own, and a server that joins them all would walk most of the debt
// table for every process.
const QString ColunasDividas = QStringLiteral("D.ID_EXECUCAO, D.D000, D.D019, D.D011, D.D010, D.D012, D.D016, D.D029");

void LerDivida(const TConsulta &c, QHash<int, QList<TDividaExecucao>> &dividas)
{
    if (Elegivel(c, 5, 6, 7))
        dividas[c.Valor(0).toInt()].append(
            {c.Valor(1).toInt(), c.Valor(2).toString().trimmed(), c.Valor(3).toInt(), c.Valor(4).toDouble()});
}

// Each process's debts in key order. They are sorted here: asked to sort
// them, a server may walk the whole table in key order instead of finding
// the process's few rows.
void Ordenar(QHash<int, QList<TDividaExecucao>> &dividas)
{
    for (QList<TDividaExecucao> &lista : dividas)
        std::sort(lista.begin(), lista.end(),
                  [](const TDividaExecucao &a, const TDividaExecucao &b) { return a.Divida < b.Divida; });
}

// The eligible debts of the processes, by process: many processes by
// slices.
QHash<int, QList<TDividaExecucao>> DividasExecucoes(const QList<int> &execucoes)
{
    QHash<int, QList<TDividaExecucao>> dividas;
    LerPorFatias(AliasPadrao, QStringLiteral("select %1 from KOLT_LDIVIDA D where %2").arg(ColunasDividas),
                 QStringLiteral("D.ID_EXECUCAO"), SemRepetir(execucoes),
                 [&](const TConsulta &c) { LerDivida(c, dividas); });
    Ordenar(dividas);
    return dividas;
}

// The same for the few processes of one item, each by its own key.
QHash<int, QList<TDividaExecucao>> DividasDoItem(const QList<int> &execucoes)
{
    QHash<int, QList<TDividaExecucao>> dividas;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select %1 from KOLT_LDIVIDA D where D.ID_EXECUCAO = :E").arg(ColunasDividas));
    for (const int execucao : execucoes) {
        consulta.Vincular(QStringLiteral("E"), execucao);
        consulta.Executar();
        while (consulta.Proximo())
            LerDivida(consulta, dividas);
    }
    Ordenar(dividas);
    return dividas;
}

// The log lines of the processes' debts seized and not released for
// agreement, by process, in the debts' order; a process without lines may
// get one.
QHash<int, QStringList> Penhoras(const QList<int> &execucoes)
{
    struct TPenhora
    {
        int Divida = 0;
        QString Linha;
    };
    QHash<int, QList<TPenhora>> penhoras;
    LerPorFatias(AliasPadrao, QStringLiteral("select d.ID_EXECUCAO, d.D000, pe.NR_PENHORA, pe.ANO_PENHORA from KOLT_LDIVIDA d "
                                "join KOLT_PENHORA_DETALHE pd on (pd.ID_DIVIDA = d.D000) "
                                "join KOLT_PENHORA pe on (pe.ID_PENHORA = pd.ID_PENHORA) "
                                "where %1 and pe.ST_PENHORA = 0 and coalesce(pd.LIBERAR_ACORDO, 0) = 0"),
                 QStringLiteral("d.ID_EXECUCAO"), SemRepetir(execucoes), [&](const TConsulta &c) {
                     const int execucao = c.Valor(0).toInt();
                     const int divida = c.Valor(1).toInt();
                     penhoras[execucao].append(
                         {divida, QStringLiteral("Não foi criado acordo para a execução nº %1: A dívida de referencial "
                                                 "[%2] está em penhora no lote [%3/%4] e bloqueada para acordo")
                                      .arg(execucao)
                                      .arg(divida)
                                      .arg(c.Valor(2).toString(), c.Valor(3).toString())});
                 });
    QHash<int, QStringList> linhas;
    for (auto it = penhoras.begin(); it != penhoras.end(); ++it) {
        std::stable_sort(it->begin(), it->end(), [](const TPenhora &a, const TPenhora &b) { return a.Divida < b.Divida; });
        for (const TPenhora &p : std::as_const(*it))
            linhas[it.key()].append(p.Linha);
    }
    return linhas;
}

// The number of instalments over the debts' total: the total over the
// minimum instalment, truncated, at most maxParcelas; 0 without minimum.
int Parcelas(double total, double minimo, int maxParcelas)
{
    if (!(minimo > 0))
        return 0;
    // A cent's rounding error must not cost an instalment; a tiny minimum
    // is bounded by the maximum, and no instalment is under a cent.
    const double n = std::floor(total / std::max(minimo, 0.01) + 1e-9);
    return n >= maxParcelas ? maxParcelas : std::max(0, int(n));
}

QString Lista(const QList<int> &numeros)
{
    QStringList itens;
    for (const int n : numeros)
        itens.append(QString::number(n));
    return itens.join(QLatin1Char(','));
}

// One agreement over the debts of the processes.
class TAcordoDoLote
{
public:
    // itensPorUnidade: the items of the run per commit.
    TAcordoDoLote(const TConfigAcordoExecucao &config, const TLimitesAcordoExecucao &limites,
                  const TParametrosAcordo &parametros, int itensPorUnidade)
        : FConfig(config)
        , FLimites(limites)
        , FParametros(parametros)
        , FHoje(ServerNow())
        , FParcelamento(Modulo)
        , FItensPorUnidade(itensPorUnidade)
    {
    }

    // The agreement's log lines and carnê go to resultado. indice is the
    // item's position in the run: see Isolado.
    void Executar(int indice, const QList<int> &dividas, const QList<int> &execucoes, int devedor, int n,
                  const QString &id, TResultadoAcordoExecucao &resultado)
    {
        FResultado = &resultado;
        const bool isolado = Isolado(indice);
        std::unique_ptr<TProcessaAcordo> calculadora;
        try {
            calculadora = Calcular(dividas, execucoes, devedor, n);
        } catch (const EAbortado &) {
            throw;
        } catch (const EBancoDados &erro) {
            // A lost connection ends the run; no later agreement could be
            // written. A statement the server refused may have spoiled the
            // transaction (PostgreSQL): only a savepoint undoes it.
            if (erro.Tipo() == EBancoDados::TTipo::ConexaoPerdida)
                throw;
            if (!isolado) {
                Repetir(indice);
                throw;
            }
            Registrar(id, erro);
            return;
        } catch (const EKoltErro &erro) {
            // Refused by the calculator's checks before anything was written.
            Registrar(id, erro);
            return;
        }
        try {
            Gravar(*calculadora, dividas, execucoes, id, isolado);
        } catch (const EAbortado &) {
            throw;
        } catch (const EBancoDados &erro) {
            if (erro.Tipo() == EBancoDados::TTipo::ConexaoPerdida)
                throw;
            if (!isolado) {
                Repetir(indice);
                throw;
            }
            Registrar(id, erro);
        } catch (const EKoltErro &erro) {
            if (!isolado) {
                Repetir(indice);
                throw;
            }
            Registrar(id, erro);
        }
    }

private:
    // Whether the item's agreement writes under a savepoint of its own, so
    // that a failing one is undone alone and the item goes on with its log
    // line. A chunk's items run first without one: a savepoint per
    // agreement costs Firebird more the longer the chunk's transaction
    // grows, and on PostgreSQL past 64 of them in one transaction every
    // statement pays for the overflowed subtransactions. A failing
    // agreement there lets its error through, which undoes the chunk; the
    // chunk then runs again item by item, and those items, which all lie
    // before the failing one's position plus one chunk, write isolated.
    bool Isolado(int indice) const { return indice < FIsolarAte; }

    // Marks the items of the chunk under way to run isolated when it runs
    // again.
    void Repetir(int indice) { FIsolarAte = std::max(FIsolarAte, indice + FItensPorUnidade); }

    void Registrar(const QString &id, const EKoltErro &erro)
    {
        FResultado->Erros << QStringLiteral("Erro ao fazer acordo, ID Execução: ") + id << erro.Mensagem() << QString();
    }

    // The calculator with the agreement of n instalments (at most what it
    // offers) and its schemes chosen; it reads, and writes nothing.
    std::unique_ptr<TProcessaAcordo> Calcular(const QList<int> &dividas, const QList<int> &execucoes, int devedor, int n)
    {
        std::unique_ptr<TProcessaAcordo> calculadora = Calculadora();
        calculadora->SetDividas(dividas);
        calculadora->SetExecucoes(execucoes);
        calculadora->Devedor = devedor;
        calculadora->PreviaAcordo();
        // The calculator offers no more instalments than reach its minimum.
        n = std::min(n, calculadora->PreviaParcelas());
        if (n < 1)
            throw EKoltErro(QStringLiteral("Valor total da execução menor do que o valor mínimo para acordo."));
        calculadora->SetParcelas(n);
        for (int i = 1; i <= n; ++i)
            calculadora->SetVencimento(i, FConfig.Vencimento.addMonths(i - 1));
        Esquemas(*calculadora);
        calculadora->SetProcesso(FConfig.Processo);
        calculadora->Termo = FConfig.Termo;
        return calculadora;
    }

    std::unique_ptr<TProcessaAcordo> Calculadora()
    {
        // The run's agreements share the reference moment of the formula.
        auto c = std::make_unique<TProcessaAcordo>(QStringLiteral("Lote"), FHoje, TTipoCarne::tcExecDespesas,
                                                   FParametros);
        c->Parcelamento = &FParcelamento;
        c->Formula = FConfig.Formula > 0 ? FConfig.Formula : TProcessaAcordo::SemFormula;
        c->MaxParcela = FConfig.MaxParcelas;
        c->TipoCarne = -1;
        if (FConfig.TipoCarne > 0) {
            TConsulta tipo(AliasPadrao);
            tipo.Preparar(QStringLiteral("select USAR_PARAMETROS, MAX_PARC from KOLT_TIPO_CARNE where REFERENCIAL = :R"));
            tipo.Vincular(QStringLiteral("R"), FConfig.TipoCarne);
            tipo.Executar();
            if (tipo.Proximo() && tipo.Valor(0).toString().trimmed().toUpper() == u"S") {
                c->MaxParcela = tipo.Valor(1).toInt();
                c->TipoCarne = FConfig.TipoCarne;
            }
        }
        c->MinValor = FConfig.ValorMinimo;
        c->MaxParcelaHonorarios = FConfig.ParcelasHonorarios;
        c->MinValorHonorarios = FLimites.ValMinHono;
        c->MaxParcelaGare = FConfig.ParcelasGare;
        c->MinValorGare = FLimites.ValMinGare;
        c->MaxParcelaTramitacoes = FConfig.ParcelasTramitacoes;
        c->MinValorTramitacoes = FLimites.ValMinTram;
        c->GarePagamento = FConfig.GarePagamento;
        c->TramitacoesPagamento = FConfig.TramitacoesPagamento;
        c->HonorariosPagamento = FConfig.HonorariosPagamento;
        return c;
    }

    // GARE, fees and court costs: the chosen number of instalments (at
    // most what the scheme offers), a month apart from the first date.
    void Esquemas(TProcessaAcordo &c)
    {
        const QDate d0 = FConfig.Vencimento;
        c.PreviaGare();
        if (c.PreviaGareParcelas() > 0) {
            c.SetGareParcelas(std::clamp(FConfig.ParcelasGare, 1, c.PreviaGareParcelas()));
            for (int i = 1; i <= c.GareParcelas(); ++i)
                c.SetGareVencimento(i, d0.addMonths(i - 1));
        }
        c.PreviaHonorarios();
        if (c.PreviaHonorariosParcelas() > 0) {
            c.SetHonorariosParcelas(std::clamp(FConfig.ParcelasHonorarios, 1, c.PreviaHonorariosParcelas()));
            for (int i = 1; i <= c.HonorariosParcelas(); ++i)
                c.SetHonorariosVencimento(i, d0.addMonths(i - 1));
        }
        c.PreviaTramitacoes();
        if (c.PreviaTramitacoesParcelas() > 0) {
            c.SetTramitacoesParcelas(std::clamp(FConfig.ParcelasTramitacoes, 1, c.PreviaTramitacoesParcelas()));
            for (int i = 1; i <= c.TramitacoesParcelas(); ++i)
                c.SetTramitacoesVencimento(i, d0.addMonths(i - 1));
        }
    }

    // The guides cancelled and the agreement written in one unit: a
    // failing agreement keeps the guides too. The units the writer and its
    // helpers open join this one without savepoints of their own: isolated,
    // this unit's savepoint is the one that undoes a failing agreement;
    // otherwise the chunk's undoing does.
    void Gravar(TProcessaAcordo &c, const QList<int> &dividas, const QList<int> &execucoes, const QString &id,
                bool isolado)
    {
        TTransacao unidade(AliasPadrao, isolado ? TTransacao::TAninhamento::PontoSalvamento
                                                : TTransacao::TAninhamento::SemPontoSalvamento);
        InternasSemPontoSalvamento(unidade);
        bool cancelou = false;
        if (FConfig.CancelarGuias)
            for (const int divida : dividas)
                if (ExisteGuiaQuitacao(divida)) {
                    CancelaGuiaDivida(divida);
                    cancelou = true;
                }
        c.GravaAcordo();
        unidade.Confirmar();
        if (cancelou)
            FResultado->Ocorrencias << QStringLiteral("Guias de quitação cancelada. ID Execução: ") + Lista(execucoes);
        FResultado->Acordos.append(c.ReferencialAcordo());
        FResultado->Ocorrencias << QStringLiteral("Acordo feito, ID Execução: ") + id;
    }

    const TConfigAcordoExecucao &FConfig;
    const TLimitesAcordoExecucao &FLimites;
    const TParametrosAcordo &FParametros;
    const QDateTime FHoje;
    TParcelamentoCarneNovo FParcelamento;
    const int FItensPorUnidade;
    int FIsolarAte = 0;   // the items before this position write isolated
    TResultadoAcordoExecucao *FResultado = nullptr;
};

// Agreements per commit of the run. The chunk's agreements send no
// savepoint (TAcordoDoLote::Isolado), so a larger chunk costs PostgreSQL
// nothing, and Firebird, which writes its changed pages at each commit,
// writes fewer.
constexpr int AcordosPorConfirmacao = 1000;

// A group of the grouped run: the processes of one inscription and module.
struct TGrupoInscricao
{
    QString Inscricao;
    QString Modulo;
    QList<int> Execucoes;
};

// An item of the run (one process, or the processes of one inscription and
// module) with the eligible debts of the processes it keeps.
struct TItemLote
{
    QList<int> Execucoes;   // the processes with debts, not excluded
    QList<int> Dividas;
    int Devedor = 0;
    double Total = 0;   // the debts' D010
    QStringList Excluidos;   // the log lines of processes left out of the group
};

// The run's items in the list's order: a process with a seized debt gets
// none (its log lines go to ocorrencias); grouped, the processes of one
// inscription and module join the first one's item.
QList<TGrupoInscricao> Grupos(const QList<TExecucaoListada> &lista, bool agrupar, QStringList &ocorrencias)
{
    QList<int> execucoes;
    for (const TExecucaoListada &linha : lista)
        execucoes.append(linha.Execucao);
    const QHash<int, QStringList> penhoras = Penhoras(execucoes);
    QList<TGrupoInscricao> grupos;
    QHash<QString, qsizetype> posicao;
    for (const TExecucaoListada &linha : lista) {
        if (penhoras.contains(linha.Execucao)) {
            ocorrencias << penhoras.value(linha.Execucao);
            continue;
        }
        const QString chave = linha.Inscricao + QLatin1Char('=') + linha.Modulo;
        if (agrupar && posicao.contains(chave)) {
            grupos[posicao.value(chave)].Execucoes.append(linha.Execucao);
            continue;
        }
        posicao.insert(chave, grupos.size());
        grupos.append({linha.Inscricao, linha.Modulo, {linha.Execucao}});
    }
    return grupos;
}

// The item's processes that keep eligible debts (as dividas gives them),
// with those debts. Grouped, a process with debts of another inscription is
// left out with its log line.
TItemLote Item(const TGrupoInscricao &grupo, bool agrupar, const QHash<int, QList<TDividaExecucao>> &dividas)
{
    TItemLote item;
    for (const int execucao : grupo.Execucoes) {
        const QList<TDividaExecucao> lidas = dividas.value(execucao);
        const bool outraInscricao = std::any_of(lidas.begin(), lidas.end(), [&](const TDividaExecucao &d) {
            return d.Inscricao != grupo.Inscricao;
        });
        if (agrupar && outraInscricao) {
            item.Excluidos << QStringLiteral("Processo de execução de ID %1 não pôde ser agrupado por inscrição por "
                                             "conter débitos de inscrições diferentes").arg(execucao);
            continue;
        }
        if (lidas.isEmpty())
            continue;
        item.Execucoes.append(execucao);
        for (const TDividaExecucao &d : lidas) {
            item.Dividas.append(d.Divida);
            item.Devedor = d.Devedor;
            item.Total += d.Valor;
        }
    }
    return item;
}

// The item as its debts stand now: an earlier item may have taken some (a
// process listed once per inscription).
TItemLote LerItem(const TGrupoInscricao &grupo, bool agrupar)
{
    return Item(grupo, agrupar, DividasDoItem(grupo.Execucoes));
}

// The debts the items would take, each once, for one run of the debt
// updater before the items.
QList<int> DividasDosItens(const QList<TGrupoInscricao> &grupos, bool agrupar)
{
    QList<int> execucoes;
    for (const TGrupoInscricao &grupo : grupos)
        execucoes.append(grupo.Execucoes);
    const QHash<int, QList<TDividaExecucao>> lidas = DividasExecucoes(execucoes);
    QList<int> dividas;
    QSet<int> vistas;
    for (const TGrupoInscricao &grupo : grupos)
        for (const int divida : Item(grupo, agrupar, lidas).Dividas)
            if (!vistas.contains(divida)) {
                vistas.insert(divida);
                dividas.append(divida);
            }
    return dividas;
}

} // namespace acordoPorLoteExecucao

const QString TAcordoPorLoteExecucao::FiltroExecucoes = QStringLiteral(
    "((D012 is NULL) or (D012 = 0)) and D016 <> 'N' and D009 > 0 and ((D029 = 0) or (D029 = 2))");

TLimitesAcordoExecucao TLimitesAcordoExecucao::Ler()
{
    using namespace acordoPorLoteExecucao;
    TLimitesAcordoExecucao l;
    l.ValMinExec = Texto(QStringLiteral("MIVAL_EE"), QStringLiteral("0")).toDouble();
    l.MaxParExec = Texto(QStringLiteral("NPARC_EE"), QStringLiteral("1")).toInt();
    l.MaxParHono = Texto(QStringLiteral("NPARC_HO"), QStringLiteral("1")).toInt();
    l.MaxParGARE = Texto(QStringLiteral("NPARC_GA"), QStringLiteral("1")).toInt();
    l.MaxParTram = Texto(QStringLiteral("NPARC_TR"), QStringLiteral("1")).toInt();
    l.ValMinHono = Texto(QStringLiteral("MIVAL_HO"), QStringLiteral("0")).toDouble();
    l.ValMinGare = Texto(QStringLiteral("MIVAL_GA"), QStringLiteral("0")).toDouble();
    l.ValMinTram = Texto(QStringLiteral("MIVAL_TR"), QStringLiteral("0")).toDouble();
    l.GarePgto = Texto(QStringLiteral("GAREPGTO"), QStringLiteral("0")).toInt();
    l.TramPgto = Texto(QStringLiteral("TRAMPGTO"), QStringLiteral("0")).toInt();
    l.HonoPgto = Texto(QStringLiteral("HONOPGTO"), QStringLiteral("0")).toInt();
    return l;
}

TConfigAcordoExecucao TConfigAcordoExecucao::Padrao(const TLimitesAcordoExecucao &limites, const QDate &vencimento)
{
    auto forma = [](int parametro) {
        return parametro > 0 ? TFormaPagamento(std::min(parametro - 1, 2)) : TFormaPagamento::fpCarne;
    };
    TConfigAcordoExecucao c;
    c.ValorMinimo = limites.ValMinExec;
    c.MaxParcelas = limites.MaxParExec;
    c.MinParcelas = 1;
    c.ParcelasHonorarios = limites.MaxParHono;
    c.ParcelasTramitacoes = limites.MaxParTram;
    c.ParcelasGare = limites.MaxParGARE;
    c.Vencimento = vencimento;
    c.GarePagamento = forma(limites.GarePgto);
    c.TramitacoesPagamento = forma(limites.TramPgto);
    c.HonorariosPagamento = forma(limites.HonoPgto);
    return c;
}

TFalhaConfigExecucao TAcordoPorLoteExecucao::Validar(const TConfigAcordoExecucao &config,
                                                     const TLimitesAcordoExecucao &limites)
{
    using C = TCampoConfigExecucao;
    if (config.Processo.trimmed().isEmpty())
        return {C::Processo, QStringLiteral("É obrigatório informar um número de processo.")};
    if (!(config.ValorMinimo > 0))
        return {C::ValorMinimo, QStringLiteral("Valor mínimo da parcela para acordo deve ser maior do que 0 (Zero).")};
    if (config.MinParcelas < 1)
        return {C::MinParcelas, QStringLiteral("Mínimo de parcelas para o acordo deve ser maior ou igual a 1 (Um).")};
    if (config.MaxParcelas > limites.MaxParExec)
        return {C::MaxParcelas,
                QStringLiteral("Máximo de parcelas para o acordo não pode ser maior do que %1.").arg(limites.MaxParExec)};
    if (config.MinParcelas > config.MaxParcelas)
        return {C::MinParcelas, QStringLiteral("Mínimo de parcelas para o acordo não pode ser maior do que o número "
                                               "máximo de parcelas.")};
    if (config.HonorariosPagamento == TFormaPagamento::fpCarne) {
        if (config.ParcelasHonorarios > limites.MaxParHono)
            return {C::ParcelasHonorarios, QStringLiteral("Máximo de parcelas para o parcelamento de Honorário não pode "
                                                          "ser maior do que %1.").arg(limites.MaxParHono)};
        if (config.ParcelasHonorarios < 1)
            return {C::ParcelasHonorarios, QStringLiteral("Mínimo de parcelas para o parcelamento de Honorário deve ser "
                                                          "maior ou igual a 1 (Um).")};
    }
    return {};
}

QList<TExecucaoListada> TAcordoPorLoteExecucao::ListarExecucoes(const QString &condicao)
{
    QList<TExecucaoListada> lista;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select A.ID_EXECUCAO, A.D019, A.D001, max(E.PR_EXECUCAO_ANO), max(E.PR_EXECUCAO) "
                                     "from KOLT_LDIVIDA A join KOLT_EXECUCAO E on (E.ID_EXECUCAO = A.ID_EXECUCAO) "
                                     "where (%1) and E.ID_EXECUCAO is not null and ((A.D012 is NULL) or (A.D012 = 0)) "
                                     "and A.D016 <> 'N' and ((A.D029 = 0) or (A.D029 = 2)) "
                                     "group by A.ID_EXECUCAO, A.D019, A.D001 order by 5, 4, 1, 2, 3")
                          .arg(condicao.trimmed().isEmpty() ? QStringLiteral("1 = 1") : condicao));
    consulta.Executar();
    while (consulta.Proximo())
        lista.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString().trimmed(), consulta.Valor(2).toString().trimmed()});
    return lista;
}

int TAcordoPorLoteExecucao::TotalParcelas(const QList<int> &execucoes, double minimo, int maxParcelas)
{
    using namespace acordoPorLoteExecucao;
    if (execucoes.isEmpty())
        return 0;
    double total = 0;
    const QHash<int, QList<TDividaExecucao>> dividas = DividasExecucoes(execucoes);
    for (auto it = dividas.cbegin(); it != dividas.cend(); ++it)
        for (const TDividaExecucao &d : it.value())
            total += d.Valor;
    return Parcelas(total, minimo, maxParcelas);
}

TAcordoPorLoteExecucao::TAcordoPorLoteExecucao(IControleProgresso *progresso)
    : FProgresso(progresso)
{
}

TResultadoAcordoExecucao TAcordoPorLoteExecucao::Gerar(const QList<TExecucaoListada> &lista,
                                                       const TConfigAcordoExecucao &config,
                                                       const TLimitesAcordoExecucao &limites)
{
    using namespace acordoPorLoteExecucao;
    TResultadoAcordoExecucao r;
    const TParametrosAcordo parametros = TParametrosAcordo::Ler();
    TAcordoDoLote acordo(config, limites, parametros, AcordosPorConfirmacao);
    r.Ocorrencias << QStringLiteral("Processo de criação de acordo em lote iniciado - ") + Hora();

    const QList<TGrupoInscricao> itens = Grupos(lista, config.Agrupar, r.Ocorrencias);
    // The debts of every item brought up to date in one run of the updater
    // (the formula compiled once); when that run fails it leaves nothing,
    // and each item updates its own debts as it comes, so that the failing
    // one ends the run after the agreements before it.
    bool atualizarPorItem = false;
    {
        try {
            TAcordoPorLote::AtualizarDividas(DividasDosItens(itens, config.Agrupar));
        } catch (const EAbortado &) {
            throw;
        } catch (const EKoltErro &) {
            atualizarPorItem = true;
        }
    }

    auto trabalho = [&](int i) {
        // The debts as they stand now: an earlier item may have taken some
        // (a process listed once per inscription).
        TItemLote item = LerItem(itens.at(i), config.Agrupar);
        // The item's log lines join the run's once its unit is confirmed:
        // a chunk undone runs its items again.
        TResultadoAcordoExecucao doItem;
        doItem.Ocorrencias = item.Excluidos;
        TTransacao unidade(AliasPadrao, TTransacao::TAninhamento::SemPontoSalvamento);
        if (!item.Dividas.isEmpty()) {
            if (atualizarPorItem) {
                try {
                    TAcordoPorLote::AtualizarDividas(item.Dividas);
                } catch (const EKoltErro &erro) {
                    r.Erros << erro.Mensagem() << QString();
                    throw;
                }
                // The totals as the update left them.
                item = LerItem(itens.at(i), config.Agrupar);
            }
            const QString id = Lista(item.Execucoes);
            const int n = Parcelas(item.Total, config.ValorMinimo, config.MaxParcelas);
            if (n < 1)
                doItem.Erros << (config.Agrupar ? QStringLiteral("ID de Execução: ") : QStringLiteral("ID Execução: ")) + id
                                    + QStringLiteral(" - Valor total da execução menor do que o valor mínimo para acordo.");
            else
                acordo.Executar(i, item.Dividas, item.Execucoes, item.Devedor, n, id, doItem);
        }
        unidade.AposConfirmar([&r, doItem] {
            r.Ocorrencias << doItem.Ocorrencias;
            r.Erros << doItem.Erros;
            r.Acordos << doItem.Acordos;
        });
        unidade.Confirmar();
    };

    TExecucaoLote lote(AliasPadrao, FProgresso);
    // A failing debt update ends the run; the agreements made stay.
    lote.PararNaPrimeiraRecusa(true);
    // Each agreement is kept or refused alone (see TAcordoDoLote::Isolado);
    // the commits go in chunks so that the disk is not waited on once per
    // process.
    lote.ConfirmarACada(AcordosPorConfirmacao);
    lote.Executar(
        int(itens.size()), QStringLiteral("Gerando acordos"),
        [&](int i) { return QStringLiteral("Execução %1").arg(Lista(itens.at(i).Execucoes)); }, trabalho);
    if (!lote.Recusas().isEmpty())
        throw EKoltErro(lote.Recusas().first().Motivo);
    r.Ocorrencias << QStringLiteral("Processo de criação de acordo em lote concluído - ") + Hora();
    return r;
}
