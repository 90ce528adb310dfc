#pragma once

// Start-up: language, splash, log, settings, projects folder. Runs when the
// process starts and again when the settings window closes.
void Main();

// What the windows below app/ reach through hooks: the main menu, and the
// restart when the settings window closes. Main registers them; tests that
// drive windows without Main call it themselves.
void registerAppHooks();
