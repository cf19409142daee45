// A new database as the road leaves it: a clerk issues a debt guide with
// the update and guide formulas it ships and makes an agreement of the
// agreement type it ships, and both print with the shipped layouts; until
// the FEBRABAN company code is set, each print warns first.

#include "AmbienteTeste.h"
#include "AtualizaDivida.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Calculo.h"
#include "CodigoBarras.h"
#include "DadosTeste.h"
#include "DepositosJudiciais.h"
#include "DialogosEstritos.h"
#include "F_Imprime_Rel_Gerado.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "FuncoesDB.h"
#include "FuncoesFormulaPagamentos.h"
#include "GuiaQuitacao.h"
#include "GuiaQuitacaoDivida.h"
#include "ImprimirCarne.h"
#include "Info.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "Parametros.h"
#include "ProcessarDados.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {

// A fragment of the warning, not its full text: Avisado looks for it with contains, beside the
// layout's name, so the wording around it may change without breaking the test.
const QString banconovo_Aviso = QStringLiteral("código da empresa/órgão FEBRABAN igual a zero");

// The pages shown, with the number of messages the clerk had seen by then.
class banconovo_Janelas : public IJanelasImpressao
{
public:
    // Keeps a reference to the caller's dialogs, which must therefore outlive this object.
    explicit banconovo_Janelas(const TDialogosTeste &dialogos) : FDialogos(dialogos) {}
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        // The two lists grow together, so entry i of MensagensAntes is the message count at the
        // moment document i was shown. Recording it here is what lets a test tell a warning given
        // before the document from one given after it.
        Paginas.append(paginas);
        MensagensAntes.append(int(FDialogos.mensagens.size()));
        return true;
    }
    QList<TPaginasPreparadas> Paginas;
    QList<int> MensagensAntes;

private:
    const TDialogosTeste &FDialogos;
};

// Runs the real guide and agreement code against a test database, replacing the print window with
// a recorder and the dialogs with a list of messages. SetUp fills the global Info and three
// factories, and TearDown has to undo both because they outlive the fixture.
class BancoNovoGuiaAcordo : public TesteBanco
{
protected:
    // Registered once for the whole suite, before the first SetUp, so the formulas can call these
    // functions in every server's run.
    static void SetUpTestSuite() { RegistrarFuncoesPagamentos(); }
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Copied before the lines below overwrite module and date, so TearDown can put back
        // exactly what the base class left.
        FInfo = Info;
        Info.Modulo = QStringLiteral("KOLT");
        Info.Data = ServerNow().date();
        RegistrarDepositoJudicial();
        TFabrica<IAtualizaDivida>::Registrar([] { return std::make_unique<TAtualizaDivida>(); });
        // The factory gives a new wrapper per request, but all of them write to the one FJanelas.
        // The lambda captures this, so the registration must be removed before the fixture is
        // destroyed.
        TFabrica<IJanelasImpressao>::Registrar([this] { return std::make_unique<TJanelasImpressaoDe>(FJanelas); });
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
    }
    void TearDown() override
    {
        // A failed ASSERT returns from the test at once and can leave the calculation open. The
        // loop closes whatever count remains, and does so before the base class tears the database
        // down.
        while (CalculoUsuarios() > 0)
            CalculoFinaliza();
        TFabrica<IJanelasImpressao>::Remover();
        TFabrica<IAtualizaDivida>::Remover();
        TFabrica<IDepositoJudicial>::Remover();
        Info = FInfo;
        TesteBanco::TearDown();
    }

    // Registers a debt of one instalment due on 10 March 2021 and gives its key. With 700 and 58.3
    // the debt is worth 758.30.
    int Divida(const QString &inscricao, double imposto, double taxa, int devedor)
    {
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2021");
        divida.Inscricao = inscricao;
        divida.Devedor = devedor;
        return FDados->Inscrever(divida, {{imposto, taxa, QDate(2021, 3, 10)}}).Divida;
    }

    // The last pages shown, after one warning naming the layout.
    const TPaginasPreparadas &Avisado(const QString &layout)
    {
        // Exactly one message is expected since the list was last empty, so a test that prints
        // twice must clear the list in between. These are EXPECT checks because gtest's ASSERT
        // cannot be used in a function that returns a value.
        EXPECT_EQ(FDialogos.mensagens.size(), 1);
        // Guards last(), which must not be called on an empty list; the size check above has
        // already reported the failure.
        if (!FDialogos.mensagens.isEmpty()) {
            const QString texto = FDialogos.mensagens.last().texto;
            EXPECT_TRUE(texto.contains(banconovo_Aviso)) << texto.toStdString();
            EXPECT_TRUE(texto.contains(layout)) << texto.toStdString();
        }
        // Warned before the document was shown.
        EXPECT_EQ(FJanelas.MensagensAntes.last(), 1);
        // A reference into the list, good until another document is shown and the list grows.
        return FJanelas.Paginas.last();
    }

    TInfo FInfo;
    TDialogosEstritos FDialogos{false};
    // Must stay below FDialogos: members are built in declaration order, and this one takes a
    // reference to it.
    banconovo_Janelas FJanelas{FDialogos};
    std::unique_ptr<TDadosTeste> FDados;
};

// Follows one clerk through both documents in a single test: update the debt, issue and print the
// guide, then simulate, save and print the agreement. The order matters, because the warning count
// carries over from one print to the next unless cleared.
TEST_P(BancoNovoGuiaAcordo, GuiaECarneComAsFormulasEOsLayoutsDoBanco)
{
    const int devedor = FDados->Pessoa(QStringLiteral("Contribuinte do Banco Novo"));

    // The guide: the debt's own values, nothing added.
    const int divida = Divida(QStringLiteral("5501"), 700, 58.3, devedor);
    TGuiaQuitacaoDivida guia;
    ASSERT_GT(guia.PadraoAtualizacao, 0);
    ASSERT_GT(guia.PadraoGuia, 0);
    ASSERT_TRUE(guia.Pesquisar(QStringLiteral("5501"), 0));
    const QDate vencimento = ServerToday().addDays(10);
    guia.AtualizarDividas(guia.PadraoAtualizacao, vencimento);
    // Searched again after the update so that the item checked below carries the updated value:
    // 700 + 58.3 = 758.3, with no interest or fine although the debt was due in 2021.
    ASSERT_TRUE(guia.Pesquisar(QStringLiteral("5501"), 0));
    ASSERT_EQ(guia.Itens().size(), 1);
    EXPECT_DOUBLE_EQ(guia.Itens().first().ValorAtualizado, 758.3);
    // The number returned identifies the guide from here on: it is the key of the stored
    // instalment, opens the print data and goes into the expected bar code.
    const int numero = guia.Gerar(guia.Escolhidos({}, true), guia.PadraoGuia, QStringLiteral("IPTU"), vencimento, 0);
    ASSERT_GT(numero, 0);
    EXPECT_DOUBLE_EQ(Banco().Valor(QStringLiteral("select VALOR from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1")
                                       .arg(numero)).toDouble(),
                     758.3);
    const int layoutGuia = ParametroValor(QStringLiteral("LYPDGQDV"), QStringLiteral("KOLT"), QStringLiteral("0")).toInt();
    {
        TDadosGuia dados = AbrirDadosGuia(numero);
        // The report receives raw pointers while dados keeps ownership, so dados must live until
        // ImprimeRel returns; the block then releases the data.
        ASSERT_TRUE(ImprimeRel(layoutGuia, {dados.Detalhes.get(), dados.Dados.get()}, mdVisualizar, 0, -1, 1,
                               QString(), 0, 2));
    }
    // value(0) gives an empty list when there are no pages, so a blank print fails the check below
    // instead of crashing.
    const QStringList textosGuia = Avisado(QStringLiteral("Guia de Quitação de Dívida Ativa")).TextosDasPaginas().value(0);
    EXPECT_TRUE(textosGuia.contains(LinhaDigitavel(BarraFebraban(0, vencimento, 758.3, qint64(numero)))))
        << textosGuia.join(u'|').toStdString();

    // The agreement: the shipped type gives up to 60 instalments of at
    // least 50.00; 3,100.00 in 60 of 51.66.
    const int outra = Divida(QStringLiteral("5502"), 3000, 100, devedor);
    TProcessarDados assistente(outra, false, 3);
    assistente.Selecionar({outra});
    assistente.DefinirTipoCarne(20);
    ASSERT_TRUE(assistente.ProximoPasso());
    const TConjuntoDados &previa = assistente.Previa();
    // The limit of 60 is what stops the preview: a 50.00 minimum alone would let 3,100.00 run to
    // 62 instalments.
    ASSERT_EQ(previa.Quantidade(), 60);
    // Rows count from zero, so 59 is the last of the 60 choices, the one with 60 instalments, as
    // the count after saving confirms.
    assistente.EscolherPrevia(59);
    assistente.Processo = QStringLiteral("55/2026");
    // The check comes after the choice and the process number are set, and its result is handed to
    // Salvar, so any later change to the assistant would need a new check.
    const TConferenciaAcordo conferencia = assistente.ConferirGravacao();
    ASSERT_TRUE(conferencia.Pronta) << conferencia.Aviso.toStdString();
    ASSERT_TRUE(assistente.Salvar(conferencia));
    const int carne = assistente.CarneGravado();
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from KOLT_PARCELAS where REFERENCIAL_CARNE = %1 and "
                                           "PARCELA > 0").arg(carne)).toInt(),
              60);

    // The guide's warning is still in the list; without this, Avisado would count two messages for
    // the carnê.
    FDialogos.mensagens.clear();
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const TConexoesRelatorioTeste conexoes(Banco(), pasta.path());
    const std::unique_ptr<TConjuntoDados> dadosCarne = AbrirCarneImpressao(QStringLiteral("KOLT"), carne);
    ASSERT_TRUE(ImprimeRel(803, {dadosCarne.get()}, mdVisualizar, 0, -1, 1, QString(), 0, 2));
    const TPaginasPreparadas &paginas = Avisado(QStringLiteral("Carnê de Acordo"));
    EXPECT_GE(paginas.Quantidade(), 1);
    // The server goes into the file name so that one server's run does not overwrite the other's
    // picture.
    paginas.SalvarPDF(QDir(PastaImagensTeste()).filePath(QStringLiteral("carne_banco_novo_%1.pdf")
                                                             .arg(Postgres() ? u"pg" : u"fb")));
}

INSTANTIATE_TEST_SUITE_P(Servidores, BancoNovoGuiaAcordo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
