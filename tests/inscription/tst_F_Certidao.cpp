// The certificate window offscreen on both servers, opened from its menu
// Tag: the version check, the search and its grouped grid, printing through
// the layout chooser (the stored PDF, the same certificate again on the same
// day, the grid printout of "Consulta"), the headless print the petitions
// use, the layouts tab and the control-code window. Pictures go to the test
// pictures folder.

#include "BancoTeste.h"
#include "F_Certidao.h"
#include "F_Valida_Codigo_Controle.h"
#include "GradeKolt.h"
#include "ImpressaoCertidao.h"
#include "JanelaTeste.h"
#include "JanelasInscricao.h"
#include "ParametroTeste.h"

#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Certidao.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "EmissaoCertidao.h"
#include "GerenciaLayouts.h"
#include "F_Impressao_Carne_Escolha.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "JanelasImpressao.h"
#include "LayoutDocumento.h"
#include "PaginasPreparadas.h"
#include "RelatoriosEspecificos.h"
#include "ServicosDicionario.h"
#include "frmPrintGridConfig.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// The engine's windows, scripted: what each was given.
class fcertt_Janelas : public IJanelasImpressao
{
public:
    // Keeps the text of the first page, its lines joined by "|". With no pages value(0) gives an
    // empty list, so an empty string is still added and Previas.size() counts calls, not pages.
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        Previas.append(paginas.TextosDasPaginas().value(0).join(QLatin1Char('|')));
        return false;
    }
    bool Designer(TDesignLayout &) override
    {
        ++Designs;
        return false;
    }
    bool VisualizarPDF(const QByteArray &pdf) override
    {
        // Kept apart from Previas so a case can tell a stored PDF being shown again from a
        // certificate being laid out anew.
        PDFs.append(pdf);
        return false;
    }
    QStringList Previas;
    QList<QByteArray> PDFs;
    int Designs = 0;
};

// Fixture run once per test server. SetUp writes the same people, properties, parameters and
// document types each time, so a case changes only what it is about: IMO1 is the inscription that
// may get debts, IMO2 never gets one and so yields a negative certificate.
class JanelaCertidao : public TesteJanela<TesteBanco>
{
protected:
    void SetUp() override
    {
        TesteJanela::SetUp();
        // The cases count and number the layouts they write themselves.
        Banco().Executar(QStringLiteral("delete from UVE_RELATORIOS_ESPECIFICOS"));
        // ANA holds both the search and the management right. A case about missing rights logs in
        // again as somebody else before it opens the window.
        EntrarComo(83, QStringLiteral("ANA"), {QStringLiteral("KOLT_PESQ_CERTI"), QStringLiteral("KOLT_GERE_CERTI")});
        // A failed ASSERT here ends SetUp, and GoogleTest then skips the body of the case but
        // still runs TearDown.
        ASSERT_TRUE(CriarCamposContador());
        TDadosTeste dados(AliasPadrao);
        // One owner for both properties. Only the key of IMO1 is kept, in Imovel, for the control
        // code; the key of IMO2 is read from the table where it is needed.
        Dono = dados.Pessoa(QStringLiteral("Maria da Silva"));
        Imovel = dados.Imovel(QStringLiteral("IMO1"), Dono);
        dados.Imovel(QStringLiteral("IMO2"), Dono);
        Banco().Executar(QStringLiteral("delete from ZEQ_TRIBUTOS where TRIBUTO in ('00', '01')"));
        Banco().Executar(QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO, NATUREZA_COBRANCA) "
                                        "values ('00', 'KOLT', 'Dívida', 0)"));
        // Every parameter is written again for each case, so a value changed by one of them, such
        // as PROCCERT set to "0", does not reach the next. std::pair deduces const char * for both
        // members, which gives the list a single element type although the literals differ in
        // length.
        for (const auto &[codigo, valor] :
             {std::pair{"DBTOIMOB", "S"}, std::pair{"DBTOMOBI", "S"}, std::pair{"DEBTOBLQ", "N"}, std::pair{"DEBTOZOC", "N"},
              std::pair{"POSEFNEG", "N"}, std::pair{"SUSPENSO", "N"}, std::pair{"CPPARVEN", "N"}, std::pair{"VINCENDA", "N"},
              std::pair{"TOLERAR", "0"}, std::pair{"DEBISSPP", "N"}, std::pair{"DEBISSTR", ""}, std::pair{"PROCCERT", "1"},
              std::pair{"NADICERT", "N"}})
            GravarParametroTeste(QStringLiteral("KOLT"), QLatin1String(codigo), QLatin1String(valor));
        // The version the cases open the window with; VersaoAntigaRecusaAJanela overwrites it with
        // the one just below.
        Versao(QStringLiteral("9.000022"));
        Banco().Executar(QStringLiteral("delete from UVE_DOCUMENTOS_TIPO"));
        Banco().Executar(QStringLiteral("insert into UVE_DOCUMENTOS_TIPO (REFERENCIAL, TABELA, DESCRICAO, REEMISSAO, "
                                        "DIAS_VALIDADE) values (1, 2, 'CN - Certidão Negativa', 0, 30)"));
        Banco().Executar(QStringLiteral("insert into UVE_DOCUMENTOS_TIPO (REFERENCIAL, TABELA, DESCRICAO, REEMISSAO, "
                                        "DIAS_VALIDADE) values (2, 2, 'CP - Certidão Positiva', 1, 30)"));
        // The factory builds a new forwarding object on request, but all of them refer to this
        // FJanelas, so counts and pictures add up over a case. The reference is only valid while
        // the fixture lives, hence the Remover in TearDown.
        TFabrica<IJanelasImpressao>::Registrar([&j = FJanelas] { return std::make_unique<TJanelasImpressaoDe>(j); });
        InstalarAcessos(&ConfAcessos1());
    }
    void TearDown() override
    {
        // Undoes the global registrations, including those made by single cases. Some of those
        // lambdas capture local variables of the case by reference; removing them here also covers
        // a case that left early through a failed ASSERT.
        InstalarAcessos(nullptr);
        TFabrica<IJanelasImpressao>::Remover();
        TFabrica<IVisualizacaoImpressao>::Remover();
        TFabrica<IImprimirCertidao>::Remover();
        TFabrica<IDialogoFiltro>::Remover();
        TesteJanela::TearDown();
    }

    // Deletes before inserting, so it can be called again within a case and leaves a single UVEZ
    // row in each of the two tables. Both get the same version.
    void Versao(const QString &versao)
    {
        Banco().Executar(QStringLiteral("delete from UVE_VERSOES where MODULO = 'UVEZ'"));
        Banco().Executar(QStringLiteral("delete from UVE_MODULOS where MODULO = 'UVEZ'"));
        Banco().Executar(QStringLiteral("insert into UVE_MODULOS (MODULO, VERSAO) values ('UVEZ', '%1')").arg(versao));
        Banco().Executar(QStringLiteral("insert into UVE_VERSOES (MODULO, VERSAO) values ('UVEZ', '%1')").arg(versao));
    }

    // Everything but the value and the inscription is fixed, so two calls for one inscription give
    // debts that fall under the same groups in the grid.
    void Divida(double valor, const QString &inscricao = QStringLiteral("IMO1"))
    {
        TDadosTeste dados(AliasPadrao);
        TDividaTeste d;
        d.Ano = QStringLiteral("2019");
        d.Devedor = Dono;
        d.Inscricao = inscricao;
        d.Status = 0;
        dados.Divida(d, valor);
    }

    // A certificate layout of the window's module whose detail prints the
    // base row's taxpayer.
    void Layout(int id, const QString &descricao, const QString &parametros = QString())
    {
        // The smallest design that proves data reached the page: one title band with one field
        // bound to TB_Base.CONTRIBUINTE. The owner's name in the preview text then shows that the
        // layout was run over the certificate's rows.
        TLayoutDocumento layout;
        TBandaLayout &titulo = layout.AdicionarBanda(TTipoBanda::Titulo, QStringLiteral("Titulo"), 10);
        TComponenteLayout nome;
        nome.Tipo = TTipoComponente::Campo;
        nome.Caixa = QRectF(0, 0, 90, 6);
        nome.Dados = QStringLiteral("TB_Base");
        nome.Campo = QStringLiteral("CONTRIBUINTE");
        titulo.Componentes.append(nome);
        // The row is written straight to the table, past the window, with a number picked by the
        // case. The design is bound as a parameter because it is a saved document, not text to
        // splice into the SQL.
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, RELATORIO, "
                                  "PARAMETROS, ST_RELATORIO) values (:ID, 'KOLT', 1, :DESCRICAO, :RELATORIO, :PARAMETROS, 1)"));
        c.Vincular(QStringLiteral("ID"), id);
        c.Vincular(QStringLiteral("DESCRICAO"), descricao);
        c.Vincular(QStringLiteral("RELATORIO"), layout.Gravar());
        c.Vincular(QStringLiteral("PARAMETROS"), TextoOuNulo(parametros));
        c.Executar();
    }

    // The kind and the inscription as the clerk gives them, then the search.
    static void Pesquisar(TF_Certidao &janela, TSistemaCertidao sistema, const QString &inscricao)
    {
        // The inscription goes first because the kind box is disabled until there is one. Setting
        // text or index from code does not raise the signals of a user's edit, so
        // InscricaoDigitada and SistemaMudou are called by hand. The search starts with a real
        // click, which does nothing if the button is disabled.
        janela.edInscricao->setText(inscricao);
        janela.InscricaoDigitada();
        janela.cbSistema->setCurrentIndex(janela.cbSistema->findData(int(sistema)));
        janela.SistemaMudou();
        janela.btnProcessar->click();
    }

    // The chooser answered with its first certificate layout.
    static void EscolherCertidao()
    {
        // Only arms the answer, so it must be called before the click that opens the chooser, and
        // once for each opening.
        QuandoAbrir<TF_Impressao_Carne_Escolha>([](TF_Impressao_Carne_Escolha *escolha) {
            escolha->RadioClick(1);
            escolha->Btn_Imprimir->click();
        });
    }

    // Counts all recorded documents, whatever the inscription or kind. Cases use it to prove that
    // a refusal, a reuse or a grid printout added no row.
    int Emitidas()
    {
        return Banco().Valor(QStringLiteral("select count(1) from UVE_DOCUMENTOS_EMISSAO")).toInt();
    }

    // Records messages and questions and hands out the answers queued in respostas and botoes. A
    // question with nothing queued counts as "no", which several cases rely on.
    TDialogosTeste FDialogos;
    fcertt_Janelas FJanelas;
    int Dono = 0;
    int Imovel = 0;
};

TEST_P(JanelaCertidao, VersaoAntigaRecusaAJanela)
{
    // One step below the 9.000022 of SetUp, and written before the window is opened, since the
    // check happens on opening.
    Versao(QStringLiteral("9.000021"));
    TPrincipalTeste principal(RegistrarJanelasInscricao, {1100, 760});
    // This flag outlives a single case, so the expected result depends on what ran before: once it
    // is set, the window opens even with the older version.
    if (PesquisarDebitosExecutado()) {
        // The person register's search ran earlier in this program.
        EXPECT_NE(principal.AbrirPeloMenu<TF_Certidao>(22), nullptr);
        return;
    }
    EXPECT_EQ(principal.AbrirPeloMenu<TF_Certidao>(22), nullptr);
    ASSERT_EQ(FDialogos.mensagens.size(), 1);
    EXPECT_EQ(FDialogos.mensagens.at(0).titulo, QStringLiteral("Versão do UVE desatualizada!"));
}

TEST_P(JanelaCertidao, PesquisaAgrupadaESomada)
{
    // Two debts on IMO1 that differ only in value: 150 + 50.5 gives the 200.50 expected in the
    // footer.
    Divida(150);
    Divida(50.5);
    TPrincipalTeste principal(RegistrarJanelasInscricao, {1100, 760});
    auto *janela = principal.AbrirPeloMenu<TF_Certidao>(22);
    ASSERT_NE(janela, nullptr);
    // The state before any search: no inscription, so no kind to choose; PROCCERT is "1", so the
    // process panel stays hidden; and the result tab at index 1 is closed.
    EXPECT_FALSE(janela->cbSistema->isEnabled());
    EXPECT_TRUE(janela->pnlProcesso->isHidden());
    EXPECT_FALSE(janela->pgCertidao->isTabEnabled(1));

    // A person typed with letters is refused with the shared person base;
    // the older register takes the kind.
    const bool usaRoj = Info.UsaRojPessoa;
    // Info is global. The old value is put back before the next ASSERT, so a failure there cannot
    // leave the changed flag to later cases.
    Info.UsaRojPessoa = false;
    janela->edInscricao->setText(QStringLiteral("12A"));
    janela->InscricaoDigitada();
    janela->cbSistema->setCurrentIndex(3);
    // setCurrentIndex does not raise activated, which Qt sends only for a choice made by the user,
    // so the case emits it itself.
    emit janela->cbSistema->activated(3);
    EXPECT_TRUE(FDialogos.mensagens.isEmpty());
    EXPECT_TRUE(janela->btnProcessar->isEnabled());
    Info.UsaRojPessoa = true;
    // Back to the first entry, so that choosing index 3 again is a change and not a repeat.
    janela->cbSistema->setCurrentIndex(0);
    emit janela->cbSistema->activated(0);
    janela->edInscricao->setText(QStringLiteral("12A"));
    janela->cbSistema->setCurrentIndex(3);
    emit janela->cbSistema->activated(3);
    Info.UsaRojPessoa = usaRoj;
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("A Pesquisa por pessoa só deverá possuir Números"));

    Pesquisar(*janela, TSistemaCertidao::Imobiliario, QStringLiteral("IMO1"));
    ASSERT_TRUE(janela->Pesquisado());
    EXPECT_EQ(janela->pgCertidao->currentWidget(), janela->tsCertidao);
    // IMO1 has open debts, which makes the certificate positive; IMO2 gives the negative one in
    // the other cases.
    EXPECT_EQ(janela->lblTipoCertidao->text(), QStringLiteral("Certidão Positiva"));
    // Three grouping levels with a single value each make three header rows. With the two debts
    // below them the model has 3 + 2 = 5 rows.
    EXPECT_EQ(janela->grdResultado->ColunasAgrupadas().size(), 3);
    EXPECT_EQ(janela->grdResultado->ColunasAgrupadas().at(0).Campo, QStringLiteral("CONTRIBUINTE"));
    EXPECT_EQ(janela->grdResultado->TextoRodape(QStringLiteral("TOTAL")), QStringLiteral("R$ 200,50"));
    // Expanded: the two debts under one taxpayer, competence and source.
    EXPECT_EQ(janela->grdResultado->model()->rowCount(), 5);
    // A positive certificate can be printed but gets no control code. ANA has the management
    // right, so it is the kind of certificate that disables the action here.
    EXPECT_TRUE(janela->btnImprimir->isEnabled());
    EXPECT_FALSE(janela->acGerarCodigo->isEnabled());
    // The search fields are locked while the result is shown, so that they keep matching it, and
    // open again on returning to the first tab.
    EXPECT_FALSE(janela->pnlSuperior->isEnabled());
    Capturar(*janela->window(), QStringLiteral("certidao_resultado"));
    janela->pgCertidao->setCurrentWidget(janela->tsSistema);
    EXPECT_TRUE(janela->pnlSuperior->isEnabled());
    EXPECT_EQ(janela->grdInscricoes->model()->rowCount(), 1);

    // Every inscription, after the question; a row chosen becomes the typed one.
    janela->ckCarregarTodas->click();
    // No answer was queued, so the question counts as refused and the box unticks itself. The
    // second click, with "yes" queued, loads both properties.
    ASSERT_EQ(FDialogos.perguntas.size(), 1);
    EXPECT_FALSE(janela->ckCarregarTodas->isChecked());
    FDialogos.respostas.enqueue(true);
    janela->ckCarregarTodas->click();
    ASSERT_EQ(janela->grdInscricoes->model()->rowCount(), 2);
    // Row 1 is IMO2. Choosing it replaces the typed IMO1 and discards the finished search, since
    // that result belonged to another inscription.
    janela->grdInscricoes->setCurrentIndex(janela->grdInscricoes->model()->index(1, 0));
    EXPECT_EQ(janela->edInscricao->text(), QStringLiteral("IMO2"));
    EXPECT_FALSE(janela->Pesquisado());
    Capturar(*janela->window(), QStringLiteral("certidao_sistema"));
}

TEST_P(JanelaCertidao, CarregarTodasPeloFiltro)
{
    // The composer, scripted: the first column offered equal to IMO2.
    QStringList oferecidos;
    // The lambda writes to a local list by reference, so the registration is removed right after
    // the click that uses it.
    TFabrica<IDialogoFiltro>::RegistrarChamada([&oferecidos](TConstrutorDeFiltro &construtor) {
        for (const TCampoFiltro &campo : construtor.Campos())
            oferecidos << campo.DescricaoCampo;
        // Builds the condition from the first field's own column name, as the real composer would
        // return it: that name followed by " = 'IMO2'".
        construtor.LinhaRetornoSQL = construtor.Campos().at(0).NomeCampo + QStringLiteral(" = 'IMO2'");
        construtor.AcaoBotao = 1;
    });
    TPrincipalTeste principal(RegistrarJanelasInscricao, {1100, 760});
    auto *janela = principal.AbrirPeloMenu<TF_Certidao>(22);
    ASSERT_NE(janela, nullptr);
    janela->edInscricao->setText(QStringLiteral("IMO1"));
    janela->InscricaoDigitada();
    janela->cbSistema->setCurrentIndex(1);
    janela->SistemaMudou();
    // Loading all inscriptions asks first, so the "yes" has to be queued before the click; the
    // filter composer is reached only after it.
    FDialogos.respostas.enqueue(true);
    janela->ckCarregarTodas->click();
    TFabrica<IDialogoFiltro>::Remover();
    EXPECT_EQ(oferecidos, (QStringList{QStringLiteral("Sigla"), QStringLiteral("Contribuinte")}));
    // Of the two properties only IMO2 passes the condition, and being the current row it also
    // replaces the typed IMO1.
    ASSERT_EQ(janela->grdInscricoes->model()->rowCount(), 1);
    EXPECT_EQ(janela->edInscricao->text(), QStringLiteral("IMO2"));
}

TEST_P(JanelaCertidao, ImprimeGuardaOPdfEReaproveitaNoMesmoDia)
{
    Layout(1, QStringLiteral("Certidão negativa"), QStringLiteral("Modulo=1"));
    TPrincipalTeste principal(RegistrarJanelasInscricao, {1100, 760});
    auto *janela = principal.AbrirPeloMenu<TF_Certidao>(22);
    ASSERT_NE(janela, nullptr);
    Pesquisar(*janela, TSistemaCertidao::Imobiliario, QStringLiteral("IMO2"));
    ASSERT_EQ(janela->lblTipoCertidao->text(), QStringLiteral("Certidão Negativa"));
    EXPECT_TRUE(janela->acGerarCodigo->isEnabled());

    // Armed before the click, because the chooser opens and is answered while the click is being
    // handled.
    EscolherCertidao();
    janela->btnImprimir->click();
    const int primeira = janela->UltimaCertidao();
    ASSERT_GT(primeira, 0);
    EXPECT_EQ(FJanelas.Previas.size(), 1);
    EXPECT_TRUE(FJanelas.Previas.value(0).contains(QStringLiteral("Maria da Silva")));
    // The printed certificate is also stored with its record. "%PDF" is the signature a PDF file
    // starts with, so this checks that a real document was saved and not just a row.
    EXPECT_TRUE(Banco()
                    .Valor(QStringLiteral("select DOCUMENTO from UVE_DOCUMENTOS_EMISSAO where REFERENCIAL = %1").arg(primeira))
                    .toByteArray()
                    .startsWith("%PDF"));

    // The same kind again today: the first certificate and its PDF.
    EscolherCertidao();
    janela->btnImprimir->click();
    // Reuse shows in three ways: the number stays the first one, the table still has one row, and
    // the document arrives through VisualizarPDF instead of being laid out again.
    EXPECT_EQ(janela->UltimaCertidao(), primeira);
    EXPECT_EQ(Emitidas(), 1);
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_TRUE(FDialogos.mensagens.last().texto.contains(QStringLiteral("ainda é válida")));
    EXPECT_EQ(FJanelas.PDFs.size(), 1);

    // The emitted list of the inscription reopens the stored PDF.
    janela->pgCertidao->setCurrentWidget(janela->tsEmitidas);
    ASSERT_EQ(janela->Emitidas().Quantidade(), 1);
    EXPECT_TRUE(janela->btnImprimir->isEnabled());
    janela->btnImprimir->click();
    EXPECT_EQ(FJanelas.PDFs.size(), 2);
    Capturar(*janela->window(), QStringLiteral("certidao_emitidas"));
}

TEST_P(JanelaCertidao, ProcessoObrigatorioEConsultaSemDebitos)
{
    Layout(1, QStringLiteral("Certidão"));
    // Has to be written before the window opens, because the process panel is already expected to
    // be showing right after opening.
    GravarParametroTeste(QStringLiteral("KOLT"), QStringLiteral("PROCCERT"), QStringLiteral("0"));
    TPrincipalTeste principal(RegistrarJanelasInscricao, {1100, 760});
    auto *janela = principal.AbrirPeloMenu<TF_Certidao>(22);
    ASSERT_NE(janela, nullptr);
    EXPECT_FALSE(janela->pnlProcesso->isHidden());
    Pesquisar(*janela, TSistemaCertidao::Imobiliario, QStringLiteral("IMO2"));
    // Only the year is filled in, with the current one. The number is left to the clerk, and its
    // absence is what the print below is refused for.
    EXPECT_TRUE(janela->edNumeroProcesso->text().isEmpty());
    EXPECT_EQ(janela->edAnoProcesso->text(), QString::number(QDate::currentDate().year()));

    EscolherCertidao();
    janela->btnImprimir->click();
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().titulo, QStringLiteral("Validar Processo"));
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Número e ano do processo são de preenchimento obrigatório!"));
    EXPECT_EQ(Emitidas(), 0);

    // The number takes at most 10 digits and nothing else.
    Digitar(janela->edNumeroProcesso, QStringLiteral("12a345678901"));
    EXPECT_EQ(janela->edNumeroProcesso->text(), QStringLiteral("1234567890"));

    // "Consulta" prints the grid, empty: nothing recorded.
    QList<TImpressaoGrade> impressoes;
    TFabrica<IVisualizacaoImpressao>::RegistrarChamada(
        [&impressoes](QWidget *, const TImpressaoGrade &impressao) { impressoes.append(impressao); });
    // Two windows open in turn during one click: the chooser, answered with "Consulta", then the
    // grid print settings. Both answers must be armed beforehand.
    QuandoAbrir<TF_Impressao_Carne_Escolha>([](TF_Impressao_Carne_Escolha *escolha) {
        escolha->RadioButton1->click();
        escolha->Btn_Imprimir->click();
    });
    QuandoAbrir<TfrmPrintGridConfig>([](TfrmPrintGridConfig *configuracao) { configuracao->btnImprimir->click(); });
    janela->btnImprimir->click();
    // Stops the case if nothing was printed, because at(0) on an empty list aborts the whole
    // program.
    ASSERT_EQ(impressoes.size(), 1);
    const TTextosPagina &cabecalho = impressoes.at(0).Cabecalho;
    // The three parts of the header are joined, so the check does not depend on which side holds
    // the text.
    const QString textos = cabecalho.Esquerda + cabecalho.Centro + cabecalho.Direita;
    EXPECT_TRUE(textos.contains(QStringLiteral("Inscrição: IMO2"))) << textos.toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Imobiliário\rNÃO CONSTA DÉBITOS PARA ESTA INSCRIÇÃO"))) << textos.toStdString();
    EXPECT_EQ(Emitidas(), 0);
    // One file name per server, so the second run does not overwrite the picture of the first.
    GerarPDFImpressaoGrade(impressoes.at(0), QDir(PastaImagensTeste())
                                                 .filePath(Postgres() ? QStringLiteral("certidao_consulta_pg.pdf")
                                                                      : QStringLiteral("certidao_consulta_fb.pdf")));
}

TEST_P(JanelaCertidao, ImpressaoSemJanelaPelaFabrica)
{
    Layout(1, QStringLiteral("Certidão"));
    // Registers the window's static function as the factory's product, the way other callers reach
    // it without opening the window. TearDown removes it.
    TFabrica<IImprimirCertidao>::RegistrarChamada(&TF_Certidao::ImprimirCertidao);
    // The layout is still chosen in the chooser, so its answer is needed even without the
    // certificate window.
    EscolherCertidao();
    const int id = TFabrica<IImprimirCertidao>::Criar()->Executar(QStringLiteral("IMO2"), QStringLiteral("IPTU"));
    ASSERT_GT(id, 0);
    EXPECT_TRUE(FJanelas.Previas.isEmpty());
    EXPECT_TRUE(Banco()
                    .Valor(QStringLiteral("select DOCUMENTO from UVE_DOCUMENTOS_EMISSAO where REFERENCIAL = %1").arg(id))
                    .toByteArray()
                    .startsWith("%PDF"));
    // The record must point at the property itself, so the origin is compared with the key looked
    // up by inscription and not with a fixed number.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select REF_ORIGEM from UVE_DOCUMENTOS_EMISSAO where REFERENCIAL = %1").arg(id)).toInt(),
              Banco().Valor(QStringLiteral("select REFERENCIAL from DRYX_IMOVEIS where I000 = 'IMO2'")).toInt());
    // The same again: the stored certificate, no second print.
    EscolherCertidao();
    // Returns the number of the certificate already stored. Unlike the window, this path shows
    // nothing: PDFs stays empty.
    EXPECT_EQ(TFabrica<IImprimirCertidao>::Criar()->Executar(QStringLiteral("IMO2"), QStringLiteral("IPTU")), id);
    EXPECT_EQ(Emitidas(), 1);
    EXPECT_TRUE(FJanelas.PDFs.isEmpty());
    // An inscription found nowhere emits nothing.
    EXPECT_EQ(TFabrica<IImprimirCertidao>::Criar()->Executar(QStringLiteral("NADA"), QStringLiteral("IPTU")), -1);
    // A known inscription with an unknown module is refused in the same way, with -1.
    EXPECT_EQ(TFabrica<IImprimirCertidao>::Criar()->Executar(QStringLiteral("IMO2"), QStringLiteral("XPTO")), -1);
}

TEST_P(JanelaCertidao, ModelosSalvosComLinhasDeTipo)
{
    TPrincipalTeste principal(RegistrarJanelasInscricao, {1100, 760});
    auto *janela = principal.AbrirPeloMenu<TF_Certidao>(22);
    ASSERT_NE(janela, nullptr);
    janela->pgCertidao->setCurrentWidget(janela->tsModelos);
    EXPECT_FALSE(janela->pnlBotoes->isVisible());

    // A new layout without a description is not saved, and the edit stays open so that nothing
    // typed is lost.
    janela->btnNovo->click();
    ASSERT_TRUE(janela->EditandoModelo());
    janela->btnSalvar->click();
    ASSERT_FALSE(FDialogos.mensagens.isEmpty());
    EXPECT_EQ(FDialogos.mensagens.last().texto, LayoutSemDescricao());
    EXPECT_TRUE(janela->EditandoModelo());

    janela->edDescricao->setText(QStringLiteral("Sem tipos"));
    janela->btnSalvar->click();
    ASSERT_FALSE(janela->EditandoModelo());
    // With no type chosen the TipoRel and FiltroRel lines are left out altogether, and only the
    // module line is written.
    const QString semTipos = Banco()
                                 .Valor(QStringLiteral("select PARAMETROS from UVE_RELATORIOS_ESPECIFICOS where "
                                                       "DESCRICAO = 'Sem tipos' and TIPO = 1 and MODULO = 'KOLT'"))
                                 .toString();
    EXPECT_EQ(semTipos, QStringLiteral("Modulo=0"));

    janela->btnNovo->click();
    janela->edDescricao->setText(QStringLiteral("Com tipos"));
    // Each box ends up in its own line: the print type 2 as FiltroRel=2, the numbering type 1 as
    // TipoRel=1 and the module index 2 as Modulo=2. The order of the lines is part of the check.
    janela->cbTipoImpressao->setCurrentIndex(janela->cbTipoImpressao->findData(2));
    janela->cbTipoNumeracao->setCurrentIndex(janela->cbTipoNumeracao->findData(1));
    janela->cbModulo->setCurrentIndex(2);
    janela->btnSalvar->click();
    EXPECT_EQ(Banco()
                  .Valor(QStringLiteral("select PARAMETROS from UVE_RELATORIOS_ESPECIFICOS where DESCRICAO = 'Com tipos'"))
                  .toString()
                  .split(QStringLiteral("\r\n")),
              (QStringList{QStringLiteral("Modulo=2"), QStringLiteral("TipoRel=1"), QStringLiteral("FiltroRel=2")}));
    // SetUp emptied the table, so these are just the two layouts saved above.
    EXPECT_EQ(janela->Modelos().Quantidade(), 2);
    EXPECT_EQ(janela->cbModulo->currentIndex(), 2);
    EXPECT_EQ(Banco()
                  .Valor(QStringLiteral("select count(1) from UVE_AUDITORIA where OCORRENCIA like 'Inseriu o Layout %'"))
                  .toInt(),
              2);

    // The designer and the preview over the certificate's data sets.
    janela->btnEditarLayout->click();
    // The scripted designer only counts its opening and returns false. The last message is added
    // to the output because it would tell why the designer did not open.
    EXPECT_EQ(FJanelas.Designs, 1) << FDialogos.mensagens.last().texto.toStdString();
    Capturar(*janela->window(), QStringLiteral("certidao_modelos"));

    // Deleting asks first.
    FDialogos.respostas.enqueue(true);
    // Leaves one of the two layouts, which the final count below builds on.
    janela->btnExcluir->click();
    EXPECT_EQ(janela->Modelos().Quantidade(), 1);

    // A copy, an export and an import keep the design, under the module.
    Layout(9, QStringLiteral("Com desenho"));
    // Row 9 was written past the window, so its list has to be read again before the row can be
    // located.
    janela->ExibirInativosClick();
    ASSERT_TRUE(janela->Modelos().Localizar(QStringLiteral("REFERENCIAL"), 9));
    janela->CopiarModeloClick();
    const QString arquivo = QDir(PastaImagensTeste()).filePath(QStringLiteral("certidao_modelo.rel"));
    // Located once more, since the copy may have moved the current row and the export must take
    // the original.
    ASSERT_TRUE(janela->Modelos().Localizar(QStringLiteral("REFERENCIAL"), 9));
    janela->ExportarModelo(arquivo);
    janela->ImportarModelo(arquivo);
    const QByteArray desenho =
        Banco().Valor(QStringLiteral("select RELATORIO from UVE_RELATORIOS_ESPECIFICOS where REFERENCIAL = 9")).toByteArray();
    TConsulta copias(AliasPadrao);
    // New layouts are numbered above 9, so this picks just the copy and the import, in the order
    // they were made. The copy gets a prefix; the import takes its name from the file, without the
    // extension.
    copias.Preparar(QStringLiteral("select DESCRICAO, RELATORIO from UVE_RELATORIOS_ESPECIFICOS where MODULO = 'KOLT' "
                                   "and TIPO = 1 and REFERENCIAL > 9 order by REFERENCIAL"));
    copias.Executar();
    QStringList descricoes;
    while (copias.Proximo()) {
        descricoes << copias.Valor(0).toString();
        EXPECT_EQ(copias.Valor(1).toByteArray(), desenho);
    }
    EXPECT_EQ(descricoes, (QStringList{QStringLiteral("Cópia de Com desenho"), QStringLiteral("certidao_modelo")}));
    // One layout left after the deletion, row 9, its copy and the import: 1 + 1 + 2 = 4.
    EXPECT_EQ(janela->Modelos().Quantidade(), 4);
}

TEST_P(JanelaCertidao, ModelosSoComDireitoDeGerenciar)
{
    // Replaces ANA before the window opens, with the search right alone. Viewing a layout stays
    // allowed; whatever changes one does not.
    EntrarComo(84, QStringLiteral("BETO"), {QStringLiteral("KOLT_PESQ_CERTI")});
    Layout(1, QStringLiteral("Certidão"));
    TPrincipalTeste principal(RegistrarJanelasInscricao, {1100, 760});
    auto *janela = principal.AbrirPeloMenu<TF_Certidao>(22);
    ASSERT_NE(janela, nullptr);
    EXPECT_FALSE(janela->btnNovo->isEnabled());
    EXPECT_FALSE(janela->btnEditarDescricao->isEnabled());
    EXPECT_FALSE(janela->btnEditarLayout->isEnabled());
    EXPECT_FALSE(janela->btnExcluir->isEnabled());
    EXPECT_TRUE(janela->btnVisualizar->isEnabled());
    // Called directly, because a click on a disabled button would prove nothing: the handler
    // itself must refuse as well.
    janela->NovoModeloClick();
    EXPECT_FALSE(janela->EditandoModelo());
    Pesquisar(*janela, TSistemaCertidao::Imobiliario, QStringLiteral("IMO2"));
    // IMO2 gives a negative certificate, for which ANA does get this action, so here it is the
    // missing right that disables it.
    EXPECT_FALSE(janela->acGerarCodigo->isEnabled());
}

// A layout typed and not saved is asked about before the window closes:
// "Cancelar" keeps the window and the edit, "Sim" saves it and closes.
TEST_P(JanelaCertidao, ModeloEditadoPerguntaAoFechar)
{
    Layout(1, QStringLiteral("Certidão"));
    TPrincipalTeste principal(RegistrarJanelasInscricao, {1100, 760});
    auto *janela = principal.AbrirPeloMenu<TF_Certidao>(22);
    ASSERT_NE(janela, nullptr);
    janela->pgCertidao->setCurrentWidget(janela->tsModelos);
    janela->btnEditarDescricao->click();
    ASSERT_TRUE(janela->EditandoModelo());
    // While a layout is being edited, actions that would work on another one are out of reach: the
    // options are disabled and the delete button is hidden.
    EXPECT_FALSE(janela->btnOpcoes->isEnabled());
    EXPECT_FALSE(janela->btnExcluir->isVisible());
    janela->edDescricao->setText(QStringLiteral("Certidão nova"));

    // The answer is queued before the close it belongs to. After "Cancelar" the window must still
    // be in the area, with the edit open.
    FDialogos.botoes.enqueue(IDialogos::mrCancelar);
    janela->btnFechar->click();
    ASSERT_EQ(FDialogos.mensagensBotoes.size(), 1);
    EXPECT_EQ(FDialogos.mensagensBotoes.last().texto,
              QStringLiteral("Existem alterações não salvas em Certidão de Débito. Deseja salvá-las?"));
    ASSERT_EQ(principal.Area->subWindowList().size(), 1);
    EXPECT_TRUE(janela->EditandoModelo());

    FDialogos.botoes.enqueue(IDialogos::mrSim);
    // Closes through the sub-window this time and not through the button, so both ways out are
    // shown to ask.
    principal.Area->subWindowList().last()->close();
    EXPECT_EQ(FDialogos.mensagensBotoes.size(), 2);
    EXPECT_TRUE(principal.Area->subWindowList().isEmpty());
    // Read from the database, because the window is gone by now and its pointer must not be used.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select DESCRICAO from UVE_RELATORIOS_ESPECIFICOS where REFERENCIAL = 1"))
                  .toString()
                  .trimmed(),
              QStringLiteral("Certidão nova"));
}

TEST_P(JanelaCertidao, CodigoDeControle)
{
    // Letters and digits, shown in upper case; 16 characters are refused.
    TF_Valida_Codigo_Controle validar(TF_Valida_Codigo_Controle::TModo::Validar);
    // Stays in the field until the end of the case, where the generated code is checked against
    // this same inscription.
    validar.edInscricao->setText(QStringLiteral("IMO1"));
    Digitar(validar.edCodigo, QStringLiteral("ab12.cd34.ef567"));
    EXPECT_EQ(validar.edCodigo->text(), QStringLiteral("AB12.CD34.EF567"));
    // Dots and spaces do not count: 4 + 4 + 7 + 1 gives 16 characters, one more than the 15
    // allowed.
    validar.edCodigo->setText(QStringLiteral("AB12.CD34.EF56789 0"));
    validar.btnAcao->click();
    ASSERT_EQ(FDialogos.mensagens.size(), 1);
    EXPECT_TRUE(FDialogos.mensagens.at(0).texto.startsWith(
        QStringLiteral("O Código de Controle digitado possui mais de 15 digitos!")))
        << FDialogos.mensagens.at(0).texto.toStdString();

    // A code generated validates for its inscription.
    TF_Valida_Codigo_Controle gerar(TF_Valida_Codigo_Controle::TModo::Gerar);
    // What the certificate window would otherwise supply. Chave is the key of IMO1 and must agree
    // with the inscription set below, and all of it must be in place before the button is clicked.
    gerar.Geracao.Chave = Imovel;
    gerar.Geracao.Sigla = QStringLiteral("CN");
    gerar.Geracao.Modulo = QStringLiteral("IPTU");
    gerar.Geracao.TipoEmissao = 1;
    gerar.edInscricao->setText(QStringLiteral("IMO1"));
    gerar.btnAcao->click();
    const QString codigo = gerar.edCodigo->text();
    // Exactly the 15 characters that the validating window accepts at most.
    ASSERT_EQ(codigo.size(), 15);
    EXPECT_EQ(gerar.lblCodigo->text(), QStringLiteral("Código Gerado:"));
    EXPECT_EQ(FDialogos.mensagens.last().texto, QStringLiteral("Código de Controle gravado com sucesso!"));
    Capturar(gerar, QStringLiteral("certidao_codigo"));
    // Taken after the first code was recorded. The second click asks a question, gets no queued
    // answer and so must leave the count as it was.
    const int depois = Emitidas();
    gerar.btnAcao->click();
    ASSERT_EQ(FDialogos.perguntas.size(), 1);
    EXPECT_EQ(Emitidas(), depois);

    validar.edCodigo->setText(codigo);
    validar.btnAcao->click();
    EXPECT_TRUE(FDialogos.mensagens.last().texto.contains(QStringLiteral("VÁLID"))) << FDialogos.mensagens.last().texto.toStdString();
}

// Runs every case above once per configured server, with the server's name in the name of the
// test.
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaCertidao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
