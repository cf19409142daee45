/*
 * Copies the settings record and the database record into fixed-layout byte images that an outside
 * library reads. EmpacotarInfo and EmpacotarBancoSQL each clear their image first and then fill it
 * field by field, since a later clear would wipe what was written. Texts pass through
 * EmpacotarTexto, which converts and cuts them; numbers and flags are assigned directly. The
 * nested client and employer blocks are filled in place by helpers that count on the caller's
 * clear, and the server-dependent SQL fragments come from one of two constant tables.
 */
#include "InfoEmpacotado.h"

#include "FuncoesDatas.h"
#include "Win1252.h"

#include <cstring>

void EmpacotarTexto(const QString &texto, TTextoCurto &destino)
{
    // The first cut spares converting a long text whole; the second bounds the bytes themselves,
    // because Texto has room for 255 and Tamanho cannot count higher. The copy below thus stays
    // inside the array whatever length the conversion returns.
    const QByteArray bytes = ParaWin1252(texto.left(255)).left(255);
    // Zeroes the 256 bytes so that nothing of an earlier, longer text stays behind the new one:
    // "SP" leaves Tamanho 2, two characters and 253 zeros.
    std::memset(&destino, 0, sizeof destino);
    destino.Tamanho = std::uint8_t(bytes.size());
    std::memcpy(destino.Texto, bytes.constData(), size_t(bytes.size()));
}

QString DesempacotarTexto(const TTextoCurto &origem)
{
    // The length byte decides where the text ends, not a zero, since a text of 255 characters
    // fills Texto with no terminator.
    return DeWin1252(QByteArray(origem.Texto, origem.Tamanho));
}

// Does not clear d: the padding byte after Sigfis relies on EmpacotarInfo having zeroed the whole
// image before this call.
static void EmpacotarCliente(const TCliente &c, TClienteEmpacotado &d)
{
    EmpacotarTexto(c.ClienteExtenso, d.ClienteExtenso);
    EmpacotarTexto(c.Municipio, d.Municipio);
    EmpacotarTexto(c.Estado, d.Estado);
    EmpacotarTexto(c.Slogan, d.Slogan);
    EmpacotarTexto(c.CNPJ, d.CNPJ);
    d.Logotipo = 0;
    d.MarcaDAgua = 0;
    d.Selo_Correio = 0;
    EmpacotarTexto(c.Telefone, d.Telefone);
    EmpacotarTexto(c.Fax, d.Fax);
    EmpacotarTexto(c.Email, d.Email);
    EmpacotarTexto(c.Site, d.Site);
    EmpacotarTexto(c.CNAE, d.CNAE);
    d.CD_SIAFI = c.CD_SIAFI;
    d.FPAS = c.FPAS;
    d.Codigo_IBGE = c.Codigo_IBGE;
    d.TipoOrgao = c.TipoOrgao;
    d.Audesp = c.Audesp;
    d.Sicom = c.Sicom;
    d.Sigfis = c.Sigfis;
}

// Counts on the same earlier clear for the gaps after the two one-byte flags, at bytes 13 to 15
// and 21 to 23 of this block.
static void EmpacotarEmpregador(const TEmpregador &e, TEmpregadorEmpacotado &d)
{
    d.Estabelecimento_Matriz = e.Estabelecimento_Matriz;
    d.Estabelecimento_Logado = e.Estabelecimento_Logado;
    d.Estabelecimento_Filtro = e.Estabelecimento_Filtro;
    d.Gestao_Por_Estabelecimento = e.Gestao_Por_Estabelecimento;
    d.Estabelecimento_ID_Para_Soma = e.Estabelecimento_ID_Para_Soma;
    d.Usa_Api_Matricula = e.Usa_Api_Matricula;
    d.Empregador_ID = e.Empregador_ID;
}

void EmpacotarInfo(const TInfo &i, TInfoEmpacotado &d)
{
    // Must come before any field is written; it also gives the padding between fields a fixed
    // value instead of leftover memory.
    std::memset(&d, 0, sizeof d);
    EmpacotarTexto(i.NomeComputador, d.NomeComputador);
    EmpacotarTexto(i.Caminho, d.Caminho);
    EmpacotarTexto(i.CaminhoDATA, d.CaminhoDATA);
    EmpacotarTexto(i.CaminhoModulo, d.CaminhoModulo);
    EmpacotarTexto(i.Modulo, d.Modulo);
    EmpacotarTexto(i.ModuloExtenso, d.ModuloExtenso);
    EmpacotarTexto(i.Titulo2, d.Titulo2);
    EmpacotarTexto(i.Titulo3, d.Titulo3);
    d.Cor = i.Cor;
    EmpacotarTexto(i.VersaoExe, d.VersaoExe);
    EmpacotarTexto(i.Usuario, d.Usuario);
    EmpacotarTexto(i.NomeUsuario, d.NomeUsuario);
    d.Codigo_Usuario = i.Codigo_Usuario;
    EmpacotarTexto(i.Dominio, d.Dominio);
    EmpacotarTexto(i.Competencia, d.Competencia);
    EmpacotarTexto(i.Competencia_Ant, d.Competencia_Ant);
    d.Competencia_Status = i.Competencia_Status;
    d.Suplementar = i.Suplementar;
    d.Editavel = i.Editavel;
    EmpacotarCliente(i.Cliente, d.Cliente);
    EmpacotarTexto(i.Driver, d.Driver);
    EmpacotarTexto(i.Parceiro, d.Parceiro);
    d.UsaRojPessoa = i.UsaRojPessoa;
    d.UsaNovoAcesso = i.UsaNovoAcesso;
    // The image has one byte here, so the cast keeps the low 8 bits: a value above 255 would
    // arrive changed.
    d.SistemaOperacional = std::uint8_t(i.SistemaOperacional);
    // An invalid date becomes 0.0, which in this day count is also 30/12/1899 itself, so the
    // reader cannot tell the two apart.
    d.Data = i.Data.isValid() ? DataParaNumero(i.Data) : 0.0;
    d.RefreshPrincipal = i.RefreshPrincipal;
    EmpacotarTexto(i.Usuario_Documento, d.Usuario_Documento);
    d.Usuario_Chapa = i.Usuario_Chapa;
    EmpacotarEmpregador(i.Empregador, d.Empregador);
    d.SysAdmin = i.SysAdmin;
}

namespace {

// The SQL fragments the outside library reads from the image, for the
// server of the record, as the suite has always written them. The program
// itself takes its fragments from the connection's dialect (TDialeto).
struct TFragmentosEmpacotados
{
    const char *Rows_Limit;
    const char *List_String_Agg;
    const char *Row_Number_Over;
    const char *Current_Timestamp;
    const char *Like;
    const char *dtBlob_0;
    const char *dtBlob_1;
    const char *dtImage;
};

// Values are matched to the members by position, and as they are all plain strings a swapped pair
// would still compile. Blanks are part of the fragment: " rows 1 " is packed with length 8, and
// the lone blank for Row_Number_Over with length 1, not 0.
const TFragmentosEmpacotados infoemp_FragmentosFirebird = {
    " rows 1 ", " list ", " ", "current_timestamp", " like ",
    " BLOB SUB_TYPE 0 SEGMENT SIZE 80 ", " BLOB SUB_TYPE 1 SEGMENT SIZE 80 ", " BLOB SUB_TYPE 0 SEGMENT SIZE 80 ",
};

const TFragmentosEmpacotados infoemp_FragmentosPostgres = {
    " limit 1 ", " string_agg ", " row_number() over () ", " localtimestamp ", " ilike ",
    " bytea ", " text ", " image ",
};

void infoemp_EmpacotarFragmentos(bool postgres, TBancoSQLEmpacotado &d)
{
    // The Postgres flag alone decides; with it false the Firebird table is used, whatever the
    // record's Firebird flag says.
    const TFragmentosEmpacotados &f = postgres ? infoemp_FragmentosPostgres : infoemp_FragmentosFirebird;
    EmpacotarTexto(QString::fromLatin1(f.Rows_Limit), d.Rows_Limit);
    EmpacotarTexto(QString::fromLatin1(f.List_String_Agg), d.List_String_Agg);
    EmpacotarTexto(QString::fromLatin1(f.Row_Number_Over), d.Row_Number_Over);
    EmpacotarTexto(QString::fromLatin1(f.Current_Timestamp), d.Current_Timestamp);
    EmpacotarTexto(QString::fromLatin1(f.Like), d.Like);
    // Types both servers spell alike.
    EmpacotarTexto(QStringLiteral(" char "), d.dtChar);
    EmpacotarTexto(QStringLiteral(" varchar "), d.dtVarChar);
    EmpacotarTexto(QStringLiteral(" timestamp "), d.dtDate);
    EmpacotarTexto(QString::fromLatin1(f.dtBlob_0), d.dtBlob_0);
    EmpacotarTexto(QString::fromLatin1(f.dtBlob_1), d.dtBlob_1);
    EmpacotarTexto(QString::fromLatin1(f.dtImage), d.dtImage);
    EmpacotarTexto(QStringLiteral(" integer "), d.dtInteger);
    EmpacotarTexto(QStringLiteral(" double precision "), d.dtDouble);
}

} // namespace

void EmpacotarBancoSQL(const TBancoSQL &b, TBancoSQLEmpacotado &d)
{
    std::memset(&d, 0, sizeof d);
    EmpacotarTexto(b.Usuario, d.Usuario);
    EmpacotarTexto(b.Senha, d.Senha);
    EmpacotarTexto(b.Usuario_Rel, d.Usuario_Rel);
    EmpacotarTexto(b.Senha_Rel, d.Senha_Rel);
    EmpacotarTexto(b.Alias, d.Alias);
    d.Postgres = b.Postgres;
    d.Firebird = b.Firebird;
    EmpacotarTexto(b.PostgresDriverName, d.PostgresDriverName);
    EmpacotarTexto(b.FirebirdDriverName, d.FirebirdDriverName);
    EmpacotarTexto(b.Postgres_ODBC_DSN, d.Postgres_ODBC_DSN);
    EmpacotarTexto(b.Postgres_Database_Name, d.Postgres_Database_Name);
    EmpacotarTexto(b.Porta, d.Porta);
    infoemp_EmpacotarFragmentos(b.Postgres, d);
}
