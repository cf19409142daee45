/*
 * Gathers rows and sends them in rounds by the route fixed at construction: with FInsercao set,
 * Adicionar and Enviar pass straight to it; otherwise values wait by column in FColunas for the
 * prepared statement. A refused prepare or batch ends in Falhar, which throws.
 */
#include "LoteInsercao.h"

#include "Excecoes.h"
#include "LoteSQL.h"

#include <QSqlError>

TLoteInsercao::TLoteInsercao(const QSqlDatabase &conexao, const QString &tabela, const QStringList &colunas)
    : FInsercao(std::make_unique<TInsercaoEmMassa>(conexao.connectionName(), tabela, colunas))
{
}

TLoteInsercao::TLoteInsercao(const QSqlDatabase &conexao, const QString &sql, int colunas)
    : FConsulta(conexao)
    , FSQL(sql)
    , FColunas(colunas)
{
    Preparar();
}

// Defined here because the header only declares TInsercaoEmMassa, and unique_ptr needs the full
// type to delete it.
TLoteInsercao::~TLoteInsercao() = default;

void TLoteInsercao::Preparar()
{
    if (!FConsulta.prepare(FSQL))
        Falhar();
}

void TLoteInsercao::Adicionar(const QVariantList &linha)
{
    if (FInsercao) {
        FInsercao->Adicionar(linha);
        return;
    }
    // Turns rows into columns: {7, 1} and {7, 2} become {7, 7} and {1, 2}. A row must have exactly
    // one value per mark, since execBatch needs lists of equal length.
    for (int i = 0; i < linha.size(); ++i)
        FColunas[i].append(linha.at(i));
    ++FLinhas;
}

void TLoteInsercao::Enviar()
{
    if (FInsercao) {
        FInsercao->Enviar();
        return;
    }
    if (FLinhas == 0)
        return;
    for (int i = 0; i < FColunas.size(); ++i)
        FConsulta.bindValue(i, FColunas.at(i));
    if (!FConsulta.execBatch())
        Falhar();
    // Empties the lists but keeps their number, so the same prepared statement serves the next
    // round.
    for (QVariantList &coluna : FColunas)
        coluna.clear();
    FLinhas = 0;
}

void TLoteInsercao::Falhar() const
{
    throw EBancoDados(EBancoDados::TTipo::Outro, QStringLiteral("Não foi possível gravar os dados gerados."), FSQL,
                      FConsulta.lastError().text());
}
