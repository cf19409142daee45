#pragma once

#include "ConjuntoDados.h"

#include <QList>
#include <QString>

#include <optional>

// A descriptive table of the catalogue.
struct TTabelaDescritiva
{
    int Id = 0;
    QString Descricao;
    bool PossuiValor = false;
};

// An entry as the clerk edits it.
struct TEntradaDescritiva
{
    QString Chave;
    QString Descricao;
    bool Ativa = true;
    std::optional<double> Valor;   // written only when the value may be entered
};

// The entries of the suite's descriptive tables (UVE_TABELAS_DESCRITIVAS)
// and their values per competence (UVE_TABELAS_DESCRITIVAS_VLR). This
// module keeps its values under the empty competence.
class TTabelasDescritivas
{
public:
    explicit TTabelasDescritivas(const QString &modulo);

    // The administration module's schema must be 9.87 or later; otherwise
    // ERecusa "Esta versao requer o UVE na versao 9.87 ou superior".
    static void ExigirVersao();
    // A key of 1 to 8 letters or digits (no blank, no accent).
    static bool ChaveValida(const QString &chave);

    // The tables of the administration module and of this one, by description.
    QList<TTabelaDescritiva> Catalogo() const;
    // CHAVE, DESCRICAO, ATIVA (shown "Sim" only for "S") and VALOR of the
    // table's entries by key, narrowed by the filter composer's condition
    // (empty: none). An invalid condition: ERecusa "Construção de filtro
    // inválida." (title "Filtrar"), the list left unfiltered.
    TConjuntoDados &Entradas() { return FEntradas; }
    void AbrirEntradas(int tabela, const QString &filtro = QString());

    // Saves a new entry (chaveAnterior empty) or an edited one, in one unit:
    // a renamed key carries its value row along. Refusals (ERecusa, title
    // "Salvar Tabela"): empty key and/or description, both messages
    // together; a key the table already uses. Writes an audit line.
    void Salvar(int tabela, const TEntradaDescritiva &entrada, const QString &chaveAnterior);

private:
    QString FModulo;
    QString FCompetencia;
    TConjuntoDados FEntradas;
};
