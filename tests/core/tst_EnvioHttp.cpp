// Sending an HTTP request and waiting for it, against local doubles on
// 127.0.0.1: an answer of any status, a deadline that a trickling answer
// does not stretch, the caller's cancel, a refused connection and an
// answer past the size limit.

#include "EnvioHttp.h"
#include "ServidorHttpTeste.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

namespace {

TRespostaHttp Enviar(const QString &url, const TOpcoesHttp &opcoes, const QByteArray &verbo = "GET",
                     const QByteArray &corpo = {})
{
    QNetworkAccessManager rede;
    rede.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    return EnviarHttp(rede, QNetworkRequest(QUrl(url + QStringLiteral("/servico"))), verbo, corpo, opcoes);
}

TEST(EnvioHttp, RespostaInteiraDeQualquerStatus)
{
    TServidorHttpTeste servidor;
    servidor.Responder({200, QByteArrayLiteral("corpo inteiro"), {}, 0});
    servidor.Responder({500, QByteArrayLiteral("falhou"), {}, 0});
    const TRespostaHttp ok = Enviar(servidor.Url(), {}, "POST", QByteArrayLiteral("<pedido/>"));
    EXPECT_EQ(ok.Fim, TFimHttp::Respondido);
    EXPECT_EQ(ok.Status, 200);
    EXPECT_EQ(ok.Corpo, QByteArrayLiteral("corpo inteiro"));
    const TRespostaHttp erro = Enviar(servidor.Url(), {});
    EXPECT_EQ(erro.Fim, TFimHttp::Respondido);
    EXPECT_EQ(erro.Status, 500);
    EXPECT_EQ(erro.Corpo, QByteArrayLiteral("falhou"));
    ASSERT_EQ(servidor.Requisicoes.size(), 2);
    EXPECT_TRUE(servidor.Requisicoes[0].Linha.startsWith(QStringLiteral("POST /servico")));
    EXPECT_EQ(servidor.Requisicoes[0].Corpo, QByteArrayLiteral("<pedido/>"));
}

// A byte every 50 ms never ends the answer: the deadline counts the whole
// answer, and the cancel is heard while bytes still come.
TEST(EnvioHttp, PrazoECancelamentoComRespostaGotejante)
{
    TServidorGotejanteTeste servidor(50);
    {
        TOpcoesHttp opcoes;
        opcoes.PrazoMs = 400;
        QElapsedTimer relogio;
        relogio.start();
        const TRespostaHttp r = Enviar(servidor.Url(), opcoes);
        EXPECT_EQ(r.Fim, TFimHttp::PrazoEsgotado);
        EXPECT_TRUE(r.Corpo.isEmpty());
        EXPECT_GE(relogio.elapsed(), 350);
        EXPECT_LT(relogio.elapsed(), 3000);
    }
    {
        TOpcoesHttp opcoes;
        opcoes.PrazoMs = 0;
        QElapsedTimer relogio;
        relogio.start();
        opcoes.Cancelado = [&] { return relogio.elapsed() >= 300; };
        const TRespostaHttp r = Enviar(servidor.Url(), opcoes);
        EXPECT_EQ(r.Fim, TFimHttp::Cancelado);
        EXPECT_LT(relogio.elapsed(), 3000);
    }
    servidor.Fechar();
}

TEST(EnvioHttp, SemRespostaEMuitoGrande)
{
    QString url;
    {
        TServidorHttpTeste fechado;
        url = fechado.Url();
    }
    const TRespostaHttp recusado = Enviar(url, {});
    EXPECT_EQ(recusado.Fim, TFimHttp::SemResposta);
    EXPECT_EQ(recusado.Status, 0);
    EXPECT_FALSE(recusado.Erro.isEmpty());

    TServidorHttpTeste grande(200, QByteArray(4096, 'x'));
    TOpcoesHttp opcoes;
    opcoes.TamanhoMaximo = 1024;
    const TRespostaHttp r = Enviar(grande.Url(), opcoes);
    EXPECT_EQ(r.Fim, TFimHttp::MuitoGrande);
    EXPECT_TRUE(r.Corpo.isEmpty());
}

} // namespace
