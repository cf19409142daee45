/*
 * Builds a modal table with one editor widget per parameter and gives the edited values back to
 * the caller. Carregar keeps a copy of the rows in FLinhas and fills the table from them; Valores
 * later reads the editors back by position, so table row i and FLinhas[i] must stay the same
 * parameter. Executar runs that sequence and replaces the caller's list only when the dialog is
 * accepted. NovoEditor and ValorDoEditor are a pair: a widget class created in the first needs its
 * cast in the second, or what is typed there is lost.
 */
#include "F_Imprime_Rel_Gerado_Parametros.h"

#include "FuncoesTexto.h"
#include "ImagensPadrao.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <limits>

TF_Imprime_Rel_Gerado_Parametros::TF_Imprime_Rel_Gerado_Parametros(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("F_Imprime_Rel_Gerado_Parametros"));
    setWindowTitle(QStringLiteral("Parâmetros do Relatório do Usuário"));
    setMinimumSize(600, 300);
    setSizeGripEnabled(true);

    vtgParametros = new QTableWidget(0, 1, this);
    vtgParametros->setObjectName(QStringLiteral("vtgParametros"));
    vtgParametros->horizontalHeader()->hide();
    vtgParametros->horizontalHeader()->setStretchLastSection(true);
    vtgParametros->verticalHeader()->setFixedWidth(290);
    vtgParametros->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    vtgParametros->verticalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: #d4d0c8; padding-left: 4px; }"));

    BT_Ok = new QPushButton(IconePadrao(11), QStringLiteral("&Ok"), this);
    BT_Ok->setDefault(true);
    BT_Cancelar = new QPushButton(IconePadrao(10), QStringLiteral("&Cancelar"), this);
    connect(BT_Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BT_Cancelar, &QPushButton::clicked, this, &TF_Imprime_Rel_Gerado_Parametros::BT_CancelarClick);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BT_Ok);
    botoes->addWidget(BT_Cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(vtgParametros);
    layout->addLayout(botoes);
    resize(600, 300);
}

bool TF_Imprime_Rel_Gerado_Parametros::Executar(QList<TLinhaParametroUsuario> &linhas)
{
    TF_Imprime_Rel_Gerado_Parametros dialogo(QApplication::activeWindow());
    dialogo.Carregar(linhas);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    linhas = dialogo.Valores();
    return true;
}

void TF_Imprime_Rel_Gerado_Parametros::BT_CancelarClick()
{
    reject();
}

void TF_Imprime_Rel_Gerado_Parametros::Carregar(const QList<TLinhaParametroUsuario> &linhas)
{
    // The copy also holds what the editors don't carry, such as the name and the visibility, so
    // Valores can return complete rows.
    FLinhas = linhas;
    vtgParametros->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const TLinhaParametroUsuario &linha = linhas.at(i);
        auto *titulo = new QTableWidgetItem(linha.Descricao);
        titulo->setToolTip(linha.Nome);
        vtgParametros->setVerticalHeaderItem(i, titulo);
        // Kind Nenhum gets no editor: its cell stays empty and its value passes through unchanged.
        // The others are created without a parent, and setCellWidget takes ownership of them.
        if (QWidget *editor = NovoEditor(linha)) {
            editor->setToolTip(linha.Nome);
            vtgParametros->setCellWidget(i, 0, editor);
        }
        // A hidden row has its editor too, so its value goes through the same conversion as a
        // visible one.
        vtgParametros->setRowHidden(i, !linha.Visivel);
    }
}

QWidget *TF_Imprime_Rel_Gerado_Parametros::NovoEditor(const TLinhaParametroUsuario &linha)
{
    switch (linha.Editor) {
    case TEditorParametro::Texto:
    case TEditorParametro::Memo: {
        auto *editor = new QLineEdit(linha.Valor.toString());
        // Tamanho 0 or less leaves the line edit's own limit. The limit also cuts text already
        // loaded: with Tamanho 3, "ABCDE" becomes "ABC", and Valores returns that. A Memo is not
        // cut at Tamanho.
        if (linha.Editor == TEditorParametro::Texto && linha.Tamanho > 0)
            editor->setMaxLength(linha.Tamanho);
        return editor;
    }
    case TEditorParametro::Data: {
        auto *editor = new QDateEdit(linha.Valor.toDate());
        editor->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        editor->setCalendarPopup(true);
        return editor;
    }
    case TEditorParametro::Logico: {
        auto *editor = new QCheckBox;
        // Just the exact "S" checks the box; other values, the empty one included, come back as
        // "N".
        editor->setChecked(linha.Valor.toString() == QLatin1String("S"));
        return editor;
    }
    case TEditorParametro::Inteiro: {
        auto *editor = new QSpinBox;
        // The range goes before the value, because setValue clamps to it: under the default 0 to
        // 99, a loaded 250 would become 99.
        editor->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        editor->setValue(linha.Valor.toInt());
        return editor;
    }
    case TEditorParametro::Moeda: {
        auto *editor = new QDoubleSpinBox;
        editor->setLocale(LocaleBrasil());
        editor->setGroupSeparatorShown(true);
        // Decimals and range both precede setValue, which rounds and clamps: at the default two
        // decimals, 1.2345 would load as 1.23 even with Decimais 4.
        editor->setDecimals(linha.Decimais);
        editor->setRange(-1e15, 1e15);
        editor->setValue(linha.Valor.toDouble());
        return editor;
    }
    case TEditorParametro::Nenhum:
        break;
    }
    return nullptr;
}

// The result's type follows the widget, not the loaded value: a Moeda loaded as the text "12.5"
// returns as the double 12.5.
QVariant TF_Imprime_Rel_Gerado_Parametros::ValorDoEditor(int linha) const
{
    QWidget *editor = vtgParametros->cellWidget(linha, 0);
    // qobject_cast gives null for a null or different widget, so a row without an editor falls
    // through to its loaded value at the end.
    if (auto *texto = qobject_cast<QLineEdit *>(editor))
        return texto->text();
    if (auto *data = qobject_cast<QDateEdit *>(editor))
        return data->date();
    if (auto *marca = qobject_cast<QCheckBox *>(editor))
        return marca->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    if (auto *inteiro = qobject_cast<QSpinBox *>(editor))
        return inteiro->value();
    if (auto *numero = qobject_cast<QDoubleSpinBox *>(editor))
        return numero->value();
    return FLinhas.at(linha).Valor;
}

QList<TLinhaParametroUsuario> TF_Imprime_Rel_Gerado_Parametros::Valores() const
{
    QList<TLinhaParametroUsuario> linhas = FLinhas;
    for (int i = 0; i < linhas.size(); ++i)
        linhas[i].Valor = ValorDoEditor(i);
    return linhas;
}
