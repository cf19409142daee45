#pragma once

#include <QList>
#include <QPair>
#include <QString>

class TConjuntoDados;

// The suite's register of financial institutions (UVE_BANCOS): bank branches
// and other institutions, each known by its REFERENCIAL. Holders of
// UVE_GERI_BANCOS keep it; everybody reads, prints and chooses.

struct TInstituicaoFinanceira
{
    int Referencial = 0;   // 0: a new institution
    QString Banco;         // bank code (internal table "BANCOS")
    QString Agencia;
    QString NomeBanco;     // name of the branch
    QString Endereco;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Cep;
    QString CodigoCidade;  // code of UVE_MUNICIPIOS, as text
    QString Telefone;
    QString FoneDados;     // contact
    QString Fax;
    QString Tipo;          // "B" bank, "O" other
    QString Email;
    QString Site;
};

// The field a refused save points at.
enum class TCampoInstituicao { Nenhum, Tipo, Banco, Agencia, Cep, Email };

// What the buttons of the window allow: browsing or editing, the manage
// right and whether the list has rows.
struct TBotoesInstituicoes
{
    bool Novo = false;
    bool Editar = false;       // also "&Excluir"
    bool Imprimir = false;
    bool ImprimirVisivel = false;
    bool Salvar = false;       // also "&Cancelar", enabled and visible
    bool Fechar = false;       // visible
    bool Selecionar = false;
    bool Detalhes = false;     // the detail fields take input
};
TBotoesInstituicoes BotoesInstituicoes(bool navegando, bool gerencia, bool listaVazia);

class TCadastroBancos
{
public:
    // Reads the institutions, by bank code and branch, into an in-memory
    // data set: the columns of UVE_BANCOS plus the bank's name
    // (RAZAO_SOCIAL), the kind's text (TIPO_TEXTO: "Banco"/"Outros"), the
    // city's name (CIDADE) and state (ESTADO).
    static void CarregarLista(TConjuntoDados &dados);
    // The statement of that list, also the printed list's.
    static QString SQLLista();
    static TInstituicaoFinanceira InstituicaoAtual(const TConjuntoDados &dados);

    // The bank codes with their names, by code; the municipalities (code as
    // text, name and state), by name.
    static QList<QPair<QString, QString>> Bancos();
    struct TMunicipio
    {
        QString Codigo;
        QString Nome;
        QString Estado;
    };
    static QList<TMunicipio> Municipios();

    // The checks before a save: a missing kind ("Você deve indicar o Tipo
    // de Instituição.") and an e-mail that is present and malformed
    // ("Estrutura de E-Mail inválido!") are shown to the clerk; the answer
    // names the field to focus, Nenhum when the row may be saved.
    static TCampoInstituicao Validar(const TInstituicaoFinanceira &instituicao);

    // Validates, then inserts or changes the row and writes the audit line
    // in one transaction; a new row gets its REFERENCIAL here. False (and
    // nothing written) when a check refused it.
    static bool Gravar(TInstituicaoFinanceira &instituicao, TCampoInstituicao *campoRecusado = nullptr);
    // Asks "Deseja realmente excluir a instituição selecionada?"; on "Sim"
    // deletes the row and writes the audit line. False when the clerk said no.
    static bool Excluir(const TInstituicaoFinanceira &instituicao);
    // The audit line of a printed list.
    static void AuditarImpressao();
};
