/*
 * Evaluates typed expressions on the parser of the formula being stepped and can assign a variable
 * there. Avaliar puts either the value or the error text in the same field, and Modificar ends in
 * Avaliar so that the outcome is shown. The parser is held by reference, so the window must be
 * gone before the parser is.
 */
#include "F_DebugEvaluate.h"

#include "MathParser.h"
#include "Valor.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

TF_DebugEvaluate::TF_DebugEvaluate(TMathParser &parser, QWidget *pai)
    : QDialog(pai, Qt::Tool | Qt::WindowStaysOnTopHint)
    , FParser(parser)
{
    setObjectName(QStringLiteral("F_DebugEvaluate"));
    setWindowTitle(QStringLiteral("Avaliar/Modificar"));
    auto *layout = new QFormLayout(this);
    edExpressao = new QLineEdit(this);
    edResultado = new QLineEdit(this);
    edResultado->setReadOnly(true);
    edNovoValor = new QLineEdit(this);
    layout->addRow(QStringLiteral("&Expressão"), edExpressao);
    layout->addRow(QStringLiteral("&Resultado"), edResultado);
    layout->addRow(QStringLiteral("&Novo Valor"), edNovoValor);
    auto *botoes = new QHBoxLayout;
    btAvaliar = new QPushButton(QStringLiteral("&Avaliar"), this);
    btModificar = new QPushButton(QStringLiteral("&Modificar"), this);
    for (QPushButton *botao : {btAvaliar, btModificar}) {
        // Leaves Enter in the fields to their own returnPressed links, without a default button
        // being pressed as well.
        botao->setAutoDefault(false);
        botoes->addWidget(botao);
    }
    layout->addRow(botoes);
    resize(420, 140);
    connect(btAvaliar, &QPushButton::clicked, this, &TF_DebugEvaluate::Avaliar);
    connect(edExpressao, &QLineEdit::returnPressed, this, &TF_DebugEvaluate::Avaliar);
    connect(btModificar, &QPushButton::clicked, this, &TF_DebugEvaluate::Modificar);
    connect(edNovoValor, &QLineEdit::returnPressed, this, &TF_DebugEvaluate::Modificar);
}

QString TF_DebugEvaluate::TextoValor(const TValor &valor)
{
    if (valor.EhNulo())
        return QStringLiteral("Null");
    if (valor.EhVetor())
        return QStringLiteral("[Array]");
    return valor.ParaTexto();
}

void TF_DebugEvaluate::Avaliar()
{
    try {
        edResultado->setText(TextoValor(FParser.Exec(edExpressao->text())));
    } catch (const std::exception &erro) {
        edResultado->setText(QString::fromUtf8(erro.what()));
    }
}

void TF_DebugEvaluate::Modificar()
{
    try {
        // The new value is computed before SetVar is reached, so an expression that fails leaves
        // the variable as it was.
        const TValor valor = FParser.Exec(edNovoValor->text());
        // The name is trimmed and upper-cased first: typing " t_valor " sets T_VALOR.
        FParser.SetVar(edExpressao->text().trimmed().toUpper(), valor);
    } catch (const std::exception &erro) {
        edResultado->setText(QString::fromUtf8(erro.what()));
        return;
    }
    Avaliar();
}
