# Tests of this part in their own program.
set(KOLT_TESTES_GERENCIADOR
  tst_GerenciadorAcessos.cpp
)
if(KOLT_TESTES_GERENCIADOR)
  kolt_add_test_suite(kolt_access_gerenciador_tests
    SOURCES ${KOLT_TESTES_GERENCIADOR}
    LIBRARIES kolt_access kolt_access_ui)
endif()
