-- Functions that the suite's PostgreSQL databases offer in place of
-- Firebird's built-ins, so that SQL written once runs on both servers
-- (the dialect layer quotes the generator name and the unit).

-- gen_id('generator', n): the generator (a sequence) moved by n; n = 0 reads
-- it. A new sequence reads 0, as a new Firebird generator does.
create or replace function gen_id(gerador text, incremento bigint) returns bigint as $$
declare
  atual bigint;
  chamado boolean;
begin
  if incremento = 1 then
    return nextval(gerador::regclass);
  end if;
  execute format('select last_value, is_called from %s', gerador::regclass) into atual, chamado;
  if not chamado then
    atual := atual - 1;
  end if;
  if incremento = 0 then
    return atual;
  end if;
  perform setval(gerador::regclass, atual + incremento, true);
  return atual + incremento;
end
$$ language plpgsql;

-- iif(condition, a, b): Firebird's inline if, which the dictionary's SQL
-- details are written with. A null condition gives b, as on Firebird.
create or replace function iif(condicao boolean, verdadeiro anyelement, falso anyelement)
returns anyelement as $$
  select case when condicao then verdadeiro else falso end
$$ language sql immutable;

-- The same for texts, so that iif(c, 'a', 'b') with bare literals finds its
-- type (PostgreSQL cannot tell the type of anyelement from literals alone).
create or replace function iif(condicao boolean, verdadeiro text, falso text)
returns text as $$
  select case when condicao then verdadeiro else falso end
$$ language sql immutable;

-- dateadd('unit', amount, moment): units year, month, week, day, hour,
-- minute, second, millisecond.
create or replace function dateadd(unidade text, quantidade double precision, momento timestamp)
returns timestamp as $$
  select momento + quantidade * ('1 ' || unidade)::interval
$$ language sql immutable;

-- datediff('unit', from, to): how many unit boundaries lie between the two
-- moments; smaller units are not looked at.
create or replace function datediff(unidade text, inicio timestamp, fim timestamp)
returns bigint as $$
  select case lower(unidade)
    when 'year' then (extract(year from fim) - extract(year from inicio))::bigint
    when 'month' then ((extract(year from fim) - extract(year from inicio)) * 12
                       + extract(month from fim) - extract(month from inicio))::bigint
    when 'week' then ((fim::date - inicio::date) / 7)::bigint
    when 'day' then (fim::date - inicio::date)::bigint
    when 'hour' then floor(extract(epoch from date_trunc('hour', fim) - date_trunc('hour', inicio)) / 3600)::bigint
    when 'minute' then floor(extract(epoch from date_trunc('minute', fim) - date_trunc('minute', inicio)) / 60)::bigint
    when 'second' then floor(extract(epoch from date_trunc('second', fim) - date_trunc('second', inicio)))::bigint
    when 'millisecond' then floor(extract(epoch from date_trunc('milliseconds', fim) - date_trunc('milliseconds', inicio)) * 1000)::bigint
  end
$$ language sql immutable;

-- Accent-free comparisons of the filters (lower(unaccent(column))).
create extension if not exists unaccent;

-- rdb$database: Firebird's table of one row, which "select ... from
-- rdb$database" reads on both servers. Its key holds it to that one row.
create table rdb$database (
  rdb$relation_id smallint default 1 not null,
  constraint pk_rdb$database primary key (rdb$relation_id),
  constraint ck_rdb$database check (rdb$relation_id = 1)
);
insert into rdb$database (rdb$relation_id) values (1);
