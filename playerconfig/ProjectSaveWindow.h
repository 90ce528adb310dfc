#pragma once
#include "playerconfig/LogicInputs.h"
#include "shell/Result.h"

#include <QList>
#include <functional>
#include <optional>

class FileSet;
class Form;

// The player configuration window's Save and Report, wired to the save
// dialog, the progress and copy windows and the result messages. The work
// itself is the logic of ProjectSave.h and ProjectReport.h.

// What the save and the report need of the configuration window.
struct ConfigWindowSave {
    Form* window = nullptr;    // required: shown again after the dialog, the save runs from it
    bool usesInputs = false;   // the project has logic inputs (not IngressiNonUsati)
    bool analyzerOn = false;   // the analyzer choice (Analyzer.mp3 copied)
    // AggiornaFile_ConfigTXT: Config.txt written, or added to the save's files
    // (FileSet, SafeWrite.h) when given.
    std::function<OpResult(FileSet*)> writeParameters;
    // Reopens the window's inputs database before anything is written and
    // gives its rows; nullopt when it is not open.
    std::function<std::optional<QList<InputRow>>()> reopenInputs;
    // Points input rows at the project folder once their files were copied there.
    std::function<OpResult(const QList<RowInProject>& rows, const QString& folder)> pointInputsAt;
};

// The Save button. For an inputs project the save dialog asks first (with
// the previous choice); Back leaves everything as it was and the result is
// true (AnnullaSalvataggio). Then Config.cfg, Config.txt, the project page
// and the chosen MP3 copies, with the progress window, and one closing
// message: saved, or cancelled or what failed with its number, each with
// which of Config.cfg, Config.txt and the page were saved.
bool runProjectSave(const ConfigWindowSave& window);

// The Report button: Config.txt (not Config.cfg), the project page, then the
// page opened with the desktop's application. A page that cannot be written
// is reported instead of opening an old one.
void runProjectReport(const ConfigWindowSave& window);
