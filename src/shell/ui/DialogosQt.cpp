/*
 * Shows the user modal Qt dialogs and turns the way each one ends into a plain return value,
 * blocking the caller until then. Simple messages, questions and one-line entries use Qt's stock
 * boxes. The other input dialogs come from TDialogoEntrada and follow one order: build, exec(),
 * then read the editor. The methods that fill a caller's variable do so only on acceptance, so a
 * cancelled dialog leaves it as it was. The button dialogs report through Resultado() instead of
 * through the code of exec(). Long text goes to a registered viewer when there is one, else to a
 * plain window built here.
 */
#include "DialogosQt.h"

#include "RecusasLote.h"

#include "ConjuntoDados.h"
#include "DialogosEntrada.h"
#include "ExecucaoLote.h"
#include "FormAlerta.h"
#include "MensagemBotoes.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QInputDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Informacao leaves the switch and shares the final return with any value outside the enumeration.
// With no default label, a compiler that checks switches can point out an enumerator added later.
QMessageBox::Icon IconeDaCaixa(IDialogos::TIcone icone)
{
    switch (icone) {
    case IDialogos::TIcone::Aviso: return QMessageBox::Warning;
    case IDialogos::TIcone::Erro: return QMessageBox::Critical;
    case IDialogos::TIcone::Pergunta: return QMessageBox::Question;
    case IDialogos::TIcone::Informacao: break;
    }
    return QMessageBox::Information;
}

// A "Sim"/"Não" box whose Enter presses padrao; true for "Sim".
bool PerguntaSimNao(const QString &titulo, const QString &texto, QMessageBox::StandardButton padrao)
{
    // No is the only button with a reject-like role, so Qt ties Esc and the title bar's close to
    // it: both answer false, whatever padrao is.
    QMessageBox caixa(QMessageBox::Question, titulo, texto, QMessageBox::Yes | QMessageBox::No,
                      QApplication::activeWindow());
    // Only the captions change. The buttons stay the standard Yes and No, which is why the result
    // of exec() can be compared with QMessageBox::Yes below.
    caixa.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    caixa.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    caixa.setDefaultButton(padrao);
    return caixa.exec() == QMessageBox::Yes;
}

} // namespace

void TDialogosQt::Mensagem(const QString &titulo, const QString &texto, TIcone icone)
{
    // With OK as the single button, Esc closes the box too, and the caller is not told which way
    // it ended.
    QMessageBox caixa(IconeDaCaixa(icone), titulo, texto, QMessageBox::Ok, QApplication::activeWindow());
    caixa.exec();
}

// Enter answers "Sim" here, while Esc still answers "Não".
bool TDialogosQt::Pergunta(const QString &titulo, const QString &texto)
{
    return PerguntaSimNao(titulo, texto, QMessageBox::Yes);
}

// Enter and Esc both answer "Não", so true takes a deliberate press of "Sim".
bool TDialogosQt::PerguntaPadraoNao(const QString &titulo, const QString &texto)
{
    return PerguntaSimNao(titulo, texto, QMessageBox::No);
}

bool TDialogosQt::EntrarTexto(const QString &titulo, const QString &rotulo, QString &texto)
{
    bool ok = false;
    // The parameter texto is both the initial content and the answer. An emptied box confirmed
    // with OK still returns true, with texto empty.
    const QString resposta = QInputDialog::getText(QApplication::activeWindow(), titulo, rotulo,
                                                   QLineEdit::Normal, texto, &ok);
    if (ok)
        texto = resposta;
    return ok;
}

int TDialogosQt::Escolher(const QString &titulo, const QString &rotulo, const QStringList &itens)
{
    bool ok = false;
    // The list opens on item 0 and is not editable, so the text that comes back is one of itens.
    const QString escolhido = QInputDialog::getItem(QApplication::activeWindow(), titulo, rotulo, itens, 0,
                                                    false, &ok);
    // Qt answers with the text, which is looked up again to get its index: choosing "B" in "A",
    // "B", "C" gives 1. A cancel gives -1, as does OK on an empty list.
    return ok ? static_cast<int>(itens.indexOf(escolhido)) : -1;
}

int TDialogosQt::EscolherObrigatorio(const QString &titulo, const QString &rotulo, const QStringList &itens)
{
    // This must come before the dialog is built: it closes only with an item chosen, so with an
    // empty list it could not be left.
    if (itens.isEmpty())
        return -1;
    const auto dialogo = TDialogoEntrada::CriarEscolhaObrigatoria(titulo, rotulo, itens);
    // The result of exec() is not tested because this dialog has no cancelled outcome.
    dialogo->exec();
    return dialogo->RespostaIndice();
}

// ---- Input dialogs

bool TDialogosQt::InputMask(const QString &ACaption, const QString &APrompt, const QString &Mask, QString &Value)
{
    const auto dialogo = TDialogoEntrada::CriarMascara(ACaption, APrompt, Mask, Value);
    if (dialogo->exec() != QDialog::Accepted)
        return false;
    Value = dialogo->RespostaTexto();
    return true;
}

bool TDialogosQt::InputDate(const QString &ACaption, const QString &APrompt, QDate &AValue,
                            TCalendarStyle ACalendarStyle)
{
    // AValue supplies the date shown first and receives the answer.
    const auto dialogo = TDialogoEntrada::CriarData(ACaption, APrompt, AValue, ACalendarStyle);
    if (dialogo->exec() != QDialog::Accepted)
        return false;
    AValue = dialogo->RespostaData();
    return true;
}

bool TDialogosQt::InputNumber(const QString &ACaption, const QString &APrompt, double &AValue, int AIncrement,
                              int AMaxValue, int AMinValue, TValueType AValueType)
{
    // The limits and the step are whole numbers even when AValueType asks for a fractional value;
    // only AValue itself carries decimals.
    const auto dialogo =
        TDialogoEntrada::CriarNumero(ACaption, APrompt, AValue, AIncrement, AMaxValue, AMinValue, AValueType);
    if (dialogo->exec() != QDialog::Accepted)
        return false;
    AValue = dialogo->RespostaNumero();
    return true;
}

bool TDialogosQt::InputUserPassword(const QString &ACaption, QString &AUser, QString &APassword)
{
    // The dialog receives the caption alone, so what AUser and APassword hold beforehand is not
    // shown. Both are replaced together on OK.
    const auto dialogo = TDialogoEntrada::CriarUsuarioSenha(ACaption);
    if (dialogo->exec() != QDialog::Accepted)
        return false;
    AUser = dialogo->RespostaUsuario();
    APassword = dialogo->RespostaSenha();
    return true;
}

bool TDialogosQt::InputPassword(const QString &ACaption, const QString &APrompt, QString &APassword)
{
    bool ok = false;
    // The characters are masked, and the box starts empty whatever APassword holds.
    const QString resposta = QInputDialog::getText(QApplication::activeWindow(), ACaption, APrompt,
                                                   QLineEdit::Password, QString(), &ok);
    if (ok)
        APassword = resposta;
    return ok;
}

QString TDialogosQt::InputCombo(const QString &ACaption, const QString &APrompt, const QStringList &AList)
{
    const auto dialogo = TDialogoEntrada::CriarCombo(ACaption, APrompt, AList);
    // There is no separate success flag: a cancel is reported as a null string.
    if (dialogo->exec() != QDialog::Accepted)
        return QString();
    return dialogo->RespostaTexto();
}

// ---- Message dialogs

int TDialogosQt::MessageTimer(const QString &AText, const QString &ACaption, TTipoMensagem ADlgType, int AButtons,
                              int ATimer)
{
    // The answer is read from Resultado() after exec() returns, so the dialog has to outlive its
    // own loop.
    const auto dialogo = CriarMessageTimer(AText, ACaption, ADlgType, AButtons, ATimer, QApplication::activeWindow());
    dialogo->exec();
    return dialogo->Resultado();
}

int TDialogosQt::CustomMessage(const QString &AText, const QString &ACaption, TTipoMensagem ADlgType, int AButtons,
                               const QStringList &AButtonCaptions)
{
    const auto dialogo =
        CriarCustomMessage(AText, ACaption, ADlgType, AButtons, AButtonCaptions, QApplication::activeWindow());
    dialogo->exec();
    return dialogo->Resultado();
}

// ---- The alert window: the key field named rows in the grid kit the suite
// used; the program's grid needs none.

void TDialogosQt::MostrarRecusas(const QList<TRecusaLote> &recusas, const QString &titulo)
{
    MostrarRecusasComAviso(recusas, titulo, QString());
}

bool TDialogosQt::FormAlertaGrid(TConjuntoDados &ADataSet, const QString &ATitulo, const QString &AAviso,
                                 const QString &, const QList<int> &Agrupamento, const QString &ATituloRel,
                                 int AAlturaAviso)
{
    // The window works on the caller's data set by reference and exists only during this call. The
    // result is true however the window is closed.
    TFormAlert janela(ADataSet, ATitulo, AAviso, Agrupamento, ATituloRel, AAlturaAviso, QApplication::activeWindow());
    janela.exec();
    return true;
}

// ---- A text to read

std::unique_ptr<QDialog> CriarVisualizadorTexto(const QString &titulo, const QStringList &linhas, QWidget *pai)
{
    // The returned pointer owns the window although pai is also its Qt parent, so it must be
    // released before pai is destroyed, or both would delete it. The widgets created with new
    // below belong to the window and go with it.
    auto janela = std::make_unique<QDialog>(pai);
    janela->setWindowTitle(titulo);
    janela->resize(720, 480);
    auto *texto = new QPlainTextEdit(janela.get());
    texto->setReadOnly(true);
    // Unwrapped lines in a fixed-width font keep text laid out in columns aligned; long lines
    // scroll sideways.
    texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    texto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    texto->setPlainText(linhas.join(u'\n'));
    auto *botoes = new QDialogButtonBox(janela.get());
    // The reject role makes the button emit rejected(), connected below to the same reject() that
    // Esc calls.
    botoes->addButton(QStringLiteral("&Fechar"), QDialogButtonBox::RejectRole);
    QObject::connect(botoes, &QDialogButtonBox::rejected, janela.get(), &QDialog::reject);
    auto *layout = new QVBoxLayout(janela.get());
    layout->addWidget(texto);
    layout->addWidget(botoes);
    return janela;
}

void TDialogosQt::VisualizarTexto(const QString &titulo, const QStringList &linhas)
{
    // A registered viewer replaces the plain window entirely; the two are not shown together.
    if (TFabrica<IVisualizadorTextoRelatorio>::Registrada()) {
        TFabrica<IVisualizadorTextoRelatorio>::Criar()->Executar(titulo, linhas);
        return;
    }
    // The temporary pointer lasts until the end of the statement, so the window is destroyed as
    // soon as exec() returns.
    CriarVisualizadorTexto(titulo, linhas, QApplication::activeWindow())->exec();
}
