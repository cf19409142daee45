/*
 * Maintains procedures arranged in groups, loading each level into an in-memory data set and
 * writing changes straight to the tables. A group is known by its code, and a procedure by its
 * group and code together. Rows flow from CarregarGrupos() to CarregarProcedimentos() for one
 * group, and ProcedimentoAtual() turns the current row into a record. Saves pass through
 * proc_GravarUmaLinha(), which turns the expected failures into messages for the clerk. The
 * document text is saved apart from the other fields, and no save or deletion refreshes a loaded
 * data set, so the caller must load it again.
 */
#include "Procedimentos.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"


namespace {

// CarregarGrupos() reads these columns by position, so their order must stay code, then
// description.
const QString proc_SQL_GRUPOS = QStringLiteral(
    "select CODIGO_GRUPO, DESCRICAO from UVE_GRUPO_PROCEDIMENTO order by CODIGO_GRUPO");

// The filter of the list: only active procedures unless all are asked for.
const QString proc_SQL_PROCEDIMENTOS = QStringLiteral(
    "select CODIGO_GRUPO, CODIGO_PROCEDIMENTO, TITULO, RESPONSAVEL, ATIVO, ATUALIZACAO, PROCEDIMENTO "
    "from UVE_PROCEDIMENTOS "
    "where (CODIGO_GRUPO = :CODIGO_GRUPO) %1 "
    "order by CODIGO_PROCEDIMENTO");
// Takes the place of %1 after the group condition, hence the leading "and".
const QString proc_FILTRO_ATIVOS = QStringLiteral(" and ATIVO = 'S'");

const QString proc_MENSAGEM_DUPLICADO = QStringLiteral("Código do Registro já Cadastrado!.");

// Runs a statement that must change one row: a duplicate key is the
// clerk's "already registered", and a changed row that is gone (deleted
// meanwhile) is an error, not silence.
void proc_GravarUmaLinha(TConsulta &consulta)
{
    try {
        // Used by both inserts and updates. An update finds no row when the code it searches for
        // was deleted or renumbered meanwhile.
        consulta.ExecutarUmaLinha();
    } catch (const EFormaResultado &) {
        throw EKoltErro(QStringLiteral("O registro não foi encontrado. Atualize a lista e tente novamente."));
    } catch (const EBancoDados &erro) {
        if (erro.Tipo() == EBancoDados::TTipo::Duplicado)
            throw EKoltErro(proc_MENSAGEM_DUPLICADO);
        // Other database errors go on to the caller with their own type and details.
        throw;
    }
}

// The code typed by the clerk; an empty one is null, which the key
// refuses. The statements cast the parameter: the Firebird driver writes 0
// for a null bound straight to a column that cannot be null.
void proc_VincularCodigo(TConsulta &consulta, int codigo, bool semCodigo)
{
    // The flag, not the number, marks a missing code: 0 with semCodigo false is bound as the real
    // code 0.
    consulta.Vincular(QStringLiteral("CODIGO"), semCodigo ? QVariant(QMetaType(QMetaType::Int)) : QVariant(codigo));
}

} // namespace

void TCadastroProcedimentos::CarregarGrupos(TConjuntoDados &dados)
{
    // The data set is emptied of rows and fields and built anew, so the same one can be loaded
    // repeatedly. The fields and the key are declared before CriarDados(), and rows are added only
    // after it.
    dados.Fechar();
    dados.RemoverCampos();
    dados.AdicionarCampo(NovoCampo(QStringLiteral("CODIGO_GRUPO"), QMetaType::Int, QStringLiteral("Código"), true, 0, 8));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Descrição"),
                                    true, 30, 40));
    dados.DefinirCamposChave(QStringLiteral("CODIGO_GRUPO"));
    dados.CriarDados();

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(proc_SQL_GRUPOS);
    consulta.Executar();
    // The guard lives until the method returns, so it covers the whole fill and the move to the
    // first row.
    const TControlesDesabilitados desabilitados(dados);
    while (consulta.Proximo()) {
        dados.Adicionar();
        dados.DefinirValor(QStringLiteral("CODIGO_GRUPO"), consulta.Valor(0));
        dados.DefinirValor(QStringLiteral("DESCRICAO"), consulta.Valor(1));
        dados.Gravar();
    }
    dados.Primeiro();
}

void TCadastroProcedimentos::CarregarProcedimentos(TConjuntoDados &dados, int grupo, bool todos)
{
    dados.Fechar();
    dados.RemoverCampos();
    dados.AdicionarCampo(NovoCampo(QStringLiteral("CODIGO_GRUPO"), QMetaType::Int, QStringLiteral("Grupo"), false));
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("CODIGO_PROCEDIMENTO"), QMetaType::Int, QStringLiteral("Código"), true, 0, 8));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TITULO"), QMetaType::QString, QStringLiteral("Título"), true, 40, 36));
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("RESPONSAVEL"), QMetaType::QString, QStringLiteral("Responsável"), true, 200, 30));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ATIVO"), QMetaType::QString, QStringLiteral("Ativo"), false, 1));
    // ATIVO_MARCADO and HORA are not columns of the table. The loop below derives them from ATIVO
    // and ATUALIZACAO, so they must be filled here and are not read back when saving.
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ATIVO_MARCADO"), QMetaType::Bool, QStringLiteral("Ativo"), true, 0, 6));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ATUALIZACAO"), QMetaType::QDateTime,
                                    QStringLiteral("Última Atualização"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("HORA"), QMetaType::QString, QStringLiteral("Hora"), false));
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("PROCEDIMENTO"), QMetaType::QString, QStringLiteral("Procedimento"), false));
    // Both codes form the key, because two groups may each have a procedure with the same code.
    dados.DefinirCamposChave(QStringLiteral("CODIGO_GRUPO;CODIGO_PROCEDIMENTO"));
    dados.CriarDados();

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(SQLProcedimentos(todos));
    consulta.Vincular(QStringLiteral("CODIGO_GRUPO"), grupo);
    consulta.Executar();
    const TControlesDesabilitados desabilitados(dados);
    while (consulta.Proximo()) {
        const QString ativo = consulta.Valor(QStringLiteral("ATIVO")).toString();
        const QDateTime atualizacao = consulta.Valor(QStringLiteral("ATUALIZACAO")).toDateTime();
        dados.Adicionar();
        dados.DefinirValor(QStringLiteral("CODIGO_GRUPO"), consulta.Valor(QStringLiteral("CODIGO_GRUPO")));
        dados.DefinirValor(QStringLiteral("CODIGO_PROCEDIMENTO"),
                           consulta.Valor(QStringLiteral("CODIGO_PROCEDIMENTO")));
        dados.DefinirValor(QStringLiteral("TITULO"), consulta.Valor(QStringLiteral("TITULO")));
        dados.DefinirValor(QStringLiteral("RESPONSAVEL"), consulta.Valor(QStringLiteral("RESPONSAVEL")));
        dados.DefinirValor(QStringLiteral("ATIVO"), ativo);
        // Only "S" marks the row; "N", a null or any other text leaves it unmarked.
        dados.DefinirValor(QStringLiteral("ATIVO_MARCADO"), ativo == QLatin1String("S"));
        // A row without a valid date keeps both fields unset instead of showing a made-up date or
        // time. A valid one at five past two in the afternoon gives HORA "14:05:00".
        if (atualizacao.isValid()) {
            dados.DefinirValor(QStringLiteral("ATUALIZACAO"), atualizacao);
            dados.DefinirValor(QStringLiteral("HORA"), atualizacao.time().toString(QStringLiteral("hh:mm:ss")));
        }
        // The document is converted to plain text here, which lets ProcedimentoAtual() read it
        // with a simple toString().
        dados.DefinirValor(QStringLiteral("PROCEDIMENTO"), TextoDoCampo(consulta.Valor(QStringLiteral("PROCEDIMENTO"))));
        dados.Gravar();
    }
    dados.Primeiro();
}

QString TCadastroProcedimentos::SQLProcedimentos(bool todos)
{
    return proc_SQL_PROCEDIMENTOS.arg(todos ? QString() : proc_FILTRO_ATIVOS);
}

// Reads the current row of a data set filled by CarregarProcedimentos(), without going to the
// database. Documento is thus the text as it was at loading; the Documento() method fetches the
// stored one. A null code becomes 0 through toInt(), and SemCodigo is not set from the row.
TProcedimento TCadastroProcedimentos::ProcedimentoAtual(const TConjuntoDados &dados)
{
    TProcedimento p;
    p.Grupo = dados.Valor(QStringLiteral("CODIGO_GRUPO")).toInt();
    p.Codigo = dados.Valor(QStringLiteral("CODIGO_PROCEDIMENTO")).toInt();
    p.Titulo = dados.Valor(QStringLiteral("TITULO")).toString();
    p.Responsavel = dados.Valor(QStringLiteral("RESPONSAVEL")).toString();
    p.Ativo = dados.Valor(QStringLiteral("ATIVO")).toString() == QLatin1String("S");
    p.Atualizacao = dados.Valor(QStringLiteral("ATUALIZACAO")).toDateTime();
    p.Documento = dados.Valor(QStringLiteral("PROCEDIMENTO")).toString();
    return p;
}

void TCadastroProcedimentos::GravarGrupo(const TGrupoProcedimento &grupo, std::optional<int> codigoAntigo)
{
    TConsulta consulta(AliasPadrao);
    // An old code means a change, none means a new group. The row is found by the old code so that
    // the code itself can be changed: renumbering 3 to 5 binds ANTIGO = 3 and CODIGO = 5, and a 5
    // already in use is reported as a duplicate.
    if (codigoAntigo) {
        consulta.Preparar(QStringLiteral("update UVE_GRUPO_PROCEDIMENTO set CODIGO_GRUPO = cast(:CODIGO as integer), "
                                         "DESCRICAO = :DESCRICAO where CODIGO_GRUPO = :ANTIGO"));
        // Bound only in this branch, since the insert has no such parameter.
        consulta.Vincular(QStringLiteral("ANTIGO"), *codigoAntigo);
    } else {
        consulta.Preparar(QStringLiteral("insert into UVE_GRUPO_PROCEDIMENTO (CODIGO_GRUPO, DESCRICAO) "
                                         "values (cast(:CODIGO as integer), :DESCRICAO)"));
    }
    proc_VincularCodigo(consulta, grupo.Codigo, grupo.SemCodigo);
    consulta.Vincular(QStringLiteral("DESCRICAO"), grupo.Descricao);
    proc_GravarUmaLinha(consulta);
}

// Inserts or changes a procedure in the way GravarGrupo() does for a group. The group comes from
// the parameter, not from procedimento.Grupo, and a change cannot move the procedure to another
// group. The document is not written here: an update leaves the stored text alone, and a new row
// gets its text later through GravarDocumento(), which needs the row to exist.
void TCadastroProcedimentos::GravarProcedimento(const TProcedimento &procedimento, int grupo,
                                                std::optional<int> codigoAntigo)
{
    TConsulta consulta(AliasPadrao);
    if (codigoAntigo) {
        // The time of change comes from the database server's clock, so the workstations' clocks
        // do not affect it.
        consulta.Preparar(QStringLiteral(
            "update UVE_PROCEDIMENTOS set CODIGO_PROCEDIMENTO = cast(:CODIGO as integer), TITULO = :TITULO, "
            "RESPONSAVEL = :RESPONSAVEL, ATIVO = :ATIVO, ATUALIZACAO = CURRENT_TIMESTAMP "
            "where CODIGO_GRUPO = :GRUPO and CODIGO_PROCEDIMENTO = :ANTIGO"));
        consulta.Vincular(QStringLiteral("ANTIGO"), *codigoAntigo);
    } else {
        consulta.Preparar(QStringLiteral(
            "insert into UVE_PROCEDIMENTOS (CODIGO_GRUPO, CODIGO_PROCEDIMENTO, TITULO, RESPONSAVEL, ATIVO, "
            "ATUALIZACAO) values (:GRUPO, cast(:CODIGO as integer), :TITULO, :RESPONSAVEL, :ATIVO, "
            "CURRENT_TIMESTAMP)"));
    }
    consulta.Vincular(QStringLiteral("GRUPO"), grupo);
    proc_VincularCodigo(consulta, procedimento.Codigo, procedimento.SemCodigo);
    consulta.Vincular(QStringLiteral("TITULO"), procedimento.Titulo);
    consulta.Vincular(QStringLiteral("RESPONSAVEL"), procedimento.Responsavel);
    // The same letters that the list's filter and ProcedimentoAtual() test; a procedure saved with
    // "N" leaves the list unless all are asked for.
    consulta.Vincular(QStringLiteral("ATIVO"), procedimento.Ativo ? QStringLiteral("S") : QStringLiteral("N"));
    proc_GravarUmaLinha(consulta);
}

QString TCadastroProcedimentos::Documento(int grupo, int codigo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select PROCEDIMENTO from UVE_PROCEDIMENTOS "
                                     "where CODIGO_GRUPO = :GRUPO and CODIGO_PROCEDIMENTO = :CODIGO"));
    consulta.Vincular(QStringLiteral("GRUPO"), grupo);
    consulta.Vincular(QStringLiteral("CODIGO"), codigo);
    consulta.Executar();
    // A procedure that no longer exists gives a null string, not an error.
    return consulta.Proximo() ? TextoDoCampo(consulta.Valor(0)) : QString();
}

void TCadastroProcedimentos::GravarDocumento(int grupo, int codigo, const std::optional<QString> &documento)
{
    TConsulta consulta(AliasPadrao);
    // No value and an empty text are different: without a value the stored document is kept and
    // only its date is renewed, while an empty text replaces the document.
    if (documento) {
        consulta.Preparar(QStringLiteral(
            "update UVE_PROCEDIMENTOS set PROCEDIMENTO = :DOCUMENTO, ATUALIZACAO = CURRENT_TIMESTAMP "
            "where CODIGO_GRUPO = :GRUPO and CODIGO_PROCEDIMENTO = :CODIGO"));
        consulta.Vincular(QStringLiteral("DOCUMENTO"), *documento);
    } else {
        consulta.Preparar(QStringLiteral("update UVE_PROCEDIMENTOS set ATUALIZACAO = CURRENT_TIMESTAMP "
                                         "where CODIGO_GRUPO = :GRUPO and CODIGO_PROCEDIMENTO = :CODIGO"));
    }
    consulta.Vincular(QStringLiteral("GRUPO"), grupo);
    consulta.Vincular(QStringLiteral("CODIGO"), codigo);
    // Here a procedure deleted meanwhile does raise an error, so the text typed by the clerk is
    // not lost silently.
    proc_GravarUmaLinha(consulta);
}

void TCadastroProcedimentos::ExcluirGrupo(int codigo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("delete from UVE_GRUPO_PROCEDIMENTO where CODIGO_GRUPO = :CODIGO"));
    consulta.Vincular(QStringLiteral("CODIGO"), codigo);
    // Runs without the one-row check of the saves, so deleting a group that is already gone passes
    // without an error.
    consulta.Executar();
}

void TCadastroProcedimentos::ExcluirProcedimento(int grupo, int codigo)
{
    TConsulta consulta(AliasPadrao);
    // Both codes are needed, since the procedure's code alone could match rows of other groups.
    // The document is a column of the same row and goes with it.
    consulta.Preparar(QStringLiteral("delete from UVE_PROCEDIMENTOS "
                                     "where CODIGO_GRUPO = :GRUPO and CODIGO_PROCEDIMENTO = :CODIGO"));
    consulta.Vincular(QStringLiteral("GRUPO"), grupo);
    consulta.Vincular(QStringLiteral("CODIGO"), codigo);
    consulta.Executar();
}
