/*
 * Builds the settlement guide for the open debts of chosen execution processes, and fills the two
 * grids from which they are chosen. The generator first looks for debts blocked by a seizure and
 * returns them without a guide if there is one. Otherwise it collects the debts, values each from
 * its open instalments, and passes the sums to a formula that spreads them over accounts. The
 * values of each debt become the guide's details and the formula's accounts its movements. The
 * grid functions come in pairs: one declares the fields, the other opens the select that supplies
 * them.
 */
#include "GuiaQuitacaoExecucao.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "GeraLote.h"
#include "ListaChaves.h"
#include "ParcelasDivida.h"
#include "PenhoraProtesto.h"

#include <algorithm>
#include <QStringList>

#include <memory>

namespace {

const QString gqe_Titulo = QStringLiteral("Gerar Guia de Quitação");

// A null column reads as 0, so an empty amount adds nothing to the sums.
double gqe_Numero(const TConsulta &consulta, int coluna)
{
    return consulta.Valor(coluna).toDouble();
}

} // namespace

// Adds up the instalments with STATUS 0, each reduced by its own percentage, then applies the
// share of the debt that D038 leaves. Nothing is rounded here; the callers round. A debt without
// such instalments keeps the sums at their starting values.
TValoresGuiaDivida ValoresQuitacaoExecucao(int refDivida)
{
    TConsulta linhas(AliasPadrao);
    linhas.Preparar(QStringLiteral(
        "select VALOR_IMPOSTO, VALOR_TAXA, SALDO_IMPOSTO, SALDO_TAXA, SALDO_ADITADO, MULTA, JUROS, CORRECAO, "
        "PORCENTAGEM from KOLT_DETALHE where (REF_LDIVIDA = :DIVIDA) and (STATUS = 0)"));
    linhas.Vincular(QStringLiteral("DIVIDA"), refDivida);
    linhas.Executar();
    TValoresGuiaDivida somas;
    while (linhas.Proximo()) {
        // The columns are read by position, so the order in the select and these indexes must
        // change together.
        const TPrincipalParcela principal =
            DividirSaldoAditado(gqe_Numero(linhas, 0), gqe_Numero(linhas, 1), gqe_Numero(linhas, 2),
                                gqe_Numero(linhas, 3), gqe_Numero(linhas, 4), TDivisaoSaldoAditado::UnidadeInteira);
        // PORCENTAGEM is in percent: 20 gives a factor of 0.8, so a fine of 50 counts as 40. The
        // same factor reduces all five parts.
        const double fator = 1.0 - gqe_Numero(linhas, 8) / 100.0;
        somas.Imposto += principal.Imposto * fator;
        somas.Taxa += principal.Taxa * fator;
        somas.Multa += gqe_Numero(linhas, 5) * fator;
        somas.Juros += gqe_Numero(linhas, 6) * fator;
        somas.Correcao += gqe_Numero(linhas, 7) * fator;
    }
    // D038 is used as a fraction, not a percentage: 0.25 leaves 0.75 of the sums.
    const double aberta = 1.0 - ValorUnicoSQL(AliasPadrao,
                                              QStringLiteral("select coalesce(D038, 0) from KOLT_LDIVIDA where D000 = :D"),
                                              {{QStringLiteral("D"), refDivida}})
                                    .toDouble();
    return somas.Fracao(aberta);
}

QList<int> DividasQuitacaoExecucao(const QList<int> &processos)
{
    QList<int> dividas;
    // The %1 stays in the text for LerPorFatias, which receives the column and the process ids
    // apart from it.
    LerPorFatias(AliasPadrao, QStringLiteral("select D000 from KOLT_LDIVIDA where (D029 = 0) and %1"),
                 QStringLiteral("ID_EXECUCAO"), processos,
                 [&](const TConsulta &consulta) { dividas.append(consulta.Valor(0).toInt()); });
    // The select has no order of its own. Sorting fixes the order of the guide's details and which
    // debt comes last in CalcularFormulaGuia.
    std::sort(dividas.begin(), dividas.end());
    return dividas;
}

// Gives one entry for each blocked debt, so a process with two of them appears twice. An empty
// result lets the guide go on.
QList<TBloqueioQuitacaoExec> BloqueiosQuitacaoExecucao(const QList<int> &processos)
{
    QList<TBloqueioQuitacaoExec> bloqueios;
    const std::unique_ptr<IPenhora> penhora = Penhora();
    for (int execucao : processos) {
        TConsulta numero(AliasPadrao);
        numero.Preparar(QStringLiteral("select PR_EXECUCAO, PR_EXECUCAO_ANO from KOLT_EXECUCAO where ID_EXECUCAO = :ID"));
        numero.Vincular(QStringLiteral("ID"), execucao);
        numero.Executar();
        // Shows number and year, as in 123/2020; a process whose row is not found is shown by its
        // id.
        const QString processo = numero.Proximo()
                                     ? numero.Valor(0).toString().trimmed() + QLatin1Char('/') + numero.Valor(1).toString()
                                     : QString::number(execucao);
        // A debt in seizure blocks the guide only while it has not been released for one.
        for (const TRetornoPenhora &r : penhora->DividasEmPenhoraExecucao(execucao))
            if (r.EmPenhora && !r.LiberadaParaGuia)
                bloqueios.append({execucao, processo, r.IDDivida,
                                  QStringLiteral("Processo contém dívida em penhora e bloqueada para geração de guia. "
                                                 "Lote de Penhora: ")
                                      + r.LotePenhora});
    }
    return bloqueios;
}

// Sums the debts and has the formula spread the total over accounts. When valores is given, it
// receives the values of each debt unrounded and in the order of dividas; pass null if only the
// accounts are needed.
TContasGuia CalcularFormulaGuia(const QList<int> &dividas, const QDate &vencimento, int formulaExecucao,
                                int formulaDivida, QList<TDividaQuitacaoExec> *valores)
{
    TEntradaFormulaGuia entrada;
    QStringList chaves;
    QString ajuizada;
    for (int divida : dividas) {
        const TValoresGuiaDivida v = ValoresQuitacaoExecucao(divida);
        if (valores)
            valores->append({divida, v});
        entrada.Valores.Somar(v);
        chaves.append(QString::number(divida));
        TConsulta linha(AliasPadrao);
        linha.Preparar(QStringLiteral("select D001, D016 from KOLT_LDIVIDA where D000 = :D"));
        linha.Vincular(QStringLiteral("D"), divida);
        linha.Executar();
        if (linha.Proximo()) {
            // Module, D016 and RefDivida are overwritten on each pass, so the formula sees those
            // of the last debt, while the values and the list of keys cover all of them.
            entrada.Modulo = linha.Valor(0).toString().trimmed().left(4);
            ajuizada = linha.Valor(1).toString().trimmed();
        }
        entrada.RefDivida = divida;
    }
    // Rounded only after the sum, so the fractions of the single debts are not lost one by one.
    entrada.Valores = entrada.Valores.Arredondado();
    entrada.Dividas = chaves.join(QLatin1Char(','));
    entrada.Vencimento = vencimento;
    // Only "S" in D016 picks the execution formula. Any other content, or no debt at all, picks
    // the debt formula.
    const int formula = ajuizada == QStringLiteral("S") ? formulaExecucao : formulaDivida;
    if (formula <= 0)
        throw ERecusa(QStringLiteral("Guia de Quitação"), QStringLiteral("Fórmula da guia de quitação não informada."));
    TFormulaGuia guia(formula);
    return guia.Calcular(entrada);
}

// The caller must look at Bloqueios before using Guia: with a block the result comes back early
// and no guide was made. The other obstacles are thrown as ERecusa.
TResultadoQuitacaoExec GerarGuiaQuitacaoExecucao(const TPedidoQuitacaoExec &pedido, const QDate &hoje)
{
    // A due date equal to hoje is accepted; only earlier or invalid ones are refused.
    if (!pedido.Vencimento.isValid() || pedido.Vencimento < hoje)
        throw ERecusa(gqe_Titulo, QStringLiteral("A Data não pode ser menor que %1.")
                                      .arg(hoje.toString(QStringLiteral("dd/MM/yyyy"))));
    if (pedido.Processos.isEmpty())
        throw ERecusa(gqe_Titulo, QStringLiteral("Selecione um processo de execução para gerar a guia!"));
    TResultadoQuitacaoExec resultado;
    resultado.Bloqueios = BloqueiosQuitacaoExecucao(pedido.Processos);
    if (!resultado.Bloqueios.isEmpty())
        return resultado;

    const QList<int> dividas = DividasQuitacaoExecucao(pedido.Processos);
    QList<TDividaQuitacaoExec> valores;
    const TContasGuia contas =
        CalcularFormulaGuia(dividas, pedido.Vencimento, pedido.FormulaExecucao, pedido.FormulaDivida, &valores);
    // Tested before the guide object is created, so a formula without accounts writes no details.
    if (contas.Vazia())
        throw ERecusa(QStringLiteral("Guia de Quitação"),
                      QStringLiteral("Não é possível gerar Guia de Quitação sem movimentos!"));

    TGeraLote guia(QStringLiteral("KOLT"), pedido.Vencimento, -1, 1, pedido.Responsavel, QDate());
    // The same detail object is filled and saved once per debt, so each field set here must be set
    // again on every pass or it would keep the previous debt's value.
    for (const TDividaQuitacaoExec &d : std::as_const(valores)) {
        guia.LoteDet().RefOrigem = d.Divida;
        guia.LoteDet().Modulo = QStringLiteral("KOLT");
        // Tax and fee go together as the detail's value and are rounded after being added; fine,
        // interest and correction are handed over as calculated.
        guia.LoteDet().DefinirValor(RoundDec(d.Valores.Imposto + d.Valores.Taxa, 2));
        guia.LoteDet().DefinirMulta(d.Valores.Multa);
        guia.LoteDet().DefinirJuros(d.Valores.Juros);
        guia.LoteDet().DefinirCorrecao(d.Valores.Correcao);
        guia.LoteDet().Save();
    }
    // Account and value are matched by index: Valor(i) belongs to Contas.at(i).
    for (int i = 0; i < contas.Contas.size(); ++i) {
        guia.LoteMov().Conta = contas.Contas.at(i);
        guia.LoteMov().DefinirValor(RoundDec(contas.Valor(i), 2));
        guia.LoteMov().Save();
    }
    // The guide is saved after its details and movements, and its key is read only after that.
    guia.Save();
    resultado.Guia = guia.Lote().Referencial();
    return resultado;
}

namespace {

TCampo gqe_Valor(const QString &nome, const QString &rotulo)
{
    TCampo campo = NovoCampo(nome, QMetaType::Double, rotulo, true, 0, 12);
    campo.FormatoExibicao = QStringLiteral(",0.00");
    campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    return campo;
}

} // namespace

// The names must match the columns and aliases of the select in AbrirProcessosQuitacaoExec,
// VL_ATUALIZADO included. ID_EXECUCAO is the key, and the select's grouping gives one row for
// each.
void CamposProcessosQuitacaoExec(TConjuntoDados &processos)
{
    processos.AdicionarCampo(NovoCampo(QStringLiteral("ID_EXECUCAO"), QMetaType::Int, QStringLiteral("ID Execução"), false));
    processos.AdicionarCampo(NovoCampo(QStringLiteral("PR_EXECUCAO"), QMetaType::QString, QStringLiteral("Processo Execução"), true, 20, 12));
    processos.AdicionarCampo(NovoCampo(QStringLiteral("PR_EXECUCAO_ANO"), QMetaType::Int, QStringLiteral("Pr. Execução Ano"), true, 0, 8));
    processos.AdicionarCampo(NovoCampo(QStringLiteral("PT_FORUM"), QMetaType::Int, QStringLiteral("Protocolo Fórum"), true, 0, 9));
    processos.AdicionarCampo(NovoCampo(QStringLiteral("PT_FORUM_ANO"), QMetaType::Int, QStringLiteral("Pt. Fórum Ano"), true, 0, 8));
    processos.AdicionarCampo(NovoCampo(QStringLiteral("ID_LOTE"), QMetaType::Int, QStringLiteral("Lote"), true, 0, 6));
    processos.AdicionarCampo(gqe_Valor(QStringLiteral("VL_ATUALIZADO"), QStringLiteral("Vlr. Atualizado")));
    processos.AdicionarCampo(NovoCampo(QStringLiteral("SEQUENCIA"), QMetaType::Int, QStringLiteral("Sequência"), true, 0, 8));
    processos.AdicionarCampo(NovoCampo(QStringLiteral("SEQUENCIA_ANO"), QMetaType::Int, QStringLiteral("Sequência Ano"), true, 0, 8));
    processos.DefinirCamposChave(QStringLiteral("ID_EXECUCAO"));
}

// Searches by the debt's inscription, trimmed and bound as a parameter; the d is the debt alias of
// the select below.
void AbrirProcessosQuitacaoExec(TConjuntoDados &processos, const QString &inscricao)
{
    AbrirProcessosQuitacaoExec(processos, QStringLiteral("(d.D019 = :INSCRICAO)"),
                               {{QStringLiteral("INSCRICAO"), inscricao.trimmed()}});
}

// The condition is written into the SQL as it stands, so it must use the aliases d and E and carry
// typed values as parameters listed in valores. VL_ATUALIZADO sums only the debts that meet the
// condition: if a process has debts of 100 and 50 and only the first matches, it shows 100.
void AbrirProcessosQuitacaoExec(TConjuntoDados &processos, const QString &condicao, const TValoresSQL &valores)
{
    processos.Fechar();
    // The coalesce calls keep rows with a null D016, which a plain comparison with 'N' would drop,
    // and treat a null ID_CARNE like 0.
    processos.DefinirSQL(QStringLiteral(
        "select E.ID_EXECUCAO, E.PR_EXECUCAO, E.PR_EXECUCAO_ANO, E.PT_FORUM, E.PT_FORUM_ANO, E.ID_LOTE, "
        "sum(d.D010) as VL_ATUALIZADO, E.SEQUENCIA, E.SEQUENCIA_ANO from KOLT_LDIVIDA d "
        "join KOLT_EXECUCAO E on (E.ID_EXECUCAO = d.ID_EXECUCAO) "
        "where (%1) and (d.D029 = 0) and (coalesce(d.D016, '') <> 'N') "
        "and (coalesce(E.ID_CARNE, 0) = 0) group by E.ID_EXECUCAO, E.PR_EXECUCAO, E.PR_EXECUCAO_ANO, E.PT_FORUM, "
        "E.PT_FORUM_ANO, E.ID_LOTE, E.SEQUENCIA, E.SEQUENCIA_ANO order by E.PR_EXECUCAO, E.PR_EXECUCAO_ANO")
                             .arg(condicao));
    // Parameters are set after the SQL that names them and before the opening that uses them.
    for (const auto &valor : valores)
        processos.DefinirParametro(valor.first, valor.second);
    processos.Abrir();
}

void CamposDividasQuitacaoExec(TConjuntoDados &dividas)
{
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("D000"), QMetaType::Int, QStringLiteral("Ref. Divida"), true, 0, 8));
    dividas.AdicionarCampo(gqe_Valor(QStringLiteral("D009"), QStringLiteral("Valor")));
    dividas.AdicionarCampo(gqe_Valor(QStringLiteral("D010"), QStringLiteral("Total Atualizado")));
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("D001"), QMetaType::QString, QStringLiteral("Origem"), true, 10, 6));
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("D019"), QMetaType::QString, QStringLiteral("Inscrição"), true, 30, 14));
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("TRIBUTO"), QMetaType::QString, QStringLiteral("Tributo"), true, 60, 16));
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("D004"), QMetaType::QString, QStringLiteral("Ano Cobrança"), true, 10, 8));
    TCampo atualizacao = NovoCampo(QStringLiteral("D025"), QMetaType::QDateTime, QStringLiteral("Data de Atualização"), true, 0, 10);
    // The column holds date and time, but only the day is shown.
    atualizacao.FormatoExibicao = QStringLiteral("dd/MM/yyyy");
    dividas.AdicionarCampo(atualizacao);
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("D045"), QMetaType::QString, QStringLiteral("Ano Base"), true, 10, 8));
}

// Lists the debts with D029 = 0 of the given processes, replacing what the set held before.
void AbrirDividasQuitacaoExec(TConjuntoDados &dividas, const QList<int> &processos)
{
    dividas.Fechar();
    QVariantList chaves;
    for (const int processo : processos)
        chaves.append(processo);
    TValoresSQL valores;
    // Fills valores with the ids to bind, so it must run before the loop that hands them to the
    // set.
    const QString condicao = CondicaoEmLista(QStringLiteral("L.ID_EXECUCAO"), chaves, QStringLiteral("P"), valores);
    // The left join keeps a debt whose tax is not in ZEQ_TRIBUTOS, with TRIBUTO null. The match
    // needs both tax and module.
    dividas.DefinirSQL(QStringLiteral("select L.D000, L.D009, L.D010, L.D001, L.D019, T.DESCRICAO as TRIBUTO, L.D004, "
                                      "L.D025, L.D045 from KOLT_LDIVIDA L left join ZEQ_TRIBUTOS T on (T.TRIBUTO = L.D020 "
                                      "and T.MODULO = L.D001) where (L.D029 = 0) and %1 order by L.D000")
                           .arg(condicao));
    for (const auto &[nome, valor] : valores)
        dividas.DefinirParametro(nome, valor);
    dividas.Abrir();
}
