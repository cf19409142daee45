/*
 * Copies at most one row of mail-server settings from the default connection into a plain struct.
 */
#include "ProxySuporte.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"

namespace {

// The descending id puts the newest row first, and the reader fetches only that one: of active
// rows 3 and 7, 7 wins.
const QString prx_SQLProxy = QStringLiteral(
    "select"
    "  se.porta,"
    "  se.login,"
    "  se.senha,"
    "  se.end_smtp as servidor"
    " from roj_servidor_email se"
    " where (se.ativo = 1) and (tipo_servidor = 2)"
    " order by se.id_servidor desc");

} // namespace

std::optional<TProxySuporte> LerProxySuporte()
{
    // Checked first, since the select would fail without the table.
    if (!ExisteTabela(AliasPadrao, QStringLiteral("ROJ_SERVIDOR_EMAIL")))
        return std::nullopt;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(prx_SQLProxy);
    consulta.Executar();
    if (!consulta.Proximo())
        return std::nullopt;
    TProxySuporte proxy;
    // A null or non-numeric port becomes 0.
    proxy.Porta = consulta.Valor(QStringLiteral("porta")).toInt();
    proxy.Login = consulta.Valor(QStringLiteral("login")).toString();
    proxy.Senha = consulta.Valor(QStringLiteral("senha")).toString();
    proxy.Host = consulta.Valor(QStringLiteral("servidor")).toString();
    return proxy;
}
