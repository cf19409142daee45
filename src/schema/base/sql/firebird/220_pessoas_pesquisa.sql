set term ^ ;

-- What the taxpayer search of the shared person register reads beyond the
-- person tables: the text-into-mask procedure of the suite.
-- Firebird form: SQL dialect 1 database, WIN1252; no DATE/TIME columns.

-- One row: RESULT is TEXTO laid into MASCARA, each '0' of the mask taking
-- the next character of the text and every other character of the mask
-- kept as it stands ('52998224725' and '000.000.000-00' give
-- '529.982.247-25'). The result stops where the text runs out; a null text
-- gives a null RESULT.
create procedure FORMATSTRING (TEXTO varchar(100), MASCARA varchar(100))
returns (RESULT varchar(100))
as
declare variable I integer;
declare variable J integer;
declare variable C char(1);
begin
  RESULT = null;
  if (TEXTO is not null) then
  begin
    RESULT = '';
    I = 1;
    J = 1;
    while (I <= char_length(MASCARA) and J <= char_length(TEXTO)) do
    begin
      C = substring(MASCARA from I for 1);
      if (C = '0') then
      begin
        RESULT = RESULT || substring(TEXTO from J for 1);
        J = J + 1;
      end
      else
        RESULT = RESULT || C;
      I = I + 1;
    end
  end
  suspend;
end^

set term ; ^
