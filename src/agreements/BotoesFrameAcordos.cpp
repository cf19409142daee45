/*
 * Decides which controls of the agreements frame are open. Each rule is a plain function of the
 * cycle's state and the frame's context, and DefinirAcoesFrameAcordos ties the rules to action
 * names in the cycle. The context is asked for again at each query, so rules keep no state and
 * follow the current row. The rights inside it come from TDireitosFrameAcordos::Ler, and the
 * status helpers at the end serve both the rules and the frame's labels.
 */
#include "BotoesFrameAcordos.h"

#include "Acessos.h"
#include "Parametros.h"

#include <QVariant>

namespace botoes_frame_acordos {

using S = TSituacaoCadastro;
using C = TContextoFrameAcordos;

// A missing option counts as "N". Spaces and case are ignored, so " s " is a yes.
bool Sim(const QString &codigo)
{
    return ParametroValor(codigo, QStringLiteral("KOLT"), QStringLiteral("N")).toString().trimmed().toUpper()
           == QLatin1String("S");
}

bool Tem(const char *chave) { return Acessos().Conferir(QString::fromLatin1(chave)); }

// Both ends are included.
bool Entre(int valor, int de, int ate) { return valor >= de && valor <= ate; }

bool Livre(const C &c) { return !c.Estado.Bloqueado; }
bool TemLinhas(const S &s) { return !s.ListaVazia; }
bool Editando(const S &s) { return s.Estado == TEstadoCadastro::Editando; }
bool Postando(const S &s) { return s.Estado == TEstadoCadastro::Inserindo; }

// ---- instalment maintenance

bool Baixar(const S &s, const C &c)
{
    const TEstadoFrameAcordos &e = c.Estado;
    // Four things must agree: the cycle at rest, an instalment in status 0 to 2, a carnê that may
    // still change, and the right for this type of carnê. PodeBaixarParcela weighs the type
    // against the management flag and the two keys.
    return s.Navegando() && e.TemParcelas && Entre(e.StatusParcela, 0, 2) && CarneAlteravel(e.StatusCarne) && Livre(c)
           && PodeBaixarParcela(e.TipoCarne, s.Gerencia, c.Direitos.BPARC, c.Direitos.ACHONO);
}

bool Editar(const S &s, const C &c)
{
    const TEstadoFrameAcordos &e = c.Estado;
    const int p = e.StatusParcela;
    // Wider than posting: statuses 4, 5 and 12 may be edited too, while 2 may not. A carnê past
    // changing is still open to whoever has both the ALEXC key and the ALTCARCA option.
    return s.Navegando() && e.TemParcelas && s.Gerencia && (p == 0 || p == 1 || p == 4 || p == 5 || p == 12)
           && (CarneAlteravel(e.StatusCarne) || c.Direitos.AlteraCancelados()) && Livre(c);
}

bool SalvarCancelar(const S &s, const C &c) { return s.EmEdicao() && Livre(c); }

// ---- the agreement bar

// After a search: an open execution with no agreement, or one about to be
// filed where such agreements are allowed.
bool NovoAcordo(const S &s, const C &c)
{
    const TEstadoFrameAcordos &e = c.Estado;
    // The first way needs a search that has run and both statuses at 0; the second looks at the
    // host's execution status alone, and needs the option together with management.
    return s.Navegando()
           && ((e.Aberta && e.Situacao == 0 && e.StatusExecucao == 0)
               || (e.StatusExecucao == 2 && c.Direitos.ACPREAJU && s.Gerencia));
}

bool EditarResponsavel(const S &s, const C &c) { return s.Navegando() && TemLinhas(s) && Livre(c) && s.Gerencia; }

// As the responsible person, and only over an execution in agreement.
bool Refazer(const S &s, const C &c)
{
    // Built on EditarResponsavel, so a condition added there also narrows this action.
    return EditarResponsavel(s, c) && c.Estado.Aberta && c.Estado.Situacao == 1;
}

// A complementary carnê changes only with its own key, except to bring an
// annulled instalment back.
bool CancelarReativar(const S &s, const C &c)
{
    const TEstadoFrameAcordos &e = c.Estado;
    return s.Navegando() && TemLinhas(s) && (s.Gerencia || c.Direitos.CAACO) && Livre(c)
           && (e.StatusParcela == 2 || e.CarneInicial || c.Direitos.ACHONO);
}

bool Imprimir(const S &s, const C &) { return s.Navegando() && TemLinhas(s); }
bool GeraGuia(const S &, const C &c) { return c.Direitos.GerenciaGuia && Livre(c); }
bool Simulacao(const S &, const C &c) { return Livre(c); }

// ---- the maintenance panel

bool Valor(const S &s, const C &) { return Postando(s); }
// One due date is shown, so exactly one instalment must be selected; with none or several the
// panel closes.
bool PainelVencimento(const S &s, const C &c) { return s.EmEdicao() && c.Estado.Selecionadas == 1; }
bool Vencimento(const S &s, const C &c) { return Editando(s) && Entre(c.Estado.StatusParcela, 0, 1); }

// The status changes show while an instalment is edited by a manager, and
// each is open as the register's tab opens it.
bool Escolhas(const S &s, const C &c) { return Editando(s) && c.Estado.TemParcelas && s.Gerencia; }
// Unlike Escolhas, this does not ask whether an edit is under way. The status rules below share it
// and add their own test of the instalment and carnê statuses.
bool PodeEscolher(const S &s, const C &c) { return s.Gerencia && c.Estado.TemParcelas; }

bool Restituicao(const S &s, const C &c)
{
    return PodeEscolher(s, c) && PodeRestituir(c.Estado.StatusParcela, c.Estado.StatusCarne);
}

bool Anular(const S &s, const C &c) { return PodeEscolher(s, c) && PodeAnular(c.Estado.StatusParcela, c.Estado.StatusCarne); }

bool PagamentoCancelado(const S &s, const C &c)
{
    return PodeEscolher(s, c) && PodeCancelarPagamento(c.Estado.StatusParcela, c.Estado.StatusCarne, c.Direitos.AlteraCancelados());
}

bool AlterarValorParcela(const S &s, const C &c)
{
    return PodeEscolher(s, c) && PodeAlterarValorParcela(c.Estado.StatusParcela, c.Estado.StatusCarne, c.Direitos.ALTVLRPA);
}

using TRegra = bool (*)(const S &, const C &);

// Nome is a reference, so an entry must be built from a string that outlives the table, such as
// the static names of TAcaoFrameAcordos.
struct TRegraNomeada
{
    const QString &Nome;
    TRegra Regra;
};

} // namespace botoes_frame_acordos

using namespace botoes_frame_acordos;

TDireitosFrameAcordos TDireitosFrameAcordos::Ler(bool gerencia)
{
    // Tem reads the user's keys and Sim the module's options. AlteraCancelados needs one of each:
    // the ALEXC key and the ALTCARCA option.
    TDireitosFrameAcordos d;
    d.Gerencia = gerencia;
    d.ALEXC = Tem("KOLT_GERE_ALEXC");
    d.ALTCARCA = Sim(QStringLiteral("ALTCARCA"));
    d.CAACO = Tem("KOLT_GERE_CAACO");
    d.BPARC = Tem("KOLT_GERE_BPARC");
    d.ACHONO = Tem("KOLT_GERE_ACHONO");
    d.GereAcordo = Tem("KOLT_GERE_ADDACEX");
    d.GerenciaGuia = Tem("KOLT_GERE_GEGQU");
    d.ALTVLRPA = Sim(QStringLiteral("ALTVLRPA"));
    d.ACPREAJU = Sim(QStringLiteral("ACPREAJU"));
    return d;
}

void DefinirAcoesFrameAcordos(TCicloCadastro &ciclo, std::function<TContextoFrameAcordos()> contexto)
{
    // Some rules serve two names: Valor also opens the payment date, and Restituicao also opens
    // the change of that date. Changing either rule moves both controls.
    const TRegraNomeada regras[] = {
        {TAcaoCadastro::Novo, Baixar},
        {TAcaoCadastro::Editar, Editar},
        {TAcaoCadastro::Salvar, SalvarCancelar},
        {TAcaoCadastro::Cancelar, SalvarCancelar},
        {TAcaoCadastro::Imprimir, Imprimir},
        {TAcaoAbaAcordo::NovoAcordo, NovoAcordo},
        {TAcaoAbaAcordo::Refazer, Refazer},
        {TAcaoAbaAcordo::CancelarReativar, CancelarReativar},
        {TAcaoAbaAcordo::EditarResponsavel, EditarResponsavel},
        {TAcaoFrameAcordos::GeraGuia, GeraGuia},
        {TAcaoFrameAcordos::Simulacao, Simulacao},
        {TAcaoAbaAcordo::Valor, Valor},
        {TAcaoAbaAcordo::DataPagamento, Valor},
        {TAcaoFrameAcordos::PainelVencimento, PainelVencimento},
        {TAcaoAbaAcordo::Vencimento, Vencimento},
        {TAcaoAbaAcordo::Escolhas, Escolhas},
        {TAcaoAbaAcordo::Restituicao, Restituicao},
        {TAcaoAbaAcordo::Anular, Anular},
        {TAcaoAbaAcordo::PagamentoCancelado, PagamentoCancelado},
        {TAcaoAbaAcordo::AlterarDataPagamento, Restituicao},
        {TAcaoAbaAcordo::AlterarValorParcela, AlterarValorParcela},
    };
    for (const TRegraNomeada &r : regras) {
        // The function pointer is copied out because the table ends with this call while the
        // lambda stays in the cycle. Each lambda also holds its own copy of contexto, so whatever
        // contexto refers to must live as long as the cycle may ask.
        const TRegra regra = r.Regra;
        ciclo.DefinirAcao(r.Nome, [regra, contexto](const S &s) { return regra(s, contexto()); });
    }
}

// Statuses 6, 7, 9, those above 10 and negative ones are refused. An unreadable status arrives as
// 0 and so counts as changeable.
bool CarneAlteravel(int statusCarne) { return Entre(statusCarne, 0, 5) || statusCarne == 8 || statusCarne == 10; }

QString TextoCarneAcordo(int statusCarne)
{
    // The ampersand marks the r as the shortcut letter in Qt, the same in both texts.
    return CarneAlteravel(statusCarne) ? QStringLiteral("Cancelar Aco&rdo") : QStringLiteral("Reativar Aco&rdo");
}

TEscolhaStatus EscolhaStatus(int indice)
{
    // Choices 0 and 4 open the value, 3 opens the payment date, and any other index, such as 1 or
    // 2, leaves both closed.
    switch (indice) {
    case 0:
        return {QStringLiteral("Valor restituído:"), true, false};
    case 3:
        return {QStringLiteral("Valor pago:"), false, true};
    case 4:
        return {QStringLiteral("Valor parcela:"), true, false};
    default:
        return {QStringLiteral("Valor pago:"), false, false};
    }
}
