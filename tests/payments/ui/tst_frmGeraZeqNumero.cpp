/*
 * Exercises the window that filters calculated carnês, gives their instalments numbers in a
 * covenant's sequence and prints a report of them. The filter dialog and the print preview are
 * replaced through TFabrica: a scripted dialog writes a condition into the window's
 * TConstrutorDeFiltro, and the preview keeps the page texts for the test to read. Carnes() seeds
 * the rows and must run before the window opens, since the window reads its list once. Expected
 * lists come from the same condition run as SQL, and the effects of processing are read back from
 * the tables.
 */
#include "frmGeraZeqNumero.h"

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CondicoesFiltro.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "FiltroAtual.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "RelGeraZeqNumero.h"
#include "RelatorioLayout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

// The preview as the printing engine reaches it: what it was shown.
class TJanelasZeqTeste : public IJanelasImpressao
{
public:
    // Each preview replaces Textos, so it holds the latest one and stays empty as long as no
    // preview was opened. The picture is taken only when there is a page 0 to draw.
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        Textos = paginas.TextosDasPaginas();
        if (paginas.Quantidade() > 0)
            paginas.Imagem(0, 100).save(QDir(PastaImagensTeste()).filePath(Arquivo));
        return false;
    }

    QString Arquivo = QStringLiteral("gera_zeq_numero_relatorio.png");
    QList<QStringList> Textos;
};

// The condition a clerk composes in the filter dialog: a function that adds
// its rows to the dialog's condition list.
using TMontagemFiltro = std::function<void(TFiltroAtual &filtro)>;

// A scripted dialog that applies the condition, as the dialog writes it back.
void tzeqw_AplicarFiltro(const TMontagemFiltro &montar)
{
    // The condition is captured by value because it runs later, when "Filtrar" is clicked and this
    // function has already returned.
    TFabrica<IDialogoFiltro>::RegistrarChamada([montar](TConstrutorDeFiltro &construtor) {
        TFiltroAtual filtro(construtor);
        montar(filtro);
        construtor.LinhaRetornoSQL = filtro.LinhaSQL();
        construtor.LinhaRetornoStr = filtro.LinhaSTR();
        construtor.LinhaApres = filtro.Apresentacao();
        construtor.XMLFiltro = filtro.ParaXML();
        construtor.AcaoBotao = 1;
    });
}

// Reads column 0, the carnê's REFERENCIAL, in row order, so comparing two of these lists checks
// their order as well as their content.
QList<int> tzeqw_Listados(TConjuntoDados &carnes)
{
    QList<int> lista;
    for (int linha = 0; linha < carnes.rowCount(); ++linha)
        lista.append(carnes.data(carnes.index(linha, 0), Qt::EditRole).toInt());
    return lista;
}

class GeraZeqNumero : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        if (!TemQApplication())
            GTEST_SKIP() << "needs a QApplication";
        // Each request gets a new wrapper around the same FJanelas, so what was shown can still be
        // read after the window has dropped its wrapper.
        TFabrica<IJanelasImpressao>::Registrar([&j = FJanelas] { return std::make_unique<TJanelasImpressaoDe>(j); });
        FJanelas.Arquivo = Postgres() ? QStringLiteral("gera_zeq_numero_relatorio_pg.png")
                                      : QStringLiteral("gera_zeq_numero_relatorio_fb.png");
    }

    void TearDown() override
    {
        // The registrations outlive the fixture and one of them refers to FJanelas, so they must
        // go before this object does. The dialog is removed here too, whichever test registered
        // it.
        TFabrica<IJanelasImpressao>::Remover();
        TFabrica<IDialogoFiltro>::Remover();
        TesteBancoDividas::TearDown();
    }

    // Calculated KOLT carnês of two tributes and two debtors, each with its
    // instalments (the first a single payment, 0).
    void Carnes()
    {
        TDadosTeste dados(AliasPadrao);
        dados.Tributo(QStringLiteral("Z1"), QStringLiteral("KOLT"), QStringLiteral("Taxa de Teste"), 0);
        dados.Tributo(QStringLiteral("Z2"), QStringLiteral("KOLT"), QStringLiteral("Imposto de Teste"), 0);
        const int ana = dados.Pessoa(QStringLiteral("ANA ZEQ"));
        const int bia = dados.Pessoa(QStringLiteral("BIA ZEQ"));
        struct Linha
        {
            QString Tributo;
            int Devedor;
            int Aviso;
            QString Competencia;
            double Total;
            int Parcelas;
        };
        // The tests count on these figures. ANA ZEQ has 2 + 3 = 5 instalments to be numbered; the
        // text 70 occurs in 1701, 2702 and 3703 but not in 4804; each tribute has two carnês.
        // Changing a row means changing the expected counts below.
        const QList<Linha> linhas{{QStringLiteral("Z1"), ana, 1701, QStringLiteral("2019"), 120.5, 2},
                                  {QStringLiteral("Z2"), ana, 2702, QStringLiteral("2020"), 80, 3},
                                  {QStringLiteral("Z1"), bia, 3703, QStringLiteral("2020"), 300, 1},
                                  {QStringLiteral("Z2"), bia, 4804, QStringLiteral("2021"), 55.25, 2}};
        for (const Linha &linha : linhas) {
            TDividaTeste divida;
            divida.Modulo = QStringLiteral("KOLT");
            divida.Inscricao = QStringLiteral("INSC-%1").arg(linha.Aviso);
            const int d = dados.Divida(divida, linha.Total);
            TCarneTeste carne;
            carne.Modulo = QStringLiteral("KOLT");
            carne.Dados = d;
            carne.Tributo = linha.Tributo;
            carne.Competencia = linha.Competencia;
            carne.Status = 1;
            carne.Devedor = linha.Devedor;
            carne.Aviso = linha.Aviso;
            const int c = dados.Carne(carne);
            // The total is written straight to the table, since the record filled above carries
            // none. QString::arg formats a double with a decimal point whatever the locale, so
            // 120.5 stays valid SQL.
            Banco().Executar(QStringLiteral("update KOLT_CARNES set TOTAL = %1 where REFERENCIAL = %2")
                                 .arg(linha.Total)
                                 .arg(c));
            // Instalment p falls due on the 10th of month 1 + p, so a row may have at most 12. The
            // total is split evenly and the single payment takes a share too: 120.5 in two gives
            // 60.25 for instalment 0 and 60.25 for instalment 1.
            for (int p = 0; p < linha.Parcelas; ++p)
                dados.Parcela(QStringLiteral("KOLT"), c, p, QDate(2024, 1 + p, 10), linha.Total / linha.Parcelas, 0);
            FCarnes.append(c);
        }
        // This covenant has a sequence of its own, so the numbers the test allocates can be told
        // from others by SEQUENCIA.
        FSequencia = dados.Sequencia(QStringLiteral("Sequência de teste"));
        dados.Convenio(QStringLiteral("Convênio de Teste"), 1, QStringLiteral("777"), FSequencia);
    }

    // The calculated carnês the condition leaves, asked of the server.
    QList<int> NoServidor(const QString &condicao)
    {
        TConsulta consulta(AliasPadrao);
        // The condition goes in brackets so that an OR inside it cannot let in carnês whose STATUS
        // is not 1. An empty one adds nothing and yields every calculated carnê. The ordering
        // matters, as the callers compare whole lists.
        consulta.Preparar(QStringLiteral("select tb.REFERENCIAL from KOLT_CARNES tb where tb.STATUS = 1%1 "
                                         "order by tb.REFERENCIAL")
                              .arg(condicao.isEmpty() ? QString() : QStringLiteral(" and (") + condicao + u')'));
        consulta.Executar();
        QList<int> lista;
        while (consulta.Proximo())
            lista.append(consulta.Valor(0).toInt());
        return lista;
    }

    void GuardarImagemJanela(QWidget &janela)
    {
        janela.grab().save(QDir(PastaImagensTeste())
                               .filePath(Postgres() ? QStringLiteral("gera_zeq_numero_pg.png")
                                                    : QStringLiteral("gera_zeq_numero_fb.png")));
    }

    // Counts the whole table, whatever the sequence, so tests compare it with a count taken
    // beforehand.
    int Numeros() { return Banco().Valor(QStringLiteral("select count(*) from ZEQ_NUMERO")).toInt(); }

    std::unique_ptr<TfrmGeraZeqNumero> Abrir()
    {
        auto janela = std::make_unique<TfrmGeraZeqNumero>();
        janela->show();
        // Lets the events queued by show() run before the test looks at the window.
        QApplication::processEvents();
        return janela;
    }

    TJanelasZeqTeste FJanelas;
    // The carnês in the order of the table in Carnes(): indexes 0 and 1 are ANA ZEQ's, 2 and 3 BIA
    // ZEQ's.
    QList<int> FCarnes;
    // Stays 0 until Carnes() has created the sequence.
    int FSequencia = 0;
};

// Finds a field's number by its caption, so the conditions do not depend on the order in which the
// window declares its fields. An unknown caption fails the test without stopping it, and 0 is
// returned.
int tzeqw_Campo(const TFiltroAtual &filtro, const QString &legenda)
{
    for (const TCampoFiltro &campo : filtro.Declaracoes().Construtor().Campos()) {
        if (campo.DescricaoCampo == legenda)
            return campo.Numero;
    }
    ADD_FAILURE() << "no field " << legenda.toStdString();
    return 0;
}

TValorFiltro tzeqw_Texto(const QString &texto)
{
    TValorFiltro valor;
    valor.Texto = texto;
    return valor;
}

TValorFiltro tzeqw_Numero(double numero)
{
    TValorFiltro valor;
    valor.Numero = numero;
    return valor;
}

// The composer's conditions narrow the list in memory to the carnês the
// server finds with the same condition, whatever the field: lookups (tribute
// by its description, debtor by name), a text search, a number comparison,
// groups joined by OR. A carnê calculated after the list was read is not
// listed: the list is not read again.
TEST_P(GeraZeqNumero, FiltroNaListaIgualAoDoServidor)
{
    Carnes();
    TDialogosTeste dialogos;
    auto janela = Abrir();
    ASSERT_EQ(janela->cbConvenio->count(), 2);   // the canonical set's covenant and this one
    EXPECT_EQ(tzeqw_Listados(janela->Gera().Carnes()), NoServidor(QString()));
    // Taken before the late carnê exists; it is the full list the window must still show at the
    // end.
    const QList<int> todos = NoServidor(QString());

    // The late carnê has status 1 and tribute Z1, so the server may find it for a condition that
    // the window's list also answers.
    TDadosTeste dados(AliasPadrao);
    TCarneTeste tardio;
    tardio.Modulo = QStringLiteral("KOLT");
    tardio.Tributo = QStringLiteral("Z1");
    tardio.Status = 1;
    const int depois = dados.Carne(tardio);

    struct Caso
    {
        const char *Nome;
        TMontagemFiltro Montar;
        // A negative value leaves the count unchecked; the comparison with the server still
        // applies.
        int Esperados;
    };
    // In the grouped case, 2019 and 2021 admit the totals 120.5 and 55.25, one on each side of 60,
    // so the number comparison leaves a single carnê. The last case carries a quote in its value:
    // the condition is also run as SQL, so a quote written without escaping would break the query.
    const QList<Caso> casos{
        {"tributo", [](TFiltroAtual &f) {
             f.AdicionarCondicao(tzeqw_Campo(f, QStringLiteral("Tributo")), 0, tzeqw_Texto(QStringLiteral("Taxa de Teste")), false);
         }, 2},
        {"devedor diferente", [](TFiltroAtual &f) {
             f.AdicionarCondicao(tzeqw_Campo(f, QStringLiteral("Devedor")), 1, tzeqw_Texto(QStringLiteral("ANA ZEQ")), false);
         }, -1},
        {"aviso contém", [](TFiltroAtual &f) {
             f.AdicionarCondicao(tzeqw_Campo(f, QStringLiteral("Aviso")), 7, tzeqw_Texto(QStringLiteral("70")), false);
         }, 3},
        {"total e grupo com ou", [](TFiltroAtual &f) {
             f.AdicionarCondicao(tzeqw_Campo(f, QStringLiteral("Total")), 1, tzeqw_Numero(60), false);
             f.AbrirParenteses(false);
             f.AdicionarCondicao(tzeqw_Campo(f, QStringLiteral("Competencia")), 0, tzeqw_Texto(QStringLiteral("2019")), false);
             f.AdicionarCondicao(tzeqw_Campo(f, QStringLiteral("Competencia")), 0, tzeqw_Texto(QStringLiteral("2021")), true);
             f.FecharParenteses();
         }, 1},
        {"aspas no valor", [](TFiltroAtual &f) {
             f.AdicionarCondicao(tzeqw_Campo(f, QStringLiteral("Competencia")), 0, tzeqw_Texto(QStringLiteral("O'20")), false);
         }, 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        // Each condition replaces the one before and starts from the full list: the tribute leaves
        // 2 carnês, yet the later search for 70 must bring back 3.
        tzeqw_AplicarFiltro(caso.Montar);
        janela->btnFiltrar->click();
        const QList<int> listados = tzeqw_Listados(janela->Gera().Carnes());
        QList<int> esperados = NoServidor(janela->Construtor.Resultado);
        // The server sees the late carnê and the window does not, so it is taken out of the
        // expected list before comparing.
        esperados.removeAll(depois);
        EXPECT_EQ(listados, esperados);
        if (caso.Esperados >= 0)
            EXPECT_EQ(listados.size(), caso.Esperados);
        // Guards against a filter that is silently ignored, which would leave the list at full
        // length.
        EXPECT_LT(listados.size(), todos.size());
        EXPECT_FALSE(listados.contains(depois));
    }
    EXPECT_TRUE(dialogos.mensagens.isEmpty());

    // Cleared: every carnê read, still without the late one.
    TFabrica<IDialogoFiltro>::RegistrarChamada([](TConstrutorDeFiltro &construtor) {
        construtor.LinhaRetornoSQL.clear();
        construtor.XMLFiltro.clear();
        construtor.AcaoBotao = 1;
    });
    janela->btnFiltrar->click();
    EXPECT_EQ(tzeqw_Listados(janela->Gera().Carnes()), todos);
}

// "Processar" gives every instalment of the listed carnês a number in the
// covenant's sequence (the carnês left out by the filter none), audits,
// and enables "Imprimir"; a second run allocates nothing. The report lists
// the same carnês with their instalments and numbers, the single payment as
// "Única"; choosing another covenant disables "Imprimir" again.
TEST_P(GeraZeqNumero, ProcessaEImprimeOsListados)
{
    Carnes();
    TDialogosTeste dialogos;
    auto janela = Abrir();
    GuardarImagemJanela(*janela);
    // Index 1 should be the covenant made by Carnes(); the assertion on its sequence stops the
    // test if the order differs, because the counts below depend on FSequencia.
    janela->cbConvenio->setCurrentIndex(1);
    ASSERT_EQ(janela->Convenios().at(1).Sequencia, FSequencia);

    tzeqw_AplicarFiltro([](TFiltroAtual &f) {
        f.AdicionarCondicao(tzeqw_Campo(f, QStringLiteral("Devedor")), 0, tzeqw_Texto(QStringLiteral("ANA ZEQ")), false);
    });
    janela->btnFiltrar->click();
    const QList<int> listados = tzeqw_Listados(janela->Gera().Carnes());
    // From here on only ANA ZEQ's two carnês may receive numbers or appear in the report.
    ASSERT_EQ(listados, (QList<int>{FCarnes[0], FCarnes[1]}));
    EXPECT_FALSE(janela->btnImprimir->isEnabled());

    const int antes = Numeros();
    janela->btnProcessar->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Mensagem"));
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Processo realizado com sucesso!"));
    EXPECT_EQ(Numeros(), antes + 5);
    EXPECT_EQ(Banco()
                  .Valor(QStringLiteral("select count(*) from ZEQ_NUMERO z join KOLT_PARCELAS p on (p.REFERENCIAL = "
                                        "z.REF_PARCELA) where z.SEQUENCIA = %1 and z.MODULO = 'KOLT' and "
                                        "p.REFERENCIAL_CARNE in (%2, %3)")
                              .arg(FSequencia)
                              .arg(FCarnes[0])
                              .arg(FCarnes[1]))
                  .toInt(),
              5);
    // Checked before the second click, so the single audit row belongs to the run that allocated
    // the numbers.
    EXPECT_EQ(Banco()
                  .Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like "
                                        "'%gerou zeq número para o convênio Convênio de Teste'"))
                  .toInt(),
              1);
    EXPECT_TRUE(janela->btnImprimir->isEnabled());
    EXPECT_FALSE(janela->pbProgresso->isVisible());

    // The instalments already have their numbers, so the total must stay at 5 more than at the
    // start.
    janela->btnProcessar->click();
    EXPECT_EQ(Numeros(), antes + 5);

    janela->btnImprimir->click();
    ASSERT_FALSE(FJanelas.Textos.isEmpty());
    // The pages are joined into one text, so the checks hold wherever the page breaks fall.
    QStringList linhas;
    for (const QStringList &pagina : FJanelas.Textos)
        linhas += pagina;
    const QString texto = linhas.join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("Geração do Nosso Número para sequência %1").arg(FSequencia)));
    EXPECT_TRUE(texto.contains(QStringLiteral("Única")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Inscrição: ")));
    EXPECT_TRUE(texto.contains(QStringLiteral("INSC-1701")));
    EXPECT_TRUE(texto.contains(QStringLiteral("ANA ZEQ")));
    EXPECT_FALSE(texto.contains(QStringLiteral("BIA ZEQ")));
    EXPECT_FALSE(texto.contains(QStringLiteral("INSC-3703")));

    // A report built directly from the window's condition and sequence must select the same
    // carnês. The cast only satisfies the helper's parameter type; the helper just reads.
    TrelGeraZeqNumero relatorio(janela->Construtor.Resultado, FSequencia);
    EXPECT_EQ(tzeqw_Listados(const_cast<TConjuntoDados &>(relatorio.Carnes())), listados);

    janela->cbConvenio->setCurrentIndex(0);
    EXPECT_FALSE(janela->btnImprimir->isEnabled());
}

// With nothing listed neither "Processar" nor "Imprimir" does anything
// but say so.
TEST_P(GeraZeqNumero, SemCarnesListados)
{
    Carnes();
    TDialogosTeste dialogos;
    auto janela = Abrir();
    tzeqw_AplicarFiltro([](TFiltroAtual &f) {
        f.AdicionarCondicao(tzeqw_Campo(f, QStringLiteral("Referencial do Carnê")), 2, tzeqw_Numero(0), false);
    });
    janela->btnFiltrar->click();
    ASSERT_EQ(janela->Gera().Carnes().rowCount(), 0);
    const int antes = Numeros();
    janela->btnProcessar->click();
    // A disabled button ignores click(), so it is enabled by hand to reach the notice for an empty
    // list.
    janela->btnImprimir->setEnabled(true);
    janela->btnImprimir->click();
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Atenção!"));
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Não há carnês para processar!"));
    EXPECT_EQ(dialogos.mensagens.at(1).texto, QStringLiteral("Não há carnês para impressão!"));
    // Neither click may leave a trace: no number is written and no preview is opened.
    EXPECT_EQ(Numeros(), antes);
    EXPECT_TRUE(FJanelas.Textos.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, GeraZeqNumero, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// Without a covenant that gives numbers the window says so and closes.
using GeraZeqNumeroSemConvenio = TesteBanco;

TEST_P(GeraZeqNumeroSemConvenio, AvisaEFecha)
{
    if (!TemQApplication())
        GTEST_SKIP() << "needs a QApplication";
    TDialogosTeste dialogos;
    auto *janela = new TfrmGeraZeqNumero;
    // The pointer becomes null if the window deletes itself on closing; deleting it at the end is
    // then a no-op, and otherwise frees the window.
    QPointer<TfrmGeraZeqNumero> viva(janela);
    bool fechada = false;
    QObject::connect(janela, &TF_Padrao::JanelaFechada, [&] { fechada = true; });
    janela->show();
    // Closing may need several rounds of events. The loop ends as soon as the signal arrives and
    // gives up after 20 rounds, so a window that stays open fails the test instead of hanging it.
    for (int i = 0; i < 20 && !fechada; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(fechada);
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Atenção!"));
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Não há convênio cadastrado com número de sequência!"));
    delete viva.data();
}

INSTANTIATE_TEST_SUITE_P(Servidores, GeraZeqNumeroSemConvenio, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);

} // namespace
