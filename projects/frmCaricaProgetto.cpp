#include "projects/frmCaricaProgetto.h"
#include "projects/PlayerConfigHandOff.h"
#include "projects/ProjectLoader.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/Platform.h"
#include "shell/ProgramState.h"
#include "shell/windows/Builder.h"

#include <QFileInfo>
#include <QListWidget>

frmCaricaProgetto& frmCaricaProgetto::instance()
{
    static frmCaricaProgetto f;
    return f;
}

frmCaricaProgetto::frmCaricaProgetto() : Form(QStringLiteral("frmCaricaProgetto"), 8, Help::F1) {}

void frmCaricaProgetto::buildControls(Builder& b)
{
    b.window(QStringLiteral("LoadProject"), 8700, 5700);
    b.label(QStringLiteral("lblPrjInDefaultDir"), QStringLiteral("Projects in default dir"), 1, {360, 300, 4440, 360})
        ->setProperty("heading", true);
    b.listBox(QStringLiteral("lstProgetti"), {360, 720, 4440, 4560}, {}, &frmCaricaProgetto::lstProgetti_DblClick);

    const auto button = [&b](const char* picture, const char* caption, const char* design, int tag, const char* image,
                             int top, const Handler& action) {
        PictureButton p = b.pictureButton(QLatin1String(picture), QLatin1String(caption), QLatin1String(design), tag,
                                          QLatin1String(image), {5100, top, 3420, 720}, action);
        p.caption->setWordWrap(true);
        return p;
    };
    button("picOpen", "lblLoadSelected", "LoadFromDisk", 2, ":/images/open.png", 720, &frmCaricaProgetto::picOpen_Click);
    button("picLoad", "lblCaricaDaDisco", "LoadFromDisk", 4, ":/projects/browse.png", 1620, &frmCaricaProgetto::picLoad_Click);
    // Import from a memory card: its own work comes later; until then the
    // button stays hidden and does nothing.
    PictureButton card = button("picLoadFlash", "lblCaricaDaFlash", "LoadFromFlash", 5, ":/projects/card.png", 2520, {});
    card.setVisible(false);
    card.picture->setEnabled(false);
    card.caption->setEnabled(false);
    button("picindietro", "lblIndietro", "Back", 3, ":/projects/back.png", 4560, &frmCaricaProgetto::picindietro_Click);
    b.helpPicture({7800, 180, 720, 720});
    b.escape(&frmCaricaProgetto::picindietro_Click);
}

void frmCaricaProgetto::onLoad()
{
    platform().setBusyCursor(true);
    auto* list = control<QListWidget>(QStringLiteral("lstProgetti"));
    list->clear();
    list->addItems(elencoProgetti(state().settings.ProjectsDir));
    if (list->count() > 0)
        list->setCurrentRow(0);
    PercorsoDaCaricare.clear();
    platform().setBusyCursor(false);
}

void frmCaricaProgetto::picOpen_Click()
{
    auto* list = control<QListWidget>(QStringLiteral("lstProgetti"));
    if (!list || list->count() == 0 || !list->currentItem())
        return;
    const QString entry = list->currentItem()->text();
    if (entry.trimmed().isEmpty())
        return;
    platform().setBusyCursor(true);
    PercorsoDaCaricare = AggiungiBackslash(state().settings.ProjectsDir) + entry;
    OrigineCaricamento = kProgettoDaDisco;
    CaricaProgetto();
}

void frmCaricaProgetto::lstProgetti_DblClick() { picOpen_Click(); }

void frmCaricaProgetto::picLoad_Click()
{
    PercorsoDaCaricare = BrowseForFolder(LeggiStringaLingua(QStringLiteral("0020004")), state().settings.ProjectsDir);
    letEventsRun();
    if (PercorsoDaCaricare.trimmed().isEmpty() || !QFileInfo(PercorsoDaCaricare).isDir())
        return;
    OrigineCaricamento = kProgettoDaDisco;
    platform().setBusyCursor(true);
    CaricaProgetto();
}

void frmCaricaProgetto::CaricaProgetto()
{
    const EsitoCaricamento esito = caricaIdentitaProgetto(PercorsoDaCaricare);
    platform().setBusyCursor(false);
    if (!esito.fileMancante.isEmpty())
        mostraFileProgettoMancante(esito.fileMancante);
    if (!esito.caricato())
        return;
    // The player configuration window takes over; the menu is not shown again.
    frmDaMostrare = nullptr;
    impostaFunzionePlayerConfig(OrigineCaricamento);
    mostraPlayerConfig();
    unload();
}

void frmCaricaProgetto::picindietro_Click()
{
    PercorsoDaCaricare.clear();
    unload();
}

void frmCaricaProgetto::onUnload()
{
    if (frmDaMostrare)
        frmDaMostrare->show();
    letEventsRun();
    frmDaMostrare = nullptr;
}
