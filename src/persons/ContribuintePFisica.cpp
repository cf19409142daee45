/*
 * Loads, checks, saves and deletes a taxpayer who is a natural person, keeping the taxpayer
 * columns here and handing the person's own data to the TRojPessoaFisica held by the base.
 * Construction settles the person id first, then builds the base, then reads the extra columns
 * when the taxpayer already exists. Save and Delete run as one unit through ExecutarUnidade, and
 * their steps report by text: an empty answer lets the next step run, any other ends the chain and
 * goes back to the caller.
 */
#include "ContribuintePFisica.h"

#include "PessoasComum.h"

// Static because it runs in the delegating constructor's initializer, before any object exists. An
// id of 1 or more wins without a query; 0 or less leads to the lookup by CPF.
int TContribuintePFisica::IdPorCPF(const QString &cpf, int idPessoaMigracao)
{
    if (idPessoaMigracao >= 1)
        return idPessoaMigracao;
    TdmContribuintePFisica dm;
    dm.startVwContribuintePFisica(cpf);
    return IdDoTipo(idPessoaMigracao, dm.getValueFieldContribuinte(QStringLiteral("ID_PESSOA")));
}

TContribuintePFisica::TContribuintePFisica(const QString &cpf, int idPessoaMigracao)
    : TContribuintePFisica(cpf, TIdPessoa{IdPorCPF(cpf, idPessoaMigracao)})
{
}

// TIdPessoa wraps the id so that this overload differs from the public one, which also takes a
// text and an int.
TContribuintePFisica::TContribuintePFisica(const QString &cpf, TIdPessoa id)
    : TContribuinte(id.Valor, std::make_unique<TRojPessoaFisica>(id.Valor))
{
    // The cast holds because the initializer above gave the base exactly this type. It must come
    // before any use of FFisica.
    FFisica = static_cast<TRojPessoaFisica *>(&Pessoa());
    FFisica->SetCPF(cpf);
    if (!isNewContribuinte())
        setAtributos();
}

void TContribuintePFisica::setAtributos()
{
    // The view by CPF finds the row of the person that holds it; a
    // migration person named explicitly is read by its own id.
    TLinhaLida linha;
    linha.Ler(QStringLiteral("select APELIDO, PROFISSAO, NATURALIDADE, NOME_CONJUGE from NAQ_CONTRIBUINTE"
                             " where ID_PESSOA = :ID_PESSOA"),
              QStringLiteral("ID_PESSOA"), getIDPessoa());
    // The old copies keep the loaded value, so that setMemoria can tell later what was changed.
    FApelido = oldApelido = PessoasTexto(linha.Campo(QStringLiteral("APELIDO")));
    FProfissao = oldProfissao = PessoasTexto(linha.Campo(QStringLiteral("PROFISSAO")));
    FNaturalidade = PessoasInteiro(linha.Campo(QStringLiteral("NATURALIDADE")), 0);
    FNomeConjuge = PessoasTexto(linha.Campo(QStringLiteral("NOME_CONJUGE")));
}

QString TContribuintePFisica::validate()
{
    QStringList itens = ItensValidacao();
    const QString pessoa = FFisica->validate();
    if (!pessoa.isEmpty())
        itens << pessoa;
    // Lengths are measured without outer blanks because Save writes the trimmed text: 80 letters
    // plus 2 trailing blanks pass.
    if (FApelido.trimmed().size() > 80)
        itens << QStringLiteral("O campo Apelido deve ter no máximo 80 caracteres");
    if (FProfissao.trimmed().size() > 60)
        itens << QStringLiteral("O campo Profissão deve ter no máximo 60 caracteres");
    if (FNomeConjuge.trimmed().size() > 60)
        itens << QStringLiteral("O campo Nome do Conjuge deve ter no máximo 60 caracteres");
    return PessoasJuntarItens(itens);
}

QString TContribuintePFisica::Save()
{
    return ExecutarUnidade([this] {
        // The person goes first, since the taxpayer row and its extra columns are written under
        // the person's id.
        QString resposta = FFisica->SaveTransaction(true);
        if (resposta.isEmpty())
            resposta = SalvarContribuinte();
        if (resposta.isEmpty()) {
            TLinhaContribuintePFisica linha;
            linha.IDPessoa = getIDPessoa();
            linha.Apelido = FApelido.trimmed();
            linha.Profissao = FProfissao.trimmed();
            linha.NomeConjuge = FNomeConjuge.trimmed();
            linha.Naturalidade = FNaturalidade;
            resposta = FdmContribuintePFisica.UpdContribuintePFisica(linha);
        }
        if (resposta.isEmpty())
            resposta = setMemoria();
        return resposta;
    });
}

QString TContribuintePFisica::setMemoria()
{
    QStringList falhas;
    if (FApelido != oldApelido)
        falhas << insMemoria(QStringLiteral("Apelido"), FApelido, oldApelido);
    if (FProfissao != oldProfissao)
        falhas << insMemoria(QStringLiteral("Profissão"), FProfissao, oldProfissao);
    // Steps that succeeded left empty texts in the list; they are dropped so that only real
    // failures are joined.
    falhas.removeAll(QString());
    return PessoasJuntarItens(falhas);
}

QString TContribuintePFisica::Delete()
{
    // The taxpayer row goes before the person it refers to. A failure there is reworded by
    // validateErroDelete, and the person is then left alone.
    return ExecutarUnidade([this] {
        bool referenciado = false;
        const QString resposta = ExcluirContribuinte(referenciado);
        if (!resposta.isEmpty())
            return validateErroDelete(resposta, referenciado);
        return FFisica->Delete();
    });
}

QString TContribuintePFisica::validateErroDelete(const QString &erroDelete, bool referenciado) const
{
    if (!referenciado)
        return erroDelete;
    return TextoEmUso(QStringLiteral("Pessoa Física (CPF: ") + FFisica->CPF());
}

QString TContribuintePFisica::isCPFContribuinteExistente()
{
    const QString dono = FFisica->CPFContribuinteExiste(FFisica->CPF());
    if (dono.isEmpty() && isNewContribuinte())
        return QString();
    return QStringLiteral("Este CPF está cadastrado para o Contribuinte: ") + dono;
}

QString TContribuintePFisica::isCPFUtilizado()
{
    // The person is looked up first, as a free CPF needs no second query; a taxpayer's name takes
    // precedence in the message.
    const QString pessoa = FFisica->CPFExiste(FFisica->CPF());
    if (pessoa.isEmpty())
        return QString();
    const QString contribuinte = FFisica->CPFContribuinteExiste(FFisica->CPF());
    if (!contribuinte.isEmpty())
        return QStringLiteral("Este CPF está cadastrado para o Contribuinte: ") + contribuinte;
    return QStringLiteral("Este CPF está cadastrado para a Pessoa: ") + pessoa;
}
