#pragma once
#include "projects/ProjectNameRules.h"

#include <QString>

class QLineEdit;

// Tells why `name` cannot name a new project, as the wizard and the name
// prompt both tell it, and puts the focus back in `box` where the user must
// type again. A forbidden character is not told: the note beside the box
// lists the characters. Nothing for a usable name.
void tellRefusedProjectName(NewProjectName verdict, const QString& name, QLineEdit* box);
