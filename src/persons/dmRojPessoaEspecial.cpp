/*
 * Looks up, proposes and writes the code in ROJ_PESSOA.CD_ESPECIAL. The write is an update even
 * for a new person, so TdmRojPessoa::InsUpdPessoa must have inserted the row first.
 */
#include "dmRojPessoaEspecial.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "PessoasComum.h"

#include <cmath>

QString TdmRojPessoaEspecial::CdEspecialExiste(int idPessoa, const QString &cdEspecial)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select P.ID_PESSOA, P.NOME_RAZAO from ROJ_PESSOA P"
                                     " where P.CD_ESPECIAL = :CDESPECIAL and P.ID_PESSOA <> :ID_PESSOA"
                                     " order by P.ID_PESSOA"));
    consulta.Vincular(QStringLiteral("CDESPECIAL"), cdEspecial);
    consulta.Vincular(QStringLiteral("ID_PESSOA"), idPessoa);
    consulta.Executar();
    return consulta.Proximo() ? PessoasTextoDuplicado(consulta.Valor(0), consulta.Valor(1)) : QString();
}

int TdmRojPessoaEspecial::GetIdPessoa(const QString &cdEspecial)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select P.ID_PESSOA, C.ID_PESSOA as ID_PESSOA_NAQ from ROJ_PESSOA P"
                                     " left join NAQ_CONTRIBUINTE C on C.ID_PESSOA = P.ID_PESSOA"
                                     " where P.CD_ESPECIAL = :CD_ESPECIAL order by P.ID_PESSOA"));
    consulta.Vincular(QStringLiteral("CD_ESPECIAL"), cdEspecial);
    consulta.Executar();
    // Only the lowest person id with the code is examined. A non-null second column means the join
    // found a taxpayer row, which answers -1.
    if (!consulta.Proximo() || !ValorNulo(consulta.Valor(1)))
        return -1;
    return PessoasInteiro(consulta.Valor(0), -1);
}

QString TdmRojPessoaEspecial::getCdEspecial()
{
    TConsulta consulta(AliasPadrao);
    // The length test drops codes with other characters. With "7", " 12 " and "A99" stored, "A99"
    // has 2 digits against 3 characters and is left out, so the largest is 12 and the answer "13".
    consulta.Preparar(QStringLiteral(
        "select max(cast(UDF_DIGITS(P.CD_ESPECIAL) as double precision)) + 1 as COD_ESPECIAL from ROJ_PESSOA P"
        " where UDF_DIGITS(P.CD_ESPECIAL) <> '' and STRLEN(UDF_DIGITS(P.CD_ESPECIAL)) = STRLEN(trim(P.CD_ESPECIAL))"));
    const QVariant proximo = consulta.ValorUnico();
    // max() over no rows is null, and null plus 1 stays null, hence the 0.
    const double valor = ValorNulo(proximo) ? 0.0 : std::trunc(proximo.toDouble());
    return QString::number(static_cast<qlonglong>(valor));
}

QString TdmRojPessoaEspecial::InsUpdPessoaEspecial(int idPessoa, const QString &cdEspecial, bool edicao)
{
    // The edicao flag changes only the verb of the error text, so both cases need a stored id.
    if (idPessoa <= 0)
        return QStringLiteral("idPessoa inválido!");
    try {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("update ROJ_PESSOA set CD_ESPECIAL = :CD_ESPECIAL where ID_PESSOA = :ID_PESSOA"));
        consulta.Vincular(QStringLiteral("CD_ESPECIAL"), cdEspecial.trimmed());
        consulta.Vincular(QStringLiteral("ID_PESSOA"), idPessoa);
        consulta.ExecutarUmaLinha();
    } catch (const EKoltErro &e) {
        return PessoasMensagemErro(edicao ? QStringLiteral("Editar") : QStringLiteral("Incluir"),
                                   QStringLiteral(" Pessoa Especial. Com a Mensagem:"), e.Mensagem());
    }
    return QString();
}
