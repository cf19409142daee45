# Writes SAIDA, a header defining NOME (default KOLT_IMPRESSAO_SCHEMA) as a
# digest of every file under PASTA (the base scripts, the procedure scripts
# and the upgrade steps), under PASTA_DADOS (what writes data on top of them:
# the builder of test data, the debt generator) and of the program's
# VERSAO: the test databases and generated sets are kept under that name, so
# any change to them builds them again. The header is rewritten only when
# the digest changes.
if(NOT NOME)
  set(NOME KOLT_IMPRESSAO_SCHEMA)
endif()
set(conteudo "${VERSAO}\n")
foreach(pasta IN ITEMS "${PASTA}" "${PASTA_DADOS}")
  if(pasta STREQUAL "")
    continue()
  endif()
  file(GLOB_RECURSE arquivos LIST_DIRECTORIES false RELATIVE "${pasta}" "${pasta}/*")
  list(SORT arquivos)
  foreach(arquivo IN LISTS arquivos)
    file(SHA256 "${pasta}/${arquivo}" soma)
    string(APPEND conteudo "${arquivo} ${soma}\n")
  endforeach()
endforeach()
string(SHA256 impressao "${conteudo}")
string(SUBSTRING "${impressao}" 0 16 impressao)
file(WRITE "${SAIDA}.novo" "#pragma once\n#define ${NOME} \"${impressao}\"\n")
file(COPY_FILE "${SAIDA}.novo" "${SAIDA}" ONLY_IF_DIFFERENT)
file(REMOVE "${SAIDA}.novo")
