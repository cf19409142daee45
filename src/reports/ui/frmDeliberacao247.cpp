/*
 * Collects the reference year, the output folder and the ticked annexes, and hands them to
 * Deliberacao247::GerarAnexos. The annexes travel as a list of flags by position, so the rows must
 * keep the order of ItensAnexos. TProgressoBarra lets the run drive the window's own bar, and the
 * outcome comes back as one result that btnGerarClick shows.
 */
#include "frmDeliberacao247.h"

#include "AcaoJanela.h"
#include "ControleProgresso.h"
#include "Deliberacao247.h"
#include "Dialogos.h"
#include "frmSelecaoPasta.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace frmdeliberacao247 {

const QString Titulo = QStringLiteral("Deliberação 247/08");

// The window's own bar as the progress of the run: shown while it goes.
class TProgressoBarra : public IControleProgresso
{
public:
    // Keeps only a reference, so the bar must outlive this object; btnGerarClick creates it for
    // one run.
    explicit TProgressoBarra(QProgressBar &barra) : FBarra(barra) {}
    void InitProgress(int maximo, const QString &, bool) override
    {
        // The two unnamed arguments are not used, as the bar shows only a percentage. With a
        // maximum of 0, Qt shows a busy indicator instead.
        FBarra.setRange(0, maximo);
        FBarra.setValue(0);
        FBarra.setVisible(true);
    }
    void UpdateProgress(const QString &) override
    {
        // A call counts as one step whatever its text: with a maximum of 8, the second call brings
        // the bar to 25%.
        FBarra.setValue(FBarra.value() + 1);
        // Draws at once, because the run is called directly from the button's handler and holds up
        // the event loop meanwhile.
        FBarra.repaint();
    }
    void EndProgress() override { FBarra.setVisible(false); }

private:
    QProgressBar &FBarra;
};

} // namespace frmdeliberacao247

using namespace frmdeliberacao247;

TfrmDeliberacao247::TfrmDeliberacao247(QWidget *pai)
    : TF_Padrao(Titulo, pai)
{
    auto *layout = new QVBoxLayout(this);
    auto *topo = new QGridLayout;
    topo->addWidget(new QLabel(QStringLiteral("Exercício de referência:"), this), 0, 0);
    sedtCompetencia = new QSpinBox(this);
    // 2019 is both the lowest year accepted and the starting value.
    sedtCompetencia->setRange(2019, 9999);
    sedtCompetencia->setValue(2019);
    topo->addWidget(sedtCompetencia, 0, 1, Qt::AlignLeft);
    topo->addWidget(new QLabel(QStringLiteral("Gerar arquivos em:"), this), 1, 0);
    // Starts at the root folder, shown with the platform's separators; btnGerarClick turns them
    // back before use.
    edtCaminhoArquivo = new QLineEdit(QDir::toNativeSeparators(QDir::rootPath()), this);
    edtCaminhoArquivo->setReadOnly(true);
    btnCaminho = new QPushButton(QStringLiteral("..."), this);
    btnCaminho->setFixedWidth(30);
    auto *caminho = new QHBoxLayout;
    caminho->addWidget(edtCaminhoArquivo);
    caminho->addWidget(btnCaminho);
    topo->addLayout(caminho, 1, 1);
    topo->setColumnStretch(1, 1);
    layout->addLayout(topo);

    ckbTodos = new QCheckBox(QStringLiteral("Todos"), this);
    layout->addWidget(ckbTodos);
    cklbAnexos = new QListWidget(this);
    // The rows are added in the order of ItensAnexos, and btnGerarClick reads them back in that
    // order.
    for (const QString &item : Deliberacao247::ItensAnexos()) {
        auto *linha = new QListWidgetItem(item, cklbAnexos);
        linha->setFlags(linha->flags() | Qt::ItemIsUserCheckable);
        linha->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(cklbAnexos, 1);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setTextVisible(true);
    ProgressBar->setFormat(QStringLiteral("%p%"));
    ProgressBar->setVisible(false);
    layout->addWidget(ProgressBar);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnGerar = new QPushButton(QStringLiteral("&Gerar"), this);
    BTN_Fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addWidget(btnGerar);
    botoes->addWidget(BTN_Fechar);
    layout->addLayout(botoes);
    resize(640, 420);

    // toggled also fires when code changes the box, so the list follows it in that case too.
    connect(ckbTodos, &QCheckBox::toggled, this, [this](bool marcado) { ckbTodosClick(marcado); });
    connect(btnCaminho, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnCaminhoClick(); }, Titulo); });
    connect(btnGerar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnGerarClick(); }, Titulo); });
    connect(BTN_Fechar, &QPushButton::clicked, this, [this] { close(); });
}

bool TfrmDeliberacao247::AlteraTagForm()
{
    return true;
}

void TfrmDeliberacao247::ckbTodosClick(bool marcado)
{
    // Unticking the box clears all annexes, including those ticked by hand before it was used. The
    // list is disabled while the box is ticked, so that no single annex can be taken out and
    // contradict it.
    for (int i = 0; i < cklbAnexos->count(); ++i)
        cklbAnexos->item(i)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    cklbAnexos->setEnabled(!marcado);
}

void TfrmDeliberacao247::btnCaminhoClick()
{
    const QString pasta = TfrmSelecaoPasta::SelecionarCaminho();
    // An empty path leaves the former folder in place.
    if (!pasta.isEmpty())
        edtCaminhoArquivo->setText(QDir::toNativeSeparators(pasta));
}

void TfrmDeliberacao247::btnGerarClick()
{
    // Holds a flag for unticked rows too, so that the position alone identifies the annex: the
    // first and third of three ticked give true, false, true.
    QList<bool> marcados;
    for (int i = 0; i < cklbAnexos->count(); ++i)
        marcados.append(cklbAnexos->item(i)->checkState() == Qt::Checked);
    TProgressoBarra progresso(*ProgressBar);
    const Deliberacao247::TResultadoDeliberacao247 resultado = Deliberacao247::GerarAnexos(
        marcados, sedtCompetencia->value(), QDir::fromNativeSeparators(edtCaminhoArquivo->text()), progresso);
    if (resultado.Sucesso()) {
        Dialogos().Mensagem(Titulo, resultado.Mensagem, IDialogos::TIcone::Informacao);
        return;
    }
    // The general message comes first, and the refusals with their details follow it.
    Dialogos().Mensagem(QStringLiteral("Atenção!!"),
                        resultado.Mensagem + QStringLiteral(" !\rPor favor, entre em contato com o Suporte Técnico."),
                        IDialogos::TIcone::Erro);
    // Each failed annex with its error.
    Dialogos().MostrarRecusas(resultado.Recusas, Titulo);
}
