/*
 * Ties a special person to its taxpayer row, so that both are checked and saved together. The
 * constructor first resolves the person id, from the migration person or by looking up the special
 * code, and then builds the base with a person object of the special kind. Validation and saving
 * go through that object and then through the base's protected steps.
 */
#include "ContribuintePEspecial.h"

#include "PessoasComum.h"

int TContribuintePEspecial::IdPorCodigo(const QString &cdEspecial, int idPessoaMigracao)
{
    if (idPessoaMigracao >= 1)
        return idPessoaMigracao;
    TdmContribuintePEspecial dm;
    dm.startVwContribuintePEspecial(cdEspecial);
    return IdDoTipo(idPessoaMigracao, dm.getValueFieldContribuinte(QStringLiteral("ID_PESSOA_ESPECIAL")));
}

TContribuintePEspecial::TContribuintePEspecial(const QString &cdEspecial, int idPessoaMigracao)
    : TContribuintePEspecial(cdEspecial, TIdPessoa{IdPorCodigo(cdEspecial, idPessoaMigracao)})
{
}

// TIdPessoa keeps this overload apart from the public one, whose second argument is a plain int.
TContribuintePEspecial::TContribuintePEspecial(const QString &cdEspecial, TIdPessoa id)
    : TContribuinte(id.Valor, std::make_unique<TRojPessoaEspecial>(id.Valor))
{
    // The cast holds because this constructor itself gave the base a TRojPessoaEspecial.
    FEspecial = static_cast<TRojPessoaEspecial *>(&Pessoa());
    FEspecial->SetCdEspecial(cdEspecial);
}

QString TContribuintePEspecial::validate()
{
    QStringList itens;
    const QString pessoa = FEspecial->validate();
    if (!pessoa.isEmpty())
        itens << pessoa;
    // Takes the base's list rather than its validate() text, so everything is joined just once.
    itens << ItensValidacao();
    const QString codigo = isCdEspecialContribuinteExistente();
    if (!codigo.isEmpty())
        itens << codigo;
    return PessoasJuntarItens(itens);
}

QString TContribuintePEspecial::Save()
{
    return ExecutarUnidade([this] {
        // The person goes first because SalvarContribuinte() reads its id; if either step fails,
        // the shared unit undoes both.
        QString resposta = FEspecial->SaveTransaction(true);
        if (resposta.isEmpty())
            resposta = SalvarContribuinte();
        return resposta;
    });
}

QString TContribuintePEspecial::validateErroDelete(const QString &erroDelete, bool referenciado) const
{
    if (!referenciado)
        return erroDelete;
    return TextoEmUso(QStringLiteral("Pessoa Especial (Código Especial: ") + FEspecial->CdEspecial());
}

QString TContribuintePEspecial::isCdEspecialContribuinteExistente()
{
    int dono = -1;
    QString nome;
    if (!TdmContribuintePEspecial::DonoDoCdEspecial(FEspecial->CdEspecial(), getIDPessoa(), dono, nome))
        return QString();
    return QStringLiteral("Este Código Especial está cadastrado para o Contribuinte: ") + QString::number(dono)
           + QStringLiteral(" - ") + nome + QStringLiteral(".");
}

// validate() does not ask this, so a caller that needs the check makes it separately.
QString TContribuintePEspecial::isCdEspecialFinanceiro(const QString &cdEspecial)
{
    int credor = -1;
    QString nome;
    if (!TdmContribuintePEspecial::getCdEspecialFinanceiro(cdEspecial, credor, nome))
        return QString();
    return QStringLiteral("Este Código Especial está em uso pelo Credor: ") + QString::number(credor)
           + QStringLiteral(" - Nome / Razão Social: ") + nome
           + QStringLiteral(", e não poderá ser usado por um Contribuinte.");
}
