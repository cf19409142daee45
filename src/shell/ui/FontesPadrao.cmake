set(KOLT_SHELL_UI_PADRAO
  CampoData.cpp CampoData.h
  F_Padrao.cpp F_Padrao.h
  FormBarra.cpp FormBarra.h
  frmBuscaMenu.cpp frmBuscaMenu.h
)
