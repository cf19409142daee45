/*
 * Computes what an instalment is worth on a payment date: its value plus fine, interest and
 * correction, by rules kept as text expressions in the database. CalculaValores reads the
 * instalment, measures the lateness, loads the rule of its tribute and has Componente choose and
 * evaluate one expression per component. The expressions run in a per-thread evaluator, which must
 * receive the instalment's variables through Definir before it evaluates anything. They may call
 * the fiscal-unit functions at the end, which query UVE_VALOR_UF while the expression runs.
 */
#include "ValoresParcela.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CodigoRapido.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "TabelasCarne.h"

#include <QDateTime>
#include <QList>
#include <QVariant>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_map>

namespace valoresparcela {

// The rule of the guides, of this module's and MURV's instalments.
const QString TributoGeral = QStringLiteral("00");

// The instalment as a valuation reads it.
struct TParcelaLida
{
    double Valor = 0;
    QDateTime Vencimento;   // invalid when null
    int StatusParcela = 0;
    int StatusCarne = 0;
    // Kept as a variant so that a null survives up to the evaluator, where an expression can tell
    // it from a real date.
    QVariant DataCriacao;
    QVariant Regra;         // REF_REGRA of the tribute, null when none
};

// One expression of a rule, in ORDEM.
struct TExpressao
{
    QString Id;
    // 0 measures the range below in days late, any other value in months. Both ends of the range
    // are included.
    int Tipo = 0;
    int FaixaInicio = 0;
    int FaixaFim = 0;
    QString Texto;
};

// The statement that reads the instalment (or guide) of a system, with its
// rule: the one of tribute "00", or of the carnê's tribute.
QString SqlParcela(const QString &sistema)
{
    // The tribute is joined with a left join, so an instalment without one is still read; its
    // REF_REGRA is null and no charges are added. Guides of ZEQ sit in a single table, whose one
    // STATUS serves as both the instalment's and the carnê's.
    const QString regraGeral = QStringLiteral("left join ZEQ_TRIBUTOS t on t.TRIBUTO = '%1' ").arg(TributoGeral);
    if (sistema == QLatin1String("ZEQ"))
        return QStringLiteral("select p.VALOR, p.VENCIMENTO, p.STATUS as ST_PARCELA, p.STATUS as ST_CARNE, "
                              "p.DATA_CRIACAO, t.REF_REGRA from ZEQ_LOTE_PARCELAS p ")
               + regraGeral + QStringLiteral("where p.REFERENCIAL = :PARCELA");

    // "KOLT (BLQ)" is no module code, so it is translated to BLQ before the tables are looked up.
    // Its rule then comes from the carnê's own tribute, as the general one is kept for KOLT and
    // MURV.
    const bool blq = sistema == QLatin1String("KOLT (BLQ)");
    const TTabelasCarne tabelas = TabelasCarne(blq ? QStringLiteral("BLQ") : sistema);
    // Tests the module TabelasCarne settled on and not the argument, because an empty system is
    // resolved there to Info.Modulo.
    const bool tributoGeral = tabelas.Modulo == QLatin1String("KOLT") || tabelas.Murv();
    return QStringLiteral("select p.VALOR, p.VENCIMENTO, p.STATUS as ST_PARCELA, c.STATUS as ST_CARNE, "
                          "c.DATA_CRIACAO, t.REF_REGRA from %1 p join %2 c on c.REFERENCIAL = p.%3 ")
               .arg(tabelas.Parcelas, tabelas.Carnes, tabelas.LigacaoCarne)
           + (tributoGeral ? regraGeral : QStringLiteral("left join ZEQ_TRIBUTOS t on t.TRIBUTO = c.TRIBUTO "))
           + QStringLiteral("where p.REFERENCIAL = :PARCELA");
}

// The instalment; none when it does not exist.
std::optional<TParcelaLida> LerParcela(const QString &sistema, int refParc)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(SqlParcela(sistema));
    consulta.Vincular(QStringLiteral("PARCELA"), refParc);
    consulta.Executar();
    if (!consulta.Proximo())
        return std::nullopt;
    TParcelaLida parcela;
    parcela.Valor = consulta.Valor(QStringLiteral("VALOR")).toDouble();
    const QVariant vencimento = consulta.Valor(QStringLiteral("VENCIMENTO"));
    // A null due date leaves Vencimento invalid, which CalculaValores tests for.
    if (!ValorNulo(vencimento))
        parcela.Vencimento = vencimento.toDateTime();
    parcela.StatusParcela = consulta.Valor(QStringLiteral("ST_PARCELA")).toInt();
    parcela.StatusCarne = consulta.Valor(QStringLiteral("ST_CARNE")).toInt();
    parcela.DataCriacao = consulta.Valor(QStringLiteral("DATA_CRIACAO"));
    parcela.Regra = consulta.Valor(QStringLiteral("REF_REGRA"));
    return parcela;
}

// The expressions of the rule when it is in force on the payment date.
QList<TExpressao> LerRegra(const QVariant &regra, const QDate &dataPagto)
{
    // An empty list stands for no rule, a rule not yet in force and a rule without expressions
    // alike; the caller adds no charges in any of these cases.
    QList<TExpressao> expressoes;
    if (ValorNulo(regra))
        return expressoes;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select e.ID, e.TIPO, e.FAIXA_INI, e.FAIXA_FIM, e.EXPRESSAO from ZEQ_REGRAS r "
        "join ZEQ_REGRAS_EXPRESSOES e on e.REF_REGRA = r.REFERENCIAL "
        "where r.REFERENCIAL = :REGRA and r.INICIO < :DIA_SEGUINTE order by e.ORDEM"));
    // ORDEM has to be kept, since Componente relies on the expressions of one ID standing together
    // and takes the first that fits.
    consulta.Vincular(QStringLiteral("REGRA"), regra);
    // Comparing with the start of the next day takes in the whole payment date: for a payment on
    // 10 March the bound is 11 March 00:00, so a rule starting on 10 March at 15:00 applies.
    consulta.Vincular(QStringLiteral("DIA_SEGUINTE"), dataPagto.addDays(1).startOfDay());
    consulta.Executar();
    while (consulta.Proximo()) {
        TExpressao expressao;
        // Trimmed because Componente compares it exactly with "02", "03" and "04"; padding from
        // the column would make it match none of them.
        expressao.Id = consulta.Valor(QStringLiteral("ID")).toString().trimmed();
        expressao.Tipo = consulta.Valor(QStringLiteral("TIPO")).toInt();
        expressao.FaixaInicio = consulta.Valor(QStringLiteral("FAIXA_INI")).toInt();
        expressao.FaixaFim = consulta.Valor(QStringLiteral("FAIXA_FIM")).toInt();
        expressao.Texto = TextoDoCampo(consulta.Valor(QStringLiteral("EXPRESSAO")));
        expressoes.append(expressao);
    }
    return expressoes;
}

// The variables every rule expression reads.
struct TVariaveis
{
    // Dias, Meses and MesesCompleto count from the due date as adjusted by DiaUtil, DiasReal from
    // the date and time stored in the instalment.
    int Meses = 0;
    int MesesCompleto = 0;
    int Dias = 0;
    int DiasReal = 0;
    double Valor = 0;
    double Vencimento = 0;       // date-time numbers
    double VencimentoReal = 0;
    QVariant DataCriacao;        // null when the carnê has none
    double DataPagto = 0;
    int StCarne = 0;
    int StParc = 0;
};

// The evaluator of the rule expressions: one parser with the fiscal-unit
// functions and the variables, made before any expression is compiled so
// that every expression reads them from their slots; each expression
// compiled once and run by its own fast code.
class TAvaliadorRegras
{
public:
    TAvaliadorRegras()
    {
        FParser.RegisterUserFunction(QStringLiteral("UNIDADE_FISCAL"), FuncaoUnidadeFiscal);
        FParser.RegisterUserFunction(QStringLiteral("UNIDADE_FISCAL_AC"), FuncaoUnidadeFiscalAc);
        FParser.RegisterUserFunction(QStringLiteral("UNIDADE_FISCAL_SOMA"), FuncaoUnidadeFiscalSoma);
        // Each variable is set to a provisional 0 before its slot is asked for, so that it exists
        // in the parser by then. Definir writes the real values later.
        for (size_t i = 0; i < Nomes.size(); ++i) {
            FParser.SetVar(QString::fromLatin1(Nomes[i]), TValor::Inteiro(0));
            FSlots[i] = FParser.SlotVariavel(QString::fromLatin1(Nomes[i]));
        }
    }

    // Writes all eleven slots at each call, so no value of the previous instalment is left for the
    // next one to read.
    void Definir(const TVariaveis &v)
    {
        Escrever(Meses, TValor::Inteiro(v.Meses));
        Escrever(MesesCompleto, TValor::Inteiro(v.MesesCompleto));
        Escrever(Dias, TValor::Inteiro(v.Dias));
        Escrever(DiasReal, TValor::Inteiro(v.DiasReal));
        Escrever(Valor, TValor::Numero(v.Valor));
        Escrever(Vencimento, TValor::Data(v.Vencimento));
        Escrever(VencimentoReal, TValor::Data(v.VencimentoReal));
        // A missing creation date goes in as null and not as day 0, which an expression would take
        // for a very old date.
        Escrever(DataCriacao, ValorNulo(v.DataCriacao) ? TValor::Nulo()
                                                       : TValor::Data(DataHoraParaNumero(v.DataCriacao.toDateTime())));
        Escrever(DataPagto, TValor::Data(v.DataPagto));
        Escrever(StCarne, TValor::Inteiro(v.StCarne));
        Escrever(StParc, TValor::Inteiro(v.StParc));
    }

    // Compiled code is kept under the expression's text, so instalments sharing a rule compile it
    // once per thread. The values are not part of the key: the same code reads whatever Definir
    // wrote last. The text is compiled before it enters the map, so one that fails to compile
    // leaves no entry behind.
    double Avaliar(const QString &expressao)
    {
        auto achado = FCodigos.find(expressao);
        if (achado == FCodigos.end()) {
            const QByteArray codigo = FParser.Compile(expressao);
            achado = FCodigos.emplace(expressao, std::make_unique<TCodigoRapido>(FParser, codigo)).first;
        }
        return achado->second->Avaliar().ParaNumero();
    }

private:
    // The order must match Nomes position by position, since the enumerator is the index into
    // FSlots: DataPagto is 8, and so is "DataPagto" in the list. A new variable goes into both
    // lists, and the size 11 changes in both arrays.
    enum TVariavel { Meses, MesesCompleto, Dias, DiasReal, Valor, Vencimento, VencimentoReal, DataCriacao,
                     DataPagto, StCarne, StParc };
    static constexpr std::array<const char *, 11> Nomes = {
        "Meses", "Meses_Completo", "Dias", "Dias_Real", "Valor", "Vencimento",
        "Vencimento_Real", "Data_Criacao", "DataPagto", "StCarne", "StParc"};

    void Escrever(TVariavel variavel, const TValor &valor) { FParser.SetVarSlot(FSlots[variavel], valor); }

    TMathParser FParser;
    std::array<int, 11> FSlots{};
    // Declared after FParser and so destroyed before it, as the compiled codes are built on that
    // parser.
    std::unordered_map<QString, std::unique_ptr<TCodigoRapido>> FCodigos;
};

// One evaluator per thread, kept with its compiled expressions.
TAvaliadorRegras &Avaliador()
{
    // Being thread_local, the evaluator is shared by no two threads and needs no lock. The
    // variables belong to the thread too, so Definir and Avaliar must run on the same one.
    thread_local TAvaliadorRegras avaliador;
    return avaliador;
}

// Calendar months from the due date's month to the payment's, days of the
// month left aside.
int MesesCorridos(const QDate &vencimento, const QDate &pagamento)
{
    // November 2023 to February 2024 gives 12 * 1 + (2 - 11) = 3, and 31 January to 1 February
    // already gives 1.
    return 12 * (pagamento.year() - vencimento.year()) + (pagamento.month() - vencimento.month());
}

// The component of one ID: the first expression of the ID, and the ones of
// the same ID right after it, whose range holds the lateness.
double Componente(const QList<TExpressao> &expressoes, const QString &id, const TVariaveis &variaveis)
{
    qsizetype i = 0;
    while (i < expressoes.size() && expressoes[i].Id != id)
        ++i;
    // Stops at the first different ID, so expressions of this ID further down the list are not
    // looked at. With ranges 1 to 30 and 31 to 9999 in days, 45 days late picks the second. Where
    // ranges overlap the earlier in ORDEM wins, and where none fits the component is 0.
    for (; i < expressoes.size() && expressoes[i].Id == id; ++i) {
        const TExpressao &e = expressoes[i];
        const int atraso = e.Tipo == 0 ? variaveis.Dias : variaveis.Meses;
        if (e.FaixaInicio <= atraso && atraso <= e.FaixaFim)
            return Avaliador().Avaliar(e.Texto);
    }
    return 0;
}

// The day a date argument of a formula function names.
QDate DataDoArgumento(const TValor &valor)
{
    // The time of day is dropped, so the periods built from it work on whole days.
    return NumeroParaDataHora(valor.ParaData()).date();
}

// The values of an abbreviation with VIGENCIA from the first day to the
// last, both included, in VIGENCIA order.
QList<double> ValoresDoPeriodo(const QString &sigla, const QDate &dataInicial, const QDate &dataFinal)
{
    // The upper bound is the start of the day after the last, which keeps values dated at any hour
    // of that day. A first day later than the last gives an empty list.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select VALOR from UVE_VALOR_UF where SIGLA = :SIGLA and VIGENCIA >= :INICIAL "
                                     "and VIGENCIA < :DIA_SEGUINTE order by VIGENCIA"));
    consulta.Vincular(QStringLiteral("SIGLA"), sigla);
    consulta.Vincular(QStringLiteral("INICIAL"), dataInicial.startOfDay());
    consulta.Vincular(QStringLiteral("DIA_SEGUINTE"), dataFinal.addDays(1).startOfDay());
    consulta.Executar();
    QList<double> valores;
    while (consulta.Proximo())
        valores.append(consulta.Valor(0).toDouble());
    return valores;
}

} // namespace valoresparcela

using namespace valoresparcela;

// Fills in the plain value first and returns early at each point where no charge can arise: no
// such instalment, not late, no rule in force. The system's name is trimmed and upper-cased
// because SqlParcela compares it exactly.
TValoresParcela CalculaValores(const QString &sistema, const QDate &dataPagto, int refParc)
{
    const std::optional<TParcelaLida> parcela = LerParcela(sistema.trimmed().toUpper(), refParc);
    TValoresParcela valores;
    if (!parcela)
        return valores;

    // A due date without a date counts from day 0, as a missing one would.
    const QDateTime vencimentoReal =
        parcela->Vencimento.isValid() ? parcela->Vencimento : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    const QDate vencimento = DiaUtil(vencimentoReal.date(), TDiaUtil::td_dia, false);

    TVariaveis variaveis;
    variaveis.Valor = RoundDec(parcela->Valor, 2);
    variaveis.Vencimento = DataParaNumero(vencimento);
    variaveis.VencimentoReal = DataHoraParaNumero(vencimentoReal);
    variaveis.DataPagto = DataParaNumero(dataPagto);
    // Dias compares two whole days, while the real due date may carry an hour: due on 10 March at
    // noon and paid on 13 March is 2.5 days, cut to a DiasReal of 2.
    variaveis.Dias = int(std::trunc(variaveis.DataPagto - variaveis.Vencimento));
    variaveis.DiasReal = int(std::trunc(variaveis.DataPagto - variaveis.VencimentoReal));
    valores.Valor = variaveis.Valor;
    valores.Atualizado = variaveis.Valor;
    // Paid on the adjusted due date or before it, the instalment keeps its value, and the rule is
    // not even read.
    if (variaveis.Dias < 1)
        return valores;

    const QList<TExpressao> expressoes = LerRegra(parcela->Regra, dataPagto);
    if (expressoes.isEmpty())
        return valores;

    const int meses = MesesCorridos(vencimento, dataPagto);
    // Meses counts a month only once its day is reached: due 20 January and paid 10 March, the
    // calendar gives 2, and since 10 is before 20 Meses is 1. MesesCompleto stays 2.
    variaveis.Meses = dataPagto.day() < vencimento.day() ? meses - 1 : meses;
    variaveis.MesesCompleto = std::abs(meses);
    variaveis.DataCriacao = parcela->DataCriacao;
    variaveis.StCarne = parcela->StatusCarne;
    variaveis.StParc = parcela->StatusParcela;
    // Has to come before the components: Componente uses its argument just to choose the range,
    // and the expression itself reads the evaluator's slots.
    Avaliador().Definir(variaveis);

    valores.Multa = Componente(expressoes, QStringLiteral("02"), variaveis);
    valores.Juros = Componente(expressoes, QStringLiteral("03"), variaveis);
    valores.Correcao = Componente(expressoes, QStringLiteral("04"), variaveis);
    // The components are added as evaluated and only the total is rounded: 100.00 + 2.00 + 0.333 +
    // 1.25 = 103.583 gives 103.58.
    valores.Atualizado = RoundDec(valores.Valor + valores.Multa + valores.Juros + valores.Correcao, 2);
    return valores;
}

// Takes the latest value in force by the end of the given day: the descending order puts it first
// and a single row is read. The result is 0 when the abbreviation has no value by then.
double UnidadeFiscal(const QString &sigla, const QDate &data)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select VALOR from UVE_VALOR_UF where SIGLA = :SIGLA and VIGENCIA < :DIA_SEGUINTE "
                                     "order by VIGENCIA desc $$rows(1)$$"));
    consulta.Vincular(QStringLiteral("SIGLA"), sigla);
    consulta.Vincular(QStringLiteral("DIA_SEGUINTE"), data.addDays(1).startOfDay());
    consulta.Executar();
    return consulta.Proximo() ? consulta.Valor(0).toDouble() : 0;
}

// Compounds the period's rates, each a percentage, and returns a percentage: 1 and 2 give 1.01 *
// 1.02 = 1.0302, so 3.02. A period without rates gives 0.
double UnidadeFiscalAc(const QString &sigla, const QDate &dataInicial, const QDate &dataFinal)
{
    const QList<double> taxas = ValoresDoPeriodo(sigla, dataInicial, dataFinal);
    if (taxas.isEmpty())
        return 0;
    double fator = 1;
    for (const double taxa : taxas)
        fator *= 1 + taxa / 100;
    return (fator - 1) * 100;
}

// Adds the values without compounding, so 1 and 2 give 3 where UnidadeFiscalAc gives 3.02.
double UnidadeFiscalSoma(const QString &sigla, const QDate &dataInicial, const QDate &dataFinal)
{
    double soma = 0;
    for (const double valor : ValoresDoPeriodo(sigla, dataInicial, dataFinal))
        soma += valor;
    return soma;
}

// In a rule the abbreviation comes first and the date second.
void FuncaoUnidadeFiscal(TMathParser &, const TArgumentos &argumentos, TValor &resultado)
{
    resultado = TValor::Numero(UnidadeFiscal(argumentos[0].ParaTexto(), DataDoArgumento(argumentos[1])));
}

// Takes the abbreviation, the first day and the last day. The result is a percentage, so an
// expression has to divide it by 100 before applying it to a value.
void FuncaoUnidadeFiscalAc(TMathParser &, const TArgumentos &argumentos, TValor &resultado)
{
    resultado = TValor::Numero(UnidadeFiscalAc(argumentos[0].ParaTexto(), DataDoArgumento(argumentos[1]),
                                               DataDoArgumento(argumentos[2])));
}

// Takes its arguments in the same order as the accumulated form, so a rule can change from one to
// the other by name alone.
void FuncaoUnidadeFiscalSoma(TMathParser &, const TArgumentos &argumentos, TValor &resultado)
{
    resultado = TValor::Numero(UnidadeFiscalSoma(argumentos[0].ParaTexto(), DataDoArgumento(argumentos[1]),
                                                 DataDoArgumento(argumentos[2])));
}
