set(KOLT_SHELL_CADASTRO
  CadastroPadrao.cpp
  CadastroPadrao.h
)
