set(KOLT_SHELL_TESTES_PADRAO
  tst_F_Padrao.cpp
)
