#include "EditoresGrade.h"

#include "Banco.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "DialogosEntrada.h"
#include "ExportaGrade.h"
#include "FuncoesMatematicas.h"
#include "GradeKolt.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// Editors of amounts carry their number of decimals in this property.
const char *const edgrade_Decimais = "edgrade_Decimais";

// Decimals an amount is typed with: those of the field's edit format, else
// of its display format ("#,##0.00": 2; "0.###": 3); two without either.
int edgrade_DecimaisDoCampo(const TCampo &campo)
{
    const QString formato = campo.FormatoEdicao.isEmpty() ? campo.FormatoExibicao : campo.FormatoEdicao;
    const qsizetype ponto = formato.indexOf(QLatin1Char('.'));
    if (ponto < 0)
        return formato.contains(QLatin1Char('0')) ? 0 : 2;
    int decimais = 0;
    for (qsizetype i = ponto + 1; i < formato.size() && (formato.at(i) == QLatin1Char('0') || formato.at(i) == QLatin1Char('#'));
         ++i)
        ++decimais;
    return decimais;
}

bool edgrade_TeclaDeConfirmacao(const QEvent *evento)
{
    if (evento->type() == QEvent::FocusOut)
        return static_cast<const QFocusEvent *>(evento)->reason() != Qt::PopupFocusReason;
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int tecla = static_cast<const QKeyEvent *>(evento)->key();
    return tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab || tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

// A null of the field's type: the value of an emptied cell.
QVariant edgrade_Nulo(const TCampo &campo)
{
    return QVariant(QMetaType(campo.Tipo));
}

} // namespace

TEditoresGrade::TEditoresGrade(TGradeKolt *grade)
    : QStyledItemDelegate(grade), FGrade(grade)
{
}

// The data set's field of a data cell; null for other models and group rows.
const TCampo *TEditoresGrade::Campo(const QModelIndex &indice) const
{
    const auto *dados = qobject_cast<const TConjuntoDados *>(FGrade->ModeloOrigem());
    if (dados == nullptr)
        return nullptr;
    const QModelIndex origem = FGrade->IndiceOrigem(indice);
    if (!origem.isValid() || origem.column() >= dados->Campos().size())
        return nullptr;
    return &dados->Campos().at(origem.column());
}

TEditoresGrade::TTipoEditor TEditoresGrade::TipoEditor(const QModelIndex &indice) const
{
    const TCampo *campo = Campo(indice);
    if (campo == nullptr)
        return TTipoEditor::Padrao;
    if (FGrade->EstiloColuna(indice.column()) == TGradeKolt::TEstiloColuna::MarcacaoEditavel)
        return campo->Tipo == QMetaType::Bool || TipoNumerico(campo->Tipo) ? TTipoEditor::Marcacao
                                                                            : TTipoEditor::Padrao;
    if (!campo->MascaraEdicao.isEmpty())
        return TTipoEditor::Mascara;
    if (campo->Tipo == QMetaType::QDate || campo->Tipo == QMetaType::QDateTime)
        return TTipoEditor::Data;
    if (campo->Tipo == QMetaType::Double || campo->Tipo == QMetaType::Float)
        return TTipoEditor::Valor;
    return TTipoEditor::Padrao;
}

QWidget *TEditoresGrade::createEditor(QWidget *pai, const QStyleOptionViewItem &opcao,
                                      const QModelIndex &indice) const
{
    switch (TipoEditor(indice)) {
    case TTipoEditor::Marcacao:
        return nullptr;   // turned over in place (editorEvent)
    case TTipoEditor::Mascara: {
        auto *editor = new QLineEdit(pai);
        editor->setInputMask(ConverterMascara(Campo(indice)->MascaraEdicao).MascaraQt);
        return editor;
    }
    case TTipoEditor::Data: {
        auto *editor = new QDateEdit(pai);
        editor->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        editor->setCalendarPopup(true);
        PrepararCampoDataVazia(editor);
        return editor;
    }
    case TTipoEditor::Valor: {
        const int decimais = edgrade_DecimaisDoCampo(*Campo(indice));
        auto *editor = new QLineEdit(pai);
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        editor->setProperty(edgrade_Decimais, decimais);
        // What may stand while it is typed; the whole is checked on leaving.
        const QString parcial = decimais > 0 ? QStringLiteral("^-?[0-9.]*(,[0-9]{0,%1})?$").arg(decimais)
                                             : QStringLiteral("^-?[0-9.]*$");
        editor->setValidator(new QRegularExpressionValidator(QRegularExpression(parcial), editor));
        return editor;
    }
    case TTipoEditor::Padrao:
        break;
    }
    return QStyledItemDelegate::createEditor(pai, opcao, indice);
}

void TEditoresGrade::setEditorData(QWidget *editor, const QModelIndex &indice) const
{
    const QVariant valor = indice.data(Qt::EditRole);
    switch (TipoEditor(indice)) {
    case TTipoEditor::Mascara:
        static_cast<QLineEdit *>(editor)->setText(valor.toString());
        return;
    case TTipoEditor::Data:
        MostrarDataNoCampo(static_cast<QDateEdit *>(editor), ValorNulo(valor) ? QDate() : valor.toDate());
        return;
    case TTipoEditor::Valor: {
        // Without thousands dots: the clerk edits digits, not groups.
        const int decimais = editor->property(edgrade_Decimais).toInt();
        const QString formato = decimais > 0 ? QStringLiteral("0.") + QString(decimais, QLatin1Char('0'))
                                             : QStringLiteral("0");
        static_cast<QLineEdit *>(editor)->setText(ValorNulo(valor) ? QString() : TextoCelula(valor.toDouble(), formato));
        return;
    }
    case TTipoEditor::Marcacao:
    case TTipoEditor::Padrao:
        break;
    }
    QStyledItemDelegate::setEditorData(editor, indice);
}

void TEditoresGrade::setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const
{
    const TCampo *campo = Campo(indice);
    switch (TipoEditor(indice)) {
    case TTipoEditor::Mascara: {
        const auto *linha = static_cast<QLineEdit *>(editor);
        const QString texto = TextoDaMascara(ConverterMascara(campo->MascaraEdicao), linha->displayText());
        modelo->setData(indice, texto.isEmpty() ? edgrade_Nulo(*campo) : QVariant(texto), Qt::EditRole);
        return;
    }
    case TTipoEditor::Data: {
        auto *data = static_cast<QDateEdit *>(editor);
        if (!ConfirmarDataDigitada(data))
            return;
        const QDate dia = DataDoCampo(data);
        if (!dia.isValid()) {
            modelo->setData(indice, edgrade_Nulo(*campo), Qt::EditRole);
        } else if (campo->Tipo == QMetaType::QDateTime) {
            const QVariant antes = indice.data(Qt::EditRole);
            const QTime hora = ValorNulo(antes) ? QTime(0, 0) : antes.toDateTime().time();
            modelo->setData(indice, QDateTime(dia, hora), Qt::EditRole);
        } else {
            modelo->setData(indice, dia, Qt::EditRole);
        }
        return;
    }
    case TTipoEditor::Valor: {
        const QString texto = static_cast<QLineEdit *>(editor)->text().trimmed();
        if (texto.isEmpty()) {
            modelo->setData(indice, edgrade_Nulo(*campo), Qt::EditRole);
            return;
        }
        const std::optional<double> valor = NumeroBrasileiro(texto);
        if (valor)
            modelo->setData(indice, RoundDec(*valor, editor->property(edgrade_Decimais).toInt()), Qt::EditRole);
        return;
    }
    case TTipoEditor::Marcacao:
    case TTipoEditor::Padrao:
        break;
    }
    QStyledItemDelegate::setModelData(editor, modelo, indice);
}

// True when the editor's text may be taken; false after telling the clerk.
bool TEditoresGrade::ConfirmarEditor(QWidget *editor)
{
    if (auto *data = qobject_cast<QDateEdit *>(editor))
        return ConfirmarDataDigitada(data);
    if (!editor->property(edgrade_Decimais).isValid())
        return true;
    const QString texto = static_cast<QLineEdit *>(editor)->text().trimmed();
    if (texto.isEmpty() || NumeroBrasileiro(texto))
        return true;
    Dialogos().Mensagem(QStringLiteral("Valor inválido"),
                        QStringLiteral("\"") + texto
                            + QStringLiteral("\" não é um valor válido.\nDigite o valor com vírgula antes dos "
                                             "centavos, como 1234,56."),
                        IDialogos::TIcone::Aviso);
    return false;
}

bool TEditoresGrade::eventFilter(QObject *objeto, QEvent *evento)
{
    auto *editor = qobject_cast<QWidget *>(objeto);
    if (editor == nullptr)
        return QStyledItemDelegate::eventFilter(objeto, evento);
    // While the refusal's message is up, the editor's lost focus must not
    // close it: the clerk comes back to correct what was typed.
    if (FConfirmando)
        return evento->type() == QEvent::FocusOut || QStyledItemDelegate::eventFilter(objeto, evento);
    if (evento->type() == QEvent::KeyPress && editor->property(edgrade_Decimais).isValid()) {
        const auto *tecla = static_cast<const QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_Period && tecla->modifiers().testFlag(Qt::KeypadModifier)) {
            static_cast<QLineEdit *>(editor)->insert(QStringLiteral(","));
            return true;
        }
    }
    if (edgrade_TeclaDeConfirmacao(evento)) {
        FConfirmando = true;
        const bool aceito = ConfirmarEditor(editor);
        FConfirmando = false;
        if (!aceito) {
            editor->setFocus();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(objeto, evento);
}

bool TEditoresGrade::InverterMarcacao(QAbstractItemModel *modelo, const QModelIndex &indice) const
{
    const bool marcado = indice.data(Qt::EditRole).toBool();
    const QVariant novo = Campo(indice)->Tipo == QMetaType::Bool ? QVariant(!marcado) : QVariant(marcado ? 0 : 1);
    return modelo->setData(indice, novo, Qt::EditRole);
}

bool TEditoresGrade::editorEvent(QEvent *evento, QAbstractItemModel *modelo, const QStyleOptionViewItem &opcao,
                                 const QModelIndex &indice)
{
    if (TipoEditor(indice) != TTipoEditor::Marcacao)
        return QStyledItemDelegate::editorEvent(evento, modelo, opcao, indice);
    if (!indice.flags().testFlag(Qt::ItemIsEditable) || FGrade->editTriggers() == QAbstractItemView::NoEditTriggers)
        return false;
    switch (evento->type()) {
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<const QMouseEvent *>(evento);
        if (mouse->button() != Qt::LeftButton || !opcao.rect.contains(mouse->position().toPoint()))
            return false;
        return InverterMarcacao(modelo, indice);
    }
    case QEvent::MouseButtonDblClick:
        return true;   // the press and release already turned it over
    case QEvent::KeyPress: {
        const int tecla = static_cast<const QKeyEvent *>(evento)->key();
        if (tecla != Qt::Key_Space && tecla != Qt::Key_Select)
            return false;
        return InverterMarcacao(modelo, indice);
    }
    default:
        return false;
    }
}
