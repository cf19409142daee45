-- The data dictionary's own tables: the per-competence dictionary, the
-- sections of the generated edit pages, the users' field restrictions and
-- the sub-dictionaries (complementary registers) with who may work on them.
-- UVE_DICIONARIO_DADOS itself comes with the debt module's tables.

-- The dictionary of tables whose layout changes per competence: the
-- columns of UVE_DICIONARIO_DADOS plus the competence and the
-- supplementary number.
create table UVE_DICIONARIO_MESES (
  TABELA varchar(60) not null,
  NOME_CAMPO varchar(60) not null,
  COMPETENCIA varchar(10) not null,
  SUPLEMENTAR integer default 0 not null,
  MODULO varchar(4),
  DESCRICAO_CAMPO varchar(100),
  TIPO char(1),
  TIPO_DADO integer,
  TAMANHO integer,
  DECIMAIS integer,
  MASCARA varchar(60),
  ORDEM_GRID integer,
  ORDEM_FILTRO integer,
  SECAO integer,
  APRESENTACAO integer,
  TOPO integer,
  ESQUERDA integer,
  LARGURA integer,
  ALTURA integer,
  HINT varchar(255),
  OBRIGATORIO char(1),
  VALIDACAO varchar(1000),
  TABELA_EXTERNA varchar(60),
  ASSOCIA_TABELA varchar(10),
  TE_PARAMETROS text,
  CAMPO_CHAVE varchar(60),
  CAMPO_RELACAO varchar(60),
  EXPORTAVEL char(1),
  constraint PK_UVE_DICIONARIO_MESES primary key (TABELA, NOME_CAMPO, COMPETENCIA, SUPLEMENTAR)
);

-- One edit page (section) of a register.
create table UVE_SECOES_CADASTROS (
  TABELA varchar(60) not null,
  SECAO integer not null,
  NOME varchar(60),
  constraint PK_UVE_SECOES_CADASTROS primary key (TABELA, SECAO)
);

-- A field a user may see but not change (E) or not see on the pages (V).
create table UVE_RESTRICAO_CAMPO (
  USUARIO integer not null,
  TABELA varchar(60) not null,
  CAMPO varchar(60) not null,
  TIPO_RESTRICAO char(1),
  constraint PK_UVE_RESTRICAO_CAMPO primary key (USUARIO, TABELA, CAMPO)
);

-- The sub-dictionaries: complementary tables ("DIC_" + TABELA) of a register.
create table UVE_DICIONARIO_CADASTROS (
  REFERENCIAL integer not null,
  TABELA varchar(60),
  TABELA_PAI varchar(60),
  DESCRICAO varchar(100),
  PONTO_COBRANCA char(1),
  constraint PK_UVE_DICIONARIO_CADASTROS primary key (REFERENCIAL)
);

-- Who may work on a sub-dictionary, and what they may do (1 = allowed).
create table UVE_DICIONARIO_CADASTROS_ACESSO (
  ID_DICIONARIO_CADASTRO integer not null,
  CODIGO_USUARIO integer not null,
  AC_NOVO smallint default 1,
  AC_EDITAR smallint default 1,
  AC_ATIVAR smallint default 1,
  AC_EXCLUIR smallint default 1,
  constraint PK_UVE_DICIONARIO_CAD_ACESSO primary key (ID_DICIONARIO_CADASTRO, CODIGO_USUARIO)
);

-- The list of described tables gains its key field, its kind and its module.
alter table UVE_DICIONARIO_TABELAS add CAMPO_CHAVE varchar(60);
alter table UVE_DICIONARIO_TABELAS add TIPO varchar(20);
alter table UVE_DICIONARIO_TABELAS add MODULO varchar(4);

-- Macros: named bulk updates of one column of a register table of a
-- module, with a content (a constant or another column's name) and a
-- stored condition over the table's alias "a".
create table UVE_MACROS (
  MODULO char(4) not null,
  TABELA char(25),
  NOME_MACRO char(30) not null,
  CAMPO_DESTINO char(4),
  CONTEUDO text,
  MACROWHERE text,
  constraint PK_UVE_MACROS primary key (MODULO, NOME_MACRO)
);

-- The users a macro is restricted to; a macro without rows is open.
create table UVE_MACROS_USUARIOS (
  MACRO_MODULO char(4) not null,
  MACRO_NOME char(30) not null,
  ID_USUARIO integer not null,
  constraint PK_UVE_MACROS_USUARIOS primary key (MACRO_MODULO, MACRO_NOME, ID_USUARIO)
);
