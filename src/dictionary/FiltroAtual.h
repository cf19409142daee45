#pragma once

#include "CondicoesFiltro.h"

#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <QStringList>

// One condition row of the filter dialog (a row of cdsFiltroAtual). A "("
// row opens a group, a ")" row closes it; the rows form a tree by
// IdRegistroPai.
struct TLinhaFiltro
{
    QString DescricaoCampo;         // field caption; "(" or ")"
    QString CondicaoApresentacao;   // operator caption
    QString ConexaoApresentacao;    // "E", "OU" or empty
    QString TipoCampo;              // type letter; "(" or ")"
    int IdRegistro = 0;
    int IdRegistroPai = 0;          // the innermost "(" row before it; 0 at the top
    QString ConexaoSQL;             // "AND", "OR" or empty
    QString LinhaSQL;               // the row's SQL piece
    QString ValorApresentacao;
    int Tabela = 0;                 // 1 with a value table or lookup
    QString CampoSQL;
    QString ValorSQL;
    QString CondicaoSQL;            // the operator's SQL part as listed
    int IdCampo = 0;                // the composer's field number; -1 "(", -2 ")"
    int FlagDic = 0;                // 1 for a sub-dictionary field (not kept in the packet)

    bool Abre() const { return IdCampo == -1; }
    bool Fecha() const { return IdCampo == -2; }
    bool Parenteses() const { return Abre() || Fecha(); }
};

// The conditions of the filter dialog: the rows, the groups they form, and
// the SQL condition and readable text rebuilt from them after every change.
// As a model it is the tree the dialog shows: columns "remove" (a check
// box), "Conexão", "Campo", "Condição", "Valor"; connection, condition and
// value are edited through setData.
class TFiltroAtual : public QAbstractItemModel
{
public:
    enum TColuna { colRemover, colConexao, colCampo, colCondicao, colValor, colTotal };

    explicit TFiltroAtual(const TConstrutorDeFiltro &construtor, QObject *dono = nullptr);

    const TDeclaracoesFiltro &Declaracoes() const { return FDeclaracoes; }
    const QList<TLinhaFiltro> &Linhas() const { return FLinhas; }
    const TLinhaFiltro *Linha(int idRegistro) const;

    // ---- Building
    // Adds "field operator value", joined to what comes before by " AND "
    // (ou false) or " OR " unless it is the first of the filter or of its
    // group. Throws EErroConversao when the value does not fit the field.
    void AdicionarCondicao(int idCampo, int operador, const TValorFiltro &valor, bool ou);
    void AbrirParenteses(bool ou);
    void FecharParenteses();
    bool PodeFechar() const { return !FGruposAbertos.isEmpty(); }
    // Removes the row and every row inside it (a "(" row takes its group).
    void Remover(int idRegistro);
    void Limpar();

    // ---- Editing a row in the tree (parenthesis rows have nothing to edit)
    void EditarConexao(int idRegistro, bool ou);
    void EditarCondicao(int idRegistro, int operador);
    void EditarValor(int idRegistro, const TValorFiltro &valor);
    // The clerk's value of a row, as read back from its shown value.
    TValorFiltro Valor(const TLinhaFiltro &linha) const;
    // The operator list of a row and the position of its operator in it.
    QList<TOperadorFiltro> Operadores(const TLinhaFiltro &linha) const;
    int Operador(const TLinhaFiltro &linha) const;

    // ---- What the rows say
    // The reasons the filter cannot be applied or saved; empty when it can.
    QStringList Conferir() const;
    QString LinhaSQL() const { return FLinhaSQL; }
    QString LinhaSTR() const { return FLinhaSTR; }
    QString Apresentacao() const { return FApresentacao; }
    QString UltimaExp() const { return FUltimaExp; }
    void DefinirUltimaExp(const QString &ultimaExp) { FUltimaExp = ultimaExp; }
    void DefinirLinhaSTR(const QString &linhaSTR) { FLinhaSTR = linhaSTR; }
    int IdUltimoParenteses() const { return FGruposAbertos.isEmpty() ? -1 : FGruposAbertos.last(); }

    // ---- The packet
    QString ParaXML() const;
    // Takes the rows of a packet, trusting only what the declarations say:
    // each row's field must be a declared field with the same caption and
    // type, its operator one of the field's, its value one the field
    // accepts; the pieces are rebuilt from them. Anything else throws
    // EErroConversao "Dados do Filtro Modificados." and leaves the rows as
    // they were. A packet without rows is refused too when semLinhasRecusa.
    void CarregarXML(const QString &xml, bool semLinhasRecusa = false);

    // ---- QAbstractItemModel
    QModelIndex index(int linha, int coluna, const QModelIndex &pai = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &indice) const override;
    int rowCount(const QModelIndex &pai = QModelIndex()) const override;
    int columnCount(const QModelIndex &pai = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;
    bool setData(const QModelIndex &indice, const QVariant &valor, int papel = Qt::EditRole) override;
    // The row an index of the tree shows.
    int IdRegistroDe(const QModelIndex &indice) const;
    QModelIndex IndiceDe(int idRegistro, int coluna = colCampo) const;

private:
    void Acrescentar(TLinhaFiltro linha);
    void AplicarPeca(TLinhaFiltro &linha, const TPecaFiltro &peca) const;
    bool PrecisaConexao() const;
    void RecalcularGrupos();
    void Reconstruir();
    int IndiceLinha(int idRegistro) const;
    QList<int> Filhos(int idPai) const;
    TLinhaFiltro LinhaCarregada(const QHash<QString, QString> &valores) const;

    TDeclaracoesFiltro FDeclaracoes;
    QList<TLinhaFiltro> FLinhas;
    QList<int> FGruposAbertos;   // the open "(" rows, innermost last
    QString FLinhaSQL;
    QString FLinhaSTR;
    QString FApresentacao;
    QString FUltimaExp;
};
