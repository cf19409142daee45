/*
 * Lets the clerk edit a rich document's body in a dialog and hands the stored text back as RTF.
 * EditarDocumentoRico parses the text, runs the dialog over the parsed document and writes it out
 * again after a save. In the dialog, each formatting control builds a format with a single
 * property and merges it into the text, while the editor's signals bring the controls back in line
 * with the cursor. The two directions do not loop, because the controls answer to user signals,
 * which setting them from code does not emit.
 */
#include "EditorDocumentoRico.h"

#include "EscritorRTF.h"
#include "LeitorRTF.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

TEditorDocumentoRico::TEditorDocumentoRico(QWidget *dono, TDocumentoRico &documento, const QString &nomeArquivo)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("EditorDocumentoRico"));
    setWindowTitle(QStringLiteral("Editando Documento %1").arg(QFileInfo(nomeArquivo).fileName()));

    Editor = new QTextEdit(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    // The editor works on the document itself, which stays its caller's.
    Editor->setDocument(&documento.Corpo());

    btnNegrito = NovoBotao(QStringLiteral("btnNegrito"), QStringLiteral("N"), QStringLiteral("Negrito"));
    btnItalico = NovoBotao(QStringLiteral("btnItalico"), QStringLiteral("I"), QStringLiteral("Itálico"));
    btnSublinhado = NovoBotao(QStringLiteral("btnSublinhado"), QStringLiteral("S"), QStringLiteral("Sublinhado"));
    QFont negrito = btnNegrito->font();
    negrito.setBold(true);
    btnNegrito->setFont(negrito);
    QFont italico = btnItalico->font();
    italico.setItalic(true);
    btnItalico->setFont(italico);
    QFont sublinhado = btnSublinhado->font();
    sublinhado.setUnderline(true);
    btnSublinhado->setFont(sublinhado);

    cbxFonte = new QFontComboBox(this);
    cbxFonte->setObjectName(QStringLiteral("cbxFonte"));
    cbxFonte->setToolTip(QStringLiteral("Fonte"));
    cbxTamanho = new QComboBox(this);
    cbxTamanho->setObjectName(QStringLiteral("cbxTamanho"));
    cbxTamanho->setToolTip(QStringLiteral("Tamanho"));
    cbxTamanho->setEditable(true);
    for (int tamanho : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72})
        cbxTamanho->addItem(QString::number(tamanho));

    grpAlinhamento = new QButtonGroup(this);
    const struct
    {
        const char *nome;
        const char *texto;
        const char *dica;
        Qt::Alignment alinhamento;
    } alinhamentos[] = {
        {"btnEsquerda", "Esq", "Alinhar à esquerda", Qt::AlignLeft},
        {"btnCentro", "Centro", "Centralizar", Qt::AlignHCenter},
        {"btnDireita", "Dir", "Alinhar à direita", Qt::AlignRight},
        {"btnJustificar", "Just", "Justificar", Qt::AlignJustify},
    };
    // The alignment flag's value is the button's id in the group. The click handler casts that id
    // straight back to Qt::Alignment and MostrarAlinhamento looks a button up by the same number,
    // so ids of another kind would break both.
    for (const auto &a : alinhamentos) {
        QToolButton *botao = NovoBotao(QString::fromLatin1(a.nome), QString::fromUtf8(a.texto), QString::fromUtf8(a.dica));
        grpAlinhamento->addButton(botao, int(a.alinhamento));
    }
    grpAlinhamento->setExclusive(true);

    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));

    auto *barra = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{btnNegrito, btnItalico, btnSublinhado, cbxFonte, cbxTamanho})
        barra->addWidget(w);
    for (QAbstractButton *botao : grpAlinhamento->buttons())
        barra->addWidget(botao);
    barra->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addWidget(Editor);
    layout->addLayout(botoes);
    resize(760, 540);

    connect(btnNegrito, &QToolButton::clicked, this, [this](bool marcado) {
        QTextCharFormat formato;
        // Bold is sent as a weight in both states: a released button sets Normal explicitly, since
        // leaving the property out would keep bold text as it was.
        formato.setFontWeight(marcado ? QFont::Bold : QFont::Normal);
        AplicarFormato(formato);
    });
    connect(btnItalico, &QToolButton::clicked, this, [this](bool marcado) {
        QTextCharFormat formato;
        formato.setFontItalic(marcado);
        AplicarFormato(formato);
    });
    connect(btnSublinhado, &QToolButton::clicked, this, [this](bool marcado) {
        QTextCharFormat formato;
        formato.setFontUnderline(marcado);
        AplicarFormato(formato);
    });
    connect(cbxFonte, &QFontComboBox::textActivated, this, [this](const QString &familia) {
        QTextCharFormat formato;
        formato.setFontFamilies({familia});
        AplicarFormato(formato);
    });
    connect(cbxTamanho, &QComboBox::textActivated, this, [this](const QString &texto) {
        const double tamanho = texto.toDouble();
        if (tamanho <= 0)
            return;
        QTextCharFormat formato;
        formato.setFontPointSize(tamanho);
        AplicarFormato(formato);
    });
    connect(grpAlinhamento, &QButtonGroup::idClicked, this, [this](int alinhamento) {
        Editor->setAlignment(Qt::Alignment(alinhamento));
    });
    connect(Editor, &QTextEdit::currentCharFormatChanged, this, &TEditorDocumentoRico::MostrarFormato);
    // Alignment belongs to the paragraph and not to the character format, so it is refreshed on
    // cursor moves.
    connect(Editor, &QTextEdit::cursorPositionChanged, this, &TEditorDocumentoRico::MostrarAlinhamento);
    connect(btnSalvar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // The controls get their first state here, since no cursor signal has reached them yet.
    MostrarFormato(Editor->currentCharFormat());
    MostrarAlinhamento();
}

QToolButton *TEditorDocumentoRico::NovoBotao(const QString &nome, const QString &texto, const QString &dica)
{
    auto *botao = new QToolButton(this);
    botao->setObjectName(nome);
    botao->setText(texto);
    botao->setToolTip(dica);
    botao->setCheckable(true);
    botao->setAutoRaise(true);
    return botao;
}

// The format goes to the selection, or to the word under the cursor when
// nothing is selected.
void TEditorDocumentoRico::AplicarFormato(const QTextCharFormat &formato)
{
    // textCursor() gives a copy, so selecting the word on it does not show as a selection in the
    // editor.
    QTextCursor cursor = Editor->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(formato);
    // Also changes the format of what is typed next, which matters when the cursor touches no
    // word.
    Editor->mergeCurrentCharFormat(formato);
    Editor->setFocus();
}

void TEditorDocumentoRico::MostrarFormato(const QTextCharFormat &formato)
{
    // The format may set just some font properties; the document's default font fills in the
    // others, so the controls show the font in use.
    const QFont fonte = formato.font().resolve(Editor->document()->defaultFont());
    btnNegrito->setChecked(fonte.bold());
    btnItalico->setChecked(fonte.italic());
    btnSublinhado->setChecked(fonte.underline());
    cbxFonte->setCurrentFont(fonte);
    cbxTamanho->setCurrentText(QString::number(fonte.pointSizeF()));
}

void TEditorDocumentoRico::MostrarAlinhamento()
{
    const Qt::Alignment alinhamento = Editor->alignment() & Qt::AlignHorizontal_Mask;
    // Left is not looked for: a paragraph with none of these three flags falls through to the left
    // button below.
    for (Qt::Alignment a : {Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify}) {
        if (alinhamento & a) {
            grpAlinhamento->button(int(a))->setChecked(true);
            return;
        }
    }
    grpAlinhamento->button(int(Qt::AlignLeft))->setChecked(true);
}

bool EditarDocumentoRico(QWidget *dono, int, const QString &nomeArquivo, QString &texto)
{
    // Declared before the dialog so that it is destroyed after it: the editor inside shows this
    // document without owning it.
    TDocumentoRico documento = LerTextoOuRTF(texto);
    TEditorDocumentoRico janela(dono, documento, nomeArquivo);
    if (janela.exec() != QDialog::Accepted)
        return false;
    // Reached on save alone, so a cancelled dialog leaves the caller's text untouched. Latin-1
    // turns each byte of the RTF into one character, with none lost.
    texto = QString::fromLatin1(TEscritorRTF::Gravar(documento));
    return true;
}
