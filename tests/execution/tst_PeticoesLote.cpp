// Petition lots on both servers: the lot states, the quick filter, the
// critique and closing, the models, removal, printing, the selection of
// processes to add, and the layouts' links to the reasons.

#include "AdicionarPeticoes.h"
#include "PeticoesLote.h"

#include "AcessosTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "ControleProgresso.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "Info.h"
#include "SentencasPreparadas.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

namespace {

// Progress control that lets a test stop a run at a chosen item: UpdateProgress counts the item
// and calls AposItem, which may set Parar, and the running loop then reads Parar through
// ParadaSolicitada.
class TProgressoPeticoes : public IControleProgresso
{
public:
    // May stay empty; UpdateProgress checks it before the call.
    std::function<void(int feitos)> AposItem;
    int Feitos = 0;
    bool Parar = false;

    // Restarts the count for a new run but leaves Parar as it is, so an object that has stopped
    // one run still asks the next to stop.
    void InitProgress(int, const QString &, bool) override { Feitos = 0; }
    void UpdateProgress(const QString & = QString()) override
    {
        ++Feitos;
        if (AposItem)
            AposItem(Feitos);
    }
    void EndProgress() override {}
    bool ParadaSolicitada() const override { return Parar; }
};

// Returns the error's text, or an empty string when the action goes through, so comparing with a
// message also fails when nothing was refused. An exception not derived from EKoltErro passes on
// to the test.
std::string MensagemDe(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const EKoltErro &erro) {
        return erro.what();
    }
    return std::string();
}

} // namespace

// Fixture for the lot tests. It works as user 1, held in the global Info, and its helpers create
// processes, debts, layouts, models and petitions, so that a test states just the values it is
// about.
class PeticoesLote : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The global user is saved here and put back in TearDown, so the change does not reach
        // tests that run later in the same process.
        FUsuario = Info.Codigo_Usuario;
        Info.Codigo_Usuario = 1;
    }
    void TearDown() override
    {
        Info.Codigo_Usuario = FUsuario;
        TesteBanco::TearDown();
    }

    int Processo(int status, const QString &numero, int ano)
    {
        return TDadosTeste(AliasPadrao).Execucao(status, numero, ano);
    }
    // Adds one filed debt to the process and writes the same amount to D010, the column the debt
    // filter of the selection test reads. Calls add up: two of 300 give a process worth 600.
    void DividaDoProcesso(int processo, double valor, const QString &modulo = QStringLiteral("IPTU"))
    {
        TDadosTeste dados(AliasPadrao);
        TDividaTeste divida;
        divida.Modulo = modulo;
        divida.Ano = QStringLiteral("2019");
        divida.Inscricao = QStringLiteral("01.001");
        divida.Execucao = processo;
        divida.Ajuizamento = QStringLiteral("S");
        const int chave = dados.Divida(divida, valor);
        dados.AlterarDivida(chave, QStringLiteral("D010"), valor);
    }
    // Returns the same number it was given, so that a call can be used directly as a model's
    // layout.
    int Layout(int referencial, const QString &descricao)
    {
        Banco().Executar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO) "
                                        "values (%1, 'KOLT', 5, '%2')")
                             .arg(referencial)
                             .arg(descricao));
        return referencial;
    }
    // Saves an active model for processes of the given status. The layout stays 0 in tests that do
    // not print. The description is filled in because Salvar refuses a blank one.
    int Modelo(int status, int layout = 0)
    {
        TModeloPeticao modelo;
        modelo.StatusExecucao = status;
        modelo.Relatorio = layout;
        modelo.Descricao = QStringLiteral("Modelo %1").arg(status);
        return TModelosPeticao::Salvar(modelo);
    }
    // Adds the processes and returns the petitions of the whole lot as Listar gives them, not just
    // the new ones. Callers pair peticoes[i] with processos[i], which needs a lot that was empty
    // before and a list in insertion order.
    QList<int> Adicionar(int lote, const QList<int> &processos)
    {
        QList<TPeticao> lista;
        // The fields are petition, process, model and process text; petition and model are 0
        // because neither exists yet.
        for (int p : processos)
            lista.append({0, p, 0, QString::number(p)});
        // A row left out would shift the positions the callers rely on, so the count is checked
        // first.
        EXPECT_EQ(TAdicionarPeticoes::Inserir(lote, lista, nullptr).Concluidos, processos.size());
        QList<int> peticoes;
        for (const TPeticao &p : TPeticoesLote::Listar(lote))
            peticoes.append(p.Peticao);
        return peticoes;
    }
    QVariant Valor(const QString &sql) { return Banco().Valor(sql); }

private:
    int FUsuario = 0;
};

// A new lot is active, dated today and signed by the user; the toggle swaps
// 1 and 0 and signs again; a lot with petitions is kept; a closed lot never
// changes.
TEST_P(PeticoesLote, EstadosDoLote)
{
    const int lote = TLotesPeticao::Criar(QStringLiteral("Primeiro"));
    TLotePeticao dados = TLotesPeticao::Ler(lote);
    EXPECT_EQ(dados.Status, 1);
    EXPECT_EQ(dados.Usuario, 1);
    EXPECT_EQ(dados.Abertura.date(), QDate::currentDate());

    // Puts an old date and another user on the lot. Without this the toggle's new signature, user
    // 1 and today, would look the same as the one from creation.
    Banco().Executar(QStringLiteral("update KOLT_PETICAO_LOTE set DT_ABERTURA = '2001-01-01', ID_USUARIO = 7"));
    TLotesPeticao::AlternarAtivacao(lote);
    dados = TLotesPeticao::Ler(lote);
    EXPECT_EQ(dados.Status, 0);
    EXPECT_EQ(dados.Usuario, 1);
    EXPECT_EQ(dados.Abertura.date(), QDate::currentDate());
    TLotesPeticao::AlternarAtivacao(lote);
    EXPECT_EQ(TLotesPeticao::Ler(lote).Status, 1);

    const int processo = Processo(0, QStringLiteral("100"), 2015);
    const QList<int> peticoes = Adicionar(lote, {processo});
    // The refusal must also leave the row in place, which the count after it confirms.
    EXPECT_EQ(MensagemDe([&] { TLotesPeticao::Excluir(lote); }), TLotesPeticao::MensagemComPeticoes.toStdString());
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_PETICAO_LOTE")).toInt(), 1);

    // The petition has no model yet, so the critique finds it divergent and the lot stays open.
    // With a model of status 0, matching the process, the same call succeeds.
    EXPECT_EQ(MensagemDe([&] { TLotesPeticao::Encerrar(lote); }),
              "O lote só pode ser encerrado após uma crítica sem pendências.");
    TPeticoesLote::AtribuirModelo(lote, peticoes, Modelo(0));
    TLotesPeticao::Encerrar(lote);
    EXPECT_EQ(TLotesPeticao::Ler(lote).Status, 2);
    // From here the lot has status 2. Toggling, assigning, removing and adding are each tried with
    // arguments an open lot would take, so the refusals come from the closed state.
    EXPECT_THROW(TLotesPeticao::AlternarAtivacao(lote), ERecusa);
    EXPECT_THROW(TPeticoesLote::AtribuirModelo(lote, peticoes, Modelo(0)), ERecusa);
    EXPECT_THROW(TPeticoesLote::Remover(lote, TPeticoesLote::Listar(lote), nullptr), ERecusa);
    EXPECT_THROW(TAdicionarPeticoes::Inserir(lote, {{0, Processo(0, QStringLiteral("101"), 2015), 0, {}}}, nullptr),
                 ERecusa);
    // Read again to show that the four refused calls changed neither the status nor the number of
    // petitions.
    EXPECT_EQ(TLotesPeticao::Ler(lote).Status, 2);
    EXPECT_EQ(TPeticoesLote::Quantidade(lote), 1);

    // Counterpart of the refusal above: a lot without petitions can be deleted.
    const int vazio = TLotesPeticao::Criar(QStringLiteral("Vazio"));
    TLotesPeticao::Excluir(vazio);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_PETICAO_LOTE where ID_PETICAO_LOTE = %1").arg(vazio))
                  .toInt(),
              0);
}

// Two workstations creating lots at once never take the same number.
TEST_P(PeticoesLote, DuasConexoesCriamLotesDistintos)
{
    constexpr int porConexao = 40;
    // Read once before the threads start; each thread then opens, uses and removes a connection
    // under its own name, as a second workstation would.
    const TParametrosConexao parametros = Banco().Parametros();
    auto criar = [&](int n) {
        // Errors leave the thread as text, because an exception that escapes a std::thread
        // function ends the whole program.
        std::string falha;
        const QString nome = QStringLiteral("kolt_teste_peticao_%1").arg(n);
        try {
            AbrirConexao(nome, parametros);
            for (int i = 0; i < porConexao; ++i)
                TLotesPeticao::Criar(QStringLiteral("Lote %1").arg(i), nome);
        } catch (const EKoltErro &erro) {
            falha = erro.what();
        }
        // Placed after the catch, so the connection is removed whether the loop finished or
        // failed.
        RemoverConexao(nome);
        return falha;
    };
    std::string falhaA;
    std::string falhaB;
    // Each string is written by one thread and read after both joins, so no lock is needed.
    std::thread a([&] { falhaA = criar(1); });
    std::thread b([&] { falhaB = criar(2); });
    a.join();
    b.join();
    EXPECT_EQ(falhaA, "");
    EXPECT_EQ(falhaB, "");
    // Expects 80 different numbers, 40 from each connection. A number taken twice would show up
    // either as an error text above or as a smaller count here.
    EXPECT_EQ(Valor(QStringLiteral("select count(distinct ID_PETICAO_LOTE) from KOLT_PETICAO_LOTE")).toInt(),
              2 * porConexao);
}

// The quick filter binds what is typed: an empty value is refused, the
// description is a prefix ignoring case with "%", "_" and "'" as
// themselves, the date is the whole day.
TEST_P(PeticoesLote, FiltroRapido)
{
    // The descriptions are chosen to collide: a and b share a prefix in different case, b holds a
    // "%", and c holds an apostrophe and a "_". Lot d is made inactive and shows up only when
    // inactive lots are asked for.
    const int a = TLotesPeticao::Criar(QStringLiteral("Cobranca 2015"));
    const int b = TLotesPeticao::Criar(QStringLiteral("cobranca%geral"));
    const int c = TLotesPeticao::Criar(QStringLiteral("D'Avila_x"));
    const int d = TLotesPeticao::Criar(QStringLiteral("Outro"));
    TLotesPeticao::AlternarAtivacao(d);

    struct TCaso {
        const char *nome;
        TFiltroRapidoLote tipo;
        QString valor;
        bool inativos;
        QList<int> lotes;
    };
    // The filter receives the date as typed text, day first. The lots carry the time they were
    // opened, so comparing with midnight alone would miss them.
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Read as a wildcard, "cobranca%" would also find a, and "D_" would find "D'Avila_x". The
    // expected {b} and the empty list show that both characters are compared as themselves.
    const TCaso casos[] = {
        {"todos sem inativos", TFiltroRapidoLote::Todos, QString(), false, {a, b, c}},
        {"todos com inativos", TFiltroRapidoLote::Todos, QString(), true, {a, b, c, d}},
        {"número", TFiltroRapidoLote::Numero, QString::number(b), false, {b}},
        {"prefixo sem caixa", TFiltroRapidoLote::Descricao, QStringLiteral("COBRANCA"), false, {a, b}},
        {"por cento literal", TFiltroRapidoLote::Descricao, QStringLiteral("cobranca%"), false, {b}},
        {"sublinhado literal", TFiltroRapidoLote::Descricao, QStringLiteral("d'avila_"), false, {c}},
        {"sublinhado não é curinga", TFiltroRapidoLote::Descricao, QStringLiteral("D_"), false, {}},
        {"data de hoje", TFiltroRapidoLote::DataAbertura, hoje, true, {a, b, c, d}},
        {"outra data", TFiltroRapidoLote::DataAbertura, QStringLiteral("01/01/2001"), true, {}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QList<int> lotes;
        for (const TLotePeticao &lote : TLotesPeticao::Listar(FiltroRapidoLotes(caso.tipo, caso.valor), caso.inativos))
            lotes.append(lote.Lote);
        // Compared as lists, so the order of creation is checked along with the content.
        EXPECT_EQ(lotes, caso.lotes);
    }
    for (TFiltroRapidoLote tipo : {TFiltroRapidoLote::Numero, TFiltroRapidoLote::Descricao,
                                   TFiltroRapidoLote::DataAbertura})
        EXPECT_EQ(MensagemDe([&] { FiltroRapidoLotes(tipo, QStringLiteral("  ")); }), "Filtro Inválido");
    // Text that merely starts with a number is refused as a whole and not read as lot 1.
    EXPECT_EQ(MensagemDe([&] { FiltroRapidoLotes(TFiltroRapidoLote::Numero, QStringLiteral("1 or 1=1")); }),
              "Filtro Inválido");
}

// The critique: no model is divergent (2), a petition of the same process
// for a model of the same status in another lot, even an inactive one, is
// 1; a lot passes when all are 0, and only then closes.
TEST_P(PeticoesLote, Critica)
{
    // One model for status 0 and one for status 1, matching the processes p1 and p3 on one side
    // and p2 on the other.
    const int aberto = Modelo(0);
    const int acordo = Modelo(1);
    const int p1 = Processo(0, QStringLiteral("1"), 2015);
    const int p2 = Processo(1, QStringLiteral("2"), 2015);
    const int p3 = Processo(0, QStringLiteral("3"), 2015);

    // Gives p3 an earlier petition with the open model, which is what makes its petition in the
    // second lot a repeated one.
    const int anterior = TLotesPeticao::Criar(QStringLiteral("Anterior"));
    TPeticoesLote::AtribuirModelo(anterior, Adicionar(anterior, {p3}), aberto);
    TLotesPeticao::AlternarAtivacao(anterior);   // inactive: still counts

    const int lote = TLotesPeticao::Criar(QStringLiteral("Atual"));
    const QList<int> peticoes = Adicionar(lote, {p1, p2, p3});
    TPeticoesLote::AtribuirModelo(lote, {peticoes[0], peticoes[2]}, aberto);
    // Processes p1 and p3 with the open model, p2 without a model.
    QHash<int, int> critica = TPeticoesLote::Criticar(lote);
    // The three results side by side: p1 fits its model and is new (0), p2 has no model (2), and
    // p3 already has a petition for the same status in the other lot (1).
    EXPECT_EQ(critica.value(peticoes[0]), 0);
    EXPECT_EQ(critica.value(peticoes[1]), 2);
    EXPECT_EQ(critica.value(peticoes[2]), 1);
    // One petition other than 0 is enough to fail the lot, and Encerrar refuses it too.
    EXPECT_FALSE(TPeticoesLote::Aprovada(critica));
    EXPECT_THROW(TLotesPeticao::Encerrar(lote), ERecusa);

    // The agreement model on the open process p1 diverges too.
    TPeticoesLote::AtribuirModelo(lote, {peticoes[0]}, acordo);
    EXPECT_EQ(TPeticoesLote::Criticar(lote).value(peticoes[0]), 2);
    // Clears the divergences one by one: p1 gets the open model back, p2 gets the agreement model
    // its status 1 asks for, and the repeated petition of p3 leaves the lot.
    TPeticoesLote::AtribuirModelo(lote, {peticoes[0]}, aberto);
    TPeticoesLote::AtribuirModelo(lote, {peticoes[1]}, acordo);
    TPeticoesLote::Remover(lote, {{peticoes[2], p3, aberto, QStringLiteral("3/2015")}}, nullptr);
    critica = TPeticoesLote::Criticar(lote);
    EXPECT_TRUE(TPeticoesLote::Aprovada(critica));
    // The critique holds an entry for petitions that pass as well, so the two that remain give a
    // size of 2, not 0.
    EXPECT_EQ(critica.size(), 2);
    TLotesPeticao::Encerrar(lote);
    EXPECT_EQ(TLotesPeticao::Ler(lote).Status, 2);
}

// Models: assigning needs an active model and a petition of the lot; a
// model in use is not deleted.
TEST_P(PeticoesLote, Modelos)
{
    const int lote = TLotesPeticao::Criar(QStringLiteral("Lote"));
    const QList<int> peticoes = Adicionar(lote, {Processo(0, QStringLiteral("1"), 2015)});
    const int modelo = Modelo(0);
    // The toggle makes the new model inactive: it leaves Ativos, while Listar(true) still returns
    // it.
    TModelosPeticao::AlternarStatus(modelo);
    EXPECT_TRUE(TModelosPeticao::Ativos().isEmpty());
    EXPECT_EQ(TModelosPeticao::Listar(true).size(), 1);
    EXPECT_EQ(MensagemDe([&] { TPeticoesLote::AtribuirModelo(lote, peticoes, modelo); }),
              "Não existe nenhum modelo para ser atribuído");
    TModelosPeticao::AlternarStatus(modelo);
    // The model is active again, so this refusal is about the empty selection and not about the
    // model.
    EXPECT_EQ(MensagemDe([&] { TPeticoesLote::AtribuirModelo(lote, {}, modelo); }),
              "Selecione ao menos uma inscrição para que seja atribuido o modelo");
    // Returns how many petitions received the model. From here on the model is in use, which the
    // next deletion runs into.
    EXPECT_EQ(TPeticoesLote::AtribuirModelo(lote, peticoes, modelo), 1);
    EXPECT_EQ(MensagemDe([&] { TModelosPeticao::Excluir(modelo); }), "Há Inscrições utilizando esse modelo!");
    // No petition uses this second model, so it can be deleted and the count goes back to 1.
    const int livre = Modelo(3);
    TModelosPeticao::Excluir(livre);
    EXPECT_EQ(TModelosPeticao::Listar(true).size(), 1);

    // A model without a description is refused and nothing is written.
    TModeloPeticao semDescricao;
    // Spaces alone count as no description.
    semDescricao.Descricao = QStringLiteral("   ");
    EXPECT_EQ(MensagemDe([&] { TModelosPeticao::Salvar(semDescricao); }), "Informe a descrição do modelo.");
    EXPECT_EQ(TModelosPeticao::Listar(true).size(), 1);
}

// Removal runs each petition in its own unit: a stop after the first keeps
// it removed and the rest in the lot.
TEST_P(PeticoesLote, RemoverComParada)
{
    const int lote = TLotesPeticao::Criar(QStringLiteral("Lote"));
    Adicionar(lote, {Processo(0, QStringLiteral("1"), 2015), Processo(0, QStringLiteral("2"), 2015),
                     Processo(0, QStringLiteral("3"), 2015)});
    TProgressoPeticoes progresso;
    // Asks for the stop while the first item is being reported. The loop sees it before the
    // second, so one of three is removed and two stay.
    progresso.AposItem = [&](int feitos) { progresso.Parar = feitos >= 1; };
    const TResultadoLote resultado = TPeticoesLote::Remover(lote, TPeticoesLote::Listar(lote), &progresso);
    EXPECT_TRUE(resultado.Interrompido);
    EXPECT_EQ(resultado.Concluidos, 1);
    EXPECT_EQ(TPeticoesLote::Quantidade(lote), 2);
    // An empty list is no error; it ends with nothing done.
    EXPECT_EQ(TPeticoesLote::Remover(lote, {}, nullptr).Concluidos, 0);
}

// Printing runs the layout of each petition's model once per petition in
// stored order, over that petition's one row; the preview prints one.
TEST_P(PeticoesLote, ImpressaoDasPeticoes)
{
    // Two layouts on two models let the test see that the layout is picked for each petition and
    // not once for the lot.
    const int layoutA = Layout(9001, QStringLiteral("Petição A"));
    const int layoutB = Layout(9002, QStringLiteral("Petição B"));
    const int modeloA = Modelo(0, layoutA);
    TModeloPeticao b;
    b.StatusExecucao = 1;
    b.Relatorio = layoutB;
    b.Descricao = QStringLiteral("Acordo");
    const int modeloB = TModelosPeticao::Salvar(b);
    const int lote = TLotesPeticao::Criar(QStringLiteral("Lote"));
    // An open lot is refused before anything is printed, so the callback has nothing to do. The
    // message carries the lot's number.
    EXPECT_EQ(MensagemDe([&] { TPeticoesLote::Imprimir(lote, 0, [](int, TConjuntoDados &) {}); }),
              "O lote " + std::to_string(lote) + " não está encerrado.");
    const int p1 = Processo(0, QStringLiteral("11"), 2015);
    const int p2 = Processo(1, QStringLiteral("12"), 2015);
    // Only p1 gets a debt, which gives its printed row an updated value of 300; the value of p2 is
    // not checked below.
    DividaDoProcesso(p1, 300);
    const QList<int> peticoes = Adicionar(lote, {p1, p2});
    TPeticoesLote::AtribuirModelo(lote, {peticoes[0]}, modeloA);
    TPeticoesLote::AtribuirModelo(lote, {peticoes[1]}, modeloB);
    // Printing needs a closed lot, and closing works because each model matches the status of its
    // process.
    TLotesPeticao::Encerrar(lote);

    QList<std::tuple<int, int, int, double>> impressos;
    // Stands in for the printer: it checks that the data set holds exactly one row and notes the
    // layout with the petition, process and value of that row.
    auto registrar = [&](int layout, TConjuntoDados &linha) {
        EXPECT_EQ(linha.Quantidade(), 1);
        impressos.append({layout, linha.Valor(QStringLiteral("ID_PETICAO")).toInt(),
                          linha.Valor(QStringLiteral("ID_EXECUCAO")).toInt(),
                          linha.Valor(QStringLiteral("VL_ATUALIZADO")).toDouble()});
    };
    // Petition 0 means the whole lot, and the result is the number printed. A petition's number,
    // as in the second call, prints that one alone.
    EXPECT_EQ(TPeticoesLote::Imprimir(lote, 0, registrar), 2);
    ASSERT_EQ(impressos.size(), 2);
    EXPECT_EQ(impressos[0], std::make_tuple(layoutA, peticoes[0], p1, 300.0));
    EXPECT_EQ(std::get<0>(impressos[1]), layoutB);
    EXPECT_EQ(std::get<1>(impressos[1]), peticoes[1]);
    // Emptied so that the preview's single entry is not mixed with the two of the first run.
    impressos.clear();
    EXPECT_EQ(TPeticoesLote::Imprimir(lote, peticoes[1], registrar), 1);
    ASSERT_EQ(impressos.size(), 1);
    EXPECT_EQ(std::get<1>(impressos[0]), peticoes[1]);

    const int vazio = TLotesPeticao::Criar(QStringLiteral("Vazio"));
    // Closed by SQL, so that the refusal below is about the missing petitions and not about an
    // open lot.
    Banco().Executar(QStringLiteral("update KOLT_PETICAO_LOTE set ST_PETICAO_LOTE = 2 where ID_PETICAO_LOTE = %1")
                         .arg(vazio));
    EXPECT_EQ(MensagemDe([&] { TPeticoesLote::Imprimir(vazio, 0, registrar); }),
              "Não há petições adicionadas para impressão!");
}

// The selection binds every typed value: the debt filter, the lot, the
// limit, the amounts, number and year, the dates on both servers.
TEST_P(PeticoesLote, SelecaoParaAdicionar)
{
    const int p1 = Processo(0, QStringLiteral("1234"), 2015);
    const int p2 = Processo(0, QStringLiteral("1235"), 2016);
    const int p3 = Processo(0, QStringLiteral("999"), 2015);
    // It shares its number with p1 but has status 1, so it stays out of the cases below until one
    // asks for that status.
    const int p4 = Processo(1, QStringLiteral("1234"), 2014);   // another status
    const int semDivida = Processo(0, QStringLiteral("5000"), 2017);
    // Two debts of 300 tell the filters apart. The debt filter looks at single debts, so "A.D010 >
    // 400" leaves p1 out, while the amount limits look at the sum, so a minimum of 500 lets its
    // 600 in.
    DividaDoProcesso(p1, 300);
    DividaDoProcesso(p1, 300);
    DividaDoProcesso(p2, 499.99);
    DividaDoProcesso(p3, 800, QStringLiteral("PONF"));
    DividaDoProcesso(p4, 800);
    // One process is sent in the middle of 10 March and the next at the very start of 11 March,
    // the two positions where a date comparison can go wrong.
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set DT_ENVIO_FORUM = '2020-03-10 15:30:00', "
                                    "PT_FORUM = 77, PT_FORUM_ANO = 2020 where ID_EXECUCAO = %1").arg(p1));
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set DT_ENVIO_FORUM = '2020-03-11 00:00:00' "
                                    "where ID_EXECUCAO = %1").arg(p2));
    // Every process first becomes its own master, then p3 is put under p1. Filtering by the master
    // 1234/2015 therefore finds both.
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set ID_MESTRE = ID_EXECUCAO"));
    Banco().Executar(QStringLiteral("update KOLT_EXECUCAO set ID_MESTRE = %1 where ID_EXECUCAO = %2").arg(p1).arg(p3));
    const int lote = TLotesPeticao::Criar(QStringLiteral("Lote"));

    struct TCaso {
        const char *nome;
        std::function<void(TFiltroPeticoes &)> ajuste;
        QList<int> processos;
    };
    const QDate data(2020, 3, 10);
    // Expected lists follow the order of creation. An empty debt filter selects nothing, unlike
    // the one a new TFiltroPeticoes starts with. A limit of 2 keeps the first two, and 0 means no
    // limit. The amounts are inclusive at the top: p1 is worth exactly 600 and passes 400 to 600.
    // With only a maximum of 500, p2 at 499.99 is found, while the process without debts is not.
    const TCaso casos[] = {
        {"sem filtro", [](TFiltroPeticoes &) {}, {p1, p2, p3, semDivida}},
        {"filtro de dívida vazio", [](TFiltroPeticoes &f) { f.FiltroDivida = QString(); }, {}},
        {"filtro de dívida", [](TFiltroPeticoes &f) { f.FiltroDivida = QStringLiteral("A.D010 > 400"); }, {p2, p3}},
        {"limite", [](TFiltroPeticoes &f) { f.Limite = 2; }, {p1, p2}},
        {"limite zero", [](TFiltroPeticoes &f) { f.Limite = 0; }, {p1, p2, p3, semDivida}},
        {"módulo", [](TFiltroPeticoes &f) { f.Modulo = QStringLiteral("PONF"); }, {p3}},
        {"mínimo 500 sem máximo", [](TFiltroPeticoes &f) { f.Minimo = 500; }, {p1, p3}},
        {"entre", [](TFiltroPeticoes &f) { f.Minimo = 400; f.Maximo = 600; }, {p1, p2}},
        {"só máximo", [](TFiltroPeticoes &f) { f.Maximo = 500; }, {p2}},
        {"situação", [](TFiltroPeticoes &f) { f.StatusProcesso = 1; }, {p4}},
        {"número e ano", [](TFiltroPeticoes &f) { f.Processo = QStringLiteral(" 1234/2015 "); }, {p1}},
        {"só número", [](TFiltroPeticoes &f) { f.Processo = QStringLiteral("1234"); }, {p1}},
        {"começa com", [](TFiltroPeticoes &f) {
             // Finds 1234 and 1235. The process 1234 of 2014 also begins this way but is kept out
             // by its status.
             f.Processo = QStringLiteral("123");
             f.CondicaoProcesso = TCondicaoNumeroPeticao::ComecaCom;
         }, {p1, p2}},
        {"não começa com", [](TFiltroPeticoes &f) {
             f.Processo = QStringLiteral("123");
             f.CondicaoProcesso = TCondicaoNumeroPeticao::NaoComecaCom;
         }, {p3, semDivida}},
        {"diferente do ano", [](TFiltroPeticoes &f) {
             // With nothing before the slash only the year is compared, which leaves the processes
             // of 2016 and 2017.
             f.Processo = QStringLiteral("/2015");
             f.CondicaoProcesso = TCondicaoNumeroPeticao::Diferente;
         }, {p2, semDivida}},
        {"apóstrofo é só um valor", [](TFiltroPeticoes &f) { f.Processo = QStringLiteral("12'34"); }, {}},
        {"curinga é só um valor", [](TFiltroPeticoes &f) {
             // As a wildcard, "1_3" would match the start of 1234 and 1235; the empty result shows
             // that the underscore is bound as a plain character.
             f.Processo = QStringLiteral("1_3");
             f.CondicaoProcesso = TCondicaoNumeroPeticao::ComecaCom;
         }, {}},
        {"protocolo", [](TFiltroPeticoes &f) { f.Protocolo = QStringLiteral("77/2020"); }, {p1}},
        {"protocolo começa com", [](TFiltroPeticoes &f) {
             // The protocol 77 is matched by its leading digit. Text that is no number, as in the
             // case after this one, finds nothing and raises no error.
             f.Protocolo = QStringLiteral("7");
             f.CondicaoProtocolo = TCondicaoNumeroPeticao::ComecaCom;
         }, {p1}},
        {"protocolo não numérico", [](TFiltroPeticoes &f) { f.Protocolo = QStringLiteral("x'"); }, {}},
        {"mestre", [](TFiltroPeticoes &f) { f.Mestre = QStringLiteral("1234/2015"); }, {p1, p3}},
        {"data igual", [&](TFiltroPeticoes &f) { f.DataEnvio = data; }, {p1}},
        {"data diferente", [&](TFiltroPeticoes &f) {
             // Equal and different take the whole day, so p1, sent at 15:30 on that day, is not
             // different. The processes given no send date here do not appear either.
             f.DataEnvio = data;
             f.CondicaoData = TCondicaoDataPeticao::Diferente;
         }, {p2}},
        {"data maior", [&](TFiltroPeticoes &f) {
             // Greater compares with the start of the day: 15:30 on 10 March is after midnight of
             // the same date, so p1 is included along with p2.
             f.DataEnvio = data;
             f.CondicaoData = TCondicaoDataPeticao::Maior;
         }, {p1, p2}},
        {"data maior igual", [&](TFiltroPeticoes &f) {
             // On 11 March the midnight of p2 is exactly the limit and is included.
             f.DataEnvio = data.addDays(1);
             f.CondicaoData = TCondicaoDataPeticao::MaiorIgual;
         }, {p2}},
        {"data menor", [&](TFiltroPeticoes &f) {
             // The same midnight is not less than 11 March, so only p1 remains.
             f.DataEnvio = data.addDays(1);
             f.CondicaoData = TCondicaoDataPeticao::Menor;
         }, {p1}},
        {"data menor igual", [&](TFiltroPeticoes &f) {
             // Compared with midnight again: p1 at 15:30 is past the limit and stays out, although
             // it belongs to the day typed.
             f.DataEnvio = data;
             f.CondicaoData = TCondicaoDataPeticao::MenorIgual;
         }, {}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new filter for each case, so that no setting carries over to the next one.
        TFiltroPeticoes filtro;
        caso.ajuste(filtro);
        QList<int> processos;
        for (const TPeticao &p : TAdicionarPeticoes::Selecionar(lote, filtro))
            processos.append(p.Execucao);
        EXPECT_EQ(processos, caso.processos);
    }

    // A process enters a lot once and may be in several lots; a stop keeps
    // the rows already written.
    TFiltroPeticoes todos;
    todos.Limite = 0;
    TProgressoPeticoes progresso;
    // Stops after the second of four rows. Those two stay in the lot, and the selection then
    // offers just the other two.
    progresso.AposItem = [&](int feitos) { progresso.Parar = feitos >= 2; };
    const TResultadoLote parcial =
        TAdicionarPeticoes::Inserir(lote, TAdicionarPeticoes::Selecionar(lote, todos), &progresso);
    EXPECT_TRUE(parcial.Interrompido);
    EXPECT_EQ(TPeticoesLote::Quantidade(lote), 2);
    EXPECT_EQ(TAdicionarPeticoes::Selecionar(lote, todos).size(), 2);
    TAdicionarPeticoes::Inserir(lote, TAdicionarPeticoes::Selecionar(lote, todos), nullptr);
    EXPECT_TRUE(TAdicionarPeticoes::Selecionar(lote, todos).isEmpty());
    // Only petitions of the same lot hide a process, so a new lot is offered all four again.
    const int outro = TLotesPeticao::Criar(QStringLiteral("Outro"));
    EXPECT_EQ(TAdicionarPeticoes::Selecionar(outro, todos).size(), 4);
}

TEST(AdicionarPeticoes, NumeroAnoEValores)
{
    struct TCaso {
        const char *texto;
        const char *numero;
        const char *ano;
    };
    // Splits at the slash and trims spaces. A text without a slash has no year, a year is cut to
    // four characters ("20159" gives "2015"), and the number may be empty.
    for (const TCaso &caso : {TCaso{"1234/2015", "1234", "2015"}, TCaso{" 77 ", "77", ""},
                              TCaso{"1/20159", "1", "2015"}, TCaso{"/2015", "", "2015"}}) {
        SCOPED_TRACE(caso.texto);
        const TNumeroAno partes = TNumeroAno::Separar(QString::fromUtf8(caso.texto));
        EXPECT_EQ(partes.Numero, QString::fromUtf8(caso.numero));
        EXPECT_EQ(partes.Ano, QString::fromUtf8(caso.ano));
    }
    // Points separate thousands and the comma starts the decimals. An empty or unreadable text
    // gives 0 and no error.
    EXPECT_DOUBLE_EQ(ValorDigitadoPeticao(QStringLiteral("1.234,56")), 1234.56);
    EXPECT_DOUBLE_EQ(ValorDigitadoPeticao(QString()), 0);
    EXPECT_DOUBLE_EQ(ValorDigitadoPeticao(QStringLiteral("abc")), 0);
}

// Links of a layout: inactive reasons and reasons without value are never
// offered; a linked reason leaves the available list and comes back when
// unlinked; linking needs the layouts' management key.
TEST_P(PeticoesLote, VinculosDeTramitacao)
{
    TDadosTeste dados(AliasPadrao);
    const int ativo = dados.MotivoTramitacao(QStringLiteral("Custas"), QStringLiteral("F"), 50, 22);
    const int semValor = dados.MotivoTramitacao(QStringLiteral("Sem valor"), QStringLiteral("S"), 0, 22);
    const int inativo = dados.MotivoTramitacao(QStringLiteral("Inativo"), QStringLiteral("F"), 30, 22);
    // Every reason is made active first and one is then switched off. The reason without value is
    // therefore active, and its absence from the list is due to its kind alone.
    Banco().Executar(QStringLiteral("update KOLT_MOTIVO_TRAMITACOES set ATIVO = 'S'"));
    Banco().Executar(QStringLiteral("update KOLT_MOTIVO_TRAMITACOES set ATIVO = 'N' where ID_MOTIVO_TRAMITACAO = %1")
                         .arg(inativo));
    const int layout = Layout(9100, QStringLiteral("Petição"));
    auto ids = [](const QList<TMotivoVinculavel> &motivos) {
        QList<int> lista;
        for (const TMotivoVinculavel &m : motivos)
            lista.append(m.Motivo);
        return lista;
    };
    EXPECT_EQ(ids(TVinculosTramitacao::Disponiveis(layout)), QList<int>{ativo});
    // The id is not needed again; the row exists only so that the list can leave it out.
    Q_UNUSED(semValor);
    {
        // Holds no key, and ends with this block, before the object with the management key is
        // created.
        TAcessosTeste semChave;
        EXPECT_EQ(MensagemDe([&] { TVinculosTramitacao::Vincular(layout, ativo); }), "Usuário sem acesso a esta tela.");
    }
    TAcessosTeste acessos({QStringLiteral("KOLT_GERE_GELAY")});
    // Just one reason was on offer, so linking it empties the list.
    TVinculosTramitacao::Vincular(layout, ativo);
    EXPECT_TRUE(TVinculosTramitacao::Disponiveis(layout).isEmpty());
    // The linked entry carries the reason's own description and value, not just its id.
    const QList<TMotivoVinculavel> vinculados = TVinculosTramitacao::Vinculados(layout);
    ASSERT_EQ(vinculados.size(), 1);
    EXPECT_EQ(vinculados[0].Descricao, QStringLiteral("Custas"));
    EXPECT_DOUBLE_EQ(vinculados[0].Valor, 50);
    TVinculosTramitacao::Desvincular(layout, ativo);
    EXPECT_EQ(ids(TVinculosTramitacao::Disponiveis(layout)), QList<int>{ativo});
    EXPECT_TRUE(TVinculosTramitacao::Vinculados(layout).isEmpty());
}

// Only the fixture's tests are repeated for each server; the AdicionarPeticoes test above needs
// none.
INSTANTIATE_TEST_SUITE_P(Servidores, PeticoesLote, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
