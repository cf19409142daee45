#include "Acessos.h"
#include "AlteracoesPrograma.h"
#include "AreaTrabalho.h"
#include "BancoEmbutido.h"
#include "ConfAcessos.h"
#include "Configuracao.h"
#include "DM_Geral.h"
#include "DialogosQt.h"
#include "EditorDocumentoRico.h"
#include "EditorTextoRico.h"
#include "F_Geren_Acessos.h"
#include "F_PesquisaUsuario.h"
#include "F_Principal.h"
#include "F_SQL.h"
#include "FerramentasEscritorio.h"
#include "FerramentasSQL.h"
#include "FuncoesRelatorio.h"
#include "ImagensPadrao.h"
#include "frmAcessosDisponiveis.h"
#include "F_Cad_User.h"
#include "F_Filtro.h"
#include "JanelasImpressaoQt.h"
#include "F_Processos.h"
#include "F_Login.h"
#include "F_MemVisualizador.h"
#include "Excecoes.h"
#include "Info.h"
#include "JanelasDicionario.h"
#include "JanelasFormula.h"
#include "JanelasPessoas.h"
#include "JanelasLayouts.h"
#include "JanelasOcorrencias.h"
#include "SeletoresPessoas.h"
#include "PaginaWebEngine.h"
#include "ParametrosKolt.h"
#include "ServicoLogin.h"
#include "SinaisEncerramento.h"
#include "TraducoesQt.h"
#include "VersoesFormula.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    TSinaisEncerramento::BloquearEmTodasAsThreads();
    PrepararPaginaWebEngine();   // before the application object exists
    QApplication app(argc, argv);
    InstalarPaginaWebEngine();
    TSinaisEncerramento::EncerrarAoReceber();
    QApplication::setApplicationName(QStringLiteral("KOLT"));
    QApplication::setOrganizationName(QStringLiteral("KOLT"));
    QApplication::setApplicationVersion(QStringLiteral(KOLT_VERSAO));
    // The buttons' and windows' pictures, and the program's icon.
    CarregarImagens();

    // The workstation's formats are Brazilian: decimal comma, dd/MM/yyyy.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    InstalarTraducoesQt();
    InicializarFramework();
    Info.Modulo = QStringLiteral("KOLT");
    RegistraParametrosKolt();
    Info.SistemaOperacional = DetectarSistemaOperacional();

    LerConfiguracao(Info.Caminho, QCoreApplication::arguments().mid(1));
    TDialogosQt dialogos;
    InstalarDialogos(&dialogos);

    InstalarAcessos(&ConfAcessos1());
    TConfAcessos::DefinirJanelaLogin(&TF_Login::Executar);
    TServicoLogin::DefinirTrocaSenha(&TF_Cad_User::TrocarSenha);

    TConfAcessos::DefinirJanelaAcessosDisponiveis(&MostrarAcessosDisponiveis);
    PassosPrincipal().TrocarSenha = [] { TF_Cad_User::TrocarSenha(Info.Codigo_Usuario); };
    TF_SQL::InstalarPesquisaUsuario([] { return TF_PesquisaUsuario::retornaUsuario(QString()); });
    // Every window's filter button opens the filter dialog.
    TF_Filtro::Instalar();
    // Every register's memory button shows its history here.
    TF_MemVisualizador::Instalar();
    // Actions that record a process ask for it in the process dialog.
    TF_Processos::Instalar();
    // The layouts' functions of the formula language, and the windows the
    // printing engine opens (preview, user parameters, PDF viewer, printer).
    RegistrarFuncoesRelatorio();
    TJanelasImpressaoQt::Instalar();
    // The norms and procedures edit their documents as rich text.
    InstalarEditorTextoRico(&EditarDocumentoRico);

    // The windows the menus open, by class name.
    RegistrarGerenciadorAcessos();
    RegistrarFerramentasSQL();
    RegistrarFerramentasEscritorio();
    RegistrarJanelasFormula();
    RegistrarJanelasDicionario();
    // Every write of a formula's lines keeps a version of them.
    TGravaHistoricoLinhas historicoLinhas;
    InstalarHistoricoLinhas(&historicoLinhas);
    RegistrarJanelasPessoas();
    RegistrarJanelasOcorrencias();
    RegistrarJanelasLayouts();
    InstalarSeletorPessoas();
    InstalarConsoleSQLPadrao();

    // The schema upgrades run when the main window is first shown; a new
    // embedded database is built by the same steps.
    const TVersaoModulo programa = VersaoDoPrograma(QStringLiteral(KOLT_VERSAO));
    InstalarAtualizadorBanco(programa);

    // The data module connects; the main window logs in when first shown
    // and ends the program when the login is refused. The data module goes
    // last: its disconnection closes the user's session row.
    TDM_Geral dataModule([programa](const QString &arquivo) { TBancoEmbutido::CriarComJanela(arquivo, programa); });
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
        InstalarAreaTrabalho(principal);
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
    InstalarJanelasImpressao(nullptr);
    InstalarHistoricoLinhas(nullptr);
    InstalarDialogos(nullptr);
    InstalarAcessos(nullptr);
    return resultado;
}
