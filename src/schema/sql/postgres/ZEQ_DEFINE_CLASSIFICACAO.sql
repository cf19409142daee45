-- Called for every new account movement. An account and tribute seen for
-- the first time get one revenue classification row per kind (1 to 5),
-- when the tribute exists and the account (at its latest competence) is
-- not of type 2, or belongs to the public prices; a later year raises the
-- greatest year of all of them.
create or replace function zeq_define_classificacao(p_conta integer, p_tributo char(2), p_cp_ano integer)
returns void as $$
declare
  v_linhas integer;
  v_maior integer;
  v_modulo char(4);
  v_tipo integer;
begin
  select count(*), max(r.maior_ano) into v_linhas, v_maior
    from zeq_classificacao_receita r
   where r.conta = p_conta and r.tributo = p_tributo;
  if v_linhas = 0 then
    select t.modulo into v_modulo from zeq_tributos t where t.tributo = p_tributo limit 1;
    if not found then
      return;
    end if;
    select pc.tipo into v_tipo from zeq_plano_contas pc
     where pc.modulo = v_modulo and pc.conta = p_conta
     order by pc.competencia desc
     limit 1;
    if coalesce(v_tipo, 0) <> 2 or v_modulo = 'ZOC' then
      insert into zeq_classificacao_receita (id_classificacao_receita, conta, tributo, id_tp_classificacao, maior_ano)
      select gen_id('ZEQ_CLASSIFICACAO_RECEITA_G01', 1), p_conta, p_tributo, s.id_sequencia, p_cp_ano
        from roj_sequencia s
       where s.id_sequencia <= 5;
    end if;
  elsif coalesce(v_maior, 0) < p_cp_ano then
    update zeq_classificacao_receita set maior_ano = p_cp_ano
     where conta = p_conta and tributo = p_tributo;
  end if;
end
$$ language plpgsql volatile;
