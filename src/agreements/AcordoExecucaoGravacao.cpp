// The save of the execution agreement: the last checks of the schedule,
// then, in one unit of work, the cancelled payoff guides, the agreement
// written by the calculator and the carnê's formula columns.

#include "AcordoExecucao.h"

#include "Banco.h"
#include "ConferenciaParcelas.h"
#include "BancoSQL.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "FuncoesDivida.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "Parametros.h"
#include "ProcessaAcordo.h"


#include <optional>

namespace acordoExecucaoGravacao {

const QString Atencao = QStringLiteral("Atenção");

[[noreturn]] void Recusar(const QString &texto)
{
    throw ERecusa(Atencao, texto);
}

QString Dinheiro(double valor)
{
    return ValorEmTexto(valor);
}

QString Texto(const QString &codigo, const QString &padrao)
{
    return ParametroValor(codigo, QStringLiteral("KOLT"), padrao).toString().trimmed();
}

} // namespace acordoExecucaoGravacao

bool TAcordoExecucao::ConferirAntesDeGravar(TConferenciaAcordo &conferencia)
{
    using namespace acordoExecucaoGravacao;
    TVencimentosAcordo &v = *FVencimentos;
    if (FParametros.BloquearRespTermo != 0 && NomeResponsavel.trimmed().isEmpty())
        Recusar(QStringLiteral("O responsável não foi preenchido"));
    if (FPrevia.isEmpty())
        Recusar(QStringLiteral("Valor do acordo menor do que Valor mínimo permitido no Parâmetro MinAcord."));

    if (FRegras.AlteraValor && v.Quantidade() > 0) {
        const double minimo = FParametros.MinimoEdicao;
        QString linhas;
        for (const TParcelaVencimento &p : v.Parcelas())
            if (RoundDec(p.Valor, 2) != RoundDec(p.ValorOriginal, 2))
                linhas += QStringLiteral("\r\n") + QString::asprintf("%-8d", p.Parcela) +
                          Dinheiro(RoundDec(p.ValorOriginal, 2)).rightJustified(16) +
                          Dinheiro(RoundDec(p.Valor, 2)).rightJustified(12);
        const QString atual = QString::number(v.SomaValores(), 'f', 2);
        const QString original = QString::number(v.SomaOriginais(), 'f', 2);
        if (FRegras.TipoAlteracaoParcela != 2 && atual != original) {
            // A notice on the way: the save goes on.
            conferencia.Aviso = QStringLiteral("Valor Total Atual é diferente do Valor Total Original:\r  Total Atual    : ") +
                                atual + QStringLiteral("\r  Total Original : ") + original;
            conferencia.Modificadas = QStringLiteral("Parcelas Modificadas:\r\nParcela | Valor Original | Valor Atual") + linhas;
        }
        const double ultima = v.Parcelas().last().Valor;
        const bool unica = v.Quantidade() == 1 && ultima > FParametros.ValorAcordMin;
        if (ultima < minimo && !unica) {
            if (Dialogos().Pergunta(Atencao, QStringLiteral("Existe(m) parcela(s) onde o valor é menor que o mínimo:\r  (R$ ") +
                                                 QString::number(minimo, 'f', 2) +
                                                 QStringLiteral(")\rGerar o parcelamento restante conforme o mínimo?"))) {
                FRegras.ValorParMin = minimo;
                v.DefinirRegras(FRegras);
                v.RegenerarPeloMinimo(FValorDebito);
            }
            return false;
        }
    }

    // The first due date: in the current month, and no later than the
    // module's days after today.
    if (v.Quantidade() > 0) {
        const QDate hoje = ServerToday();
        const QDate primeira = v.Parcelas().first().Vencimento;
        const int dias1Par = Texto(QStringLiteral("DIAS1PAR"), QStringLiteral("0")).toInt();
        const QDate ultimoDia = UltimoDiadoMes(hoje);
        std::optional<QDate> limite;
        if (Texto(QStringLiteral("PRVMMSSE"), QStringLiteral("N")) == u"N" && primeira > ultimoDia)
            limite = qMin(hoje.addDays(dias1Par), ultimoDia);
        else if (dias1Par > 0 && primeira > hoje.addDays(dias1Par))
            limite = hoje.addDays(dias1Par);
        if (limite) {
            // The date moves to the limit, for the clerk to save again.
            v.CorrigirPrimeiroVencimento(*limite);
            Recusar(QStringLiteral("A data de vencimento da primeira parcela não pode ser maior que ") +
                    limite->toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("!"));
        }
    }

    // The instalments as they will be written. Editing values one by one
    // (mode 1) may change the total; spreading the rest (mode 2) keeps it.
    TRegrasParcelas regras;
    regras.DataAcordo = FRegras.Hoje;
    regras.Retroativo = FRegras.Retroativo;
    regras.Total = v.SomaMontada();
    regras.TotalLivre = FRegras.AlteraValor && FRegras.TipoAlteracaoParcela == 1;
    const double soma = ConferirParcelasAcordo(v.Parcelas(), regras);
    conferencia.DiferencaTotal = regras.TotalLivre ? RoundDec(soma - regras.Total, 2) : 0;
    return true;
}

// The formula columns of the new carnê, from the debt's update formulas;
// nothing when the debt has no execution formula.
void TAcordoExecucao::GravaFormAcordo(int divida, int carne)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select D055, D054 from KOLT_LDIVIDA where D000 = :DIVIDA"));
    consulta.Vincular(QStringLiteral("DIVIDA"), divida);
    consulta.Executar();
    if (!consulta.Proximo() || ValorNulo(consulta.Valor(0)))
        return;
    const int formula = Formula();
    const QVariant nulo(QMetaType::fromType<int>());
    QStringList colunas{QStringLiteral("FORM_EXEC = :D055")};
    TValoresSQL valores{{QStringLiteral("D055"), consulta.Valor(0).toInt()}, {QStringLiteral("CARNE"), carne}};
    if (formula > 0) {
        colunas.prepend(QStringLiteral("FORM_AC_EXEC = :FORMULA"));
        valores.append({QStringLiteral("FORMULA"), formula});
    }
    if (!ValorNulo(consulta.Valor(1))) {
        colunas.append(QStringLiteral("FORM_ATUAL_DIV = :D054"));
        valores.append({QStringLiteral("D054"), consulta.Valor(1).toInt()});
    }
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_CARNES set %1 where REFERENCIAL = :CARNE").arg(colunas.join(QStringLiteral(", "))),
                valores);
}

TConferenciaAcordo TAcordoExecucao::ConferirGravacao()
{
    TConferenciaAcordo conferencia;
    if (Simulacao() || !FCalculadora)
        return conferencia;
    if (!Refazer() && EmTransacao())
        ValidarTransacao();
    if (!ConferirAntesDeGravar(conferencia))
        return conferencia;

    TProcessaAcordo &c = *FCalculadora;
    c.SetProcesso(Processo);
    c.Termo = Termo;
    c.Responsavel = Responsavel > 0 ? Responsavel : 0;
    for (const TParcelaVencimento &p : FVencimentos->Parcelas()) {
        c.SetVencimento(p.Parcela, p.Vencimento);
        c.SetValor(p.Parcela, p.Valor);
    }
    c.ParcelasModificadas = conferencia.Modificadas;
    // The carnê's total is what its instalments add up to (less the
    // expenses the first one carries).
    c.DefinirDiferencaTotal(conferencia.DiferencaTotal);
    conferencia.Pergunta = c.Mensagem();
    conferencia.Pronta = true;
    return conferencia;
}

bool TAcordoExecucao::Salvar(const TConferenciaAcordo &conferencia)
{
    if (!conferencia.Pronta || Simulacao() || !FCalculadora)
        return false;
    TProcessaAcordo &c = *FCalculadora;
    // The payoff guides are asked about once the agreement is confirmed;
    // they go in the agreement's own unit of work.
    bool cancelarGuias = false;
    for (const int divida : std::as_const(FDividas))
        if (ExisteGuiaQuitacao(divida)) {
            if (!Dialogos().Pergunta(QStringLiteral("Atenção!!!"),
                                     QStringLiteral("Esse Processo Cancelará todas as Guias de Quitação Referentes "
                                                    "as Dívidas Selecionadas\r\nDeseja Continuar?")))
                return false;
            cancelarGuias = true;
            break;
        }

    try {
        TTransacao transacao(AliasPadrao);
        if (cancelarGuias)
            for (const int divida : std::as_const(FDividas))
                CancelaGuiaDivida(divida);
        c.GravaAcordo();
        FCarneGravado = c.ReferencialAcordo();
        for (const int divida : std::as_const(FDividas))
            GravaFormAcordo(divida, FCarneGravado);
        transacao.Confirmar();
    } catch (const EAbortado &) {
        FCarneGravado = 0;
        return false;
    } catch (const EKoltErro &erro) {
        FCarneGravado = 0;
        if (ConexaoPerdida(erro))
            throw;
        throw EKoltErro(QStringLiteral("Ocorreu um erro ao realizar o acordo!\r\n") + erro.Mensagem());
    }
    return true;
}
