/*
 * Runs the individual inscription wizard and holds the pieces its screens share.
 * AbrirInscricaoIndividual gives the controller a callback that reads the current move, builds the
 * matching screen and runs it modally. A screen answers by leaving the next move in the controller
 * and accepting, while a rejected screen sets the end move. The destination parameter selects the
 * captions, and TDestinoInscricaoIndividual turns it, plus the clerk's choice, into a book or a
 * friendly collection.
 */
#include "TelasInscricaoIndividual.h"

#include "Constantes.h"
#include "frmInscIndividualTela01.h"
#include "frmInscIndividualTela02.h"
#include "frmInscIndividualTela03.h"
#include "frmInscIndividualTela04.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <memory>

namespace {
namespace telasinscricao {

const QString TituloPadrao = QStringLiteral("Inscrição individual em Dívida Ativa ou envio para Cobrança Amigável");

} // namespace telasinscricao
} // namespace

QString TituloTelaInscricao(int tela, int destino)
{
    using namespace telasinscricao;
    // Only screen 1 has a caption of its own here; with the book destination, screens 2 to 4 get
    // the general title, as does every screen when the destination is neither of the two tested.
    if (destino == DestinoInscricao::Livro)
        return tela == 1 ? QStringLiteral("Inscrição individual em Dívida Ativa") : TituloPadrao;
    if (destino == DestinoInscricao::CobrancaAmigavel) {
        switch (tela) {
        case 1:
            return QStringLiteral("Inscrição individual em Cobrança Amigável");
        case 4:
            return QStringLiteral("Envio para Cobrança Amigável");
        default:
            return QStringLiteral("Enviar para Cobrança Amigável");
        }
    }
    return TituloPadrao;
}

QString NomeTipoCarne(int tipo)
{
    for (const QString &linha : vt_Tipo_Carne.Textos()) {
        // For an entry "07;Texto" the separator is at 2, the left part converts to 7 and the name
        // starts at 3. Entries with no separator, or with nothing before it, are skipped, and a
        // kind without an entry is shown as its number.
        const qsizetype separador = linha.indexOf(QLatin1Char(';'));
        if (separador > 0 && linha.left(separador).toInt() == tipo)
            return linha.mid(separador + 1);
    }
    return QString::number(tipo);
}

void LigarMovimento(QDialog &tela, TCtrlWinInscricaoIndividual &ctrl, QPushButton *botao, int movimento)
{
    // Even "&Fechar" has to accept: AbrirInscricaoIndividual replaces the move with the end on a
    // rejected screen, which would discard the one recorded here. The lambda holds references, so
    // the controller must outlive the screen.
    QObject::connect(botao, &QPushButton::clicked, &tela, [&tela, &ctrl, movimento] {
        ctrl.SetAcaoMov(movimento);
        tela.accept();
    });
}

QLabel *RotuloValorInscricao(QWidget *pai)
{
    auto *rotulo = new QLabel(pai);
    QFont negrito = rotulo->font();
    negrito.setBold(true);
    rotulo->setFont(negrito);
    return rotulo;
}

void PrepararTelaInscricao(QDialog &tela, int numero, int destino)
{
    // CustomizeWindowHint drops the default title bar buttons and WindowTitleHint brings back the
    // title alone.
    tela.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    tela.setModal(true);
    tela.setWindowTitle(TituloTelaInscricao(numero, destino));
}

TDestinoInscricaoIndividual::TDestinoInscricaoIndividual(TCtrlWinInscricaoIndividual &ctrl, bool multas,
                                                         QCheckBox *todas, QPushButton *confirmar, QWidget *pai)
    : QWidget(pai)
    , FDestino(TCtrlWinInscricaoIndividual::Destino())
    , FMultas(multas)
    , FTodas(todas)
    , FConfirmar(confirmar)
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *lbPara = new QLabel(QStringLiteral("Para:"), this);
    cbPara = new QComboBox(this);
    cbPara->addItems({QStringLiteral("Dívida Ativa"), QStringLiteral("Cobrança Amigável")});
    lbLivro = new QLabel(QStringLiteral("Livro a realizar a inscrição em dívida ativa:"), this);
    cbLivro = new QComboBox(this);
    const QList<TLivroInscricao> livros = ctrl.Livros();
    for (const TLivroInscricao &livro : livros)
        cbLivro->addItem(livro.Texto, livro.Referencial);
    // If the proposed book is not in the list, findData gives -1, no book is selected and Livro()
    // answers 0.
    cbLivro->setCurrentIndex(cbLivro->findData(ctrl.LivroProposto(livros)));
    layout->addWidget(lbPara, 0, 0);
    layout->addWidget(cbPara, 0, 1);
    layout->addWidget(lbLivro, 1, 0, 1, 2);
    layout->addWidget(cbLivro, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    // The widgets that do not apply are hidden, not left out, so the other methods can use them
    // without null checks.
    const bool opcional = FDestino == DestinoInscricao::Opcional;
    lbPara->setVisible(opcional);
    cbPara->setVisible(opcional);
    const bool semLivro = FDestino == DestinoInscricao::CobrancaAmigavel;
    lbLivro->setVisible(!semLivro);
    cbLivro->setVisible(!semLivro);
    connect(cbPara, &QComboBox::currentIndexChanged, this, [this] { AtualizarTextos(); });
    // No signal has fired yet, so the first texts are set by hand. This writes to the box and
    // button received as arguments, which must therefore exist before this widget is built.
    AtualizarTextos();
}

bool TDestinoInscricaoIndividual::CobrancaAmigavel() const
{
    // The index of cbPara counts only when the destination is optional: index 1 then means
    // friendly collection, while with a fixed destination the hidden combo is ignored.
    return FDestino == DestinoInscricao::CobrancaAmigavel
        || (FDestino == DestinoInscricao::Opcional && cbPara->currentIndex() == 1);
}

int TDestinoInscricaoIndividual::Livro() const
{
    return cbLivro->currentIndex() >= 0 ? cbLivro->currentData().toInt() : 0;
}

QString TDestinoInscricaoIndividual::Pergunta() const
{
    return CobrancaAmigavel() ? QStringLiteral("Deseja enviar para cobrança amigável?")
                              : QStringLiteral("Deseja realizar a inscrição em dívida ativa?");
}

void TDestinoInscricaoIndividual::AtualizarTextos()
{
    const bool amigavel = CobrancaAmigavel();
    const QString itens = FMultas ? QStringLiteral("todas as multas") : QStringLiteral("todas as parcelas");
    // With FMultas set and friendly collection chosen, this gives "Enviar para cobrança amigável
    // todas as multas" and the button reads "&Enviar".
    FTodas->setText((amigavel ? QStringLiteral("Enviar para cobrança amigável ")
                              : QStringLiteral("Inscrever em dívida ativa "))
                    + itens);
    FConfirmar->setText(amigavel ? QStringLiteral("&Enviar") : QStringLiteral("&Inscrever"));
    cbLivro->setEnabled(!amigavel);
    lbLivro->setEnabled(!amigavel);
}

void AbrirInscricaoIndividual()
{
    TCtrlWinInscricaoIndividual ctrl;
    // Taken once, before the first screen opens, so that all screens get the same parent; it is
    // null when no window of the application is active.
    QWidget *dono = QApplication::activeWindow();
    ctrl.CarregarTelas([dono](TCtrlWinInscricaoIndividual &c) {
        // Each screen is destroyed at the end of its step, so whatever a later screen needs must
        // be kept in the controller.
        std::unique_ptr<QDialog> tela;
        switch (c.AcaoMov()) {
        case AcaoInscricaoIndividual::Carnes:
            tela = std::make_unique<TfrmInscIndividualTela02>(c, dono);
            break;
        case AcaoInscricaoIndividual::Parcelas:
            tela = std::make_unique<TfrmInscIndividualTela03>(c, dono);
            break;
        case AcaoInscricaoIndividual::Multas:
            tela = std::make_unique<TfrmInscIndividualTela04>(c, dono);
            break;
        default:
            tela = std::make_unique<TfrmInscIndividualTela01>(c, dono);
            break;
        }
        // Escape and the window's close button leave as "Fechar" does;
        // every button of the screens accepts.
        if (tela->exec() == QDialog::Rejected)
            c.SetAcaoMov(AcaoInscricaoIndividual::Fim);
    });
}

#include "moc_TelasInscricaoIndividual.cpp"
