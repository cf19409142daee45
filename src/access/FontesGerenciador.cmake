set(KOLT_ACCESS_GERENCIADOR
  AcoesAcessos.cpp AcoesAcessos.h
  ArvoreAcessos.cpp ArvoreAcessos.h
  DireitosGrade.cpp DireitosGrade.h
)
