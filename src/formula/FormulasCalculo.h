#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// The header of a calculation formula (UVE_FORMULAS_DE_CALCULO): its name,
// kind, the table the kind works on, the carnê type and the validity.
struct TCabecalhoFormula
{
    int Codigo = 0;
    QString Modulo;
    QString Nome;
    int Tipo = 0;          // kind of the module's catalogue; 0: none chosen
    QString Tabela;
    QVariant TipoCarne;    // null: none
    QDateTime DtValidade;  // null: valid for ever
};

// A tribute (ZEQ_TRIBUTOS) offered to or linked with a formula.
struct TTributoFormula
{
    QString Tributo;
    QString Descricao;
};

// The formula headers of the editor and what hangs on them.
namespace FormulasCalculo {

// The live formulas of the module, by name; with inativas false, only those
// still valid on the login date.
QList<TCabecalhoFormula> Listar(const QString &modulo, bool inativas, const QDate &dataLogin);
TCabecalhoFormula Ler(int codigo);
// Whether a module parameter names the formula (the list marks it).
bool NomeadaPorParametro(const QString &modulo, int codigo);

// Refuses a header the editor could not work with, with the message and
// caption for the clerk (ELinhaFormula). A header without a kind is
// refused too: the kind is locked once saved, and lines need one.
void Validar(const TCabecalhoFormula &cabecalho);
// Validates and writes the header: a new one takes the next code of
// UVE_FORMULAS_DE_CALCULO_G01. Writes the audit line under the access key.
void Gravar(TCabecalhoFormula &cabecalho, bool novo, const QString &chaveAcesso);
// Validates and writes a new header under the next code, without the audit
// line (an imported formula is not a clerk's edit).
void Incluir(TCabecalhoFormula &cabecalho);
// Deletes by taking the formula out of the list (ATIVO 0): its code and
// lines stay, so a stored code still finds them.
void Excluir(int codigo);
// Whether the formula has lines.
bool TemLinhas(int codigo);

// "Nova Formula - " + the smallest n from 1 whose name is not among nomes.
QString NomeDaCopia(const QStringList &nomes);
// Copies header and lines under a new code and name in one transaction,
// and writes the copy's first version. Answers the new code.
int Copiar(int codigo, const QString &nome);

// The carnê types still valid on the server's date: "Padrao" (0) first.
QList<QPair<int, QString>> TiposCarne();

// The module's active tributes not linked to the formula, and those linked.
QList<TTributoFormula> TributosDisponiveis(const QString &modulo, int codigo);
QList<TTributoFormula> TributosDaFormula(const QString &modulo, int codigo);
void VincularTributo(int codigo, const QString &tributo);
void DesvincularTributo(int codigo, const QString &tributo);

} // namespace FormulasCalculo
