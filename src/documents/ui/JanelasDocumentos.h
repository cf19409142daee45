#pragma once

// The windows of documents and e-mail that the menus open by class name.
void RegistrarJanelasDocumentos();
