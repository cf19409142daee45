/*
 * Shows a user's notes as a tree grouped by GRUPO, with the description below, and edits them in a
 * side panel. Dados holds the users and the notes; choosing a user in the grid makes Dados select
 * him and MontarNotas rebuild the tree, while choosing a note moves Dados->Notas and shows its
 * description. The description box serves both browsing and editing, so MostrarDescricao leaves it
 * alone during an edit. The base class drives the edit through IniciarInsercao or IniciarEdicao,
 * GravarRegistro, and then RegistroGravado or EdicaoCancelada.
 */
#include "F_Follow_Up.h"

#include "AcaoJanela.h"
#include "ConfAcessos.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data holding a note's row in Dados->Notas. Group headings never get it, which is how
// NotaEscolhida tells them from notes.
const int followf_PapelLinha = Qt::UserRole + 1;

// The user may pick a known text or type a new one of up to 20 characters. NoInsert keeps Enter
// from adding the typed text to the list, which CarregarEscolhas fills from Dados.
QComboBox *followf_Escolha(QWidget *pai)
{
    auto *escolha = new QComboBox(pai);
    escolha->setEditable(true);
    escolha->setInsertPolicy(QComboBox::NoInsert);
    escolha->lineEdit()->setMaxLength(20);
    return escolha;
}

} // namespace

TF_Follow_Up::TF_Follow_Up(QWidget *pai)
    : TfrmCicloCadastro(QStringLiteral("Follow-Up"), pai)
{
    setObjectName(QStringLiteral("F_Follow_Up"));
    AutoSaveGridSettings = false;
    resize(760, 480);

    Dados = new TFollowUp(ConfAcessos1().ConferirChave(QStringLiteral("UVE_GERI_FOLLOW")), this);

    grdUsuarios = new TGradeKolt;
    grdUsuarios->setObjectName(QStringLiteral("grdUsuarios"));
    arvNotas = new QTreeWidget;
    arvNotas->setObjectName(QStringLiteral("arvNotas"));
    arvNotas->setHeaderLabels({QStringLiteral("Assunto"), QStringLiteral("Remetente"), QStringLiteral("Alarme")});
    arvNotas->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lblDescricao = new QLabel(QStringLiteral("Descrição do Follow-Up"));
    memDescricao = new QPlainTextEdit;
    memDescricao->setReadOnly(true);

    pnlEdicao = new QWidget;
    auto *painel = new QVBoxLayout(pnlEdicao);
    cbGrupo = followf_Escolha(pnlEdicao);
    cbAssunto = followf_Escolha(pnlEdicao);
    chkAlarme = new QCheckBox(QStringLiteral("Acionar Alarme"), pnlEdicao);
    auto *rotuloGrupo = new QLabel(QStringLiteral("&Grupo de Assuntos"), pnlEdicao);
    rotuloGrupo->setBuddy(cbGrupo);
    auto *rotuloAssunto = new QLabel(QStringLiteral("&Assunto"), pnlEdicao);
    rotuloAssunto->setBuddy(cbAssunto);
    painel->addWidget(rotuloGrupo);
    painel->addWidget(cbGrupo);
    painel->addWidget(rotuloAssunto);
    painel->addWidget(cbAssunto);
    painel->addWidget(chkAlarme);
    painel->addStretch();

    auto *notas = new QWidget;
    auto *colunaNotas = new QVBoxLayout(notas);
    colunaNotas->setContentsMargins(0, 0, 0, 0);
    colunaNotas->addWidget(arvNotas, 3);
    colunaNotas->addWidget(lblDescricao);
    colunaNotas->addWidget(memDescricao, 2);

    auto *divisor = new QSplitter(this);
    divisor->addWidget(grdUsuarios);
    divisor->addWidget(notas);
    divisor->addWidget(pnlEdicao);
    divisor->setStretchFactor(1, 1);
    divisor->setSizes({180, 420, 160});

    auto *botoes = new QHBoxLayout;
    const auto botao = [&](const QString &texto) {
        auto *b = new QPushButton(texto, this);
        // In a dialog, Enter would otherwise press an auto-default button while the user is still
        // filling in the fields.
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    btnNovo = botao(QStringLiteral("&Novo"));
    btnEditar = botao(QStringLiteral("E&ditar"));
    btnExcluir = botao(QStringLiteral("&Excluir"));
    botoes->addStretch();
    btnSalvar = botao(QStringLiteral("&Salvar"));
    btnCancelar = botao(QStringLiteral("&Cancelar"));
    btnFechar = botao(QStringLiteral("&Fechar"));
    connect(btnEditar, &QPushButton::clicked, this, &TF_Follow_Up::btnEditarClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TF_Follow_Up::btnExcluirClick);
    ImgBotao(btnNovo, 35);
    ImgBotao(btnEditar, 20);
    ImgBotao(btnExcluir, 22);
    ImgBotao(btnFechar, 24);
    ImgBotao(btnSalvar, 42);
    ImgBotao(btnCancelar, 10);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(divisor);
    layout->addLayout(botoes);

    // Opening: the users' list only for a manager; the current user chosen.
    Dados->Abrir();
    // The model is set before the connections below, because setModel gives the view a new
    // selection model and a connection to the earlier one would be lost.
    grdUsuarios->setModel(Dados->Usuarios);
    grdUsuarios->horizontalHeader()->setStretchLastSection(true);
    grdUsuarios->setVisible(Dados->Gerente());
    // Marked before currentRowChanged is connected, so that this first selection does not run
    // UsuarioMudou and select again the user Dados has already chosen.
    MarcarUsuarioNaGrade();
    connect(grdUsuarios->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TF_Follow_Up::UsuarioMudou);
    connect(arvNotas, &QTreeWidget::currentItemChanged, this, &TF_Follow_Up::NotaEscolhida);

    setWindowTitle(Dados->Titulo());
    MontarNotas();

    // Everyone keeps his own notes; the edit and delete buttons are offered
    // while browsing and tell themselves when there is no note.
    Ciclo().DefinirGerencia(true);
    // btnEditarClick goes on to CicloEditar, so the standard edit action gets the same rule as the
    // button's own EditarNota: browsing is enough, with or without a note.
    Ciclo().DefinirAcao(TAcaoCadastro::Editar, [](const TSituacaoCadastro &s) { return s.Navegando(); });
    Ciclo().DefinirAcao(QStringLiteral("EditarNota"), [](const TSituacaoCadastro &s) { return s.Navegando(); });
    Ciclo().DefinirAcao(QStringLiteral("ExcluirNota"), [](const TSituacaoCadastro &s) { return s.Navegando(); });
    // Edit and delete are passed as null because their clicks go to btnEditarClick and
    // btnExcluirClick, which check for a note first. They are linked below as extra actions just
    // to follow the cycle's state.
    LigarBotoesPadrao(btnNovo, nullptr, nullptr, btnSalvar, btnCancelar, btnFechar);
    DefinirVisibilidade(btnSalvar, TVisivel::Sempre);
    DefinirVisibilidade(btnCancelar, TVisivel::Sempre);
    LigarBotao(btnEditar, QStringLiteral("EditarNota"));
    LigarBotao(btnExcluir, QStringLiteral("ExcluirNota"), TVisivel::Navegando);
    AtualizarBotoes();
}

void TF_Follow_Up::EstadoMudou()
{
    // While a note is edited the users and the tree are locked, so that the current row of Dados
    // cannot change under the edit. The side panel shows up and the description becomes writable
    // for the same period.
    const bool navegando = Navegando();
    grdUsuarios->setEnabled(navegando);
    arvNotas->setEnabled(navegando);
    pnlEdicao->setVisible(!navegando);
    memDescricao->setReadOnly(navegando);
    lblDescricao->setText(navegando ? QStringLiteral("Descrição do Follow-Up") : QStringLiteral("Descrição"));
}

void TF_Follow_Up::MontarNotas()
{
    TConjuntoDados *notas = Dados->Notas;
    const int atual = notas->Linha();
    // clear and setCurrentItem would otherwise emit currentItemChanged and run NotaEscolhida,
    // moving the data set halfway through the rebuild. As the signal is held back,
    // MostrarDescricao is called by hand at the end.
    QSignalBlocker bloqueio(arvNotas);
    arvNotas->clear();
    QHash<QString, QTreeWidgetItem *> grupos;
    QTreeWidgetItem *escolhido = nullptr;
    for (int linha = 0; linha < notas->Quantidade(); ++linha) {
        const QString grupo = notas->index(linha, notas->IndiceCampo(QStringLiteral("GRUPO"))).data().toString().trimmed();
        // The reference is to the hash's own entry, which starts null for a new group, so the
        // heading created below is stored there. Rows of groups A, B, A give two headings, in
        // order of first appearance, and the third note goes under the first heading.
        QTreeWidgetItem *&pai = grupos[grupo];
        if (!pai) {
            pai = new QTreeWidgetItem(arvNotas, {grupo});
            pai->setFirstColumnSpanned(true);
            QFont fonte = pai->font(0);
            fonte.setBold(true);
            pai->setFont(0, fonte);
        }
        const auto valor = [&](const char *campo) {
            return notas->index(linha, notas->IndiceCampo(QString::fromLatin1(campo))).data().toString().trimmed();
        };
        auto *item = new QTreeWidgetItem(pai, {valor("ASSUNTO"), valor("NOME_REMETENTE"), valor("ALARME_TEXTO")});
        // A note's place in the tree differs from its row in the set, so the row number travels
        // with the item. It holds until the notes are read again, when the tree has to be rebuilt.
        item->setData(0, followf_PapelLinha, linha);
        if (linha == atual)
            escolhido = item;
    }
    arvNotas->expandAll();
    if (escolhido)
        arvNotas->setCurrentItem(escolhido);
    MostrarDescricao();
}

void TF_Follow_Up::MarcarUsuarioNaGrade()
{
    // The grid shows the users through its sorting layer: find the row of
    // the selected user there, on the first visible column.
    const int linha = Dados->Usuarios->Linha();
    const QAbstractItemModel *modelo = grdUsuarios->model();
    if (linha < 0 || !modelo)
        return;
    // Stops at the last column even if that one is hidden too. With columns 0 and 1 hidden out of
    // 3, coluna ends at 2.
    int coluna = 0;
    while (coluna < modelo->columnCount() - 1 && grdUsuarios->isColumnHidden(coluna))
        ++coluna;
    for (int i = 0; i < modelo->rowCount(); ++i) {
        const QModelIndex candidato = modelo->index(i, coluna);
        if (grdUsuarios->IndiceOrigem(candidato).row() == linha) {
            grdUsuarios->setCurrentIndex(candidato);
            return;
        }
    }
}

void TF_Follow_Up::UsuarioMudou()
{
    const QModelIndex atual = grdUsuarios->currentIndex();
    if (!atual.isValid())
        return;
    // The grid's line is translated to the row of Dados->Usuarios, since sorting the grid makes
    // the two differ; the user's code is then read from that row.
    const int linha = grdUsuarios->IndiceOrigem(atual).row();
    const int codigo = Dados->Usuarios->index(linha, Dados->Usuarios->IndiceCampo(QStringLiteral("CODIGO_USUARIO")))
                           .data(Qt::EditRole)
                           .toInt();
    ExecutarAcao(this, [&] {
        Dados->SelecionarUsuario(codigo);
    });
    // The tree is rebuilt after the attempt to change user, so it follows whatever notes Dados
    // holds by then.
    MontarNotas();
}

void TF_Follow_Up::NotaEscolhida()
{
    QTreeWidgetItem *item = arvNotas->currentItem();
    // On a group heading the data set stays on the note it had, and the description shown is still
    // that note's.
    if (item && item->data(0, followf_PapelLinha).isValid())
        Dados->Notas->IrPara(item->data(0, followf_PapelLinha).toInt());
    MostrarDescricao();
}

void TF_Follow_Up::MostrarDescricao()
{
    if (Navegando())
        memDescricao->setPlainText(Dados->Atual().Descricao);
}

void TF_Follow_Up::LimparEditores()
{
    cbGrupo->setEditText(QString());
    cbAssunto->setEditText(QString());
    chkAlarme->setChecked(false);
}

void TF_Follow_Up::CarregarEscolhas()
{
    // Filling an empty combo makes its first item current and puts its text in the edit. Callers
    // therefore set or clear the edit texts after this, not before.
    cbGrupo->clear();
    cbGrupo->addItems(Dados->Grupos);
    cbAssunto->clear();
    cbAssunto->addItems(Dados->Assuntos);
}

// ---- The cycle's steps

void TF_Follow_Up::IniciarInsercao()
{
    novo = true;
    CarregarEscolhas();
    LimparEditores();
    memDescricao->clear();
    // LimparEditores has just unticked the alarm; a new note starts with it on.
    chkAlarme->setChecked(true);
    cbGrupo->setFocus();
}

void TF_Follow_Up::btnEditarClick()
{
    // Becomes true just if VerificarEdicao returns without throwing, so a refusal never reaches
    // CicloEditar.
    bool pode = false;
    ExecutarAcao(this, [&] {
        Dados->VerificarEdicao();
        pode = true;
    }, QString(), IDialogos::TIcone::Informacao);
    if (pode)
        CicloEditar();
}

void TF_Follow_Up::IniciarEdicao()
{
    // Handed to Dados->Salvar later, to tell a changed note from a new one.
    novo = false;
    const TNotaFollowUp nota = Dados->Atual();
    CarregarEscolhas();
    cbGrupo->setEditText(nota.Grupo);
    cbAssunto->setEditText(nota.Assunto);
    chkAlarme->setChecked(nota.Alarme);
    memDescricao->setPlainText(nota.Descricao);
}

void TF_Follow_Up::GravarRegistro(TOperacao)
{
    TNotaFollowUp nota;
    nota.Grupo = cbGrupo->currentText();
    nota.Assunto = cbAssunto->currentText();
    nota.Descricao = memDescricao->toPlainText();
    nota.Alarme = chkAlarme->isChecked();
    QString faltando;
    // Salvar names the empty field in faltando. GRUPO sends the focus to the group, another name
    // to the subject, and an empty string leaves it where it is.
    const auto focarFaltando = [&] {
        if (!faltando.isEmpty())
            (faltando == QStringLiteral("GRUPO") ? cbGrupo : cbAssunto)->setFocus();
    };
    try {
        // A refusal comes either as false or as an EKoltErro. Both end in EAbortado, so that the
        // base class sees the step fail in one way.
        if (!Dados->Salvar(nota, novo, &faltando)) {
            focarFaltando();
            throw EAbortado(QStringLiteral("assunto recusado ao salvar"));
        }
    } catch (const EAbortado &) {
        // Takes the exception thrown just above out of the try unchanged, ahead of the handler
        // that shows a message.
        throw;
    } catch (const EKoltErro &erro) {
        // Nothing was saved: the clerk keeps what he typed and may cancel;
        // a field left empty is a warning and gets the focus.
        Dialogos().Mensagem(QStringLiteral("Salvar Assunto"), erro.Mensagem(),
                            faltando.isEmpty() ? IDialogos::TIcone::Erro : IDialogos::TIcone::Aviso);
        focarFaltando();
        throw EAbortado(QStringLiteral("assunto recusado ao salvar"));
    }
}

void TF_Follow_Up::RegistroGravado()
{
    LimparEditores();
    MontarNotas();
}

void TF_Follow_Up::EdicaoCancelada()
{
    LimparEditores();
    // Emptied first so that the abandoned text goes away even if the cycle is not yet browsing,
    // when MostrarDescricao writes nothing.
    memDescricao->clear();
    MostrarDescricao();
    // The users' grid is hidden from those who are not managers, and a hidden widget cannot take
    // the focus.
    if (grdUsuarios->isVisible())
        grdUsuarios->setFocus();
}

void TF_Follow_Up::btnExcluirClick()
{
    // The subject is fetched before the question, so an exception from AssuntoAExcluir skips both
    // the question and the deletion. The tree is rebuilt in either case, also after a refusal.
    ExecutarAcao(nullptr, [&] {
        const QString assunto = Dados->AssuntoAExcluir();
        if (Dialogos().Pergunta(QStringLiteral("Exclusão de Assunto"),
                                QStringLiteral("Deseja realmente excluir o assunto ") + assunto + u'?'))
            Dados->Excluir();
    }, QStringLiteral("Exclusão de Assunto"), IDialogos::TIcone::Informacao);
    MontarNotas();
}

#include "moc_F_Follow_Up.cpp"
