set(KOLT_SHELL_MENUS
  MenuModulos.cpp MenuModulos.h
)
