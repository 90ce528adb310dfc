#pragma once
#include <QString>

class Form;

// Helpers for tests that drive windows by their controls' object names.

// Unloads every window a test left loaded (run after each window test).
void unloadAllForms();

// Clicks the named control of a loaded window: a picture, a label or a
// button. Fails the test when the window has no such control.
void click(Form& form, const QString& name);
