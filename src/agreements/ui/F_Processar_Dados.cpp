/*
 * Runs a two-page modal wizard that turns debts into a payment agreement, or simulates one.
 * TProcessarDados holds the data and the rules. The widgets feed it the clerk's choices and are
 * then redrawn from what it answers. Both pages are built in the constructor, since code for the
 * debt page already reads widgets of the instalment page. ProximoPasso moves from the debts to the
 * instalments, Voltar moves back, and Salvar ends the dialog as accepted. FAplicando marks changes
 * made by the program so that the grid handlers ignore them, and FFechando marks a close that is
 * already decided so that closeEvent does not ask about it.
 */
#include "F_Processar_Dados.h"

#include "AcaoJanela.h"
#include "CabecalhoBandas.h"
#include "Configuracao.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_Padrao.h"
#include "FuncoesDatas.h"
#include "Fabricas.h"
#include "FuncoesTexto.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "MenuPrevisaoDivida.h"
#include "PerguntasAcordo.h"
#include "PegarPessoa.h"
#include "ProcessarDados.h"
#include "ResumoGrade.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleValidator>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace fProcessarDados {

// The schedule's number and weekday are never typed; the due date and the
// value keep the grid's own editors (the rules undo a value the clerk may
// not change).
class TSomenteLeitura : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // With a null editor the view has nothing to open, so the cell stays as it is even though the
    // grid's edit triggers remain on for its other columns.
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }
};

// The money columns of the debt grid, summed in its footer.
const QStringList ColunasDinheiro = {QStringLiteral("D009"), QStringLiteral("D034"), QStringLiteral("D035"),
                                     QStringLiteral("D036"), QStringLiteral("D010"), QStringLiteral("VALORATUALCALC"),
                                     QStringLiteral("D042"), QStringLiteral("ADITAMENTOS")};

// Builds one sum per field, in the order given. An empty list gives an empty result, so a grid
// without any of the fields simply gets no sums.
QList<TResumoGrade> Somas(const QStringList &campos)
{
    QList<TResumoGrade> resumos;
    for (const QString &campo : campos) {
        TResumoGrade resumo;
        resumo.Campo = campo;
        resumo.Tipo = TTipoResumo::Soma;
        resumo.Formato = QStringLiteral(",0.00");
        resumos.append(resumo);
    }
    return resumos;
}

// The band stands over the debt's reference and values, the first columns,
// so that its caption is read without scrolling.
QStringList CamposDaBanda(const TConjuntoDados &dados)
{
    // Hidden fields are skipped before the name is tested, so the list ends at VALORATUALCALC only
    // when that field is visible; otherwise it takes in every visible field. With D009, D010,
    // VALORATUALCALC and D042 visible in that order, the band covers the first three.
    QStringList campos;
    for (const TCampo &campo : dados.Campos()) {
        if (!campo.Visivel)
            continue;
        campos.append(campo.Nome);
        if (campo.Nome.compare(QStringLiteral("VALORATUALCALC"), Qt::CaseInsensitive) == 0)
            break;
    }
    return campos;
}

// A simulation's date and whether it brings back the agreements in force,
// asked before the wizard is made; a cancelled date gives up (EAbortado).
std::optional<TAberturaSimulacao> AberturaSimulacao(bool simulacao)
{
    // An empty optional is how TProcessarDados is told that this is not a simulation, so nothing
    // is asked in that case.
    if (!simulacao)
        return std::nullopt;
    TAberturaSimulacao abertura;
    // The server's date is the one first offered in the dialog, not the workstation's clock.
    abertura.Data = ServerToday();
    if (!Dialogos().InputDate(QStringLiteral("Data"), QStringLiteral("Seleciona a data da Simulação"), abertura.Data,
                              IDialogos::csPopup))
        throw EAbortado(QStringLiteral("Simulação cancelada."));
    abertura.ComAcordosAtivos =
        Dialogos().Pergunta(QStringLiteral("Simulação de Acordo"),
                            QStringLiteral("Deseja simular com as dívidas que estão atualmente em acordo ativo?"));
    return abertura;
}

} // namespace fProcessarDados

// The questions of a simulation are asked in the initialiser list, before any widget exists. If
// the clerk gives up, EAbortado leaves the constructor, no window is shown, and Executar turns the
// exception into a plain false.
TF_Processar_Dados::TF_Processar_Dados(QWidget *dono, int divida, bool refazer, int atuaRefaz, bool simulacao)
    : QDialog(dono)
    , FAssistente(std::make_unique<TProcessarDados>(divida, refazer, atuaRefaz,
                                                    fProcessarDados::AberturaSimulacao(simulacao)))
{
    setObjectName(QStringLiteral("TF_Processar_Dados"));
    setWindowTitle(FAssistente->Titulo());
    setModal(true);
    resize(980, 620);
    // The menu has to exist before the pages are built, because MontarPaginaParcelas hangs its
    // AntesDeImprimir hook on it.
    MenuImpressao = new TMenuPrevisaoDivida(this, *FAssistente);
    auto *layout = new QVBoxLayout(this);
    FPaginas = new QStackedWidget(this);
    layout->addWidget(FPaginas);
    auto *tabDivida = new QWidget(FPaginas);
    auto *tabParcelas = new QWidget(FPaginas);
    FPaginas->addWidget(tabDivida);
    FPaginas->addWidget(tabParcelas);
    MontarPaginaDividas(tabDivida);
    MontarPaginaParcelas(tabParcelas);
    // The kept layout is applied once the grid has its model and bands. closeEvent writes it back
    // under the same file and section name, so the two calls must stay in step.
    grdDividas->CarregarLayout(ArquivoLayout(), QStringLiteral("grdDividas"));
    MostrarDividas();
    MostrarAvisoAtualizacao();
}

// The debt updater's refusal while the debts were brought up to date: the
// list stands with the values it had.
void TF_Processar_Dados::MostrarAvisoAtualizacao()
{
    // An empty text means there is nothing to tell. The check is made after opening and after each
    // regrouping, the two moments when this window has the debts listed.
    const QString aviso = FAssistente->TomarAviso();
    if (!aviso.isEmpty())
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"), aviso, IDialogos::TIcone::Aviso);
}

// Defined here, where ProcessarDados.h is included, because deleting the owned TProcessarDados
// needs its complete type.
TF_Processar_Dados::~TF_Processar_Dados() = default;

// Opens the wizard and returns true only when the agreement was saved. When the caller passes a
// list, it is filled on success and emptied when the wizard ends unsaved. If the simulation's date
// was cancelled, the function returns earlier and leaves that list untouched.
bool TF_Processar_Dados::Executar(QWidget *dono, int divida, TModoAcordoNovo modo, int atuaRefaz, QStringList *dividas)
{
    std::unique_ptr<TF_Processar_Dados> janela;
    try {
        janela = std::make_unique<TF_Processar_Dados>(dono, divida, modo == TModoAcordoNovo::Refazer, atuaRefaz,
                                                      modo == TModoAcordoNovo::Simulacao);
    } catch (const EAbortado &) {
        return false;
    }
    const bool salvo = janela->exec() == QDialog::Accepted;
    // The list is copied out while the window still exists, since it belongs to the assistant,
    // which is destroyed with the window on return.
    if (dividas != nullptr)
        *dividas = salvo ? janela->ListadeDividas() : QStringList();
    return salvo;
}

QStringList TF_Processar_Dados::ListadeDividas() const
{
    return FAssistente->ListadeDividas();
}

QString TF_Processar_Dados::ArquivoLayout() const
{
    return QDir(PastaConfiguracoesModulo()).filePath(QStringLiteral("AcorDiv.ini"));
}

// ---- The debt page

void TF_Processar_Dados::MontarPaginaDividas(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    Panel2 = new QGroupBox(QStringLiteral("Agrupar Acordos:"), pagina);
    auto *grupo = new QHBoxLayout(Panel2);
    RadioButton1 = new QRadioButton(QStringLiteral("Por Inscrição"), Panel2);
    RadioButton2 = new QRadioButton(QStringLiteral("Por Devedor"), Panel2);
    RadioButton1->setChecked(true);
    grupo->addWidget(RadioButton1);
    grupo->addWidget(RadioButton2);
    grupo->addStretch();
    Panel2->setVisible(FAssistente->AgruparPorDevedorVisivel());
    layout->addWidget(Panel2);

    sttDividas = new QLabel(pagina);
    sttDividas->setAutoFillBackground(true);
    layout->addWidget(sttDividas);

    // How the debts are picked, where the clerk picks them; when every debt
    // goes in, the grid's band says so instead.
    lblComoEscolher = new QLabel(QStringLiteral("Clique em cada dívida que entra no acordo (um novo clique a retira) "
                                                "e depois em \"Próximo Passo\"."),
                                 pagina);
    lblComoEscolher->setObjectName(QStringLiteral("lblComoEscolher"));
    lblComoEscolher->setWordWrap(true);
    lblComoEscolher->setVisible(!FAssistente->TodasDividas());
    layout->addWidget(lblComoEscolher);

    grdDividas = new TGradeKolt(pagina);
    grdDividas->setObjectName(QStringLiteral("grdDividas"));
    grdDividas->setModel(&FAssistente->Dividas());
    grdDividas->setSelectionBehavior(QAbstractItemView::SelectRows);
    // When every debt goes in there is nothing to choose, so selection is turned off and clicks
    // cannot alter the assistant's set. Otherwise each click toggles one row without dropping the
    // others.
    grdDividas->setSelectionMode(FAssistente->TodasDividas() ? QAbstractItemView::NoSelection
                                                             : QAbstractItemView::MultiSelection);
    grdDividas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grdDividas, 1);
    // With selection off no row would look chosen, so each one is painted in a light shade of the
    // highlight colour. The palette is read at paint time, so a change of theme is followed.
    if (FAssistente->TodasDividas())
        grdDividas->DefinirCorLinha([this](int) { return palette().color(QPalette::Highlight).lighter(160); });
    connect(grdDividas->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selecionadas, const QItemSelection &desfeitas) {
                // The handler starts from the assistant's present list and applies only the
                // difference the signal reports. Debts are therefore kept in the order they were
                // picked: choosing 12, then 7, then clicking 12 again gives 12, then 12 and 7,
                // then 7 alone.
                QList<int> escolhidas = FAssistente->Selecionadas();
                TConjuntoDados &dados = FAssistente->Dividas();
                const int coluna = dados.IndiceCampo(QStringLiteral("D000"));
                // The grid may show its rows in another order than the dataset, so the view's
                // index is mapped to the source row before D000 is read there.
                auto divida = [&](const QModelIndex &i) {
                    return dados.data(dados.index(grdDividas->IndiceOrigem(i).row(), coluna), Qt::EditRole).toInt();
                };
                // A selected row arrives as one index per cell. Looking at column 0 alone counts
                // each row once.
                for (const QModelIndex &i : desfeitas.indexes())
                    if (i.column() == 0)
                        escolhidas.removeAll(divida(i));
                for (const QModelIndex &i : selecionadas.indexes())
                    if (i.column() == 0 && !escolhidas.contains(divida(i)))
                        escolhidas.append(divida(i));
                FAssistente->Selecionar(escolhidas);
            });

    // Regroups the debts and rebuilds what depends on them. The band is redrawn last because its
    // caption and its fields come from the filtered list. If the filter throws, the remaining
    // steps are skipped and the selection and the band stay as they were.
    auto agrupar = [this] {
        ExecutarAcao(this, [this] {
            FAssistente->FiltrarDividas(RadioButton2->isChecked());
            MostrarAvisoAtualizacao();
            grdDividas->clearSelection();
            AtualizarBandaDividas();
        });
    };
    // The clicked signal is used rather than toggled, which would fire for both buttons of the
    // pair at each change and filter the debts twice.
    connect(RadioButton1, &QRadioButton::clicked, this, agrupar);
    connect(RadioButton2, &QRadioButton::clicked, this, agrupar);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnImprimirDividas = new QPushButton(QStringLiteral("&Imprimir"), pagina);
    ImgBotao(btnImprimirDividas, 32);
    botoes->addWidget(btnImprimirDividas);
    connect(btnImprimirDividas, &QPushButton::clicked, this, &TF_Processar_Dados::btnImprimirClick);
    btnProximo = new QPushButton(QStringLiteral("Próxim&o Passo"), pagina);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), pagina);
    ImgBotao(btnProximo, 7);
    ImgBotao(btnFechar, 24);
    botoes->addWidget(btnProximo);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    connect(btnProximo, &QPushButton::clicked, this, &TF_Processar_Dados::ProximoPasso);
    connect(btnFechar, &QPushButton::clicked, this, &TF_Processar_Dados::Fechar);
    // The band needs the grid and its model, so it is drawn only at the end of the page's
    // construction.
    AtualizarBandaDividas();
}

// Redraws the band's caption and colour and the footer sums from the assistant's present state. It
// can be called again at any time: without a warning the caption goes back to "Dívidas" and the
// text to the window's own colour.
void TF_Processar_Dados::AtualizarBandaDividas()
{
    const QString aviso = FAssistente->AvisoTodasDividas();
    grdDividas->DefinirBandas({{aviso.isEmpty() ? QStringLiteral("Dívidas") : aviso,
                                fProcessarDados::CamposDaBanda(FAssistente->Dividas())}});
    // The header is fetched after the bands are defined and may be null. Both text roles get the
    // same colour, so the caption turns red whichever of the two it is painted with.
    if (TCabecalhoBandas *bandas = grdDividas->CabecalhoDeBandas()) {
        QPalette cores = bandas->palette();
        cores.setColor(QPalette::WindowText, aviso.isEmpty() ? palette().color(QPalette::WindowText) : QColor(Qt::red));
        cores.setColor(QPalette::ButtonText, cores.color(QPalette::WindowText));
        bandas->setPalette(cores);
    }
    QStringList somas;
    // A negative index means the dataset has no such field, and asking for its sum would name a
    // column the grid does not have.
    for (const QString &campo : fProcessarDados::ColunasDinheiro)
        if (FAssistente->Dividas().IndiceCampo(campo) >= 0)
            somas.append(campo);
    grdDividas->DefinirResumos(fProcessarDados::Somas(somas));
}

void TF_Processar_Dados::MostrarDividas()
{
    FPaginas->setCurrentIndex(0);
    sttDividas->setText(FAssistente->SituacaoAjuizamento());
    QPalette cores = sttDividas->palette();
    cores.setColor(QPalette::Window, QColor(FAssistente->CorSituacao()));
    // The situation's colour is the label's background, so the text is set to match: white on red,
    // black on any other colour.
    cores.setColor(QPalette::WindowText, FAssistente->CorSituacao() == u"red" ? QColor(Qt::white) : QColor(Qt::black));
    sttDividas->setPalette(cores);
    // The focus goes where the clerk has something to do: straight to the next step when every
    // debt goes in, otherwise to the grid to pick from.
    if (FAssistente->TodasDividas())
        btnProximo->setFocus();
    else
        grdDividas->setFocus();
}

// Hands the formula choice to the assistant and lets it try the step. True shows the instalments;
// false lists the debts that stand in the way and stays on this page. A refusal thrown as an
// exception is shown by ExecutarAcao as a warning.
void TF_Processar_Dados::ProximoPasso()
{
    ExecutarAcao(
        this,
        [this] {
            // The choice is passed again on each attempt, because these widgets sit on the other
            // page and may have been changed before the clerk came back with "Voltar".
            FAssistente->DefinirUsarFormula(cbx_Formulas->isChecked());
            if (cbx_Formulas->isChecked() && lk_Formula->currentIndex() >= 0)
                FAssistente->DefinirFormula(lk_Formula->currentData().toInt());
            // A refusal for a missing formula ticks "Usar Fórmula" too.
            const auto marcarFormula = qScopeGuard([this] { cbx_Formulas->setChecked(FAssistente->UsarFormula()); });
            if (FAssistente->ProximoPasso())
                MostrarParcelas();
            else
                MostrarImpedimentos(FAssistente->Impedimentos(),
                                    QStringLiteral("As seguintes dívidas impedem a realização de acordo"));
        },
        QString(), IDialogos::TIcone::Aviso);
}

void TF_Processar_Dados::Fechar()
{
    // Set before the dialog is rejected, so that closeEvent takes the close as decided and does
    // not ask about unsaved changes.
    FFechando = true;
    reject();
}

// ---- The instalment page

void TF_Processar_Dados::MontarPaginaParcelas(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    sttParcelas = new QLabel(pagina);
    sttParcelas->setAutoFillBackground(true);
    layout->addWidget(sttParcelas);

    auto *cabecalho = new QHBoxLayout;
    lblSimula = new QLabel(QStringLiteral("Simular para:"), pagina);
    datHoje = new QDateEdit(FAssistente->DataCalculo().date(), pagina);
    datHoje->setReadOnly(true);
    datHoje->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    lblSimula->setVisible(FAssistente->Simulacao());
    datHoje->setVisible(FAssistente->Simulacao());
    cabecalho->addWidget(lblSimula);
    cabecalho->addWidget(datHoje);
    cbx_Formulas = new QCheckBox(QStringLiteral("Usar Fórmula"), pagina);
    cbx_Formulas->setEnabled(FAssistente->FormulasDisponiveis());
    cbx_Formulas->setChecked(FAssistente->UsarFormula());
    lk_Formula = new QComboBox(pagina);
    TConjuntoDados &formulas = FAssistente->Formulas();
    // Both combos are filled before their signals are connected further down, so filling them does
    // not overwrite the assistant's formula and carnê type with the first item of the list.
    for (formulas.Primeiro(); !formulas.Fim(); formulas.Proximo())
        lk_Formula->addItem(formulas.Valor(QStringLiteral("NOME")).toString().trimmed(),
                            formulas.Valor(QStringLiteral("CODIGO")));
    // When the assistant's code is not in the list, findData gives -1 and the combo is left blank.
    lk_Formula->setCurrentIndex(lk_Formula->findData(FAssistente->Formula()));
    lk_Formula->setEnabled(cbx_Formulas->isChecked());
    lk_TipoCarne = new QComboBox(pagina);
    TConjuntoDados &tipos = FAssistente->TiposCarne();
    for (tipos.Primeiro(); !tipos.Fim(); tipos.Proximo())
        lk_TipoCarne->addItem(tipos.Valor(QStringLiteral("DESCRICAO")).toString().trimmed(),
                              tipos.Valor(QStringLiteral("REFERENCIAL")));
    lk_TipoCarne->setCurrentIndex(lk_TipoCarne->findData(FAssistente->TipoCarne()));
    cabecalho->addWidget(cbx_Formulas);
    cabecalho->addWidget(lk_Formula, 1);
    cabecalho->addWidget(new QLabel(QStringLiteral("Tipo de Carnê:"), pagina));
    cabecalho->addWidget(lk_TipoCarne, 1);
    cabecalho->addWidget(new QLabel(QStringLiteral("Desconto:"), pagina));
    Ed_Desconto = new QLineEdit(pagina);
    // Accepts amounts from 0 to 1e12 with two decimals, written the Brazilian way, such as 150,25.
    // Standard notation keeps out exponents such as 1e5. SairDoDesconto must read the text with
    // the same locale.
    auto *dinheiro = new QDoubleValidator(0, 1e12, 2, Ed_Desconto);
    dinheiro->setLocale(LocaleBrasil());
    dinheiro->setNotation(QDoubleValidator::StandardNotation);
    Ed_Desconto->setValidator(dinheiro);
    Ed_Desconto->setEnabled(FAssistente->DescontoHabilitado());
    Ed_Desconto->installEventFilter(this);
    cabecalho->addWidget(Ed_Desconto);
    layout->addLayout(cabecalho);

    // Unticking clears the combo, whose own handler ignores index -1, so the formula's code is not
    // overwritten. Ticking with no formula chosen picks the first one, and that change reaches the
    // assistant through the combo's handler.
    connect(cbx_Formulas, &QCheckBox::toggled, this, [this](bool marcado) {
        lk_Formula->setEnabled(marcado);
        FAssistente->DefinirUsarFormula(marcado);
        if (!marcado)
            lk_Formula->setCurrentIndex(-1);
        else if (lk_Formula->currentIndex() < 0 && lk_Formula->count() > 0)
            lk_Formula->setCurrentIndex(0);
        // The carnê type may depend on the formula, so it is read back from the assistant after
        // the choice has been passed on.
        lk_TipoCarne->setCurrentIndex(lk_TipoCarne->findData(FAssistente->TipoCarne()));
    });
    connect(lk_Formula, &QComboBox::currentIndexChanged, this, [this](int indice) {
        if (indice < 0)
            return;
        FAssistente->DefinirFormula(lk_Formula->itemData(indice).toInt());
        lk_TipoCarne->setCurrentIndex(lk_TipoCarne->findData(FAssistente->TipoCarne()));
    });
    connect(lk_TipoCarne, &QComboBox::currentIndexChanged, this, [this](int indice) {
        // A blank combo is passed on as type 0.
        FAssistente->DefinirTipoCarne(indice < 0 ? 0 : lk_TipoCarne->itemData(indice).toInt());
    });
    connect(Ed_Desconto, &QLineEdit::editingFinished, this, &TF_Processar_Dados::SairDoDesconto);

    auto *grades = new QHBoxLayout;
    dxDBGrid3 = new TGradeKolt(pagina);
    dxDBGrid3->setObjectName(QStringLiteral("dxDBGrid3"));
    dxDBGrid3->setModel(&FAssistente->Previa());
    dxDBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    dxDBGrid3->setSelectionMode(QAbstractItemView::SingleSelection);
    dxDBGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dxDBGrid3->DefinirBandas({{QStringLiteral("Previsão de Valores"), {QStringLiteral("Parcelas"), QStringLiteral("Valor"),
                                                                       QStringLiteral("Total")}}});
    grades->addWidget(dxDBGrid3, 1);
    // Moving to another preview row chooses another instalment plan, which replaces the schedule
    // on the right. If values of that schedule were altered, the clerk is asked first, and a "no"
    // leaves the schedule alone.
    connect(dxDBGrid3->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual, const QModelIndex &anterior) {
                if (FAplicando || !atual.isValid())
                    return;
                if (FAssistente->Vencimentos().AlterouValor() &&
                    !Dialogos().Pergunta(QStringLiteral("Aviso"),
                                         QStringLiteral("Existem alterações realizadas, se continuar as mesmas serão "
                                                        "perdidas!\rDeseja Continuar?"))) {
                    // The signal comes after the row has moved, so a "no" has to move it back.
                    // FAplicando keeps this second move from asking the same question again.
                    FAplicando = true;
                    dxDBGrid3->setCurrentIndex(anterior);
                    FAplicando = false;
                    dxDBGrid2->setFocus();
                    return;
                }
                ExecutarAcao(this, [&] { FAssistente->EscolherPrevia(dxDBGrid3->IndiceOrigem(atual).row()); });
            });

    dxDBGrid2 = new TGradeKolt(pagina);
    dxDBGrid2->setObjectName(QStringLiteral("dxDBGrid2"));
    dxDBGrid2->setModel(&FAssistente->TabelaVencimentos());
    // A view does not own its delegates, so each one gets the grid as its parent and is destroyed
    // with it.
    for (const QString &coluna : {QStringLiteral("Parcela"), QStringLiteral("Dia_Semana")})
        dxDBGrid2->setItemDelegateForColumn(dxDBGrid2->IndiceColuna(coluna),
                                            new fProcessarDados::TSomenteLeitura(dxDBGrid2));
    dxDBGrid2->DefinirBandas({{QStringLiteral("Vencimentos"), {QStringLiteral("Parcela"), QStringLiteral("Vencimento"),
                                                               QStringLiteral("Dia_Semana"), QStringLiteral("Valor")}}});
    dxDBGrid2->DefinirResumos(fProcessarDados::Somas({QStringLiteral("Valor")}));
    grades->addWidget(dxDBGrid2, 1);
    layout->addLayout(grades, 1);
    // An edit is handled after the event loop turns, so that the grid's editor has finished
    // writing before the rules rewrite the table. FAplicando is tested when the signal arrives,
    // not later, so rows written by the rules never queue another pass.
    connect(&FAssistente->TabelaVencimentos(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &inicio) {
                if (FAplicando || !inicio.isValid())
                    return;
                const int linha = inicio.row();
                QTimer::singleShot(0, this, [this, linha] { VencimentoEditado(linha); });
            });

    pVencimentoComplementar = new QWidget(pagina);
    auto *complementar = new QHBoxLayout(pVencimentoComplementar);
    complementar->addWidget(new QLabel(QStringLiteral("Vencimento do Carnê Complementar:"), pVencimentoComplementar));
    dtVencimentoComplementar = new QDateEdit(pVencimentoComplementar);
    dtVencimentoComplementar->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    complementar->addWidget(dtVencimentoComplementar);
    complementar->addStretch();
    pVencimentoComplementar->setVisible(false);
    connect(dtVencimentoComplementar, &QDateEdit::dateChanged, this,
            [this](const QDate &data) { FAssistente->DefinirVencimentoComplementar(data); });
    layout->addWidget(pVencimentoComplementar);

    auto *dados = new QHBoxLayout;
    dados->addWidget(new QLabel(QStringLiteral("Processo:"), pagina));
    DBE_Processo = new QLineEdit(pagina);
    DBE_Processo->installEventFilter(this);
    dados->addWidget(DBE_Processo);
    dados->addWidget(new QLabel(QStringLiteral("Termo:"), pagina));
    DBE_NumTermo = new QLineEdit(pagina);
    dados->addWidget(DBE_NumTermo);
    dados->addWidget(new QLabel(QStringLiteral("Responsável:"), pagina));
    Edt_Responsavel = new QLineEdit(pagina);
    Edt_Responsavel->setReadOnly(true);
    dados->addWidget(Edt_Responsavel, 1);
    RxDBComboEdit1 = new QPushButton(QStringLiteral("..."), pagina);
    RxDBComboEdit1->setEnabled(FAssistente->ResponsavelHabilitado());
    Edt_Responsavel->setEnabled(FAssistente->ResponsavelHabilitado());
    dados->addWidget(RxDBComboEdit1);
    layout->addLayout(dados);
    // The textEdited signal comes only from typing. Text set by the program, as Salvar does with
    // the process, does not mark the agreement as altered.
    connect(DBE_Processo, &QLineEdit::textEdited, this, [this] { FAssistente->MarcarAlterado(); });
    connect(DBE_NumTermo, &QLineEdit::textEdited, this, [this] { FAssistente->MarcarAlterado(); });
    connect(RxDBComboEdit1, &QPushButton::clicked, this, &TF_Processar_Dados::EscolherResponsavel);

    auto *botoes = new QHBoxLayout;
    chkImpressao = new QCheckBox(QStringLiteral("Imprimir Correção, Multa e Juros."), pagina);
    chkImpressao->setChecked(true);
    botoes->addWidget(chkImpressao);
    botoes->addStretch();
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), pagina);
    ImgBotao(btnImprimir, 32);
    botoes->addWidget(btnImprimir);
    connect(btnImprimir, &QPushButton::clicked, this, &TF_Processar_Dados::btnImprimirClick);
    // The menu calls this hook just before printing, so the forecast carries what the widgets show
    // at that moment. The formula's name is left empty when "Usar Fórmula" is not ticked, even if
    // the combo still holds one.
    MenuImpressao->AntesDeImprimir = [this](TPrevisaoAcordoDivida &previsao) {
        previsao.Formula = cbx_Formulas->isChecked() ? lk_Formula->currentText() : QString();
        previsao.Responsavel = Edt_Responsavel->text();
        previsao.DataSimulacao = datHoje->date();
        previsao.Detalhada = chkImpressao->isChecked();
    };
    btnVoltar = new QPushButton(QStringLiteral("&Voltar"), pagina);
    btnCancelar = new QPushButton(FAssistente->Simulacao() ? QStringLiteral("&Fechar") : QStringLiteral("&Cancelar"), pagina);
    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), pagina);
    btnSalvar->setToolTip(QStringLiteral("Grava o acordo"));
    btnSalvar->setEnabled(FAssistente->SalvarHabilitado());
    ImgBotao(btnVoltar, 44);
    ImgBotao(btnCancelar, FAssistente->Simulacao() ? 24 : 10);
    ImgBotao(btnSalvar, 42);
    botoes->addWidget(btnVoltar);
    botoes->addWidget(btnCancelar);
    botoes->addWidget(btnSalvar);
    layout->addLayout(botoes);
    connect(btnVoltar, &QPushButton::clicked, this, &TF_Processar_Dados::Voltar);
    connect(btnCancelar, &QPushButton::clicked, this, &TF_Processar_Dados::Cancelar);
    connect(btnSalvar, &QPushButton::clicked, this, &TF_Processar_Dados::Salvar);
}

// On the debt page the grid prints as it stands; on the instalment page
// the print menu drops below the button.
void TF_Processar_Dados::btnImprimirClick()
{
    // Both print buttons arrive here, and the page on screen decides what happens. The title can
    // use datHoje on the debt page too, since the field exists and keeps the calculation date even
    // while it is hidden.
    if (!PaginaParcelas()) {
        ExecutarAcao(this, [this] {
            PrintGrid(*grdDividas,
                      QStringLiteral("SIMULAÇÃO DE VALORES PARA O DIA: ") + datHoje->date().toString(QStringLiteral("dd/MM/yyyy")),
                      QString(), true, 30000);
        });
        return;
    }
    MenuImpressao->ppmImprimir->popup(btnImprimir->mapToGlobal(QPoint(0, btnImprimir->height())));
}

// Fills the instalment page from the assistant after a successful step. The situation label is
// copied from the debt page, which MostrarDividas must already have filled.
void TF_Processar_Dados::MostrarParcelas()
{
    sttParcelas->setText(sttDividas->text());
    sttParcelas->setPalette(sttDividas->palette());
    pVencimentoComplementar->setVisible(FAssistente->TemContaComplementar());
    if (FAssistente->TemContaComplementar())
        dtVencimentoComplementar->setDate(FAssistente->VencimentoComplementar());
    DBE_Processo->setEnabled(FAssistente->ProcessoHabilitado());
    FPaginas->setCurrentIndex(1);
    // The row selected here is the one the assistant already stands on. Without FAplicando the
    // move would count as the clerk's choice and could ask about lost changes or choose the plan
    // again.
    FAplicando = true;
    if (FAssistente->Previa().Quantidade() > 0)
        dxDBGrid3->setCurrentIndex(dxDBGrid3->model()->index(FAssistente->Previa().Linha(), 0));
    FAplicando = false;
    if (DBE_Processo->isEnabled())
        DBE_Processo->setFocus();
}

bool TF_Processar_Dados::PaginaParcelas() const
{
    return FPaginas->currentIndex() == 1;
}

void TF_Processar_Dados::Voltar()
{
    // Only the page changes. Nothing typed or calculated is discarded here, and "Próximo Passo"
    // runs the assistant's step again.
    MostrarDividas();
}

// Compares the row just edited with the instalment the rules still hold, to find out what the
// clerk changed. The date is looked at first, and the value only when the date is the same. If the
// schedule has 10/05 and 100.00 and the table shows 15/05 and 100.00, the date rule runs.
void TF_Processar_Dados::VencimentoEditado(int linha)
{
    ExecutarAcao(this, [&] {
        TVencimentosAcordo &v = FAssistente->Vencimentos();
        TConjuntoDados &tabela = FAssistente->TabelaVencimentos();
        // The call was queued, so the table may have been rebuilt with fewer rows in the meantime.
        // A row that no longer exists is ignored.
        if (linha < 0 || linha >= v.Quantidade() || linha >= tabela.Quantidade())
            return;
        const int coluna = tabela.IndiceCampo(QStringLiteral("Vencimento"));
        const QDate data = tabela.data(tabela.index(linha, coluna), Qt::EditRole).toDate();
        const double valor =
            tabela.data(tabela.index(linha, tabela.IndiceCampo(QStringLiteral("Valor"))), Qt::EditRole).toDouble();
        // Taken as a copy, because the rules called below may rewrite the list it comes from.
        const TParcelaVencimento antes = v.Parcelas().at(linha);
        FAplicando = true;
        if (data != antes.Vencimento) {
            AlterarVencimentoPerguntando(v, antes.Parcela, data);
            FAssistente->MarcarAlterado();
        } else if (valor != antes.Valor) {
            // A value the rules do not accept returns false. The schedule is then shown again over
            // what was typed, and the agreement is not marked as altered.
            if (AlterarValorAvisando(v, antes.Parcela, valor))
                FAssistente->MarcarAlterado();
            else
                v.Mostrar();
        } else {
            v.Mostrar();
        }
        FAplicando = false;
    }, QString(), IDialogos::TIcone::Aviso);
    // An exception leaves the action before its own reset. Without this line the flag would stay
    // on and later edits and row changes would be ignored.
    FAplicando = false;
}

// Runs each time the discount field is left. An unchanged amount ends here, so merely passing
// through the field does not recalculate the instalments.
void TF_Processar_Dados::SairDoDesconto()
{
    ExecutarAcao(this, [this] {
        const double desconto = LocaleBrasil().toDouble(Ed_Desconto->text());
        if (desconto == FAssistente->Desconto())
            return;
        // A new discount may rewrite the preview and the schedule, and the flag keeps their
        // handlers from taking those changes for the clerk's.
        FAplicando = true;
        try {
            FAssistente->DefinirDesconto(desconto);
        } catch (const ERecusa &) {
            // The clerk goes back to the refused discount.
            QTimer::singleShot(0, Ed_Desconto, [this] { Ed_Desconto->setFocus(); });
            throw;
        }
        FAplicando = false;
    }, QString(), IDialogos::TIcone::Aviso);
    FAplicando = false;
}

// Repeats the person picker until someone is accepted or the clerk gives up. A cancelled picker,
// or a code of zero or less, leaves the present responsible person unchanged.
void TF_Processar_Dados::EscolherResponsavel()
{
    ExecutarAcao(this, [this] {
        int atual = FAssistente->Responsavel;
        // A person refused for an incomplete address is offered again.
        for (;;) {
            TPegarPessoa pegar;
            pegar.SetTitulo(QStringLiteral("Responsável pelo Termo"));
            if (FAssistente->ResponsavelPessoaFisica())
                pegar.SetTipoDePessoa(TTipoPessoa::tFisica);
            if (atual > 0)
                pegar.SetCodigo(atual);
            if (!pegar.Executar() || pegar.Codigo() <= 0)
                return;
            // The inner action shows the refusal by itself and returns, which leaves this flag
            // false. Without it the exception would end the outer action, and with it the loop.
            bool aceito = false;
            ExecutarAcao(
                this, [&] { aceito = FAssistente->DefinirResponsavel(pegar.Codigo()); }, QString(),
                IDialogos::TIcone::Aviso);
            if (aceito) {
                Edt_Responsavel->setText(FAssistente->NomeResponsavel);
                return;
            }
            // The picker opens again on the refused person, so the clerk can complete the address
            // or choose someone else.
            atual = pegar.Codigo();
        }
    });
}

// Saves in a fixed order: take the typed texts, settle an optional process, check, confirm, write.
// Each step may stop it, and then the window stays open with what was typed. Success shows only in
// FFechando, which closeEvent reads after calling this method.
void TF_Processar_Dados::Salvar()
{
    // closeEvent calls this method directly, so the button's disabled state is not enough to hold
    // back a save.
    if (!FAssistente->SalvarHabilitado())
        return;
    ExecutarAcao(this, [this] {
        FAssistente->Processo = DBE_Processo->text();
        FAssistente->Termo = DBE_NumTermo->text();
        if (FAssistente->ProcessoOpcionalMalPreenchido()) {
            if (!Dialogos().Pergunta(QStringLiteral("Validar Processo"),
                                     QStringLiteral("O processo não é obrigatório mas não está preenchido corretamente.\r\n"
                                                    "Deseja continuar sem preencher o processo?")))
                return;
            // Agreeing to go on without the process saves it empty, not half filled.
            FAssistente->Processo.clear();
        }
        const TConferenciaAcordo conferencia = FAssistente->ConferirGravacao();
        // The field is brought in line with the process the check worked on, which may just have
        // been emptied.
        DBE_Processo->setText(FAssistente->Processo);
        // The confirmation is evaluated first, so a "no" writes nothing. Salvar receives the same
        // check result that the clerk confirmed.
        const bool salvo = ConfirmarGravacao(conferencia) && FAssistente->Salvar(conferencia);
        if (salvo) {
            FFechando = true;
            accept();
        }
    }, QString(), IDialogos::TIcone::Aviso);
}

void TF_Processar_Dados::Cancelar()
{
    FFechando = true;
    reject();
}

// Asks about unsaved changes only on the instalment page, outside a simulation, when something was
// altered and no button has already decided the close. "Yes" saves, "no" goes on closing, and any
// other answer keeps the window open.
void TF_Processar_Dados::closeEvent(QCloseEvent *evento)
{
    if (!FFechando && PaginaParcelas() && !FAssistente->Simulacao() && FAssistente->Alterado()) {
        const int resposta = PerguntarAlteracoesNaoSalvas(windowTitle());
        if (resposta == IDialogos::mrSim) {
            Salvar();
            // FFechando still being false means the save was refused or given up, so the close is
            // called off and nothing typed is lost.
            if (!FFechando) {
                evento->ignore();
                return;
            }
        } else if (resposta != IDialogos::mrNao) {
            evento->ignore();
            return;
        }
    }
    // The debt grid's layout is kept for the next time.
    const QString pasta = QFileInfo(ArquivoLayout()).absolutePath();
    // mkpath also succeeds when the folder already exists, so the message appears only when it
    // cannot be created. The window closes in that case too.
    if (!QDir().mkpath(pasta))
        Dialogos().Mensagem(QStringLiteral("Validação de Caminho"),
                            QStringLiteral("O Programa não pode criar o Diretório:\r") + pasta, IDialogos::TIcone::Aviso);
    else
        // The window closes all the same; only the layout is not kept.
        ExecutarAcao(
            this,
            [&] {
                try {
                    grdDividas->SalvarLayout(ArquivoLayout(), QStringLiteral("grdDividas"));
                } catch (const EKoltErro &) {
                    // The clerk is told which folder could not be written.
                    throw ERecusa(QStringLiteral("Validação de Caminho"),
                                  QStringLiteral("Não foi possível gravar no Diretório:\r") + pasta);
                }
            },
            QString(), IDialogos::TIcone::Aviso);
    FFechando = true;
    QDialog::closeEvent(evento);
}

// QDialog would reject the window on Escape, and on Enter it would click its default button.
// Accepting these keys here stops both, so the wizard is left only through its buttons or the
// window's close.
void TF_Processar_Dados::keyPressEvent(QKeyEvent *evento)
{
    // The dialog keys do nothing here: no default or cancel button is
    // pressed through the window.
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        evento->accept();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

// Watches the process and discount fields, the two that install this filter. Returning true
// swallows the key before the field sees it.
bool TF_Processar_Dados::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        // Only printable characters are put to the rule, together with the present text and the
        // cursor's position. Keys such as Backspace and the arrows carry no printable text and go
        // through.
        if (objeto == DBE_Processo && !tecla->text().isEmpty() && tecla->text().at(0).isPrint() &&
            !TProcessarDados::AceitaCaractereProcesso(DBE_Processo->text(), DBE_Processo->cursorPosition(),
                                                      tecla->text().at(0)))
            return true;
        // Tab leaves the discount for the term field instead of the next widget in order. Losing
        // the focus fires editingFinished, so SairDoDesconto still runs and can bring the clerk
        // back if the amount is refused.
        if (objeto == Ed_Desconto && tecla->key() == Qt::Key_Tab) {
            DBE_NumTermo->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Registers Executar as the call behind IAbrirAcordoNovo, so other modules can open the wizard
// without knowing this window. The parameters of Executar must keep matching what that factory
// expects.
void RegistrarAcordoNovo()
{
    TFabrica<IAbrirAcordoNovo>::RegistrarChamada(&TF_Processar_Dados::Executar);
}
