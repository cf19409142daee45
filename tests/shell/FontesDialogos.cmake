set(KOLT_SHELL_TESTES_DIALOGOS
  tst_Dialogos.cpp
)
