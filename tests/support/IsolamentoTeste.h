#pragma once

#include <gtest/gtest.h>

#include <QObject>

// The cases of a test program run one after another in one process (a few
// processes per program, each taking a share of the cases). This listener
// keeps each case as if it ran alone: what a case changed in the program's
// process-wide state is put back when it ends, passed or failed:
//   - the session globals (Info, BancoSQL, AliasFisico, the registered
//     aliases) and the default locale;
//   - windows left on screen are hidden and pending deletions run;
//   - database connections the case opened and left behind are closed;
//   - watchers the case started (QuandoAbrir) are stopped, so that none acts
//     on a later case's dialog.
class TIsolamentoTeste : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo &teste) override;
    void OnTestEnd(const testing::TestInfo &teste) override;
};

// Parent for objects that must not outlive the running case (timers that
// wait for a dialog); the listener deletes its children when the case ends.
QObject *ObjetosDoTeste();

// Connections whose name starts with this prefix belong to the test support
// and live for the whole process.
inline constexpr char PrefixoConexaoPermanente[] = "kolt_teste_permanente_";
