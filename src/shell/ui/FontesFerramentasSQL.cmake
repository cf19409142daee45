set(KOLT_SHELL_UI_FERRAMENTAS_S_Q_L
  F_Explorer.cpp F_Explorer.h
  FerramentasSQL.cpp FerramentasSQL.h
  frmShowSQL.cpp frmShowSQL.h
)
