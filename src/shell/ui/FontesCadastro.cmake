set(KOLT_SHELL_UI_CADASTRO
  frmPadraoCadastro.cpp
  frmPadraoCadastro.h
)
