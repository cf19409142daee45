/*
 * Edits which parameters belong to each tag of the current module, holding the changes in FEdicao
 * until they are confirmed. The tag list and the tag's parameter list are only views: a change
 * goes to FEdicao first and the affected list is then refilled from it. Confirming settles the
 * tags left without parameters, commits the edit and sets FOK. Cancelling and the close box both
 * pass through reject(), which asks before the changes are dropped.
 */
#include "frmParametrosTags.h"

#include "AcaoJanela.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "ImagensPadrao.h"
#include "Info.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Letters or digits, as many as the tag column leaves after the "_".
QString ptags_Mascara()
{
    // One mask character per position allowed: a TamanhoNome of 3 would give "aaa;0; ".
    return QString(TEdicaoTags::TamanhoNome, u'a') + QStringLiteral(";0; ");
}

const QString ptags_TituloNova = QStringLiteral("Nova Tag");

} // namespace

TfrmParametrosTags::TfrmParametrosTags(QWidget *pai)
    : QDialog(pai)
    , FEdicao(Info.Modulo)
{
    setObjectName(QStringLiteral("frmParametrosTags"));
    setWindowTitle(QStringLiteral("Tags de Parâmetros"));
    resize(560, 460);

    lstTags = new QListWidget(this);
    lstDisponiveis = new QListWidget(this);
    lstDaTag = new QListWidget(this);
    btnNovaTag = new QPushButton(QStringLiteral("&Nova Tag"), this);
    btnAdicionar = new QPushButton(QStringLiteral(">"), this);
    btnAdicionar->setToolTip(QStringLiteral("Adicionar o parâmetro à tag"));
    btnRemover = new QPushButton(QStringLiteral("<"), this);
    btnRemover->setToolTip(QStringLiteral("Remover o parâmetro da tag"));
    btnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    btnCancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    ImgBotao(btnNovaTag, 35);
    ImgBotao(btnConfirmar, 42);
    ImgBotao(btnCancelar, 10);

    auto *grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Tags"), this), 0, 0);
    grade->addWidget(btnNovaTag, 0, 2, Qt::AlignRight);
    grade->addWidget(lstTags, 1, 0, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Parâmetros Disponíveis"), this), 2, 0);
    grade->addWidget(new QLabel(QStringLiteral("Parâmetros da Tag"), this), 2, 2);
    grade->addWidget(lstDisponiveis, 3, 0);
    auto *setas = new QVBoxLayout;
    setas->addStretch();
    setas->addWidget(btnAdicionar);
    setas->addWidget(btnRemover);
    setas->addStretch();
    grade->addLayout(setas, 3, 1);
    grade->addWidget(lstDaTag, 3, 2);
    grade->setRowStretch(1, 1);
    grade->setRowStretch(3, 2);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grade, 1);
    layout->addLayout(botoes);

    connect(btnNovaTag, &QPushButton::clicked, this, &TfrmParametrosTags::btnNovaTagClick);
    connect(btnAdicionar, &QPushButton::clicked, this, &TfrmParametrosTags::btnAdicionarClick);
    connect(btnRemover, &QPushButton::clicked, this, &TfrmParametrosTags::btnRemoverClick);
    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmParametrosTags::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmParametrosTags::reject);
    // Activating an item, by double click or Enter depending on the platform, does the same as the
    // arrow button beside its list.
    connect(lstDisponiveis, &QListWidget::itemActivated, this, &TfrmParametrosTags::btnAdicionarClick);
    connect(lstDaTag, &QListWidget::itemActivated, this, &TfrmParametrosTags::btnRemoverClick);
    connect(lstTags, &QListWidget::currentRowChanged, this, &TfrmParametrosTags::MostrarParametrosDaTag);

    // Filled once and never reduced: adding a parameter to a tag leaves it here, so it can be
    // given to other tags as well.
    lstDisponiveis->addItems(TEdicaoTags::ParametrosDisponiveis(Info.Modulo, Info.SysAdmin));
    if (lstDisponiveis->count() > 0)
        lstDisponiveis->setCurrentRow(0);
    // The edit is loaded before the first fill, which reads its tags. The empty name makes the
    // first tag current.
    FEdicao.Carregar();
    PreencherTags(QString());
}

bool TfrmParametrosTags::ControleTags(QWidget *pai)
{
    TfrmParametrosTags janela(pai);
    janela.exec();
    return janela.OK();
}

// Gives an empty text when no tag is current. Callers pass it on as it is and leave that case to
// FEdicao.
QString TfrmParametrosTags::TagAtual() const
{
    return lstTags->currentItem() ? lstTags->currentItem()->text() : QString();
}

// The tag list, sorted by name, with atual (or the first) current.
void TfrmParametrosTags::PreencherTags(const QString &atual)
{
    QStringList nomes;
    for (const auto &t : FEdicao.Tags())
        nomes.append(t.Tag);
    nomes.sort(Qt::CaseInsensitive);
    lstTags->clear();
    lstTags->addItems(nomes);
    // In the sorted list _A, _B, _C, asking for _B gives row 1. A name not found gives -1, which
    // qMax turns into row 0, and an empty list selects nothing.
    const int linha = atual.isEmpty() ? 0 : int(nomes.indexOf(atual));
    lstTags->setCurrentRow(nomes.isEmpty() ? -1 : qMax(0, linha));
    // The row signal does not fire when the current row stays the same, as when an empty list is
    // filled with nothing, so the parameters are refilled here in any case.
    MostrarParametrosDaTag();
}

void TfrmParametrosTags::MostrarParametrosDaTag()
{
    lstDaTag->clear();
    lstDaTag->addItems(FEdicao.ParametrosDaTag(TagAtual()));
    // A current row is set after each refill, so several parameters can be removed one after
    // another without selecting again.
    if (lstDaTag->count() > 0)
        lstDaTag->setCurrentRow(0);
}

void TfrmParametrosTags::btnNovaTagClick()
{
    // Cancelling the question and entering only blanks both end quietly, with no tag created.
    QString nome;
    if (!Dialogos().InputMask(ptags_TituloNova, QStringLiteral("Insira o nome da nova tag:"), ptags_Mascara(), nome)
        || nome.trimmed().isEmpty())
        return;
    switch (FEdicao.NovaTag(nome)) {
    case TEdicaoTags::TNovaTag::JaExiste:
        Dialogos().Mensagem(ptags_TituloNova, QStringLiteral("Já existe tag com esse nome no módulo!"),
                            IDialogos::TIcone::Aviso);
        return;
    case TEdicaoTags::TNovaTag::NomeInvalido:
        Dialogos().Mensagem(ptags_TituloNova,
                            QStringLiteral("O nome da tag deve ter até %1 letras ou números!").arg(TEdicaoTags::TamanhoNome),
                            IDialogos::TIcone::Aviso);
        return;
    case TEdicaoTags::TNovaTag::Criada:
        // Tags are listed with a leading "_", so the name typed as "AB " has to be looked up as
        // "_AB" for the new tag to become current.
        PreencherTags(u'_' + nome.trimmed());
        return;
    }
}

void TfrmParametrosTags::btnAdicionarClick()
{
    if (!lstDisponiveis->currentItem())
        return;
    // This method tests only for a chosen parameter; whether there is a tag, and whether it
    // already has the parameter, is answered by FEdicao.
    switch (FEdicao.Adicionar(TagAtual(), lstDisponiveis->currentItem()->text())) {
    case TEdicaoTags::TInclusao::SemTag:
        Dialogos().Mensagem(QStringLiteral("Nenhuma tag selecionada!"), QStringLiteral("Crie uma nova tag para prosseguir"),
                            IDialogos::TIcone::Aviso);
        return;
    case TEdicaoTags::TInclusao::JaTem:
        Dialogos().Mensagem(QStringLiteral("Adicionar Parâmetro"), QStringLiteral("Parâmetro já está com essa tag!"),
                            IDialogos::TIcone::Aviso);
        return;
    case TEdicaoTags::TInclusao::Incluido:
        // The set of tags has not changed, so the tag list and its current row are left alone.
        MostrarParametrosDaTag();
        return;
    }
}

void TfrmParametrosTags::btnRemoverClick()
{
    if (lstDaTag->count() == 0 || !lstDaTag->currentItem()) {
        Dialogos().Mensagem(QStringLiteral("Remover Parâmetro"), QStringLiteral("Hão há parâmetros para remover!"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    // The item's text is read before the refill, because clearing the list deletes its items.
    FEdicao.Remover(TagAtual(), lstDaTag->currentItem()->text());
    MostrarParametrosDaTag();
}

// Goes through the tags without parameters first. A new one is announced and goes into ignoradas;
// one that already existed goes there only if the user refuses its removal. With a new _A and an
// old _B whose removal is accepted, ignoradas holds just _A.
void TfrmParametrosTags::btnConfirmarClick()
{
    const QString titulo = QStringLiteral("Remover Tag sem Parâmetros");
    QStringList ignoradas;
    for (const auto &t : FEdicao.TagsSemParametros()) {
        if (t.Status == TEdicaoTags::TStatus::Nova) {
            Dialogos().Mensagem(titulo, QStringLiteral("A tag %1 não será criada, pois não tem parâmetros!").arg(t.Tag),
                                IDialogos::TIcone::Pergunta);
            ignoradas.append(t.Tag);
        } else if (!Dialogos().Pergunta(titulo, QStringLiteral("A tag %1 será removida, pois não tem parâmetros!\n"
                                                               "Deseja remover a tag?")
                                                    .arg(t.Tag))) {
            ignoradas.append(t.Tag);
        }
    }
    // When the commit does not succeed the window stays open with its edits, and FOK is still
    // unset, so leaving asks the usual question.
    if (!ExecutarAcao(this, [&] { FEdicao.Confirmar(ignoradas); }))
        return;
    FOK = true;
    accept();
}

bool TfrmParametrosTags::ConfirmarSaida()
{
    return FOK
           || Dialogos().Pergunta(QStringLiteral("Sair do Formulário"),
                                  QStringLiteral("Todas as alterações serão perdidas!\nDeseja realmente cancelar a edição?"));
}

// QDialog calls this for Esc too, so that key gets the same question as the cancel button.
// Answering no leaves the window open.
void TfrmParametrosTags::reject()
{
    if (ConfirmarSaida())
        QDialog::reject();
}

void TfrmParametrosTags::closeEvent(QCloseEvent *evento)
{
    // The close box leaves as "C&ancelar" does, after the same question.
    evento->ignore();
    // The event was ignored above, so closing depends on this call alone: if the user agrees,
    // QDialog::reject() hides the window and ends exec().
    reject();
}

#include "moc_frmParametrosTags.cpp"
