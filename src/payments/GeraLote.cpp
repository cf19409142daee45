/*
 * Collects a guide's header, details and movements in memory and writes them to three tables in
 * one transaction. The constructor draws the guide number and shares it with the detail and
 * movement editors, whose Save methods append copies to the lists of the owning TGeraLote. Its own
 * Save picks the total, refuses one that is not above zero, writes, and closes the builder. From
 * then on ExigirAberto rejects every further Save.
 */
#include "GeraLote.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "Info.h"
#include "LoteSQL.h"

namespace {

const QString geralote_GeradorGuia = QStringLiteral("ZEQ_LOTE_PARCELAS_T01");
const QString geralote_GeradorDetalhe = QStringLiteral("ZEQ_LOTE_PARCELAS_DET_T01");

double geralote_Centavos(double valor)
{
    return RoundDecPar(valor, 2);
}

// Narrowed to int because the reference fields are int, so the generators must stay within that
// range.
int geralote_Numero(const QString &gerador)
{
    return static_cast<int>(getGeneratorValor(gerador, 1));
}

} // namespace

// ---- TLoteDetalhes

TLoteDetalhes::TLoteDetalhes(TGeraLote &dono)
    : FDono(dono)
{
}

// Rounding on entry means the totals and the inserts work with whole cents only.
void TLoteDetalhes::DefinirValor(double valor) { FValor = geralote_Centavos(valor); }
void TLoteDetalhes::DefinirCorrecao(double valor) { FCorrecao = geralote_Centavos(valor); }
void TLoteDetalhes::DefinirMulta(double valor) { FMulta = geralote_Centavos(valor); }
void TLoteDetalhes::DefinirJuros(double valor) { FJuros = geralote_Centavos(valor); }

// The fields are not reset afterwards: a caller that reuses the editor must set each amount again,
// or the next detail repeats the previous one's.
void TLoteDetalhes::Save()
{
    FDono.ExigirAberto();
    FReferencial = geralote_Numero(geralote_GeradorDetalhe);
    FDono.FDetalhes.append({FReferencial, Tipo, RefOrigem, Modulo, FValor, FCorrecao, FMulta, FJuros});
    // Type 1 is left out because such a guide is valued by its movements. Otherwise 100.00 + 2.50
    // + 2.00 + 1.00 adds 105.50; rounding at each step keeps binary fractions from piling up.
    if (Tipo != 1)
        FDono.FTotal = RoundDec(FDono.FTotal + FValor + FCorrecao + FMulta + FJuros, 2);
}

// ---- TLoteMovimentos

TLoteMovimentos::TLoteMovimentos(TGeraLote &dono)
    : FDono(dono)
{
}

void TLoteMovimentos::DefinirValor(double valor) { FValor = geralote_Centavos(valor); }

void TLoteMovimentos::Save()
{
    FDono.ExigirAberto();
    // Zero and negative values are dropped without an error, so callers may pass every account
    // without checking it first.
    if (FValor > 0)
        FDono.FMovimentos.append({Conta, FValor});
}

double TLoteMovimentos::TotalMovimentos() const
{
    double total = 0;
    for (const TGeraLote::TMovimento &movimento : FDono.FMovimentos)
        total = RoundDec(total + movimento.Valor, 2);
    return total;
}

// ---- TGeraLote

TGeraLote::TGeraLote(const QString &AModulo, const QDate &AVencimento, int ARefCarne, int ATipoLoteDet,
                     int AResponsavelGuia, const QDate &ADataCalculo)
    : FLoteDet(*this)
    , FLoteMov(*this)
{
    // Drawn before anything else, since both editors copy it below and callers can read it before
    // Save.
    FLote.FReferencial = geralote_Numero(geralote_GeradorGuia);
    FLote.Modulo = AModulo;
    FLote.RefCarne = ARefCarne;
    FLote.Vencimento = AVencimento;
    FLote.Responsavel = AResponsavelGuia;
    FLote.Calculo = ADataCalculo.isValid() ? ADataCalculo : AVencimento;
    FLote.FCriacao = ServerNow();
    FLote.FUsuario = Info.Codigo_Usuario;
    FLoteDet.FRefLote = FLote.FReferencial;
    FLoteDet.Tipo = ATipoLoteDet;
    FLoteMov.FRefLote = FLote.FReferencial;
}

TGeraLote::~TGeraLote() = default;

// Guards every Save, so nothing can be added to a guide already written or dropped, and no guide
// is inserted twice.
void TGeraLote::ExigirAberto() const
{
    if (!FAberto)
        throw EKoltErro(QStringLiteral("A Guia de Quitação %1 já foi encerrada.").arg(FLote.FReferencial));
}

void TGeraLote::Save()
{
    ExigirAberto();
    // The type set on the editor at this moment decides, not the types of the details already
    // appended.
    const double total = FLoteDet.Tipo != 0 ? FLoteMov.TotalMovimentos() : FTotal;
    // Written as a negation so that a NaN total is refused too. The builder stays open after this
    // refusal, with its contents kept.
    if (!(total > 0))
        throw EAbortado(QStringLiteral("Não é possível gerar uma Guia com valor zerado ou sem movimentos."));
    FLote.FValor = geralote_Centavos(total);
    GravarGuia();
    // Reached only when the write succeeded; if GravarGuia throws, the lists remain and the
    // builder is still open.
    Abort();
}

// The header is left alone, so Lote().Referencial() and Valor() still answer after Save.
void TGeraLote::Abort()
{
    FDetalhes.clear();
    FMovimentos.clear();
    FTotal = 0;
    FAberto = false;
}

void TGeraLote::GravarGuia()
{
    // Covers all three inserts; it is confirmed only at the very end, so an error in a later batch
    // also undoes the header.
    TTransacao unidade(AliasPadrao);
    {
        TConsulta guia(AliasPadrao);
        guia.Preparar(QStringLiteral(
            "insert into ZEQ_LOTE_PARCELAS (REFERENCIAL, MODULO, REF_CARNE, VENCIMENTO, USUARIO, STATUS, VALOR, "
            "VALOR_PAGO, DATA_CRIACAO, RESPONSAVEL_GUIA, DT_CALCULO) "
            "values (:REFERENCIAL, :MODULO, :REF_CARNE, :VENCIMENTO, :USUARIO, 1, :VALOR, 0, :CRIACAO, :RESPONSAVEL, "
            ":CALCULO)"));
        guia.Vincular(QStringLiteral("REFERENCIAL"), FLote.FReferencial);
        guia.Vincular(QStringLiteral("MODULO"), FLote.Modulo);
        guia.Vincular(QStringLiteral("REF_CARNE"), FLote.RefCarne);
        guia.Vincular(QStringLiteral("VENCIMENTO"), QDateTime(FLote.Vencimento, QTime(0, 0)));
        guia.Vincular(QStringLiteral("USUARIO"), FLote.FUsuario);
        guia.Vincular(QStringLiteral("VALOR"), FLote.FValor);
        guia.Vincular(QStringLiteral("CRIACAO"), FLote.FCriacao);
        // Without a responsible person (0 or below) a null typed as integer is bound, not the
        // number 0.
        guia.Vincular(QStringLiteral("RESPONSAVEL"),
                      FLote.Responsavel > 0 ? QVariant(FLote.Responsavel) : QVariant(QMetaType(QMetaType::Int)));
        guia.Vincular(QStringLiteral("CALCULO"), QDateTime(FLote.Calculo, QTime(0, 0)));
        guia.Executar();
    }
    // A guide's details and movements go as two batches, each without
    // waiting for every row's answer where the server can.
    TLoteSQL detalhe(AliasPadrao,
                     QStringLiteral("insert into ZEQ_LOTE_PARCELAS_DET (REFERENCIAL, REF_LOTE, TIPO, REF_ORIGEM, MODULO, "
                                    "VALOR, CORRECAO, MULTA, JUROS) values (:REFERENCIAL, :REF_LOTE, :TIPO, :REF_ORIGEM, "
                                    ":MODULO, :VALOR, :CORRECAO, :MULTA, :JUROS)"));
    // Every row carries the guide's number as REF_LOTE, which ties the details to the header
    // inserted above.
    for (const TDetalhe &d : std::as_const(FDetalhes)) {
        detalhe.Vincular(QStringLiteral("REFERENCIAL"), d.Referencial);
        detalhe.Vincular(QStringLiteral("REF_LOTE"), FLote.FReferencial);
        detalhe.Vincular(QStringLiteral("TIPO"), d.Tipo);
        detalhe.Vincular(QStringLiteral("REF_ORIGEM"), d.RefOrigem);
        detalhe.Vincular(QStringLiteral("MODULO"), d.Modulo);
        detalhe.Vincular(QStringLiteral("VALOR"), d.Valor);
        detalhe.Vincular(QStringLiteral("CORRECAO"), d.Correcao);
        detalhe.Vincular(QStringLiteral("MULTA"), d.Multa);
        detalhe.Vincular(QStringLiteral("JUROS"), d.Juros);
        detalhe.AdicionarLinha();
    }
    detalhe.Executar();
    TLoteSQL movimento(AliasPadrao, QStringLiteral("insert into ZEQ_LOTE_PARCELAS_MOV (REF_LOTE, CONTA, VALOR) "
                                                   "values (:REF_LOTE, :CONTA, :VALOR)"));
    for (const TMovimento &m : std::as_const(FMovimentos)) {
        movimento.Vincular(QStringLiteral("REF_LOTE"), FLote.FReferencial);
        movimento.Vincular(QStringLiteral("CONTA"), m.Conta);
        movimento.Vincular(QStringLiteral("VALOR"), m.Valor);
        movimento.AdicionarLinha();
    }
    movimento.Executar();
    // Must stay after both batches have run: confirming earlier could leave a guide without its
    // details or movements.
    unidade.Confirmar();
}
