/*
 * Reads the rows of one server-side query and turns each into a TLinhaIntimacao for the subpoena
 * desk. The query exists twice, as a Firebird block and as a PostgreSQL function, and
 * LerIntimacoes takes the columns by position, so both texts and the reader have to change
 * together. What SQL leaves raw is finished per row in C++: the previous attorney, the process
 * digit, the masked tax number and the deadline. The other public functions work beside the list,
 * giving the extra description's choices, the text of a debt status list and a decimal filter
 * value. No state is kept here between calls.
 */
#include "AcoesIntimacoes.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConfiguracaoAjuizamento.h"
#include "Constantes.h"

#include <QHash>
#include <QStringList>

// The subpoena list of the desk: one row per subpoena of an attorney (or
// without attorney) in the statuses of the filter, with the execution's
// taxpayers, debt statuses and filed value and the latest attribution,
// each read for that row only. Firebird runs it as a block, PostgreSQL as
// a function of the session; both take the attorney (0: none) and up to
// four statuses (-1: unused) as bound values.

namespace listaIntimacoes {

// Inside the block a variable is written ": NAME", a blank after the colon,
// so that the placeholder scan of the SQL layer leaves it to the server.
const char *const bloco = R"(execute block (P_PROCURADOR integer = :PROCURADOR, P_ST1 integer = :ST1,
                P_ST2 integer = :ST2, P_ST3 integer = :ST3, P_ST4 integer = :ST4, P_MOTIVO integer = :MOTIVO)
returns (ID_INTIMACAO integer, NR_PROCESSO varchar(25), ST_INTIMACAO smallint, ID_EXECUCAO integer,
         ID_PETICIONAMENTO integer, ST_RESPOSTA integer, ID_PROCURADOR integer, ID_PROCURADOR_RESPOSTA integer,
         DIAS_PRAZO integer, DT_DISPONIBILIZACAO timestamp, DT_INTIMACAO timestamp, DT_MOVIMENTACAO timestamp,
         DS_CLASSE varchar(100), DS_MOVIMENTACAO varchar(100), DS_COMPLEMENTO_RESUMO varchar(103),
         CNJ_ORIGINAL varchar(25), TP_INTIMACAO integer, VL_AJUIZADO double precision,
         CONTRIBUINTE varchar(1000), ST_EXECUCAO varchar(50), DS_ATRIBUICAO varchar(200),
         DT_ATRIBUICAO timestamp, OBS_ATRIBUICAO varchar(1000), OBS_EXTRA varchar(50),
         DS_PALAVRAS_CHAVE varchar(2000), ID_CARNE integer, DT_ULT_PAGTO timestamp, DT_ULT_VENC timestamp,
         VL_ATUALIZADO double precision, INSCRICOES varchar(1000), MODULOS varchar(1000),
         DS_MOTIVO_ARQUIVAMENTO varchar(60), DS_PROCURADOR_ATRIBUIDO varchar(60), DS_TIPO_DIVERSA varchar(200),
         TRIBUTOS varchar(1000), TP_ENTIDADE integer, CPF varchar(11), CNPJ varchar(14), CD_ESPECIAL varchar(20),
         ID_DESCRICAO_EXTRA varchar(8), MATRICULA_IMOVEL varchar(1000))
as
declare variable COMPLEMENTO varchar(1000);
declare variable ST_EXECUCAO_PROCESSO integer;
begin
  for select I.ID_INTIMACAO, I.NR_PROCESSO, I.ST_INTIMACAO, I.ID_EXECUCAO, I.ID_PETICIONAMENTO, P.ST_ENVIO,
             I.ID_PROCURADOR, P.ID_PROCURADOR, I.DIAS_PRAZO, I.DT_DISPONIBILIZACAO, I.DT_INTIMACAO,
             I.DT_MOVIMENTACAO, I.DS_CLASSE, I.DS_MOVIMENTACAO, I.DS_COMPLEMENTO, I.CNJ_ORIGINAL,
             round(E.VL_AJUIZADO, 2), I.OBS_EXTRA, E.STATUS, E.ID_CARNE, MA.DESCRICAO, PP.NOME, TD.DS_TIPO,
             I.ID_DESCRICAO_EXTRA
        from KOLT_INTIMACAO I
        left join KOLT_PETICIONAMENTO P on P.ID_PETICIONAMENTO = I.ID_PETICIONAMENTO
        left join KOLT_PROCURADORES PP on PP.ID_PROCURADOR = P.ID_PROCURADOR
        left join KOLT_TJSP_TIPOSDIVERSAS TD on TD.ID_TIPO = P.TP_PETICAO_DIVERSA
        left join KOLT_EXECUCAO E on E.ID_EXECUCAO = I.ID_EXECUCAO
        left join UVE_TABELAS_DESCRITIVAS MA on MA.ID = : P_MOTIVO and MA.CHAVE = I.ID_MOTIVO_ARQUIVAMENTO
       where I.ID_INTIMACAO > 0
         and ((: P_PROCURADOR = 0 and I.ID_PROCURADOR is null) or I.ID_PROCURADOR = : P_PROCURADOR)
         and I.ST_INTIMACAO in (: P_ST1, : P_ST2, : P_ST3, : P_ST4)
       order by I.ST_INTIMACAO, I.DIAS_PRAZO, I.ID_INTIMACAO
        into : ID_INTIMACAO, : NR_PROCESSO, : ST_INTIMACAO, : ID_EXECUCAO, : ID_PETICIONAMENTO, : ST_RESPOSTA,
             : ID_PROCURADOR, : ID_PROCURADOR_RESPOSTA, : DIAS_PRAZO, : DT_DISPONIBILIZACAO, : DT_INTIMACAO,
             : DT_MOVIMENTACAO, : DS_CLASSE, : DS_MOVIMENTACAO, : COMPLEMENTO, : CNJ_ORIGINAL, : VL_AJUIZADO,
             : OBS_EXTRA, : ST_EXECUCAO_PROCESSO, : ID_CARNE, : DS_MOTIVO_ARQUIVAMENTO, : DS_PROCURADOR_ATRIBUIDO,
             : DS_TIPO_DIVERSA, : ID_DESCRICAO_EXTRA do
  begin
    DS_COMPLEMENTO_RESUMO = iif(char_length(COMPLEMENTO) > 100, substring(COMPLEMENTO from 1 for 100) || '...',
                                COMPLEMENTO);
    TP_INTIMACAO = iif(ID_EXECUCAO is not null, 0, iif(CNJ_ORIGINAL is not null, 1, 2));
    CONTRIBUINTE = null;
    ST_EXECUCAO = null;
    VL_ATUALIZADO = null;
    INSCRICOES = null;
    MODULOS = null;
    TRIBUTOS = null;
    MATRICULA_IMOVEL = null;
    TP_ENTIDADE = null;
    CPF = null;
    CNPJ = null;
    CD_ESPECIAL = null;
    if (ID_EXECUCAO is not null) then
    begin
      select cast(list(distinct trim(PE.NOME_RAZAO), ', ') as varchar(1000))
        from KOLT_LDIVIDA L join ROJ_PESSOA PE on PE.ID_PESSOA = L.D011
       where L.ID_EXECUCAO = : ID_EXECUCAO
        into : CONTRIBUINTE;
      select cast(list(distinct L.D029, ',') as varchar(50)), round(sum(iif(L.D029 < 3, L.D010, null)), 2),
             cast(substring(list(distinct trim(L.D019), ', ') from 1 for 1000) as varchar(1000)),
             cast(substring(list(distinct trim(L.D001), ', ') from 1 for 1000) as varchar(1000))
        from KOLT_LDIVIDA L where L.ID_EXECUCAO = : ID_EXECUCAO
        into : ST_EXECUCAO, : VL_ATUALIZADO, : INSCRICOES, : MODULOS;
      select cast(substring(list(distinct trim(T.DESCRICAO), ', ') from 1 for 1000) as varchar(1000))
        from KOLT_LDIVIDA L join ZEQ_TRIBUTOS T on T.TRIBUTO = L.D020
       where L.ID_EXECUCAO = : ID_EXECUCAO
        into : TRIBUTOS;
      select cast(substring(list(distinct trim(IM.I051), ', ') from 1 for 1000) as varchar(1000))
        from KOLT_LDIVIDA L join DRYX_IMOVEIS IM on IM.I000 = L.D019
       where L.ID_EXECUCAO = : ID_EXECUCAO
        into : MATRICULA_IMOVEL;
      select first 1 PE.ID_TP_ENTIDADE, PF.CPF, PJ.CNPJ, PE.CD_ESPECIAL
        from KOLT_LDIVIDA L join ROJ_PESSOA PE on PE.ID_PESSOA = L.D011
        left join ROJ_PESSOA_FISICA PF on PF.ID_PESSOA_FISICA = PE.ID_PESSOA_FISICA
        left join ROJ_PESSOA_JURIDICA PJ on PJ.ID_PESSOA_JURIDICA = PE.ID_PESSOA_JURIDICA
       where L.ID_EXECUCAO = : ID_EXECUCAO
       order by L.D011
        into : TP_ENTIDADE, : CPF, : CNPJ, : CD_ESPECIAL;
    end
    if (ST_EXECUCAO is null and (ID_EXECUCAO is not null or CNJ_ORIGINAL is not null)) then
      ST_EXECUCAO = '-1';
    DT_ULT_PAGTO = null;
    DT_ULT_VENC = null;
    if (ST_EXECUCAO_PROCESSO = 1) then
      select first 1 PA.DATA_PAGTO, PA.VENCIMENTO
        from KOLT_PARCELAS PA
       where PA.REFERENCIAL_CARNE = : ID_CARNE and PA.DATA_PAGTO is not null
       order by PA.DATA_PAGTO desc, PA.REFERENCIAL desc
        into : DT_ULT_PAGTO, : DT_ULT_VENC;
    DS_PALAVRAS_CHAVE = null;
    select cast(substring(list(distinct trim(K.DS_PALAVRA_CHAVE), ', ') from 1 for 2000) as varchar(2000))
      from KOLT_INTIMACAO_PAL_CHAVE K
     where K.ID_PALAVRA_CHAVE > 0 and trim(K.DS_PALAVRA_CHAVE) <> ''
       and : COMPLEMENTO containing trim(K.DS_PALAVRA_CHAVE)
      into : DS_PALAVRAS_CHAVE;
    DS_ATRIBUICAO = null;
    DT_ATRIBUICAO = null;
    OBS_ATRIBUICAO = null;
    select first 1 H.DS_HISTORICO, H.DT_HISTORICO, cast(substring(H.OBSERVACAO from 1 for 1000) as varchar(1000))
      from KOLT_INTIMACAO_HISTORICO H
     where H.ID_INTIMACAO = : ID_INTIMACAO and H.ST_HISTORICO = 1
     order by H.ID_HISTORICO desc
      into : DS_ATRIBUICAO, : DT_ATRIBUICAO, : OBS_ATRIBUICAO;
    suspend;
  end
end)";

// Keyword containment ignores letter case, as Firebird's CONTAINING does.
const char *const funcao = R"(create or replace function pg_temp.ufrmintimacoes_qryintimacoes(
  p_procurador integer, p_st1 integer, p_st2 integer, p_st3 integer, p_st4 integer, p_motivo integer)
returns table (ID_INTIMACAO integer, NR_PROCESSO varchar, ST_INTIMACAO smallint, ID_EXECUCAO integer,
               ID_PETICIONAMENTO integer, ST_RESPOSTA integer, ID_PROCURADOR integer, ID_PROCURADOR_RESPOSTA integer,
               DIAS_PRAZO integer, DT_DISPONIBILIZACAO timestamp, DT_INTIMACAO timestamp, DT_MOVIMENTACAO timestamp,
               DS_CLASSE varchar, DS_MOVIMENTACAO varchar, DS_COMPLEMENTO_RESUMO text, CNJ_ORIGINAL varchar,
               TP_INTIMACAO integer, VL_AJUIZADO double precision, CONTRIBUINTE text, ST_EXECUCAO text,
               DS_ATRIBUICAO varchar, DT_ATRIBUICAO timestamp, OBS_ATRIBUICAO text, OBS_EXTRA varchar,
               DS_PALAVRAS_CHAVE text, ID_CARNE integer, DT_ULT_PAGTO timestamp, DT_ULT_VENC timestamp,
               VL_ATUALIZADO double precision, INSCRICOES text, MODULOS text, DS_MOTIVO_ARQUIVAMENTO varchar,
               DS_PROCURADOR_ATRIBUIDO varchar, DS_TIPO_DIVERSA varchar, TRIBUTOS text, TP_ENTIDADE integer,
               CPF varchar, CNPJ varchar, CD_ESPECIAL varchar, ID_DESCRICAO_EXTRA varchar, MATRICULA_IMOVEL text)
language plpgsql stable as $fn$
#variable_conflict use_column
begin
  return query
  select i.ID_INTIMACAO, i.NR_PROCESSO::varchar, i.ST_INTIMACAO, i.ID_EXECUCAO, i.ID_PETICIONAMENTO,
         p.ST_ENVIO::integer, i.ID_PROCURADOR, p.ID_PROCURADOR, i.DIAS_PRAZO, i.DT_DISPONIBILIZACAO, i.DT_INTIMACAO,
         i.DT_MOVIMENTACAO, i.DS_CLASSE::varchar, i.DS_MOVIMENTACAO::varchar,
         case when char_length(i.DS_COMPLEMENTO) > 100 then substring(i.DS_COMPLEMENTO from 1 for 100) || '...'
              else i.DS_COMPLEMENTO::text end,
         i.CNJ_ORIGINAL::varchar,
         case when i.ID_EXECUCAO is not null then 0 when i.CNJ_ORIGINAL is not null then 1 else 2 end,
         round(e.VL_AJUIZADO::numeric, 2)::double precision,
         (select string_agg(distinct trim(pe.NOME_RAZAO), ', ')
            from KOLT_LDIVIDA l join ROJ_PESSOA pe on pe.ID_PESSOA = l.D011
           where l.ID_EXECUCAO = i.ID_EXECUCAO),
         coalesce(d.ST, case when i.ID_EXECUCAO is not null or i.CNJ_ORIGINAL is not null then '-1' end),
         h.DS_HISTORICO::varchar, h.DT_HISTORICO, left(h.OBSERVACAO, 1000), i.OBS_EXTRA::varchar,
         (select left(string_agg(distinct btrim(k.DS_PALAVRA_CHAVE), ', '), 2000) from KOLT_INTIMACAO_PAL_CHAVE k
           where k.ID_PALAVRA_CHAVE > 0 and btrim(k.DS_PALAVRA_CHAVE) <> ''
             and strpos(upper(i.DS_COMPLEMENTO), upper(btrim(k.DS_PALAVRA_CHAVE))) > 0),
         e.ID_CARNE, u.DATA_PAGTO, u.VENCIMENTO, d.VL, d.INSCRICOES, d.MODULOS, ma.DESCRICAO::varchar,
         pp.NOME::varchar, td.DS_TIPO::varchar,
         (select left(string_agg(distinct btrim(t.DESCRICAO), ', '), 1000)
            from KOLT_LDIVIDA l join ZEQ_TRIBUTOS t on t.TRIBUTO = l.D020
           where l.ID_EXECUCAO = i.ID_EXECUCAO),
         dv.ID_TP_ENTIDADE, dv.CPF::varchar, dv.CNPJ::varchar, dv.CD_ESPECIAL::varchar,
         i.ID_DESCRICAO_EXTRA::varchar,
         (select left(string_agg(distinct btrim(im.I051), ', '), 1000)
            from KOLT_LDIVIDA l join DRYX_IMOVEIS im on im.I000 = l.D019
           where l.ID_EXECUCAO = i.ID_EXECUCAO)
    from KOLT_INTIMACAO i
    left join KOLT_PETICIONAMENTO p on p.ID_PETICIONAMENTO = i.ID_PETICIONAMENTO
    left join KOLT_PROCURADORES pp on pp.ID_PROCURADOR = p.ID_PROCURADOR
    left join KOLT_TJSP_TIPOSDIVERSAS td on td.ID_TIPO = p.TP_PETICAO_DIVERSA
    left join KOLT_EXECUCAO e on e.ID_EXECUCAO = i.ID_EXECUCAO
    left join UVE_TABELAS_DESCRITIVAS ma on ma.ID = p_motivo and ma.CHAVE = i.ID_MOTIVO_ARQUIVAMENTO
    left join lateral (select left(string_agg(distinct l.D029::text, ','), 50) as ST,
                              round(sum(case when l.D029 < 3 then l.D010 end)::numeric, 2)::double precision as VL,
                              left(string_agg(distinct btrim(l.D019), ', '), 1000) as INSCRICOES,
                              left(string_agg(distinct btrim(l.D001), ', '), 1000) as MODULOS
                         from KOLT_LDIVIDA l where l.ID_EXECUCAO = i.ID_EXECUCAO) d on true
    left join lateral (select pe.ID_TP_ENTIDADE, pf.CPF, pj.CNPJ, pe.CD_ESPECIAL
                         from KOLT_LDIVIDA l join ROJ_PESSOA pe on pe.ID_PESSOA = l.D011
                         left join ROJ_PESSOA_FISICA pf on pf.ID_PESSOA_FISICA = pe.ID_PESSOA_FISICA
                         left join ROJ_PESSOA_JURIDICA pj on pj.ID_PESSOA_JURIDICA = pe.ID_PESSOA_JURIDICA
                        where l.ID_EXECUCAO = i.ID_EXECUCAO
                        order by l.D011 limit 1) dv on true
    left join lateral (select pa.DATA_PAGTO, pa.VENCIMENTO from KOLT_PARCELAS pa
                        where e.STATUS = 1 and pa.REFERENCIAL_CARNE = e.ID_CARNE and pa.DATA_PAGTO is not null
                        order by pa.DATA_PAGTO desc, pa.REFERENCIAL desc limit 1) u on true
    left join lateral (select x.DS_HISTORICO, x.DT_HISTORICO, x.OBSERVACAO from KOLT_INTIMACAO_HISTORICO x
                        where x.ID_INTIMACAO = i.ID_INTIMACAO and x.ST_HISTORICO = 1
                        order by x.ID_HISTORICO desc limit 1) h on true
   where i.ID_INTIMACAO > 0
     and ((p_procurador = 0 and i.ID_PROCURADOR is null) or i.ID_PROCURADOR = p_procurador)
     and i.ST_INTIMACAO in (p_st1, p_st2, p_st3, p_st4)
   order by i.ST_INTIMACAO, i.DIAS_PRAZO, i.ID_INTIMACAO;
end
$fn$)";

// The schema has to be written out, since PostgreSQL does not search pg_temp for function names,
// and the function must already exist in the same session. The arguments are positional and follow
// the function's header; the placeholder names equal those in the block's header, so one set of
// bindings serves both databases.
const QString chamada =
    QStringLiteral("select * from pg_temp.ufrmintimacoes_qryintimacoes(:PROCURADOR, :ST1, :ST2, :ST3, :ST4, :MOTIVO)");

// The order by id is what makes the lowest id win in ProcuradoresPorNome. Leaving out ids up to 0
// keeps 0 free to mean "no such attorney" in LerIntimacoes.
const QString sqlProcuradoresAtivos =
    QStringLiteral("select ID_PROCURADOR, NOME from KOLT_PROCURADORES where ATIVO = 'S' and ID_PROCURADOR > 0 "
                   "order by ID_PROCURADOR");

// The attorney a history text "Atribuída de [x] para [y]" names first;
// "<Sincronização>" for an attribution from nobody.
QString NomeAnterior(const QString &texto)
{
    // Worked on "Atribuída de [ABC] para [XYZ]": "de [" is found at 10, the name starts four
    // characters later at 14, the first closing bracket is at 17, and the length 17 - 10 - 4 = 3
    // gives "ABC".
    const qsizetype inicio = texto.indexOf(QLatin1String("de ["));
    // An empty text ends here too, as a null history text does once converted to a string.
    if (inicio < 0)
        return QStringLiteral("<Sincronização>");
    // The search starts at the match, so a bracket earlier in the text cannot end the name.
    // Without a closing bracket the length -1 makes mid take everything to the end.
    const qsizetype fim = texto.indexOf(QLatin1Char(']'), inicio);
    return texto.mid(inicio + 4, fim < 0 ? -1 : fim - inicio - 4);
}

// The seventh digit of the process number, which the attribution by range
// reads; -1 when there is none.
int FaixaProcesso(const QString &processo)
{
    // A number shorter than seven characters yields a null QChar, which is not a digit and so
    // gives -1 without reading past the end. The position counts every character: "0001234-56"
    // gives 4, but a leading blank would shift it, which is why LerIntimacoes passes the trimmed
    // number.
    const QChar setimo = processo.size() >= 7 ? processo.at(6) : QChar();
    return setimo.isDigit() ? setimo.digitValue() : -1;
}

// The digits laid on the mask ("0" a digit); empty without digits.
QString Mascarar(const QString &digitos, const QString &mascara)
{
    // Without this exit the loop would fill every digit place with 0 and show a missing number as
    // a real-looking one.
    if (digitos.isEmpty())
        return QString();
    QString texto;
    int proximo = 0;
    // Characters of the mask other than "0" are copied; each "0" takes the next character of the
    // input, or stays "0" once the input is used up. Input beyond the last place is dropped.
    // "12345678901" on "000.000.000-00" becomes "123.456.789-01".
    for (const QChar c : mascara)
        texto += c != QLatin1Char('0') ? c : proximo < digitos.size() ? digitos.at(proximo++) : QLatin1Char('0');
    return texto;
}

// The tax number of the debtor: a legal person's CNPJ, a natural person's
// CPF, the code the register gives any other person otherwise.
QString DocumentoContribuinte(const QVariant &entidade, const QString &cpf, const QString &cnpj,
                              const QString &outroCodigo)
{
    // The type alone decides which number is shown: a legal person whose CNPJ is blank gets an
    // empty text, not the other code. "11222333000144" comes out as "11.222.333/0001-44".
    if (!ValorNulo(entidade) && entidade.toInt() == 1)
        return Mascarar(cnpj.trimmed(), QStringLiteral("00.000.000/0000-00"));
    if (!ValorNulo(entidade) && entidade.toInt() == 2)
        return Mascarar(cpf.trimmed(), QStringLiteral("000.000.000-00"));
    // A null type also lands here. That is the case of a subpoena without an execution, whose
    // debtor columns are all null, so the result is empty.
    return outroCodigo.trimmed();
}

// The descriptive table of the archive reasons.
int TabelaMotivosArquivamento()
{
    // Text that is not a number converts to 0. An id that matches no descriptive table does no
    // harm to the list: the reasons are left joined, so the row stays and only its archive reason
    // is null.
    return LerConfiguracao(24, QStringLiteral("0")).toInt();
}

// The active attorneys by name; the first id when two share a name.
QHash<QString, int> ProcuradoresPorNome(const QString &conexao)
{
    // Built once per list, so that finding the previous attorney's id costs a hash lookup per row
    // instead of a query. The names are compared exactly, letter case included.
    QHash<QString, int> ids;
    TConsulta consulta(conexao);
    consulta.Preparar(sqlProcuradoresAtivos);
    consulta.Executar();
    while (consulta.Proximo()) {
        const QString nome = consulta.Valor(1).toString();
        // QHash::insert replaces the value of an existing key, so without this test the last id
        // would win. With ids 3 and 8 under one name, 3 arrives first and stays.
        if (!ids.contains(nome))
            ids.insert(nome, consulta.Valor(0).toInt());
    }
    return ids;
}

// The entries of the extra description: the active rows of its table.
const QString sqlDescricoesExtras =
    QStringLiteral("select CHAVE, DESCRICAO from UVE_TABELAS_DESCRITIVAS where ID = :ID and ATIVA = 'S' "
                   "order by CHAVE");

// The extra description's caption and table.
inline constexpr TConfigAjuizamento TituloDescricaoExtra{27, ""};
// Held as text like the caption; LerDescricaoExtra converts it to an integer before binding it as
// the table's ID.
inline constexpr TConfigAjuizamento TabelaDescricaoExtra{28, "0"};

} // namespace listaIntimacoes

// Scans the entries in order and returns the first match. An unknown key and the blank entry both
// give an empty text, so a caller cannot tell them apart by the result. Keys are compared exactly,
// which works for subpoena rows because both the entries and TLinhaIntimacao's DescricaoExtra are
// trimmed when read.
QString TDescricaoExtra::Descricao(const QString &chave) const
{
    for (const auto &item : Itens)
        if (item.first == chave)
            return item.second;
    return QString();
}

// Expects the form the list query gives in ST_EXECUCAO: distinct debt statuses separated by
// commas, or "-1" when the subpoena has an execution or an original CNJ number but no debt status
// was found. Each recognised status becomes a line that ends in a blank, in the order of the list;
// an empty list gives an empty text.
QString TextoStatusDividas(const QString &lista)
{
    QStringList linhas;
    for (const QString &item : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool numero = false;
        const int status = item.trimmed().toInt(&numero);
        // A failed conversion returns 0, so without this test a stray piece of text would be shown
        // as status 0.
        if (!numero)
            continue;
        // -1 has no entry in the status table and needs its own text. Any other number outside the
        // table's range is left out silently, which also keeps the index passed to Texto within
        // bounds.
        if (status == -1)
            linhas.append(QStringLiteral("<<Processo Excluído>> "));
        else if (status >= 0 && status < vt_Status_DividaAtiva.Count())
            linhas.append(vt_Status_DividaAtiva.Texto(status) + QLatin1Char(' '));
    }
    return linhas.join(QLatin1Char('\n'));
}

// Turns a number typed with a decimal comma into one with a decimal point: "1.234,56" becomes
// "1234.56". The input must use the dot for thousands only, since "12.5" would become "125".
// Nothing checks that the text is a number; other characters pass through unchanged.
QString ValorFiltroDecimal(const QString &texto)
{
    QString valor = texto;
    // The dots have to go before the comma is replaced; in the other order the new decimal point
    // would be removed as well, and "1234,56" would end as "123456".
    valor.remove(QLatin1Char('.'));
    return valor.replace(QLatin1Char(','), QLatin1Char('.'));
}

// The result holds the caption and the entries in key order. When the table has no active rows,
// the blank entry is still there, so Itens is never empty.
TDescricaoExtra LerDescricaoExtra(const QString &conexao)
{
    using namespace listaIntimacoes;
    TDescricaoExtra descricao;
    descricao.Titulo = LerConfiguracao(TituloDescricaoExtra).trimmed();
    // The blank entry comes first and stands for "no extra description"; its empty key equals what
    // LerIntimacoes stores for a null column.
    descricao.Itens.append({QString(), QString()});
    TConsulta consulta(conexao.isEmpty() ? AliasPadrao : conexao);
    consulta.Preparar(sqlDescricoesExtras);
    consulta.Vincular(QStringLiteral("ID"), LerConfiguracao(TabelaDescricaoExtra).toInt());
    consulta.Executar();
    while (consulta.Proximo())
        descricao.Itens.append({consulta.Valor(0).toString().trimmed(), consulta.Valor(1).toString().trimmed()});
    return descricao;
}

// The three texts are not alternatives of one kind: the first is a complete statement for
// Firebird, the second only defines the PostgreSQL function, and the third calls it. The literals
// are UTF-8 char arrays, hence the conversion.
TProcedimentoLinhas ProcedimentoListaIntimacoes()
{
    using namespace listaIntimacoes;
    return {QString::fromUtf8(bloco), QString::fromUtf8(funcao), chamada};
}

// Rows come in the order of the query: status, days of the deadline, id. Null numbers become 0,
// null dates invalid dates and null texts empty strings, except for the columns tested with
// ValorNulo below, whose fields keep their initial value. The caller supplies today's date, so the
// deadlines do not depend on the clock here.
QList<TLinhaIntimacao> LerIntimacoes(int procurador, const QList<int> &status, const QDate &hoje,
                                     const QString &conexao)
{
    using namespace listaIntimacoes;
    const QString alias = conexao.isEmpty() ? AliasPadrao : conexao;
    const QHash<QString, int> procuradores = ProcuradoresPorNome(alias);
    TConsulta consulta(alias);
    PrepararProcedimento(consulta, ProcedimentoListaIntimacoes());
    // The query reads 0 as "without attorney"; a negative id is brought to 0 so that it selects
    // those rows too, instead of being compared with ID_PROCURADOR.
    consulta.Vincular(QStringLiteral("PROCURADOR"), qMax(procurador, 0));
    // The statement has exactly four status places. {0, 2} binds ST1 = 0, ST2 = 2 and -1 for the
    // other two; a fifth status would be ignored, and an empty list binds -1 everywhere.
    for (int k = 0; k < 4; ++k)
        consulta.Vincular(QStringLiteral("ST%1").arg(k + 1), status.value(k, -1));
    consulta.Vincular(QStringLiteral("MOTIVO"), TabelaMotivosArquivamento());
    consulta.Executar();
    QList<TLinhaIntimacao> linhas;
    while (consulta.Proximo()) {
        TLinhaIntimacao linha;
        // The indexes follow the "returns" lists of both SQL texts, from 0 (ID_INTIMACAO) to 40
        // (MATRICULA_IMOVEL). A column inserted in the middle shifts every index after it, so a
        // new one is easiest to add at the end of both.
        linha.Id = consulta.Valor(0).toInt();
        linha.Processo = consulta.Valor(1).toString().trimmed();
        linha.Status = consulta.Valor(2).toInt();
        linha.IdExecucao = consulta.Valor(3).toInt();
        linha.IdPeticionamento = consulta.Valor(4).toInt();
        // Null means there is no answering petition or no sending status. Converted, it would
        // become 0 and look like a real status to CalcularPrazo, which receives this field.
        if (!ValorNulo(consulta.Valor(5)))
            linha.StResposta = consulta.Valor(5).toInt();
        linha.IdProcurador = consulta.Valor(6).toInt();
        linha.IdProcuradorResposta = consulta.Valor(7).toInt();
        linha.DiasPrazo = consulta.Valor(8).toInt();
        linha.Disponibilizacao = consulta.Valor(9).toDate();
        linha.Intimacao = consulta.Valor(10).toDate();
        linha.Movimentacao = consulta.Valor(11).toDate();
        linha.DsClasse = consulta.Valor(12).toString().trimmed();
        linha.DsMovimentacao = consulta.Valor(13).toString().trimmed();
        // At most 100 characters of the complement, followed by "..." when it was longer.
        linha.DsComplementoResumo = consulta.Valor(14).toString().trimmed();
        linha.CnjOriginal = consulta.Valor(15).toString().trimmed();
        // 0 with an execution, 1 without one but with an original CNJ number, 2 with neither.
        linha.Tipo = consulta.Valor(16).toInt();
        // Keeps a missing filed value apart from a filed value of zero.
        if (!ValorNulo(consulta.Valor(17)))
            linha.VlAjuizado = consulta.Valor(17).toDouble();
        linha.Contribuinte = consulta.Valor(18).toString();
        linha.StExecucao = consulta.Valor(19).toString();
        // Both columns are null when the subpoena has no attribution in its history. Without this
        // test NomeAnterior would get an empty text and report a synchronization that never took
        // place.
        if (!ValorNulo(consulta.Valor(20)) || !ValorNulo(consulta.Valor(21))) {
            linha.DsProcuradorAnterior = NomeAnterior(consulta.Valor(20).toString());
            // Gives 0 when the name is not that of an active attorney, as with one since
            // deactivated; the name itself is still kept for display.
            linha.IdProcuradorAnterior = procuradores.value(linha.DsProcuradorAnterior, 0);
            linha.Atribuicao = consulta.Valor(21).toDateTime();
            linha.ObsAtribuicao = consulta.Valor(22).toString();
        }
        linha.ObsExtra = consulta.Valor(23).toString().trimmed();
        // The keywords are searched in the whole complement, not in its summary, so a row can list
        // one that the shortened text does not contain.
        linha.PalavrasChave = consulta.Valor(24).toString();
        linha.IdCarne = consulta.Valor(25).toInt();
        // This date and the next are filled only for an execution in status 1, from the latest
        // paid instalment of its carnê; otherwise both are invalid.
        linha.UltimoPagamento = consulta.Valor(26).toDate();
        linha.VencimentoUltimoPagamento = consulta.Valor(27).toDate();
        // The sum covers only debts with a status below 3 and is null when there are none. Debts
        // of 100, 50 and 30 in statuses 0, 1 and 3 give 150.
        if (!ValorNulo(consulta.Valor(28)))
            linha.VlAtualizado = consulta.Valor(28).toDouble();
        // The SQL cuts this list, like those of modules, taxes and property registrations, at 1000
        // characters, so its last item may be incomplete.
        linha.Inscricoes = consulta.Valor(29).toString();
        linha.Modulos = consulta.Valor(30).toString();
        linha.DsMotivoArquivamento = consulta.Valor(31).toString().trimmed();
        linha.DsProcuradorAtribuido = consulta.Valor(32).toString().trimmed();
        linha.DsTipoDiversa = consulta.Valor(33).toString().trimmed();
        linha.FaixaProcesso = FaixaProcesso(linha.Processo);
        linha.Tributos = consulta.Valor(34).toString();
        // With several debtors, the number is that of the one with the lowest person id, while
        // Contribuinte names them all.
        linha.DocumentoContribuinte = DocumentoContribuinte(consulta.Valor(35), consulta.Valor(36).toString(),
                                                            consulta.Valor(37).toString(),
                                                            consulta.Valor(38).toString());
        linha.DescricaoExtra = consulta.Valor(39).toString().trimmed();
        linha.MatriculaImovel = consulta.Valor(40).toString();
        // Has to come after the status, dates, days and answer status are filled, since it works
        // from those fields of the row.
        linha.Prazo = CalcularPrazo(linha.Status, linha.Disponibilizacao, linha.Intimacao, linha.DiasPrazo,
                                    linha.StResposta, hoje);
        linhas.append(linha);
    }
    return linhas;
}
