#pragma once

#include "ArvoreAcessos.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSortFilterProxyModel>
#include <QString>

// The rights of one group or user in one module, as the access manager
// shows them: one row per key of the module's catalogue, in catalogue
// order, each "Sim", "Não" or "Restringir" (empty for a stored digit that
// is none of "1", "0", "9").
//
// Saving writes only the positions whose value was changed into the rights
// string stored at that moment: positions the catalogue does not name (other
// programs' keys, modules without a catalogue here) keep their digits. The
// row's integrity value is recomputed over the same columns the login
// checks, and every changed key leaves one audit line.

enum class TTitularDireitos { Grupo, Usuario };

struct TLinhaDireito
{
    int IdAcesso = 0;       // position, 1 to 255
    QString DsAcesso;       // the catalogue's description
    QString ChaveAcesso;    // the key
    QString Acesso;         // "Sim", "Não", "Restringir" or ""
    QString OldAcesso;      // as loaded (or as last saved)
};

inline constexpr int TamanhoLinhaAcessos = 255;

// "0" -> "Não", "1" -> "Sim", "9" -> "Restringir", other -> "".
QString TextoDoDigito(QChar digito);
// The digit of a value text; a null QChar for anything else.
QChar DigitoDoTexto(const QString &texto);

class TModeloDireitos : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum TColuna { colCodigo = 0, colDescricao, colAcesso, QtdColunas };

    explicit TModeloDireitos(QObject *pai = nullptr);

    // Loads the holder's rights in the module (empty when the holder has no
    // row for it). Ends the edit mode.
    void Carregar(TTitularDireitos titular, int codigo, const QString &modulo);
    // Empties the grid.
    void Limpar();

    TTitularDireitos Titular() const { return FTitular; }
    int Codigo() const { return FCodigo; }
    const QString &Modulo() const { return FModulo; }
    const QList<TLinhaDireito> &Linhas() const { return FLinhas; }
    // The row of a position; -1 when the grid has none.
    int LinhaDaPosicao(int posicao) const;

    // The "Acesso" column is editable only in edit mode.
    bool EmEdicao() const { return FEmEdicao; }
    void DefinirEdicao(bool emEdicao) { FEmEdicao = emEdicao; }
    // Some row differs from its loaded value.
    bool Alterado() const;

    // Sets the value ("Sim", "Não" or "Restringir") of the rows of these
    // positions. Throws EErroFaixa for another value.
    void AtualizarAcessosLote(const QList<int> &posicoes, const QString &valor);

    // The stored string with the changed positions rewritten: padded with
    // "0" to 255 characters (and cut there).
    QString MontarLinhaAcessos(const QString &armazenada) const;

    // Writes the changed positions into the holder's row and audits each
    // changed key, in one transaction; then the loaded values become the
    // saved ones. The module must be within the scope and the row must
    // exist (EGerenciadorAcessos otherwise).
    void SalvarAcessos(const TEscopoAcessos &escopo);

    // QAbstractTableModel
    int rowCount(const QModelIndex &pai = QModelIndex()) const override;
    int columnCount(const QModelIndex &pai = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &indice, const QVariant &valor, int papel = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

signals:
    // A row was changed by an edit or a batch.
    void AcessoAlterado();

private:
    QList<TLinhaDireito> FLinhas;
    TTitularDireitos FTitular = TTitularDireitos::Grupo;
    int FCodigo = 0;
    QString FModulo;
    bool FEmEdicao = false;
};

// The search of the grid: a whole number keeps that position, another text
// the rows whose description contains it (any case); blank keeps all.
class TFiltroDireitos : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit TFiltroDireitos(QObject *pai = nullptr);
    void DefinirPesquisa(const QString &texto);
    const QString &Pesquisa() const { return FPesquisa; }

protected:
    bool filterAcceptsRow(int linha, const QModelIndex &pai) const override;

private:
    QString FPesquisa;
};
