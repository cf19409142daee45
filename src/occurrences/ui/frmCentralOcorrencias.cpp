/*
 * Builds and runs the consultation dialog for occurrences. One panel, a grid with detail fields
 * below it, serves nine sub-tab pages: FrameOn works out the kind from the two tab indexes, moves
 * the panel onto the visible page and reloads qryOcorrencias. A change of the dataset's current
 * record then refills the detail fields through AtualizarDetalhe. Code that selects tabs itself
 * blocks their signals, so one switch causes one load. The dataset must exist before the panel is
 * built, and the panel before the first load.
 */
#include "frmCentralOcorrencias.h"

#include "AcaoJanela.h"
#include "Acessos.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "F_Principal.h"
#include "FrameDocumentos.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "MenuGrade.h"
#include "Ocorrencia.h"
#include "ResumoGrade.h"
#include "SincronizaGrade.h"

#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// The result columns the grid hides that the clerk may still show.
const QStringList &centrf_ColunasOpcionais()
{
    // Built on the first call and kept, since OcultarColunasOpcionais asks for it at every load.
    static const QStringList colunas = {
        QStringLiteral("O_DS_TP_OCORRENCIA"), QStringLiteral("O_DT_ULT_ALTERACAO"), QStringLiteral("O_ID_PRINCIPAL"),
        QStringLiteral("O_ID_USUARIO"),       QStringLiteral("O_ID_TP_OCORRENCIA"), QStringLiteral("O_ID_OCORRENCIA"),
    };
    return colunas;
}

QLineEdit *centrf_Campo(QWidget *pai)
{
    auto *campo = new QLineEdit(pai);
    campo->setReadOnly(true);
    return campo;
}

QLabel *centrf_Rotulo(const QString &texto, QWidget *pai)
{
    auto *rotulo = new QLabel(texto, pai);
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return rotulo;
}

} // namespace

bool TfrmCentralOcorrencias::Abrir(int AIDOrigem, const QString &AInscricaoOrigem, const QString &AModulo)
{
    auto janela = std::make_unique<TfrmCentralOcorrencias>(AIDOrigem, AInscricaoOrigem, AModulo,
                                                           QApplication::activeWindow());
    // The load comes before exec, so a database error leaves through here without the window ever
    // showing, and the unique_ptr still frees it.
    janela->MostrarAba(TAbaCentral::DividaAtiva, TSubAbaCentral::Cadastro);
    janela->exec();
    return true;
}

TfrmCentralOcorrencias::TfrmCentralOcorrencias(int AIDOrigem, const QString &AInscricaoOrigem, const QString &AModulo,
                                               QWidget *pai)
    : QDialog(pai),
      FCentral(AIDOrigem, AInscricaoOrigem, AModulo)
{
    setObjectName(QStringLiteral("frmCentralOcorrencias"));
    setWindowTitle(QStringLiteral("Consultar Ocorrências"));
    resize(1100, 640);

    pnlCabecalho = new QLabel(FCentral.Cabecalho(), this);
    pnlCabecalho->setFrameShape(QFrame::StyledPanel);
    QFont negrito = pnlCabecalho->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() * 1.2);
    pnlCabecalho->setFont(negrito);
    pnlCabecalho->setMinimumHeight(28);

    // Must come before CriarPainelOcorrencias, which hands this dataset to the grid as its model.
    qryOcorrencias = new TConjuntoDados(QStringLiteral("qryOcorrencias"), this);
    TCentralOcorrencias::DefinirCampos(*qryOcorrencias);
    qryOcorrencias->CriarDados();

    pgcPrincipal = new QTabWidget(this);
    pgcOrigem = CriarSubAbas();
    pgcDividaAtiva = CriarSubAbas();
    pgcExecucao = CriarSubAbas();
    pgcPrincipal->addTab(pgcOrigem, QStringLiteral("&Origem"));
    pgcPrincipal->addTab(pgcDividaAtiva, QStringLiteral("&Dívida Ativa"));
    pgcPrincipal->addTab(pgcExecucao, QStringLiteral("&Processo de Execução"));
    // The panel sits on no page yet; the first FrameOn places it.
    pnlOcorrencias = CriarPainelOcorrencias();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlCabecalho);
    layout->addWidget(pgcPrincipal, 1);

    // Connected only after the tabs are filled: adding the first page to a QTabWidget changes its
    // current index, and with the handlers in place that would start a load in the middle of
    // construction.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] { PrincipalMudou(); });
    for (QTabWidget *sub : {pgcOrigem, pgcDividaAtiva, pgcExecucao})
        connect(sub, &QTabWidget::currentChanged, this, [this] { SubAbaMudou(); });
    connect(qryOcorrencias, &TConjuntoDados::RegistroMudou, this, [this] { AtualizarDetalhe(); });
    connect(btnAnexos, &QPushButton::clicked, this, [this] { btnAnexosClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::close);
    // No record has become current yet, so this sets the starting state: empty fields and
    // "&Anexos" disabled.
    AtualizarDetalhe();
}

TfrmCentralOcorrencias::~TfrmCentralOcorrencias() = default;

// Builds one set of sub-tabs. The order of the titles is a contract with SubAba and MostrarAba,
// which translate positions 0, 1 and 2 to Cadastro, Carnes and Parcelas. Each page gets an empty
// layout because FrameOn adds the panel through pagina->layout().
QTabWidget *TfrmCentralOcorrencias::CriarSubAbas()
{
    auto *abas = new QTabWidget;
    for (const QString &titulo : {QStringLiteral("C&adastro"), QStringLiteral("&Carnês"), QStringLiteral("Parc&elas")}) {
        auto *pagina = new QWidget;
        auto *layout = new QVBoxLayout(pagina);
        layout->setContentsMargins(0, 0, 0, 0);
        abas->addTab(pagina, titulo);
    }
    return abas;
}

QWidget *TfrmCentralOcorrencias::CriarPainelOcorrencias()
{
    auto *painel = new QWidget;
    grdOcorrencias = new TGradeKolt(painel);
    grdOcorrencias->setObjectName(QStringLiteral("grdOcorrencias"));
    grdOcorrencias->setModel(qryOcorrencias);
    grdOcorrencias->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdOcorrencias->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdOcorrencias->setSelectionMode(QAbstractItemView::SingleSelection);
    grdOcorrencias->DefinirResumos(
        {{QStringLiteral("O_DS_ORIGEM"), TTipoResumo::Contagem, QStringLiteral("Registros: 0"), true, false}});
    SincronizarGradeConjunto(grdOcorrencias, qryOcorrencias);
    PadronizaCxGridDBTableView(grdOcorrencias);
    OcultarColunasOpcionais();

    auto *detalhe = new QWidget(painel);
    auto *grade = new QGridLayout(detalhe);
    grade->setContentsMargins(0, 4, 0, 0);
    edtProcesso = centrf_Campo(detalhe);
    edtAno = centrf_Campo(detalhe);
    edtData = centrf_Campo(detalhe);
    edtTipoOcorrencia = centrf_Campo(detalhe);
    edtOcorrencia = centrf_Campo(detalhe);
    mmHistorico = new QPlainTextEdit(detalhe);
    mmHistorico->setReadOnly(true);
    mmHistorico->setFixedHeight(80);
    btnAnexos = new QPushButton(IconePadrao(5), QStringLiteral("&Anexos"), detalhe);
    btnFechar = new QPushButton(IconePadrao(24), QStringLiteral("&Fechar"), detalhe);

    grade->addWidget(centrf_Rotulo(QStringLiteral("Processo:"), detalhe), 0, 0);
    grade->addWidget(edtProcesso, 0, 1);
    grade->addWidget(centrf_Rotulo(QStringLiteral("Ano:"), detalhe), 0, 2);
    grade->addWidget(edtAno, 0, 3);
    grade->addWidget(centrf_Rotulo(QStringLiteral("Data:"), detalhe), 0, 4);
    grade->addWidget(edtData, 0, 5);
    grade->addWidget(centrf_Rotulo(QStringLiteral("Tipo de Ocorrência:"), detalhe), 1, 0);
    grade->addWidget(edtTipoOcorrencia, 1, 1, 1, 3);
    grade->addWidget(centrf_Rotulo(QStringLiteral("Ocorrência:"), detalhe), 1, 4);
    grade->addWidget(edtOcorrencia, 1, 5);
    grade->addWidget(centrf_Rotulo(QStringLiteral("Histórico:"), detalhe), 2, 0, Qt::AlignRight | Qt::AlignTop);
    grade->addWidget(mmHistorico, 2, 1, 1, 5);
    auto *botoes = new QVBoxLayout;
    botoes->addWidget(btnAnexos);
    botoes->addWidget(btnFechar);
    botoes->addStretch();
    // The buttons take column 6 over all three rows of fields, so they stay beside the history as
    // well.
    grade->addLayout(botoes, 0, 6, 3, 1);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    grade->setColumnStretch(5, 2);

    auto *layout = new QVBoxLayout(painel);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(grdOcorrencias, 1);
    layout->addWidget(detalhe);
    return painel;
}

// Follows the order of the addTab calls in the constructor. Index 1 goes through the default, as
// would -1 from a widget without pages.
TAbaCentral TfrmCentralOcorrencias::Aba() const
{
    switch (pgcPrincipal->currentIndex()) {
    case 0: return TAbaCentral::Origem;
    case 2: return TAbaCentral::Execucao;
    default: return TAbaCentral::DividaAtiva;
    }
}

TSubAbaCentral TfrmCentralOcorrencias::SubAba() const
{
    switch (SubAbasAtuais()->currentIndex()) {
    case 1: return TSubAbaCentral::Carnes;
    case 2: return TSubAbaCentral::Parcelas;
    default: return TSubAbaCentral::Cadastro;
    }
}

// Each page of pgcPrincipal is itself a QTabWidget made by CriarSubAbas, so the cast succeeds
// while a page is current. Callers use the result without a null check.
QTabWidget *TfrmCentralOcorrencias::SubAbasAtuais() const
{
    return qobject_cast<QTabWidget *>(pgcPrincipal->currentWidget());
}

void TfrmCentralOcorrencias::MostrarAba(TAbaCentral aba, TSubAbaCentral subAba)
{
    {
        // Blocks only what pgcPrincipal itself emits; the page still switches. Unblocked,
        // PrincipalMudou would load the first sub-tab before the wanted one is chosen, and would
        // handle the errors itself instead of letting them reach the caller.
        const QSignalBlocker principal(pgcPrincipal);
        pgcPrincipal->setCurrentIndex(aba == TAbaCentral::Origem ? 0 : aba == TAbaCentral::DividaAtiva ? 1 : 2);
        // Has to be read after the main tab changes, because it follows the current page. For
        // Execucao with Parcelas the main index becomes 2, and then index 2 is set on pgcExecucao.
        QTabWidget *sub = SubAbasAtuais();
        const QSignalBlocker bloqueio(sub);
        sub->setCurrentIndex(subAba == TSubAbaCentral::Cadastro ? 0 : subAba == TSubAbaCentral::Carnes ? 1 : 2);
    }
    // Called directly and not through ExecutarAcao, so exceptions pass to the caller.
    FrameOn();
}

// A new main tab starts on its "C&adastro".
void TfrmCentralOcorrencias::PrincipalMudou()
{
    QTabWidget *sub = SubAbasAtuais();
    {
        // If this tab was left on another sub-tab, going back to 0 would fire SubAbaMudou and load
        // the same data a second time.
        const QSignalBlocker bloqueio(sub);
        sub->setCurrentIndex(0);
    }
    ExecutarAcao(this, [this] { FrameOn(); }, QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
}

void TfrmCentralOcorrencias::SubAbaMudou()
{
    ExecutarAcao(this, [this] { FrameOn(); }, QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
}

void TfrmCentralOcorrencias::FrameOn()
{
    // The kind comes from the tabs as they stand now, so both indexes must be set before FrameOn
    // is called.
    FTipo = FCentral.Tipo(Aba(), SubAba());
    // Adding the panel to another page's layout also reparents it and takes it out of the old one.
    // When the page is unchanged, the panel stays where it is.
    QWidget *pagina = SubAbasAtuais()->currentWidget();
    if (pnlOcorrencias->parentWidget() != pagina)
        pagina->layout()->addWidget(pnlOcorrencias);
    FCentral.Carregar(*qryOcorrencias, FTipo);
    // Hides the optional columns again after each load, so a column the clerk had shown does not
    // stay visible on the next tab.
    OcultarColunasOpcionais();
    grdOcorrencias->resizeColumnsToContents();
    // Refreshes the fields even if the load did not announce a change of record, for instance when
    // the new kind has no rows.
    AtualizarDetalhe();
}

void TfrmCentralOcorrencias::OcultarColunasOpcionais()
{
    for (const QString &nome : centrf_ColunasOpcionais()) {
        const int coluna = grdOcorrencias->IndiceColuna(nome);
        if (coluna >= 0)
            grdOcorrencias->setColumnHidden(coluna, true);
    }
}

// Copies the current record to the detail fields. With the dataset closed or no current row, every
// field is emptied and "&Anexos" is disabled, so nothing from the previous tab lingers.
void TfrmCentralOcorrencias::AtualizarDetalhe()
{
    const bool temLinha = qryOcorrencias->Ativo() && qryOcorrencias->Linha() >= 0;
    const auto texto = [&](const char *campo) {
        return temLinha ? qryOcorrencias->Valor(QString::fromLatin1(campo)).toString().trimmed() : QString();
    };
    // The process comes as a single text and is split into number and year. Without a row the text
    // is empty, and the checks below keep the fields blank whatever the split returns.
    const TPartesProcesso partes = PartesProcesso(texto("O_PROCESSO"));
    edtProcesso->setText(temLinha ? partes.Numero : QString());
    edtAno->setText(temLinha ? partes.Ano : QString());
    const QDateTime data = temLinha ? qryOcorrencias->Valor(QStringLiteral("O_DT_OCORRENCIA")).toDateTime() : QDateTime();
    edtData->setText(data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    edtTipoOcorrencia->setText(texto("O_DS_TP_OCORRENCIA"));
    edtOcorrencia->setText(texto("O_DS_OCORRENCIA"));
    // Unlike the other texts, the history is not trimmed, so its own spacing and line breaks are
    // kept.
    mmHistorico->setPlainText(temLinha ? qryOcorrencias->Valor(QStringLiteral("O_HISTORICO")).toString() : QString());
    btnAnexos->setEnabled(temLinha && qryOcorrencias->Valor(QStringLiteral("O_QT_ANEXO")).toInt() > 0);
}

void TfrmCentralOcorrencias::btnAnexosClick()
{
    // Guards direct calls too: the method is public and does not depend on the button being
    // enabled.
    if (!qryOcorrencias->Ativo() || qryOcorrencias->Linha() < 0)
        return;
    // The origin's occurrences are the origin module's documents.
    const QString modulo = Aba() == TAbaCentral::Origem ? FCentral.ModuloOrigem() : Info.Modulo;
    // The right is checked before any document is read, and against the module that owns the tab's
    // documents, so the answer can differ between "&Origem" and the other two tabs.
    if (!Acessos().Conferir(ChavesAnexosOcorrencia(modulo))) {
        Dialogos().Mensagem(QStringLiteral("Consultar Anexos"), QStringLiteral("Usuário sem acesso de consulta a anexos."),
                            IDialogos::TIcone::Aviso);
        return;
    }
    // Every version of a corrected occurrence shows the documents of the
    // one it replaced.
    const int registro = PrincipalOcorrencia(qryOcorrencias->Valor(QStringLiteral("O_ID_PRINCIPAL")).toInt(),
                                             qryOcorrencias->Valor(QStringLiteral("O_REFERENCIAL")).toInt());

    // Freed when the method ends, also if loading the documents throws. The explicit hints leave a
    // title bar with a close button and no minimize or maximize.
    auto janela = std::make_unique<QDialog>(this, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                                      | Qt::WindowCloseButtonHint);
    janela->setObjectName(QStringLiteral("frmAnexosOcorrencia"));
    janela->setWindowTitle(QStringLiteral("Anexos da Ocorrência"));
    janela->resize(750, 500);
    auto *frame = new TFrameDocumentos(janela.get());
    auto *layout = new QVBoxLayout(janela.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    frame->pnlBotoes->hide();
    frame->FrameOn(QStringLiteral("UVE_OCORRENCIAS"), registro, false, true, QString(), true);
    // Centres the dialog on the main window. The 750 x 500 dialog has its own centre at (374,
    // 249), so with the main window centred at (960, 540) it moves to (586, 291).
    if (F_Principal)
        janela->move(F_Principal->geometry().center() - janela->rect().center());
    janela->exec();
}

