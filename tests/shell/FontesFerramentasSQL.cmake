# Tests of this part in their own program.
set(KOLT_TESTES_FERRAMENTAS_S_Q_L
  tst_ConsoleSQL.cpp
  tst_ExecutorSQL.cpp
  tst_ExploradorTabelas.cpp
  tst_JanelasFerramentasSQL.cpp
)
if(KOLT_TESTES_FERRAMENTAS_S_Q_L)
  kolt_add_test_suite(kolt_shell_ferramentassql_tests
    SOURCES ${KOLT_TESTES_FERRAMENTAS_S_Q_L}
    LIBRARIES kolt_shell kolt_shell_ui)
endif()
