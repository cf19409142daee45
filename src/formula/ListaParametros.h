#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// One row of UVE_PARAMETROS as the register lists it, with its tags and
// the display text of its value.
struct TLinhaParametro
{
    QString Modulo;
    QString Parametro;
    QString Competencia;
    QString Tipo;
    int Tamanho = 0;
    int Decimais = 0;
    QVariant Valor;              // null stays null
    QString Descricao;
    QString DescricaoCompleta;
    QString Itens;
    QString Validacao;
    QString Visivel;
    QString Mascara;
    QString Tags;                // the parameter's tags joined by ","
    QString Conteudo;            // TextoExibicaoParametro, empty when it failed
};

// What the register lists: the parameters of one module and competence,
// narrowed by the search text and the ticked tags; the parameters not
// visible only for a system administrator.
struct TFiltroParametros
{
    QString Modulo;
    QString Competencia;         // empty: the general parameters
    bool SysAdmin = false;
    QString Pesquisa;            // part of the code or of either description, any case
    QStringList Tags;            // a parameter carrying any of them
};

// The register's list, a table model of three columns: "Parâmetro",
// "Descrição" (60 characters) and "Conteúdo". With the detailed text on,
// the description cell holds, under its first line, the detailed
// description (up to 50 lines) and says so in RoleDetalhe.
class TListaParametros : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum TColuna { colParametro, colDescricao, colConteudo, colQuantidade };
    // The detailed description of a row, for a view that draws it apart.
    static constexpr int RoleDetalhe = Qt::UserRole + 1;
    // The longest search text; a longer one is cut.
    static constexpr int TamanhoPesquisa = 100;

    explicit TListaParametros(QObject *dono = nullptr);

    // Reads the rows on the main connection. A value whose display text
    // fails leaves its cell empty and adds "<error> - <code>" to Erros.
    void Abrir(const TFiltroParametros &filtro);
    void Fechar();

    const QList<TLinhaParametro> &Linhas() const { return FLinhas; }
    const TLinhaParametro &Linha(int linha) const { return FLinhas.at(linha); }
    // The row of that code, -1 when not listed.
    int LinhaDoParametro(const QString &parametro) const;
    const QStringList &Erros() const { return FErros; }

    void DefinirTextoDetalhado(bool detalhado);
    bool TextoDetalhado() const { return FDetalhado; }

    // The tags of the module's parameters, each once, in order.
    static QStringList TagsDoModulo(const QString &modulo);

    int rowCount(const QModelIndex &pai = QModelIndex()) const override;
    int columnCount(const QModelIndex &pai = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    QList<TLinhaParametro> FLinhas;
    QStringList FErros;
    bool FDetalhado = false;
};
