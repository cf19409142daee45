// Pre-filing of an execution batch: the attorneys' split, the page's
// refusals, the processes, debts, parties and expenses a run writes, a
// failing group undone alone and resumed, and two runs of one year drawing
// distinct protocols.

#include "GeradorProtocoloForum.h"
#include "ItensLote.h"
#include "LoteExecucao.h"
#include "PreAjuizamento.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConexaoThread.h"
#include "DadosTeste.h"
#include "Dialeto.h"
#include "Excecoes.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(PreAjuizamento, DivisaoEntreProcuradores)
{
    // 7 divided by 3 is not exact, so the text shows 2 with "~" before it; 6 by 3 is exact and has
    // no sign. A zero on either side gives an empty text, which also avoids a division by zero.
    EXPECT_EQ(TPreAjuizamento::TextoDivisao(7, 3), QStringLiteral("~ 2 processo(s) para cada procurador do(s) 3 selecionado(s)"));
    EXPECT_EQ(TPreAjuizamento::TextoDivisao(6, 3), QStringLiteral("2 processo(s) para cada procurador do(s) 3 selecionado(s)"));
    EXPECT_TRUE(TPreAjuizamento::TextoDivisao(7, 0).isEmpty());
    EXPECT_TRUE(TPreAjuizamento::TextoDivisao(0, 3).isEmpty());

    TOpcoesPreAjuizamento opcoes;
    opcoes.Dividir = true;
    opcoes.Procuradores = {11, 12, 13};
    QList<int> vez;
    // The attorney is picked by the process's position modulo the list's size: position 3 goes
    // back to 11, so seven processes give 11 three turns and the others two.
    for (int i = 0; i < 7; ++i)
        vez.append(TPreAjuizamento::ProcuradorDoProcesso(opcoes, i));
    EXPECT_EQ(vez, (QList<int>{11, 12, 13, 11, 12, 13, 11}));
}

TEST(PreAjuizamento, RecusasDaPagina)
{
    // The smallest set of options that passes. Each case changes one thing in it, so the refusal
    // can be traced to that change.
    const auto valido = [] {
        TOpcoesPreAjuizamento opcoes;
        opcoes.Procurador = 5;
        opcoes.ProcuradorInformado = true;
        return opcoes;
    };
    const auto despesa = [](QChar tipo, int motivo, double valor) {
        TDespesaPreAjuizamento d;
        d.Despesa = motivo;
        d.TipoValor = tipo;
        d.Valor = valor;
        return d;
    };
    // A row without a mudar function marks the accepted options, checked in a branch of its own in
    // the loop.
    struct TCaso
    {
        const char *nome;
        std::function<void(TOpcoesPreAjuizamento &)> mudar;
        QString titulo;
        QString mensagem;
    };
    const QString procurador = QStringLiteral("Valor inválido ou em branco para o campo Procurador");
    const QString semDivisao = QStringLiteral("Não há procurador selecionado para pré-ajuizar inscrições!");
    const QString semDespesa = QStringLiteral("É necessário preencher o valor de despesa judicial adicionada.");
    const QString lote = QStringLiteral("Pré-ajuizar Lote");
    const QString despesas = QStringLiteral("Validar Despesas");
    // Attorney problems and expense problems carry different titles. Splitting needs both
    // attorneys and groups, and the lack of either gives the same message. An expense is refused
    // without a motive, and kinds V and A are also refused with the value 0.
    const QList<TCaso> casos = {
        {"sem procurador", [](auto &o) { o.ProcuradorInformado = false; }, lote, procurador},
        {"procurador zero", [](auto &o) { o.Procurador = 0; }, lote, procurador},
        {"divisao sem marcados", [](auto &o) { o.Dividir = true; o.Grupos = 4; }, lote, semDivisao},
        {"divisao sem grupos", [](auto &o) { o.Dividir = true; o.Procuradores = {1}; }, lote, semDivisao},
        {"despesa sem motivo", [&](auto &o) { o.Despesas = {despesa('S', 0, 0)}; }, despesas, semDespesa},
        {"valor informado zero", [&](auto &o) { o.Despesas = {despesa('V', 3, 0)}; }, despesas, semDespesa},
        {"atualizavel zero", [&](auto &o) { o.Despesas = {despesa('A', 3, 0)}; }, despesas, semDespesa},
        {"", nullptr, QString(), QString()},
    };
    for (const TCaso &caso : casos) {
        TOpcoesPreAjuizamento opcoes = valido();
        if (!caso.mudar) {
            // Kinds S and F pass with the value 0, unlike V and A. The second check splits two
            // groups among three attorneys, which leaves one of them without a process and is
            // still accepted.
            opcoes.Despesas = {despesa('S', 3, 0), despesa('F', 3, 0), despesa('V', 3, 10)};
            EXPECT_NO_THROW(TPreAjuizamento::Validar(opcoes));
            opcoes.Dividir = true;
            opcoes.Grupos = 2;
            opcoes.Procuradores = {1, 2, 3};
            EXPECT_NO_THROW(TPreAjuizamento::Validar(opcoes)) << "fewer groups than attorneys";
            continue;
        }
        caso.mudar(opcoes);
        try {
            TPreAjuizamento::Validar(opcoes);
            // Reached only when Validar did not throw; without it a missing refusal would go
            // unnoticed.
            ADD_FAILURE() << caso.nome << ": not refused";
        } catch (const ERecusa &recusa) {
            EXPECT_EQ(recusa.Titulo(), caso.titulo) << caso.nome;
            EXPECT_EQ(recusa.Mensagem(), caso.mensagem) << caso.nome;
        }
    }
}

// Fixture for whole runs. It creates the people, and its helpers build a batch, its debts, the
// party query and the options, so that a test describes its groups and then reads the written
// rows.
class PreAjuizamentoLote : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        TDadosTeste dados(AliasPadrao);
        FDevedor = dados.Pessoa(QStringLiteral("Devedor Um"));
        FOutro = dados.Pessoa(QStringLiteral("Devedor Dois"));
        FSocio = dados.Pessoa(QStringLiteral("Sócio Comum"));
        FBloqueado = dados.Pessoa(QStringLiteral("Pessoa Bloqueada"));
        // The year is asked of the database server and not of this machine, through the dialect's
        // own way of selecting without a table. The tests compare it with the protocol and
        // sequence years.
        FAno = ValorUnicoSQL(AliasPadrao,
                             TDialeto::DaConexao(AliasPadrao).SelectSemTabela(TDialeto::DaConexao(AliasPadrao).Agora()), {})
                   .toDateTime()
                   .date()
                   .year();
    }

    int Lote()
    {
        TNovoLote novo;
        novo.Descricao = QStringLiteral("Lote de teste");
        novo.Modo = QStringLiteral("0");
        TParametrosLoteExecucao parametros;
        parametros.Modos = QStringLiteral("0,1,2,3");
        return TLotesExecucao::Criar(novo, parametros);
    }

    // A debt of the inscription worth valor in one active detail (fine 10
    // of it), with its filing columns D034 to D036 set.
    int Divida(const QString &inscricao, int devedor, double valor, double fracaoPaga = 0)
    {
        TDadosTeste dados(AliasPadrao);
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2020");
        divida.Devedor = devedor;
        divida.Inscricao = inscricao;
        divida.FracaoPaga = fracaoPaga;
        const int id = dados.Divida(divida, valor);
        // The detail and the fine together make valor: for 110, the detail holds 100 and the
        // update below adds 10.
        dados.Detalhe(id, 1, 1, {valor - 10, 0, QDate(2020, 3, 10)});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_DETALHE set MULTA = 10 where REF_LDIVIDA = :D"),
                    {{QStringLiteral("D"), id}});
        // Three different numbers, so that the copies expected in D049 to D051 after a run cannot
        // be swapped without being noticed.
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D034 = 1, D035 = 2, D036 = 3 where D000 = :D"),
                    {{QStringLiteral("D"), id}});
        return id;
    }

    // Puts the debts in the batch grouped by inscription: debts with the same inscription form one
    // group and become one process. FDevedor is passed for each item, even for a debt of FOutro.
    void Adicionar(int lote, const QList<std::pair<int, QString>> &dividas)
    {
        QList<TDividaLote> lista;
        for (const auto &[divida, inscricao] : dividas)
            lista.append({divida, QStringLiteral("IPTU"), inscricao, FDevedor});
        AdicionarDividasAoLote(lote, lista, TChaveGrupoLote::Inscricao, 5);
    }

    // The parties the query would give: the debtor as principal, the
    // common partner and a blocked person.
    TConsultaPartesDivida Partes()
    {
        // Reads the debtor through the connection it is given, so it also works inside the run's
        // own unit. It captures the fixture and must not outlive it. The item number is not used.
        return [this](const QString &conexao, int divida, int) {
            const int devedor = ValorUnicoSQL(conexao, QStringLiteral("select D011 from KOLT_LDIVIDA where D000 = :D"),
                                              {{QStringLiteral("D"), divida}})
                                    .toInt();
            TPessoaParte principal;
            principal.IdPessoa = devedor;
            principal.NomeRazao = QStringLiteral("Principal %1").arg(devedor);
            principal.DsLogradouro = QStringLiteral("Rua A");
            TPessoaParte socio;
            socio.IdPessoa = FSocio;
            socio.NomeRazao = QStringLiteral("Sócio Comum");
            socio.TpPessoa = 1;
            socio.DsLogradouro = QStringLiteral("Rua B");
            // A copy of the partner that differs only in its id and the blocked flag, so its
            // absence from the parties is due to the flag.
            TPessoaParte bloqueado = socio;
            bloqueado.IdPessoa = FBloqueado;
            bloqueado.Bloqueada = 1;
            return QList<TPessoaParte>{principal, socio, bloqueado};
        };
    }

    // Writes two new motives on each call, so it has to run where those rows may be saved.
    // Attorney 7 and user 3 are looked for again in the written rows.
    TOpcoesPreAjuizamento Opcoes()
    {
        TDadosTeste dados(AliasPadrao);
        TOpcoesPreAjuizamento opcoes;
        opcoes.Procurador = 7;
        opcoes.ProcuradorInformado = true;
        opcoes.Usuario = 3;
        TDespesaPreAjuizamento porParte;
        porParte.Despesa = dados.MotivoTramitacao(QStringLiteral("Citação"), QStringLiteral("S"), 0, 0);
        porParte.TipoValor = QLatin1Char('S');
        // 1 charges the expense once for each party; the 0 below charges it once for the process.
        porParte.TipoDespesa = 1;
        TDespesaPreAjuizamento porProcesso;
        porProcesso.Despesa = dados.MotivoTramitacao(QStringLiteral("Custas"), QStringLiteral("F"), 35, 0);
        porProcesso.TipoValor = QLatin1Char('F');
        porProcesso.Valor = 35;
        porProcesso.TipoDespesa = 0;
        opcoes.Despesas = {porParte, porProcesso};
        return opcoes;
    }

    // A new batch reads 0, and it becomes 1 when a run ends with no group refused.
    int Status(int lote)
    {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select STATUS from ZEQ_LOTE where ID_LOTE = :L"),
                             {{QStringLiteral("L"), lote}})
            .toInt();
    }

    QVariant Valor(const QString &sql, const TValoresSQL &valores) { return ValorUnicoSQL(AliasPadrao, sql, valores); }

    int FDevedor = 0;
    int FOutro = 0;
    int FSocio = 0;
    int FBloqueado = 0;
    int FAno = 0;
};

// Three groups: two debts of one debtor, a fully paid debt, another
// debtor's debt. The paid group makes no process and takes no protocol;
// the others get the protocols from the top down, their debts filed and
// frozen, their parties once each and their expenses.
TEST_P(PreAjuizamentoLote, ProcessosDividasPartesEDespesas)
{
    const int lote = Lote();
    // Values for the sums below: 110 and 60 make a process of 170 with fines of 20. The debt of 50
    // is half paid and gives 25 with a fine of 5. The one with paid fraction 1 has nothing left to
    // file.
    const int a1 = Divida(QStringLiteral("30.001"), FDevedor, 110);
    const int a2 = Divida(QStringLiteral("30.001"), FDevedor, 60);
    const int pago = Divida(QStringLiteral("30.002"), FDevedor, 80, 1);
    const int c = Divida(QStringLiteral("30.003"), FOutro, 50, 0.5);
    Adicionar(lote, {{a1, QStringLiteral("30.001")}, {a2, QStringLiteral("30.001")}, {pago, QStringLiteral("30.002")},
                     {c, QStringLiteral("30.003")}});
    // Counts groups and not debts: four debts in three inscriptions.
    ASSERT_EQ(TPreAjuizamento::ContarGrupos(lote, AliasPadrao), 3);

    TPreAjuizamento run(AliasPadrao, lote, nullptr);
    const TResultadoLote resultado = run.Executar(Opcoes(), Partes());
    EXPECT_EQ(resultado.Recusados, 0);
    // The fully paid group counts as done although it makes no process, so three are concluded
    // with two processes written, and the batch closes.
    EXPECT_EQ(resultado.Concluidos, 3);
    EXPECT_EQ(Status(lote), 1);

    // Returns the raw QVariant, because the paid debt must show a null process and not a 0.
    const auto processoDa = [&](int divida) {
        return Valor(QStringLiteral("select ID_EXECUCAO from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), divida}});
    };
    const int pa = processoDa(a1).toInt();
    const int pc = processoDa(c).toInt();
    EXPECT_EQ(processoDa(a2).toInt(), pa);
    EXPECT_TRUE(processoDa(pago).isNull());
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_EXECUCAO where ID_LOTE = :L"), {{QStringLiteral("L"), lote}}).toInt(), 2);

    TConsulta processo(AliasPadrao);
    processo.Preparar(QStringLiteral("select PT_FORUM, PT_FORUM_ANO, STATUS, FORMA_INSCRICAO, ID_MESTRE, PR_SUBEXECUCAO, "
                                     "VL_AJUIZADO, VL_AJUIZADO_MULTA, SEQUENCIA, SEQUENCIA_ANO, ID_PROCURADOR, GARE_PAGO, "
                                     "HONORARIO_PAGO, LC_AJUIZAMENTO, ELETRONICO from KOLT_EXECUCAO where ID_EXECUCAO = :E"));
    struct TEsperado
    {
        int processo;
        int protocolo;
        double valor;
        double multa;
        int sequencia;
    };
    // Three groups reserve 500001 to 500003. The first process takes the top one and the next
    // 500002, while the sequence rises from 1 to 2; the paid group uses up neither.
    for (const TEsperado &e : {TEsperado{pa, 500003, 170, 20, 1}, TEsperado{pc, 500002, 25, 5, 2}}) {
        // The query is prepared once and only bound again for each process.
        processo.Vincular(QStringLiteral("E"), e.processo);
        processo.Executar();
        ASSERT_TRUE(processo.Proximo());
        EXPECT_EQ(processo.Valor(0).toInt(), e.protocolo);
        EXPECT_EQ(processo.Valor(1).toInt(), FAno);
        EXPECT_EQ(processo.Valor(2).toInt(), 2);
        EXPECT_EQ(processo.Valor(3).toString(), QStringLiteral("A"));
        // Each new process is its own master.
        EXPECT_EQ(processo.Valor(4).toInt(), e.processo);
        EXPECT_EQ(processo.Valor(5).toInt(), 0);
        EXPECT_DOUBLE_EQ(processo.Valor(6).toDouble(), e.valor);
        EXPECT_DOUBLE_EQ(processo.Valor(7).toDouble(), e.multa);
        EXPECT_EQ(processo.Valor(8).toInt(), e.sequencia);
        EXPECT_EQ(processo.Valor(9).toInt(), FAno);
        EXPECT_EQ(processo.Valor(10).toInt(), 7);
        EXPECT_EQ(processo.Valor(11).toString(), QStringLiteral("N"));
        EXPECT_EQ(processo.Valor(12).toString(), QStringLiteral("N"));
        EXPECT_EQ(processo.Valor(13).toInt(), 0);
        EXPECT_EQ(processo.Valor(14).toInt(), 0);
    }

    TConsulta divida(AliasPadrao);
    divida.Preparar(QStringLiteral("select D016, D049, D050, D051, D052, D053, D067, D068, D009 from KOLT_LDIVIDA "
                                   "where D000 = :D"));
    // The paid debt is left out here, since it is checked on its own after the loop.
    for (const int d : {a1, a2, c}) {
        divida.Vincular(QStringLiteral("D"), d);
        divida.Executar();
        ASSERT_TRUE(divida.Proximo());
        EXPECT_EQ(divida.Valor(0).toString(), QStringLiteral("P"));
        // D049 to D051 must repeat the 1, 2 and 3 that Divida wrote to D034 to D036.
        EXPECT_EQ(divida.Valor(1).toDouble(), 1);
        EXPECT_EQ(divida.Valor(2).toDouble(), 2);
        EXPECT_EQ(divida.Valor(3).toDouble(), 3);
        // The paid fraction at the time of filing is kept: 0.5 for the half-paid debt and 0 for
        // the others.
        EXPECT_EQ(divida.Valor(4).toDouble(), d == c ? 0.5 : 0);
        EXPECT_FALSE(divida.Valor(5).isNull());
        EXPECT_EQ(divida.Valor(6).toInt(), d == c ? FOutro : FDevedor);
        EXPECT_EQ(divida.Valor(7).toDouble(), divida.Valor(8).toDouble());
        // The change of D016 from N to P has to be logged exactly once for each debt.
        EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_LDIVIDA_M where CAMPO_CHAVE = :D and CAMPO = 'D016' "
                                       "and CONTEUDO_MODIFICADO = 'N' and VALOR_ATUAL = 'P'"),
                        {{QStringLiteral("D"), d}})
                      .toInt(),
                  1);
    }
    // The paid debt was not touched and is still N.
    EXPECT_EQ(Valor(QStringLiteral("select D016 from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), pago}}).toString(),
              QStringLiteral("N"));

    // The partner of both debts of the first group is one party; the
    // blocked person is none.
    EXPECT_EQ(InteirosSQL(AliasPadrao,
                          QStringLiteral("select ID_PESSOA from KOLT_PARTES_PROCESSO where ID_EXECUCAO = :E order by ID_PARTE"),
                          {{QStringLiteral("E"), pa}}),
              (QList<int>{FDevedor, FSocio}));
    // Per party "S" with 0 and the party's name, per process "F" with its value.
    TConsulta despesas(AliasPadrao);
    despesas.Preparar(QStringLiteral("select VALOR, OBS, COMPLEMENTO, ID_USUARIO from KOLT_EXECUCAO_TRAMITACAO where "
                                     "ID_EXECUCAO = :E order by ID_TRAMITACAO"));
    despesas.Vincular(QStringLiteral("E"), pa);
    despesas.Executar();
    QStringList linhas;
    while (despesas.Proximo()) {
        linhas.append(QStringLiteral("%1|%2").arg(despesas.Valor(0).toDouble()).arg(despesas.Valor(1).toString()));
        EXPECT_EQ(despesas.Valor(2).toString(), QStringLiteral("Despesa lançada ao pré-ajuizar execução"));
        EXPECT_EQ(despesas.Valor(3).toInt(), 3);
    }
    // Ordered by id, the process expense comes first although the options list the party expense
    // before it. The party expense then follows once for each of the two parties, with the name in
    // the note.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("35|"), QStringLiteral("0|Despesa relativa á parte Principal %1").arg(FDevedor),
                                   QStringLiteral("0|Despesa relativa á parte Sócio Comum")}));
}

// A group that fails is undone alone and ends the run with the batch open;
// the groups before it stay; a second run resumes, skips what was filed and
// closes the batch, its protocols above the first run's.
TEST_P(PreAjuizamentoLote, GrupoQueFalhaERetomada)
{
    const int lote = Lote();
    const int a = Divida(QStringLiteral("31.001"), FDevedor, 100);
    const int b = Divida(QStringLiteral("31.002"), FOutro, 100);
    Adicionar(lote, {{a, QStringLiteral("31.001")}, {b, QStringLiteral("31.002")}});
    const TConsultaPartesDivida boas = Partes();
    // Answers like the normal query except for debt b, where it throws, so the error arises inside
    // the second group, after the first is finished.
    const TConsultaPartesDivida falha = [&](const QString &conexao, int divida, int item) {
        if (divida == b)
            throw EKoltErro(QStringLiteral("Falha ao ler as partes"));
        return boas(conexao, divida, item);
    };

    TPreAjuizamento primeira(AliasPadrao, lote, nullptr);
    const TResultadoLote r1 = primeira.Executar(Opcoes(), falha);
    // The failed group is counted as refused and its message is kept in Recusas; the error does
    // not leave Executar.
    EXPECT_EQ(r1.Concluidos, 1);
    EXPECT_EQ(r1.Recusados, 1);
    ASSERT_EQ(primeira.Recusas().size(), 1);
    EXPECT_EQ(primeira.Recusas().first().Motivo, QStringLiteral("Falha ao ler as partes"));
    EXPECT_EQ(Status(lote), 0);
    const auto campo = [&](const QString &coluna, int divida) {
        return Valor(QStringLiteral("select %1 from KOLT_LDIVIDA where D000 = :D").arg(coluna), {{QStringLiteral("D"), divida}});
    };
    EXPECT_EQ(campo(QStringLiteral("D016"), a).toString(), QStringLiteral("P"));
    // Debt b must look as if the run had never reached it: still N, without a process and without
    // a log entry.
    EXPECT_EQ(campo(QStringLiteral("D016"), b).toString(), QStringLiteral("N"));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_EXECUCAO"), {}).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_LDIVIDA_M where CAMPO_CHAVE = :D"), {{QStringLiteral("D"), b}}).toInt(), 0);

    // A new object on the same batch and a query that works. It has to find by itself that debt a
    // is already filed.
    TPreAjuizamento segunda(AliasPadrao, lote, nullptr);
    const TResultadoLote r2 = segunda.Executar(Opcoes(), boas);
    EXPECT_EQ(r2.Recusados, 0);
    EXPECT_EQ(Status(lote), 1);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_EXECUCAO"), {}).toInt(), 2);
    const int protocoloA = Valor(QStringLiteral("select PT_FORUM from KOLT_EXECUCAO where ID_EXECUCAO = :E"),
                                 {{QStringLiteral("E"), campo(QStringLiteral("ID_EXECUCAO"), a)}})
                               .toInt();
    const int protocoloB = Valor(QStringLiteral("select PT_FORUM from KOLT_EXECUCAO where ID_EXECUCAO = :E"),
                                 {{QStringLiteral("E"), campo(QStringLiteral("ID_EXECUCAO"), b)}})
                               .toInt();
    // The first run reserved two numbers and gave the higher, 500002, to a. The second run starts
    // above that, so only the order of b is checked and not its exact number.
    EXPECT_EQ(protocoloA, 500002);
    EXPECT_GT(protocoloB, protocoloA);
    // Still a single log entry for a, which shows that the second run did not file it again.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_LDIVIDA_M where CAMPO_CHAVE = :D"), {{QStringLiteral("D"), a}}).toInt(), 1);
}

// A run on another workstation while this one holds the year's protocols:
// it waits until this unit ends and then draws above what was written here.
TEST_P(PreAjuizamentoLote, DuasEstacoesNoMesmoAno)
{
    const int lote = Lote();
    Adicionar(lote, {{Divida(QStringLiteral("32.001"), FDevedor, 100), QStringLiteral("32.001")},
                     {Divida(QStringLiteral("32.002"), FOutro, 100), QStringLiteral("32.002")}});
    TDadosTeste dados(AliasPadrao);
    // A process outside the batch, which will carry the protocol drawn by hand.
    const int existente = dados.Execucao(2, QStringLiteral("1"), 2020);
    // Called before the transaction opens, because it inserts motives: inside it they would not
    // yet be committed when the other connection works with them.
    const TOpcoesPreAjuizamento opcoes = Opcoes();

    // Atomic because it is read while the other thread is still running. The two variables after
    // it are read only after the join.
    std::atomic<bool> terminou{false};
    int recusados = -1;
    QString erro;
    {
        TTransacao transacao(AliasPadrao);
        // Draws the year's first number inside the open transaction, which is what the other run
        // has to wait for.
        TGeradorProtocoloForum gerador(AliasPadrao, 1, FAno);
        // The number is stored on a process before the commit, so the other run can find it in the
        // table and continue above it.
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set PT_FORUM = :P, PT_FORUM_ANO = :A where ID_EXECUCAO = :E"),
                    {{QStringLiteral("P"), gerador.PegarProtocolo()}, {QStringLiteral("A"), FAno}, {QStringLiteral("E"), existente}});
        std::thread outra([&] {
            const QString nome = QStringLiteral("KOLT_OUTRA_ESTACAO_PREAJUIZAMENTO");
            try {
                // The second run works through a connection of its own; on this one it would be
                // part of the same transaction and would have nothing to wait for.
                TConexaoThread conexao(nome);
                TPreAjuizamento run(nome, lote, nullptr);
                recusados = run.Executar(opcoes, [](const QString &, int, int) { return QList<TPessoaParte>(); }).Recusados;
            } catch (const EKoltErro &e) {
                erro = e.Mensagem();
            }
            // Set after the catch, so that a failed run also counts as finished and shows up in
            // the check below.
            terminou = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // EXPECT and not ASSERT: leaving the test here would destroy a thread that was not joined,
        // which ends the program.
        EXPECT_FALSE(terminou) << "the second run did not wait";
        // The commit has to come before the join. The other run waits for this transaction, so
        // joining first would leave both waiting for each other.
        transacao.Confirmar();
        outra.join();
    }
    EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    EXPECT_EQ(recusados, 0);
    // 500001 was drawn by hand and the two groups of the batch follow it, with no gap and no
    // repeat.
    EXPECT_EQ(InteirosSQL(AliasPadrao,
                          QStringLiteral("select PT_FORUM from KOLT_EXECUCAO where PT_FORUM_ANO = :A order by PT_FORUM"),
                          {{QStringLiteral("A"), FAno}}),
              (QList<int>{500001, 500002, 500003}));
}

// The year's protocols stay reserved for the whole run, not only for the
// unit under way: a run of another workstation started while the first
// group is written waits until the run ends, and then draws above it.
TEST_P(PreAjuizamentoLote, ProtocolosReservadosAteOFimDaCorrida)
{
    // Two groups are needed: the first call of the party query starts the other run, and the
    // second looks whether it is still waiting.
    const int primeiro = Lote();
    Adicionar(primeiro, {{Divida(QStringLiteral("33.001"), FDevedor, 100), QStringLiteral("33.001")},
                         {Divida(QStringLiteral("33.002"), FOutro, 100), QStringLiteral("33.002")}});
    const int segundo = Lote();
    Adicionar(segundo, {{Divida(QStringLiteral("34.001"), FDevedor, 100), QStringLiteral("34.001")}});
    const TOpcoesPreAjuizamento opcoes = Opcoes();

    std::atomic<bool> terminou{false};
    bool esperouNaCorrida = false;
    std::thread outra;
    // Called by the run under test while it writes a group. Each group has one debt, so the calls
    // match the groups.
    const TConsultaPartesDivida partes = [&](const QString &, int, int) {
        // A thread not yet started is not joinable, which marks the first call without a separate
        // flag.
        if (!outra.joinable()) {
            outra = std::thread([&] {
                const QString nome = QStringLiteral("KOLT_OUTRA_CORRIDA_PREAJUIZAMENTO");
                try {
                    TConexaoThread conexao(nome);
                    TPreAjuizamento run(nome, segundo, nullptr);
                    run.Executar(opcoes, [](const QString &, int, int) { return QList<TPessoaParte>(); });
                } catch (const EKoltErro &) {
                }
                terminou = true;
            });
            // Holds the first group open for half a second, time for the other run to reach the
            // reservation.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        } else {
            // By now the first group's unit has ended. If the protocols had been held just for
            // that unit, the other run could have finished already.
            esperouNaCorrida = !terminou;
        }
        return QList<TPessoaParte>();
    };
    TPreAjuizamento run(AliasPadrao, primeiro, nullptr);
    EXPECT_EQ(run.Executar(opcoes, partes).Recusados, 0);
    // Joined only after the first run has returned, since the other one cannot go on before that.
    outra.join();
    EXPECT_TRUE(esperouNaCorrida) << "the other run did not wait for the second group";
    // An error in the other thread is dropped there, but a run that failed would leave this batch
    // at 0.
    EXPECT_EQ(Status(segundo), 1);
    // The first run's two groups reserved 500001 and 500002, so the single group of the second
    // batch gets 500003.
    EXPECT_EQ(InteirosSQL(AliasPadrao,
                          QStringLiteral("select PT_FORUM from KOLT_EXECUCAO where ID_LOTE = :L"),
                          {{QStringLiteral("L"), segundo}}),
              (QList<int>{500003}));
}

// With the party query, the debts of one inscription in a group name the
// same partners, but whether the clerk removed one is told per item: a
// partner removed from the first item only is a party through the second,
// one removed from both is none.
TEST_P(PreAjuizamentoLote, PartesDaConsultaPorItem)
{
    TDadosTeste dados(AliasPadrao);
    const auto sql = [](const QString &texto, const TValoresSQL &valores = {}) { ExecutarSQL(AliasPadrao, texto, valores); };
    // The row is deleted first, so the insert works whether or not the parameter was already
    // there; the partner type below is handled the same way.
    sql(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'UTMSENPE'"));
    sql(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, TAMANHO, VALOR) "
                       "values ('KOLT', 'UTMSENPE', '', 'UTMSENPE', 'C', 200, '2')"));
    sql(QStringLiteral("delete from DRYX_SOCIOS_TP where MODULO = 'IPTU'"));
    sql(QStringLiteral("insert into DRYX_SOCIOS_TP (MODULO, ID_SOCIO_TP, DS_SOCIO_TP, EXCLUSIVO, TODOS, ORDEM_AJUIZAMENTO) "
                       "values ('IPTU', 1, 'Proprietário', 'N', 'S', 1)"));
    const int imovel = dados.Imovel(QStringLiteral("36.001"), FDevedor);
    int id = 99101;
    // Links the three people to the property from 2020 on, with ids counted up from 99101. Without
    // the removals below, all three would be candidates for the process.
    for (const int pessoa : {FDevedor, FSocio, FOutro})
        sql(QStringLiteral("insert into DRYX_SOCIOS (ID_SOCIO, REFERENCIAL_MOB, CODIGO_SOCIO, DATA_INICIO, MODULO, "
                           "PERCENTAGEM, ID_TIPO_SOCIO) values (:ID, :I, :P, :INICIO, 'IPTU', 0, 1)"),
            {{QStringLiteral("ID"), id++}, {QStringLiteral("I"), imovel}, {QStringLiteral("P"), pessoa},
             {QStringLiteral("INICIO"), QDateTime(QDate(2020, 1, 1), QTime(0, 0))}});
    const int lote = Lote();
    // The same inscription twice gives one group with two items, so the removals can differ
    // between them.
    const int a1 = Divida(QStringLiteral("36.001"), FDevedor, 100);
    const int a2 = Divida(QStringLiteral("36.001"), FDevedor, 50);
    Adicionar(lote, {{a1, QStringLiteral("36.001")}, {a2, QStringLiteral("36.001")}});
    // Finds the batch item of a debt; it works only once Adicionar has put the debt in the batch.
    const auto item = [&](int divida) {
        return Valor(QStringLiteral("select ID_LOTE_ITENS from KOLT_LDIVIDA L join ZEQ_LOTE_INSCRICOES I on "
                                    "(I.ID_DIVIDA = L.D000) where L.D000 = :D"),
                     {{QStringLiteral("D"), divida}})
            .toInt();
    };
    // The partner is removed from the item of a1 only, FOutro from the items of both debts.
    for (const auto &[divida, pessoa] : {std::pair{a1, FSocio}, std::pair{a1, FOutro}, std::pair{a2, FOutro}})
        sql(QStringLiteral("insert into ZEQ_CRITICA_PESSOA (ID_LOTE_ITENS, ID_PESSOA, BLOQUEADA, REMOVIDA) "
                           "values (:I, :P, 0, 1)"),
            {{QStringLiteral("I"), item(divida)}, {QStringLiteral("P"), pessoa}});

    TOpcoesPreAjuizamento opcoes = Opcoes();
    TPreAjuizamento run(AliasPadrao, lote, nullptr);
    // No party query is passed, so the run uses its own and reads the rows inserted above.
    ASSERT_EQ(run.Executar(opcoes).Recusados, 0);
    const int processo =
        Valor(QStringLiteral("select ID_EXECUCAO from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), a2}}).toInt();
    // The partner is kept through a2 and appears once, while FOutro, removed from both items, is
    // absent.
    EXPECT_EQ(InteirosSQL(AliasPadrao,
                          QStringLiteral("select ID_PESSOA from KOLT_PARTES_PROCESSO where ID_EXECUCAO = :E order by ID_PARTE"),
                          {{QStringLiteral("E"), processo}}),
              (QList<int>{FDevedor, FSocio}));
    // Only the expense charged per party has a note, so two notes match the two parties.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_EXECUCAO_TRAMITACAO where ID_EXECUCAO = :E and OBS is not null"),
                    {{QStringLiteral("E"), processo}})
                  .toInt(),
              2);
}

// The debtor named on a property-tax debt without D058 comes from the
// property (owner or possessor first by TIPODEV, the debt's debtor when the
// property names none); with CDA numbering on the batch screen the process
// keeps its first item's number and year.
TEST_P(PreAjuizamentoLote, DevedorDoImovelENumeroDaCDA)
{
    TDadosTeste dados(AliasPadrao);
    const int dono = dados.Pessoa(QStringLiteral("Dono"));
    const int possuidor = dados.Pessoa(QStringLiteral("Possuidor"));
    // Three properties for the three outcomes: one with owner and possessor, one with an owner
    // alone, and one that names nobody.
    dados.Imovel(QStringLiteral("35.001"), dono, possuidor);
    dados.Imovel(QStringLiteral("35.002"), dono);
    dados.Imovel(QStringLiteral("35.003"), 0);
    struct TCaso
    {
        QString inscricao;
        QString tipoDevedor;
        QVariant d058;
        int esperado;
    };
    // On 35.001 the type "0" gives the owner and "1" the possessor. On 35.002 there is no
    // possessor, so "1" falls back to the owner, and 35.003 falls back to the debt's debtor. The
    // last two rows show that the property is not consulted when D058 is null or 4: null is not
    // treated as 0.
    const QList<TCaso> casos = {
        {QStringLiteral("35.001"), QStringLiteral("0"), 0, dono},
        {QStringLiteral("35.001"), QStringLiteral("1"), 0, possuidor},
        {QStringLiteral("35.002"), QStringLiteral("1"), 0, dono},
        {QStringLiteral("35.003"), QStringLiteral("0"), 0, FDevedor},
        {QStringLiteral("35.001"), QStringLiteral("0"), QVariant(QMetaType(QMetaType::Int)), FDevedor},
        {QStringLiteral("35.001"), QStringLiteral("0"), 4, FDevedor},
    };
    // Each case gets its own batch and debt, so cases that share an inscription do not mix.
    for (const TCaso &caso : casos) {
        const int lote = Lote();
        const int divida = Divida(caso.inscricao, FDevedor, 100);
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D058 = :X where D000 = :D"),
                    {{QStringLiteral("X"), caso.d058}, {QStringLiteral("D"), divida}});
        Adicionar(lote, {{divida, caso.inscricao}});
        // Puts a number and year on the batch item, as the batch screen would; NumerarCDANoLote
        // below makes the run keep them instead of drawing a sequence.
        ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE_INSCRICOES set SEQUENCIA = 77, SEQUENCIA_ANO = 2019 where "
                                                "ID_LOTE = :L"),
                    {{QStringLiteral("L"), lote}});
        TOpcoesPreAjuizamento opcoes = Opcoes();
        opcoes.TipoDevedor = caso.tipoDevedor;
        opcoes.NumerarCDANoLote = true;
        TPreAjuizamento run(AliasPadrao, lote, nullptr);
        ASSERT_EQ(run.Executar(opcoes, Partes()).Recusados, 0);
        // Names the case in a failure message, since the loop has no trace of its own.
        const QString texto = caso.inscricao + QStringLiteral("/") + caso.tipoDevedor + QStringLiteral("/") + caso.d058.toString();
        EXPECT_EQ(Valor(QStringLiteral("select D067 from KOLT_LDIVIDA where D000 = :D"), {{QStringLiteral("D"), divida}}).toInt(),
                  caso.esperado)
            << texto.toStdString();
        // Joins number and year into one integer: 77 and 2019 give 772019. The year has four
        // digits, so the two parts cannot overlap and one comparison checks both.
        EXPECT_EQ(Valor(QStringLiteral("select SEQUENCIA * 10000 + SEQUENCIA_ANO from KOLT_EXECUCAO where ID_LOTE = :L"),
                        {{QStringLiteral("L"), lote}})
                      .toInt(),
                  77 * 10000 + 2019)
            << texto.toStdString();
    }
}

// The two PreAjuizamento tests at the top need no database and are not repeated for each server.
INSTANTIATE_TEST_SUITE_P(Servidores, PreAjuizamentoLote, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
