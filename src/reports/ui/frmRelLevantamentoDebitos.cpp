/*
 * Builds the options window for the debt survey and prints the chosen layout. The constructor adds
 * its controls to those of the base window, restores the remembered choices from the INI file and
 * hands its own print routine to the base. Filtro copies the checked module and the typed
 * inscription into Modulo and Inscricao, which the search button and the print then read. Printing
 * packs them with the report kind and the origin choice into one options record for the three
 * report classes. Closing writes the choices back under the keys the constructor reads.
 */
#include "frmRelLevantamentoDebitos.h"

#include "AcaoJanela.h"
#include "ArquivoIni.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "Info.h"
#include "JanelasImpressao.h"
#include "LevantamentoComum.h"
#include "PaginasPreparadas.h"
#include "Q_Rel_DebitoSintetico.h"
#include "Q_Rel_LevantamentoDebitos.h"
#include "RelatorioLayout.h"
#include "frmPesqInscricao.h"
#include "relLevantamentoDebitosPorExecucao.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString levjan_Titulo = QStringLiteral("Levantamento de Débitos");
// The position in this list is the button id in rgpModulo, and Filtro turns that id back into the
// code, so new codes can be added here without touching either place.
const QStringList levjan_Modulos{QStringLiteral("IPTU"), QStringLiteral("PONF"), QStringLiteral("ZOC"),
                                 QStringLiteral("WEXL"), QStringLiteral("BLQ"),  QStringLiteral("DAV")};
// These keys are used both to read and to write the INI file; renaming one makes the value stored
// under the old name go unread.
const QString levjan_Layout = QStringLiteral("Layout");
const QString levjan_Tipo = QStringLiteral("Tipo de Relatorio");
const QString levjan_Origem = QStringLiteral("Exibir Debito Origem");

} // namespace

TfrmRelLevantamentoDebitos::TfrmRelLevantamentoDebitos(QWidget *pai)
    : TfrmPadraoRelAS(levjan_Titulo, pai)
{
    setObjectName(QStringLiteral("frmRelLevantamentoDebitos"));
    auto *grpLayout = new QGroupBox(QStringLiteral("Layout"), this);
    auto *layoutGrupo = new QVBoxLayout(grpLayout);
    cbbLayout = new QComboBox(grpLayout);
    cbbLayout->setObjectName(QStringLiteral("cbbLayout"));
    cbbLayout->addItems({QStringLiteral("Agrupado por Situação da Dívida"),
                         QStringLiteral("Agrupado por Situação do Processo de Execução"),
                         QStringLiteral("Demonstrativo de Débito Sintético")});
    layoutGrupo->addWidget(cbbLayout);
    Opcoes()->addWidget(grpLayout);
    OrdenarTiposRelatorio({QStringLiteral("Sintético"), QStringLiteral("Analítico")});

    auto *grpModulo = new QGroupBox(QStringLiteral("Módulo"), this);
    auto *grade = new QGridLayout(grpModulo);
    rgpModulo = new QButtonGroup(this);
    for (int i = 0; i < levjan_Modulos.size(); ++i) {
        auto *item = new QRadioButton(levjan_Modulos[i], grpModulo);
        rgpModulo->addButton(item, i);
        // Three buttons to a row: index 4, "BLQ", lands in row 1, column 1.
        grade->addWidget(item, i / 3, i % 3);
    }
    rgpModulo->button(0)->setChecked(true);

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
    chkOrigem = new QCheckBox(QStringLiteral("Consultar débito nos módulos de origem"), this);
    chkOrigem->setObjectName(QStringLiteral("chkOrigem"));

    // Below the report kind, above the buttons.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    // Position is taken from the report kind group, and each insertion shifts what follows, hence
    // the +1 and +2 that keep module, inscription and check box in that order. The cast above is
    // unchecked: the base window's layout has to be a QVBoxLayout.
    const int depoisDoTipo = layout->indexOf(rdgTipoRelatorio) + 1;
    layout->insertWidget(depoisDoTipo, grpModulo);
    layout->insertLayout(depoisDoTipo + 1, grpInscricao);
    layout->insertWidget(depoisDoTipo + 2, chkOrigem);

    // The remembered options, in order, then the layout rule.
    const QString arquivo = ArquivoOpcoes();
    bool ok = false;
    const int item = LerIni(arquivo, Info.Usuario, levjan_Layout, QStringLiteral("0")).toInt(&ok);
    // A number in range is taken as it is, a number out of range selects nothing, and text that is
    // no number falls back to the first layout: "2" gives 2, "7" gives -1, "abc" gives 0.
    cbbLayout->setCurrentIndex(ok && item >= 0 && item < cbbLayout->count() ? item : ok ? -1 : 0);
    const QString tipo = LerIni(arquivo, Info.Usuario, levjan_Tipo, QStringLiteral("Sintético"));
    // The kind is stored by its text, not its id, so it must match a button's caption exactly;
    // with no match the id stays -1.
    int tipoItem = -1;
    for (QAbstractButton *botao : TipoRelatorio->buttons()) {
        if (botao->text() == tipo)
            tipoItem = TipoRelatorio->id(botao);
    }
    SelecionarTipoRelatorio(tipoItem);
    chkOrigem->setChecked(LerIni(arquivo, Info.Usuario, levjan_Origem, QStringLiteral("N")) == QLatin1String("S"));
    // The change signal is connected further down, so the restored layout would not reach the rule
    // without this direct call.
    cbbLayoutCloseUp();

    connect(cbbLayout, &QComboBox::currentIndexChanged, this, [this] { cbbLayoutCloseUp(); });
    TrocarImpressao([this] { btnImprimirClick(); });
}

QString TfrmRelLevantamentoDebitos::ArquivoOpcoes()
{
    return QDir(Info.CaminhoModulo).filePath(QStringLiteral("Debitos.ini"));
}

void TfrmRelLevantamentoDebitos::Filtro()
{
    // With no button checked the id is -1 and the module becomes an empty text.
    const int item = rgpModulo->checkedId();
    Modulo = item >= 0 ? levjan_Modulos.value(item) : QString();
    Inscricao = edtProcuraInscricao->text();
}

void TfrmRelLevantamentoDebitos::cbbLayoutCloseUp()
{
    // Index 2 is the synthetic statement, the one layout for which the kind cannot be chosen. The
    // group is disabled but its selection is left alone, so it is still there when another layout
    // is picked.
    rdgTipoRelatorio->setEnabled(cbbLayout->currentIndex() != 2);
}

void TfrmRelLevantamentoDebitos::edtProcuraInscricaoButtonClick()
{
    // Brings Modulo up to date with the radio buttons before the search uses it. The inscription
    // picked goes to the edit alone; Inscricao takes it at the next Filtro.
    Filtro();
    edtProcuraInscricao->setText(TfrmPesqInscricao::PesqInscricao(Modulo, edtProcuraInscricao->text(), this));
}

void TfrmRelLevantamentoDebitos::btnImprimirClick()
{
    // Refusing before Filtro leaves Modulo and Inscricao as they were. The text is not trimmed, so
    // blanks count as an inscription.
    if (edtProcuraInscricao->text().isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Aviso"), QStringLiteral("A Inscrição deve ser informada."),
                            IDialogos::TIcone::Aviso);
        return;
    }
    Filtro();
    TOpcoesLevantamento opcoes;
    opcoes.Modulo = Modulo;
    opcoes.Inscricao = Inscricao;
    opcoes.TipoRel = ItemTipoRelatorio();
    opcoes.BuscaOrigem = chkOrigem->isChecked();
    // The case numbers follow the order of the items added to cbbLayout; reordering those items
    // means reordering these cases. In each case the report is opened before its pages are
    // prepared, and it stays alive until Visualizar returns. With no layout selected (-1) nothing
    // is printed.
    switch (cbbLayout->currentIndex()) {
    case 0: {
        TQ_Rel_LevantamentoDebitos relatorio(opcoes);
        relatorio.Abrir();
        JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
        break;
    }
    case 1: {
        TrelLevantamentoDebitosPorExecucao relatorio(opcoes);
        relatorio.Abrir();
        JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
        break;
    }
    case 2: {
        TQ_Rel_DebitoSintetico relatorio(opcoes);
        relatorio.Abrir();
        JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
        break;
    }
    default:
        break;
    }
}

void TfrmRelLevantamentoDebitos::FormClose(TCloseAction &acao)
{
    // A key that cannot be written leaves the ones after it unwritten; the
    // window closes all the same.
    try {
        // EKoltErro is the one type swallowed here; another exception would leave before the base
        // class is reached.
        const QString arquivo = ArquivoOpcoes();
        GravarIni(arquivo, Info.Usuario, levjan_Layout, QString::number(cbbLayout->currentIndex()));
        // Without a report kind selected there is no text to keep.
        const QString tipo = TextoTipoRelatorio();
        if (!tipo.isEmpty()) {
            GravarIni(arquivo, Info.Usuario, levjan_Tipo, tipo);
            GravarIni(arquivo, Info.Usuario, levjan_Origem,
                      chkOrigem->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
        }
    } catch (const EKoltErro &) {
    }
    // Outside the try, so an EKoltErro raised by the base class is not hidden.
    TfrmPadraoRelAS::FormClose(acao);
}
