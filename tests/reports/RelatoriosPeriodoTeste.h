/*
 * Prepares the ground for tests of reports that run over a period: a bar that can ask for a stop
 * at a chosen step, and a fixture that writes its own rows. SetUp leaves a debtor and the tribute
 * Q9 in the database, which Divida then uses. Keys pass from call to call: the key Divida returns
 * goes to Carne, and the one Carne returns goes to Parcela.
 */
#pragma once

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ControleProgresso.h"
#include "DadosTeste.h"

#include <QDateTime>
#include <QDir>
#include <QString>

#include <memory>

// What the tests of the period reports share: a progress bar that stops on
// cue and the rows of a scenario (debts, agreement carnês, instalments,
// occurrences) over the debt database.

// A bar whose clerk asks to stop once the pass has done paradaApos steps.
class TProgressoPeriodo : public IControleProgresso
{
public:
    explicit TProgressoPeriodo(int paradaApos = -1) : FParadaApos(paradaApos) {}
    void InitProgress(int maximo, const QString &, bool) override { Maximo = maximo; }
    void UpdateProgress(const QString &) override { ++Feitos; }
    void EndProgress() override {}
    // With the default -1 no stop is ever asked; 0 asks before the first step, and 3 asks from the
    // third UpdateProgress on.
    bool ParadaSolicitada() const override { return FParadaApos >= 0 && Feitos >= FParadaApos; }

    // Stays -1 until InitProgress runs, so a pass that announced 0 steps can be told from one that
    // announced nothing.
    int Maximo = -1;
    int Feitos = 0;

private:
    int FParadaApos;
};

class TesteRelatoriosPeriodo : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
        FDevedor = FDados->Pessoa(QStringLiteral("Devedor Periodo"));
        FDados->Tributo(QStringLiteral("Q9"), QStringLiteral("IPTU"), QStringLiteral("Tributo do Periodo"), 0);
    }

    int Divida(const QString &modulo, const QString &inscricao, double valor = 100)
    {
        TDividaTeste divida;
        divida.Modulo = modulo;
        divida.Ano = QStringLiteral("2035");
        divida.Devedor = FDevedor;
        divida.Inscricao = inscricao;
        divida.Tributo = QStringLiteral("Q9");
        return FDados->Divida(divida, valor);
    }

    // An agreement carnê (status 2) of one debt with no instalments yet.
    int Carne(int divida, int status = 2)
    {
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Dados = divida;
        carne.Status = status;
        return FDados->Carne(carne);
    }

    // The payment is written by a second statement, and only when pagamento is valid; pago without
    // a date is dropped.
    int Parcela(int carne, int numero, const QDate &vencimento, double valor, int status,
                const QDate &pagamento = QDate(), double pago = 0)
    {
        const int parcela = FDados->Parcela(QStringLiteral("KOLT"), carne, numero, vencimento, valor, status);
        // A payment falls at 10:30 of its day, so it lies after midnight of the last day of a
        // period that ends on that date.
        if (pagamento.isValid())
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("update KOLT_PARCELAS set DATA_PAGTO = :D, VLR_PAGO = :V where REFERENCIAL = :R"),
                        {{QStringLiteral("D"), QDateTime(pagamento, QTime(10, 30))},
                         {QStringLiteral("V"), pago},
                         {QStringLiteral("R"), parcela}});
        return parcela;
    }

    int Ocorrencia(const QString &tipo, int origem, int tpOcorrencia, int ocorrencia, int motivo,
                   const QDateTime &data, const QString &historico, int usuario = 0)
    {
        // coalesce turns the null maximum of an empty table into 0, so the first key is 1. The key
        // also makes the process number: 7 gives 7/2036.
        const int chave =
            ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(REFERENCIAL), 0) + 1 from UVE_OCORRENCIAS"), {})
                .toInt();
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_OCORRENCIAS (REFERENCIAL, REF_ORIGEM, TIPO, REF_USUARIO, DATA, "
                                   "HISTORICO, PROCESSO, MOTIVO, ID_TP_OCORRENCIA, ID_OCORRENCIA, ATIVO) values "
                                   "(:R, :O, :T, :U, :D, :H, :P, :M, :TP, :OC, 1)"),
                    {{QStringLiteral("R"), chave},
                     {QStringLiteral("O"), origem},
                     {QStringLiteral("T"), tipo},
                     {QStringLiteral("U"), usuario},
                     {QStringLiteral("D"), data},
                     {QStringLiteral("H"), historico},
                     {QStringLiteral("P"), QStringLiteral("%1/2036").arg(chave)},
                     {QStringLiteral("M"), motivo},
                     {QStringLiteral("TP"), tpOcorrencia},
                     {QStringLiteral("OC"), ocorrencia}});
        return chave;
    }

    QString ArquivoSaida(const QString &nome) const
    {
        // The suffix keeps the runs on the two servers from overwriting each other's output. No
        // extension is added: x becomes x_pg or x_fb.
        return QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg") : QStringLiteral("_fb")));
    }

    std::unique_ptr<TDadosTeste> FDados;
    int FDevedor = 0;
};

