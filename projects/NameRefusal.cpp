/*
 * Tells the user why a new project name was refused and returns focus to the name box. Usable and
 * ForbiddenCharacter show nothing here.
 */
#include "projects/NameRefusal.h"
#include "shell/Language.h"
#include "shell/Platform.h"
#include "shell/TempFiles.h"

#include <QLineEdit>

void tellRefusedProjectName(NewProjectName verdict, const QString& name, QLineEdit* box)
{
    const auto tell = [](const QString& text, const QString& title) {
        platform().messageBox(text, title, Platform::Icon::Information);
    };
    switch (verdict) {
    case NewProjectName::Usable:
    case NewProjectName::ForbiddenCharacter:
        return;
    case NewProjectName::Empty:
        tell(LeggiStringaLingua("0030001"), LeggiStringaLingua("9011010"));
        break;
    case NewProjectName::Dots:
        tell(LeggiStringaLingua("0030014"), LeggiStringaLingua("9011010"));
        break;
    case NewProjectName::FolderExists:
        tell(LeggiStringaLingua("0030010"), LeggiStringaLingua("0030007"));
        // FolderExists shows its own title and, unlike the other refusals, leaves the focus where
        // it is.
        return;
    case NewProjectName::Reserved:
        tell(LeggiStringaLingua("9011440", {newProjectFolderPrefix()}), LeggiStringaLingua("9011010"));
        break;
    case NewProjectName::NotForTheCard:
        // A name the card or Windows cannot hold as a folder would only fail
        // later, when the folder is made: ask again now.
        tell(nameRefusedText(name), LeggiStringaLingua("9011010"));
        break;
    }
    if (box)
        box->setFocus();
}
