/*
 * Pins down the start-up values of the shared Info and BancoSQL records, the rules that clear the
 * audit-court flags, platform detection, and the byte layout of the packed records. The packing
 * tests fill a plain record, pack it and read the result back by raw offset through the fixture's
 * helpers, so a moved field fails even if both sides still compile. Info and the process
 * environment outlive a single test; the packing tests use local records instead.
 */
#include "BancoSQL.h"
#include "InfoEmpacotado.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Info, ValoresDePartida)
{
    // Runs before the reads, so the values checked are those in force once initialization is over.
    InicializarFramework();
    EXPECT_EQ(Info.Modulo, QStringLiteral("DEF"));
    EXPECT_EQ(Info.ModuloExtenso, QStringLiteral("Default"));
    EXPECT_EQ(Info.Usuario, QStringLiteral("Not Logged"));
    EXPECT_EQ(Info.Codigo_Usuario, 0);
    EXPECT_EQ(Info.Suplementar, -1);
    EXPECT_TRUE(Info.Editavel);
    EXPECT_TRUE(Info.RefreshPrincipal);
    EXPECT_EQ(Info.Driver, QStringLiteral("INTRBASE"));
    EXPECT_EQ(Info.Empregador.Estabelecimento_Matriz, -1);
    EXPECT_EQ(Info.Empregador.Empregador_ID, -1);
    EXPECT_FALSE(Info.NomeComputador.isEmpty());
    EXPECT_TRUE(Info.Caminho.endsWith(QLatin1Char('/')));

    EXPECT_TRUE(BancoSQL.Firebird);
    EXPECT_FALSE(BancoSQL.Postgres);
    EXPECT_EQ(BancoSQL.PostgresDriverName, QStringLiteral("PostgreSQL ANSI"));
    EXPECT_EQ(AliasPadrao, QStringLiteral("QELM2000_Int"));
    EXPECT_EQ(AliasRel, QStringLiteral("QELM2000_Rel"));
    EXPECT_EQ(AliasFisico, QStringLiteral("QELM2000"));
    EXPECT_EQ(QELMDLL, QStringLiteral("QELM_SYS.DLL"));
    EXPECT_EQ(SQLData, QStringLiteral("Cast('now' as timestamp)"));
    Info.Modulo = QStringLiteral("KOLT");
}

TEST(Info, TribunaisDeContasPeloEstadoEPeloTipoDeOrgao)
{
    struct Caso
    {
        const char *estado;
        int tipo;
        bool audesp, sicom, sigfis;
    };
    // SP, MG and RJ each keep one flag, and type 6 clears that one too. PR keeps none, and neither
    // does lower-case "sp", so the state comparison is case-sensitive.
    const Caso casos[] = {
        {"SP", 1, true, false, false}, {"SP", 6, false, false, false}, {"MG", 2, false, true, false},
        {"MG", 6, false, false, false}, {"RJ", 0, false, false, true}, {"RJ", 6, false, false, false},
        {"PR", 1, false, false, false}, {"sp", 1, false, false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.estado) + " " + std::to_string(c.tipo));
        TCliente cliente;
        cliente.Estado = QString::fromLatin1(c.estado);
        cliente.TipoOrgao = c.tipo;
        // All three start true so that an expected false proves the call cleared the flag: for MG
        // with type 2, Audesp and Sigfis must drop while Sicom stays.
        cliente.Audesp = cliente.Sicom = cliente.Sigfis = true;
        cliente.DefinirTribunaisContas();
        EXPECT_EQ(cliente.Audesp, c.audesp);
        EXPECT_EQ(cliente.Sicom, c.sicom);
        EXPECT_EQ(cliente.Sigfis, c.sigfis);
    }
}

TEST(Info, SistemaOperacionalPelaVariavelDisplay)
{
    const QByteArray antes = qgetenv("DISPLAY");
    // qgetenv returns an empty array for both an unset and an empty variable; this flag tells them
    // apart, so the restore does not create a variable that was absent.
    const bool tinha = qEnvironmentVariableIsSet("DISPLAY");
    qunsetenv("DISPLAY");
    EXPECT_EQ(DetectarSistemaOperacional(), TSistemaOperacional::soWindows);
    qputenv("display", "x");
    EXPECT_EQ(DetectarSistemaOperacional(), TSistemaOperacional::soLinux);
    // Removed before DISPLAY is restored: where environment names ignore case, the opposite order
    // would delete the restored value.
    qunsetenv("display");
    if (tinha)
        qputenv("DISPLAY", antes);
}

// The byte images read by the outside formula-functions library.
class InfoEmpacotado : public testing::Test
{
protected:
    // Reads a length byte followed by that many characters. The unsigned view matters: as a signed
    // char, a length above 127 could turn negative.
    static QByteArray TextoEm(const void *registro, size_t deslocamento)
    {
        const auto *bytes = static_cast<const unsigned char *>(registro) + deslocamento;
        return QByteArray(reinterpret_cast<const char *>(bytes + 1), bytes[0]);
    }
    template <typename T>
    static T ValorEm(const void *registro, size_t deslocamento)
    {
        T valor;
        // Copying the bytes avoids requiring the address to be aligned for T; T must be trivially
        // copyable.
        std::memcpy(&valor, static_cast<const char *>(registro) + deslocamento, sizeof valor);
        return valor;
    }
};

TEST_F(InfoEmpacotado, CamposNosDeslocamentosDoFormato)
{
    TInfo info;
    info.Modulo = QStringLiteral("KOLT");
    info.Usuario = QStringLiteral("joão");
    info.Codigo_Usuario = 42;
    info.Suplementar = -1;
    info.Cliente.Municipio = QStringLiteral("São Paulo");
    info.Cliente.Codigo_IBGE = 3550308;
    info.Cliente.Audesp = true;
    info.Driver = QStringLiteral("INTRBASE");
    info.SistemaOperacional = TSistemaOperacional::soLinux;
    info.Data = QDate(2024, 1, 1);
    info.Usuario_Chapa = 7;
    info.Empregador.Empregador_ID = 9;
    info.SysAdmin = true;

    auto empacotado = std::make_unique<TInfoEmpacotado>();
    EmpacotarInfo(info, *empacotado);
    const void *r = empacotado.get();
    EXPECT_EQ(TextoEm(r, 1024), QByteArray("KOLT"));
    // Text is packed as one byte per character, so "ã" is the single byte E3 and the length is 4,
    // not the 5 of UTF-8.
    EXPECT_EQ(TextoEm(r, 2308), QByteArray("jo\xe3o"));
    EXPECT_EQ(ValorEm<std::int32_t>(r, 2820), 42);
    EXPECT_EQ(ValorEm<std::int32_t>(r, 3596), -1);
    EXPECT_EQ(ValorEm<std::uint8_t>(r, 3600), 1);
    // Nested records are addressed as their own start plus the field's offset inside them; the
    // client record starts at 3604.
    EXPECT_EQ(TextoEm(r, 3604 + 256), QByteArray("S\xe3o Paulo"));
    EXPECT_EQ(ValorEm<std::int32_t>(r, 3604 + 2580), 3550308);
    EXPECT_EQ(ValorEm<std::uint8_t>(r, 3604 + 2588), 1);
    EXPECT_EQ(TextoEm(r, 6196), QByteArray("INTRBASE"));
    EXPECT_EQ(ValorEm<std::uint8_t>(r, 6710), 1);
    // Dates are packed as a double counting days from 30 December 1899, which makes 1 January 2024
    // day 45292.
    EXPECT_EQ(ValorEm<double>(r, 6712), 45292.0);
    EXPECT_EQ(ValorEm<std::uint8_t>(r, 6720), 1);
    EXPECT_EQ(ValorEm<std::int32_t>(r, 6980), 7);
    // 6984 + 24 = 7008, and the four-byte number ends exactly where the flag at 7012 begins.
    EXPECT_EQ(ValorEm<std::int32_t>(r, 6984 + 24), 9);
    EXPECT_EQ(ValorEm<std::uint8_t>(r, 7012), 1);
}

TEST_F(InfoEmpacotado, TextoLongoCortadoEm255EEuroEmUmByte)
{
    TTextoCurto curto;
    EmpacotarTexto(QString(300, QLatin1Char('x')), curto);
    // One byte holds the length, so 255 is the ceiling; 300 stored uncut would wrap to 44.
    EXPECT_EQ(curto.Tamanho, 255);
    EmpacotarTexto(QStringLiteral("€ ção"), curto);
    // Byte 80 is the euro sign in Windows-1252; Latin-1 has no euro, so a plain Latin-1 conversion
    // would fail here and in the round trip below.
    EXPECT_EQ(QByteArray(curto.Texto, curto.Tamanho), QByteArray("\x80 \xe7\xe3o"));
    EXPECT_EQ(DesempacotarTexto(curto), QStringLiteral("€ ção"));
}

TEST_F(InfoEmpacotado, FragmentosDoBancoNosDeslocamentosDoFormato)
{
    TBancoSQL banco;
    banco.Senha = QStringLiteral("s");
    banco.Firebird = true;
    banco.FirebirdDriverName = DriverNameFirebird;
    auto empacotado = std::make_unique<TBancoSQLEmpacotado>();
    EmpacotarBancoSQL(banco, *empacotado);
    const void *r = empacotado.get();
    EXPECT_EQ(TextoEm(r, 256), QByteArray("s"));
    EXPECT_EQ(ValorEm<std::uint8_t>(r, 1280), 0);
    EXPECT_EQ(ValorEm<std::uint8_t>(r, 1281), 1);
    EXPECT_EQ(TextoEm(r, 1538), QByteArray("INTRBASE"));
    // The test never sets this text or the one at 5634; packing supplies both.
    EXPECT_EQ(TextoEm(r, 2562), QByteArray(" rows 1 "));
    EXPECT_EQ(TextoEm(r, 5634), QByteArray(" double precision "));

    // The fragments follow the record's server.
    banco.Firebird = false;
    banco.Postgres = true;
    // Packs into the same buffer, so r stays valid and the earlier fragments must be overwritten.
    EmpacotarBancoSQL(banco, *empacotado);
    EXPECT_EQ(ValorEm<std::uint8_t>(r, 1280), 1);
    EXPECT_EQ(TextoEm(r, 2562), QByteArray(" limit 1 "));
    EXPECT_EQ(TextoEm(r, 5634), QByteArray(" double precision "));
}

} // namespace
