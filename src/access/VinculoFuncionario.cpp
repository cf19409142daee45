#include "VinculoFuncionario.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"

namespace {

// The link is one row per user, written over the one already there.
const QString vinc_Gravar = QStringLiteral(
    "$$update_or_insert(INTO UVE_USUARIO_COMPLEMENTO (CODIGO_USUARIO, CHAPA, DOCUMENTO) "
    "VALUES (:ID_USUARIO, :ID_CHAPA, :DOCUMENTO) "
    "MATCHING (CODIGO_USUARIO))$$");

// %XFILTRO: the caller's condition, or one that every row meets.
const QString vinc_Funcionarios = QStringLiteral(
    "SELECT C000 AS CODIGO, C001 AS NOME "
    "FROM HUL_CADASTRO_FUNCIONARIOS "
    "WHERE (C012 IS NULL) AND (%XFILTRO) "
    "ORDER BY C001");

const QString vinc_PessoasTecnicas = QStringLiteral(
    "SELECT P000 AS CODIGO, P001 AS NOME, P003 AS NUM_CPF, P004 AS NUM_RG "
    "FROM DRYX_PESSOAS "
    "WHERE (P002 = :TIPO) AND (%XFILTRO) "
    "ORDER BY P000");
const QString vinc_PessoaFisica = QStringLiteral("001");

QString vinc_ComFiltro(const QString &sql, const QString &filtro)
{
    QString texto = sql;
    return texto.replace(QStringLiteral("%XFILTRO"), filtro.trimmed().isEmpty() ? QStringLiteral("0=0") : filtro);
}

const QString vinc_Usuarios = QStringLiteral(
    "SELECT U.CODIGO_USUARIO, U.NOME, U.NOME_COMPLETO FROM UVE_USUARIOS U ");
const QString vinc_OrdemUsuarios = QStringLiteral("ORDER BY U.NOME");

// The pattern is longer than the name it looks for: "%" on both sides and
// the escapes.
QString vinc_FiltroNomeCompleto(const QString &conexao)
{
    return QStringLiteral("WHERE (U.NOME_COMPLETO LIKE %1 ESCAPE '\\') ")
        .arg(TDialeto::DaConexao(conexao).TextoVinculado(QStringLiteral(":NOME_COMPLETO"), 255));
}

} // namespace

void GravarVinculoFuncionario(int codigoUsuario, int chapa, const QString &documento)
{
    TTransacao transacao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(vinc_Gravar);
    consulta.Vincular(QStringLiteral("ID_USUARIO"), codigoUsuario);
    consulta.Vincular(QStringLiteral("ID_CHAPA"), chapa);
    consulta.Vincular(QStringLiteral("DOCUMENTO"), documento);
    consulta.Executar();
    transacao.Confirmar();
}

void AbrirFuncionarios(TConjuntoDados &funcionarios, const QString &filtro)
{
    funcionarios.Fechar();
    funcionarios.DefinirSQL(vinc_ComFiltro(vinc_Funcionarios, filtro));
    funcionarios.Abrir();
}

void AbrirPessoasTecnicas(TConjuntoDados &pessoas, const QString &filtro)
{
    pessoas.Fechar();
    pessoas.DefinirSQL(vinc_ComFiltro(vinc_PessoasTecnicas, filtro));
    pessoas.DefinirParametro(QStringLiteral("TIPO"), vinc_PessoaFisica);
    pessoas.Abrir();
}

void AbrirPesquisaUsuarios(TConjuntoDados &usuarios, const QString &nomeCompleto)
{
    usuarios.Fechar();
    const QString texto = nomeCompleto.trimmed();
    if (texto.isEmpty()) {
        usuarios.DefinirSQL(vinc_Usuarios + vinc_OrdemUsuarios);
    } else {
        usuarios.DefinirSQL(vinc_Usuarios + vinc_FiltroNomeCompleto(usuarios.Conexao()) + vinc_OrdemUsuarios);
        // The text as typed, blanks around it included, as a literal part of
        // the name. One longer than the column matches no name; it goes as
        // null, which matches nothing.
        const QVariant padrao = nomeCompleto.size() > MaximoNomeCompletoUsuario
                                    ? QVariant(QMetaType(QMetaType::QString))
                                    : QVariant(QLatin1Char('%') + EscaparLike(nomeCompleto) + QLatin1Char('%'));
        usuarios.DefinirParametro(QStringLiteral("NOME_COMPLETO"), padrao);
    }
    usuarios.Abrir();
}

TInfoUsuario InfoUsuarioAtual(const TConjuntoDados &usuarios)
{
    TInfoUsuario info;
    if (!usuarios.Ativo() || usuarios.Linha() < 0)
        return info;
    info.codUsuario = usuarios.Valor(QStringLiteral("CODIGO_USUARIO")).toInt();
    info.Usuario = usuarios.Valor(QStringLiteral("NOME")).toString();
    info.NomeCompleto = usuarios.Valor(QStringLiteral("NOME_COMPLETO")).toString();
    return info;
}
