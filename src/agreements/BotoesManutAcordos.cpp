/*
 * Decides which controls of the agreement maintenance window are open, from the cycle's state and
 * the current instalment. The rules are stateless functions sharing one signature, which lets a
 * single table tie them to action names. DefinirAcoesManutAcordos registers them, and each query
 * reads a new context, so a change of row takes effect the next time the window asks.
 */
#include "BotoesManutAcordos.h"

#include <initializer_list>

namespace botoes_manut_acordos {

using S = TSituacaoCadastro;
using C = TContextoManutAcordos;

bool Um(int status, std::initializer_list<int> lista)
{
    for (int s : lista)
        if (s == status)
            return true;
    return false;
}

// Statuses 4 and 5 count as paid. They share none with Aberta, so a refund and an annulment are
// not open for the same instalment.
bool Paga(const C &c) { return Um(c.StatusParcela, {4, 5}); }
// Not paid, or its payment cancelled or refunded: it may be annulled and
// its due date moved.
bool Aberta(const C &c) { return Um(c.StatusParcela, {0, 1, 3, 7}); }
bool Editando(const S &s) { return s.Estado == TEstadoCadastro::Editando; }
bool Postando(const S &s) { return s.Estado == TEstadoCadastro::Inserindo; }
bool TemParcelas(const S &s) { return !s.ListaVazia; }

bool Baixa(const S &s, const C &) { return s.Navegando() && TemParcelas(s); }
bool Editar(const S &s, const C &) { return s.Navegando() && TemParcelas(s); }
bool Imprimir(const S &s, const C &) { return s.Navegando(); }
bool Anterior(const S &s, const C &c) { return s.Navegando() && TemParcelas(s) && c.Linha > 0; }
// Rows count from 0: with three instalments, row 1 may advance (1 < 2) and row 2 may not.
bool Proximo(const S &s, const C &c) { return s.Navegando() && TemParcelas(s) && c.Linha < c.Linhas - 1; }

// Typed when posting, or in an edit once a restitution is chosen.
bool Valor(const S &s, const C &c) { return Postando(s) || (Editando(s) && c.Restituicao); }
bool DataPagamento(const S &s, const C &) { return Postando(s); }
bool Vencimento(const S &s, const C &c) { return Editando(s) && s.Gerencia && Aberta(c); }
bool Escolhas(const S &s, const C &) { return Editando(s); }
bool Restituicao(const S &s, const C &c) { return Editando(s) && Paga(c); }
bool Anulada(const S &s, const C &c) { return Editando(s) && Aberta(c); }

bool Processos(const S &s, const C &) { return TemParcelas(s); }

// While an edit is under way only when the process is not refused by the
// module (PROCESSO 1); after an edit ends, once the list has moved.
bool IncluirProcesso(const S &s, const C &c)
{
    // With option 1 this is closed during an edit but open while navigating; ProcessoFeito closes
    // it in both states.
    return TemParcelas(s) && !c.ProcessoFeito && (s.Navegando() || c.Processo != 1);
}

using TRegra = bool (*)(const S &, const C &);

struct TRegraNomeada
{
    const QString &Nome;
    TRegra Regra;
};

} // namespace botoes_manut_acordos

using namespace botoes_manut_acordos;

void DefinirAcoesManutAcordos(TCicloCadastro &ciclo, std::function<TContextoManutAcordos()> contexto)
{
    using A = TAcaoManutAcordos;
    // Restituicao also answers for the cancelled payment, since both start from a paid instalment.
    const TRegraNomeada regras[] = {
        {TAcaoCadastro::Novo, Baixa},
        {TAcaoCadastro::Editar, Editar},
        {TAcaoCadastro::Imprimir, Imprimir},
        {A::Anterior, Anterior},
        {A::Proximo, Proximo},
        {A::Valor, Valor},
        {A::DataPagamento, DataPagamento},
        {A::Vencimento, Vencimento},
        {A::Escolhas, Escolhas},
        {A::Restituicao, Restituicao},
        {A::Anulada, Anulada},
        {A::PagamentoCancelado, Restituicao},
        {A::Processos, Processos},
        {A::IncluirProcesso, IncluirProcesso},
        {A::ConsultarProcesso, Processos},
    };
    for (const TRegraNomeada &r : regras) {
        // Copied because the table is local and the lambda outlives it.
        const TRegra regra = r.Regra;
        ciclo.DefinirAcao(r.Nome, [regra, contexto](const S &s) { return regra(s, contexto()); });
    }
}
