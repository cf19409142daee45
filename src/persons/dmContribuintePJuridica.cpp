/*
 * Loads a legal taxpayer through the CNPJ and writes the creation date of that CNPJ. The update
 * needs a taxpayer row already inserted by TdmContribuinte, and it does not refresh the row loaded
 * earlier.
 */
#include "dmContribuintePJuridica.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "PessoasComum.h"

// A CNPJ present in the legal-person table but without a ROJ_PESSOA row still gives a row, with
// ID_PESSOA null. If several persons share the legal-person row, the lowest ID_PESSOA is kept.
void TdmContribuintePJuridica::startVwContribuintePJuridica(const QString &cnpj)
{
    FVisao.Ler(QStringLiteral("select P.ID_PESSOA, PJ.ID_PESSOA_JURIDICA, NAQ.ID_PESSOA as ID_PESSOA_CONTRIBUINTE,"
                              " NAQ.ATIVO, NAQ.DT_CRIACAO_CNPJ"
                              " from ROJ_PESSOA_JURIDICA PJ"
                              " left join ROJ_PESSOA P on (P.ID_PESSOA_JURIDICA = PJ.ID_PESSOA_JURIDICA)"
                              " left join NAQ_CONTRIBUINTE NAQ on (NAQ.ID_PESSOA = PJ.ID_PESSOA_JURIDICA)"
                              " where PJ.CNPJ = :XCNPJ order by P.ID_PESSOA"),
               QStringLiteral("XCNPJ"), cnpj);
}

QString TdmContribuintePJuridica::UpdContribuintePJuridica(int idPessoa, const QDate &dtCriacaoCNPJ)
{
    try {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("update NAQ_CONTRIBUINTE set DT_CRIACAO_CNPJ = :DT_CRIACAO_CNPJ"
                                         " where ID_PESSOA = :ID_PESSOA"));
        // The date goes through the helper so that an invalid QDate clears the column.
        consulta.Vincular(QStringLiteral("DT_CRIACAO_CNPJ"), PessoasDataOuNulo(dtCriacaoCNPJ));
        consulta.Vincular(QStringLiteral("ID_PESSOA"), idPessoa);
        consulta.ExecutarUmaLinha();
    } catch (const EKoltErro &e) {
        return QStringLiteral("Erro ao Inserir/Editar Contribuinte Pessoa Juridica. Com a Mensagem:\r\rErro: ")
               + e.Mensagem();
    }
    return QString();
}
