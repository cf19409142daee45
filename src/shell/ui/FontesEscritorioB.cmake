set(KOLT_SHELL_UI_ESCRITORIO_B
  EditorTextoRico.cpp EditorTextoRico.h
  F_Bancos.cpp F_Bancos.h
  F_Carga.cpp F_Carga.h
  F_Procedimentos.cpp F_Procedimentos.h
  FerramentasEscritorioB.cpp FerramentasEscritorioB.h
  SincronizaGrade.cpp SincronizaGrade.h
)
