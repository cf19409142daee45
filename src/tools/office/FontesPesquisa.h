#pragma once

#include "DocumentosDigitalizados.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class TConjuntoDados;

// A research source as the clerk edits it.
struct TFontePesquisa
{
    QString Assunto;
    QString Complemento;
    QString Fonte;
    QString PalavraChave;
    QDateTime Data;
};

// The register of research sources (UVE_FONTE_PESQUISA): where a subject
// was researched, with keywords and attached documents. Everyone who opens
// it may browse, filter, print and open the documents; adding, editing and
// deleting sources and documents need UVE_GERI_FONTES (Gerir).
class TFontesPesquisa : public QObject
{
    Q_OBJECT

public:
    TFontesPesquisa(bool gerir, QObject *dono = nullptr);

    // The sources, ordered by subject, under the current filter.
    TConjuntoDados *Lista = nullptr;
    // The choices offered by the editors.
    QStringList Assuntos;
    QStringList Fontes;
    QStringList Complementos;

    bool Gerir() const { return FGerir; }

    // Older databases keep the keyword in 20 characters. When so, tells the
    // clerk "Aumento de Campo", enlarges the column to 50 in a transaction
    // of its own (rolled back silently when the server refuses) and answers
    // true: the window closes and is opened again.
    static bool AumentarPalavraChave();

    // (Re)opens the list under a condition of the filter composer (empty:
    // every source) and reloads the choices.
    void Abrir(const QString &condicao = QString());
    void CarregarEscolhas();

    // The source of the list's current row; its number (0 when none).
    TFontePesquisa Atual() const;
    qint64 Referencial() const;

    // Saves a new source or the change of the current one, audits it,
    // reloads the list and the choices and stands on the saved row. Throws
    // EKoltErro without the manage right.
    void Salvar(const TFontePesquisa &fonte, bool novo);
    // The refusals of Excluir (no manage right, an empty list), checked
    // before the window asks.
    void VerificarExclusao() const;
    // Deletes the current source (its documents stay); refused as
    // VerificarExclusao refuses.
    bool Excluir();

    // ---- Attached documents of the current source
    QList<TDocumentoDigitalizado> Documentos() const;
    // Stores the files, in the order given, all or none. Throws EKoltErro
    // without the right or when a file cannot be read; database errors
    // (an extension longer than the column, for one) reach the caller.
    void AdicionarFontes(const QStringList &arquivos);
    // Removes a document (the window asks first).
    bool RemoverDocumento(const TDocumentoDigitalizado &documento);
    // Writes the document into a temporary file for the desktop's viewer
    // and gives its path (GravarDocumentoTemporario).
    QString PrepararAbertura(const TDocumentoDigitalizado &documento) const;

private:
    void ExigirGerir() const;

    bool FGerir;
    QString FCondicao;
};
