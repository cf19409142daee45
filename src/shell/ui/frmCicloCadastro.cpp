/*
 * Ties a record's edit cycle, FCiclo, to a window's buttons and fields. A click runs one of the
 * Ciclo methods, which goes through Rodar and ExecutarAcao into FCiclo; the cycle calls back into
 * the window by the steps set in the constructor. Its Mudou step leads to AtualizarBotoes, which
 * derives the state of the linked buttons and fields from the cycle again. Dialogs that have a
 * cycle of their own get a separate guard, which asks about unsaved changes before they close.
 */
#include "frmCicloCadastro.h"

#include "AcaoJanela.h"
#include "Dialogos.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>

#include <utility>

TfrmCicloCadastro::TfrmCicloCadastro(const QString &titulo, QWidget *pai)
    : TF_Padrao(titulo, pai)
{
    TCicloCadastro::TPassos &passos = FCiclo.Passos;
    passos.Inserir = [this] { IniciarInsercao(); };
    passos.Editar = [this] { IniciarEdicao(); };
    passos.Gravar = [this](TOperacao operacao) { GravarRegistro(operacao); };
    passos.Gravado = [this] { RegistroGravado(); };
    passos.Cancelar = [this] { EdicaoCancelada(); };
    passos.ConfirmarExclusao = [this] { return ConfirmarExclusao(); };
    passos.Excluir = [this] { ExcluirRegistro(); };
    // Without this step the buttons and fields would keep the state of the previous mode after a
    // change in the cycle.
    passos.Mudou = [this] { AtualizarBotoes(); };
}

// ---- Actions

bool TfrmCicloCadastro::Rodar(bool (TCicloCadastro::*acao)())
{
    // Starts as false, so an action that does not run to its end inside ExecutarAcao is reported
    // to the caller as not done.
    bool feito = false;
    ExecutarAcao(this, [&] { feito = (FCiclo.*acao)(); }, TituloAcoes, IconeAcoes);
    return feito;
}

bool TfrmCicloCadastro::CicloNovo()
{
    return Rodar(&TCicloCadastro::Novo);
}

bool TfrmCicloCadastro::CicloEditar()
{
    return Rodar(&TCicloCadastro::Editar);
}

bool TfrmCicloCadastro::CicloSalvar()
{
    return Rodar(&TCicloCadastro::Salvar);
}

bool TfrmCicloCadastro::CicloCancelar()
{
    return Rodar(&TCicloCadastro::Cancelar);
}

bool TfrmCicloCadastro::CicloExcluir()
{
    return Rodar(&TCicloCadastro::Excluir);
}

void TfrmCicloCadastro::GravarRegistro(TOperacao)
{
}

bool TfrmCicloCadastro::ConfirmarExclusao()
{
    // An empty question counts as a Yes: the record is then deleted without any dialog.
    return PerguntaExclusao.isEmpty() || Dialogos().Pergunta(TituloExclusao, PerguntaExclusao);
}

// ---- Buttons

namespace {

// The click of a standard action, run by the base; null for an extra.
bool (TfrmCicloCadastro::*ciclj_AcaoPadrao(const QString &acao))()
{
    if (acao == TAcaoCadastro::Novo)
        return &TfrmCicloCadastro::CicloNovo;
    if (acao == TAcaoCadastro::Editar)
        return &TfrmCicloCadastro::CicloEditar;
    if (acao == TAcaoCadastro::Salvar)
        return &TfrmCicloCadastro::CicloSalvar;
    if (acao == TAcaoCadastro::Cancelar)
        return &TfrmCicloCadastro::CicloCancelar;
    if (acao == TAcaoCadastro::Excluir)
        return &TfrmCicloCadastro::CicloExcluir;
    return nullptr;
}

} // namespace

void TfrmCicloCadastro::LigarBotao(QAbstractButton *botao, const QString &acao, TVisivel visivel)
{
    // An extra action is recorded as well: its button is enabled and shown like the others, but
    // its click is left to the caller. Linking does not touch the button yet; the next
    // AtualizarBotoes does.
    FBotoes.append({botao, acao, visivel});
    if (const auto clique = ciclj_AcaoPadrao(acao)) {
        connect(botao, &QAbstractButton::clicked, this, [this, botao, clique] {
            // The button takes the focus first, so that a field being typed
            // hands over its text before the action reads it.
            botao->setFocus();
            (this->*clique)();
        });
    }
}

void TfrmCicloCadastro::LigarBotao(QAction *botao, const QString &acao, TVisivel visivel)
{
    FBotoes.append({botao, acao, visivel});
    // A QAction takes no focus, so here, unlike with a button, the field being typed in keeps it
    // while the action runs.
    if (const auto clique = ciclj_AcaoPadrao(acao))
        connect(botao, &QAction::triggered, this, [this, clique] { (this->*clique)(); });
}

void TfrmCicloCadastro::LigarBotoesPadrao(QAbstractButton *novo, QAbstractButton *editar, QAbstractButton *excluir,
                                          QAbstractButton *salvar, QAbstractButton *cancelar, QAbstractButton *fechar,
                                          TVisivel visivelLista)
{
    // With visivelLista as Navegando the two groups take turns: Novo, Editar, Excluir and Fechar
    // show while browsing, Salvar and Cancelar while editing. A window without one of the buttons
    // passes null for it.
    const std::pair<QAbstractButton *, std::pair<QString, TVisivel>> botoes[] = {
        {novo, {TAcaoCadastro::Novo, visivelLista}},
        {editar, {TAcaoCadastro::Editar, visivelLista}},
        {excluir, {TAcaoCadastro::Excluir, visivelLista}},
        {salvar, {TAcaoCadastro::Salvar, TVisivel::EmEdicao}},
        {cancelar, {TAcaoCadastro::Cancelar, TVisivel::EmEdicao}},
        {fechar, {TAcaoCadastro::Fechar, TVisivel::Navegando}},
    };
    for (const auto &[botao, ligacao] : botoes) {
        if (botao != nullptr)
            LigarBotao(botao, ligacao.first, ligacao.second);
    }
    // ciclj_AcaoPadrao has no method for Fechar, so LigarBotao leaves this click unconnected.
    if (fechar != nullptr)
        connect(fechar, &QAbstractButton::clicked, this, &TfrmCicloCadastro::FecharJanela);
}

void TfrmCicloCadastro::DefinirVisibilidade(QObject *botao, TVisivel visivel)
{
    // Does not stop at the first match: a button linked under several actions gets the new rule in
    // each entry.
    for (TBotaoLigado &ligado : FBotoes) {
        if (ligado.Botao == botao)
            ligado.Visivel = visivel;
    }
    AtualizarBotoes();
}

void TfrmCicloCadastro::LigarCamposEdicao(const QList<QWidget *> &campos, bool colorir)
{
    // Only recorded here; the fields get their state and colour at the next AtualizarBotoes.
    for (QWidget *campo : campos)
        FCamposEdicao.append({campo, colorir});
}

void TfrmCicloCadastro::AtualizarBotoes()
{
    const bool navegando = FCiclo.Navegando();
    for (const TBotaoLigado &ligado : std::as_const(FBotoes)) {
        if (!ligado.Botao)
            continue;
        // Enabled and visible are separate answers: the cycle decides the first by action, the
        // link's TVisivel the second by mode. A button under Sempre thus stays in view, greyed,
        // while its action is not allowed.
        const bool habilitado = FCiclo.Habilitada(ligado.Acao);
        bool visivel = true;
        switch (ligado.Visivel) {
        case TVisivel::Sempre:
            break;
        case TVisivel::Navegando:
            visivel = navegando;
            break;
        case TVisivel::EmEdicao:
            visivel = !navegando;
            break;
        case TVisivel::Nunca:
            visivel = false;
            break;
        }
        // Buttons and actions share only QObject as a base, which has neither setEnabled nor
        // setVisible, hence the two casts.
        if (auto *widget = qobject_cast<QAbstractButton *>(ligado.Botao)) {
            widget->setEnabled(habilitado);
            widget->setVisible(visivel);
        } else if (auto *acao = qobject_cast<QAction *>(ligado.Botao)) {
            acao->setEnabled(habilitado);
            acao->setVisible(visivel);
        }
    }
    // The fields follow the Detalhes action, not the mode itself, so they open and lock as the
    // cycle allows that action.
    const bool detalhes = FCiclo.Habilitada(TAcaoCadastro::Detalhes);
    for (const TCampoLigado &ligado : std::as_const(FCamposEdicao)) {
        if (!ligado.Campo)
            continue;
        ligado.Campo->setEnabled(detalhes);
        if (ligado.Colorir)
            SetComponentColor(ligado.Campo, detalhes ? C_CONTROLS_COLOR_ENABLED() : C_CONTROLS_COLOR_DISABLED);
    }
    // Comes last, when buttons and fields already have their new state, so that what it changes in
    // them is not overwritten by this pass.
    EstadoMudou();
}

// ---- Dialogs on a cycle of their own

namespace {

// Watches the dialog's close button and Esc while a record is being typed.
class ciclj_TGuardaDialogo : public QObject
{
public:
    ciclj_TGuardaDialogo(QDialog *dialogo, const TCicloCadastro &ciclo, std::function<void()> salvar,
                         std::function<void()> cancelar)
        : QObject(dialogo)
        , FDialogo(dialogo)
        , FCiclo(ciclo)
        , FSalvar(std::move(salvar))
        , FCancelar(std::move(cancelar))
    {
        // The guard is a child of the dialog and is freed with it. It holds the cycle by
        // reference, so the cycle must live as long as the dialog can still receive events.
        dialogo->installEventFilter(this);
    }

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto != FDialogo || !FCiclo.AlteracoesPendentes() || !Fecha(evento))
            return false;
        // Nothing is pending any more at this point, so a close that follows from the same Esc
        // does not ask again.
        if (PodeFechar())
            return false;
        // Swallowing the event is not enough: a close event starts out accepted, and Qt would go
        // on to close the dialog.
        evento->ignore();
        return true;
    }

private:
    static bool Fecha(QEvent *evento)
    {
        // Esc needs its own test because QDialog answers the key by rejecting, which can hide the
        // dialog without a close event. Esc together with a modifier key is let through without a
        // question.
        if (evento->type() == QEvent::Close)
            return true;
        return evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Escape
               && static_cast<QKeyEvent *>(evento)->modifiers() == Qt::NoModifier;
    }

    bool PodeFechar()
    {
        const int resposta = PerguntarAlteracoesNaoSalvas(FDialogo->windowTitle());
        if (resposta == IDialogos::mrSim) {
            if (FSalvar)
                FSalvar();
            // The cycle is asked, not the callback: when saving failed or was refused the changes
            // are still pending and the dialog stays open with what was typed. The same holds
            // below for a cancel that did not go through.
            return !FCiclo.AlteracoesPendentes();
        }
        if (resposta == IDialogos::mrNao) {
            if (FCancelar)
                FCancelar();
            return !FCiclo.AlteracoesPendentes();
        }
        // Any other answer keeps the dialog open and the record in editing.
        return false;
    }

    QDialog *FDialogo;
    const TCicloCadastro &FCiclo;
    std::function<void()> FSalvar;
    std::function<void()> FCancelar;
};

} // namespace

void PerguntarAoFecharDialogo(QDialog *dialogo, const TCicloCadastro &ciclo, std::function<void()> salvar,
                              std::function<void()> cancelar)
{
    // No pointer is kept because the dialog owns the guard. Either callback may be empty; its
    // answer then leaves the changes pending and the dialog open.
    new ciclj_TGuardaDialogo(dialogo, ciclo, std::move(salvar), std::move(cancelar));
}

#include "moc_frmCicloCadastro.cpp"
