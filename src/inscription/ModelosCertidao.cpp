/*
 * Backs the certificate window's layout tab and its searches with direct SQL on AliasPadrao. A
 * layout row goes from the list to LerLayoutCertidao, which pulls three numbers out of the stored
 * parameter lines, and back through Salvar, which writes those numbers into the lines again. New
 * rows get their key inside the transaction that inserts them, whether they come from Salvar, a
 * copy or an imported file. The list functions close the dataset they are given, set its statement
 * and parameters and open it again, so the caller keeps one dataset object across searches.
 */
#include "ModelosCertidao.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "DM_Geral.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "FuncoesDB.h"
#include "GerenciaLayouts.h"
#include "Info.h"
#include "TrocaLayouts.h"

#include <QRegularExpression>

namespace modeloscertidao {

// Both audit keys in one string, shared by the save, the delete and the designer visit so that
// their lines are filed alike.
const QString ChavesAuditoria = QStringLiteral("KOLT_GERE_CERTI;KOLT_PESQ_CERTI");

// Splits stored text into lines whatever its line ends. Blank lines at the end are dropped, so
// text ending in a line break gains no extra line at each load and save; blank lines in between
// stay. An empty text gives an empty list.
QStringList Linhas(const QString &texto)
{
    // The pair comes first in the pattern: with \r tried before it, each Windows line end would
    // count as two breaks and leave an empty line between.
    QStringList linhas = texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    while (!linhas.isEmpty() && linhas.constLast().trimmed().isEmpty())
        linhas.removeLast();
    return linhas;
}

// The part before the first "=", trimmed; a line without "=" is all name. " TipoRel = 5" gives
// "TipoRel".
QString NomeLinha(const QString &linha)
{
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    return (igual < 0 ? linha : linha.left(igual)).trimmed();
}

// The number after "=" on the first line with that name, case ignored; later duplicates are not
// looked at. "modulo= 2 " gives 2. A missing line, a line without "=" and a value that is no
// number all give 0, which the layout fields read as all or none.
int ValorLinha(const QStringList &linhas, const QString &nome)
{
    for (const QString &linha : linhas) {
        if (NomeLinha(linha).compare(nome, Qt::CaseInsensitive) == 0)
            return linha.mid(linha.indexOf(QLatin1Char('=')) + 1).trimmed().toInt();
    }
    return 0;
}

// The description as it stands in the table now, for audit texts. Excluir has to call it before
// its delete.
QString Descricao(int referencial)
{
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select DESCRICAO from UVE_RELATORIOS_ESPECIFICOS where REFERENCIAL = :ID"),
                         {{QStringLiteral("ID"), referencial}})
        .toString()
        .trimmed();
}

} // namespace modeloscertidao

using namespace modeloscertidao;

QString ModuloLayoutsCertidao()
{
    // Trimmed and upper-cased before the comparison, so " kraz" also leads to the IPTU layouts.
    // The list and the inserts both take the module from here, which is why a layout saved by one
    // module shows up in its own list.
    const QString modulo = Info.Modulo.trimmed().toUpper();
    return modulo == QStringLiteral("KRAZ") ? QStringLiteral("IPTU") : modulo;
}

QList<TTipoDocumentoCertidao> TiposDocumentoCertidao(bool numeracao)
{
    // The entry with id 0 goes in before the query's rows, so it stays on top whatever the
    // descriptions are. LinhasLayoutCertidao writes no TipoRel or FiltroRel line for 0, and a
    // missing line reads back as 0, so this choice survives a save.
    QList<TTipoDocumentoCertidao> tipos{{0, numeracao ? QStringLiteral("<Nenhum>") : QStringLiteral("<Todos>")}};
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(numeracao ? QStringLiteral("select REFERENCIAL, DESCRICAO from UVE_DOCUMENTOS_TIPO order by DESCRICAO")
                                : QStringLiteral("select REFERENCIAL, DESCRICAO from UVE_DOCUMENTOS_TIPO where TABELA = 2 "
                                                 "order by DESCRICAO"));
    consulta.Executar();
    while (consulta.Proximo())
        tipos.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString().trimmed()});
    return tipos;
}

void AbrirLayoutsCertidao(TConjuntoDados &lista, bool inativos)
{
    lista.Fechar();
    // The fields are declared on the first call only; opening the list again, for instance to show
    // inactive layouts too, keeps them and changes just the statement.
    if (lista.Campos().isEmpty()) {
        lista.AdicionarCampo(NovoCampo(QStringLiteral("REFERENCIAL"), QMetaType::Int, QStringLiteral("Código"), true, 0, 8));
        lista.AdicionarCampo(NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Descrição"), true, 40, 40));
        lista.AdicionarCampo(NovoCampo(QStringLiteral("PARAMETROS"), QMetaType::QString, QString(), false));
        lista.AdicionarCampo(NovoCampo(QStringLiteral("APLICACAO"), QMetaType::QString, QString(), false));
        lista.AdicionarCampo(NovoCampo(QStringLiteral("ST_RELATORIO"), QMetaType::Int, QString(), false));
    }
    lista.DefinirConexao(AliasPadrao);
    lista.DefinirCamposChave(QStringLiteral("REFERENCIAL"));
    // A null ST_RELATORIO counts as active, the same reading AlternarAtivo uses. REFERENCIAL
    // breaks ties, so layouts with equal descriptions keep a steady order.
    lista.DefinirSQL(QStringLiteral("select REFERENCIAL, DESCRICAO, PARAMETROS, APLICACAO, ST_RELATORIO "
                                    "from UVE_RELATORIOS_ESPECIFICOS where MODULO = :MODULO and TIPO = :TIPO%1 "
                                    "order by DESCRICAO, REFERENCIAL")
                         .arg(inativos ? QString() : QStringLiteral(" and coalesce(ST_RELATORIO, 1) = 1")));
    lista.DefinirParametro(QStringLiteral("MODULO"), ModuloLayoutsCertidao());
    lista.DefinirParametro(QStringLiteral("TIPO"), TipoLayoutCertidaoDebitos);
    lista.Abrir();
}

TLayoutCertidao LerLayoutCertidao(int referencial)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select DESCRICAO, APLICACAO, PARAMETROS from UVE_RELATORIOS_ESPECIFICOS "
                                     "where REFERENCIAL = :ID"));
    consulta.Vincular(QStringLiteral("ID"), referencial);
    consulta.Executar();
    // The row may have been deleted since the list was opened; this raises an error instead of
    // handing back an empty layout, whose key 0 would make Salvar insert a new one.
    if (!consulta.Proximo())
        throw EKoltErro(QStringLiteral("O layout %1 não existe mais.").arg(referencial));
    TLayoutCertidao l;
    l.Referencial = referencial;
    l.Descricao = consulta.Valor(0).toString().trimmed();
    // Kept apart from Descricao because the user edits that one, while the audit line of an edit
    // names the layout as it was before.
    l.DescricaoOriginal = l.Descricao;
    l.Aplicacao = consulta.Valor(1).toString();
    // The Modulo, TipoRel and FiltroRel lines stay in Parametros as well. From here on the three
    // number fields are the ones that count: Salvar drops the old lines and writes new ones from
    // the fields.
    l.Parametros = Linhas(consulta.Valor(2).toString());
    l.Modulo = ValorLinha(l.Parametros, QStringLiteral("Modulo"));
    l.TipoRel = ValorLinha(l.Parametros, QStringLiteral("TipoRel"));
    l.FiltroRel = ValorLinha(l.Parametros, QStringLiteral("FiltroRel"));
    return l;
}

// Rebuilds the lines from the three numbers, moving them to the end. {"modulo=1", "Titulo=X",
// "TipoRel=4"} with 2, 0 and 7 gives {"Titulo=X", "Modulo=2", "FiltroRel=7"}. Names are matched as
// ValorLinha matches them, without regard to case, so no older spelling is left in front of the
// new line to be read first.
QStringList LinhasLayoutCertidao(const QStringList &linhas, int modulo, int tipoRel, int filtroRel)
{
    static const QStringList nossas{QStringLiteral("Modulo"), QStringLiteral("TipoRel"), QStringLiteral("FiltroRel")};
    QStringList r;
    for (const QString &linha : linhas) {
        if (!nossas.contains(NomeLinha(linha), Qt::CaseInsensitive))
            r.append(linha);
    }
    r.append(QStringLiteral("Modulo=%1").arg(modulo));
    if (tipoRel > 0)
        r.append(QStringLiteral("TipoRel=%1").arg(tipoRel));
    if (filtroRel > 0)
        r.append(QStringLiteral("FiltroRel=%1").arg(filtroRel));
    return r;
}

// Inserts or updates, depending on whether the layout has a key yet. The layout passed in changes
// only after the commit, so a refusal or a database error leaves the user's edit as it was, and a
// new layout still counts as new when the save is tried again.
int ModelosCertidao::Salvar(TLayoutCertidao &l)
{
    // Trimmed before the cut, so leading spaces use up none of the 40 characters; a description of
    // spaces alone ends up empty and is refused before the transaction opens.
    const QString descricao = l.Descricao.trimmed().left(40);
    if (descricao.isEmpty())
        throw ERecusa(QStringLiteral("Salvar Layout de Certidão"), LayoutSemDescricao());
    const QStringList linhas = LinhasLayoutCertidao(l.Parametros, l.Modulo, l.TipoRel, l.FiltroRel);
    TTransacao transacao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    int referencial = l.Referencial;
    if (l.Novo()) {
        // Drawn inside the transaction that inserts the row, so that key and row belong to the
        // same unit of work.
        referencial = ProximoNumeroTravado(AliasPadrao, QStringLiteral("UVE_RELATORIOS_ESPECIFICOS"),
                                           QStringLiteral("REFERENCIAL"), false, QString());
        consulta.Preparar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, "
                                         "APLICACAO, PARAMETROS, ST_RELATORIO) values (:ID, :MODULO, :TIPO, :DESCRICAO, "
                                         ":APLICACAO, :PARAMETROS, 1)"));
        // Bound only for a new row: the update statement has no :MODULO, and an edited layout
        // keeps the module and the ST_RELATORIO it has.
        consulta.Vincular(QStringLiteral("MODULO"), ModuloLayoutsCertidao());
    } else {
        consulta.Preparar(QStringLiteral("update UVE_RELATORIOS_ESPECIFICOS set TIPO = :TIPO, DESCRICAO = :DESCRICAO, "
                                         "APLICACAO = :APLICACAO, PARAMETROS = :PARAMETROS where REFERENCIAL = :ID"));
    }
    consulta.Vincular(QStringLiteral("ID"), referencial);
    consulta.Vincular(QStringLiteral("TIPO"), TipoLayoutCertidaoDebitos);
    consulta.Vincular(QStringLiteral("DESCRICAO"), descricao);
    consulta.Vincular(QStringLiteral("APLICACAO"), TextoOuNulo(l.Aplicacao));
    consulta.Vincular(QStringLiteral("PARAMETROS"), linhas.join(QStringLiteral("\r\n")));
    consulta.ExecutarUmaLinha();
    // Novo() still tells an insert from an edit here because l.Referencial is set only further
    // down; setting it earlier would log an insert as a change. The shared "o Layout " completes
    // both verbs: "Inseriu o Layout X" and "Alterou o nome do Layout X".
    AuditarAcessoNoPrograma(ChavesAuditoria, (l.Novo() ? QStringLiteral("Inseriu ") : QStringLiteral("Alterou o nome d"))
                                                 + QStringLiteral("o Layout ")
                                                 + (l.Novo() ? descricao : l.DescricaoOriginal));
    transacao.Confirmar();
    l.Referencial = referencial;
    l.Descricao = descricao;
    l.Parametros = linhas;
    return referencial;
}

void ModelosCertidao::Excluir(int referencial)
{
    TTransacao transacao(AliasPadrao);
    // Read before the delete, since the audit line names a row that no longer exists by then.
    const QString descricao = Descricao(referencial);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("delete from UVE_RELATORIOS_ESPECIFICOS where REFERENCIAL = :ID"));
    consulta.Vincular(QStringLiteral("ID"), referencial);
    consulta.ExecutarUmaLinha();
    AuditarAcessoNoPrograma(ChavesAuditoria, QStringLiteral("Excluiu o Layout ") + descricao);
    transacao.Confirmar();
}

void ModelosCertidao::AuditarDesigner(int referencial)
{
    // The designer saves the design elsewhere; this only leaves the audit line and changes no
    // layout row.
    AuditarAcessoNoPrograma(ChavesAuditoria, QStringLiteral("Editou o Layout ") + Descricao(referencial));
}

void ModelosCertidao::AlternarAtivo(int referencial)
{
    TTransacao transacao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    // The statement flips the value itself, without a read beforehand: 1 and null become 0, 0
    // becomes 1. Null goes to 0 because the list shows such a row as active.
    consulta.Preparar(QStringLiteral("update UVE_RELATORIOS_ESPECIFICOS set ST_RELATORIO = "
                                     "case when coalesce(ST_RELATORIO, 1) = 0 then 1 else 0 end where REFERENCIAL = :ID"));
    consulta.Vincular(QStringLiteral("ID"), referencial);
    consulta.ExecutarUmaLinha();
    transacao.Confirmar();
}

namespace modeloscertidao {

// A new active certificate layout under the certificate's module.
int Inserir(const QString &descricao, const QVariant &aplicacao, const QVariant &relatorio)
{
    // Shared end of Copiar and Importar, which differ only in where the design comes from. Both
    // have their data in hand before the transaction opens here.
    TTransacao transacao(AliasPadrao);
    const int referencial = ProximoNumeroTravado(AliasPadrao, QStringLiteral("UVE_RELATORIOS_ESPECIFICOS"),
                                                 QStringLiteral("REFERENCIAL"), false, QString());
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, "
                                     "APLICACAO, RELATORIO, ST_RELATORIO) values (:ID, :MODULO, :TIPO, :DESCRICAO, "
                                     ":APLICACAO, :RELATORIO, 1)"));
    consulta.Vincular(QStringLiteral("ID"), referencial);
    consulta.Vincular(QStringLiteral("MODULO"), ModuloLayoutsCertidao());
    consulta.Vincular(QStringLiteral("TIPO"), TipoLayoutCertidaoDebitos);
    // The cut matters for copies: "Cópia de " takes 9 characters, so 31 are left for the original
    // description.
    consulta.Vincular(QStringLiteral("DESCRICAO"), descricao.left(40));
    consulta.Vincular(QStringLiteral("APLICACAO"), aplicacao);
    consulta.Vincular(QStringLiteral("RELATORIO"), relatorio);
    consulta.Executar();
    transacao.Confirmar();
    return referencial;
}

} // namespace modeloscertidao

int ModelosCertidao::Copiar(int referencial)
{
    TConsulta origem(AliasPadrao);
    origem.Preparar(QStringLiteral("select DESCRICAO, APLICACAO, RELATORIO from UVE_RELATORIOS_ESPECIFICOS "
                                   "where REFERENCIAL = :ID"));
    origem.Vincular(QStringLiteral("ID"), referencial);
    origem.Executar();
    if (!origem.Proximo())
        throw EKoltErro(QStringLiteral("O layout %1 não existe mais.").arg(referencial));
    // Application text and design are passed on as the values read, without conversion to text, so
    // the design's bytes are not altered.
    return Inserir(QStringLiteral("Cópia de ") + origem.Valor(0).toString().trimmed(), origem.Valor(1), origem.Valor(2));
}

int ModelosCertidao::Importar(const QString &arquivo)
{
    // Read before Inserir is called, so a refused file uses up no key and leaves no row.
    const QByteArray design = LerArquivoExterno(arquivo, TamanhoMaximoLayout, QStringLiteral("arquivos de layout"));
    // The first variant is a null of text type: an imported layout has no application text, yet
    // the parameter still carries its type.
    return Inserir(NomeImportacao(arquivo), QVariant(QMetaType::fromType<QString>()), design);
}

// ---- The inscription list and the debtors

QList<TCampoFiltroCertidao> CamposFiltroInscricoesCertidao(TSistemaCertidao sistema)
{
    // The prefixes a, p and j are the table aliases in the statements of ListarInscricoesCertidao,
    // where the composed condition ends up. Renaming an alias or dropping a join there breaks the
    // filter here.
    switch (sistema) {
    case TSistemaCertidao::Imobiliario:
        return {{QStringLiteral("a.I000"), QStringLiteral("Sigla"), u'C', 20},
                {QStringLiteral("p.NOME_RAZAO"), QStringLiteral("Contribuinte"), u'C', 100}};
    case TSistemaCertidao::Mobiliario:
        return {{QStringLiteral("a.M000"), QStringLiteral("Inscrição"), u'C', 20},
                {QStringLiteral("p.NOME_RAZAO"), QStringLiteral("Razão Social"), u'C', 100},
                {QStringLiteral("j.FANTASIA"), QStringLiteral("Nome Fantasia"), u'C', 80}};
    case TSistemaCertidao::Pessoas:
        return {{QStringLiteral("a.ID_PESSOA"), QStringLiteral("Código Pessoa"), u'N', 9},
                {QStringLiteral("a.NOME_RAZAO"), QStringLiteral("Nome"), u'C', 100},
                {QStringLiteral("(case when a.ID_PESSOA_JURIDICA is null then 0 else 1 end)"),
                 QStringLiteral("Tipo de Personalidade"), u'N', 1},
                {QStringLiteral("a.FONE1"), QStringLiteral("Telefone"), u'C', 22},
                {QStringLiteral("a.FAX"), QStringLiteral("Fax"), u'C', 22},
                {QStringLiteral("a.EMAIL"), QStringLiteral("E-mail"), u'C', 100}};
    default:
        return {};
    }
}

void ListarInscricoesCertidao(TConjuntoDados &lista, TSistemaCertidao sistema, const QString &valor, bool todas,
                              const QString &condicao)
{
    // With todas, the composer's condition (or none) in place of the value.
    const QString filtroTodas =
        condicao.trimmed().isEmpty() ? QString() : QStringLiteral(" where (") + condicao + QStringLiteral(")");
    lista.Fechar();
    // Each kind returns other columns, so the fields of the previous search must go; a property
    // list would otherwise keep the trade name of a business search.
    lista.RemoverCampos();
    lista.DefinirConexao(AliasPadrao);
    QString sql;
    QList<std::pair<QString, QString>> rotulos;
    switch (sistema) {
    case TSistemaCertidao::Imobiliario:
        // The filter is put in by a single arg call, which does not scan the inserted text again,
        // so a condition such as like '%1%' arrives unchanged. The left join keeps properties
        // whose holder has no person row.
        sql = QStringLiteral("select a.I000 as CHAVE_BUSCA, p.NOME_RAZAO as CONTRIBUINTE, a.REFERENCIAL from DRYX_IMOVEIS a "
                             "left join ROJ_PESSOA p on p.ID_PESSOA = a.I001%1 order by a.I000, a.REFERENCIAL")
                  .arg(todas ? filtroTodas : QStringLiteral(" where (a.I000 = :VALOR)"));
        rotulos = {{QStringLiteral("CHAVE_BUSCA"), QStringLiteral("Sigla")},
                   {QStringLiteral("CONTRIBUINTE"), QStringLiteral("Contrubuinte")}};
        break;
    case TSistemaCertidao::Mobiliario:
        // The trade name is the holder's, as the certificate's base row
        // carries it.
        sql = QStringLiteral("select a.M000 as CHAVE_BUSCA, p.NOME_RAZAO as RAZAO_SOCIAL, j.FANTASIA as NOME_FANTASIA, "
                             "a.REFERENCIAL from DRYX_MOBILIARIO a left join ROJ_PESSOA p on p.ID_PESSOA = a.M001 "
                             "left join ROJ_PESSOA_JURIDICA j on j.ID_PESSOA_JURIDICA = p.ID_PESSOA_JURIDICA%1 "
                             "order by a.M000, a.REFERENCIAL")
                  .arg(todas ? filtroTodas : QStringLiteral(" where (a.M000 = :VALOR)"));
        rotulos = {{QStringLiteral("CHAVE_BUSCA"), QStringLiteral("Inscrição")},
                   {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social")},
                   {QStringLiteral("NOME_FANTASIA"), QStringLiteral("Nome Fantasia")}};
        break;
    case TSistemaCertidao::Pessoas:
        // The key is cast to text so that CHAVE_BUSCA is text for a person too, while the ordering
        // uses the numeric column: 9 comes before 10, which text order would reverse.
        sql = QStringLiteral("select cast(a.ID_PESSOA as varchar(20)) as CHAVE_BUSCA, a.NOME_RAZAO as CONTRIBUINTE, "
                             "a.ID_PESSOA as REFERENCIAL from ROJ_PESSOA a%1 order by a.ID_PESSOA")
                  .arg(todas ? filtroTodas : QStringLiteral(" where (a.ID_PESSOA = :VALOR)"));
        rotulos = {{QStringLiteral("CHAVE_BUSCA"), QStringLiteral("Código Contribuinte")},
                   {QStringLiteral("CONTRIBUINTE"), QStringLiteral("Nome Contribuinte")}};
        break;
    default:
        // No kind chosen: the list stays closed and without fields.
        return;
    }
    lista.DefinirSQL(sql);
    if (!todas) {
        const QString v = valor.trimmed();
        if (sistema == TSistemaCertidao::Pessoas) {
            static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,9}$"));
            // The person key is numeric, so the typed text is checked first. Nine digits always
            // fit an int (999999999 is below 2147483647); "12a" or a longer number binds -1 in
            // place of a key.
            lista.DefinirParametro(QStringLiteral("VALOR"), digitos.match(v).hasMatch() ? v.toInt() : -1);
        } else {
            lista.DefinirParametro(QStringLiteral("VALOR"), v);
        }
    }
    lista.Abrir();
    // Set after opening, because no fields were declared above and the captions need the fields of
    // the opened query.
    for (const auto &[campo, rotulo] : rotulos)
        lista.DefinirRotulo(campo, rotulo);
}

QList<std::pair<int, QString>> DevedoresInscricaoCertidao(const QString &inscricao)
{
    QList<std::pair<int, QString>> devedores;
    TConsulta consulta(AliasPadrao);
    // Ordering by position, name and then key, sorts on the selected columns themselves, as
    // distinct requires. A debtor without a person row stays in the result with an empty name.
    consulta.Preparar(QStringLiteral("select distinct c.D011, p.NOME_RAZAO from KOLT_LDIVIDA c "
                                     "left join ROJ_PESSOA p on p.ID_PESSOA = c.D011 where c.D019 = :INSCRICAO "
                                     "order by 2, 1"));
    consulta.Vincular(QStringLiteral("INSCRICAO"), inscricao.trimmed());
    consulta.Executar();
    while (consulta.Proximo())
        devedores.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString().trimmed()});
    return devedores;
}

bool ContribuicaoInstaladaCertidao()
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(1) from UVE_MODULOS where MODULO = 'BLQ'"), {}).toInt() > 0;
}

void ListarCertidoesDaInscricao(TConjuntoDados &lista, int referencia)
{
    lista.Fechar();
    lista.RemoverCampos();
    lista.AdicionarCampo(NovoCampo(QStringLiteral("NUMERO"), QMetaType::Int, QStringLiteral("Número")));
    lista.AdicionarCampo(NovoCampo(QStringLiteral("ANO"), QMetaType::QString, QStringLiteral("Ano"), true, 4, 6));
    lista.AdicionarCampo(NovoCampo(QStringLiteral("DATA"), QMetaType::QDateTime, QStringLiteral("Data")));
    lista.AdicionarCampo(NovoCampo(QStringLiteral("USUARIO"), QMetaType::QString, QStringLiteral("Usuário"), true, 0, 40));
    lista.AdicionarCampo(NovoCampo(QStringLiteral("REFERENCIAL"), QMetaType::Int, QString(), false));
    lista.AdicionarCampo(NovoCampo(QStringLiteral("TEM_DOCUMENTO"), QMetaType::Int, QString(), false));
    lista.DefinirConexao(AliasPadrao);
    // Only whether a document is stored is fetched, not the document, which keeps the list light.
    // REFERENCIAL settles the order of certificates with the same date.
    lista.DefinirSQL(QStringLiteral(
        "select DE.NUMERO, DE.ANO, DE.DATA, U.NOME_COMPLETO as USUARIO, DE.REFERENCIAL, "
        "case when DE.DOCUMENTO is null then 0 else 1 end as TEM_DOCUMENTO from UVE_DOCUMENTOS_EMISSAO DE "
        "left join UVE_USUARIOS U on U.CODIGO_USUARIO = DE.USUARIO where DE.REF_ORIGEM = :ORIGEM "
        "order by DE.DATA desc, DE.REFERENCIAL desc"));
    // Key 0 means no inscription, so -1 is bound in its place; rows stored with origin 0 would
    // otherwise be listed as if they belonged to it.
    lista.DefinirParametro(QStringLiteral("ORIGEM"), referencia == 0 ? -1 : referencia);
    lista.Abrir();
}
