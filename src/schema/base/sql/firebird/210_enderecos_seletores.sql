-- Columns and tables the address, street and property pickers read: the
-- sections of the technical register's streets, the street register, the
-- land values per street, and whether districts, streets, outside
-- addresses and municipalities are in use. PROC_ID_ENDERECO gives the
-- address id of a postal-code lookup's texts.
-- Firebird form: SQL dialect 1 database, WIN1252; no DATE/TIME columns.

-- A street row per section: L001 the section, L006 the sector, L007 the
-- section's postal code, L009 'S' while in use, ID_LOGRADOURO the street of
-- the street register.
alter table DRYX_LOGRA add L001 integer;
alter table DRYX_LOGRA add L006 integer;
alter table DRYX_LOGRA add L007 varchar(8);
alter table DRYX_LOGRA add L009 char(1);
alter table DRYX_LOGRA add ID_LOGRADOURO integer;

-- B003 'S' while the district is in use.
alter table DRYX_BAIRROS add B003 char(1);
-- B002 the region the district belongs to.
alter table DRYX_BAIRROS add B002 varchar(60);

-- E010 'S' while the address is offered: 'S' unless someone turns it off,
-- so that the addresses made from texts are offered too.
alter table DRYX_ENDERECOS add E010 char(1) default 'S';

-- ATIVO 1 while the municipality is in use (the person register's flag).
alter table ROJ_MUNICIPIO add ATIVO integer default 1;

-- Land value of a street (REF_LOGRA: DRYX_LOGRA.REFERENCIAL) per competence.
create table DRYX_PLANTA_TERRENOS (
  COMPETENCIA varchar(6) not null,
  REF_LOGRA integer not null,
  VALOR double precision,
  constraint PK_DRYX_PLANTA_TERRENOS primary key (COMPETENCIA, REF_LOGRA)
);

-- The street register: one row per street, its sections in DRYX_LOGRA.
-- TP_OFICIAL 1: the official name. Some databases also have CD_LOGRADOURO.
create table DRYX_LOGRADOURO (
  ID_LOGRADOURO integer not null,
  ID_TP_LOGRADOURO integer,
  DS_LOGRADOURO varchar(100),
  EXTENSAO double precision,
  TP_OFICIAL integer,
  OBS varchar(500),
  constraint PK_DRYX_LOGRADOURO primary key (ID_LOGRADOURO)
);
create index DRYX_LOGRA_IX_LOGRADOURO on DRYX_LOGRA (ID_LOGRADOURO);

set term ^ ;

-- Municipality and state names as compared: capitals, no accents, no
-- blanks at the ends, runs of blanks made one.
create function PROC_ID_ENDERECO_NORMAL (TEXTO varchar(255)) returns varchar(255)
as
begin
  TEXTO = trim(coalesce(TEXTO, ''));
  while (position('  ' in TEXTO) > 0) do
    TEXTO = replace(TEXTO, '  ', ' ');
  return UDF_COLLATEBR(TEXTO);
end^

-- At most one row: the address id of a street given as texts (street,
-- street type, district, municipality name, state), as the program's own
-- lookup gives it. Streets of the client municipality are DRYX_LOGRA rows,
-- other municipalities' addresses DRYX_ENDERECOS rows from 100000001.
-- P_INCLUIR 'S' creates what is missing; otherwise a missing address gives
-- no row. P_COMPLEMENTO is unused.
create procedure PROC_ID_ENDERECO (P_INCLUIR char(1), P_LOGRA varchar(255), P_PREFIXO varchar(255),
                                   P_COMPLEMENTO varchar(255), P_BAIRRO varchar(255),
                                   P_MUNICIPIO varchar(255), P_ESTADO varchar(255))
returns (IDENDERECO integer)
as
declare variable CIDADE varchar(255);
declare variable UF varchar(255);
declare variable NOME varchar(255);
declare variable MUNICIPIO integer = -1;
declare variable ID integer;
declare variable CLIENTE integer;
declare variable TIPO integer = -1;
declare variable CHAVE varchar(8);
declare variable PREFIXO varchar(255);
declare variable BAIRRO integer;
begin
  P_LOGRA = coalesce(P_LOGRA, '');
  P_BAIRRO = coalesce(P_BAIRRO, '');
  P_ESTADO = coalesce(P_ESTADO, '');
  CIDADE = PROC_ID_ENDERECO_NORMAL(P_MUNICIPIO);
  UF = PROC_ID_ENDERECO_NORMAL(P_ESTADO);

  if (CIDADE <> '') then
    for select M.ID_MUNICIPIO, M.NOME_MUNICIPIO from UVE_MUNICIPIOS M
         where (M.ID_MUNICIPIO > 0) and (M.ATIVO = 'S') and (M.UF = :UF)
        union
        select R.ID_MUNICIPIO, R.DS_MUNICIPIO from ROJ_MUNICIPIO R
          join ROJ_ESTADO E on (E.ID_ESTADO = R.ID_ESTADO)
         where (R.ID_MUNICIPIO > 0) and (E.UF = :UF)
        order by 1
        into :ID, :NOME do
    begin
      if (MUNICIPIO = -1 and PROC_ID_ENDERECO_NORMAL(NOME) = CIDADE) then
        MUNICIPIO = ID;
    end

  -- The street type's code is a number in the address registers: a key
  -- of table 26 that is not one counts as an unknown type.
  select first 1 TD.CHAVE from UVE_TABELAS_DESCRITIVAS TD
   where (TD.ID = 26) and (TD.DESCRICAO = upper(trim(coalesce(:P_PREFIXO, ''))))
    into :CHAVE;
  if (CHAVE similar to '[0-9]+') then
    TIPO = cast(CHAVE as integer);
  PREFIXO = cast(TIPO as varchar(11));

  -- The client's IBGE code, as the program reads it: -1 in a database
  -- whose UVE_CLIENTES lacks the column (read by name, so that the column
  -- may come and go).
  CLIENTE = -1;
  if (exists(select 1 from RDB$RELATION_FIELDS
              where RDB$RELATION_NAME = 'UVE_CLIENTES' and RDB$FIELD_NAME = 'CODIGO_MUNICIPIO_IBGE')) then
  begin
    CLIENTE = 0;
    for execute statement 'select first 1 CODIGO_MUNICIPIO_IBGE from UVE_CLIENTES' into :ID do
      CLIENTE = coalesce(ID, 0);
  end
  IDENDERECO = null;

  if (MUNICIPIO = CLIENTE) then
  begin
    BAIRRO = null;
    select first 1 B.B000 from DRYX_BAIRROS B where (B.B001 = :P_BAIRRO) order by B.B000 into :BAIRRO;
    if (BAIRRO is not null) then
      select first 1 L.REFERENCIAL from DRYX_LOGRA L
       where (L.L003 = :PREFIXO) and (L.L004 = :P_LOGRA) and (L.L005 = :BAIRRO)
       order by L.REFERENCIAL
        into :IDENDERECO;
    if (coalesce(IDENDERECO, 0) = 0 and P_INCLUIR = 'S') then
    begin
      if (BAIRRO is null) then
      begin
        select coalesce(max(B000), 0) + 1 from DRYX_BAIRROS into :BAIRRO;
        insert into DRYX_BAIRROS (B000, B001) values (:BAIRRO, :P_BAIRRO);
      end
      select coalesce(max(REFERENCIAL), 0) + 1 from DRYX_LOGRA into :IDENDERECO;
      select coalesce(max(L000), 0) + 1 from DRYX_LOGRA into :ID;
      insert into DRYX_LOGRA (REFERENCIAL, L000, L003, L004, L005, L008)
      values (:IDENDERECO, :ID, :PREFIXO, :P_LOGRA, :BAIRRO, :TIPO);
    end
  end
  else
  begin
    CIDADE = cast(MUNICIPIO as varchar(11));
    select first 1 E.E000 from DRYX_ENDERECOS E
     where (E.E001 = :PREFIXO) and (E.E003 = :P_LOGRA) and (E.E006 = :P_BAIRRO)
       and (E.E007 = :CIDADE) and (E.E008 = :P_ESTADO)
     order by E.E000
      into :IDENDERECO;
    if (coalesce(IDENDERECO, 0) = 0 and P_INCLUIR = 'S') then
    begin
      select coalesce(max(E000), 0) + 1 from DRYX_ENDERECOS into :IDENDERECO;
      if (IDENDERECO < 100000001) then
        IDENDERECO = 100000001;
      insert into DRYX_ENDERECOS (E000, E001, E003, E006, E007, E008, E009)
      values (:IDENDERECO, :PREFIXO, :P_LOGRA, :P_BAIRRO, :CIDADE, :P_ESTADO, :TIPO);
    end
  end
  if (coalesce(IDENDERECO, 0) <> 0) then
    suspend;
end^

set term ; ^
