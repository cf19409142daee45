#pragma once

#include "F_Padrao.h"
#include "SQLRelatorioUsuario.h"

#include <QString>

#include <memory>

class TConjuntoDados;
class TConstrutorDeFiltro;
class TDicionario_Dados;

// What the simple and the advanced user report windows hold alike: the
// result the report page shows, the statement it was read by, and the
// register's dictionary whose filter composer makes the condition (let go
// when the window goes).
class TJanelaRelatorioUsuario : public TF_Padrao
{
    Q_OBJECT

public:
    ~TJanelaRelatorioUsuario() override;

    // The result and the composer (null until the dictionary is active).
    TConjuntoDados &Resultado() const { return *FResultado; }
    TConstrutorDeFiltro *Construtor() const;

protected:
    // nomeResultado: the result's name as the report's layout knows it.
    TJanelaRelatorioUsuario(const QString &titulo, const QString &nomeResultado, QWidget *pai);

    // Closes the result and forgets the statement it was read by.
    void FecharResultado();

    std::unique_ptr<TConjuntoDados> FResultado;
    std::unique_ptr<TDicionario_Dados> FDicionario;
    TSentencaRelatorio FSentenca;
};
