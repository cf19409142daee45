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
  ITEMS blob sub_type 1 segment size 80,
  DESCRICAO_COMPLETA blob sub_type 1 segment size 80,
  IMAGEM blob sub_type 0 segment size 80,
  VALIDACAO varchar(250),
  constraint PK_UVE_PARAMETROS primary key (MODULO, PARAMETRO, COMPETENCIA)
);

-- Tags that group parameters in the parameters window.
create table UVE_PARAMETROS_TAG (
  MODULO char(4) not null,
  PARAMETRO char(8) not null,
  TAG varchar(20) not null,
  constraint PK_UVE_PARAMETROS_TAG primary key (MODULO, TAG, PARAMETRO)
);

-- Every change of a parameter's value, written by UVE_PARAMETROS_TG02.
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

set term ^ ;

create trigger UVE_PARAMETROS_TG01 for UVE_PARAMETROS
active before insert position 0
as
begin
  if (new.DESCRICAO_COMPLETA is null) then
    new.DESCRICAO_COMPLETA = new.DESCRICAO;
end^

-- The user is the one of the latest login on the changing connection.
create trigger UVE_PARAMETROS_TG02 for UVE_PARAMETROS
active before update position 0
as
declare variable ID_USUARIO integer;
begin
  if (old.VALOR is not null and new.VALOR is not null and old.VALOR <> new.VALOR) then
  begin
    ID_USUARIO = null;
    select first 1 S.ID_USUARIO from UVE_SESSOES S
     where S.ID_BANCO = current_connection
     order by S.DT_LOGIN desc
      into :ID_USUARIO;
    insert into UVE_PARAMETROS_M (ID_PARAM_M, MODULO, PARAMETRO, COMPETENCIA, ID_USUARIO,
                                  DT_ALTERACAO, VL_ANTERIOR, VL_ATUAL)
    values (gen_id(UVE_PARAMETROS_M_G01, 1), old.MODULO, old.PARAMETRO, old.COMPETENCIA,
            :ID_USUARIO, cast('now' as timestamp), old.VALOR, new.VALOR);
  end
end^

set term ; ^
