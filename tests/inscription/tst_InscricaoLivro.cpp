#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DM_Geral.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "Info.h"
#include "InscricaoLivro.h"
#include "Inscricao.h"
#include "LivroDivida.h"
#include "Parametros.h"
#include "SentencasPreparadas.h"
#include "TravaNomeada.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {
namespace livro_teste {

// The references of the debts a run left out.
QStringList Recusadas(const TResultadoInscricaoLivro &r)
{
    QStringList itens;
    for (const TRecusaLote &recusa : r.Recusas)
        itens.append(recusa.Item);
    return itens;
}

const QDate DataInscricao(2024, 5, 20);
const QString Exercicio = QStringLiteral("2024");

// Debts of the IPTU module without book, and books of a model of two
// records per page and three pages: from the first page 2, four debts fill
// a book.
class InscricaoLivro : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Without the model a new database ships: these cases number their own.
        Banco().Executar(QStringLiteral("delete from KOLT_MODELO_LIVROS"));
        FInfo = Info;
        Info.Data = DataInscricao;
        Info.UsaRojPessoa = true;
        Info.Codigo_Usuario = 7;
        Info.NomeComputador = QStringLiteral("ESTACAO-1");
        Dados = std::make_unique<TDadosTeste>(AliasPadrao);
        Ana = Dados->Pessoa(QStringLiteral("Ana"));
        Bia = Dados->Pessoa(QStringLiteral("Bia"));
        Modelo = Dados->ModeloLivro(1, 2, 1, 3);
        for (const auto &[codigo, valor] : {std::pair{"AGRUPCDA", "N"}, {"FOLHAINI", "2"}, {"INSCLVEA", "N"}})
            Parametro(QLatin1String(codigo), QLatin1String(valor));
    }
    void TearDown() override
    {
        Info = FInfo;
        Dados.reset();
        TesteBanco::TearDown();
    }

    void Parametro(const QString &codigo, const QString &valor)
    {
        NovoParametro(QStringLiteral("KOLT"), codigo, codigo, QStringLiteral("C"), 20, 0, valor, QStringLiteral("S"),
                      QString(), QString(), QString(), QString());
        ASSERT_TRUE(GravaParametro(QStringLiteral("KOLT"), codigo, valor));
    }
    int Livro(int referencial, int ano, const QString &composicao = QStringLiteral("U"))
    {
        Banco().Executar(QStringLiteral("insert into KOLT_LIVROS (REFERENCIAL, LIVRO, ANO, STATUS, MODLIVRO, TIPO_LIVRO, "
                                        "DESCRICAO, COMPOSICAO) values (%1, %1, %2, 'A', %3, 'D', 'Livro', '%4')")
                             .arg(referencial)
                             .arg(ano)
                             .arg(Modelo)
                             .arg(composicao));
        Banco().Executar(QStringLiteral("insert into KOLT_LIVROS_USO (ID_LIVRO, MODULO) values (%1, 'IPTU')").arg(referencial));
        return referencial;
    }
    // A debt of the year without book, page or numbers.
    int Divida(int ano, int devedor, const QString &origem = QStringLiteral("01"), int status = 0)
    {
        TDividaTeste d;
        d.Ano = QStringLiteral("2019");
        d.Devedor = devedor;
        d.Inscricao = origem;
        d.Status = status;
        const int divida = Dados->Divida(d, 100);
        Dados->AlterarDivida(divida, QStringLiteral("D045"), QString::number(ano));
        Dados->AlterarDivida(divida, QStringLiteral("D028"), QVariant(QMetaType::fromType<QString>()));
        return divida;
    }
    QList<TDividaSemLivro> Lista(const QString &condicao = QString(), int limite = 0)
    {
        return LerDividasSemLivro(
            SentencaDividasSemLivro(QStringLiteral("IPTU"), condicao, limite, TParametrosInscricaoLivro::Ler()));
    }
    TResultadoInscricaoLivro Executar(const QMap<int, int> &livros, const QList<TDividaSemLivro> &dividas)
    {
        TOpcoesInscricaoLivro o;
        o.Exercicio = Exercicio;
        o.Data = DataInscricao;
        o.LivroPorAno = livros;
        TInscricaoLivro run(o, TParametrosInscricaoLivro::Ler());
        return run.Executar(dividas, nullptr);
    }
    QVariant Coluna(int divida, const char *coluna)
    {
        return Banco().Valor(QStringLiteral("select %1 from KOLT_LDIVIDA where D000 = %2").arg(QLatin1String(coluna)).arg(divida));
    }
    QList<int> Inscricoes(const QList<TDividaSemLivro> &dividas)
    {
        QList<int> r;
        for (const TDividaSemLivro &d : dividas)
            r.append(d.Inscricao);
        return r;
    }

    std::unique_ptr<TDadosTeste> Dados;
    int Ana = 0;
    int Bia = 0;
    int Modelo = 0;
    TInfo FInfo;
};

// The years to choose books for, and the checks before the list.
TEST_P(InscricaoLivro, AnosEValidacao)
{
    Divida(2021, Ana);
    Divida(2019, Ana);
    Divida(2021, Bia);
    const int quitada = Divida(2015, Ana, QStringLiteral("01"), 3);
    EXPECT_EQ(AnosSemLivro(QStringLiteral("IPTU")), (QList<int>{2019, 2021}));
    EXPECT_TRUE(AnosSemLivro(QStringLiteral("BLQ")).isEmpty());
    Livro(1, 2019);
    Livro(2, 2021);
    Livro(3, 2030, QStringLiteral("V"));
    EXPECT_EQ(LivrosDoAno(QStringLiteral("IPTU"), 2019).size(), 2);   // its year's and the one of several years
    EXPECT_EQ(LivrosDoAno(QStringLiteral("IPTU"), 0).size(), 1);
    EXPECT_EQ(LivrosDoAno(QStringLiteral("IPTU"), 2019).first().Texto, QStringLiteral("1 - Modelo: 1 - Ano: 2019 - Livro"));

    struct Caso
    {
        const char *nome;
        QString exercicio;
        QDate data;
        QMap<int, int> livros;
        QString aviso;
    };
    const Caso casos[] = {
        {"sem exercício", QString(), DataInscricao, {{2019, 1}, {2021, 2}}, QStringLiteral("Exercício da Inscrição não preenchido!")},
        {"sem data", Exercicio, QDate(), {{2019, 1}, {2021, 2}}, QStringLiteral("Data de Inscrição não preenchida!")},
        {"ano sem livro", Exercicio, DataInscricao, {{2019, 1}}, QStringLiteral("É necessário selecionar livro para todos os anos!")},
        {"completo", Exercicio, DataInscricao, {{2019, 1}, {2021, 2}}, QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto recusa = Lancado<ERecusa>([&] { ValidarAvancoInscricaoLivro(c.exercicio, c.data, {2019, 2021}, c.livros); });
        EXPECT_EQ(recusa ? recusa->Mensagem() : QString(), c.aviso);
        if (recusa) {
            EXPECT_EQ(recusa->Titulo(), QStringLiteral("Avançar"));
        }
    }

    // A debt without its year stops everything.
    Dados->AlterarDivida(quitada, QStringLiteral("D029"), 0);
    Dados->AlterarDivida(quitada, QStringLiteral("D045"), QStringLiteral("0"));
    const auto recusa = Lancado<ERecusa>([] { AnosSemLivro(QStringLiteral("IPTU")); });
    ASSERT_TRUE(recusa.has_value());
    EXPECT_EQ(recusa->Mensagem(), QStringLiteral("Há inscrições sem o ano da dívida preenchido.\rFavor contatar o Suporte para continuar."));
    EXPECT_EQ(recusa->Titulo(), QStringLiteral("Atribuir livro ao ano da dívida"));
}

// The list: which debts, the debtor's name from the persons' register the
// database keeps, the open ones only when asked, the filter's row limit.
TEST_P(InscricaoLivro, Lista)
{
    const int aberta = Divida(2019, Ana);
    const int acordo = Divida(2019, Bia, QStringLiteral("02"), 1);
    Divida(2019, Ana, QStringLiteral("03"), 3);                     // settled: never
    const int livro = Livro(1, 2024);
    const int antigo = Livro(2, 2019);
    const int noLivro = Divida(2019, Ana, QStringLiteral("04"));    // in a book of its inscription's year
    const int outroAno = Divida(2019, Ana, QStringLiteral("05"));   // in its own year's book: in for good
    const int semNumero = Divida(2019, Ana, QStringLiteral("06"));  // book and page, no inscription number
    for (const auto &[divida, l] : {std::pair{noLivro, livro}, {outroAno, antigo}, {semNumero, antigo}}) {
        Dados->AlterarDivida(divida, QStringLiteral("D002"), l);
        Dados->AlterarDivida(divida, QStringLiteral("D005"), 2);
        Dados->AlterarDivida(divida, QStringLiteral("D014"), QDateTime(DataInscricao, QTime(0, 0)));
    }
    Dados->AlterarDivida(noLivro, QStringLiteral("D017"), 10);
    Dados->AlterarDivida(outroAno, QStringLiteral("D017"), 11);
    const QList<TDividaSemLivro> lista = Lista();
    EXPECT_EQ(Inscricoes(lista), (QList<int>{aberta, acordo, semNumero}));
    ASSERT_EQ(lista.size(), 3);
    EXPECT_EQ(lista.at(0).Nome, QStringLiteral("Ana"));
    EXPECT_EQ(lista.at(0).Situacao, QStringLiteral("Em Aberto"));
    EXPECT_EQ(lista.at(1).Situacao, QStringLiteral("Em Acordo"));
    EXPECT_EQ(lista.at(0).AnoDiv, 2019);

    EXPECT_EQ(Inscricoes(Lista(QStringLiteral("a.D019 <> '02'"), 1)), (QList<int>{aberta}));
    Parametro(QStringLiteral("INSCLVEA"), QStringLiteral("S"));
    EXPECT_EQ(Inscricoes(Lista()), (QList<int>{aberta, semNumero}));

    // A database that keeps its persons in the older register.
    Info.UsaRojPessoa = false;
    Banco().Executar(QStringLiteral("create table DRYX_PESSOAS (P000 integer not null primary key, P001 varchar(60))"));
    Banco().Executar(QStringLiteral("insert into DRYX_PESSOAS (P000, P001) values (%1, 'Ana Antiga')").arg(Ana));
    EXPECT_EQ(Lista().first().Nome, QStringLiteral("Ana Antiga"));
}

// Each debt goes into its year's book with a slot, the exercise's next
// inscription number (one it has is kept), a new CDA and the run's stamp.
TEST_P(InscricaoLivro, CadaAnoNoSeuLivro)
{
    const int a = Divida(2019, Ana, QStringLiteral("01"));
    const int b = Divida(2021, Bia, QStringLiteral("02"));
    const int c = Divida(2019, Ana, QStringLiteral("03"));
    Dados->AlterarDivida(c, QStringLiteral("D017"), 50);
    Livro(1, 2019);
    Livro(2, 2021);
    TDialogosTeste dialogos;
    const TResultadoInscricaoLivro r = Executar({{2019, 1}, {2021, 2}}, Lista());
    EXPECT_EQ(r.Processados, 3);
    EXPECT_TRUE(r.Recusas.isEmpty());
    EXPECT_EQ(Coluna(a, "D002").toInt(), 1);
    EXPECT_EQ(Coluna(b, "D002").toInt(), 2);
    EXPECT_EQ(Coluna(c, "D002").toInt(), 1);
    EXPECT_EQ(Coluna(a, "D005").toInt(), 2);
    EXPECT_EQ(Coluna(c, "D005").toInt(), 2);   // the second record of page 2
    EXPECT_EQ(Coluna(a, "D017").toInt(), 1);
    EXPECT_EQ(Coluna(c, "D017").toInt(), 50);
    EXPECT_EQ(Coluna(b, "D017").toInt(), 2);
    QList<int> cdas{Coluna(a, "D056").toInt(), Coluna(b, "D056").toInt(), Coluna(c, "D056").toInt()};
    std::sort(cdas.begin(), cdas.end());
    EXPECT_EQ(cdas, (QList<int>{1, 2, 3}));
    EXPECT_EQ(Coluna(a, "D028").toString(), Exercicio);
    EXPECT_EQ(Coluna(a, "D059").toInt(), 7);
    EXPECT_EQ(Coluna(a, "D060").toString(), QStringLiteral("ESTACAO-1"));
    EXPECT_EQ(Coluna(b, "D066").toInt(), Bia);
    EXPECT_EQ(Coluna(a, "D014").toDate(), DataInscricao);
    EXPECT_TRUE(dialogos.mensagensBotoes.isEmpty());
}

// Old debts go into their own year's books, in a run of a later year: they
// leave the list for good, and the same list run again writes nothing.
TEST_P(InscricaoLivro, SegundaExecucaoNaoInscreveDeNovo)
{
    const int a = Divida(2019, Ana, QStringLiteral("01"));
    const int b = Divida(2021, Bia, QStringLiteral("02"));
    Livro(1, 2019);
    Livro(2, 2021);
    TDialogosTeste dialogos;
    const QList<TDividaSemLivro> lista = Lista();
    ASSERT_EQ(Executar({{2019, 1}, {2021, 2}}, lista).Processados, 2);
    const auto estado = [&](int divida) {
        QStringList valores;
        for (const char *coluna : {"D002", "D005", "D017", "D056", "D014"})
            valores.append(Coluna(divida, coluna).toString());
        return valores;
    };
    const QStringList antesA = estado(a), antesB = estado(b);
    EXPECT_TRUE(Lista().isEmpty());
    EXPECT_TRUE(AnosSemLivro(QStringLiteral("IPTU")).isEmpty());

    const TResultadoInscricaoLivro r = Executar({{2019, 1}, {2021, 2}}, lista);
    EXPECT_EQ(livro_teste::Recusadas(r), (QStringList{QString::number(a), QString::number(b)}));
    EXPECT_EQ(estado(a), antesA);
    EXPECT_EQ(estado(b), antesB);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select sum(NUM_REGISTROS) from KOLT_LIVROS")).toInt(), 2);
}

// Debts listed, then paid, cancelled or put into a book by another
// workstation before the run: each is refused and listed, with nothing of
// the book used for it; the debts still without a book are inscribed. The
// changed debts come first in the list, or after a debt already given a
// slot of the book in the run.
TEST_P(InscricaoLivro, DividaAlteradaDepoisDaListaERecusada)
{
    for (const bool depoisDeUma : {false, true}) {
        SCOPED_TRACE(depoisDeUma ? "depois de uma inscrita" : "primeiras da lista");
        Banco().Executar(QStringLiteral("delete from KOLT_LDIVIDA"));
        Banco().Executar(QStringLiteral("delete from KOLT_LIVROS_USO"));
        Banco().Executar(QStringLiteral("delete from KOLT_LIVROS"));
        const int primeira = depoisDeUma ? Divida(2019, Ana, QStringLiteral("00")) : 0;
        const int paga = Divida(2019, Ana, QStringLiteral("01"));
        const int cancelada = Divida(2019, Ana, QStringLiteral("02"));
        const int inscrita = Divida(2019, Bia, QStringLiteral("03"));
        const int livre = Divida(2019, Bia, QStringLiteral("04"));
        Livro(1, 2019);
        Livro(5, 2019);
        const QList<TDividaSemLivro> lista = Lista();
        ASSERT_EQ(lista.size(), depoisDeUma ? 5 : 4);
        Dados->AlterarDivida(paga, QStringLiteral("D029"), 3);
        Dados->AlterarDivida(cancelada, QStringLiteral("D029"), 4);
        Dados->AlterarDivida(inscrita, QStringLiteral("D002"), 5);
        Dados->AlterarDivida(inscrita, QStringLiteral("D005"), 9);
        Dados->AlterarDivida(inscrita, QStringLiteral("D017"), 30);
        TDialogosTeste dialogos;
        const TResultadoInscricaoLivro r = Executar({{2019, 1}}, lista);
        EXPECT_EQ(r.Processados, lista.size());
        EXPECT_EQ(livro_teste::Recusadas(r),
                  (QStringList{QString::number(paga), QString::number(cancelada), QString::number(inscrita)}));
        EXPECT_EQ(Coluna(inscrita, "D002").toInt(), 5);
        EXPECT_EQ(Coluna(inscrita, "D005").toInt(), 9);
        EXPECT_EQ(Coluna(inscrita, "D017").toInt(), 30);
        EXPECT_TRUE(Coluna(paga, "D002").isNull());
        EXPECT_TRUE(Coluna(cancelada, "D017").isNull());
        EXPECT_EQ(Coluna(livre, "D002").toInt(), 1);
        EXPECT_EQ(Coluna(livre, "D017").toInt(), depoisDeUma ? 2 : 1);
        // Two records a page: the refused debts took no slot.
        EXPECT_EQ(Banco().Valor(QStringLiteral("select NUM_REGISTROS from KOLT_LIVROS where REFERENCIAL = 1")).toInt(),
                  depoisDeUma ? 2 : 1);
        EXPECT_EQ(Banco().Valor(QStringLiteral("select ULTIMA_PAGINA from KOLT_LIVROS where REFERENCIAL = 1")).toInt(), 2);
        if (depoisDeUma)
            EXPECT_EQ(Coluna(primeira, "D017").toInt(), 1);
    }
}

// A full book: "Sim" opens the next for the debts that follow, "Sim para
// todos" asks no more, "Não" stops with the debts done kept.
TEST_P(InscricaoLivro, LivroCheio)
{
    struct Caso
    {
        const char *nome;
        QList<int> respostas;
        int perguntas;
        int inscritas;
        bool interrompido;
    };
    const Caso casos[] = {
        {"Sim", {RespostaLivroCheio::Sim, RespostaLivroCheio::Sim}, 2, 10, false},
        {"Sim para todos", {RespostaLivroCheio::SimParaTodos}, 1, 10, false},
        {"Não", {RespostaLivroCheio::Nao}, 1, 4, true},
        {"Fechada", {}, 1, 4, true},
    };
    int referencial = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Banco().Executar(QStringLiteral("delete from KOLT_LDIVIDA"));
        QList<int> dividas;
        for (int i = 0; i < 10; ++i)
            dividas.append(Divida(2019, Ana, QString::number(i)));
        const int livro = Livro(referencial += 10, 2019);
        TDialogosTeste dialogos;
        for (const int resposta : c.respostas)
            dialogos.botoes.enqueue(resposta);
        const TResultadoInscricaoLivro r = Executar({{2019, livro}}, Lista());
        EXPECT_EQ(dialogos.mensagensBotoes.size(), c.perguntas);
        EXPECT_EQ(r.Interrompido, c.interrompido);
        EXPECT_EQ(Banco().Valor(QStringLiteral("select count(1) from KOLT_LDIVIDA where D005 > 0")).toInt(), c.inscritas);
        EXPECT_EQ(Coluna(dividas.at(3), "D002").toInt(), livro);
        if (c.inscritas == 10) {
            const int segundo = Coluna(dividas.at(4), "D002").toInt();
            EXPECT_NE(segundo, livro);
            EXPECT_EQ(Coluna(dividas.at(7), "D002").toInt(), segundo);
            EXPECT_NE(Coluna(dividas.at(8), "D002").toInt(), segundo);
            EXPECT_EQ(Coluna(dividas.at(4), "D005").toInt(), 2);
        }
    }
}

// A debt that fails after a full book was answered, in the same chunk of
// the run: the chunk runs again without asking again, the failing debt is
// undone alone and the others go on in the books the answers opened.
TEST_P(InscricaoLivro, FalhaDepoisDoLivroCheio)
{
    QList<int> dividas;
    for (int i = 0; i < 10; ++i)
        dividas.append(Divida(2019, Ana, QString::number(i)));
    const int livro = Livro(1, 2019);
    const QList<TDividaSemLivro> lista = Lista();
    Banco().Executar(QStringLiteral("delete from KOLT_LDIVIDA where D000 = %1").arg(dividas.at(6)));
    TDialogosTeste dialogos;
    dialogos.botoes.enqueue(RespostaLivroCheio::Sim);
    dialogos.botoes.enqueue(RespostaLivroCheio::Sim);
    const TResultadoInscricaoLivro r = Executar({{2019, livro}}, lista);
    EXPECT_EQ(dialogos.mensagensBotoes.size(), 2);
    EXPECT_EQ(livro_teste::Recusadas(r), QStringList{QString::number(dividas.at(6))});
    EXPECT_FALSE(r.Interrompido);
    const int segundo = Coluna(dividas.at(4), "D002").toInt();
    EXPECT_NE(segundo, livro);
    for (const int i : {5, 7, 8})
        EXPECT_EQ(Coluna(dividas.at(i), "D002").toInt(), segundo) << i;
    EXPECT_NE(Coluna(dividas.at(9), "D002").toInt(), segundo);
    QList<int> numeros;
    for (const int i : {0, 1, 2, 3, 4, 5, 7, 8, 9})
        numeros.append(Coluna(dividas.at(i), "D017").toInt());
    EXPECT_EQ(numeros, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// With AGRUPCDA consecutive debts of one module, registration and debtor
// share a CDA, and one a debt already has is kept and passed on.
TEST_P(InscricaoLivro, AgrupamentoDeCDA)
{
    Parametro(QStringLiteral("AGRUPCDA"), QStringLiteral("S"));
    const int a1 = Divida(2019, Ana, QStringLiteral("01"));
    const int a2 = Divida(2019, Ana, QStringLiteral("01"));
    const int b1 = Divida(2019, Bia, QStringLiteral("01"));
    const int c1 = Divida(2019, Bia, QStringLiteral("02"));
    const int c2 = Divida(2019, Bia, QStringLiteral("02"));
    // The highest CDA of the exercise is 40.
    Dados->AlterarDivida(c1, QStringLiteral("D056"), 40);
    Dados->AlterarDivida(c1, QStringLiteral("D028"), Exercicio);
    Livro(1, 2024, QStringLiteral("V"));
    TDialogosTeste dialogos;
    dialogos.botoes.enqueue(RespostaLivroCheio::SimParaTodos);
    const TResultadoInscricaoLivro r = Executar({{2019, 1}}, Lista());
    EXPECT_EQ(r.Processados, 5);
    EXPECT_EQ(Coluna(a1, "D056").toInt(), 41);
    EXPECT_EQ(Coluna(a2, "D056").toInt(), 41);
    EXPECT_EQ(Coluna(b1, "D056").toInt(), 42);
    EXPECT_EQ(Coluna(c1, "D056").toInt(), 40);
    EXPECT_EQ(Coluna(c2, "D056").toInt(), 40);

    // Without grouping every debt takes a new one.
    Parametro(QStringLiteral("AGRUPCDA"), QStringLiteral("N"));
    const int d1 = Divida(2019, Ana, QStringLiteral("09"));
    const int d2 = Divida(2019, Ana, QStringLiteral("09"));
    const QList<TDividaSemLivro> lista = Lista();
    EXPECT_EQ(Inscricoes(lista), (QList<int>{d1, d2}));   // the others are in a book of their inscription's year
    Executar({{2019, Livro(20, 2024, QStringLiteral("V"))}}, lista);
    EXPECT_EQ(Coluna(d1, "D056").toInt(), 43);
    EXPECT_EQ(Coluna(d2, "D056").toInt(), 44);
}

// A debt whose update fails is undone alone (its slot too) and listed; the
// others are done.
TEST_P(InscricaoLivro, FalhaDeUmaDivida)
{
    const int a = Divida(2019, Ana, QStringLiteral("01"));
    const int b = Divida(2019, Ana, QStringLiteral("02"));
    const int c = Divida(2019, Ana, QStringLiteral("03"));
    Livro(1, 2019);
    const QList<TDividaSemLivro> lista = Lista();
    Banco().Executar(QStringLiteral("delete from KOLT_LDIVIDA where D000 = %1").arg(b));
    TDialogosTeste dialogos;
    const TResultadoInscricaoLivro r = Executar({{2019, 1}}, lista);
    EXPECT_EQ(r.Processados, 3);
    EXPECT_EQ(livro_teste::Recusadas(r), QStringList{QString::number(b)});
    EXPECT_TRUE(r.Mensagem().contains(QStringLiteral("1 dívida(s) não inscrita(s) por erro.")));
    EXPECT_TRUE(r.Mensagem().startsWith(QStringLiteral("3 dívida(s) processada(s).\rInicio: ")));
    EXPECT_EQ(Coluna(a, "D017").toInt(), 1);
    EXPECT_EQ(Coluna(c, "D017").toInt(), 2);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NUM_REGISTROS from KOLT_LIVROS where REFERENCIAL = 1")).toInt(), 2);
}

// What a second workstation does while this one's run is in an open unit:
// it takes the exercise's lock, as its own run would, and reads the highest
// inscription and CDA numbers; it must wait, then read what was written.
struct TOutraEstacao
{
    std::atomic<bool> leu{false};
    int inscricao = 0;
    int cda = 0;
    std::string falha;
};

void OutraEstacaoNumera(const TParametrosConexao &parametros, TOutraEstacao &saida)
{
    const QString nome = QStringLiteral("kolt_teste_livro_outra");
    try {
        AbrirConexao(nome, parametros);
        {
            TTransacao unidade(nome);
            TravarNome(nome, NomeTravaInscricao(Exercicio));
            TConsulta maximo(nome);
            maximo.Preparar(QStringLiteral("select max(D017), max(D056) from KOLT_LDIVIDA where D028 = :ANO"));
            maximo.Vincular(QStringLiteral("ANO"), Exercicio);
            maximo.Executar();
            if (maximo.Proximo()) {
                saida.inscricao = maximo.Valor(0).toInt();
                saida.cda = maximo.Valor(1).toInt();
            }
            saida.leu = true;
            unidade.Confirmar();
        }
    } catch (const std::exception &erro) {
        saida.falha = erro.what();
        saida.leu = true;
    }
    RemoverConexao(nome);
}

TEST_P(InscricaoLivro, DuasEstacoesNaoRepetemNumeros)
{
    Divida(2019, Ana, QStringLiteral("01"));
    Divida(2019, Bia, QStringLiteral("02"));
    Livro(1, 2019);
    TDialogosTeste dialogos;
    TOutraEstacao outra;
    {
        TTransacao lote(AliasPadrao);
        const TResultadoInscricaoLivro r = Executar({{2019, 1}}, Lista());
        ASSERT_EQ(r.Processados, 2);
        std::thread estacao([&] { OutraEstacaoNumera(Banco().Parametros(), outra); });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const bool leuAntes = outra.leu;
        lote.Confirmar();
        estacao.join();
        EXPECT_FALSE(leuAntes);
    }
    EXPECT_EQ(outra.falha, "");
    EXPECT_EQ(outra.inscricao, 2);
    EXPECT_EQ(outra.cda, 2);
    // The book's counters were written with the unit around the run.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NUM_REGISTROS from KOLT_LIVROS where REFERENCIAL = 1")).toInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(Servidores, InscricaoLivro, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace livro_teste
} // namespace
