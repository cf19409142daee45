/*
 * Runs the formula builder window, where a formula's header, lines and linked tributes are edited.
 * Two edit cycles coexist: the inherited one for the header and FCicloLinha for the line being
 * typed, while FLinhas holds the list of lines with its own unsaved state. FAtual indexes
 * FFormulas, and a change of formula goes through MontarFormula, which reloads lines, checker,
 * tributes and tree. The two cycles exclude each other: starting a header edit needs FCicloLinha
 * idle, and starting a line needs the header cycle idle.
 */
#include "F_Formula_Calculo.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "ArquivoFormula.h"
#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "CoresExpressao.h"
#include "DesenhoExpressao.h"
#include "DM_Geral.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesBiblioteca.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "Info.h"
#include "PaginaHistoricoFormula.h"
#include "QReport1_Formulas.h"
#include "TabelasModulo.h"
#include "VetorFormulas.h"
#include "frmComparacaoVersaoFormula.h"
#include "frmVisualizarRelatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTextCursor>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The module's key that opens the editor, one entry per module of the
// suite that has formulas.
const QStringList formcalc_ChavesDeAcessos = {
    QStringLiteral("KOLT;KOLT_GERE_FORMU"),
};

const QString formcalc_Titulo = QStringLiteral("Construtor de Fórmulas");
// The header's actions, each after the window's own checks.
const QString formcalc_Novo = QStringLiteral("NovaFormula");
const QString formcalc_Editar = QStringLiteral("EditarFormula");
const QString formcalc_Excluir = QStringLiteral("ExcluirFormula");
const QString formcalc_Copiar = QStringLiteral("CopiarFormula");

// Looks the module up in entries of the form module;key, so "KOLT" gives "KOLT_GERE_FORMU". An
// unlisted module gives an empty text, which FormShow takes as a reason to close the window.
QString formcalc_Chave(const QString &modulo)
{
    for (const QString &entrada : formcalc_ChavesDeAcessos)
        if (entrada.section(u';', 0, 0) == modulo)
            return entrada.section(u';', 1, 1);
    return QString();
}

// Draws the lines grid: expressions by the colour classes of their
// characters, labels and comments in grey, the search hit highlighted.
class TFormCalcDelegado : public QStyledItemDelegate
{
public:
    // The grid is the parent and so frees the delegate; a view does not take ownership of the
    // delegate set on it.
    TFormCalcDelegado(TF_Formula_Calculo *janela, TGradeKolt *grade)
        : QStyledItemDelegate(grade)
        , FJanela(janela)
        , FGrade(grade)
    {
    }

    // Three ways out: the focused cell and the other columns are drawn as usual, labels and
    // comments as usual but with a grey text colour, and the remaining cells character by
    // character through DesenharExpressao.
    void paint(QPainter *pintor, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        const QString coluna = FGrade->NomeColuna(indice.column());
        const bool foco = (opcao.state & QStyle::State_HasFocus) && FGrade->hasFocus();
        if (foco || (coluna != QStringLiteral("EXPRESSAO") && coluna != QStringLiteral("RESULTADO"))) {
            QStyledItemDelegate::paint(pintor, opcao, indice);
            return;
        }
        // The view's row can differ from the line's position in the list, so the index is mapped
        // back first. The search hit is compared with this same mapped number.
        const int linha = FGrade->IndiceOrigem(indice).row();
        const TItemFormula &dados = FJanela->Linhas().Linha(linha);
        QStyleOptionViewItem o(opcao);
        initStyleOption(&o, indice);
        if (dados.EhLabel() || dados.EhComentario()) {
            o.palette.setColor(QPalette::Text, QColor(128, 128, 128));
            QStyledItemDelegate::paint(pintor, o, indice);
            return;
        }
        const bool expressao = coluna == QStringLiteral("EXPRESSAO");
        const QString texto = expressao ? dados.Expressao : dados.Resultado;
        // Results have no syntax colours, so they get a '0' for each character; the mask must be
        // as long as the text because the drawing indexes both together.
        QString classes = expressao ? ColorMask(texto) : QString(texto.size(), u'0');
        const TAcheFormula &ache = FJanela->AcheAtual();
        // Posicao counts from 1 and the mask from 0: a hit at position 3 with length 2 marks
        // indexes 2 and 3. The test on the size keeps a hit that reaches past the text from
        // writing outside the mask. Column 0 is the result, 1 the expression.
        if (ache.Valido() && ache.Linha == linha && ache.Coluna == (expressao ? 1 : 0))
            for (int i = ache.Posicao - 1; i < ache.Posicao - 1 + ache.Tamanho && i < classes.size(); ++i)
                classes[i] = u'3';
        DesenharExpressao(pintor, o, texto, classes);
    }

private:
    TF_Formula_Calculo *FJanela;
    TGradeKolt *FGrade;
};

// A button with its standard picture (ImagensPadrao; none for -1). A button
// whose text is only an arrow shows the picture alone when the theme has it,
// its text being the tip already.
QPushButton *formcalc_Botao(const QString &texto, QWidget *pai, const QString &dica = QString(), int imagem = -1)
{
    auto *botao = new QPushButton(texto, pai);
    if (!dica.isEmpty())
        botao->setToolTip(dica);
    if (imagem < 0)
        return botao;
    ImgBotao(botao, imagem);
    if (!botao->icon().isNull() && texto.size() == 1 && !texto.at(0).isLetterOrNumber())
        botao->setText(QString());
    return botao;
}

} // namespace

// The order counts: the controls must exist before the lists are filled, and the catalogue must be
// created and filled before Lista_TipoFormula is read for the kinds.
TF_Formula_Calculo::TF_Formula_Calculo(QWidget *pai)
    : TfrmCicloCadastro(QStringLiteral("Construtor de Fórmulas de Cálculo"), pai)
{
    setObjectName(QStringLiteral("F_Formula_Calculo"));
    CriarControles();
    VetorFormulas_Criar();
    // Records that this window created the catalogue, so the destructor knows it has to destroy
    // it.
    FCatalogo = true;
    VetorFormulas_Preencher(Info.Modulo, Info.Suplementar);
    // Entries are module;number;caption. The caption is shown and the number kept as the item's
    // data, which is how MostrarCabecalho finds the kind and GravarRegistro reads it back.
    for (const QString &entrada : Lista_TipoFormula())
        if (entrada.section(u';', 0, 0) == Info.Modulo)
            cbTipo->addItem(entrada.section(u';', 2, 2), entrada.section(u';', 1, 1).toInt());
    // A combo box selects its first item when it is filled from empty; -1 leaves no kind chosen.
    cbTipo->setCurrentIndex(-1);
    for (const auto &[referencial, descricao] : FormulasCalculo::TiposCarne())
        cbTipoCarne->addItem(descricao, referencial);
    ChaveDeAcesso = formcalc_Chave(Info.Modulo);
    resize(980, 620);
}

// Releases what this window opened itself, as told by the two flags. DM_Geral is tested again
// because it may be gone by the time the window is destroyed.
TF_Formula_Calculo::~TF_Formula_Calculo()
{
    if (FBiblioteca && DM_Geral != nullptr)
        DM_Geral->FuncDLL_Fechar();
    if (FCatalogo)
        VetorFormulas_Destruir();
}

// Widgets are built first and wired last, because LigarCiclo and the connections use the button
// pointers. The tab order matters too: other methods test page 0 for the formulas and page 1 for
// the element tree.
void TF_Formula_Calculo::CriarControles()
{
    btNovo = formcalc_Botao(QStringLiteral("&Novo"), this, QString(), 35);
    btEditar = formcalc_Botao(QStringLiteral("E&ditar"), this, QString(), 20);
    btExcluir = formcalc_Botao(QStringLiteral("&Excluir"), this, QString(), 22);
    btSalvar = formcalc_Botao(QStringLiteral("&Salvar"), this, QString(), 42);
    btCancelar = formcalc_Botao(QStringLiteral("&Cancelar"), this, QString(), 10);
    btAnterior = formcalc_Botao(QStringLiteral("<"), this, QStringLiteral("Posiciona no registro anterior"), 12);
    btProximo = formcalc_Botao(QStringLiteral(">"), this, QStringLiteral("Posiciona no próximo registro"), 16);
    btImprimir = formcalc_Botao(QStringLiteral("&Imprimir"), this, QString(), 32);
    btFechar = formcalc_Botao(QStringLiteral("&Fechar"), this, QString(), 24);
    btPropriedades = formcalc_Botao(QStringLiteral("Propriedades"), this, QStringLiteral("Mostrar / Ocultar Propriedades"), 102);
    auto *barra = new QHBoxLayout;
    for (QPushButton *b : {btNovo, btEditar, btExcluir, btSalvar, btCancelar, btAnterior, btProximo, btImprimir})
        barra->addWidget(b);
    barra->addWidget(btPropriedades);
    barra->addStretch();
    barra->addWidget(btFechar);

    // Left: formulas and their header, the element tree, the tributes.
    pgEsquerda = new QTabWidget(this);
    auto *pgFormulas = new QWidget(pgEsquerda);
    lstFormulas = new QTableWidget(0, 2, pgFormulas);
    lstFormulas->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome")});
    lstFormulas->horizontalHeader()->setStretchLastSection(true);
    lstFormulas->verticalHeader()->hide();
    lstFormulas->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstFormulas->setSelectionMode(QAbstractItemView::SingleSelection);
    lstFormulas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    edtNome = new QLineEdit(pgFormulas);
    edtNome->setMaxLength(25);
    cbTipo = new QComboBox(pgFormulas);
    cbTabela = new QComboBox(pgFormulas);
    cbTipoCarne = new QComboBox(pgFormulas);
    chkValidade = new QCheckBox(QStringLiteral("Válida até"), pgFormulas);
    edtValidade = new QDateEdit(pgFormulas);
    edtValidade->setCalendarPopup(true);
    edtValidade->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    chkInativas = new QCheckBox(QStringLiteral("Exibir Formulas Inativas"), pgFormulas);
    btCopiar = formcalc_Botao(QStringLiteral("Co&piar"), pgFormulas, QString(), 2);
    btExportar = formcalc_Botao(QStringLiteral("E&xportar"), pgFormulas, QString(), 23);
    btImportar = formcalc_Botao(QStringLiteral("Importa&r"), pgFormulas, QString(), 31);
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Nome"), edtNome);
    campos->addRow(QStringLiteral("Tipo"), cbTipo);
    campos->addRow(QStringLiteral("Tabela"), cbTabela);
    campos->addRow(QStringLiteral("Tipo de Carnê"), cbTipoCarne);
    auto *validade = new QHBoxLayout;
    validade->addWidget(chkValidade);
    validade->addWidget(edtValidade, 1);
    campos->addRow(validade);
    auto *layFormulas = new QVBoxLayout(pgFormulas);
    layFormulas->addWidget(lstFormulas, 1);
    layFormulas->addWidget(chkInativas);
    layFormulas->addLayout(campos);
    auto *botoesFormula = new QHBoxLayout;
    botoesFormula->addWidget(btCopiar);
    botoesFormula->addWidget(btExportar);
    botoesFormula->addWidget(btImportar);
    layFormulas->addLayout(botoesFormula);
    pgEsquerda->addTab(pgFormulas, QStringLiteral("Fór&mulas"));

    auto *pgElementos = new QWidget(pgEsquerda);
    trElementos = new QTreeWidget(pgElementos);
    trElementos->setHeaderHidden(true);
    mmElemento = new QPlainTextEdit(pgElementos);
    mmElemento->setReadOnly(true);
    mmElemento->setMaximumHeight(90);
    auto *layElementos = new QVBoxLayout(pgElementos);
    layElementos->addWidget(trElementos, 1);
    layElementos->addWidget(mmElemento);
    pgEsquerda->addTab(pgElementos, QStringLiteral("E&lementos da Fórmula"));

    auto *pgTributos = new QWidget(pgEsquerda);
    lstDisponiveis = new QListWidget(pgTributos);
    lstDaFormula = new QListWidget(pgTributos);
    btVincular = formcalc_Botao(QStringLiteral(">"), pgTributos, QStringLiteral("Vincular o tributo à fórmula"), 16);
    btDesvincular = formcalc_Botao(QStringLiteral("<"), pgTributos, QStringLiteral("Desvincular o tributo da fórmula"), 12);
    auto *layTributos = new QGridLayout(pgTributos);
    layTributos->addWidget(new QLabel(QStringLiteral("Tributos Disponíveis"), pgTributos), 0, 0);
    layTributos->addWidget(lstDisponiveis, 1, 0);
    auto *setas = new QVBoxLayout;
    setas->addStretch();
    setas->addWidget(btVincular);
    setas->addWidget(btDesvincular);
    setas->addStretch();
    layTributos->addLayout(setas, 1, 1);
    layTributos->addWidget(new QLabel(QStringLiteral("Tributos para esta Fórmula"), pgTributos), 0, 2);
    layTributos->addWidget(lstDaFormula, 1, 2);
    pgEsquerda->addTab(pgTributos, QStringLiteral("&Tributos"));

    // Right: the lines.
    pgLinhas = new QTabWidget(this);
    auto *linhas = new QWidget(pgLinhas);
    grdLinhas = new TGradeKolt(linhas);
    // The grid shows the dataset inside FLinhas directly, so there is no copy to keep in step
    // after a line changes.
    grdLinhas->setModel(&FLinhas.Dados());
    grdLinhas->setItemDelegate(new TFormCalcDelegado(this, grdLinhas));
    grdLinhas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLinhas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLinhas->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLinhas->horizontalHeader()->setStretchLastSection(true);
    grdLinhas->setContextMenuPolicy(Qt::CustomContextMenu);
    edtPasso = new QLineEdit(linhas);
    edtPasso->setMaximumWidth(70);
    edtResultado = new QLineEdit(linhas);
    edtResultado->setMaxLength(40);
    mmExpressao = new QPlainTextEdit(linhas);
    mmExpressao->setMaximumHeight(70);
    btNovaLinha = formcalc_Botao(QStringLiteral("No&vo"), linhas, QString(), 35);
    btEditarLinha = formcalc_Botao(QStringLiteral("Edit&ar"), linhas, QString(), 20);
    btExcluirLinha = formcalc_Botao(QStringLiteral("Excl&uir"), linhas, QString(), 22);
    btCopiarLinha = formcalc_Botao(QStringLiteral("C&opiar"), linhas, QString(), 2);
    btSubir = formcalc_Botao(QStringLiteral("▲"), linhas, QStringLiteral("Mover Linha para cima"));
    btDescer = formcalc_Botao(QStringLiteral("▼"), linhas, QStringLiteral("Mover Linha para baixo"));
    btGravarLinha = formcalc_Botao(QStringLiteral("&Gravar Linha"), linhas, QString(), 11);
    btDesfazerLinha = formcalc_Botao(QStringLiteral("Desfazer Linha"), linhas, QString(), 94);
    btSalvarLinhas = formcalc_Botao(QStringLiteral("Sal&var"), linhas, QString(), 42);
    btCancelarLinhas = formcalc_Botao(QStringLiteral("Cancel&ar"), linhas, QString(), 10);
    btAtualizarRegras = formcalc_Botao(QStringLiteral("Atualizar Regras"), linhas, QString(), 6);
    btExportarLinhas = formcalc_Botao(QStringLiteral("Exportar"), linhas, QString(), 23);
    auto *edicao = new QHBoxLayout;
    edicao->addWidget(new QLabel(QStringLiteral("Passo"), linhas));
    edicao->addWidget(edtPasso);
    edicao->addWidget(new QLabel(QStringLiteral("Resultado"), linhas));
    edicao->addWidget(edtResultado, 1);
    // The line's buttons over the lines' own, in two rows, so that the
    // window fits a laptop's screen.
    auto *botoesLinha = new QVBoxLayout;
    auto *botoesDaLinha = new QHBoxLayout;
    for (QPushButton *b : {btNovaLinha, btEditarLinha, btExcluirLinha, btCopiarLinha, btSubir, btDescer, btGravarLinha,
                           btDesfazerLinha})
        botoesDaLinha->addWidget(b);
    botoesDaLinha->addStretch();
    auto *botoesDasLinhas = new QHBoxLayout;
    for (QPushButton *b : {btSalvarLinhas, btCancelarLinhas, btAtualizarRegras, btExportarLinhas})
        botoesDasLinhas->addWidget(b);
    botoesDasLinhas->addStretch();
    botoesLinha->addLayout(botoesDaLinha);
    botoesLinha->addLayout(botoesDasLinhas);
    auto *layLinhas = new QVBoxLayout(linhas);
    layLinhas->addWidget(grdLinhas, 1);
    layLinhas->addLayout(edicao);
    layLinhas->addWidget(new QLabel(QStringLiteral("Expressão"), linhas));
    layLinhas->addWidget(mmExpressao);
    layLinhas->addLayout(botoesLinha);
    pgLinhas->addTab(linhas, QStringLiteral("Linhas"));
    // Kept as a member because the page is compared with the current tab to decide whether the
    // versions have to be read.
    pgHistorico = new TPaginaHistoricoFormula(pgLinhas);
    pgLinhas->addTab(pgHistorico, QStringLiteral("Histórico"));

    auto *divisor = new QSplitter(this);
    divisor->addWidget(pgEsquerda);
    divisor->addWidget(pgLinhas);
    divisor->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addWidget(divisor, 1);

    // Called once all the buttons exist, since both methods and the connections below depend on
    // them.
    LigarCiclo();
    LigarCicloLinha();
    connect(btNovo, &QPushButton::clicked, this, &TF_Formula_Calculo::btNovoClick);
    connect(btEditar, &QPushButton::clicked, this, &TF_Formula_Calculo::btEditarClick);
    connect(btExcluir, &QPushButton::clicked, this, &TF_Formula_Calculo::btExcluirClick);
    // The index may run off either end here; SelecionarFormula refuses one outside the list.
    connect(btAnterior, &QPushButton::clicked, this, [this] { SelecionarFormula(FAtual - 1); });
    connect(btProximo, &QPushButton::clicked, this, [this] { SelecionarFormula(FAtual + 1); });
    connect(btImprimir, &QPushButton::clicked, this, &TF_Formula_Calculo::btImprimirClick);
    connect(btFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(btCopiar, &QPushButton::clicked, this, &TF_Formula_Calculo::btCopiarClick);
    connect(btExportar, &QPushButton::clicked, this, &TF_Formula_Calculo::btExportarClick);
    connect(btImportar, &QPushButton::clicked, this, &TF_Formula_Calculo::btImportarClick);
    // The history page reads the versions when it shows.
    connect(pgLinhas, &QTabWidget::currentChanged, this, [this] {
        const TCabecalhoFormula *atual = FormulaAtual();
        if (pgLinhas->currentWidget() == pgHistorico && atual != nullptr)
            pgHistorico->Abrir(atual->Codigo);
    });
    connect(pgHistorico, &TPaginaHistoricoFormula::CompararVersoes, this, &TF_Formula_Calculo::CompararVersoes);
    connect(cbTipo, &QComboBox::activated, this, &TF_Formula_Calculo::cbTipoChanged);
    // Reloads the list and tries to stay on the same formula by its code, since its row can
    // change. Code 0 or one no longer listed falls back to the first row.
    connect(chkInativas, &QCheckBox::toggled, this, [this] {
        const TCabecalhoFormula *atual = FormulaAtual();
        AbrirLista(atual ? atual->Codigo : 0);
    });
    // Gives immediate feedback on the click; EstadoMudou applies the same rule together with the
    // state of the cycle.
    connect(chkValidade, &QCheckBox::toggled, edtValidade, &QWidget::setEnabled);
    // The grid has already moved when this arrives, so a refused change is undone by going back to
    // the previous row. The blocker keeps that move from raising the signal again, which would
    // otherwise come back into this handler.
    connect(lstFormulas, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior, int) {
        if (linha != FAtual && linha >= 0 && !SelecionarFormula(linha)) {
            const QSignalBlocker bloqueio(lstFormulas);
            lstFormulas->setCurrentCell(anterior, 1);
        }
    });
    // The tree is costly to build, with its queries and catalogue lists, so it waits until its
    // page is opened. RegPosicao tells which formula it was built for: another one rebuilds it,
    // the same one just refreshes the temporaries and labels.
    connect(pgEsquerda, &QTabWidget::currentChanged, this, [this](int pagina) {
        const TCabecalhoFormula *atual = FormulaAtual();
        if (pagina == 1 && (atual == nullptr || atual->Codigo != RegPosicao))
            PrepararTreeView();
        else if (pagina == 1)
            AtualizarVarTree();
        AtualizarBotoes();
    });
    connect(trElementos, &QTreeWidget::currentItemChanged, this, &TF_Formula_Calculo::trElementosAtual);
    connect(btVincular, &QPushButton::clicked, this, [this] {
        if (lstDisponiveis->currentItem() == nullptr || FormulaAtual() == nullptr)
            return;
        // The tribute's code comes from the item's UserRole data, as the visible text also carries
        // the description. Links are written at once, apart from the edit cycles, and both lists
        // are then read again.
        FormulasCalculo::VincularTributo(FormulaAtual()->Codigo, lstDisponiveis->currentItem()->data(Qt::UserRole).toString());
        CarregarTributos();
    });
    connect(btDesvincular, &QPushButton::clicked, this, [this] {
        if (lstDaFormula->currentItem() == nullptr || FormulaAtual() == nullptr)
            return;
        FormulasCalculo::DesvincularTributo(FormulaAtual()->Codigo, lstDaFormula->currentItem()->data(Qt::UserRole).toString());
        CarregarTributos();
    });

    connect(btNovaLinha, &QPushButton::clicked, this, &TF_Formula_Calculo::btNovaLinhaClick);
    connect(btEditarLinha, &QPushButton::clicked, this, &TF_Formula_Calculo::btEditarLinhaClick);
    connect(btGravarLinha, &QPushButton::clicked, this, &TF_Formula_Calculo::GravarLinha);
    connect(btDesfazerLinha, &QPushButton::clicked, this, &TF_Formula_Calculo::CancelarLinha);
    connect(btExcluirLinha, &QPushButton::clicked, this, &TF_Formula_Calculo::btExcluirLinhaClick);
    connect(btCopiarLinha, &QPushButton::clicked, this, &TF_Formula_Calculo::btCopiarLinhaClick);
    connect(btSubir, &QPushButton::clicked, this, &TF_Formula_Calculo::btSubirClick);
    connect(btDescer, &QPushButton::clicked, this, &TF_Formula_Calculo::btDescerClick);
    connect(btSalvarLinhas, &QPushButton::clicked, this, &TF_Formula_Calculo::btSalvarLinhasClick);
    connect(btCancelarLinhas, &QPushButton::clicked, this, &TF_Formula_Calculo::btCancelarLinhasClick);
    connect(btAtualizarRegras, &QPushButton::clicked, this, &TF_Formula_Calculo::btAtualizarRegrasClick);
    connect(btExportarLinhas, &QPushButton::clicked, this, [this] {
        ExecutarAcao(nullptr, [&] {
            ExportaGride(*grdLinhas, true, QStringLiteral("XLS"));
        }, formcalc_Titulo);
    });
    connect(btPropriedades, &QPushButton::clicked, this, [this] { pgEsquerda->setVisible(!pgEsquerda->isVisible()); });
    connect(grdLinhas, &QWidget::customContextMenuRequested, this, &TF_Formula_Calculo::grdLinhasMenu);
    // A click drops the search hit, and the repaint is needed to remove its highlight from cells
    // whose data did not change.
    connect(grdLinhas, &QAbstractItemView::clicked, this, [this] {
        FBusca.Limpar();
        grdLinhas->viewport()->update();
    });
    // Connected after setModel, because setting a model gives the view a new selection model and a
    // link to the earlier one would be lost.
    connect(grdLinhas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { AtualizarBotoes(); });
}

// Checks run from the cheapest to the one that opens something: module key, access right, function
// library. A failure closes the window and returns before the list is loaded.
void TF_Formula_Calculo::FormShow()
{
    TfrmCicloCadastro::FormShow();
    if (ChaveDeAcesso.isEmpty()) {
        Dialogos().Mensagem(formcalc_Titulo,
                            QStringLiteral("Este formulário ainda não foi preparado para trabalhar com o módulo ")
                                + Info.Modulo,
                            IDialogos::TIcone::Erro);
        FecharJanela();
        return;
    }
    // A query-only right reaches the menu entry, not the editor.
    if (!Acessos().Conferir(ChaveDeAcesso)) {
        Dialogos().Mensagem(formcalc_Titulo, QStringLiteral("Usuário atual não tem acesso ao Construtor de Fórmulas!"),
                            IDialogos::TIcone::Aviso);
        FecharJanela();
        return;
    }
    // Without a data module the window opens with no function library. The flag is set only after
    // a successful opening, so the destructor does not close a library this window failed to open.
    if (DM_Geral != nullptr) {
        if (!DM_Geral->FuncDLL_Abrir()) {
            Dialogos().Mensagem(QStringLiteral("Atenção!!!"), TDM_Geral::MensagemFuncDLLAusente, IDialogos::TIcone::Aviso);
            FecharJanela();
            return;
        }
        FBiblioteca = true;
    }
    AbrirLista();
    LoadFonts();
}

// Deals with lines changed in the list but not saved. When acao is already caNone the closing was
// refused earlier and no question is asked; answering no lets the window close and the changes go.
void TF_Formula_Calculo::FormClose(TCloseAction &acao)
{
    if (!FLinhas.EmEdicao() || acao == caNone)
        return;
    if (!Dialogos().Pergunta(QStringLiteral("Em Edição"),
                             QStringLiteral("As linhas da fórmula foram alteradas\r\nDeseja salvar as alterações "
                                            "feitas antes de fechar a tela?")))
        return;
    // ExecutarAcao reports a failure instead of passing it on, so the flag is how this method
    // learns that the save did not finish. It then refuses the closing and the lines stay
    // available.
    bool salvas = false;
    ExecutarAcao(this, [&] {
        FLinhas.Salvar(FormulaAtual() ? FormulaAtual()->Nome : QString());
        salvas = true;
    }, formcalc_Titulo);
    if (!salvas)
        acao = caNone;
}

// ---- Formula list and header

void TF_Formula_Calculo::AbrirLista(int codigo)
{
    // Replaces FFormulas, so pointers obtained from FormulaAtual before this call no longer hold.
    // The filters are the module, the inactive box and the working date.
    FFormulas = FormulasCalculo::Listar(Info.Modulo, chkInativas->isChecked(), Info.Data);
    // Filling the table and choosing the row would raise currentCellChanged and run
    // SelecionarFormula halfway through; with signals blocked, MontarFormula runs once at the end.
    const QSignalBlocker bloqueio(lstFormulas);
    lstFormulas->setRowCount(int(FFormulas.size()));
    // Starts on the first row, or -1 for an empty list, and moves to the requested code if the
    // loop meets it. With codes 10, 20, 30 and 20 asked for, the position becomes 1.
    int posicao = FFormulas.isEmpty() ? -1 : 0;
    for (int i = 0; i < FFormulas.size(); ++i) {
        const TCabecalhoFormula &f = FFormulas[i];
        auto *itemCodigo = new QTableWidgetItem(QString::number(f.Codigo));
        auto *itemNome = new QTableWidgetItem(f.Nome);
        // A formula a module parameter names is marked.
        if (FormulasCalculo::NomeadaPorParametro(Info.Modulo, f.Codigo))
            for (QTableWidgetItem *item : {itemCodigo, itemNome}) {
                item->setBackground(QColor(0, 128, 0));
                item->setForeground(QColor(Qt::white));
            }
        lstFormulas->setItem(i, 0, itemCodigo);
        lstFormulas->setItem(i, 1, itemNome);
        if (f.Codigo == codigo)
            posicao = i;
    }
    // Set before MontarFormula, which reads the current formula through it.
    FAtual = posicao;
    if (posicao >= 0)
        lstFormulas->setCurrentCell(posicao, 1);
    MontarFormula();
}

// Returns a pointer into FFormulas, or null when the list is empty. It is valid until AbrirLista
// replaces the list, so callers that reload copy the code first.
const TCabecalhoFormula *TF_Formula_Calculo::FormulaAtual() const
{
    return FAtual >= 0 && FAtual < FFormulas.size() ? &FFormulas[FAtual] : nullptr;
}

// Returns whether the formula was changed, and the grid's handler relies on a false to restore the
// old row. Refuses a row outside the list, the row already current, and a move while the header is
// edited; unsaved lines need the user's consent.
bool TF_Formula_Calculo::SelecionarFormula(int linha)
{
    if (linha < 0 || linha >= FFormulas.size() || linha == FAtual || Ciclo().EmEdicao())
        return false;
    if (FLinhas.EmEdicao()
        && !Dialogos().Pergunta(QStringLiteral("Em Edição"),
                                QStringLiteral("As linhas da fórmula foram alteradas\r\nAo mudar de fórmula de calculo "
                                               "todas as alterações feitas seram perdidas\r\nDeseja continuar?")))
        return false;
    FAtual = linha;
    {
        // FAtual already holds the new row, and the blocker keeps the grid from reporting the move
        // that was just decided here.
        const QSignalBlocker bloqueio(lstFormulas);
        lstFormulas->setCurrentCell(linha, 1);
    }
    MontarFormula();
    return true;
}

// Everything that follows the current formula: its header, lines,
// checker, tributes and tree.
void TF_Formula_Calculo::MontarFormula()
{
    // The old hit refers to lines about to be replaced, and so does a line being typed; both are
    // dropped before the new lines are opened.
    FBusca.Limpar();
    if (FCicloLinha.EmEdicao())
        FCicloLinha.Cancelar();
    const TCabecalhoFormula *atual = FormulaAtual();
    MostrarCabecalho();
    // With no formula the lines are opened for code 0, the same value used elsewhere for "none".
    FLinhas.Abrir(atual ? atual->Codigo : 0);
    // Closed so that versions of the previous formula do not stay on show; they are read again now
    // only if the page is visible, otherwise when the user opens it.
    pgHistorico->Fechar();
    if (pgLinhas->currentWidget() == pgHistorico && atual != nullptr)
        pgHistorico->Abrir(atual->Codigo);
    // Comes after the lines are opened, because the checker is prepared from them as well.
    PrepararRegras();
    CarregarTributos();
    if (pgEsquerda->currentIndex() == 1)
        PrepararTreeView();
    if (FLinhas.Quantidade() > 0)
        IrParaLinha(0);
    AtualizarBotoes();
}

// Prepares the checker for the kind and table of the current formula, with its lines and the
// function library. With no formula it keeps its earlier state.
void TF_Formula_Calculo::PrepararRegras()
{
    const TCabecalhoFormula *atual = FormulaAtual();
    if (atual == nullptr)
        return;
    // This method owns the library object and destroys it on return; the checker is given a plain
    // pointer, which is null when there is no library.
    std::unique_ptr<QLibrary> biblioteca = BibliotecaFuncoesAberta();
    FVerificador.PrepararRegras(Info.Modulo, atual->Tipo, atual->Tabela, FLinhas, biblioteca.get());
}

// Copies the current header into the fields, or empties them when there is none. Also used to put
// the stored values back after a cancelled edit.
void TF_Formula_Calculo::MostrarCabecalho()
{
    const TCabecalhoFormula *atual = FormulaAtual();
    edtNome->setText(atual ? atual->Nome : QString());
    cbTipo->setCurrentIndex(atual ? cbTipo->findData(atual->Tipo) : -1);
    // Must come before the table is looked up, because the choices offered depend on the kind and
    // the combo is emptied and refilled here.
    PreencherTabelas(atual ? atual->Tipo : 0);
    // MatchFixedString compares without regard to case, so a table stored in another case is still
    // found.
    cbTabela->setCurrentIndex(atual ? cbTabela->findText(atual->Tabela, Qt::MatchFixedString) : -1);
    // A null value means no kind was chosen and is shown as -1; toInt on it would give 0 and could
    // select an entry with that number.
    cbTipoCarne->setCurrentIndex(atual && !atual->TipoCarne.isNull() ? cbTipoCarne->findData(atual->TipoCarne.toInt())
                                                                     : -1);
    chkValidade->setChecked(atual && atual->DtValidade.isValid());
    // A formula without an end date shows the working date, which is ready for use should the box
    // be ticked; GravarRegistro ignores the field while it is not.
    edtValidade->setDate(atual && atual->DtValidade.isValid() ? atual->DtValidade.date() : Info.Data);
    HabilitarCarne(atual ? atual->Tipo : 0);
}

// Offers the tables whose rule matches both module and kind. The first one is selected, or none
// when the kind has no rule, as with the 0 passed when there is no formula.
void TF_Formula_Calculo::PreencherTabelas(int tipo)
{
    cbTabela->clear();
    for (const QString &regra : Lista_Regras())
        if (regra.section(u';', 0, 0) == Info.Modulo && regra.section(u';', 1, 1).toInt() == tipo)
            cbTabela->addItem(regra.section(u';', 2, 2));
    cbTabela->setCurrentIndex(cbTabela->count() > 0 ? 0 : -1);
}

// The field is barred only by an explicit "N"; an absent parameter leaves it available. The answer
// is kept as a property on the combo so that EstadoMudou can apply it without knowing the kind
// shown.
void TF_Formula_Calculo::HabilitarCarne(int tipo)
{
    const bool temCarne = ParametroFormula(tipo, QStringLiteral("TEMCARNE")) != QStringLiteral("N");
    cbTipoCarne->setProperty("TemCarne", temCarne);
    cbTipoCarne->setEnabled(Ciclo().EmEdicao() && temCarne);
}

// Kind and table are fixed once a formula exists, so a change matters only during insertion. The
// list of tables follows the new kind, and a choice made for the old kind is cleared.
void TF_Formula_Calculo::cbTipoChanged()
{
    if (!Ciclo().Inserindo())
        return;
    const int tipo = cbTipo->currentData().toInt();
    PreencherTabelas(tipo);
    cbTipoCarne->setCurrentIndex(-1);
    HabilitarCarne(tipo);
}

// The header cannot be opened over unsaved lines, as saving it reloads the list and with it the
// lines. The right is checked again here, independently of the button's state.
void TF_Formula_Calculo::btNovoClick()
{
    if (FLinhas.EmEdicao()) {
        Dialogos().Mensagem(QStringLiteral("Atenção"),
                            QStringLiteral("As linhas da fórmula selecionada estão em edição\r\nSalve ou cancele as "
                                           "alterações da fórmula para poder incluir uma nova fórmula"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    if (!Acessos().Conferir(ChaveDeAcesso))
        return;
    CicloNovo();
}

// The cycle's hook for a new record: goes to the page that holds the header fields, empties them
// and puts the cursor in the name.
void TF_Formula_Calculo::IniciarInsercao()
{
    pgEsquerda->setCurrentIndex(0);
    edtNome->clear();
    cbTipo->setCurrentIndex(-1);
    cbTipoCarne->setCurrentIndex(-1);
    chkValidade->setChecked(false);
    edtNome->setFocus();
}

void TF_Formula_Calculo::btEditarClick()
{
    if (FLinhas.EmEdicao()) {
        Dialogos().Mensagem(QStringLiteral("Atenção"),
                            QStringLiteral("As linhas da fórmula selecionada estão em edição\r\nSalve ou cancele as "
                                           "alterações da fórmula para poder editar a fórmula"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    // A current formula is required at this point because GravarRegistro later copies its header
    // without testing for null.
    if (FormulaAtual() == nullptr || !Acessos().Conferir(ChaveDeAcesso))
        return;
    CicloEditar();
}

void TF_Formula_Calculo::IniciarEdicao()
{
    edtNome->setFocus();
}

void TF_Formula_Calculo::btSalvarClick()
{
    CicloSalvar();
}

// Called by the cycle to write the header. An edit starts from a copy of the stored header, so the
// fields the window does not show keep their values; FFormulas itself is not touched.
void TF_Formula_Calculo::GravarRegistro(TOperacao operacao)
{
    const bool novo = operacao == opInserir;
    TCabecalhoFormula cabecalho = novo ? TCabecalhoFormula() : *FormulaAtual();
    cabecalho.Modulo = Info.Modulo;
    cabecalho.Nome = edtNome->text();
    // Kind and table are taken from the controls for a new formula only, in line with EstadoMudou,
    // which enables them just while inserting. Having no kind selected is passed on as 0.
    if (novo) {
        cabecalho.Tipo = cbTipo->currentIndex() >= 0 ? cbTipo->currentData().toInt() : 0;
        cabecalho.Tabela = cbTabela->currentText();
    }
    // No selection is stored as a null value, which MostrarCabecalho shows as empty again.
    cabecalho.TipoCarne = cbTipoCarne->currentIndex() >= 0 ? cbTipoCarne->currentData() : QVariant();
    // The date is stored as the start of the day; with the box unticked an invalid date-time
    // stands for no limit.
    cabecalho.DtValidade = chkValidade->isChecked() ? edtValidade->date().startOfDay() : QDateTime();
    FormulasCalculo::Gravar(cabecalho, novo, ChaveDeAcesso);
    // Kept for RegistroGravado, which reloads the list and has to find the saved formula by its
    // code.
    FCodigoGravado = cabecalho.Codigo;
}

void TF_Formula_Calculo::RegistroGravado()
{
    AbrirLista(FCodigoGravado);
}

void TF_Formula_Calculo::btCancelarClick()
{
    CicloCancelar();
}

// The fields still hold what was typed, so they are rewritten from the current header.
void TF_Formula_Calculo::EdicaoCancelada()
{
    MostrarCabecalho();
}

// Asks once for the deletion and a second time when the formula has lines. Either no leaves it
// untouched. Afterwards the list is reloaded without a code and so starts on its first row.
void TF_Formula_Calculo::btExcluirClick()
{
    if (FLinhas.EmEdicao()) {
        Dialogos().Mensagem(QStringLiteral("Atenção"),
                            QStringLiteral("As linhas da fórmula selecionada estão em edição\r\nSalve ou cancele as "
                                           "alterações da fórmula para poder excluir a fórmula"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    const TCabecalhoFormula *atual = FormulaAtual();
    if (atual == nullptr)
        return;
    if (!Acessos().Conferir(ChaveDeAcesso)) {
        Dialogos().Mensagem(QStringLiteral("Acesso Negado"),
                            QStringLiteral("Usuário não possui acesso para excluir fórmulas de cálculo"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    if (!Dialogos().Pergunta(QStringLiteral("Confirmação"), QStringLiteral("Confirma exclusão da fórmula atual?")))
        return;
    if (FormulasCalculo::TemLinhas(atual->Codigo)
        && !Dialogos().Pergunta(QStringLiteral("Atenção"),
                                QStringLiteral("Está fórmula possui Linhas!\r\nDeseja excluir assim mesmo?")))
        return;
    FormulasCalculo::Excluir(atual->Codigo);
    AbrirLista();
}

void TF_Formula_Calculo::btCopiarClick()
{
    const TCabecalhoFormula *atual = FormulaAtual();
    if (atual == nullptr
        || !Dialogos().Pergunta(QStringLiteral("Confirmação"), QStringLiteral("Confirma a cópia da fórmula ") + atual->Nome))
        return;
    // The code is copied because atual points into FFormulas, which AbrirLista replaces below.
    const int origem = atual->Codigo;
    // The names listed are handed to NomeDaCopia, which works out the name of the copy from them.
    QStringList nomes;
    for (const TCabecalhoFormula &f : std::as_const(FFormulas))
        nomes.append(f.Nome);
    ExecutarAcao(nullptr, [&] {
        FormulasCalculo::Copiar(origem, FormulasCalculo::NomeDaCopia(nomes));
    }, formcalc_Titulo);
    // The list returns to the formula copied from, not to the copy, and does so even when the
    // copying failed.
    AbrirLista(origem);
}

void TF_Formula_Calculo::btExportarClick()
{
    const TCabecalhoFormula *atual = FormulaAtual();
    if (atual == nullptr)
        return;
    QFileDialog dialogo(this, QStringLiteral("Exportar fórmula de cálculo"), Info.Caminho,
                        QStringLiteral("Fórmulas (*.FOR);;Todos os arquivos (*.*)"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setDefaultSuffix(QStringLiteral("for"));
    // Suggests the formula's name as file name; trimmed so that blanks around it do not end up in
    // the file's name.
    dialogo.selectFile(atual->Nome.trimmed());
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    ExportarFormula(dialogo.selectedFiles().first());
}

// Separate from the file dialog, so it checks the formula and the right itself. The lines are
// handed over from FLinhas, not read from the database, so changes not yet saved go into the file.
void TF_Formula_Calculo::ExportarFormula(const QString &arquivo)
{
    const TCabecalhoFormula *atual = FormulaAtual();
    if (atual == nullptr || !Acessos().Conferir(ChaveDeAcesso))
        return;
    // Stays false when ExecutarAcao caught an error, so that the completion message does not
    // follow an error message.
    bool exportada = false;
    ExecutarAcao(this, [&] {
        ExportarArquivoFormula(*atual, FLinhas.Linhas(), Info.Modulo, arquivo);
        exportada = true;
    }, QStringLiteral("Exportação"));
    if (!exportada)
        return;
    Dialogos().Mensagem(QStringLiteral("Exportação"), QStringLiteral("Exportação concluída. Arquivo: ") + arquivo,
                        IDialogos::TIcone::Informacao);
}

void TF_Formula_Calculo::btImportarClick()
{
    QFileDialog dialogo(this, QStringLiteral("Importar fórmula de cálculo"), Info.Caminho,
                        QStringLiteral("Fórmulas (*.FOR);;Todos os arquivos (*.*)"));
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setDefaultSuffix(QStringLiteral("for"));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    ImportarFormula(dialogo.selectedFiles().first());
}

void TF_Formula_Calculo::ImportarFormula(const QString &arquivo)
{
    // A new formula needs the editor's key, whoever calls.
    if (!Acessos().Conferir(ChaveDeAcesso))
        return;
    // The list is reloaded after the import, which reopens the lines and would drop unsaved ones;
    // hence the question beforehand.
    if (FLinhas.EmEdicao()
        && !Dialogos().Pergunta(QStringLiteral("Em Edição"),
                                QStringLiteral("As linhas da fórmula foram alteradas\r\nAo mudar de fórmula de calculo "
                                               "todas as alterações feitas seram perdidas\r\nDeseja continuar?")))
        return;
    const TCabecalhoFormula *atual = FormulaAtual();
    // Remembered as a code, because the pointer does not survive the reload and the formula's row
    // may differ afterwards.
    const int anterior = atual ? atual->Codigo : 0;
    // Remains 0 if the import throws, and the completion message is shown only for a positive
    // code. The list is reloaded either way, on the formula that was current before.
    int codigo = 0;
    ExecutarAcao(this, [&] { codigo = ImportarArquivoFormula(arquivo); }, QStringLiteral("Importar Fórmula"),
                 IDialogos::TIcone::Aviso);
    AbrirLista(anterior);
    if (codigo > 0)
        Dialogos().Mensagem(QStringLiteral("Importação"), QStringLiteral("Importação Concluída"),
                            IDialogos::TIcone::Informacao);
}

void TF_Formula_Calculo::CompararVersoes()
{
    const TCabecalhoFormula *atual = FormulaAtual();
    if (atual == nullptr)
        return;
    // Saving first lets the comparison include the current changes; after a no it goes ahead
    // without them. Saving lines does not reload the formula list, so atual can still be used
    // below.
    if (FLinhas.EmEdicao()
        && Dialogos().Pergunta(QStringLiteral("Em Edição"),
                               QStringLiteral("As linhas da fórmula foram alteradas\r\nDeseja salvar as alterações "
                                              "feitas antes de comparar versões?")))
        btSalvarLinhasClick();
    TfrmComparacaoVersaoFormula::ComparaVersaoFormula(atual->Codigo, this);
}

void TF_Formula_Calculo::btImprimirClick()
{
    const TCabecalhoFormula *atual = FormulaAtual();
    if (atual == nullptr)
        return;
    const QString nome = atual->Nome;
    // The report is built later by the function passed on, so that function copies the name but
    // only a pointer to the dataset. The dataset belongs to FLinhas and has to exist while the
    // report uses it.
    TConjuntoDados *dados = &FLinhas.Dados();
    CreatePreview(
        [nome, dados] {
            auto relatorio = std::make_unique<TQReport1_Formulas>(nome);
            relatorio->DataSet = dados;
            return std::unique_ptr<TRelatorioPadrao>(std::move(relatorio));
        },
        QString());
}

// Clears both lists before testing for a formula, so that having none shows them empty instead of
// keeping the former formula's tributes.
void TF_Formula_Calculo::CarregarTributos()
{
    lstDisponiveis->clear();
    lstDaFormula->clear();
    const TCabecalhoFormula *atual = FormulaAtual();
    if (atual == nullptr)
        return;
    const auto preencher = [](QListWidget *lista, const QList<TTributoFormula> &tributos) {
        for (const TTributoFormula &t : tributos) {
            auto *item = new QListWidgetItem(t.Tributo + QStringLiteral(" - ") + t.Descricao, lista);
            // The bare code is what the link and unlink buttons send; the text shown cannot serve
            // because the description is joined to it.
            item->setData(Qt::UserRole, t.Tributo);
        }
    };
    preencher(lstDisponiveis, FormulasCalculo::TributosDisponiveis(Info.Modulo, atual->Codigo));
    preencher(lstDaFormula, FormulasCalculo::TributosDaFormula(Info.Modulo, atual->Codigo));
}

// The header's buttons are bound to the cycle in LigarCiclo, with the
// rules of the formula's key and of the current formula.
void TF_Formula_Calculo::LigarCiclo()
{
    TituloAcoes = formcalc_Titulo;
    // The rules are small functions evaluated whenever the cycle asks, not values fixed now. They
    // go through FormulaAtual each time, so they follow a change of formula without being bound
    // again.
    const auto chave = [this] { return Acessos().Conferir(ChaveDeAcesso); };
    const auto formula = [this] { return FormulaAtual() != nullptr; };
    // The header is edited only once the formula has a kind, and not while
    // a line is typed.
    const auto editavel = [this] { return FormulaAtual() != nullptr && FormulaAtual()->Tipo > 0; };
    // While a line is being typed, a header action could reload the lines or change the formula
    // under it; this keeps the four header actions off until the typing ends.
    const auto livre = [this] { return FCicloLinha.Navegando(); };
    Ciclo().DefinirGerencia(true);
    Ciclo().DefinirListaVazia(false);
    Ciclo().DefinirAcao(formcalc_Novo, [chave, livre](const TSituacaoCadastro &s) { return s.Navegando() && chave() && livre(); });
    Ciclo().DefinirAcao(formcalc_Editar, [chave, editavel, livre](const TSituacaoCadastro &s) {
        return s.Navegando() && chave() && editavel() && livre();
    });
    Ciclo().DefinirAcao(formcalc_Excluir, [chave, formula, livre](const TSituacaoCadastro &s) {
        return s.Navegando() && chave() && formula() && livre();
    });
    Ciclo().DefinirAcao(formcalc_Copiar, [chave, formula, livre](const TSituacaoCadastro &s) {
        return s.Navegando() && chave() && formula() && livre();
    });
    Ciclo().DefinirAcao(TAcaoCadastro::Imprimir, [formula](const TSituacaoCadastro &s) { return s.Navegando() && formula(); });
    // Buttons shown while browsing and those shown while editing form two sets, so Salvar and
    // Cancelar take the place of the others during an edit.
    LigarBotao(btNovo, formcalc_Novo, TVisivel::Navegando);
    LigarBotao(btEditar, formcalc_Editar, TVisivel::Navegando);
    LigarBotao(btExcluir, formcalc_Excluir, TVisivel::Navegando);
    LigarBotao(btCopiar, formcalc_Copiar, TVisivel::Navegando);
    LigarBotao(btImprimir, TAcaoCadastro::Imprimir, TVisivel::Navegando);
    LigarBotao(btFechar, TAcaoCadastro::Fechar, TVisivel::Navegando);
    LigarBotao(btSalvar, TAcaoCadastro::Salvar, TVisivel::EmEdicao);
    LigarBotao(btCancelar, TAcaoCadastro::Cancelar, TVisivel::EmEdicao);
}

// What the cycle's rules do not draw: the moves, the links, the lines and
// the header's fields.
void TF_Formula_Calculo::EstadoMudou()
{
    // Recomputes the state from scratch on each call and keeps no memory of the previous one, so
    // it can be called as often as needed. It also refills the line fields below the grid.
    const bool navegando = Ciclo().Navegando();
    const bool chave = Acessos().Conferir(ChaveDeAcesso);
    const TCabecalhoFormula *atual = FormulaAtual();
    const bool formula = atual != nullptr;
    // Lines are edited only once the formula has a kind.
    const bool editavel = formula && atual->Tipo > 0;
    for (QPushButton *b : {btAnterior, btProximo})
        b->setVisible(navegando);
    btExportar->setEnabled(chave && formula && navegando);
    btImportar->setEnabled(chave && navegando);
    // The arrows work on the formulas page alone. With 3 formulas and FAtual at 2, the previous
    // one is available and the next is not, since 2 + 1 is no longer below 3.
    btAnterior->setEnabled(formula && FAtual > 0 && pgEsquerda->currentIndex() == 0);
    btProximo->setEnabled(formula && FAtual + 1 < FFormulas.size() && pgEsquerda->currentIndex() == 0);
    btVincular->setEnabled(chave && navegando && formula);
    btDesvincular->setEnabled(chave && navegando && formula);
    lstFormulas->setEnabled(navegando);
    edtNome->setEnabled(!navegando);
    cbTipo->setEnabled(Ciclo().Inserindo());
    cbTabela->setEnabled(Ciclo().Inserindo());
    // Combines the edit state with the answer HabilitarCarne left on the control.
    cbTipoCarne->setEnabled(!navegando && cbTipoCarne->property("TemCarne").toBool());
    chkValidade->setEnabled(!navegando);
    edtValidade->setEnabled(!navegando && chkValidade->isChecked());
    // Toggling this box reloads the list and reopens the lines, which would discard unsaved ones
    // without a question.
    chkInativas->setEnabled(!FLinhas.EmEdicao());

    // The shared condition of the buttons that change a line directly. Novo, Editar, Gravar and
    // Desfazer ask FCicloLinha instead, whose rules are set in LigarCicloLinha.
    const bool linhas = chave && navegando && editavel;
    const bool digitando = FCicloLinha.EmEdicao();
    const int linha = LinhaAtual();
    const bool temLinhas = FLinhas.Quantidade() > 0;
    btNovaLinha->setEnabled(FCicloLinha.Habilitada(TAcaoCadastro::Novo));
    btEditarLinha->setEnabled(FCicloLinha.Habilitada(TAcaoCadastro::Editar));
    btExcluirLinha->setEnabled(linhas && temLinhas && !digitando);
    btCopiarLinha->setEnabled(linhas && temLinhas && !digitando);
    // The first line cannot go up nor the last one down. With 4 lines, index 0 can only go down
    // and index 3 only up; with no current line, temLinhas and linha > 0 still bar the move up.
    btSubir->setEnabled(linhas && temLinhas && linha > 0 && !digitando);
    btDescer->setEnabled(linhas && temLinhas && linha + 1 < FLinhas.Quantidade() && !digitando);
    btGravarLinha->setEnabled(FCicloLinha.Habilitada(TAcaoCadastro::Salvar));
    btDesfazerLinha->setEnabled(FCicloLinha.Habilitada(TAcaoCadastro::Cancelar));
    edtPasso->setReadOnly(!digitando);
    edtResultado->setReadOnly(!digitando);
    mmExpressao->setReadOnly(!digitando);
    btSalvarLinhas->setEnabled(FLinhas.EmEdicao());
    btCancelarLinhas->setEnabled(FLinhas.EmEdicao());
    btAtualizarRegras->setEnabled(formula);
    btExportarLinhas->setEnabled(temLinhas);
    // The fields mirror the current line unless one is being typed; without that test, a refresh
    // during typing would overwrite the user's text. The range test covers the moment when the
    // grid has no current row.
    if (!digitando && linha >= 0 && linha < FLinhas.Quantidade()) {
        const TItemFormula &l = FLinhas.Linha(linha);
        edtPasso->setText(QString::number(l.Ordem));
        edtResultado->setText(l.Resultado);
        mmExpressao->setPlainText(l.Expressao);
    } else if (!digitando) {
        edtPasso->clear();
        edtResultado->clear();
        mmExpressao->clear();
    }
}

// ---- Lines

int TF_Formula_Calculo::LinhaAtual() const
{
    // Returns the position in FLinhas, not the row on screen, and -1 when nothing is current.
    // FLinhas is addressed by this number throughout.
    const QModelIndex atual = grdLinhas->currentIndex();
    return atual.isValid() ? grdLinhas->IndiceOrigem(atual).row() : -1;
}

void TF_Formula_Calculo::IrParaLinha(int indice)
{
    // Takes a position in FLinhas and looks for the row that shows it, as the view may order rows
    // differently. If no row shows it, the current cell stays where it is.
    QAbstractItemModel *modelo = grdLinhas->model();
    for (int r = 0; r < modelo->rowCount(); ++r) {
        const QModelIndex celula = modelo->index(r, grdLinhas->IndiceColuna(QStringLiteral("EXPRESSAO")));
        if (grdLinhas->IndiceOrigem(celula).row() == indice) {
            grdLinhas->setCurrentIndex(celula);
            break;
        }
    }
    // Needed even when the row did not change: the line's content may have, and the fields below
    // the grid are refilled from it.
    AtualizarBotoes();
}

// The line being typed: Novo opens a new line before the current one,
// Editar the current line; Gravar Linha checks it and puts it in the
// lines (saved with them by Salvar), Desfazer Linha drops it.
void TF_Formula_Calculo::LigarCicloLinha()
{
    // The condition common to both line actions: header at rest, right granted and a formula that
    // has a kind. Editing additionally needs at least one line.
    const auto linhas = [this] {
        const TCabecalhoFormula *atual = FormulaAtual();
        return Ciclo().Navegando() && Acessos().Conferir(ChaveDeAcesso) && atual != nullptr && atual->Tipo > 0;
    };
    FCicloLinha.DefinirGerencia(true);
    FCicloLinha.DefinirListaVazia(false);
    FCicloLinha.DefinirAcao(TAcaoCadastro::Novo, [linhas](const TSituacaoCadastro &s) { return s.Navegando() && linhas(); });
    FCicloLinha.DefinirAcao(TAcaoCadastro::Editar, [this, linhas](const TSituacaoCadastro &s) {
        return s.Navegando() && linhas() && FLinhas.Quantidade() > 0;
    });
    FCicloLinha.Passos.Inserir = [this] {
        const int linha = LinhaAtual();
        // -1 marks that there is no existing line behind the typed text.
        FLinhaEditada = -1;
        // The new line goes before the current one, with its step.
        FPassoInsercao = linha >= 0 ? FLinhas.Linha(linha).Ordem : 0;
        // Proposes the step of the line the new one is to precede: if the current line has step
        // 30, the field starts at 30. In an empty list it starts blank, and the choice of a step
        // is left to the saving.
        edtPasso->setText(linha >= 0 ? QString::number(FPassoInsercao) : QString());
        edtResultado->clear();
        mmExpressao->clear();
    };
    FCicloLinha.Passos.Editar = [this] {
        FLinhaEditada = LinhaAtual();
        // Lines can exist without one being current. Throwing here stops the cycle from entering
        // the edit state with no line to write to.
        if (FLinhaEditada < 0)
            throw EAbortado(QStringLiteral("Nenhuma linha selecionada."));
    };
    FCicloLinha.Passos.Gravar = [this](TOperacao) { GravarLinhaDigitada(); };
    // Runs after a successful write. FLinhaGravada is used because the written line may land at
    // another position when its step changes.
    FCicloLinha.Passos.Gravado = [this] {
        IrParaLinha(FLinhaGravada);
        AtualizarVarTree();
    };
    // Focus goes to the result field after the refresh, because only then has the field stopped
    // being read-only.
    FCicloLinha.Passos.Mudou = [this] {
        AtualizarBotoes();
        if (FCicloLinha.EmEdicao())
            edtResultado->setFocus();
    };
}

void TF_Formula_Calculo::btNovaLinhaClick()
{
    ExecutarAcao(this, [this] { FCicloLinha.Novo(); }, formcalc_Titulo, IDialogos::TIcone::Aviso);
}

void TF_Formula_Calculo::btEditarLinhaClick()
{
    ExecutarAcao(this, [this] { FCicloLinha.Editar(); }, formcalc_Titulo, IDialogos::TIcone::Aviso);
}

// Checks the typed line and puts it in the lines; throws to keep it typed.
void TF_Formula_Calculo::GravarLinhaDigitada()
{
    // Validation comes before the list is touched, so an error leaves FLinhas as it was and the
    // typed text in the fields.
    const QString passoTexto = edtPasso->text().trimmed();
    // An empty field stays without a value, which is different from step 0; Alterar and Incluir
    // receive that distinction.
    std::optional<int> passo;
    if (!passoTexto.isEmpty()) {
        bool ok = false;
        passo = passoTexto.toInt(&ok);
        // Text such as "12a" is refused with the value quoted back to the user, where ignoring ok
        // would turn it into step 0.
        if (!ok)
            throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("'%1' não é um valor inteiro válido.").arg(passoTexto));
    }
    // Cut to 255 characters before the check, so that what is verified is exactly what gets
    // stored.
    const QString expressao = mmExpressao->toPlainText().left(255);
    const bool editando = FCicloLinha.Operacao() == opEditar;
    // When editing, the checker is told the index of the line being replaced, and -1 for a new
    // line. The result stored is the text the checker returns, not the one typed.
    const QString resultado =
        FVerificador.VerificarLinha(edtResultado->text(), expressao, FLinhas, editando ? FLinhaEditada : -1);
    FLinhaGravada = editando ? FLinhas.Alterar(FLinhaEditada, passo, resultado, expressao)
                             : FLinhas.Incluir(passo, resultado, expressao);
}

// True means that no typed line is left pending, including the case where there was none. False
// means the line was refused and is still being typed, so callers such as btSalvarLinhasClick stop
// there.
bool TF_Formula_Calculo::GravarLinha()
{
    if (FCicloLinha.Navegando())
        return true;
    bool gravada = false;
    ExecutarAcao(this, [&] { gravada = FCicloLinha.Salvar(); }, formcalc_Titulo, IDialogos::TIcone::Aviso);
    return gravada;
}

void TF_Formula_Calculo::CancelarLinha()
{
    FCicloLinha.Cancelar();
}

// Covers the header and the typed line. Lines already placed in FLinhas but not saved are not
// counted here; FormClose asks about those.
bool TF_Formula_Calculo::AlteracoesPendentes() const
{
    return Ciclo().AlteracoesPendentes() || FCicloLinha.AlteracoesPendentes();
}

// One of the two cycles is at work at a time, so the header is tried first and otherwise the typed
// line is meant. Saving the line puts it in FLinhas and does not write it to the database.
void TF_Formula_Calculo::SalvarAlteracoes()
{
    if (Ciclo().EmEdicao())
        CicloSalvar();
    else
        GravarLinha();
}

void TF_Formula_Calculo::DescartarAlteracoes()
{
    if (Ciclo().EmEdicao())
        CicloCancelar();
    else
        FCicloLinha.Cancelar();
}

void TF_Formula_Calculo::btExcluirLinhaClick()
{
    const int linha = LinhaAtual();
    if (linha < 0 || !Dialogos().Pergunta(QStringLiteral("Atenção"), QStringLiteral("Confirma exclusão da linha atual?")))
        return;
    FLinhas.Excluir(linha);
    // Stays at the same position, which now holds the following line, or goes to the new last one:
    // after deleting index 4 of 5 lines, index 3 is chosen. An empty list has no row to go to.
    if (FLinhas.Quantidade() > 0)
        IrParaLinha(std::min(linha, FLinhas.Quantidade() - 1));
    AtualizarBotoes();
    AtualizarVarTree();
}

void TF_Formula_Calculo::btCopiarLinhaClick()
{
    const int linha = LinhaAtual();
    if (linha < 0)
        return;
    // Copiar returns the position of the new line, which becomes the current one. If it throws,
    // the move is skipped and the former line stays current.
    ExecutarAcao(this, [&] { IrParaLinha(FLinhas.Copiar(linha)); }, formcalc_Titulo, IDialogos::TIcone::Aviso);
    AtualizarVarTree();
}

// MoverParaCima returns where the line ended up, so the selection travels with it and repeated
// clicks keep moving the same line.
void TF_Formula_Calculo::btSubirClick()
{
    IrParaLinha(FLinhas.MoverParaCima(LinhaAtual()));
    AtualizarVarTree();
}

void TF_Formula_Calculo::btDescerClick()
{
    IrParaLinha(FLinhas.MoverParaBaixo(LinhaAtual()));
    AtualizarVarTree();
}

// The typed line is taken into the list first; if it is refused, nothing is saved and the user can
// correct it.
void TF_Formula_Calculo::btSalvarLinhasClick()
{
    if (!GravarLinha())
        return;
    // Remembered before saving so the selection can return to it afterwards.
    const int linha = LinhaAtual();
    try {
        FLinhas.Salvar(FormulaAtual() ? FormulaAtual()->Nome : QString());
    } catch (const EKoltErro &erro) {
        // Caught here, not by the boundary: the message says whether the
        // lines were written and only their version failed.
        if (FLinhas.EmEdicao()) {
            // The lines stay changed: nothing was written.
            Dialogos().Mensagem(formcalc_Titulo, QStringLiteral("Não foi possível gravar as linhas da fórmula.\n")
                                                     + erro.Mensagem(),
                                IDialogos::TIcone::Erro);
            return;
        }
        // The lines were saved; only their version failed.
        Dialogos().Mensagem(formcalc_Titulo, QStringLiteral("As linhas foram gravadas, mas não foi possível gravar "
                                                            "a versão da fórmula.\n")
                                                 + erro.Mensagem(),
                            IDialogos::TIcone::Erro);
    }
    // Saving can add a version, so the page's content is dropped. This point is also reached when
    // only the version failed, as the lines themselves were written.
    pgHistorico->Fechar();
    AtualizarVarTree();
    // Brings the remembered position into range: with 3 lines, -1 becomes 0 and 5 becomes 2. The
    // guard matters, since clamp needs an upper limit not below the lower one.
    if (FLinhas.Quantidade() > 0)
        IrParaLinha(std::clamp(linha, 0, FLinhas.Quantidade() - 1));
    AtualizarBotoes();
}

void TF_Formula_Calculo::btCancelarLinhasClick()
{
    if (!Dialogos().Pergunta(QStringLiteral("Atenção"),
                             QStringLiteral("Deseja realmente cancelar todas as alterações feitas na fórmula de cálculo?")))
        return;
    // The typed line goes first, because an edited one refers by index to the list that Descartar
    // is about to replace.
    if (FCicloLinha.EmEdicao())
        FCicloLinha.Cancelar();
    FLinhas.Descartar();
    if (FLinhas.Quantidade() > 0)
        IrParaLinha(0);
    AtualizarBotoes();
}

void TF_Formula_Calculo::btAtualizarRegrasClick()
{
    // A typed line is taken in first so that the checker is prepared with it too; a refused line
    // leaves the rules as they were.
    if (!GravarLinha())
        return;
    const int linha = LinhaAtual();
    PrepararRegras();
    IrParaLinha(linha);
}

// ---- Aids

void TF_Formula_Calculo::trElementosAtual(QTreeWidgetItem *item)
{
    // The first seven characters of the item's text serve as the key to the stored descriptions.
    // Items without an entry, such as group headings, give an empty text and so clear the box.
    mmElemento->setPlainText(item ? TE_Parametros.value(item->text(0).left(7)) : QString());
}

// Rebuilds the whole tree: table fields, variables, functions, labels and, where the kind or table
// calls for them, accounts and parameters. The captions "Temporárias" and "Label" are looked up
// again by AtualizarVarTree, so the two methods must agree on them.
void TF_Formula_Calculo::PrepararTreeView()
{
    trElementos->clear();
    const TCabecalhoFormula *atual = FormulaAtual();
    if (atual == nullptr)
        return;
    // Marks which formula the tree belongs to; the page change and AtualizarVarTree compare it
    // with the current code.
    RegPosicao = atual->Codigo;
    const auto grupo = [](QTreeWidgetItem *pai, const QString &texto) { return new QTreeWidgetItem(pai, {texto}); };
    const auto item = [](QTreeWidgetItem *pai, const QString &texto) { return new QTreeWidgetItem(pai, {texto}); };
    // The first text stored for a name wins, and later calls with the same name change nothing.
    const auto guardar = [this](const QString &nome, const QString &texto) {
        if (!TE_Parametros.contains(nome))
            TE_Parametros.insert(nome, texto);
    };

    const QString tipoArquivo = Regras(Info.Modulo, atual->Tabela, atual->Tipo, srTipoArquivo);
    auto *campos = new QTreeWidgetItem(trElementos, {QStringLiteral("1º - ")
                                                     + BuscarDescricaoTabela(atual->Tabela, tipoArquivo)});
    auto *fixos = grupo(campos, QStringLiteral("Campos Fixos"));
    // With file type "D" the fields come from the checker's field list and are split in three
    // groups. For other types only the fixed group exists, filled from the parser's variable
    // names.
    if (tipoArquivo == QStringLiteral("D")) {
        auto *virtuais = grupo(campos, QStringLiteral("Campos Virtuais"));
        auto *calculados = grupo(campos, QStringLiteral("Campos Calculados"));
        for (const TCampoFormula &campo : FVerificador.Campos()) {
            const QString texto = campo.Nome + QStringLiteral(" - ") + campo.Tipo + QStringLiteral(" - ") + campo.Descricao;
            QTreeWidgetItem *destino = fixos;
            // Types 4 and 20 go to the virtual group, 3 and 19 to the calculated one, and the rest
            // stays with the fixed fields.
            if (campo.TipoDado == 4 || campo.TipoDado == 20)
                destino = virtuais;
            else if (campo.TipoDado == 3 || campo.TipoDado == 19)
                destino = calculados;
            item(destino, texto);
            // A fixed field is described by the line shown in the tree; a virtual or calculated
            // one by its parameters, which the tree does not show.
            guardar(campo.Nome, destino == fixos ? texto : campo.Parametros);
        }
    } else {
        // Picks the variables that start with the checker's letter and an underscore; if the
        // letter were A, A_VALOR would be listed and B_VALOR would not.
        for (const QString &nome : FVerificador.Avaliador().NomesVariaveis())
            if (nome.startsWith(FVerificador.Letra() + u'_', Qt::CaseInsensitive))
                item(fixos, nome);
    }

    auto *variaveis = new QTreeWidgetItem(trElementos, {QStringLiteral("Variáveis")});
    auto *temporarias = grupo(variaveis, QStringLiteral("Temporárias"));
    // Read once and used for both the temporaries here and the labels further down.
    const QStringList resultados = ResultadosGravados();
    for (const QString &resultado : resultados)
        if (resultado.toUpper().startsWith(QStringLiteral("T_")))
            item(temporarias, resultado);
    auto *constantes = grupo(variaveis, QStringLiteral("Constantes"));
    auto *estaticas = grupo(variaveis, QStringLiteral("Estáticas"));
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("SELECT VARIAVEL, DESCRICAO, CONTEUDO FROM UVE_VARIAVEIS\n"
                              "WHERE MODULO = :MODULO AND ID_ESTABELECIMENTO = 0 ORDER BY VARIAVEL"));
    c.Vincular(QStringLiteral("MODULO"), Info.Modulo);
    c.Executar();
    while (c.Proximo()) {
        const QString nome = c.Valor(0).toString().trimmed();
        const QString texto = nome + QStringLiteral(" - ") + c.Valor(1).toString().trimmed() + QStringLiteral(" - ")
                              + c.Valor(2).toString().trimmed();
        // The prefix decides the group: S_ for constants, E_ for statics. Variables with other
        // prefixes are not listed.
        if (nome.startsWith(QStringLiteral("S_"), Qt::CaseInsensitive))
            item(constantes, texto);
        else if (nome.startsWith(QStringLiteral("E_"), Qt::CaseInsensitive))
            item(estaticas, texto);
    }
    // Created when the first match is found, so a kind without internal variables shows no empty
    // group.
    QTreeWidgetItem *internas = nullptr;
    for (const QString &v : Lista_Variaveis())
        if (v.section(u';', 0, 0) == Info.Modulo && v.section(u';', 1, 1).toInt() == atual->Tipo) {
            if (internas == nullptr)
                internas = grupo(variaveis, QStringLiteral("Internas"));
            item(internas, v.section(u';', 2, 2) + QStringLiteral(" - ") + v.section(u';', 5, 5));
        }

    auto *funcoes = new QTreeWidgetItem(trElementos, {QStringLiteral("Funções")});
    auto *publicas = grupo(funcoes, QStringLiteral("Públicas"));
    auto *privadas = grupo(funcoes, QStringLiteral("Privadas"));
    // Entries of the form scope;name;arguments go to the public group for G and the private one
    // for M, with name and arguments joined. An entry without one of these scopes is listed whole
    // among the public ones.
    for (const QString &f : FVerificador.ListaDeFun()) {
        const QString escopo = f.section(u';', 0, 0);
        if (escopo == QStringLiteral("G") || escopo == QStringLiteral("M"))
            item(escopo == QStringLiteral("G") ? publicas : privadas, f.section(u';', 1, 1) + f.section(u';', 2, 2));
        else
            item(publicas, f);
    }

    auto *labels = new QTreeWidgetItem(trElementos, {QStringLiteral("Label")});
    for (const QString &resultado : resultados)
        if (resultado.startsWith(u':'))
            item(labels, resultado);

    // The accounts branch is added only for a table whose rule says "S"; the query then takes the
    // module's active accounts that have an empty COMPETENCIA.
    if (Regras(Info.Modulo, atual->Tabela, atual->Tipo, srTemConta) == QStringLiteral("S")) {
        auto *contas = new QTreeWidgetItem(trElementos, {QStringLiteral("Contas")});
        TConsulta pc(AliasPadrao);
        pc.Preparar(QStringLiteral("SELECT VARIAVEL, CONTA, NOME, DESCRICAO FROM ZEQ_PLANO_CONTAS\n"
                                   "WHERE ATIVA = 'S' AND MODULO = :MODULO AND COMPETENCIA = '' ORDER BY VARIAVEL"));
        pc.Vincular(QStringLiteral("MODULO"), Info.Modulo);
        pc.Executar();
        while (pc.Proximo())
            item(contas, QStringList{pc.Valor(0).toString().trimmed(), pc.Valor(1).toString(),
                                     pc.Valor(2).toString().trimmed(), pc.Valor(3).toString().trimmed()}
                             .join(QStringLiteral(" - ")));
    }

    if (TemParametros(atual->Tipo)) {
        auto *parametros = new QTreeWidgetItem(trElementos, {QStringLiteral("Parâmetros")});
        for (const QString &p : Lista_Parametros()) {
            if (p.section(u';', 0, 0).toInt() != atual->Tipo)
                continue;
            const QStringList campos = p.split(u';');
            auto *parametro = item(parametros, campos.value(1) + QStringLiteral(" - ") + campos.value(4));
            // The catalogue's captions of the properties, by field number.
            for (const QString &d : Descr_Parametros()) {
                // The first part of the caption entry is the index of the field in the parameter.
                // For "3;Tamanho: " and a parameter whose field 3 is "10", the line reads
                // "Tamanho: 10". An index past the end gives an empty text and is skipped like
                // "nill".
                const QString valor = campos.value(d.section(u';', 0, 0).toInt());
                if (valor.isEmpty() || valor == QStringLiteral("nill"))
                    continue;
                const QString mostrado = valor == QStringLiteral("S")   ? QStringLiteral("Sim")
                                         : valor == QStringLiteral("N") ? QStringLiteral("Não")
                                                                        : valor;
                // section(';', 1) takes the rest of the entry, so a caption that itself contains a
                // semicolon stays whole.
                item(parametro, d.section(u';', 1) + mostrado);
            }
        }
    }
    // Sorting at the end makes the insertion order irrelevant. The "1º" in front of the table's
    // caption puts that branch ahead of those that start with a letter.
    trElementos->sortItems(0, Qt::AscendingOrder);
}

// The distinct results of the formula's lines as saved: the tree lists the
// temporaries and labels the database holds, so lines not yet saved show up
// after "Sal&var".
QStringList TF_Formula_Calculo::ResultadosGravados() const
{
    QStringList resultados;
    const TCabecalhoFormula *atual = FormulaAtual();
    if (atual == nullptr)
        return resultados;
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("SELECT DISTINCT RESULTADO FROM UVE_FORMULA WHERE CODIGO = :CODIGO"));
    c.Vincular(QStringLiteral("CODIGO"), atual->Codigo);
    c.Executar();
    while (c.Proximo()) {
        // DISTINCT works on the stored text, so values that differ only in surrounding blanks
        // arrive separately and become equal after trimming; the contains test removes those
        // repeats. Differences in case are kept.
        const QString resultado = c.Valor(0).toString().trimmed();
        if (!resultado.isEmpty() && !resultados.contains(resultado))
            resultados.append(resultado);
    }
    return resultados;
}

// Updates the temporaries and labels in place, which spares a full rebuild and leaves the rest of
// the tree as the user had it. Does nothing on the formulas page or when the tree belongs to
// another formula; opening the tree page catches up later.
void TF_Formula_Calculo::AtualizarVarTree()
{
    const TCabecalhoFormula *atual = FormulaAtual();
    if (pgEsquerda->currentIndex() == 0 || atual == nullptr || RegPosicao != atual->Codigo)
        return;
    // Accepts a null parent and answers null, so lookups need no test beforehand.
    const auto filho = [](QTreeWidgetItem *pai, const QString &texto) -> QTreeWidgetItem * {
        for (int i = 0; pai != nullptr && i < pai->childCount(); ++i)
            if (pai->child(i)->text(0) == texto)
                return pai->child(i);
        return nullptr;
    };
    QTreeWidgetItem *temporarias = nullptr;
    QTreeWidgetItem *labels = nullptr;
    // "Label" is itself a top-level branch, while "Temporárias" lies one level down, so each of
    // the other branches is searched until one has it.
    for (int i = 0; i < trElementos->topLevelItemCount(); ++i) {
        QTreeWidgetItem *topo = trElementos->topLevelItem(i);
        if (topo->text(0) == QStringLiteral("Label"))
            labels = topo;
        else if (temporarias == nullptr)
            temporarias = filho(topo, QStringLiteral("Temporárias"));
    }

    const QStringList gravados = ResultadosGravados();
    // Comparison is made in upper case, so a result whose case alone changed is neither removed
    // nor added a second time.
    QStringList maiusculas;
    for (const QString &resultado : gravados)
        maiusculas.append(resultado.toUpper());
    // Each group keeps the items still among the saved results, and gains
    // the results of its kind it does not show yet.
    const auto atualizar = [&](QTreeWidgetItem *grupo, const auto &doGrupo) {
        if (grupo == nullptr)
            return;
        QStringList mostrados;
        // Goes backwards because takeChild shifts the later items down; going forwards would skip
        // the one after each removal. takeChild also hands over ownership, hence the delete.
        for (int i = grupo->childCount() - 1; i >= 0; --i) {
            const QString texto = grupo->child(i)->text(0).toUpper();
            if (maiusculas.contains(texto))
                mostrados.append(texto);
            else
                delete grupo->takeChild(i);
        }
        for (const QString &resultado : gravados)
            if (doGrupo(resultado) && !mostrados.contains(resultado.toUpper())) {
                // Recorded at once, so that two saved results differing only in case, such as t_a
                // and T_A, produce one item.
                mostrados.append(resultado.toUpper());
                new QTreeWidgetItem(grupo, {resultado});
            }
        grupo->sortChildren(0, Qt::AscendingOrder);
    };
    // The same prefix tests as in PrepararTreeView; if one changes, the other has to follow, or a
    // refresh would give a different list from a rebuild.
    atualizar(temporarias, [](const QString &r) { return r.toUpper().startsWith(QStringLiteral("T_")); });
    atualizar(labels, [](const QString &r) { return r.startsWith(u':'); });
}

void TF_Formula_Calculo::grdLinhasMenu(const QPoint &ponto)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("Localizar"), this, [this] { DialogoBusca(false); });
    menu.addAction(QStringLiteral("Substituir"), this, [this] { DialogoBusca(true); });
    menu.addAction(QStringLiteral("Ir para"), this, [this] {
        QString texto;
        if (Dialogos().EntrarTexto(QStringLiteral("Ir para"), QStringLiteral("Passo:"), texto))
            IrPara(texto);
    });
    menu.addAction(QStringLiteral("Fonte"), this, [this] {
        bool ok = false;
        const QFont fonte = QFontDialog::getFont(&ok, grdLinhas->font(), this);
        // Cancelling the font dialog changes neither the grid nor the stored settings.
        if (!ok)
            return;
        grdLinhas->setFont(fonte);
        SaveFonts(fonte);
    });
    // exec waits for the choice, so the menu can live on the stack. The point is relative to the
    // viewport and has to be turned into screen coordinates.
    menu.exec(grdLinhas->viewport()->mapToGlobal(ponto));
}

void TF_Formula_Calculo::IrPara(const QString &texto)
{
    ExecutarAcao(this, [&] {
        // A negative index means there is no line to go to, and the selection stays; errors about
        // the text typed are shown by ExecutarAcao.
        const int indice = IrParaPasso(FLinhas, texto);
        if (indice >= 0)
            IrParaLinha(indice);
    }, QStringLiteral("Ir para"));
}

bool TF_Formula_Calculo::Localizar(const QString &texto, const TBuscaFormula::TOpcoes &opcoes)
{
    // The search starts at the current line, or at the first when none is current.
    int linha = std::max(LinhaAtual(), 0);
    bool achou = false;
    ExecutarAcao(this, [&] {
        FBusca.Proximo(FLinhas, linha, texto, opcoes);
        achou = true;
    }, formcalc_Titulo, IDialogos::TIcone::Aviso);
    // Proximo leaves the lambda by an exception when it does not succeed, so achou stays false.
    // The grid is repainted even then, because the previous hit may no longer be valid and its
    // highlight has to go.
    if (!achou) {
        grdLinhas->viewport()->update();
        return false;
    }
    // Goes to the line before marking, because MarcarAche works on the fields below the grid and
    // accepts the hit only if its line is the current one.
    IrParaLinha(linha);
    MarcarAche();
    grdLinhas->viewport()->update();
    return true;
}

// Selects the shown hit in the field below the grid that holds its column,
// so the clerk sees it also while the grid draws its current cell plainly.
void TF_Formula_Calculo::MarcarAche()
{
    // Skips the marking when the fields show a line other than the one with the hit, as the
    // positions would then fall on unrelated text.
    const TAcheFormula &ache = FBusca.Atual();
    if (!ache.Valido() || ache.Linha != LinhaAtual())
        return;
    if (ache.Coluna == 0) {
        edtResultado->setSelection(ache.Posicao - 1, ache.Tamanho);
        return;
    }
    // Positions count from 1 in the hit and from 0 in the cursor: position 3 with length 2 puts
    // the anchor at 2 and the cursor at 4, selecting two characters.
    QTextCursor cursor = mmExpressao->textCursor();
    cursor.setPosition(ache.Posicao - 1);
    cursor.setPosition(ache.Posicao - 1 + ache.Tamanho, QTextCursor::KeepAnchor);
    mmExpressao->setTextCursor(cursor);
}

void TF_Formula_Calculo::SubstituirTudo(const QString &texto, const QString &novo)
{
    const int linha = LinhaAtual();
    TBuscaFormula::TTrocas trocas;
    ExecutarAcao(this, [&] { trocas = TBuscaFormula::SubstituirTudo(FLinhas, FVerificador, texto, novo); },
                 formcalc_Titulo, IDialogos::TIcone::Aviso);
    // The line's text may have been replaced, so going to it again also refreshes the fields that
    // show it.
    IrParaLinha(linha);
    AtualizarVarTree();
    Dialogos().Mensagem(QStringLiteral("Substituição"), TBuscaFormula::TextoTrocas(trocas),
                        IDialogos::TIcone::Informacao);
}

// One dialog serves both searching and replacing. It is modal, so the lines cannot be edited from
// the window behind it while a hit is remembered, and the hit is cleared when it closes.
void TF_Formula_Calculo::DialogoBusca(bool substituir)
{
    QDialog dialogo(this);
    dialogo.setWindowTitle(substituir ? QStringLiteral("Substituir") : QStringLiteral("Localizar"));
    auto *texto = new QLineEdit(&dialogo);
    auto *novo = new QLineEdit(&dialogo);
    auto *caixa = new QCheckBox(QStringLiteral("Diferenciar maiúsculas e minúsculas"), &dialogo);
    auto *palavra = new QCheckBox(QStringLiteral("Somente palavras inteiras"), &dialogo);
    auto *acima = new QCheckBox(QStringLiteral("Procurar para cima"), &dialogo);
    auto *proxima = new QPushButton(QStringLiteral("Localizar próxima"), &dialogo);
    auto *trocar = new QPushButton(QStringLiteral("Substituir"), &dialogo);
    auto *trocarTudo = new QPushButton(QStringLiteral("Substituir todas"), &dialogo);
    auto *fechar = new QPushButton(QStringLiteral("Fechar"), &dialogo);
    auto *layout = new QFormLayout(&dialogo);
    layout->addRow(QStringLiteral("Localizar"), texto);
    if (substituir)
        layout->addRow(QStringLiteral("Substituir por"), novo);
    layout->addRow(caixa);
    layout->addRow(palavra);
    layout->addRow(acima);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(proxima);
    if (substituir) {
        botoes->addWidget(trocar);
        botoes->addWidget(trocarTudo);
    } else {
        // These controls are children of the dialog but belong to no layout in search mode; unless
        // hidden they would appear over its top left corner.
        novo->hide();
        trocar->hide();
        trocarTudo->hide();
    }
    botoes->addWidget(fechar);
    layout->addRow(botoes);
    // Copies the widget pointers and reads the boxes when called, so each search uses the options
    // ticked at that moment.
    const auto opcoes = [=] {
        TBuscaFormula::TOpcoes o;
        o.MaiusculasMinusculas = caixa->isChecked();
        o.PalavraInteira = palavra->isChecked();
        o.ParaBaixo = !acima->isChecked();
        return o;
    };
    connect(proxima, &QPushButton::clicked, &dialogo, [=, this] { Localizar(texto->text(), opcoes()); });
    connect(trocar, &QPushButton::clicked, &dialogo, [=, this] {
        // Replacing needs a hit found earlier; without one the button does nothing.
        if (!FBusca.Atual().Valido())
            return;
        bool trocou = false;
        ExecutarAcao(this, [&] {
            IrParaLinha(FBusca.Substituir(FLinhas, FVerificador, novo->text(), opcoes()));
            trocou = true;
        }, formcalc_Titulo, IDialogos::TIcone::Aviso);
        // After a refused replacement the hit is not advanced, so the user can change the new text
        // and try again.
        if (!trocou)
            return;
        AtualizarVarTree();
        // Moves on to the next hit, so repeated clicks on Substituir walk through the formula.
        Localizar(texto->text(), opcoes());
    });
    connect(trocarTudo, &QPushButton::clicked, &dialogo, [=, this] { SubstituirTudo(texto->text(), novo->text()); });
    connect(fechar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    dialogo.exec();
    FBusca.Limpar();
    grdLinhas->viewport()->update();
}

// Writes the grid's font and text colour to the INI file named after the user, in the section
// LoadFonts reads. The folder is created first if needed, and failing that the user is told and
// nothing is written.
void TF_Formula_Calculo::SaveFonts(const QFont &fonte)
{
    const QString pasta = Info.CaminhoDATA;
    if (!QDir().mkpath(pasta)) {
        Dialogos().Mensagem(QStringLiteral("Salvar Fonte"),
                            QStringLiteral("O Programa não pode criar o Diretório:\r") + pasta
                                + QStringLiteral(" , logo não foi possível gravar a configuração da fonte."),
                            IDialogos::TIcone::Aviso);
        return;
    }
    try {
        TArquivoIni ini(QDir(pasta).filePath(Info.Usuario + QStringLiteral(".INI")));
        const QString secao = QStringLiteral("ConstrutorDeFormulas");
        const QColor cor = grdLinhas->palette().color(QPalette::Text);
        // One bit for each style: 1 bold, 2 italic, 4 underline, 8 strike-out. Bold with underline
        // is stored as 5.
        const int estilo = (fonte.bold() ? 1 : 0) | (fonte.italic() ? 2 : 0) | (fonte.underline() ? 4 : 0)
                           | (fonte.strikeOut() ? 8 : 0);
        ini.Gravar(secao, QStringLiteral("Fonte"), fonte.family());
        ini.Gravar(secao, QStringLiteral("Tamanho"), QString::number(fonte.pointSize()));
        ini.Gravar(secao, QStringLiteral("Charset"), QStringLiteral("0"));
        // The colour as the suite keeps it: blue, green, red from the top byte down.
        ini.Gravar(secao, QStringLiteral("Cor"), QString::number(cor.red() | (cor.green() << 8) | (cor.blue() << 16)));
        ini.Gravar(secao, QStringLiteral("Estilo"), QString::number(estilo));
        ini.Salvar();
    } catch (const EKoltErro &) {
        // Caught here, not by the boundary: the clerk is told the folder the
        // font settings could not be written to, in place of the file error.
        Dialogos().Mensagem(QStringLiteral("Salvar Fonte"),
                            QStringLiteral("Não foi possível gravar no Diretório:\r") + pasta
                                + QStringLiteral(", logo não foi possível gravar a configuração da fonte."),
                            IDialogos::TIcone::Aviso);
    }
}

// Uses the grid's present font as the default for family and size, so keys that are absent leave
// those as they are.
void TF_Formula_Calculo::LoadFonts()
{
    const TArquivoIni ini(QDir(Info.CaminhoDATA).filePath(Info.Usuario + QStringLiteral(".INI")));
    const QString secao = QStringLiteral("ConstrutorDeFormulas");
    QFont fonte = grdLinhas->font();
    fonte.setFamily(ini.Ler(secao, QStringLiteral("Fonte"), fonte.family()));
    // A text that is not a number gives 0, and a font sized in pixels reports -1; neither is a
    // usable point size, so the size is set only when positive.
    const int tamanho = ini.Ler(secao, QStringLiteral("Tamanho"), QString::number(fonte.pointSize())).toInt();
    if (tamanho > 0)
        fonte.setPointSize(tamanho);
    const int estilo = ini.Ler(secao, QStringLiteral("Estilo"), QStringLiteral("0")).toInt();
    // Takes the bits apart again: 5 sets bold and underline and clears the other two.
    fonte.setBold(estilo & 1);
    fonte.setItalic(estilo & 2);
    fonte.setUnderline(estilo & 4);
    fonte.setStrikeOut(estilo & 8);
    grdLinhas->setFont(fonte);
    const QString cor = ini.Ler(secao, QStringLiteral("Cor"), QString());
    if (!cor.isEmpty()) {
        // The reverse of SaveFonts: 8421376 gives 0 from the low byte, 128 from the next and 128
        // from the third, so red 0, green 128, blue 128. Without a stored colour the palette is
        // left alone.
        const int valor = cor.toInt();
        QPalette paleta = grdLinhas->palette();
        paleta.setColor(QPalette::Text, QColor(valor & 0xFF, (valor >> 8) & 0xFF, (valor >> 16) & 0xFF));
        grdLinhas->setPalette(paleta);
    }
}
