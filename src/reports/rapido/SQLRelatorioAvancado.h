#pragma once

#include "CamposDicionario.h"
#include "RelatorioRapido.h"
#include "SQLRelatorioUsuario.h"

#include <QList>
#include <QString>

class TConstrutorDeFiltro;
class TDialeto;

// The advanced user report: debts of the register with columns chosen from
// the register's dictionary fields, the agreement carnê's and instalments'
// fields, the execution process's fields, tributes, revenue accounts and
// the complementary tables' fields, turned into one SELECT DISTINCT.

// A tribute of the module the clerk may mark.
struct TTributoRelatorio
{
    QString Tributo;
    QString Descricao;
    bool Selecionar = false;
};

// A revenue account of the module's chart the clerk may mark.
struct TContaRelatorio
{
    int Conta = 0;
    QString Nome;
    QString Descricao;
    int Tipo = 0;
    bool Selecionar = false;
};

// The clerk's choice and what the statement is built over. The lists are
// read in their row order. The tabs say which lists the report type shows.
struct TEscolhaRelatorioAvancado
{
    QString TabelaPrincipal = QStringLiteral("KOLT_LDIVIDA");
    QString Modulo = QStringLiteral("KOLT");
    QString Competencia;
    QList<TCampoDicionario> Cadastro;
    TListaCampos Carnes;
    TListaCampos Parcelas;
    TListaCampos Adicionais;
    QList<TTributoRelatorio> Tributos;
    QList<TContaRelatorio> Contas;
    QList<TInfoSubDicionario> SubDicionarios;
    bool AbaCarnes = true;
    bool AbaParcelas = true;
    bool AbaAdicionais = true;
    bool AbaContas = true;
    bool AbaTributos = true;
    QString Condicao;   // the composer's SQL condition; empty: none
    int Limite = 0;     // the composer's row limit; 0: none
};

// The module's tributes by code and its active accounts of the competence
// by type and number, none marked.
QList<TTributoRelatorio> TributosDoRelatorio(const QString &conexao, const QString &modulo);
QList<TContaRelatorio> ContasDoModulo(const QString &conexao, const QString &modulo, const QString &competencia);

// The result field of an account: "C_" + its name without accents, every
// other sign "_", + "_" + its number.
QString CampoDaConta(const TContaRelatorio &conta);

// Builds the statement and the result grid's columns. A dictionary name
// that is no SQL name is refused (ENomeSQLInvalido).
TSentencaRelatorio MontarRelatorioAvancado(const TEscolhaRelatorioAvancado &escolha, const TDialeto &dialeto);

// The carnê and instalment fields the composer offers besides the
// register's.
void AdicionarCamposFiltroAvancado(TConstrutorDeFiltro &construtor);
