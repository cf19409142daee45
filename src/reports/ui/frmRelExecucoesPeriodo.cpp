/*
 * Lets the clerk choose a period and summary switches and previews the execution process report.
 * The constructor builds the fields in code and connects them; the radio choice then decides
 * whether the first four switches are available. On printing, Opcoes gathers the fields into one
 * structure, the period is validated, and the report is opened with it and sent to the preview
 * window. The switches are addressed by position throughout, so their table, the list of check
 * boxes and the report's option array must keep the same order.
 */
#include "frmRelExecucoesPeriodo.h"

#include "AcaoJanela.h"
#include "Constantes.h"
#include "FuncoesDatas.h"
#include "ImagensPadrao.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "RelatorioLayout.h"
#include "relExecucoesPeriodoAnalitico.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One summary switch: the object name of its check box and the caption shown beside it. The
// caption holds accented letters and is read as UTF-8, the name as Latin-1.
struct relexp_Opcao
{
    const char *Nome;
    const char *Texto;
};

// The position in this table is the index used in chkOpcoes and in the Opcoes array handed to the
// report. Sections are 0 to 3, 4 to 7 and 8 to 12, each opened by its head. Adding or moving an
// entry means changing the heads 0, 4 and 8, the count 13 and the loop over the first four as
// well.
const relexp_Opcao relexp_Opcoes[13] = {
    {"chkEmAberto", "Exibir processos de execução em aberto"},
    {"chkEmAbertoManual", "Exibir total ajuizado manualmente"},
    {"chkEmAbertoRemessa", "Exibir total ajuizado por arquivo remessa"},
    {"chkEmAbertoEletronico", "Exibir total ajuizado eletronicamente"},
    {"chkEmAcordo", "Exibir processos de execução em acordo"},
    {"chkEmAcordoManual", "Exibir total ajuizado manualmente"},
    {"chkEmAcordoRemessa", "Exibir total ajuizado por arquivo remessa"},
    {"chkEmAcordoEletronico", "Exibir total ajuizado eletronicamente"},
    {"chkAcordos", "Exibir acordos"},
    {"chkParcelasVencidas", "Exibir total de parcelas vencidas"},
    {"chkParcelasSemPagamento", "Exibir total de parcelas à vencer"},
    {"chkParcelasPagas", "Exibir total de parcelas pagas"},
    {"chkPagoUnica", "Exibir total de acordos pagos em única"},
};

} // namespace

TfrmRelExecucoesPeriodo::TfrmRelExecucoesPeriodo(QWidget *pai)
    : TF_Padrao(QStringLiteral("Processos de Execução por Período"), pai)
{
    setObjectName(QStringLiteral("frmRelExecucoesPeriodo"));
    auto *layout = new QVBoxLayout(this);

    auto *grpFiltro = new QGroupBox(QStringLiteral(" Filtrar por Período de "), this);
    auto *linhaFiltro = new QHBoxLayout(grpFiltro);
    // The ids 0 and 1 follow the order of the captions and reach the report as TipoFiltro, so
    // swapping the captions would swap the meaning of the period.
    rdgFiltro = new QButtonGroup(this);
    const QStringList filtros{QStringLiteral("Acordo"), QStringLiteral("Ajuizamento")};
    for (int i = 0; i < filtros.size(); ++i) {
        auto *radio = new QRadioButton(filtros.at(i), grpFiltro);
        radio->setObjectName(QStringLiteral("rdgFiltro%1").arg(i));
        rdgFiltro->addButton(radio, i);
        linhaFiltro->addWidget(radio);
    }
    rdgFiltro->button(0)->setChecked(true);
    layout->addWidget(grpFiltro);

    auto *grpPeriodo = new QGroupBox(QStringLiteral(" Período "), this);
    auto *linhaPeriodo = new QHBoxLayout(grpPeriodo);
    const QDate hoje = ServerToday();
    // Makes a month or a year list. Each item carries its number as data, which Opcoes reads, so
    // the captions may change freely. Months start on the current one: in May the month is 5 and
    // the index 4. Years run from the current one down to 1990, so index 0 is the current year.
    // With both ends built alike, the period starts as the current month alone.
    const auto combo = [&](const char *nome, bool mes) {
        auto *c = new QComboBox(grpPeriodo);
        c->setObjectName(QString::fromLatin1(nome));
        if (mes) {
            for (int m = 1; m <= 12; ++m)
                c->addItem(vt_MesCompete12.Texto(m), m);
            c->setCurrentIndex(hoje.month() - 1);
        } else {
            for (int ano = hoje.year(); ano >= 1990; --ano)
                c->addItem(QString::number(ano), ano);
            c->setCurrentIndex(0);
        }
        return c;
    };
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("De"), grpPeriodo));
    cmbMesInicio = combo("cmbMesInicio", true);
    cmbAnoInicio = combo("cmbAnoInicio", false);
    linhaPeriodo->addWidget(cmbMesInicio);
    linhaPeriodo->addWidget(cmbAnoInicio);
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("até"), grpPeriodo));
    cmbMesFim = combo("cmbMesFim", true);
    cmbAnoFim = combo("cmbAnoFim", false);
    linhaPeriodo->addWidget(cmbMesFim);
    linhaPeriodo->addWidget(cmbAnoFim);
    layout->addWidget(grpPeriodo);

    auto *grpOpcoes = new QGroupBox(QStringLiteral("Opções de Sumário"), this);
    auto *colunaOpcoes = new QVBoxLayout(grpOpcoes);
    for (int i = 0; i < 13; ++i) {
        auto *caixa = new QCheckBox(QString::fromUtf8(relexp_Opcoes[i].Texto), grpOpcoes);
        caixa->setObjectName(QString::fromLatin1(relexp_Opcoes[i].Nome));
        // The heads of the sections stand left; their lines indented under them.
        const bool cabeca = i == 0 || i == 4 || i == 8;
        // Matches the first radio, which is checked above without calling rdgFiltroClick: switches
        // 0 to 3 start off and disabled, 4 to 12 start on. Changing the default radio means
        // changing this condition too.
        caixa->setChecked(i >= 4);
        caixa->setEnabled(i >= 4);
        if (!cabeca)
            caixa->setStyleSheet(QStringLiteral("margin-left: 20px"));
        colunaOpcoes->addWidget(caixa);
        chkOpcoes.append(caixa);
    }
    layout->addWidget(grpOpcoes);
    // A section's head gives its lines its state.
    for (int cabeca : {0, 4, 8})
        connect(chkOpcoes.at(cabeca), &QCheckBox::clicked, this, [this, cabeca](bool marcado) {
            // Head 0 covers 1 to 3, head 4 covers 5 to 7 and head 8 covers 9 to 12, as the last
            // section has one line more. The handler hangs on clicked, so setChecked calls made by
            // code do not trigger it, and a line changed alone leaves its head as it was.
            for (int i = cabeca + 1; i <= cabeca + (cabeca == 8 ? 4 : 3); ++i)
                chkOpcoes.at(i)->setChecked(marcado);
        });

    auto *botoes = new QHBoxLayout;
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir->setDefault(true);
    ImgBotao(btnImprimir, 32);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    ImgBotao(btnFechar, 24);
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);

    // idClicked answers to the clerk's clicks and not to setChecked. Clicking the radio that is
    // already chosen counts as well, and puts the first four switches back to their default for
    // it.
    connect(rdgFiltro, &QButtonGroup::idClicked, this, [this] { rdgFiltroClick(); });
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnImprimirClick(); }, windowTitle()); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
}

void TfrmRelExecucoesPeriodo::rdgFiltroClick()
{
    // Open processes have no agreement: their section only by filing date.
    const bool ajuizamento = rdgFiltro->checkedId() == 1;
    // Ticks are set together with the enabled state because Opcoes reads isChecked without asking
    // whether the box is enabled. A switch left ticked while disabled would still reach the
    // report. Setting all four here is needed, as the head's clicked handler does not run for
    // changes made by code.
    for (int i = 0; i < 4; ++i) {
        chkOpcoes.at(i)->setEnabled(ajuizamento);
        chkOpcoes.at(i)->setChecked(ajuizamento);
    }
}

TOpcoesExecucoesPeriodo TfrmRelExecucoesPeriodo::Opcoes() const
{
    TOpcoesExecucoesPeriodo opcoes;
    // No radio checked gives the id -1, which falls back to 0, the period of the agreement.
    opcoes.TipoFiltro = rdgFiltro->checkedId() == 1 ? 1 : 0;
    opcoes.MesInicio = cmbMesInicio->currentData().toInt();
    opcoes.AnoInicio = cmbAnoInicio->currentData().toInt();
    opcoes.MesFim = cmbMesFim->currentData().toInt();
    opcoes.AnoFim = cmbAnoFim->currentData().toInt();
    for (int i = 0; i < 13; ++i)
        opcoes.Opcoes[i] = chkOpcoes.at(i)->isChecked();
    return opcoes;
}

void TfrmRelExecucoesPeriodo::btnImprimirClick()
{
    // The fields are read once, so validation and report work on the same values. ValidarPeriodo's
    // outcome is not tested here: only an exception thrown by it keeps the report from being
    // opened. ExecutarAcao, around the click, receives such an exception first.
    const TOpcoesExecucoesPeriodo opcoes = Opcoes();
    TrelExecucoesPeriodoAnalitico::ValidarPeriodo(opcoes.MesInicio, opcoes.AnoInicio, opcoes.MesFim, opcoes.AnoFim);
    TrelExecucoesPeriodoAnalitico relatorio;
    // The date handed to the report comes from ServerToday, the same source that fills the month
    // and year lists, not from the clock of the workstation.
    relatorio.Abrir(opcoes, ServerToday());
    JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
}
