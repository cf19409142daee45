/*
 * Moves values both ways between a data set's current row and the editors bound to its fields. The
 * data set's signals lead to MostrarRegistro, which hands each field's value to MostrarNoEditor;
 * an editor's change signal leads to EditorMudou, which reads it with ValorDoEditor and stores the
 * result in the row. FCarregando and FGravando keep one direction from setting off the other.
 * MostrarNoEditor and ValorDoEditor mirror each other, so an encoding changed in one has to change
 * in both.
 */
#include "LigacaoCampos.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "DocumentoRico.h"
#include "EscritorRTF.h"
#include "LeitorRTF.h"
#include "Win1252.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace {

// The date a date editor shows for "no date".
const QDateTime lig_SemData(QDate(1899, 12, 30), QTime(0, 0));

QString lig_Texto(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    // A byte array goes on untouched, because QVariant's own conversion to string would read its
    // bytes as UTF-8; other types are turned into a string first.
    return TextoDoCampo(valor.metaType().id() == QMetaType::QByteArray ? valor : QVariant(valor.toString()));
}

// A check box bound to a text field stores "S"/"N"; to a number, 1/0.
bool lig_MarcaDeTexto(const QCheckBox *marca)
{
    return marca->property("ValorMarcado").isValid();
}

// A rich-text box marked with the property "TextoRico" shows an RTF value
// as formatted text; it keeps the value itself, so that what goes back to
// the row is the stored text, not its flattened words, until the clerk
// changes the text: then the box's text goes back written as RTF.
const char *const lig_ValorRico = "ValorTextoRico";

bool lig_TextoRico(const QTextEdit *rico)
{
    return rico->property("TextoRico").toBool();
}

// Answers the kept value while the box is read-only or its document unmodified, so a text that was
// merely shown goes back exactly as it came. After an edit the contents are copied into a
// TDocumentoRico and written out from there.
QVariant lig_ValorDoTextoRico(const QTextEdit *rico)
{
    if (rico->isReadOnly() || !rico->document()->isModified())
        return rico->property(lig_ValorRico);
    TDocumentoRico documento;
    QTextCursor(&documento.Corpo()).insertFragment(QTextDocumentFragment(rico->document()));
    return QString::fromLatin1(TEscritorRTF::Gravar(documento));
}

// Keeps the value first, then fills the box with plain text as it is, with RTF through the reader,
// or with the raw text if the reader refuses it. Each way ends with the modified flag cleared,
// since lig_ValorDoTextoRico relies on it to tell a later edit from this filling.
void lig_MostrarTextoRico(QTextEdit *rico, const QVariant &valor)
{
    const QString texto = lig_Texto(valor);
    rico->setProperty(lig_ValorRico, valor);
    if (!TLeitorRTF::EhRTF(texto)) {
        rico->setPlainText(texto);
        rico->document()->setModified(false);
        return;
    }
    try {
        LerCorpoRTF(ParaWin1252(texto), *rico->document());
    } catch (const ETextoRicoInvalido &) {
        // a text that does not read is shown as it stands
        rico->setPlainText(texto);
    }
    rico->document()->setModified(false);
}

} // namespace

TLigacaoCampos::TLigacaoCampos(QObject *dono)
    : QObject(dono)
{
}

// Drops the old set's connections first, so that it can no longer refill the editors. A null set
// is allowed: the final MostrarRegistro then clears them. A change to any row of the set refreshes
// the editors, not just one to the current row.
void TLigacaoCampos::DefinirConjunto(TConjuntoDados *dados)
{
    for (const QMetaObject::Connection &conexao : FConexoes)
        disconnect(conexao);
    FConexoes.clear();
    FDados = dados;
    if (dados) {
        FConexoes.append(connect(dados, &TConjuntoDados::RegistroMudou, this, &TLigacaoCampos::MostrarRegistro));
        FConexoes.append(connect(dados, &QAbstractItemModel::modelReset, this, &TLigacaoCampos::MostrarRegistro));
        FConexoes.append(connect(dados, &QAbstractItemModel::dataChanged, this, &TLigacaoCampos::MostrarRegistro));
    }
    MostrarRegistro();
}

TConjuntoDados *TLigacaoCampos::Conjunto() const
{
    return FDados.data();
}

// Signals such as textChanged and valueChanged also fire when code sets the value; FCarregando
// filters those out in EditorMudou. textEdited and activated come from the user alone. An editor
// of another kind stays in the list without a signal, so nothing flows back from it.
void TLigacaoCampos::Ligar(QWidget *editor, const QString &campo)
{
    FLigacoes.append(TLigacao{editor, campo});
    const auto mudou = [this, editor] { EditorMudou(editor); };
    if (auto *linha = qobject_cast<QLineEdit *>(editor)) {
        connect(linha, &QLineEdit::textEdited, this, mudou);
    } else if (auto *texto = qobject_cast<QPlainTextEdit *>(editor)) {
        connect(texto, &QPlainTextEdit::textChanged, this, mudou);
    } else if (auto *rico = qobject_cast<QTextEdit *>(editor)) {
        connect(rico, &QTextEdit::textChanged, this, mudou);
    } else if (auto *inteiro = qobject_cast<QSpinBox *>(editor)) {
        connect(inteiro, &QSpinBox::valueChanged, this, mudou);
    } else if (auto *real = qobject_cast<QDoubleSpinBox *>(editor)) {
        connect(real, &QDoubleSpinBox::valueChanged, this, mudou);
    } else if (auto *data = qobject_cast<QDateTimeEdit *>(editor)) {
        // Prepared before the connection is made, so that a change it makes to the editor does not
        // reach EditorMudou.
        PrepararCampoDataVazia(data, lig_SemData);
        connect(data, &QDateTimeEdit::dateTimeChanged, this, mudou);
    } else if (auto *marca = qobject_cast<QCheckBox *>(editor)) {
        connect(marca, &QCheckBox::toggled, this, mudou);
    } else if (auto *lista = qobject_cast<QComboBox *>(editor)) {
        connect(lista, &QComboBox::activated, this, mudou);
    }
    MostrarRegistro();
}

QWidget *TLigacaoCampos::Controle(const QString &campo) const
{
    for (const TLigacao &ligacao : FLigacoes) {
        if (ligacao.Campo.compare(campo, Qt::CaseInsensitive) == 0)
            return ligacao.Editor;
    }
    return nullptr;
}

QList<QWidget *> TLigacaoCampos::Editores() const
{
    QList<QWidget *> editores;
    for (const TLigacao &ligacao : FLigacoes) {
        if (!ligacao.Editor.isNull())
            editores.append(ligacao.Editor);
    }
    return editores;
}

QString TLigacaoCampos::CampoDoEditor(const QWidget *editor) const
{
    for (const TLigacao &ligacao : FLigacoes) {
        if (ligacao.Editor == editor)
            return ligacao.Campo;
    }
    return QString();
}

// Null stands for a date editor at the blank date, a list with no current item or an unknown kind
// of editor. An empty line edit gives an empty string, not null.
QVariant TLigacaoCampos::ValorDoEditor(QWidget *editor)
{
    if (auto *linha = qobject_cast<QLineEdit *>(editor))
        return linha->text();
    if (auto *texto = qobject_cast<QPlainTextEdit *>(editor))
        return texto->toPlainText();
    if (auto *rico = qobject_cast<QTextEdit *>(editor)) {
        // A stored rich text is shown, never rewritten from what the box
        // shows: its own bytes go back.
        if (lig_TextoRico(rico))
            return lig_ValorDoTextoRico(rico);
        return rico->toPlainText();
    }
    if (auto *inteiro = qobject_cast<QSpinBox *>(editor))
        return inteiro->value();
    if (auto *real = qobject_cast<QDoubleSpinBox *>(editor))
        return real->value();
    if (auto *data = qobject_cast<QDateTimeEdit *>(editor))
        return data->dateTime() == lig_SemData ? QVariant() : QVariant(data->dateTime());
    if (auto *marca = qobject_cast<QCheckBox *>(editor)) {
        if (lig_MarcaDeTexto(marca))
            return marca->isChecked() ? marca->property("ValorMarcado") : marca->property("ValorDesmarcado");
        return marca->isChecked() ? 1 : 0;
    }
    if (auto *lista = qobject_cast<QComboBox *>(editor)) {
        if (lista->currentIndex() < 0)
            return QVariant();
        const QVariant dado = lista->currentData();
        return dado.isValid() ? dado : QVariant(lista->currentText());
    }
    return QVariant();
}

void TLigacaoCampos::MostrarNoEditor(QWidget *editor, const QVariant &valor)
{
    const bool nulo = ValorNulo(valor);
    if (auto *linha = qobject_cast<QLineEdit *>(editor)) {
        linha->setText(lig_Texto(valor));
    } else if (auto *texto = qobject_cast<QPlainTextEdit *>(editor)) {
        texto->setPlainText(lig_Texto(valor));
    } else if (auto *rico = qobject_cast<QTextEdit *>(editor)) {
        if (lig_TextoRico(rico))
            lig_MostrarTextoRico(rico, valor);
        else
            rico->setPlainText(lig_Texto(valor));
    } else if (auto *inteiro = qobject_cast<QSpinBox *>(editor)) {
        inteiro->setValue(nulo ? 0 : valor.toInt());
    } else if (auto *real = qobject_cast<QDoubleSpinBox *>(editor)) {
        real->setValue(nulo ? 0.0 : valor.toDouble());
    } else if (auto *data = qobject_cast<QDateTimeEdit *>(editor)) {
        data->setDateTime(nulo ? lig_SemData : valor.toDateTime());
    } else if (auto *marca = qobject_cast<QCheckBox *>(editor)) {
        // Trimmed so that a padded "S  " still matches a ValorMarcado of "S".
        if (lig_MarcaDeTexto(marca))
            marca->setChecked(!nulo && valor.toString().trimmed() == marca->property("ValorMarcado").toString());
        else
            marca->setChecked(!nulo && valor.toInt() != 0);
    } else if (auto *lista = qobject_cast<QComboBox *>(editor)) {
        // The first match wins, by the item's data or, lacking data, by its text; the value is
        // trimmed first, so "A  " finds an item with data "A". With a null value or no match the
        // index stays -1 and nothing is selected.
        int indice = -1;
        const QString procurado = nulo ? QString() : valor.toString().trimmed();
        for (int i = 0; !nulo && i < lista->count() && indice < 0; ++i) {
            const QVariant dado = lista->itemData(i);
            if ((dado.isValid() ? dado.toString().trimmed() : lista->itemText(i)) == procurado)
                indice = i;
        }
        lista->setCurrentIndex(indice);
    }
}

void TLigacaoCampos::MostrarRegistro()
{
    // A store in EditorMudou can make the data set signal a change; refilling at that moment would
    // overwrite the editor being typed in.
    if (FGravando)
        return;
    FCarregando = true;
    for (const TLigacao &ligacao : FLigacoes) {
        if (ligacao.Editor.isNull())
            continue;
        // Without a set, an active set or such a field, the editor gets a null value instead of
        // keeping what the previous row showed.
        const bool temCampo = FDados && FDados->Ativo() && FDados->IndiceCampo(ligacao.Campo) >= 0;
        MostrarNoEditor(ligacao.Editor, temCampo ? FDados->Valor(ligacao.Campo) : QVariant());
    }
    FCarregando = false;
}

bool TLigacaoCampos::Editando() const
{
    if (PodeGravar)
        return PodeGravar();
    return FDados && (FDados->Estado() == TEstadoDados::Edicao || FDados->Estado() == TEstadoDados::Insercao);
}

void TLigacaoCampos::EditorMudou(QWidget *editor)
{
    if (FCarregando || !FDados || !Editando())
        return;
    // The loop goes on after a match, so an editor bound to several fields writes to each of them.
    for (const TLigacao &ligacao : FLigacoes) {
        if (ligacao.Editor != editor)
            continue;
        FGravando = true;
        try {
            FDados->DefinirValor(ligacao.Campo, ValorDoEditor(editor));
        } catch (const EKoltErro &) {
            // a value the field does not take stays out of the row
        }
        FGravando = false;
        // Sent after FGravando is cleared, so a listener that calls MostrarRegistro gets a real
        // refill.
        emit CampoAlterado(ligacao.Campo);
    }
}
