/*
 * Keeps a module's tag associations in memory with a status each and turns the statuses into
 * inserts and deletes at the end. Carregar fills both lists as stored; NovaTag, Adicionar and
 * Remover then change only the lists, and Confirmar walks them inside one transaction. A tag must
 * be in the tag list before Adicionar accepts a parameter for it, and Confirmar reaches
 * associations only through that list.
 */
#include "EdicaoTags.h"

#include "Banco.h"
#include "BancoSQL.h"

namespace {

// Both statements take the same three parameter names, so Confirmar binds them alike whichever it
// picks.
const QString edtags_Insere = QStringLiteral(
    "insert into UVE_PARAMETROS_TAG (MODULO, PARAMETRO, TAG) values (:MODULO, :PARAMETRO, :TAG)");
const QString edtags_Apaga = QStringLiteral(
    "delete from UVE_PARAMETROS_TAG where TAG = :TAG and MODULO = :MODULO and PARAMETRO = :PARAMETRO");

// Letters and digits go by Unicode class, so accented letters pass, while "_" and inner blanks are
// refused.
bool edtags_NomeValido(const QString &nome)
{
    if (nome.isEmpty() || nome.size() > TEdicaoTags::TamanhoNome)
        return false;
    for (QChar c : nome) {
        if (!c.isLetterOrNumber())
            return false;
    }
    return true;
}

bool edtags_TagDoClerk(const QString &tag)
{
    return tag.startsWith(u'_');
}

} // namespace

TEdicaoTags::TEdicaoTags(const QString &modulo)
    : FModulo(modulo)
{
}

void TEdicaoTags::Carregar()
{
    // Loading starts from empty lists, so changes not yet confirmed are dropped.
    FTags.clear();
    FAssociacoes.clear();
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select TAG, PARAMETRO from UVE_PARAMETROS_TAG where MODULO = :MODULO "
                                     "order by TAG, PARAMETRO"));
    consulta.Vincular(QStringLiteral("MODULO"), FModulo);
    consulta.Executar();
    while (consulta.Proximo()) {
        const QString tag = consulta.Valor(0).toString();
        if (!edtags_TagDoClerk(tag))
            continue;
        // The query gives one row per parameter, so a tag with three parameters comes three times
        // but is listed once.
        if (IndiceTag(tag) < 0)
            FTags.append({tag, TStatus::Gravada});
        // The code is trimmed as in ParametrosDisponiveis; the exact comparison in
        // IndiceAssociacao would otherwise miss a code padded with blanks.
        FAssociacoes.append({consulta.Valor(1).toString().trimmed(), tag, TStatus::Gravada});
    }
}

QStringList TEdicaoTags::ParametrosDisponiveis(const QString &modulo, bool sysAdmin)
{
    QString sql = QStringLiteral("select distinct PARAMETRO from UVE_PARAMETROS where MODULO = :MODULO");
    if (!sysAdmin)
        sql += QStringLiteral(" and VISIVEL = 'S'");
    sql += QStringLiteral(" order by PARAMETRO");
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Executar();
    QStringList parametros;
    while (consulta.Proximo())
        parametros.append(consulta.Valor(0).toString().trimmed());
    return parametros;
}

TEdicaoTags::TNovaTag TEdicaoTags::NovaTag(const QString &nome)
{
    // Outer blanks are dropped before the check, so " abc " is accepted and becomes "_abc".
    const QString limpo = nome.trimmed();
    if (!edtags_NomeValido(limpo))
        return TNovaTag::NomeInvalido;
    const QString tag = u'_' + limpo;
    if (IndiceTag(tag) >= 0)
        return TNovaTag::JaExiste;
    // The list shows only what Carregar read; the count also finds a tag stored for the module
    // since then.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select count(*) from UVE_PARAMETROS_TAG where MODULO = :MODULO and TAG = :TAG"));
    consulta.Vincular(QStringLiteral("MODULO"), FModulo);
    consulta.Vincular(QStringLiteral("TAG"), tag);
    if (consulta.ValorUnico().toInt() > 0)
        return TNovaTag::JaExiste;
    // The tag has no row yet. Confirmar writes nothing for it until Adicionar gives it a
    // parameter.
    FTags.append({tag, TStatus::Nova});
    return TNovaTag::Criada;
}

TEdicaoTags::TInclusao TEdicaoTags::Adicionar(const QString &tag, const QString &parametro)
{
    if (IndiceTag(tag) < 0)
        return TInclusao::SemTag;
    const int indice = IndiceAssociacao(tag, parametro);
    // An association found as Removida was a stored one, because Remover drops a Nova entry at
    // once. Its row still exists, so it goes back to Gravada; as Nova it would be inserted a
    // second time.
    if (indice >= 0) {
        TAssociacao &associacao = FAssociacoes[indice];
        if (associacao.Status != TStatus::Removida)
            return TInclusao::JaTem;
        associacao.Status = TStatus::Gravada;   // taken back before anything was written
        return TInclusao::Incluido;
    }
    FAssociacoes.append({parametro, tag, TStatus::Nova});
    return TInclusao::Incluido;
}

bool TEdicaoTags::Remover(const QString &tag, const QString &parametro)
{
    const int indice = IndiceAssociacao(tag, parametro);
    if (indice < 0 || FAssociacoes.at(indice).Status == TStatus::Removida)
        return false;
    // A Nova entry has no row to delete and can simply go. A stored one must stay in the list,
    // since Confirmar builds its delete from it.
    if (FAssociacoes.at(indice).Status == TStatus::Nova)
        FAssociacoes.removeAt(indice);
    else
        FAssociacoes[indice].Status = TStatus::Removida;
    return true;
}

QStringList TEdicaoTags::ParametrosDaTag(const QString &tag) const
{
    QStringList parametros;
    for (const TAssociacao &a : FAssociacoes) {
        if (a.Tag == tag && a.Status != TStatus::Removida)
            parametros.append(a.Parametro);
    }
    return parametros;
}

QList<TEdicaoTags::TTag> TEdicaoTags::TagsSemParametros() const
{
    QList<TTag> vazias;
    for (const TTag &t : FTags) {
        if (ParametrosDaTag(t.Tag).isEmpty())
            vazias.append(t);
    }
    return vazias;
}

void TEdicaoTags::Confirmar(const QStringList &ignoradas)
{
    TTransacao transacao(AliasPadrao);
    for (const TTag &t : FTags) {
        if (ignoradas.contains(t.Tag))
            continue;
        for (const TAssociacao &a : FAssociacoes) {
            // Past this test only Nova and Removida remain, which is why the choice of statement
            // below needs just two branches.
            if (a.Tag != t.Tag || a.Status == TStatus::Gravada)
                continue;
            TConsulta consulta(AliasPadrao);
            consulta.Preparar(a.Status == TStatus::Nova ? edtags_Insere : edtags_Apaga);
            consulta.Vincular(QStringLiteral("MODULO"), FModulo);
            consulta.Vincular(QStringLiteral("PARAMETRO"), a.Parametro);
            consulta.Vincular(QStringLiteral("TAG"), a.Tag);
            consulta.Executar();
        }
    }
    // Reached only when every statement succeeded; an exception on the way leaves the transaction
    // unconfirmed.
    transacao.Confirmar();
}

int TEdicaoTags::IndiceTag(const QString &tag) const
{
    for (int i = 0; i < FTags.size(); ++i) {
        if (FTags.at(i).Tag == tag)
            return i;
    }
    return -1;
}

// Removed associations are found too, so callers must look at the status before treating a hit as
// a parameter the tag carries.
int TEdicaoTags::IndiceAssociacao(const QString &tag, const QString &parametro) const
{
    for (int i = 0; i < FAssociacoes.size(); ++i) {
        if (FAssociacoes.at(i).Tag == tag && FAssociacoes.at(i).Parametro == parametro)
            return i;
    }
    return -1;
}
