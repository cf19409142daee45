/*
 * Finds the persons to be named as parties for a list of debt items, with the address, document
 * and flags of each. The choice runs inside the database: a block on Firebird and a session
 * function on PostgreSQL walk the candidates of a debt by the same rules and return one row per
 * party. Ler sends the items in groups as one bound text, and Pessoa turns a row into a struct
 * that is filed under the item its first column points to. Both SQL bodies and Pessoa depend on
 * one column order, so a change to one must be carried to the others.
 */
#include "ConsultaPartes.h"

#include "Banco.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

namespace consulta_partes {

// Firebird: the block over a group of items, each given as "debt,item;"
// in one bound text, its rows led by the item's position in the text.
// Inside the body a variable is written ": NAME", with a blank after the
// colon, so that the SQL layer does not take it for a value to bind.
//
// The candidates come in the order of their types (exclusive types first,
// then the filing order, the share and the start); the walk stops where an
// exclusive type says so. A person met twice (the debtor who is a partner
// too, a partner of two rows) is one party. A person's first address is
// sorted by "ID_ENDERECO + 0": ordered by the bare key, Firebird walks the
// whole address key from its start to the person's row instead of sorting
// the person's few addresses. The items of a group come by inscription, so
// the origin's addresses are kept from one item to the next of the same
// inscription and module, and a person's data and block from one row to
// the next of the same person.
const char *const bloco = R"(execute block (P_ITENS varchar(8000) = :ITENS, P_DATA timestamp = :DT_DIVIDA,
  P_ENDERECO integer = :ENDERECO_PARTE)
returns (N integer, ID_PESSOA integer, TP_PESSOA smallint, PRINCIPAL smallint, DS_LOGRADOURO varchar(250),
         NR_ENDERECO varchar(15), COMPLEMENTO varchar(40), BAIRRO varchar(60), DS_MUNICIPIO varchar(60),
         UF varchar(2), CEP varchar(8), NOME_RAZAO varchar(100), DOCUMENTO varchar(14), CRITICAR_RG smallint,
         RG varchar(15), DT_NASCIMENTO timestamp, DS_TP_SEXO varchar(20), DS_TP_PESSOA varchar(8),
         BLOQUEADA smallint, REMOVIDA smallint)
as
declare variable RESTO varchar(8000);
declare variable PAR varchar(30);
declare variable P_DIVIDA integer;
declare variable P_ITEM integer;
declare variable MODULO char(4);
declare variable INSCRICAO varchar(20);
declare variable REGISTRO integer;
declare variable EXCLUSIVO char(1);
declare variable TODOS char(1);
declare variable TIPO integer;
declare variable TIPO_EXCLUSIVO integer;
declare variable TOMADOS integer;
declare variable VISTOS varchar(8000);
declare variable ORIGEM smallint;
declare variable RG_CONFIG smallint;
declare variable ENTIDADE integer;
declare variable CPF varchar(11);
declare variable CNPJ varchar(14);
declare variable E_RUA varchar(250);
declare variable E_NUM varchar(20);
declare variable E_COMP varchar(40);
declare variable E_BAI varchar(60);
declare variable E_CID varchar(200);
declare variable E_CEP varchar(8);
declare variable E_UF varchar(2);
declare variable M_RUA varchar(250);
declare variable M_NUM varchar(20);
declare variable M_COMP varchar(40);
declare variable M_BAI varchar(60);
declare variable M_CID varchar(200);
declare variable M_CEP varchar(8);
declare variable M_UF varchar(2);
declare variable K_INSCRICAO varchar(20);
declare variable K_MODULO char(4);
declare variable K_ACHOU integer;
declare variable KE_RUA varchar(250);
declare variable KE_NUM varchar(20);
declare variable KE_COMP varchar(40);
declare variable KE_BAI varchar(60);
declare variable KE_CID varchar(200);
declare variable KE_CEP varchar(8);
declare variable KE_UF varchar(2);
declare variable KM_RUA varchar(250);
declare variable KM_NUM varchar(20);
declare variable KM_COMP varchar(40);
declare variable KM_BAI varchar(60);
declare variable KM_CID varchar(200);
declare variable KM_CEP varchar(8);
declare variable KM_UF varchar(2);
declare variable LIDA integer;
begin
  RG_CONFIG = 0;
  select first 1 case when trim(coalesce(K.VL_CONFIG, '')) = '' then 0 else cast(trim(K.VL_CONFIG) as smallint) end
    from KOLT_AJUIZAMENTO_CONFIG K where K.ID_CONFIG = 22 into : RG_CONFIG;
  N = -1;
  RESTO = P_ITENS;
  while (position(';' in RESTO) > 0) do
  begin
    N = N + 1;
    PAR = substring(RESTO from 1 for position(';' in RESTO) - 1);
    RESTO = substring(RESTO from position(';' in RESTO) + 1);
    P_DIVIDA = cast(substring(PAR from 1 for position(',' in PAR) - 1) as integer);
    P_ITEM = cast(substring(PAR from position(',' in PAR) + 1) as integer);
    MODULO = null;
    INSCRICAO = null;
    select L.D001, trim(L.D019) from KOLT_LDIVIDA L where L.D000 = : P_DIVIDA into : MODULO, : INSCRICAO;
    REGISTRO = null;
    if (MODULO in ('IPTU', 'BLQ')) then
      select first 1 I.REFERENCIAL from DRYX_IMOVEIS I where I.I000 = : INSCRICAO into : REGISTRO;
    else if (MODULO = 'PONF') then
      select first 1 M.REFERENCIAL from DRYX_MOBILIARIO M where M.M000 = : INSCRICAO into : REGISTRO;
    else if (MODULO = 'ZOC') then
      select first 1 C.REFERENCIAL_DADOS from KOLT_DETALHE D
        join ZOC_PARCELAS P on (P.REFERENCIAL = D.REF_PARCELA) join ZOC_CARNES C on (C.REFERENCIAL = P.REFERENCIAL_CARNE)
       where D.REF_LDIVIDA = : P_DIVIDA into : REGISTRO;
    TOMADOS = 0;
    TIPO_EXCLUSIVO = null;
    VISTOS = ',';
    for select X.PESSOA, X.EXCLUSIVO, X.TODOS, X.TIPO from (
          select L.D011 as PESSOA, cast('N' as char(1)) as EXCLUSIVO, cast('S' as char(1)) as TODOS, -1 as TIPO,
                 -1 as ORDEM, cast(0 as double precision) as PERCENTAGEM, cast(null as timestamp) as DATA_INICIO
            from KOLT_LDIVIDA L where L.D000 = : P_DIVIDA and L.D001 = 'WEXL'
          union
          select L.D011, cast('N' as char(1)), cast('S' as char(1)), -1, -1, cast(0 as double precision),
                 cast(null as timestamp)
            from KOLT_LDIVIDA L where L.D000 = : P_DIVIDA and L.D001 = 'ZOC'
             and not exists (select 1 from DRYX_SOCIOS S where S.CODIGO_SOCIO = L.D011
                               and S.REFERENCIAL_MOB = : REGISTRO and S.ID_SOCIO > 0 and S.MODULO = L.D001)
          union
          select S.CODIGO_SOCIO, cast(coalesce(T.EXCLUSIVO, 'N') as char(1)), cast(coalesce(T.TODOS, 'S') as char(1)),
                 T.ID_SOCIO_TP, T.ORDEM_AJUIZAMENTO, cast(coalesce(S.PERCENTAGEM, 0) as double precision), S.DATA_INICIO
            from DRYX_SOCIOS S join DRYX_SOCIOS_TP T on (T.MODULO = S.MODULO and T.ID_SOCIO_TP = S.ID_TIPO_SOCIO)
           where S.REFERENCIAL_MOB = : REGISTRO and S.ID_SOCIO > 0 and S.DATA_TERMINO is null
             and S.MODULO = case when : MODULO = 'BLQ' then 'IPTU' else : MODULO end and T.ORDEM_AJUIZAMENTO > 0
        ) X
        where exists (select 1 from ROJ_PESSOA P where P.ID_PESSOA = X.PESSOA)
        order by X.EXCLUSIVO desc, X.ORDEM, X.PERCENTAGEM desc, X.DATA_INICIO, X.PESSOA
        into : ID_PESSOA, : EXCLUSIVO, : TODOS, : TIPO do
    begin
      if (TOMADOS = 0 and EXCLUSIVO = 'S') then
        TIPO_EXCLUSIVO = TIPO;
      else if (TIPO_EXCLUSIVO is not null and ((TOMADOS = 1 and TODOS = 'N') or (TODOS = 'S' and TIPO <> TIPO_EXCLUSIVO))) then
        leave;
      if (position(',' || ID_PESSOA || ',' in VISTOS) = 0) then
      begin
        VISTOS = VISTOS || ID_PESSOA || ',';
        TP_PESSOA = case when TOMADOS = 0 then 0 else 1 end;
        TOMADOS = TOMADOS + 1;
        E_RUA = null; E_NUM = null; E_COMP = null; E_BAI = null; E_CID = null; E_CEP = null; E_UF = null;
        M_RUA = null; M_NUM = null; M_COMP = null; M_BAI = null; M_CID = null; M_CEP = null; M_UF = null;
        ORIGEM = case when P_ENDERECO = 1 or (P_ENDERECO = 0 and TP_PESSOA = 0) then 1 else 0 end;
        if (ORIGEM = 0) then
        begin
          select first 1 E.DS_LOGRADOURO, E.NR_ENDERECO, E.COMPLEMENTO, E.BAIRRO, C.DS_MUNICIPIO, U.UF, E.CEP
            from ROJ_ENDERECO E left join ROJ_MUNICIPIO C on (C.ID_MUNICIPIO = E.ID_MUNICIPIO)
            left join ROJ_ESTADO U on (U.ID_ESTADO = C.ID_ESTADO)
           where E.ID_PESSOA = : ID_PESSOA and E.ENTREGA = 1 order by E.ID_ENDERECO + 0
            into : E_RUA, : E_NUM, : E_COMP, : E_BAI, : E_CID, : E_UF, : E_CEP;
          select first 1 E.DS_LOGRADOURO, E.NR_ENDERECO, E.COMPLEMENTO, E.BAIRRO, C.DS_MUNICIPIO, U.UF, E.CEP
            from ROJ_ENDERECO E left join ROJ_MUNICIPIO C on (C.ID_MUNICIPIO = E.ID_MUNICIPIO)
            left join ROJ_ESTADO U on (U.ID_ESTADO = C.ID_ESTADO)
           where E.ID_PESSOA = : ID_PESSOA and E.PRINCIPAL = 1 order by E.ID_ENDERECO + 0
            into : M_RUA, : M_NUM, : M_COMP, : M_BAI, : M_CID, : M_UF, : M_CEP;
          if (P_ENDERECO = 0 and trim(coalesce(M_RUA, E_RUA, '')) = '') then
            ORIGEM = 1;
        end
        if (ORIGEM = 1) then
        begin
          if (K_ACHOU is null or K_INSCRICAO is distinct from INSCRICAO or K_MODULO is distinct from MODULO) then
          begin
            select first 1 K.ENDERECO_PRINCIPAL, K.NUMERO_PRINCIPAL, K.COMPLEMENTO_PRINCIPAL, K.BAIRRO_PRINCIPAL,
                   substring(K.CIDADE_PRINCIPAL from 1 for 60), K.ESTADO_PRINCIPAL, K.CEP_PRINCIPAL,
                   K.ENDERECO_ENTREGA, K.NUMERO_ENTREGA, K.COMPLEMENTO_ENTREGA, K.BAIRRO_ENTREGA,
                   substring(K.CIDADE_ENTREGA from 1 for 60), K.ESTADO_ENTREGA, K.CEP_ENTREGA
              from PROC_KOLT_ENDERECOS(: INSCRICAO, : MODULO) K
              into : KM_RUA, : KM_NUM, : KM_COMP, : KM_BAI, : KM_CID, : KM_UF, : KM_CEP,
                   : KE_RUA, : KE_NUM, : KE_COMP, : KE_BAI, : KE_CID, : KE_UF, : KE_CEP;
            K_ACHOU = row_count;
            K_INSCRICAO = INSCRICAO;
            K_MODULO = MODULO;
          end
          if (K_ACHOU = 1) then
          begin
            M_RUA = KM_RUA; M_NUM = KM_NUM; M_COMP = KM_COMP; M_BAI = KM_BAI; M_CID = KM_CID; M_UF = KM_UF;
            M_CEP = KM_CEP;
            E_RUA = KE_RUA; E_NUM = KE_NUM; E_COMP = KE_COMP; E_BAI = KE_BAI; E_CID = KE_CID; E_UF = KE_UF;
            E_CEP = KE_CEP;
          end
        end
        if (trim(coalesce(E_RUA, '')) = '' or trim(coalesce(E_BAI, '')) = '' or trim(coalesce(E_CID, '')) = ''
            or trim(coalesce(E_CEP, '')) = '' or trim(coalesce(E_UF, '')) = '') then
        begin
          PRINCIPAL = 1;
          E_RUA = M_RUA; E_NUM = M_NUM; E_COMP = M_COMP; E_BAI = M_BAI; E_CID = M_CID; E_CEP = M_CEP; E_UF = M_UF;
        end
        else
          PRINCIPAL = 0;
        DS_LOGRADOURO = substring(trim(E_RUA) from 1 for 250);
        NR_ENDERECO = substring(trim(E_NUM) from 1 for 15);
        COMPLEMENTO = substring(trim(E_COMP) from 1 for 40);
        BAIRRO = substring(trim(E_BAI) from 1 for 60);
        DS_MUNICIPIO = substring(trim(E_CID) from 1 for 60);
        UF = substring(trim(E_UF) from 1 for 2);
        CEP = substring(trim(E_CEP) from 1 for 8);
        if (LIDA is distinct from ID_PESSOA) then
        begin
          ENTIDADE = null; CPF = null; CNPJ = null; RG = null; DT_NASCIMENTO = null; DS_TP_SEXO = null; NOME_RAZAO = null;
          select first 1 substring(P.NOME_RAZAO from 1 for 100), P.ID_TP_ENTIDADE, F.CPF, J.CNPJ, F.RG_NUMERO,
                 F.DT_NASCIMENTO, S.DS_TP_SEXO
            from ROJ_PESSOA P left join ROJ_PESSOA_FISICA F on (F.ID_PESSOA_FISICA = P.ID_PESSOA)
            left join ROJ_PESSOA_JURIDICA J on (J.ID_PESSOA_JURIDICA = P.ID_PESSOA)
            left join ROJ_TP_SEXO S on (S.ID_TP_SEXO = F.ID_TP_SEXO)
           where P.ID_PESSOA = : ID_PESSOA
            into : NOME_RAZAO, : ENTIDADE, : CPF, : CNPJ, : RG, : DT_NASCIMENTO, : DS_TP_SEXO;
          BLOQUEADA = 0;
          select first 1 B.O_BLOQUEIO from PROC_PESSOA_BLOQUEADA(: ID_PESSOA, 3) B into : BLOQUEADA;
          LIDA = ID_PESSOA;
        end
        DOCUMENTO = case when ENTIDADE = 1 then CNPJ else CPF end;
        DS_TP_PESSOA = case when ENTIDADE = 1 then cast('Juridica' as varchar(8)) else cast('Fisica' as varchar(8)) end;
        CRITICAR_RG = case when coalesce(ENTIDADE, 0) <> 1 and trim(coalesce(CPF, '')) <> '' then coalesce(RG_CONFIG, 0)
                           else 0 end;
        REMOVIDA = 0;
        select first 1 coalesce(Z.REMOVIDA, 0) from ZEQ_CRITICA_PESSOA Z
         where Z.ID_LOTE_ITENS = : P_ITEM and Z.ID_PESSOA = : ID_PESSOA into : REMOVIDA;
        suspend;
      end
    end
  end
end)";

// PostgreSQL: the same body as a function of the session. The output
// columns are variables of the body too, so the queries read locals only.
const char *const funcao = R"(create or replace function pg_temp.ufrmExecucao_qryCriticaPartes(p_divida integer,
  p_item integer, p_devedor integer, p_data timestamp, p_endereco integer)
returns table (ID_PESSOA integer, TP_PESSOA smallint, PRINCIPAL smallint, DS_LOGRADOURO varchar(250),
               NR_ENDERECO varchar(15), COMPLEMENTO varchar(40), BAIRRO varchar(60), DS_MUNICIPIO varchar(60),
               UF varchar(2), CEP varchar(8), NOME_RAZAO varchar(100), DOCUMENTO varchar(14), CRITICAR_RG smallint,
               RG varchar(15), DT_NASCIMENTO timestamp, DS_TP_SEXO varchar(20), DS_TP_PESSOA varchar(8),
               BLOQUEADA smallint, REMOVIDA smallint)
language plpgsql as $fn$
#variable_conflict use_column
declare
  v_modulo char(4);
  v_inscricao varchar(20);
  v_registro integer;
  v_tipo_exclusivo integer;
  v_tomados integer := 0;
  v_vistos integer[] := '{}';
  v_origem boolean;
  v_rg_config smallint := 0;
  v_entidade integer;
  v_cpf varchar(11);
  v_cnpj varchar(14);
  v_pessoa integer;
  c record;
  e record;
  m record;
  k record;
  f record;
begin
  select L.D001, trim(L.D019) into v_modulo, v_inscricao from KOLT_LDIVIDA L where L.D000 = p_divida;
  if v_modulo in ('IPTU', 'BLQ') then
    select I.REFERENCIAL into v_registro from DRYX_IMOVEIS I where I.I000 = v_inscricao limit 1;
  elsif v_modulo = 'PONF' then
    select M.REFERENCIAL into v_registro from DRYX_MOBILIARIO M where M.M000 = v_inscricao limit 1;
  elsif v_modulo = 'ZOC' then
    select C.REFERENCIAL_DADOS into v_registro from KOLT_DETALHE D
      join ZOC_PARCELAS P on (P.REFERENCIAL = D.REF_PARCELA) join ZOC_CARNES C on (C.REFERENCIAL = P.REFERENCIAL_CARNE)
     where D.REF_LDIVIDA = p_divida limit 1;
  end if;
  select case when trim(coalesce(K.VL_CONFIG, '')) = '' then 0 else cast(trim(K.VL_CONFIG) as smallint) end
    into v_rg_config from KOLT_AJUIZAMENTO_CONFIG K where K.ID_CONFIG = 22 limit 1;
  v_rg_config := coalesce(v_rg_config, 0);
  for c in select X.PESSOA, X.EXCLUSIVO, X.TODOS, X.TIPO from (
        select L.D011 as PESSOA, cast('N' as char(1)) as EXCLUSIVO, cast('S' as char(1)) as TODOS, -1 as TIPO,
               -1 as ORDEM, cast(0 as double precision) as PERCENTAGEM, cast(null as timestamp) as DATA_INICIO
          from KOLT_LDIVIDA L where L.D000 = p_divida and L.D001 = 'WEXL'
        union
        select L.D011, cast('N' as char(1)), cast('S' as char(1)), -1, -1, cast(0 as double precision),
               cast(null as timestamp)
          from KOLT_LDIVIDA L where L.D000 = p_divida and L.D001 = 'ZOC'
           and not exists (select 1 from DRYX_SOCIOS S where S.CODIGO_SOCIO = L.D011
                             and S.REFERENCIAL_MOB = v_registro and S.ID_SOCIO > 0 and S.MODULO = L.D001)
        union
        select S.CODIGO_SOCIO, cast(coalesce(T.EXCLUSIVO, 'N') as char(1)), cast(coalesce(T.TODOS, 'S') as char(1)),
               T.ID_SOCIO_TP, T.ORDEM_AJUIZAMENTO, cast(coalesce(S.PERCENTAGEM, 0) as double precision), S.DATA_INICIO
          from DRYX_SOCIOS S join DRYX_SOCIOS_TP T on (T.MODULO = S.MODULO and T.ID_SOCIO_TP = S.ID_TIPO_SOCIO)
         where S.REFERENCIAL_MOB = v_registro and S.ID_SOCIO > 0 and S.DATA_TERMINO is null
           and S.MODULO = case when v_modulo = 'BLQ' then 'IPTU' else v_modulo end and T.ORDEM_AJUIZAMENTO > 0
      ) X
      where exists (select 1 from ROJ_PESSOA P where P.ID_PESSOA = X.PESSOA)
      order by X.EXCLUSIVO desc, X.ORDEM, X.PERCENTAGEM desc, X.DATA_INICIO, X.PESSOA
  loop
    if v_tomados = 0 and c.EXCLUSIVO = 'S' then
      v_tipo_exclusivo := c.TIPO;
    elsif v_tipo_exclusivo is not null
          and ((v_tomados = 1 and c.TODOS = 'N') or (c.TODOS = 'S' and c.TIPO <> v_tipo_exclusivo)) then
      exit;
    end if;
    continue when c.PESSOA = any(v_vistos);
    v_pessoa := c.PESSOA;
    v_vistos := v_vistos || v_pessoa;
    ID_PESSOA := v_pessoa;
    TP_PESSOA := case when v_tomados = 0 then 0 else 1 end;
    v_tomados := v_tomados + 1;
    select cast(null as text) as RUA, cast(null as text) as NUM, cast(null as text) as COMP, cast(null as text) as BAI, cast(null as text) as CID,
           cast(null as text) as UF, cast(null as text) as CEP into e;
    m := e;
    v_origem := p_endereco = 1 or (p_endereco = 0 and TP_PESSOA = 0);
    if not v_origem then
      select cast(E.DS_LOGRADOURO as text) as RUA, cast(E.NR_ENDERECO as text) as NUM, cast(E.COMPLEMENTO as text) as COMP,
             cast(E.BAIRRO as text) as BAI, cast(C2.DS_MUNICIPIO as text) as CID, cast(U.UF as text) as UF, cast(E.CEP as text) as CEP into e
        from ROJ_ENDERECO E left join ROJ_MUNICIPIO C2 on (C2.ID_MUNICIPIO = E.ID_MUNICIPIO)
        left join ROJ_ESTADO U on (U.ID_ESTADO = C2.ID_ESTADO)
       where E.ID_PESSOA = v_pessoa and E.ENTREGA = 1 order by E.ID_ENDERECO limit 1;
      if not found then
        select cast(null as text) as RUA, cast(null as text) as NUM, cast(null as text) as COMP, cast(null as text) as BAI, cast(null as text) as CID,
               cast(null as text) as UF, cast(null as text) as CEP into e;
      end if;
      select cast(E.DS_LOGRADOURO as text) as RUA, cast(E.NR_ENDERECO as text) as NUM, cast(E.COMPLEMENTO as text) as COMP,
             cast(E.BAIRRO as text) as BAI, cast(C2.DS_MUNICIPIO as text) as CID, cast(U.UF as text) as UF, cast(E.CEP as text) as CEP into m
        from ROJ_ENDERECO E left join ROJ_MUNICIPIO C2 on (C2.ID_MUNICIPIO = E.ID_MUNICIPIO)
        left join ROJ_ESTADO U on (U.ID_ESTADO = C2.ID_ESTADO)
       where E.ID_PESSOA = v_pessoa and E.PRINCIPAL = 1 order by E.ID_ENDERECO limit 1;
      if not found then
        m := e;
        m.RUA := null; m.NUM := null; m.COMP := null; m.BAI := null; m.CID := null; m.UF := null; m.CEP := null;
      end if;
      if p_endereco = 0 and trim(coalesce(m.RUA, e.RUA, '')) = '' then
        v_origem := true;
      end if;
    end if;
    if v_origem then
      select cast(K.ENDERECO_PRINCIPAL as text) as RUA, cast(K.NUMERO_PRINCIPAL as text) as NUM, cast(K.COMPLEMENTO_PRINCIPAL as text) as COMP,
             cast(K.BAIRRO_PRINCIPAL as text) as BAI, cast(substring(K.CIDADE_PRINCIPAL from 1 for 60) as text) as CID,
             cast(K.ESTADO_PRINCIPAL as text) as UF, cast(K.CEP_PRINCIPAL as text) as CEP,
             cast(K.ENDERECO_ENTREGA as text) as E_RUA, cast(K.NUMERO_ENTREGA as text) as E_NUM, cast(K.COMPLEMENTO_ENTREGA as text) as E_COMP,
             cast(K.BAIRRO_ENTREGA as text) as E_BAI, cast(substring(K.CIDADE_ENTREGA from 1 for 60) as text) as E_CID,
             cast(K.ESTADO_ENTREGA as text) as E_UF, cast(K.CEP_ENTREGA as text) as E_CEP into k
        from proc_kolt_enderecos(cast(v_inscricao as char(20)), v_modulo) K limit 1;
      if found then
        m.RUA := k.RUA; m.NUM := k.NUM; m.COMP := k.COMP; m.BAI := k.BAI; m.CID := k.CID; m.UF := k.UF; m.CEP := k.CEP;
        e.RUA := k.E_RUA; e.NUM := k.E_NUM; e.COMP := k.E_COMP; e.BAI := k.E_BAI; e.CID := k.E_CID; e.UF := k.E_UF;
        e.CEP := k.E_CEP;
      end if;
    end if;
    if trim(coalesce(e.RUA, '')) = '' or trim(coalesce(e.BAI, '')) = '' or trim(coalesce(e.CID, '')) = ''
       or trim(coalesce(e.CEP, '')) = '' or trim(coalesce(e.UF, '')) = '' then
      PRINCIPAL := 1;
      e := m;
    else
      PRINCIPAL := 0;
    end if;
    DS_LOGRADOURO := substring(trim(e.RUA) from 1 for 250);
    NR_ENDERECO := substring(trim(e.NUM) from 1 for 15);
    COMPLEMENTO := substring(trim(e.COMP) from 1 for 40);
    BAIRRO := substring(trim(e.BAI) from 1 for 60);
    DS_MUNICIPIO := substring(trim(e.CID) from 1 for 60);
    UF := substring(trim(e.UF) from 1 for 2);
    CEP := substring(trim(e.CEP) from 1 for 8);
    select substring(P.NOME_RAZAO from 1 for 100) as NOME, P.ID_TP_ENTIDADE as ENTIDADE, F2.CPF as CPF,
           J.CNPJ as CNPJ, F2.RG_NUMERO as RG, F2.DT_NASCIMENTO as NASCIMENTO, S.DS_TP_SEXO as SEXO into f
      from ROJ_PESSOA P left join ROJ_PESSOA_FISICA F2 on (F2.ID_PESSOA_FISICA = P.ID_PESSOA)
      left join ROJ_PESSOA_JURIDICA J on (J.ID_PESSOA_JURIDICA = P.ID_PESSOA)
      left join ROJ_TP_SEXO S on (S.ID_TP_SEXO = F2.ID_TP_SEXO)
     where P.ID_PESSOA = v_pessoa limit 1;
    NOME_RAZAO := f.NOME;
    RG := f.RG;
    DT_NASCIMENTO := f.NASCIMENTO;
    DS_TP_SEXO := f.SEXO;
    DOCUMENTO := case when f.ENTIDADE = 1 then f.CNPJ else f.CPF end;
    DS_TP_PESSOA := case when f.ENTIDADE = 1 then 'Juridica' else 'Fisica' end;
    CRITICAR_RG := case when coalesce(f.ENTIDADE, 0) <> 1 and trim(coalesce(f.CPF, '')) <> '' then v_rg_config
                        else 0 end;
    BLOQUEADA := coalesce((select B.O_BLOQUEIO from proc_pessoa_bloqueada(v_pessoa, 3) B limit 1), 0);
    REMOVIDA := coalesce((select Z.REMOVIDA from ZEQ_CRITICA_PESSOA Z
                           where Z.ID_LOTE_ITENS = p_item and Z.ID_PESSOA = v_pessoa limit 1), 0);
    return next;
  end loop;
end $fn$)";

// PostgreSQL: the function over the items of a group, read from the same
// bound text the block reads ("debt,item;" each), each item's rows in the
// function's order and led by the item's position in the text.
const char *const chamada = R"(select X.N, F.* from (
  select cast(T.ORDEM - 1 as integer) as N, cast(split_part(T.PAR, ',', 1) as integer) as D,
         cast(split_part(T.PAR, ',', 2) as integer) as I
  from unnest(string_to_array(cast(:ITENS as text), ';')) with ordinality as T(PAR, ORDEM)
  where T.PAR <> '') X
cross join lateral pg_temp.ufrmExecucao_qryCriticaPartes(X.D, X.I, 0, cast(:DT_DIVIDA as timestamp),
  cast(:ENDERECO_PARTE as integer)) with ordinality as F
order by X.N, F.ordinality)";

// Firebird runs the first text as it stands; on PostgreSQL the third text calls the function that
// the second creates, so that function must already exist in the same session. It is called
// through pg_temp because PostgreSQL does not search the temporary schema for unqualified function
// names. Both queries take the binds ITENS, DT_DIVIDA and ENDERECO_PARTE and return the item's
// position before the person's columns, which is why Ler needs no branch by database.
TProcedimentoLinhas Procedimento()
{
    // In Firebird a select into that finds no row leaves its variables as they were, so the block
    // sets the module, the registry, the addresses and the flags before reading them. Without
    // those resets an item or person with no row would inherit the values of the one before.
    // PostgreSQL sets the targets to null instead, hence the coalesce after its reads.
    return {QString::fromUtf8(bloco), QString::fromUtf8(funcao), QString::fromUtf8(chamada)};
}

// Null becomes an empty string, so the text fields of TPessoaParte do not tell a null column from
// a blank one.
QString Texto(const QVariant &valor)
{
    return valor.isNull() ? QString() : valor.toString();
}


// The person of the row whose columns start at primeira.
TPessoaParte Pessoa(const TConsulta &consulta, int primeira)
{
    // Columns count from the person's first one. Ler passes 1 because column 0 holds the item's
    // position, so valor(5) reads column 6, COMPLEMENTO. On PostgreSQL the ordinality column comes
    // after REMOVIDA and shifts nothing.
    const auto valor = [&](int coluna) { return consulta.Valor(primeira + coluna); };
    // A row stands for one distinct person of its item. The block keeps the persons already taken
    // in a text such as ",12,112," and searches for ",12," with both commas, so that 12 is not
    // mistaken for part of 112. PostgreSQL does the same with an array. The record starts afresh
    // with each item, so one person can be a party of several items.
    TPessoaParte p;
    // The candidates depend on the debt's module. The debtor in D011 is one for WEXL, and for ZOC
    // when the registry's partner rows do not already hold that person. The others are the
    // registry's partners without an end date whose type has a filing order above zero; BLQ uses
    // the partners stored as IPTU. A module with no registry lookup leaves the registry null, and
    // as nothing equals null it brings no partners. Candidates without a row in ROJ_PESSOA are
    // dropped.
    p.IdPessoa = valor(0).toInt();
    p.TpPessoa = valor(1).toInt();
    // 1 when the main address replaced the delivery one. That happens as soon as the delivery
    // street, district, city, CEP or UF is blank, and the whole address is replaced, so parts of
    // the two are not mixed. A delivery address complete but for its CEP is therefore dropped,
    // while a missing number or complement does not count.
    p.Principal = valor(2).toInt();
    // The seven address columns arrive already trimmed and then cut to the width of their output
    // column, which is why they are not trimmed again here. A stored number of 20 characters keeps
    // its first 15.
    p.DsLogradouro = Texto(valor(3));
    p.NrEndereco = Texto(valor(4));
    p.Complemento = Texto(valor(5));
    p.Bairro = Texto(valor(6));
    p.DsMunicipio = Texto(valor(7));
    p.Uf = Texto(valor(8));
    p.Cep = Texto(valor(9));
    // The name is cut to 100 characters by the query but trimmed neither there nor here.
    p.NomeRazao = Texto(valor(10));
    // CNPJ when the entity type is 1, otherwise CPF, including when the type is null. The SQL
    // passes the document, the RG and the sex description untrimmed, so the blanks are removed on
    // this side.
    p.Documento = Texto(valor(11)).trimmed();
    // Takes the value of configuration row 22 only for a person who is not of entity type 1 and
    // has a CPF; the others get 0. A missing or blank configuration also counts as 0. A
    // non-numeric one would fail the cast to smallint, and the query with it.
    p.CriticarRg = valor(12).toInt();
    p.Rg = Texto(valor(13)).trimmed();
    // A null birth date gives an invalid QDate, so test it with isValid before use.
    p.DtNascimento = valor(14).toDate();
    p.DsTpSexo = Texto(valor(15)).trimmed();
    // "Juridica" for entity type 1 and "Fisica" for the rest. The block casts both words to
    // varchar so that the shorter one is not padded with blanks to the length of the longer, and
    // no trimming is needed here.
    p.DsTpPessoa = Texto(valor(16));
    // On Firebird the name, document, birth date, sex and this flag are read again only when the
    // person differs from that of the row before, as the variables keep their values between rows.
    // A new column that depends on the person alone belongs inside that same test; one that
    // depends on the item must stay outside it.
    p.Bloqueada = valor(17).toInt();
    // Belongs to the pair of item and person, so it is read for each row even when the person
    // repeats. Without a row in ZEQ_CRITICA_PESSOA it is 0.
    p.Removida = valor(18).toInt();
    return p;
}

// Items per run of the block or query of the function over a group.
constexpr qsizetype ItensPorGrupo = 100;

// The items of a group as the procedure reads them.
QString ItensDoGrupo(const QList<TItemPartes> &grupo)
{
    QString texto;
    // Debt 15 with item 3 and debt 16 with item 4 give "15,3;16,4;". The last pair needs its
    // semicolon too, because the Firebird loop runs only while it finds one and would skip an
    // unfinished pair. PostgreSQL splits at the semicolons and discards the empty piece left at
    // the end. A pair of positive integers takes at most 22 characters, so 100 pairs need 2200 of
    // the 8000 that P_ITENS holds; keep that margin in mind before raising ItensPorGrupo.
    for (const TItemPartes &item : grupo)
        texto += QStringLiteral("%1,%2;").arg(item.Divida).arg(item.Item);
    return texto;
}

} // namespace consulta_partes

// The PostgreSQL function is temporary: it belongs to one session and vanishes with it. The name
// given here must therefore be that of the connection later passed to Ler, and a connection opened
// anew has no function until it is created there again.
void TConsultaPartes::Preparar(const QString &conexao)
{
    // The false argument fetches the connection without opening it when it is closed.
    CriarProcedimentoNaSessao(QSqlDatabase::database(conexao, false), consulta_partes::Procedimento());
}

QList<TPessoaParte> TConsultaPartes::Ler(int divida, int item, int devedor, const QDate &data, int enderecoParte,
                                         const QString &conexao)
{
    // A list of one item yields a list of one entry, possibly empty itself, so constFirst has an
    // element to return even when the debt has no party.
    return Ler(QList<TItemPartes>{{divida, item, devedor}}, data, enderecoParte, conexao).constFirst();
}

// The result has one entry per item, in the order of itens, and an empty entry where a debt has no
// party. With no items the loop does not run and no query is made. The order of the items affects
// only speed: the Firebird block reuses the origin's addresses while inscription and module
// repeat, and checks both before doing so.
QList<QList<TPessoaParte>> TConsultaPartes::Ler(const QList<TItemPartes> &itens, const QDate &data, int enderecoParte,
                                                const QString &conexao)
{
    using namespace consulta_partes;
    // Sized in advance because an item without parties returns no row; its entry must exist all
    // the same for the positions to match itens.
    QList<QList<TPessoaParte>> pessoas(itens.size());
    // 250 items make three runs, starting at 0, 100 and 200. In the last one mid returns just the
    // 50 items that are left.
    for (qsizetype inicio = 0; inicio < itens.size(); inicio += ItensPorGrupo) {
        TConsulta consulta(conexao);
        PrepararProcedimento(consulta, Procedimento());
        consulta.Vincular(QStringLiteral("ITENS"), ItensDoGrupo(itens.mid(inicio, ItensPorGrupo)));
        consulta.Vincular(QStringLiteral("DT_DIVIDA"), QDateTime(data, QTime(0, 0)));
        // With 1 the parties take the addresses of the debt's origin. With 0 the first party takes
        // the origin's and the others their own, going back to the origin's when their main
        // street, or the delivery street if the main one is null, is blank. Other values keep to
        // the person's own addresses. If the origin has no address row, what was read before
        // stays.
        consulta.Vincular(QStringLiteral("ENDERECO_PARTE"), enderecoParte);
        consulta.Executar();
        // The first column is the zero-based position within the group: position 7 in the run that
        // starts at 200 goes to entry 207. Because the position and not the debt is the key, an
        // item listed twice gets its parties in both entries. The rows of an item arrive in the
        // order of the walk, so appending leaves the party with TpPessoa 0 at the front.
        while (consulta.Proximo())
            pessoas[inicio + consulta.Valor(0).toInt()].append(Pessoa(consulta, 1));
    }
    return pessoas;
}
