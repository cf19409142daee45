/*
 * Asks the user for the value of each macro parameter in a two-column table. RetornaParametro runs
 * the whole exchange: the constructor builds one row per entry, Confirmar holds the window open
 * until each value is filled, and Valores joins the rows back into "name=value" text. The caller's
 * list is replaced only after the dialog was accepted.
 */
#include "frmParametrosMacro.h"

#include "Dialogos.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

bool TfrmParametrosMacro::RetornaParametro(QStringList &parametros)
{
    TfrmParametrosMacro dialogo(parametros);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    parametros = dialogo.Valores();
    return true;
}

TfrmParametrosMacro::TfrmParametrosMacro(const QStringList &parametros, QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmParametrosMacro"));
    setWindowTitle(QStringLiteral("Parâmetros da Macro"));
    resize(420, 260);
    lblTexto = new QLabel(QStringLiteral("Defina os valores para os parâmetros listados abaixo:"), this);
    // The row count is fixed here, and the loop below gives both cells of each row an item.
    // Valores and Confirmar call item() without a null check, so a row added later needs its two
    // items as well.
    grdParametros = new QTableWidget(int(parametros.size()), 2, this);
    grdParametros->setObjectName(QStringLiteral("grdParametros"));
    grdParametros->setHorizontalHeaderLabels({QStringLiteral("Parâmetro"), QStringLiteral("Valor")});
    grdParametros->horizontalHeader()->setStretchLastSection(true);
    grdParametros->verticalHeader()->hide();
    for (int linha = 0; linha < parametros.size(); ++linha) {
        // Only the text before the first "=" is shown: "UF=SP" gives the name "UF", and "SP" is
        // dropped.
        auto *nome = new QTableWidgetItem(parametros.at(linha).section(u'=', 0, 0));
        // The name is read back from this cell by Valores, so it must not be editable.
        nome->setFlags(nome->flags() & ~Qt::ItemIsEditable);
        grdParametros->setItem(linha, 0, nome);
        grdParametros->setItem(linha, 1, new QTableWidgetItem(QString()));
    }
    btConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    btConfirmar->setObjectName(QStringLiteral("btConfirmar"));
    btCancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btConfirmar);
    botoes->addWidget(btCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTexto);
    layout->addWidget(grdParametros);
    layout->addLayout(botoes);
    // Confirmar stands between the button and accept(), so that an unfilled table does not close
    // the dialog.
    connect(btConfirmar, &QPushButton::clicked, this, &TfrmParametrosMacro::Confirmar);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QStringList TfrmParametrosMacro::Valores() const
{
    QStringList valores;
    for (int linha = 0; linha < grdParametros->rowCount(); ++linha)
        valores.append(grdParametros->item(linha, 0)->text() + QLatin1Char('=') + grdParametros->item(linha, 1)->text());
    return valores;
}

// Every parameter must have a value: an empty one would select nothing.
void TfrmParametrosMacro::Confirmar()
{
    // Leaving the current cell keeps a value still being typed.
    grdParametros->setCurrentCell(-1, -1);
    for (int linha = 0; linha < grdParametros->rowCount(); ++linha) {
        // The text is not trimmed, so a value of one space counts as filled.
        if (grdParametros->item(linha, 1)->text().isEmpty()) {
            Dialogos().Mensagem(QStringLiteral("Validar Preenchimento de Parâmetros"),
                                QStringLiteral("Preencha todos os parâmetros para continuar!"),
                                IDialogos::TIcone::Aviso);
            return;
        }
    }
    accept();
}
