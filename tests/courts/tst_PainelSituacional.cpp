/*
 * Checks the counters, charts and pending lists of the situational panel against rows that the
 * tests write themselves. The fixture's helpers insert processes, petitions, subpoenas, events and
 * debts with ids from its own counters, and CenarioCompleto combines them into one scenario with
 * known totals. Two tests read the panel over that scenario; the others build a few processes of
 * their own and read the lists behind single panel rows. Dates are counted back from one fixed
 * day, which is also passed to the readers that need today, so the results do not move with the
 * clock.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "EventosPeticionamento.h"
#include "PainelSituacional.h"
#include "PendenciasPainel.h"

#include <QDate>
#include <QDateTime>
#include <QPair>
#include <QVariant>

#include <gtest/gtest.h>

#include <map>

// The situational panel's counters and charts, and the pending items of its
// last group, on each server over one small set of lots, petitions,
// subpoenas, reminders and events.

namespace {

using TColunas = QList<QPair<QString, QVariant>>;

const QDate Hoje(2024, 6, 10);

// Gives each row the same time of day, so ages differ by whole days: DiasAntes(5) is 5 June 2024
// at 9:30. Tests that compare a date read back, such as DT_ACORDO, build the expected value here
// too, because the comparison includes the time.
QDateTime DiasAntes(int dias)
{
    return QDateTime(Hoje.addDays(-dias), QTime(9, 30));
}

// Builds one insert statement from the column list, using each column name twice: as the column
// and, with a colon in front, as its placeholder. A single column ID_LOTE gives "insert into
// ZEQ_LOTE (ID_LOTE) values (:ID_LOTE)". Table and column names go into the text as they are, so
// callers pass literals; values travel as bindings, which also lets a typed null through.
void Inserir(const QString &tabela, const TColunas &colunas)
{
    QStringList nomes, valores;
    TValoresSQL vinculos;
    for (const auto &[nome, valor] : colunas) {
        nomes << nome;
        valores << QLatin1Char(':') + nome;
        vinculos.append({nome, valor});
    }
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(tabela, nomes.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))),
                vinculos);
}

} // namespace

class PainelSituacional : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Two attorneys are enough to tell whose attorney a row follows: the tests give the
        // process to one and the petition or reminder to the other, then filter by each.
        FAna = FDados.Procurador(QStringLiteral("Ana Procuradora"), 5, true);
        FBia = FDados.Procurador(QStringLiteral("Bia Procuradora"), 6, true);
    }

    int Processo(int procurador, int status = 0)
    {
        // The number grows with each process, 1000, 1001 and so on, so no two processes of a test
        // share one. The attorney is written afterwards because Execucao does not receive it here.
        const int id = FDados.Execucao(status, QStringLiteral("%1").arg(1000 + FProcessos), 2024);
        ++FProcessos;
        FDados.AlterarExecucao(id, QStringLiteral("ID_PROCURADOR"), procurador);
        FDados.AlterarExecucao(id, QStringLiteral("PROCESSO_CNJ"), QStringLiteral("150000%1").arg(id));
        return id;
    }

    // The tests use tipo 0 for a filing and 1 or 2 for intermediate petitions, 2 being the one
    // given to answers to subpoenas. A processo of 0 means no process and is stored as null, as
    // the scenario's answers need. The protocol date matters where the latest petition of a
    // process decides its state.
    int Peticao(int processo, int tipo, int envio, int procurador, int rascunho = 1, int diasAntes = 30)
    {
        const int id = ++FPeticoes;
        Inserir(QStringLiteral("KOLT_PETICIONAMENTO"),
                {{QStringLiteral("ID_PETICIONAMENTO"), id},
                 {QStringLiteral("ID_EXECUCAO"), processo > 0 ? QVariant(processo) : QVariant(QMetaType::fromType<int>())},
                 {QStringLiteral("ST_PETICIONAMENTO"), tipo},
                 {QStringLiteral("ST_ENVIO"), envio},
                 {QStringLiteral("ID_PROCURADOR"), procurador},
                 {QStringLiteral("RASCUNHO"), tipo == 0 ? 0 : rascunho},
                 {QStringLiteral("DT_HR_PROTOCOLO"), DiasAntes(diasAntes)}});
        return id;
    }

    // A subpoena; disponivel and intimada are days before today.
    int Intimacao(int processo, int situacao, int procurador, int disponivel, int intimada = 0, int prazo = 15,
                  int peticao = 0)
    {
        const int id = ++FIntimacoes;
        const QVariant nulo(QMetaType::fromType<int>());
        Inserir(QStringLiteral("KOLT_INTIMACAO"),
                {{QStringLiteral("ID_INTIMACAO"), id},
                 {QStringLiteral("ID_EXECUCAO"), processo > 0 ? QVariant(processo) : nulo},
                 {QStringLiteral("ST_INTIMACAO"), situacao},
                 {QStringLiteral("ID_PROCURADOR"), procurador},
                 {QStringLiteral("DT_DISPONIBILIZACAO"), DiasAntes(disponivel)},
                 {QStringLiteral("DT_INTIMACAO"), DiasAntes(intimada)},
                 {QStringLiteral("DIAS_PRAZO"), prazo},
                 {QStringLiteral("ID_PETICIONAMENTO"), peticao > 0 ? QVariant(peticao) : nulo}});
        return id;
    }

    // The origin is a fresh number from 1001 up, while debts are numbered from 1, so these events
    // never point at a debt by accident. A test that needs an event about a real debt inserts the
    // row itself.
    int Evento(int processo, int tipo, int peticao = 0, int situacao = 1)
    {
        Inserir(QStringLiteral("KOLT_EVENTOS"),
                {{QStringLiteral("TP_EVENTO"), tipo},
                 {QStringLiteral("ID_ORIGEM"), ++FOrigens},
                 {QStringLiteral("ID_PETICIONAMENTO"), peticao > 0 ? QVariant(peticao) : QVariant(QMetaType::fromType<int>())},
                 {QStringLiteral("ID_EXECUCAO"), processo},
                 {QStringLiteral("DT_EVENTO"), DiasAntes(3)},
                 {QStringLiteral("ST_EVENTO"), situacao}});
        // The insert leaves ID_EVENTO to the database, so the new id is read back as the highest
        // one. That holds because nothing else inserts events between the two statements.
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select max(ID_EVENTO) from KOLT_EVENTOS"), {}).toInt();
    }

    // Registers an event type through the production code and returns its id, which the tests then
    // use as TP_EVENTO. The insert runs in its own transaction, confirmed before the id is handed
    // out, so that later statements can rely on the type.
    int TipoUsuario(const QString &nome)
    {
        TTransacao unidade(AliasPadrao);
        const int id = TdmEventosPeticionamento::InserirTipoUsuario(AliasPadrao, nome);
        unidade.Confirmar();
        return id;
    }

    void Lote(int status, const QString &tipo, const QList<double> &dividas = {})
    {
        const int lote = ++FLotes;
        Inserir(QStringLiteral("ZEQ_LOTE"), {{QStringLiteral("ID_LOTE"), lote},
                                             {QStringLiteral("MODULO"), QStringLiteral("KOLT")},
                                             {QStringLiteral("STATUS"), status},
                                             {QStringLiteral("TIPO_EXECUCAO"), tipo}});
        for (double valor : dividas) {
            // Debts of a lot belong to no process yet, hence the 0. The debt's id serves as the
            // item's id as well, which keeps items unique across lots without another counter.
            const int divida = Divida(0, valor, 2);
            Inserir(QStringLiteral("ZEQ_LOTE_INSCRICOES"), {{QStringLiteral("ID_LOTE_ITENS"), divida},
                                                            {QStringLiteral("ID_LOTE"), lote},
                                                            {QStringLiteral("ID_DIVIDA"), divida}});
        }
    }

    // A processo of 0 leaves the debt outside any process. D010 holds the value, D029 the status
    // and D012 the carnê's reference, 0 when there is none. The tests use status 0 for open, 1 for
    // in agreement, 3 for paid and 4 for cancelled.
    int Divida(int processo, double valor, int situacao, int carne = 0)
    {
        const int id = ++FDividas;
        Inserir(QStringLiteral("KOLT_LDIVIDA"),
                {{QStringLiteral("D000"), id},
                 {QStringLiteral("D001"), QStringLiteral("IPTU")},
                 {QStringLiteral("D010"), valor},
                 {QStringLiteral("D029"), situacao},
                 {QStringLiteral("D012"), carne},
                 {QStringLiteral("ID_EXECUCAO"), processo > 0 ? QVariant(processo) : QVariant(QMetaType::fromType<int>())}});
        return id;
    }

    // A carnê of that many instalments, the first pagas paid (status 4),
    // made diasAntes days before today.
    int Carne(int parcelas, int pagas, int diasAntes = 60)
    {
        const int carne = ++FCarnes + 7000;
        Inserir(QStringLiteral("KOLT_CARNES"), {{QStringLiteral("REFERENCIAL"), carne},
                                                {QStringLiteral("DATA_CRIACAO"), DiasAntes(diasAntes)}});
        // Instalment ids are the carnê's number times 100 plus the position, so carnê 7001 has
        // 700101, 700102 and so on; they stay unique while a carnê has fewer than 100. Instalment
        // i is paid 40 - i days before today, so the second (38 days) is later than the first (39)
        // and the last paid one gives the latest payment.
        for (int i = 1; i <= parcelas; ++i)
            Inserir(QStringLiteral("KOLT_PARCELAS"),
                    {{QStringLiteral("REFERENCIAL"), carne * 100 + i},
                     {QStringLiteral("REFERENCIAL_CARNE"), carne},
                     {QStringLiteral("PARCELA"), i},
                     {QStringLiteral("STATUS"), i <= pagas ? 4 : 0},
                     {QStringLiteral("DATA_PAGTO"), i <= pagas ? QVariant(DiasAntes(40 - i)) : QVariant(QMetaType::fromType<QDateTime>())},
                     {QStringLiteral("VLR_PAGO"), i <= pagas ? 10.0 : 0.0}});
        return carne;
    }

    // One reminder row; dias: days before today it was attached.
    void Lembrete(int lembrete, int processo, int procurador, int dias)
    {
        Inserir(QStringLiteral("KOLT_INTIMACAO_PRAZO_DETALHE"),
                {{QStringLiteral("ID_DETALHE"), ++FDetalhes},
                 {QStringLiteral("ID_INTIMACAO_PRAZO"), lembrete},
                 {QStringLiteral("ID_EXECUCAO"), processo},
                 {QStringLiteral("ID_PROCURADOR"), procurador},
                 {QStringLiteral("DT_PRAZO"), QDateTime(Hoje.addDays(-dias), QTime(0, 0))}});
    }
    void Prazo(int id, bool ativo)
    {
        Inserir(QStringLiteral("KOLT_INTIMACAO_PRAZO"), {{QStringLiteral("ID_INTIMACAO_PRAZO"), id},
                                                         {QStringLiteral("DS_PRAZO"), QStringLiteral("Prazo %1").arg(id)},
                                                         {QStringLiteral("QT_PRAZO"), 10},
                                                         {QStringLiteral("INTERVALO_ALARME"), 3},
                                                         {QStringLiteral("ST_ALARME"), ativo ? 1 : 0}});
    }

    // Every counter with at least one row.
    void CenarioCompleto()
    {
        // Gives each of the four lot statuses one electronic lot. The extra lot of type 1 repeats
        // status 0, so a counter that ignored the type would read 2 instead of 1.
        for (int status = 0; status <= 3; ++status)
            Lote(status, QStringLiteral("2"));
        Lote(0, QStringLiteral("1"));   // not electronic

        // Filings not sent, with a send error; intermediate petitions.
        Peticao(Processo(FAna), 0, 0, FAna);
        Peticao(Processo(FAna), 0, 2, FAna);
        Peticao(Processo(FAna), 1, 0, FAna);
        Peticao(Processo(FAna), 1, 3, FAna);
        Peticao(Processo(FAna), 2, 1, FAna);
        Peticao(Processo(FAna), 2, 4, FAna);

        // Sent filings: one waiting for an answer to a subpoena (28), one per
        // event group (29 to 34).
        const int aberto = Processo(FAna);
        Peticao(aberto, 0, 1, FAna);
        Intimacao(aberto, 0, FAna, 5);
        const int usuario = TipoUsuario(QStringLiteral("Pedido de vista"));
        // Each event gets a process of its own with a sent filing, so no process falls into two
        // groups. Later tests read type 10 in row 29, type 9 in row 31 and the user's type in row
        // 34.
        for (int tipo : {10, 3, 9, 11, 12, usuario}) {
            const int processo = Processo(FAna);
            Peticao(processo, 0, 1, FAna);
            Evento(processo, tipo);
        }

        // Subpoenas acknowledged, in time (12), due soon (17) and overdue
        // (22): one without an answer and one per answer's send status; an
        // answer being sent counts in the parent only.
        for (const int intimada : {5, 13, 16}) {
            Intimacao(0, 1, FAna, 20, intimada);
            for (int envio : {0, 3, 1, 4})
                Intimacao(0, 3, FAna, 20, intimada, 15, Peticao(0, 1, envio, FBia, 2));
        }
        Intimacao(0, 2, FAna, 40);   // archived
        Intimacao(0, 0, FAna, 11);   // awaiting acknowledgment too long: nowhere

        // Reminders: in time, due soon, overdue; the inactive one nowhere.
        // The process of two sent filings counts once, and so does the
        // process with two reminders in time: the group counts processes.
        Prazo(1, true);
        Prazo(2, false);
        Prazo(3, true);
        const int lembrado = Processo(FAna);
        // Two filings and two reminders would make four rows if the tables were simply joined, yet
        // the expected count for this process is 1. Both reminders are attached by Bia to a
        // process of Ana's, which shows whose attorney the counter follows.
        Peticao(lembrado, 0, 1, FAna);
        Peticao(lembrado, 0, 1, FAna);
        Lembrete(1, lembrado, FBia, 2);
        Lembrete(3, lembrado, FBia, 1);
        Lembrete(1, Processo(FAna), FAna, 8);
        Lembrete(1, Processo(FAna), FAna, 12);
        Lembrete(2, Processo(FAna), FAna, 12);
    }

    TDadosTeste FDados{AliasPadrao};
    int FAna = 0;
    int FBia = 0;
    // googletest builds a new fixture object for each test, so these counters restart and ids
    // begin at 1 again. They are the sole source of the explicit ids, so a row inserted past them
    // could collide with a later one.
    int FProcessos = 0;
    int FPeticoes = 0;
    int FIntimacoes = 0;
    int FOrigens = 1000;   // origins no debt of these cases has
    int FLotes = 0;
    int FDividas = 0;
    int FCarnes = 0;
    int FDetalhes = 0;
};

TEST_P(PainelSituacional, ContadoresDeCadaLinha)
{
    CenarioCompleto();
    // The answers (attorney Bia): 3 open, 3 finalised, 3 sent, 3 being sent.
    const std::map<int, int> todos = {
        {1, 1},  {2, 1},  {3, 1},  {4, 1},  {5, 1},  {6, 9}, {7, 1},  {8, 4},  {9, 4},  {10, 4},
        {11, 1}, {12, 5}, {13, 1}, {14, 1}, {15, 1}, {16, 1}, {17, 5}, {18, 1}, {19, 1}, {20, 1},
        {21, 1}, {22, 5}, {23, 1}, {24, 1}, {25, 1}, {26, 1}, {27, 1}, {28, 1}, {29, 1}, {30, 1},
        {31, 1}, {32, 1}, {33, 1}, {34, 1}, {35, 1}, {36, 1}, {37, 1}, {38, 4},
    };
    // Here -1 stands for every attorney, while the pending lists below take 0 for the same
    // purpose.
    const TContadoresPainel contadores = TPainelSituacional::LerContadores(-1, Hoje);
    for (const auto &[contador, valor] : todos)
        EXPECT_EQ(contadores.Valor(contador), valor) << "C" << contador;

    // Ana's: the answers are Bia's; the reminder attached by Bia counts for
    // the process's attorney; the lots are everyone's.
    const TContadoresPainel ana = TPainelSituacional::LerContadores(FAna, Hoje);
    for (const auto &[contador, valor] : std::map<int, int>{{1, 1}, {8, 1}, {9, 1}, {10, 1}, {38, 1}, {12, 5}, {35, 1}})
        EXPECT_EQ(ana.Valor(contador), valor) << "C" << contador;
    const TContadoresPainel bia = TPainelSituacional::LerContadores(FBia, Hoje);
    // Row 12 is 0 for Bia although she wrote the answers, because the subpoenas themselves are
    // Ana's; rows 8, 9, 10 and 38 count her three answers each.
    for (const auto &[contador, valor] : std::map<int, int>{{4, 1}, {8, 3}, {9, 3}, {10, 3}, {38, 3}, {12, 0}, {35, 0}, {28, 0}})
        EXPECT_EQ(bia.Valor(contador), valor) << "C" << contador;
}

// Of five processes that start alike, three stay open in row 28. The test checks the counter first
// and then the list behind it, so that both follow the same rule about the latest intermediate
// petition and about events.
TEST_P(PainelSituacional, ProcessoEmAbertoPelaUltimaIntermediaria)
{
    // Each process: a sent filing and a subpoena not archived.
    const auto processo = [this] {
        const int id = Processo(FAna);
        Peticao(id, 0, 1, FAna);
        Intimacao(id, 1, FAna, 20, 10);
        return id;
    };
    const int semPeticao = processo();
    const int respondido = processo();
    Peticao(respondido, 1, 3, FAna, 1, 20);
    Peticao(respondido, 1, 1, FBia, 1, 5);   // the latest, sent: nothing pending
    const int rascunho = processo();
    Peticao(rascunho, 1, 1, FAna, 1, 20);
    // The petition of 20 days ago was sent, but this one of 5 days ago was not, so the process is
    // open again. Its row names this petition and its attorney, Bia, although the process is
    // Ana's.
    const int aberta = Peticao(rascunho, 2, 0, FBia, 1, 5);
    const int inativo = processo();
    // An event of an inactive type does not take the process out.
    Inserir(QStringLiteral("KOLT_EVENTOS_TIPOS"), {{QStringLiteral("ID_EVENTO_TIPO"), 150},
                                                   {QStringLiteral("DS_EVENTO"), QStringLiteral("Antigo")},
                                                   {QStringLiteral("DS_CAMPO_ORIGEM"), QStringLiteral("ID_EXECUCAO")},
                                                   {QStringLiteral("DS_TABELA_ORIGEM"), QStringLiteral("KOLT_EXECUCAO")},
                                                   {QStringLiteral("DS_ORIGEM"), QStringLiteral("Processo")},
                                                   {QStringLiteral("ST_EVENTO_TIPO"), 0}});
    Evento(inativo, 150);
    const int comEvento = processo();
    Evento(comEvento, 11, 0, 2);   // disregarded: not open any more

    EXPECT_EQ(TPainelSituacional::LerContadores(-1, Hoje).Valor(28), 3);

    TConjuntoDados lista;
    // The fields are created once, before the first Filtrar; later calls refill the same set.
    TPendenciasPainel::CriarCampos(lista);
    TPendenciasPainel::Filtrar(lista, 28, 0);
    std::map<int, std::pair<int, int>> linhas;   // process: kind, attorney
    for (lista.Primeiro(); !lista.Fim(); lista.Proximo())
        linhas[lista.Valor(QStringLiteral("ID_EXECUCAO")).toInt()] = {lista.Valor(QStringLiteral("ID_PENDENCIA")).toInt(),
                                                                     lista.Valor(QStringLiteral("ID_PROCURADOR")).toInt()};
    const std::map<int, std::pair<int, int>> esperadas = {
        {semPeticao, {PendenciaPainel::IntimacaoNaoRespondida, FAna}},
        {rascunho, {PendenciaPainel::IntermediariaNaoEnviada, FBia}},
        {inativo, {PendenciaPainel::IntimacaoNaoRespondida, FAna}},
    };
    EXPECT_EQ(linhas, esperadas);
    ASSERT_TRUE(lista.Localizar(QStringLiteral("ID_EXECUCAO"), rascunho));
    EXPECT_EQ(lista.Valor(QStringLiteral("ID_PETICIONAMENTO")).toInt(), aberta);
    EXPECT_EQ(lista.Valor(QStringLiteral("PENDENCIA")).toString(),
              QStringLiteral("Peticionamento intermediário não enviado"));

    // The responsible attorney filters the list.
    TPendenciasPainel::Filtrar(lista, 28, FBia);
    // Every process here is Ana's, so the single row is the one whose unsent petition is Bia's.
    EXPECT_EQ(lista.Quantidade(), 1);
}

// Follows events from insertion to the pending list: how they are grouped into rows, which
// suggestion and kind of pending item each row gets, whose attorney filters it, and what
// disregarding a row changes. The tests of the later rows add to the same data, so the order of
// the blocks matters to the expected ids and counts.
TEST_P(PainelSituacional, EventosPendentesESugestoes)
{
    const int usuario = TipoUsuario(QStringLiteral("Pedido de vista"));
    // Two petitions linked: two rows.
    const int dois = Processo(FAna);
    const int p1 = Peticao(dois, 1, 0, FAna);
    const int p2 = Peticao(dois, 2, 3, FBia, 2);
    const int resposta = Intimacao(dois, 1, FAna, 20, 10, 15, p2);
    // Events of types 1 and 5 share p1 and so become one row; as their types differ, its
    // suggestion is 0. The type 2 event on p2 makes a second row of the same process.
    const int e1 = Evento(dois, 1, p1);
    const int e5 = Evento(dois, 5, p1);
    const int e2 = Evento(dois, 2, p2);
    // Not linked, without subpoena: the process gives no answer.
    const int sozinho = Processo(FBia);
    const int e6 = Evento(sozinho, 6);
    Evento(sozinho, 7, 0, 2);   // disregarded: not listed

    // Every debt cancelled: extinguish.
    const int cancelado = Processo(FAna);
    for (int i = 0; i < 2; ++i) {
        Divida(cancelado, 50, 4);
        Evento(cancelado, 9);
    }
    const int parcial = Processo(FAna);
    Divida(parcial, 50, 4);
    Divida(parcial, 60, 0);
    Evento(parcial, 9);
    const int doUsuario = Processo(FAna);
    Evento(doUsuario, usuario);

    TConjuntoDados lista;
    TPendenciasPainel::CriarCampos(lista);
    TPendenciasPainel::Filtrar(lista, 30, 0);
    ASSERT_EQ(lista.Quantidade(), 3);
    struct Linha
    {
        int peticao;
        int sugestao;
        int pendencia;
        QList<int> eventos;
    };
    QList<Linha> lidas;
    for (lista.Primeiro(); !lista.Fim(); lista.Proximo())
        lidas.append({lista.Valor(QStringLiteral("ID_PETICIONAMENTO")).toInt(), lista.Valor(QStringLiteral("TP_EVENTO")).toInt(),
                      lista.Valor(QStringLiteral("ID_PENDENCIA")).toInt(),
                      TPendenciasPainel::Eventos(lista.Valor(QStringLiteral("IDS_EVENTO")).toString())});
    // Ordered by suggestion: 0 (types 1 and 5), 2, 6.
    EXPECT_EQ(lidas.at(0).peticao, p1);
    EXPECT_EQ(lidas.at(0).sugestao, 0);
    EXPECT_EQ(lidas.at(0).pendencia, PendenciaPainel::IntermediariaNaoEnviada);
    // Compared as sets because the order of the ids inside IDS_EVENTO is not part of what is
    // checked.
    EXPECT_EQ(QSet<int>(lidas.at(0).eventos.begin(), lidas.at(0).eventos.end()), QSet<int>({e1, e5}));
    EXPECT_EQ(lidas.at(1).peticao, p2);
    EXPECT_EQ(lidas.at(1).sugestao, 2);
    EXPECT_EQ(lidas.at(1).pendencia, PendenciaPainel::RespostaNaoEnviada);
    EXPECT_EQ(lidas.at(1).eventos, QList<int>({e2}));
    EXPECT_EQ(lidas.at(2).sugestao, 6);
    EXPECT_EQ(lidas.at(2).pendencia, PendenciaPainel::ProcessoSemResposta);
    EXPECT_EQ(lidas.at(2).eventos, QList<int>({e6}));
    EXPECT_EQ(TPendenciasPainel::TextoSugestao(0, QString()), QStringLiteral("Aguardando ação apropriada"));
    Q_UNUSED(resposta);

    // The attorney: the petition's, else the process's.
    TPendenciasPainel::Filtrar(lista, 30, FBia);
    // One row is p2's, whose attorney is Bia although the process is Ana's; the other has no
    // petition and belongs to a process of Bia's.
    EXPECT_EQ(lista.Quantidade(), 2);

    // A debt that left its process under a removal event.
    const int removido = Processo(FAna);
    Divida(removido, 80, 0);
    const int removida = Divida(0, 70, 2);
    // Written directly because the origin must be the debt itself: the event is what still ties
    // this debt, now without a process, to the process it left.
    Inserir(QStringLiteral("KOLT_EVENTOS"), {{QStringLiteral("TP_EVENTO"), 9},
                                             {QStringLiteral("ID_ORIGEM"), removida},
                                             {QStringLiteral("ID_EXECUCAO"), removido},
                                             {QStringLiteral("DT_EVENTO"), DiasAntes(2)},
                                             {QStringLiteral("ST_EVENTO"), 1}});
    TConjuntoDados detalhe;
    TPendenciasPainel::FiltrarDividas(detalhe, 31);
    QList<std::pair<int, int>> situacoes;   // process, generating status
    for (detalhe.Primeiro(); !detalhe.Fim(); detalhe.Proximo())
        situacoes.append({detalhe.Valor(QStringLiteral("ID_EXECUCAO")).toInt(), detalhe.Valor(QStringLiteral("ST_EVENTO")).toInt()});
    // The expected codes are 1 for a cancelled debt, 0 for one that is not the cause and 3 for one
    // removed from the process. The process cancelado has two debts and two events, yet lists two
    // lines and not four.
    EXPECT_EQ(situacoes, (QList<std::pair<int, int>>{{cancelado, 1}, {cancelado, 1}, {parcial, 1}, {parcial, 0}, {removido, 0}, {removido, 3}}));
    TPendenciasPainel::FiltrarDividas(detalhe, 29);
    EXPECT_EQ(detalhe.Quantidade(), 0);

    TPendenciasPainel::Filtrar(lista, 31, 0);
    ASSERT_TRUE(lista.Localizar(QStringLiteral("ID_EXECUCAO"), cancelado));
    // Both debts of this process have status 4, so the suggestion is -1, to extinguish. The next
    // process still has an open debt and keeps the plain type 9.
    EXPECT_EQ(lista.Valor(QStringLiteral("TP_EVENTO")).toInt(), -1);
    ASSERT_TRUE(lista.Localizar(QStringLiteral("ID_EXECUCAO"), parcial));
    EXPECT_EQ(lista.Valor(QStringLiteral("TP_EVENTO")).toInt(), 9);

    TPendenciasPainel::Filtrar(lista, 34, 0);
    ASSERT_EQ(lista.Quantidade(), 1);
    EXPECT_EQ(lista.Valor(QStringLiteral("ID_EXECUCAO")).toInt(), doUsuario);
    EXPECT_EQ(TPendenciasPainel::TextoSugestao(lista.Valor(QStringLiteral("TP_EVENTO")).toInt(),
                                               lista.Valor(QStringLiteral("DS_EVENTOS_USER")).toString()),
              QStringLiteral("Pedido de vista"));

    // Disregarding the first row of row 30 closes exactly its events.
    TPendenciasPainel::Filtrar(lista, 30, 0);
    lista.Primeiro();
    TPendenciasPainel::Desconsiderar({lista.Valor(QStringLiteral("IDS_EVENTO")).toString()});
    const QList<int> desconsiderados = InteirosSQL(
        AliasPadrao, QStringLiteral("select ID_EVENTO from KOLT_EVENTOS where ST_EVENTO = 2 order by ID_EVENTO"), {});
    // The third id is the type 7 event inserted right after e6 and already disregarded at the
    // start. The other two are those of the first row, p1; e2 and e6 stay pending, which leaves
    // two rows.
    EXPECT_EQ(desconsiderados, QList<int>({e1, e5, e6 + 1}));
    TPendenciasPainel::Filtrar(lista, 30, 0);
    EXPECT_EQ(lista.Quantidade(), 2);
}

// Checks the amount still owed on row 29, which must round a part of a cent up without adding a
// cent to an amount that is already exact, and then the agreement data shown beside it.
TEST_P(PainelSituacional, ValorDevidoArredondadoParaCima)
{
    // In agreement: 100.00 over three instalments, two unpaid; 0.07 in one
    // unpaid instalment; open debts whole; paid ones nothing.
    const int acordo = Processo(FAna, 1);
    // One of three instalments is paid, so two thirds of 100.00 are owed: 66.666... becomes 66.67.
    Divida(acordo, 100, 1, Carne(3, 1));
    const int centavos = Processo(FAna, 1);
    Divida(centavos, 0.07, 1, Carne(1, 0));
    Divida(centavos, 10.10, 0);
    Divida(centavos, 5, 3);
    for (int processo : {acordo, centavos})
        Evento(processo, 10);

    TConjuntoDados lista;
    TPendenciasPainel::CriarCampos(lista);
    TPendenciasPainel::Filtrar(lista, 29, 0);
    ASSERT_TRUE(lista.Localizar(QStringLiteral("ID_EXECUCAO"), acordo));
    EXPECT_DOUBLE_EQ(lista.Valor(QStringLiteral("VALOR_DEVIDO")).toDouble(), 66.67);
    ASSERT_TRUE(lista.Localizar(QStringLiteral("ID_EXECUCAO"), centavos));
    // This is 0.07 in agreement plus 10.10 open, with nothing for the paid debt of 5. In binary
    // floating point 0.07 times 100 comes out slightly above 7, so rounding that up directly would
    // give 0.08 and a total of 10.18.
    EXPECT_DOUBLE_EQ(lista.Valor(QStringLiteral("VALOR_DEVIDO")).toDouble(), 10.17);
    EXPECT_DOUBLE_EQ(lista.Valor(QStringLiteral("VL_ATUALIZADO")).toDouble(), 10.17);
    EXPECT_DOUBLE_EQ(TPendenciasPainel::ValorDevidoDivida(0.07, 1, 1, 1, 1), 0.07);

    // The agreement of the most recent carnê: made, instalments, paid, last
    // payment; homologated once an instalment is paid.
    Divida(acordo, 30, 1, Carne(5, 2, 10));
    TPendenciasPainel::Filtrar(lista, 29, 0);
    ASSERT_TRUE(lista.Localizar(QStringLiteral("ID_EXECUCAO"), acordo));
    EXPECT_EQ(lista.Valor(QStringLiteral("DT_ACORDO")).toDateTime(), DiasAntes(10));
    EXPECT_EQ(lista.Valor(QStringLiteral("QT_PARC_ACORDO")).toInt(), 5);
    EXPECT_EQ(lista.Valor(QStringLiteral("QT_PARC_PAGA")).toInt(), 2);
    EXPECT_EQ(lista.Valor(QStringLiteral("DT_ULTIMO_PGTO")).toDateTime(), DiasAntes(38));
    EXPECT_EQ(lista.Valor(QStringLiteral("AC_HOMOLOGADO")).toInt(), 1);
    ASSERT_TRUE(lista.Localizar(QStringLiteral("ID_EXECUCAO"), centavos));
    EXPECT_EQ(lista.Valor(QStringLiteral("AC_HOMOLOGADO")).toInt(), 0);
}

TEST_P(PainelSituacional, Graficos)
{
    CenarioCompleto();
    // The scenario already has a lot of status 3 without debts, so the series counts two lots. Its
    // value comes from this lot alone, and the fees expected are a tenth of it.
    Lote(3, QStringLiteral("2"), {0.1, 0.2});
    const TPainelSituacional::TGrafico lotes = TPainelSituacional::LerGraficoLotes();
    ASSERT_EQ(lotes.Series.size(), 4);
    EXPECT_EQ(lotes.Series.at(3).Quantidade, 2);
    EXPECT_DOUBLE_EQ(lotes.Series.at(3).Valor, 0.3);
    EXPECT_DOUBLE_EQ(lotes.Series.at(3).Honorarios, 0.03);

    const TPainelSituacional::TGrafico intermediarias = TPainelSituacional::LerGraficoIntermediarias(-1);
    EXPECT_EQ(intermediarias.Series.at(0).Quantidade, 4);
    EXPECT_EQ(intermediarias.Series.at(1).Quantidade, 4);
    EXPECT_EQ(intermediarias.Series.at(2).Quantidade, 4);
    EXPECT_EQ(TPainelSituacional::LerGraficoIntermediarias(FBia).Series.at(0).Quantidade, 3);

    const TPainelSituacional::TGrafico intimacoes = TPainelSituacional::LerGraficoIntimacoes(-1, Hoje);
    QList<int> quantidades;
    for (const auto &serie : intimacoes.Series)
        quantidades << serie.Quantidade;
    // In order: one awaiting acknowledgment, five in time, five due soon, five overdue and one
    // archived. The subpoena made available 11 days ago and still not acknowledged is in none of
    // them.
    EXPECT_EQ(quantidades, QList<int>({1, 5, 5, 5, 1}));
    EXPECT_EQ(TPainelSituacional::LerGraficoAjuizamento(-1).Series.at(1).Quantidade, 9);
}

// Runs each test of the fixture once per server returned by ServidoresDeTeste, with
// NomeServidorTeste naming the runs.
INSTANTIATE_TEST_SUITE_P(Servidores, PainelSituacional, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
