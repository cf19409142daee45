// The execution screen's agreements frame, its rules without the widgets:
// the actions' rules on its record cycle, the execution's status after an
// instalment change, the saving of instalment operations, the due-date
// shift and the actions on a whole agreement, on both servers.

#include "BotoesFrameAcordos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DepositosJudiciais.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FrameAcordos.h"
#include "Info.h"
#include "JanelaProcessoTeste.h"
#include "ManutCarneKOLT.h"
#include "ProcessoOcorrencia.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QString>

#include <algorithm>
#include <memory>
#include <optional>

namespace tst_frame_acordos {

// ---- The frame's actions on its record cycle

TDireitosFrameAcordos Direitos(const char *chaves)
{
    // Each letter found in the string turns on a right, and X turns on ALEXC and ALTCARCA
    // together. The search is case-sensitive and order does not matter, so "GX" gives Gerencia,
    // ALEXC and ALTCARCA. ACPREAJU has no letter: a test that needs it sets the field itself.
    const QString c = QString::fromLatin1(chaves);
    TDireitosFrameAcordos d;
    d.Gerencia = c.contains(QLatin1String("G"));
    d.CAACO = c.contains(QLatin1String("C"));
    d.BPARC = c.contains(QLatin1String("B"));
    d.ACHONO = c.contains(QLatin1String("H"));
    d.ALEXC = d.ALTCARCA = c.contains(QLatin1String("X"));
    d.ALTVLRPA = c.contains(QLatin1String("V"));
    d.GerenciaGuia = c.contains(QLatin1String("Q"));
    return d;
}

// A search over an execution in agreement, with rows, the current one an
// instalment.
TContextoFrameAcordos Cena(const char *chaves)
{
    // Only the fields common to the tests are filled here. Carnê status, instalment status, carnê
    // type and selection count are assigned by the test afterwards, before the cycle is built from
    // the scene.
    TContextoFrameAcordos c;
    c.Direitos = Direitos(chaves);
    c.Estado.TemParcelas = true;
    c.Estado.Aberta = true;
    c.Estado.Situacao = 1;
    c.Estado.StatusExecucao = 1;
    return c;
}

// The frame's cycle, its rules over the scene, in the given state.
class TCicloFrame
{
public:
    // Takes a copy of the context, so the scene must be complete before construction: a later
    // change to the caller's variable does not reach the rules.
    TCicloFrame(const TContextoFrameAcordos &contexto, TEstadoCadastro estado, bool listaVazia = false)
        : FContexto(contexto)
    {
        // The rules get a function that hands out the context, not a fixed value. It captures
        // this, so the object must stay where it was built for as long as FCiclo is asked.
        DefinirAcoesFrameAcordos(FCiclo, [this] { return FContexto; });
        FSituacao.Estado = estado;
        // The manager right goes to the cycle's own situation as well as to the context, so both
        // views of the user agree.
        FSituacao.Gerencia = contexto.Direitos.Gerencia;
        FSituacao.ListaVazia = listaVazia;
    }
    bool operator()(const QString &acao) const { return FCiclo.Habilitada(acao, FSituacao); }

private:
    TContextoFrameAcordos FContexto;
    TCicloCadastro FCiclo;
    TSituacaoCadastro FSituacao;
};

TEST(AcoesFrameAcordos, RegrasEmNavegacao)
{
    // The expected columns serve more than one action: baixar is checked against Novo, and refazer
    // against both Refazer and EditarResponsavel. The two texts depend on the carnê status and the
    // instalment status alone.
    struct TCaso
    {
        const char *nome;
        int carne, parcela, tipo;
        bool inicial, bloqueado;
        const char *chaves;
        bool baixar, editar, cancelarReativar, refazer;
        const char *textoCarne, *textoBaixar;
    };
    // Rows mostly differ from a neighbour by one key or status, so a failure points at one rule.
    // Dropping B from "GCBH" loses the posting but keeps the edit; instalment status 2 under "GB"
    // loses the edit, keeps the posting and turns its text into "&Reativar".
    const TCaso casos[] = {
        {"open instalment, all keys", 3, 0, 1, true, false, "GCBH", true, true, true, true, "Cancelar Aco&rdo", "&Baixar"},
        {"no BPARC: no posting", 3, 0, 1, true, false, "GCH", false, true, true, true, "Cancelar Aco&rdo", "&Baixar"},
        {"fee carnê posted with ACHONO alone", 3, 0, 6, true, false, "H", true, false, false, false, "Cancelar Aco&rdo", "&Baixar"},
        {"annulled instalment reactivates", 3, 2, 1, true, false, "GB", true, false, true, true, "Cancelar Aco&rdo", "&Reativar"},
        {"paid instalment: no posting", 3, 3, 1, true, false, "GCB", false, false, true, true, "Cancelar Aco&rdo", "&Baixar"},
        {"cancelled carnê: reactivate, no posting", 6, 0, 1, true, false, "GCB", false, false, true, true, "Reativar Aco&rdo", "&Baixar"},
        {"cancelled carnê edited with ALEXC and ALTCARCA", 6, 0, 1, true, false, "GX", false, true, true, true, "Reativar Aco&rdo", "&Baixar"},
        {"settled carnê (7)", 7, 1, 1, true, false, "GCB", false, false, true, true, "Reativar Aco&rdo", "&Baixar"},
        {"complementary carnê without ACHONO", 3, 0, 2, false, false, "GCB", true, true, false, true, "Cancelar Aco&rdo", "&Baixar"},
        {"complementary carnê, annulled instalment", 3, 2, 2, false, false, "GCB", true, false, true, true, "Cancelar Aco&rdo", "&Reativar"},
        {"CAACO alone cancels", 3, 0, 1, true, false, "C", false, false, true, false, "Cancelar Aco&rdo", "&Baixar"},
        {"no key at all", 3, 0, 1, true, false, "", false, false, false, false, "Cancelar Aco&rdo", "&Baixar"},
        {"excluded process locks everything", 3, 0, 1, true, true, "GCBHX", false, false, false, false, "Cancelar Aco&rdo", "&Baixar"},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.nome);
        TContextoFrameAcordos contexto = Cena(c.chaves);
        TEstadoFrameAcordos &e = contexto.Estado;
        e.StatusCarne = c.carne;
        e.StatusParcela = c.parcela;
        e.TipoCarne = c.tipo;
        e.CarneInicial = c.inicial;
        e.Bloqueado = c.bloqueado;
        const TCicloFrame pode(contexto, TEstadoCadastro::Navegando);
        EXPECT_EQ(pode(TAcaoCadastro::Novo), c.baixar);
        EXPECT_EQ(pode(TAcaoCadastro::Editar), c.editar);
        EXPECT_EQ(pode(TAcaoAbaAcordo::CancelarReativar), c.cancelarReativar);
        EXPECT_EQ(pode(TAcaoAbaAcordo::Refazer), c.refazer);
        EXPECT_EQ(pode(TAcaoAbaAcordo::EditarResponsavel), c.refazer);
        EXPECT_EQ(TextoCarneAcordo(c.carne), QString::fromUtf8(c.textoCarne));
        EXPECT_EQ(TextoBaixar(c.parcela), QString::fromLatin1(c.textoBaixar));
        // These expectations have no column because they hold in each row while browsing. The list
        // and the printing stay available even for the locked process, whereas Salvar needs a
        // record in maintenance.
        EXPECT_TRUE(pode(TAcaoCadastro::Lista));
        EXPECT_TRUE(pode(TAcaoCadastro::Imprimir));
        EXPECT_FALSE(pode(TAcaoCadastro::Salvar));
        EXPECT_FALSE(pode(TAcaoAbaAcordo::Escolhas));
        // The simulation follows the lock and no key: it is open in the row with an empty key
        // string and closed in the locked row that has "GCBHX".
        EXPECT_EQ(pode(TAcaoFrameAcordos::Simulacao), !c.bloqueado);
    }
}

TEST(AcoesFrameAcordos, RegrasEmManutencao)
{
    struct TCaso
    {
        const char *nome;
        TEstadoCadastro estado;
        int carne, parcela, selecionadas;
        const char *chaves;
        bool vencimento, painel;
        // Positions follow the escolhas array below: 0 Restituicao, 1 Anular, 2
        // PagamentoCancelado, 3 AlterarDataPagamento, 4 AlterarValorParcela. Reordering either
        // side alone would check the wrong action.
        bool escolhas[5];
    };
    const auto postando = TEstadoCadastro::Inserindo;
    const auto editando = TEstadoCadastro::Editando;
    // An open instalment under "G" offers Anular only, and V adds AlterarValorParcela. Once the
    // instalment has status 1, V no longer helps: the choices become Restituicao,
    // PagamentoCancelado and AlterarDataPagamento. Under carnê status 6 only PagamentoCancelado
    // remains, for the paid and the open instalment alike.
    const TCaso casos[] = {
        {"edit of an open instalment", editando, 3, 0, 1, "G", true, true, {false, true, false, false, false}},
        {"edit with ALTVLRPA", editando, 3, 0, 1, "GV", true, true, {false, true, false, false, true}},
        {"edit of a paid instalment", editando, 3, 1, 1, "GV", true, true, {true, false, true, true, false}},
        {"edit of a cancelled carnê's paid instalment", editando, 6, 1, 1, "G", true, true, {false, false, true, false, false}},
        {"cancelled carnê, open instalment, ALEXC", editando, 6, 0, 1, "GX", true, true, {false, false, true, false, false}},
        {"a group: no due-date panel", editando, 3, 0, 2, "G", true, false, {false, true, false, false, false}},
        {"posting: the due date stays", postando, 3, 0, 1, "G", false, true, {false, true, false, false, false}},
        {"no Gerencia: no choice", editando, 3, 0, 1, "V", true, true, {false, false, false, false, false}},
    };
    const QString escolhas[5] = {TAcaoAbaAcordo::Restituicao, TAcaoAbaAcordo::Anular, TAcaoAbaAcordo::PagamentoCancelado,
                                 TAcaoAbaAcordo::AlterarDataPagamento, TAcaoAbaAcordo::AlterarValorParcela};
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.nome);
        TContextoFrameAcordos contexto = Cena(c.chaves);
        contexto.Estado.StatusCarne = c.carne;
        contexto.Estado.StatusParcela = c.parcela;
        contexto.Estado.Selecionadas = c.selecionadas;
        const TCicloFrame pode(contexto, c.estado);
        const bool posting = c.estado == postando;
        // Salvar and Cancelar are the way out of maintenance, so they must be open in both states,
        // even without Gerencia.
        EXPECT_TRUE(pode(TAcaoCadastro::Salvar) && pode(TAcaoCadastro::Cancelar));
        EXPECT_FALSE(pode(TAcaoCadastro::Lista));
        // Whatever would move to another record or start a second operation is closed until the
        // current entry is saved or cancelled.
        for (const QString &acao : {TAcaoCadastro::Novo, TAcaoCadastro::Editar, TAcaoCadastro::Imprimir, TAcaoAbaAcordo::Refazer,
                                    TAcaoAbaAcordo::CancelarReativar, TAcaoAbaAcordo::NovoAcordo, TAcaoAbaAcordo::EditarResponsavel})
            EXPECT_FALSE(pode(acao)) << qPrintable(acao);
        // The amount and the payment date belong to posting, the due date to editing, so the first
        // two expectations are the reverse of the vencimento column in these rows.
        EXPECT_EQ(pode(TAcaoAbaAcordo::Valor), posting);
        EXPECT_EQ(pode(TAcaoAbaAcordo::DataPagamento), posting);
        EXPECT_EQ(pode(TAcaoAbaAcordo::Vencimento), c.vencimento);
        // The panel is a separate rule from the due-date field: with two instalments selected the
        // field action stays enabled while the panel is off.
        EXPECT_EQ(pode(TAcaoFrameAcordos::PainelVencimento), c.painel);
        // the status changes show in an edit, to a manager
        EXPECT_EQ(pode(TAcaoAbaAcordo::Escolhas), contexto.Direitos.Gerencia && !posting);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(pode(escolhas[i]), c.escolhas[i]) << "choice " << i;
    }

    // an excluded process: what was entered cannot be saved
    TContextoFrameAcordos bloqueado = Cena("G");
    // Statuses and carnê type are left at their defaults here, since the lock alone has to decide
    // the result.
    bloqueado.Estado.Bloqueado = true;
    const TCicloFrame pode(bloqueado, TEstadoCadastro::Editando);
    // The negated "or" demands that both actions are off; one of them being enabled fails the
    // test.
    EXPECT_FALSE(pode(TAcaoCadastro::Salvar) || pode(TAcaoCadastro::Cancelar));
}

// The new agreement and the redo follow the execution's status; printing
// needs rows.
TEST(AcoesFrameAcordos, NovoERefazerPelaExecucao)
{
    // Builds a fresh scene for each question, with Gerencia as the only key, so a result depends
    // on the arguments alone. The defaults ask about browsing over a list with rows.
    const auto habilitada = [](int situacao, int statusExecucao, bool acpreaju, const QString &acao,
                               TEstadoCadastro estado = TEstadoCadastro::Navegando, bool listaVazia = false) {
        TContextoFrameAcordos c = Cena("G");
        c.Estado.Situacao = situacao;
        c.Estado.StatusExecucao = statusExecucao;
        c.Direitos.ACPREAJU = acpreaju;
        // The temporary cycle lives until the end of this expression, which is long enough for the
        // answer and for the context function that points into it.
        return TCicloFrame(c, estado, listaVazia)(acao);
    };
    const QString novo = TAcaoAbaAcordo::NovoAcordo;
    const QString refazer = TAcaoAbaAcordo::Refazer;
    // Situacao and StatusExecucao are judged separately: 0 and 0 allow a new agreement, Situacao 1
    // forbids it, and status 2 forbids it unless ACPREAJU is given.
    EXPECT_TRUE(habilitada(0, 0, false, novo));
    EXPECT_FALSE(habilitada(1, 0, false, novo));
    EXPECT_FALSE(habilitada(0, 2, false, novo)) << "about to be filed needs ACPREAJU";
    EXPECT_TRUE(habilitada(0, 2, true, novo));
    EXPECT_FALSE(habilitada(0, 0, false, novo, TEstadoCadastro::Inserindo)) << "not while an instalment is posted";
    EXPECT_TRUE(habilitada(1, 1, false, refazer));
    EXPECT_FALSE(habilitada(0, 1, false, refazer)) << "an execution not in agreement has nothing to redo";
    // Imprimir holds in the browsing table above, so the empty list is what closes it here.
    EXPECT_FALSE(habilitada(0, 0, false, TAcaoCadastro::Imprimir, TEstadoCadastro::Navegando, true));
}

// ---- The database rules

class TDepositoAnotado : public TDepositoJudicial
{
public:
    // Keeps references to the fixture's members, not copies. The factory makes a new object on
    // request, so what one instance records must outlive it, and a flag changed in the middle of a
    // test must be seen by the next.
    TDepositoAnotado(QList<int> &formulas, bool &pendente) : FFormulas(formulas), FPendente(pendente) {}
    // Notes the carnê instead of calculating, so a test can tell whether the formula was asked
    // for, how often and for which agreement.
    void CalculoFracaoFormula(int carneAcordo) override { FFormulas.append(carneAcordo); }
    bool ExisteDepositoPendente(int) override { return FPendente; }

private:
    QList<int> &FFormulas;
    bool &FPendente;
};

using TProcessoRecusado = TJanelaProcessoTeste;

// An execution in agreement (status 1) whose agreement carnê (ID_CARNE)
// holds its two debts: three instalments of 100.00 due on 5 March, April
// and May, and a fee carnê of 50.00 that complements it.
class FrameAcordos : public TesteBancoDividas
{
protected:
    // The base class runs first, as the parameters and the scenario below are written to its
    // database. Info is copied before the user code is changed, so that TearDown can put the
    // former content back.
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FInfo = Info;
        // RefazerNumaUnidade looks for history rows written under this user code, so the two
        // numbers must stay the same.
        Info.Codigo_Usuario = 31;
        Parametro(QStringLiteral("PROC_ACO"), QStringLiteral("1"));
        Parametro(QStringLiteral("PROCESSO"), QStringLiteral("1"));
        // The registered function captures this fixture, which is why TearDown removes it: left in
        // place, it would point to a destroyed object in the next test.
        TFabrica<IDepositoJudicial>::Registrar([this] { return std::make_unique<TDepositoAnotado>(FFormulas, FPendente); });
        FManut.Processo = QStringLiteral("PROC_ACO");
        FManut.AuditoriaForm = QStringLiteral("Acordo");
        FManutParcela = std::make_unique<TManutParcelaKOLT>();
        FManutParcela->Processo = QStringLiteral("PROCESSO");

        TDadosTeste dados(AliasPadrao);
        // The scenario's rows are written as one unit and confirmed at the end, while the
        // parameters above were written before it began.
        TTransacao transacao(AliasPadrao);
        FExecucao = dados.Execucao(1, QStringLiteral("200/2030"), 2030);
        TDividaTeste divida;
        divida.Modulo = QStringLiteral("KOLT");
        divida.Ano = QStringLiteral("2029");
        divida.Execucao = FExecucao;
        // Two debts of 150.00 make the 300.00 that the three instalments of 100.00 share.
        FDivida1 = dados.Divida(divida, 150.00);
        FDivida2 = dados.Divida(divida, 150.00);
        const TAcordoTeste acordo = dados.Acordo({FDivida1, FDivida2}, {100.00, 100.00, 100.00}, 3, 1, QDate(2031, 2, 5));
        FAcordo = acordo.Carne;
        FParcelas = acordo.Parcelas;
        FHonorarios = dados.CarneHonorarios(FAcordo, 50.00, QDate(2031, 3, 5));
        // CARNE_ANTERIOR points from the fee carnê to the main one, and type 6 marks it as the fee
        // carnê. The tests that start from FHonorarios and expect an effect on FAcordo or its
        // execution rest on this link.
        Banco().Executar(QStringLiteral("update KOLT_CARNES set CARNE_ANTERIOR = %1, TIPO_CARNE = 6 where REFERENCIAL = %2")
                             .arg(FAcordo)
                             .arg(FHonorarios));
        Banco().Executar(QStringLiteral("update KOLT_CARNES set TIPO_CARNE = 1 where REFERENCIAL = %1").arg(FAcordo));
        // The execution names its agreement in ID_CARNE, and the history rows updated next name
        // the execution, so the two are tied from both sides.
        Banco().Executar(
            QStringLiteral("update KOLT_EXECUCAO set ID_CARNE = %1 where ID_EXECUCAO = %2").arg(FAcordo).arg(FExecucao));
        Banco().Executar(QStringLiteral("update KOLT_ACORDOS_HISTORICO set ID_EXECUCAO = %1 where REF_ACORDO = %2")
                             .arg(FExecucao)
                             .arg(FAcordo));
        transacao.Confirmar();
    }
    void TearDown() override
    {
        // Released before the base class closes down, the reverse of SetUp. The factory and Info
        // are put back at the same point, so nothing of this test reaches the next one.
        FManutParcela.reset();
        TFabrica<IDepositoJudicial>::Remover();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }
    void Parametro(const QString &codigo, const QString &valor)
    {
        // Deleting first leaves one row per code, so a test can call this again to switch a value,
        // as CancelamentoDoAcordo does with PROC_ACO from 1 to 0 and back.
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = '%1'").arg(codigo));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, "
                                        "DECIMAIS, VALOR) values ('KOLT', '%1', '', 'C', 1, 0, '%2')")
                             .arg(codigo, valor));
    }
    // A null or non-numeric result becomes 0, so an expected 0 does not tell an empty column from
    // a stored zero.
    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }
    int StatusCarne(int carne) { return Inteiro(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(carne)); }
    int StatusExecucao() { return Inteiro(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(FExecucao)); }
    int CarneExecucao()
    {
        return Inteiro(QStringLiteral("select coalesce(ID_CARNE, 0) from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(FExecucao));
    }
    int D012(int divida) { return Inteiro(QStringLiteral("select coalesce(D012, 0) from KOLT_LDIVIDA where D000 = %1").arg(divida)); }
    int Memorias()
    {
        // Counts the records of status changes for this execution; other fields are left out by
        // the CAMPO filter.
        return Inteiro(QStringLiteral("select count(*) from KOLT_EXECUCAO_M where CAMPO_CHAVE = %1 and CAMPO = 'STATUS'").arg(FExecucao));
    }
    QDate Vencimento(int parcela)
    {
        // The column is read as date and time and cut to the day, so a time part returned by
        // either server does not disturb the comparison.
        return Banco().Valor(QStringLiteral("select VENCIMENTO from KOLT_PARCELAS where REFERENCIAL = %1").arg(parcela)).toDateTime().date();
    }
    double Valor(int parcela)
    {
        return Banco().Valor(QStringLiteral("select VALOR from KOLT_PARCELAS where REFERENCIAL = %1").arg(parcela)).toDouble();
    }
    void CriarProcedimentoFracao()
    {
        // Each server needs its own syntax, but name, parameter and result match. The fraction
        // returned is a plain 0, as the test is about the procedure being there, not about what it
        // calculates.
        if (Postgres())
            Banco().Executar(QStringLiteral("create function PROC_FRACAOPAGA(CARNE integer, out FRACAO double precision) "
                                            "as $$ select 0::double precision $$ language sql"));
        else
            Banco().Executar(QStringLiteral("create procedure PROC_FRACAOPAGA (CARNE integer) returns (FRACAO double precision) "
                                            "as begin FRACAO = 0; suspend; end"));
    }
    // Describes a change to the first instalment, with its number, carnê and due date as SetUp
    // created them. The caller varies the choice and the value; the value 0 is refused for
    // ValorParcela but accepted with Anular.
    TEntradaParcelas Edicao(int escolha, double valor)
    {
        TEntradaParcelas e;
        e.StatusBaixa = 2;
        e.Escolha = escolha;
        e.Parcela = FParcelas[0];
        e.Carne = FAcordo;
        e.Numero = 1;
        e.Execucao = FExecucao;
        e.Valor = valor;
        e.DataPagamento = QDate(2031, 3, 1);
        e.Vencimento = QDate(2031, 3, 5);
        return e;
    }

    TInfo FInfo;
    TManutCarneKOLT FManut;
    std::unique_ptr<TManutParcelaKOLT> FManutParcela;
    // FFormulas and FPendente are shared with each TDepositoAnotado by reference: the first
    // collects its calls, the second sets its answer.
    QList<int> FFormulas;
    bool FPendente = false;
    int FExecucao = 0, FDivida1 = 0, FDivida2 = 0, FAcordo = 0, FHonorarios = 0;
    // Kept in instalment order: index 0 is due in March, 1 in April and 2 in May.
    QList<int> FParcelas;
};

// The base debt's status reaches the agreement's executions only for open,
// in agreement and being filed; from a complementary carnê too.
TEST_P(FrameAcordos, UpdateExecucaoCopiaSoStatusAte2)
{
    struct TCaso
    {
        int d029;
        bool muda;
    };
    for (const TCaso c : {TCaso{0, true}, TCaso{2, true}, TCaso{3, false}, TCaso{4, false}}) {
        SCOPED_TRACE(c.d029);
        // The value 5 differs from each D029 tried, so a copied status cannot be mistaken for one
        // left alone. D029 2 turns 5 into 2 with one record; D029 3 leaves 5 and no record.
        Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set STATUS = 5 where ID_EXECUCAO = %1").arg(FExecucao));
        // Emptied in each pass, so that Memorias counts what this pass wrote and not the sum of
        // the earlier ones.
        Banco().Executar(QStringLiteral("delete from KOLT_EXECUCAO_M"));
        Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D029 = %1 where D000 = %2").arg(c.d029).arg(FDivida1));
        // The call receives the fee carnê, so the debt has to be reached through the main
        // agreement.
        EXPECT_EQ(UpdateExecucao(FHonorarios, QStringLiteral("Baixar")), c.muda);
        EXPECT_EQ(StatusExecucao(), c.muda ? c.d029 : 5);
        EXPECT_EQ(Memorias(), c.muda ? 1 : 0);
    }
    EXPECT_FALSE(UpdateExecucao(FAcordo, QStringLiteral("Baixar"))) << "the status is already the debt's: nothing more is written";
    EXPECT_EQ(Memorias(), 0);
}

// A value change writes the value and leaves the execution; a refused one
// says so. Another change brings the execution in line.
TEST_P(FrameAcordos, GravarParcelasValorEExecucao)
{
    // Status 5 differs from the agreement's 1, which makes it visible whether an operation touched
    // the execution.
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set STATUS = 5 where ID_EXECUCAO = %1").arg(FExecucao));
    // A value change answers with an empty text, while the annulment further down answers with a
    // success message.
    EXPECT_EQ(GravarParcelas(*FManutParcela, Edicao(EscolhaParcela::ValorParcela, 120.00), true), QString());
    EXPECT_DOUBLE_EQ(Valor(FParcelas[0]), 120.00);
    EXPECT_EQ(StatusExecucao(), 5);
    try {
        // The failure line is reached only if nothing is thrown. The value is read again after the
        // catch to show that the refusal kept the earlier 120.00.
        GravarParcelas(*FManutParcela, Edicao(EscolhaParcela::ValorParcela, 0), true);
        ADD_FAILURE() << "a value of 0 is refused";
    } catch (const EKoltErro &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("Não foi Possível Alterar o Valor da Parcela!"));
    }
    EXPECT_DOUBLE_EQ(Valor(FParcelas[0]), 120.00);

    EXPECT_EQ(GravarParcelas(*FManutParcela, Edicao(EscolhaParcela::Anular, 0), true), QStringLiteral("Alteração efetuada com sucesso"));
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_PARCELAS where REFERENCIAL = %1").arg(FParcelas[0])), 2);
    EXPECT_EQ(StatusExecucao(), 1) << "the base debt is in agreement";
    // The single record belongs to the annulment, which took the execution from 5 to 1; the value
    // changes before it wrote none.
    EXPECT_EQ(Memorias(), 1);
}

// The later open instalments move with the edited one to the new day of
// the month; without that, a date on the next instalment's is refused.
TEST_P(FrameAcordos, DeslocamentoDeVencimentos)
{
    try {
        // 5 April is the second instalment's own due date, and the false asks for the later ones
        // to stay, so two instalments would fall on the same day.
        AtualizaVencimentos(FAcordo, 1, QDate(2031, 3, 5), QDate(2031, 4, 5), false, QString());
        ADD_FAILURE() << "the next instalment's date is refused";
    } catch (const EKoltErro &erro) {
        EXPECT_TRUE(erro.Mensagem().endsWith(QStringLiteral("sem replicar as alterações nas próximas parcelas!!!")));
    }
    EXPECT_EQ(Vencimento(FParcelas[0]), QDate(2031, 3, 5));

    AtualizaVencimentos(FAcordo, 1, QDate(2031, 3, 5), QDate(2031, 3, 9), true, QString());
    EXPECT_EQ(Vencimento(FParcelas[0]), QDate(2031, 3, 9));
    EXPECT_EQ(Vencimento(FParcelas[1]), QDate(2031, 4, 9));
    EXPECT_EQ(Vencimento(FParcelas[2]), QDate(2031, 5, 9));

    // The month is the one the shift reaches, the day clamped to it.
    AtualizaVencimentos(FAcordo, 1, QDate(2031, 3, 9), QDate(2031, 3, 31), true, QString());
    // Day 31 becomes 30 in April but is 31 again in May: each instalment is clamped from the
    // requested day, not from the already shortened date before it.
    EXPECT_EQ(Vencimento(FParcelas[1]), QDate(2031, 4, 30));
    EXPECT_EQ(Vencimento(FParcelas[2]), QDate(2031, 5, 31));
}

// A cancel refused for want of a process writes nothing; a committed one
// hands the debts on and runs the cancellation formula unless the
// database has its procedure.
TEST_P(FrameAcordos, CancelamentoDoAcordo)
{
    // Set before both attempts, so the empty FFormulas after the refusal is due to the refusal and
    // not to a missing parameter.
    Parametro(QStringLiteral("FORMCANA"), QStringLiteral("5"));
    {
        Parametro(QStringLiteral("PROC_ACO"), QStringLiteral("0"));
        // Lives only inside this block, so it is gone before the second cancellation, which must
        // succeed.
        TProcessoRecusado processo;
        std::optional<QString> dividas;
        try {
            // A refusal may come as an empty result or as an EKoltErro. Both leave dividas empty,
            // and the checks after the catch cover either one.
            dividas = CancelarAcordoExecucao(FAcordo, FAcordo, FManut);
        } catch (const EKoltErro &) {
        }
        EXPECT_FALSE(dividas.has_value());
        EXPECT_EQ(StatusCarne(FAcordo), 3);
        EXPECT_EQ(D012(FDivida1), FAcordo);
        EXPECT_TRUE(FFormulas.isEmpty());
        Parametro(QStringLiteral("PROC_ACO"), QStringLiteral("1"));
    }
    const std::optional<QString> dividas = CancelarAcordoExecucao(FAcordo, FAcordo, FManut);
    ASSERT_TRUE(dividas.has_value());
    // The result lists the freed debts by number, separated by a comma, in the order they were
    // created.
    EXPECT_EQ(*dividas, QStringLiteral("%1,%2").arg(FDivida1).arg(FDivida2));
    EXPECT_EQ(StatusCarne(FAcordo), 6);
    // Only the main carnê was passed in; the fee carnê is cancelled with it. The formula, in
    // contrast, is noted once, for the main one alone.
    EXPECT_EQ(StatusCarne(FHonorarios), 6);
    EXPECT_EQ(D012(FDivida1), 0);
    EXPECT_EQ(FFormulas, QList<int>{FAcordo});
}

TEST_P(FrameAcordos, FormulaNaoRodaComProcedimento)
{
    // The same parameter as in the previous test, so the procedure's existence is the only
    // difference that can keep the formula from running.
    Parametro(QStringLiteral("FORMCANA"), QStringLiteral("5"));
    CriarProcedimentoFracao();
    ASSERT_TRUE(CancelarAcordoExecucao(FAcordo, FAcordo, FManut).has_value());
    EXPECT_EQ(StatusCarne(FAcordo), 6);
    EXPECT_TRUE(FFormulas.isEmpty());
}

// Reactivating the fee carnê brings the main agreement back, with the
// execution's agreement; a debt gone from its execution, or a deposit
// waiting for its guide, refuses it.
TEST_P(FrameAcordos, ReativacaoPeloCarneComplementar)
{
    ASSERT_TRUE(CancelarAcordoExecucao(FAcordo, FAcordo, FManut).has_value());
    // Cleared by hand so that the final check on CarneExecucao proves that the reactivation wrote
    // the link, and not that it was still there from SetUp.
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set ID_CARNE = null where ID_EXECUCAO = %1").arg(FExecucao));

    FPendente = true;
    // The pending deposit is tried first, on the still cancelled agreement. After the refusal the
    // same call is repeated with the flag off, so the flag alone explains the difference.
    EXPECT_THROW(ReativarAcordoExecucao(FHonorarios, FExecucao, true, FManut), ERecusa);
    EXPECT_EQ(StatusCarne(FAcordo), 6);
    FPendente = false;

    EXPECT_EQ(CarneReativacao(FHonorarios), FAcordo);
    ASSERT_TRUE(ReativarAcordoExecucao(FHonorarios, FExecucao, true, FManut));
    // The test asks only that the agreement is no longer cancelled, leaving open which status it
    // returns to.
    EXPECT_NE(StatusCarne(FAcordo), 6);
    EXPECT_EQ(D012(FDivida1), FAcordo);
    EXPECT_EQ(CarneExecucao(), FAcordo);
}

TEST_P(FrameAcordos, ReativacaoRecusadaPeloHistorico)
{
    ASSERT_TRUE(CancelarAcordoExecucao(FAcordo, FAcordo, FManut).has_value());
    // Only the second debt leaves. One missing debt refuses the whole agreement, so the first,
    // still in its execution, must not be tied back to it either.
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set ID_EXECUCAO = null where D000 = %1").arg(FDivida2));
    try {
        ReativarAcordoExecucao(FAcordo, FExecucao, true, FManut);
        ADD_FAILURE() << "a debt left its execution";
    } catch (const ERecusa &erro) {
        EXPECT_TRUE(erro.Mensagem().startsWith(QStringLiteral("Não é Possível Reativar o Acordo")));
    }
    EXPECT_EQ(StatusCarne(FAcordo), 6);
    EXPECT_EQ(D012(FDivida1), 0);
}

// The redo holds one unit: abandoned in the execution agreement window,
// and for an agreement kind without that window, the old agreement stays.
TEST_P(FrameAcordos, RefazerNumaUnidade)
{
    QList<int> dadas;
    // The function plays the window: it receives the executions to agree on again, and its false
    // means abandoned. Its own query sees status 6, yet after the return the carnê is back at 3,
    // which shows the cancellation is undone with the unit.
    EXPECT_FALSE(RefazerAcordoExecucao(FAcordo, true, FManut, [&](const QList<int> &execucoes) {
        dadas = execucoes;
        EXPECT_EQ(StatusCarne(FAcordo), 6) << "the window sees the agreement cancelled";
        return false;
    }));
    EXPECT_EQ(dadas, QList<int>{FExecucao});
    EXPECT_EQ(StatusCarne(FAcordo), 3);
    EXPECT_EQ(D012(FDivida1), FAcordo);
    // The history written during the abandoned redo must go too; a row left under user 31 would
    // mean part of the work was stored outside the unit.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_ACORDOS_HISTORICO where REF_ACORDO = %1 and USUARIO = 31").arg(FAcordo)), 0);

    bool chamado = false;
    // The assignment both notes the call and returns true, so a false result here cannot come from
    // the window's answer.
    EXPECT_FALSE(RefazerAcordoExecucao(FAcordo, false, FManut, [&](const QList<int> &) { return chamado = true; }));
    EXPECT_FALSE(chamado);
    EXPECT_EQ(StatusCarne(FAcordo), 3) << "another kind of agreement is not left half cancelled";

    // Runs on the agreement that both earlier attempts left at status 3. The function creates no
    // new agreement, so what is checked is that the cancellation is kept once the window accepts.
    EXPECT_TRUE(RefazerAcordoExecucao(FAcordo, true, FManut, [](const QList<int> &) { return true; }));
    EXPECT_EQ(StatusCarne(FAcordo), 6);
}

// The payoff guide takes the unpaid instalments of every carnê listed.
TEST_P(FrameAcordos, GuiaDeQuitacaoDeTodosOsCarnes)
{
    // Takes the April instalment out of the unpaid ones, so the guide should hold March, May and
    // the fee.
    Banco().Executar(QStringLiteral("update KOLT_PARCELAS set STATUS = 1 where REFERENCIAL = %1").arg(FParcelas[1]));
    TPesqCarneKOLT pesquisa;
    // The options and both references must be set before Pesquisar, which fills the query handed
    // to ParcelasGuiaQuitacao.
    pesquisa.DefinirCalcularMultaJuros(true);
    pesquisa.Referencial = FDivida1;
    pesquisa.ReferencialAcordo = FAcordo;
    pesquisa.Pesquisar();
    const QList<TParcelaGuiaAcordo> parcelas = ParcelasGuiaQuitacao(pesquisa.QueryCarnes());
    QList<int> origens;
    for (const TParcelaGuiaAcordo &p : parcelas) {
        origens << p.RefOrigem;
        // The numbering starts at 1 and follows the list's order: the origin was appended just
        // above, so the size is already the position of this instalment.
        EXPECT_EQ(p.IDGeraGuia, origens.size());
        EXPECT_DOUBLE_EQ(p.Total, p.Valor + p.Correcao + p.Multa + p.Juros);
    }
    // The fixture keeps only the fee carnê's number, so its one instalment is looked up here.
    const int honorario = Inteiro(QStringLiteral("select REFERENCIAL from KOLT_PARCELAS where REFERENCIAL_CARNE = %1").arg(FHonorarios));
    // Both lists are sorted because the test fixes which instalments are taken, not the order in
    // which the search returns them.
    std::sort(origens.begin(), origens.end());
    QList<int> esperadas{FParcelas[0], FParcelas[2], honorario};
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_EQ(origens, esperadas);
}

TEST(ResponsavelAcordo, Documentos)
{
    // Eleven digits are grouped 3-3-3-2 and fourteen 2-3-3-4-2. Another length, like the twelve
    // digits in the last case, comes back unchanged.
    EXPECT_EQ(DocumentoMascarado(QStringLiteral("12345678909")), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(DocumentoMascarado(QStringLiteral("11222333000181")), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(DocumentoMascarado(QStringLiteral("123456789012")), QStringLiteral("123456789012"));
}

// Repeats each FrameAcordos test for each server in the list, with the server's name in the test
// name. The tests declared with plain TEST use no database and run once.
INSTANTIATE_TEST_SUITE_P(Servidores, FrameAcordos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tst_frame_acordos
