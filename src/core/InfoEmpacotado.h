/*
 * Fixes, member by member, the memory layout shared with a library built elsewhere, so the order
 * and width of the members are the contract and not a matter of style. TTextoCurto is the building
 * block; having byte alignment, it may start at any offset, while the 32-bit integers and the
 * double make the compiler insert padding before them. TInfoEmpacotado embeds the client and
 * employer blocks, and TBancoSQLEmpacotado stands alone. The assertions after the structs stop the
 * build when a change moves a checked offset or a size.
 */
#pragma once

#include "BancoSQL.h"
#include "Info.h"

#include <cstddef>
#include <cstdint>

// Byte images of TInfo and TBancoSQL as the outside formula-functions library
// reads them: little-endian, natural alignment, texts as one length byte and
// up to 255 Windows-1252 characters, Booleans as one byte, date-times as
// days since 30/12/1899 in a double, pictures as 32-bit references.
// Nothing inside the program reads these images; they exist only to be handed
// to that library by address.

struct TTextoCurto
{
    // Bytes of Texto in use, 0 to 255; what lies past them is not part of the text.
    std::uint8_t Tamanho;
    // Not zero-terminated when full, so it must be read together with Tamanho and never as a C
    // string.
    char Texto[255];
};
static_assert(sizeof(TTextoCurto) == 256);

struct TEmpregadorEmpacotado
{
    std::int32_t Estabelecimento_Matriz;
    std::int32_t Estabelecimento_Logado;
    std::int32_t Estabelecimento_Filtro;
    std::uint8_t Gestao_Por_Estabelecimento;
    // The flag before it ends at byte 13, so three padding bytes bring this integer to offset 16.
    std::int32_t Estabelecimento_ID_Para_Soma;
    std::uint8_t Usa_Api_Matricula;
    std::int32_t Empregador_ID;
};

// Five texts (1280 bytes), three references (12), five texts (1280), four integers (16) and three
// flags make 2591 bytes; one trailing byte rounds the size to 2592, a multiple of the integers'
// alignment.
struct TClienteEmpacotado
{
    TTextoCurto ClienteExtenso;
    TTextoCurto Municipio;
    TTextoCurto Estado;
    TTextoCurto Slogan;
    TTextoCurto CNPJ;
    // Kept as 32-bit integers rather than pointers, whose width would change with the build and
    // move each field after them.
    std::uint32_t Logotipo;
    std::uint32_t MarcaDAgua;
    std::uint32_t Selo_Correio;
    TTextoCurto Telefone;
    TTextoCurto Fax;
    TTextoCurto Email;
    TTextoCurto Site;
    TTextoCurto CNAE;
    std::int32_t CD_SIAFI;
    std::int32_t FPAS;
    std::int32_t Codigo_IBGE;
    std::int32_t TipoOrgao;
    std::uint8_t Audesp;
    std::uint8_t Sicom;
    std::uint8_t Sigfis;
};

struct TInfoEmpacotado
{
    TTextoCurto NomeComputador;
    TTextoCurto Caminho;
    TTextoCurto CaminhoDATA;
    TTextoCurto CaminhoModulo;
    TTextoCurto Modulo;
    TTextoCurto ModuloExtenso;
    TTextoCurto Titulo2;
    TTextoCurto Titulo3;
    std::int32_t Cor;
    TTextoCurto VersaoExe;
    TTextoCurto Usuario;
    TTextoCurto NomeUsuario;
    std::int32_t Codigo_Usuario;
    TTextoCurto Dominio;
    TTextoCurto Competencia;
    TTextoCurto Competencia_Ant;
    std::int32_t Competencia_Status;
    std::int32_t Suplementar;
    std::uint8_t Editavel;
    // Starts at 3604, not 3601: the block holds 32-bit integers, so it is aligned to 4 even though
    // its first member is a text.
    TClienteEmpacotado Cliente;
    TTextoCurto Driver;
    TTextoCurto Parceiro;
    std::uint8_t UsaRojPessoa;
    std::uint8_t UsaNovoAcesso;
    std::uint8_t SistemaOperacional;
    // The three bytes before it end at 6711; one padding byte puts the double at 6712, a multiple
    // of 8.
    double Data;
    std::uint8_t RefreshPrincipal;
    // Follows a single byte directly, at the odd offset 6721, as texts need no alignment. It ends
    // at 6977, so three padding bytes precede Usuario_Chapa at 6980.
    TTextoCurto Usuario_Documento;
    std::int32_t Usuario_Chapa;
    TEmpregadorEmpacotado Empregador;
    std::uint8_t SysAdmin;
};

// Holds nothing wider than a byte, so it has no padding: 23 texts of 256 bytes and two flags give
// 5890.
struct TBancoSQLEmpacotado
{
    TTextoCurto Usuario;
    TTextoCurto Senha;
    TTextoCurto Usuario_Rel;
    TTextoCurto Senha_Rel;
    TTextoCurto Alias;
    std::uint8_t Postgres;
    std::uint8_t Firebird;
    TTextoCurto PostgresDriverName;
    TTextoCurto FirebirdDriverName;
    TTextoCurto Postgres_ODBC_DSN;
    TTextoCurto Postgres_Database_Name;
    TTextoCurto Porta;
    TTextoCurto Rows_Limit;
    TTextoCurto List_String_Agg;
    TTextoCurto Row_Number_Over;
    TTextoCurto Current_Timestamp;
    TTextoCurto Like;
    TTextoCurto dtChar;
    TTextoCurto dtVarChar;
    TTextoCurto dtDate;
    TTextoCurto dtBlob_0;
    TTextoCurto dtBlob_1;
    TTextoCurto dtImage;
    TTextoCurto dtInteger;
    TTextoCurto dtDouble;
};

// The checked offsets sit mostly where the field type changes or padding comes in, the places
// where another alignment or packing setting would show first. A new or resized member has to be
// agreed with the library's own declaration before these numbers are changed.
static_assert(sizeof(TEmpregadorEmpacotado) == 28);
static_assert(offsetof(TEmpregadorEmpacotado, Estabelecimento_ID_Para_Soma) == 16);
static_assert(offsetof(TEmpregadorEmpacotado, Empregador_ID) == 24);
static_assert(sizeof(TClienteEmpacotado) == 2592);
static_assert(offsetof(TClienteEmpacotado, Logotipo) == 1280);
static_assert(offsetof(TClienteEmpacotado, Telefone) == 1292);
static_assert(offsetof(TClienteEmpacotado, CD_SIAFI) == 2572);
static_assert(offsetof(TClienteEmpacotado, Audesp) == 2588);
static_assert(offsetof(TClienteEmpacotado, Sigfis) == 2590);
static_assert(sizeof(TInfoEmpacotado) == 7016);
static_assert(offsetof(TInfoEmpacotado, Cor) == 2048);
static_assert(offsetof(TInfoEmpacotado, VersaoExe) == 2052);
static_assert(offsetof(TInfoEmpacotado, Codigo_Usuario) == 2820);
static_assert(offsetof(TInfoEmpacotado, Dominio) == 2824);
static_assert(offsetof(TInfoEmpacotado, Competencia_Status) == 3592);
static_assert(offsetof(TInfoEmpacotado, Editavel) == 3600);
static_assert(offsetof(TInfoEmpacotado, Cliente) == 3604);
static_assert(offsetof(TInfoEmpacotado, Driver) == 6196);
static_assert(offsetof(TInfoEmpacotado, UsaRojPessoa) == 6708);
static_assert(offsetof(TInfoEmpacotado, SistemaOperacional) == 6710);
static_assert(offsetof(TInfoEmpacotado, Data) == 6712);
static_assert(offsetof(TInfoEmpacotado, RefreshPrincipal) == 6720);
static_assert(offsetof(TInfoEmpacotado, Usuario_Documento) == 6721);
static_assert(offsetof(TInfoEmpacotado, Usuario_Chapa) == 6980);
static_assert(offsetof(TInfoEmpacotado, Empregador) == 6984);
static_assert(offsetof(TInfoEmpacotado, SysAdmin) == 7012);
static_assert(sizeof(TBancoSQLEmpacotado) == 5890);
static_assert(offsetof(TBancoSQLEmpacotado, Postgres) == 1280);
static_assert(offsetof(TBancoSQLEmpacotado, PostgresDriverName) == 1282);
static_assert(offsetof(TBancoSQLEmpacotado, Porta) == 2306);
static_assert(offsetof(TBancoSQLEmpacotado, Rows_Limit) == 2562);
static_assert(offsetof(TBancoSQLEmpacotado, dtDouble) == 5634);

// Writes a text as a short text: cut at 255 characters, Windows-1252.
void EmpacotarTexto(const QString &texto, TTextoCurto &destino);
// Reverses EmpacotarTexto, except for what packing dropped: a text of 300 characters does not get
// its end back.
QString DesempacotarTexto(const TTextoCurto &origem);

// Fill the images from the records. Picture references are left 0: the
// outside library receives no pictures from this program.
void EmpacotarInfo(const TInfo &info, TInfoEmpacotado &destino);
void EmpacotarBancoSQL(const TBancoSQL &banco, TBancoSQLEmpacotado &destino);
