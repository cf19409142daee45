/*
 * Holds the lines of one formula in memory in step order, edits and renumbers them, and on saving
 * writes just the differences. Abrir loads the rows and resets the state; an edit changes FLinhas
 * and then calls Mudou, which recomputes the highest step, marks the edit and rebuilds the
 * dataset. That dataset is a one-way mirror: its values are not read back here. New lines carry
 * negative keys until Salvar inserts them and reloads the formula.
 */
#include "LinhasFormula.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Stands in when no history is registered, so callers can use the result of HistoricoLinhas
// without testing it for null.
class TLinhasHistoricoNenhum : public IHistoricoLinhas
{
public:
    void GravaHistoricoLinhas(int, const QString &, const QList<TItemFormula> &) override {}
};

// Leaves the key out: Salvar pairs a line with its original by key before comparing.
bool linhasf_Iguais(const TItemFormula &a, const TItemFormula &b)
{
    return a.Ordem == b.Ordem && a.Resultado == b.Resultado && a.Expressao == b.Expressao;
}

} // namespace

ELinhaFormula::ELinhaFormula(QString titulo, QString mensagem)
    : ERecusa(std::move(titulo), std::move(mensagem))
{
}

std::unique_ptr<IHistoricoLinhas> HistoricoLinhas()
{
    if (TFabrica<IHistoricoLinhas>::Registrada())
        return TFabrica<IHistoricoLinhas>::Criar();
    return std::make_unique<TLinhasHistoricoNenhum>();
}

TLinhasFormula::TLinhasFormula()
    : FDados(std::make_unique<TConjuntoDados>(QStringLiteral("LinhasFormula")))
{
    // Espelhar fills these fields by name, so a field renamed or added here must be changed there
    // too.
    FDados->AdicionarCampo(NovoCampo(QStringLiteral("REF_FORMULA_ITEM"), QMetaType::Int, QStringLiteral("Chave"), false));
    FDados->AdicionarCampo(NovoCampo(QStringLiteral("CODIGO"), QMetaType::Int, QStringLiteral("Código"), false));
    FDados->AdicionarCampo(NovoCampo(QStringLiteral("ORDEM"), QMetaType::Int, QStringLiteral("Passo")));
    FDados->AdicionarCampo(NovoCampo(QStringLiteral("RESULTADO"), QMetaType::QString, QStringLiteral("Resultado"), true, 40));
    FDados->AdicionarCampo(NovoCampo(QStringLiteral("EXPRESSAO"), QMetaType::QString, QStringLiteral("Expressão"), true, 255));
    FDados->CriarDados();
}

// Defined here, where ConjuntoDados.h is included, because the unique_ptr needs the complete type
// to delete the dataset.
TLinhasFormula::~TLinhasFormula() = default;

void TLinhasFormula::Abrir(int codigo)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("SELECT REF_FORMULA_ITEM, ORDEM, RESULTADO, EXPRESSAO FROM UVE_FORMULA\n"
                              "WHERE CODIGO = :CODIGO ORDER BY ORDEM, REF_FORMULA_ITEM"));
    c.Vincular(QStringLiteral("CODIGO"), codigo);
    c.Executar();
    // The old state is dropped only after the query has run, so a query that throws leaves the
    // lines in memory as they were.
    FCodigo = codigo;
    FLinhas.clear();
    FOriginais.clear();
    FExcluidas.clear();
    while (c.Proximo()) {
        TItemFormula linha;
        linha.Referencial = c.Valor(0).toInt();
        linha.Ordem = c.Valor(1).toInt();
        linha.Resultado = c.Valor(2).toString().trimmed();
        linha.Expressao = c.Valor(3).toString();
        FLinhas.append(linha);
        // The copy as loaded, by key; Salvar compares against it to find the changed lines.
        FOriginais.insert(linha.Referencial, linha);
    }
    // Temporary keys count down from -1, so they cannot meet the positive keys of stored lines.
    FRefTemp = -1;
    FEmEdicao = false;
    // The last line has the highest step because the query sorts by ORDEM.
    FUltimaOrdem = FLinhas.isEmpty() ? 0 : FLinhas.last().Ordem;
    Espelhar();
}

int TLinhasFormula::IndiceDoPasso(int ordem) const
{
    for (int i = 0; i < FLinhas.size(); ++i)
        if (FLinhas[i].Ordem == ordem)
            return i;
    return -1;
}

// Where a posted line lands. S is the typed step without its sign, L the
// highest step now. A line typed before the end takes S and the lines
// between its old and new place make room; an empty step or one at or past
// the end appends (a new line) or moves the line to the end (an edited
// one). Step 0 is kept and moves nobody; an unchanged step moves nobody.
void TLinhasFormula::Numerar(TItemFormula &linha, std::optional<int> passo, std::optional<int> antigo)
{
    // linha must not be in FLinhas during this call, or the shifts below would move it too.
    // FUltimaOrdem still counts an edited line's old place.
    const int ultima = FUltimaOrdem;
    const std::optional<int> s = passo ? std::optional<int>(std::abs(*passo)) : std::nullopt;
    // Tested before the end case, so retyping the last line's own step leaves everything in place.
    if (s && antigo && *s == *antigo) {
        linha.Ordem = *s;
        return;
    }
    if (s && *s == 0) {
        linha.Ordem = 0;
        return;
    }
    if (s && *s < ultima) {
        for (TItemFormula &outra : FLinhas) {
            if (!antigo) {
                // With steps 1, 2, 3 and a new line typed at 2, the old 2 and 3 become 3 and 4.
                if (outra.Ordem >= *s)
                    ++outra.Ordem;
            } else if (*antigo < *s) {
                if (outra.Ordem > *antigo && outra.Ordem <= *s)
                    --outra.Ordem;
            } else if (outra.Ordem >= *s && outra.Ordem < *antigo) {
                ++outra.Ordem;
            }
        }
        linha.Ordem = *s;
        return;
    }
    // With 5 as the highest step, an empty step, 5 or 9 all give 6, so appending leaves no gap.
    if (!antigo) {
        linha.Ordem = ultima + 1;
        return;
    }
    for (TItemFormula &outra : FLinhas)
        if (outra.Ordem > *antigo)
            --outra.Ordem;
    linha.Ordem = ultima;
}

int TLinhasFormula::Posicionar(TItemFormula linha)
{
    // Relies on FLinhas being sorted by step. upper_bound puts the line after others with the same
    // step, so a second line at step 0 lands below the first.
    const auto depois = std::upper_bound(FLinhas.begin(), FLinhas.end(), linha.Ordem,
                                         [](int ordem, const TItemFormula &l) { return ordem < l.Ordem; });
    const int indice = int(depois - FLinhas.begin());
    FLinhas.insert(indice, std::move(linha));
    return indice;
}

void TLinhasFormula::Mudou()
{
    // Starting from 0 makes the first line of an emptied formula step 1 again.
    FUltimaOrdem = 0;
    for (const TItemFormula &linha : FLinhas)
        FUltimaOrdem = std::max(FUltimaOrdem, linha.Ordem);
    FEmEdicao = true;
    Espelhar();
}

int TLinhasFormula::Incluir(std::optional<int> passo, const QString &resultado, const QString &expressao)
{
    TItemFormula linha;
    linha.Referencial = FRefTemp--;
    // The result name is stored trimmed and in upper case; the expression is kept exactly as
    // typed.
    linha.Resultado = resultado.trimmed().toUpper();
    linha.Expressao = expressao;
    Numerar(linha, passo, std::nullopt);
    const int indice = Posicionar(linha);
    Mudou();
    return indice;
}

int TLinhasFormula::Alterar(int indice, std::optional<int> passo, const QString &resultado, const QString &expressao)
{
    // Taken out so that Numerar shifts only the other lines. The copy keeps its key, so Salvar
    // updates the stored row instead of inserting one. indice must be valid.
    TItemFormula linha = FLinhas.takeAt(indice);
    const int antigo = linha.Ordem;
    linha.Resultado = resultado.trimmed().toUpper();
    linha.Expressao = expressao;
    Numerar(linha, passo, antigo);
    const int novo = Posicionar(linha);
    Mudou();
    return novo;
}

void TLinhasFormula::Excluir(int indice)
{
    const TItemFormula linha = FLinhas.takeAt(indice);
    // A line with a temporary key has no row to delete, so dropping it from the list is enough.
    if (linha.Referencial > 0)
        FExcluidas.insert(linha.Referencial);
    // Renumbers the whole list by position, which closes gaps and also gives a line at step 0 a
    // real step: 0, 1, 2 without the last becomes 1, 2.
    for (int i = 0; i < FLinhas.size(); ++i)
        FLinhas[i].Ordem = i + 1;
    Mudou();
}

int TLinhasFormula::Copiar(int indice)
{
    const TItemFormula original = FLinhas.at(indice);
    // Refused before any step is shifted, so the list is unchanged when this throws.
    if (original.EhLabel())
        throw ELinhaFormula(QStringLiteral("Copiar Linha"), QStringLiteral("Labels não podem ser copiados"));
    // Makes room right below the original: copying step 2 of 1, 2, 3 turns 3 into 4, and the copy
    // takes 3.
    for (TItemFormula &outra : FLinhas)
        if (outra.Ordem > original.Ordem)
            ++outra.Ordem;
    TItemFormula copia = original;
    copia.Referencial = FRefTemp--;
    copia.Ordem = original.Ordem + 1;
    FLinhas.insert(indice + 1, copia);
    Mudou();
    return indice + 1;
}

int TLinhasFormula::MoverParaCima(int indice)
{
    // The first line, or an index out of range, stays where it is; Mudou is skipped, so the
    // formula is not marked as edited.
    if (indice <= 0 || indice >= FLinhas.size())
        return indice;
    // Steps and places are both swapped, so the steps stay ascending: with A at 1 and B at 2,
    // moving B up gives B at 1 and A at 2.
    std::swap(FLinhas[indice].Ordem, FLinhas[indice - 1].Ordem);
    FLinhas.swapItemsAt(indice, indice - 1);
    Mudou();
    return indice - 1;
}

int TLinhasFormula::MoverParaBaixo(int indice)
{
    if (indice < 0 || indice + 1 >= FLinhas.size())
        return indice;
    std::swap(FLinhas[indice].Ordem, FLinhas[indice + 1].Ordem);
    FLinhas.swapItemsAt(indice, indice + 1);
    Mudou();
    return indice + 1;
}

void TLinhasFormula::Salvar(const QString &nomeFormula)
{
    // An optional column some databases have: whatever it caches about
    // the formula is stale once its lines change.
    const bool temProcessadas = ExisteCampo(AliasPadrao, QStringLiteral("UVE_FORMULAS_DE_CALCULO"),
                                            QStringLiteral("VARIAVEIS_PROCESSADAS"));
    TTransacao transacao(AliasPadrao);

    TConsulta excluir(AliasPadrao);
    excluir.Preparar(QStringLiteral("DELETE FROM UVE_FORMULA WHERE REF_FORMULA_ITEM = :REF"));
    for (int chave : std::as_const(FExcluidas)) {
        excluir.Vincular(QStringLiteral("REF"), chave);
        excluir.ExecutarUmaLinha();
    }

    TConsulta alterar(AliasPadrao);
    alterar.Preparar(QStringLiteral("UPDATE UVE_FORMULA SET ORDEM = :ORDEM, RESULTADO = :RESULTADO,\n"
                                    "EXPRESSAO = :EXPRESSAO WHERE REF_FORMULA_ITEM = :REF"));
    // A new line goes with its temporary key: the table's trigger gives
    // every key of 0 or below the generator's next value.
    TConsulta incluir(AliasPadrao);
    incluir.Preparar(QStringLiteral("INSERT INTO UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO)\n"
                                    "VALUES (:REF, :CODIGO, :ORDEM, :RESULTADO, :EXPRESSAO)"));
    for (const TItemFormula &linha : std::as_const(FLinhas)) {
        const bool nova = linha.Referencial <= 0;
        // Skips lines equal to their loaded copy. Inserting at step 2 of a formula with steps 1 to
        // 3 costs one INSERT and two UPDATEs, for the two lines that moved.
        if (!nova && linhasf_Iguais(linha, FOriginais.value(linha.Referencial)))
            continue;
        TConsulta &c = nova ? incluir : alterar;
        c.Vincular(QStringLiteral("REF"), linha.Referencial);
        c.Vincular(QStringLiteral("ORDEM"), linha.Ordem);
        c.Vincular(QStringLiteral("RESULTADO"), linha.Resultado);
        c.Vincular(QStringLiteral("EXPRESSAO"), linha.Expressao);
        // :CODIGO exists only in the INSERT; an update leaves the line in its formula.
        if (nova) {
            c.Vincular(QStringLiteral("CODIGO"), FCodigo);
            c.Executar();
        } else {
            c.ExecutarUmaLinha();
        }
    }

    if (temProcessadas) {
        TConsulta limpar(AliasPadrao);
        limpar.Preparar(QStringLiteral("UPDATE UVE_FORMULAS_DE_CALCULO SET VARIAVEIS_PROCESSADAS = NULL\n"
                                       "WHERE CODIGO = :CODIGO"));
        limpar.Vincular(QStringLiteral("CODIGO"), FCodigo);
        limpar.Executar();
    }
    transacao.Confirmar();
    // The version follows the saved lines: a failure to write it leaves
    // the lines saved (and is reported to the clerk all the same).
    Abrir(FCodigo);
    // The reload has replaced temporary keys with the stored ones, so the version records the
    // lines as they are in the table.
    HistoricoLinhas()->GravaHistoricoLinhas(FCodigo, nomeFormula, FLinhas);
}

void TLinhasFormula::Descartar()
{
    // Reading the table again drops pending edits and deletions, clears the edit mark and refills
    // the dataset.
    Abrir(FCodigo);
}

void TLinhasFormula::Espelhar()
{
    // Remembered before the dataset is emptied, so the cursor can return to it after the rebuild.
    const int linhaAtual = FDados->Linha();
    {
        // The inner block sets how long the controls stay disabled: the refill is not shown row by
        // row, and they are released before the cursor moves.
        const TControlesDesabilitados desabilitados(*FDados);
        FDados->Esvaziar();
        for (const TItemFormula &linha : std::as_const(FLinhas)) {
            FDados->Adicionar();
            FDados->DefinirValor(QStringLiteral("REF_FORMULA_ITEM"), linha.Referencial);
            FDados->DefinirValor(QStringLiteral("CODIGO"), FCodigo);
            FDados->DefinirValor(QStringLiteral("ORDEM"), linha.Ordem);
            FDados->DefinirValor(QStringLiteral("RESULTADO"), linha.Resultado);
            FDados->DefinirValor(QStringLiteral("EXPRESSAO"), linha.Expressao);
            FDados->Gravar();
        }
    }
    // After a deletion the old row may lie past the end: index 4 with four rows left becomes 3. An
    // empty dataset is skipped, since clamp needs an upper bound not below the lower one.
    if (FDados->Quantidade() > 0)
        FDados->IrPara(std::clamp(linhaAtual, 0, FDados->Quantidade() - 1));
}
