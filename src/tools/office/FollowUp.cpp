/*
 * Keeps one user's follow-up notes from UVE_TAREFAS on screen and writes changes back. Abrir loads
 * the users' list, selects the current user and calls Recarregar, which fills Notas, Grupos and
 * Assuntos for FUsuario; SelecionarUsuario changes FUsuario and takes the same path. Salvar and
 * Excluir work on the row where Notas stands, write the change and its audit entry before
 * confirming one transaction, then reload. FUsuario is the shared state: it filters the queries on
 * UVE_TAREFAS and is bound into the writes, so Abrir has to run before the other calls mean
 * anything.
 */
#include "FollowUp.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "Info.h"

namespace {

const QString followup_Chave = QStringLiteral("UVE_GERI_FOLLOW");

// Runs a one-column query and returns its values in the order of the SQL. The query must contain a
// :USUARIO parameter, because it is bound on each call.
QStringList followup_Lista(const QString &sql, int usuario)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("USUARIO"), usuario);
    consulta.Executar();
    QStringList itens;
    while (consulta.Proximo())
        itens.append(consulta.Valor(0).toString().trimmed());
    return itens;
}

} // namespace

TFollowUp::TFollowUp(bool gerente, QObject *dono)
    : QObject(dono)
    , FGerente(gerente)
{
    Usuarios = new TConjuntoDados(QStringLiteral("qryUsuarios"), this);
    // Declares one column of Usuarios. Only NOME gets a caption and is visible; the code and the
    // full name are there to be searched and read.
    const auto campoUsuario = [this](const QString &nome, QMetaType::Type tipo, const QString &rotulo, bool visivel) {
        TCampo campo;
        campo.Nome = nome;
        campo.Tipo = tipo;
        campo.Rotulo = rotulo;
        campo.Visivel = visivel;
        Usuarios->AdicionarCampo(campo);
    };
    campoUsuario(QStringLiteral("CODIGO_USUARIO"), QMetaType::Int, QString(), false);
    campoUsuario(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Usuário"), true);
    campoUsuario(QStringLiteral("NOME_COMPLETO"), QMetaType::QString, QString(), false);
    Notas = new TConjuntoDados(QStringLiteral("qryFollowUp"), this);
    Notas->DefinirCamposChave(QStringLiteral("REFERENCIAL"));
    // The left join keeps a note whose sender is no longer in UVE_USUARIOS; its NOME_REMETENTE is
    // then null. REFERENCIAL closes the sort so that notes with equal group and subject keep a
    // fixed order between reloads.
    Notas->DefinirSQL(QStringLiteral(
        "SELECT\n"
        "  T.REFERENCIAL, T.GRUPO, T.ASSUNTO, T.DESCRICAO, T.USUARIO, T.ALARME, T.REMETENTE,\n"
        "  CASE WHEN T.ALARME = 'S' THEN 'Sim' ELSE 'Não' END AS ALARME_TEXTO,\n"
        "  AE.NOME_COMPLETO AS NOME_REMETENTE\n"
        "FROM\n"
        "  UVE_TAREFAS T\n"
        "  LEFT JOIN UVE_USUARIOS AE ON (T.REMETENTE = AE.CODIGO_USUARIO)\n"
        "WHERE\n"
        "  T.USUARIO = :CODIGO_USUARIO\n"
        "ORDER BY\n"
        "  T.GRUPO, T.ASSUNTO, T.REFERENCIAL"));
}

void TFollowUp::Abrir()
{
    // The SQL is built at each opening because its shape depends on FGerente. The :CODIGO
    // parameter exists only in the version for a non-manager, so it is defined below under the
    // same condition.
    QString sql = QStringLiteral("SELECT DISTINCT CODIGO_USUARIO, NOME, NOME_COMPLETO\nFROM UVE_USUARIOS\n");
    if (!FGerente)
        sql += QStringLiteral("WHERE CODIGO_USUARIO = :CODIGO\n");
    sql += QStringLiteral("ORDER BY NOME, CODIGO_USUARIO");
    Usuarios->Fechar();
    Usuarios->DefinirSQL(sql);
    if (!FGerente)
        Usuarios->DefinirParametro(QStringLiteral("CODIGO"), Info.Codigo_Usuario);
    Usuarios->Abrir();
    Usuarios->Localizar(QStringLiteral("CODIGO_USUARIO"), Info.Codigo_Usuario);
    // Set before Recarregar, which reads it as the owner of the notes to load.
    FUsuario = Info.Codigo_Usuario;
    Recarregar();
}

void TFollowUp::SelecionarUsuario(int codigo)
{
    // The right is checked before the search, so a clerk who asks for another code gets the
    // refusal whether or not that user exists. His own code passes.
    if (codigo != Info.Codigo_Usuario && !FGerente)
        throw EKoltErro(QStringLiteral("Acesso Negado"));
    // Localizar also moves the users' list to the chosen row. When it fails, FUsuario and the
    // notes stay as they were.
    if (!Usuarios->Localizar(QStringLiteral("CODIGO_USUARIO"), codigo))
        throw EKoltErro(QStringLiteral("Usuário não encontrado."));
    // Choosing the user already shown costs no reload, unless the notes are closed.
    if (codigo == FUsuario && Notas->Ativo())
        return;
    FUsuario = codigo;
    Recarregar();
}

QString TFollowUp::NomeUsuarioSelecionado() const
{
    // Reads the name from the database by FUsuario, so the answer does not depend on the row where
    // Usuarios stands. It is empty when the user has no row.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("SELECT NOME_COMPLETO FROM UVE_USUARIOS WHERE CODIGO_USUARIO = :C"));
    consulta.Vincular(QStringLiteral("C"), FUsuario);
    consulta.Executar();
    return consulta.Proximo() ? consulta.Valor(0).toString().trimmed() : QString();
}

QString TFollowUp::Titulo() const
{
    if (FGerente)
        return QStringLiteral("Follow-Up");
    return QStringLiteral("Follow-Up do usuário ") + NomeUsuarioSelecionado();
}

void TFollowUp::Recarregar()
{
    // The bookmark must be taken before Fechar. After a change of user or a deletion it may point
    // to a note no longer in the set, hence the MarcadorValido test before it is used.
    const TMarcador posicao = Notas->Ativo() ? Notas->Marcador() : TMarcador();
    Notas->Fechar();
    Notas->DefinirParametro(QStringLiteral("CODIGO_USUARIO"), FUsuario);
    Notas->Abrir();
    if (!posicao.isEmpty() && Notas->MarcadorValido(posicao))
        Notas->IrParaMarcador(posicao);
    Grupos = followup_Lista(
        QStringLiteral("SELECT DISTINCT GRUPO FROM UVE_TAREFAS WHERE USUARIO = :USUARIO ORDER BY GRUPO"), FUsuario);
    Assuntos = followup_Lista(
        QStringLiteral("SELECT DISTINCT ASSUNTO FROM UVE_TAREFAS WHERE USUARIO = :USUARIO ORDER BY ASSUNTO"),
        FUsuario);
}

bool TFollowUp::TemNota() const
{
    // The tests run from left to right: the count and the row are read only from an open set. A
    // row below 0 means that the list stands on no note.
    return Notas->Ativo() && Notas->Quantidade() > 0 && Notas->Linha() >= 0;
}

void TFollowUp::VerificarEdicao() const
{
    if (!TemNota())
        throw ERecusa(QStringLiteral("Edição de Assuntos"), QStringLiteral("Não existe assunto para editar!"));
}

TNotaFollowUp TFollowUp::Atual() const
{
    // With no current note the caller gets the defaults of TNotaFollowUp: empty texts and the
    // alarm on.
    TNotaFollowUp nota;
    if (!TemNota())
        return nota;
    nota.Grupo = Notas->Valor(QStringLiteral("GRUPO")).toString().trimmed();
    nota.Assunto = Notas->Valor(QStringLiteral("ASSUNTO")).toString().trimmed();
    nota.Descricao = TextoDoCampo(Notas->Valor(QStringLiteral("DESCRICAO")));
    // Only "S" turns the alarm on; null, "N" or other text reads as off. The trim keeps padding
    // from breaking the comparison.
    nota.Alarme = Notas->Valor(QStringLiteral("ALARME")).toString().trimmed() == QStringLiteral("S");
    return nota;
}

bool TFollowUp::Salvar(const TNotaFollowUp &nota, bool novo, QString *campoFaltando)
{
    const QString grupo = nota.Grupo.trimmed();
    const QString assunto = nota.Assunto.trimmed();
    // Returns the exception instead of throwing it, so that the throw stays visible at each check.
    // The field name is stored first, and only when the caller passed a pointer.
    const auto recusar = [&](const QString &campo, const QString &texto) {
        if (campoFaltando)
            *campoFaltando = campo;
        return ERecusa(QStringLiteral("Salvar Assunto"), texto);
    };
    if (grupo.isEmpty())
        throw recusar(QStringLiteral("GRUPO"), QStringLiteral("É necessário o preenchimento do campo Grupo!"));
    if (assunto.isEmpty())
        throw recusar(QStringLiteral("ASSUNTO"),
                       QStringLiteral("É necessário o preenchimento do campo Assunto!"));
    if (!novo && !TemNota())
        throw EKoltErro(QStringLiteral("Não existe assunto para editar!"));

    // A new note takes the next number of the table, an edited one the number of the current row.
    // Both are settled before the transaction opens, and the value is used again after it to find
    // the new row.
    const QVariant referencial =
        novo ? QVariant(ProximoNumero(AliasPadrao, QStringLiteral("UVE_TAREFAS"), QStringLiteral("Referencial"),
                                      false, QString()))
             : Notas->Valor(QStringLiteral("REFERENCIAL"));
    {
        // The braces end the transaction and its query before Recarregar reopens the sets.
        TTransacao transacao(AliasPadrao);
        TConsulta grava(AliasPadrao);
        if (novo)
            grava.Preparar(QStringLiteral(
                "INSERT INTO UVE_TAREFAS (GRUPO, ASSUNTO, DESCRICAO, USUARIO, ALARME, REMETENTE, REFERENCIAL) "
                "VALUES (:GRUPO, :ASSUNTO, :DESCRICAO, :USUARIO, :ALARME, :REMETENTE, :REFERENCIAL)"));
        else
            grava.Preparar(QStringLiteral(
                "UPDATE UVE_TAREFAS SET GRUPO = :GRUPO, ASSUNTO = :ASSUNTO, DESCRICAO = :DESCRICAO, "
                "USUARIO = :USUARIO, ALARME = :ALARME, REMETENTE = :REMETENTE "
                "WHERE REFERENCIAL = :REFERENCIAL AND USUARIO = :USUARIO"));
        // Both statements use the same seven parameter names, so one block of bindings serves
        // them. In the update :USUARIO stands in SET and in WHERE alike, so an edit cannot move a
        // note to another user. REMETENTE becomes whoever saves, also on an edit.
        grava.Vincular(QStringLiteral("GRUPO"), grupo);
        grava.Vincular(QStringLiteral("ASSUNTO"), assunto);
        grava.Vincular(QStringLiteral("DESCRICAO"), nota.Descricao);
        grava.Vincular(QStringLiteral("USUARIO"), FUsuario);
        grava.Vincular(QStringLiteral("ALARME"), nota.Alarme ? QStringLiteral("S") : QStringLiteral("N"));
        grava.Vincular(QStringLiteral("REMETENTE"), Info.Codigo_Usuario);
        grava.Vincular(QStringLiteral("REFERENCIAL"), referencial);
        try {
            grava.ExecutarUmaLinha();
        } catch (const EFormaResultado &) {
            // Replaces the technical row-count error with a message for the clerk. The throw
            // leaves before Confirmar, so neither the change nor its audit entry is confirmed.
            throw EKoltErro(QStringLiteral("O assunto não foi encontrado; foi alterado por outro usuário."));
        }

        // The note's own owner writes under the manage key; a note written
        // for someone else goes without key.
        const QString texto = (novo ? QStringLiteral("Incluiu") : QStringLiteral("Alterou"))
                              + QStringLiteral(" follow-up ") + assunto + u' ' + grupo + u' '
                              + NomeUsuarioSelecionado();
        TAuditoria auditor;
        auditor.AuditarAcesso(FUsuario == Info.Codigo_Usuario ? followup_Chave : QString(), texto.left(255));
        transacao.Confirmar();
    }

    Recarregar();
    // Recarregar goes back to the earlier position, which is right for an edit; a new note has to
    // be searched by its number.
    if (novo)
        Notas->Localizar(QStringLiteral("REFERENCIAL"), referencial);
    return true;
}

QString TFollowUp::AssuntoAExcluir() const
{
    if (!TemNota())
        throw ERecusa(QStringLiteral("Exclusão de Assunto"), QStringLiteral("Não existe assunto para excluir!"));
    return Atual().Assunto;
}

bool TFollowUp::Excluir()
{
    // Called for its refusal alone; the subject it returns is not used.
    AssuntoAExcluir();
    // The copy serves the audit text. The row itself is identified below by its number and its
    // user, both read before the reload moves the list.
    const TNotaFollowUp nota = Atual();

    {
        TTransacao transacao(AliasPadrao);
        TAuditoria auditor;
        const QString texto = QStringLiteral("Excluiu Registro ") + nota.Assunto + u' ' + nota.Grupo + u' '
                              + QString::number(FUsuario);
        auditor.AuditarAcesso(followup_Chave, texto.left(255));
        // Only a note of the selected user (the clerk himself, unless he
        // manages the list) goes away.
        TConsulta apaga(AliasPadrao);
        apaga.Preparar(
            QStringLiteral("DELETE FROM UVE_TAREFAS WHERE REFERENCIAL = :REFERENCIAL AND USUARIO = :USUARIO"));
        apaga.Vincular(QStringLiteral("REFERENCIAL"), Notas->Valor(QStringLiteral("REFERENCIAL")));
        apaga.Vincular(QStringLiteral("USUARIO"), FUsuario);
        apaga.Executar();
        transacao.Confirmar();
    }
    Recarregar();
    return true;
}

#include "moc_FollowUp.cpp"
