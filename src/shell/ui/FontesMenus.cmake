set(KOLT_SHELL_UI_MENUS
  Despachante.cpp Despachante.h
)
