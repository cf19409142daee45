/*
 * Lists the certificates of a period in a grid that can be expanded, collapsed and printed. The
 * two date fields are the input: btnPesquisarClick puts them in order, fills FCertidoes with the
 * query and binds it to the grid, and Subtitulo words the period for the printout. The window owns
 * the dataset and the grid only points to it, so the grid is detached before the dataset is
 * refilled or destroyed.
 */
#include "frmCertidoesEmitidas.h"

#include "AcaoJanela.h"
#include "CampoData.h"
#include "CertidoesEmitidas.h"
#include "ConjuntoDados.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "ResumoGrade.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString frmcertemi_Titulo = QStringLiteral("Certidões Emitidas");

QPushButton *frmcertemi_Botao(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(nome);
    return botao;
}

} // namespace

TfrmCertidoesEmitidas::TfrmCertidoesEmitidas(QWidget *pai)
    : TF_Padrao(frmcertemi_Titulo, pai)
    , FCertidoes(std::make_unique<TConjuntoDados>())
{
    setObjectName(QStringLiteral("frmCertidoesEmitidas"));
    setWindowTitle(frmcertemi_Titulo);
    dtInicial = NovoCampoDataVazia(this, QStringLiteral("dtInicial"));
    dtFinal = NovoCampoDataVazia(this, QStringLiteral("dtFinal"));
    btnPesquisar = frmcertemi_Botao(this, QStringLiteral("btnPesquisar"), QStringLiteral("&Pesquisar"));
    btnImprimir = frmcertemi_Botao(this, QStringLiteral("btnImprimir"), QStringLiteral("&Imprimir"));
    btnExpandir = frmcertemi_Botao(this, QStringLiteral("btnExpandir"), QStringLiteral("Expandir"));
    btnRecolher = frmcertemi_Botao(this, QStringLiteral("btnRecolher"), QStringLiteral("Recolher"));
    btnFechar = frmcertemi_Botao(this, QStringLiteral("btnFechar"), QStringLiteral("&Fechar"));
    ImgBotao(btnImprimir, 32);
    ImgBotao(btnFechar, 24);
    grdCertidoes = new TGradeKolt(this);
    grdCertidoes->setObjectName(QStringLiteral("grdCertidoes"));
    grdCertidoes->horizontalHeader()->setStretchLastSection(true);
    // Shown across the grid while it lists nothing.
    lblNenhuma = new QLabel(QStringLiteral("<Nenhuma Certidão Encontrada>"), grdCertidoes->viewport());
    lblNenhuma->setObjectName(QStringLiteral("lblNenhuma"));
    lblNenhuma->setTextFormat(Qt::PlainText);
    // Lets clicks pass through the label to the grid beneath it.
    lblNenhuma->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A layout on the viewport keeps the label centred when the grid is resized.
    auto *vazio = new QVBoxLayout(grdCertidoes->viewport());
    vazio->addWidget(lblNenhuma, 0, Qt::AlignCenter);

    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Data Inicial"), this));
    filtros->addWidget(dtInicial);
    filtros->addWidget(new QLabel(QStringLiteral("Data Final"), this));
    filtros->addWidget(dtFinal);
    filtros->addWidget(btnPesquisar);
    filtros->addStretch(1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnExpandir);
    botoes->addWidget(btnRecolher);
    botoes->addStretch(1);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filtros);
    layout->addWidget(grdCertidoes, 1);
    layout->addLayout(botoes);
    resize(820, 480);

    // The default period ends on the server's date, not the workstation's, and starts one month
    // earlier. addMonths stops at the end of a shorter month, so 31 May gives 30 April.
    const QDate hoje = ServerNow().date();
    MostrarDataNoCampo(dtInicial, hoje.addMonths(-1));
    MostrarDataNoCampo(dtFinal, hoje);

    // editingFinished waits until the clerk leaves the field or presses Enter, so a half-typed
    // date does not make the two fields change places.
    connect(dtInicial, &QDateTimeEdit::editingFinished, this, [this] { OrdenarDatas(); });
    connect(dtFinal, &QDateTimeEdit::editingFinished, this, [this] { OrdenarDatas(); });
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnPesquisarClick(); }, frmcertemi_Titulo); });
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnImprimirClick(); }, frmcertemi_Titulo); });
    connect(btnExpandir, &QPushButton::clicked, this, [this] { grdCertidoes->ExpandirTudo(); });
    connect(btnRecolher, &QPushButton::clicked, this, [this] { grdCertidoes->ExpandirNivel(0, false); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

TfrmCertidoesEmitidas::~TfrmCertidoesEmitidas()
{
    // FCertidoes is a member and is destroyed right after this body, while the grid is a child
    // widget that lives until the base class destructor. Without this line the grid would outlast
    // its model.
    grdCertidoes->setModel(nullptr);
}

void TfrmCertidoesEmitidas::OrdenarDatas()
{
    // Works on local copies and writes both back: an initial 20 May with a final 5 May ends up as
    // 5 May and 20 May in the fields.
    QDate inicial = DataDoCampo(dtInicial);
    QDate final = DataDoCampo(dtFinal);
    OrdenarPeriodoCertidoes(inicial, final);
    MostrarDataNoCampo(dtInicial, inicial);
    MostrarDataNoCampo(dtFinal, final);
}

QString TfrmCertidoesEmitidas::Subtitulo() const
{
    return SubtituloCertidoesEmitidas(FPesquisado, DataDoCampo(dtInicial), DataDoCampo(dtFinal));
}

void TfrmCertidoesEmitidas::btnPesquisarClick()
{
    // Repeated here so that the query gets an ordered period even when neither date field has just
    // been left.
    OrdenarDatas();
    // Keeps the grid from reading rows while the dataset is being refilled. If the query throws,
    // the grid stays without a model and FPesquisado keeps its value.
    grdCertidoes->setModel(nullptr);
    PesquisarCertidoesEmitidas(*FCertidoes, DataDoCampo(dtInicial), DataDoCampo(dtFinal));
    grdCertidoes->setModel(FCertidoes.get());
    // Must follow setModel, and be repeated on each search, because column hiding belongs to the
    // header sections built for the current model. The names are turned into positions, so the
    // order of the query's fields does not matter here.
    for (const char *oculta : {"REFERENCIAL", "TIPO", "MODULO"})
        grdCertidoes->setColumnHidden(FCertidoes->IndiceCampo(QLatin1String(oculta)), true);
    grdCertidoes->DefinirResumos({{QStringLiteral("INSCRICAO"), TTipoResumo::Contagem, QString(), true, true}});
    // Set only once the query has returned; Subtitulo passes it on so that the wording can depend
    // on whether a search was made.
    FPesquisado = true;
    lblNenhuma->setVisible(FCertidoes->Quantidade() == 0);
    grdCertidoes->resizeColumnsToContents();
}

void TfrmCertidoesEmitidas::btnImprimirClick()
{
    PrintGrid(*grdCertidoes, frmcertemi_Titulo, Subtitulo(), true, 0);
}
