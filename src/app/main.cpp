#include "BancoEmbutido.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "ParametrosKolt.h"
#include "SinaisEncerramento.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    TSinaisEncerramento::BloquearEmTodasAsThreads();
    QApplication app(argc, argv);
    TSinaisEncerramento::EncerrarAoReceber();
    QApplication::setApplicationName(QStringLiteral("KOLT"));
    QApplication::setOrganizationName(QStringLiteral("KOLT"));

    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    RegistraParametrosKolt();
    Info.SistemaOperacional = DetectarSistemaOperacional();

    try {
        TBancoEmbutido::Abrir();
        Info.Data = ServerNow().date();
    } catch (const EKoltErro &erro) {
        QMessageBox::critical(nullptr, QStringLiteral("Tessaly"), erro.Mensagem());
        return 1;
    }

    QMainWindow principal;
    principal.setWindowTitle(QStringLiteral("Tessaly"));
    principal.setCentralWidget(new QMdiArea(&principal));
    principal.resize(1024, 700);
    principal.show();
    return app.exec();
}
