#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

// The suite's fixed code-to-text tables. The index of a row is the code stored
// in the database, unless the row itself carries its code (vt_Tipo_Carne and
// the per-module tables). The tables are filled at compile time and never
// change; a code outside a table is an error (EErroFaixa), never an empty text.

class TTabelaConstante
{
public:
    constexpr TTabelaConstante(QStringView nome, const QStringView *textos, int count)
        : FNome(nome)
        , FTextos(textos)
        , FCount(count)
    {
    }

    // The text of a code; throws EErroFaixa when the code is outside 0..Count()-1.
    QString Texto(int codigo) const;
    QString operator[](int codigo) const { return Texto(codigo); }

    int Count() const { return FCount; }

    // Every row in code order, for choice lists (combos, grid pick lists).
    QStringList Textos() const;

private:
    QStringView FNome;
    const QStringView *FTextos;
    int FCount;
};

// A table of text colours, stored as QRgb-compatible 0xRRGGBB values so that
// the core needs no QtGui (QColor(QRgb) ignores the alpha byte).
class TTabelaCores
{
public:
    constexpr TTabelaCores(QStringView nome, const unsigned int *cores, int count)
        : FNome(nome)
        , FCores(cores)
        , FCount(count)
    {
    }

    // The colour of a code; throws EErroFaixa when the code is outside 0..Count()-1.
    unsigned int Cor(int codigo) const;
    unsigned int operator[](int codigo) const { return Cor(codigo); }

    int Count() const { return FCount; }

private:
    QStringView FNome;
    const unsigned int *FCores;
    int FCount;
};

// The text of a debt's filing state (D016): "N" "Não Ajuizado", "P" "Em
// Ajuizamento", "S" "Em Execução"; empty for an empty or null column. Any
// other letter throws EErroFaixa.
QString TextoStatusExecucao(QStringView letra);

// The row of a per-module table ("MODULO;texto;texto") whose first field is
// the module code given (Info.Modulo); empty when the table has no such row.
QString LinhaDoModulo(const TTabelaConstante &tabela, const QString &modulo);

// Separates the parts of each line of the function list handed over by the
// formula-functions library.
inline constexpr QChar t_DelimitadorFuncoesDll{u'|'};

// Status and kind tables (index = stored code).
extern const TTabelaConstante vt_Status_DividaAtiva;      // D029; code 7 is empty, the register offers 0 to 6
extern const TTabelaCores     VT_Cores_Status;            // text colour by debt status (D029), 0 to 6
extern const TTabelaConstante vt_Status_DetalhesDivida;   // origin instalment of a debt
extern const TTabelaConstante vt_Status_Carne;            // carnê and payment guide
extern const TTabelaCores     vt_Cores_Status_Carnes;     // text colour by carnê status
extern const TTabelaConstante vt_Status_Parcela;          // instalment
extern const TTabelaConstante vt_status11_Parc;           // stage of an instalment in status 11
extern const TTabelaConstante vt_Status_Processo_Execucao;
extern const TTabelaConstante vt_Status_Execucao;         // execution stage of a debt, by the letter of D016
extern const TTabelaConstante vt_local_ajuzamento;        // court of filing
extern const TTabelaConstante vt_Apensamento;             // process attachment role
extern const TTabelaConstante vt_Tipo_Certidao;
extern const TTabelaConstante vt_Status_Contab;           // accounting of a posting
extern const TTabelaConstante vt_Status_Movimento;        // bank movement
extern const TTabelaConstante vtNaturezaConta;
extern const TTabelaConstante vt_Tipo_Val_Conta;
extern const TTabelaConstante vt_Classifica_Conta_JOX;
extern const TTabelaConstante vt_TpEntidade;              // kind of person
extern const TTabelaConstante vt_Tipo_Variavel;           // variable type of a remittance layout
extern const TTabelaConstante vt_Tipo_Ordenacao;
extern const TTabelaConstante vt_Tipo_Campo;              // field type of an e-mail layout
extern const TTabelaConstante vt_Status_Rel_Gerado;       // kind of an emitted document

// Carnê kinds: each row is "NN;Texto", NN being the code (equal to the index).
extern const TTabelaConstante vt_Tipo_Carne;

// Calendar and competence texts.
extern const TTabelaConstante vt_MesCompete12;            // 0 empty, 1 to 12 the months
extern const TTabelaConstante vt_MesCompete13;            // as above, plus 13 "13º Salário"
extern const TTabelaConstante vt_DiaSemana;               // 0 Sunday to 6 Saturday
extern const TTabelaConstante vt_SituacaoCompete;         // Info.Competencia_Status

// Per-module tables: rows "MODULO;texto;texto", looked up with LinhaDoModulo.
// Only this program's row ("KOLT") is carried.
extern const TTabelaConstante vt_TipoConta;               // kind code n is the text at position n + 1
extern const TTabelaConstante vt_Remessa;                 // data sources of remittance layouts
extern const TTabelaConstante vt_Remessa_Regra;
extern const TTabelaConstante vt_Remessa_Tabela;          // main table of each data source
extern const TTabelaConstante vt_Remessa_Tabela_Auxiliar;
extern const TTabelaConstante vt_Remessa_Modulo;

// How an account receives postings.
extern const TTabelaConstante vt_Recebe_Lancamento_KOLT;
