/*
 * Opens a path with the desktop's default application and, when that fails, shows an exclamation
 * message naming the path on a line below a language text.
 */
#include "shell/DesktopOpen.h"
#include "shell/Language.h"
#include "shell/Platform.h"

namespace {

void tellCannotOpen(const QString& path)
{
    platform().messageBox(LeggiStringaLingua("9011020") + QLatin1Char('\n') + path, LeggiStringaLingua("9011021"),
                          Platform::Icon::Exclamation);
}

} // namespace

bool openWithDesktop(const QString& path)
{
    if (platform().openWithDefaultApp(path))
        return true;
    tellCannotOpen(path);
    return false;
}

void openHelpDocument()
{
    const QString help = helpDocumentPath();
    {
        // The inner scope ends the busy cursor before any failure message appears, so no hourglass
        // hangs over it.
        BusyCursor busyCursor;
        if (platform().openWithDefaultApp(help)) {
            letEventsRun();
            return;
        }
    }
    tellCannotOpen(help);
}
