#pragma once

#include "ExecucaoLote.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class IControleProgresso;

// The state audit court's yearly annexes of the municipal tax
// administration: eleven annexes for a reference year, written as PDF
// files (and two fixed-width text files) into a folder the clerk chooses.
// Nothing in the database changes.
namespace Deliberacao247 {

// The first and the last instant of a year, the bounds the annexes read
// the year's dates between.
QDateTime InicioAno(int ano);
QDateTime FimAno(int ano);

// The items of the option window's list, in order (annex 1 to 11); the text
// of an item is also what a failure report names.
const QStringList &ItensAnexos();

// Fits a text to a width: a longer text keeps its first tamanho characters,
// a shorter one is padded with blanks on the left (brancoEsquerda, the text
// right-aligned) or on the right.
QString AjustaString(const QString &texto, int tamanho, bool brancoEsquerda);

// A notice of an inspection, as the result of the inspection reads it.
struct TNotificacaoFiscalizacao
{
    int Status = 0;           // ST_NOTIFICACAO
    int Intimacao = -1;       // INTIMACAO: 1 a summons, 0 a notice of assessment
    int Atendido = -1;        // ATENDIDO
    bool TemNumeroAuto = false; // a non-blank NR_AUTO_INFRACAO
};

// The result code of an inspection from its notices: "C", "NC", "AINL",
// "AI", "NL" or "OS".
QString ResultadoFiscalizacao(const QList<TNotificacaoFiscalizacao> &notificacoes);

// The two-letter situation of a services-tax carnê status (0 to 12); empty
// for any other.
QString SituacaoCarne(int status);

// A value rounded to a whole number and written in sixteen digits, zeros
// on the left: 1234.56 gives "0000000000001235".
QString ValorInfracao(double valor);

// The printed table of an annex: the title lines, the lines under the
// header, the columns and their rows, the summary rows and the labels of
// the footer.
struct TColunaAnexo
{
    QString Titulo;
    double Largura = 0; // millimetres
    Qt::Alignment Alinhamento = Qt::AlignLeft;
};

struct TTabelaAnexo
{
    int Anexo = 0;
    QString Arquivo;              // "AnexoI.pdf"
    QStringList Titulo;           // the annex title, line by line
    QStringList Introducao;       // lines printed above the columns
    QList<TColunaAnexo> Colunas;
    QList<QStringList> Linhas;
    QList<QStringList> Sumario;   // rows printed after the last row
    QStringList Rodape;           // extra lines of the footer (blank fields)
    QString RotuloAutor, RotuloMatricula, RotuloData;
    QDate Data;
};

// The credit types of the debt register's annex and their row texts.
struct TLinhaAnexoVIII
{
    int Tipo = 0;
    QString Descricao;
    double Inscrito = 0;          // column 4
    double ArrecadadoAdm = 0;     // column 5
    int Execucoes = 0;            // column 6
    double Ajuizado = 0;          // column 7
    double ArrecadadoExec = 0;    // column 8
    double Prescricao = 0;        // column 9.1
    double Outros = 0;            // column 9.2
};

// The generator of one annex for a year into a folder. Each annex reads
// its tables with bound statements on the main connection and exports its
// layout; annexes II and VII also write their text files. Every failure
// (database, file) is thrown as the program's error.
class TRelDeliberacao247
{
public:
    TRelDeliberacao247(int competencia, const QString &caminhoArquivo);

    // Runs the generator of the annex (1 to 11; another number does
    // nothing).
    void Gerar(int anexo);

    // The tables of the annexes, as printed.
    TTabelaAnexo AnexoI() const;
    TTabelaAnexo AnexoII() const;
    TTabelaAnexo AnexoIII() const;
    TTabelaAnexo AnexoIV() const;
    TTabelaAnexo AnexoV() const;
    TTabelaAnexo AnexoVI() const;
    TTabelaAnexo AnexoVII() const;
    TTabelaAnexo AnexoVIII() const;
    TTabelaAnexo AnexoXI() const;

    // The contents of the two text files, lines joined by CR LF, as text
    // (the file holds them in Windows-1252).
    QString TabRaf() const;
    QString TabInfracao() const;

    // The rows of annex VIII, one per credit type.
    QList<TLinhaAnexoVIII> LinhasAnexoVIII() const;

    // The court code of the client's municipality, blank when not found.
    QString CodigoTribunal() const;

private:
    struct TLinhaFiscalizacao;
    struct TLinhaInfracao;
    QList<TLinhaFiscalizacao> LerFiscalizacoes() const;
    QList<TLinhaInfracao> LerInfracoes() const;
    QString ResultadoDaFiscalizacao(int fiscalizacao) const;
    double Receita(const QStringList &contas, bool dividaAtiva) const;
    TTabelaAnexo NovaTabela(int anexo, const QString &arquivo, const QStringList &titulo) const;
    void Exportar(const TTabelaAnexo &tabela) const;
    void GravarTexto(const QString &nome, const QString &conteudo) const;
    QString Arquivo(const QString &nome) const;

    int FCompetencia;
    QString FCaminho;
};

// What a run over the marked annexes ended with.
struct TResultadoDeliberacao247
{
    // The failed annexes in list order: the item's text and its error.
    QList<TRecusaLote> Recusas;
    // "Anexo(s) gerado(s) com sucesso!" or "Erro na geração do(s)
    // anexo(s) (" + list + ")".
    QString Mensagem;
    bool Sucesso() const { return Recusas.isEmpty(); }
};

// Runs the marked annexes (marcados[i] for item i + 1) one after the other
// as a batch (TExecucaoLote) over the eleven items: an annex that fails is
// refused and the next goes on; a lost connection ends the run and reaches
// the caller (EBancoDados), no log written. With failures, "Log.txt" in the
// folder gets the message and one line per failed annex with its error.
TResultadoDeliberacao247 GerarAnexos(const QList<bool> &marcados, int competencia, const QString &caminhoArquivo,
                                     IControleProgresso &progresso);

} // namespace Deliberacao247
