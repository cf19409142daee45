#pragma once

// Registers the payment core's windows with the main window's dispatcher.
// Called once at start-up, beside the other subsystems' registrations.
void RegistrarJanelasPagamentos();
