/*
 * Stores an edited or new taxpayer in a single transaction and lists what is tied to a person
 * without document. GravarContribuinte runs in a fixed order: the occurrence of an edit, the
 * taxpayer's own save, then the side rows, which need the id and the name that save leaves behind.
 * A refused save comes back as text, while a failed occurrence is thrown. Apart from that, a table
 * of SQL fragments is turned into one union query over whichever tables exist, and a notice is
 * composed to accompany its rows.
 */
#include "GravacaoContribuinte.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Contribuinte.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "PessoasComum.h"

#include <QStringList>

namespace {

// The subject of a change in the person register (system code 261).
constexpr int gravcontrib_AssuntoAlteracao = 261;

void gravcontrib_Ocorrencia(int idPessoa, const TInfoOcorrencia &processo)
{
    // A false answer becomes an exception, so GravarContribuinte is left before the taxpayer is
    // saved and before Confirmar is reached.
    if (!GravaProc(QStringLiteral("ROJ"), idPessoa, gravcontrib_AssuntoAlteracao, processo.Processo, processo.Data,
                   processo.Historico, false, processo.TipoOcorrencia, processo.IdOcorrencia, false, nullptr))
        throw EKoltErro(QStringLiteral("Não foi possível gravar a ocorrência do processo."));
}

// A creditor changed here has nothing pending for the finance module.
void gravcontrib_OperacaoCredor(int idPessoa)
{
    // Databases without this column simply skip the step; the save goes on.
    if (!ExisteCampo(AliasPadrao, QStringLiteral("LUV_CREDOR_ENTIDADE"), QStringLiteral("ID_TP_OPERACAO")))
        return;
    TConsulta consulta(AliasPadrao);
    // Only rows in state 2 go back to 0; a row in any other state keeps it.
    consulta.Preparar(QStringLiteral("UPDATE luv_credor_entidade SET id_tp_operacao = 0 "
                                     "WHERE id_tp_operacao = 2 AND id_pessoa = :ID_PESSOA"));
    consulta.Vincular(QStringLiteral("ID_PESSOA"), idPessoa);
    consulta.Executar();
}

// Prepares the update once and runs it for each typed code. The statement does not look at the old
// L007 and overwrites it, so the list must hold only streets whose code is really to be replaced.
void gravcontrib_CepsLogradouro(const QList<TCepLogradouro> &ceps)
{
    if (ceps.isEmpty() || !ExisteCampo(AliasPadrao, QStringLiteral("DRYX_LOGRA"), QStringLiteral("L007")))
        return;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("update dryx_logra set l007 = :CEP where referencial = :REFERENCIAL"));
    for (const TCepLogradouro &cep : ceps) {
        consulta.Vincular(QStringLiteral("CEP"), cep.CEP);
        consulta.Vincular(QStringLiteral("REFERENCIAL"), cep.IdLogra);
        consulta.Executar();
    }
}

// The cemetery module keeps the requester's name as text: it follows the
// person's name as saved.
void gravcontrib_Sepultamentos(int idPessoa)
{
    TConsulta nome(AliasPadrao);
    nome.Preparar(QStringLiteral("select NOME_RAZAO from ROJ_PESSOA where ID_PESSOA = :ID"));
    nome.Vincular(QStringLiteral("ID"), idPessoa);
    nome.Executar();
    // When the person has no row, nothing is propagated.
    if (nome.Proximo())
        PessoasAtualizarSolicitanteSepultamentos(idPessoa, nome.Valor(0).toString(), ServerToday());
}

} // namespace

QString GravarContribuinte(const TGravacaoContribuinte &gravacao)
{
    // Contribuinte defaults to null and is dereferenced at once, so the caller must set it.
    TContribuinte &contribuinte = *gravacao.Contribuinte;
    TTransacao transacao(AliasPadrao);
    // An edit already has its person id, so the occurrence can be written ahead of the save; both
    // stand or fall together.
    if (gravacao.Edicao)
        gravcontrib_Ocorrencia(contribuinte.getIDPessoa(), gravacao.Processo);
    QString erro = contribuinte.Save();
    if (!erro.isEmpty()) {
        // Undone before the message is built, which also takes back the occurrence written above.
        transacao.Desfazer();
        // A duplicate code replaces the error text of the save: with "123" typed, the clerk reads
        // the general heading followed by the duplicate message ending in "123".
        if (contribuinte.CodigoDuplicado())
            erro = QStringLiteral("Já existe um contribuinte com o mesmo Cód. Contribuinte: ") + gravacao.CodigoDigitado;
        return QStringLiteral("Erro ao Salvar alterações no Banco de Dados.\r\rCom a mensagem: ") + erro;
    }
    // Taken after Save, so the side rows use the id the object holds once stored.
    const int idPessoa = contribuinte.getIDPessoa();
    if (gravacao.TemSup)
        gravcontrib_OperacaoCredor(idPessoa);
    gravcontrib_CepsLogradouro(gravacao.CepsLogradouro);
    gravcontrib_Sepultamentos(idPessoa);
    // Must stay last: an exception from any step above leaves the function without confirming.
    transacao.Confirmar();
    return QString();
}

// ---- Links of a person without document

namespace {

// One select of the union. Apart from the table and column names, the fields are SQL expressions
// over the alias A, pasted in unchanged, so only fixed text belongs here and never user input.
struct TMembroVinculo
{
    const char *tabela;
    // The column holding the person id; it is both checked for existence and compared in the where
    // clause.
    const char *coluna;
    // Shown as ORIGEM. A plain label carries its own SQL quotes; the partner entry computes it
    // instead, giving 'Mobiliario' for module PONF and 'Imobiliario' for anything else, null
    // included.
    const char *origem;
    const char *chave;
    const char *ordem;
    // Nullable parts are wrapped in coalesce, because in SQL joining text with null makes the
    // whole description null.
    const char *descricao;
};

// Each member names its rows the same way: where they come from, a key to
// show, an order and a description. Texts are cast so that the union has
// one type per column on both servers.
const TMembroVinculo gravcontrib_Membros[] = {
    {"PRO_CADASTRO", "REF_PESSOA", "'Processo no Protocolo'", "'Processo: ' || A.NUMERO_PROCESSO || '/' || A.ANO_PROCESSO",
     "A.ANO_PROCESSO || A.NUMERO_PROCESSO", "A.NOME_INTERESSADO"},
    {"DRYX_IMOVEIS", "I001", "'Proprietario de Imóvel'", "'Inscricao: ' || A.I000", "A.I000",
     "'Número: ' || coalesce(A.I007, '')"},
    {"DRYX_IMOVEIS", "I011", "'Compromissario de Imóvel'", "'Inscricao: ' || A.I000", "A.I000",
     "'Número: ' || coalesce(A.I007, '')"},
    {"DRYX_SOCIOS", "CODIGO_SOCIO", "'Socio de ' || case when A.MODULO = 'PONF' then 'Mobiliario' else 'Imobiliario' end",
     "'Referencial: ' || cast(A.REFERENCIAL_MOB as varchar(20))",
     "coalesce(A.MODULO, '') || cast(A.REFERENCIAL_MOB as varchar(20))", "''"},
    {"DRYX_MOBILIARIO", "M001", "'Mobiliario'", "'Inscricao: ' || A.M000", "A.M000",
     "'Número: ' || coalesce(A.M019, '')"},
    {"DRYX_MOBILIARIO", "M012", "'Responsavel de mobiliario'", "'Inscricao: ' || A.M000", "A.M000",
     "'Número: ' || coalesce(A.M019, '')"},
    {"ZOC_CADASTRO_GUIAS", "C001", "'Guia de Preços Públicos'",
     "'Guia: ' || cast(A.REFERENCIAL as varchar(20))", "cast(A.REFERENCIAL as varchar(20))",
     "cast(A.C000 as varchar(100))"},
};

} // namespace

// Builds one select per existing table and column pair and opens their union. The result is
// created with `dono` as its owner and is already open; callers must handle null.
TConjuntoDados *VinculosPessoaSemDocumento(int idPessoa, QObject *dono)
{
    QStringList membros;
    for (const TMembroVinculo &m : gravcontrib_Membros) {
        const QString tabela = QString::fromLatin1(m.tabela);
        const QString coluna = QString::fromLatin1(m.coluna);
        if (!ExisteCampo(AliasPadrao, tabela, coluna))
            continue;
        // The person columns are whole numbers in some tables and texts in
        // others: compared as text, the same statement serves both.
        membros << QStringLiteral("select cast(%1 as varchar(50)) as ORIGEM, cast(%2 as varchar(50)) as ORDEM, "
                                  "cast(%3 as varchar(50)) as CHAVE, cast(%4 as varchar(200)) as DESCRICAO "
                                  "from %5 A where cast(A.%6 as varchar(20)) = :ID_PESSOA")
                       .arg(QString::fromUtf8(m.origem), QString::fromLatin1(m.ordem), QString::fromLatin1(m.chave),
                            QString::fromUtf8(m.descricao), tabela, coluna);
    }
    if (membros.isEmpty())
        return nullptr;
    auto *dados = new TConjuntoDados(QStringLiteral("qryVinculos"), dono);
    dados->DefinirConexao(AliasPadrao);
    // A plain union drops identical rows, but a different ORIGEM keeps them apart: a property
    // whose I001 and I011 both hold person 42 appears twice, as owner and as committed buyer.
    // There is no order by, so ORDEM is only supplied as a column.
    dados->DefinirSQL(membros.join(QStringLiteral("\runion \r")));
    // Bound as text to match the cast in each member: 42 is compared as "42". The one named value
    // serves every select of the union.
    dados->DefinirParametro(QStringLiteral("ID_PESSOA"), QString::number(idPessoa));
    dados->Abrir();
    return dados;
}

QString AvisoVinculosPessoaSemDocumento(const QString &novoNome)
{
    return QStringLiteral("Foi detectada uma alteração em uma pessoa sem documento, para evitar alteração de dados "
                          "de homônimos \rpor favor verifique com ")
           + novoNome + QStringLiteral(" se:") + QStringLiteral("\r")
           + QStringLiteral("Os imóveis e ou empresas abaixo pertencem a ele ?") + QStringLiteral("\r\r")
           + QStringLiteral("Se SIM, confirme a alteração para corrigir o cadastro.") + QStringLiteral("\r")
           + QStringLiteral("Se NÃO, cancele a alteração e efetue um novo cadastro para ") + novoNome
           + QStringLiteral(".");
}
