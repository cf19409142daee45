// The stand-in report generator: reads the call, refuses one that does not
// check, and otherwise shows its window until it is closed or ended.

#include "Criptografia.h"
#include "LinhaComandoGerador.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

// The two lines the program writes to the standard input: the session id
// and the check value. Stops at the end of the input.
QByteArray ger_LerEntrada()
{
    QFile entrada;
    if (!entrada.open(stdin, QIODevice::ReadOnly))
        return QByteArray();
    QByteArray linhas = entrada.readLine(64);
    linhas += entrada.readLine(256);
    return linhas;
}

QWidget *ger_CriarJanela(const TChamadaGerador &chamada)
{
    auto *janela = new QWidget;
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->setWindowTitle(QStringLiteral("vorovar%1").arg(chamada.HandleHost));
    janela->resize(640, 400);
    auto *layout = new QVBoxLayout(janela);
    auto *titulo = new QLabel(QStringLiteral("Gerador de Relatórios"), janela);
    QFont fonte = titulo->font();
    fonte.setPointSize(fonte.pointSize() + 4);
    fonte.setBold(true);
    titulo->setFont(fonte);
    layout->addWidget(titulo);
    const QString servidor = chamada.Servidor.isEmpty() ? QStringLiteral("(local)") : chamada.Servidor;
    layout->addWidget(new QLabel(QStringLiteral("Banco de dados: %1 em %2 (%3)")
                                     .arg(chamada.Banco, servidor,
                                          chamada.NomeServidor),
                                 janela));
    layout->addWidget(new QLabel(QStringLiteral("Módulo: %1, versão %2, competência %3")
                                     .arg(chamada.Modulo, chamada.Versao, chamada.AnoCompetencia),
                                 janela));
    layout->addWidget(new QLabel(chamada.Gerencia ? QStringLiteral("Gerenciamento de relatórios permitido.")
                                                  : QStringLiteral("Somente consulta de relatórios."),
                                 janela));
    layout->addStretch();
    return janela;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication aplicacao(argc, argv);
    TChamadaGerador chamada;
    try {
        chamada = LerChamadaGerador(aplicacao.arguments().mid(1), ger_LerEntrada(), ChaveSegredos());
    } catch (const EKoltErro &erro) {
        std::fprintf(stderr, "vorovar: %s\n", erro.what());
        return 2;
    }
    QWidget *janela = ger_CriarJanela(chamada);
    janela->show();
    // The caption, for whoever started the program and cannot list the
    // desktop's windows.
    std::printf("%s\n", janela->windowTitle().toUtf8().constData());
    std::fflush(stdout);
    return aplicacao.exec();
}
