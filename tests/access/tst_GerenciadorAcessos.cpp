#include "AcoesAcessos.h"
#include "ArvoreAcessos.h"
#include "BancoTeste.h"
#include "DireitosGrade.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "F_Geren_Acessos.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoAcessos.h"
#include "ConfAcessos.h"
#include "Criptografia.h"
#include "FactoryUsuario.h"
#include "Info.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

#include <ostream>

void PrintTo(const TLinhaArvore &l, std::ostream *os)
{
    *os << "{" << l.Nivel << ", " << l.Id.toString().toStdString() << ", " << l.Nome.toStdString() << ", "
        << l.Descricao.toStdString() << ", " << (l.Extra.isNull() ? "null" : l.Extra.toString().toStdString()) << "}";
}

namespace {

const QString gert_Kolt = QStringLiteral("KOLT");
const QString Iptu = QStringLiteral("IPTU");

TLinhaArvore L(int nivel, const QVariant &id, const QString &nome, const QString &descricao,
               const QVariant &extra = QVariant())
{
    return {nivel, id, nome, descricao, extra};
}

QStringList Raizes(const QList<TLinhaArvore> &linhas)
{
    QStringList nomes;
    for (const TLinhaArvore &l : linhas)
        if (l.Nivel == 0)
            nomes.append(l.Nome);
    return nomes;
}

QString Zeros() { return QString(TamanhoLinhaAcessos, u'0'); }

// A position of this program's rights string that its catalogue does not
// name (another program of the suite may use it).
int PosicaoForaDoCatalogo()
{
    QSet<int> usadas;
    for (const QString &linha : PREENCHERACESSO(gert_Kolt))
        usadas.insert(PosicaoDaLinha(linha));
    for (int p = TamanhoLinhaAcessos; p > 0; --p)
        if (!usadas.contains(p))
            return p;
    return 0;
}

// The first catalogue lines' positions, in catalogue order.
QList<int> PosicoesDoCatalogo(int quantas)
{
    QList<int> posicoes;
    for (const QString &linha : PREENCHERACESSO(gert_Kolt))
        if (posicoes.size() < quantas)
            posicoes.append(PosicaoDaLinha(linha));
    return posicoes;
}

// A picture of the window for the developer's eye, only when
// KOLT_TEST_TELAS names a folder (one file per server).
void Retratar(QWidget &janela, const QString &nome)
{
    const QString pasta = qEnvironmentVariable("KOLT_TEST_TELAS");
    if (pasta.isEmpty())
        return;
    QApplication::processEvents();
    const QString servidor = BancoSQL.Postgres ? QStringLiteral("_pg") : QStringLiteral("_fb");
    janela.grab().save(QDir(pasta).filePath(nome + servidor + QStringLiteral(".png")));
}

} // namespace

// Users, groups and modules:
//   users 10 ANA (N, supervises KOLT), 11 BRUNO (S), 12 CARLA (I),
//   13 KORVANE.SUP (support), 14 DIEGO (F, staff number 777), plus the
//   administrator 1 of the base schema;
//   modules KOLT (base schema), IPTU, ISSQ;
//   groups 5 FISCAL (KOLT, IPTU; ANA, CARLA, DIEGO), 6 CAIXA (IPTU; BRUNO),
//   7 VAZIO (nothing).
// On the bare base: these tests count and reshape what the base holds
// before the upgrade steps add their own.
class GerenciadorAcessos : public TesteBancoBase
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        if (HasFatalFailure())
            return;
        Info.Modulo = gert_Kolt;
        Info.Codigo_Usuario = 0;
        Usuario(10, "ANA", "Ana Lima", "N");
        Usuario(11, "BRUNO", "Bruno Reis", "S");
        Usuario(12, "CARLA", "Carla Dias", "I");
        Usuario(13, "KORVANE.SUP", "Suporte", "N");
        Usuario(14, "DIEGO", "Diego Luz", "F");
        Banco().Executar(QStringLiteral("insert into UVE_USUARIO_COMPLEMENTO (CODIGO_USUARIO, CHAPA) values (14, 777)"));
        Banco().Executar(QStringLiteral("insert into UVE_MODULOS (MODULO, NOME_MODULO) values ('IPTU', 'Imposto Predial')"));
        Banco().Executar(QStringLiteral("insert into UVE_MODULOS (MODULO, NOME_MODULO) values ('ISSQ', 'Imposto Servicos')"));
        Grupo(5, "FISCAL", "Fiscais 50% desc_x");
        Grupo(6, "CAIXA", "Caixa geral");
        Grupo(7, "VAZIO", "Sem modulos");
        DireitosGrupo(5, gert_Kolt, Zeros());
        DireitosGrupo(5, Iptu, Zeros());
        DireitosGrupo(6, Iptu, Zeros());
        Membro(5, 10);
        Membro(5, 12);
        Membro(5, 14);
        Membro(6, 11);
        QString supervisor = Zeros();
        supervisor[199] = u'1';
        GravarDireitosTeste(10, gert_Kolt, supervisor);
        GravarDireitosTeste(11, Iptu, Zeros());
    }

    void TearDown() override
    {
        Info.Codigo_Usuario = 0;
        TesteBanco::TearDown();
    }

    void Usuario(int codigo, const char *nome, const char *completo, const char *intruso)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                  "values (:C, :N, :NC, :I)"));
        c.Vincular(QStringLiteral("C"), codigo);
        c.Vincular(QStringLiteral("N"), QString::fromUtf8(nome));
        c.Vincular(QStringLiteral("NC"), QString::fromUtf8(completo));
        c.Vincular(QStringLiteral("I"), QString::fromUtf8(intruso));
        c.Executar();
        TFactoryUsuario().SetCRC(codigo);
    }

    void Grupo(int codigo, const char *nome, const char *descricao)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_GRUPO_USUARIOS (CODIGO_GRUPO, NOME_GRUPO, DESCRICAO) values (:C, :N, :D)"));
        c.Vincular(QStringLiteral("C"), codigo);
        c.Vincular(QStringLiteral("N"), QString::fromUtf8(nome));
        c.Vincular(QStringLiteral("D"), QString::fromUtf8(descricao));
        c.Executar();
    }

    void DireitosGrupo(int grupo, const QString &modulo, const QString &acessos)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_ACESSOS_GRUPO (CODIGO, MODULO, ACESSOS, BLOQUEADO, CRC) "
                                  "values (:C, :M, :A, 'N', :CRC)"));
        c.Vincular(QStringLiteral("C"), grupo);
        c.Vincular(QStringLiteral("M"), modulo);
        c.Vincular(QStringLiteral("A"), acessos);
        c.Vincular(QStringLiteral("CRC"), GerarCRC({QString::number(grupo), modulo, acessos, QStringLiteral("N")}));
        c.Executar();
    }

    void Membro(int grupo, int usuario)
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_COMPONENTES_GRUPO (CODIGO_GRUPO, CODIGO_USUARIO, CRC) values (:G, :U, :CRC)"));
        c.Vincular(QStringLiteral("G"), grupo);
        c.Vincular(QStringLiteral("U"), usuario);
        c.Vincular(QStringLiteral("CRC"), GerarCRC({QString::number(grupo), QString::number(usuario)}));
        c.Executar();
    }

    QString Acessos(const char *tabela, int codigo, const QString &modulo)
    {
        return Banco()
            .Valor(QStringLiteral("select ACESSOS from %1 where CODIGO = %2 and MODULO = '%3'")
                       .arg(QLatin1String(tabela))
                       .arg(codigo)
                       .arg(modulo))
            .toString();
    }

    QStringList Auditoria()
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA order by REFERENCIAL"));
        c.Executar();
        QStringList linhas;
        while (c.Proximo())
            linhas.append(c.Valor(0).toString());
        return linhas;
    }

    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }

    // The rights of a user load as the login loads them (integrity values
    // of his rows and memberships checked) and grant the key.
    bool LoginConcede(int usuario, const QString &chave)
    {
        Info.Codigo_Usuario = usuario;
        ConfAcessos1().Atualizar();
        const bool concede = ConfAcessos1().ConferirChave(chave);
        Info.Codigo_Usuario = 0;
        return concede;
    }

    TEscopoAcessos Supervisor() { return LerEscopoAcessos(1, true); }
    TEscopoAcessos SupervisorDeKolt() { return LerEscopoAcessos(10, false); }
};

INSTANTIATE_TEST_SUITE_P(Servidores, GerenciadorAcessos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// The three trees of a suite supervisor, row by row: the same rows on both
// servers, inactive members and support logins left out, a group without
// modules listed with its members' folder open to changes.
TEST_P(GerenciadorAcessos, ArvoresDoSupervisor)
{
    const QList<TLinhaArvore> grupos{
        L(0, 6, "CAIXA", "Caixa geral", 0),
        L(1, -1, "Módulos", "Módulos do grupo CAIXA", 0),
        L(2, QVariant(), "IPTU", "Imposto Predial", 1),
        L(1, -2, "Usuários", "Usuários do grupo CAIXA", 1),
        L(2, 11, "BRUNO", "Bruno Reis", 0),
        L(0, 5, "FISCAL", "Fiscais 50% desc_x", 0),
        L(1, -1, "Módulos", "Módulos do grupo FISCAL", 0),
        L(2, QVariant(), "IPTU", "Imposto Predial", 1),
        L(2, QVariant(), "KOLT", "Dívida Ativa", 1),
        L(1, -2, "Usuários", "Usuários do grupo FISCAL", 1),
        L(2, 10, "ANA", "Ana Lima", 0),
        L(2, 14, "DIEGO", "Diego Luz", 0),
        L(0, 7, "VAZIO", "Sem modulos", 0),
        L(1, -1, "Módulos", "Módulos do grupo VAZIO", 0),
        L(1, -2, "Usuários", "Usuários do grupo VAZIO", 1),
    };
    EXPECT_EQ(ArvoreGrupos(Supervisor(), QString()), grupos);

    const QList<TLinhaArvore> usuarios = ArvoreUsuarios(Supervisor(), QString(), false);
    // Support accounts are listed like any other: a supervisor sees everyone.
    EXPECT_EQ(Raizes(usuarios), (QStringList{"ADMINISTRADOR", "ANA", "BRUNO", "DIEGO", "KORVANE.SUP"}));
    const QList<TLinhaArvore> ana{
        L(0, 10, "ANA", "Ana Lima", "N"),
        L(1, -1, "Módulos", "Módulos do usuário ANA"),
        L(2, QVariant(), "KOLT", "Dívida Ativa"),
        L(1, -2, "Grupos", "Grupos do usuário ANA"),
        L(2, 5, "FISCAL", "Fiscais 50% desc_x"),
    };
    EXPECT_EQ(usuarios.mid(4, 5), ana);
    EXPECT_EQ(Raizes(ArvoreUsuarios(Supervisor(), QString(), true)),
              (QStringList{"ADMINISTRADOR", "ANA", "BRUNO", "CARLA", "DIEGO", "KORVANE.SUP"}));

    const QList<TLinhaArvore> modulos{
        L(0, QVariant(), "IPTU", "Imposto Predial"),
        L(1, -1, "Usuários", "Usuários do módulo IPTU"),
        L(2, 11, "BRUNO", "Bruno Reis", "S"),
        L(1, -2, "Grupos", "Grupos do módulo IPTU"),
        L(2, 6, "CAIXA", "Caixa geral"),
        L(2, 5, "FISCAL", "Fiscais 50% desc_x"),
        L(0, QVariant(), "ISSQ", "Imposto Servicos"),
        L(1, -1, "Usuários", "Usuários do módulo ISSQ"),
        L(1, -2, "Grupos", "Grupos do módulo ISSQ"),
        L(0, QVariant(), "KOLT", "Dívida Ativa"),
        L(1, -1, "Usuários", "Usuários do módulo KOLT"),
        L(2, 10, "ANA", "Ana Lima", "N"),
        L(1, -2, "Grupos", "Grupos do módulo KOLT"),
        L(2, 5, "FISCAL", "Fiscais 50% desc_x"),
    };
    EXPECT_EQ(ArvoreModulos(Supervisor(), QString()), modulos);
}

// A module supervisor who is not suite supervisor sees only his modules; a
// group partly in his scope shows only those modules and its members'
// folder is closed to him; a group wholly outside is not listed.
TEST_P(GerenciadorAcessos, EscopoDoSupervisorDeModulo)
{
    const TEscopoAcessos escopo = SupervisorDeKolt();
    const QList<TLinhaArvore> grupos{
        L(0, 5, "FISCAL", "Fiscais 50% desc_x", 0),
        L(1, -1, "Módulos", "Módulos do grupo FISCAL", 0),
        L(2, QVariant(), "KOLT", "Dívida Ativa", 1),
        L(1, -2, "Usuários", "Usuários do grupo FISCAL", 0),
        L(2, 10, "ANA", "Ana Lima", 0),
        L(2, 14, "DIEGO", "Diego Luz", 0),
    };
    EXPECT_EQ(ArvoreGrupos(escopo, QString()), grupos);
    EXPECT_EQ(Raizes(ArvoreModulos(escopo, QString())), QStringList{"KOLT"});
    EXPECT_FALSE(PodeGerirMembros(escopo, 5));
    EXPECT_TRUE(PodeGerirMembros(escopo, 7));

    // Who supervises nothing sees nothing.
    EXPECT_TRUE(ArvoreModulos(LerEscopoAcessos(14, false), QString()).isEmpty());
    EXPECT_TRUE(ArvoreGrupos(LerEscopoAcessos(14, false), QString()).isEmpty());
}

// The search box: bound LIKE patterns with "%" and "_" taken literally, a
// whole number on the users tab matching code or staff number only.
TEST_P(GerenciadorAcessos, Pesquisa)
{
    struct Caso
    {
        const char *nome;
        int arvore;   // 0 groups, 1 users, 2 modules
        QString texto;
        QStringList raizes;
    };
    const Caso casos[] = {
        {"grupo pelo nome", 0, "CAI", {"CAIXA"}},
        {"grupo pela descrição", 0, "geral", {"CAIXA"}},
        {"percentual literal", 0, "50%", {"FISCAL"}},
        {"percentual sozinho", 0, "%", {"FISCAL"}},
        {"sublinhado literal", 0, "_", {"FISCAL"}},
        {"aspas e comentário", 0, "x' or 1=1 --", {}},
        {"texto maior que a coluna", 0, QString(120, u'A'), {}},
        {"usuário pelo login", 1, "BRU", {"BRUNO"}},
        {"usuário pelo nome completo", 1, "Luz", {"DIEGO"}},
        {"número é código", 1, "10", {"ANA"}},
        {"número é chapa", 1, " 777 ", {"DIEGO"}},
        {"número não procura nomes", 1, "1", {"ADMINISTRADOR"}},
        {"suporte aparece como os outros", 1, "KORVANE", {"KORVANE.SUP"}},
        {"módulo pelo código", 2, "IPT", {"IPTU"}},
        {"módulo pelo nome", 2, "Servicos", {"ISSQ"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QList<TLinhaArvore> linhas;
        if (c.arvore == 0)
            linhas = ArvoreGrupos(Supervisor(), c.texto);
        else if (c.arvore == 1)
            linhas = ArvoreUsuarios(Supervisor(), c.texto, true);
        else
            linhas = ArvoreModulos(Supervisor(), c.texto);
        EXPECT_EQ(Raizes(linhas), c.raizes);
    }
}

// Saving writes only the edited positions into the stored string: digits at
// positions the catalogue does not name, and unknown digits never edited,
// stay; the row passes the rights component's integrity check; every
// changed key is audited once, and a save without changes audits nothing.
TEST_P(GerenciadorAcessos, SalvarDireitosDoGrupo)
{
    const int fora = PosicaoForaDoCatalogo();
    ASSERT_GT(fora, 0);
    const QList<int> p = PosicoesDoCatalogo(4);
    QString armazenada = Zeros();
    armazenada[fora - 1] = u'1';
    armazenada[p[0] - 1] = u'1';
    armazenada[p[3] - 1] = u'5';
    Banco().Executar(QStringLiteral("delete from UVE_ACESSOS_GRUPO where CODIGO = 5 and MODULO = 'KOLT'"));
    DireitosGrupo(5, gert_Kolt, armazenada);

    TModeloDireitos modelo;
    modelo.Carregar(TTitularDireitos::Grupo, 5, gert_Kolt);
    ASSERT_EQ(modelo.rowCount(), PREENCHERACESSO(gert_Kolt).size());
    const auto valor = [&](int posicao) { return modelo.Linhas().at(modelo.LinhaDaPosicao(posicao)).Acesso; };
    EXPECT_EQ(valor(p[0]), "Sim");
    EXPECT_EQ(valor(p[1]), "Não");
    EXPECT_EQ(valor(p[3]), "");

    EXPECT_FALSE(modelo.setData(modelo.index(modelo.LinhaDaPosicao(p[1]), TModeloDireitos::colAcesso), "Sim"))
        << "fora do modo de edição nada muda";
    modelo.DefinirEdicao(true);
    EXPECT_FALSE(modelo.setData(modelo.index(modelo.LinhaDaPosicao(p[1]), TModeloDireitos::colAcesso), "Talvez"));
    ASSERT_TRUE(modelo.setData(modelo.index(modelo.LinhaDaPosicao(p[1]), TModeloDireitos::colAcesso), "Sim"));
    modelo.AtualizarAcessosLote({p[0], p[2]}, QStringLiteral("Restringir"));
    modelo.SalvarAcessos(Supervisor());

    QString esperada = armazenada;
    esperada[p[0] - 1] = u'9';
    esperada[p[1] - 1] = u'1';
    esperada[p[2] - 1] = u'9';
    EXPECT_EQ(Acessos("UVE_ACESSOS_GRUPO", 5, gert_Kolt), esperada);
    EXPECT_EQ(Acessos("UVE_ACESSOS_GRUPO", 5, gert_Kolt).mid(fora - 1, 1), "1");

    const QStringList auditoria = Auditoria();
    ASSERT_EQ(auditoria.size(), 3);
    const int linha = modelo.LinhaDaPosicao(p[1]);
    EXPECT_EQ(auditoria.at(0).left(200),
              QStringLiteral("Alterou configuração de acessos do grupo [FISCAL] para o módulo [KOLT], para [Restringir] do acesso [%1 - %2]")
                  .arg(QString::number(p[0]), modelo.Linhas().at(modelo.LinhaDaPosicao(p[0])).DsAcesso)
                  .left(200));
    EXPECT_TRUE(auditoria.at(linha < modelo.LinhaDaPosicao(p[2]) ? 1 : 2).contains(QStringLiteral("para [Sim] do acesso")));

    // DIEGO is a member: the login's integrity checks accept the row and
    // the group's "1" reaches him.
    EXPECT_TRUE(LoginConcede(14, ChaveDaLinha(PREENCHERACESSO(gert_Kolt).at(1))));

    modelo.SalvarAcessos(Supervisor());
    EXPECT_EQ(Auditoria().size(), 3) << "nada mudou desde a última gravação";
    EXPECT_EQ(Acessos("UVE_ACESSOS_GRUPO", 5, gert_Kolt), esperada);
}

// A user's row: a short stored string shows "Não" beyond its end and is
// written back with 255 digits; the audit line names module and login; a
// module outside the administrator's scope, or a row deleted meanwhile, is
// refused with nothing written.
TEST_P(GerenciadorAcessos, SalvarDireitosDoUsuario)
{
    GravarDireitosTeste(14, gert_Kolt, QStringLiteral("1"));
    const QList<int> p = PosicoesDoCatalogo(2);
    TModeloDireitos modelo;
    modelo.Carregar(TTitularDireitos::Usuario, 14, gert_Kolt);
    EXPECT_EQ(modelo.Linhas().at(modelo.LinhaDaPosicao(1)).Acesso, "Sim");
    EXPECT_EQ(modelo.Linhas().at(modelo.LinhaDaPosicao(p[1])).Acesso, "Não");
    modelo.DefinirEdicao(true);
    modelo.AtualizarAcessosLote({p[1]}, QStringLiteral("Sim"));
    modelo.SalvarAcessos(SupervisorDeKolt());

    const QString gravada = Acessos("UVE_ACESSOS_USUARIO", 14, gert_Kolt);
    EXPECT_EQ(gravada.size(), TamanhoLinhaAcessos);
    EXPECT_EQ(gravada.mid(p[1] - 1, 1), "1");
    EXPECT_TRUE(LoginConcede(14, ChaveDaLinha(PREENCHERACESSO(gert_Kolt).at(1))));
    ASSERT_EQ(Auditoria().size(), 1);
    EXPECT_TRUE(Auditoria().at(0).startsWith(
        QStringLiteral("Alterou configuração de acessos do módulo [KOLT] do usuário [DIEGO] (Usuários) para [Sim] do acesso [")));

    TModeloDireitos iptu;
    iptu.Carregar(TTitularDireitos::Usuario, 11, Iptu);
    EXPECT_EQ(iptu.rowCount(), 0) << "módulo sem catálogo neste programa";
    EXPECT_THROW(iptu.SalvarAcessos(SupervisorDeKolt()), EGerenciadorAcessos);

    modelo.AtualizarAcessosLote({p[1]}, QStringLiteral("Não"));
    Banco().Executar(QStringLiteral("delete from UVE_ACESSOS_USUARIO where CODIGO = 14 and MODULO = 'KOLT'"));
    EXPECT_THROW(modelo.SalvarAcessos(Supervisor()), EGerenciadorAcessos);
    EXPECT_EQ(Auditoria().size(), 1);
}

// The grid's search: a whole number keeps that position, a text the
// descriptions that contain it in any case.
TEST_P(GerenciadorAcessos, PesquisaNaGrade)
{
    TModeloDireitos modelo;
    modelo.Carregar(TTitularDireitos::Grupo, 5, gert_Kolt);
    TFiltroDireitos filtro;
    filtro.setSourceModel(&modelo);
    filtro.DefinirPesquisa(QStringLiteral("12"));
    ASSERT_EQ(filtro.rowCount(), 1);
    EXPECT_EQ(filtro.index(0, TModeloDireitos::colCodigo).data().toInt(), 12);
    const QString descricao = modelo.Linhas().at(0).DsAcesso.trimmed();
    const QString pedaco = descricao.mid(2, 5).toUpper();
    filtro.DefinirPesquisa(pedaco);
    ASSERT_GT(filtro.rowCount(), 0);
    for (int i = 0; i < filtro.rowCount(); ++i)
        EXPECT_TRUE(filtro.index(i, TModeloDireitos::colDescricao).data().toString().contains(pedaco, Qt::CaseInsensitive));
    filtro.DefinirPesquisa(QStringLiteral("  "));
    EXPECT_EQ(filtro.rowCount(), modelo.rowCount());
}

// Deleting a group takes its rights rows and memberships with it, and
// leaves no audit line; only a suite supervisor may.
TEST_P(GerenciadorAcessos, ExcluirGrupo)
{
    EXPECT_THROW(TAcoesAcessos(SupervisorDeKolt()).ExcluirGrupo(5), EGerenciadorAcessos);
    TAcoesAcessos(Supervisor()).ExcluirGrupo(5);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_GRUPO_USUARIOS where CODIGO_GRUPO = 5")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_ACESSOS_GRUPO where CODIGO = 5")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_COMPONENTES_GRUPO where CODIGO_GRUPO = 5")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_ACESSOS_GRUPO where CODIGO = 6")), 1);
    EXPECT_TRUE(Auditoria().isEmpty());
}

// Modules and members of groups, modules of users: new rights rows are all
// "0" with a valid integrity value, memberships carry theirs, a module
// outside a non-supervisor's scope is skipped silently, and each change is
// audited.
TEST_P(GerenciadorAcessos, ModulosEMembros)
{
    TAcoesAcessos kolt(SupervisorDeKolt());
    EXPECT_FALSE(kolt.AdicionarModuloGrupo(7, Iptu));
    EXPECT_TRUE(kolt.AdicionarModuloGrupo(7, gert_Kolt));
    EXPECT_EQ(Acessos("UVE_ACESSOS_GRUPO", 7, gert_Kolt), Zeros());
    EXPECT_EQ(ModulosDoGrupo(SupervisorDeKolt(), 7), (QList<TModuloPagina>{{"KOLT", "Dívida Ativa", 1}}));
    EXPECT_EQ(ModulosDisponiveisGrupo(SupervisorDeKolt(), 7),
              (QList<TModuloPagina>{{"IPTU", "Imposto Predial", 0}, {"ISSQ", "Imposto Servicos", 0}}));

    EXPECT_THROW(kolt.AdicionarUsuarioGrupo(5, 1), EGerenciadorAcessos) << "IPTU do grupo está fora do escopo";
    kolt.AdicionarUsuarioGrupo(7, 10);
    EXPECT_EQ(UsuariosDoGrupo(7), (QList<TUsuarioPagina>{{10, "ANA", "Ana Lima"}}));
    EXPECT_EQ(UsuariosDisponiveisGrupo(6),
              (QList<TUsuarioPagina>{{1, "ADMINISTRADOR", "Administrador do Sistema"}, {10, "ANA", "Ana Lima"},
                                     {14, "DIEGO", "Diego Luz"}, {13, "KORVANE.SUP", "Suporte"}}));
    EXPECT_FALSE(kolt.RemoverModuloGrupo(5, Iptu));
    EXPECT_TRUE(kolt.RemoverModuloGrupo(5, gert_Kolt));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_ACESSOS_GRUPO where CODIGO = 5")), 1);
    kolt.RemoverUsuarioGrupo(7, 10);
    EXPECT_TRUE(UsuariosDoGrupo(7).isEmpty());

    EXPECT_THROW(kolt.AdicionarModuloUsuario(14, gert_Kolt), EGerenciadorAcessos);
    TAcoesAcessos total(Supervisor());
    total.AdicionarModuloUsuario(14, gert_Kolt);
    total.AdicionarUsuarioGrupo(6, 14);
    EXPECT_EQ(ModulosDoUsuario(SupervisorDeKolt(), 14), (QList<TModuloPagina>{{"KOLT", "Dívida Ativa", 0}}));
    EXPECT_EQ(ModulosDoUsuario(SupervisorDeKolt(), 10), (QList<TModuloPagina>{{"KOLT", "Dívida Ativa", 1}}));
    // The new rights row and membership pass the login's checks.
    EXPECT_FALSE(LoginConcede(14, ChaveDaLinha(PREENCHERACESSO(gert_Kolt).at(0))));
    total.RemoverModuloUsuario(14, gert_Kolt);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_ACESSOS_USUARIO where CODIGO = 14")), 0);

    EXPECT_EQ(Auditoria(), (QStringList{
                               "Adicionou o módulo [KOLT] ao grupo [VAZIO]",
                               "Adicionou o usuário [ANA] ao grupo [VAZIO]",
                               "Removeu o módulo [KOLT] do grupo [FISCAL]",
                               "Removeu o usuário [ANA] do grupo [VAZIO]",
                               "Adicionou o módulo [KOLT] ao usuário [DIEGO]",
                               "Adicionou o usuário [DIEGO] ao grupo [CAIXA]",
                               "Removeu o módulo [KOLT] do usuário [DIEGO]",
                           }));
}

// Status actions write "I" or "N" whatever the status was, and the row's
// integrity value over the columns the login checks, a kept password
// included.
TEST_P(GerenciadorAcessos, EstadoDoUsuario)
{
    struct Caso
    {
        const char *nome;
        int usuario;
        TAcoesAcessos::TAcaoEstado acao;
        QString esperado;
        QString auditoria;
    };
    const Caso casos[] = {
        {"inativar ativo", 10, TAcoesAcessos::aeInativar, "I", "Inativou o usuário ANA"},
        {"desbloquear", 11, TAcoesAcessos::aeDesbloquear, "N", "Desbloqueou o usuário BRUNO"},
        {"reativar inativo", 12, TAcoesAcessos::aeReativar, "N", "Reativou o usuário CARLA"},
        {"reativar troca forçada", 14, TAcoesAcessos::aeReativar, "N", "Reativou o usuário DIEGO"},
    };
    TFactoryUsuario().SetPassword(11, QStringLiteral("segredo 1"));
    EXPECT_THROW(TAcoesAcessos(SupervisorDeKolt()).MudarEstadoUsuario(10, TAcoesAcessos::aeInativar),
                 EGerenciadorAcessos);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TAcoesAcessos(Supervisor()).MudarEstadoUsuario(c.usuario, c.acao);
        TvoUVE_Usuario vo;
        TFactoryUsuario().FindUsuarioByCodigo(c.usuario, vo);
        EXPECT_EQ(vo.Intruso(), c.esperado);
        EXPECT_TRUE(ChecarCRC(TFactoryUsuario::CamposCRC(vo), vo.CRC()));
        EXPECT_EQ(Auditoria().constLast(), c.auditoria);
    }
    EXPECT_TRUE(TFactoryUsuario().CheckPassword(11, QStringLiteral("segredo 1")));
}

// Users linked to an employee get the digits of the employee's document.
TEST_P(GerenciadorAcessos, DocumentoDoFuncionario)
{
    Banco().Executar(QStringLiteral("insert into HUL_CADASTRO_FUNCIONARIOS (C000, C001, C031) "
                                    "values (777, 'Diego Luz', '123.456.789-01xx9')"));
    PreencherDocumentosFuncionarios();
    EXPECT_EQ(Banco().Valor(QStringLiteral("select DOCUMENTO from UVE_USUARIO_COMPLEMENTO where CODIGO_USUARIO = 14")).toString(),
              "12345678901");
}

// The window of a suite supervisor: the groups tree first; a group's module
// opens its rights, a batch change and "Salvar" write them; the members
// page adds a user to the group and to its node.
// "&Fechar" closes the module window itself, leaving no empty frame in the
// MDI area.
TEST_P(GerenciadorAcessos, FecharFechaAJanelaDoModulo)
{
    Info.Codigo_Usuario = 1;
    ConfAcessos1().Atualizar();
    TDialogosTeste dialogos;
    QMdiArea area;
    auto *janela = new TF_Geren_Acessos;
    area.addSubWindow(janela)->show();
    area.show();
    QApplication::processEvents();
    ASSERT_EQ(area.subWindowList().size(), 1);
    janela->btnFechar->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

// Rights being changed are not lost by closing: the window asks, Cancelar
// keeps the edit, Sim saves them (without asking again) and it closes.
TEST_P(GerenciadorAcessos, AcessosEmEdicaoPerguntamAntesDeFechar)
{
    Info.Codigo_Usuario = 1;
    ConfAcessos1().Atualizar();
    TDialogosTeste dialogos;
    auto *janela = new TF_Geren_Acessos;
    QPointer<TF_Geren_Acessos> viva = janela;
    janela->show();
    QApplication::processEvents();
    QTreeWidgetItem *kolt = janela->trlGrupos->topLevelItem(1)->child(0)->child(1);
    ASSERT_EQ(kolt->text(0), "KOLT");
    janela->trlGrupos->setCurrentItem(kolt);
    janela->btnEditarClick();
    janela->grdAcessos->selectRow(0);
    dialogos.respostas << true;
    janela->grpAcessosLote->button(0)->click();   // "Sim" on the chosen row
    ASSERT_EQ(janela->Direitos()->Linhas().at(0).Acesso, "Sim");
    const int posicao = janela->Direitos()->Linhas().at(0).IdAcesso;
    dialogos.perguntas.clear();

    dialogos.botoes.enqueue(IDialogos::mrCancelar);
    EXPECT_FALSE(janela->close());
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1);
    EXPECT_EQ(dialogos.mensagensBotoes[0].texto,
              QStringLiteral("Existem alterações não salvas em Gerenciamento de Acessos. Deseja salvá-las?"));
    EXPECT_TRUE(janela->EmEdicao());

    dialogos.botoes.enqueue(IDialogos::mrSim);
    EXPECT_TRUE(janela->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viva.isNull());
    EXPECT_TRUE(dialogos.perguntas.isEmpty());
    EXPECT_EQ(Acessos("UVE_ACESSOS_GRUPO", 5, gert_Kolt).mid(posicao - 1, 1), "1");
}

TEST_P(GerenciadorAcessos, JanelaDoSupervisor)
{
    Info.Codigo_Usuario = 1;
    ConfAcessos1().Atualizar();
    TDialogosTeste dialogos;
    TF_Geren_Acessos janela;
    janela.show();
    QApplication::processEvents();
    ASSERT_TRUE(janela.AcessoTotal());
    EXPECT_EQ(janela.pgcModosAcesso->currentIndex(), TF_Geren_Acessos::abaGrupos);
    ASSERT_EQ(janela.trlGrupos->topLevelItemCount(), 3);

    QTreeWidgetItem *fiscal = janela.trlGrupos->topLevelItem(1);
    ASSERT_EQ(fiscal->text(0), "FISCAL");
    QTreeWidgetItem *kolt = fiscal->child(0)->child(1);
    ASSERT_EQ(kolt->text(0), "KOLT");
    janela.trlGrupos->setCurrentItem(kolt);
    EXPECT_EQ(janela.pgcAcessos->currentWidget(), janela.tabAcessos);
    EXPECT_EQ(janela.lblTituloAcesso1->text(), "Grupo: FISCAL - Fiscais 50% desc_x");
    EXPECT_EQ(janela.lblTituloAcesso2->text(), "Módulo: KOLT - Dívida Ativa");

    Retratar(janela, QStringLiteral("gerenciador_grupos"));
    janela.btnEditarClick();
    EXPECT_FALSE(janela.pgcModosAcesso->isVisible()) << "a seleção não muda durante a edição";
    janela.grdAcessos->selectionModel()->clearSelection();
    janela.rdgAcessosLoteClick(0);
    EXPECT_EQ(dialogos.mensagens.constLast().texto, "Por favor selecione ao menos um registro!");
    janela.grdAcessos->selectRow(0);
    janela.grdAcessos->selectionModel()->select(janela.grdAcessos->model()->index(1, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);

    // The batch choice: "No" leaves the rows and the chosen item marked
    // (one item only), "Yes" changes the rows and clears the choice.
    QAbstractButton *sim = janela.grpAcessosLote->button(0);
    QAbstractButton *restringir = janela.grpAcessosLote->button(2);
    dialogos.respostas << false << false;
    restringir->click();
    sim->click();
    EXPECT_TRUE(sim->isChecked());
    EXPECT_FALSE(restringir->isChecked());
    EXPECT_EQ(janela.Direitos()->Linhas().at(0).Acesso, "Não");
    EXPECT_EQ(dialogos.mensagens.size(), 1);
    dialogos.respostas << true;
    sim->click();
    EXPECT_EQ(janela.Direitos()->Linhas().at(1).Acesso, "Sim");
    EXPECT_EQ(janela.grpAcessosLote->checkedButton(), nullptr);

    // A value still open in the cell's drop-down is saved too.
    const QModelIndex terceira = janela.grdAcessos->model()->index(2, TModeloDireitos::colAcesso);
    janela.grdAcessos->setCurrentIndex(terceira);
    if (!janela.grdAcessos->indexWidget(terceira))
        janela.grdAcessos->edit(terceira);
    auto *lista = qobject_cast<QComboBox *>(janela.grdAcessos->indexWidget(terceira));
    ASSERT_NE(lista, nullptr);
    lista->setCurrentText(QStringLiteral("Restringir"));
    Retratar(janela, QStringLiteral("gerenciador_edicao"));
    dialogos.respostas << true;
    janela.btnSalvarClick();
    EXPECT_EQ(dialogos.mensagens.constLast().texto, "Acesso(s) salvo(s) com sucesso.");
    EXPECT_TRUE(janela.pgcModosAcesso->isVisible());
    const QList<int> p = PosicoesDoCatalogo(3);
    const QString gravada = Acessos("UVE_ACESSOS_GRUPO", 5, gert_Kolt);
    EXPECT_EQ(gravada.mid(p[0] - 1, 1) + gravada.mid(p[1] - 1, 1) + gravada.mid(p[2] - 1, 1), "119");
    EXPECT_EQ(Auditoria().filter(QStringLiteral("Alterou configuração")).size(), 3);

    QTreeWidgetItem *membros = janela.trlGrupos->topLevelItem(2)->child(1);   // VAZIO, "Usuários"
    janela.trlGrupos->setCurrentItem(membros);
    ASSERT_EQ(janela.pgcAcessos->currentWidget(), janela.tabAddUsuarioGrupo);
    janela.grdUsuariosDisponiveisGrupo->selectRow(1);   // ANA
    dialogos.respostas << true;
    janela.btnAddUsuarioGrupoClick();
    ASSERT_EQ(membros->childCount(), 1);
    EXPECT_EQ(membros->child(0)->text(0), "ANA");
    EXPECT_EQ(UsuariosDoGrupo(7), (QList<TUsuarioPagina>{{10, "ANA", "Ana Lima"}}));
    Retratar(janela, QStringLiteral("gerenciador_membros"));

    janela.trlGrupos->setCurrentItem(fiscal->child(0));
    Retratar(janela, QStringLiteral("gerenciador_modulos_grupo"));
    janela.trlGrupos->setCurrentItem(fiscal->child(1)->child(0));
    Retratar(janela, QStringLiteral("gerenciador_membro"));
    janela.pgcModosAcesso->setCurrentIndex(TF_Geren_Acessos::abaUsuarios);
    janela.trlUsuarios->expandAll();
    janela.trlUsuarios->setCurrentItem(janela.trlUsuarios->topLevelItem(1)->child(0));
    Retratar(janela, QStringLiteral("gerenciador_usuarios"));
    janela.pgcModosAcesso->setCurrentIndex(TF_Geren_Acessos::abaModulos);
    janela.trlModulos->expandAll();
    janela.trlModulos->setCurrentItem(janela.trlModulos->topLevelItem(0));
    Retratar(janela, QStringLiteral("gerenciador_modulos"));

    // Pictures of the nodes: a user's status shows at the root of the users
    // tree only; members and users of a module take the user picture.
    const auto icone = [](QTreeWidgetItem *no) { return TF_Geren_Acessos::IconeDoNo(no); };
    EXPECT_EQ(icone(fiscal), 1);
    EXPECT_EQ(icone(fiscal->child(0)), 0);
    EXPECT_EQ(icone(fiscal->child(0)->child(0)), 3);
    EXPECT_EQ(icone(fiscal->child(1)), 2);
    EXPECT_EQ(icone(fiscal->child(1)->child(0)), 4) << "ANA no grupo";
    QTreeWidgetItem *bruno = janela.trlUsuarios->topLevelItem(2);
    ASSERT_EQ(bruno->text(0), "BRUNO");
    EXPECT_EQ(icone(bruno), 6);
    EXPECT_EQ(icone(janela.trlUsuarios->topLevelItem(3)), 4) << "DIEGO, F";
    EXPECT_EQ(icone(bruno->child(1)), 1);
    EXPECT_EQ(icone(bruno->child(1)->child(0)), 5);
    QTreeWidgetItem *iptu = janela.trlModulos->topLevelItem(0);
    EXPECT_EQ(icone(iptu), 0);
    EXPECT_EQ(icone(iptu->child(0)), 2);
    EXPECT_EQ(icone(iptu->child(0)->child(0)), 4) << "BRUNO no módulo";
    janela.close();
}

// The window of a module supervisor: the modules tab first, only his
// module; the users tab refused, the groups tab allowed while a group has a
// row of the running module; a group's members closed to him (empty page)
// and its modules he may change drawn in bold.
TEST_P(GerenciadorAcessos, JanelaDoSupervisorDeModulo)
{
    Info.Codigo_Usuario = 10;
    ConfAcessos1().Atualizar();
    TDialogosTeste dialogos;
    TF_Geren_Acessos janela;
    janela.show();
    QApplication::processEvents();
    ASSERT_FALSE(janela.AcessoTotal());
    EXPECT_EQ(janela.pgcModosAcesso->currentIndex(), TF_Geren_Acessos::abaModulos);
    ASSERT_EQ(janela.trlModulos->topLevelItemCount(), 1);
    EXPECT_EQ(janela.trlModulos->topLevelItem(0)->text(0), "KOLT");

    janela.pgcModosAcesso->setCurrentIndex(TF_Geren_Acessos::abaUsuarios);
    EXPECT_EQ(janela.pgcModosAcesso->currentIndex(), TF_Geren_Acessos::abaModulos);
    EXPECT_EQ(janela.trlUsuarios->topLevelItemCount(), 0);

    janela.pgcModosAcesso->setCurrentIndex(TF_Geren_Acessos::abaGrupos);
    ASSERT_EQ(janela.pgcModosAcesso->currentIndex(), TF_Geren_Acessos::abaGrupos);
    EXPECT_EQ(janela.trlGrupos->contextMenuPolicy(), Qt::NoContextMenu);
    ASSERT_EQ(janela.trlGrupos->topLevelItemCount(), 1);
    QTreeWidgetItem *fiscal = janela.trlGrupos->topLevelItem(0);
    EXPECT_TRUE(fiscal->child(0)->child(0)->font(0).bold());
    janela.trlGrupos->setCurrentItem(fiscal->child(1));
    EXPECT_EQ(janela.pgcAcessos->currentWidget(), janela.tabVazio);

    // A module added to a group he may change shows in bold at once.
    Banco().Executar(QStringLiteral("delete from UVE_ACESSOS_GRUPO where CODIGO = 5 and MODULO = 'KOLT'"));
    janela.trlGrupos->setCurrentItem(fiscal->child(0));
    ASSERT_EQ(janela.pgcAcessos->currentWidget(), janela.tabAddModuloGrupo);
    ASSERT_EQ(janela.grdModulosDisponiveisGrupo->model()->rowCount(), 2);   // ISSQ, KOLT
    janela.grdModulosDisponiveisGrupo->selectRow(0);
    janela.grdModulosDisponiveisGrupo->selectionModel()->select(
        janela.grdModulosDisponiveisGrupo->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialogos.respostas << true;
    janela.btnAddModuloGrupoClick();
    ASSERT_EQ(fiscal->child(0)->childCount(), 2) << "ISSQ, fora do escopo, não é adicionado";
    EXPECT_EQ(fiscal->child(0)->child(1)->text(0), "KOLT");
    EXPECT_TRUE(fiscal->child(0)->child(1)->font(0).bold());
    Retratar(janela, QStringLiteral("gerenciador_supervisor_modulo"));
    janela.close();
}
