#pragma once
#include "shell/Mp3Chooser.h"
#include "shell/Platform.h"
#include "shell/windows/Builder.h"

#include <QObject>
#include <QPointer>
#include <QString>

class ClickableLabel;
class FileList;
class FolderList;
class FormTimer;
class ImageList;
class QComboBox;
class QFrame;
class QLabel;

// The MP3 chooser panel of the player configuration window and of the two
// editors (one class; each host picks its preset of Mp3ChooserOptions):
// a folder list with the folder picker, the folder's MP3 files, the chosen
// file's four information lines with the verdict of the host's acceptance
// rule, and the preview of the chosen file. The host adds what is its own (the
// OK image, the add button, the verdict flag, its second preview) and follows
// the signals. The screen-free rules live in shell/Mp3Chooser.h.
//
// Previews: player 0 of the platform plays the chosen file, player 1 the
// host's file (playSecondary). Starting either stops both, so one preview
// plays at a time; a file playing to its end stops both. With the external
// player (UseExternalPlayer) a file goes to the desktop's default application
// and nothing can be stopped. A file that cannot be played is told at each
// Play; a computer without a sound output is told once per load of the
// window (hidden and shown again it is the same load).
//
// Verdict: lastAccepted() is true only while the file now chosen was read and
// accepted. Every choice and every change of folder resets it (and emits
// choiceChanged / folderChanged), so a host never takes a file on the verdict
// given to another.
struct Mp3ChooserOptions {
    // --- behaviour ---
    int timerMs = 500;                    // one-shot wait between a choice and the read
    Mp3AcceptanceRule rule = editorsAcceptMp3;
    InfoLinesShown linesShown = InfoLinesShown::AcceptedOnly;
    bool dropDownWithBlank = false;       // a drop-down list: first entry " ", first file selected after
                                          // each fill. Otherwise a file list, nothing selected.
    bool stopPreviewsOnChoice = false;    // a choice in the file list stops both previews
    bool lastDirOnFolderChange = false;   // every change of folder writes [Path] LastMp3Dir (its own form)
    bool hideStopWithExternalPlayer = true;
    bool playTakesStopPlace = false;      // the hidden stop button's place goes to the play button
                                          // (else the caption moves left into it)
    bool pickerOnDiskDoubleClick = false; // the picker belongs to the disk picture alone (a click or a
                                          // double-click); else a double-click on the heading opens it too
    QString playOn = QStringLiteral(":/images/play_on.png");
    QString playOff = QStringLiteral(":/images/play_off.png");

    // --- names and Tags of the host's design (a Tag is the item of the host's text keys) ---
    QString container;                    // the panel holding all of it
    int folderHeadingTag = 0;             // lblMp3_Dir
    QString fileList;                     // "cmbFileMp3" (drop-down) or "filMp3"
    QString fileFrame;                    // a frame around the drop-down list and the host's OK image ("" = none)
    QString fileFrameTitle;               // its title label
    int fileFrameTitleTag = 0;
    QString infoHeading;                  // heading of fraFileInfo
    int infoHeadingTag = 0;
    int badFileTag = 0;                   // lblBadFileType
    QString play, stop, previewLabel;     // the chosen file's preview buttons and their caption
    int previewLabelTag = 0;
    QString imageList = QStringLiteral("imgList"); // "PlayOn" / "PlayOff" for every play button of the host

    // The three hosts as their windows describe them: timer 500 / 500 / 1000 ms;
    // the logic inputs' rule with lines for every Layer 3 file / the editors'
    // rule; a drop-down list with a blank entry / file lists; LastMp3Dir from
    // the picker only / also at every change of folder / the picker only; stop
    // buttons hidden with the external player / hidden / kept.
    static Mp3ChooserOptions forPlayerConfig();
    static Mp3ChooserOptions forPlaylistEditor();
    static Mp3ChooserOptions forScheduleEditor();
};

class Mp3ChooserPanel final : public QObject {
    Q_OBJECT
public:
    // Builds the panel into b.parent() at `at` (its height gives the folder
    // and file lists their room). The object lives as long as the host's
    // controls: keep it in a QPointer across unloads.
    Mp3ChooserPanel(Builder& b, Twips at, const Mp3ChooserOptions& options);

    // --- folder ---
    QString folder() const;
    // Opens `folder` in the folder list; another folder refills the file
    // list, resets the verdict and emits folderChanged. False for a folder
    // that does not exist (nothing changes).
    bool setFolder(const QString& folder);
    // Opens [Path] LastMp3Dir of the settings file (default: the home folder).
    bool openLastMp3Dir();
    // The picker, titled with the text of "50014", starting in the open folder:
    // a chosen existing folder is opened and written to [Path] LastMp3Dir as
    // the picker returned it. Cancel changes nothing.
    void browseForFolder();
    void setFolderListEnabled(bool enabled);
    // Shows or hides the whole panel (a host that has no use for it).
    void setShown(bool shown);

    // --- file list ---
    // Fills the file list from the folder (a drop-down list then selects its
    // first file, or the blank entry, which runs the choice handling).
    void refillFileList();
    // The selected entry (" " is the blank entry, "" none).
    QString selectedEntry() const;
    // The open folder with its separator and the selected entry.
    QString chosenPath() const;
    // Selects the entry equal to `name`, which runs the choice handling when
    // it is another entry; false when the list has no such entry.
    bool selectEntry(const QString& name);
    QStringList entries() const;

    // --- information ---
    // The timer's tick: reads and judges the chosen file now.
    void readChosenFileNow();
    // Empties the four lines and hides the refusal notice.
    void clearInfo();
    bool lastAccepted() const { return m_lastAccepted; }
    FormTimer* infoTimer() const { return m_timer; }

    // --- previews ---
    void playChosen();
    // The host's preview on the second player: stops both, then plays `path`
    // (the desktop's application with the external player). False when the
    // file does not exist, or cannot be played (the user is told why).
    bool playSecondary(const QString& path);
    // Stops both players and shows "PlayOff" on the chosen file's play button.
    void stopBoth();
    ImageList* images() const { return m_images; }

    // --- the panel's controls a host reads or changes itself (its handles
    // are assigned from these where it builds the panel) ---
    ClickableLabel* folderHeading() const; // lblMp3_Dir
    ClickableLabel* diskPicture() const;   // picDisk
    QComboBox* dropDownList() const;       // null with a file list
    QFrame* fileFrame() const;             // null when the options name none
    ClickableLabel* fileFrameTitle() const;
    QFrame* infoFrame() const;             // fraFileInfo

signals:
    // The selection changed (by the user or by code), after the panel's own
    // handling; blank is true for the blank entry or no entry.
    void choiceChanged(bool blank);
    // A read starts: the verdict is false until fileJudged.
    void readStarted();
    void fileJudged(const Mp3Reading& reading);
    void folderChanged(const QString& folder);
    // Both players stopped: the host shows "PlayOff" on its own play buttons.
    void previewsStopped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onFolderListChanged();
    void onSelectionChanged();
    void onEndOfMedia();
    // False when the file cannot be played; the user has been told why.
    bool startPlayer(int player, const QString& file);
    void tellNotPlayed(const AudioPreview::Failure& failure, const QString& file);
    bool externalPlayer() const;

    Mp3ChooserOptions m_options;
    // The host's window: its hiding stops a pending read.
    QPointer<QWidget> m_window;
    Control<QFrame> m_container;
    Control<ClickableLabel> m_folderHeading;
    Control<ClickableLabel> m_disk;
    Control<FolderList> m_folders;
    Control<QFrame> m_fileFrame;
    Control<ClickableLabel> m_fileFrameTitle;
    Control<QComboBox> m_combo;
    Control<FileList> m_files;
    Control<QFrame> m_info;
    Control<QLabel> m_lines[4];
    Control<QLabel> m_badFile;
    Control<ClickableLabel> m_play;
    Control<ClickableLabel> m_stop;
    Control<FormTimer> m_timer;
    Control<ImageList> m_images;
    QString m_shownFolder;
    bool m_lastAccepted = false;
    bool m_filling = false;
    bool m_toldNoSoundOutput = false;
};
