#include "AtualizarAcordo.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Calculo.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "MathParser.h"
#include "RegrasProcessamento.h"
#include "Valor.h"

#include <QDateTime>

int TAtualizarAcordo::FormulaAtual()
{
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select min(f.CODIGO) from UVE_FORMULAS_DE_CALCULO f where f.MODULO = 'KOLT' "
                                        "and f.TIPO = :TIPO and exists (select 1 from UVE_FORMULA l where l.CODIGO = f.CODIGO)"),
                         {{QStringLiteral("TIPO"), TipoFormula}})
        .toInt();
}

void TAtualizarAcordo::ConferirSaidas(const TFormulaRec &formula)
{
    const QString faltando = RegrasProcessamento::ParametroFaltando(TipoFormula, formula.Lista_Re);
    if (!faltando.isEmpty())
        throw EKoltErro(RegrasProcessamento::MensagemParametroObrigatorio(faltando));
}

TAtualizarAcordo::TAtualizarAcordo(TFormulaRec &formula, IControleProgresso *progresso, TAvaliacao avaliacao)
    : FFormula(formula)
    , FProgresso(progresso)
    , FAvaliacao(std::move(avaliacao))
{
    // The instalments of the agreement carnês whose key debt has the
    // inscription: each carnê once. The instalments are joined last (an
    // outer join keeps that order on Firebird, which otherwise may read
    // every instalment of the base for each inscription); a carnê without
    // instalments gives a row of nulls, passed over.
    FParcelas = std::make_unique<TConsulta>(AliasPadrao);
    FParcelas->Preparar(QStringLiteral(
        "select p.REFERENCIAL, p.PARCELA, p.VENCIMENTO, p.VALOR, p.VL_ORIGINAL, c.TIPO_CARNE, c.REFERENCIAL "
        "from KOLT_LDIVIDA ld join KOLT_CARNES c on (c.REFERENCIAL = ld.D012) "
        "left join KOLT_PARCELAS p on (p.REFERENCIAL_CARNE = c.REFERENCIAL) "
        "where ld.D019 = :D019 and c.REFERENCIAL_DADOS = ld.D000 order by c.REFERENCIAL, p.PARCELA, p.REFERENCIAL"));
    FOriginal = std::make_unique<TConsulta>(AliasPadrao);
    FOriginal->Preparar(QStringLiteral("update KOLT_PARCELAS set VL_ORIGINAL = VALOR where REFERENCIAL = :REFERENCIAL "
                                       "and coalesce(VL_ORIGINAL, 0) = 0"));
    FValor = std::make_unique<TConsulta>(AliasPadrao);
    FValor->Preparar(QStringLiteral("update KOLT_PARCELAS set VALOR = :VALOR where REFERENCIAL = :REFERENCIAL"));
}

TAtualizarAcordo::~TAtualizarAcordo() = default;

int TAtualizarAcordo::Processar(const QStringList &inscricoes)
{
    QStringList unicas;
    for (const QString &inscricao : inscricoes)
        if (unicas.isEmpty() || unicas.last() != inscricao)
            unicas.append(inscricao);
    FFormula.Parser->SetVar(QStringLiteral("I_Hoje"), TValor::Data(DataParaNumero(ServerToday())));

    TExecucaoLote lote(AliasPadrao, FProgresso);
    lote.PararNaPrimeiraRecusa(true);
    lote.ConfirmarACada(FPorConfirmacao);
    FLote = &lote;
    struct TFimLote {
        const TExecucaoLote *&Lote;
        ~TFimLote() { Lote = nullptr; }
    } fimLote{FLote};
    const TResultadoLote fim = lote.Executar(
        int(unicas.size()), QStringLiteral("Processando Fórmula"),
        [&](int i) { return QStringLiteral("Inscrição: ") + unicas.at(i); },
        [&](int i) { ProcessarInscricao(unicas.at(i)); });
    if (!lote.Recusas().isEmpty())
        throw EKoltErro(lote.Recusas().first().Motivo);
    return fim.Concluidos;
}

void TAtualizarAcordo::ProcessarInscricao(const QString &inscricao)
{
    struct TParcela {
        int Referencial = 0, Numero = 0, TipoCarne = 0;
        QDateTime Vencimento;
        double Valor = 0, Original = 0;
    };
    QList<TParcela> parcelas;
    FParcelas->Vincular(QStringLiteral("D019"), inscricao);
    FParcelas->Executar();
    while (FParcelas->Proximo()) {
        if (FParcelas->Valor(0).isNull())
            continue;
        parcelas.append({FParcelas->Valor(0).toInt(), FParcelas->Valor(1).toInt(), FParcelas->Valor(5).toInt(),
                         FParcelas->Valor(2).toDateTime(), FParcelas->Valor(3).toDouble(), FParcelas->Valor(4).toDouble()});
    }

    TMathParser &p = *FFormula.Parser;
    for (const TParcela &parcela : std::as_const(parcelas)) {
        p.SetVar(QStringLiteral("I_Valor_Parcela"), TValor::Numero(parcela.Original > 0 ? parcela.Original : parcela.Valor));
        p.SetVar(QStringLiteral("I_RefParcela"), TValor::Inteiro(parcela.Referencial));
        p.SetVar(QStringLiteral("I_NParcela"), TValor::Inteiro(parcela.Numero));
        p.SetVar(QStringLiteral("I_DVencimento"), TValor::Data(DataParaNumero(parcela.Vencimento.date())));
        p.SetVar(QStringLiteral("I_Tipo_Carne"), TValor::Inteiro(parcela.TipoCarne));
        p.SetVar(QStringLiteral("P_Valor_Parcela"), TValor::Numero(0));
        TErroExecucao erro;
        FAvaliacao(FFormula, erro);
        if (!erro.Vazio())
            throw EKoltErro(QStringLiteral("Erro na Linha '%1'\n%2").arg(erro.Linha, erro.Mensagem));
        // Cancelled while the clerk followed this instalment: its value is
        // not written and the inscription's unit is undone.
        if (FLote && FLote->ParadaSolicitada())
            throw EAbortado(QStringLiteral("Processamento cancelado."));
        const TValor saida = p.GetVar(QStringLiteral("P_Valor_Parcela"));
        const double novo = RoundDec(saida.EhNulo() || saida.EhVazio() ? 0 : saida.ParaNumero(), 2);
        if (novo == RoundDec(parcela.Valor, 2))
            continue;
        FOriginal->Vincular(QStringLiteral("REFERENCIAL"), parcela.Referencial);
        FOriginal->Executar();
        FValor->Vincular(QStringLiteral("VALOR"), novo);
        FValor->Vincular(QStringLiteral("REFERENCIAL"), parcela.Referencial);
        FValor->ExecutarUmaLinha();
    }
}
