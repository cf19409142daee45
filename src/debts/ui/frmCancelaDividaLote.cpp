#include "frmCancelaDividaLote.h"

#include "AcaoJanela.h"
#include "CancelaDividaLote.h"
#include "ConjuntoDados.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeDicionario.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "ServicosDicionario.h"
#include "cxProgressControl.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace frmcancdivlote {

const QString Titulo = QStringLiteral("Cancelar Divida em Lote");

} // namespace frmcancdivlote

TfrmCancelaDividaLote::TfrmCancelaDividaLote(QWidget *pai)
    : TF_Padrao(frmcancdivlote::Titulo, pai)
{
    setObjectName(QStringLiteral("frmCancelaDividaLote"));
    setWindowTitle(frmcancdivlote::Titulo);
    MontarJanela();
    FProgresso = std::make_unique<TcxProgressControl>(pbProgresso);
    FDicionario = std::make_unique<TDicionario_Dados>();
    FDicionario->Table = QStringLiteral("KOLT_LDIVIDA");
    FDicionario->KeyField = QStringLiteral("D000");
    FDicionario->Options = TDicionario_Dados::ddUseFilter;
    FGradeDicionario = std::make_unique<TGradeDicionario>(*FDicionario, *grdDividas, objectName());
    ExecutarAcao(this, [this] {
        // Nothing is listed until the clerk applies a filter.
        FDicionario->SetExternalFilter(QStringLiteral("0=1"));
        if (!FDicionario->Activate())
            return;
        FGradeDicionario->Montar();
    }, frmcancdivlote::Titulo);
    resize(900, 560);
}

TfrmCancelaDividaLote::~TfrmCancelaDividaLote()
{
    FDicionario->Deactivate();
}

void TfrmCancelaDividaLote::MontarJanela()
{
    grdDividas = new TGradeKolt(this);
    grdDividas->setObjectName(QStringLiteral("grdDividas"));
    pbProgresso = new QProgressBar(this);
    pbProgresso->setVisible(false);
    btnFiltrar = new QPushButton(QStringLiteral("Filtra&r"), this);
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnProcessar = new QPushButton(QStringLiteral("&Processar"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnProcessar->setObjectName(QStringLiteral("btnProcessar"));
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFiltrar->setIcon(IconeFiltro(0));
    ImgBotao(btnImprimir, 32);
    ImgBotao(btnProcessar, 10);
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
            [this] { ExecutarAcao(this, [this] { btnFiltrarClick(); }, frmcancdivlote::Titulo); });
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnImprimirClick(); }, frmcancdivlote::Titulo); });
    connect(btnProcessar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { Executar(); }, frmcancdivlote::Titulo); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmCancelaDividaLote::btnFiltrarClick()
{
    if (!FDicionario->Active())
        return;
    const QString anterior = FDicionario->GetExternalFilter();
    FDicionario->SetExternalFilter(QStringLiteral("0=0"));
    if (!FDicionario->FilterExecute()) {
        FDicionario->SetExternalFilter(anterior);
        return;
    }
    const QString filtro = FDicionario->FilterObj() ? FDicionario->FilterObj()->Resultado : QString();
    btnFiltrar->setIcon(IconeFiltro(filtro.trimmed().isEmpty() ? 0 : 1));
}

void TfrmCancelaDividaLote::btnImprimirClick()
{
    const QString filtro = FDicionario->FilterObj() ? FDicionario->FilterObj()->LinhaApres : QString();
    PrintGrid(*grdDividas, QStringLiteral("Dívidas para serem canceladas em Lote"), filtro, true, 30000);
}

QList<int> TfrmCancelaDividaLote::DividasListadas() const
{
    QList<int> dividas;
    TConjuntoDados *grade = FDicionario->Active() ? FDicionario->GridDataSet() : nullptr;
    if (!grade)
        return dividas;
    grade->LerTodas();
    const int coluna = grade->IndiceCampo(QStringLiteral("D000"));
    for (int linha = 0; linha < grade->rowCount(); ++linha)
        dividas.append(grade->index(linha, coluna).data(Qt::EditRole).toInt());
    return dividas;
}

void TfrmCancelaDividaLote::Executar()
{
    if (!Dialogos().Pergunta(QStringLiteral("Aviso"), QStringLiteral("Confirmar o cancelamento de todas as Dívidas?"))) {
        Dialogos().Mensagem(QStringLiteral("Aviso"), QStringLiteral("Cancelamento Abortado pelo Usuário!"),
                            IDialogos::TIcone::Informacao);
        return;
    }
    const QList<int> dividas = DividasListadas();
    if (dividas.isEmpty())
        return;
    bool cancelarAcordos = false;
    if (TCancelaDividaLote::PerguntaAcordo(dividas.first())) {
        const int resposta = Dialogos().MessageTimer(QStringLiteral("Caso exista acordo para as dívidas, deseja cancela-los?"),
                                                     QStringLiteral("Atenção!!!"), IDialogos::TTipoMensagem::Confirmacao,
                                                     IDialogos::btnSim | IDialogos::btnNao | IDialogos::btnCancelar, 0);
        if (resposta != IDialogos::mrSim && resposta != IDialogos::mrNao)
            return;
        cancelarAcordos = resposta == IDialogos::mrSim;
    }
    pbProgresso->setVisible(true);
    TCancelaDividaLote lote;
    TResultadoCancelaDividaLote resultado;
    try {
        resultado = lote.Cancelar(dividas, cancelarAcordos, FProgresso.get());
    } catch (...) {
        pbProgresso->setVisible(false);
        throw;
    }
    pbProgresso->setVisible(false);
    Dialogos().Mensagem(QStringLiteral("Aviso"), QStringLiteral("Dívidas canceladas com sucesso"),
                        IDialogos::TIcone::Informacao);
    if (!resultado.NaoCanceladas.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Erro"), TCancelaDividaLote::AvisoNaoCanceladas(resultado.NaoCanceladas),
                            IDialogos::TIcone::Erro);
        lote.MostrarRecusas(QStringLiteral("Dívidas não canceladas"));
    }
    FDicionario->Refresh();
}

#include "moc_frmCancelaDividaLote.cpp"
