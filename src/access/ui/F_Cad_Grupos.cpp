/*
 * Edits the name and description of one user group in a modal dialog. CadastroGrupo creates the
 * window, Preparar decides between a new group and an existing one by the code, and the confirm
 * button copies the fields into FvoGrupo and inserts or updates through the factory. FIDGrupo, set
 * by Preparar, carries that choice to the moment of writing.
 */
#include "F_Cad_Grupos.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "ImagensPadrao.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

bool TF_Cad_Grupos::CadastroGrupo(int codigoGrupo)
{
    TF_Cad_Grupos janela(QApplication::activeWindow());
    janela.Preparar(codigoGrupo);
    return janela.exec() == QDialog::Accepted;
}

TF_Cad_Grupos::TF_Cad_Grupos(QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_Cad_Grupos"));
    setWindowTitle(QStringLiteral("Cadastramento de Grupo"));

    edtNomeGrupo = new QLineEdit(this);
    // A keystroke that leaves the pattern is refused as it is typed, so a space, an accented
    // letter or a 16th character does not get in.
    edtNomeGrupo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]{1,15}")), edtNomeGrupo));
    edtDescricaoGrupo = new QLineEdit(this);
    edtDescricaoGrupo->setMaxLength(MaximoDescricaoGrupo);

    btnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    btnConfirmar->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    ImgBotao(btnConfirmar, 11);
    ImgBotao(btnCancelar, 10);
    connect(btnConfirmar, &QPushButton::clicked, this, &TF_Cad_Grupos::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *campos = new QFormLayout;
    campos->setRowWrapPolicy(QFormLayout::WrapAllRows);
    campos->addRow(QStringLiteral("Nome do Grupo:"), edtNomeGrupo);
    campos->addRow(QStringLiteral("Descrição do Grupo:"), edtDescricaoGrupo);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addStretch();
    layout->addLayout(botoes);
    // The height comes from the finished layout, so this must follow the last addLayout.
    setFixedSize(360, sizeHint().height());
    if (const QScreen *tela = QGuiApplication::primaryScreen()) {
        QRect area(QPoint(0, 0), size());
        area.moveCenter(tela->availableGeometry().center());
        move(area.topLeft());
    }
}

void TF_Cad_Grupos::Preparar(int codigoGrupo)
{
    FIDGrupo = codigoGrupo;
    if (FIDGrupo != 0) {
        setWindowTitle(QStringLiteral("Editar Grupo"));
        // FvoGrupo is loaded here and used again on confirmation, where only the name and the
        // description are replaced.
        FFactory.FindByCodigo(FIDGrupo, FvoGrupo);
        edtNomeGrupo->setText(FvoGrupo.Nome_Grupo());
        edtDescricaoGrupo->setText(FvoGrupo.Descricao());
    } else {
        setWindowTitle(QStringLiteral("Novo Grupo"));
    }
    edtNomeGrupo->setFocus();
}

void TF_Cad_Grupos::btnConfirmarClick()
{
    FvoGrupo.SetNome_Grupo(edtNomeGrupo->text());
    FvoGrupo.SetDescricao(edtDescricaoGrupo->text());
    // The result is false when the write failed, and the dialog then stays open. The code 0 means
    // insert, as in Preparar.
    const bool gravado = ExecutarAcao(this, [this] {
        if (FIDGrupo != 0)
            FFactory.UpdateGrupo(FIDGrupo, FvoGrupo);
        else
            FFactory.AddGrupo(FvoGrupo);
    });
    if (gravado)
        accept();
}

#include "moc_F_Cad_Grupos.cpp"
