#pragma once

#include "LinhasFormula.h"

#include <QDateTime>
#include <QList>
#include <QString>

class TConjuntoDados;

// The versions of a formula's lines (UVE_FORMULA_HISTORICO): every time
// the lines are written (a save, a copy, an import) the whole set of lines
// is kept as a numbered version with the user and the date, for the
// editor's history page and the comparison of two versions. Versions are
// only read afterwards; nothing copies one back into the lines.

// The lines as the version keeps them: the data packet with the columns
// CODIGO, ORDEM, RESULTADO (40), EXPRESSAO (255) and REF_FORMULA_ITEM.
QString PacoteLinhasFormula(int codigo, const QList<TItemFormula> &linhas);
// The lines of a version's packet, sorted by step (lines of one step keep
// their order in the packet). Throws EErroConversao for another content.
QList<TItemFormula> LinhasDoPacote(const QString &pacote);

// The five columns of a version's lines, in the packet's order, for a grid
// ("Passo", "Resultado", "Expressão"; the codes hidden).
void CriarCamposLinhasVersao(TConjuntoDados &dados);
// Fills a data set made by CriarCamposLinhasVersao with the lines.
void MostrarLinhasVersao(const QList<TItemFormula> &linhas, int codigo, TConjuntoDados &dados);

// One stored version, with the name of the user who wrote it (empty when
// that user no longer exists).
struct TVersaoFormula
{
    int Referencial = 0;     // REF_FORMULA_HISTORICO
    int Codigo = 0;          // REF_FORMULA_CALCULO
    QString NomeFormula;
    int IdUsuario = 0;
    QString Usuario;
    QDateTime DataAlteracao;
    int Versao = 0;
    QString Formula;         // the lines' packet

    // NOME_FORMULA - VERSAO - USUARIO - DATA_ALTERACAO, cut to 70.
    QString Descricao() const;
};

// The formula's versions, oldest first (by VERSAO, so that the two latest
// are the last two on every server).
QList<TVersaoFormula> VersoesDaFormula(int codigo);

// The writer the program registers (IHistoricoLinhas): the version is
// the formula's highest plus one (1 for the first), by the logged user
// (Info.Codigo_Usuario) on the login's server date (Info.Data). It joins
// the caller's transaction when one is open on the main connection (a copy
// or an import: a later failure there takes the version back too);
// otherwise it commits on its own, after the lines were saved.
class TGravaHistoricoLinhas : public IHistoricoLinhas
{
public:
    void GravaHistoricoLinhas(int codigo, const QString &nome, const QList<TItemFormula> &linhas) override;
};
