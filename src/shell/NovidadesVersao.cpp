/*
 * Detects that a user runs a newer program version than last time, and supplies the version texts
 * and the window setting kept per user. VerificarNovidades compares the running version with the
 * one stored under the login and records the new one. The database version takes a separate path:
 * LerVersaoBanco fetches its text, VersaoBancoDoTexto splits it, and TextoSobre shows it.
 */
#include "NovidadesVersao.h"

#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "Info.h"

#include <QStringList>

namespace {

// The four numbers of a version text; missing or non-numeric parts are 0.
QList<int> novidadesNumerosVersao(const QString &versao)
{
    const QStringList partes = versao.trimmed().split(QLatin1Char('.'));
    QList<int> numeros;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int numero = i < partes.size() ? partes[i].trimmed().toInt(&ok) : 0;
        numeros.append(ok ? numero : 0);
    }
    return numeros;
}

// The error quotes the whole version text and not just the part that failed to convert.
int novidadesInteiro(const QString &texto, const QString &versao)
{
    bool ok = false;
    const int numero = texto.trimmed().toInt(&ok);
    if (!ok)
        throw EKoltErro(QStringLiteral("'%1' não é uma versão válida do banco de dados.").arg(versao));
    return numero;
}

} // namespace

bool VersaoAtualizada(const QString &versaoAtual, const QString &versaoAnterior)
{
    const QList<int> atual = novidadesNumerosVersao(versaoAtual);
    const QList<int> anterior = novidadesNumerosVersao(versaoAnterior);
    for (int i = 0; i < 4; ++i) {
        if (atual[i] != anterior[i])
            return atual[i] > anterior[i];
    }
    return false;
}

TNovidadesVersao VerificarNovidades(const QString &arquivoIni, const QString &login, const QString &modulo,
                                    const QString &versaoAtual)
{
    const QString chave = QStringLiteral("vs_") + modulo;
    TNovidadesVersao resultado;
    try {
        TArquivoIni ini(arquivoIni);
        const bool semRegistro = !ini.Chaves(login).contains(chave, Qt::CaseInsensitive);
        // Without a record the current version stands in as the previous one, so a first use is
        // recorded but not announced as an update.
        resultado.VersaoAnterior = ini.Ler(login, chave, versaoAtual);
        const bool atualizada = VersaoAtualizada(versaoAtual, resultado.VersaoAnterior);
        // An older program leaves the higher stored version in place, so returning to the newer
        // one is not announced again.
        if (atualizada || semRegistro) {
            ini.Gravar(login, chave, versaoAtual);
            ini.Salvar();
        }
        // Set only after saving. If the INI file fails with EKoltErro, the handler reports no
        // update and the caller goes on.
        resultado.Atualizada = atualizada;
    } catch (const EKoltErro &) {
        resultado.Atualizada = false;
    }
    return resultado;
}

TVersaoBanco VersaoBancoDoTexto(const QString &texto)
{
    TVersaoBanco versao;
    const QString limpo = texto.trimmed();
    if (limpo.isEmpty())
        return versao;
    const qsizetype ponto = limpo.indexOf(QLatin1Char('.'));
    versao.Versao = novidadesInteiro(ponto < 0 ? limpo : limpo.left(ponto), limpo);
    // "12.3" gives 12 and 3. Only the first dot splits, so "1.2.3" leaves "2.3" here and throws.
    versao.SubVersao = novidadesInteiro(ponto < 0 ? limpo : limpo.mid(ponto + 1), limpo);
    return versao;
}

TVersaoBanco LerVersaoBanco(const QString &modulo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("SELECT VERSAO FROM UVE_VERSOES WHERE (MODULO = :Modulo)"));
    consulta.Vincular(QStringLiteral("Modulo"), modulo);
    consulta.Executar();
    // A module without a row gets a default version instead of an error.
    if (!consulta.Proximo())
        return {};
    return VersaoBancoDoTexto(consulta.Valor(QStringLiteral("VERSAO")).toString());
}

QString TextoSobre(const QString &versaoPrograma, const TVersaoBanco &banco)
{
    QString texto = QStringLiteral("Versão Programa: ") + versaoPrograma;
    // A version of 0 counts as unknown and its line is left out.
    if (banco.Versao != 0)
        texto += QStringLiteral("\n\nVersão Banco: %1.%2").arg(banco.Versao).arg(banco.SubVersao);
    return texto;
}

QString TextoNovidades(const QString &versaoPrograma, const QString &versaoAnterior)
{
    return QStringLiteral("Versão Atualizada para: \n") + versaoPrograma
        + QStringLiteral("\n\nVersão utilizada anteriormente: \n") + versaoAnterior
        + QStringLiteral("\n\nCaso queira saber sobre as alterações\nefetuadas Pressione F3 ou\n"
                         "acesse o menu Ajuda->Atualizações");
}

QString ArquivoIniUsuario()
{
    // The login name is reduced to a base name: the file stays in the data
    // folder whatever the name holds.
    return Info.CaminhoDATA + NomeArquivoSeguro(Info.Usuario) + QStringLiteral(".ini");
}

bool AbrirMaximizado()
{
    // Only the exact text "1" means maximized; a missing setting reads as "0".
    return LerIni(ArquivoIniUsuario(), QStringLiteral("Parametros"), QStringLiteral("AbrirMaximizado"),
                  QStringLiteral("0"))
        == QStringLiteral("1");
}

void GravarAbrirMaximizado(bool maximizado)
{
    GravarIni(ArquivoIniUsuario(), QStringLiteral("Parametros"), QStringLiteral("AbrirMaximizado"),
              maximizado ? QStringLiteral("1") : QStringLiteral("0"));
}
