-- 1 when the person's latest block row (the greatest id) is active and its
-- type covers the asked kind: kind 1 by types 1, 3 and 5; kind 2 by 2, 3
-- and 6; kind 3 by 4, 5 and 6; type 7 covers every kind. 0 otherwise.
create or replace function proc_pessoa_bloqueada(i_id_pessoa integer, i_tp_bloqueio integer)
returns table (o_bloqueio smallint) as $$
declare
  situacao integer;
  tipo integer;
begin
  o_bloqueio := 0;
  select b.st_bloqueio, b.tp_bloqueio into situacao, tipo
    from kolt_lista_bloqueio b
   where b.id_pessoa = i_id_pessoa
   order by b.id_lista_bloqueio desc
   limit 1;
  if situacao = 0 and (tipo = 7 or (i_tp_bloqueio = 1 and tipo in (1, 3, 5))
                                or (i_tp_bloqueio = 2 and tipo in (2, 3, 6))
                                or (i_tp_bloqueio = 3 and tipo in (4, 5, 6))) then
    o_bloqueio := 1;
  end if;
  return next;
end
$$ language plpgsql stable;
