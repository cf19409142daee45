/*
 * Shows the Rio de Janeiro court's page of one process in a non-modal window. AbrirConsulta
 * creates the window, builds the address from the digits of the number and starts the load; the
 * connection made in the constructor then hides the court's chrome and refreshes the address bar
 * after each load.
 */
#include "frmConsultaProcessoTJRJ.h"

#include "FuncoesTexto.h"
#include "PaginaWeb.h"
#include "PortalTribunal.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TfrmConsultaProcessoTJRJ::TfrmConsultaProcessoTJRJ(const QString &processoCNJ, QWidget *pai)
    : TF_Padrao(QStringLiteral("Consulta de Processos TJ RJ"), pai)
    , FProcessoCNJ(Digitos(processoCNJ))
{
    setObjectName(QStringLiteral("frmConsultaProcessoTJRJ"));
    resize(900, 640);
    auto *barra = new QToolBar;
    barra->addWidget(new QLabel(QStringLiteral("Endereço: ")));
    edtEndereco = new QLineEdit;
    edtEndereco->setReadOnly(true);
    barra->addWidget(edtEndereco);
    btnFechar = new QToolButton;
    btnFechar->setText(QStringLiteral("Fechar"));
    barra->addWidget(btnFechar);

    pcAbas = new QTabWidget;
    auto *aba = new QWidget;
    auto *layoutAba = new QVBoxLayout(aba);
    layoutAba->setContentsMargins(0, 0, 0, 0);
    FPagina = CriarPaginaWeb(aba);
    layoutAba->addWidget(FPagina);
    pcAbas->addTab(aba, QStringLiteral("Processo - ") + PortalTribunal::CNJFormatado(FProcessoCNJ));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra);
    layout->addWidget(pcAbas, 1);

    connect(btnFechar, &QToolButton::clicked, this, &QWidget::close);
    // After each finished load the court's chrome is hidden; errors stay in
    // the page.
    connect(FPagina, &TPaginaWeb::CarregamentoConcluido, this, [this] {
        FPagina->ExecutarScript(PortalTribunal::ScriptEstilo(PortalTribunal::EstiloTJRJ()));
        edtEndereco->setText(FPagina->EnderecoAtual().toString());
        // Brings the start of a long address into view, as setText() leaves the cursor at the end.
        edtEndereco->setCursorPosition(0);
    });
}

TfrmConsultaProcessoTJRJ *TfrmConsultaProcessoTJRJ::AbrirConsulta(const QString &processoCNJ, QWidget *pai)
{
    auto *janela = new TfrmConsultaProcessoTJRJ(processoCNJ, pai);
    // The window deletes itself on closing, so the returned pointer must not be used after that.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    const QUrl endereco = PortalTribunal::EnderecoProcessoRJ(janela->FProcessoCNJ);
    janela->edtEndereco->setText(endereco.toString());
    janela->edtEndereco->setCursorPosition(0);
    janela->FPagina->Navegar(endereco);
    janela->show();
    return janela;
}
