/*
 * Runs a three-page calculator window: ordinary arithmetic, date sums and time sums. On the first
 * page, buttons and keyboard both end in Tecla, which keeps its state in FAcumulado, FOperacao,
 * FNovoNumero and the text of the display itself. The date and time pages only collect input: the
 * chosen combo index goes to helpers that decide which fields show and compute the result text.
 * MostrarPagina switches pages and keeps the menu's check marks in step, while copy and paste act
 * on whichever page is current. The constructor builds menu actions and pages before the first
 * MostrarPagina, which uses them all.
 */
#include "F_Calculadora.h"

#include "CalculadoraDatas.h"
#include "Dialogos.h"
#include "FuncoesDatas.h"
#include "FuncoesTexto.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

// One format serves typing, pasting, today's date and parsing, so it must stay in step with the
// input mask in calcf_EditData.
const QString calcf_FormatoData = QStringLiteral("dd/MM/yyyy");

// With the mask on, text() drops the blanks, so an untouched field reads "//" and gives an invalid
// QDate. Callers must test isValid() before relying on the date.
QDate calcf_Data(const QLineEdit *edit)
{
    return QDate::fromString(edit->text().trimmed(), calcf_FormatoData);
}

QLineEdit *calcf_EditData(QWidget *pai)
{
    auto *edit = new QLineEdit(pai);
    // The mask limits each place to a digit but lets 31/02/2024 through; that is caught only when
    // calcf_Data parses the text.
    edit->setInputMask(QStringLiteral("99/99/9999;_"));
    return edit;
}

QSpinBox *calcf_Quantidade(QWidget *pai)
{
    auto *quantidade = new QSpinBox(pai);
    // Starting at 1 means that no zero or negative quantity reaches the date and time
    // calculations.
    quantidade->setRange(1, 99999);
    return quantidade;
}

QLineEdit *calcf_Resultado(QWidget *pai)
{
    auto *resultado = new QLineEdit(pai);
    resultado->setReadOnly(true);
    return resultado;
}

// A pending operation of the ordinary calculator; a division by zero gives 0.
double calcf_Aplicar(const QString &operacao, double acumulado, double valor)
{
    if (operacao == QStringLiteral("+"))
        return acumulado + valor;
    if (operacao == QStringLiteral("-"))
        return acumulado - valor;
    if (operacao == QStringLiteral("*"))
        return acumulado * valor;
    if (operacao == QStringLiteral("/"))
        return valor == 0 ? 0 : acumulado / valor;
    // Reached only by an operation outside the four above. Tecla stores "=" as an empty operation
    // and skips this call while none is pending.
    return valor;
}

} // namespace

TF_Calculadora::TF_Calculadora(QWidget *pai)
    : TF_Padrao(QStringLiteral("Calculadora"), pai)
{
    setObjectName(QStringLiteral("F_Calculadora"));

    mnuPrincipal = new QMenuBar(this);
    QMenu *editar = mnuPrincipal->addMenu(QStringLiteral("Editar"));
    actCopiar = editar->addAction(QStringLiteral("Copiar"), QKeySequence(Qt::CTRL | Qt::Key_C), this,
                                  &TF_Calculadora::CopiarClick);
    actColar = editar->addAction(QStringLiteral("Colar"), QKeySequence(Qt::CTRL | Qt::Key_V), this,
                                 &TF_Calculadora::ColarClick);
    QMenu *exibir = mnuPrincipal->addMenu(QStringLiteral("Exibir"));
    auto *grupo = new QActionGroup(this);
    // Builds a checkable entry of the "Exibir" menu. The inner lambda copies destino because it
    // runs long after this call has returned; the action group keeps a single entry checked.
    const auto pagina = [&](const QString &texto, Qt::Key tecla, TPagina destino) {
        QAction *acao = exibir->addAction(texto, QKeySequence(tecla), this, [this, destino] { MostrarPagina(destino); });
        acao->setCheckable(true);
        grupo->addAction(acao);
        return acao;
    };
    actNumerica = pagina(QStringLiteral("Numérica"), Qt::Key_F2, pgNumerica);
    actDatas = pagina(QStringLiteral("Datas"), Qt::Key_F3, pgDatas);
    actHoras = pagina(QStringLiteral("Horas"), Qt::Key_F4, pgHoras);
    // These shortcuts act only while the focus is inside the calculator, so they don't take Ctrl+C
    // or F2 from the other windows.
    for (QAction *acao : {actCopiar, actColar, actNumerica, actDatas, actHoras})
        acao->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A widget-bound shortcut context counts from the widgets that hold the action, so the window
    // itself must hold them besides the menu.
    addActions({actCopiar, actColar, actNumerica, actDatas, actHoras});

    pgPaginas = new QStackedWidget(this);
    // The stack index doubles as the TPagina value in MostrarPagina and Pagina, so the pages must
    // be added in the order of that enumeration.
    pgPaginas->addWidget(CriarPaginaNumerica());
    pgPaginas->addWidget(CriarPaginaDatas());
    pgPaginas->addWidget(CriarPaginaHoras());

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(mnuPrincipal);
    layout->addWidget(pgPaginas);
    // The window follows the layout's size hint and can't be stretched by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    MostrarPagina(pgNumerica);
    // The MDI sub-window takes this size when the window is placed.
    resize(layout->sizeHint());
}

QWidget *TF_Calculadora::CriarPaginaNumerica()
{
    auto *pagina = new QWidget;
    // Set before the filter is installed, because eventFilter recognises the panel by comparing
    // with this pointer.
    pnlNumerica = pagina;
    // A plain QWidget takes no focus by default. The panel has to hold it, since the display and
    // the keys refuse it and typed digits would otherwise reach nobody.
    pagina->setFocusPolicy(Qt::StrongFocus);
    pagina->installEventFilter(this);
    auto *grade = new QGridLayout(pagina);
    edtVisor = new QLineEdit(QStringLiteral("0"), pagina);
    edtVisor->setReadOnly(true);
    edtVisor->setAlignment(Qt::AlignRight);
    edtVisor->setFocusPolicy(Qt::NoFocus);
    grade->addWidget(edtVisor, 0, 0, 1, 4);
    // The order is the layout: four keys to a row, read left to right. The position also gives
    // each button its object name, from btnTecla0 for "C" to btnTecla18 for "=".
    const QStringList teclas = {
        QStringLiteral("C"), QStringLiteral("±"), QStringLiteral("%"), QStringLiteral("/"),
        QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("*"),
        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("-"),
        QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("+"),
        QStringLiteral("0"), QStringLiteral(","), QStringLiteral("="),
    };
    for (int i = 0; i < teclas.size(); ++i) {
        auto *botao = new QPushButton(teclas[i], pagina);
        botao->setObjectName(QStringLiteral("btnTecla") + QString::number(i));
        // The keys leave the focus with the calculator.
        botao->setFocusPolicy(Qt::NoFocus);
        const bool ultima = i == teclas.size() - 1;
        if (ultima) {
            // "=" fills the last two places of its row.
            botao->setFixedHeight(32);
            botao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        } else {
            botao->setFixedSize(48, 32);
        }
        // Captured by value below, as the list is gone once the page is built.
        const QString tecla = teclas[i];
        connect(botao, &QPushButton::clicked, this, [this, tecla] { Tecla(tecla); });
        // Row 0 belongs to the display. Key 5, "8", lands on row 2, column 1; key 18, "=", on row
        // 5, column 2, and spans columns 2 and 3.
        grade->addWidget(botao, 1 + i / 4, i % 4, 1, ultima ? 2 : 1);
    }
    btnCopiarValor = new QPushButton(QStringLiteral("Copiar"), pagina);
    connect(btnCopiarValor, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->setText(edtVisor->text());
        // Unlike the keys, this button takes the focus when clicked, so it is handed back for
        // typing to go on.
        pnlNumerica->setFocus();
    });
    grade->addWidget(btnCopiarValor, 6, 0, 1, 4);
    return pagina;
}

QWidget *TF_Calculadora::CriarPaginaDatas()
{
    auto *pagina = new QWidget;
    auto *grade = new QGridLayout(pagina);
    cbOperacaoData = new QComboBox(pagina);
    cbOperacaoData->addItems(OperacoesDeDatas());
    lblData1 = new QLabel(QStringLiteral("Data:"), pagina);
    edtData1 = calcf_EditData(pagina);
    lblQuantidadeData = new QLabel(QStringLiteral("Dias:"), pagina);
    spnQuantidadeData = calcf_Quantidade(pagina);
    lblData2 = new QLabel(QStringLiteral("Data 2:"), pagina);
    edtData2 = calcf_EditData(pagina);
    btnCalcularData = new QPushButton(QStringLiteral("Calcular"), pagina);
    edtResultadoData = calcf_Resultado(pagina);
    grade->addWidget(cbOperacaoData, 0, 0, 1, 2);
    grade->addWidget(lblData1, 1, 0);
    grade->addWidget(edtData1, 1, 1);
    grade->addWidget(lblQuantidadeData, 2, 0);
    grade->addWidget(spnQuantidadeData, 2, 1);
    grade->addWidget(lblData2, 3, 0);
    grade->addWidget(edtData2, 3, 1);
    grade->addWidget(btnCalcularData, 4, 1);
    grade->addWidget(new QLabel(QStringLiteral("Resultado:"), pagina), 5, 0);
    grade->addWidget(edtResultadoData, 5, 1);
    grade->setRowStretch(6, 1);
    // Connected after the combo is filled and the fields exist: addItems already changes the
    // index, and the handler touches all those widgets. The direct call below then sets up the
    // first operation.
    connect(cbOperacaoData, &QComboBox::currentIndexChanged, this, &TF_Calculadora::OperacaoDataMudou);
    connect(btnCalcularData, &QPushButton::clicked, this, &TF_Calculadora::CalcularDataClick);
    OperacaoDataMudou(0);
    return pagina;
}

QWidget *TF_Calculadora::CriarPaginaHoras()
{
    auto *pagina = new QWidget;
    auto *grade = new QGridLayout(pagina);
    cbOperacaoHora = new QComboBox(pagina);
    cbOperacaoHora->addItems(OperacoesDeHoras());
    lblHora1 = new QLabel(QStringLiteral("Hora:"), pagina);
    edtHora1 = new QTimeEdit(pagina);
    edtHora1->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    lblQuantidadeHora = new QLabel(QStringLiteral("Segundo:"), pagina);
    spnQuantidadeHora = calcf_Quantidade(pagina);
    lblHora2 = new QLabel(QStringLiteral("Hora 2:"), pagina);
    edtHora2 = new QTimeEdit(pagina);
    edtHora2->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    btnCalcularHora = new QPushButton(QStringLiteral("Calcular"), pagina);
    edtResultadoHora = calcf_Resultado(pagina);
    grade->addWidget(cbOperacaoHora, 0, 0, 1, 2);
    grade->addWidget(lblHora1, 1, 0);
    grade->addWidget(edtHora1, 1, 1);
    grade->addWidget(lblQuantidadeHora, 2, 0);
    grade->addWidget(spnQuantidadeHora, 2, 1);
    grade->addWidget(lblHora2, 3, 0);
    grade->addWidget(edtHora2, 3, 1);
    grade->addWidget(btnCalcularHora, 4, 1);
    grade->addWidget(new QLabel(QStringLiteral("Resultado:"), pagina), 5, 0);
    grade->addWidget(edtResultadoHora, 5, 1);
    grade->setRowStretch(6, 1);
    // Same order as on the date page: the handler must not run before the labels, fields and
    // result exist.
    connect(cbOperacaoHora, &QComboBox::currentIndexChanged, this, &TF_Calculadora::OperacaoHoraMudou);
    connect(btnCalcularHora, &QPushButton::clicked, this, &TF_Calculadora::CalcularHoraClick);
    OperacaoHoraMudou(0);
    return pagina;
}

void TF_Calculadora::FormShow()
{
    TF_Padrao::FormShow();
    // Floats above the other windows, with a fixed border and only the
    // system-menu icon.
    if (QMdiSubWindow *sub = SubJanela()) {
        // Changing the window flags hides the window, which is why show() is called at the end of
        // this block.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
        sub->setOption(QMdiSubWindow::RubberBandResize, false);
        sub->adjustSize();
        // Fixed only after the new flags are in place, since the frame they give is part of the
        // size.
        sub->setFixedSize(sub->sizeHint());
        sub->show();
    }
    MostrarPagina(pgNumerica);
    cbOperacaoData->setCurrentIndex(0);
    // Called directly because setCurrentIndex(0) sends no signal when the index is already 0, and
    // the old result would stay.
    OperacaoDataMudou(0);
    // Both dates restart at today's date, as given by ServerNow. The display, the pending
    // operation, the quantities and the times are not reset here.
    const QString hoje = ServerNow().date().toString(calcf_FormatoData);
    edtData1->setText(hoje);
    edtData2->setText(hoje);
    cbOperacaoHora->setCurrentIndex(0);
    OperacaoHoraMudou(0);
}

void TF_Calculadora::MostrarPagina(TPagina pagina)
{
    pgPaginas->setCurrentIndex(pagina);
    if (pagina == pgNumerica)
        pnlNumerica->setFocus();
    // Set by hand because the constructor and FormShow come here without any menu action being
    // triggered.
    actNumerica->setChecked(pagina == pgNumerica);
    actDatas->setChecked(pagina == pgDatas);
    actHoras->setChecked(pagina == pgHoras);
}

// Catches F2, F3 and F4 without modifiers wherever the focus is in the window, provided the
// focused control leaves the key unhandled.
bool TF_Calculadora::event(QEvent *evento)
{
    if (evento->type() == QEvent::ShortcutOverride || evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        QAction *pagina = nullptr;
        if (tecla->modifiers() == Qt::NoModifier) {
            if (tecla->key() == Qt::Key_F2)
                pagina = actNumerica;
            else if (tecla->key() == Qt::Key_F3)
                pagina = actDatas;
            else if (tecla->key() == Qt::Key_F4)
                pagina = actHoras;
        }
        if (pagina != nullptr) {
            // Taking the override keeps the same key of the main window's
            // menu from firing (two bindings of one key fire neither); the
            // key press that follows reaches this window.
            if (evento->type() == QEvent::KeyPress)
                pagina->trigger();
            evento->accept();
            return true;
        }
    }
    return TF_Padrao::event(evento);
}

// Turns key presses on the numeric panel into the same texts the buttons send, so both inputs
// share Tecla. Returning true consumes the key.
bool TF_Calculadora::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto != pnlNumerica || evento->type() != QEvent::KeyPress)
        return TF_Padrao::eventFilter(objeto, evento);
    const auto *tecla = static_cast<QKeyEvent *>(evento);
    if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;   // the menu's shortcuts
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Equal:
        Tecla(QStringLiteral("="));
        return true;
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        Tecla(QStringLiteral("C"));
        return true;
    // Point and comma both enter the decimal comma, so either kind of numeric keypad works.
    case Qt::Key_Period:
    case Qt::Key_Comma:
        Tecla(QStringLiteral(","));
        return true;
    default:
        break;
    }
    const QString texto = tecla->text();
    // The length is tested first because contains() is true for an empty text, which is what Shift
    // alone delivers.
    if (texto.size() == 1 && ((texto.at(0) >= u'0' && texto.at(0) <= u'9') || QStringLiteral("+-*/%").contains(texto))) {
        Tecla(texto);
        return true;
    }
    // Keys not used here, such as Tab or F2 to F4, go on to the panel and from there up to the
    // window.
    return false;
}

TF_Calculadora::TPagina TF_Calculadora::Pagina() const
{
    return static_cast<TPagina>(pgPaginas->currentIndex());
}

// ---- Ordinary calculator

double TF_Calculadora::ValorVisor() const
{
    return LocaleBrasil().toDouble(edtVisor->text());
}

void TF_Calculadora::MostrarValor(double valor)
{
    // Fifteen significant digits hide the binary remainder of a sum: 0,1 + 0,2 shows 0,3 and not
    // 0,30000000000000004.
    QString texto = LocaleBrasil().toString(valor, 'g', 15);
    texto.remove(u'.');   // no group separators in the display
    edtVisor->setText(texto);
}

// The state machine of the ordinary calculator. Operations apply strictly left to right, without
// precedence: 2 + 3 * 4 = shows 5 at the "*" and 20 at the "=". FNovoNumero tells whether the next
// digit starts a number or extends the one on display.
void TF_Calculadora::Tecla(const QString &tecla)
{
    const QChar c = tecla.at(0);
    if (c.isDigit()) {
        // A lone 0 is replaced, so 0 then 5 reads "5" and not "05".
        if (FNovoNumero || edtVisor->text() == QStringLiteral("0"))
            edtVisor->setText(tecla);
        else
            edtVisor->setText(edtVisor->text() + tecla);
        FNovoNumero = false;
    } else if (tecla == QStringLiteral(",")) {
        // A comma that starts a number gets its own zero; a second comma in the same number is
        // ignored.
        if (FNovoNumero) {
            edtVisor->setText(QStringLiteral("0,"));
            FNovoNumero = false;
        } else if (!edtVisor->text().contains(u',')) {
            edtVisor->setText(edtVisor->text() + u',');
        }
    } else if (tecla == QStringLiteral("C")) {
        // Drops the pending operation too, not just the number on display.
        FAcumulado = 0;
        FOperacao.clear();
        FNovoNumero = true;
        edtVisor->setText(QStringLiteral("0"));
    } else if (tecla == QStringLiteral("±")) {
        MostrarValor(-ValorVisor());
    } else if (tecla == QStringLiteral("%")) {
        MostrarValor(FAcumulado * ValorVisor() / 100);
        FNovoNumero = true;
    } else {
        // An operator or "=": the pending operation applies first.
        const double valor = ValorVisor();
        // Two operators in a row: the second replaces the first.
        if (FOperacao.isEmpty())
            FAcumulado = valor;
        else if (!FNovoNumero)
            FAcumulado = calcf_Aplicar(FOperacao, FAcumulado, valor);
        MostrarValor(FAcumulado);
        // After "=" nothing is pending, so a following operator takes the displayed result as its
        // first operand, while a digit starts afresh.
        FOperacao = tecla == QStringLiteral("=") ? QString() : tecla;
        FNovoNumero = true;
    }
}

// ---- Date page

void TF_Calculadora::OperacaoDataMudou(int operacao)
{
    const bool duasDatas = OperacaoUsaSegundaData(operacao);
    lblData1->setText(duasDatas ? QStringLiteral("Data 1:") : QStringLiteral("Data:"));
    lblQuantidadeData->setText(RotuloQuantidadeData(operacao));
    lblQuantidadeData->setVisible(!duasDatas);
    spnQuantidadeData->setVisible(!duasDatas);
    lblData2->setVisible(duasDatas);
    edtData2->setVisible(duasDatas);
    // The old result belongs to the former operation.
    edtResultadoData->clear();
}

void TF_Calculadora::CalcularDataClick()
{
    const int operacao = cbOperacaoData->currentIndex();
    QList<QLineEdit *> campos = {edtData1};
    // The second date is checked only when it is visible; the user could not correct a hidden
    // field.
    if (OperacaoUsaSegundaData(operacao))
        campos.append(edtData2);
    for (QLineEdit *campo : campos) {
        if (!calcf_Data(campo).isValid()) {
            Dialogos().Mensagem(windowTitle(), QStringLiteral("Data informada inválida."), IDialogos::TIcone::Aviso);
            campo->setFocus();
            return;
        }
    }
    // Both dates and the quantity are passed whatever the operation. For a one-date operation the
    // second date may be invalid here.
    edtResultadoData->setText(
        CalcularDatas(operacao, calcf_Data(edtData1), calcf_Data(edtData2), spnQuantidadeData->value()));
}

// ---- Time page

void TF_Calculadora::OperacaoHoraMudou(int operacao)
{
    const bool duasHoras = OperacaoUsaSegundaHora(operacao);
    lblHora1->setText(duasHoras ? QStringLiteral("Hora 1:") : QStringLiteral("Hora:"));
    lblQuantidadeHora->setText(RotuloQuantidadeHora(operacao));
    lblQuantidadeHora->setVisible(!duasHoras);
    spnQuantidadeHora->setVisible(!duasHoras);
    lblHora2->setVisible(duasHoras);
    edtHora2->setVisible(duasHoras);
    edtResultadoHora->clear();
}

void TF_Calculadora::CalcularHoraClick()
{
    // No check is needed as on the date page: a QTimeEdit holds only valid times.
    edtResultadoHora->setText(CalcularHoras(cbOperacaoHora->currentIndex(), edtHora1->time(), edtHora2->time(),
                                            spnQuantidadeHora->value()));
}

// ---- Copy and paste

void TF_Calculadora::CopiarClick()
{
    switch (Pagina()) {
    case pgNumerica:
        QApplication::clipboard()->setText(edtVisor->text());
        break;
    case pgDatas:
        QApplication::clipboard()->setText(edtResultadoData->text());
        break;
    case pgHoras:
        QApplication::clipboard()->setText(edtResultadoHora->text());
        break;
    }
}

// Pastes into the current page's first input. Text that can't be read as a number, date or time
// leaves the field as it was.
void TF_Calculadora::ColarClick()
{
    const QString texto = QApplication::clipboard()->text().trimmed();
    switch (Pagina()) {
    case pgNumerica: {
        bool ok = false;
        const double valor = LocaleBrasil().toDouble(texto, &ok);
        if (ok) {
            MostrarValor(valor);
            // The pasted number counts as typed: 10 + followed by pasting 5 and "=" gives 15.
            FNovoNumero = false;
        }
        break;
    }
    case pgDatas: {
        // Only the first ten characters count, so "25/12/2024 10:30" pastes as 25/12/2024.
        const QDate data = QDate::fromString(texto.left(10), calcf_FormatoData);
        if (data.isValid())
            edtData1->setText(data.toString(calcf_FormatoData));
        break;
    }
    case pgHoras: {
        // The time is taken from the end, so a date in front does no harm. "25/12/2024 10:30"
        // fails here with "24 10:30" and is then read from its last five characters as 10:30:00.
        QTime hora = QTime::fromString(texto.right(8), QStringLiteral("HH:mm:ss"));
        if (!hora.isValid())
            hora = QTime::fromString(texto.right(5), QStringLiteral("HH:mm"));
        if (hora.isValid())
            edtHora1->setTime(hora);
        break;
    }
    }
}

#include "moc_F_Calculadora.cpp"
