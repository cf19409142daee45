/*
 * Lists the accesses of a module in a modal window, marking each as held or not, with filtering,
 * sorting and printing. Preencher writes the rows into memAcessos; the grid never reads that
 * dataset directly but through acdisp_TFiltroLinha, which hides and orders rows without changing
 * the data. The printing function is shared by all windows of the class and can be replaced
 * through DefinirImpressao. ExibirAcessosDisponiveis is the way in: it creates the window, fills
 * it and runs it.
 */
#include "frmAcessosDisponiveis.h"

#include "ImagensPadrao.h"
#include "ImprimirGrade.h"

#include "CatalogoAcessos.h"
#include "ConfAcessos.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Info.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

// A QPointer turns null by itself when the window is destroyed, so it is set only while a window
// exists.
QPointer<TF_AcessosDisponiveis> F_AcessosDisponiveis;

namespace {

const QString acdisp_Titulo = QStringLiteral("Acesssos Disponíveis ao Usuário");
const QString acdisp_CampoDescricao = QStringLiteral("DescicaoAcesso");
const QString acdisp_CampoPossui = QStringLiteral("Possui");
// Used both as the declared size of the field and as the length to which Preencher cuts the text;
// the two must stay equal.
constexpr int acdisp_TamanhoDescricao = 70;
constexpr int acdisp_LarguraDescricao = 310;
constexpr int acdisp_LarguraPossui = 75;
constexpr int acdisp_Largura = 417;
constexpr int acdisp_Altura = 208;
constexpr int acdisp_AlturaBotoes = 37;
// Top margin of the printout, in thousandths of a millimetre.
constexpr int acdisp_MargemSuperior = 30000;

// Gives out a reference to a single static function, created on first use, so that
// DefinirImpressao can assign to it and every window sees the change.
TF_AcessosDisponiveis::TImprimirGrade &acdisp_Impressao()
{
    // The program's grid printing, unless another is installed (tests).
    static TF_AcessosDisponiveis::TImprimirGrade imprimir =
        [](QTableView &grade, const QString &titulo, const QString &filtro, bool esticar, int margem) {
            PrintGrid(grade, titulo, filtro, esticar, margem);
        };
    return imprimir;
}

// The grid's filter row: a row shows when each column holds the text typed
// above it (letter case ignored).
class acdisp_TFiltroLinha : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void DefinirFiltro(int coluna, const QString &texto)
    {
        // An emptied entry stays in the map with an empty text. Every value contains that, so the
        // column stops filtering.
        FFiltros[coluna] = texto;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int linha, const QModelIndex &pai) const override
    {
        // The column numbers are those of the source dataset. With "cad" over the description and
        // "n" over the access, "Cadastro" with "Não" stays, while "Cadastro" with "Sim" is dropped
        // by the second test.
        for (auto it = FFiltros.cbegin(); it != FFiltros.cend(); ++it) {
            const QString valor = sourceModel()->index(linha, it.key(), pai).data().toString();
            if (!valor.contains(it.value(), Qt::CaseInsensitive))
                return false;
        }
        return true;
    }

private:
    QMap<int, QString> FFiltros;
};

TCampo acdisp_Campo(const QString &nome, const QString &rotulo, int tamanho)
{
    TCampo campo;
    campo.Nome = nome;
    campo.Rotulo = rotulo;
    campo.Tamanho = tamanho;
    return campo;
}

} // namespace

void TF_AcessosDisponiveis::DefinirImpressao(TImprimirGrade imprimir)
{
    // Reaches open windows too, but their print button keeps the state it got in MontarBotoes. An
    // empty function turns printing off.
    acdisp_Impressao() = std::move(imprimir);
}

TF_AcessosDisponiveis::TF_AcessosDisponiveis(QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                       | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_AcessosDisponiveis"));
    setWindowTitle(acdisp_Titulo);
    setMinimumSize(acdisp_Largura, acdisp_Altura);
    resize(acdisp_Largura, acdisp_Altura);

    // The dataset and its two fields come before MontarGrade, which uses it as the filter's source
    // and looks up the field positions.
    memAcessos = new TConjuntoDados(QStringLiteral("memAcessos"), this);
    memAcessos->AdicionarCampo(acdisp_Campo(acdisp_CampoDescricao, QStringLiteral("Descrição"),
                                            acdisp_TamanhoDescricao));
    memAcessos->AdicionarCampo(acdisp_Campo(acdisp_CampoPossui, QStringLiteral("Acesso"), 3));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MontarGrade();
    MontarBotoes();
    layout->addWidget(Panel1, 1);
    layout->addWidget(Panel2);

    if (const QScreen *tela = screen())
        move(tela->availableGeometry().center() - rect().center());
}

void TF_AcessosDisponiveis::MontarGrade()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));

    auto *filtro = new acdisp_TFiltroLinha(this);
    filtro->setSourceModel(memAcessos);
    dsAcessos = filtro;

    grdAcessos = new QTableView(Panel1);
    grdAcessos->setObjectName(QStringLiteral("grdAcessos"));
    grdAcessos->setModel(dsAcessos);
    grdAcessos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAcessos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAcessos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdAcessos->setWordWrap(false);
    grdAcessos->verticalHeader()->hide();
    // Lowers the header's own minimum so that it can't override the row height below, which
    // follows the font: a 15-pixel font gives rows of 21.
    grdAcessos->verticalHeader()->setMinimumSectionSize(1);
    grdAcessos->verticalHeader()->setDefaultSectionSize(grdAcessos->fontMetrics().height() + 6);
    // The columns can't be dragged, because the filter entries above them have the same fixed
    // widths and would no longer line up.
    grdAcessos->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdAcessos->horizontalHeader()->setHighlightSections(false);

    // The filter model hides rows but no columns, so these positions hold for the dataset, the
    // filter and the grid alike.
    const int colDescricao = memAcessos->IndiceCampo(acdisp_CampoDescricao);
    const int colPossui = memAcessos->IndiceCampo(acdisp_CampoPossui);
    grdAcessos->setColumnWidth(colDescricao, acdisp_LarguraDescricao);
    grdAcessos->setColumnWidth(colPossui, acdisp_LarguraPossui);
    // Set before sorting is enabled, because enabling it sorts at once by the current indicator.
    // Ascending order puts "Não" before "Sim", so the accesses not held come first.
    grdAcessos->horizontalHeader()->setSortIndicator(colPossui, Qt::AscendingOrder);
    grdAcessos->setSortingEnabled(true);

    // The filter row: one entry above each column, as wide as the column.
    edtFiltroDescricao = new QLineEdit(Panel1);
    edtFiltroDescricao->setObjectName(QStringLiteral("edtFiltroDescricao"));
    edtFiltroDescricao->setFixedWidth(acdisp_LarguraDescricao);
    edtFiltroPossui = new QLineEdit(Panel1);
    edtFiltroPossui->setObjectName(QStringLiteral("edtFiltroPossui"));
    edtFiltroPossui->setFixedWidth(acdisp_LarguraPossui);
    // The lambdas keep a plain pointer to the filter model. The window owns that model and is also
    // the context of the connection, so the call does not outlive either.
    connect(edtFiltroDescricao, &QLineEdit::textChanged, this,
            [filtro, colDescricao](const QString &texto) { filtro->DefinirFiltro(colDescricao, texto); });
    connect(edtFiltroPossui, &QLineEdit::textChanged, this,
            [filtro, colPossui](const QString &texto) { filtro->DefinirFiltro(colPossui, texto); });

    auto *linhaFiltro = new QHBoxLayout;
    // The grid's frame pushes its first column to the right; the same margin here puts each entry
    // exactly over its column. This also relies on the hidden row header.
    linhaFiltro->setContentsMargins(grdAcessos->frameWidth(), 0, 0, 0);
    linhaFiltro->setSpacing(0);
    linhaFiltro->addWidget(edtFiltroDescricao);
    linhaFiltro->addWidget(edtFiltroPossui);
    linhaFiltro->addStretch(1);

    auto *layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(linhaFiltro);
    layout->addWidget(grdAcessos, 1);
}

void TF_AcessosDisponiveis::MontarBotoes()
{
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(acdisp_AlturaBotoes);

    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), Panel2);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir->setAutoDefault(false);
    // Read once, when the window is built: without a printing function the button stays disabled.
    btnImprimir->setEnabled(static_cast<bool>(acdisp_Impressao()));
    connect(btnImprimir, &QPushButton::clicked, this, &TF_AcessosDisponiveis::btnImprimirClick);

    BitBtn1 = new QPushButton(QStringLiteral("&Fechar"), Panel2);
    ImgBotao(btnImprimir, 32);
    ImgBotao(BitBtn1, 24);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Fecha Acessos Disponíveis ao Usuário"));
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TF_AcessosDisponiveis::BitBtn1Click);

    auto *layout = new QHBoxLayout(Panel2);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addStretch(1);
    layout->addWidget(btnImprimir);
    layout->addWidget(BitBtn1);
}

void TF_AcessosDisponiveis::Preencher(const QStringList &ListaTx, const QString &Modulo)
{
    // What the catalogue holds beyond the granted lines: the keys not held.
    // The administration module's lines are never listed as not held.
    QStringList naoPossui = PREENCHERACESSO(Modulo);
    // Lines are compared as whole texts. With A, B and C in the catalogue and A and C granted,
    // only B remains. A granted line the catalogue doesn't hold removes nothing and is still
    // listed as held.
    for (const QString &linha : ListaTx)
        naoPossui.removeOne(linha);

    {
        // Lives only for this block, so its destructor runs before the grid is scrolled, and also
        // when one of the steps throws.
        const TControlesDesabilitados desabilitados(*memAcessos);
        memAcessos->CriarDados();
        const auto acrescentar = [this](const QString &linha, const QString &possui) {
            memAcessos->Adicionar();
            // A description of 75 characters loses its last five here, to fit the field.
            memAcessos->DefinirValor(acdisp_CampoDescricao, DescricaoDaLinha(linha).left(acdisp_TamanhoDescricao));
            memAcessos->DefinirValor(acdisp_CampoPossui, possui);
            memAcessos->Gravar();
        };
        for (const QString &linha : ListaTx)
            acrescentar(linha, QStringLiteral("Sim"));
        for (const QString &linha : naoPossui)
            acrescentar(linha, QStringLiteral("Não"));
        memAcessos->Primeiro();
    }
    grdAcessos->scrollToTop();
}

void TF_AcessosDisponiveis::btnImprimirClick()
{
    // Checked again because the function may have been replaced since the button was enabled. The
    // print call gets the grid itself, whose model is the filtered and sorted one, and a top
    // margin of 30 mm.
    if (acdisp_Impressao())
        acdisp_Impressao()(*grdAcessos, windowTitle(), QString(), true, acdisp_MargemSuperior);
}

void TF_AcessosDisponiveis::BitBtn1Click()
{
    close();
}

void ExibirAcessosDisponiveis(const QStringList &ListaTx, const QString &Modulo)
{
    // With nothing granted there is only the message; the window isn't opened to list the module's
    // accesses as all missing.
    if (ListaTx.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"), QStringLiteral("O Usuário não possui acessos."),
                            IDialogos::TIcone::Informacao);
        return;
    }
    TF_AcessosDisponiveis janela(QApplication::activeWindow());
    // Points at a local object. The pointer holds during exec and clears itself when the function
    // returns.
    F_AcessosDisponiveis = &janela;
    janela.Preencher(ListaTx, Modulo);
    janela.exec();
}

void MostrarAcessosDisponiveis(TConfAcessos &acessos)
{
    // Takes the lines from the rights component passed in and the module from the running program,
    // so both must belong to the same module for the comparison in Preencher to match.
    ExibirAcessosDisponiveis(acessos.Lista(), Info.Modulo);
}

#include "moc_frmAcessosDisponiveis.cpp"
