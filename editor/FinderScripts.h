#pragma once

#include "platform/files/ScriptRunner.h"

// The two scripts of the bundle's Resources folder that quit and start the desktop's file manager.
// Each runs its file with the parameters; a missing executable or folder raises
// NilObjectException, and the runner's errors pass through.
void QuitFinderScript(const platform::ScriptParameters& parameters);
void ActivateFinderScript(const platform::ScriptParameters& parameters);
