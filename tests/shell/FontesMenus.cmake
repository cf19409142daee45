set(KOLT_SHELL_TESTES_MENUS
  tst_MenuModulos.cpp
)
