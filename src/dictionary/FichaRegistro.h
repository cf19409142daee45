#pragma once

#include "LayoutDocumento.h"

#include <QList>
#include <QPageLayout>
#include <QString>
#include <QVariant>

#include <memory>

class TConjuntoDados;
class TDicionario_Dados;
class TQ_Padrao;
class TRelatorioLayout;

// What a record sheet prints and for whom: the register table, the title
// the caller gives the sheet, the records' order and condition (empty: every
// record) and the occurrence kind of the table's records (empty: none).
// A complementary table ("DIC_" + name) hangs from a parent record.
struct TOrigemFicha
{
    QString Tabela;
    QString Titulo;
    QString Ordem;
    QString Filtro;
    QString Ocorrencias;
    bool SubDic = false;
    QVariant RefPai;
};

// One item of the sheet's list: a dictionary section (by its name), the
// occurrences or the co-responsible persons, ticked or not.
struct TItemFicha
{
    enum TTag { Secao = 0, Ocorrencias = -1, CoResponsaveis = -2 };

    QString Nome;
    int Tag = Secao;
    bool Marcado = true;
};

// One dictionary row of the sheet: a placed field with its section.
struct TLinhaFicha
{
    QString Nome;
    QString Descricao;
    QChar Tipo;            // TIPO, the value's type letter
    int TipoDado = 0;      // TIPO_DADO, only its low four bits count
    double Esquerda = 0;   // position and size on the edit page, in pixels (96 to the inch)
    double Topo = 0;
    double Largura = 0;
    double Altura = 0;
    QString Parametros;    // TE_PARAMETROS
    QString Secao;         // the section's name
};

// The record sheet ("Fichario") of a register table, without a window: the
// records the caller chose, each with one block per ticked dictionary
// section (a caption and a value per field, line by line or placed as on
// the edit page), then its occurrences and, in the property and services
// tax modules, its co-responsible persons; in the standard header of the
// report bases and a footer naming who printed it and when.
//
// Everything is read when it is made (database errors reach the creator);
// Montar builds the layout from the list as the clerk left it.
class TFichaRegistro
{
public:
    explicit TFichaRegistro(const TOrigemFicha &origem);
    ~TFichaRegistro();

    TFichaRegistro(const TFichaRegistro &) = delete;
    TFichaRegistro &operator=(const TFichaRegistro &) = delete;

    // The list, in the order the sheet prints the sections.
    QList<TItemFicha> Itens;
    // "Com Layout": the fields placed as on the edit page; otherwise one
    // line per field ("Por Linhas"), where only the types C, D, E, M, N and
    // T print.
    bool ComLayout = false;
    // "Margem Esquerda:", in millimetres.
    int MargemEsquerda = 0;
    bool SomenteOcorrenciasAtivas = false;

    // Moves an item one place up (-1) or down (+1); nothing at the ends.
    void MoverItem(int indice, int direcao);

    // Builds the sheet on that page (the printer's; A4 when not given):
    // the layout and the report that prints it over the records.
    void Montar(const QPageLayout *pagina = nullptr);
    const TLayoutDocumento &Layout() const { return FLayout; }
    // After Montar.
    TRelatorioLayout &Relatorio();

    // The records of the sheet and the dictionary rows read for it.
    const TConjuntoDados &Registros() const;
    const QList<TLinhaFicha> &Linhas() const { return FLinhas; }
    QString CampoChave() const { return FChave; }
    const TOrigemFicha &Origem() const { return FOrigem; }

    // Rows of one section of the line-by-line layout before it begins
    // again under the same title: 37 in a tax module, 25 otherwise.
    static int LinhasPorBloco();

private:
    void LerLinhas();
    void LerSecoes();
    void AbrirRegistros();
    void CopiarRegistros(TConjuntoDados &origem);
    void DefinirIdentificacao();
    void CarregarListas();
    void CarregarOcorrencias();
    void CarregarCoResponsaveis();
    void MontarSecoes(double largura);
    void MontarListas(double largura);
    void MontarIdentificacao(double largura);
    void MontarRodape(double largura);

    TOrigemFicha FOrigem;
    QString FChave;
    QList<TLinhaFicha> FLinhas;
    std::unique_ptr<TDicionario_Dados> FDicionario;
    std::unique_ptr<TConjuntoDados> FRegistros;
    class TListaFicha;
    std::unique_ptr<TListaFicha> FOcorrencias;
    std::unique_ptr<TListaFicha> FCoResponsaveis;
    // The identification line: a caption and a field of the record, or a
    // fixed text for a complementary table.
    QString FCaptionIdentificacao;
    QString FCampoIdentificacao;
    QString FTextoIdentificacao;
    std::unique_ptr<TQ_Padrao> FBase;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
};
