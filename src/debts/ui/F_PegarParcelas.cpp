/*
 * Lets the clerk pick one instalment of a registration and hands it back as a TInfoParcela. The
 * period chosen in the combo box is kept in FCompetencia, which Listar uses to read FParcelas and
 * refill the grid's dataset. OK or a double click leads from the current grid row back to its
 * entry in FParcelas, and Dividir makes the result from it. Module BLQ chooses by plan, the others
 * by year.
 */
#include "F_PegarParcelas.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "Dialogos.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ItensGrade.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The module is trimmed and upper-cased so that " blq" still matches the BLQ tests below. Only the
// first four characters of the period are kept, as the year: "202403" gives "2024".
TF_PegarParcelas::TF_PegarParcelas(const QString &modulo, const QString &inscricao, const QString &competencia,
                                   QWidget *pai)
    : QDialog(pai)
    , FModulo(modulo.trimmed().toUpper())
    , FInscricao(inscricao)
    , FAno(competencia.left(4))
    , FLista(std::make_unique<TConjuntoDados>(QStringLiteral("qryParcelas")))
{
    setObjectName(QStringLiteral("F_PegarParcelas"));
    setWindowTitle(QStringLiteral("Pegar parcelas"));
    resize(620, 400);

    const bool blq = FModulo == u"BLQ";
    lbCompetencia = new QLabel(blq ? QStringLiteral("Plano:") : QStringLiteral("Competência:"), this);
    cbCompetencia = new QComboBox(this);
    grdParcelas = new TGradeKolt(this);
    grdParcelas->setSelectionBehavior(QAbstractItemView::SelectRows);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    ImgBotao(btnOK, 11);
    ImgBotao(btnCancelar, 10);
    auto *topo = new QHBoxLayout;
    topo->addWidget(lbCompetencia);
    topo->addWidget(cbCompetencia);
    topo->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(grdParcelas);
    layout->addLayout(botoes);

    TConjuntoDados &l = *FLista;
    CampoLista(l, QStringLiteral("REFERENCIAL_CARNE"), QMetaType::Int, QStringLiteral("Carnê"));
    CampoLista(l, QStringLiteral("PARCELA"), QMetaType::Int, QStringLiteral("Parcela"));
    CampoLista(l, QStringLiteral("STATUS"), QMetaType::QString, QStringLiteral("Status"));
    CampoLista(l, QStringLiteral("TRIBUTO"), QMetaType::QString, QStringLiteral("Tributo"));
    CampoLista(l, QStringLiteral("VENCIMENTO"), QMetaType::QDate, QStringLiteral("Vencimento"));
    CampoDinheiroLista(l, QStringLiteral("VALOR"), QStringLiteral("Valor"));
    // Position of the row's instalment in FParcelas. btnOKClick finds the entry through it, so the
    // lookup does not depend on how the grid groups or orders its rows.
    CampoLista(l, QStringLiteral("INDICE"), QMetaType::Int, QStringLiteral("Índice"), false);
    l.CriarDados();
    grdParcelas->setModel(&l);
    grdParcelas->DefinirAgrupamento({{QStringLiteral("REFERENCIAL_CARNE"), false}});

    ExecutarAcao(this, [this, blq] {
        cbCompetencia->addItem(blq ? QStringLiteral("Todos") : QStringLiteral("Todas"));
        int escolhida = 0;
        for (const QString &c : TPegarParcelas::Competencias(FModulo)) {
            // Outside BLQ the periods are cut to their year and repeats skipped: 202402, 202401
            // and 202312 add just 2024 and 2023. With FAno "2023" the entry chosen is then 2,
            // since "Todas" holds index 0. When no year matches, or for BLQ, index 0 stays chosen.
            const QString texto = blq ? c : c.left(4);
            if (cbCompetencia->findText(texto) >= 0)
                continue;
            cbCompetencia->addItem(texto);
            if (!blq && texto == FAno)
                escolhida = cbCompetencia->count() - 1;
        }
        cbCompetencia->setCurrentIndex(escolhida);
        FCompetencia = TPegarParcelas::CompetenciaEscolhida(FModulo, cbCompetencia->currentText(), escolhida == 0);
        Listar();
    });
    // Connected only after the combo box is filled; otherwise adding the first item and setting
    // the index would already run Listar. FCompetencia is set before the call because Listar reads
    // it.
    connect(cbCompetencia, &QComboBox::currentIndexChanged, this, [this](int indice) {
        FCompetencia = TPegarParcelas::CompetenciaEscolhida(FModulo, cbCompetencia->itemText(indice), indice == 0);
        ExecutarAcao(this, [this] { Listar(); });
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnOKClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdParcelas, &QAbstractItemView::doubleClicked, this, [this] { ExecutarAcao(this, [this] { btnOKClick(); }); });
}

TF_PegarParcelas::~TF_PegarParcelas() = default;

// Reads the instalments again and rebuilds the rows from them, so FParcelas and the INDICE values
// always change together.
void TF_PegarParcelas::Listar()
{
    FParcelas = TPegarParcelas::Listar(FModulo, FInscricao, FAno, FCompetencia);
    TConjuntoDados &l = *FLista;
    l.Esvaziar();
    for (int i = 0; i < FParcelas.size(); ++i) {
        const TParcelaOferecida &p = FParcelas[i];
        // A status outside the table of texts is shown as its bare number, so the table is not
        // read out of range.
        const QString status = p.Status >= 0 && p.Status < vt_Status_Parcela.Count() ? vt_Status_Parcela.Texto(p.Status)
                                                                                       : QString::number(p.Status);
        AdicionarLinha(l, {p.RefCarne, p.Parcela, status, p.Tributo, p.Vencimento, p.Valor, i});
    }
    grdParcelas->ExpandirTudo();
}

void TF_PegarParcelas::btnOKClick()
{
    // With nothing to choose, OK warns and closes as a cancel, so the caller receives an empty
    // result.
    if (FParcelas.isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Aviso"), QStringLiteral("Não existem parcelas para esta inscrição"),
                            IDialogos::TIcone::Aviso);
        reject();
        return;
    }
    const int linha = grdParcelas->LinhaAtualOrigem();
    // Without a current row the click does nothing and the dialog stays open.
    if (linha < 0)
        return;
    FLista->IrPara(linha);
    // value() returns a copy, or a default entry if the index is out of range; the const reference
    // keeps that copy alive until the function ends.
    const TParcelaOferecida &p = FParcelas.value(FLista->Valor(QStringLiteral("INDICE")).toInt());
    FResultado = TPegarParcelas::Dividir(FModulo, p, FCompetencia);
    accept();
}

TInfoParcela TF_PegarParcelas::SelecionarParcela(const QString &AModulo, const QString &AInscricao,
                                                 const QString &ACompetencia, QWidget *pai)
{
    TF_PegarParcelas janela(AModulo, AInscricao, ACompetencia, pai);
    // Cancelling and confirming an empty list both end here, with a default TInfoParcela.
    if (janela.exec() != QDialog::Accepted)
        return TInfoParcela();
    return janela.Resultado();
}
