#pragma once

#include "CamposDicionario.h"
#include "RelatorioRapido.h"

#include <QList>
#include <QString>
#include <QStringList>

// The simple quick report: the debt register's dictionary fields and the
// fields of the debt's execution process that a clerk ticks, turned into
// one SELECT over the register, and the columns of its result.

// A column of the result: its name in the statement, its caption and
// whether the grid hides it.
struct TColunaRelatorio
{
    QString Nome;
    QString Rotulo;
    bool Oculta = false;
};

// The statement and its columns in the order the grid shows them.
struct TSentencaRelatorio
{
    QString SQL;
    QList<TColunaRelatorio> Colunas;
};

// The field list of the simple quick report and the clerk's ticks.
class TCamposRelatorioUsuario
{
public:
    // The register's dictionary fields (by name) followed by the execution
    // fields, none ticked.
    void Preparar(const QString &conexao, const QString &tabela);
    void Definir(const QList<TCampoDicionario> &campos);

    const QList<TCampoDicionario> &Campos() const { return FCampos; }
    QList<TCampoDicionario> &Campos() { return FCampos; }
    int IndiceDe(const QString &nome) const;
    // Ticks or unticks the field: a tick takes the next selection position,
    // an untick gives its position back and the later ones move one place
    // earlier (PosicoesSelecao.h).
    void Marcar(int indice, bool marcado);
    bool Selecionados() const;
    int MaxPosicao() const { return FMaxPosicao; }

    // A stored report's register items (TIPO 0, not extra), all ticks
    // cleared first: each names its field, takes its "Dados Associados" and
    // its stored place. An item whose field the list no longer has is
    // skipped. The positions are then numbered again from 0 in the stored
    // order.
    void AplicarItens(const QList<TItemRelatorioRapido> &itens);

    // The ticked fields as a report stores them, in list order. With the
    // names of the report grid's columns in the order the clerk sees them,
    // each field's place is the rank of its column (its description "L"
    // column, else its own), a field without a column after them; without
    // columns, its selection position.
    QList<TCampoEscolhido> Escolhidos(const QStringList &colunas = {}) const;

private:
    QList<TCampoDicionario> FCampos;
    int FMaxPosicao = -1;
};

// The execution fields of the simple report (with its own captions of
// SEQUENCIA and SEQUENCIA_ANO).
QList<TCampoDicionario> CamposExecucaoUsuario();

// What the statement of the simple report is built over.
struct TOpcoesRelatorioUsuario
{
    QString Tabela = QStringLiteral("KOLT_LDIVIDA");   // the register
    QString Chave = QStringLiteral("D019");            // its identification column
    QString ChaveUnica = QStringLiteral("D000");       // its primary key, last in the order
    QString Modulo = QStringLiteral("KOLT");
    QString Competencia;                               // the current competence
    QString Filtro;                                    // the composer's condition; empty: none
};

// Builds the statement and its columns from the ticked fields, in list
// order. A field kind letter the report does not know is refused (ERecusa,
// "Tipo Inválido"), and so is a dictionary name that is no SQL name.
// conexao answers whether an external table keeps competences.
TSentencaRelatorio MontarRelatorioUsuario(const QList<TCampoDicionario> &campos, const TOpcoesRelatorioUsuario &opcoes,
                                          const QString &conexao);
