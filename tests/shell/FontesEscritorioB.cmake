# Tests of this part in their own program.
set(KOLT_TESTES_ESCRITORIO_B
  EscritorioBTeste.h
  tst_InstituicoesFinanceiras.cpp
  tst_Procedimentos.cpp
  tst_RecibosDocumentos.cpp
)
if(KOLT_TESTES_ESCRITORIO_B)
  kolt_add_test_suite(kolt_shell_escritoriob_tests
    SOURCES ${KOLT_TESTES_ESCRITORIO_B}
    LIBRARIES kolt_shell kolt_shell_ui)
endif()
