#pragma once

// The check for a newer version at launch.
namespace CheckForUpdateModule {

// Starts the background check when the preferences ask for it, and does nothing at all otherwise.
// Returns at once: the worker is not kept and nobody waits for it.
void checkForUpdate();

} // namespace CheckForUpdateModule
