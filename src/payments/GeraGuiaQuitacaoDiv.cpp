/*
 * Lists the open debts that may be paid together with a current debt and writes one guide for
 * those chosen. Abrir must run first: it keeps the current debt and the list that Gerar later
 * reads for the filing state, the compulsory selection and the origin of each debt. Gerar values
 * the debts, spreads their total over accounts through a formula, stops on blocked debts, and then
 * hands TGeraLote one detail per debt and one movement per account. The details and the movements
 * must describe the same money, so what is cut from one is cut from the other.
 */
#include "GeraGuiaQuitacaoDiv.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "GeraLote.h"
#include "Info.h"
#include "Parametros.h"

#include <array>

namespace {

const QString guiadiv_Titulo = QStringLiteral("Gerar Guia de Quitação");

QString guiadiv_Parametro(const QString &codigo, const QString &padrao)
{
    return ParametroValor(codigo, QStringLiteral("KOLT"), padrao).toString().trimmed();
}

// What decides which debts join the current one (all three fields) and which formula applies
// (Ajuizamento).
struct guiadiv_Atual
{
    QString Inscricao, Origem, Ajuizamento;
};

guiadiv_Atual guiadiv_LerAtual(int refDivida)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select D019, D001, D016 from KOLT_LDIVIDA where D000 = :DIVIDA"));
    consulta.Vincular(QStringLiteral("DIVIDA"), refDivida);
    consulta.Executar();
    if (!consulta.Proximo())
        throw ERecusa(guiadiv_Titulo, QStringLiteral("Dívida %1 não encontrada.").arg(refDivida));
    return {consulta.Valor(0).toString().trimmed(), consulta.Valor(1).toString().trimmed(),
            consulta.Valor(2).toString().trimmed()};
}

} // namespace

// Only an exact "N" makes every debt compulsory; the default "S" leaves the choice to the clerk.
bool TGeraGuiaQuitacaoDiv::TodasObrigatorias()
{
    return guiadiv_Parametro(QStringLiteral("PRACOIND"), QStringLiteral("S")) == QLatin1String("N");
}

void TGeraGuiaQuitacaoDiv::Abrir(int refDividaAtual, bool alteraExecucao)
{
    FDividaAtual = refDividaAtual;
    const guiadiv_Atual atual = guiadiv_LerAtual(refDividaAtual);
    // IPTU and BLQ count as one group, written into the SQL as literals. The :ORIGEM placeholder
    // exists only in the other branch, so the binding further down has to follow this same flag.
    const bool iptuBlq = atual.Origem == QLatin1String("IPTU") || atual.Origem == QLatin1String("BLQ");
    QString condicao = QStringLiteral("(D.D019 = :INSCRICAO) and ")
                       + (iptuBlq ? QStringLiteral("(D.D001 = 'IPTU' or D.D001 = 'BLQ')") : QStringLiteral("(D.D001 = :ORIGEM)"));
    // Both the caller's flag and the parameter are needed; either one missing keeps the list to
    // the current debt's filing state.
    const bool todosEstados =
        alteraExecucao && guiadiv_Parametro(QStringLiteral("DIVIEXEC"), QStringLiteral("N")) == QLatin1String("S");
    if (!todosEstados)
        condicao = QStringLiteral("(%1) and (D.D016 = :AJUIZAMENTO)").arg(condicao);

    // The left joins keep debts that have no tax description or no seizure. The test for batch
    // state 0 sits in the join and not in the where clause, because there it would drop debts
    // without such a batch.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select D.D000, D.D001, D.D004, D.D009, D.D010, D.D019, D.D025, D.D034, D.D035, D.D036, "
        "T.DESCRICAO as TRIBUTO, D.D045, GPD.LIBERAR_GUIA as STATUSPENHORA, GP.NR_PENHORA, GP.ANO_PENHORA "
        "from KOLT_LDIVIDA D "
        "left join ZEQ_TRIBUTOS T on (T.TRIBUTO = D.D020) "
        "left join KOLT_PENHORA_DETALHE GPD on (GPD.ID_DIVIDA = D.D000 and 0 = "
        "  (select GP2.ST_PENHORA from KOLT_PENHORA GP2 where GP2.ID_PENHORA = GPD.ID_PENHORA)) "
        "left join KOLT_PENHORA GP on (GP.ID_PENHORA = GPD.ID_PENHORA) "
        "where (D.D029 = 0) and (%1) order by D.D000")
                          .arg(condicao));
    consulta.Vincular(QStringLiteral("INSCRICAO"), atual.Inscricao);
    if (!iptuBlq)
        consulta.Vincular(QStringLiteral("ORIGEM"), atual.Origem);
    if (!todosEstados)
        consulta.Vincular(QStringLiteral("AJUIZAMENTO"), atual.Ajuizamento);
    consulta.Executar();
    // Emptied only after the query has run, so a database error leaves the former list in place.
    FDividas.clear();
    while (consulta.Proximo()) {
        TDividaGuiaDiv divida;
        divida.RefDivida = consulta.Valor(0).toInt();
        divida.Origem = consulta.Valor(1).toString().trimmed();
        divida.AnoCobranca = consulta.Valor(2).toString().trimmed();
        divida.Valor = consulta.Valor(3).toDouble();
        divida.TotalAtualizado = consulta.Valor(4).toDouble();
        divida.Inscricao = consulta.Valor(5).toString().trimmed();
        divida.DataAtualizacao = consulta.Valor(6).toDateTime();
        divida.Multa = consulta.Valor(7).toDouble();
        divida.Juros = consulta.Valor(8).toDouble();
        divida.Correcao = consulta.Valor(9).toDouble();
        divida.Tributo = consulta.Valor(10).toString().trimmed();
        divida.AnoBase = consulta.Valor(11).toString().trimmed();
        // A null means no batch of state 0 was joined. It has to be tested apart, since toInt()
        // gives 0 for null and every debt without a seizure would look blocked.
        divida.BloqueadaPenhora = !consulta.Valor(12).isNull() && consulta.Valor(12).toInt() == 0;
        if (!consulta.Valor(13).isNull())
            divida.LotePenhora = consulta.Valor(13).toString() + QLatin1Char('/') + consulta.Valor(14).toString();
        FDividas.append(divida);
    }
}

int TGeraGuiaQuitacaoDiv::Gerar(const QList<int> &selecionadas, const QDate &vencimento, int responsavel)
{
    // Cleared before any refusal, so Bloqueios() cannot show the debts of an earlier call.
    FBloqueios.clear();
    QList<int> dividas = selecionadas;
    // The caller's selection is ignored here and the whole list goes in, in the order of D000 that
    // Abrir read.
    if (TodasObrigatorias()) {
        dividas.clear();
        for (const TDividaGuiaDiv &divida : std::as_const(FDividas))
            dividas.append(divida.RefDivida);
    }
    const QDate hoje = ServerToday();
    if (!vencimento.isValid() || vencimento < hoje)
        throw ERecusa(QStringLiteral("Gerar Guia de Quitação"),
                      QStringLiteral("A Data não pode ser menor que ") + hoje.toString(QStringLiteral("dd/MM/yyyy"))
                          + QLatin1Char('.'));
    if (dividas.isEmpty())
        throw ERecusa(guiadiv_Titulo, QStringLiteral("Por favor, selecione ao menos uma dívida."));

    // The formula of the current debt's filing state, read again now.
    const guiadiv_Atual atual = guiadiv_LerAtual(FDividaAtual);
    // Any state other than "N", an empty one included, takes the execution formula.
    const bool amigavel = atual.Ajuizamento == QLatin1String("N");
    const int formula = amigavel ? FormulaGuiaOuEscolha(QStringLiteral("FORMDIVA"), tipoFormulaGuiaDivida)
                                 : FormulaGuiaOuEscolha(QStringLiteral("FORMEXEA"), tipoFormulaGuiaExecucao);

    // The composition: each debt's values and their totals.
    TLeitorDividaGuia leitor(AliasPadrao);
    // Runs parallel to dividas: entry i holds the values of debt i, and the detail loop below
    // relies on that.
    QList<TValoresGuiaDivida> valores;
    TValoresGuiaDivida totais;
    for (int divida : std::as_const(dividas)) {
        valores.append(leitor.ValoresAbertos(divida));
        totais.Somar(valores.last());
    }
    // Stays empty when no formula was found (0 or below), which leads to the "nenhum movimento"
    // refusal further down.
    TContasGuia contas;
    if (formula > 0) {
        TFormulaGuia guiaFormula(formula);
        TEntradaFormulaGuia entrada;
        entrada.Modulo = atual.Origem;
        entrada.Dividas = JuntarReferencias(dividas);
        entrada.Vencimento = vencimento;
        entrada.Valores = totais.Arredondado();
        contas = guiaFormula.Calcular(entrada);
    }

    // Debts under seizure or protest keep the guide from being made.
    const std::unique_ptr<IProtesto> protesto = Protesto();
    // Goes through all debts instead of stopping at the first, so the clerk sees every block at
    // once; a debt both seized and under protest gets two entries.
    for (int divida : std::as_const(dividas)) {
        const QString lote = LotePenhoraBloqueio(divida);
        if (!lote.isEmpty())
            FBloqueios.append({divida, QStringLiteral("Dívida em penhora e bloqueada para geração de guia. Lote de "
                                                      "Penhora: ")
                                           + lote});
        if (protesto->EmProtesto(divida))
            FBloqueios.append({divida, QStringLiteral("Dívida em protesto")});
    }
    // Leaves before TGeraLote is made, because its constructor already draws a guide number.
    if (!FBloqueios.isEmpty())
        return -1;
    if (contas.Vazia())
        throw ERecusa(QStringLiteral("Gerar guia"), QStringLiteral("Erro ao gerar guia, não foi encontrado nenhum "
                                                                   "movimento para a guia de quitação!"));

    // The -1 stands for no carnê, and the null calculation date makes the builder use the due
    // date.
    TGeraLote guia(Info.Modulo, vencimento, -1, TipoLoteDet, responsavel, QDate());
    guia.LoteDet().Modulo = Info.Modulo;
    // The order must match partes below and the first four accounts of the formula, as the cuts
    // are taken from those accounts by position.
    std::array<double, 4> cortes{0, 0, 0, 0};   // value, interest, correction, fine
    double totalCortes = 0;
    for (int i = 0; i < dividas.size(); ++i) {
        const TValoresGuiaDivida &linha = valores.at(i);
        std::array<double, 4> partes{RoundDec(linha.Imposto + linha.Taxa, 2), linha.Juros, linha.Correcao, linha.Multa};
        // Looked up by reference because the clerk's order need not be the list's. A debt that is
        // not in the list gets no cut.
        const auto origem = std::find_if(FDividas.cbegin(), FDividas.cend(),
                                         [&](const TDividaGuiaDiv &d) { return d.RefDivida == dividas.at(i); });
        if (origem != FDividas.cend() && OrigemFunset(origem->Origem)) {
            // Moves a share of each part out of the debt's detail and adds it up per part. If
            // ParteFunset gave 5.00 for a value of 100.00, the detail would carry 95.00, and
            // cortes[0] and totalCortes would each grow by 5.00.
            for (size_t p = 0; p < partes.size(); ++p) {
                const double corte = ParteFunset(partes.at(p));
                partes[p] = RoundDec(partes.at(p) - corte, 2);
                cortes[p] = RoundDec(cortes.at(p) + corte, 2);
                totalCortes = RoundDec(totalCortes + corte, 2);
            }
        }
        guia.LoteDet().RefOrigem = dividas.at(i);
        guia.LoteDet().DefinirValor(partes.at(0));
        guia.LoteDet().DefinirJuros(partes.at(1));
        guia.LoteDet().DefinirCorrecao(partes.at(2));
        guia.LoteDet().DefinirMulta(partes.at(3));
        guia.LoteDet().Save();
    }
    for (int j = 0; j < contas.Contas.size(); ++j) {
        guia.LoteMov().Conta = contas.Contas.at(j);
        // Takes from the first four accounts what was cut from the details; later accounts pass
        // unchanged. With 300.00 on account 0 and 15.00 cut, 285.00 is written. A result of 0 or
        // less is dropped by Save.
        guia.LoteMov().DefinirValor(RoundDec(contas.Valor(j) - (j < 4 ? cortes.at(size_t(j)) : 0.0), 2));
        guia.LoteMov().Save();
    }
    // The cuts return as one movement of their own, so the 15.00 taken above still counts in the
    // guide's value, which for debts is the sum of the movements.
    if (totalCortes > 0) {
        guia.LoteMov().Conta = contaFunset;
        guia.LoteMov().DefinirValor(totalCortes);
        guia.LoteMov().Save();
    }
    guia.Save();
    return guia.Lote().Referencial();
}
