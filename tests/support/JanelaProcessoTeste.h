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
// go in order (respostas), then the standing answer (Padrao: cancelled,
// unless a suite's double answers otherwise). antes runs before each
// answer (a suite that makes the dialog fail or acts in the middle).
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

    QList<TPedidoProcesso> pedidos;
    QQueue<TRespostaProcesso> respostas;
    std::function<void()> antes;

protected:
    virtual TRespostaProcesso Padrao(const TPedidoProcesso &) { return TRespostaProcesso(); }
};
