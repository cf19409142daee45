/*
 * Builds, stores and sends petitions to the São Paulo court. One model object holds the petition
 * file, the accompanying files, the parties and the layout parameters in memory; saving or sending
 * validates them, renders layouts and placeholders for the current execution, assembles the XML
 * and zip in MontarMensagem and writes a KOLT_PETICIONAMENTO row. Generation changes the file
 * list, so a copy is taken first and put back on the way out, which lets one model serve many
 * executions. EditarPeticionamento and setIDPerfil fill the model from a stored petition or
 * profile, and ExecutarLotePeticionamento drives it execution by execution.
 */
#include "PeticionamentoIntermediario.h"

#include "AjudaExecucao.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConfiguracaoAjuizamento.h"
#include "ConversaoPeticao.h"
#include "DocumentosDigitalizados.h"
#include "EventosPeticionamento.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FiltroProcessos.h"
#include "FuncoesArquivos.h"
#include "FuncoesDB.h"
#include "FuncoesDataSet.h"
#include "FuncoesDatas.h"
#include "FuncoesTexto.h"
#include "ImpressaoCertidao.h"
#include "Info.h"
#include "PacoteDados.h"
#include "Parametros.h"
#include "PartesProcesso.h"
#include "RelToPDF.h"
#include "TJSPPetInter.h"
#include "TJSPWebService.h"
#include "Win1252.h"
#include "ZipArquivo.h"
#include "dmIntimacao.h"

#include <QThread>

namespace {
namespace peticionamento {

// Shared by the draft and the send through GravarLinha, so a column added here needs a value in
// both of their maps. An existing id has all these columns overwritten, including LOG_RETORNO,
// whose fixed null drops the refusal text of an earlier try.
const QString SQLGravar = QStringLiteral(
    "$$update_or_insert(into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_EXECUCAO, ID_USUARIO, ID_PROCURADOR, "
    "ST_ENVIO, ST_PETICIONAMENTO, XML_ENVIO, ZIP_ENVIO, NR_PROTOCOLO, DT_HR_PROTOCOLO, RASCUNHO, ZIP_ENVIO_DADOS, "
    "LOG_RETORNO, XML_PARAMS_LAYOUT, TP_PETICIONAMENTO, XML_TJ, TP_PETICAO_DIVERSA, ID_LAYOUT_PETICAO) values "
    "(:ID_PETICIONAMENTO, :ID_EXECUCAO, :ID_USUARIO, :ID_PROCURADOR, :ST_ENVIO, :ST_PETICIONAMENTO, :XML_ENVIO, "
    ":ZIP_ENVIO, :NR_PROTOCOLO, :DT_HR_PROTOCOLO, :RASCUNHO, :ZIP_ENVIO_DADOS, null, :XML_PARAMS_LAYOUT, "
    ":TP_PETICIONAMENTO, :XML_TJ, :TP_PETICAO_DIVERSA, :ID_LAYOUT_PETICAO) matching (ID_PETICIONAMENTO))$$");

// The send claims a finalised row: only one connection moves it to 4.
const QString SQLReivindicar = QStringLiteral(
    "UPDATE KOLT_PETICIONAMENTO SET ST_ENVIO = 4 WHERE ID_PETICIONAMENTO = :ID_PETICIONAMENTO AND ST_ENVIO = 3");

// What the court's answer changes: the claim already wrote the rest of the
// row, the request, the file list and the layout parameters.
const QString SQLRetorno = QStringLiteral(
    "UPDATE KOLT_PETICIONAMENTO SET NR_PROTOCOLO = :NR_PROTOCOLO, DT_HR_PROTOCOLO = :DT_HR_PROTOCOLO, ST_ENVIO = 1, "
    "XML_TJ = :XML_TJ, ZIP_ENVIO = :ZIP_ENVIO WHERE ID_PETICIONAMENTO = :ID_PETICIONAMENTO");

// A refusal puts the row back at 0. SQLReivindicar takes only rows at 3, so the petition has to be
// set to 3 again before a new send can claim it.
const QString SQLRecusa =
    QStringLiteral("UPDATE KOLT_PETICIONAMENTO SET ST_ENVIO = 0, LOG_RETORNO = :LOG WHERE ID_PETICIONAMENTO = :ID");

const QString SQLLer = QStringLiteral(
    "SELECT ID_PETICIONAMENTO, ID_EXECUCAO, ID_LOTE, ID_USUARIO, ID_PROCURADOR, ST_ENVIO, ST_PETICIONAMENTO, "
    "XML_ENVIO, ZIP_ENVIO, NR_PROTOCOLO, DT_HR_PROTOCOLO, RASCUNHO, ZIP_ENVIO_DADOS, XML_PARAMS_LAYOUT, "
    "TP_PETICIONAMENTO FROM KOLT_PETICIONAMENTO WHERE ID_PETICIONAMENTO = :ID_PETICIONAMENTO");

// The order matters to PrimeiraParte, which takes just the first row: the party with the lowest
// TP_PESSOA. The outer join lets a party through even when its person is not found, with a null
// name.
const QString SQLPartes = QStringLiteral(
    "SELECT SP.NOME_RAZAO AS DS_PARTE FROM KOLT_PARTES_PROCESSO GPP LEFT JOIN ROJ_PESSOA SP ON "
    "(GPP.ID_PESSOA = SP.ID_PESSOA) WHERE GPP.ID_EXECUCAO = :ID_EXECUCAO AND GPP.ID_PESSOA > 0 ORDER BY GPP.TP_PESSOA");

const QString SQLTiposParte = QStringLiteral(
    "SELECT ID_CLASSE, ID_PARTE, DS_PARTE FROM KOLT_TJSP_CLASSETPPARTE WHERE ID_CLASSE = :ID_CLASSE ORDER BY ID_PARTE");

// Copies the present ST_JURIDICO from the execution next to the new one, so it has to run before
// SQLSituacaoJuridica overwrites it. When the execution already has the new situation the where
// finds nothing and no history row is written.
const QString SQLMemoriaJuridica = QStringLiteral(
    "INSERT INTO KOLT_EXECUCAO_M(CAMPO_CHAVE, CAMPO, DATA, USUARIO, ACAO, CONTEUDO_MODIFICADO, VALOR_ATUAL) "
    "SELECT GE.ID_EXECUCAO, CAST('ST_JURIDICO' AS CHAR(20)), CAST('NOW' AS TIMESTAMP), :ID_USUARIO, "
    "CAST('Alterado a Situação Jurídica' AS CHAR(40)), GE.ST_JURIDICO, CAST(:ST_JURIDICO AS VARCHAR(10)) "
    "FROM KOLT_EXECUCAO GE WHERE GE.ID_EXECUCAO = :ID_EXECUCAO AND GE.ST_JURIDICO <> :ST_JURIDICO");
const QString SQLSituacaoJuridica =
    QStringLiteral("update KOLT_EXECUCAO set st_juridico = :st_juridico where id_execucao = :id_execucao");

const QString SQLTramitacoes = QStringLiteral(
    "SELECT p.id_motivo_tramitacao AS ID_TRAM, t.valor as VALOR_TRAM FROM KOLT_PETICIONAMENTO_TRAMITACAO p "
    "LEFT JOIN KOLT_MOTIVO_TRAMITACOES t ON t.id_motivo_tramitacao = p.id_motivo_tramitacao "
    "WHERE id_layout_peticao = :ID_LAYOUT_PETICAO");
const QString SQLTramitacao = QStringLiteral(
    "INSERT INTO KOLT_EXECUCAO_TRAMITACAO (id_tramitacao, id_execucao, id_motivo_tramitacao, id_usuario, "
    "dt_lancamento, valor, fracao_paga) VALUES (:ID, :ID_EXECUCAO, :ID_MOTIVO, :ID_USUARIO, :DATA, :VALOR, 0)");

// Two of the parameters come back as columns so that the layout finds the logged attorney and the
// subpoena in the same row as the execution. The casts tell the database the type of a parameter
// that is compared with no column.
const QString SQLDadosPeticao = QStringLiteral(
    "select id_execucao, id_lote, cast(:id_procurador as integer) as id_procurador_logado, id_procurador, "
    "cast(:id_intimacao as integer) as id_intimacao from KOLT_EXECUCAO where id_execucao = :id_execucao");
const QString SQLDadosDivida = QStringLiteral(
    "select gl.d000 as id_divida, cast(:id_procurador as integer) as id_procurador_logado from KOLT_LDIVIDA gl "
    "where gl.d000 = :id");
const QString SQLDividasExecucao =
    QStringLiteral("SELECT GL.D000 AS ID_DIVIDA FROM KOLT_LDIVIDA GL WHERE GL.ID_EXECUCAO = :ID_EXECUCAO ORDER BY GL.D000");
// Several debts of one inscription and module collapse into one row, so a certificate is requested
// once for the pair and not once per debt.
const QString SQLInscricoes = QStringLiteral(
    "SELECT GL.D019 AS INSCRICAO, GL.D001 AS MODULO FROM KOLT_LDIVIDA GL WHERE GL.ID_EXECUCAO = :ID_EXECUCAO "
    "GROUP BY GL.D019, GL.D001");
const QString SQLDocumentoCertidao =
    QStringLiteral("SELECT DOCUMENTO FROM UVE_DOCUMENTOS_EMISSAO WHERE REFERENCIAL = :ID_CERTIDAO");
// A seizure reaches the execution through its debts; without the distinct, a seizure over three
// debts would come three times. The final condition removes the rows the outer joins give for
// debts with no seizure.
const QString SQLDadosPenhora = QStringLiteral(
    "SELECT DISTINCT GP.ID_PENHORA, GP.NR_PENHORA, GP.ANO_PENHORA, GP.ST_PENHORA FROM KOLT_EXECUCAO GE "
    "LEFT JOIN KOLT_LDIVIDA GL ON (GE.ID_EXECUCAO = GL.ID_EXECUCAO) "
    "LEFT JOIN KOLT_PENHORA_DETALHE GPD ON (GPD.ID_DIVIDA = GL.D000) "
    "LEFT JOIN KOLT_PENHORA GP ON (GP.ID_PENHORA = GPD.ID_PENHORA) "
    "WHERE GE.ID_EXECUCAO = :ID_EXECUCAO AND GP.ID_PENHORA IS NOT NULL");

// The model data of the rich texts: the execution, its process numbers and
// the debtor (D011) and the debt's person (D067) of its first debt, or of
// the first execution of the same forum protocol when it was split off,
// each with its principal address.
const QString SQLDadosModelo = QStringLiteral(
    "SELECT GE.ID_EXECUCAO, GE.PROCESSO_CNJ, "
    "CAST(TRIM(GE.PR_EXECUCAO) || '/' || GE.PR_EXECUCAO_ANO AS VARCHAR(32)) AS NR_PROCESSO, "
    "EX.NOME_RAZAO AS EX_NOME, EXT.DS_TP_LOGRADOURO AS EX_TIPO_LOGRADOURO, EXE.DS_LOGRADOURO AS EX_LOGRADOURO, "
    "EXE.NR_ENDERECO AS EX_NUMERO, EXE.BAIRRO AS EX_BAIRRO, EXE.COMPLEMENTO AS EX_COMPLEMENTO, EXE.CEP AS EX_CEP, "
    "EXM.DS_MUNICIPIO AS EX_MUNICIPIO, "
    "DV.NOME_RAZAO AS DV_NOME, DVT.DS_TP_LOGRADOURO AS DV_TIPO_LOGRADOURO, DVE.DS_LOGRADOURO AS DV_LOGRADOURO, "
    "DVE.NR_ENDERECO AS DV_NUMERO, DVE.BAIRRO AS DV_BAIRRO, DVE.COMPLEMENTO AS DV_COMPLEMENTO, DVE.CEP AS DV_CEP, "
    "DVM.DS_MUNICIPIO AS DV_MUNICIPIO "
    "FROM KOLT_EXECUCAO GE "
    "LEFT JOIN KOLT_LDIVIDA GL ON GL.D000 = (SELECT MIN(L.D000) FROM KOLT_LDIVIDA L WHERE L.ID_EXECUCAO = "
    "CASE WHEN GE.STATUS = 6 THEN COALESCE((SELECT MIN(O.ID_EXECUCAO) FROM KOLT_EXECUCAO O "
    "WHERE O.PT_FORUM = GE.PT_FORUM AND O.PT_FORUM_ANO = GE.PT_FORUM_ANO AND O.STATUS <> 6), -1) "
    "ELSE GE.ID_EXECUCAO END) "
    "LEFT JOIN ROJ_PESSOA EX ON EX.ID_PESSOA = GL.D011 "
    "LEFT JOIN ROJ_ENDERECO EXE ON EXE.ID_ENDERECO = (SELECT MIN(E1.ID_ENDERECO) FROM ROJ_ENDERECO E1 "
    "WHERE E1.ID_PESSOA = EX.ID_PESSOA AND E1.PRINCIPAL = 1) "
    "LEFT JOIN ROJ_TP_LOGRADOURO EXT ON EXT.ID_TP_LOGRADOURO = EXE.ID_TP_LOGRADOURO "
    "LEFT JOIN ROJ_MUNICIPIO EXM ON EXM.ID_MUNICIPIO = EXE.ID_MUNICIPIO "
    "LEFT JOIN ROJ_PESSOA DV ON DV.ID_PESSOA = GL.D067 "
    "LEFT JOIN ROJ_ENDERECO DVE ON DVE.ID_ENDERECO = (SELECT MIN(E2.ID_ENDERECO) FROM ROJ_ENDERECO E2 "
    "WHERE E2.ID_PESSOA = DV.ID_PESSOA AND E2.PRINCIPAL = 1) "
    "LEFT JOIN ROJ_TP_LOGRADOURO DVT ON DVT.ID_TP_LOGRADOURO = DVE.ID_TP_LOGRADOURO "
    "LEFT JOIN ROJ_MUNICIPIO DVM ON DVM.ID_MUNICIPIO = DVE.ID_MUNICIPIO "
    "WHERE GE.ID_EXECUCAO = :ID_EXECUCAO");

const QString OrigemLayout = QStringLiteral("Layout");
const QString OrigemModelo = QStringLiteral("Modelo");
const QString OrigemAvulso = QStringLiteral("Avulso");
const QString OrigemRascunho = QStringLiteral("Rascunho");
// A common key for the layout parameters of all CDAs: the values left after one debt's document
// are handed to the next. getListaParams and setListaParams treat it like a file name, so in
// FParams it stands with .pdf appended.
const QString NomeParamsCDA = QStringLiteral("<<CDA>>");

// Configuration ids of the filing read here.
const TConfigAjuizamento ConfigForo{1, ""};
const TConfigAjuizamento ConfigAssunto{5, ""};
const TConfigAjuizamento ConfigInstituicao{6, ""};

// A configuration value, read once per run of petitions (LidoNoLote); at
// every call outside a run.
QString ConfiguracaoDoLote(const TConfigAjuizamento &config)
{
    return LidoNoLote(QStringLiteral("configuracao-ajuizamento:%1").arg(config.Id),
                      [&config] { return QVariant(LerConfiguracao(config)); })
        .toString();
}

// Builds the fields of both FArquivos and FCloneArquivos. The copy between them goes by position,
// through Linhas and Preencher, so the two must keep the same fields in the same order; one
// function for both ensures it.
void CamposArquivos(TConjuntoDados &dados)
{
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("ID"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TIPO_ARQUIVO"), QMetaType::Int, QStringLiteral("Tipo Arquivo")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ORIGEM"), QMetaType::QString, QStringLiteral("Origem"), true, 25));
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("NOME_ARQUIVO"), QMetaType::QString, QStringLiteral("Nome do Arquivo"), true, 255));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ARQUIVO"), QMetaType::QByteArray, QStringLiteral("Arquivo"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TIPO"), QMetaType::Int, QStringLiteral("Tipo")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TAMANHO"), QMetaType::QString, QStringLiteral("Tamanho"), true, 10));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_LAYOUT"), QMetaType::Int, QStringLiteral("ID_LAYOUT"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_CDA"), QMetaType::Int, QStringLiteral("ID_CDA"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_CERTIDAO"), QMetaType::Int, QStringLiteral("ID_CERTIDAO"), false));
}

// The description of the petition's files, stored beside the zip. It has the fields of the file
// list except the content, TIPO and TAMANHO: the content lies in the zip, the type in the XML, and
// the size text is worked out again on loading.
void CamposDadosArquivo(TConjuntoDados &dados)
{
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("ID")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TIPO_ARQUIVO"), QMetaType::Int, QStringLiteral("TIPO_ARQUIVO")));
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("NOME_ARQUIVO"), QMetaType::QString, QStringLiteral("NOME_ARQUIVO"), true, 255));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ORIGEM"), QMetaType::QString, QStringLiteral("ORIGEM"), true, 25));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_LAYOUT"), QMetaType::Int, QStringLiteral("ID_LAYOUT")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_CDA"), QMetaType::Int, QStringLiteral("ID_CDA")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_CERTIDAO"), QMetaType::Int, QStringLiteral("ID_CERTIDAO")));
}

// NOME_ARQUIVO has to stay the first field: RemoverParamsArquivos compares it by position.
void CamposParams(TConjuntoDados &dados)
{
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("NOME_ARQUIVO"), QMetaType::QString, QStringLiteral("NOME_ARQUIVO"), true, 255));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("PARAM"), QMetaType::QString, QStringLiteral("PARAM"), true, 255));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("VALOR"), QMetaType::QString, QStringLiteral("VALOR")));
}

// The rows of an in-memory data set as values, field by field.
QList<QVariantList> Linhas(TConjuntoDados &dados)
{
    // The walk leaves the data set past its last row. A caller that still needs the current row
    // has to note its position first.
    QList<QVariantList> linhas;
    for (dados.Primeiro(); !dados.Fim(); dados.Proximo()) {
        QVariantList valores;
        for (int i = 0; i < dados.Campos().size(); ++i)
            valores << dados.Valor(i);
        linhas << valores;
    }
    return linhas;
}

// Values go in by position, so the rows must come from a set with the same field order. The old
// rows are dropped first, which is why callers pass a copy made by Linhas, and the first row is
// current afterwards.
void Preencher(TConjuntoDados &dados, const QList<QVariantList> &linhas)
{
    dados.Esvaziar();
    for (const QVariantList &valores : linhas) {
        dados.Adicionar();
        for (int i = 0; i < valores.size(); ++i)
            dados.DefinirValor(i, valores.at(i));
        dados.Gravar();
    }
    dados.Primeiro();
}

// The in-memory data set without the row at that position; the first row
// becomes current.
void ExcluirLinha(TConjuntoDados &dados, int linha)
{
    QList<QVariantList> linhas = Linhas(dados);
    linhas.removeAt(linha);
    Preencher(dados, linhas);
}

// Zero and negative numbers become a null that keeps the integer type. For a file's TIPO this is
// what makes Validar see the type as missing, since it tests isNull and not 0.
QVariant NuloSeZero(int valor)
{
    return valor > 0 ? QVariant(valor) : QVariant(QMetaType(QMetaType::Int));
}

QVariant BytesOuNulo(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(bytes);
}

// A stored list read back, or the refusal of a packet form the program does
// not read.
TPacoteDados LerPacote(const QByteArray &bytes)
{
    try {
        return TPacoteDados::Ler(QString::fromUtf8(bytes));
    } catch (const EErroConversao &) {
        throw EKoltErro(TPeticionamentoIntermediario::MsgFormatoPacote);
    }
}

// The i-th field of the line split at the separator; empty past the end.
QString Campo(const QString &linha, QChar separador, int indice)
{
    // Cut at the quotes, a line of the message has its attribute values at the odd positions: the
    // first attribute at 1, the second at 3, the third at 5. Cut at the greater-than sign,
    // position 1 holds the element's value followed by the start of the closing tag, from which
    // the caller then keeps the digits.
    const QStringList partes = linha.split(separador);
    return indice < partes.size() ? partes.at(indice) : QString();
}

// A value of the body read back: the entities the message writes undone.
QString DesfazerEntidades(QString texto)
{
    texto.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    texto.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    texto.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    texto.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    texto.replace(QStringLiteral("&#13;"), QStringLiteral("\r"));
    texto.replace(QStringLiteral("&#10;"), QStringLiteral("\n"));
    // The ampersand comes last. Undone first, an escaped ampersand followed by the letters lt and
    // a semicolon would look like a less-than entity and be changed a second time.
    texto.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return texto;
}

} // namespace peticionamento
} // namespace

using namespace peticionamento;

TParametrosPeticionamento TParametrosPeticionamento::Ler()
{
    const QString modulo = Info.Modulo;
    // The update formula, the suspended debts and the confirmation's wait
    // are the execution processes' parameters.
    const TParametrosProcessos processos = TParametrosProcessos::Ler();
    TParametrosPeticionamento p;
    p.AtualizarDividas =
        ParametroValor(QStringLiteral("ATDIVPET"), modulo, QStringLiteral("N")).toString() == QLatin1String("S");
    // Formula and suspended debts are taken over only with the update switched on; otherwise they
    // keep their initial values and AtualizarDividasGeracao does nothing.
    if (p.AtualizarDividas) {
        p.FormulaAtualizacao = processos.FormulaExecucao;
        p.AtualizarSuspensas = processos.AtualizarSuspensas;
    }
    p.AjuizarEmAcordo =
        ParametroValor(QStringLiteral("PEAJUACO"), modulo, QStringLiteral("N")).toString() == QLatin1String("S");
    p.SincronizarPeloAnterior =
        ParametroValor(QStringLiteral("SINCITPO"), modulo, QStringLiteral("S")).toString() == QLatin1String("S");
    p.ModoVisibilidadeIntimacoes = ParametroValor(QStringLiteral("MDCFVIIT"), modulo, QStringLiteral("0")).toInt();
    p.GravarDescricaoExtra =
        ParametroValor(QStringLiteral("INTDESEX"), modulo, QStringLiteral("N")).toString() == QLatin1String("S");
    p.TempoPergunta = processos.SegundosConfirmacao;
    // Here N switches the setting on, the reverse of the parameters above that ask for S.
    p.IntimacoesNoPainel =
        ParametroValor(QStringLiteral("DEINTPAS"), modulo, QStringLiteral("N")).toString() == QLatin1String("N");
    return p;
}

TServicosPeticionamento TServicosPeticionamento::Padrao()
{
    TServicosPeticionamento s;
    s.CriarCliente = [](std::unique_ptr<TTJWebService> &cliente) { return GetWebService(cliente); };
    // The double colon reaches the free function; without it the name would mean the member of the
    // same name that is being filled. A refusal arrives as ERecusa, which EnviarPeticionamento
    // turns into an answer.
    s.ValidarProcurador = [](int procurador) {
        return ::ValidarProcurador(TAcaoTJ::taPetIntermediario, procurador).IDProcurador;
    };
    // Read once per run of petitions. The user's code is in the key, so a value read for one user
    // is not given to another; the institution's certificate below needs no user in its key.
    s.ProcuradorLogado = [] {
        return LidoNoLote(QStringLiteral("procurador-logado:%1").arg(Info.Codigo_Usuario),
                          [] { return QVariant(IDProcuradorLogado()); })
            .toInt();
    };
    s.CertificadoInstituicao = [] {
        return LidoNoLote(QStringLiteral("certificado-instituicao"),
                          [] { return QVariant(::CertificadoInstituicao()); })
            .toString();
    };
    s.CertificadoProcurador = [] {
        return LidoNoLote(QStringLiteral("certificado-procurador:%1").arg(Info.Codigo_Usuario),
                          [] { return QVariant(::CertificadoProcuradorLogado()); })
            .toString();
    };
    s.Esperar = [](int ms) { QThread::msleep(ms); };
    s.Renderizar = [](int layout, TConjuntoDados &dados, QStringList &parametros, int &paginas) {
        QByteArray pdf;
        RelToPDF(layout, dados, pdf, &parametros, &paginas);
        return pdf;
    };
    s.ImprimirCertidao = [](const QString &inscricao, const QString &modulo) {
        return TFabrica<IImprimirCertidao>::Criar()->Executar(inscricao, modulo);
    };
    // Converts a copy and puts the PDF in texto only when it is within the limits. On false the
    // caller still holds its rich text.
    s.ConverterTexto = [](QByteArray &texto, const TConjuntoDados *dados) {
        QByteArray pdf = texto;
        ConverterRTFparaPDF(0, pdf, dados);
        if (!TamanhoPeticaoValido(pdf))
            return false;
        texto = pdf;
        return true;
    };
    return s;
}

// ---------------------------------------------------------------- Creation

TPeticionamentoIntermediario::TPeticionamentoIntermediario(bool APerfil, TServicosPeticionamento servicos)
    : FServicos(std::move(servicos))
    , FParametros(TParametrosPeticionamento::Ler())
    , FPerfil(APerfil)
{
    CriarListas();
}

TPeticionamentoIntermediario::~TPeticionamentoIntermediario() = default;

void TPeticionamentoIntermediario::CriarListas()
{
    FArquivos = std::make_unique<TConjuntoDados>(QStringLiteral("cdsArquivos"));
    FCloneArquivos = std::make_unique<TConjuntoDados>(QStringLiteral("cdsCloneArquivos"));
    FParams = std::make_unique<TConjuntoDados>(QStringLiteral("cdsParams"));
    FDadosArquivo = std::make_unique<TConjuntoDados>(QStringLiteral("cdsDadosArquivo"));
    FTiposParte = std::make_unique<TConjuntoDados>(QStringLiteral("qryTiposParte"));
    CamposArquivos(*FArquivos);
    CamposArquivos(*FCloneArquivos);
    CamposParams(*FParams);
    CamposDadosArquivo(*FDadosArquivo);
    FTiposParte->AdicionarCampo(NovoCampo(QStringLiteral("ID_CLASSE"), QMetaType::Int, QStringLiteral("ID_CLASSE")));
    FTiposParte->AdicionarCampo(NovoCampo(QStringLiteral("ID_PARTE"), QMetaType::Int, QStringLiteral("ID_PARTE")));
    FTiposParte->AdicionarCampo(
        NovoCampo(QStringLiteral("DS_PARTE"), QMetaType::QString, QStringLiteral("Parte"), true, 100));
    FTiposParte->AdicionarCampo(
        NovoCampo(QStringLiteral("DS_NOMEPARTE"), QMetaType::QString, QStringLiteral("Nome"), true, 100));
    for (TConjuntoDados *dados : {FArquivos.get(), FCloneArquivos.get(), FParams.get(), FDadosArquivo.get(),
                                  FTiposParte.get()})
        dados->CriarDados();
}

void TPeticionamentoIntermediario::setIDExecucao(int id)
{
    FIDExecucao = id;
    // FLote is set when a save or send ends. The next execution then starts without the stored id;
    // otherwise, after execution 10 was saved as row 501, saving execution 11 would match 501 and
    // overwrite it.
    if (FLote) {
        FLote = false;
        FIDPeticionamento = 0;
    }
}

void TPeticionamentoIntermediario::setTipoClassePeticao(int id)
{
    FTipoClassePeticao = id;
    // The party rows belong to the class, so they are read anew and names already filled in are
    // lost. The class therefore has to be set before the names, as EditarPeticionamento does.
    FTiposParte->Esvaziar();
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(SQLTiposParte);
    consulta.Vincular(QStringLiteral("ID_CLASSE"), id);
    consulta.Executar();
    while (consulta.Proximo()) {
        FTiposParte->Adicionar();
        FTiposParte->DefinirValor(QStringLiteral("ID_CLASSE"), consulta.Valor(0));
        FTiposParte->DefinirValor(QStringLiteral("ID_PARTE"), consulta.Valor(1));
        FTiposParte->DefinirValor(QStringLiteral("DS_PARTE"), consulta.Valor(2));
        FTiposParte->DefinirValor(QStringLiteral("DS_NOMEPARTE"), QString());
        FTiposParte->Gravar();
    }
    FTiposParte->Primeiro();
}

QStringList TPeticionamentoIntermediario::ListaPartes()
{
    QStringList lista{ConfiguracaoDoLote(ConfigInstituicao)};
    // A profile has no execution yet, so its debtor is the mark MarcaDevedor, which MontarMensagem
    // replaces with the first party at sending. The names read from the execution are cut to 100,
    // the width of DS_NOMEPARTE.
    if (FPerfil || FIDExecucao <= 0) {
        lista << MarcaDevedor;
        return lista;
    }
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(SQLPartes);
    consulta.Vincular(QStringLiteral("ID_EXECUCAO"), FIDExecucao);
    consulta.Executar();
    while (consulta.Proximo())
        lista << consulta.Valor(0).toString().left(100);
    return lista;
}

QString TPeticionamentoIntermediario::PrimeiraParte()
{
    // Stands in for MarcaDevedor in a message being sent. It is read at each call for the current
    // execution, so in a lot each petition gets its own debtor; the result is empty when the
    // execution has no party.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(SQLPartes);
    consulta.Vincular(QStringLiteral("ID_EXECUCAO"), FIDExecucao);
    consulta.Executar();
    return consulta.Proximo() ? consulta.Valor(0).toString().left(100) : QString();
}

TConjuntoDados &TPeticionamentoIntermediario::DadosModelo()
{
    // The set is built on first use and kept, but closed and opened again at each call, so that
    // the data follow FIDExecucao when the model moves to another execution. ConverterTexto closes
    // it after use.
    if (!FDadosModelo) {
        FDadosModelo = std::make_unique<TConjuntoDados>(QStringLiteral("qryDadosModelo"));
        FDadosModelo->DefinirSQL(SQLDadosModelo);
    }
    FDadosModelo->Fechar();
    FDadosModelo->DefinirParametro(QStringLiteral("ID_EXECUCAO"), FIDExecucao);
    FDadosModelo->Abrir();
    return *FDadosModelo;
}

// ---------------------------------------------------------------- Files

void TPeticionamentoIntermediario::AdicionarArquivoPeticao(int ATipoArquivo, int AIDLayout, const QByteArray &AArquivo,
                                                           const QString &ANomeArquivo)
{
    FArquivoPeticao.TipoArquivo = ATipoArquivo;
    // With false an extension other than .pdf is kept; GerarArquivosDefinitivos relies on finding
    // .rtf in the name to know that the petition is still rich text.
    FArquivoPeticao.setNomeArquivo(TratarNomeArquivo(ANomeArquivo, false));
    FArquivoPeticao.IDLayout = AIDLayout;
    FArquivoPeticao.setArquivo(AArquivo);
}

void TPeticionamentoIntermediario::AdicionarArquivoAcessorio(int ATipoArquivo, const QString &AOrigem,
                                                             const QString &ANomeArquivo, const QByteArray &AArquivo,
                                                             int AID, int AIDLayout, int AIDCDA, int AIDCertidao,
                                                             int ATipoDocumento)
{
    TConjuntoDados &arquivos = *FArquivos;
    // AID only tells adding from changing. With 0 a row is appended; with another value the
    // current row is changed, without a search for that id, so the caller must already stand on
    // it, as the walk in GerarArquivosIndividuais and the return to the marker in GerarCertidao
    // do.
    if (AID == 0) {
        const int id = arquivos.Quantidade() + 1;
        arquivos.Adicionar();
        arquivos.DefinirValor(QStringLiteral("ID"), id);
    } else {
        arquivos.Editar();
    }
    arquivos.DefinirValor(QStringLiteral("TIPO_ARQUIVO"), ATipoArquivo);
    arquivos.DefinirValor(QStringLiteral("ORIGEM"), AOrigem);
    arquivos.DefinirValor(QStringLiteral("ARQUIVO"), AArquivo);
    arquivos.DefinirValor(QStringLiteral("NOME_ARQUIVO"), TratarNomeArquivo(ANomeArquivo, false));
    // A type of 0 is stored as null, and Validar refuses the petition until a type has been given.
    arquivos.DefinirValor(QStringLiteral("TIPO"), NuloSeZero(ATipoDocumento));
    arquivos.DefinirValor(QStringLiteral("TAMANHO"), AArquivo.isEmpty() ? QString() : TamanhoArquivo(AArquivo.size()));
    arquivos.DefinirValor(QStringLiteral("ID_LAYOUT"), AIDLayout);
    arquivos.DefinirValor(QStringLiteral("ID_CDA"), AIDCDA);
    arquivos.DefinirValor(QStringLiteral("ID_CERTIDAO"), AIDCertidao);
    arquivos.Gravar();
}

TRetornoArquivo TPeticionamentoIntermediario::AdicionarArquivoAvulso(const QString &ACaminho, bool APeticao)
{
    const QByteArray conteudo = LerArquivoDocumento(ACaminho);
    QString nome = ACaminho;
    const qsizetype barra = qMax(nome.lastIndexOf(QLatin1Char('/')), nome.lastIndexOf(QLatin1Char('\\')));
    nome = nome.mid(barra + 1);
    return AdicionarArquivoAvulso(conteudo, nome, APeticao, 0);
}

TRetornoArquivo TPeticionamentoIntermediario::AdicionarArquivoAvulso(const QByteArray &AArquivo,
                                                                     const QString &ANomeArquivo, bool APeticao,
                                                                     int ATipoDocumento)
{
    // Signature first, then size; nothing is added when either test fails. The type is passed on
    // for an accompanying file only, since the petition file has no TIPO.
    if (!ValidarAssinaturaPDF(AArquivo))
        return TRetornoArquivo::ceComAssinatura;
    if (!TamanhoPeticaoValido(AArquivo))
        return TRetornoArquivo::ceTamanhoInvalido;
    if (APeticao)
        AdicionarArquivoPeticao(TipoArquivoPeticao::Avulso, 0, AArquivo, ANomeArquivo);
    else
        AdicionarArquivoAcessorio(TipoArquivoPeticao::Avulso, OrigemAvulso, ANomeArquivo, AArquivo, 0, 0, 0, 0,
                                  ATipoDocumento);
    return TRetornoArquivo::ceSucesso;
}

TRetornoArquivo TPeticionamentoIntermediario::AdicionarEditorTexto(const QByteArray &ATexto, bool APeticao,
                                                                   const QString &ANome)
{
    if (!APeticao && ANome.trimmed().isEmpty())
        return TRetornoArquivo::ceCancelado;
    // The conversion is a trial on a copy, made to learn whether the PDF would fit the limits. The
    // rich text itself is stored, so it can still be edited and is converted with the data of the
    // execution when the petition is sent.
    QByteArray convertido = ATexto;
    const TRetornoArquivo retorno = ConverterTexto(convertido);
    if (APeticao)
        AdicionarArquivoPeticao(TipoArquivoPeticao::Modelo, 0, ATexto, QStringLiteral("PeticionamentoIntermediario.rtf"));
    else
        AdicionarArquivoAcessorio(TipoArquivoPeticao::Modelo, OrigemModelo, ANome + QStringLiteral(".rtf"), ATexto, 0,
                                  0, 0, 0, 0);
    return retorno;
}

TRetornoArquivo TPeticionamentoIntermediario::AlterarArquivoAcessorio(const QByteArray &ATexto)
{
    TConjuntoDados &arquivos = *FArquivos;
    if (arquivos.Vazio())
        return TRetornoArquivo::ceCancelado;
    // The row is noted now and sought again after the conversion, so the edit lands on the chosen
    // file. A text whose PDF would be too large leaves the stored one as it was.
    const int linha = arquivos.Linha();
    QByteArray convertido = ATexto;
    const TRetornoArquivo retorno = ConverterTexto(convertido);
    if (retorno != TRetornoArquivo::ceSucesso)
        return retorno;
    arquivos.IrPara(linha);
    arquivos.Editar();
    arquivos.DefinirValor(QStringLiteral("ARQUIVO"), ATexto);
    arquivos.DefinirValor(QStringLiteral("TAMANHO"), TamanhoArquivo(ATexto.size()));
    arquivos.Gravar();
    return TRetornoArquivo::ceSucesso;
}

TRetornoArquivo TPeticionamentoIntermediario::ConverterTexto(QByteArray &texto)
{
    TConjuntoDados &dados = DadosModelo();
    const bool valido = FServicos.ConverterTexto(texto, &dados);
    dados.Fechar();
    return valido ? TRetornoArquivo::ceSucesso : TRetornoArquivo::ceTamanhoInvalido;
}

TRetornoArquivo TPeticionamentoIntermediario::RenderizarLayout(int layout, TConjuntoDados &dados,
                                                               const QString &nomeParametros, QByteArray &pdf)
{
    // The values stored under this file's name go to the renderer, and the list it leaves behind
    // is stored back, also when the PDF turns out too large. A later generation of the same file
    // therefore starts from the values of the last one.
    QStringList parametros;
    getListaParams(parametros, nomeParametros);
    int paginas = 0;
    pdf = FServicos.Renderizar(layout, dados, parametros, paginas);
    setListaParams(parametros, nomeParametros);
    return TamanhoPeticaoValido(pdf.size(), paginas) ? TRetornoArquivo::ceSucesso : TRetornoArquivo::ceTamanhoInvalido;
}

TRetornoArquivo TPeticionamentoIntermediario::AdicionarLayoutPeticao(const QString &ANomeArquivo, int AIDLayout,
                                                                     int AID, int ATipoDocumento, bool APeticao)
{
    if (ANomeArquivo.trimmed().isEmpty())
        return TRetornoArquivo::ceCancelado;
    TConjuntoDados dados(QStringLiteral("qryDados"));
    dados.DefinirSQL(SQLDadosPeticao);
    dados.DefinirParametro(QStringLiteral("id_procurador"), FServicos.ProcuradorLogado());
    dados.DefinirParametro(QStringLiteral("id_execucao"), FIDExecucao);
    // AID has two uses. For the petition file it is the subpoena's id, which the layout receives
    // here; for an accompanying file it is the row's id, and AdicionarArquivoAcessorio appends on
    // 0 or changes the current row otherwise.
    dados.DefinirParametro(QStringLiteral("id_intimacao"), AID);
    dados.Abrir();
    // Parameters kept for the old layout's file go before the new one is rendered and stores its
    // own. NomeArquivo still holds the old name at this point.
    if (APeticao && FArquivoPeticao.IDLayout != AIDLayout)
        RemoverParamsArquivos(FArquivoPeticao.NomeArquivo());
    QByteArray pdf;
    if (RenderizarLayout(AIDLayout, dados, ANomeArquivo, pdf) != TRetornoArquivo::ceSucesso)
        return TRetornoArquivo::ceTamanhoInvalido;
    // Example: Petição inicial is stored as Peticaoinicial.pdf, and setListaParams filed the
    // parameters under the same treated name, so both sides meet when the petition is generated
    // again.
    const QString nome = TratarNomeArquivo(ANomeArquivo, true);
    if (APeticao)
        AdicionarArquivoPeticao(TipoArquivoPeticao::Layout, AIDLayout, pdf, nome);
    else
        AdicionarArquivoAcessorio(TipoArquivoPeticao::Layout, OrigemLayout, nome, pdf, AID, AIDLayout, 0, 0,
                                  ATipoDocumento);
    return TRetornoArquivo::ceSucesso;
}

TRetornoArquivo TPeticionamentoIntermediario::AdicionarLayoutPenhora(const QString &ANomeArquivo, int AIDLayout,
                                                                     int AID, int ATipoDocumento)
{
    if (ANomeArquivo.trimmed().isEmpty())
        return TRetornoArquivo::ceCancelado;
    TConjuntoDados dados(QStringLiteral("qryDadosPenhora"));
    dados.DefinirSQL(SQLDadosPenhora);
    dados.DefinirParametro(QStringLiteral("ID_EXECUCAO"), FIDExecucao);
    dados.Abrir();
    QByteArray pdf;
    if (RenderizarLayout(AIDLayout, dados, ANomeArquivo, pdf) != TRetornoArquivo::ceSucesso)
        return TRetornoArquivo::ceTamanhoInvalido;
    AdicionarArquivoAcessorio(TipoArquivoPeticao::Penhora, OrigemLayout, TratarNomeArquivo(ANomeArquivo, true), pdf,
                              AID, AIDLayout, 0, 0, ATipoDocumento);
    return TRetornoArquivo::ceSucesso;
}

TRetornoArquivo TPeticionamentoIntermediario::AdicionarLayoutCDA(int AIDLayout, const QString &APrefixo)
{
    QString prefixo = APrefixo;
    // Angle brackets in the prefix are removed so that the name has exactly the two pairs put
    // round it below. The leading pair is how GerarArquivosIndividuais knows a placeholder from a
    // finished CDA. The prefix CDA ends up stored in double brackets with .pdf after it, because
    // the name has no extension.
    prefixo.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
    if (prefixo.isEmpty())
        return TRetornoArquivo::ceCancelado;
    AdicionarArquivoAcessorio(TipoArquivoPeticao::CDA, OrigemLayout, QStringLiteral("<<%1>>").arg(prefixo),
                              QByteArray(), 0, AIDLayout, 0, 0, 0);
    return TRetornoArquivo::ceSucesso;
}

TRetornoArquivo TPeticionamentoIntermediario::AdicionarLayoutCertidao()
{
    // The row only keeps the place: no content, and a null TIPO that must be filled before Validar
    // accepts the petition. GerarCertidao carries that type over to the issued certificate.
    AdicionarArquivoAcessorio(TipoArquivoPeticao::Certidao, OrigemLayout, QStringLiteral("<<Certidão>>"), QByteArray(),
                              0, 0, 0, 0, 0);
    return TRetornoArquivo::ceSucesso;
}

bool TPeticionamentoIntermediario::RemoverArquivoAcessorio(int AIDArquivo)
{
    if (!FArquivos->Localizar(QStringLiteral("ID"), AIDArquivo))
        return false;
    ExcluirLinha(*FArquivos, FArquivos->Linha());
    return true;
}

bool TPeticionamentoIntermediario::RemoverParamsArquivos(const QString &ANomeArquivo)
{
    // An empty name clears the parameters of all files.
    if (ANomeArquivo.isEmpty()) {
        FParams->Esvaziar();
        return true;
    }
    QList<QVariantList> linhas = Linhas(*FParams);
    // The comparison is with the name as given, without treating it, so callers pass a name
    // already treated, such as NomeArquivo of the petition file.
    linhas.removeIf([&](const QVariantList &linha) { return linha.at(0).toString() == ANomeArquivo; });
    Preencher(*FParams, linhas);
    return true;
}

void TPeticionamentoIntermediario::getListaParams(QStringList &lista, const QString &ANomeArquivo) const
{
    // Parameters are filed under the treated name, so a raw name and the treated one in the file
    // list lead to the same rows. The lines are appended to what the list already holds.
    const QString nome = TratarNomeArquivo(ANomeArquivo, false);
    TConjuntoDados &params = *FParams;
    for (params.Primeiro(); !params.Fim(); params.Proximo())
        if (params.Valor(QStringLiteral("NOME_ARQUIVO")).toString() == nome)
            lista << QStringLiteral("%1=%2").arg(params.Valor(QStringLiteral("PARAM")).toString(),
                                                  params.Valor(QStringLiteral("VALOR")).toString());
}

void TPeticionamentoIntermediario::setListaParams(const QStringList &lista, const QString &ANomeArquivo)
{
    const QString nome = TratarNomeArquivo(ANomeArquivo, false);
    TConjuntoDados &params = *FParams;
    for (const QString &linha : lista) {
        // Only the first equals sign divides: OBS=a=b gives the parameter OBS with the value a=b.
        // A line without one is passed over.
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        const QString param = linha.left(igual);
        const QString valor = linha.mid(igual + 1);
        bool achou = false;
        // The parameter is compared without regard to case, the file name exactly. Leaving the
        // loop at the match keeps that row current, which is the row Editar then changes; setting
        // the same parameter again replaces its value and adds no row.
        for (params.Primeiro(); !params.Fim(); params.Proximo())
            if (params.Valor(QStringLiteral("NOME_ARQUIVO")).toString() == nome
                && params.Valor(QStringLiteral("PARAM")).toString().compare(param, Qt::CaseInsensitive) == 0) {
                achou = true;
                break;
            }
        if (achou) {
            params.Editar();
        } else {
            params.Adicionar();
            params.DefinirValor(QStringLiteral("NOME_ARQUIVO"), nome);
            params.DefinirValor(QStringLiteral("PARAM"), param);
        }
        params.DefinirValor(QStringLiteral("VALOR"), valor);
        params.Gravar();
    }
}

// ---------------------------------------------------------------- Generation

void TPeticionamentoIntermediario::DefinirFormula(int formula)
{
    // A call with the update already off has no effect, not even the warning. Otherwise a formula
    // of 0 or less means that there is none: the update is switched off for this model and a
    // warning is queued, so the petition goes on without updated debts.
    if (!FParametros.AtualizarDividas)
        return;
    if (formula > 0) {
        FParametros.FormulaAtualizacao = formula;
        return;
    }
    FParametros.AtualizarDividas = false;
    FAvisos << MsgSemFormula;
}

QStringList TPeticionamentoIntermediario::Avisos()
{
    // The swap empties the queue, so a warning is handed out once.
    QStringList avisos;
    avisos.swap(FAvisos);
    return avisos;
}

bool TPeticionamentoIntermediario::AtualizarDividasGeracao()
{
    // False is returned for a failed update alone; no update wanted and no formula known both
    // count as done. The update is confirmed in its own transaction before a document is rendered,
    // so the layouts read the updated debts. An error of another kind than EKoltErro passes to the
    // caller.
    if (!FParametros.AtualizarDividas)
        return true;
    if (FParametros.FormulaAtualizacao == 0) {
        DefinirFormula(0);
        return true;
    }
    try {
        TTransacao transacao(AliasPadrao);
        AtualizarDividasExecucao(FIDExecucao, FParametros.FormulaAtualizacao, FParametros.AtualizarSuspensas,
                                 QDateTime());
        transacao.Confirmar();
        return true;
    } catch (const EKoltErro &) {
        return false;
    }
}

void TPeticionamentoIntermediario::RestaurarArquivos()
{
    // Runs on the way out of both saving and sending. The flag makes a call without a generation
    // do nothing: the copy would then be empty or from an earlier run, and copying it back would
    // lose the present list.
    if (!FGerado)
        return;
    Preencher(*FArquivos, Linhas(*FCloneArquivos));
    FGerado = false;
}

TRetornoArquivo TPeticionamentoIntermediario::GerarArquivosIndividuais(int AIDIntimacao)
{
    if (!AtualizarDividasGeracao())
        return TRetornoArquivo::ceCancelado;
    // The copy is taken after the debt update and before the first change to the list: if the
    // update fails there is nothing to restore. From here each return leaves FGerado set, and the
    // callers put the placeholders back with RestaurarArquivos.
    Preencher(*FCloneArquivos, Linhas(*FArquivos));
    FGerado = true;

    TRetornoArquivo retorno = TRetornoArquivo::ceSucesso;
    // A petition from disk, from the editor or reloaded without a layout keeps its content; one
    // made from a layout is rendered again for the current execution and subpoena.
    if (FArquivoPeticao.TipoArquivo == TipoArquivoPeticao::Layout && FArquivoPeticao.IDLayout >= 1) {
        retorno = AdicionarLayoutPeticao(FArquivoPeticao.NomeArquivo(), FArquivoPeticao.IDLayout, AIDIntimacao, 0, true);
        if (retorno != TRetornoArquivo::ceSucesso)
            return retorno;
    }
    TConjuntoDados &arquivos = *FArquivos;
    arquivos.Primeiro();
    while (!arquivos.Fim()) {
        // The row's values are copied first because the generators below change the row or move
        // the current position.
        const int tipo = InteiroOuZero(arquivos.Valor(QStringLiteral("TIPO_ARQUIVO")));
        const int layout = InteiroOuZero(arquivos.Valor(QStringLiteral("ID_LAYOUT")));
        const int id = InteiroOuZero(arquivos.Valor(QStringLiteral("ID")));
        const int tipoDocumento = InteiroOuZero(arquivos.Valor(QStringLiteral("TIPO")));
        const QString nome = arquivos.Valor(QStringLiteral("NOME_ARQUIVO")).toString();
        QString prefixo = nome;
        prefixo.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
        // Finished CDAs and certificates have the same TIPO_ARQUIVO as their placeholders; the
        // name in double brackets tells them apart. Without this test the walk would take up the
        // CDAs that GerarCDA has just appended and generate them again without end.
        const bool marcador = nome.startsWith(QStringLiteral("<<"));
        if (tipo == TipoArquivoPeticao::Layout && layout > 0) {
            retorno = AdicionarLayoutPeticao(nome, layout, id, tipoDocumento, false);
        } else if (tipo == TipoArquivoPeticao::CDA && marcador) {
            retorno = GerarCDA(id, prefixo);
            if (retorno == TRetornoArquivo::ceTamanhoInvalido)
                break;
            // The walk resumes at the second row.
            arquivos.Primeiro();
        } else if (tipo == TipoArquivoPeticao::Certidao && marcador) {
            retorno = GerarCertidao();
        } else if (tipo == TipoArquivoPeticao::Penhora && layout > 0) {
            retorno = AdicionarLayoutPenhora(nome, layout, id, tipoDocumento);
        }
        if (retorno == TRetornoArquivo::ceTamanhoInvalido)
            break;
        arquivos.Proximo();
    }
    return retorno;
}

TRetornoArquivo TPeticionamentoIntermediario::GerarCDA(int AID, const QString &APrefixo)
{
    QString prefixo = APrefixo;
    // The prefix comes from the stored name, which got .pdf when it was added. It is cut off so
    // that prefix CDA and debt 1234 give CDA1234.pdf and not CDA.pdf1234.pdf.
    const qsizetype pdf = prefixo.indexOf(QStringLiteral(".pdf"), 0, Qt::CaseInsensitive);
    if (pdf >= 0)
        prefixo.remove(pdf, 4);
    TConjuntoDados &arquivos = *FArquivos;
    // Layout and type belong to the placeholder, the current row on entry; they are read before
    // the first append makes another row current.
    const int layout = InteiroOuZero(arquivos.Valor(QStringLiteral("ID_LAYOUT")));
    const int tipoDocumento = InteiroOuZero(arquivos.Valor(QStringLiteral("TIPO")));
    const QList<int> dividas = InteirosSQL(AliasPadrao, SQLDividasExecucao, {{QStringLiteral("ID_EXECUCAO"), FIDExecucao}});

    TRetornoArquivo retorno = TRetornoArquivo::ceSucesso;
    TConjuntoDados dados(QStringLiteral("qryDadosDivida"));
    dados.DefinirSQL(SQLDadosDivida);
    dados.DefinirParametro(QStringLiteral("id_procurador"), FServicos.ProcuradorLogado());
    for (int divida : dividas) {
        dados.Fechar();
        dados.DefinirParametro(QStringLiteral("id"), divida);
        dados.Abrir();
        QByteArray documento;
        if (RenderizarLayout(layout, dados, NomeParamsCDA, documento) != TRetornoArquivo::ceSucesso) {
            retorno = TRetornoArquivo::ceTamanhoInvalido;
            break;
        }
        AdicionarArquivoAcessorio(TipoArquivoPeticao::CDA, OrigemLayout, QStringLiteral("%1%2.pdf").arg(prefixo).arg(divida),
                                  documento, 0, layout, divida, 0, tipoDocumento);
    }
    // The appends moved the position, so the placeholder is sought by its id. It goes also when
    // the loop stopped early or the execution has no debts.
    if (arquivos.Localizar(QStringLiteral("ID"), AID))
        ExcluirLinha(arquivos, arquivos.Linha());
    arquivos.Primeiro();
    return retorno;
}

TRetornoArquivo TPeticionamentoIntermediario::GerarCertidao()
{
    TConjuntoDados &arquivos = *FArquivos;
    const int marcador = arquivos.Linha();
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(SQLInscricoes);
    consulta.Vincular(QStringLiteral("ID_EXECUCAO"), FIDExecucao);
    consulta.Executar();
    QList<std::pair<QString, QString>> inscricoes;
    while (consulta.Proximo())
        inscricoes.append({consulta.Valor(0).toString(), consulta.Valor(1).toString()});
    for (const auto &[inscricao, modulo] : inscricoes) {
        const int id = FServicos.ImprimirCertidao(inscricao, modulo);
        if (id <= 0)
            continue;
        // The service returns the certificate's id only; its PDF is read from the stored
        // documents, and its pages, not known here, are counted by the size test.
        const QByteArray pdf =
            ValorUnicoSQL(AliasPadrao, SQLDocumentoCertidao, {{QStringLiteral("ID_CERTIDAO"), id}}).toByteArray();
        if (!TamanhoPeticaoValido(pdf))
            return TRetornoArquivo::ceTamanhoInvalido;
        arquivos.IrPara(marcador);
        AdicionarArquivoAcessorio(TipoArquivoPeticao::Certidao, OrigemLayout,
                                  QStringLiteral("Certidão de Débitos %1.pdf").arg(id), pdf,
                                  InteiroOuZero(arquivos.Valor(QStringLiteral("ID"))), 0, 0, id,
                                  InteiroOuZero(arquivos.Valor(QStringLiteral("TIPO"))));
    }
    arquivos.IrPara(marcador);
    return TRetornoArquivo::ceSucesso;
}

// Used for the send alone: after the common generation the rich texts become PDFs too. A draft
// keeps them as rich text, and they can still be edited after reloading.
TRetornoArquivo TPeticionamentoIntermediario::GerarArquivosDefinitivos()
{
    TRetornoArquivo retorno = GerarArquivosIndividuais(0);
    // Both the kind and the name are tested. After the conversion the kind stays Modelo but the
    // name ends in .pdf, so the finished PDF is not handed to the converter a second time.
    if (retorno == TRetornoArquivo::ceSucesso && FArquivoPeticao.TipoArquivo == TipoArquivoPeticao::Modelo
        && FArquivoPeticao.NomeArquivo().toLower().contains(QStringLiteral(".rtf"))) {
        QByteArray texto = FArquivoPeticao.Arquivo();
        if (ConverterTexto(texto) == TRetornoArquivo::ceSucesso) {
            FArquivoPeticao.setArquivo(texto);
            QString nome = FArquivoPeticao.NomeArquivo();
            FArquivoPeticao.setNomeArquivo(nome.replace(QStringLiteral(".rtf"), QStringLiteral(".pdf"), Qt::CaseInsensitive));
        } else {
            retorno = TRetornoArquivo::ceTamanhoInvalido;
        }
    }
    if (retorno != TRetornoArquivo::ceSucesso)
        return retorno;
    TConjuntoDados &arquivos = *FArquivos;
    for (arquivos.Primeiro(); !arquivos.Fim(); arquivos.Proximo()) {
        if (InteiroOuZero(arquivos.Valor(QStringLiteral("TIPO_ARQUIVO"))) != TipoArquivoPeticao::Modelo)
            continue;
        QByteArray texto = arquivos.Valor(QStringLiteral("ARQUIVO")).toByteArray();
        if (ConverterTexto(texto) != TRetornoArquivo::ceSucesso) {
            retorno = TRetornoArquivo::ceTamanhoInvalido;
            continue;
        }
        QString nome = arquivos.Valor(QStringLiteral("NOME_ARQUIVO")).toString();
        arquivos.Editar();
        arquivos.DefinirValor(QStringLiteral("ARQUIVO"), texto);
        arquivos.DefinirValor(QStringLiteral("NOME_ARQUIVO"),
                              nome.replace(QStringLiteral(".rtf"), QStringLiteral(".pdf"), Qt::CaseInsensitive));
        arquivos.DefinirValor(QStringLiteral("TAMANHO"), TamanhoArquivo(texto.size()));
        arquivos.Gravar();
    }
    return retorno;
}

// ---------------------------------------------------------------- Validation and the message

TRetornoEnvio TPeticionamentoIntermediario::Validar()
{
    TRetornoEnvio retorno;
    // The first two tests both run, so with neither file nor class the message is the one about
    // the class. The later tests run only while the answer is still success, and the last is for
    // tppIntermediario alone, whose message carries the parties.
    if (FArquivoPeticao.NomeArquivo().trimmed().isEmpty())
        retorno = {TStatusEnvio::eeArquivoObrigatorio, QStringLiteral("Arquivo de petição é obrigatório!")};
    if (FTipoClassePeticao == 0)
        retorno = {TStatusEnvio::eeClasseTipoObrigatorio,
                   (FTipoPeticionamento == TTipoPeticionamento::tppPeticoesDiversas ? QStringLiteral("Tipo")
                                                                                     : QStringLiteral("Classe"))
                       + QStringLiteral(" de petição é de preenchimento obrigatório!")};
    if (retorno.StatusEnvio == TStatusEnvio::eeSucesso) {
        TConjuntoDados &arquivos = *FArquivos;
        for (arquivos.Primeiro(); !arquivos.Fim(); arquivos.Proximo())
            if (arquivos.Valor(QStringLiteral("TIPO")).isNull()) {
                retorno = {TStatusEnvio::eeDocumentoSemTipo,
                           QStringLiteral("Todos os arquivos adicionados devem ter a classe / tipo preenchidos!")};
                break;
            }
    }
    if (retorno.StatusEnvio == TStatusEnvio::eeSucesso && FTipoPeticionamento == TTipoPeticionamento::tppIntermediario) {
        TConjuntoDados &partes = *FTiposParte;
        for (partes.Primeiro(); !partes.Fim(); partes.Proximo())
            if (partes.Valor(QStringLiteral("DS_NOMEPARTE")).toString().trimmed().isEmpty()) {
                retorno = {TStatusEnvio::eeParteNaoPreenchida,
                           QStringLiteral("Todas as partes da petição devem ser preenchidas!")};
                break;
            }
    }
    return retorno;
}

std::unique_ptr<TTJSPPetInter> TPeticionamentoIntermediario::MontarMensagem(bool envio)
{
    const bool diversa = FTipoPeticionamento == TTipoPeticionamento::tppPeticoesDiversas;
    auto processo = std::make_unique<TTJSPPetInter>();
    // Type and class get the same id: the model has one field for both, and FTipoPeticionamento
    // says which of the two it means.
    processo->SetTipo(FTipoClassePeticao);
    processo->SetClasse(FTipoClassePeticao);
    processo->setDiversa(diversa);
    processo->setProcesso(FNumeroProcesso);
    bool numero = false;
    // A missing or non-numeric forum stops the petition with an error; toInt alone would give 0
    // and the message would go out with forum 0.
    const int foro = ConfiguracaoDoLote(ConfigForo).toInt(&numero);
    if (!numero)
        throw EErroConversao(QStringLiteral("O foro da configuração do peticionamento não é um número inteiro."));
    processo->SetForo(foro);
    if (!diversa)
        processo->SetAssuntoPrincipal(ConfiguracaoDoLote(ConfigAssunto));

    TConjuntoDados &dados = *FDadosArquivo;
    // The description list is rebuilt in step with the message, the petition first with ID 0 and
    // then the accompanying files in list order. PacoteDados turns it into the stored column, so
    // that EditarPeticionamento can later match each file by name with its kind and layout.
    dados.Esvaziar();
    processo->AdicionaPeticao(FArquivoPeticao.NomeArquivo(), FArquivoPeticao.Arquivo());
    dados.Adicionar();
    dados.DefinirValor(QStringLiteral("ID"), 0);
    dados.DefinirValor(QStringLiteral("TIPO_ARQUIVO"), FArquivoPeticao.TipoArquivo);
    dados.DefinirValor(QStringLiteral("NOME_ARQUIVO"), FArquivoPeticao.NomeArquivo());
    dados.DefinirValor(QStringLiteral("ORIGEM"), envio ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QString()));
    dados.DefinirValor(QStringLiteral("ID_LAYOUT"), FArquivoPeticao.IDLayout);
    dados.DefinirValor(QStringLiteral("ID_CDA"), 0);
    dados.DefinirValor(QStringLiteral("ID_CERTIDAO"), 0);
    dados.Gravar();

    TConjuntoDados &arquivos = *FArquivos;
    for (arquivos.Primeiro(); !arquivos.Fim(); arquivos.Proximo()) {
        processo->AdicionaDocumento(arquivos.Valor(QStringLiteral("TIPO")).toString(),
                                    arquivos.Valor(QStringLiteral("NOME_ARQUIVO")).toString(),
                                    arquivos.Valor(QStringLiteral("ARQUIVO")).toByteArray());
        dados.Adicionar();
        for (const char *campo : {"ID", "TIPO_ARQUIVO", "NOME_ARQUIVO", "ORIGEM", "ID_LAYOUT", "ID_CDA", "ID_CERTIDAO"})
            dados.DefinirValor(QLatin1String(campo), arquivos.Valor(QLatin1String(campo)));
        dados.Gravar();
    }

    if (diversa) {
        processo->SetSolicitante(ConfiguracaoDoLote(ConfigInstituicao));
    } else {
        TConjuntoDados &partes = *FTiposParte;
        for (partes.Primeiro(); !partes.Fim(); partes.Proximo()) {
            QString nome = partes.Valor(QStringLiteral("DS_NOMEPARTE")).toString();
            // The mark is resolved for a send only. A draft keeps the mark in its XML, so the
            // reloaded draft still shows it and the debtor is read at the moment of sending.
            if (envio && nome.trimmed() == MarcaDevedor)
                nome = PrimeiraParte();
            processo->AdicionaParte(partes.Valor(QStringLiteral("DS_PARTE")).toString(), nome);
        }
    }
    return processo;
}

QByteArray TPeticionamentoIntermediario::PacoteDados() const
{
    // Describes the files of the last MontarMensagem, so that method has to run first.
    return PacoteDoConjunto(*FDadosArquivo).Escrever().toUtf8();
}

QByteArray TPeticionamentoIntermediario::PacoteParams() const
{
    if (FParams->Vazio())
        return QByteArray();
    return PacoteDoConjunto(*FParams).Escrever().toUtf8();
}

QList<int> TPeticionamentoIntermediario::ListaEventos() const
{
    // Text such as 12, 15,,x gives 12 and 15: empty pieces are dropped, spaces trimmed and
    // anything that is not a whole number is passed over.
    QList<int> eventos;
    for (const QString &parte : FEventos.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = parte.trimmed().toInt(&ok);
        if (ok)
            eventos << id;
    }
    return eventos;
}

void TPeticionamentoIntermediario::GravarLinha(const QVariantMap &valores)
{
    // The map sorts its entries by name, which does not matter because each value travels with its
    // parameter's name. What matters is that the map holds all 17 parameters SQLGravar names.
    TValoresSQL lista;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        lista.append({it.key(), it.value()});
    ExecutarSQL(AliasPadrao, SQLGravar, lista);
}

// ---------------------------------------------------------------- Saving

TRetornoEnvio TPeticionamentoIntermediario::SalvarRascunho(bool AAvulsa, const QDateTime &ADataPeticao,
                                                           const QString &AProtocolo, int AIDIntimacao)
{
    TRetornoEnvio retorno = Validar();
    if (retorno.StatusEnvio == TStatusEnvio::eeSucesso
        && GerarArquivosIndividuais(AIDIntimacao) == TRetornoArquivo::ceTamanhoInvalido)
        retorno = {TStatusEnvio::eeGeracaoDocumento, QStringLiteral("Documento convertido com tamanho inválido!")};
    if (retorno.StatusEnvio != TStatusEnvio::eeSucesso) {
        RestaurarArquivos();
        return retorno;
    }
    // Runs on each later exit, errors included: the placeholders come back and FLote makes the
    // next setIDExecucao drop the petition id. It is declared before the transaction, so it is
    // destroyed after it, when the write has been confirmed or undone.
    struct TRestaurar
    {
        TPeticionamentoIntermediario *modelo;
        ~TRestaurar()
        {
            modelo->RestaurarArquivos();
            modelo->FLote = true;
        }
    } restaurar{this};

    std::unique_ptr<TTJSPPetInter> processo = MontarMensagem(false);
    if (!processo->GerarXML())
        return {TStatusEnvio::eeGeracaoPeticao, QStringLiteral("Erro ao gerar arquivo para peticionamento intermediário!")};

    // The row and its links to the events are one unit: a link that fails throws and leaves no
    // draft behind. FIDPeticionamento above 0 rewrites the stored draft; otherwise a new number is
    // drawn from the generator.
    TTransacao transacao(AliasPadrao);
    const QDateTime agora = ServerNow();
    const int id = FIDPeticionamento > 0 ? FIDPeticionamento
                                         : int(getGeneratorValor(QStringLiteral("KOLT_PETICIONAMENTO_G01"), 1));
    const bool diversa = FTipoPeticionamento == TTipoPeticionamento::tppPeticoesDiversas;
    // With AAvulsa the petition is recorded as already sent, with the protocol and date given.
    // Otherwise it is an open draft with the process number in NR_PROTOCOLO and the present time.
    // ST_PETICIONAMENTO 2 marks the tppPeticoesDiversas kind and 1 the other, which is how
    // EditarPeticionamento tells them apart.
    GravarLinha({{QStringLiteral("ID_PETICIONAMENTO"), id},
                 {QStringLiteral("XML_ENVIO"), processo->XML()},
                 {QStringLiteral("XML_TJ"), QVariant(QMetaType(QMetaType::QByteArray))},
                 {QStringLiteral("ID_EXECUCAO"), FIDExecucao},
                 {QStringLiteral("ID_USUARIO"), Info.Codigo_Usuario},
                 {QStringLiteral("ID_PROCURADOR"), FIDProcurador},
                 {QStringLiteral("ST_PETICIONAMENTO"), diversa ? 2 : 1},
                 {QStringLiteral("NR_PROTOCOLO"), (AAvulsa ? AProtocolo : FNumeroProcesso).left(50)},
                 {QStringLiteral("DT_HR_PROTOCOLO"), AAvulsa ? ADataPeticao : agora},
                 {QStringLiteral("ST_ENVIO"), AAvulsa ? StatusPeticao::Enviado : StatusPeticao::Aberto},
                 {QStringLiteral("RASCUNHO"), AAvulsa ? OrigemPeticao::Avulsa
                                              : FRascunhoIntimacao ? OrigemPeticao::RascunhoIntimacao
                                                                   : OrigemPeticao::Rascunho},
                 {QStringLiteral("TP_PETICIONAMENTO"), NuloSeZero(FPedidoPeticionamento)},
                 {QStringLiteral("TP_PETICAO_DIVERSA"), FTipoClassePeticao},
                 {QStringLiteral("ID_LAYOUT_PETICAO"), FArquivoPeticao.IDLayout},
                 {QStringLiteral("ZIP_ENVIO_DADOS"), PacoteDados()},
                 {QStringLiteral("ZIP_ENVIO"), processo->Zip()->Salvar()},
                 {QStringLiteral("XML_PARAMS_LAYOUT"), BytesOuNulo(PacoteParams())}});
    const QList<int> eventos = ListaEventos();
    if (!eventos.isEmpty() && !TdmEventosPeticionamento().VincularPeticionamento(eventos, id, agora))
        throw EKoltErro(QStringLiteral("Não foi possível vincular os eventos ao peticionamento."));
    transacao.Confirmar();
    // Taken over after the confirmation, so a save that failed does not leave the model pointing
    // at a row that does not exist.
    FIDPeticionamento = id;
    retorno.Descricao = AAvulsa ? QStringLiteral("Petição salva com sucesso!") : QStringLiteral("Rascunho salvo com sucesso!");
    return retorno;
}

// ---------------------------------------------------------------- Sending

bool TPeticionamentoIntermediario::Logon(TTJWebService &cliente)
{
    const QString certificado = FServicos.CertificadoInstituicao();
    // Each try in the loop treats an EKoltErro like a plain refusal and is followed by a pause.
    // After the last pause comes one more try outside the loop, whose error is not caught and
    // reaches the caller with its cause. TentativasLogon is therefore the highest number of
    // pauses, one less than the most calls made.
    for (int tentativa = 0; tentativa < TentativasLogon; ++tentativa) {
        bool conectado = false;
        try {
            conectado = cliente.SolicitaLogon(certificado);
        } catch (const EKoltErro &) {
            conectado = false;
        }
        if (conectado)
            return true;
        FServicos.Esperar(PausaLogonMs);
    }
    return cliente.SolicitaLogon(certificado);
}

TRetornoEnvio TPeticionamentoIntermediario::EnviarPeticionamento()
{
    TRetornoEnvio retorno;
    std::unique_ptr<TTJWebService> cliente;
    if (!FServicos.CriarCliente(cliente))
        retorno.StatusEnvio = TStatusEnvio::eeMsgErro;
    // The cast also gives null when no client was created, so from here on cliente can be used
    // without another test. The error is thrown before the file list is touched, with nothing to
    // restore.
    auto *clienteSP = dynamic_cast<TTJSPWebService *>(cliente.get());
    if (!clienteSP)
        throw EKoltErro(QStringLiteral("O peticionamento intermediário só é enviado ao Tribunal de Justiça de São "
                                       "Paulo; o tribunal deste município não o recebe pelo sistema."));
    if (retorno.StatusEnvio == TStatusEnvio::eeSucesso)
        retorno = Validar();
    const bool conectado = Logon(*cliente);
    if (retorno.StatusEnvio == TStatusEnvio::eeSucesso && !conectado) {
        retorno = {TStatusEnvio::eeConexaoWebService, QStringLiteral("Erro ao conectar no serviço do tribunal!%1%2: %3")
                                                          .arg(QStringLiteral("\n"))
                                                          .arg(cliente->GetCodigo())
                                                          .arg(cliente->GetDescricao())};
        TTJProxy::Liberar();
    }
    int procuradorLogado = 0;
    if (retorno.StatusEnvio == TStatusEnvio::eeSucesso) {
        // A refused attorney becomes an answer with its message, like the other failures. The id
        // that comes back, and not FIDProcurador, is what the row is written with.
        try {
            procuradorLogado = FServicos.ValidarProcurador(FIDProcurador);
        } catch (const ERecusa &recusa) {
            retorno = {TStatusEnvio::eeMsgErro, recusa.Mensagem()};
        }
    }
    const TRetornoArquivo geracao = GerarArquivosDefinitivos();
    if (geracao == TRetornoArquivo::ceTamanhoInvalido)
        retorno = {TStatusEnvio::eeGeracaoDocumento, QStringLiteral("Documento convertido com tamanho inválido!")};
    else if (geracao == TRetornoArquivo::ceCancelado)
        retorno = {TStatusEnvio::eeMsgErro, QStringLiteral("Erro na atualização de dívidas!")};
    if (retorno.StatusEnvio != TStatusEnvio::eeSucesso) {
        RestaurarArquivos();
        return retorno;
    }
    // Same guard as in SalvarRascunho: whatever the court call and the writes bring, the list is
    // restored and FLote set.
    struct TRestaurar
    {
        TPeticionamentoIntermediario *modelo;
        ~TRestaurar()
        {
            modelo->RestaurarArquivos();
            modelo->FLote = true;
        }
    } restaurar{this};

    std::unique_ptr<TTJSPPetInter> processo = MontarMensagem(true);
    if (!processo->GerarXML())
        return {TStatusEnvio::eeGeracaoPeticao, QStringLiteral("Erro ao gerar arquivo para peticionamento intermediário!")};

    // First write: the row claimed (a stored one only from 3) and left at 4
    // while the court answers, with the call's log row.
    const bool diversa = FTipoPeticionamento == TTipoPeticionamento::tppPeticoesDiversas;
    int idLog = 0;
    // The transaction lives and ends inside this lambda, so the row at 4 is confirmed before the
    // court is called and other connections see it as taken. Returning 0 leaves the transaction
    // unconfirmed and means that the row was not free; the caller turns it into
    // MsgSituacaoInvalida.
    const int id = [&] {
        TTransacao transacao(AliasPadrao);
        int novo = FIDPeticionamento;
        int rascunho = OrigemPeticao::EnvioDireto;
        if (novo > 0) {
            TConsulta reivindicar(AliasPadrao);
            reivindicar.Preparar(SQLReivindicar);
            reivindicar.Vincular(QStringLiteral("ID_PETICIONAMENTO"), novo);
            reivindicar.Executar();
            // The update finds the row only at 3. Of two users who send the same petition, the
            // first changes one row and goes on; the other finds it at 4, changes none and stops
            // here, so the court gets it once.
            if (reivindicar.LinhasAfetadas() != 1)
                return 0;
            rascunho = FRascunhoIntimacao ? OrigemPeticao::RascunhoIntimacao : OrigemPeticao::Rascunho;
        } else {
            novo = int(getGeneratorValor(QStringLiteral("KOLT_PETICIONAMENTO_G01"), 1));
        }
        // For a stored row this replaces the draft's content with what is about to be sent: final
        // PDFs, resolved parties, the checked attorney. The protocol stays null until the answer
        // comes.
        GravarLinha({{QStringLiteral("ID_PETICIONAMENTO"), novo},
                     {QStringLiteral("ID_EXECUCAO"), FIDExecucao},
                     {QStringLiteral("ID_USUARIO"), Info.Codigo_Usuario},
                     {QStringLiteral("ID_PROCURADOR"), procuradorLogado},
                     {QStringLiteral("ST_PETICIONAMENTO"), diversa ? 2 : 1},
                     {QStringLiteral("ST_ENVIO"), StatusPeticao::EmEnvio},
                     {QStringLiteral("XML_ENVIO"), processo->XML()},
                     {QStringLiteral("NR_PROTOCOLO"), QVariant(QMetaType(QMetaType::QString))},
                     {QStringLiteral("DT_HR_PROTOCOLO"), ServerNow()},
                     {QStringLiteral("RASCUNHO"), rascunho},
                     {QStringLiteral("TP_PETICIONAMENTO"), NuloSeZero(FPedidoPeticionamento)},
                     {QStringLiteral("ID_LAYOUT_PETICAO"), FArquivoPeticao.IDLayout},
                     {QStringLiteral("ZIP_ENVIO_DADOS"), PacoteDados()},
                     {QStringLiteral("ZIP_ENVIO"), processo->Zip()->Salvar()},
                     {QStringLiteral("XML_TJ"), QVariant(QMetaType(QMetaType::QByteArray))},
                     {QStringLiteral("TP_PETICAO_DIVERSA"), FTipoClassePeticao},
                     {QStringLiteral("XML_PARAMS_LAYOUT"), BytesOuNulo(PacoteParams())}});
        // The log row is written in the same unit as the claim, so a row at 4 has its call on
        // record even if the program ends before the answer. Its id is used later to stamp the
        // return.
        idLog = GravarInicioLog(novo, 1, QStringLiteral("Intermediaria"));
        transacao.Confirmar();
        return novo;
    }();
    if (id == 0)
        return {TStatusEnvio::eeMsgErro, MsgSituacaoInvalida};
    FIDPeticionamento = id;

    bool aceito = false;
    try {
        // An exception here does not tell whether the court received the petition, so the row
        // stays at 4 and only the return is logged. Putting it back would open the way to a second
        // send of the same petition.
        aceito = clienteSP->Intermediaria(*processo, FServicos.CertificadoProcurador());
    } catch (...) {
        RetornoLog(idLog);
        throw;
    }

    if (!aceito) {
        // A plain refusal is a known outcome: the row goes back to 0 with the court's code and
        // text, cut to 1000 characters, and the log's return joins the same unit. The caller gets
        // the uncut text.
        const QString log = QStringLiteral("%1: %2").arg(cliente->GetCodigo()).arg(cliente->GetDescricao());
        TTransacao transacao(AliasPadrao);
        ExecutarSQL(AliasPadrao, SQLRecusa, {{QStringLiteral("LOG"), log.left(1000)}, {QStringLiteral("ID"), id}});
        GravarRetornoLog(idLog);
        transacao.Confirmar();
        return {TStatusEnvio::eeEnvioWebService, QStringLiteral("%1%2%3").arg(MsgErroEnvio, QStringLiteral("\n"), log)};
    }

    // The court's answer, the call's return, the legal situation and the
    // events: one unit. When it fails the row stays at 4 and the call's
    // return is stamped on its own.
    try {
        GravarRespostaEnvio(*cliente, id, idLog);
    } catch (...) {
        RetornoLog(idLog);
        throw;
    }
    return {TStatusEnvio::eeSucesso, QStringLiteral("Peticionamento realizado com sucesso!")};
}

void TPeticionamentoIntermediario::GravarRespostaEnvio(TTJWebService &cliente, int id, int idLog)
{
    TTransacao transacao(AliasPadrao);
    GravarRetornoLog(idLog);
    QDateTime data = QDateTime::fromString(cliente.GetResposta(QStringLiteral("DataHora")),
                                           QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The first form wants a blank between date and time. An answer with another separator or no
    // time fails it, and the first ten characters are then read as a date at midnight.
    if (!data.isValid())
        data = QDateTime(QDate::fromString(cliente.GetResposta(QStringLiteral("DataHora")).left(10),
                                           QStringLiteral("yyyy-MM-dd")),
                         QTime(0, 0));
    ExecutarSQL(AliasPadrao, SQLRetorno,
                {{QStringLiteral("NR_PROTOCOLO"), cliente.GetResposta(QStringLiteral("Protocolo")).left(50)},
                 {QStringLiteral("DT_HR_PROTOCOLO"), data},
                 {QStringLiteral("XML_TJ"), cliente.GetLastXML().toUtf8()},
                 {QStringLiteral("ZIP_ENVIO"), cliente.getLastZip().Salvar()},
                 {QStringLiteral("ID_PETICIONAMENTO"), id}});
    // The kind of request decides the execution's legal situation: 1 sets 2, 2 sets 3, and other
    // values leave it alone.
    if (FPedidoPeticionamento == 1)
        StatusJuridicioExecucao(2);
    else if (FPedidoPeticionamento == 2)
        StatusJuridicioExecucao(3);
    const QList<int> eventos = ListaEventos();
    if (!eventos.isEmpty() && !TdmEventosPeticionamento().StatusEvento(eventos, 0))
        throw EKoltErro(QStringLiteral("Não foi possível encerrar os eventos do peticionamento."));
    transacao.Confirmar();
}

// ---------------------------------------------------------------- Status

bool TPeticionamentoIntermediario::StatusPeticionamento(int AIDPeticionamento, int AIDIntimacao, int AStatus)
{
    // The status is written whatever the row holds now. Setting it to Finalizado is what lets
    // EnviarPeticionamento claim the row. With a subpoena the change also goes into its history,
    // where a status other than Finalizado is recorded as a reopening.
    TTransacao transacao(AliasPadrao);
    ExecutarSQL(AliasPadrao,
                QStringLiteral("UPDATE KOLT_PETICIONAMENTO SET ST_ENVIO = :ST_ENVIO WHERE ID_PETICIONAMENTO = "
                               ":ID_PETICIONAMENTO"),
                {{QStringLiteral("ST_ENVIO"), AStatus}, {QStringLiteral("ID_PETICIONAMENTO"), AIDPeticionamento}});
    if (AIDIntimacao > 0)
        TdmIntimacao().SalvarHistorico(AIDIntimacao,
                                       (AStatus == StatusPeticao::Finalizado ? QStringLiteral("Finalização")
                                                                             : QStringLiteral("Reabertura"))
                                           + QStringLiteral(" de resposta à intimação"),
                                       4, QString());
    transacao.Confirmar();
    return true;
}

bool TPeticionamentoIntermediario::ExcluirPeticionamento(int AIDPeticionamento, int AIDIntimacao)
{
    TTransacao transacao(AliasPadrao);
    // The subpoena's answer is set to 0 before the delete, in the same unit, so that it does not
    // point at a petition that is gone.
    if (AIDIntimacao > 0)
        TdmIntimacao().VincularResposta(AIDIntimacao, 0);
    ExecutarSQL(AliasPadrao, QStringLiteral("DELETE FROM KOLT_PETICIONAMENTO WHERE ID_PETICIONAMENTO = :ID_PETICIONAMENTO"),
                {{QStringLiteral("ID_PETICIONAMENTO"), AIDPeticionamento}});
    AuditarNoPrograma(QStringLiteral("Excluiu o peticionamento intermediário de ID [%1]").arg(AIDPeticionamento).left(255));
    transacao.Confirmar();
    return true;
}

void TPeticionamentoIntermediario::StatusJuridicioExecucao(int AStatus)
{
    // Inside the answer's unit, which is undone whole on an error, a
    // savepoint of its own would undo nothing more.
    TTransacao transacao(AliasPadrao, TTransacao::TAninhamento::SemPontoSalvamento);
    const TValoresSQL valores{{QStringLiteral("ST_JURIDICO"), AStatus},
                              {QStringLiteral("ID_EXECUCAO"), FIDExecucao},
                              {QStringLiteral("ID_USUARIO"), Info.Codigo_Usuario}};
    ExecutarSQL(AliasPadrao, SQLMemoriaJuridica, valores);
    ExecutarSQL(AliasPadrao, SQLSituacaoJuridica,
                {{QStringLiteral("st_juridico"), AStatus}, {QStringLiteral("id_execucao"), FIDExecucao}});
    transacao.Confirmar();
}

void TPeticionamentoIntermediario::setTramitacao(int AIdLayoutPeticao, int AIDPeticionamento, int AIdExecucao)
{
    Q_UNUSED(AIDPeticionamento);
    TTransacao transacao(AliasPadrao);
    TConsulta motivos(AliasPadrao);
    motivos.Preparar(SQLTramitacoes);
    motivos.Vincular(QStringLiteral("ID_LAYOUT_PETICAO"), AIdLayoutPeticao);
    motivos.Executar();
    QList<std::pair<QVariant, QVariant>> lista;
    // The reasons are read into a list before the first insert, and one time is used for all rows
    // of the layout. A layout without reasons adds nothing. The rows are confirmed together, so a
    // failure leaves none of them.
    while (motivos.Proximo())
        lista.append({motivos.Valor(0), motivos.Valor(1)});
    const QDateTime agora = ServerNow();
    for (const auto &[motivo, valor] : lista) {
        const int id = ProximoNumeroMacroTravado(AliasPadrao, QStringLiteral("KOLT_EXECUCAO_TRAMITACAO"),
                                                 QStringLiteral("ID_TRAMITACAO"), QString());
        ExecutarSQL(AliasPadrao, SQLTramitacao,
                    {{QStringLiteral("ID"), id},
                     {QStringLiteral("ID_EXECUCAO"), AIdExecucao},
                     {QStringLiteral("ID_MOTIVO"), motivo},
                     {QStringLiteral("ID_USUARIO"), Info.Codigo_Usuario},
                     {QStringLiteral("DATA"), agora},
                     {QStringLiteral("VALOR"), valor}});
    }
    transacao.Confirmar();
}

// ---------------------------------------------------------------- Loading

void TPeticionamentoIntermediario::EditarPeticionamento(int AIDPeticionamento)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(SQLLer);
    consulta.Vincular(QStringLiteral("ID_PETICIONAMENTO"), AIDPeticionamento);
    consulta.Executar();
    if (!consulta.Proximo()) {
        FIDPeticionamento = AIDPeticionamento;
        FDadosArquivo->Esvaziar();
        FParams->Esvaziar();
        FArquivos->Esvaziar();
        return;
    }
    // The stored lists are read before anything changes: a form the
    // program does not read refuses the whole load.
    const QVariant dadosArquivo = consulta.Valor(QStringLiteral("ZIP_ENVIO_DADOS"));
    const QVariant paramsLayout = consulta.Valor(QStringLiteral("XML_PARAMS_LAYOUT"));
    const TPacoteDados pacoteDados = dadosArquivo.isNull() ? TPacoteDados() : LerPacote(dadosArquivo.toByteArray());
    const TPacoteDados pacoteParams = paramsLayout.isNull() ? TPacoteDados() : LerPacote(paramsLayout.toByteArray());
    const QByteArray xml = consulta.Valor(QStringLiteral("XML_ENVIO")).toByteArray();
    TZipArquivo zip(consulta.Valor(QStringLiteral("ZIP_ENVIO")).toByteArray());
    const int stPeticionamento = InteiroOuZero(consulta.Valor(QStringLiteral("ST_PETICIONAMENTO")));
    const int pedido = InteiroOuZero(consulta.Valor(QStringLiteral("TP_PETICIONAMENTO")));

    FIDPeticionamento = AIDPeticionamento;
    FDadosArquivo->Esvaziar();
    if (!dadosArquivo.isNull())
        CarregarPacote(pacoteDados, *FDadosArquivo);
    FParams->Esvaziar();
    if (!paramsLayout.isNull())
        CarregarPacote(pacoteParams, *FParams);
    FArquivos->Esvaziar();
    // Reverse of the writing, where 2 is stored for tppPeticoesDiversas. It is set before the XML
    // is read because it decides whether the class is sought in the Tipo or in the Classe element.
    FTipoPeticionamento =
        stPeticionamento == 2 ? TTipoPeticionamento::tppPeticoesDiversas : TTipoPeticionamento::tppIntermediario;
    FPedidoPeticionamento = pedido;

    TConjuntoDados &dados = *FDadosArquivo;
    // Besides the answer it leaves the found row current in dados, and the code after a true reads
    // the layout and kind from that row. Names are compared without regard to case.
    const auto descricao = [&](const QString &nome) {
        for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
            if (dados.Valor(QStringLiteral("NOME_ARQUIVO")).toString().compare(nome, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    const QString marcaClasse = FTipoPeticionamento == TTipoPeticionamento::tppPeticoesDiversas
                                    ? QStringLiteral("<Tipo>")
                                    : QStringLiteral("<Classe>");
    // The stored XML is in Windows-1252, unlike the lists, which are UTF-8. It is read as text
    // lines, not through a parser, so it depends on the message writing each element on a line of
    // its own with its attributes in a fixed order; a change there has to be followed here.
    const QString corpo = DeWin1252(xml);
    for (QString linha : corpo.split(QLatin1Char('\n'))) {
        linha = linha.trimmed();
        if (linha.contains(QStringLiteral("<Peticao Processo=\""))) {
            const QString nome = DesfazerEntidades(Campo(linha, QLatin1Char('"'), 5));
            // Clearing first matters when the description has no entry for this name: the file
            // then counts as kind Layout with layout 0, and the generation, which asks for a
            // layout of at least 1, keeps the stored content.
            FArquivoPeticao.Limpar();
            FArquivoPeticao.setNomeArquivo(nome);
            FArquivoPeticao.setArquivo(ExtrairArquivoDoZIP(zip, nome));
            if (descricao(nome)) {
                FArquivoPeticao.IDLayout = InteiroOuZero(dados.Valor(QStringLiteral("ID_LAYOUT")));
                FArquivoPeticao.TipoArquivo = InteiroOuZero(dados.Valor(QStringLiteral("TIPO_ARQUIVO")));
            }
        }
        // Loads the party types of the class with blank names. The party lines look for their type
        // among these rows, so the class line has to come before them in the XML.
        if (linha.contains(marcaClasse))
            setTipoClassePeticao(Digitos(Campo(linha, QLatin1Char('>'), 1)).toInt());
        if (linha.contains(QStringLiteral("<Parte Tipo=\""))) {
            const QString tipo = DesfazerEntidades(Campo(linha, QLatin1Char('"'), 1));
            TConjuntoDados &partes = *FTiposParte;
            if (partes.Localizar(QStringLiteral("DS_PARTE"), tipo)) {
                partes.Editar();
                partes.DefinirValor(QStringLiteral("DS_NOMEPARTE"), DesfazerEntidades(Campo(linha, QLatin1Char('"'), 3)));
                partes.Gravar();
            }
        }
        if (linha.contains(QStringLiteral("<Documento Tipo=\""))) {
            const QString nome = DesfazerEntidades(Campo(linha, QLatin1Char('"'), 3));
            const QByteArray conteudo = ExtrairArquivoDoZIP(zip, nome);
            // A document named in the XML for which the zip gives no content is left out of the
            // list.
            if (conteudo.isEmpty())
                continue;
            const int anteriores = FArquivos->Quantidade();
            const bool descrito = descricao(nome);
            TConjuntoDados &arquivos = *FArquivos;
            arquivos.Adicionar();
            arquivos.DefinirValor(QStringLiteral("ARQUIVO"), conteudo);
            arquivos.DefinirValor(QStringLiteral("NOME_ARQUIVO"), nome);
            arquivos.DefinirValor(QStringLiteral("TIPO"), Campo(linha, QLatin1Char('"'), 1).toInt());
            arquivos.DefinirValor(QStringLiteral("TAMANHO"), TamanhoArquivo(conteudo.size()));
            // With a description the file gets back its old ID, kind and layout, so a layout
            // document is rendered again at the next generation. Without one it becomes a fixed
            // file: kind Layout with layout 0 is not rendered, and Rascunho stands as its origin.
            if (descrito) {
                for (const char *campo : {"ID", "TIPO_ARQUIVO", "ORIGEM", "ID_LAYOUT", "ID_CDA", "ID_CERTIDAO"})
                    arquivos.DefinirValor(QLatin1String(campo), dados.Valor(QLatin1String(campo)));
            } else {
                arquivos.DefinirValor(QStringLiteral("ID"), anteriores + 1);
                arquivos.DefinirValor(QStringLiteral("TIPO_ARQUIVO"), TipoArquivoPeticao::Layout);
                arquivos.DefinirValor(QStringLiteral("ORIGEM"), OrigemRascunho);
                arquivos.DefinirValor(QStringLiteral("ID_LAYOUT"), 0);
                arquivos.DefinirValor(QStringLiteral("ID_CDA"), 0);
                arquivos.DefinirValor(QStringLiteral("ID_CERTIDAO"), 0);
            }
            arquivos.Gravar();
        }
    }
    FArquivos->Primeiro();
}

void TPeticionamentoIntermediario::setIDPerfil(int id)
{
    if (id <= 0)
        return;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "SELECT GPPI.ID_PERFIL, GPPI.TIPO_CLASSE, GPPI.DIVERSA, GPPI.XML_PARTES, GPPI.XML_ARQUIVOS, GPPI.ZIP_PETICAO, "
        "GPPI.TP_PETICIONAMENTO FROM KOLT_PETICIONA_PERFIS_INT GPPI WHERE GPPI.ID_PERFIL = :ID_PERFIL"));
    consulta.Vincular(QStringLiteral("ID_PERFIL"), id);
    consulta.Executar();
    if (!consulta.Proximo()) {
        FIDPerfil = id;
        return;
    }
    const QVariant partes = consulta.Valor(QStringLiteral("XML_PARTES"));
    const QVariant arquivos = consulta.Valor(QStringLiteral("XML_ARQUIVOS"));
    const TPacoteDados pacotePartes = partes.isNull() ? TPacoteDados() : LerPacote(partes.toByteArray());
    const TPacoteDados pacoteArquivos = arquivos.isNull() ? TPacoteDados() : LerPacote(arquivos.toByteArray());
    TZipArquivo zip(consulta.Valor(QStringLiteral("ZIP_PETICAO")).toByteArray());

    // The stored lists were read whole: only now does the model change.
    FIDPerfil = id;
    FTipoPeticionamento = InteiroOuZero(consulta.Valor(QStringLiteral("DIVERSA"))) == 1
                              ? TTipoPeticionamento::tppPeticoesDiversas
                              : TTipoPeticionamento::tppIntermediario;
    // Set directly and not through setTipoClassePeticao, which would read the party types anew
    // with blank names. The profile brings its own party rows with their names just below.
    FTipoClassePeticao = InteiroOuZero(consulta.Valor(QStringLiteral("TIPO_CLASSE")));
    FPedidoPeticionamento = InteiroOuZero(consulta.Valor(QStringLiteral("TP_PETICIONAMENTO")));
    if (!partes.isNull())
        CarregarPacote(pacotePartes, *FTiposParte);
    const QString peticao = QString::fromUtf8(ExtrairArquivoDoZIP(zip, QStringLiteral("peticao.xml")));
    // Undoes the escaping of toHtmlEscaped in SalvarPerfil. The plain name is needed because it is
    // the one under which the content was put in the zip.
    const QString nome = DesfazerEntidades(TTJWebService::FindTag(peticao, QStringLiteral("Nome")));
    FArquivoPeticao.Limpar();
    FArquivoPeticao.IDLayout = TTJWebService::FindTag(peticao, QStringLiteral("IDLayout")).toInt();
    FArquivoPeticao.TipoArquivo = TTJWebService::FindTag(peticao, QStringLiteral("IDTipo")).toInt();
    FArquivoPeticao.setNomeArquivo(nome);
    if (!nome.isEmpty())
        FArquivoPeticao.setArquivo(ExtrairArquivoDoZIP(zip, nome));
    FArquivos->Esvaziar();
    if (!arquivos.isNull())
        CarregarPacote(pacoteArquivos, *FArquivos);
    FArquivos->Primeiro();
}

// ---------------------------------------------------------------- The profile

TRetornoEnvio TPeticionamentoIntermediario::SalvarPerfil(const QString &ADescricao)
{
    // Nothing is generated here: placeholders, layouts and rich texts are stored as they stand,
    // and each execution later gets documents of its own. Validar runs all the same, so a profile
    // also needs a petition file, a class and a type for each accompanying file.
    TRetornoEnvio retorno = Validar();
    if (retorno.StatusEnvio != TStatusEnvio::eeSucesso)
        return retorno;
    // The petition file as setIDPerfil reads it back.
    TZipArquivo zip;
    const QString nome = FArquivoPeticao.NomeArquivo();
    // The name is filled in last because each arg replaces the lowest marker left in the text; a
    // file name containing %1 put in earlier would be taken for a marker.
    const QString descricao =
        QStringLiteral("<MessageBody><IDLayout>%1</IDLayout><IDTipo>%2</IDTipo><Nome>%3</Nome></MessageBody>")
            .arg(FArquivoPeticao.IDLayout)
            .arg(FArquivoPeticao.TipoArquivo)
            .arg(nome.toHtmlEscaped());
    zip.Adicionar(QStringLiteral("peticao.xml"), descricao.toUtf8());
    if (!nome.isEmpty())
        zip.Adicionar(nome, FArquivoPeticao.Arquivo());

    TTransacao transacao(AliasPadrao);
    const int id = FIDPerfil > 0 ? FIDPerfil : int(getGeneratorValor(QStringLiteral("KOLT_PETICIONA_PERFIS_G01"), 1));
    // Two tables share the id: the profile with its description, cut to 60, and the petition's
    // part with class, parties and files. One transaction covers both. A new id is drawn only when
    // the model has no profile, so saving again changes the same one.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("$$update_or_insert(INTO KOLT_PETICIONA_PERFIS (ID_PERFIL, DS_PERFIL, TP_PERFIL) "
                               "VALUES (:ID_PERFIL, :DS_PERFIL, 1) MATCHING (ID_PERFIL))$$"),
                {{QStringLiteral("ID_PERFIL"), id}, {QStringLiteral("DS_PERFIL"), ADescricao.trimmed().left(60)}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("$$update_or_insert(INTO KOLT_PETICIONA_PERFIS_INT (ID_PERFIL, TIPO_CLASSE, DIVERSA, "
                               "XML_PARTES, XML_ARQUIVOS, ZIP_PETICAO, TP_PETICIONAMENTO) VALUES (:ID_PERFIL, :TIPO_CLASSE, "
                               ":DIVERSA, :XML_PARTES, :XML_ARQUIVOS, :ZIP_PETICAO, :TP_PETICIONAMENTO) MATCHING (ID_PERFIL))$$"),
                {{QStringLiteral("ID_PERFIL"), id},
                 {QStringLiteral("TIPO_CLASSE"), FTipoClassePeticao},
                 {QStringLiteral("DIVERSA"), FTipoPeticionamento == TTipoPeticionamento::tppPeticoesDiversas ? 1 : 0},
                 {QStringLiteral("XML_PARTES"), PacoteDoConjunto(*FTiposParte).Escrever().toUtf8()},
                 {QStringLiteral("XML_ARQUIVOS"), PacoteDoConjunto(*FArquivos).Escrever().toUtf8()},
                 {QStringLiteral("ZIP_PETICAO"), zip.Salvar()},
                 {QStringLiteral("TP_PETICIONAMENTO"), NuloSeZero(FPedidoPeticionamento)}});
    transacao.Confirmar();
    FIDPerfil = id;
    retorno.Descricao = QStringLiteral("Perfil salvo com sucesso!");
    return retorno;
}

// ---------------------------------------------------------------- Lots

TResultadoLote ExecutarLotePeticionamento(TPeticionamentoIntermediario &modelo,
                                          const QList<TLotePeticionamento> &execucoes, bool enviar,
                                          TExecucaoLote &lote, const TOpcoesLotePeticionamento &opcoes)
{
    // Each item confirms transactions of its own, and a send has to, because the claim must be
    // confirmed before the court is called.
    lote.ItensComUnidadesProprias(true);
    return lote.Executar(
        int(execucoes.size()), enviar ? QStringLiteral("Enviando peticionamentos") : QStringLiteral("Salvando peticionamentos"),
        [&](int i) { return execucoes.at(i).NumeroProcesso; },
        [&](int i) {
            const TLotePeticionamento &execucao = execucoes.at(i);
            // setIDExecucao comes before the petition id is set, because after a saved or sent
            // item it clears that id itself.
            modelo.setIDExecucao(execucao.Dados.IDExecucao);
            modelo.setNumeroProcesso(execucao.NumeroProcesso);
            modelo.setIDProcurador(execucao.Dados.IDProcurador);
            // With ManterPeticao the first item keeps the petition already loaded in the model and
            // rewrites or claims its row. The others start from 0 and get rows of their own, and
            // whether they answer a subpoena comes from their own data.
            if (i > 0 || !opcoes.ManterPeticao) {
                modelo.setIDPeticionamento(0);
                modelo.setRascunhoIntimacao(execucao.Dados.IDIntimacao > 0);
            }
            const TRetornoEnvio retorno = enviar ? modelo.EnviarPeticionamento()
                                                 : modelo.SalvarRascunho(opcoes.Avulsa, opcoes.DataPeticao,
                                                                         opcoes.Protocolo, execucao.Dados.IDIntimacao);
            // A refusal goes to the lot with its text; a success is reported to Gravado with the
            // item's position and the id of its row. The id is read now, before the next
            // setIDExecucao clears it.
            if (retorno.StatusEnvio != TStatusEnvio::eeSucesso)
                lote.RecusarAntesDeEscrever(retorno.Descricao);
            else if (opcoes.Gravado)
                opcoes.Gravado(i, modelo.IDPeticionamento(), retorno.Descricao);
        });
}

void GerarPeticaoIntermediaria(int perfil, int idExecucao, int idProcurador, const QString &cnj, int idIntimacao)
{
    TPeticionamentoIntermediario modelo(false);
    // The profile comes first as the base; execution, attorney and number are then set for this
    // one process.
    modelo.setIDPerfil(perfil);
    modelo.setIDExecucao(idExecucao);
    modelo.setIDProcurador(idProcurador);
    modelo.setNumeroProcesso(Digitos(cnj));
    // A negative id counts as no subpoena, so the draft gets the plain origin and no link.
    const int intimacao = qMax(idIntimacao, 0);
    modelo.setRascunhoIntimacao(intimacao > 0);
    // The draft and its link to the subpoena are one unit: a link that
    // fails leaves no draft behind.
    TTransacao transacao(AliasPadrao);
    const TRetornoEnvio retorno = modelo.SalvarRascunho(false, QDateTime(), QString(), intimacao);
    // SalvarRascunho reports a refusal as an answer; here it becomes an error, which also leaves
    // the transaction unconfirmed.
    if (retorno.StatusEnvio != TStatusEnvio::eeSucesso)
        throw EKoltErro(retorno.Descricao);
    if (intimacao > 0)
        TdmIntimacao().VincularResposta(intimacao, modelo.IDPeticionamento());
    transacao.Confirmar();
}
