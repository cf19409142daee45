set(KOLT_SHELL_TESTES_PRINCIPAL
  tst_F_Principal.cpp
)
