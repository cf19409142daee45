/*
 * Does for a legal person what the natural-person taxpayer class does for a CPF: settles the
 * person id from the CNPJ or a given id, builds the base with a TRojPessoaJuridica, and adds one
 * column, the CNPJ creation date. Save chains the person, the taxpayer row and that date in one
 * unit, stopping at the first non-empty answer.
 */
#include "ContribuintePJuridica.h"

#include "PessoasComum.h"

int TContribuintePJuridica::IdPorCNPJ(const QString &cnpj, int idPessoaMigracao)
{
    // A given id of 1 or more skips the lookup, so the CNPJ is not consulted to choose the person.
    if (idPessoaMigracao >= 1)
        return idPessoaMigracao;
    TdmContribuintePJuridica dm;
    dm.startVwContribuintePJuridica(cnpj);
    return IdDoTipo(idPessoaMigracao, dm.getValueFieldContribuinte(QStringLiteral("ID_PESSOA")));
}

TContribuintePJuridica::TContribuintePJuridica(const QString &cnpj, int idPessoaMigracao)
    : TContribuintePJuridica(cnpj, TIdPessoa{IdPorCNPJ(cnpj, idPessoaMigracao)})
{
}

TContribuintePJuridica::TContribuintePJuridica(const QString &cnpj, TIdPessoa id)
    : TContribuinte(id.Valor, std::make_unique<TRojPessoaJuridica>(id.Valor))
{
    // The base owns the object and was given this very type just above, which makes the downcast
    // valid; FJuridica must not be deleted here.
    FJuridica = static_cast<TRojPessoaJuridica *>(&Pessoa());
    FJuridica->SetCNPJ(cnpj);
    // A new taxpayer has no row to read, so the date stays invalid, meaning none.
    if (!isNewContribuinte()) {
        TLinhaLida linha;
        linha.Ler(QStringLiteral("select DT_CRIACAO_CNPJ from NAQ_CONTRIBUINTE where ID_PESSOA = :ID_PESSOA"),
                  QStringLiteral("ID_PESSOA"), getIDPessoa());
        FDtCriacaoCNPJ = PessoasData(linha.Campo(QStringLiteral("DT_CRIACAO_CNPJ")));
    }
}

QString TContribuintePJuridica::validate()
{
    QStringList itens;
    const QString pessoa = FJuridica->validate();
    if (!pessoa.isEmpty())
        itens << pessoa;
    // The person's message comes first and the base's items follow, so the joined text lists them
    // in that order.
    itens << ItensValidacao();
    return PessoasJuntarItens(itens);
}

QString TContribuintePJuridica::Save()
{
    return ExecutarUnidade([this] {
        QString resposta = FJuridica->SaveTransaction(true);
        if (resposta.isEmpty())
            resposta = SalvarContribuinte();
        if (resposta.isEmpty())
            resposta = FdmContribuintePJuridica.UpdContribuintePJuridica(getIDPessoa(), FDtCriacaoCNPJ);
        return resposta;
    });
}

QString TContribuintePJuridica::validateErroDelete(const QString &erroDelete, bool referenciado) const
{
    if (!referenciado)
        return erroDelete;
    return TextoEmUso(QStringLiteral("Pessoa Juridica (CNPJ: ") + FJuridica->CNPJ());
}

QString TContribuintePJuridica::isCNPJContribuinteExistente()
{
    // An empty answer needs both conditions: no taxpayer found for the CNPJ and an object that is
    // still new.
    const QString dono = FJuridica->CNPJContribuinteExiste(FJuridica->CNPJ(), false);
    if (dono.isEmpty() && isNewContribuinte())
        return QString();
    return QStringLiteral("Este CNPJ está cadastrado para o Contribuinte: ") + dono;
}

QString TContribuintePJuridica::isCNPJUtilizado()
{
    const QString pessoa = FJuridica->CNPJExiste(FJuridica->CNPJ(), false);
    if (pessoa.isEmpty())
        return QString();
    // Reached when some person holds the CNPJ; this second lookup decides whether the message
    // names a taxpayer or just a person.
    const QString contribuinte = FJuridica->CNPJContribuinteExiste(FJuridica->CNPJ(), false);
    if (!contribuinte.isEmpty())
        return QStringLiteral("Este CNPJ está cadastrado para o Contribuinte: ") + contribuinte;
    return QStringLiteral("Este CNPJ está cadastrado para a Pessoa: ") + pessoa;
}
