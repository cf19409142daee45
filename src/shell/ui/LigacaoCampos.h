#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;
class TConjuntoDados;

// Binds editors to the fields of a data set's current row: the row's values
// are shown in the editors whenever the row changes, and what the clerk
// types goes into the row while it is being edited. Line edits, plain-text
// and rich-text edits, spin boxes, date edits (empty through the blank
// date), check boxes ("S"/"N" texts or 1/0 numbers) and lists (the item's
// data is the value; an item without data stands for its text) are known.
// Every register window binds its editors through one of these.
class TLigacaoCampos : public QObject
{
    Q_OBJECT

public:
    explicit TLigacaoCampos(QObject *dono = nullptr);

    // The data set whose current row the editors show.
    void DefinirConjunto(TConjuntoDados *dados);
    TConjuntoDados *Conjunto() const;
    // Whether typed values may go into the row; by default while the data
    // set is in edit or insert.
    std::function<bool()> PodeGravar;

    void Ligar(QWidget *editor, const QString &campo);
    // The editor bound to that field (letter case ignored); nullptr.
    QWidget *Controle(const QString &campo) const;
    QList<QWidget *> Editores() const;
    QString CampoDoEditor(const QWidget *editor) const;

    // Shows the current row (nothing for a field the data set lacks).
    void MostrarRegistro();
    // True while MostrarRegistro is filling the editors.
    bool Carregando() const { return FCarregando; }

    static QVariant ValorDoEditor(QWidget *editor);
    static void MostrarNoEditor(QWidget *editor, const QVariant &valor);

signals:
    // The clerk changed an editor and its value went into the row.
    void CampoAlterado(const QString &campo);

private:
    struct TLigacao
    {
        QPointer<QWidget> Editor;
        QString Campo;
    };
    void EditorMudou(QWidget *editor);
    bool Editando() const;

    QPointer<TConjuntoDados> FDados;
    QList<TLigacao> FLigacoes;
    QList<QMetaObject::Connection> FConexoes;
    bool FCarregando = false;
    bool FGravando = false;
};
