#pragma once

#include "DicionarioDados.h"
#include "ExecucaoLote.h"
#include "FiltroLogra.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class IAtualizaDivida;

// The debt register (KOLT_LDIVIDA) behind its window: the list of debts
// from the data dictionary, the quick filter and the status filter that
// compose its condition, the value update of the debts found, the hand
// entry of a debt and the texts and colours the window shows. No widget
// here: the window (TF_CadastroDA) gives it what the clerk typed or chose
// and shows what it answers; a refusal is thrown as the program's error
// with the clerk's message.

// The two menu entries of the register: every debt, or only the debts
// that no debt book holds (friendly collection).
enum class TVarianteCadastroDivida { Completo, Compacto };

// The module parameters the register reads when it opens.
struct TParametrosCadastroDivida
{
    bool GradeAvancada = true;          // GRIDADV other than "N"
    bool FiltroRapido = false;          // FICADDIV "S"
    bool FiltroDicionario = false;      // FIDICDIV "S" (only without the quick filter)
    int FiltroPadrao = 2;               // FLTCOBAM: the quick-filter item at opening
    bool SeletorColunas = true;         // SELCADDV "S": the main grid's layout is kept
    QString StatusPadrao;               // DIVFLTST: statuses ticked without a saved choice
    bool ExibirExecucao = false;        // PREXECDA other than "N"
    int Atualizacao = 1;                // ATUADIVI: 0 always (compulsory), 1 never, 2 optional
    bool AtualizarExecucao = false;     // ATDEXCDA other than "N"
    bool AtualizarSuspensas = false;    // ATDIVSUS "S"
    bool AlteraDividaEmExecucao = false; // ACOREXDA "S"
    bool AcordoEmAjuizamento = false;   // ACPREAJU "S"
    bool PermiteSuspenderExec = false;  // SUSEXEC "S"
    bool DESPERAT = false;              // DESPERAT "S"
    bool AlteraCarnesCancelados = false; // ALTCARCA "S"
    bool ALTVLRPA = false;              // ALTVLRPA "S"
    int FormulaExecucao = 0;            // FORMEXEC
    bool ResponsavelGuia = false;       // RESPGUIA "S"
    bool MultaJuros = true;             // MULTJURO other than "N"
    int FolhaInicial = 2;               // FOLHAINI
    QString ProcessoCadastro;           // the parameter of the save's process: "PROC_DAT"

    static TParametrosCadastroDivida Ler();
};

// The quick filter's items, in the order of its list.
enum class TItemFiltroRapido
{
    Devedor = 0,
    InscricaoDivida = 1,
    InscricaoOrigem = 2,
    PesquisaTotal = 3,
    RefDivida = 4,
    InscricaoMestre = 5,
    CoResponsavel = 6,
    Endereco = 7,
    ProcessoExecucao = 8,
    ProcessoCNJ = 9,
    LoteExecucao = 10,
    PeriodoPrescricao = 11,
};

// What the clerk gave the quick filter.
struct TPedidoFiltroRapido
{
    TItemFiltroRapido Item = TItemFiltroRapido::InscricaoOrigem;
    QString Valor;           // the text box
    int Modulo = 0;          // index in ModulosFiltro()
    int Pessoa = -1;         // items 0 and 6: the chosen person
    QString NomePessoa;
    TFiltroLogra Logra;      // item 7
    QDate De;                // item 11
    QDate Ate;
};

// A quick filter composed: its condition on the debts (alias A) and its
// readable text.
struct TFiltroRapidoMontado
{
    QString Condicao;
    QString Texto;
};

// A module of the quick filter's module choice and the code it compares.
struct TModuloFiltro
{
    QString Legenda;
    QString Codigo;   // empty for "Todos"
};

// The predecessor and successor businesses of a business inscription.
struct TSucessaoTributaria
{
    QString Antecessora;
    QString Sucessora;
    bool Existe() const { return !Antecessora.isEmpty() || !Sucessora.isEmpty(); }
};

// The title and top margin of the printed list ("Consulta").
struct TTituloConsulta
{
    QString Titulo;
    QString Filtro;
    int Margem = 30000;
};

// The proposals of a debt entered by hand.
struct TNovaDivida
{
    int D000 = 0;
    int D017 = 0;
    int D002 = 0;
    int D005 = 0;
};

class TCadastroDividas
{
public:
    static const QString Tabela;            // "KOLT_LDIVIDA"
    static const QString TabelaMemoria;     // "KOLT_LDIVIDA_M"
    static const QString ChaveGerencia;     // "KOLT_GERE_CADIV"
    static const QString ChavePesquisa;     // "KOLT_PESQ_CADIV"
    static const QString CondicaoSemLivro;  // the compact variant's condition
    static const QString TituloCadastro;    // "Cobrança Amigável"
    // The background of a debt without a book and of a debt under seizure.
    static const QColor CorCobrancaAmigavel;
    static const QColor CorPenhora;

    explicit TCadastroDividas(TVarianteCadastroDivida variante = TVarianteCadastroDivida::Completo);
    ~TCadastroDividas();

    TDicionario_Dados &Dic() { return FDic; }
    const TDicionario_Dados &Dic() const { return FDic; }
    TVarianteCadastroDivida Variante() const { return FVariante; }

    TParametrosCadastroDivida Parametros;
    // The variant's condition appended to every composed condition.
    QString FiltroDividaInscrita;
    // The condition that counts the debts the filing state hides.
    QString FiltroVerificaDivida;
    // The readable text of the last quick filter (print headings).
    QString FiltroRapido;
    // The ticked statuses, codes joined by "," in ascending order.
    QString FiltroStatus;
    // The condition of the current quick filter.
    QString Filtro;

    // Reads the parameters, opens the list (empty until the first filter
    // with FICADDIV "S"; the composer first with FIDICDIV "S") and then
    // reads the ticked statuses. The first list carries no status
    // restriction: the ticks apply from the first filter or status change.
    // False when the dictionary refused the register.
    bool Ativar();

    // ---- Composing the list's condition
    // The condition given to the dictionary for the quick condition c: the
    // ticked statuses, the filing state when PREXECDA is "N", the variant.
    QString ChecaFiltro(const QString &c);
    // The dictionary's condition set to ChecaFiltro(Filtro) and the list read.
    void ReaplicarFiltro();

    // ---- Quick filter
    static QStringList ItensFiltroRapido();
    static QList<TModuloFiltro> ModulosFiltro();
    // The condition and text of an item. Throws EKoltErro with the clerk's
    // message: "Valor inválido!" for a value that is not an integer (items
    // 1, 4, 10) or a process number that is not one; the address item's
    // refusals. An empty value (or no person chosen) gives an empty
    // condition: nothing to do.
    TFiltroRapidoMontado MontarFiltroRapido(const TPedidoFiltroRapido &pedido) const;
    // Applies a composed filter: the composer's condition cleared, Filtro
    // and FiltroRapido taken, the list read again.
    void AplicarFiltroRapido(const TFiltroRapidoMontado &filtro);
    // The message when the quick filter found no debt, empty when it did.
    QString MensagemNaoEncontrado() const;
    // The address item's condition: the debts of the streets in the
    // installed modules the choice searches.
    QString CondicaoEndereco(int modulo, const TFiltroLogra &logra) const;
    // Refuses the modules the address item cannot search (before the
    // street is asked).
    static void VerificarModuloEndereco(int modulo);
    // The co-responsible item's condition: the inscriptions the person
    // holds or shares, with their modules.
    static QString CondicaoCoResponsavel(int pessoa);

    // ---- Filter composer: applied, it becomes the quick condition
    // ("Pesquisa total"). True when the clerk applied it.
    bool Filtrar();
    bool FiltroComposto() const;
    QString TextoComposto() const;

    // ---- Status filter
    static QStringList TextosStatus();
    // The ticked statuses kept for the user in "status.ini", else DIVFLTST,
    // else 0, 1, 2 and 6.
    QList<int> LerStatus() const;
    // Takes a new ticked set: refused (EKoltErro "Ao menos um status deve
    // estar selecionado!") when empty; when it differs from FiltroStatus the
    // list is read again. Answers whether it changed.
    bool DefinirStatus(QList<int> status);
    QList<int> StatusMarcados() const;
    void SalvarStatus() const;
    static QString ArquivoStatus();
    // A grid's layout file: the user's name followed by arquivo
    // ("Cadastro.ini" the main grid, "Acordo.ini" the agreements grid), in
    // the module's data folder, for load and save alike.
    static QString ArquivoLayout(const QString &arquivo = QStringLiteral("Cadastro.ini"));

    // ---- Value update
    // The debts the update takes after a quick filter, in one query over
    // the list's condition: open debts (and suspended ones with ATDIVSUS),
    // without filed ones while ATDEXCDA is "N"; references joined by ", ".
    QString ListaAtualizacao() const;
    // Brings the listed debts up to date through the debt updater;
    // parametro is ATUADIVI's value (1 never). A single debt that is filed
    // is left alone while ATDEXCDA is "N". Errors of the updater reach the
    // caller. Answers whether the updater ran; the debts it refused are
    // kept in RecusasAtualizacao until the next run.
    bool AtualizarDividaSelecionada(const QString &lista, int parametro = 1);
    const QList<TRecusaLote> &RecusasAtualizacao() const { return FRecusasAtualizacao; }
    // The update run after a quick filter, as ATUADIVI says.
    bool AtualizarAposFiltro();
    // The updater (created on first use through the registered factory).
    IAtualizaDivida &Atualizador();

    // ---- The current debt
    bool Vazio() const;
    bool Editando() const;
    bool Inserindo() const;
    QVariant Valor(const QString &campo) const;
    int DividaAtual() const;
    // The grid row's values, for the colours.
    QVariant ValorLinha(int linha, const QString &campo) const;

    // ---- Hand entry
    // The proposals of a new debt: D000 from the table's generator, D017
    // within the year, the highest open book and its next page (never below
    // FOLHAINI). Read-only: the save takes its numbers again under locks.
    TNovaDivida PropostaNova() const;
    void Novo();
    // Refused for a debt awaiting protest.
    void Editar();
    // The checks before the process dialog: a debtor and a book.
    void VerificarGravacao() const;
    // The save: the checks, the process (false: the clerk gave none,
    // nothing written), the row locked, the record written with its numbers,
    // the audit line; one unit of work.
    bool Salvar();
    void Cancelar();
    // The execution book chosen for the record in edit: -1 clears D026
    // (D027 as it was), another sets D026 and D027 from the book.
    void DefinirLivroExecucao(int livro);
    void DefinirDevedor(int pessoa);

    // ---- Printing
    static TTituloConsulta TituloConsulta(const QString &rapido, const QString &composto, bool temDivida);
    void AuditarFicha(bool individual) const;

    static TSucessaoTributaria SucessaoTributaria(const QString &inscricao);

    // ---- Display
    static QColor CorStatus(int status);
    static QColor CorAjuizamento(const QString &d016);
    static QColor CorProtesto(const QString &texto);
    static QString TextoStatus(int status);
    static QString TextoAjuizamento(const QString &d016);
    // The status cell of a grid row: texto followed by " por Arrematação"
    // for a paid IPTU debt whose execution (status 3) ended in an auction,
    // "Excluído" for a cancelled debt with excluded origin details, texto
    // otherwise. Read once per debt until EsquecerTextosStatus.
    QString TextoStatusLinha(int linha, const QString &texto) const;
    // The list was read again: the debts' texts are read anew.
    void EsquecerTextosStatus() { FTextosStatus.clear(); }

private:
    void LerNumerosNovos(TConjuntoDados &r);

    TVarianteCadastroDivida FVariante;
    TDicionario_Dados FDic;
    QList<int> FStatus;
    std::unique_ptr<IAtualizaDivida> FAtualizador;
    QList<TRecusaLote> FRecusasAtualizacao;
    enum class TTextoStatus { Proprio, Arrematacao, Excluido };
    mutable QHash<int, TTextoStatus> FTextosStatus;
};
