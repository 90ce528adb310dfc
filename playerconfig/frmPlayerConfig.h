#pragma once
#include "playerconfig/LogicInputs.h"
#include "playerconfig/PlayerConfigLayout.h"
#include "playerconfig/PlayerParameters.h"
#include "shell/Result.h"
#include "shell/windows/Form.h"

#include <QPointer>

class ClickableLabel;
class Mp3ChooserPanel;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSlider;
class Shape;
struct Mp3Reading;

// How a project reached the window (frmPlayerConfig::Funzione).
enum ProjectOrigin : int16_t {
    kNewProject = 0,   // made by the wizard
    kProjectFromDisk = 1, // opened from the list or the folder browse
    kProjectFromCard = 2,  // imported from a memory card
};

// The player configuration window (window 004): the editing window of the
// open project. Every way of opening a project ends here: the opener sets
// Funzione and shows the window. It edits the nine player parameters of
// Config.txt, gives each combination of the logic inputs its MP3 file, and
// holds the buttons to everything else (editors, dialogs, save, report, card).
//
// For the other windows and their logic:
// - AggiornaFile_ConfigTXT() writes the nine parameters (the save and the
//   report call it) and reports a file that cannot be written.
// - parameters() is the controls' state; usesInputs() and inputsDatabase() give the
//   inputs database, open from the load until the window is left (the save,
//   report and card write may close and reopen it around a copy).
// - The buttons of the later windows are separate member functions in their
//   own files (frmPlayerConfigCard.cpp, frmPlayerConfigSave.cpp,
//   frmPlayerConfigPlaylist.cpp, frmPlayerConfigSchedule.cpp).
class frmPlayerConfig final : public Form {
    Q_OBJECT
public:
    static frmPlayerConfig& instance();

    // How the project was opened: 0 new (the wizard), 1 from disk, 2 from a card.
    int16_t Funzione = 0;
    // True when the last Save was left at its dialog (Back or the close box).
    bool AnnullaSalvataggio = false;

    // Writes LOUT..MIRS into the project's Config.txt. Failed when the file is
    // missing, read-only or cannot be written; the caller tells the user.
    // With `files` Config.txt joins that set (FileSet, SafeWrite.h) instead of being written.
    OpResult AggiornaFile_ConfigTXT(FileSet* files = nullptr);
    // The controls as the file would receive them.
    PlayerParameters parameters() const;
    // The (hidden) analyzer choice, which Config.cfg's Analyzer carries.
    bool analyzerOn() const;
    bool usesInputs() const { return !IngressiNonUsati; }
    InputsDatabase& inputsDatabase() { return m_inputs; }
    // The chosen input combination, 0..255.
    int MascheraIngressi() const { return m_inputMask; }
    PlayerConfigLayout layout() const { return m_layout; }

    // --- handlers of this window ---
    void Form_Activate();
    void picEsci_Click(); // also lblTermina
    // Shows `caption`, the project's description, and the mode it names.
    void lblTipoPlayer_Change(const QString& caption);
    void sliVolume_Change();
    void sliLoudness_Change();
    void sliTreble_Change();
    void sliBass_Change();
    void lstTPCM_Change();
    // Returns false when the key is swallowed.
    bool lstTPCM_KeyPress(char16_t keyAscii);
    void lstTPCM_LostFocus();
    void optTPCM_Off_Click();
    void optIMOD_ActiveLow_Click();
    void opt_Analizer_On_Click();
    void optAlalizer_Off_Click();
    void AggiornaIngressiDisponibili();
    // Logic inputs.
    void chkIn_Click(int index);
    void MostraFileIngresso();
    void tmrInfoMp3_Timer();
    void cmdOkFileMp3_Click();
    // Shows `caption` (a file name, or the text of a combination without one).
    void lblFileAssociato_Change(const QString& caption);
    // Previews.
    void cmdStopMp3_Click();
    void cmdMp3Preview_Play_Click();
    void cmdMp3Preview_Stop_Click();

    // --- buttons of the later windows, each in its own file. A picture and
    // its caption label run the same handler (lblPlaylist runs
    // picPlaylist_Click, lblSave picSave_Click, ...). ---
    void picPlaylist_Click();          // frmPlayerConfigPlaylist.cpp: the playlist editor
    void picPalinsesto_Click();        // frmPlayerConfigSchedule.cpp: the schedule editor
    void picConfiguraFade_Click();     // frmPlayerConfigSave.cpp: fade times and levels dialog (picture and caption)
    void cmdConfigureExtra_Click();    //   extra parameters dialog (picture and caption)
    void picSave_Click();              //   project save (lblSave)
    void picReport_Click();            //   project report (lblReport)
    void cmdConfigure232_Click();      //   serial-line dialog, RS-232 (its panel is never shown)
    void picConfig485_Click();         //   serial-line dialog, RS-485 (its panel is never shown)
    void picRecordFlash_Click();       // frmPlayerConfigCard.cpp: card write (lblRecordFlash)
    void picCancellaFlash_Click();     //   card erase (lblCancellaFlash)
    void lblPathMemoryCard_DblClick(); //   choose the card
    void AggiornaPercorsoMemoryCard(); //   the chosen card's path on lblPathMemoryCard

protected:
    void buildControls(Builder& b) override;
    void onLoad() override;
    bool onQueryUnload(UnloadMode mode) override;
    void onUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmPlayerConfig();
    void buildParameters(Builder& b);
    void buildInputs(Builder& b);
    void buildButtons(Builder& b);
    void loadParameters();
    void applyLayout();
    void onChoiceChanged(bool blank);
    void onFileJudged(const Mp3Reading& reading);
    void showOk(bool visible);
    void setCaptionPrefix();
    void showCaption(const QString& cardName);
    void closeInputs();
    void openSerialLineDialog(bool rs232);

    Control<ClickableLabel> lblTipoPlayer;
    Control<ClickableLabel> lblPathMemoryCard;
    // Parameters.
    Control<QGroupBox> picLoudness;
    Control<QGroupBox> picTreble;
    Control<QGroupBox> picBass;
    Control<QSlider> sliVolume;
    Control<QSlider> sliLoudness;
    Control<QSlider> sliTreble;
    Control<QSlider> sliBass;
    Control<ClickableLabel> lblVolume_DB;
    Control<ClickableLabel> lblLoudness_dB;
    Control<ClickableLabel> lblTreble_dB;
    Control<ClickableLabel> lblBass_dB;
    Control<QGroupBox> fraMonitor;
    Control<QRadioButton> optMonitor_On;
    Control<QRadioButton> optMonitor_Off;
    Control<QGroupBox> fraExtra;
    Control<QGroupBox> fraIMOD;
    Control<QRadioButton> optIMOD_ActiveHigh;
    Control<QRadioButton> optIMOD_ActiveLow;
    Control<QGroupBox> fraTPCM;
    Control<QRadioButton> optTPCM_On;
    Control<QRadioButton> optTPCM_Off;
    Control<QLineEdit> lstTPCM;
    Control<QGroupBox> fraMICP;
    Control<QRadioButton> optMICP_ContinuosPlay;
    Control<QRadioButton> optMICP_Normal;
    Control<QGroupBox> fraMirs;
    Control<QRadioButton> optMIRS_Restart;
    Control<QRadioButton> optMIRS_Normal;
    Control<QGroupBox> fraMPLL;
    Control<QGroupBox> fraFADE;
    Control<QGroupBox> fraAnalyzer;
    Control<QRadioButton> opt_Analizer_On;
    Control<QRadioButton> optAlalizer_Off;
    // Logic inputs.
    Control<QGroupBox> fraIngressiLogici;
    ControlArray<QCheckBox> chkIn;
    ControlArray<Shape> shaIn;
    ControlArray<ClickableLabel> lblIn;
    Control<QFrame> fraFileAssociato;
    Control<ClickableLabel> lblFileAssociato;
    Control<ClickableLabel> lblEtichettaTroppoLunga;
    Control<ClickableLabel> lblMissingFile; // the combination's own file cannot be found
    Control<ClickableLabel> cmdMp3Preview_Play;
    Control<ClickableLabel> cmdMp3Preview_Stop;
    // The MP3 chooser's controls this window reads or changes, and its own OK.
    Control<ClickableLabel> lblMp3_Dir;
    Control<ClickableLabel> picDisk;
    Control<QFrame> fraFileName;
    Control<ClickableLabel> lblfraFileName;
    Control<QFrame> fraFileInfo;
    Control<ClickableLabel> cmdOkFileMp3;
    // The player panel and the buttons.
    Control<QFrame> picPanel;
    Control<ClickableLabel> imgPlayer;
    Control<ClickableLabel> lblModoPanelBig;
    Control<ClickableLabel> picPlaylist;
    Control<ClickableLabel> lblPlaylist;
    Control<ClickableLabel> picPalinsesto;
    Control<ClickableLabel> lblPalinsesto;

    bool IngressiNonUsati = false;
    int m_inputMask = 0;
    QString m_captionPrefix; // "File name - ": the card name of the chosen combination follows
    InputsDatabase m_inputs;
    PlayerConfigLayout m_layout;
    QPointer<Mp3ChooserPanel> m_chooser;
};
