#include "BancoEmbutido.h"
#include "ConfAcessos.h"
#include "Configuracao.h"
#include "DM_Geral.h"
#include "DialogosQt.h"
#include "F_Cad_User.h"
#include "F_Login.h"
#include "Excecoes.h"
#include "Info.h"
#include "ParametrosKolt.h"
#include "ServicoLogin.h"
#include "SinaisEncerramento.h"

#include <QApplication>
#include <QLocale>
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
    QApplication::setApplicationVersion(QStringLiteral(KOLT_VERSAO));

    // The workstation's formats are Brazilian: decimal comma, dd/MM/yyyy.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    RegistraParametrosKolt();
    Info.SistemaOperacional = DetectarSistemaOperacional();

    LerConfiguracao(Info.Caminho, QCoreApplication::arguments().mid(1));
    TDialogosQt dialogos;
    InstalarDialogos(&dialogos);

    TConfAcessos::DefinirJanelaLogin(&TF_Login::Executar);
    TServicoLogin::DefinirTrocaSenha(&TF_Cad_User::TrocarSenha);

    TDM_Geral dataModule(TBancoEmbutido::Criar);
    try {
        dataModule.Connect();
        // A cancelled login ends the program normally.
        if (!ConfAcessos1().Login())
            return 0;
        dataModule.Inicializa(true);
        dataModule.AtualizarDB();
    } catch (const EEncerrarPrograma &) {
        return 1;   // the clerk has been told why
    } catch (const EKoltErro &erro) {
        QMessageBox::critical(nullptr, QStringLiteral("Tessaly"), erro.Mensagem());
        return 1;
    }

    QMainWindow principal;
    principal.setObjectName(QStringLiteral("F_Principal"));
    principal.setWindowTitle(QStringLiteral("Tessaly"));
    principal.setCentralWidget(new QMdiArea(&principal));
    principal.resize(1024, 700);
    principal.show();
    const int resultado = app.exec();
    InstalarDialogos(nullptr);
    return resultado;
}
