/*
 * Asks how a grid should be printed: which columns, their widths, the font and the page
 * orientation. The widgets hold the choices, except the font and its colour, which are kept in
 * fields. DefinirOpcoes writes a TOpcoesImpressaoGrade into the dialog and Opcoes reads one back,
 * and saving and loading named settings go through the same pair. The constructor builds all
 * widgets before it applies the default options. Nothing is printed here; the print button only
 * accepts the dialog.
 */
#include "frmPrintGridConfig.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "ImagensPadrao.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A small sheet of paper with text lines, upright or lying.
QPixmap pgconf_FiguraPagina(bool paisagem)
{
    // The lying sheet has the same two sides exchanged, so both figures look like one paper
    // turned.
    const QSize tamanho = paisagem ? QSize(44, 32) : QSize(32, 44);
    QPixmap figura(tamanho);
    figura.fill(Qt::transparent);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    // The half pixel offset puts the one pixel outline on pixel centres, which keeps it sharp
    // under antialiasing.
    const QRectF folha(0.5, 0.5, tamanho.width() - 1, tamanho.height() - 1);
    p.drawRect(folha);
    p.setPen(QPen(QColor(70, 110, 180), 1.5));
    // Lines run every 4 pixels and stop short of the lower edge. The upright sheet ends at 43.5,
    // so y goes from 6 to 38, nine lines; the lying one ends at 31.5, so y goes from 6 to 26, six
    // lines.
    for (double y = 6; y < folha.bottom() - 4; y += 4)
        p.drawLine(QPointF(5, y), QPointF(folha.right() - 5, y));
    return figura;
}

} // namespace

// With CustomizeWindowHint the title bar gets just the parts listed, a title and a close button.
TfrmPrintGridConfig::TfrmPrintGridConfig(QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPrintGridConfig"));
    setWindowTitle(QStringLiteral("Configurar Impressão"));

    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(MontarColunas(), 1);
    topo->addWidget(MontarOpcoes());
    layout->addLayout(topo, 1);
    layout->addWidget(MontarBotoes());

    // Comes after the three Montar calls, because it writes to the widgets they create.
    DefinirOpcoes(TOpcoesImpressaoGrade());
    resize(560, 430);
    // The dialog is centred on its parent's screen, or on its own without a parent. It must
    // already have its size: on a free area of 1920 x 1040 the centre is (959, 519), less (279,
    // 214) for 560 x 430, which puts the corner at (680, 305).
    if (const QScreen *tela = pai ? pai->screen() : screen())
        move(tela->availableGeometry().center() - rect().center());
}

QWidget *TfrmPrintGridConfig::MontarColunas()
{
    auto *grupo = new QGroupBox(QStringLiteral("Selecionar colunas para impressão"), this);
    lstColunas = new QListWidget(grupo);
    lstColunas->setObjectName(QStringLiteral("lstColunas"));
    auto *layout = new QVBoxLayout(grupo);
    layout->addWidget(lstColunas);
    return grupo;
}

QWidget *TfrmPrintGridConfig::MontarOpcoes()
{
    auto *painel = new QWidget(this);
    auto *layout = new QVBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);

    chkExpandGrid = new QCheckBox(QStringLiteral("Expandir seleção do grid"), painel);
    chkExpandGrid->setObjectName(QStringLiteral("chkExpandGrid"));
    chkAjustarLinhas = new QCheckBox(QStringLiteral("Auto ajustar altura das linhas"), painel);
    chkAjustarLinhas->setObjectName(QStringLiteral("chkAjustarLinhas"));
    layout->addWidget(chkExpandGrid);
    layout->addWidget(chkAjustarLinhas);

    // Radio buttons exclude each other within one parent. The width choices have this box to
    // themselves, so they do not interfere with the orientation pair.
    auto *larguras = new QGroupBox(painel);
    auto *layoutLarguras = new QVBoxLayout(larguras);
    rdbAjustarLargura = new QRadioButton(QStringLiteral("Auto ajustar largura das colunas"), larguras);
    rdbAjustarLargura->setObjectName(QStringLiteral("rdbAjustarLargura"));
    rdbResetLargura = new QRadioButton(QStringLiteral("Largura padrão das colunas"), larguras);
    rdbResetLargura->setObjectName(QStringLiteral("rdbResetLargura"));
    rdbAjustarParaCaber = new QRadioButton(QStringLiteral("Ajustar para caber na página"), larguras);
    rdbAjustarParaCaber->setObjectName(QStringLiteral("rdbAjustarParaCaber"));
    layoutLarguras->addWidget(rdbAjustarLargura);
    layoutLarguras->addWidget(rdbResetLargura);
    layoutLarguras->addWidget(rdbAjustarParaCaber);
    layout->addWidget(larguras);

    auto *fonte = new QGroupBox(QStringLiteral("Fonte"), painel);
    auto *layoutFonte = new QVBoxLayout(fonte);
    lblFonte = new QLabel(fonte);
    lblFonte->setObjectName(QStringLiteral("lblFonte"));
    // The sample text is shown in the chosen font and colour by DefinirFonte.
    pnlExemplo = new QLabel(QStringLiteral("AaBbYyZz"), fonte);
    pnlExemplo->setObjectName(QStringLiteral("pnlExemplo"));
    pnlExemplo->setAlignment(Qt::AlignCenter);
    pnlExemplo->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    pnlExemplo->setMinimumHeight(44);
    btnFonte = new QPushButton(QStringLiteral("&Alterar fonte"), fonte);
    btnFonte->setObjectName(QStringLiteral("btnFonte"));
    connect(btnFonte, &QPushButton::clicked, this, &TfrmPrintGridConfig::btnFonteClick);
    layoutFonte->addWidget(lblFonte);
    layoutFonte->addWidget(pnlExemplo);
    layoutFonte->addWidget(btnFonte, 0, Qt::AlignRight);
    layout->addWidget(fonte);

    auto *orientacao = new QGroupBox(QStringLiteral("Orientação da Página"), painel);
    auto *layoutOrientacao = new QGridLayout(orientacao);
    rdbRetrato = new QRadioButton(QStringLiteral("Retrato"), orientacao);
    rdbRetrato->setObjectName(QStringLiteral("rdbRetrato"));
    rdbPaisagem = new QRadioButton(QStringLiteral("Paisagem"), orientacao);
    rdbPaisagem->setObjectName(QStringLiteral("rdbPaisagem"));
    imgRetrato = new QLabel(orientacao);
    imgRetrato->setObjectName(QStringLiteral("imgRetrato"));
    imgRetrato->setPixmap(pgconf_FiguraPagina(false));
    imgPaisagem = new QLabel(orientacao);
    imgPaisagem->setObjectName(QStringLiteral("imgPaisagem"));
    imgPaisagem->setPixmap(pgconf_FiguraPagina(true));
    // Both pictures share one place; only the chosen one shows.
    auto *figuras = new QGridLayout;
    figuras->addWidget(imgRetrato, 0, 0, Qt::AlignCenter);
    figuras->addWidget(imgPaisagem, 0, 0, Qt::AlignCenter);
    layoutOrientacao->addWidget(rdbRetrato, 0, 0);
    layoutOrientacao->addWidget(rdbPaisagem, 1, 0);
    layoutOrientacao->addLayout(figuras, 0, 1, 2, 1);
    layoutOrientacao->setColumnMinimumWidth(1, 50);
    // toggled also comes when code changes the button, so loaded options switch the picture too.
    // Both buttons fire on one change, which does no harm because the slot just reads their state.
    connect(rdbRetrato, &QRadioButton::toggled, this, &TfrmPrintGridConfig::rdbRetratoClick);
    connect(rdbPaisagem, &QRadioButton::toggled, this, &TfrmPrintGridConfig::rdbRetratoClick);
    layout->addWidget(orientacao);
    layout->addStretch(1);
    return painel;
}

QWidget *TfrmPrintGridConfig::MontarBotoes()
{
    auto *painel = new QWidget(this);
    auto *layout = new QHBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);

    btnConfigurar = new QToolButton(painel);
    btnConfigurar->setObjectName(QStringLiteral("btnConfigurar"));
    btnConfigurar->setText(QStringLiteral("C&onfigurações"));
    ImgBotao(btnConfigurar, 36);
    btnConfigurar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button has no action of its own; a click opens the menu at once.
    btnConfigurar->setPopupMode(QToolButton::InstantPopup);
    ppmConfigurar = new QMenu(btnConfigurar);
    ppmConfigurar->setObjectName(QStringLiteral("ppmConfigurar"));
    mniSalvar = ppmConfigurar->addAction(QStringLiteral("&Salvar"), this, &TfrmPrintGridConfig::mniSalvarClick);
    mniSalvar->setObjectName(QStringLiteral("mniSalvar"));
    mniSalvarComo =
        ppmConfigurar->addAction(QStringLiteral("Salvar co&mo"), this, &TfrmPrintGridConfig::mniSalvarComoClick);
    mniSalvarComo->setObjectName(QStringLiteral("mniSalvarComo"));
    mniApagar = ppmConfigurar->addAction(QStringLiteral("A&pagar"), this, &TfrmPrintGridConfig::mniApagarClick);
    mniApagar->setObjectName(QStringLiteral("mniApagar"));
    ppmConfigurar->addSeparator();
    mniCarregar = ppmConfigurar->addAction(QStringLiteral("Ca&rregar"), this, &TfrmPrintGridConfig::mniCarregarClick);
    mniCarregar->setObjectName(QStringLiteral("mniCarregar"));
    btnConfigurar->setMenu(ppmConfigurar);

    btnImprimir = new QPushButton(IconePadrao(32), QStringLiteral("&Imprimir"), painel);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir->setToolTip(QStringLiteral("Imprime o Grid"));
    // Enter in the dialog starts the print button.
    btnImprimir->setDefault(true);
    // Closing by accept leaves the widgets as they are, so Opcoes() can still be read after exec()
    // returns.
    connect(btnImprimir, &QPushButton::clicked, this, &QDialog::accept);
    btnCancelar = new QPushButton(IconePadrao(10), QStringLiteral("&Cancelar"), painel);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setToolTip(QStringLiteral("Cancela a impressão do grid"));
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    layout->addWidget(btnConfigurar);
    layout->addStretch(1);
    layout->addWidget(btnImprimir);
    layout->addWidget(btnCancelar);
    return painel;
}

void TfrmPrintGridConfig::showEvent(QShowEvent *evento)
{
    // Saved settings belong to FormParent, so without it the menu is not offered. It is looked at
    // when the dialog is shown, which lets it be set after construction.
    btnConfigurar->setVisible(!FormParent.isEmpty());
    QDialog::showEvent(evento);
}

// Builds the three-line caption above the sample. Arial 10 in bold italic gives "Arial, 10", then
// "[Negrito, Itálico]", then "Exemplo:"; a font with no style reads "[Normal]".
QString TfrmPrintGridConfig::DescricaoFonte(const QFont &fonte)
{
    QStringList estilos;
    if (fonte.bold())
        estilos << QStringLiteral("Negrito");
    if (fonte.italic())
        estilos << QStringLiteral("Itálico");
    if (fonte.underline())
        estilos << QStringLiteral("Sublinhado");
    if (fonte.strikeOut())
        estilos << QStringLiteral("Riscado");
    const QString estilo = estilos.isEmpty() ? QStringLiteral("Normal") : estilos.join(QStringLiteral(", "));
    const int pontos = fonte.pointSize() > 0 ? fonte.pointSize() : qRound(fonte.pointSizeF());
    return QStringLiteral("  %1, %2\n  [%3]\nExemplo:").arg(fonte.family()).arg(pontos).arg(estilo);
}

// The one place that changes the font, so that the fields, the sample and the caption stay in
// step. Opcoes returns the fields, not the label's font.
void TfrmPrintGridConfig::DefinirFonte(const QFont &fonte, const QColor &cor)
{
    FFonte = fonte;
    FCorFonte = cor;
    pnlExemplo->setFont(fonte);
    QPalette paleta = pnlExemplo->palette();
    // A QLabel draws its text with the WindowText colour of its palette.
    paleta.setColor(QPalette::WindowText, cor);
    pnlExemplo->setPalette(paleta);
    lblFonte->setText(DescricaoFonte(fonte));
}

void TfrmPrintGridConfig::DefinirOpcoes(const TOpcoesImpressaoGrade &opcoes)
{
    // The list is replaced, not merged: columns absent from the given options disappear from the
    // dialog.
    lstColunas->clear();
    for (const TItemColuna &coluna : opcoes.Colunas) {
        // Built with the list as parent, the item adds itself at the end and belongs to the list.
        auto *item = new QListWidgetItem(coluna.Texto, lstColunas);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(coluna.Marcado ? Qt::Checked : Qt::Unchecked);
        // The column's own index travels hidden in the item, so Opcoes can return it without
        // relying on the row or the text.
        item->setData(Qt::UserRole, coluna.Indice);
    }
    chkExpandGrid->setChecked(opcoes.ExpandirGrade);
    chkAjustarLinhas->setChecked(opcoes.AjustarLinhas);
    // The order of these three calls does not matter. Clearing the checked button of an exclusive
    // group has no effect; checking another one releases it. Going from AjustarLargura to Padrao,
    // the first call is ignored and the second does the change.
    rdbAjustarLargura->setChecked(opcoes.Largura == TLarguraColunas::AjustarLargura);
    rdbResetLargura->setChecked(opcoes.Largura == TLarguraColunas::Padrao);
    rdbAjustarParaCaber->setChecked(opcoes.Largura == TLarguraColunas::AjustarParaCaber);
    DefinirFonte(opcoes.Fonte, opcoes.CorFonte);
    rdbRetrato->setChecked(!opcoes.Paisagem);
    rdbPaisagem->setChecked(opcoes.Paisagem);
    // toggled is silent when a button already has the wanted state, so the pictures are set here
    // in any case.
    rdbRetratoClick();
}

// The reverse of DefinirOpcoes. Every column is returned in list order, with its mark, so the
// unmarked ones are not lost when the options are saved and loaded.
TOpcoesImpressaoGrade TfrmPrintGridConfig::Opcoes() const
{
    TOpcoesImpressaoGrade opcoes;
    for (int i = 0; i < lstColunas->count(); ++i) {
        const QListWidgetItem *item = lstColunas->item(i);
        // The braces fill the item by position: text, mark, index.
        opcoes.Colunas.append({item->text(), item->checkState() == Qt::Checked, item->data(Qt::UserRole).toInt()});
    }
    opcoes.ExpandirGrade = chkExpandGrid->isChecked();
    opcoes.AjustarLinhas = chkAjustarLinhas->isChecked();
    // AjustarParaCaber is the remaining case, and so also the answer if none of the three were
    // checked.
    if (rdbAjustarLargura->isChecked())
        opcoes.Largura = TLarguraColunas::AjustarLargura;
    else if (rdbResetLargura->isChecked())
        opcoes.Largura = TLarguraColunas::Padrao;
    else
        opcoes.Largura = TLarguraColunas::AjustarParaCaber;
    opcoes.Fonte = FFonte;
    opcoes.CorFonte = FCorFonte;
    opcoes.Paisagem = rdbPaisagem->isChecked();
    return opcoes;
}

void TfrmPrintGridConfig::btnFonteClick()
{
    bool ok = false;
    const QFont escolhida = QFontDialog::getFont(&ok, FFonte, this);
    // A cancelled dialog applies the present font again, which changes nothing. The font dialog
    // offers no colour, so the colour is carried over.
    DefinirFonte(ok ? escolhida : FFonte, FCorFonte);
}

void TfrmPrintGridConfig::rdbRetratoClick()
{
    // The two pictures lie in the same grid cell, so exactly the one whose button is checked may
    // be visible.
    imgRetrato->setVisible(rdbRetrato->isChecked());
    imgPaisagem->setVisible(rdbPaisagem->isChecked());
}

// Runs one menu action on a settings object made for it alone, with errors handled by
// ExecutarAcao. The template's body is in this source, so its uses must be here as well.
template <typename TAcao> void TfrmPrintGridConfig::ComConfiguracoes(TAcao acao)
{
    // An ArquivoConfiguracoes set beforehand replaces the usual settings file; left empty,
    // ArquivoConfiguracoesImpressao() supplies it. Both values are read at each action, so a
    // change counts from the next click.
    TConfiguracoesImpressaoGrade configuracoes(
        FormParent, ArquivoConfiguracoes.isEmpty() ? ArquivoConfiguracoesImpressao() : ArquivoConfiguracoes);
    // The action holds the local settings object by reference, which is valid only because it runs
    // before this method returns.
    ExecutarAcao(this, [&] { acao(configuracoes); });
}

void TfrmPrintGridConfig::mniSalvarClick()
{
    // Opcoes() is read inside the action, so what is saved is the dialog's state at the click,
    // with changes not yet printed.
    ComConfiguracoes([this](TConfiguracoesImpressaoGrade &c) { c.Salvar(Opcoes()); });
}

void TfrmPrintGridConfig::mniSalvarComoClick()
{
    ComConfiguracoes([this](TConfiguracoesImpressaoGrade &c) { c.SalvarComo(Opcoes()); });
}

void TfrmPrintGridConfig::mniApagarClick()
{
    // Only the stored settings are concerned; the choices on the screen stay as they are.
    ComConfiguracoes([](TConfiguracoesImpressaoGrade &c) { c.Apagar(); });
}

void TfrmPrintGridConfig::mniCarregarClick()
{
    ComConfiguracoes([this](TConfiguracoesImpressaoGrade &c) {
        // Loading starts from the present choices, so whatever Carregar does not fill in keeps its
        // value. The dialog is rewritten only when it returns true; otherwise the widgets are not
        // touched.
        TOpcoesImpressaoGrade opcoes = Opcoes();
        if (c.Carregar(opcoes))
            DefinirOpcoes(opcoes);
    });
}

#include "moc_frmPrintGridConfig.cpp"
