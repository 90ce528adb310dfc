#include "shell/windows/frmSiNo.h"
#include "shell/windows/Builder.h"
#include "shell/windows/ShownName.h"
#include "shell/windows/Style.h"
#include "shell/Language.h"
#include "shell/Platform.h"
#include "shell/ProgramState.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int kInnerWidth = 6705;
constexpr int kInnerHeight = 2790;
constexpr int kButtonWidth = 3135;
constexpr int kButtonHeight = 675;
constexpr int kNoLeft = 0;
constexpr int kYesLeft = 3600;
const Twips kNoteArea{180, 180, 6315, 1755};
constexpr int kTitleBar = 60; // pixels of the window frame a screen must hold too

// A button is a coloured box holding a picture and a caption; the three react
// alike. The picture and caption let clicks through to the box, so one click
// gives one answer; the box takes the keyboard focus.
struct AnswerButton {
    ClickableLabel* box;
    ClickableLabel* caption;
};

AnswerButton makeButton(Builder& b, const char* box, const char* picture, const char* caption, const QString& design,
                        QStyle::StandardPixmap icon, int left, const Handler& answer)
{
    ClickableLabel* button = b.picture(QLatin1String(box), QPixmap(), {left, 0, kButtonWidth, kButtonHeight}, answer);
    button->setStyleSheet(QStringLiteral("background: %1;").arg(designBlue().name()));
    Builder inside = b.in(button);
    PictureButton parts = inside.pictureButton(QLatin1String(picture), QLatin1String(caption), design, 0, icon,
                                               {240, 0, kButtonWidth - 480, kButtonHeight}, answer);
    parts.caption->setButton(false); // the box is the keyboard stop
    parts.caption->setStyleSheet(QStringLiteral("color: white; font-weight: 600;"));
    parts.caption->setAlignment(Qt::AlignCenter);
    for (ClickableLabel* part : {parts.picture, parts.caption})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    return {button, parts.caption};
}

} // namespace

frmSiNo& frmSiNo::instance()
{
    static frmSiNo f;
    return f;
}

void frmSiNo::buildControls(Builder& b)
{
    b.window(QStringLiteral("Question"), kInnerWidth, kInnerHeight);
    shaRettangoloBasso = b.shape(QStringLiteral("shaRettangoloBasso"), Shape::Kind::Rectangle, designBlue(),
                                 {0, 0, kInnerWidth, kButtonHeight + 20});
    shaRettangoloBasso->setBorderColor(Qt::transparent);
    lblNota = b.label(QStringLiteral("lblNota"), QStringLiteral("Nota"), 0, kNoteArea);
    lblNota->setWordWrap(true);
    // The message stands in the middle of its area: a short one would
    // otherwise sit on a line above a wide blank.
    lblNota->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = lblNota->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    lblNota->setFont(font);

    const AnswerButton no = makeButton(b, "cmdNo", "picCancel", "lblNo", QStringLiteral("N"),
                                       QStyle::SP_DialogCancelButton, kNoLeft, &frmSiNo::cmdNo_Click);
    cmdNo = no.box;
    lblNo = no.caption;
    const AnswerButton yes = makeButton(b, "cmdSi", "picSi", "lblYes", QStringLiteral("Y"),
                                        QStyle::SP_DialogApplyButton, kYesLeft, &frmSiNo::cmdSi_Click);
    cmdSi = yes.box;
    lblYes = yes.caption;

    setNoteColour(designColour());
    placeButtons();
    // Enter is the window's key, whichever button has the focus.
    for (QWidget* w : {b.root(), static_cast<QWidget*>(cmdSi), static_cast<QWidget*>(cmdNo)})
        w->installEventFilter(this);
}

// Buttons sit on the bottom edge; the band lies 20 twips below it.
void frmSiNo::placeButtons()
{
    QWidget* root = widget();
    const int top = root->height() - cmdSi->height();
    cmdSi->move(cmdSi->x(), top);
    cmdNo->move(cmdNo->x(), top);
    shaRettangoloBasso->move(0, root->height() - shaRettangoloBasso->height() + tw(20));
    shaRettangoloBasso->lower();
}

void frmSiNo::onLoad()
{
    platform().setBusyCursor(true);
    lblYes->setText(LeggiStringaLingua("0050022"));
    lblNo->setText(LeggiStringaLingua("0050021"));
    // The boxes take the keyboard: they are named by their captions.
    cmdSi->setAccessibleName(lblYes->text());
    cmdNo->setAccessibleName(lblNo->text());
    platform().setBusyCursor(false);
}

void frmSiNo::MostraSoloOk(const QString& TestoOK)
{
    load();
    cmdNo->hide();
    lblYes->setText(TestoOK);
    cmdSi->setAccessibleName(TestoOK);
    cmdSi->move((widget()->width() - cmdSi->width()) / 2, cmdSi->y());
    // Under two buttons the band joins them into one bar of answers; beside a
    // single centred button it would read as one wide button of which only
    // the middle answers. The button stands alone, as large as in a question.
    shaRettangoloBasso->hide();
}

void frmSiNo::setNote(const QString& text)
{
    load();
    showWhole(text);
    letEventsRun();
}

// A notice that names a file must show which: nothing of the message is cut.
void frmSiNo::showWhole(const QString& text)
{
    QWidget* root = widget();
    const QRect design = kNoteArea.pixels();
    lblNota->setTextFormat(Qt::PlainText);
    lblNota->ensurePolished(); // the style sheet's font is the one shown
    const QMargins margins = lblNota->contentsMargins();
    const QFontMetrics metrics(lblNota->font());
    QString shown;
    const auto heightAt = [&](int width) {
        const int lineWidth = width - margins.left() - margins.right();
        shown = brokenLongWords(text, lblNota->font(), lineWidth);
        return metrics.boundingRect(QRect(0, 0, lineWidth, 1 << 20), Qt::TextWordWrap, shown).height() +
               margins.top() + margins.bottom();
    };
    int needed = heightAt(design.width());
    // The window grows downwards by what the message needs beyond its design
    // room, as far as the screen holds it.
    const int around = tw(kInnerHeight) - design.height(); // the window's height beside the message
    int room = needed;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        room = std::min(room, screen->availableGeometry().height() - around - kTitleBar);
    room = std::max(room, design.height());
    root->setFixedSize(root->width(), around + room);

    const QRect place(design.topLeft(), QSize(design.width(), room));
    if (needed <= room) {
        if (m_noteArea && m_noteArea->widget() == lblNota) { // an earlier message scrolled
            m_noteArea->takeWidget();
            lblNota->setParent(root);
            lblNota->show();
            m_noteArea->hide();
        }
        lblNota->setGeometry(place);
    } else {
        // Longer than the screen's height: it scrolls, the bar taking its width from the lines.
        if (!m_noteArea) {
            m_noteArea = new QScrollArea(root);
            m_noteArea->setFrameShape(QFrame::NoFrame);
            m_noteArea->setFocusPolicy(Qt::NoFocus);
            m_noteArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_noteArea->viewport()->setAutoFillBackground(false);
        }
        m_noteArea->setGeometry(place);
        const int width = place.width() - m_noteArea->verticalScrollBar()->sizeHint().width();
        needed = heightAt(width);
        if (m_noteArea->widget() != lblNota)
            m_noteArea->setWidget(lblNota);
        lblNota->setAutoFillBackground(false);
        lblNota->resize(width, needed);
        m_noteArea->show();
    }
    lblNota->setText(shown);
    lblNota->setAccessibleName(text);
    placeButtons();
}

void frmSiNo::setNoteColour(const QColor& colour)
{
    load();
    QPalette p = lblNota->palette();
    p.setColor(QPalette::WindowText, colour);
    lblNota->setPalette(p);
}

QColor frmSiNo::noteColour() const
{
    return lblNota ? lblNota->palette().color(QPalette::WindowText) : QColor();
}

void frmSiNo::cmdSi_Click()
{
    if (!isLoaded())
        return;
    state().answers.RispostaSiNo = 1;
    unload();
}

void frmSiNo::cmdNo_Click()
{
    if (!isLoaded())
        return;
    state().answers.RispostaSiNo = 2;
    unload();
}

// Enter is swallowed; it answers only a notice, whose single button is the Yes button.
bool frmSiNo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            if (cmdNo && !cmdNo->isVisibleTo(widget()))
                cmdSi_Click();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}
