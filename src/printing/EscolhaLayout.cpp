/*
 * Builds the list of layouts a clerk may choose from and the checks made before a direct print.
 * Preencher drives the chooser: it runs the query for the most used block, again for the remaining
 * layouts, and a last time for FLayouts, the plain result without separators. The users condition
 * is part of the SQL, while the tribute and certificate rules are tested in code on the parsed
 * PARAMETROS text. The public filter fields must be set before Preencher, since the lookups
 * afterwards only read the two lists it filled.
 */
#include "EscolhaLayout.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "Info.h"
#include "Parametros.h"
#include "RelatoriosEspecificos.h"
#include "UsuariosPermitidos.h"

namespace {

// The chooser's query. Its three holes take texts of this file only: the
// ids of the layouts already listed (integers the program read), the users
// condition with its bound pattern, and one of the two orders below.
const QString escolha_SQL = QStringLiteral(
    "select REFERENCIAL, MODULO, TIPO, DESCRICAO, PARAMETROS, ULTIMA_IMPRESSAO, NUMERO_IMPRESSAO "
    "from UVE_RELATORIOS_ESPECIFICOS "
    "where (MODULO = :MODULO) and (TIPO = :TIPO) and (coalesce(ST_RELATORIO, 1) = 1)%1%2 "
    "order by %3");

// Layouts printed equally often are ordered by description, so the block does not change at random
// between openings.
const QString escolha_OrdemMaisUsados = QStringLiteral("NUMERO_IMPRESSAO desc, DESCRICAO");
const QString escolha_OrdemDescricao = QStringLiteral("DESCRICAO");

// Names the placeholder both in the users condition and in the bind of Consultar; the two must
// stay the same.
const QString escolha_ParametroUsuario = QStringLiteral("PADRAO_USUARIO");

// The most used block holds at most this many layouts.
constexpr int escolha_MaximoMaisUsados = 5;

// Gives the first hole of the query. Asking for used layouts wins over the exclusions; otherwise
// the ids 4 and 9 give " and not (REFERENCIAL in (4,9))". No ids give no condition, because an
// empty "in ()" is not valid SQL.
QString escolha_Usado(const QList<int> &excluidos, bool somenteUsados)
{
    if (somenteUsados)
        return QStringLiteral(" and (NUMERO_IMPRESSAO > 0)");
    if (excluidos.isEmpty())
        return QString();
    QStringList ids;
    for (int id : excluidos)
        ids << QString::number(id);
    return QStringLiteral(" and not (REFERENCIAL in (%1))").arg(ids.join(QLatin1Char(',')));
}

// Reads the current row by column name, so a query that uses it must select all these names.
// Proximo must have answered true before.
TLayoutEscolha escolha_Linha(const TConsulta &consulta)
{
    TLayoutEscolha layout;
    layout.Referencial = consulta.Valor(QStringLiteral("REFERENCIAL")).toInt();
    layout.Modulo = consulta.Valor(QStringLiteral("MODULO")).toString();
    layout.Tipo = consulta.Valor(QStringLiteral("TIPO")).toInt();
    layout.Descricao = consulta.Valor(QStringLiteral("DESCRICAO")).toString();
    layout.Parametros = TextoDoCampo(consulta.Valor(QStringLiteral("PARAMETROS")));
    layout.NumeroImpressao = consulta.Valor(QStringLiteral("NUMERO_IMPRESSAO")).toInt();
    return layout;
}

// The negative id is what makes Separador() true; the remaining fields keep their defaults.
TLayoutEscolha escolha_Separador(int referencial)
{
    TLayoutEscolha separador;
    separador.Referencial = referencial;
    separador.Descricao = TextoSeparadorEscolha(referencial);
    return separador;
}

// The description of a document type; a null text when it does not exist.
QString escolha_DescricaoTipoDocumento(int idTipo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select DESCRICAO from UVE_DOCUMENTOS_TIPO where REFERENCIAL = :ID_TIPO"));
    consulta.Vincular(QStringLiteral("ID_TIPO"), idTipo);
    consulta.Executar();
    if (!consulta.Proximo())
        return QString();
    // A type that exists with a null description gives an empty text, not a null one, because the
    // caller takes null to mean that the type does not exist.
    const QString descricao = consulta.Valor(0).toString();
    return descricao.isNull() ? QStringLiteral("") : descricao;
}

} // namespace

QString TextoSeparadorEscolha(int referencial)
{
    const QString recuo(6, QChar(0x00A0));
    if (referencial == RefMaisUsados)
        return recuo + QStringLiteral("--- Mais Usados ---");
    if (referencial == RefTodos)
        return recuo + QStringLiteral("------ Todos ------");
    return QString();
}

// The values are copied once from Info; the fields are public, so a caller may change them before
// Preencher.
TEscolhaLayout::TEscolhaLayout()
    : Modulo(Info.Modulo),
      CodigoUsuario(Info.Codigo_Usuario),
      Administrador(Info.SysAdmin)
{
}

bool TEscolhaLayout::MaisUsadosPrimeiro() const
{
    // Case and surrounding blanks do not matter: " s " also turns the most used block on.
    return ParametroValor(QStringLiteral("RELUSADO"), Modulo, QStringLiteral("S"))
               .toString()
               .trimmed()
               .compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

// Runs the query once for FTipo. The tribute rule needs the parsed parameters, so rows are dropped
// here after reading, not by the SQL.
QList<TLayoutEscolha> TEscolhaLayout::Consultar(const QString &ordem, const QList<int> &excluidos,
                                                bool somenteUsados) const
{
    const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(escolha_SQL.arg(escolha_Usado(excluidos, somenteUsados),
                                      CondicaoUsuariosPermitidos(dialeto, Administrador, escolha_ParametroUsuario),
                                      ordem));
    consulta.Vincular(QStringLiteral("MODULO"), Modulo);
    consulta.Vincular(QStringLiteral("TIPO"), FTipo);
    // The pattern is bound under the same flag that was handed to the users condition above.
    if (!Administrador)
        consulta.Vincular(escolha_ParametroUsuario, PadraoUsuarioPermitido(CodigoUsuario));
    consulta.Executar();
    QList<TLayoutEscolha> layouts;
    while (consulta.Proximo()) {
        TLayoutEscolha layout = escolha_Linha(consulta);
        if (AceitaTributo(layout.Parametros, Tributo))
            layouts.append(layout);
    }
    return layouts;
}

// Whatever database error the first attempt raises leads to the column creation, not just a
// lacking column. An error in the second attempt is not caught and reaches the caller.
QList<TLayoutEscolha> TEscolhaLayout::ConsultarComReparo(const QString &ordem, const QList<int> &excluidos,
                                                         bool somenteUsados) const
{
    try {
        return Consultar(ordem, excluidos, somenteUsados);
    } catch (const EBancoDados &) {
        // A database older than the counters or the allowed users: their
        // columns are created and the query runs once more.
        CriarCamposContador();
        return Consultar(ordem, excluidos, somenteUsados);
    }
}

void TEscolhaLayout::Preencher(int tipo)
{
    // Set before the queries, because Consultar binds the kind from this field.
    FTipo = tipo;
    FLista.clear();
    FLayouts.clear();
    QList<int> listados;
    if (MaisUsadosPrimeiro()) {
        const QList<TLayoutEscolha> usados = ConsultarComReparo(escolha_OrdemMaisUsados, {}, true);
        if (!usados.isEmpty())
            FLista.append(escolha_Separador(RefMaisUsados));
        for (const TLayoutEscolha &layout : usados) {
            // The limit counts accepted layouts, not rows read: of seven printed layouts, if the
            // certificate filter refuses the first two, the other five are listed. That is why the
            // SQL carries no row limit.
            if (listados.size() == escolha_MaximoMaisUsados)
                break;
            if (!AceitaCertidao(layout))
                continue;
            FLista.append(layout);
            listados.append(layout.Referencial);
        }
    }
    // The ids already listed are left out, so a layout does not appear in both blocks. With
    // nothing listed the query returns the whole kind and the second title is omitted.
    const QList<TLayoutEscolha> todos = ConsultarComReparo(escolha_OrdemDescricao, listados, false);
    if (!todos.isEmpty() && !listados.isEmpty())
        FLista.append(escolha_Separador(RefTodos));
    for (const TLayoutEscolha &layout : todos) {
        if (AceitaCertidao(layout))
            FLista.append(layout);
    }
    // Read again without exclusions or certificate filter, so it can hold layouts that FLista
    // lacks. The plain Consultar is enough, as the query above has just succeeded, with the
    // columns created if needed.
    FLayouts = Consultar(escolha_OrdemDescricao, {}, false);
}

int TEscolhaLayout::IndiceDe(int referencial) const
{
    for (int i = 0; i < FLista.size(); ++i) {
        if (FLista.at(i).Referencial == referencial)
            return i;
    }
    return -1;
}

// With a most used block the first row is its title, so the usual answer is then 1, not 0.
int TEscolhaLayout::PrimeiroLayoutDaLista() const
{
    for (int i = 0; i < FLista.size(); ++i) {
        if (!FLista.at(i).Separador())
            return i;
    }
    return -1;
}

// The answer is a Referencial, not a position; IndiceDe turns it into a row and may give -1 when
// the certificate filter kept that layout out of the list.
int TEscolhaLayout::PrimeiroDaConsulta() const
{
    return FLayouts.isEmpty() ? -1 : FLayouts.first().Referencial;
}

// Looks at FLayouts, so a list emptied by the certificate filter alone does not count as having no
// layout.
bool TEscolhaLayout::SemLayout(int relEscolhido) const
{
    return FLayouts.isEmpty() && FTipo != -1 && relEscolhido != -1;
}

bool TEscolhaLayout::AceitaTributo(const QString &parametros, const QString &tributo)
{
    const QString tributos = LerParametrosLayout(parametros).Tributos;
    if (tributos.isEmpty())
        return true;
    // The quotes make the match whole: with the list '12','3' the tribute 1 looks for '1' and is
    // refused, though a 1 occurs inside 12.
    return tributos.contains(QLatin1Char('\'') + tributo + QLatin1Char('\''));
}

bool TEscolhaLayout::AceitaCertidao(const TLayoutEscolha &layout) const
{
    // Without a certificate filter the parameters need not be parsed.
    if (ModuloCertidao == 0 && TipoCert.isEmpty())
        return true;
    const TParametrosLayout parametros = LerParametrosLayout(layout.Parametros);
    if (ModuloCertidao != 0 && parametros.Modulo > 0 && parametros.Modulo != ModuloCertidao)
        return false;
    if (!TipoCert.isEmpty() && parametros.FiltroRel > 0) {
        const QString descricao = escolha_DescricaoTipoDocumento(parametros.FiltroRel);
        // Three characters are taken and trimmed, so a two-letter code matches too: "AB - Texto"
        // gives "AB " and then "AB". The comparison is case-sensitive, and each layout that gets
        // this far costs one query.
        return !descricao.isNull() && descricao.left(3).trimmed() == TipoCert;
    }
    return true;
}

// ---- Direct print

QList<TLayoutEscolha> LayoutsSemPreview(int tipo)
{
    // The constant 0 stands in for the print counter, so escolha_Linha finds its column and the
    // query works on a database that lacks the counters.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select REFERENCIAL, MODULO, TIPO, DESCRICAO, PARAMETROS, 0 as NUMERO_IMPRESSAO "
                                     "from UVE_RELATORIOS_ESPECIFICOS "
                                     "where (MODULO = :MODULO) and (TIPO = :TIPO) and (coalesce(ST_RELATORIO, 1) = 1) "
                                     "order by DESCRICAO"));
    consulta.Vincular(QStringLiteral("MODULO"), Info.Modulo);
    consulta.Vincular(QStringLiteral("TIPO"), tipo);
    consulta.Executar();
    QList<TLayoutEscolha> layouts;
    while (consulta.Proximo())
        layouts.append(escolha_Linha(consulta));
    return layouts;
}

// Both reasons can be reported together; an empty answer means the print may start.
QStringList ImpedimentosImpressao(bool temImpressora, bool temLayout)
{
    QStringList impedimentos;
    if (!temImpressora)
        impedimentos << QStringLiteral("Não existe impressora definida");
    if (!temLayout)
        impedimentos << QStringLiteral("Layout para impressão não foi definido");
    return impedimentos;
}

QString MensagemImpedimentos(const QStringList &impedimentos)
{
    // The heading is written even for an empty list, so callers should test the list first.
    return QStringLiteral("Foram encontrados os seguintes impedimentos para a impressão\n")
           + impedimentos.join(QLatin1Char('\n'));
}
