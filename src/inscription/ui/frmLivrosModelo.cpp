/*
 * Lets a clerk list, add, edit and delete the models that debt books are made from. The list query
 * brings only summary columns; when the current row changes, MostrarCampos reads the whole model
 * through LerModeloLivro and fills the edits. On saving, LerCampos gathers the edits into a
 * TModeloLivro, GravarModeloLivro stores it, and RegistroGravado searches again and finds the row
 * by the key kept in FGravado. FMostrando is set while code fills the edits, so that the layout
 * combo's handler does not overwrite them. FIdLayout holds the chosen user layout, because its
 * edit shows only the name.
 */
#include "frmLivrosModelo.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "F_Impressao_Carne_Escolha.h"
#include "ListaLivros.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// Shared by the key setting, the field declarations and Localizar. The SQL texts spell the column
// out, so a rename must reach them too.
const QString fmodlivro_Chave = QStringLiteral("REFERENCIAL");

// Digits only, and no keystroke that takes the number above the maximum.
class fmodlivro_TValidadorNumero : public QValidator
{
public:
    fmodlivro_TValidadorNumero(int maximo, QObject *pai)
        : QValidator(pai)
        , FMaximo(maximo)
    {
    }

    // Answers only Acceptable or Invalid. Empty text has to be Acceptable, since a line edit emits
    // editingFinished only for acceptable input and edPaginasExit must also run on an empty edit.
    State validate(QString &texto, int &) const override
    {
        if (texto.isEmpty())
            return Acceptable;
        // toLongLong alone would accept a sign or surrounding spaces, such as "-5", so other
        // characters are refused first.
        for (const QChar c : texto)
            if (!c.isDigit())
                return Invalid;
        bool ok = false;
        // Converted in 64 bits so that a number too big for int still compares correctly; beyond
        // 64 bits, ok is false. With a maximum of 32767, "3276" passes and a further "8" is
        // refused, while "0" passes.
        const qlonglong valor = texto.toLongLong(&ok);
        return ok && valor <= FMaximo ? Acceptable : Invalid;
    }

private:
    int FMaximo;
};

// The validator is a child of the editor and is destroyed with it.
QLineEdit *fmodlivro_Numero(QWidget *pai, const char *nome, int maximo)
{
    auto *editor = new QLineEdit(pai);
    editor->setObjectName(QString::fromLatin1(nome));
    editor->setValidator(new fmodlivro_TValidadorNumero(maximo, editor));
    editor->setMaximumWidth(120);
    return editor;
}

// Shows zero and negatives as empty, the counterpart of LerCampos, where empty text converts to 0:
// 50 gives "50" and back 50, 0 gives "" and back 0.
QString fmodlivro_Numero(int valor)
{
    return valor > 0 ? QString::number(valor) : QString();
}

// What each printout is, for the page beside the layout combo.
const QStringList fmodlivro_Explicacoes = {
    QStringLiteral("Sem layout: o livro deste modelo não pode ser impresso pelo sistema."),
    QStringLiteral("Modelo 1: livro em paisagem, 50 linhas por página, uma linha por dívida."),
    QStringLiteral("Modelo 2: livro em retrato, 64 linhas por página, uma linha por dívida."),
    QStringLiteral("Modelo 3: livro em retrato, 10 dívidas por página, um bloco por dívida."),
    QStringLiteral("Modelo 4: livro impresso com um layout criado pelo usuário.")};

// Returns 0 when the chooser is cancelled or its key is not a number; btLayoutUsuarioClick takes
// both as no choice.
int fmodlivro_EscolherLayout()
{
    TF_Impressao_Carne_Escolha escolha;
    escolha.xTipoRel = {5};
    escolha.Tributo.clear();
    if (escolha.exec() != QDialog::Accepted)
        return 0;
    return escolha.Chave().toInt();
}

} // namespace

TfrmLivrosModelo::TfrmLivrosModelo(QWidget *pai)
    : TfrmPadraoCadastro(QStringLiteral("Modelos de Livros"), pai)
{
    setObjectName(QStringLiteral("frmLivrosModelo"));
    NomeTabela = QStringLiteral("KOLT_MODELO_LIVROS");
    NomeCampoID = fmodlivro_Chave;
    ChaveAcesso = QStringLiteral("KOLT_GERE_MODLI");
    EscolherLayout = &fmodlivro_EscolherLayout;

    DeclararCampos();
    MontarDetalhes();

    btExcluir = MontarListaLivros(*this, QStringLiteral("&Modelos"));
    TituloExclusao = QStringLiteral("Atenção");
    PerguntaExclusao = QStringLiteral("Confirma exclusão do registro?");

    FormCreate();
    LigarBotao(btExcluir, TAcaoCadastro::Excluir, TVisivel::Navegando);
    AtualizarBotoes();
    // Both signals are needed: one follows the current row, the other a reload of the whole list,
    // after which the details shown may belong to a row that is gone.
    connect(quPadrao, &TConjuntoDados::RegistroMudou, this, [this] { MostrarCampos(); });
    connect(quPadrao, &QAbstractItemModel::modelReset, this, [this] { MostrarCampos(); });
    resize(720, 480);
}

void TfrmLivrosModelo::DeclararCampos()
{
    quPadrao->DefinirSQL(QStringLiteral(
        "select REFERENCIAL, MODELO, LINHAS_PAG, LINHAS_REG, PAGINAS, STATUS, LAYOUT_FIXO from KOLT_MODELO_LIVROS\n"
        "where %pesquisa order by MODELO"));
    quPadrao->AdicionarCampo(NovoCampo(fmodlivro_Chave, QMetaType::Int, QStringLiteral("Referencial"), false));
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("MODELO"), QMetaType::Int, QStringLiteral("Modelo"), true, 0, 8));
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("LINHAS_PAG"), QMetaType::Int, QStringLiteral("Linhas por Página"), true, 0, 12));
    quPadrao->AdicionarCampo(
        NovoCampo(QStringLiteral("LINHAS_REG"), QMetaType::Int, QStringLiteral("Linhas por Registro"), true, 0, 12));
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("PAGINAS"), QMetaType::Int, QStringLiteral("Páginas por Livro"), true, 0, 12));
    TCampo situacao = NovoCampo(QStringLiteral("STATUS"), QMetaType::QString, QStringLiteral("Situação"), true, 1, 10);
    // Only "A" counts as active, after trimming, so "A " shows "Ativo" and an empty or null value
    // shows "Inativo".
    situacao.TextoExibicao = [](const QVariant &valor) {
        return valor.toString().trimmed() == QLatin1String("A") ? QStringLiteral("Ativo") : QStringLiteral("Inativo");
    };
    quPadrao->AdicionarCampo(situacao);
    TCampo layout = NovoCampo(QStringLiteral("LAYOUT_FIXO"), QMetaType::Int, QStringLiteral("Layout Fixo"), true, 0, 10);
    // A null or 0 leaves the cell blank; a layout from 1 up shows "Sim".
    layout.TextoExibicao = [](const QVariant &valor) { return valor.toInt() > 0 ? QStringLiteral("Sim") : QString(); };
    quPadrao->AdicionarCampo(layout);

    // Only the key is fetched for editing, because the values travel through LerModeloLivro and
    // GravarModeloLivro, not through this dataset.
    quPadraoEdicao->DefinirSQL(QStringLiteral("select REFERENCIAL from KOLT_MODELO_LIVROS where REFERENCIAL = :id"));
    quPadraoEdicao->AdicionarCampo(NovoCampo(fmodlivro_Chave, QMetaType::Int, QStringLiteral("Referencial")));
}

void TfrmLivrosModelo::MontarDetalhes()
{
    auto *layout = new QHBoxLayout(tsDetalhes);
    auto *formulario = new QFormLayout;
    edModelo = fmodlivro_Numero(tsDetalhes, "edModelo", 32767);
    edLinhasPagina = fmodlivro_Numero(tsDetalhes, "edLinhasPagina", 32767);
    edLinhasRegistro = fmodlivro_Numero(tsDetalhes, "edLinhasRegistro", 32767);
    edPaginas = fmodlivro_Numero(tsDetalhes, "edPaginas", 999999999);
    cbSituacao = new QComboBox(tsDetalhes);
    cbSituacao->setObjectName(QStringLiteral("cbSituacao"));
    // The positions matter: MostrarCampos and LerCampos take index 0 as active, and likewise index
    // 0 of cbValorAtualizado as yes.
    cbSituacao->addItems({QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    cbLayout = new QComboBox(tsDetalhes);
    cbLayout->setObjectName(QStringLiteral("cbLayout"));
    // The position in this list is the layout number that LerCampos saves, so reordering the texts
    // would change the meaning of stored models.
    cbLayout->addItems(TextosLayoutLivro);
    cbValorAtualizado = new QComboBox(tsDetalhes);
    cbValorAtualizado->setObjectName(QStringLiteral("cbValorAtualizado"));
    cbValorAtualizado->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    pnlLayoutUsuario = new QWidget(tsDetalhes);
    auto *linhaLayout = new QHBoxLayout(pnlLayoutUsuario);
    linhaLayout->setContentsMargins(0, 0, 0, 0);
    edLayoutUsuario = new QLineEdit(pnlLayoutUsuario);
    edLayoutUsuario->setObjectName(QStringLiteral("edLayoutUsuario"));
    edLayoutUsuario->setReadOnly(true);
    btLayoutUsuario = new QToolButton(pnlLayoutUsuario);
    btLayoutUsuario->setObjectName(QStringLiteral("btLayoutUsuario"));
    btLayoutUsuario->setText(QStringLiteral("..."));
    linhaLayout->addWidget(edLayoutUsuario, 1);
    linhaLayout->addWidget(btLayoutUsuario);
    formulario->addRow(QStringLiteral("Modelo"), edModelo);
    formulario->addRow(QStringLiteral("Linhas por Página"), edLinhasPagina);
    formulario->addRow(QStringLiteral("Linhas por Registro"), edLinhasRegistro);
    formulario->addRow(QStringLiteral("Páginas por Livro"), edPaginas);
    formulario->addRow(QStringLiteral("Situação"), cbSituacao);
    formulario->addRow(QStringLiteral("Layout"), cbLayout);
    formulario->addRow(QStringLiteral("Valor Atualizado"), cbValorAtualizado);
    formulario->addRow(QStringLiteral("Layout do Usuário"), pnlLayoutUsuario);
    // The form layout creates this label itself; it is kept so that MostrarLayoutUsuario can hide
    // it along with the panel.
    FRotuloLayoutUsuario = formulario->labelForField(pnlLayoutUsuario);
    layout->addLayout(formulario, 1);
    pgLayouts = new QStackedWidget(tsDetalhes);
    pgLayouts->setObjectName(QStringLiteral("pgLayouts"));
    // Pages are selected by the combo's index, so the explanations must stay in the same order as
    // the layout texts.
    for (const QString &texto : fmodlivro_Explicacoes) {
        auto *pagina = new QLabel(texto, pgLayouts);
        pagina->setWordWrap(true);
        pagina->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        pgLayouts->addWidget(pagina);
    }
    layout->addWidget(pgLayouts, 1);

    // Filling the combo from code also emits this signal. Without the FMostrando test, showing a
    // model would replace its stored line counts with the layout's own and could drop its user
    // layout.
    connect(cbLayout, &QComboBox::currentIndexChanged, this, [this] {
        if (!FMostrando)
            ExecutarAcao(this, [this] { cbLayoutChange(); });
    });
    connect(btLayoutUsuario, &QToolButton::clicked, this, [this] { ExecutarAcao(this, [this] { btLayoutUsuarioClick(); }); });
    for (QLineEdit *editor : {edLinhasPagina, edLinhasRegistro})
        connect(editor, &QLineEdit::editingFinished, this, [this, editor] { edLinhasExit(editor); });
    connect(edPaginas, &QLineEdit::editingFinished, this, [this] { edPaginasExit(); });
}

// Returns 0 when the query is closed, empty or without a current row.
int TfrmLivrosModelo::ModeloAtual() const
{
    if (!quPadrao->Ativo() || quPadrao->Quantidade() == 0 || quPadrao->Linha() < 0)
        return 0;
    return quPadrao->Valor(fmodlivro_Chave).toInt();
}

void TfrmLivrosModelo::MostrarCampos(bool forcar)
{
    // A row change during an edit must not overwrite what the clerk typed. EditaRegistro passes
    // forcar because the edit has already begun when it fills the fields.
    if (FMostrando || (Ciclo().EmEdicao() && !forcar))
        return;
    FMostrando = true;
    const TModeloLivro modelo = LerModeloLivro(ModeloAtual());
    edModelo->setText(fmodlivro_Numero(modelo.Modelo));
    edLinhasPagina->setText(fmodlivro_Numero(modelo.LinhasPagina));
    edLinhasRegistro->setText(fmodlivro_Numero(modelo.LinhasRegistro));
    edPaginas->setText(fmodlivro_Numero(modelo.Paginas));
    cbSituacao->setCurrentIndex(modelo.Ativo ? 0 : 1);
    // A stored number outside the list is brought to the nearest entry: -1 selects the first, and
    // one past the end selects the last.
    cbLayout->setCurrentIndex(qBound(0, modelo.Layout, int(TextosLayoutLivro.size()) - 1));
    cbValorAtualizado->setCurrentIndex(modelo.ValorAtualizado ? 0 : 1);
    // Set before MostrarLayoutUsuario, which looks up the name by this id.
    FIdLayout = modelo.IdLayout;
    MostrarLayoutUsuario();
    FMostrando = false;
}

// The user layout's name, and which edits the layout leaves free.
void TfrmLivrosModelo::MostrarLayoutUsuario()
{
    const TRegraLayoutLivro regra = RegraLayoutLivro(cbLayout->currentIndex());
    // With nothing selected the combo's index is -1, which is shown as the first page.
    pgLayouts->setCurrentIndex(qMax(0, cbLayout->currentIndex()));
    pnlLayoutUsuario->setVisible(regra.LayoutUsuario);
    if (FRotuloLayoutUsuario)
        FRotuloLayoutUsuario->setVisible(regra.LayoutUsuario);
    edLayoutUsuario->setText(
        FIdLayout > 0 ? ValorUnicoSQL(AliasPadrao,
                                      QStringLiteral("select DESCRICAO from UVE_RELATORIOS_ESPECIFICOS where REFERENCIAL = :ID"),
                                      {{QStringLiteral("ID"), FIdLayout}})
                            .toString()
                            .trimmed()
                      : QString());
    // Locked edits are also skipped by edLinhasExit, which tests isReadOnly.
    edLinhasPagina->setReadOnly(regra.Travado);
    edLinhasRegistro->setReadOnly(regra.Travado);
    cbValorAtualizado->setEnabled(regra.ValorAtualizado);
}

void TfrmLivrosModelo::cbLayoutChange()
{
    const TRegraLayoutLivro regra = RegraLayoutLivro(cbLayout->currentIndex());
    // Replaces whatever was typed for the previous layout; a rule with 0 lines leaves the edit
    // empty.
    edLinhasPagina->setText(fmodlivro_Numero(regra.LinhasPagina));
    edLinhasRegistro->setText(fmodlivro_Numero(regra.LinhasRegistro));
    if (!regra.ValorAtualizado)
        cbValorAtualizado->setCurrentIndex(0);
    // Dropped so that LerCampos does not save a user layout the clerk can no longer see. It must
    // happen before MostrarLayoutUsuario reads the id.
    if (!regra.LayoutUsuario)
        FIdLayout = 0;
    MostrarLayoutUsuario();
}

void TfrmLivrosModelo::btLayoutUsuarioClick()
{
    if (!Ciclo().EmEdicao())
        return;
    const int escolhido = EscolherLayout();
    // Cancelling the chooser keeps the layout chosen earlier.
    if (escolhido <= 0)
        return;
    FIdLayout = escolhido;
    MostrarLayoutUsuario();
}

// An empty edit may be left freely. A refused number is cleared and focus returned to the edit,
// and the exception goes on to ExecutarAcao.
void TfrmLivrosModelo::edLinhasExit(QLineEdit *editor)
{
    if (!Ciclo().EmEdicao() || editor->isReadOnly() || editor->text().isEmpty())
        return;
    ExecutarAcao(this, [editor] {
        try {
            ConferirLinhasModelo(editor->text().toInt());
        } catch (const ERecusa &) {
            editor->clear();
            editor->setFocus();
            throw;
        }
    });
}

void TfrmLivrosModelo::edPaginasExit()
{
    if (!Ciclo().EmEdicao())
        return;
    ExecutarAcao(this, [this] {
        try {
            // Unlike the line counts, an empty edit is checked too, as 0.
            ConferirPaginasModelo(edPaginas->text().toInt());
        } catch (const ERecusa &) {
            edPaginas->clear();
            edPaginas->setFocus();
            throw;
        }
    });
}

void TfrmLivrosModelo::NovoRegistro()
{
    TfrmPadraoCadastro::NovoRegistro();
    // Keeps the cbLayout reset below from running cbLayoutChange while the fields are being
    // cleared.
    FMostrando = true;
    // Remembered so that GravarRegistro can tell whether the clerk kept the proposed number.
    FProposto = NumeroModeloProposto();
    edModelo->setText(QString::number(FProposto));
    for (QLineEdit *editor : {edLinhasPagina, edLinhasRegistro, edPaginas})
        editor->clear();
    cbSituacao->setCurrentIndex(0);
    cbLayout->setCurrentIndex(0);
    cbValorAtualizado->setCurrentIndex(0);
    FIdLayout = 0;
    MostrarLayoutUsuario();
    FMostrando = false;
    edModelo->setFocus();
}

void TfrmLivrosModelo::EditaRegistro()
{
    // Comes before the base class starts the edit, so that a refusal raised here leaves the screen
    // browsing.
    ConferirEdicaoModeloLivro(ModeloAtual());
    TfrmPadraoCadastro::EditaRegistro();
    MostrarCampos(true);
    FProposto = 0;
    edModelo->setFocus();
}

void TfrmLivrosModelo::GeraCabecalho()
{
    CabecalhoRelatorio = QStringLiteral("Modelos de Livros");
}

TModeloLivro TfrmLivrosModelo::LerCampos() const
{
    TModeloLivro modelo;
    // A new model has no key yet, so the selected row's key must not be passed along.
    modelo.Referencial = Ciclo().Inserindo() ? 0 : ModeloAtual();
    modelo.Modelo = edModelo->text().toInt();
    modelo.LinhasPagina = edLinhasPagina->text().toInt();
    modelo.LinhasRegistro = edLinhasRegistro->text().toInt();
    modelo.Paginas = edPaginas->text().toInt();
    modelo.Ativo = cbSituacao->currentIndex() == 0;
    modelo.Layout = cbLayout->currentIndex();
    modelo.ValorAtualizado = cbValorAtualizado->currentIndex() != 1;
    modelo.IdLayout = FIdLayout;
    return modelo;
}

void TfrmLivrosModelo::GravarRegistro(TOperacao operacao)
{
    TModeloLivro modelo = LerCampos();
    // With 7 proposed, saving 7 gives true and saving 9 gives false; an edit always gives false.
    const bool proposto = operacao == opInserir && modelo.Modelo == FProposto;
    FGravado = GravarModeloLivro(modelo, operacao, proposto);
    // GravarModeloLivro has already stored the model, so the dataset's own pending edit is
    // discarded. If the save throws, this is not reached.
    quPadraoEdicao->Cancelar();
}

void TfrmLivrosModelo::RegistroGravado()
{
    TfrmPadraoCadastro::RegistroGravado();
    // The list is reloaded before the search for the key, since a new row is not in it yet. If the
    // row is not found, BotoesPesquisa is not called.
    btPesquisarClick();
    if (quPadrao->Localizar(fmodlivro_Chave, FGravado))
        BotoesPesquisa();
}

void TfrmLivrosModelo::EdicaoCancelada()
{
    // The base class goes first: while the cycle is still in edit, the unforced MostrarCampos
    // would return without restoring the stored values.
    TfrmPadraoCadastro::EdicaoCancelada();
    MostrarCampos();
}

void TfrmLivrosModelo::ExcluirRegistro()
{
    ExcluirModeloLivro(ModeloAtual());
    btPesquisarClick();
}

#include "moc_frmLivrosModelo.cpp"
