#pragma once

#include "DicionarioDados.h"

#include <QString>

// A sub-dictionary is a complementary table a municipality defines for a
// register without a program change: the table "DIC_" + its name, listed in
// UVE_DICIONARIO_CADASTROS under its parent register, whose fields are
// dictionary rows and whose rows each belong to one parent record
// (REF_ORIGEM). Its rows are versioned: every save keeps the version before
// it (ID_USUARIO and DT_ALTERACAO stamped), all versions of a row share
// ID_PRINCIPAL, and ATIVO says 1 active, 0 inactive, 3 deleted.
//
// This file holds the rules of the sub-dictionary window without a widget:
// who may do what, which rows are shown, and what each action saves and
// audits. The window (TF_SubDic) asks the confirmations and draws.

// What the clerk may do on one sub-dictionary. A sub-dictionary that lists
// no users is open to everybody; one that lists users is open only to them,
// each by the four rights of their row.
struct TAcessoSubDic
{
    bool TemAcessoRestrito = false;   // the sub-dictionary lists users at all
    bool UsuarioTemAcesso = false;    // the clerk is one of them
    bool AcessoNovo = true;
    bool AcessoEditar = true;
    bool AcessoAtivar = true;
    bool AcessoExcluir = true;
};

// The actions that leave an audit line.
enum class TAcaoSubDic { Inseriu, Alterou, Excluiu, Inativou, Ativou };

class TSubDicionario
{
public:
    TSubDicionario();

    TSubDicionario(const TSubDicionario &) = delete;
    TSubDicionario &operator=(const TSubDicionario &) = delete;

    // The dictionary engine over "DIC_" + the table. A window attaches its
    // grid and edit pages to it before Preparar.
    TDicionario_Dados &Dic() { return FDic; }
    const TDicionario_Dados &Dic() const { return FDic; }

    // Shows the current active rows of the parent record refPai: reads the
    // caption and id of the sub-dictionary (the table's name as caption
    // when that fails), creates its key generator when missing, reads the
    // clerk's rights and activates the engine. gerenciar is what the
    // caller allows; the rights of the sub-dictionary narrow it. False when
    // the dictionary refused the activation (it said why).
    bool Preparar(const QString &tabela, qint64 refPai, bool gerenciar);
    // Switches to the rows of another parent record; false (and nothing
    // read again) when it is the current one.
    bool SubDicOn(qint64 refPai);

    QString Tabela() const { return FTabela; }
    QString TabelaDados() const { return QStringLiteral("DIC_") + FTabela; }
    QString Descricao() const { return FDescricao; }
    int RefSubDic() const { return FRefSubDic; }
    qint64 RefPai() const { return FRefPai; }
    bool Gerencia() const { return FGerencia; }
    const TAcessoSubDic &Acesso() const { return FAcesso; }

    // ---- Which rows: the parent's current versions, by situation.
    QString FiltroPadrao() const { return FiltroPadrao(FRefPai); }
    // FiltroPadrao and the condition of the checked situations.
    QString GetFiltro() const;
    bool Ativos() const { return FAtivos; }
    bool Inativos() const { return FInativos; }
    // Toggles one situation item ("&Ativos" or "&Inativos") and reads the
    // rows again. Unchecking the only checked item is refused (false): the
    // view always shows at least one situation.
    bool AlternarSituacao(bool inativos);

    // ---- The rows
    bool Vazio() const;
    bool Editando() const;
    // ATIVO of the current row is not 0 ("&Inativar"); 0 gives "&Ativar".
    bool RegistroAtivo() const;

    // A new row of the parent, active; the edit of the current row; the
    // edit dropped.
    void Novo();
    void Editar();
    void Cancelar();
    // Saves the row being edited: a new row takes its REFERENCIAL and
    // ID_PRINCIPAL from the generator, an edited one becomes a new version
    // (the engine's versioned save). Then the audit line "Inseriu no SubDic
    // [T] o referencial [k]" or "Alterou ...". A refused save throws
    // EAbortado (after the engine's message), leaves the row in edit and
    // writes no audit line. Gives the key audited.
    qint64 Salvar();
    // The current row as a new version with ATIVO 3 (gone from every view),
    // audited "Excluiu SubDic [T] Referencial [k]".
    void Excluir();
    // A row with ATIVO 0 becomes active ("Ativou SubDic [T] Referencial
    // [k]"), any other inactive ("Inativou ..."), each as a new version.
    void AlternarAtivo();

    // ---- Shared rules
    static QString FiltroPadrao(qint64 refPai);
    // The condition of the situations checked: both, active only, or
    // inactive only.
    static QString CondicaoSituacao(bool ativos, bool inativos);
    // The generator of the table's keys: "DIC_" + name + "_G01".
    static QString NomeGerador(const QString &tabela);
    // Creates it when it does not exist, starting after the keys the table
    // holds.
    static void GarantirGerador(const QString &tabela);
    // The clerk's rights on the sub-dictionary of that id. Databases whose
    // access table has no right columns (AC_NOVO...) only list users: a
    // listed user has every right.
    static TAcessoSubDic CheckAcessoUsuario(int idSubDic, int codigoUsuario);
    // The caller's permission narrowed by the rights: without listed users
    // the caller decides; with them only a listed user manages.
    static bool CalcularGerencia(bool gerenciar, const TAcessoSubDic &acesso);
    static QString TextoAuditoria(TAcaoSubDic acao, const QString &tabela, qint64 chave);

private:
    void LerCadastro();
    void NovaVersaoComAtivo(int ativo, TAcaoSubDic acao);
    void Auditar(TAcaoSubDic acao, qint64 chave) const;

    TDicionario_Dados FDic;
    QString FTabela;
    QString FDescricao;
    int FRefSubDic = 0;
    qint64 FRefPai = 0;
    bool FGerencia = false;
    TAcessoSubDic FAcesso;
    bool FAtivos = true;
    bool FInativos = false;
};
