/*
 * Builds the common window for running a batch over a filtered list of debts. One dictionary over
 * KOLT_LDIVIDA feeds the grid, the printed list and the list of keys, so they follow the same
 * filter. The configuration supplies the texts and the Condicao function, which wraps the text
 * handed to it into the list's condition. Filtering replaces the dictionary's external filter, and
 * processing calls Executar, which the derived window implements.
 */
#include "frmDividasFiltradasLote.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "DicionarioDados.h"
#include "GradeDicionario.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "ServicosDicionario.h"
#include "cxProgressControl.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

// The steps depend on each other. The object name is set first because the grid's dictionary
// receives it, and MontarJanela comes before the helpers because it creates the progress bar and
// the grid they are given. Condicao must hold a callable, since calling an empty std::function
// throws.
TfrmDividasFiltradasLote::TfrmDividasFiltradasLote(const TConfiguracao &configuracao, QWidget *pai)
    : TF_Padrao(configuracao.Titulo, pai)
    , FConfiguracao(configuracao)
{
    setObjectName(FConfiguracao.NomeObjeto);
    setWindowTitle(FConfiguracao.Titulo);
    MontarJanela();
    FProgresso = std::make_unique<TcxProgressControl>(pbProgresso);
    FDicionario = std::make_unique<TDicionario_Dados>();
    FDicionario->Table = QStringLiteral("KOLT_LDIVIDA");
    FDicionario->KeyField = QStringLiteral("D000");
    FDicionario->Options = TDicionario_Dados::ddUseFilter;
    FGradeDicionario = std::make_unique<TGradeDicionario>(*FDicionario, *grdDividas, objectName());
    ExecutarAcao(this, [this] {
        // Nothing is listed until the clerk applies a filter.
        FDicionario->SetExternalFilter(FConfiguracao.Condicao(QStringLiteral("0=1")));
        // If the dictionary does not activate, the grid is not set up; while it stays inactive,
        // btnFiltrarClick returns at once and GradeCompleta gives null.
        if (!FDicionario->Activate())
            return;
        FGradeDicionario->Montar();
    }, FConfiguracao.Titulo);
    resize(900, 560);
}

TfrmDividasFiltradasLote::~TfrmDividasFiltradasLote()
{
    // Runs while the grid's dictionary and the widgets still exist: the members are destroyed
    // after this body and the child widgets later still, in the QWidget destructor.
    FDicionario->Deactivate();
}

void TfrmDividasFiltradasLote::MontarJanela()
{
    grdDividas = new TGradeKolt(this);
    grdDividas->setObjectName(QStringLiteral("grdDividas"));
    pbProgresso = new QProgressBar(this);
    // A hidden widget takes no room in the layout, so the grid gives up height only while a batch
    // shows the bar.
    pbProgresso->setVisible(false);
    btnFiltrar = new QPushButton(FConfiguracao.TextoFiltrar, this);
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnProcessar = new QPushButton(QStringLiteral("&Processar"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnProcessar->setObjectName(QStringLiteral("btnProcessar"));
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFiltrar->setIcon(IconeFiltro(0));
    ImgBotao(btnImprimir, 32);
    ImgBotao(btnProcessar, FConfiguracao.ImagemProcessar);
    ImgBotao(btnFechar, 24);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnFiltrar);
    botoes->addWidget(btnImprimir);
    botoes->addStretch();
    botoes->addWidget(btnProcessar);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdDividas, 1);
    layout->addWidget(pbProgresso);
    layout->addLayout(botoes);

    connect(btnFiltrar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnFiltrarClick(); }, FConfiguracao.Titulo); });
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnImprimirClick(); }, FConfiguracao.Titulo); });
    // Executar is looked up at click time, so the derived window's version runs although the
    // connection is made inside the base constructor.
    connect(btnProcessar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { Executar(); }, FConfiguracao.Titulo); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmDividasFiltradasLote::btnFiltrarClick()
{
    if (!FDicionario->Active())
        return;
    // The old condition is kept because the new one must be in place before the filter runs. If
    // FilterExecute returns false it is put back; on a first attempt that is the 0=1 condition, so
    // the list stays empty.
    const QString anterior = FDicionario->GetExternalFilter();
    FDicionario->SetExternalFilter(FConfiguracao.Condicao(QString()));
    if (!FDicionario->FilterExecute()) {
        FDicionario->SetExternalFilter(anterior);
        return;
    }
    const QString filtro = FDicionario->FilterObj() ? FDicionario->FilterObj()->Resultado : QString();
    // A filter made only of spaces counts as none and shows picture 0.
    btnFiltrar->setIcon(IconeFiltro(filtro.trimmed().isEmpty() ? 0 : 1));
}

void TfrmDividasFiltradasLote::btnImprimirClick()
{
    const QString filtro = FDicionario->FilterObj() ? FDicionario->FilterObj()->LinhaApres : QString();
    PrintGrid(*grdDividas, FConfiguracao.TituloImpressao, filtro, true, 30000);
}

TConjuntoDados *TfrmDividasFiltradasLote::GradeCompleta() const
{
    TConjuntoDados *grade = FDicionario->Active() ? FDicionario->GridDataSet() : nullptr;
    if (grade)
        grade->LerTodas();
    return grade;
}

QList<int> TfrmDividasFiltradasLote::DividasListadas() const
{
    QList<int> dividas;
    TConjuntoDados *grade = GradeCompleta();
    if (!grade)
        return dividas;
    // Keys keep the row order of the data set and repeated values stay. The result is empty both
    // without a list and with a list of no rows.
    const int coluna = grade->IndiceCampo(QStringLiteral("D000"));
    for (int linha = 0; linha < grade->rowCount(); ++linha)
        dividas.append(grade->index(linha, coluna).data(Qt::EditRole).toInt());
    return dividas;
}

void TfrmDividasFiltradasLote::ComProgresso(const std::function<void()> &acao)
{
    pbProgresso->setVisible(true);
    // The guard hides the bar on a normal return and also when acao throws; the exception still
    // reaches the caller.
    const auto esconder = qScopeGuard([this] { pbProgresso->setVisible(false); });
    acao();
}
