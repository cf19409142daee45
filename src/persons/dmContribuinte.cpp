/*
 * Reads and writes the taxpayer row that the different kinds of taxpayer build on. TLinhaLida runs
 * a query and keeps its first row in memory; startVwContribuinte fills such a copy and
 * getValueFieldContribuinte reads from it, so the values stay as they were until the next load.
 * The static queries go to the database at each call instead. Writes turn database errors into the
 * text they return, and set a flag for the one cause a caller may want to treat apart: a duplicate
 * code, or a row still referenced.
 */
#include "dmContribuinte.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "PessoasComum.h"

#include <QSqlRecord>

namespace {

// The left join keeps a person without a taxpayer row: ID_PESSOA_CONTRIBUINTE then comes back null
// while ID_PESSOA is filled. The alias is needed because both tables have an ID_PESSOA and columns
// are later looked up by name.
const QString dmc_SQLVisao = QStringLiteral(
    "select P.ID_PESSOA, C.ID_PESSOA as ID_PESSOA_CONTRIBUINTE, C.ATIVO, C.APELIDO, C.PROFISSAO, C.CD_CONTRIBUINTE"
    " from ROJ_PESSOA P left join NAQ_CONTRIBUINTE C on (C.ID_PESSOA = P.ID_PESSOA)"
    " where P.ID_PESSOA = :ID_PESSOA");

// The null carries the int type, so the parameter is still bound as a number. Just -1 becomes
// null; a code of 0 is written as 0.
QVariant dmc_CodigoOuNulo(int codigo)
{
    return codigo == -1 ? QVariant(QMetaType::fromType<int>()) : QVariant(codigo);
}

} // namespace

void TLinhaLida::Ler(const QString &sql, const QString &parametro, const QVariant &valor)
{
    // Emptied before the query runs, so an exception or an empty result cannot leave the previous
    // row readable.
    FColunas.clear();
    FValores.clear();
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(parametro, valor);
    consulta.Executar();
    if (!consulta.Proximo())
        return;
    const QSqlRecord registro = consulta.Registro();
    // Both lists grow in step, so a name and its value share one index. Names are stored in upper
    // case, and Campo raises the name it is asked for, which makes the lookup indifferent to case.
    for (int i = 0; i < registro.count(); ++i) {
        FColunas << registro.fieldName(i).toUpper();
        FValores << consulta.Valor(i);
    }
}

QVariant TLinhaLida::Campo(const QString &nomeCampo) const
{
    const int i = FColunas.indexOf(nomeCampo.toUpper());
    return i < 0 ? QVariant() : FValores.at(i);
}

void TdmContribuinte::startVwContribuinte(int idPessoa)
{
    FVisao.Ler(dmc_SQLVisao, QStringLiteral("ID_PESSOA"), idPessoa);
}

QVariant TdmContribuinte::getValueFieldContribuinte(const QString &nomeCampo) const
{
    return FVisao.Campo(nomeCampo);
}

bool TdmContribuinte::ExisteContribuinte(int idPessoa)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select count(*) from NAQ_CONTRIBUINTE where ID_PESSOA = :ID_PESSOA"));
    consulta.Vincular(QStringLiteral("ID_PESSOA"), idPessoa);
    // The count yields a row even when nothing matches, so a person without a taxpayer row gives 0
    // and the answer is false.
    return consulta.ValorUnico().toInt() > 0;
}

int TdmContribuinte::ProximoCodigo()
{
    return ProximoNumero(AliasPadrao, QStringLiteral("NAQ_CONTRIBUINTE"), QStringLiteral("CD_CONTRIBUINTE"), false,
                         QString());
}

// If several rows carry the code, the lowest ID_PESSOA is the one answered.
int TdmContribuinte::DonoDoCodigo(int codigo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_PESSOA from NAQ_CONTRIBUINTE where CD_CONTRIBUINTE = :CD_CONTRIBUINTE"
                                     " order by ID_PESSOA"));
    consulta.Vincular(QStringLiteral("CD_CONTRIBUINTE"), codigo);
    consulta.Executar();
    return consulta.Proximo() ? PessoasInteiro(consulta.Valor(0), -1) : -1;
}

// The caller decides between insert and update; nothing here checks whether the row exists. Just
// the shared columns are written, so the kinds' own update routines must run after the row has
// been inserted.
QString TdmContribuinte::InsUpdContribuinte(int idPessoa, int ativo, int codigo, bool insercao)
{
    // Reset at the start so that a duplicate from an earlier call is not reported for this one.
    FCodigoDuplicado = false;
    try {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(insercao ? QStringLiteral("insert into NAQ_CONTRIBUINTE (ID_PESSOA, ATIVO, CD_CONTRIBUINTE)"
                                                    " values (:ID_PESSOA, :ATIVO, :CD_CONTRIBUINTE)")
                                   : QStringLiteral("update NAQ_CONTRIBUINTE set ATIVO = :ATIVO,"
                                                    " CD_CONTRIBUINTE = :CD_CONTRIBUINTE where ID_PESSOA = :ID_PESSOA"));
        consulta.Vincular(QStringLiteral("ID_PESSOA"), idPessoa);
        consulta.Vincular(QStringLiteral("ATIVO"), ativo);
        consulta.Vincular(QStringLiteral("CD_CONTRIBUINTE"), dmc_CodigoOuNulo(codigo));
        if (insercao)
            consulta.Executar();
        else
            consulta.ExecutarUmaLinha();
    } catch (const EBancoDados &e) {
        // The person's row is found by its key before the insert, so the
        // one unique value that can collide is the taxpayer code.
        FCodigoDuplicado = e.Tipo() == EBancoDados::TTipo::Duplicado;
        return PessoasMensagemErro(insercao ? QStringLiteral("Inserir") : QStringLiteral("Editar"),
                                   QStringLiteral(" Contribuinte. Com a Mensagem:"), e.Mensagem());
    } catch (const EKoltErro &e) {
        // An error that arrives here did not come through the database handler above, so
        // FCodigoDuplicado is still false.
        return PessoasMensagemErro(insercao ? QStringLiteral("Inserir") : QStringLiteral("Editar"),
                                   QStringLiteral(" Contribuinte. Com a Mensagem:"), e.Mensagem());
    }
    return QString();
}

QString TdmContribuinte::DeleteContribuinte(int idPessoa, bool &referenciado)
{
    // Cleared first, so the caller's variable has a defined value on success as well as on
    // failure.
    referenciado = false;
    try {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("delete from NAQ_CONTRIBUINTE where ID_PESSOA = :ID_PESSOA"));
        consulta.Vincular(QStringLiteral("ID_PESSOA"), idPessoa);
        consulta.Executar();
    } catch (const EBancoDados &e) {
        referenciado = e.Tipo() == EBancoDados::TTipo::Referenciado;
        return QStringLiteral("Erro ao excluir Contribuinte. Com a Mensagem:\r\rErro: ") + e.Mensagem();
    }
    return QString();
}

QString TdmContribuinte::insMemoria(int idPessoa, const QString &campo, const QString &atual,
                                    const QString &anterior, const QDateTime &momento)
{
    return FdmRojPessoa.insMemoria(idPessoa, campo, atual, anterior, momento);
}
