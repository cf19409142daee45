/*
 * Keeps a window's place in an INI file, one for each user and window name, and puts it back.
 * Reading and writing share the path, the section and five keys, so a key renamed on one side must
 * be renamed on the other.
 */
#include "PosicaoJanela.h"

#include "ArquivoIni.h"
#include "Configuracao.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "Info.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace posicaoJanela {

const QString Secao = QStringLiteral("FORM");

} // namespace posicaoJanela

QString ArquivoPosicaoJanela(const QString &nome)
{
    const QString pasta = QDir(PastaConfiguracoesModulo()).filePath(NomeArquivoSeguro(Info.Usuario));
    return QDir(pasta).filePath(NomeArquivoSeguro(nome) + QStringLiteral(".ini"));
}

void RestaurarPosicaoJanela(QWidget &janela, const QString &nome)
{
    using posicaoJanela::Secao;
    const TArquivoIni ini(ArquivoPosicaoJanela(nome));
    const auto numero = [&ini](const char *chave, bool &ok) {
        return ini.Ler(Secao, QString::fromLatin1(chave), QString()).trimmed().toInt(&ok);
    };
    bool ok[4] = {};
    const QRect lugar(numero("Left", ok[0]), numero("Top", ok[1]), numero("Width", ok[2]), numero("Height", ok[3]));
    // A missing or non-numeric value leaves its flag false. The window then stays as it was; a
    // partly read place is not applied.
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || lugar.width() <= 0 || lugar.height() <= 0)
        return;
    bool visivel = false;
    // One overlapping screen is enough. A place at Left 2000 is dropped when the only screen left
    // ends at 1919, so the window does not open out of sight.
    for (const QScreen *tela : QGuiApplication::screens())
        visivel = visivel || tela->availableGeometry().intersects(lugar);
    if (!visivel)
        return;
    // Set before maximizing, so that the window has this place to return to when it is restored.
    janela.setGeometry(lugar);
    if (ini.LerLigado(Secao, QStringLiteral("Maximizada")))
        janela.setWindowState(janela.windowState() | Qt::WindowMaximized);
}

void GuardarPosicaoJanela(const QWidget &janela, const QString &nome)
{
    using posicaoJanela::Secao;
    const QString arquivo = ArquivoPosicaoJanela(nome);
    // A maximized window stores its normal place; geometry() would store the maximized size as if
    // it were the usual one.
    const QRect lugar = janela.isMaximized() ? janela.normalGeometry() : janela.geometry();
    try {
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        TArquivoIni ini(arquivo);
        ini.Gravar(Secao, QStringLiteral("Left"), QString::number(lugar.x()));
        ini.Gravar(Secao, QStringLiteral("Top"), QString::number(lugar.y()));
        ini.Gravar(Secao, QStringLiteral("Width"), QString::number(lugar.width()));
        ini.Gravar(Secao, QStringLiteral("Height"), QString::number(lugar.height()));
        ini.Gravar(Secao, QStringLiteral("Maximizada"), janela.isMaximized() ? QStringLiteral("S") : QStringLiteral("N"));
        ini.Salvar();
    } catch (const EKoltErro &) {
        // Kept nowhere: the window opens at its usual place next time.
    }
}
