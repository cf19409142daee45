/*
 * Chooses, fills, checks and stores the cell editors of the grid, and keeps the pick lists that
 * turn stored codes into descriptions. TipoEditor classifies a cell, and createEditor,
 * setEditorData and setModelData each branch on its answer, so they must agree on the widget
 * behind each kind. When an editor is about to be left, eventFilter has ConfirmarEditor check the
 * text before the base class may commit it. Check marks have no editor: editorEvent turns them
 * over in the model. Pick lists sit in FListas under the upper-case column name, and those backed
 * by a data set are read on first use and again after its rows change.
 */
#include "EditoresGrade.h"

#include "Banco.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "DialogosEntrada.h"
#include "ExportaGrade.h"
#include "FuncoesMatematicas.h"
#include "GradeKolt.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// Editors of amounts carry their number of decimals in this property;
// pick-list editors carry this one.
const char *const edgrade_Decimais = "edgrade_Decimais";
// Its presence alone marks the editor. ConfirmarEditor receives a bare widget without a cell index
// and recognises the kind by these properties.
const char *const edgrade_Lista = "edgrade_Lista";

// The grid's own refusal of a text that is not in a pick list.
const QString &edgrade_ForaDaLista()
{
    static const QString texto =
        QStringLiteral("Valor de entrada inválido. Use a tecla Esc para abandonar as alterações");
    return texto;
}

// Codes read from different places (a fixed list, a data set, a cell) may
// come as different number types, or as text padded by a fixed-width
// column.
bool edgrade_MesmoCodigo(const QVariant &a, const QVariant &b)
{
    // A null code equals nothing, not even another null, so an empty cell never picks up the
    // description of an entry.
    if (ValorNulo(a) || ValorNulo(b))
        return false;
    const auto numero = [](const QVariant &v) {
        return TipoNumerico(static_cast<QMetaType::Type>(v.metaType().id()));
    };
    // Two numbers compare by value, so an integer 3 matches 3.0. If either side is text, both
    // compare as trimmed text: "07 " matches "07", but the text "07" does not match the number 7.
    if (numero(a) && numero(b))
        return a.toDouble() == b.toDouble();
    return a.toString().trimmed() == b.toString().trimmed();
}

// The entry of the list whose description is the text, letter case
// ignored; -1 when none.
int edgrade_ItemDoTexto(const QComboBox &lista, const QString &texto)
{
    // Only the typed text is trimmed here, so descriptions are expected without outer blanks, as
    // LerLista stores them. Of two equal descriptions the first one wins.
    const QString procurado = texto.trimmed();
    for (int i = 0; i < lista.count(); ++i) {
        if (lista.itemText(i).compare(procurado, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Letters typed into the list's box make the first entry that begins
// with them the current one of the open list.
void edgrade_SeguirDigitacao(QComboBox *lista, const QString &texto)
{
    // Every description begins with an empty text, so without this test clearing the box would
    // jump to the first entry.
    if (texto.isEmpty())
        return;
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->itemText(i).startsWith(texto, Qt::CaseInsensitive)) {
            const QModelIndex item = lista->model()->index(i, lista->modelColumn());
            // Only the highlight of the open list moves. The combo's own current index stays, so
            // the text being typed is not replaced.
            lista->view()->setCurrentIndex(item);
            lista->view()->scrollTo(item);
            return;
        }
    }
}

// Decimals an amount is typed with: those of the field's edit format, else
// of its display format ("#,##0.00": 2; "0.###": 3); two without either.
int edgrade_DecimaisDoCampo(const TCampo &campo)
{
    const QString formato = campo.FormatoEdicao.isEmpty() ? campo.FormatoExibicao : campo.FormatoEdicao;
    const qsizetype ponto = formato.indexOf(QLatin1Char('.'));
    // Without a decimal point, a format with a 0 in it, such as "#,##0", means whole numbers; an
    // empty format, or one without a 0, falls back to two decimals.
    if (ponto < 0)
        return formato.contains(QLatin1Char('0')) ? 0 : 2;
    int decimais = 0;
    // Counting stops at the first other character, so a suffix or a second section of the format
    // adds nothing: "0.00;-0.00" gives 2.
    for (qsizetype i = ponto + 1; i < formato.size() && (formato.at(i) == QLatin1Char('0') || formato.at(i) == QLatin1Char('#'));
         ++i)
        ++decimais;
    return decimais;
}

// Tells the events that would end the editing and store the text: Tab, Shift+Tab, Enter and loss
// of focus. Esc is not among them, so abandoning an edit needs no valid text.
bool edgrade_TeclaDeConfirmacao(const QEvent *evento)
{
    // Opening the drop-down list or the calendar also takes the focus, but the editing goes on, so
    // that reason does not count as leaving.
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

// The grid is the delegate's Qt parent and so deletes it. Construction does not install the
// delegate; EditoresDaGrade finds it only once it is the grid's item delegate.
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
    // The view may order or group rows differently from the data set, so the index is mapped back
    // before its column is used. The pointer returned goes into the data set's field list and is
    // meant for immediate use, not for keeping.
    const QModelIndex origem = FGrade->IndiceOrigem(indice);
    if (!origem.isValid() || origem.column() >= dados->Campos().size())
        return nullptr;
    return &dados->Campos().at(origem.column());
}

// The order of the tests sets the priority: a pick list wins over a check mark, that over an edit
// mask, and the mask over the field's type. The list is tested before the field is looked up, so
// Lista is the one special kind possible with a null Campo; the others imply a field, and their
// callers use it without a test.
TEditoresGrade::TTipoEditor TEditoresGrade::TipoEditor(const QModelIndex &indice) const
{
    if (FGrade->IndiceOrigem(indice).isValid() && Lista(indice.column()) != nullptr)
        return TTipoEditor::Lista;
    const TCampo *campo = Campo(indice);
    if (campo == nullptr)
        return TTipoEditor::Padrao;
    // A check mark needs a field that can hold yes or no. Such a column over a text field gets the
    // ordinary editor, and its mask is not consulted.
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
    // The widget class made for each kind is the one setEditorData and setModelData cast to
    // without checking, so changing one here means changing those two as well.
    switch (TipoEditor(indice)) {
    case TTipoEditor::Marcacao:
        return nullptr;   // turned over in place (editorEvent)
    case TTipoEditor::Mascara: {
        auto *editor = new QLineEdit(pai);
        // The field's mask is in the data set's notation and is converted to Qt's. setModelData
        // converts it again to take the text back out.
        editor->setInputMask(ConverterMascara(Campo(indice)->MascaraEdicao).MascaraQt);
        return editor;
    }
    case TTipoEditor::Data: {
        auto *editor = new QDateEdit(pai);
        editor->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        editor->setCalendarPopup(true);
        // A plain QDateEdit always holds some date; this preparation is what lets the field stand
        // for an empty cell.
        PrepararCampoDataVazia(editor);
        return editor;
    }
    case TTipoEditor::Valor: {
        const int decimais = edgrade_DecimaisDoCampo(*Campo(indice));
        auto *editor = new QLineEdit(pai);
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The decimals travel with the editor, so filling, checking and rounding use the same
        // number. The property also marks the editor as one of amounts.
        editor->setProperty(edgrade_Decimais, decimais);
        // What may stand while it is typed; the whole is checked on leaving.
        const QString parcial = decimais > 0 ? QStringLiteral("^-?[0-9.]*(,[0-9]{0,%1})?$").arg(decimais)
                                             : QStringLiteral("^-?[0-9.]*$");
        // With two decimals "1.234,5" and a lone "-" may stand while typing, but "1,234" is
        // blocked at the third decimal. Because incomplete texts get through, ConfirmarEditor
        // still has to parse the result.
        editor->setValidator(new QRegularExpressionValidator(QRegularExpression(parcial), editor));
        return editor;
    }
    case TTipoEditor::Lista: {
        auto *editor = new QComboBox(pai);
        editor->setProperty(edgrade_Lista, true);
        // The box is editable so that descriptions can be typed; NoInsert keeps Enter from adding
        // an unknown text to the list as a new entry.
        editor->setEditable(true);
        editor->setInsertPolicy(QComboBox::NoInsert);
        editor->setMaxVisibleItems(12);
        // The description is what is shown; the code goes along as item data and is what
        // setModelData stores.
        for (const TItemLista &item : ItensCelula(indice))
            editor->addItem(item.Descricao, item.Codigo);
        // What is typed is completed, in place, with the first description
        // that begins with it.
        auto *completa = new QCompleter(editor->model(), editor);
        completa->setCompletionMode(QCompleter::InlineCompletion);
        completa->setCaseSensitivity(Qt::CaseInsensitive);
        editor->setCompleter(completa);
        // The connection uses textEdited, not textChanged, so only typing moves the highlight, not
        // the text setEditorData puts in.
        QObject::connect(editor->lineEdit(), &QLineEdit::textEdited, editor,
                         [editor](const QString &texto) { edgrade_SeguirDigitacao(editor, texto); });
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
        // An invalid QDate shows the field as empty.
        MostrarDataNoCampo(static_cast<QDateEdit *>(editor), ValorNulo(valor) ? QDate() : valor.toDate());
        return;
    case TTipoEditor::Valor: {
        // Without thousands dots: the clerk edits digits, not groups.
        const int decimais = editor->property(edgrade_Decimais).toInt();
        // Two decimals give the format "0.00", none gives "0".
        const QString formato = decimais > 0 ? QStringLiteral("0.") + QString(decimais, QLatin1Char('0'))
                                             : QStringLiteral("0");
        static_cast<QLineEdit *>(editor)->setText(ValorNulo(valor) ? QString() : TextoCelula(valor.toDouble(), formato));
        return;
    }
    case TTipoEditor::Lista: {
        auto *lista = static_cast<QComboBox *>(editor);
        int atual = -1;
        for (int i = 0; i < lista->count() && atual < 0; ++i) {
            // The search stops at the first entry with the cell's code.
            if (edgrade_MesmoCodigo(lista->itemData(i), valor))
                atual = i;
        }
        // Qt makes the first entry current when a combo is filled. Setting -1 undoes that, so a
        // cell without a matching code does not appear to hold the first entry.
        lista->setCurrentIndex(atual);
        // This has to follow setCurrentIndex(-1), which clears the text. A code missing from the
        // list is then shown as it is stored.
        if (atual < 0)
            lista->setEditText(ValorNulo(valor) ? QString() : valor.toString().trimmed());
        // With all of it selected, the first letter typed replaces the old description instead of
        // being added to it.
        lista->lineEdit()->selectAll();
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
        // displayText() keeps the mask's blank positions, which text() drops, so each character
        // can still be matched with its place in the mask.
        const QString texto = TextoDaMascara(ConverterMascara(campo->MascaraEdicao), linha->displayText());
        // An empty result is stored as a null of the field's type, not as an empty string. The
        // other kinds treat an emptied editor the same way.
        modelo->setData(indice, texto.isEmpty() ? edgrade_Nulo(*campo) : QVariant(texto), Qt::EditRole);
        return;
    }
    case TTipoEditor::Data: {
        auto *data = static_cast<QDateEdit *>(editor);
        // The date is confirmed here as well as in ConfirmarEditor, because a commit can reach
        // this method without passing through eventFilter. On refusal the cell keeps its value.
        if (!ConfirmarDataDigitada(data))
            return;
        const QDate dia = DataDoCampo(data);
        if (!dia.isValid()) {
            modelo->setData(indice, edgrade_Nulo(*campo), Qt::EditRole);
        } else if (campo->Tipo == QMetaType::QDateTime) {
            // The editor shows only the day, so the time of day is carried over from the cell:
            // 05/03 14:30 changed to the 6th becomes 06/03 14:30. A cell that was null gets
            // midnight.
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
        // A text that does not parse leaves the cell unchanged. A parsed value is rounded to the
        // decimals the editor was made with.
        if (valor)
            modelo->setData(indice, RoundDec(*valor, editor->property(edgrade_Decimais).toInt()), Qt::EditRole);
        return;
    }
    case TTipoEditor::Lista: {
        const auto *lista = static_cast<QComboBox *>(editor);
        const QString texto = lista->currentText().trimmed();
        if (texto.isEmpty()) {
            // A list column can sit on a model that is not a data set; with no field to give the
            // type, an untyped null is stored.
            modelo->setData(indice, campo != nullptr ? edgrade_Nulo(*campo) : QVariant(), Qt::EditRole);
            return;
        }
        // The text decides, not the combo's current index, which need not follow what was typed.
        // Typing "sim" finds "Sim" and stores its code.
        const int item = edgrade_ItemDoTexto(*lista, texto);
        if (item >= 0)
            modelo->setData(indice, lista->itemData(item), Qt::EditRole);
        return;   // a text outside the list was refused on leaving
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
    // The date editor has its own check and its own message, so it is settled before the
    // properties are looked at.
    if (auto *data = qobject_cast<QDateEdit *>(editor))
        return ConfirmarDataDigitada(data);
    if (editor->property(edgrade_Lista).isValid()) {
        const auto *lista = static_cast<QComboBox *>(editor);
        const QString texto = lista->currentText().trimmed();
        if (texto.isEmpty() || edgrade_ItemDoTexto(*lista, texto) >= 0)
            return true;
        Dialogos().Mensagem(QStringLiteral("Valor inválido"), edgrade_ForaDaLista(), IDialogos::TIcone::Aviso);
        return false;
    }
    // Editors with neither property, the masked and the ordinary ones, are accepted without a
    // check.
    if (!editor->property(edgrade_Decimais).isValid())
        return true;
    // Empty is accepted because setModelData stores it as null.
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
        // The keypad's dot is entered as the decimal comma, while the dot of the main keyboard
        // stays a thousands separator. insert() still goes through the validator, so a second
        // comma is not taken.
        if (tecla->key() == Qt::Key_Period && tecla->modifiers().testFlag(Qt::KeypadModifier)) {
            static_cast<QLineEdit *>(editor)->insert(QStringLiteral(","));
            return true;
        }
    }
    if (edgrade_TeclaDeConfirmacao(evento)) {
        // The refusal's message runs its own event loop and takes the focus, so this filter is
        // entered again before ConfirmarEditor returns. The flag must surround the call so that
        // the nested FocusOut is swallowed above and does not start a second check.
        FConfirmando = true;
        const bool aceito = ConfirmarEditor(editor);
        FConfirmando = false;
        if (!aceito) {
            // Returning true keeps the event from the base class, which would otherwise store the
            // text and close the editor.
            editor->setFocus();
            return true;
        }
    }
    // From here the base class does the usual work: it commits and closes on the confirming events
    // and reverts on Esc.
    return QStyledItemDelegate::eventFilter(objeto, evento);
}

bool TEditoresGrade::InverterMarcacao(QAbstractItemModel *modelo, const QModelIndex &indice) const
{
    // In a numeric field any value other than zero counts as marked, so 5 turns into 0 and then
    // into 1. A null counts as unmarked and becomes 1, or true in a Bool field. The field is used
    // untested, so call this only for cells of kind Marcacao.
    const bool marcado = indice.data(Qt::EditRole).toBool();
    const QVariant novo = Campo(indice)->Tipo == QMetaType::Bool ? QVariant(!marcado) : QVariant(marcado ? 0 : 1);
    return modelo->setData(indice, novo, Qt::EditRole);
}

bool TEditoresGrade::editorEvent(QEvent *evento, QAbstractItemModel *modelo, const QStyleOptionViewItem &opcao,
                                 const QModelIndex &indice)
{
    if (TipoEditor(indice) != TTipoEditor::Marcacao)
        return QStyledItemDelegate::editorEvent(evento, modelo, opcao, indice);
    // Clicks and keys reach this method without an editor being opened, so a read-only cell or
    // grid has to be respected here explicitly.
    if (!indice.flags().testFlag(Qt::ItemIsEditable) || FGrade->editTriggers() == QAbstractItemView::NoEditTriggers)
        return false;
    switch (evento->type()) {
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<const QMouseEvent *>(evento);
        // Only a left button released inside the cell counts; letting go elsewhere leaves the mark
        // as it was.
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

// ---- Pick lists

void TEditoresGrade::DefinirListaFixa(const QString &coluna, const QList<TItemLista> &itens)
{
    // Removing first also cuts the signals of an earlier data-set list, which would otherwise go
    // on marking this new list as unread.
    RemoverLista(coluna);
    TLista lista;
    lista.Itens = itens;
    // Marked as read from the start, since there is no source to read from.
    lista.Lida = true;
    FListas.insert(coluna.toUpper(), lista);
    FGrade->viewport()->update();
}

void TEditoresGrade::DefinirListaDados(const QString &coluna, const TConjuntoDados *dados,
                                       const QString &campoCodigo, const QString &campoDescricao)
{
    RemoverLista(coluna);
    TLista lista;
    lista.Dados = dados;
    lista.CampoCodigo = campoCodigo;
    lista.CampoDescricao = campoDescricao;
    const QString chave = coluna.toUpper();
    // Whatever changes the data set's rows makes the list be read again.
    const auto mudou = [this, chave] {
        const auto it = FListas.find(chave);
        if (it != FListas.end())
            it->Lida = false;
        FGrade->viewport()->update();
    };
    // The connections are kept with the list so that RemoverLista can undo exactly these.
    lista.Ligacoes = {
        connect(dados, &QAbstractItemModel::modelReset, this, mudou),
        connect(dados, &QAbstractItemModel::rowsInserted, this, mudou),
        connect(dados, &QAbstractItemModel::rowsRemoved, this, mudou),
        connect(dados, &QAbstractItemModel::dataChanged, this, mudou),
        connect(dados, &QAbstractItemModel::layoutChanged, this, mudou),
    };
    FListas.insert(chave, lista);
    FGrade->viewport()->update();
}

void TEditoresGrade::DefinirListaPorLinha(const QString &coluna, const TItensDaLinha &itens)
{
    RemoverLista(coluna);
    TLista lista;
    // The function is called for a source row whenever a cell's items are needed, and its answers
    // are not kept. Itens stays empty for such a list.
    lista.PorLinha = itens;
    lista.Lida = true;
    FListas.insert(coluna.toUpper(), lista);
    FGrade->viewport()->update();
}

void TEditoresGrade::RemoverLista(const QString &coluna)
{
    // A column without a list is not an error, so the Definir methods can call this
    // unconditionally.
    const auto it = FListas.find(coluna.toUpper());
    if (it == FListas.end())
        return;
    // The connections must be cut before the entry that stores them is erased.
    for (const QMetaObject::Connection &ligacao : std::as_const(it->Ligacoes))
        disconnect(ligacao);
    FListas.erase(it);
    FGrade->viewport()->update();
}

void TEditoresGrade::LerLista(TLista &lista) const
{
    // Marked first, so that the early returns below count as a reading too: a list whose data set
    // is closed or lacks a field stays empty, and is not retried until a connected signal marks it
    // unread.
    lista.Lida = true;
    if (lista.Dados.isNull())
        return;   // a fixed list
    lista.Itens.clear();
    const TConjuntoDados *dados = lista.Dados;
    const int codigo = dados->IndiceCampo(lista.CampoCodigo);
    const int descricao = dados->IndiceCampo(lista.CampoDescricao);
    if (!dados->Ativo() || codigo < 0 || descricao < 0)
        return;
    for (int linha = 0; linha < dados->rowCount(); ++linha) {
        const QVariant valor = dados->index(linha, codigo).data(Qt::EditRole);
        // A row without a code cannot be stored in a cell, so it is not offered.
        if (ValorNulo(valor))
            continue;
        lista.Itens.append({valor, dados->index(linha, descricao).data(Qt::EditRole).toString().trimmed()});
    }
}

// Column names are matched in upper case, as they are stored. The pointer refers to the entry
// inside FListas and must not be kept across a definition or removal of lists.
const TEditoresGrade::TLista *TEditoresGrade::Lista(int coluna) const
{
    if (FListas.isEmpty())
        return nullptr;
    const auto it = FListas.find(FGrade->NomeColuna(coluna).toUpper());
    if (it == FListas.end())
        return nullptr;
    // The delayed reading happens here, so go through this method instead of taking Itens straight
    // from FListas.
    if (!it->Lida)
        LerLista(*it);
    return &*it;
}

// For a per-row list this is empty, since its items exist only for a given row; ItensCelula serves
// those.
QList<TItemLista> TEditoresGrade::ItensLista(int coluna) const
{
    const TLista *lista = Lista(coluna);
    return lista != nullptr ? lista->Itens : QList<TItemLista>();
}

QList<TItemLista> TEditoresGrade::ItensCelula(const QModelIndex &indice) const
{
    const TLista *lista = Lista(indice.column());
    if (lista == nullptr)
        return {};
    if (!lista->PorLinha)
        return lista->Itens;
    const QModelIndex origem = FGrade->IndiceOrigem(indice);
    // The function expects the row of the data set, which can differ from the row in the view.
    return origem.isValid() ? lista->PorLinha(origem.row()) : QList<TItemLista>();
}

std::optional<QString> TEditoresGrade::TextoDaLista(const QModelIndex &indice) const
{
    // Three outcomes must be kept apart: no value when the cell has no list, an empty string for a
    // null cell, and otherwise the description, or the code itself when the list lacks it. With 1
    // standing for "Ativo", a cell of 1 gives "Ativo" and a cell of 9 gives "9".
    if (!FGrade->IndiceOrigem(indice).isValid())
        return std::nullopt;
    const TLista *lista = Lista(indice.column());
    if (lista == nullptr || !lista->PorLinha)
        return TextoDaLista(indice.column(), indice.data(Qt::EditRole));
    const QVariant valor = indice.data(Qt::EditRole);
    if (ValorNulo(valor))
        return QString();
    for (const TItemLista &item : ItensCelula(indice)) {
        if (edgrade_MesmoCodigo(item.Codigo, valor))
            return item.Descricao;
    }
    return valor.toString().trimmed();
}

std::optional<QString> TEditoresGrade::TextoDaLista(int coluna, const QVariant &valor) const
{
    // Row -1 stands for an unknown row. A per-row list then has no items to search, so the answer
    // is the code as text.
    return TextoDaLista(coluna, -1, valor);
}

std::optional<QString> TEditoresGrade::TextoDaLista(int coluna, int linhaOrigem, const QVariant &valor) const
{
    const TLista *lista = Lista(coluna);
    if (lista == nullptr)
        return std::nullopt;
    if (ValorNulo(valor))
        return QString();
    // Unlike the overload that takes an index, this one expects linhaOrigem already as a data set
    // row, so no mapping is done.
    const QList<TItemLista> itens = lista->PorLinha && linhaOrigem >= 0 ? lista->PorLinha(linhaOrigem) : lista->Itens;
    for (const TItemLista &item : itens) {
        if (edgrade_MesmoCodigo(item.Codigo, valor))
            return item.Descricao;
    }
    return valor.toString().trimmed();
}

TEditoresGrade *EditoresDaGrade(const TGradeKolt &grade)
{
    // The result is null when the grid uses another kind of delegate, so callers must test it.
    return dynamic_cast<TEditoresGrade *>(grade.itemDelegate());
}
