/*
 * Decides, for the buttons of the agreements tab, whether each may be used now. DefinirAcoesAcordo
 * gives the cycle one rule per action; a rule gets the cycle's state and a context read afresh at
 * that ask. The context carries the rights and flags, which the two Ler functions fetch from the
 * key check and the KOLT parameters, and the state of the current row. The Pode... functions hold
 * conditions on plain values, so that callers outside the cycle can share them.
 * ConferirDireitoAcordo stands apart from the cycle: it reads the rights again and throws when the
 * needed one is missing.
 */
#include "BotoesAcordoDivida.h"

#include "Acessos.h"
#include "Excecoes.h"
#include "Parametros.h"

#include <QVariant>

namespace botoes_acordo {

using S = TSituacaoCadastro;
using C = TContextoAcordo;

// An absent parameter counts as "N". The text is trimmed and put in upper case first, so " s " is
// on, while "1" or an empty value is off.
bool Sim(const QString &codigo)
{
    return ParametroValor(codigo, QStringLiteral("KOLT"), QStringLiteral("N")).toString().trimmed().toUpper()
           == QLatin1String("S");
}

bool Tem(const char *chave) { return Acessos().Conferir(QString::fromLatin1(chave)); }

// A debt being filed or in execution while the register may not change
// such debts: nothing of its agreement may be written here.
bool Bloqueada(const C &c)
{
    return (c.Estado.Ajuizamento == QLatin1String("P") || c.Estado.Ajuizamento == QLatin1String("S"))
           && !c.Flags.AlteraDividaEmExecucao;
}

bool PodePostar(int tipoCarne, bool gerencia, const TDireitosAcordo &d)
{
    return PodeBaixarParcela(tipoCarne, gerencia, d.BaixarParcela, d.BaixarHonorarios);
}

// Status 4 is a cancelled debt; a paid one (3) still passes here.
bool Ativa(const C &c) { return c.Estado.StatusDivida != 4; }
bool TemParcelas(const S &s) { return !s.ListaVazia; }
bool CarneCancelado(const C &c) { return c.Estado.StatusCarne == 6; }
bool Editando(const S &s) { return s.Estado == TEstadoCadastro::Editando; }
bool Postando(const S &s) { return s.Estado == TEstadoCadastro::Inserindo; }

// ---- instalment maintenance

bool Baixar(const S &s, const C &c)
{
    // Gerencia comes from the cycle, the posting keys from the context. A debt with Ajuizamento
    // "S" fails at Bloqueada while ACOREXDA is off, even for a clerk who holds all the keys.
    return s.Navegando() && TemParcelas(s) && Ativa(c) && PodePostar(c.Estado.TipoCarne, s.Gerencia, c.Direitos) && !Bloqueada(c);
}

bool Editar(const S &s, const C &c)
{
    // The right to change cancelled carnês opens two doors at once: it lifts the lock of Bloqueada
    // and the bar on a carnê in status 6. Gerencia, a debt not cancelled and a found instalment
    // are still required.
    const bool cancelados = AlteraCancelados(c.Flags, c.Direitos);
    if (Bloqueada(c) && !cancelados)
        return false;
    return s.Navegando() && Ativa(c) && TemParcelas(s) && s.Gerencia && (!CarneCancelado(c) || cancelados);
}

// ---- the agreement bar

bool NovoAcordo(const S &s, const C &c)
{
    // The codes are compared exactly, so the context must bring Ajuizamento trimmed and in upper
    // case; an empty one matches no branch and keeps the button off. StatusDivida is looked at for
    // "N" alone: "P" and "S" pass by their flag, whatever the status.
    const QString &aj = c.Estado.Ajuizamento;
    return s.Navegando() && c.Direitos.Formula
           && ((aj == QLatin1String("N") && c.Estado.StatusDivida == 0)
               || (aj == QLatin1String("P") && c.Flags.AcordoEmAjuizamento)
               || (aj == QLatin1String("S") && c.Flags.AlteraDividaEmExecucao));
}

// Serves two actions, Refazer and EditarResponsavel, so a change here moves both buttons. Status 1
// is a debt in agreement.
bool Refazer(const S &s, const C &c)
{
    return s.Navegando() && TemParcelas(s) && s.Gerencia && c.Estado.StatusDivida == 1 && !Bloqueada(c);
}

// With "N" the key CancelarAcordo is enough; with another Ajuizamento the user must also be a
// manager and CANACEXE be on. Bloqueada is not asked, so ACOREXDA plays no part here.
bool CancelarReativar(const S &s, const C &c)
{
    return s.Navegando() && Ativa(c) && c.Direitos.CancelarAcordo
           && ((TemParcelas(s) && c.Estado.Ajuizamento == QLatin1String("N"))
               || (s.Gerencia && TemParcelas(s) && c.Flags.CancelarEmExecucao));
}

bool Acoes(const S &s, const C &) { return s.Navegando() && TemParcelas(s); }

// ---- the maintenance panel

bool Valor(const S &s, const C &) { return Postando(s); }
bool DataPagamento(const S &s, const C &) { return Postando(s); }

bool Vencimento(const S &s, const C &c)
{
    return Editando(s) && c.Estado.UmaParcela && (c.Estado.StatusParcela == 0 || c.Estado.StatusParcela == 1);
}

bool Escolhas(const S &s, const C &) { return Editando(s) && TemParcelas(s) && s.Gerencia; }
// This rule and the three below leave the cycle's state out: they answer the same while browsing
// and while editing.
bool Restituicao(const S &, const C &c) { return PodeRestituir(c.Estado.StatusParcela, c.Estado.StatusCarne); }
bool Anular(const S &, const C &c) { return PodeAnular(c.Estado.StatusParcela, c.Estado.StatusCarne); }

bool PagamentoCancelado(const S &, const C &c)
{
    return PodeCancelarPagamento(c.Estado.StatusParcela, c.Estado.StatusCarne, AlteraCancelados(c.Flags, c.Direitos));
}

bool AlterarValorParcela(const S &, const C &c)
{
    return PodeAlterarValorParcela(c.Estado.StatusParcela, c.Estado.StatusCarne, c.Flags.AlterarValorParcela);
}

using TRegra = bool (*)(const S &, const C &);

struct TRegraNomeada
{
    // Held by reference, so an entry must name a string that outlives the table, as the static
    // members of TAcaoAbaAcordo do.
    const QString &Nome;
    TRegra Regra;
};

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

// A clerk with BaixarHonorarios but no Gerencia gets true for tipoCarne 6 and false for 5.
bool PodeBaixarParcela(int tipoCarne, bool gerencia, bool baixarParcela, bool baixarHonorarios)
{
    return (gerencia && baixarParcela) || (tipoCarne == 6 && baixarHonorarios);
}

bool PodeRestituir(int statusParcela, int statusCarne) { return statusParcela != 0 && statusCarne != 6; }
bool PodeAnular(int statusParcela, int statusCarne) { return statusParcela == 0 && statusCarne != 6; }

// An instalment in status 1 passes in any carnê; one in status 0 needs both a carnê in status 6
// and alteraCancelados.
bool PodeCancelarPagamento(int statusParcela, int statusCarne, bool alteraCancelados)
{
    return statusParcela != 0 || (statusCarne == 6 && alteraCancelados);
}

bool PodeAlterarValorParcela(int statusParcela, int statusCarne, bool alterarValor)
{
    return statusParcela == 0 && alterarValor && statusCarne >= 1 && statusCarne <= 4;
}

bool AlteraCancelados(const TFlagsAcordo &flags, const TDireitosAcordo &direitos)
{
    return flags.AlteraCarnesCancelados && direitos.AlterarCancelados;
}

void DefinirAcoesAcordo(TCicloCadastro &ciclo, std::function<TContextoAcordo()> contexto)
{
    const TRegraNomeada regras[] = {
        {TAcaoCadastro::Novo, Baixar},
        {TAcaoCadastro::Editar, Editar},
        {TAcaoAbaAcordo::NovoAcordo, NovoAcordo},
        {TAcaoAbaAcordo::Refazer, Refazer},
        {TAcaoAbaAcordo::CancelarReativar, CancelarReativar},
        {TAcaoAbaAcordo::EditarResponsavel, Refazer},
        {TAcaoAbaAcordo::Acoes, Acoes},
        {TAcaoAbaAcordo::Valor, Valor},
        {TAcaoAbaAcordo::DataPagamento, DataPagamento},
        {TAcaoAbaAcordo::Vencimento, Vencimento},
        {TAcaoAbaAcordo::Escolhas, Escolhas},
        {TAcaoAbaAcordo::Restituicao, Restituicao},
        {TAcaoAbaAcordo::Anular, Anular},
        {TAcaoAbaAcordo::PagamentoCancelado, PagamentoCancelado},
        {TAcaoAbaAcordo::AlterarDataPagamento, Restituicao},
        {TAcaoAbaAcordo::AlterarValorParcela, AlterarValorParcela},
    };
    for (const TRegraNomeada &r : regras) {
        // The lambda must not refer to r, which dies with the local table, so it copies the rule's
        // pointer and contexto. Because contexto is called inside the lambda, a new current row
        // counts at the next ask without registering the rules again.
        const TRegra regra = r.Regra;
        ciclo.DefinirAcao(r.Nome, [regra, contexto](const S &s) { return regra(s, contexto()); });
    }
}

QString TextoBaixar(int statusParcela)
{
    return statusParcela == 2 ? QStringLiteral("&Reativar") : QStringLiteral("&Baixar");
}

QString TextoCancelarReativar(int statusCarne)
{
    return statusCarne == 6 ? QStringLiteral("Reativar Aco&rdo") : QStringLiteral("Cancelar Aco&rdo");
}

QString DicaCancelarReativar(int statusCarne)
{
    return statusCarne == 6 ? QStringLiteral("Reativa o Acordo Selecionado") : QStringLiteral("Cancela o Acordo Selecionado");
}

void ConferirDireitoAcordo(TAcaoAcordo acao, int tipoCarne)
{
    // Checks rights only: the flags and the debt's state are not looked at, so passing here does
    // not mean that the button's rule would pass.
    const TDireitosAcordo d = TDireitosAcordo::Ler();
    // Starts as refused, so an action added to TAcaoAcordo without a case below is turned away
    // until it gets one.
    bool pode = false;
    QString oque;
    switch (acao) {
    case TAcaoAcordo::Baixar:
        pode = PodePostar(tipoCarne, d.Gerencia, d);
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
