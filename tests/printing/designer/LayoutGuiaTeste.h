#pragma once

#include "LayoutDocumento.h"
#include "ValidacaoLayout.h"

#include <QList>
#include <QString>

// The data sets the report generator hands over for the payment guide
// ("&Guia de Quitação"): the guide's details and the guide.
inline QList<TCamposConjunto> ConjuntosGuiaTeste()
{
    return {
        {QStringLiteral("TB_Detalhes"),
         {QStringLiteral("REFERENCIAL"), QStringLiteral("REF_LOTE"), QStringLiteral("VALOR"), QStringLiteral("MULTA"),
          QStringLiteral("JUROS")}},
        {QStringLiteral("TB_Dados"), {QStringLiteral("REFERENCIAL"), QStringLiteral("VENCIMENTO"), QStringLiteral("TOTAL")}},
    };
}

inline TComponenteLayout ComponenteTeste(TTipoComponente tipo, const QString &nome, const QString &texto = QString())
{
    TComponenteLayout c;
    c.Tipo = tipo;
    c.Nome = nome;
    c.Texto = texto;
    c.Caixa = QRectF(0, 0, 40, 5);
    return c;
}

inline TComponenteLayout CampoTeste(const QString &nome, const QString &dados, const QString &campo)
{
    TComponenteLayout c = ComponenteTeste(TTipoComponente::Campo, nome);
    c.Dados = dados;
    c.Campo = campo;
    return c;
}

// A guide layout that passes every check: a title band, a detail over
// TB_Detalhes with a field of the master and one of the layout's query, a
// summary with an expression and a barcode; two variables (one "barra=").
inline TLayoutDocumento LayoutGuiaTeste()
{
    TLayoutDocumento layout;
    layout.Titulo = QStringLiteral("Guia");
    layout.Variaveis.append({QStringLiteral("DOBRO"), QStringLiteral("TB_Dados->TOTAL * 2")});
    layout.Variaveis.append({QStringLiteral("CODIGO"), QStringLiteral("barra='8' + TB_Dados->REFERENCIAL")});
    layout.Consultas.append({QStringLiteral("qryExtra"), QStringLiteral("select NOME from PESSOA where ID = :REF_LOTE")});
    layout.AdicionarBanda(TTipoBanda::Titulo, QStringLiteral("Titulo"), 10)
        .Componentes.append(ComponenteTeste(TTipoComponente::Rotulo, QStringLiteral("ROTULO_TITULO"), QStringLiteral("Guia")));
    TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 5);
    detalhe.Banda.Dados = QStringLiteral("TB_Detalhes");
    detalhe.Banda.ImprimirSe = QStringLiteral("VALOR > 0");
    detalhe.Componentes.append(CampoTeste(QStringLiteral("CAMPO_VALOR"), QString(), QStringLiteral("VALOR")));
    detalhe.Componentes.append(CampoTeste(QStringLiteral("CAMPO_NOME"), QStringLiteral("qryExtra"), QStringLiteral("NOME")));
    TBandaLayout &sumario = layout.AdicionarBanda(TTipoBanda::Sumario, QStringLiteral("Sumario"), 10);
    sumario.Componentes.append(ComponenteTeste(TTipoComponente::Expressao, QStringLiteral("EXPR_TOTAL"),
                                               QStringLiteral("VALOR_EXTENSO(DOBRO) + qryExtra->NOME")));
    sumario.Componentes.append(ComponenteTeste(TTipoComponente::CodigoBarras, QStringLiteral("BARRAS"),
                                               QStringLiteral("DS_TB_Dados->REFERENCIAL")));
    sumario.Componentes.last().Caixa = QRectF(0, 0, 103, 13);
    return layout;
}
