/*
 * Checks the list of last accesses, by user and by module, the window that filters and prints it,
 * and the access report of one module. The list cases compare the model's rows with sessions
 * inserted by the fixture. The window cases script each modal window before the call that opens
 * it, since that call returns only when the window closes; the scripts gather what they see into
 * local variables, which are checked afterwards. What a case replaces for the whole program, Info
 * and the factories, it puts back itself.
 */
#include "JanelaModalTeste.h"

#include "AmbienteTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "GradeKolt.h"
#include "ImprimirRelatoriosAcesso.h"
#include "Info.h"
#include "ServicosDicionario.h"
#include "UltimosAcessos.h"
#include "frmSelOpcaoUsu.h"
#include "frmVisualizarAcessos.h"
#include "frmPrintGridConfig.h"
#include "frmVisualizarRelatorio.h"
#include "ImpressaoGrade.h"
#include "ImprimirGrade.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QPushButton>

namespace {

// The full name is made from the short one, so user 60 with the name ANA reads "60 - ANA - Nome de
// ANA" in the list. The value given in intruso decides whether the list treats the user as active.
void InserirUsuario(int codigo, const QString &nome, const QString &intruso)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                              "values (:C, :N, :NC, :I)"));
    c.Vincular(QStringLiteral("C"), codigo);
    c.Vincular(QStringLiteral("N"), nome);
    c.Vincular(QStringLiteral("NC"), QStringLiteral("Nome de ") + nome);
    c.Vincular(QStringLiteral("I"), intruso);
    c.Executar();
}

// Login and last activity always fall at 8:30 and 9:00 of the given day, so the day alone decides
// which of two sessions is the later.
void InserirSessao(int id, int usuario, const QString &modulo, const QDate &dia)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("insert into UVE_SESSOES (ID_SESSAO, ID_USUARIO, MODULO, DT_LOGIN, DT_LASTSEEN, STATUS) "
                              "values (:ID, :U, :M, :L, :L2, 0)"));
    c.Vincular(QStringLiteral("ID"), id);
    c.Vincular(QStringLiteral("U"), usuario);
    c.Vincular(QStringLiteral("M"), modulo);
    c.Vincular(QStringLiteral("L"), QDateTime(dia, QTime(8, 30)));
    c.Vincular(QStringLiteral("L2"), QDateTime(dia, QTime(9, 0)));
    c.Executar();
}

// Each row of the list as the grid shows it, its columns joined by " | ".
QStringList Linhas(const QAbstractItemModel &modelo, const QList<int> &colunas)
{
    QStringList linhas;
    for (int r = 0; r < modelo.rowCount(); ++r) {
        QStringList celulas;
        for (int c : colunas) {
            const QVariant valor = modelo.index(r, c).data();
            // Dates are cut to day and month, so the expected rows need no time of day: 2024-03-05
            // 08:30 becomes "05/03". Other types go through toString as they are.
            celulas.append(valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().toString(QStringLiteral("dd/MM"))
                                                                  : valor.toString());
        }
        linhas.append(celulas.join(QStringLiteral(" | ")));
    }
    return linhas;
}

// Keeps a picture of a window where a person can look at it, one file for
// each server (the two runs may draw at the same time).
void GuardarImagem(QWidget &janela, const QString &nome, bool postgres)
{
    const QString arquivo = nome + (postgres ? QStringLiteral("_pg.png") : QStringLiteral("_fb.png"));
    janela.grab().save(QDir(PastaImagensTeste()).filePath(arquivo));
}

} // namespace

// The condition is compared as exact text, spaces included. With nothing to restrict it is "(0=0)"
// and not an empty text, so it can stand wherever SQL needs a condition. With both parts the
// filter is wrapped in parentheses, which keeps an OR inside it from escaping the test on INTRUSO.
TEST(CondicaoUltimosAcessos, JuntaInativosEFiltro)
{
    struct Caso
    {
        bool inativos;
        const char *filtro;
        const char *condicao;
    };
    const Caso casos[] = {
        {true, "", "(0=0)"},
        {false, "", " (u.INTRUSO <> 'I') "},
        {true, "u.NOME = 'ANA'", "(u.NOME = 'ANA')"},
        {false, "u.NOME = 'ANA'", " (u.INTRUSO <> 'I')  AND (u.NOME = 'ANA')"},
    };
    for (const Caso &c : casos) {
        // Names the row that failed, as all rows share one EXPECT.
        SCOPED_TRACE(c.condicao);
        EXPECT_EQ(TUltimosAcessos::Condicao(c.inativos, QString::fromUtf8(c.filtro)), QString::fromUtf8(c.condicao));
    }
}

// Four users and four sessions, chosen so that the latest by user and the latest by module differ.
// By user: ANA 05/03, CARLA 01/02, BRUNO 11/01. By module: UVEZ goes to ANA (05/03 beats BRUNO's
// 11/01) and KOLT to CARLA (01/02 beats ANA's 10/01). DIEGO and the module IPTU have no session
// and must not appear in either list.
class UltimosAcessos : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        Banco().Executar(QStringLiteral(
            "insert into UVE_MODULOS (MODULO, NOME_MODULO) values ('UVEZ', 'Administração')"));
        Banco().Executar(QStringLiteral("insert into UVE_MODULOS (MODULO, NOME_MODULO) values ('IPTU', 'IPTU')"));
        InserirUsuario(60, QStringLiteral("ANA"), QStringLiteral("N"));
        InserirUsuario(61, QStringLiteral("BRUNO"), QStringLiteral("I"));
        InserirUsuario(62, QStringLiteral("CARLA"), QStringLiteral("S"));
        InserirUsuario(63, QStringLiteral("DIEGO"), QStringLiteral("N"));   // never logged in
        InserirSessao(1, 60, QStringLiteral("KOLT"), QDate(2024, 1, 10));
        InserirSessao(2, 61, QStringLiteral("UVEZ"), QDate(2024, 1, 11));
        InserirSessao(3, 62, QStringLiteral("KOLT"), QDate(2024, 2, 1));
        InserirSessao(4, 60, QStringLiteral("UVEZ"), QDate(2024, 3, 5));
    }
};

TEST_P(UltimosAcessos, UltimaSessaoPorUsuarioEPorModulo)
{
    TUltimosAcessos porUsuario(false);
    const QList<int> colunas = {0, 1, 2, 3};   // Usuário, Ativo, Data Acesso, Módulo
    EXPECT_EQ(porUsuario.Campos().at(0).Nome, QStringLiteral("ID_USUARIO"));
    // The first argument tells whether inactive users come too, the second is an extra SQL
    // condition. Rows are expected from the latest login to the earliest, so BRUNO enters last in
    // the next call.
    porUsuario.Filtrar(false, QString());
    EXPECT_EQ(Linhas(porUsuario, colunas),
              (QStringList{QStringLiteral("60 - ANA - Nome de ANA | Ativo | 05/03 | UVEZ - Administração"),
                           QStringLiteral("62 - CARLA - Nome de CARLA | Ativo | 01/02 | KOLT - Dívida Ativa")}));
    porUsuario.Filtrar(true, QString());
    EXPECT_EQ(Linhas(porUsuario, {0, 1}),
              (QStringList{QStringLiteral("60 - ANA - Nome de ANA | Ativo"),
                           QStringLiteral("62 - CARLA - Nome de CARLA | Ativo"),
                           QStringLiteral("61 - BRUNO - Nome de BRUNO | Inativo")}));
    // A period: the latest login inside it.
    porUsuario.Filtrar(true, QStringLiteral("s.DT_LOGIN < '2024-03-01'"));
    // The period is applied before the latest session is picked: ANA loses 05/03, falls back to
    // 10/01 and moves from the first row to the last instead of leaving the list.
    EXPECT_EQ(Linhas(porUsuario, {0, 2}),
              (QStringList{QStringLiteral("62 - CARLA - Nome de CARLA | 01/02"),
                           QStringLiteral("61 - BRUNO - Nome de BRUNO | 11/01"),
                           QStringLiteral("60 - ANA - Nome de ANA | 10/01")}));

    TUltimosAcessos porModulo(true);
    EXPECT_EQ(porModulo.Campos().at(0).Nome, QStringLiteral("MODULO")) << "the module comes first";
    porModulo.Filtrar(true, QString());
    // The same sessions grouped by module give one row for each module that has a session, with
    // the user of its latest login.
    EXPECT_EQ(Linhas(porModulo, {0, 1}),
              (QStringList{QStringLiteral("UVEZ - Administração | 60 - ANA - Nome de ANA"),
                           QStringLiteral("KOLT - Dívida Ativa | 62 - CARLA - Nome de CARLA")}));
    // A condition on the session: only its module counts.
    porModulo.Filtrar(false, QStringLiteral("s.MODULO = 'UVEZ'"));
    // The condition removes the KOLT row altogether, and UVEZ keeps ANA's login of 05/03.
    EXPECT_EQ(Linhas(porModulo, {0, 1, 3}),
              QStringList{QStringLiteral("UVEZ - Administração | 60 - ANA - Nome de ANA | 05/03")});
}

TEST_P(UltimosAcessos, JanelaFiltraEImprime)
{
    // Widgets can't be created without a QApplication, so the case stops here before it changes
    // any shared state.
    ASSERT_TRUE(TemQApplication());
    TDialogosTeste dialogos;
    // The grid's print settings go to a folder of this test.
    const auto infoSalvo = Info;
    const std::unique_ptr<QTemporaryDir> pasta = PastaTemporariaTeste(QStringLiteral("ultimos"));
    ASSERT_TRUE(pasta->isValid());
    Info.CaminhoModulo = pasta->path() + u'/';
    QList<TImpressaoGrade> impressoes;
    // Takes the place of the print preview: the job is kept for the checks below and no window
    // opens.
    TFabrica<IVisualizacaoImpressao>::RegistrarChamada([&](QWidget *, const TImpressaoGrade &impressao) {
        impressoes.append(impressao);
    });
    // Takes the place of the filter dialog, answering at once with a condition and a button, as if
    // the user had filled it in. The third entry of vistas shows that the window applied the
    // condition.
    TFabrica<IDialogoFiltro>::RegistrarChamada([](TConstrutorDeFiltro &construtor) {
        EXPECT_EQ(construtor.Campos().size(), 5);
        EXPECT_FALSE(construtor.ExibeLimite());
        construtor.LinhaRetornoSQL = QStringLiteral("s.DT_LOGIN < '2024-03-01'");
        construtor.AcaoBotao = 1;
    });

    QStringList vistas;
    // Runs while Visualizar is still waiting on the window. Each click is followed by a snapshot
    // of the rows: active users, then inactive ones too, then the period with the inactive box
    // still ticked.
    QuandoAbrir<TfrmVisualizarAcessos>([&](TfrmVisualizarAcessos *janela) {
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Visualizar os Últimos Acessos"));
        vistas.append(Linhas(*janela->qryUsuarios, {0}).join(u','));
        GuardarImagem(*janela, QStringLiteral("ultimos_acessos"), Postgres());
        janela->chkInativos->click();
        vistas.append(Linhas(*janela->qryUsuarios, {0}).join(u','));
        janela->btnFiltrar->click();
        vistas.append(Linhas(*janela->qryUsuarios, {2}).join(u','));
        // Must be set before the click on btnImprimir, because that click opens the settings
        // window and waits for it.
        QuandoAbrir<TfrmPrintGridConfig>([](TfrmPrintGridConfig *config) { config->btnImprimir->click(); });
        janela->btnImprimir->click();
        janela->btnFechar->click();
    });
    TfrmVisualizarAcessos::Visualizar(false, false);
    // The registered functions hold references to locals of this case, so they are removed before
    // those go out of scope. Info is given back here too, ahead of the ASSERT lines that could end
    // the case early.
    TFabrica<IDialogoFiltro>::Remover();
    TFabrica<IVisualizacaoImpressao>::Remover();
    Info = infoSalvo;

    EXPECT_EQ(vistas, (QStringList{QStringLiteral("60 - ANA - Nome de ANA,62 - CARLA - Nome de CARLA"),
                                   QStringLiteral("60 - ANA - Nome de ANA,62 - CARLA - Nome de CARLA,"
                                                  "61 - BRUNO - Nome de BRUNO"),
                                   QStringLiteral("01/02,11/01,10/01")}));
    ASSERT_EQ(impressoes.size(), 1);
    const TImpressaoGrade &impressao = impressoes.first();
    EXPECT_TRUE(impressao.Cabecalho.Centro.contains(QStringLiteral("Últimos Acessos por Usuário")));
    EXPECT_EQ(impressao.MargemSuperior, 30000);
    QStringList titulos;
    for (const TColunaImpressao &coluna : impressao.Colunas)
        titulos.append(coluna.Titulo);
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Usuário"), QStringLiteral("Ativo"), QStringLiteral("Data Acesso"),
                                    QStringLiteral("Módulo")}));
    // The printed rows follow the filtered grid, CARLA 01/02, BRUNO 11/01 and ANA 10/01, so row 1
    // is the inactive user.
    ASSERT_EQ(impressao.Linhas.size(), 3);
    EXPECT_EQ(impressao.Linhas.at(1).value(0), QStringLiteral("61 - BRUNO - Nome de BRUNO"));
    EXPECT_EQ(impressao.Linhas.at(1).value(1), QStringLiteral("Inativo"));
    GerarPDFImpressaoGrade(impressao, QDir(PastaImagensTeste())
                                          .filePath(Postgres() ? QStringLiteral("ultimos_acessos_pg.pdf")
                                                               : QStringLiteral("ultimos_acessos_fb.pdf")));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());

    // By module the module comes first.
    QuandoAbrir<TfrmVisualizarAcessos>([&](TfrmVisualizarAcessos *janela) {
        GuardarImagem(*janela, QStringLiteral("ultimos_acessos_modulo"), Postgres());
        EXPECT_EQ(janela->grdUsuarios->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Módulo"));
        EXPECT_TRUE(janela->chkInativos->isChecked());
        // Only UVEZ and KOLT have sessions; IPTU is registered but gets no row.
        EXPECT_EQ(janela->qryUsuarios->rowCount(), 2);
        janela->btnFechar->click();
    });
    // The first argument asks for the list by module and the second starts with the inactive box
    // ticked, the opposite of the first call on both counts.
    TfrmVisualizarAcessos::Visualizar(true, true);
}

TEST_P(UltimosAcessos, RelatorioDoModuloPassaPelasOpcoes)
{
    ASSERT_TRUE(TemQApplication());
    TDialogosTeste dialogos;
    TConsulta c(AliasPadrao);
    // DIEGO, who has no session, gets access to KOLT, so the report has a user to show.
    c.Preparar(QStringLiteral("insert into UVE_ACESSOS_USUARIO (CODIGO, MODULO, ACESSOS, BLOQUEADO) "
                              "values (63, 'KOLT', '000000000000000100', 'N')"));
    c.Executar();

    // Cancelled: no report.
    QuandoAbrir<TfrmSelOpcaoUsu>([](TfrmSelOpcaoUsu *opcoes) { opcoes->btnCancelar->click(); });
    // No script is set for the preview, as cancelling the options must end the call before a
    // report opens.
    ImprimirAcessoModulo(QStringLiteral("KOLT"), QStringLiteral("Dívida Ativa"), false, QStringLiteral("T"));

    int paginas = 0;
    bool semPrimeiroAcesso = false;
    QuandoAbrir<TfrmSelOpcaoUsu>([&](TfrmSelOpcaoUsu *opcoes) {
        EXPECT_TRUE(opcoes->chkAtivo->isChecked());
        GuardarImagem(*opcoes, QStringLiteral("opcoes_status"), Postgres());
        // The box starts ticked, so clearing it leaves no option chosen and the next confirm must
        // be turned down with a message.
        opcoes->chkAtivo->setChecked(false);
        opcoes->btnConfirmar->click();   // nothing ticked: stays open
        EXPECT_TRUE(opcoes->isVisible());
        opcoes->chkPrimeiroAcesso->setChecked(true);
        // Set between the two confirms, as only the second leads to the preview. The script reads
        // what it needs and then closes the preview, which lets ImprimirAcessoModulo return.
        QuandoAbrir<TfrmVisualizarRelatorio>([&](TfrmVisualizarRelatorio *previa) {
            paginas = previa->QuantidadePaginas();
            semPrimeiroAcesso = previa->Pesquisar(QStringLiteral("Sem Primeiro Acesso"));
            previa->reject();
        });
        opcoes->btnConfirmar->click();
    });
    ImprimirAcessoModulo(QStringLiteral("KOLT"), QStringLiteral("Dívida Ativa"), false, QStringLiteral("S"));

    // The only message is the one from the confirm with nothing ticked. Being an ASSERT, it also
    // guards the at(0) below.
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Selecionar"));
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Selecione ao menos uma opção"));
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(semPrimeiroAcesso);
}

INSTANTIATE_TEST_SUITE_P(Servidores, UltimosAcessos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
