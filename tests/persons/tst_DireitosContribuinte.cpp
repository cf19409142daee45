// The taxpayer register's rights as read from the stored rights, and the
// address page's classification.

#include "PessoasTeste.h"

#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoAcessos.h"
#include "ConfAcessos.h"
#include "Criptografia.h"
#include "DireitosContribuinte.h"
#include "EnderecosContribuinte.h"
#include "FuncoesTexto.h"
#include "Info.h"

namespace {

// Puts a rights object of its own in place of the program's, and offers helpers to store a user's
// rights and to enter as that user.
class DireitosContribuinte : public TTestePessoas
{
protected:
    void SetUp() override
    {
        TTestePessoas::SetUp();
        // Comes after the base's preparation. From here on the program's checks go through
        // FAcessos, which has to be loaded by Entrar before a user's rights count.
        InstalarAcessos(&FAcessos);
    }
    void TearDown() override
    {
        // The installed pointer leads to a member of this fixture, so it is taken back before the
        // object is destroyed. The Info values are shared by the whole test program and are put
        // back for the tests that follow.
        InstalarAcessos(nullptr);
        Info.Usuario = QStringLiteral("Not Logged");
        Info.SysAdmin = false;
        Info.UsaRojPessoa = false;
        TTestePessoas::TearDown();
    }

    // A user with one rights row: the positions given granted.
    void Usuario(int codigo, const QString &nome, const QString &modulo, const QList<int> &posicoes)
    {
        TConsulta u(AliasPadrao);
        // The name fills both NOME and NOME_COMPLETO through the one parameter :N, so a single
        // Vincular is enough.
        u.Preparar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                  "values (:C, :N, :N, 'N')"));
        u.Vincular(QStringLiteral("C"), codigo);
        u.Vincular(QStringLiteral("N"), nome);
        u.Executar();
        // One character per right, '0' for denied and '1' for granted. Positions count from 1 and
        // the text from 0, so position 201 sets index 200; a position must lie between 1 and 255.
        QString digitos(255, u'0');
        for (int p : posicoes)
            digitos[p - 1] = u'1';
        TConsulta d(AliasPadrao);
        d.Preparar(QStringLiteral("insert into UVE_ACESSOS_USUARIO (CODIGO, MODULO, ACESSOS, BLOQUEADO, CRC) "
                                  "values (:C, :M, :A, 'N', :CRC)"));
        d.Vincular(QStringLiteral("C"), codigo);
        d.Vincular(QStringLiteral("M"), modulo);
        d.Vincular(QStringLiteral("A"), digitos);
        // Calculated over the same code, module, digits and blocked mark that the row stores. A
        // change to one of these values in the insert has to be made here too.
        d.Vincular(QStringLiteral("CRC"), GerarCRC({QString::number(codigo), modulo, digitos, QStringLiteral("N")}));
        d.Executar();
    }

    // The user must be in Info before Atualizar, which gets no argument and so cannot be told
    // whose rights to load.
    void Entrar(int codigo, const QString &nome)
    {
        Info.Codigo_Usuario = codigo;
        Info.Usuario = nome;
        FAcessos.Atualizar();
    }

    TConfAcessos FAcessos;
};

// Goes through the catalogue's "key;position" lines and returns the number of the first one whose
// key matches, or 0 when none does. A line "CHAVE;7" would give 7 for CHAVE.
int direitos_Posicao(const QString &chave)
{
    for (const QString &linha : PREENCHERACESSO(QStringLiteral("KOLT"))) {
        if (PegarTexto(linha, 0, u';').trimmed() == chave)
            return PegarTexto(linha, 1, u';').toInt();
    }
    return 0;
}

// The register's manager holds no key of module ROJ: he cannot rename nor
// change a migration person's kind. The suite supervisor passes them all.
TEST_P(DireitosContribuinte, GerenteESupervisorDaSuite)
{
    // The manager's position is looked up in the catalogue, so it follows a renumbering, while the
    // supervisor's 201 is written out. The third user has a rights row as well, with nothing
    // granted.
    Usuario(61, QStringLiteral("GERENTE"), QStringLiteral("KOLT"), {direitos_Posicao(QStringLiteral("KOLT_GERE_PESSO"))});
    Usuario(62, QStringLiteral("SUPERV"), QStringLiteral("UVEZ"), {201});
    Usuario(63, QStringLiteral("NINGUEM"), QStringLiteral("KOLT"), {});

    struct Caso {
        int codigo;
        const char *nome;
        bool gerencia, trocaNome, migracao, vinculos;
    };
    const Caso casos[] = {
        {61, "GERENTE", true, false, false, false},
        {62, "SUPERV", true, true, true, true},
        {63, "NINGUEM", false, false, false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Entrar(c.codigo, QString::fromLatin1(c.nome));
        // Read again after each Entrar, as Ler takes no argument and its result depends on who has
        // entered.
        const TDireitosContribuinte d = TDireitosContribuinte::Ler();
        EXPECT_EQ(d.Gerencia, c.gerencia);
        EXPECT_EQ(d.TrocaNome, c.trocaNome);
        EXPECT_EQ(d.GerenciaMigracao, c.migracao);
        EXPECT_EQ(d.VerVinculos, c.vinculos);
    }
}

// The switches come from the tables and parameters present: none in a
// new database.
TEST_P(DireitosContribuinte, ChavesDaInstalacao)
{
    Info.UsaRojPessoa = true;
    TDireitosContribuinte d = TDireitosContribuinte::Ler();
    EXPECT_FALSE(d.TemSup);
    EXPECT_FALSE(d.BloquearEndereco);
    // The table needs no rows: its presence alone turns TemSup on.
    Banco().Executar(QStringLiteral("create table LUV_CREDOR (ID_PESSOA integer)"));
    Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, "
                                    "DECIMAIS, VALOR) values ('UVEZ', 'BLOEDEND', '', 'C', 1, 0, 'S')"));
    // d keeps what was true when it was read, so the new table and parameter show only after
    // another Ler.
    d = TDireitosContribuinte::Ler();
    EXPECT_TRUE(d.TemSup);
    EXPECT_TRUE(d.BloquearEndereco);
    Info.UsaRojPessoa = false;
    // The parameter is still 'S' in the database at this point; only the Info switch has changed.
    EXPECT_FALSE(TDireitosContribuinte::Ler().BloquearEndereco) << "only over the shared person base";
}

INSTANTIATE_TEST_SUITE_P(Servidores, DireitosContribuinte, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

TEST(EnderecosContribuinte, Classificacao)
{
    TTextosEndereco completo{QStringLiteral("RUA"), QStringLiteral("DAS FLORES"), QStringLiteral("10"),
                             QStringLiteral("CENTRO"), QStringLiteral("VILA"), QStringLiteral("ZZ"),
                             QStringLiteral("01001000")};
    TTextosEndereco semNumero = completo;
    // Blanks alone must count as an empty field, or the case "numero em branco" would give 3
    // instead of 2.
    semNumero.Numero = QStringLiteral("  ");
    TTextosEndereco soBairro;
    soBairro.Bairro = QStringLiteral("CENTRO");
    struct Caso {
        const char *nome;
        TTextosEndereco principal, entrega;
        bool mesmo;
        int esperado;
    };
    // The results are 1 when both addresses are empty, 3 when both are complete and 2 for what
    // lies between. The flag lets a complete main address stand for the delivery one: with it an
    // empty delivery gives 3, without it 2. On two empty addresses the flag changes nothing.
    const Caso casos[] = {
        {"tudo vazio", {}, {}, false, 1},
        {"tudo vazio e mesmo", {}, {}, true, 1},
        {"principal completo, mesmo para entrega", completo, {}, true, 3},
        {"principal completo, entrega vazia", completo, {}, false, 2},
        {"os dois completos", completo, completo, false, 3},
        {"numero em branco", semNumero, {}, true, 2},
        {"so a entrega com algo", {}, soBairro, false, 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ClassificarEnderecos(c.principal, c.entrega, c.mesmo), c.esperado);
    }
}

// A service's street type picks the first description that starts with it;
// none leaves the type to the clerk.
TEST(EnderecosContribuinte, TipoDoServico)
{
    // The empty description at index 0 must not be taken as a match, and an empty search gives -1
    // although any text starts with it. "Rua" finds RUA at 2, so case does not count.
    const QStringList tipos{QString(), QStringLiteral("AVENIDA"), QStringLiteral("RUA"), QStringLiteral("RUELA")};
    EXPECT_EQ(IndiceTipoLogradouro(tipos, QStringLiteral("Rua")), 2);
    EXPECT_EQ(IndiceTipoLogradouro(tipos, QStringLiteral("AV")), 1);
    EXPECT_EQ(IndiceTipoLogradouro(tipos, QStringLiteral("TRAVESSA")), -1);
    EXPECT_EQ(IndiceTipoLogradouro(tipos, QString()), -1);
}

} // namespace
