/*
 * Builds the electronic filing kits of a lot's executions: renders the petition and debt
 * certificate PDFs, fills one court model with parties, subjects and debts, and stores its XML and
 * ZIP in KOLT_PETICIONAMENTO. Gerar creates the model and reuses it for each execution, so the
 * filling methods clear what the previous one left. ST_ENVIO carries a kit between the runs:
 * generation leaves it at 0 (ready), 2 (refused for size) or 3 (waiting for signatures),
 * AssinarCDAs takes 3 to 0, and AtualizarSituacao takes some 2s back to 0. Log lines written while
 * generating wait for the database commit.
 */
#include "GeracaoArquivosAjuizamento.h"

#include "AssinaturaPDF.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConfiguracaoAjuizamento.h"
#include "ConjuntoDados.h"
#include "ConsultaPartes.h"
#include "ControleProgresso.h"
#include "Dialeto.h"
#include "ExecucaoLote.h"
#include "FuncoesDB.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "Info.h"
#include "LogKit.h"
#include "LoteExecucao.h"
#include "LotesKit.h"
#include "PartesProcesso.h"
#include "RelToPDF.h"
#include "TJWebService.h"
#include "ZipArquivo.h"

#include <QDate>
#include <QScopeGuard>

namespace geracao_kit {

// Source rows for the petition layout. Renderizar binds both :ID and :ID_PROCURADOR, so a query
// passed to it needs the two names. The CAST gives a type to a parameter that stands alone in the
// select list.
const QString sqlPeticao = QStringLiteral(
    "SELECT DISTINCT GE.ID_EXECUCAO, GE.ID_LOTE, CAST(:ID_PROCURADOR AS INTEGER) AS ID_PROCURADOR_LOGADO, "
    "GE.ID_PROCURADOR FROM KOLT_EXECUCAO GE WHERE GE.ID_EXECUCAO = :ID");
// The same two parameters as sqlPeticao, but here :ID is a debt (D000), not an execution: a
// certificate is rendered per debt.
const QString sqlCDA = QStringLiteral(
    "SELECT GL.D000 AS ID_DIVIDA, CAST(:ID_PROCURADOR AS INTEGER) AS ID_PROCURADOR_LOGADO "
    "FROM KOLT_LDIVIDA GL WHERE GL.D000 = :ID");

// The kit's conditions sit in the join, not in the where: an execution without a pending kit in
// this lot still comes back, with null kit columns, and can get its first one. Moving them to the
// where would drop it. ST_XML tells whether an XML exists without loading it.
const QString sqlExecucoes = QStringLiteral(
    "select GP.ID_PETICIONAMENTO, GE.ID_EXECUCAO, GE.VL_AJUIZADO, GP.ST_ENVIO, "
    "case when GP.XML_ENVIO is null then 0 else 1 end as ST_XML, GE.STATUS, GP.LOG_RETORNO "
    "from KOLT_EXECUCAO GE left join KOLT_PETICIONAMENTO GP on (GP.ID_EXECUCAO = GE.ID_EXECUCAO "
    "and GP.ID_LOTE = GE.ID_LOTE and GP.ST_PETICIONAMENTO = 0) where GE.ID_LOTE = :ID_LOTE order by GE.ID_EXECUCAO");

// GerarExecucao reads these columns by position, so a new one belongs at the end. Column 8 is the
// first non-null of D045, D004 and D028, or '0'. Column 9, the sum of the detail values, is null
// for a debt without details and is then read as 0.
const QString sqlDividas = QStringLiteral(
    "select GL.D000, GL.D001, GL.D006, GL.D009, GL.D010, GL.D017, GL.D028, GL.D025, "
    "coalesce(GL.D045, GL.D004, GL.D028, '0'), "
    "(select sum(coalesce(GD.VALOR_IMPOSTO, 0) + coalesce(GD.VALOR_TAXA, 0)) from KOLT_DETALHE GD "
    "where GD.REF_LDIVIDA = GL.D000) "
    "from KOLT_LDIVIDA GL where GL.ID_EXECUCAO = :ID_EXECUCAO order by GL.D000");

// The order matters beyond display: PreencherPartes numbers the parties in it. ID_PESSOA comes
// last so that two parties of the same type and name keep a stable order between runs. The left
// joins keep a party whose person record is incomplete.
const QString sqlPartes = QStringLiteral(
    "select GPP.ID_PESSOA, GPP.DS_LOGRADOURO, coalesce(GPP.NR_ENDERECO, '1'), GPP.COMPLEMENTO, GPP.BAIRRO, "
    "GPP.DS_MUNICIPIO, GPP.UF, GPP.CEP, GPP.TP_PESSOA, SP.NOME_RAZAO, "
    "case SP.ID_TP_ENTIDADE when 1 then 'Juridica' when 2 then 'Fisica' else 'Outros' end, "
    "PF.CPF, PJ.CNPJ, TS.DS_TP_SEXO "
    "from KOLT_PARTES_PROCESSO GPP left join ROJ_PESSOA SP on (SP.ID_PESSOA = GPP.ID_PESSOA) "
    "left join ROJ_PESSOA_FISICA PF on (PF.ID_PESSOA_FISICA = SP.ID_PESSOA_FISICA) "
    "left join ROJ_PESSOA_JURIDICA PJ on (PJ.ID_PESSOA_JURIDICA = SP.ID_PESSOA_JURIDICA) "
    "left join ROJ_TP_SEXO TS on (TS.ID_TP_SEXO = PF.ID_TP_SEXO) "
    "where GPP.ID_EXECUCAO = :ID_EXECUCAO order by GPP.TP_PESSOA, SP.NOME_RAZAO, GPP.ID_PESSOA");

// One row per tribute and subject, the largest total of D010 first, because PreencherAssuntos
// makes the first row the main subject. Configuration 5 stands in for a tribute without a subject
// of its own. Two tributes may share a subject, so the same value can come back more than once.
const QString sqlAssuntos = QStringLiteral(
    "select coalesce(ta.ID_ASSUNTO, cast(c.VL_CONFIG as integer)) from KOLT_LDIVIDA d "
    "left join KOLT_TJSP_TRIBASSUNTOS ta on (ta.ID_TRIBUTO = d.D020) "
    "left join KOLT_AJUIZAMENTO_CONFIG c on (c.ID_CONFIG = 5) "
    "where d.ID_EXECUCAO = :ID_EXECUCAO group by d.D020, coalesce(ta.ID_ASSUNTO, cast(c.VL_CONFIG as integer)) "
    "order by sum(d.D010) desc");

// The texts of the size checks: a kit refused by one keeps it in
// LOG_RETORNO, and the status-only run leaves it alone.
const QStringList textosTamanho = {
    QStringLiteral("Total de arquivos maior que o tamanho máximo permitido (80 MB)"),
    QStringLiteral("Arquivo de Petição maior que o tamanho máximo permitido (30 MB)"),
    QStringLiteral("Arquivo de Petição com página de tamanho maior que o permitido (300 KB)"),
    QStringLiteral("Arquivo de CDA maior que o tamanho máximo permitido (30 MB)"),
    QStringLiteral("Arquivo de CDA com página de tamanho maior que o permitido (300 KB)"),
};

// Each code serves three ends: the suffix of an ID_CDA_ column of the profile, part of a table
// alias in TPerfilKit::Ler, and the key compared with the debt's D001 in LayoutCDA. A code added
// here therefore needs its column in KOLT_PETICIONA_PERFIS_INI.
const char *const modulosCDA[] = {"IPTU", "PONF", "WEXL", "ZOC", "DAV", "BLQ"};

// The default is given as text because it takes the place of the stored text before the
// conversion. A stored value that is not a whole number becomes 0, not the default.
int Config(int id, const char *padrao)
{
    return LerConfiguracao(id, QString::fromLatin1(padrao)).toInt();
}

// The program's error that ends a run whose item was refused.
void ConferirResultado(const TExecucaoLote &lote, const TResultadoLote &resultado)
{
    // The runs stop at their first refusal, so the first entry holds the reason. Throwing here
    // keeps the caller from reaching the audit and lot status that follow a finished run.
    if (resultado.Recusados > 0 && !lote.Recusas().isEmpty())
        throw EKoltErro(lote.Recusas().constFirst().Motivo);
}

} // namespace geracao_kit

using namespace geracao_kit;

// ---- Rendering

TdmGerarArquivosAjuizamento::TdmGerarArquivosAjuizamento()
    : FIdProcurador(IDProcuradorLogado())
{
}

// Renders for the attorney given instead of the one logged on; the id reaches the layouts as
// ID_PROCURADOR_LOGADO.
TdmGerarArquivosAjuizamento::TdmGerarArquivosAjuizamento(int idProcuradorLogado)
    : FIdProcurador(idProcuradorLogado)
{
}

// Opens the query for one id and hands the open dataset to the layout, which writes the PDF and
// its page data into the document. Both Peticao and CDA come through here and differ in their
// query and in what the id means.
TDocumentoKit TdmGerarArquivosAjuizamento::Renderizar(int layout, const QString &sql, int id)
{
    TConjuntoDados dados;
    dados.DefinirConexao(AliasPadrao);
    dados.DefinirSQL(sql);
    dados.DefinirParametro(QStringLiteral("ID"), id);
    dados.DefinirParametro(QStringLiteral("ID_PROCURADOR"), FIdProcurador);
    dados.Abrir();
    TDocumentoKit documento;
    QStringList parametros;
    RelToPDF(layout, dados, documento.Bytes, &parametros, &documento.Paginas);
    // An empty PDF would otherwise be stored in the kit as a document. As an EKoltErro it is
    // caught in GerarExecucao, which logs it and leaves that execution's kit unwritten.
    if (documento.Bytes.isEmpty())
        throw EKoltErro(QStringLiteral("O layout %1 não gerou documento.").arg(layout));
    return documento;
}

TDocumentoKit TdmGerarArquivosAjuizamento::Peticao(int layout, int execucao)
{
    return Renderizar(layout, sqlPeticao, execucao);
}

TDocumentoKit TdmGerarArquivosAjuizamento::CDA(int layout, int divida)
{
    return Renderizar(layout, sqlCDA, divida);
}

// ---- Profiles

QString TPerfilKit::Texto() const
{
    return QStringLiteral("%1 - %2").arg(IdPerfil).arg(Descricao);
}

QString TPerfilKit::Informacoes() const
{
    // The text has one line for the petition, then either the single certificate layout or a line
    // for each module that has one; modules without a layout are left out.
    QString texto = QStringLiteral("Layouts do perfil: \n\nLayout de Petição: %1 - %2").arg(IdPeticao).arg(DescricaoPeticao);
    if (CDAUnico)
        return texto + QStringLiteral("\nLayout de CDA (Único): %1 - %2").arg(IdCDA).arg(DescricaoCDA);
    for (const char *modulo : modulosCDA) {
        const auto layout = CDAModulo.value(QString::fromLatin1(modulo));
        if (layout.first > 0)
            texto += QStringLiteral("\nLayout de CDA (%1): %2 - %3").arg(QString::fromLatin1(modulo)).arg(layout.first).arg(layout.second);
    }
    return texto;
}

// Returns 0 when there is no layout: value() on a missing module gives a zeroed pair, and a single
// layout never chosen is read as 0. GerarExecucao treats 0 or less as an error. The module is
// trimmed because it may come padded from the database.
int TPerfilKit::LayoutCDA(const QString &modulo) const
{
    if (CDAUnico)
        return IdCDA;
    return CDAModulo.value(modulo.trimmed()).first;
}

// Gives nullopt for an id of 0 or less, without a query, and for a profile not found. A profile
// that has no settings row is still returned, with its layouts at 0, because the settings are
// joined from the left.
std::optional<TPerfilKit> TPerfilKit::Ler(int idPerfil)
{
    if (idPerfil <= 0)
        return std::nullopt;
    QString sql = QStringLiteral("select P.ID_PERFIL, P.DS_PERFIL, I.CDA_UNICO, I.ID_PETICAO, RP.DESCRICAO, I.ID_CDA, RC.DESCRICAO");
    QString juncoes;
    // Adds two columns and one join per module. arg() replaces every %1, so ZOC yields ",
    // I.ID_CDA_ZOC, RZOC.DESCRICAO" and a join under the alias RZOC. Only the fixed codes of
    // modulosCDA enter the SQL text; the profile id is bound.
    for (const char *modulo : modulosCDA) {
        const QString m = QString::fromLatin1(modulo);
        sql += QStringLiteral(", I.ID_CDA_%1, R%1.DESCRICAO").arg(m);
        juncoes += QStringLiteral(" left join UVE_RELATORIOS_ESPECIFICOS R%1 on (R%1.REFERENCIAL = I.ID_CDA_%1)").arg(m);
    }
    sql += QStringLiteral(" from KOLT_PETICIONA_PERFIS P left join KOLT_PETICIONA_PERFIS_INI I on (I.ID_PERFIL = P.ID_PERFIL)"
                          " left join UVE_RELATORIOS_ESPECIFICOS RP on (RP.REFERENCIAL = I.ID_PETICAO)"
                          " left join UVE_RELATORIOS_ESPECIFICOS RC on (RC.REFERENCIAL = I.ID_CDA)")
           + juncoes + QStringLiteral(" where P.ID_PERFIL = :ID");
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("ID"), idPerfil);
    consulta.Executar();
    if (!consulta.Proximo())
        return std::nullopt;
    TPerfilKit perfil;
    perfil.IdPerfil = consulta.Valor(0).toInt();
    perfil.Descricao = consulta.Valor(1).toString().trimmed();
    perfil.CDAUnico = consulta.Valor(2).toInt() == 1;
    perfil.IdPeticao = consulta.Valor(3).toInt();
    perfil.DescricaoPeticao = consulta.Valor(4).toString().trimmed();
    perfil.IdCDA = consulta.Valor(5).toInt();
    perfil.DescricaoCDA = consulta.Valor(6).toString().trimmed();
    // The module pairs start after the seven fixed columns (0 to 6): IPTU is at 7 and 8, PONF at 9
    // and 10, BLQ at 17 and 18. This loop must follow the same array in the same order as the one
    // that built the SQL.
    int coluna = 7;
    for (const char *modulo : modulosCDA) {
        const int layout = consulta.Valor(coluna).toInt();
        if (layout > 0)
            perfil.CDAModulo.insert(QString::fromLatin1(modulo), {layout, consulta.Valor(coluna + 1).toString().trimmed()});
        // Advances even when the module has no layout, or the modules after it would read their
        // neighbour's columns.
        coluna += 2;
    }
    return perfil;
}

// ---- Generation

struct TGeracaoArquivosAjuizamento::TExecucaoKit
{
    // 0 when the execution has no pending kit in the lot, since the null of the left join converts
    // to 0.
    int IdPeticionamento = 0;
    int IdExecucao = 0;
    double ValorAjuizado = 0;
    // Empty when there is no pending kit, which 0 could not express because 0 means ready to send.
    // Comparing an empty optional with a number is false, so such an execution passes the checks
    // on 1 and 4 and is generated.
    std::optional<int> StEnvio;
    bool TemXML = false;
    int StExecucao = 0;
    // The reason kept from the last attempt. It decides whether a kit at 4 may be generated again
    // and whether AtualizarSituacao may release one at 2.
    QString LogRetorno;
};

struct TGeracaoArquivosAjuizamento::TLote
{
    int Id = 0;
    QString Descricao;
};

TGeracaoArquivosAjuizamento::TGeracaoArquivosAjuizamento(IRenderizadorKit &renderizador, TModeloLogKit &log,
                                                         IControleProgresso *progressoLotes,
                                                         IControleProgresso *progressoExecucoes)
    : FRenderizador(renderizador)
    , FLog(log)
    , FProgressoLotes(progressoLotes)
    , FProgressoExecucoes(progressoExecucoes)
{
}

TGeracaoArquivosAjuizamento::~TGeracaoArquivosAjuizamento() = default;

// Fills the part of the model that is the same for the whole run: court, codes and the filing
// body. It runs once per Gerar, before any execution, so a configuration changed meanwhile takes
// effect in the next run.
void TGeracaoArquivosAjuizamento::ConfigurarModelo(TTJSPProcesso &processo)
{
    cepDefault = LerConfiguracao(13, QString());
    // Any state other than SP is handled as RJ. The choice has wide effects: RJ certificates carry
    // no PDF, RJ fills the legal basis instead of the subjects, and RJ can retry postal code
    // errors.
    processo.TJ = Info.Cliente.Estado == QStringLiteral("SP") ? tjSP : tjRJ;
    processo.Foro = Config(1, "707");
    processo.Competencia = Config(2, "64");
    processo.Classe = Config(4, "1116");
    processo.AssuntoPrincipal = LerConfiguracao(5, QStringLiteral("6017"));
    TTJSPPessoa &orgao = processo.Orgao;
    orgao.setNome(LerConfiguracao(6, QString()));
    orgao.setTipoPessoa(QStringLiteral("Juridica"));
    orgao.setLogradouro(LerConfiguracao(7, QString()));
    orgao.setNumero(LerConfiguracao(8, QString()));
    orgao.setComplemento(LerConfiguracao(9, QString()));
    orgao.setBairro(LerConfiguracao(10, QString()));
    orgao.setMunicipio(LerConfiguracao(11, QString()));
    orgao.setUF(LerConfiguracao(12, QString()));
    orgao.setCep(LerConfiguracao(13, QString()));
    orgao.setCNPJ(LerConfiguracao(14, QString()));
}

TGeracaoArquivosAjuizamento::TLote TGeracaoArquivosAjuizamento::LerLote(int lote) const
{
    TLote lido;
    lido.Id = lote;
    lido.Descricao = ValorUnicoSQL(AliasPadrao, QStringLiteral("select DESCRICAO from ZEQ_LOTE where ID_LOTE = :L"),
                                   {{QStringLiteral("L"), lote}})
                         .toString()
                         .trimmed();
    return lido;
}

QList<TGeracaoArquivosAjuizamento::TExecucaoKit> TGeracaoArquivosAjuizamento::LerExecucoes(int lote) const
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sqlExecucoes);
    consulta.Vincular(QStringLiteral("ID_LOTE"), lote);
    consulta.Executar();
    QList<TExecucaoKit> execucoes;
    while (consulta.Proximo()) {
        TExecucaoKit e;
        e.IdPeticionamento = consulta.Valor(0).toInt();
        e.IdExecucao = consulta.Valor(1).toInt();
        e.ValorAjuizado = consulta.Valor(2).toDouble();
        if (!consulta.Valor(3).isNull())
            e.StEnvio = consulta.Valor(3).toInt();
        e.TemXML = consulta.Valor(4).toInt() == 1;
        e.StExecucao = consulta.Valor(5).toInt();
        e.LogRetorno = consulta.Valor(6).toString();
        execucoes.append(e);
    }
    return execucoes;
}

// Puts back to 0 one execution of the lot, the one with the lowest id among the pending kits
// stopped at 4 with the postal code error. With such errors on executions 12 and 15, this call
// releases 12 and leaves 15 at 4. The search and the update share one unit.
void TGeracaoArquivosAjuizamento::ReiniciarErroCEP(int lote)
{
    TTransacao unidade(AliasPadrao);
    // min() returns a row even when nothing matches, with null in it, hence the null test before
    // the update. The '%' is added after the escaping so that it stays a wildcard while the prefix
    // is matched literally.
    const QVariant execucao = ValorUnicoSQL(
        AliasPadrao,
        QStringLiteral("select min(P.ID_EXECUCAO) from KOLT_PETICIONAMENTO P join KOLT_EXECUCAO E on (E.ID_EXECUCAO = P.ID_EXECUCAO) "
                       "where E.ID_LOTE = :L and coalesce(P.ST_PETICIONAMENTO, 0) = 0 and P.ST_ENVIO = 4 "
                       "and P.LOG_RETORNO like :PREFIXO"),
        {{QStringLiteral("L"), lote}, {QStringLiteral("PREFIXO"), EscaparLike(PrefixoErroCEP) + QLatin1Char('%')}});
    if (!execucao.isNull())
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_PETICIONAMENTO set ST_ENVIO = 0 where coalesce(ST_PETICIONAMENTO, 0) = 0 "
                                   "and ID_EXECUCAO = :ID_EXECUCAO"),
                    {{QStringLiteral("ID_EXECUCAO"), execucao}});
    unidade.Confirmar();
}

// Walks the list's lots in their order and generates the marked ones; a marked lot absent from the
// list is not run. Returns false when some lot had an execution that could not be generated,
// though the other lots still ran. An exception ends the run at once, and lots finished before it
// stay stored.
bool TGeracaoArquivosAjuizamento::Gerar(const QList<int> &lotesMarcados, const QList<int> &lotesDaLista,
                                        const TOpcoesGeracaoKit &opcoes)
{
    FLog.Limpar();
    FProcesso = std::make_unique<TTJSPProcesso>();
    ConfigurarModelo(*FProcesso);
    // Read once for the run, so its kits are stored consistently: GerarExecucao saves them at 3
    // (waiting for signature) with "S" and at 0 otherwise.
    FAssinarCDA = LerConfiguracao(36, QStringLiteral("N")) == QStringLiteral("S");
    FEnderecoParte = TParametrosLoteExecucao::Ler().EnderecoParte;
    if (opcoes.AtualizarEnderecos)
        TConsultaPartes::Preparar();
    bool sucesso = true;
    if (FProgressoLotes)
        FProgressoLotes->InitProgress(int(lotesMarcados.size()), QStringLiteral("Lote"), false);
    for (int lote : lotesDaLista) {
        // Comes before the test of the mark, so unmarked lots in the list are reset too. It also
        // comes before GerarLote reads the executions, which then sees the released one at 0.
        if (FProcesso->TJ == tjRJ)
            ReiniciarErroCEP(lote);
        if (!lotesMarcados.contains(lote))
            continue;
        if (!GerarLote(LerLote(lote), opcoes))
            sucesso = false;
        if (FProgressoLotes)
            FProgressoLotes->UpdateProgress();
    }
    if (FProgressoLotes)
        FProgressoLotes->EndProgress();
    // Frees the model and the PDFs it holds. The filling methods dereference FProcesso, so they
    // can only run between its creation above and this line.
    FProcesso.reset();
    return sucesso;
}

// Generates one lot, then audits it and, if no execution failed, sets its STATUS to 2 in a
// separate unit. Skipped executions that return true, such as those already sent, do not hold the
// lot back, and a lot without executions counts as a success.
bool TGeracaoArquivosAjuizamento::GerarLote(const TLote &lote, const TOpcoesGeracaoKit &opcoes)
{
    // Read once, before the first unit. When a chunk is undone and run again, its executions are
    // judged by these same values.
    const QList<TExecucaoKit> execucoes = LerExecucoes(lote.Id);
    bool sucessoLote = true;
    TExecucaoLote execucao(AliasPadrao, FProgressoExecucoes);
    // A refusal stops the lot; ConferirResultado then turns it into an exception. An execution for
    // which GerarExecucao returns false is not a refusal: the run goes on and only the lot's
    // success is lost.
    execucao.PararNaPrimeiraRecusa(true);
    // Executions in chunks, each chunk one unit: a failure undoes its chunk
    // and runs it again one execution at a time up to the failing one, so
    // the kits stored before it stay. What an execution tells the log
    // waits for its unit's commit.
    execucao.ConfirmarACada(ExecucoesPorConfirmacao);
    const TResultadoLote resultado = execucao.Executar(
        int(execucoes.size()), QStringLiteral("Gerando arquivos"),
        [&](int i) { return QString::number(execucoes.at(i).IdExecucao); },
        [&](int i) {
            // Opened without a savepoint: it joins the chunk's unit, and what is registered on it
            // waits for that unit's commit. If the fourth execution of a chunk throws, the first
            // three are undone with it, then run again one by one and logged once.
            TTransacao unidade(AliasPadrao, TTransacao::TAninhamento::SemPontoSalvamento);
            FUnidadeExecucao = &unidade;
            // FUnidadeExecucao points to a local variable, so it has to be cleared on every way
            // out, exceptions included; otherwise Registrar would use a unit that no longer
            // exists.
            const auto fim = qScopeGuard([this] { FUnidadeExecucao = nullptr; });
            if (!GerarExecucao(execucoes.at(i), opcoes, lote.Id))
                unidade.AposConfirmar([&sucessoLote] { sucessoLote = false; });
            // Also reached when GerarExecucao returned false, because a kit refused for size has
            // been written with its reason and that row must be kept.
            unidade.Confirmar();
        });
    ConferirResultado(execucao, resultado);
    TTransacao unidade(AliasPadrao);
    AuditarNoPrograma(QStringLiteral("Gerou arquivos para ajuizamento eletrônico do lote %1 - %2").arg(lote.Id).arg(lote.Descricao));
    if (sucessoLote)
        ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE set STATUS = 2 where ID_LOTE = :ID_LOTE"),
                    {{QStringLiteral("ID_LOTE"), lote.Id}});
    unidade.Confirmar();
    return sucessoLote;
}

// Produces and stores one kit. The early exits come first and write nothing to the database. True
// means generated or rightly skipped; false keeps the lot from reaching status 2. Then the order
// is: render, update addresses, read parties and subjects, build the XML, check sizes, store. The
// model must be free of the previous execution's data before the XML is built.
bool TGeracaoArquivosAjuizamento::GerarExecucao(const TExecucaoKit &execucao, const TOpcoesGeracaoKit &opcoes, int lote)
{
    const int id = execucao.IdExecucao;
    // A kit at 4 is normally left alone, since the court may have received it. The postal code
    // error at RJ is the exception and lets the kit be generated again.
    const bool erroCEP = execucao.StEnvio == 4 && FProcesso->TJ == tjRJ && execucao.LogRetorno.startsWith(PrefixoErroCEP);
    if (execucao.StEnvio == 1) {
        Registrar(id, QStringLiteral("Execução já enviada ao tribunal."), 0);
        return true;
    }
    // Returns true although the line is logged with status 1: the kit's fate at the court is
    // unknown, and generating it again could lead to filing the same execution twice.
    if (execucao.StEnvio == 4 && !erroCEP) {
        Registrar(id, QStringLiteral("Não é possível verificar se a execução está ajuizada - Consultar TJ."), 1);
        return true;
    }
    if (execucao.StExecucao != 2) {
        Registrar(id, QStringLiteral("Execução não se encontra mais aguardando ajuizamento. Sua situação atual é \"%1\"")
                               .arg(TLotesKit::TextoStatusExecucao(execucao.StExecucao)),
                       1);
        return false;
    }
    // Looks at the stored XML and not at the kit's status, so with this option a kit refused for
    // size, which keeps its XML, is skipped as well.
    if (opcoes.SomenteNaoGerados && execucao.TemXML) {
        Registrar(id, QStringLiteral("Arquivos já gerados para essa execução."), 0);
        return true;
    }

    TTJSPProcesso &processo = *FProcesso;
    const bool rj = processo.TJ == tjRJ;
    processo.ValorCausa = RoundDec(execucao.ValorAjuizado, 2);
    // The documents first: a layout that fails leaves the execution as it was.
    TConsulta dividas(AliasPadrao);
    dividas.Preparar(sqlDividas);
    dividas.Vincular(QStringLiteral("ID_EXECUCAO"), id);
    dividas.Executar();
    // The model is shared by the run; without this the certificates of the previous execution
    // would be filed with this one.
    processo.CDAS.Clear();
    QList<TDocumentoKit> documentosCDA;
    TDocumentoKit peticao;
    try {
        peticao = FRenderizador.Peticao(opcoes.Perfil.IdPeticao, id);
        while (dividas.Proximo()) {
            const int divida = dividas.Valor(0).toInt();
            const QString modulo = dividas.Valor(1).toString().trimmed();
            // The certificate number is D017 followed by a four-digit year from D028, or by the
            // current year when D028 gives no digits. With D017 "123" and D028 "2019" it is
            // "1232019". The result is cut to 50 characters.
            const QString ano = Digitos(dividas.Valor(6).toString()).trimmed().left(4);
            const QString numero = (dividas.Valor(5).toString().trimmed()
                                    + (ano.isEmpty() ? QString::number(QDate::currentDate().year()) : ano))
                                       .left(50);
            const QDate data = dividas.Valor(2).toDate();
            const double valor = dividas.Valor(3).toDouble();
            const QDate atualizacao = dividas.Valor(7).toDate();
            const double atualizado = dividas.Valor(4).toDouble();
            const qint16 anoBase = qint16(dividas.Valor(8).toString().trimmed().toInt());
            TTJSPCDA *cda = nullptr;
            // RJ receives the certificate's data without a PDF, so the profile's certificate
            // layouts are not consulted and documentosCDA stays empty. For SP the file is named
            // CDA plus the debt id, and AssinarCDAs later finds the files to sign by the "CDA" in
            // their names.
            if (rj) {
                cda = &processo.CDAS.Add(std::make_unique<TTJSPCDA>(numero, data, valor, atualizacao, atualizado, anoBase));
            } else {
                const int layout = opcoes.Perfil.LayoutCDA(modulo);
                if (layout <= 0)
                    throw EKoltErro(QStringLiteral("O perfil não tem layout de CDA para o módulo %1.").arg(modulo));
                TDocumentoKit documento = FRenderizador.CDA(layout, divida);
                cda = &processo.CDAS.Add(std::make_unique<TTJSPCDA>(numero, data, valor, atualizacao, atualizado, anoBase,
                                                                     QStringLiteral("CDA%1.pdf").arg(divida), documento.Bytes));
                // Moved only after its bytes went to the model in the line above. The list keeps
                // the page data that the size check needs.
                documentosCDA.append(std::move(documento));
            }
            cda->Termos.Add(std::make_unique<TTJSPTermo>(true, numero, data, RoundDec(dividas.Valor(9).toDouble(), 2)));
        }
    } catch (const EBancoDados &) {
        // Database errors must leave this method so that the unit is not committed. This handler
        // has to stay ahead of the one for EKoltErro, which turns an error into a log line and
        // goes on.
        throw;
    } catch (const EKoltErro &erro) {
        // A layout that is missing or gives no document ends here. No kit has been written yet, so
        // the one stored earlier, if any, stays as it was.
        Registrar(id, erro.Mensagem(), 1);
        return false;
    }

    // Has to come before PreencherPartes, which reads the addresses back from the table; in the
    // other order the XML would carry the old ones.
    if (opcoes.AtualizarEnderecos)
        AtualizarEnderecos(id);
    PreencherPartes(id);
    processo.OutrosAssuntos.clear();
    if (rj)
        PreencherBaseLegal(id);
    else
        PreencherAssuntos(id);
    // The model is complete from here on. GerarXML must follow the last change to it, because the
    // size check and Gravar take the archive and the XML as they stand after this call.
    processo.AdicionaPeticao(QStringLiteral("Peticao%1.pdf").arg(id), peticao.Bytes);
    processo.GerarXML();

    const std::optional<QString> falha =
        TTamanhoKit::Conferir(TTamanhoKit::TamanhoEntradas(processo.Zip()->Salvar()), peticao, documentosCDA, rj);
    // The refused kit is stored all the same, at 2 and with the reason in LOG_RETORNO.
    // AtualizarSituacao compares that text with textosTamanho and does not release a kit whose
    // text is there.
    if (falha) {
        Registrar(id, *falha, 1);
        Gravar(execucao, lote, opcoes.Perfil.IdPeticao, 2, *falha);
        return false;
    }
    Registrar(id, QStringLiteral("Execução salva com sucesso"), 0);
    // With signing configured the kit waits at 3 until AssinarCDAs has signed its certificates;
    // otherwise it is ready at 0. The empty text clears the reason left by an earlier attempt.
    Gravar(execucao, lote, opcoes.Perfil.IdPeticao, FAssinarCDA ? 3 : 0, QString());
    return true;
}

// Inside an execution's unit the line is held until the commit, so a chunk that is undone and run
// again does not log twice. Outside one it is written at once.
void TGeracaoArquivosAjuizamento::Registrar(int execucao, const QString &texto, int status)
{
    if (!FUnidadeExecucao) {
        FLog.Adicionar(execucao, texto, status);
        return;
    }
    // Captures by value: the callback may run when GerarExecucao has returned and its texts are
    // gone.
    FUnidadeExecucao->AposConfirmar([this, execucao, texto, status] { FLog.Adicionar(execucao, texto, status); });
}

void TGeracaoArquivosAjuizamento::AtualizarEnderecos(int execucao)
{
    // The addresses the pre-filing gives the parties of the execution's
    // first debt, for the parties the execution has.
    TConsulta primeira(AliasPadrao);
    // "+ 0": the least key is found by the filter's index, not by a walk of the primary key.
    primeira.Preparar(QStringLiteral("select min(D000 + 0) from KOLT_LDIVIDA where ID_EXECUCAO = :E"));
    primeira.Vincular(QStringLiteral("E"), execucao);
    const QVariant divida = primeira.ValorUnico();
    // An execution without debts gives null from min() and keeps its addresses.
    if (divida.isNull())
        return;
    const QList<TPessoaParte> partes =
        TConsultaPartes::Ler(divida.toInt(), 0, 0, QDate::currentDate(), FEnderecoParte);
    TConsulta gravar(AliasPadrao);
    // Prepared once and run for each party. The pre-filing may return people who are not parties
    // of this execution; their update matches no row and changes nothing.
    gravar.Preparar(QStringLiteral("update KOLT_PARTES_PROCESSO set DS_LOGRADOURO = :DS_LOGRADOURO, NR_ENDERECO = :NR_ENDERECO, "
                                   "COMPLEMENTO = :COMPLEMENTO, BAIRRO = :BAIRRO, DS_MUNICIPIO = :DS_MUNICIPIO, UF = :UF, CEP = :CEP "
                                   "where ID_EXECUCAO = :ID_EXECUCAO and ID_PESSOA = :ID_PESSOA"));
    for (const TPessoaParte &parte : partes) {
        // The texts are cut to fixed lengths before binding, so a long street name is shortened to
        // 100 characters instead of being sent whole.
        gravar.Vincular(QStringLiteral("DS_LOGRADOURO"), TextoOuNulo(parte.DsLogradouro.left(100)));
        gravar.Vincular(QStringLiteral("NR_ENDERECO"), TextoOuNulo(parte.NrEndereco.left(10)));
        gravar.Vincular(QStringLiteral("COMPLEMENTO"), TextoOuNulo(parte.Complemento.left(60)));
        gravar.Vincular(QStringLiteral("BAIRRO"), TextoOuNulo(parte.Bairro.left(60)));
        gravar.Vincular(QStringLiteral("DS_MUNICIPIO"), TextoOuNulo(parte.DsMunicipio.left(60)));
        gravar.Vincular(QStringLiteral("UF"), TextoOuNulo(parte.Uf.left(2)));
        gravar.Vincular(QStringLiteral("CEP"), TextoOuNulo(parte.Cep.left(9)));
        gravar.Vincular(QStringLiteral("ID_EXECUCAO"), execucao);
        gravar.Vincular(QStringLiteral("ID_PESSOA"), parte.IdPessoa);
        gravar.Executar();
    }
}

// Loads the execution's parties into the model in the order of sqlPartes, then writes the same
// order to ID_PARTE, so the numbers in the table correspond to the positions in the XML.
void TGeracaoArquivosAjuizamento::PreencherPartes(int execucao)
{
    TTJSPProcesso &processo = *FProcesso;
    processo.Executados.Clear();
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sqlPartes);
    consulta.Vincular(QStringLiteral("ID_EXECUCAO"), execucao);
    consulta.Executar();
    QList<int> pessoas;
    while (consulta.Proximo()) {
        const auto texto = [&](int coluna) { return consulta.Valor(coluna).toString().trimmed(); };
        const QString numero = texto(2);
        // A null CPF or CNPJ is passed as empty text instead of going through the mask.
        const QString cpf = consulta.Valor(11).isNull() ? QString() : FormatStr(texto(11), QStringLiteral("999.999.999-99"));
        const QString cnpj = consulta.Valor(12).isNull() ? QString() : FormatStr(texto(12), QStringLiteral("99.999.999/9999-99"));
        // The query already turns a null house number into '1', so the "0" here is for a number
        // stored as blank text. The arguments are told apart by position alone; check the
        // constructor before reordering them.
        processo.Executados.Add(std::make_unique<TTJSPPessoa>(texto(9), texto(13), texto(10), texto(1),
                                                              numero.isEmpty() ? QStringLiteral("0") : numero, texto(3),
                                                              texto(4), texto(5), texto(6), Digitos(texto(7)).trimmed(),
                                                              cnpj, cpf));
        pessoas.append(consulta.Valor(0).toInt());
    }
    // The k-th party is number k + 1. Two passes: the key is (execution,
    // party), and numbering row by row would meet a number still held.
    TConsulta numerar(AliasPadrao);
    numerar.Preparar(QStringLiteral("update KOLT_PARTES_PROCESSO set ID_PARTE = :ID_PARTE "
                                    "where ID_EXECUCAO = :ID_EXECUCAO and ID_PESSOA = :ID_PESSOA"));
    // The numbers start at 2. Three parties get -2, -3 and -4 in this pass, and the update after
    // it flips them to 2, 3 and 4. Negative values cannot meet the positive ones still held by
    // parties not yet reached.
    for (int k = 0; k < pessoas.size(); ++k) {
        numerar.Vincular(QStringLiteral("ID_PARTE"), -(k + 2));
        numerar.Vincular(QStringLiteral("ID_EXECUCAO"), execucao);
        numerar.Vincular(QStringLiteral("ID_PESSOA"), pessoas.at(k));
        numerar.Executar();
    }
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_PARTES_PROCESSO set ID_PARTE = -ID_PARTE where ID_EXECUCAO = :E and ID_PARTE < 0"),
                {{QStringLiteral("E"), execucao}});
}

// The first subject found becomes the main one and the rest go to OutrosAssuntos without repeats.
// For rows A (total 900), B (500) and A (200) the main subject is A and the list holds just B. The
// caller empties OutrosAssuntos beforehand.
void TGeracaoArquivosAjuizamento::PreencherAssuntos(int execucao)
{
    TTJSPProcesso &processo = *FProcesso;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sqlAssuntos);
    consulta.Vincular(QStringLiteral("ID_EXECUCAO"), execucao);
    consulta.Executar();
    bool primeiro = true;
    while (consulta.Proximo()) {
        // A tribute without a subject of its own and no configured one
        // keeps the configured default.
        if (consulta.Valor(0).isNull())
            continue;
        const QString assunto = consulta.Valor(0).toString().trimmed();
        if (primeiro) {
            processo.AssuntoPrincipal = assunto;
            primeiro = false;
        } else if (assunto != processo.AssuntoPrincipal && !processo.OutrosAssuntos.contains(assunto)) {
            processo.OutrosAssuntos.append(assunto);
        }
    }
}

// Joins the distinct law references of the debts' tributes into one text, using the list aggregate
// of the database in use.
void TGeracaoArquivosAjuizamento::PreencherBaseLegal(int execucao)
{
    const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select %1 from KOLT_LDIVIDA GL left join ZEQ_TRIBUTOS_LEIS TTL on (GL.D020 = TTL.TRIBUTO) "
                                     "where GL.ID_EXECUCAO = :ID_EXECUCAO")
                          .arg(dialeto.AgregaLista(QStringLiteral("distinct TTL.REFERENCIA"), QString())));
    consulta.Vincular(QStringLiteral("ID_EXECUCAO"), execucao);
    const QString base = consulta.ValorUnico().toString();
    // Debts without any reference give null or blank text; the model then gets "." so that the
    // field is not empty.
    FProcesso->BaseLegal = base.trimmed().isEmpty() ? QStringLiteral(".") : base;
}

// Stores the model's current XML and archive as the execution's pending kit, updating the row if
// the lot has one and inserting it otherwise. It opens no unit of its own and relies on the one
// opened in GerarLote.
void TGeracaoArquivosAjuizamento::Gravar(const TExecucaoKit &execucao, int lote, int layout, int stEnvio, const QString &log)
{
    TTJSPProcesso &processo = *FProcesso;
    const QByteArray zip = processo.Zip()->Salvar();
    // Looks for the same row that sqlExecucoes joins: this execution, this lot, ST_PETICIONAMENTO
    // 0. Kits with another ST_PETICIONAMENTO are not touched, and a new row is inserted beside
    // them.
    const QVariant existente = ValorUnicoSQL(
        AliasPadrao,
        QStringLiteral("select ID_PETICIONAMENTO from KOLT_PETICIONAMENTO where ID_EXECUCAO = :E and ID_LOTE = :L "
                       "and ST_PETICIONAMENTO = 0"),
        {{QStringLiteral("E"), execucao.IdExecucao}, {QStringLiteral("L"), lote}});
    // The values common to both statements. An empty log is stored as null, which also erases the
    // reason of a previous refusal.
    const TValoresSQL valores = {{QStringLiteral("XML"), processo.XML()},
                                 {QStringLiteral("ZIP"), zip},
                                 {QStringLiteral("ST"), stEnvio},
                                 {QStringLiteral("LOG"), TextoOuNulo(log)},
                                 {QStringLiteral("LAYOUT"), layout}};
    if (!existente.isNull() && existente.toInt() > 0) {
        TValoresSQL comChave = valores;
        comChave.append({QStringLiteral("ID"), existente.toInt()});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_PETICIONAMENTO set XML_ENVIO = :XML, ZIP_ENVIO = :ZIP, ST_ENVIO = :ST, "
                                   "LOG_RETORNO = :LOG, ID_LAYOUT_PETICAO = :LAYOUT where ID_PETICIONAMENTO = :ID"),
                    comChave);
        return;
    }
    TValoresSQL novo = valores;
    // The key is taken from the generator only on this path, so regenerating an existing kit keeps
    // its id.
    novo.append({QStringLiteral("ID"), getGeneratorValor(QStringLiteral("KOLT_PETICIONAMENTO_G01"), 1)});
    novo.append({QStringLiteral("L"), lote});
    novo.append({QStringLiteral("E"), execucao.IdExecucao});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_LOTE, ID_EXECUCAO, XML_ENVIO, ZIP_ENVIO, "
                               "ST_ENVIO, ST_PETICIONAMENTO, LOG_RETORNO, ID_LAYOUT_PETICAO) "
                               "values (:ID, :L, :E, :XML, :ZIP, :ST, 0, :LOG, :LAYOUT)"),
                novo);
}

// ---- Status-only run

void TGeracaoArquivosAjuizamento::AtualizarSituacao(const QList<int> &lotes)
{
    FLog.Limpar();
    for (int idLote : lotes) {
        const TLote lote = LerLote(idLote);
        QList<TExecucaoKit> execucoes;
        // Picks kits at 2 whose execution still waits for filing and whose reason is not one of
        // the size texts. A kit too large would be just as large if released, so it has to be
        // generated again.
        for (const TExecucaoKit &e : LerExecucoes(idLote))
            if (e.StEnvio == 2 && e.StExecucao == 2 && !textosTamanho.contains(e.LogRetorno))
                execucoes.append(e);
        TExecucaoLote execucao(AliasPadrao, FProgressoExecucoes);
        execucao.PararNaPrimeiraRecusa(true);
        const TResultadoLote resultado = execucao.Executar(
            int(execucoes.size()), QStringLiteral("Atualizando situação"),
            [&](int i) { return QString::number(execucoes.at(i).IdExecucao); },
            [&](int i) {
                // Only the status and the reason change; the stored XML and archive are sent as
                // they are.
                ExecutarSQL(AliasPadrao,
                            QStringLiteral("update KOLT_PETICIONAMENTO set ST_ENVIO = 0, LOG_RETORNO = null "
                                           "where ID_PETICIONAMENTO = :ID"),
                            {{QStringLiteral("ID"), execucoes.at(i).IdPeticionamento}});
                FLog.Adicionar(execucoes.at(i).IdExecucao, QStringLiteral("Situação atualizada"), 0);
            });
        ConferirResultado(execucao, resultado);
        // A lot with nothing to release leaves no audit entry.
        if (!execucoes.isEmpty())
            AuditarNoPrograma(QStringLiteral("Atualizou situação do lote %1 - %2").arg(lote.Id).arg(lote.Descricao));
    }
}

// ---- Signing run

void TGeracaoArquivosAjuizamento::AssinarCDAs(const QList<int> &lotes, TTJWebService &cliente)
{
    FLog.Limpar();
    // One signer, with the client's certificate, serves all the lots of the run.
    TAssinaturaPDF assinatura(cliente.GetSignatureCDACert());
    for (int idLote : lotes) {
        const TLote lote = LerLote(idLote);
        QList<TExecucaoKit> execucoes;
        // Takes kits waiting for signature and also those already at 0. Executions without a kit
        // are left out by the id test, and kits sent, refused or in process by the status.
        for (const TExecucaoKit &e : LerExecucoes(idLote))
            if (e.IdPeticionamento > 0 && (e.StEnvio == 0 || e.StEnvio == 3))
                execucoes.append(e);
        TExecucaoLote execucao(AliasPadrao, FProgressoExecucoes);
        execucao.PararNaPrimeiraRecusa(true);
        const TResultadoLote resultado = execucao.Executar(
            int(execucoes.size()), QStringLiteral("Assinando arquivos do kit"),
            [&](int i) { return QString::number(execucoes.at(i).IdExecucao); },
            [&](int i) {
                const TExecucaoKit &e = execucoes.at(i);
                TZipArquivo zip(ValorUnicoSQL(AliasPadrao,
                                              QStringLiteral("select ZIP_ENVIO from KOLT_PETICIONAMENTO where ID_PETICIONAMENTO = :ID"),
                                              {{QStringLiteral("ID"), e.IdPeticionamento}})
                                    .toByteArray());
                // Parallel lists: entradas[k] is the position in the archive of the file in
                // pdfs[k]. For Peticao, CDA1 (already signed) and CDA2, entradas is [2] and pdfs
                // holds CDA2 alone.
                QList<int> entradas;
                QList<QByteArray> pdfs;
                for (int n = 0; n < zip.Count(); ++n) {
                    if (!zip.Nome(n).contains(QStringLiteral("CDA")))
                        continue;
                    const QByteArray conteudo = zip.Conteudo(n);
                    // "/adbe" begins the signature format names used in PDFs, such as
                    // /adbe.pkcs7.detached. Finding it marks the certificate as signed, so running
                    // this again does not sign it twice.
                    if (conteudo.contains("/adbe")) {
                        FLog.Adicionar(e.IdExecucao, QStringLiteral("CDA já assinada anteriormente."), 0, zip.Nome(n));
                        continue;
                    }
                    entradas.append(n);
                    pdfs.append(conteudo);
                }
                // The signer replaces the contents of pdfs in place and returns one result per
                // file; the signed bytes are taken from pdfs below. With nothing to sign it is not
                // called, todas stays true and the kit goes to 0.
                const QList<bool> assinadas = pdfs.isEmpty() ? QList<bool>() : assinatura.AssinarPDFs(pdfs);
                bool todas = true;
                for (int k = 0; k < entradas.size(); ++k) {
                    // value() gives false past the end of the list, so a file without a result
                    // counts as not signed.
                    const bool ok = assinadas.value(k);
                    todas = todas && ok;
                    FLog.Adicionar(e.IdExecucao, ok ? QStringLiteral("CDA assinada com sucesso.") : QStringLiteral("CDA não assinada."),
                                   ok ? 0 : 1, zip.Nome(entradas.at(k)));
                }
                // The archive written again in its order, the signed CDAs in place.
                TZipArquivo novo;
                for (int n = 0; n < zip.Count(); ++n) {
                    // -1 means the entry was not up for signing and is copied unchanged, as is a
                    // certificate whose signing failed. In the example above, n = 2 gives k = 0
                    // and takes the signed CDA2, while entries 0 and 1 are copied.
                    const int k = int(entradas.indexOf(n));
                    novo.Adicionar(zip.Nome(n), k >= 0 && assinadas.value(k) ? pdfs.at(k) : zip.Conteudo(n));
                }
                // A kit with a CDA left unsigned keeps waiting for the signature.
                ExecutarSQL(AliasPadrao,
                            QStringLiteral("update KOLT_PETICIONAMENTO set ZIP_ENVIO = :ZIP, ST_ENVIO = :ST, LOG_RETORNO = null "
                                           "where ID_PETICIONAMENTO = :ID"),
                            {{QStringLiteral("ZIP"), novo.Salvar()},
                             {QStringLiteral("ST"), todas ? 0 : 3},
                             {QStringLiteral("ID"), e.IdPeticionamento}});
            });
        // On a refusal this throws before the audit, and the lots after this one are not signed.
        ConferirResultado(execucao, resultado);
        AuditarNoPrograma(QStringLiteral("Assinou CDAs do lote %1 - %2").arg(lote.Id).arg(lote.Descricao));
    }
}
