/*
 * Keeps the phone list by value matching, since its table has no key. Abrir() loads the rows into
 * Lista under a filter that is remembered in FCondicao, and Atual() turns the current row into a
 * TTelefone. Salvar() and Excluir() check the right, change the table and write the audit line
 * inside one transaction, then reopen the list under the same filter. An edit is a removal
 * followed by an insert, which carries the stored card text over to the new row.
 */
#include "ListaTelefonica.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesTexto.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace {

// Names the audited access in both Salvar() and Excluir(); the right itself is tested through
// FGerir.
const QString telef_ChaveGerir = QStringLiteral("UVE_GERI_RAMAIS");

// The columns that identify an entry, in the order of TTelefone.
const QStringList &telef_Colunas()
{
    // The order matters: telef_VincularEntrada() and telef_Inserir() pair these names by index
    // with the values of telef_Valores(). A new column must be added to both lists and to the
    // INSERT text.
    static const QStringList colunas = {
        QStringLiteral("NOME"),     QStringLiteral("LOCAL"),   QStringLiteral("RAMAL"),
        QStringLiteral("TELEFONE"), QStringLiteral("CELULAR"), QStringLiteral("EMAIL"),
    };
    return colunas;
}

// The values in the same order as telef_Colunas(); swapping two here would write one column's text
// into another.
QStringList telef_Valores(const TTelefone &t)
{
    return {t.Nome, t.Local, t.Ramal, t.Telefone, t.Celular, t.Email};
}

// The rows holding exactly the entry's values (a blank and a null column
// are alike), with the values bound as :O_<column>.
QString telef_CondicaoEntrada()
{
    // One arg() fills both %1 marks, so NOME gives "COALESCE(NOME, '') = :O_NOME"; the six parts
    // are joined with AND.
    QStringList partes;
    for (const QString &coluna : telef_Colunas())
        partes.append(QStringLiteral("COALESCE(%1, '') = :O_%1").arg(coluna));
    return partes.join(QStringLiteral(" AND "));
}

void telef_VincularEntrada(TConsulta &consulta, const TTelefone &t)
{
    const QStringList valores = telef_Valores(t);
    for (int i = 0; i < telef_Colunas().size(); ++i)
        // A null QString would be bound as NULL, which equals nothing.
        consulta.Vincular(QStringLiteral("O_") + telef_Colunas().at(i),
                          valores.at(i).isNull() ? QStringLiteral("") : valores.at(i));
}

// A blank value is stored as null.
QVariant telef_Valor(const QString &texto)
{
    // The null keeps the string type, so the parameter still has a type when there is no value.
    // isEmpty() is also true for a null QString.
    return texto.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(texto);
}

void telef_Inserir(const TTelefone &t, const QVariant &cartao)
{
    TConsulta insere(AliasPadrao);
    insere.Preparar(QStringLiteral(
        "INSERT INTO UVE_TELEFONES (NOME, LOCAL, RAMAL, TELEFONE, CELULAR, EMAIL, CARTAO) "
        "VALUES (:NOME, :LOCAL, :RAMAL, :TELEFONE, :CELULAR, :EMAIL, :CARTAO)"));
    const QStringList valores = telef_Valores(t);
    for (int i = 0; i < telef_Colunas().size(); ++i)
        insere.Vincular(telef_Colunas().at(i), telef_Valor(valores.at(i)));
    insere.Vincular(QStringLiteral("CARTAO"), cartao);
    insere.Executar();
}

// Counts the rows equal to the entry in all six columns; CARTAO takes no part in the comparison.
// telef_RemoverUma() treats 0 as an entry that is gone.
int telef_Quantas(const TTelefone &original)
{
    TConsulta conta(AliasPadrao);
    conta.Preparar(QStringLiteral("SELECT COUNT(*) FROM UVE_TELEFONES WHERE ") + telef_CondicaoEntrada());
    telef_VincularEntrada(conta, original);
    conta.Executar();
    return conta.Proximo() ? conta.Valor(0).toInt() : 0;
}

QVariant telef_Cartao(const TTelefone &original)
{
    // The card is read from the table because TTelefone does not carry it. A null card comes back
    // as a typed null, ready to be bound again by telef_Inserir().
    TConsulta le(AliasPadrao);
    le.Preparar(QStringLiteral("SELECT CARTAO FROM UVE_TELEFONES WHERE ") + telef_CondicaoEntrada());
    telef_VincularEntrada(le, original);
    le.Executar();
    if (!le.Proximo() || le.Valor(0).isNull())
        return QVariant(QMetaType::fromType<QString>());
    return TextoDoCampo(le.Valor(0));
}

// Removes one entry holding the original's values; its card text is given
// back. Rows holding the same values stay: they are taken out with it and
// put back.
QVariant telef_RemoverUma(const TTelefone &original)
{
    // The count and the card must be read before the DELETE, which takes out every matching row.
    // The caller holds the transaction, so the delete and the inserts that follow are confirmed
    // together.
    const int quantas = telef_Quantas(original);
    if (quantas == 0)
        throw EKoltErro(QStringLiteral("O telefone não foi encontrado; a lista foi alterada por outro usuário."));
    const QVariant cartao = telef_Cartao(original);
    TConsulta apaga(AliasPadrao);
    apaga.Preparar(QStringLiteral("DELETE FROM UVE_TELEFONES WHERE ") + telef_CondicaoEntrada());
    telef_VincularEntrada(apaga, original);
    apaga.Executar();
    // Starts at 1 to leave one row out: with 3 equal rows the DELETE removes 3 and the loop
    // inserts 2; with a single row it does not run.
    for (int i = 1; i < quantas; ++i)
        telef_Inserir(original, cartao);
    return cartao;
}

QString telef_Texto(const QVariant &valor)
{
    return valor.toString().trimmed();
}

} // namespace

TListaTelefonica::TListaTelefonica(bool gerir, QObject *dono)
    : QObject(dono)
    , FGerir(gerir)
{
    // The list gets its columns here but stays closed until Abrir() is called.
    Lista = new TConjuntoDados(QStringLiteral("qryTelefones"), this);
    const QList<QPair<QString, QString>> campos = {
        {QStringLiteral("NOME"), QStringLiteral("Nome")},         {QStringLiteral("LOCAL"), QStringLiteral("Local")},
        {QStringLiteral("RAMAL"), QStringLiteral("Ramal")},       {QStringLiteral("TELEFONE"), QStringLiteral("Telefone")},
        {QStringLiteral("CELULAR"), QStringLiteral("Celular")},   {QStringLiteral("EMAIL"), QStringLiteral("E-mail")},
    };
    for (const auto &[nome, rotulo] : campos) {
        TCampo campo;
        campo.Nome = nome;
        campo.Rotulo = rotulo;
        Lista->AdicionarCampo(campo);
    }
}

void TListaTelefonica::AjustarEsquema()
{
    const QString tabela = QStringLiteral("UVE_TELEFONES");
    // The type for long text differs between databases, so it is asked of the connection's
    // dialect.
    const QString cartao = TDialeto::DaConexao(AliasPadrao).TipoTextoLongo();
    try {
        CreateTableField(AliasPadrao, tabela, QStringLiteral("TELEFONE"), QStringLiteral("CHAR(20)"));
        CreateTableField(AliasPadrao, tabela, QStringLiteral("CELULAR"), QStringLiteral("CHAR(20)"));
        CreateTableField(AliasPadrao, tabela, QStringLiteral("CARTAO"), cartao);
    } catch (const EKoltErro &) {
        // The columns not yet added stay missing; the list opens all the same.
    }
}

void TListaTelefonica::Abrir(const QString &condicao)
{
    // Salvar() and Excluir() pass FCondicao itself, so the parameter may be this same string;
    // trimmed() builds the new value before the assignment. A condition of blanks only becomes
    // empty and adds no WHERE.
    FCondicao = condicao.trimmed();
    // The condition is the filter composer's, built from checked field
    // names and quoted values.
    QString sql = QStringLiteral("SELECT\n  *\nFROM\n  uve_telefones\n");
    if (!FCondicao.isEmpty())
        sql += QStringLiteral("WHERE ") + FCondicao + u'\n';
    sql += QStringLiteral("ORDER BY nome");
    Lista->Fechar();
    Lista->DefinirSQL(sql);
    Lista->Abrir();
}

TTelefone TListaTelefonica::Atual() const
{
    TTelefone t;
    // With the list closed or no current row, the entry comes back with all fields empty.
    if (!Lista->Ativo() || Lista->Linha() < 0)
        return t;
    // CHAR columns come back padded with blanks, so "212" in a CHAR(20) would carry 17 trailing
    // blanks without the trim.
    t.Nome = telef_Texto(Lista->Valor(QStringLiteral("NOME")));
    t.Local = telef_Texto(Lista->Valor(QStringLiteral("LOCAL")));
    t.Ramal = telef_Texto(Lista->Valor(QStringLiteral("RAMAL")));
    t.Telefone = telef_Texto(Lista->Valor(QStringLiteral("TELEFONE")));
    t.Celular = telef_Texto(Lista->Valor(QStringLiteral("CELULAR")));
    t.Email = telef_Texto(Lista->Valor(QStringLiteral("EMAIL")));
    return t;
}

bool TListaTelefonica::Validar(const TTelefone &telefone)
{
    const bool semNumero = telefone.Telefone.trimmed().isEmpty() && telefone.Ramal.trimmed().isEmpty()
                           && telefone.Celular.trimmed().isEmpty();
    const bool semNome = telefone.Nome.trimmed().isEmpty();
    // Each flag is true when its rule is broken and stands at the same position as its message. An
    // entry with only Ramal "212" and Nome "Ana" gives false for both.
    return ValidarCondicoes({semNumero, semNome},
                            {QStringLiteral("É obrigatório o preenchimento de \npelo o menos um dos campos abaixo:"
                                            "\n\nTelefone, Ramal ou Celular"),
                             QStringLiteral("Nome não preenchido!")},
                            QStringLiteral("Validar Campos"));
}

QString TListaTelefonica::TextoAuditoria(const QString &acao, const TTelefone &telefone)
{
    const QString texto = acao + QStringLiteral(" telefone número ") + telefone.Telefone
                          + QStringLiteral(" - Ramal ") + telefone.Ramal + QStringLiteral(" - Celular ")
                          + telefone.Celular + QStringLiteral(" - Nome ") + telefone.Nome
                          + QStringLiteral(" - Local ") + telefone.Local;
    // The text is cut at 255 characters from the end, so a long entry loses its Local first and
    // then part of its Nome.
    return texto.left(255);
}

void TListaTelefonica::ExigirGerir() const
{
    if (!FGerir)
        throw EKoltErro(QStringLiteral("Acesso Negado"));
}

bool TListaTelefonica::Salvar(const TTelefone &telefone, const std::optional<TTelefone> &original)
{
    ExigirGerir();
    // The trimmed copy is what gets validated, stored, audited and searched for afterwards, so all
    // four see the same text.
    TTelefone t = telefone;
    for (QString *valor : {&t.Nome, &t.Local, &t.Ramal, &t.Telefone, &t.Celular, &t.Email})
        *valor = valor->trimmed();
    if (!Validar(t))
        return false;

    {
        // The block ends the transaction before the list is reopened. An exception from any step
        // leaves it without reaching Confirmar().
        TTransacao transacao(AliasPadrao);
        QVariant cartao(QMetaType::fromType<QString>());
        if (original)
            cartao = telef_RemoverUma(*original);
        telef_Inserir(t, cartao);
        TAuditoria auditor;
        // The audit line of an edit holds the new values, not the original ones.
        auditor.AuditarAcesso(telef_ChaveGerir,
                              TextoAuditoria(original ? QStringLiteral("Editou") : QStringLiteral("Incluiu"), t));
        transacao.Confirmar();
    }

    // The filter stays in force, so an entry that does not match it is saved but not listed. The
    // result of Localizar() is therefore not checked.
    Abrir(FCondicao);
    Lista->Localizar(QStringLiteral("NOME"), t.Nome);
    return true;
}

bool TListaTelefonica::PodeExcluir() const
{
    // The right is checked first, so a user without it gets the exception even when the list is
    // empty.
    ExigirGerir();
    return Lista->Ativo() && Lista->Quantidade() > 0;
}

bool TListaTelefonica::Excluir()
{
    if (!PodeExcluir())
        return false;

    // Taken before the removal, because the reopened list no longer has this row as its current
    // one.
    const TTelefone t = Atual();
    {
        TTransacao transacao(AliasPadrao);
        TAuditoria auditor;
        auditor.AuditarAcesso(telef_ChaveGerir, TextoAuditoria(QStringLiteral("Excluiu"), t));
        // Throws when another user has already changed or removed the entry; Confirmar() is then
        // not reached.
        telef_RemoverUma(t);
        transacao.Confirmar();
    }
    const int linha = Lista->Linha();
    Abrir(FCondicao);
    // Stands on the entry that followed the deleted one, or on the new last one. Deleting row 2 of
    // 5 stays on row 2; deleting row 4 gives qMin(4, 3) = 3.
    if (Lista->Quantidade() > 0)
        Lista->IrPara(qMin(linha, Lista->Quantidade() - 1));
    return true;
}

#include "moc_ListaTelefonica.cpp"
