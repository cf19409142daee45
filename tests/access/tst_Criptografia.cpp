/*
 * Tests three kinds of protection: integrity values over rows, stored user passwords and
 * reversible encryption of secrets for outside services. The integrity value and the old password
 * hash carry their salt inside the number, so a checker can recompute them; tests that compare two
 * values directly must pass the same salt. Service secrets depend on a key file found through the
 * environment variable KOLT_CHAVE_SEGREDOS, which their fixture points into a temporary folder.
 * The last part applies the integrity values to rows read from each test server, both as a list of
 * texts and as a data set.
 */
#include "BancoTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Criptografia.h"
#include "Win1252.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// The five columns that the integrity value of a user row covers, in their order: code, name, full
// name, password, situation. The accents and the euro sign bring in characters beyond ASCII.
const QStringList cr_LinhaUsuario = {QStringLiteral("7"), QStringLiteral("JOSE"),
                                     QStringLiteral("José D'Ávila € ção"), QStringLiteral("123"),
                                     QStringLiteral("N")};

// Works on a copy, so the shared row stays as it is. The position counts from 0 and must be below
// 5.
QStringList cr_Trocado(int posicao, const QString &valor)
{
    QStringList linha = cr_LinhaUsuario;
    linha[posicao] = valor;
    return linha;
}

// The older programs' scrambling of a secret, with the key k.
QString cr_EmbaralhadoAntigo(const QString &claro, int k)
{
    // Adds k to each Windows-1252 byte modulo 256 and appends k itself as the last byte. With k =
    // 3, abc (97, 98, 99) becomes def (100, 101, 102) followed by byte 3. The cast keeps accented
    // bytes from being negative where char is signed, and an empty text leaves just the key byte.
    QByteArray bytes;
    for (const char c : ParaWin1252(claro))
        bytes.append(char((static_cast<unsigned char>(c) + k) % 256));
    bytes.append(char(k));
    return DeWin1252(bytes);
}

} // namespace

// ---- Row integrity values

TEST(Criptografia, CRCCobreAsColunasDepoisDaPrimeira)
{
    struct Caso {
        const char *nome;
        QStringList linha;
        bool vale;
    };
    // Code 8 in place of 7 still matches, because the first column is left out. JSOE has the same
    // letters as JOSE and must fail, so the place of each character counts, not just their sum.
    const Caso casos[] = {
        {"mesma linha", cr_LinhaUsuario, true},
        {"primeira coluna não pesa", cr_Trocado(0, QStringLiteral("8")), true},
        {"nome", cr_Trocado(1, QStringLiteral("JOSF")), false},
        {"caixa do nome", cr_Trocado(1, QStringLiteral("Jose")), false},
        {"letras trocadas de lugar", cr_Trocado(1, QStringLiteral("JSOE")), false},
        {"nome completo", cr_Trocado(2, QStringLiteral("José D'Ávila € çao")), false},
        {"senha", cr_Trocado(3, QStringLiteral("124")), false},
        {"situação", cr_Trocado(4, QStringLiteral("S")), false},
        {"coluna a mais", cr_LinhaUsuario + QStringList{QStringLiteral("X")}, false},
    };
    const int crc = GerarCRC(cr_LinhaUsuario);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ChecarCRC(c.linha, crc), c.vale);
    }
}

TEST(Criptografia, CRCGuardaOSaltEOsChecadoresNaoSorteiam)
{
    // Different salts give different values that all check; a value is
    // never negative and gives its salt back.
    const int a = GerarCRC(cr_LinhaUsuario, 20);
    const int b = GerarCRC(cr_LinhaUsuario, 99);
    EXPECT_NE(a, b);
    EXPECT_TRUE(ChecarCRC(cr_LinhaUsuario, a));
    EXPECT_TRUE(ChecarCRC(cr_LinhaUsuario, b));
    // The salt is the remainder of the value divided by 113, which is how a checker finds it again
    // without drawing a new one.
    EXPECT_EQ(a % 113, 20);
    // Without a salt argument one is drawn at random, so a single pass would prove little. The
    // long string of 255 nines gives large intermediate sums, and the result must still be
    // positive and check.
    for (int i = 0; i < 50; ++i) {
        const int sorteado = GerarCRC({QStringLiteral("1"), QString(255, u'9'), QStringLiteral("S")});
        EXPECT_GT(sorteado, 0);
        EXPECT_TRUE(ChecarCRC({QStringLiteral("1"), QString(255, u'9'), QStringLiteral("S")}, sorteado));
    }
    // Stored values without a valid salt never match, whatever the row.
    for (const int guardado : {0, 5, -GerarCRC(cr_LinhaUsuario, 20), 113 * 1000}) {
        SCOPED_TRACE(guardado);
        EXPECT_FALSE(ChecarCRC(cr_LinhaUsuario, guardado));
        EXPECT_FALSE(ChecarCRC(QStringList(), guardado));
    }
    EXPECT_TRUE(ChecarCRC(QStringList(), GerarCRC(QStringList())));
}

TEST(Criptografia, CRCDoConjuntoDeDadosPulaCRCEOsTiposNaoContados)
{
    TConjuntoDados conjunto(QStringLiteral("qLinha"));
    // Fields are counted in the order in which they are added, so the calls below fix the order of
    // the expected list.
    auto campo = [&](const char *nome, QMetaType::Type tipo) {
        TCampo c;
        c.Nome = QString::fromLatin1(nome);
        c.Tipo = tipo;
        conjunto.AdicionarCampo(c);
    };
    // The mixed case shows that the column is skipped by name in whatever case, and its place at
    // the front that it does not become the uncounted first column. That role falls to CODIGO.
    campo("Crc", QMetaType::Int);
    campo("CODIGO", QMetaType::Int);
    campo("FOTO", QMetaType::QByteArray);
    campo("NOME", QMetaType::QString);
    campo("VALOR", QMetaType::Double);
    campo("VAZIO", QMetaType::Int);
    campo("DATA", QMetaType::QDate);
    conjunto.CriarDados();
    conjunto.Adicionar();
    conjunto.DefinirValor(QStringLiteral("Crc"), 123456);
    conjunto.DefinirValor(QStringLiteral("CODIGO"), 7);
    conjunto.DefinirValor(QStringLiteral("FOTO"), QByteArray("\x01\x02"));
    conjunto.DefinirValor(QStringLiteral("NOME"), QStringLiteral("ANA"));
    conjunto.DefinirValor(QStringLiteral("VALOR"), 10.5);
    conjunto.DefinirValor(QStringLiteral("DATA"), QDate(2024, 3, 9));
    conjunto.Gravar();

    // Numbers and dates as the clerk's settings show them; null as empty.
    const QStringList valores = {QStringLiteral("7"), QStringLiteral("ANA"), QStringLiteral("10,5"),
                                 QString(), QStringLiteral("09/03/2024")};
    // Both sides use salt 40, since two drawn salts would give different numbers for the same row.
    // The next line covers a drawn salt through the checker.
    EXPECT_EQ(GerarCRC(conjunto, 40), GerarCRC(valores, 40));
    EXPECT_TRUE(ChecarCRC(conjunto, GerarCRC(valores)));
}

// ---- The old numeric password hash

TEST(Criptografia, HashAntigoDeSenha)
{
    const int a = Criptografar(QStringLiteral("Segredo1"), 20);
    const int b = Criptografar(QStringLiteral("Segredo1"), 30);
    EXPECT_NE(a, b);
    EXPECT_TRUE(ChecarCriptografia(QStringLiteral("Segredo1"), a));
    EXPECT_TRUE(ChecarCriptografia(QStringLiteral("Segredo1"), b));
    // Here the salt is drawn, so the check must take it from the stored number. The refusals that
    // follow cover a change of case, two letters swapped and a different last character.
    EXPECT_TRUE(ChecarCriptografia(QStringLiteral("Segredo1"), Criptografar(QStringLiteral("Segredo1"))));
    EXPECT_FALSE(ChecarCriptografia(QStringLiteral("segredo1"), a));
    EXPECT_FALSE(ChecarCriptografia(QStringLiteral("Sgeredo1"), a));
    EXPECT_FALSE(ChecarCriptografia(QStringLiteral("Segredo2"), a));
    // An empty text hashes to its salt; 0 (a user without password) is
    // matched by nothing.
    EXPECT_EQ(Criptografar(QString(), 50), 50);
    EXPECT_FALSE(ChecarCriptografia(QString(), 0));
    EXPECT_FALSE(ChecarCriptografia(QStringLiteral("x"), 0));
}

// ---- Passwords of the program's users

TEST(Criptografia, SenhaGuardadaComPbkdf2)
{
    const QString guardada = GerarSenhaArmazenada(QStringLiteral("Minha senha ção €"));
    const QStringList partes = guardada.split(u'$');
    // The parts are algorithm, iterations, salt and hash. Keeping the iterations in the value lets
    // it be checked even after the program's own number changes.
    ASSERT_EQ(partes.size(), 4);
    EXPECT_EQ(partes.at(0), QStringLiteral("pbkdf2-sha256"));
    EXPECT_EQ(partes.at(1).toInt(), IteracoesSenha);
    EXPECT_LE(guardada.size(), 200);   // fits UVE_USUARIOS.SENHA

    EXPECT_TRUE(ChecarSenhaArmazenada(QStringLiteral("Minha senha ção €"), guardada));
    EXPECT_FALSE(ChecarSenhaArmazenada(QStringLiteral("minha senha ção €"), guardada));
    EXPECT_FALSE(ChecarSenhaArmazenada(QStringLiteral("Minha senha ção"), guardada));
    EXPECT_FALSE(SenhaFormatoAntigo(guardada));

    // A fresh salt every time.
    EXPECT_NE(GerarSenhaArmazenada(QStringLiteral("Minha senha ção €")), guardada);

    // A changed or malformed value matches nothing.
    QString alterada = guardada;
    // Picks A or B depending on what stands there, so the character always changes. It lies near
    // the end, in the hash part, and the value keeps its form.
    alterada[alterada.size() - 3] = alterada.at(alterada.size() - 3) == u'A' ? u'B' : u'A';
    // Besides the altered hash: one with its last part cut off, one naming another algorithm, one
    // with 0 iterations and one with no structure at all. Each must be answered with false and not
    // with an exception.
    for (const QString &ruim : {alterada, guardada.left(guardada.lastIndexOf(u'$')),
                                QString(guardada).replace(QStringLiteral("sha256"), QStringLiteral("sha1")),
                                QStringLiteral("pbkdf2-sha256$0$AAAA$AAAA"), QStringLiteral("?")}) {
        SCOPED_TRACE(ruim.toStdString());
        EXPECT_FALSE(ChecarSenhaArmazenada(QStringLiteral("Minha senha ção €"), ruim));
    }
}

TEST(Criptografia, SenhaVaziaRecusadaESenhaAntigaAindaConfere)
{
    // A password made only of blanks counts as empty. Both the explicit check and the generator
    // refuse it, so no caller can store one by leaving out the check.
    for (const QString &vazia : {QString(), QStringLiteral("   ")}) {
        EXPECT_THROW(ExigirSenhaPreenchida(vazia), ESenhaVazia);
        EXPECT_THROW(GerarSenhaArmazenada(vazia), ESenhaVazia);
    }
    // An old numeric hash of the empty text is refused too.
    EXPECT_FALSE(ChecarSenhaArmazenada(QString(), QString::number(Criptografar(QString(), 40))));

    struct Caso {
        const char *guardada;
        bool antiga;
    };
    // The old form is digits and nothing else: a sign, a blank or a letter rules it out. 0 has the
    // old form although no password matches it, so the form alone does not say that a password is
    // set.
    const Caso casos[] = {{"476144541", true}, {"0", true}, {"", false}, {"12a", false},
                          {"-5", false},       {" 12", false}, {"pbkdf2-sha256$1$AA$AA", false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.guardada);
        EXPECT_EQ(SenhaFormatoAntigo(QString::fromLatin1(c.guardada)), c.antiga);
    }

    const QString antiga = QString::number(Criptografar(QStringLiteral("velha")));
    EXPECT_TRUE(ChecarSenhaArmazenada(QStringLiteral("velha"), antiga));
    EXPECT_FALSE(ChecarSenhaArmazenada(QStringLiteral("Velha"), antiga));
    EXPECT_FALSE(ChecarSenhaArmazenada(QStringLiteral("velha"), QStringLiteral("0")));
    // This number is beyond the 32-bit maximum of 2147483647. It must fail as unreadable instead
    // of wrapping round to some other value.
    EXPECT_FALSE(ChecarSenhaArmazenada(QStringLiteral("velha"), QStringLiteral("99999999999")));
}

// ---- Secrets of outside services

class CriptografiaSegredos : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FPasta.isValid());
        // The tests must not use or create the key of the person running them, so the variable is
        // kept here and put back in TearDown. An unset variable and an empty one both read as
        // empty, and both are left unset afterwards.
        FAnterior = qgetenv("KOLT_CHAVE_SEGREDOS");
        UsarChave(QStringLiteral("chave"));
    }
    void TearDown() override
    {
        if (FAnterior.isEmpty())
            qunsetenv("KOLT_CHAVE_SEGREDOS");
        else
            qputenv("KOLT_CHAVE_SEGREDOS", FAnterior);
    }
    // Only sets the path; the file need not exist, and the first encryption creates it. Changing
    // the name within a test acts like moving to a workstation with another key.
    void UsarChave(const QString &nome) { qputenv("KOLT_CHAVE_SEGREDOS", FPasta.filePath(nome).toLocal8Bit()); }
    QString Caminho(const QString &nome) const { return FPasta.filePath(nome); }

private:
    // The folder and the key files in it are removed when the fixture object is destroyed, so each
    // test starts without a key.
    QTemporaryDir FPasta;
    QByteArray FAnterior;
};

TEST_F(CriptografiaSegredos, IdaEVoltaComChaveLocalSoDoDono)
{
    EXPECT_FALSE(QFile::exists(Caminho(QStringLiteral("chave"))));
    const QString texto = QStringLiteral("senha do SMTP 'ção' € ;-- %_\\");
    const QString cifrado = CriptografarSenha(texto);

    // The key file is made on first use, readable only by its owner.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(Caminho(QStringLiteral("chave"))).constData(), &info), 0);
    // The mask keeps the nine permission bits and drops the file type. 0600 means that the owner
    // reads and writes and nobody else has access.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_TRUE(cifrado.startsWith(QStringLiteral("aesgcm1:")));
    EXPECT_FALSE(cifrado.contains(QStringLiteral("SMTP")));
    EXPECT_EQ(DescriptografarSenha(cifrado), texto);
    EXPECT_NE(CriptografarSenha(texto), cifrado);   // a fresh nonce each time
    for (const QString &t : {QStringLiteral("a"), QString(300, u'x')}) {
        EXPECT_EQ(DescriptografarSenha(CriptografarSenha(t)), t);
    }
    // An empty secret stays empty in both directions, with no prefix, so an unset secret remains
    // recognisable in storage.
    EXPECT_EQ(CriptografarSenha(QString()), QString());
    EXPECT_EQ(DescriptografarSenha(QString()), QString());

    // Changed text, or another workstation's key, do not decrypt.
    QString alterado = cifrado;
    // The prefix aesgcm1: takes indexes 0 to 7, so index 12 lies inside the encoded data. The form
    // stays valid, and it is the authentication of GCM that notices the change.
    alterado[12] = alterado.at(12) == u'A' ? u'B' : u'A';
    EXPECT_THROW(DescriptografarSenha(alterado), ESegredo);
    // Right prefix, but too little data to hold a nonce and an authentication tag.
    EXPECT_THROW(DescriptografarSenha(QStringLiteral("aesgcm1:AAAA")), ESegredo);
    UsarChave(QStringLiteral("outra"));
    EXPECT_THROW(DescriptografarSenha(cifrado), ESegredo);
}

TEST_F(CriptografiaSegredos, FormaAntigaEmbaralhadaAindaSeLe)
{
    for (const QString &claro : {QStringLiteral("abc"), QStringLiteral("Senha Ção€"), QString()}) {
        for (const int k : {3, 40}) {
            SCOPED_TRACE(claro.toStdString() + " / " + std::to_string(k));
            // A value without the aesgcm1: prefix is read as the old form, with its last character
            // as the key. The empty text is just that one character and must come back empty,
            // unlike a wholly empty value, which holds no key.
            EXPECT_EQ(DescriptografarSenha(cr_EmbaralhadoAntigo(claro, k)), claro);
        }
    }
    // Reading an old value needs no key.
    EXPECT_FALSE(QFile::exists(Caminho(QStringLiteral("chave"))));
}

TEST_F(CriptografiaSegredos, ArquivoDeChaveInvalidoERecusado)
{
    QFile arquivo(Caminho(QStringLiteral("chave")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("curta\n");
    arquivo.close();
    // Gives the file the permissions a proper key has, so that the refusal is due to its short
    // content and not to access by others.
    arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_THROW(CriptografarSenha(QStringLiteral("x")), ESegredo);
}

TEST_F(CriptografiaSegredos, ChaveQueOutrosAlcancamERecusadaDizendoQualArquivo)
{
    const QString caminho = Caminho(QStringLiteral("chave"));
    // This first call also creates the key file, which the cases below then open up to others.
    const QString cifrado = CriptografarSenha(QStringLiteral("segredo"));
    struct Caso
    {
        const char *nome;
        mode_t modo;
    };
    // The owner can read and write in every case, so what is refused is access by group or others.
    // One bit is enough, even the execute bit in 0601.
    const Caso casos[] = {
        {"todos leem e gravam", 0666},
        {"todos leem", 0604},
        {"grupo lê", 0640},
        {"grupo grava", 0620},
        {"outros executam", 0601},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_EQ(::chmod(QFile::encodeName(caminho).constData(), c.modo), 0);
        // Written out instead of using EXPECT_THROW because the message is examined too: it must
        // name the key file and mention its permissions. ADD_FAILURE is reached only if no
        // exception came.
        try {
            DescriptografarSenha(cifrado);
            ADD_FAILURE() << "a chave foi usada";
        } catch (const ESegredo &erro) {
            EXPECT_TRUE(erro.Mensagem().contains(caminho)) << erro.Mensagem().toStdString();
            EXPECT_TRUE(erro.Mensagem().contains(QStringLiteral("permissões")));
        }
        EXPECT_THROW(CriptografarSenha(QStringLiteral("x")), ESegredo);
    }
    // Only its owner again: it opens what it sealed.
    ASSERT_EQ(::chmod(QFile::encodeName(caminho).constData(), 0600), 0);
    // The refusals left the key itself untouched: once the permissions are narrow again, the text
    // encrypted at the start still opens.
    EXPECT_EQ(DescriptografarSenha(cifrado), QStringLiteral("segredo"));
}

// ---- Integrity values over database rows

class CriptografiaBanco : public TesteBanco
{
};

// The administrator account of a new database carries valid values.
TEST_P(CriptografiaBanco, ContaInicialPassaNaChecagem)
{
    TConsulta usuario(AliasPadrao);
    usuario.ExecutarDireto(QStringLiteral(
        "select CODIGO_USUARIO, NOME, NOME_COMPLETO, SENHA, INTRUSO, CRC from UVE_USUARIOS"));
    ASSERT_TRUE(usuario.Proximo());
    EXPECT_EQ(usuario.Valor(0).toInt(), 1);
    EXPECT_EQ(usuario.Valor(1).toString(), QStringLiteral("ADMINISTRADOR"));
    EXPECT_TRUE(usuario.Valor(3).isNull());
    EXPECT_EQ(usuario.Valor(4).toString(), QStringLiteral("F"));
    // The columns are passed in the order in which the value was computed. SENHA is null and turns
    // into an empty text, which takes part as its own column and cannot be left out.
    EXPECT_TRUE(ChecarCRC({usuario.Valor(0).toString(), usuario.Valor(1).toString(), usuario.Valor(2).toString(),
                           usuario.Valor(3).toString(), usuario.Valor(4).toString()},
                          usuario.Valor(5).toInt()));
    EXPECT_FALSE(usuario.Proximo());

    TConsulta acessos(AliasPadrao);
    acessos.ExecutarDireto(QStringLiteral("select CODIGO, MODULO, ACESSOS, BLOQUEADO, CRC from UVE_ACESSOS_USUARIO"));
    ASSERT_TRUE(acessos.Proximo());
    const QString digitos = acessos.Valor(2).toString();
    // 200 zeros and then a 1 put the right at position 201, UVE_USERS_SUPER in the UVEZ catalogue.
    // The string ends there; it need not be filled up to 255.
    EXPECT_EQ(digitos, QString(200, u'0') + u'1');
    EXPECT_EQ(acessos.Valor(1).toString(), QStringLiteral("UVEZ"));
    EXPECT_EQ(acessos.Valor(3).toString(), QStringLiteral("N"));
    EXPECT_TRUE(ChecarCRC({acessos.Valor(0).toString(), acessos.Valor(1).toString(), digitos,
                           acessos.Valor(3).toString()},
                          acessos.Valor(4).toInt()));
    EXPECT_FALSE(acessos.Proximo());
}

// The login reads the user row through a data set; it must count the same
// five columns as the list form, CHAR columns included, whatever the case
// and place of the CRC column.
TEST_P(CriptografiaBanco, ConjuntoDeDadosContaComoALista)
{
    // The stored CRC of 0 plays no part, as the values are computed in the test and the column is
    // skipped. The doubled apostrophe is SQL quoting for a single one, as the list below has it.
    Banco().Executar(QStringLiteral(
        "insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, SENHA, INTRUSO, CRC) "
        "values (9, 'ANA', 'Ana D''Ávila ção €', null, 'N', 0)"));
    const QStringList lista = {QStringLiteral("9"), QStringLiteral("ANA"), QStringLiteral("Ana D'Ávila ção €"),
                               QString(), QStringLiteral("N")};

    TConjuntoDados usuario(QStringLiteral("qUsuario"));
    usuario.DefinirSQL(QStringLiteral("select crc as Crc, CODIGO_USUARIO, NOME, NOME_COMPLETO, SENHA, INTRUSO "
                                      "from UVE_USUARIOS where CODIGO_USUARIO = :C"));
    usuario.DefinirParametro(QStringLiteral("C"), 9);
    usuario.Abrir();
    ASSERT_EQ(usuario.Quantidade(), 1);
    EXPECT_EQ(GerarCRC(usuario, 33), GerarCRC(lista, 33));
    EXPECT_TRUE(ChecarCRC(usuario, GerarCRC(lista)));

    // A change of a later covered column breaks the stored value.
    Banco().Executar(QStringLiteral("update UVE_USUARIOS set INTRUSO = 'S' where CODIGO_USUARIO = 9"));
    // The data set still holds the row it read first, so it has to be closed and opened again to
    // see the update.
    usuario.Fechar();
    usuario.Abrir();
    EXPECT_FALSE(ChecarCRC(usuario, GerarCRC(lista)));
}

// Runs the database tests once for each server that ServidoresDeTeste returns; the tests further
// up need no database and run once.
INSTANTIATE_TEST_SUITE_P(Servidores, CriptografiaBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
