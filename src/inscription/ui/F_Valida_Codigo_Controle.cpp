/*
 * Builds one small dialog that does either of two jobs, fixed by the mode given to the
 * constructor: producing the control code of a typed inscription, or checking a typed code. The
 * action button runs GerarClick or ValidarClick inside ExecutarAcao, and both pass the field texts
 * to the certificate rules and show the outcome through Dialogos(). In generating mode the caller
 * must fill Geracao before the button is clicked, because GerarClick adds only the inscription to
 * it.
 */
#include "F_Valida_Codigo_Controle.h"

#include "AcaoJanela.h"
#include "Dialogos.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
const QString fvalcod_Atencao = QStringLiteral("Atenção!!!");
} // namespace

TF_Valida_Codigo_Controle::TF_Valida_Codigo_Controle(TModo modo, QWidget *pai)
    : QDialog(pai)
    , FModo(modo)
{
    setObjectName(QStringLiteral("F_Valida_Codigo_Controle"));
    setWindowTitle(QStringLiteral("Validação de Certidão"));
    edInscricao = new QLineEdit(this);
    edInscricao->setObjectName(QStringLiteral("edInscricao"));
    edInscricao->setMaxLength(20);
    // The lower bound of 0 lets the field be empty, so an empty inscription does reach the rules;
    // this dialog has no check of its own for it.
    edInscricao->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z]{0,20}")), edInscricao));
    edCodigo = new QLineEdit(this);
    edCodigo->setObjectName(QStringLiteral("edCodigo"));
    edCodigo->setMinimumWidth(220);
    lblCodigo = new QLabel(this);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    btnAcao = new QPushButton(this);
    btnAcao->setObjectName(QStringLiteral("btnAcao"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    if (modo == TModo::Gerar) {
        btnAcao->setText(QStringLiteral("Gerar"));
        lblCodigo->setText(QStringLiteral("Código de Controle"));
        edCodigo->setReadOnly(true);
    } else {
        btnAcao->setText(QStringLiteral("Validar"));
        lblCodigo->setText(QStringLiteral("Digite o Código de Controle"));
        // The codes are hexadecimal: letters and digits in three groups
        // (4, 4 and 5) separated by points, shown in upper case. What is
        // typed beyond that is refused by the check, before the database.
        edCodigo->setPlaceholderText(QStringLiteral("XXXX.XXXX.XXXXX"));
        // A full code takes 15 characters (4 + 1 + 4 + 1 + 5); the limit of 24 leaves room for the
        // spaces the validator accepts.
        edCodigo->setMaxLength(24);
        edCodigo->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z. ]{0,24}")), edCodigo));
        // textEdited fires for the user's edits only, so the setText below does not call this
        // handler again. setText also moves the cursor to the end, hence the saved position:
        // typing "b" inside "AC" gives "AbC" with the cursor at 2, then "ABC" with the cursor
        // still at 2.
        connect(edCodigo, &QLineEdit::textEdited, this, [this](const QString &texto) {
            const int cursor = edCodigo->cursorPosition();
            edCodigo->setText(texto.toUpper());
            edCodigo->setCursorPosition(cursor);
        });
    }

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Inscrição"), edInscricao);
    campos->addRow(lblCodigo, edCodigo);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnAcao);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);

    connect(btnAcao, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            if (FModo == TModo::Gerar)
                GerarClick();
            else
                ValidarClick();
        }, fvalcod_Atencao);
    });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Valida_Codigo_Controle::GerarClick()
{
    // Works on a copy, so Geracao stays as the caller set it and a second click can generate for
    // another inscription.
    TGeracaoCodigo g = Geracao;
    g.Inscricao = edInscricao->text().trimmed();
    const QString codigo = GerarCodigoControle(g, Dialogos());
    // An empty result means no code was produced: the label and the field stay as they were and
    // the success message is skipped.
    if (codigo.isEmpty())
        return;
    lblCodigo->setText(QStringLiteral("Código Gerado:"));
    edCodigo->setText(codigo);
    Dialogos().Mensagem(fvalcod_Atencao, QStringLiteral("Código de Controle gravado com sucesso!"), IDialogos::TIcone::Aviso);
}

void TF_Valida_Codigo_Controle::ValidarClick()
{
    const QString veredito = ValidarCodigoControle(edInscricao->text(), edCodigo->text());
    Dialogos().Mensagem(fvalcod_Atencao, veredito, IDialogos::TIcone::Erro);
}
