#pragma once

#include "CicloCadastro.h"
#include "Dialogos.h"
#include "F_Padrao.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QAbstractButton;
class QAction;
class QDialog;

// The base of every window that edits records: it drives the one record
// cycle (TCicloCadastro). A window builds its own controls, binds its
// buttons to the cycle's actions (LigarBotao), names the fields that take
// input while a record is edited (LigarCamposEdicao) and overrides the
// steps it needs (IniciarInsercao, GravarRegistro ...). It keeps no editing
// flag and no button struct of its own: Ciclo() is the state.
//
// The base does the rest the same way for every window:
//   - a bound standard button (Novo, Editar, Salvar, Cancelar, Excluir)
//     runs the cycle's action inside the one error boundary (ExecutarAcao):
//     a save the server or a check refuses shows its message and leaves the
//     record in edit with what was typed;
//   - after every change of the cycle every bound button is enabled by its
//     action's rule and shown by its visibility, the edit fields are
//     enabled and coloured, then EstadoMudou() runs;
//   - the delete question is ConfirmarExclusao(), asked in the window's
//     words (PerguntaExclusao);
//   - closing with unsaved edits asks "Existem alterações não salvas ..."
//     (TF_Padrao) and saves or drops them through the cycle.
class TfrmCicloCadastro : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmCicloCadastro(const QString &titulo, QWidget *pai = nullptr);

    TCicloCadastro &Ciclo() { return FCiclo; }
    const TCicloCadastro &Ciclo() const { return FCiclo; }

    // The cycle's actions inside the error boundary (the bound buttons call
    // them; so may tests and the window's own shortcuts). Each answers
    // whether it happened.
    bool CicloNovo();
    bool CicloEditar();
    bool CicloSalvar();
    bool CicloCancelar();
    bool CicloExcluir();

protected:
    // When a bound button shows.
    enum class TVisivel { Sempre, Navegando, EmEdicao, Nunca };

    // Binds a button or a menu action to an action of the cycle: it is
    // enabled by the action's rule and shown by visivel. A standard action
    // (Novo, Editar, Salvar, Cancelar, Excluir) also runs on its click; an
    // extra's click is the window's to connect. The window calls
    // AtualizarBotoes once its controls are built.
    void LigarBotao(QAbstractButton *botao, const QString &acao, TVisivel visivel = TVisivel::Sempre);
    void LigarBotao(QAction *botao, const QString &acao, TVisivel visivel = TVisivel::Sempre);
    // The usual bar in one call: Novo, Editar and Excluir shown by
    // visivelLista (always, or only while browsing where a window hides
    // them in edit), Salvar and Cancelar while editing, Fechar while
    // browsing (its click closes the window). A null button is left out.
    void LigarBotoesPadrao(QAbstractButton *novo, QAbstractButton *editar, QAbstractButton *excluir,
                           QAbstractButton *salvar, QAbstractButton *cancelar, QAbstractButton *fechar,
                           TVisivel visivelLista = TVisivel::Sempre);
    // Changes the visibility of a bound button (a picker shows "Selecionar").
    void DefinirVisibilidade(QObject *botao, TVisivel visivel);
    // The fields of the record: enabled while a record is edited or
    // inserted (the rule of Detalhes), disabled otherwise; with colorir,
    // also painted with the input colour or greyed.
    void LigarCamposEdicao(const QList<QWidget *> &campos, bool colorir = true);
    // Buttons and fields from the cycle, then EstadoMudou. The cycle calls
    // it after every change; a window calls it when an extra's rule reads
    // something of its own that changed.
    void AtualizarBotoes();

    // ---- The window's steps (the cycle's Passos call them)
    virtual void IniciarInsercao() {}
    virtual void IniciarEdicao() {}
    // Writes the record; throws to refuse it (a check, the server).
    virtual void GravarRegistro(TOperacao operacao);
    virtual void RegistroGravado() {}
    virtual void EdicaoCancelada() {}
    virtual void ExcluirRegistro() {}
    // After the buttons followed a change of the cycle.
    virtual void EstadoMudou() {}
    // The delete question: PerguntaExclusao under TituloExclusao, Sim / Não.
    // Empty PerguntaExclusao deletes without asking.
    virtual bool ConfirmarExclusao();
    QString TituloExclusao;
    QString PerguntaExclusao;
    // The title of the messages the error boundary shows for the cycle's
    // actions; empty: the window's title. And their icon.
    QString TituloAcoes;
    IDialogos::TIcone IconeAcoes = IDialogos::TIcone::Erro;

    bool AlteracoesPendentes() const override { return FCiclo.AlteracoesPendentes(); }
    void SalvarAlteracoes() override { CicloSalvar(); }
    void DescartarAlteracoes() override { CicloCancelar(); }

private:
    struct TBotaoLigado
    {
        QPointer<QObject> Botao;
        QString Acao;
        TVisivel Visivel = TVisivel::Sempre;
    };
    bool Rodar(bool (TCicloCadastro::*acao)());

    TCicloCadastro FCiclo;
    QList<TBotaoLigado> FBotoes;
    struct TCampoLigado
    {
        QPointer<QWidget> Campo;
        bool Colorir = true;
    };
    QList<TCampoLigado> FCamposEdicao;
};

// A dialog that edits records on a cycle of its own asks, as a module window
// does, before Esc or the close button of its title bar drop a record being
// typed (PerguntarAlteracoesNaoSalvas): Sim runs salvar and closes once the
// record is saved (a refused save keeps the dialog open with what was
// typed), Não runs cancelar and closes, Cancelar keeps the dialog open. The
// cycle must outlive the dialog's events (a member of the dialog).
void PerguntarAoFecharDialogo(QDialog *dialogo, const TCicloCadastro &ciclo, std::function<void()> salvar,
                              std::function<void()> cancelar);
