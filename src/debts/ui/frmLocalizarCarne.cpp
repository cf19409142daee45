/*
 * Three screens that lead from a search to one instalment of a carnê, sharing their state through
 * the controller FCtrl. The first gathers the search fields and has the controller confirm them,
 * the second stores the key of the chosen carnê in FRefCarne, and the third hands over the chosen
 * instalment. The second and third query the controller while they are being built, and leave the
 * next button disabled when their list is closed or empty. Each screen does its own step in
 * Proximo.
 */
#include "frmLocalizarCarne.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "CtrlWinLocalizarCarne.h"
#include "GradeKolt.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// An edit that takes only digits, at most tamanho of them.
QLineEdit *loccarneui_Numerico(int tamanho, QWidget *pai)
{
    auto *edit = new QLineEdit(pai);
    edit->setMaxLength(tamanho);
    // A size of 4 gives the pattern \d{0,4}. Empty text also passes, so a required field has to be
    // checked elsewhere. The edit owns the validator.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(tamanho)), edit));
    return edit;
}

// The grid's current row of the data set (the first when none is).
int loccarneui_Linha(TGradeKolt *grade, const TConjuntoDados &dados)
{
    // With five rows and no current one the result is 0; with no rows it is -1, which both Proximo
    // methods take as nothing to do.
    const int linha = grade->LinhaAtualOrigem();
    return linha >= 0 ? linha : (dados.Quantidade() > 0 ? 0 : -1);
}

TGradeKolt *loccarneui_Grade(TConjuntoDados *dados, QWidget *pai)
{
    // A read-only grid that selects one whole row at a time. Setting the model does not pass
    // ownership: the data set must have its own parent, here the window.
    auto *grade = new TGradeKolt(pai);
    grade->setModel(dados);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grade;
}

} // namespace

// ---- First screen

TfrmLocalizarModulo::TfrmLocalizarModulo(TCtrlWinLocalizarCarne &ctrl, QWidget *pai)
    : TfrmPadraoLocalizar(ctrl, pai)
{
    setObjectName(QStringLiteral("frmLocalizarModulo"));
    cbModulo = new QComboBox(this);
    cbModulo->setObjectName(QStringLiteral("cbModulo"));
    cbModulo->addItems(TLocalizarCarne::Modulos());
    // The controller's module is trimmed and put in upper case before the search, so " ponf "
    // still finds PONF. A module that is not in the list falls back to the first one.
    const int indice = TLocalizarCarne::Modulos().indexOf(ctrl.FModulo.trimmed().toUpper());
    cbModulo->setCurrentIndex(indice >= 0 ? indice : 0);

    pgcPesquisa = new QStackedWidget(this);

    // Property, scheme and business: a year (or scheme) and an inscription.
    auto *inscricao = new QWidget(pgcPesquisa);
    auto *formInscricao = new QFormLayout(inscricao);
    lblCompetencia = new QLabel(inscricao);
    edtCompetencia = loccarneui_Numerico(4, inscricao);
    edtCompetencia->setObjectName(QStringLiteral("edtCompetencia"));
    lblInscricao = new QLabel(inscricao);
    edtInscricao = new QLineEdit(inscricao);
    edtInscricao->setObjectName(QStringLiteral("edtInscricao"));
    edtInscricao->setMaxLength(20);
    formInscricao->addRow(lblCompetencia, edtCompetencia);
    formInscricao->addRow(lblInscricao, edtInscricao);
    // The order in which the pages are added fixes their numbers: this one is 0 and the person
    // page is 1, as ModuloMudou expects.
    pgcPesquisa->addWidget(inscricao);

    // Public prices: a person by document.
    auto *pessoa = new QWidget(pgcPesquisa);
    auto *formPessoa = new QVBoxLayout(pessoa);
    auto *personalidade = new QHBoxLayout;
    personalidade->addWidget(new QLabel(QStringLiteral("Informe a personalidade:"), pessoa));
    rbFisica = new QRadioButton(QStringLiteral("Física"), pessoa);
    rbJuridica = new QRadioButton(QStringLiteral("Jurídica"), pessoa);
    auto *grupoPersonalidade = new QButtonGroup(pessoa);
    grupoPersonalidade->addButton(rbFisica);
    grupoPersonalidade->addButton(rbJuridica);
    rbFisica->setChecked(true);
    personalidade->addWidget(rbFisica);
    personalidade->addWidget(rbJuridica);
    personalidade->addStretch();
    formPessoa->addLayout(personalidade);

    FPessoaFisica = new QWidget(pessoa);
    auto *fisica = new QHBoxLayout(FPessoaFisica);
    fisica->setContentsMargins(0, 0, 0, 0);
    fisica->addWidget(new QLabel(QStringLiteral("Pesquisar por:"), FPessoaFisica));
    rbCPF = new QRadioButton(QStringLiteral("CPF"), FPessoaFisica);
    rbRG = new QRadioButton(QStringLiteral("RG"), FPessoaFisica);
    // A separate group keeps the choice between CPF and RG independent of the one between Física
    // and Jurídica.
    auto *grupoDocumento = new QButtonGroup(FPessoaFisica);
    grupoDocumento->addButton(rbCPF);
    grupoDocumento->addButton(rbRG);
    rbCPF->setChecked(true);
    // One field serves both CPF and RG; Pesquisa tells them apart by the radio button.
    edtDocumento = loccarneui_Numerico(15, FPessoaFisica);
    edtDocumento->setObjectName(QStringLiteral("edtDocumento"));
    fisica->addWidget(rbCPF);
    fisica->addWidget(rbRG);
    fisica->addWidget(edtDocumento, 1);
    formPessoa->addWidget(FPessoaFisica);

    FPessoaJuridica = new QWidget(pessoa);
    auto *juridica = new QHBoxLayout(FPessoaJuridica);
    juridica->setContentsMargins(0, 0, 0, 0);
    juridica->addWidget(new QLabel(QStringLiteral("Informe o C.N.P.J. a ser pesquisado:"), FPessoaJuridica));
    // A CNPJ's base may hold letters.
    edtCNPJ = new QLineEdit(FPessoaJuridica);
    edtCNPJ->setMaxLength(14);
    // Up to twelve letters or digits, then up to two digits: "12ABC34501DE35" fits, while a letter
    // in position 13 or 14 is refused. Shorter text passes too, so the pattern does not prove that
    // the number is complete.
    edtCNPJ->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z]{0,12}[0-9]{0,2}")),
                                                          edtCNPJ));
    edtCNPJ->setObjectName(QStringLiteral("edtCNPJ"));
    juridica->addWidget(edtCNPJ, 1);
    formPessoa->addWidget(FPessoaJuridica);
    formPessoa->addStretch();
    pgcPesquisa->addWidget(pessoa);

    auto *modulo = new QHBoxLayout;
    modulo->addWidget(new QLabel(QStringLiteral("Selecione o módulo a realizar a pesquisa:"), this));
    modulo->addWidget(cbModulo);
    modulo->addStretch();
    Conteudo()->addLayout(modulo);
    Conteudo()->addWidget(pgcPesquisa);
    Conteudo()->addStretch();

    connect(cbModulo, &QComboBox::currentIndexChanged, this, &TfrmLocalizarModulo::ModuloMudou);
    // The two buttons exclude each other, so rbFisica toggles on every change and one connection
    // is enough.
    connect(rbFisica, &QRadioButton::toggled, this, &TfrmLocalizarModulo::PersonalidadeMudou);
    // The initial choices were made before the signals were connected, so both handlers are called
    // by hand to set the page, the labels and the visible panel.
    ModuloMudou();
    PersonalidadeMudou();
    resize(520, 240);
}

void TfrmLocalizarModulo::ModuloMudou()
{
    // Only ZOC uses the person page. BLQ, for example, stays on page 0, but its first field asks
    // for a plan number instead of a competence.
    const QString modulo = cbModulo->currentText();
    pgcPesquisa->setCurrentIndex(modulo == QLatin1String("ZOC") ? 1 : 0);
    lblCompetencia->setText(modulo == QLatin1String("BLQ") ? QStringLiteral("Informe o número do plano:")
                                                            : QStringLiteral("Informe a competência:"));
    lblInscricao->setText(modulo == QLatin1String("PONF") ? QStringLiteral("Informe a inscrição mobiliária:")
                                                           : QStringLiteral("Informe a inscrição cadastral:"));
}

void TfrmLocalizarModulo::PersonalidadeMudou()
{
    // The panel that is hidden keeps its text, so switching back and forth loses nothing typed.
    FPessoaFisica->setVisible(rbFisica->isChecked());
    FPessoaJuridica->setVisible(!rbFisica->isChecked());
}

TPesquisaCarne TfrmLocalizarModulo::Pesquisa() const
{
    // The competence and inscription are copied whatever the module, and so is the document, even
    // from the page not shown; Modulo goes along to tell which search was meant. Only the number
    // of the selected personality is taken.
    TPesquisaCarne pesquisa;
    pesquisa.Modulo = cbModulo->currentText();
    pesquisa.Competencia = edtCompetencia->text();
    pesquisa.Inscricao = edtInscricao->text();
    if (rbJuridica->isChecked()) {
        pesquisa.Documento = TDocumentoPessoa::CNPJ;
        pesquisa.Numero = edtCNPJ->text();
    } else {
        pesquisa.Documento = rbRG->isChecked() ? TDocumentoPessoa::RG : TDocumentoPessoa::CPF;
        pesquisa.Numero = edtDocumento->text();
    }
    return pesquisa;
}

void TfrmLocalizarModulo::Proximo()
{
    try {
        FCtrl.ConfirmarPesquisa(Pesquisa());
    } catch (const ELocalizarCarne &erro) {
        // Back to the field at fault, then the message.
        switch (erro.Campo()) {
        case TCampoLocalizar::Competencia: edtCompetencia->setFocus(); break;
        case TCampoLocalizar::Inscricao: edtInscricao->setFocus(); break;
        case TCampoLocalizar::Documento:
            (rbJuridica->isChecked() ? edtCNPJ : edtDocumento)->setFocus();
            break;
        }
        // Rethrowing with a bare throw keeps the original exception and skips accept, so the
        // screen stays open with the focus on the field to correct.
        throw;
    }
    accept();
}

// ---- Second screen

TfrmLocalizarCarnes::TfrmLocalizarCarnes(TCtrlWinLocalizarCarne &ctrl, QWidget *pai)
    : TfrmPadraoLocalizar(ctrl, pai)
{
    setObjectName(QStringLiteral("frmLocalizarCarnes"));
    FCarnes = new TConjuntoDados(QStringLiteral("qryCarnes"), this);
    grdCarnes = loccarneui_Grade(FCarnes, this);
    grdCarnes->setObjectName(QStringLiteral("grdCarnes"));
    Conteudo()->addWidget(new QLabel(QStringLiteral("Carnês encontrados:"), this));
    Conteudo()->addWidget(grdCarnes, 1);
    ExecutarAcao(this, [this] { FCtrl.AbrirCarnes(*FCarnes); });
    // Ativo is tested first so that a set that did not open is never counted. Without rows there
    // is nothing to choose and the next button stays disabled.
    btnProximo->setEnabled(FCarnes->Ativo() && FCarnes->Quantidade() > 0);
    if (btnProximo->isEnabled())
        grdCarnes->IrParaLinhaOrigem(0);
    // A double click goes through the button, so it takes the same path as pressing it.
    connect(grdCarnes, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnProximo->isEnabled())
            btnProximo->click();
    });
}

void TfrmLocalizarCarnes::Proximo()
{
    const int linha = loccarneui_Linha(grdCarnes, *FCarnes);
    if (linha < 0)
        return;
    // Valor takes no row number, so the data set must be moved to the chosen row before the key is
    // read.
    FCarnes->IrPara(linha);
    FCtrl.FRefCarne = FCarnes->Valor(QStringLiteral("REFERENCIAL")).toInt();
    // This is the window's own IrPara, not the data set's. It receives -1 when BotaoConfirma is
    // true, otherwise the position after the current one: FAcaoMov 1 gives 2.
    IrPara(FCtrl.BotaoConfirma() ? -1 : FCtrl.FAcaoMov + 1);
}

// ---- Third screen

TfrmLocalizarParcelas::TfrmLocalizarParcelas(TCtrlWinLocalizarCarne &ctrl, QWidget *pai)
    : TfrmPadraoLocalizar(ctrl, pai)
{
    setObjectName(QStringLiteral("frmLocalizarParcelas"));
    FParcelas = new TConjuntoDados(QStringLiteral("qryParcelas"), this);
    grdParcelas = loccarneui_Grade(FParcelas, this);
    grdParcelas->setObjectName(QStringLiteral("grdParcelas"));

    auto *carne = new QWidget(this);
    auto *grade = new QGridLayout(carne);
    grade->setContentsMargins(0, 0, 0, 0);
    TCabecalhoCarne cabecalho;
    // The header is declared outside the lambda and captured by reference because the labels below
    // read it after the call.
    ExecutarAcao(this, [this, &cabecalho] { cabecalho = FCtrl.LerCarne(); });
    // One flag governs both the creation date and the responsible person, so they appear or vanish
    // together.
    const bool mostrarCriacao = !FCtrl.OcultaCriacaoResponsavel();
    struct TLinha {
        QString Rotulo;
        QString Valor;
        bool Visivel;
    };
    const QList<TLinha> linhas{
        {QStringLiteral("Referencial:"), QString::number(cabecalho.Referencial), true},
        {QStringLiteral("Tipo de Carnê :"), cabecalho.TipoCarne, true},
        {QStringLiteral("Situação:"), cabecalho.Situacao, true},
        {QStringLiteral("Aviso Nº:"), QString::number(cabecalho.Aviso), true},
        {QStringLiteral("Criado em:"), cabecalho.Criacao.toString(QStringLiteral("dd/MM/yyyy")), mostrarCriacao},
        {QStringLiteral("Responsável:"), cabecalho.Responsavel, mostrarCriacao},
        {QStringLiteral("Devedor:"), cabecalho.Devedor, true},
    };
    // Counts only the lines shown, two label and value pairs to a grid row. Position 3 lands in
    // row 1, columns 2 and 3. With the two creation lines hidden, "Devedor:" moves from position 6
    // (row 3) to 4 (row 2), leaving no gap.
    int posicao = 0;
    for (const TLinha &linha : linhas) {
        if (!linha.Visivel)
            continue;
        auto *valor = new QLabel(linha.Valor, carne);
        QFont negrito = valor->font();
        negrito.setBold(true);
        valor->setFont(negrito);
        grade->addWidget(new QLabel(linha.Rotulo, carne), posicao / 2, (posicao % 2) * 2);
        grade->addWidget(valor, posicao / 2, (posicao % 2) * 2 + 1);
        ++posicao;
    }
    Conteudo()->addWidget(carne);
    Conteudo()->addWidget(grdParcelas, 1);
    ExecutarAcao(this, [this] { FCtrl.AbrirParcelas(*FParcelas); });
    btnProximo->setEnabled(FParcelas->Ativo() && FParcelas->Quantidade() > 0);
    if (btnProximo->isEnabled())
        grdParcelas->IrParaLinhaOrigem(0);
}

void TfrmLocalizarParcelas::Proximo()
{
    const int linha = loccarneui_Linha(grdParcelas, *FParcelas);
    if (linha < 0)
        return;
    // EscolherParcela receives the data set without a row number, so the set is moved to the
    // chosen row first. This is the last screen, so it ends with accept instead of moving on to
    // another position.
    FParcelas->IrPara(linha);
    FCtrl.EscolherParcela(*FParcelas);
    accept();
}
