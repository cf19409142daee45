# Tests of this part in their own program.
set(KOLT_TESTES_CADASTRO
  tst_CadastroPadrao.cpp
  tst_frmPadraoCadastro.cpp
)
if(KOLT_TESTES_CADASTRO)
  kolt_add_test_suite(kolt_shell_cadastro_tests
    SOURCES ${KOLT_TESTES_CADASTRO}
    LIBRARIES kolt_shell kolt_shell_ui)
endif()
