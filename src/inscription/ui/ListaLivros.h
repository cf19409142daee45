#pragma once

#include <QString>

class QPushButton;
class TfrmPadraoCadastro;

// The list page shared by the books and the models registers: no search
// box, status filter, memory or filter composer; the page titled
// tituloLista; an "E&xcluir" button beside "&Editar". Called before
// FormCreate; returns the new button for the window to bind.
QPushButton *MontarListaLivros(TfrmPadraoCadastro &janela, const QString &tituloLista);
