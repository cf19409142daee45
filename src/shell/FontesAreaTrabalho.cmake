set(KOLT_SHELL_AREA_TRABALHO
  AtalhosDesktop.cpp AtalhosDesktop.h
  Avisos.cpp Avisos.h
  SuporteChat.cpp SuporteChat.h
  TrabalhoAvisos.cpp TrabalhoAvisos.h
)
