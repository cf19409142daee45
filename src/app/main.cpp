#include "BancoEmbutido.h"
#include "Configuracao.h"
#include "DM_Geral.h"
#include "DialogosQt.h"
#include "Excecoes.h"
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

    LerConfiguracao(Info.Caminho, QCoreApplication::arguments().mid(1));
    TDialogosQt dialogos;
    InstalarDialogos(&dialogos);

    TDM_Geral dataModule(TBancoEmbutido::Criar);
    try {
        dataModule.Connect();
        dataModule.Inicializa(true);
        dataModule.AtualizarDB();
    } catch (const EEncerrarPrograma &) {
        return 1;   // the clerk has been told why
    } catch (const EKoltErro &erro) {
        QMessageBox::critical(nullptr, QStringLiteral("Tessaly"), erro.Mensagem());
        return 1;
    }

    QMainWindow principal;
    principal.setWindowTitle(QStringLiteral("Tessaly"));
    principal.setCentralWidget(new QMdiArea(&principal));
    principal.resize(1024, 700);
    principal.show();
    const int resultado = app.exec();
    InstalarDialogos(nullptr);
    return resultado;
}
