/*
 * Prepares a session of module KOLT with the formula engine started, and writes remittance layouts
 * and debts straight into the tables. A layout is one row with its line counts plus one row per
 * step, joined by the layout number, so Layout and Passos are called with the same number.
 * LayoutSimples joins the two into a small complete layout, and CadastroDividas supplies debts and
 * instalments for it to run over. TearDown stops the engine and restores Info before the database
 * fixture closes.
 */
#pragma once

#include "LayoutsRemessa.h"
#include "MotorRemessa.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Calculo.h"
#include "DadosTeste.h"
#include "AmbienteTeste.h"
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

inline QByteArray rm_Ler(const QString &caminho)
{
    QFile arquivo(caminho);
    // A file that cannot be opened gives a marker text, so a test can tell a missing file from an
    // empty one.
    if (!arquivo.open(QIODevice::ReadOnly))
        return QByteArray("<sem arquivo>");
    return arquivo.readAll();
}

inline QByteArray rm_Fixture(const char *nome)
{
    return rm_Ler(QDir(QStringLiteral(KOLT_DADOS_TESTE_TROCA)).filePath(QString::fromLatin1(nome)));
}

// A step of a fixture layout: line, number, result and expression.
struct TPassoCenario
{
    // The pointers are not copied, so they must outlive the step; string literals do. Passo reads
    // them as UTF-8.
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
        // Started after Info is filled, with the module and year already in place, and paired with
        // CalculoFinaliza in TearDown.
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
        // The counts are not compared with the steps written later, so a test can leave a layout
        // inconsistent on purpose.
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
        // TIPO is 1 when the result is T_SAIDA in upper or lower case and 0 for other results:
        // "T_Saida" gives 1, "T_TOTAL" gives 0. ORDEM comes from the line code through
        // OrdemSecaoRemessa.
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
        // The numbers keep the order in which Itens returns the steps, so a test can check the
        // order as well as the content.
        QList<int> numeros;
        for (const TItemRemessa &i : TCadastroRemessa::Itens(layout, codigo))
            numeros.append(i.Passo);
        return numeros;
    }

    // Three debts: the first with a carnê of three instalments, the second
    // with none, the third with a single payment.
    void CadastroDividas()
    {
        TDadosTeste dados(AliasPadrao);
        TDividaTeste d;
        d.Modulo = QStringLiteral("KOLT");
        // The three instalments below add up to this value: 10.5 + 20.25 + 30 = 60.75.
        const int um = dados.Divida(d, 60.75);
        dados.Divida(d, 10);
        const int tres = dados.Divida(d, 5);
        TCarneTeste c;
        c.Modulo = QStringLiteral("KOLT");
        c.Dados = um;
        c.Status = 1;
        c.Aviso = 1;
        const int carneUm = dados.Carne(c);
        dados.Parcela(QStringLiteral("KOLT"), carneUm, 1, QDate(2024, 1, 10), 10.5, 0);
        dados.Parcela(QStringLiteral("KOLT"), carneUm, 2, QDate(2024, 2, 10), 20.25, 0);
        dados.Parcela(QStringLiteral("KOLT"), carneUm, 3, QDate(2024, 3, 10), 30, 0);
        // The same carnê object is reused, so module and status carry over and only the debt and
        // Aviso change. The single payment is instalment number 0.
        c.Dados = tres;
        c.Aviso = 3;
        const int carneTres = dados.Carne(c);
        dados.Parcela(QStringLiteral("KOLT"), carneTres, 0, QDate(2024, 1, 10), 5, 0);
    }

    // One header, one detail line of two steps, one trailer.
    int LayoutSimples(int numero = 1)
    {
        Layout(numero, 1, 1, 1);
        // Step 5 of the detail adds the instalment to T_TOTAL before step 10 writes the line.
        // Values are written in cents: 10.5 becomes 1050 in 8 places. If all four instalments of
        // CadastroDividas are taken, the total is 65.75 and the trailer gets 6575 in 10 places.
        Passos(numero, {{"AC0001", 5, "T_Saida", "'cab' + StrZero(NSA; 4)"},
                        {"DT0001", 5, "T_TOTAL", "T_TOTAL + Ca_Valor"},
                        {"DT0001", 10, "T_Saida",
                         "'det' + StrZero(DA_D000; 5) + StrZero(CA_PARCELA; 2) + StrZero(CA_VALOR * 100; 8)"},
                        {"AR0001", 5, "T_Saida", "'fim' + StrZero(T_TOTAL * 100; 10)"}});
        return numero;
    }

    TDialogosTeste FDialogos;
    TInfo FInfo;
    // Incremented before use, so the first step gets 101. Each test has its own fixture object and
    // starts again from there.
    int FReferencial = 100;
};
