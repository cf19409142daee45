#include "AcessosTeste.h"
#include "AcoesDivida.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DepositoJudicial.h"
#include "DepositosJudiciais.h"
#include "Dialogos.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "JanelaProcessoTeste.h"
#include "ProcessoOcorrencia.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QQueue>
#include <QSet>
#include <QString>

#include <functional>

namespace {

// The process dialog answering from a script; confirms a process unless
// told otherwise.
class TProcessoRoteiro : public TJanelaProcessoTeste
{
public:
    bool aceitar = true;

protected:
    TRespostaProcesso Padrao(const TPedidoProcesso &pedido) override
    {
        TRespostaProcesso resposta = Aceita(QStringLiteral("123"), QStringLiteral("2026"),
                                            QDateTime(QDate(2026, 3, 2), QTime(10, 0)), pedido.Historico);
        resposta.Aceito = aceitar;
        return resposta;
    }
};

class AcoesDivida : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        dialogos.Estrito = true;   // the logic shows nothing it was not asked to
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        RegistrarDepositoJudicial();
        // Every action asks for its process.
        Parametro(QStringLiteral("PROCESSO"), QStringLiteral("0"));
    }
    void TearDown() override
    {
        TFabrica<IDepositoJudicial>::Remover();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    void Parametro(const QString &codigo, const QString &valor)
    {
        Banco().Executar(
            QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = '%1'").arg(codigo));
        if (!valor.isNull())
            Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, "
                                            "TAMANHO, DECIMAIS, VALOR) values ('KOLT', '%1', '', 'C', 10, 0, '%2')")
                                 .arg(codigo, valor));
    }

    int Divida(int status, const QString &ajuizamento = QStringLiteral("N"), int execucao = 0)
    {
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2022");
        divida.Inscricao = QStringLiteral("INSC-%1").arg(++FInscricoes);
        divida.Status = status;
        divida.Ajuizamento = ajuizamento;
        divida.Execucao = execucao;
        return TDadosTeste(AliasPadrao).Divida(divida, 100.0);
    }

    // The register's row of the debt.
    TDividaAcao Linha(int divida, const QString &situacao = QString())
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select D000, D001, D012, D016, D019, D029, D038, ID_EXECUCAO from KOLT_LDIVIDA "
                                  "where D000 = :D"));
        c.Vincular(QStringLiteral("D"), divida);
        c.Executar();
        EXPECT_TRUE(c.Proximo());
        TDividaAcao linha;
        linha.Divida = c.Valor(0).toInt();
        linha.Modulo = c.Valor(1).toString().trimmed();
        linha.Acordo = c.Valor(2).toInt();
        linha.Ajuizamento = c.Valor(3).toString().trimmed();
        linha.Inscricao = c.Valor(4).toString().trimmed();
        linha.Status = c.Valor(5).toInt();
        linha.FracaoPaga = c.Valor(6).toDouble();
        linha.Execucao = c.Valor(7).toInt();
        linha.SituacaoExibida = situacao;
        return linha;
    }
    QList<TDividaAcao> Linhas(const QList<int> &dividas)
    {
        QList<TDividaAcao> linhas;
        for (int divida : dividas)
            linhas.append(Linha(divida));
        return linhas;
    }

    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }
    int Status(int divida) { return Inteiro(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(divida)); }
    int StatusCarne(int carne)
    {
        return Inteiro(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(carne));
    }
    int Ocorrencias(int origem, int motivo)
    {
        return Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1 and MOTIVO = %2")
                           .arg(origem)
                           .arg(motivo));
    }
    // The occurrences of that origin are refused by the database from now on.
    void RecusarOcorrencias(int origem, int motivo)
    {
        Banco().Executar(QStringLiteral("alter table UVE_OCORRENCIAS add constraint TESTE_RECUSA check "
                                        "(not (REF_ORIGEM = %1 and MOTIVO = %2))")
                             .arg(origem)
                             .arg(motivo));
    }

    TDialogosTeste dialogos;
    TProcessoRoteiro processo;
    // The clerk holds the key of every status action.
    TAcessosTeste acessos{{QStringLiteral("KOLT_GERE_CADCA"), QStringLiteral("KOLT_GERE_SUDCA"),
                           QStringLiteral("KOLT_GERE_REDCA"), QStringLiteral("KOLT_GERE_REDAL"),
                           QStringLiteral("KOLT_GERE_ATORI"), QStringLiteral("KOLT_GERE_QUITPRO"),
                           QStringLiteral("KOLT_GERE_FRAPAG")}};
    TdmAcoesDivida acoes;
    TInfo FInfo;
    int FInscricoes = 0;
};

template <class F>
QString Recusa(F &&acao)
{
    try {
        acao();
    } catch (const EKoltErro &erro) {
        return erro.Mensagem();
    }
    return QString();
}

const TRespostasCancelamento cancelarSemPerguntas{true, 0, 0};

// ---- Cancel

// A single debt in agreement or suspended is refused at the first check,
// before any question; no process is asked and nothing is written.
TEST_P(AcoesDivida, CancelamentoUnicoRecusaAcordoESuspensa)
{
    for (int status : {1, 6}) {
        const int divida = Divida(status);
        const QString msg = Recusa([&] {
            acoes.CancelarDividas({Linha(divida)}, false, false, {true, IDialogos::mrSim, IDialogos::mrSim});
        });
        EXPECT_EQ(msg, TdmAcoesDivida::AvisoCancelamento(false)) << status;
        EXPECT_EQ(Status(divida), status);
    }
    EXPECT_TRUE(processo.pedidos.isEmpty());
    EXPECT_EQ(TdmAcoesDivida::AvisoCancelamento(true),
              QStringLiteral("Dívidas com status Em Ajuizamento\nou Em Execução ou já canceladas não serão canceladas."));
}

// In batch, debts in agreement or suspended go only when the clerk said
// yes to their question; the open one always goes.
TEST_P(AcoesDivida, CancelamentoEmLoteSegueAsRespostas)
{
    struct TCaso {
        int acordo, suspensa;
        int esperadoAcordo, esperadoSuspensa;
    };
    for (const TCaso &caso : {TCaso{IDialogos::mrSim, IDialogos::mrSim, 4, 4}, TCaso{IDialogos::mrNao, IDialogos::mrNao, 1, 6},
                              TCaso{IDialogos::mrSim, IDialogos::mrNao, 4, 6}}) {
        const int aberta = Divida(0);
        const int emAcordo = Divida(0);
        const TAcordoTeste acordo =
            TDadosTeste(AliasPadrao).Acordo({emAcordo}, {50.0, 50.0}, 2, 1, QDate(2025, 1, 10));
        const int suspensa = Divida(6);
        EXPECT_TRUE(acoes.CancelarDividas(Linhas({aberta, emAcordo, suspensa}), true, false,
                                          {true, caso.acordo, caso.suspensa}));
        EXPECT_EQ(Status(aberta), 4);
        EXPECT_EQ(Status(emAcordo), caso.esperadoAcordo);
        EXPECT_EQ(Status(suspensa), caso.esperadoSuspensa);
        EXPECT_EQ(StatusCarne(acordo.Carne), caso.esperadoAcordo == 4 ? 6 : 2);
        EXPECT_EQ(Ocorrencias(aberta, 120), 1);
        EXPECT_EQ(Ocorrencias(suspensa, 120), caso.esperadoSuspensa == 4 ? 1 : 0);
        EXPECT_TRUE(acoes.Log().isEmpty());
    }
    EXPECT_EQ(acoes.TituloAviso(), QStringLiteral("Cancelar Dívida"));
    EXPECT_TRUE(acoes.Aviso().contains(QStringLiteral("Total de dívidas canceladas: 2\r"
                                                      "Total de dívidas ignoradas: 1")));
}

// No to the confirmation, and a compulsory process left without OK: the
// refusal's text, and nothing written.
TEST_P(AcoesDivida, CancelamentoAbortadoNaoGravaNada)
{
    const int divida = Divida(0);
    EXPECT_EQ(Recusa([&] { acoes.CancelarDividas({Linha(divida)}, false, false, {false, 0, 0}); }),
              QStringLiteral("Cancelamento abortado pelo usuário!"));
    EXPECT_TRUE(processo.pedidos.isEmpty());

    Parametro(QStringLiteral("PROC_DAT"), QStringLiteral("0"));
    processo.aceitar = false;
    EXPECT_EQ(Recusa([&] { acoes.CancelarDividas({Linha(divida)}, false, false, cancelarSemPerguntas); }),
              QStringLiteral("Dívida não pode ser cancelada!\nPreenchimento do processo é obrigatório!"));
    ASSERT_EQ(processo.pedidos.size(), 1);
    EXPECT_TRUE(processo.pedidos.first().Obrigatorio);
    EXPECT_EQ(processo.pedidos.first().Assunto, 120);
    EXPECT_EQ(Status(divida), 0);
    EXPECT_EQ(Ocorrencias(divida, 120), 0);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA_M where CAMPO_CHAVE = %1").arg(divida)), 0);
}

// A debt whose occurrence fails after its agreement was cancelled is
// logged and left whole, agreement included; the next debt is cancelled.
TEST_P(AcoesDivida, CancelamentoQueFalhaDeixaDividaEAcordoInteiros)
{
    const int emAcordo = Divida(0);
    const TAcordoTeste acordo = TDadosTeste(AliasPadrao).Acordo({emAcordo}, {50.0, 50.0}, 2, 1, QDate(2025, 1, 10));
    const int aberta = Divida(0);
    RecusarOcorrencias(emAcordo, 120);

    EXPECT_TRUE(acoes.CancelarDividas(Linhas({emAcordo, aberta}), true, false,
                                      {true, IDialogos::mrSim, IDialogos::mrNao}));
    EXPECT_EQ(Status(emAcordo), 1);
    EXPECT_EQ(StatusCarne(acordo.Carne), 2);
    EXPECT_EQ(Status(aberta), 4);
    ASSERT_EQ(acoes.Log().size(), 1);
    EXPECT_EQ(acoes.Log().first().Divida, emAcordo);
    EXPECT_EQ(acoes.Log().first().Motivo, QStringLiteral("Acordo inválido"));
    EXPECT_EQ(acoes.TituloLog(), QStringLiteral("Dívidas não canceladas"));
}

// ---- Return to the origin module

// The debt goes back: history row, memory "4", details excluded, its
// origin instalments open again and their carnê derived from them.
TEST_P(AcoesDivida, RetornoAoModuloOrigem)
{
    TDividaTeste nova;
    nova.Ano = QStringLiteral("2021");
    nova.Inscricao = QStringLiteral("01.02.003");
    const TInscricaoTeste inscricao = TDadosTeste(AliasPadrao).Inscrever(
        nova, {{60.0, 10.0, QDate(2021, 3, 10)}, {60.0, 10.0, QDate(2021, 4, 10)}});
    const int divida = inscricao.Divida;

    EXPECT_TRUE(acoes.VoltarAoModuloOrigem({Linha(divida)}, false, true));
    EXPECT_EQ(Status(divida), 4);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA_M where CAMPO_CHAVE = %1 and CAMPO = 'D029' "
                                     "and VALOR_ATUAL = '4'")
                          .arg(divida)),
              1);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_DETALHE where REF_LDIVIDA = %1 and STATUS <> 2").arg(divida)), 0);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA_HISTORICO where ID_DIVIDA = %1 and "
                                     "ID_ORIGEM = '01.02.003' and MODULO = 'IPTU' and ID_USUARIO = 31")
                          .arg(divida)),
              1);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from IPTU_PARCELAS where REFERENCIAL_CARNE = %1 and STATUS <> 0")
                          .arg(inscricao.Carne)),
              0);
    // Printed again: its instalments are all open.
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from IPTU_CARNES where REFERENCIAL = %1").arg(inscricao.Carne)), 2);
    EXPECT_EQ(Ocorrencias(divida, 120), 1);
}

// A traffic fine's debt sets its fine open again; no carnê is looked for.
TEST_P(AcoesDivida, RetornoDeMultaReabreAMulta)
{
    TDadosTeste dados(AliasPadrao);
    const int multa = dados.Multa(0, QStringLiteral("ABC1234"), QDate(2024, 5, 1), 130.0);
    Banco().Executar(QStringLiteral("update WEXL_MULTAS set ST_MULTA = 4 where ID_MULTA = %1").arg(multa));
    TDividaTeste nova;
    nova.Modulo = QStringLiteral("WEXL");
    nova.Ano = QStringLiteral("2024");
    const int divida = dados.Divida(nova, 130.0);
    dados.Detalhe(divida, multa, 1, {0, 130.0, QDate(2024, 6, 1)});

    EXPECT_TRUE(acoes.VoltarAoModuloOrigem({Linha(divida)}, false, true));
    EXPECT_EQ(Inteiro(QStringLiteral("select ST_MULTA from WEXL_MULTAS where ID_MULTA = %1").arg(multa)), 0);
    EXPECT_EQ(Status(divida), 4);
}

// In batch the debts go back in chunks: a debt that fails undoes only
// itself, and each debt that stays is logged once, though its chunk ran
// again after the failure.
TEST_P(AcoesDivida, RetornoEmLoteFalhaDeUmaDividaSoADesfaz)
{
    const int fica = Divida(2, QStringLiteral("S"));
    const int falha = Divida(0);
    const int volta = Divida(0);
    Banco().Executar(QStringLiteral("alter table UVE_OCORRENCIAS add constraint TESTE_RECUSA check "
                                    "(not (REF_ORIGEM = %1 and MOTIVO = 120))")
                         .arg(falha));

    acoes.VoltarAoModuloOrigem(Linhas({fica, falha, volta}), true, true);
    QStringList motivosFica;
    int linhasFalha = 0;
    for (const TLinhaLogAcao &linha : acoes.Log()) {
        if (linha.Divida == fica)
            motivosFica.append(linha.Motivo);
        linhasFalha += linha.Divida == falha ? 1 : 0;
        EXPECT_NE(linha.Divida, volta);
    }
    EXPECT_FALSE(motivosFica.isEmpty());
    EXPECT_EQ(motivosFica.size(), QSet<QString>(motivosFica.cbegin(), motivosFica.cend()).size());
    EXPECT_EQ(linhasFalha, 1);
    EXPECT_EQ(Status(fica), 2);
    EXPECT_EQ(Status(falha), 0);
    EXPECT_EQ(Status(volta), 4);
    EXPECT_EQ(Ocorrencias(volta, 120), 1);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA_HISTORICO where ID_DIVIDA = %1").arg(falha)), 0);
}

// In batch every failing reason of a debt is a row of its own; the result
// is true although no debt went back, since the rows differ from the debts.
TEST_P(AcoesDivida, RetornoEmLoteListaCadaMotivo)
{
    const int divida = Divida(2, QStringLiteral("S"));
    TDadosTeste(AliasPadrao).AlterarDivida(divida, QStringLiteral("D038"), 0.5);
    TDadosTeste(AliasPadrao).Detalhe(divida, 900001, 1, {10.0, 0, QDate(2022, 1, 1)}, 1);

    EXPECT_TRUE(acoes.VoltarAoModuloOrigem({Linha(divida, QStringLiteral("Aguardando Protesto"))}, true, true));
    QStringList motivos;
    for (const TLinhaLogAcao &linha : acoes.Log()) {
        EXPECT_EQ(linha.Divida, divida);
        motivos.append(linha.Motivo);
    }
    EXPECT_EQ(motivos, (QStringList{QStringLiteral("Dívida com status Em Execução"), QStringLiteral("Dívida com fração de pagamento"),
                                    QStringLiteral("Dívida em execução"), QStringLiteral("Dívida com parcelas inativas"),
                                    QStringLiteral("Dívida aguardando protesto")}));
    EXPECT_EQ(acoes.TituloLog(), QStringLiteral("Dívidas não retornadas"));
    EXPECT_EQ(Status(divida), 2);

    // Single mode shows the same checks together, before any question.
    const QString msg =
        Recusa([&] { acoes.ConferirRetorno(Linha(divida, QStringLiteral("Aguardando Protesto"))); });
    EXPECT_EQ(msg.count(u'\n'), 4);
    EXPECT_TRUE(msg.startsWith(QStringLiteral("A dívida não pode voltar ao módulo de origem com o status ")));
}

// ---- Reactivation and suspension

// Kind 2 reactivates the suspended debts only: the cancelled one is left
// as it is and not logged.
TEST_P(AcoesDivida, ReativacaoSomenteSuspensas)
{
    const int cancelada = Divida(4);
    const int suspensa = Divida(6);
    acoes.ReativarDividas(Linhas({cancelada, suspensa}), true, false, true, 2);
    EXPECT_EQ(Status(cancelada), 4);
    EXPECT_EQ(Status(suspensa), 0);
    EXPECT_TRUE(acoes.Log().isEmpty());
    EXPECT_EQ(Ocorrencias(suspensa, 121), 1);
    EXPECT_EQ(Ocorrencias(cancelada, 121), 0);
}

// Suspending a debt in agreement with yes to the agreement question puts
// the agreement carnê and its complementary carnês at 12.
TEST_P(AcoesDivida, SuspensaoLevaOAcordo)
{
    TDadosTeste dados(AliasPadrao);
    const int divida = Divida(0);
    const TAcordoTeste acordo = dados.Acordo({divida}, {50.0, 50.0}, 2, 1, QDate(2025, 1, 10));
    TCarneTeste complemento;
    complemento.Modulo = QStringLiteral("KOLT");
    complemento.Dados = divida;
    complemento.Status = 2;
    const int complementar = dados.Carne(complemento);
    const int alheio = dados.Carne(complemento);
    Banco().Executar(QStringLiteral("update KOLT_CARNES set CARNE_ANTERIOR = %1 where REFERENCIAL = %2")
                         .arg(acordo.Carne)
                         .arg(complementar));

    EXPECT_TRUE(acoes.SuspenderDividas({Linha(divida)}, false, QStringLiteral("KOLT_DIVIDA"), false,
                                       {true, IDialogos::mrSim}));
    EXPECT_EQ(Status(divida), 6);
    EXPECT_EQ(StatusCarne(acordo.Carne), 12);
    EXPECT_EQ(StatusCarne(complementar), 12);
    EXPECT_EQ(StatusCarne(alheio), 2);
    EXPECT_EQ(Ocorrencias(divida, 122), 1);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from KOLT_LDIVIDA_M where CAMPO_CHAVE = %1 and CAMPO = 'D029' "
                                     "and VALOR_ATUAL = '6' and CONTEUDO_MODIFICADO = '1'")
                          .arg(divida)),
              1);
}

// ---- Debts changed since the list was read

// Each batch action runs over the register's rows as they were read: a debt
// another station paid since keeps its status and is logged with it; the
// other debt of the list takes the action.
TEST_P(AcoesDivida, LoteRecusaDividaAlteradaDepoisDaLista)
{
    struct TCaso {
        const char *nome;
        int listada;      // the debts' status when the list was read
        int depois;       // the status the action gives
        std::function<void(const QList<TDividaAcao> &)> acao;
    };
    const TCaso casos[] = {
        {"cancelamento", 0, 4, [&](const QList<TDividaAcao> &l) { acoes.CancelarDividas(l, true, false, cancelarSemPerguntas); }},
        {"suspensão", 0, 6,
         [&](const QList<TDividaAcao> &l) {
             acoes.SuspenderDividas(l, true, QStringLiteral("KOLT_DIVIDA"), false, {true, IDialogos::mrSim});
         }},
        {"reativação", 4, 0, [&](const QList<TDividaAcao> &l) { acoes.ReativarDividas(l, true, false, true, 1); }},
        {"retorno à origem", 0, 4, [&](const QList<TDividaAcao> &l) { acoes.VoltarAoModuloOrigem(l, true, true); }},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int segue = Divida(caso.listada);
        const int paga = Divida(caso.listada);
        const QList<TDividaAcao> lista = Linhas({segue, paga});
        ExecutarEmOutraConexao(Banco().Parametros(),
                               {QStringLiteral("update KOLT_LDIVIDA set D029 = 3 where D000 = %1").arg(paga)});
        caso.acao(lista);
        EXPECT_EQ(Status(segue), caso.depois);
        EXPECT_EQ(Status(paga), 3);
        EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1").arg(paga)), 0);
        ASSERT_EQ(acoes.Log().size(), 1);
        EXPECT_EQ(acoes.Log().first().Divida, paga);
        EXPECT_EQ(acoes.Log().first().Motivo, QStringLiteral("A dívida %1 mudou de situação (agora: Quitado).").arg(paga));
    }
}

// ---- Settlement by process

TEST_P(AcoesDivida, QuitacaoPorProcessoERecusas)
{
    const int emAcordo = Divida(1);
    EXPECT_EQ(Recusa([&] { acoes.QuitarPorProcesso({Linha(emAcordo)}, QDate(), true); }),
              QStringLiteral("Apenas dividas em aberto podem ser quitadas por processo!"));
    EXPECT_EQ(Recusa([&] { acoes.QuitarPorProcesso({}, QDate(), true); }), QStringLiteral("Não há dívida selecionada!"));

    // The auction limit counts only when the parameter exists.
    const int divida = Divida(0);
    const QDate leilao = ServerNow().date().addDays(2);
    Parametro(QStringLiteral("QUITLEIL"), QStringLiteral("5"));
    EXPECT_TRUE(Recusa([&] { acoes.QuitarPorProcesso({Linha(divida)}, leilao, true); })
                    .startsWith(QStringLiteral("A Quitação não pode ser realizada, pois a data limite era ")));
    EXPECT_EQ(Status(divida), 0);
    Parametro(QStringLiteral("QUITLEIL"), QString());
    EXPECT_TRUE(acoes.QuitarPorProcesso({Linha(divida)}, leilao, true));
    EXPECT_EQ(Status(divida), 3);
    EXPECT_EQ(Ocorrencias(divida, 215), 1);
    ASSERT_FALSE(processo.pedidos.isEmpty());
    EXPECT_EQ(processo.pedidos.last().Historico,
              QStringLiteral("Quitou essa divida de forma manual mediante processo.\r\r"));

    // Reverted once; a second reversal finds no settlement newer than it.
    EXPECT_TRUE(acoes.ReverterQuitacaoPorProcesso({Linha(divida)}, true));
    EXPECT_EQ(Status(divida), 0);
    EXPECT_EQ(Ocorrencias(divida, 216), 1);
    Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D029 = 3 where D000 = %1").arg(divida));
    EXPECT_EQ(Recusa([&] { acoes.ReverterQuitacaoPorProcesso({Linha(divida)}, true); }),
              QStringLiteral("Somente dívidas quitadas manualmente por processo podem ser revertidas!"));
}

// The settlement of the last open debt of an execution settles the
// execution; when the execution's occurrence fails, nothing stays.
TEST_P(AcoesDivida, QuitacaoPorProcessoEmUmaTransacao)
{
    const int execucao = TDadosTeste(AliasPadrao).Execucao(0, QStringLiteral("100"), 2024);
    const int divida = Divida(0, QStringLiteral("S"), execucao);
    RecusarOcorrencias(execucao, 139);

    EXPECT_EQ(Recusa([&] { acoes.QuitarPorProcesso({Linha(divida)}, QDate(), true); }),
              QStringLiteral("Falha na quitação da divida!"));
    EXPECT_EQ(Status(divida), 0);
    EXPECT_EQ(Ocorrencias(divida, 215), 0);
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(execucao)), 0);

    Banco().Executar(QStringLiteral("alter table UVE_OCORRENCIAS drop constraint TESTE_RECUSA"));
    EXPECT_TRUE(acoes.QuitarPorProcesso({Linha(divida)}, QDate(), true));
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(execucao)), 3);
    EXPECT_EQ(Ocorrencias(execucao, 139), 1);
}

// ---- Rights

// Each action checks its own key when called, not only through the menu:
// without it (the other keys held) it is refused before the process is
// asked and nothing is written.
TEST_P(AcoesDivida, CadaAcaoConfereSuaChave)
{
    const int aberta = Divida(0);
    const int cancelada = Divida(4);
    const int quitada = Divida(3);
    struct TCaso
    {
        QString chave;
        int divida;
        std::function<void()> acao;
    };
    const QList<TCaso> casos{
        {QStringLiteral("KOLT_GERE_CADCA"), aberta,
         [&] { acoes.CancelarDividas({Linha(aberta)}, true, false, cancelarSemPerguntas); }},
        {QStringLiteral("KOLT_GERE_SUDCA"), aberta,
         [&] { acoes.SuspenderDividas({Linha(aberta)}, false, QStringLiteral("KOLT_DIVIDA"), false, {true, 0}); }},
        {QStringLiteral("KOLT_GERE_REDCA"), cancelada,
         [&] { acoes.ReativarDividas({Linha(cancelada)}, false, false, true, -1); }},
        {QStringLiteral("KOLT_GERE_REDAL"), cancelada,
         [&] { acoes.ReativarDividas({Linha(cancelada)}, true, false, true, -1); }},
        {QStringLiteral("KOLT_GERE_ATORI"), aberta, [&] { acoes.VoltarAoModuloOrigem({Linha(aberta)}, true, true); }},
        {QStringLiteral("KOLT_GERE_QUITPRO"), aberta, [&] { acoes.QuitarPorProcesso({Linha(aberta)}, QDate(), true); }},
        {QStringLiteral("KOLT_GERE_QUITPRO"), quitada,
         [&] { acoes.ReverterQuitacaoPorProcesso({Linha(quitada)}, true); }},
        {QStringLiteral("KOLT_GERE_FRAPAG"), aberta, [&] { acoes.RecalcularFracaoPaga({Linha(aberta)}, true); }},
    };
    const QStringList todas = acessos.chaves;
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.chave.toStdString());
        const int status = Status(caso.divida);
        acessos.chaves.removeAll(caso.chave);
        EXPECT_EQ(Recusa(caso.acao), QStringLiteral("Usuário sem permissão para esta operação."));
        acessos.chaves = todas;
        EXPECT_TRUE(processo.pedidos.isEmpty());
        EXPECT_EQ(Status(caso.divida), status);
        EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1").arg(caso.divida)), 0);
    }
}

// The batch window "Voltar ao Módulo de Origem em Lote" opens with either
// of its keys, and its run asks the same: the supervisor alone returns the
// debt, as does the key of the action; any other key is refused with
// nothing written. The register's filtered entry still asks its own key.
TEST_P(AcoesDivida, RetornoEmLotePedeAsChavesDaJanela)
{
    struct TCaso
    {
        const char *nome;
        QStringList chaves;
        bool volta;
    };
    const TCaso casos[] = {
        {"supervisor", {QStringLiteral("UVE_USERS_SUPER")}, true},
        {"chave da ação", {QStringLiteral("KOLT_GERE_ATORI")}, true},
        {"outra chave", {QStringLiteral("KOLT_GERE_CADCA")}, false},
    };
    const QStringList todas = acessos.chaves;
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int divida = Divida(0);
        acessos.chaves = caso.chaves;
        if (caso.volta) {
            EXPECT_TRUE(acoes.VoltarAoModuloOrigemEmLote({Linha(divida)}));
            EXPECT_EQ(Status(divida), 4);
        } else {
            EXPECT_EQ(Recusa([&] { acoes.VoltarAoModuloOrigemEmLote({Linha(divida)}); }),
                      QStringLiteral("Usuário sem permissão para esta operação."));
            EXPECT_EQ(Status(divida), 0);
        }
        acessos.chaves = todas;
    }
    const int divida = Divida(0);
    acessos.chaves = {QStringLiteral("UVE_USERS_SUPER")};
    EXPECT_EQ(Recusa([&] { acoes.VoltarAoModuloOrigem({Linha(divida)}, true, true); }),
              QStringLiteral("Usuário sem permissão para esta operação."));
    acessos.chaves = todas;
    EXPECT_EQ(Status(divida), 0);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Servidores, AcoesDivida, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
