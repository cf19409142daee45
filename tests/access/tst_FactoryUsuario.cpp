/*
 * Checks how users and groups are stored, found, changed and refused, against a real database on
 * each test server. The tests write through the factories and read single columns back with plain
 * SQL, so a fault in the factories' own reading cannot hide one in their writing. Direct SQL also
 * plants rows the factories would refuse, or alters rows behind their back. Expected codes and
 * counts start from a base that holds one user, the administrator with code 1, and an empty audit
 * table.
 */
#include "BancoTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Criptografia.h"
#include "FactoryGrupo.h"
#include "FactoryUsuario.h"

namespace {

// The default full name carries an apostrophe, accents and a euro sign, so each insert that uses
// it also tests quoting and the character set. The code is left unset, since AddUsuario fills it
// in.
TvoUVE_Usuario fu_Usuario(const QString &nome, const QString &nomeCompleto = QStringLiteral("Maria D'Ávila ção €"),
                          const QString &intruso = QStringLiteral("N"))
{
    TvoUVE_Usuario vo;
    vo.SetNome(nome);
    vo.SetNome_Completo(nomeCompleto);
    vo.SetIntruso(intruso);
    return vo;
}

// The message of the failure the action raises; empty when it raises none.
template <typename Acao>
QString fu_Falha(Acao acao)
{
    // Only EKoltErro is turned into text; any other exception leaves the helper and fails the
    // test.
    try {
        acao();
    } catch (const EKoltErro &e) {
        return e.Mensagem();
    }
    return QString();
}

int fu_Quantos(TBancoTeste &banco, const QString &sql)
{
    return banco.Valor(sql).toInt();
}

} // namespace

class FactoryUsuario : public TesteBanco
{
protected:
    // The user row checked as the login checks it: read through a data set
    // with the five covered columns in order.
    bool LinhaValida(int codigo)
    {
        TConjuntoDados usuario(QStringLiteral("qLogin"));
        // CRC is selected last, after the five columns it covers. Their order matters, because the
        // integrity value is calculated over them in sequence.
        usuario.DefinirSQL(QStringLiteral("select CODIGO_USUARIO, NOME, NOME_COMPLETO, SENHA, INTRUSO, CRC "
                                          "from UVE_USUARIOS where CODIGO_USUARIO = :C"));
        usuario.DefinirParametro(QStringLiteral("C"), codigo);
        usuario.Abrir();
        // The row count is tested first, so a missing user gives false without a CRC being read.
        return usuario.Quantidade() == 1 && ChecarCRC(usuario, usuario.Valor(QStringLiteral("CRC")).toInt());
    }

    // The column name is pasted into the statement because SQL cannot bind identifiers; pass only
    // fixed names.
    QString Coluna(const QString &coluna, int codigo)
    {
        return Banco()
            .Valor(QStringLiteral("select %1 from UVE_USUARIOS where CODIGO_USUARIO = %2").arg(coluna).arg(codigo))
            .toString();
    }
};

TEST_P(FactoryUsuario, IncluiAlteraEProcuraComValoresDeIntegridade)
{
    TFactoryUsuario fab;
    TvoUVE_Usuario vo = fu_Usuario(QStringLiteral("maria"));
    fab.AddUsuario(vo);

    // The database gives the code, after the administrator's 1.
    EXPECT_EQ(vo.Codigo_Usuario(), 2);
    // The login is stored in upper case, while the full name on the next line keeps its case.
    EXPECT_EQ(Coluna(QStringLiteral("NOME"), 2), QStringLiteral("MARIA"));
    EXPECT_EQ(Coluna(QStringLiteral("NOME_COMPLETO"), 2), QStringLiteral("Maria D'Ávila ção €"));
    // "0" marks a user without a password. Typing that same "0" must not log on, as the
    // CheckPassword call below confirms.
    EXPECT_EQ(Coluna(QStringLiteral("SENHA"), 2), QStringLiteral("0"));
    EXPECT_TRUE(LinhaValida(2));
    // The audit text holds the stored upper-case name and the code the database gave, so it can be
    // written only once the code is known.
    EXPECT_EQ(fu_Quantos(Banco(), QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                                                 "'Criou o Usuario: MARIA de Código [2].'")),
              1);
    EXPECT_FALSE(fab.CheckPassword(2, QStringLiteral("0")));   // no password yet

    // Long names are cut to the columns.
    TvoUVE_Usuario longo = fu_Usuario(QStringLiteral("abcdefghijklmnopqrst"), QString(50, u'x'));
    fab.AddUsuario(longo);
    EXPECT_EQ(longo.Codigo_Usuario(), 3);
    // The 20 letters are cut to the first 15, and the full name of 50 characters to 40.
    EXPECT_EQ(Coluna(QStringLiteral("NOME"), 3), QStringLiteral("ABCDEFGHIJKLMNO"));
    EXPECT_EQ(Coluna(QStringLiteral("NOME_COMPLETO"), 3), QString(40, u'x'));
    // Passes only if the integrity value was calculated over the cut texts, as stored, and not
    // over the longer ones passed in.
    EXPECT_TRUE(LinhaValida(3));

    // Update: name, full name and state change, the password stays.
    fab.SetPassword(2, QStringLiteral("Segredo'1"));
    // Kept as stored text, to prove below that the update leaves it alone even though the object
    // passed to UpdateUsuario has no password set.
    const QString senha = Coluna(QStringLiteral("SENHA"), 2);
    fab.UpdateUsuario(2, fu_Usuario(QStringLiteral("maria'b"), QStringLiteral("Maria O'Hara"), QStringLiteral("F")));
    EXPECT_EQ(Coluna(QStringLiteral("NOME"), 2), QStringLiteral("MARIA'B"));
    EXPECT_EQ(Coluna(QStringLiteral("INTRUSO"), 2), QStringLiteral("F"));
    EXPECT_EQ(Coluna(QStringLiteral("SENHA"), 2), senha);
    // The update has to recalculate the integrity value from the new names and status together
    // with the kept password.
    EXPECT_TRUE(LinhaValida(2));
    EXPECT_TRUE(fab.CheckPassword(2, QStringLiteral("Segredo'1")));

    // Finding by code and by name (any case).
    TvoUVE_Usuario achado;
    fab.FindUsuarioByCodigo(2, achado);
    EXPECT_EQ(achado.Nome(), QStringLiteral("MARIA'B"));
    EXPECT_EQ(achado.Nome_Completo(), QStringLiteral("Maria O'Hara"));
    EXPECT_TRUE(fab.VerificarCRC(achado));
    fab.FindUsuarioByNome(QStringLiteral("Maria'b"), achado);
    EXPECT_EQ(achado.Codigo_Usuario(), 2);
    EXPECT_EQ(fab.GetCodigoUsuario(QStringLiteral("maria'b")), 2);
    EXPECT_EQ(fab.GetCodigoUsuario(QStringLiteral("NINGUEM")), -1);
    // Twenty characters cannot fit the 15 of the column: the answer is "not found", neither an
    // error nor a match on a shortened name.
    EXPECT_EQ(fab.GetCodigoUsuario(QStringLiteral("UM NOME LONGO DEMAIS")), -1);
    // achado still holds user 2 from the search above, so the empty result shows that a failed
    // search clears the object.
    fab.FindUsuarioByCodigo(0, achado);
    EXPECT_EQ(achado.Codigo_Usuario(), 0);
    EXPECT_TRUE(achado.Nome().isEmpty());
    fab.FindUsuarioByCodigo(99, achado);
    EXPECT_EQ(achado.Codigo_Usuario(), 0);

    // Updating a code without a row fails.
    EXPECT_EQ(fu_Falha([&] { fab.UpdateUsuario(99, fu_Usuario(QStringLiteral("X"))); }),
              QStringLiteral("ERRO ao Atualizar o Usuario."));
}

TEST_P(FactoryUsuario, SenhasNovasAntigasEVazias)
{
    TFactoryUsuario fab;
    TvoUVE_Usuario vo = fu_Usuario(QStringLiteral("JOAO"));
    fab.AddUsuario(vo);
    const int codigo = vo.Codigo_Usuario();

    fab.SetPassword(codigo, QStringLiteral("nova senha"));
    // New passwords are stored as a PBKDF2 hash, with the scheme named in front; this prefix sets
    // them apart from the older numeric form tested below.
    EXPECT_TRUE(Coluna(QStringLiteral("SENHA"), codigo).startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_TRUE(LinhaValida(codigo));
    EXPECT_TRUE(fab.CheckPassword(codigo, QStringLiteral("nova senha")));
    // Differs from the right password only in its first capital: passwords keep their case, unlike
    // logins.
    EXPECT_FALSE(fab.CheckPassword(codigo, QStringLiteral("Nova senha")));
    EXPECT_EQ(fu_Quantos(Banco(), QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like "
                                                 "'Gerou senha para o Usuario de C%'")),
              1);

    // No empty password, and nothing changes.
    const QString antes = Coluna(QStringLiteral("SENHA"), codigo);
    // Two blanks count as empty. The stored value is compared afterwards to show that the refusal
    // comes before anything is written.
    EXPECT_THROW(fab.SetPassword(codigo, QStringLiteral("  ")), ESenhaVazia);
    EXPECT_EQ(Coluna(QStringLiteral("SENHA"), codigo), antes);
    EXPECT_FALSE(fab.CheckPassword(codigo, QString()));

    // A password of the old numeric form, with a valid row, still checks.
    Banco().Executar(QStringLiteral("update UVE_USUARIOS set SENHA = '%1' where CODIGO_USUARIO = %2")
                         .arg(Criptografar(QStringLiteral("velha")))
                         .arg(codigo));
    // The direct update left the old integrity value in the row, and CheckPassword raises on such
    // a row, so it has to be renewed before the old password can be tried.
    fab.SetCRC(codigo);
    EXPECT_TRUE(fab.CheckPassword(codigo, QStringLiteral("velha")));
    EXPECT_FALSE(fab.CheckPassword(codigo, QStringLiteral("nova senha")));

    // A row changed outside the program raises instead of answering.
    Banco().Executar(QStringLiteral("update UVE_USUARIOS set NOME_COMPLETO = 'Outro' where CODIGO_USUARIO = %1")
                         .arg(codigo));
    // The password is the right one; the exception comes only from the full name no longer
    // matching the row's integrity value.
    EXPECT_EQ(fu_Falha([&] { fab.CheckPassword(codigo, QStringLiteral("velha")); }),
              QStringLiteral("Erro ao verificar a senha do usuario."));
    // A code without a user raises as well, so false from CheckPassword means a wrong password on
    // an existing, intact row.
    EXPECT_THROW(fab.CheckPassword(99, QStringLiteral("velha")), EFactoryUsuarioCheckPassword);

    // No user, no password.
    EXPECT_EQ(fu_Falha([&] { fab.SetPassword(99, QStringLiteral("x")); }),
              QStringLiteral("Erro ao atribuir uma senha ao usuario."));
}

TEST_P(FactoryUsuario, NomesReservadosERepetidos)
{
    // Inserted directly because AddUsuario refuses names that contain the reserved word.
    Banco().Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                    "values (50, 'KORVANE.ANA', 'Suporte', 'N')"));
    TFactoryUsuario fab;
    TvoUVE_Usuario existente = fu_Usuario(QStringLiteral("PEDRO"));
    fab.AddUsuario(existente);

    struct Caso {
        const char *nome;
        QString mensagem;
    };
    // The reserved word is refused anywhere in the name and in any case. "ana" is refused because
    // its support form, the reserved word, a dot and the name, is already taken by user 50. The
    // last two clash with existing logins once put in upper case.
    const Caso casos[] = {
        {"korvane", QStringLiteral("Usuário KORVANE é reservado para o sistema.")},
        {"meuKorvane.x", QStringLiteral("Usuário KORVANE é reservado para o sistema.")},
        {"ana", QStringLiteral("Usuário (ANA) já está sendo utilizado pelo usuário KORVANE.ANA")},
        {"Pedro", QStringLiteral("Usuário já cadastrado no sistema")},
        {"administrador", QStringLiteral("Usuário já cadastrado no sistema")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TvoUVE_Usuario vo = fu_Usuario(QString::fromLatin1(c.nome));
        EXPECT_EQ(fu_Falha([&] { fab.AddUsuario(vo); }), c.mensagem);
    }
    // The administrator, the support user and the one added above: no refused name left a row.
    EXPECT_EQ(fu_Quantos(Banco(), QStringLiteral("select count(*) from UVE_USUARIOS")), 3);

    // A name whose support form is longer than the column is still free.
    TvoUVE_Usuario longo = fu_Usuario(QStringLiteral("JOAQUIMSILVA"));
    // The support prefix takes 8 characters and this name 12, which makes 20, more than the 15 the
    // column holds. The search for a support user of that name must cope with this and let the
    // insert go on.
    fab.AddUsuario(longo);
    EXPECT_GT(longo.Codigo_Usuario(), 0);

    // Support users are never changed, nor is a user renamed into one.
    const QString reservado = QStringLiteral("Usuário reservado do sistema não pode ser modificado");
    EXPECT_EQ(fu_Falha([&] { fab.UpdateUsuario(existente.Codigo_Usuario(), fu_Usuario(QStringLiteral("x.korvane"))); }),
              reservado);
    // The new name is an ordinary one; the update is refused because of the name the row already
    // has.
    EXPECT_EQ(fu_Falha([&] { fab.UpdateUsuario(50, fu_Usuario(QStringLiteral("ANA"))); }), reservado);
    EXPECT_EQ(Coluna(QStringLiteral("NOME"), 50), QStringLiteral("KORVANE.ANA"));
}

TEST_P(FactoryUsuario, ObjetoInvalidoEFalhaDesfazTudo)
{
    TFactoryUsuario fab;
    struct Caso {
        const char *nome;
        TvoUVE_Usuario vo;
        QString mensagem;
    };
    const Caso casos[] = {
        {"sem nome", fu_Usuario(QString()), QStringLiteral("'NOME' não pode ficar vazio.")},
        {"sem nome completo", fu_Usuario(QStringLiteral("A"), QString()),
         QStringLiteral("'NOME_COMPLETO' não pode ficar vazio.")},
        {"situação inválida", fu_Usuario(QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("X")),
         QStringLiteral("[INTRUSO] só pode ser 'S', 'N', 'I' ou 'B'.")},
        {"situação vazia", fu_Usuario(QStringLiteral("A"), QStringLiteral("A"), QString()),
         QStringLiteral("[INTRUSO] só pode ser 'S', 'N', 'I' ou 'B'.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Copied because AddUsuario takes an object it can write the new code into, while the
        // table is const.
        TvoUVE_Usuario vo = c.vo;
        EXPECT_EQ(fu_Falha([&] { fab.AddUsuario(vo); }), c.mensagem);
        // Code 1 exists, so the message comes from checking the object and not from a missing row.
        EXPECT_EQ(fu_Falha([&] { fab.UpdateUsuario(1, c.vo); }), c.mensagem);
    }

    // A full name the database character set cannot hold fails the insert:
    // no row and no audit line stay.
    TvoUVE_Usuario vo = fu_Usuario(QStringLiteral("ZE"), QStringLiteral("Zé Őrs"));
    EXPECT_EQ(fu_Falha([&] { fab.AddUsuario(vo); }), QStringLiteral("Usuário já cadastrado."));
    // The failed insert must not leave its transaction open, or later work on the same alias would
    // run inside it.
    EXPECT_FALSE(TransacaoAberta(AliasPadrao));
    EXPECT_EQ(fu_Quantos(Banco(), QStringLiteral("select count(*) from UVE_USUARIOS")), 1);
    // Zero also covers the table above: none of the refused objects left an audit line.
    EXPECT_EQ(fu_Quantos(Banco(), QStringLiteral("select count(*) from UVE_AUDITORIA")), 0);
}

TEST_P(FactoryUsuario, LoginNovoSemBarrasNemCaracteresDeControle)
{
    const QString mensagem = QStringLiteral("O login não pode conter \"/\", \"\\\" nem caracteres de controle.");
    // The rule looks for the characters anywhere: a slash or backslash with or without dots in
    // front, a line break, a tab, and 0x7f, the control character that lies above the printable
    // ASCII range.
    const QString nomes[] = {
        QStringLiteral("../ETC"),     QStringLiteral("A/B"),       QStringLiteral("..\\X"),
        QStringLiteral("JOAO\nMARIA"), QStringLiteral("TAB\tX"),    QStringLiteral("X") + QChar(0x7f),
    };
    TFactoryUsuario fab;
    TvoUVE_Usuario existente = fu_Usuario(QStringLiteral("PEDRO"));
    fab.AddUsuario(existente);
    for (const QString &nome : nomes) {
        SCOPED_TRACE(nome.toStdString());
        TvoUVE_Usuario vo = fu_Usuario(nome);
        EXPECT_EQ(fu_Falha([&] { fab.AddUsuario(vo); }), mensagem);
        // The same rule holds when an existing user is renamed, so an update cannot bring in a
        // name that an insert would refuse.
        EXPECT_EQ(fu_Falha([&] { fab.UpdateUsuario(existente.Codigo_Usuario(), fu_Usuario(nome)); }), mensagem);
    }
    EXPECT_EQ(Coluna(QStringLiteral("NOME"), existente.Codigo_Usuario()), QStringLiteral("PEDRO"));
    EXPECT_EQ(fu_Quantos(Banco(), QStringLiteral("select count(*) from UVE_USUARIOS")), 2);

    // Dots are fine, and a name kept from before the rule can still be
    // edited (its other columns) without being refused.
    TvoUVE_Usuario ponto = fu_Usuario(QStringLiteral("JOAO.SILVA"));
    fab.AddUsuario(ponto);
    EXPECT_GT(ponto.Codigo_Usuario(), 0);
    Banco().Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                    "values (60, 'SETOR/ANTIGO', 'Antigo', 'N')"));
    // The name is passed unchanged, so the rule does not apply to it; the empty text means that no
    // failure was raised.
    EXPECT_EQ(fu_Falha([&] { fab.UpdateUsuario(60, fu_Usuario(QStringLiteral("SETOR/ANTIGO"), QStringLiteral("Novo"))); }),
              QString());
    EXPECT_EQ(Coluna(QStringLiteral("NOME_COMPLETO"), 60), QStringLiteral("Novo"));
}

TEST_P(FactoryUsuario, VinculoComOFuncionario)
{
    Banco().Executar(QStringLiteral("insert into HUL_CADASTRO_FUNCIONARIOS (C000, C001, C031) "
                                    "values (345, 'Joana D''Arc', '123.456.789-09')"));
    // Links user 1 to employee 345. The user's own record holds the staff number and a copy of the
    // document.
    Banco().Executar(QStringLiteral("insert into UVE_USUARIO_COMPLEMENTO (CODIGO_USUARIO, CHAPA, DOCUMENTO) "
                                    "values (1, 345, '123.456.789-09')"));
    TFactoryUsuario fab;
    // GetChapa and GetDocumento take a user code, while GetNome and GetRHDocumento take a staff
    // number; mixing them up would look in the wrong table.
    EXPECT_EQ(fab.GetChapa(1), 345);
    EXPECT_EQ(fab.GetDocumento(1), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(fab.GetNome(345), QStringLiteral("Joana D'Arc"));
    EXPECT_EQ(fab.GetRHDocumento(345), QStringLiteral("123.456.789-09"));
    // A missing link gives -1 for the number and empty text for the other three, without raising.
    EXPECT_EQ(fab.GetChapa(2), -1);
    EXPECT_EQ(fab.GetDocumento(2), QString());
    EXPECT_EQ(fab.GetNome(346), QString());
    EXPECT_EQ(fab.GetRHDocumento(346), QString());
}

TEST_P(FactoryUsuario, Grupos)
{
    TFactoryGrupoUsuario fab;
    TvoUVE_Grupo_Usuarios vo;
    vo.SetNome_Grupo(QStringLiteral("cobrança d'oeste e mais"));
    vo.SetDescricao(QStringLiteral("Setor de cobrança ' %_ ;--"));
    fab.AddGrupo(vo);
    TvoUVE_Grupo_Usuarios outro;
    outro.SetNome_Grupo(QStringLiteral("b"));
    outro.SetDescricao(QStringLiteral("b"));
    fab.AddGrupo(outro);

    // The database numbers the groups.
    TvoUVE_Grupo_Usuarios achado;
    fab.FindByCodigo(1, achado);
    EXPECT_EQ(achado.Codigo_Grupo(), 1);
    // Upper case, with the accented letter included, and cut to 15 characters, so "OESTE" loses
    // its last letter. Unlike a user's full name, the description is put in upper case too.
    EXPECT_EQ(achado.Nome_Grupo(), QStringLiteral("COBRANÇA D'OEST"));
    EXPECT_EQ(achado.Descricao(), QStringLiteral("SETOR DE COBRANÇA ' %_ ;--"));
    fab.FindByCodigo(2, achado);
    EXPECT_EQ(achado.Nome_Grupo(), QStringLiteral("B"));
    fab.FindByCodigo(3, achado);
    // Code 0 means not found; the object held group 2 just before, so the search has cleared it.
    EXPECT_EQ(achado.Codigo_Grupo(), 0);

    TvoUVE_Grupo_Usuarios novo;
    novo.SetNome_Grupo(QStringLiteral("fiscal"));
    novo.SetDescricao(QString(60, u'd'));
    fab.UpdateGrupo(2, novo);
    fab.FindByCodigo(2, achado);
    EXPECT_EQ(achado.Nome_Grupo(), QStringLiteral("FISCAL"));
    // The 60 letters are cut to the 45 of the description column, on update as on insert.
    EXPECT_EQ(achado.Descricao(), QString(45, u'D'));
    EXPECT_EQ(fu_Quantos(Banco(), QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = "
                                                 "'Alterou o Grupo de Usuarios de Código [2].'")),
              1);

    EXPECT_EQ(fu_Falha([&] { fab.UpdateGrupo(9, novo); }), QStringLiteral("ERRO ao Atualizar o Grupo de Usuario."));
    TvoUVE_Grupo_Usuarios vazio;
    // The name is checked before the description: with both empty only the name is reported, and
    // the second call, with a name set, gets as far as the description.
    EXPECT_EQ(fu_Falha([&] { fab.AddGrupo(vazio); }), QStringLiteral("'NOME' não pode ficar vazio."));
    vazio.SetNome_Grupo(QStringLiteral("x"));
    EXPECT_EQ(fu_Falha([&] { fab.AddGrupo(vazio); }), QStringLiteral("'DESCRICAO' não pode ficar vazio."));
    // Only the two groups added at the start remain, so the refused ones wrote nothing.
    EXPECT_EQ(fu_Quantos(Banco(), QStringLiteral("select count(*) from UVE_GRUPO_USUARIOS")), 2);
}

INSTANTIATE_TEST_SUITE_P(Servidores, FactoryUsuario, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
