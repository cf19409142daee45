-- The modulo-10 check digit of bank collection documents: from the right,
-- each digit times 2, 1, 2, 1 ...; the digits of the products are added up;
-- "0" when the sum is a multiple of 10, else 10 minus its remainder.
-- Anything but digits in the sequence is ignored.
create or replace function digito_b10(sequencia_numerica varchar)
returns table (digito char(1)) as $$
declare
  numeros text := coalesce(udf_digits(sequencia_numerica), '');
  produtos text := '';
  peso integer := 2;
  soma integer := 0;
  i integer;
begin
  for i in reverse char_length(numeros) .. 1 loop
    produtos := produtos || (substring(numeros from i for 1)::integer * peso)::text;
    peso := 3 - peso;
  end loop;
  for i in 1 .. char_length(produtos) loop
    soma := soma + substring(produtos from i for 1)::integer;
  end loop;
  if soma % 10 = 0 then
    digito := '0';
  else
    digito := (10 - soma % 10)::text;
  end if;
  return next;
end
$$ language plpgsql immutable;
