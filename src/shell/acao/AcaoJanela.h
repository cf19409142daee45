#pragma once

#include "Dialogos.h"

#include <QString>
#include <functional>

class QWidget;

// The one error boundary of a window's action: every button, menu item and
// event handler that may fail runs its work through it.
//   - EAbortado (abandoned on purpose) ends the action quietly;
//   - the program's errors (EKoltErro) show their Mensagem() under titulo,
//     or under the window's title when titulo is empty; a refusal with a
//     title of its own (ERecusa) under that title;
//   - anything else shows a generic message under the same title and is
//     written to the log with its own text, which the clerk does not see.
// Windows do not write their own catch-and-show; a window catches only to
// do something else than show (undo a change, pick another path).
// Returns true when the action ran to its end, false when it failed (shown
// or abandoned), for the caller that stops there.
bool ExecutarAcao(const QWidget *janela, const std::function<void()> &acao, const QString &titulo = QString(),
                  IDialogos::TIcone icone = IDialogos::TIcone::Erro);

// The text shown for a failure that is not one of the program's errors.
extern const QString MensagemErroInesperado;
