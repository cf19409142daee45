/*
 * Lists, edits and audits the rows of UVE_RELATORIOS_ESPECIFICOS and works out what the frame
 * shows for them. An edit starts with Novo or Editar, which hand out a TLayoutEdicao detached from
 * the database, and ends with Salvar, which writes it and puts the final key and description back
 * into it. In between PARAMETROS is a list of lines: gerlay_Linhas splits the stored text and
 * gerlay_Texto joins it again. Row changes run inside a TTransacao and reach Confirmar last, so an
 * exception on the way skips it. The module and the clerk come from the global Info.
 */
#include "GerenciaLayouts.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "Info.h"
#include "RelatoriosEspecificos.h"
#include "UsuariosPermitidos.h"

#include <QRegularExpression>

#include <optional>

namespace {

const QString gerlay_Tabela = QStringLiteral("UVE_RELATORIOS_ESPECIFICOS");

// The lines of a PARAMETROS text; the line break the suite's other modules
// leave at its end makes no line.
QStringList gerlay_Linhas(const QString &texto)
{
    // CR LF stands first in the pattern so that it counts as one break; otherwise each would add
    // an empty line between two parameters.
    QStringList linhas = texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // Splitting an empty text gives one empty string, so this also turns an empty PARAMETROS into
    // an empty list. Just one trailing line goes: "A=1", break, break still gives "A=1" and an
    // empty line.
    if (!linhas.isEmpty() && linhas.constLast().isEmpty())
        linhas.removeLast();
    return linhas;
}

// The text stored for the lines, with the line breaks the suite writes.
QVariant gerlay_Texto(const QStringList &linhas)
{
    return TextoOuNulo(linhas.join(QStringLiteral("\r\n")));
}

// The name of a "name=value" line.
QString gerlay_NomeLinha(const QString &linha)
{
    // A line without "=" is its own name. Trimming makes "TipoRel = 3" yield "TipoRel".
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    return (igual < 0 ? linha : linha.left(igual)).trimmed();
}

} // namespace

// ---- The options menu

TOpcoesLayout OpcoesLayout(bool linhas, int stRelatorio, int tipo)
{
    TOpcoesLayout o;
    o.Copiar = linhas;
    // The condition covers both tests, so with no row selected the text is "Inativar" whatever
    // stRelatorio holds.
    o.TextoAtivacao = linhas && stRelatorio == 0 ? QStringLiteral("Reativar") : QStringLiteral("Inativar");
    o.DefinirTipoVisivel = linhas && tipo == TipoLayoutCertidao;
    o.DefinirTipo = linhas;
    return o;
}

// ---- Tributes

bool TributosVisiveis(int tipo)
{
    return tipo == 2 || tipo == 9 || tipo == 10;
}

QList<TTributoLayout> TributosDoModulo()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("SELECT TRIBUTO, DESCRICAO, ST_TRIBUTO FROM ZEQ_TRIBUTOS "
                                     "WHERE MODULO = :MODULO ORDER BY TRIBUTO"));
    consulta.Vincular(QStringLiteral("MODULO"), Info.Modulo);
    consulta.Executar();
    QList<TTributoLayout> tributos;
    while (consulta.Proximo()) {
        const QString codigo = consulta.Valor(0).toString();
        // Columns are read by position, so the order of the select list matters. A null ST_TRIBUTO
        // converts to 0 and leaves the tribute disabled.
        tributos.append({codigo, QStringLiteral("%1 - %2").arg(codigo, consulta.Valor(1).toString()),
                         consulta.Valor(2).toInt() == 1});
    }
    return tributos;
}

bool TributoMarcado(const QString &codigo, const QString &tributos)
{
    // The quotes are part of the search, so a code matches a whole quoted item: 01 is found in
    // '01','07' but not in '101'. An empty code is refused first, as it would search for two
    // adjacent quotes.
    return !codigo.isEmpty() && tributos.contains(QLatin1Char('\'') + codigo.left(2) + QLatin1Char('\''));
}

// ---- The list

QString SQLListaLayouts(const TDialeto &dialeto, bool administrador)
{
    return QStringLiteral("select REFERENCIAL, MODULO, TIPO, DESCRICAO, PARAMETROS, APLICACAO, PADRAO, "
                          "ULTIMA_IMPRESSAO, NUMERO_IMPRESSAO, ST_RELATORIO "
                          "from UVE_RELATORIOS_ESPECIFICOS "
                          "where MODULO = :xModulo and TIPO = :xTipo and coalesce(ST_RELATORIO, 1) >= :st_relatorio")
           + CondicaoUsuariosPermitidos(dialeto, administrador) + QStringLiteral(" order by DESCRICAO");
}

void GarantirCampoUsuariosLayouts()
{
    CreateTableField(AliasPadrao, gerlay_Tabela, QStringLiteral("XML_USUARIOS"),
                     TDialeto::DaConexao(AliasPadrao).TipoTextoLongo());
}

void AbrirListaLayouts(TConjuntoDados &lista, int tipo, bool exibirInativos)
{
    lista.Fechar();
    lista.DefinirConexao(AliasPadrao);
    lista.DefinirSQL(SQLListaLayouts(TDialeto::DaConexao(AliasPadrao), Info.SysAdmin));
    lista.DefinirCamposChave(QStringLiteral("REFERENCIAL"));
    lista.DefinirParametro(QStringLiteral("xModulo"), Info.Modulo);
    lista.DefinirParametro(QStringLiteral("xTipo"), tipo);
    // The value is a lower bound: 0 lets inactive and active rows through, 1 only those with
    // ST_RELATORIO of at least 1, nulls included because the statement reads them as 1.
    lista.DefinirParametro(QStringLiteral("st_relatorio"), exibirInativos ? 0 : 1);
    lista.DefinirParametro(QStringLiteral("PADRAO_USUARIO"), PadraoUsuarioPermitido(Info.Codigo_Usuario));
    try {
        lista.Abrir();
    } catch (const EBancoDados &) {
        // A database older than the print counters: they are added, and
        // the list is read once more.
        CriarCamposContador();
        // The statement and parameters set above are still in place, so opening again is enough.
        // This call is outside the try block, so its exception is not caught here.
        lista.Abrir();
    }
}

// ---- The parameters text

QStringList MesclarParametros(const QStringList &userPar, const QStringList &parametros)
{
    // The edited lines are taken as they come, and the UserPar lines of the working copy are
    // dropped as their older state. With "UserPar1=b" edited and "UserPar1=a", "TipoRel=3" in the
    // copy, the result is "UserPar1=b", "TipoRel=3". The prefix test is case-sensitive.
    QStringList resultado = userPar;
    for (const QString &linha : parametros) {
        if (!linha.startsWith(QStringLiteral("UserPar")))
            resultado.append(linha);
    }
    return resultado;
}

QStringList DefinirTipoRel(const QStringList &parametros, int idTipo)
{
    QStringList resultado;
    for (const QString &linha : parametros) {
        // Comparing the name alone, in any case, also removes duplicates, so exactly one TipoRel
        // line remains, at the end. With id 7, "tiporel=3", "Tributos='01'" becomes
        // "Tributos='01'", "TipoRel=7".
        if (gerlay_NomeLinha(linha).compare(QStringLiteral("TipoRel"), Qt::CaseInsensitive) != 0)
            resultado.append(linha);
    }
    resultado.append(QStringLiteral("TipoRel=%1").arg(idTipo));
    return resultado;
}

// ---- Changes of a layout row

TGerenciaLayouts::TGerenciaLayouts(int tipo, const QString &chave)
    : FTipo(tipo),
      FChave(chave)
{
}

TLayoutEdicao TGerenciaLayouts::Novo() const
{
    return TLayoutEdicao();
}

TLayoutEdicao TGerenciaLayouts::Editar(int referencial) const
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select DESCRICAO, APLICACAO, PARAMETROS from UVE_RELATORIOS_ESPECIFICOS "
                                     "where REFERENCIAL = :REFERENCIAL"));
    consulta.Vincular(QStringLiteral("REFERENCIAL"), referencial);
    consulta.Executar();
    if (!consulta.Proximo())
        throw EKoltErro(QStringLiteral("O layout %1 não existe mais.").arg(referencial));
    TLayoutEdicao edicao;
    edicao.Referencial = referencial;
    edicao.Descricao = TextoDoCampo(consulta.Valor(0)).trimmed();
    edicao.Aplicacao = TextoDoCampo(consulta.Valor(1));
    edicao.Parametros = gerlay_Linhas(TextoDoCampo(consulta.Valor(2)));
    // Kept apart from Descricao, which the clerk may change, because the audit line of an
    // alteration names the layout by its former description.
    edicao.DescricaoOriginal = edicao.Descricao;
    return edicao;
}

QString LayoutSemDescricao()
{
    return QStringLiteral("Especificar uma Descrição para o Relatório");
}

void TGerenciaLayouts::Salvar(TLayoutEdicao &edicao) const
{
    if (edicao.Descricao.trimmed().isEmpty())
        throw EKoltErro(LayoutSemDescricao());
    // The description is trimmed before it is cut to 40 characters, so leading blanks use up none
    // of them.
    const QString descricao = edicao.Descricao.trimmed().left(40);
    TTransacao transacao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    // The key stays in a local variable until the commit: edicao.Novo() tests edicao.Referencial,
    // and setting that earlier would make an insert be audited as an alteration. A failed save
    // also leaves the caller's edit as it was, still new if it was new.
    int referencial = edicao.Referencial;
    if (edicao.Novo()) {
        // The number is taken inside the transaction that inserts the row under it.
        referencial = ProximoNumeroTravado(AliasPadrao, gerlay_Tabela, QStringLiteral("REFERENCIAL"), false, QString());
        consulta.Preparar(QStringLiteral(
            "insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, APLICACAO, PARAMETROS, "
            "ST_RELATORIO) values (:REFERENCIAL, :MODULO, :TIPO, :DESCRICAO, :APLICACAO, :PARAMETROS, 1)"));
        // Bound here alone because the update has no :MODULO; an edited row keeps its module and
        // its ST_RELATORIO. The bindings below serve both statements.
        consulta.Vincular(QStringLiteral("MODULO"), Info.Modulo);
    } else {
        consulta.Preparar(QStringLiteral(
            "update UVE_RELATORIOS_ESPECIFICOS set TIPO = :TIPO, DESCRICAO = :DESCRICAO, APLICACAO = :APLICACAO, "
            "PARAMETROS = :PARAMETROS where REFERENCIAL = :REFERENCIAL"));
    }
    consulta.Vincular(QStringLiteral("REFERENCIAL"), referencial);
    // The update writes TIPO too, so an edited row takes the kind this object was built with.
    consulta.Vincular(QStringLiteral("TIPO"), FTipo);
    consulta.Vincular(QStringLiteral("DESCRICAO"), descricao);
    consulta.Vincular(QStringLiteral("APLICACAO"), TextoOuNulo(edicao.Aplicacao));
    consulta.Vincular(QStringLiteral("PARAMETROS"), gerlay_Texto(edicao.Parametros));
    consulta.ExecutarUmaLinha();
    // Written before Confirmar so that the change and its audit line are confirmed together.
    Auditar(edicao.Novo() ? QStringLiteral("Inseriu o Layout ") + descricao
                          : QStringLiteral("Alterou o Layout ") + edicao.DescricaoOriginal);
    transacao.Confirmar();
    edicao.Referencial = referencial;
    edicao.Descricao = descricao;
}

void TGerenciaLayouts::Excluir(int referencial, const QString &descricao) const
{
    TTransacao transacao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("delete from UVE_RELATORIOS_ESPECIFICOS where REFERENCIAL = :REFERENCIAL"));
    consulta.Vincular(QStringLiteral("REFERENCIAL"), referencial);
    consulta.ExecutarUmaLinha();
    // The description comes from the caller, since the row that held it has just been deleted.
    Auditar(QStringLiteral("Deletou o Layout ") + descricao.trimmed());
    transacao.Confirmar();
}

void TGerenciaLayouts::AuditarDesigner(const QString &descricao) const
{
    // No layout row changes here, so there is no transaction to open around the line.
    Auditar(QStringLiteral("Editou o Layout ") + descricao.trimmed());
}

void TGerenciaLayouts::AlternarAtivo(int referencial) const
{
    TTransacao transacao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    // The new state is computed by the database from the stored one, so the caller's view of the
    // row plays no part. A null counts as active: it becomes 0, and the next call makes it 1.
    consulta.Preparar(QStringLiteral("update UVE_RELATORIOS_ESPECIFICOS "
                                     "set ST_RELATORIO = case when coalesce(ST_RELATORIO, 1) = 0 then 1 else 0 end "
                                     "where REFERENCIAL = :REFERENCIAL"));
    consulta.Vincular(QStringLiteral("REFERENCIAL"), referencial);
    consulta.ExecutarUmaLinha();
    transacao.Confirmar();
}

void TGerenciaLayouts::GravarTipoRel(int referencial, int idTipo) const
{
    TTransacao transacao(AliasPadrao);
    // Read and written under the row's lock, so that a parameter another
    // clerk saves meanwhile is not lost.
    const std::optional<QVariantList> linha =
        TravarLinha(AliasPadrao, gerlay_Tabela, {QStringLiteral("PARAMETROS")},
                    {{QStringLiteral("REFERENCIAL"), referencial}});
    // No value means that no row with this key was there to lock; leaving here changes nothing.
    if (!linha)
        throw EKoltErro(QStringLiteral("O layout %1 não existe mais.").arg(referencial));
    // The lines come from the row just locked, not from a TLayoutEdicao, so an edit open in the
    // frame neither supplies nor receives this TipoRel.
    const QStringList parametros = DefinirTipoRel(gerlay_Linhas(TextoDoCampo(linha->value(0))), idTipo);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("update UVE_RELATORIOS_ESPECIFICOS set PARAMETROS = :PARAMETROS "
                                     "where REFERENCIAL = :REFERENCIAL"));
    consulta.Vincular(QStringLiteral("PARAMETROS"), gerlay_Texto(parametros));
    consulta.Vincular(QStringLiteral("REFERENCIAL"), referencial);
    consulta.ExecutarUmaLinha();
    transacao.Confirmar();
}

QString TGerenciaLayouts::SQLTiposDocumento()
{
    // The aliases give the key and the description the column names id and tipo.
    return QStringLiteral("select referencial as id, descricao as tipo from uve_documentos_tipo where tabela = 0");
}

void TGerenciaLayouts::Auditar(const QString &texto) const
{
    // FChave is passed on exactly as the constructor received it, even when empty.
    AuditarAcessoNoPrograma(FChave, texto);
}
