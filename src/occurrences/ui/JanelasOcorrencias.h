#pragma once

// Registers the occurrences' windows with the main window's dispatcher.
// Called once at start-up.
void RegistrarJanelasOcorrencias();
