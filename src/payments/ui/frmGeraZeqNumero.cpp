/*
 * Runs the window that gives the instalments of the listed carnês their numbers for a chosen
 * covenant and then prints the list. FGera owns the dataset behind the grid, so filtering,
 * stepping through rows and processing all act on the same rows. FormShow reads the covenants
 * first and the carnês after them. Processing hands the current covenant and the progress control
 * to FGera, and printing is enabled once that has finished without an exception. Choosing another
 * covenant disables it again until the next run.
 */
#include "frmGeraZeqNumero.h"

#include "AcaoJanela.h"
#include "Auditoria.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "RelGeraZeqNumero.h"
#include "cxProgressControl.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString frmzeq_Atencao = QStringLiteral("Atenção!");

} // namespace

// FGera is created in the initialiser list because the grid takes the address of its dataset as
// model and the filter composer gets its fields from it further down.
TfrmGeraZeqNumero::TfrmGeraZeqNumero(QWidget *pai)
    : TF_Padrao(QStringLiteral("Gerar ZEQ Número"), pai), FGera(std::make_unique<TGeraZeqNumero>())
{
    setObjectName(QStringLiteral("frmGeraZeqNumero"));
    AutoSaveGridSettings = false;
    resize(780, 520);

    cbConvenio = new QComboBox(this);
    cbConvenio->setObjectName(QStringLiteral("cbConvenio"));
    edSequencia = new QLineEdit(this);
    edSequencia->setReadOnly(true);
    edSequencia->setMaximumWidth(90);
    edDescricaoSequencia = new QLineEdit(this);
    edDescricaoSequencia->setReadOnly(true);
    auto *convenio = new QFormLayout;
    convenio->addRow(QStringLiteral("Convênio"), cbConvenio);
    auto *sequencia = new QHBoxLayout;
    sequencia->addWidget(edSequencia);
    sequencia->addWidget(new QLabel(QStringLiteral("Descrição da Sequência"), this));
    sequencia->addWidget(edDescricaoSequencia, 1);
    convenio->addRow(QStringLiteral("Sequência"), sequencia);

    grdCarnes = new TGradeKolt(this);
    grdCarnes->setObjectName(QStringLiteral("grdCarnes"));
    grdCarnes->setModel(&FGera->Carnes());
    grdCarnes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCarnes->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCarnes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCarnes->horizontalHeader()->setStretchLastSection(true);

    pbProgresso = new QProgressBar(this);
    pbProgresso->setVisible(false);
    FProgresso = std::make_unique<TcxProgressControl>(pbProgresso);

    btnAnterior = new QPushButton(this);
    btnAnterior->setToolTip(QStringLiteral("Carnê anterior"));
    btnProximo = new QPushButton(this);
    btnProximo->setToolTip(QStringLiteral("Próximo carnê"));
    btnFiltrar = new QPushButton(QStringLiteral("&Filtrar"), this);
    btnProcessar = new QPushButton(QStringLiteral("&Processar"), this);
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    // Stays off until btnProcessarClick has finished a run.
    btnImprimir->setEnabled(false);
    btnFechar = new QPushButton(QStringLiteral("Fe&char"), this);
    ImgBotao(btnAnterior, 12);
    ImgBotao(btnProximo, 16);
    ImgBotao(btnFiltrar, 25);
    ImgBotao(btnProcessar, 38);
    ImgBotao(btnImprimir, 32);
    ImgBotao(btnFechar, 24);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *botao : {btnAnterior, btnProximo, btnFiltrar, btnProcessar, btnImprimir})
        botoes->addWidget(botao);
    botoes->addStretch();
    botoes->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(convenio);
    layout->addWidget(grdCarnes, 1);
    layout->addWidget(pbProgresso);
    layout->addLayout(botoes);

    // Inside a constructor metaObject() resolves to this class even when a derived one is being
    // built, so the screen name is the same in both cases.
    Construtor.NomeTela = TConstrutorDeFiltro::NomeTelaDaClasse(metaObject()->className());
    Construtor.SetExibeLimite(false);
    FGera->DeclararCampos(Construtor);

    connect(cbConvenio, &QComboBox::currentIndexChanged, this, &TfrmGeraZeqNumero::ConvenioEscolhido);
    connect(btnAnterior, &QPushButton::clicked, this, [this] { Mover(-1); });
    connect(btnProximo, &QPushButton::clicked, this, [this] { Mover(1); });
    connect(btnFiltrar, &QPushButton::clicked, this, &TfrmGeraZeqNumero::btnFiltrarClick);
    connect(btnProcessar, &QPushButton::clicked, this, &TfrmGeraZeqNumero::btnProcessarClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmGeraZeqNumero::btnImprimirClick);
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
}

// Defined here and not in the header because the header only forward-declares TcxProgressControl,
// and unique_ptr needs the complete type to delete it.
TfrmGeraZeqNumero::~TfrmGeraZeqNumero() = default;

// The covenants and the carnês are read when the window shows; without a
// covenant that gives numbers the window says so and closes.
void TfrmGeraZeqNumero::FormShow()
{
    TF_Padrao::FormShow();
    // Set inside the action and acted on after it, so that the window isn't closed while the
    // action is still running.
    bool fechar = false;
    ExecutarAcao(this, [&] {
        FConvenios = TGeraZeqNumero::Convenios();
        if (FConvenios.isEmpty()) {
            Dialogos().Mensagem(frmzeq_Atencao, QStringLiteral("Não há convênio cadastrado com número de sequência!"),
                                IDialogos::TIcone::Aviso);
            fechar = true;
            return;
        }
        // Clearing and filling the combo would emit currentIndexChanged and run ConvenioEscolhido
        // halfway through. The signals stay blocked up to the end of the lambda, hence the single
        // direct call below.
        const QSignalBlocker quieto(cbConvenio);
        cbConvenio->clear();
        for (const TConvenioZeq &convenio : FConvenios)
            cbConvenio->addItem(convenio.Descricao, convenio.Referencial);
        cbConvenio->setCurrentIndex(0);
        ConvenioEscolhido();
        FGera->Carregar();
    });
    // A zero timer runs on the next pass of the event loop, so the window closes after the
    // handling of the show has returned.
    if (fechar)
        QTimer::singleShot(0, this, &TF_Padrao::FecharJanela);
}

// The combo is filled from FConvenios in the same order, so its index is also the index in the
// list. With three covenants, index 2 gives the last one and -1 gives nullptr, which callers must
// test. The pointer goes into FConvenios and holds only until that list is assigned again.
const TConvenioZeq *TfrmGeraZeqNumero::Convenio() const
{
    const int indice = cbConvenio->currentIndex();
    return indice >= 0 && indice < FConvenios.size() ? &FConvenios.at(indice) : nullptr;
}

// Another covenant: its sequence shows, and the list printed is the next
// run's.
void TfrmGeraZeqNumero::ConvenioEscolhido()
{
    const TConvenioZeq *convenio = Convenio();
    edSequencia->setText(convenio ? QString::number(convenio->Sequencia) : QString());
    edDescricaoSequencia->setText(convenio ? convenio->DescricaoSequencia : QString());
    // The report takes the sequence of the covenant now chosen, so printing has to wait for a run
    // made with that covenant.
    btnImprimir->setEnabled(false);
}

// Just the sign of passo counts: a negative value goes one row back, anything else one row
// forward. The dataset moves first and the grid selection follows it; a negative row selects
// nothing.
void TfrmGeraZeqNumero::Mover(int passo)
{
    TConjuntoDados &carnes = FGera->Carnes();
    if (passo < 0)
        carnes.Anterior();
    else
        carnes.Proximo();
    if (carnes.Linha() >= 0)
        grdCarnes->selectRow(carnes.Linha());
}

void TfrmGeraZeqNumero::btnFiltrarClick()
{
    ExecutarAcao(this, [&] {
        if (Construtor.Executar())
            FGera->Filtrar(Construtor);
    });
    // Icon 26 marks a condition in force and 25 none. It is set after the action, so it also
    // matches the composer's text when Executar returned false and the list was left alone.
    ImgBotao(btnFiltrar, Construtor.Resultado.trimmed().isEmpty() ? 25 : 26);
}

void TfrmGeraZeqNumero::btnProcessarClick()
{
    ExecutarAcao(this, [&] {
        TConjuntoDados &carnes = FGera->Carnes();
        const TConvenioZeq *convenio = Convenio();
        if (carnes.rowCount() == 0 || !convenio) {
            Dialogos().Mensagem(frmzeq_Atencao, QStringLiteral("Não há carnês para processar!"), IDialogos::TIcone::Aviso);
            return;
        }
        // The run may move the current row, so the place is kept here and restored afterwards if
        // the bookmark still holds.
        const TMarcador atual = carnes.Marcador();
        FGera->Processar(*convenio, FProgresso.get());
        // Ends the progress before the message opens, so the bar isn't left running behind it. The
        // second call, after the action, covers the early return and a run that throws.
        FProgresso->EndProgress();
        Dialogos().Mensagem(QStringLiteral("Mensagem"), QStringLiteral("Processo realizado com sucesso!"),
                            IDialogos::TIcone::Informacao);
        if (carnes.MarcadorValido(atual))
            carnes.IrParaMarcador(atual);
        // Reached only when Processar didn't throw.
        btnImprimir->setEnabled(true);
    });
    FProgresso->EndProgress();
}

void TfrmGeraZeqNumero::btnImprimirClick()
{
    ExecutarAcao(this, [&] {
        const TConvenioZeq *convenio = Convenio();
        if (FGera->Carnes().rowCount() == 0 || !convenio) {
            Dialogos().Mensagem(frmzeq_Atencao, QStringLiteral("Não há carnês para impressão!"), IDialogos::TIcone::Aviso);
            return;
        }
        // The report gets the composer's condition and the covenant's sequence, not the rows in
        // memory. The audit entry comes after it, so a report that throws leaves none.
        TrelGeraZeqNumero::Imprimir(Construtor.Resultado, convenio->Sequencia);
        AuditarNoPrograma(QStringLiteral("Imprimiu os carnês listados na geração de Zeq-Número"));
    });
}

#include "moc_frmGeraZeqNumero.cpp"
