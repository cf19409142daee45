#pragma once

// Registers the agreements' windows with the main window's dispatcher, and
// the main menu's agreement cancellation wizard.
// Called once at start-up, beside the other subsystems' registrations.
void RegistrarJanelasAcordos();
