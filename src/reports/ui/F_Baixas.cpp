/*
 * Builds a window that gathers report choices and hands them to TRelBaixas for two printouts and
 * one export. Opcoes is the single route from the widgets to the report: Analitico, Sintetico and
 * Exportar each take a fresh snapshot from it, run the report, show the result and then call the
 * matching audit method. crfFiltro holds the extra filter between runs; btnFiltrarClick changes it
 * and later snapshots pick it up. The last step of the constructor fills the dates, the carnê
 * types and the filter fields, and both date fields carry a small event filter that replaces text
 * that is not a date.
 */
#include "F_Baixas.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CampoData.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "FuncoesDatas.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "Rel_Baixas.h"
#include "RelatorioLayout.h"

#include <QButtonGroup>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A period date left with a text that is no date: the clerk is told and
// the field takes the server's date, so the period is never half typed.
// Set after the date editor's own handling, so it sees the text first.
class fbaixas_TDataValida : public QObject
{
public:
    // The date field is also the QObject parent, so the filter is destroyed with the field and the
    // bare new in the window's constructor needs no other owner.
    explicit fbaixas_TDataValida(QDateTimeEdit *campo)
        : QObject(campo), FCampo(campo)
    {
        campo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto != FCampo)
            return false;
        // Leaving is recognised in two ways: the loss of focus, and the Tab, Backtab, Return and
        // Enter keys, which arrive here before the field has handled them.
        bool saindo = evento->type() == QEvent::FocusOut;
        if (evento->type() == QEvent::KeyPress) {
            const int chave = static_cast<QKeyEvent *>(evento)->key();
            saindo = chave == Qt::Key_Tab || chave == Qt::Key_Backtab || chave == Qt::Key_Return || chave == Qt::Key_Enter;
        }
        // The message box below takes the focus from the field and so raises another FocusOut
        // while the first one is still being handled. FAvisando stops that second event from
        // opening a second message.
        if (!saindo || FAvisando)
            return false;
        // A date editor keeps its typed text in an inner QLineEdit, and only there can half typed
        // text be read. If none is found the text counts as empty and the check is skipped.
        const auto *editor = FCampo->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
        const QString texto = editor ? editor->text().trimmed() : QString();
        // An empty field is accepted as it stands, so a period end may be left blank.
        if (texto.isEmpty() || DataDigitada(texto).isValid())
            return false;
        FAvisando = true;
        // Esc drops what was typed; then the server's date.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(FCampo, &esc);
        Dialogos().Mensagem(QStringLiteral("Data Inválida"), QStringLiteral("Data informada é inválida!"),
                            IDialogos::TIcone::Erro);
        ExecutarAcao(FCampo, [this] { MostrarDataNoCampo(FCampo, ServerNow().date()); });
        FAvisando = false;
        // Returning false lets the key or the focus change go on to the field, so the clerk still
        // moves on after the correction.
        return false;
    }

private:
    QDateTimeEdit *FCampo;
    bool FAvisando = false;
};

// Fills the box with radio buttons whose ids are their positions in the list; Opcoes passes these
// ids to the report, so the order of the captions matters. Cells are filled row by row: with two
// columns, item 3 lands in row 1, column 1. The list must hold at least one item, because the
// first button is ticked without a check.
QButtonGroup *fbaixas_Grupo(QGroupBox *caixa, const QStringList &itens, int colunas)
{
    auto *grupo = new QButtonGroup(caixa);
    auto *layout = new QGridLayout(caixa);
    for (int i = 0; i < itens.size(); ++i) {
        auto *botao = new QRadioButton(itens.at(i), caixa);
        grupo->addButton(botao, i);
        layout->addWidget(botao, i / colunas, i % colunas);
    }
    grupo->button(0)->setChecked(true);
    return grupo;
}

} // namespace

TF_Baixas::TF_Baixas(QWidget *pai)
    : TF_Padrao(QStringLiteral("Recebimentos"), pai)
{
    setObjectName(QStringLiteral("F_Baixas"));
    auto *layout = new QVBoxLayout(this);
    auto *caixaListar = new QGroupBox(QStringLiteral("Listar"), this);
    rdgListarPor = fbaixas_Grupo(caixaListar, CaptionsListarBaixas(), 2);
    layout->addWidget(caixaListar);
    auto *linha = new QHBoxLayout;
    auto *caixaOrdem = new QGroupBox(QStringLiteral("Ordem"), this);
    rdgOrdem = fbaixas_Grupo(caixaOrdem, CaptionsOrdemBaixas(), 1);
    linha->addWidget(caixaOrdem);
    grpData = new QGroupBox(QStringLiteral("Escolha Data"), this);
    rdgData = fbaixas_Grupo(grpData, {QStringLiteral("Pagamento"), QStringLiteral("Lançamento")}, 1);
    // The first "Listar" choice is ticked at the start and only choice 4 uses this group, so it
    // begins disabled.
    grpData->setEnabled(false);
    linha->addWidget(grpData);
    auto *periodo = new QGroupBox(QStringLiteral("Período"), this);
    auto *datas = new QGridLayout(periodo);
    DE_Inicial = NovoCampoDataVazia(periodo, QStringLiteral("DE_Inicial"));
    DE_Final = NovoCampoDataVazia(periodo, QStringLiteral("DE_Final"));
    new fbaixas_TDataValida(DE_Inicial);
    new fbaixas_TDataValida(DE_Final);
    datas->addWidget(new QLabel(QStringLiteral("Data Inicial"), periodo), 0, 0);
    datas->addWidget(DE_Inicial, 1, 0);
    datas->addWidget(new QLabel(QStringLiteral("Data Final"), periodo), 0, 1);
    datas->addWidget(DE_Final, 1, 1);
    linha->addWidget(periodo);
    layout->addLayout(linha);

    grpTipoCarne = new QGroupBox(QStringLiteral(" Tipos de Carnê"), this);
    auto *tipos = new QVBoxLayout(grpTipoCarne);
    cmbTipoCarne = new QListWidget(grpTipoCarne);
    cmbTipoCarne->setObjectName(QStringLiteral("cmbTipoCarne"));
    cmbTipoCarne->setMaximumHeight(80);
    tipos->addWidget(cmbTipoCarne);
    layout->addWidget(grpTipoCarne);

    auto *opcoes = new QHBoxLayout;
    chkVisualTributo = new QCheckBox(QStringLiteral("Tributo"), this);
    chkExibirDetalhes = new QCheckBox(QStringLiteral("Detalhes da baixa"), this);
    chkExibirCompParcela = new QCheckBox(QStringLiteral("Composição Parcelas"), this);
    for (QCheckBox *c : {chkVisualTributo, chkExibirDetalhes, chkExibirCompParcela})
        opcoes->addWidget(c);
    opcoes->addStretch();
    layout->addLayout(opcoes);

    grdExportar = new QTableView(this);
    grdExportar->setObjectName(QStringLiteral("grdExportar"));
    // The grid is never put in a layout or shown; it serves only as the source that Exportar
    // passes to the export routine.
    grdExportar->setVisible(false);

    auto *botoes = new QHBoxLayout;
    btnFiltrar = new QPushButton(QStringLiteral("&Filtrar"), this);
    BT_Exportar1 = new QPushButton(QStringLiteral("&Exportar"), this);
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BT_Fechar = new QPushButton(QStringLiteral("Fechar"), this);
    const QList<std::pair<QPushButton *, int>> figuras{{btnFiltrar, 25}, {BT_Exportar1, 23}, {btnImprimir, 32}, {BT_Fechar, 24}};
    for (const auto &[botao, figura] : figuras) {
        ImgBotao(botao, figura);
        botoes->addWidget(botao);
    }
    botoes->insertStretch(0);
    auto *menu = new QMenu(btnImprimir);
    connect(menu->addAction(QStringLiteral("Analítico")), &QAction::triggered, this, [this] { Analitico(); });
    connect(menu->addAction(QStringLiteral("Sintético")), &QAction::triggered, this, [this] { Sintetico(); });
    // With a menu attached, pressing the button opens the menu, so printing starts from the two
    // actions and not from a clicked signal.
    btnImprimir->setMenu(menu);
    layout->addLayout(botoes);
    resize(560, 470);

    // Leaving choice 4 also puts the date choice back to "Pagamento", so a disabled group cannot
    // pass on an earlier "Lançamento". idClicked answers to user clicks only; code that ticks a
    // "Listar" button with setChecked must update grpData itself.
    connect(rdgListarPor, &QButtonGroup::idClicked, this, [this](int id) {
        grpData->setEnabled(id == 4);
        if (id != 4)
            rdgData->button(0)->setChecked(true);
    });
    connect(btnFiltrar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnFiltrarClick(); }); });
    connect(BT_Exportar1, &QPushButton::clicked, this, [this] { Exportar(); });
    connect(BT_Fechar, &QPushButton::clicked, this, [this] { close(); });

    // The period starts as today to today, using the server's date and not the workstation's. One
    // ExecutarAcao covers all the start-up steps, so an exception in one of them skips those after
    // it.
    ExecutarAcao(this, [this] {
        const QDate hoje = ServerNow().date();
        MostrarDataNoCampo(DE_Inicial, hoje);
        MostrarDataNoCampo(DE_Final, hoje);
        CarregarTipos();
        crfFiltro.SetMode(TConstrutorDeFiltro::moSQL);
        // The screen name comes from the class name, so renaming the class changes the name given
        // to the filter.
        crfFiltro.NomeTela = TConstrutorDeFiltro::NomeTelaDaClasse(metaObject()->className());
        dicEncherFiltro(QStringLiteral("KOLT_LDIVIDA"), crfFiltro, this, QString(), true);
    });
}

// Defined here because the header only declares TRelBaixas, and the unique_ptr needs the complete
// type to destroy it.
TF_Baixas::~TF_Baixas() = default;

// The carnê types as tickable lines; the group hides when there are none.
void TF_Baixas::CarregarTipos()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select REFERENCIAL, DESCRICAO from KOLT_TIPO_CARNE order by REFERENCIAL"));
    consulta.Executar();
    while (consulta.Proximo()) {
        auto *item = new QListWidgetItem(consulta.Valor(1).toString().trimmed(), cmbTipoCarne);
        // The type's code travels with the line as user data; Opcoes reads it back from there, so
        // the visible text can change freely.
        item->setData(Qt::UserRole, consulta.Valor(0).toInt());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    grpTipoCarne->setVisible(cmbTipoCarne->count() > 0);
}

void TF_Baixas::btnFiltrarClick()
{
    crfFiltro.Executar();
    // The button's picture shows whether a filter is in force: 25 for an empty result, as at the
    // start, and 26 otherwise.
    ImgBotao(btnFiltrar, crfFiltro.Resultado.trimmed().isEmpty() ? 25 : 26);
}

// Copies the state of the window into a plain structure, so the report does not touch the widgets.
// It changes nothing and can be called at any time after construction.
TOpcoesBaixas TF_Baixas::Opcoes() const
{
    TOpcoesBaixas opcoes;
    opcoes.Listar = rdgListarPor->checkedId();
    opcoes.Ordem = rdgOrdem->checkedId();
    opcoes.EscolhaData = rdgData->checkedId();
    opcoes.Inicial = DataDoCampo(DE_Inicial);
    opcoes.Final = DataDoCampo(DE_Final);
    QStringList textos;
    for (int i = 0; i < cmbTipoCarne->count(); ++i) {
        const QListWidgetItem *item = cmbTipoCarne->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        opcoes.TiposCarne << item->data(Qt::UserRole).toInt();
        textos << item->text();
    }
    // This counts all the listed types, not the ticked ones. With three types and two ticked,
    // TiposCarne has two codes, QuantidadeTipos is 3 and TextoTipos reads like "A | B".
    opcoes.QuantidadeTipos = cmbTipoCarne->count();
    opcoes.TextoTipos = textos.join(QStringLiteral(" | "));
    opcoes.Tributo = chkVisualTributo->isChecked();
    opcoes.Detalhes = chkExibirDetalhes->isChecked();
    opcoes.Composicao = chkExibirCompParcela->isChecked();
    opcoes.Filtro = crfFiltro.Resultado;
    opcoes.TextoFiltro = crfFiltro.LinhaApres;
    return opcoes;
}

// The report object lives only for this call, so its pages are prepared and handed to the viewer
// before it goes. The audit comes last: an exception in an earlier step leaves no audit entry.
void TF_Baixas::Analitico()
{
    ExecutarAcao(
        this,
        [this] {
            TRelBaixas relatorio(Opcoes());
            relatorio.Analitico();
            JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
            relatorio.AuditarAnalitico();
        },
        QStringLiteral("Imprimir Recebimentos"), IDialogos::TIcone::Aviso);
}

void TF_Baixas::Sintetico()
{
    ExecutarAcao(this, [this] {
        TRelBaixas relatorio(Opcoes());
        relatorio.Sintetico();
        JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
        relatorio.AuditarSintetico();
    });
}

// The export is audited whether or not the clerk wrote a file. The grid
// offers the workbook (xlsx) beside the formats of the older grids.
void TF_Baixas::Exportar()
{
    ExecutarAcao(
        this,
        [this] {
            // The grid may still show the rows of the previous export, which belong to the report
            // replaced on the next line. Detaching it first keeps it from using rows that are
            // being destroyed.
            grdExportar->setModel(nullptr);
            // Unlike the printouts, this report is kept in a member, because the grid goes on
            // pointing at its rows after the method returns.
            FExportacao = std::make_unique<TRelBaixas>(Opcoes());
            FExportacao->Exportar();
            grdExportar->setModel(&FExportacao->LinhasExportacao());
            ExportaCxGrid(*grdExportar, true, QStringLiteral("XLS"));
            FExportacao->AuditarExportacao();
        },
        QStringLiteral("Exportar Recebimentos"), IDialogos::TIcone::Erro);
}
