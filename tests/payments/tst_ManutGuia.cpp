#include "ManutGuia.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "Info.h"
#include "JanelaProcessoTeste.h"
#include "ProcessoOcorrencia.h"

#include <gtest/gtest.h>

#include <utility>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QQueue>
#include <QString>

namespace {

const QString manutguiat_SemAcesso =
    QStringLiteral("Usuário não possui acesso para a baixa de parcelas após a inscrição em dívida");
const QString manutguiat_Convergentes =
    QStringLiteral("Parcelas vinculadas com a Guia estão com situação convergentes");
const QString manutguiat_Cancelado = QStringLiteral("Processo cancelado pelo usuário");

// The process dialog answering from a script.
using TJanelaProcessoGuia = TJanelaProcessoTeste;

// A guide paying instalments of one IPTU carnê of a property.
struct TGuiaTeste
{
    int Guia = 0;
    int Carne = 0;
    QList<int> Parcelas;
};

class ManutGuia : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FDialogos.Estrito = true;   // the logic shows nothing it was not asked to
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        Processo(QStringLiteral("1"));
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // The module parameter PROCESSO of KOLT.
    void Processo(const QString &valor)
    {
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'PROCESSO'"));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, "
                                        "DECIMAIS, VALOR) values ('KOLT', 'PROCESSO', '', 'C', 10, 0, '%1')")
                             .arg(valor));
    }

    // A property with its yearly data, an IPTU carnê of it with
    // instalments 1..n at the statuses given, and a guide paying them all.
    TGuiaTeste Guia(int statusGuia, int statusCarne, const QList<int> &statusParcelas)
    {
        TDadosTeste dados(AliasPadrao);
        const QString inscricao = QStringLiteral("77.%1").arg(++FImoveis);
        const int imovel = dados.Imovel(inscricao, 0);
        const int anuais = Inteiro(QStringLiteral("select coalesce(max(REFERENCIAL), 0) + 1 from IPTU_DADOS_ANUAIS"));
        dados.Executar(QStringLiteral("insert into IPTU_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_IMOVEIS, COMPETENCIA) "
                                      "values (%1, %2, '2024')")
                           .arg(anuais)
                           .arg(imovel));
        TCarneTeste carne;
        carne.Dados = anuais;
        carne.Competencia = QStringLiteral("2024");
        carne.Status = statusCarne;
        TGuiaTeste guia;
        guia.Carne = dados.Carne(carne);
        for (int i = 0; i < statusParcelas.size(); ++i)
            guia.Parcelas << dados.Parcela(QStringLiteral("IPTU"), guia.Carne, i + 1, QDate(2024, 3 + i, 10), 10.00,
                                           statusParcelas[i]);
        guia.Guia = OutraGuia(statusGuia, guia.Parcelas);
        return guia;
    }

    // Another guide for the instalments given, of the module given.
    int OutraGuia(int status, const QList<int> &parcelas, const QString &modulo = QStringLiteral("IPTU"))
    {
        TDadosTeste dados(AliasPadrao);
        const int guia = dados.Guia(modulo, QDate(2024, 6, 28), 10.00 * parcelas.size(), status);
        for (int parcela : parcelas)
            dados.DetalheGuia(guia, 0, parcela, QStringLiteral("IPTU"), 10.00);
        return guia;
    }

    bool Acao(int guia, TAcaoGuia acao, bool baixaPosDivida = false, double valor = 20.00)
    {
        TManutGuia manut;
        manut.Referencial = guia;
        manut.BaixaPosDivida = baixaPosDivida;
        manut.ValorPago = valor;
        manut.DataPagamento = QDate(2024, 6, 20);
        FUltimo = manut.Acao(acao);
        return FUltimo.Feito;
    }
    // How the last Acao ended.
    TResultadoAcaoGuia FUltimo;

    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }
    int StatusGuia(int guia)
    {
        return Inteiro(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia));
    }
    int StatusCarne(int carne)
    {
        return Inteiro(QStringLiteral("select STATUS from IPTU_CARNES where REFERENCIAL = %1").arg(carne));
    }
    QList<int> StatusParcelas(const QList<int> &parcelas)
    {
        QList<int> status;
        for (int parcela : parcelas)
            status << Inteiro(QStringLiteral("select STATUS from IPTU_PARCELAS where REFERENCIAL = %1").arg(parcela));
        return status;
    }
    int Auditorias(const QString &texto)
    {
        return Inteiro(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = '%1'").arg(texto));
    }
    // The occurrences of the motive on the instalments; with a kind, of
    // that kind only.
    int Ocorrencias(const QList<int> &parcelas, int motivo, const QString &tipo = QString())
    {
        int total = 0;
        for (int parcela : parcelas)
            total += Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1 and MOTIVO = %2%3")
                                 .arg(parcela)
                                 .arg(motivo)
                                 .arg(tipo.isEmpty() ? QString() : QStringLiteral(" and TIPO = '%1'").arg(tipo)));
        return total;
    }
    // Makes the audit lines starting so fail, so that the action writing
    // one fails after everything before it was written.
    void RecusarAuditoria(const QString &inicio)
    {
        Banco().Executar(QStringLiteral("alter table UVE_AUDITORIA add constraint CK_MANUTGUIA_%1 "
                                        "check (OCORRENCIA not like '%2%')")
                             .arg(++FRestricoes)
                             .arg(inicio));
    }

    TDialogosTeste FDialogos;
    TInfo FInfo;
    int FImoveis = 0;
    int FRestricoes = 0;
};

// ---- Manual posting

struct TCasoRecusaBaixa
{
    const char *nome;
    int statusGuia;
    int statusCarne;
    QList<int> parcelas;
    bool baixaPosDivida;
    QString mensagem;
};

// Each refusal of the posting, before anything is written.
TEST_P(ManutGuia, BaixaManualRecusada)
{
    const QList<TCasoRecusaBaixa> casos{
        {"parcelas em baixa manual", 1, 4, {4, 4}, true,
         QStringLiteral("Parcelas vinculadas com situação inválida para a baixa: Baixa Manual")},
        {"divida ativa sem o direito", 1, 8, {11, 11}, false, manutguiat_SemAcesso},
        {"execucao fiscal sem o direito", 1, 11, {11}, false, manutguiat_SemAcesso},
        {"carne em divida com parcelas em aberto", 1, 8, {0}, true,
         QStringLiteral("Situação do(s) Carnê(s) vinculado(s) e das Parcelas vinculadas divergem\n\n"
                        "Parcelas: Sem Pagamento Carnê(s): Em Divida Ativa")},
        {"carne substituido", 1, 7, {0}, false,
         QStringLiteral("Carnês vinculados com situação inválida para a baixa: Substituído")},
        {"guia cancelada", 6, 2, {0}, false, QStringLiteral("Guia com situação inválida para a baixa: Cancelado")},
        {"parcelas em situacoes diferentes", 1, 2, {0, 4}, true, manutguiat_Convergentes},
    };
    QString ultima;
    for (const TCasoRecusaBaixa &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const TGuiaTeste guia = Guia(caso.statusGuia, caso.statusCarne, caso.parcelas);
        const auto recusa =
            Lancado<ERecusa>([&] { Acao(guia.Guia, TAcaoGuia::agBaixaManual, caso.baixaPosDivida); });
        ASSERT_TRUE(recusa.has_value());
        EXPECT_EQ(recusa->Titulo(), QStringLiteral("Erro"));
        EXPECT_TRUE(recusa->Mensagem().startsWith(caso.mensagem)) << recusa->Mensagem().toStdString();
        EXPECT_EQ(StatusGuia(guia.Guia), caso.statusGuia);
        EXPECT_EQ(StatusParcelas(guia.Parcelas), caso.parcelas);
        ultima = recusa->Mensagem();
    }
    // The instalments that differ are named in the refusal, after it.
    EXPECT_TRUE(ultima.contains(QStringLiteral("\n\nParcela 2 Carnê: ")));
    EXPECT_TRUE(ultima.contains(QStringLiteral("[Baixa Manual]")));
}

// A guide that is not there, and a call without value: refused or not
// done, and the values given are forgotten either way.
TEST_P(ManutGuia, GuiaInvalidaEBaixaSemValor)
{
    EXPECT_EQ(Recusa([&] { Acao(-1, TAcaoGuia::agBaixaManual); }), QStringLiteral("Referencial -1 inválido"));
    EXPECT_EQ(Recusa([&] { Acao(987654, TAcaoGuia::agCancelaGuia); }), QStringLiteral("Referencial 987654 inválido"));

    const TGuiaTeste guia = Guia(1, 2, {0});
    TManutGuia manut;
    manut.Referencial = guia.Guia;
    manut.DataPagamento = QDate(2024, 6, 20);
    EXPECT_FALSE(manut.Acao(TAcaoGuia::agBaixaManual).Feito);
    EXPECT_TRUE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(StatusGuia(guia.Guia), 1);
    EXPECT_EQ(manut.Referencial, -1);
    EXPECT_FALSE(manut.DataPagamento.isValid());
    // The properties were cleared: the same object needs them again.
    EXPECT_EQ(Recusa([&] { manut.Acao(TAcaoGuia::agBaixaManual); }), QStringLiteral("Referencial -1 inválido"));
}

// The posting pays the instalments and the guide, recomputes the carnê,
// and cancels the open guides of the module for the same carnê; paid and
// cancelled ones, other modules' and other carnês' stay.
TEST_P(ManutGuia, BaixaManualCancelaGuiasIrmas)
{
    const TGuiaTeste guia = Guia(2, 2, {0, 0});
    QList<int> abertas;
    for (int status : {0, 1, 3, 7})
        abertas << OutraGuia(status, {guia.Parcelas[1]});
    const int paga = OutraGuia(10, {guia.Parcelas[0]});
    const int cancelada = OutraGuia(6, {guia.Parcelas[0]});
    const int outroModulo = OutraGuia(1, {guia.Parcelas[0]}, QStringLiteral("KOLT"));
    const int outroCarne = Guia(1, 2, {0}).Guia;

    EXPECT_TRUE(Acao(guia.Guia, TAcaoGuia::agBaixaManual));

    EXPECT_EQ(StatusParcelas(guia.Parcelas), (QList<int>{4, 4}));
    EXPECT_EQ(StatusGuia(guia.Guia), 10);
    EXPECT_EQ(StatusCarne(guia.Carne), 10);
    for (int aberta : abertas)
        EXPECT_EQ(StatusGuia(aberta), 6);
    EXPECT_EQ(StatusGuia(paga), 10);
    EXPECT_EQ(StatusGuia(cancelada), 6);
    EXPECT_EQ(StatusGuia(outroModulo), 1);
    EXPECT_EQ(StatusGuia(outroCarne), 1);
    EXPECT_EQ(Auditorias(QStringLiteral("Baixa Manual da Guia Ref. %1 | I000 77.1").arg(guia.Guia)), 1);
    EXPECT_EQ(FUltimo.Titulo, QStringLiteral("Baixar Guia"));
    EXPECT_EQ(FUltimo.Texto, QStringLiteral("Baixa concluída com sucesso!"));
}

// A guide's debt line (a detail of type 1) is no instalment, whatever its
// origin's number: an instalment of another carnê with that referencial is
// neither checked, nor posted, nor given the process with the guide, and
// its guide is no sister guide of this one.
TEST_P(ManutGuia, LinhaDeDividaNaoEhParcelaDaGuia)
{
    const TGuiaTeste outra = Guia(1, 4, {4});
    const TGuiaTeste guia = Guia(1, 2, {0, 0});
    TDadosTeste(AliasPadrao).DetalheGuia(guia.Guia, 1, outra.Parcelas[0], QStringLiteral("IPTU"), 3.00);

    EXPECT_TRUE(Acao(guia.Guia, TAcaoGuia::agBaixaManual, false, 23.00));
    EXPECT_EQ(StatusParcelas(guia.Parcelas), (QList<int>{4, 4}));
    EXPECT_EQ(StatusGuia(guia.Guia), 10);
    EXPECT_EQ(StatusParcelas(outra.Parcelas), QList<int>{4});
    EXPECT_EQ(StatusCarne(outra.Carne), 4);
    EXPECT_EQ(StatusGuia(outra.Guia), 1);
    EXPECT_EQ(Ocorrencias(outra.Parcelas, 100), 0);
}

// Instalments in the debt register are posted after inscription (12), with
// the caller's right.
TEST_P(ManutGuia, BaixaAposDividaComDireito)
{
    const TGuiaTeste guia = Guia(1, 8, {11, 11});
    EXPECT_TRUE(Acao(guia.Guia, TAcaoGuia::agBaixaManual, true));
    EXPECT_EQ(StatusParcelas(guia.Parcelas), (QList<int>{12, 12}));
    EXPECT_EQ(StatusGuia(guia.Guia), 10);
}

// A mandatory process: cancelling the dialog posts nothing; a confirmed
// one is recorded on every instalment of the guide.
TEST_P(ManutGuia, ProcessoDaBaixa)
{
    Processo(QStringLiteral("0"));
    TJanelaProcessoGuia janela;
    const TGuiaTeste guia = Guia(1, 2, {0, 0});

    EXPECT_FALSE(Acao(guia.Guia, TAcaoGuia::agBaixaManual));
    EXPECT_EQ(StatusGuia(guia.Guia), 1);
    EXPECT_EQ(StatusParcelas(guia.Parcelas), (QList<int>{0, 0}));
    ASSERT_EQ(janela.pedidos.size(), 1);
    EXPECT_TRUE(janela.pedidos[0].Obrigatorio);
    EXPECT_EQ(janela.pedidos[0].Assunto, 100);
    EXPECT_TRUE(janela.pedidos[0].Historico.startsWith(QStringLiteral("BAIXA MANUAL DA GUIA: %1\r\n").arg(guia.Guia)));

    TRespostaProcesso resposta;
    resposta.Aceito = true;
    resposta.Numero = QStringLiteral("123");
    resposta.Ano = QStringLiteral("2024");
    resposta.Data = QDateTime(QDate(2024, 6, 20), QTime(0, 0));
    resposta.Historico = QStringLiteral("baixa pela guia");
    janela.respostas.enqueue(resposta);
    FDialogos.respostas.enqueue(true);   // no record in the protocol: go on
    EXPECT_TRUE(Acao(guia.Guia, TAcaoGuia::agBaixaManual));
    EXPECT_EQ(StatusParcelas(guia.Parcelas), (QList<int>{4, 4}));
    EXPECT_EQ(Ocorrencias(guia.Parcelas, 100), 2);
}

// ---- Payment cancellation

// Posting and cancelling its payment bring the instalments back to 0, or
// to 11 when they were posted after inscription, and the guide to 2 with
// nothing paid.
TEST_P(ManutGuia, CancelamentoDoPagamento)
{
    struct TCaso
    {
        const char *nome;
        int statusCarne;
        QList<int> parcelas;
        QList<int> depois;
        int carneDepois;
    };
    const QList<TCaso> casos{
        {"baixa manual", 2, {0, 0}, {0, 0}, 2},
        {"baixa apos divida", 8, {11, 11}, {11, 11}, 8},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const TGuiaTeste guia = Guia(1, caso.statusCarne, caso.parcelas);
        ASSERT_TRUE(Acao(guia.Guia, TAcaoGuia::agBaixaManual, true));
        EXPECT_TRUE(Acao(guia.Guia, TAcaoGuia::agCancelamentoPagamento, true));
        EXPECT_EQ(StatusParcelas(guia.Parcelas), caso.depois);
        EXPECT_EQ(StatusCarne(guia.Carne), caso.carneDepois);
        EXPECT_EQ(StatusGuia(guia.Guia), 2);
        EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1 "
                                         "and VALOR_PAGO = 0 and DTPAGTO is null")
                              .arg(guia.Guia)),
                  1);
        EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from IPTU_PARCELAS where REFERENCIAL_CARNE = %1 "
                                         "and VLR_PAGO = 0 and DATA_PAGTO is null")
                              .arg(guia.Carne)),
                  caso.parcelas.size());
        EXPECT_EQ(Auditorias(QStringLiteral("Cancelamento do Pagamento da Guia Ref. %1 | I000 77.%2")
                                 .arg(guia.Guia)
                                 .arg(FImoveis)),
                  1);
        EXPECT_EQ(FUltimo.Texto, QStringLiteral("Cancelamento do Pagamento concluido com sucesso"));
    }
}

// A loose services-tax guide: the credit its posting gave the business is
// taken back when its payment is cancelled.
TEST_P(ManutGuia, CancelamentoDoPagamentoDeGuiaAvulsa)
{
    TDadosTeste dados(AliasPadrao);
    const int anuais = Inteiro(QStringLiteral("select coalesce(max(REFERENCIAL), 0) + 1 from PONF_DADOS_ANUAIS"));
    dados.Executar(QStringLiteral("insert into PONF_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_MOBILIARIO, COMPETENCIA) "
                                  "values (%1, 90, '2024')")
                       .arg(anuais));
    TCarneTeste carne;
    carne.Modulo = QStringLiteral("PONF");
    carne.Dados = anuais;
    carne.Competencia = QStringLiteral("2024");
    carne.Status = 2;
    const int parcela = dados.Parcela(QStringLiteral("PONF"), dados.Carne(carne), 1, QDate(2024, 5, 10), 30.00, 0);
    const int guia = dados.Guia(QStringLiteral("PONF"), QDate(2024, 5, 10), 30.00, 1);
    dados.DetalheGuia(guia, 3, parcela, QStringLiteral("PONF"), 30.00);
    const QString saldo = QStringLiteral("select VL_SALDO_FINAL from PONF_EXTRATO_MOVIMENTO where ID_EXTRATO_MOVIMENTO = "
                                         "(select max(ID_EXTRATO_MOVIMENTO) from PONF_EXTRATO_MOVIMENTO)");

    ASSERT_TRUE(Acao(guia, TAcaoGuia::agBaixaManual, false, 30.00));
    EXPECT_DOUBLE_EQ(Banco().Valor(saldo).toDouble(), 30.00);
    EXPECT_TRUE(Acao(guia, TAcaoGuia::agCancelamentoPagamento));
    EXPECT_DOUBLE_EQ(Banco().Valor(saldo).toDouble(), 0.00);
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from PONF_EXTRATO_SOLICITACAO where VALOR = -30 "
                                     "and ST_SOLICITACAO = 1 and ID_PARCELA = %1")
                          .arg(parcela)),
              1);
    EXPECT_EQ(Inteiro(QStringLiteral("select STATUS from PONF_PARCELAS where REFERENCIAL = %1").arg(parcela)), 0);
    EXPECT_EQ(StatusGuia(guia), 2);
}

TEST_P(ManutGuia, CancelamentoDoPagamentoRecusado)
{
    struct TCaso
    {
        const char *nome;
        int statusGuia;
        QList<int> parcelas;
        bool baixaPosDivida;
        QString mensagem;
    };
    const QList<TCaso> casos{
        {"apos divida sem o direito", 10, {12}, false, manutguiat_SemAcesso},
        {"guia nao paga", 2, {4}, true, QStringLiteral("Guia com situação inválida para a baixa: Impresso")},
        {"parcelas sem pagamento", 10, {0}, true,
         QStringLiteral("Parcelas vinculadas com situação inválida para o cancelamento do pagamento: Sem Pagamento")},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const TGuiaTeste guia = Guia(caso.statusGuia, 4, caso.parcelas);
        EXPECT_EQ(Recusa([&] { Acao(guia.Guia, TAcaoGuia::agCancelamentoPagamento, caso.baixaPosDivida); }),
                  caso.mensagem);
        EXPECT_EQ(StatusParcelas(guia.Parcelas), caso.parcelas);
        EXPECT_EQ(StatusGuia(guia.Guia), caso.statusGuia);
    }
}

// ---- One unit of work

// An action that fails after its first writes leaves nothing written: not
// the process records, the posting, nor the sister guides.
TEST_P(ManutGuia, FalhaDesfazAAcaoInteira)
{
    Processo(QStringLiteral("2"));
    TJanelaProcessoGuia janela;
    // The optional process confirmed with its fields left empty, each time.
    TRespostaProcesso vazio;
    vazio.Aceito = true;
    for (int i = 0; i < 3; ++i)
        janela.respostas.enqueue(vazio);
    const TGuiaTeste guia = Guia(1, 2, {0, 0});
    const int irma = OutraGuia(1, {guia.Parcelas[0]});
    const TGuiaTeste paga = Guia(1, 2, {0});
    FDialogos.respostas.enqueue(false);   // no record in the protocol: the process is not kept
    ASSERT_TRUE(Acao(paga.Guia, TAcaoGuia::agBaixaManual));
    FDialogos.mensagens.clear();
    RecusarAuditoria(QStringLiteral("Baixa Manual da Guia Ref. %1 ").arg(guia.Guia));
    FDialogos.respostas.enqueue(true);   // no record in the protocol: go on

    EXPECT_THROW(Acao(guia.Guia, TAcaoGuia::agBaixaManual), EKoltErro);
    EXPECT_EQ(StatusGuia(guia.Guia), 1);
    EXPECT_EQ(StatusParcelas(guia.Parcelas), (QList<int>{0, 0}));
    EXPECT_EQ(StatusCarne(guia.Carne), 2);
    EXPECT_EQ(StatusGuia(irma), 1);
    EXPECT_EQ(Ocorrencias(guia.Parcelas, 100), 0);

    RecusarAuditoria(QStringLiteral("Cancelamento do Pagamento da Guia Ref. %1 ").arg(paga.Guia));
    FDialogos.respostas.enqueue(false);
    EXPECT_THROW(Acao(paga.Guia, TAcaoGuia::agCancelamentoPagamento), EKoltErro);
    EXPECT_EQ(StatusGuia(paga.Guia), 10);
    EXPECT_EQ(StatusParcelas(paga.Parcelas), (QList<int>{4}));
}

// ---- Cancellation and reactivation

// An open guide is cancelled (the window asked first, with the question
// the logic words); a paid one, also partly paid, is refused, since its
// reactivation would let it be paid again. A process left cancelled
// leaves the guide and says so.
TEST_P(ManutGuia, CancelamentoDaGuia)
{
    const TGuiaTeste aberta = Guia(2, 2, {0});
    TManutGuia manut;
    manut.Referencial = aberta.Guia;
    EXPECT_EQ(manut.Confirmacao(TAcaoGuia::agCancelaGuia), QStringLiteral("Deseja Cancelar a Guia Ref. %1?").arg(aberta.Guia));
    EXPECT_EQ(manut.Confirmacao(TAcaoGuia::agReativaGuia), QStringLiteral("Deseja Reativar a Guia Ref. %1?").arg(aberta.Guia));
    EXPECT_TRUE(manut.Confirmacao(TAcaoGuia::agBaixaManual).isEmpty());
    {
        Processo(QStringLiteral("0"));
        TJanelaProcessoGuia janela;
        EXPECT_FALSE(Acao(aberta.Guia, TAcaoGuia::agCancelaGuia));
        EXPECT_EQ(FUltimo.Texto, manutguiat_Cancelado);
        EXPECT_EQ(StatusGuia(aberta.Guia), 2);
        Processo(QStringLiteral("1"));
    }

    EXPECT_TRUE(Acao(aberta.Guia, TAcaoGuia::agCancelaGuia));
    EXPECT_EQ(StatusGuia(aberta.Guia), 6);
    EXPECT_EQ(FUltimo.Texto, QStringLiteral("Cancelamento concluído com sucesso"));
    EXPECT_EQ(Auditorias(QStringLiteral("Cancelamento da Guia Ref. %1 | I000 77.1").arg(aberta.Guia)), 1);

    const TGuiaTeste parcial = Guia(1, 2, {0, 0});
    ASSERT_TRUE(Acao(parcial.Guia, TAcaoGuia::agBaixaManual, false, 5.00));
    EXPECT_EQ(Recusa([&] { Acao(parcial.Guia, TAcaoGuia::agCancelaGuia); }),
              QStringLiteral("Guia com situação inválida para o Cancelamento: Quitado"));
    EXPECT_EQ(StatusGuia(parcial.Guia), 10);
}

// The process of a cancellation (110) and of a reactivation (111) is
// recorded on every instalment of the guide under the instalment kind, as
// the posting's is.
TEST_P(ManutGuia, ProcessoDoCancelamentoNasParcelas)
{
    Processo(QStringLiteral("0"));
    TJanelaProcessoGuia janela;
    const TGuiaTeste guia = Guia(2, 2, {0, 0});
    for (const auto &[acao, motivo] : {std::pair{TAcaoGuia::agCancelaGuia, 110}, std::pair{TAcaoGuia::agReativaGuia, 111}}) {
        SCOPED_TRACE(motivo);
        TRespostaProcesso resposta;
        resposta.Aceito = true;
        resposta.Numero = QStringLiteral("123");
        resposta.Ano = QStringLiteral("2024");
        resposta.Data = QDateTime(QDate(2024, 6, 20), QTime(0, 0));
        janela.respostas.enqueue(resposta);
        FDialogos.respostas.enqueue(true);   // no record in the protocol: go on
        EXPECT_TRUE(Acao(guia.Guia, acao));
        EXPECT_EQ(janela.pedidos.last().Assunto, motivo);
        EXPECT_EQ(Ocorrencias(guia.Parcelas, motivo, QStringLiteral("KOPA")), 2);
        EXPECT_EQ(Ocorrencias(guia.Parcelas, motivo), 2);
    }
}

// A guide comes back (2) only from 6 or 12, and not when another guide of
// its carnês was paid.
TEST_P(ManutGuia, Reativacao)
{
    struct TCaso
    {
        const char *nome;
        int statusGuia;
        bool outraPaga;
        QString mensagem;   // empty: reactivated
    };
    const QList<TCaso> casos{
        {"cancelada", 6, false, QString()},
        {"suspensa", 12, false, QString()},
        {"impressa", 2, false, QStringLiteral("Guia com situação inválida para o Cancelamento: Impresso")},
        {"quitada", 10, false, QStringLiteral("Guia com situação inválida para o Cancelamento: Quitado")},
        {"carnes pagos em outra guia", 6, true, QStringLiteral("Os carnês referentes a guia foram quitados na Guia ")},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const TGuiaTeste guia = Guia(caso.statusGuia, 2, {0, 0});
        QString mensagem = caso.mensagem;
        if (caso.outraPaga)
            mensagem += QString::number(OutraGuia(10, {guia.Parcelas[1]}));
        if (mensagem.isEmpty()) {
            EXPECT_TRUE(Acao(guia.Guia, TAcaoGuia::agReativaGuia));
            EXPECT_EQ(StatusGuia(guia.Guia), 2);
            EXPECT_EQ(FUltimo.Texto, QStringLiteral("Reativação concluida com sucesso"));
        } else {
            EXPECT_EQ(Recusa([&] { Acao(guia.Guia, TAcaoGuia::agReativaGuia); }), mensagem);
            EXPECT_EQ(StatusGuia(guia.Guia), caso.statusGuia);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, ManutGuia, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
