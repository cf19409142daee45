set term ^ ;

-- One line on a validation code and an inscription: whether the document
-- exists and until when it is valid.
create or alter procedure DESCRYPTOSTR (P_COD varchar(20), P_INSC_DIVIDA varchar(20))
returns (R_RESULT varchar(60))
as
declare variable VALIDADE timestamp;
declare variable NUMERO integer;
declare variable DATA_TEXTO varchar(10);
begin
  select first 1 D.VALIDADE, D.NUM_DOCUMENTO from ADE_DECRYPT(substring(:P_COD from 1 for 15), :P_INSC_DIVIDA) D
    into :VALIDADE, :NUMERO;
  if (NUMERO is null) then
    R_RESULT = 'DOCUMENTO NÃO ENCONTRADO';
  else
  begin
    DATA_TEXTO = lpad(extract(day from VALIDADE), 2, '0') || '/' || lpad(extract(month from VALIDADE), 2, '0')
              || '/' || extract(year from VALIDADE);
    if (VALIDADE >= cast(substring(cast(current_timestamp as varchar(24)) from 1 for 10) as timestamp)) then
      R_RESULT = 'DOCUMENTO VÁLIDO ATÉ ' || DATA_TEXTO;
    else
      R_RESULT = 'DOCUMENTO VENCIDO EM ' || DATA_TEXTO;
  end
  suspend;
end^

set term ; ^
