/*
 * Shows the deductions of one debt and lets a manager add or cancel them, on two pages of a
 * stacked widget: the list and the entry form. FCiclo drives the entry page through the steps set
 * in LigarCiclo, from Novo to Salvar or Cancelar. FLinhas keeps the records behind the grid rows
 * of FLista, and Recarregar fills both in the same order, so a grid row indexes FLinhas directly.
 * FAlterou remembers whether anything was written, and DeduzValor hands it to the caller once the
 * window closes.
 */
#include "frmDeducao.h"

#include "AcaoJanela.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "CtrlWinLocalizarCarne.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_Padrao.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "ItensGrade.h"
#include "Parametros.h"
#include "ProcessoOcorrencia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace frmdeducao {

// These indexes follow the order in which the constructor adds the pages to the stacked widget:
// list first, entry second. Swapping the addWidget calls means swapping these too.
constexpr int PaginaLista = 0;
constexpr int PaginaEntrada = 1;
// The columns that chkOcultarOrigem hides or shows; the names must equal those given to CampoLista
// in the constructor.
const QStringList ColunasOrigem{QStringLiteral("INSCRICAO_ORIGEM"), QStringLiteral("MODULO"), QStringLiteral("ID_PARCELA")};

} // namespace frmdeducao

TfrmDeducao::TfrmDeducao(const QString &inscOrigem, int inscDivida, int referencial, bool gerencia, QWidget *pai)
    : QDialog(pai)
    , FDivida(referencial)
    , FInscOrigem(inscOrigem)
    , FInscDivida(inscDivida)
    , FGerencia(gerencia)
    , FLista(std::make_unique<TConjuntoDados>(QStringLiteral("qryDeducoes")))
{
    setObjectName(QStringLiteral("frmDeducao"));
    setWindowTitle(QStringLiteral("Deduções da Dívida"));
    resize(760, 440);

    paginas = new QStackedWidget(this);
    auto *lista = new QWidget;
    auto *cabecalho = new QHBoxLayout;
    cabecalho->addWidget(new QLabel(QStringLiteral("Insc. Origem: %1").arg(inscOrigem), lista));
    cabecalho->addWidget(new QLabel(QStringLiteral("Insc. Dívida: %1").arg(inscDivida), lista));
    cabecalho->addWidget(new QLabel(QStringLiteral("Ref. Dívida: %1").arg(referencial), lista));
    cabecalho->addStretch();
    chkCanceladas = new QCheckBox(QStringLiteral("Exibir deduções canceladas"), lista);
    chkOcultarOrigem = new QCheckBox(QStringLiteral("Ocultar Informações sobre a origem"), lista);
    // Checked before its signal is connected, so no handler runs yet; the constructor calls
    // OcultarOrigem itself at the end.
    chkOcultarOrigem->setChecked(true);
    grdDeducoes = new TGradeKolt(lista);
    grdDeducoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    btnNova = new QPushButton(QStringLiteral("&Nova Dedução"), lista);
    btnCancelarDeducao = new QPushButton(QStringLiteral("&Cancelar Dedução"), lista);
    btnImprimir = new QPushButton(QStringLiteral("I&mprimir"), lista);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), lista);
    ImgBotao(btnNova, 1);
    ImgBotao(btnCancelarDeducao, 22);
    ImgBotao(btnImprimir, 32);
    ImgBotao(btnFechar, 24);
    auto *marcas = new QHBoxLayout;
    marcas->addWidget(chkCanceladas);
    marcas->addWidget(chkOcultarOrigem);
    marcas->addStretch();
    auto *botoesLista = new QHBoxLayout;
    botoesLista->addStretch();
    for (QPushButton *b : {btnNova, btnCancelarDeducao, btnImprimir, btnFechar})
        botoesLista->addWidget(b);
    auto *lLista = new QVBoxLayout(lista);
    lLista->addLayout(cabecalho);
    lLista->addLayout(marcas);
    lLista->addWidget(grdDeducoes);
    lLista->addLayout(botoesLista);
    paginas->addWidget(lista);

    auto *entrada = new QWidget;
    cbModulo = new QComboBox(entrada);
    cbModulo->addItems({QString(), QStringLiteral("IPTU"), QStringLiteral("PONF"), QStringLiteral("BLQ"), QStringLiteral("ZOC")});
    edRefParcela = new QLineEdit(entrada);
    // The reference can't be typed: it comes from the instalment search and is otherwise blank.
    edRefParcela->setReadOnly(true);
    edInscricao = new QLineEdit(entrada);
    edInscricao->setMaxLength(20);
    edParcela = new QSpinBox(entrada);
    edParcela->setRange(0, 9999);
    edVencimento = new QDateTimeEdit(entrada);
    edVencimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    PrepararCampoDataVazia(edVencimento);
    edValor = CampoDinheiro(entrada);
    edProcesso = new QLineEdit(entrada);
    edProcesso->setMaxLength(10);
    edData = new QDateTimeEdit(entrada);
    edData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    PrepararCampoDataVazia(edData);
    btnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), entrada);
    btnVoltar = new QPushButton(QStringLiteral("Ca&ncelar"), entrada);
    ImgBotao(btnConfirmar, 11);
    ImgBotao(btnVoltar, 10);
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Módulo:"), cbModulo);
    btnLocalizarParcela = new QPushButton(QStringLiteral("..."), entrada);
    btnLocalizarParcela->setToolTip(QStringLiteral("Localizar parcela"));
    auto *refParcela = new QHBoxLayout;
    refParcela->addWidget(edRefParcela, 1);
    refParcela->addWidget(btnLocalizarParcela);
    campos->addRow(QStringLiteral("Ref. Parcela:"), refParcela);
    campos->addRow(QStringLiteral("Inscrição de Origem:"), edInscricao);
    campos->addRow(QStringLiteral("Parcela:"), edParcela);
    campos->addRow(QStringLiteral("Vencimento:"), edVencimento);
    campos->addRow(QStringLiteral("Valor:"), edValor);
    campos->addRow(QStringLiteral("Processo N°:"), edProcesso);
    campos->addRow(QStringLiteral("Data da dedução:"), edData);
    auto *botoesEntrada = new QHBoxLayout;
    botoesEntrada->addStretch();
    botoesEntrada->addWidget(btnConfirmar);
    botoesEntrada->addWidget(btnVoltar);
    auto *lEntrada = new QVBoxLayout(entrada);
    lEntrada->addLayout(campos);
    lEntrada->addStretch();
    lEntrada->addLayout(botoesEntrada);
    paginas->addWidget(entrada);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(paginas);

    // Recarregar adds its values by position, so the order of these fields must match the order of
    // the values there.
    TConjuntoDados &l = *FLista;
    CampoLista(l, QStringLiteral("PROCESSO"), QMetaType::QString, QStringLiteral("Processo n°"));
    CampoLista(l, QStringLiteral("DATA_DEDUCAO"), QMetaType::QDate, QStringLiteral("Data dedução"));
    CampoLista(l, QStringLiteral("INSCRICAO_ORIGEM"), QMetaType::QString, QStringLiteral("Inscrição"));
    CampoLista(l, QStringLiteral("MODULO"), QMetaType::QString, QStringLiteral("Módulo"));
    CampoLista(l, QStringLiteral("ID_PARCELA"), QMetaType::QString, QStringLiteral("Parcela"));
    CampoLista(l, QStringLiteral("VENCIMENTO_PARCELA"), QMetaType::QDate, QStringLiteral("Vencimento"));
    CampoDinheiroLista(l, QStringLiteral("VALOR_PARCELA"), QStringLiteral("Valor"));
    CampoLista(l, QStringLiteral("NOME_COMPLETO"), QMetaType::QString, QStringLiteral("Nome do Usuário"));
    CampoLista(l, QStringLiteral("CANCELADO"), QMetaType::QString, QStringLiteral("Cancelado"));
    l.CriarDados();
    grdDeducoes->setModel(&l);
    // The bounds are checked because Recarregar replaces FLinhas before it empties FLista; for a
    // moment the grid may hold more rows than there are records. An invalid QColor leaves the row
    // unpainted.
    grdDeducoes->DefinirCorLinha([this](int linha) {
        return linha >= 0 && linha < FLinhas.size() && FLinhas[linha].Cancelada ? QColor(220, 215, 186) : QColor();
    });

    LigarCiclo();
    connect(btnNova, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btnNovaClick(); }); });
    connect(btnLocalizarParcela, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnLocalizarParcelaClick(); }); });
    // Not wrapped in ExecutarAcao like its neighbours, because btnConfirmarClick does so itself
    // and also has to return a result to reject.
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    connect(btnVoltar, &QPushButton::clicked, this, [this] { FCiclo.Cancelar(); });
    connect(btnCancelarDeducao, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { btnCancelarDeducaoClick(); }, QStringLiteral("Cancelar Dedução")); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            PrintGrid(*grdDeducoes, QStringLiteral("Deduções da inscrição %1 / %2").arg(FInscDivida).arg(
                                        TDeducoes::AnoInscricao(FDivida)),
                      QString(), true, 0);
        });
    });
    connect(btnFechar, &QPushButton::clicked, this, &TfrmDeducao::reject);
    // Cancelled deductions are a matter of what is queried, so this one reloads, while the origin
    // box below only hides columns.
    connect(chkCanceladas, &QCheckBox::toggled, this, [this] { ExecutarAcao(this, [this] { Recarregar(); }); });
    connect(chkOcultarOrigem, &QCheckBox::toggled, this, [this] { OcultarOrigem(); });
    // setModel gives the view a new selection model, so this connection has to come after the
    // model is set.
    connect(grdDeducoes->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { AtualizarBotoes(); });

    // The date of a deduction can be edited only when parameter DATADEDU is "S"; with the default
    // "N" or any other value FEditarData stays false.
    ExecutarAcao(this, [this] {
        FEditarData = ParametroValor(QStringLiteral("DATADEDU"), QStringLiteral("KOLT"), QStringLiteral("N")).toString() == u"S";
        Recarregar();
    });
    OcultarOrigem();
}

TfrmDeducao::~TfrmDeducao() = default;

bool TfrmDeducao::EmEdicao() const
{
    return FCiclo.EmEdicao();
}

void TfrmDeducao::Recarregar()
{
    // Records first, grid rows after, in one pass over the same list: row 3 of the grid is
    // FLinhas[3]. The colouring, the buttons and the cancellation rely on this.
    FLinhas = TDeducoes::Listar(FDivida, chkCanceladas->isChecked());
    TConjuntoDados &l = *FLista;
    l.Esvaziar();
    for (const TDeducao &d : FLinhas)
        AdicionarLinha(l, {d.Processo, d.Data, d.InscricaoOrigem, d.Modulo,
                           d.RefParcela > 0 ? QString::number(d.RefParcela) : QString(), d.Vencimento, d.Valor,
                           d.NomeUsuario, d.Cancelada ? QStringLiteral("Sim") : QStringLiteral("Não")});
    // Without the cancelled ones in the list the column would say "Não" in each row, so it shows
    // only when they are included.
    grdDeducoes->setColumnHidden(l.IndiceCampo(QStringLiteral("CANCELADO")), !chkCanceladas->isChecked());
    AtualizarBotoes();
}

void TfrmDeducao::OcultarOrigem()
{
    for (const QString &campo : frmdeducao::ColunasOrigem)
        grdDeducoes->setColumnHidden(FLista->IndiceCampo(campo), chkOcultarOrigem->isChecked());
}

void TfrmDeducao::AtualizarBotoes()
{
    // A new deduction needs only the management right. Cancelling also needs a current row that
    // isn't cancelled yet, and printing needs at least one row. Called after each reload and each
    // change of row.
    const int linha = FLista->Linha();
    btnNova->setEnabled(FGerencia);
    btnCancelarDeducao->setEnabled(FGerencia && linha >= 0 && linha < FLinhas.size() && !FLinhas[linha].Cancelada);
    btnImprimir->setEnabled(!FLinhas.isEmpty());
}

void TfrmDeducao::btnNovaClick()
{
    FCiclo.Novo();
}

// The entry page is the cycle's insert: "Nova" opens it, "Confirmar" writes
// the deduction and goes back to the list, "Voltar" goes back without it.
void TfrmDeducao::LigarCiclo()
{
    // The cycle is always given the right to write; FGerencia acts earlier, by disabling btnNova.
    FCiclo.DefinirGerencia(true);
    // Clears what the previous entry left, since the page's widgets are reused. The origin
    // inscription starts as that of the debt, and the deduction date as the server's today, locked
    // unless FEditarData allows a change.
    FCiclo.Passos.Inserir = [this] {
        cbModulo->setCurrentIndex(0);
        edRefParcela->clear();
        edInscricao->setText(FInscOrigem);
        edParcela->setValue(0);
        MostrarDataNoCampo(edVencimento, QDate());
        edValor->setValue(0);
        edProcesso->clear();
        MostrarDataNoCampo(edData, ServerToday());
        edData->setEnabled(FEditarData);
        paginas->setCurrentIndex(frmdeducao::PaginaEntrada);
        cbModulo->setFocus();
    };
    // Checks, asks for the process and only then writes. An exception at any step leaves before
    // Deduzir has finished, so FAlterou keeps its value.
    FCiclo.Passos.Gravar = [this](TOperacao) {
        TNovaDeducao nova;
        nova.Modulo = cbModulo->currentText();
        // A blank reference converts to 0, which Recarregar treats as no instalment and shows as
        // an empty cell.
        nova.RefParcela = edRefParcela->text().toInt();
        nova.InscricaoOrigem = edInscricao->text();
        nova.Parcela = edParcela->value();
        nova.Vencimento = DataDoCampo(edVencimento);
        nova.Valor = edValor->value();
        nova.Processo = edProcesso->text();
        nova.Data = DataDoCampo(edData);
        // The refused field is worked out again from the values, in the order due date, value,
        // process. With no due date and a value of 0, the focus goes to the due date; with a valid
        // date and a value of 0, to the value.
        try {
            TDeducoes::Conferir(nova);
        } catch (const ERecusa &) {
            // The clerk goes to the field refused, then the boundary shows why.
            (!nova.Vencimento.isValid() ? static_cast<QWidget *>(edVencimento)
             : nova.Valor <= 0          ? static_cast<QWidget *>(edValor)
                                        : static_cast<QWidget *>(edProcesso))
                ->setFocus();
            // Thrown again so that the refusal stops the save before the process window is opened.
            throw;
        }
        // The process window comes after the check, so the clerk isn't asked for a process for an
        // entry that would be refused.
        TInfoOcorrencia processo = PegarProcesso(true, TDeducoes::Motivo, TDeducoes::TextoProcesso(FDivida, nova), nullptr);
        if (!processo.Confirmado)
            throw EAbortado(QStringLiteral("Processo não informado: a dedução não foi feita."));
        // A false Calculada doesn't undo the deduction: it counts as a change, and the clerk only
        // gets a warning about the formula.
        const bool calculada = TDeducoes::Deduzir(FDivida, nova, processo).Calculada;
        FAlterou = true;
        if (!calculada)
            Dialogos().Mensagem(TDeducoes::TituloSemFormula, TDeducoes::AvisoSemFormula, IDialogos::TIcone::Aviso);
    };
    // Only turns the page; the list is reloaded by btnConfirmarClick after the save.
    FCiclo.Passos.Gravado = [this] { paginas->setCurrentIndex(frmdeducao::PaginaLista); };
    FCiclo.Passos.Cancelar = [this] { paginas->setCurrentIndex(frmdeducao::PaginaLista); };
}

bool TfrmDeducao::btnConfirmarClick()
{
    // A typed date still to be confirmed stops here, before the cycle is touched, so the entry
    // stays open as it was.
    if (!ConfirmarDatasDigitadas(this))
        return false;
    // Stays false unless Salvar returns true, so a save that ends in an exception isn't reported
    // as done. reject uses this result to decide whether the window may close.
    bool feito = false;
    ExecutarAcao(this, [this, &feito] { feito = FCiclo.Salvar(); }, QStringLiteral("Confirmar Dedução"));
    // The reload is an action apart from the save, so trouble in reading the list doesn't change
    // the result of a deduction already written.
    ExecutarAcao(this, [this] { Recarregar(); });
    return feito;
}

// The paid instalment of the chosen module, found through its carnês;
// the instalment fills the entry.
void TfrmDeducao::btnLocalizarParcelaClick()
{
    // The search starts from the chosen module and is narrowed by status: 4 to 6 or 10 for the
    // carnês, 4 or 5 for the instalments.
    TCtrlWinLocalizarParcela localizar(this);
    localizar.FModulo = cbModulo->currentText();
    localizar.FFiltroCarne = QStringLiteral("((a.status >= 4) and (a.status <= 6)) or (a.status = 10)");
    localizar.FFiltroParcela = QStringLiteral("(a.status = 4) or (a.status = 5)");
    localizar.CarregarTelas(QStringLiteral("Localizar parcela referente a dedução a ser realizada"));
    // No positive reference means nothing was chosen, and what the clerk had typed stays.
    if (localizar.FRefParcela <= 0)
        return;
    // The module comes back from the search, as it may differ from the one sent. The combo isn't
    // editable, so the text has to match one of its items to be selected.
    cbModulo->setCurrentText(localizar.FModulo);
    edRefParcela->setText(QString::number(localizar.FRefParcela));
    edInscricao->setText(localizar.FInscricao);
    edParcela->setValue(localizar.FParcela);
    MostrarDataNoCampo(edVencimento, localizar.FVencimento);
    // The amount proposed is the one paid; the clerk can still change it before confirming.
    edValor->setValue(localizar.FValorPago);
}

void TfrmDeducao::btnCancelarDeducaoClick()
{
    // The handler is public and can be called with no current row, so the index is tested here
    // besides in AtualizarBotoes.
    const int linha = FLista->Linha();
    if (linha < 0 || linha >= FLinhas.size())
        return;
    if (!Dialogos().Pergunta(QStringLiteral("Cancelar Dedução"),
                             QStringLiteral("Deseja realmente cancelar a dedução selecionada?")))
        return;
    // The record's Id identifies the deduction, not its grid position. As with a new one, a false
    // result brings the formula warning, but the cancellation counts as a change.
    const bool calculada = TDeducoes::Cancelar(FLinhas[linha].Id);
    FAlterou = true;
    if (!calculada)
        Dialogos().Mensagem(TDeducoes::TituloSemFormula, TDeducoes::AvisoSemFormula, IDialogos::TIcone::Aviso);
    Recarregar();
}

void TfrmDeducao::reject()
{
    // Closing in the middle of an entry asks first. Cancel keeps the window open; Yes saves and
    // closes only if the save succeeded, so a refused entry isn't lost; any other answer drops the
    // entry and closes.
    if (EmEdicao()) {
        const int resposta = PerguntarAlteracoesNaoSalvas(windowTitle());
        if (resposta == IDialogos::mrCancelar)
            return;
        if (resposta == IDialogos::mrSim && !btnConfirmarClick())
            return;
    }
    QDialog::reject();
}

bool TfrmDeducao::DeduzValor(const QString &AInscOrigem, int AInscDivida, int AReferencial, bool AGerencia, QWidget *pai)
{
    TfrmDeducao janela(AInscOrigem, AInscDivida, AReferencial, AGerencia, pai);
    janela.exec();
    // The window is modal, so by this point FAlterou holds the outcome of the whole session,
    // whichever way it was closed.
    return janela.Alterou();
}
