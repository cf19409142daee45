#pragma once

// Registers the reports' windows with the main window's dispatcher.
// Called once at start-up, beside the other subsystems' registrations.
void RegistrarJanelasRelatorios();
