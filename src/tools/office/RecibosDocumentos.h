#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

class TConjuntoDados;

// The register of physical documents (files, case folders) handed out to a
// person and returned (UVE_RECIBO_DOCUMENTO). Holders of UVE_GERI_RECIBO add,
// change and delete entries; everybody else browses.

struct TReciboDocumento
{
    int Chave = 0;               // 0: a new entry (the database gives the key)
    QString TipoCarga;           // key of descriptive table 1, as text
    QString Documento;
    QString Complemento;
    QString Responsavel;
    QDate Saida;                 // invalid: empty
    QDate Retorno;               // invalid: not returned yet
    int UsuarioRegSaida = 0;     // 0: empty
    int UsuarioRegRetorno = 0;   // 0: empty
};

class TCadastroRecibos
{
public:
    // Reads the entries, by document, into an in-memory data set with the
    // columns of the table; SAIDA and RETORNO as dates.
    static void CarregarLista(TConjuntoDados &dados);
    static TReciboDocumento ReciboAtual(const TConjuntoDados &dados);

    // The kinds that may be chosen: the active entries of descriptive
    // table 1 (key as text, description).
    static QList<QPair<QString, QString>> TiposCarga();
    // The description of a kind among the active ones; empty otherwise.
    static QString DescricaoTipoCarga(const QString &chave);
    // The users (code, login name), by name.
    static QList<QPair<int, QString>> Usuarios();

    // Inserts or changes the entry and writes its audit line in one
    // transaction; a new entry gets its key here. Nothing is required.
    static void Gravar(TReciboDocumento &recibo);
    // Deletes the entry and writes the audit line (the window asked first).
    static void Excluir(const TReciboDocumento &recibo);
};
