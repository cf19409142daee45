#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"
#include "EscolhaLayout.h"
#include "Info.h"
#include "Parametros.h"
#include "RelatoriosEspecificos.h"
#include "UsuariosPermitidos.h"

#include <gtest/gtest.h>

#include <QStringList>

// A layout row as the chooser tests need it.
struct escolhat_Layout
{
    int id;
    const char *descricao;
    int numeroImpressao = 0;
    QString parametros = {};
    QString xmlUsuarios = {};
    int tipo = 1;
    int ativo = 1;
    const char *modulo = "KOLT";
};

class EscolhaLayout : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The cases count and number the layouts they write themselves.
        Banco().Executar(QStringLiteral("delete from UVE_RELATORIOS_ESPECIFICOS"));
        FInfo = Info;
        Info.Codigo_Usuario = 12;
        Info.SysAdmin = false;
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBanco::TearDown();
    }

    void Gravar(const escolhat_Layout &l)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, "
                                  "PARAMETROS, ST_RELATORIO, NUMERO_IMPRESSAO, XML_USUARIOS) "
                                  "values (:ID, :MODULO, :TIPO, :DESCRICAO, :PARAMETROS, :ATIVO, :NUMERO, :XML)"));
        c.Vincular(QStringLiteral("ID"), l.id);
        c.Vincular(QStringLiteral("MODULO"), QString::fromLatin1(l.modulo));
        c.Vincular(QStringLiteral("TIPO"), l.tipo);
        c.Vincular(QStringLiteral("DESCRICAO"), QString::fromUtf8(l.descricao));
        c.Vincular(QStringLiteral("PARAMETROS"), TextoOuNulo(l.parametros));
        c.Vincular(QStringLiteral("ATIVO"), l.ativo);
        c.Vincular(QStringLiteral("NUMERO"), l.numeroImpressao);
        c.Vincular(QStringLiteral("XML"), TextoOuNulo(l.xmlUsuarios));
        c.Executar();
    }
    void GravarTodos(std::initializer_list<escolhat_Layout> layouts)
    {
        ASSERT_TRUE(CriarCamposContador());
        for (const escolhat_Layout &l : layouts)
            Gravar(l);
    }

    static QStringList Descricoes(const QList<TLayoutEscolha> &lista)
    {
        QStringList textos;
        for (const TLayoutEscolha &l : lista)
            textos << l.Descricao;
        return textos;
    }

    TInfo FInfo;
};

// Six used layouts: the five most printed come first, the sixth among the
// others by description; inactive layouts, other kinds and other modules
// are never offered. With RELUSADO "N" the list is the layouts by
// description, without separators.
TEST_P(EscolhaLayout, MaisUsadosPrimeiroETodosPorDescricao)
{
    GravarTodos({{1, "Alfa", 3}, {2, "Bravo", 10}, {3, "Charlie", 1}, {4, "Delta", 7},
                 {5, "Eco", 0}, {6, "Fox", 5}, {7, "Golf", 2},
                 {8, "Hotel inativo", 50, {}, {}, 1, 0}, {9, "India outro tipo", 50, {}, {}, 2},
                 {10, "Juliet outro módulo", 50, {}, {}, 1, 1, "IPTU"}});

    TEscolhaLayout escolha;
    escolha.Preencher(1);
    const QString maisUsados = QString(6, QChar(0x00A0)) + QStringLiteral("--- Mais Usados ---");
    const QString todos = QString(6, QChar(0x00A0)) + QStringLiteral("------ Todos ------");
    EXPECT_EQ(Descricoes(escolha.Lista()),
              (QStringList{maisUsados, QStringLiteral("Bravo"), QStringLiteral("Delta"), QStringLiteral("Fox"),
                           QStringLiteral("Alfa"), QStringLiteral("Golf"), todos, QStringLiteral("Charlie"),
                           QStringLiteral("Eco")}));
    EXPECT_EQ(escolha.Lista().at(0).Referencial, RefMaisUsados);
    EXPECT_EQ(escolha.Lista().at(6).Referencial, RefTodos);
    EXPECT_EQ(escolha.PrimeiroLayoutDaLista(), 1);
    EXPECT_EQ(escolha.IndiceDe(3), 7);
    // The query the chooser leaves open: every layout by description.
    EXPECT_EQ(Descricoes(escolha.Layouts()),
              (QStringList{QStringLiteral("Alfa"), QStringLiteral("Bravo"), QStringLiteral("Charlie"),
                           QStringLiteral("Delta"), QStringLiteral("Eco"), QStringLiteral("Fox"),
                           QStringLiteral("Golf")}));
    EXPECT_EQ(escolha.PrimeiroDaConsulta(), 1);

    if (!ParametroGrava(QStringLiteral("KOLT"), QStringLiteral("RELUSADO"), QStringLiteral("N")))
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, DESCRICAO, TIPO, "
                                        "VALOR) values ('KOLT', 'RELUSADO', '', 'Mais usados', 'L', 'N')"));
    escolha.Preencher(1);
    EXPECT_EQ(Descricoes(escolha.Lista()), Descricoes(escolha.Layouts()));
}

// Nothing used yet: no separator at all. A layout without a status (copied
// or imported before the status column had a value) counts as active, as in
// the layout manager's list.
TEST_P(EscolhaLayout, SemUsoNaoHaSeparadores)
{
    GravarTodos({{1, "Bravo"}, {2, "Alfa"}});
    Banco().Executar(QStringLiteral("update UVE_RELATORIOS_ESPECIFICOS set ST_RELATORIO = null where REFERENCIAL = 2"));
    TEscolhaLayout escolha;
    escolha.Preencher(1);
    EXPECT_EQ(Descricoes(escolha.Lista()), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Bravo")}));
}

TEST(EscolhaLayoutTributo, RegraDosTributos)
{
    struct Caso {
        const char *nome;
        const char *parametros;
        const char *tributo;
        bool aceito;
    };
    const Caso casos[] = {
        {"sem lista: qualquer dado", "TipoRel=3", "IPTU", true},
        {"lista com o tributo", "Tributos='IPTU','ISS'", "IPTU", true},
        {"lista sem o tributo", "Tributos='ISS'", "IPTU", false},
        {"parte de outro código não conta", "Tributos='IPTUX'", "IPTU", false},
        {"sem tributo, lista restrita", "Tributos='ISS'", "", false},
        {"sem tributo, lista com aspas vazias", "Tributos='ISS',''", "", true},
        {"sem tributo, sem lista", "", "", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(TEscolhaLayout::AceitaTributo(QString::fromUtf8(c.parametros), QString::fromUtf8(c.tributo)),
                  c.aceito);
    }
}

// Data of tribute IPTU: a layout for IPTU and ISS is offered, one for ISS
// only is hidden, in every block and in the query.
TEST_P(EscolhaLayout, TributoDosDadosFiltraOsLayouts)
{
    GravarTodos({{1, "IPTU e ISS", 4, QStringLiteral("Tributos='IPTU','ISS'")},
                 {2, "Só ISS", 9, QStringLiteral("Tributos='ISS'")},
                 {3, "Qualquer"}});
    TEscolhaLayout escolha;
    escolha.Tributo = QStringLiteral("IPTU");
    escolha.Preencher(1);
    const QStringList lista = Descricoes(escolha.Lista());
    EXPECT_TRUE(lista.contains(QStringLiteral("IPTU e ISS")));
    EXPECT_TRUE(lista.contains(QStringLiteral("Qualquer")));
    EXPECT_FALSE(lista.contains(QStringLiteral("Só ISS")));
    EXPECT_EQ(Descricoes(escolha.Layouts()), (QStringList{QStringLiteral("IPTU e ISS"), QStringLiteral("Qualquer")}));
}

// A layout whose list of allowed users names others only is hidden from a
// normal user and offered to a system administrator. PostgreSQL compares
// the packet ignoring letter case; Firebird's collation tells case.
TEST_P(EscolhaLayout, UsuariosPermitidos)
{
    const QString outros = PacoteUsuarios({{13, QStringLiteral("ana"), QStringLiteral("Ana")}});
    const QString comEle = PacoteUsuarios({{13, QStringLiteral("ana"), QStringLiteral("Ana")},
                                           {12, QStringLiteral("joao"), QStringLiteral("João")}});
    GravarTodos({{1, "Aberto"}, {2, "De outros", 0, {}, outros}, {3, "Com ele", 0, {}, comEle},
                 {4, "Minúsculas", 0, {}, QStringLiteral("<ROW id_usuario=\"12\"/>")}});

    // The pattern is bound, its "_" escaped.
    EXPECT_EQ(PadraoUsuarioPermitido(12), QStringLiteral("%ID\\_USUARIO=\"12\"%"));
    EXPECT_EQ(CondicaoUsuariosPermitidos(TDialeto::DaConexao(AliasPadrao), false).contains(QStringLiteral(" ilike ")),
              Postgres());

    TEscolhaLayout escolha;
    escolha.Preencher(1);
    const QStringList esperado = Postgres()
                                     ? QStringList{QStringLiteral("Aberto"), QStringLiteral("Com ele"), QStringLiteral("Minúsculas")}
                                     : QStringList{QStringLiteral("Aberto"), QStringLiteral("Com ele")};
    EXPECT_EQ(Descricoes(escolha.Lista()), esperado);

    escolha.Administrador = true;
    escolha.Preencher(1);
    EXPECT_EQ(escolha.Lista().size(), 4);
}

// The certificate filter: the layout's module and document type must fit
// the certificate the caller prints.
TEST_P(EscolhaLayout, FiltroDeCertidao)
{
    Banco().Executar(QStringLiteral("insert into UVE_DOCUMENTOS_TIPO (REFERENCIAL, TABELA, DESCRICAO) values "
                                    "(31, 0, 'CP - Certidão Positiva')"));
    Banco().Executar(QStringLiteral("insert into UVE_DOCUMENTOS_TIPO (REFERENCIAL, TABELA, DESCRICAO) values "
                                    "(32, 0, 'CPN - Certidão Positiva com Efeito de Negativa')"));
    GravarTodos({{1, "Módulo 3", 0, QStringLiteral("Modulo=3")},
                 {2, "Módulo 4", 0, QStringLiteral("Modulo=4")},
                 {3, "Positiva", 0, QStringLiteral("FiltroRel=31")},
                 {4, "Positiva com efeito", 0, QStringLiteral("FiltroRel=32")},
                 {5, "Tipo inexistente", 0, QStringLiteral("FiltroRel=99")},
                 {6, "Livre"}});
    struct Caso {
        const char *nome;
        int modulo;
        const char *tipoCert;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"sem filtro", 0, "", {"Livre", "Módulo 3", "Módulo 4", "Positiva", "Positiva com efeito", "Tipo inexistente"}},
        {"módulo 3", 3, "", {"Livre", "Módulo 3", "Positiva", "Positiva com efeito", "Tipo inexistente"}},
        {"certidão CP", 0, "CP", {"Livre", "Módulo 3", "Módulo 4", "Positiva"}},
        {"certidão CPN", 0, "CPN", {"Livre", "Módulo 3", "Módulo 4", "Positiva com efeito"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TEscolhaLayout escolha;
        escolha.ModuloCertidao = c.modulo;
        escolha.TipoCert = QString::fromUtf8(c.tipoCert);
        escolha.Preencher(1);
        EXPECT_EQ(Descricoes(escolha.Lista()), c.esperado);
        // The query itself is not filtered by certificate.
        EXPECT_EQ(escolha.Layouts().size(), 6);
    }
}

// A database older than the counters and the allowed users: the chooser's
// first query fails, the columns are created and the list still comes.
TEST_P(EscolhaLayout, BancoSemContadoresGanhaAsColunas)
{
    ASSERT_FALSE(ExisteCampo(AliasPadrao, QStringLiteral("UVE_RELATORIOS_ESPECIFICOS"), QStringLiteral("NUMERO_IMPRESSAO")));
    Banco().Executar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, "
                                    "ST_RELATORIO) values (1, 'KOLT', 1, 'Antigo', 1)"));
    TEscolhaLayout escolha;
    escolha.Preencher(1);
    EXPECT_EQ(Descricoes(escolha.Lista()), QStringList{QStringLiteral("Antigo")});
    for (const char *campo : {"ULTIMA_IMPRESSAO", "NUMERO_IMPRESSAO", "XML_USUARIOS"})
        EXPECT_TRUE(ExisteCampo(AliasPadrao, QStringLiteral("UVE_RELATORIOS_ESPECIFICOS"), QLatin1String(campo))) << campo;
}

// "Imprimir" with no layout of the kind finds nothing to print, unless the
// kind or the kind chosen last is "Consulta".
TEST_P(EscolhaLayout, SemLayoutParaOTipo)
{
    GravarTodos({{1, "De outro tipo", 0, {}, {}, 2}});
    TEscolhaLayout escolha;
    escolha.Preencher(1);
    EXPECT_TRUE(escolha.Lista().isEmpty());
    EXPECT_EQ(escolha.PrimeiroDaConsulta(), -1);
    EXPECT_TRUE(escolha.SemLayout(1));
    EXPECT_FALSE(escolha.SemLayout(-1));
    escolha.Preencher(-1);
    EXPECT_FALSE(escolha.SemLayout(1));
}

// The direct-print chooser lists the active layouts of the kind, with no
// users filter, and names what keeps a print from starting.
TEST_P(EscolhaLayout, ImpressaoDireta)
{
    const QString outros = PacoteUsuarios({{13, QStringLiteral("ana"), QStringLiteral("Ana")}});
    GravarTodos({{1, "Bravo"}, {2, "Alfa", 0, {}, outros}, {3, "Inativo", 0, {}, {}, 1, 0}, {4, "Outro tipo", 0, {}, {}, 2}});
    EXPECT_EQ(Descricoes(LayoutsSemPreview(1)), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Bravo")}));

    EXPECT_TRUE(ImpedimentosImpressao(true, true).isEmpty());
    EXPECT_EQ(MensagemImpedimentos(ImpedimentosImpressao(false, false)),
              QStringLiteral("Foram encontrados os seguintes impedimentos para a impressão\n"
                             "Não existe impressora definida\nLayout para impressão não foi definido"));
    EXPECT_EQ(ImpedimentosImpressao(true, false), QStringList{QStringLiteral("Layout para impressão não foi definido")});
}

INSTANTIATE_TEST_SUITE_P(Servidores, EscolhaLayout, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
