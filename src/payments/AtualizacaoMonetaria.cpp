/*
 * Corrects the open instalments of one module, from search to database. The constructor turns the
 * module's dictionary into one SQL text and an in-memory list; Pesquisar fills that list, Calcular
 * puts a corrected value in each row, and Aplicar writes those values with their history. The
 * calculation flag ties the steps together: Aplicar refuses to run without it, Pesquisar
 * recomputes the new rows while it is set, and Descalcular clears it along with the corrected
 * values. The steps share the list's cursor, so the row helpers work on whichever row the calling
 * loop stands on.
 */
#include "AtualizacaoMonetaria.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ControleProgresso.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "TabelasCarne.h"
#include "TabelasModulo.h"
#include "ValoresParcela.h"

#include <QStringList>

namespace {

// Instalments updated per confirmation inside the one unit of work.
constexpr int atumon_ParcelasPorBloco = 1000;

// The search: the module's debts, their carnês and instalments, the carnê's
// tribute; %1 data table, %2 its link column, %3 its identifying column,
// %4 carnê table, %5 instalment table, %6 the link of an instalment to its
// carnê, %7 the clerk's condition, %8 the due-date bounds.
const QString atumon_SQLPesquisa = QStringLiteral(
    "select a.%3 as IDCAMPO, b.%6 as REFERENCIAL_CARNE, f.AVISO, f.COMPETENCIA, f.DATA_CRIACAO, c.DESCRICAO as TRIBUTO, "
    "b.REFERENCIAL, b.VENCIMENTO, b.PARCELA, b.VALOR, b.VL_ORIGINAL, "
    "(select max(p.VALOR) from %5 p where p.%6 = b.%6 and p.PARCELA = "
    "(select max(q.PARCELA) from %5 q where q.%6 = b.%6 and q.PARCELA > 0 and q.PARCELA < b.PARCELA)) as VALOR_ANTERIOR "
    "from %1 a "
    "join %4 f on f.REFERENCIAL_DADOS = a.%2 "
    "join %5 b on b.%6 = f.REFERENCIAL "
    "left join ZEQ_TRIBUTOS c on c.TRIBUTO = f.TRIBUTO "
    "where (%7) and b.PARCELA > 0 and b.STATUS in (0, 3, 7) and f.STATUS > 0 and f.STATUS < 6%8 "
    "order by a.%3, c.DESCRICAO, b.%6, b.PARCELA");

// Prepared once in Aplicar and bound again for each instalment.
const QString atumon_SQLHistorico = QStringLiteral(
    "INSERT INTO ZEQ_CORRECAO_PARCELA_HIST (IDPARCELA, MODULO, DTCORRECAO, VLPARCELA, VLCORRIGIDO, EXPRESSAO, ID_USUARIO) "
    "VALUES (:IDPARCELA, :MODULO, :DTCORRECAO, :VLPARCELA, :VLCORRIGIDO, :EXPRESSAO, :ID_USUARIO)");

// The update holds when the instalment still has the values the search read
// and is still unpaid, as the search found it.
const QString atumon_SQLAtualiza = QStringLiteral(
    "update %1 set VALOR = :VALOR, VL_ORIGINAL = :VL_ORIGINAL "
    "where REFERENCIAL = :REFERENCIAL and VALOR = :VALOR_LIDO and STATUS in (0, 3, 7) and %2");
// Two forms of the last condition of the update, because in SQL a comparison with null is not
// true. An instalment without an original value tested by equality would match no row and be
// reported as changed by another user.
const QString atumon_OriginalIgual = QStringLiteral("VL_ORIGINAL = :ORIGINAL_LIDO");
const QString atumon_OriginalNulo = QStringLiteral("VL_ORIGINAL is null");

// Table and column names cannot be bound as parameters, so the dictionary's names are trimmed and
// passed through NomeSQL before they enter the SQL text.
QString atumon_Nome(const QString &nome)
{
    return NomeSQL(nome.trimmed());
}

} // namespace

// The checks do not stop at the first failure, so one call can return several messages.
QStringList ProblemasCalculo(const TParametrosReajuste &parametros, bool listaVazia, bool jaCalculado)
{
    QStringList problemas;
    if (listaVazia)
        problemas << QStringLiteral("Não existem registros para realizar o cálculo");
    if (jaCalculado)
        problemas << QStringLiteral("Processamento de cálculo já executado");
    if (!parametros.UsarIndice && !parametros.UsarFixo && !parametros.UsarUnidade)
        problemas << QStringLiteral("Não há nenhuma opção de correção selecionada");
    // The index is a factor, not a percentage: 1.05 adds 5% and 1 adds nothing, while 0 counts as
    // not filled in.
    if (parametros.UsarIndice && parametros.Indice == 0)
        problemas << QStringLiteral("O índice multiplicador deve ser especificado");
    if (parametros.UsarFixo && parametros.Fixo == 0)
        problemas << QStringLiteral("O valor fixo deve ser especificado");
    if (parametros.UsarUnidade && parametros.SiglaUnidade.trimmed().isEmpty())
        problemas << QStringLiteral("A Unidade Fiscal deve ser especificada");
    if (parametros.Maximo < parametros.Minimo)
        problemas << QStringLiteral("O valor mínimo não pode ser superior ao valor máximo");
    return problemas;
}

// The increments do not compound; each is taken from the same base. With base 100, index 1.1,
// fixed 5 and a unit increment of 2, the result is 100 + 10 + 5 + 2 = 117 before the limits.
double ValorReajustado(const TParametrosReajuste &parametros, double base, double incrementoUnidade)
{
    // The sum is kept in long double and narrowed once, just before rounding, so that intermediate
    // steps add no rounding of their own.
    const long double b = base;
    const long double indice = parametros.UsarIndice ? b * parametros.Indice - b : 0.0L;
    const long double fixo = parametros.UsarFixo ? parametros.Fixo : 0.0L;
    double resultado = arredondamento(double(b + indice + fixo + incrementoUnidade), parametros.Decimais,
                                      parametros.Arredonda);
    // The limits come after rounding, so a limit that applies is returned exactly as given,
    // whatever the number of decimals.
    if (parametros.Minimo > 0 && resultado < parametros.Minimo)
        resultado = parametros.Minimo;
    if (parametros.Maximo > 0 && resultado > parametros.Maximo)
        resultado = parametros.Maximo;
    return resultado;
}

TAtualizacaoMonetaria::TAtualizacaoMonetaria(const QString &modulo)
    : FModulo(modulo), FParcelas(QStringLiteral("cdsParcelas"))
{
    const TDicInfo dic = DicCamposLink(modulo);
    const TTabelasCarne tabelas = TabelasCarne(modulo);
    if (dic.Tabela_Dados.isEmpty())
        throw EKoltErro(QStringLiteral("O módulo %1 não tem tabela de dados para a atualização de parcelas.").arg(modulo));
    // Kept apart from the search text because Aplicar builds its update statements on this table.
    FTabelaParcelas = tabelas.Parcelas;
    // Fills %1 to %6 and leaves %7 and %8 in the text for Pesquisar, which supplies the condition
    // and the date bounds at each search.
    FSQL = atumon_SQLPesquisa.arg(atumon_Nome(dic.Tabela_Dados), atumon_Nome(dic.Campo_Dados_Link),
                                  atumon_Nome(dic.Campo_Ident), tabelas.Carnes, tabelas.Parcelas, tabelas.LigacaoCarne);

    // Adds one column to the list and picks its display format from its type, so amounts and dates
    // look the same in all columns.
    const auto campo = [this](const QString &nome, QMetaType::Type tipo, const QString &rotulo, bool visivel = true,
                              int tamanho = 0) {
        TCampo definicao = NovoCampo(nome, tipo, rotulo, visivel, tamanho);
        if (tipo == QMetaType::Double)
            definicao.FormatoExibicao = QStringLiteral(",0.00");
        else if (tipo == QMetaType::QDate)
            definicao.FormatoExibicao = QStringLiteral("dd/MM/yyyy");
        FParcelas.AdicionarCampo(definicao);
    };
    campo(QStringLiteral("IDCAMPO"), QMetaType::QString, QStringLiteral("Inscrição"), true, 50);
    campo(QStringLiteral("REFERENCIAL_CARNE"), QMetaType::Int, QStringLiteral("Carnê"), false);
    campo(QStringLiteral("AVISO"), QMetaType::QString, QStringLiteral("Aviso"), false, 6);
    campo(QStringLiteral("ANO"), QMetaType::QString, QStringLiteral("Ano"), false, 4);
    campo(QStringLiteral("DATA_CRIACAO"), QMetaType::QDate, QStringLiteral("Criação"), false);
    campo(QStringLiteral("TRIBUTO"), QMetaType::QString, QStringLiteral("Tributo"), true, 35);
    campo(QStringLiteral("CARNE"), QMetaType::QString, QStringLiteral("Carnê"), true, 50);
    campo(QStringLiteral("PARCELA"), QMetaType::Int, QStringLiteral("Parcela"));
    campo(QStringLiteral("REFERENCIAL"), QMetaType::Int, QStringLiteral("Referencial"));
    campo(QStringLiteral("VENCIMENTO"), QMetaType::QDate, QStringLiteral("Vencimento"));
    campo(QStringLiteral("VL_ORIGINAL"), QMetaType::Double, QStringLiteral("Valor Original"));
    campo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor Atual"));
    campo(QStringLiteral("VALOR_ANTERIOR"), QMetaType::Double, QStringLiteral("Valor Anterior"), false);
    // The one column the search does not fill: it stays empty until CalcularLinhas writes it, and
    // Aplicar takes the new value from it.
    campo(QStringLiteral("Valor_Atualizado"), QMetaType::Double, QStringLiteral("Valor Atualizado"));
    FParcelas.DefinirCamposChave(QStringLiteral("REFERENCIAL"));
    FParcelas.CriarDados();
}

void TAtualizacaoMonetaria::Pesquisar(const QString &condicao, const std::optional<QDate> &vencimentoInicial,
                                      const std::optional<QDate> &vencimentoFinal)
{
    // A blank condition becomes one that is false for every row, so a search without a filter
    // lists nothing instead of the whole module.
    const QString filtro = condicao.trimmed().isEmpty() ? QStringLiteral("0=1") : condicao;
    // A placeholder enters the text only when its bound is given; the binding below repeats the
    // same tests, and the two must stay in step.
    QString datas;
    if (vencimentoInicial)
        datas += QStringLiteral(" and b.VENCIMENTO >= :VENC_INICIAL");
    if (vencimentoFinal)
        datas += QStringLiteral(" and b.VENCIMENTO < :VENC_FINAL");

    TConsulta consulta(AliasPadrao);
    // Both texts go in with a single arg call, which replaces them in one pass. With chained
    // calls, a percent sign followed by a digit inside the clerk's condition could be taken for a
    // placeholder.
    consulta.Preparar(FSQL.arg(filtro, datas));
    if (vencimentoInicial)
        consulta.Vincular(QStringLiteral("VENC_INICIAL"), vencimentoInicial->startOfDay());
    // The upper bound is the start of the following day, compared with less than, so the final day
    // counts in full even when the due date holds a time. A final date of 31/03 binds 01/04 at
    // 00:00.
    if (vencimentoFinal)
        consulta.Vincular(QStringLiteral("VENC_FINAL"), vencimentoFinal->addDays(1).startOfDay());
    consulta.Executar();

    TControlesDesabilitados quietos(FParcelas);
    FParcelas.CriarDados();
    while (consulta.Proximo()) {
        const QString aviso = consulta.Valor(QStringLiteral("AVISO")).toString();
        const QString ano = consulta.Valor(QStringLiteral("COMPETENCIA")).toString().left(4);
        const int carne = consulta.Valor(QStringLiteral("REFERENCIAL_CARNE")).toInt();
        const QVariant anterior = consulta.Valor(QStringLiteral("VALOR_ANTERIOR"));
        FParcelas.Adicionar();
        FParcelas.DefinirValor(QStringLiteral("IDCAMPO"), consulta.Valor(QStringLiteral("IDCAMPO")).toString());
        FParcelas.DefinirValor(QStringLiteral("REFERENCIAL_CARNE"), carne);
        FParcelas.DefinirValor(QStringLiteral("AVISO"), aviso);
        FParcelas.DefinirValor(QStringLiteral("ANO"), ano);
        FParcelas.DefinirValor(QStringLiteral("DATA_CRIACAO"), consulta.Valor(QStringLiteral("DATA_CRIACAO")).toDate());
        FParcelas.DefinirValor(QStringLiteral("TRIBUTO"), consulta.Valor(QStringLiteral("TRIBUTO")));
        // The caption joins columns that are hidden on their own: carnê 12, notice 345 and year
        // 2024 give "12 -  Aviso : 345 -  Ano : 2024".
        FParcelas.DefinirValor(QStringLiteral("CARNE"), QStringLiteral("%1 -  Aviso : %2 -  Ano : %3").arg(carne).arg(aviso, ano));
        FParcelas.DefinirValor(QStringLiteral("PARCELA"), consulta.Valor(QStringLiteral("PARCELA")));
        FParcelas.DefinirValor(QStringLiteral("REFERENCIAL"), consulta.Valor(QStringLiteral("REFERENCIAL")));
        FParcelas.DefinirValor(QStringLiteral("VENCIMENTO"), consulta.Valor(QStringLiteral("VENCIMENTO")).toDate());
        FParcelas.DefinirValor(QStringLiteral("VALOR"), consulta.Valor(QStringLiteral("VALOR")));
        FParcelas.DefinirValor(QStringLiteral("VL_ORIGINAL"), consulta.Valor(QStringLiteral("VL_ORIGINAL")));
        // The subquery gives null when the carnê has no lower instalment number above 0, as for
        // instalment 1; the row's own value then stands in, so the calculation needs no special
        // case. Where several rows share the previous number, the highest value among them is
        // used.
        FParcelas.DefinirValor(QStringLiteral("VALOR_ANTERIOR"),
                               ValorNulo(anterior) ? consulta.Valor(QStringLiteral("VALOR")) : anterior);
        FParcelas.Gravar();
    }
    // The reload left the corrected values empty, so a calculation in force is run again over the
    // new rows.
    if (FCalculado)
        CalcularLinhas();
    FParcelas.Primeiro();
}

void TAtualizacaoMonetaria::Calcular(const TParametrosReajuste &parametros)
{
    // Stored before the rows are computed, because CalcularLinhas and its helpers read the
    // parameters from the member.
    FParametros = parametros;
    FCalculado = true;
    try {
        CalcularLinhas();
    } catch (...) {
        // A failure halfway leaves the earlier rows already corrected. Emptying them and clearing
        // the flag keeps Aplicar from writing a partial calculation; the caller still receives the
        // original error.
        Descalcular();
        throw;
    }
    FParcelas.Primeiro();
}

void TAtualizacaoMonetaria::Descalcular()
{
    // The parameters stay stored; it is the flag that says whether they are in force.
    FCalculado = false;
    TControlesDesabilitados quietos(FParcelas);
    for (FParcelas.Primeiro(); !FParcelas.Fim(); FParcelas.Proximo()) {
        FParcelas.Editar();
        FParcelas.DefinirValor(QStringLiteral("Valor_Atualizado"), QVariant());
        FParcelas.Gravar();
    }
    FParcelas.Primeiro();
}

// The base of the row in force: the previous instalment, the original
// value (the current one when it has none) or the current value.
void TAtualizacaoMonetaria::CalcularLinhas()
{
    // The cache is keyed by day alone, so values of a previously chosen unit would be mistaken for
    // those of the current one if they were kept.
    FValoresUnidade.clear();
    TControlesDesabilitados quietos(FParcelas);
    for (FParcelas.Primeiro(); !FParcelas.Fim(); FParcelas.Proximo()) {
        double base = 0;
        // The previous instalment takes precedence when both base options are on.
        if (FParametros.ValorAnterior)
            base = NumeroOuZero(FParcelas.Valor(QStringLiteral("VALOR_ANTERIOR")));
        else if (FParametros.UsarOriginal && !ValorNulo(FParcelas.Valor(QStringLiteral("VL_ORIGINAL"))))
            base = NumeroOuZero(FParcelas.Valor(QStringLiteral("VL_ORIGINAL")));
        else
            base = NumeroOuZero(FParcelas.Valor(QStringLiteral("VALOR")));
        // Dates are examined only when the unit is in use, so an instalment without a creation
        // date can still be corrected by index or fixed amount.
        const double unidade = FParametros.UsarUnidade
                                   ? IncrementoUnidade(base, FParcelas.Valor(QStringLiteral("VENCIMENTO")).toDate(),
                                                       FParcelas.Valor(QStringLiteral("DATA_CRIACAO")).toDate())
                                   : 0.0;
        FParcelas.Editar();
        FParcelas.DefinirValor(QStringLiteral("Valor_Atualizado"), ValorReajustado(FParametros, base, unidade));
        FParcelas.Gravar();
    }
}

double TAtualizacaoMonetaria::ValorUnidadeEm(const QDate &data)
{
    // Many instalments share a due date, and the periods that end today share their end, so each
    // day is looked up once per calculation. A value of 0 is cached too.
    auto achado = FValoresUnidade.constFind(data);
    if (achado != FValoresUnidade.constEnd())
        return *achado;
    const double valor = UnidadeFiscal(FParametros.SiglaUnidade, data);
    FValoresUnidade.insert(data, valor);
    return valor;
}

double TAtualizacaoMonetaria::IncrementoUnidade(double base, const QDate &vencimento, const QDate &criacao)
{
    // Values of DataBase other than 0 and 2 follow the rule of 1: from creation to today.
    const QDate inicio = FParametros.DataBase == 0 ? vencimento : criacao;
    const QDate fim = FParametros.DataBase == 2 ? vencimento : FParametros.Hoje;
    // The message takes the instalment's number from the list's current row, so the caller must be
    // standing on the row being computed.
    if (!inicio.isValid() || !fim.isValid())
        throw EKoltErro(QStringLiteral("A parcela %1 não tem a data de início do período da unidade fiscal.")
                            .arg(FParcelas.Valor(QStringLiteral("REFERENCIAL")).toInt()));
    const QString &sigla = FParametros.SiglaUnidade;
    switch (FParametros.TipoUnidade) {
    case 0: {
        // The base grows in the ratio of the two unit values: base 200 with the unit going from
        // 4.00 to 4.20 gives 200 x 4.20 / 4.00 - 200 = 10. The start value is the divisor, hence
        // the refusal when it is 0.
        const double inicial = ValorUnidadeEm(inicio);
        if (inicial == 0)
            throw EKoltErro(QStringLiteral("A Unidade Fiscal %1 não tem valor em vigor em %2: o cálculo não pode ser feito.")
                                .arg(sigla, inicio.toString(QStringLiteral("dd/MM/yyyy"))));
        return base * ValorUnidadeEm(fim) / inicial - base;
    }
    case 1:
        // The rate is a percentage for the whole period: a rate of 5 on base 200 gives an
        // increment of 10. The summed kind below differs just in how the rate is obtained.
        return base * (1 + UnidadeFiscalAc(sigla, inicio, fim) / 100) - base;
    case 2:
        return base * (1 + UnidadeFiscalSoma(sigla, inicio, fim) / 100) - base;
    default:
        throw EKoltErro(QStringLiteral("A Unidade Fiscal %1 é do tipo %2, que não tem regra de atualização.")
                            .arg(sigla)
                            .arg(FParametros.TipoUnidade));
    }
}

int TAtualizacaoMonetaria::Aplicar(const QString &expressao, IControleProgresso *progresso)
{
    if (!FCalculado)
        throw EKoltErro(QStringLiteral("É necessário calcular antes de aplicar"));
    const int quantidade = FParcelas.rowCount();
    const QDateTime hoje = ServerToday().startOfDay();
    const QString modulo = FModulo;

    // Opened before the batch so that the batch's blocks fall inside it and nothing is final until
    // Confirmar at the end.
    TTransacao transacao(AliasPadrao);
    TConsulta historico(AliasPadrao);
    historico.Preparar(atumon_SQLHistorico);
    // Both forms of the update are prepared in advance, and each row picks the one that suits its
    // original value.
    TConsulta comOriginal(AliasPadrao);
    comOriginal.Preparar(atumon_SQLAtualiza.arg(FTabelaParcelas, atumon_OriginalIgual));
    TConsulta semOriginal(AliasPadrao);
    semOriginal.Preparar(atumon_SQLAtualiza.arg(FTabelaParcelas, atumon_OriginalNulo));

    TExecucaoLote lote(AliasPadrao, progresso);
    // One refused instalment condemns the whole run, so going on after it would be wasted work.
    lote.PararNaPrimeiraRecusa(true);
    lote.ConfirmarACada(atumon_ParcelasPorBloco);
    // Held in an optional so that it can be released before the function ends.
    std::optional<TControlesDesabilitados> quietos(std::in_place, FParcelas);   // the grids wait for the end
    // The caption reads its cell by index, without moving the cursor; the work function moves it
    // with IrPara, since Valor reads the current row.
    const TResultadoLote resultado = lote.Executar(
        quantidade, QStringLiteral("Atualizando Parcelas"),
        [this](int linha) { return QStringLiteral("Parcela %1").arg(FParcelas.data(FParcelas.index(linha, FParcelas.IndiceCampo(QStringLiteral("REFERENCIAL"))), Qt::EditRole).toInt()); },
        [&](int linha) {
            FParcelas.IrPara(linha);
            const int referencial = FParcelas.Valor(QStringLiteral("REFERENCIAL")).toInt();
            const QVariant valor = FParcelas.Valor(QStringLiteral("VALOR"));
            const QVariant original = FParcelas.Valor(QStringLiteral("VL_ORIGINAL"));
            const QVariant novo = FParcelas.Valor(QStringLiteral("Valor_Atualizado"));
            const QVariant base = FParametros.UsarOriginal ? original : valor;

            // The history row is written before the update is known to succeed; it shares the
            // transaction, so a refused update does not leave it behind.
            historico.Vincular(QStringLiteral("IDPARCELA"), referencial);
            historico.Vincular(QStringLiteral("MODULO"), modulo);
            historico.Vincular(QStringLiteral("DTCORRECAO"), hoje);
            historico.Vincular(QStringLiteral("VLPARCELA"), base);
            historico.Vincular(QStringLiteral("VLCORRIGIDO"), novo);
            historico.Vincular(QStringLiteral("EXPRESSAO"), expressao);
            historico.Vincular(QStringLiteral("ID_USUARIO"), Info.Codigo_Usuario);
            historico.Executar();

            // The first correction saves the value it replaces, and later ones carry the saved
            // value along: 100 corrected to 110 stores 100 as the original, and 110 corrected to
            // 121 still keeps 100.
            const bool semValorOriginal = ValorNulo(original);
            TConsulta &atualiza = semValorOriginal ? semOriginal : comOriginal;
            atualiza.Vincular(QStringLiteral("VALOR"), novo);
            atualiza.Vincular(QStringLiteral("VL_ORIGINAL"), semValorOriginal ? valor : original);
            atualiza.Vincular(QStringLiteral("REFERENCIAL"), referencial);
            // The value read by the search is part of the update's condition, so a change made in
            // the meantime leaves no matching row.
            atualiza.Vincular(QStringLiteral("VALOR_LIDO"), valor);
            if (!semValorOriginal)
                atualiza.Vincular(QStringLiteral("ORIGINAL_LIDO"), original);
            try {
                atualiza.ExecutarUmaLinha();
            } catch (const EFormaResultado &) {
                // Replaces a technical error about the row count with one the clerk can act on,
                // naming the instalment.
                throw EKoltErro(QStringLiteral("A parcela %1 foi alterada por outro usuário depois da pesquisa. "
                                               "Nenhuma parcela foi atualizada: pesquise novamente.")
                                    .arg(referencial));
            }
        });
    // Released before the checks below, so the grids are live again when an error reaches the
    // screen.
    quietos.reset();
    // Tested before the interruption so that the reason of a refusal is reported in preference to
    // the general message.
    if (!lote.Recusas().isEmpty())
        throw EKoltErro(lote.Recusas().constFirst().Motivo);
    if (resultado.Interrompido)
        throw EAbortado(QStringLiteral("Atualização interrompida: nenhuma parcela foi atualizada."));
    // Reached only when no row was refused and the run was not interrupted. The list is changed
    // after this point, so a failed run leaves its values as the search read them.
    transacao.Confirmar();

    // The list shows what the instalments now hold.
    {
        TControlesDesabilitados quietos(FParcelas);
        for (FParcelas.Primeiro(); !FParcelas.Fim(); FParcelas.Proximo()) {
            FParcelas.Editar();
            // The original must be filled before VALOR is overwritten in the same row, since it
            // takes the old value; this mirrors what the update stored.
            if (ValorNulo(FParcelas.Valor(QStringLiteral("VL_ORIGINAL"))))
                FParcelas.DefinirValor(QStringLiteral("VL_ORIGINAL"), FParcelas.Valor(QStringLiteral("VALOR")));
            FParcelas.DefinirValor(QStringLiteral("VALOR"), FParcelas.Valor(QStringLiteral("Valor_Atualizado")));
            FParcelas.Gravar();
        }
    }
    // Comes last because it empties the corrected values just copied. It also clears the flag, so
    // a second Aplicar without a new calculation is refused instead of repeating the correction.
    Descalcular();
    return quantidade;
}
