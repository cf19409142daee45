/*
 * Runs a modal window that turns a choice of sections and options into a record sheet. The
 * constructor creates the sheet object, builds the widgets and copies the sheet's items into a
 * checkable list; from then on the list alone holds the order and the ticks. The print action
 * copies them back with the options, builds the sheet for the printer's page and opens the preview
 * on that same printer. The sheet object is therefore out of date with the window until the print
 * action runs.
 */
#include "F_Imprime_Dic.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "ImagensPadrao.h"
#include "RelatorioLayout.h"
#include "frmVisualizarRelatorio.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The item's place in the sheet's list: its tag and name.
constexpr int fimprdic_PapelTag = Qt::UserRole;

// Auto-default is off so that a focused button does not take over the Enter key; it stays with
// btnImprimir, the one set as default in MontarJanela.
QPushButton *fimprdic_Botao(const QString &texto, const char *nome, int imagem, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QLatin1String(nome));
    botao->setAutoDefault(false);
    ImgBotao(botao, imagem);
    return botao;
}

} // namespace

// The order matters: MostrarItens reads FFicha, made in the initializer list, and fills lstSecoes,
// which exists only after MontarJanela.
TF_Imprime_Dic::TF_Imprime_Dic(const TOrigemFicha &origem, QWidget *dono)
    : QDialog(dono), FFicha(std::make_unique<TFichaRegistro>(origem))
{
    setObjectName(QStringLiteral("F_Imprime_Dic"));
    setWindowTitle(QStringLiteral("Imprimir"));
    setModal(true);
    MontarJanela();
    MostrarItens();
}

TF_Imprime_Dic::~TF_Imprime_Dic() = default;

// The false and the null QVariant at the end of the origin mark a sheet without a parent record;
// CriaDaTabelaSubDic fills the same two places with true and the parent's reference.
std::unique_ptr<TF_Imprime_Dic> TF_Imprime_Dic::CriaDaTabela(QWidget *dono, const QString &Tabela,
                                                             const QString &Titulo, const QString &Ordem,
                                                             const QString &Filtro, const QString &Ocorrencias)
{
    return std::make_unique<TF_Imprime_Dic>(TOrigemFicha{Tabela, Titulo, Ordem, Filtro, Ocorrencias, false, QVariant()},
                                            dono);
}

// The parent's reference is the second argument here but the last member of TOrigemFicha, so the
// order differs between the two lists.
std::unique_ptr<TF_Imprime_Dic> TF_Imprime_Dic::CriaDaTabelaSubDic(QWidget *dono, const QVariant &ARefPai,
                                                                   const QString &Tabela, const QString &Titulo,
                                                                   const QString &Ordem, const QString &Filtro,
                                                                   const QString &Ocorrencias)
{
    return std::make_unique<TF_Imprime_Dic>(TOrigemFicha{Tabela, Titulo, Ordem, Filtro, Ocorrencias, true, ARefPai},
                                            dono);
}

void TF_Imprime_Dic::MontarJanela()
{
    auto *principal = new QVBoxLayout(this);
    auto *corpo = new QHBoxLayout;
    principal->addLayout(corpo);

    auto *grpSecoes = new QGroupBox(QStringLiteral("Seções"), this);
    auto *secoes = new QHBoxLayout(grpSecoes);
    lstSecoes = new QListWidget(grpSecoes);
    lstSecoes->setObjectName(QStringLiteral("lstSecoes"));
    lstSecoes->setMinimumWidth(260);
    secoes->addWidget(lstSecoes);
    auto *setas = new QVBoxLayout;
    // The arrows of the program's icon theme (the standard list's 13 and
    // 17 are its link pictures here).
    btnAcima = fimprdic_Botao(QString(), "btnAcima", -1, grpSecoes);
    btnAcima->setIcon(QIcon::fromTheme(QStringLiteral("go-up")));
    btnAcima->setToolTip(QStringLiteral("Mover para cima"));
    btnAbaixo = fimprdic_Botao(QString(), "btnAbaixo", -1, grpSecoes);
    btnAbaixo->setIcon(QIcon::fromTheme(QStringLiteral("go-down")));
    btnAbaixo->setToolTip(QStringLiteral("Mover para baixo"));
    btnTodos = fimprdic_Botao(QStringLiteral("Todos"), "btnTodos", 99, grpSecoes);
    btnNenhum = fimprdic_Botao(QStringLiteral("Nenhum"), "btnNenhum", 22, grpSecoes);
    for (QPushButton *botao : {btnAcima, btnAbaixo, btnTodos, btnNenhum})
        setas->addWidget(botao);
    setas->addStretch();
    secoes->addLayout(setas);
    corpo->addWidget(grpSecoes, 1);

    auto *opcoes = new QVBoxLayout;
    auto *grpTipo = new QGroupBox(QStringLiteral("Tipo"), this);
    auto *tipo = new QVBoxLayout(grpTipo);
    rbComLayout = new QRadioButton(QStringLiteral("Com Layout"), grpTipo);
    rbComLayout->setObjectName(QStringLiteral("rbComLayout"));
    rbPorLinhas = new QRadioButton(QStringLiteral("Por Linhas"), grpTipo);
    rbPorLinhas->setObjectName(QStringLiteral("rbPorLinhas"));
    // Both radio buttons share grpTipo as parent, which makes them exclude each other;
    // btnImprimirClick needs to read only rbComLayout.
    rbPorLinhas->setChecked(true);
    tipo->addWidget(rbComLayout);
    tipo->addWidget(rbPorLinhas);
    opcoes->addWidget(grpTipo);

    auto *margem = new QHBoxLayout;
    auto *lblMargem = new QLabel(QStringLiteral("Margem Esquerda:"), this);
    edtMargem = new QLineEdit(QStringLiteral("0"), this);
    edtMargem->setObjectName(QStringLiteral("edtMargem"));
    // Only the keys 0 to 9: millimetres, whole.
    edtMargem->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), edtMargem));
    edtMargem->setMaximumWidth(60);
    lblMargem->setBuddy(edtMargem);
    margem->addWidget(lblMargem);
    margem->addWidget(edtMargem);
    margem->addStretch();
    opcoes->addLayout(margem);

    chkSomenteAtivas = new QCheckBox(QStringLiteral("Somente ocorrências ativas"), this);
    chkSomenteAtivas->setObjectName(QStringLiteral("chkSomenteAtivas"));
    opcoes->addWidget(chkSomenteAtivas);
    opcoes->addStretch();
    corpo->addLayout(opcoes);

    auto *botoes = new QHBoxLayout;
    btnConfigurar = fimprdic_Botao(QStringLiteral("Configurar..."), "btnConfigurar", 90, this);
    btnImprimir = fimprdic_Botao(QStringLiteral("Imprimir"), "btnImprimir", 32, this);
    btnImprimir->setDefault(true);
    btnCancelar = fimprdic_Botao(QStringLiteral("Cancelar"), "btnCancelar", 10, this);
    botoes->addWidget(btnConfigurar);
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnCancelar);
    principal->addLayout(botoes);

    connect(btnAcima, &QPushButton::clicked, this, [this] { MoverItem(-1); });
    connect(btnAbaixo, &QPushButton::clicked, this, [this] { MoverItem(1); });
    connect(btnTodos, &QPushButton::clicked, this, [this] { MarcarTodos(true); });
    connect(btnNenhum, &QPushButton::clicked, this, [this] { MarcarTodos(false); });
    connect(btnConfigurar, &QPushButton::clicked, this, &TF_Imprime_Dic::btnConfigurarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Building the sheet can throw, and an exception must not leave a slot into Qt's event loop,
    // so this action runs through ExecutarAcao.
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(nullptr, [&] {
            btnImprimirClick();
        }, QStringLiteral("Imprimir"));
    });
}

// Each row carries the item's name as text, its tag under fimprdic_PapelTag and its mark as the
// check state. LerItens rebuilds the items from these three, so a new field of TItemFicha has to
// travel in both methods.
void TF_Imprime_Dic::MostrarItens()
{
    lstSecoes->clear();
    for (const TItemFicha &item : FFicha->Itens) {
        auto *linha = new QListWidgetItem(item.Nome, lstSecoes);
        linha->setFlags(linha->flags() | Qt::ItemIsUserCheckable);
        linha->setCheckState(item.Marcado ? Qt::Checked : Qt::Unchecked);
        linha->setData(fimprdic_PapelTag, item.Tag);
    }
    // A current row from the start lets the arrows work at once, since MoverItem does nothing
    // without one.
    if (lstSecoes->count() > 0)
        lstSecoes->setCurrentRow(0);
}

// The sheet's list takes the order and the ticks of the window's list.
void TF_Imprime_Dic::LerItens()
{
    QList<TItemFicha> itens;
    for (int i = 0; i < lstSecoes->count(); ++i) {
        const QListWidgetItem *linha = lstSecoes->item(i);
        itens.append({linha->text(), linha->data(fimprdic_PapelTag).toInt(), linha->checkState() == Qt::Checked});
    }
    FFicha->Itens = itens;
}

// A move past either end is ignored: with 4 rows, row 3 and +1 give 4, which equals the count, and
// row 0 and -1 give -1. Without a current row, atual is -1 and nothing moves either.
void TF_Imprime_Dic::MoverItem(int direcao)
{
    const int atual = lstSecoes->currentRow();
    const int destino = atual + direcao;
    if (atual < 0 || destino < 0 || destino >= lstSecoes->count())
        return;
    // takeItem hands the item over to this method and insertItem gives it back to the list. The
    // same object moves, so its tag and tick go with it.
    QListWidgetItem *linha = lstSecoes->takeItem(atual);
    lstSecoes->insertItem(destino, linha);
    // Taking the item out moved the current row to a neighbour; setting it again lets repeated
    // clicks carry the same item further.
    lstSecoes->setCurrentRow(destino);
}

void TF_Imprime_Dic::MarcarTodos(bool marcado)
{
    for (int i = 0; i < lstSecoes->count(); ++i)
        lstSecoes->item(i)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
}

void TF_Imprime_Dic::btnConfigurarClick()
{
    // The print dialog works on FImpressora itself, so the choices accepted here are the ones that
    // btnImprimirClick reads later.
    QPrintDialog dialogo(&FImpressora, this);
    dialogo.exec();
}

// The list and the options must be in FFicha before Montar. If Montar throws, Imprimiu stays false
// and the window stays open.
void TF_Imprime_Dic::btnImprimirClick()
{
    LerItens();
    FFicha->ComLayout = rbComLayout->isChecked();
    // The validator lets through at most three digits, so the margin is 0 to 999; an empty field
    // converts to 0.
    FFicha->MargemEsquerda = edtMargem->text().toInt();
    FFicha->SomenteOcorrenciasAtivas = chkSomenteAtivas->isChecked();
    const QPageLayout pagina = FImpressora.pageLayout();
    FFicha->Montar(&pagina);
    // The report's own page goes back to the printer, so that the preview and the print use the
    // page the sheet was built for.
    FImpressora.setPageLayout(FFicha->Relatorio().Pagina);
    Imprimiu = true;
    TfrmVisualizarRelatorio visualizacao(FFicha->Relatorio(), FImpressora, this);
    visualizacao.setWindowState(Qt::WindowMaximized);
    visualizacao.exec();
    // exec returns only when the preview is closed, so the window stays behind it until then.
    accept();
}
