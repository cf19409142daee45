/*
 * Lists the open debts that go with a given debt and makes one payment guide from those selected.
 * Abrir must run first: it has FGeracao find the debts and copies them into FDividas, row for row,
 * for the grid. Selecionadas depends on that equal order to turn grid rows back into debt
 * references. btnGerarClick passes these to FGeracao with the due date and the responsible person,
 * then either shows the debts that block the guide or keeps its number, offers to print it and
 * closes the window.
 */
#include "frmGeraGuiaQuitacaoDiv.h"

#include "RecusasLote.h"

#include "AcaoJanela.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "FormulaGuia.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGuiaQuita.h"
#include "ResponsavelGuia.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString guiadivw_Titulo = QStringLiteral("Gerar Guia de Quitação");

} // namespace

TfrmGeraGuiaQuitacaoDiv::TfrmGeraGuiaQuitacaoDiv(QWidget *pai)
    : TF_Padrao(guiadivw_Titulo, pai)
    , FDividas(std::make_unique<TConjuntoDados>(QStringLiteral("QU_Div")))
{
    setObjectName(QStringLiteral("frmGeraGuiaQuitacaoDiv"));
    AutoSaveGridSettings = false;
    resize(820, 460);

    struct TColuna { const char *Nome; QMetaType::Type Tipo; const char *Rotulo; bool Visivel; };
    // The last five columns are hidden but filled by Abrir. STATUSPENHORA among them is not just
    // data: the row colour is decided by it.
    const TColuna colunas[] = {
        {"D000", QMetaType::Int, "Ref. Divida", true},        {"D001", QMetaType::QString, "Origem", true},
        {"D004", QMetaType::QString, "Ano Cobrança", true},   {"D009", QMetaType::Double, "Valor", true},
        {"D010", QMetaType::Double, "Total Atualizado", true}, {"D019", QMetaType::QString, "Inscrição", true},
        {"D025", QMetaType::QDateTime, "Data de Atualização", true}, {"TRIBUTO", QMetaType::QString, "Tributo", true},
        {"D045", QMetaType::QString, "Ano Base", true},       {"D034", QMetaType::Double, "Multa", false},
        {"D035", QMetaType::Double, "Juros", false},          {"D036", QMetaType::Double, "Correção", false},
        {"STATUSPENHORA", QMetaType::Int, "Penhora", false},  {"LOTEPENHORA", QMetaType::QString, "Lote de Penhora", false},
    };
    for (const TColuna &coluna : colunas) {
        TCampo campo = NovoCampo(QString::fromLatin1(coluna.Nome), coluna.Tipo, QString::fromUtf8(coluna.Rotulo),
                                 coluna.Visivel);
        if (coluna.Tipo == QMetaType::Double)
            campo.FormatoExibicao = QStringLiteral(",0.00");
        FDividas->AdicionarCampo(campo);
    }
    FDividas->CriarDados();

    auto *titulo = new QLabel(QStringLiteral("Selecione a(s) Dívida(s) para Gerar a Guia"), this);
    QFont fonte = titulo->font();
    fonte.setBold(true);
    titulo->setFont(fonte);
    grdDividas = new TGradeKolt(this);
    grdDividas->setObjectName(QStringLiteral("grdDividas"));
    grdDividas->setModel(FDividas.get());
    grdDividas->setSelectionBehavior(QAbstractItemView::SelectRows);
    // When all debts are compulsory the grid accepts no selection at all, so the clerk cannot pick
    // out a part of them.
    grdDividas->setSelectionMode(TGeraGuiaQuitacaoDiv::TodasObrigatorias() ? QAbstractItemView::NoSelection
                                                                          : QAbstractItemView::ExtendedSelection);
    grdDividas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDividas->DefinirBandas({{QStringLiteral("Selecione a(s) divida(s) para gerar a guia"),
                                {QStringLiteral("D000"), QStringLiteral("D001"), QStringLiteral("D004"),
                                 QStringLiteral("D009"), QStringLiteral("D010"), QStringLiteral("D019"),
                                 QStringLiteral("D025"), QStringLiteral("TRIBUTO"), QStringLiteral("D045")}}});
    grdDividas->DefinirResumos({{QStringLiteral("D009"), TTipoResumo::Soma, QStringLiteral("R$ ,0.00"), true, false},
                                {QStringLiteral("D010"), TTipoResumo::Soma, QStringLiteral("R$ ,0.00"), true, false}});
    // Debts held by a seizure batch: pale yellow.
    grdDividas->DefinirCorLinha([this](int linha) {
        // Here 0 marks a held debt and null a free one, the two values Abrir writes. The null test
        // has to come first, because toInt() gives 0 for a null too and each free debt would then
        // be coloured. Free rows get an invalid QColor, meaning no colour of their own.
        const QVariant estado = FDividas->data(FDividas->index(linha, FDividas->IndiceCampo(QStringLiteral("STATUSPENHORA"))),
                                               Qt::EditRole);
        return !estado.isNull() && estado.toInt() == 0 ? QColor(0xF7, 0xFB, 0xBD) : QColor();
    });

    // Created even when hidden, because btnGerarClick asks it for Pessoa() regardless.
    pnlResponsavel = new TResponsavelGuia(this);
    pnlResponsavel->setVisible(TResponsavelGuia::Visivel());
    dtVencimento = new QDateTimeEdit(this);
    dtVencimento->setObjectName(QStringLiteral("dtVencimento"));
    dtVencimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    PrepararCampoDataVazia(dtVencimento);
    MostrarDataNoCampo(dtVencimento, ServerNow().date());
    btnGerar = new QPushButton(QStringLiteral("&Gerar"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ImgBotao(btnGerar, 38);
    ImgBotao(btnFechar, 24);

    auto *barra = new QHBoxLayout;
    barra->addWidget(new QLabel(QStringLiteral("Vencimento: "), this));
    barra->addWidget(dtVencimento);
    barra->addStretch();
    barra->addWidget(btnGerar);
    barra->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(grdDividas, 1);
    layout->addWidget(pnlResponsavel);
    layout->addLayout(barra);

    connect(btnGerar, &QPushButton::clicked, this, &TfrmGeraGuiaQuitacaoDiv::btnGerarClick);
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
}

// Defined where TConjuntoDados is complete, as the unique_ptr needs in order to delete it; the
// header has only a forward declaration.
TfrmGeraGuiaQuitacaoDiv::~TfrmGeraGuiaQuitacaoDiv() = default;

// May be called again: the dataset is emptied and refilled from the new list. FGeracao opens
// first, so if it throws, the exception goes to the caller and the rows already shown are not
// touched.
void TfrmGeraGuiaQuitacaoDiv::Abrir(int refDividaAtual, bool alteraExecucao)
{
    FGeracao.Abrir(refDividaAtual, alteraExecucao);
    FDividas->Esvaziar();
    // Row i of FDividas must remain entry i of FGeracao.Dividas(). Skipping, sorting or inserting
    // rows here would make Selecionadas return the wrong debts.
    for (const TDividaGuiaDiv &divida : FGeracao.Dividas()) {
        FDividas->Adicionar();
        FDividas->DefinirValor(QStringLiteral("D000"), divida.RefDivida);
        FDividas->DefinirValor(QStringLiteral("D001"), divida.Origem);
        FDividas->DefinirValor(QStringLiteral("D004"), divida.AnoCobranca);
        FDividas->DefinirValor(QStringLiteral("D009"), divida.Valor);
        FDividas->DefinirValor(QStringLiteral("D010"), divida.TotalAtualizado);
        FDividas->DefinirValor(QStringLiteral("D019"), divida.Inscricao);
        FDividas->DefinirValor(QStringLiteral("D025"), divida.DataAtualizacao);
        FDividas->DefinirValor(QStringLiteral("TRIBUTO"), divida.Tributo);
        FDividas->DefinirValor(QStringLiteral("D045"), divida.AnoBase);
        FDividas->DefinirValor(QStringLiteral("D034"), divida.Multa);
        FDividas->DefinirValor(QStringLiteral("D035"), divida.Juros);
        FDividas->DefinirValor(QStringLiteral("D036"), divida.Correcao);
        // A null that still carries the int type, so the field stays an integer column while "not
        // held" remains distinct from the value 0.
        FDividas->DefinirValor(QStringLiteral("STATUSPENHORA"),
                               divida.BloqueadaPenhora ? QVariant(0) : QVariant(QMetaType::fromType<int>()));
        FDividas->DefinirValor(QStringLiteral("LOTEPENHORA"), divida.LotePenhora);
        FDividas->Gravar();
    }
    // The additions leave the last row current; this puts the dataset back on the first.
    FDividas->Primeiro();
}

// Reads the reference from FGeracao by row number, not from the grid cell. With debts 40, 41 and
// 42 listed and rows 0 and 2 selected, the result is 40 and 42. A row outside the list is passed
// over, and no selection gives an empty list.
QList<int> TfrmGeraGuiaQuitacaoDiv::Selecionadas() const
{
    QList<int> dividas;
    for (int linha : grdDividas->LinhasSelecionadasOrigem()) {
        if (linha >= 0 && linha < FGeracao.Dividas().size())
            dividas.append(FGeracao.Dividas().at(linha).RefDivida);
    }
    return dividas;
}

void TfrmGeraGuiaQuitacaoDiv::btnGerarClick()
{
    // Stays false on both early returns and when the action throws before its last step, so the
    // window remains open in these cases.
    bool fechar = false;
    ExecutarAcao(this, [&] {
        // This return leaves only the lambda; the test of fechar after ExecutarAcao still runs.
        if (!ConfirmarDataDigitada(dtVencimento))
            return;
        const int guia = FGeracao.Gerar(Selecionadas(), DataDoCampo(dtVencimento), pnlResponsavel->Pessoa());
        // A result of zero or less means no guide was made. The reasons are then read from
        // Bloqueios(), which is why they are fetched after Gerar and before any further call to
        // it.
        if (guia <= 0) {
            MostrarRecusasComAviso(RecusasDosBloqueios(FGeracao.Bloqueios()), QStringLiteral("Validação do Acordo"),
                                      QStringLiteral("As seguintes dívidas impedem a geração de guia"));
            return;
        }
        // Assigned only on success, so a blocked attempt does not overwrite the number of a guide
        // made earlier.
        FGuia = guia;
        if (Dialogos().Pergunta(QStringLiteral("Imprimir Guia"), QStringLiteral("Guia gerada com sucesso. Deseja imprimir agora?")))
            ImprimirGuiaQuita(guia, 7);
        Dialogos().Mensagem(QStringLiteral("Gerar Guia de Quitação"), QStringLiteral("Guia Gerada com Sucesso."),
                            IDialogos::TIcone::Informacao);
        // Reached once the print question and the closing message have both been answered, so the
        // window does not disappear beneath either dialog.
        fechar = true;
    });
    // Queued for the event loop, so that the window closes after the button's click handler has
    // finished; the call is dropped if the window is gone by then.
    if (fechar)
        QTimer::singleShot(0, this, &TF_Padrao::FecharJanela);
}
