/*
 * Runs the access reports against a test database and checks both the rows they compute and the
 * text they print. TCenarioAcessos writes the rows the reports read, and the fixture creates one
 * for each test once the database is ready and drops it before the database goes. A test writes
 * users, groups, memberships and rights strings, then either calls a row function such as
 * AcessosDoUsuario or builds a report and calls Preparar, which has to run before page texts and
 * line counts are read. The fixture's tests run once per configured server; the test of texts and
 * options needs no database.
 */
#include "AmbienteTeste.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoAcessos.h"
#include "DialogosTeste.h"
#include "Info.h"
#include "Parametros.h"
#include "Q_Rel_Acessos.h"
#include "RelatoriosAcesso.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <QDir>
#include <QMap>

// A small suite of users, groups and rights rows. Rights rows are written
// without integrity values: the reports read them as they stand. (Outside
// the anonymous namespace: the fixture below holds one.)
class TCenarioAcessos
{
public:
    // Registers UVEZ and IPTU beside KOLT, the module the fixture works in. With them in the table
    // the user test can show that a registered module adds no row by itself: JOANA has rights in
    // KOLT only, and KOLT is the only module found. Make one scenario per database, since a second
    // one would insert the same two codes again.
    explicit TCenarioAcessos(TBancoTeste &banco)
        : FBanco(banco)
    {
        FBanco.Executar(QStringLiteral(
            "insert into UVE_MODULOS (MODULO, NOME_MODULO) values ('UVEZ', 'Administração')"));
        FBanco.Executar(QStringLiteral("insert into UVE_MODULOS (MODULO, NOME_MODULO) values ('IPTU', 'IPTU')"));
    }

    void Usuario(int codigo, const QString &nome, const QString &intruso = QStringLiteral("N"),
                 const QString &nomeCompleto = QString())
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                  "values (:C, :N, :NC, :I)"));
        c.Vincular(QStringLiteral("C"), codigo);
        c.Vincular(QStringLiteral("N"), nome);
        c.Vincular(QStringLiteral("NC"), nomeCompleto.isEmpty() ? QStringLiteral("Nome de ") + nome : nomeCompleto);
        c.Vincular(QStringLiteral("I"), intruso);
        c.Executar();
    }
    // The parameter :N stands in the statement twice, so the single binding fills both the name
    // and the description.
    void Grupo(int codigo, const QString &nome)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_GRUPO_USUARIOS (CODIGO_GRUPO, NOME_GRUPO, DESCRICAO) "
                                  "values (:C, :N, :N)"));
        c.Vincular(QStringLiteral("C"), codigo);
        c.Vincular(QStringLiteral("N"), nome);
        c.Executar();
    }
    // This row is what lets a group's rights reach the user in the reports. The group's rights may
    // be written before or after it, because the reports read the tables only when they are asked
    // for rows.
    void Membro(int grupo, int usuario)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_COMPONENTES_GRUPO (CODIGO_GRUPO, CODIGO_USUARIO) values (:G, :U)"));
        c.Vincular(QStringLiteral("G"), grupo);
        c.Vincular(QStringLiteral("U"), usuario);
        c.Executar();
    }
    // Rights by position: {16, '1'}, {200, '1'} ...; other positions "0".
    void DireitosUsuario(int usuario, const QString &modulo, const QMap<int, QChar> &digitos)
    {
        Direitos(QStringLiteral("UVE_ACESSOS_USUARIO"), usuario, modulo, digitos);
    }
    void DireitosGrupo(int grupo, const QString &modulo, const QMap<int, QChar> &digitos)
    {
        Direitos(QStringLiteral("UVE_ACESSOS_GRUPO"), grupo, modulo, digitos);
    }
    void Sessao(int id, int usuario, const QString &modulo, const QDateTime &login)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_SESSOES (ID_SESSAO, ID_USUARIO, MODULO, DT_LOGIN, DT_LASTSEEN, "
                                  "STATUS) values (:ID, :U, :M, :L, :L2, 0)"));
        c.Vincular(QStringLiteral("ID"), id);
        c.Vincular(QStringLiteral("U"), usuario);
        c.Vincular(QStringLiteral("M"), modulo);
        c.Vincular(QStringLiteral("L"), login);
        c.Vincular(QStringLiteral("L2"), login);
        c.Executar();
    }
    // Having such a row is what separates a user who has entered before from one who never did.
    // The module report test writes it for user 30 alone; the date itself is compared nowhere.
    void UltimoAcesso(int usuario)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_USUARIOS_LOG_ACESSO (ID_USUARIO, DATA_ULTIMO_ACESSO) "
                                  "values (:U, :D)"));
        c.Vincular(QStringLiteral("U"), usuario);
        c.Vincular(QStringLiteral("D"), QDateTime(QDate(2024, 5, 2), QTime(8, 0)));
        c.Executar();
    }

private:
    // Turns the map into the rights string, where position p is the character at index p - 1. For
    // {{16, '9'}, {20, '1'}} the string has 20 characters, index 15 becomes 9, index 19 becomes 1
    // and the rest stay 0. Keys must be 1 or more, since key 0 would point before the string. The
    // table name is joined into the SQL because a name cannot be bound as a parameter.
    void Direitos(const QString &tabela, int codigo, const QString &modulo, const QMap<int, QChar> &digitos)
    {
        // Short strings on purpose: positions past the end read as "0".
        const int tamanho = digitos.isEmpty() ? 10 : std::max(10, digitos.lastKey());
        // QMap keeps its keys sorted, so the last key is the highest and the writes below stay
        // inside the string. An empty map has no last key, which is why it is tested for first and
        // gives ten zeros.
        QString acessos(tamanho, u'0');
        for (auto d = digitos.begin(); d != digitos.end(); ++d)
            acessos[d.key() - 1] = d.value();
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into ") + tabela
                   + QStringLiteral(" (CODIGO, MODULO, ACESSOS, BLOQUEADO) values (:C, :M, :A, 'N')"));
        c.Vincular(QStringLiteral("C"), codigo);
        c.Vincular(QStringLiteral("M"), modulo);
        c.Vincular(QStringLiteral("A"), acessos);
        c.Executar();
    }

    // Only the constructor uses it; the other methods open a TConsulta on AliasPadrao. As a
    // reference it ties the scenario's life to the database, so the scenario has to be destroyed
    // first.
    TBancoTeste &FBanco;
};

namespace {

// Finds the row of one position of one module. The default user 0 fits the rows of the user and
// group reports, which leave IdUsuario at zero; for the module report the user's code must be
// given. The pointer goes into the list passed in, so it is good only while that list lives
// unchanged.
const TLinhaRelatorioAcesso *Linha(const QList<TLinhaRelatorioAcesso> &linhas, const QString &modulo, int posicao,
                                   int usuario = 0)
{
    for (const TLinhaRelatorioAcesso &linha : linhas)
        if (linha.Modulo == modulo && linha.IdAcesso == posicao && linha.IdUsuario == usuario)
            return &linha;
    return nullptr;
}

// A missing row gives the text "<sem linha>" instead of a null access, so a comparison fails with
// a readable difference and the test goes on.
QStringList Explicacao(const TLinhaRelatorioAcesso *linha)
{
    return linha ? LinhasExplicacao(linha->DsAcesso) : QStringList{QStringLiteral("<sem linha>")};
}

QSet<QString> Modulos(const QList<TLinhaRelatorioAcesso> &linhas)
{
    QSet<QString> modulos;
    for (const TLinhaRelatorioAcesso &linha : linhas)
        modulos.insert(linha.Modulo);
    return modulos;
}

// Counts distinct positions through a set, so a position that stands on more than one catalogue
// line counts once. The tests compare this with the number of report rows, which proves one row
// per position without fixing the size of the catalogue.
int PosicoesNoCatalogo(const QString &modulo)
{
    QSet<int> posicoes;
    for (const QString &linha : PREENCHERACESSO(modulo))
        posicoes.insert(PosicaoDaLinha(linha));
    return posicoes.size();
}

// Joins the texts of the pages with line breaks. A search in the result matches part of a text,
// whereas a search in a page's QStringList matches only a whole entry; the tests use both, so take
// care when changing one for the other.
QString TodosOsTextos(const TRelatorioBandas &relatorio)
{
    QStringList textos;
    for (const QStringList &pagina : relatorio.TextosDasPaginas())
        textos += pagina;
    return textos.join(u'\n');
}

// Keeps a printed report where a person can look at it, one file for each
// server (the two runs may print at the same time).
void GuardarPdf(TRelatorioBandas &relatorio, const QString &nome, bool postgres)
{
    const QString arquivo = nome + (postgres ? QStringLiteral("_pg.pdf") : QStringLiteral("_fb.pdf"));
    // The callers have run Preparar on the report before they come here.
    relatorio.SalvarPDF(QDir(PastaImagensTeste()).filePath(arquivo));
}

} // namespace

// ---- Texts and options

TEST(TextosRelatoriosAcesso, OpcoesValoresEStatus)
{
    struct Caso
    {
        const char *opcao;
        bool sim, nao, restringir;
        const char *texto;
    };
    // A restricted key counts as no access: option N takes it, option S does not, and T takes all
    // three values. An unknown option such as X accepts nothing and has an empty text, so it leads
    // to an empty report rather than a full one.
    const Caso casos[] = {
        {"T", true, true, true, "Todos"},
        {"S", true, false, false, "Com Acesso"},
        {"N", false, true, true, "Sem Acesso"},
        {"X", false, false, false, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.opcao);
        const QString opcao = QString::fromLatin1(c.opcao);
        EXPECT_EQ(OpcaoAceitaAcesso(opcao, ValorAcessoSim), c.sim);
        EXPECT_EQ(OpcaoAceitaAcesso(opcao, ValorAcessoNao), c.nao);
        EXPECT_EQ(OpcaoAceitaAcesso(opcao, ValorAcessoRestringir), c.restringir);
        EXPECT_EQ(TextoOpcaoAcessos(opcao), QString::fromUtf8(c.texto));
    }
    EXPECT_EQ(TextoValorAcesso(ValorAcessoRestringir), QStringLiteral("Restringir"));
    EXPECT_EQ(TextoStatusUsuario(QStringLiteral("R")), QStringLiteral("Bloqueado pelo RH"));
    EXPECT_EQ(TextoStatusUsuario(QStringLiteral("F")), QStringLiteral("Inativo"));
    // Three flags are set, yet four codes come back. F is among them, the code that reads
    // "Inativo" just above, while S is left out with the third flag. The order of the codes is
    // compared too.
    EXPECT_EQ(StatusSelecionados(true, true, false, true),
              (QStringList{QStringLiteral("N"), QStringLiteral("I"), QStringLiteral("F"), QStringLiteral("R")}));
    EXPECT_TRUE(StatusSelecionados(false, false, false, false).isEmpty());
    // Positions reach no SQL text: only numbers from 1 to 255 count.
    EXPECT_EQ(PosicoesDaLista(QStringLiteral("200, 16, x'; drop, 0, 256, 16, 17")), (QList<int>{16, 17, 200}));
}

// ---- Rows of the reports

class RelatoriosAcesso : public TesteBanco
{
protected:
    // The base class goes first because Banco() is needed for the scenario. Info is global, so it
    // is copied before Modulo is changed, and the copy is what TearDown puts back.
    void SetUp() override
    {
        TesteBanco::SetUp();
        FInfoSalvo = Info;
        Info.Modulo = QStringLiteral("KOLT");
        cenario = std::make_unique<TCenarioAcessos>(Banco());
    }
    // Undoes SetUp in reverse: the scenario holds a reference to the database and has to go before
    // the base class closes it.
    void TearDown() override
    {
        cenario.reset();
        Info = FInfoSalvo;
        TesteBanco::TearDown();
    }

    // A pointer because the scenario can be built only after the base SetUp has made the database,
    // later than the fixture's own constructor.
    std::unique_ptr<TCenarioAcessos> cenario;

private:
    decltype(Info) FInfoSalvo;
};

// One user gets each kind of source. In KOLT position 16 is restricted by group 1 and granted by
// group 2, 17 is granted by the user's own row, 20 is restricted by that row and granted by both
// groups, and 18 has no source. A single 9 outweighs any number of 1s here, whether it comes from
// the user or from a group.
TEST_P(RelatoriosAcesso, UsuarioExplicaCadaFonte)
{
    cenario->Usuario(10, QStringLiteral("JOANA"));
    cenario->Grupo(1, QStringLiteral("Arrecadação"));
    cenario->Grupo(2, QStringLiteral("Fiscalização"));
    cenario->Membro(1, 10);
    cenario->Membro(2, 10);
    cenario->DireitosGrupo(1, QStringLiteral("KOLT"), {{16, u'9'}, {20, u'1'}});
    cenario->DireitosGrupo(2, QStringLiteral("KOLT"), {{16, u'1'}, {20, u'1'}});
    cenario->DireitosUsuario(10, QStringLiteral("KOLT"), {{17, u'1'}, {20, u'9'}});

    const QList<TLinhaRelatorioAcesso> todas = AcessosDoUsuario(10, QStringLiteral("T"));
    // No source in the administration module, nor in a module without a
    // catalogue: KOLT alone, every position of its catalogue.
    EXPECT_EQ(Modulos(todas), QSet<QString>{QStringLiteral("KOLT")});
    // Option T gives a row for each catalogue position, also for those no rights row mentions, so
    // the count has to equal the catalogue's.
    EXPECT_EQ(todas.size(), PosicoesNoCatalogo(QStringLiteral("KOLT")));
    EXPECT_EQ(Linha(todas, QStringLiteral("KOLT"), 54), nullptr) << "054 is not in the catalogue";

    const TLinhaRelatorioAcesso *restrita = Linha(todas, QStringLiteral("KOLT"), 16);
    ASSERT_NE(restrita, nullptr);
    EXPECT_EQ(restrita->Acesso, ValorAcessoRestringir);
    EXPECT_EQ(restrita->NomeAcesso, QStringLiteral("Cadastro da Dívida: Consultar"));
    // Restrictions are listed before grants, so the first line gives the reason for the result.
    // The grant that lost is still named.
    EXPECT_EQ(Explicacao(restrita), (QStringList{QStringLiteral("Restringido pelo grupo Arrecadação"),
                                                 QStringLiteral("Concedido pelo grupo Fiscalização")}));
    EXPECT_TRUE(restrita->DsAcesso.endsWith(u'\r'));

    const TLinhaRelatorioAcesso *direta = Linha(todas, QStringLiteral("KOLT"), 17);
    ASSERT_NE(direta, nullptr);
    EXPECT_EQ(direta->Acesso, ValorAcessoSim);
    // The trailing space belongs to the text: the user's own rights have no group name to put
    // after it.
    EXPECT_EQ(Explicacao(direta), QStringList{QStringLiteral("Concedido pelo módulo ")});

    const TLinhaRelatorioAcesso *vetada = Linha(todas, QStringLiteral("KOLT"), 20);
    ASSERT_NE(vetada, nullptr);
    EXPECT_EQ(vetada->Acesso, ValorAcessoRestringir);
    // The user's own 9 comes first, then the two grants, in the order of the groups.
    EXPECT_EQ(Explicacao(vetada), (QStringList{QStringLiteral("Restringido pelo módulo "),
                                               QStringLiteral("Concedido pelo grupo Arrecadação"),
                                               QStringLiteral("Concedido pelo grupo Fiscalização")}));

    const TLinhaRelatorioAcesso *nada = Linha(todas, QStringLiteral("KOLT"), 18);
    ASSERT_NE(nada, nullptr);
    EXPECT_EQ(nada->Acesso, ValorAcessoNao);
    EXPECT_EQ(Explicacao(nada), QStringList{QStringLiteral("Sem acesso")});

    // The restricted key is listed under "Sem Acesso", not "Com Acesso".
    EXPECT_EQ(Linha(AcessosDoUsuario(10, QStringLiteral("S")), QStringLiteral("KOLT"), 16), nullptr);
    EXPECT_NE(Linha(AcessosDoUsuario(10, QStringLiteral("S")), QStringLiteral("KOLT"), 17), nullptr);
    EXPECT_NE(Linha(AcessosDoUsuario(10, QStringLiteral("N")), QStringLiteral("KOLT"), 16), nullptr);
    // An unknown option is no error; it simply selects no row.
    EXPECT_TRUE(AcessosDoUsuario(10, QStringLiteral("?")).isEmpty());
}

TEST_P(RelatoriosAcesso, SupervisoesDoUsuario)
{
    // A suite supervisor holds every key of every module, also where a row
    // restricts it, as the rights component decides at login.
    cenario->Usuario(11, QStringLiteral("SUPER"));
    // Position 201 in the administration module makes a suite supervisor, and position 200 in a
    // module makes a supervisor of that module. The scenario writes a string of 201 characters
    // here, with the 1 at its end.
    cenario->DireitosUsuario(11, QStringLiteral("UVEZ"), {{201, u'1'}});
    cenario->DireitosUsuario(11, QStringLiteral("KOLT"), {{16, u'9'}});
    const QList<TLinhaRelatorioAcesso> suite = AcessosDoUsuario(11, QStringLiteral("T"));
    EXPECT_EQ(Modulos(suite), (QSet<QString>{QStringLiteral("KOLT"), QStringLiteral("UVEZ")}));
    EXPECT_EQ(suite.size(), PosicoesNoCatalogo(QStringLiteral("KOLT")) + PosicoesNoCatalogo(QStringLiteral("UVEZ")));
    for (const TLinhaRelatorioAcesso &linha : suite) {
        SCOPED_TRACE(linha.Modulo.toStdString() + " " + std::to_string(linha.IdAcesso));
        EXPECT_EQ(linha.Acesso, ValorAcessoSim);
        // Supervision is the first explanation line of each row; further lines may follow, as the
        // restricted position 16 shows next.
        EXPECT_EQ(Explicacao(&linha).value(0), QStringLiteral("Supervisor do Korvane"));
    }
    EXPECT_EQ(Explicacao(Linha(suite, QStringLiteral("KOLT"), 16)),
              (QStringList{QStringLiteral("Supervisor do Korvane"), QStringLiteral("Restringido pelo módulo ")}));
    // Printed over several pages, each module under its heading.
    TQ_Rel_AcessoUsuario relatorio(11, QStringLiteral("SUPER"), true, QStringLiteral("T"), QStringLiteral("Ativo"),
                                   QStringLiteral("Supervisor"));
    // Preparar returns the number of pages. More than one is needed here, or the check of the
    // repeated module heading would prove nothing.
    EXPECT_GT(relatorio.Preparar(), 1);
    EXPECT_EQ(relatorio.LinhasImpressas(), suite.size());
    // A module that goes on to another page is headed again there.
    for (const QStringList &pagina : relatorio.TextosDasPaginas()) {
        // The module heading is demanded only on pages that hold access rows. A page without any,
        // such as one with nothing but the closing block, has no module to name.
        if (pagina.contains(QStringLiteral("Supervisor do Korvane"))) {
            EXPECT_TRUE(pagina.contains(QStringLiteral("Módulo:")));
        }
    }
    GuardarPdf(relatorio, QStringLiteral("relatorio_acesso_supervisor"), Postgres());

    // Module supervision through a group grants what no row restricts.
    cenario->Usuario(12, QStringLiteral("CHEFE"));
    cenario->Grupo(3, QStringLiteral("Chefia"));
    cenario->Membro(3, 12);
    // Position 200 comes from the group and the 9 at position 16 from the user's own row.
    // Supervision of a module gives way to a restriction, unlike suite supervision above: 17 is
    // granted, 16 is restricted.
    cenario->DireitosGrupo(3, QStringLiteral("KOLT"), {{200, u'1'}});
    cenario->DireitosUsuario(12, QStringLiteral("KOLT"), {{16, u'9'}});
    const QList<TLinhaRelatorioAcesso> modulo = AcessosDoUsuario(12, QStringLiteral("T"));
    EXPECT_EQ(Linha(modulo, QStringLiteral("KOLT"), 17)->Acesso, ValorAcessoSim);
    EXPECT_EQ(Explicacao(Linha(modulo, QStringLiteral("KOLT"), 17)),
              QStringList{QStringLiteral("Supervisor do módulo pelo grupo Chefia")});
    EXPECT_EQ(Linha(modulo, QStringLiteral("KOLT"), 16)->Acesso, ValorAcessoRestringir);
}

TEST_P(RelatoriosAcesso, GrupoComMembrosESupervisaoPorModulo)
{
    // ZECA is written before ANA in both tables and has the higher code, so finding ANA first
    // shows that the members are sorted by name and not by code or by order of insertion.
    cenario->Grupo(4, QStringLiteral("Procuradoria"));
    cenario->Usuario(21, QStringLiteral("ZECA"), QStringLiteral("S"));
    cenario->Usuario(20, QStringLiteral("ANA"));
    cenario->Membro(4, 21);
    cenario->Membro(4, 20);
    // Supervision of the administration module only; in KOLT a grant and a
    // restriction.
    cenario->DireitosGrupo(4, QStringLiteral("UVEZ"), {{200, u'1'}});
    // Of the KOLT positions, 16 is granted, 17 restricted and the others untouched, while UVEZ is
    // held whole through supervision. The expected counts below follow from this.
    cenario->DireitosGrupo(4, QStringLiteral("KOLT"), {{16, u'1'}, {17, u'9'}});

    const QList<TMembroGrupo> membros = MembrosDoGrupo(4);
    ASSERT_EQ(membros.size(), 2);
    EXPECT_EQ(membros.at(0).Usuario, QStringLiteral("ANA"));
    EXPECT_EQ(membros.at(1).Status, QStringLiteral("Bloqueado"));

    const QList<TLinhaRelatorioAcesso> linhas = AcessosDoGrupo(4, QStringLiteral("T"));
    EXPECT_EQ(linhas.size(), PosicoesNoCatalogo(QStringLiteral("KOLT")) + PosicoesNoCatalogo(QStringLiteral("UVEZ")));
    EXPECT_EQ(linhas.first().Modulo, QStringLiteral("KOLT")) << "modules in code order";
    // The group is not named in its own report, so the text ends with the space where the user
    // report puts a name.
    EXPECT_EQ(Explicacao(Linha(linhas, QStringLiteral("KOLT"), 16)),
              QStringList{QStringLiteral("Concedido pelo grupo ")});
    EXPECT_EQ(Linha(linhas, QStringLiteral("KOLT"), 17)->Acesso, ValorAcessoRestringir);
    // A position without any source has an empty explanation here; the text "Sem acesso" belongs
    // to the user report.
    EXPECT_TRUE(Linha(linhas, QStringLiteral("KOLT"), 18)->DsAcesso.isEmpty());
    EXPECT_EQ(Linha(linhas, QStringLiteral("KOLT"), 18)->Acesso, ValorAcessoNao);
    const TLinhaRelatorioAcesso *administracao = Linha(linhas, QStringLiteral("UVEZ"), 171);
    ASSERT_NE(administracao, nullptr);
    EXPECT_EQ(administracao->Acesso, ValorAcessoSim);
    EXPECT_EQ(Explicacao(administracao), QStringList{QStringLiteral("Grupo com supervisão do módulo")});

    // With option S the rows are the whole UVEZ catalogue plus position 16 of KOLT. The restricted
    // 17 does not count as access.
    EXPECT_EQ(AcessosDoGrupo(4, QStringLiteral("S")).size(), PosicoesNoCatalogo(QStringLiteral("UVEZ")) + 1);
}

TEST_P(RelatoriosAcesso, ModuloPorStatusEPrimeiroAcesso)
{
    // The users differ in status, in where the right comes from and in whether they have entered.
    // 30, 32 and 34 hold position 16 themselves, 31 and 33 through group 5, and 35 has rights in
    // IPTU only and must not appear. Only 30 has a last access.
    cenario->Usuario(30, QStringLiteral("ATIVO_ENTROU"));
    cenario->Usuario(31, QStringLiteral("ATIVO_NUNCA"), QStringLiteral("N"),
                     QStringLiteral("MARIA APARECIDA DOS SANTOS WANDERLEY MM"));
    cenario->Usuario(32, QStringLiteral("INATIVO"), QStringLiteral("I"));
    cenario->Usuario(33, QStringLiteral("TROCA_NUNCA"), QStringLiteral("F"));
    cenario->Usuario(34, QStringLiteral("BLOQUEADO"), QStringLiteral("S"));
    cenario->Usuario(35, QStringLiteral("OUTRO_MODULO"));
    cenario->UltimoAcesso(30);
    cenario->Grupo(5, QStringLiteral("Dívida"));
    for (int u : {30, 32, 34})
        cenario->DireitosUsuario(u, QStringLiteral("KOLT"), {{16, u'1'}});
    for (int u : {31, 33})
        cenario->Membro(5, u);
    cenario->DireitosGrupo(5, QStringLiteral("KOLT"), {{16, u'1'}});
    cenario->DireitosUsuario(35, QStringLiteral("IPTU"), {{16, u'1'}});

    struct Caso
    {
        const char *nome;
        TOpcoesStatus status;
        QList<int> usuarios;
        QSet<int> semPrimeiroAcesso;
    };
    // Users are expected in login order, so BLOQUEADO (34) comes before INATIVO (32) and
    // TROCA_NUNCA (33). The first access option adds users who never entered, but only those with
    // status N or F: 32 and 34 have no last access either and stay out. With the option off the
    // set stays empty, even though 31 never entered.
    const Caso casos[] = {
        {"ativos", {{QStringLiteral("N")}, false}, {30, 31}, {}},
        {"so primeiro acesso", {{}, true}, {31, 33}, {31, 33}},
        {"ativos e primeiro acesso", {{QStringLiteral("N")}, true}, {30, 31, 33}, {31, 33}},
        {"inativos e bloqueados", {{QStringLiteral("I"), QStringLiteral("F"), QStringLiteral("S")}, false},
         {34, 32, 33}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Option S keeps one row per user, the one for position 16, so the user codes can be
        // compared as a plain list.
        const TAcessosModulo acessos = AcessosDoModulo(QStringLiteral("KOLT"), c.status, QStringLiteral("S"));
        QList<int> usuarios;
        for (const TLinhaRelatorioAcesso &linha : acessos.Linhas) {
            EXPECT_EQ(linha.IdAcesso, 16);
            usuarios.append(linha.IdUsuario);
        }
        EXPECT_EQ(usuarios, c.usuarios) << "one row each, by login";
        EXPECT_EQ(acessos.SemPrimeiroAcesso, c.semPrimeiroAcesso);
    }
    // Without the "Sem acesso" text of the user report.
    const TAcessosModulo todos = AcessosDoModulo(QStringLiteral("KOLT"), {{QStringLiteral("N")}, false},
                                                 QStringLiteral("T"));
    EXPECT_TRUE(Linha(todos.Linhas, QStringLiteral("KOLT"), 17, 30)->DsAcesso.isEmpty());
    EXPECT_EQ(Linha(todos.Linhas, QStringLiteral("KOLT"), 16, 31)->StUsuario, QStringLiteral("N"));

    // Printed: a band per user with his status, always signed.
    TQ_Rel_AcessoModulo relatorio(QStringLiteral("KOLT"), QStringLiteral("Dívida Ativa"), true, QStringLiteral("S"),
                                  {{QStringLiteral("N")}, true});
    relatorio.Preparar();
    EXPECT_EQ(relatorio.ReportTitle, QStringLiteral("Usuários e Acessos de Grupo [Com Acesso]"));
    // Users 30, 31 and 33 are printed with one key each: the first two are active, and 33 comes in
    // through the first access option.
    EXPECT_EQ(relatorio.LinhasImpressas(), 3);
    // The whole report is looked for on the first page, and each text must be an entry of its own.
    // The long name therefore has to be printed uncut and in one piece.
    const QStringList pagina = relatorio.TextosDasPaginas().value(0);
    for (const char *esperado :
         {"KOLT - Dívida Ativa", "ATIVO_ENTROU", "Ativo", "ATIVO_NUNCA", "MARIA APARECIDA DOS SANTOS WANDERLEY MM",
          "Sem Primeiro Acesso", "Concedido pelo módulo ", "Concedido pelo grupo Dívida", "Chefia Imediata"})
        EXPECT_TRUE(pagina.contains(QString::fromUtf8(esperado))) << esperado;
    GuardarPdf(relatorio, QStringLiteral("relatorio_acesso_modulo"), Postgres());
}

TEST_P(RelatoriosAcesso, UsuariosPorAcessoEOrigens)
{
    const int consultar = 16;
    // The name ends in a space, and group 6 has a lower code than group 7. The expected "Grupos
    // Grupo A e Grupo B" shows that names are trimmed and sorted by name, not by code.
    cenario->Grupo(6, QStringLiteral("Grupo B "));
    cenario->Grupo(7, QStringLiteral("Grupo A"));
    cenario->Grupo(8, QStringLiteral("Supervisores"));
    // Describes one user: own digits in KOLT, groups, own digits in UVEZ, and the origin the
    // report should print. A map or list left empty writes no row.
    struct Caso
    {
        int codigo;
        const char *nome;
        const char *intruso;
        QMap<int, QChar> proprios;
        QList<int> grupos;
        QMap<int, QChar> administracao;
        const char *origem;   // "" when not listed
    };
    // Group 6 grants the key, group 7 grants it too (or restricts it where
    // noted by the fixture below).
    const Caso casos[] = {
        {40, "DIRETO", "N", {{consultar, u'1'}}, {}, {}, "Direto"},
        {41, "UM_GRUPO", "N", {}, {6}, {}, "Grupo Grupo B"},
        {42, "DOIS_GRUPOS", "N", {}, {6, 7}, {}, "Grupos Grupo A e Grupo B"},
        {43, "DIRETO_GRUPO", "N", {{consultar, u'1'}}, {6}, {}, "Direto e grupo Grupo B"},
        {44, "SUPER_SUITE", "N", {}, {}, {{201, u'1'}}, "Supervisor do Korvane"},
        {45, "SUPER_MOD", "N", {{200, u'1'}, {consultar, u'1'}}, {}, {}, "Supervisor do módulo e direto"},
        {46, "VETO_DIRETO", "N", {{consultar, u'9'}}, {6}, {}, ""},
        {47, "INATIVO", "I", {{consultar, u'1'}}, {}, {}, ""},
        {48, "TROCA_SENHA", "F", {{consultar, u'1'}}, {}, {}, ""},
        // Listed like anyone: no login name is set apart.
        {1, "ADMINISTRADOR", "N", {{consultar, u'1'}}, {}, {}, "Supervisor do Korvane e direto"},
        {49, "SUITE_VETO", "N", {{consultar, u'9'}}, {}, {{201, u'1'}}, "Supervisor do Korvane"},
        {50, "SEM_NADA", "N", {{17, u'1'}}, {}, {}, ""},
        // Module supervision by a group holds the key, as it does at login.
        {52, "SUPER_MOD_GRUPO", "N", {}, {8}, {}, "Supervisor do módulo"},
        {53, "SUPGRUPO_VETO", "N", {{consultar, u'9'}}, {8}, {}, ""},
    };
    // User 1 already exists in the test database, so it is not inserted below, only made active;
    // otherwise its status could keep it off the list. Its suite supervision needs no digits from
    // this test.
    Banco().Executar(QStringLiteral("update UVE_USUARIOS set INTRUSO = 'N' where CODIGO_USUARIO = 1"));
    for (const Caso &c : casos) {
        if (c.codigo != 1)
            cenario->Usuario(c.codigo, QString::fromLatin1(c.nome), QString::fromLatin1(c.intruso),
                             QStringLiteral("Nome %1").arg(c.codigo));
        if (!c.proprios.isEmpty())
            cenario->DireitosUsuario(c.codigo, QStringLiteral("KOLT"), c.proprios);
        if (!c.administracao.isEmpty())
            cenario->DireitosUsuario(c.codigo, QStringLiteral("UVEZ"), c.administracao);
        for (int g : c.grupos)
            cenario->Membro(g, c.codigo);
    }
    // Group 6 grants position 16, group 7 grants 16 but restricts 17, and group 8 supervises the
    // module. User 52 therefore holds 16 through group 8, while user 53 loses it to his own 9.
    cenario->DireitosGrupo(6, QStringLiteral("KOLT"), {{consultar, u'1'}});
    cenario->DireitosGrupo(7, QStringLiteral("KOLT"), {{consultar, u'1'}, {17, u'9'}});
    cenario->DireitosGrupo(8, QStringLiteral("KOLT"), {{200, u'1'}});

    // Users who are not listed are missing from the map. Asking for them gives a null string,
    // which compares equal to the empty origin of their case.
    QMap<int, QString> origens;
    for (const TLinhaUsuarioPorAcesso &linha : UsuariosPorAcesso({consultar}, QStringLiteral("KOLT"))) {
        EXPECT_EQ(linha.DsAcesso, QStringLiteral("Cadastro da Dívida: Consultar"));
        origens.insert(linha.IdUsuario, linha.Origem);
    }
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(origens.value(c.codigo), QString::fromUtf8(c.origem));
    }

    // A group's "9" takes the key away from a member whom another row
    // grants it.
    cenario->Usuario(51, QStringLiteral("VETO_GRUPO"));
    cenario->DireitosUsuario(51, QStringLiteral("KOLT"), {{17, u'1'}});
    cenario->Membro(7, 51);
    // User 51 holds 17 by his own row, but group 7 restricts it, so he is left out. User 50 has
    // the same own grant and no group, and stays.
    const QList<TLinhaUsuarioPorAcesso> posicao17 = UsuariosPorAcesso({17}, QStringLiteral("KOLT"));
    QList<int> codigos;
    for (const TLinhaUsuarioPorAcesso &linha : posicao17)
        codigos.append(linha.IdUsuario);
    EXPECT_FALSE(codigos.contains(51));
    EXPECT_TRUE(codigos.contains(50));
}

// ---- Printed reports

TEST_P(RelatoriosAcesso, RelatorioDoUsuarioImpresso)
{
    TDialogosTeste dialogos;
    cenario->Usuario(10, QStringLiteral("JOANA"));
    cenario->Grupo(1, QStringLiteral("Arrecadação"));
    cenario->Grupo(2, QStringLiteral("Fiscalização"));
    cenario->Membro(1, 10);
    cenario->Membro(2, 10);
    cenario->DireitosGrupo(1, QStringLiteral("KOLT"), {{16, u'9'}});
    cenario->DireitosGrupo(2, QStringLiteral("KOLT"), {{16, u'1'}});
    cenario->DireitosUsuario(10, QStringLiteral("KOLT"), {{17, u'1'}});

    // Option N lists what the user lacks, restricted keys included: 16 appears as "Restringir",
    // while the granted 17 is the one position left out. That gives the catalogue's count minus
    // one.
    TQ_Rel_AcessoUsuario relatorio(10, QStringLiteral("JOANA"), true, QStringLiteral("N"), QStringLiteral("Ativo"),
                                   QStringLiteral("Joana da Silva"));
    relatorio.Preparar();
    const QString textos = TodosOsTextos(relatorio);
    EXPECT_EQ(relatorio.ReportTitle, QStringLiteral("Acessos por Usuário [Sem Acesso]"));
    for (const char *esperado : {"Código:", "Joana da Silva", "Módulo:", "KOLT", "Cadastro da Dívida: Consultar",
                                 "Restringir", "016", "Restringido pelo grupo Arrecadação",
                                 "Concedido pelo grupo Fiscalização", "Sem acesso",
                                 "Declaro estar ciente de meus acessos aos sistemas acima descritos:",
                                 "Chefia Imediata", "Subsecretário", "Registro(s) Impresso(s)"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(textos.contains(QStringLiteral("Concedido pelo módulo"))) << "the granted key is not listed";
    EXPECT_EQ(relatorio.LinhasImpressas(), PosicoesNoCatalogo(QStringLiteral("KOLT")) - 1);
    // The total is looked for as an entry of its own on the last page, where the closing band
    // prints it.
    EXPECT_TRUE(relatorio.TextosDasPaginas().last().contains(QString::number(relatorio.LinhasImpressas())));
    GuardarPdf(relatorio, QStringLiteral("relatorio_acesso_usuario"), Postgres());

    // ASSACESS of the administration module "N": no signature block.
    ASSERT_TRUE(NovoParametro(QStringLiteral("UVEZ"), QStringLiteral("ASSACESS"), QStringLiteral("ASSACESS"),
                              QStringLiteral("C"), 1, 0, QStringLiteral("N"), QStringLiteral("S"), QString(),
                              QString(), QString(), QString()));
    // A second report is built after the parameter was written. It takes option S without details,
    // so position 17 is its only line and no explanation is printed.
    TQ_Rel_AcessoUsuario semAssinatura(10, QStringLiteral("JOANA"), false, QStringLiteral("S"),
                                       QStringLiteral("Ativo"), QStringLiteral("Joana da Silva"));
    semAssinatura.Preparar();
    const QString textosSem = TodosOsTextos(semAssinatura);
    EXPECT_FALSE(textosSem.contains(QStringLiteral("Chefia Imediata")));
    EXPECT_FALSE(textosSem.contains(QStringLiteral("Concedido pelo módulo"))) << "not detailed";
    EXPECT_EQ(semAssinatura.LinhasImpressas(), 1);
}

TEST_P(RelatoriosAcesso, RelatorioDoGrupoPedeOParametroDoModulo)
{
    TDialogosTeste dialogos;
    cenario->Grupo(4, QStringLiteral("Procuradoria"));
    cenario->Usuario(20, QStringLiteral("ANA"));
    cenario->Membro(4, 20);
    cenario->DireitosGrupo(4, QStringLiteral("KOLT"), {{16, u'1'}});

    // The constructor already settles whether the report is signed, so writing the parameter later
    // would not change this object. That is why a second report is built further down.
    TQ_Rel_AcessoGrupo semParametro(4, QStringLiteral("Procuradoria"), true, QStringLiteral("S"));
    EXPECT_FALSE(semParametro.ExibirAssinatura);
    EXPECT_TRUE(dialogos.mensagens.isEmpty()) << "the printing window tells the parameter is missing";

    ASSERT_TRUE(NovoParametro(QStringLiteral("KOLT"), QStringLiteral("ASSACESS"), QStringLiteral("ASSACESS"),
                              QStringLiteral("C"), 1, 0, QStringLiteral("S"), QStringLiteral("S"), QString(),
                              QString(), QString(), QString()));
    TQ_Rel_AcessoGrupo relatorio(4, QStringLiteral("Procuradoria"), true, QStringLiteral("S"));
    relatorio.Preparar();
    const QString textos = TodosOsTextos(relatorio);
    EXPECT_EQ(relatorio.ReportTitle, QStringLiteral("Usuários e Acessos de Grupo [Com Acesso]"));
    for (const char *esperado : {"Código do Grupo:", "Procuradoria", "ANA", "Nome de ANA", "Ativo",
                                 "Concedido pelo grupo", "Chefia Imediata"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(esperado))) << esperado;
    // One granted key makes one line; the members printed above the keys are not counted.
    EXPECT_EQ(relatorio.LinhasImpressas(), 1);
    GuardarPdf(relatorio, QStringLiteral("relatorio_acesso_grupo"), Postgres());
}

TEST_P(RelatoriosAcesso, UsuariosPorAcessoRepeteOTituloEmCadaPagina)
{
    cenario->Grupo(6, QStringLiteral("Dívida"));
    cenario->DireitosGrupo(6, QStringLiteral("KOLT"), {{16, u'1'}, {17, u'1'}});
    // Sixty users with two keys each make the 120 lines expected below, enough for more than one
    // page.
    for (int u = 100; u < 160; ++u) {
        cenario->Usuario(u, QStringLiteral("U%1").arg(u), QStringLiteral("N"), QStringLiteral("Usuário %1").arg(u));
        cenario->Membro(6, u);
    }
    TrelAcessosUsuario relatorio(QStringLiteral("17, 16"), QStringLiteral("KOLT"));
    EXPECT_EQ(relatorio.ReportTitle, QStringLiteral("Usuários por Acesso - Módulo KOLT"));
    const int paginas = relatorio.Preparar();
    ASSERT_GE(paginas, 2);
    EXPECT_EQ(relatorio.LinhasImpressas(), 120);
    const QString titulo16 = QStringLiteral("Acesso 16 - Cadastro da Dívida: Consultar");
    // The positions were given as "17, 16", yet key 16 opens the report: they are sorted before
    // printing.
    EXPECT_TRUE(relatorio.TextosDasPaginas().first().contains(titulo16));
    for (int p = 0; p < paginas; ++p) {
        SCOPED_TRACE(p + 1);
        const QStringList &textos = relatorio.TextosDasPaginas().at(p);
        // A page may begin in the middle of a key, so it must carry the title of at least one of
        // the two keys, along with the column headings.
        EXPECT_TRUE(textos.contains(titulo16)
                    || textos.contains(QStringLiteral("Acesso 17 - Cadastro da Dívida: Gerenciar")));
        EXPECT_TRUE(textos.contains(QStringLiteral("Acesso por")));
    }
    EXPECT_TRUE(TodosOsTextos(relatorio).contains(QStringLiteral("Grupo Dívida")));
    EXPECT_FALSE(TodosOsTextos(relatorio).contains(QStringLiteral("Chefia Imediata")));
    GuardarPdf(relatorio, QStringLiteral("relatorio_usuarios_por_acesso"), Postgres());
}

// A key whose users begin a page heads it once, right at the top: the page
// holds as many users as a page that goes on with a key, and no title area
// is kept empty above it.
TEST_P(RelatoriosAcesso, UsuariosPorAcessoNovaChaveNoTopoDaPagina)
{
    // 49 users hold both keys and fill the first page under key 16; 11 more
    // hold key 17 only.
    cenario->Grupo(6, QStringLiteral("Dívida"));
    cenario->DireitosGrupo(6, QStringLiteral("KOLT"), {{16, u'1'}, {17, u'1'}});
    cenario->Grupo(7, QStringLiteral("Consulta"));
    cenario->DireitosGrupo(7, QStringLiteral("KOLT"), {{17, u'1'}});
    // Users 100 to 148 go to group 6 and hold both keys; 149 to 159 go to group 7 and hold only
    // 17. That makes 49 lines for key 16 and 60 for key 17, or 109 in all: pages of 49, 49 and 11.
    for (int u = 100; u < 160; ++u) {
        cenario->Usuario(u, QStringLiteral("U%1").arg(u), QStringLiteral("N"), QStringLiteral("Usuário %1").arg(u));
        cenario->Membro(u < 149 ? 6 : 7, u);
    }
    TrelAcessosUsuario relatorio(QStringLiteral("16, 17"), QStringLiteral("KOLT"));
    ASSERT_EQ(relatorio.Preparar(), 3);
    const QString titulo16 = QStringLiteral("Acesso 16 - Cadastro da Dívida: Consultar");
    const QString titulo17 = QStringLiteral("Acesso 17 - Cadastro da Dívida: Gerenciar");
    // Matches logins such as U100 but not the full names, which also begin with U, so each printed
    // user is counted once.
    const QRegularExpression login(QStringLiteral("^U\\d+$"));
    // Counts whole entries equal to the text, so a title printed twice on a page would show up as
    // 2.
    const auto contar = [&](int pagina, const QString &texto) {
        return relatorio.TextosDasPaginas().at(pagina).count(texto);
    };
    const auto usuarios = [&](int pagina) {
        return relatorio.TextosDasPaginas().at(pagina).filter(login).size();
    };
    EXPECT_EQ(contar(0, titulo16), 1);
    EXPECT_EQ(contar(0, titulo17), 0);
    EXPECT_EQ(usuarios(0), 49);
    // Key 16 ended with the first page and must not be repeated here. Key 17 starts exactly at the
    // top, and its title must appear once, not once as a new key and again as a continued one.
    EXPECT_EQ(contar(1, titulo16), 0);
    EXPECT_EQ(contar(1, titulo17), 1);
    EXPECT_EQ(usuarios(1), 49);
    EXPECT_EQ(contar(2, titulo17), 1);
    // The 11 lines left of the 60 for key 17, under the repeated title.
    EXPECT_EQ(usuarios(2), 11);
    EXPECT_EQ(contar(1, QStringLiteral("Acesso por")), 1);
}

INSTANTIATE_TEST_SUITE_P(Servidores, RelatoriosAcesso, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
