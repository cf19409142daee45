/*
 * Reads one taxpayer with a single wide query and flattens the row into the TDadosPessoa that
 * other windows copy from. The query text is also exported for the editing pages, which is why it
 * selects far more columns than the loader here uses, such as the delivery address. Small helpers
 * convert the columns, so that a null becomes an empty text or a zero date and a long text is cut.
 */
#include "DadosPessoa.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "FuncoesDatas.h"

#include <QDateTime>
#include <QVariant>

// The inner join makes a person without a taxpayer row come back as not found, while the left
// joins keep the row when the natural, legal or address part is missing. The address conditions
// stand in ON for the same reason: in WHERE they would drop people without such an address. The
// delivery join asks for PRINCIPAL = 0, so a principal address also marked for delivery isn't
// repeated there. The "_ENT" aliases keep both addresses' columns apart by name.
const QString SQLDetalheContribuinte = QStringLiteral(
    "SELECT C.ID_PESSOA, C.ATIVO, C.CD_CONTRIBUINTE, C.APELIDO, C.PROFISSAO, C.NATURALIDADE, C.NOME_CONJUGE, "
    "       C.DT_CRIACAO_CNPJ, P.ID_TP_ENTIDADE, P.NOME_RAZAO, P.ID_PESSOA_FISICA, P.ID_PESSOA_JURIDICA, "
    "       P.CD_ESPECIAL, P.FONE1, P.FONE2, P.FAX, P.CELULAR, P.EMAIL, P.EMAIL_ALTERNATIVO, P.SITE, "
    "       P.DT_BAIXA, P.NR_REGISTRO_BAIXA, P.SENHA, "
    "       F.CPF, F.RG_NUMERO, F.RG_ORGAO_EXPEDITOR, F.RG_EXPEDICAO, F.ID_TP_ESTADO_CIVIL, F.ID_TP_SEXO, "
    "       F.DT_NASCIMENTO, F.PAI, F.MAE, F.PIS_PASEP_NIT, "
    "       J.CNPJ, J.FANTASIA, J.IE, J.IM, "
    "       EP.ID_ENDERECO, EP.ID_TP_LOGRADOURO, EP.DS_LOGRADOURO, EP.NR_ENDERECO, EP.COMPLEMENTO, EP.BAIRRO, "
    "       EP.CEP, EP.ID_MUNICIPIO, EP.ID_LOGRA, EP.TP_END_ESCOLHA, MP.DS_MUNICIPIO, SP.UF, "
    "       EE.ID_ENDERECO AS ID_ENDERECO_ENT, EE.ID_TP_LOGRADOURO AS ID_TP_LOGRADOURO_ENT, "
    "       EE.DS_LOGRADOURO AS DS_LOGRADOURO_ENT, EE.NR_ENDERECO AS NR_ENDERECO_ENT, "
    "       EE.COMPLEMENTO AS COMPLEMENTO_ENT, EE.BAIRRO AS BAIRRO_ENT, EE.CEP AS CEP_ENT, "
    "       EE.ID_MUNICIPIO AS ID_MUNICIPIO_ENT, EE.ID_LOGRA AS ID_LOGRA_ENT, "
    "       EE.TP_END_ESCOLHA AS TP_END_ESCOLHA_ENT, ME.DS_MUNICIPIO AS DS_MUNICIPIO_ENT, SE.UF AS UF_ENT "
    "  FROM NAQ_CONTRIBUINTE C "
    "  INNER JOIN ROJ_PESSOA P ON (P.ID_PESSOA = C.ID_PESSOA) "
    "  LEFT JOIN ROJ_PESSOA_FISICA F ON (F.ID_PESSOA_FISICA = P.ID_PESSOA_FISICA) "
    "  LEFT JOIN ROJ_PESSOA_JURIDICA J ON (J.ID_PESSOA_JURIDICA = P.ID_PESSOA_JURIDICA) "
    "  LEFT JOIN ROJ_ENDERECO EP ON (EP.ID_PESSOA = P.ID_PESSOA AND EP.PRINCIPAL = 1) "
    "  LEFT JOIN ROJ_MUNICIPIO MP ON (MP.ID_MUNICIPIO = EP.ID_MUNICIPIO) "
    "  LEFT JOIN ROJ_ESTADO SP ON (SP.ID_ESTADO = MP.ID_ESTADO) "
    "  LEFT JOIN ROJ_ENDERECO EE ON (EE.ID_PESSOA = P.ID_PESSOA AND EE.PRINCIPAL = 0 AND EE.ENTREGA = 1) "
    "  LEFT JOIN ROJ_MUNICIPIO ME ON (ME.ID_MUNICIPIO = EE.ID_MUNICIPIO) "
    "  LEFT JOIN ROJ_ESTADO SE ON (SE.ID_ESTADO = ME.ID_ESTADO) "
    " WHERE P.ID_PESSOA = :ID_PESSOA");

namespace {

QString dadospessoa_Texto(const TConsulta &consulta, const char *campo, int largura)
{
    // Cuts from the right and leaves shorter texts as they are; the widths passed below match
    // those noted in TDadosPessoa.
    return TextoDoCampo(consulta.Valor(QString::fromLatin1(campo))).left(largura);
}

double dadospessoa_Data(const TConsulta &consulta, const char *campo)
{
    // Null is tested first because 0 is the agreed value for no date. The time of day is dropped,
    // so the result is a whole day: 01/01/1900 gives 2.
    const QVariant valor = consulta.Valor(QString::fromLatin1(campo));
    if (ValorNulo(valor))
        return 0;
    return DataParaNumero(valor.toDateTime().date());
}

} // namespace

TDadosPessoa CarregarDadosPessoa(int idPessoa)
{
    TDadosPessoa dados;
    // Ids start at 1, so -1 or 0 returns the empty record without touching the database.
    if (idPessoa <= 0)
        return dados;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(SQLDetalheContribuinte);
    consulta.Vincular(QStringLiteral("ID_PESSOA"), idPessoa);
    consulta.Executar();
    // Just the first row is read; should a person have several matching addresses, the joins would
    // give several rows and the rest are ignored.
    if (!consulta.Proximo())
        return dados;

    dados.Bairro = dadospessoa_Texto(consulta, "BAIRRO", 60);
    dados.Celular = dadospessoa_Texto(consulta, "CELULAR", 22);
    // The width counts characters, so the column is expected to hold bare digits; a hyphen would
    // take the place of one.
    dados.CEP = dadospessoa_Texto(consulta, "CEP", 8);
    dados.Cidade = dadospessoa_Texto(consulta, "DS_MUNICIPIO", 60);
    dados.CNPJ = dadospessoa_Texto(consulta, "CNPJ", 14);
    dados.DataCriacaoCNPJ = dadospessoa_Data(consulta, "DT_CRIACAO_CNPJ");
    dados.CDEspecial = dadospessoa_Texto(consulta, "CD_ESPECIAL", 20);
    dados.CPF = dadospessoa_Texto(consulta, "CPF", 11);
    dados.DataExpedicaoRG = dadospessoa_Data(consulta, "RG_EXPEDICAO");
    dados.DataNascimento = dadospessoa_Data(consulta, "DT_NASCIMENTO");
    dados.Email = dadospessoa_Texto(consulta, "EMAIL", 100);
    dados.EmailAlternativo = dadospessoa_Texto(consulta, "EMAIL_ALTERNATIVO", 100);
    dados.Endereco = dadospessoa_Texto(consulta, "DS_LOGRADOURO", 60);
    dados.IDPessoa = consulta.Valor(QStringLiteral("ID_PESSOA")).toInt();
    dados.Nome = dadospessoa_Texto(consulta, "NOME_RAZAO", 100);
    dados.NomeMae = dadospessoa_Texto(consulta, "MAE", 60);
    dados.NomePai = dadospessoa_Texto(consulta, "PAI", 60);
    dados.Numero = dadospessoa_Texto(consulta, "NR_ENDERECO", 15);
    dados.OrgaoExpeditorRG = dadospessoa_Texto(consulta, "RG_ORGAO_EXPEDITOR", 10);
    dados.PIS_PASEP = dadospessoa_Texto(consulta, "PIS_PASEP_NIT", 14);
    dados.RG = dadospessoa_Texto(consulta, "RG_NUMERO", 15);
    dados.Telefone1 = dadospessoa_Texto(consulta, "FONE1", 22);
    // A null kind converts to 0, the same value as a migration person.
    dados.TipoPessoa = consulta.Valor(QStringLiteral("ID_TP_ENTIDADE")).toInt();
    // Without a suffix this is the state of the principal address; the delivery one is UF_ENT.
    dados.UF = dadospessoa_Texto(consulta, "UF", 2);
    return dados;
}
