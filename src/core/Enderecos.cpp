/*
 * Turns an address given as text into an integer identifier by finding its register row or
 * inserting one. The overload taking names resolves the municipality and street type to codes,
 * then hands over to the overload taking codes, which picks the register by comparing the
 * municipality with Info.Cliente.Codigo_IBGE. The helpers for districts, streets and outside
 * addresses share one pattern: select by bound parameters, return the lowest code found, otherwise
 * draw a number from ProximoNumero and insert under it.
 */
#include "Enderecos.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesTexto.h"
#include "Info.h"

#include <algorithm>

// Outside values reach the statements as parameters. In comparisons they
// are cast to a wide text (TDialeto::TextoVinculado), so that on Firebird a
// value longer than the column finds no row instead of raising "string
// right truncation".

namespace {

constexpr int ender_PrimeiroEnderecoDeFora = 100000001;
constexpr int ender_TabelaTiposLogradouro = 26;
constexpr int ender_TamanhoComparado = 255;

// The parameter :nome as compared with a column of the statement's
// connection.
QString ender_Comparado(const TConsulta &consulta, const QString &nome, int tamanho = ender_TamanhoComparado)
{
    // The result is an SQL fragment for a %1-style slot, not a value; the caller must still bind
    // the same name, without the colon, before executing.
    return TDialeto::DaConexao(consulta.Conexao()).TextoVinculado(QLatin1Char(':') + nome, tamanho);
}

// A null QString binds as NULL, which equals nothing: bind "" instead, so
// that an empty district or name is found again.
QString ender_Texto(const QString &texto)
{
    return texto.isNull() ? QStringLiteral("") : texto;
}

// A municipality or state name as compared: without accents, upper case,
// blanks trimmed and runs of blanks collapsed.
QString ender_Normalizado(const QString &texto)
{
    // Both sides of a comparison must pass through here: " São  Paulo " and "SAO PAULO" both
    // become "SAO PAULO".
    return DelEspacoExcedente(tiraAcento(texto, true)).trimmed();
}

// The IBGE code of the active municipality of that name in that state, from
// the administration module's list or the person register's; -1 when none.
int ender_IdMunicipio(const QString &cidade, const QString &estado)
{
    const QString nome = ender_Normalizado(cidade);
    // Leaves before any query, since a blank city could otherwise match a register row whose name
    // is blank.
    if (nome.isEmpty())
        return -1;

    TConsulta consulta(AliasPadrao);
    // The state is filtered in SQL, but the name is only selected, because its accents and blanks
    // are normalised in code afterwards. The union drops identical rows found in both registers,
    // and the order by code makes the lowest matching code win.
    consulta.Preparar(QStringLiteral(
        "select M.ID_MUNICIPIO, M.NOME_MUNICIPIO as DS_MUNICIPIO\n"
        "from UVE_MUNICIPIOS M\n"
        "where (M.ID_MUNICIPIO > 0) and (M.ATIVO = 'S')\n"
        "  and (M.UF = %1)\n"
        "union\n"
        "select R.ID_MUNICIPIO, R.DS_MUNICIPIO\n"
        "from ROJ_MUNICIPIO R\n"
        "join ROJ_ESTADO E on (E.ID_ESTADO = R.ID_ESTADO)\n"
        "where (R.ID_MUNICIPIO > 0)\n"
        "  and (E.UF = %2)\n"
        "order by 1")
                          .arg(ender_Comparado(consulta, QStringLiteral("ESTADO_UVE"), 60),
                               ender_Comparado(consulta, QStringLiteral("ESTADO_ROJ"), 60)));
    // One value is bound under two names, one for each half of the union. The UF columns are
    // compared as stored, so only this side is normalised: " sp " finds "SP".
    const QString uf = ender_Normalizado(estado);
    consulta.Vincular(QStringLiteral("ESTADO_UVE"), uf);
    consulta.Vincular(QStringLiteral("ESTADO_ROJ"), uf);
    consulta.Executar();
    while (consulta.Proximo()) {
        if (ender_Normalizado(consulta.Valor(1).toString()) == nome)
            return consulta.Valor(0).toInt();
    }
    return -1;
}

// The code of a street type by its name; -1 when unknown. The registers
// keep the type as a number: a key that is not one counts as unknown.
int ender_IdTipoLogradouro(const QString &tipo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select TD.CHAVE as IDPREFIXO\n"
        "from UVE_TABELAS_DESCRITIVAS TD\n"
        "where (TD.ID = :TABELA)\n"
        "  and (TD.DESCRICAO = %1)")
                          .arg(ender_Comparado(consulta, QStringLiteral("DSPREFIXO"))));
    consulta.Vincular(QStringLiteral("TABELA"), ender_TabelaTiposLogradouro);
    // Accents are kept here, unlike in municipality names, so the type must be spelled with the
    // same accents as DESCRICAO.
    consulta.Vincular(QStringLiteral("DSPREFIXO"), tipo.trimmed().toUpper());
    consulta.Executar();
    if (!consulta.Proximo())
        return -1;
    bool numero = false;
    const int codigo = consulta.Valor(0).toString().trimmed().toInt(&numero);
    // toInt gives 0 on failure, so the flag is what tells a real key "0" from a text such as "AB".
    // A negative key also becomes -1, which keeps that value free to mean unknown.
    return numero && codigo >= 0 ? codigo : -1;
}

// The code of a district of the client municipality, created when missing.
int ender_IdBairro(const QString &bairro)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select B.B000 as IDBAIRRO\n"
        "from DRYX_BAIRROS B\n"
        "where (B.B001 = %1)\n"
        "order by B.B000")
                          .arg(ender_Comparado(consulta, QStringLiteral("BAIRRO"))));
    consulta.Vincular(QStringLiteral("BAIRRO"), ender_Texto(bairro));
    consulta.Executar();
    // Should several rows carry the same name, the ordering makes repeated calls settle on the one
    // with the lowest B000.
    if (consulta.Proximo())
        return consulta.Valor(0).toInt();

    // The number is drawn before the insert and returned as is, without reading the row back.
    const int codigo = ProximoNumero(AliasPadrao, QStringLiteral("DRYX_BAIRROS"), QStringLiteral("B000"), false, QString());
    TConsulta insercao(AliasPadrao);
    insercao.Preparar(QStringLiteral("insert into DRYX_BAIRROS (B000, B001) values (:CODIGO, :BAIRRO)"));
    insercao.Vincular(QStringLiteral("CODIGO"), codigo);
    insercao.Vincular(QStringLiteral("BAIRRO"), ender_Texto(bairro));
    insercao.Executar();
    return codigo;
}

// A street of the client municipality: its REFERENCIAL, the street and its
// district created when missing.
int ender_IdLogradouro(const QString &nome, const QString &bairro, int tipo)
{
    // The district comes first because the street is searched and stored by its code. A district
    // created here stays even if a later statement for the street fails.
    const int idBairro = ender_IdBairro(bairro);
    // The type is compared and stored as text in L003, while the insert also writes it as a number
    // in L008. An unknown type is therefore searched and stored as "-1".
    const QString prefixo = QString::number(tipo);

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select L.REFERENCIAL as ID_ENDERECO\n"
        "from DRYX_LOGRA L\n"
        "where (L.L003 = %1)\n"
        "  and (L.L004 = %2)\n"
        "  and (L.L005 = :BAIRRO)\n"
        "order by L.REFERENCIAL")
                          .arg(ender_Comparado(consulta, QStringLiteral("PREFIXO")),
                               ender_Comparado(consulta, QStringLiteral("NOME"))));
    consulta.Vincular(QStringLiteral("PREFIXO"), prefixo);
    consulta.Vincular(QStringLiteral("NOME"), ender_Texto(nome));
    consulta.Vincular(QStringLiteral("BAIRRO"), idBairro);
    consulta.Executar();
    // A NULL REFERENCIAL reads as 0, and 0 counts as not found, so in both cases a new street is
    // inserted.
    if (consulta.Proximo() && consulta.Valor(0).toInt() != 0)
        return consulta.Valor(0).toInt();

    // A new street takes two separately drawn numbers, REFERENCIAL and L000. Callers get
    // REFERENCIAL, the same column the search above returns, so a later call with the same values
    // yields the same identifier.
    const int referencial =
        ProximoNumero(AliasPadrao, QStringLiteral("DRYX_LOGRA"), QStringLiteral("REFERENCIAL"), false, QString());
    const int codigo = ProximoNumero(AliasPadrao, QStringLiteral("DRYX_LOGRA"), QStringLiteral("L000"), false, QString());
    TConsulta insercao(AliasPadrao);
    insercao.Preparar(QStringLiteral(
        "insert into DRYX_LOGRA (REFERENCIAL, L000, L003, L004, L005, L008)\n"
        "values (:REFERENCIAL, :CODIGO, :PREFIXO, :NOME, :BAIRRO, :TPLOGRADOURO)"));
    insercao.Vincular(QStringLiteral("REFERENCIAL"), referencial);
    insercao.Vincular(QStringLiteral("CODIGO"), codigo);
    insercao.Vincular(QStringLiteral("PREFIXO"), prefixo);
    insercao.Vincular(QStringLiteral("NOME"), ender_Texto(nome));
    insercao.Vincular(QStringLiteral("BAIRRO"), idBairro);
    insercao.Vincular(QStringLiteral("TPLOGRADOURO"), tipo);
    insercao.Executar();
    return referencial;
}

// An address of another municipality: its E000, created when missing.
int ender_IdEnderecoDeFora(const QString &nome, const QString &bairro, int tipo, const QString &cidade,
                           const QString &estado)
{
    const QString prefixo = QString::number(tipo);

    TConsulta consulta(AliasPadrao);
    // All five fields must match for a row to be reused. The district is plain text here, so no
    // DRYX_BAIRROS row is looked up or created for outside addresses.
    consulta.Preparar(QStringLiteral(
        "select E.E000 as ID_ENDERECO\n"
        "from DRYX_ENDERECOS E\n"
        "where (E.E001 = %1)\n"
        "  and (E.E003 = %2)\n"
        "  and (E.E006 = %3)\n"
        "  and (E.E007 = %4)\n"
        "  and (E.E008 = %5)\n"
        "order by E.E000")
                          .arg(ender_Comparado(consulta, QStringLiteral("PREFIXO")),
                               ender_Comparado(consulta, QStringLiteral("NOME")),
                               ender_Comparado(consulta, QStringLiteral("BAIRRO")),
                               ender_Comparado(consulta, QStringLiteral("CIDADE")),
                               ender_Comparado(consulta, QStringLiteral("ESTADO"))));
    consulta.Vincular(QStringLiteral("PREFIXO"), prefixo);
    consulta.Vincular(QStringLiteral("NOME"), ender_Texto(nome));
    consulta.Vincular(QStringLiteral("BAIRRO"), ender_Texto(bairro));
    // Bound without ender_Texto because the caller has already parsed this text as a number, so it
    // cannot be null.
    consulta.Vincular(QStringLiteral("CIDADE"), cidade);
    consulta.Vincular(QStringLiteral("ESTADO"), ender_Texto(estado));
    consulta.Executar();
    if (consulta.Proximo() && consulta.Valor(0).toInt() != 0)
        return consulta.Valor(0).toInt();

    const int codigo = ProximoCodigoEnderecoDeFora(AliasPadrao);
    TConsulta insercao(AliasPadrao);
    insercao.Preparar(QStringLiteral(
        "insert into DRYX_ENDERECOS (E000, E001, E003, E006, E007, E008, E009)\n"
        "values (:CODIGO, :PREFIXO, :NOME, :BAIRRO, :CIDADE, :ESTADO, :TPLOGRADOURO)"));
    insercao.Vincular(QStringLiteral("CODIGO"), codigo);
    insercao.Vincular(QStringLiteral("PREFIXO"), prefixo);
    insercao.Vincular(QStringLiteral("NOME"), ender_Texto(nome));
    insercao.Vincular(QStringLiteral("BAIRRO"), ender_Texto(bairro));
    insercao.Vincular(QStringLiteral("CIDADE"), cidade);
    insercao.Vincular(QStringLiteral("ESTADO"), ender_Texto(estado));
    insercao.Vincular(QStringLiteral("TPLOGRADOURO"), tipo);
    insercao.Executar();
    return codigo;
}

} // namespace

int ProximoCodigoEnderecoDeFora(const QString &conexao)
{
    // The maximum lifts low numbers to the start of the outside range: a next number of 57 becomes
    // 100000001, while 100000008 is returned unchanged.
    return std::max(ender_PrimeiroEnderecoDeFora,
                    ProximoNumero(conexao, QStringLiteral("DRYX_ENDERECOS"), QStringLiteral("E000"), false, QString()));
}

int GetIDEndereco(const QString &ANome, const QString &ABairro, const QString &ATipoLogradouro,
                  const QString &ACidade, const QString &AEstado, const QString &ACEP)
{
    const int municipio = ender_IdMunicipio(ACidade, AEstado);
    const int tipo = ender_IdTipoLogradouro(ATipoLogradouro);
    // The code travels as text because the other overload expects it so. QString::number always
    // produces a parsable integer, so an unknown municipality goes on as "-1" instead of raising
    // EErroConversao.
    return GetIDEndereco(ANome, ABairro, tipo, QString::number(municipio), AEstado, ACEP);
}

int GetIDEndereco(const QString &ANome, const QString &ABairro, int ATipoLogradouro,
                  const QString &ACidade, const QString &AEstado, const QString &ACEP)
{
    Q_UNUSED(ACEP);
    const QString cidade = ACidade.trimmed();
    bool ok = false;
    const int municipio = cidade.toInt(&ok);
    // Empty text, letters and numbers too large for an int all fail here, before any statement
    // runs, so a rejected call leaves no rows behind. The message quotes the text as received,
    // blanks included.
    if (!ok)
        throw EErroConversao(QStringLiteral("\"%1\" não é um número inteiro válido.").arg(ACidade));

    // The comparison is between integers, so leading zeros or surrounding blanks do not change the
    // branch. The identifier is a REFERENCIAL on this path and an E000 on the other.
    if (municipio == Info.Cliente.Codigo_IBGE)
        return ender_IdLogradouro(ANome, ABairro, ATipoLogradouro);
    return ender_IdEnderecoDeFora(ANome, ABairro, ATipoLogradouro, cidade, AEstado);
}
