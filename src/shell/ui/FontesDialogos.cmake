set(KOLT_SHELL_UI_DIALOGOS
  DialogosQt.cpp DialogosQt.h
  DialogosEntrada.cpp DialogosEntrada.h
  FormAlerta.cpp FormAlerta.h
  MensagemBotoes.cpp MensagemBotoes.h
)
