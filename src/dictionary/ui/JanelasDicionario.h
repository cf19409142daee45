#pragma once

// Registers the data dictionary's windows with the main window's
// dispatcher. Called once at start-up.
void RegistrarJanelasDicionario();
