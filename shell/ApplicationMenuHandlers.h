#pragma once

// Binds the application-level menu item names to App's command handlers, once, at start-up.
// FileOpen is bound by the main window; the Edit items by nothing of the program's own.
void _ApplicationAddMenuHandlers();
