/*
 * Prints plain text by sending Windows-1252 bytes straight to a named queue. The settings or the
 * user's choice give the destination name, which must match a known queue before the encoded lines
 * are sent, once per copy.
 */
#include "ImpressoraBruta.h"

#include "ArquivoIni.h"
#include "Excecoes.h"
#include "Win1252.h"

QByteArray BytesTextoBruto(const QStringList &linhas)
{
    QByteArray dados;
    // The last line gets CR LF too: "A", "B" become 6 bytes.
    for (const QString &linha : linhas)
        dados += ParaWin1252(linha) + QByteArrayLiteral("\r\n");
    return dados;
}

QString DestinoImpressaoBruta(TArquivoIni &configuracao, const QString &impressoraEscolhida)
{
    const QString secao = QStringLiteral("IMPRESSORA");
    const QString chave = QStringLiteral("Porta");
    // A missing key is written and saved here, so this lookup can change the settings.
    if (!configuracao.Chaves(secao).contains(chave, Qt::CaseInsensitive)) {
        configuracao.Gravar(secao, chave, QStringLiteral("default"));
        configuracao.Salvar();
        return impressoraEscolhida;
    }
    const QString porta = configuracao.Ler(secao, chave, QStringLiteral("default")).trimmed();
    // Trimmed and compared without case, so " Default " still yields impressoraEscolhida.
    return porta.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0 ? impressoraEscolhida : porta;
}

bool ImprimirTextoBruto(const QStringList &linhas, const QString &destino, int copias, const QString &titulo)
{
    if (!TFabrica<IImpressoraBruta>::Registrada())
        return false;
    const std::unique_ptr<IImpressoraBruta> impressora = TFabrica<IImpressoraBruta>::Criar();
    // Only a queue the system knows receives the job: a port or a path
    // never becomes a file.
    if (destino.isEmpty() || !impressora->Filas().contains(destino))
        return false;
    const QByteArray dados = BytesTextoBruto(linhas);
    try {
        // Zero or negative copias still sends one.
        for (int i = 0; i < std::max(copias, 1); ++i)
            impressora->Enviar(destino, dados, titulo);
    } catch (const EKoltErro &) {
        // Earlier copies may already have been sent when this returns false.
        return false;
    }
    return true;
}
