/*
 * Normalises folder texts and creates folders for the picker, reporting each outcome as an enum
 * value for the window to act on. Texts passed by reference carry the corrected or new folder
 * back.
 */
#include "SelecaoPasta.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString pasta_Separador = QStringLiteral("/");

} // namespace

QString PastaComSeparador(const QString &pasta)
{
    QString resultado = pasta + pasta_Separador;
    // "dados//" first becomes "dados///" and is then cut to "dados/". Doubled separators inside
    // the path stay, and an empty folder gives "/".
    while (resultado.endsWith(pasta_Separador + pasta_Separador))
        resultado.chop(1);
    return resultado;
}

bool CaractereValidoNomeArquivo(QChar caractere)
{
    static const QString proibidos = QStringLiteral("\\/:*?\"<>|");
    return !proibidos.contains(caractere);
}

TConferenciaDestino ConferirDestino(QString &caixaPasta, const QString &pastaArvore, bool comArquivo,
                                    const QString &nomeArquivo)
{
    if (!caixaPasta.endsWith(pasta_Separador))
        caixaPasta += pasta_Separador;

    const QString pastaDaArvore = PastaComSeparador(pastaArvore);
    // The order of the tests matters: mkdir runs only for a folder that differs from the tree's
    // and does not exist yet.
    if (caixaPasta != pastaDaArvore && !QDir(caixaPasta).exists() && !QDir().mkdir(caixaPasta)) {
        caixaPasta = pastaDaArvore;
        return TConferenciaDestino::PastaInvalida;
    }
    if (comArquivo && nomeArquivo.isEmpty())
        return TConferenciaDestino::SemNomeArquivo;
    return TConferenciaDestino::Confirmado;
}

TNovaPasta CriarNovaPasta(const QString &pasta, const QString &nomeDigitado, QString &nova)
{
    // A name typed by the clerk stays inside the folder.
    const QString nome = QFileInfo(nomeDigitado.trimmed()).fileName();
    // fileName keeps what follows the last separator, so "a/b" gives "b" and "a/" gives nothing;
    // "." and ".." would name existing folders, not a new one.
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String(".."))
        return TNovaPasta::SemNome;
    const QString caminho = PastaComSeparador(pasta) + nome;
    // A plain file of that name also counts as existing.
    if (QFileInfo::exists(caminho))
        return TNovaPasta::JaExiste;
    if (!QDir().mkdir(caminho))
        return TNovaPasta::Invalida;
    nova = caminho;
    return TNovaPasta::Criada;
}
