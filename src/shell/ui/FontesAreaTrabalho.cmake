set(KOLT_SHELL_UI_AREA_TRABALHO
  AreaTrabalho.cpp AreaTrabalho.h
  DeskTop.cpp DeskTop.h
  FaixaPainel.cpp FaixaPainel.h
  FrameTawkTo.cpp FrameTawkTo.h
  PaginaWeb.cpp PaginaWeb.h
  PainelAvisos.cpp PainelAvisos.h
  frmConfigAviso.cpp frmConfigAviso.h
  frmDeskTopConig.cpp frmDeskTopConig.h
)
