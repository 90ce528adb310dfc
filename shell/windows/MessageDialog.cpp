#include "shell/windows/MessageDialog.h"
#include "shell/windows/Style.h"
#include "shell/windows/frmSiNo.h"
#include "shell/FileLookup.h"
#include "shell/Language.h"
#include "shell/ProgramState.h"

#include <QDir>

namespace {

// A window left loaded by a caller would keep its last set-up; every showing
// starts from the design.
frmSiNo& freshMessageWindow(const QString& title, const QString& message)
{
    frmSiNo& f = frmSiNo::instance();
    if (f.isLoaded() && !f.isModalShowing())
        f.unload();
    f.load();
    f.widget()->setWindowTitle(title);
    f.setNote(message);
    return f;
}

} // namespace

uint8_t askYesNo(const QString& title, const QString& message)
{
    state().answers.RispostaSiNo = 0;
    frmSiNo& f = freshMessageWindow(title, message);
    f.show(true);
    return state().answers.RispostaSiNo;
}

QString okButtonText()
{
    return LeggiStringaLingua("0140022");
}

void showNotice(const QString& title, const QString& message, const QString& buttonText, bool error)
{
    frmSiNo& f = freshMessageWindow(title, message);
    if (error)
        f.setNoteColour(colorFromValue(frmSiNo::kErrorColour));
    f.MostraSoloOk(buttonText);
    f.show(true);
}

void showMissingFile(const QString& path, const QString& buttonText)
{
    // A folder, a device or a pipe of the file's name is there: it is no MP3 audio file.
    const bool noFile = isPresentButNoFile(path);
    showNotice(LeggiStringaLingua(noFile ? "9011276" : "9011018"),
               LeggiStringaLingua(noFile ? "9011277" : "9011017") + QLatin1Char('\n') + QDir::toNativeSeparators(path),
               buttonText);
}
