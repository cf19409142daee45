#include "BotoesAcordoDivida.h"

#include "Acessos.h"
#include "Excecoes.h"
#include "Parametros.h"

#include <QVariant>

namespace botoes_acordo {

bool Sim(const QString &codigo)
{
    return ParametroValor(codigo, QStringLiteral("KOLT"), QStringLiteral("N")).toString().trimmed().toUpper()
           == QLatin1String("S");
}

bool Tem(const char *chave) { return Acessos().Conferir(QString::fromLatin1(chave)); }

// A debt being filed or in execution while the register may not change
// such debts: nothing of its agreement may be written here.
bool Bloqueada(const TEstadoAcordo &estado, const TFlagsAcordo &flags)
{
    return (estado.Ajuizamento == QLatin1String("P") || estado.Ajuizamento == QLatin1String("S"))
           && !flags.AlteraDividaEmExecucao;
}

bool PodePostar(int tipoCarne, const TDireitosAcordo &d)
{
    return (d.Gerencia && d.BaixarParcela) || (tipoCarne == 6 && d.BaixarHonorarios);
}

} // namespace botoes_acordo

using namespace botoes_acordo;

TDireitosAcordo TDireitosAcordo::Ler()
{
    TDireitosAcordo d;
    d.Gerencia = Tem("KOLT_GERE_CADIV");
    d.BaixarParcela = Tem("KOLT_GERE_BPARC");
    d.BaixarHonorarios = Tem("KOLT_GERE_ACHONO");
    d.CancelarAcordo = Tem("KOLT_GERE_CAACO");
    d.Formula = Tem("KOLT_GERE_PFORM");
    d.AlterarCancelados = Tem("KOLT_GERE_ALCAC");
    d.Simulacao = Tem("KOLT_GERA_SIMDA");
    return d;
}

TFlagsAcordo TFlagsAcordo::Ler()
{
    TFlagsAcordo f;
    f.AlteraDividaEmExecucao = Sim(QStringLiteral("ACOREXDA"));
    f.AcordoEmAjuizamento = Sim(QStringLiteral("ACPREAJU"));
    f.AlteraCarnesCancelados = Sim(QStringLiteral("ALTCARCA"));
    f.AlterarValorParcela = Sim(QStringLiteral("ALTVLRPA"));
    f.CancelarEmExecucao = Sim(QStringLiteral("CANACEXE"));
    return f;
}

bool AlteraCancelados(const TFlagsAcordo &flags, const TDireitosAcordo &direitos)
{
    return flags.AlteraCarnesCancelados && direitos.AlterarCancelados;
}

TBotoesAcordo BotoesAcordo(const TEstadoAcordo &e, const TFlagsAcordo &f, const TDireitosAcordo &d)
{
    TBotoesAcordo b;
    const bool navegando = e.StatusBaixa == 0;
    const bool ativa = e.StatusDivida != 4;
    const bool bloqueada = Bloqueada(e, f);
    const bool cancelados = AlteraCancelados(f, d);
    const bool carneCancelado = e.StatusCarne == 6;

    // instalment maintenance
    b.TextoBaixar = e.StatusParcela == 2 ? QStringLiteral("&Reativar") : QStringLiteral("&Baixar");
    b.Baixar = navegando && e.TemParcelas && ativa && PodePostar(e.TipoCarne, d) && !bloqueada;
    b.Editar = navegando && ativa && e.TemParcelas && d.Gerencia && (!carneCancelado || cancelados);
    if (bloqueada)
        b.Editar = b.Editar && cancelados;
    b.EditarVisivel = navegando;
    b.Salvar = !navegando;
    b.Cancelar = !navegando;
    b.Grade = navegando;

    // the maintenance panel
    b.ValorEditavel = e.StatusBaixa == 1;
    b.DataPagamentoEditavel = e.StatusBaixa == 1;
    b.VencimentoVisivel = e.UmaParcela;
    b.VencimentoEditavel = e.StatusBaixa == 2 && e.UmaParcela && (e.StatusParcela == 0 || e.StatusParcela == 1);
    b.EscolhasVisiveis = e.StatusBaixa == 2 && e.TemParcelas && d.Gerencia;
    const bool paga = e.StatusParcela != 0;
    b.Restituicao = paga && !carneCancelado;
    b.AlterarDataPagamento = paga && !carneCancelado;
    b.Anular = !paga && !carneCancelado;
    b.PagamentoCancelado = paga || (carneCancelado && cancelados);
    b.AlterarValorParcela = !paga && f.AlterarValorParcela && e.StatusCarne >= 1 && e.StatusCarne <= 4;

    // the agreement bar
    b.Imprimir = e.TemParcelas;
    b.Novo = d.Formula
             && ((e.Ajuizamento == QLatin1String("N") && e.StatusDivida == 0)
                 || (e.Ajuizamento == QLatin1String("P") && f.AcordoEmAjuizamento)
                 || (e.Ajuizamento == QLatin1String("S") && f.AlteraDividaEmExecucao));
    b.Refazer = navegando && e.TemParcelas && d.Gerencia && e.StatusDivida == 1 && !bloqueada;
    b.EditarResponsavel = b.Refazer;
    if (carneCancelado) {
        b.TextoCancelarReativar = QStringLiteral("Reativar Aco&rdo");
        b.DicaCancelarReativar = QStringLiteral("Reativa o Acordo Selecionado");
    } else {
        b.TextoCancelarReativar = QStringLiteral("Cancelar Aco&rdo");
        b.DicaCancelarReativar = QStringLiteral("Cancela o Acordo Selecionado");
    }
    b.CancelarReativar = navegando && ativa && d.CancelarAcordo
                         && ((e.TemParcelas && e.Ajuizamento == QLatin1String("N"))
                             || (d.Gerencia && e.TemParcelas && f.CancelarEmExecucao));
    return b;
}

void ConferirDireitoAcordo(TAcaoAcordo acao, int tipoCarne)
{
    const TDireitosAcordo d = TDireitosAcordo::Ler();
    bool pode = false;
    QString oque;
    switch (acao) {
    case TAcaoAcordo::Baixar:
        pode = PodePostar(tipoCarne, d);
        oque = QStringLiteral("baixar parcelas de acordo");
        break;
    case TAcaoAcordo::Editar:
        pode = d.Gerencia;
        oque = QStringLiteral("alterar parcelas de acordo");
        break;
    case TAcaoAcordo::Novo:
        pode = d.Formula;
        oque = QStringLiteral("realizar acordos");
        break;
    case TAcaoAcordo::Simulacao:
        pode = d.Simulacao;
        oque = QStringLiteral("simular acordos");
        break;
    case TAcaoAcordo::Refazer:
        pode = d.Gerencia;
        oque = QStringLiteral("refazer acordos");
        break;
    case TAcaoAcordo::CancelarReativar:
        pode = d.CancelarAcordo;
        oque = QStringLiteral("cancelar ou reativar acordos");
        break;
    case TAcaoAcordo::TrocarResponsavel:
        pode = d.Gerencia;
        oque = QStringLiteral("trocar o responsável pelo acordo");
        break;
    }
    if (!pode)
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Usuário sem permissão para ") + oque + QStringLiteral("."));
}
