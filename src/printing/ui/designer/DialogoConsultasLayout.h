#pragma once

#include "LayoutDocumento.h"
#include "ValidacaoLayout.h"

#include <QDialog>
#include <QHash>
#include <QList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// "Consultas do Relatório": the layout's own queries, each a name and one
// SELECT whose ":NAME" parameters take the fields of the print's data
// sets. "&Testar" runs the query shown read-only (always rolled back), on
// the report connection, with the sample values typed for its parameters,
// and shows the first rows; anything but one SELECT is refused before it
// runs. The columns of a query tested (and not changed since) are handed
// back, so the field list can offer them.
class TdlgConsultasLayout : public QDialog
{
    Q_OBJECT

public:
    explicit TdlgConsultasLayout(const QList<TConsultaLayout> &consultas, QWidget *parent = nullptr);

    // Where "&Testar" runs; empty (the default): the report connection.
    void DefinirConexao(const QString &conexao) { FConexao = conexao; }

    QList<TConsultaLayout> Consultas() const;
    // Each query tested whose text has not changed since, with its columns.
    QList<TConsultaTestada> Colunas() const;

    void Adicionar();
    void Remover();
    // Tests the query shown; false (with the message shown) when refused
    // or when it failed.
    bool Testar();
    // Refuses a query without name, a name twice, or a text that is not
    // one SELECT.
    void accept() override;

    QListWidget *lstConsultas = nullptr;
    QLineEdit *edNome = nullptr;
    QPlainTextEdit *edSQL = nullptr;
    QTableWidget *tbParametros = nullptr;
    QPushButton *btAdicionar = nullptr;
    QPushButton *btRemover = nullptr;
    QPushButton *btTestar = nullptr;
    QLabel *lbResultado = nullptr;
    QTableWidget *tbResultado = nullptr;

private:
    // A test's columns and the text they came from.
    struct TTeste {
        QString SQL;
        QStringList Colunas;
    };

    void Guardar();
    void Mostrar(int indice);
    void AtualizarParametros();
    QHash<QString, QVariant> Amostras() const;

    QList<TConsultaLayout> FConsultas;
    QList<TTeste> FTestes;  // beside FConsultas
    QHash<QString, QString> FValoresAmostra;
    QString FConexao;
    int FAtual = -1;
    bool FMostrando = false;
};
