/*
 * Runs the tax execution agreement as a modal wizard of three stacked pages: the processes, their
 * expenses and the instalments. TAcordoExecucao holds the choices and does the calculations; the
 * widgets send it each change and are then refilled from it. FAplicando is up during a refill so
 * that the handlers do not take it for the clerk's typing. Ok moves to the expenses, or straight
 * to the instalments when the agreement has none, and OkDespesas moves on from there. The
 * GerarAcordo functions build the model, open the dialog and tell whether an agreement was saved.
 */
#include "frmAcordoExecucao.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "EditoresGrade.h"
#include "Excecoes.h"
#include "F_Padrao.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "FuncoesTexto.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImpressaoGrade.h"
#include "LayoutGrade.h"
#include "MenuPrevisaoExecucao.h"
#include "PegarPessoa.h"
#include "PerguntasAcordo.h"
#include "ProcessaAcordo.h"
#include "ResumoGrade.h"

#include <QCheckBox>
#include <QColor>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace frmAcordoExecucao {

// Makes one sum per field, in the order given; an empty list gives no summaries. The names are not
// checked here, so Listar tests which fields exist before it calls this.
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

QString Dinheiro(double valor)
{
    return ValorEmTexto(valor);
}

// A forecast table: instalments and the instalment value.
std::unique_ptr<TConjuntoDados> NovaPrevia()
{
    auto tabela = std::make_unique<TConjuntoDados>();
    tabela->AdicionarCampo(NovoCampo(QStringLiteral("Parcelas"), QMetaType::Int, QStringLiteral("Parcelas")));
    TCampo valor = NovoCampo(QStringLiteral("Valor"), QMetaType::Double, QStringLiteral("Valor"));
    valor.FormatoExibicao = QStringLiteral(",0.00");
    tabela->AdicionarCampo(valor);
    tabela->CriarDados();
    return tabela;
}

// The field names are looked up as text by EncherVencimentos, by VencimentoDespesaEditado and by
// the editor delegate, so a name changed here must change there too.
std::unique_ptr<TConjuntoDados> NovosVencimentos()
{
    auto tabela = std::make_unique<TConjuntoDados>();
    tabela->AdicionarCampo(NovoCampo(QStringLiteral("Parcela"), QMetaType::Int, QStringLiteral("Parcela")));
    tabela->AdicionarCampo(NovoCampo(QStringLiteral("Vencimento"), QMetaType::QDate, QStringLiteral("Data")));
    tabela->AdicionarCampo(NovoCampo(QStringLiteral("Dia_Semana"), QMetaType::QString, QStringLiteral("Dia da Semana"), true, 15));
    TCampo valor = NovoCampo(QStringLiteral("Valor"), QMetaType::Double, QStringLiteral("Valor"));
    valor.FormatoExibicao = QStringLiteral(",0.00");
    tabela->AdicionarCampo(valor);
    tabela->CriarDados();
    return tabela;
}

// Rows keep the order of the list, which matters because the pages turn a row's position into the
// number of the scheme. Callers raise FAplicando around it, or each refill would look like a
// choice by the clerk.
void EncherPrevia(TConjuntoDados &tabela, const QList<QPair<int, double>> &linhas)
{
    tabela.Esvaziar();
    for (const auto &[parcelas, valor] : linhas) {
        tabela.Adicionar();
        tabela.DefinirValor(QStringLiteral("Parcelas"), parcelas);
        tabela.DefinirValor(QStringLiteral("Valor"), valor);
        tabela.Gravar();
    }
    tabela.Primeiro();
}

// Replaces the whole schedule. The weekday is worked out from the due date at this moment, so
// after a date is edited it is right again only once the table is refilled.
void EncherVencimentos(TConjuntoDados &tabela, const QList<TParcelaVencimento> &linhas)
{
    tabela.Esvaziar();
    for (const TParcelaVencimento &p : linhas) {
        tabela.Adicionar();
        tabela.DefinirValor(QStringLiteral("Parcela"), p.Parcela);
        tabela.DefinirValor(QStringLiteral("Vencimento"), p.Vencimento);
        tabela.DefinirValor(QStringLiteral("Dia_Semana"), TVencimentosAcordo::DiaSemana(p.Vencimento));
        tabela.DefinirValor(QStringLiteral("Valor"), p.Valor);
        tabela.Gravar();
    }
    tabela.Primeiro();
}

// An expense schedule: only the due date is typed, as every date of the
// grid is; cells are drawn by the grid's own delegate.
class TSomenteVencimento : public TEditoresGrade
{
public:
    // Takes the delegate the grid has at this moment, so the object must be created before
    // setItemDelegate puts it in that delegate's place. The pointer does not own the delegate.
    explicit TSomenteVencimento(TGradeKolt *grade)
        : TEditoresGrade(grade)
        , FDesenho(grade->itemDelegate())
    {
    }
    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        // A null editor is how Qt is told that a cell cannot be edited. The column is found by
        // name, not position, so it is still the right one after the clerk moves columns.
        if (Grade()->NomeColuna(indice.column()).compare(QStringLiteral("Vencimento"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return TEditoresGrade::createEditor(pai, opcao, indice);
    }
    void paint(QPainter *pintor, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        FDesenho->paint(pintor, opcao, indice);
    }
    QSize sizeHint(const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        return FDesenho->sizeHint(opcao, indice);
    }

private:
    QPointer<QAbstractItemDelegate> FDesenho;
};

// The position is the value: the combo's index is cast to TFormaPagamento, and the model's form is
// cast back to an index. The texts must therefore keep the order of that enum, starting from 0.
const QStringList FormasPagamento = {QStringLiteral("Criar um carnê à parte"),
                                     QStringLiteral("Incluir valor na primeira parcela do acordo"),
                                     QStringLiteral("Ratear o valor nas parcelas do acordo")};

} // namespace frmAcordoExecucao

using namespace frmAcordoExecucao;

// The order of the steps matters. The pages read FAcordo while they are built, MontarParcelas also
// labels the cancel buttons of the two earlier pages, and Listar fills the grids and the title, so
// it runs last.
TfrmAcordoExecucao::TfrmAcordoExecucao(QWidget *dono, std::unique_ptr<TAcordoExecucao> acordo)
    : QDialog(dono)
    , FAcordo(std::move(acordo))
{
    setObjectName(QStringLiteral("TfrmAcordoExecucao"));
    setWindowTitle(QStringLiteral("Acordo de Execução Fiscal"));
    setModal(true);
    resize(1000, 640);
    auto *layout = new QVBoxLayout(this);
    FPaginas = new QStackedWidget(this);
    layout->addWidget(FPaginas);
    // The page numbers are used as they are elsewhere: 0 is the selection, 1 the expenses and 2
    // the instalments. Voltar, MostrarAcordo and closeEvent depend on them.
    for (int i = 0; i < 3; ++i)
        FPaginas->addWidget(new QWidget(FPaginas));
    MontarSelecao(FPaginas->widget(0));
    MontarDespesas(FPaginas->widget(1));
    MontarParcelas(FPaginas->widget(2));
    grdExecucao->CarregarLayout(ArquivoLayout(), QStringLiteral("grdExecucao"));
    Listar(FAcordo->Agrupamento());
}

// The list holds bare pointers, so the panels are deleted by hand, and the tables they own go with
// them. The grids and labels are child widgets and are destroyed later by Qt.
TfrmAcordoExecucao::~TfrmAcordoExecucao()
{
    for (TPainelDespesa *painel : std::as_const(FPaineis))
        delete painel;
}

// The index is the model's expense number, not the place on the page: 0 is the fees, although they
// are shown last.
TGradeKolt *TfrmAcordoExecucao::GradePreviaDespesa(int i) const
{
    return FPaineis.at(i)->Previa;
}

TGradeKolt *TfrmAcordoExecucao::GradeVencimentosDespesa(int i) const
{
    return FPaineis.at(i)->Vencimentos;
}

int TfrmAcordoExecucao::Pagina() const
{
    return FPaginas->currentIndex();
}

// The file sits in the folder of the shared grid layouts, under its own name. If that file were
// /dados/grades.ini, this would give /dados/AcorExec.ini.
QString TfrmAcordoExecucao::ArquivoLayout() const
{
    return QFileInfo(ArquivoLayoutGrades()).absolutePath() + QStringLiteral("/AcorExec.ini");
}

// Opens the wizard for a registration or debtor, as a new agreement or a simulation. It returns
// true only when an agreement was saved; a refusal, a dismissed date or a cancelled window gives
// false.
bool TfrmAcordoExecucao::GerarAcordo(TAcordo tipo, const QString &inscricao, int devedor, const QString &modulo,
                                     int procSelecionado, bool simulacao)
{
    bool livre = false;
    // The flag is set only after ValidarTransacao has returned, so an exception there leaves it
    // false and the wizard does not open. The same pattern guards the start of the model below.
    ExecutarAcao(nullptr, [&] {
        ValidarTransacao();
        livre = true;
    });
    if (!livre)
        return false;
    TAcordoExecucao::TAbertura abertura;
    abertura.Modo = simulacao ? TModoAcordoExecucao::Simulacao : TModoAcordoExecucao::Novo;
    abertura.Acordo = tipo;
    abertura.Inscricao = inscricao;
    abertura.Devedor = devedor;
    abertura.Modulo = modulo;
    abertura.IdExecucao = procSelecionado;
    bool comAtivos = false;
    if (simulacao) {
        // The server's date is only the starting value of the box. Dismissing the box ends the
        // call before any model is created.
        QDate data = ServerToday();
        if (!Dialogos().InputDate(QStringLiteral("Data"), QStringLiteral("Seleciona a data da Simulação"), data,
                                  IDialogos::csPopup))
            return false;
        abertura.DataAcordo = QDateTime(data, QTime(0, 0));
        comAtivos = Dialogos().Pergunta(QStringLiteral("Simulação de Acordo"),
                                        QStringLiteral("Deseja simular com as execuções que estão atualmente em acordo ativo?"));
    }
    auto acordo = std::make_unique<TAcordoExecucao>(abertura);
    bool iniciada = false;
    // This runs for a new agreement too, then with comAtivos false. It must succeed before the
    // dialog is built, because the dialog's constructor already reads the model and lists the
    // processes.
    ExecutarAcao(nullptr, [&] {
        acordo->IniciarSimulacao(comAtivos);
        iniciada = true;
    });
    if (!iniciada)
        return false;
    TfrmAcordoExecucao janela(nullptr, std::move(acordo));
    // Accepted comes from Salvar, which returns at once in a simulation, so a simulation ends with
    // false.
    return janela.exec() == QDialog::Accepted;
}

// Opens the wizard for a list of executions already chosen, either for a new agreement or to redo
// one. It asks nothing beforehand, and the model goes to the dialog as soon as it is constructed.
bool TfrmAcordoExecucao::GerarAcordo(TAcordo tipo, const QList<int> &concExecucoes, int devedor, int atuaRefaz,
                                     bool refazer)
{
    TAcordoExecucao::TAbertura abertura;
    abertura.Modo = refazer ? TModoAcordoExecucao::Refazer : TModoAcordoExecucao::Novo;
    abertura.Acordo = tipo;
    abertura.Devedor = devedor;
    abertura.ConcExecucoes = concExecucoes;
    abertura.AtuaRefaz = atuaRefaz;
    TfrmAcordoExecucao janela(nullptr, std::make_unique<TAcordoExecucao>(abertura));
    return janela.exec() == QDialog::Accepted;
}

// ---- The selection page

void TfrmAcordoExecucao::MontarSelecao(QWidget *pagina)
{
    // Builds page 0. The widgets are first filled from the model and connected afterwards where a
    // fill would fire a signal, so that building the page does not change the model.
    auto *layout = new QVBoxLayout(pagina);
    auto *pAgrupar = new QGroupBox(QStringLiteral("Agrupar Acordos:"), pagina);
    auto *agrupar = new QHBoxLayout(pAgrupar);
    rbInscricao = new QRadioButton(QStringLiteral("Por Inscrição"), pAgrupar);
    rbDevedor = new QRadioButton(QStringLiteral("Por Devedor"), pAgrupar);
    rbApensamento = new QRadioButton(QStringLiteral("Por Apensamento"), pAgrupar);
    rbApensamento->setEnabled(FAcordo->ApensamentoDisponivel());
    (FAcordo->Agrupamento() == TAgrupamentoExecucao::PorApensamento ? rbApensamento : rbInscricao)->setChecked(true);
    for (QRadioButton *botao : {rbInscricao, rbDevedor, rbApensamento})
        agrupar->addWidget(botao);
    agrupar->addStretch();
    // When an agreement is redone the grouping cannot be changed, whatever the parameters say.
    pAgrupar->setVisible(FAcordo->Parametros().AgruparVisivel && !FAcordo->Refazer());
    layout->addWidget(pAgrupar);
    // The clicked signal comes only from the clerk. With toggled, one change of grouping would
    // fire for both the button left and the button chosen, and setChecked would fire as well.
    connect(rbInscricao, &QRadioButton::clicked, this, [this] { Listar(TAgrupamentoExecucao::PorInscricao); });
    connect(rbDevedor, &QRadioButton::clicked, this, [this] { Listar(TAgrupamentoExecucao::PorDevedor); });
    connect(rbApensamento, &QRadioButton::clicked, this, [this] { Listar(TAgrupamentoExecucao::PorApensamento); });

    auto *simula = new QHBoxLayout;
    auto *lbSimula = new QLabel(QStringLiteral("Simular para:"), pagina);
    auto *datHoje = new QLabel(FAcordo->DataAcordo().date().toString(QStringLiteral("dd/MM/yyyy")), pagina);
    lbSimula->setVisible(FAcordo->Simulacao());
    datHoje->setVisible(FAcordo->Simulacao());
    simula->addWidget(lbSimula);
    simula->addWidget(datHoje);
    simula->addStretch();
    layout->addLayout(simula);

    lbTitulo = new QLabel(pagina);
    layout->addWidget(lbTitulo);
    grdExecucao = new TGradeKolt(pagina);
    grdExecucao->setObjectName(QStringLiteral("grdExecucao"));
    grdExecucao->setModel(&FAcordo->Processos());
    grdExecucao->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Each click adds or removes one row without Ctrl, so several processes can be gathered by
    // mouse alone.
    grdExecucao->setSelectionMode(QAbstractItemView::MultiSelection);
    grdExecucao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdExecucao->setEnabled(!FAcordo->GradeBloqueada());
    layout->addWidget(grdExecucao, 2);
    // The process the clerk came from stands out, in the legend's colours.
    grdExecucao->DefinirCorLinha([this](int linha) {
        TConjuntoDados &dados = FAcordo->Processos();
        const int id = dados.data(dados.index(linha, dados.IndiceCampo(QStringLiteral("ID_EXECUCAO"))), Qt::EditRole).toInt();
        // The test for ids of 0 or less keeps rows plain when the wizard was opened without a
        // process. An invalid QColor means no colour of its own. With an opening id of 57, row 57
        // is brown when chosen and peach when not.
        if (id != FAcordo->Abertura().IdExecucao || id <= 0)
            return QColor();
        const bool escolhido = FAcordo->TodasDividas() || FAcordo->Selecionadas().contains(id);
        return escolhido ? QColor(128, 64, 0) : QColor(254, 208, 175);
    });
    auto *legenda = new QLabel(QStringLiteral("Processo selecionado na aba de Informações Principais"), pagina);
    legenda->setStyleSheet(QStringLiteral("background-color: rgb(254, 208, 175); padding: 2px"));
    legenda->setVisible(FAcordo->Abertura().IdExecucao > 0);
    layout->addWidget(legenda, 0, Qt::AlignLeft);
    // The whole selection is sent each time, not the difference, so the model's list is replaced
    // and cannot drift from the grid. While Listar ticks rows one by one the handler stays quiet,
    // or the model would receive a half-made list.
    connect(grdExecucao->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (FAplicando)
            return;
        TConjuntoDados &dados = FAcordo->Processos();
        const int coluna = dados.IndiceCampo(QStringLiteral("ID_EXECUCAO"));
        QList<int> escolhidas;
        // Rows are translated by IndiceOrigem because the place of a row in the grid need not be
        // its place in the data set.
        for (const QModelIndex &linha : grdExecucao->selectionModel()->selectedRows())
            escolhidas.append(dados.data(dados.index(grdExecucao->IndiceOrigem(linha).row(), coluna), Qt::EditRole).toInt());
        FAcordo->Selecionar(escolhidas);
    });
    // The debts follow the current row, not the ticked ones: moving through the grid shows each
    // process's debts without depending on what is chosen.
    connect(grdExecucao->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &atual) {
        if (!atual.isValid())
            return;
        TConjuntoDados &dados = FAcordo->Processos();
        const int linha = grdExecucao->IndiceOrigem(atual).row();
        ExecutarAcao(this, [&] {
            FAcordo->AbrirDividasProcesso(
                dados.data(dados.index(linha, dados.IndiceCampo(QStringLiteral("ID_EXECUCAO"))), Qt::EditRole).toInt());
        });
    });

    layout->addWidget(new QLabel(QStringLiteral("Dívidas do Processo"), pagina));
    grdDividas = new TGradeKolt(pagina);
    grdDividas->setObjectName(QStringLiteral("grdDividas"));
    grdDividas->setModel(&FAcordo->DividasProcesso());
    grdDividas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grdDividas, 1);

    auto *rodape = new QHBoxLayout;
    cbx_Formulas = new QCheckBox(QStringLiteral("Usar Fórmula:"), pagina);
    cbFormula = new QComboBox(pagina);
    TConjuntoDados &formulas = FAcordo->Formulas();
    // The code travels as item data, since the model knows a formula by code and MostrarFormula
    // finds the item again by it.
    for (formulas.Primeiro(); !formulas.Fim(); formulas.Proximo())
        cbFormula->addItem(formulas.Valor(QStringLiteral("NOME")).toString().trimmed(), formulas.Valor(QStringLiteral("CODIGO")));
    cbx_Formulas->setEnabled(cbFormula->count() > 0);
    // An agreement of expenses alone carries no debts, so the formula and the carnê type do not
    // apply and are hidden.
    const bool comDividas = FAcordo->Abertura().Acordo != TAcordo::acDespesas;
    cbx_Formulas->setVisible(comDividas);
    cbFormula->setVisible(comDividas);
    auto *lbTipoCarne = new QLabel(QStringLiteral("Tipo de Carnê:"), pagina);
    lk_TipoCarne = new QComboBox(pagina);
    lk_TipoCarne->setObjectName(QStringLiteral("lk_TipoCarne"));
    TConjuntoDados &tipos = FAcordo->TiposCarne();
    for (tipos.Primeiro(); !tipos.Fim(); tipos.Proximo())
        lk_TipoCarne->addItem(tipos.Valor(QStringLiteral("DESCRICAO")).toString().trimmed(),
                              tipos.Valor(QStringLiteral("REFERENCIAL")));
    lbTipoCarne->setVisible(comDividas);
    lk_TipoCarne->setVisible(comDividas);
    // Must come before the connections below. A combo box makes its first item current as soon as
    // it is added, and a connected handler would send that item to the model as if the clerk had
    // chosen it.
    MostrarFormula();
    connect(cbx_Formulas, &QCheckBox::toggled, this, [this](bool marcado) {
        if (FAplicando)
            return;
        // The model may not take the tick as given, so the boxes are read back from it at once.
        FAcordo->DefinirUsarFormula(marcado);
        MostrarFormula();
    });
    connect(cbFormula, &QComboBox::currentIndexChanged, this, [this](int indice) {
        if (FAplicando || indice < 0)
            return;
        FAcordo->DefinirFormula(cbFormula->itemData(indice).toInt());
        MostrarFormula();
    });
    connect(lk_TipoCarne, &QComboBox::currentIndexChanged, this, [this](int indice) {
        // No item chosen is sent as type 0.
        if (!FAplicando)
            FAcordo->DefinirTipoCarne(indice < 0 ? 0 : lk_TipoCarne->itemData(indice).toInt());
    });
    rodape->addWidget(cbx_Formulas);
    rodape->addWidget(cbFormula, 1);
    rodape->addWidget(lbTipoCarne);
    rodape->addWidget(lk_TipoCarne, 1);
    rodape->addStretch();
    btOk = new QPushButton(QStringLiteral("OK"), pagina);
    btCancelar1 = new QPushButton(pagina);
    ImgBotao(btOk, 7);
    rodape->addWidget(btOk);
    rodape->addWidget(btCancelar1);
    layout->addLayout(rodape);
    connect(btOk, &QPushButton::clicked, this, &TfrmAcordoExecucao::Ok);
    connect(btCancelar1, &QPushButton::clicked, this, &TfrmAcordoExecucao::Cancelar);
}

// The formula box, its formula and the carnê type as the model holds them.
void TfrmAcordoExecucao::MostrarFormula()
{
    // Writes the model's state into the three boxes with their handlers silenced. It lowers
    // FAplicando at the end instead of restoring it, so it should not be called in the middle of
    // another refill.
    FAplicando = true;
    cbx_Formulas->setChecked(FAcordo->UsarFormula());
    // findData gives -1 for a code that is not in the list, which leaves the box blank instead of
    // showing another formula.
    cbFormula->setCurrentIndex(FAcordo->UsarFormula() ? cbFormula->findData(FAcordo->Formula()) : -1);
    cbFormula->setEnabled(FAcordo->UsarFormula());
    lk_TipoCarne->setCurrentIndex(lk_TipoCarne->findData(FAcordo->TipoCarne()));
    FAplicando = false;
}

// The process rows by how they are attached: red bold an attached one,
// green bold a master with attached ones; the paid or discounted part red
// above 0, an agreement of part of the debts on a red cell.
void TfrmAcordoExecucao::ColorirProcessos()
{
    TConjuntoDados &dados = FAcordo->Processos();
    // The rules given to the grid outlive this method. The captured reference is to the model's
    // own data set, not to a local, so it stays valid as long as the model does.
    auto valor = [&dados](int linha, const QString &campo) {
        return dados.data(dados.index(linha, dados.IndiceCampo(campo)), Qt::EditRole);
    };
    // The style shared by the whole row; the two special columns start from it and change a single
    // property.
    auto porApensamento = [valor](int linha) {
        TEstiloCelula estilo;
        switch (valor(linha, QStringLiteral("TIPOAPENSAMENTO")).toInt()) {
        case 0:
            estilo.Texto = QColor(Qt::red);
            estilo.Negrito = true;
            break;
        case 1:
            estilo.Texto = QColor(Qt::darkGreen);
            estilo.Negrito = true;
            break;
        default:
            break;
        }
        return estilo;
    };
    // The rules are set for each column, so they are built from the fields the listing has just
    // brought. A master row with 12,50 in VL_PAG_DESC is bold green, except for that cell, which
    // keeps the bold and turns red.
    for (const TCampo &campo : dados.Campos()) {
        const QString nome = campo.Nome.toUpper();
        if (nome == u"VL_PAG_DESC")
            grdExecucao->DefinirRegraCelula(nome, [valor, porApensamento](int linha) {
                TEstiloCelula estilo = porApensamento(linha);
                if (valor(linha, QStringLiteral("VL_PAG_DESC")).toDouble() > 0)
                    estilo.Texto = QColor(Qt::red);
                return estilo;
            });
        else if (nome == u"TEMACORDIV")
            grdExecucao->DefinirRegraCelula(nome, [valor, porApensamento](int linha) {
                TEstiloCelula estilo = porApensamento(linha);
                if (valor(linha, QStringLiteral("TEMACORDIV")).toInt() == 1)
                    estilo.Fundo = QColor(Qt::red);
                return estilo;
            });
        else
            grdExecucao->DefinirRegraCelula(nome, porApensamento);
    }
}

// Loads the processes for a grouping, shows the model's notice, then redoes the colours, the
// ticks, the title and the debt totals. It runs from the constructor and on each click on a
// grouping button.
void TfrmAcordoExecucao::Listar(TAgrupamentoExecucao agrupamento)
{
    ExecutarAcao(this, [&] {
        FAcordo->ListarProcessos(agrupamento);
        const QString aviso = FAcordo->TomarAviso();
        if (!aviso.isEmpty())
            Dialogos().Mensagem(QStringLiteral("Atenção!!!"), aviso, IDialogos::TIcone::Informacao);
        ColorirProcessos();
        // The ticks restore what the model already holds, so the selection handler must not send
        // them back; clearing the grid alone would otherwise empty the model's choice.
        FAplicando = true;
        grdExecucao->clearSelection();
        TConjuntoDados &dados = FAcordo->Processos();
        const int coluna = dados.IndiceCampo(QStringLiteral("ID_EXECUCAO"));
        const QList<int> escolhidas = FAcordo->Selecionadas();
        for (int linha = 0; linha < dados.Quantidade(); ++linha)
            if (escolhidas.contains(dados.data(dados.index(linha, coluna), Qt::EditRole).toInt()))
                grdExecucao->selectionModel()->select(grdExecucao->model()->index(linha, 0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        FAplicando = false;
        // The title turns red and bold when the choice is wider than single processes: all the
        // debts, or processes grouped by attachment.
        const bool destaque = FAcordo->TodasDividas() || FAcordo->Agrupamento() == TAgrupamentoExecucao::PorApensamento;
        lbTitulo->setText(FAcordo->Cabecalho());
        lbTitulo->setStyleSheet(destaque ? QStringLiteral("color: red; font-weight: bold") : QString());
        QStringList somas;
        // The columns of the debts depend on what the model has opened, so only fields that are
        // present get a sum.
        for (const QString &campo : {QStringLiteral("D009"), QStringLiteral("D036"), QStringLiteral("D034"),
                                     QStringLiteral("D035"), QStringLiteral("D038"), QStringLiteral("D010")})
            if (FAcordo->DividasProcesso().IndiceCampo(campo) >= 0)
                somas.append(campo);
        grdDividas->DefinirResumos(Somas(somas));
    });
    // An exception between raising and lowering the flag would skip the line above and leave the
    // handlers silent, so it is lowered again here.
    FAplicando = false;
}

// Confirms the selection and chooses the next page. An exception, or a Confirmar that returns
// false, keeps the clerk on page 0.
void TfrmAcordoExecucao::Ok()
{
    ExecutarAcao(this, [this] {
        bool seguir = false;
        try {
            seguir = FAcordo->Confirmar();
        } catch (...) {
            // A refusal may have ticked the formula box for the clerk.
            MostrarFormula();
            // Thrown on so that ExecutarAcao still deals with the refusal and the steps below do
            // not run.
            throw;
        }
        MostrarFormula();
        // Shown before the result is tested, so the clerk learns which processes are blocked even
        // when the wizard goes on with the others.
        MostrarImpedimentos(FAcordo->Impedimentos(),
                            QStringLiteral("Os seguintes processos de execução impedem a realização de acordo"));
        if (!seguir)
            return;
        // An agreement without expenses skips page 1, and Voltar makes the same distinction on the
        // way back.
        if (FAcordo->Abertura().Acordo == TAcordo::acExecucao) {
            MostrarAcordo();
            return;
        }
        // The four panels read the calculated schemes, so the calculation comes first and the page
        // is shown only when all are filled.
        FAcordo->CalcularDespesas();
        for (int i = 0; i < 4; ++i)
            MostrarDespesa(i);
        FPaginas->setCurrentIndex(1);
    });
}

// ---- The expense page

void TfrmAcordoExecucao::MontarDespesas(QWidget *pagina)
{
    // Builds page 1, one panel for each of the four expenses, with its value, payment form,
    // forecast and schedule. The amounts come later, when Ok calls MostrarDespesa.
    auto *layout = new QVBoxLayout(pagina);
    auto *grade = new QHBoxLayout;
    const int ordem[] = {2, 1, 3, 0};   // GRU, GARE, court costs, fees as the page shows them
    // All four are created before the loop, so that a panel's index in the list equals the model's
    // expense number although the page shows them in another order.
    for (int i = 0; i < 4; ++i)
        FPaineis.append(new TPainelDespesa);
    for (const int i : ordem) {
        TPainelDespesa &p = *FPaineis[i];
        p.Grupo = new QGroupBox(FAcordo->Despesa(i).Nome == u"Tramitações" ? QStringLiteral("Tramitações")
                                                                            : FAcordo->Despesa(i).Nome,
                                pagina);
        auto *coluna = new QVBoxLayout(p.Grupo);
        p.Valor = new QLabel(p.Grupo);
        p.Forma = new QComboBox(p.Grupo);
        p.Forma->addItems(FormasPagamento);
        p.TabelaPrevia = NovaPrevia();
        p.TabelaVencimentos = NovosVencimentos();
        p.Previa = new TGradeKolt(p.Grupo);
        p.Previa->setModel(p.TabelaPrevia.get());
        p.Previa->setEditTriggers(QAbstractItemView::NoEditTriggers);
        p.Previa->setSelectionBehavior(QAbstractItemView::SelectRows);
        p.Previa->setSelectionMode(QAbstractItemView::SingleSelection);
        p.Vencimentos = new TGradeKolt(p.Grupo);
        p.Vencimentos->setObjectName(QStringLiteral("gdVencimentos%1").arg(i));
        p.Vencimentos->setModel(p.TabelaVencimentos.get());
        p.Vencimentos->setItemDelegate(new TSomenteVencimento(p.Vencimentos));
        p.Vencimentos->DefinirResumos(Somas({QStringLiteral("Valor")}));
        coluna->addWidget(p.Valor);
        if (i == 0) {
            // The fees' first instalment may take a larger share.
            auto *linha = new QHBoxLayout;
            linha->addWidget(p.Forma, 1);
            p.RotuloPercentual = new QLabel(QStringLiteral("% 1ª Parcela"), p.Grupo);
            edtDiferenciar1Parcela = new QDoubleSpinBox(p.Grupo);
            edtDiferenciar1Parcela->setObjectName(QStringLiteral("edtDiferenciar1Parcela"));
            edtDiferenciar1Parcela->setDecimals(2);
            edtDiferenciar1Parcela->setMaximum(99);
            // Without keyboard tracking the value is reported when typing ends. Otherwise typing
            // 25 would recalculate the fees first for 2 and then for 25.
            edtDiferenciar1Parcela->setKeyboardTracking(false);
            linha->addWidget(p.RotuloPercentual);
            linha->addWidget(edtDiferenciar1Parcela);
            coluna->addLayout(linha);
            // Hidden until MostrarVencimentosDespesa finds that the first fee instalment may
            // differ.
            p.RotuloPercentual->setVisible(false);
            edtDiferenciar1Parcela->setVisible(false);
            connect(edtDiferenciar1Parcela, &QDoubleSpinBox::valueChanged, this, [this](double percentual) {
                if (FAplicando)
                    return;
                ExecutarAcao(this, [&] { FAcordo->DefinirPercentualHonorarios(percentual); });
                MostrarDespesa(0);
            });
        } else {
            coluna->addWidget(p.Forma);
        }
        // Reports an edited cell. The row number is copied because a QModelIndex must not be kept
        // after the signal.
        connect(p.TabelaVencimentos.get(), &QAbstractItemModel::dataChanged, this, [this, i](const QModelIndex &inicio) {
            if (FAplicando || !inicio.isValid())
                return;
            const int linha = inicio.row();
            // Put off until control returns to the event loop: the handler empties and refills
            // this same table, which must not happen while the editor is still writing its value
            // into it.
            QTimer::singleShot(0, this, [this, i, linha] { VencimentoDespesaEditado(i, linha); });
        });
        coluna->addWidget(new QLabel(QStringLiteral("Previsão de Valores"), p.Grupo));
        coluna->addWidget(p.Previa, 1);
        coluna->addWidget(new QLabel(QStringLiteral("Vencimentos"), p.Grupo));
        coluna->addWidget(p.Vencimentos, 1);
        grade->addWidget(p.Grupo, 1);
        // activated comes only from the clerk, so the setCurrentIndex in MostrarDespesa does not
        // lead back here.
        connect(p.Forma, &QComboBox::activated, this, [this, i](int indice) {
            ExecutarAcao(this, [&] {
                FAcordo->DefinirFormaDespesa(i, TFormaPagamento(indice));
                MostrarDespesa(i);
            });
        });
        connect(p.Previa->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, i](const QModelIndex &atual) {
                    if (FAplicando || !atual.isValid())
                        return;
                    ExecutarAcao(this, [&] {
                        // Row 0 is scheme 1, so the third row chooses three instalments. Only the
                        // schedule is refilled, since the list of schemes itself has not changed.
                        FAcordo->EscolherPreviaDespesa(i, FPaineis[i]->Previa->IndiceOrigem(atual).row() + 1);
                        MostrarVencimentosDespesa(i);
                    });
                    // Needed when an exception leaves the refill halfway with the flag still up.
                    FAplicando = false;
                });
    }
    layout->addLayout(grade, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btVoltarCustas = new QPushButton(QStringLiteral("&Voltar"), pagina);
    btGravarCustas = new QPushButton(QStringLiteral("&Ok"), pagina);
    btCancelar2 = new QPushButton(pagina);
    ImgBotao(btVoltarCustas, 44);
    ImgBotao(btGravarCustas, 7);
    botoes->addWidget(btVoltarCustas);
    botoes->addWidget(btGravarCustas);
    botoes->addWidget(btCancelar2);
    layout->addLayout(botoes);
    connect(btVoltarCustas, &QPushButton::clicked, this, &TfrmAcordoExecucao::Voltar);
    connect(btGravarCustas, &QPushButton::clicked, this, &TfrmAcordoExecucao::OkDespesas);
    connect(btCancelar2, &QPushButton::clicked, this, &TfrmAcordoExecucao::Cancelar);
}

// Shows one expense from the model: form, forecast and schedule. It is called after each change
// that may alter the list of schemes, such as another payment form or percentage.
void TfrmAcordoExecucao::MostrarDespesa(int i)
{
    TPainelDespesa &p = *FPaineis[i];
    const TEsquemaDespesa &d = FAcordo->Despesa(i);
    FAplicando = true;
    p.Forma->setCurrentIndex(int(d.Forma));
    p.Forma->setEnabled(d.Habilitado);
    EncherPrevia(*p.TabelaPrevia, d.Previa);
    // Marks the scheme in use, found from its number of due dates: three dates mean row 2. With no
    // dates, or more dates than the forecast has rows, no row is marked.
    if (!d.Vencimentos.isEmpty() && d.Vencimentos.size() - 1 < p.TabelaPrevia->Quantidade())
        p.Previa->setCurrentIndex(p.Previa->model()->index(int(d.Vencimentos.size()) - 1, 0));
    FAplicando = false;
    // Called after the flag is lowered, because it raises and lowers the flag itself.
    MostrarVencimentosDespesa(i);
}

// An expense's schedule, its value and, for the fees, the percentage box.
void TfrmAcordoExecucao::MostrarVencimentosDespesa(int i)
{
    TPainelDespesa &p = *FPaineis[i];
    const TEsquemaDespesa &d = FAcordo->Despesa(i);
    FAplicando = true;
    EncherVencimentos(*p.TabelaVencimentos, d.Vencimentos);
    p.Valor->setText(QStringLiteral("Valor: ") + Dinheiro(d.Total));
    // Only the fees' panel has the percentage box and its label.
    if (i == 0) {
        const bool diferenciar = FAcordo->PrimeiraHonorariosDiferenciada();
        p.RotuloPercentual->setVisible(diferenciar);
        edtDiferenciar1Parcela->setVisible(diferenciar);
        // The minimum goes first because a spin box forces its value into the range. With an old
        // minimum of 30 and a new one of 0, setting 10 first would leave 30 in the box.
        edtDiferenciar1Parcela->setMinimum(diferenciar ? FAcordo->PercentualMinimoHonorarios() : 0);
        edtDiferenciar1Parcela->setValue(FAcordo->PercentualHonorarios());
        edtDiferenciar1Parcela->setEnabled(FAcordo->PercentualHonorariosAplicavel());
    }
    FAplicando = false;
}

// Sends a typed due date to the model and shows the result. It runs one turn of the event loop
// after the edit, so the row is tested again in case the table was refilled with fewer rows
// meanwhile.
void TfrmAcordoExecucao::VencimentoDespesaEditado(int i, int linha)
{
    TConjuntoDados &tabela = *FPaineis[i]->TabelaVencimentos;
    if (linha < 0 || linha >= tabela.Quantidade())
        return;
    // The instalment's number is read from the row rather than taken from its position.
    const int parcela = tabela.data(tabela.index(linha, tabela.IndiceCampo(QStringLiteral("Parcela"))), Qt::EditRole).toInt();
    const QDate data = tabela.data(tabela.index(linha, tabela.IndiceCampo(QStringLiteral("Vencimento"))), Qt::EditRole).toDate();
    ExecutarAcao(this, [&] { FAcordo->AlterarVencimentoDespesa(i, parcela, data); }, QStringLiteral("Atenção!!!"));
    // Moved or refused, the grid shows the schedule as it stands.
    MostrarVencimentosDespesa(i);
    // The refill loses the current cell, so the cursor returns to the due date of the same row and
    // the clerk can go on from there.
    FPaineis[i]->Vencimentos->setCurrentIndex(
        FPaineis[i]->Vencimentos->model()->index(linha, FPaineis[i]->Vencimentos->IndiceColuna(QStringLiteral("Vencimento"))));
}

void TfrmAcordoExecucao::OkDespesas()
{
    if (FAcordo->Abertura().Acordo != TAcordo::acExecDespesas)
        return;
    ExecutarAcao(this, [this] {
        // The confirmation comes before the page change, so an exception leaves the clerk on the
        // expenses.
        FAcordo->ConfirmarDespesas();
        MostrarAcordo();
    });
}

// ---- The instalment page

void TfrmAcordoExecucao::MontarParcelas(QWidget *pagina)
{
    // Builds page 2: the term's data, the discount and total, the forecast beside the schedule,
    // and the buttons. It must run after the other two pages, whose cancel buttons it labels and
    // whose formula box the print hook reads.
    auto *layout = new QVBoxLayout(pagina);
    auto *cabecalho = new QHBoxLayout;
    cabecalho->addWidget(new QLabel(QStringLiteral("Processo:"), pagina));
    edProcesso = new QLineEdit(pagina);
    edProcesso->setMaxLength(11);
    cabecalho->addWidget(edProcesso);
    cabecalho->addWidget(new QLabel(QStringLiteral("Termo:"), pagina));
    edTermo = new QLineEdit(pagina);
    edTermo->setMaxLength(10);
    cabecalho->addWidget(edTermo);
    cabecalho->addWidget(new QLabel(QStringLiteral("Responsável pelo Termo:"), pagina));
    edNomeResponsavel = new QLineEdit(pagina);
    edNomeResponsavel->setReadOnly(true);
    cabecalho->addWidget(edNomeResponsavel, 1);
    edResponsavel = new QPushButton(QStringLiteral("..."), pagina);
    edResponsavel->setEnabled(!FAcordo->Simulacao());
    cabecalho->addWidget(edResponsavel);
    layout->addLayout(cabecalho);
    connect(edResponsavel, &QPushButton::clicked, this, &TfrmAcordoExecucao::EscolherResponsavel);

    auto *valores = new QHBoxLayout;
    lbValorDebito = new QLabel(pagina);
    valores->addWidget(lbValorDebito);
    auto *lbDesconto = new QLabel(QStringLiteral("Desconto:"), pagina);
    valores->addWidget(lbDesconto);
    edDesconto = new QLineEdit(pagina);
    edDesconto->setEnabled(FAcordo->Parametros().DescontoHabilitado);
    valores->addWidget(edDesconto);
    valores->addWidget(new QLabel(QStringLiteral("Total:"), pagina));
    edTotal = new QLineEdit(pagina);
    edTotal->setReadOnly(FAcordo->Parametros().TotalSomenteLeitura);
    valores->addWidget(edTotal);
    lbDespesas = new QLabel(pagina);
    valores->addWidget(lbDespesas, 1);
    layout->addLayout(valores);
    // Applies the typed discount when the box is left. aceito starts true, so an unchanged value
    // returns without touching the box, and turns false just before the model is asked, so an
    // exception counts as a refusal and the old discount is put back.
    connect(edDesconto, &QLineEdit::editingFinished, this, [this] {
        bool aceito = true;
        ExecutarAcao(this, [&] {
            // Text that is not a number reads as 0, which removes the discount.
            const double desconto = LocaleBrasil().toDouble(edDesconto->text());
            if (desconto == FAcordo->Calculadora().DescontoLanc())
                return;
            aceito = false;
            aceito = FAcordo->DefinirDesconto(desconto);
            if (aceito)
                MostrarAcordo();
        });
        if (!aceito)
            edDesconto->setText(Dinheiro(FAcordo->Calculadora().DescontoLanc()));
    });

    // A negative discount is a surcharge, possible only where the total may
    // be typed; leaving the total sets the discount that gives it.
    connect(edDesconto, &QLineEdit::textEdited, this, [this, lbDesconto](const QString &texto) {
        // Only the label changes while typing; the discount itself is applied on leaving the box.
        // With -50 the label reads Acréscimo, provided that the total may be typed.
        const double desconto = LocaleBrasil().toDouble(texto);
        lbDesconto->setText(FAcordo->Parametros().TotalSomenteLeitura || desconto >= 0 ? QStringLiteral("Desconto:")
                                                                                       : QStringLiteral("Acréscimo:"));
    });
    connect(edTotal, &QLineEdit::editingFinished, this, [this] {
        // A read-only box can still gain and lose the focus, and so still send this signal.
        if (edTotal->isReadOnly())
            return;
        ExecutarAcao(this, [this] {
            // A negative total is taken as 0, which makes the discount at most the whole debt.
            const double total = qMax(0.0, LocaleBrasil().toDouble(edTotal->text()));
            // With a debt of 1.000,00, a typed total of 900,00 gives a discount of 100, and
            // 1.100,00 gives -100, a surcharge. The discount is the single value the model
            // receives; the total is only another way to enter it.
            const double desconto = FAcordo->ValorDebito() - total;
            if (desconto == FAcordo->Calculadora().DescontoLanc())
                return;
            if (FAcordo->DefinirDesconto(desconto)) {
                edDesconto->setText(Dinheiro(desconto));
                MostrarAcordo();
            }
        });
    });

    auto *grades = new QHBoxLayout;
    FTabelaPrevia = NovaPrevia();
    grdPrevia = new TGradeKolt(pagina);
    grdPrevia->setObjectName(QStringLiteral("grdPrevia"));
    grdPrevia->setModel(FTabelaPrevia.get());
    grdPrevia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPrevia->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPrevia->setSelectionMode(QAbstractItemView::SingleSelection);
    grades->addWidget(grdPrevia, 1);
    connect(grdPrevia->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual, const QModelIndex &anterior) {
                if (FAplicando || !atual.isValid())
                    return;
                // Another scheme replaces the schedule, so values changed by hand are given up
                // only with the clerk's consent.
                if (FAcordo->Vencimentos().AlterouValor() &&
                    !Dialogos().Pergunta(QStringLiteral("Aviso"),
                                         QStringLiteral("Existem alterações realizadas, se continuar as mesmas serão "
                                                        "perdidas!\rDeseja Continuar?"))) {
                    // The current row has already moved when the signal arrives, so a No moves it
                    // back. The flag keeps that move from asking the same question again.
                    FAplicando = true;
                    grdPrevia->setCurrentIndex(anterior);
                    FAplicando = false;
                    return;
                }
                ExecutarAcao(this, [&] {
                    FAcordo->EscolherPrevia(grdPrevia->IndiceOrigem(atual).row() + 1);
                    // The new schedule has no edits yet, so closing the window need not ask about
                    // any.
                    FAlterado = false;
                });
            });

    grdVencimentos = new TGradeKolt(pagina);
    grdVencimentos->setObjectName(QStringLiteral("grdVencimentos"));
    grdVencimentos->setModel(&FAcordo->TabelaVencimentos());
    grdVencimentos->DefinirResumos(Somas({QStringLiteral("Valor")}));
    grades->addWidget(grdVencimentos, 1);
    layout->addLayout(grades, 1);
    // Put off for the same reason as the expense schedules: the handling rewrites the table whose
    // editor is still at work, and may open a question.
    connect(&FAcordo->TabelaVencimentos(), &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &inicio) {
        if (FAplicando || !inicio.isValid())
            return;
        const int linha = inicio.row();
        QTimer::singleShot(0, this, [this, linha] { VencimentoEditado(linha); });
    });

    auto *botoes = new QHBoxLayout;
    MenuImpressao = new TMenuPrevisaoExecucao(pagina, *FAcordo);
    // Reads the boxes at the time of printing, so a formula or person changed after this page was
    // built is the one printed.
    MenuImpressao->AntesDeImprimir = [this](TImpressaoPrevisaoExecucao &impressao) {
        impressao.Formula = cbFormula->currentText();
        impressao.Responsavel = edNomeResponsavel->text();
    };
    botoes->addWidget(MenuImpressao->chkImpressao);
    botoes->addStretch();
    botoes->addWidget(MenuImpressao->RSB_Imprimir);
    btVoltar = new QPushButton(QStringLiteral("&Voltar"), pagina);
    BT_GravarParcelas = new QPushButton(QStringLiteral("&Salvar"), pagina);
    BT_GravarParcelas->setToolTip(QStringLiteral("Grava o acordo"));
    BT_GravarParcelas->setVisible(!FAcordo->Simulacao());
    btCancelar3 = new QPushButton(pagina);
    ImgBotao(btVoltar, 44);
    ImgBotao(BT_GravarParcelas, 42);
    botoes->addWidget(btVoltar);
    botoes->addWidget(BT_GravarParcelas);
    botoes->addWidget(btCancelar3);
    layout->addLayout(botoes);
    connect(btVoltar, &QPushButton::clicked, this, &TfrmAcordoExecucao::Voltar);
    connect(BT_GravarParcelas, &QPushButton::clicked, this, &TfrmAcordoExecucao::Salvar);
    connect(btCancelar3, &QPushButton::clicked, this, &TfrmAcordoExecucao::Cancelar);

    // In a simulation every cancel button closes.
    for (QPushButton *botao : {btCancelar1, btCancelar2, btCancelar3}) {
        botao->setText(FAcordo->Simulacao() ? QStringLiteral("&Fechar") : QStringLiteral("&Cancelar"));
        ImgBotao(botao, FAcordo->Simulacao() ? 24 : 10);
    }
}

// Fills page 2 from the model and brings it to the front. It is reached from the earlier pages and
// also from the page itself, after an accepted discount or total.
void TfrmAcordoExecucao::MostrarAcordo()
{
    FAplicando = true;
    // Calculates only on arrival from another page. When page 2 is already showing, the model has
    // just taken a new discount and its state is only displayed. This is why the page is changed
    // at the end and not before.
    if (FPaginas->currentIndex() != 2)
        FAcordo->CalcularAcordo();
    EncherPrevia(*FTabelaPrevia, FAcordo->Previa());
    // Marked with the flag up, so EscolherPrevia is not called and the model keeps the schedule it
    // has.
    if (FTabelaPrevia->Quantidade() > 0)
        grdPrevia->setCurrentIndex(grdPrevia->model()->index(0, 0));
    TProcessaAcordo &c = FAcordo->Calculadora();
    edProcesso->setText(FAcordo->Processo);
    edTermo->setText(FAcordo->Termo);
    lbValorDebito->setText(QStringLiteral("Valor Débito: ") + Dinheiro(FAcordo->ValorDebito()));
    edTotal->setText(Dinheiro(c.Total()));
    // The numbers 1 to 3 follow the order of the payment forms: a separate carnê, the first
    // instalment, and spread over the instalments.
    lbDespesas->setText(QStringLiteral("Despesas Judiciais: Em Carnê/Guia à parte: %1  Na 1ª parcela do acordo: %2  "
                                       "Rateado no acordo: %3")
                            .arg(Dinheiro(c.GetTotalDespesas(1)), Dinheiro(c.GetTotalDespesas(2)),
                                 Dinheiro(c.GetTotalDespesas(3))));
    FAplicando = false;
    FAlterado = false;
    FPaginas->setCurrentIndex(2);
    edProcesso->setFocus();
}

// Compares the edited row with the model's instalment to find out whether the date or the value
// was typed, and sends only that one. What is typed stays provisional until the model takes it.
void TfrmAcordoExecucao::VencimentoEditado(int linha)
{
    ExecutarAcao(this, [&] {
        TVencimentosAcordo &v = FAcordo->Vencimentos();
        TConjuntoDados &tabela = FAcordo->TabelaVencimentos();
        // The row must still exist both in the schedule and in its table, as this runs after the
        // edit's signal has ended.
        if (linha < 0 || linha >= v.Quantidade() || linha >= tabela.Quantidade())
            return;
        const QDate data = tabela.data(tabela.index(linha, tabela.IndiceCampo(QStringLiteral("Vencimento"))), Qt::EditRole).toDate();
        const double valor = tabela.data(tabela.index(linha, tabela.IndiceCampo(QStringLiteral("Valor"))), Qt::EditRole).toDouble();
        // A copy, because the calls below change the schedule and the comparison needs the values
        // as they were.
        const TParcelaVencimento antes = v.Parcelas().at(linha);
        // The model rewrites the table shown while it handles the change, and each rewritten cell
        // would otherwise come back as another edit.
        FAplicando = true;
        if (data != antes.Vencimento) {
            AlterarVencimentoPerguntando(v, antes.Parcela, data);
            // Reached only when no exception was thrown. A refused value, or a cell left as it
            // was, instead leads to Mostrar, which writes the model's figures over what the grid
            // shows.
            FAlterado = true;
        } else if (valor != antes.Valor && !AlterarValorAvisando(v, antes.Parcela, valor))
            v.Mostrar();
        else if (valor != antes.Valor)
            FAlterado = true;
        else
            v.Mostrar();
        FAplicando = false;
    });
    // A refused date leaves the action by an exception and skips the line above, so the flag is
    // lowered here as well.
    FAplicando = false;
}

void TfrmAcordoExecucao::EscolherResponsavel()
{
    ExecutarAcao(this, [this] {
        int atual = FAcordo->Responsavel;
        // A person refused for an incomplete address is offered again, so
        // that the clerk completes it in the picker and chooses again.
        for (;;) {
            TPegarPessoa pegar;
            pegar.SetTitulo(QStringLiteral("Responsável pelo Termo"));
            // The value 2 of this parameter limits the choice to natural persons.
            if (FAcordo->Parametros().BloquearRespTermo == 2)
                pegar.SetTipoDePessoa(TTipoPessoa::tFisica);
            if (atual > 0)
                pegar.SetCodigo(atual);
            // Dismissing the picker is the way out of the loop, and it leaves the person
            // responsible as before.
            if (!pegar.Executar() || pegar.Codigo() <= 0)
                return;
            bool aceito = false;
            // The inner action deals with the refusal on the spot, so the loop can go on; without
            // it, the exception would reach the outer action and end the choice.
            ExecutarAcao(this, [&] { aceito = FAcordo->DefinirResponsavel(pegar.Codigo()); });
            if (aceito) {
                edNomeResponsavel->setText(FAcordo->NomeResponsavel);
                return;
            }
            atual = pegar.Codigo();
        }
    });
}

// From page 2 it returns to the expenses, unless the agreement has none and that page was skipped;
// from elsewhere it returns to page 0. Nothing is undone in the model.
void TfrmAcordoExecucao::Voltar()
{
    FPaginas->setCurrentIndex(FPaginas->currentIndex() == 2 && FAcordo->Abertura().Acordo != TAcordo::acExecucao ? 1 : 0);
}

// Checks, confirms and saves. The window closes only when the model reports success; a refusal, a
// No or an exception leaves it open with its contents.
void TfrmAcordoExecucao::Salvar()
{
    if (FAcordo->Simulacao())
        return;
    ExecutarAcao(this, [this] {
        // The typed process and term reach the model only here, and must do so before the checks
        // are made.
        FAcordo->Processo = edProcesso->text();
        FAcordo->Termo = edTermo->text();
        // The same result that the clerk confirms is handed to Salvar, so what is saved rests on
        // the checks that were shown.
        const TConferenciaAcordo conferencia = FAcordo->ConferirGravacao();
        if (!ConfirmarGravacao(conferencia))
            return;
        if (FAcordo->Salvar(conferencia)) {
            // Set before accept so that closing does not ask about changes that have just been
            // saved. closeEvent also reads it to learn whether the save succeeded.
            FFechando = true;
            accept();
        }
    });
}

// The cancel buttons close without asking, since the flag turns off the question in closeEvent.
void TfrmAcordoExecucao::Cancelar()
{
    FFechando = true;
    reject();
}

// Asks about unsaved changes only on the instalment page, outside a simulation and when something
// was edited. Yes saves, No discards, and anything else keeps the window open.
void TfrmAcordoExecucao::closeEvent(QCloseEvent *evento)
{
    // Two sources are joined: edits noted by this window, dates among them, and values changed by
    // hand as the schedule itself records them.
    const bool edicoes = FAlterado || FAcordo->Vencimentos().AlterouValor();
    if (!FFechando && Pagina() == 2 && !FAcordo->Simulacao() && edicoes) {
        const int resposta = PerguntarAlteracoesNaoSalvas(windowTitle());
        if (resposta == IDialogos::mrSim) {
            Salvar();
            // Salvar returns nothing, so a flag still down means that the save did not go through;
            // the close is then refused and the clerk's work stays on screen.
            if (!FFechando) {
                evento->ignore();
                return;
            }
        } else if (resposta != IDialogos::mrNao) {
            evento->ignore();
            return;
        }
    }
    FFechando = true;
    QDialog::closeEvent(evento);
}

void TfrmAcordoExecucao::done(int resultado)
{
    // The process grid's layout is kept for the next time, however the
    // window closes.
    const QString pasta = QFileInfo(ArquivoLayout()).absolutePath();
    // mkpath also succeeds when the folder already exists, so the notice appears only when it
    // cannot be created.
    if (!QDir().mkpath(pasta))
        Dialogos().Mensagem(QStringLiteral("Salvar Grid"), QStringLiteral("O Programa não pode criar o Diretório:\r\n") + pasta,
                            IDialogos::TIcone::Aviso);
    else
        // The window closes all the same; only the layout is not kept.
        ExecutarAcao(
            this,
            [&] {
                // The grid's own error is replaced by a refusal that has a title and names the
                // folder. Other exceptions go on unchanged to ExecutarAcao.
                try {
                    grdExecucao->SalvarLayout(ArquivoLayout(), QStringLiteral("grdExecucao"));
                } catch (const EKoltErro &) {
                    // The clerk is told which folder could not be written.
                    throw ERecusa(QStringLiteral("Salvar Grid"),
                                  QStringLiteral("Não foi possível gravar no Diretório:\r\n") + pasta);
                }
            },
            QString(), IDialogos::TIcone::Aviso);
    FFechando = true;
    // Called last and on each path, so that the grid still exists when its layout is saved and a
    // failed save does not stop the window from closing.
    QDialog::done(resultado);
}
