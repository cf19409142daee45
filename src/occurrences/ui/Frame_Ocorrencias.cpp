/*
 * Shows the occurrences of one bound record in a grid, with the selected one read-only beside it
 * and its documents on a second tab. FrameOn goes through Refazer, which binds FLista and then
 * draws from it: MostrarLista arranges the grid, MostrarOcorrencia fills the detail, Botoes
 * adjusts the buttons. Selecting a row comes back through the dataset's RegistroMudou signal and
 * ends in MostrarOcorrencia too. Rules and refusals come from FLista, so the handlers ask it first
 * and redraw afterwards. FPreenchendo silences the row signal while a binding is filling the
 * dataset.
 */
#include "Frame_Ocorrencias.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_Padrao.h"
#include "F_Processos.h"
#include "FrameDocumentos.h"
#include "GradeKolt.h"
#include "RelOcorrencias.h"
#include "RelatorioLayout.h"
#include "SincronizaGrade.h"
#include "frmVisualizarRelatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A small square of a colour, for the legend and the status marks.
QLabel *frameoco_Amostra(const QColor &cor, QWidget *pai)
{
    // The colour goes into the Window role, which a label paints only when autoFillBackground is
    // on; without that flag the square would stay transparent.
    auto *amostra = new QLabel(pai);
    amostra->setFixedSize(14, 14);
    amostra->setAutoFillBackground(true);
    amostra->setFrameShape(QFrame::Box);
    QPalette paleta = amostra->palette();
    paleta.setColor(QPalette::Window, cor);
    amostra->setPalette(paleta);
    return amostra;
}

QWidget *frameoco_Legenda(TEstadoProcesso estado, const QString &texto, QWidget *pai)
{
    // The square takes its colour from CorProcesso, the same source as the fields and marks, so
    // changing a colour there changes the legend with it.
    auto *linha = new QWidget(pai);
    auto *layout = new QHBoxLayout(linha);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frameoco_Amostra(TFrame_Ocorrencias::CorProcesso(estado), linha));
    layout->addWidget(new QLabel(texto, linha));
    layout->addStretch();
    return linha;
}

// Shows an action's refusal under its caption; true when it was refused.
bool frameoco_Recusado(const QString &titulo, const QString &recusa)
{
    // An empty text means the action is allowed, so callers go on when this returns false and
    // leave when it returns true.
    if (recusa.isEmpty())
        return false;
    Dialogos().Mensagem(titulo, recusa, IDialogos::TIcone::Erro);
    return true;
}

} // namespace

// Gives the colour of a check result. SemConferencia falls out of the switch to an invalid QColor,
// which MostrarProcesso reads as "use the normal background"; callers have to test isValid before
// painting with it.
QColor TFrame_Ocorrencias::CorProcesso(TEstadoProcesso estado)
{
    switch (estado) {
    case TEstadoProcesso::Valido:
        return QColor(207, 254, 223);
    case TEstadoProcesso::Inexistente:
        return QColor(255, 225, 225);
    case TEstadoProcesso::Invalido:
        return QColor(251, 253, 215);
    case TEstadoProcesso::SemConferencia:
        break;
    }
    return QColor();
}

TFrame_Ocorrencias::TFrame_Ocorrencias(QWidget *pai)
    : QWidget(pai)
{
    // Widgets are created with a parent, so Qt deletes them together with the panel and the
    // pointers kept as members need no delete.
    pnlTopo = new QWidget(this);
    rbDivida = new QRadioButton(QStringLiteral("Dívida"), pnlTopo);
    rbExecucao = new QRadioButton(QStringLiteral("Execução"), pnlTopo);
    auto *topo = new QHBoxLayout(pnlTopo);
    topo->setContentsMargins(0, 0, 0, 0);
    topo->addWidget(rbDivida);
    topo->addWidget(rbExecucao);
    topo->addStretch();

    pgcOcorrencias = new QTabWidget(this);
    tabOcorrencias = new QWidget(pgcOcorrencias);
    tabAnexos = new QWidget(pgcOcorrencias);
    pgcOcorrencias->addTab(tabOcorrencias, QStringLiteral("Ocorrências"));
    pgcOcorrencias->addTab(tabAnexos, QStringLiteral("Anexos"));
    // The documents panel exists from the start but is bound to no record here; AbaMudou binds it
    // when the tab is opened.
    FrameDocumentos = new TFrameDocumentos(tabAnexos);
    auto *anexos = new QVBoxLayout(tabAnexos);
    anexos->setContentsMargins(0, 0, 0, 0);
    anexos->addWidget(FrameDocumentos);

    // The list, with its boxes and the expand and collapse buttons above it.
    auto *painelLista = new QWidget(tabOcorrencias);
    chk_TodasParcelas = new QCheckBox(QStringLiteral("Todas as Parcelas"), painelLista);
    chkExibirInativos = new QCheckBox(QStringLiteral("Exibir Inativos"), painelLista);
    btExpandir = new QPushButton(QStringLiteral("+"), painelLista);
    btExpandir->setToolTip(QStringLiteral("Expandir todos"));
    btRetrair = new QPushButton(QStringLiteral("-"), painelLista);
    btRetrair->setToolTip(QStringLiteral("Recolher todos"));
    for (QPushButton *b : {btExpandir, btRetrair})
        b->setFixedWidth(28);
    grdOcorrencias = new TGradeKolt(painelLista);
    grdOcorrencias->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdOcorrencias->setSelectionMode(QAbstractItemView::SingleSelection);
    grdOcorrencias->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid works directly on the dataset inside FLista. Sorting and grouping change only what
    // the grid shows, which is why rows are addressed through IrParaLinhaOrigem with the dataset's
    // row number.
    grdOcorrencias->setModel(&FLista.Ocorrencias());
    SincronizarGradeConjunto(grdOcorrencias, &FLista.Ocorrencias());
    auto *caixas = new QHBoxLayout;
    caixas->setSpacing(5);
    caixas->addWidget(chk_TodasParcelas);
    caixas->addWidget(chkExibirInativos);
    caixas->addStretch();
    caixas->addWidget(btExpandir);
    caixas->addWidget(btRetrair);
    auto *lista = new QVBoxLayout(painelLista);
    lista->setContentsMargins(0, 0, 0, 0);
    lista->addLayout(caixas);
    lista->addWidget(grdOcorrencias);

    // The selected occurrence, read-only.
    auto *pnlDetalhe = new QWidget(tabOcorrencias);
    edtProcesso = new QLineEdit(pnlDetalhe);
    edtAno = new QLineEdit(pnlDetalhe);
    edtAno->setMaximumWidth(60);
    edtData = new QLineEdit(pnlDetalhe);
    edtData->setMaximumWidth(90);
    for (QLineEdit *e : {edtProcesso, edtAno, edtData})
        e->setReadOnly(true);
    // The three marks share one place in the process row; MostrarProcesso shows the one that
    // matches the state, or none.
    imgValido = frameoco_Amostra(CorProcesso(TEstadoProcesso::Valido), pnlDetalhe);
    imgInexistente = frameoco_Amostra(CorProcesso(TEstadoProcesso::Inexistente), pnlDetalhe);
    imgInvalido = frameoco_Amostra(CorProcesso(TEstadoProcesso::Invalido), pnlDetalhe);
    cbTipo = new QComboBox(pnlDetalhe);
    cbOcorrencia = new QComboBox(pnlDetalhe);
    // Both combos only display the occurrence's type and kind. They stay disabled because editing
    // happens in the process dialog.
    cbTipo->setEnabled(false);
    cbOcorrencia->setEnabled(false);
    mmHistorico = new QPlainTextEdit(pnlDetalhe);
    mmHistorico->setReadOnly(true);
    // A fixed-width font keeps text that was aligned with spaces in its columns.
    mmHistorico->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    pnLegenda = new QWidget(pnlDetalhe);
    auto *legenda = new QVBoxLayout(pnLegenda);
    legenda->setContentsMargins(0, 0, 0, 0);
    legenda->setSpacing(2);
    legenda->addWidget(frameoco_Legenda(TEstadoProcesso::Valido, QStringLiteral("Processo Válido"), pnLegenda));
    legenda->addWidget(frameoco_Legenda(TEstadoProcesso::Inexistente, QStringLiteral("Processo Inexistente"), pnLegenda));
    legenda->addWidget(frameoco_Legenda(TEstadoProcesso::Invalido, QStringLiteral("Processo Existente porém inválido"),
                                        pnLegenda));
    auto *linhaProcesso = new QHBoxLayout;
    linhaProcesso->addWidget(edtProcesso);
    linhaProcesso->addWidget(new QLabel(QStringLiteral("Ano"), pnlDetalhe));
    linhaProcesso->addWidget(edtAno);
    for (QLabel *marca : {imgValido, imgInexistente, imgInvalido})
        linhaProcesso->addWidget(marca);
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Processo"), linhaProcesso);
    campos->addRow(QStringLiteral("Data"), edtData);
    campos->addRow(QStringLiteral("Tipo"), cbTipo);
    campos->addRow(QStringLiteral("Ocorrência"), cbOcorrencia);
    auto *detalhe = new QVBoxLayout(pnlDetalhe);
    detalhe->setContentsMargins(4, 0, 0, 0);
    detalhe->addLayout(campos);
    detalhe->addWidget(new QLabel(QStringLiteral("Histórico"), pnlDetalhe));
    detalhe->addWidget(mmHistorico);
    detalhe->addWidget(pnLegenda);

    auto *divisor = new QSplitter(Qt::Horizontal, tabOcorrencias);
    divisor->addWidget(painelLista);
    divisor->addWidget(pnlDetalhe);
    // Extra width is shared 3 to 2 between list and detail: of 500 additional pixels the list gets
    // about 300 and the detail 200.
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 2);

    pnlBotoes = new QWidget(tabOcorrencias);
    btVisualizar = new QPushButton(QStringLiteral("&Visualizar"), pnlBotoes);
    Bt_IncOco = new QPushButton(QStringLiteral("&Novo"), pnlBotoes);
    Bt_AltOco = new QPushButton(QStringLiteral("&Editar"), pnlBotoes);
    btnInativarOco = new QPushButton(QStringLiteral("&Inativar"), pnlBotoes);
    btImprimir = new QPushButton(QStringLiteral("&Imprimir"), pnlBotoes);
    auto *botoes = new QHBoxLayout(pnlBotoes);
    botoes->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {btVisualizar, Bt_IncOco, Bt_AltOco, btnInativarOco, btImprimir})
        botoes->addWidget(b);
    botoes->addStretch();

    auto *ocorrencias = new QVBoxLayout(tabOcorrencias);
    ocorrencias->addWidget(divisor);
    ocorrencias->addWidget(pnlBotoes);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlTopo);
    layout->addWidget(pgcOcorrencias);

    // The panel starts neutral, since nothing is bound yet; Refazer decides later which of these
    // parts appear. MostrarProcesso and Botoes touch the fields, marks and buttons, so they can
    // run only after those were created.
    pnlTopo->hide();
    chk_TodasParcelas->hide();
    MostrarProcesso(TEstadoProcesso::SemConferencia);
    pnLegenda->hide();
    Botoes();

    // While Refazer binds, the dataset may change row several times before the types are loaded.
    // The flag skips those signals, and Refazer draws the final row itself through MostrarLista.
    connect(&FLista.Ocorrencias(), &TConjuntoDados::RegistroMudou, this, [this] {
        if (!FPreenchendo)
            MostrarOcorrencia();
    });
    connect(btVisualizar, &QPushButton::clicked, this, &TFrame_Ocorrencias::btVisualizarClick);
    // Novo and Editar run inside ExecutarAcao because EscreverNoDialogo passes on whatever the
    // dialog throws. The other buttons are connected directly to their methods.
    connect(Bt_IncOco, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Bt_IncOcoClick(); }); });
    connect(Bt_AltOco, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Bt_AltOcoClick(); }); });
    connect(btnInativarOco, &QPushButton::clicked, this, &TFrame_Ocorrencias::btnInativarOcoClick);
    connect(btImprimir, &QPushButton::clicked, this, &TFrame_Ocorrencias::btImprimirClick);
    // The boxes and radio buttons use clicked, which setChecked does not emit, so setting them
    // from code does not start a new binding or reload.
    connect(chk_TodasParcelas, &QCheckBox::clicked, this, &TFrame_Ocorrencias::chk_TodasParcelasClick);
    connect(chkExibirInativos, &QCheckBox::clicked, this, &TFrame_Ocorrencias::chkExibirInativosClick);
    connect(rbDivida, &QRadioButton::clicked, this, &TFrame_Ocorrencias::rbDividaClick);
    connect(rbExecucao, &QRadioButton::clicked, this, &TFrame_Ocorrencias::rbExecucaoClick);
    connect(btExpandir, &QPushButton::clicked, this, [this] {
        grdOcorrencias->ExpandirTudo();
        grdOcorrencias->setFocus();
    });
    connect(btRetrair, &QPushButton::clicked, this, [this] {
        grdOcorrencias->RetrairTudo();
        grdOcorrencias->setFocus();
    });
    // Connected last on purpose: adding the first tab already emits currentChanged, and AbaMudou
    // must not run on a half-built panel.
    connect(pgcOcorrencias, &QTabWidget::currentChanged, this, &TFrame_Ocorrencias::AbaMudou);
}

// The window the panel belongs to: the base module window around it, else
// the top window.
QWidget *TFrame_Ocorrencias::JanelaDona() const
{
    // The search starts at the parent and stops at the nearest TF_Padrao. It runs again at each
    // binding, so it follows the panel if it was put into a window after construction.
    for (QWidget *w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto *janela = qobject_cast<TF_Padrao *>(w))
            return janela;
    }
    return window();
}

void TFrame_Ocorrencias::FrameOn(const QString &ATipo, int Referencial, bool AManutenir)
{
    Refazer(ATipo, Referencial, AManutenir);
}

void TFrame_Ocorrencias::Refazer(const QString &ATipo, int Referencial, bool AManutenir)
{
    // The owner's object name and title go to the list with the binding, so the panel must already
    // sit in its window when FrameOn is called.
    const QWidget *dona = JanelaDona();
    FPreenchendo = true;
    try {
        FLista.Vincular(ATipo, Referencial, AManutenir, dona->objectName(), dona->windowTitle());
    } catch (...) {
        // The flag has to be cleared on failure as well; left on, later row changes would no
        // longer update the detail. The error itself goes on to the caller.
        FPreenchendo = false;
        throw;
    }
    FPreenchendo = false;

    // From here on the widgets only mirror what Vincular left in FLista, so this part must stay
    // after the binding.
    pnlTopo->setVisible(FLista.BarraVisivel);
    {
        // Choosing the bar's option here must not rebind.
        const QSignalBlocker bloqueioDivida(rbDivida);
        const QSignalBlocker bloqueioExecucao(rbExecucao);
        // Qt does not uncheck the checked button of an exclusive pair. Going from Dívida to
        // Execução, the first call therefore changes nothing, and checking the second button
        // unchecks the first.
        rbDivida->setChecked(FLista.Escolha == TEscolhaBarra::Divida);
        rbExecucao->setChecked(FLista.Escolha == TEscolhaBarra::Execucao);
    }
    rbDivida->setEnabled(FLista.DividaHabilitada());
    rbExecucao->setEnabled(FLista.ExecucaoHabilitada());
    pnLegenda->setVisible(FLista.ConferirProcessos);
    chk_TodasParcelas->setVisible(FLista.Especie == TEspecieOrigem::Parcela);

    // The types must be loaded before MostrarLista, which ends in MostrarOcorrencia and looks up
    // the selected type by the id stored as item data.
    cbTipo->clear();
    for (const TTipoOcorrenciaFrame &tipo : FLista.Tipos())
        cbTipo->addItem(tipo.Descricao, tipo.Id);
    MostrarLista();
    // Back to the list tab, because the documents tab may still hold those of an occurrence from
    // the previous binding. Opening it again binds it afresh.
    pgcOcorrencias->setCurrentWidget(tabOcorrencias);
}

// The grid after the list was filled: sorted by date, grouped by carnê for
// carnês and instalments, the first row shown.
void TFrame_Ocorrencias::MostrarLista()
{
    // The grid keeps its grouping between bindings, so it is cleared first; otherwise a list
    // without carnês would still be grouped by REF_CARNE.
    grdOcorrencias->DefinirAgrupamento({});
    grdOcorrencias->DefinirColunasOrdenadas({{QStringLiteral("DATA"), true}});
    if (FLista.AgrupadaPorCarne()) {
        grdOcorrencias->DefinirAgrupamento({{QStringLiteral("REF_CARNE"), false}});
        grdOcorrencias->ExpandirTudo();
    }
    // Expanding and collapsing make sense only with groups and rows, so the buttons disappear for
    // a flat or an empty list.
    const bool expandir = grdOcorrencias->Agrupada() && !FLista.Vazia();
    btExpandir->setVisible(expandir);
    btRetrair->setVisible(expandir);
    // The dataset's current row is kept if there is one: row 4 stays 4, while -1, no current row,
    // becomes 0. An empty list has no row to go to and is skipped.
    if (!FLista.Vazia())
        grdOcorrencias->IrParaLinhaOrigem(FLista.Ocorrencias().Linha() < 0 ? 0 : FLista.Ocorrencias().Linha());
    // Called outright because going to the same row need not raise a signal, and an empty list
    // must still clear the detail.
    MostrarOcorrencia();
}

void TFrame_Ocorrencias::MostrarOcorrencia()
{
    ExecutarAcao(this, [this] {
        const TDetalheOcorrencia detalhe = FLista.Detalhe();
        edtProcesso->setText(detalhe.Numero);
        edtAno->setText(detalhe.Ano);
        // An invalid date, as when no occurrence is selected, leaves the field empty.
        edtData->setText(detalhe.Data.isValid() ? detalhe.Data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        mmHistorico->setPlainText(detalhe.Historico);
        // findData gives -1 for an id that is not among the loaded types, which leaves the combo
        // blank just as when there is no occurrence.
        cbTipo->setCurrentIndex(detalhe.Existe ? cbTipo->findData(detalhe.IdTpOcorrencia) : -1);
        cbOcorrencia->clear();
        if (detalhe.Existe) {
            // The second combo depends on the type, so it is refilled for each occurrence shown.
            // Each pair carries the id first and the text second; the id becomes the item data
            // used to select the current one.
            for (const auto &ocorrencia : TListaOcorrencias::OcorrenciasDoTipo(detalhe.IdTpOcorrencia))
                cbOcorrencia->addItem(ocorrencia.second, ocorrencia.first);
            cbOcorrencia->setCurrentIndex(cbOcorrencia->findData(detalhe.IdOcorrencia));
        }
        // The check runs only if the binding asks for it and a row exists. Otherwise
        // SemConferencia also removes the colour left by the previous row.
        MostrarProcesso(FLista.ConferirProcessos && detalhe.Existe
                            ? ConferirProcesso(detalhe.Numero, detalhe.Ano, detalhe.IdTpOcorrencia)
                            : TEstadoProcesso::SemConferencia);
    }, QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
    // Outside the action, so that the buttons do not depend on the last step of filling the
    // detail.
    Botoes();
}

// The process and year fields take the colour of the check, and the mark
// of that colour shows beside the year.
void TFrame_Ocorrencias::MostrarProcesso(TEstadoProcesso estado)
{
    const QColor cor = CorProcesso(estado);
    for (QLineEdit *e : {edtProcesso, edtAno}) {
        QPalette paleta = e->palette();
        // An invalid colour restores the panel's own background. After Invalido painted the fields
        // with 251, 253, 215, SemConferencia brings them back to normal; the rest of each field's
        // palette is left as it was.
        paleta.setColor(QPalette::Base, cor.isValid() ? cor : palette().color(QPalette::Base));
        e->setPalette(paleta);
    }
    imgValido->setVisible(estado == TEstadoProcesso::Valido);
    imgInexistente->setVisible(estado == TEstadoProcesso::Inexistente);
    imgInvalido->setVisible(estado == TEstadoProcesso::Invalido);
}

void TFrame_Ocorrencias::Botoes()
{
    // Without the right to maintain, these buttons are hidden rather than disabled; viewing and
    // printing remain.
    for (QPushButton *b : {Bt_IncOco, Bt_AltOco, btnInativarOco})
        b->setVisible(FLista.Manutenir);
    // One button serves both directions. An empty list counts as active, so it then reads
    // "Inativar"; on an inactive occurrence it reads "Ativar".
    const bool ativa = FLista.Vazia() || FLista.AtualAtiva();
    btnInativarOco->setText(ativa ? QStringLiteral("&Inativar") : QStringLiteral("&Ativar"));
    btnInativarOco->setIcon(style()->standardIcon(ativa ? QStyle::SP_DialogCancelButton : QStyle::SP_DialogApplyButton));
    btnInativarOco->setToolTip((ativa ? QStringLiteral("In") : QStringLiteral("A"))
                               + QStringLiteral("tiva a ocorrência selecionada"));
}

void TFrame_Ocorrencias::IrParaUltima()
{
    if (FLista.Vazia())
        return;
    // The last row of the dataset, not of the sorted grid: with 5 rows this is source row 4,
    // wherever the date order places it. An empty list has to leave above, or the row would be -1.
    grdOcorrencias->IrParaLinhaOrigem(FLista.Ocorrencias().Quantidade() - 1);
    MostrarOcorrencia();
}

// After the process dialog (saved or cancelled): the list filled again,
// its last row shown. A failed save is told and leaves the list as it was.
bool TFrame_Ocorrencias::DepoisDoDialogo(bool gravou)
{
    if (!gravou) {
        Dialogos().Mensagem(QStringLiteral("Salvar Ocorrência"), QStringLiteral("Ocorreu um erro ao salvar a ocorrência!"),
                            IDialogos::TIcone::Erro);
        return false;
    }
    // Set only after the last step, so an error in reloading or drawing leaves it false and the
    // caller does not treat the new occurrence as shown.
    bool recarregada = false;
    ExecutarAcao(this, [&] {
        FLista.Recarregar();
        // MostrarLista positions the grid on the dataset's current row, so the jump to the last
        // row must come after it.
        MostrarLista();
        IrParaUltima();
        recarregada = true;
    }, QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
    return recarregada;
}

// The process dialog writes the occurrence (or is left); while it is open
// the panel's cycle is inserting or editing.
bool TFrame_Ocorrencias::EscreverNoDialogo(bool nova, const std::function<bool()> &dialogo)
{
    // The list's refusals, asked before, are the rights of the panel.
    FCiclo.DefinirGerencia(true);
    FCiclo.DefinirListaVazia(FLista.Vazia());
    // If the cycle refuses to enter its state, the dialog is never opened and nothing is reloaded.
    if (!(nova ? FCiclo.Novo() : FCiclo.Editar()))
        return false;
    bool gravou = false;
    try {
        gravou = dialogo();
    } catch (...) {
        // Not shown here: the panel only leaves the edit, the error goes on.
        FCiclo.Cancelar();
        throw;
    }
    // The cycle leaves its insert or edit state before the list is reloaded, so the redraw happens
    // with the panel back in browsing.
    if (gravou)
        FCiclo.Salvar();
    else
        FCiclo.Cancelar();
    return DepoisDoDialogo(gravou);
}

void TFrame_Ocorrencias::Bt_IncOcoClick()
{
    if (frameoco_Recusado(QStringLiteral("Inserir Ocorrência"), FLista.RecusaNovo()))
        return;
    const bool escrita = EscreverNoDialogo(true, [this] {
        return TF_Processos::NovaOcorrencia(FLista.FReferencial, FLista.Tipo, FLista.AuditoriaForm);
    });
    // Comes after the reload, which painted the last row by its own check. The valid colour then
    // stays until MostrarOcorrencia runs again.
    if (escrita)
        MostrarProcesso(TEstadoProcesso::Valido);
}

void TFrame_Ocorrencias::Bt_AltOcoClick()
{
    if (frameoco_Recusado(QStringLiteral("Editar Ocorrência"), FLista.RecusaEdicao()))
        return;
    // A reference to the live dataset, not a copy: the fields are read from the current row when
    // the dialog is called, so nothing may move the row before then.
    const TConjuntoDados &linha = FLista.Ocorrencias();
    EscreverNoDialogo(false, [this, &linha] {
        return TF_Processos::EditarOcorrencia(FLista.FReferencial, linha.Valor(QStringLiteral("REFERENCIAL")).toInt(),
                                              linha.Valor(QStringLiteral("MOTIVO")).toInt(), FLista.Tipo,
                                              FLista.AuditoriaForm, linha.Valor(QStringLiteral("EDITAVEL")).toInt());
    });
}

void TFrame_Ocorrencias::btnInativarOcoClick()
{
    if (frameoco_Recusado(QStringLiteral("Inativar Ocorrência"), FLista.RecusaInativacao()))
        return;
    // Refusal first, question second, change last; answering no leaves the occurrence untouched.
    if (!Dialogos().Pergunta(QStringLiteral("Confirmação"), FLista.PerguntaInativacao()))
        return;
    ExecutarAcao(this, [this] {
        FLista.InativarAtual();
        // The redraw ends in Botoes, which switches the caption and icon to the state of the row
        // now shown.
        MostrarLista();
    }, QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
}

void TFrame_Ocorrencias::btVisualizarClick()
{
    // With no row selected there is nothing to open, and the click is ignored without a message.
    if (FLista.Vazia())
        return;
    TF_Processos::VisualizarOcorrencia(FLista.Ocorrencias().Valor(QStringLiteral("REFERENCIAL")).toInt());
}

void TFrame_Ocorrencias::btImprimirClick()
{
    if (frameoco_Recusado(QStringLiteral("Imprimir Ocorrência"), FLista.RecusaImpressao()))
        return;
    ExecutarAcao(this, [this] {
        // Report, printer and preview live on the stack. This works because exec blocks until the
        // preview is closed, so the report outlives the window showing it.
        TQ_Rel_Ocorrencias relatorio(FLista);
        QPrinter impressora(QPrinter::HighResolution);
        // The printer takes the report's page before the preview is built, so that the preview
        // receives a printer already set to that layout.
        impressora.setPageLayout(relatorio.Relatorio().Pagina);
        TfrmVisualizarRelatorio visualizacao(relatorio.Relatorio(), impressora, this);
        visualizacao.setWindowState(Qt::WindowMaximized);
        visualizacao.exec();
        // The audit entry is made after the preview closes, whatever it was closed with; an error
        // while building or showing the report skips it.
        relatorio.Auditar();
    }, QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
}

void TFrame_Ocorrencias::chk_TodasParcelasClick()
{
    // Stored before the list is bound again. The box is visible only for instalments, hence the
    // fixed "KOPA"; the reference and the right are passed by value, so the binding may overwrite
    // the members they came from.
    FLista.TodasParcelas = chk_TodasParcelas->isChecked();
    Refazer(QStringLiteral("KOPA"), FLista.FReferencial, FLista.Manutenir);
}

void TFrame_Ocorrencias::chkExibirInativosClick()
{
    FLista.RecInativo = chkExibirInativos->isChecked();
    ExecutarAcao(this, [this] {
        // The record stays the same, so a reload is enough: the bar, the types and the current tab
        // are not touched, unlike in Refazer.
        FLista.Recarregar();
        MostrarLista();
    }, QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
}

void TFrame_Ocorrencias::rbDividaClick()
{
    // An id of zero or below means there is no debt to show, and the current binding remains.
    // Otherwise the panel is bound to that debt with the right to maintain.
    if (FLista.vD000 > 0)
        ExecutarAcao(this, [this] { Refazer(QStringLiteral("KOCD"), FLista.vD000, true); },
                     QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
}

void TFrame_Ocorrencias::rbExecucaoClick()
{
    // The counterpart of rbDividaClick for the execution: the same test on the id, and a new
    // binding under "KOPR".
    if (FLista.vID_Execucao > 0)
        ExecutarAcao(this, [this] { Refazer(QStringLiteral("KOPR"), FLista.vID_Execucao, true); },
                     QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
}

// "Anexos": the documents of the selected occurrence, stored against its
// principal id; refused while the list is empty.
void TFrame_Ocorrencias::AbaMudou(int indice)
{
    // The signal also comes when returning to the list, where nothing has to be done. Comparing
    // the widget rather than the index keeps this right if the tabs are reordered.
    if (pgcOcorrencias->widget(indice) != tabAnexos)
        return;
    const QString recusa = FLista.RecusaAnexos();
    if (!recusa.isEmpty()) {
        // The jump back is made silently so it does not call this method again, and before the
        // message, so the list is already in front when the clerk reads the reason.
        const QSignalBlocker bloqueio(pgcOcorrencias);
        pgcOcorrencias->setCurrentWidget(tabOcorrencias);
        Dialogos().Mensagem(QStringLiteral("Anexos"), recusa, IDialogos::TIcone::Aviso);
        return;
    }
    const TVinculoAnexos anexos = FLista.VinculoAnexos();
    // Bound again at each visit, so the documents follow the occurrence selected at that moment.
    // The final false tells the documents panel that it is not in a modal window.
    FrameDocumentos->FrameOn(anexos.Tabela, anexos.IdRegistro, anexos.Gerencia, anexos.Pesquisa, anexos.Auditar, false);
}
