# Tests of this part in their own program.
set(KOLT_TESTES_CONSULTAS
  tst_JanelasConsultas.cpp
  tst_SentencasSQL.cpp
)
if(KOLT_TESTES_CONSULTAS)
  kolt_add_test_suite(kolt_shell_consultas_tests
    SOURCES ${KOLT_TESTES_CONSULTAS}
    LIBRARIES kolt_shell kolt_shell_ui)
  # Screenshots of the windows go beside the test program.
  target_compile_definitions(kolt_shell_consultas_tests PRIVATE KOLT_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
endif()
