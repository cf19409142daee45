/*
 * Asks for a period, revenue accounts, an open-only mark and a composed condition, and previews
 * the matching entries. The accounts are checkable items in the model of a combo box whose edit
 * line sums up the marked codes. btnFiltrarClick only composes the condition, which FFiltro keeps;
 * btnImprimirClick gathers everything into one filter, and only there does the report open its
 * data. After a preview the account marks are cleared, while the dates, the open-only mark and the
 * condition stay for the next print.
 */
#include "frmLancamentos.h"

#include "AcaoJanela.h"
#include "CampoData.h"
#include "Dialogos.h"
#include "FuncoesDatas.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "RelatorioLayout.h"
#include "ServicosDicionario.h"
#include "relLancamentos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QStringList>
#include <QVBoxLayout>

TfrmLancamentos::TfrmLancamentos(QWidget *pai)
    : TF_Padrao(QStringLiteral("Lançamentos feitos por Período"), pai)
    , FRelatorio(std::make_unique<TrelLancamentos>(Info.Modulo))
    , FFiltro(std::make_unique<TConstrutorDeFiltro>())
{
    setObjectName(QStringLiteral("frmLancamentos"));
    FFiltro->NomeTela = TConstrutorDeFiltro::NomeTelaDaClasse(QStringLiteral("TfrmLancamentos"));
    // The report declares its filter to the builder itself, so the condition composed there and
    // the query that receives it are both settled by TrelLancamentos.
    FRelatorio->DeclararFiltro(*FFiltro);
    auto *layout = new QVBoxLayout(this);

    auto *grpPeriodo = new QGroupBox(QStringLiteral("Período : "), this);
    auto *linhaPeriodo = new QHBoxLayout(grpPeriodo);
    dtInicial = NovoCampoDataVazia(grpPeriodo, QStringLiteral("dtInicial"));
    dtFinal = NovoCampoDataVazia(grpPeriodo, QStringLiteral("dtFinal"));
    MostrarDataNoCampo(dtInicial, ServerToday());
    MostrarDataNoCampo(dtFinal, ServerToday());
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("Data Inicial"), grpPeriodo));
    linhaPeriodo->addWidget(dtInicial);
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("Data Final"), grpPeriodo));
    linhaPeriodo->addWidget(dtFinal);
    linhaPeriodo->addStretch();
    layout->addWidget(grpPeriodo);

    auto *grpContas = new QGroupBox(QStringLiteral("Contas : "), this);
    auto *linhaContas = new QHBoxLayout(grpContas);
    chkContas = new QComboBox(grpContas);
    chkContas->setObjectName(QStringLiteral("chkContas"));
    // Only an editable combo can show a text that is not one of its items, which the summary of
    // codes needs; the read-only line edit keeps the user from typing over it.
    chkContas->setEditable(true);
    chkContas->lineEdit()->setReadOnly(true);
    FContas = new QStandardItemModel(chkContas);
    for (const auto &[conta, descricao] : TrelLancamentos::Contas(Info.Modulo, Info.Competencia)) {
        auto *item = new QStandardItem(descricao);
        // The item shows the description and carries the account code in UserRole, from which
        // ContasMarcadas and MarcarConta read it.
        item->setData(conta, Qt::UserRole);
        // The items are checkable but not selectable. The check state has to be given a value as
        // well, because a view draws no check box for an item without one.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setData(Qt::Unchecked, Qt::CheckStateRole);
        FContas->appendRow(item);
    }
    chkContas->setModel(FContas);
    linhaContas->addWidget(chkContas, 1);
    layout->addWidget(grpContas);

    chkAberto = new QCheckBox(QStringLiteral("Apenas em aberto"), this);
    chkAberto->setObjectName(QStringLiteral("chkAberto"));
    layout->addWidget(chkAberto);

    auto *botoes = new QHBoxLayout;
    btnFiltrar = new QPushButton(QStringLiteral("&Filtrar"), this);
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    btnFiltrar->setIcon(IconeFiltro(0));
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    ImgBotao(btnImprimir, 32);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    ImgBotao(btnFechar, 24);
    botoes->addWidget(btnFiltrar);
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    resize(520, 230);
    // Setting the model makes the combo select its first enabled item and show that description,
    // so the summary is written once here, after the model is in place.
    MostrarContas();

    // Fires for a check made by the user and for one made by MarcarConta, so the summary follows
    // both.
    connect(FContas, &QStandardItemModel::itemChanged, this, [this] { MostrarContas(); });
    connect(btnFiltrar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnFiltrarClick(); }, windowTitle()); });
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnImprimirClick(); }, windowTitle()); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
}

TfrmLancamentos::~TfrmLancamentos() = default;

// Codes come in the order of the list, not in the order of marking. An empty result means that no
// account was chosen, which the combo shows as "<Todas>".
QList<int> TfrmLancamentos::ContasMarcadas() const
{
    QList<int> contas;
    for (int i = 0; i < FContas->rowCount(); ++i)
        if (FContas->item(i)->checkState() == Qt::Checked)
            contas.append(FContas->item(i)->data(Qt::UserRole).toInt());
    return contas;
}

// Items with this code take the new state; a code that is not in the list changes nothing.
void TfrmLancamentos::MarcarConta(int conta, bool marcar)
{
    for (int i = 0; i < FContas->rowCount(); ++i)
        if (FContas->item(i)->data(Qt::UserRole).toInt() == conta)
            FContas->item(i)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
}

void TfrmLancamentos::MostrarContas()
{
    QStringList codigos;
    for (int conta : ContasMarcadas())
        codigos.append(QString::number(conta));
    // With 101 and 205 marked the text is "101,205"; with none it is "<Todas>".
    chkContas->setEditText(codigos.isEmpty() ? QStringLiteral("<Todas>") : codigos.join(u','));
}

void TfrmLancamentos::btnFiltrarClick()
{
    FFiltro->Executar();
    // The icon shows whether a condition is in force: a blank result gives 0, any other text 1.
    btnFiltrar->setIcon(IconeFiltro(FFiltro->LinhaRetornoSQL.trimmed().isEmpty() ? 0 : 1));
}

void TfrmLancamentos::btnImprimirClick()
{
    TFiltroLancamentos filtro;
    filtro.Inicial = DataDoCampo(dtInicial);
    filtro.Final = DataDoCampo(dtFinal);
    filtro.Contas = ContasMarcadas();
    filtro.ApenasEmAberto = chkAberto->isChecked();
    filtro.Condicao = FFiltro->LinhaRetornoSQL.trimmed();
    // When Abrir reports nothing to print, the user gets a message and the marks stay, so the
    // choice can be adjusted and tried again.
    if (!FRelatorio->Abrir(filtro)) {
        Dialogos().Mensagem(windowTitle(), TrelLancamentos::MensagemVazio(filtro), IDialogos::TIcone::Informacao);
        return;
    }
    JanelasImpressao()->Visualizar(FRelatorio->Relatorio(filtro, Info.Usuario).PrepararPaginas());
    // The loop runs over the filter's own list, so unmarking does not disturb it. Each change
    // rewrites the summary: "101,205" becomes "205" and then "<Todas>".
    for (int conta : filtro.Contas)
        MarcarConta(conta, false);
}
