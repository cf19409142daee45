/*
 * Holds the lines of a plain text report in a list widget and sends them on to a raw print queue
 * or to a file. The widget is the one store of the text: DefinirLinhas fills it, and both printing
 * and saving read it back through Linhas, so what goes out is what the screen shows. Visualizar
 * sets the title and the lines on a local window before exec blocks.
 */
#include "F_Relatorio_Texto_Visualizar.h"

#include "AcaoJanela.h"
#include "ArquivoIni.h"
#include "Dialogos.h"
#include "EscolhaImpressora.h"
#include "FuncoesArquivos.h"
#include "ImagensPadrao.h"
#include "ImpressoraBruta.h"
#include "PaginaRelatorio.h"
#include "Q_Padrao.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace frelatoriotexto {

const QString Legenda = QStringLiteral("Visualização de Relatório Texto");

} // namespace frelatoriotexto

TF_Relatorio_Texto_Visualizar::TF_Relatorio_Texto_Visualizar(QWidget *pai)
    : QDialog(pai)
{
    setWindowTitle(frelatoriotexto::Legenda);
    setMinimumSize(600, 320);
    auto *layout = new QVBoxLayout(this);
    TextListBox1 = new QListWidget(this);
    TextListBox1->setFont(FonteRelatorio(QStringLiteral("Courier New"), 10));
    TextListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(TextListBox1, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BT_Imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BT_Salvar = new QPushButton(QStringLiteral("&Salvar"), this);
    BT_Fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BT_Fechar->setDefault(true);
    ImgBotao(BT_Imprimir, 32);
    ImgBotao(BT_Salvar, 42);
    ImgBotao(BT_Fechar, 24);
    for (QPushButton *botao : {BT_Imprimir, BT_Salvar, BT_Fechar})
        botoes->addWidget(botao);
    layout->addLayout(botoes);
    resize(760, 480);

    // windowTitle() is read at the click, not here, so ExecutarAcao gets the title Visualizar set
    // later and not Legenda.
    connect(BT_Imprimir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { BT_ImprimirClick(); }, windowTitle()); });
    connect(BT_Salvar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { BT_SalvarClick(); }, windowTitle()); });
    connect(BT_Fechar, &QPushButton::clicked, this, [this] {
        BT_Fechar->setFocus();
        reject();
    });
}

void TF_Relatorio_Texto_Visualizar::Visualizar(const QString &titulo, const QStringList &linhas)
{
    TF_Relatorio_Texto_Visualizar janela;
    janela.setWindowTitle(titulo);
    janela.DefinirLinhas(linhas);
    janela.exec();
}

void TF_Relatorio_Texto_Visualizar::DefinirLinhas(const QStringList &linhas)
{
    // addItems appends, so without the clear a second call would leave the earlier report above
    // the new one.
    TextListBox1->clear();
    TextListBox1->addItems(linhas);
}

QStringList TF_Relatorio_Texto_Visualizar::Linhas() const
{
    QStringList linhas;
    for (int i = 0; i < TextListBox1->count(); ++i)
        linhas.append(TextListBox1->item(i)->text());
    return linhas;
}

void TF_Relatorio_Texto_Visualizar::BT_ImprimirClick()
{
    // Nothing is painted on this QPrinter: it just carries the chosen printer's name and number of
    // copies. The local configuration then turns the name into the destination of the raw text.
    QPrinter impressora;
    if (!EscolherImpressora(impressora, this))
        return;
    TArquivoIni configuracao(ArquivoConfiguracaoLocal());
    const QString destino = DestinoImpressaoBruta(configuracao, impressora.printerName());
    if (ImprimirTextoBruto(Linhas(), destino, impressora.copyCount(), windowTitle()))
        Dialogos().Mensagem(QStringLiteral("Atenção!"), QStringLiteral("O relatório foi impresso."),
                            IDialogos::TIcone::Aviso);
    else
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"),
                            QStringLiteral("Não foi possível imprimir o relatório.\rVerifique a impressora."),
                            IDialogos::TIcone::Aviso);
}

void TF_Relatorio_Texto_Visualizar::BT_SalvarClick()
{
    QFileDialog SaveDialog(this, QStringLiteral("Salvar Relatório Texto"), QString(),
                           QStringLiteral("Arquivo Texto (*.txt)"));
    SaveDialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt adds the suffix to a name typed without one, so "divida" comes back from selectedFiles as
    // "divida.txt".
    SaveDialog.setDefaultSuffix(QStringLiteral("txt"));
    SaveDialog.setOption(QFileDialog::DontUseNativeDialog);
    if (SaveDialog.exec() != QDialog::Accepted || SaveDialog.selectedFiles().isEmpty())
        return;
    GravarArquivoInteiro(SaveDialog.selectedFiles().constFirst(), BytesTextoBruto(Linhas()));
}
