// The process window's list on both servers: the quick filter's kinds over
// a small set of processes written for the cases, its refusals, the
// composer's sub-selects and the petition-lot field, and the list's
// pending switch and row limit.

#include "FiltroProcessos.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "Parametros.h"
#include "ServicosDicionario.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <tuple>

namespace {

using T = TTipoFiltroRapido;

// Each case starts from the same seven processes that SetUp writes, and the lists are compared as
// sets of ids after the processes that were there before are taken away. Each TEST_P below runs
// once per server that ServidoresDeTeste returns, so a filter has to give the same ids on each of
// them.
class ListaProcessos : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        dados = std::make_unique<TDadosTeste>(AliasPadrao);
        // The processes of the canonical set are left out of the lists.
        existentes = Listar(SubSelecaoTotal());
        // The number's digits read 1234 whatever the separators.
        separado = Processo(0, QStringLiteral("00.12-34"), 2015);
        // Same digits as separado but another year: the number alone must find both, the number
        // with its year only one.
        outroAno = Processo(0, QStringLiteral("1234"), 2016);
        doLote = Processo(0, QStringLiteral("5678"), 2015);
        Definir(doLote, QStringLiteral("ID_LOTE"), 12);
        longo = Processo(2, QStringLiteral("1234567890123456789"), 2015);
        // Processo makes each process its own master. The update after apensado then points it at
        // mestre, so both rows carry the same ID_MESTRE, which is what the master filter and the
        // switch for joined processes look for.
        mestre = Processo(0, QStringLiteral("888"), 2015);
        apensado = Processo(0, QStringLiteral("999"), 2015);
        Definir(apensado, QStringLiteral("ID_MESTRE"), mestre);
        // A removed process: status 4, no number, no debt, its old number
        // in its history.
        removido = Processo(4, QString(), 0);
        // Processo was given an empty text and the year 0; here both columns become real nulls.
        // The only place left that ties this process to 777/2014 is the history row written next.
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set PR_EXECUCAO = null, PR_EXECUCAO_ANO = null "
                                                "where ID_EXECUCAO = :E"),
                    {{QStringLiteral("E"), removido}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_EXECUCAO_HISTORICO (ID_EXECUCAO, ID_DIVIDA, PR_EXECUCAO, "
                                   "PR_EXECUCAO_ANO) values (:E, 1, '777', 2014)"),
                    {{QStringLiteral("E"), removido}});
        // A debt whose origin inscription holds an apostrophe.
        TDividaTeste divida;
        // The debt hangs on outroAno, so a search by its inscription must give that process and no
        // other. The quote, the semicolon and the dashes would break or cut short a statement that
        // pasted the text in instead of binding it.
        divida.Ano = QStringLiteral("2015");
        divida.Inscricao = QStringLiteral("O'BRIEN;--");
        divida.Execucao = outroAno;
        divida.Ajuizamento = QStringLiteral("S");
        dados->Divida(divida, 100);
    }

    int Processo(int status, const QString &numero, int ano)
    {
        const int id = dados->Execucao(status, numero, ano);
        // The id is known only after the insert, so the row is pointed at itself in a second step.
        // A process that stands alone is thus the master of a group of one.
        Definir(id, QStringLiteral("ID_MESTRE"), id);
        return id;
    }
    void Definir(int processo, const QString &coluna, const QVariant &valor)
    {
        // A column name cannot be bound, so it is put into the text, and the callers pass literals
        // only. The value and the id are bound.
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set %1 = :V where ID_EXECUCAO = :ID").arg(coluna),
                    {{QStringLiteral("V"), valor}, {QStringLiteral("ID"), processo}});
    }
    // The ids the list holds for the sub-select.
    QSet<int> Listar(const TSubSelecao &sub, bool pendentes = false, int limite = 0)
    {
        TConsulta consulta(AliasPadrao);
        // The pending switch, the row limit and the server's dialect shape the text, while the
        // sub-select brings its own parameters. They can be bound only after Preparar, and leaving
        // one out would run the list with an unset value.
        consulta.Preparar(SqlListaProcessos(sub, pendentes, limite, TDialeto::DaConexao(AliasPadrao)));
        for (const auto &p : sub.Parametros)
            consulta.Vincular(p.first, p.second);
        consulta.Executar();
        // A set drops order and repeats, so the cases built on it check which processes are
        // listed, not how often or in what order a row comes.
        QSet<int> ids;
        while (consulta.Proximo())
            ids.insert(consulta.Valor(QStringLiteral("ID_EXECUCAO")).toInt());
        // During SetUp's first call existentes is still empty and the full list comes back; from
        // then on the subtraction leaves only what the case itself wrote.
        return ids - existentes;
    }
    // Takes the way of the quick filter: request, MontarFiltroRapido, sub-select, list. A refusal
    // is not caught here and reaches the test.
    QSet<int> Rapido(T tipo, const QString &valor, const TParametrosProcessos &parametros = {})
    {
        TPedidoFiltroProcessos pedido;
        pedido.Tipo = tipo;
        pedido.Valor = valor;
        return Listar(MontarFiltroRapido(pedido, parametros).SubSelecao);
    }

    // Made in SetUp rather than with the fixture, because it is given the connection's alias and
    // must come after the base class has done its own set-up.
    std::unique_ptr<TDadosTeste> dados;
    QSet<int> existentes;
    int separado = 0, outroAno = 0, doLote = 0, longo = 0, mestre = 0, apensado = 0, removido = 0;
};

TEST_P(ListaProcessos, FiltroRapidoPorTipo)
{
    struct TCaso {
        const char *Nome;
        T Tipo;
        QString Valor;
        QSet<int> Esperados;
    };
    // Short numbers are compared without separators and leading zeros, so 1234 finds the stored
    // 00.12-34. From 16 characters on the text must match as it stands: the 19 digits of longo are
    // found, but the same digits behind three zeros are not. The year alone leaves out outroAno,
    // which is of 2016, and removido, whose year is null.
    const TCaso casos[] = {
        {"número e ano, separadores guardados", T::Processo, QStringLiteral("1234/2015"), {separado}},
        {"número sem ano", T::Processo, QStringLiteral("1234"), {separado, outroAno}},
        {"só o ano", T::Processo, QStringLiteral("/2015"), {separado, doLote, longo, mestre, apensado}},
        {"16 caracteres ou mais: exato", T::Processo, QStringLiteral("1234567890123456789/2015"), {longo}},
        {"16 caracteres que não batem", T::Processo, QStringLiteral("0001234567890123456789"), {}},
        {"lote", T::NumeroLote, QStringLiteral("12"), {doLote}},
        {"id", T::IdExecucao, QString::number(mestre), {mestre}},
        {"mestre", T::ProcessoMestre, QStringLiteral("888/2015"), {mestre, apensado}},
        {"excluído pelo histórico", T::ProcessoExcluido, QStringLiteral("777/2014"), {removido}},
        {"apóstrofo é só valor", T::InscricaoOrigem, QStringLiteral("O'BRIEN;--"), {outroAno}},
        {"pesquisa total", T::PesquisaTotal, QString(),
         {separado, outroAno, doLote, longo, mestre, apensado, removido}},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Nome);
        EXPECT_EQ(Rapido(c.Tipo, c.Valor), c.Esperados);
    }

    // The lot kind gives more than a sub-select: the filter also carries the lot's number and a
    // flag for it, beside the text shown to the user.
    TPedidoFiltroProcessos lote;
    lote.Tipo = T::NumeroLote;
    lote.Valor = QStringLiteral("12");
    const TFiltroProcessos filtro = MontarFiltroRapido(lote, {});
    EXPECT_TRUE(filtro.BuscaLote);
    EXPECT_EQ(filtro.Lote, 12);
    EXPECT_EQ(filtro.Texto, QStringLiteral("Número do Lote = 12"));
}

TEST_P(ListaProcessos, FiltroRapidoRecusado)
{
    struct TCaso {
        T Tipo;
        QString Valor;
        QString Mensagem;
    };
    const QString invalido = QStringLiteral("Conteúdo Inválido.");
    // Three kinds of refusal. Kinds that take a number accept nothing but digits, so a trailing
    // slash or a minus sign is enough to refuse. A CNJ number has 20 digits, and the cases try 3
    // and 21. Blank input has its own message by kind: an empty process number counts as invalid
    // content, a blank id as an invalid filter.
    const TCaso casos[] = {
        {T::NumeroLote, QStringLiteral("1a"), invalido},
        {T::ProtocoloForum, QStringLiteral("12;1"), invalido},
        {T::ProcessoAdministrativo, QStringLiteral("5/"), invalido},
        {T::ProcessoMestre, QStringLiteral("1 or 1=1"), invalido},
        {T::RefDivida, QStringLiteral("1;--"), invalido},
        {T::IdExecucao, QStringLiteral("7-1"), invalido},
        {T::Processo, QString(), invalido},
        {T::ProcessoCnj, QStringLiteral("123"), QStringLiteral("Número de Processo inválido.")},
        {T::ProcessoCnj, QStringLiteral("123456789012345678901"), QStringLiteral("Número de Processo inválido.")},
        {T::IdExecucao, QStringLiteral("  "), QStringLiteral("Filtro inválido")},
        {T::InscricaoOrigem, QString(), QStringLiteral("Filtro inválido")},
        {T::Procurador, QString(), QStringLiteral("Procurador não selecionado!")},
    };
    for (const TCaso &c : casos) {
        // The cases have no names, so a failure is told apart by the value and the number of its
        // kind.
        SCOPED_TRACE(c.Valor.toStdString() + " " + std::to_string(int(c.Tipo)));
        TPedidoFiltroProcessos pedido;
        pedido.Tipo = c.Tipo;
        pedido.Valor = c.Valor;
        try {
            // The refusal has to come from building the filter, before a statement exists; nothing
            // here is sent to the server. A plain EXPECT_THROW would not let the message and the
            // title be compared.
            MontarFiltroRapido(pedido, {});
            ADD_FAILURE() << "aceito";
        } catch (const ERecusa &recusa) {
            EXPECT_EQ(recusa.Mensagem(), c.Mensagem);
            EXPECT_EQ(recusa.Titulo(), QStringLiteral("Filtro Rápido"));
        }
    }
}

// The switches of FILTRORE join the removed processes found through their
// history and every process of the same master to the number search.
TEST_P(ListaProcessos, NumeroComExcluidosEApensados)
{
    // With this switch the plain number search also looks in the history: 777/2014 is found
    // although the process row has no number. The second search shows that removed processes join
    // only when their old number matches.
    TParametrosProcessos excluidos;
    excluidos.FiltrarExcluidos = true;
    EXPECT_EQ(Rapido(T::Processo, QStringLiteral("777/2014"), excluidos), QSet<int>{removido});
    EXPECT_EQ(Rapido(T::Processo, QStringLiteral("1234/2015"), excluidos), QSet<int>{separado});

    TParametrosProcessos apensados;
    // Only apensado has the number 999; mestre comes along because both share one ID_MESTRE.
    apensados.FiltrarApensados = true;
    EXPECT_EQ(Rapido(T::Processo, QStringLiteral("999/2015"), apensados), (QSet<int>{mestre, apensado}));

    TParametrosProcessos ambos = excluidos;
    ambos.FiltrarApensados = true;
    // The same pair is reached from the master's side, here with both switches on and no year
    // given.
    EXPECT_EQ(Rapido(T::Processo, QStringLiteral("888"), ambos), (QSet<int>{mestre, apensado}));
    // Neither kind that the switches replace is offered.
    for (const TItemFiltroProcessos &item : ItensFiltroRapido(ambos))
        EXPECT_TRUE(item.Tipo != T::ProcessoExcluido && item.Tipo != T::ProcessoMestre);

    // Closes the circle with the stored setting: one text holds both switches, parted by a bar,
    // and Ler must turn it back into the two flags used above.
    ASSERT_TRUE(ParametroGrava(QStringLiteral("KOLT"), QStringLiteral("FILTRORE"), QStringLiteral("True|True")));
    const TParametrosProcessos lidos = TParametrosProcessos::Ler();
    EXPECT_TRUE(lidos.FiltrarExcluidos);
    EXPECT_TRUE(lidos.FiltrarApensados);
}

TEST_P(ListaProcessos, PendentesELimite)
{
    // Only the open, being-filed and suspended ones when pending.
    EXPECT_EQ(Listar(SubSelecaoTotal(), true), (QSet<int>{separado, outroAno, doLote, longo, mestre, apensado}));
    // The empty sub-select must list nothing, which sets it apart from the total one.
    EXPECT_TRUE(Listar(SubSelecaoVazia()).isEmpty());
    for (int i = 0; i < 60; ++i)
        Processo(0, QString::number(5000 + i), 2020);
    const QSet<int> antes = existentes;
    // The server applies the limit before Listar subtracts. With existentes still filled, some of
    // the 50 rows could be earlier processes and the size would fall below 50, so the set is
    // emptied for this one call.
    existentes.clear();
    EXPECT_EQ(Listar(SubSelecaoTotal(), false, 50).size(), 50);
    existentes = antes;
}

TEST_P(ListaProcessos, ListaMostraNumeroDoRemovidoEDevedor)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(SqlListaProcessos(SubSelecaoTotal(), false, 0, TDialeto::DaConexao(AliasPadrao)));
    consulta.Executar();
    // Keyed by id, so a process that came in several rows would keep its last one.
    QMap<int, QString> processos;
    QMap<int, QString> inscricoes;
    while (consulta.Proximo()) {
        const int id = consulta.Valor(QStringLiteral("ID_EXECUCAO")).toInt();
        processos[id] = consulta.Valor(QStringLiteral("PROCESSO")).toString();
        inscricoes[id] = consulta.Valor(QStringLiteral("INSCRICAO")).toString();
    }
    // The removed process has no number of its own: the list takes the one from its history and
    // marks it. For separado the number is shown with its stored separators, not in the stripped
    // form the search compares.
    EXPECT_EQ(processos.value(removido), QStringLiteral("777/2014(EXCLUÍDO)"));
    EXPECT_EQ(processos.value(separado), QStringLiteral("00.12-34/2015"));
    EXPECT_EQ(inscricoes.value(outroAno), QStringLiteral("O'BRIEN;--"));
}

// The columns read with the list: a process under an approved agreement
// (an instalment paid) counts its agreements, the last of its two sent
// petitions and the attorney of its latest subpoena; a process without
// any of them shows none.
TEST_P(ListaProcessos, AcordosPeticoesEIntimacoes)
{
    Definir(outroAno, QStringLiteral("STATUS"), 1);
    // SetUp gave outroAno a single debt, so the minimum is just a way to read its key.
    const int divida = ValorUnicoSQL(AliasPadrao, QStringLiteral("select min(D000) from KOLT_LDIVIDA where ID_EXECUCAO = :E"),
                                     {{QStringLiteral("E"), outroAno}})
                           .toInt();
    const TAcordoTeste acordo = dados->Acordo({divida}, {50, 50}, 0, 1, QDate(2024, 2, 1));
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PARCELAS set STATUS = 4 where REFERENCIAL = :P"),
                {{QStringLiteral("P"), acordo.Parcelas.first()}});
    // Two petitions sent and one waiting, which is not counted.
    const QDateTime primeira(QDate(2024, 3, 5), QTime(10, 0));
    const QDateTime segunda(QDate(2024, 6, 20), QTime(15, 30));
    int peticao = 9100;
    // The third petition has ST_ENVIO 0 and the latest date of all. Were it taken into account,
    // the list would show 1 September instead of 20 June at 15:30.
    for (const auto &[situacao, envio, protocolo] :
         {std::tuple{1, 1, primeira}, std::tuple{2, 1, segunda}, std::tuple{1, 0, QDateTime(QDate(2024, 9, 1), QTime())}})
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_EXECUCAO, ST_PETICIONAMENTO, "
                                   "ST_ENVIO, DT_HR_PROTOCOLO) values (:ID, :E, :S, :ENVIO, :P)"),
                    {{QStringLiteral("ID"), ++peticao}, {QStringLiteral("E"), outroAno}, {QStringLiteral("S"), situacao},
                     {QStringLiteral("ENVIO"), envio}, {QStringLiteral("P"), protocolo}});
    // The later subpoena has no attorney; the earlier one had.
    const int procurador = dados->Procurador(QStringLiteral("Dra. Antiga"), 0, true);
    // An owner of 0 is bound as null, so the later subpoena has no attorney. The list must then
    // say so and not fall back on the attorney of the earlier one.
    for (const auto &[id, dono, liberada] : {std::tuple{9201, procurador, QDateTime(QDate(2024, 4, 1), QTime())},
                                             std::tuple{9202, 0, QDateTime(QDate(2024, 7, 1), QTime())}})
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_INTIMACAO (ID_INTIMACAO, ID_EXECUCAO, ID_PROCURADOR, "
                                   "DT_DISPONIBILIZACAO) values (:ID, :E, :PROC, :D)"),
                    {{QStringLiteral("ID"), id}, {QStringLiteral("E"), outroAno},
                     {QStringLiteral("PROC"), dono > 0 ? QVariant(dono) : QVariant()}, {QStringLiteral("D"), liberada}});

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(SqlListaProcessos(SubSelecaoTotal(), false, 0, TDialeto::DaConexao(AliasPadrao)));
    consulta.Executar();
    struct Esperado
    {
        int acordos;
        int homologado;
        QDateTime peticao;
        QVariant procurador;
    };
    const QHash<int, Esperado> esperados{
        {outroAno, {1, 1, segunda, QStringLiteral("<Sem procurador atribuído>")}},
        {separado, {0, 0, QDateTime(), QVariant()}},
    };
    int vistos = 0;
    while (consulta.Proximo()) {
        const int id = consulta.Valor(QStringLiteral("ID_EXECUCAO")).toInt();
        if (!esperados.contains(id))
            continue;
        SCOPED_TRACE(id);
        // Counting the rows guards the loop: a missing process would make its checks pass unseen,
        // and a join that repeats a process for its petitions or subpoenas would count it more
        // than once.
        ++vistos;
        const Esperado &e = esperados.value(id);
        EXPECT_EQ(consulta.Valor(QStringLiteral("QTD_ACORDOS")).toInt(), e.acordos);
        EXPECT_EQ(consulta.Valor(QStringLiteral("AC_HOMOLOGADO")).toInt(), e.homologado);
        EXPECT_EQ(consulta.Valor(QStringLiteral("DATA_ULTIMA_PETICAO")).toDateTime(), e.peticao);
        // A null column and a null expected value both read as empty text, which covers the
        // process without subpoenas; trimming keeps padding out of the comparison.
        EXPECT_EQ(consulta.Valor(QStringLiteral("PROCURADOR_INTIMACAO")).toString().trimmed(), e.procurador.toString());
    }
    EXPECT_EQ(vistos, 2);

    // Without an instalment paid the agreement is not approved.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PARCELAS set STATUS = 0 where REFERENCIAL = :P"),
                {{QStringLiteral("P"), acordo.Parcelas.first()}});
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_INTIMACAO set ID_PROCURADOR = :P where ID_INTIMACAO = 9202"),
                {{QStringLiteral("P"), procurador}});
    // The prepared statement runs again over the changed rows, so the new values come from the
    // data and not from another text.
    consulta.Executar();
    while (consulta.Proximo())
        if (consulta.Valor(QStringLiteral("ID_EXECUCAO")).toInt() == outroAno) {
            EXPECT_EQ(consulta.Valor(QStringLiteral("AC_HOMOLOGADO")).toInt(), 0);
            EXPECT_EQ(consulta.Valor(QStringLiteral("PROCURADOR_INTIMACAO")).toString().trimmed(),
                      QStringLiteral("Dra. Antiga"));
        }
}

// The composer: a condition over processes joined to every process, the
// petition-lot field bound, a condition the server refuses, and the
// fields that read one debtor with the dialect's row limit.
TEST_P(ListaProcessos, FiltroComposto)
{
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_PETICAO_LOTE (ID_PETICAO_LOTE, DS_PETICAO_LOTE) values (3, 'Citação')"), {});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_PETICAO (ID_PETICAO, ID_PETICAO_LOTE, ID_EXECUCAO) values (1, 3, :E)"),
                {{QStringLiteral("E"), longo}});

    TConstrutorDeFiltro construtor;
    PrepararConstrutorProcessos(construtor, TDialeto::DaConexao(AliasPadrao));
    // The last part of the entry, 3*)*, is the value the conditions below compare LOTE_PETICAO
    // with, so the list and the composed text have to agree on its form.
    EXPECT_TRUE(construtor.ListaTabelas.contains(QStringLiteral("TABPETLOTE;3 - Citação;C;3*)*")));
    QString devedor;
    // The debtor field's name is looked up by its description because it is an expression that
    // depends on the dialect. An empty name would leave a condition without a left side, hence the
    // ASSERT after the loop.
    for (const TCampoFiltro &campo : construtor.Campos())
        if (campo.DescricaoCampo == QStringLiteral("Devedor"))
            devedor = campo.NomeCampo;
    ASSERT_FALSE(devedor.isEmpty());

    EXPECT_EQ(Listar(SubSelecaoComposta(QStringLiteral("(LOTE_PETICAO = '3*)*')"))), QSet<int>{longo});
    EXPECT_EQ(Listar(SubSelecaoComposta(QStringLiteral("(E.PR_EXECUCAO_ANO = 2016) OR (LOTE_PETICAO = '3*)*')"))),
              (QSet<int>{outroAno, longo}));
    // For removido the column NR_VARA is null, and the process must still come through the joins
    // to be listed.
    EXPECT_EQ(Listar(SubSelecaoComposta(QStringLiteral("(GV.NR_VARA IS NULL) AND (E.STATUS = 4)"))), QSet<int>{removido});
    EXPECT_TRUE(Listar(SubSelecaoComposta(devedor + QStringLiteral(" = 'NINGUÉM'"))).isEmpty());
    // The composed text goes to the server as it is, so an unknown column surfaces as a database
    // error and is not mistaken for an empty list.
    EXPECT_THROW(Listar(SubSelecaoComposta(QStringLiteral("(E.COLUNA_QUE_NAO_EXISTE = 1)"))), EBancoDados);
}

INSTANTIATE_TEST_SUITE_P(Servidores, ListaProcessos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
