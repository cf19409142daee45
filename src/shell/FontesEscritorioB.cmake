set(KOLT_SHELL_ESCRITORIO_B
  InstituicoesFinanceiras.cpp InstituicoesFinanceiras.h
  Procedimentos.cpp Procedimentos.h
  RecibosDocumentos.cpp RecibosDocumentos.h
)
