/*
 * Shows the processes recorded against an instalment in a grid, with the history of the selected
 * row in a read-only text below. Abrir loads the dataset, attaches it to the grid and selects the
 * first row; after that each click calls MostrarHistorico, which moves the dataset to the grid's
 * row and copies its HISTORICO. The grid and the text share the one dataset, so the history needs
 * no query of its own.
 */
#include "F_Consulta_Proc.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ManutAcordos.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Consulta_Proc::TF_Consulta_Proc(QWidget *pai)
    : QDialog(pai)
    , FProcessos(std::make_unique<TConjuntoDados>(QStringLiteral("qryProcessos")))
{
    setObjectName(QStringLiteral("TF_Consulta_Proc"));
    setWindowTitle(QStringLiteral("Consulta de Processos"));
    resize(520, 380);
    auto *layout = new QVBoxLayout(this);
    grdProcessos = new TGradeKolt(this);
    grdProcessos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdProcessos->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grdProcessos, 2);
    mmHistorico = new QPlainTextEdit(this);
    mmHistorico->setReadOnly(true);
    layout->addWidget(mmHistorico, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    ImgBotao(btnFechar, 24);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        FProcessos->Fechar();
        accept();
    });
    connect(grdProcessos, &QAbstractItemView::clicked, this, [this] { MostrarHistorico(); });
}

TF_Consulta_Proc::~TF_Consulta_Proc() = default;

void TF_Consulta_Proc::Abrir(int carne, int parcela)
{
    TValoresSQL valores;
    // The grid lets go of the dataset before it is closed and its fields change, and gets it back
    // only once it is open again.
    grdProcessos->setModel(nullptr);
    FProcessos->Fechar();
    // The connection, the SQL and the fields are set up on the first call alone; a second setup
    // would add the three fields again.
    if (FProcessos->Campos().isEmpty()) {
        FProcessos->DefinirConexao(AliasPadrao);
        FProcessos->DefinirSQL(SQLProcessosAcordo(carne, parcela, valores));
        const auto campo = [this](const QString &nome, QMetaType::Type tipo, const QString &rotulo) {
            TCampo c;
            c.Nome = nome;
            c.Tipo = tipo;
            c.Rotulo = rotulo;
            FProcessos->AdicionarCampo(c);
        };
        campo(QStringLiteral("PROCESSO"), QMetaType::QString, QStringLiteral("Processo"));
        campo(QStringLiteral("DATA"), QMetaType::QDateTime, QStringLiteral("Data"));
        campo(QStringLiteral("HISTORICO"), QMetaType::QString, QStringLiteral("Histórico"));
    } else {
        // On later calls the returned SQL is dropped: the call is made only to fill valores with
        // the new parameters.
        SQLProcessosAcordo(carne, parcela, valores);
    }
    for (const auto &[nome, valor] : valores)
        FProcessos->DefinirParametro(nome, valor);
    FProcessos->Abrir();
    grdProcessos->setModel(FProcessos.get());
    // HISTORICO stays in the dataset for MostrarHistorico but takes no column.
    grdProcessos->setColumnHidden(FProcessos->IndiceCampo(QStringLiteral("HISTORICO")), true);
    if (FProcessos->Quantidade() > 0)
        grdProcessos->IrParaLinhaOrigem(0);
    MostrarHistorico();
}

void TF_Consulta_Proc::MostrarHistorico()
{
    const int linha = grdProcessos->LinhaAtualOrigem();
    // With no current row, as in an empty result, the text is cleared so that the history of an
    // earlier query does not remain.
    if (linha < 0 || linha >= FProcessos->Quantidade()) {
        mmHistorico->clear();
        return;
    }
    FProcessos->IrPara(linha);
    mmHistorico->setPlainText(FProcessos->Valor(QStringLiteral("HISTORICO")).toString());
}
