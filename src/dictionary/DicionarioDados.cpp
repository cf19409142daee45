/*
 * Turns the dictionary rows that describe a table's fields into SQL, open data sets and filter
 * composers. Activate drives the work: LoadFields reads the rows into maps, CreateDicDataset
 * composes a statement model whose parts are macros, and Reabrir expands the macros and opens the
 * result. Outside report mode a grid and a record data set are built, the record following the
 * grid's current row through the key. The filter of the composer and the one of the caller are
 * kept apart and joined in the Filter macro. The free functions at the end fill a composer or
 * write conditions without an active dictionary.
 */
#include "DicionarioDados.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "Info.h"
#include "ListasDicionario.h"
#include "MathParser.h"
#include "ServicosDicionario.h"
#include "TabelasModulo.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace {

const QString dic_TituloErro = QStringLiteral("Erro de Dicionario Dados");

// A dictionary row, or a column of the table, whose type the engine cannot
// show: the window must not open, but nothing else is wrong.
class dic_ETipoIncompativel : public ERecusa
{
public:
    // The message comes first and the title has a default, the reverse of the order ERecusa takes
    // them in, so that a throw usually needs the message alone. Activate catches this type and
    // shows both texts.
    explicit dic_ETipoIncompativel(QString mensagem, QString titulo = dic_TituloErro)
        : ERecusa(std::move(titulo), std::move(mensagem))
    {
    }
};

// The column types the record's pages can show and edit: texts, integers,
// floating numbers, dates with or without time, binary and memo blobs.
bool dic_TipoColunaLegal(QMetaType::Type tipo)
{
    // Any type not listed, such as a time without a date or a boolean, makes CamposDoRegistro
    // refuse the whole table.
    switch (tipo) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}

// Goes through the text of the value, so number and text columns are read alike: " 7 " gives 7,
// while null, a blank text or "1.5" gives seNulo.
int dic_Inteiro(const QVariant &valor, int seNulo)
{
    bool ok = false;
    const int n = valor.toString().trimmed().toInt(&ok);
    return valor.isNull() || !ok ? seNulo : n;
}

// Reads the current row of the query into a record. The -1 for Section, GridOrder and DisplayOrder
// marks an empty column, which keeps it apart from a real position 0; the callers test for
// negative values. comCompetencia says that the row is read for a competence, and then MASCARA is
// not asked for and Mask stays empty.
FieldRecord dic_Registro(const TConsulta &c, bool comCompetencia)
{
    FieldRecord r;
    r.Nome = c.Valor(QStringLiteral("NOME_CAMPO")).toString().trimmed();
    r.Caption = c.Valor(QStringLiteral("DESCRICAO_CAMPO")).toString();
    r.DataType = dic_Inteiro(c.Valor(QStringLiteral("TIPO_DADO")), 0);
    r.FieldType = c.Valor(QStringLiteral("TIPO")).toString().trimmed();
    r.FieldSize = dic_Inteiro(c.Valor(QStringLiteral("TAMANHO")), 0);
    r.FieldDec = dic_Inteiro(c.Valor(QStringLiteral("DECIMAIS")), 0);
    r.Section = dic_Inteiro(c.Valor(QStringLiteral("SECAO")), -1);
    r.GridOrder = dic_Inteiro(c.Valor(QStringLiteral("ORDEM_GRID")), -1);
    r.DisplayOrder = dic_Inteiro(c.Valor(QStringLiteral("APRESENTACAO")), -1);
    const int ordem = dic_Inteiro(c.Valor(QStringLiteral("ORDEM_FILTRO")), 0);
    r.FilterOrder = ordem > 0 ? ordem : Dicionario::OrdemFiltroPadrao;
    // The sort key is a text, so the number is padded with zeros: order 12 and caption "Nome" give
    // "0012Nome", which sorts before "0100Cidade". Equal numbers fall back on the caption. A
    // missing, zero or negative order has already become OrdemFiltroPadrao.
    r.Ordem = QStringLiteral("%1").arg(r.FilterOrder, 4, 10, QLatin1Char('0')) + r.Caption;
    r.Table = c.Valor(QStringLiteral("TABELA_EXTERNA")).toString().trimmed();
    r.DescID = dic_Inteiro(c.Valor(QStringLiteral("ASSOCIA_TABELA")), 0);
    r.Parameters = c.Valor(QStringLiteral("TE_PARAMETROS")).toString();
    r.LinkField = c.Valor(QStringLiteral("CAMPO_CHAVE")).toString().trimmed();
    r.LinkExt = c.Valor(QStringLiteral("CAMPO_RELACAO")).toString().trimmed();
    r.Validacao = c.Valor(QStringLiteral("VALIDACAO")).toString();
    if (!comCompetencia)
        r.Mask = c.Valor(QStringLiteral("MASCARA")).toString();
    return r;
}

QString dic_MensagemTipo(const QString &tipo, const QString &tabela, const QString &campo)
{
    return QStringLiteral("Tipo de campo incompativel: [%1] Tabela [%2] campo %3").arg(tipo, tabela, campo);
}

// The caller's condition counts only when something besides parentheses and
// blanks is left.
bool dic_CondicaoVazia(const QString &condicao)
{
    // A condition such as "(( ))" counts as empty; putting it into a where clause would break the
    // statement.
    QString resto = condicao;
    resto.remove(u'(').remove(u')');
    return resto.trimmed().isEmpty();
}

// Without its first " Order by " and its first "a.", letter case ignored.
QString dic_OrdemSemPrefixos(QString ordem)
{
    // The 10 and the 2 are the lengths of the two searched texts. " Order by A.Nome, A.Codigo"
    // becomes "Nome, A.Codigo": the later prefixes stay, and whoever writes the order back has to
    // add the first "A." again.
    int i = ordem.indexOf(QStringLiteral(" Order by "), 0, Qt::CaseInsensitive);
    if (i >= 0)
        ordem.remove(i, 10);
    i = ordem.indexOf(QStringLiteral("a."), 0, Qt::CaseInsensitive);
    if (i >= 0)
        ordem.remove(i, 2);
    return ordem;
}

// The join of a coded field to its external table.
QString dic_Juncao(const QString &externa, const QString &expressaoChave, const QString &chave,
                   const QString &tabela, const QString &campo)
{
    // The external side is given twice, as the expression with its join alias ("TB2.Codigo") and
    // as table and plain column name; the side of the main table likewise.
    return IgualdadeDeColunas(AliasPadrao, expressaoChave, externa, chave, QStringLiteral("A.") + campo, tabela, campo);
}

// Yes/no codes as the clerk reads them: "S"/"1" Sim, "N"/"0" Não, any
// other value nothing.
QString dic_SimNao(const QVariant &valor)
{
    // The first character decides and must be upper case for a letter: "S", "Sim" and "1" all give
    // "Sim", while "s", null and blank give an empty text.
    const QString texto = valor.toString().trimmed();
    if (texto.startsWith(u'S') || texto.startsWith(u'1'))
        return QStringLiteral("Sim");
    if (texto.startsWith(u'N') || texto.startsWith(u'0'))
        return QStringLiteral("Não");
    return QString();
}

// A calculated field: its expression evaluated over the row, with the data
// set registered as "Tabela". A failing expression shows nothing.
TCampo dic_CampoCalculado(const FieldRecord &r, bool semExpressao)
{
    // The column type follows the dictionary's letter: "N" is a floating number, "D" a date with
    // time, anything else a text.
    TCampo campo;
    campo.Nome = r.Nome;
    campo.Rotulo = r.Caption;
    campo.Tipo = r.FieldType == QStringLiteral("N") ? QMetaType::Double
                 : r.FieldType == QStringLiteral("D") ? QMetaType::QDateTime : QMetaType::QString;
    // With semExpressao the field still exists as a column, but its value is null on each row.
    const QString expressao = semExpressao ? QString() : r.Validacao;
    // The expression is captured by value: the record passed by CreateDicDataset lasts for one
    // turn of its loop, while the function lives as long as the field. Each call builds its own
    // parser, so no state passes from one row to the next.
    campo.Calculo = [expressao](const TConjuntoDados &dados) -> QVariant {
        if (expressao.trimmed().isEmpty())
            return QVariant();
        try {
            TMathParser parser;
            // The parser takes a pointer to a data set that is not const, hence the cast. The
            // pointer is that of the data set being calculated, so the expression sees its current
            // row.
            parser.RegisterUserDataSet(QStringLiteral("Tabela"), const_cast<TConjuntoDados *>(&dados));
            return parser.Exec(expressao).ParaQVariant();
        } catch (const std::exception &) {
            return QVariant();
        }
    };
    return campo;
}

// A field of a composed data set as the dictionary describes it: caption,
// size and mask of a text, "Sim"/"Não" for the yes/no types and ATIVO.
void dic_DescreverCampo(TCampo &campo, const FieldRecord *r)
{
    // r is null for a column without a dictionary row, for instance a description column; its
    // caption, mask and size stay as they came.
    const QString tipo = r ? r->FieldType : QString();
    if (r) {
        campo.Rotulo = r->Caption;
        campo.MascaraEdicao = r->Mask;
        if (tipo == QStringLiteral("C"))
            campo.Tamanho = r->FieldSize;
    }
    // ATIVO shows Sim or Não whatever its declared type, even when the dictionary has no row for
    // it.
    if (tipo == QStringLiteral("L") || tipo == QStringLiteral("S")
        || campo.Nome.compare(QStringLiteral("ATIVO"), Qt::CaseInsensitive) == 0)
        campo.TextoExibicao = dic_SimNao;
}

// Also true for an empty text, so a caller that needs at least one digit has to test for that
// itself, as CreateDicDataset does.
bool dic_SoDigitos(const QString &texto)
{
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

namespace Dicionario {

// The low four bits hold the kind of the field and higher bits can carry flags, so a stored 18 (16
// + 2) is kind 2. Null and unreadable values give 0.
int TipoCampo(const QVariant &tipoDado)
{
    return dic_Inteiro(tipoDado, 0) & 15;
}

// Tests a flag of the same number whose low bits TipoCampo reads; null has no flag set.
bool SomenteExibicao(const QVariant &tipoDado)
{
    return (dic_Inteiro(tipoDado, 0) & flagSomenteExibicao) != 0;
}

// The letters are matched in upper case. This set is wider than that of TipoFiltro: E, M and T are
// legal in a data set but cannot be filtered.
bool TipoValorConhecido(QChar tipo)
{
    return QStringLiteral("CDELMNST").contains(tipo) && !tipo.isNull();
}

// The blank is the answer for "cannot be filtered"; SetFilter leaves out the fields that get it.
QChar TipoFiltro(QChar tipo)
{
    return QStringLiteral("CDLNS").contains(tipo) && !tipo.isNull() ? tipo : QChar(u' ');
}

int CodigoAcesso(const QString &obrigatorio)
{
    const QString letra = obrigatorio.trimmed().left(1);
    return letra.isEmpty() ? 0 : int(QStringLiteral("IAS_XYZ").indexOf(letra)) + 1;
}

// Works like CodigoAcesso but over another list, so the same letter gets another number (S is 1
// here and 3 there) and Y gives 0. The two results must not be mixed.
int MarcaObrigatorio(const QString &obrigatorio)
{
    const QString letra = obrigatorio.trimmed().left(1);
    return letra.isEmpty() ? 0 : int(QStringLiteral("SXZIA").indexOf(letra)) + 1;
}

QString ElementoParametros(const QString &parametros, int indice)
{
    // One NUL character anywhere makes NUL the separator, and semicolons then belong to the
    // elements; otherwise ";" separates. Indices start at 0, so in "COD;NOME" element 1 is "NOME".
    // An index past the end gives an empty text; a negative one is not expected.
    const QChar separador = parametros.contains(QChar(0)) ? QChar(0) : QChar(u';');
    const QStringList elementos = parametros.split(separador);
    return indice < elementos.size() ? elementos.at(indice) : QString();
}

QString SubstituirMarcadores(const QString &texto, const QString &competencia, const QString &suplementar)
{
    // The competence goes in with quotes and the supplementary number without, as 0 when it is
    // empty. With competence AB, the text Mes = :competencia and Tipo = "X" becomes Mes = 'AB' and
    // Tipo = 'X'. Double quotes turn into single ones, so dictionary texts can write their
    // literals with them, but cannot hold quoted identifiers.
    QString s = ReplaceStrNoCase(texto, QStringLiteral(":Competencia"), QLatin1Char('\'') + competencia + QLatin1Char('\''));
    s = ReplaceStrNoCase(s, QStringLiteral(":Suplementar"), suplementar.isEmpty() ? QStringLiteral("0") : suplementar);
    s = ReplaceStrNoCase(s, QStringLiteral(":id_estabelecimento"), QString::number(Info.Empregador.Estabelecimento_Filtro));
    s.replace(u'"', u'\'');
    return s;
}

QString ExpressaoDaLinha(const QString &texto, const QString &competencia, const QString &suplementar,
                         const QString &alias)
{
    // The named markers have to go first, because afterwards each remaining colon becomes the
    // alias. With alias " A." the text ":Codigo = 5" turns into " A.Codigo = 5"; in the other
    // order ":Competencia" would end up as a column of the row.
    QString s = SubstituirMarcadores(texto, competencia, suplementar);
    s.replace(QStringLiteral(":"), alias);
    return s;
}

} // namespace Dicionario

QString ReplaceStrNoCase(const QString &S, const QString &Search, const QString &Replacement)
{
    // An empty search text is found at any position and has no length to step over, so the loop
    // below would never end.
    if (Search.isEmpty())
        return S;
    QString resultado;
    int de = 0;
    for (int i = S.indexOf(Search, 0, Qt::CaseInsensitive); i >= 0;
         i = S.indexOf(Search, de, Qt::CaseInsensitive)) {
        // The result grows in a separate text and the search goes on in S behind the match, so a
        // Replacement that contains Search is not replaced again. de is the end of the last match;
        // the rest of S from there is added on return.
        resultado += S.mid(de, i - de) + Replacement;
        de = i + Search.size();
    }
    return resultado + S.mid(de);
}

using namespace Dicionario;

TDicionario_Dados::TDicionario_Dados(QObject *dono)
    : QObject(dono)
{
}

// Limpar lets go of the master link and the lookups in the right order, and deletes the sources in
// FListas, which are plain pointers.
TDicionario_Dados::~TDicionario_Dados()
{
    Limpar();
}

// CreateDicDataset splits this text at the commas and compares the parts with field names, so "A,
// B" has to be kept as "A,B". The new value counts from the next Activate on.
void TDicionario_Dados::SetCamposAdicionais(const QString &valor)
{
    FCamposAdicionais = valor;
    FCamposAdicionais.remove(u' ');
}

// The object keeps ownership. The pointer is null before Activate and in report mode, and a
// pointer obtained earlier is no longer valid after the next Activate or Deactivate.
TConjuntoDados *TDicionario_Dados::GridDataSet() const
{
    return FGrade ? FGrade->Dados.get() : nullptr;
}

// In report mode this is the one data set there is; otherwise it is the record that follows the
// grid.
TConjuntoDados *TDicionario_Dados::DataSet() const
{
    return FRegistro ? FRegistro->Dados.get() : nullptr;
}

// Releases what Activate builds and leaves the caller's settings alone: external filter, order and
// options survive, so Activate can begin with it. The order of the steps follows who refers to
// whom.
void TDicionario_Dados::Limpar()
{
    // The lookups were created over the record data set, so they go before it.
    FLookups.reset();
    FVersionado = false;
    FTabelaMemoria.clear();
    // The record has the grid as its master; the link is cut while both still exist.
    if (FRegistro && FRegistro->Dados)
        FRegistro->Dados->DefinirMestre(nullptr);
    FRegistro.reset();
    FGrade.reset();
    // The composer was given pointers to the sources in FListas, so it goes before they are
    // deleted.
    FFiltro.reset();
    qDeleteAll(FListas);
    FListas.clear();
    FFieldsList.clear();
    FFieldsListSubDic.clear();
}

void TDicionario_Dados::Deactivate()
{
    Limpar();
    // FDefaultOrder is cleared by SetOrder, so an order set through it outlives the deactivation
    // and a default one does not.
    if (FDefaultOrder)
        FOrder.clear();
    FInternalFilter = ct0Igual0P;
    FActive = false;
}

// Begins with the column name itself, so that a caller can put "a." or "A." directly in front of
// the result. The competence is a quoted text, the supplementary number is bare and left out when
// empty. The callers in LoadFields and CreateDicDataset use it with Compet filled.
QString TDicionario_Dados::CompetSQL() const
{
    QString s = QStringLiteral("Competencia = '%1'").arg(Compet);
    if (!Suplementar.isEmpty())
        s += QStringLiteral(" and Suplementar = ") + Suplementar;
    return s;
}

// A table's fields are found by its name ignoring case, as SQL names it:
// "KOLT_LDIVIDA" and the seeded "KOLT_LDivida" are the same table.
void TDicionario_Dados::LoadFields()
{
    // Fills both maps anew; whatever CreateDicDataset or SetFilter had added to the records, such
    // as LookupExp, is lost with the old ones.
    FFieldsList.clear();
    FFieldsListSubDic.clear();
    const bool comCompetencia = !Compet.isEmpty();
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("Select a.* From %1 a Where (upper(a.Tabela) = upper(:Table)) %2")
                       .arg(comCompetencia ? tabDicMeses : tabDicionario,
                            comCompetencia ? QStringLiteral("and a.") + CompetSQL() : QStringLiteral(" ")));
        c.Vincular(QStringLiteral("Table"), Table);
        c.Executar();
        while (c.Proximo()) {
            FieldRecord r = dic_Registro(c, comCompetencia);
            // The key is the name in upper case, which is what GetFieldDef and the other searches
            // use. Two rows whose names differ only in letter case share one entry, and the later
            // one stays.
            FFieldsList[r.Nome.toUpper()] = r;
        }
    }
    // Sub-dictionaries are registered under a parent table. With a competence that is the main
    // table DicCamposLink names, if it names one, otherwise Table itself.
    QString pai = Table;
    if (comCompetencia && !DicCamposLink().Tabela_Principal.isEmpty())
        pai = DicCamposLink().Tabela_Principal;
    TConsulta c(AliasPadrao);
    // The fields of the sub-dictionaries come from tabDicionario even when a competence is set;
    // only the fields of the table itself are read by month.
    c.Preparar(QStringLiteral("Select ('DIC' || c.referencial) as PrefixSubDic, 'DIC_' || c.tabela as SubDic, "
                              "c.descricao as dsSubDic, a.* From %1 a "
                              "inner join UVE_DICIONARIO_CADASTROS c on (a.TABELA = 'DIC_' || c.TABELA) "
                              "Where (upper(c.TABELA_PAI) = upper(:Pai)) Order by 1, a.NOME_CAMPO")
                   .arg(tabDicionario));
    c.Vincular(QStringLiteral("Pai"), pai);
    c.Executar();
    while (c.Proximo()) {
        FieldRecord r = dic_Registro(c, comCompetencia);
        r.PrefixSubDic = c.Valor(QStringLiteral("PrefixSubDic")).toString().trimmed();
        r.SubDic = c.Valor(QStringLiteral("SubDic")).toString().trimmed();
        r.dsSubDic = c.Valor(QStringLiteral("dsSubDic")).toString().trimmed();
        r.Compet = Compet.trimmed();
        // The prefix in the key keeps fields of the same name in two sub-dictionaries apart: field
        // "Cor" under referencial 7 is stored as "DIC7COR". SetFilter builds the same key to find
        // the record again.
        FFieldsListSubDic[r.PrefixSubDic + r.Nome.toUpper()] = r;
    }
}

// Composes the statement and its fields but hands the data set back closed; the caller completes
// the macros and calls Reabrir. LoadFields must have run, because captions, masks and visibility
// are taken from FFieldsList, and the description expressions and positions are written back into
// it. Throws dic_ETipoIncompativel for a value type the engine does not know.
std::unique_ptr<TDadosDicionario> TDicionario_Dados::CreateDicDataset(TCDDOption opcao)
{
    const bool comCompetencia = !Compet.isEmpty();
    const QStringList adicionais = FCamposAdicionais.split(u',', Qt::SkipEmptyParts);
    QString condicao;
    // The column that admits a field and also orders the result: Apresentacao for CDDMostFields,
    // Ordem_Grid for the grid. The additional fields are admitted even where that column is null;
    // CDDAllFields takes the rows without this test.
    const QString coluna = opcao == CDDMostFields ? QStringLiteral("Apresentacao") : QStringLiteral("Ordem_Grid");
    if (opcao == CDDAllFields)
        condicao = QStringLiteral("order By Nome_Campo");
    else if (adicionais.isEmpty())
        condicao = QStringLiteral("and (%1 is not null) Order By %2").arg(coluna,
                       opcao == CDDMostFields ? QStringLiteral("Secao, Apresentacao") : QStringLiteral("Ordem_Grid"));
    else
        condicao = QStringLiteral("and ((%1 is not null) or (nome_campo in ('%3'))) Order By %2")
                       .arg(coluna, opcao == CDDMostFields ? QStringLiteral("Secao, Apresentacao") : QStringLiteral("Ordem_Grid"),
                            adicionais.join(QStringLiteral("','")));

    QString lFields, vFields, tables = Table.toLower() + QStringLiteral(" A ");
    // Numbers the joined tables TB1, TB2 and so on. It rises only with a join, while posicoes
    // counts each description column, including those made by a subselect, so the two numbers can
    // differ.
    int n = 1;
    QList<QPair<QString, int>> posicoes;   // field, position among the description columns
    QList<TCampo> calculados;
    QStringList colunasGrade;
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("Select * from %1 Where (upper(Tabela) = upper(:Table)) and ( %2 ) AND (coalesce(tipo_dado,0) <> 5) %3")
                       .arg(comCompetencia ? tabDicMeses : tabDicionario, comCompetencia ? CompetSQL() : ct0Igual0,
                            condicao));
        c.Vincular(QStringLiteral("Table"), Table);
        c.Executar();
        while (c.Proximo()) {
            const FieldRecord r = dic_Registro(c, comCompetencia);
            const int tipo = r.Tipo();
            // Kinds 0 to 2 are read as columns of the table itself.
            if (tipo < 3)
                lFields += QStringLiteral("A.") + r.Nome + QStringLiteral(", ");
            if (tipo != tcDetalheSQL && tipo != tcDecoracao) {
                if (r.FieldType.size() != 1 || !TipoValorConhecido(r.FieldType.at(0)))
                    throw dic_ETipoIncompativel(dic_MensagemTipo(r.FieldType, Table, r.Nome));
                // A calculated field is no column of the statement. It waits in its own list and
                // is appended after the columns the server delivers.
                if (tipo == tcCalculado)
                    calculados.append(dic_CampoCalculado(r, ViewBase));
            }
            // A coded field is shown in the grid by its description, whose column is the field
            // name plus "L": "Cidade" with an external table is listed as "CidadeL".
            if (opcao == CDDGridFields && r.GridOrder >= 0)
                colunasGrade.append(r.Table.isEmpty() && r.DescID == 0 ? r.Nome : r.Nome + QLatin1Char('L'));
            QString descricao;
            if (tipo == tcDescritivo) {
                // The key of a descriptive table is text; the field holding
                // it may be a number column, which PostgreSQL will not
                // compare with text (and Firebird would turn a key such as
                // "A1" into a number): the field's value is compared as text.
                descricao = QStringLiteral("TB%1.Descricao").arg(n);
                vFields += QStringLiteral("cast(%1 as varchar(60)) as %2L, ").arg(descricao, r.Nome);
                // A left join, so a row whose code has no description still appears. The
                // descriptive tables share one physical table, and the ID picks the right one.
                tables += QStringLiteral("\n Left Join UVE_Tabelas_Descritivas TB%1 on TB%1.Chave = cast(A.%2 as varchar(20)) "
                                         "and TB%1.ID = %3")
                              .arg(n).arg(r.Nome).arg(r.DescID);
                ++n;
            } else if (tipo == tcExterno && r.Table.compare(QStringLiteral("SQL"), Qt::CaseInsensitive) != 0) {
                // Element 0 of the parameters is the key, of which the first of several
                // comma-separated columns counts here, and element 1 the column to show. With n at
                // 2, "COD,UF;NOME" joins on TB2.COD and shows TB2.NOME.
                const QString alias = QStringLiteral("TB%1.").arg(n);
                const QString chave = ElementoParametros(r.Parameters, 0).split(u',').first().trimmed();
                descricao = alias + ElementoParametros(r.Parameters, 1);
                vFields += QStringLiteral("%1 as %2L, ").arg(descricao, r.Nome);
                tables += QStringLiteral("\n Left Join %1 TB%2 on %3").arg(r.Table).arg(n)
                              .arg(dic_Juncao(r.Table, alias + chave, chave, Table, r.Nome));
                QString extra = ElementoParametros(r.Parameters, 2);
                if (!extra.trimmed().isEmpty()) {
                    extra = ReplaceStrNoCase(extra, QStringLiteral(":Competencia"), QLatin1Char('\'') + Compet + QLatin1Char('\''));
                    // A condition that does not write "alias." gets the join's alias once, in
                    // front, which suits a single column: "Ativo = 1" becomes "TB2.Ativo = 1". One
                    // with several columns has to write it before each, as in "alias.X = 1 and
                    // alias.Y = 2".
                    if (!extra.contains(QStringLiteral("alias."), Qt::CaseInsensitive))
                        extra = alias + extra;
                    extra = SubstituirMarcadores(extra, Compet, Suplementar);
                    extra = ReplaceStrNoCase(extra, QStringLiteral("alias."), alias);
                    tables += QStringLiteral(" and ") + extra;
                }
                // The second part of a composite key: LinkExt is the column of the external table,
                // LinkField the one of this table that it must equal.
                if (!r.LinkField.isEmpty())
                    tables += QStringLiteral(" and %1%2 = A.%3").arg(alias, r.LinkExt, r.LinkField);
                ++n;
            } else if (tipo == tcExterno || (tipo == tcDetalheSQL && r.Table.compare(QStringLiteral("SQL"), Qt::CaseInsensitive) == 0
                                             && r.LinkField.isEmpty()
                                             && !ElementoParametros(r.Parameters, 2).toUpper().contains(QStringLiteral("UNION")))) {
                // The text is an expression over the current row and becomes a subselect in the
                // select list. It is element 4 for an external field whose table is "SQL" and
                // element 2 for a detail field. A blank text yields no column and therefore no
                // position either.
                const QString texto = ElementoParametros(r.Parameters, tipo == tcExterno ? 4 : 2);
                if (!texto.trimmed().isEmpty()) {
                    descricao = QLatin1Char('(') + ExpressaoDaLinha(texto, Compet, Suplementar) + QLatin1Char(')');
                    vFields += QStringLiteral("%1 as %2L, ").arg(descricao, r.Nome);
                }
            }
            if (!descricao.isEmpty()) {
                // Positions start at 1 and follow the order in which the columns were added to
                // vFields; the number of stored columns is added once it is known.
                posicoes.append({r.Nome.toUpper(), int(posicoes.size()) + 1});
                auto campo = FFieldsList.find(r.Nome.toUpper());
                if (campo != FFieldsList.end())
                    campo->second.LookupExp = descricao;
            }
        }
    }
    if (!Suplementar.isEmpty() && comCompetencia && (Options & (ddAllFields | ddMostFields)))
        lFields.prepend(QStringLiteral("A.Competencia, A.Suplementar, "));
    // The key must be selected: the record data set follows the grid through it and the paged
    // order ends in it.
    if (!lFields.contains(KeyField, Qt::CaseInsensitive))
        lFields += QStringLiteral("A.") + KeyField + QStringLiteral(", ");
    for (QString extra : adicionais) {
        extra.replace(u';', u',');
        // An extra field already present as a stored column or as the description of a coded one
        // is not selected twice.
        if (lFields.contains(extra, Qt::CaseInsensitive)
            || vFields.contains(QStringLiteral(" as ") + extra + QLatin1Char('L'), Qt::CaseInsensitive)
            || lFields.contains(extra + QLatin1Char('L'), Qt::CaseInsensitive))
            continue;
        lFields += (extra.contains(QStringLiteral("A."), Qt::CaseInsensitive) ? extra : QStringLiteral("A.") + extra)
                   + QStringLiteral(", ");
    }
    if (!GeoField.isEmpty() && !lFields.contains(GeoField, Qt::CaseInsensitive))
        lFields += (GeoField.contains(QStringLiteral("A."), Qt::CaseInsensitive) ? GeoField : QStringLiteral("A.") + GeoField)
                   + QStringLiteral(", ");
    // The stored columns number is what shifts each description column to
    // its place in the whole select list.
    const int armazenadas = int(lFields.count(QStringLiteral(", ")));
    for (const auto &[campo, posicao] : posicoes) {
        auto r = FFieldsList.find(campo);
        if (r != FFieldsList.end())
            r->second.LookupOrd = posicao + armazenadas;
    }
    // Without descriptions the list still needs a column after the stored
    // ones; it is named, so that the statement may stand as a derived table
    // (the pages of a large list count and seek through one).
    if (vFields.isEmpty())
        vFields = QStringLiteral("0 as SEM_DESCRICAO, ");
    // Only the last list loses its ", "; lFields keeps its own, because vFields follows directly
    // in the statement.
    vFields.chop(2);

    auto dados = std::make_unique<TDadosDicionario>();
    dados->ColunasGrade = colunasGrade;
    // The changeable parts stay macros, so filter, order, competence and limit can be replaced
    // later without composing the field list again. Without a competence, Compet receives
    // ct0Igual0 so that the where clause stays complete.
    dados->Modelo = QStringLiteral("Select %LFields %VFields From %Tables \nWhere ( %Compet ) and ( %Filter ) \n%Order %Limite");
    dados->Macros.DefinirTexto(QStringLiteral("Limite"), QString());
    dados->Macros.DefinirTexto(QStringLiteral("LFields"), lFields);
    dados->Macros.DefinirTexto(QStringLiteral("VFields"), vFields);
    tables.replace(u'"', u'\'');
    dados->Macros.DefinirTexto(QStringLiteral("Tables"), tables);
    dados->Macros.DefinirTexto(QStringLiteral("Compet"), comCompetencia ? QStringLiteral("A.") + CompetSQL() : ct0Igual0);
    // FOrder is kept without its first "A.", which is put back here. An order of digits only, a
    // column position, is not written at this point.
    dados->Macros.DefinirTexto(QStringLiteral("Order"), !FOrder.isEmpty() && !dic_SoDigitos(FOrder)
                                                           ? QStringLiteral(" Order by A.") + FOrder : QString());
    const QStringList argumentos = QCoreApplication::arguments();
    // The first program argument asks for the composed statement: "--debug" shows it in a message,
    // "--debugtxt" writes it to debug.txt in the working directory, replacing the previous one.
    // Filter has not been given its value yet at this point.
    if (argumentos.size() > 1 && (argumentos.at(1) == QStringLiteral("--debug") || argumentos.at(1) == QStringLiteral("--debugtxt"))) {
        const QString sql = dados->Macros.Expandir(dados->Modelo);
        if (argumentos.at(1) == QStringLiteral("--debug")) {
            Dialogos().Mensagem(QStringLiteral("SQL"), sql, IDialogos::TIcone::Informacao);
        } else {
            QFile arquivo(QStringLiteral("debug.txt"));
            if (arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
                arquivo.write(sql.toUtf8());
        }
    }

    // The columns come from a statement that finds no row.
    dados->Dados = std::make_unique<TConjuntoDados>(QString());
    QString tipoChave;
    // A text key needs quotes around the impossible value and a number key must not have them.
    const bool chaveTexto = getFieldType(AliasPadrao, Table, KeyField, tipoChave).contains(QStringLiteral("CHAR"));
    dados->Macros.DefinirTexto(QStringLiteral("Filter"), QStringLiteral("A.%1 = %2").arg(KeyField,
                                   chaveTexto ? QLatin1Char('\'') + ChaveImpossivel + QLatin1Char('\'') : ChaveImpossivel));
    // The data set is not stored in FGrade yet, so Reabrir reads it without pages. The fields are
    // copied before closing; afterwards the real filter replaces the impossible one.
    Reabrir(*dados);
    QList<TCampo> campos = dados->Dados->Campos();
    dados->Dados->Fechar();
    campos.append(calculados);
    for (TCampo &campo : campos) {
        const auto r = FFieldsList.find(campo.Nome.toUpper());
        dic_DescreverCampo(campo, r != FFieldsList.end() ? &r->second : nullptr);
        // The grid shows its columns; the rest (the codes behind their
        // descriptions, the key, the extra columns) stay hidden for the
        // clerk to show.
        if (!colunasGrade.isEmpty()) {
            campo.Visivel = colunasGrade.contains(campo.Nome, Qt::CaseInsensitive);
            // The description column takes the caption of its code field: "CidadeL" looks up
            // "CIDADE". A field whose own name ends in L, such as "TOTAL", finds no "TOTA" and
            // keeps its caption.
            if (campo.Nome.endsWith(u'L', Qt::CaseInsensitive)) {
                const auto codigo = FFieldsList.find(campo.Nome.chopped(1).toUpper());
                if (codigo != FFieldsList.end() && campo.Visivel)
                    campo.Rotulo = codigo->second.Caption;
            }
            if (campo.Nome.compare(QStringLiteral("ATIVO"), Qt::CaseInsensitive) == 0)
                campo.Rotulo = QStringLiteral("Situação");
        }
    }
    for (const TCampo &campo : campos)
        dados->Dados->AdicionarCampo(campo);
    // The model writes "( %Filter )", so an empty filter would leave "( )" in the statement. The
    // member itself is changed, and GetExternalFilter returns the neutral condition from then on.
    if (dic_CondicaoVazia(FExternalFilter))
        FExternalFilter = ct0Igual0;
    dados->Macros.DefinirTexto(QStringLiteral("Filter"), FExternalFilter);
    return dados;
}

void TDicionario_Dados::Reabrir(TDadosDicionario &dados)
{
    // Closed first, then given its key, page size and statement, and opened last. pagina is 0,
    // meaning no pages, for anything but the grid, in report mode, with dddxLoadAllRecords, for a
    // table that is not large or when there is no key.
    dados.Dados->Fechar();
    // The grid of a large register reads a page at a time, in an order that
    // ends in the key (each row one place).
    const int pagina = &dados == FGrade.get() && !(Options & (ddForReport | dddxLoadAllRecords)) && TabelaGrande(Table)
                           && !KeyField.isEmpty() ? LinhasPorPaginaGrandes() : 0;
    // Works on a copy of the macros, so the key added to the order below reaches the statement but
    // not the stored Order that GetOrder reads back.
    TMacrosSQL macros = dados.Macros;
    if (pagina > 0) {
        const QString ordem = macros.Condicao(QStringLiteral("Order"));
        const QString chave = QStringLiteral("A.") + KeyField;
        // With key ID an empty order becomes " Order by A.ID" and " Order by A.Nome" becomes "
        // Order by A.Nome, A.ID". Without the key, rows of equal Nome could change places between
        // two pages, and one could show twice or not at all.
        if (ordem.trimmed().isEmpty())
            macros.DefinirTexto(QStringLiteral("Order"), QStringLiteral(" Order by ") + chave);
        else if (!ordem.contains(chave, Qt::CaseInsensitive))
            macros.DefinirTexto(QStringLiteral("Order"), ordem + QStringLiteral(", ") + chave);
        dados.Dados->DefinirCamposChave(KeyField);
    }
    dados.Dados->DefinirLinhasPorPagina(pagina);
    // The grid shows its first page before the server counts the rest.
    dados.Dados->DefinirContagemAdiada(pagina > 0);
    // The adaptation to the connection's dialect comes after the expansion, so it sees the whole
    // statement, including the limit mark of SetaLimite.
    const QString sql = PadronizaSQLFirebirdPostgres(macros.Expandir(dados.Modelo),
                                                     TDialeto::DaConexao(AliasPadrao));
    dados.Dados->DefinirSQL(sql);
    dados.Dados->Abrir();
}

// Only writes the macro; a Reabrir has to follow. A limit of 100 gives " $$rows(100)$$", while a
// limit of 0 or a missing composer removes the clause.
void TDicionario_Dados::SetaLimite()
{
    if (!FGrade)
        return;
    QString limite;
    if (FFiltro && FFiltro->Limite > 0)
        limite = QStringLiteral(" $$rows(%1)$$").arg(FFiltro->Limite);
    FGrade->Macros.DefinirTexto(QStringLiteral("Limite"), limite);
}

// The data set on which external filter and order act: the record in report mode, otherwise the
// grid. Null as long as nothing is active.
TDadosDicionario *TDicionario_Dados::Alvo() const
{
    return (Options & ddForReport) ? FRegistro.get() : FGrade.get();
}

// Before Activate the value is just stored, and CreateDicDataset picks it up. On an active
// dictionary the macro is rewritten as well, joined with the composer's filter, but the rows stay
// as they are until the next reopening, for instance by Refresh.
void TDicionario_Dados::SetExternalFilter(const QString &valor)
{
    FExternalFilter = valor;
    TDadosDicionario *alvo = Alvo();
    if (!alvo)
        return;
    const QString f = valor.isEmpty() ? ct0Igual0P : valor;
    alvo->Macros.DefinirTexto(QStringLiteral("Filter"),
                              FInternalFilter.isEmpty() ? f : QStringLiteral("(%1) and %2").arg(FInternalFilter, f));
}

// The parentheses let a caller join the result with further conditions. An unset filter gives
// "()", which dic_CondicaoVazia recognises as empty if it is handed back.
QString TDicionario_Dados::GetExternalFilter() const
{
    return QLatin1Char('(') + FExternalFilter + QLatin1Char(')');
}

QString TDicionario_Dados::GetFilter() const
{
    QString s = GetExternalFilter();
    // The composer's filter is added only when it differs from the neutral condition, so an
    // unfiltered dictionary returns the external part alone.
    if (FInternalFilter != ct0Igual0P)
        s += QStringLiteral(" and (") + FInternalFilter + QLatin1Char(')');
    return s;
}

// Not const, because the order in the macro is the one that counts and FOrder is brought in line
// with it on the way. " Order by A.Nome" comes back as "Nome".
QString TDicionario_Dados::GetOrder()
{
    if (TDadosDicionario *alvo = Alvo())
        FOrder = dic_OrdemSemPrefixos(alvo->Macros.Condicao(QStringLiteral("Order")));
    return FOrder;
}

// Reopens the data set at once, unlike SetExternalFilter. The current row is not restored. Without
// an active data set the order is kept for the next Activate.
void TDicionario_Dados::SetOrder(const QString &valor)
{
    FDefaultOrder = false;
    FOrder = dic_OrdemSemPrefixos(valor);
    TDadosDicionario *alvo = Alvo();
    if (!alvo)
        return;
    QString ordem;
    if (!FOrder.isEmpty()) {
        // No alias goes before a column position such as "4", nor, in the grid, before an
        // expression in parentheses; "A.4" or "A.(...)" would not be valid SQL.
        const bool semAlias = FOrder.at(0).isDigit() || (alvo == FGrade.get() && FOrder.startsWith(u'('));
        ordem = QStringLiteral(" Order by ") + (semAlias ? QString() : QStringLiteral("A.")) + FOrder;
    }
    alvo->Macros.DefinirTexto(QStringLiteral("Order"), ordem);
    Reabrir(*alvo);
}

// Each side gets its own parentheses, so an "or" inside one of them cannot reach into the other.
// With an empty external filter the internal one stands alone, because "and ()" is no valid
// condition. The caller reopens the grid.
void TDicionario_Dados::CombinarFiltro()
{
    if (!FGrade)
        return;
    FGrade->Macros.DefinirTexto(QStringLiteral("Filter"),
                                dic_CondicaoVazia(FExternalFilter)
                                    ? FInternalFilter
                                    : QStringLiteral("(%1) and (%2)").arg(FInternalFilter, FExternalFilter));
}

void TDicionario_Dados::Refresh()
{
    if (Options & ddForReport) {
        if (FRegistro)
            Reabrir(*FRegistro);
        return;
    }
    if (!FGrade)
        return;
    TConjuntoDados &grade = *FGrade->Dados;
    // The place is taken before the grid is closed; a closed or empty grid has none, and the empty
    // marker skips the return below.
    const TMarcador marcador = grade.Ativo() && !grade.Vazio() ? grade.Marcador() : TMarcador();
    // Written again from the present values, so a changed Compet or Suplementar takes effect here.
    // The field list remains the one read by the last Activate.
    if (!Compet.isEmpty()) {
        QString compet = QStringLiteral("(A.Competencia = '%1')").arg(Compet);
        if (!Suplementar.isEmpty())
            compet += QStringLiteral(" and (A.Suplementar = %1)").arg(Suplementar);
        FGrade->Macros.DefinirTexto(QStringLiteral("Compet"), compet);
    }
    SetaLimite();
    Reabrir(*FGrade);
    // The marked row may have been deleted or may no longer pass the filter, hence the test before
    // going back.
    if (!marcador.isEmpty() && grade.MarcadorValido(marcador))
        grade.IrParaMarcador(marcador);
}

bool TDicionario_Dados::FilterExecute()
{
    // Without a composer, or when its dialog is not confirmed, filter and grid stay untouched. An
    // empty result after confirming means no condition and becomes the neutral one.
    if (!FFiltro || !FFiltro->Executar())
        return false;
    FInternalFilter = FFiltro->Resultado.isEmpty() ? ct0Igual0P : FFiltro->Resultado;
    CombinarFiltro();
    SetaLimite();
    Reabrir(*FGrade);
    return true;
}

// Clears the stored filter and the composer's texts only. The grid's Filter macro keeps its old
// text until the filter is composed again, and nothing is reopened.
void TDicionario_Dados::ClearFilter()
{
    if (FFiltro) {
        FFiltro->LinhaRetornoSQL.clear();
        FFiltro->LinhaRetornoStr.clear();
        FFiltro->LinhaApres.clear();
        FFiltro->Resultado.clear();
    }
    FInternalFilter = ct0Igual0P;
}

QString TDicionario_Dados::GetCaption(const QString &campo) const
{
    const FieldRecord *r = GetFieldDef(campo);
    return r ? r->Caption : QString();
}

// Finds fields of the table itself, in any letter case; those of the sub-dictionaries are in the
// other map. The pointer leads into FFieldsList and ends with the next Activate or Deactivate.
const FieldRecord *TDicionario_Dados::GetFieldDef(const QString &campo) const
{
    const auto r = FFieldsList.find(campo.toUpper());
    return r == FFieldsList.end() ? nullptr : &r->second;
}

// With filtrado the clerk is asked for a filter before the grid is read for the first time. Only
// an incompatible type is handled here, by clearing up, showing the message and returning false;
// other exceptions go on to the caller.
bool TDicionario_Dados::Activate(bool filtrado)
{
    Limpar();
    try {
        LoadFields();
        if (Options & ddForReport) {
            // A report has a single data set with the presentation fields: no grid, no master and
            // no lookups. The composer is prepared but its dialog is not shown.
            FRegistro = CreateDicDataset(CDDMostFields);
            FRegistro->Dados->setObjectName(QStringLiteral("TB_Dados"));
            Reabrir(*FRegistro);
            if (Options & ddUseFilter)
                SetFilter();
            FActive = true;
            return true;
        }
        // ddMostFields wins when both options are set; with neither, the grid columns are taken.
        const TCDDOption opcao = (Options & ddMostFields) ? CDDMostFields
                                 : (Options & ddAllFields) ? CDDAllFields : CDDGridFields;
        FGrade = CreateDicDataset(opcao);
        FGrade->Dados->setObjectName(QStringLiteral("TB_DadosGrid"));
        FGrade->Dados->DefinirCamposChave(KeyField);
        // With filtrado the grid stays closed for now, so its rows are not fetched before the
        // clerk has chosen.
        if (!filtrado) {
            SetaLimite();
            Reabrir(*FGrade);
        }
        // Needs FGrade, which becomes the master of the record.
        MontarRegistro();
    } catch (const dic_ETipoIncompativel &e) {
        Limpar();
        Dialogos().Mensagem(e.Titulo(), e.Mensagem(), IDialogos::TIcone::Erro);
        return false;
    }
    if (Options & ddUseFilter)
        SetFilter();
    if (filtrado) {
        // Set before the dialog, so it also holds when there is no composer. When the dialog is
        // not confirmed, the composer's texts are set to the same condition, and both agree on
        // what the grid shows.
        FInternalFilter = ct0Igual1P;
        if (FFiltro && FFiltro->Executar()) {
            FInternalFilter = FFiltro->Resultado.isEmpty() ? ct0Igual0P : FFiltro->Resultado;
        } else if (FFiltro) {
            FFiltro->LinhaRetornoSQL = FFiltro->LinhaRetornoStr = FFiltro->LinhaApres = FFiltro->Resultado = ct0Igual1P;
        }
        CombinarFiltro();
        SetaLimite();
        Reabrir(*FGrade);
    }
    // The record opens after the grid because its key parameter comes from the grid's current row,
    // and the lookups open after the record they belong to.
    Reabrir(*FRegistro);
    if (FLookups)
        FLookups->Abrir();
    FActive = true;
    return true;
}

// The record data set follows the grid's current row through the key
// parameter. Without pages it is the table's row as it stands; for the
// pages it carries the dictionary's captions, display texts and calculated
// fields, and with a competence it is composed from the placed fields.
void TDicionario_Dados::MontarRegistro()
{
    if (ComPaginas && !Compet.isEmpty()) {
        FRegistro = CreateDicDataset(CDDMostFields);
        // Replaces the external filter CreateDicDataset left in the macro: the record is chosen by
        // its key alone. With key ID the text is "A.ID = :ID", the parameter carrying the name of
        // the grid's column.
        FRegistro->Macros.DefinirTexto(QStringLiteral("Filter"), QStringLiteral("A.%1 = :%1").arg(KeyField));
    } else {
        FRegistro = std::make_unique<TDadosDicionario>();
        FRegistro->Dados = std::make_unique<TConjuntoDados>(QString());
        FRegistro->Modelo = QStringLiteral("Select * from %1 A Where A.%2 = :%2").arg(Table.toLower(), KeyField);
        if (ComPaginas)
            CamposDoRegistro(*FRegistro->Dados);
    }
    FRegistro->Dados->setObjectName(QStringLiteral("TB_Dados"));
    FRegistro->Dados->DefinirCamposChave(KeyField);
    FRegistro->Dados->DefinirMestre(FGrade->Dados.get());
    // Lookups exist only for a record with pages and without a competence; in the other cases
    // FLookups stays empty and the methods that use it do nothing.
    if (ComPaginas && Compet.isEmpty()) {
        FLookups = std::make_unique<TListasDicionario>(*FRegistro->Dados, Compet, Suplementar);
        FLookups->Criar(FFieldsList);
        PrepararMemoria();
    }
}

// The table's columns, read through the key no row has, described by the
// dictionary, and the calculated fields after them.
void TDicionario_Dados::CamposDoRegistro(TConjuntoDados &registro)
{
    // The same reading through the impossible key as in CreateDicDataset, quoted according to the
    // type of the key.
    QString tipoChave;
    const bool chaveTexto = getFieldType(AliasPadrao, Table, KeyField, tipoChave).contains(QStringLiteral("CHAR"));
    TConjuntoDados colunas;
    colunas.DefinirSQL(QStringLiteral("Select * from %1 A Where A.%2 = %3")
                           .arg(Table.toLower(), KeyField,
                                chaveTexto ? QLatin1Char('\'') + ChaveImpossivel + QLatin1Char('\'') : ChaveImpossivel));
    colunas.Abrir();
    QList<TCampo> campos = colunas.Campos();
    colunas.Fechar();
    for (const TCampo &campo : std::as_const(campos)) {
        // All columns of the table are tested, including those the dictionary does not mention,
        // since the statement selects them all.
        if (!dic_TipoColunaLegal(campo.Tipo))
            throw dic_ETipoIncompativel(QStringLiteral("Tipo de Campo Ilegal"), QStringLiteral("Erro do Dicionário de Dados"));
    }
    for (const auto &[nome, r] : FFieldsList) {
        // Detail and decoration fields hold no value of the record, so their type letter is not
        // checked.
        const int tipo = r.Tipo();
        if (tipo == tcDetalheSQL || tipo == tcDecoracao)
            continue;
        if (r.FieldType.size() != 1 || !TipoValorConhecido(r.FieldType.at(0)))
            throw dic_ETipoIncompativel(dic_MensagemTipo(r.FieldType, Table, r.Nome));
        if (tipo == tcCalculado)
            campos.append(dic_CampoCalculado(r, false));
    }
    for (TCampo &campo : campos) {
        const auto r = FFieldsList.find(campo.Nome.toUpper());
        // A detail field that happens to share the name of a column must not lend it its caption,
        // size or mask.
        dic_DescreverCampo(campo, r != FFieldsList.end() && r->second.Tipo() != tcDetalheSQL ? &r->second : nullptr);
        registro.AdicionarCampo(campo);
    }
}

void TDicionario_Dados::RefreshLookups()
{
    if (FLookups)
        FLookups->RefreshLookups();
}

void TDicionario_Dados::FiltraLookups()
{
    if (FLookups)
        FLookups->FiltraLookups();
}

// Null when there are no lookups at all.
TConjuntoDados *TDicionario_Dados::Lookup(const QString &campo) const
{
    return FLookups ? FLookups->Lista(campo) : nullptr;
}

// ---- The filter composer

void TDicionario_Dados::SetFilter()
{
    // A new composer takes the place of the old one, and with it go the conditions chosen before.
    // FFieldsList and FFieldsListSubDic must already be loaded.
    FFiltro = std::make_unique<TConstrutorDeFiltro>();
    FFiltro->ExibirLimite();
    FFiltro->SetMode(TConstrutorDeFiltro::moSQL);
    FFiltro->LimpaCampos();
    for (const auto *lista : {&FFieldsList, &FFieldsListSubDic}) {
        QList<const FieldRecord *> ordenados;
        for (const auto &par : *lista)
            ordenados.append(&par.second);
        // Sorts by the padded order number and then the caption. The table's own fields are
        // offered first and those of the sub-dictionaries after them, since each map is sorted by
        // itself.
        std::stable_sort(ordenados.begin(), ordenados.end(),
                         [](const FieldRecord *a, const FieldRecord *b) { return a->Ordem < b->Ordem; });
        for (const FieldRecord *r : ordenados) {
            const QChar tipo = r->FieldType.isEmpty() ? QChar(u' ') : r->FieldType.at(0);
            // Left out are fields without a presentation position (-1) and types that cannot be
            // filtered.
            if (r->DisplayOrder < 0 || TipoFiltro(tipo) == u' ')
                continue;
            const bool sub = !r->SubDic.isEmpty();
            // The prefix tells the two sources apart in the finished condition: A. is the main
            // table, X_DIC. the sub-dictionary.
            const QString prefixo = sub ? QStringLiteral("X_DIC.") : QStringLiteral("A.");
            const QString rotulo = sub ? r->Caption + QStringLiteral(" ( ") + r->dsSubDic + QStringLiteral(" )") : r->Caption;
            const int kind = r->Tipo();
            QString lookup = QStringLiteral("nil");
            if (kind == tcDescritivo || kind == tcExterno) {
                // The prefix of the sub-dictionary, empty for a field of the table itself, keeps
                // the names of the lookups distinct.
                lookup = r->PrefixSubDic + r->Nome;
                auto *fonte = new TConjuntoDados(QStringLiteral("DS_") + lookup);
                fonte->DefinirConexao(AliasPadrao);
                QString mostra = QStringLiteral("Descricao"), retorna = QStringLiteral("Chave");
                if (kind == tcDescritivo) {
                    fonte->DefinirSQL(QStringLiteral("Select * from UVE_Tabelas_Descritivas Where (UVE_Tabelas_Descritivas.Ativa = 'S') "
                                                     "AND (UVE_Tabelas_Descritivas.ID = :XID) Order by Descricao"));
                    fonte->DefinirParametro(QStringLiteral("XID"), r->DescID);
                } else {
                    mostra = ElementoParametros(r->Parameters, 1);
                    retorna = ElementoParametros(r->Parameters, 0).split(u',').first().trimmed();
                    if (sub)
                        retorna.replace(QStringLiteral(" A."), QStringLiteral(" X_DIC."));
                    QString sql;
                    if (r->Table.compare(QStringLiteral("SQL"), Qt::CaseInsensitive) == 0) {
                        // For the table "SQL" element 2 is the complete statement that fills the
                        // list.
                        sql = ElementoParametros(r->Parameters, 2);
                    } else {
                        // The table really is named Alias here, so a condition that
                        // CreateDicDataset rewrites from "alias." to "TB2." works unchanged in
                        // this statement.
                        sql = QStringLiteral("Select distinct Alias.%1, Alias.%2 from %3 Alias")
                                  .arg(ElementoParametros(r->Parameters, 0), mostra, r->Table);
                        if (!ElementoParametros(r->Parameters, 2).trimmed().isEmpty())
                            sql += QStringLiteral(" Where ") + ElementoParametros(r->Parameters, 2);
                        sql += QStringLiteral(" Order by Alias.") + mostra;
                    }
                    // The list is read while the composer is being built, with no record to supply
                    // an origin, so this marker becomes null.
                    sql = ReplaceStrNoCase(SubstituirMarcadores(sql, Compet, Suplementar), QStringLiteral(":ref_origem"),
                                           QStringLiteral("null"));
                    fonte->DefinirSQL(sql);
                }
                fonte->Abrir();
                // FListas owns the source and the composer gets the bare pointer; Limpar deletes
                // the composer first.
                FListas.append(fonte);
                FFiltro->AddLookUp(lookup, mostra, retorna, TipoFiltro(tipo), fonte);
            }
            if (kind <= tcExterno) {
                FFiltro->AddCamposDic(prefixo + r->Nome, rotulo, TipoFiltro(tipo), r->FieldSize, r->FieldDec, r->FilterOrder,
                                      lookup, QStringLiteral("ecNormal"), r->SubDic, r->Compet);
            } else if (kind == tcDetalheSQL) {
                // A detail field has no column, so its whole expression stands in the place of the
                // column name, in parentheses so that an operator can follow it.
                const QString expressao = QLatin1Char('(')
                                          + ExpressaoDaLinha(ElementoParametros(r->Parameters, 2), Compet, Suplementar,
                                                             sub ? QStringLiteral(" X_DIC.") : QStringLiteral(" A."))
                                          + QLatin1Char(')');
                // The sorted list holds const pointers, so the record is searched again in its own
                // map to store the expression.
                auto &lista2 = sub ? FFieldsListSubDic : FFieldsList;
                auto campo = lista2.find(sub ? r->PrefixSubDic + r->Nome.toUpper() : r->Nome.toUpper());
                if (campo != lista2.end())
                    campo->second.LookupExp = expressao;
                FFiltro->AddCamposDic(expressao, rotulo, TipoFiltro(tipo), r->FieldSize, r->FieldDec, r->FilterOrder,
                                      QStringLiteral("nil"), QStringLiteral("ecNormal"), r->SubDic, r->Compet);
            }
        }
    }
}

void dicEncherFiltro(const QString &Tabela, TConstrutorDeFiltro &Filtro, QObject *dono, const QString &Competencia,
                     bool Todos)
{
    Filtro.LimpaCampos();
    TConsulta c(AliasPadrao);
    QString sql = QStringLiteral("Select * From %1 Where (upper(Tabela) = upper(:Tabela)) %2 and (Tipo_Dado<3 or Tipo_Dado>4 or Tipo_Dado is Null)")
                      .arg(Competencia.isEmpty() ? tabDicionario : tabDicMeses,
                           Todos ? QStringLiteral("and Apresentacao is not null") : QStringLiteral("and Ordem_Grid > 0"));
    if (!Competencia.isEmpty())
        sql += QStringLiteral(" and Competencia = :Competencia");
    c.Preparar(sql + QStringLiteral(" Order By Descricao_Campo"));
    c.Vincular(QStringLiteral("Tabela"), Tabela);
    if (!Competencia.isEmpty())
        c.Vincular(QStringLiteral("Competencia"), Competencia);
    c.Executar();
    while (c.Proximo()) {
        const FieldRecord r = dic_Registro(c, !Competencia.isEmpty());
        const QChar tipo = r.FieldType.isEmpty() ? QChar(u' ') : r.FieldType.at(0);
        // Narrower than SetFilter: a field of type L is not offered, and S is passed on as L.
        if (!QStringLiteral("CDNS").contains(tipo))
            continue;
        const QChar filtro = tipo == u'S' ? QChar(u'L') : tipo;
        const int kind = r.Tipo();
        QString lookup = QStringLiteral("nil");
        if (kind == tcDescritivo || kind == tcExterno) {
            lookup = r.Nome;
            auto *fonte = new TConjuntoDados(QStringLiteral("DS_") + r.Nome, dono);
            fonte->DefinirConexao(AliasPadrao);
            QString mostra = QStringLiteral("Descricao"), retorna = QStringLiteral("Chave");
            if (kind == tcDescritivo) {
                fonte->DefinirSQL(QStringLiteral("Select * from UVE_Tabelas_Descritivas Where (UVE_Tabelas_Descritivas.Ativa='S') "
                                                 "AND (UVE_Tabelas_Descritivas.ID=:XID)  Order by Descricao"));
                fonte->DefinirParametro(QStringLiteral("XID"), r.DescID);
            } else {
                mostra = ElementoParametros(r.Parameters, 1);
                // Element 0 is taken whole as the return field, without cutting it at the first
                // comma as SetFilter does.
                retorna = ElementoParametros(r.Parameters, 0);
                QString texto = r.Table.compare(QStringLiteral("SQL"), Qt::CaseInsensitive) == 0
                                    ? ElementoParametros(r.Parameters, 2)
                                    : QStringLiteral("Select Alias.%1,  Alias.%2 from %3 Alias %4 Order by Alias.%2")
                                          .arg(retorna, mostra, r.Table,
                                               ElementoParametros(r.Parameters, 2).trimmed().isEmpty()
                                                   ? QString() : QStringLiteral(" Where ") + ElementoParametros(r.Parameters, 2));
                // Upper case comes before the markers are filled in, so the competence keeps its
                // letter case and the exact search for ":REF_ORIGEM" below finds its text.
                // Literals written in the dictionary are turned to upper case too.
                texto = texto.toUpper();
                texto = SubstituirMarcadores(texto, Competencia, QString::number(Info.Suplementar));
                texto.replace(QStringLiteral(":REF_ORIGEM"), QStringLiteral("null"));
                fonte->DefinirSQL(texto);
            }
            fonte->Abrir();
            Filtro.AddLookUp(lookup, mostra, retorna, filtro, fonte);
        }
        // Passes the stored filter order, 0 when null, rather than r.FilterOrder, which would
        // replace it by the default.
        Filtro.AddCamposDic(r.Nome, r.Caption, filtro, r.FieldSize, r.FieldDec,
                            dic_Inteiro(c.Valor(QStringLiteral("ORDEM_FILTRO")), 0), lookup, QStringLiteral("ecNormal"));
    }
}

// With alias "a", Terceiro "S" and establishment 5 the result is "(a.id_estabelecimento = 5) and
// (a.vinculo_esocial = 2 )". "N" asks for any other code, which in SQL also drops rows where the
// column is null; any other value of Terceiro adds no condition.
QString FiltroCadastro(const QString &Alias, const QString &Terceiro)
{
    const QString a = Alias.isEmpty() ? QString() : Alias + QLatin1Char('.');
    QString s = QStringLiteral("(%1id_estabelecimento = %2)").arg(a).arg(Info.Empregador.Estabelecimento_Filtro);
    if (Terceiro == QStringLiteral("S"))
        s += QStringLiteral(" and (%1vinculo_esocial = 2 )").arg(a);
    else if (Terceiro == QStringLiteral("N"))
        s += QStringLiteral(" and (%1vinculo_esocial <> 2 )").arg(a);
    return s;
}

// Compares the caption exactly, letter case included.
bool ExisteFiltro(const TConstrutorDeFiltro &Filtro, const QString &Descricao)
{
    return std::any_of(Filtro.Campos().begin(), Filtro.Campos().end(),
                       [&](const TCampoFiltro &c) { return c.DescricaoCampo == Descricao; });
}

void AdicionarFiltroVinculo(TConstrutorDeFiltro &Filtro)
{
    const QString rotulo = QStringLiteral("Vínculo Cadastral - eSocial");
    // The caption serves as the mark that the field is already there, so a second call adds
    // neither the field nor its three values again.
    if (ExisteFiltro(Filtro, rotulo))
        return;
    // The field refers to the value table by the name tbl_vinculo, under which the following lines
    // enter the shown texts and their numeric codes. The "a." requires the filtered statement to
    // use that alias. Code 2 is the one FiltroCadastro tests for.
    Filtro.AddCamposDic(QStringLiteral("a.vinculo_esocial"), rotulo, u'N', 1, 0, OrdemFiltroPadrao,
                        QStringLiteral("tbl_vinculo"), QStringLiteral("ecNormal"));
    Filtro.AddTabela(QStringLiteral("tbl_vinculo"), QStringLiteral("Trabalhador com Vínculo"), u'N', QStringLiteral("1"));
    Filtro.AddTabela(QStringLiteral("tbl_vinculo"), QStringLiteral("Trabalhador sem Vínculo (Terceiro)"), u'N', QStringLiteral("2"));
    Filtro.AddTabela(QStringLiteral("tbl_vinculo"), QStringLiteral("Beneficiário (Pensionista)"), u'N', QStringLiteral("3"));
}
