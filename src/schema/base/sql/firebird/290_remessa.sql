-- Remittance layouts: the user's own fixed-width files for banks and other
-- receivers. One row per layout; NUM_CONVENIO is drawn over the whole table
-- (all modules). TIPO_ARQUIVO the data source; NSA the number of the last
-- file generated.
create table UVE_ARQUIVO_REMESSA (
  MODULO varchar(4),
  NUM_CONVENIO integer not null,
  NOME_CONVENIO varchar(50),
  NOME_ARQUIVO varchar(8),
  COLUNAS integer,
  FAIXA_CLASSIFICACAO_COLUNA integer,
  FAIXA_CLASSIFICACAO_TAMANHO integer,
  CABECALHOS integer,
  DETALHES integer,
  RODAPES integer,
  TIPO_ARQUIVO integer,
  ORDEM_CLASSIFICACAO varchar(4),
  TIPO_CLASSIFICACAO integer,
  NSA integer,
  constraint UVE_ARQUIVO_REMESSA_PK primary key (NUM_CONVENIO)
);

-- The steps and parameters of a layout: CODIGO_ITEM the line (PT0001 the
-- parameters, AC header, DT detail, AR trailer lines), PARAMETRO 'S' for a
-- parameter, 'N' for a step; a step's PASSO is its number in the line, a
-- parameter's its size. ORDEM 0 parameters, 1 header, 2 detail, 3 trailer.
create table UVE_ARQUIVO_REMESSA_ITENS (
  REFERENCIAL integer not null,
  CODIGO_ARQUIVO integer,
  CODIGO_ITEM varchar(6),
  PASSO integer,
  RESULTA varchar(20),
  EXPRESSAO varchar(200),
  PARAMETRO varchar(1),
  DESCRICAO varchar(50),
  DECIMAIS integer,
  TIPO integer,
  ORDEM integer,
  constraint UVE_ARQUIVO_REMESSA_ITENS_PK primary key (REFERENCIAL)
);

-- A layout's lines, in the order a run reads them.
create index UVE_ARQUIVO_REMESSA_ITENS_IX01 on UVE_ARQUIVO_REMESSA_ITENS (CODIGO_ARQUIVO, CODIGO_ITEM, PASSO);

-- Simple field-list exports: a fixed-width line per row of a data source,
-- FONTE_DADOS 0 the dictionary table TABELA_DICIONARIO, otherwise the query
-- SQL_DADOS (one read-only statement, named parameters asked before it
-- runs). The program only reads these rows.
create table UVE_REMESSA_SIMPLES (
  ID_ARQUIVO integer not null,
  NOME_ARQUIVO varchar(20),
  MODULO varchar(4),
  FONTE_DADOS integer,
  SQL_DADOS blob sub_type 1 segment size 80,
  TABELA_DICIONARIO varchar(50),
  constraint UVE_REMESSA_SIMPLES_PK primary key (ID_ARQUIVO)
);

-- The fields of a simple export in line order (POSICAO): the expression,
-- its width, ALINHAMENTO 1 value at the left, TIPO_CAMPO 0 text, 1 number,
-- 2 date, 3 amount. TIPO_PREENCHIMENTO is kept and not read.
create table UVE_REMESSA_SIMPLES_ITENS (
  ID_ARQUIVO integer not null,
  POSICAO integer not null,
  DESCRICAO varchar(30),
  TAMANHO integer,
  TIPO_PREENCHIMENTO integer,
  EXPRESSAO varchar(255),
  ALINHAMENTO integer,
  TIPO_CAMPO integer,
  constraint UVE_REMESSA_SIMPLES_ITENS_PK primary key (ID_ARQUIVO, POSICAO)
);
