/*
 * Updates the open debts of a list with a formula, in two calls: Preparar picks the formula and
 * binds it to the debt dataset, then Calcular selects the debts and hands them to the shared
 * processing engine inside one transaction. The list set beforehand is cut into slices, and the
 * same slices feed the selection and the lookup that words the missing formula error. Encerrar
 * releases the formula and the calculation from every exit, so each Calcular needs its own
 * Preparar. CalcularD010 stands apart: it needs no preparation and rewrites D010 from the stored
 * instalment values.
 */
#include "AtualizaDivida.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CalculoDesconto.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "ListaChaves.h"
#include "LoteSQL.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "ProcessamentoDivida.h"
#include "RegrasProcessamento.h"

#include <utility>

namespace {

// The module's update formulas are of this kind.
constexpr int atualiza_TipoFormula = 2;
const QString atualiza_TipoAuditoria = QStringLiteral("Atualização de Debito");

// The debts of a condition on D000 that may be updated: open, and without
// a protest still waiting for its return (a debt with a returned protest
// passes whatever its other protests), those not filed first.
QString atualiza_SqlDividas(const QString &colunas, const QString &condicao)
{
    // The condition goes in parentheses so that an "or" inside it cannot bypass the protest and
    // D029 filters. It must use the alias a, as the conditions built by Condicao do.
    return QStringLiteral("select ") + colunas + QStringLiteral(" from KOLT_LDIVIDA a where (") + condicao
           + QStringLiteral(
               ") and ((not exists (select 1 from KOLT_PROTESTO_DIVIDA b where b.ID_DIVIDA = a.D000)) "
               "or exists (select 1 from KOLT_PROTESTO_DIVIDA b where b.ID_DIVIDA = a.D000 "
               "and b.DT_RETORNO is not null)) "
               "and a.D029 = 0 "
               "order by case a.D016 when 'N' then 1 when 'S' then 2 else 3 end, a.D000");
}

QStringList atualiza_Textos(const QList<int> &dividas)
{
    QStringList textos;
    textos.reserve(dividas.size());
    for (const int divida : dividas)
        textos.append(QString::number(divida));
    return textos;
}

} // namespace

TAtualizaDivida::TAtualizaDivida()
    : FQuDivida(std::make_unique<TConjuntoDados>())
{
    // FCriacao keeps the construction time and decides which formulas are still valid, while FHoje
    // may later be moved to another reference date.
    FCriacao = ServerNow();
    FHoje = FCriacao;
}

TAtualizaDivida::~TAtualizaDivida()
{
    // The formula is bound to FQuDivida, so it has to be released here, before the members are
    // destroyed.
    Encerrar();
}

// Turns the comma separated text into integers: " 12, ,7" gives 12 and 7, blank items being
// skipped and duplicates kept. The members change only after the whole text has been read, so an
// invalid or out of range number throws and leaves the former list in force.
void TAtualizaDivida::SetConcatenacaoD000(const QString &dividas)
{
    QList<int> lista;
    for (const QString &item : dividas.split(QLatin1Char(','))) {
        const QString texto = item.trimmed();
        if (texto.isEmpty())
            continue;
        bool ok = false;
        const int referencia = texto.toInt(&ok);
        if (!ok)
            throw EKoltErro(QStringLiteral("Referencial de dívida inválido: \"%1\".").arg(texto));
        lista.append(referencia);
    }
    FDividas = lista;
    // From here on an empty list means no debts. Without this flag Fatias would take it for "no
    // list set" and select every debt.
    FListaDefinida = true;
    const QStringList textos = atualiza_Textos(FDividas);
    FConcatSomenteDividas = textos.join(QLatin1Char(','));
    // This text only serves ConcatenacaoD000(); the queries of this class bind the integers of
    // FDividas instead.
    FConcatenacaoD000 = textos.isEmpty() ? QStringLiteral("1=0")
                                         : QStringLiteral("(") + AgruparListaComOR(textos, QStringLiteral("D000"))
                                               + QStringLiteral(")");
}

QList<TAtualizaDivida::TFatia> TAtualizaDivida::Fatias() const
{
    // No list set gives a single slice that stands for all debts, whereas a list set but empty
    // gives no slice at all, so the loops over the slices do nothing.
    if (!FListaDefinida)
        return {TFatia{true, {}}};
    QList<TFatia> fatias;
    // The last slice may be shorter, as mid stops at the end of the list: if a slice held 1000, a
    // list of 2500 would give 1000, 1000 and 500.
    for (int inicio = 0; inicio < FDividas.size(); inicio += DividasPorLeitura)
        fatias.append(TFatia{false, FDividas.mid(inicio, DividasPorLeitura)});
    return fatias;
}

// A slice without references (an empty list) selects nothing, through the
// key, never null: Firebird would read the whole table to test "1=0".
QString TAtualizaDivida::Condicao(const TFatia &fatia)
{
    if (fatia.Todas)
        return QStringLiteral("0=0");
    if (fatia.Dividas.isEmpty())
        return QStringLiteral("a.D000 is null");
    return TProcessamentoDivida::CondicaoFatia(QStringLiteral("a.D000"));
}

void TAtualizaDivida::AbrirDividas(const TFatia &fatia)
{
    FQuDivida->Fechar();
    FQuDivida->DefinirSQL(atualiza_SqlDividas(QStringLiteral("a.*"), Condicao(fatia)));
    // Only a slice with references has parameters in its condition; the other two conditions are
    // plain text. The binding must come after the SQL is set and before the dataset opens.
    if (!fatia.Todas && !fatia.Dividas.isEmpty())
        TProcessamentoDivida::VincularFatia(*FQuDivida, fatia.Dividas);
    FQuDivida->Abrir();
}

// The debts of the list that may be updated, in the order of the run.
QList<int> TAtualizaDivida::Selecionar() const
{
    QList<int> dividas;
    for (const TFatia &fatia : Fatias()) {
        TConsulta selecao(AliasPadrao);
        selecao.Preparar(atualiza_SqlDividas(QStringLiteral("a.D000"), Condicao(fatia)));
        if (!fatia.Todas && !fatia.Dividas.isEmpty())
            TProcessamentoDivida::VincularFatia(selecao, fatia.Dividas);
        selecao.Executar();
        while (selecao.Proximo())
            dividas.append(selecao.Valor(0).toInt());
    }
    return dividas;
}

// Undoes Preparar in reverse order, formula first and calculation after. It can be called in any
// state, since each part is released only if it was started.
void TAtualizaDivida::Encerrar()
{
    if (FFormulaRec.Parser)
        FinalizaFormula(FFormulaRec);
    if (FCalculoIniciado) {
        // Cleared before the call, so that a failure in CalculoFinaliza does not make a later
        // Encerrar, such as the destructor's, finish the calculation twice.
        FCalculoIniciado = false;
        CalculoFinaliza();
    }
    FPreparado = false;
}

// Leaves FPreparado true only when it reaches the end. A cancelled choice returns quietly with
// everything released, and Calcular then does nothing; errors release everything too and go on to
// the caller. An invalid date means the server's current time, even if SetHoje was called before.
void TAtualizaDivida::Preparar(const QDateTime &dataAtualizacao)
{
    Encerrar();
    FHoje = dataAtualizacao.isValid() ? dataAtualizacao : ServerNow();
    // The formula binds the debt's columns, not its rows: Calcular reads
    // the rows, a slice at a time.
    AbrirDividas(TFatia());
    CalculoInicia();
    FCalculoIniciado = true;
    try {
        FFormula = FFormulaPadrao;
        if (!EscolherFormula()) {
            Encerrar();
            return;
        }
        if (FFormula == SemFormula) {
            // The lack of a formula is raised once per object: LancarSemFormula sets the flag
            // before throwing, and later calls that still find none end here without an exception.
            if (FFormulaEmpty) {
                Encerrar();
                return;
            }
            LancarSemFormula();
        }
        FFormulaRec = IniciaFormula(FFormula, FQuDivida.get());
        // Checked while still inside the try, so a missing mandatory parameter also releases the
        // formula just started.
        const QString faltando = RegrasProcessamento::ParametroFaltando(atualiza_TipoFormula, FFormulaRec.Lista_Re);
        if (!faltando.isEmpty())
            throw EParametroNaoInicializado(RegrasProcessamento::MensagemParametroObrigatorio(faltando));
    } catch (...) {
        Encerrar();
        throw;
    }
    FPreparado = true;
}

bool TAtualizaDivida::EscolherFormula()
{
    // A code already known is not checked again for validity or lines; only its name is read, for
    // the audit line.
    if (FFormula > 0) {
        TConsulta nome(AliasPadrao);
        nome.Preparar(QStringLiteral("select NOME from UVE_FORMULAS_DE_CALCULO where CODIGO = :CODIGO"));
        nome.Vincular(QStringLiteral("CODIGO"), FFormula);
        FNomeFormula = nome.ValorUnico().toString();
        return true;
    }
    // The module's update formulas that have lines and are still valid.
    TConsulta formulas(AliasPadrao);
    formulas.Preparar(QStringLiteral(
        "select form.CODIGO, form.NOME from UVE_FORMULAS_DE_CALCULO form "
        "where (form.MODULO = :MODULO) and (form.TIPO = :TIPO) "
        "and exists (select 1 from UVE_FORMULA linha where linha.CODIGO = form.CODIGO) "
        "and (form.DT_VALIDADE is null or form.DT_VALIDADE >= :DTATUAL) "
        "order by form.NOME, form.CODIGO"));
    formulas.Vincular(QStringLiteral("MODULO"), QStringLiteral("KOLT"));
    formulas.Vincular(QStringLiteral("TIPO"), atualiza_TipoFormula);
    formulas.Vincular(QStringLiteral("DTATUAL"), FCriacao);
    formulas.Executar();
    QList<int> codigos;
    QStringList nomes;
    while (formulas.Proximo()) {
        codigos.append(formulas.Valor(0).toInt());
        nomes.append(formulas.Valor(1).toString());
    }
    // Here -1 stands for no formula and 0 for the first one, so a single formula is taken without
    // asking. The dialog appears only from two on.
    int escolha = codigos.isEmpty() ? -1 : 0;
    if (codigos.size() >= 2) {
        const QString titulo = QStringLiteral("Fórmula de atualização");
        const QString rotulo = QStringLiteral("Selecione a fórmula de atualização");
        escolha = FCalculoObrigatorio ? Dialogos().EscolherObrigatorio(titulo, rotulo, nomes)
                                      : Dialogos().Escolher(titulo, rotulo, nomes);
        if (escolha < 0 || escolha >= codigos.size())
            return false;
    }
    FNomeFormula = escolha < 0 ? QString() : nomes.at(escolha);
    FFormula = escolha < 0 || codigos.at(escolha) <= 0 ? SemFormula : codigos.at(escolha);
    // The choice becomes the default, so the next Preparar on this object reuses a chosen formula
    // without asking again.
    FFormulaPadrao = FFormula;
    return true;
}

void TAtualizaDivida::LancarSemFormula()
{
    FFormulaEmpty = true;
    const QList<TFatia> fatias = Fatias();
    // The wording depends on the first debt of the first slice. As the query puts D016 'N' first,
    // one such debt in that slice is enough for the "dívida" message.
    AbrirDividas(fatias.isEmpty() ? TFatia() : fatias.first());
    const QString d016 = FQuDivida->Valor(QStringLiteral("D016")).toString().trimmed().toUpper();
    throw ESemFormula(d016 == QLatin1String("N")
                          ? QStringLiteral("Não existem fórmulas para a atualização da dívida")
                          : QStringLiteral("Não existem fórmulas para a atualização da execução"));
}

void TAtualizaDivida::Calcular()
{
    if (!FPreparado)
        return;
    // Cleared before the work starts, so a second Calcular without a new Preparar returns at once.
    // FCalculado turns true only after Processar has returned, so a failed run leaves it false.
    FPreparado = false;
    FCalculado = false;
    try {
        Processar();
    } catch (...) {
        FQuDivida->Fechar();
        Encerrar();
        throw;
    }
    FQuDivida->Fechar();
    FCalculado = true;
    Encerrar();
}

// The whole run is one unit of work: the run's own transaction, or a
// savepoint inside the caller's. The audit line belongs to it. A debt that
// fails ends the run and undoes it; one that another clerk changed is
// refused and the run goes on.
void TAtualizaDivida::Processar()
{
    FRecusas.clear();
    // Opened before the selection, so that selection, updates and audit line share it. An
    // exception on the way skips Confirmar at the end.
    TTransacao transacao(AliasPadrao);
    const QList<int> dividas = Selecionar();
    TProcessamentoDivida::TOpcoes opcoes;
    opcoes.Regras = TProcessamentoDivida::TRegras::Atualizacao;
    opcoes.Referencia = FHoje;
    opcoes.ListaDividas = FConcatSomenteDividas;
    opcoes.AoCalcular = FOnCalc;
    opcoes.DescontoParcela = [this](int refDivida, int refParcela) {
        return AtualizaDescontoDetalhe(refDivida, refParcela);
    };
    opcoes.UmaUnidade = true;
    TProcessamentoDivida processamento(
        FFormulaRec, FProgresso, QStringLiteral("Referencial da Dívida"),
        [](TFormulaRec &formula, TErroExecucao &) { CalcularFormula(formula); }, opcoes);
    // The statement keeps "%1" where the condition goes, along with the filters of the selection,
    // so the rows are read under the same rules that chose them.
    processamento.ProcessarLista(*FQuDivida, dividas,
                                 atualiza_SqlDividas(QStringLiteral("a.*"), QStringLiteral("%1")),
                                 QStringLiteral("Processando Fórmula"));
    FRecusas = processamento.Recusas();
    AuditarNoPrograma(QStringLiteral("Processou a Fórmula '") + FNomeFormula + QStringLiteral("', Tipo \"")
                      + atualiza_TipoAuditoria + QStringLiteral("\" e Código : ") + QString::number(FFormula));
    transacao.Confirmar();
}

double TAtualizaDivida::AtualizaDescontoDetalhe(int refDivida, int refParcela)
{
    // Created at the first request and kept for the following instalments and runs.
    if (!FDesconto)
        FDesconto = std::make_unique<TCalculoDesconto>();
    return FDesconto->Total(refDivida, refParcela);
}

// D010 from the stored values of the active instalments, after the paid
// fraction, without formula, balances or discounts.
void TAtualizaDivida::CalcularD010()
{
    // Here an unset list also means nothing to do, unlike in Calcular, where it means all debts.
    if (FDividas.isEmpty())
        return;
    TTransacao transacao(AliasPadrao);
    QList<QPair<int, double>> totais;
    // D038 is the paid fraction, null counting as 0. With D038 = 0.25, tax 100, fee 20, fine 10,
    // interest 4 and correction 6, the columns give 90, 7.5, 3 and 4.5, so D010 becomes 105. A
    // debt without instalments of STATUS 0 returns no row and keeps its D010.
    LerPorFatias(
        AliasPadrao,
        QStringLiteral("select det.REF_LDIVIDA, "
                       "(sum(coalesce(det.VALOR_IMPOSTO, 0)) + sum(coalesce(det.VALOR_TAXA, 0))) * (1 - coalesce(d.D038, 0)), "
                       "sum(coalesce(det.MULTA, 0)) * (1 - coalesce(d.D038, 0)), "
                       "sum(coalesce(det.JUROS, 0)) * (1 - coalesce(d.D038, 0)), "
                       "sum(coalesce(det.CORRECAO, 0)) * (1 - coalesce(d.D038, 0)) "
                       "from KOLT_DETALHE det left join KOLT_LDIVIDA d on d.D000 = det.REF_LDIVIDA "
                       "where %1 and det.STATUS = 0 "
                       "group by det.REF_LDIVIDA, d.D038"),
        QStringLiteral("det.REF_LDIVIDA"), FDividas,
        [&totais](const TConsulta &valores) {
            double total = 0;
            // Each of the four parts is rounded to 4 places before the sum, which can differ in
            // the last place from rounding the total once.
            for (int coluna = 1; coluna <= 4; ++coluna)
                total += RoundDec(valores.Valor(coluna).toDouble(), 4);
            totais.append({valores.Valor(0).toInt(), total});
        },
        {}, DividasPorLeitura);
    // Every debt's value goes in one batch, without waiting for each answer
    // where the server can.
    TLoteSQL grava(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D010 = :D010 where D000 = :D000"));
    for (const auto &[divida, total] : std::as_const(totais)) {
        grava.Vincular(QStringLiteral("D010"), total);
        grava.Vincular(QStringLiteral("D000"), divida);
        grava.AdicionarLinha();
    }
    grava.Executar();
    transacao.Confirmar();
}
