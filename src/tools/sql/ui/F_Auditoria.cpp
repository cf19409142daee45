/*
 * Shows the audit lines that match the panel's filter and can watch for new ones on a timer.
 * BT_FiltrarClick is the centre: it loads TB_Auditoria, then keeps the filter used and a mark of
 * the lines listed. Monitoring starts only after such a load; each tick asks whether lines beyond
 * the mark exist and, if so, runs the filter again. Timer1 being active is what counts as
 * monitoring, so the buttons are adjusted after it starts or stops. Slots that use the database
 * run through ExecutarAcao.
 */
#include "F_Auditoria.h"

#include "AcaoJanela.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "DM_Geral.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "MenuGrade.h"
#include "frmVisualizarRelatorio.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPushButton *faud_Botao(QWidget *dono, const QString &nome, const QString &texto, const QString &dica)
{
    auto *botao = new QPushButton(texto, dono);
    botao->setObjectName(nome);
    botao->setToolTip(dica);
    return botao;
}

QDateEdit *faud_Data(QWidget *dono, const QString &nome, const QString &dica)
{
    auto *data = new QDateEdit(dono);
    data->setObjectName(nome);
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    data->setCalendarPopup(true);
    data->setToolTip(dica);
    return data;
}

} // namespace

TF_Auditoria::TF_Auditoria(QWidget *pai)
    : TF_Padrao(QStringLiteral("Auditoria dos Sistemas"), pai)
{
    setObjectName(QStringLiteral("F_Auditoria"));
    setMinimumSize(750, 320);

    TB_Auditoria = new TConjuntoDados(QStringLiteral("TB_Auditoria"), this);
    // One row per column of the list: field name, title, type and width. A width of 0 also means
    // hidden, which holds only for REFERENCIAL.
    const struct {
        const char16_t *Nome;
        const char16_t *Rotulo;
        QMetaType::Type Tipo;
        int Largura;
    } colunas[] = {
        {u"DATA_OCORRENCIA", u"Data", QMetaType::QDateTime, 19},   {u"MODULO", u"Módulo", QMetaType::QString, 6},
        {u"NOME", u"Usuário", QMetaType::QString, 15},             {u"NOME_COMPUTADOR", u"Computador", QMetaType::QString, 15},
        {u"ID_ESTABELECIMENTO", u"Id. Estab.", QMetaType::Int, 8}, {u"OCORRENCIA", u"Ocorrência", QMetaType::QString, 40},
        {u"REFERENCIAL", u"Número", QMetaType::LongLong, 0},
    };
    for (const auto &coluna : colunas) {
        TCampo campo;
        campo.Nome = QString::fromUtf16(coluna.Nome);
        campo.Rotulo = QString::fromUtf16(coluna.Rotulo);
        campo.Tipo = coluna.Tipo;
        campo.Largura = coluna.Largura;
        campo.SomenteLeitura = true;
        // The number tells the monitor which lines the list holds; not shown.
        campo.Visivel = coluna.Largura > 0;
        TB_Auditoria->AdicionarCampo(campo);
    }
    dxDBGrid1 = new TGradeKolt(this);
    dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
    // Together with SomenteLeitura on the fields, this keeps the audit lines from being edited in
    // the grid.
    dxDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dxDBGrid1->setModel(TB_Auditoria);
    PadronizadxGrid(dxDBGrid1);
    // The grid shows the lines by user (the lines of one user in the list's
    // order); a click on a title sorts by that column.
    dxDBGrid1->DefinirColunasOrdenadas({{QStringLiteral("NOME"), false}});

    Label1 = new QLabel(QStringLiteral("Seleção de Registros "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont negrito = Label1->font();
    negrito.setBold(true);
    Label1->setFont(negrito);

    RxDBLookupCombo1 = new QComboBox(this);
    RxDBLookupCombo1->setObjectName(QStringLiteral("RxDBLookupCombo1"));
    RxDBLookupCombo1->setToolTip(QStringLiteral("Informe o usuário que sofrerá a auditoria"));
    RxDBLookupCombo2 = new QComboBox(this);
    RxDBLookupCombo2->setObjectName(QStringLiteral("RxDBLookupCombo2"));
    RxDBLookupCombo2->setToolTip(QStringLiteral("Informe o módulo que sofrerá a auditoria"));
    DateEdit1 = faud_Data(this, QStringLiteral("DateEdit1"), QStringLiteral("Informe a data inicial do período para auditoria"));
    DateEdit2 = faud_Data(this, QStringLiteral("DateEdit2"), QStringLiteral("Informe a data final do período para auditoria"));
    Edit_ocorrencia = new QLineEdit(this);
    Edit_ocorrencia->setObjectName(QStringLiteral("Edit_ocorrencia"));
    Edit_ocorrencia->setToolTip(QStringLiteral("Informe a ocorrência da auditoria"));
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(1, 120);
    // Set before the signal is connected, so SpinEdit1Change does not run for it. The timer's
    // interval below is therefore set by hand and must agree: 5 seconds here, 5000 milliseconds
    // there.
    SpinEdit1->setValue(5);

    BT_Filtrar = faud_Botao(this, QStringLiteral("BT_Filtrar"), QStringLiteral("Fil&trar"), QStringLiteral("Ativa auditoria pela seleção"));
    BT_Imprimir = faud_Botao(this, QStringLiteral("BT_Imprimir"), QStringLiteral("&Imprimir"), QStringLiteral("Imprime os dados da auditoria"));
    BT_Excluir = faud_Botao(this, QStringLiteral("BT_Excluir"), QStringLiteral("&Excluir"), QString());
    BT_Excluir->setEnabled(false);
    BT_Monitorar = faud_Botao(this, QStringLiteral("BT_Monitorar"), QStringLiteral("&Monitorar"), QStringLiteral("Ativa a monitoração on-line"));
    BT_Sair = faud_Botao(this, QStringLiteral("BT_Sair"), QStringLiteral("&Fechar"), QStringLiteral("Fecha a auditoria dos sistemas"));
    ImgBotao(BT_Filtrar, 25);
    ImgBotao(BT_Imprimir, 32);
    ImgBotao(BT_Excluir, 22);
    ImgBotao(BT_Monitorar, 56);
    ImgBotao(BT_Sair, 24);

    Timer1 = new QTimer(this);
    Timer1->setInterval(5000);

    auto *campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Usuário:"), this), 0, 0);
    campos->addWidget(RxDBLookupCombo1, 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Módulo:"), this), 0, 2);
    campos->addWidget(RxDBLookupCombo2, 0, 3);
    campos->addWidget(new QLabel(QStringLiteral("Período:"), this), 1, 0);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(DateEdit1);
    periodo->addWidget(new QLabel(QStringLiteral("a"), this));
    periodo->addWidget(DateEdit2);
    periodo->addStretch();
    campos->addLayout(periodo, 1, 1);
    campos->addWidget(new QLabel(QStringLiteral("Monitoração em Segundos:"), this), 1, 2);
    campos->addWidget(SpinEdit1, 1, 3);
    campos->addWidget(new QLabel(QStringLiteral("Ocorrência:"), this), 2, 0);
    // Spans three columns, so the text field is as wide as the two choices above it with the label
    // between them.
    campos->addWidget(Edit_ocorrencia, 2, 1, 1, 3);
    campos->setColumnStretch(1, 1);
    campos->setColumnStretch(3, 1);

    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {BT_Filtrar, BT_Imprimir, BT_Excluir, BT_Monitorar})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(BT_Sair);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dxDBGrid1, 1);
    layout->addWidget(Label1);
    layout->addLayout(campos);
    layout->addLayout(botoes);

    // Database errors are shown and the window goes on.
    const auto protegido = [this](auto acao) {
        // The method pointer is captured by copy because the connections outlive the constructor.
        // A result is dropped here: the bool of BT_FiltrarClick matters only to the code that
        // calls it directly.
        return [this, acao] {
            ExecutarAcao(this, [&] {
                (this->*acao)();
            });
        };
    };
    connect(BT_Filtrar, &QPushButton::clicked, this, protegido(&TF_Auditoria::BT_FiltrarClick));
    connect(BT_Imprimir, &QPushButton::clicked, this, protegido(&TF_Auditoria::BT_ImprimirClick));
    connect(BT_Monitorar, &QPushButton::clicked, this, protegido(&TF_Auditoria::BT_MonitorarClick));
    connect(BT_Sair, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
    // Connected without the wrapper: Timer1Timer calls ExecutarAcao itself, since it has work to
    // do after the action ends.
    connect(Timer1, &QTimer::timeout, this, &TF_Auditoria::Timer1Timer);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TF_Auditoria::SpinEdit1Change);
    connect(DateEdit1, &QDateEdit::editingFinished, this, &TF_Auditoria::DateEdit1AcceptDate);
    connect(DateEdit2, &QDateEdit::editingFinished, this, &TF_Auditoria::DateEdit2AcceptDate);

    // The period ends on the server's date, not the workstation's. addMonths keeps to valid days:
    // one month before 31 March is the last day of February.
    const QDate hoje = ServerNow().date();
    DateEdit1->setDate(hoje.addMonths(-1));
    DateEdit2->setDate(hoje);
    // Runs outside ExecutarAcao, so an error while the choices are read leaves the constructor.
    CarregarEscolhas();
    resize(900, 520);
}

void TF_Auditoria::CarregarEscolhas()
{
    // The blank first item stands for "no choice". FiltroDoPainel relies on it being index 0 in
    // both boxes.
    RxDBLookupCombo1->addItem(QString());
    TConsulta usuarios(AliasPadrao);
    usuarios.Preparar(QStringLiteral("select CODIGO_USUARIO, NOME from UVE_USUARIOS order by NOME"));
    usuarios.Executar();
    while (usuarios.Proximo()) {
        FUsuarios.append({usuarios.Valor(0).toInt(), usuarios.Valor(1).toString()});
        // The code travels as the item's data, so the filter does not depend on the name shown,
        // and two users of the same name stay apart.
        RxDBLookupCombo1->addItem(usuarios.Valor(1).toString(), usuarios.Valor(0));
    }

    RxDBLookupCombo2->addItem(QString());
    // A module without a name is shown by its code; the data is the code in either case.
    for (const auto &[modulo, nome] : ModulosAuditaveis(AliasPadrao, Info.Codigo_Usuario, Info.SysAdmin))
        RxDBLookupCombo2->addItem(nome.isEmpty() ? modulo : nome, modulo);
    const int atual = RxDBLookupCombo2->findData(Info.Modulo);
    // findData gives -1 when the session's module is not among those offered; the blank item is
    // chosen then, which means no module condition from this box.
    RxDBLookupCombo2->setCurrentIndex(atual > 0 ? atual : 0);
}

// Only collects what the panel holds and checks nothing. AbrirAuditoria may refuse the filter with
// ERecusa, which BT_FiltrarClick handles.
TFiltroAuditoria TF_Auditoria::FiltroDoPainel() const
{
    TFiltroAuditoria filtro;
    filtro.Inicio = DateEdit1->date();
    filtro.Fim = DateEdit2->date();
    // Index 0 is the blank item and an empty box gives -1; in both cases TemUsuario is not set
    // here. The flag, and not the code's value, says whether a user was chosen.
    if (RxDBLookupCombo1->currentIndex() > 0) {
        filtro.TemUsuario = true;
        filtro.Usuario = RxDBLookupCombo1->currentData().toInt();
    }
    filtro.Modulo = RxDBLookupCombo2->currentIndex() > 0 ? RxDBLookupCombo2->currentData().toString() : QString();
    filtro.Texto = Edit_ocorrencia->text();
    return filtro;
}

// The timer is the only record of the monitoring state, so there is no second flag to keep in step
// with it.
bool TF_Auditoria::Monitorando() const
{
    return Timer1->isActive();
}

// Returns false only when the filter is refused with ERecusa. Other errors pass through to the
// caller's ExecutarAcao, so code after a direct call does not run then.
bool TF_Auditoria::BT_FiltrarClick()
{
    const TFiltroAuditoria filtro = FiltroDoPainel();
    try {
        AbrirAuditoria(*TB_Auditoria, AliasPadrao, filtro);
    } catch (const ERecusa &recusa) {
        // Nothing listed: the caller stops too (monitoring ends).
        Dialogos().Mensagem(recusa.Titulo(), recusa.Mensagem(), IDialogos::TIcone::Aviso);
        return false;
    }
    // Reached only when the list was loaded. Filter and mark must change together: the tick looks
    // for new lines under exactly the conditions that produced the list shown.
    FFiltroAtivo = filtro;
    // Taken from the fresh list on each load; with an old mark, lines already shown would count as
    // new at every tick.
    FMarca = MarcaDaLista(*TB_Auditoria);
    FDataFinal = UltimaOcorrencia(*TB_Auditoria);
    ResizeGrid(*dxDBGrid1);
    Label1->setText(QStringLiteral("Seleção de Registros - Ativada"));
    Label1->setStyleSheet(QStringLiteral("color: red"));
    BT_Imprimir->setToolTip(QStringLiteral("Imprime os dados da auditoria montada"));
    BT_Excluir->setToolTip(QStringLiteral("Exclui os dados da auditoria montada"));
    return true;
}

void TF_Auditoria::BT_ImprimirClick()
{
    // Comes before the report is made, so an exception from this call ends the print with no
    // preview opened.
    AuditarAcessoNoPrograma(QStringLiteral("UVE_PESQU_AUDIT"), QStringLiteral("Relatorio Auditoria"));
    // A named object and not a temporary, so that it lasts until the method returns and covers the
    // whole CreatePreview call.
    const TControlesDesabilitados desabilitados(*TB_Auditoria);
    // Hands over a function that makes the report, not a finished one. The report works on
    // TB_Auditoria itself, so it prints the list as loaded, not what the panel's fields say now.
    CreatePreview([this] { return std::unique_ptr<TRelatorioPadrao>(new TQReport1L_Auditoria(*TB_Auditoria)); },
                  QStringLiteral("Relatório de Auditoria"));
}

// One button both starts and stops, depending on whether the timer runs.
void TF_Auditoria::BT_MonitorarClick()
{
    if (Monitorando()) {
        PararMonitoracao();
        return;
    }
    // The load must come first: it sets the filter and the mark that the first tick compares with.
    // If it is refused or fails, the timer does not start.
    if (!BT_FiltrarClick())
        return;
    Timer1->start();
    BT_Monitorar->setText(QStringLiteral("&Parar"));
    BT_Monitorar->setToolTip(QStringLiteral("Desativa a monitoração on-line"));
    // Has to follow the start, because it reads the timer's state to switch the buttons.
    AjustarBotoes();
}

// Also called when a refresh is refused and when the window closes. Stopping a timer that is not
// running does no harm, so callers need not ask first.
void TF_Auditoria::PararMonitoracao()
{
    Timer1->stop();
    // Cleared so that the next start does not find a tick marked as running.
    FNoTique = false;
    BT_Monitorar->setText(QStringLiteral("&Monitorar"));
    BT_Monitorar->setToolTip(QStringLiteral("Ativa a monitoração on-line"));
    AjustarBotoes();
}

void TF_Auditoria::Timer1Timer()
{
    // A tick that waits on the server or on a message does not start another.
    if (FNoTique || !Monitorando())
        return;
    // Set before any database call or message, because a message box runs the event loop and the
    // timer can fire again meanwhile.
    FNoTique = true;
    // Starts as true so that only a refused filter ends the monitoring. A tick without new lines,
    // or one whose error ExecutarAcao has shown, leaves it true and the next tick tries again.
    bool atualizada = true;
    ExecutarAcao(this, [&] {
        // The lines are checked against the filter of the list shown; the
        // refresh reads the panel again.
        if (ExistemNovasLinhas(AliasPadrao, FFiltroAtivo, FMarca))
            atualizada = BT_FiltrarClick();
    });
    FNoTique = false;
    // The panel lost its condition: the clerk was told once; monitoring ends.
    if (!atualizada)
        PararMonitoracao();
}

// The base class deals with the close first and acao is tested afterwards. If the window stays
// open, monitoring goes on; if it is freed or hidden, the timer must not keep querying.
void TF_Auditoria::FormClose(TCloseAction &acao)
{
    TF_Padrao::FormClose(acao);
    if (acao == caFree || acao == caHide)
        PararMonitoracao();
}

// While monitoring, the list is reloaded by the tick alone, so filtering and printing by hand are
// off.
void TF_Auditoria::AjustarBotoes()
{
    BT_Filtrar->setEnabled(!Monitorando());
    BT_Imprimir->setEnabled(!Monitorando());
}

// The box allows 1 to 120, so the interval lies between 1000 and 120000 milliseconds. Qt applies
// it to a running timer too, so the pace changes without stopping the monitoring.
void TF_Auditoria::SpinEdit1Change(int segundos)
{
    Timer1->setInterval(segundos * 1000);
}

// The date just entered wins and the other one follows: with a start on the 10th and an end on the
// 5th of the same month, the end becomes the 10th. Equal dates are left alone.
void TF_Auditoria::DateEdit1AcceptDate()
{
    if (DateEdit2->date() < DateEdit1->date())
        DateEdit2->setDate(DateEdit1->date());
}

// The mirror of DateEdit1AcceptDate: an end moved before the start pulls the start back to the
// same day, so the period is one day long and not reversed.
void TF_Auditoria::DateEdit2AcceptDate()
{
    if (DateEdit1->date() > DateEdit2->date())
        DateEdit1->setDate(DateEdit2->date());
}

#include "moc_F_Auditoria.cpp"
