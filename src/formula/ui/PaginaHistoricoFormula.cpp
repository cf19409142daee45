/*
 * Shows the stored versions of one formula and the lines of the version chosen among them. Abrir
 * reads the versions into FVersoes and copies them to the left grid's data set in the same order,
 * so a source row number is also an index into the list. A row change there runs MostrarVersao,
 * which unpacks that version into the right grid; a row change in that grid runs MostrarExpressao,
 * which fills the memo. FCodigo tells which formula is open, 0 meaning none, and Fechar resets it
 * with the list and both data sets.
 */
#include "PaginaHistoricoFormula.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "CoresExpressao.h"
#include "DesenhoExpressao.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImprimirGrade.h"
#include "Info.h"

#include <QAction>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString histf_Titulo = QStringLiteral("Histórico");

// The field names are the keys Abrir writes by, so a rename must be made in both places.
void histf_CriarCamposVersoes(TConjuntoDados &dados)
{
    dados.AdicionarCampo(NovoCampo(QStringLiteral("VERSAO"), QMetaType::Int, QStringLiteral("Versão")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("NOME_FORMULA"), QMetaType::QString, QStringLiteral("Fórmula"), true, 25));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("USUARIO"), QMetaType::QString, QStringLiteral("Usuário"), true, 40));
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("DATA_ALTERACAO"), QMetaType::QDateTime, QStringLiteral("Data Alteração")));
}

// The expressions of a version in the colours of the editor's lines grid;
// comments (an expression starting with ":") in grey.
class THistfDelegado : public QStyledItemDelegate
{
public:
    explicit THistfDelegado(TGradeKolt *grade)
        : QStyledItemDelegate(grade)
        , FGrade(grade)
    {
    }

    void paint(QPainter *pintor, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        // Only the expression column gets special drawing; the others keep Qt's standard painting.
        if (FGrade->NomeColuna(indice.column()) != QStringLiteral("EXPRESSAO")) {
            QStyledItemDelegate::paint(pintor, opcao, indice);
            return;
        }
        // The option arrives const, so a copy is filled from the index and adjusted.
        QStyleOptionViewItem o(opcao);
        initStyleOption(&o, indice);
        const QString texto = indice.data(Qt::EditRole).toString();
        // The colon must be the very first character: ":total" is drawn grey, while " :total" goes
        // on to the coloured drawing. Only the normal text colour changes, so a selected row keeps
        // its highlight colour.
        if (texto.startsWith(u':')) {
            o.palette.setColor(QPalette::Text, QColor(128, 128, 128));
            QStyledItemDelegate::paint(pintor, o, indice);
            return;
        }
        // The mask is computed from the same untrimmed text that is drawn, which keeps its
        // positions in step with the characters.
        DesenharExpressao(pintor, o, texto, ColorMask(texto));
    }

private:
    TGradeKolt *FGrade;
};

void histf_Grade(TGradeKolt *grade)
{
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->horizontalHeader()->setStretchLastSection(true);
}

} // namespace

// Builds the data sets first, then the grids over them, then the connections. The fields are added
// before CriarDados, and the models are set before the selection models are used.
TPaginaHistoricoFormula::TPaginaHistoricoFormula(QWidget *pai)
    : QWidget(pai)
    , FDadosVersoes(std::make_unique<TConjuntoDados>(QStringLiteral("Versoes")))
    , FDadosLinhas(std::make_unique<TConjuntoDados>(QStringLiteral("LinhasVersao")))
{
    setObjectName(QStringLiteral("pgHistorico"));
    histf_CriarCamposVersoes(*FDadosVersoes);
    FDadosVersoes->CriarDados();
    CriarCamposLinhasVersao(*FDadosLinhas);
    FDadosLinhas->CriarDados();

    pnVersoes = new QWidget(this);
    grdVersoes = new TGradeKolt(pnVersoes);
    grdVersoes->setObjectName(QStringLiteral("grdVersoes"));
    grdVersoes->setModel(FDadosVersoes.get());
    histf_Grade(grdVersoes);
    auto *layVersoes = new QVBoxLayout(pnVersoes);
    layVersoes->setContentsMargins(0, 0, 0, 0);
    layVersoes->addWidget(grdVersoes);

    // The narrow button at the panel's edge hides and shows it.
    btOcultar = new QPushButton(QStringLiteral("◀"), this);
    btOcultar->setFixedWidth(16);
    btOcultar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    btOcultar->setToolTip(QStringLiteral("Mostrar / Ocultar Versões"));

    auto *pnLinhas = new QWidget(this);
    grdLinhas = new TGradeKolt(pnLinhas);
    grdLinhas->setObjectName(QStringLiteral("grdLinhasVersao"));
    grdLinhas->setModel(FDadosLinhas.get());
    grdLinhas->setItemDelegate(new THistfDelegado(grdLinhas));
    histf_Grade(grdLinhas);
    mmExpressao = new QPlainTextEdit(pnLinhas);
    mmExpressao->setReadOnly(true);
    mmExpressao->setMaximumHeight(80);
    mmExpressao->setContextMenuPolicy(Qt::CustomContextMenu);
    btImprimir = new QPushButton(QStringLiteral("&Imprimir"), pnLinhas);
    btExportar = new QPushButton(QStringLiteral("&Exportar"), pnLinhas);
    btComparar = new QPushButton(QStringLiteral("&Comparar Versões"), pnLinhas);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btImprimir);
    botoes->addWidget(btExportar);
    botoes->addWidget(btComparar);
    botoes->addStretch();
    auto *layLinhas = new QVBoxLayout(pnLinhas);
    layLinhas->setContentsMargins(0, 0, 0, 0);
    layLinhas->addWidget(grdLinhas, 1);
    layLinhas->addWidget(mmExpressao);
    layLinhas->addLayout(botoes);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(pnVersoes, 2);
    layout->addWidget(btOcultar);
    layout->addWidget(pnLinhas, 3);

    connect(btOcultar, &QPushButton::clicked, this, [this] {
        pnVersoes->setVisible(!pnVersoes->isVisible());
        btOcultar->setText(pnVersoes->isVisible() ? QStringLiteral("◀") : QStringLiteral("▶"));
    });
    // Must come after setModel, since a Qt view receives a new selection model along with its
    // model and a connection to the earlier one would go silent.
    connect(grdVersoes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { MostrarVersao(); });
    connect(grdLinhas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { MostrarExpressao(); });
    connect(btImprimir, &QPushButton::clicked, this, &TPaginaHistoricoFormula::btImprimirClick);
    connect(btExportar, &QPushButton::clicked, this, &TPaginaHistoricoFormula::btExportarClick);
    connect(btComparar, &QPushButton::clicked, this, &TPaginaHistoricoFormula::CompararVersoes);
    // The memo's font may be changed for the moment; it is not kept.
    connect(mmExpressao, &QWidget::customContextMenuRequested, this, [this](const QPoint &ponto) {
        QMenu menu(mmExpressao);
        const QAction *fonte = menu.addAction(QStringLiteral("Alterar Fonte..."));
        // A dismissed menu returns null, which differs from fonte, so it leaves here too.
        if (menu.exec(mmExpressao->mapToGlobal(ponto)) != fonte)
            return;
        bool ok = false;
        const QFont escolhida = QFontDialog::getFont(&ok, mmExpressao->font(), this);
        if (ok)
            mmExpressao->setFont(escolhida);
    });
}

// Defaulted here because the unique_ptr members need the complete TConjuntoDados to delete it. The
// data sets go first; the child grids are deleted afterwards by the QWidget base.
TPaginaHistoricoFormula::~TPaginaHistoricoFormula() = default;

void TPaginaHistoricoFormula::Abrir(int codigo)
{
    // Asking again for the open formula does nothing, so versions stored meanwhile appear only
    // after Fechar has reset FCodigo. A code of 0 or less never takes this shortcut.
    if (codigo == FCodigo && codigo > 0)
        return;
    FCodigo = codigo;
    FVersoes = VersoesDaFormula(codigo);
    // Puts the newest first: versions read as 1, 2, 3 become 3, 2, 1, so index 0 is the newest.
    // This must precede the copy below, which fixes the row order.
    std::reverse(FVersoes.begin(), FVersoes.end());
    {
        // The inner block ends this guard before the grid is resized and positioned.
        const TControlesDesabilitados desabilitados(*FDadosVersoes);
        FDadosVersoes->CriarDados();
        for (const TVersaoFormula &versao : std::as_const(FVersoes)) {
            FDadosVersoes->Adicionar();
            FDadosVersoes->DefinirValor(QStringLiteral("VERSAO"), versao.Versao);
            FDadosVersoes->DefinirValor(QStringLiteral("NOME_FORMULA"), versao.NomeFormula);
            FDadosVersoes->DefinirValor(QStringLiteral("USUARIO"), versao.Usuario);
            FDadosVersoes->DefinirValor(QStringLiteral("DATA_ALTERACAO"), versao.DataAlteracao);
            FDadosVersoes->Gravar();
        }
    }
    grdVersoes->resizeColumnsToContents();
    IrParaVersao(0);
    // Called explicitly because moving to row 0 signals no change when that row is already current
    // or the list is empty, and the lines of the former formula would remain.
    MostrarVersao();
}

void TPaginaHistoricoFormula::Fechar()
{
    FCodigo = 0;
    // Emptied before the data sets, so a row change signalled while they are cleared finds no
    // version in VersaoAtual.
    FVersoes.clear();
    FDadosVersoes->CriarDados();
    FDadosLinhas->CriarDados();
    mmExpressao->clear();
}

const TVersaoFormula *TPaginaHistoricoFormula::VersaoAtual() const
{
    const int linha = grdVersoes->LinhaAtualOrigem();
    // The range check covers both no current row and an empty list. The pointer refers into
    // FVersoes and is valid only until that list is next changed.
    return linha >= 0 && linha < FVersoes.size() ? &FVersoes[linha] : nullptr;
}

void TPaginaHistoricoFormula::IrParaVersao(int indice)
{
    if (indice >= 0 && indice < FVersoes.size())
        grdVersoes->IrParaLinhaOrigem(indice);
}

// Without a current version it passes an empty line list, so the right grid is emptied by the same
// path that fills it.
void TPaginaHistoricoFormula::MostrarVersao()
{
    const TVersaoFormula *versao = VersaoAtual();
    const bool mostrada = ExecutarAcao(
        this,
        [&] {
            MostrarLinhasVersao(versao ? LinhasDoPacote(versao->Formula) : QList<TItemFormula>(), FCodigo,
                                *FDadosLinhas);
        },
        histf_Titulo);
    // After a failed action the lines are cleared, so those of another version are not left beside
    // the selected row.
    if (!mostrada)
        FDadosLinhas->CriarDados();
    grdLinhas->resizeColumnsToContents();
    if (FDadosLinhas->Quantidade() > 0)
        grdLinhas->IrParaLinhaOrigem(0);
    // Needed even after the move to row 0, which may signal nothing, and for a version with no
    // lines, where the memo must be cleared.
    MostrarExpressao();
}

void TPaginaHistoricoFormula::MostrarExpressao()
{
    const int linha = grdLinhas->LinhaAtualOrigem();
    if (linha < 0 || linha >= FDadosLinhas->Quantidade()) {
        mmExpressao->clear();
        return;
    }
    mmExpressao->setPlainText(FDadosLinhas->data(FDadosLinhas->index(linha, FDadosLinhas->IndiceCampo(
                                                                                QStringLiteral("EXPRESSAO"))),
                                                 Qt::EditRole)
                                  .toString());
}

void TPaginaHistoricoFormula::btImprimirClick()
{
    const TVersaoFormula *versao = VersaoAtual();
    if (versao == nullptr)
        return;
    ExecutarAcao(nullptr, [&] {
        // The first arg fills %1; the two-text form then fills %2 and %3 in one pass, so a percent
        // mark inside the formula's name is not taken as a place for the module. Version 3 of "X"
        // in module "Y" gives "Versão 3 da Fórmula de Calculo X do Módulo Y".
        PrintCxGrid(*grdLinhas,
                    QStringLiteral("Versão %1 da Fórmula de Calculo %2 do Módulo %3")
                        .arg(versao->Versao)
                        .arg(versao->NomeFormula, Info.Modulo),
                    QString(), true, 0, 0);
    }, histf_Titulo);
}

void TPaginaHistoricoFormula::btExportarClick()
{
    ExecutarAcao(nullptr, [&] {
        ExportaCxGrid(*grdLinhas, true, QStringLiteral("XLS"));
    }, histf_Titulo);
}
