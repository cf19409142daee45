set(KOLT_ACCESS_UI_GERENCIADOR
  F_Geren_Acessos.cpp F_Geren_Acessos.h
)
