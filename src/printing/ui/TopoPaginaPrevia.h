#pragma once

class QPrintPreviewWidget;

// Qt's print preview centres a page it fits to the width, and each resize
// of the view fits it again further down: the clerk meets the middle of the
// page. These show the current page from its top.

// Moves the view to the top of the current page.
void MostrarTopoDaPagina(QPrintPreviewWidget &previa);
// Shows the current page from its top whenever the preview's view is shown
// or sized again (the window opened, maximized, resized).
void ManterTopoDaPagina(QPrintPreviewWidget &previa);
