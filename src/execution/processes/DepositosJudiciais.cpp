#include "DepositosJudiciais.h"

#include "AtualizadorDivida.h"
#include "AjudaExecucao.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroPadrao.h"
#include "Calculo.h"
#include "Dialeto.h"
#include "CatalogoBanco.h"
#include "Constantes.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "Fabricas.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "GeraLote.h"
#include "LoteSQL.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "QuitacaoPorProcesso.h"
#include "ServicosDicionario.h"
#include "dmValoresExecucao.h"

#include <QHash>
#include <QMetaType>
#include <QSet>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace {

const QString dj_Problemas = QStringLiteral("Os seguintes problemas foram encontrados:\n");
const QString dj_TituloProblemas = QStringLiteral("Informação");

constexpr int dj_Inativo = 0;
constexpr int dj_Ativo = 1;
constexpr int dj_AguardandoGuia = 2;

constexpr int dj_TipoDeposito = 0;
constexpr int dj_TipoDeducao = 1;

constexpr int dj_ContaHonorarios = 21;
constexpr int dj_ContaTramitacoes = 22;
constexpr int dj_ContaGare = 23;
constexpr int dj_ContaGru = 24;

// Keys reach SQL bound, at most a hundred a statement (see TConsultaGrupos).
constexpr int dj_Grupo = 100;

QVariant dj_IntNulo(int valor)
{
    return valor > 0 ? QVariant(valor) : QVariant(QMetaType::fromType<int>());
}

// A paid share c taken of what is still unpaid of f.
double dj_Combinar(double f, double c)
{
    return f + c * (1 - f);
}

// A debt's paid fraction: above 0.99999999 it is whole.
double dj_FracaoDivida(double f)
{
    return std::abs(f) > 0.99999999 ? 1.0 : f;
}

QString dj_Texto(const QList<int> &numeros)
{
    QStringList textos;
    for (const int n : numeros)
        textos.append(QString::number(n));
    return textos.join(QLatin1Char(','));
}

void dj_Recusar(const QString &problemas)
{
    throw ERecusa(dj_TituloProblemas, dj_Problemas + problemas);
}

// Read once per batch (LidoNoLote): a run recomputes the fractions of
// thousands of agreements under the same parameters.
QString dj_Parametro(const QString &nome, const QString &padrao)
{
    return LidoNoLote(QStringLiteral("parametro:KOLT:%1:%2").arg(nome, padrao), [&] {
               return QVariant(ParametroValor(nome, QStringLiteral("KOLT"), padrao).toString().trimmed());
           }).toString();
}

// " in (...)" after the column, the keys of one group: the marker that
// TConsultaGrupos turns into the group's placeholders. A statement that
// names the group several times gives each its own prefix.
QString dj_Em(const QString &coluna, const QString &prefixo = QStringLiteral("K"))
{
    return QStringLiteral("%1 in ({%2})").arg(coluna, prefixo);
}

// The placeholders a group of keys is sent in: a hundred at a time, and a
// shorter list (or the last group) in the smallest of 1, 10 or 100 that
// holds it, repeating its last key, so that a list of one key binds one and
// each statement has at most three texts.
int dj_TamanhoGrupo(qsizetype restantes)
{
    for (const int tamanho : {1, 10})
        if (restantes <= tamanho)
            return tamanho;
    return dj_Grupo;
}

// A statement over lists of keys, whose text names the group by dj_Em:
// run once per group, prepared once per group size.
class TConsultaGrupos
{
public:
    explicit TConsultaGrupos(const QString &sql, const QStringList &prefixos = {QStringLiteral("K")})
        : FSql(sql)
        , FPrefixos(prefixos)
    {
    }

    // A parameter besides the keys, bound on every run.
    void Vincular(const QString &nome, const QVariant &valor) { FOutros.append({nome, valor}); }

    // Runs the statement once per group of the keys; lerLinha reads each
    // row of the results.
    template <class TLer>
    void PorGrupos(const QList<int> &chaves, TLer lerLinha)
    {
        for (qsizetype inicio = 0; inicio < chaves.size(); inicio += dj_Grupo) {
            TConsulta &consulta = Grupo(chaves, inicio);
            consulta.Executar();
            while (consulta.Proximo())
                lerLinha(consulta);
        }
    }

    // Runs the change once per group of the keys.
    void ExecutarPorGrupos(const QList<int> &chaves)
    {
        for (qsizetype inicio = 0; inicio < chaves.size(); inicio += dj_Grupo)
            Grupo(chaves, inicio).Executar();
    }

private:
    // The statement of the group from inicio, its keys bound.
    TConsulta &Grupo(const QList<int> &chaves, qsizetype inicio)
    {
        const int tamanho = dj_TamanhoGrupo(chaves.size() - inicio);
        std::unique_ptr<TConsulta> &consulta = FConsultas[tamanho];
        if (!consulta) {
            QString sql = FSql;
            for (const QString &prefixo : FPrefixos) {
                QStringList nomes;
                for (int i = 0; i < tamanho; ++i)
                    nomes.append(QStringLiteral(":%1%2").arg(prefixo).arg(i));
                sql.replace(QStringLiteral("{%1}").arg(prefixo), nomes.join(QStringLiteral(", ")));
            }
            consulta = std::make_unique<TConsulta>(AliasPadrao);
            consulta->Preparar(sql);
        }
        const qsizetype fim = std::min<qsizetype>(inicio + tamanho, chaves.size());
        for (const QString &prefixo : FPrefixos)
            for (int i = 0; i < tamanho; ++i)
                consulta->Vincular(QStringLiteral("%1%2").arg(prefixo).arg(i),
                                   chaves.at(std::min<qsizetype>(inicio + i, fim - 1)));
        for (const auto &[nome, valor] : std::as_const(FOutros))
            consulta->Vincular(nome, valor);
        return *consulta;
    }

    QString FSql;
    QStringList FPrefixos;
    QList<std::pair<QString, QVariant>> FOutros;
    std::map<int, std::unique_ptr<TConsulta>> FConsultas;
};

// The session's module is KOLT for the length of a call.
class TModuloKolt
{
public:
    TModuloKolt()
        : FAnterior(Info.Modulo)
    {
        Info.Modulo = QStringLiteral("KOLT");
    }
    ~TModuloKolt() { Info.Modulo = FAnterior; }
    TModuloKolt(const TModuloKolt &) = delete;
    TModuloKolt &operator=(const TModuloKolt &) = delete;

private:
    QString FAnterior;
};

// The debt updater over the debts to a date, with the module's execution
// formula (FORMEXEC) or the one an earlier update of the same operation
// used. Without a registered updater or an update formula nothing changes.
class TAtualizacaoDividas
{
public:
    void Atualizar(const QList<int> &dividas, const QDateTime &data)
    {
        if (dividas.isEmpty() || !TFabrica<IAtualizaDivida>::Registrada())
            return;
        const std::unique_ptr<IAtualizaDivida> atualizador = TFabrica<IAtualizaDivida>::Criar();
        atualizador->SetExibeForm(false);
        atualizador->SetCalculoObrigatorio(true);
        const int formula = FFormula > 0 ? FFormula : TParametrosDividas::Ler().FormulaExecucao;
        if (formula > 0)
            atualizador->SetFormulaPadrao(formula);
        atualizador->SetConcatenacaoD000(dj_Texto(dividas));
        try {
            atualizador->Preparar(data);
        } catch (const ESemFormula &) {
            return;
        }
        atualizador->Calcular();
        if (atualizador->FormulaUsada() > 0)
            FFormula = atualizador->FormulaUsada();
    }

    void RecalcularD010(const QList<int> &dividas)
    {
        if (dividas.isEmpty() || !TFabrica<IAtualizaDivida>::Registrada())
            return;
        const std::unique_ptr<IAtualizaDivida> atualizador = TFabrica<IAtualizaDivida>::Criar();
        atualizador->SetExibeForm(false);
        atualizador->SetConcatenacaoD000(dj_Texto(dividas));
        atualizador->CalcularD010();
    }

private:
    int FFormula = 0;
};

QDateTime dj_DataDeTrabalho()
{
    return QDateTime(Info.Data.isValid() ? Info.Data : ServerNow().date(), QTime(0, 0));
}

// A deposit as stored, with the sums of its movements by kind.
struct TDepositoLido
{
    int Id = 0;
    int Execucao = 0;
    int Mestre = 0;
    int Status = 0;
    int Tipo = 0;
    QDateTime Data;
    double Valor = 0;
    double ParteDivida = 0;
    double ParteHonorarios = 0;
    double ParteDespesas = 0;
};

std::optional<TDepositoLido> dj_LerDeposito(int id)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select D.ID_EXECUCAO, D.ID_DEPOSITO_MESTRE, D.ST_DEPOSITO_JUDICIAL, D.TP_DEPOSITO_JUDICIAL, "
        "D.DT_DEPOSITO_JUDICIAL, D.VL_DEPOSITO_JUDICIAL, "
        "(select sum(case when M.TP_LANCAMENTO = 0 then M.VL_CONTA else 0 end) from KOLT_DEPOSITOS_JUDICIAIS_MOV M "
        "where M.ID_DEPOSITO_JUDICIAL = D.ID_DEPOSITO_JUDICIAL), "
        "(select sum(case when M.TP_LANCAMENTO = 1 then M.VL_CONTA else 0 end) from KOLT_DEPOSITOS_JUDICIAIS_MOV M "
        "where M.ID_DEPOSITO_JUDICIAL = D.ID_DEPOSITO_JUDICIAL), "
        "(select sum(case when M.TP_LANCAMENTO = 2 then M.VL_CONTA else 0 end) from KOLT_DEPOSITOS_JUDICIAIS_MOV M "
        "where M.ID_DEPOSITO_JUDICIAL = D.ID_DEPOSITO_JUDICIAL) "
        "from KOLT_DEPOSITOS_JUDICIAIS D where D.ID_DEPOSITO_JUDICIAL = :ID"));
    consulta.Vincular(QStringLiteral("ID"), id);
    consulta.Executar();
    if (!consulta.Proximo())
        return std::nullopt;
    TDepositoLido d;
    d.Id = id;
    d.Execucao = InteiroOuZero(consulta.Valor(0));
    d.Mestre = InteiroOuZero(consulta.Valor(1));
    d.Status = InteiroOuZero(consulta.Valor(2));
    d.Tipo = InteiroOuZero(consulta.Valor(3));
    d.Data = consulta.Valor(4).toDateTime();
    d.Valor = NumeroOuZero(consulta.Valor(5));
    d.ParteDivida = NumeroOuZero(consulta.Valor(6));
    d.ParteHonorarios = NumeroOuZero(consulta.Valor(7));
    d.ParteDespesas = NumeroOuZero(consulta.Valor(8));
    if (d.ParteDivida == 0 && d.ParteHonorarios == 0 && d.ParteDespesas == 0)
        d.ParteDivida = d.Valor;
    return d;
}

// The debts of a process by year, then key.
QList<int> dj_DividasProcesso(int execucao)
{
    return InteirosSQL(AliasPadrao,
                       QStringLiteral("select D000 from KOLT_LDIVIDA where ID_EXECUCAO = :EXECUCAO order by D004, D000"),
                       {{QStringLiteral("EXECUCAO"), execucao}});
}

// The group of a deposit: its master's key.
int dj_Mestre(const TDepositoLido &deposito)
{
    return deposito.Mestre > 0 ? deposito.Mestre : deposito.Id;
}

void dj_StatusGrupo(int mestre, int status)
{
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_DEPOSITOS_JUDICIAIS set ST_DEPOSITO_JUDICIAL = :STATUS "
                               "where ID_DEPOSITO_JUDICIAL = :MESTRE or ID_DEPOSITO_MESTRE = :GRUPO"),
                {{QStringLiteral("STATUS"), status}, {QStringLiteral("MESTRE"), mestre}, {QStringLiteral("GRUPO"), mestre}});
}

// A debt's paid fraction written: capped at 1, and 1 settles it (status 3,
// with change memory).
void dj_GravarFracaoDivida(int divida, double fracao, const QVariant &statusAnterior)
{
    const double f = std::min(fracao, 1.0);
    const bool quitada = RoundDec(f, 15) >= 1;
    if (quitada && InteiroOuZero(statusAnterior) != 3)
        TF_Mem::AdicionarMemoria(QStringLiteral("KOLT_LDIVIDA_M"), divida, QString(), QStringLiteral("3"),
                                 TextoMemoria(statusAnterior), QStringLiteral("D029"));
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_LDIVIDA set D038 = :FRACAO, "
                               "D029 = case when :QUITADA = 1 then 3 else D029 end where D000 = :DIVIDA"),
                {{QStringLiteral("FRACAO"), f}, {QStringLiteral("QUITADA"), quitada ? 1 : 0}, {QStringLiteral("DIVIDA"), divida}});
}

// A debt as the distribution reads it, under its lock.
struct TDividaLida
{
    int Divida = 0;
    double Valor = 0;
    double Fracao = 0;
    QVariant Status;
    double Multa = 0;
    double Juros = 0;
    double Correcao = 0;
};

// The debts as the distribution reads them, their rows locked, a group of
// keys a statement; a key without a row is left out.
QHash<int, TDividaLida> dj_TravarDividasLidas(const QList<int> &dividas)
{
    QHash<int, TDividaLida> lidas;
    TConsultaGrupos trava(QStringLiteral("select D000, D010, D038, D029, D034, D035, D036 from KOLT_LDIVIDA where ")
                          + dj_Em(QStringLiteral("D000")) + TDialeto::DaConexao(AliasPadrao).TravaLinha());
    trava.PorGrupos(dividas, [&](TConsulta &c) {
        const int divida = c.Valor(0).toInt();
        lidas.insert(divida, TDividaLida{divida, NumeroOuZero(c.Valor(1)), NumeroOuZero(c.Valor(2)), c.Valor(3),
                                         NumeroOuZero(c.Valor(4)), NumeroOuZero(c.Valor(5)), NumeroOuZero(c.Valor(6))});
    });
    return lidas;
}

// The debts ordered by year, then key.
QList<int> dj_PorAno(const QList<int> &dividas)
{
    QHash<int, int> anos;
    TConsultaGrupos consulta(QStringLiteral("select D000, D004 from KOLT_LDIVIDA where ") + dj_Em(QStringLiteral("D000")));
    consulta.PorGrupos(dividas, [&](TConsulta &c) { anos.insert(c.Valor(0).toInt(), InteiroOuZero(c.Valor(1))); });
    QList<int> ordenadas;
    QSet<int> vistas;
    for (const int d : dividas)
        if (anos.contains(d) && !vistas.contains(d)) {
            vistas.insert(d);
            ordenadas.append(d);
        }
    std::stable_sort(ordenadas.begin(), ordenadas.end(), [&](int a, int b) {
        return anos.value(a) != anos.value(b) ? anos.value(a) < anos.value(b) : a < b;
    });
    return ordenadas;
}

// Whether a debt, as read under its lock, takes no part of a deposit for
// its status: paid, cancelled or suspended (perhaps by another station
// since the process's debts were listed).
bool dj_ForaDaDistribuicao(const QVariant &status)
{
    const int s = InteiroOuZero(status);
    return s == 3 || s == 4 || s == 6;
}

// The debt part of the deposit spread over its debts by year: each takes
// what is left up to its updated value; the fraction rows record it. A debt
// paid, cancelled or suspended when read under its lock takes nothing and
// is never marked paid; with recusar, a debt part that found no debt to
// take it because of those statuses refuses the deposit, naming each debt
// and its status.
void dj_Distribuir(const TDepositoLido &deposito, const QList<int> &dividas, TAtualizacaoDividas &atualizacao,
                   bool recusar)
{
    const QList<int> ordenadas = dj_PorAno(dividas);
    atualizacao.Atualizar(ordenadas, deposito.Data);
    double restante = deposito.ParteDivida;
    bool algumaAberta = false;
    TConsulta linha(AliasPadrao);
    linha.Preparar(QStringLiteral(
        "update KOLT_DEPOSITOS_JUDICIAIS_FRACAO set FRACAO_PAGA = :FRACAO, VALOR_PAGO = :PAGO, "
        "VALOR_CORRECAO = :CORRECAO, VALOR_MULTA = :MULTA, VALOR_JUROS = :JUROS, VALOR_DIVIDA = :VALOR "
        "where ID_DEPOSITO_JUDICIAL = :DEPOSITO and ID_DIVIDA = :DIVIDA"));
    // Each debt is written once, after its own read: all are read, under
    // their locks, before the first is written.
    const QHash<int, TDividaLida> lidas = dj_TravarDividasLidas(ordenadas);
    QString recusadas;   // the debts passed over for their status, with it
    bool distribuido = false;
    for (const int chave : ordenadas) {
        const auto divida = lidas.constFind(chave);
        if (divida == lidas.cend())
            continue;
        const double v = divida->Valor;
        const double f = divida->Fracao;
        double fracaoPaga = 0;
        double pago = 0;
        std::optional<double> nova;
        const bool foraPeloStatus = dj_ForaDaDistribuicao(divida->Status);
        if (foraPeloStatus && restante > 0)
            recusadas += QStringLiteral("Dívida %1: %2\n")
                             .arg(chave)
                             .arg(vt_Status_DividaAtiva.Texto(InteiroOuZero(divida->Status)));
        if (restante <= 0 || f >= 1 || foraPeloStatus || v <= 0) {
            algumaAberta = algumaAberta || f < 1;
        } else if (restante >= v) {
            fracaoPaga = 1 - f;
            pago = v;
            nova = 1.0;
            restante -= v;
        } else {
            fracaoPaga = restante / v;
            pago = restante;
            nova = dj_FracaoDivida(dj_Combinar(f, restante / v));
            restante = 0;
        }
        linha.Vincular(QStringLiteral("FRACAO"), fracaoPaga);
        linha.Vincular(QStringLiteral("PAGO"), pago);
        linha.Vincular(QStringLiteral("CORRECAO"), divida->Correcao);
        linha.Vincular(QStringLiteral("MULTA"), divida->Multa);
        linha.Vincular(QStringLiteral("JUROS"), divida->Juros);
        linha.Vincular(QStringLiteral("VALOR"), v);
        linha.Vincular(QStringLiteral("DEPOSITO"), deposito.Id);
        linha.Vincular(QStringLiteral("DIVIDA"), chave);
        linha.Executar();
        if (nova) {
            dj_GravarFracaoDivida(chave, *nova, divida->Status);
            algumaAberta = algumaAberta || *nova < 1;
            distribuido = true;
        }
    }
    if (recusar && !distribuido && !recusadas.isEmpty() && deposito.ParteDivida > 0)
        dj_Recusar(QStringLiteral("Nenhuma dívida pode receber o depósito:\n") + recusadas);
    if (algumaAberta)
        atualizacao.Atualizar(ordenadas, dj_DataDeTrabalho());
}

// The fee and court-cost fractions of the process raised by what the
// deposit paid of them.
void dj_ElevarHonoDespesas(const TDepositoLido &deposito)
{
    TdmValoresExecucao valores;
    valores.Carregar(QLatin1Char(','), QString::number(deposito.Execucao));
    const double honorarios = valores.ValorHonorarios(deposito.Execucao);
    const double despesas = valores.ValorDespesas(deposito.Execucao);
    const double parteHono = honorarios > 0 ? deposito.ParteHonorarios / honorarios : 0;
    double parteDespesas = 0;
    double parteGare = 0;
    double parteGru = 0;
    if (despesas > 0) {
        parteDespesas = deposito.ParteDespesas / despesas;
        if (valores.ValorDespesaConta(deposito.Execucao, dj_ContaGare, false) > 0)
            parteGare = parteDespesas;
        if (valores.ValorDespesaConta(deposito.Execucao, dj_ContaGru, false) > 0)
            parteGru = parteDespesas;
    }
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set "
                               "FRACAO_HONO = coalesce(FRACAO_HONO, 0) + :HONO * (1 - coalesce(FRACAO_HONO, 0)), "
                               "FRACAO_GARE = coalesce(FRACAO_GARE, 0) + :GARE * (1 - coalesce(FRACAO_GARE, 0)), "
                               "FRACAO_GRU = coalesce(FRACAO_GRU, 0) + :GRU * (1 - coalesce(FRACAO_GRU, 0)) "
                               "where ID_EXECUCAO = :EXECUCAO"),
                {{QStringLiteral("HONO"), parteHono},
                 {QStringLiteral("GARE"), parteGare},
                 {QStringLiteral("GRU"), parteGru},
                 {QStringLiteral("EXECUCAO"), deposito.Execucao}});
    if (despesas > 0)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_EXECUCAO_TRAMITACAO set "
                                   "FRACAO_PAGA = coalesce(FRACAO_PAGA, 0) + :PARTE * (1 - coalesce(FRACAO_PAGA, 0)) "
                                   "where ID_EXECUCAO = :EXECUCAO and DT_LANCAMENTO <= :DATA"),
                    {{QStringLiteral("PARTE"), parteDespesas},
                     {QStringLiteral("EXECUCAO"), deposito.Execucao},
                     {QStringLiteral("DATA"), deposito.Data}});
}

// The process's row locked, before its fractions or its debts' are read
// for rewriting: two stations recording on one process take turns.
void dj_TravarProcesso(int execucao)
{
    if (execucao > 0)
        TravarLinha(AliasPadrao, QStringLiteral("KOLT_EXECUCAO"), {QStringLiteral("ID_EXECUCAO")},
                    {{QStringLiteral("ID_EXECUCAO"), execucao}});
}

// ---------------------------------------------------------------------
// Carnês of agreements and the shares they paid.

enum class TTipoCarne { Principal, Honorario, Gare, Tramitacao, Gru, Outro };
enum class TModoFracao { Carne, Parcela, Rateio };

TTipoCarne dj_TipoCarne(int tipo)
{
    if (tipo == 0 || tipo == 1 || (tipo >= 20 && tipo <= 99))
        return TTipoCarne::Principal;
    switch (tipo) {
    case 6: return TTipoCarne::Honorario;
    case 7: return TTipoCarne::Tramitacao;
    case 8: return TTipoCarne::Gare;
    case 11: return TTipoCarne::Gru;
    default: return TTipoCarne::Outro;
    }
}

// Stored modes: 0 and 1 a carnê of its own, 2 with the first instalment,
// 3 spread over the instalments; any other as a carnê of its own.
TModoFracao dj_Modo(const QVariant &valor, int padrao)
{
    const int modo = ValorNulo(valor) ? padrao : valor.toInt();
    if (modo == 2)
        return TModoFracao::Parcela;
    if (modo == 3)
        return TModoFracao::Rateio;
    return TModoFracao::Carne;
}

struct TCarneAcordo
{
    int Referencial = 0;
    TTipoCarne Tipo = TTipoCarne::Outro;
    QVariant Aviso;
    int Status = 0;
    int Anterior = 0;
    QDateTime Criacao;
    TModoFracao Hono = TModoFracao::Carne;
    TModoFracao Gare = TModoFracao::Carne;
    TModoFracao Gru = TModoFracao::Carne;
    TModoFracao Tram = TModoFracao::Rateio;
    // The share of its instalments paid (4, 5, 6 or 12), when read with it
    // (dj_CarnesAcordo comFracao); negative when not.
    double Fracao = -1;
};

const QString dj_ColunasCarne = QStringLiteral(
    "C.REFERENCIAL, C.TIPO_CARNE, C.AVISO, C.STATUS, C.CARNE_ANTERIOR, C.DATA_CRIACAO, C.HONO, C.GARE, C.GRU, C.TRAM");

TCarneAcordo dj_LerCarne(const TConsulta &c, bool complementar)
{
    TCarneAcordo carne;
    carne.Referencial = c.Valor(0).toInt();
    carne.Tipo = dj_TipoCarne(InteiroOuZero(c.Valor(1)));
    carne.Aviso = c.Valor(2);
    carne.Status = InteiroOuZero(c.Valor(3));
    carne.Anterior = InteiroOuZero(c.Valor(4));
    carne.Criacao = c.Valor(5).toDateTime();
    carne.Hono = dj_Modo(c.Valor(6), 0);
    carne.Gare = dj_Modo(c.Valor(7), 0);
    carne.Gru = dj_Modo(c.Valor(8), 0);
    carne.Tram = complementar ? TModoFracao::Rateio : dj_Modo(c.Valor(9), 3);
    return carne;
}

// The carnê and its complementary carnês (without the cancelled ones unless
// todos, but with the carnê itself when proprio): the main first, then by
// creation date and key. comFracao reads each one's paid share of its
// instalments with it, in the same statement.
QList<TCarneAcordo> dj_CarnesAcordo(int carne, bool todos, bool comFracao = false, bool proprio = false)
{
    const QString fracao = comFracao ? QStringLiteral(
                                           ", (select count(*) from KOLT_PARCELAS P where P.REFERENCIAL_CARNE = C.REFERENCIAL), "
                                           "(select count(*) from KOLT_PARCELAS P where P.REFERENCIAL_CARNE = C.REFERENCIAL "
                                           "and P.STATUS in (4, 5, 6, 12))")
                                     : QString();
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select %1%2 from KOLT_CARNES C "
                                     "where (C.REFERENCIAL = :CARNE or C.CARNE_ANTERIOR = :COMPLEMENTO) "
                                     "and (:TODOS = 1 or C.STATUS <> 6 or C.REFERENCIAL = :PROPRIO) "
                                     "order by case when C.REFERENCIAL = :PRIMEIRO then 0 else 1 end, "
                                     "C.DATA_CRIACAO, C.REFERENCIAL")
                          .arg(dj_ColunasCarne, fracao));
    consulta.Vincular(QStringLiteral("CARNE"), carne);
    consulta.Vincular(QStringLiteral("COMPLEMENTO"), carne);
    consulta.Vincular(QStringLiteral("TODOS"), todos ? 1 : 0);
    consulta.Vincular(QStringLiteral("PROPRIO"), proprio ? carne : 0);
    consulta.Vincular(QStringLiteral("PRIMEIRO"), carne);
    consulta.Executar();
    QList<TCarneAcordo> carnes;
    while (consulta.Proximo()) {
        TCarneAcordo lido = dj_LerCarne(consulta, consulta.Valor(0).toInt() != carne);
        if (comFracao) {
            const int parcelas = InteiroOuZero(consulta.Valor(10));
            lido.Fracao = parcelas == 0 ? 0.0 : double(InteiroOuZero(consulta.Valor(11))) / parcelas;
        }
        carnes.append(lido);
    }
    return carnes;
}

// The carnês named in a process's agreement history, by creation date and
// key.
QList<TCarneAcordo> dj_CarnesExecucao(int execucao)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select %1 from KOLT_CARNES C where C.REFERENCIAL in "
                                     "(select H.REF_ACORDO from KOLT_ACORDOS_HISTORICO H where H.ID_EXECUCAO = :EXECUCAO) "
                                     "order by C.DATA_CRIACAO, C.REFERENCIAL")
                          .arg(dj_ColunasCarne));
    consulta.Vincular(QStringLiteral("EXECUCAO"), execucao);
    consulta.Executar();
    QList<TCarneAcordo> carnes;
    while (consulta.Proximo())
        carnes.append(dj_LerCarne(consulta, InteiroOuZero(consulta.Valor(4)) > 0));
    return carnes;
}

bool dj_PrimeiraParcelaPaga(int carne)
{
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select count(*) from KOLT_PARCELAS where REFERENCIAL_CARNE = :CARNE "
                                        "and PARCELA = 1 and STATUS in (4, 5, 6, 12)"),
                         {{QStringLiteral("CARNE"), carne}})
               .toInt() > 0;
}

// The running fractions of fees, GARE, GRU and court costs over carnês.
struct TFracoesProcesso
{
    double Hono = 0;
    double Gare = 0;
    double Gru = 0;
    double Tram = 0;
    QDateTime Anterior;
};

// The court-cost rows of the processes of the carnê (its own agreement or
// named in its history) launched between two dates, not fully paid.
void dj_TramitacoesCarne(int carne, double fracao, const QDateTime &de, const QDateTime &ate)
{
    const QDateTime inicio = std::min(de, ate);
    const QDateTime fim = std::max(de, ate);
    // The processes first, then their rows by the process: one condition
    // over both lists of processes would walk every court-cost row of the
    // database for each carnê.
    const QList<int> execucoes = InteirosSQL(
        AliasPadrao,
        QStringLiteral("select E.ID_EXECUCAO from KOLT_EXECUCAO E where E.ID_CARNE = :CARNE "
                       "union select H.ID_EXECUCAO from KOLT_ACORDOS_HISTORICO H "
                       "where H.REF_ACORDO = :HISTORICO and H.ID_EXECUCAO is not null"),
        {{QStringLiteral("CARNE"), carne}, {QStringLiteral("HISTORICO"), carne}});
    for (const int execucao : execucoes)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_EXECUCAO_TRAMITACAO set FRACAO_PAGA = :FRACAO "
                                   "where ID_EXECUCAO = :EXECUCAO and coalesce(FRACAO_PAGA, 0) <> 1 "
                                   "and DT_LANCAMENTO between :INICIO and :FIM"),
                    {{QStringLiteral("FRACAO"), fracao},
                     {QStringLiteral("EXECUCAO"), execucao},
                     {QStringLiteral("INICIO"), inicio.isValid() ? inicio : QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
                     {QStringLiteral("FIM"), fim}});
}

// The court-cost rows of the process launched up to a date, not fully
// paid.
void dj_TramitacoesProcesso(int execucao, double fracao, const QDateTime &ate)
{
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO_TRAMITACAO set FRACAO_PAGA = :FRACAO "
                               "where ID_EXECUCAO = :EXECUCAO and coalesce(FRACAO_PAGA, 0) <> 1 and DT_LANCAMENTO <= :ATE"),
                {{QStringLiteral("FRACAO"), fracao}, {QStringLiteral("EXECUCAO"), execucao}, {QStringLiteral("ATE"), ate}});
}

// The fee and court-cost fractions of the active deposits of a process,
// by date: FRACAO_HONO and FRACAO_TRAM, or the fees (21) and court-cost
// (22) movements over a tenth of the debts' values the deposit met.
struct TFracaoDeposito
{
    QDateTime Data;
    double Hono = 0;
    double Tram = 0;
};

QList<TFracaoDeposito> dj_DepositosAtivos(int execucao)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select D.DT_DEPOSITO_JUDICIAL, D.FRACAO_HONO, D.FRACAO_TRAM, "
        "(select sum(M.VL_CONTA) from KOLT_DEPOSITOS_JUDICIAIS_MOV M "
        "where M.ID_DEPOSITO_JUDICIAL = D.ID_DEPOSITO_JUDICIAL and M.ID_CONTA = :HONO), "
        "(select sum(M.VL_CONTA) from KOLT_DEPOSITOS_JUDICIAIS_MOV M "
        "where M.ID_DEPOSITO_JUDICIAL = D.ID_DEPOSITO_JUDICIAL and M.ID_CONTA = :TRAM), "
        "(select sum(F.VALOR_DIVIDA) from KOLT_DEPOSITOS_JUDICIAIS_FRACAO F "
        "where F.ID_DEPOSITO_JUDICIAL = D.ID_DEPOSITO_JUDICIAL) "
        "from KOLT_DEPOSITOS_JUDICIAIS D where D.ID_EXECUCAO = :EXECUCAO and D.ST_DEPOSITO_JUDICIAL = 1 "
        "order by D.DT_DEPOSITO_JUDICIAL, D.ID_DEPOSITO_JUDICIAL"));
    consulta.Vincular(QStringLiteral("HONO"), dj_ContaHonorarios);
    consulta.Vincular(QStringLiteral("TRAM"), dj_ContaTramitacoes);
    consulta.Vincular(QStringLiteral("EXECUCAO"), execucao);
    consulta.Executar();
    QList<TFracaoDeposito> depositos;
    while (consulta.Proximo()) {
        const double decimo = NumeroOuZero(consulta.Valor(5)) / 10;
        const auto fracao = [&](int coluna, int movimento) {
            if (!ValorNulo(consulta.Valor(coluna)))
                return consulta.Valor(coluna).toDouble();
            return decimo > 0 ? NumeroOuZero(consulta.Valor(movimento)) / decimo : 0.0;
        };
        depositos.append({consulta.Valor(0).toDateTime(), fracao(1, 3), fracao(2, 4)});
    }
    return depositos;
}

void dj_GravarFracoesProcesso(int execucao, double hono, double gare, double gru)
{
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set FRACAO_HONO = :HONO, FRACAO_GARE = :GARE, FRACAO_GRU = :GRU "
                               "where ID_EXECUCAO = :EXECUCAO"),
                {{QStringLiteral("HONO"), hono},
                 {QStringLiteral("GARE"), gare},
                 {QStringLiteral("GRU"), gru},
                 {QStringLiteral("EXECUCAO"), execucao}});
}

QString dj_TextoAcordo(const QString &tela, const QString &acao, int carne, const QVariant &aviso,
                       const QList<int> &execucoes, const QList<int> &dividas)
{
    return QStringLiteral("(%1)%2 %3 aviso %4 exec:[%5] div:[%6]")
        .arg(tela, acao)
        .arg(carne)
        .arg(TextoDoCampo(aviso), dj_Texto(execucoes), dj_Texto(dividas))
        .left(255);
}

QString dj_TextoStatusExecucao(int status)
{
    switch (status) {
    case 0: return QStringLiteral("Em Aberto");
    case 1: return QStringLiteral("Em Acordo");
    case 2: return QStringLiteral("Em Ajuizamento");
    case 3: return QStringLiteral("Quitado");
    case 4: return QStringLiteral("Cancelado");
    case 5: return QStringLiteral("Suspenso");
    case 6: return QStringLiteral("Desmembrado");
    default: return QString::number(status);
    }
}

// The processes of the debts, each once, in the order of the debts.
// conhecidas, the process (0: none) of debts the caller read under the
// lock it holds on their rows, spares the read of those.
QList<int> dj_ExecucoesDasDividas(const QList<int> &dividas, const QHash<int, int> &conhecidas = {})
{
    QHash<int, int> execucaoDe = conhecidas;
    QList<int> lidas;
    for (const int d : dividas)
        if (!conhecidas.contains(d))
            lidas.append(d);
    TConsultaGrupos consulta(QStringLiteral("select D000, ID_EXECUCAO from KOLT_LDIVIDA where ") + dj_Em(QStringLiteral("D000")));
    consulta.PorGrupos(lidas, [&](TConsulta &c) { execucaoDe.insert(c.Valor(0).toInt(), InteiroOuZero(c.Valor(1))); });
    QList<int> execucoes;
    QSet<int> vistas;
    for (const int d : dividas) {
        const int e = execucaoDe.value(d);
        if (e > 0 && !vistas.contains(e)) {
            vistas.insert(e);
            execucoes.append(e);
        }
    }
    return execucoes;
}

} // namespace

QString TextoAcaoDeposito(int tipoAcao)
{
    switch (tipoAcao) {
    case 0: return QStringLiteral("Lançamento de Depósito Judicial");
    case 1: return QStringLiteral("Inativação de Depósito Judicial");
    case 2: return QStringLiteral("Cancelamento de Acordo");
    case 3: return QStringLiteral("Reativação de Acordo");
    case 4: return QStringLiteral("Baixar Depósito Judicial(Guia)");
    case 5: return QStringLiteral("Reverter Baixa Depósito Judicial(Guia)");
    default: return QStringLiteral("Recálculo de Fração em lote");
    }
}

namespace {

// Steps of launching a deposit's fractions over its debts: the checks,
// one zero fraction row per debt while there is a debt part, its
// distribution, and for a deposit of a process the fee and court-cost
// fractions of the process.
void dj_LancarFracoes(const TDepositoLido &deposito, const QList<int> &dividas)
{
    QString problemas;
    if (deposito.Tipo == dj_TipoDeposito && deposito.Execucao <= 0)
        problemas += QStringLiteral("Processo de Execução não informado\n");
    if (!deposito.Data.isValid())
        problemas += QStringLiteral("Data do Depósito não informada\n");
    if (deposito.Valor <= 0)
        problemas += QStringLiteral("Valor do Depósito não informado\n");
    if (dividas.isEmpty())
        problemas += QStringLiteral("Não Há Dívidas no Processo de Execução");
    if (!problemas.isEmpty())
        dj_Recusar(problemas);
    dj_TravarProcesso(deposito.Tipo == dj_TipoDeposito ? deposito.Execucao : 0);
    if (deposito.ParteDivida > 0) {
        TConsulta insere(AliasPadrao);
        insere.Preparar(QStringLiteral("insert into KOLT_DEPOSITOS_JUDICIAIS_FRACAO (ID_DEPOSITO_JUDICIAL_FRACAO, "
                                       "ID_DEPOSITO_JUDICIAL, ID_DIVIDA, FRACAO_PAGA, VALOR_CORRECAO, VALOR_MULTA, "
                                       "VALOR_JUROS, VALOR_DIVIDA, VALOR_PAGO) "
                                       "values (:ID, :DEPOSITO, :DIVIDA, 0, 0, 0, 0, 0, 0)"));
        for (const int divida : dividas) {
            insere.Vincular(QStringLiteral("ID"),
                            static_cast<int>(getGeneratorValor(QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS_FR_G01"), 1)));
            insere.Vincular(QStringLiteral("DEPOSITO"), deposito.Id);
            insere.Vincular(QStringLiteral("DIVIDA"), divida);
            insere.Executar();
        }
        TAtualizacaoDividas atualizacao;
        dj_Distribuir(deposito, dividas, atualizacao, true);
    }
    if (deposito.Tipo == dj_TipoDeposito)
        dj_ElevarHonoDespesas(deposito);
}

} // namespace

// ---------------------------------------------------------------------
// Recording a deposit.

int TDepositoJudicial::LancarDepositoJudicial(const TLancamentoDeposito &lancamento)
{
    const bool deducao = lancamento.Tipo == dj_TipoDeducao;
    const QString descricao = deducao ? QStringLiteral("a dedução") : QStringLiteral("o depósito judicial");
    QString problemas;
    if (!deducao && lancamento.Execucao <= 0)
        problemas += QStringLiteral("Processo de Execução não informado\n");
    if (!lancamento.Data.isValid())
        problemas += QStringLiteral("Data d%1 não informada\n").arg(descricao);
    if (lancamento.Valor <= 0)
        problemas += QStringLiteral("Valor d%1 não informado ou 0 (Zero)").arg(descricao);
    const QDateTime data(lancamento.Data, lancamento.Hora.isValid() ? lancamento.Hora : QTime(0, 0));
    if (problemas.isEmpty()) {
        const QList<int> dividas = deducao ? lancamento.Dividas : dj_DividasProcesso(lancamento.Execucao);
        bool posterior = false;
        TConsultaGrupos consulta(QStringLiteral("select count(*) from KOLT_ACORDOS_HISTORICO H "
                                         "join KOLT_CARNES C on C.REFERENCIAL = H.REF_ACORDO "
                                         "where C.DATA_CRIACAO >= :DATA and C.STATUS <> 6 and ")
                          + dj_Em(QStringLiteral("H.REF_DIVIDA")));
        consulta.Vincular(QStringLiteral("DATA"), data);
        consulta.PorGrupos(dividas, [&](TConsulta &c) { posterior = posterior || InteiroOuZero(c.Valor(0)) > 0; });
        if (posterior)
            problemas += QStringLiteral("Existe(m) Acordo(s) criado(s) com Data Posterior a Data d%1").arg(descricao);
    }
    if (!problemas.isEmpty())
        dj_Recusar(problemas);

    TTransacao unidade(AliasPadrao);
    int id = 0;
    try {
        dj_TravarProcesso(lancamento.Execucao);
        id = static_cast<int>(getGeneratorValor(QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS_G01"), 1));
        double honorarios = 0;
        double despesas = 0;
        if (!deducao) {
            TdmValoresExecucao valores;
            valores.Carregar(QLatin1Char(','), QString::number(lancamento.Execucao));
            honorarios = valores.ValorHonorarios(lancamento.Execucao);
            despesas = valores.ValorDespesas(lancamento.Execucao);
        }
        const bool pagaHono = lancamento.ValorHonorarios > 0 && honorarios > 0;
        const bool pagaTram = lancamento.ValorDespesas > 0 && despesas > 0;
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_DEPOSITOS_JUDICIAIS (ID_DEPOSITO_JUDICIAL, ID_EXECUCAO, "
                                   "DT_DEPOSITO_JUDICIAL, VL_DEPOSITO_JUDICIAL, ST_DEPOSITO_JUDICIAL, OBS_DEPOSITO, "
                                   "ID_DEPOSITO_MESTRE, ID_OCORRENCIA, ID_PENHORA, TP_DEPOSITO_JUDICIAL, "
                                   "VALOR_HONO, FRACAO_HONO, VALOR_TRAM, FRACAO_TRAM) "
                                   "values (:ID, :EXECUCAO, :DATA, :VALOR, :STATUS, :OBS, :MESTRE, :OCORRENCIA, "
                                   ":PENHORA, :TIPO, :VALOR_HONO, :FRACAO_HONO, :VALOR_TRAM, :FRACAO_TRAM)"),
                    {{QStringLiteral("ID"), id},
                     {QStringLiteral("EXECUCAO"), deducao ? dj_IntNulo(0) : QVariant(lancamento.Execucao)},
                     {QStringLiteral("DATA"), data},
                     {QStringLiteral("VALOR"), lancamento.Valor},
                     {QStringLiteral("STATUS"), lancamento.PossuiGuia && !deducao ? dj_AguardandoGuia : dj_Ativo},
                     {QStringLiteral("OBS"), TextoOuNulo(lancamento.Obs)},
                     {QStringLiteral("MESTRE"), dj_IntNulo(lancamento.Mestre)},
                     {QStringLiteral("OCORRENCIA"), lancamento.Ocorrencia},
                     {QStringLiteral("PENHORA"), dj_IntNulo(lancamento.Penhora)},
                     {QStringLiteral("TIPO"), lancamento.Tipo},
                     {QStringLiteral("VALOR_HONO"), pagaHono ? honorarios : 0.0},
                     {QStringLiteral("FRACAO_HONO"), pagaHono ? lancamento.ValorHonorarios / honorarios : 0.0},
                     {QStringLiteral("VALOR_TRAM"), pagaTram ? despesas : 0.0},
                     {QStringLiteral("FRACAO_TRAM"), pagaTram ? lancamento.ValorDespesas / despesas : 0.0}});
        TConsulta movimento(AliasPadrao);
        movimento.Preparar(QStringLiteral("insert into KOLT_DEPOSITOS_JUDICIAIS_MOV (ID_DEPOSITO_JUDICIAL, ID_CONTA, "
                                          "VL_CONTA, TP_LANCAMENTO) values (:ID, :CONTA, :VALOR, :TIPO)"));
        for (const TMovimentoDeposito &m : lancamento.Movimentos) {
            movimento.Vincular(QStringLiteral("ID"), id);
            movimento.Vincular(QStringLiteral("CONTA"), m.IDConta);
            movimento.Vincular(QStringLiteral("VALOR"), m.VlConta);
            movimento.Vincular(QStringLiteral("TIPO"), m.TpLancamento);
            movimento.Executar();
        }
        if (!lancamento.PossuiGuia || deducao) {
            if (deducao)
                dj_LancarFracoes(*dj_LerDeposito(id), lancamento.Dividas);
            else
                LancarFracaoDepositoJudicial(id);
        }
        if (lancamento.GeraGuia && !deducao)
            GerarGuiaDepositoJudicial(id, lancamento.Guia);
    } catch (const ERecusa &) {
        throw;
    } catch (const EGenNaoExiste &) {
        throw;
    } catch (const EKoltErro &erro) {
        throw EKoltErro(QStringLiteral("Erro ao Lançar %1\n%2").arg(deducao ? QStringLiteral("Dedução")
                                                                             : QStringLiteral("Depósito Judicial"),
                                                                     erro.Mensagem()));
    }
    unidade.Confirmar();
    return id;
}

void TDepositoJudicial::LancarFracaoDepositoJudicial(int idDeposito)
{
    const auto deposito = dj_LerDeposito(idDeposito);
    if (!deposito)
        dj_Recusar(QStringLiteral("Deposito Judicial não informado\n"));
    TTransacao unidade(AliasPadrao);
    dj_TravarProcesso(deposito->Execucao);
    const QList<int> dividas =
        deposito->Tipo == dj_TipoDeposito
            ? dj_DividasProcesso(deposito->Execucao)
            : InteirosSQL(AliasPadrao,
                          QStringLiteral("select ID_DIVIDA from KOLT_DEPOSITOS_JUDICIAIS_FRACAO "
                                         "where ID_DEPOSITO_JUDICIAL = :DEPOSITO"),
                          {{QStringLiteral("DEPOSITO"), idDeposito}});
    dj_LancarFracoes(*deposito, dividas);
    if (deposito->Tipo == dj_TipoDeposito)
        UpdateStatusExecucao(dividas, -1, true);
    unidade.Confirmar();
}

// ---------------------------------------------------------------------
// The guide of a deposit.

void TDepositoJudicial::GerarGuiaDepositoJudicial(int idDeposito, TGeraLote *guia)
{
    const auto deposito = idDeposito > 0 ? dj_LerDeposito(idDeposito) : std::nullopt;
    QString problemas;
    if (!deposito)
        problemas += QStringLiteral("Deposito Judicial não informado\n");
    else if (deposito->Valor <= 0)
        problemas += QStringLiteral("Valor do Depósito não informado ou 0(Zero)\n");
    if (deposito) {
        TConsulta guias(AliasPadrao);
        guias.Preparar(QStringLiteral("select L.STATUS, L.VENCIMENTO from ZEQ_LOTE_PARCELAS L "
                                      "where exists (select 1 from ZEQ_LOTE_PARCELAS_DET D where D.REF_LOTE = L.REFERENCIAL "
                                      "and D.TIPO = 2 and D.REF_ORIGEM = :DEPOSITO)"));
        guias.Vincular(QStringLiteral("DEPOSITO"), idDeposito);
        guias.Executar();
        const QDate hoje = ServerNow().date();
        bool paga = false;
        bool ativa = false;
        while (guias.Proximo()) {
            const int status = InteiroOuZero(guias.Valor(0));
            paga = paga || status == 10;
            ativa = ativa || (status != 10 && status != 6 && guias.Valor(1).toDate() >= hoje);
        }
        if (paga)
            problemas += QStringLiteral("Guia de Depósito Judicial já quitada.\n");
        else if (ativa)
            problemas += QStringLiteral("Existe uma Guia de Depósito Judicial ativa.\n");
    }
    if (!problemas.isEmpty())
        dj_Recusar(problemas);
    if (!guia)
        throw ERecusa(dj_TituloProblemas, QStringLiteral("Componente guia não informado ou inválido."));

    TTransacao unidade(AliasPadrao);
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update ZEQ_LOTE_PARCELAS set STATUS = 6 where STATUS not in (6, 10) and REFERENCIAL in "
                               "(select D.REF_LOTE from ZEQ_LOTE_PARCELAS_DET D where D.TIPO = 2 "
                               "and D.REF_ORIGEM = :DEPOSITO)"),
                {{QStringLiteral("DEPOSITO"), idDeposito}});
    const QString geradorGuia = QStringLiteral("ZEQ_LOTE_PARCELAS_T01");
    const QString geradorDetalhe = QStringLiteral("ZEQ_LOTE_PARCELAS_DET_T01");
    const bool semGuia = !ExisteGenerator(AliasPadrao, geradorGuia);
    const bool semDetalhe = !ExisteGenerator(AliasPadrao, geradorDetalhe);
    if (semGuia && semDetalhe)
        throw EGenNaoExiste(QStringLiteral("Não Existem as Generators \n'%1'  e  '%2'.").arg(geradorGuia, geradorDetalhe));
    if (semGuia || semDetalhe)
        throw EGenNaoExiste(QStringLiteral("Não Existe a Generator '%1'.").arg(semGuia ? geradorGuia : geradorDetalhe));
    guia->LoteDet().Modulo = Info.Modulo;
    guia->LoteDet().RefOrigem = idDeposito;
    guia->LoteDet().Tipo = 2;
    guia->LoteDet().DefinirValor(deposito->Valor);
    guia->LoteDet().DefinirJuros(0);
    guia->LoteDet().DefinirCorrecao(0);
    guia->LoteDet().DefinirMulta(0);
    guia->LoteDet().Save();
    unidade.Confirmar();
}

bool TDepositoJudicial::QuitarGuiaDepositoJudicial(int idDeposito)
{
    const auto deposito = dj_LerDeposito(idDeposito);
    if (!deposito)
        dj_Recusar(QStringLiteral("Deposito Judicial não informado\n"));
    TModuloKolt modulo;
    TTransacao unidade(AliasPadrao);
    dj_StatusGrupo(dj_Mestre(*deposito), dj_Ativo);
    const QList<int> dividas = dj_DividasProcesso(deposito->Execucao);
    dj_LancarFracoes(*dj_LerDeposito(idDeposito), dividas);
    UpdateStatusExecucao(dividas, 4, true);
    unidade.Confirmar();
    return true;
}

void TDepositoJudicial::ReverterGuiaDepositoJudicial(int idDeposito)
{
    const auto deposito = dj_LerDeposito(idDeposito);
    if (!deposito)
        dj_Recusar(QStringLiteral("Deposito Judicial não informado\n"));
    TModuloKolt modulo;
    TTransacao unidade(AliasPadrao);
    dj_TravarProcesso(deposito->Execucao);
    dj_StatusGrupo(dj_Mestre(*deposito), dj_AguardandoGuia);
    const QList<int> dividas = dj_DividasProcesso(deposito->Execucao);
    ExecutarSQL(AliasPadrao,
                QStringLiteral("delete from KOLT_DEPOSITOS_JUDICIAIS_FRACAO where ID_DEPOSITO_JUDICIAL = :DEPOSITO"),
                {{QStringLiteral("DEPOSITO"), idDeposito}});
    RecalcularFracao(dividas, 5, true);
    unidade.Confirmar();
}

// ---------------------------------------------------------------------
// Inactivating a deposit.

namespace {

// Joins the paid fractions a carnê of the agreements gives the fees, GARE,
// GRU and court costs of its processes: a main carnê those it carries
// itself, a carnê of one of them its own.
void dj_SomarFracoesCarne(TFracoesProcesso &r, const TCarneAcordo &carne, TDepositoJudicial &depositos)
{
    const auto parte = [&](TModoFracao modo) {
        if (modo == TModoFracao::Parcela)
            return dj_PrimeiraParcelaPaga(carne.Referencial) ? 1.0 : 0.0;
        return depositos.getFracaoCarne(carne.Referencial);
    };
    switch (carne.Tipo) {
    case TTipoCarne::Principal:
        if (carne.Hono != TModoFracao::Carne)
            r.Hono = dj_Combinar(r.Hono, parte(carne.Hono));
        if (carne.Gare != TModoFracao::Carne)
            r.Gare = dj_Combinar(r.Gare, parte(carne.Gare));
        if (carne.Gru != TModoFracao::Carne)
            r.Gru = dj_Combinar(r.Gru, parte(carne.Gru));
        if (carne.Tram != TModoFracao::Carne)
            r.Tram = dj_Combinar(r.Tram, parte(carne.Tram));
        break;
    case TTipoCarne::Honorario: r.Hono = dj_Combinar(r.Hono, parte(carne.Hono)); break;
    case TTipoCarne::Gare: r.Gare = dj_Combinar(r.Gare, parte(carne.Gare)); break;
    case TTipoCarne::Gru: r.Gru = dj_Combinar(r.Gru, parte(carne.Gru)); break;
    case TTipoCarne::Tramitacao: r.Tram = dj_Combinar(r.Tram, parte(carne.Tram)); break;
    case TTipoCarne::Outro: break;
    }
}

// The fractions of a process's fees, GARE, GRU and court costs rebuilt from
// its agreements' carnês and its active deposits.
void dj_RefazerFracoesProcesso(int execucao, TDepositoJudicial &depositos)
{
    TFracoesProcesso r;
    for (const TCarneAcordo &carne : dj_CarnesExecucao(execucao)) {
        dj_SomarFracoesCarne(r, carne, depositos);
        if (r.Tram > 0) {
            dj_TramitacoesCarne(carne.Referencial, r.Tram, r.Anterior, carne.Criacao);
            r.Anterior = carne.Criacao;
        }
    }
    for (const TFracaoDeposito &deposito : dj_DepositosAtivos(execucao)) {
        r.Tram = dj_Combinar(r.Tram, deposito.Tram);
        dj_TramitacoesProcesso(execucao, r.Tram, deposito.Data);
        r.Hono = dj_Combinar(r.Hono, deposito.Hono);
    }
    dj_GravarFracoesProcesso(execucao, r.Hono, r.Gare, r.Gru);
}

} // namespace

void TDepositoJudicial::InativarDepositoJudicial(int idDeposito)
{
    const auto lido = dj_LerDeposito(idDeposito);
    if (!lido)
        dj_Recusar(QStringLiteral("Deposito Judicial não informado\n"));
    const auto mestre = dj_LerDeposito(dj_Mestre(*lido));
    if (!mestre)
        dj_Recusar(QStringLiteral("Deposito Judicial não informado\n"));
    const int execucao = mestre->Execucao;
    const int tipo = mestre->Tipo;
    TTransacao unidade(AliasPadrao);
    try {
        dj_TravarProcesso(execucao);
        dj_StatusGrupo(mestre->Id, dj_Inativo);
        QList<int> dividas;
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select distinct F.ID_DIVIDA from KOLT_DEPOSITOS_JUDICIAIS_FRACAO F "
                                         "join KOLT_DEPOSITOS_JUDICIAIS D on D.ID_DEPOSITO_JUDICIAL = F.ID_DEPOSITO_JUDICIAL "
                                         "where D.ID_DEPOSITO_JUDICIAL = :MESTRE or D.ID_DEPOSITO_MESTRE = :GRUPO "
                                         "order by F.ID_DIVIDA"));
        consulta.Vincular(QStringLiteral("MESTRE"), mestre->Id);
        consulta.Vincular(QStringLiteral("GRUPO"), mestre->Id);
        consulta.Executar();
        while (consulta.Proximo())
            dividas.append(consulta.Valor(0).toInt());
        if (!dividas.isEmpty()) {
            if (tipo == dj_TipoDeposito) {
                for (const int e : dj_ExecucoesDasDividas(dividas)) {
                    dj_TravarProcesso(e);
                    dj_GravarFracoesProcesso(e, 0, 0, 0);
                    ExecutarSQL(AliasPadrao,
                                QStringLiteral("update KOLT_EXECUCAO_TRAMITACAO set FRACAO_PAGA = 0 where ID_EXECUCAO = :EXECUCAO"),
                                {{QStringLiteral("EXECUCAO"), e}});
                }
            }
            RecalcularFracao(dividas, 1, true);
        }
        if (tipo == dj_TipoDeposito)
            dj_RefazerFracoesProcesso(execucao, *this);
    } catch (const ERecusa &) {
        throw;
    } catch (const EKoltErro &erro) {
        throw EKoltErro(QStringLiteral("Erro ao Inativar %1\n%2")
                            .arg(tipo == dj_TipoDeducao ? QStringLiteral("Dedução") : QStringLiteral("Depósito Judicial"),
                                 erro.Mensagem()));
    }
    unidade.Confirmar();
}

QString TDepositoJudicial::CheckInativarDeposito(int idDeposito)
{
    const auto lido = dj_LerDeposito(idDeposito);
    if (!lido)
        return QString();
    const int mestre = dj_Mestre(*lido);
    const int emAcordo =
        ValorUnicoSQL(AliasPadrao,
                      QStringLiteral("select count(*) from KOLT_DEPOSITOS_JUDICIAIS D "
                                     "join KOLT_EXECUCAO E on E.ID_EXECUCAO = D.ID_EXECUCAO "
                                     "where (D.ID_DEPOSITO_JUDICIAL = :MESTRE or D.ID_DEPOSITO_MESTRE = :GRUPO) and E.STATUS = 1"),
                      {{QStringLiteral("MESTRE"), mestre}, {QStringLiteral("GRUPO"), mestre}})
            .toInt();
    return emAcordo > 0 ? QStringLiteral("Existem Execuções em Acordo") : QString();
}

// ---------------------------------------------------------------------
// Recalculating the paid fractions of debts.

namespace {

enum class TTipoLancamento { Carne = 0, Desconto = 1, Deposito = 2 };

struct TLancamento
{
    TTipoLancamento Tipo = TTipoLancamento::Carne;
    int Id = 0;
    QDateTime Data;
    QList<int> Dividas;
};

using TChaveLancamento = QPair<int, int>;

// The entries that paid part of the debts and the closure of the debts
// linked through them. Each round reads, per group of a hundred new debts,
// their entries in one statement, and per group of new entries their debts
// in one statement per kind.
class TColetaLancamentos
{
public:
    explicit TColetaLancamentos(QList<int> &dividas)
        : FDividas(dividas)
    {
        FConhecidas = QSet<int>(dividas.cbegin(), dividas.cend());
    }

    QList<TLancamento> Coletar()
    {
        QList<int> novas = FDividas;
        while (!novas.isEmpty()) {
            QList<int> carnes;
            QList<int> depositos;
            QList<int> descontos;
            FEntradas.PorGrupos(novas, [&](TConsulta &c) {
                const int tipo = c.Valor(0).toInt();
                const TChaveLancamento chave(tipo, c.Valor(1).toInt());
                if (FIndice.contains(chave))
                    return;
                FIndice.insert(chave, FLancamentos.size());
                FLancamentos.append({static_cast<TTipoLancamento>(tipo), chave.second, c.Valor(2).toDateTime(), {}});
                (tipo == 0 ? carnes : tipo == 2 ? depositos : descontos).append(chave.second);
            });
            novas.clear();
            Dividas(FDividasCarne, carnes, 0, novas);
            Dividas(FDividasDeposito, depositos, 2, novas);
            Dividas(FDividasDesconto, descontos, 1, novas);
        }
        return FLancamentos;
    }

private:
    // The debts of the entries of one kind; a deposit's own are those of
    // its fraction rows (third column 1), its group's only widen the list.
    void Dividas(TConsultaGrupos &consulta, const QList<int> &chaves, int tipo, QList<int> &novas)
    {
        consulta.PorGrupos(chaves, [&](TConsulta &c) {
            const int divida = c.Valor(1).toInt();
            const bool propria = tipo != 2 || c.Valor(2).toInt() == 1;
            TLancamento &lancamento = FLancamentos[FIndice.value(TChaveLancamento(tipo, c.Valor(0).toInt()))];
            if (propria && !lancamento.Dividas.contains(divida))
                lancamento.Dividas.append(divida);
            if (!FConhecidas.contains(divida)) {
                FConhecidas.insert(divida);
                FDividas.append(divida);
                novas.append(divida);
            }
        });
    }

    QList<int> &FDividas;
    QSet<int> FConhecidas;
    QList<TLancamento> FLancamentos;
    QHash<TChaveLancamento, qsizetype> FIndice;
    TConsultaGrupos FEntradas{
            QStringLiteral("select 0, H.REF_ACORDO, H.DATA from KOLT_ACORDOS_HISTORICO H "
                           "join KOLT_CARNES C on C.REFERENCIAL = H.REF_ACORDO "
                           "where (C.TIPO_CARNE < 2 or C.TIPO_CARNE > 20) and ")
            + dj_Em(QStringLiteral("H.REF_DIVIDA"), QStringLiteral("A"))
            + QStringLiteral(" union all select 0, C.REFERENCIAL, C.DATA_CRIACAO from KOLT_LDIVIDA L "
                             "join KOLT_CARNES C on C.REFERENCIAL = L.D012 where C.STATUS = 10 and ")
            + dj_Em(QStringLiteral("L.D000"), QStringLiteral("B"))
            + QStringLiteral(" union all select 2, D.ID_DEPOSITO_JUDICIAL, D.DT_DEPOSITO_JUDICIAL "
                             "from KOLT_DEPOSITOS_JUDICIAIS_FRACAO F join KOLT_DEPOSITOS_JUDICIAIS D "
                             "on D.ID_DEPOSITO_JUDICIAL = F.ID_DEPOSITO_JUDICIAL where D.ST_DEPOSITO_JUDICIAL = 1 and ")
            + dj_Em(QStringLiteral("F.ID_DIVIDA"), QStringLiteral("C"))
            + QStringLiteral(" union all select 1, X.ID_DEDUCAO, X.DATA_DEDUCAO from KOLT_DEDUCOES X "
                             "where X.CANCELADO = 'N' and ")
            + dj_Em(QStringLiteral("X.ID_DIVIDA"), QStringLiteral("D")),
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}};
    TConsultaGrupos FDividasCarne{
            QStringLiteral("select H.REF_ACORDO, H.REF_DIVIDA from KOLT_ACORDOS_HISTORICO H where ")
            + dj_Em(QStringLiteral("H.REF_ACORDO"), QStringLiteral("A"))
            + QStringLiteral(" union all select L.D012, L.D000 from KOLT_LDIVIDA L where ")
            + dj_Em(QStringLiteral("L.D012"), QStringLiteral("B")),
        {QStringLiteral("A"), QStringLiteral("B")}};
    TConsultaGrupos FDividasDeposito{
            QStringLiteral("select F.ID_DEPOSITO_JUDICIAL, F.ID_DIVIDA, 1 from KOLT_DEPOSITOS_JUDICIAIS_FRACAO F where ")
            + dj_Em(QStringLiteral("F.ID_DEPOSITO_JUDICIAL"), QStringLiteral("A"))
            + QStringLiteral(" union all select D.ID_DEPOSITO_MESTRE, F.ID_DIVIDA, 0 from KOLT_DEPOSITOS_JUDICIAIS D "
                             "join KOLT_DEPOSITOS_JUDICIAIS_FRACAO F on F.ID_DEPOSITO_JUDICIAL = D.ID_DEPOSITO_JUDICIAL where ")
            + dj_Em(QStringLiteral("D.ID_DEPOSITO_MESTRE"), QStringLiteral("B")),
        {QStringLiteral("A"), QStringLiteral("B")}};
    TConsultaGrupos FDividasDesconto{QStringLiteral("select X.ID_DEDUCAO, X.ID_DIVIDA from KOLT_DEDUCOES X where ")
                                     + dj_Em(QStringLiteral("X.ID_DEDUCAO"))};
};

// The rows of the debts locked, a group of keys a statement, with the
// process of each (0: none) added to execucaoDe.
void dj_TravarDividas(const QList<int> &dividas, QHash<int, int> &execucaoDe)
{
    TConsultaGrupos trava(QStringLiteral("select D000, ID_EXECUCAO from KOLT_LDIVIDA where ") + dj_Em(QStringLiteral("D000"))
                          + TDialeto::DaConexao(AliasPadrao).TravaLinha());
    trava.PorGrupos(dividas, [&](TConsulta &c) { execucaoDe.insert(c.Valor(0).toInt(), InteiroOuZero(c.Valor(1))); });
}

// Every debt's D038 back to 0 (of zeraveis), and a settled one (3, of
// quitaveis) back to open unless its process was settled by administrative
// process (139 not reverted by 140), the debt itself was (215 not reverted
// by 216), or a guide paid it.
void dj_ZerarDividas(const QList<int> &quitaveis, const QList<int> &zeraveis)
{
    QList<std::pair<int, QVariant>> reabrir;
    TConsultaGrupos consulta(
        QStringLiteral(
            "select L.D000, L.D029 from KOLT_LDIVIDA L where L.D029 = 3 and not ")
        + QuitacaoPorProcessoVale(QStringLiteral("L"))
        + QStringLiteral(
            " and not exists (select 1 from ZEQ_LOTE_PARCELAS_DET G where G.TIPO = 1 and G.REF_ORIGEM = L.D000) and ")
        + dj_Em(QStringLiteral("L.D000")));
    consulta.PorGrupos(quitaveis, [&](TConsulta &c) { reabrir.append({c.Valor(0).toInt(), c.Valor(1)}); });

    // A fraction already 0 is left alone: its row is not changed again.
    TConsultaGrupos zerar(QStringLiteral("update KOLT_LDIVIDA set D038 = 0 where (D038 is null or D038 <> 0) and ")
                          + dj_Em(QStringLiteral("D000")));
    zerar.ExecutarPorGrupos(zeraveis);
    QList<int> chaves;
    for (const auto &[divida, status] : reabrir) {
        chaves.append(divida);
        TF_Mem::AdicionarMemoria(QStringLiteral("KOLT_LDIVIDA_M"), divida, QString(), QStringLiteral("0"),
                                 TextoMemoria(status), QStringLiteral("D029"));
    }
    TConsultaGrupos abrir(QStringLiteral("update KOLT_LDIVIDA set D029 = 0 where ") + dj_Em(QStringLiteral("D000")));
    abrir.ExecutarPorGrupos(chaves);
}

double dj_FracaoCarne(int carne, bool procedimento)
{
    if (procedimento)
        return NumeroOuZero(ValorUnicoSQL(AliasPadrao, QStringLiteral("select FRACAO from PROC_FRACAOPAGA(:CARNE)"),
                                     {{QStringLiteral("CARNE"), carne}}));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select count(*), sum(case when STATUS in (4, 5, 6, 12) then 1 else 0 end) "
                                     "from KOLT_PARCELAS where REFERENCIAL_CARNE = :CARNE"));
    consulta.Vincular(QStringLiteral("CARNE"), carne);
    consulta.Executar();
    if (!consulta.Proximo() || InteiroOuZero(consulta.Valor(0)) == 0)
        return 0;
    return NumeroOuZero(consulta.Valor(1)) / NumeroOuZero(consulta.Valor(0));
}

// The share of an agreement or a deduction combined into the fraction of
// each of its debts.
void dj_AplicarParte(const QList<int> &dividas, double parte)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select D038, D029 from KOLT_LDIVIDA where D000 = :DIVIDA"));
    for (const int divida : dividas) {
        consulta.Vincular(QStringLiteral("DIVIDA"), divida);
        consulta.Executar();
        if (!consulta.Proximo())
            continue;
        const double f = NumeroOuZero(consulta.Valor(0));
        const QVariant status = consulta.Valor(1);
        dj_GravarFracaoDivida(divida, dj_FracaoDivida(dj_Combinar(f, parte)), status);
    }
}

// The statuses of the processes of the debts derived from their debts;
// conhecidas as dj_ExecucoesDasDividas takes it.
void dj_AtualizarStatusExecucoes(const QList<int> &dividas, int tipoAcao, bool cancelamentoPrincipal,
                                 const QHash<int, int> &conhecidas)
{
    if (dividas.isEmpty())
        return;
    TTransacao unidade(AliasPadrao);
    const QList<int> execucoes = dj_ExecucoesDasDividas(dividas, conhecidas);
    // The processes' rows locked and their statuses read, then what their
    // debts tell, a group of processes a statement: a process's status is
    // written only on its own row, so no write changes what another reads.
    QHash<int, int> statusAtual;
    TConsultaGrupos trava(QStringLiteral("select ID_EXECUCAO, STATUS from KOLT_EXECUCAO where ")
                          + dj_Em(QStringLiteral("ID_EXECUCAO")) + TDialeto::DaConexao(AliasPadrao).TravaLinha());
    trava.PorGrupos(execucoes, [&](TConsulta &c) { statusAtual.insert(c.Valor(0).toInt(), InteiroOuZero(c.Valor(1))); });
    // Per process: debts, the value still open, and whether some debt is
    // open (S), in agreement, open (P), settled, cancelled, suspended,
    // split; a process without debts has no row.
    QHash<int, QVariantList> resumos;
    TConsultaGrupos debitos(QStringLiteral(
        "select ID_EXECUCAO, count(*), sum(case when coalesce(D038, 0) >= 1 then 0 else coalesce(D010, 0) end), "
        "max(case when D029 = 0 and D016 = 'S' then 1 else 0 end), max(case when D029 = 1 then 1 else 0 end), "
        "max(case when D029 = 0 and D016 = 'P' then 1 else 0 end), max(case when D029 = 3 then 1 else 0 end), "
        "max(case when D029 = 4 then 1 else 0 end), max(case when D029 = 5 then 1 else 0 end), "
        "max(case when D029 = 6 then 1 else 0 end) from KOLT_LDIVIDA where ")
        + dj_Em(QStringLiteral("ID_EXECUCAO")) + QStringLiteral(" group by ID_EXECUCAO"));
    debitos.PorGrupos(execucoes, [&](TConsulta &c) {
        QVariantList valores;
        for (int coluna = 1; coluna <= 9; ++coluna)
            valores.append(c.Valor(coluna));
        resumos.insert(c.Valor(0).toInt(), valores);
    });
    TLoteSQL gravar(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set STATUS = :STATUS where ID_EXECUCAO = :EXECUCAO"));
    TLoteSQL soltar(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set STATUS = :STATUS, ID_CARNE = null "
                                                "where ID_EXECUCAO = :EXECUCAO"));
    for (const int execucao : execucoes) {
        const auto lido = statusAtual.constFind(execucao);
        if (lido == statusAtual.cend())
            continue;
        const int atual = *lido;
        const QVariantList resumo = resumos.value(execucao);
        const auto valor = [&](int coluna) { return resumo.isEmpty() ? QVariant() : resumo.at(coluna); };
        const auto tem = [&](int coluna) { return InteiroOuZero(valor(coluna)) == 1; };
        int novo = atual;
        if (atual > 3)
            novo = atual;
        else if (InteiroOuZero(valor(0)) > 0 && NumeroOuZero(valor(1)) == 0)
            novo = 3;
        else if (tem(2))
            novo = 0;
        else if (tem(3))
            novo = 1;
        else if (tem(4))
            novo = 2;
        else if (tem(5))
            novo = 3;
        else if (tem(6))
            novo = 4;
        else if (tem(7) || tem(8))
            novo = 5;
        if (novo != atual) {
            TAuditoria auditor;
            auditor.Auditar(QStringLiteral("Alterou o Status da Execução %1 de %2 para %3")
                                .arg(execucao)
                                .arg(dj_TextoStatusExecucao(atual), dj_TextoStatusExecucao(novo))
                                .left(255));
            CriaHistorico(execucao, QStringLiteral("STATUS"), TextoAcaoDeposito(tipoAcao), dj_TextoStatusExecucao(atual),
                          dj_TextoStatusExecucao(novo));
        }
        const bool soltarCarne = (tipoAcao == 2 && cancelamentoPrincipal) || novo == 0;
        TLoteSQL &lote = soltarCarne ? soltar : gravar;
        lote.Vincular(QStringLiteral("STATUS"), novo);
        lote.Vincular(QStringLiteral("EXECUCAO"), execucao);
        lote.AdicionarLinha();
    }
    gravar.Executar();
    soltar.Executar();
    unidade.Confirmar();
}

} // namespace

QList<int> TDepositoJudicial::RecalcularFracaoDividas(const QList<int> &dividas, int tipoAcao, bool cancelamentoPrincipal,
                                                      const TDividasTravadas &travadas)
{
    QList<int> lista;
    QSet<int> vistas;
    for (const int d : dividas)
        if (!vistas.contains(d)) {
            vistas.insert(d);
            lista.append(d);
        }
    if (lista.isEmpty())
        return lista;
    TTransacao unidade(AliasPadrao);
    // Every debt is locked before its fractions and statuses are read and
    // rebuilt: another clerk's payment or cancellation of one waits for
    // this unit instead of being overwritten by what was read before it.
    QList<int> ordem;
    for (const int divida : std::as_const(lista))
        if (!travadas.contains(divida))
            ordem.append(divida);
    std::sort(ordem.begin(), ordem.end());
    // The process of a debt read under its lock, or under the caller's.
    QHash<int, int> execucaoDe;
    for (auto t = travadas.cbegin(); t != travadas.cend(); ++t)
        execucaoDe.insert(t.key(), t->Execucao);
    dj_TravarDividas(ordem, execucaoDe);
    QList<TLancamento> lancamentos = TColetaLancamentos(lista).Coletar();
    std::stable_sort(lancamentos.begin(), lancamentos.end(), [](const TLancamento &a, const TLancamento &b) {
        if (a.Data != b.Data)
            return a.Data < b.Data;
        if (a.Tipo != b.Tipo)
            return a.Tipo < b.Tipo;
        return a.Id < b.Id;
    });
    // A row this unit holds is asked neither whether it is settled when it
    // is not, nor zeroed when its fraction is 0 already.
    QList<int> quitaveis;
    QList<int> zeraveis;
    for (const int divida : std::as_const(lista)) {
        const auto travada = travadas.constFind(divida);
        if (travada == travadas.cend() || travada->Status == 3)
            quitaveis.append(divida);
        if (travada == travadas.cend() || !travada->FracaoZero)
            zeraveis.append(divida);
    }
    dj_ZerarDividas(quitaveis, zeraveis);

    const bool usarDeposito = dj_Parametro(QStringLiteral("USRFDJAC"), QStringLiteral("S")) == QStringLiteral("S");
    const bool atualizar = dj_Parametro(QStringLiteral("ATUALIZA"), QStringLiteral("0")) != QStringLiteral("1");
    const bool procedimento = ExisteProcedimentoFracaoPaga();
    TAtualizacaoDividas atualizacao;
    for (const TLancamento &lancamento : lancamentos) {
        if (lancamento.Tipo == TTipoLancamento::Deposito) {
            const auto deposito = dj_LerDeposito(lancamento.Id);
            if (deposito)
                dj_Distribuir(*deposito, lancamento.Dividas, atualizacao, false);
            continue;
        }
        if (atualizar || (usarDeposito && ExisteDeposito(lancamento.Dividas)))
            atualizacao.Atualizar(lancamento.Dividas, lancamento.Data);
        const double parte =
            lancamento.Tipo == TTipoLancamento::Carne
                ? dj_FracaoCarne(lancamento.Id, procedimento)
                : NumeroOuZero(ValorUnicoSQL(AliasPadrao,
                                        QStringLiteral("select FRACAO_REDUZIR from KOLT_DEDUCOES where ID_DEDUCAO = :ID"),
                                        {{QStringLiteral("ID"), lancamento.Id}}));
        dj_AplicarParte(lancamento.Dividas, parte);
    }
    const bool acordo = tipoAcao == 2 || tipoAcao == 3;
    if (acordo)
        atualizacao.RecalcularD010(lista);
    if (atualizar || (acordo && usarDeposito && ExisteDeposito(lista)))
        atualizacao.Atualizar(lista, dj_DataDeTrabalho());
    dj_AtualizarStatusExecucoes(lista, tipoAcao, cancelamentoPrincipal, execucaoDe);
    unidade.Confirmar();
    return lista;
}

void TDepositoJudicial::RecalcularFracao(const QList<int> &dividas, int tipoAcao, bool cancelamentoPrincipal)
{
    RecalcularFracaoDividas(dividas, tipoAcao, cancelamentoPrincipal);
}

void TDepositoJudicial::UpdateStatusExecucao(const QList<int> &dividas, int tipoAcao, bool cancelamentoPrincipal,
                                             const TDividasTravadas &travadas)
{
    QHash<int, int> conhecidas;
    for (auto t = travadas.cbegin(); t != travadas.cend(); ++t)
        conhecidas.insert(t.key(), t->Execucao);
    dj_AtualizarStatusExecucoes(dividas, tipoAcao, cancelamentoPrincipal, conhecidas);
}

double TDepositoJudicial::getFracaoCarne(int carne)
{
    return dj_FracaoCarne(carne, ExisteProcedimentoFracaoPaga());
}

// ---------------------------------------------------------------------
// Cancelling and reactivating agreements.

namespace {

// The main carnê of an agreement: the given carnê's CARNE_ANTERIOR when
// set, else the carnê itself.
int dj_CarnePrincipal(int carne)
{
    const QVariant anterior = ValorUnicoSQL(
        AliasPadrao, QStringLiteral("select CARNE_ANTERIOR from KOLT_CARNES where REFERENCIAL = :CARNE"),
        {{QStringLiteral("CARNE"), carne}});
    return InteiroOuZero(anterior) > 0 ? anterior.toInt() : carne;
}

// The debts of a carnê are few: they are put in key order here. Asked of
// the server, the order makes Firebird walk the key index over every debt
// of the register instead of looking the carnê up in its index.
QList<int> dj_DividasAcordo(int principal)
{
    QList<int> dividas = InteirosSQL(AliasPadrao, QStringLiteral("select D000 from KOLT_LDIVIDA where D012 = :CARNE"),
                                     {{QStringLiteral("CARNE"), principal}});
    std::sort(dividas.begin(), dividas.end());
    return dividas;
}

// A debt linked to a carnê as read: its key, status (D029), process and
// paid fraction (D038, -1 for none).
struct TDividaLigada
{
    int Divida = 0;
    int Status = 0;
    int Execucao = 0;
    double Fracao = -1;
};

// The debts linked to a carnê, by key.
QList<TDividaLigada> dj_DividasLigadas(int carne)
{
    QList<TDividaLigada> ligadas;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(
        QStringLiteral("select D000, D029, ID_EXECUCAO, coalesce(D038, -1) from KOLT_LDIVIDA where D012 = :CARNE"));
    consulta.Vincular(QStringLiteral("CARNE"), carne);
    consulta.Executar();
    while (consulta.Proximo())
        ligadas.append({consulta.Valor(0).toInt(), InteiroOuZero(consulta.Valor(1)), InteiroOuZero(consulta.Valor(2)),
                        consulta.Valor(3).toDouble()});
    std::sort(ligadas.begin(), ligadas.end(),
              [](const TDividaLigada &a, const TDividaLigada &b) { return a.Divida < b.Divida; });
    return ligadas;
}

struct TFracoesExecucao
{
    int Execucao = 0;
    double Hono = 0;
    double Gare = 0;
    double Gru = 0;
};

// The processes with their fractions, each locked.
QList<TFracoesExecucao> dj_TravarExecucoes(const QList<int> &chaves)
{
    QList<TFracoesExecucao> execucoes;
    for (const int e : chaves) {
        const auto linha = TravarLinha(AliasPadrao, QStringLiteral("KOLT_EXECUCAO"),
                                       {QStringLiteral("FRACAO_HONO"), QStringLiteral("FRACAO_GARE"), QStringLiteral("FRACAO_GRU")},
                                       {{QStringLiteral("ID_EXECUCAO"), e}});
        if (linha)
            execucoes.append({e, NumeroOuZero(linha->at(0)), NumeroOuZero(linha->at(1)), NumeroOuZero(linha->at(2))});
    }
    return execucoes;
}

// The processes of the debts with their fractions, each locked.
QList<TFracoesExecucao> dj_ExecucoesTravadas(const QList<int> &dividas)
{
    return dj_TravarExecucoes(dj_ExecucoesDasDividas(dividas));
}

QString dj_RecusaCarne(const QList<TCarneAcordo> &carnes, int carne, bool cancelarComPagamento)
{
    for (const TCarneAcordo &c : carnes) {
        if (c.Referencial != carne)
            continue;
        const QString tipo = c.Tipo == TTipoCarne::Principal ? QStringLiteral("Principal") : QStringLiteral("Complementar");
        if (c.Status == -1)
            return QStringLiteral("Carnê %1 inválido").arg(tipo);
        if ((c.Status == 4 || c.Status == 5) && !cancelarComPagamento)
            return QStringLiteral("Carnê %1 com Pagamento").arg(tipo);
        if (c.Status >= 6 && c.Status <= 12)
            return QStringLiteral("Status inválido para Cancelamento do Carnê %1").arg(tipo);
    }
    return QString();
}

// Status 6 on a carnê (with the batch); with lido, only while its status is
// still that one: false when it no longer is, with nothing written.
bool dj_GravarCancelamentoCarne(int carne, int lote, std::optional<int> lido = std::nullopt)
{
    QString sql = lote > 0 ? QStringLiteral("update KOLT_CARNES set STATUS = 6, ID_LOTE_CANCELAMENTO = :LOTE")
                           : QStringLiteral("update KOLT_CARNES set STATUS = 6");
    sql += QStringLiteral(" where REFERENCIAL = :CARNE");
    TValoresSQL valores{{QStringLiteral("CARNE"), carne}};
    if (lote > 0)
        valores.append({QStringLiteral("LOTE"), lote});
    if (lido) {
        sql += QStringLiteral(" and STATUS = :LIDO");
        valores.append({QStringLiteral("LIDO"), *lido});
    }
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    for (const auto &[nome, valor] : valores)
        consulta.Vincular(nome, valor);
    consulta.Executar();
    return consulta.LinhasAfetadas() > 0;
}

// The carnê about to be cancelled, cancelled by this unit's first write
// when its status allows it (dj_RecusaCarne) and is still the one read
// then: the write holds the row for the rest of the unit, as a lock would,
// and a lock taken before the write would write the row twice on
// Firebird. The status it had; nothing when it was not written.
std::optional<int> dj_CancelarCarneLido(int carne, int lote, bool cancelarComPagamento)
{
    const QVariant lido = ValorUnicoSQL(AliasPadrao, QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = :CARNE"),
                                        {{QStringLiteral("CARNE"), carne}});
    if (!lido.isValid() || lido.isNull())
        return std::nullopt;
    const int status = lido.toInt();
    const bool comPagamento = status == 4 || status == 5;
    if (status == -1 || (status >= 6 && status <= 12) || (comPagamento && !cancelarComPagamento))
        return std::nullopt;
    if (!dj_GravarCancelamentoCarne(carne, lote, status))
        return std::nullopt;
    return status;
}

// One cancelled carnê: status 6 (with the batch) unless gravado, its
// history rows in place of those it had, and the audit line.
void dj_CancelarCarne(const TCarneAcordo &carne, int lote, const QList<int> &dividas, const TFracoesProcesso &r,
                      double fracaoCarne, const QString &auditoria, bool gravado)
{
    if (!gravado)
        dj_GravarCancelamentoCarne(carne.Referencial, lote);
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_ACORDOS_HISTORICO where REF_ACORDO = :CARNE"),
                {{QStringLiteral("CARNE"), carne.Referencial}});
    TConsulta insere(AliasPadrao);
    insere.Preparar(QStringLiteral(
        "insert into KOLT_ACORDOS_HISTORICO (REF_DIVIDA, REF_ACORDO, DATA, USUARIO, VALOR_QUITADO, FRACAO_GARE, "
        "FRACAO_HONO, FRACAO_GRU, ID_EXECUCAO) "
        "select L.D000, :CARNE, :DATA, :USUARIO, :QUITADO, :GARE, :HONO, :GRU, "
        "case when E.ID_CARNE = :PROPRIO or E.ID_CARNE = :ANTERIOR then E.ID_EXECUCAO end "
        "from KOLT_LDIVIDA L left join KOLT_EXECUCAO E on E.ID_EXECUCAO = L.ID_EXECUCAO where L.D000 = :DIVIDA"));
    const QDateTime agora = ServerNow();
    for (const int divida : dividas) {
        insere.Vincular(QStringLiteral("CARNE"), carne.Referencial);
        insere.Vincular(QStringLiteral("DATA"), agora);
        insere.Vincular(QStringLiteral("USUARIO"), Info.Codigo_Usuario);
        insere.Vincular(QStringLiteral("QUITADO"), fracaoCarne);
        insere.Vincular(QStringLiteral("GARE"), r.Gare);
        insere.Vincular(QStringLiteral("HONO"), r.Hono);
        insere.Vincular(QStringLiteral("GRU"), r.Gru);
        insere.Vincular(QStringLiteral("PROPRIO"), carne.Referencial);
        insere.Vincular(QStringLiteral("ANTERIOR"), carne.Anterior > 0 ? carne.Anterior : carne.Referencial);
        insere.Vincular(QStringLiteral("DIVIDA"), divida);
        insere.Executar();
    }
    TAuditoria auditor;
    auditor.Auditar(auditoria);
}

// The debt leaves its agreement: D012 empty, the status it goes back to
// (from its status anterior) and the caller's columns of this debt, in one
// update. With lida, only while the row is still as read (status, process
// and paid fraction): false when it no longer is, with nothing written.
bool dj_LiberarDivida(const TColunasDivida &colunas, int anterior, const TDividaLigada *lida, int divida)
{
    const TLiberacaoDivida liberacao = LiberacaoDivida(colunas, divida, anterior == 1 ? 0 : anterior);
    QString sql = QStringLiteral("update KOLT_LDIVIDA set D012 = null, D029 = :STATUS");
    TValoresSQL valores{{QStringLiteral("STATUS"), liberacao.Status}, {QStringLiteral("DIVIDA"), divida}};
    for (qsizetype i = 0; i < liberacao.Outras.size(); ++i) {
        sql += QStringLiteral(", %1 = :OUTRA%2").arg(NomeSQL(liberacao.Outras.at(i).first)).arg(i);
        valores.append({QStringLiteral("OUTRA%1").arg(i), liberacao.Outras.at(i).second});
    }
    sql += QStringLiteral(" where D000 = :DIVIDA");
    if (lida) {
        sql += QStringLiteral(" and coalesce(D029, 0) = :ANTERIOR and coalesce(ID_EXECUCAO, 0) = :EXECUCAO "
                              "and coalesce(D038, -1) = :FRACAO");
        valores.append({QStringLiteral("ANTERIOR"), anterior});
        valores.append({QStringLiteral("EXECUCAO"), lida->Execucao});
        valores.append({QStringLiteral("FRACAO"), lida->Fracao});
    }
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    for (const auto &[nome, valor] : valores)
        consulta.Vincular(nome, valor);
    consulta.Executar();
    return !lida || consulta.LinhasAfetadas() > 0;
}

} // namespace

void TDepositoJudicial::CancelarAcordo(int carneAcordo, bool cancelarComPagamento, int loteCancelamento,
                                       const QString &tela)
{
    CancelarAcordoComColunas(carneAcordo, cancelarComPagamento, loteCancelamento, tela, TColunasDivida());
}

void TDepositoJudicial::CancelarAcordoComColunas(int carneAcordo, bool cancelarComPagamento, int loteCancelamento,
                                                 const QString &tela, const TColunasDivida &colunas)
{
    TTransacao unidade(AliasPadrao);
    // The carnê is held before anything else is read: cancelled at once
    // when it can be, locked otherwise (and refused or cancelled below).
    const std::optional<int> cancelado = dj_CancelarCarneLido(carneAcordo, loteCancelamento, cancelarComPagamento);
    if (!cancelado)
        TravarLinha(AliasPadrao, QStringLiteral("KOLT_CARNES"), {QStringLiteral("STATUS")},
                    {{QStringLiteral("REFERENCIAL"), carneAcordo}});
    // Without the procedure, each carnê's paid share comes with it: nothing
    // below changes its instalments.
    const bool procedimento = ExisteProcedimentoFracaoPaga();
    QList<TCarneAcordo> carnes = dj_CarnesAcordo(carneAcordo, false, !procedimento, cancelado.has_value());
    // Read as it was before this unit cancelled it.
    for (TCarneAcordo &carne : carnes)
        if (cancelado && carne.Referencial == carneAcordo)
            carne.Status = *cancelado;
    const QString recusa = dj_RecusaCarne(carnes, carneAcordo, cancelarComPagamento);
    if (!recusa.isEmpty())
        throw EKoltErro(recusa);
    // The carnê itself comes first among its carnês when it is still
    // active: its CARNE_ANTERIOR names the main carnê without another read.
    const int principal = !carnes.isEmpty() && carnes.first().Referencial == carneAcordo
                              ? (carnes.first().Anterior > 0 ? carnes.first().Anterior : carneAcordo)
                              : dj_CarnePrincipal(carneAcordo);
    // The debts linked to the carnê, with their status as read: released
    // below by an update that holds only while the status is still this.
    // When the carnê is the main one they are the agreement's debts too.
    // Their processes come with them: the agreement's when the carnê is
    // the main one.
    const QList<TDividaLigada> ligadas = dj_DividasLigadas(carneAcordo);
    QList<int> dividas;
    QList<TFracoesExecucao> execucoes;
    if (principal == carneAcordo) {
        QList<int> chaves;
        for (const TDividaLigada &ligada : ligadas) {
            dividas.append(ligada.Divida);
            if (ligada.Execucao > 0 && !chaves.contains(ligada.Execucao))
                chaves.append(ligada.Execucao);
        }
        execucoes = dj_TravarExecucoes(chaves);
    } else {
        dividas = dj_DividasAcordo(principal);
        execucoes = dj_ExecucoesTravadas(dividas);
    }
    QList<int> chavesExecucoes;
    for (const TFracoesExecucao &e : execucoes)
        chavesExecucoes.append(e.Execucao);

    TFracoesProcesso r;
    for (const TCarneAcordo &carne : carnes) {
        const double fracaoCarne = carne.Fracao >= 0 ? carne.Fracao : dj_FracaoCarne(carne.Referencial, procedimento);
        const auto parte = [&](TModoFracao modo) {
            if (modo == TModoFracao::Parcela)
                return dj_PrimeiraParcelaPaga(carne.Referencial) ? 1.0 : 0.0;
            return fracaoCarne;
        };
        const auto tramitacoes = [&](double c) {
            r.Tram = dj_Combinar(r.Tram, c);
            if (c > 0) {
                dj_TramitacoesCarne(carne.Referencial, r.Tram, r.Anterior, carne.Criacao);
                r.Anterior = carne.Criacao;
            }
        };
        switch (carne.Tipo) {
        case TTipoCarne::Principal:
            if (carne.Hono != TModoFracao::Carne)
                r.Hono = parte(carne.Hono);
            if (carne.Gare != TModoFracao::Carne)
                r.Gare = parte(carne.Gare);
            if (carne.Gru != TModoFracao::Carne)
                r.Gru = parte(carne.Gru);
            if (carne.Tram != TModoFracao::Carne)
                tramitacoes(parte(carne.Tram));
            break;
        case TTipoCarne::Honorario: r.Hono = parte(carne.Hono); break;
        case TTipoCarne::Gare: r.Gare = parte(carne.Gare); break;
        case TTipoCarne::Gru: r.Gru = parte(carne.Gru); break;
        case TTipoCarne::Tramitacao: tramitacoes(parte(carne.Tram)); break;
        case TTipoCarne::Outro: break;
        }
        if (carne.Status != 10)
            dj_CancelarCarne(carne, loteCancelamento, dividas, r, fracaoCarne,
                             dj_TextoAcordo(tela, QStringLiteral("Cancelou Acordo"), carne.Referencial, carne.Aviso,
                                            chavesExecucoes, dividas),
                             cancelado && carne.Referencial == carneAcordo);
    }
    for (const TFracoesExecucao &e : execucoes)
        dj_GravarFracoesProcesso(e.Execucao, dj_Combinar(e.Hono, r.Hono), dj_Combinar(e.Gare, r.Gare),
                                 dj_Combinar(e.Gru, r.Gru));

    if (!dividas.isEmpty()) {
        bool gravouColunas = false;
        // Each debt was read, and is released by one update that holds only
        // while its status and process are still the ones read: Firebird
        // writes pages out mid-transaction for a row changed after being
        // locked, once per agreement of a batch. A debt changed in between
        // is locked, read again and released under the lock. Either way
        // this unit holds the row from then on: the recount below neither
        // locks it again nor asks its process.
        TDividasTravadas travadas;
        for (const TDividaLigada &ligada : ligadas) {
            const int divida = ligada.Divida;
            int anterior = ligada.Status;
            const TLiberacaoDivida liberacao = LiberacaoDivida(colunas, divida, anterior == 1 ? 0 : anterior);
            // The caller's columns may set the fraction too.
            bool fracaoZero = ligada.Fracao == 0;
            for (const auto &outra : liberacao.Outras)
                fracaoZero = fracaoZero && outra.first.compare(QLatin1String("D038"), Qt::CaseInsensitive) != 0;
            if (dj_LiberarDivida(colunas, anterior, &ligada, divida)) {
                travadas.insert(divida, {ligada.Execucao, liberacao.Status, fracaoZero});
            } else {
                const auto linha = TravarLinha(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"),
                                               {QStringLiteral("D029"), QStringLiteral("ID_EXECUCAO")},
                                               {{QStringLiteral("D000"), divida}});
                anterior = linha ? InteiroOuZero(linha->at(0)) : 0;
                dj_LiberarDivida(colunas, anterior, nullptr, divida);
                if (linha)
                    travadas.insert(divida, {InteiroOuZero(linha->at(1)),
                                             LiberacaoDivida(colunas, divida, anterior == 1 ? 0 : anterior).Status,
                                             false});
            }
            const int status = LiberacaoDivida(colunas, divida, anterior == 1 ? 0 : anterior).Status;
            gravouColunas = gravouColunas || divida == colunas.Divida;
            if (status != anterior)
                TF_Mem::AdicionarMemoria(QStringLiteral("KOLT_LDIVIDA_M"), divida, QString(), QString::number(status),
                                         QString::number(anterior), QStringLiteral("D029"));
        }
        if (!gravouColunas)
            GravarColunasDivida(SemStatus(colunas));
        if (FormulaCancelamentoAcordo())
            UpdateStatusExecucao(dividas, 2, false, travadas);
        else
            RecalcularFracaoDividas(dividas, 2, false, travadas);
    } else {
        GravarColunasDivida(SemStatus(colunas));
    }
    unidade.Confirmar();
}

void TDepositoJudicial::ReativarAcordo(int carneAcordo, const QString &tela)
{
    TTransacao unidade(AliasPadrao);
    const QList<int> dividas = dj_DividasAcordo(dj_CarnePrincipal(carneAcordo));
    const QList<TFracoesExecucao> execucoes = dj_ExecucoesTravadas(dividas);
    QList<int> chavesExecucoes;
    for (const TFracoesExecucao &e : execucoes)
        chavesExecucoes.append(e.Execucao);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select DATA_CRIACAO, AVISO from KOLT_CARNES where REFERENCIAL = :CARNE"));
    consulta.Vincular(QStringLiteral("CARNE"), carneAcordo);
    consulta.Executar();
    QDateTime dataAcordo;
    QVariant aviso;
    if (consulta.Proximo()) {
        dataAcordo = consulta.Valor(0).toDateTime();
        aviso = consulta.Valor(1);
    }
    bool auditado = false;
    const auto auditar = [&] {
        if (auditado)
            return;
        auditado = true;
        TAuditoria auditor;
        auditor.Auditar(
            dj_TextoAcordo(tela, QStringLiteral("Reativou o acordo"), carneAcordo, aviso, chavesExecucoes, dividas));
    };
    for (const TFracoesExecucao &e : execucoes) {
        TFracoesProcesso r;
        for (const TCarneAcordo &carne : dj_CarnesExecucao(e.Execucao)) {
            if (carne.Referencial != carneAcordo) {
                dj_SomarFracoesCarne(r, carne, *this);
            } else {
                auditar();
            }
            if (r.Tram > 0) {
                dj_TramitacoesCarne(carne.Referencial, r.Tram, r.Anterior, carne.Criacao);
                r.Anterior = carne.Criacao;
            }
        }
        const QList<TFracaoDeposito> depositos = dj_DepositosAtivos(e.Execucao);
        if (depositos.isEmpty())
            dj_TramitacoesProcesso(e.Execucao, r.Tram, dataAcordo);
        for (const TFracaoDeposito &deposito : depositos) {
            r.Tram = dj_Combinar(r.Tram, deposito.Tram);
            dj_TramitacoesProcesso(e.Execucao, r.Tram, deposito.Data);
            r.Hono = dj_Combinar(r.Hono, deposito.Hono);
        }
        dj_GravarFracoesProcesso(e.Execucao, r.Hono, r.Gare, r.Gru);
    }
    // The reactivation's history rows are gone before this runs: the line
    // is written for the agreement whatever its processes hold.
    auditar();
    unidade.Confirmar();
}

TRetornoHonoGare TDepositoJudicial::RetornarStatusHonoGare(int divida)
{
    QList<int> acordos = InteirosSQL(
        AliasPadrao, QStringLiteral("select distinct REF_ACORDO from KOLT_ACORDOS_HISTORICO where REF_DIVIDA = :DIVIDA"),
        {{QStringLiteral("DIVIDA"), divida}});
    const int atual = InteiroOuZero(ValorUnicoSQL(AliasPadrao, QStringLiteral("select D012 from KOLT_LDIVIDA where D000 = :DIVIDA"),
                                               {{QStringLiteral("DIVIDA"), divida}}));
    if (atual > 0 && !acordos.contains(atual))
        acordos.append(atual);
    // The court costs the carnês give are not asked here.
    TFracoesProcesso r;
    for (const int acordo : acordos)
        for (const TCarneAcordo &carne : dj_CarnesAcordo(acordo, true))
            dj_SomarFracoesCarne(r, carne, *this);
    TRetornoHonoGare fracoes;
    fracoes.Hono = r.Hono;
    fracoes.Gare = r.Gare;
    fracoes.Gru = r.Gru;
    return fracoes;
}

void TDepositoJudicial::CalculoFracaoFormula(int carneAcordo)
{
    const int codigo = CodigoFormulaCancelamento();
    if (codigo <= 0)
        return;
    CalculoInicia();
    TFormulaRec formula;
    try {
        formula = IniciaFormula(codigo, nullptr);
        if (formula.Parser) {
            formula.Parser->SetVar(QStringLiteral("I_REFCARNE"), TValor::Inteiro(carneAcordo));
            CalcularFormula(formula);
        }
    } catch (...) {
        if (formula.Parser)
            FinalizaFormula(formula);
        CalculoFinaliza();
        throw;
    }
    if (formula.Parser)
        FinalizaFormula(formula);
    CalculoFinaliza();
}

// ---------------------------------------------------------------------
// Checks.

bool TDepositoJudicial::ExisteDepositoPendente(const QList<int> &dividas)
{
    bool pendente = false;
    TConsultaGrupos consulta(QStringLiteral("select count(*) from KOLT_DEPOSITOS_JUDICIAIS D where D.ST_DEPOSITO_JUDICIAL = 2 "
                                     "and D.ID_EXECUCAO in (select L.ID_EXECUCAO from KOLT_LDIVIDA L where ")
                      + dj_Em(QStringLiteral("L.D000")) + QStringLiteral(")"));
    consulta.PorGrupos(dividas, [&](TConsulta &c) { pendente = pendente || InteiroOuZero(c.Valor(0)) > 0; });
    return pendente;
}

bool TDepositoJudicial::ExisteDepositoPendente(int idExecucao)
{
    const QList<int> dividas = dj_DividasProcesso(idExecucao);
    if (dividas.isEmpty())
        return true;
    return ExisteDepositoPendente(dividas);
}

bool TDepositoJudicial::ValidaDepositoFuturo(const QList<int> &dividas, const QDateTime &momento)
{
    bool futuro = false;
    TConsultaGrupos consulta(QStringLiteral("select count(*) from KOLT_DEPOSITOS_JUDICIAIS D "
                                     "join KOLT_DEPOSITOS_JUDICIAIS_FRACAO F on F.ID_DEPOSITO_JUDICIAL = D.ID_DEPOSITO_JUDICIAL "
                                     "where D.ST_DEPOSITO_JUDICIAL = 1 and D.DT_DEPOSITO_JUDICIAL >= :MOMENTO and ")
                      + dj_Em(QStringLiteral("F.ID_DIVIDA")));
    consulta.Vincular(QStringLiteral("MOMENTO"), momento);
    consulta.PorGrupos(dividas, [&](TConsulta &c) { futuro = futuro || InteiroOuZero(c.Valor(0)) > 0; });
    return futuro;
}

bool TDepositoJudicial::ExisteDeposito(const QList<int> &dividas)
{
    bool existe = false;
    TConsultaGrupos consulta(QStringLiteral("select count(*) from KOLT_LDIVIDA L where L.D016 = 'S' and exists "
                                     "(select 1 from KOLT_DEPOSITOS_JUDICIAIS D where D.ID_EXECUCAO = L.ID_EXECUCAO) and ")
                      + dj_Em(QStringLiteral("L.D000")));
    consulta.PorGrupos(dividas, [&](TConsulta &c) { existe = existe || InteiroOuZero(c.Valor(0)) > 0; });
    return existe;
}

void RegistrarDepositoJudicial()
{
    TFabrica<IDepositoJudicial>::Registrar([] { return std::make_unique<TDepositoJudicial>(); });
}
