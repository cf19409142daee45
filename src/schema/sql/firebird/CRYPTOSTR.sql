set term ^ ;

-- The validation code of a document about to be printed, and its row. The
-- latest row of the same origin, emission kind, module and type issued
-- today, with a code, is returned again unless the type asks for a new
-- one every time (REEMISSAO not 0, or DIAS_VALIDADE -1); otherwise
-- ADE_CRYPT records a new row, which keeps the inscription given here.
-- "ERRO AO GRAVAR" when no row could be recorded.
create or alter procedure CRYPTOSTR (P_INSCRICAO varchar(20), P_TIPOCERTIDAO varchar(3), P_TIPOEMISSAO integer,
                                     P_MODULO varchar(4), P_REFERENCIAL integer, P_USUARIO integer = 0)
returns (R_RESULT varchar(20), R_REFCERTIDAO integer)
as
declare variable TIPO_DOCUMENTO integer;
declare variable DIAS integer;
declare variable REEMISSAO integer;
declare variable HOJE timestamp;
begin
  R_RESULT = null;
  R_REFCERTIDAO = null;
  select first 1 DT.REFERENCIAL, DT.DIAS_VALIDADE, DT.REEMISSAO from UVE_DOCUMENTOS_TIPO DT
   where DT.DESCRICAO like upper(:P_TIPOCERTIDAO) || ' %'
   order by DT.REFERENCIAL
    into :TIPO_DOCUMENTO, :DIAS, :REEMISSAO;
  if (coalesce(REEMISSAO, 0) = 0 and coalesce(DIAS, 0) <> -1) then
  begin
    HOJE = cast(substring(cast(current_timestamp as varchar(24)) from 1 for 10) as timestamp);
    select first 1 E.COD_CERTIDAO, E.REFERENCIAL from UVE_DOCUMENTOS_EMISSAO E
     where E.REF_ORIGEM = :P_REFERENCIAL and E.TIPO = :P_TIPOEMISSAO and E.MODULO = :P_MODULO
       and E.REF_DOCUMENTO_TIPO is not distinct from :TIPO_DOCUMENTO
       and E.CODIGO_VERIFICADOR is not null and coalesce(E.COD_CERTIDAO, '') <> ''
       and E.DATA >= :HOJE and E.DATA < dateadd(1 day to :HOJE)
     order by E.REFERENCIAL desc
      into :R_RESULT, :R_REFCERTIDAO;
  end
  if (R_RESULT is null) then
  begin
    select trim(CODIGO), REFCERTIDAO
      from ADE_CRYPT(:P_REFERENCIAL, :P_TIPOCERTIDAO, :P_TIPOEMISSAO, :P_MODULO, :P_USUARIO, '')
      into :R_RESULT, :R_REFCERTIDAO;
    update UVE_DOCUMENTOS_EMISSAO E set E.INSCRICAO_VERIFICADOR = trim(:P_INSCRICAO)
     where E.REFERENCIAL = :R_REFCERTIDAO;
    when any do
    begin
      R_RESULT = null;
      R_REFCERTIDAO = null;
    end
  end
  if (coalesce(R_RESULT, '') = '') then
    R_RESULT = 'ERRO AO GRAVAR';
  suspend;
end^

set term ; ^
