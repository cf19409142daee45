#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QString>

#include <memory>

class TRelatorioLayout;

// "Aditamento por Inscrição": for one origin inscription, the value
// amendments (increases and decreases) recorded on its inscribed debts,
// debt by debt, with each debt's initial value and amended balance.
// Reversed amendments are left out, and so are debts without amendments.
class TRelAditamento
{
public:
    explicit TRelAditamento(const QString &inscricao);
    ~TRelAditamento();

    TRelAditamento(const TRelAditamento &) = delete;
    TRelAditamento &operator=(const TRelAditamento &) = delete;

    // ERecusa ("Atenção!") for an empty inscription.
    static void Validar(const QString &inscricao);
    static QString Titulo(const QString &inscricao);

    void Gerar();

    // TIPO (1 debt header, 2 amendment, 3 the debt's amended balance),
    // REFDIVIDA, ANODIVIDA, TRIBUTO, VALOR_INICIAL, XDATA, PROCESSO,
    // HISTORICO, ACRESCIMO, DECRESCIMO, SALDO (the amendment's difference;
    // on the balance line the debt's balance).
    TConjuntoDados &Linhas() { return *FLinhas; }
    TRelatorioLayout &Relatorio();

private:
    void Montar();

    QString FInscricao;
    QString FDevedor;
    TQ_Padrao_L FBase;
    std::unique_ptr<TConjuntoDados> FLinhas;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
};
