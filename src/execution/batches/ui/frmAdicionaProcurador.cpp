/*
 * Shows a court's free staff in a table with a check on each row and gives the list back with the
 * checks filled in. The dialog works on its own copy, FLivres, and row n of the table stands for
 * entry n of that copy from the constructor to Escolhidos. Executar runs it modally and touches
 * the caller's list only after a confirmation.
 */
#include "frmAdicionaProcurador.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmAdicionaProcurador::TfrmAdicionaProcurador(const QList<TProcuradorVara> &livres, QWidget *pai)
    : QDialog(pai)
    , FLivres(livres)
{
    setObjectName(QStringLiteral("frmAdicionaProcurador"));
    setWindowTitle(QStringLiteral("Adiciona Procurador"));
    auto *layout = new QVBoxLayout(this);
    grLivres = new QTableWidget(int(FLivres.size()), 4, this);
    grLivres->setObjectName(QStringLiteral("grLivres"));
    grLivres->setHorizontalHeaderLabels(
        {QStringLiteral("Adicionar"), QStringLiteral("Procurador"), QStringLiteral("OAB"), QStringLiteral("Ativo")});
    grLivres->verticalHeader()->hide();
    grLivres->setSelectionBehavior(QAbstractItemView::SelectRows);
    grLivres->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int linha = 0; linha < FLivres.size(); ++linha) {
        const TProcuradorVara &membro = FLivres.at(linha);
        auto *marca = new QTableWidgetItem;
        // Checkable but not editable: the cell takes a tick and no typing.
        marca->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // Starts from the mark already in the entry, so a list handed in with checks shows them.
        marca->setCheckState(membro.Adicionar ? Qt::Checked : Qt::Unchecked);
        grLivres->setItem(linha, 0, marca);
        const QStringList textos = {membro.Nome, membro.Oab,
                                    membro.Ativo == QLatin1String("1") ? QStringLiteral("Sim") : QStringLiteral("Não")};
        for (int coluna = 0; coluna < textos.size(); ++coluna) {
            auto *item = new QTableWidgetItem(textos.at(coluna));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // Column 0 holds the check, so text 0, the name, goes to column 1.
            grLivres->setItem(linha, coluna + 1, item);
        }
    }
    grLivres->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    layout->addWidget(grLivres);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    auto *confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    confirmar->setObjectName(QStringLiteral("btConfirmar"));
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("btFechar"));
    botoes->addWidget(confirmar);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    connect(confirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 320);
}

QList<TProcuradorVara> TfrmAdicionaProcurador::Escolhidos() const
{
    QList<TProcuradorVara> escolhidos = FLivres;
    // Pairs rows and entries by position; sorting the table would put the checks on the wrong
    // members.
    for (int linha = 0; linha < escolhidos.size(); ++linha)
        escolhidos[linha].Adicionar = grLivres->item(linha, 0)->checkState() == Qt::Checked;
    return escolhidos;
}

bool TfrmAdicionaProcurador::Executar(QWidget *pai, QList<TProcuradorVara> &livres)
{
    TfrmAdicionaProcurador dialogo(livres, pai);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    // Replaces the whole list, unchecked members included; moving the checked ones to the court is
    // left to TEquipeVara::AdicionarMarcados.
    livres = dialogo.Escolhidos();
    return true;
}

#include "moc_frmAdicionaProcurador.cpp"
