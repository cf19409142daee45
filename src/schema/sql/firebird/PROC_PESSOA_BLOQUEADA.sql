set term ^ ;

-- 1 when the person's latest block row (the greatest id) is active and its
-- type covers the asked kind: kind 1 by types 1, 3 and 5; kind 2 by 2, 3
-- and 6; kind 3 by 4, 5 and 6; type 7 covers every kind. 0 otherwise.
create or alter procedure PROC_PESSOA_BLOQUEADA (I_ID_PESSOA integer, I_TP_BLOQUEIO integer)
returns (O_BLOQUEIO integer)
as
declare variable SITUACAO integer;
declare variable TIPO integer;
begin
  O_BLOQUEIO = 0;
  select first 1 B.ST_BLOQUEIO, B.TP_BLOQUEIO from KOLT_LISTA_BLOQUEIO B
   where B.ID_PESSOA = :I_ID_PESSOA
   order by B.ID_LISTA_BLOQUEIO desc
    into :SITUACAO, :TIPO;
  if (SITUACAO = 0 and (TIPO = 7 or (I_TP_BLOQUEIO = 1 and TIPO in (1, 3, 5))
                                  or (I_TP_BLOQUEIO = 2 and TIPO in (2, 3, 6))
                                  or (I_TP_BLOQUEIO = 3 and TIPO in (4, 5, 6)))) then
    O_BLOQUEIO = 1;
  suspend;
end^

set term ; ^
