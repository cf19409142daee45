/*
 * Builds a group box holding one chosen person, with a button to clear and one to search. Both
 * buttons end in Definir, which keeps the id and the name shown in step.
 */
#include "ResponsavelGuia.h"

#include "DadosPessoa.h"
#include "Parametros.h"
#include "ParametrosPagamentos.h"
#include "PesquisaContribuinte.h"
#include "frmCadPessoaContribuinte.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

TResponsavelGuia::TResponsavelGuia(QWidget *pai)
    : QGroupBox(QStringLiteral("Responsável pela guia"), pai)
{
    setObjectName(QStringLiteral("pnlResponsavel"));
    edNome = new QLineEdit(this);
    // Read-only, so a typed name can never differ from the id in FPessoa.
    edNome->setReadOnly(true);
    btnLimpar = new QToolButton(this);
    btnLimpar->setText(QStringLiteral("X"));
    btnLimpar->setToolTip(QStringLiteral("Limpar"));
    btnPesquisar = new QToolButton(this);
    btnPesquisar->setText(QStringLiteral("..."));
    btnPesquisar->setToolTip(QStringLiteral("Selecionar pessoa"));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(edNome, 1);
    layout->addWidget(btnLimpar);
    layout->addWidget(btnPesquisar);
    connect(btnLimpar, &QToolButton::clicked, this, &TResponsavelGuia::Limpar);
    connect(btnPesquisar, &QToolButton::clicked, this, &TResponsavelGuia::Pesquisar);
}

bool TResponsavelGuia::Visivel()
{
    return TParametrosPagamentos::Ler().ResponsavelGuia;
}

void TResponsavelGuia::Definir(int pessoa, const QString &nome)
{
    // An id of zero or less means nobody: Definir(-1, "Ana") stores 0 and blanks the name.
    FPessoa = pessoa > 0 ? pessoa : 0;
    edNome->setText(FPessoa > 0 ? nome : QString());
}

void TResponsavelGuia::Pesquisar()
{
    const TDadosPessoa pessoa =
        TfrmCadPessoaContribuinte::Selecionar(QString(), aPesqTodos, QString(), false, false, false, window());
    // A search that returns no positive id keeps the person already chosen.
    if (pessoa.IDPessoa > 0)
        Definir(pessoa.IDPessoa, pessoa.Nome);
}
