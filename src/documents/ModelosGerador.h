#pragma once

#include "Excecoes.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TConjuntoDados;
class TMathParser;

// The document generator's templates (UVE_DOCUMENTOS), the register tables
// a module's templates may merge (UVE_DESCRICAO_TABELAS), and each
// template's parameters: named formula expressions evaluated once when the
// template is chosen, whose values the template shows as "<<NAME>>".

// ---- The module's register tables

// Which register tables of UVE_DESCRICAO_TABELAS a module's templates may
// merge, and the fixed table of its no-dictionary mode. The program
// registers its own (TTabelasDocumentoKolt); the tests register fixture
// tables.
class ITabelasDocumento
{
public:
    virtual ~ITabelasDocumento() = default;
    virtual QStringList TabelasDoModulo(const QString &modulo) const = 0;
    // Empty for a module that works with the data dictionary.
    virtual QString TabelaSemDicionario(const QString &modulo) const = 0;
};

// This program's module has no register tables for documents.
class TTabelasDocumentoKolt : public ITabelasDocumento
{
public:
    QStringList TabelasDoModulo(const QString &modulo) const override;
    QString TabelaSemDicionario(const QString &modulo) const override;
};

// A row of the table list: COMPETENCIA "A" or "M" for a table whose rows
// belong to a competence.
struct TTabelaDocumento
{
    QString Tabela;
    QString Descricao;
    int Codigo = 0;
    QString Competencia;
};

// The module's tables found in UVE_DESCRICAO_TABELAS, by description; none
// when the registered provider names none.
QList<TTabelaDocumento> TabelasDocumento(const QString &conexao, const QString &modulo);

extern const QString MensagemModuloSemDocumentos;   // "Este módulo não pode criar documentos."

// The print data set's statement of a table: every column of its rows
// (aliased A), the rows of the current competence for a table kept per
// competence, narrowed by the selection's filter (a condition the filter
// composer built from the dictionary). A table without a competence kind
// gives all its rows.
struct TSelecaoImpressao
{
    QString Sql;
    QHash<QString, QVariant> Parametros;
};
TSelecaoImpressao SelecaoImpressao(const TTabelaDocumento &tabela, const QString &competencia,
                                   const QString &filtro);

// ---- The parameter column

// Adds PARAMETROS to UVE_DOCUMENTOS where an older database lacks it.
// False when the column is missing and cannot be added.
bool GarantirColunaParametros(const QString &conexao);

// ---- Parameters

extern const QString MensagemErroCarregarParametros;   // "Erro ao Carregar Parâmetros"

class EParametrosDocumento : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// Fields NOME_PAR (15), DESCRICAO_PAR (80), VALOR_PAR (80) of an in-memory
// parameter table.
void DefinirCamposParametros(TConjuntoDados &parametros);
// The table loaded from the blob (the suite's XML data packet); an empty
// blob gives an empty table. A blob in any other form (the component's
// binary packet among them) throws EParametrosDocumento with "Erro ao
// Carregar Parâmetros" and the reason, and leaves the table empty.
void CarregarParametros(const QByteArray &blob, TConjuntoDados &parametros);
// The table as the blob stores it, rows in name order.
QByteArray BlobDosParametros(const TConjuntoDados &parametros);
// "Erro ao criar parâmetro "NOME"" CR "Valor do parâmetro: " expression.
QString MensagemErroParametro(const QString &nome, const QString &valor);
// The parameter being saved evaluated and set on the parser; a failing
// expression throws EParametrosDocumento with MensagemErroParametro, and
// the caller stores nothing.
void AvaliarParametro(TMathParser &parser, const QString &nome, const QString &valor);
// Sets one parser variable per parameter, in name order; a failing
// expression is left out and gives its message; the others still run.
QStringList AvaliarParametros(TMathParser &parser, const TConjuntoDados &parametros);

// ---- Templates

struct TModeloGerador
{
    int Codigo = 0;            // 0 for a new template
    QString Modulo;
    QString Descricao;
    QString Aplicacao;
    QByteArray Relatorio;      // the RTF text
    QString Tabela;
    QString Tipo;              // "0" table, "1" SQL, "2" others
    QString Competencia;
    QByteArray Parametros;
};

// "Cópia de " and the description, cut to the column's 40 characters.
QString DescricaoDaCopia(const QString &descricao);

class TModelosGerador
{
public:
    TModelosGerador(const QString &conexao, const QString &modulo);

    static constexpr int TamanhoDescricao = 40;

    TModeloGerador Ler(int codigo) const;
    // Inserts (Codigo 0, the next code under the column's lock) or updates
    // the template, with the running module; COMPETENCIA is the current
    // competence when porCompetencia, else empty. Returns the code.
    int Gravar(TModeloGerador &modelo, bool porCompetencia, const QString &competencia);
    // A new template with the description, text, application, kind and
    // table of the copied one; no parameters. Returns its code.
    int Copiar(int codigo);
    void Excluir(int codigo);
    // Stores the parameter table of the template; COMPETENCIA follows
    // "Por Competência" as on every post of the row.
    void GravarParametros(int codigo, const QByteArray &blob, bool porCompetencia, const QString &competencia);

private:
    QString FConexao;
    QString FModulo;
};
