#pragma once

#include "Excecoes.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

// What the clerk chooses before a grid is printed (columns, widths, font,
// orientation), and the print settings saved by name in "PrintGrid.xml" in
// the module folder, shared by everyone who runs the module from there.

// How the printed columns get their widths.
enum class TLarguraColunas {
    AjustarLargura = 0,     // "Auto ajustar largura das colunas": the columns fill the page width
    Padrao = 1,             // "Largura padrão das colunas": each column as wide as its texts
    AjustarParaCaber = 2,   // "Ajustar para caber na página": the screen widths' proportions, as wide as the page
};

// One column of the list "Selecionar colunas para impressão".
struct TItemColuna
{
    QString Texto;        // the column's title
    bool Marcado = true;  // printed
    int Indice = -1;      // the grid's column
};

// The choices of the print configuration window.
struct TOpcoesImpressaoGrade
{
    QList<TItemColuna> Colunas;
    bool ExpandirGrade = true;    // "Expandir seleção do grid"
    bool AjustarLinhas = true;    // "Auto ajustar altura das linhas"
    TLarguraColunas Largura = TLarguraColunas::AjustarParaCaber;
    QFont Fonte;
    QColor CorFonte = QColor(Qt::black);
    bool Paisagem = false;
};

// A "PrintGrid.xml" that cannot be read or written. The file is left as it
// was.
class EConfiguracaoImpressao : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// One saved configuration: a row of "PrintGrid.xml".
struct TConfiguracaoImpressao
{
    int ID = 0;
    QString Grid;           // the grid's identity: window name + "__" + grid name
    QString Nome;
    QString Colunas;        // TextoColunas
    bool Expandir = true;
    bool AjusteLinha = true;
    int Largura = 2;        // TLarguraColunas
    QString Fonte;          // FontToStr
    int Orientacao = 0;     // 0 portrait, 1 landscape
};

// The columns as saved: one entry per item, in list order, separated by
// ","; an entry is the item's text with each blank written "##", "=" and
// "-1" (printed) or "0". A checked "Valor Total" is "Valor##Total=-1".
// Entries that would pass the field's 10000 characters are left out.
QString TextoColunas(const QList<TItemColuna> &itens);
// Gives each item whose text equals an entry's text ("##" read as a blank)
// that entry's state; other items and entries are left alone.
void AplicarTextoColunas(const QString &texto, QList<TItemColuna> &itens);

// "PrintGrid.xml" in the module folder (the program folder when the session
// names none).
QString ArquivoConfiguracoesImpressao();

// Every configuration of the file, in file order; none when the file is
// missing. Throws EConfiguracaoImpressao when it cannot be read or is not a
// list of configurations.
QList<TConfiguracaoImpressao> LerConfiguracoesImpressao(const QString &arquivo);
// Replaces the file with these configurations, written whole or not at all
// (UTF-8 XML). Throws EConfiguracaoImpressao.
void GravarConfiguracoesImpressao(const QString &arquivo, const QList<TConfiguracaoImpressao> &configuracoes);

// The saved configurations of one grid and the four actions of the
// window's "Configurações" button. Every action reads the file again first,
// so a damaged file is reported (EConfiguracaoImpressao) before anything is
// written over it. The clerk names and picks through Dialogos(); a cancel
// changes nothing and gives false.
class TConfiguracoesImpressaoGrade
{
public:
    explicit TConfiguracoesImpressaoGrade(const QString &grade,
                                          const QString &arquivo = ArquivoConfiguracoesImpressao());

    const QString &Grade() const { return FGrade; }
    const QString &Arquivo() const { return FArquivo; }

    // This grid's configurations, in file order.
    QList<TConfiguracaoImpressao> DaGrade() const;

    // "&Salvar": asks a name and adds the choices as a new configuration.
    bool Salvar(const TOpcoesImpressaoGrade &opcoes);
    // "Salvar co&mo": picks one of this grid's configurations, asks its
    // name again and writes the choices over it; like Salvar when the grid
    // has none.
    bool SalvarComo(const TOpcoesImpressaoGrade &opcoes);
    // "A&pagar": picks one and deletes it; all configurations of every grid
    // are numbered again 1, 2, 3... in file order.
    bool Apagar();
    // "Ca&rregar": picks one and applies it to the choices.
    bool Carregar(TOpcoesImpressaoGrade &opcoes) const;

private:
    // Index in todas of the configuration the clerk picks among this
    // grid's; -1 when the grid has none or the clerk cancels.
    int Escolher(const QList<TConfiguracaoImpressao> &todas, const QString &titulo) const;
    TConfiguracaoImpressao Registro(const TOpcoesImpressaoGrade &opcoes, int id, const QString &nome) const;

    QString FGrade;
    QString FArquivo;
};
