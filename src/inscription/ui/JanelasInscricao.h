#pragma once

// Registers the windows of the debt books and certificates with the main
// window's dispatcher, and the main menu's individual inscription wizard. Called once at start-up, beside the other subsystems'
// registrations.
void RegistrarJanelasInscricao();
