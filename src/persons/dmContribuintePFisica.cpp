/*
 * Loads a natural taxpayer through the CPF and writes the columns that only this kind uses.
 * Loading and writing are independent: the update takes its values from the line handed in, not
 * from the row read. It only updates, so TdmContribuinte must have inserted the taxpayer row
 * before.
 */
#include "dmContribuintePFisica.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "PessoasComum.h"

// The query starts from the natural-person table, so a CPF registered there without a ROJ_PESSOA
// row still gives a row, with ID_PESSOA null. ID_PESSOA_FISICA null means that the CPF was not
// found at all.
void TdmContribuintePFisica::startVwContribuintePFisica(const QString &cpf)
{
    FVisao.Ler(QStringLiteral("select P.ID_PESSOA, F.ID_PESSOA_FISICA, C.ID_PESSOA as ID_PESSOA_CONTRIBUINTE, C.ATIVO,"
                              " C.APELIDO, C.PROFISSAO, C.NATURALIDADE, C.NOME_CONJUGE"
                              " from ROJ_PESSOA_FISICA F"
                              " left join ROJ_PESSOA P on (P.ID_PESSOA_FISICA = F.ID_PESSOA_FISICA)"
                              " left join NAQ_CONTRIBUINTE C on (C.ID_PESSOA = F.ID_PESSOA_FISICA)"
                              " where F.CPF = :XCPF order by P.ID_PESSOA"),
               QStringLiteral("XCPF"), cpf);
}

QString TdmContribuintePFisica::UpdContribuintePFisica(const TLinhaContribuintePFisica &linha)
{
    try {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("update NAQ_CONTRIBUINTE set APELIDO = :APELIDO, PROFISSAO = :PROFISSAO,"
                                         " NATURALIDADE = :NATURALIDADE, NOME_CONJUGE = :NOME_CONJUGE"
                                         " where ID_PESSOA = :ID_PESSOA"));
        consulta.Vincular(QStringLiteral("APELIDO"), TextoOuNulo(linha.Apelido));
        consulta.Vincular(QStringLiteral("PROFISSAO"), TextoOuNulo(linha.Profissao));
        // No birthplace is written as null, not as 0: the default Naturalidade of 0 counts as
        // none.
        consulta.Vincular(QStringLiteral("NATURALIDADE"), PessoasPositivoOuNulo(linha.Naturalidade));
        consulta.Vincular(QStringLiteral("NOME_CONJUGE"), TextoOuNulo(linha.NomeConjuge));
        consulta.Vincular(QStringLiteral("ID_PESSOA"), linha.IDPessoa);
        consulta.ExecutarUmaLinha();
    } catch (const EKoltErro &e) {
        return PessoasMensagemErro(QStringLiteral("Editar"), QStringLiteral(" Contribuinte Pessoa Física. Com a Mensagem:"),
                                   e.Mensagem());
    }
    return QString();
}
