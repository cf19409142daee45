/*
 * Draws a grouped bar chart from the rows of a dataset and can turn the same chart into a
 * printable picture. The constructor reads all the rows and builds the chart once; Impressao later
 * borrows that live chart, redraws it at a fixed size and puts it back. The year is kept only for
 * the printed heading.
 */
#include "F_GraficoDivida.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "FuncoesDatas.h"
#include "ImpressaoGrade.h"
#include "ImprimirGrade.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QColor>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>

// The dataset is used only during construction, through its shared current row, and no reference
// to it is kept. The caller may change or destroy it afterwards without affecting the window.
TF_GraficoDivida::TF_GraficoDivida(TConjuntoDados &meses, const QString &ano, QWidget *pai)
    : TF_Padrao(QStringLiteral("Gráfico da Dívida"), pai)
    , FAno(ano)
{
    setObjectName(QStringLiteral("F_GraficoDivida"));
    auto *layout = new QVBoxLayout(this);

    // Each entry ties a legend text to the dataset field it plots and to its colour; adding a
    // series takes only another entry here.
    struct TSerie { const char *Titulo; const char *Campo; QColor Cor; };
    const QList<TSerie> series{{"Lancamento", "Venc_No_Mes", QColor(Qt::white)},
                               {"Baixas por parcela", "Baixa_No_Mes", QColor(128, 128, 0)},
                               {"Em Aberto", "Aberto_No_Mes", QColor(Qt::red)},
                               {"Recebido", "Receita_Parcela", QColor(0, 128, 64)}};
    auto *barras = new QBarSeries;
    QStringList categorias;
    // The categories are read in row order, and the loop below reads the values in the same order,
    // so value i of each series stands over category i.
    for (int i = 0; i < meses.Quantidade(); ++i) {
        meses.IrPara(i);
        categorias.append(meses.Valor(QStringLiteral("id_mes")).toString());
    }
    // The largest value over all the series sets the one vertical scale they share. It starts at
    // 0, so negative values do not affect it.
    double maior = 0;
    for (const TSerie &s : series) {
        auto *conjunto = new QBarSet(QString::fromLatin1(s.Titulo));
        conjunto->setColor(s.Cor);
        conjunto->setPen(QPen(QColor(Qt::black), 1));
        for (int i = 0; i < meses.Quantidade(); ++i) {
            meses.IrPara(i);
            const double valor = meses.Valor(QString::fromLatin1(s.Campo)).toDouble();
            conjunto->append(valor);
            maior = std::max(maior, valor);
        }
        barras->append(conjunto);
    }
    // The loops leave the dataset on its last row, so it is put back on the first for the caller.
    meses.Primeiro();
    auto *grafico = new QChart;
    grafico->addSeries(barras);
    auto *eixoX = new QBarCategoryAxis;
    eixoX->append(categorias);
    grafico->addAxis(eixoX, Qt::AlignBottom);
    barras->attachAxis(eixoX);
    auto *eixoY = new QValueAxis;
    // The axis leaves a tenth of free space above the tallest bar: a maximum of 5000 gives a range
    // of 0 to 5500. When no value is above zero the range is 0 to 1, which avoids an axis of no
    // height.
    eixoY->setRange(0, maior > 0 ? maior * 1.1 : 1);
    eixoY->setLabelFormat(QStringLiteral("%.0f"));
    grafico->addAxis(eixoY, Qt::AlignLeft);
    barras->attachAxis(eixoY);
    grafico->legend()->setAlignment(Qt::AlignTop);
    // Without animation a resized chart has its final shape at once, which Impressao relies on
    // when it draws straight after resizing.
    grafico->setAnimationOptions(QChart::NoAnimation);
    Grafico = new QChartView(grafico, this);
    Grafico->setObjectName(QStringLiteral("Grafico"));
    Grafico->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(Grafico, 1);

    auto *botoes = new QHBoxLayout;
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    resize(800, 520);

    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] { VisualizarImpressaoGrade(this, Impressao()); }, windowTitle());
    });
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
}

// Although const, this briefly moves and resizes the chart on the screen, so it must run on the
// interface thread.
TImpressaoGrade TF_GraficoDivida::Impressao() const
{
    TImpressaoGrade impressao;
    impressao.Paisagem = true;
    // The chart drawn at a printing size, whatever the window's size.
    QImage figura(QSize(2400, 1300), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is filled before anything is drawn.
    figura.fill(Qt::white);
    {
        // The inner block ends the painter before the picture is copied into the result.
        QPainter pintor(&figura);
        pintor.setRenderHint(QPainter::Antialiasing);
        QChart *grafico = Grafico->chart();
        const QSizeF tela = grafico->size();
        const QPointF posicao = grafico->pos();
        grafico->setPos(0, 0);
        grafico->resize(QSizeF(1200, 650));
        // The chart is laid out at 1200 by 650 and drawn onto 2400 by 1300, a factor of 2 both
        // ways, so text and lines double in size without distortion. The saved size and position
        // are restored right after.
        Grafico->scene()->render(&pintor, QRectF(0, 0, figura.width(), figura.height()), QRectF(0, 0, 1200, 650));
        grafico->resize(tela);
        grafico->setPos(posicao);
    }
    impressao.Figura = figura;
    Cabecalho(impressao, QStringLiteral("Resumo Anual da Divida Ativa - Ano: ") + FAno, QString(), true, 30000,
              TTipoImpressao::ArvoreOuGrafico, ServerNow());
    return impressao;
}
