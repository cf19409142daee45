set(KOLT_ACCESS_UI_RELATORIOS_ACESSO
  frmSelOpcaoUsu.cpp frmSelOpcaoUsu.h
  ImprimirRelatoriosAcesso.cpp ImprimirRelatoriosAcesso.h
  frmVisualizarAcessos.cpp frmVisualizarAcessos.h
)
