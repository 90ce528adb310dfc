#pragma once

// Start-up: language, splash, log, settings, projects folder. Runs when the
// process starts and again when the settings window closes.
void Main();
