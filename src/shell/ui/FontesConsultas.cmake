set(KOLT_SHELL_UI_CONSULTAS
  F_Auditoria.cpp F_Auditoria.h
  F_Monitor_Consultas.cpp F_Monitor_Consultas.h
  F_SQL.cpp F_SQL.h
  JanelasConsultas.cpp JanelasConsultas.h
)
