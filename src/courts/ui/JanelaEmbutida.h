#pragma once

class QWidget;

// A window of the filing hub or the situational panel shown inside another
// window: a borderless child of pai filling its layout (one made when pai
// has none). Without pai the window stays on its own.
void EmbutirJanela(QWidget *janela, QWidget *pai);
