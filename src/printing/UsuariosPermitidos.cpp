/*
 * Keeps the list of users allowed to see a row, stored as a packet in its xml_usuarios column, and
 * builds the SQL condition that filters by it. TUsuariosRegistro holds one row at a time: Carregar
 * must run first, since it sets the key that later writes go to. Adding or removing a user changes
 * the list in memory and then saves the column and an audit line together. ProcessarLote drives
 * the same object over many rows with the actions gathered in a TLoteUsuarios. A blank column
 * means that everybody may see the row, so an empty list is stored as null.
 */
#include "UsuariosPermitidos.h"

#include "Auditoria.h"
#include "Banco.h"
#include "Dialeto.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "PacoteDados.h"

#include <algorithm>

// ---- The packet

QString PacoteUsuarios(const QList<TUsuarioPermitido> &usuarios)
{
    TPacoteDados pacote;
    pacote.Campos = {{QStringLiteral("ID_USUARIO"), TCampoPacote::TTipo::Inteiro},
                     {QStringLiteral("DS_USUARIO"), TCampoPacote::TTipo::Texto, 15},
                     {QStringLiteral("DS_COMPLETO"), TCampoPacote::TTipo::Texto, 40}};
    for (const TUsuarioPermitido &u : usuarios) {
        pacote.Linhas.append({{QStringLiteral("ID_USUARIO"), QString::number(u.Id)},
                              {QStringLiteral("DS_USUARIO"), u.Usuario},
                              {QStringLiteral("DS_COMPLETO"), u.NomeCompleto}});
    }
    return pacote.Escrever();
}

QList<TUsuarioPermitido> LerPacoteUsuarios(const QString &pacote)
{
    QList<TUsuarioPermitido> usuarios;
    // A blank column is a valid state, the unrestricted row, and must not reach the packet reader.
    if (pacote.trimmed().isEmpty())
        return usuarios;
    TPacoteDados lido;
    try {
        lido = TPacoteDados::Ler(pacote);
    } catch (const EErroConversao &erro) {
        throw EKoltErro(QStringLiteral("Lista de usuários inválida: %1").arg(erro.Mensagem()));
    }
    for (const QHash<QString, QString> &linha : std::as_const(lido.Linhas)) {
        // An attribute missing from a row reads as an empty text, which gives code 0 for the user.
        usuarios.append({linha.value(QStringLiteral("ID_USUARIO")).toInt(), linha.value(QStringLiteral("DS_USUARIO")),
                         linha.value(QStringLiteral("DS_COMPLETO"))});
    }
    return usuarios;
}

QString PadraoUsuarioPermitido(int codigo)
{
    // For code 12 the pattern looks for ID_USUARIO="12" anywhere in the packet. The closing quote
    // matters: without it, code 1 would also find 12. The underscore is escaped because LIKE takes
    // it for any character.
    return QLatin1Char('%') + EscaparLike(QStringLiteral("ID_USUARIO=\"%1\"").arg(codigo)) + QLatin1Char('%');
}

QString CondicaoUsuariosPermitidos(const TDialeto &dialeto, bool administrador, const QString &parametro)
{
    if (administrador)
        return QString();
    // The text starts with "and", so the WHERE must already hold a condition, and the parentheses
    // keep the "or" parts from undoing it. An administrator's query has no such parameter to bind.
    return QStringLiteral(" and ( xml_usuarios is null or xml_usuarios = '' or xml_usuarios%1:%2 escape '\\')")
        .arg(dialeto.Like(), parametro);
}

// ---- The list of one row

TUsuariosRegistro::TUsuariosRegistro(const QString &tabela, const QString &campoId)
    : FTabela(NomeSQL(tabela).toLower()),
      FCampoId(NomeSQL(campoId).toLower())
{
}

void TUsuariosRegistro::Carregar(int id)
{
    FId = id;
    TConsulta consulta(AliasPadrao);
    // Table and column names cannot be bound, so they are put into the text; the constructor has
    // passed both through NomeSQL.
    consulta.Preparar(QStringLiteral("select xml_usuarios from %1 where %2 = :id").arg(FTabela, FCampoId));
    consulta.Vincular(QStringLiteral("id"), id);
    consulta.Executar();
    // A key without a row gives an empty list, the same as a blank column.
    FUsuarios = consulta.Proximo() ? LerPacoteUsuarios(TextoDoCampo(consulta.Valor(0))) : QList<TUsuarioPermitido>();
}

bool TUsuariosRegistro::Contem(int codigoUsuario) const
{
    return std::any_of(FUsuarios.cbegin(), FUsuarios.cend(),
                       [codigoUsuario](const TUsuarioPermitido &u) { return u.Id == codigoUsuario; });
}

bool TUsuariosRegistro::Adicionar(const TUsuarioPermitido &usuario)
{
    // Users are compared by code, so a changed name does not make a second entry.
    if (Contem(usuario.Id))
        return false;
    FUsuarios.append(usuario);
    SalvarXMLUsuarios(usuario.Id, TAcaoUsuario::Adicionar);
    return true;
}

bool TUsuariosRegistro::Remover(int codigoUsuario)
{
    const qsizetype removidos =
        FUsuarios.removeIf([codigoUsuario](const TUsuarioPermitido &u) { return u.Id == codigoUsuario; });
    if (removidos == 0)
        return false;
    // Removing the last user stores null, which opens the row to everybody.
    SalvarXMLUsuarios(codigoUsuario, TAcaoUsuario::Remover);
    return true;
}

void TUsuariosRegistro::Gravar()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(
        QStringLiteral("update %1 set xml_usuarios = :xml_usuarios where %2 = :id").arg(FTabela, FCampoId));
    // An empty packet would be neither null nor '' and would name nobody, so
    // CondicaoUsuariosPermitidos would hide the row from all but administrators. Hence the null.
    consulta.Vincular(QStringLiteral("xml_usuarios"),
                      FUsuarios.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(PacoteUsuarios(FUsuarios)));
    consulta.Vincular(QStringLiteral("id"), FId);
    consulta.Executar();
}

void TUsuariosRegistro::SalvarXMLUsuarios(int codigoUsuario, TAcaoUsuario acao)
{
    const QString texto = acao == TAcaoUsuario::Adicionar
                              ? QStringLiteral("Adicionou usuário [%1] ao registro XML [%2] da tabela [%3]")
                              : QStringLiteral("Removeu usuário [%1] do registro XML [%2] da tabela [%3]");
    // The column and its audit line are confirmed together, so neither is kept without the other.
    // FAtualizar is set after the confirmation and does not change when the save fails.
    TTransacao transacao(AliasPadrao);
    Gravar();
    AuditarNoPrograma(texto.arg(codigoUsuario).arg(FId).arg(FTabela));
    transacao.Confirmar();
    FAtualizar = true;
}

// The column is not touched here: it keeps the old packet until a later Adicionar or GravarVazio
// writes it, as ProcessarLote arranges.
void TUsuariosRegistro::LimparComAuditoria()
{
    FUsuarios.clear();
    AuditarNoPrograma(QStringLiteral("Limpou todos os usuários do registro XML [%1] da tabela [%2]").arg(FId).arg(FTabela));
}

void TUsuariosRegistro::GravarVazio()
{
    FUsuarios.clear();
    TTransacao transacao(AliasPadrao);
    Gravar();
    transacao.Confirmar();
    FAtualizar = true;
}

// ---- The batch

bool TLoteUsuarios::TemLimpeza() const
{
    return std::any_of(FAcoes.cbegin(), FAcoes.cend(),
                       [](const TAcaoLote &a) { return a.Acao == TAcaoUsuario::Limpar; });
}

bool TLoteUsuarios::Adicionar(const TUsuarioPermitido &usuario, TAcaoUsuario acao)
{
    const bool presente = std::any_of(FAcoes.cbegin(), FAcoes.cend(), [&usuario](const TAcaoLote &a) {
        // The clearing row carries code 0, so it is left out of the comparison and cannot pass for
        // a user with that code.
        return a.Acao != TAcaoUsuario::Limpar && a.Usuario.Id == usuario.Id;
    });
    if (presente)
        return false;
    FAcoes.append({acao, acao == TAcaoUsuario::Adicionar ? QStringLiteral("Adicionar") : QStringLiteral("Excluir"),
                   usuario});
    return true;
}

bool TLoteUsuarios::AdicionarLimpeza()
{
    if (TemLimpeza())
        return false;
    FAcoes.append({TAcaoUsuario::Limpar, QStringLiteral("Limpar"),
                   {0, QStringLiteral("TODOS"), QStringLiteral("Todos os usuários")}});
    return true;
}

void TLoteUsuarios::Remover(int indice)
{
    if (indice >= 0 && indice < FAcoes.size())
        FAcoes.removeAt(indice);
}

void ProcessarLote(TUsuariosRegistro &registro, const QStringList &ids, const TLoteUsuarios &lote)
{
    for (const QString &texto : ids) {
        bool ok = false;
        // Spaces around the number are accepted, so " 7 " is key 7. The check comes before this
        // row's transaction is opened.
        const int id = texto.trimmed().toInt(&ok);
        if (!ok)
            throw EErroConversao(QStringLiteral("'%1' não é um número inteiro válido.").arg(texto));
        // Each row in a unit of its own: rows done before a failure keep
        // their changes, the failing one is left as it was.
        TTransacao transacao(AliasPadrao);
        registro.Carregar(id);
        // The clearing runs first wherever it stands in the batch: a row with users 3 and 5 and a
        // batch of "add 7, clear" ends with 7 alone.
        if (lote.TemLimpeza())
            registro.LimparComAuditoria();
        for (const TAcaoLote &acao : lote.Acoes()) {
            if (acao.Acao == TAcaoUsuario::Adicionar)
                registro.Adicionar(acao.Usuario);
            else if (acao.Acao == TAcaoUsuario::Remover)
                registro.Remover(acao.Usuario.Id);
        }
        // After a clearing with no additions the column still holds the old packet, and this
        // writes the null. A row that was empty from the start is simply written as null again.
        if (registro.Usuarios().isEmpty())
            registro.GravarVazio();
        transacao.Confirmar();
    }
}
