/*
 * Lists the payment guides of an instalment or of a debt, shows the details of the selected one
 * and runs the actions on it. FrameOn and FrameOnDivida give the context to FGuias, then
 * MostrarModo picks the columns and detail grid for it and AbrirGuias loads the list. AbrirGuias
 * fills FLista and the rows of FGuiasDados in the same order, so a dataset row number is also an
 * index into FLista. AbrirDetalhes then fills the detail datasets of the current guide and ends in
 * AjustarBotoes, which sets the buttons from that guide and the loaded rows. After an action the
 * list is loaded again by guide number, because a reload replaces the entries of FLista.
 */
#include "Frame_GuiasQuitacao.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesTexto.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "ImprimirGuiaQuita.h"
#include "Info.h"
#include "ManutGuia.h"
#include "Parametros.h"
#include "ParametrosPagamentos.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace {

const QString frameguias_Atencao = QStringLiteral("Atenção!!!");

// Indexed by a payment's status, from 0 (Importado) to 5 (Estornado), so the order must not
// change. AbrirDetalhes reads it with value(), which gives an empty text for a status outside that
// range.
const QStringList frameguias_StatusMovimento = {QStringLiteral("Importado"), QStringLiteral("Baixado"),
                                                QStringLiteral("Irregular"), QStringLiteral("Cancelado"),
                                                QStringLiteral("Restituido"), QStringLiteral("Estornado")};

// A status with no entry in vt_Status_Carne is shown as its number instead of failing: -1 becomes
// "-1".
QString frameguias_StatusGuia(int status)
{
    return status >= 0 && status < vt_Status_Carne.Count() ? vt_Status_Carne.Texto(status) : QString::number(status);
}

// Text colour of a guide's status.
QColor frameguias_Cor(int status)
{
    // The cases are raw status numbers and must keep step with the order of vt_Status_Carne.
    // Statuses without a case, such as 0 and 8, are drawn in black.
    switch (status) {
    case 1: case 2: case 3: return QColor(0x80, 0x00, 0x80);
    case 4: case 5: return Qt::blue;
    case 6: case 7: return Qt::gray;
    case 9: return QColor(0x00, 0xFF, 0xFF);
    case 10: return QColor(0x00, 0x80, 0x00);
    case 11: return Qt::red;
    case 12: return QColor(0x80, 0x80, 0x00);
    default: return Qt::black;
    }
}

// Defines a dataset's columns from a table of name, type, label and visibility, and then creates
// its storage. The names given here are the ones DefinirValor and IndiceCampo use later, so a
// renamed field must be changed in those calls too.
void frameguias_Campos(TConjuntoDados &dados, const QList<std::tuple<const char *, QMetaType::Type, const char *, bool>> &campos)
{
    // Labels carry accented letters and are read as UTF-8; reading them as Latin-1 would garble
    // "Número". Field names are plain ASCII, for which Latin-1 is enough.
    for (const auto &[nome, tipo, rotulo, visivel] : campos) {
        TCampo campo = NovoCampo(QString::fromLatin1(nome), tipo, QString::fromUtf8(rotulo), visivel);
        // Every Double field gets the two-decimal money format, so a Double that is not an amount
        // would need a way out of this rule.
        if (tipo == QMetaType::Double)
            campo.FormatoExibicao = QStringLiteral(",0.00");
        dados.AdicionarCampo(campo);
    }
    // Comes after the loop, once all the fields have been added.
    dados.CriarDados();
}

// "Dados da Baixa": the value paid and the payment date, preset with the
// guide's value and the session's date; nullopt when not confirmed.
std::optional<std::pair<double, QDate>> frameguias_DadosBaixa(QWidget *pai, double valorGuia)
{
    QDialog dialogo(pai);
    dialogo.setObjectName(QStringLiteral("frmDadosBaixa"));
    dialogo.setWindowTitle(QStringLiteral("Dados da Baixa"));
    dialogo.setFixedSize(265, 125);
    auto *valor = new QDoubleSpinBox(&dialogo);
    valor->setObjectName(QStringLiteral("edValorPago"));
    valor->setDecimals(2);
    // The range must be set before the value: a QDoubleSpinBox starts with a maximum of 99.99, so
    // a guide of 150.00 would otherwise be cut to 99.99. With this range a negative value would be
    // raised to 0.
    valor->setRange(0, 999999999.99);
    valor->setGroupSeparatorShown(true);
    valor->setValue(valorGuia);
    auto *data = new QDateTimeEdit(&dialogo);
    data->setObjectName(QStringLiteral("edDataPagamento"));
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    PrepararCampoDataVazia(data);
    MostrarDataNoCampo(data, ServerToday());
    auto *confirmar = new QPushButton(QStringLiteral("&Confirmar"), &dialogo);
    auto *cancelar = new QPushButton(QStringLiteral("C&ancelar"), &dialogo);
    auto *formulario = new QFormLayout(&dialogo);
    formulario->addRow(QStringLiteral("Valor Pago  "), valor);
    formulario->addRow(QStringLiteral("Data Pagamento  "), data);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(confirmar);
    botoes->addWidget(cancelar);
    formulario->addRow(botoes);
    // The dialog closes as accepted only when ConfirmarDataDigitada agrees; otherwise it stays
    // open with what was typed. Capturing the locals by reference works because exec() runs the
    // dialog before this function returns.
    QObject::connect(confirmar, &QPushButton::clicked, &dialogo, [&] {
        if (ConfirmarDataDigitada(data))
            dialogo.accept();
    });
    QObject::connect(cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    // Closing the window or pressing Esc also ends as rejected, so those count as not confirmed,
    // like the cancel button.
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return std::make_pair(valor->value(), DataDoCampo(data));
}

} // namespace

// Builds the four datasets before the grids, since each grid takes its dataset as model. The frame
// owns the datasets through its members, while the widgets belong to their Qt parents. No guide is
// loaded here; that waits for FrameOn or FrameOnDivida.
TFrame_GuiasQuitacao::TFrame_GuiasQuitacao(QWidget *pai)
    : QWidget(pai)
    , FGuiasDados(std::make_unique<TConjuntoDados>(QStringLiteral("QU_GuiaQ")))
    , FParcelas(std::make_unique<TConjuntoDados>(QStringLiteral("QU_ParcGuia")))
    , FPagamentos(std::make_unique<TConjuntoDados>(QStringLiteral("QU_Movimento2")))
    , FDividas(std::make_unique<TConjuntoDados>(QStringLiteral("QU_DividasGuia")))
{
    setObjectName(QStringLiteral("Frame_GuiasQuitacao"));
    // REF_CARNE and STATUS are text although the guide holds numbers: the first may read
    // "Multiplos" and the second shows the status description. Code that needs the number must
    // take it from FLista.
    frameguias_Campos(*FGuiasDados, {{"REFERENCIAL", QMetaType::Int, "Número da Guia", true},
                                     {"REF_CARNE", QMetaType::QString, "Termo de Acordo", true},
                                     {"VENCIMENTO", QMetaType::QDate, "Vencimento", true},
                                     {"VALOR", QMetaType::Double, "Valor", true},
                                     {"VALOR_PAGO", QMetaType::Double, "Valor Pago", true},
                                     {"DTPAGTO", QMetaType::QDate, "Data de Pagamento", true},
                                     {"STATUS", QMetaType::QString, "Status", true},
                                     {"MODULO", QMetaType::QString, "Modulo", true},
                                     {"DATA_CRIACAO", QMetaType::QDate, "Data de Criação", true},
                                     {"DT_CALCULO", QMetaType::QDate, "Data de Cálculo", true},
                                     {"USUARIO", QMetaType::QString, "Usuario", true},
                                     {"RESPONSAVEL_GUIA", QMetaType::QString, "Responsável", true}});
    frameguias_Campos(*FParcelas, {{"REF_CARNE", QMetaType::Int, "Carnê", true},
                                   {"PARCELA", QMetaType::Int, "Nº", true},
                                   {"VALOR", QMetaType::Double, "Valor", true},
                                   {"REF_ORIGEM", QMetaType::Int, "Ref. Parcela", false},
                                   {"REFERENCIAL", QMetaType::Int, "Ref. Parc. Det.", false}});
    // REF_MOVIMENTO is hidden from the user but needed: btn_Restituir2Click reads from it the
    // movement of the selected payment.
    frameguias_Campos(*FPagamentos, {{"DATA_PAGTO", QMetaType::QDate, "Data de Pagamento", true},
                                     {"VALOR_PAGO", QMetaType::Double, "Valor Pago", true},
                                     {"STATUS", QMetaType::QString, "Status", true},
                                     {"REF_MOVIMENTO", QMetaType::Int, "Movimento", false}});
    frameguias_Campos(*FDividas, {{"REFERENCIAL", QMetaType::Int, "Referencial", true},
                                  {"TIPO", QMetaType::Int, "Tipo", true},
                                  {"REF_ORIGEM", QMetaType::Int, "Ref. Carnê", true},
                                  {"VALOR", QMetaType::Double, "Valor", true},
                                  {"CORRECAO", QMetaType::Double, "Correção", true},
                                  {"MULTA", QMetaType::Double, "Multa", true},
                                  {"JUROS", QMetaType::Double, "Juros", true},
                                  {"ANO_BASE", QMetaType::QString, "ANO_BASE", true},
                                  {"MODULO", QMetaType::QString, "Módulo", false}});

    auto *titulo = new QLabel(QStringLiteral("Guias de Quitação Geradas"), this);
    QFont fonte = titulo->font();
    fonte.setBold(true);
    titulo->setFont(fonte);
    DBG_GuiasQuitacao = new TGradeKolt(this);
    DBG_GuiasQuitacao->setObjectName(QStringLiteral("DBG_GuiasQuitacao"));
    DBG_GuiasQuitacao->setModel(FGuiasDados.get());
    DBG_GuiasQuitacao->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG_GuiasQuitacao->setSelectionMode(QAbstractItemView::SingleSelection);
    DBG_GuiasQuitacao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBG_GuiasQuitacao->DefinirResumos({{QStringLiteral("REFERENCIAL"), TTipoResumo::Contagem, QString(), true, false},
                                       {QStringLiteral("VALOR"), TTipoResumo::Soma, QStringLiteral(",0.00"), true, false}});
    // The cell holds only the description, so the colour comes from the numeric status in FLista
    // at the same row. The bounds check leaves the default style for a row that has no guide in
    // the list.
    DBG_GuiasQuitacao->DefinirRegraCelula(QStringLiteral("STATUS"), [this](int linha) {
        TEstiloCelula estilo;
        if (linha >= 0 && linha < FLista.size()) {
            estilo.Texto = frameguias_Cor(FLista.at(linha).Status);
            estilo.Negrito = true;
        }
        return estilo;
    });
    // The parameter is read once, when the frame is built, so a later change reaches only frames
    // created afterwards. The same flag decides whether the column is shown and whether the user
    // may customise it.
    const bool responsavel = TParametrosPagamentos::Ler().ResponsavelGuia;
    DBG_GuiasQuitacao->setColumnHidden(FGuiasDados->IndiceCampo(QStringLiteral("RESPONSAVEL_GUIA")), !responsavel);
    DBG_GuiasQuitacao->DefinirPersonalizavel(FGuiasDados->IndiceCampo(QStringLiteral("RESPONSAVEL_GUIA")), responsavel);

    DBG_ParcGuia = new TGradeKolt(this);
    DBG_ParcGuia->setObjectName(QStringLiteral("DBG_ParcGuia"));
    DBG_ParcGuia->setModel(FParcelas.get());
    DBG_ParcGuia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Instalments are grouped by carnê because a guide can cover instalments of several;
    // AbrirDetalhes expands the groups after each load.
    DBG_ParcGuia->DefinirAgrupamento({{QStringLiteral("REF_CARNE"), false}});
    DBG_DividasGuia = new TGradeKolt(this);
    DBG_DividasGuia->setObjectName(QStringLiteral("DBG_DividasGuia"));
    DBG_DividasGuia->setModel(FDividas.get());
    DBG_DividasGuia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBG_DividasGuia->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG_DividasGuia->setVisible(false);

    lblPagamentos = new QLabel(this);
    DBG_Pagamentos = new TGradeKolt(this);
    DBG_Pagamentos->setObjectName(QStringLiteral("DBG_Pagamentos"));
    DBG_Pagamentos->setModel(FPagamentos.get());
    DBG_Pagamentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG_Pagamentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    btn_Restituir2 = new QPushButton(QStringLiteral("Restituir"), this);
    btnBaixar = new QPushButton(QStringLiteral("&Baixar"), this);

    btnImprimir = new QToolButton(this);
    btnImprimir->setText(QStringLiteral("Imprimir"));
    btnImprimir->setToolTip(QStringLiteral("Opções para Impressão"));
    // The button has no click action of its own: pressing it opens the menu at once, and the
    // printing starts from the menu's entries.
    btnImprimir->setPopupMode(QToolButton::InstantPopup);
    btnImprimir->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto *menu = new QMenu(btnImprimir);
    connect(menu->addAction(QStringLiteral("Boleto")), &QAction::triggered, this, &TFrame_GuiasQuitacao::Boleto1Click);
    connect(menu->addAction(QStringLiteral("Dados da Guia")), &QAction::triggered, this, &TFrame_GuiasQuitacao::DadosGuiaClick);
    // setMenu does not take ownership of the menu; it is freed with the button because the button
    // was given as its parent.
    btnImprimir->setMenu(menu);
    Btn_Cancelar = new QPushButton(QStringLiteral("Cancelar Guia"), this);
    Btn_Cancelar->setToolTip(QStringLiteral("Cancelar Guias Vencidas"));
    btnReativar = new QPushButton(QStringLiteral("Reativar Guia"), this);
    chkCanceladas = new QCheckBox(QStringLiteral("Exibir Guias Canceladas"), this);
    chkGuiasCarne = new QCheckBox(QStringLiteral("Exibir Guias do Carnê"), this);
    ImgBotao(btnImprimir, 32);
    ImgBotao(Btn_Cancelar, 24);

    auto *pagamentos = new QWidget(this);
    auto *layoutPagamentos = new QVBoxLayout(pagamentos);
    layoutPagamentos->setContentsMargins(0, 0, 0, 0);
    layoutPagamentos->addWidget(lblPagamentos);
    layoutPagamentos->addWidget(DBG_Pagamentos, 1);
    auto *botoesPagamento = new QHBoxLayout;
    botoesPagamento->addWidget(btn_Restituir2);
    botoesPagamento->addWidget(btnBaixar);
    layoutPagamentos->addLayout(botoesPagamento);
    auto *inferior = new QSplitter(Qt::Horizontal, this);
    auto *parcelas = new QWidget(this);
    auto *layoutParcelas = new QVBoxLayout(parcelas);
    layoutParcelas->setContentsMargins(0, 0, 0, 0);
    lblDetalhes = new QLabel(QStringLiteral("Parcelas da Guia"), parcelas);
    layoutParcelas->addWidget(lblDetalhes);
    layoutParcelas->addWidget(DBG_ParcGuia, 1);
    // Both detail grids sit in the same layout with the same stretch. MostrarModo shows just one
    // of them, and since a hidden widget takes no room, the visible one fills the space.
    layoutParcelas->addWidget(DBG_DividasGuia, 1);
    inferior->addWidget(parcelas);
    inferior->addWidget(pagamentos);
    auto *barra = new QHBoxLayout;
    for (QWidget *controle : std::initializer_list<QWidget *>{btnImprimir, Btn_Cancelar, btnReativar, chkCanceladas, chkGuiasCarne})
        barra->addWidget(controle);
    barra->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(DBG_GuiasQuitacao, 2);
    layout->addWidget(inferior, 1);
    layout->addLayout(barra);

    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would be to the old one and would not fire.
    connect(DBG_GuiasQuitacao->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrame_GuiasQuitacao::DBG_GuiasQuitacaoChangeNodeEx);
    connect(Btn_Cancelar, &QPushButton::clicked, this, &TFrame_GuiasQuitacao::Btn_CancelarClick);
    connect(btnReativar, &QPushButton::clicked, this, &TFrame_GuiasQuitacao::btnReativarClick);
    connect(btn_Restituir2, &QPushButton::clicked, this, &TFrame_GuiasQuitacao::btn_Restituir2Click);
    connect(btnBaixar, &QPushButton::clicked, this, &TFrame_GuiasQuitacao::btnBaixarClick);
    // Passing 0 asks for no particular guide, so changing a filter puts the selection back on the
    // first row.
    connect(chkCanceladas, &QCheckBox::toggled, this, [this] { ExecutarAcao(this, [this] { AbrirGuias(0); }); });
    connect(chkGuiasCarne, &QCheckBox::toggled, this, [this] { ExecutarAcao(this, [this] { AbrirGuias(0); }); });
    // Sets a consistent initial state. FLista is still empty, so AjustarBotoes disables the guide
    // actions until a list is loaded.
    MostrarModo();
    AjustarBotoes();
}

// Defined here because the header only forward-declares TConjuntoDados, and unique_ptr needs the
// complete type to delete the datasets.
TFrame_GuiasQuitacao::~TFrame_GuiasQuitacao() = default;

// FGuias takes the new context first because MostrarModo and the loading both read DaDivida from
// it. Called in another order, the panel would be laid out for the previous context. An exception
// from the load is not handled here and goes to the caller.
void TFrame_GuiasQuitacao::FrameOn(int refParcela, bool gerencia, bool divida)
{
    FGuias.FrameOn(refParcela, gerencia, divida);
    MostrarModo();
    AbrirGuias(0);
}

// A debt's guides list the guide's debts instead of its instalments, have
// no carnê to widen to and are not reactivated here.
void TFrame_GuiasQuitacao::MostrarModo()
{
    const bool daDivida = FGuias.DaDivida;
    // A debt has no carnê filter, so a tick left from an instalment must not reach the query. If
    // the box was ticked, clearing it emits toggled and already loads the list once; the caller
    // then loads it again.
    if (daDivida)
        chkGuiasCarne->setChecked(false);
    chkGuiasCarne->setVisible(!daDivida);
    btnReativar->setVisible(!daDivida);
    DBG_ParcGuia->setVisible(!daDivida);
    DBG_DividasGuia->setVisible(daDivida);
    lblDetalhes->setText(daDivida ? QStringLiteral("Dívidas da Guia") : QStringLiteral("Parcelas da Guia"));
    // A debt's guides show what was paid and when instead of the
    // calculation date.
    DBG_GuiasQuitacao->setColumnHidden(FGuiasDados->IndiceCampo(QStringLiteral("VALOR_PAGO")), !daDivida);
    DBG_GuiasQuitacao->setColumnHidden(FGuiasDados->IndiceCampo(QStringLiteral("DTPAGTO")), !daDivida);
    DBG_GuiasQuitacao->setColumnHidden(FGuiasDados->IndiceCampo(QStringLiteral("DT_CALCULO")), daDivida);
}

// Same order as FrameOn, for the same reason: context, layout, then list.
void TFrame_GuiasQuitacao::FrameOnDivida(int divida, bool gerencia)
{
    FGuias.FrameOnDivida(divida, gerencia);
    MostrarModo();
    AbrirGuias(0);
}

// The pointer goes into FLista and is valid only until AbrirGuias assigns a new list. Code that
// needs the guide after a reload keeps its number, not the pointer. Null means there is no current
// row or no guide for it.
const TGuiaParcela *TFrame_GuiasQuitacao::Atual() const
{
    const int linha = FGuiasDados->Linha();
    return linha >= 0 && linha < FLista.size() ? &FLista.at(linha) : nullptr;
}

// Callers treat zero or less as nothing selected and return without acting.
int TFrame_GuiasQuitacao::GuiaAtual() const
{
    const TGuiaParcela *guia = Atual();
    return guia ? guia->Referencial : 0;
}

// The guides again with the filters as they stand, on the guide given
// (0: the first).
void TFrame_GuiasQuitacao::AbrirGuias(int manter)
{
    // From here on, pointers obtained earlier from Atual() are invalid. The rows below are then
    // rebuilt in the order of the new list, which keeps row and index matched.
    FLista = FGuias.Guias(chkGuiasCarne->isChecked(), chkCanceladas->isChecked());
    FGuiasDados->Esvaziar();
    // Stays 0 when the guide asked for is not in the new list. With guides 1200, 1350 and 1500,
    // keeping 1350 gives row 1, while keeping 1400, which is absent, gives row 0.
    int linhaMantida = 0;
    for (int i = 0; i < FLista.size(); ++i) {
        const TGuiaParcela &guia = FLista.at(i);
        if (guia.Referencial == manter)
            linhaMantida = i;
        FGuiasDados->Adicionar();
        FGuiasDados->DefinirValor(QStringLiteral("REFERENCIAL"), guia.Referencial);
        // A RefCarne of -1 marks a guide that covers more than one carnê, so a word is shown in
        // place of the number.
        FGuiasDados->DefinirValor(QStringLiteral("REF_CARNE"),
                                  guia.RefCarne == -1 ? QStringLiteral("Multiplos") : QString::number(guia.RefCarne));
        FGuiasDados->DefinirValor(QStringLiteral("VENCIMENTO"), guia.Vencimento);
        FGuiasDados->DefinirValor(QStringLiteral("VALOR"), guia.Valor);
        FGuiasDados->DefinirValor(QStringLiteral("VALOR_PAGO"), guia.ValorPago);
        FGuiasDados->DefinirValor(QStringLiteral("DTPAGTO"), guia.DataPagamento);
        FGuiasDados->DefinirValor(QStringLiteral("STATUS"), frameguias_StatusGuia(guia.Status));
        FGuiasDados->DefinirValor(QStringLiteral("MODULO"), guia.Modulo);
        // The column is a date, so the time of creation is dropped.
        FGuiasDados->DefinirValor(QStringLiteral("DATA_CRIACAO"), guia.DataCriacao.date());
        FGuiasDados->DefinirValor(QStringLiteral("DT_CALCULO"), guia.DataCalculo);
        FGuiasDados->DefinirValor(QStringLiteral("USUARIO"), guia.Usuario);
        FGuiasDados->DefinirValor(QStringLiteral("RESPONSAVEL_GUIA"), guia.Responsavel);
        FGuiasDados->Gravar();
    }
    // An empty list has no row to go to, so the positioning is skipped; AbrirDetalhes still runs
    // and clears the details of the previous guide.
    if (!FLista.isEmpty()) {
        // Both moves are needed: Atual() reads the dataset's position, while the highlighted row
        // belongs to the grid.
        FGuiasDados->IrPara(linhaMantida);
        DBG_GuiasQuitacao->IrParaLinhaOrigem(linhaMantida);
    }
    // Called directly because the grid's row-change signal cannot be counted on here, for instance
    // when the list comes back empty.
    AbrirDetalhes();
}

void TFrame_GuiasQuitacao::DBG_GuiasQuitacaoChangeNodeEx()
{
    // The grid's position is taken as a row of the dataset, not as the place on screen, since only
    // the dataset row matches FLista. The dataset is moved only when it is elsewhere, and before
    // AbrirDetalhes, which reads its position through Atual().
    const int linha = DBG_GuiasQuitacao->LinhaAtualOrigem();
    if (linha >= 0 && linha != FGuiasDados->Linha())
        FGuiasDados->IrPara(linha);
    ExecutarAcao(this, [this] { AbrirDetalhes(); });
}

// Refills the detail datasets for the current guide. The mode chooses the source: a debt's guide
// loads its debts, another guide its instalments and payments.
void TFrame_GuiasQuitacao::AbrirDetalhes()
{
    // All three are emptied whatever the mode, so nothing of the previous guide or mode remains
    // when there is no current guide. In debt mode the payments therefore stay empty, as only the
    // other branch fills them.
    FParcelas->Esvaziar();
    FPagamentos->Esvaziar();
    FDividas->Esvaziar();
    const TGuiaParcela *guia = Atual();
    if (guia && FGuias.DaDivida) {
        for (const TDividaDaGuia &divida : TGuiasQuitacaoParcela::DividasDaGuia(guia->Referencial)) {
            FDividas->Adicionar();
            FDividas->DefinirValor(QStringLiteral("REFERENCIAL"), divida.Referencial);
            FDividas->DefinirValor(QStringLiteral("TIPO"), divida.Tipo);
            FDividas->DefinirValor(QStringLiteral("REF_ORIGEM"), divida.RefOrigem);
            FDividas->DefinirValor(QStringLiteral("VALOR"), divida.Valor);
            FDividas->DefinirValor(QStringLiteral("CORRECAO"), divida.Correcao);
            FDividas->DefinirValor(QStringLiteral("MULTA"), divida.Multa);
            FDividas->DefinirValor(QStringLiteral("JUROS"), divida.Juros);
            FDividas->DefinirValor(QStringLiteral("ANO_BASE"), divida.AnoBase);
            FDividas->DefinirValor(QStringLiteral("MODULO"), divida.Modulo);
            FDividas->Gravar();
        }
    } else if (guia) {
        for (const TParcelaDaGuia &parcela : TGuiasQuitacaoParcela::ParcelasDaGuia(guia->Referencial)) {
            FParcelas->Adicionar();
            FParcelas->DefinirValor(QStringLiteral("REF_CARNE"), parcela.RefCarne);
            FParcelas->DefinirValor(QStringLiteral("PARCELA"), parcela.Parcela);
            FParcelas->DefinirValor(QStringLiteral("VALOR"), parcela.Valor);
            FParcelas->DefinirValor(QStringLiteral("REF_ORIGEM"), parcela.RefOrigem);
            // In this dataset REFERENCIAL is the reference of the instalment's detail, not the
            // guide number that the same name holds in FGuiasDados.
            FParcelas->DefinirValor(QStringLiteral("REFERENCIAL"), parcela.RefDetalhe);
            FParcelas->Gravar();
        }
        for (const TPagamentoGuia &pagamento : TGuiasQuitacaoParcela::PagamentosDaGuia(guia->Referencial)) {
            FPagamentos->Adicionar();
            FPagamentos->DefinirValor(QStringLiteral("DATA_PAGTO"), pagamento.DataPagamento);
            FPagamentos->DefinirValor(QStringLiteral("VALOR_PAGO"), pagamento.ValorPago);
            FPagamentos->DefinirValor(QStringLiteral("STATUS"), frameguias_StatusMovimento.value(pagamento.Status));
            FPagamentos->DefinirValor(QStringLiteral("REF_MOVIMENTO"), pagamento.RefMovimento);
            FPagamentos->Gravar();
        }
    }
    // The rows were just replaced, so the carnê groups are opened again to show the instalments
    // without a click.
    DBG_ParcGuia->ExpandirTudo();
    lblPagamentos->setText(QStringLiteral("Pagamentos da Dívida Selecionada\n")
                           + (guia ? QString::number(guia->Referencial) + QStringLiteral("  -  ")
                                         + guia->Vencimento.toString(QStringLiteral("dd/MM/yyyy"))
                                   : QString()));
    // Must stay last: whether restitution is allowed depends on the number of detail rows loaded
    // above.
    AjustarBotoes();
}

// Decides each button from the current guide and the rules in FGuias. It queries the detail
// datasets as they stand, so it has to run after they are filled.
void TFrame_GuiasQuitacao::AjustarBotoes()
{
    const TGuiaParcela *guia = Atual();
    // The -1 is only a placeholder: each test below checks the guide first, so the rules are not
    // asked about a status that does not exist.
    const int status = guia ? guia->Status : -1;
    Btn_Cancelar->setEnabled(guia && FGuias.PodeCancelar(status));
    btnReativar->setEnabled(guia && FGuias.PodeReativar(status));
    btnBaixar->setEnabled(guia && FGuias.PodeBaixar());
    btn_Restituir2->setEnabled(guia && FGuias.PodeRestituir(status, DetalhesDaGuia() > 0));
    btnImprimir->setEnabled(guia != nullptr);
}

// Counts the rows already loaded in the grid of the current mode, so it costs no new query.
int TFrame_GuiasQuitacao::DetalhesDaGuia() const
{
    return FGuias.DaDivida ? FDividas->rowCount() : FParcelas->rowCount();
}

void TFrame_GuiasQuitacao::Btn_CancelarClick()
{
    const int guia = GuiaAtual();
    if (guia <= 0 || !Dialogos().Pergunta(frameguias_Atencao, QStringLiteral("Deseja Realmente Cancelar Esta Guia de Quitação?")))
        return;
    // An exception from CancelarGuia leaves the lambda before the success message, so the message
    // is shown only after the call has returned.
    ExecutarAcao(this, [&] {
        FGuias.CancelarGuia(guia);
        Dialogos().Mensagem(QStringLiteral("Feito!"), QStringLiteral("Guia Cancelada com Sucesso!"), IDialogos::TIcone::Informacao);
    });
    // If the filters no longer return this guide, for example because cancelled ones are not
    // shown, the selection falls to the first row.
    ExecutarAcao(this, [&] { AbrirGuias(guia); });
}

void TFrame_GuiasQuitacao::btnReativarClick()
{
    const int guia = GuiaAtual();
    if (guia <= 0
        || !Dialogos().Pergunta(frameguias_Atencao, QStringLiteral("Deseja Realmente Reativar esta Guia de Quitação Cancelada?")))
        return;
    ExecutarAcao(this, [&] {
        FGuias.ReativarGuia(guia);
        Dialogos().Mensagem(QStringLiteral("Feito!"), QStringLiteral("Guia Reativada com Sucesso!"), IDialogos::TIcone::Informacao);
    });
    // Loads by number so that the guide is selected again with its new status, and the buttons are
    // worked out from it.
    ExecutarAcao(this, [&] { AbrirGuias(guia); });
}

void TFrame_GuiasQuitacao::btn_Restituir2Click()
{
    const int guia = GuiaAtual();
    if (guia <= 0)
        return;
    // The payment is optional: with no row selected the movement is 0, and FGuias.Restituir is
    // still called and decides what to do. The row is a dataset row, which is why it can index
    // FPagamentos directly, and EditRole asks for the stored value, not the display text.
    const int linha = DBG_Pagamentos->LinhaAtualOrigem();
    const int movimento =
        linha >= 0 ? FPagamentos->data(FPagamentos->index(linha, FPagamentos->IndiceCampo(QStringLiteral("REF_MOVIMENTO"))),
                                       Qt::EditRole)
                         .toInt()
                   : 0;
    ExecutarAcao(this, [&] {
        // A false result ends the action quietly, with no message and no reload.
        if (!FGuias.Restituir(guia, movimento))
            return;
        Dialogos().Mensagem(QStringLiteral("Restituido"), QStringLiteral("A restituição da Guia foi efetuada com sucesso."),
                            IDialogos::TIcone::Informacao);
        AbrirGuias(guia);
        // Must follow AbrirGuias, whose last step recalculates the buttons and could enable this
        // one again. It stays disabled until the buttons are next recalculated, such as on a
        // change of row.
        btn_Restituir2->setEnabled(false);
    });
}

// The guide's manual posting with the value and date of "Dados da Baixa".
void TFrame_GuiasQuitacao::btnBaixarClick()
{
    const TGuiaParcela *guia = Atual();
    if (!guia)
        return;
    // A debt's guide has its own posting through FGuias; the rest of this method uses TManutGuia
    // and is for instalment guides.
    if (FGuias.DaDivida) {
        BaixarGuiaDivida(*guia);
        return;
    }
    const std::optional<std::pair<double, QDate>> baixa = frameguias_DadosBaixa(window(), guia->Valor);
    if (!baixa)
        return;
    // The number and the description are copied so that the posting and the reload do not depend
    // on guia, which points into FLista.
    const int numero = guia->Referencial;
    const QString tipo = guia->DescricaoTributo;
    ExecutarAcao(this, [&] {
        TManutGuia manutencao;
        manutencao.Referencial = numero;
        // The flag comes from an access right whose name starts with the current module, so the
        // same user may have it in one module and not in another. It must be set before Acao, like
        // the other fields.
        manutencao.BaixaPosDivida = Acessos().Conferir(Info.Modulo + QStringLiteral("_GERE_CPGADI"));
        manutencao.TipoGuia = tipo;
        manutencao.ValorPago = baixa->first;
        manutencao.DataPagamento = baixa->second;
        const TResultadoAcaoGuia resultado = manutencao.Acao(TAcaoGuia::agBaixaManual);
        // Each warning is shown in its own message, before the result. An empty result text means
        // there is nothing to announce, so no final message appears.
        for (const QString &aviso : resultado.Avisos)
            Dialogos().Mensagem(QStringLiteral("Atenção"), aviso, IDialogos::TIcone::Aviso);
        if (!resultado.Texto.isEmpty())
            Dialogos().Mensagem(resultado.Titulo, resultado.Texto, IDialogos::TIcone::Informacao);
    });
    ExecutarAcao(this, [&] { AbrirGuias(numero); });
}

// A guide of the register's debt: refused at once when already posted,
// paid or cancelled; the posting and its error are shown.
void TFrame_GuiasQuitacao::BaixarGuiaDivida(const TGuiaParcela &guia)
{
    const QString titulo = QStringLiteral("Baixar Guia");
    // Tested before the dialog opens, so the user does not type data for nothing: status 3 goes
    // on, status 4 and above stops here. The comparison relies on the numeric order of the
    // statuses.
    if (guia.Status >= 4) {
        Dialogos().Mensagem(titulo, QStringLiteral("Não é possível baixar guia com o status atual!"), IDialogos::TIcone::Aviso);
        return;
    }
    // The parameter refers to an entry of FLista, which the reload at the end replaces, so the
    // number is kept apart.
    const int numero = guia.Referencial;
    const std::optional<std::pair<double, QDate>> baixa = frameguias_DadosBaixa(window(), guia.Valor);
    if (!baixa)
        return;
    ExecutarAcao(this, [&] {
        // The success message depends on the returned value; on false nothing is shown here, and
        // the list is still loaded again below.
        if (FGuias.BaixarGuiaDivida(numero, baixa->first, baixa->second))
            Dialogos().Mensagem(titulo, QStringLiteral("Baixa concluída com sucesso!"), IDialogos::TIcone::Informacao);
    });
    ExecutarAcao(this, [&] { AbrirGuias(numero); });
}

void TFrame_GuiasQuitacao::Boleto1Click()
{
    const int guia = GuiaAtual();
    if (guia <= 0)
        return;
    // A debt's guide prints on the layouts of debt guides.
    ExecutarAcao(this, [&] { ImprimirGuiaQuita(guia, FGuias.DaDivida ? 7 : 8); });
    ExecutarAcao(this, [&] { AbrirGuias(guia); });
}

void TFrame_GuiasQuitacao::DadosGuiaClick()
{
    const TGuiaParcela *guia = Atual();
    if (!guia)
        return;
    // The debt layout uses a single space between the title's items, the instalment layout a wider
    // gap.
    const QString separador = FGuias.DaDivida ? QStringLiteral(" ") : QStringLiteral("     ");
    // Each arg call fills the lowest marker left, so the calls must follow the order %1 to %5. %6
    // is the separator and appears three times, all replaced at once. The last call fills %5 and
    // %6 together, so the status text is not searched for markers. For guide 1500 of carnê 320 the
    // title starts "Guia de Quitação: 1500", with "Ref. do Carnê: 320" on the next line.
    const QString titulo =
        QStringLiteral("Guia de Quitação: %1\nRef. do Carnê: %2%6Data de Vencimento: %3%6Valor: %4%6Status da Guia: %5")
            .arg(guia->Referencial)
            .arg(guia->RefCarne)
            .arg(guia->Vencimento.toString(QStringLiteral("dd/MM/yyyy")))
            .arg(ValorEmTexto(guia->Valor))
            .arg(frameguias_StatusGuia(guia->Status), separador);
    // Taken before the reload below, which invalidates guia.
    const int numero = guia->Referencial;
    // The register's tab prints its guides; the frame the guide's instalments.
    TGradeKolt &grade = FGuias.DaDivida ? *DBG_GuiasQuitacao : *DBG_ParcGuia;
    ExecutarAcao(this, [&] { PrintGrid(grade, titulo, QString(), true, 0); });
    ExecutarAcao(this, [&] { AbrirGuias(numero); });
}
