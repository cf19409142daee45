#pragma once

#include "DicionarioDados.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

class TConjuntoDados;

// The older person register over DRYX_PESSOAS, the technical register's own
// table of persons from before the suite's shared person base: its
// parameters, quick filter, the rules of a save (document checks,
// duplicates, reactivation, the supplier row of the purchasing module, the
// cemetery's requester names) and its audit lines. The window
// (TF_CadastroPessoas) gives it the pages and the grid and asks the clerk
// the questions of a save before it (PerguntasDaGravacao); a refused save
// throws the program's error with its message (or EAbortado when the clerk
// said no), with the record left in its state. The one question that
// arises after the person is written (the supplier row) goes through
// Dialogos().

// The parameters read when the register opens.
struct TParametrosCadastroPessoas
{
    bool GradeAvancada = false;     // ADVGRID "S"
    // FILTRAP "S" of the running module, read with an empty default; this
    // module declares FILTRAP "S" for its agreements maintenance, so with
    // the row written the register opens in quick-filter mode.
    bool FiltroRapido = false;
    bool FiltroDicionario = false;  // FILTDIC "S"
    int PesquisaPadrao = -1;        // PESQDEF: the quick-filter field chosen at opening
    QString PreCadastro;            // PRECADPS
    QString PosCadastro;            // first character of PERGFORN
    // Module DRYX's REATVCPF: what a change of CPF does to an inactive
    // person ("0" reactivates it, "2" asks, anything else nothing).
    QString ReativarCPF;

    static TParametrosCadastroPessoas Ler();
};

// The fields of the current person as they were when editing began.
struct TValoresAntigos
{
    QString CPF;
    QString RG;
    QString NOME;
    QString ATIVO;
    QString CNPJ;
};

// What the pre-registration dialog hands over to a new person.
struct TDadosPreCadastro
{
    QString Nome;
    QString Documento;
    bool Juridica = false;
};

// The fields of the quick filter, in the order of its choice "Campo".
enum class TCampoFiltroRapido { Nome = 0, CPF = 1, RG = 2, CNPJ = 3, Todos = 4 };

// The questions of a save, asked before it from what the clerk typed.
enum class TPerguntaGravacaoPessoa
{
    DescartarCNPJ,     // a natural person holding a CNPJ: "Não" keeps the edit
    DescartarCPFeRG,   // a legal person holding a CPF or RG: "Não" keeps the edit
    NomeAlterado,      // "Não" drops the edit
    Reativar,          // REATVCPF "2": "Não" saves, the person stays inactive
};
struct TPerguntaPessoa
{
    TPerguntaGravacaoPessoa Tipo;
    QString Titulo;
    QString Texto;
};
// The questions the clerk answered "Sim".
using TConfirmacoesPessoa = QList<TPerguntaGravacaoPessoa>;

class TCadastroPessoas
{
public:
    static const QString Tabela;          // "DRYX_Pessoas"
    static const QString TabelaMemoria;   // "DRYX_Pessoas_M"
    static const QString Titulo;          // the window's caption
    static const QString ChaveGerencia;   // access key of the save and print audits
    // The rights of the register: managing persons, and clearing the
    // portal password.
    static const QString DireitosGerencia;
    static const QString DireitoCancelaSenha;
    // The light red of an inactive person's row.
    static const QColor CorInativo;

    TCadastroPessoas();

    TDicionario_Dados &Dic() { return FDic; }
    const TDicionario_Dados &Dic() const { return FDic; }

    TParametrosCadastroPessoas Parametros;
    // "Formulário: " + the caption + " || ", the prefix of every audit text.
    QString AuditoriaForm;
    // The person chosen in the quick filter's person picker; -1 for none.
    int Pessoa = -1;
    TValoresAntigos valoresAntigos;
    QVariant OldKey;

    // Reads the parameters and activates the engine: in quick-filter mode
    // the list opens empty; with FILTDIC "S" (and no quick filter) the
    // engine's filter dialog runs first. False when the engine refused.
    bool Ativar();

    // ---- The list
    bool Vazio() const;
    bool Editando() const;
    bool Inserindo() const;
    QVariant CodigoAtual() const;
    QString NomeAtual() const;
    // A person whose P027 is "1" (as stored); the others are drawn light red.
    static bool PessoaAtiva(const QVariant &p027);
    bool LinhaAtiva(int linha) const;

    // ---- Quick filter
    // The picked person: the list narrowed to that code.
    void FiltrarPorPessoa(int codigo);
    // P003, P004 or P005 equal to the typed text (bound, never pasted).
    void FiltrarPorDocumento(TCampoFiltroRapido campo, const QString &texto);
    void FiltrarTodos();
    // P001 of a code of DRYX_PESSOAS; empty when there is none.
    static QString NomeDaPessoa(int codigo);
    // Documents are typed as digits: ".", "/" and "-" are refused.
    static bool CaracterInvalido(QChar c);

    // ---- Filter dialog, with its audit line. True when applied.
    bool Filtrar();
    bool FiltroAtivo() const;
    // The list's condition for the record sheet: the documents of a quick
    // filter are bound in the list, so the sheet gets the listed codes.
    QString FiltroFicha() const;

    // ---- Editing
    // A new person, with the pre-registration's name, kind and document
    // when given.
    void Novo(const TDadosPreCadastro *pre);
    void Editar();
    // The questions the save of the record in edit asks first, in order;
    // empty without a kind of person (the save refuses it).
    QList<TPerguntaPessoa> PerguntasDaGravacao() const;
    // The save and its rules, with the questions answered "Sim"; a question
    // left out counts as "Não". Throws EKoltErro when a rule refuses (with
    // its message) and EAbortado when an answer ends it, with the record
    // still in insert or edit (a name change left out drops the edit).
    void Salvar(const TConfirmacoesPessoa &confirmadas = {});
    void Cancelar();
    // Clears the current person's portal password.
    void CancelarSenha();
    // The audit line of a printed list or record sheet.
    void AuditarImpressao();

    // The highest P000 + 1 (1 when the table is empty).
    static int ProximoCodigo();

private:
    void VerificarPessoaFisica(TConjuntoDados &r, bool insercao, const TConfirmacoesPessoa &confirmadas);
    void VerificarPessoaJuridica(TConjuntoDados &r, bool insercao, const TConfirmacoesPessoa &confirmadas);
    void VerificarEdicao(TConjuntoDados &r, const TConfirmacoesPessoa &confirmadas);
    void ReativarPorCPF(TConjuntoDados &r, const TConfirmacoesPessoa &confirmadas);
    void VerificarCodigoLivre(TConjuntoDados &r);
    void GravarFornecedor(const QVariant &codigo, const QString &p030);
    void AtualizarSepultamentos(const QVariant &codigo, const QString &nome);

    TDicionario_Dados FDic;
    QString FValorFiltroRapido;
    bool FFiltroPorDocumento = false;
};

// ---- The pre-registration dialog's rules (TF_Pre_Cadastro)

struct TTipoPreCadastro
{
    QString Chave;
    QString Descricao;
};

class TPreCadastroPessoa
{
public:
    // The control a refusal sends the focus to.
    enum class TFoco { Nenhum, Nome, Documento };

    // Reads CPF_CNPJ, the labels and masks of P001, P002, P003 and P005 and
    // the kinds (UVE_TABELAS_INTERNAS of type PERSONAL, by description).
    void Carregar();

    QString RotuloNome;
    QString RotuloTipo;
    QString RotuloCPF;
    QString MascaraCPF;
    QString RotuloCNPJ;
    QString MascaraCNPJ;
    QList<TTipoPreCadastro> Tipos;
    QString DocObrigatorio = QStringLiteral("S");

    // The key "001" is the natural person: its document is a CPF.
    static bool ChaveFisica(const QString &chave) { return chave.trimmed() == QStringLiteral("001"); }

    // The check of "OK": an empty text accepts; otherwise the message to
    // show (title "Atenção!!!") and the control to focus.
    QString Verificar(const QString &nome, const QString &documento, const QString &chaveTipo, TFoco &foco) const;
};
