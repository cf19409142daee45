#pragma once

// Registers the windows of the file exchange with the dispatcher.
void RegistrarJanelasTroca();
