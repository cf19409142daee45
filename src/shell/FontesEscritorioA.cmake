set(KOLT_SHELL_ESCRITORIO_A
  CalculadoraDatas.cpp CalculadoraDatas.h
  DocumentosDigitalizados.cpp DocumentosDigitalizados.h
  FollowUp.cpp FollowUp.h
  FontesPesquisa.cpp FontesPesquisa.h
  ListaTelefonica.cpp ListaTelefonica.h
  QReport1_ListaL.cpp QReport1_ListaL.h
)
