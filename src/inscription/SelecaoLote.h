#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// What the selection dialog of the batch inscription reads and checks:
// the open books a module may use, its tributes, and the clerk's choices.

// Destination of a run (KOLT parameter NUMLIVOB).
namespace DestinoInscricaoLote {
constexpr int Livro = 0;            // always a debt book
constexpr int CobrancaAmigavel = 1; // never: friendly collection
constexpr int Opcional = 2;         // the dialog asks
int Ler();                          // the parameter; 0 when not a number
} // namespace DestinoInscricaoLote

// An open book of the module.
struct TLivroAberto
{
    int Referencial = 0;
    int Livro = 0;
    int Ano = 0;
    QString Status;
    QString Descricao;
    int Modelo = 0;

    // "REFERENCIAL / ANO - DESCRICAO", as the window's header shows it.
    QString Titulo() const;
};

// The open books of the type (Status "A") that the module uses, in book
// order. Without one the dialog cannot be confirmed, friendly collection
// included.
QList<TLivroAberto> LivrosAbertosDoModulo(const QString &tipoLivro, const QString &modulo);

// "CODE - Description" of the module's tributes not of voluntary payment
// (in the competence "YYYY00" when given).
QStringList TributosDoModulo(const QString &modulo, const QString &competencia);

// The clerk's choices as the confirmation checks them.
struct TEscolhaSelecaoLote
{
    bool Multas = false;            // the fines module: no date checks
    bool VencimentoHabilitado = true;
    QDate Vencimento;               // "Vencidas até"
    QDate Inscricao;
    QDate DataInicial;
    QDate DataFinal;
    bool TodosTributos = true;
    QStringList TributosMarcados;   // entries of the list, "CODE - Description"
};

// The warning that keeps the dialog open (empty: it may close), and the
// tribute codes to publish (empty: every tribute).
struct TConfirmacaoSelecaoLote
{
    QString Aviso;
    QStringList Tributos;
};
TConfirmacaoSelecaoLote ConfirmarSelecaoLote(const TEscolhaSelecaoLote &escolha);
