// The agreement maintenance window's action rules on its record cycle, over
// the cycle's state, the current instalment and the process option.

#include "BotoesManutAcordos.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>

namespace tst_botoes_manut_acordos {

// A carnê of three instalments, the second current and open, browsing,
// a clerk without the manage key, processes always asked.
struct TCena
{
    // Read through a lambda when a rule is evaluated, so a case may change it freely before
    // calling Habilitada.
    TContextoManutAcordos contexto;
    TEstadoCadastro estado = TEstadoCadastro::Navegando;
    bool gerencia = false;

    TCena()
    {
        // Linha counts from zero: of three lines, 0 is the first, 1 the middle and 2 the last.
        // Starting in the middle leaves both previous and next enabled, and a case moves to an end
        // to disable one of them.
        contexto.Linha = 1;
        contexto.Linhas = 3;
    }

    // Builds a new cycle per question, registers the window's rules on it and asks about one
    // action. State, manage key and empty list travel in situacao, while the rules fetch the
    // instalment's own facts from contexto through the lambda. The lambda holds this, which is
    // sound here because ciclo ends with the call.
    bool Habilitada(const QString &acao) const
    {
        TCicloCadastro ciclo;
        DefinirAcoesManutAcordos(ciclo, [this] { return contexto; });
        TSituacaoCadastro situacao;
        situacao.Estado = estado;
        situacao.Gerencia = gerencia;
        // Derived from the line count, so a case that sets Linhas to 0 gives both the cycle and
        // the window's rules the same empty list.
        situacao.ListaVazia = contexto.Linhas == 0;
        return ciclo.Habilitada(acao, situacao);
    }
};

// One row of the table: muda turns the default scene into the case's scene, then acao is asked for
// and compared with esperado.
struct TCaso
{
    const char *nome;
    std::function<void(TCena &)> muda;
    QString acao;
    bool esperado;
};

const auto Postando = [](TCena &c) { c.estado = TEstadoCadastro::Inserindo; };
const auto Editando = [](TCena &c) { c.estado = TEstadoCadastro::Editando; };
// Gives back a function that changes the instalment's status and nothing else. The scene stays in
// browsing unless it is combined with Editando.
const auto Status = [](int status) { return [status](TCena &c) { c.contexto.StatusParcela = status; }; };
const auto Nada = [](TCena &) {};

TEST(BotoesManutAcordos, Regras)
{
    using A = TAcaoManutAcordos;
    // A posting is the cycle's insert: its button is the Novo action, and while it lasts the state
    // is Inserindo, which Postando sets.
    const QString baixa = TAcaoCadastro::Novo;
    const QString editar = TAcaoCadastro::Editar;
    // Joins two changes into one, applied left to right. Both are captured by value because the
    // parameters are gone by the time the returned function runs. Nesting adds a third:
    // e(e(Editando, Status(0)), key) edits an open instalment with the manage key.
    const auto e = [](std::function<void(TCena &)> a, std::function<void(TCena &)> b) {
        return [a, b](TCena &c) {
            a(c);
            b(c);
        };
    };
    // Reading the numbers used below: statuses 4 and 5 are the paid ones, so they allow a refund,
    // while 0, 3 and 7 allow annulment instead. Processo 1 means never and 2 optional; the scene's
    // default is the mandatory case. A new rule needs a row for the state that allows it and one
    // for a state that refuses it.
    const TCaso casos[] = {
        // browsing: posting and editing need only instalments, not the manage key
        {"baixa sem a chave de gerência", Nada, baixa, true},
        {"editar sem a chave de gerência", Nada, editar, true},
        {"baixa sem parcelas", [](TCena &c) { c.contexto.Linhas = 0; }, baixa, false},
        {"editar sem parcelas", [](TCena &c) { c.contexto.Linhas = 0; }, editar, false},
        {"baixa durante outra edição", Editando, baixa, false},
        {"editar durante uma baixa", Postando, editar, false},
        {"imprimir navegando, mesmo sem parcelas", [](TCena &c) { c.contexto.Linhas = 0; }, TAcaoCadastro::Imprimir, true},
        {"imprimir durante a edição", Editando, TAcaoCadastro::Imprimir, false},
        {"gravar navegando", Nada, TAcaoCadastro::Salvar, false},
        {"gravar na baixa", Postando, TAcaoCadastro::Salvar, true},
        {"fechar durante a edição", Editando, TAcaoCadastro::Fechar, false},
        {"a grade durante a baixa", Postando, TAcaoCadastro::Lista, false},
        // moving through the instalments
        {"anterior no meio", Nada, A::Anterior, true},
        {"anterior na primeira", [](TCena &c) { c.contexto.Linha = 0; }, A::Anterior, false},
        {"próximo no meio", Nada, A::Proximo, true},
        {"próximo na última", [](TCena &c) { c.contexto.Linha = 2; }, A::Proximo, false},
        {"próximo durante a edição", Editando, A::Proximo, false},
        // the posting's fields
        {"valor na baixa", Postando, A::Valor, true},
        {"data de pagamento na baixa", Postando, A::DataPagamento, true},
        {"data de pagamento na alteração", Editando, A::DataPagamento, false},
        {"valor na alteração sem escolha", Editando, A::Valor, false},
        {"valor na restituição", e(Editando, [](TCena &c) { c.contexto.Restituicao = true; }), A::Valor, true},
        // the status change: choices by the instalment's status
        {"escolhas na alteração", Editando, A::Escolhas, true},
        {"escolhas na baixa", Postando, A::Escolhas, false},
        {"restituição de uma paga", e(Editando, Status(4)), A::Restituicao, true},
        {"restituição de uma paga a menor", e(Editando, Status(5)), A::Restituicao, true},
        {"restituição de uma aberta", e(Editando, Status(0)), A::Restituicao, false},
        {"restituição de uma já restituída", e(Editando, Status(7)), A::Restituicao, false},
        {"anular uma aberta", e(Editando, Status(0)), A::Anulada, true},
        {"anular uma com pagamento cancelado", e(Editando, Status(3)), A::Anulada, true},
        {"anular uma restituída", e(Editando, Status(7)), A::Anulada, true},
        {"anular uma paga", e(Editando, Status(4)), A::Anulada, false},
        {"cancelar o pagamento de uma paga", e(Editando, Status(5)), A::PagamentoCancelado, true},
        {"cancelar o pagamento de uma aberta", e(Editando, Status(1)), A::PagamentoCancelado, false},
        // the due date: the manage key and an instalment not paid
        {"vencimento sem a chave", e(Editando, Status(0)), A::Vencimento, false},
        {"vencimento com a chave", e(e(Editando, Status(0)), [](TCena &c) { c.gerencia = true; }), A::Vencimento, true},
        {"vencimento de uma paga", e(e(Editando, Status(4)), [](TCena &c) { c.gerencia = true; }), A::Vencimento, false},
        {"vencimento na baixa", e(Postando, [](TCena &c) { c.gerencia = true; }), A::Vencimento, false},
        // processes
        {"incluir processo navegando", Nada, A::IncluirProcesso, true},
        {"incluir processo depois de uma edição, antes de mover", [](TCena &c) { c.contexto.ProcessoFeito = true; },
         A::IncluirProcesso, false},
        {"incluir processo na edição, processo obrigatório", Editando, A::IncluirProcesso, true},
        {"incluir processo na edição, processo opcional", e(Editando, [](TCena &c) { c.contexto.Processo = 2; }),
         A::IncluirProcesso, true},
        {"incluir processo na edição, processo nunca", e(Editando, [](TCena &c) { c.contexto.Processo = 1; }),
         A::IncluirProcesso, false},
        {"consultar processos sem parcelas", [](TCena &c) { c.contexto.Linhas = 0; }, A::ConsultarProcesso, false},
        {"consultar processos na edição", Editando, A::ConsultarProcesso, true},
    };
    for (const TCaso &caso : casos) {
        // A new scene for every row, so no change leaks into the next case and rows can be added
        // or reordered freely.
        TCena cena;
        caso.muda(cena);
        // EXPECT lets the remaining rows run after a failure, and the name tells which row failed.
        EXPECT_EQ(cena.Habilitada(caso.acao), caso.esperado) << caso.nome;
    }
}

} // namespace tst_botoes_manut_acordos
