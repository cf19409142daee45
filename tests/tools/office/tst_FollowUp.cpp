/*
 * Runs the follow-up notes logic against a test database, once for each server that
 * ServidoresDeTeste() returns. Users 80 and 81 exist before each test, and Info.Codigo_Usuario
 * decides which of them is acting. The flag given to TFollowUp separates a user limited to his own
 * notes from a manager who may choose another owner. The tests act through TFollowUp, then read
 * UVE_TAREFAS and the audit lines directly, so a wrong write cannot hide behind the object's own
 * lists. The last test carries a saved alarm on to ConfAcessos1(), which reports it after a login.
 */
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "EscritorioTeste.h"
#include "Excecoes.h"
#include "FollowUp.h"

#include <gtest/gtest.h>

namespace {

// The alarm is on unless the caller says otherwise, so a note made with two arguments is expected
// to list as "Sim".
TNotaFollowUp followtst_Nota(const QString &grupo, const QString &assunto, bool alarme = true)
{
    TNotaFollowUp nota;
    nota.Grupo = grupo;
    nota.Assunto = assunto;
    // The semicolon, quotes and accents would show a save that breaks its SQL or loses the
    // encoding; the first test reads this text back whole.
    nota.Descricao = QStringLiteral("Ligar para o contribuinte; 'urgente' ção");
    nota.Alarme = alarme;
    return nota;
}

} // namespace

class FollowUp : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        CriarUsuarioTeste(80, QStringLiteral("MARIA"));
        CriarUsuarioTeste(81, QStringLiteral("JOAO"));
        // The full name differs from the login name on purpose: captions, senders and audit lines
        // are expected to show "Maria Souza", not "MARIA".
        Banco().Executar(QStringLiteral("update UVE_USUARIOS set NOME_COMPLETO = 'Maria Souza' where CODIGO_USUARIO = 80"));
        Banco().Executar(QStringLiteral("update UVE_USUARIOS set NOME_COMPLETO = 'João Lima' where CODIGO_USUARIO = 81"));
    }
    void TearDown() override
    {
        // The login registered by the alarm test holds a reference to a local variable of that
        // test. It is removed here, not at the end of the test, because a failed ASSERT leaves the
        // test body early.
        TFabrica<IJanelaLogin>::Remover();
        ConfAcessos1().Limpar();
        TesteBanco::TearDown();
    }

    TInfoGuardado info;
};

// A user without UVE_GERI_FOLLOW sees only himself and his own notes, the
// caption names him, his notes are audited under UVE_GERI_FOLLOW, and he
// cannot reach, change or delete another user's note.
TEST_P(FollowUp, SoODonoVeEFechaSuasNotas)
{
    // Note 7 belongs to user 81. It must stay out of the list of user 80 and must survive his
    // delete.
    Banco().Executar(QStringLiteral("insert into UVE_TAREFAS (REFERENCIAL, GRUPO, ASSUNTO, USUARIO, ALARME, REMETENTE) "
                                    "values (7, 'Cobrança', 'Do João', 81, 'S', 81)"));
    Info.Codigo_Usuario = 80;
    TFollowUp follow(false);
    follow.Abrir();
    EXPECT_EQ(follow.Usuarios->Quantidade(), 1);
    EXPECT_EQ(follow.Titulo(), QStringLiteral("Follow-Up do usuário Maria Souza"));
    EXPECT_EQ(follow.Notas->Quantidade(), 0);
    EXPECT_THROW(follow.SelecionarUsuario(81), EKoltErro);

    TDialogosTeste dialogos;
    // With no current note, each call is refused by an exception whose text is compared here, and
    // no dialog appears.
    EXPECT_EQ(Recusa([&] { follow.VerificarEdicao(); }), QStringLiteral("Não existe assunto para editar!"));
    EXPECT_EQ(Recusa([&] { follow.AssuntoAExcluir(); }), QStringLiteral("Não existe assunto para excluir!"));
    EXPECT_EQ(Recusa([&] { follow.Excluir(); }), QStringLiteral("Não existe assunto para excluir!"));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());

    ASSERT_TRUE(follow.Salvar(followtst_Nota(QStringLiteral("Cobrança"), QStringLiteral("Prazo")), true));
    EXPECT_EQ(follow.Notas->Quantidade(), 1);
    // The number follows the highest one stored, João's 7, so the first note of Maria gets 8.
    EXPECT_EQ(follow.Notas->Valor(QStringLiteral("REFERENCIAL")).toInt(), 8);
    EXPECT_EQ(follow.Atual().Descricao, QStringLiteral("Ligar para o contribuinte; 'urgente' ção"));
    EXPECT_EQ(follow.Notas->Valor(QStringLiteral("ALARME_TEXTO")).toString(), QStringLiteral("Sim"));
    EXPECT_EQ(follow.Notas->Valor(QStringLiteral("NOME_REMETENTE")).toString(), QStringLiteral("Maria Souza"));

    EXPECT_NO_THROW(follow.VerificarEdicao());
    EXPECT_EQ(follow.AssuntoAExcluir(), QStringLiteral("Prazo"));
    ASSERT_TRUE(follow.Excluir());
    EXPECT_TRUE(dialogos.perguntas.isEmpty());
    // Two rows were stored, 7 and 8; the one left has to be João's.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_TAREFAS")).toInt(), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select USUARIO from UVE_TAREFAS")).toInt(), 81);

    const auto linhas = LinhasAuditoriaEscritorio();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0], qMakePair(QStringLiteral("UVE_GERI_FOLLOW"),
                                   QStringLiteral("Incluiu follow-up Prazo Cobrança Maria Souza")));
    // The line for a delete ends with the owner's code, 80, where the line for an insert ends with
    // the full name.
    EXPECT_EQ(linhas[1], qMakePair(QStringLiteral("UVE_GERI_FOLLOW"), QStringLiteral("Excluiu Registro Prazo Cobrança 80")));
}

// A manager lists every user and writes for another: that user owns the
// note, the manager is its sender, and the audit line goes without key. A
// new group or subject typed freely is offered after the save; an empty
// group or subject saves nothing.
TEST_P(FollowUp, GerenteEscreveParaOutroUsuario)
{
    Info.Codigo_Usuario = 81;
    TFollowUp follow(true);
    follow.Abrir();
    EXPECT_EQ(follow.Titulo(), QStringLiteral("Follow-Up"));
    // Only a lower bound is checked, since just 80 and 81 are sure to be there.
    EXPECT_GE(follow.Usuarios->Quantidade(), 2);
    EXPECT_EQ(follow.UsuarioSelecionado(), 81);
    follow.SelecionarUsuario(80);

    TDialogosTeste dialogos;
    // Receives the name of the field to fill in. The argument is optional: the saves that should
    // succeed leave it out.
    QString faltando;
    EXPECT_EQ(Recusa([&] { follow.Salvar(followtst_Nota(QString(), QStringLiteral("Prazo")), true, &faltando); }),
              QStringLiteral("É necessário o preenchimento do campo Grupo!"));
    EXPECT_EQ(faltando, QStringLiteral("GRUPO"));
    // Two blanks count as an empty subject.
    EXPECT_EQ(Recusa([&] { follow.Salvar(followtst_Nota(QStringLiteral("Cobrança"), QStringLiteral("  ")), true, &faltando); }),
              QStringLiteral("É necessário o preenchimento do campo Assunto!"));
    EXPECT_EQ(faltando, QStringLiteral("ASSUNTO"));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_TAREFAS")).toInt(), 0);

    ASSERT_TRUE(follow.Salvar(followtst_Nota(QStringLiteral("Execução"), QStringLiteral("Penhora"), false), true));
    EXPECT_EQ(follow.Grupos, QStringList({QStringLiteral("Execução")}));
    EXPECT_EQ(follow.Assuntos, QStringList({QStringLiteral("Penhora")}));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select USUARIO from UVE_TAREFAS")).toInt(), 80);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select REMETENTE from UVE_TAREFAS")).toInt(), 81);
    EXPECT_EQ(follow.Notas->Valor(QStringLiteral("ALARME_TEXTO")).toString(), QStringLiteral("Não"));

    // Starting from Atual() keeps the identity of the stored note, so saving with false changes
    // that row and the count stays at 1.
    TNotaFollowUp alterada = follow.Atual();
    alterada.Assunto = QStringLiteral("Leilão");
    ASSERT_TRUE(follow.Salvar(alterada, false));
    // "Penhora" is gone from the choices because no stored note uses it any more.
    EXPECT_EQ(follow.Assuntos, QStringList({QStringLiteral("Leilão")}));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_TAREFAS")).toInt(), 1);

    const auto linhas = LinhasAuditoriaEscritorio();
    ASSERT_EQ(linhas.size(), 2);
    // The name is that of the owner, user 80, not of the manager who wrote the note.
    EXPECT_EQ(linhas[0], qMakePair(QString(), QStringLiteral("Incluiu follow-up Penhora Execução Maria Souza")));
    EXPECT_EQ(linhas[1], qMakePair(QString(), QStringLiteral("Alterou follow-up Leilão Execução Maria Souza")));
}

// A note saved with the alarm on makes its owner's login warn "Verifique
// seu Follow-Up!" until the alarm is cleared; another user is not warned.
TEST_P(FollowUp, AlarmePendenteAvisaNoLogin)
{
    // Both users get the same key, so a difference in the warnings can only come from their notes.
    ConcederChavesTeste(80, {QStringLiteral("KOLT_GERE_PCONT")});
    ConcederChavesTeste(81, {QStringLiteral("KOLT_GERE_PCONT")});
    int usuarioDoLogin = 80;
    // The variable is captured by reference: assigning to usuarioDoLogin changes who the next
    // login lets in.
    TFabrica<IJanelaLogin>::RegistrarChamada([&](TConfAcessos &) {
        Info.Codigo_Usuario = usuarioDoLogin;
        return true;
    });
    // What the main window warns of after the login.
    const auto avisos = [&] {
        TDialogosTeste dialogos;
        EXPECT_TRUE(ConfAcessos1().Login());
        EXPECT_TRUE(dialogos.mensagens.isEmpty());
        QStringList textos;
        if (ConfAcessos1().AlarmeFollowUp())
            textos.append(QStringLiteral("Follow-Up|Verifique seu Follow-Up!"));
        return textos;
    };

    EXPECT_TRUE(avisos().isEmpty());
    {
        // The login inside avisos() left Info.Codigo_Usuario at 80, so this note belongs to user
        // 80.
        TDialogosTeste dialogos;
        TFollowUp follow(false);
        follow.Abrir();
        ASSERT_TRUE(follow.Salvar(followtst_Nota(QStringLiteral("Cobrança"), QStringLiteral("Prazo"), true), true));
    }
    EXPECT_EQ(avisos(), QStringList({QStringLiteral("Follow-Up|Verifique seu Follow-Up!")}));

    usuarioDoLogin = 81;
    EXPECT_TRUE(avisos().isEmpty());

    usuarioDoLogin = 80;
    // The warning comes again at a later login: having been shown once does not clear it.
    EXPECT_EQ(avisos().size(), 1);
    {
        TDialogosTeste dialogos;
        TFollowUp follow(false);
        follow.Abrir();
        TNotaFollowUp nota = follow.Atual();
        nota.Alarme = false;
        ASSERT_TRUE(follow.Salvar(nota, false));
    }
    EXPECT_TRUE(avisos().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, FollowUp, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
