#pragma once

// Registers the reports' windows with the main window's dispatcher.
// Called once at start-up, beside the other subsystems' registrations.
void RegistrarJanelasRelatorios();
// What lower libraries ask of the reports (the debt register's print links,
// the main window's mark of the audit court's annexes).
void RegistrarServicosRelatorios();
