// The judicial deposits and the paid fractions on both servers: the
// distribution of a deposit over the debts of its process, the refusals,
// the guide of a deposit paid and reversed through the posting, the
// replay of a set of debts, the statuses of processes, the paid fraction of
// a carnê with and without the database's procedure, and the cancellation
// of agreements with the fractions of fees they leave on the process.

#include "DepositosJudiciais.h"

#include "BaixaParcela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "GeraLote.h"
#include "Info.h"
#include "Parametros.h"
#include "StatusDivida.h"
#include "ParametrosKolt.h"
#include "SentencasPreparadas.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <chrono>
#include <future>
#include <thread>

namespace {

class DepositosJudiciais : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        Info.Data = ServerNow().date();   // the session's date, as a login sets it
        RegistrarDepositoJudicial();
        dados = std::make_unique<TDadosTeste>(AliasPadrao);
    }
    void TearDown() override
    {
        dados.reset();
        TFabrica<IDepositoJudicial>::Remover();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }
    double Real(const QString &sql) { return Banco().Valor(sql).toDouble(); }
    double D038(int divida) { return Real(QStringLiteral("select D038 from KOLT_LDIVIDA where D000 = %1").arg(divida)); }
    int D029(int divida) { return Inteiro(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(divida)); }
    int StatusProcesso(int processo)
    {
        return Inteiro(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(processo));
    }
    int StatusDeposito(int deposito)
    {
        return Inteiro(QStringLiteral("select ST_DEPOSITO_JUDICIAL from KOLT_DEPOSITOS_JUDICIAIS where ID_DEPOSITO_JUDICIAL = %1")
                           .arg(deposito));
    }
    double FracaoLinha(int deposito, int divida, const QString &coluna = QStringLiteral("FRACAO_PAGA"))
    {
        return Real(QStringLiteral("select %1 from KOLT_DEPOSITOS_JUDICIAIS_FRACAO where ID_DEPOSITO_JUDICIAL = %2 "
                                   "and ID_DIVIDA = %3")
                        .arg(coluna)
                        .arg(deposito)
                        .arg(divida));
    }
    int Contar(const QString &tabela, const QString &condicao = QStringLiteral("1 = 1"))
    {
        return Inteiro(QStringLiteral("select count(*) from %1 where %2").arg(tabela, condicao));
    }

    int Processo(int status = 0) { return dados->Execucao(status, QStringLiteral("4242"), 2022); }

    // A filed debt of the process with its updated value and paid fraction.
    int Divida(int processo, double valor, const QString &ano = QStringLiteral("2019"), double fracao = 0, int status = 0)
    {
        TDividaTeste d;
        d.Modulo = QStringLiteral("KOLT");
        d.Ano = ano;
        d.Status = status;
        d.FracaoPaga = fracao;
        d.Ajuizamento = processo > 0 ? QStringLiteral("S") : QStringLiteral("N");
        d.Execucao = processo;
        return dados->Divida(d, valor);
    }

    // An agreement carnê of the module: its kind, its modes of fees (HONO)
    // and its instalments, the first `pagas` paid.
    int Carne(int status, int parcelas, int pagas, int tipo = 0, int hono = 0, const QList<int> &pagasEm = {})
    {
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Status = status;
        carne.TipoCarne = tipo;
        const int ref = dados->Carne(carne);
        for (int n = 1; n <= parcelas; ++n) {
            const bool paga = pagasEm.isEmpty() ? n <= pagas : pagasEm.contains(n);
            dados->Parcela(QStringLiteral("KOLT"), ref, n, QDate(2022, 1, 10).addMonths(n), 10, paga ? 4 : 0);
        }
        Banco().Executar(QStringLiteral("update KOLT_CARNES set TIPO_CARNE = %1, HONO = %2, GARE = 0, GRU = 0, TRAM = 0, "
                                        "DATA_CRIACAO = '2022-01-01' where REFERENCIAL = %3")
                             .arg(tipo)
                             .arg(hono)
                             .arg(ref));
        return ref;
    }

    TLancamentoDeposito Deposito(int processo, const QDate &data, double valor)
    {
        TLancamentoDeposito l;
        l.Execucao = processo;
        l.Data = data;
        l.Valor = valor;
        return l;
    }

    int Lancar(const TLancamentoDeposito &lancamento)
    {
        TTransacao unidade(AliasPadrao);
        const int id = TDepositoJudicial().LancarDepositoJudicial(lancamento);
        unidade.Confirmar();
        return id;
    }

    // PROC_FRACAOPAGA answering 0.6 for any carnê.
    void CriarProcedimento()
    {
        if (Postgres())
            Banco().Executar(QStringLiteral("create function proc_fracaopaga(id_carne integer, out fracao double precision) "
                                            "as $$ select 0.6::double precision $$ language sql"));
        else
            Banco().Executar(QStringLiteral("create procedure PROC_FRACAOPAGA (ID_CARNE integer) "
                                            "returns (FRACAO double precision) as begin FRACAO = 0.6; suspend; end"));
    }

    TInfo FInfo;
    std::unique_ptr<TDadosTeste> dados;
};

// A deposit pays each debt by year what is left of it: a debt at 0.5 and a
// deposit of half its value end at 0.75 with a share of 0.5 recorded.
TEST_P(DepositosJudiciais, DepositoMenorQueADividaPagaParteDoQueResta)
{
    const int processo = Processo();
    const int divida = Divida(processo, 100, QStringLiteral("2019"), 0.5);
    const int id = Lancar(Deposito(processo, QDate(2022, 5, 2), 50));
    EXPECT_DOUBLE_EQ(D038(divida), 0.75);
    EXPECT_EQ(D029(divida), 0);
    EXPECT_DOUBLE_EQ(FracaoLinha(id, divida), 0.5);
    EXPECT_DOUBLE_EQ(FracaoLinha(id, divida, QStringLiteral("VALOR_PAGO")), 50);
    EXPECT_DOUBLE_EQ(FracaoLinha(id, divida, QStringLiteral("VALOR_DIVIDA")), 100);
    EXPECT_EQ(StatusDeposito(id), 1);
}

// A debt part above all open debts settles each of them, leaves the rest,
// and gives zero rows to debts already paid or settled; the process is
// settled with them.
TEST_P(DepositosJudiciais, DepositoMaiorQueAsDividasQuitaCadaUma)
{
    const int processo = Processo();
    const int inteira = Divida(processo, 30, QStringLiteral("2017"), 1, 3);
    const int quitada = Divida(processo, 40, QStringLiteral("2018"), 0.2, 3);
    const int primeira = Divida(processo, 100, QStringLiteral("2019"));
    const int segunda = Divida(processo, 60, QStringLiteral("2020"), 0.5);
    const int id = Lancar(Deposito(processo, QDate(2022, 5, 2), 250));
    for (const int d : {inteira, quitada}) {
        EXPECT_DOUBLE_EQ(FracaoLinha(id, d), 0) << d;
        EXPECT_DOUBLE_EQ(FracaoLinha(id, d, QStringLiteral("VALOR_PAGO")), 0) << d;
    }
    EXPECT_DOUBLE_EQ(D038(quitada), 0.2);
    EXPECT_DOUBLE_EQ(D038(primeira), 1);
    EXPECT_EQ(D029(primeira), 3);
    EXPECT_DOUBLE_EQ(FracaoLinha(id, primeira, QStringLiteral("VALOR_PAGO")), 100);
    EXPECT_DOUBLE_EQ(D038(segunda), 1);
    EXPECT_DOUBLE_EQ(FracaoLinha(id, segunda), 0.5);
    EXPECT_DOUBLE_EQ(FracaoLinha(id, segunda, QStringLiteral("VALOR_PAGO")), 60);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA_M"), QStringLiteral("CAMPO_CHAVE = %1 and CAMPO = 'D029'").arg(primeira)), 1);
    EXPECT_EQ(StatusProcesso(processo), 3);
}

// A deduction has no movements: its whole value pays its one debt, and a
// combined fraction above 0.99999999 is whole and settles the debt.
TEST_P(DepositosJudiciais, DeducaoPagaSeuValorEFracaoQuaseInteiraQuita)
{
    struct TCaso
    {
        double ValorDivida;
        double Valor;
        double Fracao;
        int Status;
    };
    for (const TCaso &caso : {TCaso{80, 20, 0.25, 0}, TCaso{1e8, 99999999.5, 1, 3}, TCaso{1e8, 99999999, 0.99999999, 0}}) {
        const int divida = Divida(0, caso.ValorDivida);
        TLancamentoDeposito l = Deposito(0, QDate(2022, 5, 2), caso.Valor);
        l.Tipo = 1;
        l.Dividas = {divida};
        const int id = Lancar(l);
        EXPECT_EQ(D038(divida), caso.Fracao) << caso.Valor;
        EXPECT_EQ(D029(divida), caso.Status) << caso.Valor;
        EXPECT_DOUBLE_EQ(FracaoLinha(id, divida, QStringLiteral("VALOR_PAGO")), caso.Valor);
        EXPECT_EQ(Contar(QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS"),
                         QStringLiteral("ID_DEPOSITO_JUDICIAL = %1 and ID_EXECUCAO is null and TP_DEPOSITO_JUDICIAL = 1").arg(id)),
                  1);
    }
}

// Refused entries write nothing and name every problem found.
TEST_P(DepositosJudiciais, RecusasNaoGravamNada)
{
    const int processo = Processo();
    const int divida = Divida(processo, 100);
    const int acordo = Carne(2, 4, 0);
    dados->HistoricoAcordo(acordo, divida, QDate(2022, 1, 1), 0);
    Banco().Executar(QStringLiteral("update KOLT_CARNES set DATA_CRIACAO = '2022-06-01' where REFERENCIAL = %1").arg(acordo));
    struct TCaso
    {
        QDate Data;
        double Valor;
        QString Problema;
    };
    const QList<TCaso> casos{
        {QDate(2022, 5, 2), 10, QStringLiteral("Existe(m) Acordo(s) criado(s) com Data Posterior a Data do depósito judicial")},
        {QDate(), 10, QStringLiteral("Data do depósito judicial não informada")},
        {QDate(2022, 7, 2), 0, QStringLiteral("Valor do depósito judicial não informado ou 0 (Zero)")},
    };
    for (const TCaso &caso : casos) {
        try {
            Lancar(Deposito(processo, caso.Data, caso.Valor));
            ADD_FAILURE() << caso.Problema.toStdString();
        } catch (const ERecusa &recusa) {
            EXPECT_TRUE(recusa.Mensagem().startsWith(QStringLiteral("Os seguintes problemas foram encontrados:")));
            EXPECT_TRUE(recusa.Mensagem().contains(caso.Problema)) << recusa.Mensagem().toStdString();
        }
    }
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS")), 0);
    EXPECT_DOUBLE_EQ(D038(divida), 0);
    // Once the agreement is cancelled the date no longer stands in the way.
    Banco().Executar(QStringLiteral("update KOLT_CARNES set STATUS = 6 where REFERENCIAL = %1").arg(acordo));
    EXPECT_GT(Lancar(Deposito(processo, QDate(2022, 5, 2), 10)), 0);
}

// The guide of a deposit: it waits (status 2) without touching a fraction;
// a second guide is refused while the first is not yet due, an overdue one
// is cancelled for the new one, and a paid one refuses any other.
TEST_P(DepositosJudiciais, GuiaDoDeposito)
{
    // The canonical set's guides are written with their keys.
    AtualizaGenerator(QStringLiteral("ZEQ_LOTE_PARCELAS_T01"), QStringLiteral("ZEQ_LOTE_PARCELAS"), QStringLiteral("REFERENCIAL"));
    AtualizaGenerator(QStringLiteral("ZEQ_LOTE_PARCELAS_DET_T01"), QStringLiteral("ZEQ_LOTE_PARCELAS_DET"),
                      QStringLiteral("REFERENCIAL"));
    const int processo = Processo();
    const int divida = Divida(processo, 100);
    const auto gerar = [&](int deposito, TLancamentoDeposito *lancamento) {
        TTransacao unidade(AliasPadrao);
        TGeraLote guia(QStringLiteral("KOLT"), ServerNow().date().addDays(5), -1, 2, 0, QDate());
        int id = deposito;
        if (lancamento) {
            lancamento->Guia = &guia;
            id = TDepositoJudicial().LancarDepositoJudicial(*lancamento);
        } else {
            TDepositoJudicial().GerarGuiaDepositoJudicial(deposito, &guia);
        }
        guia.LoteMov().Conta = 25;
        guia.LoteMov().DefinirValor(40);
        guia.LoteMov().Save();
        guia.Save();
        unidade.Confirmar();
        return std::make_pair(id, guia.Lote().Referencial());
    };
    TLancamentoDeposito l = Deposito(processo, QDate(2022, 5, 2), 40);
    l.PossuiGuia = true;
    l.GeraGuia = true;
    const auto [id, primeira] = gerar(0, &l);
    EXPECT_EQ(StatusDeposito(id), 2);
    EXPECT_DOUBLE_EQ(D038(divida), 0);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS_FRACAO")), 0);
    EXPECT_EQ(Contar(QStringLiteral("ZEQ_LOTE_PARCELAS_DET"), QStringLiteral("TIPO = 2 and REF_ORIGEM = %1").arg(id)), 1);

    EXPECT_THROW(
        try { gerar(id, nullptr); } catch (const ERecusa &r) {
            EXPECT_TRUE(r.Mensagem().contains(QStringLiteral("Existe uma Guia de Depósito Judicial ativa.")));
            throw;
        },
        ERecusa);

    Banco().Executar(QStringLiteral("update ZEQ_LOTE_PARCELAS set VENCIMENTO = '2020-01-01' where REFERENCIAL = %1").arg(primeira));
    const int segunda = gerar(id, nullptr).second;
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(primeira)), 6);
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(segunda)), 1);

    Banco().Executar(QStringLiteral("update ZEQ_LOTE_PARCELAS set STATUS = 10 where REFERENCIAL = %1").arg(segunda));
    EXPECT_THROW(
        try { gerar(id, nullptr); } catch (const ERecusa &r) {
            EXPECT_TRUE(r.Mensagem().contains(QStringLiteral("Guia de Depósito Judicial já quitada.")));
            throw;
        },
        ERecusa);
}

// A deposit being recorded holds its process: a second station recording
// on the same process waits until the first unit ends, and then reads the
// fractions it left.
TEST_P(DepositosJudiciais, DepositoTravaOProcesso)
{
    const int processo = Processo();
    const int divida = Divida(processo, 100);
    TTransacao unidade(AliasPadrao);
    TDepositoJudicial().LancarDepositoJudicial(Deposito(processo, QDate(2022, 5, 2), 50));
    EXPECT_TRUE(OutraConexaoEspera(Banco().Parametros(),
                                   QStringLiteral("update KOLT_EXECUCAO set PR_EXECUCAO = 'x' where ID_EXECUCAO = %1").arg(processo),
                                   [&] { unidade.Confirmar(); }));
    EXPECT_DOUBLE_EQ(D038(divida), 0.5);
}

// A debt cancelled by another station after the process's debts were
// listed, before they are locked, takes nothing of the deposit and is never
// marked paid: the deposit goes to the next debt, or, when the debt's
// change collides with the update, the recording is refused whole. A debt
// part that no debt can take for its status refuses the deposit, naming
// each debt and its status.
TEST_P(DepositosJudiciais, DividaCanceladaNaoRecebeODeposito)
{
    const int processo = Processo();
    const int cancelada = Divida(processo, 100, QStringLiteral("2019"));
    const int aberta = Divida(processo, 100, QStringLiteral("2020"));
    const TParametrosConexao parametros = Banco().Parametros();
    std::promise<void> alterada;
    std::thread estacao([&] {
        const QString nome = QStringLiteral("kolt_teste_dj_outra");
        try {
            AbrirConexao(nome, parametros);
            {
                TTransacao unidade(nome);
                ExecutarSQL(nome, QStringLiteral("update KOLT_LDIVIDA set D029 = 4 where D000 = :D"),
                            {{QStringLiteral("D"), cancelada}});
                alterada.set_value();
                std::this_thread::sleep_for(std::chrono::milliseconds(700));
                unidade.Confirmar();
            }
        } catch (const EKoltErro &erro) {
            ADD_FAILURE() << erro.Mensagem().toStdString();
        }
        RemoverConexao(nome);
    });
    alterada.get_future().wait();
    int id = 0;
    try {
        id = Lancar(Deposito(processo, QDate(2022, 5, 2), 100));
    } catch (const EKoltErro &) {
        // Refused whole: nothing of it stays.
    }
    estacao.join();
    EXPECT_EQ(D029(cancelada), 4);
    EXPECT_DOUBLE_EQ(D038(cancelada), 0);
    if (id > 0) {
        EXPECT_DOUBLE_EQ(FracaoLinha(id, cancelada), 0);
        EXPECT_DOUBLE_EQ(D038(aberta), 1);
    } else {
        EXPECT_EQ(Contar(QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS_FRACAO")), 0);
    }

    for (const auto &[status, texto] : {std::pair(4, "Cancelado"), std::pair(6, "Suspenso")}) {
        const int divida = Divida(0, 80, QStringLiteral("2019"), 0, status);
        TLancamentoDeposito l = Deposito(0, QDate(2022, 5, 2), 20);
        l.Tipo = 1;
        l.Dividas = {divida};
        const int antes = Contar(QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS"));
        try {
            Lancar(l);
            ADD_FAILURE() << texto;
        } catch (const ERecusa &recusa) {
            EXPECT_TRUE(recusa.Mensagem().contains(QStringLiteral("Dívida %1: %2").arg(divida).arg(QLatin1String(texto))))
                << recusa.Mensagem().toStdString();
        }
        EXPECT_EQ(Contar(QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS")), antes);
        EXPECT_EQ(D029(divida), status);
        EXPECT_DOUBLE_EQ(D038(divida), 0);
    }
}

// A missing guide generator fails the recording, whose unit then writes
// nothing.
TEST_P(DepositosJudiciais, GeradorDaGuiaAusente)
{
    const int processo = Processo();
    Divida(processo, 100);
    Banco().Executar(Postgres() ? QStringLiteral("drop sequence ZEQ_LOTE_PARCELAS_DET_T01")
                                : QStringLiteral("drop generator ZEQ_LOTE_PARCELAS_DET_T01"));
    TLancamentoDeposito l = Deposito(processo, QDate(2022, 5, 2), 40);
    l.PossuiGuia = true;
    l.GeraGuia = true;
    try {
        TTransacao unidade(AliasPadrao);
        TGeraLote guia(QStringLiteral("KOLT"), QDate(2030, 1, 1), -1, 2, 0, QDate());
        l.Guia = &guia;
        TDepositoJudicial().LancarDepositoJudicial(l);
        unidade.Confirmar();
        ADD_FAILURE();
    } catch (const EGenNaoExiste &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("Não Existe a Generator 'ZEQ_LOTE_PARCELAS_DET_T01'."));
    }
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS")), 0);
}

// Paying the guide through the posting (which reaches the deposits through
// the registered factory) launches the deposit; reversing it takes the
// deposit back to waiting and replays the debts. A reversal whose replay
// fails is undone whole: the payment stands and the deposit stays active.
TEST_P(DepositosJudiciais, GuiaPagaERevertidaPelaBaixa)
{
    const int processo = Processo();
    const int divida = Divida(processo, 100);
    TLancamentoDeposito l = Deposito(processo, QDate(2022, 5, 2), 40);
    l.PossuiGuia = true;
    const int id = Lancar(l);
    const int guia = dados->Guia(QStringLiteral("KOLT"), QDate(2024, 6, 28), 40, 1);
    dados->DetalheGuia(guia, 2, id, QStringLiteral("KOLT"), 40);

    BaixarParcela(QStringLiteral("ZEQ"), guia, QDate(2024, 6, 20), 40, QString(), -1, -1);
    EXPECT_EQ(StatusDeposito(id), 1);
    EXPECT_DOUBLE_EQ(D038(divida), 0.4);

    ReverterBaixaMovimento(0, guia, QStringLiteral("ZEQ"), 0);
    EXPECT_EQ(StatusDeposito(id), 2);
    EXPECT_DOUBLE_EQ(D038(divida), 0);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS_FRACAO")), 0);

    const int outra = dados->Guia(QStringLiteral("KOLT"), QDate(2024, 7, 28), 40, 1);
    dados->DetalheGuia(outra, 2, id, QStringLiteral("KOLT"), 40);
    BaixarParcela(QStringLiteral("ZEQ"), outra, QDate(2024, 7, 21), 40, QString(), -1, -1);
    ASSERT_EQ(StatusDeposito(id), 1);
    if (Postgres()) {
        Banco().Executar(QStringLiteral("create function teste_recusa_fracao() returns trigger as $$ begin "
                                        "raise exception 'recusada'; end $$ language plpgsql"));
        Banco().Executar(QStringLiteral("create trigger teste_recusa_fracao before delete on KOLT_DEPOSITOS_JUDICIAIS_FRACAO "
                                        "for each row execute function teste_recusa_fracao()"));
    } else {
        Banco().Executar(QStringLiteral("create exception TESTE_RECUSA 'recusada'"));
        Banco().Executar(QStringLiteral("create trigger TESTE_RECUSA_FRACAO for KOLT_DEPOSITOS_JUDICIAIS_FRACAO "
                                        "before delete as begin exception TESTE_RECUSA; end"));
    }
    EXPECT_ANY_THROW(ReverterBaixaMovimento(0, outra, QStringLiteral("ZEQ"), 0));
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(outra)), 10);
    EXPECT_EQ(StatusDeposito(id), 1);
    EXPECT_DOUBLE_EQ(D038(divida), 0.4);
}

// The replay holds every debt it reads until its unit ends, even one it
// leaves as it was: a second station changing that debt waits.
TEST_P(DepositosJudiciais, RecalculoTravaCadaDivida)
{
    const int processo = Processo();
    QList<int> dividas;
    for (int i = 0; i < 11; ++i)
        dividas.append(Divida(processo, 100));
    TTransacao unidade(AliasPadrao);
    TDepositoJudicial().RecalcularFracaoDividas(dividas, 6, true);
    EXPECT_TRUE(OutraConexaoEspera(Banco().Parametros(),
                                   QStringLiteral("update KOLT_LDIVIDA set D038 = 0.25 where D000 = %1").arg(dividas.at(9)),
                                   [&] { unidade.Confirmar(); }));
    EXPECT_DOUBLE_EQ(D038(dividas.at(9)), 0.25);
}

// The replay started for one debt reaches every debt linked through
// agreements and deposits, and rebuilds their fractions in date order.
TEST_P(DepositosJudiciais, RecalculoAlcancaAsDividasLigadas)
{
    const int processo = Processo();
    const int a = Divida(0, 100, QStringLiteral("2019"), 0.9);
    const int b = Divida(processo, 100, QStringLiteral("2019"), 0.9);
    const int c = Divida(processo, 100, QStringLiteral("2018"), 0.9);
    const int acordo = Carne(6, 4, 2);
    dados->HistoricoAcordo(acordo, a, QDate(2021, 1, 1), 0.5);
    dados->HistoricoAcordo(acordo, b, QDate(2021, 1, 1), 0.5);
    dados->Executar(QStringLiteral("insert into KOLT_DEPOSITOS_JUDICIAIS (ID_DEPOSITO_JUDICIAL, ID_EXECUCAO, "
                                   "DT_DEPOSITO_JUDICIAL, VL_DEPOSITO_JUDICIAL, ST_DEPOSITO_JUDICIAL, TP_DEPOSITO_JUDICIAL) "
                                   "values (900, %1, '2022-02-01', 30, 1, 0)")
                        .arg(processo));
    for (const int d : {b, c})
        dados->Executar(QStringLiteral("insert into KOLT_DEPOSITOS_JUDICIAIS_FRACAO (ID_DEPOSITO_JUDICIAL_FRACAO, "
                                       "ID_DEPOSITO_JUDICIAL, ID_DIVIDA, FRACAO_PAGA) values (%1, 900, %1, 0.9)")
                            .arg(d));
    TTransacao unidade(AliasPadrao);
    const QList<int> lista = TDepositoJudicial().RecalcularFracaoDividas({a}, -1, true);
    unidade.Confirmar();
    EXPECT_EQ(lista.size(), 3);
    EXPECT_DOUBLE_EQ(D038(a), 0.5);
    EXPECT_DOUBLE_EQ(D038(b), 0.5);
    EXPECT_DOUBLE_EQ(D038(c), 0.3);
    EXPECT_DOUBLE_EQ(FracaoLinha(900, c), 0.3);
    EXPECT_DOUBLE_EQ(FracaoLinha(900, b), 0);
}

// The replay reads the keys in groups of 1, 10 or 100: an agreement's
// debts reached from one of them come back whole, each with the
// agreement's share, whatever the group sizes their count falls in.
TEST_P(DepositosJudiciais, RecalculoPorGruposDeChaves)
{
    for (const int quantas : {1, 10, 11, 101}) {
        const int acordo = Carne(6, 4, 2);
        QList<int> dividas;
        for (int i = 0; i < quantas; ++i) {
            dividas.append(Divida(0, 100, QStringLiteral("2019"), 0.9));
            dados->HistoricoAcordo(acordo, dividas.last(), QDate(2021, 1, 1), 0.5);
        }
        TTransacao unidade(AliasPadrao);
        const QList<int> lista = TDepositoJudicial().RecalcularFracaoDividas({dividas.last()}, -1, true);
        unidade.Confirmar();
        EXPECT_EQ(lista.size(), quantas) << quantas;
        EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA"),
                         QStringLiteral("D038 = 0.5 and D000 between %1 and %2").arg(dividas.first()).arg(dividas.last())),
                  quantas)
            << quantas;
    }
}

// A settled debt keeps status 3 through a replay when its process was
// settled by administrative process (139 after its last 140), when the
// debt was (215 not reverted by 216), or when a guide paid it.
TEST_P(DepositosJudiciais, RecalculoMantemQuitacoesPorProcessoEGuia)
{
    const int quitado = Processo(3);
    const int revertido = Processo(3);
    const auto ocorrencia = [&](const QString &tipo, int origem, int motivo) {
        const int ref = Inteiro(QStringLiteral("select coalesce(max(REFERENCIAL), 0) + 1 from UVE_OCORRENCIAS"));
        dados->Executar(QStringLiteral("insert into UVE_OCORRENCIAS (REFERENCIAL, REF_ORIGEM, TIPO, MOTIVO) "
                                       "values (%1, %2, '%3', %4)")
                            .arg(ref)
                            .arg(origem)
                            .arg(tipo)
                            .arg(motivo));
    };
    ocorrencia(QStringLiteral("KOPR"), revertido, 139);
    ocorrencia(QStringLiteral("KOPR"), revertido, 140);
    ocorrencia(QStringLiteral("KOPR"), quitado, 140);
    ocorrencia(QStringLiteral("KOPR"), quitado, 139);
    struct TCaso
    {
        int Divida;
        int Status;
    };
    const int porProcesso = Divida(quitado, 100, QStringLiteral("2019"), 1, 3);
    const int processoRevertido = Divida(revertido, 100, QStringLiteral("2019"), 1, 3);
    const int porDivida = Divida(0, 100, QStringLiteral("2019"), 1, 3);
    ocorrencia(QStringLiteral("KOCD"), porDivida, 215);
    const int dividaRevertida = Divida(0, 100, QStringLiteral("2019"), 1, 3);
    ocorrencia(QStringLiteral("KOCD"), dividaRevertida, 215);
    ocorrencia(QStringLiteral("KOCD"), dividaRevertida, 216);
    const int porGuia = Divida(0, 100, QStringLiteral("2019"), 1, 3);
    dados->DetalheGuia(dados->Guia(QStringLiteral("KOLT"), QDate(2024, 1, 1), 100, 10), 1, porGuia, QStringLiteral("KOLT"), 100);
    const QList<TCaso> casos{{porProcesso, 3}, {processoRevertido, 0}, {porDivida, 3}, {dividaRevertida, 0}, {porGuia, 3}};
    QList<int> lista;
    for (const TCaso &caso : casos)
        lista.append(caso.Divida);
    TTransacao unidade(AliasPadrao);
    TDepositoJudicial().RecalcularFracao(lista, 6, true);
    unidade.Confirmar();
    for (const TCaso &caso : casos) {
        EXPECT_EQ(D029(caso.Divida), caso.Status) << caso.Divida;
        EXPECT_DOUBLE_EQ(D038(caso.Divida), 0) << caso.Divida;
    }
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA_M"), QStringLiteral("CAMPO_CHAVE = %1 and CAMPO = 'D029'").arg(dividaRevertida)),
              1);
}

// 3 of 12 instalments paid (by any paid status) is a quarter; with the
// database's procedure, its answer.
TEST_P(DepositosJudiciais, FracaoDoCarne)
{
    const int carne = Carne(4, 12, 0, 0, 0, {1, 2, 3});
    Banco().Executar(QStringLiteral("update KOLT_PARCELAS set STATUS = 12 where REFERENCIAL_CARNE = %1 and PARCELA = 2").arg(carne));
    Banco().Executar(QStringLiteral("update KOLT_PARCELAS set STATUS = 6 where REFERENCIAL_CARNE = %1 and PARCELA = 3").arg(carne));
    EXPECT_DOUBLE_EQ(TDepositoJudicial().getFracaoCarne(carne), 0.25);
    CriarProcedimento();
    EXPECT_DOUBLE_EQ(TDepositoJudicial().getFracaoCarne(carne), 0.6);
}

// The status of a process follows its debts, except 4, 5 and 6; back to
// open it loses its agreement carnê.
TEST_P(DepositosJudiciais, StatusDoProcesso)
{
    struct TCaso
    {
        int Status;
        double Fracao;
        int StatusDivida;
        int Esperado;
    };
    for (const TCaso &caso : {TCaso{4, 1, 3, 4}, TCaso{5, 1, 3, 5}, TCaso{6, 1, 3, 6}, TCaso{0, 1, 3, 3},
                              TCaso{1, 0.5, 0, 0}, TCaso{0, 0.5, 1, 1}}) {
        const int processo = Processo(caso.Status);
        Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set ID_CARNE = 77 where ID_EXECUCAO = %1").arg(processo));
        const int divida = Divida(processo, 100, QStringLiteral("2019"), caso.Fracao, caso.StatusDivida);
        TTransacao unidade(AliasPadrao);
        TDepositoJudicial().UpdateStatusExecucao({divida}, 6, false);
        unidade.Confirmar();
        EXPECT_EQ(StatusProcesso(processo), caso.Esperado) << caso.Status;
        EXPECT_EQ(Inteiro(QStringLiteral("select coalesce(ID_CARNE, 0) from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(processo)),
                  caso.Esperado == 0 ? 0 : 77)
            << caso.Status;
    }
}

class CancelamentoAcordos : public DepositosJudiciais
{
protected:
    // An agreement of two debts of one process in agreement (fee fraction
    // 0.2), its main carnê as given.
    struct TAcordo
    {
        int Processo = 0;
        int Carne = 0;
        QList<int> Dividas;
    };
    TAcordo Acordo(int status, int parcelas, int pagas, int hono, const QList<int> &pagasEm = {})
    {
        TAcordo a;
        a.Processo = Processo(1);
        a.Carne = Carne(status, parcelas, pagas, 0, hono, pagasEm);
        Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set ID_CARNE = %1, FRACAO_HONO = 0.2 where ID_EXECUCAO = %2")
                             .arg(a.Carne)
                             .arg(a.Processo));
        for (const QString &ano : {QStringLiteral("2019"), QStringLiteral("2020")}) {
            const int d = Divida(a.Processo, 100, ano, 0, 1);
            Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D012 = %1 where D000 = %2").arg(a.Carne).arg(d));
            a.Dividas.append(d);
        }
        return a;
    }
    void Cancelar(int carne, bool comPagamento)
    {
        TTransacao unidade(AliasPadrao);
        TDepositoJudicial().CancelarAcordo(carne, comPagamento, -1, QStringLiteral("Teste"));
        unidade.Confirmar();
    }
    double FracaoHono(int processo)
    {
        return Real(QStringLiteral("select FRACAO_HONO from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(processo));
    }
};

// Fees spread over the instalments of a carnê 3 of 12 paid: each history
// row records the quarter paid and the fee fraction, the process's fees go
// from 0.2 to 0.4, the debts open again with their paid quarter and the
// process leaves its agreement.
TEST_P(CancelamentoAcordos, HonorariosRateadosNoCarnePrincipal)
{
    const TAcordo a = Acordo(4, 12, 3, 3);
    Cancelar(a.Carne, true);
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(a.Carne)), 6);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_ACORDOS_HISTORICO"),
                     QStringLiteral("REF_ACORDO = %1 and VALOR_QUITADO = 0.25 and FRACAO_HONO = 0.25 and ID_EXECUCAO = %2")
                         .arg(a.Carne)
                         .arg(a.Processo)),
              2);
    EXPECT_DOUBLE_EQ(FracaoHono(a.Processo), 0.4);
    for (const int d : a.Dividas) {
        EXPECT_EQ(D029(d), 0);
        EXPECT_DOUBLE_EQ(D038(d), 0.25);
    }
    EXPECT_EQ(StatusProcesso(a.Processo), 0);
    EXPECT_EQ(Inteiro(QStringLiteral("select coalesce(ID_CARNE, 0) from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(a.Processo)), 0);
}

// Fees paid with the first instalment count whole only when that
// instalment is paid.
TEST_P(CancelamentoAcordos, HonorariosNaPrimeiraParcela)
{
    for (const auto &[pagas, esperado] : {std::pair{QList<int>{1}, 1.0}, std::pair{QList<int>{2, 3}, 0.0}}) {
        const TAcordo a = Acordo(4, 4, 0, 2, pagas);
        Cancelar(a.Carne, true);
        EXPECT_DOUBLE_EQ(Real(QStringLiteral("select max(FRACAO_HONO) from KOLT_ACORDOS_HISTORICO where REF_ACORDO = %1")
                                  .arg(a.Carne)),
                         esperado);
        EXPECT_DOUBLE_EQ(FracaoHono(a.Processo), 0.2 + 0.8 * esperado);
    }
}

// A settled complementary fees carnê keeps its status and its history, and
// its share still counts; a debt suspended stays suspended.
TEST_P(CancelamentoAcordos, ComplementarQuitadoEDividaSuspensa)
{
    const TAcordo a = Acordo(2, 4, 0, 0);
    const int honorarios = Carne(10, 2, 2, 6, 3);
    Banco().Executar(QStringLiteral("update KOLT_CARNES set CARNE_ANTERIOR = %1 where REFERENCIAL = %2").arg(a.Carne).arg(honorarios));
    dados->HistoricoAcordo(honorarios, a.Dividas.first(), QDate(2022, 2, 1), 1);
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D029 = 6 where D000 = %1").arg(a.Dividas.last()));
    Cancelar(a.Carne, false);
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(honorarios)), 10);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_ACORDOS_HISTORICO"), QStringLiteral("REF_ACORDO = %1").arg(honorarios)), 1);
    EXPECT_DOUBLE_EQ(FracaoHono(a.Processo), 1);
    EXPECT_EQ(D029(a.Dividas.first()), 0);
    EXPECT_EQ(D029(a.Dividas.last()), 6);
}

// A complementary carnê cancelled alone writes its history over the main
// carnê's debts, which stay in the agreement as they were.
TEST_P(CancelamentoAcordos, ComplementarCanceladoSozinho)
{
    const TAcordo a = Acordo(2, 4, 0, 0);
    const int honorarios = Carne(2, 2, 0, 6, 3);
    Banco().Executar(QStringLiteral("update KOLT_CARNES set CARNE_ANTERIOR = %1 where REFERENCIAL = %2").arg(a.Carne).arg(honorarios));
    Cancelar(honorarios, false);
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(honorarios)), 6);
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(a.Carne)), 2);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_ACORDOS_HISTORICO"),
                     QStringLiteral("REF_ACORDO = %1 and REF_DIVIDA in (%2, %3)")
                         .arg(honorarios)
                         .arg(a.Dividas.first())
                         .arg(a.Dividas.last())),
              2);
    for (const int divida : a.Dividas) {
        EXPECT_EQ(Inteiro(QStringLiteral("select D012 from KOLT_LDIVIDA where D000 = %1").arg(divida)), a.Carne);
        EXPECT_EQ(D029(divida), 1);
    }
}

// The recount starts each released debt from nothing, whatever fraction it
// held: one with a fraction from before and one without both end with the
// quarter their cancelled agreement paid.
TEST_P(CancelamentoAcordos, FracaoAnteriorRefeitaDoZero)
{
    const TAcordo a = Acordo(4, 4, 1, 0);
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D038 = 0.5 where D000 = %1").arg(a.Dividas.first()));
    Cancelar(a.Carne, true);
    for (const int d : a.Dividas) {
        EXPECT_DOUBLE_EQ(D038(d), 0.25) << d;
        EXPECT_EQ(D029(d), 0) << d;
    }
}

// A debt cancelled with its agreement changes status once: the update that
// releases it cancels it, with one memory row of its status; the other
// debt of the agreement opens again.
TEST_P(CancelamentoAcordos, DividaCanceladaComOAcordoMudaUmaVez)
{
    const TAcordo a = Acordo(2, 4, 0, 0);
    const int cancelada = a.Dividas.first();
    {
        TTransacao unidade(AliasPadrao);
        EXPECT_TRUE(CancelarDivida(cancelada, QStringLiteral("Teste"), true, true, true, true));
        unidade.Confirmar();
    }
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(a.Carne)), 6);
    EXPECT_EQ(D029(cancelada), 4);
    EXPECT_EQ(D029(a.Dividas.last()), 0);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA_M"),
                     QStringLiteral("CAMPO_CHAVE = %1 and CAMPO = 'D029'").arg(cancelada)),
              1);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA_M"), QStringLiteral("CAMPO_CHAVE = %1 and CAMPO = 'D029' and "
                                                                     "CONTEUDO_MODIFICADO = '1' and VALOR_ATUAL = '4'")
                                                          .arg(cancelada)),
              1);
    EXPECT_EQ(Inteiro(QStringLiteral("select coalesce(D012, 0) from KOLT_LDIVIDA where D000 = %1").arg(cancelada)), 0);
}

// A main carnê with payments is refused unless allowed, a suspended one
// always; nothing is written.
TEST_P(CancelamentoAcordos, RecusasDoCarnePrincipal)
{
    struct TCaso
    {
        int Status;
        QString Mensagem;
    };
    for (const TCaso &caso : {TCaso{4, QStringLiteral("Carnê Principal com Pagamento")},
                              TCaso{12, QStringLiteral("Status inválido para Cancelamento do Carnê Principal")}}) {
        const TAcordo a = Acordo(caso.Status, 4, 1, 3);
        try {
            Cancelar(a.Carne, false);
            ADD_FAILURE() << caso.Status;
        } catch (const EKoltErro &erro) {
            EXPECT_EQ(erro.Mensagem(), caso.Mensagem);
        }
        EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(a.Carne)), caso.Status);
        EXPECT_EQ(D029(a.Dividas.first()), 1);
        EXPECT_DOUBLE_EQ(FracaoHono(a.Processo), 0.2);
    }
}

// The carnê being cancelled is held from the unit's first write: a payment
// posted from another station waits for the cancellation to end.
TEST_P(CancelamentoAcordos, CarneRetidoAteOFimDoCancelamento)
{
    const TAcordo a = Acordo(1, 4, 0, 3);
    TTransacao unidade(AliasPadrao);
    TDepositoJudicial().CancelarAcordo(a.Carne, false, -1, QStringLiteral("Teste"));
    EXPECT_TRUE(OutraConexaoEspera(Banco().Parametros(),
                                   QStringLiteral("update KOLT_CARNES set STATUS = 4 where REFERENCIAL = %1").arg(a.Carne),
                                   [&] { unidade.Confirmar(); }));
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_ACORDOS_HISTORICO where REF_ACORDO = %1").arg(a.Carne)), 2);
}

// A reactivation rebuilds the process's fee fraction from the other
// agreements in its history and its active deposits, and audits itself.
TEST_P(CancelamentoAcordos, ReativacaoRefazHonorariosDoProcesso)
{
    const TAcordo a = Acordo(2, 4, 0, 3);
    const int anterior = Carne(6, 4, 2, 0, 3);
    dados->HistoricoAcordo(anterior, a.Dividas.first(), QDate(2021, 1, 1), 0.5);
    Banco().Executar(QStringLiteral("update KOLT_ACORDOS_HISTORICO set ID_EXECUCAO = %1 where REF_ACORDO = %2")
                         .arg(a.Processo)
                         .arg(anterior));
    dados->Executar(QStringLiteral("insert into KOLT_DEPOSITOS_JUDICIAIS (ID_DEPOSITO_JUDICIAL, ID_EXECUCAO, "
                                   "DT_DEPOSITO_JUDICIAL, VL_DEPOSITO_JUDICIAL, ST_DEPOSITO_JUDICIAL, TP_DEPOSITO_JUDICIAL, "
                                   "FRACAO_HONO, FRACAO_TRAM) values (901, %1, '2022-02-01', 30, 1, 0, 0.2, 0)")
                        .arg(a.Processo));
    {
        TTransacao unidade(AliasPadrao);
        TDepositoJudicial().ReativarAcordo(a.Carne, QStringLiteral("Teste"));
        unidade.Confirmar();
    }
    EXPECT_DOUBLE_EQ(FracaoHono(a.Processo), 0.6);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like '(Teste)Reativou o acordo %1 %'")
                          .arg(a.Carne)),
              1);
}

// With a cancellation formula and no procedure the debts' fractions are
// left to the formula; with the procedure they are replayed from it.
TEST_P(CancelamentoAcordos, FormulaDeCancelamentoEProcedimento)
{
    CarregaParametrosModulo();
    ASSERT_TRUE(ParametroGrava(QStringLiteral("KOLT"), QStringLiteral("FORMCANA"), QStringLiteral("5")));
    TAcordo a = Acordo(4, 4, 1, 3);
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D038 = 0.9 where D000 = %1").arg(a.Dividas.first()));
    Cancelar(a.Carne, true);
    EXPECT_DOUBLE_EQ(D038(a.Dividas.first()), 0.9);
    EXPECT_EQ(D029(a.Dividas.first()), 0);

    CriarProcedimento();
    a = Acordo(4, 4, 1, 3);
    Cancelar(a.Carne, true);
    EXPECT_DOUBLE_EQ(D038(a.Dividas.first()), 0.6);
}

// Court costs spread over the carnê's instalments: the cancellation writes
// the share paid on the costs of the carnê's process and of a process its
// history names, launched up to the carnê's creation; later costs and costs
// paid whole stay as they were.
TEST_P(CancelamentoAcordos, CustasRateadasDosProcessosDoCarne)
{
    const TAcordo a = Acordo(4, 12, 3, 0);
    Banco().Executar(QStringLiteral("update KOLT_CARNES set TRAM = 3 where REFERENCIAL = %1").arg(a.Carne));
    const int outro = Processo(1);
    Banco().Executar(QStringLiteral("insert into KOLT_ACORDOS_HISTORICO (REF_ACORDO, REF_DIVIDA, DATA, USUARIO, ID_EXECUCAO) "
                                    "values (%1, %2, '2022-01-01', 1, %3)")
                         .arg(a.Carne)
                         .arg(a.Dividas.first())
                         .arg(outro));
    const int motivo = dados->MotivoTramitacao(QStringLiteral("Citação"), QStringLiteral("S"), 20.00, 22);
    const int doCarne = dados->Tramitacao(a.Processo, motivo, 20.00, QDate(2021, 6, 1));
    const int doHistorico = dados->Tramitacao(outro, motivo, 20.00, QDate(2021, 7, 1));
    const int depois = dados->Tramitacao(a.Processo, motivo, 20.00, QDate(2022, 3, 1));
    const int paga = dados->Tramitacao(outro, motivo, 20.00, QDate(2021, 8, 1));
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO_TRAMITACAO set FRACAO_PAGA = 1 where ID_TRAMITACAO = %1").arg(paga));
    Cancelar(a.Carne, true);
    const auto fracao = [&](int tramitacao) {
        return Real(QStringLiteral("select coalesce(FRACAO_PAGA, 0) from KOLT_EXECUCAO_TRAMITACAO where ID_TRAMITACAO = %1")
                        .arg(tramitacao));
    };
    EXPECT_DOUBLE_EQ(fracao(doCarne), 0.25);
    EXPECT_DOUBLE_EQ(fracao(doHistorico), 0.25);
    EXPECT_DOUBLE_EQ(fracao(depois), 0.0);
    EXPECT_DOUBLE_EQ(fracao(paga), 1.0);
}

// Inactivating a deposit takes its share out of the debts; the check
// refuses a group with a process in agreement.
TEST_P(DepositosJudiciais, InativacaoRefazAsFracoes)
{
    const int processo = Processo();
    const int divida = Divida(processo, 100);
    Lancar(Deposito(processo, QDate(2022, 3, 1), 20));
    const int id = Lancar(Deposito(processo, QDate(2022, 5, 2), 50));
    EXPECT_DOUBLE_EQ(D038(divida), 0.6);
    TDepositoJudicial depositos;
    EXPECT_TRUE(depositos.CheckInativarDeposito(id).isEmpty());
    {
        TTransacao unidade(AliasPadrao);
        depositos.InativarDepositoJudicial(id);
        unidade.Confirmar();
    }
    EXPECT_EQ(StatusDeposito(id), 0);
    EXPECT_DOUBLE_EQ(D038(divida), 0.2);
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set STATUS = 1 where ID_EXECUCAO = %1").arg(processo));
    EXPECT_EQ(depositos.CheckInativarDeposito(id), QStringLiteral("Existem Execuções em Acordo"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, DepositosJudiciais, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
INSTANTIATE_TEST_SUITE_P(Servidores, CancelamentoAcordos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
