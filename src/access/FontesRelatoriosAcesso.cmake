set(KOLT_ACCESS_RELATORIOS_ACESSO
  RelatoriosAcesso.cpp RelatoriosAcesso.h
  Q_Rel_Acessos.cpp Q_Rel_Acessos.h
  UltimosAcessos.cpp UltimosAcessos.h
)
