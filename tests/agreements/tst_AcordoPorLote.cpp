#include "AcordoPorLote.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Calculo.h"
#include "CatalogoBanco.h"
#include "ControleProgresso.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Info.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

#include <memory>
#include <utility>

namespace {

class AcordoPorLote : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FDataSessao = Info.Data;
        Info.Data = ServerNow().date();
        AtualizaGenerator(QStringLiteral("KOLT_CARNES_1"), QStringLiteral("KOLT_CARNES"), QStringLiteral("REFERENCIAL"));
        AtualizaGenerator(QStringLiteral("KOLT_PARCELAS_1"), QStringLiteral("KOLT_PARCELAS"), QStringLiteral("REFERENCIAL"));
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
        FDevedor = FDados->Pessoa(QStringLiteral("Devedor do Lote"));
        FOutroDevedor = FDados->Pessoa(QStringLiteral("Outro Devedor"));
        // The debts are updated by a formula that adds nothing.
        Parametro(QStringLiteral("FORMEXEC"), QString::number(FormulaAtualizacao()));
        FOpcoes.MaxParcelas = 2;
        FOpcoes.ValorMinimo = 0;
        FOpcoes.DataInicial = QDate(2026, 1, 5);
        FOpcoes.Vencimentos = TAcordoPorLote::VencimentosParcelas(FOpcoes.DataInicial, 2);
    }
    void TearDown() override
    {
        while (CalculoUsuarios() > 0)
            CalculoFinaliza();
        Info.Data = FDataSessao;
        TesteBancoDividas::TearDown();
    }

    int Divida(double imposto, double taxa, const QString &modulo, const QString &inscricao, int devedor = 0)
    {
        TDividaTeste divida;
        divida.Modulo = modulo;
        divida.Ano = QStringLiteral("2019");
        divida.Inscricao = inscricao;
        divida.Devedor = devedor > 0 ? devedor : FDevedor;
        return FDados->Inscrever(divida, {{imposto, taxa, QDate(2019, 3, 10)}}).Divida;
    }

    void Parametro(const QString &codigo, const QString &valor)
    {
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                    {{QStringLiteral("P"), codigo}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, VALOR, TAMANHO) "
                                   "values ('KOLT', :P, '', 'C', :V, 255)"),
                    {{QStringLiteral("P"), codigo}, {QStringLiteral("V"), valor}});
    }

    // A debt update formula whose outputs are all 0; without comMulta it
    // lacks a required output.
    int FormulaAtualizacao(bool comMulta = true)
    {
        const int codigo = Valor(QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from UVE_FORMULAS_DE_CALCULO")).toInt();
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, TABELA, "
                                   "ATIVO) values (:C, 'KOLT', 'Zero', 2, '', 'KOLT_LDivida', 1)"),
                    {{QStringLiteral("C"), codigo}});
        int ordem = 0;
        for (const char *saida : {"P_MULTA", "P_JUROS", "P_CORRECAO", "P_CORRIGIDO", "P_JUROS_CONT", "P_GARE", "P_GRU",
                                  "P_HONORARIOS"}) {
            if (!comMulta && ordem == 0 && QByteArray(saida) == "P_MULTA") {
                ++ordem;
                continue;
            }
            const int item = Valor(QStringLiteral("select coalesce(max(REF_FORMULA_ITEM), 0) + 1 from UVE_FORMULA")).toInt();
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                       "values (:I, :C, :O, :R, '0')"),
                        {{QStringLiteral("I"), item}, {QStringLiteral("C"), codigo}, {QStringLiteral("O"), ++ordem},
                         {QStringLiteral("R"), QString::fromLatin1(saida)}});
        }
        return codigo;
    }

    QVariant Valor(const QString &sql, const TValoresSQL &valores = {}) { return ValorUnicoSQL(AliasPadrao, sql, valores); }
    QVariant Coluna(int divida, const QString &coluna)
    {
        return Valor(QStringLiteral("select %1 from KOLT_LDIVIDA where D000 = :D").arg(coluna), {{QStringLiteral("D"), divida}});
    }
    QList<QPair<int, double>> Movimentos(int carne)
    {
        QList<QPair<int, double>> movimentos;
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select CONTA, VALOR from KOLT_MOVIMENTOS where REFERENCIAL_CARNE = :C order by CONTA"));
        c.Vincular(QStringLiteral("C"), carne);
        c.Executar();
        while (c.Proximo())
            movimentos.append({c.Valor(0).toInt(), c.Valor(1).toDouble()});
        return movimentos;
    }
    int Contar(const QString &tabela)
    {
        return Valor(QStringLiteral("select count(1) from %1").arg(tabela)).toInt();
    }

    std::unique_ptr<TDadosTeste> FDados;
    int FDevedor = 0;
    int FOutroDevedor = 0;
    QDate FDataSessao;
    TOpcoesAcordoLote FOpcoes;
};

// Each blocking reason is named against its debt; a released seizure and a
// protest already back from the notary do not block.
TEST_P(AcordoPorLote, ValidacaoBloqueia)
{
    const int livre = Divida(100, 0, QStringLiteral("IPTU"), QStringLiteral("7001"));
    const int deposito = Divida(100, 0, QStringLiteral("IPTU"), QStringLiteral("7002"));
    const int futuro = Divida(100, 0, QStringLiteral("IPTU"), QStringLiteral("7003"));
    const int penhorada = Divida(100, 0, QStringLiteral("IPTU"), QStringLiteral("7004"));
    const int liberada = Divida(100, 0, QStringLiteral("IPTU"), QStringLiteral("7005"));
    const int protestada = Divida(100, 0, QStringLiteral("IPTU"), QStringLiteral("7006"));
    const int retornada = Divida(100, 0, QStringLiteral("IPTU"), QStringLiteral("7007"));

    const int execucao = FDados->Execucao(0, QStringLiteral("1"), 2020);
    FDados->AlterarDivida(deposito, QStringLiteral("ID_EXECUCAO"), execucao);
    const QDateTime agora(QDate(2026, 1, 5), QTime(10, 0));
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_DEPOSITOS_JUDICIAIS (ID_DEPOSITO_JUDICIAL, ID_EXECUCAO, DT_DEPOSITO_JUDICIAL, "
                               "VL_DEPOSITO_JUDICIAL, ST_DEPOSITO_JUDICIAL) values (901, :E, :D, 10, 2)"),
                {{QStringLiteral("E"), execucao}, {QStringLiteral("D"), QDateTime(QDate(2020, 1, 1), QTime(0, 0))}});
    // A deposit of another execution, paying a fraction of the debt, dated after now.
    const int outra = FDados->Execucao(0, QStringLiteral("2"), 2020);
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_DEPOSITOS_JUDICIAIS (ID_DEPOSITO_JUDICIAL, ID_EXECUCAO, DT_DEPOSITO_JUDICIAL, "
                               "VL_DEPOSITO_JUDICIAL, ST_DEPOSITO_JUDICIAL) values (902, :E, :F, 10, 1)"),
                {{QStringLiteral("E"), outra}, {QStringLiteral("F"), agora.addDays(1)}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_DEPOSITOS_JUDICIAIS_FRACAO (ID_DEPOSITO_JUDICIAL_FRACAO, ID_DEPOSITO_JUDICIAL, "
                               "ID_DIVIDA) values (1, 902, :D)"),
                {{QStringLiteral("D"), futuro}});
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PENHORA (ID_PENHORA, NR_PENHORA, ANO_PENHORA, ST_PENHORA, TP_PENHORA) "
                                            "values (901, 12, 2025, 0, 0)"), {});
    for (const auto &[divida, libera] : {std::pair{penhorada, 0}, std::pair{liberada, 1}})
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PENHORA_DETALHE (ID_PENHORA, ID_DIVIDA, LIBERAR_ACORDO) "
                                                "values (901, :D, :L)"),
                    {{QStringLiteral("D"), divida}, {QStringLiteral("L"), libera}});
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_PROTESTO (ID_PROTESTO, ID_BANCO, CONTA, TP_LOTE) values (901, 1, '1', 0)"), {});
    const QVariant semRetorno(QMetaType::fromType<QDateTime>());
    int chave = 900;
    for (const auto &[divida, retorno] : {std::pair{protestada, semRetorno},
                                          std::pair{retornada, QVariant(QDateTime(QDate(2025, 5, 1), QTime(0, 0)))}})
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA, ID_PROTESTO, ID_DIVIDA, ID_PESSOA, "
                                   "DT_RETORNO) values (:K, 901, :D, :P, :R)"),
                    {{QStringLiteral("K"), ++chave}, {QStringLiteral("D"), divida}, {QStringLiteral("P"), FDevedor},
                     {QStringLiteral("R"), retorno}});

    const QList<TRecusaAcordoLote> recusas =
        TAcordoPorLote::Validar({livre, deposito, futuro, penhorada, liberada, protestada, retornada}, agora);
    QList<QPair<int, QString>> lidas;
    for (const TRecusaAcordoLote &r : recusas)
        lidas.append({r.Divida, r.Motivo});
    EXPECT_EQ(lidas, (QList<QPair<int, QString>>{
                         {deposito, QStringLiteral("Dívida possui Depósito Judicial em aberto")},
                         {futuro, QStringLiteral("Dívida possui Depósito Judicial lançado com data posterior à criação do acordo")},
                         {penhorada, QStringLiteral("Dívida em penhora e bloqueada para geração de acordo. Lote de Penhora: 12/2025")},
                         {protestada, QStringLiteral("Dívida em protesto")}}));
}

// Grouped: one carnê per inscription and module, its total the sum of the
// group's debts, the first debt's key and debtor, the group's movements;
// a debt without inscription is updated but gets nothing.
TEST_P(AcordoPorLote, AgrupadoPorInscricaoEModulo)
{
    const int a = Divida(100, 20, QStringLiteral("IPTU"), QStringLiteral("7101"));
    const int b = Divida(50, 10, QStringLiteral("IPTU"), QStringLiteral("7101"), FOutroDevedor);
    const int c = Divida(30, 0, QStringLiteral("PONF"), QStringLiteral("7101"));
    const int semInscricao = Divida(40, 0, QStringLiteral("IPTU"), QStringLiteral("7102"));
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D019 = null where D000 = :D"),
                {{QStringLiteral("D"), semInscricao}});

    FOpcoes.Agrupar = true;
    TAcordoPorLote lote(nullptr);
    const TResultadoAcordoLote r = lote.GerarAcordoDivida({b, semInscricao, a, c}, FOpcoes);
    ASSERT_EQ(r.Carnes.size(), 2);
    EXPECT_EQ(r.Ignoradas, 1);
    EXPECT_TRUE(r.Falhas.isEmpty());

    const int iptu = Coluna(a, QStringLiteral("D012")).toInt();
    EXPECT_EQ(Coluna(b, QStringLiteral("D012")).toInt(), iptu);
    const int ponf = Coluna(c, QStringLiteral("D012")).toInt();
    EXPECT_NE(iptu, ponf);
    EXPECT_TRUE(r.Carnes.contains(iptu) && r.Carnes.contains(ponf));
    EXPECT_EQ(Coluna(semInscricao, QStringLiteral("D029")).toInt(), 0);

    TConsulta carne(AliasPadrao);
    carne.Preparar(QStringLiteral("select TOTAL, REFERENCIAL_DADOS, DEVEDOR, VENCIMENTO, COMPETENCIA, AVISO "
                                  "from KOLT_CARNES where REFERENCIAL = :C"));
    carne.Vincular(QStringLiteral("C"), iptu);
    carne.Executar();
    ASSERT_TRUE(carne.Proximo());
    EXPECT_DOUBLE_EQ(carne.Valor(0).toDouble(), 180.0);
    EXPECT_EQ(carne.Valor(1).toInt(), std::min(a, b));
    EXPECT_EQ(carne.Valor(2).toInt(), std::min(a, b) == a ? FDevedor : FOutroDevedor);
    EXPECT_EQ(carne.Valor(3).toDateTime().date(), FOpcoes.DataInicial);
    EXPECT_EQ(carne.Valor(4).toString(), ServerToday().toString(QStringLiteral("yyyy")) + QStringLiteral("00"));
    EXPECT_GT(carne.Valor(5).toInt(), 0);

    // The module's four tax accounts and the fee accounts carry the group's sums.
    EXPECT_EQ(Movimentos(iptu), (QList<QPair<int, double>>{{1, 150.0}, {17, 30.0}}));
    EXPECT_EQ(Movimentos(ponf), (QList<QPair<int, double>>{{5, 30.0}}));

    // The debts' agreement date is the first date; the first instalment
    // falls a month later on a business day.
    EXPECT_EQ(Coluna(a, QStringLiteral("D022")).toDateTime().date(), FOpcoes.DataInicial);
    EXPECT_EQ(Coluna(a, QStringLiteral("D029")).toInt(), 1);
    const QDate primeira =
        Valor(QStringLiteral("select min(VENCIMENTO) from KOLT_PARCELAS where REFERENCIAL_CARNE = :C and PARCELA > 0"),
              {{QStringLiteral("C"), iptu}})
            .toDateTime()
            .date();
    EXPECT_EQ(primeira, QDate(2026, 2, 5));
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select sum(VALOR) from KOLT_PARCELAS where REFERENCIAL_CARNE = :C"),
                           {{QStringLiteral("C"), iptu}}).toDouble(), 180.0);

    // One audit line per debt of the carnê, each with its own reference.
    for (const int divida : {a, b}) {
        const QString linha = QStringLiteral("(Lote)Efetuou acordo para inscrição:7101 Ref Acordo:%1 exec:[%2] div:[%3]")
                                  .arg(iptu)
                                  .arg(Coluna(divida, QStringLiteral("ID_EXECUCAO")).toString())
                                  .arg(divida);
        EXPECT_EQ(Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = :O"),
                        {{QStringLiteral("O"), linha}}).toInt(), 1) << linha.toStdString();
    }
    EXPECT_EQ(Valor(QStringLiteral("select count(distinct REFERENCIAL) from UVE_AUDITORIA where OCORRENCIA like :O"),
                    {{QStringLiteral("O"), QStringLiteral("%Ref Acordo:%1 %").arg(iptu)}}).toInt(), 2);
}

// Without grouping every debt of an inscription gets its own carnê.
TEST_P(AcordoPorLote, SemAgruparUmCarnePorDivida)
{
    const int a = Divida(100, 0, QStringLiteral("IPTU"), QStringLiteral("7201"));
    const int b = Divida(60, 0, QStringLiteral("IPTU"), QStringLiteral("7201"), FOutroDevedor);
    TAcordoPorLote lote(nullptr);
    const TResultadoAcordoLote r = lote.GerarAcordoDivida({a, b}, FOpcoes);
    ASSERT_EQ(r.Carnes.size(), 2);
    const int carneB = Coluna(b, QStringLiteral("D012")).toInt();
    EXPECT_NE(Coluna(a, QStringLiteral("D012")).toInt(), carneB);
    EXPECT_EQ(Valor(QStringLiteral("select DEVEDOR from KOLT_CARNES where REFERENCIAL = :C"), {{QStringLiteral("C"), carneB}}).toInt(),
              FOutroDevedor);
    EXPECT_EQ(Movimentos(carneB), (QList<QPair<int, double>>{{1, 60.0}}));
}

// The carnês are confirmed together: one that fails between two others is
// undone alone, and the others are written once each.
TEST_P(AcordoPorLote, FalhaNoMeioDosCarnes)
{
    const int a = Divida(100, 0, QStringLiteral("IPTU"), QStringLiteral("7501"));
    const int b = Divida(60, 0, QStringLiteral("IPTU"), QStringLiteral("7502"));
    const int c = Divida(70, 0, QStringLiteral("IPTU"), QStringLiteral("7503"));
    // The server refuses the second debt's link to its carnê.
    Banco().Executar(
        QStringLiteral("alter table KOLT_LDIVIDA add constraint CK_LOTE_TESTE check (D012 is null or D000 <> %1)").arg(b));
    const int carnes = Contar(QStringLiteral("KOLT_CARNES"));
    TAcordoPorLote lote(nullptr);
    const TResultadoAcordoLote r = lote.GerarAcordoDivida({a, b, c}, FOpcoes);
    Banco().Executar(QStringLiteral("alter table KOLT_LDIVIDA drop constraint CK_LOTE_TESTE"));
    ASSERT_EQ(r.Falhas.size(), 1) << (r.Falhas.isEmpty() ? std::string() : r.Falhas.first().Motivo.toStdString());
    EXPECT_EQ(r.Carnes.size(), 2);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_CARNES")), carnes + 2);
    EXPECT_GT(Coluna(a, QStringLiteral("D012")).toInt(), 0);
    EXPECT_TRUE(Coluna(b, QStringLiteral("D012")).isNull() || Coluna(b, QStringLiteral("D012")).toInt() == 0);
    EXPECT_GT(Coluna(c, QStringLiteral("D012")).toInt(), 0);
}

// The notice numbers are counted on under one lock while the carnês share a
// transaction. A carnê refused in the middle undoes its chunk, which runs
// again carnê by carnê: the numbers follow the highest one written, none
// taken twice and none skipped, and each carnê keeps its whole split.
TEST_P(AcordoPorLote, NumerosDeAvisoAposFalhaNoMeio)
{
    const int a = Divida(100, 0, QStringLiteral("IPTU"), QStringLiteral("7601"));
    const int b = Divida(60, 0, QStringLiteral("IPTU"), QStringLiteral("7602"));
    const int c = Divida(70.01, 0, QStringLiteral("IPTU"), QStringLiteral("7603"));
    const int avisoAntes = Valor(QStringLiteral("select coalesce(max(AVISO), 0) from KOLT_CARNES")).toInt();
    Banco().Executar(
        QStringLiteral("alter table KOLT_LDIVIDA add constraint CK_LOTE_TESTE check (D012 is null or D000 <> %1)").arg(b));
    const TResultadoAcordoLote r = TAcordoPorLote(nullptr).GerarAcordoDivida({a, b, c}, FOpcoes);
    Banco().Executar(QStringLiteral("alter table KOLT_LDIVIDA drop constraint CK_LOTE_TESTE"));
    ASSERT_EQ(r.Carnes.size(), 2);
    ASSERT_EQ(r.Falhas.size(), 1);

    struct TCaso { int Divida; int Aviso; double Total; };
    const QList<TCaso> casos = {{a, avisoAntes + 1, 100}, {c, avisoAntes + 2, 70.01}};
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.Divida);
        const int carne = Coluna(caso.Divida, QStringLiteral("D012")).toInt();
        const TValoresSQL chave{{QStringLiteral("C"), carne}};
        EXPECT_EQ(Valor(QStringLiteral("select AVISO from KOLT_CARNES where REFERENCIAL = :C"), chave).toInt(), caso.Aviso);
        EXPECT_EQ(Valor(QStringLiteral("select DEVEDOR from KOLT_CARNES where REFERENCIAL = :C"), chave).toInt(), FDevedor);
        EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_PARCELAS where REFERENCIAL_CARNE = :C"), chave).toInt(), 2);
        EXPECT_NEAR(Valor(QStringLiteral("select sum(VALOR) from KOLT_PARCELAS where REFERENCIAL_CARNE = :C"), chave).toDouble(),
                    caso.Total, 0.001);
    }
    EXPECT_EQ(Valor(QStringLiteral("select count(1) from KOLT_CARNES where AVISO > :A"), {{QStringLiteral("A"), avisoAntes}})
                  .toInt(),
              2);
}

// The prescription start moves to the agreement date only when the module
// interrupts it and it lies at most five calendar years back.
TEST_P(AcordoPorLote, InterrupcaoDaPrescricao)
{
    const int ano = ServerToday().year();
    struct TCaso { QString Interrompe; QVariant D074; bool Move; };
    const QList<TCaso> casos = {
        {QStringLiteral("S"), QDateTime(QDate(ano - 5, 1, 1), QTime(0, 0)), true},
        {QStringLiteral("S"), QDateTime(QDate(ano - 6, 12, 31), QTime(0, 0)), false},
        {QStringLiteral("S"), QVariant(QMetaType::fromType<QDateTime>()), false},
        {QStringLiteral("N"), QDateTime(QDate(ano - 1, 6, 1), QTime(0, 0)), false},
    };
    int n = 0;
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(++n);
        Parametro(QStringLiteral("INTPREAC"), caso.Interrompe);
        const int d = Divida(100, 0, QStringLiteral("IPTU"), QStringLiteral("73%1").arg(n));
        FDados->AlterarDivida(d, QStringLiteral("D074"), caso.D074);
        TAcordoPorLote(nullptr).GerarAcordoDivida({d}, FOpcoes);
        const QVariant depois = Coluna(d, QStringLiteral("D074"));
        if (caso.Move)
            EXPECT_EQ(depois.toDateTime().date(), FOpcoes.DataInicial);
        else if (caso.D074.isNull())
            EXPECT_TRUE(depois.isNull());
        else
            EXPECT_EQ(depois.toDateTime(), caso.D074.toDateTime());
    }
}

// A carnê whose split fails leaves nothing of itself: no carnê, link,
// movement or instalment of its group; the other groups are written.
TEST_P(AcordoPorLote, FalhaDeUmGrupoNaoDeixaNada)
{
    const int a = Divida(100, 0, QStringLiteral("IPTU"), QStringLiteral("7401"));
    const int b = Divida(50, 0, QStringLiteral("IPTU"), QStringLiteral("7401"));
    const int c = Divida(70, 0, QStringLiteral("IPTU"), QStringLiteral("7402"));
    const int movimentos = Contar(QStringLiteral("KOLT_MOVIMENTOS"));
    const int carnes = Contar(QStringLiteral("KOLT_CARNES"));
    const int parcelas = Contar(QStringLiteral("KOLT_PARCELAS"));
    FOpcoes.Agrupar = true;
    FOpcoes.Vencimentos.clear();   // nothing to split into: every carnê is refused
    TAcordoPorLote lote(nullptr);
    const TResultadoAcordoLote r = lote.GerarAcordoDivida({a, b, c}, FOpcoes);
    EXPECT_TRUE(r.Carnes.isEmpty());
    EXPECT_EQ(r.Falhas.size(), 2);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_CARNES")), carnes);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_PARCELAS")), parcelas);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_MOVIMENTOS")), movimentos);
    for (const int d : {a, b, c}) {
        EXPECT_EQ(Coluna(d, QStringLiteral("D029")).toInt(), 0);
        EXPECT_TRUE(Coluna(d, QStringLiteral("D012")).isNull() || Coluna(d, QStringLiteral("D012")).toInt() == 0);
    }
    EXPECT_TRUE(TAcordoPorLote::MensagemFinal(r).contains(QStringLiteral("Acordos não feitos por erro: 2.")));
}

// With a formula its total is split and its accounts are the movements: the
// module's and the fees' accounts, then those above 20 with a value. The
// formula engine gives the accounts in cents already.
TEST_P(AcordoPorLote, ContasDaFormula)
{
    const QList<QPair<int, QString>> plano = {{1, QStringLiteral("C_LPRIN")}, {17, QStringLiteral("C_LTAXA")},
                                              {25, QStringLiteral("C_LZERO")}, {26, QStringLiteral("C_LEXTRA")}};
    for (const auto &[conta, variavel] : plano) {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("delete from ZEQ_PLANO_CONTAS where MODULO = 'KOLT' and (CONTA = :C or VARIAVEL = :V)"),
                    {{QStringLiteral("C"), conta}, {QStringLiteral("V"), variavel}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, COMPETENCIA, VARIAVEL, DECIMAIS) "
                                   "values ('KOLT', :C, '', :V, 4)"),
                    {{QStringLiteral("C"), conta}, {QStringLiteral("V"), variavel}});
    }
    const int formula = Valor(QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from UVE_FORMULAS_DE_CALCULO")).toInt();
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, TABELA, ATIVO) "
                               "values (:C, 'KOLT', 'Acordo', 1, '', '', 1)"),
                {{QStringLiteral("C"), formula}});
    const QList<QPair<QString, QString>> linhas = {{QStringLiteral("P_TOTAL"), QStringLiteral("150")},
                                                   {QStringLiteral("C_LPRIN"), QStringLiteral("142.996")},
                                                   {QStringLiteral("C_LTAXA"), QStringLiteral("0.004")},
                                                   {QStringLiteral("C_LZERO"), QStringLiteral("0.004")},
                                                   {QStringLiteral("C_LEXTRA"), QStringLiteral("7")}};
    int ordem = 0;
    for (const auto &[resultado, expressao] : linhas) {
        const int item = Valor(QStringLiteral("select coalesce(max(REF_FORMULA_ITEM), 0) + 1 from UVE_FORMULA")).toInt();
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                   "values (:I, :C, :O, :R, :E)"),
                    {{QStringLiteral("I"), item}, {QStringLiteral("C"), formula}, {QStringLiteral("O"), ++ordem},
                     {QStringLiteral("R"), resultado}, {QStringLiteral("E"), expressao}});
    }
    const int d = Divida(100, 0, QStringLiteral("IPTU"), QStringLiteral("7601"));
    FOpcoes.Formula = formula;
    FOpcoes.MaxParcelas = 1;
    FOpcoes.Vencimentos = TAcordoPorLote::VencimentosParcelas(FOpcoes.DataInicial, 1);
    TAcordoPorLote lote(nullptr);
    const TResultadoAcordoLote r = lote.GerarAcordoDivida({d}, FOpcoes);
    ASSERT_EQ(r.Carnes.size(), 1);
    const int carne = r.Carnes.first();
    EXPECT_EQ(Movimentos(carne), (QList<QPair<int, double>>{{1, 143.0}, {26, 7.0}}));
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select sum(VALOR) from KOLT_PARCELAS where REFERENCIAL_CARNE = :C"),
                           {{QStringLiteral("C"), carne}}).toDouble(), 150.0);
}

// A failing update ends the run before any carnê is written.
TEST_P(AcordoPorLote, AtualizacaoFalhaNadaGrava)
{
    const int a = Divida(100, 0, QStringLiteral("IPTU"), QStringLiteral("7501"));
    const int carnes = Contar(QStringLiteral("KOLT_CARNES"));
    Parametro(QStringLiteral("FORMEXEC"), QString::number(FormulaAtualizacao(false)));
    TAcordoPorLote lote(nullptr);
    try {
        lote.GerarAcordoDivida({a}, FOpcoes);
        ADD_FAILURE() << "a atualização devia falhar";
    } catch (const EKoltErro &erro) {
        EXPECT_TRUE(erro.Mensagem().startsWith(QStringLiteral("Erro na atualização da(s) divida(s) %1").arg(a)));
    }
    EXPECT_EQ(Contar(QStringLiteral("KOLT_CARNES")), carnes);
    EXPECT_EQ(Coluna(a, QStringLiteral("D029")).toInt(), 0);
}

// A progress bar that, once the first carnê is done, lets another station
// write: what another clerk does while the batch runs over its list.
class TProgressoOutraEstacao : public IControleProgresso
{
public:
    TProgressoOutraEstacao(TParametrosConexao parametros, QStringList sqls)
        : FParametros(std::move(parametros))
        , FSqls(std::move(sqls))
    {
    }
    void InitProgress(int, const QString &, bool) override {}
    void UpdateProgress(const QString &) override
    {
        if (!FSqls.isEmpty())
            ExecutarEmOutraConexao(FParametros, std::exchange(FSqls, {}));
    }
    void EndProgress() override {}

private:
    TParametrosConexao FParametros;
    QStringList FSqls;
};

// Debts another station put in an agreement, paid or cancelled after the
// batch read its list are refused with their reasons and listed, and keep
// what that station wrote: no debt gets a second carnê. A group's debts
// still open get their carnê without the one that changed.
TEST_P(AcordoPorLote, DividasAlteradasDepoisDaLista)
{
    const int aberta = Divida(100, 0, QStringLiteral("IPTU"), QStringLiteral("7801"));
    const int acordada = Divida(60, 0, QStringLiteral("IPTU"), QStringLiteral("7802"));
    const int paga = Divida(70, 0, QStringLiteral("IPTU"), QStringLiteral("7803"));
    const int cancelada = Divida(80, 0, QStringLiteral("IPTU"), QStringLiteral("7804"));
    const int grupoAberta = Divida(90, 0, QStringLiteral("IPTU"), QStringLiteral("7805"));
    const int grupoPaga = Divida(20, 0, QStringLiteral("IPTU"), QStringLiteral("7805"));
    const int outroAcordo = Valor(QStringLiteral("select max(REFERENCIAL) from KOLT_CARNES")).toInt();
    ASSERT_GT(outroAcordo, 0);
    const int carnes = Contar(QStringLiteral("KOLT_CARNES"));

    const QString muda = QStringLiteral("update KOLT_LDIVIDA set %1 where D000 = %2");
    TProgressoOutraEstacao outra(Banco().Parametros(),
                                 {muda.arg(QStringLiteral("D029 = 1, D012 = %1").arg(outroAcordo)).arg(acordada),
                                  muda.arg(QStringLiteral("D029 = 3")).arg(paga),
                                  muda.arg(QStringLiteral("D029 = 4")).arg(cancelada),
                                  muda.arg(QStringLiteral("D029 = 3")).arg(grupoPaga)});
    FOpcoes.Agrupar = true;
    const TResultadoAcordoLote r =
        TAcordoPorLote(&outra).GerarAcordoDivida({aberta, acordada, paga, cancelada, grupoAberta, grupoPaga}, FOpcoes);

    ASSERT_EQ(r.Carnes.size(), 2);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_CARNES")), carnes + 2);
    QStringList motivos;
    for (const TRecusaLote &f : r.Falhas)
        motivos.append(f.Motivo);
    EXPECT_EQ(motivos, (QStringList{QStringLiteral("A dívida %1 já está no acordo %2.").arg(acordada).arg(outroAcordo),
                                    QStringLiteral("A dívida %1 mudou de situação (agora: Quitado).").arg(paga),
                                    QStringLiteral("A dívida %1 mudou de situação (agora: Cancelado).").arg(cancelada),
                                    QStringLiteral("A dívida %1 mudou de situação (agora: Quitado).").arg(grupoPaga)}));

    struct TCaso { int Divida; int Status; int Carne; };
    const int doGrupo = Coluna(grupoAberta, QStringLiteral("D012")).toInt();
    const QList<TCaso> casos = {{aberta, 1, r.Carnes.value(0)}, {acordada, 1, outroAcordo}, {paga, 3, 0},
                                {cancelada, 4, 0},              {grupoAberta, 1, r.Carnes.value(1)}, {grupoPaga, 3, 0}};
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.Divida);
        EXPECT_EQ(Coluna(caso.Divida, QStringLiteral("D029")).toInt(), caso.Status);
        EXPECT_EQ(Coluna(caso.Divida, QStringLiteral("coalesce(D012, 0)")).toInt(), caso.Carne);
        // The batch's audit names only the debts it linked.
        EXPECT_EQ(Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like :O"),
                        {{QStringLiteral("O"), QStringLiteral("(Lote)%div:[%1]").arg(caso.Divida)}}).toInt(),
                  caso.Carne == r.Carnes.value(0) || caso.Carne == r.Carnes.value(1) ? 1 : 0);
    }
    // The group's carnê holds only the debt still open.
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select TOTAL from KOLT_CARNES where REFERENCIAL = :C"),
                           {{QStringLiteral("C"), doGrupo}}).toDouble(), 90.0);
    EXPECT_EQ(Movimentos(doGrupo), (QList<QPair<int, double>>{{1, 90.0}}));
}

// An agreement of nothing, or of less, is refused with its reason and
// nothing of it is written; the others go on.
TEST_P(AcordoPorLote, TotalZeroOuNegativoRecusado)
{
    const int aberta = Divida(100, 0, QStringLiteral("IPTU"), QStringLiteral("7901"));
    const int zero = Divida(0, 0, QStringLiteral("IPTU"), QStringLiteral("7902"));
    const int negativa = Divida(-50, 0, QStringLiteral("IPTU"), QStringLiteral("7903"));
    const int carnes = Contar(QStringLiteral("KOLT_CARNES"));
    const int parcelas = Contar(QStringLiteral("KOLT_PARCELAS"));

    const TResultadoAcordoLote r = TAcordoPorLote(nullptr).GerarAcordoDivida({aberta, zero, negativa}, FOpcoes);

    ASSERT_EQ(r.Carnes.size(), 1);
    EXPECT_EQ(Coluna(aberta, QStringLiteral("D012")).toInt(), r.Carnes.first());
    EXPECT_EQ(Contar(QStringLiteral("KOLT_CARNES")), carnes + 1);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_PARCELAS")), parcelas + 2);
    ASSERT_EQ(r.Falhas.size(), 2);
    for (const TRecusaLote &f : r.Falhas)
        EXPECT_EQ(f.Motivo, QStringLiteral("O valor do acordo deve ser maior que zero."));
    for (const int divida : {zero, negativa}) {
        SCOPED_TRACE(divida);
        EXPECT_EQ(Coluna(divida, QStringLiteral("D029")).toInt(), 0);
        EXPECT_EQ(Coluna(divida, QStringLiteral("coalesce(D012, 0)")).toInt(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, AcordoPorLote, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
