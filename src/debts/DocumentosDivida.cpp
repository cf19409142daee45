/*
 * Answers two questions for the scanned-documents tab: what the clerk may do, asked of Acessos
 * with keys built from a module code, and which record a debt came from. The origin is found by
 * joins that depend on the debt's module, and its table is then named through DicCamposLink.
 * Nothing is written here.
 */
#include "DocumentosDivida.h"

#include "Acessos.h"
#include "Banco.h"
#include "DividaAtual.h"
#include "Info.h"
#include "TabelasModulo.h"

#include <QVariant>

TDireitosDocumentos DireitosDocumentosDivida(const QString &modulo)
{
    const QString codigo = modulo.isEmpty() ? Info.Modulo : modulo;
    TDireitosDocumentos direitos;
    direitos.Gerencia = Acessos().Conferir(codigo + QStringLiteral("_GERE_DOCOC;UVE_USERS_SUPER"));
    direitos.Pesquisa = Acessos().Conferir(codigo + QStringLiteral("_PESQ_DOCOC;UVE_USERS_SUPER"));
    return direitos;
}

TOrigemDocumentos OrigemDocumentosDivida(const QString &conexao, int divida)
{
    TOrigemDocumentos origem;
    TConsulta c(ConexaoAbas(conexao));
    // Each join tests D001, so at most one can match. For a debt of another module both sides stay
    // null, COALESCE gives null and toInt reads it as 0, which closes the origin view.
    c.Preparar(QStringLiteral("SELECT COALESCE(CI.REFERENCIAL, CM.REFERENCIAL) AS REFERENCIAL, GL.D001 "
                              "FROM KOLT_LDIVIDA GL "
                              "LEFT JOIN DRYX_IMOVEIS CI ON (GL.D001 = 'IPTU' AND GL.D019 = CI.I000) "
                              "LEFT JOIN DRYX_MOBILIARIO CM ON (GL.D001 = 'PONF' AND GL.D019 = CM.M000) "
                              "WHERE GL.D000 = :D000"));
    c.Vincular(QStringLiteral("D000"), divida);
    c.Executar();
    if (!c.Proximo() || c.Valor(0).toInt() <= 0)
        return origem;
    const QString modulo = c.Valor(1).toString().trimmed().toUpper();
    const QString tabela = DicCamposLink(modulo).Tabela_Principal.toUpper();
    if (tabela.isEmpty())
        return origem;
    // The fields are filled only after both checks have passed, so a record with Referencial 0
    // never carries a table or module.
    origem.Tabela = tabela;
    origem.Referencial = c.Valor(0).toInt();
    origem.Modulo = modulo;
    origem.Pesquisa = Acessos().Conferir(modulo + QStringLiteral("_PESQ_DOCOC;UVE_USERS_SUPER"));
    return origem;
}

QString AuditoriaDocumentosDivida(int divida)
{
    return QStringLiteral("Dívida de referencial %1").arg(divida);
}
