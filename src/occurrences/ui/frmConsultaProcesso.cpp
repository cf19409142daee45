/*
 * Looks up processes in the Protocolo and shows their dispatches and movements.
 * TfrmConsultaProcessoDetalhes searches one process by number and fills a group of labels and two
 * grids. TfrmConsultaProcesso lists the processes of an inscription and borrows that group: it
 * keeps a hidden details window, places the group beside its own list and sends it the number of
 * each process that becomes current. Datasets are defined before their grids are created, and are
 * redefined and opened for each search. Their RegistroMudou signal carries the current row to the
 * labels.
 */
#include "frmConsultaProcesso.h"

#include "AcaoJanela.h"
#include "ConjuntoDados.h"
#include "ConsultaProcesso.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "Info.h"
#include "SincronizaGrade.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

// Shared by the two messages of a search: a number that cannot be read and a process that is not
// found.
const QString consj_TituloPesquisa = QStringLiteral("Pesquisar Processo");

// Makes a label for a value. Its text can be selected with the mouse, so the clerk can copy a name
// or an inscription from it.
QLabel *consj_Valor(QWidget *pai, const char *nome)
{
    auto *rotulo = new QLabel(pai);
    rotulo->setObjectName(QString::fromLatin1(nome));
    rotulo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rotulo->setMinimumWidth(120);
    return rotulo;
}

TGradeKolt *consj_Grade(QWidget *pai, const char *nome, TConjuntoDados *dados)
{
    auto *grade = new TGradeKolt(pai);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setModel(dados);
    grade->horizontalHeader()->setStretchLastSection(true);
    // Runs after setModel, because setting a model gives the view a new selection model.
    SincronizarGradeConjunto(grade, dados);
    return grade;
}

QString consj_Texto(const TConjuntoDados &dados, const char *campo)
{
    return dados.Valor(QString::fromLatin1(campo)).toString();
}

QDateTime consj_Data(const TConjuntoDados &dados, const char *campo)
{
    return dados.Valor(QString::fromLatin1(campo)).toDateTime();
}

} // namespace

// ---- Details

TfrmConsultaProcessoDetalhes::TfrmConsultaProcessoDetalhes(QWidget *pai)
    : TF_Padrao(QStringLiteral("Consulta de Processo"), pai)
{
    setObjectName(QStringLiteral("frmConsultaProcessoDetalhes"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    AutoSaveGridSettings = false;
    quDespachos = new TConjuntoDados(QStringLiteral("quDespachos"), this);
    quTramitacoes = new TConjuntoDados(QStringLiteral("quTramitacoes"), this);
    // Key 0 only gives the datasets their definition before the grids are bound to them. Nothing
    // is opened here; Pesquisar defines both again with the real key.
    DefinirDespachosDoProcesso(*quDespachos, 0);
    DefinirTramitacoesDoProcesso(*quTramitacoes, 0);

    auto *principal = new QVBoxLayout(this);
    auto *busca = new QHBoxLayout;
    edProcesso = new QLineEdit(this);
    edProcesso->setObjectName(QStringLiteral("edProcesso"));
    btPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    btPesquisar->setObjectName(QStringLiteral("btPesquisar"));
    busca->addWidget(new QLabel(QStringLiteral("Processo:"), this));
    busca->addWidget(edProcesso, 1);
    busca->addWidget(btPesquisar);
    principal->addLayout(busca);

    gbDetalhes = new QGroupBox(this);
    gbDetalhes->setObjectName(QStringLiteral("gbDetalhes"));
    auto *grupo = new QVBoxLayout(gbDetalhes);
    // Needs the group's vertical layout, created just above. Being called before the tabs are
    // added also keeps the labels on top.
    MontarCabecalho(gbDetalhes);
    pcDetalhes = new QTabWidget(gbDetalhes);
    pcDetalhes->setObjectName(QStringLiteral("pcDetalhes"));
    grupo->addWidget(pcDetalhes, 1);
    MontarDespachos();
    MontarTramitacoes();
    principal->addWidget(gbDetalhes, 1);

    // The button and the Enter key take the same path. ExecutarAcao wraps the whole search, so a
    // database error from any of its steps is dealt with there.
    connect(btPesquisar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Pesquisar(); }); });
    connect(edProcesso, &QLineEdit::returnPressed, this, [this] { ExecutarAcao(this, [this] { Pesquisar(); }); });
    connect(quDespachos, &TConjuntoDados::RegistroMudou, this, &TfrmConsultaProcessoDetalhes::MostrarDespacho);
    connect(quTramitacoes, &TConjuntoDados::RegistroMudou, this, &TfrmConsultaProcessoDetalhes::MostrarTramitacao);
}

void TfrmConsultaProcessoDetalhes::MontarCabecalho(QWidget *pai)
{
    auto *dados = new QFormLayout;
    lblNomeInteressado = consj_Valor(pai, "lblNomeInteressado");
    lblGrupoInteressado = consj_Valor(pai, "lblGrupoInteressado");
    lblAssunto = consj_Valor(pai, "lblAssunto");
    lblLocalizacao = consj_Valor(pai, "lblLocalizacao");
    lblDataRecebimento = consj_Valor(pai, "lblDataRecebimento");
    lblInscricao = consj_Valor(pai, "lblInscricao");
    dados->addRow(QStringLiteral("Nome Interessado:"), lblNomeInteressado);
    dados->addRow(QStringLiteral("Grupo Interessado:"), lblGrupoInteressado);
    dados->addRow(QStringLiteral("Assunto:"), lblAssunto);
    dados->addRow(QStringLiteral("Localização Atual:"), lblLocalizacao);
    dados->addRow(QStringLiteral("Data Recebimento:"), lblDataRecebimento);
    dados->addRow(QStringLiteral("Número de Inscrição.:"), lblInscricao);
    // The cast is unchecked: pai must already have a QVBoxLayout, as gbDetalhes has.
    static_cast<QVBoxLayout *>(pai->layout())->addLayout(dados);
}

void TfrmConsultaProcessoDetalhes::MontarDespachos()
{
    tsDespachos = new QWidget(pcDetalhes);
    tsDespachos->setObjectName(QStringLiteral("tsDespachos"));
    auto *caixa = new QVBoxLayout(tsDespachos);
    grdDespachos = consj_Grade(tsDespachos, "grdDespachos", quDespachos);
    caixa->addWidget(grdDespachos, 1);
    auto *atual = new QFormLayout;
    lblDespachoUsuario = consj_Valor(tsDespachos, "lblDespachoUsuario");
    lblDespachoData = consj_Valor(tsDespachos, "lblDespachoData");
    lblDespachoMotivo = consj_Valor(tsDespachos, "lblDespachoMotivo");
    mmHistorico = new QPlainTextEdit(tsDespachos);
    mmHistorico->setObjectName(QStringLiteral("mmHistorico"));
    mmHistorico->setReadOnly(true);
    mmHistorico->setMaximumHeight(70);
    atual->addRow(QStringLiteral("Efetuado por:"), lblDespachoUsuario);
    atual->addRow(QStringLiteral("Efetuado em:"), lblDespachoData);
    atual->addRow(QStringLiteral("Motivo:"), lblDespachoMotivo);
    atual->addRow(QStringLiteral("Histórico"), mmHistorico);
    caixa->addLayout(atual);
    // This caption lasts until the first search; Limpar and Pesquisar then rewrite it, finding the
    // tab by its page.
    pcDetalhes->addTab(tsDespachos, QStringLiteral("Despac&hos"));
}

void TfrmConsultaProcessoDetalhes::MontarTramitacoes()
{
    tsTramitacoes = new QWidget(pcDetalhes);
    tsTramitacoes->setObjectName(QStringLiteral("tsTramitacoes"));
    auto *caixa = new QVBoxLayout(tsTramitacoes);
    grdTramitacoes = consj_Grade(tsTramitacoes, "grdTramitacoes", quTramitacoes);
    caixa->addWidget(grdTramitacoes, 1);
    auto *atual = new QFormLayout;
    lblEnviadoPor = consj_Valor(tsTramitacoes, "lblEnviadoPor");
    lblTramitacaoMotivo = consj_Valor(tsTramitacoes, "lblTramitacaoMotivo");
    lblDestino = consj_Valor(tsTramitacoes, "lblDestino");
    lblRecebidoPor = consj_Valor(tsTramitacoes, "lblRecebidoPor");
    lblEnviadoEm = consj_Valor(tsTramitacoes, "lblEnviadoEm");
    lblRecebidoEm = consj_Valor(tsTramitacoes, "lblRecebidoEm");
    // Puts both dates on one form row, with "Recebido em:" as a plain label between them.
    auto *datas = new QHBoxLayout;
    datas->addWidget(lblEnviadoEm);
    datas->addWidget(new QLabel(QStringLiteral("Recebido em:"), tsTramitacoes));
    datas->addWidget(lblRecebidoEm, 1);
    atual->addRow(QStringLiteral("Enviado por:"), lblEnviadoPor);
    atual->addRow(QStringLiteral("Motivo:"), lblTramitacaoMotivo);
    atual->addRow(QStringLiteral("Destino:"), lblDestino);
    atual->addRow(QStringLiteral("Recebido por:"), lblRecebidoPor);
    atual->addRow(QStringLiteral("Enviado em:"), datas);
    caixa->addLayout(atual);
    pcDetalhes->addTab(tsTramitacoes, QStringLiteral("Tra&mitações"));
}

// Goes through the edit field because the search reads its number from there, and the group's
// title is taken from the same text. This works even while the window is hidden, which is how
// TfrmConsultaProcesso uses it.
void TfrmConsultaProcessoDetalhes::Pesquisar(const QString &processo)
{
    edProcesso->setText(processo);
    Pesquisar();
}

// Returns the group to its state before a search. Closing the datasets drops the old rows, so a
// process that is not found cannot appear with the dispatches of the one before it.
void TfrmConsultaProcessoDetalhes::Limpar()
{
    quDespachos->Fechar();
    quTramitacoes->Fechar();
    pcDetalhes->setTabText(pcDetalhes->indexOf(tsDespachos), QStringLiteral("Despachos"));
    pcDetalhes->setTabText(pcDetalhes->indexOf(tsTramitacoes), QStringLiteral("Tramitacoes"));
    gbDetalhes->setTitle(QString());
    for (QLabel *rotulo : {lblNomeInteressado, lblGrupoInteressado, lblAssunto, lblLocalizacao, lblDataRecebimento,
                           lblInscricao}) {
        // The tooltip repeats the label's text, so it has to be cleared along with it.
        rotulo->clear();
        rotulo->setToolTip(QString());
    }
}

// Reads the number, clears the group, finds the process, then loads its two lists. The order
// matters: a number that cannot be read leaves the previous result on screen, while a process that
// is not found leaves the group empty.
void TfrmConsultaProcessoDetalhes::Pesquisar()
{
    TNumeroProcesso numero;
    // The inner ExecutarAcao gives a reading error its own title and warning icon, and its false
    // result ends the search before anything is cleared.
    if (!ExecutarAcao(
            this, [&] { numero = LerNumeroProcesso(edProcesso->text()); }, consj_TituloPesquisa,
            IDialogos::TIcone::Aviso))
        return;
    Limpar();
    const auto processo = PesquisarProcessoProtocolo(numero);
    if (!processo) {
        Dialogos().Mensagem(consj_TituloPesquisa, QStringLiteral("Processo informado não encontrado!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    // Uses the text as typed, without outer spaces: " 1234/2020 " gives "Processo 1234/2020".
    gbDetalhes->setTitle(QStringLiteral("Processo ") + edProcesso->text().trimmed());
    const QList<QPair<QLabel *, QString>> valores = {
        {lblNomeInteressado, processo->NomeInteressado},
        {lblGrupoInteressado, processo->GrupoInteressado},
        {lblAssunto, processo->Assunto},
        {lblLocalizacao, processo->LocalizacaoAtual},
        {lblDataRecebimento, TextoDataProtocolo(processo->DataRecebimento)},
        {lblInscricao, processo->Inscricao}};
    // Each value is also set as the tooltip, so a text too long for its label can still be read in
    // full.
    for (const auto &[rotulo, texto] : valores) {
        rotulo->setText(texto);
        rotulo->setToolTip(texto);
    }
    // Both lists hang on the key ProcessoGeral of the process found, not on the typed number.
    // Limpar has closed the datasets by now, so they are redefined while closed.
    DefinirDespachosDoProcesso(*quDespachos, processo->ProcessoGeral);
    quDespachos->Abrir();
    DefinirTramitacoesDoProcesso(*quTramitacoes, processo->ProcessoGeral);
    quTramitacoes->Abrir();
    // The count is only known after Abrir. With three dispatches the tab reads "Despachos (3)".
    pcDetalhes->setTabText(pcDetalhes->indexOf(tsDespachos),
                           QStringLiteral("Despachos (%1)").arg(quDespachos->Quantidade()));
    pcDetalhes->setTabText(pcDetalhes->indexOf(tsTramitacoes),
                           QStringLiteral("Tramitações (%1)").arg(quTramitacoes->Quantidade()));
    grdDespachos->resizeColumnsToContents();
    grdTramitacoes->resizeColumnsToContents();
}

// Runs when the current dispatch changes. A closed dataset or one without a current row blanks the
// fields instead of reading values from it.
void TfrmConsultaProcessoDetalhes::MostrarDespacho()
{
    const bool temLinha = quDespachos->Ativo() && quDespachos->Linha() >= 0;
    lblDespachoUsuario->setText(temLinha ? consj_Texto(*quDespachos, "USUARIO") : QString());
    lblDespachoData->setText(temLinha ? TextoDataProtocolo(consj_Data(*quDespachos, "DATA")) : QString());
    lblDespachoMotivo->setText(temLinha ? consj_Texto(*quDespachos, "MOTIVO") : QString());
    mmHistorico->setPlainText(temLinha ? consj_Texto(*quDespachos, "HISTORICO") : QString());
}

void TfrmConsultaProcessoDetalhes::MostrarTramitacao()
{
    const bool temLinha = quTramitacoes->Ativo() && quTramitacoes->Linha() >= 0;
    if (!temLinha) {
        for (QLabel *rotulo :
             {lblEnviadoPor, lblTramitacaoMotivo, lblDestino, lblRecebidoPor, lblEnviadoEm, lblRecebidoEm})
            rotulo->clear();
        return;
    }
    // Each date is used twice: in its own label, and in the text that names who sent or received
    // the process.
    const QDateTime envio = consj_Data(*quTramitacoes, "DATA_ENVIO");
    const QDateTime recebimento = consj_Data(*quTramitacoes, "DATA_RECEBIMENTO");
    lblEnviadoPor->setText(TextoEnviadoPor(consj_Texto(*quTramitacoes, "USUARIO_ENVIO"), envio));
    lblTramitacaoMotivo->setText(consj_Texto(*quTramitacoes, "MOTIVO"));
    lblDestino->setText(consj_Texto(*quTramitacoes, "LOCAL"));
    lblRecebidoPor->setText(TextoRecebidoPor(consj_Texto(*quTramitacoes, "USUARIO_RECEBIMENTO"), recebimento));
    lblEnviadoEm->setText(TextoDataProtocolo(envio));
    lblRecebidoEm->setText(TextoDataProtocolo(recebimento));
}

// ---- The list of processes

TfrmConsultaProcesso::TfrmConsultaProcesso(QWidget *pai)
    : TF_Padrao(QStringLiteral("Consulta de Processos"), pai)
{
    setObjectName(QStringLiteral("frmConsultaProcesso"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // BuscaProcessoPorInscricao creates the window with new and keeps no owner for it, so closing
    // is what frees it. A pointer to the window must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(600, 500);
    resize(900, 560);
    AutoSaveGridSettings = false;

    quProcessos = new TConjuntoDados(QStringLiteral("quProcessos"), this);
    // Blank arguments define the dataset for the grid built below; it stays closed until
    // Pesquisar.
    DefinirProcessosDaInscricao(*quProcessos, QString(), QString());

    auto *principal = new QVBoxLayout(this);
    gbInscricao = new QGroupBox(QStringLiteral("Consulta Processo por Inscricao"), this);
    gbInscricao->setObjectName(QStringLiteral("gbInscricao"));
    auto *inscricao = new QHBoxLayout(gbInscricao);
    edInscricao = new QLineEdit(gbInscricao);
    edInscricao->setObjectName(QStringLiteral("edInscricao"));
    inscricao->addWidget(edInscricao);
    // The group never shows here; its field just holds the inscription being searched.
    gbInscricao->hide();
    principal->addWidget(gbInscricao);

    auto *divisor = new QSplitter(Qt::Horizontal, this);
    grdProcessos = consj_Grade(divisor, "grdProcessos", quProcessos);
    pnlDetalhes = new QWidget(divisor);
    pnlDetalhes->setObjectName(QStringLiteral("pnlDetalhes"));
    auto *detalhes = new QVBoxLayout(pnlDetalhes);
    detalhes->setContentsMargins(0, 0, 0, 0);
    divisor->addWidget(grdProcessos);
    divisor->addWidget(pnlDetalhes);
    // Only the details grow with the window; the list keeps its width. The starting sizes, 200 and
    // 700, add up to the 900 set as the window's width.
    divisor->setStretchFactor(1, 1);
    divisor->setSizes({200, 700});
    principal->addWidget(divisor, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    botoes->addWidget(btFechar);
    principal->addLayout(botoes);

    // The details window stays hidden: its group is shown here.
    FDetalhes = new TfrmConsultaProcessoDetalhes(this);
    FDetalhes->hide();
    // Adding the group to this layout reparents it to pnlDetalhes. FDetalhes still holds the
    // pointers to its labels and grids and goes on filling them, so it must live as long as this
    // window; being its child ensures that.
    detalhes->addWidget(FDetalhes->gbDetalhes);

    connect(btFechar, &QPushButton::clicked, this, &QWidget::close);
    // The first record that becomes current arrives here too, from inside quProcessos->Abrir().
    // Errors from loading the details are handled by ExecutarAcao and do not reach Pesquisar.
    connect(quProcessos, &TConjuntoDados::RegistroMudou, this,
            [this] { ExecutarAcao(this, [this] { ProcessoMudou(); }); });
}

TfrmConsultaProcesso::~TfrmConsultaProcesso() = default;

// Opens the lookup for an inscription and leaves it open, without waiting for it to close. The
// window stays only if at least one process is found.
void TfrmConsultaProcesso::BuscaProcessoPorInscricao(const QString &Inscricao, const QString &Modulo)
{
    if (Inscricao.trimmed().isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Atenção"), QStringLiteral("Selecione uma inscrição para efetuar a procura"),
                            IDialogos::TIcone::Aviso);
        // The clerk has already been told, so the exception carries no text. It also stops the
        // caller's action, which a plain return would not do.
        throw EAbortado(QString());
    }
    // A blank module means the one the program is working in.
    const QString modulo = Modulo.trimmed().isEmpty() ? Info.Modulo : Modulo;
    auto *janela = new TfrmConsultaProcesso;
    janela->show();
    bool achou = false;
    try {
        achou = janela->Pesquisar(Inscricao, modulo);
    } catch (...) {
        // Closing frees the window, so a failed search leaves no empty lookup behind; the error
        // then goes on to the caller.
        janela->close();
        throw;
    }
    if (!achou) {
        // Closed before the message, so the clerk does not see an empty lookup behind it.
        janela->close();
        Dialogos().Mensagem(QStringLiteral("Atenção"), QStringLiteral("Inscrição não encontrada no Protocolo!"),
                            IDialogos::TIcone::Aviso);
    }
}

// Returns whether the inscription has a process. The dataset is defined and opened once per
// window, since each lookup creates a new one.
bool TfrmConsultaProcesso::Pesquisar(const QString &inscricao, const QString &modulo)
{
    edInscricao->setText(inscricao);
    DefinirProcessosDaInscricao(*quProcessos, inscricao, modulo);
    quProcessos->Abrir();
    // Opening makes the first process current, which loads its details.
    return quProcessos->Quantidade() > 0;
}

void TfrmConsultaProcesso::ProcessoMudou()
{
    // The signal may also come without a current row, as with an empty list; the details are then
    // left as they are.
    if (!quProcessos->Ativo() || quProcessos->Linha() < 0)
        return;
    // Joins the two columns in the form the clerk would type: PROCESSO 1234 and ANO 2020 become
    // "1234/2020", which the details search then parses as usual.
    FDetalhes->Pesquisar(quProcessos->Valor(QStringLiteral("PROCESSO")).toString() + u'/'
                         + quProcessos->Valor(QStringLiteral("ANO")).toString());
}

// While it is open the lookup stays in front: another window of the
// program that becomes active gives the focus back (a dialog of the
// program's own asking something is left alone).
bool TfrmConsultaProcesso::event(QEvent *evento)
{
    // When this event arrives the next active window may not be set yet, so the check waits for
    // the next turn of the event loop. With this as the timer's context, the call is dropped if
    // the window is destroyed first.
    if (evento->type() == QEvent::WindowDeactivate)
        QTimer::singleShot(0, this, &TfrmConsultaProcesso::RetomarFoco);
    return TF_Padrao::event(evento);
}

void TfrmConsultaProcesso::RetomarFoco()
{
    QWidget *ativa = QApplication::activeWindow();
    // Focus is taken back only from another ordinary window of the program. A null active window
    // means the clerk went to another application, and a modal dialog must keep the focus to be
    // answered. A lookup closed in the meantime is not visible and does nothing.
    if (!isVisible() || ativa == nullptr || ativa == this || QApplication::activeModalWidget() != nullptr)
        return;
    // Raising changes only the stacking order; activateWindow is what asks for the keyboard focus.
    raise();
    activateWindow();
}

#include "moc_frmConsultaProcesso.cpp"
