#pragma once

// Qt's own texts (buttons of its dialogs, the print dialog and preview, the
// MDI windows' system menu, context menus of the edits) in Brazilian
// Portuguese, from the translations Qt installs (Debian's
// qt6-translations-l10n). A catalogue that is not installed is skipped: the
// program still runs, in Qt's English for those texts. Call once, after the
// application object exists; later calls do nothing.
void InstalarTraducoesQt();
