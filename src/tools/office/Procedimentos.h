#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TConjuntoDados;

// The office's manual of norms and procedures: documents filed under
// numbered groups (UVE_GRUPO_PROCEDIMENTO, UVE_PROCEDIMENTOS). Holders of
// UVE_GERI_PROCED keep groups and procedures; holders of UVE_GERI_PROCED or
// UVE_EDIT_PROCED edit the documents; everybody else reads and prints.

struct TGrupoProcedimento
{
    int Codigo = 0;
    QString Descricao;
    // The clerk left the code empty: it is written as null, which the
    // database refuses with its own message.
    bool SemCodigo = false;
};

struct TProcedimento
{
    int Grupo = 0;
    int Codigo = 0;
    QString Titulo;
    QString Responsavel;
    bool Ativo = true;
    QDateTime Atualizacao;   // set by the server on every save
    QString Documento;
    bool SemCodigo = false;  // as in TGrupoProcedimento
};

// The pages of the window.
enum class TAbaProcedimentos { Grupos, Procedimentos, Visualizacao };

class TCadastroProcedimentos
{
public:
    // Reads the groups into an in-memory data set (fields CODIGO_GRUPO,
    // DESCRICAO), by code.
    static void CarregarGrupos(TConjuntoDados &dados);
    // Reads the procedures of a group, by code; only the active ones unless
    // todos. Fields CODIGO_GRUPO, CODIGO_PROCEDIMENTO, TITULO, RESPONSAVEL,
    // ATIVO ("S"/"N"), ATIVO_MARCADO (Boolean), ATUALIZACAO, HORA (time
    // text of ATUALIZACAO) and PROCEDIMENTO.
    static void CarregarProcedimentos(TConjuntoDados &dados, int grupo, bool todos);
    // The statement of that list, with the parameter :CODIGO_GRUPO.
    static QString SQLProcedimentos(bool todos);
    static TProcedimento ProcedimentoAtual(const TConjuntoDados &dados);

    // Inserts the group (no codigoAntigo) or changes the group of that code.
    // A code already in use raises EKoltErro "Código do Registro já
    // Cadastrado!."; other failures their own EBancoDados.
    static void GravarGrupo(const TGrupoProcedimento &grupo, std::optional<int> codigoAntigo = std::nullopt);
    // Inserts the procedure into the group, or changes the procedure of
    // that code in the group. ATUALIZACAO takes the server's clock; the
    // document is not touched here. Same refusals as GravarGrupo.
    static void GravarProcedimento(const TProcedimento &procedimento, int grupo,
                                   std::optional<int> codigoAntigo = std::nullopt);
    // The document of a procedure.
    static QString Documento(int grupo, int codigo);
    // Stores the document edited in the editor (nullopt: the editor was
    // closed without saving) and renews ATUALIZACAO either way.
    static void GravarDocumento(int grupo, int codigo, const std::optional<QString> &documento);

    // Delete (the window asked first). A group that still holds
    // procedures is refused by the database (EBancoDados).
    static void ExcluirGrupo(int codigo);
    static void ExcluirProcedimento(int grupo, int codigo);
};
