set term ^ ;

-- The emitted document of a printed validation code and an inscription:
-- only a row holding both that code and that inscription answers, so a code
-- read off one document tells nothing about another inscription's. Dots
-- and case in the printed code do not matter. No row when nothing matches.
create or alter procedure ADE_DECRYPT (P_HASHING char(15), P_INSCRICAO char(20))
returns (ID_DOCUMENTO integer, REF_ORIGEM integer, INSCRICAO char(20), NUM_DOCUMENTO integer, MODULO char(4),
         EMISSAO timestamp, VALIDADE timestamp, DESCRICAO varchar(60), OBS varchar(60),
         INFO_VERACIDADE varchar(250), TEM_PDF DM_LOGICO, DIAS_VALIDADE integer)
as
declare variable CODIGO varchar(20);
begin
  CODIGO = upper(replace(trim(P_HASHING), '.', ''));
  if (char_length(CODIGO) <> 13) then
    exit;
  for select E.REFERENCIAL, E.REF_ORIGEM, E.INSCRICAO_VERIFICADOR, E.NUMERO, E.MODULO, E.DATA,
             dateadd(coalesce(E.DIAS_VALIDADE, 0) day to E.DATA),
             substring(DT.DESCRICAO from 1 for 60), substring(DT.OBSERVACAO from 1 for 60), E.INFO_VERACIDADE,
             case when E.DOCUMENTO is null then 0 else 1 end, E.DIAS_VALIDADE
        from UVE_DOCUMENTOS_EMISSAO E
        left join UVE_DOCUMENTOS_TIPO DT on DT.REFERENCIAL = E.REF_DOCUMENTO_TIPO
       where E.CODIGO_VERIFICADOR = :CODIGO
         and E.INSCRICAO_VERIFICADOR = trim(:P_INSCRICAO)
        into :ID_DOCUMENTO, :REF_ORIGEM, :INSCRICAO, :NUM_DOCUMENTO, :MODULO, :EMISSAO, :VALIDADE,
             :DESCRICAO, :OBS, :INFO_VERACIDADE, :TEM_PDF, :DIAS_VALIDADE
  do
    suspend;
end^

set term ; ^
