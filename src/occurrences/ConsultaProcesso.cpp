/*
 * Looks up protocol processes, both as lists of an inscription's processes and as one process with
 * its dispatches and tramitations. The three list functions only give a caller's data set its
 * statement, parameters and columns; the caller opens it afterwards. PesquisarProcessoProtocolo
 * instead runs its query at once and returns a record. For a typed process, LerNumeroProcesso
 * yields the padded number and the year, PesquisarProcessoProtocolo finds the row, and its
 * ProcessoGeral is the key both detail lists take.
 */
#include "ConsultaProcesso.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Info.h"

namespace {

// The place of a process or tramitation: the unit's short name and name,
// as one text cut to 80 characters (null without a unit).
QString consproc_Local(const char *alias)
{
    // The alias goes into the SQL as text, so callers pass a literal from their own statement. In
    // SQL a null on either side of || makes the whole text null, which is what a left join without
    // a match gives.
    return QStringLiteral("substring(trim(%1.SIGLA) || ' - ' || %1.DESCRICAO from 1 for 80)")
        .arg(QString::fromLatin1(alias));
}

// A whole number written with digits only (no sign, no blanks inside).
bool consproc_Digitos(const QString &texto, qlonglong &valor)
{
    // Eighteen digits always fit a qlonglong, whose maximum has nineteen, so the conversion below
    // cannot overflow.
    if (texto.isEmpty() || texto.size() > 18)
        return false;
    for (const QChar c : texto) {
        // Compares with '0' to '9' because QChar::isDigit would also accept the digits of other
        // scripts.
        if (c < u'0' || c > u'9')
            return false;
    }
    // The output is written only on success; on a refusal the caller's value stays as it was.
    valor = texto.toLongLong();
    return true;
}

} // namespace

int IdModuloProtocolo(const QString &modulo)
{
    const QString codigo = modulo.trimmed().toUpper();
    if (codigo == QLatin1String("IPTU"))
        return 1;
    if (codigo == QLatin1String("PONF"))
        return 2;
    // Zero is also the value the list query accepts for every module, so an unknown module lists
    // just the processes registered with sistema 0.
    return 0;
}

void DefinirProcessosDaInscricao(TConjuntoDados &lista, const QString &inscricao, const QString &modulo)
{
    lista.Fechar();
    // For IPTU the condition becomes sistema in (0, 1), for PONF in (0, 2). The year sorts first,
    // so the numbers run in order within each year.
    lista.DefinirSQL(QStringLiteral("select numero_processo as processo, ano_processo as ano\n"
                                    "from pro_cadastro\n"
                                    "where inscricao = :INSCRICAO and sistema in (0, :ID_MODULO)\n"
                                    "order by ano_processo, numero_processo"));
    lista.DefinirParametro(QStringLiteral("INSCRICAO"), inscricao);
    // A module of blanks counts as empty and falls back to Info.Modulo; other text goes on
    // untrimmed because IdModuloProtocolo trims it.
    lista.DefinirParametro(QStringLiteral("ID_MODULO"),
                           IdModuloProtocolo(modulo.trimmed().isEmpty() ? Info.Modulo : modulo));
    // Columns are added only to a list that has none, so the function can be called again for
    // another inscription without doubling them.
    if (lista.Campos().isEmpty()) {
        lista.AdicionarCampo(NovoCampo(QStringLiteral("PROCESSO"), QMetaType::QString, QStringLiteral("Processo")));
        lista.AdicionarCampo(NovoCampo(QStringLiteral("ANO"), QMetaType::QString, QStringLiteral("Ano")));
    }
}

TNumeroProcesso LerNumeroProcesso(const QString &texto)
{
    const QString limpo = texto.trimmed();
    if (limpo.isEmpty())
        throw EProcessoInvalido(QStringLiteral("Não há processo informado para pesquisa!"));
    // Splits at the first "/", so "123/2020/1" leaves "2020/1" as the year, which fails the digit
    // check below.
    const int barra = limpo.indexOf(u'/');
    if (barra < 0)
        throw EProcessoInvalido(QStringLiteral("Informe o ano do processo!"));
    qlonglong numero = 0;
    // The upper limit is the largest ten-digit number, the width the padded result allows. The
    // number is checked before the year, so when both are wrong the message is about the number.
    if (!consproc_Digitos(limpo.left(barra).trimmed(), numero) || numero <= 0 || numero > 9999999999LL)
        throw EProcessoInvalido(QStringLiteral("Processo inválido!"));
    qlonglong ano = 0;
    // Accepts 1001 to 9999; 1000 itself is refused.
    if (!consproc_Digitos(limpo.mid(barra + 1).trimmed(), ano) || ano <= 1000 || ano > 9999)
        throw EProcessoInvalido(QStringLiteral("Ano do Processo inválido!"));
    // The first 10 is the width and the second the number base: "123/2020" gives "0000000123" and
    // "2020". The search compares with equality, so the padding must match the stored number.
    return {QStringLiteral("%1").arg(numero, 10, 10, QLatin1Char('0')), QString::number(ano)};
}

std::optional<TProcessoProtocolo> PesquisarProcessoProtocolo(const TNumeroProcesso &numero)
{
    TConsulta c(AliasPadrao);
    // Left joins keep the process when its group, subject or unit has no match; that description
    // is then null and reads as an empty text.
    c.Preparar(QStringLiteral("select c.PROCESSO_GERAL, c.NOME_INTERESSADO, g.DESCRICAO as GRUPO_INTERESSADO,\n"
                              "  a.DESCRICAO as ASSUNTO, %1 as LOCALIZACAO_ATUAL, c.DATA_RECEBIMENTO,\n"
                              "  c.SISTEMA, c.INSCRICAO\n"
                              "from PRO_CADASTRO c\n"
                              "left join PRO_GRUPO_INTERESSES g on (g.CODIGO = c.GRUPO_INTERESSES)\n"
                              "left join PRO_ASSUNTOS a on (a.CODIGO_ASSUNTO = c.ASSUNTO)\n"
                              "left join UVE_ORGANOGRAMA o on (o.REFERENCIAL = c.LOCALIZACAO_ATUAL)\n"
                              "where c.NUMERO_PROCESSO = :NUMERO and c.ANO_PROCESSO = :ANO")
                   .arg(consproc_Local("o")));
    c.Vincular(QStringLiteral("NUMERO"), numero.Numero);
    c.Vincular(QStringLiteral("ANO"), numero.Ano);
    c.Executar();
    if (!c.Proximo())
        return std::nullopt;
    TProcessoProtocolo processo;
    // Values are read by position, 0 to 7 in the order of the select list, so a column added or
    // moved there must be moved here too.
    processo.ProcessoGeral = c.Valor(0).toInt();
    processo.NomeInteressado = c.Valor(1).toString();
    processo.GrupoInteressado = c.Valor(2).toString();
    processo.Assunto = c.Valor(3).toString();
    processo.LocalizacaoAtual = c.Valor(4).toString();
    processo.DataRecebimento = c.Valor(5).toDateTime();
    processo.Sistema = c.Valor(6).toInt();
    processo.Inscricao = c.Valor(7).toString();
    return processo;
}

void DefinirDespachosDoProcesso(TConjuntoDados &lista, int processoGeral)
{
    lista.Fechar();
    // REFERENCIAL breaks ties between dispatches of the same moment, which keeps their order
    // stable from one opening to the next.
    lista.DefinirSQL(QStringLiteral("select d.REFERENCIAL, d.DATA, u.NOME_COMPLETO as USUARIO,\n"
                                    "  s.DESCRICAO as MOTIVO, d.HISTORICO\n"
                                    "from PRO_DESPACHOS d\n"
                                    "left join UVE_USUARIOS u on (u.CODIGO_USUARIO = d.REF_USUARIO)\n"
                                    "left join PRO_SITUACAO_DESPACHO s on (s.CODIGO = d.SITUACAO)\n"
                                    "where d.PROC_GERAL = :PROCESSO\n"
                                    "order by d.DATA, d.REFERENCIAL"));
    lista.DefinirParametro(QStringLiteral("PROCESSO"), processoGeral);
    // Columns and key are set together, and only the first time; later calls change just the
    // statement and the process.
    if (lista.Campos().isEmpty()) {
        lista.AdicionarCampo(NovoCampo(QStringLiteral("REFERENCIAL"), QMetaType::Int, QStringLiteral("Referencial"), false));
        lista.AdicionarCampo(NovoCampo(QStringLiteral("DATA"), QMetaType::QDateTime, QStringLiteral("Data")));
        lista.AdicionarCampo(NovoCampo(QStringLiteral("USUARIO"), QMetaType::QString, QStringLiteral("Usuário")));
        lista.AdicionarCampo(NovoCampo(QStringLiteral("MOTIVO"), QMetaType::QString, QStringLiteral("Motivo")));
        lista.AdicionarCampo(NovoCampo(QStringLiteral("HISTORICO"), QMetaType::QString, QStringLiteral("Histórico")));
        lista.DefinirCamposChave(QStringLiteral("REFERENCIAL"));
    }
}

void DefinirTramitacoesDoProcesso(TConjuntoDados &lista, int processoGeral)
{
    lista.Fechar();
    // UVE_USUARIOS is joined twice, as e for the sender and r for the receiver. The left join on r
    // keeps tramitations nobody has received yet.
    lista.DefinirSQL(QStringLiteral("select m.REF_TRAM_PROC, m.DATA_ENVIO, e.NOME_COMPLETO as USUARIO_ENVIO,\n"
                                    "  t.DESCRICAO as MOTIVO, %1 as LOCAL, m.DATA_RECEBIMENTO,\n"
                                    "  r.NOME_COMPLETO as USUARIO_RECEBIMENTO\n"
                                    "from PRO_MOVIMENTACAO m\n"
                                    "left join UVE_USUARIOS e on (e.CODIGO_USUARIO = m.USUARIO_ENVIO)\n"
                                    "left join PRO_CODIGOS_TRAMITACAO t on (t.CODIGO = m.CODIGO_TRAMITACAO)\n"
                                    "left join UVE_ORGANOGRAMA o on (o.REFERENCIAL = m.LOCAL_TRAMITACAO)\n"
                                    "left join UVE_USUARIOS r on (r.CODIGO_USUARIO = m.USUARIO_RECEBIMENTO)\n"
                                    "where m.PROCESSO_GERAL = :PROCESSO\n"
                                    "order by m.DATA_ENVIO, m.REF_TRAM_PROC")
                         .arg(consproc_Local("o")));
    lista.DefinirParametro(QStringLiteral("PROCESSO"), processoGeral);
    if (lista.Campos().isEmpty()) {
        lista.AdicionarCampo(NovoCampo(QStringLiteral("REF_TRAM_PROC"), QMetaType::Int, QStringLiteral("Referencial"), false));
        lista.AdicionarCampo(NovoCampo(QStringLiteral("DATA_ENVIO"), QMetaType::QDateTime, QStringLiteral("Enviado em")));
        lista.AdicionarCampo(NovoCampo(QStringLiteral("USUARIO_ENVIO"), QMetaType::QString, QStringLiteral("Usuário - Envio")));
        lista.AdicionarCampo(NovoCampo(QStringLiteral("MOTIVO"), QMetaType::QString, QStringLiteral("Motivo")));
        lista.AdicionarCampo(NovoCampo(QStringLiteral("LOCAL"), QMetaType::QString, QStringLiteral("Local")));
        lista.AdicionarCampo(NovoCampo(QStringLiteral("DATA_RECEBIMENTO"), QMetaType::QDateTime, QStringLiteral("Recebido em")));
        lista.AdicionarCampo(NovoCampo(QStringLiteral("USUARIO_RECEBIMENTO"), QMetaType::QString, QStringLiteral("Usuário - Recebimento")));
        lista.DefinirCamposChave(QStringLiteral("REF_TRAM_PROC"));
    }
}

QString TextoDataProtocolo(const QDateTime &momento)
{
    // Without an AM/PM mark in the format, Qt writes "hh" as 00 to 23, so half past two in the
    // afternoon shows as 14:30:00.
    return momento.isValid() ? momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

QString TextoEnviadoPor(const QString &nome, const QDateTime &envio)
{
    return nome + QStringLiteral(" - ") + TextoDataProtocolo(envio);
}

QString TextoRecebidoPor(const QString &nome, const QDateTime &recebimento)
{
    // The date decides, not the name: a receiver's name without a valid date still shows "Não
    // Recebido".
    if (!recebimento.isValid())
        return QStringLiteral("Não Recebido");
    return nome + QStringLiteral(" - ") + TextoDataProtocolo(recebimento);
}
