#include "AcordoPorLote.h"

#include "AtualizaDivida.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CarneComFormulaDivida.h"
#include "ConferenciaParcelas.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "Info.h"
#include "ListaChaves.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "ParametrosPagamentos.h"
#include "Parcelamento.h"
#include "StatusDivida.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLocale>
#include <QTime>
#include <QPair>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <QMap>
#include <QStringList>

namespace acordoPorLote {

const QString Modulo = QStringLiteral("KOLT");

// A listed debt as the grouping sees it.
struct TDividaLote
{
    int Divida = 0;
    QString Modulo;      // D001
    QString Inscricao;   // D019, empty when null
};

// The listed debts that still exist, in the list's order.
QList<TDividaLote> LerDividas(const QList<int> &dividas)
{
    QHash<int, TDividaLote> lidas;
    LerPorFatias(AliasPadrao, QStringLiteral("select D000, D001, D019 from KOLT_LDIVIDA where %1"), QStringLiteral("D000"),
                 dividas, [&](const TConsulta &c) {
                     const int divida = c.Valor(0).toInt();
                     lidas.insert(divida, {divida, c.Valor(1).toString().trimmed(), c.Valor(2).toString().trimmed()});
                 });
    QList<TDividaLote> lista;
    for (const int divida : dividas)
        if (lidas.contains(divida))
            lista.append(lidas.value(divida));
    return lista;
}

// The carnês to write, in the order of their inscription and module: each
// the debts of one carnê.
QList<QList<int>> Unidades(const QList<TDividaLote> &dividas, bool agrupar, int &ignoradas)
{
    QMap<QString, QList<int>> grupos;
    for (const TDividaLote &d : dividas) {
        if (d.Inscricao.isEmpty()) {
            ++ignoradas;
            continue;
        }
        grupos[d.Inscricao + QLatin1Char('=') + d.Modulo].append(d.Divida);
    }
    QList<QList<int>> unidades;
    for (QList<int> grupo : std::as_const(grupos)) {
        std::sort(grupo.begin(), grupo.end());
        if (agrupar)
            unidades.append(grupo);
        else
            for (const int divida : std::as_const(grupo))
                unidades.append(QList<int>{divida});
    }
    return unidades;
}

// The principal account of the debt's origin module; correction, fine and
// interest follow it.
int ContaPrincipal(const QString &modulo)
{
    if (modulo == u"IPTU")
        return 1;
    if (modulo == u"PONF")
        return 5;
    if (modulo == u"BLQ")
        return 9;
    return 13;
}

// The eight sums of a carnê: principal, correction, fine, interest of the
// tax (0 to 3), then of the fees (4 to 7).
using TSomasContas = std::array<double, 8>;

// What each debt's active origin instalments add to the sums, its paid
// fraction taken off, read for the debts of many carnês at once. The tax
// share of the amended balance is whole currency units, as the module has
// always split it.
QHash<int, TSomasContas> SomasDividas(const QList<int> &dividas)
{
    const QString imposto = QStringLiteral(
        "(coalesce(b.VALOR_IMPOSTO, 0) + coalesce(b.SALDO_IMPOSTO, 0) + case when coalesce(b.VALOR_IMPOSTO, 0) > 0 "
        "or coalesce(b.VALOR_TAXA, 0) > 0 then floor((coalesce(b.SALDO_ADITADO, 0) * coalesce(b.VALOR_IMPOSTO, 0) "
        "/ (coalesce(b.VALOR_IMPOSTO, 0) + coalesce(b.VALOR_TAXA, 0)) * 100 + 0.5) / 100) else 0 end)");
    const QString taxa = QStringLiteral(
        "(coalesce(b.VALOR_TAXA, 0) + coalesce(b.SALDO_TAXA, 0) + case when coalesce(b.VALOR_IMPOSTO, 0) > 0 "
        "or coalesce(b.VALOR_TAXA, 0) > 0 then coalesce(b.SALDO_ADITADO, 0) - floor((coalesce(b.SALDO_ADITADO, 0) "
        "* coalesce(b.VALOR_IMPOSTO, 0) / (coalesce(b.VALOR_IMPOSTO, 0) + coalesce(b.VALOR_TAXA, 0)) * 100 + 0.5) "
        "/ 100) else 0 end)");
    QHash<int, TSomasContas> somasDividas;
    LerPorFatias(AliasPadrao, QStringLiteral("select b.REF_LDIVIDA, sum(%1), sum(%2), sum(coalesce(b.CORRECAO, 0)), "
                                "sum(coalesce(b.MULTA, 0)), sum(coalesce(b.JUROS, 0)), sum(coalesce(b.DESCONTO, 0)), "
                                "coalesce(a.D038, 0) from KOLT_DETALHE b join KOLT_LDIVIDA a on (a.D000 = b.REF_LDIVIDA) "
                                "where %3 and b.STATUS = 0 group by b.REF_LDIVIDA, a.D038")
                     .arg(imposto, taxa),
                 QStringLiteral("b.REF_LDIVIDA"), dividas, [&](const TConsulta &consulta) {
                     auto v = [&](int c) { return consulta.Valor(c).toDouble(); };
                     const double vi = v(1), vt = v(2), cor = v(3), mul = v(4), jur = v(5), des = v(6);
                     const double pt = vi + vt == 0 ? 1 : vt / (vi + vt);
                     const double r = 1 - v(7);
                     const double liquido = (vi + vt - des) * r;
                     const double principal = (vi - des * (1 - pt)) * r;
                     const double partes[3] = {cor, mul, jur};
                     TSomasContas &somas = somasDividas[consulta.Valor(0).toInt()];
                     somas[0] += principal;
                     somas[4] += liquido - principal;
                     for (int k = 0; k < 3; ++k) {
                         const double doImposto = partes[k] * (1 - pt) * r;
                         somas[1 + k] += doImposto;
                         somas[5 + k] += partes[k] * r - doImposto;
                     }
                 });
    return somasDividas;
}

// An "account=value" line of the formula; false when unreadable.
bool LerConta(const QString &linha, int &conta, double &valor)
{
    const int igual = linha.indexOf(QLatin1Char('='));
    if (igual <= 0)
        return false;
    bool ok = false;
    conta = linha.left(igual).trimmed().toInt(&ok);
    if (!ok)
        return false;
    valor = linha.mid(igual + 1).trimmed().toDouble(&ok);
    if (!ok)
        valor = 0;
    return true;
}

// Why a listed debt may no longer get an agreement, as its row stands now
// (read without the lock: the link to the carnê holds only while the row
// still meets the condition); empty while it still meets the list's
// condition (FiltroDividas): no agreement, not filed in court, status
// below 3.
QString MotivoRecusa(int divida)
{
    const std::optional<TDividaLida> lida = LerDividaParaCancelar(divida);
    if (!lida)
        return MotivoDividaAlterada(divida, QVariant(), QVariant());
    if (lida->Status > 2)
        return MotivoDividaAlterada(divida, lida->Status, lida->Acordo);
    if (lida->Acordo > 0)
        return MotivoDividaAlterada(divida, 1, lida->Acordo);
    if (lida->Ajuizamento != u"N")
        return MotivoDividaAlterada(divida, 2, 0);
    return QString();
}

// Carnês whose debts are read and whose keys are drawn together.
constexpr int CarnesPorFatia = 100;
// Carnês per commit of the run.
constexpr int CarnesPorConfirmacao = 1000;

// One carnê with its debts, movements and instalments, in the unit of work
// the batch opened for it. What every carnê of the run shares is read once:
// the module's parameters and tables, the debts and their sums of the next
// carnês, and the carnê keys of the next carnês. The notice number is
// drawn under the numbering lock and then counted on while this
// transaction holds the lock: forgotten when a carnê fails (its unit, or
// its chunk, is undone) and when the transaction is committed.
class TGravacaoCarne
{
public:
    TGravacaoCarne(const TOpcoesAcordoLote &opcoes, const QString &interrompe, const QList<QList<int>> &unidades)
        : FOpcoes(opcoes)
        , FInterrompe(interrompe)
        , FUnidades(unidades)
        , FParcelamento(Modulo)
        , FInicio(ServerNow())
    {
        FRelogio.start();
        FInsereCarne.Preparar(QStringLiteral(
            "insert into KOLT_CARNES (REFERENCIAL, REFERENCIAL_DADOS, DEVEDOR, VENCIMENTO, COMPETENCIA, TIPO_CARNE, "
            "STATUS, TOTAL, AVISO, RESPONSAVEL, DATA_CRIACAO) values (:REF, :DADOS, :DEVEDOR, :VENCIMENTO, "
            ":COMPETENCIA, 1, 1, :TOTAL, :AVISO, :RESPONSAVEL, :CRIACAO)"));
        FVincula.Preparar(QStringLiteral(
            "update KOLT_LDIVIDA set D029 = 1, D012 = :CARNE, D022 = :D022, "
            "D074 = case when cast(:INTPREAC as char(1)) = 'S' and D074 >= :LIMITE then cast(:D022B as timestamp) "
            "else D074 end where D000 = :D and D029 in (0, 1, 2) and coalesce(D012, 0) = 0 and D016 = 'N'"));
        FMovimento.Preparar(QStringLiteral("insert into KOLT_MOVIMENTOS (REFERENCIAL_CARNE, CONTA, VALOR, "
                                           "ORIGEM_LANCAMENTO) values (:REF, :CON, :VAL, 2)"));
    }

    // The carnê of the unit at that position, with those of its debts that
    // are still as the list found them; 0, having written nothing, when
    // none is. The others go to recusadas.
    int Gravar(int indice, QList<TRecusaLote> &recusadas)
    {
        try {
            return GravarCarne(indice, recusadas);
        } catch (...) {
            FAvisoValido = false;
            throw;
        }
    }

    // The unit the carnê was written in was committed: the next one takes
    // the lock again.
    void Confirmado() { FAvisoValido = false; }

private:
    struct TDivida
    {
        int Divida = 0;
        QString Modulo, Inscricao;
        double Valor = 0;
        int Devedor = 0;
        QString Execucao;
        TSomasContas Somas{};
    };

    int GravarCarne(int indice, QList<TRecusaLote> &recusadas)
    {
        LerDividas(indice, recusadas);
        if (FDividas.isEmpty())
            return 0;
        QList<int> dividas;
        for (const TDivida &d : std::as_const(FDividas))
            dividas.append(d.Divida);
        double total = 0;
        for (const TDivida &d : std::as_const(FDividas))
            total += d.Valor;
        total = RoundDec(total, 2);
        // An agreement of nothing, or of less, is refused before anything
        // of it is written; the formula's value is checked once it is run.
        if (FOpcoes.Formula <= 0)
            ConferirTotalAcordo(total);
        const int carne = NovoCarne(indice);
        InserirCarne(carne, total);
        for (const TDivida &d : std::as_const(FDividas))
            Vincular(carne, d.Divida);

        double aDividir = total;
        TSomasContas somas{};
        QList<QPair<int, double>> complementares;
        if (FOpcoes.Formula > 0) {
            aDividir = SomasFormula(dividas, total, somas, complementares);
            ConferirTotalAcordo(aDividir);
        } else
            for (const TDivida &d : std::as_const(FDividas))
                for (size_t k = 0; k < somas.size(); ++k)
                    somas[k] += d.Somas[k];
        GravarMovimentos(carne, somas, complementares);

        FParcelamento.GravarParcelas(carne, FOpcoes.MaxParcelas, aDividir, FOpcoes.Vencimentos, FOpcoes.ValorMinimo);
        QStringList auditoria;
        for (const TDivida &d : std::as_const(FDividas))
            auditoria.append(QStringLiteral("(Lote)Efetuou acordo para inscrição:%1 Ref Acordo:%2 exec:[%3] div:[%4]")
                                 .arg(d.Inscricao)
                                 .arg(carne)
                                 .arg(d.Execucao)
                                 .arg(d.Divida)
                                 .left(255));
        AuditarVariosNoPrograma(auditoria);
        return carne;
    }

    // The debts of the carnê, read with those of the next carnês when they
    // are not at hand. Each is kept only while it still meets the list's
    // condition: another clerk may have put it in an agreement, paid it or
    // cancelled it since the list was read. (Under forced writes, a lock
    // taken before the change would cost Firebird a page written to disk
    // per debt; the link to the carnê checks the condition again.)
    void LerDividas(int indice, QList<TRecusaLote> &recusadas)
    {
        if (!FLidas.contains(FUnidades.at(indice).first()))
            LerFatia(indice);
        FDividas.clear();
        for (const int divida : FUnidades.at(indice)) {
            const QString motivo = MotivoRecusa(divida);
            if (!motivo.isEmpty()) {
                FLidas.remove(divida);
                recusadas.append({indice, QStringLiteral("Dívida %1").arg(divida), motivo});
                continue;
            }
            if (!FLidas.contains(divida))
                throw EKoltErro(QStringLiteral("A dívida %1 não existe mais.").arg(divida));
            FDividas.append(FLidas.take(divida));
        }
    }

    void LerFatia(int indice)
    {
        FLidas.clear();
        QList<int> dividas;
        for (qsizetype i = indice; i < FUnidades.size() && i < indice + CarnesPorFatia; ++i)
            dividas.append(FUnidades.at(i));
        LerPorFatias(AliasPadrao,
                     QStringLiteral("select D000, D001, D019, D010, D011, ID_EXECUCAO from KOLT_LDIVIDA where %1"),
                     QStringLiteral("D000"), dividas, [&](const TConsulta &c) {
                         const int divida = c.Valor(0).toInt();
                         FLidas.insert(divida, {divida, c.Valor(1).toString().trimmed(), c.Valor(2).toString().trimmed(),
                                                c.Valor(3).toDouble(), c.Valor(4).toInt(), c.Valor(5).toString(), {}});
                     });
        if (FOpcoes.Formula > 0)
            return;
        const QHash<int, TSomasContas> somas = SomasDividas(dividas);
        for (auto it = somas.cbegin(); it != somas.cend(); ++it)
            if (FLidas.contains(it.key()))
                FLidas[it.key()].Somas = it.value();
    }

    // The carnê's key: the keys of the next carnês are drawn in one step,
    // in the carnês' order.
    int NovoCarne(int indice)
    {
        if (FProximoCarne > FUltimoCarne) {
            const int quantidade = int(qMin(qsizetype(CarnesPorFatia), FUnidades.size() - indice));
            FUltimoCarne = int(getGeneratorValor(QStringLiteral("KOLT_CARNES_1"), quantidade));
            FProximoCarne = FUltimoCarne - quantidade + 1;
        }
        return FProximoCarne++;
    }

    int ProximoAviso()
    {
        if (!FAvisoValido) {
            FAviso = ProximoNumeroMacroTravado(AliasPadrao, QStringLiteral("KOLT_CARNES"), QStringLiteral("AVISO"), QString());
            FAvisoValido = true;
            return FAviso;
        }
        return ++FAviso;
    }

    // The carnê with the fields its split sets: status 1, the first debt's
    // debtor, the user and the moment (the server's clock at the start of
    // the run, moved on by the time gone since).
    void InserirCarne(int carne, double total)
    {
        const TDivida &primeira = FDividas.first();
        FInsereCarne.Vincular(QStringLiteral("REF"), carne);
        FInsereCarne.Vincular(QStringLiteral("DADOS"), primeira.Divida);
        FInsereCarne.Vincular(QStringLiteral("DEVEDOR"), primeira.Devedor);
        FInsereCarne.Vincular(QStringLiteral("VENCIMENTO"), QDateTime(FOpcoes.DataInicial, QTime(0, 0)));
        FInsereCarne.Vincular(QStringLiteral("COMPETENCIA"),
                              ServerToday().toString(QStringLiteral("yyyy")) + QStringLiteral("00"));
        FInsereCarne.Vincular(QStringLiteral("TOTAL"), total);
        FInsereCarne.Vincular(QStringLiteral("AVISO"), ProximoAviso());
        FInsereCarne.Vincular(QStringLiteral("RESPONSAVEL"), Info.Codigo_Usuario);
        FInsereCarne.Vincular(QStringLiteral("CRIACAO"), FInicio.addMSecs(FRelogio.elapsed()));
        FInsereCarne.Executar();
    }

    // The prescription start moves to the agreement date when the module
    // interrupts it and it lies at most five calendar years back.
    void Vincular(int carne, int divida)
    {
        const QDate limite(ServerToday().year() - 5, 1, 1);
        FVincula.Vincular(QStringLiteral("CARNE"), carne);
        FVincula.Vincular(QStringLiteral("D022"), QDateTime(FOpcoes.DataInicial, QTime(0, 0)));
        FVincula.Vincular(QStringLiteral("INTPREAC"), FInterrompe);
        FVincula.Vincular(QStringLiteral("LIMITE"), QDateTime(limite, QTime(0, 0)));
        FVincula.Vincular(QStringLiteral("D022B"), QDateTime(FOpcoes.DataInicial, QTime(0, 0)));
        FVincula.Vincular(QStringLiteral("D"), divida);
        FVincula.Executar();
        // Changed by another station since it was read: the carnê is
        // undone, and its debts are read again.
        if (FVincula.LinhasAfetadas() == 0) {
            const QString motivo = MotivoRecusa(divida);
            throw ERegistroDesatualizado(motivo.isEmpty() ? MotivoDividaAlterada(divida, QVariant(), QVariant()) : motivo);
        }
    }

    void InserirMovimento(int carne, int conta, double valor)
    {
        FMovimento.Vincular(QStringLiteral("REF"), carne);
        FMovimento.Vincular(QStringLiteral("CON"), conta);
        FMovimento.Vincular(QStringLiteral("VAL"), valor);
        FMovimento.Executar();
    }

    // The formula's accounts: the module's four and the fees' four into the
    // sums, the accounts above 20 apart. Gives the value to split.
    double SomasFormula(const QList<int> &dividas, double total, TSomasContas &somas,
                        QList<QPair<int, double>> &complementares)
    {
        TConjuntoDados previa;
        CriarPreviaAcordo(previa);
        const TResultadoFormulaDivida r =
            CarneComFormulaDivida(FOpcoes.Formula, FOpcoes.TipoCarne, FDividas.first().Modulo, FOpcoes.MaxParcelas,
                                  FOpcoes.ValorMinimo, dividas, 0, previa);
        const int base = ContaPrincipal(FDividas.first().Modulo);
        for (const QString &linha : r.Contas) {
            int conta = 0;
            double valor = 0;
            if (!LerConta(linha, conta, valor))
                continue;
            if (conta >= base && conta < base + 4)
                somas[conta - base] = valor;
            else if (conta >= 17 && conta <= 20)
                somas[4 + conta - 17] = valor;
            else if (conta > 20)
                complementares.append({conta, valor});
        }
        return previa.Quantidade() > 0 ? r.TotalAcordo : total;
    }

    // The carnê is new: it has no movements to replace.
    void GravarMovimentos(int carne, const TSomasContas &somas, const QList<QPair<int, double>> &complementares)
    {
        const int base = ContaPrincipal(FDividas.first().Modulo);
        for (int k = 0; k < 8; ++k)
            if (somas[k] != 0)
                InserirMovimento(carne, k < 4 ? base + k : 17 + k - 4, RoundDec(somas[k], 2));
        for (const auto &[conta, valor] : complementares)
            if (RoundDec(valor, 2) != 0)
                InserirMovimento(carne, conta, RoundDec(valor, 2));
    }

    const TOpcoesAcordoLote &FOpcoes;
    QString FInterrompe;
    const QList<QList<int>> &FUnidades;
    TParcelamentoCarneNovo FParcelamento;
    const QDateTime FInicio;
    QElapsedTimer FRelogio;
    TConsulta FInsereCarne{AliasPadrao}, FVincula{AliasPadrao}, FMovimento{AliasPadrao};
    QHash<int, TDivida> FLidas;   // the debts of the next carnês
    QList<TDivida> FDividas;      // the carnê's
    int FProximoCarne = 1, FUltimoCarne = 0;
    int FAviso = 0;
    bool FAvisoValido = false;
};

} // namespace acordoPorLote

const QString TAcordoPorLote::FiltroDividas =
    QStringLiteral("(D012 is NULL or D012=0) and D016='N' and D009 > 0  and D029 < 3");

QList<QDate> TAcordoPorLote::VencimentosParcelas(const QDate &inicial, int quantidade)
{
    QList<QDate> datas;
    for (int i = 1; i <= quantidade; ++i)
        datas.append(DiaUtil(inicial.addMonths(i), TDiaUtil::td_dia, false));
    return datas;
}

QList<TRecusaAcordoLote> TAcordoPorLote::Validar(const QList<int> &dividas, const QDateTime &agora)
{
    TConsulta pendente(AliasPadrao);
    pendente.Preparar(QStringLiteral("select count(1) from KOLT_LDIVIDA df join KOLT_DEPOSITOS_JUDICIAIS d "
                                     "on (d.ID_EXECUCAO = df.ID_EXECUCAO) where d.ST_DEPOSITO_JUDICIAL = 2 "
                                     "and df.D000 = :D"));
    TConsulta futuro(AliasPadrao);
    futuro.Preparar(QStringLiteral("select count(1) from KOLT_DEPOSITOS_JUDICIAIS d join KOLT_DEPOSITOS_JUDICIAIS_FRACAO df "
                                   "on (d.ID_DEPOSITO_JUDICIAL = df.ID_DEPOSITO_JUDICIAL) "
                                   "where d.DT_DEPOSITO_JUDICIAL >= :DATA and df.ID_DIVIDA = :D"));
    TConsulta penhora(AliasPadrao);
    penhora.Preparar(QStringLiteral("select pe.NR_PENHORA, pe.ANO_PENHORA from KOLT_PENHORA_DETALHE pd join KOLT_PENHORA pe "
                                    "on (pe.ID_PENHORA = pd.ID_PENHORA) where pd.ID_DIVIDA = :D and pe.ST_PENHORA = 0 "
                                    "and coalesce(pd.LIBERAR_ACORDO, 0) = 0"));
    TConsulta protesto(AliasPadrao);
    protesto.Preparar(QStringLiteral("select count(1) from KOLT_PROTESTO_DIVIDA where ID_DIVIDA = :D and DT_RETORNO is null"));

    auto conta = [](TConsulta &c, int divida) {
        c.Vincular(QStringLiteral("D"), divida);
        return c.ValorUnico().toInt();
    };
    QList<TRecusaAcordoLote> recusas;
    for (const int divida : dividas) {
        if (conta(pendente, divida) > 0) {
            recusas.append({divida, QStringLiteral("Dívida possui Depósito Judicial em aberto")});
            continue;
        }
        futuro.Vincular(QStringLiteral("DATA"), agora);
        if (conta(futuro, divida) > 0) {
            recusas.append({divida, QStringLiteral("Dívida possui Depósito Judicial lançado com data posterior à criação do acordo")});
            continue;
        }
        penhora.Vincular(QStringLiteral("D"), divida);
        penhora.Executar();
        if (penhora.Proximo())
            recusas.append({divida, QStringLiteral("Dívida em penhora e bloqueada para geração de acordo. Lote de Penhora: %1/%2")
                                        .arg(penhora.Valor(0).toString(), penhora.Valor(1).toString())});
        if (conta(protesto, divida) > 0)
            recusas.append({divida, QStringLiteral("Dívida em protesto")});
    }
    return recusas;
}

QList<TEscolhaAcordoLote> TAcordoPorLote::Formulas(int tipo, const QDate &hoje)
{
    TConsulta q(AliasPadrao);
    q.Preparar(QStringLiteral("select CODIGO, NOME, TIPO_CARNE from UVE_FORMULAS_DE_CALCULO where MODULO = 'KOLT' "
                              "and TIPO = :TIPO and (DT_VALIDADE is null or DT_VALIDADE >= :HOJE) order by NOME, CODIGO"));
    q.Vincular(QStringLiteral("TIPO"), tipo);
    q.Vincular(QStringLiteral("HOJE"), QDateTime(hoje, QTime(0, 0)));
    q.Executar();
    QList<TEscolhaAcordoLote> lista;
    while (q.Proximo())
        lista.append({q.Valor(0).toInt(), q.Valor(1).toString().trimmed(), q.Valor(2).toInt()});
    return lista;
}

QList<TEscolhaAcordoLote> TAcordoPorLote::TiposCarne(const QDate &inicial)
{
    TConsulta q(AliasPadrao);
    q.Preparar(QStringLiteral("select REFERENCIAL, DESCRICAO from KOLT_TIPO_CARNE "
                              "where DATA_VALIDADE is null or DATA_VALIDADE >= :INICIAL order by REFERENCIAL"));
    q.Vincular(QStringLiteral("INICIAL"), QDateTime(inicial, QTime(0, 0)));
    q.Executar();
    QList<TEscolhaAcordoLote> lista;
    while (q.Proximo())
        lista.append({q.Valor(0).toInt(), q.Valor(1).toString().trimmed(), 0});
    return lista;
}

void TAcordoPorLote::AtualizarDividas(const QList<int> &dividas)
{
    if (dividas.isEmpty())
        return;
    QStringList lista;
    for (const int divida : dividas)
        lista.append(QString::number(divida));
    TAtualizaDivida atualiza;
    atualiza.SetFormulaPadrao(TParametrosDividas::Ler().FormulaExecucao);
    atualiza.SetExibeForm(false);
    atualiza.SetConcatenacaoD000(lista.join(QLatin1Char(',')));
    atualiza.SetCalculoObrigatorio(false);
    try {
        atualiza.Preparar();
        atualiza.Calcular();
    } catch (const EAbortado &) {
        throw;
    } catch (const EKoltErro &erro) {
        throw EKoltErro(QStringLiteral("Erro na atualização da(s) divida(s) %1\n%2").arg(lista.join(QLatin1Char(',')),
                                                                                        erro.Mensagem()));
    }
}

TAcordoPorLote::TAcordoPorLote(IControleProgresso *progresso)
    : FProgresso(progresso)
{
}

TResultadoAcordoLote TAcordoPorLote::GerarAcordoDivida(const QList<int> &dividas, const TOpcoesAcordoLote &opcoes)
{
    using namespace acordoPorLote;
    TResultadoAcordoLote resultado;
    if (opcoes.MaxParcelas <= 0 && opcoes.ValorMinimo == 0)
        return resultado;
    const QList<TDividaLote> lidas = LerDividas(dividas);
    QList<int> atualizar;
    for (const TDividaLote &d : lidas)
        atualizar.append(d.Divida);
    AtualizarDividas(atualizar);
    const QList<QList<int>> unidades = Unidades(lidas, opcoes.Agrupar, resultado.Ignoradas);

    const QString interrompe = TParametrosPagamentos::Ler().InterrompePrescricao;
    TGravacaoCarne gravacao(opcoes, interrompe, unidades);
    // The audit lines join the carnê's unit: a refused carnê is undone whole.
    const TAuditoriaSemPontoSalvamento auditoria;
    TExecucaoLote lote(AliasPadrao, FProgresso);
    // The debts of a grouped carnê refused alone while the carnê was written.
    QList<TRecusaLote> dividasRecusadas;
    // Each carnê is kept or refused alone; the commits go in chunks so that
    // the disk is not waited on once per carnê.
    lote.ConfirmarACada(CarnesPorConfirmacao);
    const TResultadoLote fim = lote.Executar(
        int(unidades.size()), QStringLiteral("Gerando acordos"),
        [&](int i) { return QStringLiteral("Dívida(s) %1").arg(unidades[i].first()); },
        [&](int i) {
            // The carnê counts once its unit is confirmed.
            TTransacao unidade(AliasPadrao, TTransacao::TAninhamento::SemPontoSalvamento);
            QList<TRecusaLote> recusadas;
            const int carne = gravacao.Gravar(i, recusadas);
            if (carne == 0) {
                // No debt of the carnê is still as listed: refused, nothing written.
                QStringList motivos;
                for (const TRecusaLote &r : std::as_const(recusadas))
                    motivos.append(r.Motivo);
                lote.RecusarAntesDeEscrever(motivos.join(QLatin1Char('\n')));
                unidade.Confirmar();
                return;
            }
            unidade.AposConfirmar([&resultado, &gravacao, &dividasRecusadas, carne, recusadas] {
                resultado.Carnes.append(carne);
                dividasRecusadas.append(recusadas);
                gravacao.Confirmado();
            });
            unidade.Confirmar();
        });
    resultado.Falhas = lote.Recusas();
    resultado.Falhas.append(dividasRecusadas);
    std::stable_sort(resultado.Falhas.begin(), resultado.Falhas.end(),
                     [](const TRecusaLote &a, const TRecusaLote &b) { return a.Indice < b.Indice; });
    resultado.Interrompido = fim.Interrompido;
    return resultado;
}

QString TAcordoPorLote::MensagemFinal(const TResultadoAcordoLote &resultado)
{
    QString texto = QStringLiteral("Acordos feitos: %1.").arg(resultado.Carnes.size());
    if (resultado.Ignoradas > 0)
        texto += QStringLiteral("\nDívidas sem inscrição, sem acordo: %1.").arg(resultado.Ignoradas);
    if (!resultado.Falhas.isEmpty())
        texto += QStringLiteral("\nAcordos não feitos por erro: %1.").arg(resultado.Falhas.size());
    if (resultado.Interrompido)
        texto += QStringLiteral("\nProcessamento interrompido.");
    return texto;
}
