/*
 * Asks for symbols, table sizes and formats through small modal dialogs, and edits the header and
 * footer in a window that stays open beside the text. The modal ones share one path: a static
 * method builds the dialog from the caller's present value, runs it and hands back a result only
 * when it is accepted, so cancelling leaves the caller's variable as it was. Fields show
 * centimetres or points, while the formats hold pixels of 1/96 inch and the page holds twips, so
 * values are converted on the way in and again on the way out. The header and footer window has no
 * such step and works on the document itself.
 */
#include "DialogosRicos.h"

#include "Dialogos.h"
#include "DocumentoRico.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

// One centimetre is about 37.8 pixels or 566.9 twips. Text formats use the first factor and the
// page set-up the second; mixing them would be wrong by a factor of 15.
constexpr double dlgr_PixelsPorCm = 96 / 2.54;
constexpr double dlgr_TwipsPorCm = 1440 / 2.54;

// Builds the confirm and cancel pair and ties it to accept and reject, which is what makes exec
// return. The box is a child of the dialog, but the caller still has to place it in a layout.
QDialogButtonBox *dlgr_Botoes(QDialog *dialogo)
{
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialogo);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    QObject::connect(botoes, &QDialogButtonBox::accepted, dialogo, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, dialogo, &QDialog::reject);
    return botoes;
}

// Builds a field with two decimals, so a measure is rounded to hundredths as it enters: 10 pixels
// are 0.2646 cm and show as 0.26. The name is what the widget can be found by.
QDoubleSpinBox *dlgr_Medida(QWidget *pai, const char *nome, double valor, double minimo, double maximo,
                            const QString &sufixo)
{
    auto *campo = new QDoubleSpinBox(pai);
    campo->setObjectName(QString::fromLatin1(nome));
    campo->setLocale(LocaleBrasil());
    campo->setDecimals(2);
    // The range must come before the value, because a spin box clips what it is given to its
    // present range. With the default one, starting at 0 and ending at 99.99, an indent of -1
    // would become 0 and a spacing of 150 would be cut.
    campo->setRange(minimo, maximo);
    campo->setSingleStep(0.1);
    campo->setSuffix(sufixo);
    campo->setValue(valor);
    return campo;
}

// Sets the dialog's own layout, with the form above the buttons, and returns the form still empty:
// rows the caller adds later appear above the buttons. Call it once per dialog, since a widget
// takes only one layout.
QFormLayout *dlgr_Formulario(QDialog *dialogo)
{
    auto *layout = new QVBoxLayout(dialogo);
    auto *formulario = new QFormLayout;
    layout->addLayout(formulario);
    layout->addWidget(dlgr_Botoes(dialogo));
    return formulario;
}

// Each UTF-16 unit of this text becomes one cell, so a symbol that needs a surrogate pair would be
// split over two cells. Spaces are dropped before the grid is filled.
const char16_t *const dlgr_Simbolos =
    u"§ºª©®™°±×÷½¼¾€£¥¢¹²³µ¶•…–—‘’“”«»¿¡†‡‰←→↑↓√∞≈≠≤≥∑∆Ω";

} // namespace

// ---- Símbolo

TDialogoSimbolo::TDialogoSimbolo(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("DialogoSimbolo"));
    setWindowTitle(QStringLiteral("Símbolo"));
    const QString simbolos = QString::fromUtf16(dlgr_Simbolos).remove(QLatin1Char(' '));
    constexpr int colunas = 10;
    // The row count is rounded up so that a partly filled last row still fits: 50 symbols give (50
    // + 9) / 10 = 5 rows, and 51 would give 6.
    grdSimbolos = new QTableWidget((int(simbolos.size()) + colunas - 1) / colunas, colunas, this);
    grdSimbolos->setObjectName(QStringLiteral("grdSimbolos"));
    grdSimbolos->horizontalHeader()->hide();
    grdSimbolos->verticalHeader()->hide();
    grdSimbolos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSimbolos->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont fonte = grdSimbolos->font();
    fonte.setPointSize(14);
    grdSimbolos->setFont(fonte);
    for (int i = 0; i < simbolos.size(); ++i) {
        auto *item = new QTableWidgetItem(QString(simbolos.at(i)));
        item->setTextAlignment(Qt::AlignCenter);
        // The index runs along the rows: symbol 23 goes to row 2, column 3. The table takes
        // ownership of the item.
        grdSimbolos->setItem(i / colunas, i % colunas, item);
    }
    grdSimbolos->horizontalHeader()->setDefaultSectionSize(32);
    grdSimbolos->verticalHeader()->setDefaultSectionSize(32);
    // Starts on the first symbol, so confirming at once gives that one rather than nothing.
    grdSimbolos->setCurrentCell(0, 0);
    auto *botoes = dlgr_Botoes(this);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Inserir"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdSimbolos);
    layout->addWidget(botoes);
    resize(colunas * 32 + 40, 280);
    // The double click has already made its cell the current one, so Escolhido reads the symbol
    // that was clicked.
    connect(grdSimbolos, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
}

// A cell without an item, such as those after the last symbol in a row that is not full, gives an
// empty string.
QString TDialogoSimbolo::Escolhido() const
{
    const QTableWidgetItem *item = grdSimbolos->currentItem();
    return item ? item->text() : QString();
}

// An empty string also stands for a cancelled dialog, so callers need to test for it before
// inserting.
QString TDialogoSimbolo::Escolher(QWidget *pai)
{
    TDialogoSimbolo dialogo(pai);
    return dialogo.exec() == QDialog::Accepted ? dialogo.Escolhido() : QString();
}

// ---- Tabela

TDialogoTabela::TDialogoTabela(int linhas, int colunas, QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("DialogoTabela"));
    setWindowTitle(QStringLiteral("Tabela"));
    QFormLayout *formulario = dlgr_Formulario(this);
    edtLinhas = new QSpinBox(this);
    edtLinhas->setObjectName(QStringLiteral("edtLinhas"));
    // Starting values outside the limits are clipped when set: 0 rows open as 1, and 40 columns
    // open as 30.
    edtLinhas->setRange(1, 500);
    edtLinhas->setValue(linhas);
    edtColunas = new QSpinBox(this);
    edtColunas->setObjectName(QStringLiteral("edtColunas"));
    edtColunas->setRange(1, 30);
    edtColunas->setValue(colunas);
    formulario->addRow(QStringLiteral("Linhas:"), edtLinhas);
    formulario->addRow(QStringLiteral("Colunas:"), edtColunas);
}

// Both numbers go in as the starting values and come out as the answer. They are written only
// after acceptance, so on false the caller still has what it passed.
bool TDialogoTabela::Perguntar(QWidget *pai, int &linhas, int &colunas)
{
    TDialogoTabela dialogo(linhas, colunas, pai);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    linhas = dialogo.edtLinhas->value();
    colunas = dialogo.edtColunas->value();
    return true;
}

// ---- Parágrafo

TDialogoParagrafo::TDialogoParagrafo(const QTextBlockFormat &formato, QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("DialogoParagrafo"));
    setWindowTitle(QStringLiteral("Parágrafo"));
    QFormLayout *formulario = dlgr_Formulario(this);
    cbxAlinhamento = new QComboBox(this);
    cbxAlinhamento->setObjectName(QStringLiteral("cbxAlinhamento"));
    cbxAlinhamento->addItem(QStringLiteral("À esquerda"), int(Qt::AlignLeft));
    cbxAlinhamento->addItem(QStringLiteral("Centralizado"), int(Qt::AlignHCenter));
    cbxAlinhamento->addItem(QStringLiteral("À direita"), int(Qt::AlignRight));
    cbxAlinhamento->addItem(QStringLiteral("Justificado"), int(Qt::AlignJustify));
    // Only the horizontal bits are compared, since a vertical flag in the same value would keep
    // findData from matching. When nothing matches, findData gives -1 and the first entry, left,
    // is selected.
    const int alinhamento = int(formato.alignment() & Qt::AlignHorizontal_Mask);
    cbxAlinhamento->setCurrentIndex(std::max(0, cbxAlinhamento->findData(alinhamento)));
    const QString cm = QStringLiteral(" cm");
    const QString pt = QStringLiteral(" pt");
    edtRecuoEsquerdo = dlgr_Medida(this, "edtRecuoEsquerdo", formato.leftMargin() / dlgr_PixelsPorCm, 0, 20, cm);
    edtRecuoDireito = dlgr_Medida(this, "edtRecuoDireito", formato.rightMargin() / dlgr_PixelsPorCm, 0, 20, cm);
    // The one measure here that may be negative: the first line then starts to the left of the
    // others, as in a hanging indent.
    edtPrimeiraLinha = dlgr_Medida(this, "edtPrimeiraLinha", formato.textIndent() / dlgr_PixelsPorCm, -10, 20, cm);
    // A pixel is 72/96 = 0.75 point, so a margin of 16 pixels shows as 12 pt, and Aplicar divides
    // 12 by 0.75 to get 16 again.
    edtAntes = dlgr_Medida(this, "edtAntes", formato.topMargin() * 0.75, 0, 200, pt);
    edtDepois = dlgr_Medida(this, "edtDepois", formato.bottomMargin() * 0.75, 0, 200, pt);
    edtEntrelinhas = new QSpinBox(this);
    edtEntrelinhas->setObjectName(QStringLiteral("edtEntrelinhas"));
    edtEntrelinhas->setRange(50, 300);
    edtEntrelinhas->setSuffix(QStringLiteral(" %"));
    // Only a proportional height is a percentage. Other kinds, such as a fixed height in pixels,
    // open as 100 instead of having their number read as one.
    edtEntrelinhas->setValue(formato.lineHeightType() == QTextBlockFormat::ProportionalHeight ? int(formato.lineHeight())
                                                                                             : 100);
    formulario->addRow(QStringLiteral("Alinhamento:"), cbxAlinhamento);
    formulario->addRow(QStringLiteral("Recuo à esquerda:"), edtRecuoEsquerdo);
    formulario->addRow(QStringLiteral("Recuo à direita:"), edtRecuoDireito);
    formulario->addRow(QStringLiteral("Primeira linha:"), edtPrimeiraLinha);
    formulario->addRow(QStringLiteral("Espaço antes:"), edtAntes);
    formulario->addRow(QStringLiteral("Espaço depois:"), edtDepois);
    formulario->addRow(QStringLiteral("Entrelinhas:"), edtEntrelinhas);
}

// Writes back the properties this dialog shows and leaves the rest of the format, such as tab
// stops, alone. The line height is stored as a proportional one whatever kind it was before.
void TDialogoParagrafo::Aplicar(QTextBlockFormat &formato) const
{
    formato.setAlignment(Qt::Alignment(cbxAlinhamento->currentData().toInt()));
    formato.setLeftMargin(edtRecuoEsquerdo->value() * dlgr_PixelsPorCm);
    formato.setRightMargin(edtRecuoDireito->value() * dlgr_PixelsPorCm);
    formato.setTextIndent(edtPrimeiraLinha->value() * dlgr_PixelsPorCm);
    formato.setTopMargin(edtAntes->value() / 0.75);
    formato.setBottomMargin(edtDepois->value() / 0.75);
    formato.setLineHeight(edtEntrelinhas->value(), QTextBlockFormat::ProportionalHeight);
}

bool TDialogoParagrafo::Editar(QWidget *pai, QTextBlockFormat &formato)
{
    TDialogoParagrafo dialogo(formato, pai);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    dialogo.Aplicar(formato);
    return true;
}

// ---- Bordas

TDialogoBordas::TDialogoBordas(const QTextTableFormat &formato, QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("DialogoBordas"));
    setWindowTitle(QStringLiteral("Bordas"));
    QFormLayout *formulario = dlgr_Formulario(this);
    // The width is shown in points but kept in pixels, with the same 0.75 as the paragraph
    // spacing: a border of 2 pixels shows as 1.5 pt.
    edtLargura = dlgr_Medida(this, "edtLargura", formato.border() * 0.75, 0, 10, QStringLiteral(" pt"));
    cbxEstilo = new QComboBox(this);
    cbxEstilo->setObjectName(QStringLiteral("cbxEstilo"));
    cbxEstilo->addItem(QStringLiteral("Nenhuma"), int(QTextFrameFormat::BorderStyle_None));
    cbxEstilo->addItem(QStringLiteral("Sólida"), int(QTextFrameFormat::BorderStyle_Solid));
    cbxEstilo->addItem(QStringLiteral("Tracejada"), int(QTextFrameFormat::BorderStyle_Dashed));
    cbxEstilo->addItem(QStringLiteral("Pontilhada"), int(QTextFrameFormat::BorderStyle_Dotted));
    cbxEstilo->addItem(QStringLiteral("Dupla"), int(QTextFrameFormat::BorderStyle_Double));
    // A style that is not in the list selects the first entry, Nenhuma.
    cbxEstilo->setCurrentIndex(std::max(0, cbxEstilo->findData(int(formato.borderStyle()))));
    formulario->addRow(QStringLiteral("Largura:"), edtLargura);
    formulario->addRow(QStringLiteral("Estilo:"), cbxEstilo);
}

bool TDialogoBordas::Editar(QWidget *pai, QTextTableFormat &formato)
{
    TDialogoBordas dialogo(formato, pai);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    formato.setBorder(dialogo.edtLargura->value() / 0.75);
    formato.setBorderStyle(QTextFrameFormat::BorderStyle(dialogo.cbxEstilo->currentData().toInt()));
    return true;
}

// ---- Tabulação

TDialogoTabulacao::TDialogoTabulacao(const QTextBlockFormat &formato, QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("DialogoTabulacao"));
    setWindowTitle(QStringLiteral("Tabulação"));
    QFormLayout *formulario = dlgr_Formulario(this);
    edtParadas = new QLineEdit(this);
    edtParadas->setObjectName(QStringLiteral("edtParadas"));
    QStringList textos;
    // Only the position of each stop goes into the text, in centimetres and joined by the
    // separator that Ler splits on.
    for (const QTextOption::Tab &parada : formato.tabPositions())
        textos << NumeroEmTexto(parada.position / dlgr_PixelsPorCm, 2);
    edtParadas->setText(textos.join(QStringLiteral("; ")));
    formulario->addRow(QStringLiteral("Paradas (cm, separadas por \";\"):"), edtParadas);
}

// Turns the typed text into stops, kept in the order typed and all of them left tabs. Empty parts
// are skipped, so a trailing ";" does no harm, and an empty field gives true with an empty list,
// which removes the stops. On false the list may hold the stops read before the bad one, so it
// must not be used.
bool TDialogoTabulacao::Ler(QList<QTextOption::Tab> &paradas) const
{
    paradas.clear();
    for (const QString &texto : edtParadas->text().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const std::optional<double> cm = NumeroBrasileiro(texto);
        if (!cm || *cm < 0 || *cm > 100)
            return false;
        paradas.append(QTextOption::Tab(*cm * dlgr_PixelsPorCm, QTextOption::LeftTab));
    }
    return true;
}

bool TDialogoTabulacao::Editar(QWidget *pai, QTextBlockFormat &formato)
{
    TDialogoTabulacao dialogo(formato, pai);
    // The same dialog runs again after a bad entry, so the typed text is still there to be
    // corrected. The format is touched only once the whole list has been read.
    while (dialogo.exec() == QDialog::Accepted) {
        QList<QTextOption::Tab> paradas;
        if (dialogo.Ler(paradas)) {
            formato.setTabPositions(paradas);
            return true;
        }
        Dialogos().Mensagem(QStringLiteral("Tabulação"),
                            QStringLiteral("Informe as paradas em centímetros, separadas por \";\"."),
                            IDialogos::TIcone::Aviso);
    }
    return false;
}

// ---- Marcadores

TDialogoMarcadores::TDialogoMarcadores(QTextListFormat::Style estilo, QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("DialogoMarcadores"));
    setWindowTitle(QStringLiteral("Marcadores"));
    QFormLayout *formulario = dlgr_Formulario(this);
    cbxEstilo = new QComboBox(this);
    cbxEstilo->setObjectName(QStringLiteral("cbxEstilo"));
    // The style travels as the item's data, so entries can be reordered without touching Estilo.
    // The first one has a second role: it is selected when the caller's style is not found.
    const struct {
        const char *texto;
        QTextListFormat::Style estilo;
    } estilos[] = {
        {"Nenhum", QTextListFormat::ListStyleUndefined},
        {"● Disco", QTextListFormat::ListDisc},
        {"○ Círculo", QTextListFormat::ListCircle},
        {"■ Quadrado", QTextListFormat::ListSquare},
        {"1. 2. 3.", QTextListFormat::ListDecimal},
        {"a. b. c.", QTextListFormat::ListLowerAlpha},
        {"A. B. C.", QTextListFormat::ListUpperAlpha},
        {"i. ii. iii.", QTextListFormat::ListLowerRoman},
        {"I. II. III.", QTextListFormat::ListUpperRoman},
    };
    for (const auto &e : estilos)
        cbxEstilo->addItem(QString::fromUtf8(e.texto), int(e.estilo));
    cbxEstilo->setCurrentIndex(std::max(0, cbxEstilo->findData(int(estilo))));
    formulario->addRow(QStringLiteral("Estilo:"), cbxEstilo);
}

QTextListFormat::Style TDialogoMarcadores::Estilo() const
{
    return QTextListFormat::Style(cbxEstilo->currentData().toInt());
}

// The style goes in as the present choice and comes out as the new one, and ListStyleUndefined is
// the answer for "Nenhum".
bool TDialogoMarcadores::Escolher(QWidget *pai, QTextListFormat::Style &estilo)
{
    TDialogoMarcadores dialogo(estilo, pai);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    estilo = dialogo.Estilo();
    return true;
}

// ---- Layout de página

namespace {

// Largura must be the shorter side, because the dialog compares it with the shorter side of the
// page and swaps the two for landscape.
struct dlgr_Papel
{
    const char *Nome;
    int Largura, Altura;   // twips, portrait
};

// The first paper is the one selected when the page matches none. The position in this table is
// stored as the combo's data and used by Pagina to find the sizes again.
const dlgr_Papel dlgr_Papeis[] = {
    {"A4 (21,0 x 29,7 cm)", 11906, 16838},
    {"Carta (21,6 x 27,9 cm)", 12240, 15840},
    {"Ofício (21,6 x 35,6 cm)", 12240, 20160},
};

} // namespace

TDialogoLayoutPagina::TDialogoLayoutPagina(const TPaginaRica &pagina, QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("DialogoLayoutPagina"));
    setWindowTitle(QStringLiteral("Layout de página"));
    QFormLayout *formulario = dlgr_Formulario(this);
    cbxPapel = new QComboBox(this);
    cbxPapel->setObjectName(QStringLiteral("cbxPapel"));
    // Orientation is taken from the sides, then removed by sorting them: a sheet of 16838 x 11906
    // is landscape and is compared as 11906 x 16838, which finds A4. A square sheet counts as
    // portrait.
    const bool paisagem = pagina.Largura > pagina.Altura;
    const int menor = std::min(pagina.Largura, pagina.Altura);
    const int maior = std::max(pagina.Largura, pagina.Altura);
    int atual = 0;
    for (int i = 0; i < int(std::size(dlgr_Papeis)); ++i) {
        cbxPapel->addItem(QString::fromUtf8(dlgr_Papeis[i].Nome), i);
        // Sizes written by other programs may be rounded differently, so less than 20 twips (one
        // point) of difference is accepted: 11900 x 16840 is still A4. Both sides are needed, as
        // Carta and Ofício have the same width.
        if (std::abs(dlgr_Papeis[i].Largura - menor) < 20 && std::abs(dlgr_Papeis[i].Altura - maior) < 20)
            atual = i;
    }
    cbxPapel->setCurrentIndex(atual);
    cbxOrientacao = new QComboBox(this);
    cbxOrientacao->setObjectName(QStringLiteral("cbxOrientacao"));
    cbxOrientacao->addItems({QStringLiteral("Retrato"), QStringLiteral("Paisagem")});
    cbxOrientacao->setCurrentIndex(paisagem ? 1 : 0);
    const QString cm = QStringLiteral(" cm");
    edtEsquerda = dlgr_Medida(this, "edtEsquerda", pagina.MargemEsquerda / dlgr_TwipsPorCm, 0, 10, cm);
    edtDireita = dlgr_Medida(this, "edtDireita", pagina.MargemDireita / dlgr_TwipsPorCm, 0, 10, cm);
    edtSuperior = dlgr_Medida(this, "edtSuperior", pagina.MargemSuperior / dlgr_TwipsPorCm, 0, 10, cm);
    edtInferior = dlgr_Medida(this, "edtInferior", pagina.MargemInferior / dlgr_TwipsPorCm, 0, 10, cm);
    edtCabecalho = dlgr_Medida(this, "edtCabecalho", pagina.DistanciaCabecalho / dlgr_TwipsPorCm, 0, 10, cm);
    edtRodape = dlgr_Medida(this, "edtRodape", pagina.DistanciaRodape / dlgr_TwipsPorCm, 0, 10, cm);
    formulario->addRow(QStringLiteral("Papel:"), cbxPapel);
    formulario->addRow(QStringLiteral("Orientação:"), cbxOrientacao);
    formulario->addRow(QStringLiteral("Margem esquerda:"), edtEsquerda);
    formulario->addRow(QStringLiteral("Margem direita:"), edtDireita);
    formulario->addRow(QStringLiteral("Margem superior:"), edtSuperior);
    formulario->addRow(QStringLiteral("Margem inferior:"), edtInferior);
    formulario->addRow(QStringLiteral("Distância do cabeçalho:"), edtCabecalho);
    formulario->addRow(QStringLiteral("Distância do rodapé:"), edtRodape);
}

// Builds a new page from the fields instead of changing the one received. The sheet gets the exact
// size from the table, so a page that opened as 11900 x 16840 comes back as 11906 x 16838.
TPaginaRica TDialogoLayoutPagina::Pagina() const
{
    const dlgr_Papel &papel = dlgr_Papeis[cbxPapel->currentData().toInt()];
    const bool paisagem = cbxOrientacao->currentIndex() == 1;
    TPaginaRica pagina;
    pagina.Largura = paisagem ? papel.Altura : papel.Largura;
    pagina.Altura = paisagem ? papel.Largura : papel.Altura;
    // Rounds to the nearest twip, because truncation would lose one on common values: 2 cm are
    // 1133.86 twips, which must give 1134 and not 1133.
    auto twips = [](const QDoubleSpinBox *campo) { return int(std::lround(campo->value() * dlgr_TwipsPorCm)); };
    pagina.MargemEsquerda = twips(edtEsquerda);
    pagina.MargemDireita = twips(edtDireita);
    pagina.MargemSuperior = twips(edtSuperior);
    pagina.MargemInferior = twips(edtInferior);
    pagina.DistanciaCabecalho = twips(edtCabecalho);
    pagina.DistanciaRodape = twips(edtRodape);
    return pagina;
}

bool TDialogoLayoutPagina::Editar(QWidget *pai, TPaginaRica &pagina)
{
    TDialogoLayoutPagina dialogo(pagina, pai);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    pagina = dialogo.Pagina();
    return true;
}

// ---- Cabeçalho e Rodapé

TGerenciadorCabecalhoRodape::TGerenciadorCabecalhoRodape(TDocumentoRico &documento, QWidget *pai)
    : QDialog(pai, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("GerenciadorCabecalhoRodape"));
    setWindowTitle(QStringLiteral("Cabeçalho e Rodapé"));
    // Shown without blocking, so the user can go on working in the main text while this window is
    // open.
    setModal(false);
    edtCabecalho = new QTextEdit(this);
    edtCabecalho->setObjectName(QStringLiteral("edtCabecalho"));
    // The editor works directly on the document's own header, as the other one does on the footer:
    // typing changes them at once, with nothing to accept or cancel. The editors do not own these
    // documents, so documento must outlive this window.
    edtCabecalho->setDocument(&documento.Cabecalho());
    edtRodape = new QTextEdit(this);
    edtRodape->setObjectName(QStringLiteral("edtRodape"));
    edtRodape->setDocument(&documento.Rodape());
    // Gives InserirCampo a target before the user has touched either editor.
    FUltimo = edtCabecalho;
    auto *btnPagina = new QPushButton(QStringLiteral("Página"), this);
    btnPagina->setObjectName(QStringLiteral("btnPagina"));
    auto *btnTotal = new QPushButton(QStringLiteral("Número de Páginas"), this);
    btnTotal->setObjectName(QStringLiteral("btnTotal"));
    auto *btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    auto *campos = new QHBoxLayout;
    campos->addWidget(new QLabel(QStringLiteral("Inserir:"), this));
    campos->addWidget(btnPagina);
    campos->addWidget(btnTotal);
    campos->addStretch();
    campos->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Cabeçalho:"), this));
    layout->addWidget(edtCabecalho);
    layout->addWidget(new QLabel(QStringLiteral("Rodapé:"), this));
    layout->addWidget(edtRodape);
    layout->addLayout(campos);
    resize(520, 360);
    // Connected after both documents are in place, so signals raised while setting them up do not
    // reach Mudou or change FUltimo.
    for (QTextEdit *edicao : {edtCabecalho, edtRodape}) {
        connect(edicao, &QTextEdit::textChanged, this, &TGerenciadorCabecalhoRodape::Mudou);
        // Remembers where the cursor last moved, since pressing a button can take the focus away
        // from the editor before InserirCampo runs.
        connect(edicao, &QTextEdit::cursorPositionChanged, this, [this, edicao] { FUltimo = edicao; });
    }
    connect(btnPagina, &QPushButton::clicked, this, [this] { InserirCampo(TCampoPagina::Pagina); });
    connect(btnTotal, &QPushButton::clicked, this, [this] { InserirCampo(TCampoPagina::TotalPaginas); });
    // Hiding keeps the window and its editors, so it can be shown again with the cursors where
    // they were.
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::hide);
}

void TGerenciadorCabecalhoRodape::InserirCampo(TCampoPagina campo)
{
    // textCursor returns a copy, so the insertion alone goes through that copy; setting it back
    // puts the editor's visible cursor where the copy ended.
    QTextCursor c = FUltimo->textCursor();
    InserirCampoPaginaNoTexto(c, campo, 1);
    FUltimo->setTextCursor(c);
}
