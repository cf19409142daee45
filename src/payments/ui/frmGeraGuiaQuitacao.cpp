/*
 * Collects the instalments handed over by the opener, lets the clerk select among them and makes
 * one payment guide of the selection. Each instalment is held twice, in FGeracao.Parcelas for the
 * generation and as a row of FParcelas for the grid, and IDGeraGuia links the two. Generating maps
 * the selected rows back to positions in Parcelas, passes them on with the two dates and the
 * responsible person, keeps the guide's number, offers to print it and closes the window.
 */
#include "frmGeraGuiaQuitacao.h"

#include "AcaoJanela.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGuiaQuita.h"
#include "ResponsavelGuia.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmGeraGuiaQuitacao::TfrmGeraGuiaQuitacao(QWidget *pai)
    : TF_Padrao(QStringLiteral("Gerar Guia de Quitação"), pai)
    , FParcelas(std::make_unique<TConjuntoDados>(QStringLiteral("mdGeraGuia")))
{
    setObjectName(QStringLiteral("frmGeraGuiaQuitacao"));
    AutoSaveGridSettings = false;
    resize(640, 480);

    struct TColuna { const char *Nome; QMetaType::Type Tipo; const char *Rotulo; bool Visivel; };
    // Hidden columns are still filled by AdicionarParcela. RefCarne is hidden as a column but is
    // the one the grid groups by, and IDGeraGuia is what btnGerarClick reads to find the
    // instalment behind a row.
    const TColuna colunas[] = {
        {"IDGeraGuia", QMetaType::Int, "IDGeraGuia", false}, {"RefCarne", QMetaType::Int, "Ref. Carnê", false},
        {"NumParc", QMetaType::QString, "Nº", true},         {"Ref_Origem", QMetaType::Int, "Ref. Parcela", true},
        {"Vencimento", QMetaType::QDate, "Vencimento", true}, {"Valor", QMetaType::Double, "Valor", true},
        {"Multa", QMetaType::Double, "Multa", false},        {"Juros", QMetaType::Double, "Juros", false},
        {"Correcao", QMetaType::Double, "Correção", false},  {"Total", QMetaType::Double, "Total", false},
    };
    for (const TColuna &coluna : colunas) {
        TCampo campo = NovoCampo(QString::fromLatin1(coluna.Nome), coluna.Tipo, QString::fromUtf8(coluna.Rotulo),
                                 coluna.Visivel);
        if (coluna.Tipo == QMetaType::Double)
            campo.FormatoExibicao = QStringLiteral(",0.00");
        FParcelas->AdicionarCampo(campo);
    }
    FParcelas->CriarDados();

    grdParcelas = new TGradeKolt(this);
    grdParcelas->setObjectName(QStringLiteral("grdParcelas"));
    grdParcelas->setModel(FParcelas.get());
    grdParcelas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdParcelas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdParcelas->DefinirPainelAgrupamento(true);
    // Grouped by RefCarne and ordered by NumParc, so what the clerk sees need not be in the order
    // in which the instalments were added.
    grdParcelas->DefinirAgrupamento({{QStringLiteral("RefCarne"), false}});
    grdParcelas->DefinirColunasOrdenadas({{QStringLiteral("NumParc"), false}});
    grdParcelas->DefinirResumos({{QStringLiteral("Ref_Origem"), TTipoResumo::Contagem, QString(), true, true},
                                 {QStringLiteral("Valor"), TTipoResumo::Soma, QStringLiteral(",0.00"), true, true}});
    // A column dropped on the group panel: every group opens.
    connect(grdParcelas, &TGradeKolt::AgrupamentoMudou, grdParcelas, &TGradeKolt::ExpandirTudo);

    // Created even when it is not shown, because btnGerarClick reads Pessoa() from it in either
    // case.
    pnlResponsavel = new TResponsavelGuia(this);
    pnlResponsavel->setVisible(TResponsavelGuia::Visivel());

    // Read once for both fields, so that they start on the same day.
    const QDate hoje = ServerToday();
    dtVencimento = new QDateTimeEdit(this);
    dtVencimento->setObjectName(QStringLiteral("dtVencimento"));
    dtVencimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    PrepararCampoDataVazia(dtVencimento);
    MostrarDataNoCampo(dtVencimento, hoje);
    dtCalculo = new QDateTimeEdit(this);
    dtCalculo->setObjectName(QStringLiteral("dtCalculo"));
    dtCalculo->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    PrepararCampoDataVazia(dtCalculo);
    MostrarDataNoCampo(dtCalculo, hoje);
    // Set by hand to match the box, which starts checked: the signals are connected only at the
    // end of the constructor, so ConsiderarVencimentoMudou does not run for these initial states.
    dtCalculo->setEnabled(false);
    chkConsiderarVencimento = new QCheckBox(QStringLiteral("Considerar vencimento para atualização"), this);
    chkConsiderarVencimento->setChecked(true);
    // Without this permission the box stays checked and locked, which ties the calculation date to
    // the due date.
    chkConsiderarVencimento->setEnabled(TGeraGuiaQuitacao::PodeEscolherDataCalculo());
    chkSemMultaJuros = new QCheckBox(QStringLiteral("Gerar sem Multa e Juros"), this);
    chkSemMultaJuros->setVisible(TGeraGuiaQuitacao::PodeIsentarMultaJuros());

    auto *grupoVencimento = new QGroupBox(QStringLiteral("Vencimento:"), this);
    auto *datas = new QHBoxLayout(grupoVencimento);
    datas->addWidget(dtVencimento);
    datas->addWidget(new QLabel(QStringLiteral("Data Cálculo"), grupoVencimento));
    datas->addWidget(dtCalculo);
    datas->addWidget(chkConsiderarVencimento);

    btnGerar = new QPushButton(QStringLiteral("&Gerar"), this);
    btnGerar->setEnabled(false);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ImgBotao(btnGerar, 38);
    ImgBotao(btnFechar, 24);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(chkSemMultaJuros);
    botoes->addStretch();
    botoes->addWidget(btnGerar);
    botoes->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdParcelas, 1);
    layout->addWidget(pnlResponsavel);
    layout->addWidget(grupoVencimento);
    layout->addLayout(botoes);

    connect(chkConsiderarVencimento, &QCheckBox::toggled, this, &TfrmGeraGuiaQuitacao::ConsiderarVencimentoMudou);
    // The same slot serves the due date: while the box is checked each new due date is copied to
    // the calculation date, and while it is unchecked the copy is skipped.
    connect(dtVencimento, &QDateTimeEdit::dateTimeChanged, this, &TfrmGeraGuiaQuitacao::ConsiderarVencimentoMudou);
    connect(btnGerar, &QPushButton::clicked, this, &TfrmGeraGuiaQuitacao::btnGerarClick);
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
}

// Defined here, where TConjuntoDados is a complete type; the header only forward-declares it, and
// the unique_ptr needs the full type to delete it.
TfrmGeraGuiaQuitacao::~TfrmGeraGuiaQuitacao() = default;

// Adds the instalment to both lists, which must stay in step. IDGeraGuia has to be unique, since
// selection is resolved by it: with two instalments numbered 5, selecting either row would pick
// both.
void TfrmGeraGuiaQuitacao::AdicionarParcela(const TParcelaGuiaAcordo &parcela)
{
    FGeracao.Parcelas.append(parcela);
    FParcelas->Adicionar();
    FParcelas->DefinirValor(QStringLiteral("IDGeraGuia"), parcela.IDGeraGuia);
    FParcelas->DefinirValor(QStringLiteral("RefCarne"), parcela.RefCarne);
    FParcelas->DefinirValor(QStringLiteral("NumParc"), parcela.NumParc);
    FParcelas->DefinirValor(QStringLiteral("Ref_Origem"), parcela.RefOrigem);
    FParcelas->DefinirValor(QStringLiteral("Vencimento"), parcela.Vencimento);
    FParcelas->DefinirValor(QStringLiteral("Valor"), parcela.Valor);
    FParcelas->DefinirValor(QStringLiteral("Multa"), parcela.Multa);
    FParcelas->DefinirValor(QStringLiteral("Juros"), parcela.Juros);
    FParcelas->DefinirValor(QStringLiteral("Correcao"), parcela.Correcao);
    FParcelas->DefinirValor(QStringLiteral("Total"), parcela.Total);
    FParcelas->Gravar();
    btnGerar->setEnabled(true);
    // Expanded after each addition, so that the new row does not sit inside a closed group.
    grdParcelas->ExpandirTudo();
}

// Checked: the calculation date is the due date.
void TfrmGeraGuiaQuitacao::ConsiderarVencimentoMudou()
{
    const bool considerar = chkConsiderarVencimento->isChecked();
    dtCalculo->setEnabled(!considerar);
    // Unchecking the box leaves the last copied date in place as the starting point for the
    // clerk's own.
    if (considerar)
        MostrarDataNoCampo(dtCalculo, DataDoCampo(dtVencimento));
}

void TfrmGeraGuiaQuitacao::btnGerarClick()
{
    // The dates are confirmed before they are read further down; a refusal leaves the window open
    // with nothing generated.
    if (!ConfirmarDatasDigitadas(this))
        return;
    // The rows of Parcelas selected (the list keeps the order they were added).
    QList<int> linhas;
    // Turns selected dataset rows into positions in FGeracao.Parcelas by way of IDGeraGuia. With
    // ids 11, 12 and 13 in the list, selecting the row of 13 yields position 2, wherever grouping
    // and sorting show it.
    for (int linha : grdParcelas->LinhasSelecionadasOrigem()) {
        const int id = FParcelas->data(FParcelas->index(linha, FParcelas->IndiceCampo(QStringLiteral("IDGeraGuia"))),
                                       Qt::EditRole)
                           .toInt();
        for (int i = 0; i < FGeracao.Parcelas.size(); ++i) {
            if (FGeracao.Parcelas.at(i).IDGeraGuia == id)
                linhas.append(i);
        }
    }
    const QDate vencimento = DataDoCampo(dtVencimento);
    // With the box checked the due date is used directly, so the result does not depend on what
    // dtCalculo shows.
    const QDate calculo = chkConsiderarVencimento->isChecked() ? vencimento : DataDoCampo(dtCalculo);
    // Set inside the action but acted on after it, so the code below counts on ExecutarAcao
    // returning even when the action throws.
    bool fechar = false;
    ExecutarAcao(this, [&] {
        if (linhas.isEmpty() && !grdParcelas->selectionModel()->selectedRows().isEmpty())
            grdParcelas->ExpandirTudo();   // only group rows were selected
        int guia = 0;
        try {
            // An exemption counts only if its box was offered. isHidden tests the box's own hidden
            // flag, whereas isVisible would also be false whenever the window itself is not on
            // screen.
            guia = FGeracao.Gerar(linhas, vencimento, calculo, pnlResponsavel->Pessoa(),
                                  !chkSemMultaJuros->isHidden() && chkSemMultaJuros->isChecked());
        } catch (const ERecusa &) {
            // A refusal passes on unchanged with fechar still false, so the clerk can correct the
            // input and try again. The clause stands before the EKoltErro one so that a refusal is
            // not reworded as a generation error.
            throw;
        } catch (const EKoltErro &erro) {
            // Other EKoltErro failures end the window: the message is rethrown as a refusal with
            // its own title, and fechar is already set when it leaves.
            fechar = true;
            throw ERecusa(QStringLiteral("Erro ao gerar guia"),
                          QStringLiteral("Erro ao Gerar Guia de Quitação!\r\rMensagem: ") + erro.Mensagem());
        }
        // Stored before the print question, as is fechar, so a failure while printing loses
        // neither the guide's number nor the closing of the window.
        FGuia = guia;
        fechar = true;
        if (Dialogos().Pergunta(QStringLiteral("Imprimir Guia"), QStringLiteral("Guia gerada com sucesso. Deseja imprimir agora?")))
            ImprimirGuiaQuita(guia, 8);
    });
    // Closing waits for the next turn of the event loop, after this click handler has returned.
    // With this as the context object, the call is dropped if the window is destroyed first.
    if (fechar)
        QTimer::singleShot(0, this, &TF_Padrao::FecharJanela);
}
