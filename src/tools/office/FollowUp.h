#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class TConjuntoDados;

// A note of the follow-up list as the clerk writes it.
struct TNotaFollowUp
{
    QString Grupo;
    QString Assunto;
    QString Descricao;
    bool Alarme = true;
};

// The personal follow-up list (UVE_TAREFAS): notes with a group, a subject,
// a description and an alarm, kept per user. A user sees and writes only
// his own notes; a holder of UVE_GERI_FOLLOW (Gerente) chooses any user and
// reads and writes that user's notes, recorded as their sender. The login
// warns a user who has a note with the alarm on.
class TFollowUp : public QObject
{
    Q_OBJECT

public:
    TFollowUp(bool gerente, QObject *dono = nullptr);

    // The users whose notes may be shown (CODIGO_USUARIO, NOME,
    // NOME_COMPLETO): every user for a manager, the current one otherwise.
    TConjuntoDados *Usuarios = nullptr;
    // The selected user's notes, with the sender's full name
    // (NOME_REMETENTE) and the alarm as "Sim" / "Não" (ALARME_TEXTO).
    TConjuntoDados *Notas = nullptr;
    // The selected user's distinct groups and subjects, ordered.
    QStringList Grupos;
    QStringList Assuntos;

    bool Gerente() const { return FGerente; }

    // Opens the users and selects the current user (Info.Codigo_Usuario).
    void Abrir();
    // Shows the notes of another user: only a manager may. Throws
    // EKoltErro for anyone else, and for a user not in the list.
    void SelecionarUsuario(int codigo);
    int UsuarioSelecionado() const { return FUsuario; }
    QString NomeUsuarioSelecionado() const;

    // "Follow-Up", with " do usuário " and the user's full name when the
    // users' list is hidden (no manager).
    QString Titulo() const;

    // Saves a new note or the current one. False, with a message and
    // nothing saved, when the group or the subject is empty (campoFaltando
    // gets "GRUPO" or "ASSUNTO"). The notes, groups and subjects are
    // reloaded, keeping the position.
    bool Salvar(const TNotaFollowUp &nota, bool novo, QString *campoFaltando = nullptr);
    // The subject of the current note, for the window's question before
    // Excluir; with no note, refused (ERecusa).
    QString AssuntoAExcluir() const;
    // Deletes the current note of the selected user; with no note, refused.
    bool Excluir();
    // With no note, refused: "Não existe assunto para editar!" (ERecusa).
    void VerificarEdicao() const;
    // The current note.
    TNotaFollowUp Atual() const;

    // Reloads the notes, groups and subjects of the selected user.
    void Recarregar();

private:
    bool TemNota() const;

    bool FGerente;
    int FUsuario = 0;
};
