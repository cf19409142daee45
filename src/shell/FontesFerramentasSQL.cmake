set(KOLT_SHELL_FERRAMENTAS_S_Q_L
  ConsoleSQL.cpp ConsoleSQL.h
  ExecutorSQL.cpp ExecutorSQL.h
  ExploradorTabelas.cpp ExploradorTabelas.h
)
