# Tests of this part in their own program.
set(KOLT_TESTES_ESCRITORIO_A
  EscritorioATeste.h
  tst_CalculadoraDatas.cpp
  tst_FollowUp.cpp
  tst_JanelasEscritorioA.cpp
  tst_FontesPesquisa.cpp
  tst_ListaTelefonica.cpp
)
if(KOLT_TESTES_ESCRITORIO_A)
  kolt_add_test_suite(kolt_shell_escritorioa_tests
    SOURCES ${KOLT_TESTES_ESCRITORIO_A}
    LIBRARIES kolt_shell kolt_shell_ui)
endif()
