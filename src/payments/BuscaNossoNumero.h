#pragma once

#include "ConjuntoDados.h"

#include <QList>
#include <QPair>
#include <QString>

// One registration of a number at the bank: its columns (name and value,
// in the table's order) and its situation text.
struct TRegistroNossoNumero
{
    QList<QPair<QString, QVariant>> Campos;
    QString Situacao;
};

// What a bank reference number was allocated to, in every sequence and
// module: an instalment of any module's carnê, an agreement instalment of
// this module or a payment guide. Only reads.
class TBuscaNossoNumero
{
public:
    TBuscaNossoNumero();

    // One row per owner found: Aviso_Carne, Parcelas ("n/last"), Valor,
    // Vlr_Pago, Descricao, Inscricao, Status, Situacao, Modulo, Referencial
    // (the carnê; -1 for a guide), Ref_Parcela, Sequencia, VENCIMENTO,
    // ModuloGuia. An owner that no longer exists gives a row with empty
    // values.
    TConjuntoDados &Resultado() { return FResultado; }
    // The guide's contents of the current row, when it is a guide.
    TConjuntoDados &Conteudo() { return FConteudo; }

    // Searches a number typed as digits. A text that is not a number:
    // EKoltErro "Conteudo invalido para efetuar a busca". False when no
    // sequence holds it.
    bool Pesquisar(const QString &digitos);
    // The contents of a guide row (empty for other rows).
    void CarregarConteudo();
    // The registrations of the current row's number and sequence.
    QList<TRegistroNossoNumero> Registros() const;
    qlonglong Numero() const { return FNumero; }

    // The situation of a registration: its status and whether a request is
    // still pending.
    static QString SituacaoRegistro(const QVariant &status, bool pedidoPendente);

private:
    void AdicionarParcelaModulo(const QString &modulo, int parcela, int sequencia);
    void AdicionarGuia(int guia, int sequencia);
    void NovaLinha(const QString &modulo, int parcela, int sequencia);

    TConjuntoDados FResultado;
    TConjuntoDados FConteudo;
    qlonglong FNumero = 0;
};
