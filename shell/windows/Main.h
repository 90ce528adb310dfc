#pragma once

// Start-up: language, splash, log, settings, projects folder. Runs when the
// process starts and again when the settings window closes.
void Main();

// The window that "/C" opens after the splash on the first start-up.
class Form;
void setSettingsWindowForStartup(Form* (*provider)());
