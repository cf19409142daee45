#include "Acessos.h"
#include "AlteracoesPrograma.h"
#include "BancoEmbutido.h"
#include "ConfAcessos.h"
#include "Configuracao.h"
#include "DM_Geral.h"
#include "DialogosQt.h"
#include "F_Principal.h"
#include "FerramentasSQL.h"
#include "FuncoesFormulaPagamentos.h"
#include "FuncoesRelatorio.h"
#include "ImagensPadrao.h"
#include "Excecoes.h"
#include "Info.h"
#include "PaginaWebEngine.h"
#include "ParametrosKolt.h"
#include "RegistroFabricas.h"
#include "ServicoLogin.h"
#include "SinaisEncerramento.h"
#include "TraducoesQt.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    TSinaisEncerramento::BloquearEmTodasAsThreads();
    PrepararPaginaWebEngine();   // before the application object exists
    QApplication app(argc, argv);
    TSinaisEncerramento::EncerrarAoReceber();
    QApplication::setApplicationName(QStringLiteral("KOLT"));
    QApplication::setOrganizationName(QStringLiteral("KOLT"));
    QApplication::setApplicationVersion(QStringLiteral(KOLT_VERSAO));
    // The buttons' and windows' pictures, and the program's icon.
    CarregarImagens();

    // The workstation's formats are Brazilian: decimal comma, dd/MM/yyyy.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    InstalarTraducoesQt();
    // What the lower libraries ask of the higher ones, registered once; a
    // factory nobody registered stops the program here, named.
    const TVersaoModulo programa = VersaoDoPrograma(QStringLiteral(KOLT_VERSAO));
    RegistrarFabricas(programa);
    try {
        ConferirFabricas();
    } catch (const EKoltErro &erro) {
        QMessageBox::critical(nullptr, QStringLiteral("Tessaly"), erro.Mensagem());
        return 1;
    }
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    RegistraParametrosKolt();
    Info.SistemaOperacional = DetectarSistemaOperacional();

    LerConfiguracao(Info.Caminho, QCoreApplication::arguments().mid(1));
    TDialogosQt dialogos;
    InstalarDialogos(&dialogos);

    InstalarAcessos(&ConfAcessos1());
    // The layouts' functions of the formula language, and the windows the
    // printing engine opens (preview, user parameters, PDF viewer, printer).
    RegistrarFuncoesRelatorio();
    // The payment core's: barcodes, lines and bank reference numbers.
    RegistrarFuncoesPagamentos();

    // The windows the menus open, by class name, and the main menu's
    // wizards.
    RegistrarJanelasDoPrograma();

    // The schema upgrades run when the main window is first shown (the
    // registered IAtualizadorBanco); a new embedded database is built by the
    // same steps.
    RegistrarAlteracoesPrograma();

    // The data module connects; the main window logs in when first shown
    // and ends the program when the login is refused. The data module goes
    // last: its disconnection closes the user's session row.
    TDM_Geral dataModule([programa](const QString &arquivo) { TBancoEmbutido::CriarNoPrimeiroInicio(arquivo, programa); });
    // Opening the embedded file may have put it back as it stood before an
    // upgrade cut short: the clerk is told, whether the start goes on or not.
    const auto avisarRestauracao = [&dataModule] {
        const QString aviso = dataModule.TomarAvisoRestauracao();
        if (!aviso.isEmpty())
            QMessageBox::warning(nullptr, QStringLiteral("Tessaly"), aviso);
    };
    int resultado = 0;
    try {
        dataModule.Connect();
        avisarRestauracao();
        TF_Principal principal;
        principal.showMaximized();
        resultado = app.exec();
    } catch (const EEncerrarPrograma &erro) {
        if (erro.Avisar())
            Dialogos().Mensagem(erro.Titulo(), erro.Mensagem(), erro.Icone());
        avisarRestauracao();
        return 1;
    } catch (const EKoltErro &erro) {
        avisarRestauracao();
        QMessageBox::critical(nullptr, QStringLiteral("Tessaly"), erro.Mensagem());
        return 1;
    }
    InstalarDialogos(nullptr);
    InstalarAcessos(nullptr);
    return resultado;
}
