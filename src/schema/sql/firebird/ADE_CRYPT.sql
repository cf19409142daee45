set term ^ ;

-- Records the emission of a document of a type (found by its three-letter
-- code) for an origin row and module, and returns its validation code and
-- row id. The code is 13 hexadecimal digits drawn from the server's random
-- source (never derived from the row, so it cannot be forged from another
-- document's data), kept in CODIGO_VERIFICADOR and printed in groups of
-- 4, 4 and 5 joined by dots. The row's inscription is the property's or
-- the business's for those modules, else the origin id; the number runs
-- per year over all kinds; the validity is the type's, else the parameter
-- DIASCERT of KOLT, else 30 days.
create or alter procedure ADE_CRYPT (P_REFERENCIAL integer, P_TIPODOCUMENTO varchar(3), P_TIPOEMISSAO integer,
                                     P_MODULO varchar(4), P_USUARIO integer = -1,
                                     P_INFO_VERACIDADE varchar(250) = '')
returns (CODIGO char(20), REFCERTIDAO integer)
as
declare variable TIPO_DOCUMENTO integer;
declare variable DIAS integer;
declare variable ANO char(4);
declare variable NUMERO integer;
declare variable ALEATORIO varchar(32);
declare variable CODIGO_NOVO char(13);
declare variable INSCRICAO varchar(20);
begin
  select first 1 DT.REFERENCIAL, DT.DIAS_VALIDADE from UVE_DOCUMENTOS_TIPO DT
   where DT.DESCRICAO like upper(:P_TIPODOCUMENTO) || ' %'
   order by DT.REFERENCIAL
    into :TIPO_DOCUMENTO, :DIAS;
  if (DIAS is null or DIAS <= 0) then
    select cast(R_VALOR as integer) from PARAMETROVALOR('DIASCERT', 'KOLT', '', '30') into :DIAS;

  INSCRICAO = null;
  if (P_MODULO in ('IPTU', 'BLQ')) then
    select first 1 I.I000 from DRYX_IMOVEIS I where I.REFERENCIAL = :P_REFERENCIAL into :INSCRICAO;
  else if (P_MODULO = 'PONF') then
    select first 1 M.M000 from DRYX_MOBILIARIO M where M.REFERENCIAL = :P_REFERENCIAL into :INSCRICAO;
  INSCRICAO = coalesce(trim(INSCRICAO), cast(P_REFERENCIAL as varchar(20)));

  -- 52 random bits: the version and variant digits of the UUID are left out.
  CODIGO_NOVO = null;
  while (CODIGO_NOVO is null) do
  begin
    ALEATORIO = replace(uuid_to_char(gen_uuid()), '-', '');
    CODIGO_NOVO = upper(substring(ALEATORIO from 1 for 12) || substring(ALEATORIO from 14 for 1));
    if (exists(select 1 from UVE_DOCUMENTOS_EMISSAO E where E.CODIGO_VERIFICADOR = :CODIGO_NOVO)) then
      CODIGO_NOVO = null;
  end

  ANO = extract(year from current_timestamp);
  select coalesce(max(E.NUMERO), 0) + 1 from UVE_DOCUMENTOS_EMISSAO E where E.ANO = :ANO into :NUMERO;
  REFCERTIDAO = gen_id(UVE_DOCUMENTOS_EMISSAO_GN, 1);
  CODIGO = substring(CODIGO_NOVO from 1 for 4) || '.' || substring(CODIGO_NOVO from 5 for 4) || '.'
        || substring(CODIGO_NOVO from 9 for 5);
  insert into UVE_DOCUMENTOS_EMISSAO (REFERENCIAL, REF_ORIGEM, TIPO, NUMERO, ANO, DATA, USUARIO, COD_CERTIDAO,
                                      MODULO, DIAS_VALIDADE, REF_DOCUMENTO_TIPO, INFO_VERACIDADE,
                                      CODIGO_VERIFICADOR, INSCRICAO_VERIFICADOR)
  values (:REFCERTIDAO, :P_REFERENCIAL, :P_TIPOEMISSAO, :NUMERO, :ANO, current_timestamp, :P_USUARIO, trim(:CODIGO),
          :P_MODULO, :DIAS, :TIPO_DOCUMENTO, nullif(:P_INFO_VERACIDADE, ''), :CODIGO_NOVO, :INSCRICAO);
  suspend;
end^

set term ; ^
