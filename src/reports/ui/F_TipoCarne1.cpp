/*
 * Collects the options of the agreements-by-carnê-type report and previews the result. The combo's
 * index drives the window: cbFiltroChange empties the options and shows those of the new
 * selection, and Opcoes then gathers all the fields, hidden ones included, into one
 * TOpcoesTipoCarne. Btn_VisualizarClick works on that snapshot from validation to preview, so
 * clearing the fields afterwards does not affect the report. The date field has a rule of its own,
 * shared by cbFiltroChange and BloquearData: it is empty whenever they disable it.
 */
#include "F_TipoCarne1.h"

#include "AcaoJanela.h"
#include "CampoData.h"
#include "Dialogos.h"
#include "ImagensPadrao.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "Q_TipoCarne.h"
#include "RelatorioLayout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

TF_TipoCarne1::TF_TipoCarne1(QWidget *pai)
    : TF_Padrao(QStringLiteral("Relatório de Acordos por Tipo de Carnê"), pai)
{
    setObjectName(QStringLiteral("F_TipoCarne1"));
    auto *layout = new QHBoxLayout(this);
    auto *esquerda = new QVBoxLayout;
    auto *campos = new QGridLayout;
    cbFiltro = new QComboBox(this);
    cbFiltro->addItems({QStringLiteral("Acordos Quitados"), QStringLiteral("Todos os Carnês"),
                        QStringLiteral("Parcelas Vencidas (Período)"), QStringLiteral("Parcelas Vencidas em Atraso")});
    dedDataBase = NovoCampoDataVazia(this, QStringLiteral("dedDataBase"));
    campos->addWidget(new QLabel(QStringLiteral("Filtrar Por:"), this), 0, 0);
    campos->addWidget(cbFiltro, 0, 1, 1, 2);
    campos->addWidget(new QLabel(QStringLiteral("Data Base:"), this), 1, 0);
    campos->addWidget(dedDataBase, 1, 1);
    cbQuitado = new QCheckBox(QStringLiteral("Todos os Acordos Quitados"), this);
    cbPagamento = new QCheckBox(QStringLiteral("Acordos Sem Pagamento"), this);
    campos->addWidget(cbQuitado, 2, 0, 1, 3);
    campos->addWidget(cbPagamento, 3, 0, 1, 3);
    lblDias = new QLabel(QStringLiteral("Parcelas Vencidas à mais de:"), this);
    edtDias = new QLineEdit(this);
    // The validator still lets the field be empty, which Opcoes reports as -1 and not as 0.
    edtDias->setValidator(new QIntValidator(0, 99999, edtDias));
    campos->addWidget(lblDias, 4, 0);
    campos->addWidget(edtDias, 4, 1);
    lblUnidadeDias = new QLabel(QStringLiteral("Dia(s)"), this);
    campos->addWidget(lblUnidadeDias, 4, 2);
    lblParcelas = new QLabel(QStringLiteral("Número de Parcelas Vencidas:"), this);
    edtParcelas = new QLineEdit(this);
    edtParcelas->setValidator(new QIntValidator(0, 9999, edtParcelas));
    cbIntercalado = new QCheckBox(QStringLiteral("Intercalado"), this);
    campos->addWidget(lblParcelas, 5, 0);
    campos->addWidget(edtParcelas, 5, 1);
    campos->addWidget(cbIntercalado, 5, 2);
    esquerda->addLayout(campos);
    auto *execucao = new QGroupBox(QStringLiteral("Filtro"), this);
    auto *radios = new QVBoxLayout(execucao);
    RadioGroup1 = new QButtonGroup(execucao);
    const QStringList escolhas{QStringLiteral("Apenas em Execução"), QStringLiteral("Apenas em Dívida"),
                               QStringLiteral("Em Dívida e em Execução"), QStringLiteral("Sem Filtro")};
    for (int i = 0; i < escolhas.size(); ++i) {
        auto *radio = new QRadioButton(escolhas.at(i), execucao);
        // The button's id is its place in escolhas, and Opcoes hands that id on as Execucao.
        // Reordering the texts would change the meaning of the values: "Apenas em Execução" is 0
        // and "Sem Filtro" is 3.
        RadioGroup1->addButton(radio, i);
        radios->addWidget(radio);
    }
    RadioGroup1->button(3)->setChecked(true);
    esquerda->addWidget(execucao);
    esquerda->addStretch();
    layout->addLayout(esquerda);

    auto *direita = new QVBoxLayout;
    grdTipos = new QTableWidget(0, 2, this);
    grdTipos->setObjectName(QStringLiteral("grdTipos"));
    grdTipos->setHorizontalHeaderLabels({QStringLiteral("Visualizar"), QStringLiteral("Descrição")});
    grdTipos->horizontalHeader()->setStretchLastSection(true);
    grdTipos->verticalHeader()->setVisible(false);
    grdTipos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    direita->addWidget(grdTipos);
    auto *marcar = new QHBoxLayout;
    btnTodos = new QPushButton(QStringLiteral("Todos"), this);
    btnNenhum = new QPushButton(QStringLiteral("Nenhum"), this);
    marcar->addWidget(btnTodos);
    marcar->addWidget(btnNenhum);
    direita->addLayout(marcar);
    auto *botoes = new QHBoxLayout;
    Btn_Visualizar = new QPushButton(QStringLiteral("&Visualizar"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ImgBotao(Btn_Visualizar, 64);
    ImgBotao(btnFechar, 24);
    botoes->addStretch();
    botoes->addWidget(Btn_Visualizar);
    botoes->addWidget(btnFechar);
    direita->addLayout(botoes);
    layout->addLayout(direita);
    resize(640, 330);

    // Connected after addItems, so filling the combo did not run the handler; the direct call at
    // the end of the constructor sets the first state instead.
    connect(cbFiltro, &QComboBox::currentIndexChanged, this, [this] { cbFiltroChange(); });
    // cbPagamento is left out because it belongs to selection 1, where cbFiltroChange already
    // keeps the date disabled.
    for (QCheckBox *caixa : {cbQuitado, cbIntercalado})
        connect(caixa, &QCheckBox::toggled, this, [this](bool marcado) { BloquearData(marcado); });
    connect(btnTodos, &QPushButton::clicked, this, [this] { MarcarTodos(true); });
    connect(btnNenhum, &QPushButton::clicked, this, [this] { MarcarTodos(false); });
    connect(Btn_Visualizar, &QPushButton::clicked, this, [this] { Btn_VisualizarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
    ExecutarAcao(this, [this] { CarregarTipos(); });
    cbFiltroChange();
}

void TF_TipoCarne1::CarregarTipos()
{
    const QList<TTipoCarneLista> tipos = TQ_TipoCarne::TiposDaLista();
    grdTipos->setRowCount(int(tipos.size()));
    for (int i = 0; i < tipos.size(); ++i) {
        auto *marca = new QTableWidgetItem;
        // A check box still answers the mouse under NoEditTriggers as long as its item is enabled
        // and user-checkable. Leaving out the selectable flag keeps a click from selecting the
        // cell as well.
        marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        marca->setCheckState(Qt::Unchecked);
        // The type's Referencial travels with the check item, so Opcoes reads the code from the
        // row itself and needs no second list in step with the table.
        marca->setData(Qt::UserRole, tipos.at(i).Referencial);
        grdTipos->setItem(i, 0, marca);
        grdTipos->setItem(i, 1, new QTableWidgetItem(tipos.at(i).Descricao));
    }
    grdTipos->resizeColumnToContents(0);
}

void TF_TipoCarne1::MarcarTodos(bool marcado)
{
    // Relies on CarregarTipos having put an item in column 0 of each row; a row added without one
    // would be a null pointer here.
    for (int i = 0; i < grdTipos->rowCount(); ++i)
        grdTipos->item(i, 0)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
}

void TF_TipoCarne1::BloquearData(bool bloqueada)
{
    // The date is emptied before the field is disabled, so Opcoes cannot pick up a date the clerk
    // can no longer see as valid or change.
    if (bloqueada)
        MostrarDataNoCampo(dedDataBase, QDate());
    dedDataBase->setEnabled(!bloqueada);
    if (!bloqueada)
        dedDataBase->setFocus();
}

// Each selection shows its own options and starts them empty.
void TF_TipoCarne1::cbFiltroChange()
{
    const int selecao = cbFiltro->currentIndex();
    for (QCheckBox *caixa : {cbQuitado, cbPagamento, cbIntercalado}) {
        // Unticking cbQuitado or cbIntercalado would otherwise fire BloquearData(false), which
        // enables the date field and takes the focus in the middle of the reset, even on the way
        // to selection 1.
        const QSignalBlocker bloqueio(caixa);
        caixa->setChecked(false);
    }
    MostrarDataNoCampo(dedDataBase, QDate());
    edtDias->clear();
    edtParcelas->clear();
    // Options hidden from here on were emptied above, so Opcoes can read them without looking at
    // the selection.
    cbQuitado->setVisible(selecao == 0);
    cbPagamento->setVisible(selecao == 1);
    for (QWidget *w : {static_cast<QWidget *>(lblDias), static_cast<QWidget *>(edtDias),
                       static_cast<QWidget *>(lblUnidadeDias)})
        w->setVisible(selecao == 2);
    for (QWidget *w : {static_cast<QWidget *>(lblParcelas), static_cast<QWidget *>(edtParcelas),
                       static_cast<QWidget *>(cbIntercalado)})
        w->setVisible(selecao == 3);
    dedDataBase->setEnabled(selecao != 1);
    if (selecao != 1)
        dedDataBase->setFocus();
}

TOpcoesTipoCarne TF_TipoCarne1::Opcoes() const
{
    TOpcoesTipoCarne opcoes;
    opcoes.Filtro = cbFiltro->currentIndex();
    opcoes.DataBase = DataDoCampo(dedDataBase);
    opcoes.Execucao = RadioGroup1->checkedId();
    opcoes.Quitados = cbQuitado->isChecked();
    opcoes.SemPagamento = cbPagamento->isChecked();
    // An empty field becomes -1 to stay apart from a typed zero: "" gives -1, "0" gives 0 and "30"
    // gives 30. Parcelas follows the same rule.
    opcoes.Dias = edtDias->text().trimmed().isEmpty() ? -1 : edtDias->text().toInt();
    opcoes.Parcelas = edtParcelas->text().trimmed().isEmpty() ? -1 : edtParcelas->text().toInt();
    opcoes.Intercalado = cbIntercalado->isChecked();
    for (int i = 0; i < grdTipos->rowCount(); ++i)
        if (grdTipos->item(i, 0)->checkState() == Qt::Checked)
            opcoes.Tipos << grdTipos->item(i, 0)->data(Qt::UserRole).toInt();
    return opcoes;
}

void TF_TipoCarne1::Btn_VisualizarClick()
{
    const TOpcoesTipoCarne opcoes = Opcoes();
    // The focus moves before Validar runs, so if Validar stops the action the clerk is already on
    // the field to correct.
    switch (TQ_TipoCarne::CampoInvalido(opcoes)) {
    case TQ_TipoCarne::TCampo::DataBase: dedDataBase->setFocus(); break;
    case TQ_TipoCarne::TCampo::Parcelas: edtParcelas->setFocus(); break;
    case TQ_TipoCarne::TCampo::Nenhum: break;
    }
    ExecutarAcao(
        this,
        [this, &opcoes] {
            TQ_TipoCarne::Validar(opcoes);
            // Asked after the validation and before the slow work. A refusal returns ahead of the
            // clearing below, so the typed options stay for another try.
            if (!Dialogos().Pergunta(QStringLiteral("Atenção"),
                                     QStringLiteral("O processo de visualização pode ser demorado. Deseja continuar?")))
                return;
            TQ_TipoCarne relatorio(opcoes);
            relatorio.Gerar();
            JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
            // Cleared once Visualizar returns; the tests below use the snapshot, which still holds
            // the values that were run.
            edtDias->clear();
            edtParcelas->clear();
            MostrarDataNoCampo(dedDataBase, QDate());
            // The date field gets the focus just where it is enabled. Selection 1 disables it, so
            // the button takes the focus there, and with Quitados or Intercalado ticked the focus
            // is left alone.
            if (opcoes.Filtro == 1)
                Btn_Visualizar->setFocus();
            else if (!opcoes.Quitados && !opcoes.Intercalado)
                dedDataBase->setFocus();
        },
        QStringLiteral("Atenção!!!"), IDialogos::TIcone::Aviso);
}
