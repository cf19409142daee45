#pragma once

// Registers the windows of documents and e-mail with the dispatcher.
void RegistrarJanelasDocumentos();
