/*
 * Tests the generation of petition events for court processes, and the handling of those events
 * and their types, against real databases. TCenarioEventos inserts the source rows,
 * TGeracaoEventos reads them and writes KOLT_EVENTOS, and EventosGravados reads the result back
 * for comparison with the events each case expects. Rows must therefore be in place before Gerar
 * runs. Other tests cover background runs, the stop request, status changes, the call from the
 * process window and two connections drawing a type number at once. Everything goes through
 * AliasPadrao except the work done on separate threads.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConexaoThread.h"
#include "DadosTeste.h"
#include "EventosPeticionamento.h"
#include "EventosProcessos.h"
#include "Fabricas.h"
#include "GeracaoEventos.h"
#include "JanelaModalTeste.h"
#include "SentencasPreparadas.h"
#include "ServicosPeticionamento.h"
#include "ThreadQuery.h"
#include "frmPadraoSelecao.h"

#include <QDate>
#include <QDateTime>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

namespace {

// Midnight, so that dates compare equal after a round trip through the database, with no time part
// to differ.
QDateTime Dia(int ano, int mes, int dia)
{
    return QDateTime(QDate(ano, mes, dia), QTime(0, 0));
}

// On an empty table max() is null, which converts to 0, so the first key is 1. Nothing is
// reserved: a row must be inserted before the next key of the same table is drawn, or both would
// get the same number.
int ProximaChave(const QString &tabela, const QString &coluna)
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select max(%1) from %2").arg(coluna, tabela), {}).toInt() + 1;
}

// Builds the statement from the column names and binds values by the same names: columns A and B
// give "insert into T (A,B) values (:A,:B)". The names go into the text as they are; the values
// don't.
void Inserir(const QString &tabela, const TValoresSQL &colunas)
{
    QStringList nomes;
    QStringList marcas;
    for (const auto &coluna : colunas) {
        nomes << coluna.first;
        marcas << QLatin1Char(':') + coluna.first;
    }
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into %1 (%2) values (%3)").arg(tabela, nomes.join(QLatin1Char(',')),
                                                                       marcas.join(QLatin1Char(','))),
                colunas);
}

void Atualizar(const QString &sql, const TValoresSQL &valores)
{
    ExecutarSQL(AliasPadrao, sql, valores);
}

// The rows of a generation fixture: processes with their sent filing,
// debts, carnês, guides, occurrences, deposits, seizures and amendments.
class TCenarioEventos
{
public:
    TDadosTeste Dados{AliasPadrao};

    // A process filed electronically on 10/01/2024 (its filing sent unless
    // said otherwise).
    int Processo(int status, bool enviado = true, const QDateTime &ajuizamento = Dia(2024, 1, 10))
    {
        const int processo = Dados.Execucao(status, QStringLiteral("1"), 2024);
        // Dados.Execucao alone doesn't make the process electronic; this flag does.
        // EventoDosProcessosDaJanela uses a process without it as the one that gets no event.
        Dados.AlterarExecucao(processo, QStringLiteral("ELETRONICO"), 1);
        // The filing row. ST_ENVIO tells whether it was sent, without which the generation gives
        // the process nothing, and DT_HR_PROTOCOLO is the date that amendments are measured
        // against.
        Inserir(QStringLiteral("KOLT_PETICIONAMENTO"),
                {{QStringLiteral("ID_PETICIONAMENTO"), ProximaChave(QStringLiteral("KOLT_PETICIONAMENTO"),
                                                                    QStringLiteral("ID_PETICIONAMENTO"))},
                 {QStringLiteral("ID_EXECUCAO"), processo},
                 {QStringLiteral("ST_PETICIONAMENTO"), 0},
                 {QStringLiteral("ST_ENVIO"), enviado ? 1 : 0},
                 {QStringLiteral("DT_HR_PROTOCOLO"), ajuizamento}});
        return processo;
    }
    // The debt is marked as filed in court. D012 ties it to a carnê and is left alone when carne
    // is 0. D039 holds the cancellation date and is left alone for an invalid date, which is how
    // one case gets a cancelled debt with no date.
    int Divida(int processo, int status, int carne = 0, const QDateTime &cancelamento = QDateTime())
    {
        TDividaTeste divida;
        divida.Status = status;
        divida.Execucao = processo;
        divida.Ajuizamento = QStringLiteral("S");
        const int id = Dados.Divida(divida, 100);
        if (carne > 0)
            Dados.AlterarDivida(id, QStringLiteral("D012"), carne);
        if (cancelamento.isValid())
            Dados.AlterarDivida(id, QStringLiteral("D039"), cancelamento);
        return id;
    }
    // A KOLT carnê and its instalments, each (status, payment date).
    int Carne(int status, int tipo, const QList<std::pair<int, QDateTime>> &parcelas,
              const QDateTime &criacao = Dia(2024, 2, 1))
    {
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Status = status;
        carne.TipoCarne = tipo;
        carne.Competencia = QStringLiteral("2024");
        const int id = Dados.Carne(carne);
        // The creation date is set by a separate update after the insert; it becomes the date of
        // event 10.
        Atualizar(QStringLiteral("update KOLT_CARNES set DATA_CRIACAO = :DATA where REFERENCIAL = :ID"),
                  {{QStringLiteral("DATA"), criacao}, {QStringLiteral("ID"), id}});
        int numero = 0;
        // Instalments are numbered from 1 in list order and share due date and amount, so state
        // and payment date are what sets them apart. An invalid date leaves DATA_PAGTO untouched.
        for (const auto &[situacao, pagamento] : parcelas) {
            const int parcela = Dados.Parcela(QStringLiteral("KOLT"), id, ++numero, QDate(2024, 3, 10), 50, situacao);
            if (pagamento.isValid())
                Atualizar(QStringLiteral("update KOLT_PARCELAS set DATA_PAGTO = :DATA where REFERENCIAL = :ID"),
                          {{QStringLiteral("DATA"), pagamento}, {QStringLiteral("ID"), parcela}});
        }
        return id;
    }
    // A guide reaches its debt through the detail row, and its payment date sits in
    // ZEQ_LOTE_PARCELAS. The date is written whatever the status, so a guide can have a date
    // without counting as paid.
    int Guia(int divida, int status, const QDateTime &pagamento)
    {
        const int guia = Dados.Guia(QStringLiteral("KOLT"), QDate(2024, 3, 1), 100, status);
        Dados.DetalheGuia(guia, 1, divida, QStringLiteral("KOLT"), 100);
        Atualizar(QStringLiteral("update ZEQ_LOTE_PARCELAS set DTPAGTO = :DATA where REFERENCIAL = :ID"),
                  {{QStringLiteral("DATA"), pagamento}, {QStringLiteral("ID"), guia}});
        return guia;
    }
    // origem is a process id for the type KOPR and a debt id for KOCD. The two dates play
    // different parts: data becomes the event's date, while alteracao decides which of two
    // occurrences came last.
    int Ocorrencia(int origem, const QString &tipo, int motivo, const QDateTime &data, const QDateTime &alteracao)
    {
        const int id = ProximaChave(QStringLiteral("UVE_OCORRENCIAS"), QStringLiteral("REFERENCIAL"));
        Inserir(QStringLiteral("UVE_OCORRENCIAS"), {{QStringLiteral("REFERENCIAL"), id},
                                                    {QStringLiteral("REF_ORIGEM"), origem},
                                                    {QStringLiteral("TIPO"), tipo},
                                                    {QStringLiteral("MOTIVO"), motivo},
                                                    {QStringLiteral("DATA"), data},
                                                    {QStringLiteral("ULT_ALTERACAO"), alteracao}});
        return id;
    }
    // A deposit of the process and its shares, each (debt, fraction).
    int Deposito(int processo, int status, const QDateTime &data, const QList<std::pair<int, double>> &fracoes)
    {
        const int id = ProximaChave(QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS"), QStringLiteral("ID_DEPOSITO_JUDICIAL"));
        Inserir(QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS"), {{QStringLiteral("ID_DEPOSITO_JUDICIAL"), id},
                                                             {QStringLiteral("ID_EXECUCAO"), processo},
                                                             {QStringLiteral("DT_DEPOSITO_JUDICIAL"), data},
                                                             {QStringLiteral("VL_DEPOSITO_JUDICIAL"), 100.0},
                                                             {QStringLiteral("ST_DEPOSITO_JUDICIAL"), status}});
        // One row per debt, with 1.0 as the whole debt. The key is drawn inside the loop, after
        // the previous row was inserted, so each share gets its own.
        for (const auto &[divida, fracao] : fracoes)
            Inserir(QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS_FRACAO"),
                    {{QStringLiteral("ID_DEPOSITO_JUDICIAL_FRACAO"),
                      ProximaChave(QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS_FRACAO"),
                                   QStringLiteral("ID_DEPOSITO_JUDICIAL_FRACAO"))},
                     {QStringLiteral("ID_DEPOSITO_JUDICIAL"), id},
                     {QStringLiteral("ID_DIVIDA"), divida},
                     {QStringLiteral("FRACAO_PAGA"), fracao}});
        return id;
    }
    // A seizure lot (ST_PENHORA 0: open) holding the debts.
    int Penhora(int situacao, const QDateTime &data, const QList<int> &dividas)
    {
        // The id doubles as the lot number, which keeps the numbers distinct within the year.
        const int id = ProximaChave(QStringLiteral("KOLT_PENHORA"), QStringLiteral("ID_PENHORA"));
        Inserir(QStringLiteral("KOLT_PENHORA"), {{QStringLiteral("ID_PENHORA"), id},
                                                 {QStringLiteral("NR_PENHORA"), id},
                                                 {QStringLiteral("ANO_PENHORA"), 2024},
                                                 {QStringLiteral("ST_PENHORA"), situacao},
                                                 {QStringLiteral("TP_PENHORA"), 0},
                                                 {QStringLiteral("DT_PENHORA"), data}});
        for (int divida : dividas)
            Inserir(QStringLiteral("KOLT_PENHORA_DETALHE"),
                    {{QStringLiteral("ID_PENHORA"), id}, {QStringLiteral("ID_DIVIDA"), divida}});
        return id;
    }
    void Aditamento(int divida, const QDateTime &lancamento)
    {
        Inserir(QStringLiteral("KOLT_DETALHE_ADITAMENTOS"),
                {{QStringLiteral("ID_ADITAMENTO"),
                  ProximaChave(QStringLiteral("KOLT_DETALHE_ADITAMENTOS"), QStringLiteral("ID_ADITAMENTO"))},
                 {QStringLiteral("REF_LDIVIDA"), divida},
                 {QStringLiteral("DT_LANCAMENTO"), lancamento},
                 {QStringLiteral("ESTORNO"), QStringLiteral("N")},
                 {QStringLiteral("VALOR"), 10.0}});
    }
};

// The events of the process, in type and origin order.
QList<TEventoGerado> EventosGravados(int processo)
{
    QList<TEventoGerado> eventos;
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select TP_EVENTO, ID_ORIGEM, DT_EVENTO, ST_EVENTO from KOLT_EVENTOS "
                              "where ID_EXECUCAO = :P order by TP_EVENTO, ID_ORIGEM"));
    c.Vincular(QStringLiteral("P"), processo);
    c.Executar();
    while (c.Proximo()) {
        // A generated event must start as pending, state 1. The check sits here so that each test
        // reading events makes it; the state is then left out of the comparison.
        EXPECT_EQ(c.Valor(3).toInt(), 1);
        eventos << TEventoGerado{c.Valor(0).toInt(), c.Valor(1).toInt(), c.Valor(2).toDateTime()};
    }
    return eventos;
}

// Counts the whole table, not one process, so the tests using it rely on knowing all the events
// written since they began.
int ContarEventos()
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_EVENTOS"), {}).toInt();
}

// Returns void because ASSERT_EQ needs it. A refused process fails the test with the first
// refusal's reason, but the assertion leaves this helper alone and the calling test goes on.
void Gerar()
{
    TGeracaoEventos geracao(AliasPadrao);
    const TResultadoLote resultado = geracao.Executar();
    ASSERT_EQ(resultado.Recusados, 0) << (geracao.Recusas().isEmpty() ? QString() : geracao.Recusas().first().Motivo).toStdString();
}

// For failure messages: an event comes out as "(9, 12, 2024-06-01T00:00:00)", type, origin and
// date.
std::string Texto(const QList<TEventoGerado> &eventos)
{
    QStringList linhas;
    for (const TEventoGerado &e : eventos)
        linhas << QStringLiteral("(%1, %2, %3)").arg(e.Tipo).arg(e.Origem).arg(e.Data.toString(Qt::ISODate));
    return linhas.join(QLatin1Char(' ')).toStdString();
}

class EventosPeticionamento : public TesteBanco
{
protected:
    TCenarioEventos Cenario;
};

// The rules over one fixture of processes, each case its own process; one
// generation for them all.
TEST_P(EventosPeticionamento, RegrasDaGeracao)
{
    // The expected events can't be constants, since their origins are ids drawn while the rows are
    // inserted; montar therefore fills them in as it builds the process.
    struct TCaso {
        const char *nome;
        // Builds the process; returns it, with the events it must get.
        std::function<int(TCenarioEventos &, QList<TEventoGerado> &)> montar;
    };
    const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
    const QList<TCaso> casos{
        {"penhora aberta em processo quitado: só a penhora, com cancelamento e aditamento",
         [](TCenarioEventos &c, QList<TEventoGerado> &esperado) {
             const int p = c.Processo(3);
             const int d1 = c.Divida(p, 3);
             const int d2 = c.Divida(p, 3);
             const int d3 = c.Divida(p, 4, 0, Dia(2024, 6, 1));
             // Two open lots and a later closed one: event 11 takes the later of the open ones,
             // dated 1 March, and the closed lot of April is passed over.
             c.Penhora(0, Dia(2024, 2, 1), {d1});
             const int aberta = c.Penhora(0, Dia(2024, 3, 1), {d2});
             c.Penhora(1, Dia(2024, 4, 1), {d1});
             // This occurrence would give event 3 in a paid process. It gives none here, because
             // an open seizure takes the place of the payoff event.
             c.Ocorrencia(p, QStringLiteral("KOPR"), 139, Dia(2024, 5, 1), Dia(2024, 5, 1));
             // The first date is before the filing of 10/01/2024 and doesn't count. Of the other
             // two the earlier, 1 July, gives event 12, although it was inserted last, so
             // insertion order isn't what decides.
             c.Aditamento(d1, Dia(2023, 12, 1));
             c.Aditamento(d1, Dia(2024, 8, 1));
             c.Aditamento(d1, Dia(2024, 7, 1));
             esperado = {{9, d3, Dia(2024, 6, 1)}, {11, aberta, Dia(2024, 3, 1)}, {12, d1, Dia(2024, 7, 1)}};
             return p;
         }},
        {"quitação: a ocorrência 139 posterior à última 140 vem antes do carnê",
         [](TCenarioEventos &c, QList<TEventoGerado> &esperado) {
             const int p = c.Processo(3);
             // A paid carnê of type 1 would give event 1 by itself; the standing occurrence wins
             // over it.
             const int carne = c.Carne(10, 1, {{3, Dia(2024, 4, 1)}});
             c.Divida(p, 3, carne);
             c.Ocorrencia(p, QStringLiteral("KOPR"), 140, Dia(2024, 4, 1), Dia(2024, 4, 1));
             // Its DATA, 20 March, is before the 140 of 1 April, but its ULT_ALTERACAO, 1 May, is
             // after. The 139 therefore stands, and the event still carries DATA, 20 March.
             const int o = c.Ocorrencia(p, QStringLiteral("KOPR"), 139, Dia(2024, 3, 20), Dia(2024, 5, 1));
             esperado = {{3, o, Dia(2024, 3, 20)}};
             return p;
         }},
        {"quitação: 139 revertida dá o carnê, datado do último pagamento",
         [](TCenarioEventos &c, QList<TEventoGerado> &esperado) {
             const int p = c.Processo(3);
             // The event is dated 20 April, the latest payment among the instalments in states 3
             // and 7. The one in state 4 has a later date, 1 September, and is left out.
             const int carne = c.Carne(10, 21, {{3, Dia(2024, 4, 1)}, {7, Dia(2024, 4, 20)}, {4, Dia(2024, 9, 1)}});
             c.Divida(p, 3, carne);
             // Last changed on 1 March, before the 140 of 1 April, so the payoff it recorded
             // counts as undone and the carnê is looked at next.
             c.Ocorrencia(p, QStringLiteral("KOPR"), 139, Dia(2024, 3, 1), Dia(2024, 3, 1));
             c.Ocorrencia(p, QStringLiteral("KOPR"), 140, Dia(2024, 4, 1), Dia(2024, 4, 1));
             esperado = {{1, carne, Dia(2024, 4, 20)}};
             return p;
         }},
        {"quitação: a guia antes do depósito; carnê de outro tipo não conta",
         [](TCenarioEventos &c, QList<TEventoGerado> &esperado) {
             // The process status is 0, yet it is treated as paid off because its one debt is in
             // state 3.
             const int p = c.Processo(0);
             // Type 10 gives no event 1, while types 1 and 21 in the cases above do, with the same
             // carnê status.
             const int carne = c.Carne(10, 10, {{3, Dia(2024, 4, 1)}});
             const int d = c.Divida(p, 3, carne);
             const int guia = c.Guia(d, 10, Dia(2024, 5, 5));
             // The deposit covers the whole debt and is dated four days before the guide's
             // payment. The guide is still chosen, so the kind of source decides and not the date.
             c.Deposito(p, 1, Dia(2024, 5, 1), {{d, 1.0}});
             esperado = {{2, guia, Dia(2024, 5, 5)}};
             return p;
         }},
        {"quitação: depósito em dez frações de 0,1",
         [](TCenarioEventos &c, QList<TEventoGerado> &esperado) {
             const int p = c.Processo(3);
             QList<std::pair<int, double>> fracoes;
             // Added up as doubles, ten times 0.1 gives 0.9999999999999999, so the total can't be
             // compared with 1 exactly. The next case, at 0.99, sets the other bound: any
             // tolerance must be smaller than one hundredth.
             for (int i = 0; i < 10; ++i)
                 fracoes << std::pair{c.Divida(p, 3), 0.1};
             // Covers a debt in full but has status 0, so it must not be taken as the source of
             // the payoff.
             c.Deposito(p, 0, Dia(2024, 5, 1), {{fracoes.first().first, 1.0}});
             const int deposito = c.Deposito(p, 1, Dia(2024, 6, 1), fracoes);
             esperado = {{4, deposito, Dia(2024, 6, 1)}};
             return p;
         }},
        {"quitação: frações que somam 0,99 não quitam",
         [](TCenarioEventos &c, QList<TEventoGerado> &) {
             const int p = c.Processo(3);
             // No event 8 either: in a paid process, a deposit that falls short isn't reported as
             // a partial payment.
             c.Deposito(p, 1, Dia(2024, 6, 1), {{c.Divida(p, 3), 0.5}, {c.Divida(p, 3), 0.49}});
             return p;
         }},
        {"sem dívidas: quitado, com a ocorrência de quitação",
         [](TCenarioEventos &c, QList<TEventoGerado> &esperado) {
             // Status 0 and no debts at all: with nothing left open the process counts as paid
             // off, and the occurrence gives event 3.
             const int p = c.Processo(0);
             const int o = c.Ocorrencia(p, QStringLiteral("KOPR"), 139, Dia(2024, 2, 2), Dia(2024, 2, 2));
             esperado = {{3, o, Dia(2024, 2, 2)}};
             return p;
         }},
        {"sem dívidas nem origem: nada",
         [](TCenarioEventos &c, QList<TEventoGerado> &) { return c.Processo(3); }},
        {"acordo com parcelas em 4, 5, 6 ou 12: evento 10 na criação do carnê",
         [](TCenarioEventos &c, QList<TEventoGerado> &esperado) {
             const int p = c.Processo(1);
             // One instalment in state 12 is enough, even beside one in state 0. The event takes
             // its date from the carnê's creation, 15 February, since no instalment has a payment
             // date.
             const int carne = c.Carne(0, 1, {{0, QDateTime()}, {12, QDateTime()}}, Dia(2024, 2, 15));
             // The agreement is found through the process's own ID_CARNE, so this column has to be
             // set besides the debt's D012.
             c.Dados.AlterarExecucao(p, QStringLiteral("ID_CARNE"), carne);
             c.Divida(p, 1, carne);
             esperado = {{10, carne, Dia(2024, 2, 15)}};
             return p;
         }},
        {"acordo sem parcelas nesses estados: nada",
         [](TCenarioEventos &c, QList<TEventoGerado> &) {
             const int p = c.Processo(1);
             // Same links as the case before; the states 0 and 3 alone make the difference.
             const int carne = c.Carne(0, 1, {{0, QDateTime()}, {3, QDateTime()}});
             c.Dados.AlterarExecucao(p, QStringLiteral("ID_CARNE"), carne);
             c.Divida(p, 1, carne);
             return p;
         }},
        {"pagamento parcial: 5, 6, 7 e 8",
         [](TCenarioEventos &c, QList<TEventoGerado> &esperado) {
             const int p = c.Processo(0);
             // Dated 9 April, from the instalment in state 6. The one in state 0 carries a later
             // date, 1 December, which must not be used.
             const int carne = c.Carne(10, 1, {{4, Dia(2024, 4, 1)}, {6, Dia(2024, 4, 9)}, {0, Dia(2024, 12, 1)}});
             const int d1 = c.Divida(p, 3, carne);
             const int d2 = c.Divida(p, 3);
             // An open debt keeps the process from counting as paid off, which would lead to the
             // payoff events 1 to 4 instead of the partial ones 5 to 8.
             c.Divida(p, 0);
             const int guia = c.Guia(d2, 10, Dia(2024, 5, 2));
             // Status 0 and a later date than the paid guide: event 6 must still point to the
             // other one.
             c.Guia(d2, 0, Dia(2024, 5, 3));
             // For debts, 216 undoes 215 as 140 undoes 139 for processes. The 215 of April is
             // undone by the 216 of 1 May; the 215 of 20 May comes after it and gives event 7.
             c.Ocorrencia(d2, QStringLiteral("KOCD"), 216, Dia(2024, 5, 1), Dia(2024, 5, 1));
             c.Ocorrencia(d2, QStringLiteral("KOCD"), 215, Dia(2024, 4, 1), Dia(2024, 4, 1));
             const int o = c.Ocorrencia(d2, QStringLiteral("KOCD"), 215, Dia(2024, 5, 20), Dia(2024, 5, 20));
             const int deposito = c.Deposito(p, 1, Dia(2024, 6, 1), {{d1, 0.5}});
             // Status 0 again, with the later date, to show that event 8 takes the deposit in
             // status 1.
             c.Deposito(p, 0, Dia(2024, 6, 2), {{d2, 0.5}});
             esperado = {{5, carne, Dia(2024, 4, 9)}, {6, guia, Dia(2024, 5, 2)}, {7, o, Dia(2024, 5, 20)},
                         {8, deposito, Dia(2024, 6, 1)}};
             return p;
         }},
        {"dívida cancelada sem D039: datada de hoje",
         [hoje](TCenarioEventos &c, QList<TEventoGerado> &esperado) {
             const int p = c.Processo(0);
             c.Divida(p, 0);
             const int d = c.Divida(p, 4);
             esperado = {{9, d, hoje}};
             return p;
         }},
        {"aditamento anterior ao ajuizamento: nada",
         [](TCenarioEventos &c, QList<TEventoGerado> &) {
             const int p = c.Processo(0);
             // One day before the filing of 10/01/2024, so the amendment belongs to what was filed
             // and makes no event.
             c.Aditamento(c.Divida(p, 0), Dia(2024, 1, 9));
             return p;
         }},
        {"ajuizamento não enviado: nada",
         [](TCenarioEventos &c, QList<TEventoGerado> &) {
             // The occurrence and the cancelled debt are the kinds of row that give events 3 and 9
             // in other cases. An unsent filing holds back both.
             const int p = c.Processo(3, false);
             c.Ocorrencia(p, QStringLiteral("KOPR"), 139, Dia(2024, 2, 2), Dia(2024, 2, 2));
             c.Divida(p, 4, 0, Dia(2024, 6, 1));
             return p;
         }},
    };
    QList<std::pair<int, QList<TEventoGerado>>> processos;
    for (const TCaso &caso : casos) {
        QList<TEventoGerado> esperado;
        const int processo = caso.montar(Cenario, esperado);
        // Matches the order by TP_EVENTO, ID_ORIGEM in EventosGravados, so the lists can be
        // compared position by position.
        std::sort(esperado.begin(), esperado.end(), [](const TEventoGerado &a, const TEventoGerado &b) {
            return std::pair(a.Tipo, a.Origem) < std::pair(b.Tipo, b.Origem);
        });
        processos << std::pair(processo, esperado);
    }
    // Runs once, after all the processes are built, so the comparison also shows that rows of one
    // process don't leak into the events of another.
    Gerar();
    // processos was filled in the order of casos, so one index serves both. EXPECT_EQ lets the
    // loop go on after a failure, and the trace names the case.
    for (qsizetype i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(casos.at(i).nome);
        const QList<TEventoGerado> gravados = EventosGravados(processos.at(i).first);
        EXPECT_EQ(gravados, processos.at(i).second) << "gravados: " << Texto(gravados)
                                                    << "\nesperados: " << Texto(processos.at(i).second);
    }
}

// A second run adds nothing; an inactive fixed type gets no new events and
// keeps the ones it had.
TEST_P(EventosPeticionamento, SegundaExecucaoETipoInativo)
{
    const int quitado = Cenario.Processo(3);
    Cenario.Ocorrencia(quitado, QStringLiteral("KOPR"), 139, Dia(2024, 2, 2), Dia(2024, 2, 2));
    const int cancelado = Cenario.Processo(0);
    Cenario.Divida(cancelado, 4, 0, Dia(2024, 3, 1));
    Gerar();
    // One event 3 from the occurrence and one event 9 from the cancelled debt.
    ASSERT_EQ(ContarEventos(), 2);
    Gerar();
    EXPECT_EQ(ContarEventos(), 2);

    // With type 9 inactive, a new cancelled debt is added both to a process that already has an
    // event and to a fresh one. The total must stay at 2, and the earlier event must remain.
    Atualizar(QStringLiteral("update KOLT_EVENTOS_TIPOS set ST_EVENTO_TIPO = 0 where ID_EVENTO_TIPO = 9"), {});
    Cenario.Divida(cancelado, 4, 0, Dia(2024, 4, 1));
    const int outro = Cenario.Processo(0);
    Cenario.Divida(outro, 4, 0, Dia(2024, 4, 1));
    Gerar();
    EXPECT_EQ(ContarEventos(), 2);
    EXPECT_EQ(EventosGravados(cancelado).size(), 1);
}

// Two generations in the background at once write each event once; the
// worker commits on its own connection while the main one holds a unit of
// work on other rows.
TEST_P(EventosPeticionamento, GeracaoEmSegundoPlano)
{
    // Two cancelled debts in each of 30 processes make 60 events, the number expected below.
    for (int i = 0; i < 30; ++i) {
        const int p = Cenario.Processo(0);
        Cenario.Divida(p, 4, 0, Dia(2024, 3, 1));
        Cenario.Divida(p, 4, 0, Dia(2024, 3, 2));
    }
    {
        TTransacao transacao(AliasPadrao);
        // Sets the column to its own value: nothing changes, but the row of type 11 stays held by
        // this unit of work while the workers write events of type 9.
        Atualizar(QStringLiteral("update KOLT_EVENTOS_TIPOS set DS_EVENTO = DS_EVENTO where ID_EVENTO_TIPO = 11"), {});
        TdmEventosPeticionamento::GerarEventos();
        TdmEventosPeticionamento::GerarEventos();
        // Both runs must have ended before the count. Otherwise the number would depend on timing,
        // and the rollback could come while they were still writing.
        TThreadQuery::Aguardar();
        EXPECT_EQ(ContarEventos(), 60);
        transacao.Desfazer();
    }
    // Still 60 after the rollback, so the events were not part of the main connection's unit of
    // work.
    EXPECT_EQ(ContarEventos(), 60);
    // Counts distinct combinations of type, origin and process. Equal to the row total, it shows
    // that the two runs wrote no event twice.
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao,
                            QStringLiteral("select count(*) from (select TP_EVENTO, ID_ORIGEM, ID_EXECUCAO "
                                           "from KOLT_EVENTOS group by TP_EVENTO, ID_ORIGEM, ID_EXECUCAO) G"),
                            {})
                  .toInt(),
              60);
}

// The stop asked at the program's exit ends the run before its next process,
// with nothing written.
TEST_P(EventosPeticionamento, ParadaInterrompeAGeracao)
{
    Cenario.Divida(Cenario.Processo(0), 4, 0, Dia(2024, 3, 1));
    // The function answers true from its first call, so the cancelled debt, which would give an
    // event 9, leaves no row.
    TGeracaoEventos geracao(AliasPadrao, [] { return true; });
    EXPECT_TRUE(geracao.Executar().Interrompido);
    EXPECT_EQ(ContarEventos(), 0);
}

// Status changes and petition links touch pending events only, and answer
// true also when there is nothing to change.
TEST_P(EventosPeticionamento, StatusEVinculoSoDePendentes)
{
    const int p = Cenario.Processo(0);
    // The four events cover the states: 0 answered, 1 pending, 2 disregarded, and a second pending
    // one that is left out of the first calls to show that they touch just the ids given.
    const int respondido = Cenario.Dados.EventoProcesso(p, 9, 1, 0, false);
    const int pendente = Cenario.Dados.EventoProcesso(p, 9, 2, 1, false);
    const int desconsiderado = Cenario.Dados.EventoProcesso(p, 9, 3, 2, false);
    const int livre = Cenario.Dados.EventoProcesso(p, 9, 4, 1, false);
    const int peticao = ProximaChave(QStringLiteral("KOLT_PETICIONAMENTO"), QStringLiteral("ID_PETICIONAMENTO"));
    Inserir(QStringLiteral("KOLT_PETICIONAMENTO"), {{QStringLiteral("ID_PETICIONAMENTO"), peticao},
                                                    {QStringLiteral("ID_EXECUCAO"), p},
                                                    {QStringLiteral("ST_PETICIONAMENTO"), 1},
                                                    {QStringLiteral("ST_ENVIO"), 0}});
    TdmEventosPeticionamento dm;
    // Linking comes before the status change: once the pending event moves to state 2 it is no
    // longer pending and could not be linked.
    EXPECT_TRUE(dm.VincularPeticionamento({respondido, pendente, desconsiderado}, peticao, Dia(2024, 9, 1)));
    EXPECT_TRUE(dm.StatusEvento({respondido, pendente, desconsiderado}, 2));
    // Nothing here is pending, so no row changes, and the answer is still true. The answered event
    // must not go back to pending.
    EXPECT_TRUE(dm.StatusEvento({respondido}, 1));
    // Reads state, petition and link date. A null petition is mapped to 0, so an unlinked event
    // compares as (state, 0, QDateTime()).
    const auto estado = [](int evento) {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select ST_EVENTO, ID_PETICIONAMENTO, DT_PETICIONAMENTO from KOLT_EVENTOS "
                                  "where ID_EVENTO = :E"));
        c.Vincular(QStringLiteral("E"), evento);
        c.Executar();
        EXPECT_TRUE(c.Proximo());
        return std::tuple(c.Valor(0).toInt(), c.Valor(1).isNull() ? 0 : c.Valor(1).toInt(), c.Valor(2).toDateTime());
    };
    EXPECT_EQ(estado(respondido), std::tuple(0, 0, QDateTime()));
    EXPECT_EQ(estado(pendente), std::tuple(2, peticao, Dia(2024, 9, 1)));
    EXPECT_EQ(estado(desconsiderado), std::tuple(2, 0, QDateTime()));
    EXPECT_EQ(estado(livre), std::tuple(1, 0, QDateTime()));
    // A petition that does not exist: the statement fails and nothing
    // changes.
    EXPECT_FALSE(dm.VincularPeticionamento({livre}, peticao + 1000, Dia(2024, 9, 2)));
    EXPECT_EQ(estado(livre), std::tuple(1, 0, QDateTime()));
}

// The process window's call: one event for the electronic process, none
// for the non-electronic one nor the one still being filed; without a
// type chosen, false and no row.
TEST_P(EventosPeticionamento, EventoDosProcessosDaJanela)
{
    int tipo = 0;
    TdmEventosPeticionamento dm;
    // The new type is the one the window is expected to offer on its first row; its id is compared
    // with the stored event at the end.
    ASSERT_TRUE(dm.NovoTipoEvento(QStringLiteral("Intimação pessoal"), &tipo));
    const int eletronico = Cenario.Processo(0);
    const int comum = Cenario.Dados.Execucao(0, QStringLiteral("2"), 2024);
    // Status 2 marks a process still being filed. It is electronic and has a sent filing row, so
    // the status alone keeps it out.
    const int emAjuizamento = Cenario.Processo(2);
    RegistrarEventosPeticionamento();
    const QList<int> processos{eletronico, comum, emAjuizamento};

    // The answer is set up before Executar, which doesn't return until the selection window has
    // been closed.
    QuandoAbrir<TfrmPadraoSelecao>([](TfrmPadraoSelecao *janela) { janela->btnCancelar->click(); });
    EXPECT_FALSE(TFabrica<IEventoProcessos>::Criar()->Executar(nullptr, processos));
    EXPECT_EQ(ContarEventos(), 0);

    QString titulo;
    QuandoAbrir<TfrmPadraoSelecao>([&titulo](TfrmPadraoSelecao *janela) {
        titulo = janela->windowTitle();
        const QModelIndex indice = janela->grdSelecao->model()->index(0, 0);
        // Makes the row both current and selected, as a user's click would, before the button is
        // pressed.
        janela->grdSelecao->selectionModel()->setCurrentIndex(
            indice, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        janela->btnSelecionar->click();
    });
    EXPECT_TRUE(TFabrica<IEventoProcessos>::Criar()->Executar(nullptr, processos));
    TFabrica<IEventoProcessos>::Remover();
    EXPECT_EQ(titulo, QStringLiteral("Selecione o tipo de evento"));
    EXPECT_EQ(ContarEventos(), 1);
    const QList<TEventoGerado> eventos = EventosGravados(eletronico);
    ASSERT_EQ(eventos.size(), 1);
    EXPECT_EQ(eventos.first().Tipo, tipo);
    // An event of a user type has no debt or carnê behind it, so its origin is the process itself.
    EXPECT_EQ(eventos.first().Origem, eletronico);
}

// The first user type is 100 beside the fixed ones; a long name is stored
// cut to 100 and audited as typed; a blank one makes nothing.
TEST_P(EventosPeticionamento, TiposDeUsuario)
{
    TdmEventosPeticionamento dm;
    EXPECT_FALSE(dm.NovoTipoEvento(QStringLiteral("   ")));
    // 15 characters repeated 8 times make 120, over the limit of 100. The quote, semicolon, dashes
    // and wildcards must be stored as plain text, which works because values are bound and not
    // pasted into the statement.
    const QString nome = QStringLiteral("Evento ç%_;-- '").repeated(8);
    ASSERT_EQ(nome.size(), 120);
    int id = 0;
    ASSERT_TRUE(dm.NovoTipoEvento(nome, &id));
    EXPECT_EQ(id, 100);
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select DS_EVENTO from KOLT_EVENTOS_TIPOS where ID_EVENTO_TIPO = 100"), {})
                  .toString(),
              nome.left(100));
    // The audit text holds all 120 characters, while the stored name holds the first 100.
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao,
                            QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = :T"),
                            {{QStringLiteral("T"),
                              QStringLiteral("Incluiu evento de peticionamento de usuário [100] - [") + nome + "]"}})
                  .toInt(),
              1);

    // Refused for an empty current name, then for a blank new one. The third call has both and
    // succeeds, although the name passed is the full one and not the cut one.
    EXPECT_FALSE(dm.EditarTipoEvento(100, QString(), true, QStringLiteral("Outro")));
    EXPECT_FALSE(dm.EditarTipoEvento(100, nome, true, QStringLiteral(" ")));
    EXPECT_TRUE(dm.EditarTipoEvento(100, nome, true, QStringLiteral("Outro")));
    // This call leaves the type inactive: ST_EVENTO_TIPO is read as 0 below.
    EXPECT_TRUE(dm.AtivarInativarTipoEvento(100, QStringLiteral("Outro"), true));
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select DS_EVENTO, ST_EVENTO_TIPO, DS_TABELA_ORIGEM, DS_ORIGEM from KOLT_EVENTOS_TIPOS "
                              "where ID_EVENTO_TIPO = 100"));
    c.Executar();
    ASSERT_TRUE(c.Proximo());
    EXPECT_EQ(c.Valor(0).toString(), QStringLiteral("Outro"));
    EXPECT_EQ(c.Valor(1).toInt(), 0);
    EXPECT_EQ(c.Valor(2).toString(), QStringLiteral("KOLT_EXECUCAO"));
    EXPECT_EQ(c.Valor(3).toString(), QStringLiteral("Referencial da Execução"));
}

// Two stations drawing a user type at once: the second waits for the
// first's unit and gets the next id.
TEST_P(EventosPeticionamento, TiposDeUsuarioEmDuasConexoes)
{
    // Taken before the thread starts, which needs them to open its own connection: a Qt database
    // connection may be used only in the thread that created it.
    const TParametrosConexao parametros = Banco().Parametros();
    std::atomic<int> outro{0};
    std::atomic<bool> terminou{false};
    std::thread segunda;
    {
        TTransacao transacao(AliasPadrao);
        TdmEventosPeticionamento dm;
        int primeiro = 0;
        ASSERT_TRUE(dm.NovoTipoEvento(QStringLiteral("Primeiro"), &primeiro));
        EXPECT_EQ(primeiro, 100);
        // The inner block makes sure the unit of work is gone before its connection is removed.
        // outro and terminou are atomic because the main thread reads terminou while this one is
        // running.
        segunda = std::thread([&] {
            const QString nome = QStringLiteral("SEGUNDA_ESTACAO");
            {
                AbrirConexao(nome, parametros);
                TTransacao unidade(nome);
                outro = TdmEventosPeticionamento::InserirTipoUsuario(nome, QStringLiteral("Segundo"));
                unidade.Confirmar();
            }
            RemoverConexao(nome);
            terminou = true;
        });
        // Gives the second station time to reach the point where it must wait. Were it not held
        // back, it would have finished by now, without having seen the uncommitted 100.
        QThread::msleep(700);
        EXPECT_FALSE(terminou.load());
        // Frees the second station, which then sees 100 and draws 101. The join has to come after
        // this: joining first would wait for a thread that is itself waiting for this commit.
        transacao.Confirmar();
    }
    segunda.join();
    EXPECT_EQ(outro.load(), 101);
}

// Runs each TEST_P of the fixture once for each server in ServidoresDeTeste, since locking and
// constraint errors depend on the database.
INSTANTIATE_TEST_SUITE_P(Servidores, EventosPeticionamento, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
