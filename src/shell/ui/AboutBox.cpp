/*
 * Builds a fixed-size dialog of two empty labels and a close button, then fills it in one of two
 * ways: version and database details, or the news since an earlier version. Each static method
 * makes the dialog on its own stack, sets both labels and blocks in exec until the user closes it,
 * so the dialog does not outlive the call.
 */
#include "AboutBox.h"

#include "BancoSQL.h"
#include "Dialeto.h"
#include "Info.h"
#include "NovidadesVersao.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint
                       | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Sobre"));
    setFixedSize(300, 400);

    FTitulo = new QLabel(this);
    FTitulo->setObjectName(QStringLiteral("dxfLabel1"));
    FTitulo->setWordWrap(true);
    QFont fonte = FTitulo->font();
    fonte.setBold(true);
    fonte.setPixelSize(16);
    FTitulo->setFont(fonte);

    FTexto = new QLabel(this);
    FTexto->setObjectName(QStringLiteral("Label2"));
    FTexto->setWordWrap(true);
    FTexto->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *parte = new QLabel(QStringLiteral("Este módulo é parte integrante do \nKorvane."), this);
    parte->setObjectName(QStringLiteral("Label1"));

    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("BT_Fechar"));
    // accept ends the exec loop that the static methods wait in.
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FTitulo);
    // Stretch 1 gives this label the spare height of the 400-pixel dialog, which keeps the module
    // line and the button at the bottom.
    layout->addWidget(FTexto, 1);
    layout->addWidget(parte);
    layout->addWidget(fechar, 0, Qt::AlignRight);
}

QString TAboutBox::Titulo() const
{
    return FTitulo->text();
}

QString TAboutBox::Texto() const
{
    return FTexto->text();
}

void TAboutBox::ShowAboutBox(QWidget *pai)
{
    TAboutBox caixa(pai);
    // The database the program works on, for whoever the clerk calls for help.
    const QString banco = QStringLiteral("\n\nBanco de dados: ")
                          + TDialeto::DaConexao(AliasPadrao).NomeDoServidor()
                          + QStringLiteral(" (") + BancoSQL.Alias + QStringLiteral(")");
    // The text is put together before exec, so an exception raised here leaves the method with the
    // dialog destroyed and never shown.
    caixa.FTexto->setText(TextoSobre(Info.VersaoExe, LerVersaoBanco(Info.Modulo)) + banco);
    caixa.FTitulo->setText(QStringLiteral("Tessaly"));
    caixa.exec();
}

void TAboutBox::ShowAboutAlteracao(const QString &versaoAnterior, QWidget *pai)
{
    TAboutBox caixa(pai);
    caixa.FTexto->setText(TextoNovidades(Info.VersaoExe, versaoAnterior));
    caixa.FTitulo->setText(QStringLiteral("Tessaly"));
    caixa.exec();
}

#include "moc_AboutBox.cpp"
