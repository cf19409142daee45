/*
 * Runs the tab that shows the agreements of one debt and lets the clerk maintain instalments or
 * start, redo, cancel and print agreements. MostrarDivida reads the debt's state and calls
 * Recarregar, which fills the grids; ValorAtual then answers for the grid's current row.
 * Instalment changes pass through FCiclo, whose steps LigarCiclo wires: Inserir or Editar prepares
 * the fields, Gravar writes, Gravado clears and reloads. Botoes redraws the controls from FCiclo
 * and the current row. Starting, redoing or cancelling an agreement bypasses the cycle and ends in
 * MostrarDivida.
 */
#include "FrameAcordosDivida.h"

#include "AbrirAcordoNovo.h"
#include "AcaoJanela.h"
#include "Acessos.h"
#include "AcordoDivida.h"
#include "AtualizadorDivida.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CadastroDividas.h"
#include "F_CadastroDA.h"
#include "Frame_GuiasQuitacao.h"
#include "Frame_Ocorrencias.h"
#include "InicioAcordoDivida.h"
#include "Parametros.h"
#include "ResponsavelAcordo.h"
#include "TabelasModulo.h"
#include "frmGeraGuiaQuitacao.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "ControlaGridCarnesGrade.h"
#include "DetalhesBaixa.h"
#include "Dialogos.h"
#include "ExecucaoLote.h"
#include "Excecoes.h"
#include "F_DetalhesBaixa.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "ManutCarne.h"
#include "ManutParcelaAcordo.h"
#include "ObjetosAcordoDivida.h"
#include "PaginasAcordo.h"
#include "ResumoGrade.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QTime>
#include <QToolButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace frameAcordosDivida {

// The grid's shown columns in their order, with their titles.
struct TColunaAcordo
{
    // Read as Latin-1 and looked up as a field name, while Titulo is read as UTF-8 and can carry
    // accents.
    const char *Nome;
    const char *Titulo;
};
// The order here is the order on screen: OrganizarColunas gives each field it finds the next
// visual position. A field the query lacks takes no position, so without REFPARCELA the due date
// would move up to position 1, right after the name.
const TColunaAcordo ColunasAcordo[] = {
    {"V_Nome_Parcela", "Parcela"},     {"REFPARCELA", "Referencial da Parcela"}, {"VENCIMENTO", "Vencimento"},
    {"VALOR", "Valor"},                {"DATA_PAGTO", "Data do Pagamento"},     {"VLR_PAGO", "Valor Pago"},
    {"Diferenca", "Diferença"},        {"Previsto", "Previsto"},                {"Multa", "Multa"},
    {"Juros", "Juros"},                {"Correcao", "Correção"},                {"V_Status_Parcela", "Status da Parcela"},
    {"V_DescricaoCarne", "Carnê"},     {"REFCARNE", "Ref. Carnê"},
};

// The agreements grid's layout, kept per user beside the register's.
const QString ArquivoLayoutAcordos = QStringLiteral("Acordo.ini");
const QString SecaoLayoutAcordos = QStringLiteral("Acordo");

void Informar(const QString &texto) { Dialogos().Mensagem(QStringLiteral("Atenção!!!"), texto, IDialogos::TIcone::Informacao); }

// The sub-tabs, in order.
enum TPagina { pgAcordos, pgComposicao, pgBaixas, pgProcessos, pgGuias, pgResponsavel };

// Adds the duration to midnight and prints the clock: 65000 ms gives 00:01:05. QTime wraps at 24
// hours, so this suits durations shorter than a day.
QString Tempo(qint64 ms) { return QTime(0, 0).addMSecs(int(ms)).toString(QStringLiteral("hh:mm:ss")); }

} // namespace frameAcordosDivida

using namespace frameAcordosDivida;

TFrameAcordosDivida::TFrameAcordosDivida(QWidget *pai)
    : QWidget(pai)
    , FBaixas(std::make_unique<TConjuntoDados>(QStringLiteral("qryBaixasAcordo")))
    , FHistorico(std::make_unique<TConjuntoDados>(QStringLiteral("qryHistoricoCorrecao")))
{
    auto *layout = new QVBoxLayout(this);
    // The tabs must come back in the order of TPagina, because PaginaMudou, MostrarDivida and
    // Imprimir compare the tab index with those values.
    const TPaginasAcordo paginas = MontarPaginasAcordo(this, layout, QStringLiteral("Acordos Existentes"));
    pgcAcordos = paginas.Paginas;
    QWidget *processos = paginas.Processos;
    tabResponsavel = paginas.Responsavel;
    MontarAcordos(paginas.Acordos);
    MontarComposicao(paginas.Composicao);
    MontarBaixas(paginas.Baixas);
    auto *layoutProcessos = new QVBoxLayout(processos);
    rbProcessoCarne = new QCheckBox(QStringLiteral("Carnê"), processos);
    rbProcessoCarne->setChecked(true);
    rbProcessoCarne->setToolTip(QStringLiteral("Marcado: processos do carnê; desmarcado: da parcela"));
    FrameProcessos = new TFrame_Ocorrencias(processos);
    layoutProcessos->addWidget(rbProcessoCarne);
    layoutProcessos->addWidget(FrameProcessos, 1);
    FrameGuias = paginas.Guias;
    // An agreement's guide is cancelled with the agreement guides' key.
    disconnect(FrameGuias->Btn_Cancelar, &QPushButton::clicked, FrameGuias, &TFrame_GuiasQuitacao::Btn_CancelarClick);
    // CancelarGuia checks the right and then calls the guide frame's own slot. With the frame's
    // direct connection still in place, one click would run that slot twice, once without this
    // check.
    connect(FrameGuias->Btn_Cancelar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { CancelarGuia(); }, QStringLiteral("Cancelar Guia de Quitação")); });
    MontarResponsavel(tabResponsavel);
    MontarBotoes();
    layout->addWidget(pnlBotoes);
    // The cycle gets its actions and steps before the first Botoes below, which already asks it
    // what is enabled.
    LigarCiclo();
    connect(pgcAcordos, &QTabWidget::currentChanged, this, &TFrameAcordosDivida::PaginaMudou);
    connect(rbProcessoCarne, &QCheckBox::toggled, this, [this] { ExecutarAcao(this, [this] { MostrarProcessos(); }); });
    Botoes();
}

TFrameAcordosDivida::~TFrameAcordosDivida() = default;

// Creates the agreement objects on first use and keeps them for the life of the frame. Methods
// that can run before a debt is shown test FObjetos instead of calling this, so that drawing the
// empty tab creates nothing.
IObjetosAcordoDivida &TFrameAcordosDivida::Objetos() const
{
    if (!FObjetos)
        FObjetos = TFabrica<IObjetosAcordoDivida>::Criar();
    return *FObjetos;
}

void TFrameAcordosDivida::MontarAcordos(QWidget *pagina)
{
    auto *lado = new QHBoxLayout(pagina);
    auto *layout = new QVBoxLayout;
    lado->addLayout(layout, 1);
    lblFormula = new QLabel(QStringLiteral("Fórmula do Acordo / Dívida: "), pagina);
    lblFormula->setToolTip(QStringLiteral("Este acordo teve sua fórmula excluída."));
    layout->addWidget(lblFormula);
    grdAcordos = new TGradeKolt(pagina);
    grdAcordos->setObjectName(QStringLiteral("grdAcordos"));
    grdAcordos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAcordos->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grdAcordos, 1);
    // after the grid's own sorting by the clicked title
    connect(grdAcordos->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrameAcordosDivida::TituloClicado);
    MontarHistorico(pagina);
    lado->addWidget(pnlAlternaHistorico);
    lado->addWidget(pnlHistorico);

    pnlManutencao = new QGroupBox(pagina);
    auto *painel = new QVBoxLayout(pnlManutencao);
    auto *campos = new QHBoxLayout;
    lblValor = new QLabel(QStringLiteral("Valor Pago"), pnlManutencao);
    lblValor->setMinimumWidth(140);
    edtValor = new QLineEdit(pnlManutencao);
    // Limits the characters, not the shape of the number: up to 15 digits, dots and commas, the
    // empty text included. "1.234,56" passes, and so does "1,,2"; the conversion is left to
    // ValorDigitadoAcordo.
    edtValor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]{0,15}")), edtValor));
    edtDataPagto = new QDateTimeEdit(pnlManutencao);
    edtVencimento = new QDateTimeEdit(pnlManutencao);
    for (QDateTimeEdit *data : {edtDataPagto, edtVencimento}) {
        data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        PrepararCampoDataVazia(data);
    }
    lblSituacao = new QLabel(pnlManutencao);
    campos->addWidget(lblValor);
    campos->addWidget(edtValor);
    campos->addWidget(new QLabel(QStringLiteral("Data Pagamento"), pnlManutencao));
    campos->addWidget(edtDataPagto);
    campos->addWidget(new QLabel(QStringLiteral("Data Vencimento"), pnlManutencao));
    campos->addWidget(edtVencimento);
    campos->addWidget(new QLabel(QStringLiteral("Situação da Parcela:"), pnlManutencao));
    campos->addWidget(lblSituacao, 1);
    painel->addLayout(campos);
    auto *escolhas = new QHBoxLayout;
    lblEscolhas = new QLabel(QStringLiteral("Alterar Status da Parcela:"), pnlManutencao);
    escolhas->addWidget(lblEscolhas);
    rbRestituicao = new QRadioButton(QStringLiteral("Restituição"), pnlManutencao);
    rbAnular = new QRadioButton(QStringLiteral("Anular Parcela"), pnlManutencao);
    rbCancelarPagto = new QRadioButton(QStringLiteral("Pagamento Cancelado"), pnlManutencao);
    rbDataPagto = new QRadioButton(QStringLiteral("Alterar Data de Pagamento"), pnlManutencao);
    rbValorParcela = new QRadioButton(QStringLiteral("Alterar Valor da Parcela"), pnlManutencao);
    for (QRadioButton *escolha : {rbRestituicao, rbAnular, rbCancelarPagto, rbDataPagto, rbValorParcela}) {
        escolhas->addWidget(escolha);
        // Changing the choice toggles two buttons, the old one off and the new one on; reacting to
        // the checked one alone runs EscolhaMudou once.
        connect(escolha, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                EscolhaMudou();
        });
    }
    escolhas->addStretch();
    painel->addLayout(escolhas);
    layout->addWidget(pnlManutencao);

    // Leaving the payment date of a single posting values the instalment on it.
    connect(edtDataPagto, &QDateTimeEdit::editingFinished, this, [this] {
        if (!FCiclo.Inserindo() || Selecionadas().size() != 1)
            return;
        ExecutarAcao(this, [this] {
            const int ref = Selecionadas().first().toInt();
            QDate data = DataDoCampo(edtDataPagto);
            // An emptied date counts as today, on the server's calendar.
            if (!data.isValid())
                data = ServerToday();
            const QDate vencimento = ValorAtual(QStringLiteral("VENCIMENTO")).toDateTime().date();
            // Paying after the due date brings a newly calculated value, paying on time the plain
            // one. With the due date on the 10th and today the 12th, a payment date of the 11th
            // calls ValorInicialBaixa and one of the 9th puts VALOR back. A date of today that is
            // not past the due date leaves the typed value alone.
            if (data > vencimento)
                edtValor->setText(TextoValorAcordo(ValorInicialBaixa(ref, data)));
            else if (data != ServerToday())
                edtValor->setText(TextoValorAcordo(ValorAtual(QStringLiteral("VALOR")).toDouble()));
        });
    });
    // The current instalment's update history follows the grid.
    connect(grdAcordos, &QAbstractItemView::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            MostrarHistorico();
            Botoes();
        });
    });
}

// The update history of the current instalment, hidden at first behind a
// narrow "<<" strip.
void TFrameAcordosDivida::MontarHistorico(QWidget *pai)
{
    pnlAlternaHistorico = new QWidget(pai);
    pnlAlternaHistorico->setFixedWidth(15 + 8);
    auto *alterna = new QVBoxLayout(pnlAlternaHistorico);
    alterna->setContentsMargins(0, 0, 0, 0);
    btnHistorico = new QPushButton(QStringLiteral("<<"), pnlAlternaHistorico);
    btnHistorico->setFixedWidth(15 + 8);
    btnHistorico->setToolTip(QStringLiteral("Exibir Histórico da Parcela"));
    alterna->addWidget(btnHistorico, 1);

    pnlHistorico = new QWidget(pai);
    pnlHistorico->setFixedWidth(270);
    auto *layout = new QVBoxLayout(pnlHistorico);
    layout->setContentsMargins(0, 0, 0, 0);
    grdHistorico = new TGradeKolt(pnlHistorico);
    grdHistorico->setObjectName(QStringLiteral("grdHistorico"));
    grdHistorico->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grdHistorico, 2);
    layout->addWidget(new QLabel(QStringLiteral("Expressão"), pnlHistorico));
    lstExpressao = new QTableWidget(0, 2, pnlHistorico);
    lstExpressao->setHorizontalHeaderLabels({QStringLiteral("Campo"), QStringLiteral("Valor")});
    lstExpressao->horizontalHeader()->setStretchLastSection(true);
    lstExpressao->verticalHeader()->hide();
    lstExpressao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(lstExpressao, 1);
    pnlHistorico->hide();
    connect(btnHistorico, &QPushButton::clicked, this, [this] {
        // isHidden tells whether the panel itself was hidden; isVisible would also be false
        // whenever a parent is off screen.
        const bool mostrar = pnlHistorico->isHidden();
        pnlHistorico->setVisible(mostrar);
        btnHistorico->setText(mostrar ? QStringLiteral(">>") : QStringLiteral("<<"));
        btnHistorico->setToolTip(mostrar ? QStringLiteral("Ocultar Histórico da Parcela") : QStringLiteral("Exibir Histórico da Parcela"));
        // The history is read when the panel opens; while it stays hidden, Recarregar skips that
        // query.
        if (mostrar)
            ExecutarAcao(this, [this] { MostrarHistorico(); });
    });
    connect(grdHistorico, &QAbstractItemView::clicked, this, [this](const QModelIndex &) {
        const int linha = grdHistorico->LinhaAtualOrigem();
        lstExpressao->setRowCount(0);
        // The row can be negative when the grid has no current record, and the expression list was
        // already emptied above, so nothing stale remains.
        if (linha < 0 || linha >= FHistorico->Quantidade())
            return;
        FHistorico->IrPara(linha);
        // The expression is a text of parts divided by semicolons. "A=10; B=2;" gives two rows, A
        // with 10 and B with 2: the empty part after the last semicolon is dropped and the blanks
        // are trimmed.
        const QStringList partes = FHistorico->Valor(QStringLiteral("EXPRESSAO")).toString().split(u';', Qt::SkipEmptyParts);
        for (const QString &parte : partes) {
            // Cuts at the first equals sign, so "A=B=3" shows A with "B=3". A part without the
            // sign goes whole into the first column with an empty value.
            const int igual = parte.indexOf(u'=');
            const int i = lstExpressao->rowCount();
            lstExpressao->insertRow(i);
            lstExpressao->setItem(i, 0, new QTableWidgetItem(igual >= 0 ? parte.left(igual).trimmed() : parte.trimmed()));
            lstExpressao->setItem(i, 1, new QTableWidgetItem(igual >= 0 ? parte.mid(igual + 1).trimmed() : QString()));
        }
    });
}

void TFrameAcordosDivida::MontarBotoes()
{
    FBarra = MontarBarraAcordo(this);
    pnlBotoes = FBarra.Painel;
    chkCancelados = new QCheckBox(QStringLiteral("Exibir acordos cancelados"), pnlBotoes);
    // The check box goes in front of the bar's own buttons, and the stretch after it pushes those
    // to the right.
    FBarra.Layout->insertWidget(0, chkCancelados);
    FBarra.Layout->insertStretch(1);
    btnNovo = FBarra.Novo;
    btnRefazer = FBarra.Refazer;
    btnCancelarAcordo = FBarra.CancelarAcordo;
    btnImprimir = FBarra.Imprimir;
    btnAcoes = FBarra.Acoes;
    mniGeraGuia = FBarra.GeraGuia;
    mniDetalhesBaixa = FBarra.Menu->addAction(QStringLiteral("Ver Detalhes da Baixa"));
    btnBaixar = FBarra.Baixar;
    btnEditar = FBarra.Editar;
    btnSalvar = FBarra.Salvar;
    btnCancelar = FBarra.Cancelar;

    // Ties a button to a method of this frame and runs it inside ExecutarAcao with the given
    // title. The method and title are captured by value, because the connection outlives this
    // function.
    const auto acao = [this](QPushButton *b, void (TFrameAcordosDivida::*metodo)(), const QString &titulo) {
        connect(b, &QPushButton::clicked, this, [this, metodo, titulo] { ExecutarAcao(this, [this, metodo] { (this->*metodo)(); }, titulo); });
    };
    acao(btnBaixar, &TFrameAcordosDivida::Baixar, QStringLiteral("Erro!!!"));
    acao(btnEditar, &TFrameAcordosDivida::Editar, QStringLiteral("Erro!!!"));
    acao(btnSalvar, &TFrameAcordosDivida::Salvar, QStringLiteral("Erro!!!"));
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
    acao(btnNovo, &TFrameAcordosDivida::IncluirAcordo, QStringLiteral("Atenção"));
    acao(btnRefazer, &TFrameAcordosDivida::Refazer, QStringLiteral("Atenção"));
    acao(btnCancelarAcordo, &TFrameAcordosDivida::CancelarReativarAcordo, QStringLiteral("Atenção!!!"));
    acao(btnImprimir, &TFrameAcordosDivida::Imprimir, QStringLiteral("Atenção"));
    connect(mniGeraGuia, &QAction::triggered, this, [this] { ExecutarAcao(this, [this] { GerarGuia(); }, QStringLiteral("Gerar Guia de Quitação")); });
    connect(mniDetalhesBaixa, &QAction::triggered, this, [this] {
        ExecutarAcao(this, [this] {
            const QVariant carne = ValorAtual(QStringLiteral("REFCARNE"));
            // An empty grid, or a row without a carnê, opens no window.
            if (carne.isNull())
                return;
            auto *janela = new TF_DetalhesBaixa(window());
            // The window is shown without waiting for it, so it must delete itself when closed.
            janela->setAttribute(Qt::WA_DeleteOnClose);
            janela->Abrir(carne.toInt());
            janela->show();
        });
    });
    connect(chkCancelados, &QCheckBox::toggled, this, [this](bool marcado) {
        ExecutarAcao(this, [this, marcado] {
            // The search receives the option before Recarregar, which runs that search again; the
            // other way round the grid would show the previous choice.
            Objetos().Pesquisa().DefinirExibirCancelados(marcado);
            Recarregar();
        });
    });
}

void TFrameAcordosDivida::MontarResponsavel(QWidget *pagina)
{
    FResponsavel = MontarResponsavelAcordo(pagina);
    btnEditarResponsavel = FResponsavel.Editar;
    connect(btnEditarResponsavel, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { TrocarResponsavel(); }, QStringLiteral("Editar Responsável")); });
}

// The position of the name in NomesResponsavelAcordo is also the index into FResponsavel.Campos,
// so the two lists must keep the same order. An unknown name gives an empty text.
QString TFrameAcordosDivida::CampoResponsavel(const QString &campo) const
{
    const int i = int(NomesResponsavelAcordo().indexOf(campo));
    return i >= 0 ? FResponsavel.Campos[i]->text() : QString();
}

void TFrameAcordosDivida::MontarComposicao(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    grdContas = new TGradeKolt(pagina);
    grdDividas = new TGradeKolt(pagina);
    for (TGradeKolt *grade : {grdContas, grdDividas}) {
        grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        layout->addWidget(grade, 1);
    }
}

void TFrameAcordosDivida::MontarBaixas(QWidget *pagina)
{
    auto *layout = new QVBoxLayout(pagina);
    auto *opcoes = new QHBoxLayout;
    chkTodasBaixas = new QCheckBox(QStringLiteral("Exibir todas as baixas"), pagina);
    chkTodosMovimentos = new QCheckBox(QStringLiteral("Exibir todos os movimentos"), pagina);
    opcoes->addWidget(chkTodasBaixas);
    opcoes->addWidget(chkTodosMovimentos);
    opcoes->addStretch();
    auto *imprimir = new QPushButton(QStringLiteral("&Imprimir"), pagina);
    auto *exportar = new QPushButton(QStringLiteral("&Exportar"), pagina);
    ImgBotao(imprimir, 32);
    opcoes->addWidget(imprimir);
    opcoes->addWidget(exportar);
    layout->addLayout(opcoes);
    grdBaixas = new TGradeKolt(pagina);
    grdBaixas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grdBaixas, 1);
    // Either option changes what the query brings, so the postings are read again at once.
    for (QCheckBox *caixa : {chkTodasBaixas, chkTodosMovimentos})
        connect(caixa, &QCheckBox::toggled, this, [this] { ExecutarAcao(this, [this] { MostrarBaixas(); }); });
    connect(imprimir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            const QString carne = ValorAtual(QStringLiteral("REFCARNE")).toString();
            // The filter text printed must match what the grid shows: none with all the carnê's
            // postings, or "Parcela = 3" when the current instalment is number 3.
            const QString filtro = chkTodasBaixas->isChecked()
                                       ? QString()
                                       : QStringLiteral("Parcela = ") + ValorAtual(QStringLiteral("PARCELA")).toString();
            PrintGrid(*grdBaixas, QStringLiteral("Baixas referente ao acordo: ") + carne, filtro, false, 30000);
        });
    });
    connect(exportar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { ExportaGride(*grdBaixas, false, QStringLiteral("XLS")); }); });
}

// Entry point for a debt, also used to read the tab again after an agreement changes. Flags,
// rights and the debt's state are read before Recarregar, because the Botoes call at its end
// depends on them.
void TFrameAcordosDivida::MostrarDivida(int codigoDivida, int acordo)
{
    FDivida = codigoDivida;
    FAcordo = acordo;
    FFlags = TFlagsAcordo::Ler();
    FDireitos = TDireitosAcordo::Ler();
    LerDivida();
    // An edit left open on the former debt is dropped before the new one is listed, so its typed
    // values cannot be saved over another instalment.
    if (FCiclo.EmEdicao())
        FCiclo.Cancelar();
    else
        LimparManutencao();
    Recarregar();
    // The signal is held back so that PaginaMudou does not run for this change; the button bar,
    // which that method would show, is therefore shown by hand below.
    const QSignalBlocker bloqueio(pgcAcordos);
    pgcAcordos->setCurrentIndex(pgAcordos);
    pnlBotoes->setVisible(true);
}

// The debt's status, filing state and debtor, which the buttons and the
// agreement start read.
void TFrameAcordosDivida::LerDivida()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select D029, D016, D011, D012 from KOLT_LDIVIDA where D000 = :DIVIDA"));
    consulta.Vincular(QStringLiteral("DIVIDA"), FDivida);
    consulta.Executar();
    if (!consulta.Proximo()) {
        // A debt that is not found leaves neutral values instead of those of the previous debt.
        // "N" passes the filing test in Refazer, and a debtor of 0 skips the sanction query in
        // IncluirAcordo.
        FStatusDivida = 0;
        FAjuizamento = QStringLiteral("N");
        FDevedor = 0;
        return;
    }
    FStatusDivida = consulta.Valor(0).toInt();
    FAjuizamento = consulta.Valor(1).toString().trimmed();
    // A blank state is read as "N", the value Refazer compares with.
    if (FAjuizamento.isEmpty())
        FAjuizamento = QStringLiteral("N");
    FDevedor = consulta.Valor(2).toInt();
    FAcordo = InteiroOuZero(consulta.Valor(3));
}

// Searches the debt's agreements again and refreshes what hangs on them. The models, columns and
// grid control are set up on the first call alone; hiding columns, expanding groups, the formula
// label and the buttons are redone on each call.
void TFrameAcordosDivida::Recarregar()
{
    Objetos().PesquisarDivida(FDivida, FAcordo);
    TPesqCarne &pesquisa = Objetos().Pesquisa();
    // The consultation print prints the grid the clerk sees.
    pesquisa.DxDBGrid = grdAcordos;
    // The search keeps its datasets between calls, so the grid's model differs from QueryCarnes
    // the first time only. Repeating this block would undo the clerk's column arrangement and
    // create another control.
    if (grdAcordos->ModeloOrigem() != &pesquisa.QueryCarnes()) {
        grdAcordos->setModel(&pesquisa.QueryCarnes());
        grdContas->setModel(&pesquisa.QueryContas());
        grdDividas->setModel(&pesquisa.QueryDividas());
        grdAcordos->DefinirResumos({TResumoGrade{QStringLiteral("VLR_PAGO"), TTipoResumo::Soma, QStringLiteral(",0.00")}});
        OrganizarColunas();
        grdAcordos->AgruparPorColuna(QStringLiteral("V_DescricaoCarne"));
        // Loaded after the default order and grouping are in place, so that what the user saved
        // prevails over them.
        grdAcordos->CarregarLayout(TCadastroDividas::ArquivoLayout(ArquivoLayoutAcordos), SecaoLayoutAcordos);
        FControle = new TControlaGridCarnesGrade(this);
        FControle->dxDBGrid = grdAcordos;
        // The control gets the address of the very list that Selecionadas returns. The selection
        // is therefore shared, and ManutParcela has to stay alive as long as the control does.
        FControle->ManutParcela = &Objetos().ManutParcela().Referenciais;
        FControle->Configuar();
    }
    const TConjuntoDados &carnes = pesquisa.QueryCarnes();
    QStringList ocultas = ColunasOcultasAcordo();
    // Without the MultaJuros parameter the charge columns are hidden as well, the expected value
    // and the difference among them.
    if (!TParametrosCadastroDivida::Ler().MultaJuros)
        ocultas << QStringLiteral("MULTA") << QStringLiteral("JUROS") << QStringLiteral("CORRECAO") << QStringLiteral("PREVISTO")
                << QStringLiteral("DIFERENCA");
    for (const QString &coluna : ocultas) {
        const int indice = carnes.IndiceCampo(coluna);
        if (indice >= 0) {
            // The program's own columns stay out of the print's column list.
            grdAcordos->setColumnHidden(indice, true);
            grdAcordos->DefinirPersonalizavel(indice, false);
        }
    }
    grdAcordos->ExpandirTudo();
    lblFormula->setText(QStringLiteral("Fórmula do Acordo / Dívida: ") + ValorAtual(QStringLiteral("FORMACDIV")).toString().trimmed()
                        + QStringLiteral(" / ") + ValorAtual(QStringLiteral("FORMATDIV")).toString().trimmed());
    // The current row may be another one after the search, so an open history panel has to follow
    // it.
    if (!pnlHistorico->isHidden())
        MostrarHistorico();
    Botoes();
}

// The columns in their order with their titles, the payment date sorted,
// the dates without their time.
void TFrameAcordosDivida::OrganizarColunas()
{
    TConjuntoDados &carnes = Objetos().Pesquisa().QueryCarnes();
    QHeaderView *cabecalho = grdAcordos->horizontalHeader();
    int posicao = 0;
    for (const TColunaAcordo &c : ColunasAcordo) {
        const QString nome = QString::fromLatin1(c.Nome);
        const int coluna = carnes.IndiceCampo(nome);
        // A field the query does not bring is skipped without using up a position.
        if (coluna < 0)
            continue;
        const QString titulo = QString::fromUtf8(c.Titulo);
        carnes.DefinirRotulo(nome, titulo);
        // moveSection works with visual positions, while the dataset gives the logical column;
        // visualIndex translates between them, since earlier moves have already shifted the rest.
        cabecalho->moveSection(cabecalho->visualIndex(coluna), posicao++);
        // wide enough for its title (the sort mark beside it)
        const int largura = cabecalho->fontMetrics().horizontalAdvance(titulo) + 28;
        // Columns are only widened, never narrowed, to fit the title.
        if (grdAcordos->columnWidth(coluna) < largura)
            grdAcordos->setColumnWidth(coluna, largura);
    }
    DatasSemHoraAcordo(*grdAcordos, carnes);
    grdAcordos->DefinirColunasOrdenadas({{QStringLiteral("DATA_PAGTO"), false}});
}

void TFrameAcordosDivida::SalvarLayout()
{
    if (!grdAcordos->model())
        return;   // the tab was never entered: nothing arranged
    const QString arquivo = TCadastroDividas::ArquivoLayout(ArquivoLayoutAcordos);
    const QString pasta = QFileInfo(arquivo).absolutePath();
    // mkpath also succeeds when the folder already exists, so the warning appears only if it
    // cannot be created. The layout is then not saved.
    if (!QDir().mkpath(pasta)) {
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"), QStringLiteral("O Programa não pode criar o Diretório:\r") + pasta,
                            IDialogos::TIcone::Aviso);
        return;
    }
    grdAcordos->SalvarLayout(arquivo, SecaoLayoutAcordos);
}

// The instalment's name ("10ª" before "2ª") does not sort: a click on its
// title sorts by the instalment's reference instead.
void TFrameAcordosDivida::TituloClicado(int coluna)
{
    // This slot runs after the grid has sorted by the clicked column, so the order set here
    // replaces that one.
    if (grdAcordos->NomeColuna(coluna).compare(QLatin1String("V_Nome_Parcela"), Qt::CaseInsensitive) == 0)
        grdAcordos->DefinirColunasOrdenadas({{QStringLiteral("REFPARCELA"), false}});
}

void TFrameAcordosDivida::PaginaMudou(int pagina)
{
    // An instalment in maintenance keeps the clerk on the first sub-tab, because the other pages
    // would follow the current row and hide the fields being edited. The signal is blocked so that
    // going back does not call this method again.
    if (FCiclo.EmEdicao() && pagina != pgAcordos) {
        const QSignalBlocker bloqueio(pgcAcordos);
        pgcAcordos->setCurrentIndex(pgAcordos);
        return;
    }
    // The processes and guides carry buttons of their own; the postings
    // their print and export.
    pnlBotoes->setVisible(pagina == pgAcordos || pagina == pgComposicao || pagina == pgResponsavel);
    // A sub-tab is filled when it is entered, from the row then current in the agreements grid.
    // The first one needs nothing, as Recarregar keeps it filled.
    ExecutarAcao(this, [this, pagina] {
        if (pagina == pgBaixas)
            MostrarBaixas();
        else if (pagina == pgProcessos)
            MostrarProcessos();
        else if (pagina == pgGuias)
            FrameGuias->FrameOn(ParcelaAtual(), Acessos().Conferir(QStringLiteral("KOLT_GERE_GEGQU")), false);
        else if (pagina == pgResponsavel)
            MostrarResponsavel();
    });
}

// The monetary updates of the current instalment, on the last one.
void TFrameAcordosDivida::MostrarHistorico()
{
    // The grid lets go of the dataset while it is closed and opened again; the model returns once
    // the new rows are there.
    grdHistorico->setModel(nullptr);
    lstExpressao->setRowCount(0);
    FHistorico->Fechar();
    // The query and its fields are defined the first time alone. Later calls change the parameter
    // and open it again; adding the fields once more would duplicate them.
    if (FHistorico->Campos().isEmpty()) {
        FHistorico->DefinirSQL(QStringLiteral("select DTCORRECAO, VLPARCELA, VLCORRIGIDO, EXPRESSAO, IDPARCELA "
                                              "from ZEQ_CORRECAO_PARCELA_HIST where IDPARCELA = :PARCELA order by DTCORRECAO, IDPARCELA"));
        FHistorico->DefinirConexao(AliasPadrao);
        const auto campo = [this](const QString &nome, QMetaType::Type tipo, const QString &rotulo, bool visivel) {
            TCampo c;
            c.Nome = nome;
            c.Tipo = tipo;
            c.Rotulo = rotulo;
            c.Visivel = visivel;
            // The two money columns get two decimals and right alignment; dates, texts and numbers
            // of reference keep the defaults.
            if (tipo == QMetaType::Double) {
                c.FormatoExibicao = QStringLiteral("0.00");
                c.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
            }
            FHistorico->AdicionarCampo(c);
        };
        campo(QStringLiteral("DTCORRECAO"), QMetaType::QDate, QStringLiteral("Data"), true);
        campo(QStringLiteral("VLPARCELA"), QMetaType::Double, QStringLiteral("Valor"), true);
        campo(QStringLiteral("VLCORRIGIDO"), QMetaType::Double, QStringLiteral("Valor Corrigido"), true);
        campo(QStringLiteral("EXPRESSAO"), QMetaType::QString, QStringLiteral("Expressão"), false);
        campo(QStringLiteral("IDPARCELA"), QMetaType::Int, QStringLiteral("Parcela"), false);
    }
    FHistorico->DefinirParametro(QStringLiteral("PARCELA"), ParcelaAtual());
    FHistorico->Abrir();
    grdHistorico->setModel(FHistorico.get());
    for (const QString &oculta : {QStringLiteral("EXPRESSAO"), QStringLiteral("IDPARCELA")})
        grdHistorico->setColumnHidden(FHistorico->IndiceCampo(oculta), true);
    if (FHistorico->Quantidade() > 0) {
        // Rows come in date order, so the last one is the most recent update.
        grdHistorico->IrParaLinhaOrigem(FHistorico->Quantidade() - 1);
        // Moving the current row does not emit clicked. Emitting it by hand runs the handler from
        // MontarHistorico, which fills the expression list for this row.
        emit grdHistorico->clicked(grdHistorico->currentIndex());
    }
}

// The carnê's responsible person, read again only when another one is due.
void TFrameAcordosDivida::MostrarResponsavel()
{
    // Without a current row the value is null and becomes 0. The comparison is by person, so
    // moving between carnês of the same person reads nothing; TrocarResponsavel resets the
    // remembered id to force a reading.
    const int pessoa = ValorAtual(QStringLiteral("RESPONSAVEL_CARNE")).toInt();
    if (pessoa == FResponsavelMostrado)
        return;
    FResponsavelMostrado = pessoa;
    MostrarResponsavelAcordo(FResponsavel, pessoa);
}

// The occurrences of the carnê (KOCA) or of the instalment (KOPA).
void TFrameAcordosDivida::MostrarProcessos()
{
    if (rbProcessoCarne->isChecked())
        FrameProcessos->FrameOn(QStringLiteral("KOCA"), ValorAtual(QStringLiteral("REFCARNE")).toInt(), true);
    else
        FrameProcessos->FrameOn(QStringLiteral("KOPA"), ParcelaAtual(), FDireitos.Gerencia);
}

void TFrameAcordosDivida::MostrarBaixas()
{
    // The same number column of the query serves two keys: the carnê's when all postings are
    // wanted, the instalment's otherwise. The flag passed on below tells PrepararBaixasAcordo
    // which of the two it got.
    const QVariant chave = chkTodasBaixas->isChecked() ? ValorAtual(QStringLiteral("REFCARNE")) : ValorAtual(QStringLiteral("REFPARCELA"));
    // Detached first, because FBaixas is prepared again while the grid could still be reading it.
    grdBaixas->setModel(nullptr);
    PrepararBaixasAcordo(*FBaixas, chave.isNull() ? -1 : chave.toInt(), chkTodasBaixas->isChecked(),
                         chkTodosMovimentos->isChecked() ? QList<int>() : StatusParcelasComBaixa);
    grdBaixas->setModel(FBaixas.get());
}

QVariant TFrameAcordosDivida::ValorAtual(const QString &campo) const
{
    if (!FObjetos)
        return QVariant();
    TConjuntoDados &carnes = Objetos().Pesquisa().QueryCarnes();
    int linha = grdAcordos->LinhaAtualOrigem();
    // With rows loaded but none current, as after a fresh search, the first one stands for the
    // current one.
    if (linha < 0 && carnes.Ativo() && carnes.Quantidade() > 0)
        linha = 0;
    // The grid may still point at a row that a shorter result no longer has.
    if (linha < 0 || !carnes.Ativo() || linha >= carnes.Quantidade())
        return QVariant();
    carnes.IrPara(linha);
    return carnes.Valor(campo);
}

// Gives 0 when no instalment is current.
int TFrameAcordosDivida::ParcelaAtual() const
{
    const QVariant ref = ValorAtual(QStringLiteral("REFPARCELA"));
    return InteiroOuZero(ref);
}

// The references marked for maintenance, as texts. This list may differ from the current row: the
// maintenance methods write to the list, while ValorAtual and ParcelaAtual answer for the row.
QStringList TFrameAcordosDivida::Selecionadas() const { return FObjetos ? FObjetos->ManutParcela().Referenciais : QStringList(); }

// ---- The instalment maintenance on the tab's record cycle: posting is
// the cycle's Novo, editing its Editar.

void TFrameAcordosDivida::LigarCiclo()
{
    // The context is a function, not a copy, so the rules see the row and the selection as they
    // are when the cycle asks.
    DefinirAcoesAcordo(FCiclo, [this] { return Contexto(); });
    FCiclo.Passos.Inserir = [this] { IniciarBaixa(); };
    FCiclo.Passos.Editar = [this] { IniciarEdicao(); };
    FCiclo.Passos.Gravar = [this](TOperacao) { GravarManutencao(); };
    // After a save the choices and the selection are dropped before the reload, so that the Botoes
    // call at the end of Recarregar draws the tab without them.
    FCiclo.Passos.Gravado = [this] {
        LimparManutencao();
        Recarregar();
    };
    // Giving up writes nothing, so the list is not searched again.
    FCiclo.Passos.Cancelar = [this] { LimparManutencao(); };
    FCiclo.Passos.Mudou = [this] { Botoes(); };
}

// Puts together what the enabling rules look at: the flags and rights read by MostrarDivida, the
// debt's state from LerDivida and the current row. With an empty grid the three row values are 0.
TContextoAcordo TFrameAcordosDivida::Contexto() const
{
    TContextoAcordo c;
    c.Flags = FFlags;
    c.Direitos = FDireitos;
    c.Estado.StatusDivida = FStatusDivida;
    c.Estado.Ajuizamento = FAjuizamento;
    c.Estado.StatusParcela = ValorAtual(QStringLiteral("STATUSPARCELA")).toInt();
    c.Estado.StatusCarne = ValorAtual(QStringLiteral("STATUS")).toInt();
    c.Estado.TipoCarne = ValorAtual(QStringLiteral("TIPO_CARNE")).toInt();
    // No selection counts as one instalment too.
    c.Estado.UmaParcela = Selecionadas().size() <= 1;
    return c;
}

// Safe to ask before the first search, when the objects do not exist yet.
bool TFrameAcordosDivida::TemParcelas() const
{
    return FObjetos && FObjetos->Pesquisa().QueryCarnes().Ativo() && FObjetos->Pesquisa().QueryCarnes().Quantidade() > 0;
}

// "&Baixar" posts the selected instalments; over an annulled one it is
// "&Reativar" and reactivates them at once.
void TFrameAcordosDivida::Baixar()
{
    ValidarTransacao();
    // The right to post depends on the kind of carnê, which is why the current row's type goes
    // along; editing asks without it.
    ConferirDireitoAcordo(TAcaoAcordo::Baixar, ValorAtual(QStringLiteral("TIPO_CARNE")).toInt());
    // A disabled action ends quietly here, before the message about an empty selection could
    // appear.
    if (!FCiclo.Habilitada(TAcaoCadastro::Novo))
        return;
    if (Selecionadas().isEmpty())
        throw EKoltErro(QStringLiteral("Selecione pelo menos um registro!"));
    // The current row decides for the whole selection: with status 2 on it the selected
    // instalments are reactivated, otherwise the cycle opens a posting.
    if (ValorAtual(QStringLiteral("STATUSPARCELA")).toInt() == 2)
        ReativarParcelas();
    else
        FCiclo.Novo();
}

void TFrameAcordosDivida::ReativarParcelas()
{
    if (!Dialogos().Pergunta(QStringLiteral("Atenção!!!"), QStringLiteral("Deseja reativar a(s) parcela(s) selecionada(s)?")))
        return;
    const QStringList selecionadas = Selecionadas();
    TManutParcela &manut = Objetos().ManutParcela();
    // One instalment goes through its own method, several through the group one. Each path informs
    // success in its own way, and a false answer gives no message here.
    if (selecionadas.size() == 1) {
        manut.Referencial = selecionadas.first().toInt();
        if (manut.ReativarParcela())
            Informar(QStringLiteral("Alteração de status efetuada com sucesso"));
    } else {
        const int total = int(selecionadas.size());
        // The group's log is emptied first, because its size goes into the message; entries of an
        // earlier group would be counted again.
        manut.LogGrupo.clear();
        // The type 2 is the reactivation; the types chosen with the radio buttons are in
        // GravarManutencao.
        if (manut.AlterarGrupo(2))
            Informar(MensagemGrupo(total, int(manut.LogGrupo.size()), false));
    }
    // Reactivation does not pass through the cycle, so the clearing and reload that Gravado would
    // do are done here.
    LimparManutencao();
    Recarregar();
}

// The cycle's Inserir: checks the selected instalments and presets the
// paid value and the payment date.
void TFrameAcordosDivida::IniciarBaixa()
{
    // Baixar has already refused an empty selection; the call to refs.first() below counts on
    // that.
    const QStringList selecionadas = Selecionadas();
    TManutParcela &manut = Objetos().ManutParcela();
    for (const QString &ref : selecionadas) {
        manut.Referencial = ref.toInt();
        manut.VerificarParcela(1);
    }
    // The loop left Referencial on the last instalment checked; it is put back on the current one,
    // whose due date and status are shown below.
    manut.Referencial = ParcelaAtual();
    QList<int> refs;
    for (const QString &ref : selecionadas)
        refs << ref.toInt();
    const QDate hoje = ServerNow().date();
    // One instalment starts from its value as of today. Several share one field, so the lowest of
    // their values is proposed and the label says that it applies per instalment.
    const double valor = refs.size() > 1 ? MenorValorParcelas(refs) : ValorInicialBaixa(refs.first(), hoje);
    lblValor->setText(refs.size() > 1 ? QStringLiteral("Valor Pago por Parcela") : QStringLiteral("Valor Pago"));
    edtValor->setText(TextoValorAcordo(valor));
    MostrarDataNoCampo(edtDataPagto, hoje);
    MostrarDataNoCampo(edtVencimento, ValorAtual(QStringLiteral("VENCIMENTO")).toDateTime().date());
    lblSituacao->setText(ValorAtual(QStringLiteral("V_Status_Parcela")).toString());
    edtValor->setFocus();
}

// Checks the transaction, the right, the cycle's rule and the selection, in that order, before the
// cycle opens the edit and calls IniciarEdicao.
void TFrameAcordosDivida::Editar()
{
    ValidarTransacao();
    ConferirDireitoAcordo(TAcaoAcordo::Editar);
    if (!FCiclo.Habilitada(TAcaoCadastro::Editar))
        return;
    if (Selecionadas().isEmpty())
        throw EKoltErro(QStringLiteral("Selecione pelo menos um registro!"));
    FCiclo.Editar();
}

// The cycle's Editar: checks the selected instalments and shows the
// current one.
void TFrameAcordosDivida::IniciarEdicao()
{
    TManutParcela &manut = Objetos().ManutParcela();
    for (const QString &ref : Selecionadas()) {
        manut.Referencial = ref.toInt();
        // The argument is 0 for an edit and 1 for a posting, as in IniciarBaixa.
        manut.VerificarParcela(0);
    }
    manut.Referencial = ParcelaAtual();
    edtValor->setText(TextoValorAcordo(ValorAtual(QStringLiteral("VALOR")).toDouble()));
    MostrarDataNoCampo(edtDataPagto, ValorAtual(QStringLiteral("DATA_PAGTO")).toDateTime().date());
    // Kept as the reference for GravarManutencao: a due date counts as changed only when it
    // differs from this one.
    FDtVencInicial = ValorAtual(QStringLiteral("VENCIMENTO")).toDateTime().date();
    MostrarDataNoCampo(edtVencimento, FDtVencInicial);
    lblSituacao->setText(ValorAtual(QStringLiteral("V_Status_Parcela")).toString());
}

// Presets the fields for the chosen change. It also overrides the locks that Botoes set, so the
// value can be typed only for a refund or a new instalment value, and the date only for a new
// payment date.
void TFrameAcordosDivida::EscolhaMudou()
{
    const double pago = ValorAtual(QStringLiteral("VLR_PAGO")).toDouble();
    // The paid value goes first and the instalment's value fills in when nothing was paid: with
    // 155.20 paid on 150.00 the field shows 155.20, with 0 paid it shows 150.00.
    edtValor->setText(TextoValorAcordo(pago != 0 ? pago : ValorAtual(QStringLiteral("VALOR")).toDouble()));
    MostrarDataNoCampo(edtDataPagto, ServerNow().date());
    lblValor->setText(rbRestituicao->isChecked()    ? QStringLiteral("Valor Restituido")
                      : rbValorParcela->isChecked() ? QStringLiteral("Valor Parcela")
                                                    : QStringLiteral("Valor Pago"));
    edtValor->setReadOnly(!(rbRestituicao->isChecked() || rbValorParcela->isChecked()));
    edtDataPagto->setEnabled(rbDataPagto->isChecked());
}

void TFrameAcordosDivida::Salvar() { FCiclo.Salvar(); }

void TFrameAcordosDivida::Cancelar() { FCiclo.Cancelar(); }

// The cycle's Gravar: writes the posting or the edit; a refusal throws and
// the instalment stays in maintenance with what was typed.
void TFrameAcordosDivida::GravarManutencao()
{
    // Comes before any write, so that refusing a typed date leaves the instalment untouched.
    if (!ConfirmarDatasDigitadas(this))
        throw EAbortado(QStringLiteral("Data digitada não confirmada."));
    const bool postando = FCiclo.Inserindo();
    TManutParcela &manut = Objetos().ManutParcela();
    const QStringList selecionadas = Selecionadas();
    const bool escolhido = rbRestituicao->isChecked() || rbAnular->isChecked() || rbCancelarPagto->isChecked()
                           || rbDataPagto->isChecked() || rbValorParcela->isChecked();
    const QDate vencimento = DataDoCampo(edtVencimento);
    // A posting ignores the due date field even if it was altered, and so does an edit where the
    // field is locked.
    const bool vencimentoMudou = !postando && edtVencimento->isEnabled() && vencimento != FDtVencInicial;
    // An edit needs either a status choice or a new due date; a posting needs neither.
    if (!postando && !escolhido && !vencimentoMudou)
        throw EKoltErro(QStringLiteral("Escolha uma das Alterações no status da Parcela para continuar!"));

    // The due date is written first and on its own, so it can be combined with a status choice in
    // the same save.
    if (vencimentoMudou) {
        const int carne = ValorAtual(QStringLiteral("REFCARNE")).toInt();
        const int numero = ValorAtual(QStringLiteral("PARCELA")).toInt();
        // A date that is not accepted stops the save only when it was the sole change. With a
        // status choice marked, the save goes on to that choice.
        if (VencimentoAceito(carne, numero, FDtVencInicial, vencimento)) {
            const bool replicar = Dialogos().Pergunta(QStringLiteral("Editar Vencimentos"),
                                                      QStringLiteral("Deseja alterar o vencimento das outras parcelas?"));
            AlterarVencimentos(carne, numero, FDtVencInicial, vencimento, replicar, manut.AuditoriaForm);
            FDtVencInicial = QDate();
        } else if (!escolhido) {
            throw EKoltErro(QStringLiteral("A Data do Vencimento não pode ser menor ou igual ao da Parcela anterior e nem igual a "
                                           "Parcela selecionada!!!"));
        }
    }

    // Four decimals are kept here: 10.12346 becomes 10.1235.
    const double valor = RoundDec(ValorDigitadoAcordo(edtValor->text()), 4);
    // The single value field stands for the paid, refunded or instalment value, as its label
    // tells, so both properties receive it and the method called below uses the one it needs.
    manut.DefinirValorPago(valor);
    manut.DefinirValorParcela(valor);
    manut.DefinirDataPagamento(DataDoCampo(edtDataPagto));
    manut.DefinirDataVencimento(vencimento);
    manut.Referencial = ParcelaAtual();
    const int total = int(selecionadas.size());
    // With nothing selected the current instalment, set just above, is the one changed; a single
    // selected reference takes its place.
    if (total <= 1) {
        if (total == 1)
            manut.Referencial = selecionadas.first().toInt();
        // Stays true when the due date was the only change, since no branch below runs; the
        // success message then speaks for that change.
        bool feito = true;
        if (postando)
            feito = manut.Baixar();
        else if (rbRestituicao->isChecked())
            feito = manut.RestituirPagamento();
        else if (rbAnular->isChecked())
            feito = manut.Anular();
        else if (rbCancelarPagto->isChecked())
            feito = manut.CancelarPagamento();
        else if (rbDataPagto->isChecked())
            feito = manut.AlterarDataPgto();
        else if (rbValorParcela->isChecked() && !manut.AlterarVlrParcela())
            throw EKoltErro(QStringLiteral("Não foi Possível Alterar o Valor da Parcela!"));
        // A method that answers false brings no success message; a refusal that throws never gets
        // here.
        if (feito)
            Informar(QStringLiteral("Alteração efetuada com sucesso"));
    } else if (postando) {
        // Several instalments are posted after a question that gives their number. With "no",
        // BaixarGrupo is not called and nothing is posted.
        if (Dialogos().Pergunta(QStringLiteral("Atenção!!!"), QStringLiteral("Confirma a baixa de %1 parcelas?").arg(total))) {
            manut.LogGrupo.clear();
            if (manut.BaixarGrupo()) {
                Informar(MensagemGrupo(total, int(manut.LogGrupo.size()), true));
                // Instalments can be refused one by one within a group, so the refusals are listed
                // after the summary.
                Dialogos().MostrarRecusas(manut.RecusasGrupo, QStringLiteral("Erro na baixa de parcelas"));
            }
        }
    } else if (escolhido && !rbValorParcela->isChecked()) {
        // AlterarGrupo takes the change as a number: 0 annuls, 1 cancels the payment, 3 refunds
        // and 4 changes the payment date. A selection with "Anular Parcela" marked therefore calls
        // it with 0.
        const int tipo = rbRestituicao->isChecked() ? 3 : rbAnular->isChecked() ? 0 : rbCancelarPagto->isChecked() ? 1 : 4;
        manut.LogGrupo.clear();
        if (manut.AlterarGrupo(tipo))
            Informar(MensagemGrupo(total, int(manut.LogGrupo.size()), false));
    }
}

// Browsing again: no status chosen, no instalment selected.
void TFrameAcordosDivida::LimparManutencao()
{
    DesmarcarEscolhas({rbRestituicao, rbAnular, rbCancelarPagto, rbDataPagto, rbValorParcela});
    lblValor->setText(QStringLiteral("Valor Pago"));
    grdAcordos->clearSelection();
    // Emptied by hand because Selecionadas reads this list and not the grid's selection; left as
    // it was, the next posting would include the old instalments.
    if (FObjetos)
        FObjetos->ManutParcela().Referenciais.clear();
}

// The buttons and the maintenance panel from the cycle's rules.
void TFrameAcordosDivida::Botoes()
{
    // The cycle must know the manager right and whether the list is empty before it is asked about
    // actions below. This method then only reads its answers, so a new rule belongs in the cycle's
    // actions and not here.
    FCiclo.DefinirGerencia(FDireitos.Gerencia);
    FCiclo.DefinirListaVazia(!TemParcelas());
    const auto pode = [this](const QString &acao) { return FCiclo.Habilitada(acao); };
    const int statusParcela = ValorAtual(QStringLiteral("STATUSPARCELA")).toInt();
    const int statusCarne = ValorAtual(QStringLiteral("STATUS")).toInt();

    DesenharBarraAcordo(FBarra, FCiclo, statusParcela);
    btnCancelarAcordo->setText(TextoCancelarReativar(statusCarne));
    btnCancelarAcordo->setToolTip(DicaCancelarReativar(statusCarne));
    btnAcoes->setEnabled(pode(TAcaoAbaAcordo::Acoes));
    btnEditarResponsavel->setEnabled(pode(TAcaoAbaAcordo::EditarResponsavel));
    // While an instalment is in maintenance the cycle can lock the list, so that the current row
    // stays the one being edited.
    grdAcordos->setEnabled(pode(TAcaoCadastro::Lista));
    chkCancelados->setEnabled(pode(TAcaoCadastro::Lista));
    pnlManutencao->setVisible(FCiclo.EmEdicao());
    edtValor->setReadOnly(!pode(TAcaoAbaAcordo::Valor));
    edtDataPagto->setEnabled(pode(TAcaoAbaAcordo::DataPagamento));
    // A due date belongs to one instalment, so the field disappears when several are selected.
    edtVencimento->setVisible(Selecionadas().size() <= 1);
    edtVencimento->setEnabled(pode(TAcaoAbaAcordo::Vencimento));
    const bool escolhas = pode(TAcaoAbaAcordo::Escolhas);
    lblEscolhas->setVisible(escolhas);
    for (QRadioButton *escolha : {rbRestituicao, rbAnular, rbCancelarPagto, rbDataPagto, rbValorParcela})
        escolha->setVisible(escolhas);
    rbRestituicao->setEnabled(pode(TAcaoAbaAcordo::Restituicao));
    rbDataPagto->setEnabled(pode(TAcaoAbaAcordo::AlterarDataPagamento));
    rbAnular->setEnabled(pode(TAcaoAbaAcordo::Anular));
    rbCancelarPagto->setEnabled(pode(TAcaoAbaAcordo::PagamentoCancelado));
    rbValorParcela->setEnabled(pode(TAcaoAbaAcordo::AlterarValorParcela));
}

// ---- The agreement bar

void TFrameAcordosDivida::IncluirAcordo()
{
    ValidarTransacao();
    ConferirDireitoAcordo(TAcaoAcordo::Novo);
    // Checked before the wizard opens; AlteraDividaEmExecucao tells whether a debt under execution
    // is acceptable.
    VerificarInicioAcordo(FDivida, FFlags.AlteraDividaEmExecucao);
    // A sanction is a warning and does not stop the agreement. A debtor of 0, unknown, is not
    // queried.
    if (FDevedor > 0 && POSSUI_SANCAO(FDevedor))
        Dialogos().Mensagem(QStringLiteral("Aviso"), QStringLiteral("Pessoa sancionada!"), IDialogos::TIcone::Aviso);
    AbrirAssistente(false);
}

void TFrameAcordosDivida::SimularAcordo()
{
    ValidarTransacao();
    ConferirDireitoAcordo(TAcaoAcordo::Simulacao);
    // Same start as a real agreement, with the last argument marking the simulation; the sanction
    // warning is left out.
    VerificarInicioAcordo(FDivida, FFlags.AlteraDividaEmExecucao, true);
    AbrirAssistente(true);
}

// The wizard over the current debt; after a saved agreement the debt is
// read again and the tab shows its agreements anew.
void TFrameAcordosDivida::AbrirAssistente(bool simulacao)
{
    QStringList dividas;
    const bool gravou = TFabrica<IAbrirAcordoNovo>::Criar()->Executar(
        window(), FDivida, simulacao ? TModoAcordoNovo::Simulacao : TModoAcordoNovo::Novo, 3, &dividas);
    // A wizard that saved nothing leaves the tab, its current row and its selection as they were.
    if (!gravou)
        return;
    emit DividaAlterada(dividas);
    MostrarDivida(FDivida, FAcordo);
}

void TFrameAcordosDivida::Refazer()
{
    ValidarTransacao();
    ConferirDireitoAcordo(TAcaoAcordo::Refazer);
    // A filed debt, any state other than "N", is redone here only if the flag allows it.
    if (FAjuizamento != QLatin1String("N") && !FFlags.AlteraDividaEmExecucao)
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Esta dívida só poderá fazer acordo na tela de Processo de Execução"));
    if (!Dialogos().Pergunta(QStringLiteral("Atenção"), QStringLiteral("Confirma a realização de um novo acordo?")))
        return;
    // Copied because MostrarDivida and LerDivida assign FAcordo, while the same number is needed
    // in the later calls.
    const int acordo = FAcordo;
    QStringList dividas;
    bool gravou = false;
    try {
        // RefazerAcordoDivida receives the wizard as a function and supplies the mode itself, so
        // the steps around the wizard stay outside this window.
        gravou = RefazerAcordoDivida(FDivida, acordo, Objetos().ManutCarne(), [&](int modo) {
            return TFabrica<IAbrirAcordoNovo>::Criar()->Executar(window(), FDivida, TModoAcordoNovo::Refazer, modo, &dividas);
        });
    } catch (...) {
        // The tab is read again even on failure, so that it shows what is really stored; the
        // exception goes on to the click's ExecutarAcao.
        MostrarDivida(FDivida, acordo);
        throw;
    }
    if (gravou)
        emit DividaAlterada(dividas);
    // Also runs when the clerk gave up the wizard, with no signal sent in that case.
    MostrarDivida(FDivida, acordo);
}

void TFrameAcordosDivida::CancelarReativarAcordo()
{
    ValidarTransacao();
    ConferirDireitoAcordo(TAcaoAcordo::CancelarReativar);
    const int carne = ValorAtual(QStringLiteral("REFCARNE")).toInt();
    // An empty grid gives 0 here and ends the action without a message.
    if (carne <= 0)
        return;
    if (!ValidaAcordoDivida(FDivida, carne))
        throw ERecusa(QStringLiteral("Atenção"),
                      QStringLiteral("Não é possível alterar o status de um acordo da Execução Fiscal na tela da Dívida Ativa"));
    // Status 6 on the carnê means that the button reactivates; any other status means that it
    // cancels.
    const bool reativar = ValorAtual(QStringLiteral("STATUS")).toInt() == 6;
    QList<int> canceladas;
    if (reativar) {
        if (!Dialogos().Pergunta(QStringLiteral("Atenção"), QStringLiteral("Confirma a mudança do status do acordo?")))
            return;
        if (!ReativarAcordoDivida(carne, Objetos().ManutCarne()))
            return;
    } else {
        // The debts are listed before the cancellation, both to name them in the question and
        // because they are brought up to date afterwards.
        const QList<TDividaDoAcordo> dividas = DividasComDetalhes(carne);
        if (!Dialogos().Pergunta(QStringLiteral("Cancelamento de Acordo"), PerguntaCancelamentoAcordo(dividas)))
            return;
        if (!CancelarAcordoDivida(carne, Objetos().ManutCarne()))
            return;
        for (const TDividaDoAcordo &divida : dividas)
            canceladas << divida.Divida;
    }
    // The list goes out empty, unlike after the wizard, which supplies the debts it touched.
    emit DividaAlterada(QStringList());
    MostrarDivida(FDivida, carne);
    // Tested after the reload: a cancelled agreement may have left the list when cancelled ones
    // are not being shown.
    if (!TemParcelas())
        emit AcordosEsvaziados();
    Informar(QStringLiteral("Alteração de status efetuada com sucesso"));
    // Comes last, once the tab is up to date and the success was told; a reactivation has nothing
    // to recalculate.
    if (!reativar)
        AtualizarDividasCanceladas(canceladas);
}

// After a cancellation the debts that left the agreement are brought up to
// date, as ATUALIZA says (0 always, compulsory; 1 never; 2 optional).
void TFrameAcordosDivida::AtualizarDividasCanceladas(const QList<int> &dividas)
{
    // The default "1" means that an absent parameter leaves the debts alone.
    const int atualiza = ParametroValor(QStringLiteral("ATUALIZA"), QStringLiteral("KOLT"), QStringLiteral("1")).toInt();
    // The user also needs the formula right, whatever the parameter says.
    if (!FDireitos.Formula || atualiza == 1 || dividas.isEmpty())
        return;
    QStringList lista;
    for (const int divida : dividas)
        lista << QString::number(divida);
    QElapsedTimer relogio;
    relogio.start();
    std::unique_ptr<IAtualizaDivida> atualizador = TFabrica<IAtualizaDivida>::Criar();
    // The references go as one text: debts 12 and 40 become "12,40".
    atualizador->SetConcatenacaoD000(lista.join(u','));
    // 0 makes the calculation compulsory; 2 reaches this point too, but as optional.
    atualizador->SetCalculoObrigatorio(atualiza == 0);
    atualizador->Preparar();
    atualizador->Calcular();
    Dialogos().MostrarRecusas(atualizador->Recusas(), IAtualizaDivida::TituloRecusas());
    Informar(QStringLiteral("Atualização executada com êxito. Tempo do processo ") + Tempo(relogio.elapsed()));
}

// The composition report of the carnê on the composition sub-tab; the
// carnê print elsewhere.
void TFrameAcordosDivida::Imprimir()
{
    ValidarTransacao();
    // On the other sub-tabs the print goes to the search object, which prints the grid handed to
    // it in Recarregar.
    if (pgcAcordos->currentIndex() == pgComposicao) {
        Objetos().ImprimirComposicao(ValorAtual(QStringLiteral("REFCARNE")).toInt(), ValorAtual(QStringLiteral("AVISO")).toString());
        return;
    }
    Objetos().Pesquisa().Imprimir();
}

// A payment guide for the unpaid instalments of the agreements listed.
void TFrameAcordosDivida::GerarGuia()
{
    ValidarTransacao();
    // The right is tested here as well as passed to the guide frame, since this action comes from
    // the menu of the bar.
    if (!Acessos().Conferir(QStringLiteral("KOLT_GERE_GEGQU")))
        throw ERecusa(QStringLiteral("Gerar Guia de Quitação"), QStringLiteral("O Usuário não tem permissão para Gerar Guia de Quitação!"));
    VerificarLimiteLeilao(FDivida);
    auto *janela = new TfrmGeraGuiaQuitacao(window());
    // Not modal, so it deletes itself on closing and the clerk can go on using the tab.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    TConjuntoDados &carnes = Objetos().Pesquisa().QueryCarnes();
    int numero = 0;
    // Walks the whole list, whatever is selected in the grid. The loop moves the dataset's cursor,
    // so fields are read from carnes directly: ValorAtual would jump back to the grid's current
    // row.
    for (int i = 0; i < carnes.Quantidade(); ++i) {
        carnes.IrPara(i);
        // The choice is made by the status text shown in the grid, so changing that wording in the
        // search would leave the guide without instalments.
        if (carnes.Valor(QStringLiteral("V_Status_Parcela")).toString() != QLatin1String("Sem Pagamento"))
            continue;
        TParcelaGuiaAcordo parcela;
        // Counts only the instalments taken, so the numbers stay in sequence: if the second of
        // three is paid, the others get 1 and 2.
        parcela.IDGeraGuia = ++numero;
        parcela.NumParc = carnes.Valor(QStringLiteral("V_Nome_Parcela")).toString();
        parcela.Vencimento = carnes.Valor(QStringLiteral("VENCIMENTO")).toDateTime().date();
        parcela.RefOrigem = carnes.Valor(QStringLiteral("REFPARCELA")).toInt();
        parcela.RefCarne = carnes.Valor(QStringLiteral("REFCARNE")).toInt();
        parcela.Valor = RoundDec(carnes.Valor(QStringLiteral("VALOR")).toDouble(), 2);
        parcela.Correcao = RoundDec(carnes.Valor(QStringLiteral("CORRECAO")).toDouble(), 2);
        parcela.Multa = RoundDec(carnes.Valor(QStringLiteral("MULTA")).toDouble(), 2);
        parcela.Juros = RoundDec(carnes.Valor(QStringLiteral("JUROS")).toDouble(), 2);
        // Adds the parts already rounded, so the total matches what is shown. Parts of 10.004,
        // 1.004, 0.504 and 0.254 give 10.00 + 1.00 + 0.50 + 0.25 = 11.75, while rounding their raw
        // sum of 11.766 would give 11.77.
        parcela.Total = RoundDec(parcela.Valor + parcela.Correcao + parcela.Multa + parcela.Juros, 2);
        janela->AdicionarParcela(parcela);
    }
    janela->show();
}

void TFrameAcordosDivida::CancelarGuia()
{
    if (!Acessos().Conferir(QStringLiteral("KOLT_GERE_GEGQU")))
        throw ERecusa(QStringLiteral("Cancelar Guia de Quitação"),
                      QStringLiteral("Usuário não tem acesso à cancelar guia de quitação de acordo!"));
    // Called directly, since the constructor took this slot off the button.
    FrameGuias->Btn_CancelarClick();
}

void TFrameAcordosDivida::TrocarResponsavel()
{
    ConferirDireitoAcordo(TAcaoAcordo::TrocarResponsavel);
    const int carne = ValorAtual(QStringLiteral("REFCARNE")).toInt();
    if (carne <= 0)
        return;
    // Asked before the picker opens, so a "no" costs no search.
    if (!ConfirmarTrocaResponsavelAcordo())
        return;
    QString nome;
    const int atual = ValorAtual(QStringLiteral("RESPONSAVEL_CARNE")).toInt();
    // The picker is a replaceable function that may be unset; then, as when the choice is given
    // up, the id is not positive and nothing changes.
    const int pessoa = TF_CadastroDA::EscolherPessoa() ? TF_CadastroDA::EscolherPessoa()(window(), atual, nome) : -1;
    if (pessoa <= 0)
        return;
    TrocarResponsavelAcordo(carne, pessoa);
    Recarregar();
    // The reload comes first, because MostrarResponsavel takes the person from the current row.
    // Resetting the remembered id then makes it read the data again whoever is found there.
    FResponsavelMostrado = -1;
    MostrarResponsavel();
}
