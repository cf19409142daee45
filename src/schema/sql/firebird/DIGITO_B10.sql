set term ^ ;

-- The modulo-10 check digit of bank collection documents: from the right,
-- each digit times 2, 1, 2, 1 ...; the digits of the products are added up;
-- "0" when the sum is a multiple of 10, else 10 minus its remainder.
-- Anything but digits in the sequence is ignored.
create or alter procedure DIGITO_B10 (SEQUENCIA_NUMERICA varchar(100))
returns (DIGITO char(1))
as
declare variable NUMEROS varchar(100);
declare variable PRODUTOS varchar(200) = '';
declare variable PESO integer = 2;
declare variable SOMA integer = 0;
declare variable I integer;
begin
  NUMEROS = coalesce(UDF_DIGITS(SEQUENCIA_NUMERICA), '');
  I = char_length(NUMEROS);
  while (I > 0) do
  begin
    PRODUTOS = PRODUTOS || (cast(substring(NUMEROS from I for 1) as integer) * PESO);
    PESO = 3 - PESO;
    I = I - 1;
  end
  I = 1;
  while (I <= char_length(PRODUTOS)) do
  begin
    SOMA = SOMA + cast(substring(PRODUTOS from I for 1) as integer);
    I = I + 1;
  end
  if (mod(SOMA, 10) = 0) then
    DIGITO = '0';
  else
    DIGITO = 10 - mod(SOMA, 10);
  suspend;
end^

set term ; ^
