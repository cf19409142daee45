/*
 * Looks up debts by person or by inscription and module, and shows them in a grid grouped by
 * debtor. A search has a fresh TDevedor collect the debts and copies them into tbmExtrato, the set
 * that the grid shows and the printout is made from. The copy goes by column position, which holds
 * because the constructor builds tbmExtrato from the fields of the same collector. FormShow closes
 * the window again when the database version is too low.
 */
#include "frmDevedoresSimplesNac.h"

#include "AcaoJanela.h"
#include "AtualizacaoBanco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Devedor.h"
#include "Dialogos.h"
#include "GradeKolt.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "PegarPessoa.h"
#include "RelatorioLayout.h"
#include "ResumoGrade.h"
#include "relDevedoresSimplesNac.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace frmdevedoressimples {

const QString Atencao = QStringLiteral("Atenção");

} // namespace frmdevedoressimples

using namespace frmdevedoressimples;

TfrmDevedoresSimplesNac::TfrmDevedoresSimplesNac(QWidget *pai)
    : TF_Padrao(QStringLiteral("Devedores Optantes pelo Simples Nacional"), pai)
{
    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;

    auto *grupoPesquisa = new QGroupBox(QStringLiteral("Pesquisar por:"), this);
    auto *radios = new QVBoxLayout(grupoPesquisa);
    rdgPesquisa = new QButtonGroup(this);
    for (const QString &texto : {QStringLiteral("Pessoa"), QStringLiteral("Inscrição")}) {
        auto *radio = new QRadioButton(texto, grupoPesquisa);
        // The id is the number of buttons already in the group, so Pessoa gets 0 and Inscrição
        // gets 1. The pages below are added in the same order, because rdgPesquisaClick uses the
        // id as the page index.
        rdgPesquisa->addButton(radio, rdgPesquisa->buttons().size());
        radios->addWidget(radio);
    }
    rdgPesquisa->button(0)->setChecked(true);
    topo->addWidget(grupoPesquisa);

    pgcPesquisa = new QStackedWidget(this);
    auto *paginaPessoa = new QWidget(pgcPesquisa);
    auto *gradePessoa = new QGridLayout(paginaPessoa);
    gradePessoa->addWidget(new QLabel(QStringLiteral("Selecione a Pessoa"), paginaPessoa), 0, 0, 1, 2);
    edtPessoa = new QLineEdit(paginaPessoa);
    edtPessoa->setReadOnly(true);
    btnPessoa = new QPushButton(QStringLiteral("..."), paginaPessoa);
    btnPessoa->setFixedWidth(30);
    gradePessoa->addWidget(edtPessoa, 1, 0);
    gradePessoa->addWidget(btnPessoa, 1, 1);
    gradePessoa->setRowStretch(2, 1);
    pgcPesquisa->addWidget(paginaPessoa);
    auto *paginaInscricao = new QWidget(pgcPesquisa);
    auto *gradeInscricao = new QGridLayout(paginaInscricao);
    gradeInscricao->addWidget(new QLabel(QStringLiteral("Módulo"), paginaInscricao), 0, 0);
    gradeInscricao->addWidget(new QLabel(QStringLiteral("Inscrição"), paginaInscricao), 0, 1);
    lkpModulos = new QComboBox(paginaInscricao);
    edtInscricao = new QLineEdit(paginaInscricao);
    edtInscricao->setMaxLength(20);
    gradeInscricao->addWidget(lkpModulos, 1, 0);
    gradeInscricao->addWidget(edtInscricao, 1, 1);
    gradeInscricao->setRowStretch(2, 1);
    pgcPesquisa->addWidget(paginaInscricao);
    topo->addWidget(pgcPesquisa, 1);

    auto *grupoCondicoes = new QGroupBox(QStringLiteral("Condições:"), this);
    auto *condicoes = new QVBoxLayout(grupoCondicoes);
    chkSomenteDiv = new QCheckBox(QStringLiteral("Somente em Dívida Ativa"), grupoCondicoes);
    chkAdeptoSimples = new QCheckBox(QStringLiteral("Somente optantes do Simples Nacional"), grupoCondicoes);
    chkAdeptoSimples->setChecked(true);
    chkSomenteModulo = new QCheckBox(QStringLiteral("Somente no módulo selecionado"), grupoCondicoes);
    condicoes->addWidget(chkSomenteDiv);
    condicoes->addWidget(chkAdeptoSimples);
    condicoes->addWidget(chkSomenteModulo);
    topo->addWidget(grupoCondicoes);
    layout->addLayout(topo);

    // The result: the collector's fields, grouped by the debtor's name.
    tbmExtrato = std::make_unique<TConjuntoDados>(QStringLiteral("tbmExtrato"));
    {
        // This collector runs no search; it only supplies the column definitions. All its fields
        // are added in their own order, which the copy in btnPesquisarClick relies on. Skipping or
        // reordering one here would put values into the wrong columns.
        TDevedor modelo;
        // The field is taken by value, so the format and caption changed below affect only
        // tbmExtrato.
        for (TCampo campo : modelo.Dividas().Campos()) {
            if (campo.Nome == QLatin1String("Vl_Parcela"))
                campo.FormatoExibicao = QStringLiteral(",0.00");
            if (campo.Nome == QLatin1String("Adepto_Simples"))
                campo.Rotulo = QStringLiteral("Optante do Simples");
            tbmExtrato->AdicionarCampo(campo);
        }
    }
    tbmExtrato->CriarDados();
    grdExtrato = new TGradeKolt(this);
    grdExtrato->setModel(tbmExtrato.get());
    layout->addWidget(grdExtrato, 1);
    // Hidden columns stay in the data: Nome_Devedor is still the column the grid groups by. The
    // model has to be set before this, since the columns to hide are its own.
    for (const char *oculta : {"Devedor", "Nome_Devedor"})
        grdExtrato->setColumnHidden(tbmExtrato->IndiceCampo(QString::fromLatin1(oculta)), true);
    grdExtrato->DefinirPainelAgrupamento(true);
    grdExtrato->AgruparPorColuna(QStringLiteral("Nome_Devedor"));
    grdExtrato->DefinirResumos({TResumoGrade{QStringLiteral("Vl_Parcela"), TTipoResumo::Soma, QStringLiteral(",0.00")}});
    auto *copiar = new QAction(QStringLiteral("Copiar"), grdExtrato);
    // With this policy Qt builds the context menu from the grid's actions, so adding the action is
    // enough to show it.
    grdExtrato->setContextMenuPolicy(Qt::ActionsContextMenu);
    grdExtrato->addAction(copiar);

    auto *rodape = new QHBoxLayout;
    lblPesquisando = new QLabel(QStringLiteral("Pesquisando..."), this);
    lblPesquisando->setVisible(false);
    rodape->addWidget(lblPesquisando);
    rodape->addStretch();
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    btnPesquisar->setDefault(true);
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    rodape->addWidget(btnPesquisar);
    rodape->addWidget(btnImprimir);
    rodape->addWidget(btnFechar);
    layout->addLayout(rodape);
    resize(900, 560);

    // Checking the first radio button by code does not emit idClicked, and the signal is not
    // connected yet. This call brings the page and the module condition in line with the preset.
    rdgPesquisaClick();
    ExecutarAcao(this, [this] { PreencherModulos(); }, windowTitle());

    connect(rdgPesquisa, &QButtonGroup::idClicked, this, [this] { rdgPesquisaClick(); });
    connect(btnPessoa, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnPessoaClick(); }, windowTitle()); });
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnPesquisarClick(); }, windowTitle()); });
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnImprimirClick(); }, windowTitle()); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { FecharJanela(); });
    connect(copiar, &QAction::triggered, this, [this] { Copiar(); });
}

TfrmDevedoresSimplesNac::~TfrmDevedoresSimplesNac()
{
    // The grid is a child widget and is destroyed by the QWidget base, after the member tbmExtrato
    // is gone. Detaching the model here keeps the grid from holding on to a destroyed one.
    grdExtrato->setModel(nullptr);
}

void TfrmDevedoresSimplesNac::FormShow()
{
    TF_Padrao::FormShow();
    // Carries the outcome out of the lambda, so that the closing is arranged after the action has
    // ended.
    bool fechar = false;
    ExecutarAcao(this, [&] {
        // A version of 6 or less closes the window, while 7 lets it stay open.
        if (VersaoBanco(QStringLiteral("PONF"), 0) <= 6) {
            Dialogos().Mensagem(Atencao,
                                QStringLiteral("Este relatório funcionará somente em versões iguais ou superiores \ra "
                                               "7.0.0.0 do módulo Mobiliário!\r\rAtualize o módulo Mobiliário para "
                                               "continuar."),
                                IDialogos::TIcone::Aviso);
            fechar = true;
        }
    }, windowTitle());
    // The zero timer puts the closing off until control is back in the event loop, so the window
    // is not closed while it is still being shown. With this as the context object, Qt drops the
    // call if the window is destroyed first.
    if (fechar)
        QTimer::singleShot(0, this, &TF_Padrao::FecharJanela);
}

void TfrmDevedoresSimplesNac::rdgPesquisaClick()
{
    // The checked id doubles as the page index. The module condition is shown only for an
    // inscription search, the only one that passes it on; hiding the box does not clear its tick.
    const int tipo = rdgPesquisa->checkedId();
    pgcPesquisa->setCurrentIndex(tipo);
    chkSomenteModulo->setVisible(tipo == 1);
}

void TfrmDevedoresSimplesNac::PreencherModulos()
{
    lkpModulos->clear();
    // Pairs a module's name with the table whose presence shows that the database has it. If only
    // IPTU_DADOS_ANUAIS exists, the list offers just IPTU.
    const QList<std::pair<const char *, const char *>> modulos = {
        {"BLQ", "BLQ_CADASTRO"}, {"IPTU", "IPTU_DADOS_ANUAIS"}, {"PONF", "PONF_DADOS_ANUAIS"}};
    for (const auto &[modulo, tabela] : modulos)
        if (ExisteTabela(AliasPadrao, QString::fromLatin1(tabela)))
            lkpModulos->addItem(QString::fromLatin1(modulo));
    // Qt selects the first item added to an empty combo box. Going back to -1 makes the clerk
    // choose, and btnPesquisarClick tests for it.
    lkpModulos->setCurrentIndex(-1);
}

void TfrmDevedoresSimplesNac::btnPessoaClick()
{
    TPegarPessoa pegar;
    pegar.Executar();
    // The code is what the search uses and the name is only shown, so the two are set together. A
    // code of 0 counts as no person chosen.
    idPessoa = pegar.Codigo();
    edtPessoa->setText(pegar.Nome());
}

void TfrmDevedoresSimplesNac::btnPesquisarClick()
{
    const bool porPessoa = rdgPesquisa->checkedId() == 0;
    if (porPessoa && idPessoa == 0) {
        Dialogos().Mensagem(Atencao, QStringLiteral("Selecione uma pessoa clicando no botão sinalizado por \"...\"!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    // Both checks run before the message is shown, so the clerk learns of a missing inscription
    // and a missing module at once.
    if (!porPessoa) {
        QString mensagem;
        if (edtInscricao->text().isEmpty())
            mensagem += QStringLiteral("É necessário digitar uma inscrição, \r");
        if (lkpModulos->currentIndex() < 0)
            mensagem += QStringLiteral("É necessário selecionar um módulo, ") + QStringLiteral("\r");
        // Both texts end in a comma, a space and \r, the three characters cut here. With two texts
        // only the last ending goes, and the first one's stays as the separator. Chopping an empty
        // string leaves it empty, so a complete input passes the test below. A new text must keep
        // the same ending.
        mensagem.chop(3);
        if (!mensagem.isEmpty()) {
            Dialogos().Mensagem(Atencao, QStringLiteral("Não foi possível executar a pesquisa: \r") + mensagem,
                                IDialogos::TIcone::Aviso);
            return;
        }
    }
    lblPesquisando->setVisible(true);
    // The search runs inside this handler and holds up the event loop, so the label has to be
    // drawn now to be seen at all.
    lblPesquisando->repaint();
    // Hides the label when the function is left, whether normally or by an exception from the
    // search.
    const struct TEsconder { QLabel *Rotulo; ~TEsconder() { Rotulo->setVisible(false); } } esconder{lblPesquisando};
    TDevedor coletor;
    // Emptied before the search, so a search that fails leaves no earlier debts under the new
    // criteria.
    tbmExtrato->Esvaziar();
    // The person search takes the active-debt condition as a text, the inscription search as a
    // flag. Both return a reference obtained from coletor, which therefore stays in scope until
    // the copy is done.
    TConjuntoDados &dividas =
        porPessoa ? coletor.getDividas(idPessoa, chkSomenteDiv->isChecked() ? QStringLiteral("KOLT") : QString(),
                                       chkAdeptoSimples->isChecked())
                  : coletor.getDividas(edtInscricao->text(), lkpModulos->currentText(), chkSomenteDiv->isChecked(),
                                       chkAdeptoSimples->isChecked(), chkSomenteModulo->isChecked());
    for (dividas.Primeiro(); !dividas.Fim(); dividas.Proximo()) {
        tbmExtrato->Adicionar();
        // Copies by index, without looking at names; the two sets have the same columns in the
        // same order.
        for (int i = 0; i < dividas.Campos().size(); ++i)
            tbmExtrato->DefinirValor(i, dividas.Valor(i));
        tbmExtrato->Gravar();
    }
    // The copy leaves the last added record current, so the first is made current again for the
    // clerk.
    tbmExtrato->Primeiro();
    // Comes after the copy, when the rows that make up the groups are in place.
    grdExtrato->ExpandirTudo();
    if (tbmExtrato->Vazio())
        Dialogos().Mensagem(Atencao,
                            QStringLiteral("Não há dívidas para a ")
                                + (porPessoa ? QStringLiteral("Pessoa") : QStringLiteral("Inscrição"))
                                + QStringLiteral(" pesquisada!"),
                            IDialogos::TIcone::Aviso);
}

void TfrmDevedoresSimplesNac::btnImprimirClick()
{
    if (tbmExtrato->Vazio()) {
        Dialogos().Mensagem(Atencao, QStringLiteral("Não há dados a serem impressos!"), IDialogos::TIcone::Aviso);
        return;
    }
    // The report is given the set the grid shows, so it prints the last search even if the
    // criteria on the window have been changed since.
    TrelDevedoresSimplesNac relatorio(*tbmExtrato);
    JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
}

void TfrmDevedoresSimplesNac::Copiar()
{
    // An empty result or a grid without a current cell leaves the clipboard as it was.
    if (tbmExtrato->Vazio() || !grdExtrato->currentIndex().isValid())
        return;
    // data() without a role gives the display text, so the cell is copied as the model presents
    // it, and only that one cell.
    QApplication::clipboard()->setText(grdExtrato->currentIndex().data().toString());
}
