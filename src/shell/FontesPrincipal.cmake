set(KOLT_SHELL_PRINCIPAL
  NovidadesVersao.cpp NovidadesVersao.h
)
