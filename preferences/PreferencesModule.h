#pragma once

#include <cstdint>

// The settings, read from the preferences file at launch and written back at quit; in between the
// windows read and write them directly. Positions and sizes are -1 when nothing is stored.
namespace PreferencesModule {

extern std::int64_t mainWindowLeft_;
extern std::int64_t mainWindowTop_;
extern std::int64_t mainWindowWidth_;
extern std::int64_t mainWindowHeight_;
extern std::int64_t preferencesWindowLeft_;
extern std::int64_t preferencesWindowTop_;
extern bool checkForUpdate_;
extern bool resetPreferences_;

void loadPreferences();
// Rewrites the file, or deletes it after a reset. A file that cannot be written is reported in a
// message, and the old one stays as it was.
void savePreferences();

// A stored position or size as a window takes it: the settings hold 64-bit values.
int windowValue(std::int64_t stored);

} // namespace PreferencesModule
