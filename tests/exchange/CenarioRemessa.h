#pragma once

#include "LayoutsRemessa.h"
#include "MotorRemessa.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Calculo.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "SentencasPreparadas.h"
#include "Info.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The remittance scenario: the running module KOLT, the formula catalogue
// held, scripted dialogs, and helpers that write layouts and steps as the
// window leaves them.

// A step of a fixture layout: line, number, result and expression.
struct TPassoCenario
{
    const char *Codigo;
    int Passo;
    const char *Resulta;
    const char *Expressao;
};

class TesteRemessa : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        FInfo = Info;
        Info.Modulo = QStringLiteral("KOLT");
        Info.Competencia = QStringLiteral("2024");
        Info.Codigo_Usuario = 1;
        CalculoInicia();
    }
    void TearDown() override
    {
        CalculoFinaliza();
        Info = FInfo;
        TesteBanco::TearDown();
    }

    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }

    // A layout of the module with the counts given, written as it stands.
    int Layout(int numero, int cabecalhos, int detalhes, int rodapes, const QString &modulo = QStringLiteral("KOLT"))
    {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_ARQUIVO_REMESSA (MODULO, NUM_CONVENIO, NOME_CONVENIO, NOME_ARQUIVO, "
                                   "CABECALHOS, DETALHES, RODAPES, TIPO_ARQUIVO, ORDEM_CLASSIFICACAO, TIPO_CLASSIFICACAO) "
                                   "values (:M, :N, 'BANCO TESTE', 'REM', :C, :D, :R, 0, 'D000', 0)"),
                    {{QStringLiteral("M"), modulo},
                     {QStringLiteral("N"), numero},
                     {QStringLiteral("C"), cabecalhos},
                     {QStringLiteral("D"), detalhes},
                     {QStringLiteral("R"), rodapes}});
        return numero;
    }
    // A step row written as it stands (no checks).
    void Passo(int layout, const TPassoCenario &p)
    {
        const QString resulta = QString::fromUtf8(p.Resulta);
        const QString codigo = QString::fromUtf8(p.Codigo);
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_ARQUIVO_REMESSA_ITENS (REFERENCIAL, CODIGO_ARQUIVO, CODIGO_ITEM, PASSO, "
                                   "RESULTA, EXPRESSAO, PARAMETRO, DECIMAIS, TIPO, ORDEM) "
                                   "values (:REF, :ARQ, :COD, :PASSO, :RES, :EXP, 'N', 0, :TIPO, :ORDEM)"),
                    {{QStringLiteral("REF"), ++FReferencial},
                     {QStringLiteral("ARQ"), layout},
                     {QStringLiteral("COD"), codigo},
                     {QStringLiteral("PASSO"), p.Passo},
                     {QStringLiteral("RES"), resulta},
                     {QStringLiteral("EXP"), QString::fromUtf8(p.Expressao)},
                     {QStringLiteral("TIPO"), resulta.toUpper() == QLatin1String("T_SAIDA") ? 1 : 0},
                     {QStringLiteral("ORDEM"), OrdemSecaoRemessa(codigo)}});
    }
    void Passos(int layout, const QList<TPassoCenario> &passos)
    {
        for (const TPassoCenario &p : passos)
            Passo(layout, p);
    }
    QList<int> PassosDaLinha(int layout, const QString &codigo)
    {
        QList<int> numeros;
        for (const TItemRemessa &i : TCadastroRemessa::Itens(layout, codigo))
            numeros.append(i.Passo);
        return numeros;
    }

    TDialogosTeste FDialogos;
    TInfo FInfo;
    int FReferencial = 100;
};
