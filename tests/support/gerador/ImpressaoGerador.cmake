# Writes SAIDA, a header naming a digest of every file under the folders of
# PASTA_SCHEMA and PASTA_GERADOR and of the program's VERSAO: the generated data
# sets are kept under that name. Rewritten only when the digest changes.
set(conteudo "${VERSAO}\n")
foreach(pasta IN ITEMS "${PASTA_SCHEMA}" "${PASTA_GERADOR}")
  file(GLOB_RECURSE arquivos LIST_DIRECTORIES false RELATIVE "${pasta}" "${pasta}/*")
  list(SORT arquivos)
  foreach(arquivo IN LISTS arquivos)
    file(SHA256 "${pasta}/${arquivo}" soma)
    string(APPEND conteudo "${arquivo} ${soma}\n")
  endforeach()
endforeach()
string(SHA256 impressao "${conteudo}")
string(SUBSTRING "${impressao}" 0 16 impressao)
file(WRITE "${SAIDA}.novo" "#pragma once\n#define KOLT_IMPRESSAO_GERADOR \"${impressao}\"\n")
file(COPY_FILE "${SAIDA}.novo" "${SAIDA}" ONLY_IF_DIFFERENT)
file(REMOVE "${SAIDA}.novo")
