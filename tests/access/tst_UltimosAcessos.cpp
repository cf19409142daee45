#include "../shell/JanelaModalTeste.h"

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
#include "frmVisualizarRelatorio.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QPushButton>

namespace {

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
            celulas.append(valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().toString(QStringLiteral("dd/MM"))
                                                                  : valor.toString());
        }
        linhas.append(celulas.join(QStringLiteral(" | ")));
    }
    return linhas;
}

} // namespace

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
        SCOPED_TRACE(c.condicao);
        EXPECT_EQ(TUltimosAcessos::Condicao(c.inativos, QString::fromUtf8(c.filtro)), QString::fromUtf8(c.condicao));
    }
}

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
    EXPECT_EQ(Linhas(porUsuario, {0, 2}),
              (QStringList{QStringLiteral("62 - CARLA - Nome de CARLA | 01/02"),
                           QStringLiteral("61 - BRUNO - Nome de BRUNO | 11/01"),
                           QStringLiteral("60 - ANA - Nome de ANA | 10/01")}));

    TUltimosAcessos porModulo(true);
    EXPECT_EQ(porModulo.Campos().at(0).Nome, QStringLiteral("MODULO")) << "the module comes first";
    porModulo.Filtrar(true, QString());
    EXPECT_EQ(Linhas(porModulo, {0, 1}),
              (QStringList{QStringLiteral("UVEZ - Administração | 60 - ANA - Nome de ANA"),
                           QStringLiteral("KOLT - Dívida Ativa | 62 - CARLA - Nome de CARLA")}));
    // A condition on the session: only its module counts.
    porModulo.Filtrar(false, QStringLiteral("s.MODULO = 'UVEZ'"));
    EXPECT_EQ(Linhas(porModulo, {0, 1, 3}),
              QStringList{QStringLiteral("UVEZ - Administração | 60 - ANA - Nome de ANA | 05/03")});
}

TEST_P(UltimosAcessos, JanelaFiltraEImprime)
{
    ASSERT_TRUE(TemQApplication());
    TDialogosTeste dialogos;
    QString tituloImpresso;
    int linhasImpressas = -1;
    TfrmVisualizarAcessos::DefinirImpressao(
        [&](QAbstractItemView &grade, const QString &titulo, const QString &, bool, int) {
            tituloImpresso = titulo;
            linhasImpressas = grade.model()->rowCount();
        });
    InstalarDialogoFiltro([](TConstrutorDeFiltro &construtor) {
        EXPECT_EQ(construtor.Campos().size(), 5);
        EXPECT_FALSE(construtor.ExibeLimite);
        construtor.Resultado = QStringLiteral("s.DT_LOGIN < '2024-03-01'");
        return true;
    });

    QStringList vistas;
    QuandoAbrir<TfrmVisualizarAcessos>([&](TfrmVisualizarAcessos *janela) {
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Visualizar os Últimos Acessos"));
        vistas.append(Linhas(*janela->qryUsuarios, {0}).join(u','));
        janela->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ultimos_acessos.png")));
        janela->chkInativos->click();
        vistas.append(Linhas(*janela->qryUsuarios, {0}).join(u','));
        janela->btnFiltrar->click();
        vistas.append(Linhas(*janela->qryUsuarios, {2}).join(u','));
        janela->btnImprimir->click();
        janela->btnFechar->click();
    });
    TfrmVisualizarAcessos::Visualizar(false, false);
    InstalarDialogoFiltro(nullptr);
    TfrmVisualizarAcessos::DefinirImpressao(nullptr);

    EXPECT_EQ(vistas, (QStringList{QStringLiteral("60 - ANA - Nome de ANA,62 - CARLA - Nome de CARLA"),
                                   QStringLiteral("60 - ANA - Nome de ANA,62 - CARLA - Nome de CARLA,"
                                                  "61 - BRUNO - Nome de BRUNO"),
                                   QStringLiteral("01/02,11/01,10/01")}));
    EXPECT_EQ(tituloImpresso, QStringLiteral("Últimos Acessos por Usuário"));
    EXPECT_EQ(linhasImpressas, 3);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

TEST_P(UltimosAcessos, RelatorioDoModuloPassaPelasOpcoes)
{
    ASSERT_TRUE(TemQApplication());
    TDialogosTeste dialogos;
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("insert into UVE_ACESSOS_USUARIO (CODIGO, MODULO, ACESSOS, BLOQUEADO) "
                              "values (63, 'KOLT', '000000000000000100', 'N')"));
    c.Executar();

    // Cancelled: no report.
    QuandoAbrir<TfrmSelOpcaoUsu>([](TfrmSelOpcaoUsu *opcoes) { opcoes->btnCancelar->click(); });
    ImprimirAcessoModulo(QStringLiteral("KOLT"), QStringLiteral("Dívida Ativa"), false, QStringLiteral("T"));

    int paginas = 0;
    bool semPrimeiroAcesso = false;
    QuandoAbrir<TfrmSelOpcaoUsu>([&](TfrmSelOpcaoUsu *opcoes) {
        EXPECT_TRUE(opcoes->chkAtivo->isChecked());
        opcoes->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("opcoes_status.png")));
        opcoes->chkAtivo->setChecked(false);
        opcoes->btnConfirmar->click();   // nothing ticked: stays open
        EXPECT_TRUE(opcoes->isVisible());
        opcoes->chkPrimeiroAcesso->setChecked(true);
        QuandoAbrir<TfrmVisualizarRelatorio>([&](TfrmVisualizarRelatorio *previa) {
            paginas = previa->QuantidadePaginas();
            semPrimeiroAcesso = previa->Pesquisar(QStringLiteral("Sem Primeiro Acesso"));
            previa->reject();
        });
        opcoes->btnConfirmar->click();
    });
    ImprimirAcessoModulo(QStringLiteral("KOLT"), QStringLiteral("Dívida Ativa"), false, QStringLiteral("S"));

    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Selecionar"));
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Selecione ao menos uma opção"));
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(semPrimeiroAcesso);
}

INSTANTIATE_TEST_SUITE_P(Servidores, UltimosAcessos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
