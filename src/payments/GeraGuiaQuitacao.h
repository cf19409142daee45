#pragma once

#include <QDate>
#include <QList>
#include <QString>

// One payment guide that pays off chosen open instalments of an agreement:
// the opener lists the instalments that may be paid; fine, interest and
// correction are valued again for the calculation date (the due date
// unless the clerk may choose another) and the guide is written.

// An instalment the opener lists.
struct TParcelaGuiaAcordo
{
    int IDGeraGuia = 0;      // row number
    int RefCarne = 0;        // the agreement carnê
    int RefOrigem = 0;       // the instalment
    QString NumParc;         // its number, or "Única"
    QDate Vencimento;
    double Valor = 0;
    double Correcao = 0;
    double Multa = 0;
    double Juros = 0;
    double Total = 0;
};

class TGeraGuiaQuitacao
{
public:
    int RefCarneGuia = -1;   // the guide's carnê after Gerar; -1 for several
    int TipoLoteDet = 0;     // the detail type (0: instalments); the opener may change it

    QList<TParcelaGuiaAcordo> Parcelas;

    // "Gerar sem Multa e Juros" is offered: KOLT_GERE_ISECMJ and ISENGUIA "S".
    static bool PodeIsentarMultaJuros();
    // The calculation date may differ from the due date: KOLT_GERE_GUIDTC.
    static bool PodeEscolherDataCalculo();

    // Writes the guide for the instalments at those positions of Parcelas,
    // in order, and gives its number. The due date cannot be before today
    // and at least one instalment is needed (ERecusa "Gerar Guia").
    int Gerar(const QList<int> &linhas, const QDate &vencimento, const QDate &dataCalculo, int responsavel,
              bool semMultaJuros);
};
