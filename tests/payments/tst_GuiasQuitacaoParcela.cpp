#include "GuiaDividaTeste.h"

#include "AcessosTeste.h"
#include "GuiaQuitacaoLote.h"
#include "GuiasQuitacaoParcela.h"
#include "JanelaProcessoTeste.h"
#include "ListaOcorrencias.h"
#include "ProcessoOcorrencia.h"

#include <gtest/gtest.h>

#include <QQueue>

namespace {

// The process dialog answering from a script; an empty script cancels.
class guiasparct_Processo : public TJanelaProcessoTeste
{
public:
    void Aceitar()
    {
        respostas.enqueue(Aceita(QStringLiteral("77"), QStringLiteral("2026"), QDateTime(QDate(2026, 3, 2), QTime(0, 0))));
    }
};

class GuiasQuitacaoParcela : public TesteGuiaDivida
{
protected:
    // A guide of KOLT over the instalments, at the status, with the value
    // paid.
    int Guia(const QList<int> &parcelas, int status, double pago = 0)
    {
        const int guia = FDados->Guia(QStringLiteral("KOLT"), QDate(2031, 1, 10), 100, status);
        ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE_PARCELAS set VALOR_PAGO = :P, REF_CARNE = -1 "
                                                "where REFERENCIAL = :G"),
                    {{QStringLiteral("P"), pago}, {QStringLiteral("G"), guia}});
        for (int parcela : parcelas)
            FDados->DetalheGuia(guia, 0, parcela, QStringLiteral("KOLT"), 50);
        return guia;
    }
    int Status(int guia)
    {
        return Inteiro(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia));
    }
    // The occurrences of the motive on the record of that kind and number.
    int Ocorrencias(int origem, int motivo, const char *tipo)
    {
        return Inteiro(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1 and MOTIVO = %2 "
                                      "and TIPO = '%3'")
                           .arg(origem)
                           .arg(motivo)
                           .arg(QLatin1String(tipo)));
    }
    static QList<int> Numeros(const QList<TGuiaParcela> &guias)
    {
        QList<int> numeros;
        for (const TGuiaParcela &guia : guias)
            numeros.append(guia.Referencial);
        return numeros;
    }
    static QString Recusa(const std::function<void()> &acao)
    {
        try {
            acao();
        } catch (const ERecusa &erro) {
            return erro.Mensagem();
        }
        return QString();
    }
};

// The guides of an instalment, of its carnê, and the cancelled ones only
// when asked for.
TEST_P(GuiasQuitacaoParcela, GuiasDaParcelaEDoCarne)
{
    const int divida = Divida(QStringLiteral("86.1"), {{300, 0}});
    const TAcordoTeste acordo = FDados->Acordo({divida}, {100, 100, 100}, 0, 1, QDate(2024, 1, 10));
    const int daPrimeira = Guia({acordo.Parcelas.at(0)}, 2);
    const int cancelada = Guia({acordo.Parcelas.at(0)}, 6);
    const int daSegunda = Guia({acordo.Parcelas.at(1), acordo.Parcelas.at(2)}, 1);

    TGuiasQuitacaoParcela frame;
    frame.FrameOn(acordo.Parcelas.at(0), true, false);
    EXPECT_EQ(Numeros(frame.Guias(false, false)), QList<int>({daPrimeira}));
    EXPECT_EQ(Numeros(frame.Guias(false, true)), QList<int>({daPrimeira, cancelada}));
    EXPECT_EQ(Numeros(frame.Guias(true, false)), QList<int>({daPrimeira, daSegunda}));
    EXPECT_EQ(frame.Guias(true, false).last().RefCarne, -1);
    EXPECT_EQ(TGuiasQuitacaoParcela::ParcelasDaGuia(daSegunda).size(), 2);

    TGuiasQuitacaoParcela vazio;
    vazio.FrameOn(acordo.Parcelas.at(2) + 1000, true, false);
    EXPECT_TRUE(vazio.Guias(false, true).isEmpty());
}

// Cancelling and reactivating: an audit line and an occurrence per
// instalment when the guide changed; a guide that does not meet the
// conditions is told so and stays as it was.
TEST_P(GuiasQuitacaoParcela, CancelarEReativar)
{
    const int divida = Divida(QStringLiteral("86.2"), {{200, 0}});
    const TAcordoTeste acordo = FDados->Acordo({divida}, {100, 100}, 0, 1, QDate(2024, 1, 10));
    const int aberta = Guia(acordo.Parcelas, 2);
    const int paga = Guia({acordo.Parcelas.at(0)}, 10, 100);
    const int comPagamento = Guia({acordo.Parcelas.at(1)}, 6, 30);

    TGuiasQuitacaoParcela frame;
    frame.FrameOn(acordo.Parcelas.at(0), true, false);
    frame.CancelarGuia(aberta);
    EXPECT_EQ(Status(aberta), 6);
    EXPECT_EQ(Ocorrencias(acordo.Parcelas.at(0), 110, "KOPA"), 1);
    EXPECT_EQ(Ocorrencias(acordo.Parcelas.at(1), 110, "KOPA"), 1);
    frame.ReativarGuia(aberta);
    EXPECT_EQ(Status(aberta), 2);
    EXPECT_EQ(Ocorrencias(acordo.Parcelas.at(0), 111, "KOPA"), 1);

    EXPECT_EQ(Recusa([&] { frame.CancelarGuia(paga); }),
              QStringLiteral("Guia não Cancelada: a guia está paga, já cancelada ou tem valor pago."));
    EXPECT_EQ(Status(paga), 10);
    const int antes = Ocorrencias(acordo.Parcelas.at(1), 111, "KOPA");
    EXPECT_FALSE(Recusa([&] { frame.ReativarGuia(comPagamento); }).isEmpty());
    EXPECT_EQ(Status(comPagamento), 6);
    EXPECT_EQ(Ocorrencias(acordo.Parcelas.at(1), 111, "KOPA"), antes);
}

// The register's manual posting of a debt's guide, case by case: the
// register's manage right, the process as PROCESSO asks it, a guide
// already posted refused under its lock; a posting writes the guide, an
// occurrence on each of its debts (not on the detail's own number) and
// the audit line with the inscription, all or nothing.
TEST_P(GuiasQuitacaoParcela, BaixaManualDaGuiaDaDivida)
{
    struct TCaso
    {
        const char *nome;
        bool direito;
        QString processo;      // PROCESSO of KOLT
        bool aceita;           // the clerk confirms the dialog
        int status;            // of the guide before
        bool baixa;            // true: posted
        QString recusa;
        int dialogos;
    };
    const QString jaBaixada = QStringLiteral("Não é possível baixar guia com o status atual!");
    const QList<TCaso> casos{
        {"sem direito", false, QStringLiteral("0"), true, 1, false,
         QStringLiteral("Usuário não tem acesso à baixa manual de guias de quitação."), 0},
        {"processo recusado", true, QStringLiteral("0"), false, 1, false, {}, 1},
        {"ja baixada", true, QStringLiteral("0"), true, 4, false, jaBaixada, 1},
        {"processo obrigatorio", true, QStringLiteral("0"), true, 1, true, {}, 1},
        {"processo opcional cancelado", true, QStringLiteral("2"), false, 1, false, {}, 1},
        {"processo opcional confirmado", true, QStringLiteral("2"), true, 1, true, {}, 1},
        {"sem processo", true, QStringLiteral("1"), false, 2, true, {}, 0},
    };
    int numero = 0;
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Parametro(QStringLiteral("KOLT"), QStringLiteral("PROCESSO"), caso.processo);
        const QString inscricao = QStringLiteral("86.B%1").arg(++numero);
        const int primeira = Divida(inscricao, {{60, 0}});
        const int segunda = Divida(inscricao, {{40, 0}});
        const int guia = FDados->Guia(QStringLiteral("KOLT"), QDate(2031, 1, 10), 100, caso.status);
        ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE_PARCELAS set VALOR_PAGO = 0 where REFERENCIAL = :G"),
                    {{QStringLiteral("G"), guia}});
        FDados->DetalheGuia(guia, 1, primeira, QStringLiteral("KOLT"), 60);
        FDados->DetalheGuia(guia, 1, segunda, QStringLiteral("KOLT"), 40);
        const int auditadas = Inteiro(QStringLiteral("select count(*) from UVE_AUDITORIA"));

        TAcessosTeste acessos(caso.direito ? QStringList{QStringLiteral("KOLT_GERE_CADIV")} : QStringList{});
        guiasparct_Processo processo;
        if (caso.aceita)
            processo.Aceitar();
        FDialogos.respostas.enqueue(true);   // a process not in the protocol: go on
        TGuiasQuitacaoParcela frame;
        frame.FrameOnDivida(primeira, false);
        EXPECT_EQ(frame.PodeBaixar(), caso.direito);
        bool baixou = false;
        EXPECT_EQ(Recusa([&] { baixou = frame.BaixarGuiaDivida(guia, 100, QDate(2026, 2, 27)); }), caso.recusa);
        EXPECT_EQ(baixou, caso.baixa);
        EXPECT_EQ(processo.pedidos.size(), caso.dialogos);
        if (!processo.pedidos.isEmpty()) {
            EXPECT_EQ(processo.pedidos[0].Obrigatorio, caso.processo == QLatin1String("0"));
            EXPECT_EQ(processo.pedidos[0].Assunto, caso.processo == QLatin1String("0") ? 100 : -1);
            EXPECT_EQ(processo.pedidos[0].Historico, QStringLiteral("BAIXA MANUAL DA GUIA: %1\r\n").arg(guia));
        }
        const double pago = Numero(QStringLiteral("select VALOR_PAGO from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia));
        EXPECT_EQ(pago, caso.baixa ? 100.0 : 0.0);
        if (!caso.baixa) {
            EXPECT_EQ(Status(guia), caso.status);
        }
        for (const int divida : {primeira, segunda})
            EXPECT_EQ(Ocorrencias(divida, 100, "KOCD"), caso.baixa ? 1 : 0) << divida;
        const QString auditoria = QStringLiteral("Baixa Manual da Guia Ref. %1 | Inscrição %2").arg(guia).arg(inscricao);
        EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = '%1'").arg(auditoria)),
                  caso.baixa ? 1 : 0);
        if (!caso.baixa) {
            EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_AUDITORIA")), auditadas);
        }
    }
}

// A debt and an agreement instalment of the same number: the posting of
// the debt's guide is recorded on the debt and the cancellation of the
// instalment's guide on the instalment, each under its own kind, so the
// occurrence list of each record shows its own occurrence only.
TEST_P(GuiasQuitacaoParcela, DividaEParcelaDoMesmoNumero)
{
    Parametro(QStringLiteral("KOLT"), QStringLiteral("PROCESSO"), QStringLiteral("1"));
    const int divida = Divida(QStringLiteral("86.N"), {{50, 0}});
    const TAcordoTeste acordo = FDados->Acordo({Divida(QStringLiteral("86.M"), {{100, 0}})}, {100}, 0, 1, QDate(2024, 1, 10));
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PARCELAS set REFERENCIAL = REFERENCIAL + 900000 where REFERENCIAL = :N"),
                {{QStringLiteral("N"), divida}});
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PARCELAS set REFERENCIAL = :N where REFERENCIAL = :P"),
                {{QStringLiteral("N"), divida}, {QStringLiteral("P"), acordo.Parcelas.at(0)}});

    const int guiaDivida = FDados->Guia(QStringLiteral("KOLT"), QDate(2031, 1, 10), 50, 1);
    ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE_PARCELAS set VALOR_PAGO = 0 where REFERENCIAL = :G"),
                {{QStringLiteral("G"), guiaDivida}});
    FDados->DetalheGuia(guiaDivida, 1, divida, QStringLiteral("KOLT"), 50);
    const int guiaParcela = Guia({divida}, 2);

    TAcessosTeste acessos{{QStringLiteral("KOLT_GERE_CADIV")}};
    TGuiasQuitacaoParcela daDivida;
    daDivida.FrameOnDivida(divida, false);
    ASSERT_TRUE(daDivida.BaixarGuiaDivida(guiaDivida, 50, QDate(2026, 2, 27)));
    TGuiasQuitacaoParcela daParcela;
    daParcela.FrameOn(divida, true, false);
    daParcela.CancelarGuia(guiaParcela);

    const auto motivos = [&](const QString &tipo) {
        TListaOcorrencias lista;
        lista.Vincular(tipo, divida, false, QString(), QString());
        QList<int> lidos;
        for (lista.Ocorrencias().Primeiro(); !lista.Ocorrencias().Fim(); lista.Ocorrencias().Proximo())
            lidos.append(lista.Ocorrencias().Valor(QStringLiteral("MOTIVO")).toInt());
        return lidos;
    };
    EXPECT_EQ(motivos(QStringLiteral("KOCD")), QList<int>({100}));
    EXPECT_EQ(motivos(QStringLiteral("KOPA")), QList<int>({110}));
}

// A debt's guide posted by hand and restituted from the register's tab:
// the process on each of its debts, the guide back to unpaid; without
// the process confirmed nothing changes.
TEST_P(GuiasQuitacaoParcela, RestituicaoDaGuiaDaDivida)
{
    Parametro(QStringLiteral("KOLT"), QStringLiteral("PROCESSO"), QStringLiteral("1"));
    const int divida = Divida(QStringLiteral("86.X"), {{50, 0}});
    const int guia = FDados->Guia(QStringLiteral("KOLT"), QDate(2031, 1, 10), 50, 1);
    ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE_PARCELAS set VALOR_PAGO = 0 where REFERENCIAL = :G"),
                {{QStringLiteral("G"), guia}});
    FDados->DetalheGuia(guia, 1, divida, QStringLiteral("KOLT"), 50);
    TAcessosTeste acessos{{QStringLiteral("KOLT_GERE_CADIV"), QStringLiteral("KOLT_GERE_MPRES")}};
    guiasparct_Processo processo;
    TGuiasQuitacaoParcela frame;
    frame.FrameOnDivida(divida, false);
    ASSERT_TRUE(frame.BaixarGuiaDivida(guia, 50, QDate(2026, 2, 27)));
    const int paga = Status(guia);
    ASSERT_TRUE(frame.PodeRestituir(paga, true)) << paga;

    EXPECT_FALSE(frame.Restituir(guia, 0));   // the process dialog cancelled
    EXPECT_EQ(Status(guia), paga);
    EXPECT_EQ(Ocorrencias(divida, 101, "KOCD"), 0);

    processo.Aceitar();
    FDialogos.respostas.enqueue(true);   // a process not in the protocol: go on
    EXPECT_TRUE(frame.Restituir(guia, 0));
    EXPECT_EQ(Ocorrencias(divida, 101, "KOCD"), 1);
    EXPECT_LT(Status(guia), 4);
    EXPECT_EQ(Numero(QStringLiteral("select VALOR_PAGO from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia)), 0.0);
}

// The debts of a debt's guide with their values and years, by year; the
// year is a debt's only: an instalment detail whose number is also a
// debt's number takes none.
TEST_P(GuiasQuitacaoParcela, DividasDaGuia)
{
    const int antiga = Divida(QStringLiteral("86.D"), {{10, 0}});
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D004 = '2018' where D000 = :D"), {{QStringLiteral("D"), antiga}});
    const int nova = Divida(QStringLiteral("86.D"), {{20, 0}});
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D004 = '2022' where D000 = :D"), {{QStringLiteral("D"), nova}});
    const int guia = FDados->Guia(QStringLiteral("KOLT"), QDate(2031, 1, 10), 30, 1);
    FDados->DetalheGuia(guia, 1, nova, QStringLiteral("KOLT"), 20);
    FDados->DetalheGuia(guia, 1, antiga, QStringLiteral("KOLT"), 10);
    FDados->DetalheGuia(guia, 0, nova, QStringLiteral("KOLT"), 5);
    ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE_PARCELAS_DET set CORRECAO = 1.5, MULTA = 2.25, JUROS = 3 "
                                            "where REF_LOTE = :G and REF_ORIGEM = :D and TIPO = 1"),
                {{QStringLiteral("G"), guia}, {QStringLiteral("D"), antiga}});

    const QList<TDividaDaGuia> dividas = TGuiasQuitacaoParcela::DividasDaGuia(guia);
    ASSERT_EQ(dividas.size(), 3);
    // Nulls first on Firebird, last on PostgreSQL: look each up.
    const auto de = [&](int origem, int tipo) {
        for (const TDividaDaGuia &d : dividas)
            if (d.RefOrigem == origem && d.Tipo == tipo)
                return d;
        return TDividaDaGuia();
    };
    EXPECT_EQ(de(antiga, 1).AnoBase, QStringLiteral("2018"));
    EXPECT_DOUBLE_EQ(de(antiga, 1).Multa, 2.25);
    EXPECT_DOUBLE_EQ(de(antiga, 1).Juros, 3);
    EXPECT_DOUBLE_EQ(de(antiga, 1).Correcao, 1.5);
    EXPECT_EQ(de(nova, 1).AnoBase, QStringLiteral("2022"));
    EXPECT_TRUE(de(nova, 0).AnoBase.isEmpty());
    QList<int> comAno;
    for (const TDividaDaGuia &d : dividas)
        if (!d.AnoBase.isEmpty())
            comAno.append(d.RefOrigem);
    EXPECT_EQ(comAno, (QList<int>{antiga, nova}));
}

// Every maintenance action is refused without its right, whatever the
// buttons show, and leaves the guide as it was.
TEST_P(GuiasQuitacaoParcela, DireitosConferidosNaAcao)
{
    const int divida = Divida(QStringLiteral("86.R"), {{100, 0}});
    const int aberta = FDados->Guia(QStringLiteral("KOLT"), QDate(2031, 1, 10), 100, 2);
    FDados->DetalheGuia(aberta, 1, divida, QStringLiteral("KOLT"), 100);
    const int paga = FDados->Guia(QStringLiteral("KOLT"), QDate(2031, 1, 10), 100, 10);
    FDados->DetalheGuia(paga, 1, divida, QStringLiteral("KOLT"), 100);
    ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE_PARCELAS set VALOR_PAGO = 0"), {});
    TAcessosTeste acessos;
    guiasparct_Processo processo;
    TGuiasQuitacaoParcela frame;
    frame.FrameOnDivida(divida, false);
    EXPECT_EQ(Recusa([&] { frame.CancelarGuia(aberta); }),
              QStringLiteral("Usuário não tem acesso à manutenção de guias de quitação de dívida!"));
    EXPECT_EQ(Recusa([&] { frame.Restituir(paga, 0); }),
              QStringLiteral("Usuário não tem acesso à restituição de guias de quitação."));
    EXPECT_EQ(Status(aberta), 2);
    EXPECT_EQ(Status(paga), 10);
    EXPECT_TRUE(processo.pedidos.isEmpty());
    acessos.chaves = {QStringLiteral("KOLT_GERE_MPRES")};
    frame.FrameOnDivida(divida, false);
    EXPECT_TRUE(frame.PodeRestituir(10, true));
    EXPECT_FALSE(frame.PodeCancelar(2));
}

// The guides printed for the register's filtered debts: the newest debt
// guide of each debt of the condition (its value bound), each guide once;
// an instalment detail or another module's detail with the debt's number
// is no debt guide.
TEST_P(GuiasQuitacaoParcela, GuiasMaisRecentesDasDividas)
{
    const QString inscricao = QStringLiteral("86'P%");
    const int a = Divida(inscricao, {{10, 0}});
    const int b = Divida(inscricao, {{20, 0}});
    const int fora = Divida(QStringLiteral("86.Q"), {{30, 0}});
    const auto guia = [&](const QList<std::tuple<int, int, QString>> &detalhes) {
        const int numero = FDados->Guia(QStringLiteral("KOLT"), QDate(2031, 1, 10), 10, 1);
        for (const auto &[origem, tipo, modulo] : detalhes)
            FDados->DetalheGuia(numero, tipo, origem, modulo, 10);
        return numero;
    };
    const QString kolt = QStringLiteral("KOLT");
    guia({{a, 1, kolt}});
    const int deAeB = guia({{a, 1, kolt}, {b, 1, kolt}});
    guia({{b, 0, kolt}, {a, 1, QStringLiteral("IPTU")}});
    guia({{fora, 1, kolt}});

    EXPECT_EQ(TGuiaQuitacaoLote::GuiasMaisRecentesDasDividas(QStringLiteral("a.D019 = :INSCRICAO"),
                                                             {{QStringLiteral("INSCRICAO"), inscricao}}),
              QList<int>({deAeB}));
    EXPECT_TRUE(TGuiaQuitacaoLote::GuiasMaisRecentesDasDividas(QStringLiteral("a.D019 = :INSCRICAO"),
                                                               {{QStringLiteral("INSCRICAO"), QStringLiteral("86.Z")}})
                    .isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, GuiasQuitacaoParcela, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
