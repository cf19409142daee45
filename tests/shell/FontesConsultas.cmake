# Tests of this part in their own program.
set(KOLT_TESTES_CONSULTAS
)
if(KOLT_TESTES_CONSULTAS)
  kolt_add_test_suite(kolt_shell_consultas_tests
    SOURCES ${KOLT_TESTES_CONSULTAS}
    LIBRARIES kolt_shell kolt_shell_ui)
endif()
