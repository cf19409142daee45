-- The document generator's templates and the field list of its
-- no-dictionary mode. PARAMETROS is not here: databases of the other
-- modules' older versions lack it, and the generator adds it on opening.

-- One template: RELATORIO the RTF text, TABELA the register table it
-- merges, TIPO "0" table, "1" SQL, "2" others, COMPETENCIA the competence
-- of its last post when it was posted "Por Competência".
create table UVE_DOCUMENTOS (
  CODIGO integer not null,
  MODULO char(4),
  DESCRICAO varchar(40),
  APLICACAO text,
  RELATORIO bytea,
  TABELA char(50),
  TIPO char(8),
  COMPETENCIA char(8),
  ENVIADA_RECEBIDA char(1),
  RESPONSAVEL integer,
  ARQUIVO char(1),
  DATA timestamp,
  constraint PK_UVE_DOCUMENTOS primary key (CODIGO)
);
create index IX_UVE_DOCUMENTOS_MODULO on UVE_DOCUMENTOS (MODULO);

-- The register tables a module's templates may merge: CODIGO their
-- number, COMPETENCIA "A" or "M" for a table whose rows belong to a
-- competence.
alter table UVE_DESCRICAO_TABELAS add CODIGO integer;
alter table UVE_DESCRICAO_TABELAS add COMPETENCIA char(1);

-- The no-dictionary mode's columns of its fixed table: TIPO "C" text,
-- "D" date, "F" decimal, "L" text, "M" memo, "N" integer, "R" money;
-- PARAMETROS empty or a lookup select of (referencial, descricao).
create table UVE_GERADOR_DOCUMENTOS (
  TABELA varchar(40) not null,
  MODULO char(4) not null,
  CAMPO varchar(40) not null,
  DESCRICAO varchar(80),
  TIPO char(1),
  PARAMETROS text,
  constraint PK_UVE_GERADOR_DOCUMENTOS primary key (TABELA, MODULO, CAMPO)
);
