/*
 * Keeps the legal person's detail row, ROJ_PESSOA_JURIDICA, and finds persons by CNPJ. The write
 * and the look-ups upper-case the CNPJ, and they have to agree on it, because the SQL compares the
 * column as stored. As with the natural row, a new detail row is saved first, and its key from
 * getNewIdPessoaJuridica then goes into the person row that points to it.
 */
#include "dmRojPessoaJuridica.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "PessoasComum.h"
#include "dmRojPessoa.h"

// The select list and the stored values follow this order; the reader and the getter both depend
// on it.
const QStringList &TdmRojPessoaJuridica::ColunasPessoaJuridica()
{
    static const QStringList colunas = {QStringLiteral("CNPJ"), QStringLiteral("FANTASIA"), QStringLiteral("IE"),
                                        QStringLiteral("IM")};
    return colunas;
}

// Every call replaces the values of the one before, found or not, so what is needed from an
// earlier row must be copied first. A missing row leaves four nulls.
bool TdmRojPessoaJuridica::startVwPessoaJuridica(int idPessoaJuridica)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ") + ColunasPessoaJuridica().join(QStringLiteral(", ")) +
                      QStringLiteral(" from ROJ_PESSOA_JURIDICA J where J.ID_PESSOA_JURIDICA = :ID_PESSOA_JURIDICA"));
    consulta.Vincular(QStringLiteral("ID_PESSOA_JURIDICA"), idPessoaJuridica);
    consulta.Executar();
    FValores.clear();
    const bool achou = consulta.Proximo();
    for (int i = 0; i < ColunasPessoaJuridica().size(); ++i)
        FValores.append(achou ? consulta.Valor(i) : QVariant());
    return achou;
}

QVariant TdmRojPessoaJuridica::getValueFieldPessoaJuridica(const QString &nomeCampo) const
{
    // Names are matched in upper case: "cnpj" finds index 0 and "im" index 3. Any other name gives
    // a null QVariant instead of an error.
    const int i = ColunasPessoaJuridica().indexOf(nomeCampo.toUpper());
    return i < 0 ? QVariant() : FValores.value(i);
}

QString TdmRojPessoaJuridica::validateCNPJ(const QString &cnpj)
{
    // The CNPJ goes to the check as typed; the upper-casing done by the look-ups and the write
    // does not happen here.
    return PessoasValidarDocumento(QStringLiteral("CNPJ"), cnpj);
}

// A stored "12ABC" is found when "12abc" is asked for, as the argument is upper-cased first. The
// key test leaves out the row being edited, and -1 for a new one leaves out none with a generated
// key.
QString TdmRojPessoaJuridica::ExisteCNPJ(const QString &cnpj, int idPessoaJuridica)
{
    return PessoasDocumentoDuplicado(QStringLiteral("select P.ID_PESSOA, P.NOME_RAZAO from ROJ_PESSOA_JURIDICA PJ"
                                     " left join ROJ_PESSOA P on P.ID_PESSOA_JURIDICA = PJ.ID_PESSOA_JURIDICA"
                                     " where PJ.CNPJ = :CNPJ and PJ.ID_PESSOA_JURIDICA <> :ID_PESSOA_JURIDICA"
                                     " order by P.ID_PESSOA"),
                                     QStringLiteral("CNPJ"), cnpj.toUpper(), QStringLiteral("ID_PESSOA_JURIDICA"),
                                     idPessoaJuridica);
}

QString TdmRojPessoaJuridica::ExisteContribuinteCNPJ(const QString &cnpj, int idPessoaJuridica)
{
    // Joining the taxpayer table through the person's id drops legal rows that no person points
    // to, which ExisteCNPJ would still report.
    return PessoasDocumentoDuplicado(QStringLiteral("select P.ID_PESSOA, P.NOME_RAZAO from ROJ_PESSOA_JURIDICA PJ"
                                     " left join ROJ_PESSOA P on P.ID_PESSOA_JURIDICA = PJ.ID_PESSOA_JURIDICA"
                                     " inner join NAQ_CONTRIBUINTE AR on AR.ID_PESSOA = P.ID_PESSOA"
                                     " where PJ.CNPJ = :CNPJ and PJ.ID_PESSOA_JURIDICA <> :ID_PESSOA_JURIDICA"
                                     " order by P.ID_PESSOA"),
                                     QStringLiteral("CNPJ"), cnpj.toUpper(), QStringLiteral("ID_PESSOA_JURIDICA"),
                                     idPessoaJuridica);
}

// Answers the person's id and not the key of the legal row. With several matches the lowest id is
// taken, and a legal row without a person falls back to -1.
int TdmRojPessoaJuridica::GetIdPessoa(const QString &cnpj)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select P.ID_PESSOA from ROJ_PESSOA_JURIDICA PJ"
                                     " left join ROJ_PESSOA P on P.ID_PESSOA_JURIDICA = PJ.ID_PESSOA_JURIDICA"
                                     " where PJ.CNPJ = :CNPJ order by P.ID_PESSOA"));
    consulta.Vincular(QStringLiteral("CNPJ"), cnpj.toUpper());
    consulta.Executar();
    return consulta.Proximo() ? PessoasInteiro(consulta.Valor(0), -1) : -1;
}

QString TdmRojPessoaJuridica::InsUpdPessoaJuridica(const TLinhaPessoaJuridica &linha)
{
    FIdPessoaJuridicaNew = -1;
    // -1 is the only mark for an insert; 0 and other negative ids stop at the next test, with the
    // new id already cleared.
    const bool insercao = linha.IDPessoaJuridica == -1;
    if (!insercao && linha.IDPessoaJuridica < 1)
        return QStringLiteral("idPessoaJuridica inválido!");
    try {
        int id = linha.IDPessoaJuridica;
        TConsulta consulta(AliasPadrao);
        if (insercao) {
            // The generator moves even when the migration id is used.
            id = TdmRojPessoa::GenerateNewIdPessoa();
            // Given IDMigracao 700, the row is stored under 700 and that is the id reported,
            // whatever number was drawn above. With -1 the drawn number is the key.
            if (linha.IDMigracao != -1)
                id = linha.IDMigracao;
            consulta.Preparar(QStringLiteral(
                "insert into ROJ_PESSOA_JURIDICA (ID_PESSOA_JURIDICA, CNPJ, FANTASIA, IE, IM)"
                " values (:ID_PESSOA_JURIDICA, :CNPJ, :FANTASIA, :IE, :IM)"));
        } else {
            consulta.Preparar(QStringLiteral(
                "update ROJ_PESSOA_JURIDICA set CNPJ = :CNPJ, FANTASIA = :FANTASIA, IE = :IE, IM = :IM"
                " where ID_PESSOA_JURIDICA = :ID_PESSOA_JURIDICA"));
        }
        consulta.Vincular(QStringLiteral("ID_PESSOA_JURIDICA"), id);
        // Upper-cased on the way in, so that ExisteCNPJ and GetIdPessoa can find the row with a
        // plain equality test. Dropping it here would hide rows typed in lower case from both.
        consulta.Vincular(QStringLiteral("CNPJ"), linha.CNPJ.toUpper());
        consulta.Vincular(QStringLiteral("FANTASIA"), TextoOuNulo(linha.Fantasia));
        consulta.Vincular(QStringLiteral("IE"), TextoOuNulo(linha.IE));
        consulta.Vincular(QStringLiteral("IM"), TextoOuNulo(linha.IM));
        if (insercao)
            consulta.Executar();
        else
            consulta.ExecutarUmaLinha();
        // The id is published after the insert has run, so the caller never links a person to a
        // row the server refused.
        if (insercao)
            FIdPessoaJuridicaNew = id;
    } catch (const EKoltErro &e) {
        return PessoasMensagemErro(insercao ? QStringLiteral("Inserir") : QStringLiteral("Editar"),
                                   QStringLiteral(" Pessoa Jurídica. Com a Mensagem:"), e.Mensagem());
    }
    return QString();
}

// Deletes by key within the caller's transaction; a key with no row matches nothing, which is no
// error in SQL. The CNPJ and the name appear only in the text for a row in use.
QString TdmRojPessoaJuridica::DeletePessoaJuridica(int idPessoaJuridica, const QString &cnpj, const QString &nome)
{
    try {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral(
            "delete from ROJ_PESSOA_JURIDICA where ID_PESSOA_JURIDICA = :ID_PESSOA_JURIDICA"));
        consulta.Vincular(QStringLiteral("ID_PESSOA_JURIDICA"), idPessoaJuridica);
        consulta.Executar();
    } catch (const EBancoDados &e) {
        // The person row refers to this one by ID_PESSOA_JURIDICA, so DeletePessoa has to come
        // first, or this refusal can be the answer.
        if (e.Tipo() == EBancoDados::TTipo::Referenciado)
            return QStringLiteral("Esta Pessoa Juríca (CNPJ: ") + cnpj + QStringLiteral(" - ") + nome +
                   QStringLiteral(") está em uso em módulos do QELM e não pode ser excluida.");
        return QStringLiteral("Erro ao excluir Pessoa Jurídica. Com a Mensagem:\r\rErro: ") + e.Mensagem();
    } catch (const EKoltErro &e) {
        return QStringLiteral("Erro ao excluir Pessoa Jurídica. Com a Mensagem:\r\rErro: ") + e.Mensagem();
    }
    return QString();
}
