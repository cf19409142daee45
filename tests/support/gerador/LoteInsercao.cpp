#include "LoteInsercao.h"

#include "Excecoes.h"

#include <QSqlError>

TLoteInsercao::TLoteInsercao(const QSqlDatabase &conexao, const QString &tabela, const QStringList &colunas)
    : FConsulta(conexao)
    , FColunas(colunas.size())
{
    QStringList marcas;
    for (int i = 0; i < colunas.size(); ++i)
        marcas << QStringLiteral("?");
    FSQL = QStringLiteral("insert into %1 (%2) values (%3)")
               .arg(tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    Preparar();
}

TLoteInsercao::TLoteInsercao(const QSqlDatabase &conexao, const QString &sql, int colunas)
    : FConsulta(conexao)
    , FSQL(sql)
    , FColunas(colunas)
{
    Preparar();
}

void TLoteInsercao::Preparar()
{
    if (!FConsulta.prepare(FSQL))
        Falhar();
}

void TLoteInsercao::Adicionar(const QVariantList &linha)
{
    for (int i = 0; i < linha.size(); ++i)
        FColunas[i].append(linha.at(i));
    ++FLinhas;
}

void TLoteInsercao::Enviar()
{
    if (FLinhas == 0)
        return;
    for (int i = 0; i < FColunas.size(); ++i)
        FConsulta.bindValue(i, FColunas.at(i));
    if (!FConsulta.execBatch())
        Falhar();
    for (QVariantList &coluna : FColunas)
        coluna.clear();
    FLinhas = 0;
}

void TLoteInsercao::Falhar() const
{
    throw EBancoDados(EBancoDados::TTipo::Outro, QStringLiteral("Não foi possível gravar os dados gerados."), FSQL,
                      FConsulta.lastError().text());
}
