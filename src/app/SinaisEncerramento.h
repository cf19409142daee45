#pragma once

// Ends the program cleanly on SIGTERM and SIGINT: the event loop quits and the
// connections close as on a normal exit.
//
// The signals are blocked in every thread (the mask is set before the first
// thread starts and every thread inherits it) and taken by one thread that
// waits for them. No asynchronous handler ever runs: the embedded Firebird
// engine installs one of its own and its threads do not survive being
// interrupted, which left the program spinning in the lock manager.
class TSinaisEncerramento
{
public:
    // Call first in main(), before the application object and before any
    // database work.
    static void BloquearEmTodasAsThreads();
    // Starts the waiting thread; the event loop quits when a signal comes.
    static void EncerrarAoReceber();
};
