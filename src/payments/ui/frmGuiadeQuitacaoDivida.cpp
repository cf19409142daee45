/*
 * Searches the debts or agreement instalments of an inscription, generates one settlement guide
 * from the chosen rows and prints it. FGuia holds the mode, the items found and the defaults,
 * while FLista is a copy for the grid that PreencherLista rebuilds after a search. Grid rows
 * follow the order of FGuia's items, and both the row colour and the selection rely on that. In
 * debt mode a search is followed by an update of the values and a second search that shows them.
 * Problems are raised as ERecusa inside ExecutarAcao, which ends the step in progress.
 */
#include "frmGuiadeQuitacaoDivida.h"

#include "RecusasLote.h"

#include "AcaoJanela.h"
#include "Auditoria.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_Imprime_Rel_Gerado.h"
#include "FormulaGuia.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "GuiaQuitacao.h"
#include "ImagensPadrao.h"
#include "ResponsavelGuia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const QString guiamenu_Dica = QStringLiteral("<Informe a inscrição ou dívida para pesquisa>");

// Fills a combo without setting off its handlers and leaves nothing chosen. The final -1 is needed
// because Qt selects the first item by itself when one is added to an empty combo, which would
// look like a choice the user never made.
void guiamenu_Preencher(QComboBox *combo, const QList<TOpcaoGuia> &opcoes)
{
    const QSignalBlocker quieto(combo);
    combo->clear();
    for (const TOpcaoGuia &opcao : opcoes)
        combo->addItem(opcao.Nome, opcao.Codigo);
    combo->setCurrentIndex(-1);
}

// When a formula list is empty there is nothing to choose in the window:
// the formulas are made in the formula builder.
QString guiamenu_SemFormulas(const QList<const QComboBox *> &combos)
{
    // One empty combo is enough for the hint. The text begins with line breaks because callers
    // append it to a message, and it is empty when each combo has something to choose.
    for (const QComboBox *combo : combos)
        if (combo->count() == 0)
            return QStringLiteral("\r\rNão há fórmula cadastrada para escolher: crie-a em Supervisão > Fórmulas de "
                                  "Cálculo (Construtor de Fórmulas de Cálculo).");
    return QString();
}

} // namespace

// The controls are built first, then the formulas are loaded and debt mode is applied, and the
// signals are connected last. Connected earlier, the initial settings would run the handlers too
// soon.
TfrmGuiadeQuitacaoDivida::TfrmGuiadeQuitacaoDivida(QWidget *pai)
    : TF_Padrao(QStringLiteral("Guias de Quitação (Dívida)"), pai)
    , FLista(std::make_unique<TConjuntoDados>(QStringLiteral("qryLista")))
{
    setObjectName(QStringLiteral("frmGuiadeQuitacaoDivida"));
    AutoSaveGridSettings = false;
    resize(860, 560);

    rbDivida = new QRadioButton(QStringLiteral("Dívida"), this);
    rbParcela = new QRadioButton(QStringLiteral("Parcela de acordo"), this);
    rbDivida->setChecked(true);
    cbOrigem = new QComboBox(this);
    cbOrigem->addItems(TGuiaQuitacaoDivida::Origens());
    cbTipoPesquisa = new QComboBox(this);
    cbTipoPesquisa->addItems({QStringLiteral("Por inscrição"), QStringLiteral("Por dívida")});
    edPesquisa = new QLineEdit(this);
    edPesquisa->setObjectName(QStringLiteral("edPesquisa"));
    edPesquisa->setPlaceholderText(guiamenu_Dica);
    btnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    ImgBotao(btnPesquisar, 7);

    grdLista = new TGradeKolt(this);
    grdLista->setObjectName(QStringLiteral("grdLista"));
    grdLista->setModel(FLista.get());
    grdLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Debts held by an open seizure batch.
    grdLista->DefinirCorLinha([this](int linha) {
        // The row number is used directly as an index into the items. The bound matters between a
        // new search and the refill of the grid, when the old grid may still have more rows than
        // there are items. An invalid QColor leaves the row uncoloured.
        return FGuia.Divida && linha < FGuia.Itens().size() && FGuia.Itens().at(linha).BloqueadaPenhora
                   ? QColor(0xF7, 0xFB, 0xBD)
                   : QColor();
    });

    lblData = new QLabel(QStringLiteral("Data de Atualização"), this);
    dtData = new QDateTimeEdit(this);
    dtData->setObjectName(QStringLiteral("dtData"));
    dtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    PrepararCampoDataVazia(dtData);
    MostrarDataNoCampo(dtData, ServerToday());
    chkTodos = new QCheckBox(QStringLiteral("Gerar guia para &todos os registros quando nenhum selecionado"), this);
    cbFormulaAtualizacao = new QComboBox(this);
    cbFormulaGuia = new QComboBox(this);
    cbLayout = new QComboBox(this);
    pnlResponsavel = new TResponsavelGuia(this);
    pnlResponsavel->setVisible(FGuia.ResponsavelVisivel);
    btnGerar = new QPushButton(QStringLiteral("&Gerar"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ImgBotao(btnGerar, 38);
    ImgBotao(btnFechar, 24);
    lblStatus = new QLabel(this);

    auto *modo = new QHBoxLayout;
    modo->addWidget(rbDivida);
    modo->addWidget(rbParcela);
    modo->addStretch();
    auto *pesquisa = new QHBoxLayout;
    pesquisa->addWidget(new QLabel(QStringLiteral("Origem"), this));
    pesquisa->addWidget(cbOrigem);
    pesquisa->addWidget(cbTipoPesquisa);
    pesquisa->addWidget(edPesquisa, 1);
    pesquisa->addWidget(btnPesquisar);
    auto *configuracao = new QGroupBox(QStringLiteral("Configurar Fórmulas / Layouts"), this);
    auto *formulario = new QFormLayout(configuracao);
    formulario->addRow(QStringLiteral("Fórmula de Atualização"), cbFormulaAtualizacao);
    formulario->addRow(QStringLiteral("Fórmula de Guia"), cbFormulaGuia);
    formulario->addRow(QStringLiteral("Layout de Impressão"), cbLayout);
    auto *data = new QHBoxLayout;
    data->addWidget(lblData);
    data->addWidget(dtData);
    data->addWidget(chkTodos);
    data->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(lblStatus, 1);
    botoes->addWidget(btnGerar);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(modo);
    layout->addLayout(pesquisa);
    layout->addWidget(grdLista, 1);
    layout->addLayout(data);
    layout->addWidget(configuracao);
    layout->addWidget(pnlResponsavel);
    layout->addLayout(botoes);

    guiamenu_Preencher(cbFormulaAtualizacao, TGuiaQuitacaoDivida::FormulasAtualizacao());
    guiamenu_Preencher(cbFormulaGuia, TGuiaQuitacaoDivida::FormulasGuia());
    // Called directly because rbDivida was checked before its signal was connected. It touches the
    // grid, the date, the layouts and the status label, so all of these must exist by now.
    MudarModo(true);

    // The two radio buttons share a parent and exclude each other, so this one signal covers both
    // directions: false means that the instalment mode was chosen.
    connect(rbDivida, &QRadioButton::toggled, this, [this](bool marcado) { MudarModo(marcado); });
    connect(cbTipoPesquisa, &QComboBox::currentIndexChanged, this, [this](int tipo) {
        // Cleared before the limits change, since an inscription of up to 20 characters wouldn't
        // fit the 10 digits allowed for a debt, and neither would its letters.
        edPesquisa->clear();
        // By debt only digits, as many as the largest integer has.
        edPesquisa->setMaxLength(tipo == 1 ? 10 : 20);
        edPesquisa->setValidator(tipo == 1 ? new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edPesquisa)
                                           : nullptr);
    });
    // The handler above runs only when the index changes, so the limit for the initial search by
    // inscription is set here.
    edPesquisa->setMaxLength(20);
    connect(edPesquisa, &QLineEdit::returnPressed, btnPesquisar, &QPushButton::click);
    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmGuiadeQuitacaoDivida::btnPesquisarClick);
    connect(dtData, &QDateTimeEdit::editingFinished, this, &TfrmGuiadeQuitacaoDivida::DataAlterada);
    // Uses activated, which Qt emits for a choice by the user and not for setCurrentIndex.
    // AtualizarDividas can therefore put the default formula back after a failure without starting
    // itself again.
    connect(cbFormulaAtualizacao, &QComboBox::activated, this, [this] { ExecutarAcao(this, [this] { AtualizarDividas(); }); });
    connect(cbLayout, &QComboBox::activated, this, [this] {
        // Headings in the layout list carry negative codes. Taking the selection away makes Codigo
        // return 0, which btnGerarClick reports as a missing layout.
        if (Codigo(cbLayout) < 0)
            cbLayout->setCurrentIndex(-1);   // a heading is no layout
    });
    connect(btnGerar, &QPushButton::clicked, this, &TfrmGuiadeQuitacaoDivida::btnGerarClick);
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
}

TfrmGuiadeQuitacaoDivida::~TfrmGuiadeQuitacaoDivida() = default;

void TfrmGuiadeQuitacaoDivida::FormShow()
{
    TF_Padrao::FormShow();
    // The check clears the flag itself, so showing the window again doesn't repeat the warning.
    if (FValidaFormulas)
        ValidarAtribuicaoConfigs();
}

// Gives 0 when nothing is chosen. Callers test for codes above zero, so an empty combo and a
// heading both count as no choice.
int TfrmGuiadeQuitacaoDivida::Codigo(const QComboBox *combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

// A code of zero or less clears the choice. So does one that isn't in the list, because findData
// then returns -1.
void TfrmGuiadeQuitacaoDivida::Selecionar(QComboBox *combo, int codigo)
{
    combo->setCurrentIndex(codigo > 0 ? combo->findData(codigo) : -1);
}

void TfrmGuiadeQuitacaoDivida::ValidarAtribuicaoConfigs()
{
    FValidaFormulas = false;
    QStringList faltas;
    // Leaves alone a combo that already has a choice, or whose default isn't set. Otherwise it
    // selects the default, or notes it as missing when the list lacks it: with a default of 7 and
    // no item coded 7, the combo stays empty and the item's name goes into the warning.
    const auto aplicar = [&](QComboBox *combo, int padrao, const QString &item) {
        if (combo->currentIndex() >= 0 || padrao <= 0)
            return;
        if (combo->findData(padrao) >= 0)
            Selecionar(combo, padrao);
        else
            faltas.append(item);
    };
    // Agreement instalments aren't updated by formula, so this default matters to debts alone.
    if (FGuia.Divida)
        aplicar(cbFormulaAtualizacao, FGuia.PadraoAtualizacao, QStringLiteral("Fórmula de atualização padrão."));
    aplicar(cbFormulaGuia, FGuia.PadraoGuia, QStringLiteral("Fórmula de guia padrão."));
    aplicar(cbLayout, FGuia.Divida ? FGuia.PadraoLayoutDivida : FGuia.PadraoLayoutParcela,
            QStringLiteral("Layout de impressão padrão."));
    if (!faltas.isEmpty())
        Dialogos().Mensagem(QStringLiteral("Validação de Configurações"),
                            QStringLiteral("Não foi possível determinar a(s) seguinte(s) configuração(ões):\r\r")
                                + faltas.join(QStringLiteral("\r"))
                                + QStringLiteral("\r\rSelecione manualmente em Configurar Fórmulas / Layouts."),
                            IDialogos::TIcone::Aviso);
}

// Starts the window afresh for the other kind of record. The mode is stored first because
// PreencherLista picks the columns and the item fields by it.
void TfrmGuiadeQuitacaoDivida::MudarModo(bool divida)
{
    FGuia.Divida = divida;
    cbFormulaAtualizacao->setEnabled(divida);
    cbOrigem->setCurrentIndex(0);
    cbTipoPesquisa->setCurrentIndex(0);
    edPesquisa->clear();
    lblData->setText(divida ? QStringLiteral("Data de Atualização") : QStringLiteral("Data de Vencimento"));
    MostrarDataNoCampo(dtData, ServerToday());
    // An empty search replaces the items of the previous mode before the grid is rebuilt;
    // otherwise debts would be written into the columns of instalments, or the reverse.
    FGuia.Pesquisar(QString(), 0);
    PreencherLista();
    LerLayouts();
    // LerLayouts keeps the layout that was chosen, but each mode has its own default, so the
    // default takes its place here. A mode without a default ends with no layout chosen.
    Selecionar(cbLayout, divida ? FGuia.PadraoLayoutDivida : FGuia.PadraoLayoutParcela);
    AtualizarStatus();
}

void TfrmGuiadeQuitacaoDivida::LerLayouts()
{
    // Remembered by code and not by position, because a fresh reading may bring the layouts in
    // another order. If the code is no longer there, nothing is chosen.
    const int atual = Codigo(cbLayout);
    guiamenu_Preencher(cbLayout, FGuia.Layouts());
    if (atual > 0)
        Selecionar(cbLayout, atual);
}

void TfrmGuiadeQuitacaoDivida::PreencherLista()
{
    // The two modes have different columns, so the dataset is closed and its fields removed before
    // the new ones are declared. CriarDados has to come after the last field and before the first
    // row.
    FLista->Fechar();
    FLista->RemoverCampos();
    const auto campo = [&](const QString &nome, QMetaType::Type tipo, const QString &rotulo) {
        TCampo novo = NovoCampo(nome, tipo, rotulo);
        if (tipo == QMetaType::Double)
            novo.FormatoExibicao = QStringLiteral(",0.00");
        FLista->AdicionarCampo(novo);
    };
    if (FGuia.Divida) {
        campo(QStringLiteral("D000"), QMetaType::Int, QStringLiteral("Ref. Dívida"));
        campo(QStringLiteral("D001"), QMetaType::QString, QStringLiteral("Origem"));
        campo(QStringLiteral("D004"), QMetaType::QString, QStringLiteral("Ano de Cobrança"));
        campo(QStringLiteral("D009"), QMetaType::Double, QStringLiteral("Valor"));
        campo(QStringLiteral("D010"), QMetaType::Double, QStringLiteral("Valor Atualizado"));
    } else {
        campo(QStringLiteral("REFERENCIAL_CARNE"), QMetaType::Int, QStringLiteral("Ref. Carnê"));
        campo(QStringLiteral("REFERENCIAL"), QMetaType::Int, QStringLiteral("Ref. Parcela"));
        campo(QStringLiteral("PARCELA"), QMetaType::Int, QStringLiteral("N° da Parcela"));
        campo(QStringLiteral("VENCIMENTO"), QMetaType::QDate, QStringLiteral("Vencimento"));
        campo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor"));
    }
    FLista->CriarDados();
    // Rows must keep the order of the items and leave none out, since the row colour and
    // FGuia.Escolhidos work with row numbers.
    for (const TItemGuiaDivida &item : FGuia.Itens()) {
        FLista->Adicionar();
        if (FGuia.Divida) {
            FLista->DefinirValor(QStringLiteral("D000"), item.Referencial);
            FLista->DefinirValor(QStringLiteral("D001"), item.Origem);
            FLista->DefinirValor(QStringLiteral("D004"), item.AnoCobranca);
            FLista->DefinirValor(QStringLiteral("D009"), item.Valor);
            FLista->DefinirValor(QStringLiteral("D010"), item.ValorAtualizado);
        } else {
            FLista->DefinirValor(QStringLiteral("REFERENCIAL_CARNE"), item.RefCarne);
            FLista->DefinirValor(QStringLiteral("REFERENCIAL"), item.Referencial);
            FLista->DefinirValor(QStringLiteral("PARCELA"), item.Parcela);
            FLista->DefinirValor(QStringLiteral("VENCIMENTO"), item.Vencimento);
            FLista->DefinirValor(QStringLiteral("VALOR"), item.Valor);
        }
        FLista->Gravar();
    }
    FLista->Primeiro();
    // The totals name columns that exist in one mode only, so they are set again with each fill.
    if (FGuia.Divida)
        grdLista->DefinirResumos({{QStringLiteral("D000"), TTipoResumo::Contagem, QStringLiteral("Qtde: 0"), true, false},
                                  {QStringLiteral("D009"), TTipoResumo::Soma, QStringLiteral("R$ ,0.00"), true, false},
                                  {QStringLiteral("D010"), TTipoResumo::Soma, QStringLiteral("R$ ,0.00"), true, false}});
    else
        grdLista->DefinirResumos({{QStringLiteral("VALOR"), TTipoResumo::Soma, QStringLiteral("R$ ,0.00"), true, false}});
    // This runs at each fill, and the unique connection keeps one change of selection from calling
    // AtualizarStatus several times. Qt can only check that for a member function, so a lambda
    // wouldn't do here.
    connect(grdLista->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmGuiadeQuitacaoDivida::AtualizarStatus, Qt::UniqueConnection);
    AtualizarStatus();
}

void TfrmGuiadeQuitacaoDivida::AtualizarStatus()
{
    // The inscription kept by FGuia tells whether there is a search at all; the number of rows
    // wouldn't distinguish that from a search with nothing selected.
    if (FGuia.Inscricao().isEmpty()) {
        lblStatus->setText(QStringLiteral("Não há pesquisa realizada"));
        return;
    }
    const int selecionados = grdLista->selectionModel() ? int(grdLista->LinhasSelecionadasOrigem().size()) : 0;
    lblStatus->setText(selecionados == 0   ? QStringLiteral("Nenhum registro selecionado")
                       : selecionados == 1 ? QStringLiteral("1 registro selecionado")
                                           : QStringLiteral("%1 registros selecionados").arg(selecionados));
}

void TfrmGuiadeQuitacaoDivida::btnPesquisarClick()
{
    ExecutarAcao(this, [&] {
        // The person chosen belongs to the previous search and must not pass to the guide of
        // another inscription.
        pnlResponsavel->Limpar();
        const bool porDivida = cbTipoPesquisa->currentIndex() == 1;
        const QString palavra = porDivida ? QStringLiteral("Dívida") : QStringLiteral("Inscrição");
        const QString titulo = QStringLiteral("Pesquisa de ") + palavra;
        const QString texto = edPesquisa->text().trimmed();
        if (texto.isEmpty()) {
            edPesquisa->setFocus();
            throw ERecusa(titulo, palavra + QStringLiteral(" não informada para pesquisa!\rInforme uma ") + palavra
                                      + QStringLiteral(" para pesquisar."));
        }
        // The search itself goes by inscription, so a debt number is first turned into the
        // inscription it belongs to. The field accepts ten digits, but a number above 2147483647
        // doesn't fit an int and toInt gives 0 for it.
        const QString inscricao = porDivida ? TGuiaQuitacaoDivida::InscricaoDaDivida(texto.toInt()) : texto;
        const bool achou = FGuia.Pesquisar(inscricao, cbOrigem->currentIndex());
        // The grid is refilled before the refusal, so that a search that finds nothing doesn't
        // leave the previous results on screen.
        PreencherLista();
        if (!achou)
            throw ERecusa(titulo, palavra + QStringLiteral(" informada não encontrada!"));
        if (FGuia.Divida)
            AtualizarDividas();
    });
}

// Shared by the search, the change of date and the choice of a formula. It returns quietly in
// instalment mode or with no items, so those callers needn't check first.
void TfrmGuiadeQuitacaoDivida::AtualizarDividas()
{
    if (!FGuia.Divida || FGuia.Itens().isEmpty())
        return;
    const int formula = Codigo(cbFormulaAtualizacao);
    // This warns and returns instead of throwing, so the debts found stay listed with the values
    // they had.
    if (formula <= 0) {
        Dialogos().Mensagem(QStringLiteral("Atualização de Dívidas"),
                            QStringLiteral("Não há fórmula válida selecionada\rpara a atualização de dívida.\rSelecione "
                                           "uma fórmula de atualização\rem Configurar Fórmulas / Layouts")
                                + guiamenu_SemFormulas({cbFormulaAtualizacao}),
                            IDialogos::TIcone::Aviso);
        return;
    }
    try {
        FGuia.AtualizarDividas(formula, DataDoCampo(dtData));
    } catch (const EKoltErro &erro) {
        // Goes back to the default formula so that the one that failed isn't used again at the
        // next change of date. The error is raised again under a title of its own, and the second
        // search below doesn't take place.
        Selecionar(cbFormulaAtualizacao, FGuia.PadraoAtualizacao);
        throw ERecusa(QStringLiteral("Atualização de Dívida"),
                      QStringLiteral("Ocorreu o seguinte erro ao atualizar as dívidas com a fórmula selecionada:\r\r")
                          + erro.Mensagem());
    }
    // Shows the values brought up to date.
    FGuia.Pesquisar(FGuia.Inscricao(), cbOrigem->currentIndex());
    PreencherLista();
}

void TfrmGuiadeQuitacaoDivida::DataAlterada()
{
    ExecutarAcao(this, [&] {
        // An empty text means the date is accepted. A refused one is replaced by the server's date
        // before the exception, so the field doesn't keep it, and the debts aren't updated.
        const QString recusa = FGuia.RecusaData(DataDoCampo(dtData));
        if (!recusa.isEmpty()) {
            MostrarDataNoCampo(dtData, ServerToday());
            throw ERecusa(QStringLiteral("Validar Data"), recusa);
        }
        AtualizarDividas();
    });
}

// Checks the selection and the settings, looks for blocks, generates the guide and prints it, in
// that order. Each check ends the action before anything is generated.
void TfrmGuiadeQuitacaoDivida::btnGerarClick()
{
    // Keeps the selection from changing during the run. The grid is enabled again after
    // ExecutarAcao and not inside it, so the early return for blocked debts passes there too.
    grdLista->setEnabled(false);
    ExecutarAcao(this, [&] {
        const QList<int> linhas = grdLista->LinhasSelecionadasOrigem();
        // Selected rows win over the check box: with the box ticked and 2 rows selected, the guide
        // takes those 2; with none selected it takes them all.
        const bool todos = chkTodos->isChecked() && linhas.isEmpty();
        // The test for items keeps this refusal from hiding the next one: with an empty list the
        // user is told to search, not to select.
        if (!chkTodos->isChecked() && linhas.isEmpty() && !FGuia.Itens().isEmpty())
            throw ERecusa(QStringLiteral("Validar Seleção"),
                          QStringLiteral("É necessário selecionar ao menos um registro para gerar a guia."));
        if (FGuia.Itens().isEmpty())
            throw ERecusa(QStringLiteral("Validar Geração de Guia"),
                          QStringLiteral("Pesquise uma inscrição ou dívida para gerar guia!"));
        // Missing settings are gathered so that one message names them all. The formulas among
        // them are also kept as combos, so that the message can add where to create formulas when
        // a list is empty.
        QString faltas;
        QList<const QComboBox *> formulasFaltando;
        if (FGuia.Divida && Codigo(cbFormulaAtualizacao) <= 0) {
            faltas += QStringLiteral("\rFórmula de Atualização.");
            formulasFaltando.append(cbFormulaAtualizacao);
        }
        if (FGuia.Divida && Codigo(cbFormulaGuia) <= 0) {
            faltas += QStringLiteral("\rFórmula de Guia.");
            formulasFaltando.append(cbFormulaGuia);
        }
        // Required in both modes, because the guide is printed as soon as it has been generated.
        if (Codigo(cbLayout) <= 0)
            faltas += QStringLiteral("\rLayout de Impressão.");
        if (!faltas.isEmpty())
            throw ERecusa(QStringLiteral("Validação de Geração de Guia"),
                          QStringLiteral("Para gerar a guia de quitação,\rfalta o preenchimento do(s) item(ns):\r") + faltas
                              + QStringLiteral("\r\rSelecione-os em Configurar Fórmulas / Layouts.")
                              + guiamenu_SemFormulas(formulasFaltando));
        const QList<TItemGuiaDivida> itens = FGuia.Escolhidos(linhas, todos);
        const QList<TBloqueioGuia> bloqueios = FGuia.Bloqueios(itens, todos);
        // One blocked debt stops the whole guide; the rows without a block aren't generated on
        // their own.
        if (!bloqueios.isEmpty()) {
            MostrarRecusasComAviso(RecusasDosBloqueios(bloqueios), QStringLiteral("Validação de Guia"),
                                      QStringLiteral("As seguintes dívidas impedem a geração de guia"));
            return;
        }
        // The first origin in the list stands for the module IPTU whatever its caption says. The
        // others pass their own text, so the list must keep that entry first.
        const QString modulo = cbOrigem->currentIndex() == 0 ? QStringLiteral("IPTU") : cbOrigem->currentText();
        try {
            FGuiaGerada = FGuia.Gerar(itens, Codigo(cbFormulaGuia), modulo, DataDoCampo(dtData), pnlResponsavel->Pessoa());
        } catch (const ERecusa &erro) {
            // The title is the only sign that the formula was at fault, so this text has to match
            // the one used where the error is raised. Other refusals leave the chosen formula
            // alone, and all of them are passed on.
            if (erro.Titulo() == QLatin1String("Erro ao executar fórmula"))
                Selecionar(cbFormulaGuia, FGuia.PadraoGuia);
            throw;
        }
        // The guide already exists at this point. A failure from here on concerns the printing
        // alone and doesn't undo it.
        Imprimir(FGuiaGerada, Codigo(cbLayout));
    });
    grdLista->setEnabled(true);
}

void TfrmGuiadeQuitacaoDivida::Imprimir(int guia, int layout)
{
    try {
        // Owns the datasets, while the list below holds plain pointers to them, so it must stay
        // alive until ImprimeRel has returned.
        TDadosGuia dados = AbrirDadosGuia(guia);
        QList<TConjuntoDados *> conjuntos{dados.Detalhes.get(), dados.Dados.get()};
        // When nothing was printed, the guide isn't recorded as printed, no audit entry is written
        // and the layouts aren't read again.
        if (!ImprimeRel(layout, conjuntos, mdVisualizar, 0, -1, 1, QString(), 0, 2))
            return;
        RegistrarImpressaoGuia(guia, TImpressaoGuia::Escolhida, false, {});
        // Cut to 255 characters after the guide number is put in, so the limit holds for the final
        // text.
        AuditarNoPrograma(QStringLiteral("Imprimiu a guia de quitação de referencial [%1]. Formulário: Guia de "
                                         "Quitação(Dívida)")
                              .arg(guia)
                              .left(255));
        // Reads the layouts again after printing and keeps the one chosen, if it is still in the
        // list.
        LerLayouts();
    } catch (const EKoltErro &erro) {
        // Raised again with a title about printing, so the user can tell this from a failure to
        // generate the guide.
        throw ERecusa(QStringLiteral("Erro de impressão de guia"),
                      QStringLiteral("Ocorreu o seguinte erro ao imprimir a guia de quitação gerada:\r\r") + erro.Mensagem());
    }
}
