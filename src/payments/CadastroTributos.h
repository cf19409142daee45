#pragma once

#include "ConjuntoDados.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// A tribute as the register edits it: the row of ZEQ_TRIBUTOS and the
// voluntary-payment flag of its first detail.
struct TTributoEdicao
{
    QString Modulo;
    QString Tributo;
    QString Descricao;
    QVariant IdTributoTJ;            // null: none chosen
    bool NaoAtualizarMulta = false;
    bool NaoAtualizarJuros = false;
    bool NaoAtualizarCorrecao = false;
    int Natureza = 0;                // 0 "Tributária", 1 "Não Tributária"
    QString Resumo;
    bool PagVoluntario = false;
    QVariant Detalhe;                // REFERENCIAL of the first detail; null: none yet

    // "0" for each option checked, "1" otherwise: fine, interest, correction.
    QString OpcoesAtualizacao() const;
    // The checks from a stored text; an empty text leaves them as they are.
    void LerOpcoes(const QString &opcoes);
};

// A line of legal basis of a tribute.
struct TLeiTributo
{
    QString Tributo;
    int Linha = 0;
    QString Referencia;
    QString Artigo;
    QString Paragrafo;
    QString Inciso;
    QString Lei;
};

// The tribute register: every tribute of the suite, its detail, its legal
// basis and the blocking of the public-prices module's tributes per user.
// Writes through bound statements on AliasPadrao; refusals are ERecusa
// with the title the clerk knows them by.
class TCadastroTributos
{
public:
    TCadastroTributos();

    // Adds the columns the register needs to a database that lacks them,
    // each in its own unit of work; a failure is undone and ignored.
    static void GarantirColunas();

    // Every tribute ordered by code, with the court tribute's description.
    TConjuntoDados &Tributos() { return FTributos; }
    void AbrirTributos();
    // The tribute and its first detail as stored.
    TTributoEdicao Ler(const QString &tributo) const;
    // Checks and saves in one unit: a tribute without detail gets one
    // (competence "000000"); the voluntary-payment change and every other
    // changed column leave a row in ZEQ_TRIBUTOS_M. rio: the court tribute
    // is required.
    void Salvar(const TTributoEdicao &antes, const TTributoEdicao &novo, bool rio);

    // The lines of a tribute, by number.
    TConjuntoDados &Leis() { return FLeis; }
    void AbrirLeis(const QString &tributo);
    int ProximaLinha(const QString &tributo) const;
    // A new line (linhaAnterior 0) or the line that had that number. The
    // changed columns of an edited line go to ZEQ_TRIBUTOS_LEIS_M.
    void SalvarLei(const TLeiTributo &antes, const TLeiTributo &nova, int linhaAnterior);
    void ExcluirLei(const QString &tributo, int linha);

    // Users holding a rights row of the public-prices module, by name:
    // CODIGO_USUARIO, NOME, NOME_COMPLETO.
    static QList<QVariantList> UsuariosBloqueio();
    // The public-prices module's tributes (code, description) blocked or
    // available for the user.
    static QList<QStringList> TributosDoUsuario(int usuario, bool bloqueados);
    // Blocks (or unblocks) the tributes for the user, with an audit line
    // each, all in one unit. None given: ERecusa "Deve selecionar pelo
    // menos um registro!".
    static void Bloquear(int usuario, const QStringList &tributos, bool bloquear);

private:
    TConjuntoDados FTributos;
    TConjuntoDados FLeis;
};
