# Tests of this part in their own program.
set(KOLT_TESTES_AREA_TRABALHO
  JanelaModalTeste.h
  tst_AreaTrabalho.cpp
  tst_Avisos.cpp
  tst_SuporteChat.cpp
)
if(KOLT_TESTES_AREA_TRABALHO)
  kolt_add_test_suite(kolt_shell_areatrabalho_tests
    SOURCES ${KOLT_TESTES_AREA_TRABALHO}
    LIBRARIES kolt_shell kolt_shell_ui Qt6::Network)
endif()
