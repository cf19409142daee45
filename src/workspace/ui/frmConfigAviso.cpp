/*
 * Builds the window in which notices are created, edited, deleted and assigned to users, and ties
 * its buttons to the editing cycle FCiclo. A button handler asks the cycle for an operation
 * through ExecutarAcao, and the cycle calls back the steps set in MontarCiclo, which store or
 * delete the notice, reload the list and refresh the buttons. Row i of gradeAvisos stands for
 * FAvisos[i], so the selected row decides which notice is shown, edited, deleted or given users.
 * While a grid is being filled, FCarregando mutes the handlers that its signals would otherwise
 * run.
 */
#include "frmConfigAviso.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "frmCicloCadastro.h"
#include "FuncoesTexto.h"
#include "ImagensPadrao.h"
#include "Info.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// An empty grid with whole-row single selection. NoEditTriggers only stops text from being edited
// in place; a cell flagged as user-checkable still toggles on a click, which the "Acesso" column
// needs.
QTableWidget *cfa_Grade(QWidget *pai, const QString &nome, const QStringList &colunas)
{
    auto *grade = new QTableWidget(0, int(colunas.size()), pai);
    grade->setObjectName(nome);
    grade->setHorizontalHeaderLabels(colunas);
    grade->verticalHeader()->hide();
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A default that the caller may undo, as the constructor does for gradeUsuarios.
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}

// A read-only text cell: the flags leave out ItemIsEditable. The grid owns the item once setItem
// has received it.
QTableWidgetItem *cfa_Item(const QString &texto)
{
    auto *item = new QTableWidgetItem(texto);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// A cell with a tick box. Setting a check state is enough to draw the box; ItemIsUserCheckable
// decides whether a click changes it. "Ativo" is therefore only displayed, while "Acesso" can be
// switched.
QTableWidgetItem *cfa_Marca(bool marcado, bool editavel)
{
    auto *item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | (editavel ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
    item->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    return item;
}

// The table named last after "on table " in the server's text of a
// foreign-key failure: the one whose rows still use the record.
QString cfa_TabelaQueUsa(const QString &textoServidor)
{
    // Searching from the end matters because such a text can name two tables: from 'delete on
    // table "a" violates foreign key constraint "fk" on table "b"' the result is b. A text without
    // the mark gives an empty string.
    const QString marca = QStringLiteral("on table ");
    const qsizetype inicio = textoServidor.lastIndexOf(marca, -1, Qt::CaseInsensitive);
    if (inicio < 0)
        return QString();
    QString resto = textoServidor.mid(inicio + marca.size()).trimmed();
    if (resto.startsWith(QLatin1Char('"'))) {
        // For "b" in quotes the closing quote is at index 2, so mid(1, 1) takes the name alone.
        // With no closing quote the length -1 takes the rest of the text.
        const qsizetype fim = resto.indexOf(QLatin1Char('"'), 1);
        return resto.mid(1, fim < 0 ? -1 : fim - 1);
    }
    // An unquoted name ends at the first white space.
    return resto.section(QRegularExpression(QStringLiteral("\\s")), 0, 0);
}

} // namespace

// The order at the end matters: the signals are connected first, MontarCiclo must define the cycle
// before Botoes asks it what is enabled, and the first load needs every widget that
// quDataAfterScroll fills.
TfrmConfigAviso::TfrmConfigAviso(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("frmConfigAviso"));
    setWindowTitle(QStringLiteral("Configurar avisos"));

    Paginas = new QTabWidget(this);
    auto *principal = new QWidget;
    gradeAvisos = cfa_Grade(principal, QStringLiteral("gradeAvisos"),
                            {QStringLiteral("Cod."), QStringLiteral("Ativo"), QStringLiteral("Titulo")});
    gradeAvisos->setColumnWidth(0, 50);
    gradeAvisos->setColumnWidth(1, 45);
    gradeUsuarios = cfa_Grade(principal, QStringLiteral("gradeUsuarios"),
                              {QStringLiteral("Cod."), QStringLiteral("Usuário"), QStringLiteral("Acesso")});
    gradeUsuarios->setColumnWidth(0, 50);
    gradeUsuarios->setColumnWidth(2, 60);
    // The name takes what is left, so "Acesso" stays in sight.
    gradeUsuarios->horizontalHeader()->setStretchLastSection(false);
    gradeUsuarios->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    auto *grupoAvisos = new QGroupBox(QStringLiteral("Avisos"), principal);
    (new QVBoxLayout(grupoAvisos))->addWidget(gradeAvisos);
    auto *grupoUsuarios = new QGroupBox(QStringLiteral("Usuarios"), principal);
    (new QVBoxLayout(grupoUsuarios))->addWidget(gradeUsuarios);
    auto *layoutPrincipal = new QHBoxLayout(principal);
    layoutPrincipal->addWidget(grupoAvisos, 1);
    layoutPrincipal->addWidget(grupoUsuarios, 1);
    Paginas->addTab(principal, QStringLiteral("Principal"));

    auto *detalhes = new QWidget;
    auto *grupoAviso = new QGroupBox(QStringLiteral("Aviso"), detalhes);
    // Both radio buttons share grupoAviso as parent, which makes them exclusive: checking one
    // unchecks the other.
    rbInativo = new QRadioButton(QStringLiteral("Inativo"), grupoAviso);
    rbAtivo = new QRadioButton(QStringLiteral("Ativo"), grupoAviso);
    auto *radios = new QHBoxLayout(grupoAviso);
    radios->addWidget(rbInativo);
    radios->addWidget(rbAtivo);
    radios->addStretch(1);
    edTitulo = new QLineEdit(detalhes);
    // The limit holds for typed text and for text set by code.
    edTitulo->setMaxLength(30);
    mmSQL = new QPlainTextEdit(detalhes);
    mmSQL->setObjectName(QStringLiteral("mmSQL"));
    auto *formulario = new QFormLayout(detalhes);
    formulario->addRow(grupoAviso);
    formulario->addRow(QStringLiteral("Título"), edTitulo);
    formulario->addRow(QStringLiteral("SQL"), mmSQL);
    Paginas->addTab(detalhes, QStringLiteral("Detalhes"));

    BT_Novo = new QPushButton(QStringLiteral("&Novo"), this);
    BT_Alterar = new QPushButton(QStringLiteral("&Editar"), this);
    BT_Gravar = new QPushButton(QStringLiteral("&Salvar"), this);
    BT_Cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BT_Excluir = new QPushButton(QStringLiteral("&Excluir"), this);
    Bt_Fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ImgBotao(BT_Novo, 35);
    ImgBotao(BT_Alterar, 20);
    ImgBotao(BT_Excluir, 22);
    ImgBotao(Bt_Fechar, 24);
    ImgBotao(BT_Cancelar, 10);
    ImgBotao(BT_Gravar, 42);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *botao : {BT_Novo, BT_Alterar, BT_Gravar, BT_Cancelar, BT_Excluir})
        botoes->addWidget(botao);
    botoes->addStretch(1);
    botoes->addWidget(Bt_Fechar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Paginas, 1);
    layout->addLayout(botoes);
    resize(720, 420);

    connect(BT_Novo, &QPushButton::clicked, this, &TfrmConfigAviso::BT_NovoClick);
    connect(BT_Alterar, &QPushButton::clicked, this, &TfrmConfigAviso::BT_AlterarClick);
    connect(BT_Gravar, &QPushButton::clicked, this, &TfrmConfigAviso::BT_GravarClick);
    connect(BT_Cancelar, &QPushButton::clicked, this, &TfrmConfigAviso::BT_CancelarClick);
    connect(BT_Excluir, &QPushButton::clicked, this, &TfrmConfigAviso::BT_ExcluirClick);
    connect(Bt_Fechar, &QPushButton::clicked, this, &QDialog::accept);
    // Also emitted when only the column changes, in which case the same notice is simply loaded
    // again.
    connect(gradeAvisos, &QTableWidget::currentCellChanged, this, [this] { quDataAfterScroll(); });
    // itemChanged reports changes in any column, but only column 2 holds the access tick.
    connect(gradeUsuarios, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == 2)
            AcessoAlterado(item->row());
    });

    MontarCiclo();
    // Closing is given the same two handlers as the buttons, so an edit ended that way passes
    // through the same checks.
    PerguntarAoFecharDialogo(this, FCiclo, [this] { BT_GravarClick(); }, [this] { BT_CancelarClick(); });
    // Gravar uses 0 for a notice that has no number yet, so here it asks for no particular row and
    // the first one is selected.
    CarregarAvisos(0);
    Botoes();
}

// Every clerk who reaches the window may change the notices. "&Editar" and
// "&Excluir" stay enabled on an empty list and then do nothing.
void TfrmConfigAviso::MontarCiclo()
{
    using S = TSituacaoCadastro;
    FCiclo.DefinirAcao(TAcaoCadastro::Editar, [](const S &s) { return s.Navegando(); });
    FCiclo.DefinirAcao(TAcaoCadastro::Excluir, [](const S &s) { return s.Navegando(); });
    TCicloCadastro::TPassos &passos = FCiclo.Passos;
    // A new notice starts active and empty. The grid selection does not move, so Atual() still
    // gives the notice selected before.
    passos.Inserir = [this] {
        rbAtivo->setChecked(true);
        edTitulo->clear();
        mmSQL->clear();
    };
    // Editing needs no preparation, since quDataAfterScroll has already filled the fields; the
    // step only refuses when no notice is selected.
    passos.Editar = [this] {
        if (!Atual())
            throw EAbortado(QStringLiteral("Nenhum aviso para editar."));
    };
    // The operation passed in is not used; Gravar asks the cycle whether it is inserting.
    passos.Gravar = [this](TOperacao) { Gravar(); };
    // Relies on FGravado, which Gravar sets just before, so that the reloaded list stays on the
    // notice saved.
    passos.Gravado = [this] { CarregarAvisos(FGravado); };
    // On an empty list the answer is false without asking. Excluir uses Atual() unchecked and so
    // depends on this step having come first.
    passos.ConfirmarExclusao = [this] {
        return Atual()
               && Dialogos().Pergunta(QStringLiteral("Confirmaçao"), QStringLiteral("Deseja excluir o registro atual?"));
    };
    passos.Excluir = [this] { Excluir(); };
    passos.Mudou = [this] { Botoes(); };
    FCiclo.DefinirGerencia(true);
}

// ---- Notices

void TfrmConfigAviso::CarregarAvisos(int manterId)
{
    // Resizing and filling the grid can emit signals while it and FAvisos are still out of step.
    FCarregando = true;
    FAvisos = AvisosDoModulo(Info.Modulo);
    gradeAvisos->setRowCount(int(FAvisos.size()));
    // The row to select afterwards: -1 selects nothing on an empty list, otherwise the first row
    // unless manterId is found. With numbers 4, 7 and 9, manterId 7 gives row 1 and manterId 0
    // gives row 0.
    int manter = FAvisos.isEmpty() ? -1 : 0;
    for (qsizetype i = 0; i < FAvisos.size(); ++i) {
        const TAviso &aviso = FAvisos[i];
        const int linha = int(i);
        // setItem deletes the item the cell held before, so loading again leaves nothing behind.
        gradeAvisos->setItem(linha, 0, cfa_Item(QString::number(aviso.Id)));
        gradeAvisos->setItem(linha, 1, cfa_Marca(aviso.Ativo, false));
        gradeAvisos->setItem(linha, 2, cfa_Item(aviso.Titulo));
        // Inactive notices in red.
        for (int coluna = 0; coluna < 3; ++coluna) {
            if (!aviso.Ativo)
                gradeAvisos->item(linha, coluna)->setForeground(Qt::red);
        }
        if (aviso.Id == manterId)
            manter = linha;
    }
    FCarregando = false;
    gradeAvisos->setCurrentCell(manter, 0);
    // Called explicitly because setCurrentCell emits nothing when the cell is already current, for
    // instance after saving the notice in row 0, whose fields and users must still be refreshed.
    quDataAfterScroll();
}

// Points into FAvisos, so the result is valid only until CarregarAvisos replaces the list.
const TAviso *TfrmConfigAviso::Atual() const
{
    const int linha = gradeAvisos->currentRow();
    return linha >= 0 && linha < FAvisos.size() ? &FAvisos[linha] : nullptr;
}

// The change of cell loads the notice's fields and users through currentCellChanged. An unknown
// number leaves the selection as it is.
void TfrmConfigAviso::Selecionar(int id)
{
    for (qsizetype i = 0; i < FAvisos.size(); ++i) {
        if (FAvisos[i].Id == id)
            gradeAvisos->setCurrentCell(int(i), 0);
    }
}

// Fills "Detalhes" and the user grid from the selected notice, discarding whatever the fields
// held. With no notice the texts and the user grid become empty.
void TfrmConfigAviso::quDataAfterScroll()
{
    if (FCarregando)
        return;
    const TAviso *aviso = Atual();
    // Both calls are needed: Qt ignores unchecking the checked button of an exclusive pair. Going
    // from an active to an inactive notice, this line changes nothing and the next one moves the
    // mark.
    rbAtivo->setChecked(aviso && aviso->Ativo);
    rbInativo->setChecked(aviso && !aviso->Ativo);
    edTitulo->setText(aviso ? aviso->Titulo : QString());
    mmSQL->setPlainText(aviso ? aviso->SQL : QString());
    CarregarUsuarios();
}

// ---- Users

void TfrmConfigAviso::CarregarUsuarios()
{
    // setItem emits itemChanged too; without the flag, filling column 2 would write each user's
    // access back.
    FCarregando = true;
    const TAviso *aviso = Atual();
    const QList<TUsuarioAviso> usuarios = aviso ? UsuariosDoAviso(Info.Modulo, aviso->Id) : QList<TUsuarioAviso>();
    gradeUsuarios->setRowCount(int(usuarios.size()));
    for (qsizetype i = 0; i < usuarios.size(); ++i) {
        gradeUsuarios->setItem(int(i), 0, cfa_Item(QString::number(usuarios[i].Codigo)));
        gradeUsuarios->setItem(int(i), 1, cfa_Item(usuarios[i].Nome.left(60)));
        gradeUsuarios->setItem(int(i), 2, cfa_Marca(usuarios[i].Acesso, true));
    }
    FCarregando = false;
}

// Runs after a click on a tick. The user is identified by the number shown in column 0 of the same
// row, so that cell must keep the plain code.
void TfrmConfigAviso::AcessoAlterado(int linha)
{
    const TAviso *aviso = Atual();
    if (FCarregando || !aviso)
        return;
    const int usuario = gradeUsuarios->item(linha, 0)->text().toInt();
    const bool acesso = gradeUsuarios->item(linha, 2)->checkState() == Qt::Checked;
    // The lambda borrows local variables and so has to run before ExecutarAcao returns.
    ExecutarAcao(this, [&] { DefinirAcessoAviso(Info.Modulo, aviso->Id, usuario, acesso); });
}

// ---- Buttons

void TfrmConfigAviso::Botoes()
{
    // "Novo" and "Editar" give way to "Salvar" and "Cancelar" during an edit, and the reverse
    // afterwards.
    const bool editando = FCiclo.EmEdicao();
    BT_Novo->setVisible(!editando);
    BT_Alterar->setVisible(!editando);
    BT_Novo->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Novo));
    BT_Alterar->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Editar));
    Bt_Fechar->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Fechar));
    BT_Excluir->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Excluir));
    // The selection must not move during an edit, because Gravar takes the notice's number from
    // the selected row.
    gradeAvisos->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Lista));
    gradeUsuarios->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Lista));
    BT_Gravar->setVisible(editando);
    BT_Cancelar->setVisible(editando);
    const bool detalhes = FCiclo.Habilitada(TAcaoCadastro::Detalhes);
    rbInativo->setEnabled(detalhes);
    rbAtivo->setEnabled(detalhes);
    edTitulo->setEnabled(detalhes);
    mmSQL->setEnabled(detalhes);
    // The indexes follow the order of the addTab calls: 0 is "Principal", 1 is "Detalhes". Each
    // change of the cycle thus brings its own page to the front.
    Paginas->setCurrentIndex(editando ? 1 : 0);
}

void TfrmConfigAviso::BT_NovoClick()
{
    ExecutarAcao(this, [this] {
        // A disabled field cannot take the focus, so this comes after Novo(), and only when the
        // insertion has really begun.
        if (FCiclo.Novo())
            edTitulo->setFocus();
    });
}

void TfrmConfigAviso::BT_AlterarClick()
{
    ExecutarAcao(this, [this] { FCiclo.Editar(); });
}

void TfrmConfigAviso::BT_CancelarClick()
{
    ExecutarAcao(this, [this] {
        FCiclo.Cancelar();
        // Cancelling does not move the selection, so no signal restores the fields; this puts the
        // stored values back over what was typed.
        quDataAfterScroll();
    });
}

void TfrmConfigAviso::BT_GravarClick()
{
    ExecutarAcao(this, [this] { FCiclo.Salvar(); }, QStringLiteral("Erro"));
}

// Refuses an empty query, and a query that is not a single read-only
// statement that runs: the notice stays in edit with what was typed.
void TfrmConfigAviso::Gravar()
{
    // White space alone counts as empty, but the query is stored below exactly as typed.
    if (mmSQL->toPlainText().trimmed().isEmpty()) {
        Dialogos().Mensagem(QStringLiteral("Aviso"), QStringLiteral("SQL não pode ser nula."), IDialogos::TIcone::Aviso);
        mmSQL->setFocus();
        throw EAbortado(QStringLiteral("SQL não pode ser nula."));
    }
    TAviso aviso;
    // 0 marks a new notice. When editing, the number comes from the selected row.
    aviso.Id = FCiclo.Inserindo() || !Atual() ? 0 : Atual()->Id;
    aviso.Titulo = edTitulo->text().trimmed();
    aviso.SQL = mmSQL->toPlainText();
    aviso.Ativo = rbAtivo->isChecked();
    try {
        // The number returned is what step Gravado selects after the reload; for a new notice it
        // is not known earlier.
        FGravado = GravarAviso(Info.Modulo, aviso);
    } catch (const EKoltErro &erro) {
        mmSQL->setFocus();
        // Puts a heading before the message. What leaves here is a plain EKoltErro, even if a more
        // specific type was caught.
        throw EKoltErro(QStringLiteral("Erro na sentença SQL.\r") + erro.Mensagem());
    }
}

void TfrmConfigAviso::BT_ExcluirClick()
{
    ExecutarAcao(this, [this] { FCiclo.Excluir(); });
}

void TfrmConfigAviso::Excluir()
{
    // Copied into the lambda as a pointer into FAvisos, so the list may be reloaded only after the
    // deletion.
    const TAviso *aviso = Atual();
    ExecutarAcao(this, [aviso] {
        try {
            ExcluirAviso(Info.Modulo, aviso->Id);
        } catch (const EBancoDados &erro) {
            // A notice still in use: the clerk is told by which table.
            if (erro.Tipo() != EBancoDados::TTipo::Referenciado)
                throw;
            throw ERecusa(QStringLiteral("Erro"),
                          QStringLiteral("Não é possível excluir este registro, pois o mesmo está sendo utilizado "
                                         "pela tabela ")
                              + cfa_TabelaQueUsa(erro.TextoServidor()) + QStringLiteral("\r\r") + erro.Mensagem());
        }
    });
    // The deleted number no longer exists, so the selection returns to the first row.
    CarregarAvisos(0);
}

#include "moc_frmConfigAviso.cpp"
