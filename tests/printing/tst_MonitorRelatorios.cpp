/*
 * Drives the report monitor against a test database, once per server in the test list, with
 * recorders in place of the print windows. A report design built in memory is saved as bytes,
 * stored in UVE_RELATORIOS, loaded by the monitor and drawn, and the text that reaches the
 * recorder is compared with what was stored. Each test inserts its reports before calling Abrir,
 * then checks both the recorder and the print counter in the table. The fixture owns the recorder
 * and the report connections, so both outlive the monitors, which are locals of the tests.
 */
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "Configuracao.h"
#include "DM_Geral.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "Info.h"
#include "JanelasImpressao.h"
#include "LayoutDocumento.h"
#include "MonitorRelatorios.h"
#include "PaginasPreparadas.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

// The print windows, scripted: the texts of the pages each was given.
class monrelt_Janelas : public IJanelasImpressao
{
public:
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        // Only the first page is kept, its texts joined with "|". With no pages, value(0) yields
        // an empty list, so an empty string is recorded instead of an index failing.
        Previas.append(paginas.TextosDasPaginas().value(0).join(QLatin1Char('|')));
        return false;
    }
    bool Imprimir(const TPaginasPreparadas &paginas, int, int) override
    {
        Impressos.append(paginas.TextosDasPaginas().value(0).join(QLatin1Char('|')));
        // The job is recorded before Enviar is consulted, so a job answered as not sent still
        // appears in Impressos.
        return Enviar;
    }
    bool ParametrosUsuario(QList<TLinhaParametroUsuario> &) override
    {
        // The list is accepted unchanged, so the pages show each parameter's stored default, here
        // Maria Souza.
        ++DialogosParametros;
        return true;
    }

    QStringList Previas;
    QStringList Impressos;
    bool Enviar = true;
    int DialogosParametros = 0;
};

// The monitor over a fresh database reached through the configuration, so
// that the report connection opens as in the program.
class MonitorRelatorios : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // A failed ASSERT inside the base SetUp only returns from that function; without this
        // check the code below would use a database that was never prepared.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(FPasta.isValid());
        FConexoes = std::make_unique<TConexoesRelatorioTeste>(Banco(), FPasta.path());
        // The tests' permissions are written around this user: rows for 12 admit the current user,
        // rows for 13 belong to someone else.
        Info.Codigo_Usuario = 12;
        // Every window the factory makes wraps the same FJanelas, so its counts add up across
        // calls. It is captured by reference, which is why TearDown removes the registration
        // before the fixture is destroyed.
        TFabrica<IJanelasImpressao>::Registrar([&j = FJanelas] { return std::make_unique<TJanelasImpressaoDe>(j); });
        ASSERT_TRUE(TMonitorRelatorios::CriarCamposContagem());
    }
    void TearDown() override
    {
        TFabrica<IJanelasImpressao>::Remover();
        // The report connections were built over the base fixture's database, so they go before
        // the base tears it down.
        FConexoes.reset();
        TesteBanco::TearDown();
    }

    // A report whose page shows the subtitle, the module's name read by
    // its own query on the report connection, and a user parameter.
    static QByteArray Design()
    {
        TLayoutDocumento layout;
        layout.Titulo = QStringLiteral("Relatório do monitor");
        layout.Consultas.append({QStringLiteral("qryModulo"),
                                 QStringLiteral("select NOME_MODULO from UVE_MODULOS where MODULO = :Modulo")});
        TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 30);
        const std::pair<const char *, const char *> campos[] = {
            {"Tb_Parametros", "SubTitulo"}, {"qryModulo", "NOME_MODULO"}, {"Tb_ParamUser", "ASSINANTE"}};
        double topo = 0;
        for (const auto &[dados, campo] : campos) {
            TComponenteLayout c;
            c.Tipo = TTipoComponente::Campo;
            c.Caixa = QRectF(0, topo, 120, 6);
            c.Dados = QLatin1String(dados);
            c.Campo = QLatin1String(campo);
            detalhe.Componentes.append(c);
            // Fields 6 high start at 0, 8 and 16, which leaves 24 to 30 of the band free for the
            // label added by CodigoDeVeracidade. The order of the fields is also the order of the
            // joined text: subtitle, module name, signer.
            topo += 8;
        }
        return layout.Gravar();
    }

    void GravarRelatorio(int codigo, const QString &descricao, const QByteArray &design = Design(),
                         const QString &modulo = QStringLiteral("KOLT"))
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_RELATORIOS (CODIGO, MODULO, DESCRICAO, APLICACAO, RELATORIO) "
                                  "values (:CODIGO, :MODULO, :DESCRICAO, :APLICACAO, :RELATORIO)"));
        c.Vincular(QStringLiteral("CODIGO"), codigo);
        c.Vincular(QStringLiteral("MODULO"), modulo);
        c.Vincular(QStringLiteral("DESCRICAO"), descricao);
        // ASSINANTE must match the Tb_ParamUser field in Design, or the page would have no value
        // to show for it.
        c.Vincular(QStringLiteral("APLICACAO"),
                   QStringLiteral("Relatório de teste\r\nUserPar1=ASSINANTE;Assinante;;C;30;0;Maria Souza;;S"));
        c.Vincular(QStringLiteral("RELATORIO"), design);
        c.Executar();
    }
    // A report without rows here is open to every user; the first row added restricts it to the
    // users listed.
    void Permitir(int relatorio, int usuario)
    {
        Banco().Executar(QStringLiteral("insert into UVE_USUARIOS_RELATORIO (ID_RELATORIO, ID_USUARIO) values (%1, %2)")
                             .arg(relatorio)
                             .arg(usuario));
    }
    int Impressoes(int codigo)
    {
        return Banco()
            .Valor(QStringLiteral("select NUMERO_IMPRESSAO from UVE_RELATORIOS where CODIGO = %1").arg(codigo))
            .toInt();
    }
    static QStringList Descricoes(TMonitorRelatorios &monitor)
    {
        QStringList descricoes;
        for (monitor.qryRelatorios.Primeiro(); !monitor.qryRelatorios.Fim(); monitor.qryRelatorios.Proximo())
            descricoes << monitor.Descricao();
        // The walk moves the monitor's own cursor, so it is put back on the first report; Codigo
        // and the print calls read the current row.
        monitor.qryRelatorios.Primeiro();
        return descricoes;
    }

    QTemporaryDir FPasta;
    std::unique_ptr<TConexoesRelatorioTeste> FConexoes;
    monrelt_Janelas FJanelas;
    TDialogosTeste FDialogos;
};

// A report listed for other users only is not shown; one listing the user
// is. The report connection is held while the monitor lives and given
// back after. Where UVE_RELATORIOS has ST_RELATORIO, inactive reports go.
TEST_P(MonitorRelatorios, ListaPorUsuarioESituacao)
{
    GravarRelatorio(1, QStringLiteral("Público"));
    GravarRelatorio(2, QStringLiteral("Só de outros"));
    GravarRelatorio(3, QStringLiteral("Com o usuário"));
    // Of the four, 1 has no permission rows and is listed, 2 names only user 13 and is hidden, 3
    // names both 13 and 12 and is listed, and 4 is hidden by its module.
    GravarRelatorio(4, QStringLiteral("De outro módulo"), Design(), QStringLiteral("IPTU"));
    Permitir(2, 13);
    Permitir(3, 13);
    Permitir(3, 12);

    const int apertos = DM_Geral->DB_Rel_Apertos();
    {
        // The inner scope destroys the monitor before the hold count is compared again.
        TMonitorRelatorios monitor;
        EXPECT_EQ(DM_Geral->DB_Rel_Apertos(), apertos + 1);
        monitor.Abrir();
        EXPECT_EQ(Descricoes(monitor), (QStringList{QStringLiteral("Com o usuário"), QStringLiteral("Público")}));
        // The list comes out by description, not by code, so report 3 is the current one.
        EXPECT_EQ(monitor.Codigo(), 3);
        EXPECT_EQ(monitor.Tb_Parametros.Valor(QStringLiteral("Codigo_Usuario")).toInt(), 12);
    }
    EXPECT_EQ(DM_Geral->DB_Rel_Apertos(), apertos);

    ASSERT_TRUE(CreateTableField(AliasPadrao, QStringLiteral("UVE_RELATORIOS"), QStringLiteral("ST_RELATORIO"),
                                 QStringLiteral("smallint")));
    Banco().Executar(QStringLiteral("update UVE_RELATORIOS set ST_RELATORIO = 1"));
    // Report 1 alone becomes inactive, so "Público" leaves the list and report 3 stays.
    Banco().Executar(QStringLiteral("update UVE_RELATORIOS set ST_RELATORIO = 0 where CODIGO = 1"));
    TMonitorRelatorios monitor;
    monitor.Abrir();
    EXPECT_EQ(Descricoes(monitor), QStringList{QStringLiteral("Com o usuário")});
}

// Preview prints the subtitle given, asks the user parameters and counts
// nothing; print counts once the job was sent. A job that was not sent is
// not counted. The subtitle is the window's question: the monitor asks
// nothing of it.
TEST_P(MonitorRelatorios, VisualizarNaoContaImprimirConta)
{
    GravarRelatorio(1, QStringLiteral("Débitos por bairro"));
    TMonitorRelatorios monitor;
    monitor.Abrir();

    EXPECT_FALSE(monitor.Visualizar(QStringLiteral("Bairro Centro")));
    ASSERT_EQ(FJanelas.Previas.size(), 1);
    EXPECT_EQ(FJanelas.Previas[0], QStringLiteral("Bairro Centro|Dívida Ativa|Maria Souza"));
    EXPECT_EQ(FJanelas.DialogosParametros, 1);
    EXPECT_EQ(Impressoes(1), 0);

    EXPECT_TRUE(monitor.Imprimir(monitor.Descricao()));
    ASSERT_EQ(FJanelas.Impressos.size(), 1);
    EXPECT_EQ(FJanelas.Impressos[0], QStringLiteral("Débitos por bairro|Dívida Ativa|Maria Souza"));
    // The count is still the 1 left by the preview, although the printed page shows the signer
    // too.
    EXPECT_EQ(FJanelas.DialogosParametros, 1) << "printing asks no parameters";
    EXPECT_EQ(Impressoes(1), 1);
    EXPECT_FALSE(ValorNulo(Banco().Valor(QStringLiteral("select ULTIMA_IMPRESSAO from UVE_RELATORIOS where CODIGO = 1"))));

    FJanelas.Enviar = false;
    EXPECT_FALSE(monitor.Imprimir(monitor.Descricao()));
    // The third call reached the window but was not sent, so the counter keeps the 1 from the
    // successful print.
    EXPECT_EQ(Impressoes(1), 1);
    EXPECT_TRUE(FDialogos.mensagens.isEmpty());
}

// A label named LABEL_CODIGO_VERACIDADE shows a new validation code, one
// emitted-document row per print.
TEST_P(MonitorRelatorios, CodigoDeVeracidade)
{
    TLayoutDocumento layout = TLayoutDocumento::Ler(Design());
    TComponenteLayout rotulo;
    rotulo.Tipo = TTipoComponente::Rotulo;
    // The name is in mixed case here, so the monitor has to match it regardless of case.
    rotulo.Nome = QStringLiteral("Label_Codigo_Veracidade");
    rotulo.Caixa = QRectF(0, 24, 120, 6);
    layout.Bandas[0].Componentes.append(rotulo);
    GravarRelatorio(1, QStringLiteral("Com código"), layout.Gravar());
    const int antes = Banco().Valor(QStringLiteral("select count(*) from UVE_DOCUMENTOS_EMISSAO")).toInt();
    TMonitorRelatorios monitor;
    monitor.Abrir();
    ASSERT_TRUE(monitor.Imprimir(monitor.Descricao()));
    ASSERT_EQ(FJanelas.Impressos.size(), 1);
    // Sections count from 0: subtitle, module and signer are 0 to 2, and the code is section 3.
    // Were the label left blank, this would be empty and the size check would fail.
    const QString codigo = FJanelas.Impressos[0].section(QLatin1Char('|'), 3);
    EXPECT_EQ(codigo.size(), 15) << codigo.toStdString();
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_DOCUMENTOS_EMISSAO")).toInt(), antes + 1);
}

// A stored report of the original designer kit is refused with the
// engine's message, and nothing is counted.
TEST_P(MonitorRelatorios, FormatoAntigoRecusado)
{
    // The hexadecimal escapes end where they should because T and Q are not hexadecimal digits.
    GravarRelatorio(1, QStringLiteral("Antigo"), QByteArrayLiteral("TPF0\x0bTQuickRep\x08QuickRep1"));
    TMonitorRelatorios monitor;
    monitor.Abrir();
    try {
        monitor.Imprimir(monitor.Descricao());
        ADD_FAILURE() << "printed a design it cannot read";
    } catch (const EKoltErro &erro) {
        EXPECT_EQ(erro.Mensagem(), MensagemFormatoLayout());
    }
    EXPECT_THROW(monitor.Visualizar(monitor.Descricao()), EKoltErro);
    // Nothing recorded means the refusal came before any page was handed to the print window.
    EXPECT_TRUE(FJanelas.Impressos.isEmpty());
    EXPECT_EQ(Impressoes(1), 0);
}

// A report whose own query is not a single SELECT is refused before it
// runs.
TEST_P(MonitorRelatorios, ConsultaDoRelatorioSoLeitura)
{
    TLayoutDocumento layout = TLayoutDocumento::Ler(Design());
    layout.Consultas[0].SQL = QStringLiteral("delete from UVE_MODULOS");
    QByteArray design;
    try {
        design = layout.Gravar();
    } catch (const EKoltErro &) {
        // The refusal may come on writing the design or on running it, and either satisfies the
        // test; when writing refuses, there is nothing to store and the test ends here.
        SUCCEED() << "refused when written";
        return;
    }
    GravarRelatorio(1, QStringLiteral("Perigoso"), design);
    TMonitorRelatorios monitor;
    monitor.Abrir();
    EXPECT_THROW(monitor.Visualizar(monitor.Descricao()), EKoltErro);
    // The module's row still being there shows that the delete never ran.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_MODULOS where MODULO = 'KOLT'")).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Servidores, MonitorRelatorios, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
