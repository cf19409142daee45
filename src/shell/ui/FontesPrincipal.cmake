set(KOLT_SHELL_UI_PRINCIPAL
  F_Principal.cpp F_Principal.h
)
