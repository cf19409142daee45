#pragma once

// Registers the debt register's windows with the main window's dispatcher.
// Called once at start-up, beside the other subsystems' registrations.
void RegistrarJanelasDividas();
