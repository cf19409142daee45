-- System parameters of every module of the suite: one row per module, code
-- and competence (empty for a row that applies to every competence).
create table UVE_PARAMETROS (
  MODULO varchar(4) not null,
  PARAMETRO varchar(8) not null,
  COMPETENCIA varchar(8) default '' not null,
  DESCRICAO varchar(200),
  TIPO char(1),
  TAMANHO integer,
  DECIMAIS integer,
  VALOR varchar(200),
  VISIVEL char(1),
  MASCARA varchar(40),
  ITEMS text,
  DESCRICAO_COMPLETA text,
  IMAGEM bytea,
  VALIDACAO varchar(250),
  constraint PK_UVE_PARAMETROS primary key (MODULO, PARAMETRO, COMPETENCIA)
);

create table UVE_PARAMETROS_TAG (
  MODULO char(4) not null,
  PARAMETRO char(8) not null,
  TAG varchar(20) not null,
  constraint PK_UVE_PARAMETROS_TAG primary key (MODULO, TAG, PARAMETRO)
);

create table UVE_PARAMETROS_M (
  ID_PARAM_M integer not null,
  MODULO varchar(4),
  PARAMETRO varchar(8),
  COMPETENCIA varchar(8),
  ID_USUARIO integer,
  DT_ALTERACAO timestamp not null,
  VL_ANTERIOR varchar(255),
  VL_ATUAL varchar(255),
  constraint UVE_PARAMETROS_M_PK primary key (ID_PARAM_M)
);
create sequence UVE_PARAMETROS_M_G01;

create or replace function uve_parametros_tg01() returns trigger as $$
begin
  if new.descricao_completa is null then
    new.descricao_completa := new.descricao;
  end if;
  return new;
end
$$ language 'plpgsql' volatile called on null input security invoker;

drop trigger if exists uve_parametros_tg01 on uve_parametros;
create trigger uve_parametros_tg01 before insert on uve_parametros
  for each row execute procedure uve_parametros_tg01();

-- The user is the one of the latest login on the changing connection.
create or replace function uve_parametros_tg02() returns trigger as $$
declare
  v_id_usuario integer;
begin
  if old.valor is not null and new.valor is not null and old.valor <> new.valor then
    select s.id_usuario into v_id_usuario
      from uve_sessoes s
     where s.id_banco = pg_backend_pid()
     order by s.dt_login desc
     limit 1;
    insert into uve_parametros_m (id_param_m, modulo, parametro, competencia, id_usuario,
                                  dt_alteracao, vl_anterior, vl_atual)
    values (gen_id('UVE_PARAMETROS_M_G01', 1), old.modulo, old.parametro, old.competencia,
            v_id_usuario, localtimestamp, old.valor, new.valor);
  end if;
  return new;
end
$$ language 'plpgsql' volatile called on null input security invoker;

drop trigger if exists uve_parametros_tg02 on uve_parametros;
create trigger uve_parametros_tg02 before update on uve_parametros
  for each row execute procedure uve_parametros_tg02();
