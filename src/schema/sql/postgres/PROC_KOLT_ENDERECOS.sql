-- The main and delivery addresses of a process party, by the key of its
-- origin and the module: a property (IPTU, BLQ) by its inscription, a
-- business (PONF) by its inscription, else the person that the filter
-- !WEXL picks (set by the installer). The delivery address is the
-- register's own when its street is filled, else the main one.
create or replace function proc_kolt_enderecos(chave char(20), modulo char(4))
returns table (inscr_origem char(20), codigo_logra_principal integer, endereco_principal char(250),
               numero_principal char(10), complemento_principal char(40), bairro_principal char(60),
               cidade_principal char(200), cep_principal char(8), estado_principal char(2), endereco_entrega char(250),
               numero_entrega char(20), complemento_entrega char(40), bairro_entrega char(60), cidade_entrega char(200),
               cep_entrega char(8), estado_entrega char(2), codigo_tjrj integer) as $$
#variable_conflict use_column
declare
  v_rua_entrega text;
  v_id_pessoa integer;
  v_id_endereco integer;
  v_id_entrega integer;
begin
  if modulo in ('IPTU', 'BLQ') then
    select i.i000, i.i002, substring(i.i007 from 1 for 10), i.i008, i.i010,
           trim(coalesce(i.i022 || ' ', '') || coalesce(i.i023 || ' ', '') || coalesce(i.i024, '')),
           i.i025, i.i026, i.i027, i.i028, i.i030
      into inscr_origem, codigo_logra_principal, numero_principal, complemento_principal, cep_principal,
           v_rua_entrega, numero_entrega, complemento_entrega, bairro_entrega, cidade_entrega, cep_entrega
      from dryx_imoveis i where i.i000 = trim(chave)
     limit 1;
    if not found then
      return;
    end if;
  elsif modulo = 'PONF' then
    select m.m000, m.m015, m.m019, m.m020, m.m022,
           trim(coalesce(m.m026 || ' ', '') || coalesce(m.m027 || ' ', '') || coalesce(m.m028, '')),
           m.m029, m.m030, m.m031, m.m032, m.m033
      into inscr_origem, codigo_logra_principal, numero_principal, complemento_principal, cep_principal,
           v_rua_entrega, numero_entrega, complemento_entrega, bairro_entrega, cidade_entrega, cep_entrega
      from dryx_mobiliario m where m.m000 = trim(chave)
     limit 1;
    if not found then
      return;
    end if;
  else
    select p.id_pessoa into v_id_pessoa from roj_pessoa p !WEXL limit 1;
    if v_id_pessoa is null then
      return;
    end if;
    inscr_origem := v_id_pessoa::text;
    select e.id_endereco, e.nr_endereco, e.complemento, e.cep
      into v_id_endereco, numero_principal, complemento_principal, cep_principal
      from roj_endereco e
     where e.id_pessoa = v_id_pessoa and e.principal = 1 order by e.id_endereco limit 1;
    codigo_logra_principal := v_id_endereco + 90000000;
    select e.id_endereco, e.nr_endereco, e.complemento, e.cep
      into v_id_entrega, numero_entrega, complemento_entrega, cep_entrega
      from roj_endereco e
     where e.id_pessoa = v_id_pessoa and e.principal = 0 and e.entrega = 1 order by e.id_endereco limit 1;
    if v_id_entrega is not null then
      select substring(trim(coalesce(trim(a.des_prefixo) || ' ', '') || trim(a.nome)) from 1 for 250), a.bairro,
             a.cidade, a.estado
        into endereco_entrega, bairro_entrega, cidade_entrega, estado_entrega
        from proc_dryx_enderecos(v_id_entrega + 90000000) a;
    end if;
  end if;

  select substring(trim(coalesce(trim(a.des_prefixo) || ' ', '') || coalesce(trim(a.titulo) || ' ', '')
                        || trim(a.nome)) from 1 for 250),
         a.bairro, a.cidade, a.estado, a.codigo_tjrj
    into endereco_principal, bairro_principal, cidade_principal, estado_principal, codigo_tjrj
    from proc_dryx_enderecos(codigo_logra_principal) a;

  if coalesce(v_rua_entrega, '') <> '' then
    endereco_entrega := v_rua_entrega;
    estado_entrega := coalesce(estado_entrega, estado_principal);
  elsif endereco_entrega is null then
    endereco_entrega := endereco_principal;
    numero_entrega := numero_principal;
    complemento_entrega := complemento_principal;
    bairro_entrega := bairro_principal;
    cidade_entrega := cidade_principal;
    cep_entrega := cep_principal;
    estado_entrega := estado_principal;
  end if;
  return next;
end
$$ language plpgsql stable;
