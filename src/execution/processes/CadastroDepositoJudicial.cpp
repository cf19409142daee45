/*
 * Turns one typed amount into judicial deposits over several processes. Calcular must run first:
 * it brings the debts to the date, loads each process's open values and sets the maxima. The
 * setters then change the amount, the yield or the ticked parts, and Recalcular applies one
 * fraction of the maximum to debt, fees and court costs. Lancamentos cuts those totals into one
 * entry per process without writing anything. Salvar validates, asks its questions, then records
 * the entries, their occurrences and the guide in one transaction.
 */
#include "CadastroDepositoJudicial.h"

#include "Acessos.h"
#include "AjudaExecucao.h"
#include "AtualizadorDivida.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "DepositosJudiciais.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "GeraLote.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "ProcessoOcorrencia.h"
#include "dmValoresExecucao.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QTime>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr int cdj_ContaHonorarios = 21;
constexpr int cdj_ContaRendimento = 25;
// The occurrence subject of a judicial deposit.
constexpr int cdj_AssuntoDeposito = 137;

QString cdj_Parametro(const QString &nome, const QString &padrao)
{
    return ParametroValor(nome, QStringLiteral("KOLT"), padrao).toString().trimmed();
}

} // namespace

bool AcessoGerenciaDepositos()
{
    return Acessos().Conferir(QStringLiteral("KOLT_GERE_DEPJU"));
}

TCadastroDepositoJudicial::TCadastroDepositoJudicial(QList<TProcessoDepositoJudicial> processos)
    : FProcessos(std::move(processos))
{
}

void TCadastroDepositoJudicial::Limpar()
{
    FCalculado = false;
    FValores.clear();
    FMaximo = FMaximoDivida = FMaximoHonorarios = FMaximoDespesas = 0;
    FValor = FFracao = FRendimento = FValorDivida = FHonorariosValor = FDespesasValor = 0;
    FComHonorarios = true;
    FComDespesas = true;
}

void TCadastroDepositoJudicial::Calcular(const QDate &data)
{
    Limpar();
    FData = data;
    // With no updater registered the values are loaded as stored. The update has to come before
    // Carregar, or the maxima would miss it.
    if (TFabrica<IAtualizaDivida>::Registrada()) {
        const int formula = TParametrosDividas::Ler().FormulaExecucao;
        const bool suspensas = cdj_Parametro(QStringLiteral("ATDIVSUS"), QStringLiteral("N")) == QStringLiteral("S");
        for (const TProcessoDepositoJudicial &p : FProcessos)
            AtualizarDividasExecucao(p.idProcExecucao, formula, suspensas, QDateTime(data, QTime(0, 0)));
    }
    QStringList chaves;
    for (const TProcessoDepositoJudicial &p : FProcessos)
        chaves.append(QString::number(p.idProcExecucao));
    TdmValoresExecucao valores;
    valores.Carregar(QLatin1Char(','), chaves.join(QLatin1Char(',')));
    for (TProcessoDepositoJudicial &p : FProcessos) {
        TValoresProcesso v;
        v.Execucao = p.idProcExecucao;
        for (const TdmValoresExecucao::TExecucao &e : valores.Execucoes())
            if (e.Id == p.idProcExecucao) {
                p.Valor = e.Total;
                v.Divida = e.Atual;
                v.Honorarios = e.Hono;
                v.Despesas = e.Despesas;
            }
        // The third value is the movement kind by which dj_LerDeposito later adds up a stored
        // deposit: 0 debt, 1 fees, 2 court costs.
        for (const TdmValoresExecucao::TComposicao &c : valores.ComposicaoPorExecucao(p.idProcExecucao))
            v.Composicao.append({c.Conta, c.Valor, 0});
        for (const TdmValoresExecucao::TDespesa &d : valores.DespesasPorExecucao(p.idProcExecucao))
            if (d.Valor > 0)
                v.ContasDespesas.append({d.Conta, d.Valor, 2});
        FMaximo += p.Valor;
        FMaximoHonorarios += v.Honorarios;
        FMaximoDespesas += v.Despesas;
        FValores.append(v);
    }
    FMaximo = RoundDec(FMaximo, 2);
    FMaximoHonorarios = RoundDec(FMaximoHonorarios, 2);
    FMaximoDespesas = RoundDec(FMaximoDespesas, 2);
    // Taken as the remainder, so the three maxima add up to FMaximo to the cent: 1000.00 with fees
    // of 100.00 and costs of 50.00 leaves 850.00 of debt.
    FMaximoDivida = RoundDec(FMaximo - FMaximoHonorarios - FMaximoDespesas, 2);
    FComHonorarios = true;
    FComDespesas = FMaximoDespesas > 0;
    if (!FComDespesas)
        FMaximo = RoundDec(FMaximo - FMaximoDespesas, 2);
    FCalculado = true;
    FValor = FMaximo;
    Recalcular();
}

void TCadastroDepositoJudicial::Recalcular()
{
    if (!(FMaximo > 0))
        return;
    double v = RoundDec(FValor, 4);
    // An amount over the maximum is cut to it: 1050.50 against 1000.00 gives a yield of 50.50 and
    // a fraction of 1. Within the maximum FRendimento is left alone, keeping a yield typed by
    // hand.
    if (RoundDec(v, 2) > RoundDec(FMaximo, 2)) {
        FRendimento = RoundDec(v - FMaximo, 2);
        v = FMaximo;
    }
    FValor = v;
    FFracao = v / FMaximo;
    // FMaximo holds only the ticked parts, so the results add up to the amount. With fees
    // unticked, 850.00 of debt and 50.00 of costs make 900.00, and 450.00 typed gives 425.00 and
    // 25.00.
    FValorDivida = FMaximoDivida * FFracao;
    FHonorariosValor = FComHonorarios ? FMaximoHonorarios * FFracao : 0;
    FDespesasValor = FComDespesas ? FMaximoDespesas * FFracao : 0;
}

void TCadastroDepositoJudicial::DefinirValor(double valor)
{
    // Recalcular sets a yield only when there is an excess, so the one left by an earlier amount
    // has to go first.
    FRendimento = 0;
    FValor = valor;
    Recalcular();
}

void TCadastroDepositoJudicial::DefinirRendimento(double rendimento)
{
    FRendimento = RoundDec(rendimento, 2);
}

void TCadastroDepositoJudicial::DefinirHonorarios(bool marcado)
{
    if (marcado == FComHonorarios)
        return;
    FComHonorarios = marcado;
    // FValor stays as it was. If unticking brings the maximum below it, Recalcular moves the
    // difference into the yield: 1000.00 with 100.00 of fees unticked becomes 900.00 and a yield
    // of 100.00.
    FMaximo = RoundDec(FMaximo + (marcado ? FMaximoHonorarios : -FMaximoHonorarios), 2);
    Recalcular();
}

void TCadastroDepositoJudicial::DefinirDespesas(bool marcado)
{
    if (marcado == FComDespesas || (marcado && !DespesasHabilitadas()))
        return;
    FComDespesas = marcado;
    FMaximo = RoundDec(FMaximo + (marcado ? FMaximoDespesas : -FMaximoDespesas), 2);
    Recalcular();
}

QList<TLancamentoDeposito> TCadastroDepositoJudicial::Lancamentos(const QString &observacoes, bool guia) const
{
    const QDate hoje = Info.Data.isValid() ? Info.Data : ServerNow().date();
    // The time matters: LancarDepositoJudicial refuses a deposit when an uncancelled agreement of
    // its debts was created at or after this moment. At midnight, an agreement made at any time
    // that day blocks it.
    const QDateTime momento = FData == hoje ? ServerNow() : QDateTime(FData, QTime(0, 0));
    double dividaAberta = 0;
    for (const TValoresProcesso &v : FValores)
        dividaAberta += v.Divida;
    const double fracaoDespesas = FMaximoDespesas > 0 ? FDespesasValor / FMaximoDespesas : 1;
    double restanteDivida = RoundDec(FValorDivida, 2);
    double restanteRendimento = FRendimento;
    double restanteHonorarios = RoundDec(FHonorariosValor, 2);

    QList<TLancamentoDeposito> lancamentos;
    for (qsizetype i = 0; i < FValores.size(); ++i) {
        const TValoresProcesso &v = FValores.at(i);
        const bool ultimo = i == FValores.size() - 1;
        const double proporcao = dividaAberta > 0 ? v.Divida / dividaAberta : 0;
        // Each share is rounded and the last process takes the rounding difference: 100.00 over
        // three equal debts gives 33.33, 33.33 and 33.34.
        const double parteDivida = ultimo ? restanteDivida : RoundDec(FValorDivida * proporcao, 2);
        const double parteRendimento = ultimo ? restanteRendimento : RoundDec(FRendimento * proporcao, 2);
        restanteDivida = RoundDec(restanteDivida - parteDivida, 2);
        restanteRendimento = RoundDec(restanteRendimento - parteRendimento, 2);

        TLancamentoDeposito l;
        l.Execucao = v.Execucao;
        l.Data = momento.date();
        l.Hora = momento.time();
        l.Obs = observacoes;
        l.PossuiGuia = guia;
        l.GeraGuia = guia;
        double valor = 0;
        bool algumaParte = false;
        if (parteDivida > 0 && v.Divida > 0) {
            const double fracao = parteDivida / v.Divida;
            double restante = parteDivida;
            QList<TMovimentoDeposito> movimentos;
            // Walked from the last account to the first, with prepend restoring the order, so that
            // the first one absorbs the rounding: 10.00 over three equal accounts gives 3.33, 3.33
            // and, for the first, 3.34.
            for (qsizetype c = v.Composicao.size() - 1; c >= 0; --c) {
                const TMovimentoDeposito &conta = v.Composicao.at(c);
                const double valorConta = c > 0 ? RoundDec(conta.VlConta * fracao, 2) : RoundDec(restante, 2);
                restante -= valorConta;
                movimentos.prepend({conta.IDConta, valorConta, 0});
            }
            if (v.Composicao.isEmpty())
                movimentos.append({0, parteDivida, 0});
            l.Movimentos.append(movimentos);
            valor += parteDivida;
            l.ValorDivida = parteDivida;
            algumaParte = true;
        }
        if (parteRendimento > 0) {
            // Kind 3 is outside the sums dj_LerDeposito takes, so beside other parts the yield
            // raises the deposit's value without paying any debt.
            l.Movimentos.append({cdj_ContaRendimento, parteRendimento, 3});
            valor += parteRendimento;
            algumaParte = true;
        }
        if (FComHonorarios && restanteHonorarios > 0) {
            // Fees are not shared in proportion: 150.00 over open fees of 100.00 and 80.00 gives
            // 100.00 to the first process and 50.00 to the second.
            const double parte = RoundDec(std::min(restanteHonorarios, v.Honorarios), 2);
            if (parte > 0) {
                restanteHonorarios = RoundDec(restanteHonorarios - parte, 2);
                l.Movimentos.append({cdj_ContaHonorarios, parte, 1});
                l.ValorHonorarios = parte;
                valor += parte;
                algumaParte = true;
            }
        }
        if (FComDespesas) {
            double despesas = 0;
            for (const TMovimentoDeposito &conta : v.ContasDespesas) {
                l.Movimentos.append({conta.IDConta, conta.VlConta * fracaoDespesas, 2});
                despesas += conta.VlConta * fracaoDespesas;
            }
            if (despesas > 0) {
                l.ValorDespesas = RoundDec(despesas, 2);
                valor += l.ValorDespesas;
                algumaParte = true;
            }
        }
        l.Valor = RoundDec(valor, 2);
        if (algumaParte)
            lancamentos.append(l);
    }
    return lancamentos;
}

int TCadastroDepositoJudicial::Salvar(const QString &observacoes, bool guia, const std::function<bool(QDate &)> &vencimento)
{
    QString faltas;
    if (!FData.isValid())
        faltas += QStringLiteral("Data,");
    if (Total() < 0.01)
        faltas += QStringLiteral("Valor (Vazio ou menor que 0,01)");
    if (!faltas.isEmpty())
        throw ERecusa(QStringLiteral("Salvar Depósito Judicial"),
                      QStringLiteral("Os campos abaixo possuem preenchimento obrigatório:\n\n") + faltas);
    QDate dataGuia = Info.Data.isValid() ? Info.Data : ServerNow().date();
    if (guia && !vencimento(dataGuia))
        return 0;

    // With INCHDEJU the administrative process is asked once, and each
    // process that receives a deposit gets its occurrence.
    std::optional<TInfoOcorrencia> processo;
    if (cdj_Parametro(QStringLiteral("INCHDEJU"), QStringLiteral("N")) == QStringLiteral("S")) {
        const QString historico =
            QStringLiteral("Data: %1 -  Valor: %2%3%4")
                .arg(FData.toString(QStringLiteral("dd/MM/yyyy")),
                     ValorEmTexto(RoundDec(Total(), 2)),
                     QStringLiteral("\n"), observacoes)
            + QStringLiteral("\nPara maiores informações quanto ao valor deduzido por CDA, favor verificar na opção "
                             "Depósitos Judiciais.");
        processo = PegarProcesso(true, cdj_AssuntoDeposito, historico, nullptr);
        if (!processo->Confirmado)
            return 0;
        processo->CodSis = cdj_AssuntoDeposito;
    }

    // Opened only after both questions have been answered, so no transaction waits on the user.
    // Confirmar is reached only when every deposit and the guide were recorded.
    TTransacao unidade(AliasPadrao);
    std::unique_ptr<TGeraLote> lote;
    if (guia)
        lote = std::make_unique<TGeraLote>(Info.Modulo, dataGuia, -1, 2, 0, QDate());
    TDepositoJudicial depositos;
    int mestre = 0;
    // Copied because master, guide and occurrence are filled in here. The first goes in with
    // master 0, stored as null, and its new key becomes the master of those after it.
    for (TLancamentoDeposito l : Lancamentos(observacoes, guia)) {
        l.Mestre = mestre;
        l.Guia = lote.get();
        // Recorded before the deposit, whose row stores the occurrence's key.
        if (processo)
            l.Ocorrencia = GravarProcesso(QStringLiteral("KOLT"), l.Execucao, *processo, QStringLiteral("KOPR"), false);
        // With a guide the deposit is stored as awaiting it and no debt fraction is written yet;
        // without one LancarFracaoDepositoJudicial runs at once.
        const int id = depositos.LancarDepositoJudicial(l);
        if (mestre == 0)
            mestre = id;
        if (lote)
            for (const TMovimentoDeposito &m : l.Movimentos) {
                lote->LoteMov().Conta = m.IDConta;
                lote->LoteMov().DefinirValor(RoundDec(m.VlConta, 2));
                lote->LoteMov().Save();
            }
    }
    // Saved last, after each deposit has added its detail to the guide through
    // GerarGuiaDepositoJudicial.
    if (lote)
        lote->Save();
    unidade.Confirmar();
    return mestre;
}
