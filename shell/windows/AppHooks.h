#pragma once
#include <functional>

class Form;

// The windows of app/ (start-up, main menu) sit above every other window, so
// no window below includes them: app/ registers what they need here when the
// program starts.

// Registers the main menu (app/ does it at start-up).
void setMainMenuProvider(std::function<Form&()> provider);
// The main menu window; nullptr while none is registered (tests of a single window).
Form* mainMenuForm();
// Shows the main menu not modal; its load runs when it was unloaded.
void showMainMenu();
