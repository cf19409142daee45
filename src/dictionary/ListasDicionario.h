#pragma once

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class TConjuntoDados;
struct FieldRecord;

// The lists behind the coded fields of a register's edit pages: one data
// set "Q_" + field per field of kind 1, 2 or 4, with the rows a list box
// offers and the description of the record's code. A list of kind 2 or 4
// over an SQL text follows the record (its ":FIELD" placeholders take the
// record's values); a chained list (CAMPO_CHAVE) follows the list of its
// master field, whose current row is kept on the record's code.
class TListasDicionario : public QObject
{
    Q_OBJECT

public:
    TListasDicionario(TConjuntoDados &registro, const QString &competencia, const QString &suplementar,
                      QObject *dono = nullptr);
    ~TListasDicionario() override;

    // Creates the lists of the fields (own fields only); the descriptive
    // ones open at once, the others with Abrir.
    void Criar(const std::map<QString, FieldRecord> &campos);
    // Opens every list not yet open, masters first.
    void Abrir();
    // The list "Q_" + field; nullptr when the field has none.
    TConjuntoDados *Lista(const QString &campo) const;
    // The lists that follow the record read it again, so that descriptions
    // follow a code changed in the program.
    void RefreshLookups();
    // Lists with a filter expression (element 5 of TE_PARAMETROS) offer only
    // the filtered rows while the record is inserted or edited; browsing, a
    // stored code still finds its description.
    void FiltraLookups();

private:
    struct TLista;
    void Recompor(TLista &lista, bool filtrada);
    void SeguirRegistro();

    TConjuntoDados &FRegistro;
    QString FCompetencia;
    QString FSuplementar;
    std::vector<std::unique_ptr<TLista>> FListas;
};
