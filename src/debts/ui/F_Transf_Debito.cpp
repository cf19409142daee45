/*
 * Builds a three-page wizard over FTransferencia and runs it modally until it closes. Avancar1
 * prepares the destination page for the kind chosen, Pessoas or Avancar2 fills FNovo, and Sim
 * hands FNovo to Transferir, the one call here that asks for the move. The page index is the
 * wizard's state: a step that throws before setCurrentIndex leaves the user where he was. The two
 * static functions differ in whether they pass a debt or an execution.
 */
#include "F_Transf_Debito.h"

#include "AcaoJanela.h"
#include "Excecoes.h"
#include "ImagensPadrao.h"
#include "frmCadPessoaContribuinte.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace transf_janela {

int PessoaPadrao(QWidget *pai, const QString &termo)
{
    return TfrmCadPessoaContribuinte::Selecionar(termo, aPesqTodos, QString(), false, false, false, pai).IDPessoa;
}

QPushButton *Botao(const QString &texto, int imagem, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    // A negative image number means a button with text alone, as "&Pessoas" asks for.
    if (imagem >= 0)
        ImgBotao(botao, imagem);
    return botao;
}

} // namespace transf_janela

using namespace transf_janela;

TF_Transf_Debito::TEscolherPessoa &TF_Transf_Debito::EscolherPessoa()
{
    // One function object shared by the whole program and returned by reference: assigning to it
    // replaces the picker for every window that calls it afterwards. It starts as PessoaPadrao.
    static TEscolherPessoa escolher = &PessoaPadrao;
    return escolher;
}

TF_Transf_Debito::TF_Transf_Debito(const QString &modulo, const QString &inscricao, int divida, int execucao,
                                   QWidget *pai)
    : TfrmBase(pai)
    , FTransferencia(modulo, inscricao, divida, execucao)
{
    setObjectName(QStringLiteral("F_Transf_Debito"));
    setWindowTitle(QStringLiteral("Transferir débitos"));
    // Makes this a window of its own even when it has a parent widget.
    setWindowFlags(Qt::Dialog);
    auto *disposicao = new QVBoxLayout(this);
    Paginas = new QStackedWidget(this);
    disposicao->addWidget(Paginas);

    // Step 1: the choice.
    auto *passo1 = new QWidget(Paginas);
    auto *l1 = new QVBoxLayout(passo1);
    auto *grupo = new QGroupBox(QStringLiteral("Transferência de débito"), passo1);
    auto *lg = new QVBoxLayout(grupo);
    rbInscricao = new QRadioButton(QStringLiteral("Para outra inscrição"), grupo);
    rbContribuinte = new QRadioButton(QStringLiteral("Para outro contribuinte"), grupo);
    lg->addWidget(rbInscricao);
    lg->addWidget(rbContribuinte);
    l1->addWidget(grupo);
    l1->addStretch(1);
    auto *b1 = new QHBoxLayout;
    btnAvancar1 = Botao(QStringLiteral("&Avançar"), 16, passo1);
    btnFechar = Botao(QStringLiteral("&Fechar"), 24, passo1);
    b1->addStretch(1);
    b1->addWidget(btnAvancar1);
    b1->addWidget(btnFechar);
    l1->addLayout(b1);
    Paginas->addWidget(passo1);

    // Step 2: the destination.
    auto *passo2 = new QWidget(Paginas);
    auto *l2 = new QVBoxLayout(passo2);
    lblEntrada = new QLabel(passo2);
    edEntrada = new QLineEdit(passo2);
    edEntrada->setObjectName(QStringLiteral("edEntrada"));
    edEntrada->setMaxLength(20);
    btnPessoas = Botao(QStringLiteral("&Pessoas"), -1, passo2);
    lblNome = new QLabel(passo2);
    auto *linha = new QHBoxLayout;
    linha->addWidget(lblEntrada);
    linha->addWidget(edEntrada, 1);
    linha->addWidget(btnPessoas);
    l2->addLayout(linha);
    l2->addWidget(lblNome);
    l2->addStretch(1);
    auto *b2 = new QHBoxLayout;
    btnVoltar = Botao(QStringLiteral("&Voltar"), 12, passo2);
    btnAvancar2 = Botao(QStringLiteral("&Avancar"), 16, passo2);
    b2->addStretch(1);
    b2->addWidget(btnVoltar);
    b2->addWidget(btnAvancar2);
    l2->addLayout(b2);
    Paginas->addWidget(passo2);

    // Step 3: the confirmation.
    auto *passo3 = new QWidget(Paginas);
    auto *l3 = new QVBoxLayout(passo3);
    lblConfirmacao = new QLabel(passo3);
    lblConfirmacao->setWordWrap(true);
    l3->addWidget(lblConfirmacao);
    l3->addStretch(1);
    auto *b3 = new QHBoxLayout;
    btnSim = Botao(QStringLiteral("&Sim"), 11, passo3);
    btnNao = Botao(QStringLiteral("&Não"), 12, passo3);
    btnCancelar = Botao(QStringLiteral("&Cancelar"), 10, passo3);
    b3->addStretch(1);
    b3->addWidget(btnSim);
    b3->addWidget(btnNao);
    b3->addWidget(btnCancelar);
    l3->addLayout(b3);
    Paginas->addWidget(passo3);
    resize(460, 220);

    // ZOC debts and modules without a register to check move to a taxpayer only.
    rbInscricao->setVisible(FTransferencia.PermiteInscricao());
    (FTransferencia.PermiteInscricao() ? rbInscricao : rbContribuinte)->setChecked(true);
    // An id of 0 or less means that no taxpayer is chosen yet; Avancar2 refuses it.
    FNovo.IDPessoa = -1;

    connect(btnAvancar1, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Avancar1(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(btnPessoas, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Pessoas(); }); });
    connect(btnVoltar, &QPushButton::clicked, this, [this] { Paginas->setCurrentIndex(0); });
    connect(btnAvancar2, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] { Avancar2(); });
        // Avancar2 changes the page as its last act, so still being on page 1 means that it did
        // not finish. The focus returns to the inscription to be corrected; for a taxpayer the
        // field is read-only and gets none.
        if (Paginas->currentIndex() == 1 && Tipo() == TTipoTransferencia::Inscricao)
            edEntrada->setFocus();
    });
    connect(btnSim, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Sim(); }); });
    // Goes back to the destination without running Avancar1, so what was typed or picked there is
    // kept.
    connect(btnNao, &QPushButton::clicked, this, [this] { Paginas->setCurrentIndex(1); });
    connect(btnCancelar, &QPushButton::clicked, this, &QWidget::close);
}

TTipoTransferencia TF_Transf_Debito::Tipo() const
{
    return rbInscricao->isChecked() ? TTipoTransferencia::Inscricao : TTipoTransferencia::Contribuinte;
}

void TF_Transf_Debito::Avancar1()
{
    FAtual = FTransferencia.DevedorAtual();
    const bool inscricao = Tipo() == TTipoTransferencia::Inscricao;
    lblEntrada->setText(inscricao ? QStringLiteral("Inscrição") : QStringLiteral("Contribuinte"));
    edEntrada->setReadOnly(!inscricao);
    btnPessoas->setEnabled(!inscricao);
    edEntrada->clear();
    lblNome->clear();
    // Drops a destination found earlier; otherwise a taxpayer picked before going back could pass
    // the check in Avancar2 without a new choice.
    FNovo = TInfoDevedor();
    Paginas->setCurrentIndex(1);
}

void TF_Transf_Debito::Pessoas()
{
    const int pessoa = EscolherPessoa()(this, edEntrada->text());
    // Giving up the picker leaves the earlier destination as it was.
    if (pessoa <= 0)
        return;
    FNovo = FTransferencia.DevedorDaPessoa(pessoa);
    // The field holds 20 characters and Qt cuts longer text, so a long name is complete only in
    // lblNome.
    edEntrada->setText(FNovo.Nome);
    lblNome->setText(FNovo.Nome);
}

void TF_Transf_Debito::Avancar2()
{
    // Both sides are read before the confirmation text is built. An inscription is looked up here
    // from the typed text, while a taxpayer must already be in FNovo through Pessoas.
    FAtual = FTransferencia.DevedorAtual();
    if (Tipo() == TTipoTransferencia::Inscricao)
        FNovo = FTransferencia.DevedorDaInscricao(edEntrada->text());
    else if (FNovo.IDPessoa <= 0)
        throw ERecusa(QStringLiteral("Aviso"), QStringLiteral("Contribuinte inválido!\rFavor informar um contribuinte."));
    lblNome->setText(FNovo.Nome);
    lblConfirmacao->setText(FTransferencia.TextoConfirmacao(Tipo(), FAtual, FNovo));
    Paginas->setCurrentIndex(2);
}

void TF_Transf_Debito::Sim()
{
    // When Transferir answers false the window stays on the confirmation and FTransferido stays
    // false, so Executar does not report a move.
    if (!FTransferencia.Transferir(Tipo(), FNovo))
        return;
    FTransferido = true;
    close();
}

// Blocks the caller with a local event loop that Fechada ends. The signal is connected before the
// window is shown, so that a close cannot go unnoticed.
bool TF_Transf_Debito::Executar()
{
    setWindowModality(Qt::ApplicationModal);
    QEventLoop laco;
    connect(this, &TF_Transf_Debito::Fechada, &laco, &QEventLoop::quit);
    show();
    laco.exec();
    return FTransferido;
}

// "&Sim", "&Fechar", "&Cancelar" and the title bar all end here; without the signal the loop in
// Executar would go on waiting.
void TF_Transf_Debito::closeEvent(QCloseEvent *evento)
{
    evento->accept();
    emit Fechada();
}

bool TF_Transf_Debito::TranfereDebito(const QString &aModulo, const QString &aInscricao, int aIDA, QWidget *pai)
{
    // The 0 fills the execution's place: this window is about a single debt. TranfereDebitoExe
    // does the reverse.
    TF_Transf_Debito janela(aModulo, aInscricao, aIDA, 0, pai);
    return janela.Executar();
}

bool TF_Transf_Debito::TranfereDebitoExe(const QString &aModulo, const QString &aInscricao, int aIDExe, QWidget *pai)
{
    TF_Transf_Debito janela(aModulo, aInscricao, 0, aIDExe, pai);
    return janela.Executar();
}
