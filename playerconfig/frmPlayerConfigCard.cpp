#include "playerconfig/card/CardErase.h"
#include "playerconfig/card/CardNotices.h"
#include "playerconfig/card/CardPlan.h"
#include "playerconfig/card/CardVolume.h"
#include "playerconfig/card/CardWrite.h"
#include "playerconfig/InterruptedSaves.h"
#include "playerconfig/frmPlayerConfig.h"
#include "shell/Language.h"
#include "shell/Platform.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "shell/windows/ClickableLabel.h"
#include "shell/windows/MessageDialog.h"
#include "shell/windows/ShownName.h"
#include "shell/windows/LongWork.h"
#include "shell/windows/frmSelectFlash.h"

#include <QLabel>

// The memory card's buttons: write, erase, and the card path label.

namespace {

void tell(const CardNotice& notice)
{
    showNotice(notice.title, notice.text, okButtonText(), notice.error);
}

// The card the write or erase works on: the one chosen before, else the
// user's choice now; "" when none was chosen.
QString chosenCard(frmPlayerConfig& window)
{
    if (!state().card.PercorsoMemoryCard.isEmpty())
        return state().card.PercorsoMemoryCard;
    const QString card = chooseMemoryCard(&window);
    letEventsRun();
    if (!card.isEmpty())
        window.AggiornaPercorsoMemoryCard();
    return card;
}

// A card that is gone must be chosen again.
void forgetCard(frmPlayerConfig& window)
{
    state().card.PercorsoMemoryCard.clear();
    window.AggiornaPercorsoMemoryCard();
}

// Right before the card is touched: is it still there? A card pulled out
// leaves its mount-point folder behind, which must never be written or
// erased; the user is told and must choose the card again.
bool stillMounted(frmPlayerConfig& window, const QString& card)
{
    if (isMountedRemovableRoot(card))
        return true;
    tell(cardGoneNotice(card));
    forgetCard(window);
    return false;
}

} // namespace

// WriteFlash (picture and caption): writes the project onto the card. The
// whole write is checked before anything is written; a project that does not
// pass leaves the card untouched.
void frmPlayerConfig::picRecordFlash_Click()
{
    const QString card = chosenCard(*this);
    if (card.isEmpty() || !stillMounted(*this, card))
        return;

    const auto& project = state().project;
    CardWriteInput input;
    input.projectFolder = project.PercorsoProgetto;
    input.cardRoot = card;
    input.programFolder = programFolder();
    input.playerType = project.PlayerType;
    input.playerMode = project.PlayerMode;
    input.analyzerOn = project.Analyzer == 1;
    input.inputsUsed = usesInputs();

    BusyCursor busyCursor;
    // A save cut short leaves lists that may name what its database does not:
    // they are made again from the saved databases before the plan reads them.
    if (const OpResult r = finishInterruptedSaves(input.projectFolder, project.PlayerType, project.PlayerMode); !r) {
        busyCursor.release();
        showNotice(LeggiStringaLingua("0040037"), messageWithErrorNumber(LeggiStringaLingua("0040140"), r),
                   okButtonText(), true);
        return;
    }
    const CardPlan plan = buildCardPlan(input, cardSpace(card));
    if (!plan.ok()) {
        busyCursor.release();
        tell(planProblemNotice(plan.problem));
        return;
    }
    if (!probeCard(card)) {
        busyCursor.release();
        tell(probeFailedNotice());
        return;
    }

    // The inputs database is closed while it is copied to the card, so the
    // card gets it whole.
    busyCursor.release();
    const bool inputsOpen = inputsDatabase().isOpen();
    if (inputsOpen) {
        if (const OpResult r = inputsDatabase().close(); !r) {
            showNotice(LeggiStringaLingua("0040037"), messageWithErrorNumber(LeggiStringaLingua("9011321"), r),
                       okButtonText(), true);
            return;
        }
    }
    CardWriteResult written;
    const bool ran = runWithProgress(*this, [&](LongWork& work) { written = writeCardPlan(plan, work.reporter()); });
    // A database that does not open again stays closed: every inputs
    // operation of the window then refuses, so nothing is written into it
    // until the project is opened again.
    const OpResult reopened = inputsOpen ? inputsDatabase().open(project.PercorsoProgetto) : OpResult::ok();
    letEventsRun();
    if (ran && !written)
        tell(writeEndNotice(written, card));
    if (!reopened)
        showNotice(LeggiStringaLingua("0040037"), messageWithErrorNumber(LeggiStringaLingua("9011320"), reopened),
                   okButtonText(), true);
    if (ran && written.cardRemoved)
        forgetCard(*this);
}

// EmptyFlash (picture and caption): erases the files of the card's root after
// two questions, both answered No unless the user says Yes.
void frmPlayerConfig::picCancellaFlash_Click()
{
    const QString card = chosenCard(*this);
    if (card.isEmpty())
        return;
    const QString title = LeggiStringaLingua("0040027");
    for (const QString& question : {eraseFirstQuestion(card), eraseSecondQuestion(card)})
        if (platform().messageBox(question, title, Platform::Icon::Question, Platform::Buttons::YesNo,
                                  Platform::Answer::No) != Platform::Answer::Yes)
            return;
    if (!stillMounted(*this, card))
        return;
    const EraseOutcome erased = eraseCardRoot(card);
    letEventsRun();
    platform().messageBox(eraseResultText(erased), LeggiStringaLingua("0040028"), Platform::Icon::Exclamation);
    if (erased.cardRemoved)
        forgetCard(*this);
}

// A double-click on the card path label chooses another card.
void frmPlayerConfig::lblPathMemoryCard_DblClick()
{
    if (!chooseMemoryCard(this).isEmpty())
        AggiornaPercorsoMemoryCard();
    letEventsRun();
}

// Shows the chosen card's path on lblPathMemoryCard, or that none is chosen.
void frmPlayerConfig::AggiornaPercorsoMemoryCard()
{
    if (!lblPathMemoryCard)
        return;
    const QString card = state().card.PercorsoMemoryCard;
    showName(lblPathMemoryCard, card.isEmpty() ? LeggiStringaLingua("0040022")
                                               : LeggiStringaLingua("0040023") + QStringLiteral(": ") + card);
}
