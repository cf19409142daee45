/*
 * Edits which users are allowed on table rows, in one of two modes that share a window and a user
 * picker. Abrir shows the page of a single row, where each addition or removal goes straight to
 * FRegistro. AbrirLote shows the page of a batch, where the buttons merely queue actions in FLote,
 * and ProcessarLote applies them after the dialog has been confirmed and closed. FAtualizar
 * carries the outcome of both modes back to the static methods. Each grid is a copy of its list in
 * the same order, redrawn after changes, so a row number doubles as an index into the list.
 */
#include "frmUsuariosXML.h"

#include "Dialogos.h"
#include "Excecoes.h"
#include "F_PesquisaUsuario.h"
#include "ImagensPadrao.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidget *usuxml_Grade(const QStringList &titulos, QWidget *pai)
{
    auto *grade = new QTableWidget(0, int(titulos.size()), pai);
    grade->setHorizontalHeaderLabels(titulos);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, because the remove buttons act on currentRow() alone.
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}

void usuxml_Linha(QTableWidget *grade, int linha, const QStringList &valores)
{
    // The row must already exist, so callers set the row count first. The grid owns each item and
    // deletes the one it replaces, which makes rewriting a filled row harmless.
    for (int coluna = 0; coluna < valores.size(); ++coluna)
        grade->setItem(linha, coluna, new QTableWidgetItem(valores.at(coluna)));
}

QPushButton *usuxml_Botao(int imagem, const QString &texto, const QString &dica, QWidget *pai)
{
    auto *botao = new QPushButton(IconePadrao(imagem), texto, pai);
    botao->setToolTip(dica);
    return botao;
}

} // namespace

// Both pages are built whatever the mode, so all the control pointers are set by the end.
// FRegistro only learns its table and key here; MostrarIndividual loads a row into it.
TfrmUsuariosXML::TfrmUsuariosXML(const QString &ATabela, const QString &ACampoId, QWidget *pai)
    : QDialog(pai),
      FRegistro(ATabela, ACampoId)
{
    setObjectName(QStringLiteral("frmUsuariosXML"));
    setWindowTitle(QStringLiteral("Usuários"));
    pgcUsuarios = new QTabWidget(this);
    pgcUsuarios->addTab(CriarIndividual(), QStringLiteral("Individual"));
    pgcUsuarios->addTab(CriarLote(), QStringLiteral("Lote"));
    // The mode is picked in code by MostrarIndividual or MostrarLote, so the tabs are not offered
    // to the clerk.
    pgcUsuarios->tabBar()->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcUsuarios);
    resize(620, 380);
}

QWidget *TfrmUsuariosXML::CriarIndividual()
{
    // Created without a parent; addTab in the constructor hands it to the tab widget.
    auto *pagina = new QWidget;
    grdUsuarios = usuxml_Grade({QStringLiteral("Código"), QStringLiteral("Usuário"), QStringLiteral("Nome Completo")},
                               pagina);
    btnAdicionar = usuxml_Botao(35, QStringLiteral("&Adicionar"), QString(), pagina);
    btnRemover = usuxml_Botao(22, QStringLiteral("&Remover"), QString(), pagina);
    btnFechar = usuxml_Botao(24, QStringLiteral("&Fechar"), QString(), pagina);
    connect(btnAdicionar, &QPushButton::clicked, this, &TfrmUsuariosXML::btnAdicionarClick);
    connect(btnRemover, &QPushButton::clicked, this, &TfrmUsuariosXML::btnRemoverClick);
    // Closing counts as a reject, yet it undoes nothing: the changes of this page are already
    // written, and Abrir looks at FAtualizar instead of the dialog's result.
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnAdicionar);
    botoes->addWidget(btnRemover);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(grdUsuarios);
    layout->addLayout(botoes);
    return pagina;
}

QWidget *TfrmUsuariosXML::CriarLote()
{
    auto *pagina = new QWidget;
    grdLote = usuxml_Grade({QStringLiteral("Ação"), QStringLiteral("Código"), QStringLiteral("Usuário"),
                            QStringLiteral("Nome Completo")},
                           pagina);
    btnLoteAdicionar = usuxml_Botao(35, QStringLiteral("&Adicionar"),
                                    QStringLiteral("Adicionar usuário aos registros selecionados"), pagina);
    btnLoteExcluir = usuxml_Botao(22, QStringLiteral("E&xcluir"),
                                  QStringLiteral("Excluir usuário dos registros selecionados"), pagina);
    btnLoteRemover = usuxml_Botao(10, QStringLiteral("&Remover"),
                                  QStringLiteral("Remover os usuários adicionados na listagem"), pagina);
    btnLimpar = usuxml_Botao(6, QStringLiteral("&Limpar"),
                             QStringLiteral("Limpa todos os usuários dos registros selecionados"), pagina);
    btnConfirmar = usuxml_Botao(11, QStringLiteral("&Confirmar"), QString(), pagina);
    btnCancelar = usuxml_Botao(10, QStringLiteral("Canc&elar"), QString(), pagina);
    connect(btnLoteAdicionar, &QPushButton::clicked, this, &TfrmUsuariosXML::btnLoteAdicionarClick);
    connect(btnLoteExcluir, &QPushButton::clicked, this, &TfrmUsuariosXML::btnLoteExcluirClick);
    connect(btnLoteRemover, &QPushButton::clicked, this, &TfrmUsuariosXML::btnLoteRemoverClick);
    connect(btnLimpar, &QPushButton::clicked, this, &TfrmUsuariosXML::btnLimparClick);
    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmUsuariosXML::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto *botoes = new QHBoxLayout;
    // The four buttons that change the batch stand on the left, apart from the two that end the
    // dialog.
    for (QPushButton *b : {btnLoteAdicionar, btnLoteExcluir, btnLoteRemover, btnLimpar})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(grdLote);
    layout->addLayout(botoes);
    return pagina;
}

bool TfrmUsuariosXML::Abrir(int AId, const QString &ATabela, const QString &ACampoId)
{
    TfrmUsuariosXML dialogo(ATabela, ACampoId, QApplication::activeWindow());
    dialogo.MostrarIndividual(AId);
    dialogo.exec();
    // True as soon as one addition or removal succeeded, however the window was closed.
    return dialogo.Atualizar();
}

bool TfrmUsuariosXML::AbrirLote(const QStringList &AIds, const QString &ATabela, const QString &ACampoId)
{
    TfrmUsuariosXML dialogo(ATabela, ACampoId, QApplication::activeWindow());
    dialogo.MostrarLote();
    dialogo.exec();
    // On the batch page FAtualizar is set by "&Confirmar" alone, so a cancel ends here and the
    // queued actions vanish with the dialog. A confirmed but empty batch ends here too, and the
    // rows stay untouched.
    if (!dialogo.Atualizar() || dialogo.Lote().Vazio())
        return false;
    // The batch dialog loads no row itself; its FRegistro serves here to tell ProcessarLote which
    // table and key to work on.
    ProcessarLote(dialogo.FRegistro, AIds, dialogo.Lote());
    return true;
}

void TfrmUsuariosXML::MostrarIndividual(int AId)
{
    // The page numbers follow the order of the addTab calls in the constructor: 0 is the single
    // row, 1 the batch.
    pgcUsuarios->setCurrentIndex(0);
    FRegistro.Carregar(AId);
    ListarUsuarios();
}

void TfrmUsuariosXML::MostrarLote()
{
    pgcUsuarios->setCurrentIndex(1);
    ListarLote();
}

void TfrmUsuariosXML::ListarUsuarios()
{
    const QList<TUsuarioPermitido> &usuarios = FRegistro.Usuarios();
    // Shrinking the count drops the surplus rows, and the loop overwrites the rest, so no explicit
    // clearing is needed.
    grdUsuarios->setRowCount(int(usuarios.size()));
    for (int i = 0; i < usuarios.size(); ++i)
        usuxml_Linha(grdUsuarios, i,
                     {QString::number(usuarios.at(i).Id), usuarios.at(i).Usuario, usuarios.at(i).NomeCompleto});
}

void TfrmUsuariosXML::ListarLote()
{
    const QList<TAcaoLote> &acoes = FLote.Acoes();
    // The rows keep the order of FLote.Acoes(), which btnLoteRemoverClick relies on to find the
    // action by its row.
    grdLote->setRowCount(int(acoes.size()));
    for (int i = 0; i < acoes.size(); ++i) {
        const TAcaoLote &a = acoes.at(i);
        usuxml_Linha(grdLote, i,
                     {a.DsAcao, QString::number(a.Usuario.Id), a.Usuario.Usuario, a.Usuario.NomeCompleto});
    }
}

bool TfrmUsuariosXML::EscolherUsuario(TUsuarioPermitido &usuario) const
{
    // The registered user picker (IPesquisaUsuario), the access module's
    // search window when none is; a code of 0 or less means nothing chosen.
    const TInfoUsuario escolhido = TFabrica<IPesquisaUsuario>::Registrada()
                                       ? TFabrica<IPesquisaUsuario>::Criar()->Executar()
                                       : TF_PesquisaUsuario::retornaUsuario(QString());
    if (escolhido.codUsuario <= 0)
        return false;
    // The caller's user is written only on this path; after a false it still holds what it held
    // before.
    usuario = {escolhido.codUsuario, escolhido.Usuario, escolhido.NomeCompleto};
    return true;
}

void TfrmUsuariosXML::btnAdicionarClick()
{
    TUsuarioPermitido usuario;
    if (!EscolherUsuario(usuario))
        return;
    // The flag is raised but not lowered, so a later refused addition does not hide an earlier
    // change from the caller of Abrir.
    if (FRegistro.Adicionar(usuario))
        FAtualizar = true;
    ListarUsuarios();
}

void TfrmUsuariosXML::btnRemoverClick()
{
    // currentRow() is -1 when no row is current, as in an empty list.
    const int linha = grdUsuarios->currentRow();
    if (linha < 0 || linha >= FRegistro.Usuarios().size())
        return;
    // The row leads to the user through the shared order: row 2 is the third user of the list, and
    // it is that user's Id that gets removed.
    if (FRegistro.Remover(FRegistro.Usuarios().at(linha).Id))
        FAtualizar = true;
    ListarUsuarios();
}

void TfrmUsuariosXML::AdicionarAoLote(TAcaoUsuario acao)
{
    TUsuarioPermitido usuario;
    // The order matters: a cancelled picker leaves the user empty, and the && keeps it out of the
    // batch. The grid is redrawn only when the batch took the action.
    if (EscolherUsuario(usuario) && FLote.Adicionar(usuario, acao))
        ListarLote();
}

void TfrmUsuariosXML::btnLoteAdicionarClick()
{
    AdicionarAoLote(TAcaoUsuario::Adicionar);
}

void TfrmUsuariosXML::btnLoteExcluirClick()
{
    // "E&xcluir" queues an action that takes the user away from the selected records; "&Remover"
    // below drops a queued action from the batch and touches no record.
    AdicionarAoLote(TAcaoUsuario::Remover);
}

void TfrmUsuariosXML::btnLoteRemoverClick()
{
    // The current row is the action's position in FLote.Acoes().
    FLote.Remover(grdLote->currentRow());
    ListarLote();
}

void TfrmUsuariosXML::btnLimparClick()
{
    const QString titulo = QStringLiteral("Limpar Usuários");
    // A batch takes a single clearing, so a second request is turned down before the clerk is
    // asked to confirm anything.
    if (FLote.TemLimpeza()) {
        Dialogos().Mensagem(titulo, QStringLiteral("Não é possível adicionar mais de uma ação de limpeza."),
                            IDialogos::TIcone::Informacao);
        return;
    }
    if (!Dialogos().Pergunta(titulo, QStringLiteral("Essa ação pode tornar os dados disponíveis para todos os "
                                                    "usuários. Deseja realmente continuar?")))
        return;
    // Nothing is cleared yet: the clearing waits in the batch like the other actions and can still
    // be dropped or cancelled.
    FLote.AdicionarLimpeza();
    ListarLote();
}

void TfrmUsuariosXML::btnConfirmarClick()
{
    // Set before the dialog ends, since AbrirLote reads it right after exec() returns.
    FAtualizar = true;
    accept();
}
