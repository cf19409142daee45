#pragma once

#include "ConjuntoDados.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

// Which kinds of person the taxpayer search offers.
enum TPesqPessoa { aPesqTodos = 0, aPesqPessoaFisica = 1, aPesqPessoaJuridica = 2 };

// What the text of the search box asks for. The text is trimmed first.
struct TClassePesquisa
{
    enum TTipo {
        Total,       // nothing typed: every taxpayer (the window asks first)
        Curta,       // one or two characters: refused
        Documento,   // digits once '.', '-' and '/' are gone: documents and codes
        Nome         // anything else: part of the name
    };
    TTipo Tipo = Total;
    QString Texto;    // the trimmed text
    QString Digitos;  // for Documento: the digits searched
};
TClassePesquisa ClassificarPesquisa(const QString &texto);

// The taxpayer list of the shared person register: one row per taxpayer
// (unified ones, ATIVO 3, never), with its document laid into its mask, the
// principal address, the dates of its first name and last change, and two
// "Sim"/"Não" columns: CREDOR (a creditor of the finance module, when that
// module's LUV_CREDOR is there) and PRESTADOR (the holder of an active
// business).
//
// What decides the list (how the statement is built) is fixed at creation:
// the kinds offered, the link filter from the modules installed, whether
// the creditor column exists. Every outside text (the name, the digits) is
// bound; the caller's condition and the filter composer's are program
// text over the aliases P, C, TE, F, J (caller) and TD, EP, EE (composer).
class TPesquisaContribuinte
{
public:
    explicit TPesquisaContribuinte(TPesqPessoa pesquisa = aPesqTodos);

    TPesquisaContribuinte(const TPesquisaContribuinte &) = delete;
    TPesquisaContribuinte &operator=(const TPesquisaContribuinte &) = delete;

    // The list, with its fields in the grid's order (ID_TP_ENTIDADE hidden,
    // CREDOR hidden without the creditor table). Empty until a search.
    TConjuntoDados &Lista() { return FLista; }

    TPesqPessoa PesqPessoa() const { return FPesqPessoa; }
    void SetPesqPessoa(TPesqPessoa valor) { FPesqPessoa = valor; }
    // Only persons tied to the taxes of the installed modules.
    bool SomenteVinculados() const { return FSomenteVinculados; }
    void SetSomenteVinculados(bool valor) { FSomenteVinculados = valor; }
    // The finance module's creditor table exists (as a table or a view).
    bool TemCredor() const { return FTemCredor; }

    // Reopens the list. Normally one of the three is given; none lists
    // every taxpayer.
    //  - filtroPessoa: a condition of the caller over the inner aliases;
    //  - filtroConstrutor: the composer's condition over TD, EP, EE and the
    //    columns CREDOR and PRESTADOR (compared with 1 for "Sim", 0 "Não");
    //  - documento: digits found in a CPF, CNPJ or special code, or equal
    //    to a person id or a taxpayer code.
    void Pesquisar(const QString &filtroPessoa, const QString &filtroConstrutor, const QString &documento);
    // Part of the name, compared in capitals with the accents folded on
    // both servers: "maria", "MARIA" and "Maria" find "María". The typed
    // text is bound, its LIKE wildcards plain characters.
    void PesquisarNome(const QString &nome);
    // The condition of that search over ROJ_PESSOA p, with the parameter
    // NOME_PESQUISA ("%" + escaped text + "%"). On PostgreSQL a trigram
    // index over the folded name serves it (ROJ_PESSOA_NOME_BUSCA); no
    // index of Firebird can serve a text searched inside the name.
    static QString CondicaoNome();

    // The statement as it was last opened (for the tests and the log).
    QString SQLAtual() const { return FLista.SQL(); }

    // The kind of document a search that found nothing offers to register:
    // 1 an 11-digit CPF, 0 a 14-character CNPJ (digits, or a valid one with
    // letters), -1 anything else.
    static int TipoDocNaoEncontrado(const QString &documento);
    // The message of a search that found nothing.
    static QString MensagemNaoEncontrado(TPesqPessoa pesquisa, const QString &textoPesquisa, bool somenteVinculados,
                                         int tipoDoc);

    // The composer's condition with CREDOR and PRESTADOR as numbers (1 for
    // "Sim"), since the outer WHERE cannot name the columns of the result.
    QString CondicaoConstrutor(const QString &condicao) const;

    // The lines of the link filter for the installed modules.
    static QStringList MontaFiltroVinculoPessoa();

private:
    void Abrir(const QString &tabela, const QString &condicaoPessoa, const QString &filtroTD,
               const QVariantMap &parametros);
    void DefinirCampos();
    QString CondicaoTipo() const;

    TConjuntoDados FLista;
    TPesqPessoa FPesqPessoa;
    bool FSomenteVinculados = false;
    bool FTemCredor = false;
    QStringList FFiltroVinculo;   // built once, as the installation stands now
};

// The row (of the data set's rows) is a closed business or a deceased
// person: DT_BAIXA is filled. The grid paints it grey.
bool LinhaBaixada(const TConjuntoDados &lista, int linha);

// The checks before a row of the list is chosen. acao: "Consultar" while
// browsing ("Inserir"/"Editar" refuse); selMigracao, selInativo: migration
// persons and inactive taxpayers may be chosen. The answer is the person
// id; a refusal is thrown as ERecusa ("Atenção", or "Validar Condições de
// Seleção" with every broken rule of the row, one a line).
int ValidarSelecaoContribuinte(const QString &acao, const TConjuntoDados &lista, bool selMigracao, bool selInativo);
