// The main window's menu walked as a new clerk walks it, on a new database
// and on each server: every entry that opens a window opens it without a
// message and closes it again; an entry whose window is not built yet shows
// the "not available" window. The program's own registrations are used, so
// a window registered for the program is a window the walk opens.

#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "JanelaModalTeste.h"
#include "PrincipalTeste.h"

#include "AlteracoesPrograma.h"
#include "BancoSQL.h"
#include "ConfAcessos.h"
#include "Despachante.h"
#include "F_Filtra_Carne_PorLote.h"
#include "F_Padrao.h"
#include "F_Principal.h"
#include "FuncoesRelatorio.h"
#include "Info.h"
#include "JanelaProvisoria.h"
#include "MenuModulos.h"
#include "ParametrosKolt.h"
#include "RegistroFabricas.h"
#include "ServicoLogin.h"
#include "frmCicloCadastro.h"
#include "frmInscIndividualTela01.h"
#include "frmTpPessoaContribuinte.h"

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

namespace {

// A menu entry that dispatches, with the path a clerk follows to it.
struct TEntradaPasseio
{
    QAction *Acao = nullptr;
    QString Caminho;   // "Cadastros > Livros > Modelos"
};

QString TextoDaEntrada(const QAction *acao)
{
    QString texto = acao->text();
    return texto.remove(QLatin1Char('&')).trimmed();
}

void ColetarEntradas(QMenu *menu, const QString &caminho, QList<TEntradaPasseio> &entradas)
{
    for (QAction *acao : menu->actions()) {
        const QString aqui = caminho + QStringLiteral(" > ") + TextoDaEntrada(acao);
        // What the rules of the parameters and the client hide, a clerk
        // cannot reach.
        if (!acao->isVisible())
            continue;
        if (acao->menu() != nullptr)
            ColetarEntradas(acao->menu(), aqui, entradas);
        else if (acao->property("Tag").toInt() > 0)
            entradas.append({acao, aqui});
    }
}

// Every dispatching entry of the menu bar a clerk can reach, in menu order.
QList<TEntradaPasseio> EntradasDoMenu(TF_Principal &principal)
{
    QList<TEntradaPasseio> entradas;
    for (QAction *topo : principal.menuBar()->actions()) {
        if (topo->menu() != nullptr && topo->isVisible())
            ColetarEntradas(topo->menu(), TextoDaEntrada(topo), entradas);
    }
    return entradas;
}

// Watches for any dialog a window opens on its own (a message box it shows
// directly, a modal window): notes what it was and closes it, so that no
// dialog holds the walk.
class TVigiaDialogos
{
public:
    TVigiaDialogos()
    {
        FRelogio.setInterval(20);
        QObject::connect(&FRelogio, &QTimer::timeout, [this] { Vigiar(); });
        FRelogio.start();
    }

    // A dialog of this class is part of an action (a choice the clerk
    // makes on the way): it is answered as the clerk would, not noted.
    void Responder(const QString &classe, std::function<void(QDialog *)> resposta)
    {
        FRespostas.insert(classe, std::move(resposta));
    }

    // What was closed since the last call.
    QStringList Tomar()
    {
        Vigiar();
        return std::exchange(FVistos, {});
    }

private:
    void Vigiar()
    {
        for (QWidget *janela : QApplication::topLevelWidgets()) {
            if (!janela->isVisible() || qobject_cast<QMenu *>(janela) != nullptr)
                continue;
            auto *dialogo = qobject_cast<QDialog *>(janela);
            if (dialogo == nullptr && !janela->isModal())
                continue;
            const auto resposta = FRespostas.constFind(QString::fromLatin1(janela->metaObject()->className()));
            if (dialogo != nullptr && resposta != FRespostas.constEnd()) {
                (*resposta)(dialogo);
                if (dialogo->isVisible())
                    dialogo->reject();
                continue;
            }
            QString texto = janela->metaObject()->className() + QStringLiteral(" \"") + janela->windowTitle()
                            + QLatin1Char('"');
            if (auto *caixa = qobject_cast<QMessageBox *>(janela))
                texto += QStringLiteral(": ") + caixa->text();
            FVistos.append(texto);
            if (dialogo != nullptr)
                dialogo->reject();
            else
                janela->close();
        }
    }

    QTimer FRelogio;
    QStringList FVistos;
    QHash<QString, std::function<void(QDialog *)>> FRespostas;
};

// Lets the windows run what they left for the event loop (a load after
// the show, a deferred close), then the pending deletions.
void Esperar()
{
    QEventLoop laco;
    QTimer::singleShot(60, &laco, &QEventLoop::quit);
    laco.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every message the clerk would have read, recorded by the dialogs double.
QStringList MensagensMostradas(TDialogosTeste &dialogos)
{
    QStringList textos;
    for (const auto &m : std::as_const(dialogos.mensagens))
        textos.append(m.titulo + QStringLiteral(": ") + m.texto);
    for (const auto &m : std::as_const(dialogos.mensagensBotoes))
        textos.append(m.titulo + QStringLiteral(": ") + m.texto);
    for (const QString &p : std::as_const(dialogos.perguntas))
        textos.append(QStringLiteral("pergunta: ") + p);
    for (const auto &a : std::as_const(dialogos.alertas))
        textos.append(a.titulo + QStringLiteral(": ") + a.aviso);
    for (const auto &t : std::as_const(dialogos.textosVisualizados))
        textos.append(t.titulo + QStringLiteral(": ") + t.linhas.join(QLatin1Char(' ')));
    dialogos.mensagens.clear();
    dialogos.mensagensBotoes.clear();
    dialogos.perguntas.clear();
    dialogos.alertas.clear();
    dialogos.textosVisualizados.clear();
    return textos;
}

// The program as main() sets it up, over a new test database, logged in as
// the new database's administrator (the suite's supervisor).
class PasseioMenu : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(TemQApplication());
        ASSERT_TRUE(FPasta.isValid());
        // Other cases of this program take the factories away when they end.
        RegistrarFabricas(VersaoDoPrograma(QStringLiteral(KOLT_VERSAO)));
        // The work area's chat would start the web engine: a noting one
        // stands in for it.
        FPassos = std::make_unique<TPassosPrincipalTeste>();
        static const bool registrado = [] {
            RegistraParametrosKolt();
            RegistrarFuncoesRelatorio();
            RegistrarAlteracoesPrograma();
            return true;
        }();
        Q_UNUSED(registrado);
        RegistrarJanelasDoPrograma();
        // The main and report connections through the program's alias, as
        // the program opens them.
        FConexoes = std::make_unique<TConexoesRelatorioTeste>(Banco(), FPasta.path());
        // The libraries the program loads from its own folder are beside it.
        Info.Caminho = QFileInfo(QStringLiteral(KOLT_PROGRAMA)).absolutePath() + QLatin1Char('/');
        Info.Modulo = QStringLiteral("KOLT");
        Info.VersaoExe = QStringLiteral(KOLT_VERSAO);
        Info.CaminhoDATA = FPasta.path() + QLatin1Char('/');
        Info.RefreshPrincipal = true;
        InstalarAcessos(&ConfAcessos1());
        TFabrica<IJanelaLogin>::RegistrarChamada([](TConfAcessos &) {
            Info.Codigo_Usuario = 1;
            Info.Usuario = QStringLiteral("ADMINISTRADOR");
            return true;
        });
    }

    void TearDown() override
    {
        FJanela.reset();
        FPassos.reset();
        LimparRegistroJanelas();
        TFabrica<IJanelaLogin>::Remover();
        ConfAcessos1().Limpar();
        InstalarAcessos(nullptr);
        Info.Codigo_Usuario = 0;
        Info.SysAdmin = false;
        FConexoes.reset();
        TesteBanco::TearDown();
    }

    TF_Principal &Entrar()
    {
        FJanela = std::make_unique<TF_Principal>();
        FJanela->resize(1366, 768);
        EXPECT_TRUE(FJanela->FormShow());
        FJanela->FormPaint2();
        FJanela->show();
        return *FJanela;
    }

    QTemporaryDir FPasta;
    std::unique_ptr<TConexoesRelatorioTeste> FConexoes;
    std::unique_ptr<TPassosPrincipalTeste> FPassos;
    std::unique_ptr<TF_Principal> FJanela;
};

// What a dispatching entry should open: nothing (a print), its window, or
// the "not available" window.
enum class TEsperado { Nada, Janela, Provisoria };

TEsperado EsperadoDaEntrada(int tag, QString &classe)
{
    const TTagMenu destino = ClassificarTag(tag);
    if (destino.Destino == TDestinoTag::Impressao || destino.Destino == TDestinoTag::Nenhum)
        return TEsperado::Nada;
    classe = LinhaDaTag(tag).NomeClass;
    return JanelaRegistrada(classe) ? TEsperado::Janela : TEsperado::Provisoria;
}

// The main window as the clerk sees it with the window just opened, for a
// person to look at.
void RetratarPrincipal(TF_Principal &principal, const QString &classe)
{
    const QString servidor = BancoSQL.Postgres ? QStringLiteral("_pg") : QStringLiteral("_fb");
    principal.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("passeio_") + classe + servidor
                                                             + QStringLiteral(".png")));
}

// The windows that refuse to open in this module, with their own message,
// and close at once: the document generator has no register tables here.
const QMap<QString, QString> RecusamAbrirNoModulo = {
    {QStringLiteral("TF_Gerador_Documentos"), QStringLiteral("Atenção!!!: Este módulo não pode criar documentos.")}};

// The record windows whose own close is refused while a record is typed
// ("Salve ou cancele as alterações."): they ask when the program is left.
const QStringList RecusamFecharEmEdicao = {QStringLiteral("TF_CadTipoAcordo")};
// The windows that word their own question about unsaved edits, asked Sim
// (drop them) or Não (keep the window as it is).
const QMap<QString, QString> PerguntamComPalavrasProprias = {
    {QStringLiteral("TfrmNotificacaoDividaLote"), QStringLiteral("Deseja descartar as alterações efetuadas no lote?!")}};

// A record window with a new record typed in asks before it closes:
// Cancelar keeps it open with the record, Não drops the record and closes.
void ConferirPerguntaAoFechar(TF_Principal &principal, TfrmCicloCadastro &janela, TDialogosTeste &dialogos,
                              TVigiaDialogos &vigia, const std::string &nome)
{
    if (!janela.Ciclo().Habilitada(TAcaoCadastro::Novo))
        return;
    janela.CicloNovo();
    Esperar();
    QStringList vistos = MensagensMostradas(dialogos) + vigia.Tomar();
    EXPECT_TRUE(vistos.isEmpty()) << nome << " mostrou em Novo:\n  " << vistos.join(QStringLiteral("\n  ")).toStdString();
    if (!janela.Ciclo().AlteracoesPendentes()) {
        ADD_FAILURE() << nome << ": Novo não abriu um registro";
        return;
    }
    // The record's pages and its Salvar stay inside the work area.
    const QRect visivel(QPoint(0, 0), principal.Area()->viewport()->size());
    EXPECT_TRUE(visivel.contains(janela.SubJanela()->geometry()))
        << nome << " em edição não cabe na área: ocupa " << janela.SubJanela()->width() << " x "
        << janela.SubJanela()->height();
    RetratarPrincipal(principal, janela.property("NomeClass").toString() + QStringLiteral("_novo"));
    const QString pergunta =
        QStringLiteral("Existem alterações não salvas em ") + janela.windowTitle() + QStringLiteral(". Deseja salvá-las?");
    if (RecusamFecharEmEdicao.contains(janela.property("NomeClass").toString())) {
        // Its own close is refused; leaving the program asks, and Não drops
        // the record.
        janela.FecharJanela();
        Esperar();
        vistos = MensagensMostradas(dialogos) + vigia.Tomar();
        EXPECT_EQ(vistos, QStringList{QStringLiteral("Erro: Salve ou cancele as alterações.")}) << nome;
        EXPECT_TRUE(janela.isVisible() && janela.Ciclo().Inserindo()) << nome << ": a recusa não manteve o registro";
        dialogos.botoes.enqueue(IDialogos::mrNao);
        EXPECT_TRUE(janela.ConfirmarAlteracoesPendentes()) << nome;
        ASSERT_EQ(dialogos.mensagensBotoes.size(), 1) << nome << " não perguntou ao sair do programa";
        EXPECT_EQ(dialogos.mensagensBotoes.first().texto, pergunta) << nome;
        EXPECT_FALSE(janela.Ciclo().AlteracoesPendentes()) << nome;
        dialogos.mensagensBotoes.clear();
        dialogos.botoes.clear();
        return;
    }
    if (const QString propria = PerguntamComPalavrasProprias.value(janela.property("NomeClass").toString());
        !propria.isEmpty()) {
        dialogos.respostas.enqueue(false);
        janela.FecharJanela();
        Esperar();
        EXPECT_EQ(dialogos.perguntas, QStringList{propria}) << nome;
        EXPECT_TRUE(janela.isVisible() && janela.Ciclo().AlteracoesPendentes()) << nome << ": Não não manteve o registro";
        dialogos.perguntas.clear();
        dialogos.respostas.enqueue(true);
        janela.FecharJanela();
        Esperar();
        EXPECT_EQ(dialogos.perguntas, QStringList{propria}) << nome;
        dialogos.perguntas.clear();
        dialogos.respostas.clear();
        return;
    }
    dialogos.botoes.enqueue(IDialogos::mrCancelar);
    janela.FecharJanela();
    Esperar();
    ASSERT_EQ(dialogos.mensagensBotoes.size(), 1) << nome << " fechou com um registro novo sem perguntar";
    EXPECT_EQ(dialogos.mensagensBotoes.first().texto, pergunta) << nome;
    EXPECT_TRUE(janela.isVisible()) << nome << ": Cancelar não manteve a janela";
    EXPECT_TRUE(janela.Ciclo().Inserindo()) << nome << ": Cancelar não manteve o registro";
    dialogos.mensagensBotoes.clear();
    // Não: the record is dropped and the window closes; closed, it reacts
    // to no signal of its data sets (a record shown on a window being taken
    // apart).
    QList<QPointer<TConjuntoDados>> conjuntos;
    for (TConjuntoDados *dados : janela.findChildren<TConjuntoDados *>())
        conjuntos.append(dados);
    dialogos.botoes.enqueue(IDialogos::mrNao);
    janela.FecharJanela();
    for (const QPointer<TConjuntoDados> &dados : std::as_const(conjuntos))
        if (dados)
            emit dados->RegistroMudou();
    Esperar();
    EXPECT_EQ(dialogos.mensagensBotoes.size(), 1) << nome;
    dialogos.mensagensBotoes.clear();
    dialogos.botoes.clear();
    vistos = MensagensMostradas(dialogos) + vigia.Tomar();
    EXPECT_TRUE(vistos.isEmpty()) << nome << " mostrou ao descartar:\n  " << vistos.join(QStringLiteral("\n  ")).toStdString();
}

TEST_P(PasseioMenu, CadaEntradaAbreSuaJanelaSemMensagemEFecha)
{
    // The window that allocates bank reference numbers works on a covenant
    // that gives them; on a database without one it says so and closes.
    Banco().Executar(QStringLiteral("insert into ZEQ_SEQUENCIA (SEQUENCIA, DS_SEQUENCIA) values (1, 'Nosso número')"));
    Banco().Executar(QStringLiteral("insert into FYQ_CONVENIOS (REFERENCIAL, DESCRICAO, SEQUENCIA) "
                                    "values (1, 'Convênio', 1)"));
    // A new court is staffed from the attorneys' office; on a database
    // without any staff member it says so.
    Banco().Executar(QStringLiteral("insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME, ATIVO, NR_OAB, UF_OAB) "
                                    "values (1, 'Procurador', 'S', '1', 'SP')"));
    // The Simples Nacional debtors' search reads the services tax from its
    // version 7 on; on a database without it it says so and closes.
    Banco().Executar(QStringLiteral("insert into UVE_VERSOES (MODULO, VERSAO) values ('PONF', '7.000000')"));
    TDialogosTeste dialogos;
    TF_Principal &principal = Entrar();
    TVigiaDialogos vigia;
    // A new taxpayer starts by the choice of its kind and document.
    vigia.Responder(QStringLiteral("TfrmTpPessoaContribuinte"), [](QDialog *dialogo) {
        auto *tipo = static_cast<TfrmTpPessoaContribuinte *>(dialogo);
        tipo->rbFisica->click();
        tipo->edtDocumento->setText(QStringLiteral("52998224725"));
        tipo->btnConfirmar->click();
    });
    // The agreement maintenance opens with the filter composer; the clerk
    // may close it without a condition.
    vigia.Responder(QStringLiteral("TF_Filtro"), [](QDialog *dialogo) { dialogo->reject(); });
    // The batch inscription opens with its selection: the clerk picks a
    // module and confirms (a new database has no open book to list).
    vigia.Responder(QStringLiteral("TF_Filtra_Carne_PorLote"), [](QDialog *dialogo) {
        auto *selecao = static_cast<TF_Filtra_Carne_PorLote *>(dialogo);
        selecao->CB_TipoLancamento->setCurrentText(QStringLiteral("IPTU"));
        selecao->accept();
    });
    Esperar();
    ASSERT_TRUE(principal.Entrou());
    ASSERT_TRUE(MensagensMostradas(dialogos).isEmpty());
    ASSERT_TRUE(vigia.Tomar().isEmpty());

    const QList<TEntradaPasseio> entradas = EntradasDoMenu(principal);
    ASSERT_GT(entradas.size(), 50);
    QMdiArea *area = principal.Area();
    for (const TEntradaPasseio &entrada : entradas) {
        SCOPED_TRACE(entrada.Caminho.toStdString());
        const std::string nome = entrada.Caminho.toStdString();
        if (!entrada.Acao->isEnabled()) {
            ADD_FAILURE() << nome << ": a entrada está desabilitada para o supervisor";
            continue;
        }
        QString classe;
        const TEsperado esperado = EsperadoDaEntrada(entrada.Acao->property("Tag").toInt(), classe);
        const QList<QMdiSubWindow *> antes = area->subWindowList();
        entrada.Acao->trigger();
        Esperar();

        QStringList vistos = MensagensMostradas(dialogos) + vigia.Tomar();
        if (RecusamAbrirNoModulo.contains(classe)) {
            EXPECT_EQ(vistos, QStringList{RecusamAbrirNoModulo.value(classe)}) << nome;
            EXPECT_EQ(area->subWindowList().size(), antes.size()) << nome;
            continue;
        }
        EXPECT_TRUE(vistos.isEmpty()) << nome << " (" << classe.toStdString() << ") mostrou ao abrir:\n  "
                                      << vistos.join(QStringLiteral("\n  ")).toStdString();

        QList<QMdiSubWindow *> novas;
        for (QMdiSubWindow *sub : area->subWindowList()) {
            if (!antes.contains(sub))
                novas.append(sub);
        }
        if (esperado == TEsperado::Nada) {
            EXPECT_TRUE(novas.isEmpty()) << nome;
        } else if (novas.size() != 1) {
            ADD_FAILURE() << nome << " (" << classe.toStdString() << ") abriu " << novas.size() << " janelas";
        } else {
            QPointer<TF_Padrao> janela = qobject_cast<TF_Padrao *>(novas.first()->widget());
            ASSERT_NE(janela, nullptr) << nome;
            const bool provisoria = dynamic_cast<TJanelaProvisoria *>(janela.data()) != nullptr;
            EXPECT_EQ(provisoria, esperado == TEsperado::Provisoria)
                << nome << " (" << classe.toStdString() << ")";
            // On the common laptop's screen the whole window, its title and
            // its buttons, is inside the main window's work area.
            const QRect visivel(QPoint(0, 0), area->viewport()->size());
            EXPECT_TRUE(visivel.contains(novas.first()->geometry()))
                << nome << " não cabe na área de " << visivel.width() << " x " << visivel.height() << ": ocupa "
                << novas.first()->x() << ", " << novas.first()->y() << ", " << novas.first()->width() << " x "
                << novas.first()->height();
            if (!provisoria)
                RetratarPrincipal(principal, classe);

            if (auto *cadastro = dynamic_cast<TfrmCicloCadastro *>(janela.data()))
                ConferirPerguntaAoFechar(principal, *cadastro, dialogos, vigia, nome);

            if (janela)
                janela->FecharJanela();
            Esperar();
            vistos = MensagensMostradas(dialogos) + vigia.Tomar();
            EXPECT_TRUE(vistos.isEmpty()) << nome << " mostrou ao fechar:\n  "
                                          << vistos.join(QStringLiteral("\n  ")).toStdString();
        }
        // Whatever stayed open is closed before the next entry.
        for (QMdiSubWindow *sub : area->subWindowList()) {
            if (!antes.contains(sub)) {
                ADD_FAILURE() << nome << " (" << classe.toStdString() << ") não fechou";
                sub->setAttribute(Qt::WA_DeleteOnClose);
                delete sub;
            }
        }
        MensagensMostradas(dialogos);
        vigia.Tomar();
    }
}

// The main window's own entries that open a dialog of their own open it
// without a message before it.
TEST_P(PasseioMenu, EntradasComDialogoProprioAbremSemMensagem)
{
    TDialogosTeste dialogos;
    TF_Principal &principal = Entrar();
    TVigiaDialogos vigia;
    Esperar();
    ASSERT_TRUE(principal.Entrou());
    const struct {
        const char *entrada;
        const char *dialogo;
    } casos[] = {
        {"Verificar1", "TF_AcessosDisponiveis"},
        {"AlteraraSenha1", "TF_Cad_User"},
        {"Configurar1", "TfrmConfigurarBarra"},
        {"Sobre2", "TAboutBox"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.entrada);
        QAction *acao = principal.Menus()->Entrada(QString::fromLatin1(caso.entrada));
        ASSERT_NE(acao, nullptr);
        ASSERT_TRUE(acao->isVisible() && acao->isEnabled());
        MensagensMostradas(dialogos);
        vigia.Tomar();
        acao->trigger();
        Esperar();
        const QStringList vistos = vigia.Tomar();
        EXPECT_TRUE(MensagensMostradas(dialogos).isEmpty());
        ASSERT_EQ(vistos.size(), 1) << vistos.join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(vistos.first().startsWith(QString::fromLatin1(caso.dialogo) + QLatin1Char(' ')))
            << vistos.first().toStdString();
    }
}

// "Inscrição Individual" runs the step the program registers with its
// windows: for a holder of its key (the supervisor holds every key) it opens
// the wizard's first screen, whose "&Fechar" ends it.
TEST_P(PasseioMenu, InscricaoIndividualAbreOAssistente)
{
    TDialogosTeste dialogos;
    TF_Principal &principal = Entrar();
    Esperar();
    ASSERT_TRUE(principal.Entrou());
    ASSERT_TRUE(ConfAcessos1().Conferir(QStringLiteral("KOLT_GERE_INSIN")));
    QAction *entrada = principal.Menus()->Entrada(QStringLiteral("InscricaoIndividual"));
    ASSERT_NE(entrada, nullptr);
    ASSERT_TRUE(entrada->isEnabled());
    QString titulo;
    QuandoAbrir<TfrmInscIndividualTela01>([&titulo](TfrmInscIndividualTela01 *tela) {
        titulo = tela->windowTitle();
        tela->btnFechar->click();
    });
    entrada->trigger();
    EXPECT_EQ(titulo, QStringLiteral("Inscrição individual em Dívida Ativa"));
    EXPECT_TRUE(MensagensMostradas(dialogos).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, PasseioMenu, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
