/*
 * Lets the user pick notice batches and turns their debts into items of one execution batch. The
 * controls are the single source of the options: Filtro() gathers them into one structure, and
 * both the refresh and the import start from it. Atualizar() prepares the two datasets behind the
 * grid, the batches and the debts under each, and opens the batch list. Filtrar() adds a free
 * condition, which stays in FCondicaoFiltro until the composer replaces it. OK() reads the debts
 * of the selected batches, asks for confirmation, and imports exactly the list it counted.
 */
#include "frmExecucaoAdicionarNotificacao.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "ExportaGrade.h"
#include "FuncoesMatematicas.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ServicosDicionario.h"
#include "cxProgressControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QPushButton>
#include <QVBoxLayout>

namespace frm_notificacao {

const QString Atencao = QStringLiteral("Atenção!");

// Text that does not parse as a Brazilian number, an empty field included, counts as 0, which is
// also what both fields start with.
double Valor(const QLineEdit *campo)
{
    return NumeroBrasileiro(campo->text().trimmed()).value_or(0);
}

} // namespace frm_notificacao

TfrmExecucaoAdicionarNotificacao::TfrmExecucaoAdicionarNotificacao(int loteExecucao, QWidget *pai)
    : QDialog(pai), FLote(loteExecucao)
{
    setObjectName(QStringLiteral("frmExecucaoAdicionarNotificacao"));
    setWindowTitle(QStringLiteral("Importar dívidas de lote de notificação"));
    cbAno = new QComboBox(this);
    cbAno->setObjectName(QStringLiteral("cbAno"));
    edLote = new QLineEdit(this);
    edLote->setObjectName(QStringLiteral("edLote"));
    // The upper bound fits an int, so the toInt() in Atualizar() cannot overflow. Qt emits
    // returnPressed only for text the validator accepts, and an empty field is not accepted; after
    // clearing the number, the list is refreshed with the button or by changing the year.
    edLote->setValidator(new QIntValidator(0, 999999999, edLote));
    ckApenasAbertas = new QCheckBox(QStringLiteral("Apenas dívidas em aberto"), this);
    ckApenasAbertas->setObjectName(QStringLiteral("ckApenasAbertas"));
    ckSemLivro = new QCheckBox(QStringLiteral("Incluir também as inscrições sem livro da dívida"), this);
    ckSemLivro->setObjectName(QStringLiteral("ckSemLivro"));
    cbAcordo = new QComboBox(this);
    cbAcordo->setObjectName(QStringLiteral("cbAcordo"));
    cbAcordo->addItems({QStringLiteral("Sem acordo"), QStringLiteral("Com acordo em dia e marcar os processos como suspensos")});
    edMinimo = new QLineEdit(QStringLiteral("0,00"), this);
    edMinimo->setObjectName(QStringLiteral("edMinimo"));
    edMaximo = new QLineEdit(QStringLiteral("0,00"), this);
    edMaximo->setObjectName(QStringLiteral("edMaximo"));
    btAtualizar = new QPushButton(QStringLiteral("&Atualizar Consulta"), this);
    btAtualizar->setObjectName(QStringLiteral("btAtualizar"));
    ImgBotao(btAtualizar, 6);
    FLotes = new TConjuntoDados(QStringLiteral("qLotesNotificacao"), this);
    FDividas = new TConjuntoDados(QStringLiteral("qDividasNotificacao"), this);
    TImportacaoNotificacoes::PrepararLotes(*FLotes, 0);
    // Filtro() reads the year, option and value controls, so they must exist before this line. The
    // year box is still empty here, and its invalid data turns into year 0.
    TImportacaoNotificacoes::PrepararDividas(*FDividas, FLote, Filtro());
    grdLotes = new TGradeKolt(this);
    grdLotes->setObjectName(QStringLiteral("grdLotes"));
    grdLotes->setModel(FLotes);
    grdLotes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The debts hang under a batch through NR_LOTE, so both datasets must carry that field.
    grdLotes->DefinirDetalhe(FDividas, QStringLiteral("NR_LOTE"), TImportacaoNotificacoes::ColunasDividas());
    cbAgrupamento = new QComboBox(this);
    cbAgrupamento->setObjectName(QStringLiteral("cbAgrupamento"));
    cbAgrupamento->addItems({QStringLiteral("Inscrição"), QStringLiteral("Contribuinte"), QStringLiteral("Contribuinte e Inscrição")});
    btFiltrar = new QPushButton(QStringLiteral("&Filtrar Dívidas"), this);
    btFiltrar->setObjectName(QStringLiteral("btFiltrar"));
    btFiltrar->setIcon(IconeFiltro(0));
    btOK = new QPushButton(QStringLiteral("&OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    ImgBotao(btOK, 11);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    ImgBotao(btCancelar, 10);

    auto *valores = new QHBoxLayout;
    valores->addWidget(new QLabel(QStringLiteral("Mínimo:"), this));
    valores->addWidget(edMinimo);
    valores->addWidget(new QLabel(QStringLiteral("Máximo:"), this));
    valores->addWidget(edMaximo);
    valores->addWidget(btAtualizar);
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Ano:"), cbAno);
    campos->addRow(QStringLiteral("Lote:"), edLote);
    campos->addRow(QString(), ckApenasAbertas);
    campos->addRow(QString(), ckSemLivro);
    campos->addRow(QStringLiteral("Acordo"), cbAcordo);
    campos->addRow(QStringLiteral("Valor do Débito:"), valores);
    pbProgresso = new QProgressBar(this);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    pbProgresso->setVisible(false);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(new QLabel(QStringLiteral("Agrupar dívidas por "), this));
    botoes->addWidget(cbAgrupamento);
    botoes->addStretch();
    botoes->addWidget(btFiltrar);
    botoes->addWidget(btOK);
    botoes->addWidget(btCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(grdLotes, 1);
    layout->addWidget(pbProgresso);
    layout->addLayout(botoes);
    resize(820, 560);

    // The years are filled in before the signals are connected. The first item added to an empty
    // combo box becomes current, and with the connection in place that alone would start a query.
    for (const int ano : TImportacaoNotificacoes::Anos())
        cbAno->addItem(QString::number(ano), ano);
    // Undoes that automatic selection: the window opens with no year, and Atualizar() reads
    // nothing until one is chosen.
    cbAno->setCurrentIndex(-1);
    connect(cbAno, &QComboBox::currentIndexChanged, this, [this] { ExecutarAcao(this, [this] { Atualizar(); }); });
    connect(edLote, &QLineEdit::returnPressed, this, [this] { ExecutarAcao(this, [this] { Atualizar(); }); });
    connect(btAtualizar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Atualizar(); }); });
    connect(btFiltrar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Filtrar(); }); });
    connect(btOK, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { OK(); }); });
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmExecucaoAdicionarNotificacao::~TfrmExecucaoAdicionarNotificacao()
{
    // The dictionary exists only if Filtrar() managed to activate it, and it is deactivated before
    // the unique_ptr destroys it.
    if (FDicionario)
        FDicionario->Deactivate();
}

// The filter composer over the debt register's dictionary; an empty or
// always-true condition clears the filter. The list is read again.
void TfrmExecucaoAdicionarNotificacao::Filtrar()
{
    // Built on the first click and kept for the life of the window, so later clicks reuse the same
    // composer.
    if (!FDicionario) {
        FDicionario = std::make_unique<TDicionario_Dados>();
        FDicionario->Table = QStringLiteral("KOLT_LDIVIDA");
        FDicionario->KeyField = QStringLiteral("D000");
        FDicionario->SetCamposAdicionais(QStringLiteral("D000,D001"));
        FDicionario->Options = TDicionario_Dados::ddUseFilter;
        FDicionario->SetExternalFilter(QStringLiteral("D000 = -1"));
        if (!FDicionario->Activate()) {
            // A dictionary that failed to activate is dropped. Otherwise the next click would find
            // the pointer set and skip the activation, and the destructor would deactivate
            // something that never became active.
            FDicionario.reset();
            return;
        }
    }
    TConstrutorDeFiltro *construtor = FDicionario->FilterObj();
    // Leaving the composer without confirming keeps the previous condition, icon and list.
    if (!construtor || !construtor->Executar())
        return;
    const QString condicao = construtor->Resultado.trimmed();
    // The composer's "(0=0)" is stored as an empty string, so isEmpty() alone tells whether a
    // filter is on; the icon on the next line relies on that.
    FCondicaoFiltro = condicao == QStringLiteral("(0=0)") ? QString() : condicao;
    btFiltrar->setIcon(IconeFiltro(FCondicaoFiltro.isEmpty() ? 0 : 1));
    Atualizar();
}

TFiltroImportacaoNotificacoes TfrmExecucaoAdicionarNotificacao::Filtro() const
{
    // The Lotes member is left alone here, because only OK() knows which batches are selected.
    TFiltroImportacaoNotificacoes f;
    f.CondicaoFiltro = FCondicaoFiltro;
    f.Ano = cbAno->currentData().toInt();
    f.ApenasEmAberto = ckApenasAbertas->isChecked();
    f.SemLivro = ckSemLivro->isChecked();
    // Depends on the order of the items added in the constructor: index 1 is the choice with an
    // agreement, and index 0 gives false.
    f.ComAcordo = cbAcordo->currentIndex() == 1;
    f.Minimo = frm_notificacao::Valor(edMinimo);
    f.Maximo = frm_notificacao::Valor(edMaximo);
    return f;
}

// Reads the notice batches again; the debts of the batches opened in the
// grid are read again with the current options.
void TfrmExecucaoAdicionarNotificacao::Atualizar()
{
    // Closing comes before the year test, so without a year the grid is left empty instead of
    // showing rows of an earlier query.
    FLotes->Fechar();
    if (cbAno->currentIndex() < 0)
        return;
    const TFiltroImportacaoNotificacoes filtro = Filtro();
    // The detail query gets its new options before the batch list opens, so that debts expanded
    // afterwards follow the same filter as the list. An empty batch number is passed on as 0.
    TImportacaoNotificacoes::PrepararDividas(*FDividas, FLote, filtro);
    TImportacaoNotificacoes::PrepararLotes(*FLotes, filtro.Ano, edLote->text().toInt());
    FLotes->Abrir();
}

int TfrmExecucaoAdicionarNotificacao::NumeroDoLote(int linhaOrigem) const
{
    // Takes a row of the dataset, not of the grid, whose expanded debts shift the row positions.
    // EditRole gives the raw value instead of the display text.
    return FLotes->index(linhaOrigem, FLotes->IndiceCampo(QStringLiteral("NR_LOTE"))).data(Qt::EditRole).toInt();
}

void TfrmExecucaoAdicionarNotificacao::OK()
{
    QList<int> numeros;
    QStringList lista;
    // The numbers go to the query and the texts to the messages; both lists keep the order of the
    // selection.
    for (const int linha : grdLotes->LinhasSelecionadasOrigem()) {
        numeros.append(NumeroDoLote(linha));
        lista.append(QString::number(numeros.last()));
    }
    if (numeros.isEmpty()) {
        Dialogos().Mensagem(frm_notificacao::Atencao,
                            QStringLiteral("Favor selecionar um ou mais Lotes de Notificações a Importar."),
                            IDialogos::TIcone::Aviso);
        return;
    }
    // The options are read from the controls at this moment, so a value typed after the last
    // refresh counts for the import even though the grid does not show it yet.
    TFiltroImportacaoNotificacoes filtro = Filtro();
    filtro.Lotes = numeros;
    // Read once, before the question: the number shown to the user is the size of the same list
    // that Importar() receives below.
    const QList<TDividaNotificacao> dividas = TImportacaoNotificacoes::Dividas(FLote, filtro);
    const QString lotes = lista.join(QStringLiteral(", "));
    if (dividas.isEmpty()) {
        Dialogos().Mensagem(frm_notificacao::Atencao,
                            QStringLiteral("Nenhuma dívida a importar. Favor verificar o(s) Lote(s) (%1) de Notificações "
                                           "selecionado(s), as dívidas previamente adicionadas ao Lote de Execução e o "
                                           "Filtro de Dívidas aplicado.")
                                .arg(lotes),
                            IDialogos::TIcone::Aviso);
        Atualizar();
        return;
    }
    if (!Dialogos().Pergunta(frm_notificacao::Atencao,
                             QStringLiteral("Deseja continuar importando as %1 dívidas do(s) Lote(s) (%2) selecionado(s)?")
                                 .arg(dividas.size())
                                 .arg(lotes))) {
        Atualizar();
        return;
    }
    // No second run starts while one goes on.
    const QList<QPushButton *> botoes{btAtualizar, btFiltrar, btOK, btCancelar};
    for (QPushButton *botao : botoes)
        botao->setEnabled(false);
    pbProgresso->setVisible(true);
    // The guard runs on every way out of the method, so an exception from the import also hides
    // the bar and gives the buttons back. It holds its own copy of the button list.
    const auto restaurar = qScopeGuard([this, botoes] {
        pbProgresso->setVisible(false);
        for (QPushButton *botao : botoes)
            botao->setEnabled(true);
    });
    TcxProgressControl progresso(pbProgresso);
    // The grouping key is derived from the position in the combo box, so reordering its items
    // would change how the debts are grouped.
    TImportacaoNotificacoes::Importar(FLote, dividas, ChaveGrupoDoIndice(cbAgrupamento->currentIndex()), &progresso);
    Atualizar();
    // Reached only when the import returned without an exception; after a failure the dialog stays
    // open and the static Importar() does not report success.
    accept();
}

bool TfrmExecucaoAdicionarNotificacao::Importar(int loteExecucao, QWidget *pai)
{
    // The dialog lives on the stack: its filter and its dictionary end with this call, and each
    // opening starts from the default options.
    TfrmExecucaoAdicionarNotificacao janela(loteExecucao, pai);
    return janela.exec() == QDialog::Accepted;
}
