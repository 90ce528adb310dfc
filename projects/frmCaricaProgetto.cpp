/*
 * Runs the open-project window. It lists the projects of the configured projects folder, and each
 * way of choosing one (list selection or double click, folder browse, memory card import) sets
 * PercorsoDaCaricare and OrigineCaricamento and then calls CaricaProgetto. CaricaProgetto reads
 * the project's identity and tells of a missing file. When the project loads, it hands control to
 * the player configuration window and unloads this one. The card path reads the card's identity,
 * asks for a new name when the card's name cannot be used, and imports the project under a
 * progress window before it opens the new folder. onUnload shows frmDaMostrare, which a successful
 * opening clears.
 */
#include "projects/frmCaricaProgetto.h"
#include "playerconfig/frmPlayerConfig.h"
#include "projects/CardImport.h"
#include "projects/frmRichiestaNomeForm.h"
#include "projects/ProjectLoader.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/Platform.h"
#include "shell/ProgramState.h"
#include "shell/windows/Builder.h"
#include "shell/windows/CopiaFiles.h"
#include "shell/windows/LongWork.h"
#include "shell/windows/MessageDialog.h"
#include "shell/windows/ShownName.h"
#include "shell/windows/frmSelectFlash.h"

#include <QFileInfo>
#include <QListWidget>

frmCaricaProgetto& frmCaricaProgetto::instance()
{
    // One window for the whole run, made on first use, so its fields carry over from one showing
    // to the next until they are cleared.
    static frmCaricaProgetto f;
    return f;
}

frmCaricaProgetto::frmCaricaProgetto() : Form(QStringLiteral("frmCaricaProgetto"), 8, Help::F1) {}

void frmCaricaProgetto::buildControls(Builder& b)
{
    b.window(QStringLiteral("LoadProject"), 8700, 5700);
    ClickableLabel* heading =
        b.label(QStringLiteral("lblPrjInDefaultDir"), QStringLiteral("Projects in default dir"), 1, {360, 300, 4440, 360});
    heading->setProperty("heading", true);
    // A double click takes the same path as the Open button.
    lstProgetti = b.listBox(QStringLiteral("lstProgetti"), {360, 720, 4440, 4560}, {}, &frmCaricaProgetto::lstProgetti_DblClick);
    b.nameBy(lstProgetti, heading);

    // Every picture button has the same left edge and size and differs only in its top. The tops
    // 720, 1620 and 2520 step by 900, which is the 720 height plus a 180 gap. Back at 4560 ends at
    // 5280, level with the list's bottom (720 + 4560).
    const auto button = [&b](const char* picture, const char* caption, const char* design, int tag, const char* image,
                             int top, const Handler& action) {
        PictureButton p = b.pictureButton(QLatin1String(picture), QLatin1String(caption), QLatin1String(design), tag,
                                          QLatin1String(image), {5100, top, 3420, 720}, action);
        p.caption->setWordWrap(true);
        return p;
    };
    button("picOpen", "lblLoadSelected", "LoadFromDisk", 2, ":/images/open.png", 720, &frmCaricaProgetto::picOpen_Click);
    button("picLoad", "lblCaricaDaDisco", "LoadFromDisk", 4, ":/projects/browse.png", 1620, &frmCaricaProgetto::picLoad_Click);
    button("picLoadFlash", "lblCaricaDaFlash", "LoadFromFlash", 5, ":/projects/card.png", 2520,
           &frmCaricaProgetto::picLoadFlash_Click);
    button("picindietro", "lblIndietro", "Back", 3, ":/projects/back.png", 4560, &frmCaricaProgetto::picindietro_Click);
    b.helpPicture({7800, 180, 720, 720});
    // Escape acts as Back.
    b.escape(&frmCaricaProgetto::picindietro_Click);
}

void frmCaricaProgetto::onLoad()
{
    platform().setBusyCursor(true);
    lstProgetti->clear();
    addNames(lstProgetti, listProjects(state().settings.ProjectsDir));
    // The first project is selected, so Open works without a click.
    if (lstProgetti->count() > 0)
        lstProgetti->setCurrentRow(0);
    // The choice from an earlier showing is dropped.
    PercorsoDaCaricare.clear();
    platform().setBusyCursor(false);
}

void frmCaricaProgetto::picOpen_Click()
{
    // With no list, no entries or no current item, nothing happens and the busy cursor is not set.
    if (!lstProgetti || lstProgetti->count() == 0 || !lstProgetti->currentItem())
        return;
    const QString entry = lstProgetti->currentItem()->text();
    if (entry.trimmed().isEmpty())
        return;
    platform().setBusyCursor(true);
    // For example, ProjectsDir "C:\Projects" and the entry "Show" give "C:\Projects\Show".
    PercorsoDaCaricare = AggiungiBackslash(state().settings.ProjectsDir) + entry;
    OrigineCaricamento = kProjectFromDisk;
    // The busy cursor set here goes off inside CaricaProgetto.
    CaricaProgetto();
}

void frmCaricaProgetto::lstProgetti_DblClick() { picOpen_Click(); }

void frmCaricaProgetto::picLoad_Click()
{
    PercorsoDaCaricare = BrowseForFolder(LeggiStringaLingua("0080012"), state().settings.ProjectsDir);
    letEventsRun();
    // An empty answer or a path that is not a folder counts as a cancel, and the window stays as
    // it was.
    if (PercorsoDaCaricare.trimmed().isEmpty() || !QFileInfo(PercorsoDaCaricare).isDir())
        return;
    OrigineCaricamento = kProjectFromDisk;
    platform().setBusyCursor(true);
    CaricaProgetto();
}

void frmCaricaProgetto::CaricaProgetto()
{
    const ProjectLoad load = loadProjectIdentity(PercorsoDaCaricare);
    // Every caller sets the busy cursor; it goes off here, before any notice is shown.
    platform().setBusyCursor(false);
    // A missing file is told whether or not the load succeeded.
    if (!load.missingFile.isEmpty())
        tellMissingProjectFile(load.missingFile);
    // On failure the window stays open and its list and choice are unchanged.
    if (!load.loaded())
        return;
    // The player configuration window takes over; the menu is not shown again.
    frmDaMostrare = nullptr;
    // The origin tells the configuration window whether the project came from disk or from a card.
    frmPlayerConfig::instance().Funzione = OrigineCaricamento;
    frmPlayerConfig::instance().show();
    // frmDaMostrare is null here, so onUnload shows nothing else.
    unload();
}

void frmCaricaProgetto::picLoadFlash_Click()
{
    const auto notice = [](const QString& title, const QString& text, bool error = false) {
        showNotice(title, text, okButtonText(), error);
    };
    // A card is asked for every time: a chooser closed or without a card is a
    // cancel, never a card chosen earlier.
    const QString card = chooseMemoryCard(this);
    letEventsRun();
    if (card.isEmpty())
        return;

    const CardIdentity identity = readCardIdentity(card);
    // Any kind other than Found stops the import. NoConfigCfg and Link add a second line to the
    // message; other kinds show only the first line.
    if (identity.kind != CardIdentity::Kind::Found) {
        QString text = LeggiStringaLingua("0090018") + QStringLiteral("'config.cfg'");
        if (identity.kind == CardIdentity::Kind::NoConfigCfg)
            text += QLatin1Char('\n') + LeggiStringaLingua("0090019");
        else if (identity.kind == CardIdentity::Kind::Link)
            text += QLatin1Char('\n') +
                    LeggiStringaLingua("9011443", {QStringLiteral("'config.cfg'")});
        notice(LeggiStringaLingua("0090017"), text);
        return;
    }
    const QString projectsDir = state().settings.ProjectsDir;
    QString name = identity.projectName;
    // Only a name that checkNewProjectName refuses for the projects folder brings up the prompt.
    // An empty answer from the prompt is a cancel.
    if (checkNewProjectName(name, projectsDir) != NewProjectName::Usable) {
        // A name from the card may be anything: the box gets it whole, to
        // mend, with what would break its line shown as "?"; it is cut only
        // when no file could bear it.
        name = askProjectName(fileNameForMessage(name), this);
        if (name.isEmpty())
            return;
    }
    letEventsRun();

    // The copy shows in its own window; the import flushes the project once, whole.
    CardImport imported;
    // The copier leaves flushing to the caller. A false return from runWithProgress ends the
    // import with no notice.
    if (!runWithProgress(*this, [&](LongWork&) {
            imported = importCardProject(card, projectsDir, name, [](const QList<CopyPair>& pairs) {
                return CopiaFiles(pairs, CopyFlush::ByCaller);
            });
        }))
        return;
    const ProjectCreation& made = imported.made;
    // A refused import adds the card import notice, when there is one, after the message.
    if (imported.refused) {
        // What was left out tells why nothing of the card was usable.
        QString text = LeggiStringaLingua("9011442") + QLatin1Char('\n') + imported.message;
        if (const QString told = cardImportNotice(imported, identity.projectName); !told.isEmpty())
            text += QStringLiteral("\n\n") + told;
        notice(LeggiStringaLingua("0080006"), text, true);
        return;
    }
    using Step = ProjectCreation::Step;
    // Done goes on to open the project. Fill tells a cancel apart from an error. Any other step
    // gets the general failure text with its error number and message.
    switch (made.failedAt) {
    case Step::Done:
        break;
    case Step::Fill:
        if (imported.isCancelled())
            notice(LeggiStringaLingua("0080005"), LeggiStringaLingua("0080011"), true);
        else
            notice(LeggiStringaLingua("0080005"), messageWithErrorNumber(LeggiStringaLingua("0060020"), imported),
                   true);
        return;
    default:
        notice(LeggiStringaLingua("0080006"),
               LeggiStringaLingua("0080007") + QLatin1Char('\n') + LeggiStringaLingua("0080008") + QLatin1Char('\n') +
                   LeggiStringaLingua("0080009") + QLatin1Char(':') + QString::number(made.result.errorNumber) +
                   QLatin1Char('\n') + made.result.message);
        return;
    }
    // Even a successful import tells what it left out before the project opens.
    if (const QString told = cardImportNotice(imported, identity.projectName); !told.isEmpty())
        notice(LeggiStringaLingua("0080006"), told, true);
    // The new folder opens like a disk project, but with the card origin.
    OrigineCaricamento = kProjectFromCard;
    PercorsoDaCaricare = made.folder;
    platform().setBusyCursor(true);
    CaricaProgetto();
}

void frmCaricaProgetto::picindietro_Click()
{
    // Back clears the choice; the unload then shows frmDaMostrare, if one was set.
    PercorsoDaCaricare.clear();
    unload();
}

void frmCaricaProgetto::onUnload()
{
    if (frmDaMostrare)
        frmDaMostrare->show();
    letEventsRun();
    // Cleared after use, so a later showing with no caller set shows nothing when it closes.
    frmDaMostrare = nullptr;
}
