/*
 * Lets the user edit the expressions of a list of parameters, keeping table row i and FParametros
 * entry i in step. VerificarLinha checks a row when the current cell moves and writes the accepted
 * value to both places. Confirmar checks all rows again before accepting, and FVerificando keeps
 * the checks from setting each other off.
 */
#include "F_Remessa_Parametros.h"

#include "Dialogos.h"
#include "ParametrosRemessa.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TF_Remessa_Parametros::TF_Remessa_Parametros(QList<TItemRemessa> parametros, QWidget *pai)
    : QDialog(pai)
    , FParametros(std::move(parametros))
{
    setObjectName(QStringLiteral("F_Remessa_Parametros"));
    setWindowTitle(QStringLiteral("Parâmetros do Arquivo Remessa"));
    setMinimumSize(600, 300);
    auto *caixa = new QVBoxLayout(this);
    grdParametros = new QTableWidget(int(FParametros.size()), 2, this);
    grdParametros->setObjectName(QStringLiteral("grdParametros"));
    grdParametros->setHorizontalHeaderLabels({QStringLiteral("Descrição"), QStringLiteral("Expressão")});
    grdParametros->horizontalHeader()->setStretchLastSection(true);
    grdParametros->verticalHeader()->hide();
    for (int i = 0; i < FParametros.size(); ++i) {
        auto *descricao = new QTableWidgetItem(FParametros.at(i).Descricao);
        // Only the expression column can be edited; the description just names the row.
        descricao->setFlags(descricao->flags() & ~Qt::ItemIsEditable);
        grdParametros->setItem(i, 0, descricao);
        grdParametros->setItem(i, 1, new QTableWidgetItem(FParametros.at(i).Expressao));
    }
    grdParametros->setColumnWidth(0, 300);
    caixa->addWidget(grdParametros, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    caixa->addLayout(botoes);
    connect(btnOk, &QPushButton::clicked, this, [this] { Confirmar(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The third argument is the row being left, and it is -1 when no cell was current before. The
    // signal also fires for a move between columns of the same row, which simply checks that row
    // again.
    connect(grdParametros, &QTableWidget::currentCellChanged, this, [this](int, int, int anterior, int) {
        if (!FVerificando && anterior >= 0 && anterior < FParametros.size())
            VerificarLinha(anterior);
    });
}

bool TF_Remessa_Parametros::VerificarLinha(int linha)
{
    const QString valor = grdParametros->item(linha, 1)->text();
    try {
        // Throws ERecusa for a bad value, so the two lines after it run only for an accepted one.
        // The returned text may differ from what was typed, so the cell is rewritten with it.
        const QString guardado = VerificarValorParametro(FParametros.at(linha), valor);
        FParametros[linha].Expressao = guardado;
        grdParametros->item(linha, 1)->setText(guardado);
        return true;
    } catch (const ERecusa &recusa) {
        Dialogos().Mensagem(recusa.Titulo(), recusa.Mensagem(), IDialogos::TIcone::Aviso);
        // Moving the cursor back emits currentCellChanged, which would check the row the user was
        // heading for; the flag stops that.
        FVerificando = true;
        grdParametros->setCurrentCell(linha, 1);
        FVerificando = false;
        return false;
    }
}

bool TF_Remessa_Parametros::Confirmar()
{
    // Covers rows that were never visited and stops at the first refusal, so one message appears
    // at a time.
    for (int i = 0; i < FParametros.size(); ++i)
        if (!VerificarLinha(i))
            return false;
    accept();
    return true;
}
