set(KOLT_SHELL_CONSULTAS
  AuditoriaSistemas.cpp AuditoriaSistemas.h
  ExecucaoSentenca.cpp ExecucaoSentenca.h
  MonitorConsultas.cpp MonitorConsultas.h
  SentencasSQL.cpp SentencasSQL.h
)
