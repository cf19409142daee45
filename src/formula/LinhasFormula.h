#pragma once

#include "Excecoes.h"
#include "Fabricas.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class TConjuntoDados;

// One line of a calculation formula (UVE_FORMULA): its step, what it
// assigns (a variable, a field, a ":" label, or nothing) and the
// expression. A line not yet saved carries a negative temporary key.
struct TItemFormula
{
    int Referencial = 0;   // REF_FORMULA_ITEM
    int Ordem = 0;         // step ("Passo")
    QString Resultado;
    QString Expressao;

    bool EhLabel() const { return Resultado.startsWith(u':'); }
    bool EhComentario() const { return Expressao.startsWith(u':'); }
};

// A line or a change of lines the editor refuses: the message for the
// clerk and the caption of its box (a refusal: the error boundary shows it
// under that caption).
class ELinhaFormula : public ERecusa
{
public:
    ELinhaFormula(QString titulo, QString mensagem);
};

// Writes a version of a formula's lines each time they are written. The
// program registers the one that keeps versions (TGravaHistoricoLinhas);
// without it nothing is written.
class IHistoricoLinhas
{
public:
    virtual ~IHistoricoLinhas() = default;
    virtual void GravaHistoricoLinhas(int codigo, const QString &nome, const QList<TItemFormula> &linhas) = 0;
};

// The registered writer; one that writes nothing while none is registered.
std::unique_ptr<IHistoricoLinhas> HistoricoLinhas();

// What a factory gives for a writer that lives elsewhere (a test's, which
// keeps what it was given): hands each call to it.
class THistoricoLinhasDe : public IHistoricoLinhas
{
public:
    explicit THistoricoLinhasDe(IHistoricoLinhas &historico) : FHistorico(historico) {}
    void GravaHistoricoLinhas(int codigo, const QString &nome, const QList<TItemFormula> &linhas) override
    {
        FHistorico.GravaHistoricoLinhas(codigo, nome, linhas);
    }

private:
    IHistoricoLinhas &FHistorico;
};

// The lines of one formula as the editor changes them: read from
// UVE_FORMULA, kept sorted by step in memory, and written back only by
// Salvar. Every change keeps the steps unique and numbered as the clerk
// expects (a line put in the middle pushes the others down, a deletion
// closes the gap). The lines are mirrored into an in-memory data set for
// the grid and for the parser's temporaries.
class TLinhasFormula
{
public:
    TLinhasFormula();
    ~TLinhasFormula();

    TLinhasFormula(const TLinhasFormula &) = delete;
    TLinhasFormula &operator=(const TLinhasFormula &) = delete;

    // Reads the lines of the formula; nothing is changed afterwards.
    void Abrir(int codigo);
    int Codigo() const { return FCodigo; }

    const QList<TItemFormula> &Linhas() const { return FLinhas; }
    int Quantidade() const { return int(FLinhas.size()); }
    const TItemFormula &Linha(int indice) const { return FLinhas.at(indice); }
    // Index of the line with that step; -1 when none.
    int IndiceDoPasso(int ordem) const;
    // The highest step of the lines (0 when there are none).
    int UltimaOrdem() const { return FUltimaOrdem; }
    // True from the first change until the lines are saved or discarded.
    bool EmEdicao() const { return FEmEdicao; }

    // A new line. passo is the step typed or given to it (the step of the
    // line it was inserted before; none when appended): see Numerar for
    // where it lands. Answers the new line's index.
    int Incluir(std::optional<int> passo, const QString &resultado, const QString &expressao);
    // Changes a line, moving it when its step was changed.
    int Alterar(int indice, std::optional<int> passo, const QString &resultado, const QString &expressao);
    // Removes a line and numbers the rest 1, 2, 3 ... in their order.
    void Excluir(int indice);
    // Copies a line right below itself. Throws ELinhaFormula for a label.
    int Copiar(int indice);
    // Swaps a line's step with the line above or below; the answer is the
    // line's new index (the same one at either end).
    int MoverParaCima(int indice);
    int MoverParaBaixo(int indice);

    // Writes the changes to UVE_FORMULA in one transaction (deleted keys,
    // changed lines, new lines with their temporary keys for the table's
    // trigger to replace), clears VARIAVEIS_PROCESSADAS where the database
    // has it and reloads them; then writes a version of the saved lines.
    void Salvar(const QString &nomeFormula);
    // Drops every change and reloads the lines.
    void Descartar();

    // The lines as a data set (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO,
    // EXPRESSAO), rebuilt after each change.
    TConjuntoDados &Dados() { return *FDados; }

private:
    void Numerar(TItemFormula &linha, std::optional<int> passo, std::optional<int> antigo);
    int Posicionar(TItemFormula linha);
    void Mudou();
    void Espelhar();

    int FCodigo = 0;
    int FRefTemp = -1;
    int FUltimaOrdem = 0;
    bool FEmEdicao = false;
    QList<TItemFormula> FLinhas;
    QHash<int, TItemFormula> FOriginais;   // by key, as read
    QSet<int> FExcluidas;
    std::unique_ptr<TConjuntoDados> FDados;
};
