set(KOLT_SHELL_UI_ESCRITORIO_A
  F_Calculadora.cpp F_Calculadora.h
  F_Follow_Up.cpp F_Follow_Up.h
  F_ListaTelef.cpp F_ListaTelef.h
  F_Pesquisas.cpp F_Pesquisas.h
  FerramentasEscritorioA.cpp FerramentasEscritorioA.h
)
