set(KOLT_SHELL_UI_PRINCIPAL
  AboutBox.cpp AboutBox.h
  F_ParamUser.cpp F_ParamUser.h
  F_Principal.cpp F_Principal.h
)
