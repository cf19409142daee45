/*
 * Lists filing lots with their executions, parties and sending errors, reads the documents of a
 * generated kit, and removes executions or archives lots. The Preparar methods set columns, SQL
 * and parameters on a data set owned by the caller. For a kit, LerKit brings the stored XML and
 * ZIP, Documentos reads the file names out of the XML, and ArquivoDoKit takes a named file out of
 * the ZIP. The methods that change lots do so in a transaction and record an audit entry.
 */
#include "ConsultaLotesAjuizamento.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "ListaChaves.h"
#include "LotesKit.h"
#include "Win1252.h"
#include "ZipArquivo.h"

#include <QDir>
#include <QStringList>

namespace consulta_lotes {

// The filing situation of a lot (as the kit windows compute it), -1 for an
// archived lot and none for a lot past status 3; its petition rows counted
// with their executions' parties and filed values; the open court costs of
// its executions.
const char *const sqlLotes =
    "select L.ID_LOTE, L.DESCRICAO as DS_LOTE, "
    "case when coalesce(L.ARQUIVADO, 0) = 1 then -1 "
    "when L.STATUS = 1 then 1 when L.STATUS = 3 then 6 when L.STATUS > 3 then null "
    "when coalesce(K.ENVIADOS, 0) > 0 and coalesce(K.PENDENTES, 0) > 0 then 3 "
    "when coalesce(K.ENVIADOS, 0) > 0 then 2 "
    "when coalesce(K.PENDENTES, 0) > 0 then 4 "
    "when coalesce(K.SEM_ASSINATURA, 0) > 0 then 7 else 5 end as ID_ST_LOTE, "
    "L.DT_ENCERRAMENTO as DT_CRIACAO, U.NOME_COMPLETO as DS_USUARIO, "
    "cast(coalesce(P.QTDE_PROCESSOS, 0) as integer) as QTDE_PROCESSOS, "
    "cast(coalesce(P.QTDE_PARTES, 0) as integer) as QTDE_PARTES_PROCESSO, "
    "coalesce(D.TOTAL, 0) as TOTAL_DESPESAS_JUDICIAIS, coalesce(P.TOTAL_AJUIZADO, 0) as TOTAL_VALOR_AJUIZADO "
    "from ZEQ_LOTE L "
    "left join (select GP.ID_LOTE, "
    "sum(case when GP.ST_ENVIO = 1 then 1 else 0 end) as ENVIADOS, "
    "sum(case when GP.ST_ENVIO in (2, 4) then 1 else 0 end) as PENDENTES, "
    "sum(case when GP.ST_ENVIO = 3 then 1 else 0 end) as SEM_ASSINATURA "
    "from KOLT_PETICIONAMENTO GP where coalesce(GP.ST_PETICIONAMENTO, 0) = 0 group by GP.ID_LOTE) K "
    "on (K.ID_LOTE = L.ID_LOTE) "
    "left join (select GP.ID_LOTE, count(*) as QTDE_PROCESSOS, sum(coalesce(PP.QTDE, 0)) as QTDE_PARTES, "
    "sum(coalesce(GE.VL_AJUIZADO, 0)) as TOTAL_AJUIZADO "
    "from KOLT_PETICIONAMENTO GP "
    "left join KOLT_EXECUCAO GE on (GE.ID_EXECUCAO = GP.ID_EXECUCAO) "
    "left join (select GPP.ID_EXECUCAO, count(*) as QTDE from KOLT_PARTES_PROCESSO GPP group by GPP.ID_EXECUCAO) PP "
    "on (PP.ID_EXECUCAO = GP.ID_EXECUCAO) "
    "group by GP.ID_LOTE) P on (P.ID_LOTE = L.ID_LOTE) "
    "left join (select GE.ID_LOTE, sum((case when M.POSSUI_VALOR = 'Q' then M.VALOR * T.VALOR "
    "when M.POSSUI_VALOR = 'A' then M.VALOR else T.VALOR end) * (1 - coalesce(T.FRACAO_PAGA, 0))) as TOTAL "
    "from KOLT_EXECUCAO_TRAMITACAO T "
    "join KOLT_EXECUCAO GE on (GE.ID_EXECUCAO = T.ID_EXECUCAO) "
    "join KOLT_MOTIVO_TRAMITACOES M on (M.ID_MOTIVO_TRAMITACAO = T.ID_MOTIVO_TRAMITACAO) "
    "where T.ID_TRAMITACAO > 0 and coalesce(M.POSSUI_VALOR, 'N') <> 'S' and coalesce(T.FRACAO_PAGA, 0) <> 1 "
    "group by GE.ID_LOTE) D on (D.ID_LOTE = L.ID_LOTE) "
    "left join UVE_USUARIOS U on (U.CODIGO_USUARIO = L.USUARIO_ABERTURA) "
    "where L.ID_LOTE > 0 and L.STATUS >= 1 and L.TIPO_EXECUCAO = '2' and L.MODULO = 'KOLT' "
    "and (coalesce(L.ARQUIVADO, 0) = 0 or L.ARQUIVADO = :I_ARQUIVADOS)";

// The attorney of the situational panel: lots with an execution of his.
const char *const sqlDoProcurador =
    " and exists (select 1 from KOLT_EXECUCAO EP where EP.ID_LOTE = L.ID_LOTE and EP.ID_PROCURADOR = :ID_PROCURADOR)";

// The executions of a lot, or the kits at status 4 of every lot, with the
// debtor, CDA number and inscription of one of their debts and the
// attorney of the kit, else of the execution.
const char *const sqlColunasExecucao =
    "select GE.ID_EXECUCAO, "
    "(select SP.NOME_RAZAO from KOLT_LDIVIDA GL join ROJ_PESSOA SP on (SP.ID_PESSOA = GL.D011) "
    // "+ 0": the first row is found by the filter's index, not by a walk of the primary key.
    "where GL.ID_EXECUCAO = GE.ID_EXECUCAO order by GL.D000 + 0 $$rows(1)$$) as DS_DEVEDOR, "
    "(select cast(GL.D017 || coalesce(nullif(trim(UDF_DIGITS(GL.D028)), ''), "
    "cast(extract(year from current_timestamp) as varchar(9))) as varchar(50)) from KOLT_LDIVIDA GL "
    "where GL.ID_EXECUCAO = GE.ID_EXECUCAO order by GL.D000 + 0 $$rows(1)$$) as NR_CDA, "
    "(select GL.D019 from KOLT_LDIVIDA GL where GL.ID_EXECUCAO = GE.ID_EXECUCAO order by GL.D000 + 0 $$rows(1)$$) "
    "as INSC_ORIGEM, "
    "GE.VL_AJUIZADO, GP.LOG_RETORNO, GP.ST_ENVIO, coalesce(PG.NOME, PE.NOME) as DS_PROCURADOR, "
    "GE.STATUS as ST_EXECUCAO, GE.ID_LOTE ";

// Completes sqlColunasExecucao, which needs the aliases GE, GP, PG and PE. The petition's status
// is tested in the join, not in the where, so an execution without an active petition is still
// listed, with a null ST_ENVIO.
const char *const sqlExecucoes =
    "from KOLT_EXECUCAO GE "
    "left join KOLT_PETICIONAMENTO GP on (GP.ID_EXECUCAO = GE.ID_EXECUCAO and GP.ST_PETICIONAMENTO = 0) "
    "left join KOLT_PROCURADORES PG on (PG.ID_PROCURADOR = GP.ID_PROCURADOR) "
    "left join KOLT_PROCURADORES PE on (PE.ID_PROCURADOR = GE.ID_PROCURADOR) "
    "where GE.ID_EXECUCAO > 0 and GE.ID_LOTE = :ID_LOTE order by GE.ID_EXECUCAO";

// Also follows sqlColunasExecucao, and begins with a comma because it adds a column, such as "12 -
// Lote de março". It starts from the petitions, and the lot shown is the petition's, not the
// execution's.
const char *const sqlErrosEnvio =
    ", cast(cast(TL.ID_LOTE as varchar(10)) || ' - ' || trim(TL.DESCRICAO) as varchar(100)) as DS_LOTE "
    "from KOLT_PETICIONAMENTO GP "
    "join KOLT_EXECUCAO GE on (GE.ID_EXECUCAO = GP.ID_EXECUCAO) "
    "join ZEQ_LOTE TL on (TL.ID_LOTE = GP.ID_LOTE) "
    "left join KOLT_PROCURADORES PG on (PG.ID_PROCURADOR = GP.ID_PROCURADOR) "
    "left join KOLT_PROCURADORES PE on (PE.ID_PROCURADOR = GE.ID_PROCURADOR) "
    "where GP.ST_PETICIONAMENTO = 0 and GP.ST_ENVIO = 4 and GP.ID_PETICIONAMENTO > 0 "
    "order by TL.ID_LOTE, GE.ID_EXECUCAO";

// The type and the document's name follow ID_TP_ENTIDADE, while the number follows
// ID_PESSOA_FISICA: the CNPJ when that is null, else the CPF. The outer joins keep a party whose
// person record lacks some of these rows.
const char *const sqlPartes =
    "select GPP.ID_PARTE, SP.NOME_RAZAO, coalesce(STS.DS_TP_SEXO, '<N/D>') as DS_GENERO, "
    "case SP.ID_TP_ENTIDADE when 1 then 'Jurídica' when 2 then 'Física' else 'Código Especial' end as DS_TIPO_PESSOA, "
    "case SP.ID_TP_ENTIDADE when 1 then 'CNPJ' when 2 then 'CPF' else 'Código Especial' end as DS_DOCUMENTO, "
    "case when SP.ID_PESSOA_FISICA is null then PJ.CNPJ else PF.CPF end as NR_DOCUMENTO "
    "from KOLT_PARTES_PROCESSO GPP "
    "left join ROJ_PESSOA SP on (SP.ID_PESSOA = GPP.ID_PESSOA) "
    "left join ROJ_PESSOA_FISICA PF on (PF.ID_PESSOA_FISICA = SP.ID_PESSOA_FISICA) "
    "left join ROJ_PESSOA_JURIDICA PJ on (PJ.ID_PESSOA_JURIDICA = SP.ID_PESSOA_JURIDICA) "
    "left join ROJ_TP_SEXO STS on (STS.ID_TP_SEXO = PF.ID_TP_SEXO) "
    "where GPP.ID_EXECUCAO = :ID_EXECUCAO order by GPP.ID_PARTE";

// Ends in an open "where", which LerDivida completes. It also reads the columns by position, so a
// change of their order has to be made in both places.
const char *const sqlDivida =
    "select GL.D019 as INSCRICAO, GL.D001 as MODULO, GL.D045 as EXERCICIO, TT.DESCRICAO as TRIBUTO, "
    "GL.D074 as DT_PRESCRICAO, GL.D029 as ST_DIVIDA, GL.D006 as DT_DIVIDA "
    "from KOLT_LDIVIDA GL left join ZEQ_TRIBUTOS TT on (GL.D020 = TT.TRIBUTO and GL.D001 = TT.MODULO) where ";

// The null is tested first because toInt would turn it into 0 and show the text of status 0.
QString TextoStatusExecucao(const QVariant &valor)
{
    return valor.isNull() ? QString() : TLotesKit::TextoStatusExecucao(valor.toInt());
}

// Null is kept apart from 0 here for the same reason as in TextoStatusExecucao.
QString TextoStatusDivida(const QVariant &valor)
{
    return valor.isNull() ? QString() : vt_Status_DividaAtiva.Texto(valor.toInt());
}

// The columns of an execution list and how they read.
void CamposExecucoes(TConjuntoDados &dados)
{
    dados.RemoverCampos();
    // No display function is set: TextoSituacaoEnvio also needs the execution's status, and a
    // display function receives just the column's own value.
    TCampo envio = NovoCampo(QStringLiteral("ST_ENVIO"), QMetaType::Int, QStringLiteral("Situação Envio"));
    dados.AdicionarCampo(envio);
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_EXECUCAO"), QMetaType::Int, QStringLiteral("ID Execução")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DS_DEVEDOR"), QMetaType::QString, QStringLiteral("Devedor")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DS_PROCURADOR"), QMetaType::QString, QStringLiteral("Procurador")));
    TCampo valor = NovoCampo(QStringLiteral("VL_AJUIZADO"), QMetaType::Double, QStringLiteral("Valor"));
    valor.FormatoExibicao = QStringLiteral("R$ ,0.00");
    dados.AdicionarCampo(valor);
    dados.AdicionarCampo(NovoCampo(QStringLiteral("LOG_RETORNO"), QMetaType::QString,
                                   QStringLiteral("Descrição de erro ao enviar"), true, 1000));
    TCampo status = NovoCampo(QStringLiteral("ST_EXECUCAO"), QMetaType::Int, QStringLiteral("Situação Execução"));
    status.TextoExibicao = &TextoStatusExecucao;
    dados.AdicionarCampo(status);
    dados.AdicionarCampo(NovoCampo(QStringLiteral("INSC_ORIGEM"), QMetaType::QString, QStringLiteral("Inscrição Origem"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("NR_CDA"), QMetaType::QString, QStringLiteral("CDA"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_LOTE"), QMetaType::Int, QStringLiteral("ID do Lote"), false));
    // Both lists that share these columns show one execution per active petition, so ID_EXECUCAO
    // serves as their key.
    dados.DefinirCamposChave(QStringLiteral("ID_EXECUCAO"));
}

// "1234" cents as 12.34; digits only.
double DeCentavos(const QString &texto)
{
    // Text without digits gives 0, and so does a number too large for a 64-bit integer.
    return Digitos(texto).toLongLong() / 100.0;
}

// The amount of a filing's DADOS_CDA as the filing writes it ("1234,56"),
// whatever the workstation's decimal separator.
double ValorDadosCDA(const QString &texto)
{
    QString t = texto.trimmed();
    // The thousands dots go before the comma becomes a dot: "1.234,56" turns into "1234,56" and
    // then "1234.56". In the other order the decimal mark would be lost and the result would be
    // 123456. Text that is no number gives 0.
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

// Cutting a line at its quotes puts the attribute values at the odd positions: in <CDA Numero="77"
// Data="x"> piece 1 is 77 and piece 3 is x. The positions used by Documentos therefore depend on
// the order in which the filing writes its attributes.
QString Pedaco(const QString &linha, int indice)
{
    return PegarTexto(linha, indice, QLatin1Char('"'));
}

} // namespace consulta_lotes

// The codes are those that sqlLotes computes as ID_ST_LOTE. Archived lots (-1) and unknown codes
// have no box and give an empty name.
QString TConsultaLotesAjuizamento::CaixaDaSituacao(int situacao)
{
    switch (situacao) {
    case 1: return QStringLiteral("shpAguardandoGeracao");
    case 2: return QStringLiteral("shpEnvioPendente");
    case 3: return QStringLiteral("shpEnvioPendenteErro");
    case 4: return QStringLiteral("shpAguardandoRegeracao");
    case 5: return QStringLiteral("shpAguardandoEnvio");
    case 6: return QStringLiteral("shpEnviado");
    case 7: return QStringLiteral("shpAguardandoAssinaturaCDA");
    default: return QString();
    }
}

// Turns a filter code into situations of ID_ST_LOTE; an empty list means no filter. Situation 3
// answers to both code 2 and code 4. Situations 7 and -1 belong to no code, so a filter leaves
// those lots out.
QList<int> TConsultaLotesAjuizamento::SituacoesDoFiltro(int codigo)
{
    switch (codigo) {
    case 1: return {1};
    case 2: return {2, 3, 4, 5};
    case 3: return {6};
    case 4: return {3};
    default: return {};
    }
}

// Describes the same filter that PrepararLotes applies, so a change in SituacoesDoFiltro needs one
// here too. Code 3 with an attorney gives "Procurador: Procurador Atual e Situação: Enviado"; no
// filter at all gives an empty text.
QString TConsultaLotesAjuizamento::LegendaDoFiltro(int codigo, int idProcurador)
{
    QStringList condicoes;
    if (idProcurador > 0)
        condicoes.append(QStringLiteral("Procurador: Procurador Atual"));
    QString situacoes;
    switch (codigo) {
    case 1: situacoes = QStringLiteral("Aguardando geração de arquivos"); break;
    case 2:
        situacoes = QStringLiteral("Envio pendente, Envio pendente (com erro), Aguardando regeração de arquivos, Aguardando envio");
        break;
    case 3: situacoes = QStringLiteral("Enviado"); break;
    case 4: situacoes = QStringLiteral("Envio pendente (com erro)"); break;
    default: break;
    }
    if (!situacoes.isEmpty())
        condicoes.append(QStringLiteral("Situação: ") + situacoes);
    return condicoes.join(QStringLiteral(" e "));
}

QString TConsultaLotesAjuizamento::TextoSituacaoEnvio(const QVariant &stEnvio, int stExecucao)
{
    // A null comes from an execution with no active petition row; its own status then decides the
    // text. It is tested first because toInt would read it as 0, "Não enviada".
    if (stEnvio.isNull())
        return stExecucao == 2 ? QStringLiteral("Sem arquivos gerados") : QStringLiteral("Processo ajuizado manualmente");
    switch (stEnvio.toInt()) {
    case 0: return QStringLiteral("Não enviada");
    case 1: return QStringLiteral("Enviada");
    case 2: return QStringLiteral("Erro ao enviar");
    case 3: return QStringLiteral("Aguardando assinatura de CDA");
    case 4: return QStringLiteral("Erro ao enviar - Verificar na seção \"Correção de Erro de Envio\"");
    // An unknown code is shown as its number instead of being hidden.
    default: return QString::number(stEnvio.toInt());
    }
}

// Builds the lot list in steps: base SQL, attorney, situations, order, then columns and
// parameters. For a lot at STATUS 2, active petitions decide the situation: some sent and some
// pending give 3, sent without pending 2, pending without sent 4. With neither, a missing
// signature gives 7, and otherwise it is 5.
void TConsultaLotesAjuizamento::PrepararLotes(TConjuntoDados &dados, bool arquivados, int idProcurador, int codigoFiltro)
{
    QString sql = QString::fromUtf8(consulta_lotes::sqlLotes);
    // Added before the select is wrapped below, because the condition refers to L, an alias that
    // exists only inside sqlLotes.
    if (idProcurador > 0)
        sql += QString::fromUtf8(consulta_lotes::sqlDoProcurador);
    const QList<int> situacoes = SituacoesDoFiltro(codigoFiltro);
    // ID_ST_LOTE is computed in the select list and cannot be tested in that select's own where,
    // so the whole query becomes the derived table LS. The condition gets one parameter for each
    // situation.
    if (!situacoes.isEmpty()) {
        sql = QStringLiteral("select * from (%1) LS where %2")
                  .arg(sql, CondicaoFatia(QStringLiteral("LS.ID_ST_LOTE"), int(situacoes.size())));
    }
    // Column 1 is ID_LOTE in the plain query and in the wrapped one, so the same order serves
    // both.
    sql += QStringLiteral(" order by 1");

    dados.Fechar();
    dados.RemoverCampos();
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_LOTE"), QMetaType::Int, QStringLiteral("ID do Lote")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DS_LOTE"), QMetaType::QString, QStringLiteral("Lote")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_ST_LOTE"), QMetaType::Int, QStringLiteral("ID Situação"), false));
    TCampo situacao = NovoCampo(QStringLiteral("ST_LOTE"), QMetaType::QString, QStringLiteral("Situação"));
    // ST_LOTE is not in the SQL; its text is worked out from ID_ST_LOTE. A lot past status 3 has a
    // null there and shows nothing, and -1 is handled here before TLotesKit is asked for the
    // others.
    situacao.Calculo = [](const TConjuntoDados &d) -> QVariant {
        const QVariant id = d.Valor(QStringLiteral("ID_ST_LOTE"));
        if (id.isNull())
            return QString();
        return id.toInt() == -1 ? QStringLiteral("Arquivado") : TLotesKit::TextoSituacao(id.toInt());
    };
    dados.AdicionarCampo(situacao);
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DT_CRIACAO"), QMetaType::QDateTime, QStringLiteral("Data de Criação")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DS_USUARIO"), QMetaType::QString, QStringLiteral("Usuário de Criação")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("QTDE_PROCESSOS"), QMetaType::Int, QStringLiteral("Qtd Processos")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("QTDE_PARTES_PROCESSO"), QMetaType::Int, QStringLiteral("Qtd partes em processos")));
    // Open costs: for POSSUI_VALOR 'Q' the reason's value is multiplied by the movement's, and the
    // part paid is taken off. A value of 30 times 2 with 0.25 paid counts as 60 * 0.75 = 45. Costs
    // fully paid are left out.
    TCampo despesas = NovoCampo(QStringLiteral("TOTAL_DESPESAS_JUDICIAIS"), QMetaType::Double, QStringLiteral("Total despesas judiciais"));
    despesas.FormatoExibicao = QStringLiteral("R$ ,0.00");
    dados.AdicionarCampo(despesas);
    TCampo ajuizado = NovoCampo(QStringLiteral("TOTAL_VALOR_AJUIZADO"), QMetaType::Double, QStringLiteral("Total Ajuizado"));
    ajuizado.FormatoExibicao = QStringLiteral("R$ ,0.00");
    dados.AdicionarCampo(ajuizado);
    dados.DefinirCamposChave(QStringLiteral("ID_LOTE"));
    // Lots are few: read whole.
    dados.DefinirLinhasPorPagina(0);
    dados.DefinirSQL(sql);
    // With 1 the archived lots join the others; with 0 the condition repeats the test for lots not
    // archived, so they stay out.
    dados.DefinirParametro(QStringLiteral("I_ARQUIVADOS"), arquivados ? 1 : 0);
    // The same test as when the SQL was built: the parameter exists only if the attorney's
    // condition was added.
    if (idProcurador > 0)
        dados.DefinirParametro(QStringLiteral("ID_PROCURADOR"), idProcurador);
    // The names have to match the placeholders made by CondicaoFatia, one for each situation and
    // numbered from 0.
    for (int i = 0; i < situacoes.size(); ++i)
        dados.DefinirParametro(NomeChaveFatia(i), situacoes.at(i));
}

// Lists one lot's executions. NR_CDA joins D017 and the digits of D028, so 57 and "2021" give
// "572021"; when D028 yields nothing, the current year takes its place. The debt columns come from
// the first debt by D000, and the debtor's from the first one that has a person.
void TConsultaLotesAjuizamento::PrepararExecucoes(TConjuntoDados &dados, int idLote)
{
    dados.Fechar();
    consulta_lotes::CamposExecucoes(dados);
    dados.DefinirSQL(QString::fromUtf8(consulta_lotes::sqlColunasExecucao) + QString::fromUtf8(consulta_lotes::sqlExecucoes));
    dados.DefinirParametro(QStringLiteral("ID_LOTE"), idLote);
}

// Covers every lot, so it takes no lot parameter, and DS_LOTE is added to tell the rows apart. Its
// rows are the active petitions with ST_ENVIO 4.
void TConsultaLotesAjuizamento::PrepararErrosEnvio(TConjuntoDados &dados)
{
    dados.Fechar();
    consulta_lotes::CamposExecucoes(dados);
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DS_LOTE"), QMetaType::QString, QStringLiteral("Lote")));
    dados.DefinirLinhasPorPagina(0);
    dados.DefinirSQL(QString::fromUtf8(consulta_lotes::sqlColunasExecucao) + QString::fromUtf8(consulta_lotes::sqlErrosEnvio));
}

// Parties belong to the execution, not to its petition, so they are listed even when no kit was
// generated.
void TConsultaLotesAjuizamento::PrepararPartes(TConjuntoDados &dados, int idExecucao)
{
    dados.Fechar();
    dados.RemoverCampos();
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ID_PARTE"), QMetaType::Int, QStringLiteral("Parte"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("NOME_RAZAO"), QMetaType::QString, QStringLiteral("Nome")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DS_GENERO"), QMetaType::QString, QStringLiteral("Gênero")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DS_TIPO_PESSOA"), QMetaType::QString, QStringLiteral("Tipo Pessoa")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("DS_DOCUMENTO"), QMetaType::QString, QStringLiteral("Documento")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("NR_DOCUMENTO"), QMetaType::QString, QStringLiteral("Número do Documento")));
    dados.DefinirLinhasPorPagina(0);
    dados.DefinirSQL(QString::fromUtf8(consulta_lotes::sqlPartes));
    dados.DefinirParametro(QStringLiteral("ID_EXECUCAO"), idExecucao);
}

// Reads the kit of the active petition. Existe tells an execution without a petition row from one
// whose row has empty files.
TKitExecucao TConsultaLotesAjuizamento::LerKit(int idExecucao)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select GP.XML_ENVIO, GP.ZIP_ENVIO from KOLT_PETICIONAMENTO GP "
                                     "where GP.ID_EXECUCAO = :ID_EXECUCAO and GP.ST_PETICIONAMENTO = 0"));
    consulta.Vincular(QStringLiteral("ID_EXECUCAO"), idExecucao);
    consulta.Executar();
    TKitExecucao kit;
    if (consulta.Proximo()) {
        kit.Existe = true;
        kit.Xml = consulta.Valor(0).toByteArray();
        kit.Zip = consulta.Valor(1).toByteArray();
    }
    return kit;
}

// Adds the debt's data to a document that already has its type, number and value. When no debt
// matches, those fields keep their defaults and the document can still be listed.
void TConsultaLotesAjuizamento::LerDivida(TDocumentoProcesso &documento, const QString &condicao, const TValoresSQL &valores)
{
    TConsulta consulta(AliasPadrao);
    // The condition is text fixed in Documentos; the values that come from the XML are bound as
    // parameters.
    consulta.Preparar(QString::fromUtf8(consulta_lotes::sqlDivida) + condicao);
    for (const auto &[nome, valor] : valores)
        consulta.Vincular(nome, valor);
    consulta.Executar();
    if (!consulta.Proximo())
        return;
    documento.Inscricao = consulta.Valor(0).toString().trimmed();
    documento.Modulo = consulta.Valor(1).toString().trimmed();
    documento.Exercicio = consulta.Valor(2).toString().trimmed();
    documento.Tributo = consulta.Valor(3).toString().trimmed();
    documento.DtPrescricao = consulta.Valor(4).toDate();
    // Kept as a variant so that a null status stays distinct from 0, as TextoStatusDivida expects.
    documento.StDivida = consulta.Valor(5);
    documento.DtDivida = consulta.Valor(6).toDate();
}

QList<TDocumentoProcesso> TConsultaLotesAjuizamento::Documentos(const QByteArray &xml, bool saoPaulo, int idExecucao)
{
    using consulta_lotes::Pedaco;
    // The São Paulo filing is written in the database's code page, the Rio
    // de Janeiro one in UTF-8.
    const QString texto = saoPaulo ? DeWin1252(xml) : QString::fromUtf8(xml);
    // The XML is read line by line, not parsed, so each element looked for has to stand on a line
    // of its own. Trimming drops the indentation and any carriage return, which lets the tags
    // below be compared as whole lines.
    QStringList linhas = texto.trimmed().split(QLatin1Char('\n'));
    for (QString &linha : linhas)
        linha = linha.trimmed();

    QList<TDocumentoProcesso> documentos;
    if (saoPaulo) {
        // The petition has to be on the second line; otherwise the list comes back empty. Its
        // value is in cents: "150000" becomes 1500.00.
        if (linhas.size() < 2 || !linhas.at(1).startsWith(QLatin1String("<Processo")))
            return documentos;
        TDocumentoProcesso peticao;
        peticao.Tipo = QStringLiteral("Petição");
        peticao.Numero = QString::number(idExecucao);
        peticao.Valor = consulta_lotes::DeCentavos(Pedaco(linhas.at(1), 3));
        peticao.NomeDocumento = Pedaco(linhas.at(1), 5);
        documentos.append(peticao);
        bool emCDAs = false;
        // Lines count from "<CDAs>" on, and the closing tag ends the reading. Without that section
        // the petition is the sole document.
        for (const QString &linha : std::as_const(linhas)) {
            if (linha == QLatin1String("<CDAs>"))
                emCDAs = true;
            else if (linha == QLatin1String("</CDAs>"))
                break;
            if (!emCDAs || !linha.contains(QLatin1String("<CDA Numero")))
                continue;
            TDocumentoProcesso cda;
            cda.Tipo = QStringLiteral("CDA");
            cda.Numero = Pedaco(linha, 1);
            cda.Data = QDate::fromString(Pedaco(linha, 3), QStringLiteral("yyyy-MM-dd"));
            cda.Valor = consulta_lotes::DeCentavos(Pedaco(linha, 5));
            cda.NomeDocumento = Pedaco(linha, 11);
            bool ok = false;
            // The digits of the file name are the debt's key: "4521.pdf" looks for D000 4521. A
            // name without digits, or with too many for an int, leaves ok false, and the CDA is
            // listed without the debt's data.
            const int divida = Digitos(cda.NomeDocumento).toInt(&ok);
            if (ok)
                LerDivida(cda, QStringLiteral("GL.D000 = :ID_DIVIDA"), {{QStringLiteral("ID_DIVIDA"), divida}});
            documentos.append(cda);
        }
        return documentos;
    }

    // In this layout the petition's document stands on the line right after the basic data, so
    // that line has to exist. If it does not, the list is empty.
    const int fim = linhas.indexOf(QStringLiteral("</dados:dadosBasicos>"));
    if (fim < 0 || fim + 1 >= linhas.size())
        return documentos;
    TDocumentoProcesso peticao;
    peticao.Tipo = QStringLiteral("Petição");
    peticao.Numero = QString::number(idExecucao);
    peticao.NomeDocumento = Pedaco(linhas.at(fim + 1), 1);
    documentos.append(peticao);
    const int inicio = linhas.indexOf(QStringLiteral("</assunto>"));
    for (int i = inicio + 1; inicio >= 0 && i < fim; ++i) {
        const QString &linha = linhas.at(i);
        if (Pedaco(linha, 1) != QLatin1String("DADOS_CDA"))
            continue;
        // The underscore in front makes the parts count from 1: "57/2021_a_b_1234,56" has
        // "57/2021" as part 1 and the amount as part 4.
        const QString dados = QLatin1Char('_') + Pedaco(linha, 3);
        const QString digitos = Digitos(PegarTexto(dados, 1, QLatin1Char('_')));
        // The last four digits are the year and the rest is the number: "572021" splits into 57
        // and 2021.
        const QString ano = digitos.right(4);
        // With fewer than four digits the length would be negative, and left would then return the
        // whole text; qMax makes the number empty instead, so that no debt is looked up.
        const QString numero = digitos.left(qMax(0, int(digitos.size()) - 4));
        TDocumentoProcesso cda;
        cda.Tipo = QStringLiteral("CDA");
        cda.Numero = numero + ano;
        cda.Valor = consulta_lotes::ValorDadosCDA(PegarTexto(dados, 4, QLatin1Char('_')));
        // No file name of its own is read for the CDA here, so it points to the petition's file.
        cda.NomeDocumento = peticao.NomeDocumento;
        bool ok = false;
        const int numeroDivida = numero.toInt(&ok);
        // There is no debt key in this layout, so the debt is found by number and year within the
        // execution.
        if (ok)
            LerDivida(cda, QStringLiteral("GL.D017 = :NUMERO and GL.D028 = :ANO and GL.ID_EXECUCAO = :ID_EXECUCAO"),
                      {{QStringLiteral("NUMERO"), numeroDivida},
                       {QStringLiteral("ANO"), ano},
                       {QStringLiteral("ID_EXECUCAO"), idExecucao}});
        // The date comes from the debt, so it stays invalid when none was found.
        cda.Data = cda.DtDivida;
        documentos.append(cda);
        // This layout gives the petition no total to read, so it is the sum of the CDAs. Index 0
        // is the petition, appended before the loop.
        documentos[0].Valor += cda.Valor;
    }
    // Removes the binary remainder that adding doubles leaves, as in 0.1 + 0.2.
    documentos[0].Valor = RoundDec(documentos[0].Valor, 2);
    return documentos;
}

// The name has to match exactly, upper and lower case included, and the first match wins. An empty
// result may mean no ZIP, no name, no such file or a file with no content.
QByteArray TConsultaLotesAjuizamento::ArquivoDoKit(const QByteArray &zip, const QString &nome)
{
    if (zip.isEmpty() || nome.isEmpty())
        return {};
    TZipArquivo arquivo(zip);
    for (int i = 0; i < arquivo.Count(); ++i)
        if (arquivo.Nome(i) == nome)
            return arquivo.Conteudo(i);
    return {};
}

// Takes an execution not yet filed out of its lot and frees its debts for another one. False means
// that it was refused and nothing was removed: the lot could not be locked, the execution is not
// in it or is not at status 2, or its active petition was already sent.
bool TConsultaLotesAjuizamento::RemoverExecucao(int idLote, int idExecucao)
{
    TTransacao transacao(AliasPadrao);
    // The lot first, so that two clerks emptying it do not both leave it.
    if (!TravarLinha(AliasPadrao, QStringLiteral("ZEQ_LOTE"), {QStringLiteral("STATUS")},
                     {{QStringLiteral("ID_LOTE"), idLote}}))
        return false;
    const TValoresSQL chaves = {{QStringLiteral("ID_LOTE"), idLote}, {QStringLiteral("ID_EXECUCAO"), idExecucao}};
    TConsulta situacao(AliasPadrao);
    // Read after the lock. The inner select gives 1 if an active petition was sent and null
    // otherwise, which toInt reads as 0.
    situacao.Preparar(QStringLiteral("select GE.STATUS, (select max(GP.ST_ENVIO) from KOLT_PETICIONAMENTO GP "
                                     "where GP.ID_EXECUCAO = GE.ID_EXECUCAO and GP.ST_PETICIONAMENTO = 0 and GP.ST_ENVIO = 1) "
                                     "from KOLT_EXECUCAO GE where GE.ID_EXECUCAO = :ID_EXECUCAO and GE.ID_LOTE = :ID_LOTE"));
    for (const auto &[nome, valor] : chaves)
        situacao.Vincular(nome, valor);
    situacao.Executar();
    if (!situacao.Proximo() || situacao.Valor(0).toInt() != 2 || situacao.Valor(1).toInt() == 1)
        return false;

    // The order matters. The lot's inscriptions are found through the debts' ID_EXECUCAO, so they
    // go before the update that clears it. The execution goes last, after the rows that refer to
    // it. The debts themselves are kept, released from the execution and with D016 back to 'N'.
    const QStringList passos = {
        QStringLiteral("delete from ZEQ_LOTE_INSCRICOES where ID_LOTE = :ID_LOTE and ID_DIVIDA in "
                       "(select GL.D000 from KOLT_LDIVIDA GL where GL.ID_EXECUCAO = :ID_EXECUCAO)"),
        QStringLiteral("delete from KOLT_PARTES_PROCESSO where ID_EXECUCAO = :ID_EXECUCAO"),
        QStringLiteral("delete from KOLT_PETICIONAMENTO where ID_EXECUCAO = :ID_EXECUCAO"),
        QStringLiteral("update KOLT_LDIVIDA set D016 = 'N', ID_EXECUCAO = null where ID_EXECUCAO = :ID_EXECUCAO"),
        QStringLiteral("delete from KOLT_EXECUCAO_TRAMITACAO where ID_EXECUCAO = :ID_EXECUCAO"),
        QStringLiteral("delete from KOLT_EXECUCAO where ID_EXECUCAO = :ID_EXECUCAO"),
    };
    for (const QString &passo : passos) {
        TValoresSQL valores;
        // Each statement receives just the parameters it names; ID_LOTE appears in the first one
        // alone.
        for (const auto &chave : chaves)
            if (passo.contains(QLatin1Char(':') + chave.first))
                valores.append(chave);
        ExecutarSQL(AliasPadrao, passo, valores);
    }

    // What is left of the lot.
    const TValoresSQL lote = {{QStringLiteral("ID_LOTE"), idLote}};
    // Counted after the deletions and in the same transaction, so the removed execution is no
    // longer included.
    const int kits = ValorUnicoSQL(AliasPadrao,
                                   QStringLiteral("select count(*) from KOLT_PETICIONAMENTO "
                                                  "where ID_LOTE = :ID_LOTE and coalesce(ST_PETICIONAMENTO, 0) = 0"),
                                   lote)
                         .toInt();
    const int enviados = ValorUnicoSQL(AliasPadrao,
                                       QStringLiteral("select count(*) from KOLT_PETICIONAMENTO where ID_LOTE = :ID_LOTE "
                                                      "and coalesce(ST_PETICIONAMENTO, 0) = 0 and ST_ENVIO = 1"),
                                       lote)
                             .toInt();
    const int inscricoes =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from ZEQ_LOTE_INSCRICOES where ID_LOTE = :ID_LOTE"), lote)
            .toInt();
    // A lot that still holds executions is kept, whatever its other rows.
    const int execucoes =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_EXECUCAO where ID_LOTE = :ID_LOTE"), lote).toInt();
    // If the removed execution was the last one unsent, the lot becomes complete: of 5 kits with 4
    // sent, 4 of 4 remain, and STATUS 3 shows as situation 6. Testing kits > 0 stops an empty lot,
    // with 0 equal to 0, from passing as sent. A lot with nothing left is deleted; in the
    // remaining cases it stays unchanged.
    if (kits > 0 && kits == enviados)
        ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE set STATUS = 3 where ID_LOTE = :ID_LOTE"), lote);
    else if (kits == 0 && inscricoes == 0 && execucoes == 0)
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from ZEQ_LOTE where ID_LOTE = :ID_LOTE"), lote);

    AuditarNoPrograma(QStringLiteral("Removeu o processo de execução pré-ajuizado de ID ") + QString::number(idExecucao));
    transacao.Confirmar();
    return true;
}

// Each removal has its own transaction, so a refusal does not undo the others, and the result
// pairs each execution with its outcome. An exception ends the loop, but the removals already
// confirmed remain.
QList<TRemocaoExecucao> TConsultaLotesAjuizamento::RemoverExecucoes(int idLote, const QList<int> &execucoes)
{
    QList<TRemocaoExecucao> resultado;
    for (int execucao : execucoes)
        resultado.append({execucao, RemoverExecucao(idLote, execucao)});
    return resultado;
}

// The whole list shares one transaction. STATUS is not touched, so a lot taken out of the archive
// shows again the situation that its status and petitions give.
void TConsultaLotesAjuizamento::Arquivar(const QList<int> &lotes, bool arquivar)
{
    TTransacao transacao(AliasPadrao);
    for (int lote : lotes) {
        ExecutarSQL(AliasPadrao, QStringLiteral("update ZEQ_LOTE set ARQUIVADO = :ARQUIVADO where ID_LOTE = :ID_LOTE"),
                    {{QStringLiteral("ARQUIVADO"), arquivar ? 1 : 0}, {QStringLiteral("ID_LOTE"), lote}});
        AuditarNoPrograma(QStringLiteral("%1 o lote de id %2")
                              .arg(arquivar ? QStringLiteral("Arquivou") : QStringLiteral("Desarquivou"))
                              .arg(lote));
    }
    transacao.Confirmar();
}

// Execution 321 gives "IDExecucao_321.zip".
QString TConsultaLotesAjuizamento::NomeZip(int idExecucao)
{
    return QStringLiteral("IDExecucao_%1.zip").arg(idExecucao);
}

QString TConsultaLotesAjuizamento::ExportarZip(const QString &pasta, int idExecucao)
{
    const TKitExecucao kit = LerKit(idExecucao);
    // Covers an execution without a petition row as well as a row whose ZIP is empty, since LerKit
    // gives empty bytes for both. The test comes before the path is built, so no empty file is
    // written.
    if (kit.Zip.isEmpty())
        throw EKoltErro(QStringLiteral("A execução %1 não tem arquivo gerado para exportar!").arg(idExecucao));
    const QString caminho = QDir(pasta).filePath(NomeZip(idExecucao));
    GravarArquivoInteiro(caminho, kit.Zip);
    // The full path goes back to the caller, which gave only the folder.
    return caminho;
}
