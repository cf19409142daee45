#pragma once

#include "TabelasModulo.h"

#include <QString>

#include <memory>

class TConjuntoDados;
class TConstrutorDeFiltro;

// The search of an inscription of one origin module: the register the
// module describes (its data dictionary lists it), or, for the traffic
// fines and the cemetery, their own lists of vehicles and burials with
// their own filter fields. The value picked is the module's identifying
// column: a plate, a burial number, an inscription.
class TPesquisaInscricao
{
public:
    enum TPagina { pgGeral, pgWEXL, pgDAV };

    explicit TPesquisaInscricao(const QString &modulo);
    ~TPesquisaInscricao();

    const QString &Modulo() const { return FModulo; }
    TPagina Pagina() const { return FPagina; }
    // The module's register: main table, key and identifying columns.
    const TDicInfo &Tabelas() const { return FTabelas; }

    // Declares the filter fields of a vehicle or burial search, each value
    // list with its rows in order; nothing for the other modules (their
    // register filters through the dictionary). A vehicle search where the
    // fines module is not installed is refused.
    void MontaFiltro(TConstrutorDeFiltro &construtor) const;

    // Lists the vehicles or the burials under the composer's condition
    // (empty: every row).
    void Abrir(const QString &filtro = QString());
    TConjuntoDados *Dados() const { return FDados.get(); }

    // The column whose value the search returns.
    QString CampoRetorno() const;
    // The value of the current row of the list as text; empty without one.
    static QString ValorAtual(const TConjuntoDados *dados, const QString &campo);

private:
    void ConferirModulo() const;

    QString FModulo;
    TPagina FPagina = pgGeral;
    TDicInfo FTabelas;
    std::unique_ptr<TConjuntoDados> FDados;
};
