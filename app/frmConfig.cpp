#include "app/frmConfig.h"
#include "shell/windows/ClickableLabel.h"
#include "shell/windows/Localize.h"
#include "shell/FileLookup.h"
#include "shell/Ini.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/Platform.h"
#include "shell/ProgramFolder.h"

#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>

namespace {

const QString kPath = QStringLiteral("Path");
const QString kConfig = QStringLiteral("Config");

} // namespace

frmConfig& frmConfig::instance()
{
    static frmConfig f;
    return f;
}

void frmConfig::buildControls(QWidget* root)
{
    root->setWindowTitle(QStringLiteral("Config"));
    root->setFixedSize(tw(7200), tw(4560));
    root->setStyleSheet(QStringLiteral("QWidget#frmConfig { background: #f4f6f9; }"));
    QStyle* style = root->style();

    auto* dirCaption = new QLabel(QStringLiteral("Project Directory"), root);
    dirCaption->setObjectName(QStringLiteral("lblMp3_Dir"));
    dirCaption->setProperty("Tag", 1);
    dirCaption->setGeometry(tw(240), tw(240), tw(6000), tw(300));

    auto* dir = new QLineEdit(root);
    dir->setObjectName(QStringLiteral("txtProjectDir"));
    dir->setGeometry(tw(240), tw(570), tw(6000), tw(375));
    dir->installEventFilter(this);
    connect(dir, &QLineEdit::textChanged, this, [this, dir](const QString& text) {
        dir->setToolTip(text);
        segnaModifica();
    });

    ClickableLabel* browse = newPicture(root, QStringLiteral("cmdSelPrjDir"), style->standardIcon(QStyle::SP_DirOpenIcon).pixmap(24, 24),
                                           QRect(6360, 540, 600, 435));
    connect(browse, &ClickableLabel::clicked, this, &frmConfig::cmdSelPrjDir_Click);

    auto* languageCaption = new QLabel(QStringLiteral("Language"), root);
    languageCaption->setObjectName(QStringLiteral("lblLanguage"));
    languageCaption->setProperty("Tag", 4);
    languageCaption->setGeometry(tw(240), tw(1140), tw(3000), tw(300));

    auto* language = new QComboBox(root);
    language->setObjectName(QStringLiteral("cmbLanguage"));
    language->setGeometry(tw(240), tw(1470), tw(3000), tw(375));
    connect(language, &QComboBox::currentIndexChanged, this, [this] { segnaModifica(); });

    auto* playerCaption = new QLabel(QStringLiteral("Mp3 Player"), root);
    playerCaption->setObjectName(QStringLiteral("lblPlayer"));
    playerCaption->setGeometry(tw(240), tw(2040), tw(6000), tw(300));

    auto* internal = new QRadioButton(QStringLiteral("Internal Player"), root);
    internal->setObjectName(QStringLiteral("optInternal"));
    internal->setProperty("Tag", 13);
    internal->setGeometry(tw(240), tw(2370), tw(6720), tw(330));
    connect(internal, &QRadioButton::clicked, this, &frmConfig::optInternal_Click);

    auto* external = new QRadioButton(QStringLiteral("External Player (use system default player)"), root);
    external->setObjectName(QStringLiteral("optExternal"));
    external->setProperty("Tag", 14);
    external->setGeometry(tw(240), tw(2730), tw(6720), tw(330));
    connect(external, &QRadioButton::clicked, this, &frmConfig::optExternal_Click);

    ClickableLabel* save = newPicture(root, QStringLiteral("cmdSave"), style->standardIcon(QStyle::SP_DialogSaveButton).pixmap(24, 24),
                                         QRect(240, 3600, 480, 480));
    ClickableLabel* saveCaption = newCaption(root, QStringLiteral("lblSave"), QStringLiteral("Save"), 2, QRect(780, 3600, 1800, 480));
    connect(save, &ClickableLabel::clicked, this, &frmConfig::cmdSave_Click);
    connect(saveCaption, &ClickableLabel::clicked, this, &frmConfig::cmdSave_Click);
    // The marker starts hidden.
    save->setVisible(false);
    saveCaption->setVisible(false);

    ClickableLabel* exit = newPicture(root, QStringLiteral("cmdExit"), QPixmap(QStringLiteral(":/images/exit.png")).scaled(
                                                             24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                                         QRect(2880, 3600, 480, 480));
    ClickableLabel* exitCaption = newCaption(root, QStringLiteral("lblEsci"), QStringLiteral("Cancel"), 3, QRect(3420, 3600, 1800, 480));
    connect(exit, &ClickableLabel::clicked, this, &frmConfig::cmdExit_Click);
    connect(exitCaption, &ClickableLabel::clicked, this, &frmConfig::cmdExit_Click);

    ClickableLabel* help = newHelpPicture(root, QRect(6480, 3600, 480, 480));
    connect(help, &ClickableLabel::clicked, this, &frmConfig::picHelp_Click);
}

void frmConfig::onLoad()
{
    LocalizzaForm(*this, 9);
    const QString ini = settingsFilePath();

    control<QLineEdit>(QStringLiteral("txtProjectDir"))->setText(LeggiIni(ini, kPath, QStringLiteral("ProjectsDir"), QString()));
    control<QWidget>(QStringLiteral("cmdSelPrjDir"))->setToolTip(T(9, 5));

    auto* language = control<QComboBox>(QStringLiteral("cmbLanguage"));
    language->clear();
    // listMatching gives the names sorted, so the list is in alphabetical order.
    for (const QString& file : listMatching(languageFolder(), QStringLiteral("*.lan"))) {
        language->addItem(TogliEstensione(file));
        letEventsRun();
    }
    if (language->count() > 0)
        language->setCurrentIndex(0);

    const QString stored = LeggiIni(ini, kConfig, QStringLiteral("LanguageFile"), QString());
    if (stored.isEmpty()) {
        ImpostaModificato(true);
    } else {
        const int index = language->findText(TogliEstensione(stored), Qt::MatchFixedString);
        if (index >= 0)
            language->setCurrentIndex(index);
    }

    if (LeggiIni(ini, kConfig, QStringLiteral("UseExternalPlayer"), QString()) == QLatin1String("1")) {
        control<QRadioButton>(QStringLiteral("optExternal"))->setChecked(true);
        optExternal_Click();
    } else {
        control<QRadioButton>(QStringLiteral("optInternal"))->setChecked(true);
        optInternal_Click();
    }
}

void frmConfig::onUnload()
{
    if (restartProgram)
        restartProgram();
}

bool frmConfig::modificato() const
{
    auto* save = control<QWidget>(QStringLiteral("cmdSave"));
    return save && save->isVisibleTo(widget());
}

void frmConfig::ImpostaModificato(bool modificato)
{
    auto* save = control<QWidget>(QStringLiteral("cmdSave"));
    save->setVisible(modificato);
    // A shown marker always comes with a Save that works.
    if (modificato)
        save->setEnabled(true);
    control<QWidget>(QStringLiteral("lblSave"))->setVisible(modificato);
}

void frmConfig::segnaModifica()
{
    if (widget() && widget()->isVisible())
        ImpostaModificato(true);
}

void frmConfig::optInternal_Click() { segnaModifica(); }
void frmConfig::optExternal_Click() { segnaModifica(); }

// The folder box takes no typing: any key but Tab opens the folder picker.
bool frmConfig::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == control<QLineEdit>(QStringLiteral("txtProjectDir"))) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_F1) {
            cmdSelPrjDir_Click();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmConfig::cmdSelPrjDir_Click()
{
    if (!isLoaded())
        return;
    const QString chosen = BrowseForFolder(T(9, 5));
    if (!chosen.trimmed().isEmpty() && QFileInfo(chosen.trimmed()).isDir())
        control<QLineEdit>(QStringLiteral("txtProjectDir"))->setText(chosen);
}

void frmConfig::cmdSave_Click()
{
    if (!isLoaded())
        return;
    const QString ini = settingsFilePath();
    auto* dir = control<QLineEdit>(QStringLiteral("txtProjectDir"));
    const QString folder = dir->text().trimmed();
    dir->setText(folder);

    // An empty text would make the root folder the projects folder.
    if (folder.isEmpty() || !QFileInfo(AggiungiBackslash(folder)).isDir()) {
        platform().messageBox(T(9, 15), T(9, 10), Platform::Icon::Information);
        return;
    }

    // Every write is tried; the first failure is the one reported.
    OpResult first = OpResult::ok();
    const auto write = [&](const QString& section, const QString& key, const QString& value) {
        const OpResult r = ScriviIni(ini, section, key, value);
        if (first.isOk() && !r.isOk())
            first = r;
    };
    write(kPath, QStringLiteral("ProjectsDir"), AggiungiBackslash(folder));
    write(kConfig, QStringLiteral("UseExternalPlayer"),
          control<QRadioButton>(QStringLiteral("optExternal"))->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    auto* language = control<QComboBox>(QStringLiteral("cmbLanguage"));
    if (language->currentIndex() >= 0)
        write(kConfig, QStringLiteral("LanguageFile"), language->currentText() + QStringLiteral(".lan"));

    if (!first.isOk()) {
        // Nothing is known to be saved: the marker stays so the user can try again.
        platform().messageBox(T(9, 12) + QStringLiteral("\r\nN°:") + QString::number(first.errorNumber) +
                                  QStringLiteral("\r\n") + first.message,
                              T(9, 11), Platform::Icon::Information);
        ImpostaModificato(true);
        return;
    }
    platform().messageBox(T(9, 9), T(9, 10), Platform::Icon::Information);
    control<QWidget>(QStringLiteral("cmdSave"))->setEnabled(false);
    ImpostaModificato(false);
}

void frmConfig::cmdExit_Click()
{
    if (!isLoaded())
        return;
    if (modificato() &&
        platform().messageBox(T(9, 8), T(9, 10), Platform::Icon::Question, Platform::Buttons::YesNo,
                              Platform::Answer::Yes) == Platform::Answer::No)
        return;
    unload();
}

void frmConfig::picHelp_Click() { MostraHelpDocumento(); }
