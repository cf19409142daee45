/*
 * Builds the statements, checks and texts that surround one run of a formula, without touching a
 * window. Every function takes what it needs as arguments and keeps no state between calls. The
 * functions named Preparar... only load a statement and its parameters into the caller's data set,
 * which the caller then opens, while small lookups and the clearing of findings run their own
 * query on AliasPadrao. The targets of a run come from ConsultaAlvo, which joins the grid's
 * filter, the external filter and the optional restrictions into one statement, and PrepararAlvo
 * hands the result to a data set. Values travel as bound parameters, whereas table and column
 * names are written into the text and so pass rproc_Identificador first.
 */
#include "RegrasProcessamento.h"

#include "Banco.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "Parametros.h"
#include "VetorFormulas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTime>

namespace RegrasProcessamento {

namespace {

// Kinds with windows of their own: the agreements are made and updated
// there, never through the run screen.
const QStringList rproc_TiposDeAcordo{QStringLiteral("Acordos"), QStringLiteral("Atualização de Acordos"),
                                      QStringLiteral("Acordos de Execução Fiscal")};
// Kept out of rproc_TiposDeAcordo because this kind is left out conditionally: TiposOferecidos
// lets it through when its cancelamento argument is true.
const QString rproc_TipoCancelamento = QStringLiteral("Cancelamento de Acordos de Execução Fiscal");

// Table and column names come from the dictionary and the catalogue, but
// they are written into the statement: only plain identifiers go.
QString rproc_Identificador(const QString &nome)
{
    // The first character must be a letter or underscore, and digits and "$" may follow.
    // "UVE_FORMULA" passes, while an empty name, "1ABC" or a qualified "X.TABELA" throws.
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!valido.match(nome).hasMatch())
        throw EKoltErro(QStringLiteral("Nome de tabela ou campo inválido: \"%1\"").arg(nome));
    return nome;
}

// "(a) and (b)" kept short: a blank part or "0=0" adds nothing.
QString rproc_Somente(const QString &condicao)
{
    // A blank condition becomes "0=0" so that the caller's "( %1 ) and ( %2 )" stays valid SQL
    // instead of holding empty parentheses.
    const QString texto = condicao.trimmed();
    return texto.isEmpty() ? QStringLiteral("0=0") : texto;
}

} // namespace

bool CancelamentoPermitido(const QString &modulo)
{
    // The value may arrive as a boolean or as text. The boolean is handled first because its text
    // form would be "true", which the comparison with "S" below would turn into a refusal.
    const QVariant valor = ParametroValor(QStringLiteral("EFRMCANC"), modulo, QStringLiteral("N"));
    if (valor.typeId() == QMetaType::Bool)
        return valor.toBool();
    return valor.toString().trimmed() == QLatin1String("S");
}

QList<TTipoOferecido> TiposOferecidos(const QString &modulo, bool cancelamento)
{
    QList<TTipoOferecido> tipos;
    for (const QString &linha : Lista_TipoFormula()) {
        // A line reads module;code;name. The name is rejoined from the third piece on, so a name
        // with a semicolon survives: "M;3;A;B" gives code 3 and name "A;B". Lines with fewer than
        // three pieces are skipped.
        const QStringList campos = linha.split(QLatin1Char(';'));
        if (campos.size() < 3 || campos.at(0) != modulo)
            continue;
        const QString nome = campos.mid(2).join(QLatin1Char(';'));
        if (rproc_TiposDeAcordo.contains(nome) || (nome == rproc_TipoCancelamento && !cancelamento))
            continue;
        tipos.append({campos.at(1).toInt(), nome});
    }
    return tipos;
}

void PrepararFormulas(TConjuntoDados &dados, const QString &modulo, int tipo, const QDateTime &agora)
{
    // The subselect leaves out formulas that have no line in UVE_Formula, since these would have
    // nothing to run. A null DT_Validade means no limit, and needs its own test because a
    // comparison with null is not true in SQL.
    dados.DefinirSQL(QStringLiteral(
        "Select * From UVE_Formulas_de_Calculo FORM Where (FORM.Modulo = :XMOD) and (FORM.Tipo = :XTIPO) "
        "and (FORM.Codigo in (select Linha.Codigo from UVE_Formula Linha where Linha.Codigo = FORM.Codigo)) "
        "and (FORM.DT_Validade is null or FORM.DT_Validade >= :DTATUAL) and (FORM.Ativo = 1) Order By NOME"));
    dados.DefinirParametro(QStringLiteral("XMOD"), modulo);
    dados.DefinirParametro(QStringLiteral("XTIPO"), tipo);
    dados.DefinirParametro(QStringLiteral("DTATUAL"), agora);
    dados.DefinirCamposChave(QStringLiteral("CODIGO"));
}

QString SqlLinhas()
{
    return QStringLiteral("Select * From UVE_Formula Where Codigo = :CODIGO Order By Ordem");
}

// The first select yields one fixed row, as RDB$DATABASE is Firebird's single-row system table.
// Its REFERENCIAL 0 is what ConsultaAlvo takes as "main table" (PontoReferencial not above 0), and
// "order by 1" puts it ahead of the positive keys.
void PrepararPontosCobranca(TConjuntoDados &dados, const QString &tabelaPai)
{
    // The flag is a one-letter text: compared with '1' so both servers
    // take it without a cast.
    dados.DefinirSQL(QStringLiteral(
        "select 0 as REFERENCIAL, cast('Principal' as varchar(60)) as TABELA, "
        "cast('Principal' as varchar(100)) as DESCRICAO from RDB$DATABASE "
        "union select dc.REFERENCIAL, dc.TABELA, dc.DESCRICAO from UVE_DICIONARIO_CADASTROS dc "
        "where UPPER(dc.TABELA_PAI) = UPPER(:TABELA_PAI) and dc.PONTO_COBRANCA = '1' order by 1"));
    dados.DefinirParametro(QStringLiteral("TABELA_PAI"), tabelaPai);
}

// The error code is a number; the descriptive table's key is text.
void PrepararOcorrencias(TConjuntoDados &dados, const QString &modulo, int codigo)
{
    // The condition on TD.ID stands in the join and not in the WHERE. Moved there, it would drop
    // the findings whose code has no descriptive text, which the left join keeps with a null
    // Descricao.
    dados.DefinirSQL(QStringLiteral(
        "SELECT TF.*, TD.Descricao FROM UVE_Erros_Formulas TF Left Join UVE_Tabelas_Descritivas TD "
        "On (TD.ID = :ERRO) and (TD.Chave = cast(TF.ERRO as varchar(11))) WHERE (TF.Codigo_Formula = :CODIGO) AND (TF.Modulo = :MODULO) "
        "ORDER BY TF.Identificacao"));
    dados.DefinirParametro(QStringLiteral("ERRO"), TabelaErrosFormula);
    dados.DefinirParametro(QStringLiteral("CODIGO"), codigo);
    dados.DefinirParametro(QStringLiteral("MODULO"), modulo);
}

// Both the module and the code restrict the delete, matching the pair PrepararOcorrencias reads
// by, so findings of the same code in another module stay.
void LimparOcorrencias(const QString &modulo, int codigo)
{
    TConsulta limpeza(AliasPadrao);
    limpeza.Preparar(QStringLiteral(
        "Delete From UVE_ERROS_FORMULAS Where (Modulo = :MODULO) and (Codigo_Formula = :CODIGO)"));
    limpeza.Vincular(QStringLiteral("MODULO"), modulo);
    limpeza.Vincular(QStringLiteral("CODIGO"), codigo);
    limpeza.Executar();
}

QString CampoChaveTabela(const QString &tabela)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select CAMPO_CHAVE from UVE_DICIONARIO_TABELAS where upper(TABELA) = upper(:TABELA)"));
    consulta.Vincular(QStringLiteral("TABELA"), tabela);
    consulta.Executar();
    // A missing row, a null and a blank CAMPO_CHAVE all end as an empty text here, and each falls
    // through to the REFERENCIAL check in the catalogue.
    const QString campo = consulta.Proximo() ? consulta.Valor(0).toString().trimmed() : QString();
    if (!campo.isEmpty())
        return campo;
    if (ExisteCampo(AliasPadrao, tabela, QStringLiteral("REFERENCIAL")))
        return QStringLiteral("REFERENCIAL");
    return QString();
}

bool FiltroAtivo(const QString &filtro)
{
    // The comparison is with the exact text after trimming, parentheses included. "(0=1)" selects
    // nothing, yet counts as no filter, so FiltroExterno then returns the fixed filter alone.
    const QString texto = filtro.trimmed();
    return !texto.isEmpty() && texto != QLatin1String("(0=0)") && texto != QLatin1String("(0=1)")
           && texto != QLatin1String("(1=0)");
}

QString FiltroExterno(const QString &filtroEstatico, const QString &filtro)
{
    if (!FiltroAtivo(filtro))
        return filtroEstatico;
    // The clerk's filter goes into parentheses so that an OR inside it cannot escape the fixed
    // filter: "X = 1" and "B = 2 or C = 3" give "X = 1 AND (B = 2 or C = 3)". The fixed filter is
    // not wrapped, so it has to be a complete condition that can stand before an AND.
    return filtroEstatico + QStringLiteral(" AND (") + filtro + QLatin1Char(')');
}

QString AuditoriaFiltro(const QString &auditoriaForm, bool ativo, const QString &externo, int registros)
{
    if (!ativo)
        return auditoriaForm + QStringLiteral("Desativou o Filtro");
    return auditoriaForm + QStringLiteral("Ativou o Filtro (%1). Resultado %2 registros").arg(externo).arg(registros);
}

TConsultaAlvo ConsultaAlvo(const TAlvo &alvo)
{
    TConsultaAlvo consulta;
    const QString tabela = rproc_Identificador(alvo.Tabela);

    // Starting from "0=0" lets the restrictions below append " and ..." without asking whether
    // they come first. The external filter is wrapped so that its own OR stays inside it.
    QString filtro2 = QStringLiteral("0=0");
    const QString externo = alvo.FiltroExterno.trimmed();
    if (!externo.isEmpty() && externo != QLatin1String("0=0"))
        filtro2 = QLatin1Char('(') + externo + QLatin1Char(')');
    if (!alvo.CompTrab.isEmpty()) {
        filtro2 += QStringLiteral(" and (Competencia = :COMPTRAB)");
        consulta.Parametros.insert(QStringLiteral("COMPTRAB"), alvo.CompTrab);
    }
    if (alvo.Individual) {
        // Alias A is alvo.Tabela in both statements below, so for a collection point this picks
        // one row of the point and not one row of the data table. The field name is filled into
        // the new piece before it is appended, which keeps percent signs in the filter text out of
        // the replacement.
        filtro2 += QStringLiteral(" and ( A.%1 = :CHAVE_INDIVIDUAL )").arg(rproc_Identificador(alvo.CampoChave));
        consulta.Parametros.insert(QStringLiteral("CHAVE_INDIVIDUAL"), alvo.ValorChave);
    }
    // Both filters are filled in by a single arg call. Chained calls would scan the first filter
    // again and could take a "%2" in a LIKE pattern for a placeholder.
    const QString onde = QStringLiteral("( %1 ) and ( %2 )").arg(rproc_Somente(alvo.FiltroGrade), filtro2);

    if (alvo.PontoReferencial <= 0) {
        // The -1 and null columns give this statement the same three leading columns as the
        // collection point's statement, so whoever reads the targets finds them in either case.
        consulta.SQL = QStringLiteral("Select -1 AS REF_TABELA_COMPLEMENTAR, -1 AS REF_COMPLEMENTAR, "
                                      "cast(NULL as varchar(63)) AS TABELA_COMPLEMENTAR, A.* From %1 A Where %2")
                           .arg(tabela, onde);
        return consulta;
    }

    // A collection point: the data rows of the points' records.
    const QString dados = rproc_Identificador(alvo.TabelaDados);
    const QString link = rproc_Identificador(alvo.CampoDadosLink);
    // The number is filled in first, then the three names and the filter together in one call, so
    // the filter text is not scanned for placeholders afterwards. A point's row counts only while
    // it is active and has neither DT_ALTERACAO nor ID_USUARIO.
    consulta.SQL = QStringLiteral("Select %1 AS REF_TABELA_COMPLEMENTAR, A.REFERENCIAL AS REF_COMPLEMENTAR, "
                                  "cast(:TABELA_COMPLEMENTAR as varchar(63)) AS TABELA_COMPLEMENTAR, D.* "
                                  "From %2 D INNER JOIN %3 A ON ((A.REF_ORIGEM = D.%4) AND "
                                  "(A.DT_ALTERACAO IS NULL) AND (A.ID_USUARIO IS NULL) AND (A.ATIVO = 1)) "
                                  "where %5")
                       .arg(alvo.PontoReferencial)
                       .arg(dados, tabela, link, onde);
    consulta.Parametros.insert(QStringLiteral("TABELA_COMPLEMENTAR"), tabela);
    // FiltroExtraTipo and Competencia are read only for a collection point, as the main table has
    // returned above. The kind's filter addresses the data table as A, but here that table is D,
    // so "A.TIPO = 1" becomes "D.TIPO = 1".
    const QString extra = alvo.FiltroExtraTipo.trimmed();
    if (!extra.isEmpty())
        consulta.SQL += QStringLiteral(" and (") + QString(extra).replace(QStringLiteral("A."), QStringLiteral("D."))
                        + QStringLiteral(") ");
    if (alvo.ComCompetencia) {
        consulta.SQL += QStringLiteral(" and D.COMPETENCIA = :COMPETENCIA");
        consulta.Parametros.insert(QStringLiteral("COMPETENCIA"), alvo.Competencia);
    }
    return consulta;
}

void PrepararAlvo(TConjuntoDados &dados, const TAlvo &alvo)
{
    const TConsultaAlvo consulta = ConsultaAlvo(alvo);
    dados.DefinirSQL(consulta.SQL);
    // The map holds just the parameters whose conditions ConsultaAlvo wrote, so none is set that
    // the statement lacks.
    for (auto it = consulta.Parametros.cbegin(); it != consulta.Parametros.cend(); ++it)
        dados.DefinirParametro(it.key(), it.value());
}

bool TemTributos(int codigo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select count(*) from ZEQ_FORMULA where CODIGO_FORM = :CODIGO"));
    consulta.Vincular(QStringLiteral("CODIGO"), codigo);
    return consulta.ValorUnico().toInt() > 0;
}

QString ParametroFaltando(int tipo, const QStringList &resultados)
{
    // A kind without declared parameters has nothing to miss and passes before the list is read.
    if (!TemParametros(tipo))
        return QString();
    QStringList atribuidos;
    for (const QString &resultado : resultados)
        atribuidos.append(resultado.trimmed().toUpper());
    // Lines of Lista_Parametros: NNN;P_NAME;obligatory;keeps;...
    for (const QString &linha : Lista_Parametros()) {
        const QStringList campos = linha.split(QLatin1Char(';'));
        if (campos.size() < 3 || campos.at(0).toInt() != tipo || campos.at(2) != QLatin1String("S"))
            continue;
        // Names are trimmed and upper-cased on both sides, so " p_valor" satisfies "P_VALOR". The
        // name returned keeps the catalogue's spelling, ready for MensagemParametroObrigatorio.
        if (!atribuidos.contains(campos.at(1).trimmed().toUpper()))
            return campos.at(1);
    }
    return QString();
}

QString MensagemParametroObrigatorio(const QString &parametro)
{
    return QStringLiteral("O parâmetro [ ") + parametro
           + QStringLiteral(" ] não foi inicializado, este parâmetro é obrigatório.");
}

QString ArquivoLog(const QString &caminhoPrograma, const QString &modulo, const QString &nomeFormula)
{
    // Module and formula names each pass NomeArquivoSeguro before they become part of the path,
    // because both are free texts that may hold characters a file name cannot.
    const QString pasta = QDir(caminhoPrograma).filePath(QStringLiteral("DATA/") + NomeArquivoSeguro(modulo));
    return QDir(pasta).filePath(QStringLiteral("Log da Fórmula ") + NomeArquivoSeguro(nomeFormula)
                                + QStringLiteral(".txt"));
}

QString TextoLog(const QStringList &log)
{
    // Each entry ends with a line feed, the last included. An empty log still gives the heading
    // line.
    return (QStringList{QStringLiteral("REGISTROS COM ERRO****************")} + log).join(QLatin1Char('\n'))
           + QLatin1Char('\n');
}

QString GravarLog(const QString &caminhoPrograma, const QString &modulo, const QString &nomeFormula,
                  const QStringList &log)
{
    const QString arquivo = ArquivoLog(caminhoPrograma, modulo, nomeFormula);
    // The module's folder may not exist at the first log, and the write needs it. mkpath also
    // succeeds when the folder is already there.
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    GravarArquivoInteiro(arquivo, TextoLog(log).toUtf8());
    return arquivo;
}

QString TempoDecorrido(qint64 milissegundos)
{
    // Fractions of a second are dropped: 3725999 ms is 3725 s, shown as "01:02:05". Hours are not
    // wrapped at a day, so 90000 s gives "25:00:00".
    const qint64 segundos = milissegundos / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(segundos / 3600, 2, 10, QLatin1Char('0'))
        .arg((segundos / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(segundos % 60, 2, 10, QLatin1Char('0'));
}

QString MensagemFinal(int registros, qint64 milissegundos, int erros)
{
    // Lines end in a carriage return. With 10 records, 65000 ms and 2 errors, the text is
    // "Processo concluído para 10 registros em 00:01:05", a blank line, then "Ocorrências com
    // erros: 2".
    QString texto = QStringLiteral("Processo concluído para %1 registros em %2\r")
                        .arg(registros)
                        .arg(TempoDecorrido(milissegundos));
    if (erros > 0)
        texto += QStringLiteral("\rOcorrências com erros: %1").arg(erros);
    return texto;
}

QString TextoAuditoria(const QString &nomeFormula, const QString &nomeTipo, int codigo)
{
    return QStringLiteral("Processou a Fórmula '%1', Tipo '%2' e Código : %3").arg(nomeFormula, nomeTipo).arg(codigo);
}

} // namespace RegrasProcessamento
