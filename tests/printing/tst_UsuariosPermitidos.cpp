/*
 * Checks the lists of users allowed to see a layout, kept as an XML packet in the layout's own
 * row. The first test reads and writes the packet alone, without a database; the others run on
 * each test server. They load a row's list into a TUsuariosRegistro, change it there or through a
 * TLoteUsuarios batch, and then read the column and the audit table directly, so they see what was
 * really stored. A null column means that nobody is excluded, and several checks depend on that.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "Info.h"
#include "RelatoriosEspecificos.h"
#include "UsuariosPermitidos.h"

#include <gtest/gtest.h>

// A packet as the client data set of the suite's other modules writes it.
TEST(PacoteUsuarios, LePacoteDeOutrosModulos)
{
    // The second row has no DS_COMPLETO, which must read as an empty name, and the first writes
    // "ã" as the character reference &#227;. The rows are not sorted by number: 12 stays before 3.
    const QString pacote = QStringLiteral(
        "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"ID_USUARIO\" fieldtype=\"i4\"/><FIELD attrname=\"DS_USUARIO\" fieldtype=\"string\" WIDTH=\"15\"/>"
        "<FIELD attrname=\"DS_COMPLETO\" fieldtype=\"string\" WIDTH=\"40\"/></FIELDS><PARAMS/></METADATA>"
        "<ROWDATA><ROW ID_USUARIO=\"12\" DS_USUARIO=\"joao\" DS_COMPLETO=\"Jo&#227;o da Silva\"/>"
        "<ROW ID_USUARIO=\"3\" DS_USUARIO=\"ana\"/></ROWDATA></DATAPACKET>");
    const QList<TUsuarioPermitido> usuarios = LerPacoteUsuarios(pacote);
    ASSERT_EQ(usuarios.size(), 2);
    EXPECT_EQ(usuarios[0].Id, 12);
    EXPECT_EQ(usuarios[0].NomeCompleto, QStringLiteral("João da Silva"));
    EXPECT_EQ(usuarios[1].Id, 3);
    EXPECT_TRUE(usuarios[1].NomeCompleto.isEmpty());

    // The attribute text matters, not just the data: the list filters search the stored packet for
    // a user's number with a like.
    const QString escrito = PacoteUsuarios(usuarios);
    EXPECT_TRUE(escrito.contains(QStringLiteral("ID_USUARIO=\"12\"")));
    EXPECT_TRUE(escrito.startsWith(QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>")));
    EXPECT_EQ(LerPacoteUsuarios(escrito).size(), 2);
}

class UsuariosPermitidos : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // A failure here ends SetUp, and GoogleTest then skips the test body.
        ASSERT_TRUE(CriarCamposContador());
        // XML_USUARIOS is not filled in, so these rows start without a list. Rows already in the
        // table stay, which is why the test below counts them instead of expecting 3.
        for (int id : {1, 2, 3})
            Banco().Executar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, DESCRICAO) "
                                            "values (%1, 'KOLT', 'Layout %1')")
                                 .arg(id));
    }

    QVariant Xml(int id)
    {
        return Banco().Valor(
            QStringLiteral("select XML_USUARIOS from UVE_RELATORIOS_ESPECIFICOS where REFERENCIAL = %1").arg(id));
    }
    // Finds entries by the wording of OCORRENCIA. If the words "registro XML [n]" change in the
    // code, these counts drop to zero.
    int Auditorias(int id)
    {
        return Banco()
            .Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like '%registro XML [%1]%'").arg(id))
            .toInt();
    }
};

TEST_P(UsuariosPermitidos, AdicionarERemoverNumRegistro)
{
    TUsuariosRegistro registro(QStringLiteral("UVE_RELATORIOS_ESPECIFICOS"), QStringLiteral("REFERENCIAL"));
    registro.Carregar(2);
    // A null column loads as an empty list, and Atualizado stays false until a change is made.
    EXPECT_TRUE(registro.Usuarios().isEmpty());
    EXPECT_FALSE(registro.Atualizado());

    // Adicionar writes at once: the packet is read straight from the row, with no separate call to
    // save.
    ASSERT_TRUE(registro.Adicionar({12, QStringLiteral("joao"), QStringLiteral("João")}));
    EXPECT_TRUE(Xml(2).toString().contains(QStringLiteral("ID_USUARIO=\"12\"")));
    EXPECT_TRUE(registro.Atualizado());
    // The query has no condition, so it counts on this being the only audit entry. The table name
    // appears in lower case although it was given in capitals.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA")).toString(),
              QStringLiteral("Adicionou usuário [12] ao registro XML [2] da tabela [uve_relatorios_especificos]"));

    // A user already there: nothing written.
    EXPECT_FALSE(registro.Adicionar({12, QStringLiteral("joao"), QStringLiteral("João")}));
    EXPECT_EQ(Auditorias(2), 1);

    // The list filters find the row by the code's attribute text.
    TConsulta filtro(AliasPadrao);
    // The escape clause lets the pattern hold a literal "_", as in ID_USUARIO; without it like
    // takes "_" for any one character.
    filtro.Preparar(QStringLiteral("select REFERENCIAL from UVE_RELATORIOS_ESPECIFICOS where XML_USUARIOS like :P escape '\\'"));
    filtro.Vincular(QStringLiteral("P"), PadraoUsuarioPermitido(12));
    EXPECT_EQ(filtro.ValorUnico().toInt(), 2);

    // The lists' condition: a normal user sees the rows without a list and
    // the row naming them; another user only the rows without a list; an
    // administrator every row.
    const auto visiveis = [](int codigo, bool administrador) {
        // The "0=0" gives the appended condition something to follow, whatever it holds.
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select count(*) from UVE_RELATORIOS_ESPECIFICOS where 0=0")
                   + CondicaoUsuariosPermitidos(TDialeto::DaConexao(AliasPadrao), administrador));
        // The administrator's condition has no :PADRAO_USUARIO, so there is nothing to bind.
        if (!administrador)
            c.Vincular(QStringLiteral("PADRAO_USUARIO"), PadraoUsuarioPermitido(codigo));
        return c.ValorUnico().toInt();
    };
    const int todos = Banco().Valor(QStringLiteral("select count(*) from UVE_RELATORIOS_ESPECIFICOS")).toInt();
    EXPECT_EQ(visiveis(12, false), todos);
    // Only row 2 has a list, and it names user 12, so user 13 misses exactly that row.
    EXPECT_EQ(visiveis(13, false), todos - 1);
    EXPECT_EQ(visiveis(13, true), todos);

    // Removing the last user opens the layout to everybody: null.
    ASSERT_TRUE(registro.Remover(12));
    EXPECT_TRUE(ValorNulo(Xml(2)));
    // One entry for the addition and one for the removal. The second removal below finds nobody
    // and returns false.
    EXPECT_EQ(Auditorias(2), 2);
    EXPECT_FALSE(registro.Remover(12));
    EXPECT_TRUE(ValorNulo(Xml(1)));
}

TEST_P(UsuariosPermitidos, LoteLimparEAdicionar)
{
    TUsuariosRegistro registro(QStringLiteral("UVE_RELATORIOS_ESPECIFICOS"), QStringLiteral("REFERENCIAL"));
    registro.Carregar(2);
    registro.Adicionar({5, QStringLiteral("ana"), QStringLiteral("Ana")});
    registro.Adicionar({6, QStringLiteral("rui"), QStringLiteral("Rui")});
    // Row 2 enters the batch with entries from the two additions above, so they are subtracted
    // further down.
    const int auditoriasAntes = Auditorias(2);

    TLoteUsuarios lote;
    ASSERT_TRUE(lote.AdicionarLimpeza());
    EXPECT_FALSE(lote.AdicionarLimpeza()) << "one clearing at most";
    ASSERT_TRUE(lote.Adicionar({7, QStringLiteral("bia"), QStringLiteral("Bia")}, TAcaoUsuario::Adicionar));
    // A user can be in a batch only once, even with the opposite action.
    EXPECT_FALSE(lote.Adicionar({7, QStringLiteral("bia"), QStringLiteral("Bia")}, TAcaoUsuario::Remover));

    TUsuariosRegistro emLote(QStringLiteral("UVE_RELATORIOS_ESPECIFICOS"), QStringLiteral("REFERENCIAL"));
    // The record object needs no Carregar beforehand; the batch goes through the keys, given as
    // text, one row at a time.
    ProcessarLote(emLote, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, lote);
    for (int id : {1, 2, 3}) {
        SCOPED_TRACE(id);
        const QList<TUsuarioPermitido> usuarios = LerPacoteUsuarios(Xml(id).toString());
        ASSERT_EQ(usuarios.size(), 1);
        EXPECT_EQ(usuarios[0].Id, 7);
        // Each row gains two entries, one for the clearing and one for the addition. Rows 1 and 3
        // had nothing to clear and still get the first; row 2 lost two users and gets only one for
        // both.
        EXPECT_EQ(Auditorias(id) - (id == 2 ? auditoriasAntes : 0), 2);
    }

    // A clearing alone leaves null; removing a user who is not there
    // changes nothing.
    TLoteUsuarios limpar;
    limpar.AdicionarLimpeza();
    ProcessarLote(emLote, {QStringLiteral("3")}, limpar);
    EXPECT_TRUE(ValorNulo(Xml(3)));
    TLoteUsuarios remover;
    remover.Adicionar({99, QString(), QString()}, TAcaoUsuario::Remover);
    ProcessarLote(emLote, {QStringLiteral("1")}, remover);
    EXPECT_EQ(LerPacoteUsuarios(Xml(1).toString()).size(), 1);

    // A key that is not a number stops the batch; the rows before keep
    // their change.
    EXPECT_THROW(ProcessarLote(emLote, {QStringLiteral("2"), QStringLiteral("x")}, limpar), EErroConversao);
    // Row 2 held user 7 until this batch, so null proves that its clearing was kept when "x"
    // failed. The batch is not all or nothing.
    EXPECT_TRUE(ValorNulo(Xml(2)));
}

// Table and column names cannot be bound as parameters and have to go into the SQL text, so the
// constructor itself must refuse anything that is not a plain name. Each case spoils one name and
// leaves the other well formed.
TEST_P(UsuariosPermitidos, NomesDeTabelaECampoSaoConferidos)
{
    EXPECT_THROW(TUsuariosRegistro(QStringLiteral("uve_relatorios_especificos; drop table x"), QStringLiteral("id")),
                 ENomeSQLInvalido);
    EXPECT_THROW(TUsuariosRegistro(QStringLiteral("uve_relatorios_especificos"), QStringLiteral("1=1 or id")),
                 ENomeSQLInvalido);
}

INSTANTIATE_TEST_SUITE_P(Servidores, UsuariosPermitidos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
