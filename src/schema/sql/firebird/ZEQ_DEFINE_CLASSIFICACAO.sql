set term ^ ;

-- Called for every new account movement. An account and tribute seen for
-- the first time get one revenue classification row per kind (1 to 5),
-- when the tribute exists and the account (at its latest competence) is
-- not of type 2, or belongs to the public prices; a later year raises the
-- greatest year of all of them.
create or alter procedure ZEQ_DEFINE_CLASSIFICACAO (CONTA integer, TRIBUTO char(2), CP_ANO integer)
as
declare variable LINHAS integer;
declare variable MAIOR integer;
declare variable MODULO char(4);
declare variable TIPO integer;
begin
  select count(*), max(R.MAIOR_ANO) from ZEQ_CLASSIFICACAO_RECEITA R
   where R.CONTA = :CONTA and R.TRIBUTO = :TRIBUTO
    into :LINHAS, :MAIOR;
  if (LINHAS = 0) then
  begin
    select first 1 T.MODULO from ZEQ_TRIBUTOS T where T.TRIBUTO = :TRIBUTO into :MODULO;
    if (row_count = 0) then
      exit;
    select first 1 PC.TIPO from ZEQ_PLANO_CONTAS PC
     where PC.MODULO = :MODULO and PC.CONTA = :CONTA
     order by PC.COMPETENCIA desc
      into :TIPO;
    if (coalesce(TIPO, 0) <> 2 or MODULO = 'ZOC') then
      insert into ZEQ_CLASSIFICACAO_RECEITA (ID_CLASSIFICACAO_RECEITA, CONTA, TRIBUTO, ID_TP_CLASSIFICACAO, MAIOR_ANO)
      select gen_id(ZEQ_CLASSIFICACAO_RECEITA_G01, 1), :CONTA, :TRIBUTO, S.ID_SEQUENCIA, :CP_ANO
        from ROJ_SEQUENCIA S
       where S.ID_SEQUENCIA <= 5;
  end
  else if (coalesce(MAIOR, 0) < CP_ANO) then
    update ZEQ_CLASSIFICACAO_RECEITA R set R.MAIOR_ANO = :CP_ANO
     where R.CONTA = :CONTA and R.TRIBUTO = :TRIBUTO;
end^

set term ; ^
