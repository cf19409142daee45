#include "SelecaoPasta.h"

#include "Dialogos.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString pasta_Separador = QStringLiteral("/");

void pasta_AvisarInvalida()
{
    Dialogos().Mensagem(QStringLiteral("Atenção!"), QStringLiteral("Pasta de Destino Inválida!!"),
                        IDialogos::TIcone::Aviso);
}

} // namespace

QString PastaComSeparador(const QString &pasta)
{
    QString resultado = pasta + pasta_Separador;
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
    if (caixaPasta != pastaDaArvore && !QDir(caixaPasta).exists() && !QDir().mkdir(caixaPasta)) {
        pasta_AvisarInvalida();
        caixaPasta = pastaDaArvore;
        return TConferenciaDestino::PastaInvalida;
    }
    if (comArquivo && nomeArquivo.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Atenção!!"), QStringLiteral("Defina um nome de arquivo!!"),
                            IDialogos::TIcone::Aviso);
        return TConferenciaDestino::SemNomeArquivo;
    }
    return TConferenciaDestino::Confirmado;
}

QString CriarNovaPasta(const QString &pasta)
{
    for (;;) {
        QString nome;
        if (!Dialogos().EntrarTexto(QStringLiteral("Nova Pasta"), QStringLiteral("Especifique o nome da nova pasta:"),
                                    nome))
            return QString();
        // A name typed by the clerk stays inside the folder.
        nome = QFileInfo(nome.trimmed()).fileName();
        if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String(".."))
            return QString();
        const QString nova = PastaComSeparador(pasta) + nome;
        if (QFileInfo::exists(nova)) {
            Dialogos().Mensagem(QStringLiteral("Atenção"), QStringLiteral("Já existe uma pasta com o nome especificado!"),
                                IDialogos::TIcone::Aviso);
            continue;
        }
        if (!QDir().mkdir(nova)) {
            pasta_AvisarInvalida();
            return QString();
        }
        return nova;
    }
}
