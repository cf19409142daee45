/*
 * Builds the modal dialog that narrows a batch inscription, checks the choices and leaves them in
 * public fields for the caller. Picking a module drives the rest: EscolherModulo shows the groups
 * that fit it and refills competence years, tributes, base years and open books, and the books
 * decide whether the filter button is enabled. The Ajustar methods only show, enable or label
 * controls after a choice changes. Confirmar validates and publishes the result, so Filtro is to
 * be read after it has accepted. Competences are handled as a year followed by "00".
 */
#include "F_Filtra_Carne_PorLote.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CampoData.h"
#include "DM_Geral.h"
#include "Dialogos.h"
#include "FuncoesDatas.h"
#include "ImagensPadrao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
namespace filtracarne {

QDateEdit *NovaData(QWidget *pai, const QString &nome)
{
    auto *campo = new QDateEdit(pai);
    campo->setObjectName(nome);
    PrepararCampoDataVazia(campo);
    MostrarDataNoCampo(campo, ServerToday());
    return campo;
}

// The distinct first four characters of a column, newest first.
QStringList Anos(const QString &sql, const QString &modulo)
{
    // The competences carry more than the year, so 202400 and 202401 both shrink to 2024, which is
    // kept once.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    if (!modulo.isEmpty())
        consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Executar();
    QStringList anos;
    while (consulta.Proximo()) {
        const QString ano = consulta.Valor(0).toString().left(4);
        if (!ano.isEmpty() && !anos.contains(ano))
            anos.append(ano);
    }
    // Four digit years have equal length, so ordering them as text orders them as numbers: 2024,
    // 2023, 2019.
    std::sort(anos.begin(), anos.end(), std::greater<QString>());
    return anos;
}

// Only the comparison is trimmed: "A " gives "Aberto", while a code outside the list comes back
// exactly as it was stored.
const QString StatusTexto(const QString &status)
{
    // The two lists are matched by position, so a new code needs its text at the same index.
    static const QStringList codigos = {QStringLiteral("A"), QStringLiteral("F"), QStringLiteral("B"), QStringLiteral("I")};
    static const QStringList textos = {QStringLiteral("Aberto"), QStringLiteral("Finalizado"), QStringLiteral("Bloqueado"),
                                       QStringLiteral("Impresso")};
    const int i = codigos.indexOf(status.trimmed());
    return i >= 0 ? textos.at(i) : status;
}

} // namespace filtracarne
} // namespace

// Creates the groups, then the starting state, then the connections. As the connections come last,
// nothing set before them reaches a handler of this dialog, and the three Ajustar calls near the
// end do that work once by hand.
TF_Filtra_Carne_PorLote::TF_Filtra_Carne_PorLote(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("F_Filtra_Carne_PorLote"));
    setWindowTitle(QStringLiteral("Filtrar Carnês em Lote"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    auto *topo = new QFormLayout;
    CB_TipoLancamento = new QComboBox(this);
    CB_TipoLancamento->setObjectName(QStringLiteral("CB_TipoLancamento"));
    CB_TipoLancamento->addItems({QStringLiteral("BLQ"), QStringLiteral("DAV"), QStringLiteral("IPTU"), QStringLiteral("PONF"),
                                 QStringLiteral("WEXL"), QStringLiteral("ZOC")});
    CB_TipoLancamento->setCurrentIndex(-1);
    topo->addRow(QStringLiteral("Lançamento da Origem:"), CB_TipoLancamento);
    layout->addLayout(topo);

    grpPara = new QGroupBox(QStringLiteral("Para:"), this);
    auto *para = new QHBoxLayout(grpPara);
    rbDividaAtiva = new QRadioButton(QStringLiteral("Dívida Ativa"), grpPara);
    rbCobrancaAmigavel = new QRadioButton(QStringLiteral("Cobrança Amigável"), grpPara);
    rbDividaAtiva->setChecked(true);
    para->addWidget(rbDividaAtiva);
    para->addWidget(rbCobrancaAmigavel);
    layout->addWidget(grpPara);

    grpPeriodo = new QGroupBox(QStringLiteral("Por:"), this);
    auto *periodo = new QFormLayout(grpPeriodo);
    auto *opcoes = new QHBoxLayout;
    rbCompetencia = new QRadioButton(QStringLiteral("Competência"), grpPeriodo);
    rbDataLancamento = new QRadioButton(QStringLiteral("Data de Lançamento do Carnê"), grpPeriodo);
    rbCompetencia->setChecked(true);
    opcoes->addWidget(rbCompetencia);
    opcoes->addWidget(rbDataLancamento);
    periodo->addRow(opcoes);
    CBO_Comp = new QComboBox(grpPeriodo);
    CBO_Comp->setObjectName(QStringLiteral("CBO_Comp"));
    periodo->addRow(QStringLiteral("Competência:"), CBO_Comp);
    CBO_AnoBase = new QComboBox(grpPeriodo);
    CBO_AnoBase->setObjectName(QStringLiteral("CBO_AnoBase"));
    lbAnoBase = new QLabel(QStringLiteral("Ano Base:"), grpPeriodo);
    periodo->addRow(lbAnoBase, CBO_AnoBase);
    deInicial = filtracarne::NovaData(grpPeriodo, QStringLiteral("deInicial"));
    deFinal = filtracarne::NovaData(grpPeriodo, QStringLiteral("deFinal"));
    periodo->addRow(QStringLiteral("Data Inicial:"), deInicial);
    periodo->addRow(QStringLiteral("Data Final:"), deFinal);
    layout->addWidget(grpPeriodo);

    grpParcelas = new QGroupBox(this);
    auto *parcelas = new QFormLayout(grpParcelas);
    cb_parcelas = new QComboBox(grpParcelas);
    cb_parcelas->setObjectName(QStringLiteral("cb_parcelas"));
    // Filtro hands the combo's index on as the mode and AjustarParcelas compares it with
    // ModoInscricaoLote, so the items must keep the order of those constants.
    cb_parcelas->addItems({QStringLiteral("Todas parcelas"), QStringLiteral("Parcelas vencidas"), QStringLiteral("Carnê Vencido")});
    cb_parcelas->setCurrentIndex(ModoInscricaoLote::CarneVencido);
    lbInscrever = new QLabel(grpParcelas);
    parcelas->addRow(lbInscrever, cb_parcelas);
    auto *vencidas = new QHBoxLayout;
    rbVencidasAte = new QRadioButton(QStringLiteral("Vencidas até"), grpParcelas);
    rdbIntervalo = new QRadioButton(QStringLiteral("Vencidas entre"), grpParcelas);
    rdbIntervalo->setObjectName(QStringLiteral("rdbIntervalo"));
    rbVencidasAte->setChecked(true);
    vencidas->addWidget(rbVencidasAte);
    vencidas->addWidget(rdbIntervalo);
    parcelas->addRow(vencidas);
    dtpVencidasAPartir = filtracarne::NovaData(grpParcelas, QStringLiteral("dtpVencidasAPartir"));
    dtpVencidasAPartir->setToolTip(QStringLiteral("Parcelas vencidas à partir de"));
    lbVencidasAPartir = new QLabel(QStringLiteral("Vencidas à partir:"), grpParcelas);
    parcelas->addRow(lbVencidasAPartir, dtpVencidasAPartir);
    DE_Vencidas = filtracarne::NovaData(grpParcelas, QStringLiteral("DE_Vencidas"));
    parcelas->addRow(QStringLiteral("Vencidas até:"), DE_Vencidas);
    DE_DataInscDA = filtracarne::NovaData(grpParcelas, QStringLiteral("DE_DataInscDA"));
    lbDataInsc = new QLabel(grpParcelas);
    parcelas->addRow(lbDataInsc, DE_DataInscDA);
    layout->addWidget(grpParcelas);

    grpMultas = new QGroupBox(QStringLiteral("Filtro de multas"), this);
    auto *multas = new QFormLayout(grpMultas);
    DateEdit1 = filtracarne::NovaData(grpMultas, QStringLiteral("DateEdit1"));
    DateEdit3 = filtracarne::NovaData(grpMultas, QStringLiteral("DateEdit3"));
    DateEdit2 = filtracarne::NovaData(grpMultas, QStringLiteral("DateEdit2"));
    multas->addRow(QStringLiteral("Data da Infração Inicial:"), DateEdit1);
    multas->addRow(QStringLiteral("Data da Infração Final:"), DateEdit3);
    multas->addRow(QStringLiteral("Inscrição na Divida:"), DateEdit2);
    grpMultas->setVisible(false);
    layout->addWidget(grpMultas);

    chkTributos = new QCheckBox(QStringLiteral("Tributos"), this);
    chkTributos->setChecked(true);
    lstTributos = new QListWidget(this);
    lstTributos->setObjectName(QStringLiteral("lstTributos"));
    lstTributos->setEnabled(false);
    lstTributos->setMaximumHeight(90);
    layout->addWidget(chkTributos);
    layout->addWidget(lstTributos);

    grLivros = new QTableWidget(0, 4, this);
    grLivros->setObjectName(QStringLiteral("grLivros"));
    grLivros->setHorizontalHeaderLabels({QStringLiteral("Livro"), QStringLiteral("Ano"), QStringLiteral("Situação"),
                                         QStringLiteral("Descrição")});
    grLivros->setSelectionBehavior(QAbstractItemView::SelectRows);
    grLivros->setSelectionMode(QAbstractItemView::SingleSelection);
    grLivros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grLivros->horizontalHeader()->setStretchLastSection(true);
    grLivros->setMaximumHeight(130);
    layout->addWidget(grLivros);

    layout->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BT_Ok = new QPushButton(QStringLiteral("&Filtrar"), this);
    BT_Ok->setObjectName(QStringLiteral("BT_Ok"));
    BT_Cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BT_Cancelar->setObjectName(QStringLiteral("BT_Cancelar"));
    ImgBotao(BT_Ok, 42);
    ImgBotao(BT_Cancelar, 10);
    BT_Ok->setEnabled(false);
    botoes->addWidget(BT_Ok);
    botoes->addWidget(BT_Cancelar);
    layout->addLayout(botoes);

    // The configured destination decides whether the clerk may choose: the group shows only for
    // the optional setting. A fixed friendly collection still checks its radio, because
    // AjustarDestino reads that button for the titles and the books.
    NUMLIVOB = DestinoInscricaoLote::Ler();
    grpPara->setVisible(NUMLIVOB == DestinoInscricaoLote::Opcional);
    if (NUMLIVOB == DestinoInscricaoLote::CobrancaAmigavel)
        rbCobrancaAmigavel->setChecked(true);
    grpPeriodo->setEnabled(false);
    AjustarDestino();
    AjustarParcelas();
    AjustarPeriodo();

    connect(CB_TipoLancamento, &QComboBox::currentTextChanged, this, &TF_Filtra_Carne_PorLote::EscolherModulo);
    connect(rbCobrancaAmigavel, &QRadioButton::toggled, this, &TF_Filtra_Carne_PorLote::AjustarDestino);
    connect(rbCompetencia, &QRadioButton::toggled, this, &TF_Filtra_Carne_PorLote::AjustarPeriodo);
    connect(cb_parcelas, &QComboBox::currentIndexChanged, this, [this] {
        rbVencidasAte->setChecked(true);
        AjustarParcelas();
    });
    // The interval opens with its start equal to its end: with 10/05 in DE_Vencidas it covers that
    // one day until the clerk moves the start back.
    connect(rdbIntervalo, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            MostrarDataNoCampo(dtpVencidasAPartir, DataDoCampo(DE_Vencidas));
        AjustarParcelas();
    });
    // Tributes and base years depend on the competence. EscolherModulo blocks this signal while it
    // refills the combo and calls the same three loaders itself.
    connect(CBO_Comp, &QComboBox::currentIndexChanged, this, [this] {
        CarregarTributos();
        CarregarAnosBase();
        CarregarLivros();
    });
    connect(chkTributos, &QCheckBox::toggled, lstTributos, [this](bool todos) { lstTributos->setEnabled(!todos); });
    connect(BT_Ok, &QPushButton::clicked, this, &TF_Filtra_Carne_PorLote::Confirmar);
    // Esc also rejects the dialog but leaves Abandonar as it was, so the caller has to look at the
    // result of exec() as well.
    connect(BT_Cancelar, &QPushButton::clicked, this, [this] {
        Abandonar = true;
        reject();
    });
    resize(560, 640);
}

// TipoLancamento is set first and the competence combo filled next, because the loaders at the end
// read both. The radios are set anew for each module, so going from ZOC to IPTU returns to the
// competence.
void TF_Filtra_Carne_PorLote::EscolherModulo(const QString &modulo)
{
    TipoLancamento = modulo;
    const bool multas = modulo == QLatin1String("WEXL");
    const bool semAnoBase = modulo == QLatin1String("ZOC") || modulo == QLatin1String("BLQ");
    grpPeriodo->setEnabled(!modulo.isEmpty());
    grpPeriodo->setVisible(!multas);
    grpParcelas->setVisible(!multas);
    grpMultas->setVisible(multas);
    lbAnoBase->setVisible(!semAnoBase);
    CBO_AnoBase->setVisible(!semAnoBase);
    if (semAnoBase) {
        // ZOC may go by competence or by launch date and starts with the latter; BLQ shows neither
        // the radios nor the competence combo, so it stays on the launch date.
        rbDataLancamento->setChecked(true);
        rbCompetencia->setVisible(modulo == QLatin1String("ZOC"));
        rbDataLancamento->setVisible(modulo == QLatin1String("ZOC"));
        CBO_Comp->setVisible(modulo == QLatin1String("ZOC"));
    } else {
        rbCompetencia->setVisible(true);
        rbDataLancamento->setVisible(true);
        CBO_Comp->setVisible(true);
        rbCompetencia->setChecked(true);
    }
    // The competence years: "Todas" then the module's, newest first.
    const QSignalBlocker bloqueio(CBO_Comp);
    // Without the blocker, clearing and refilling would fire currentIndexChanged and run the
    // loaders on a half filled combo. It holds to the end of the method, and the explicit calls
    // below load each list once.
    CBO_Comp->clear();
    CBO_Comp->addItem(QStringLiteral("Todas"));
    if (!multas)
        CBO_Comp->addItems(filtracarne::Anos(
            QStringLiteral("select distinct COMPETENCIA from UVE_COMPETENCIAS where MODULO = :MODULO"), modulo));
    // Index 0 is "Todas" and 1 the newest year. DAV, WEXL and a module without years stay on
    // "Todas"; IPTU with 2023 and 2024 starts on 2024.
    CBO_Comp->setCurrentIndex(modulo == QLatin1String("DAV") || multas || CBO_Comp->count() == 1 ? 0 : 1);
    CarregarTributos();
    CarregarAnosBase();
    CarregarLivros();
    AjustarPeriodo();
}

void TF_Filtra_Carne_PorLote::CarregarTributos()
{
    lstTributos->clear();
    const QString ano = CBO_Comp->currentIndex() > 0 ? CBO_Comp->currentText() + QStringLiteral("00") : QString();
    for (const QString &tributo : TributosDoModulo(TipoLancamento, ano)) {
        auto *item = new QListWidgetItem(tributo, lstTributos);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TF_Filtra_Carne_PorLote::CarregarAnosBase()
{
    CBO_AnoBase->clear();
    CBO_AnoBase->addItem(QStringLiteral("Todos"));
    if (TipoLancamento == QLatin1String("DAV") || TipoLancamento == QLatin1String("WEXL"))
        return;
    QString sql = QStringLiteral("select distinct COMPETENCIA_BASE from IPTU_CARNES");
    QStringList anos;
    // With a competence chosen, only the base years of its carnês are offered, 2024 being looked
    // up as 202400. Otherwise the years of the whole table come through Anos.
    if (CBO_Comp->currentIndex() > 0) {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(sql + QStringLiteral(" where COMPETENCIA = :COMPETENCIA"));
        consulta.Vincular(QStringLiteral("COMPETENCIA"), CBO_Comp->currentText() + QStringLiteral("00"));
        consulta.Executar();
        while (consulta.Proximo())
            if (const QString ano = consulta.Valor(0).toString().left(4); !ano.isEmpty() && !anos.contains(ano))
                anos.append(ano);
        std::sort(anos.begin(), anos.end(), std::greater<QString>());
    } else {
        anos = filtracarne::Anos(sql, QString());
    }
    CBO_AnoBase->addItems(anos);
    CBO_AnoBase->setCurrentIndex(anos.isEmpty() ? 0 : 1);
}

// Row i of the grid is element i of FLivros, and Confirmar relies on that to find the chosen book,
// so the grid must not be sorted on its own. A reload puts the selection back on the first book.
void TF_Filtra_Carne_PorLote::CarregarLivros()
{
    FLivros = LivrosAbertosDoModulo(xTipoLivro, TipoLancamento);
    grLivros->setRowCount(FLivros.size());
    for (int i = 0; i < FLivros.size(); ++i) {
        const TLivroAberto &l = FLivros.at(i);
        grLivros->setItem(i, 0, new QTableWidgetItem(QString::number(l.Livro)));
        grLivros->setItem(i, 1, new QTableWidgetItem(QString::number(l.Ano)));
        grLivros->setItem(i, 2, new QTableWidgetItem(filtracarne::StatusTexto(l.Status)));
        grLivros->setItem(i, 3, new QTableWidgetItem(l.Descricao.trimmed()));
    }
    if (!FLivros.isEmpty())
        grLivros->selectRow(0);
    // Friendly collection too needs an open book of the module.
    BT_Ok->setEnabled(!FLivros.isEmpty());
}

// Hides the books for friendly collection but keeps them loaded: Confirmar still publishes one,
// which the caller has to disregard in that case.
void TF_Filtra_Carne_PorLote::AjustarDestino()
{
    const bool amigavel = rbCobrancaAmigavel->isChecked();
    grpParcelas->setTitle(amigavel ? QStringLiteral("Filtro de parcelas a serem enviadas para cobrança amigável")
                                   : QStringLiteral("Filtro de parcelas a serem inscritas em livro da dívida ativa"));
    lbInscrever->setText(amigavel ? QStringLiteral("Enviar para cobrança:") : QStringLiteral("Inscrever em dívida:"));
    lbDataInsc->setText(amigavel ? QStringLiteral("Envio na Cobrança:") : QStringLiteral("Inscrição na Dívida:"));
    grLivros->setVisible(!amigavel);
}

void TF_Filtra_Carne_PorLote::AjustarParcelas()
{
    const int modo = cb_parcelas->currentIndex();
    // The mode of all instalments has no due limit; Confirmar passes this enabled state on as
    // VencimentoHabilitado.
    DE_Vencidas->setEnabled(modo != ModoInscricaoLote::TodasParcelas);
    rdbIntervalo->setVisible(modo == ModoInscricaoLote::ParcelasVencidas);
    rbVencidasAte->setVisible(modo == ModoInscricaoLote::ParcelasVencidas);
    dtpVencidasAPartir->setVisible(modo == ModoInscricaoLote::ParcelasVencidas && rdbIntervalo->isChecked());
    // The constructor calls this before the dialog is on screen, when isVisible() is false for its
    // children. isVisibleTo(this) tells instead whether the date would show once the dialog does,
    // and the label follows it.
    lbVencidasAPartir->setVisible(dtpVencidasAPartir->isVisibleTo(this));
}

// Competence and launch dates exclude each other. The disabled side keeps its values and Filtro
// still copies the dates; PorDataLancamento tells which side was chosen.
void TF_Filtra_Carne_PorLote::AjustarPeriodo()
{
    const bool competencia = rbCompetencia->isChecked();
    CBO_Comp->setEnabled(competencia);
    CBO_AnoBase->setEnabled(competencia);
    deInicial->setEnabled(!competencia);
    deFinal->setEnabled(!competencia);
}

// The radio counts only when the destination is optional; a fixed setting wins over whatever it
// shows.
bool TF_Filtra_Carne_PorLote::CobrancaAmigavel() const
{
    return NUMLIVOB == DestinoInscricaoLote::CobrancaAmigavel
           || (NUMLIVOB == DestinoInscricaoLote::Opcional && rbCobrancaAmigavel->isChecked());
}

// WEXL has its own inscription field in the fines group, since the instalment group with
// DE_DataInscDA is hidden for it.
QDate TF_Filtra_Carne_PorLote::DataInscricao() const
{
    return DataDoCampo(TipoLancamento == QLatin1String("WEXL") ? DateEdit2 : DE_DataInscDA);
}

// The numbers of the fields don't follow their roles: DateEdit1 is the start, DateEdit3 the end
// and DateEdit2 the inscription date.
QDate TF_Filtra_Carne_PorLote::InfracaoInicial() const
{
    return DataDoCampo(DateEdit1);
}

QDate TF_Filtra_Carne_PorLote::InfracaoFinal() const
{
    return DataDoCampo(DateEdit3);
}

// Tributos is filled by Confirmar, so a filter taken before it has accepted lacks the clerk's
// present choice of tributes.
TFiltroCarnesLote TF_Filtra_Carne_PorLote::Filtro() const
{
    TFiltroCarnesLote f;
    f.Modulo = TipoLancamento;
    f.Modo = cb_parcelas->currentIndex();
    f.PorDataLancamento = rbDataLancamento->isChecked();
    f.DataVencimento = DataDoCampo(DE_Vencidas);
    // The start date is copied in every case; this flag, true only for overdue instalments with
    // the interval radio checked, says whether it counts.
    f.IntervaloVencimento = f.Modo == ModoInscricaoLote::ParcelasVencidas && rdbIntervalo->isChecked();
    f.InicioVencimento = DataDoCampo(dtpVencidasAPartir);
    f.DataInicial = DataDoCampo(deInicial);
    f.DataFinal = DataDoCampo(deFinal);
    if (CBO_Comp->currentIndex() > 0)
        f.Competencia = CBO_Comp->currentText() + QStringLiteral("00");
    if (CBO_AnoBase->currentIndex() > 0)
        f.CompetenciaBase = CBO_AnoBase->currentText() + QStringLiteral("00");
    f.Tributos = Tributos;
    return f;
}

// ConfirmarSelecaoLote judges the raw choices and answers with a warning or with the tributes to
// use. A warning keeps the dialog open and leaves tributes, book and table as they were; without
// one they are published and the dialog accepts.
void TF_Filtra_Carne_PorLote::Confirmar()
{
    TEscolhaSelecaoLote escolha;
    escolha.Multas = TipoLancamento == QLatin1String("WEXL");
    escolha.VencimentoHabilitado = DE_Vencidas->isEnabled();
    escolha.Vencimento = DataDoCampo(DE_Vencidas);
    escolha.Inscricao = DataDoCampo(DE_DataInscDA);
    escolha.DataInicial = DataDoCampo(deInicial);
    escolha.DataFinal = DataDoCampo(deFinal);
    escolha.TodosTributos = chkTributos->isChecked();
    for (int i = 0; i < lstTributos->count(); ++i)
        if (lstTributos->item(i)->checkState() == Qt::Checked)
            escolha.TributosMarcados.append(lstTributos->item(i)->text());
    const TConfirmacaoSelecaoLote r = ConfirmarSelecaoLote(escolha);
    if (!r.Aviso.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"), r.Aviso, IDialogos::TIcone::Aviso);
        // The field to focus is found by the beginning of the warning's text, so rewording that
        // message means changing this test too.
        if (r.Aviso.startsWith(QStringLiteral("A data de vencimento")))
            DE_Vencidas->setFocus();
        return;
    }
    Tributos = r.Tributos;
    // currentRow() is -1 without a current row, and then the first book is taken. The size check
    // leaves LivroSelecionado as it was when there is no book.
    const int linha = grLivros->currentRow() >= 0 ? grLivros->currentRow() : 0;
    if (linha < FLivros.size()) {
        LivroSelecionado = FLivros.at(linha).Referencial;
        DescricaoLivro = FLivros.at(linha).Titulo();
    }
    Tabela = TipoLancamento + QStringLiteral("_Carnes");
    Abandonar = false;
    accept();
}

#include "moc_F_Filtra_Carne_PorLote.cpp"
