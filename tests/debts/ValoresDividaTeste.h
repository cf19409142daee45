#pragma once

#include "Banco.h"
#include "BancoSQL.h"
#include "AcessosTeste.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Fabricas.h"
#include "Info.h"
#include "JanelaProcessoTeste.h"
#include "ProcessoOcorrencia.h"

#include <QDate>
#include <QList>
#include <QQueue>
#include <QString>

#include <memory>

// The shared scripted process dialog, with the value operations' usual
// answer: Aceitar queues confirmed answers with a process 12/2024.
class TJanelaProcessoValores : public TJanelaProcessoTeste
{
public:
    void Aceitar(int vezes = 1)
    {
        for (int i = 0; i < vezes; ++i)
            respostas.enqueue(Aceita(QStringLiteral("12"), QStringLiteral("2024"), QDateTime(QDate(2024, 5, 2), QTime(10, 0)),
                                     QStringLiteral("Processo de teste")));
    }
};

// The database of the canonical set with the clerk's answers scripted, for
// the value operations of the debts.
class TesteValoresDivida : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        Info.Data = QDate(2024, 6, 3);   // the session's date, "today" of the operations
        FDialogos = std::make_unique<TDialogosTeste>();
        FDialogos->Estrito = true;   // the logic shows nothing it was not asked to
        FAcessos = std::make_unique<TAcessosTeste>(
            QStringList{QStringLiteral("KOLT_GERE_CADIV"), QStringLiteral("KOLT_GERE_BDESA"), QStringLiteral("KOLT_GERE_BDESC"),
                        QStringLiteral("KOLT_GERE_BADIT"), QStringLiteral("KOLT_GERE_REPAOR"), QStringLiteral("KOLT_GERE_DEDUC")});
        TFabrica<IJanelaProcesso>::Registrar([this] { return std::make_unique<TJanelaProcessoDe>(FProcesso); });
        Parametro(QStringLiteral("PROCESSO"), QStringLiteral("1"));
        Parametro(QStringLiteral("PROC_DAT"), QStringLiteral("0"));
        // Processes are taken as typed, without the protocol's register.
        Parametro(QStringLiteral("ZEQEPROT"), QStringLiteral("1"), QStringLiteral("VASK"));
    }
    void TearDown() override
    {
        TFabrica<IJanelaProcesso>::Remover();
        FAcessos.reset();
        FDialogos.reset();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // One module parameter of KOLT, written anew.
    void Parametro(const QString &nome, const QString &valor, const QString &modulo = QStringLiteral("KOLT"))
    {
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = '%1' and PARAMETRO = '%2'").arg(modulo, nome));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, "
                                        "DECIMAIS, VALOR) values ('%1', '%2', '', 'C', 10, 0, '%3')")
                             .arg(modulo, nome, valor));
    }

    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }
    double Real(const QString &sql) { return Banco().Valor(sql).toDouble(); }

    // An open debt of IPTU with one detail per (tax, fee) pair.
    TInscricaoTeste Divida(const QList<QPair<double, double>> &valores, const QString &inscricao = QStringLiteral("55.001"))
    {
        TDadosTeste dados(AliasPadrao);
        TDividaTeste d;
        d.Ano = QStringLiteral("2020");
        d.Inscricao = inscricao;
        QList<TParcelaOrigemTeste> origens;
        for (int i = 0; i < valores.size(); ++i)
            origens.append({valores[i].first, valores[i].second, QDate(2020, 3 + i, 10)});
        return dados.Inscrever(d, origens);
    }

    TDialogosTeste &Dialogo() { return *FDialogos; }
    TAcessosTeste &Direitos() { return *FAcessos; }
    TJanelaProcessoValores &Processo() { return FProcesso; }

private:
    TInfo FInfo;
    std::unique_ptr<TDialogosTeste> FDialogos;
    std::unique_ptr<TAcessosTeste> FAcessos;
    TJanelaProcessoValores FProcesso;
};
