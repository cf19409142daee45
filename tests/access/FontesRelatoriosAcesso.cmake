# Tests of this part in their own program.
set(KOLT_TESTES_RELATORIOS_ACESSO
  tst_RelatoriosAcesso.cpp
  tst_UltimosAcessos.cpp
)
if(KOLT_TESTES_RELATORIOS_ACESSO)
  kolt_add_test_suite(kolt_access_relatoriosacesso_tests
    SOURCES ${KOLT_TESTES_RELATORIOS_ACESSO}
    LIBRARIES kolt_access kolt_access_ui)
endif()
