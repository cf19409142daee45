#include "AtualizaDivida.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CalculoDesconto.h"
#include "ConjuntoDados.h"
#include "ControleProgresso.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "MathParser.h"
#include "ParcelasDivida.h"
#include "RegrasProcessamento.h"
#include "SomasDivida.h"
#include "Valor.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace {

// The module's update formulas are of this kind.
constexpr int atualiza_TipoFormula = 2;
const QString atualiza_TipoAuditoria = QStringLiteral("Atualização de Debito");

double atualiza_Centavos(double valor)
{
    return RoundDec(valor, 2);
}

// An output of the formula as an amount, rounded: unassigned or null is 0.
double atualiza_Saida(const TMathParser &parser, const QString &nome)
{
    const TValor valor = parser.GetVar(nome);
    if (valor.EhVazio() || valor.EhNulo())
        return 0;
    return atualiza_Centavos(valor.ParaNumero());
}

// The debts of a condition on D000 that may be updated: open, and without
// a protest still waiting for its return (a debt with a returned protest
// passes whatever its other protests), those not filed first.
QString atualiza_SqlDividas(const QString &condicao)
{
    return QStringLiteral(
               "select a.* from KOLT_LDIVIDA a where (%1) "
               "and ((not exists (select 1 from KOLT_PROTESTO_DIVIDA b where b.ID_DIVIDA = a.D000)) "
               "or exists (select 1 from KOLT_PROTESTO_DIVIDA b where b.ID_DIVIDA = a.D000 "
               "and b.DT_RETORNO is not null)) "
               "and a.D029 = 0 "
               "order by case a.D016 when 'N' then 1 when 'S' then 2 else 3 end, a.D000")
        .arg(condicao);
}

QString atualiza_SqlContagem(const QString &condicao)
{
    return QStringLiteral(
               "select count(*) from KOLT_LDIVIDA a where (%1) "
               "and ((not exists (select 1 from KOLT_PROTESTO_DIVIDA b where b.ID_DIVIDA = a.D000)) "
               "or exists (select 1 from KOLT_PROTESTO_DIVIDA b where b.ID_DIVIDA = a.D000 "
               "and b.DT_RETORNO is not null)) "
               "and a.D029 = 0")
        .arg(condicao);
}

QStringList atualiza_Textos(const QList<int> &dividas)
{
    QStringList textos;
    textos.reserve(dividas.size());
    for (const int divida : dividas)
        textos.append(QString::number(divida));
    return textos;
}

// "coluna in (:XREF0, ..., :XREFn)", one placeholder per reference of a
// slice.
QString atualiza_CondicaoFatia(const QString &coluna, int referencias)
{
    QStringList marcas;
    for (int i = 0; i < referencias; ++i)
        marcas.append(QStringLiteral(":XREF%1").arg(i));
    return coluna + QStringLiteral(" in (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The references of a slice to its placeholders; a short slice repeats its
// last reference.
template <class TVincular>
void atualiza_VincularFatia(const QList<int> &dividas, int referencias, TVincular vincular)
{
    for (int i = 0; i < referencias; ++i)
        vincular(QStringLiteral("XREF%1").arg(i), dividas.at(qMin(i, int(dividas.size()) - 1)));
}

} // namespace

// The active instalments of the debts of a slice, read by one statement
// prepared once and kept as read until their debt is updated: the amended
// balance is split then, as TParcelasDivida splits it, so that a detail
// that cannot be split fails the run only when its debt is updated.
class TParcelasFatiaDivida
{
public:
    TParcelasFatiaDivida()
        : FConsulta(AliasPadrao)
    {
        FConsulta.Preparar(QStringLiteral(
            "select REF_LDIVIDA, REF_PARCELA, PARCELA, VENCIMENTO, VALOR_IMPOSTO, VALOR_TAXA, SALDO_IMPOSTO, "
            "SALDO_TAXA, SALDO_ADITADO, MULTA, JUROS, CORRECAO, DESCONTO from KOLT_DETALHE "
            "where (%1) and (STATUS = 0)")
                               .arg(atualiza_CondicaoFatia(QStringLiteral("REF_LDIVIDA"),
                                                           TAtualizaDivida::DividasPorLeitura)));
    }

    void Ler(const QList<int> &dividas)
    {
        FLinhas.clear();
        if (dividas.isEmpty())
            return;
        atualiza_VincularFatia(dividas, TAtualizaDivida::DividasPorLeitura, [this](const QString &nome, int divida) {
            FConsulta.Vincular(nome, divida);
        });
        FConsulta.Executar();
        while (FConsulta.Proximo()) {
            TLinha linha;
            linha.Parcela.RefParcela = FConsulta.Valor(1).toInt();
            linha.Parcela.Parcela = FConsulta.Valor(2).toInt();
            linha.Parcela.Vencimento = FConsulta.Valor(3).toDateTime();
            linha.ValorImposto = FConsulta.Valor(4).toDouble();
            linha.ValorTaxa = FConsulta.Valor(5).toDouble();
            linha.SaldoImposto = FConsulta.Valor(6).toDouble();
            linha.SaldoTaxa = FConsulta.Valor(7).toDouble();
            linha.SaldoAditado = FConsulta.Valor(8).toDouble();
            linha.Parcela.Multa = FConsulta.Valor(9).toDouble();
            linha.Parcela.Juros = FConsulta.Valor(10).toDouble();
            linha.Parcela.Correcao = FConsulta.Valor(11).toDouble();
            linha.Parcela.Desconto = FConsulta.Valor(12).toDouble();
            FLinhas[FConsulta.Valor(0).toInt()].append(linha);
        }
        FConsulta.Query().finish();
        // By instalment key, in C++: Firebird would walk its whole key
        // index in order to give a list of debts sorted.
        for (QList<TLinha> &linhas : FLinhas)
            std::sort(linhas.begin(), linhas.end(), [](const TLinha &a, const TLinha &b) {
                return a.Parcela.RefParcela < b.Parcela.RefParcela;
            });
    }

    // The debt's instalments, by instalment key, split. Throws EKoltErro
    // when a split cannot be computed.
    QList<TParcelaDivida> Parcelas(int refDivida) const
    {
        QList<TParcelaDivida> parcelas;
        for (const TLinha &linha : FLinhas.value(refDivida)) {
            TParcelaDivida parcela = linha.Parcela;
            const TPrincipalParcela principal =
                DividirSaldoAditado(linha.ValorImposto, linha.ValorTaxa, linha.SaldoImposto, linha.SaldoTaxa,
                                    linha.SaldoAditado, TDivisaoSaldoAditado::UnidadeInteira);
            parcela.ValorImposto = principal.Imposto;
            parcela.ValorTaxa = principal.Taxa;
            parcelas.append(parcela);
        }
        return parcelas;
    }

private:
    struct TLinha {
        TParcelaDivida Parcela;
        double ValorImposto = 0;
        double ValorTaxa = 0;
        double SaldoImposto = 0;
        double SaldoTaxa = 0;
        double SaldoAditado = 0;
    };
    TConsulta FConsulta;
    QHash<int, QList<TLinha>> FLinhas;
};

// The amounts of one instalment, or the sums of a debt, with the
// instalment's values at inscription (not summed).
struct TAtualizaDivida::TSomas : TSomasDivida {
    double MultaInsc = 0;
    double JurosInsc = 0;
    double CorrecaoInsc = 0;
};

TAtualizaDivida::TAtualizaDivida()
    : FQuDivida(std::make_unique<TConjuntoDados>())
{
    FCriacao = ServerNow();
    FHoje = FCriacao;
}

TAtualizaDivida::~TAtualizaDivida()
{
    Encerrar();
}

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
    FListaDefinida = true;
    const QStringList textos = atualiza_Textos(FDividas);
    FConcatSomenteDividas = textos.join(QLatin1Char(','));
    FConcatenacaoD000 = textos.isEmpty() ? QStringLiteral("1=0")
                                         : QStringLiteral("(") + AgruparListaComOR(textos, QStringLiteral("D000"))
                                               + QStringLiteral(")");
}

QList<TAtualizaDivida::TFatia> TAtualizaDivida::Fatias() const
{
    if (!FListaDefinida)
        return {TFatia{true, {}}};
    QList<TFatia> fatias;
    for (int inicio = 0; inicio < FDividas.size(); inicio += DividasPorLeitura)
        fatias.append(TFatia{false, FDividas.mid(inicio, DividasPorLeitura)});
    return fatias;
}

// A slice without references (an empty list) selects nothing, through the
// key, never null: Firebird would read the whole table to test "1=0".
void TAtualizaDivida::AbrirDividas(const TFatia &fatia)
{
    FQuDivida->Fechar();
    const bool vazia = !fatia.Todas && fatia.Dividas.isEmpty();
    FQuDivida->DefinirSQL(atualiza_SqlDividas(
        fatia.Todas ? QStringLiteral("0=0")
        : vazia     ? QStringLiteral("a.D000 is null")
                    : atualiza_CondicaoFatia(QStringLiteral("a.D000"), DividasPorLeitura)));
    if (!fatia.Todas && !vazia)
        atualiza_VincularFatia(fatia.Dividas, DividasPorLeitura, [this](const QString &nome, int divida) {
            FQuDivida->DefinirParametro(nome, divida);
        });
    FQuDivida->Abrir();
}

int TAtualizaDivida::ContarDividas(const QList<TFatia> &fatias) const
{
    int total = 0;
    for (const TFatia &fatia : fatias) {
        TConsulta contagem(AliasPadrao);
        contagem.Preparar(atualiza_SqlContagem(
            fatia.Todas ? QStringLiteral("0=0") : atualiza_CondicaoFatia(QStringLiteral("a.D000"), DividasPorLeitura)));
        if (!fatia.Todas)
            atualiza_VincularFatia(fatia.Dividas, DividasPorLeitura, [&contagem](const QString &nome, int divida) {
                contagem.Vincular(nome, divida);
            });
        total += contagem.ValorUnico().toInt();
    }
    return total;
}

void TAtualizaDivida::Encerrar()
{
    if (FFormulaRec.Parser)
        FinalizaFormula(FFormulaRec);
    if (FCalculoIniciado) {
        FCalculoIniciado = false;
        CalculoFinaliza();
    }
    FPreparado = false;
}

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
            if (FFormulaEmpty) {
                Encerrar();
                return;
            }
            LancarSemFormula();
        }
        FFormulaRec = IniciaFormula(FFormula, FQuDivida.get());
        const QString faltando = RegrasProcessamento::ParametroFaltando(atualiza_TipoFormula, FFormulaRec.Lista_Re);
        if (!faltando.isEmpty())
            throw EParametroNaoInicializado(RegrasProcessamento::MensagemParametroObrigatorio(faltando));
        FSaidasZeradas = SaidasZeradas(atualiza_TipoFormula);
    } catch (...) {
        Encerrar();
        throw;
    }
    FPreparado = true;
}

bool TAtualizaDivida::EscolherFormula()
{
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
    FFormulaPadrao = FFormula;
    return true;
}

void TAtualizaDivida::LancarSemFormula()
{
    FFormulaEmpty = true;
    const QList<TFatia> fatias = Fatias();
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
    FPreparado = false;
    FCalculado = false;
    try {
        const QList<TFatia> fatias = Fatias();
        if (FProgresso)
            FProgresso->InitProgress(ContarDividas(fatias), QStringLiteral("Processando Fórmula"), false);
        ProcessarDividas(fatias);
    } catch (...) {
        if (FProgresso)
            FProgresso->EndProgress();
        FQuDivida->Fechar();
        Encerrar();
        throw;
    }
    if (FProgresso)
        FProgresso->EndProgress();
    FQuDivida->Fechar();
    FCalculado = true;
    Encerrar();
}

// The whole run is one unit of work: the run's own transaction, or a
// savepoint inside the caller's. The audit line belongs to it.
void TAtualizaDivida::ProcessarDividas(const QList<TFatia> &fatias)
{
    FRecusas.clear();
    FPosicao = -1;
    TTransacao transacao(AliasPadrao);
    FParcelas = std::make_unique<TParcelasDivida>(AliasPadrao, TDivisaoSaldoAditado::UnidadeInteira);
    FParcelasFatia = std::make_unique<TParcelasFatiaDivida>();
    FScriptDetalhes = std::make_unique<TConsulta>(AliasPadrao);
    // The inscription values are kept once any of them holds an amount,
    // the book values once any of them holds a value (0 included).
    FScriptDetalhes->Preparar(QStringLiteral(
        "update KOLT_DETALHE set MULTA = :MULTA, JUROS = :JUROS, CORRECAO = :CORRECAO, "
        "VALOR_MULTA_INSC = case when coalesce(VALOR_MULTA_INSC, 0) <> 0 or coalesce(VALOR_JUROS_INSC, 0) <> 0 "
        "or coalesce(CORRECAO_INSC, 0) <> 0 then coalesce(VALOR_MULTA_INSC, 0) "
        "else cast(:MULTA_INSC as double precision) end, "
        "VALOR_JUROS_INSC = case when coalesce(VALOR_MULTA_INSC, 0) <> 0 or coalesce(VALOR_JUROS_INSC, 0) <> 0 "
        "or coalesce(CORRECAO_INSC, 0) <> 0 then coalesce(VALOR_JUROS_INSC, 0) "
        "else cast(:JUROS_INSC as double precision) end, "
        "CORRECAO_INSC = case when coalesce(VALOR_MULTA_INSC, 0) <> 0 or coalesce(VALOR_JUROS_INSC, 0) <> 0 "
        "or coalesce(CORRECAO_INSC, 0) <> 0 then coalesce(CORRECAO_INSC, 0) "
        "else cast(:CORRECAO_INSC as double precision) end, "
        "VALOR_MULTA_LIVRO = case when VALOR_MULTA_LIVRO is null and VALOR_JUROS_LIVRO is null "
        "and CORRECAO_LIVRO is null then cast(:MULTA_LIVRO as double precision) "
        "else coalesce(VALOR_MULTA_LIVRO, 0) end, "
        "VALOR_JUROS_LIVRO = case when VALOR_MULTA_LIVRO is null and VALOR_JUROS_LIVRO is null "
        "and CORRECAO_LIVRO is null then cast(:JUROS_LIVRO as double precision) "
        "else coalesce(VALOR_JUROS_LIVRO, 0) end, "
        "CORRECAO_LIVRO = case when VALOR_MULTA_LIVRO is null and VALOR_JUROS_LIVRO is null "
        "and CORRECAO_LIVRO is null then cast(:CORRECAO_LIVRO as double precision) "
        "else coalesce(CORRECAO_LIVRO, 0) end, "
        "VALOR_CORRIGIDO = :CORRIGIDO, VALOR_JUROS_CONT = :JUROS_CONT "
        "where (REF_LDIVIDA = :REF_LDIVIDA) and (REF_PARCELA = :REF_PARCELA)"));
    FScriptDivida = std::make_unique<TConsulta>(AliasPadrao);
    // The formula goes to D054, or to D055 for a debt in an execution.
    FScriptDivida->Preparar(QStringLiteral(
        "update KOLT_LDIVIDA set D010 = :TOTAL, D025 = :DATA_ATUALIZACAO, D034 = :MULTA, D035 = :JUROS, "
        "D036 = :CORRECAO, D041 = :GARE, D042 = :HONORARIOS, D047 = :CORRIGIDO, D048 = :JUROS_CONT, "
        "D054 = case when ID_EXECUCAO is null then cast(:FORMULA_DIVIDA as integer) else D054 end, "
        "D055 = case when ID_EXECUCAO is null then D055 else cast(:FORMULA_EXECUCAO as integer) end, "
        "D070 = :GRU where (D000 = :REF_LDIVIDA) and (D029 = 0) "
        "and (coalesce(D038, 0) = cast(:D038_LIDO as double precision)) "
        "and (coalesce(D010, 0) = cast(:D010_LIDO as double precision))"));
    for (const TFatia &fatia : fatias) {
        AbrirDividas(fatia);
        LerDescontos(fatia);
        FParcelasFatia->Ler(fatia.Dividas);
        for (FQuDivida->Primeiro(); !FQuDivida->Fim(); FQuDivida->Proximo()) {
            if (FProgresso && FProgresso->ParadaSolicitada())
                throw EAbortado(QStringLiteral("Processamento cancelado."));
            ++FPosicao;
            AtualizarDivida();
            if (FProgresso)
                FProgresso->UpdateProgress(QStringLiteral("Referencial da Dívida: ")
                                           + FQuDivida->Valor(QStringLiteral("D000")).toString());
        }
    }
    AuditarNoPrograma(QStringLiteral("Processou a Fórmula '") + FNomeFormula + QStringLiteral("', Tipo \"")
                      + atualiza_TipoAuditoria + QStringLiteral("\" e Código : ") + QString::number(FFormula));
    if (FExibeForm && !FRecusas.isEmpty())
        transacao.AposConfirmar([recusas = FRecusas] { Dialogos().MostrarRecusas(recusas, atualiza_TipoAuditoria); });
    transacao.Confirmar();
    FParcelas.reset();
    FParcelasFatia.reset();
    FScriptDetalhes.reset();
    FScriptDivida.reset();
}

// The instalments of the slice that have discounts not reversed: only
// theirs are computed.
void TAtualizaDivida::LerDescontos(const TFatia &fatia)
{
    FComDesconto.clear();
    TConsulta descontos(AliasPadrao);
    descontos.Preparar(QStringLiteral("select distinct REF_LDIVIDA, REF_PARCELA from KOLT_DETALHE_DESCONTO "
                                      "where (%1) and ESTORNO = 'N'")
                           .arg(fatia.Todas ? QStringLiteral("0=0")
                                            : atualiza_CondicaoFatia(QStringLiteral("REF_LDIVIDA"), DividasPorLeitura)));
    if (!fatia.Todas)
        atualiza_VincularFatia(fatia.Dividas, DividasPorLeitura, [&descontos](const QString &nome, int divida) {
            descontos.Vincular(nome, divida);
        });
    descontos.Executar();
    while (descontos.Proximo())
        FComDesconto.insert({descontos.Valor(0).toInt(), descontos.Valor(1).toInt()});
}

void TAtualizaDivida::AtualizarDivida()
{
    const int refDivida = FQuDivida->Valor(QStringLiteral("D000")).toInt();
    const QString modulo = FQuDivida->Valor(QStringLiteral("D001")).toString();
    const double fracaoPaga = FQuDivida->Valor(QStringLiteral("D038")).toDouble();
    const double totalLido = FQuDivida->Valor(QStringLiteral("D010")).toDouble();
    TMathParser &parser = *FFormulaRec.Parser;
    TSomas somas;
    // The instalments are written after the debt, once its write showed it
    // unchanged since it was read.
    QList<QPair<int, TSomas>> gravar;
    // Without a list every debt is read, one at a time.
    const QList<TParcelaDivida> parcelas =
        FListaDefinida ? FParcelasFatia->Parcelas(refDivida) : FParcelas->Ler(refDivida);
    for (const TParcelaDivida &parcela : parcelas) {
        DefinirEntradas(refDivida, modulo, parcela);
        ZerarParametros(FSaidasZeradas, parser);
        CalcularFormula(FFormulaRec);
        if (FOnCalc)
            FOnCalc(FFormulaRec);
        TSomas saidas;
        saidas.Imposto = parcela.ValorImposto;
        saidas.Taxa = parcela.ValorTaxa;
        saidas.Desconto = FComDesconto.contains({refDivida, parcela.RefParcela})
                              ? AtualizaDescontoDetalhe(refDivida, parcela.RefParcela)
                              : 0;
        saidas.Multa = atualiza_Saida(parser, QStringLiteral("P_MULTA"));
        saidas.Juros = atualiza_Saida(parser, QStringLiteral("P_JUROS"));
        saidas.Correcao = atualiza_Saida(parser, QStringLiteral("P_CORRECAO"));
        saidas.Corrigido = atualiza_Saida(parser, QStringLiteral("P_CORRIGIDO"));
        saidas.JurosCont = atualiza_Saida(parser, QStringLiteral("P_JUROS_CONT"));
        saidas.Gare = atualiza_Saida(parser, QStringLiteral("P_GARE"));
        saidas.Gru = atualiza_Saida(parser, QStringLiteral("P_GRU"));
        saidas.Honorarios = atualiza_Saida(parser, QStringLiteral("P_HONORARIOS"));
        // An inscription output of 0 stands for the output it belongs to.
        saidas.MultaInsc = atualiza_Saida(parser, QStringLiteral("P_MULTA_INSC"));
        saidas.JurosInsc = atualiza_Saida(parser, QStringLiteral("P_JUROS_INSC"));
        saidas.CorrecaoInsc = atualiza_Saida(parser, QStringLiteral("P_CORRECAO_INSC"));
        if (saidas.MultaInsc == 0)
            saidas.MultaInsc = saidas.Multa;
        if (saidas.JurosInsc == 0)
            saidas.JurosInsc = saidas.Juros;
        if (saidas.CorrecaoInsc == 0)
            saidas.CorrecaoInsc = saidas.Correcao;
        somas.Somar(saidas);
        gravar.append({parcela.RefParcela, saidas});
    }
    if (!GravarDivida(refDivida, somas, fracaoPaga, totalLido)) {
        FRecusas.append({FPosicao, QString::number(refDivida),
                         QStringLiteral("A dívida foi alterada ou excluída por outro usuário durante o processamento.")});
        return;
    }
    for (const auto &[refParcela, saidas] : gravar)
        GravarParcela(refDivida, refParcela, saidas);
}

void TAtualizaDivida::DefinirEntradas(int refDivida, const QString &modulo, const TParcelaDivida &parcela)
{
    TMathParser &parser = *FFormulaRec.Parser;
    parser.SetVar(QStringLiteral("I_Hoje"), TValor::Data(DataHoraParaNumero(FHoje)));
    parser.SetVar(QStringLiteral("I_NParcela"), TValor::Inteiro(parcela.Parcela));
    parser.SetVar(QStringLiteral("I_RefParcela"), TValor::Inteiro(parcela.RefParcela));
    parser.SetVar(QStringLiteral("I_DVencimento"),
                  TValor::Data(parcela.Vencimento.isValid() ? DataHoraParaNumero(parcela.Vencimento) : 0));
    parser.SetVar(QStringLiteral("I_Valor_Imposto"), TValor::Numero(parcela.ValorImposto));
    parser.SetVar(QStringLiteral("I_Valor_Taxa"), TValor::Numero(parcela.ValorTaxa));
    parser.SetVar(QStringLiteral("I_Multa"), TValor::Numero(parcela.Multa));
    parser.SetVar(QStringLiteral("I_Juros"), TValor::Numero(parcela.Juros));
    parser.SetVar(QStringLiteral("I_Correcao"), TValor::Numero(parcela.Correcao));
    parser.SetVar(QStringLiteral("I_Desconto"), TValor::Numero(parcela.Desconto));
    parser.SetVar(QStringLiteral("I_RefDivida"), TValor::Inteiro(refDivida));
    parser.SetVar(QStringLiteral("I_DIVIDAS"), TValor::Texto(FConcatSomenteDividas));
    parser.SetVar(QStringLiteral("_MODULO"), TValor::Texto(modulo));
}

void TAtualizaDivida::GravarParcela(int refDivida, int refParcela, const TSomas &saidas)
{
    TConsulta &grava = *FScriptDetalhes;
    grava.Vincular(QStringLiteral("MULTA"), saidas.Multa);
    grava.Vincular(QStringLiteral("JUROS"), saidas.Juros);
    grava.Vincular(QStringLiteral("CORRECAO"), saidas.Correcao);
    grava.Vincular(QStringLiteral("MULTA_INSC"), saidas.MultaInsc);
    grava.Vincular(QStringLiteral("JUROS_INSC"), saidas.JurosInsc);
    grava.Vincular(QStringLiteral("CORRECAO_INSC"), saidas.CorrecaoInsc);
    grava.Vincular(QStringLiteral("MULTA_LIVRO"), saidas.Multa);
    grava.Vincular(QStringLiteral("JUROS_LIVRO"), saidas.Juros);
    grava.Vincular(QStringLiteral("CORRECAO_LIVRO"), saidas.Correcao);
    grava.Vincular(QStringLiteral("CORRIGIDO"), saidas.Corrigido);
    grava.Vincular(QStringLiteral("JUROS_CONT"), saidas.JurosCont);
    grava.Vincular(QStringLiteral("REF_LDIVIDA"), refDivida);
    grava.Vincular(QStringLiteral("REF_PARCELA"), refParcela);
    grava.ExecutarUmaLinha();
}

// The total due after the paid fraction; a debt without active
// instalments gets 0 everywhere.
bool TAtualizaDivida::GravarDivida(int refDivida, const TSomas &somas, double fracaoPaga, double totalLido)
{
    const double total = atualiza_Centavos(
        (1 - fracaoPaga)
        * (somas.Imposto + somas.Taxa + somas.Multa + somas.Juros + somas.Correcao - somas.Desconto));
    TConsulta &grava = *FScriptDivida;
    grava.Vincular(QStringLiteral("TOTAL"), total);
    grava.Vincular(QStringLiteral("DATA_ATUALIZACAO"), FHoje);
    grava.Vincular(QStringLiteral("MULTA"), atualiza_Centavos(somas.Multa));
    grava.Vincular(QStringLiteral("JUROS"), atualiza_Centavos(somas.Juros));
    grava.Vincular(QStringLiteral("CORRECAO"), atualiza_Centavos(somas.Correcao));
    grava.Vincular(QStringLiteral("GARE"), atualiza_Centavos(somas.Gare));
    grava.Vincular(QStringLiteral("HONORARIOS"), atualiza_Centavos(somas.Honorarios));
    grava.Vincular(QStringLiteral("CORRIGIDO"), atualiza_Centavos(somas.Corrigido));
    grava.Vincular(QStringLiteral("JUROS_CONT"), atualiza_Centavos(somas.JurosCont));
    grava.Vincular(QStringLiteral("FORMULA_DIVIDA"), FFormula);
    grava.Vincular(QStringLiteral("FORMULA_EXECUCAO"), FFormula);
    grava.Vincular(QStringLiteral("GRU"), atualiza_Centavos(somas.Gru));
    grava.Vincular(QStringLiteral("REF_LDIVIDA"), refDivida);
    grava.Vincular(QStringLiteral("D038_LIDO"), fracaoPaga);
    grava.Vincular(QStringLiteral("D010_LIDO"), totalLido);
    grava.Executar();
    return grava.LinhasAfetadas() == 1;
}

double TAtualizaDivida::AtualizaDescontoDetalhe(int refDivida, int refParcela)
{
    if (!FDesconto)
        FDesconto = std::make_unique<TCalculoDesconto>();
    return FDesconto->Total(refDivida, refParcela);
}

// D010 from the stored values of the active instalments, after the paid
// fraction, without formula, balances or discounts.
void TAtualizaDivida::CalcularD010()
{
    if (FDividas.isEmpty())
        return;
    TTransacao transacao(AliasPadrao);
    TConsulta grava(AliasPadrao);
    grava.Preparar(QStringLiteral("update KOLT_LDIVIDA set D010 = :D010 where D000 = :D000"));
    for (int inicio = 0; inicio < FDividas.size(); inicio += DividasPorLeitura) {
        const QString condicao =
            AgruparListaComOR(atualiza_Textos(FDividas.mid(inicio, DividasPorLeitura)), QStringLiteral("det.REF_LDIVIDA"));
        TConsulta valores(AliasPadrao);
        valores.Preparar(QStringLiteral(
            "select det.REF_LDIVIDA, "
            "(sum(coalesce(det.VALOR_IMPOSTO, 0)) + sum(coalesce(det.VALOR_TAXA, 0))) * (1 - coalesce(d.D038, 0)), "
            "sum(coalesce(det.MULTA, 0)) * (1 - coalesce(d.D038, 0)), "
            "sum(coalesce(det.JUROS, 0)) * (1 - coalesce(d.D038, 0)), "
            "sum(coalesce(det.CORRECAO, 0)) * (1 - coalesce(d.D038, 0)) "
            "from KOLT_DETALHE det left join KOLT_LDIVIDA d on d.D000 = det.REF_LDIVIDA "
            "where (%1) and det.STATUS = 0 "
            "group by det.REF_LDIVIDA, d.D038").arg(condicao));
        valores.Executar();
        QList<QPair<int, double>> totais;
        while (valores.Proximo()) {
            double total = 0;
            for (int coluna = 1; coluna <= 4; ++coluna)
                total += RoundDec(valores.Valor(coluna).toDouble(), 4);
            totais.append({valores.Valor(0).toInt(), total});
        }
        for (const auto &[divida, total] : totais) {
            grava.Vincular(QStringLiteral("D010"), total);
            grava.Vincular(QStringLiteral("D000"), divida);
            grava.Executar();
        }
    }
    transacao.Confirmar();
}
