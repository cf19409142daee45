#pragma once

#include "Fabricas.h"
#include "ProcessoOcorrencia.h"

#include <QDateTime>
#include <QList>
#include <QQueue>
#include <QString>

#include <functional>
#include <memory>

// The process dialog with scripted answers, registered while it lives (for
// the suites that link the occurrences). Each request is kept; the answers
// go in order (respostas), then the standing answer (Padrao: Permanente
// when set, else cancelled, unless a suite's double answers otherwise).
// antes runs before each answer (a suite that makes the dialog fail or acts
// in the middle). pedidos.size() is how often the dialog was shown.
class TJanelaProcessoTeste : public IJanelaProcesso
{
public:
    TJanelaProcessoTeste()
    {
        TFabrica<IJanelaProcesso>::Registrar([this] { return std::make_unique<TJanelaProcessoDe>(*this); });
    }
    ~TJanelaProcessoTeste() override { TFabrica<IJanelaProcesso>::Remover(); }
    TJanelaProcessoTeste(const TJanelaProcessoTeste &) = delete;
    TJanelaProcessoTeste &operator=(const TJanelaProcessoTeste &) = delete;

    TRespostaProcesso Mostrar(const TPedidoProcesso &pedido) override
    {
        pedidos.append(pedido);
        if (antes)
            antes();
        return respostas.isEmpty() ? Padrao(pedido) : respostas.dequeue();
    }

    // A confirmed answer with that process.
    static TRespostaProcesso Aceita(const QString &numero, const QString &ano, const QDateTime &data,
                                    const QString &historico = QString())
    {
        TRespostaProcesso resposta;
        resposta.Aceito = true;
        resposta.Numero = numero;
        resposta.Ano = ano;
        resposta.Data = data;
        resposta.Historico = historico;
        return resposta;
    }

    // Every request from now on accepted with that process (after the
    // queued answers), its history the request's as the dialog fills it.
    void AceitarSempre(const QString &numero, const QString &ano, const QDateTime &data = QDateTime())
    {
        Permanente = Aceita(numero, ano, data);
    }
    // Every request from now on cancelled, or accepted again.
    void DefinirAceite(bool aceitar) { Permanente.Aceito = aceitar; }

    QList<TPedidoProcesso> pedidos;
    QQueue<TRespostaProcesso> respostas;
    std::function<void()> antes;
    TRespostaProcesso Permanente;   // the standing answer: cancelled until set

protected:
    virtual TRespostaProcesso Padrao(const TPedidoProcesso &pedido)
    {
        TRespostaProcesso resposta = Permanente;
        if (resposta.Aceito && resposta.Historico.isEmpty())
            resposta.Historico = pedido.Historico;
        return resposta;
    }
};
