-- Revenue classifications with their accounts, tributes and chart-of-
-- accounts codes, for the suite's services: the tributes of the modules
-- with a chart of accounts (the account at its latest competence, of type
-- up to 2), the public prices (the account is a price of the list), and the
-- catch-all rows of account -999999.
create or replace view api_classificacao_receita (id_classificacao_receita, tributo, conta, cp_ano_conta,
    id_tp_classificacao, maior_ano, cp_ano, modulo, ds_tributo, nome_conta, ds_conta, ds_tp_classificacao,
    cd_plano_conta, id_entidade) as
select cr.id_classificacao_receita, cr.tributo::char(2), cr.conta,
       (case when trim(pc.competencia) = '' then '0000' else substring(pc.competencia from 1 for 4) end)::char(4),
       cr.id_tp_classificacao, cr.maior_ano, rc.cp_ano, t.modulo::char(4), t.descricao::char(35),
       pc.nome::char(15), pc.descricao::char(150), ti.descricao::char(255), rc.cd_plano_conta::varchar(30),
       rc.id_entidade
  from zeq_classificacao_receita cr
  join zeq_tributos t on t.tributo = cr.tributo and t.modulo <> 'ZOC'
  join zeq_plano_contas pc on pc.modulo = t.modulo and pc.conta = cr.conta and pc.tipo <= 2
   and pc.competencia = (select max(pc2.competencia) from zeq_plano_contas pc2
                          where pc2.modulo = pc.modulo and pc2.conta = pc.conta)
  left join zeq_classificacao_rec_conta rc on rc.id_classificacao_receita = cr.id_classificacao_receita
  left join uve_tabelas_internas ti on ti.tipo = 'ZEQ_CONT' and ti.chave = cr.id_tp_classificacao::varchar
union all
select cr.id_classificacao_receita, cr.tributo::char(2), cr.conta, '0000'::char(4),
       cr.id_tp_classificacao, cr.maior_ano, rc.cp_ano, t.modulo::char(4), t.descricao::char(35),
       z.codigo::char(15), z.descricao::char(150), ti.descricao::char(255), rc.cd_plano_conta::varchar(30),
       rc.id_entidade
  from zeq_classificacao_receita cr
  join zeq_tributos t on t.tributo = cr.tributo and t.modulo = 'ZOC'
  join zoc_cadastro z on z.referencial = cr.conta
  left join zeq_classificacao_rec_conta rc on rc.id_classificacao_receita = cr.id_classificacao_receita
  left join uve_tabelas_internas ti on ti.tipo = 'ZEQ_CONT' and ti.chave = cr.id_tp_classificacao::varchar
union all
select cr.id_classificacao_receita, cr.tributo::char(2), cr.conta, '0000'::char(4),
       cr.id_tp_classificacao, cr.maior_ano, rc.cp_ano, 'RESI'::char(4), 'REDÍDUO'::char(35),
       'RESÍDUO'::char(15), 'RESÍDUO'::char(150), ti.descricao::char(255), rc.cd_plano_conta::varchar(30),
       rc.id_entidade
  from zeq_classificacao_receita cr
  left join zeq_classificacao_rec_conta rc on rc.id_classificacao_receita = cr.id_classificacao_receita
  left join uve_tabelas_internas ti on ti.tipo = 'ZEQ_CONT' and ti.chave = cr.id_tp_classificacao::varchar
 where cr.conta = -999999;
