/*
 * Lets the user browse stored SQL statements grouped by module, create or change them, and set who
 * may use them and how their columns appear, and can hand one text back to a caller. Selecting a
 * tree item copies it from FSentencas into FAtual, which the tabs display and the save steps
 * write. FCiclo decides whether the window is browsing or editing, and the steps set in
 * PrepararCiclo run when it moves between the two. FPreenchendo mutes the change signals while the
 * tree and the column table are filled by code. Statements and settings are stored through
 * AliasPadrao, while FConexao serves to read a statement's columns and may be the report
 * connection.
 */
#include "F_SQL.h"

#include "AcaoJanela.h"
#include "BancoSQL.h"
#include "DM_Geral.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "frmCicloCadastro.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Column positions of tbCampos. The order has to match the header labels set in the constructor,
// and a new entry also means raising the column count of 6 given there.
enum TColunaCampo { ccCampo, ccDescricao, ccExclusividade, ccDestacar, ccGrafico, ccMascara };

// The order and the first character of these labels are both used as data: MostrarCampos picks an
// entry by index (0 for X, 1 for Y, 2 for neither), and GravarLinhaCampo stores the first
// character. The leading spaces of the third label make that character a blank, which is trimmed
// to an empty string.
const QStringList &fsql_ItensGrafico()
{
    static const QStringList itens{QStringLiteral("X em Gráfico"), QStringLiteral("Y em Gráfico"),
                                   QStringLiteral("   Fora do Gráfico")};
    return itens;
}

// The parent given here owns the button, and a layout may place it elsewhere in the window later.
QPushButton *fsql_Botao(QWidget *dono, const QString &nome, const QString &texto)
{
    auto *botao = new QPushButton(texto, dono);
    botao->setObjectName(nome);
    return botao;
}

} // namespace

// Runs the window modally and returns either the copied text or the caller's own. The text
// received is loaded into the editor when ModoGravacao is set and it isn't blank; otherwise it
// serves just as the fallback result.
QString TF_SQL::Cria(const QString &linha, bool ModoGravacao)
{
    TF_SQL janela(QApplication::activeWindow());
    if (ModoGravacao && !linha.trimmed().isEmpty()) {
        // The new statement has to be started before the text goes in, because starting it empties
        // the editor. The text remembered for comparison is therefore the empty one, so saving the
        // received text counts as a change and its column settings get synchronised.
        janela.BT_NovoClick();
        janela.mmSQL->setPlainText(linha);
    }
    // Only "&Copiar" hands a text back: closing the window in any other way
    // (also while a statement is being edited) leaves the caller's text.
    if (janela.exec() != QDialog::Accepted || janela.SentencaSql().isEmpty())
        return linha;
    return janela.SentencaSql();
}

TF_SQL::TF_SQL(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("F_SQL"));
    setWindowTitle(Info.Modulo + QStringLiteral(" - Consultas SQL"));

    // The report connection is used when it opens, and FConexaoRelatorio records that so the
    // destructor closes what was opened here.
    FConexao = AliasPadrao;
    if (DM_Geral && DM_Geral->DB_Rel_Abrir()) {
        FConexao = AliasRel;
        FConexaoRelatorio = true;
    }
    AtualizarEsquemaSentencas(AliasPadrao);

    // Tabs are addressed by index elsewhere (abaDados, abaUsuarios, abaDetalhes, abaPersonalizar),
    // so the order of the addTab calls has to agree with those constants.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // ---- "&Dados"
    arvSentencas = new QTreeWidget(PageControl1);
    arvSentencas->setObjectName(QStringLiteral("arvSentencas"));
    arvSentencas->setHeaderLabels({QStringLiteral("Descrição"), QStringLiteral("Aplicação"), QStringLiteral("Restrito à")});
    arvSentencas->setColumnWidth(0, 260);
    arvSentencas->setColumnWidth(1, 260);
    PageControl1->addTab(arvSentencas, QStringLiteral("&Dados"));

    // ---- "&Usuários"
    auto *abaUsuarios = new QWidget(PageControl1);
    tbUsuarios = new QTableWidget(0, 3, abaUsuarios);
    tbUsuarios->setObjectName(QStringLiteral("tbUsuarios"));
    tbUsuarios->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Usuário"), QStringLiteral("Nome Completo")});
    tbUsuarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tbUsuarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    tbUsuarios->horizontalHeader()->setStretchLastSection(true);
    BT_Adicionar = fsql_Botao(abaUsuarios, QStringLiteral("BT_Adicionar"), QStringLiteral("&Adicionar"));
    BT_Remover = fsql_Botao(abaUsuarios, QStringLiteral("BT_Remover"), QStringLiteral("&Remover"));
    ImgBotao(BT_Adicionar, 1);
    ImgBotao(BT_Remover, 40);
    auto *botoesUsuarios = new QHBoxLayout;
    botoesUsuarios->addWidget(BT_Adicionar);
    botoesUsuarios->addWidget(BT_Remover);
    botoesUsuarios->addStretch();
    auto *layoutUsuarios = new QVBoxLayout(abaUsuarios);
    layoutUsuarios->addWidget(tbUsuarios, 1);
    layoutUsuarios->addLayout(botoesUsuarios);
    PageControl1->addTab(abaUsuarios, QStringLiteral("&Usuários"));

    // ---- "De&talhes"
    auto *abaDetalhes = new QWidget(PageControl1);
    edDescricao = new QLineEdit(abaDetalhes);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    edDescricao->setMaxLength(40);
    cbModulo = new QComboBox(abaDetalhes);
    cbModulo->setObjectName(QStringLiteral("cbModulo"));
    cbUsuario = new QComboBox(abaDetalhes);
    cbUsuario->setObjectName(QStringLiteral("cbUsuario"));
    edAplicacao = new QLineEdit(abaDetalhes);
    edAplicacao->setObjectName(QStringLiteral("edAplicacao"));
    edAplicacao->setMaxLength(40);
    cbCampoChave = new QComboBox(abaDetalhes);
    cbCampoChave->setObjectName(QStringLiteral("cbCampoChave"));
    mmSQL = new QPlainTextEdit(abaDetalhes);
    mmSQL->setObjectName(QStringLiteral("mmSQL"));
    // The filter notices when focus leaves the SQL text, which is the moment the key field choices
    // are read again.
    mmSQL->installEventFilter(this);
    auto *detalhes = new QFormLayout(abaDetalhes);
    detalhes->addRow(QStringLiteral("Descrição"), edDescricao);
    detalhes->addRow(QStringLiteral("Módulo para Visualização"), cbModulo);
    detalhes->addRow(QStringLiteral("Restrito inicialmente ao usuário"), cbUsuario);
    detalhes->addRow(QStringLiteral("Aplicação"), edAplicacao);
    detalhes->addRow(QStringLiteral("Campo Chave"), cbCampoChave);
    detalhes->addRow(mmSQL);
    PageControl1->addTab(abaDetalhes, QStringLiteral("De&talhes"));

    // ---- "&Personalizar"
    auto *abaPersonalizar = new QWidget(PageControl1);
    tbCampos = new QTableWidget(0, 6, abaPersonalizar);
    tbCampos->setObjectName(QStringLiteral("tbCampos"));
    tbCampos->setHorizontalHeaderLabels({QStringLiteral("Campo"), QStringLiteral("Descrição"), QStringLiteral("Exclusividade"),
                                         QStringLiteral("Destacar "), QStringLiteral("Gráfico"), QStringLiteral("Máscara")});
    tbCampos->horizontalHeader()->setSectionResizeMode(ccMascara, QHeaderView::Stretch);
    tbCampos->installEventFilter(this);
    lblQuant = new QLabel(QStringLiteral("Quant: 0"), abaPersonalizar);
    lblQuant->setObjectName(QStringLiteral("lblQuant"));
    auto *layoutCampos = new QVBoxLayout(abaPersonalizar);
    layoutCampos->addWidget(tbCampos, 1);
    layoutCampos->addWidget(lblQuant);
    PageControl1->addTab(abaPersonalizar, QStringLiteral("&Personalizar"));

    BT_Novo = fsql_Botao(this, QStringLiteral("BT_Novo"), QStringLiteral("&Novo"));
    BT_Editar = fsql_Botao(this, QStringLiteral("BT_Editar"), QStringLiteral("&Editar"));
    BT_Copiar = fsql_Botao(this, QStringLiteral("BT_Copiar"), QStringLiteral("&Copiar"));
    BT_Fechar = fsql_Botao(this, QStringLiteral("BT_Fechar"), QStringLiteral("&Fechar"));
    BT_Salvar = fsql_Botao(this, QStringLiteral("BT_Salvar"), QStringLiteral("&Salvar"));
    BT_Cancelar = fsql_Botao(this, QStringLiteral("BT_Cancelar"), QStringLiteral("Cance&lar"));
    ImgBotao(BT_Novo, 35);
    ImgBotao(BT_Editar, 20);
    ImgBotao(BT_Copiar, 2);
    ImgBotao(BT_Fechar, 24);
    ImgBotao(BT_Salvar, 42);
    ImgBotao(BT_Cancelar, 10);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {BT_Novo, BT_Editar})
        botoes->addWidget(b);
    botoes->addStretch();
    for (QPushButton *b : {BT_Copiar, BT_Salvar, BT_Fechar, BT_Cancelar})
        botoes->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(botoes);

    connect(BT_Novo, &QPushButton::clicked, this, &TF_SQL::BT_NovoClick);
    connect(BT_Editar, &QPushButton::clicked, this, &TF_SQL::BT_EditarClick);
    connect(BT_Copiar, &QPushButton::clicked, this, &TF_SQL::BT_CopiarClick);
    connect(BT_Fechar, &QPushButton::clicked, this, &TF_SQL::BT_FecharClick);
    connect(BT_Salvar, &QPushButton::clicked, this, &TF_SQL::BT_SalvarClick);
    connect(BT_Cancelar, &QPushButton::clicked, this, &TF_SQL::BT_CancelarClick);
    connect(BT_Adicionar, &QPushButton::clicked, this, &TF_SQL::BT_AdicionarClick);
    connect(BT_Remover, &QPushButton::clicked, this, &TF_SQL::BT_RemoverClick);
    connect(arvSentencas, &QTreeWidget::currentItemChanged, this, &TF_SQL::SentencaEscolhida);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TF_SQL::AbaMudou);
    // Filling the table also emits itemChanged. Without the guard, GravarLinhaCampo would run on a
    // row whose later cells don't exist yet and dereference null pointers.
    connect(tbCampos, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!FPreenchendo)
            GravarLinhaCampo(item->row());
    });

    // The user list has to be read before CarregarSentencas, since the tree, the user combo and
    // the exclusivity combos take their names from it.
    FUsuarios = UsuariosParaEscolha(AliasPadrao);
    // A negative width pads on the right: "ANA" takes 15 characters, then two spaces, then the
    // full name. The id stored with the entry is what findData looks up and what a save writes.
    for (const TUsuarioPermitido &u : FUsuarios)
        cbUsuario->addItem(QStringLiteral("%1  %2").arg(u.Usuario, -15).arg(u.NomeCompleto), u.Id);
    for (const auto &[modulo, nome] : ModulosParaEscolha(AliasPadrao))
        cbModulo->addItem(QStringLiteral("%1 - %2").arg(modulo, nome), modulo);

    // The cycle is set up before the first load because showing a statement asks FCiclo which
    // actions are enabled. It also needs the buttons, editors and tabs to exist, as it ends by
    // drawing the edit state.
    PrepararCiclo();
    PerguntarAoFecharDialogo(this, FCiclo, [this] { BT_SalvarClick(); }, [this] { BT_CancelarClick(); });
    CarregarSentencas();
    resize(760, 500);
}

// Anyone starts a statement; a stored one is changed by its author or a
// supervisor.
void TF_SQL::PrepararCiclo()
{
    FCiclo.DefinirGerencia(true);
    // The rule reads FAtual when it is asked, so the Editar button has to be refreshed after
    // another statement is chosen, as MostrarSentenca does. A blank statement has Referencial 0
    // and passes.
    FCiclo.DefinirAcao(TAcaoCadastro::Editar, [this](const TSituacaoCadastro &s) {
        return s.Navegando() && (FAtual.Referencial == 0 || PodeAlterarSentenca(FAtual));
    });
    TCicloCadastro::TPassos &passos = FCiclo.Passos;
    // MostrarSentenca comes before ComecarEdicao because the latter remembers the text found in
    // the editor. In the other order the previous statement's text would be remembered as the
    // starting point.
    passos.Inserir = [this] {
        FAtual = TSentencaSQL();
        FAtual.Modulo = Info.Modulo;
        MostrarSentenca();
        ComecarEdicao();
    };
    passos.Editar = [this] { ComecarEdicao(); };
    passos.Gravar = [this](TOperacao) {
        // The form is gathered into a copy, and FAtual takes it after GravarSentenca returns. If
        // the write throws, FAtual still holds the statement as it was before the save.
        TSentencaSQL sentenca = FAtual;
        sentenca.Descricao = edDescricao->text();
        // A module that isn't among the choices leaves the combo at index -1, and then the module
        // already in FAtual is kept. For the user, no selection is saved as 0.
        sentenca.Modulo = cbModulo->currentIndex() >= 0 ? cbModulo->currentData().toString() : FAtual.Modulo;
        sentenca.Usuario = cbUsuario->currentIndex() >= 0 ? cbUsuario->currentData().toInt() : 0;
        sentenca.Aplicacao = edAplicacao->text();
        sentenca.CampoChave = cbCampoChave->currentText();
        sentenca.Relatorio = mmSQL->toPlainText();
        GravarSentenca(AliasPadrao, sentenca);
        // The comparison has to come before FSentencaSql is cleared on the next line, otherwise
        // any non-empty text would count as changed.
        FModificouSQL = sentenca.Relatorio != FSentencaSql;
        FSentencaSql.clear();
        // The reference is kept so that the reload after the save can select this statement again.
        FReferencial = sentenca.Referencial;
        FAtual = sentenca;
    };
    // Column settings are synchronised when the SQL text itself changed; a new description or
    // module alone doesn't touch them. The tabs are enabled again before Dados is shown, and the
    // reload comes last because it selects a statement, which SentencaEscolhida ignores during an
    // edit.
    passos.Gravado = [this] {
        if (FModificouSQL)
            SincronizarCampos();
        DesenharEdicao();
        PageControl1->setCurrentIndex(abaDados);
        CarregarSentencas();
    };
    // Nothing was written, so reloading the list is what replaces the abandoned values in FAtual
    // and in the editors with stored ones.
    passos.Cancelar = [this] {
        FSentencaSql.clear();
        DesenharEdicao();
        PageControl1->setCurrentIndex(abaDados);
        CarregarSentencas();
    };
    passos.Mudou = [this] { DesenharEdicao(); };
    DesenharEdicao();
}

TF_SQL::~TF_SQL()
{
    if (FConexaoRelatorio && DM_Geral)
        DM_Geral->DB_Rel_Fechar();
}

// A code that isn't in FUsuarios is shown as its number, so 57 without a matching user appears as
// "57".
QString TF_SQL::NomeUsuario(int codigo) const
{
    for (const TUsuarioPermitido &u : FUsuarios)
        if (u.Id == codigo)
            return u.Usuario;
    return QString::number(codigo);
}

// ---- The list

void TF_SQL::CarregarSentencas()
{
    FSentencas = LerSentencas(AliasPadrao);
    // Clearing the tree can change the current item, and SentencaEscolhida must not react to that
    // while the tree is half built.
    FPreenchendo = true;
    arvSentencas->clear();
    QTreeWidgetItem *grupo = nullptr;
    for (const TSentencaSQL &s : FSentencas) {
        // A heading starts whenever the module differs from the previous statement's, so the
        // grouping depends on the order of the list: A, A, B gives two headings, while A, B, A
        // would give three.
        if (!grupo || grupo->text(0) != s.Modulo) {
            grupo = new QTreeWidgetItem(arvSentencas, {s.Modulo});
            // Headings can't be selected and carry no reference. If one becomes the current item
            // its reference reads as 0, and a blank statement is shown.
            grupo->setFlags(Qt::ItemIsEnabled);
        }
        auto *item = new QTreeWidgetItem(grupo, {s.Descricao, s.Aplicacao, NomeUsuario(s.Usuario)});
        item->setData(0, Qt::UserRole, s.Referencial);
    }
    arvSentencas->expandAll();
    FPreenchendo = false;
    Posicionar(FReferencial);
}

// Selects the statement with the given reference, or the first one when it isn't found. With
// references 5, 8 and 12, looking for 12 starts with 5 as the fallback and ends on 12, while
// looking for 99 stays on 5.
void TF_SQL::Posicionar(int referencial)
{
    QTreeWidgetItem *escolhido = nullptr;
    for (int g = 0; g < arvSentencas->topLevelItemCount(); ++g) {
        QTreeWidgetItem *grupo = arvSentencas->topLevelItem(g);
        for (int i = 0; i < grupo->childCount(); ++i) {
            QTreeWidgetItem *item = grupo->child(i);
            if (!escolhido || item->data(0, Qt::UserRole).toInt() == referencial)
                escolhido = item;
            if (item->data(0, Qt::UserRole).toInt() == referencial)
                break;
        }
        if (escolhido && escolhido->data(0, Qt::UserRole).toInt() == referencial)
            break;
    }
    arvSentencas->setCurrentItem(escolhido);
    // With an empty tree the current item doesn't change and no signal is emitted, so this direct
    // call is what blanks the other tabs.
    SentencaEscolhida();
}

// Makes the tree's current item the window's statement and refreshes the tabs from it. It does
// nothing during an edit, because replacing FAtual then would lose the statement being worked on.
void TF_SQL::SentencaEscolhida()
{
    if (FPreenchendo || FCiclo.EmEdicao())
        return;
    QTreeWidgetItem *item = arvSentencas->currentItem();
    const int referencial = item ? item->data(0, Qt::UserRole).toInt() : 0;
    // Starting from a blank statement covers the case of no match: Referencial stays 0 and the
    // column settings become an empty list without a database read.
    FAtual = TSentencaSQL();
    for (const TSentencaSQL &s : FSentencas)
        if (s.Referencial == referencial)
            FAtual = s;
    MostrarSentenca();
    FCampos = FAtual.Referencial ? LerConfigCampos(AliasPadrao, FAtual.Referencial) : QList<TConfigCampo>();
    MostrarCampos();
    MostrarUsuarios();
}

void TF_SQL::MostrarSentenca()
{
    edDescricao->setText(FAtual.Descricao);
    cbModulo->setCurrentIndex(cbModulo->findData(FAtual.Modulo));
    cbUsuario->setCurrentIndex(cbUsuario->findData(FAtual.Usuario));
    edAplicacao->setText(FAtual.Aplicacao);
    // While browsing, the combo offers a blank entry and the stored key field, which avoids
    // reading the statement's columns on each selection. The full list is built during an edit by
    // AtualizarCamposChave.
    cbCampoChave->clear();
    cbCampoChave->addItem(QString());
    if (!FAtual.CampoChave.isEmpty())
        cbCampoChave->addItem(FAtual.CampoChave);
    cbCampoChave->setCurrentText(FAtual.CampoChave);
    mmSQL->setPlainText(FAtual.Relatorio);
    // Only its author or a supervisor changes a stored statement; anyone
    // may start a new one.
    const bool podeAlterar = FAtual.Referencial == 0 || PodeAlterarSentenca(FAtual);
    BT_Editar->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Editar));
    BT_Adicionar->setEnabled(podeAlterar);
    BT_Remover->setEnabled(podeAlterar);
}

// ---- Editing

void TF_SQL::DesenharEdicao()
{
    const bool editando = FCiclo.EmEdicao();
    BT_Novo->setVisible(!editando);
    BT_Editar->setVisible(!editando);
    BT_Editar->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Editar));
    BT_Copiar->setVisible(!editando);
    BT_Fechar->setVisible(!editando);
    BT_Salvar->setVisible(editando);
    BT_Cancelar->setVisible(editando);
    // The element type is spelled out because the editors are pointers to different classes, from
    // which a common type can't be deduced.
    for (QWidget *editor : std::initializer_list<QWidget *>{edDescricao, cbModulo, cbUsuario, edAplicacao, cbCampoChave, mmSQL})
        editor->setEnabled(editando);
    // During an edit just the Detalhes tab stays enabled, so the user can't pick another statement
    // or change users and columns halfway through.
    for (int aba = 0; aba < PageControl1->count(); ++aba)
        PageControl1->setTabEnabled(aba, !editando || aba == abaDetalhes);
}

void TF_SQL::ComecarEdicao()
{
    // The starting text is taken from the editor rather than from FAtual.Relatorio. The editor
    // normalises line endings, so comparing with the stored text could report a change nobody
    // typed.
    FSentencaSql = mmSQL->toPlainText();
    DesenharEdicao();
    PageControl1->setCurrentIndex(abaDetalhes);
}

void TF_SQL::BT_NovoClick()
{
    FSentencaSql.clear();
    ExecutarAcao(this, [this] { FCiclo.Novo(); }, QStringLiteral("Erro"));
}

void TF_SQL::BT_EditarClick()
{
    bool editou = false;
    ExecutarAcao(this, [&] { editou = FCiclo.Editar(); }, QStringLiteral("Erro"));
    // A false result with the cycle still browsing means the edit was refused, and the user is
    // told who may change the statement.
    if (!editou && FCiclo.Navegando())
        Dialogos().Mensagem(QStringLiteral("Aviso"),
                            QStringLiteral("Somente o autor da consulta ou um supervisor pode alterá-la."),
                            IDialogos::TIcone::Aviso);
}

// Rebuilds the key field choices from the columns of the SQL text being edited and keeps the
// current choice if that column still exists. Blank text leaves just the empty entry.
void TF_SQL::AtualizarCamposChave()
{
    const QString atual = cbCampoChave->currentText();
    cbCampoChave->clear();
    cbCampoChave->addItem(QString());
    if (!mmSQL->toPlainText().trimmed().isEmpty()) {
        ExecutarAcao(
            this,
            [this] {
                try {
                    // The columns are read in full before the first one is added, so a statement
                    // that fails leaves the combo with its empty entry alone.
                    for (const TColunaResultado &coluna : ColunasDaSentenca(FConexao, mmSQL->toPlainText()))
                        cbCampoChave->addItem(coluna.Nome);
                } catch (const EKoltErro &) {
                    // Any failure to read the columns means the statement is wrong.
                    throw ERecusa(QStringLiteral("Aviso"), QStringLiteral("Sentença SQL inválida !"));
                }
            },
            QString(), IDialogos::TIcone::Aviso);
    }
    // The match is exact and case-sensitive. With the entries "", "CODIGO" and "NOME", a previous
    // "NOME" gives index 2; a column that is gone gives -1 and falls back to the empty entry.
    const int achado = cbCampoChave->findText(atual);
    cbCampoChave->setCurrentIndex(achado > 0 ? achado : 0);
}

void TF_SQL::BT_SalvarClick()
{
    // A refused save keeps the statement in edit.
    ExecutarAcao(this, [this] { FCiclo.Salvar(); }, QStringLiteral("Erro"));
}

void TF_SQL::BT_CancelarClick()
{
    ExecutarAcao(this, [this] { FCiclo.Cancelar(); }, QStringLiteral("Erro"));
}

// Takes the text shown in the editor and closes with Accepted, the result Cria checks before using
// the text.
void TF_SQL::BT_CopiarClick()
{
    FSentencaSql = mmSQL->toPlainText();
    accept();
}

void TF_SQL::BT_FecharClick()
{
    FSentencaSql.clear();
    reject();
}

bool TF_SQL::eventFilter(QObject *objeto, QEvent *evento)
{
    // The event isn't consumed here: it goes on to the base class and the editor, which still has
    // to handle losing focus. Delete on a settings row is consumed, because it is fully handled by
    // the deletion.
    if (objeto == mmSQL && evento->type() == QEvent::FocusOut && FCiclo.EmEdicao())
        AtualizarCamposChave();
    if (objeto == tbCampos && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Delete && tbCampos->currentRow() >= 0) {
        ExcluirLinhaCampo(tbCampos->currentRow());
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TF_SQL::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    // Any resize opens all groups again, including those the user had collapsed.
    arvSentencas->expandAll();
}

void TF_SQL::AbaMudou(int indice)
{
    if (indice == abaUsuarios)
        MostrarUsuarios();
    // Opening the Personalizar tab brings the stored settings in line with the statement for
    // someone allowed to change it. Other users see the settings loaded when the statement was
    // selected.
    if (indice == abaPersonalizar && FCiclo.Navegando() && FAtual.Referencial && PodeAlterarSentenca(FAtual))
        SincronizarCampos();
}

// ---- Allowed users

void TF_SQL::MostrarUsuarios()
{
    QList<TUsuarioPermitido> usuarios;
    try {
        usuarios = LerPacoteUsuarios(FAtual.XmlUsuarios);
    } catch (const EKoltErro &) {
    }
    tbUsuarios->setRowCount(0);
    for (const TUsuarioPermitido &u : usuarios) {
        const int linha = tbUsuarios->rowCount();
        tbUsuarios->insertRow(linha);
        tbUsuarios->setItem(linha, 0, new QTableWidgetItem(QString::number(u.Id)));
        tbUsuarios->setItem(linha, 1, new QTableWidgetItem(u.Usuario));
        tbUsuarios->setItem(linha, 2, new QTableWidgetItem(u.NomeCompleto));
    }
}

// The database is written first, and the copies in memory change after that succeeds. On failure
// the table keeps showing the previous list.
void TF_SQL::SalvarUsuarios(const QList<TUsuarioPermitido> &usuarios)
{
    const QString pacote = PacoteUsuarios(usuarios);
    if (!ExecutarAcao(
            this, [&] { GravarUsuariosSentenca(AliasPadrao, FAtual.Referencial, pacote); }, QStringLiteral("Erro")))
        return;
    FAtual.XmlUsuarios = pacote;
    // The entry in FSentencas is updated too, because selecting the statement again copies from
    // there and would otherwise bring back the old users.
    for (TSentencaSQL &s : FSentencas)
        if (s.Referencial == FAtual.Referencial)
            s.XmlUsuarios = FAtual.XmlUsuarios;
    MostrarUsuarios();
}

void TF_SQL::BT_AdicionarClick()
{
    // The user search the program registers (IPesquisaUsuario); a code of
    // -1 means nothing was chosen.
    if (!FAtual.Referencial || !TFabrica<IPesquisaUsuario>::Registrada())
        return;
    const TInfoUsuario escolhido = TFabrica<IPesquisaUsuario>::Criar()->Executar();
    if (escolhido.codUsuario <= 0)
        return;
    QList<TUsuarioPermitido> usuarios = LerPacoteUsuarios(FAtual.XmlUsuarios);
    // Choosing someone already on the list ends here without writing anything.
    for (const TUsuarioPermitido &u : usuarios)
        if (u.Id == escolhido.codUsuario)
            return;
    usuarios.append({escolhido.codUsuario, escolhido.Usuario, escolhido.NomeCompleto});
    SalvarUsuarios(usuarios);
}

void TF_SQL::BT_RemoverClick()
{
    const int linha = tbUsuarios->currentRow();
    if (!FAtual.Referencial || linha < 0)
        return;
    // The row number is used as an index into the package: with users 7, 12 and 30, the second row
    // has index 1 and removes 12.
    QList<TUsuarioPermitido> usuarios = LerPacoteUsuarios(FAtual.XmlUsuarios);
    if (linha < usuarios.size())
        usuarios.removeAt(linha);
    SalvarUsuarios(usuarios);
}

// ---- Column settings

void TF_SQL::SincronizarCampos()
{
    ExecutarAcao(this, [this] {
        try {
            // This needs a saved statement in FAtual, since the settings are stored under its
            // Referencial. After a save, Gravar has already set it.
            SincronizarConfigCampos(AliasPadrao, FAtual.Referencial, FAtual.Relatorio);
        } catch (const EKoltErro &) {
            // The clerk gets the window's own wording of any failure.
            throw ERecusa(QStringLiteral("Erro"), QStringLiteral("Não foi possível completar a operação. Erro."));
        }
    });
    // The settings are read again even when synchronising failed, so the table shows what is
    // stored.
    FCampos = LerConfigCampos(AliasPadrao, FAtual.Referencial);
    MostrarCampos();
}

// Rebuilds the table from FCampos, one row per entry in the same order. GravarLinhaCampo and
// ExcluirLinhaCampo depend on that, using the row number as the index into FCampos.
void TF_SQL::MostrarCampos()
{
    FPreenchendo = true;
    // Shown to everyone, changed only by the statement's author or a supervisor.
    const bool podeAlterar = PodeAlterarSentenca(FAtual);
    const auto somenteLeitura = [podeAlterar](QTableWidgetItem *item) {
        if (!podeAlterar)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        return item;
    };
    tbCampos->setRowCount(0);
    for (const TConfigCampo &campo : FCampos) {
        const int linha = tbCampos->rowCount();
        tbCampos->insertRow(linha);
        auto *nome = new QTableWidgetItem(campo.Campo);
        nome->setFlags(nome->flags() & ~Qt::ItemIsEditable);
        tbCampos->setItem(linha, ccCampo, nome);
        tbCampos->setItem(linha, ccDescricao, somenteLeitura(new QTableWidgetItem(campo.Caption)));
        auto *exclusividade = new QComboBox(tbCampos);
        for (const TUsuarioPermitido &u : FUsuarios)
            exclusividade->addItem(u.Usuario, u.Id);
        // A code with no matching user leaves the combo without a selection, which
        // GravarLinhaCampo reads back as 0.
        exclusividade->setCurrentIndex(exclusividade->findData(campo.CodUsuario));
        tbCampos->setCellWidget(linha, ccExclusividade, exclusividade);
        auto *destacar = new QTableWidgetItem;
        // Set as data rather than text, so the cell keeps the value's own type and a numeric one
        // gets a numeric editor.
        destacar->setData(Qt::EditRole, campo.Preview);
        tbCampos->setItem(linha, ccDestacar, somenteLeitura(destacar));
        auto *grafico = new QComboBox(tbCampos);
        grafico->addItems(fsql_ItensGrafico());
        grafico->setCurrentIndex(campo.Grafico == QLatin1String("X") ? 0 : campo.Grafico == QLatin1String("Y") ? 1 : 2);
        tbCampos->setCellWidget(linha, ccGrafico, grafico);
        tbCampos->setItem(linha, ccMascara, somenteLeitura(new QTableWidgetItem(campo.Mascara)));
        for (QComboBox *combo : {exclusividade, grafico}) {
            combo->setEnabled(podeAlterar);
            connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] {
                if (FPreenchendo)
                    return;
                // The row is found from the combo that changed, by looking for it in both combo
                // columns at that moment, instead of relying on a row number remembered when the
                // row was built.
                for (int l = 0; l < tbCampos->rowCount(); ++l)
                    if (tbCampos->cellWidget(l, ccExclusividade) == combo || tbCampos->cellWidget(l, ccGrafico) == combo)
                        GravarLinhaCampo(l);
            });
        }
    }
    tbCampos->resizeColumnsToContents();
    // Room to type a caption.
    tbCampos->setColumnWidth(ccDescricao, std::max(tbCampos->columnWidth(ccDescricao), 220));
    lblQuant->setText(QStringLiteral("Quant: %1").arg(FCampos.size()));
    FPreenchendo = false;
}

// Saves one row as soon as a cell or combo in it changes. FCampos takes the new values after the
// write succeeds, so on failure it still holds the stored ones for the redraw.
void TF_SQL::GravarLinhaCampo(int linha)
{
    if (linha < 0 || linha >= FCampos.size())
        return;
    // Starting from the existing entry keeps its field name and whatever else the table doesn't
    // edit.
    TConfigCampo campo = FCampos.at(linha);
    campo.Caption = tbCampos->item(linha, ccDescricao)->text();
    campo.CodUsuario = static_cast<QComboBox *>(tbCampos->cellWidget(linha, ccExclusividade))->currentData().toInt();
    campo.Preview = tbCampos->item(linha, ccDestacar)->data(Qt::EditRole).toInt();
    // "X em Gráfico" gives "X" and "Y em Gráfico" gives "Y". The third label starts with a space,
    // so its first character is trimmed to an empty string.
    campo.Grafico = static_cast<QComboBox *>(tbCampos->cellWidget(linha, ccGrafico))->currentText().left(1).trimmed();
    campo.Mascara = tbCampos->item(linha, ccMascara)->text();
    if (ExecutarAcao(this, [&] { GravarConfigCampo(AliasPadrao, campo, FAtual.Relatorio); }, QStringLiteral("Erro")))
        FCampos[linha] = campo;
    else
        MostrarCampos();   // the row goes back to what is stored
}

// Asks for confirmation, deletes the setting from the database and then drops it from FCampos. A
// refusal or a failed deletion leaves list and table as they were, so their rows still correspond.
void TF_SQL::ExcluirLinhaCampo(int linha)
{
    if (linha < 0 || linha >= FCampos.size())
        return;
    if (!Dialogos().Pergunta(QStringLiteral("Confirmação"), QStringLiteral("Excluir registro?")))
        return;
    if (!ExecutarAcao(
            this, [&] { ExcluirConfigCampo(AliasPadrao, FAtual.Referencial, FCampos.at(linha).Campo); },
            QStringLiteral("Erro")))
        return;
    FCampos.removeAt(linha);
    MostrarCampos();
}

#include "moc_F_SQL.cpp"
