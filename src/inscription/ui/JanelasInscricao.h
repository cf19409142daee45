#pragma once

// Registers the windows of the debt books and certificates with the main
// window's dispatcher. Called once at start-up, beside the other
// subsystems' registrations.
void RegistrarJanelasInscricao();
