/*
 * Shows and saves the rows of one sub-dictionary table for one parent record. Preparar comes
 * first: it sets the table, the parent and the clerk's rights that the other methods read, and
 * activates the engine FDic. A change of parent or of situation rebuilds the filter from FRefPai,
 * FAtivos and FInativos and reads the rows again. Writes go through the engine's record data set,
 * then leave an audit line, then refresh the view. Deleting, activating and inactivating share one
 * path, which saves the current row again with another ATIVO.
 */
#include "SubDicionario.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesDataSet.h"
#include "Info.h"

namespace {

const QString subd_TabelaAcesso = QStringLiteral("UVE_DICIONARIO_CADASTROS_ACESSO");
const QString subd_Chave = QStringLiteral("REFERENCIAL");

// The access rows with their four rights. ROJ_SEQUENCIA gives the one row
// the left joins hang on, so the answer has a row even when the
// sub-dictionary lists nobody; DISTINCT folds the rows of the other listed
// users into it.
const QString subd_SQLAcesso = QStringLiteral(
    "SELECT DISTINCT"
    "  CASE WHEN UV.ID_DICIONARIO_CADASTRO IS NULL THEN 0 ELSE 1 END AS TEM_USUARIO,"
    "  CASE WHEN US.CODIGO_USUARIO IS NULL THEN 0 ELSE 1 END AS USUARIO_VALIDO,"
    "  US.AC_NOVO,"
    "  US.AC_EDITAR,"
    "  US.AC_ATIVAR,"
    "  US.AC_EXCLUIR"
    " FROM ROJ_SEQUENCIA SS"
    " LEFT JOIN UVE_DICIONARIO_CADASTROS_ACESSO UV ON (UV.ID_DICIONARIO_CADASTRO = :ID_DICIONARIO_CADASTRO)"
    " LEFT JOIN UVE_DICIONARIO_CADASTROS_ACESSO US ON (US.ID_DICIONARIO_CADASTRO = :ID_DICIONARIO_CADASTRO"
    "   AND US.CODIGO_USUARIO = :CODIGO_USUARIO)"
    " WHERE SS.ID_SEQUENCIA = 1");

// Older access tables list users without rights columns.
const QString subd_SQLAcessoSemDireitos = QStringLiteral(
    "SELECT"
    "  COALESCE((SELECT 1 FROM UVE_DICIONARIO_CADASTROS_ACESSO DCA"
    "    WHERE (DCA.ID_DICIONARIO_CADASTRO = :ID_DICIONARIO_CADASTRO) $$rows(1)$$), 0) AS TEM_USUARIO,"
    "  COALESCE((SELECT 1 FROM UVE_DICIONARIO_CADASTROS_ACESSO DCA"
    "    WHERE (DCA.ID_DICIONARIO_CADASTRO = :ID_DICIONARIO_CADASTRO)"
    "    AND (DCA.CODIGO_USUARIO = :CODIGO_USUARIO) $$rows(1)$$), 0) AS USUARIO_VALIDO"
    " FROM RDB$DATABASE");

const QString subd_SQLCadastro =
    QStringLiteral("select referencial, descricao from uve_dicionario_cadastros where tabela = :TABELA");

bool subd_Um(const TConsulta &consulta, const QString &coluna)
{
    // A null column converts to 0, so a right left null counts as not granted.
    return consulta.Valor(coluna).toInt() == 1;
}

} // namespace

TSubDicionario::TSubDicionario()
{
    FDic.KeyField = subd_Chave;
    FDic.Options = TDicionario_Dados::ddUseFilter;
    FDic.SetCamposAdicionais(QStringLiteral("ATIVO"));
    // Rows are edited through the record data set, and every save keeps
    // the version before it.
    FDic.ComPaginas = true;
}

// ---- Shared rules

QString TSubDicionario::FiltroPadrao(qint64 refPai)
{
    // A version is current while neither stamp is filled, so both must be null. For parent 57 the
    // condition begins "(A.REF_ORIGEM = 57)". The alias A is the one the engine's query has to
    // give the table.
    return QStringLiteral("(A.REF_ORIGEM = %1) AND (A.ID_USUARIO IS NULL) AND (A.DT_ALTERACAO IS NULL)").arg(refPai);
}

// No answer here admits ATIVO 3, which is how a deleted row leaves the view; a null ATIVO matches
// none of them either. With both arguments false the last return gives the inactive rows, a case
// AlternarSituacao prevents by refusing to uncheck the last item.
QString TSubDicionario::CondicaoSituacao(bool ativos, bool inativos)
{
    if (ativos && inativos)
        return QStringLiteral("(A.ATIVO IN (0, 1))");
    if (ativos)
        return QStringLiteral("(A.ATIVO = 1)");
    return QStringLiteral("(A.ATIVO = 0)");
}

QString TSubDicionario::NomeGerador(const QString &tabela)
{
    // For the table OBRAS this gives "DIC_OBRAS_G01". GarantirGerador and Salvar must both take
    // the name from here, or keys would be drawn from a generator nobody created.
    return QStringLiteral("DIC_") + tabela + QStringLiteral("_G01");
}

// A generator that exists is left untouched; only one just created is moved past the keys already
// in the table.
void TSubDicionario::GarantirGerador(const QString &tabela)
{
    const QString gerador = NomeGerador(tabela);
    if (ExisteGenerator(AliasPadrao, gerador))
        return;
    CreateGenerator(AliasPadrao, gerador);
    // The table may hold rows written before the generator existed: new
    // keys start after them.
    AtualizaGenerator(gerador, QStringLiteral("DIC_") + tabela, subd_Chave);
}

TAcessoSubDic TSubDicionario::CheckAcessoUsuario(int idSubDic, int codigoUsuario)
{
    // AC_NOVO stands for the four rights columns: when it is missing, the simpler query runs and
    // none of the four is read.
    const bool comDireitos = ExisteCampo(AliasPadrao, subd_TabelaAcesso, QStringLiteral("AC_NOVO"));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(comDireitos ? subd_SQLAcesso : subd_SQLAcessoSemDireitos);
    consulta.Vincular(QStringLiteral("ID_DICIONARIO_CADASTRO"), idSubDic);
    consulta.Vincular(QStringLiteral("CODIGO_USUARIO"), codigoUsuario);
    consulta.Executar();
    TAcessoSubDic acesso;
    // Without a row the defaults of TAcessoSubDic stand: no restriction and every right.
    if (!consulta.Proximo())
        return acesso;
    acesso.TemAcessoRestrito = subd_Um(consulta, QStringLiteral("TEM_USUARIO"));
    acesso.UsuarioTemAcesso = subd_Um(consulta, QStringLiteral("USUARIO_VALIDO"));
    // The rights are read only when the sub-dictionary lists users; otherwise the defaults stay
    // true. Without rights columns they stay true even for a clerk who is not listed, so
    // UsuarioTemAcesso is what keeps that clerk out in CalcularGerencia.
    if (comDireitos && acesso.TemAcessoRestrito) {
        // For a clerk who is not listed the left join yields null rights, and this flag makes all
        // four false.
        const bool listado = acesso.UsuarioTemAcesso;
        acesso.AcessoNovo = listado && subd_Um(consulta, QStringLiteral("AC_NOVO"));
        acesso.AcessoEditar = listado && subd_Um(consulta, QStringLiteral("AC_EDITAR"));
        acesso.AcessoAtivar = listado && subd_Um(consulta, QStringLiteral("AC_ATIVAR"));
        acesso.AcessoExcluir = listado && subd_Um(consulta, QStringLiteral("AC_EXCLUIR"));
    }
    return acesso;
}

bool TSubDicionario::CalcularGerencia(bool gerenciar, const TAcessoSubDic &acesso)
{
    // Once users are listed, gerenciar no longer counts. With gerenciar true and a clerk who is
    // not listed the result is false; with no users listed the result is gerenciar itself.
    return (gerenciar && !acesso.TemAcessoRestrito) || acesso.UsuarioTemAcesso;
}

QString TSubDicionario::TextoAuditoria(TAcaoSubDic acao, const QString &tabela, qint64 chave)
{
    // Both values go into one call of arg, so a "%2" inside a table name would not be taken for
    // the place of the key.
    const QString k = QString::number(chave);
    switch (acao) {
    case TAcaoSubDic::Inseriu:
        return QStringLiteral("Inseriu no SubDic [%1] o referencial [%2]").arg(tabela, k);
    case TAcaoSubDic::Alterou:
        return QStringLiteral("Alterou no SubDic [%1] o referencial [%2]").arg(tabela, k);
    case TAcaoSubDic::Excluiu:
        return QStringLiteral("Excluiu SubDic [%1] Referencial [%2]").arg(tabela, k);
    case TAcaoSubDic::Inativou:
        return QStringLiteral("Inativou SubDic [%1] Referencial [%2]").arg(tabela, k);
    case TAcaoSubDic::Ativou:
        return QStringLiteral("Ativou SubDic [%1] Referencial [%2]").arg(tabela, k);
    }
    // Reached only by a value outside the enumeration.
    return QString();
}

// ---- Preparing

bool TSubDicionario::Preparar(const QString &tabela, qint64 refPai, bool gerenciar)
{
    FTabela = tabela;
    FRefPai = refPai;
    // The engine is closed before its table and filter change. The order below matters:
    // TabelaDados needs FTabela, GetFiltro needs FRefPai, and CheckAcessoUsuario needs the id that
    // LerCadastro finds.
    FDic.Deactivate();
    FDic.Table = TabelaDados();
    FDic.SetExternalFilter(GetFiltro());
    LerCadastro();
    GarantirGerador(tabela);
    FAcesso = CheckAcessoUsuario(FRefSubDic, Info.Codigo_Usuario);
    FGerencia = CalcularGerencia(gerenciar, FAcesso);
    return FDic.Activate(false);
}

// The caption and the id; a sub-dictionary missing from the catalogue is
// shown under its table's name and lists nobody.
void TSubDicionario::LerCadastro()
{
    // The fallbacks are set before the query, so a table without a catalogue row keeps its own
    // name as caption and the id 0, and a database error does not stop Preparar.
    FDescricao = FTabela;
    FRefSubDic = 0;
    try {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(subd_SQLCadastro);
        consulta.Vincular(QStringLiteral("TABELA"), FTabela);
        consulta.Executar();
        if (consulta.Proximo()) {
            FRefSubDic = consulta.Valor(QStringLiteral("REFERENCIAL")).toInt();
            FDescricao = consulta.Valor(QStringLiteral("DESCRICAO")).toString().trimmed();
        }
    } catch (const EKoltErro &) {
        FDescricao = FTabela;
    }
}

bool TSubDicionario::SubDicOn(qint64 refPai)
{
    if (refPai == FRefPai)
        return false;
    // An edit begun for another parent record does not follow the clerk to
    // this one.
    if (Editando())
        FDic.Cancel();
    // Assigned before GetFiltro, which builds the condition from it.
    FRefPai = refPai;
    FDic.SetExternalFilter(GetFiltro());
    FDic.Refresh();
    return true;
}

QString TSubDicionario::GetFiltro() const
{
    return FiltroPadrao(FRefPai) + QStringLiteral(" AND ") + CondicaoSituacao(FAtivos, FInativos);
}

bool TSubDicionario::AlternarSituacao(bool inativos)
{
    // The reference lets one path toggle either item. From active only, toggling the inactive item
    // shows both; toggling the active one then leaves inactive only, and a further toggle of the
    // inactive item is refused.
    bool &item = inativos ? FInativos : FAtivos;
    const bool outro = inativos ? FAtivos : FInativos;
    if (item && !outro)
        return false;
    item = !item;
    FDic.SetExternalFilter(GetFiltro());
    FDic.Refresh();
    return true;
}

// ---- The rows

bool TSubDicionario::Vazio() const
{
    // A grid that is missing or closed counts as empty, so Editar and the situation changes do
    // nothing before the engine is active.
    const TConjuntoDados *grade = FDic.GridDataSet();
    return !grade || !grade->Ativo() || grade->Vazio();
}

bool TSubDicionario::Editando() const
{
    const TConjuntoDados *registro = FDic.DataSet();
    return registro
           && (registro->Estado() == TEstadoDados::Insercao || registro->Estado() == TEstadoDados::Edicao);
}

bool TSubDicionario::RegistroAtivo() const
{
    // With no current row the answer is true, the same as for a row whose ATIVO is null.
    const TConjuntoDados *registro = FDic.DataSet();
    if (!registro || !registro->Ativo() || registro->Vazio())
        return true;
    const QVariant ativo = registro->Valor(QStringLiteral("ATIVO"));
    return ValorNulo(ativo) || ativo.toInt() != 0;
}

void TSubDicionario::Novo()
{
    // The row must be in insertion before its values can be set. Preparar must have run, since the
    // data set is used without a test.
    FDic.Append();
    TConjuntoDados &registro = *FDic.DataSet();
    registro.DefinirValor(QStringLiteral("REF_ORIGEM"), FRefPai);
    // A new row starts active, or the view of active rows would lose it
    // as soon as it is saved.
    if (ValorNulo(registro.Valor(QStringLiteral("ATIVO"))))
        registro.DefinirValor(QStringLiteral("ATIVO"), 1);
}

void TSubDicionario::Editar()
{
    if (Vazio())
        return;
    FDic.Edit();
}

void TSubDicionario::Cancelar()
{
    FDic.Cancel();
}

qint64 TSubDicionario::Salvar()
{
    if (!Editando())
        return 0;
    TConjuntoDados &registro = *FDic.DataSet();
    // Read before the Post, while the state still tells a new row from an edited one.
    const bool nova = registro.Estado() == TEstadoDados::Insercao;
    // The first version of a row has equal REFERENCIAL and ID_PRINCIPAL. If the save is refused,
    // the key stays in the row and the next attempt uses it instead of drawing another.
    if (ValorNulo(registro.Valor(subd_Chave))) {
        const qint64 chave = getGeneratorValor(NomeGerador(FTabela), 1);
        registro.DefinirValor(subd_Chave, chave);
        registro.DefinirValor(QStringLiteral("ID_PRINCIPAL"), chave);
    }
    // Kept before Post and Refresh, so that the audit line and the result name this row whichever
    // becomes current afterwards. A refused Post throws and skips both the audit and the refresh.
    const qint64 chave = registro.Valor(subd_Chave).toLongLong();
    FDic.Post();
    Auditar(nova ? TAcaoSubDic::Inseriu : TAcaoSubDic::Alterou, chave);
    FDic.Refresh();
    return chave;
}

void TSubDicionario::Excluir()
{
    NovaVersaoComAtivo(3, TAcaoSubDic::Excluiu);
}

void TSubDicionario::AlternarAtivo()
{
    if (RegistroAtivo())
        NovaVersaoComAtivo(0, TAcaoSubDic::Inativou);
    else
        NovaVersaoComAtivo(1, TAcaoSubDic::Ativou);
}

// The row saved again with another situation: the engine keeps the version
// before it. A refused save leaves nothing in edit.
void TSubDicionario::NovaVersaoComAtivo(int ativo, TAcaoSubDic acao)
{
    // An edit in progress blocks the change; otherwise the clerk's unsaved values would be saved
    // along with the new situation.
    if (Vazio() || Editando())
        return;
    const qint64 chave = FDic.DataSet()->Valor(subd_Chave).toLongLong();
    FDic.Edit();
    FDic.DataSet()->DefinirValor(QStringLiteral("ATIVO"), ativo);
    try {
        FDic.Post();
    } catch (const EKoltErro &) {
        // The edit was begun here, not by the clerk, so it is dropped before the error goes on to
        // the caller.
        FDic.Cancel();
        throw;
    }
    Auditar(acao, chave);
    FDic.Refresh();
}

void TSubDicionario::Auditar(TAcaoSubDic acao, qint64 chave) const
{
    AuditarNoPrograma(TextoAuditoria(acao, FTabela, chave));
}
