/*
 * Keeps the registered main-menu provider in a function-local static, so mainMenuForm yields
 * nullptr until setMainMenuProvider has run.
 */
#include "shell/windows/AppHooks.h"
#include "shell/windows/Form.h"

namespace {
std::function<Form&()>& provider()
{
    static std::function<Form&()> p;
    return p;
}
} // namespace

void setMainMenuProvider(std::function<Form&()> p) { provider() = std::move(p); }

Form* mainMenuForm() { return provider() ? &provider()() : nullptr; }

void showMainMenu()
{
    if (Form* menu = mainMenuForm())
        menu->show();
}
