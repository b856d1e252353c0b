#pragma once

// Deletes every object waiting for the event loop to delete it, closed windows among them, and
// the ones whose deletion those post in turn: a test runs no loop at its end, and what is still
// waiting when the application object goes is never deleted.
void runDeferredDeletions();

// Closes every window still open and deletes it. Every test ends with it; a fixture calls it too
// when its windows must go before its own members do.
void closeAllWindows();
