#include "projects/frmCaricaProgetto.h"
#include "projects/ProjectImages.h"
#include "projects/PlayerConfigHandOff.h"
#include "projects/ProjectLoader.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/Platform.h"
#include "shell/ProgramState.h"
#include "shell/windows/ClickableLabel.h"
#include "shell/windows/Localize.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>

namespace {

struct Button {
    const char* picture;
    const char* label;
    const char* design;
    int tag;
    const char* image;
    int top;
    void (frmCaricaProgetto::*action)();
};

} // namespace

frmCaricaProgetto& frmCaricaProgetto::instance()
{
    static frmCaricaProgetto f;
    return f;
}

frmCaricaProgetto::frmCaricaProgetto() : Form(QStringLiteral("frmCaricaProgetto")) {}

void frmCaricaProgetto::buildControls(QWidget* root)
{
    initProjectImages();
    root->setWindowTitle(QStringLiteral("LoadProject"));
    root->setFixedSize(tw(8700), tw(5700));
    root->setStyleSheet(QStringLiteral("QWidget#frmCaricaProgetto { background: #f4f6f9; }"
                                       "QLabel#lblPrjInDefaultDir { font-weight: 600; color: #1f2d3d; }"));

    auto* heading = new QLabel(QStringLiteral("Projects in default dir"), root);
    heading->setObjectName(QStringLiteral("lblPrjInDefaultDir"));
    heading->setProperty("Tag", 1);
    heading->setGeometry(tw(360), tw(300), tw(4440), tw(360));

    auto* list = new QListWidget(root);
    list->setObjectName(QStringLiteral("lstProgetti"));
    list->setGeometry(tw(360), tw(720), tw(4440), tw(4560));
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { lstProgetti_DblClick(); });

    static const Button buttons[] = {
        {"picOpen", "lblLoadSelected", "LoadFromDisk", 2, ":/images/open.png", 720, &frmCaricaProgetto::picOpen_Click},
        {"picLoad", "lblCaricaDaDisco", "LoadFromDisk", 4, ":/projects/browse.png", 1620,
         &frmCaricaProgetto::picLoad_Click},
        // Import from a memory card: its own work comes later; until then the
        // button stays hidden and does nothing.
        {"picLoadFlash", "lblCaricaDaFlash", "LoadFromFlash", 5, ":/projects/card.png", 2520, nullptr},
        {"picindietro", "lblIndietro", "Back", 3, ":/projects/back.png", 4560, &frmCaricaProgetto::picindietro_Click},
    };
    for (const Button& b : buttons) {
        auto* pic = newPicture(root, QLatin1String(b.picture), QPixmap(QLatin1String(b.image)),
                               QRect(5100, b.top, 720, 720));
        auto* label = newCaption(root, QLatin1String(b.label), QLatin1String(b.design), b.tag,
                                 QRect(5940, b.top, 2580, 720));
        label->setWordWrap(true);
        if (!b.action) {
            pic->setVisible(false);
            pic->setEnabled(false);
            label->setVisible(false);
            label->setEnabled(false);
            continue;
        }
        const auto action = b.action;
        connect(pic, &ClickableLabel::clicked, this, [this, action] { (this->*action)(); });
        connect(label, &ClickableLabel::clicked, this, [this, action] { (this->*action)(); });
    }

    auto* help = newHelpPicture(root, QRect(7800, 180, 720, 720));
    connect(help, &ClickableLabel::clicked, this, &frmCaricaProgetto::picHelp_Click);

    root->installEventFilter(this);
}

void frmCaricaProgetto::onLoad()
{
    platform().setBusyCursor(true);
    LocalizzaForm(*this, 8);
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
    PercorsoDaCaricare = BrowseForFolder(LeggiStringaLingua(QStringLiteral("0020004")));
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

void frmCaricaProgetto::picHelp_Click() { MostraHelpDocumento(); }

void frmCaricaProgetto::onUnload()
{
    if (frmDaMostrare)
        frmDaMostrare->show();
    letEventsRun();
    frmDaMostrare = nullptr;
}

bool frmCaricaProgetto::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        picindietro_Click();
        return true;
    }
    return Form::eventFilter(watched, event);
}
