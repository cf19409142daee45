/*
 * Builds and runs one SQL statement that lists what a person is tied to across the modules. A
 * table of members describes the kinds; SQLVinculos keeps the requested members whose columns
 * exist, turns each into a select with its own numbered placeholders, joins them by union and
 * wraps them in an outer select that adds the person's name and document. MontarListaVinculos
 * writes the ticked kinds as lines, and Pesquisar reads the kinds back from such lines, sets the
 * statement, binds its values and opens the data set. The kind numbers tie the groups, the member
 * table and the placeholders together, so they must agree everywhere.
 */
#include "VinculosContribuinte.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "FuncoesTexto.h"

#include <QHash>

namespace {

// The caption of a group by its position in the page's order.
enum TGrupoPagina { vincontrib_Divida = 0, vincontrib_IPTU, vincontrib_ISS, vincontrib_Precos, vincontrib_Diversos };

// One member of the links statement: the kind, the columns it reads (all
// must exist for the member to take part), the module's caption, the
// description and value expressions and the rows (FROM and WHERE). :ID is
// the person as a number, :TXT as text (for the person columns that hold
// text).
struct TMembroVinculoContrib
{
    // Becomes ID_VINCULO and the suffix of the member's placeholders, so it must be unique in the
    // table and match the number in GruposVinculo.
    int tipo;
    // TABLE.COLUMN items separated by semicolons. A column that the SQL reads but this list omits
    // escapes the existence check, and the whole union would then fail in a database without it.
    const char *colunas;
    // Plain text that vincontrib_Membro puts between quotes, so it must hold no apostrophe.
    const char *modulo;
    // An SQL expression, not plain text: a fixed caption carries its own quotes.
    const char *descricao;
    // Null selects vincontrib_ValorDivida, which needs the aliases a (debt) and e (execution) in
    // the origin.
    const char *valor;
    // A %1 in it is replaced by the joins that vincontrib_JoinSocio gives for the kind.
    const char *origem;
};

// A value as text without blanks around it; an empty text when null, so
// that one missing part does not blank the whole value.
#define VINCONTRIB_TEXTO(x) "coalesce(trim(cast(" x " as varchar(30))), '')"

// Value of the debt kinds 4 to 6. With D000 = 15, D017 = 320 and D028 = 2019 it reads "Ref. Dívida
// 15 IDA 320/2019"; if the debt is in execution 77 of 2020, " Processo de execução 77/2020"
// follows.
const QString vincontrib_ValorDivida = QStringLiteral(
    "'Ref. Dívida ' || " VINCONTRIB_TEXTO("a.D000") " || ' IDA ' || " VINCONTRIB_TEXTO("a.D017") " || '/' || "
    VINCONTRIB_TEXTO("a.D028") " || case when e.ID_EXECUCAO is null then '' else ' Processo de execução ' || "
    VINCONTRIB_TEXTO("e.PR_EXECUCAO") " || '/' || " VINCONTRIB_TEXTO("e.PR_EXECUCAO_ANO") " end");

// The three debt kinds differ only in the person column c. The columns of KOLT_EXECUCAO are
// required too: the left join forgives a missing row, not a missing table.
#define VINCONTRIB_COLUNAS_DIVIDA(c)                                                                           \
    "KOLT_LDIVIDA." c ";KOLT_LDIVIDA.D000;KOLT_LDIVIDA.D017;KOLT_LDIVIDA.D028;KOLT_LDIVIDA.ID_EXECUCAO;"      \
    "KOLT_EXECUCAO.ID_EXECUCAO;KOLT_EXECUCAO.PR_EXECUCAO;KOLT_EXECUCAO.PR_EXECUCAO_ANO"
// The left join keeps debts that have no execution; e.ID_EXECUCAO is then null, which the value
// expression tests.
#define VINCONTRIB_ORIGEM_DIVIDA(c)                                                                            \
    "KOLT_LDIVIDA a left join KOLT_EXECUCAO e on (e.ID_EXECUCAO = a.ID_EXECUCAO) where a." c " = :ID"

// A partner row still in force of a module, with its partner type.
#define VINCONTRIB_SOCIO(modulo)                                                                               \
    "DRYX_SOCIOS s left join DRYX_SOCIOS_TP tp on (tp.MODULO = s.MODULO and tp.ID_SOCIO_TP = s.ID_TIPO_SOCIO) "       \
    "%1 where s.CODIGO_SOCIO = :ID and s.MODULO = '" modulo "' and s.DATA_TERMINO is null"
// REFERENCIAL_MOB is read by the joins of vincontrib_JoinSocio, not by the text of the member
// itself.
#define VINCONTRIB_COLUNAS_SOCIO                                                                               \
    "DRYX_SOCIOS.CODIGO_SOCIO;DRYX_SOCIOS.REFERENCIAL_MOB;DRYX_SOCIOS.MODULO;DRYX_SOCIOS.DATA_TERMINO;"        \
    "DRYX_SOCIOS.ID_TIPO_SOCIO;DRYX_SOCIOS_TP.MODULO;DRYX_SOCIOS_TP.ID_SOCIO_TP;DRYX_SOCIOS_TP.DS_SOCIO_TP"

// The order of the entries does not reach the user, since the outer select sorts the rows. The
// partner kinds 12, 15 and 17 leave out a person who already holds a main role on the same record,
// whether or not the kind of that role was asked for. Their "is null or <>" tests are both needed:
// comparing null with <> is not true in SQL, so without the null test a record with no owner or
// buyer would lose its partners.
const TMembroVinculoContrib vincontrib_Membros[] = {
    {1, "OSKA_CADASTRO.REF_PESSOA;OSKA_CADASTRO.NUMERO_PROCESSO;OSKA_CADASTRO.ANO_PROCESSO", "Atendimento",
     "'Protocolo de atendimento'",
     VINCONTRIB_TEXTO("a.NUMERO_PROCESSO") " || '/' || " VINCONTRIB_TEXTO("a.ANO_PROCESSO"),
     "OSKA_CADASTRO a where a.REF_PESSOA = :ID"},
    {2,
     "DAV_PERPETUAS.ID_PROPRIETARIO;DAV_PERPETUAS.ID_SEPULTURA;DAV_PERPETUAS.ID_OSSUARIO;"
     "DAV_SEPULTURAS.ID_SEPULTURA;DAV_SEPULTURAS.CODIGO;DAV_SEPULTURAS.QUADRA;DAV_SEPULTURAS.LOTE",
     "Cemitério", "'Perpétua'",
     "case when s.ID_SEPULTURA is not null then 'Sepultura ' || " VINCONTRIB_TEXTO("s.CODIGO") " || ' Quadra ' || "
     VINCONTRIB_TEXTO("s.QUADRA") " || ' Lote ' || " VINCONTRIB_TEXTO("s.LOTE") " else 'Ossuário ' || "
     VINCONTRIB_TEXTO("a.ID_OSSUARIO") " end",
     "DAV_PERPETUAS a left join DAV_SEPULTURAS s on (s.ID_SEPULTURA = a.ID_SEPULTURA) "
     "where a.ID_PROPRIETARIO = :ID"},
    {3, "BLQ_CADASTRO.M002;BLQ_CADASTRO.M000", "Contribuição de melhorias", "'Inscrição imobiliária'",
     VINCONTRIB_TEXTO("a.M000"), "BLQ_CADASTRO a where a.M002 = :ID"},
    {4, VINCONTRIB_COLUNAS_DIVIDA("D011"), "Tessaly", "'Devedor - Dívida ativa'", nullptr,
     VINCONTRIB_ORIGEM_DIVIDA("D011")},
    {5, VINCONTRIB_COLUNAS_DIVIDA("D066"), "Tessaly", "'Devedor - Inscrição em livro da dívida ativa'", nullptr,
     VINCONTRIB_ORIGEM_DIVIDA("D066")},
    {6, VINCONTRIB_COLUNAS_DIVIDA("D067"), "Tessaly", "'Devedor - Ajuizamento de dívida ativa'", nullptr,
     VINCONTRIB_ORIGEM_DIVIDA("D067")},
    {7,
     "KOLT_PARTES_PROCESSO.ID_PESSOA;KOLT_PARTES_PROCESSO.TP_PESSOA;KOLT_PARTES_PROCESSO.ID_EXECUCAO;"
     "KOLT_EXECUCAO.ID_EXECUCAO;KOLT_EXECUCAO.PROCESSO_CNJ",
     "Tessaly", "'Devedor - Parte adicional de processo de execução (polo passivo)'",
     "'Processo de execução CNJ nº ' || " VINCONTRIB_TEXTO("e.PROCESSO_CNJ"),
     "KOLT_PARTES_PROCESSO a left join KOLT_EXECUCAO e on (e.ID_EXECUCAO = a.ID_EXECUCAO) "
     "where a.ID_PESSOA = :ID and a.TP_PESSOA > 0"},
    {8,
     "WEXL_MULTAS.ID_PESSOA;WEXL_MULTAS.PLACA_VEICULO;WEXL_MULTAS.SERIE;WEXL_MULTAS.FAIXA;"
     "WEXL_MULTAS.NR_NOTIFICACAO",
     "WEXL", "'Infração de trânsito'",
     "'Veículo placa ' || " VINCONTRIB_TEXTO("a.PLACA_VEICULO") " || ' Infração código ' || "
     VINCONTRIB_TEXTO("a.SERIE") " || " VINCONTRIB_TEXTO("a.FAIXA") " || " VINCONTRIB_TEXTO("a.NR_NOTIFICACAO"),
     "WEXL_MULTAS a where a.ID_PESSOA = :ID"},
    {9, "PRO_CADASTRO.REF_PESSOA;PRO_CADASTRO.NUMERO_PROCESSO;PRO_CADASTRO.ANO_PROCESSO", "Protocolo",
     "'Processo administrativo'",
     VINCONTRIB_TEXTO("a.NUMERO_PROCESSO") " || '/' || " VINCONTRIB_TEXTO("a.ANO_PROCESSO"),
     "PRO_CADASTRO a where a.REF_PESSOA = :ID"},
    {10, "DRYX_IMOVEIS.I001;DRYX_IMOVEIS.I000", "Imobiliário", "'Inscrição imobiliária - Proprietário'",
     VINCONTRIB_TEXTO("a.I000"), "DRYX_IMOVEIS a where a.I001 = :ID"},
    {11, "DRYX_IMOVEIS.I011;DRYX_IMOVEIS.I000", "Imobiliário", "'Inscrição imobiliária - Compromissário'",
     VINCONTRIB_TEXTO("a.I000"), "DRYX_IMOVEIS a where a.I011 = :TXT"},
    // A partner who also owns or bought the property is listed as such.
    {12, VINCONTRIB_COLUNAS_SOCIO ";DRYX_IMOVEIS.REFERENCIAL;DRYX_IMOVEIS.I000;DRYX_IMOVEIS.I001;DRYX_IMOVEIS.I011",
     "Imobiliário", "'Inscrição imobiliária - Co-responsável ' || " VINCONTRIB_TEXTO("tp.DS_SOCIO_TP"),
     VINCONTRIB_TEXTO("a.I000"), VINCONTRIB_SOCIO("IPTU")
     " and (a.I001 is null or a.I001 <> :ID) and (a.I011 is null or a.I011 <> :TXT)"},
    {13, "DRYX_MOBILIARIO.M001;DRYX_MOBILIARIO.M000", "Mobiliário", "'Inscrição mobiliária - Razão social'",
     VINCONTRIB_TEXTO("a.M000"), "DRYX_MOBILIARIO a where a.M001 = :ID"},
    {14, "DRYX_MOBILIARIO.M012;DRYX_MOBILIARIO.M000", "Mobiliário", "'Inscrição mobiliária - Titular'",
     VINCONTRIB_TEXTO("a.M000"), "DRYX_MOBILIARIO a where a.M012 = :ID"},
    {15,
     VINCONTRIB_COLUNAS_SOCIO
     ";DRYX_MOBILIARIO.REFERENCIAL;DRYX_MOBILIARIO.M000;DRYX_MOBILIARIO.M001;DRYX_MOBILIARIO.M012",
     "Mobiliário", "'Inscrição mobiliária - Co-responsável ' || " VINCONTRIB_TEXTO("tp.DS_SOCIO_TP"),
     VINCONTRIB_TEXTO("a.M000"), VINCONTRIB_SOCIO("PONF")
     " and (a.M001 is null or a.M001 <> :ID) and (a.M012 is null or a.M012 <> :ID)"},
    {16, "ZOC_CADASTRO_GUIAS.C001;ZOC_CADASTRO_GUIAS.REFERENCIAL;ZOC_CARNES.REFERENCIAL;ZOC_CARNES.REFERENCIAL_DADOS",
     "Preços Públicos", "'Guia'", VINCONTRIB_TEXTO("c.REFERENCIAL"),
     "ZOC_CADASTRO_GUIAS a left join ZOC_CARNES c on (c.REFERENCIAL_DADOS = a.REFERENCIAL) where a.C001 = :ID"},
    {17,
     VINCONTRIB_COLUNAS_SOCIO
     ";ZOC_CADASTRO_GUIAS.C001;ZOC_CADASTRO_GUIAS.REFERENCIAL;ZOC_CARNES.REFERENCIAL;ZOC_CARNES.REFERENCIAL_DADOS",
     "Preços Públicos", "'Guia - Devedor solidário'", VINCONTRIB_TEXTO("c.REFERENCIAL"),
     VINCONTRIB_SOCIO("ZOC") " and (a.C001 is null or a.C001 <> :ID)"},
};

#undef VINCONTRIB_COLUNAS_SOCIO
#undef VINCONTRIB_SOCIO
#undef VINCONTRIB_ORIGEM_DIVIDA
#undef VINCONTRIB_COLUNAS_DIVIDA
#undef VINCONTRIB_TEXTO

// The joins of the partner members, in place of %1 of their origin.
QString vincontrib_JoinSocio(int tipo)
{
    // The aliases given here (a, and c for the guides) are the ones the member's value and
    // conditions use. A new partner kind needs its own case, or its statement would refer to an
    // alias that is not joined.
    switch (tipo) {
    case 12:
        return QStringLiteral("left join DRYX_IMOVEIS a on (a.REFERENCIAL = s.REFERENCIAL_MOB)");
    case 15:
        return QStringLiteral("left join DRYX_MOBILIARIO a on (a.REFERENCIAL = s.REFERENCIAL_MOB)");
    // Two joins, because the value shown is the reference of the carnê, which is reached through
    // the guide.
    case 17:
        return QStringLiteral("left join ZOC_CADASTRO_GUIAS a on (a.REFERENCIAL = s.REFERENCIAL_MOB) "
                              "left join ZOC_CARNES c on (c.REFERENCIAL_DADOS = a.REFERENCIAL)");
    // Not reached by the present members, as only 12, 15 and 17 carry a %1.
    default:
        return QString();
    }
}

// The person's name and formatted document from the suite's person view,
// which reads the document where the register keeps it.
const QString vincontrib_SQLExterno = QStringLiteral(
    "select sub.ID_VINCULO, sub.MODULO, sub.DS_VINCULO, sub.VL_VINCULO, "
    "       cast(sp.NOME_RAZAO as varchar(100)) as DS_PESSOA, "
    "       cast(sp.DOCUMENTO_FORMATADO as varchar(20)) as DOCUMENTO "
    "from (%1) sub "
    "left join ROJ_PESSOA_VIEW sp on (sp.ID_PESSOA = :ID_PESSOA) "
    "order by sub.ID_VINCULO, sub.MODULO, sub.DS_VINCULO, sub.VL_VINCULO");

// Every column the member reads exists (asked once per statement).
bool vincontrib_Presente(const TMembroVinculoContrib &membro, QHash<QString, bool> &conhecidas)
{
    // The check stops at the first missing column, and one missing column drops the whole member.
    for (const QString &item : QString::fromLatin1(membro.colunas).split(u';', Qt::SkipEmptyParts)) {
        // The answers are shared between members. Kinds 4, 5 and 6 read eight columns each, seven
        // of them the same, so together they ask the catalogue at most 10 times instead of 24.
        auto it = conhecidas.find(item);
        if (it == conhecidas.end()) {
            const QString tabela = item.section(u'.', 0, 0);
            const QString coluna = item.section(u'.', 1, 1);
            it = conhecidas.insert(item, ExisteCampo(AliasPadrao, tabela, coluna));
        }
        if (!it.value())
            return false;
    }
    // Reached only when no item was refused.
    return true;
}

// Turns one table entry into a select of four columns. The joins go in first, then the
// placeholders get the kind's number, then the texts are set into the select.
QString vincontrib_Membro(const TMembroVinculoContrib &m)
{
    const QString n = QString::number(m.tipo);
    QString origem = QString::fromUtf8(m.origem);
    // Only the partner members have the marker; the test spares the others a call to arg with
    // nothing to replace.
    if (origem.contains(QStringLiteral("%1")))
        origem = origem.arg(vincontrib_JoinSocio(m.tipo));
    // The suffix keeps the placeholders of the members apart within the union. For kind 12, :TXT
    // becomes :TXT_12 and both uses of :ID become :ID_12, so one bound value serves them both.
    origem.replace(QStringLiteral(":TXT"), QStringLiteral(":TXT_") + n);
    origem.replace(QStringLiteral(":ID"), QStringLiteral(":ID_") + n);
    const QString valor = m.valor ? QString::fromUtf8(m.valor) : vincontrib_ValorDivida;
    // The casts give the columns the same type in every member, which lets the union combine them.
    // The call to arg with several texts replaces all markers in one pass, so a percent sign
    // inside an inserted text is not taken for a marker.
    return QStringLiteral("select cast(%1 as integer) as ID_VINCULO, cast('%2' as varchar(100)) as MODULO, "
                          "cast(%3 as varchar(100)) as DS_VINCULO, cast(%4 as varchar(100)) as VL_VINCULO from %5")
        .arg(n, QString::fromUtf8(m.modulo), QString::fromUtf8(m.descricao), valor, origem);
}

TCampo vincontrib_Campo(const char *nome, QMetaType::Type tipo, const QString &rotulo, bool visivel)
{
    return NovoCampo(QString::fromLatin1(nome), tipo, rotulo, visivel);
}

} // namespace

const QList<TGrupoVinculo> &GruposVinculo()
{
    // Built on the first call and shared afterwards. The groups must stand in the order of
    // TGrupoPagina, because MontarListaVinculos picks them by that position; each kind from 1 to
    // 17 appears once.
    static const QList<TGrupoVinculo> grupos = {
        {QStringLiteral("Dívida Ativa"),
         {{4, QStringLiteral("Devedor")},
          {5, QStringLiteral("Devedor livro")},
          {6, QStringLiteral("Devedor ajuizamento")},
          {7, QStringLiteral("Parte do processo")}}},
        {QStringLiteral("IPTU"),
         {{10, QStringLiteral("Proprietário")}, {11, QStringLiteral("Compromissário")}, {12, QStringLiteral("Co-Responsável")}}},
        {QStringLiteral("ISS"),
         {{13, QStringLiteral("Razão Social")}, {14, QStringLiteral("Titular")}, {15, QStringLiteral("Co-Responsável")}}},
        {QStringLiteral("Preços públicos"), {{16, QStringLiteral("Contribuinte")}, {17, QStringLiteral("Devedor solidário")}}},
        {QStringLiteral("Diversos"),
         {{1, QStringLiteral("Atendimento")},
          {2, QStringLiteral("Perpétua")},
          {3, QStringLiteral("Contribuição de melhoria")},
          {8, QStringLiteral("Infração de trânsito")},
          {9, QStringLiteral("Processo administrativo")}}},
    };
    return grupos;
}

QStringList MontarListaVinculos(const QSet<int> &marcados)
{
    // The order of the lines differs from the order of the page. With 4 and 10 ticked, "IPTU -
    // Proprietário=10" comes before "Dívida Ativa - Devedor=4".
    static const TGrupoPagina ordem[] = {vincontrib_IPTU, vincontrib_ISS, vincontrib_Precos, vincontrib_Divida,
                                         vincontrib_Diversos};
    QStringList linhas;
    for (const TGrupoPagina posicao : ordem) {
        const TGrupoVinculo &grupo = GruposVinculo().at(posicao);
        for (const TItemVinculo &item : grupo.Itens) {
            // The loop runs over the known items, so a ticked number that belongs to no item gives
            // no line.
            if (marcados.contains(item.Tipo))
                linhas << QStringLiteral("%1 - %2=%3").arg(grupo.Titulo, item.Item).arg(item.Tipo);
        }
    }
    return linhas;
}

TVinculosContribuinte::TVinculosContribuinte()
    : FDados(QStringLiteral("qryVinculosContribuinte"))
{
    FDados.DefinirConexao(AliasPadrao);
    // The names must equal the column aliases of the outer select. The kind, the person's name and
    // the document are fetched but declared as not visible.
    FDados.AdicionarCampo(vincontrib_Campo("ID_VINCULO", QMetaType::Int, QStringLiteral("Vínculo"), false));
    FDados.AdicionarCampo(vincontrib_Campo("MODULO", QMetaType::QString, QStringLiteral("Módulo"), true));
    FDados.AdicionarCampo(vincontrib_Campo("DS_VINCULO", QMetaType::QString, QStringLiteral("Descrição"), true));
    FDados.AdicionarCampo(vincontrib_Campo("VL_VINCULO", QMetaType::QString, QStringLiteral("Valor"), true));
    FDados.AdicionarCampo(vincontrib_Campo("DS_PESSOA", QMetaType::QString, QStringLiteral("Nome / Razão Social"), false));
    FDados.AdicionarCampo(vincontrib_Campo("DOCUMENTO", QMetaType::QString, QStringLiteral("Documento"), false));
}

QString TVinculosContribuinte::SQLVinculos(const QList<int> &tipos)
{
    // Lives for one call only, so a table created later is noticed by the next statement.
    QHash<QString, bool> conhecidas;
    QStringList membros;
    // Going through the table instead of the requested list means that a kind asked for twice
    // still enters once and an unknown number is ignored.
    for (const TMembroVinculoContrib &membro : vincontrib_Membros) {
        if (tipos.contains(membro.tipo) && vincontrib_Presente(membro, conhecidas))
            membros << vincontrib_Membro(membro);
    }
    // An empty union would not be valid SQL; the empty text tells Pesquisar that there is nothing
    // to open.
    if (membros.isEmpty())
        return QString();
    // A plain union, not "union all": rows alike in all four columns are listed once.
    return vincontrib_SQLExterno.arg(membros.join(QStringLiteral(" union ")));
}

void TVinculosContribuinte::Pesquisar(int idPessoa, const QStringList &listaVinculos)
{
    // A part that is not a number becomes 0, which no member has, so it adds no rows.
    QList<int> tipos;
    for (const QString &tipo : CommaTextValues(listaVinculos, QStringLiteral(",")).split(u',', Qt::SkipEmptyParts))
        tipos << tipo.toInt();
    // Closed before the kinds are examined, so the previous person's links do not stay open when
    // no kind remains.
    FDados.Fechar();
    const QString sql = SQLVinculos(tipos);
    if (sql.isEmpty()) {
        // No module of those kinds in this database: nothing to list.
        FDados.DefinirSQL(QString());
        FDados.CriarDados();
        return;
    }
    FDados.DefinirSQL(sql);
    // Used by the outer join to the person view; the members have their own numbered placeholders.
    FDados.DefinirParametro(QStringLiteral("ID_PESSOA"), idPessoa);
    // Both forms are bound for each requested kind, even if its member was dropped or reads only
    // one of them: kind 10 gets TXT_10 though its select uses just ID_10. ValoresDaSentenca
    // filters out such extras.
    for (const int tipo : tipos) {
        FDados.DefinirParametro(QStringLiteral("ID_%1").arg(tipo), idPessoa);
        FDados.DefinirParametro(QStringLiteral("TXT_%1").arg(tipo), QString::number(idPessoa));
    }
    FDados.Abrir();
}

QHash<QString, QVariant> ValoresDaSentenca(const TConjuntoDados &dados)
{
    QHash<QString, QVariant> valores;
    // Starts from the placeholders of the current statement, not from the stored values, so values
    // left by a search for other kinds are not handed on. A placeholder with no stored value is
    // left out of the result.
    for (const QString &nome : NomesParametrosSQL(dados.SQL())) {
        // Values are looked up and returned under capital names, so placeholders that differ only
        // in case share one entry.
        const QString chave = nome.toUpper();
        if (dados.Parametros().contains(chave))
            valores.insert(chave, dados.Parametros().value(chave));
    }
    return valores;
}
