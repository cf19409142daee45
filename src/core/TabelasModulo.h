#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TConjuntoDados;

// What the suite's modules share under different names, and small lookups
// about modules and codes.

// The tables and columns a tax module keeps its register, yearly or monthly
// data, carnês, instalments and movements under. Every field is empty unless
// the module sets it; "FALTA" marks a column the module lacks, "NTEM" one
// that has no meaning for it: callers needing such a column cannot use it.
struct TDicInfo
{
    QString Tabela_Principal;      // main register table (what a carnê belongs to)
    QString Tabela_Dados;          // yearly or monthly data
    QString Campo_Ident;           // identifying column of the main table
    QString Campo_Dados_Ref;       // column of the data table holding the reference
    QString Campo_Dados_Link;      // column of the data table linking to the main table
    QString Campo_Principal_Link;  // column of the main table the carnê links to
    QString Campo_Acordo;          // links a carnê to its agreement or origin
    QString Generator_Acordo;      // generator numbering the module's carnês
    QString Tabela_Carnes;
    QString Tabela_Parcelas;
    QString Tabela_Movimentos;
    QString Pessoa;                // column of the main table with the taxpayer
    QString DescNome;              // lookup column showing the taxpayer's name
    QString Ref_Logra;             // address: street reference
    QString Numero;                // address: number
    QString Complemento;           // address: complement
    QString Ativo;                 // status column of the main table
};

// The names of a module (exact upper-case code; empty: Info.Modulo). Any
// code the suite does not know gives an empty record.
TDicInfo DicCamposLink(const QString &Modulo = QString());

// AModulo occurs in the text listing the suite's tax modules (a plain text
// search: part of a code answers true, an empty code false).
bool isTributario(const QString &AModulo);
// The same for the running module.
bool isTributario();

// UVE_MODULOS holds a row for the module (the module is installed).
bool ExisteModulo(const QString &modulo);

// The codes of UVE_MODULOS in code order, in a new in-memory data set with
// the column MODULO. xModulos, when not empty, restricts them to a list of
// quoted codes separated by "," ("'KOLT','IPTU'").
std::unique_ptr<TConjuntoDados> modulosDisponiveis(const QString &xModulos);

// The description of a table: Tipo "T" (either case) from
// UVE_DESCRICAO_TABELAS (name compared in upper case), otherwise from
// UVE_DICIONARIO_TABELAS. Empty when there is none or the read fails.
QString BuscarDescricaoTabela(const QString &NomeTabela, const QString &Tipo);

// The name of a carnê kind (vt_Tipo_Carne); a code above 14 is the kind
// Codigo - 15 followed by " Retroativo". An unknown kind has an empty name.
QString BuscarDesTipoCarne(int Codigo);

// The name of account kind Codigo of the module (vt_TipoConta); empty when
// the module or the kind has none.
QString BuscarDesTipoConta(const QString &Modulo, int Codigo);

// The person is under a sanction. A window that must warn the clerk shows
// "Pessoa sancionada!" under "Aviso" itself.
bool POSSUI_SANCAO(int idPessoa);

// The text of the first "code;text" element whose code equals Numero; "N/D"
// when none does. Throws EErroConversao when a code read is not a number.
QString TrazerElementoVetor(const QStringList &Vetor, int Numero);

// Index of the first element equal to texto, or -1.
int pos_vetor(const QString &texto, const QStringList &vetor);
