#pragma once

#include "Excecoes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TMotorRemessa;

// Remittance layouts: the user's own fixed-width files. A layout names the
// file, its data source, its sort field and how many header, detail and
// trailer lines a file has; each line is a list of formula steps, and the
// layout may declare parameters typed before each run.
//
// UVE_ARQUIVO_REMESSA holds the layouts, UVE_ARQUIVO_REMESSA_ITENS their
// steps and parameters. A line's code is two letters for its section and
// four digits for its number: "PT0001" the parameters, "AC0001"... header,
// "DT0001"... detail, "AR0001"... trailer lines.

// Kinds of a parameter (TIPO of a parameter row).
enum TTipoParametroRemessa { prmData = 0, prmLogica = 1, prmNumerica = 2, prmCaracter = 3 };

struct TLayoutRemessa
{
    QString Modulo;
    int Numero = 0;                  // NUM_CONVENIO
    QString Nome;                    // NOME_CONVENIO
    QString NomeArquivo;             // NOME_ARQUIVO
    int Colunas = 0;
    int FaixaColuna = 0;             // FAIXA_CLASSIFICACAO_COLUNA
    int FaixaTamanho = 0;            // FAIXA_CLASSIFICACAO_TAMANHO
    int Cabecalhos = 0;
    int Detalhes = 0;
    int Rodapes = 0;
    int TipoArquivo = 0;             // the data source
    QString OrdemClassificacao;
    int TipoClassificacao = 0;       // 0 "Crescente", 1 "Decrescente"
    QVariant NSA;                    // null when never generated
};

// A step or a parameter of a layout.
struct TItemRemessa
{
    int Referencial = 0;
    int Arquivo = 0;                 // CODIGO_ARQUIVO
    QString CodigoItem;
    int Passo = 0;                   // a parameter's size
    QString Resulta;                 // a parameter's variable
    QString Expressao;               // a parameter's typed value
    bool Parametro = false;
    QString Descricao;
    int Decimais = 0;
    int Tipo = 0;                    // a step: 1 when it gives the line's text
    int Ordem = 0;                   // 0 parameters, 1 header, 2 detail, 3 trailer

    bool EhLabel() const { return Resulta.trimmed().startsWith(u':'); }
};

// A refusal of a layout's, step's or parameter's edit, with the field the
// window puts the focus on.
class ERecusaRemessa : public ERecusa
{
public:
    ERecusaRemessa(QString campo, QString mensagem, QString titulo = QStringLiteral("Atenção!!!"))
        : ERecusa(std::move(titulo), std::move(mensagem))
        , FCampo(std::move(campo))
    {
    }
    // "NUM_CONVENIO", "CABECALHOS", "DETALHES", "RODAPES", "PASSO",
    // "RESULTA", "EXPRESSAO".
    const QString &Campo() const { return FCampo; }

private:
    QString FCampo;
};

// An entry of the section list: the caption shown and the code behind it
// (both empty for a separator).
struct TEntradaSecao
{
    QString Legenda;
    QString Codigo;

    bool Separador() const { return Codigo.isEmpty(); }
    // Separators and codes ending in 0000 accept no new step.
    bool AceitaNovo() const { return !Separador() && !Codigo.endsWith(QStringLiteral("0000")); }
};

// The captions and codes of the section list of a layout.
QList<TEntradaSecao> ListaSecoesRemessa(const TLayoutRemessa &layout);
// "Cabeçalho - ", "Detalhe - ", "SubDetalhe - " or "Rodapé - " with the
// line number in two digits; "Parâmetros" for the parameters.
QString LegendaSecaoRemessa(const QString &codigoItem);
// The section order of a code: 0 "PT", 1 "AC", 2 "DT", 3 "AR".
int OrdemSecaoRemessa(const QString &codigoItem);

// The layouts and their items on AliasPadrao. The audit lines are written
// with the window's caption and access key given here.
class TCadastroRemessa
{
public:
    TCadastroRemessa(QString legenda, QString chaveGerencia);

    // The layouts of the module, by number.
    static QList<TLayoutRemessa> Layouts(const QString &modulo);
    // Throws EKoltErro when there is none of that number.
    static TLayoutRemessa Layout(int numero);

    // Saves a layout (new: its number is drawn over the whole table,
    // whatever was typed, and returned). A section whose count went below
    // the lines it has asks whether to delete them (the clerk's no refuses
    // with the section's count field). One unit of work with its audit
    // line; any failure is refused with "Ocorreu um erro do tipo [...".
    int SalvarLayout(TLayoutRemessa &layout, bool novo) const;
    // Whether the layout has steps or parameters.
    static bool TemItens(int arquivo);
    // Deletes the layout, with its items when excluirItens (the clerk's
    // answer to the window's question); a layout that has items is refused
    // otherwise. One unit of work with its audit lines.
    void ExcluirLayout(const TLayoutRemessa &layout, bool excluirItens) const;

    // The rows of one line, by step number (parameters: "PT0001").
    static QList<TItemRemessa> Itens(int arquivo, const QString &codigoItem);
    // Every step row of the layout, parameters excluded, in the order of a
    // run (section, line, step).
    static QList<TItemRemessa> Passos(int arquivo);
    static QList<TItemRemessa> Parametros(int arquivo);
    // Every row of the layout, parameters included, by line and step.
    static QList<TItemRemessa> TodosItens(int arquivo);
    // A new row of the line with the defaults of the window.
    static TItemRemessa NovoItem(const TLayoutRemessa &layout, const QString &codigoItem);

    // Checks a step or parameter against the engine prepared for its
    // layout, saves it (a new row gets the table's next REFERENCIAL) and
    // renumbers the line's steps. Throws ERecusaRemessa.
    void SalvarItem(TItemRemessa &item, bool novo, TMotorRemessa &motor) const;
    // Audits and deletes the row; renumbers the line's steps after.
    void ExcluirItem(const TItemRemessa &item, const TLayoutRemessa &layout) const;
    // Numbers the line's steps 5, 10, 15... in their order; registroNovo
    // is the number of the step just saved (0 after a delete).
    static void AtualizaPasso(int arquivo, const QString &codigoItem, int registroNovo);

    // Writes the row inside the caller's unit of work, with no check: a
    // new layout draws its number over the whole table, a new item its
    // REFERENCIAL, both under the numbering lock.
    static void GravarLayout(TLayoutRemessa &layout, bool novo);
    static void GravarItem(TItemRemessa &item, bool novo);

    // Refuses (EKoltErro) when the administration module's schema is below
    // 9.4: "Esta versao requer o UVEZ na versao 9.4 ou superior".
    static void VerificarVersao();

private:
    // The sections (their two letters) that have more lines than the
    // layout now declares, each confirmed by the clerk; a section the clerk
    // keeps refuses the save (ERecusaRemessa naming its count). Asked
    // before the saving unit opens.
    QStringList VerificarSecoes(const TLayoutRemessa &layout) const;
    // Inside the saving unit: the lines of those sections beyond the
    // declared count, counted again, deleted.
    static void ExcluirLinhasDasSecoes(const TLayoutRemessa &layout, const QStringList &secoes);
    void Auditar(const QString &acao) const;

    QString FLegenda;
    QString FChave;
};
