/*
 * Looks up the debt the register's tabs are showing, on the connection ConexaoAbas settles.
 */
#include "DividaAtual.h"

#include "Banco.h"
#include "BancoSQL.h"

QString ConexaoAbas(const QString &conexao)
{
    return conexao.isEmpty() ? AliasPadrao : conexao;
}

TDividaAtual LerDividaAtual(const QString &conexao, int divida)
{
    TDividaAtual atual;
    // A key of 0 or less skips the query. The empty record's Status 0 is also that of an open
    // debt, so tell a missing debt by Existe, not by Status.
    if (divida <= 0)
        return atual;
    TConsulta c(ConexaoAbas(conexao));
    c.Preparar(QStringLiteral("SELECT D000, D001, D019, D029 FROM KOLT_LDIVIDA WHERE D000 = :D000"));
    c.Vincular(QStringLiteral("D000"), divida);
    c.Executar();
    if (!c.Proximo())
        return atual;
    atual.Divida = c.Valor(0).toInt();
    atual.Modulo = c.Valor(1).toString().trimmed();
    atual.Inscricao = c.Valor(2).toString().trimmed();
    atual.Status = c.Valor(3).toInt();
    return atual;
}
