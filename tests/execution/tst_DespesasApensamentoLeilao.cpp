// The split of court expenses over debts, attaching and detaching
// processes with the court number handed over, and the auction data, on
// both servers.

#include "ApensamentoProcessos.h"
#include "DesmembraDespesa.h"
#include "LeilaoArrematacao.h"

#include "AjudaExecucao.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Info.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace {

// Runs each test once per value of ServidoresDeTeste. Processes, debts and parameters are set up
// through the helpers below, and results are read back with plain SQL, so the expectations don't
// depend on the classes under test.
class ProcessosDespesas : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        // The base set-up runs first and its teardown last, so the data helper exists only between
        // the two.
        TesteBancoDividas::SetUp();
        // Info is global. A copy is kept so that the user number 31 set for these tests doesn't
        // carry over to whatever runs next in the same program.
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        dados = std::make_unique<TDadosTeste>(AliasPadrao);
    }
    void TearDown() override
    {
        // Released before Info is put back and before the base teardown, the reverse of the order
        // in SetUp.
        dados.reset();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    void Parametro(const QString &codigo, const QString &valor)
    {
        // Deleting first lets a test set the same parameter twice. The auction test goes from '1'
        // to '0' and must not end up with two rows for PROCESSO.
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                    {{QStringLiteral("P"), codigo}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, "
                                   "TAMANHO, VALOR) values ('KOLT', :P, '', :P, 'C', 200, :V)"),
                    {{QStringLiteral("P"), codigo}, {QStringLiteral("V"), valor}});
    }
    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }
    QString Texto(const QString &sql) { return Banco().Valor(sql).toString().trimmed(); }
    // Both arguments are pasted into the SQL text, so callers pass literals and ids only. The
    // two-argument arg replaces in one pass; a condition must arrive with its own placeholders
    // already filled.
    int Contar(const QString &tabela, const QString &condicao)
    {
        return Inteiro(QStringLiteral("select count(*) from %1 where %2").arg(tabela, condicao));
    }
    // An open standalone process with one debt of the inscription and debtor.
    int Processo(const QString &inscricao, int devedor, int status = 0, const QString &numero = QStringLiteral("4242"))
    {
        const int processo = dados->Execucao(status, numero, 2022);
        // A process that is its own master is what standalone means in these tests: attaching
        // overwrites ID_MESTRE with another id, and detaching brings back the process's own.
        Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set ID_MESTRE = ID_EXECUCAO where ID_EXECUCAO = %1").arg(processo));
        // The debt is created with status 0 whatever the status of the process, so even a
        // cancelled process gets an open debt here.
        Divida(processo, inscricao, devedor);
        return processo;
    }
    // The status given here is the one later read back from column D029 of KOLT_LDIVIDA.
    int Divida(int processo, const QString &inscricao, int devedor, int status = 0)
    {
        TDividaTeste d;
        d.Modulo = QStringLiteral("KOLT");
        d.Ano = QStringLiteral("2019");
        d.Inscricao = inscricao;
        d.Devedor = devedor;
        d.Status = status;
        d.Ajuizamento = QStringLiteral("S");
        d.Execucao = processo;
        return dados->Divida(d, 100);
    }

    std::unique_ptr<TDadosTeste> dados;
    TInfo FInfo;
};

// Only the id and the current value are filled in; the value is the weight used when an expense is
// prorated.
TDividaDesmembrar DividaValor(int divida, double valor)
{
    TDividaDesmembrar d;
    d.Divida = divida;
    d.ValorAtual = valor;
    return d;
}

// Prorating weighs by value and rounds to cents: 100 over 200 and 100 gives 66.67 and 33.33. The
// last debt takes what rounding leaves, so three equal debts get 33.33, 33.33 and 33.34, which add
// up to 100 again. When the values sum to zero there is no weight to divide by, and the split
// falls back to equal parts. Copying ignores the values and gives every debt the full 100.
TEST_P(ProcessosDespesas, SplitCopiesOrProratesEachExpenseWithRunningNumbers)
{
    struct TCaso
    {
        const char *nome;
        TTipoDesmembramento tipo;
        // Parallel to partes: the debt at index i is expected to receive the part at index i.
        QList<double> valores;
        QList<double> partes;
    };
    const QList<TCaso> casos{
        {"prorated by value", TTipoDesmembramento::Ratear, {200, 100}, {66.67, 33.33}},
        {"three equal debts", TTipoDesmembramento::Ratear, {50, 50, 50}, {33.33, 33.33, 33.34}},
        {"values summing to zero", TTipoDesmembramento::Ratear, {0, 0, 0}, {33.33, 33.33, 33.34}},
        {"copied", TTipoDesmembramento::Copiar, {200, 100, 5}, {100, 100, 100}},
    };
    TDespesaDesmembrar despesa;
    despesa.IdTramitacao = 7;
    despesa.Motivo = 3;
    despesa.Lancamento = QDateTime(QDate(2024, 1, 5), QTime(0, 0));
    despesa.Valor = 100;
    despesa.Complemento = QStringLiteral("custas");
    // The trailing space matters for the final text check, where exactly one space stands between
    // "obs" and the note added by the split.
    despesa.Obs = QStringLiteral("obs ");
    // The parts expected below are shares of the full 100, so a half-paid expense is not reduced
    // in Valor.
    despesa.FracaoPaga = 0.5;
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QList<TDividaDesmembrar> dividas;
        for (int i = 0; i < caso.valores.size(); ++i)
            dividas.append(DividaValor(100 + i, caso.valores.at(i)));
        // A new object for each case, because results and numbering accumulate over calls to
        // Processar.
        TDesmembraDespesa desmembra(55);
        desmembra.Processar(caso.tipo, dividas, {despesa});
        // An assertion that stops the test, since the loop below would otherwise index past the
        // end of a shorter result.
        ASSERT_EQ(desmembra.Resultado().size(), caso.partes.size());
        for (int i = 0; i < caso.partes.size(); ++i) {
            const TLinhaDesmembrada &linha = desmembra.Resultado().at(i);
            // The comparison tolerates only floating-point noise, so an unrounded 66.666... would
            // fail against 66.67.
            EXPECT_DOUBLE_EQ(linha.Valor, caso.partes.at(i));
            // The new rows are numbered from 1 and don't take over the 7 of the source expense.
            EXPECT_EQ(linha.IdTramitacao, i + 1);
            EXPECT_EQ(linha.IdDivida, 100 + i);
            EXPECT_EQ(linha.IdMotivoTramitacao, 3);
        }
    }

    // A quantity is split as it stands; a second processing goes on numbering.
    TDesmembraDespesa desmembra(55);
    desmembra.Processar(TTipoDesmembramento::Copiar, {DividaValor(1, 10)}, {despesa});
    TDespesaDesmembrar quantidade = despesa;
    quantidade.Valor = 3;
    // The quantity 3 over values 10 and 20 gives 3 * 10 / 30 = 1 and 3 * 20 / 30 = 2. The row of
    // the earlier copy stays at index 0, so these two land at indexes 1 and 2 with numbers 2 and
    // 3.
    desmembra.Processar(TTipoDesmembramento::Ratear, {DividaValor(1, 10), DividaValor(2, 20)}, {quantidade});
    ASSERT_EQ(desmembra.Resultado().size(), 3);
    EXPECT_EQ(desmembra.Resultado().at(2).IdTramitacao, 3);
    EXPECT_DOUBLE_EQ(desmembra.Resultado().at(1).Valor, 1);
    EXPECT_DOUBLE_EQ(desmembra.Resultado().at(2).Valor, 2);
    // The 55 in the note is the number passed to the constructor.
    EXPECT_EQ(desmembra.Resultado().at(0).Obs, QStringLiteral("obs (Conforme Desmembramento da Execução ID Execução: 55)"));

    // Neither a missing kind of split nor an empty list of debts is taken as "nothing to do"; both
    // are refused.
    EXPECT_THROW(desmembra.Processar(TTipoDesmembramento::Nenhum, {DividaValor(1, 10)}, {despesa}), ERecusa);
    EXPECT_THROW(desmembra.Processar(TTipoDesmembramento::Copiar, {}, {despesa}), ERecusa);
}

TEST_P(ProcessosDespesas, AttachListsStandaloneProcessesAndRecordsTheMasterBothWays)
{
    const int mestre = Processo(QStringLiteral("INS1"), 10);
    // This process shares only the inscription with the master and the next one only the debtor,
    // so each search mode has exactly one match to find.
    const int mesmaInscricao = Processo(QStringLiteral("INS1"), 20);
    const int mesmoDevedor = Processo(QStringLiteral("INS2"), 10);
    Processo(QStringLiteral("INS1"), 10, 4);   // cancelled: never offered

    // The last argument chooses the match: false by inscription, true by debtor. Comparing the
    // whole list also proves that the master, which meets both criteria, is not offered to itself.
    EXPECT_EQ(ApensamentoProcessos::Candidatos(mestre, QStringLiteral("INS1"), 10, false), QList<int>{mesmaInscricao});
    EXPECT_EQ(ApensamentoProcessos::Candidatos(mestre, QStringLiteral("INS1"), 10, true), QList<int>{mesmoDevedor});
    EXPECT_THROW(ApensamentoProcessos::Apensar(mestre, QStringLiteral("4242"), {}), ERecusa);

    ApensamentoProcessos::Apensar(mestre, QStringLiteral("4242"), {mesmaInscricao});
    EXPECT_EQ(Inteiro(QStringLiteral("select ID_MESTRE from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(mesmaInscricao)),
              mestre);
    // The history row belongs to the attached process, with the master's id as the new value.
    EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO_M"),
                     QStringLiteral("CAMPO_CHAVE = %1 and CAMPO = 'ID_MESTRE' and ACAO = 'Apensar Processo' and "
                                    "VALOR_ATUAL = '%2'")
                         .arg(mesmaInscricao)
                         .arg(mestre)),
              1);
    // Attached, it is offered to no other master and is listed under its own.
    const int outro = Processo(QStringLiteral("INS1"), 30);
    // The new process has the same inscription, so only the attachment can keep the other one off
    // the list.
    EXPECT_FALSE(ApensamentoProcessos::Candidatos(outro, QStringLiteral("INS1"), 30, false).contains(mesmaInscricao));
    EXPECT_EQ(ApensamentoProcessos::Apensados(mestre), QList<int>{mesmaInscricao});

    ApensamentoProcessos::Desapensar(mestre, QStringLiteral("4242"), {mesmaInscricao});
    EXPECT_EQ(Inteiro(QStringLiteral("select ID_MESTRE from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(mesmaInscricao)),
              mesmaInscricao);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO_M"),
                     QStringLiteral("CAMPO_CHAVE = %1 and ACAO = 'Desapensar Processo'").arg(mesmaInscricao)),
              1);
    EXPECT_TRUE(ApensamentoProcessos::Apensados(mestre).isEmpty());
}

TEST_P(ProcessosDespesas, NumberChangeKeepsLeadingZerosAndRefusesANonNumericNumber)
{
    // The leading zeros are the point of this test: the number must be carried as text, while
    // PR_ANTIGO keeps only its numeric value, 123.
    const int origem = Processo(QStringLiteral("INS1"), 10, 0, QStringLiteral("000123"));
    const int destino = dados->Execucao(4, QString(), 2022);
    // The helper was given a year, so both columns are set to null here to make the process one
    // without a number.
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set PR_EXECUCAO = null, PR_EXECUCAO_ANO = null where "
                                    "ID_EXECUCAO = %1")
                         .arg(destino));
    Divida(destino, QStringLiteral("INS9"), 10, 4);
    EXPECT_TRUE(ApensamentoProcessos::CandidatosNumero().contains(destino));
    // Paid and cancelled debts keep their status; the others are suspended.
    const int paga = Divida(origem, QStringLiteral("INS1"), 10, 3);
    const int cancelada = Divida(origem, QStringLiteral("INS1"), 10, 4);
    const int emAcordo = Divida(origem, QStringLiteral("INS1"), 10, 1);

    ApensamentoProcessos::AlterarNumero(origem, destino);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO"),
                     QStringLiteral("ID_EXECUCAO = %1 and PR_EXECUCAO is null and PR_EXECUCAO_ANO is null and "
                                    "PR_ANTIGO = 123")
                         .arg(origem)),
              1);
    // Compared as text, since a numeric comparison would accept 123 as well.
    EXPECT_EQ(Texto(QStringLiteral("select PR_EXECUCAO from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(destino)),
              QStringLiteral("000123"));
    EXPECT_EQ(Inteiro(QStringLiteral("select PR_EXECUCAO_ANO from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(destino)),
              2022);
    // The origin has four debts: the open one made with the process, plus those with status 3, 4
    // and 1. Only the ones at 0 and 1 move to 6, hence 2.
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("ID_EXECUCAO = %1 and D029 = 6").arg(origem)), 2);
    EXPECT_EQ(Inteiro(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(paga)), 3);
    EXPECT_EQ(Inteiro(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(cancelada)), 4);
    EXPECT_EQ(Inteiro(QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = %1").arg(emAcordo)), 6);

    const int letras = Processo(QStringLiteral("INS3"), 10, 0, QStringLiteral("12A"));
    EXPECT_THROW(ApensamentoProcessos::AlterarNumero(letras, destino), ERecusa);
    EXPECT_EQ(Texto(QStringLiteral("select PR_EXECUCAO from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(letras)),
              QStringLiteral("12A"));
    // A refusal leaves the debt as it was too, not just the number.
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("ID_EXECUCAO = %1 and D029 = 6").arg(letras)), 0);
}

// Another clerk changes one of the two processes after the list was shown:
// the change is refused under lock and nothing of it is written.
TEST_P(ProcessosDespesas, NumberChangeRefusesProcessesChangedSinceTheListWasShown)
{
    struct TCaso
    {
        const char *nome;
        bool destino;          // the other clerk changes the destination, else the origin
        const char *outro;     // what the other clerk writes (%1 the process it changes)
        const char *mensagem;  // the start of the refusal (%1 the destination)
    };
    // In the first case the destination is no longer free. In the second the origin has lost its
    // number, and the null is read as an empty text, which the refusal shows between the quotes.
    const TCaso casos[] = {
        {"destination got a number", true,
         "update KOLT_EXECUCAO set PR_EXECUCAO = '777', PR_EXECUCAO_ANO = 2023 where ID_EXECUCAO = %1",
         "O processo %1 já tem o número 777"},
        {"number already handed on", false,
         "update KOLT_EXECUCAO set PR_EXECUCAO = null, PR_EXECUCAO_ANO = null where ID_EXECUCAO = %1",
         "O número do processo \"\" não é numérico"},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.nome);
        const int origem = Processo(QStringLiteral("INS1"), 10, 0, QStringLiteral("000123"));
        const int destino = dados->Execucao(4, QString(), 2022);
        Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set PR_EXECUCAO = null, PR_EXECUCAO_ANO = null where "
                                        "ID_EXECUCAO = %1")
                             .arg(destino));
        Divida(destino, QStringLiteral("INS9"), 10, 4);
        // Confirms that the destination was on offer before the other clerk's write, so the later
        // refusal comes from that write.
        ASSERT_TRUE(ApensamentoProcessos::CandidatosNumero().contains(destino));
        ExecutarEmOutraConexao(Banco().Parametros(), {QString::fromUtf8(c.outro).arg(c.destino ? destino : origem)});
        // Read after the other clerk's write, so the checks at the end expect that clerk's values
        // to survive, such as 777 in the first case.
        const QString numeroOrigem = Texto(QStringLiteral("select PR_EXECUCAO from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(origem));
        const QString numeroDestino = Texto(QStringLiteral("select PR_EXECUCAO from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(destino));

        try {
            ApensamentoProcessos::AlterarNumero(origem, destino);
            // Reports a missing refusal yet lets the loop go on to the next case. The try block is
            // used because the text of the message is checked as well.
            ADD_FAILURE() << "not refused";
        } catch (const ERecusa &e) {
            // replace is used instead of arg because the second message has no %1, and arg would
            // warn about the missing placeholder.
            EXPECT_TRUE(e.Mensagem().startsWith(QString::fromUtf8(c.mensagem).replace(QStringLiteral("%1"), QString::number(destino))))
                << e.Mensagem().toStdString();
        }
        EXPECT_EQ(Texto(QStringLiteral("select PR_EXECUCAO from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(origem)), numeroOrigem);
        EXPECT_EQ(Texto(QStringLiteral("select PR_EXECUCAO from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(destino)), numeroDestino);
        EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_EXECUCAO = %1 and PR_ANTIGO is not null").arg(origem)), 0);
        EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("ID_EXECUCAO = %1 and D029 = 6").arg(origem)), 0);
    }
}

TEST_P(ProcessosDespesas, AuctionDateAndFlagSaveWithTheirOccurrencesInOneUnit)
{
    const int processo = Processo(QStringLiteral("INS1"), 10);
    const QDateTime hoje = ServerNow();
    QList<int> motivos;
    // Each accepted occurrence leaves a row, as the recorder would.
    auto gravar = [&](int aceitos) {
        return [&, aceitos](int motivo) {
            // Noted before the decision, so a refused occurrence is listed too. The count runs
            // over all calls: with aceitos = 1 the first is accepted (1 > 1 is false) and the
            // second refused (2 > 1), which is why motivos is cleared before a new round.
            motivos << motivo;
            if (motivos.size() > aceitos)
                return false;
            CriaHistorico(processo, QStringLiteral("OCORRENCIA"), QStringLiteral("teste"), QString(),
                          QString::number(motivo));
            return true;
        };
    };
    Parametro(QStringLiteral("PROCESSO"), QStringLiteral("1"));
    {
        // The constructor receives the state currently on record: not sold and no auction date.
        TLeilaoArrematacao leilao(processo, false, QDateTime());
        // Marking the process as sold needs a date, and the date can't lie in the future. Both
        // refusals come before any occurrence is requested, as the empty list shows.
        EXPECT_THROW(leilao.Salvar(true, QDateTime(), gravar(2)), ERecusa);
        EXPECT_THROW(leilao.Salvar(true, hoje.addDays(1), gravar(2)), ERecusa);
        EXPECT_TRUE(motivos.isEmpty());
        // The second occurrence refused: the first goes with it.
        EXPECT_FALSE(leilao.Salvar(true, hoje, gravar(1)));
        // The flag's occurrence, 136, is requested before the date's, 135; the message names the
        // date because that is the one refused.
        EXPECT_EQ(motivos, (QList<int>{136, 135}));
        EXPECT_EQ(leilao.Recusa(), QStringLiteral("Não foi possível salvar a edição realizada, pois não foi gravada uma "
                                                  "ocorrência para Data do Leilão alterada."));
        // The accepted first occurrence had already written its row, so a count of zero shows that
        // it was rolled back along with the change.
        EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO_M"), QStringLiteral("CAMPO_CHAVE = %1").arg(processo)), 0);
        EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_EXECUCAO = %1 and DT_LEILAO is null").arg(processo)),
                  1);
        motivos.clear();
        // The same object can be used again after a refused save, and it requests both occurrences
        // anew.
        EXPECT_TRUE(leilao.Salvar(true, hoje, gravar(2)));
        EXPECT_EQ(Contar(QStringLiteral("KOLT_EXECUCAO_M"), QStringLiteral("CAMPO_CHAVE = %1").arg(processo)), 2);
        EXPECT_EQ(Inteiro(QStringLiteral("select ARREMATADO from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(processo)), 1);
    }
    // Without the occurrences the change is saved all the same.
    Parametro(QStringLiteral("PROCESSO"), QStringLiteral("0"));
    motivos.clear();
    // A new object starts from what was just saved, so clearing the flag and moving the date are
    // both real changes.
    TLeilaoArrematacao leilao(processo, true, hoje);
    // This callback would refuse any occurrence, so success shows it was not consulted. A date
    // three days back is accepted, unlike one in the future.
    EXPECT_TRUE(leilao.Salvar(false, hoje.addDays(-3), gravar(0)));
    EXPECT_TRUE(motivos.isEmpty());
    EXPECT_EQ(Inteiro(QStringLiteral("select ARREMATADO from KOLT_EXECUCAO where ID_EXECUCAO = %1").arg(processo)), 0);
}

INSTANTIATE_TEST_SUITE_P(Servidores, ProcessosDespesas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
