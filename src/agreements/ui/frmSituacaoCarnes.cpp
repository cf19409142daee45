/*
 * Builds the window that gathers a carnê filter and previews the matching report. The constructor
 * lays out the widgets, wires the signals, then sets the dates and the situation and loads the
 * agreement types. The index of cbxOpcoes is itself the situation, and cbxOpcoesChange shows the
 * fields that situation uses. Printing has Filtro turn the widgets into a TFiltroSituacaoCarnes,
 * which TrelSituacaoCarnes opens and whose pages go to the preview. The situation tests in
 * cbxOpcoesChange and Filtro must agree, or a hidden field would be read.
 */
#include "frmSituacaoCarnes.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CampoData.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "ImagensPadrao.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "RelatorioLayout.h"
#include "relSituacaoCarnes.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const QString frmsit_Titulo = QStringLiteral("Situação dos Carnês");

// Digit field that starts at 0. The pattern takes at most nine digits, so the largest entry,
// 999999999, still fits an int; it also accepts an empty field, which frmsit_Inteiro deals with.
QLineEdit *frmsit_Numero(QWidget *pai, const QString &nome)
{
    auto *campo = new QLineEdit(QStringLiteral("0"), pai);
    campo->setObjectName(nome);
    campo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), campo));
    return campo;
}

// Qt makes radio buttons with the same parent exclude each other, so a group box per call keeps
// the groups independent. The buttons are appended to botoes in the order of itens and marcado
// indexes that list, so the caller must pass it empty and marcado must lie within itens.
QGroupBox *frmsit_Radios(QWidget *pai, const QString &nome, const QString &titulo, const QStringList &itens, int marcado,
                         QList<QRadioButton *> &botoes)
{
    auto *grupo = new QGroupBox(titulo, pai);
    grupo->setObjectName(nome);
    auto *layout = new QVBoxLayout(grupo);
    for (const QString &item : itens) {
        auto *botao = new QRadioButton(item, grupo);
        layout->addWidget(botao);
        botoes.append(botao);
    }
    botoes.at(marcado)->setChecked(true);
    return grupo;
}

// Position of the checked button in the order the texts were given, or -1 when none is checked.
// The -1 does not reach the enum casts in Filtro, because frmsit_Radios checks one button and a
// click only moves the mark.
int frmsit_Marcado(const QList<QRadioButton *> &botoes)
{
    for (int i = 0; i < botoes.size(); ++i) {
        if (botoes[i]->isChecked())
            return i;
    }
    return -1;
}

// A number typed in a field; an empty or wrong one refused as such unless
// it may count as zero.
int frmsit_Inteiro(const QLineEdit *campo, bool zeroSeInvalido)
{
    bool ok = false;
    const int valor = campo->text().trimmed().toInt(&ok);
    if (ok)
        return valor;
    if (zeroSeInvalido)
        return 0;
    throw EErroConversao(QStringLiteral("\"%1\" não é um valor inteiro válido.").arg(campo->text()));
}

} // namespace

TfrmSituacaoCarnes::TfrmSituacaoCarnes(QWidget *pai)
    : TF_Padrao(frmsit_Titulo, pai)
{
    setObjectName(QStringLiteral("frmSituacaoCarnes"));
    setWindowTitle(frmsit_Titulo);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MontarFiltros());

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    ImgBotao(btnImprimir, 32);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    ImgBotao(btnFechar, 24);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);

    // The connections need the widgets MontarFiltros and the lines above have created; before that
    // the pointers are null.
    connect(cbxOpcoes, &QComboBox::currentIndexChanged, this, [this] { cbxOpcoesChange(); });
    connect(btnTodos, &QPushButton::clicked, this, [this] { MarcarTipos(true); });
    connect(btnNenhum, &QPushButton::clicked, this, [this] { MarcarTipos(false); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnImprimirClick(); }, frmsit_Titulo); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);

    // The period opens on the 30 days up to the server's date: on 31 March it runs from 1 March to
    // 31 March.
    const QDate hoje = ServerToday();
    MostrarDataNoCampo(dedDataBase, hoje);
    MostrarDataNoCampo(dedDataInicial, hoje.addDays(-30));
    MostrarDataNoCampo(dedDataFinal, hoje);
    cbxOpcoes->setCurrentIndex(SituacaoCarnes::Validos);
    // setCurrentIndex signals only when the index changes, and the combo already stands on its
    // first item. This call sets up the panels even if Validos is that item.
    cbxOpcoesChange();
    ExecutarAcao(this, [this] { PreencherTipos(); }, frmsit_Titulo);
    resize(760, 520);
}

// Creates the filter widgets that the constructor connects and fills afterwards. The grid has
// three rows: the filters take the first two columns, and the list of agreement types runs down
// the whole third one.
QWidget *TfrmSituacaoCarnes::MontarFiltros()
{
    auto *painel = new QWidget(this);
    auto *grade = new QGridLayout(painel);

    auto *opcoes = new QFormLayout;
    cbxOpcoes = new QComboBox(painel);
    cbxOpcoes->setObjectName(QStringLiteral("cbxOpcoes"));
    // Items go in by situation number, from 0 to Quantidade - 1, so currentIndex serves as the
    // situation without a lookup. Sorting the combo or putting an entry in front would break that.
    for (int i = 0; i < SituacaoCarnes::Quantidade; ++i)
        cbxOpcoes->addItem(SituacaoCarnes::Item(i));
    opcoes->addRow(QStringLiteral("Listar"), cbxOpcoes);
    mmDescricao = new QPlainTextEdit(painel);
    mmDescricao->setObjectName(QStringLiteral("mmDescricao"));
    mmDescricao->setReadOnly(true);
    mmDescricao->setMaximumHeight(70);
    opcoes->addRow(QStringLiteral("Descrição:"), mmDescricao);
    grade->addLayout(opcoes, 0, 0, 1, 2);

    pnlDataBase = new QGroupBox(painel);
    pnlDataBase->setObjectName(QStringLiteral("pnlDataBase"));
    auto *base = new QFormLayout(pnlDataBase);
    lblDataBase = new QLabel(QStringLiteral("Data Base"), pnlDataBase);
    dedDataBase = NovoCampoDataVazia(pnlDataBase, QStringLiteral("dedDataBase"));
    base->addRow(lblDataBase, dedDataBase);
    lblDiasTolerancia = new QLabel(QStringLiteral("Dias de Tolerância"), pnlDataBase);
    edtDiasTolerancia = frmsit_Numero(pnlDataBase, QStringLiteral("edtDiasTolerancia"));
    base->addRow(lblDiasTolerancia, edtDiasTolerancia);
    lblParcelas = new QLabel(QStringLiteral("Nº Parcelas"), pnlDataBase);
    edParcelas = frmsit_Numero(pnlDataBase, QStringLiteral("edParcelas"));
    base->addRow(lblParcelas, edParcelas);
    grade->addWidget(pnlDataBase, 1, 0);

    pnlPeriodo = new QGroupBox(painel);
    pnlPeriodo->setObjectName(QStringLiteral("pnlPeriodo"));
    auto *periodo = new QFormLayout(pnlPeriodo);
    dedDataInicial = NovoCampoDataVazia(pnlPeriodo, QStringLiteral("dedDataInicial"));
    dedDataFinal = NovoCampoDataVazia(pnlPeriodo, QStringLiteral("dedDataFinal"));
    periodo->addRow(QStringLiteral("Data Inicial"), dedDataInicial);
    periodo->addRow(QStringLiteral("Data Final"), dedDataFinal);
    // Filtro reads the second button as "by payment date", so the order of these two texts
    // matters.
    rdgFiltroData = frmsit_Radios(pnlPeriodo, QStringLiteral("rdgFiltroData"), QStringLiteral("Filtrar por"),
                                  {QStringLiteral("Data de criação"), QStringLiteral("Data de pagamento")}, 0,
                                  rdgFiltroDataItens);
    periodo->addRow(rdgFiltroData);
    grade->addWidget(pnlPeriodo, 1, 1);

    // The button order must follow the values of TFiltroExecucaoCarnes, since Filtro casts the
    // position: the initial mark, "Sem Filtro", is at position 3 and arrives as value 3. A text
    // moved or inserted here needs the same change in the enum.
    grade->addWidget(frmsit_Radios(painel, QStringLiteral("RadioGroup1"), QStringLiteral("Filtro"),
                                   {QStringLiteral("Apenas em Execução"), QStringLiteral("Apenas em Dívida"),
                                    QStringLiteral("Em Dívida e em Execução"), QStringLiteral("Sem Filtro")},
                                   3, RadioGroup1),
                     2, 0);
    // Same tie between position and value, here with TDetalheSituacaoCarnes; the initial mark is
    // position 1, "Cabeçalho do Carnê".
    grade->addWidget(frmsit_Radios(painel, QStringLiteral("RadioGroup2"), QString(),
                                   {QStringLiteral("Somente Sumário"), QStringLiteral("Cabeçalho do Carnê"),
                                    QStringLiteral("Detalhamento de Parcelas")},
                                   1, RadioGroup2),
                     2, 1);

    auto *tipos = new QGroupBox(QStringLiteral("Tipos de acordo"), painel);
    auto *layoutTipos = new QVBoxLayout(tipos);
    grdTipos = new QListWidget(tipos);
    grdTipos->setObjectName(QStringLiteral("grdTipos"));
    layoutTipos->addWidget(grdTipos);
    auto *botoesTipos = new QHBoxLayout;
    btnTodos = new QPushButton(QStringLiteral("Todos"), tipos);
    btnTodos->setObjectName(QStringLiteral("btnTodos"));
    btnNenhum = new QPushButton(QStringLiteral("Nenhum"), tipos);
    btnNenhum->setObjectName(QStringLiteral("btnNenhum"));
    botoesTipos->addWidget(btnTodos);
    botoesTipos->addWidget(btnNenhum);
    botoesTipos->addStretch();
    layoutTipos->addLayout(botoesTipos);
    grade->addWidget(tipos, 0, 2, 3, 1);
    return painel;
}

// Adds one checkable row per agreement type, unticked at first. The row shows only the
// description, so its REFERENCIAL is kept under Qt::UserRole, where Filtro picks it up.
void TfrmSituacaoCarnes::PreencherTipos()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select REFERENCIAL, DESCRICAO from KOLT_TIPO_CARNE order by REFERENCIAL"));
    consulta.Executar();
    while (consulta.Proximo()) {
        // Passing grdTipos to the constructor also appends the item to the list, which then owns
        // it.
        auto *item = new QListWidgetItem(consulta.Valor(1).toString().trimmed(), grdTipos);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, consulta.Valor(0).toInt());
    }
}

void TfrmSituacaoCarnes::MarcarTipos(bool marcar)
{
    for (int i = 0; i < grdTipos->count(); ++i)
        grdTipos->item(i)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
}

// Adapts the window to the chosen situation. Exactly one of the two panels shows, as PorDataBase
// decides, and VencidasAteAData only renames the labels of the base-date fields.
void TfrmSituacaoCarnes::cbxOpcoesChange()
{
    const int situacao = cbxOpcoes->currentIndex();
    const bool base = SituacaoCarnes::PorDataBase(situacao);
    const bool informada = situacao == SituacaoCarnes::VencidasAteAData;
    pnlDataBase->setVisible(base);
    pnlPeriodo->setVisible(!base);
    // EmDia takes no number of instalments; Filtro skips the field for the same situation.
    lblParcelas->setVisible(situacao != SituacaoCarnes::EmDia);
    edParcelas->setVisible(situacao != SituacaoCarnes::EmDia);
    lblDataBase->setText(informada ? QStringLiteral("Data Informada") : QStringLiteral("Data Base"));
    lblDiasTolerancia->setText(informada ? QStringLiteral("Tempo de Tolerância") : QStringLiteral("Dias de Tolerância"));
    // The group sits inside pnlPeriodo, so it appears only while that panel does, whatever is set
    // here.
    rdgFiltroData->setVisible(situacao == SituacaoCarnes::Quitados || situacao == SituacaoCarnes::FeitosOuPagos);
    mmDescricao->setPlainText(SituacaoCarnes::Descricao(situacao));
}

// Base date, tolerance and instalments are read only for the situations of PorDataBase; for the
// others they keep the defaults of TFiltroSituacaoCarnes, so text left in the hidden panel cannot
// raise a conversion error. Dates are passed on unchecked, and btnImprimirClick tests them.
TFiltroSituacaoCarnes TfrmSituacaoCarnes::Filtro() const
{
    TFiltroSituacaoCarnes filtro;
    filtro.Situacao = cbxOpcoes->currentIndex();
    filtro.DataInicial = DataDoCampo(dedDataInicial);
    filtro.DataFinal = DataDoCampo(dedDataFinal);
    if (SituacaoCarnes::PorDataBase(filtro.Situacao)) {
        filtro.DataBase = DataDoCampo(dedDataBase);
        filtro.DiasTolerancia = frmsit_Inteiro(edtDiasTolerancia, false);
        if (filtro.Situacao != SituacaoCarnes::EmDia)
            filtro.Parcelas = frmsit_Inteiro(edParcelas, filtro.Situacao != SituacaoCarnes::EmAtraso);
    }
    filtro.PorPagamento = rdgFiltroDataItens.at(1)->isChecked();
    filtro.Execucao = static_cast<TFiltroExecucaoCarnes>(frmsit_Marcado(RadioGroup1));
    filtro.Detalhe = static_cast<TDetalheSituacaoCarnes>(frmsit_Marcado(RadioGroup2));
    // Collects the REFERENCIAL of the ticked rows in list order: ticks on the rows holding 2 and 5
    // give 2, 5. With no tick the list gets nothing added.
    for (int i = 0; i < grdTipos->count(); ++i) {
        if (grdTipos->item(i)->checkState() == Qt::Checked)
            filtro.Tipos.append(grdTipos->item(i)->data(Qt::UserRole).toInt());
    }
    return filtro;
}

// Runs inside the ExecutarAcao of the button's connection, so the exceptions thrown here and in
// Filtro leave through it. The two plain warnings return instead and keep the window as it was.
void TfrmSituacaoCarnes::btnImprimirClick()
{
    // isVisibleTo tells whether the panel would show along with the window, so the test does not
    // depend on the window being on screen. Base-date situations hide the panel and skip the
    // comparison; equal dates pass as a period of one day.
    if (pnlPeriodo->isVisibleTo(this) && DataDoCampo(dedDataFinal) < DataDoCampo(dedDataInicial)) {
        Dialogos().Mensagem(QStringLiteral("Imprimir"), QStringLiteral("Data inicial não pode ser maior do que a data final."),
                            IDialogos::TIcone::Aviso);
        dedDataInicial->setFocus();
        return;
    }
    const TFiltroSituacaoCarnes filtro = Filtro();
    if (SituacaoCarnes::PorDataBase(filtro.Situacao) && !filtro.DataBase.isValid())
        throw EKoltErro(QStringLiteral("Informe a data base."));
    if (!SituacaoCarnes::PorDataBase(filtro.Situacao) && (!filtro.DataInicial.isValid() || !filtro.DataFinal.isValid()))
        throw EKoltErro(QStringLiteral("Informe a data inicial e a data final."));
    TrelSituacaoCarnes relatorio(filtro);
    // Abrir has to succeed before pages are prepared; false means the filter found nothing to
    // print.
    if (!relatorio.Abrir()) {
        Dialogos().Mensagem(QStringLiteral("Atenção!"), QStringLiteral("Não há dados para impressão com o filtro selecionado!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
}
