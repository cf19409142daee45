// The parties of a process with their numbering and movements, the guides
// of a process with their cancellation, manual posting and refund, and what
// the other pages of a process read, on both servers.

#include "GuiasProcesso.h"
#include "JanelaProcessoTeste.h"
#include "PaginasProcesso.h"
#include "PartesProcesso.h"

#include "../../payments/GuiaDividaTeste.h"

#include "AcessosTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "ProcessoOcorrencia.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QQueue>
#include <QString>

#include <functional>

namespace {

// The process dialog answering from a script; an empty script cancels.
class partesguiast_Processo : public TJanelaProcessoTeste
{
public:
    // Scripts one accepted dialog: process 88 of 2026, dated 2 March 2026. A test that wants a
    // confirmed dialog calls this before the action; leaving it out is how the tests play a
    // cancelled one.
    void Aceitar()
    {
        respostas.enqueue(Aceita(QStringLiteral("88"), QStringLiteral("2026"), QDateTime(QDate(2026, 3, 2), QTime(0, 0))));
    }
};

// Builds processes, debts and guides in the database through FDados, runs the classes under test
// on them, then checks the outcome. Guide status and occurrences are read straight from the
// tables, so those checks do not depend on what the tested classes report; parties and movements
// are read through TPartesExecucao itself.
class PartesGuiasProcesso : public TesteGuiaDivida
{
protected:
    // The base fixture goes up first and comes down last, so the logged attorney's registration
    // lives entirely inside its lifetime.
    void SetUp() override
    {
        TesteGuiaDivida::SetUp();
        RegistrarProcuradorLogado();
    }
    void TearDown() override
    {
        // The factory is reached through a static call and belongs to no fixture object; without
        // this the registration would still be there when the next test starts.
        TFabrica<IProcuradorLogado>::Remover();
        TesteGuiaDivida::TearDown();
    }

    // Creates a process and returns its ID. Every call uses the same arguments, so tests must tell
    // processes apart by the returned ID. ELETRONICO is written by a separate update: 0 by
    // default, 1 for an electronic process.
    int Processo(int eletronico = 0)
    {
        const int processo = FDados->Execucao(0, QStringLiteral("5150"), 2023);
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set ELETRONICO = :E where ID_EXECUCAO = :P"),
                    {{QStringLiteral("E"), eletronico}, {QStringLiteral("P"), processo}});
        return processo;
    }
    // Creates a debt of 60 and then ties it to the process by writing ID_EXECUCAO. That link is
    // what places the debt, and any guide over it, in the process. Totals in the tests follow from
    // it: four such debts make 240.
    int DividaNoProcesso(int processo, const QString &modulo, const QString &inscricao)
    {
        const int divida = Divida(inscricao, {{60, 0}}, modulo, QStringLiteral("S"));
        FDados->AlterarDivida(divida, QStringLiteral("ID_EXECUCAO"), processo);
        return divida;
    }
    // "ordem:pessoa" of each party, by order.
    QStringList Partes(int processo)
    {
        QStringList partes;
        for (const TParteProcesso &parte : TPartesExecucao::Partes(processo))
            partes.append(QStringLiteral("%1:%2").arg(parte.Parte).arg(parte.Pessoa));
        return partes;
    }
    // The texts of the movements of the process, newest first.
    QStringList Movimentos(int processo)
    {
        TConsulta consulta(AliasPadrao);
        // Runs the query the class itself publishes, so a change in its column order shows up
        // here: column 1 is read as the action code and column 2 as the person. For person 15
        // removed, the entry reads "Removeu 15".
        consulta.Preparar(TPartesExecucao::SQLMovimentos);
        consulta.Vincular(QStringLiteral("EXECUCAO"), processo);
        consulta.Executar();
        QStringList movimentos;
        while (consulta.Proximo())
            movimentos.append(QStringLiteral("%1 %2").arg(TPartesExecucao::TextoAcao(consulta.Valor(1).toInt()))
                                  .arg(consulta.Valor(2).toInt()));
        return movimentos;
    }
    // Runs the action and returns the message of its refusal, or an empty string when it went
    // through. Only ERecusa is caught: any other exception leaves the helper and fails the test,
    // so a database error cannot pass for a refusal.
    static QString Recusa(const std::function<void()> &acao)
    {
        try {
            acao();
        } catch (const ERecusa &erro) {
            return erro.Mensagem();
        }
        return QString();
    }
    // The occurrences of the motive on the debt, under the debt kind.
    int Ocorrencias(int origem, int motivo)
    {
        // The kind is part of the filter because REF_ORIGEM holds a plain number, which
        // occurrences of another kind could carry too.
        return Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1 and MOTIVO = %2 "
                                      "and TIPO = 'KOCD'")
                           .arg(origem)
                           .arg(motivo));
    }
    int StatusGuia(int guia)
    {
        return Inteiro(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia));
    }
    // A debt guide of the process's debt at the status, with the value paid.
    int Guia(int divida, int status, double pago)
    {
        // The guide is always worth 60; the status and the paid value are set independently, so a
        // test can build a guide at status 2 that already has 30 paid. The process is not written
        // here: the detail row added below leads from the guide to the debt, and the debt leads to
        // the process.
        const int guia = FDados->Guia(QStringLiteral("KOLT"), QDate(2031, 1, 10), 60, status);
        ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE_PARCELAS set VALOR_PAGO = :P, REF_CARNE = -1 "
                                                "where REFERENCIAL = :G"),
                    {{QStringLiteral("P"), pago}, {QStringLiteral("G"), guia}});
        FDados->DetalheGuia(guia, 1, divida, QStringLiteral("KOLT"), 60);
        return guia;
    }
};

// Bruno and Carla are parties of both processes on purpose: a removal or a renumbering that
// filtered by person, or by order alone, would disturb the second process and fail the check on
// it.
TEST_P(PartesGuiasProcesso, RemoverRenumeraAsPartesSeguintesSoDoProcesso)
{
    TAcessosTeste acessos{{QStringLiteral("KOLT_GERE_PROEX")}};
    // The access key is not enough to change parties: the logged user must also be linked to an
    // active attorney, as the cases of AdicionarParte show.
    FDados->Procurador(QStringLiteral("Dra. Ana"), Info.Codigo_Usuario, true);
    const int processo = Processo();
    const int outro = Processo();
    const int a = FDados->Pessoa(QStringLiteral("Ana"));
    const int b = FDados->Pessoa(QStringLiteral("Bruno"));
    const int c = FDados->Pessoa(QStringLiteral("Carla"));
    FDados->ParteProcesso(processo, 1, a, 0);
    FDados->ParteProcesso(processo, 2, b, 1);
    FDados->ParteProcesso(processo, 3, c, 1);
    FDados->ParteProcesso(outro, 1, b, 0);
    FDados->ParteProcesso(outro, 2, c, 1);

    // Before the call the order is 1 Ana, 2 Bruno, 3 Carla; afterwards Carla must hold 2, leaving
    // no gap.
    TPartesExecucao::Remover(processo, b);
    EXPECT_EQ(Partes(processo), QStringList({QStringLiteral("1:%1").arg(a), QStringLiteral("2:%1").arg(c)}));
    EXPECT_EQ(Partes(outro), QStringList({QStringLiteral("1:%1").arg(b), QStringLiteral("2:%1").arg(c)}));
    // Exactly one movement is expected: moving Carla from 3 to 2 is not recorded as a movement of
    // its own.
    EXPECT_EQ(Movimentos(processo), QStringList({QStringLiteral("Removeu %1").arg(b)}));
    // The audit text is compared whole, including the brackets around both IDs, so rewording it in
    // the class breaks this count.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                                     "'Removeu a pessoa de ID [%1] como parte do processo de ID [%2]'")
                          .arg(b)
                          .arg(processo)),
              1);

    // The first party out: the others move one place up.
    TPartesExecucao::Remover(outro, b);
    EXPECT_EQ(Partes(outro), QStringList({QStringLiteral("1:%1").arg(c)}));
    // Removing someone who is no longer a party is refused with a message instead of passing
    // silently.
    EXPECT_EQ(Recusa([&] { TPartesExecucao::Remover(outro, b); }),
              QStringLiteral("A pessoa selecionada não é parte do processo."));
}

// A person added is the process's next party, with its main address and a
// movement; a person on the block list for lawsuits, one already a party,
// or a user without a link to an active attorney changes nothing.
TEST_P(PartesGuiasProcesso, AdicionarParte)
{
    const int processo = Processo();
    const int principal = FDados->Pessoa(QStringLiteral("Principal"));
    FDados->ParteProcesso(processo, 1, principal, 0);
    const int nova = FDados->Pessoa(QStringLiteral("Nova"));
    FDados->Endereco(nova, 1, QStringLiteral("Rua das Flores"), QStringLiteral("12"));
    const int bloqueada = FDados->Pessoa(QStringLiteral("Bloqueada"));
    // The second argument tells the blocks apart. The person blocked with 4 must be refused below,
    // while the one blocked with 1 must be accepted, so checking only that some block exists would
    // be wrong.
    FDados->BloquearPessoa(bloqueada, 4);
    const int soCarne = FDados->Pessoa(QStringLiteral("Bloqueada para carnês"));
    FDados->BloquearPessoa(soCarne, 1);

    struct TCaso
    {
        const char *nome;
        bool proex;
        int procurador;   // 0 none, 1 active, 2 inactive
        bool pode;
    };
    // Each refused row lacks a single condition: the attorney, his being active, or the access
    // key. The accepted row has them all and must stay last, because the rest of the test runs as
    // the user it leaves logged in.
    const QList<TCaso> casos{
        {"sem procurador", true, 0, false},
        {"procurador inativo", true, 2, false},
        {"sem direito", false, 1, false},
        {"procurador ativo", true, 1, true},
    };
    int usuario = 40;
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A fresh user for each case, 41 to 44, keeps an attorney registered for one case from
        // counting in the next. User 44, with the active attorney, is still logged in after the
        // loop.
        Info.Codigo_Usuario = ++usuario;
        if (caso.procurador > 0)
            FDados->Procurador(QStringLiteral("Procurador"), usuario, caso.procurador == 1);
        // These rights last for one turn of the loop, which is why the key is granted again after
        // it.
        TAcessosTeste acessos(caso.proex ? QStringList{QStringLiteral("KOLT_GERE_PROEX")} : QStringList{});
        EXPECT_EQ(TPartesExecucao::PodeManter(), caso.pode);
        if (!caso.pode) {
            // Only the fact of a refusal is checked here, not its wording; the party count then
            // proves that nothing was written before it.
            EXPECT_FALSE(Recusa([&] { TPartesExecucao::Adicionar(processo, nova); }).isEmpty());
            EXPECT_EQ(Partes(processo).size(), 1);
        }
    }

    TAcessosTeste acessos{{QStringLiteral("KOLT_GERE_PROEX")}};
    EXPECT_EQ(Recusa([&] { TPartesExecucao::Adicionar(processo, bloqueada); }),
              QStringLiteral("Não é possível adicionar a pessoa selecionada pois ela se encontra atualmente na lista de "
                             "bloqueio de execução."));
    EXPECT_EQ(Recusa([&] { TPartesExecucao::Adicionar(processo, principal); }),
              QStringLiteral("A pessoa selecionada já é parte do processo."));
    EXPECT_EQ(Partes(processo).size(), 1);
    // The refused attempts, in the loop and just above, must leave no movement behind either.
    EXPECT_TRUE(Movimentos(processo).isEmpty());

    // The return value is the order given to the new party. The main party holds 1, so the two
    // additions get 2 and 3.
    EXPECT_EQ(TPartesExecucao::Adicionar(processo, nova), 2);
    EXPECT_EQ(TPartesExecucao::Adicionar(processo, soCarne), 3);
    const QList<TParteProcesso> partes = TPartesExecucao::Partes(processo);
    ASSERT_EQ(partes.size(), 3);
    // Index 1 is the second party, Nova, since the list comes by order.
    EXPECT_EQ(partes.at(1).Tipo, 2);
    EXPECT_EQ(TPartesExecucao::TextoTipo(partes.at(1).Tipo), QStringLiteral("Adicionada"));
    // The number 12 comes from the address registered for Nova, so the address was copied to the
    // party's row. The value is trimmed so that padding in the column does not matter.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NR_ENDERECO from KOLT_PARTES_PROCESSO where ID_PESSOA = %1").arg(nova))
                  .toString()
                  .trimmed(),
              QStringLiteral("12"));
    // Two rows, one for each accepted addition, both under the user who made them. The main party
    // was inserted by the fixture and is not among them.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_PARTES_PROCESSO_LOG where ID_EXECUCAO = %1 and "
                                     "TP_ACAO = 1 and ID_USUARIO = %2")
                          .arg(processo)
                          .arg(Info.Codigo_Usuario)),
              2);
}

// A party is numbered with the process row locked: a second clerk's change
// of the same process waits for the first one's unit of work.
TEST_P(PartesGuiasProcesso, AdicionarTravaOProcesso)
{
    TAcessosTeste acessos{{QStringLiteral("KOLT_GERE_PROEX")}};
    FDados->Procurador(QStringLiteral("Dr. Caio"), Info.Codigo_Usuario, true);
    const int processo = Processo();
    const int pessoa = FDados->Pessoa(QStringLiteral("Parte"));
    // The outer transaction must be open before the party is added. It keeps the row lock held
    // after Adicionar returns; without it there would be nothing left for the other connection to
    // wait for.
    TTransacao unidade(AliasPadrao);
    EXPECT_EQ(TPartesExecucao::Adicionar(processo, pessoa), 1);
    // The other connection updates the same process row and must be held up until the callback
    // confirms the first unit of work.
    EXPECT_TRUE(OutraConexaoEspera(Banco().Parametros(),
                                   QStringLiteral("update KOLT_EXECUCAO set PR_EXECUCAO = 'x' where ID_EXECUCAO = %1")
                                       .arg(processo),
                                   [&] { unidade.Confirmar(); }));
}

// Cancelling a guide changes only a guide that is neither paid, cancelled
// nor settled and has nothing paid; the buttons follow the same rule.
TEST_P(PartesGuiasProcesso, CancelarGuia)
{
    const int processo = Processo();
    const int divida = DividaNoProcesso(processo, QStringLiteral("IPTU"), QStringLiteral("51.1"));
    struct TCaso
    {
        const char *nome;
        int status;
        double pago;
        bool cancela;
    };
    // The row with status 2 and 30 paid is the telling one: its status alone would allow the
    // cancellation, and only the value paid forbids it.
    const QList<TCaso> casos{
        {"aberta", 2, 0, true},
        {"paga", 10, 60, false},
        {"com pagamento", 4, 30, false},
        {"pagamento parcial registrado", 2, 30, false},
        {"ja cancelada", 6, 0, false},
    };
    TAcessosTeste acessos{{QStringLiteral("KOLT_GERE_GUQTDV")}};
    TGuiasProcesso guias(processo);
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int guia = Guia(divida, caso.status, caso.pago);
        // The button is decided from the status, without the value paid. For the guide with status
        // 2 and 30 paid it is therefore enabled, and Cancelar is the one that turns the guide
        // down.
        EXPECT_EQ(guias.PodeCancelar(true, caso.status), caso.status != 10 && caso.status != 4 && caso.status != 6);
        // A guide that cannot be cancelled gives false, not an exception; the exception is kept
        // for a user without the right, as checked at the end.
        EXPECT_EQ(guias.Cancelar(guia), caso.cancela);
        EXPECT_EQ(StatusGuia(guia), caso.cancela ? 6 : caso.status);
    }
    // The list leaves the cancelled guides out unless asked.
    EXPECT_EQ(guias.Guias(false).size(), 3);
    EXPECT_EQ(guias.Guias(true).size(), 5);
    EXPECT_TRUE(TGuiasProcesso(Processo()).Guias(true).isEmpty());

    TAcessosTeste semDireito;
    // A new object is built after the rights change, so the check does not depend on when the
    // class reads them.
    TGuiasProcesso semCancelar(processo);
    EXPECT_FALSE(semCancelar.PodeCancelar(true, 2));
    EXPECT_FALSE(Recusa([&] { semCancelar.Cancelar(Guia(divida, 2, 0)); }).isEmpty());
}

TEST_P(PartesGuiasProcesso, BotoesDaGuia)
{
    struct TCaso
    {
        const char *nome;
        QStringList chaves;
        bool temGuias;
        int status;
        bool temDividas;
        bool cancelar, baixar, restituir;
    };
    const QString guias = QStringLiteral("KOLT_GERE_GUQTDV");
    const QString proex = QStringLiteral("KOLT_GERE_PROEX");
    // Cancelling and refunding depend on the guide key, posting on the process key. A refund also
    // needs status 10 and debts. Posting ignores the status, so it stays enabled on a settled
    // guide, and Baixar itself refuses later.
    const QList<TCaso> casos{
        {"quitada", {guias, proex}, true, 10, true, false, true, true},
        {"quitada sem dividas", {guias, proex}, true, 10, false, false, true, false},
        {"quitada sem direito de guias", {proex}, true, 10, true, false, true, false},
        {"impressa", {guias, proex}, true, 2, true, true, true, false},
        {"sem guias", {guias, proex}, false, 0, false, false, false, false},
        {"sem direito de processo", {guias}, true, 2, true, true, false, false},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TAcessosTeste acessos(caso.chaves);
        // No process is created for this test: the answers come from the arguments and the user's
        // rights, so the number 1 is arbitrary.
        const TGuiasProcesso acoes(1);
        EXPECT_EQ(acoes.PodeCancelar(caso.temGuias, caso.status), caso.cancelar);
        EXPECT_EQ(acoes.PodeBaixar(caso.temGuias), caso.baixar);
        EXPECT_EQ(acoes.PodeRestituir(caso.temGuias, caso.status, caso.temDividas), caso.restituir);
    }
}

// With PROCESSO 0 the process is mandatory: cancelled, nothing is posted;
// given, the guide is paid with an occurrence 100 on its debt.
TEST_P(PartesGuiasProcesso, BaixaManual)
{
    Parametro(QStringLiteral("KOLT"), QStringLiteral("PROCESSO"), QStringLiteral("0"));
    const int processo = Processo();
    const int divida = DividaNoProcesso(processo, QStringLiteral("IPTU"), QStringLiteral("51.2"));
    const int guia = Guia(divida, 2, 0);
    TAcessosTeste acessos{{QStringLiteral("KOLT_GERE_PROEX")}};
    partesguiast_Processo dialogo;
    TGuiasProcesso guias(processo);

    // Nothing is scripted yet, so the dialog cancels. The request is still recorded, which lets
    // the next lines check what was asked; its subject, 100, is also the motive of the occurrence
    // written on success.
    EXPECT_FALSE(guias.Baixar(guia, 60, QDate(2026, 2, 27)));
    ASSERT_EQ(dialogo.pedidos.size(), 1);
    EXPECT_TRUE(dialogo.pedidos.at(0).Obrigatorio);
    EXPECT_EQ(dialogo.pedidos.at(0).Assunto, 100);
    EXPECT_EQ(StatusGuia(guia), 2);
    EXPECT_EQ(Numero(QStringLiteral("select VALOR_PAGO from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia)), 0.0);
    EXPECT_EQ(Ocorrencias(divida, 100), 0);

    dialogo.Aceitar();
    FDialogos.respostas.enqueue(true);   // a process not in the protocol: go on
    EXPECT_TRUE(guias.Baixar(guia, 60, QDate(2026, 2, 27)));
    // Any status from 4 up is accepted, so the test does not tie itself to one particular paid
    // status.
    EXPECT_GE(StatusGuia(guia), 4);
    EXPECT_EQ(Ocorrencias(divida, 100), 1);
    // The same posting again is refused because of the guide's new status. No dialog answer is
    // queued for this call, and a cancelled dialog would give false without a message, so the
    // status must be checked first.
    EXPECT_EQ(Recusa([&] { guias.Baixar(guia, 60, QDate(2026, 2, 27)); }),
              QStringLiteral("Não é possível baixar guia com o status atual!"));
}

// A refund runs whole or not at all: when the server refuses the reversal,
// the occurrences already written go too and the movement keeps its status.
TEST_P(PartesGuiasProcesso, RestituicaoTodaOuNada)
{
    const int processo = Processo();
    const int divida = DividaNoProcesso(processo, QStringLiteral("IPTU"), QStringLiteral("51.3"));
    const int guia = Guia(divida, 10, 60);
    ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE_PARCELAS set DTPAGTO = :D where REFERENCIAL = :G"),
                {{QStringLiteral("D"), QDateTime(QDate(2026, 2, 27), QTime(0, 0))}, {QStringLiteral("G"), guia}});
    const int movimento = FDados->MovimentoBancario(QStringLiteral("ZEQ"), guia, QDate(2026, 2, 27), 60);
    // The trigger makes the server itself fail at the moment the guide leaves status 10, which is
    // the step a refund cannot do without. Other updates of the table go through, so the failure
    // comes from the reversal and not from the preparation.
    if (Postgres()) {
        // The function must return new: in a row trigger that runs before the update, returning
        // null would silently skip the row instead of letting it be written.
        Banco().Executar(QStringLiteral("create function partesguiast_recusa() returns trigger as $$ begin "
                                        "if old.STATUS = 10 and new.STATUS <> 10 then raise exception 'recusado'; end if; "
                                        "return new; end $$ language plpgsql"));
        Banco().Executar(QStringLiteral("create trigger partesguiast_recusa before update on ZEQ_LOTE_PARCELAS "
                                        "for each row execute procedure partesguiast_recusa()"));
    } else {
        Banco().Executar(QStringLiteral("create exception PARTESGUIAST_RECUSA 'recusado'"));
        Banco().Executar(QStringLiteral("create trigger PARTESGUIAST_RECUSA for ZEQ_LOTE_PARCELAS before update as begin "
                                        "if (old.STATUS = 10 and new.STATUS <> 10) then exception PARTESGUIAST_RECUSA; end"));
    }
    TAcessosTeste acessos{{QStringLiteral("KOLT_GERE_GUQTDV")}};
    partesguiast_Processo dialogo;
    TGuiasProcesso guias(processo);

    EXPECT_FALSE(guias.Restituir(guia, movimento));   // the process dialog cancelled
    dialogo.Aceitar();
    FDialogos.respostas.enqueue(true);
    // With the dialogs answered, the refund gets as far as the server, and the server's error must
    // reach the caller instead of turning into a false result.
    EXPECT_THROW(guias.Restituir(guia, movimento), EKoltErro);
    EXPECT_EQ(Ocorrencias(divida, 101), 0);
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from FYQ_MOVIMENTOS where REF_MOVIMENTO = %1").arg(movimento)), 0);
    EXPECT_EQ(StatusGuia(guia), 10);

    // The process key, enough for manual posting, does not allow a refund; that takes the guide
    // key.
    TAcessosTeste semDireito{{QStringLiteral("KOLT_GERE_PROEX")}};
    EXPECT_EQ(Recusa([&] { TGuiasProcesso(processo).Restituir(guia, movimento); }),
              QStringLiteral("Usuário não tem acesso à restituição de guias de quitação."));
}

// The same refund without the trigger, to show the states that RestituicaoTodaOuNada expects to
// find untouched: an occurrence 101 on the debt, the bank movement at 4 instead of 0, and the
// guide no longer at 10.
TEST_P(PartesGuiasProcesso, RestituicaoDaGuiaPaga)
{
    const int processo = Processo();
    const int divida = DividaNoProcesso(processo, QStringLiteral("IPTU"), QStringLiteral("51.4"));
    const int guia = Guia(divida, 10, 60);
    const int movimento = FDados->MovimentoBancario(QStringLiteral("ZEQ"), guia, QDate(2026, 2, 27), 60);
    TAcessosTeste acessos{{QStringLiteral("KOLT_GERE_GUQTDV")}};
    partesguiast_Processo dialogo;
    dialogo.Aceitar();
    FDialogos.respostas.enqueue(true);
    ASSERT_TRUE(TGuiasProcesso(processo).Restituir(guia, movimento));
    EXPECT_EQ(dialogo.pedidos.at(0).Assunto, 101);
    EXPECT_EQ(Ocorrencias(divida, 101), 1);
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from FYQ_MOVIMENTOS where REF_MOVIMENTO = %1").arg(movimento)), 4);
    // Below 4 is the opposite of the check made after a manual posting: the guide has left the
    // paid statuses.
    EXPECT_LT(StatusGuia(guia), 4);
}

TEST_P(PartesGuiasProcesso, DireitosDasDespesasJudiciais)
{
    struct TCaso
    {
        int status;
        bool tramita, gere, acpreaju;
        bool gerencia, botoes;
    };
    // In these rows Botoes follows the status alone: true for 0 and 2, false for 1 and 3. Gerencia
    // needs gere, and then depends on the status: 0 is enough, 2 also asks for acpreaju, 1 asks
    // for tramita. So status 2 with gere alone gives false, and adding acpreaju makes it true.
    const QList<TCaso> casos{
        {0, false, true, false, true, true},   {2, false, true, false, false, true},
        {2, false, true, true, true, true},    {1, false, true, true, false, false},
        {1, true, true, false, true, false},   {3, true, false, false, false, false},
        {0, false, false, true, false, true},
    };
    for (const TCaso &c : casos) {
        // The rows have no names, so the trace carries the input values to identify the one that
        // failed.
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.status).arg(c.tramita).arg(c.gere).arg(c.acpreaju).toStdString());
        const TDireitosDespesas d = DireitosDespesasProcesso(c.status, c.tramita, c.gere, c.acpreaju);
        EXPECT_EQ(d.Gerencia, c.gerencia);
        EXPECT_EQ(d.Botoes, c.botoes);
    }
}

// The petitions of the process with their lot's state, the layout of each,
// and one documents tab per property or business of the debts.
TEST_P(PartesGuiasProcesso, PeticoesEOrigensDeDocumentos)
{
    const int processo = Processo();
    const int dono = FDados->Pessoa(QStringLiteral("Dono"));
    FDados->Imovel(QStringLiteral("01.001"), dono);
    FDados->Imovel(QStringLiteral("01.002"), dono);
    FDados->Empresa(900, QStringLiteral("M-77"), dono);
    // Two debts on the same property must give a single tab. The debt on 01.003 belongs to another
    // process and must give none.
    DividaNoProcesso(processo, QStringLiteral("IPTU"), QStringLiteral("01.001"));
    DividaNoProcesso(processo, QStringLiteral("IPTU"), QStringLiteral("01.001"));
    DividaNoProcesso(processo, QStringLiteral("IPTU"), QStringLiteral("01.002"));
    DividaNoProcesso(processo, QStringLiteral("PONF"), QStringLiteral("M-77"));
    DividaNoProcesso(Processo(), QStringLiteral("IPTU"), QStringLiteral("01.003"));
    // The second argument is the state of the lot and the third the layout. State 1 has a text,
    // "Ativo"; state 9 has none.
    const int ativa = FDados->Peticao(processo, 1, 71);
    const int estranha = FDados->Peticao(processo, 9, 72);

    QStringList titulos;
    for (const TOrigemDocumentosProcesso &origem : OrigensDocumentosProcesso(processo))
        titulos.append(origem.Tabela + QStringLiteral(" ") + origem.Titulo());
    // The properties come first, by registration, and then the business, which is titled by its
    // registration M-77 and not by its code 900.
    EXPECT_EQ(titulos, QStringList({QStringLiteral("DRYX_IMOVEIS Documentos da Inscrição 01.001"),
                                    QStringLiteral("DRYX_IMOVEIS Documentos da Inscrição 01.002"),
                                    QStringLiteral("DRYX_MOBILIARIO Documentos da Inscrição M-77")}));

    TConjuntoDados peticoes(QStringLiteral("qryPeticoes"));
    peticoes.DefinirConexao(AliasPadrao);
    peticoes.DefinirSQL(SqlPeticoesProcesso());
    peticoes.DefinirParametro(QStringLiteral("EXECUCAO"), processo);
    peticoes.Abrir();
    QStringList situacoes;
    for (peticoes.Primeiro(); !peticoes.Fim(); peticoes.Proximo()) {
        situacoes.append(peticoes.Valor(QStringLiteral("STUACAO_LOTE")).toString().trimmed());
        // Both petitions show the total of the process's debts: four of 60 give 240. The debt of
        // the other process would make it 300.
        EXPECT_NEAR(peticoes.Valor(QStringLiteral("VL_ATUALIZADO")).toDouble(), 240, 0.001);
    }
    // The petition with the unknown state must stay in the list with an empty text; a query that
    // dropped it would return only one row.
    EXPECT_EQ(situacoes, QStringList({QStringLiteral("Ativo"), QString()}));
    EXPECT_EQ(LayoutPeticao(ativa), 71);
    EXPECT_EQ(LayoutPeticao(estranha), 72);

    // The empty state holds only while both flags are false; one of them is enough to end it.
    EXPECT_TRUE(AbasPartes(false, false).Nenhuma());
    EXPECT_FALSE(AbasPartes(true, false).Nenhuma());
    // The first process was created with the default 0, the second asks for 1, so both answers are
    // covered.
    EXPECT_FALSE(ProcessoEletronico(processo));
    EXPECT_TRUE(ProcessoEletronico(Processo(1)));
}

// Runs every test of the fixture once for each server in the list, which is why the tests must use
// SQL both accept or branch on Postgres() as the refund test does.
INSTANTIATE_TEST_SUITE_P(Servidores, PartesGuiasProcesso, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
