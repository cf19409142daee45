/*
 * Collects the choices for the history of one inscription's postings and previews the report. The
 * constructor adds its fields to the layout inherited from the base window, restores the
 * remembered choices from an ini file and loads the tributes of the first module. Filtro copies
 * the module and the inscription from the fields into members, and the tribute list, the
 * inscription search and the printing each call it before using them. Printing packs the fields
 * into TOpcoesExtrato for the report; closing writes the remembered choices back.
 */
#include "frmRelExtratoPagamento.h"

#include "AcaoJanela.h"
#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "Q_Rel_ExtratoPagamento.h"
#include "RelatorioLayout.h"
#include "frmPesqInscricao.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString extjan_Titulo = QStringLiteral("Histórico de Lançamentos");
// The position gives the radio its id and Filtro turns the id back into the text, so the order may
// change. The text itself may not change alone: it is the caption, the value bound in the tribute
// query and the module passed to the inscription search.
const QStringList extjan_Modulos{QStringLiteral("IPTU"), QStringLiteral("PONF"), QStringLiteral("ZOC"),
                                 QStringLiteral("WEXL"), QStringLiteral("BLQ"),  QStringLiteral("DAV")};
// These four texts are the keys of the ini file, used for both reading and writing. With a key
// renamed, the stored choice would no longer be found and its default would apply.
const QString extjan_Layout = QStringLiteral("Layout");
const QString extjan_Tipo = QStringLiteral("Tipo de Relatorio");
const QString extjan_Origem = QStringLiteral("Exibir Lançamentos da Origem");
const QString extjan_Cancelados = QStringLiteral("Somar Lançamentos Cancelados no Total Geral");

// Fills a group box with radios, three to a row: item 4 goes to row 1, column 1. The id is the
// position in the list, which the callers use as the value chosen. The list must not be empty,
// since button 0 is checked without a test. The radios belong to the box and the button group to
// dono.
QButtonGroup *extjan_Radios(QWidget *dono, QGroupBox *grupo, const QStringList &itens)
{
    auto *grade = new QGridLayout(grupo);
    auto *botoes = new QButtonGroup(dono);
    for (int i = 0; i < itens.size(); ++i) {
        auto *item = new QRadioButton(itens[i], grupo);
        botoes->addButton(item, i);
        grade->addWidget(item, i / 3, i % 3);
    }
    botoes->button(0)->setChecked(true);
    return botoes;
}

} // namespace

TfrmRelExtratoPagamento::TfrmRelExtratoPagamento(QWidget *pai)
    : TfrmPadraoRelAS(extjan_Titulo, pai)
{
    setObjectName(QStringLiteral("frmRelExtratoPagamento"));
    auto *grpLayout = new QGroupBox(QStringLiteral("Layout"), this);
    auto *layoutGrupo = new QVBoxLayout(grpLayout);
    cbbLayout = new QComboBox(grpLayout);
    cbbLayout->setObjectName(QStringLiteral("cbbLayout"));
    cbbLayout->addItem(QStringLiteral("Agrupado por Situação da Dívida"));
    layoutGrupo->addWidget(cbbLayout);
    Opcoes()->addWidget(grpLayout);
    OrdenarTiposRelatorio({QStringLiteral("Sintético"), QStringLiteral("Analítico")});

    auto *grpSituacao = new QGroupBox(QStringLiteral("Situação da Parcela"), this);
    rdgSitParcela = extjan_Radios(this, grpSituacao,
                                  {QStringLiteral("Todas"), QStringLiteral("Com Pagamento"), QStringLiteral("Sem Pagamento")});
    auto *grpModulo = new QGroupBox(QStringLiteral("Módulo"), this);
    rgpModulo = extjan_Radios(this, grpModulo, extjan_Modulos);

    auto *grpTributo = new QGroupBox(QStringLiteral("Tributo:"), this);
    auto *linhaTributo = new QHBoxLayout(grpTributo);
    cmbBarraPesquisaTributo = new QComboBox(grpTributo);
    cmbBarraPesquisaTributo->setObjectName(QStringLiteral("cmbBarraPesquisaTributo"));
    FTributos = new QStandardItemModel(cmbBarraPesquisaTributo);
    cmbBarraPesquisaTributo->setModel(FTributos);
    // Set by hand to agree with the ticked box below, because the connection that keeps the two in
    // step is made only at the end of the constructor.
    cmbBarraPesquisaTributo->setEnabled(false);
    chbFiltraTdTributo = new QCheckBox(QStringLiteral("Filtrar Todos os Tributos"), grpTributo);
    chbFiltraTdTributo->setObjectName(QStringLiteral("chbFiltraTdTributo"));
    chbFiltraTdTributo->setChecked(true);
    linhaTributo->addWidget(cmbBarraPesquisaTributo, 1);
    linhaTributo->addWidget(chbFiltraTdTributo);

    auto *grpPeriodo = new QGroupBox(QStringLiteral("Período da Criação:"), this);
    auto *linhaPeriodo = new QHBoxLayout(grpPeriodo);
    // The period starts as the last thirty days by the server's date: on 31 March it runs from 1
    // March to 31 March.
    const QDate hoje = ServerNow().date();
    dtInicial = new QDateEdit(hoje.addDays(-30), grpPeriodo);
    dtInicial->setObjectName(QStringLiteral("dtInicial"));
    dtInicial->setCalendarPopup(true);
    dtInicial->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtFinal = new QDateEdit(hoje, grpPeriodo);
    dtFinal->setObjectName(QStringLiteral("dtFinal"));
    dtFinal->setCalendarPopup(true);
    dtFinal->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    chbFiltraTdPeriodo = new QCheckBox(QStringLiteral("Filtrar Todos os Períodos"), grpPeriodo);
    chbFiltraTdPeriodo->setObjectName(QStringLiteral("chbFiltraTdPeriodo"));
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("Data Inicial"), grpPeriodo));
    linhaPeriodo->addWidget(dtInicial);
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("Data Final"), grpPeriodo));
    linhaPeriodo->addWidget(dtFinal);
    linhaPeriodo->addWidget(chbFiltraTdPeriodo);

    auto *grpInscricao = new QHBoxLayout;
    grpInscricao->addWidget(new QLabel(QStringLiteral("Inscrição : "), this));
    edtProcuraInscricao = new QLineEdit(this);
    edtProcuraInscricao->setObjectName(QStringLiteral("edtProcuraInscricao"));
    QAction *pesquisa = edtProcuraInscricao->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                                       QLineEdit::TrailingPosition);
    pesquisa->setObjectName(QStringLiteral("btnPesquisaInscricao"));
    pesquisa->setToolTip(QStringLiteral("Pesquisar a inscrição"));
    connect(pesquisa, &QAction::triggered, this,
            [this] { ExecutarAcao(this, [this] { edtProcuraInscricaoButtonClick(); }, windowTitle()); });
    grpInscricao->addWidget(edtProcuraInscricao);

    chkOrigem = new QCheckBox(QStringLiteral("Consultar lançamentos nos módulos de origem"), this);
    chkOrigem->setObjectName(QStringLiteral("chkOrigem"));
    chkCancelados = new QCheckBox(QStringLiteral("Somar Lançamentos Cancelados no Total Geral"), this);
    chkCancelados->setObjectName(QStringLiteral("chkCancelados"));
    chkConsultZOC = new QCheckBox(QStringLiteral("Consultar Pessoa no Módulo ZOC"), this);
    chkConsultZOC->setObjectName(QStringLiteral("chkConsultZOC"));

    // The cast is not checked, so the base window's layout must stay a QVBoxLayout. The new groups
    // go right after the report kind, and posicao moves on with each insertion to keep them in the
    // order listed; without that step they would come out reversed.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    int posicao = layout->indexOf(rdgTipoRelatorio) + 1;
    for (QWidget *w : {static_cast<QWidget *>(grpSituacao), static_cast<QWidget *>(grpModulo),
                       static_cast<QWidget *>(grpTributo), static_cast<QWidget *>(grpPeriodo)})
        layout->insertWidget(posicao++, w);
    layout->insertLayout(posicao++, grpInscricao);
    for (QWidget *w : {chkOrigem, chkCancelados, chkConsultZOC})
        layout->insertWidget(posicao++, w);

    const QString arquivo = ArquivoOpcoes();
    bool ok = false;
    const int item = LerIni(arquivo, Info.Usuario, extjan_Layout, QStringLiteral("0")).toInt(&ok);
    // A position within the list is taken as it stands, a number outside it clears the choice, and
    // text that is no number gives the first entry. With the single layout there is, "0" gives 0,
    // "3" gives -1 and "x" gives 0.
    cbbLayout->setCurrentIndex(ok && item >= 0 && item < cbbLayout->count() ? item : ok ? -1 : 0);
    const QString tipo = LerIni(arquivo, Info.Usuario, extjan_Tipo, QStringLiteral("Sintético"));
    // The kind is remembered by its caption, not its position, so reordering the kinds does not
    // disturb a stored choice. A caption that matches no button leaves -1, which is passed on to
    // SelecionarTipoRelatorio.
    int tipoItem = -1;
    for (QAbstractButton *botao : TipoRelatorio->buttons()) {
        if (botao->text() == tipo)
            tipoItem = TipoRelatorio->id(botao);
    }
    SelecionarTipoRelatorio(tipoItem);
    // Only the exact letter S ticks the box; a missing entry reads as N, and a small s counts as
    // not ticked.
    chkOrigem->setChecked(LerIni(arquivo, Info.Usuario, extjan_Origem, QStringLiteral("N")) == QLatin1String("S"));
    chkCancelados->setChecked(LerIni(arquivo, Info.Usuario, extjan_Cancelados, QStringLiteral("N")) == QLatin1String("S"));

    connect(chbFiltraTdTributo, &QCheckBox::toggled, this,
            [this](bool todos) { cmbBarraPesquisaTributo->setEnabled(!todos); });
    connect(chbFiltraTdPeriodo, &QCheckBox::toggled, this, [this](bool todos) {
        dtInicial->setEnabled(!todos);
        dtFinal->setEnabled(!todos);
    });
    // A new module drops the tributes of the last one.
    connect(rgpModulo, &QButtonGroup::idClicked, this,
            [this] { ExecutarAcao(this, [this] { CarregarTributos(); }, windowTitle()); });
    // The first module was checked by code, which does not raise idClicked, so its tributes are
    // loaded here by a direct call.
    CarregarTributos();
    TrocarImpressao([this] { btnImprimirClick(); });
}

QString TfrmRelExtratoPagamento::ArquivoOpcoes()
{
    return QDir(Info.CaminhoModulo).filePath(QStringLiteral("HistoricoLancamento.ini"));
}

// Takes a snapshot of the fields. Modulo and Inscricao are not kept up to date between calls, so
// code that reads them calls this first. With no module checked the id is -1 and Modulo becomes
// empty.
void TfrmRelExtratoPagamento::Filtro()
{
    const int item = rgpModulo->checkedId();
    Modulo = item >= 0 ? extjan_Modulos.value(item) : QString();
    Inscricao = edtProcuraInscricao->text();
}

void TfrmRelExtratoPagamento::CarregarTributos()
{
    Filtro();
    // A click on the module already loaded keeps its list, and with it the ticks. A module without
    // rows is queried again at each call.
    if (Modulo == FModuloTributos && FTributos->rowCount() > 0)
        return;
    FTributos->clear();
    // Noted before the query runs, but the test above also asks for rows: a query that fails
    // before its first row leaves the list empty and the next click tries again.
    FModuloTributos = Modulo;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select A.DESCRICAO, A.TRIBUTO from ZEQ_TRIBUTOS A where A.MODULO = :MODULO "
                                     "order by A.DESCRICAO"));
    consulta.Vincular(QStringLiteral("MODULO"), Modulo);
    consulta.Executar();
    while (consulta.Proximo()) {
        auto *item = new QStandardItem(consulta.Valor(0).toString().trimmed());
        // The code travels with the item under UserRole while the description is what the clerk
        // sees; TributosMarcados reads it back from that role.
        item->setData(consulta.Valor(1).toString().trimmed(), Qt::UserRole);
        // Enabled and checkable, but not selectable: a tribute is chosen by its tick and not by
        // becoming the combo's current item. New items start unticked, so changing the module
        // loses the former ticks.
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
        FTributos->appendRow(item);
    }
}

// An empty list has two sources: the box for all tributes is ticked, or it is not and no item is
// ticked either. Both mean no restriction. With three tributes and the first and third ticked, the
// list holds those two codes in the order shown.
QStringList TfrmRelExtratoPagamento::TributosMarcados() const
{
    QStringList codigos;
    if (chbFiltraTdTributo->isChecked())
        return codigos;
    for (int i = 0; i < FTributos->rowCount(); ++i)
        if (FTributos->item(i)->checkState() == Qt::Checked)
            codigos.append(FTributos->item(i)->data(Qt::UserRole).toString());
    return codigos;
}

void TfrmRelExtratoPagamento::edtProcuraInscricaoButtonClick()
{
    // The search depends on the module, and Modulo still holds the value of the last Filtro call
    // until it is refreshed here.
    Filtro();
    edtProcuraInscricao->setText(TfrmPesqInscricao::PesqInscricao(Modulo, edtProcuraInscricao->text(), this));
}

void TfrmRelExtratoPagamento::btnImprimirClick()
{
    if (edtProcuraInscricao->text().isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Aviso"), QStringLiteral("A Inscrição deve ser informada."),
                            IDialogos::TIcone::Aviso);
        return;
    }
    Filtro();
    // Index 0 is the one layout this method prints. Another index, the -1 of a cleared choice
    // included, ends the click without a message.
    if (cbbLayout->currentIndex() != 0)
        return;
    TOpcoesExtrato opcoes;
    opcoes.Modulo = Modulo;
    opcoes.Inscricao = Inscricao;
    opcoes.TipoRel = ItemTipoRelatorio();
    // The ids 0, 1 and 2 stand for all, with payment and without payment. With nothing checked the
    // -1 is raised to 0, so all instalments are taken.
    opcoes.SituacaoParcela = qMax(rdgSitParcela->checkedId(), 0);
    // The two dates are filled in even when the whole period is asked for; this flag is what tells
    // the report about it.
    opcoes.TodoPeriodo = chbFiltraTdPeriodo->isChecked();
    opcoes.DataInicio = dtInicial->date();
    opcoes.DataFim = dtFinal->date();
    opcoes.Tributos = TributosMarcados();
    opcoes.SomaCanceladas = chkCancelados->isChecked();
    opcoes.ConsPessoaZOC = chkConsultZOC->isChecked();
    opcoes.BuscaOrigem = chkOrigem->isChecked();
    TQ_Rel_ExtratoPagamento relatorio(opcoes);
    relatorio.Abrir();
    JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
}

void TfrmRelExtratoPagamento::FormClose(TCloseAction &acao)
{
    // An EKoltErro while saving is dropped so that the window can still close, at the cost of the
    // choices not yet written; other exception types are not caught. The base FormClose runs after
    // the block in both cases. The layout is stored by index and the kind by caption, which is how
    // the constructor reads them.
    try {
        const QString arquivo = ArquivoOpcoes();
        GravarIni(arquivo, Info.Usuario, extjan_Layout, QString::number(cbbLayout->currentIndex()));
        GravarIni(arquivo, Info.Usuario, extjan_Tipo, TextoTipoRelatorio());
        GravarIni(arquivo, Info.Usuario, extjan_Origem, chkOrigem->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
        GravarIni(arquivo, Info.Usuario, extjan_Cancelados,
                  chkCancelados->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    } catch (const EKoltErro &) {
    }
    TfrmPadraoRelAS::FormClose(acao);
}
