#pragma once

#include <QDate>
#include <QList>
#include <QString>

struct TProcessoDividas;

// The origin instalments of a debt as an execution process shows and
// changes them: (de)activation with the debt's initial value recomputed,
// the correction of a due date, and the refusals of amendments. After every
// change of the details the debt's updated value D010 is rewritten as the
// sum of what its active details still owe.
class TDetalhesDividaProcesso
{
public:
    static constexpr int MotivoVencimento = 125;
    static constexpr int MotivoReativacao = 126;
    static constexpr int MotivoDesativacao = 127;

    // The question before (de)activating: one instalment names its number
    // and the debt's module, several are "os detalhes selecionados".
    static QString PerguntaStatus(bool desativar, int quantidade, int parcela, const QString &modulo);

    // Deactivates or reactivates the debt's listed instalments after the
    // process the clerk gives (PROC_DAT). ERecusa "Selecione pelo menos um
    // detalhe para a manutenção" for none and "Operação Cancelada" when the
    // process is not given; nothing is written then. D009 becomes the tax
    // and fee of the active details.
    static void AlterarStatus(int divida, const QList<int> &parcelas, bool desativar);

    // Saves the due date of one instalment after the process (PROC_DAT).
    // ERecusa "Vencimento não defindo" for an empty date and "Preenchimento
    // do processo é obrigatório" when the process is not given.
    static void SalvarVencimento(int divida, int refParcela, const QDate &vencimento);

    // Amendments are refused for a removed process and for one that is
    // neither open nor being filed (ERecusa).
    static void ConferirAditamento(const TProcessoDividas &processo);

    // D010 = the sum of what the active details owe, as the details list
    // computes it. Joins the caller's unit.
    static void GravarValorAtualizado(int divida);
};
