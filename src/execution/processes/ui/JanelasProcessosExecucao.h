#pragma once

// Registers the windows of the execution processes with the main window's
// dispatcher. Called once at start-up, beside the other subsystems'
// registrations.
void RegistrarJanelasProcessosExecucao();
