#pragma once

// The toolkit's own texts in Polish — the file dialog, the folder chooser, the buttons of
// message and input boxes, the calendar of the date pickers — whatever the system's locale,
// since the program speaks Polish by design. Call once the application object exists.
// False when the toolkit's Polish translations are not installed (they come with the
// package qt6-translations-l10n); the toolkit then speaks English.
bool InstallPolishTranslations();
