// A new database as the road leaves it, met as a clerk meets it on the
// first day: a debt guide issued with the update and guide formulas it
// ships, an agreement of the agreement type it ships, both printed with the
// shipped layouts (each warning first while the FEBRABAN company code is
// 0), and a first filing kit generated with the petition profile it ships.

#include "AmbienteTeste.h"
#include "AmbienteTribunal.h"
#include "AtualizaDivida.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Calculo.h"
#include "CodigoBarras.h"
#include "ConfiguracaoAjuizamento.h"
#include "DadosTeste.h"
#include "DepositosJudiciais.h"
#include "DialogosTeste.h"
#include "F_Imprime_Rel_Gerado.h"
#include "Fabricas.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "FuncoesFormulaPagamentos.h"
#include "GuiaQuitacao.h"
#include "GuiaQuitacaoDivida.h"
#include "ImprimirCarne.h"
#include "Info.h"
#include "JanelaTeste.h"
#include "JanelasImpressao.h"
#include "LeituraPdf.h"
#include "PaginasPreparadas.h"
#include "Parametros.h"
#include "PartesProcesso.h"
#include "ProcessarDados.h"
#include "Sessoes.h"
#include "ZipArquivo.h"
#include "frmGerarArquivosAjuizamento.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

// Avisado looks for this as a fragment, so the rest of the warning may be worded freely.
// QString::contains compares case and accents here, so the fragment must match the message letter
// by letter.
const QString banconovo_Aviso = QStringLiteral("código da empresa/órgão FEBRABAN igual a zero");

// The pages shown, with the number of messages the clerk had seen by then.
class banconovo_Janelas : public IJanelasImpressao
{
public:
    // Only the reference is kept, so the dialogs object must outlive this one.
    explicit banconovo_Janelas(const TDialogosTeste &dialogos) : FDialogos(dialogos) {}
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        // Paginas and MensagensAntes grow together: entry i of one belongs to entry i of the
        // other.
        Paginas.append(paginas);
        // The count is taken at the moment of showing. A warning given after the pages would leave
        // 0 here, and that is how Avisado tells a warning that came first from one that came late.
        MensagensAntes.append(int(FDialogos.mensagens.size()));
        return true;
    }
    QList<TPaginasPreparadas> Paginas;
    QList<int> MensagensAntes;

private:
    const TDialogosTeste &FDialogos;
};

// Runs each test on a new database with the factories and the global Info set as the program would
// have them. Both are shared by the whole process, so whatever SetUp registers or changes must be
// undone in TearDown, or the next test would start from it.
class BancoNovo : public TesteJanela<TesteBanco>
{
protected:
    // Runs once before the first test of the suite, and TearDown does not undo it.
    static void SetUpTestSuite() { RegistrarFuncoesPagamentos(); }
    void SetUp() override
    {
        TesteJanela<TesteBanco>::SetUp();
        // Copied after the base SetUp and before the first change, so TearDown gives back the
        // state the base class left.
        FInfo = Info;
        Info.Modulo = QStringLiteral("KOLT");
        Info.Data = ServerNow().date();
        RegistrarDepositoJudicial();
        TFabrica<IAtualizaDivida>::Registrar([] { return std::make_unique<TAtualizaDivida>(); });
        // The lambda captures the fixture, so the registration must not outlive it. Each window
        // made is built on the same FJanelas, which lets a test read the pages of several prints
        // in one list.
        TFabrica<IJanelasImpressao>::Registrar([this] { return std::make_unique<TJanelasImpressaoDe>(FJanelas); });
        // Made here and not in the member declaration, because members are constructed before
        // SetUp and the base SetUp has not yet run then.
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
        // Nothing is asked, nothing chosen: the shipped defaults answer.
        FDialogos.Estrito = true;
    }
    void TearDown() override
    {
        // Releases every use of the calculation the test left open, however many there were, while
        // the database of the test is still up.
        while (CalculoUsuarios() > 0)
            CalculoFinaliza();
        // The registered lambda holds a pointer to this fixture; left in place, it would be called
        // on a destroyed object by the next test that prints.
        TFabrica<IJanelasImpressao>::Remover();
        TFabrica<IAtualizaDivida>::Remover();
        TFabrica<IDepositoJudicial>::Remover();
        // Undone before the base TearDown, in the reverse order of SetUp.
        Info = FInfo;
        TesteJanela<TesteBanco>::TearDown();
    }

    // Registers a 2021 debt with a single amount line and returns its key. The line is dated 10
    // March 2021, long past, so a formula that added interest or a fine would show in the values
    // the tests compare.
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
        // Exactly one message is required, so a test that prints twice must clear the list in
        // between. EXPECT is used because the ASSERT macros return without a value and cannot
        // stand in a function that returns a reference.
        EXPECT_EQ(FDialogos.mensagens.size(), 1);
        // last() must not be called on an empty list; without messages the failure above is report
        // enough.
        if (!FDialogos.mensagens.isEmpty()) {
            const QString texto = FDialogos.mensagens.last().texto;
            EXPECT_TRUE(texto.contains(banconovo_Aviso)) << texto.toStdString();
            EXPECT_TRUE(texto.contains(layout)) << texto.toStdString();
        }
        // Warned before the document was shown.
        EXPECT_EQ(FJanelas.MensagensAntes.value(FJanelas.MensagensAntes.size() - 1, -1), 1);
        // Needs at least one print already shown, which is why the callers assert ImprimeRel
        // first. The reference points into the list and stays good only until the next print is
        // appended.
        return FJanelas.Paginas.last();
    }

    QVariant Valor(const QString &sql) { return Banco().Valor(sql); }

    TInfo FInfo;
    TDialogosTeste FDialogos;
    // Declared after FDialogos, whose reference it holds: members are destroyed in reverse order,
    // so the reference is good for its whole life.
    banconovo_Janelas FJanelas{FDialogos};
    std::unique_ptr<TDadosTeste> FDados;
};

// Follows one debtor through both ways of paying. A debt of 758.30 becomes a guide, whose stored
// value and printed digit line are compared, and another of 3,100.00 becomes an agreement of 60
// instalments with its printed booklet. The second half depends on the message list being cleared
// after the first.
TEST_P(BancoNovo, GuiaECarneComAsFormulasEOsLayoutsDoBanco)
{
    FDialogos.mensagensPermitidas = 2;   // the two warnings
    const int devedor = FDados->Pessoa(QStringLiteral("Contribuinte do Banco Novo"));

    // The guide window's defaults are the shipped formulas: the debt's own
    // values, nothing added.
    Divida(QStringLiteral("5501"), 700, 58.3, devedor);
    TGuiaQuitacaoDivida guia;
    // Both defaults are passed on below as formula ids, so the test stops here when the database
    // gives none.
    ASSERT_GT(guia.PadraoAtualizacao, 0);
    ASSERT_GT(guia.PadraoGuia, 0);
    ASSERT_TRUE(guia.Pesquisar(QStringLiteral("5501"), 0));
    // One date serves the update, the guide and the expected bar code; the code is built from it,
    // so the three must agree.
    const QDate vencimento = ServerToday().addDays(10);
    guia.AtualizarDividas(guia.PadraoAtualizacao, vencimento);
    // Searched again because the items found before the update do not show what it wrote.
    ASSERT_TRUE(guia.Pesquisar(QStringLiteral("5501"), 0));
    ASSERT_EQ(guia.Itens().size(), 1);
    // 700.00 of tax plus 58.30 of fee, with nothing added for the years since 2021.
    EXPECT_DOUBLE_EQ(guia.Itens().first().ValorAtualizado, 758.3);
    // The number returned links the guide to its stored row, to its print data and to its bar
    // code, so everything below depends on it being above zero.
    const int numero = guia.Gerar(guia.Escolhidos({}, true), guia.PadraoGuia, QStringLiteral("IPTU"), vencimento, 0);
    ASSERT_GT(numero, 0);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select VALOR from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(numero))
                         .toDouble(),
                     758.3);
    // The layout of the guide comes from a parameter. The default of 0 would reach ImprimeRel as
    // the layout number and the print would not show the expected title.
    const int layoutGuia = ParametroValor(QStringLiteral("LYPDGQDV"), QStringLiteral("KOLT"), QStringLiteral("0")).toInt();
    {
        // Owns the two data sets handed to ImprimeRel as bare pointers, so it must live until the
        // print returns; the block then closes them before the next part begins.
        TDadosGuia dados = AbrirDadosGuia(numero);
        ASSERT_TRUE(ImprimeRel(layoutGuia, {dados.Detalhes.get(), dados.Dados.get()}, mdVisualizar, 0, -1, 1,
                               QString(), 0, 2));
    }
    // value(0) gives an empty list when no page was made, so the check below fails with a message
    // and does not read past the end.
    const QStringList textosGuia = Avisado(QStringLiteral("Guia de Quitação de Dívida Ativa")).TextosDasPaginas().value(0);
    // The digit line is worked out again from company code 0, the due date, 758.30 and the guide
    // number. Finding it among the texts of the page shows that the print used those same four
    // values.
    EXPECT_TRUE(textosGuia.contains(LinhaDigitavel(BarraFebraban(0, vencimento, 758.3, qint64(numero)))))
        << textosGuia.join(u'|').toStdString();

    // The agreement: the shipped type gives up to 60 instalments of at
    // least 50.00; 3,100.00 in 60 of 51.66.
    const int outra = Divida(QStringLiteral("5502"), 3000, 100, devedor);
    TProcessarDados assistente(outra, false, 3);
    assistente.Selecionar({outra});
    assistente.DefinirTipoCarne(20);
    ASSERT_TRUE(assistente.ProximoPasso());
    // The limit of 60 is what binds here: by the minimum of 50.00 alone, 3,100.00 could be split
    // into 62.
    ASSERT_EQ(assistente.Previa().Quantidade(), 60);
    // The choice counts from zero, so 59 is the preview with 60 instalments.
    assistente.EscolherPrevia(59);
    assistente.Processo = QStringLiteral("55/2026");
    // The check comes before the saving and its result is handed to Salvar. Aviso goes into the
    // failure text because it tells why the agreement was not ready.
    const TConferenciaAcordo conferencia = assistente.ConferirGravacao();
    ASSERT_TRUE(conferencia.Pronta) << conferencia.Aviso.toStdString();
    ASSERT_TRUE(assistente.Salvar(conferencia));
    const int carne = assistente.CarneGravado();
    // Only instalments numbered from 1 are counted; a row with number 0 would not enter the 60.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_PARCELAS where REFERENCIAL_CARNE = %1 and PARCELA > 0")
                        .arg(carne))
                  .toInt(),
              60);

    // Avisado asks for exactly one message and for a count of 1 at the moment of showing, so the
    // warning of the guide must go first.
    FDialogos.mensagens.clear();
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // Declared after the folder, so it is destroyed before the folder is deleted.
    const TConexoesRelatorioTeste conexoes(Banco(), pasta.path());
    const std::unique_ptr<TConjuntoDados> dadosCarne = AbrirCarneImpressao(QStringLiteral("KOLT"), carne);
    ASSERT_TRUE(ImprimeRel(803, {dadosCarne.get()}, mdVisualizar, 0, -1, 1, QString(), 0, 2));
    // The number of pages depends on the layout, so only one or more is asked.
    EXPECT_GE(Avisado(QStringLiteral("Carnê de Acordo")).Quantidade(), 1);
}

// The kit generation opens on the shipped profile, which renders the
// process's petition and each debt's CDA with the shipped layouts.
TEST_P(BancoNovo, PrimeiroKitComOPerfilEntregue)
{
    FDialogos.mensagensPermitidas = 1;   // the generation's end
    const TAmbienteTribunal ambiente;
    // Code 5 ties the records together: it is the logged user, the user of the prosecutor and the
    // one who opened the batch.
    Banco().Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                    "values (5, 'ANA', 'Ana Clara', 'N')"));
    Info.Codigo_Usuario = 5;
    Info.Cliente.Estado = QStringLiteral("SP");
    Sessoes().open();
    // Written straight by setting id, without the checks of the settings window, so the postal
    // code and the CNPJ are given in digits only, as that window stores them. Setting 36 as N
    // leaves the signing of the CDA off, so no certificate of the person responsible has to be
    // set.
    const QList<std::pair<int, QString>> config = {
        {6, QStringLiteral("Prefeitura do Banco Novo")}, {7, QStringLiteral("Rua Um")}, {8, QStringLiteral("10")},
        {10, QStringLiteral("Centro")}, {11, QStringLiteral("Cidade")}, {12, QStringLiteral("SP")},
        {13, QStringLiteral("01001000")}, {14, QStringLiteral("12345678000190")}, {36, QStringLiteral("N")}};
    for (const auto &[id, valor] : config)
        GravarConfiguracao(id, valor);
    RegistrarProcuradorLogado();
    // A local object and not a line at the end, because a failed ASSERT leaves the test at once.
    // Its destructor runs in that case too, and TearDown does not undo this registration or close
    // the sessions.
    struct TRemoverFabrica
    {
        ~TRemoverFabrica()
        {
            TFabrica<IProcuradorLogado>::Remover();
            Sessoes().close();
        }
    } removerFabrica;
    const int procurador = FDados->Procurador(QStringLiteral("Dra. Primeira Procuradora"), 5, true);

    // Gives 1 on an empty table, since the max of no rows is null and coalesce turns it into 0.
    const int lote = ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(ID_LOTE), 0) + 1 from ZEQ_LOTE"), {})
                         .toInt();
    // The batch starts with status 1; the generation must bring it to 2, which is checked after
    // the window closes.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into ZEQ_LOTE (ID_LOTE, MODULO, STATUS, TIPO_LOTE, TIPO_EXECUCAO, ARQUIVADO, "
                               "USUARIO_ABERTURA, DESCRICAO) values (:ID, 'KOLT', 1, 1, '2', 0, 5, 'Primeiro lote')"),
                {{QStringLiteral("ID"), lote}});
    const int execucao = FDados->Execucao(2, QString(), 0);
    FDados->AlterarExecucao(execucao, QStringLiteral("ID_LOTE"), lote);
    FDados->AlterarExecucao(execucao, QStringLiteral("ID_PROCURADOR"), procurador);
    // The petition must show this amount as 1.234,50.
    FDados->AlterarExecucao(execucao, QStringLiteral("VL_AJUIZADO"), 1234.5);
    const int devedor = FDados->Pessoa(QStringLiteral("Executado do Banco Novo"));
    TDividaTeste dados;
    dados.Ano = QStringLiteral("2021");
    dados.Devedor = devedor;
    dados.Execucao = execucao;
    // The debt belongs to the execution through dados.Execucao, and its key later gives the name
    // of the CDA file in the kit.
    const int divida = FDados->Divida(dados, 1234.5);
    FDados->ParteProcesso(execucao, 1, devedor, 0);

    // Used twice: by the report connections, and further down for the PDFs taken out of the kit.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const TConexoesRelatorioTeste conexoes(Banco(), pasta.path());
    // The id is read from the database because the window shows it in front of the profile name.
    const int perfil = Valor(QStringLiteral("select ID_PERFIL from KOLT_PETICIONA_PERFIS where TP_PERFIL = 0")).toInt();
    {
        // The window lives only in this block and is gone before its results are read from the
        // database.
        TfrmGerarArquivosAjuizamento janela(nullptr, nullptr, false);
        janela.resize(900, 600);
        // The batch is marked as the clerk would mark it. The first click moves on to the page
        // with the profile, and the second one generates the kit.
        janela.Marcar(lote, true);
        janela.btAvancar->click();
        // Stops here if the page did not change, since the next click would then act on another
        // step.
        ASSERT_EQ(janela.pgPaginas->currentIndex(), 1);
        EXPECT_EQ(janela.edPerfil->text(), QStringLiteral("%1 - Petição inicial e CDA").arg(perfil));
        janela.btAvancar->click();
        // Asserted because at(0) below needs the message to be there.
        ASSERT_EQ(FDialogos.mensagens.size(), 1);
        EXPECT_EQ(FDialogos.mensagens.at(0).texto,
                  QStringLiteral("Execução(ões) do lote gerada(s) com sucesso!\nExecuções agora estão disponíveis para envio."));
    }
    EXPECT_EQ(Valor(QStringLiteral("select STATUS from ZEQ_LOTE where ID_LOTE = %1").arg(lote)).toInt(), 2);

    // The kit's petition and CDA, as the court reads them.
    const QByteArray zip = Valor(QStringLiteral("select ZIP_ENVIO from KOLT_PETICIONAMENTO where ID_EXECUCAO = %1")
                                     .arg(execucao))
                               .toByteArray();
    TZipArquivo kit(zip);
    QHash<QString, QString> textos;
    // TextoDoPdf reads from a path, so each entry is first written to the folder under its own
    // name. simplified() turns line breaks and repeated blanks into one blank, so a phrase broken
    // over two lines of the page is still found.
    for (int i = 0; i < kit.Count(); ++i) {
        const QString arquivo = QDir(pasta.path()).filePath(kit.Nome(i));
        QFile saida(arquivo);
        ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
        saida.write(kit.Conteudo(i));
        saida.close();
        textos.insert(kit.Nome(i), TextoDoPdf(arquivo).simplified());
    }
    // An entry the kit does not have gives an empty text, so the checks below fail and print
    // nothing after the message. The petition is named by the execution and the CDA by the debt.
    const QString peticao = textos.value(QStringLiteral("Peticao%1.pdf").arg(execucao));
    EXPECT_TRUE(peticao.contains(QStringLiteral("EXECUÇÃO FISCAL"))) << peticao.toStdString();
    EXPECT_TRUE(peticao.contains(QStringLiteral("Executado do Banco Novo"))) << peticao.toStdString();
    EXPECT_TRUE(peticao.contains(QStringLiteral("1.234,50"))) << peticao.toStdString();
    EXPECT_TRUE(peticao.contains(QStringLiteral("Dra. Primeira Procuradora"))) << peticao.toStdString();
    const QString cda = textos.value(QStringLiteral("CDA%1.pdf").arg(divida));
    EXPECT_TRUE(cda.contains(QStringLiteral("CERTIDÃO DE DÍVIDA ATIVA"))) << cda.toStdString();
    EXPECT_TRUE(cda.contains(QStringLiteral("Executado do Banco Novo"))) << cda.toStdString();
}

// One run for each server ServidoresDeTeste gives; without it the TEST_P bodies would have no
// parameter to run with.
INSTANTIATE_TEST_SUITE_P(Servidores, BancoNovo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
