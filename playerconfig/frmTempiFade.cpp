/*
 * Builds and runs the fade times and levels dialog as a single reused instance. buildControls
 * draws a diagram of the fade, three vertical level sliders with their readouts, three two-digit
 * seconds boxes with up-down buttons, and the reaction-time list. onLoad fills the list and copies
 * readFadeParameters' values into the controls. The seconds boxes pass through eventFilter and
 * confirmTime while they are edited. Save confirms them once more, gathers every control into
 * FadeParameters for writeFadeParameters and, once written, closes through Cancel's path, which
 * shows frmDaMostrare again.
 */
#include "playerconfig/frmTempiFade.h"
#include "playerconfig/FadeParameters.h"
#include "playerconfig/LevelTables.h"
#include "playerconfig/PlayerParameters.h"
#include "shell/Language.h"
#include "shell/Platform.h"
#include "shell/ProgramState.h"
#include "shell/windows/Builder.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>

namespace {

// The fade diagram: the line input fades out before the spot and back in
// after it; the mixed level stays under the spot.
QPixmap fadeDiagram(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The axes sit at a 40-pixel left margin and 22 pixels above the bottom edge; the line's high
    // stretch is 14 pixels below the top margin, and its low stretch is two thirds of the way
    // down.
    const int w = size.width(), h = size.height();
    const int left = 40, bottom = h - 22, top = 16, right = w - 10;
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(left, top, left, bottom);
    p.drawLine(left, bottom, right, bottom);
    const int high = top + 14, mixed = top + (bottom - top) * 2 / 3;
    // The time axis is cut into fifths. With 300 pixels from left to right, the line falls from x1
    // = left + 60 to x2 = left + 120, stays low to x3 = left + 180 and is back up at x4 = left +
    // 240.
    const int x1 = left + (right - left) / 5, x2 = left + (right - left) * 2 / 5;
    const int x3 = left + (right - left) * 3 / 5, x4 = left + (right - left) * 4 / 5;
    // The translucent orange block marks the spot, from x2 to x3 under the low stretch.
    p.fillRect(QRect(QPoint(x2, high + 8), QPoint(x3, bottom - 1)), QColor(242, 163, 58, 120));
    p.setPen(QPen(QColor(29, 79, 124), 2));
    p.drawPolyline(QPolygon({{left, high}, {x1, high}, {x2, mixed}, {x3, mixed}, {x4, high}, {right, high}}));
    return pixmap;
}

} // namespace

frmTempiFade& frmTempiFade::instance()
{
    static frmTempiFade f;
    return f;
}

void frmTempiFade::buildControls(Builder& b)
{
    b.window(QStringLiteral("TempiFade"), 9000, 6360);
    // The diagram is painted at the picture's own pixel size, converted from the twips of its
    // rectangle, so it is shown unscaled.
    b.picture(QStringLiteral("picGrafico"), fadeDiagram(Twips{0, 0, 5400, 2460}.pixels().size()), {240, 240, 5400, 2460});
    b.label(QStringLiteral("lblAudioLevel"), QStringLiteral("Livello audio"), 1, {300, 0, 2400, 240});
    b.label(QStringLiteral("lblLineInput"), QStringLiteral("Line Input"), 2, {3900, 300, 1700, 240});
    // Under the low stretch of the line, between it and the time axis.
    b.label(QStringLiteral("lblLineInputMixed"), QStringLiteral("Line Input Mixed"), 3, {2700, 1830, 2700, 240});
    b.label(QStringLiteral("lblTime"), QStringLiteral("TIME"), 0, {4800, 2700, 840, 240});

    // There is one row per level: its key names the caption and controls, and the references let
    // the loop fill sliLMP3, sliLLIN and sliLLI2 and their readouts.
    const struct {
        const char* key;
        int left;
        Control<QSlider>& fader;
        Control<ClickableLabel>& level;
        Handler change;
    } faders[] = {{"LMP3", 6120, sliLMP3, lblLMP3_DB, &frmTempiFade::sliLMP3_Change},
                  {"LLIN", 7020, sliLLIN, lblLLIN_DB, &frmTempiFade::sliLLIN_Change},
                  {"LLI2", 7920, sliLLI2, lblLLI2_DB, &frmTempiFade::sliLLI2_Change}};
    for (const auto& f : faders) {
        const QString key = QLatin1String(f.key);
        ClickableLabel* caption = b.label(QStringLiteral("lblKey") + key, key, 0, {f.left, 120, 780, 300});
        caption->setAlignment(Qt::AlignCenter);
        // Each slider runs from 0 to 20 with a page step of 4; 14 is its value until onLoad sets
        // the project's value.
        f.fader = b.slider(QStringLiteral("sli") + key, Qt::Vertical, 0, 20, {f.left + 210, 480, 360, 1980}, f.change);
        b.nameBy(f.fader, caption);
        f.fader->setPageStep(4);
        f.fader->setSingleStep(1);
        f.level =
            b.label(QStringLiteral("lbl") + key + QStringLiteral("_DB"), QString(), 0, {f.left - 60, 2520, 900, 300});
        f.level->setAlignment(Qt::AlignCenter);
        f.fader->setValue(14);
    }

    // There is one row per time: its tag, its wording, its top edge and the member the box is
    // stored in.
    const struct {
        const char* key;
        int tag;
        const char* design;
        int top;
        Control<QLineEdit>& box;
    } times[] = {
        {"TFOU", 6, "Tempo dissolvenza line input prima della riproduzione del file MP3 (spot)", 3000, txtTFOU},
        {"TFIN", 7, "Tempo dissolvenza line input dopo la riproduzione del file MP3 (spot)", 3600, txtTFIN},
        {"TADU", 9, "Impostazione tempo anticipo partenza spot prima della fine del brano", 4200, txtTADU},
    };
    for (const auto& row : times) {
        const QString key = QLatin1String(row.key);
        b.label(QStringLiteral("lblKey") + key, key, 0, {240, row.top, 780, 360});
        ClickableLabel* caption =
            b.label(QStringLiteral("lbl") + key, QLatin1String(row.design), row.tag, {1080, row.top - 60, 5400, 480});
        caption->setWordWrap(true);
        row.box = b.textBox(QStringLiteral("txt") + key, {6720, row.top, 600, 360});
        b.nameBy(row.box, caption);
        // Each box holds two characters at most and starts at 1. The up-down keeps the value
        // between 1 and 30, and the event filter routes each key and each focus loss through the
        // time rule.
        row.box->setMaxLength(2);
        row.box->setText(QStringLiteral("1"));
        row.box->installEventFilter(this);
        b.upDown(QStringLiteral("u_d") + key, row.box, 1, 30, {7320, row.top, 300, 360});
        b.label(QStringLiteral("lblSec") + key, QStringLiteral("Sec"), 0, {7740, row.top, 600, 360});
    }
    b.label(QStringLiteral("lblKeyTAVC"), QStringLiteral("TAVC"), 0, {240, 4800, 780, 360});
    ClickableLabel* reaction =
        b.label(QStringLiteral("lblTAVC"), QStringLiteral("Impostazione tempo reazione controllo automatico volume in uscita"),
                8, {1080, 4740, 4560, 480});
    reaction->setWordWrap(true);
    cmbTAVC = b.dropDownList(QStringLiteral("cmbTAVC"), {5760, 4800, 2880, 360});
    b.nameBy(cmbTAVC, reaction);

    b.pictureButton(QStringLiteral("picCancel"), QStringLiteral("lblCanc"), QStringLiteral("Cancel"), 12,
                    QStyle::SP_DialogCancelButton, {240, 5580, 2700, 540}, &frmTempiFade::picCancel_Click);
    b.escape(&frmTempiFade::picCancel_Click);
    b.pictureButton(QStringLiteral("picSave"), QStringLiteral("lblSave"), QStringLiteral("Save"), 13,
                    QStyle::SP_DialogSaveButton, {6060, 5580, 2700, 540}, &frmTempiFade::picSave_Click,
                    Builder::Side::PictureRight);
}

void frmTempiFade::onLoad()
{
    BusyCursor busyCursor;
    // The list is cleared first because the same instance is reloaded on each show and addItems
    // appends.
    cmbTAVC->clear();
    cmbTAVC->addItems(reactionTimeItems());
    cmbTAVC->setCurrentIndex(0);

    const FadeParameters p = readFadeParameters(state().project.PercorsoProgetto);
    sliLMP3->setValue(p.mp3Level);
    // The change handler is called by hand because setValue emits no change when the value is
    // already the slider's, and the readout would keep its old text.
    sliLMP3_Change();
    sliLLIN->setValue(p.lineLevel);
    sliLLIN_Change();
    sliLLI2->setValue(p.mixedLineLevel);
    sliLLI2_Change();
    txtTFOU->setText(p.fadeBeforeSpot);
    txtTFIN->setText(p.fadeAfterSpot);
    txtTADU->setText(p.spotAdvance);
    cmbTAVC->setCurrentIndex(p.reactionItem);
}

void frmTempiFade::sliLMP3_Change()
{
    // The readout is skipped while the form is not loaded, as when buildControls sets 14; the MP3
    // level reads as a percentage.
    if (isLoaded())
        lblLMP3_DB->setText(LivelloPercento(static_cast<int16_t>(sliLMP3->value())));
}

void frmTempiFade::sliLLIN_Change()
{
    // The line levels read in decibels.
    if (isLoaded())
        lblLLIN_DB->setText(LivelloDb(static_cast<int16_t>(sliLLIN->value())));
}

void frmTempiFade::sliLLI2_Change()
{
    if (isLoaded())
        lblLLI2_DB->setText(LivelloDb(static_cast<int16_t>(sliLLI2->value())));
}

void frmTempiFade::confirmTime(QLineEdit* box)
{
    // The text is replaced only when the rule changes it, so a box that is already right keeps its
    // cursor and selection.
    const QString kept = fadeSecondsRule(box->text());
    if (kept != box->text())
        box->setText(kept);
}

// The time boxes take digits only; Enter confirms the box as leaving it does.
// The rule is the persistence box's of the configuration window. Escape,
// whose key carries a character too, is the window's Cancel.
bool frmTempiFade::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::FocusOut) {
        confirmTime(box);
    } else if (box && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty()) {
            // Only the first character of the key's text decides: Pass lets the box take it,
            // Discard swallows it, and DiscardAndCommit swallows it and applies the rule at once.
            switch (tpcmKeyPress(text.at(0).unicode())) {
            case TpcmKey::Pass: break;
            case TpcmKey::Discard: return true;
            case TpcmKey::DiscardAndCommit: confirmTime(box); return true;
            }
        }
    }
    // Everything not swallowed goes on to the base filter, including events for other watched
    // objects.
    return Form::eventFilter(watched, event);
}

void frmTempiFade::picSave_Click()
{
    if (!isLoaded())
        return;
    // A box the user typed into and never left still passes its rule.
    for (QLineEdit* box : {txtTFOU.get(), txtTFIN.get(), txtTADU.get()})
        confirmTime(box);
    FadeParameters p;
    p.mp3Level = static_cast<int16_t>(sliLMP3->value());
    p.lineLevel = static_cast<int16_t>(sliLLIN->value());
    p.mixedLineLevel = static_cast<int16_t>(sliLLI2->value());
    p.reactionItem = cmbTAVC->currentIndex();
    p.fadeBeforeSpot = txtTFOU->text();
    p.fadeAfterSpot = txtTFIN->text();
    p.spotAdvance = txtTADU->text();
    // The dialog closes only when writtenOrTold reports success, so a failed write leaves the
    // user's values on screen.
    const OpResult saved = writeFadeParameters(state().project.PercorsoProgetto, p);
    if (writtenOrTold(saved, "0170014"))
        picCancel_Click();
}

void frmTempiFade::picCancel_Click()
{
    if (!isLoaded())
        return;
    // The dialog is hidden before the caller is shown, so the two windows never stand together;
    // picSave_Click closes through here as well.
    widget()->hide();
    if (frmDaMostrare)
        frmDaMostrare->show();
    unload();
}
