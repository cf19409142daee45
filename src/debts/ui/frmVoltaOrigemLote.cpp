#include "frmVoltaOrigemLote.h"

#include "AcaoJanela.h"
#include "AcoesDivida.h"
#include "ConjuntoDados.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "GradeDicionario.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "ServicosDicionario.h"
#include "VoltaOrigemLote.h"
#include "cxProgressControl.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace frmvoltaorigem {

const QString Titulo = QStringLiteral("Voltar ao Módulo de Origem em Lote");

} // namespace frmvoltaorigem

TfrmVoltaOrigemLote::TfrmVoltaOrigemLote(QWidget *pai)
    : TF_Padrao(frmvoltaorigem::Titulo, pai)
{
    setObjectName(QStringLiteral("frmVoltaOrigemLote"));
    setWindowTitle(frmvoltaorigem::Titulo);
    MontarJanela();
    FProgresso = std::make_unique<TcxProgressControl>(pbProgresso);
    FDicionario = std::make_unique<TDicionario_Dados>();
    FDicionario->Table = QStringLiteral("KOLT_LDIVIDA");
    FDicionario->KeyField = QStringLiteral("D000");
    FDicionario->Options = TDicionario_Dados::ddUseFilter;
    FGradeDicionario = std::make_unique<TGradeDicionario>(*FDicionario, *grdDividas, objectName());
    ExecutarAcao(this, [this] {
        // Nothing is listed until the clerk applies a filter.
        FDicionario->SetExternalFilter(TVoltaOrigemLote::Condicao(QStringLiteral("0=1")));
        if (!FDicionario->Activate())
            return;
        FGradeDicionario->Montar();
    }, frmvoltaorigem::Titulo);
    resize(900, 560);
}

TfrmVoltaOrigemLote::~TfrmVoltaOrigemLote()
{
    FDicionario->Deactivate();
}

void TfrmVoltaOrigemLote::MontarJanela()
{
    grdDividas = new TGradeKolt(this);
    grdDividas->setObjectName(QStringLiteral("grdDividas"));
    pbProgresso = new QProgressBar(this);
    pbProgresso->setVisible(false);
    btnFiltrar = new QPushButton(QStringLiteral("&Filtrar"), this);
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnProcessar = new QPushButton(QStringLiteral("&Processar"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnProcessar->setObjectName(QStringLiteral("btnProcessar"));
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFiltrar->setIcon(IconeFiltro(0));
    ImgBotao(btnImprimir, 32);
    ImgBotao(btnProcessar, 11);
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
            [this] { ExecutarAcao(this, [this] { btnFiltrarClick(); }, frmvoltaorigem::Titulo); });
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnImprimirClick(); }, frmvoltaorigem::Titulo); });
    connect(btnProcessar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { Executar(); }, frmvoltaorigem::Titulo); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmVoltaOrigemLote::btnFiltrarClick()
{
    if (!FDicionario->Active())
        return;
    const QString anterior = FDicionario->GetExternalFilter();
    FDicionario->SetExternalFilter(TVoltaOrigemLote::Condicao(QString()));
    if (!FDicionario->FilterExecute()) {
        FDicionario->SetExternalFilter(anterior);
        return;
    }
    const QString filtro = FDicionario->FilterObj() ? FDicionario->FilterObj()->Resultado : QString();
    btnFiltrar->setIcon(IconeFiltro(filtro.trimmed().isEmpty() ? 0 : 1));
}

void TfrmVoltaOrigemLote::btnImprimirClick()
{
    const QString filtro = FDicionario->FilterObj() ? FDicionario->FilterObj()->LinhaApres : QString();
    PrintGrid(*grdDividas, QStringLiteral("Inscrições para retorno ao módulo de origem"), filtro, true, 30000);
}

void TfrmVoltaOrigemLote::Executar()
{
    if (!Dialogos().Pergunta(QStringLiteral("Voltar ao Módulo de Origem"),
                             QStringLiteral("Só retornarão para o módulo origem dívidas:\r\nQue não possuam acordo, "
                                            "mesmo que cancelado\r\nQue não possuam detalhes inativados")))
        return;
    TConjuntoDados *grade = FDicionario->Active() ? FDicionario->GridDataSet() : nullptr;
    if (!grade)
        return;
    grade->LerTodas();
    const QList<TDividaAcao> dividas = DividasDoConjunto(*grade);
    pbProgresso->setVisible(true);
    TdmAcoesDivida acoes(FProgresso.get());
    bool feito = false;
    try {
        feito = acoes.VoltarAoModuloOrigem(dividas, true, true);
    } catch (...) {
        pbProgresso->setVisible(false);
        throw;
    }
    pbProgresso->setVisible(false);
    if (feito)
        Dialogos().Mensagem(QStringLiteral("Voltar ao módulo de origem"),
                            QStringLiteral("Processo de retorno ao módulo de origem concluído"),
                            IDialogos::TIcone::Informacao);
    FDicionario->Refresh();
}

#include "moc_frmVoltaOrigemLote.cpp"
