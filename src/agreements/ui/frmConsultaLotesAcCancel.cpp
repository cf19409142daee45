/*
 * Shows the agreements of one cancellation batch in a grid that the clerk can group and print. The
 * constructor declares the fields of a single data set, builds the widgets around it, then fills
 * the batch box and opens the query with no batch chosen. "Filtrar" runs that same query again
 * with the chosen id in ID_LOTE, and "Imprimir" prints the grid as it stands. Both actions go
 * through ExecutarAcao under the window's title.
 */
#include "frmConsultaLotesAcCancel.h"

#include "AcaoJanela.h"
#include "CamposLista.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "Dialogos.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "LotesAcordosCancel.h"
#include "SincronizaGrade.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString fconslot_Titulo = QStringLiteral("Lotes de Acordos Cancelados");

} // namespace

TfrmConsultaLotesAcCancel::TfrmConsultaLotesAcCancel(QWidget *pai)
    : TF_Padrao(fconslot_Titulo, pai)
{
    setObjectName(QStringLiteral("frmConsultaLotesAcCancel"));
    setWindowTitle(fconslot_Titulo);
    FAcordos = new TConjuntoDados(QStringLiteral("qryLotesCancel"), this);
    FAcordos->DefinirSQL(LotesAcordosCancel::SQLConsultaLote());
    DefinirCamposLista(*FAcordos,
                       {{"ORIGEM", QMetaType::QString, "Módulo"}});
    // STATUS is built by hand because it needs a display function, which the short field lists
    // don't carry. It is added between the two lists to keep its place after ORIGEM and before
    // DATA_CANCELAMENTO.
    TCampo status = NovoCampo(QStringLiteral("STATUS"), QMetaType::Int, QStringLiteral("Situação"));
    status.TextoExibicao = [](const QVariant &valor) {
        // A null converts to 0, which is a valid code, so null is tested on its own; without that
        // test an agreement with no status would show the text of code 0. A code outside the table
        // shows blank: with 5 texts, 4 is looked up and 5 is not.
        const int codigo = valor.toInt();
        return ValorNulo(valor) || codigo < 0 || codigo >= vt_Status_Carne.Count() ? QString()
                                                                                   : vt_Status_Carne.Texto(codigo);
    };
    FAcordos->AdicionarCampo(status);
    DefinirCamposLista(*FAcordos,
                       {{"DATA_CANCELAMENTO", QMetaType::QDateTime, "Dt. Cancelamento"},
                        {"REFERENCIAL", QMetaType::Int, "Ref. Acordo"},
                        {"REFERENCIAL_DADOS", QMetaType::Int, "Ref. Dívida"},
                        {"PROCESSO", QMetaType::QString, "Processo"},
                        {"INSCRICAO_ORIGEM", QMetaType::QString, "Inscrição Origem"},
                        {"LIVRO_INSCRICAO", QMetaType::Int, "Livro"},
                        {"ANO_COBRANCA", QMetaType::QString, "Ano de Cobrança"},
                        {"INSCRICAO_DIVIDA", QMetaType::QDateTime, "Inscrição da Dívida"},
                        {"AVISO", QMetaType::Int, "Aviso"},
                        {"DATA_ACORDO", QMetaType::QDateTime, "Dt. Acordo"},
                        {"TOTAL_PARCELAS", QMetaType::Int, "Total de Parcelas"},
                        {"PARCELAS_PAGAS", QMetaType::Int, "Parcelas Pagas"}});
    // The fields come first because MontarJanela hands FAcordos to the grid, and CarregarLotes
    // comes after because it fills the combo box created there.
    MontarJanela();
    ExecutarAcao(this, [this] { CarregarLotes(); }, fconslot_Titulo);
    resize(1000, 560);
}

void TfrmConsultaLotesAcCancel::MontarJanela()
{
    cbLote = new QComboBox(this);
    cbLote->setObjectName(QStringLiteral("cbLote"));
    cbLote->setMinimumWidth(320);
    btnFiltrar = new QPushButton(QStringLiteral("Filtrar"), this);
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFiltrar->setIcon(IconeFiltro(0));
    ImgBotao(btnImprimir, 32);
    ImgBotao(btnFechar, 24);
    grdLotesCancel = new TGradeKolt(this);
    grdLotesCancel->setObjectName(QStringLiteral("grdLotesCancel"));
    grdLotesCancel->setModel(FAcordos);
    grdLotesCancel->DefinirPainelAgrupamento(true);
    SincronizarGradeConjunto(grdLotesCancel, FAcordos);

    auto *topo = new QHBoxLayout;
    auto *rotulo = new QLabel(QStringLiteral("Escolha o Lote:"), this);
    rotulo->setBuddy(cbLote);
    topo->addWidget(rotulo);
    topo->addWidget(cbLote);
    topo->addWidget(btnFiltrar);
    topo->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(grdLotesCancel, 1);
    layout->addLayout(botoes);

    connect(btnFiltrar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnFiltrarClick(); }, fconslot_Titulo); });
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnImprimirClick(); }, fconslot_Titulo); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

// Each item shows lote.Texto() and carries the batch id as its data. Columns are read by position
// (0 id, 1 description, 2 sequence, 3 year), so the select in SQLEscolhaLotes must keep that
// order.
void TfrmConsultaLotesAcCancel::CarregarLotes()
{
    cbLote->clear();
    // The blank item carries 0, so no batch is preselected and btnFiltrarClick can tell that
    // nothing was chosen.
    cbLote->addItem(QString(), 0);
    TConsulta lotes(AliasPadrao);
    lotes.Preparar(LotesAcordosCancel::SQLEscolhaLotes());
    lotes.Executar();
    while (lotes.Proximo()) {
        TLoteCancelamento lote;
        lote.Descricao = lotes.Valor(1).toString();
        lote.Sequencia = lotes.Valor(2).toInt();
        lote.Ano = lotes.Valor(3).toInt();
        cbLote->addItem(lote.Texto(), lotes.Valor(0).toInt());
    }
    // The parameter needs a value before the first opening; -1 stands for no batch.
    FAcordos->DefinirParametro(QStringLiteral("ID_LOTE"), -1);
    FAcordos->Abrir();
}

void TfrmConsultaLotesAcCancel::btnFiltrarClick()
{
    // A box without a current item gives an invalid value, which converts to 0 and is refused just
    // like the blank item. On refusal the rows already listed stay.
    const int lote = cbLote->currentData().toInt();
    if (lote <= 0) {
        Dialogos().Mensagem(QStringLiteral("Atenção"), QStringLiteral("É necessária a escolha de um lote para o filtro"),
                            IDialogos::TIcone::Aviso);
        cbLote->setFocus();
        return;
    }
    // The data set is closed before the parameter changes and then reopened, so that the query
    // runs again for the new batch.
    FAcordos->Fechar();
    FAcordos->DefinirParametro(QStringLiteral("ID_LOTE"), lote);
    FAcordos->Abrir();
}

void TfrmConsultaLotesAcCancel::btnImprimirClick()
{
    PrintCxGrid(*grdLotesCancel, QStringLiteral("Acordos cancelados do Lote: ") + cbLote->currentText(), QString(), true,
                12700, 1);
}

#include "moc_frmConsultaLotesAcCancel.cpp"
