#pragma once

#include <QList>
#include <QString>

// The first and second signers of the documents printed before a batch goes
// to court (KOLT_ASSINANTES, family 0), chosen among the municipality's
// responsible persons (UVE_RESPONSAVEIS).

struct TResponsavel
{
    int Codigo = 0;
    QString Nome;
};

// A signer as the documents print it.
struct TAssinante
{
    int Ordem = 0;
    QString Nome;
    QString Documento;
    QString Cargo;
};

class TAssinantes
{
public:
    // The responsible persons still in office (VIGENCIA today or later).
    static QList<TResponsavel> ResponsaveisVigentes();

    // The stored signers of the pre-filing documents: 0 when that
    // signature has no row or no signer.
    struct TEscolha
    {
        int Primeiro = 0;
        int Segundo = 0;
        bool TemPrimeiro = false;   // the row of the first signature exists
        bool TemSegundo = false;
    };
    static TEscolha Ler();

    // Writes both signatures in one unit: a missing row is inserted, an
    // existing one updated; 0 stores no signer (null).
    static void Gravar(int primeiro, int segundo);

    // The signers of the pre-filing documents by order, with the person's
    // name, document and position.
    static QList<TAssinante> DoPreAjuizamento();
};
