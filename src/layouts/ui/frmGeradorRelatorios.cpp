/*
 * Hosts an external report generator process inside a window of this program. The constructor
 * checks the version and shows a waiting label; the process starts later, when the first paint or
 * resize queues Executar on the event loop. From then on resizes are passed to the process, its
 * signals hide the label or close the window, and closing the window closes it too.
 */
#include "frmGeradorRelatorios.h"

#include "AcaoJanela.h"
#include "Criptografia.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "Executavel.h"
#include "Info.h"
#include "LinhaComandoGerador.h"

#include <QFileInfo>
#include <QLabel>
#include <QProcessEnvironment>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString fgr_Titulo = QStringLiteral("Gerador de Relatórios");

} // namespace

TfrmGeradorRelatorios::TfrmGeradorRelatorios(QWidget *pai)
    : TF_Padrao(fgr_Titulo, pai)
{
    try {
        ExigirVersaoGerador();
    } catch (const EVersaoGerador &erro) {
        // The window is not built: told here as information, the opener
        // then stays quiet.
        Dialogos().Mensagem(QStringLiteral("Validação de Versão"), erro.Mensagem(), IDialogos::TIcone::Informacao);
        throw EAbortado(erro.Mensagem());
    }
    setObjectName(QStringLiteral("frmGeradorRelatorios"));
    setMinimumSize(825, 400);
    resize(825, 400);

    lblAguarde = new QLabel(QStringLiteral("Aguardando a abertura do gerador de relatórios..."), this);
    lblAguarde->setObjectName(QStringLiteral("lblAguarde"));
    lblAguarde->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblAguarde);
}

TfrmGeradorRelatorios::~TfrmGeradorRelatorios() = default;

void TfrmGeradorRelatorios::paintEvent(QPaintEvent *evento)
{
    TF_Padrao::paintEvent(evento);
    if (!FAbrirExe)
        AgendarExecucao();
}

// Unlike a paint, a resize is queued even after the start, because the generator must be given
// each new size.
void TfrmGeradorRelatorios::resizeEvent(QResizeEvent *evento)
{
    TF_Padrao::resizeEvent(evento);
    AgendarExecucao();
}

// A paint is no place for a message box or for closing the window: the
// work waits for the event loop, once however many events asked for it.
void TfrmGeradorRelatorios::AgendarExecucao()
{
    if (FExecucaoAgendada)
        return;
    FExecucaoAgendada = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the work, so a resize that arrives while Executar runs can queue another
        // pass.
        FExecucaoAgendada = false;
        Executar();
    });
}

// The first pass starts the generator and then sizes it; later passes only size it. FAbrirExe
// stays set after a failed start, so further events do not try again.
void TfrmGeradorRelatorios::Executar()
{
    if (!FAbrirExe)
        IniciarGerador();
    if (FAbrirExe)
        FAbrirExe->Redimensionar(width(), height());
}

void TfrmGeradorRelatorios::IniciarGerador()
{
    const QString caminho = ExecutavelGerador(Info.Caminho);
    const WId handle = winId();
    // Set before anything is launched, since a non-null FAbrirExe is what stops a second start.
    // The window handle makes the name differ per window: handle 4660 gives "vorovar4660".
    FAbrirExe = new TExecutavel(this, QFileInfo(caminho).fileName(), QStringLiteral("vorovar%1").arg(handle), this);
    connect(FAbrirExe, &TExecutavel::DepoisExecutar, this, &TfrmGeradorRelatorios::DepoisExecutar);
    connect(FAbrirExe, &TExecutavel::ErroExecutar, this, &TfrmGeradorRelatorios::ErroExecutar);
    const bool aberto = ExecutarAcao(this, [&] {
        try {
            // Gerencia must be known before the call is built from it. IDRelatorio is also read
            // here, so the opener has to set it before the event loop runs the start.
            Gerencia = GerenciaGerador(Info.Usuario);
            ExigirExecutavelGerador(caminho);
            const TChamadaGerador chamada = ChamadaGeradorPrograma(qint64(handle), Gerencia, IDRelatorio);
            // The generator reads the same key file, wherever this program
            // found it.
            QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
            ambiente.insert(QStringLiteral("KOLT_CHAVE_SEGREDOS"), ArquivoChaveSegredos());
            // The key goes to the input text, not to the argument list.
            FAbrirExe->Abrir(caminho, ArgumentosProcessoGerador(chamada), EntradaPadraoGerador(chamada, ChaveSegredos()),
                             ambiente);
        } catch (const EExecutavelGerador &erro) {
            // A generator that is not there is a validation of its own.
            throw ERecusa(QStringLiteral("Validação"), erro.Mensagem());
        }
    }, fgr_Titulo);
    if (!aberto)
        FecharJanela();
}

void TfrmGeradorRelatorios::DepoisExecutar(QObject *)
{
    lblAguarde->hide();
}

void TfrmGeradorRelatorios::ErroExecutar(QObject *)
{
    Dialogos().Mensagem(fgr_Titulo, FAbrirExe->MensagemErro(), IDialogos::TIcone::Aviso);
    FecharJanela();
}

// FAbrirExe is still null when the window closes before its first paint or resize was handled.
void TfrmGeradorRelatorios::FormClose(TCloseAction &acao)
{
    TF_Padrao::FormClose(acao);
    if (FAbrirExe)
        FAbrirExe->Fechar();
}
