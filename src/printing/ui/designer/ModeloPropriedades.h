#pragma once

#include "LayoutDocumento.h"
#include "ValidacaoLayout.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TEdicaoLayout;

// How the designer edits one property's value.
enum class TEditorPropriedade {
    Texto,           // free text
    Expressao,       // formula-language text, compiled before it is stored
    Numero,          // millimetres, points
    SimNao,          // a tick
    Lista,           // one of the choices
    ListaLivre,      // one of the choices or a text typed
    Cor,             // "#rrggbb"
    CorOpcional,     // "#rrggbb" or empty (none: transparent)
    SomenteLeitura,  // shown only
};

// Where a list property takes its choices from.
enum class TOpcoesPropriedade {
    Nenhuma, Alinhamentos, Sistema, Conjuntos, Campos, Formas, Ajustes, TiposBanda, BandasPai, Fontes,
};

// The properties of what the designer has selected, one row each: the
// selected component's, or the selected band's when no component is
// selected (or always the band's, for the band list). Every change is one
// undoable step of the editing (TEdicaoLayout::Alterar); a value that
// would spoil the layout (an expression that does not compile, a name
// another component has, a colour that is none) is refused: nothing is
// stored and Recusado carries the message for the clerk.
class TModeloPropriedades : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum TColuna { ColPropriedade, ColValor, QtdColunas };
    // The editor kind (TEditorPropriedade as int) and the choices of a
    // value cell, for the delegate.
    static constexpr int PapelEditor = Qt::UserRole + 1;
    static constexpr int PapelOpcoes = Qt::UserRole + 2;

    explicit TModeloPropriedades(TEdicaoLayout &edicao, bool somenteBanda = false, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The row of the property with that caption; -1 when not shown.
    int Linha(const QString &rotulo) const;
    // Sets a property by its caption, as the table does; false when refused
    // or not shown.
    bool Definir(const QString &rotulo, const QVariant &valor);
    // What the panel's title shows: the kind and name of what is edited.
    QString Titulo() const;
    // True when an image component is selected (the panel's image buttons).
    bool EditandoImagem() const;
    // The picture of the selected image component, stored as PNG in the
    // layout (empty: none); one step.
    void DefinirImagem(const QByteArray &png);

    // One row's description (in the source file).
    struct TPropriedade;

signals:
    void Recusado(const QString &mensagem);

private:
    const QList<TPropriedade> &Propriedades() const;
    bool EditandoBanda() const;
    void Recarregar();
    QVariant Valor(const TPropriedade &p) const;
    QStringList Opcoes(const TPropriedade &p) const;
    // The caller's data sets and the tested queries' columns.
    QList<TCamposConjunto> ConjuntosConhecidos() const;
    QString Conferir(const TPropriedade &p, const QVariant &valor) const;
    QString ConferirDados(const TPropriedade &p, const QString &texto) const;
    void Gravar(const TPropriedade &p, const QVariant &valor);

    TEdicaoLayout &FEdicao;
    bool FSomenteBanda;
    // Indexes into Propriedades() of the rows shown.
    QList<int> FLinhas;
};

// The captions the designer gives the kinds of band and component.
QString NomeTipoBanda(TTipoBanda tipo);
QList<TTipoBanda> TiposBanda();
QString NomeTipoComponente(TTipoComponente tipo);
