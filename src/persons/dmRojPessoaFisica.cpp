/*
 * Keeps the natural person's detail row, ROJ_PESSOA_FISICA, and finds persons by CPF. The detail
 * row has a key of its own, and ROJ_PESSOA points to it through ID_PESSOA_FISICA. For a new person
 * InsUpdPessoaFisica therefore runs first, and getNewIdPessoaFisica gives the id to put into
 * TLinhaPessoa before the person row is saved. The look-ups go the other way, from the CPF through
 * the detail row to the person.
 */
#include "dmRojPessoaFisica.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "PessoasComum.h"
#include "dmRojPessoa.h"

// startVwPessoaFisica selects and stores by this order and getValueFieldPessoaFisica looks up by
// it, so a column is added here once, in upper case.
const QStringList &TdmRojPessoaFisica::ColunasPessoaFisica()
{
    static const QStringList colunas = {
        QStringLiteral("CPF"),           QStringLiteral("RG_NUMERO"), QStringLiteral("RG_ORGAO_EXPEDITOR"),
        QStringLiteral("RG_EXPEDICAO"),  QStringLiteral("ID_TP_ESTADO_CIVIL"), QStringLiteral("ID_TP_SEXO"),
        QStringLiteral("DT_NASCIMENTO"), QStringLiteral("PAI"),       QStringLiteral("MAE"),
        QStringLiteral("PIS_PASEP_NIT")};
    return colunas;
}

// Takes the key of the detail row, not ID_PESSOA. With no row found, the list still holds one null
// per column, so positions stay valid.
bool TdmRojPessoaFisica::startVwPessoaFisica(int idPessoaFisica)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ") + ColunasPessoaFisica().join(QStringLiteral(", ")) +
                      QStringLiteral(" from ROJ_PESSOA_FISICA where ID_PESSOA_FISICA = :ID_PESSOA_FISICA"));
    consulta.Vincular(QStringLiteral("ID_PESSOA_FISICA"), idPessoaFisica);
    consulta.Executar();
    FValores.clear();
    const bool achou = consulta.Proximo();
    for (int i = 0; i < ColunasPessoaFisica().size(); ++i)
        FValores.append(achou ? consulta.Valor(i) : QVariant());
    return achou;
}

QVariant TdmRojPessoaFisica::getValueFieldPessoaFisica(const QString &nomeCampo) const
{
    const int i = ColunasPessoaFisica().indexOf(nomeCampo.toUpper());
    // An unknown column and a read not yet made both answer a null QVariant, so a null does not
    // prove that the stored column is empty.
    return i < 0 ? QVariant() : FValores.value(i);
}

QString TdmRojPessoaFisica::getDescTpEstadoCivil(int idTpEstadoCivil)
{
    // A negative id, such as the -1 that TLinhaPessoaFisica starts with, is answered without a
    // query; 0 is still looked up.
    if (idTpEstadoCivil < 0)
        return QString();
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select DS_TP_ESTADO_CIVIL from ROJ_TP_ESTADO_CIVIL where ID_TP_ESTADO_CIVIL = :ID"));
    consulta.Vincular(QStringLiteral("ID"), idTpEstadoCivil);
    return PessoasTexto(consulta.ValorUnico());
}

QString TdmRojPessoaFisica::validateCPF(const QString &cpf)
{
    return PessoasValidarDocumento(QStringLiteral("CPF"), cpf);
}

// The row being edited is left out by its own key, or its unchanged CPF would count as a
// duplicate. The left join keeps a detail row that no person points to, and its person columns are
// then null.
QString TdmRojPessoaFisica::ExisteCPF(const QString &cpf, int idPessoaFisica)
{
    return PessoasDocumentoDuplicado(QStringLiteral("select P.ID_PESSOA, P.NOME_RAZAO from ROJ_PESSOA_FISICA PF"
                                     " left join ROJ_PESSOA P on P.ID_PESSOA_FISICA = PF.ID_PESSOA_FISICA"
                                     " where PF.CPF = :CPF and PF.ID_PESSOA_FISICA <> :ID_PESSOA_FISICA"
                                     " order by P.ID_PESSOA"),
                                     QStringLiteral("CPF"), cpf, QStringLiteral("ID_PESSOA_FISICA"), idPessoaFisica);
}

QString TdmRojPessoaFisica::ExisteContribuinteCPF(const QString &cpf, int idPessoaFisica)
{
    // The inner join on AR needs a person id, so detail rows without a person drop out here,
    // unlike in ExisteCPF. The parameter names passed after the SQL must match those written in
    // it.
    return PessoasDocumentoDuplicado(QStringLiteral("select P.ID_PESSOA, P.NOME_RAZAO from ROJ_PESSOA_FISICA PF"
                                     " left join ROJ_PESSOA P on P.ID_PESSOA_FISICA = PF.ID_PESSOA_FISICA"
                                     " inner join NAQ_CONTRIBUINTE AR on AR.ID_PESSOA = P.ID_PESSOA"
                                     " where PF.CPF = :CPF and PF.ID_PESSOA_FISICA <> :ID_PESSOA_FISICA"
                                     " order by P.ID_PESSOA"),
                                     QStringLiteral("CPF"), cpf, QStringLiteral("ID_PESSOA_FISICA"), idPessoaFisica);
}

// When several persons share the CPF, the lowest person id wins. Being a taxpayer does not matter
// here, unlike in the look-up by special code.
int TdmRojPessoaFisica::GetIdPessoa(const QString &cpf)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select P.ID_PESSOA from ROJ_PESSOA_FISICA PF"
                                     " left join ROJ_PESSOA P on P.ID_PESSOA_FISICA = PF.ID_PESSOA_FISICA"
                                     " where PF.CPF = :CPF order by P.ID_PESSOA"));
    consulta.Vincular(QStringLiteral("CPF"), cpf);
    consulta.Executar();
    // The left join can give a row with a null person id, and -1 is handed over as the fallback
    // for that.
    return consulta.Proximo() ? PessoasInteiro(consulta.Valor(0), -1) : -1;
}

// Only -1 exactly means insert. An id of 0 or -5 is refused with a text before the database is
// reached, so a broken id cannot turn into a new row.
QString TdmRojPessoaFisica::InsUpdPessoaFisica(const TLinhaPessoaFisica &linha)
{
    // Cleared on every call, so after an update or a failure the getter gives -1 and not the key
    // of an earlier insert.
    FIdPessoaFisicaNew = -1;
    const bool insercao = linha.IDPessoaFisica == -1;
    if (!insercao && linha.IDPessoaFisica < 1)
        return QStringLiteral("idPessoaFisica inválido!");
    try {
        int id = linha.IDPessoaFisica;
        TConsulta consulta(AliasPadrao);
        if (insercao) {
            // The generator moves even when the migration id is used, as
            // the suite's other modules expect.
            id = TdmRojPessoa::GenerateNewIdPessoa();
            // With IDMigracao 900 and a generator that answers 1201, the row is stored under 900,
            // 1201 stays unused by this row, and getNewIdPessoaFisica gives 900. The migration id
            // is not checked here; a key already in use is left for the server to refuse.
            if (linha.IDMigracao != -1)
                id = linha.IDMigracao;
            consulta.Preparar(QStringLiteral(
                "insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF, RG_NUMERO, RG_ORGAO_EXPEDITOR, RG_EXPEDICAO,"
                " ID_TP_ESTADO_CIVIL, ID_TP_SEXO, DT_NASCIMENTO, PAI, MAE, PIS_PASEP_NIT) values (:ID_PESSOA_FISICA,"
                " :CPF, :RG_NUMERO, :RG_ORGAO_EXPEDITOR, :RG_EXPEDICAO, :ID_TP_ESTADO_CIVIL, :ID_TP_SEXO,"
                " :DT_NASCIMENTO, :PAI, :MAE, :PIS_PASEP_NIT)"));
        } else {
            consulta.Preparar(QStringLiteral(
                "update ROJ_PESSOA_FISICA set CPF = :CPF, RG_NUMERO = :RG_NUMERO,"
                " RG_ORGAO_EXPEDITOR = :RG_ORGAO_EXPEDITOR, RG_EXPEDICAO = :RG_EXPEDICAO,"
                " ID_TP_ESTADO_CIVIL = :ID_TP_ESTADO_CIVIL, ID_TP_SEXO = :ID_TP_SEXO, DT_NASCIMENTO = :DT_NASCIMENTO,"
                " PAI = :PAI, MAE = :MAE, PIS_PASEP_NIT = :PIS_PASEP_NIT where ID_PESSOA_FISICA = :ID_PESSOA_FISICA"));
        }
        // Both statements name the same parameters, so this block serves either one. The key is a
        // new column value in the insert and the where condition in the update.
        consulta.Vincular(QStringLiteral("ID_PESSOA_FISICA"), id);
        // Bound exactly as received, with no trimming or change of format. The look-ups compare
        // the same way, so callers must use one form of the CPF throughout.
        consulta.Vincular(QStringLiteral("CPF"), linha.CPF);
        consulta.Vincular(QStringLiteral("RG_NUMERO"), TextoOuNulo(linha.RGNumero));
        consulta.Vincular(QStringLiteral("RG_ORGAO_EXPEDITOR"), TextoOuNulo(linha.RGOrgaoExpeditor));
        consulta.Vincular(QStringLiteral("RG_EXPEDICAO"), PessoasDataOuNulo(linha.RGDtExpedicao));
        consulta.Vincular(QStringLiteral("ID_TP_ESTADO_CIVIL"), PessoasInteiroOuNulo(linha.IDTPEstadoCivil, -1));
        consulta.Vincular(QStringLiteral("ID_TP_SEXO"), PessoasInteiroOuNulo(linha.IDTPSexo, -1));
        consulta.Vincular(QStringLiteral("DT_NASCIMENTO"), PessoasDataOuNulo(linha.DTNascimento));
        consulta.Vincular(QStringLiteral("PAI"), TextoOuNulo(linha.Pai));
        consulta.Vincular(QStringLiteral("MAE"), TextoOuNulo(linha.Mae));
        consulta.Vincular(QStringLiteral("PIS_PASEP_NIT"), TextoOuNulo(linha.PisPasepNit));
        if (insercao)
            consulta.Executar();
        else
            consulta.ExecutarUmaLinha();
        // Reached only when the insert did not throw, so a key other than -1 belongs to a row
        // written in the caller's transaction, which can still be rolled back.
        if (insercao)
            FIdPessoaFisicaNew = id;
    } catch (const EKoltErro &e) {
        return PessoasMensagemErro(insercao ? QStringLiteral("Inserir") : QStringLiteral("Editar"),
                                   QStringLiteral(" Pessoa Física. Com a Mensagem:"), e.Mensagem());
    }
    return QString();
}

// The CPF and the name only help the clerk recognise the person in the message; the row is chosen
// by its key alone.
QString TdmRojPessoaFisica::DeletePessoaFisica(int idPessoaFisica, const QString &cpf, const QString &nome)
{
    try {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("delete from ROJ_PESSOA_FISICA where ID_PESSOA_FISICA = :ID_PESSOA_FISICA"));
        consulta.Vincular(QStringLiteral("ID_PESSOA_FISICA"), idPessoaFisica);
        consulta.Executar();
    } catch (const EBancoDados &e) {
        // A person row that still points here can raise this case, so the person has to be deleted
        // before its detail row.
        if (e.Tipo() == EBancoDados::TTipo::Referenciado)
            return QStringLiteral("Esta Pessoa Física (CPF: ") + cpf + QStringLiteral(" - ") + nome +
                   QStringLiteral(") está em uso em módulos do QELM e não pode ser excluida.");
        return QStringLiteral("Erro ao excluir Pessoa Física. Com a Mensagem:\r\rErro: ") + e.Mensagem();
    } catch (const EKoltErro &e) {
        return QStringLiteral("Erro ao excluir Pessoa Física. Com a Mensagem:\r\rErro: ") + e.Mensagem();
    }
    return QString();
}
