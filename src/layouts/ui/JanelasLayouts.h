#pragma once

// Registers the windows of the designed layouts and stored reports with the
// main window's dispatcher. Called once at start-up.
void RegistrarJanelasLayouts();
