/*
 * Runs the rights component TConfAcessos against real database rows, once for each test server.
 * The fixture's helpers write users, groups, memberships and rights rows with their integrity
 * values; Entrar then makes a user current and has the component load and merge his rights, after
 * which the tests ask for single keys. A rights row is a string of digits in which the character
 * at a key's catalogue position decides: 1 grants, 9 restricts. The current user and the
 * supervisor flag live in the global Info, which the fixture sets before each test and clears
 * after it. Rows written after Entrar count for the current user only once it is called again.
 */
#include "BancoTeste.h"
#include "DialogosTeste.h"

#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoAcessos.h"
#include "ConfAcessos.h"
#include "Criptografia.h"
#include "DM_Geral.h"
#include "FuncoesTexto.h"
#include "Info.h"

#include <QMap>
#include <QScopeGuard>

namespace {

// A rights string: "0" everywhere up to the highest position given, and
// the given digits at their positions.
QString DigitosDireitos(const QMap<int, QChar> &posicoes, int tamanho = 255)
{
    // Positions count from 1 and the string from 0, so position 200 is written at index 199. Each
    // position given must lie between 1 and tamanho; the 0 that Posicao returns for an unknown key
    // would point before the start of the string.
    QString s(tamanho, u'0');
    for (auto it = posicoes.begin(); it != posicoes.end(); ++it)
        s[it.key() - 1] = it.value();
    return s;
}

// The position of a key in a module's catalogue (the first line).
int Posicao(const QString &modulo, const QString &chave)
{
    // Reads the lines with PegarTexto and not with the catalogue's own readers. For a doubled key
    // the first line wins, so KOLT_GERE_PESSO gives 23 and not 92. The key must be given in the
    // catalogue's case, and 0 means that it was not found.
    for (const QString &linha : PREENCHERACESSO(modulo)) {
        if (PegarTexto(linha, 0, u';').trimmed() == chave)
            return PegarTexto(linha, 1, u';').toInt();
    }
    return 0;
}

const QString Kolt = QStringLiteral("KOLT");

} // namespace

class ConfAcessos : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it has to be
        // asked about here before going on with a database that may not be ready.
        if (HasFatalFailure())
            return;
        Info.Modulo = Kolt;
        Info.SysAdmin = false;
    }

    void TearDown() override
    {
        // The registration outlives the test, while a registered window may capture the test's
        // local variables by reference. It has to go before another test could call it.
        TFabrica<IJanelaLogin>::Remover();
        Info.Codigo_Usuario = 0;
        Info.SysAdmin = false;
        TesteBanco::TearDown();
    }

    // Writes no integrity value for the user, as these tests do not check that row. The name is
    // bound as a parameter, which lets a name with an apostrophe such as D'AVILA through, and it
    // serves for both name columns. An intruso of S marks a user whose rights are refused.
    void Usuario(int codigo, const QString &nome, const QString &intruso = QStringLiteral("N"))
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                  "values (:C, :N, :N, :I)"));
        c.Vincular(QStringLiteral("C"), codigo);
        c.Vincular(QStringLiteral("N"), nome);
        c.Vincular(QStringLiteral("I"), intruso);
        c.Executar();
    }

    void Grupo(int codigo, const QList<int> &membros)
    {
        Banco().Executar(QStringLiteral("insert into UVE_GRUPO_USUARIOS (CODIGO_GRUPO, NOME_GRUPO) values (%1, 'G%1')")
                             .arg(codigo));
        for (int membro : membros) {
            // The value covers the group code and then the user code, both as text. The order
            // matters because the component computes it again from the stored row; a membership
            // whose value does not match stops the loading.
            const int crc = GerarCRC({QString::number(codigo), QString::number(membro)});
            Banco().Executar(QStringLiteral("insert into UVE_COMPONENTES_GRUPO (CODIGO_GRUPO, CODIGO_USUARIO, CRC) "
                                            "values (%1, %2, %3)")
                                 .arg(codigo)
                                 .arg(membro)
                                 .arg(crc));
        }
    }

    // A rights row of a user (tabela "USUARIO") or group ("GRUPO").
    void Direitos(const QString &tabela, int codigo, const QString &modulo, const QString &acessos,
                  const QString &bloqueado = QStringLiteral("N"), int crcErrado = 0)
    {
        // Covers code, module, digits and the blocked flag in that order, so a row written as
        // blocked is still intact and is refused for being blocked, not for being altered. A
        // crcErrado other than 0 is stored as it is, to produce an altered row.
        const int crc = crcErrado != 0 ? crcErrado
                                       : GerarCRC({QString::number(codigo), modulo, acessos, bloqueado});
        TConsulta c(AliasPadrao);
        // A table name cannot be a bound parameter, so the ending USUARIO or GRUPO is put into the
        // SQL text, while the row's values are bound.
        c.Preparar(QStringLiteral("insert into UVE_ACESSOS_%1 (CODIGO, MODULO, ACESSOS, BLOQUEADO, CRC) "
                                  "values (:C, :M, :A, :B, :CRC)")
                       .arg(tabela));
        c.Vincular(QStringLiteral("C"), codigo);
        c.Vincular(QStringLiteral("M"), modulo);
        c.Vincular(QStringLiteral("A"), acessos);
        c.Vincular(QStringLiteral("B"), bloqueado);
        c.Vincular(QStringLiteral("CRC"), crc);
        c.Executar();
    }

    // The code must be set before Atualizar, which loads the rights of the user it finds in Info.
    // Calling it again replaces what an earlier user left, which the tests that go through several
    // users count on.
    void Entrar(int codigo)
    {
        Info.Codigo_Usuario = codigo;
        acessos.Atualizar();
    }

    TConfAcessos acessos;
};

TEST_P(ConfAcessos, MesclaDeUsuarioEGrupos)
{
    const int gerePcont = Posicao(Kolt, QStringLiteral("KOLT_GERE_PCONT"));
    const int pesqPcont = Posicao(Kolt, QStringLiteral("KOLT_PESQ_PCONT"));
    // Posicao gives 0 for a key that is not in the catalogue. Stopping here keeps DigitosDireitos
    // from writing outside its string.
    ASSERT_GT(gerePcont, 0);
    ASSERT_GT(pesqPcont, 0);

    struct TCaso {
        const char *nome;
        QString proprio;               // the user's own KOLT row (null: none)
        QString grupo;                 // his group's KOLT row (null: none)
        bool gere, pesq, supervisor;   // KOLT_GERE_PCONT, KOLT_PESQ_PCONT, KOLT_USERS_SUPER
    };
    // The own row and the group's row are merged position by position, and a 9 in either beats a 1
    // in the other. In the fourth case the user's 1 at position 200 makes him module supervisor
    // and grants the keys, but the group's 9 still takes KOLT_PESQ_PCONT away: true, false, true.
    // A digit other than 1 grants nothing, and a string of 10 digits is enough for KOLT_GERE_PCONT
    // at position 1, with the positions beyond its end counting as not granted.
    const QList<TCaso> casos = {
        {"concedida no próprio", DigitosDireitos({{gerePcont, u'1'}}), QString(), true, false, false},
        {"concedida no grupo", QString(), DigitosDireitos({{pesqPcont, u'1'}}), false, true, false},
        {"9 do grupo vence 1 do próprio", DigitosDireitos({{gerePcont, u'1'}}), DigitosDireitos({{gerePcont, u'9'}}), false, false, false},
        {"9 vence o supervisor do módulo", DigitosDireitos({{200, u'1'}}), DigitosDireitos({{pesqPcont, u'9'}}), true, false, true},
        {"supervisor pelo grupo", QString(), DigitosDireitos({{200, u'1'}}), true, true, true},
        {"dígito 2 não concede", DigitosDireitos({{gerePcont, u'2'}}), QString(), false, false, false},
        {"cadeia de 10 posições", DigitosDireitos({{gerePcont, u'1'}}, 10), QString(), true, false, false},
    };
    // Every case gets a user and, where needed, a group of its own, both with the same code from
    // 11 on, so rows of earlier cases do not reach the current one.
    int codigo = 10;
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++codigo;
        Usuario(codigo, QStringLiteral("U%1").arg(codigo));
        // A null string means that no row is written, which is not the same as a row full of
        // zeros.
        if (!caso.proprio.isNull())
            Direitos(QStringLiteral("USUARIO"), codigo, Kolt, caso.proprio);
        if (!caso.grupo.isNull()) {
            Grupo(codigo, {codigo});
            Direitos(QStringLiteral("GRUPO"), codigo, Kolt, caso.grupo);
        }
        Entrar(codigo);
        EXPECT_EQ(acessos.ConferirChave(QStringLiteral("KOLT_GERE_PCONT")), caso.gere);
        EXPECT_EQ(acessos.ConferirChave(QStringLiteral("kolt_pesq_pcont")), caso.pesq);
        EXPECT_EQ(acessos.ConferirChave(QStringLiteral("KOLT_USERS_SUPER")), caso.supervisor);
        EXPECT_FALSE(Info.SysAdmin);
        // The same decision for the user asked from outside.
        const QString nome = QStringLiteral("u%1").arg(codigo);
        EXPECT_EQ(acessos.AcessosUsuario(QStringLiteral("KOLT_GERE_PCONT"), nome, Kolt), caso.gere);
        EXPECT_EQ(acessos.AcessosUsuario(QStringLiteral("KOLT_PESQ_PCONT"), nome, Kolt), caso.pesq);
    }
}

TEST_P(ConfAcessos, SupervisorDaSuiteConcedeTudoMenosAsJanelasDaAdministracao)
{
    const int gerePcont = Posicao(Kolt, QStringLiteral("KOLT_GERE_PCONT"));
    Usuario(20, QStringLiteral("CHEFE"));
    // Two rows pull in opposite directions: the user's own KOLT row restricts the key with a 9,
    // and his group's administration row holds a 1 at position 201, the suite supervisor. The
    // second wins, unlike the supervisor of a single module, who stays bound by a 9.
    Direitos(QStringLiteral("USUARIO"), 20, Kolt, DigitosDireitos({{gerePcont, u'9'}}));
    Grupo(5, {20});
    Direitos(QStringLiteral("GRUPO"), 5, ModuloAdministracao, DigitosDireitos({{201, u'1'}}));
    Entrar(20);

    EXPECT_TRUE(Info.SysAdmin) << "o direito gravado decide, não o nome";
    EXPECT_TRUE(acessos.ConferirChave(QStringLiteral("KOLT_GERE_PCONT"))) << "o 9 não vale contra o supervisor da suíte";
    EXPECT_TRUE(acessos.ConferirChave(QStringLiteral("UVE_USERS_SUPER")));
    int linhasKolt = 0;
    // Chave and Numero take the same index into the loaded list. The KOLT keys are counted and
    // must match the whole catalogue, although his KOLT row grants none of them; whatever else is
    // listed must have a position from 171 up.
    for (int i = 0; i < acessos.Lista().size(); ++i) {
        if (acessos.Chave(i).startsWith(QLatin1String("KOLT_")))
            ++linhasKolt;
        else
            EXPECT_GE(acessos.Numero(i), 171) << acessos.Chave(i).toStdString();
    }
    EXPECT_EQ(linhasKolt, PREENCHERACESSO(Kolt).size());
}

TEST_P(ConfAcessos, SupervisorDaSuitePassaChavesDeModulosSemCatalogo)
{
    // The person register's keys live in module ROJ, whose catalogue this
    // program does not carry, and UVE_SUPER_USERS is no common tool: only
    // the suite supervisor holds them, by his stored right.
    const int gerePcont = Posicao(Kolt, QStringLiteral("KOLT_GERE_PCONT"));
    Usuario(40, QStringLiteral("SUPERV"));
    Direitos(QStringLiteral("USUARIO"), 40, ModuloAdministracao, DigitosDireitos({{201, u'1'}}));
    Usuario(41, QStringLiteral("COMUM"));
    Direitos(QStringLiteral("USUARIO"), 41, Kolt, DigitosDireitos({{gerePcont, u'1'}}));
    struct Caso {
        const char *chave;
        const char *modulo;
    };
    const Caso casos[] = {
        {"ROJ_GERE_NOMCON", "ROJ"},
        {"ROJ_GERE_VINCON", "ROJ"},
        {"ROJ_GERE_MIGCON", "ROJ"},
        {"UVE_SUPER_USERS", "UVEZ"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.chave);
        const QString chave = QString::fromLatin1(c.chave);
        const QString modulo = QString::fromLatin1(c.modulo);
        EXPECT_TRUE(acessos.ConferirAcessoOutroModulo(chave, QStringLiteral("superv"), modulo));
        EXPECT_FALSE(acessos.ConferirAcessoOutroModulo(chave, QStringLiteral("COMUM"), modulo));
    }
    // The control for the refusals above: the same user does hold a key he was given, so he was
    // refused for lack of the right and not because his name or row could not be read.
    EXPECT_TRUE(acessos.AcessosUsuario(QStringLiteral("KOLT_GERE_PCONT"), QStringLiteral("COMUM"), Kolt));
}

TEST_P(ConfAcessos, NomeDeAdministradorNaoDaDireitos)
{
    Usuario(30, QStringLiteral("ADMINISTRADOR"));
    Usuario(31, QStringLiteral("KORVANE.X"));
    // Neither user has a rights row, so nothing but the name could grant anything. The empty list
    // shows that a known name adds no keys.
    Entrar(30);
    EXPECT_FALSE(Info.SysAdmin);
    EXPECT_TRUE(acessos.Lista().isEmpty());
    EXPECT_FALSE(acessos.ConferirAcessoOutroModulo(QStringLiteral("UVE_GERADOR_REL"), QStringLiteral("KORVANE.X"),
                                                  ModuloAdministracao));
}

TEST_P(ConfAcessos, ResultadoNaoDependeDaOrdemDosGrupos)
{
    const int gerePcont = Posicao(Kolt, QStringLiteral("KOLT_GERE_PCONT"));
    // Two users, each in two groups created in opposite orders: one group
    // grants the key and is suite supervisor by its administration row,
    // the other restricts the key and is not.
    for (int ordem = 0; ordem < 2; ++ordem) {
        SCOPED_TRACE(ordem);
        const int usuario = 40 + ordem;
        // The first user gets groups 50 and 51, the second 60 and 61. The granting group has the
        // lower code both times, and only the order in which the groups are created is turned
        // round.
        const int concede = 50 + 10 * ordem;
        const int restringe = 51 + 10 * ordem;
        Usuario(usuario, QStringLiteral("ORDEM%1").arg(ordem));
        for (int grupo : ordem == 0 ? QList<int>{concede, restringe} : QList<int>{restringe, concede})
            Grupo(grupo, {usuario});
        Direitos(QStringLiteral("GRUPO"), concede, Kolt, DigitosDireitos({{gerePcont, u'1'}}));
        Direitos(QStringLiteral("GRUPO"), restringe, Kolt, DigitosDireitos({{gerePcont, u'9'}}));
        // Gives the restricting group an administration row too, with position 171 but not 201. A
        // merge that let the last administration row decide would then lose the supervisor flag in
        // one of the two orders.
        Direitos(QStringLiteral("GRUPO"), restringe, ModuloAdministracao, DigitosDireitos({{171, u'1'}}));
        Entrar(usuario);
        EXPECT_FALSE(acessos.ConferirChave(QStringLiteral("KOLT_GERE_PCONT")));
        EXPECT_FALSE(Info.SysAdmin);

        // First the 9 beat the 1 because nobody was supervisor. Adding position 201 to the
        // granting group turns the same key to granted after the rights are loaded again.
        Direitos(QStringLiteral("GRUPO"), concede, ModuloAdministracao, DigitosDireitos({{201, u'1'}}));
        Entrar(usuario);
        EXPECT_TRUE(Info.SysAdmin);
        EXPECT_TRUE(acessos.ConferirChave(QStringLiteral("KOLT_GERE_PCONT")));
    }
}

TEST_P(ConfAcessos, LinhaAdulteradaOuBloqueadaEncerraSemMesclar)
{
    const int gerePcont = Posicao(Kolt, QStringLiteral("KOLT_GERE_PCONT"));
    struct TCaso {
        const char *nome;
        int crcErrado;
        QString bloqueado;
        bool membroAdulterado;
        QString mensagem;
    };
    const QList<TCaso> casos = {
        {"direitos adulterados", 12345, QStringLiteral("N"), false,
         QStringLiteral("Falha na Integridade das Informações, Consulte o Administrador.")},
        {"direitos bloqueados", 0, QStringLiteral("S"), false,
         QStringLiteral("Acessos Módulo Bloqueado, Consulte o Administrador.")},
        {"participação adulterada", 0, QStringLiteral("N"), true,
         QStringLiteral("Falha na Integridade das Informações no Grupo, Consulte o Administrador.")},
    };
    int codigo = 60;
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++codigo;
        Usuario(codigo, QStringLiteral("V%1").arg(codigo));
        Direitos(QStringLiteral("USUARIO"), codigo, Kolt, DigitosDireitos({{gerePcont, u'1'}}), caso.bloqueado, caso.crcErrado);
        if (caso.membroAdulterado) {
            Grupo(codigo, {codigo});
            Direitos(QStringLiteral("GRUPO"), codigo, Kolt, DigitosDireitos({{gerePcont, u'1'}}));
            // Changes the stored value of every membership, which breaks its match with the codes
            // in the row. The rights rows of both user and group stay valid, so the message can
            // only come from the membership.
            Banco().Executar(QStringLiteral("update UVE_COMPONENTES_GRUPO set CRC = CRC + 1"));
        }
        TDialogosTeste dialogos;
        Info.Codigo_Usuario = codigo;
        // Atualizar is expected to end the program here, so it runs inside Encerrou and not
        // through Entrar. The recorder is new in each case, so exactly one message means one from
        // this case.
        EXPECT_TRUE(Encerrou(dialogos, [&] { acessos.Atualizar(); }));
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Atenção!"));
        EXPECT_EQ(dialogos.mensagens[0].texto, caso.mensagem);
        // Even in the third case, where the user's own row is intact and grants the key, nothing
        // is kept: one bad row voids the whole merge. Asking for the same user by name then simply
        // answers no.
        EXPECT_TRUE(acessos.Lista().isEmpty());
        EXPECT_FALSE(acessos.AcessosUsuario(QStringLiteral("KOLT_GERE_PCONT"), QStringLiteral("V%1").arg(codigo), Kolt));
        Banco().Executar(QStringLiteral("delete from UVE_COMPONENTES_GRUPO"));
    }
}

TEST_P(ConfAcessos, ListasDeChavesEOutroUsuario)
{
    const int gerePcont = Posicao(Kolt, QStringLiteral("KOLT_GERE_PCONT"));
    Usuario(70, QStringLiteral("D'AVILA"));
    Usuario(71, QStringLiteral("BLOQUEADO"), QStringLiteral("S"));
    Direitos(QStringLiteral("USUARIO"), 70, Kolt, DigitosDireitos({{gerePcont, u'1'}}));
    Direitos(QStringLiteral("USUARIO"), 71, Kolt, DigitosDireitos({{gerePcont, u'1'}}));
    Entrar(70);

    EXPECT_FALSE(acessos.Conferir(QString()));
    EXPECT_FALSE(acessos.Conferir(QStringLiteral("KOLT_NAO_EXISTE")));
    // One held key in the list is enough, and the keys are separated by semicolons. An empty list
    // holds nothing and is refused.
    EXPECT_TRUE(acessos.Conferir(QStringLiteral("KOLT_PESQ_PCONT;KOLT_GERE_PCONT")));
    // Returns the held keys as the caller wrote them, trimmed, and drops repeats that differ only
    // in case. Of the three entries the first is not held and the third repeats the second, which
    // leaves kolt_gere_pcont.
    EXPECT_EQ(acessos.ConferirChaves(QStringLiteral("KOLT_PESQ_PCONT; kolt_gere_pcont ;KOLT_GERE_PCONT")),
              QStringLiteral("kolt_gere_pcont"));
    // The second argument is a further condition: holding the key is not enough when it is false.
    EXPECT_TRUE(acessos.Acesso(QStringLiteral("KOLT_GERE_PCONT"), true));
    EXPECT_FALSE(acessos.Acesso(QStringLiteral("KOLT_GERE_PCONT"), false));

    EXPECT_TRUE(acessos.AcessosUsuario(QStringLiteral("KOLT_GERE_PCONT"), QStringLiteral("d'avila"), Kolt));
    // This user has the same valid rights row as the other one; the S in INTRUSO alone turns the
    // answer to no. Names that do not exist, short or long, also answer no and raise nothing.
    EXPECT_FALSE(acessos.AcessosUsuario(QStringLiteral("KOLT_GERE_PCONT"), QStringLiteral("BLOQUEADO"), Kolt));
    EXPECT_FALSE(acessos.AcessosUsuario(QStringLiteral("KOLT_GERE_PCONT"), QStringLiteral("NINGUEM"), Kolt));
    EXPECT_FALSE(acessos.AcessosUsuario(QStringLiteral("KOLT_GERE_PCONT"), QStringLiteral("NOME_LONGO_DEMAIS"), Kolt));
}

// Libraries below access ask through core's interface: nobody holds
// anything until the program installs the rights component there.
TEST_P(ConfAcessos, BibliotecasAbaixoPerguntamPelaInterfaceInstalada)
{
    const int gerePcont = Posicao(Kolt, QStringLiteral("KOLT_GERE_PCONT"));
    Usuario(70, QStringLiteral("D'AVILA"));
    Direitos(QStringLiteral("USUARIO"), 70, Kolt, DigitosDireitos({{gerePcont, u'1'}}));
    Entrar(70);
    // Makes sure the component itself grants the key, so the refusal on the next line comes from
    // the interface having nothing installed.
    ASSERT_TRUE(acessos.Conferir(QStringLiteral("KOLT_GERE_PCONT")));

    EXPECT_FALSE(Acessos().Conferir(QStringLiteral("KOLT_GERE_PCONT")));
    InstalarAcessos(&acessos);
    // The interface goes on pointing at a member of this fixture, so it must be taken out before
    // the test object is destroyed, even if an exception cuts the test short. The call further
    // down removes it early to check that the rights vanish with it; the guard then only repeats
    // that.
    const auto desinstala = qScopeGuard([] { InstalarAcessos(nullptr); });
    EXPECT_TRUE(Acessos().Conferir(QStringLiteral("KOLT_PESQ_PCONT;kolt_gere_pcont")));
    EXPECT_FALSE(Acessos().Conferir(QStringLiteral("KOLT_PESQ_PCONT")));
    EXPECT_TRUE(Acessos().ConferirAcessoOutroModulo(QStringLiteral("KOLT_GERE_PCONT"), QStringLiteral("d'avila"), Kolt));
    EXPECT_FALSE(Acessos().ConferirAcessoOutroModulo(QStringLiteral("KOLT_GERE_PCONT"), QStringLiteral("NINGUEM"), Kolt));
    InstalarAcessos(nullptr);
    EXPECT_FALSE(Acessos().Conferir(QStringLiteral("KOLT_GERE_PCONT")));
}

TEST_P(ConfAcessos, LoginPelaJanelaCarregaOsDireitos)
{
    const int gerePcont = Posicao(Kolt, QStringLiteral("KOLT_GERE_PCONT"));
    Usuario(80, QStringLiteral("MARIA"));
    Usuario(81, QStringLiteral("SEMACESSO"));
    Direitos(QStringLiteral("USUARIO"), 80, Kolt, DigitosDireitos({{gerePcont, u'1'}}));
    // An open alarm for user 80 alone, so AlarmeFollowUp can be true for him and false for the
    // user who is refused.
    Banco().Executar(QStringLiteral("insert into UVE_TAREFAS (REFERENCIAL, GRUPO, ASSUNTO, USUARIO, ALARME) "
                                    "values (1, 'Cobrança', 'Prazo', 80, 'S')"));
    int usuarioDaJanela = 80;
    // Stands in for the login window: it sets the user in Info and reports success without loading
    // any rights, which leaves that to Login. The variable is captured by reference, so the same
    // registration serves the second user once the code is changed.
    TFabrica<IJanelaLogin>::RegistrarChamada([&](TConfAcessos &) {
        Info.Codigo_Usuario = usuarioDaJanela;
        return true;
    });

    {
        TDialogosTeste dialogos;
        EXPECT_TRUE(acessos.Login());
        EXPECT_TRUE(acessos.ConferirChave(QStringLiteral("KOLT_GERE_PCONT")));
        EXPECT_TRUE(acessos.AlarmeFollowUp());
        EXPECT_TRUE(dialogos.mensagens.isEmpty());
    }
    {
        usuarioDaJanela = 81;
        TDialogosTeste dialogos;
        // The window accepted this user, but he has no rights row for the module, so Login refuses
        // him. The refusal comes as an exception with title and text, not as a dialog, which is
        // why the recorder must stay empty.
        const auto recusa = Lancado<ERecusa>([&] { acessos.Login(); });
        ASSERT_TRUE(recusa.has_value());
        EXPECT_EQ(recusa->Titulo(), QStringLiteral("Acesso Negado!"));
        EXPECT_EQ(recusa->Mensagem(), QStringLiteral("O usuário não tem acesso neste Módulo."));
        EXPECT_FALSE(acessos.Retorno);
        EXPECT_FALSE(acessos.AlarmeFollowUp());
        EXPECT_TRUE(dialogos.mensagens.isEmpty());
    }
    // A window that was cancelled makes Login return false without an exception, unlike a user
    // without rights.
    TFabrica<IJanelaLogin>::RegistrarChamada([](TConfAcessos &) { return false; });
    EXPECT_FALSE(acessos.Login());
}

INSTANTIATE_TEST_SUITE_P(Servidores, ConfAcessos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
