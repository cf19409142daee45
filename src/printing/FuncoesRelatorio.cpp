/*
 * Gives the layouts' formula language functions for the address of a register row, an amount in
 * words and a stored counter. An address request goes by kind: a warehouse and a debt have their
 * own routes, the other kinds read a street code, number, complement and postal code from their
 * register's row, and the street code is then looked up in the street procedure. The result is a
 * set of named columns, from which either one text or an array is built. A row that isn't found
 * ends in an empty text, not an error. The functions can be used by name once
 * RegistrarFuncoesRelatorio has run.
 */
#include "FuncoesRelatorio.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "Extenso.h"
#include "Info.h"
#include "MathParser.h"
#include "ParserRegFunc.h"
#include "Valor.h"

#include <QHash>

#include <optional>
#include <iterator>

namespace {

// Person addresses reach the street procedure as their id plus this.
constexpr int fr_BaseEnderecoPessoa = 90000000;
// Street codes above this are addresses outside the municipality.
constexpr int fr_MaiorLogradouroLocal = 99999999;

// The street code, number, complement and postal code of one address of a
// register row.
struct fr_TEndereco
{
    // Kept as a variant so that a null code can still be told from a number when the street is
    // looked up.
    QVariant Logradouro;
    QString Numero;
    QString Complemento;
    QString Cep;
};

// The columns of the first row a query returns; none when it returns no row.
std::optional<QVariantList> fr_PrimeiraLinha(const QString &sql, const QString &parametro, const QVariant &valor)
{
    // The values are copied out by position, so the callers depend on the column order of their
    // select lists. Further rows are ignored; a statement that can return several needs its own
    // "order by" to make the choice stable.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(parametro, valor);
    consulta.Executar();
    if (!consulta.Proximo())
        return std::nullopt;
    QVariantList linha;
    for (int i = 0; i < consulta.Registro().count(); ++i)
        linha.append(consulta.Valor(i));
    return linha;
}

// The address in the four columns from inicio on.
fr_TEndereco fr_EnderecoDaLinha(const QVariantList &linha, int inicio)
{
    // The select must list street, number, complement and postal code in that order, with at least
    // inicio + 4 columns, since at() does not accept an index outside the list.
    return {linha.at(inicio), linha.at(inicio + 1).toString(), linha.at(inicio + 2).toString(),
            linha.at(inicio + 3).toString()};
}

// A register with two addresses in one row: kinds first (address 1),
// first + 1 (address 2) and first + 2 (address 2, or 1 when its street code
// is null).
std::optional<fr_TEndereco> fr_EnderecoDuplo(const QString &sql, int tipo, int primeiro, int id)
{
    const std::optional<QVariantList> linha = fr_PrimeiraLinha(sql, QStringLiteral("ID"), id);
    if (!linha)
        return std::nullopt;
    // For kind 3 with primeiro 1, a row whose fifth column is filled starts at 4 and gives I021,
    // I025, I026 and I030; with that column null it starts at 0 and gives I002, I007, I008 and
    // I010. Kind 2 takes the second address even when its street code is null, which then ends in
    // an empty result.
    const bool segundo = tipo == primeiro + 1 || (tipo == primeiro + 2 && !ValorNulo(linha->at(4)));
    return fr_EnderecoDaLinha(*linha, segundo ? 4 : 0);
}

// For registers with a single address: the select has just the four address columns, so reading
// starts at 0.
std::optional<fr_TEndereco> fr_EnderecoSimples(const QString &sql, int id)
{
    const std::optional<QVariantList> linha = fr_PrimeiraLinha(sql, QStringLiteral("ID"), id);
    if (!linha)
        return std::nullopt;
    return fr_EnderecoDaLinha(*linha, 0);
}

// A person's main (principal) or delivery address.
std::optional<fr_TEndereco> fr_EnderecoPessoa(int idPessoa, bool principal)
{
    // When a person has several addresses of the kind asked for, the lowest ID_ENDERECO wins,
    // because only the first row is read.
    const QString sql = QStringLiteral("select E.ID_ENDERECO, E.NR_ENDERECO, E.COMPLEMENTO, E.CEP from ROJ_ENDERECO E "
                                       "where E.ID_PESSOA = :ID and %1 order by E.ID_ENDERECO")
                            .arg(principal ? QStringLiteral("E.PRINCIPAL = 1")
                                           : QStringLiteral("E.PRINCIPAL = 0 and E.ENTREGA = 1"));
    const std::optional<QVariantList> linha = fr_PrimeiraLinha(sql, QStringLiteral("ID"), idPessoa);
    if (!linha)
        return std::nullopt;
    // Address id 1234 becomes street code 90001234. The number is cut to 10 characters for the
    // main address and to 30 for the delivery one.
    return fr_TEndereco{linha->at(0).toInt() + fr_BaseEnderecoPessoa,
                        linha->at(1).toString().left(principal ? 10 : 30), linha->at(2).toString().left(30),
                        linha->at(3).toString().left(8)};
}

// Chooses the table and columns for a register kind. Kinds 13 and 15 don't come through here, as
// fr_Endereco sends them elsewhere; a kind without a case gives no address, which the callers turn
// into an empty text.
std::optional<fr_TEndereco> fr_EnderecoDoRegistro(int tipo, int id)
{
    switch (tipo) {
    case 1:
    case 2:
    case 3:
        return fr_EnderecoDuplo(QStringLiteral("select I002, I007, I008, I010, I021, I025, I026, I030 "
                                               "from DRYX_IMOVEIS where REFERENCIAL = :ID"),
                                tipo, 1, id);
    case 4:
        return fr_EnderecoPessoa(id, true);
    case 5:
        return fr_EnderecoPessoa(id, false);
    case 6: {
        // The main address stands in only when the person has no delivery address row at all, not
        // when the row found has empty columns.
        const std::optional<fr_TEndereco> entrega = fr_EnderecoPessoa(id, false);
        return entrega ? entrega : fr_EnderecoPessoa(id, true);
    }
    case 7:
        return fr_EnderecoSimples(
            QStringLiteral("select I002, I007, I008, I010 from IPTU_DADOS_ANUAIS where REFERENCIAL = :ID"), id);
    case 10:
    case 11:
    case 12:
        // With 10 as the first kind, 10, 11 and 12 play the same parts here as 1, 2 and 3 do for
        // the property register.
        return fr_EnderecoDuplo(QStringLiteral("select M015, M019, M020, M022, M025, M029, M030, M032 "
                                               "from DRYX_MOBILIARIO where REFERENCIAL = :ID"),
                                tipo, 10, id);
    case 14:
        return fr_EnderecoSimples(
            QStringLiteral("select P003, P007, P008, P012 from DRYX_PROPRIOS where REFERENCIAL = :ID"), id);
    default:
        return std::nullopt;
    }
}

// The street procedure's row for the code, by lower-case column name; empty
// when the code is null or names no street.
QHash<QString, QString> fr_Logradouro(const QVariant &codigo)
{
    QHash<QString, QString> colunas;
    if (ValorNulo(codigo))
        return colunas;
    // The state's name comes from a different table depending on whether the ROJ person register
    // is in use. The max() keeps the subquery to one value even if the table has several rows for
    // a state, where a plain select would make the statement fail.
    const QString estado = Info.UsaRojPessoa
                               ? QStringLiteral("(select max(DS_ESTADO) from ROJ_ESTADO where UF = en.estado)")
                               : QStringLiteral("(select max(NOME_ESTADO) from UVE_ESTADOS where UF = en.estado)");
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select en.prefixo, en.titulo, en.nome as logradouro, en.bairro, en.cidade, "
                                     "%1 as uf, en.estado as siglauf from proc_dryx_enderecos(:LOGRADOURO) en")
                          .arg(estado));
    consulta.Vincular(QStringLiteral("LOGRADOURO"), codigo.toInt());
    consulta.Executar();
    if (!consulta.Proximo())
        return colunas;
    const QSqlRecord registro = consulta.Registro();
    // Databases differ in the letter case of the column names they return, so the keys are put in
    // lower case, the form every lookup uses. The aliases in the select are therefore part of the
    // contract with fr_Partes and fr_LinhaEndereco.
    for (int i = 0; i < registro.count(); ++i)
        colunas.insert(registro.fieldName(i).toLower(), consulta.Valor(i).toString());
    return colunas;
}

// The address columns of a register kind: the street's with the row's
// number, complement and postal code. Empty when nothing was found.
QHash<QString, QString> fr_ColunasEndereco(int tipo, int id)
{
    const std::optional<fr_TEndereco> endereco = fr_EnderecoDoRegistro(tipo, id);
    if (!endereco)
        return {};
    QHash<QString, QString> colunas = fr_Logradouro(endereco->Logradouro);
    // Without a street, the row's number and complement are dropped too, so the caller sees one
    // plain "nothing found".
    if (colunas.isEmpty())
        return colunas;
    colunas.insert(QStringLiteral("numero"), endereco->Numero);
    colunas.insert(QStringLiteral("complemento"), endereco->Complemento);
    colunas.insert(QStringLiteral("cep"), endereco->Cep);
    if (tipo == 14 && endereco->Logradouro.toLongLong() <= fr_MaiorLogradouroLocal) {
        // The municipality's own properties lie in the client's municipality.
        colunas.insert(QStringLiteral("cidade"), Info.Cliente.Municipio);
        colunas.insert(QStringLiteral("uf"), Info.Cliente.Estado);
        colunas.insert(QStringLiteral("siglauf"), Info.Cliente.Estado);
    }
    return colunas;
}

// A warehouse (its code is the id in three digits): street, number and
// district only.
QHash<QString, QString> fr_ColunasAlmoxarifado(int id)
{
    const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
    // The code is stored as text, so id 7 must be searched as "007"; an id of four digits or more
    // is used as it is.
    const std::optional<QVariantList> linha = fr_PrimeiraLinha(
        QStringLiteral("select REF_ENDERECO, NUMERO_IMOVEL from QOB_ALMOXARIFADO where REFERENCIAL = %1")
            .arg(dialeto.TextoVinculado(QStringLiteral(":ID"), 20)),
        QStringLiteral("ID"), QStringLiteral("%1").arg(id, 3, 10, QLatin1Char('0')));
    if (!linha)
        return {};
    const QHash<QString, QString> logradouro = fr_Logradouro(linha->at(0));
    if (logradouro.isEmpty())
        return {};
    // City, state and postal code are not put in, so parts 2 to 5 and the array form raise the
    // error of fr_Coluna for this kind. The empty complement has to be there because the street
    // line asks for it.
    QHash<QString, QString> colunas;
    for (const char *nome : {"prefixo", "titulo", "logradouro", "bairro"})
        colunas.insert(QLatin1String(nome), logradouro.value(QLatin1String(nome)));
    colunas.insert(QStringLiteral("numero"), linha->at(1).toString());
    colunas.insert(QStringLiteral("complemento"), QString());
    return colunas;
}

// Tells a column that is absent, which is an error, from one that is present but empty, which is a
// valid value.
QString fr_Coluna(const QHash<QString, QString> &colunas, const QString &nome)
{
    if (!colunas.contains(nome))
        throw EKoltErro(QStringLiteral("Campo %1 não encontrado na consulta.").arg(nome));
    return colunas.value(nome);
}

// The street line: prefix, title, street, ", " number and complement, each
// only when not empty. In the array form a complement of blanks is left
// out too.
QString fr_LinhaEndereco(const QHash<QString, QString> &colunas, bool vetor)
{
    QString linha = fr_Coluna(colunas, QStringLiteral("prefixo"));
    // The separator belongs to the part being added, so an empty part leaves no stray blank or
    // comma and the first part that isn't empty gets none. "Rua", "", "das Flores", "12" and "casa
    // 2" become "Rua das Flores, 12 casa 2".
    const auto juntar = [&linha](const QString &parte, const QString &juntor) {
        if (parte.isEmpty())
            return;
        linha = linha.isEmpty() ? parte : linha + juntor + parte;
    };
    juntar(fr_Coluna(colunas, QStringLiteral("titulo")), QStringLiteral(" "));
    juntar(fr_Coluna(colunas, QStringLiteral("logradouro")), QStringLiteral(" "));
    juntar(fr_Coluna(colunas, QStringLiteral("numero")), QStringLiteral(", "));
    const QString complemento = fr_Coluna(colunas, QStringLiteral("complemento"));
    if (!(vetor && complemento.trimmed().isEmpty()))
        juntar(complemento, QStringLiteral(" "));
    return linha;
}

// The index is the part number of the formula call. Entry 0 only holds the place of the street
// line, which is composed and not looked up; the others must be keys of the column set. A name
// added here also lengthens the array form.
const char *const fr_Partes[] = {"", "bairro", "cidade", "uf", "cep", "siglauf"};

// Declared ahead because fr_EnderecoDivida and fr_Endereco call each other.
TValor fr_Endereco(int tipo, int parte, int id);

// A debt's address is that of its origin: the business (PONF) or the
// property (IPTU, BLQ) of its inscription.
TValor fr_EnderecoDivida(int parte, int id)
{
    const std::optional<QVariantList> divida =
        fr_PrimeiraLinha(QStringLiteral("select D001, D019 from KOLT_LDIVIDA where D000 = :ID"), QStringLiteral("ID"), id);
    if (!divida)
        return TValor::Texto(QString());
    // Trimmed because blanks around the stored value would make the comparisons below fail.
    const QString origem = divida->at(0).toString().trimmed();
    const QString inscricao = divida->at(1).toString();
    QString sql;
    int tipo = 0;
    if (origem == QLatin1String("PONF")) {
        sql = QStringLiteral("select REFERENCIAL from DRYX_MOBILIARIO where M000 = :INSCRICAO");
        // Kinds 12 and 3 are the ones that prefer the second address and fall back to the first.
        tipo = 12;
    } else if (origem == QLatin1String("IPTU") || origem == QLatin1String("BLQ")) {
        sql = QStringLiteral("select REFERENCIAL from DRYX_IMOVEIS where I000 = :INSCRICAO");
        tipo = 3;
    } else {
        return TValor::Texto(QString());
    }
    const std::optional<QVariantList> registro = fr_PrimeiraLinha(sql, QStringLiteral("INSCRICAO"), inscricao);
    if (!registro)
        return TValor::Texto(QString());
    // The recursion is one level deep: tipo is 12 or 3 here, never 15.
    return fr_Endereco(tipo, parte, registro->at(0).toInt());
}

// Entry point for all kinds. When nothing is found the result is a single empty text, even for
// part -1, so a layout can't count on an array in that case.
TValor fr_Endereco(int tipo, int parte, int id)
{
    if (tipo == 15)
        return fr_EnderecoDivida(parte, id);
    const QHash<QString, QString> colunas = tipo == 13 ? fr_ColunasAlmoxarifado(id) : fr_ColunasEndereco(tipo, id);
    if (colunas.isEmpty())
        return TValor::Texto(QString());
    if (parte == -1) {
        TListaValores partes{TValor::Texto(fr_LinhaEndereco(colunas, true))};
        // Starts at 1 because the street line already fills position 0; array positions thus match
        // the part numbers.
        for (int i = 1; i < int(std::size(fr_Partes)); ++i)
            partes.push_back(TValor::Texto(fr_Coluna(colunas, QLatin1String(fr_Partes[i]))));
        return TValor::Vetor(std::move(partes));
    }
    if (parte == 0)
        return TValor::Texto(fr_LinhaEndereco(colunas, false));
    // A part number outside the table, such as 6 or -2, gives an empty text.
    if (parte >= 1 && parte < int(std::size(fr_Partes)))
        return TValor::Texto(fr_Coluna(colunas, QLatin1String(fr_Partes[parte])));
    return TValor::Texto(QString());
}

} // namespace

void _PEGARENDERECO(TMathParser &, const TArgumentos &argumentos, TValor &resultado)
{
    resultado = fr_Endereco(argumentos[0].ParaInteiro(), argumentos[1].ParaInteiro(), argumentos[2].ParaInteiro());
}

void _VALOR_EXTENSO(TMathParser &, const TArgumentos &argumentos, TValor &resultado)
{
    TExtenso extenso;
    // Only a second argument that is present and false takes the currency names away; all four are
    // blanked so that neither the whole nor the fraction carries one.
    if (argumentos.Quantidade() >= 2 && !argumentos[1].ParaBooleano()) {
        extenso.DefinirMoeda(QString());
        extenso.DefinirPluralMoeda(QString());
        extenso.DefinirFracao(QString());
        extenso.DefinirPluralFracao(QString());
    }
    extenso.DefinirZero(QStringLiteral("Zero"));
    extenso.DefinirNumero(argumentos[0].ParaNumero());
    resultado = TValor::Texto(extenso.Extenso());
}

// Without a second argument the running competence selects the row; a text given there replaces
// it, and an empty text drops the competence from the search altogether.
void _PEGAR_CONTADOR_VARIAVEL(TMathParser &, const TArgumentos &argumentos, TValor &resultado)
{
    const QString variavel = argumentos[0].ParaTexto();
    QString competencia = Info.Competencia;
    bool porCompetencia = true;
    if (argumentos.Quantidade() >= 2) {
        competencia = argumentos[1].ParaTexto();
        porCompetencia = !competencia.isEmpty();
    }
    // Set before the search, so a variable that doesn't exist gives -1 and no row is created for
    // it.
    resultado = TValor::Inteiro(-1);

    const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
    // The row stays locked until the count is stored, so that two prints
    // never draw the same number.
    QString sql = QStringLiteral("select ID_VARIAVEL, CONTEUDO from UVE_VARIAVEIS where MODULO = %1 and VARIAVEL = %2")
                      .arg(dialeto.TextoVinculado(QStringLiteral(":MODULO"), 20),
                           dialeto.TextoVinculado(QStringLiteral(":VARIAVEL"), 200));
    if (porCompetencia)
        sql += QStringLiteral(" and COMPETENCIA = %1").arg(dialeto.TextoVinculado(QStringLiteral(":COMPETENCIA"), 200));
    // The lock clause has to end the statement, after the optional competence condition.
    sql += dialeto.TravaLinha();

    // Opened before the read because the row lock lasts only as long as the transaction.
    TTransacao transacao(AliasPadrao);
    TConsulta leitura(AliasPadrao);
    leitura.Preparar(sql);
    leitura.Vincular(QStringLiteral("MODULO"), Info.Modulo);
    leitura.Vincular(QStringLiteral("VARIAVEL"), variavel);
    if (porCompetencia)
        leitura.Vincular(QStringLiteral("COMPETENCIA"), competencia);
    leitura.Executar();
    if (!leitura.Proximo())
        return;
    const int id = leitura.Valor(0).toInt();
    // A stored "41" gives 42. Content that is empty or not a whole number reads as 0, so the count
    // starts at 1.
    const int contador = leitura.Valor(1).toString().trimmed().toInt() + 1;

    TConsulta gravacao(AliasPadrao);
    gravacao.Preparar(QStringLiteral("update UVE_VARIAVEIS set CONTEUDO = :CONTEUDO where ID_VARIAVEL = :ID"));
    gravacao.Vincular(QStringLiteral("CONTEUDO"), QString::number(contador));
    gravacao.Vincular(QStringLiteral("ID"), id);
    gravacao.ExecutarUmaLinha();
    transacao.Confirmar();
    // The new number is handed out only after the commit.
    resultado = TValor::Inteiro(contador);
}

// Later calls do nothing, so each name is registered once. The texts here are what layouts write
// in their formulas; changing one breaks the layouts that use it.
void RegistrarFuncoesRelatorio()
{
    static bool registradas = false;
    if (registradas)
        return;
    registradas = true;
    ParserRegFunction(QStringLiteral("PEGARENDERECO"), _PEGARENDERECO);
    ParserRegFunction(QStringLiteral("VALOR_EXTENSO"), _VALOR_EXTENSO);
    ParserRegFunction(QStringLiteral("PEGAR_CONTADOR_VARIAVEL"), _PEGAR_CONTADOR_VARIAVEL);
}
