/*
 * Creates a window's controls under a root widget, each named, tagged and placed by twips, and
 * ties their signals to handlers bound to the owning Form. Handler and IndexHandler turn a stored
 * call into a closure over the form, plus an index for control arrays, and the builders connect a
 * handler only when one is set. Pictures go through pixmapFor, which shrinks them to their box but
 * never enlarges them. A caption is tied to its control by a property, and nameControlsByCaptions
 * later turns it into the control's accessible name for the controls that exist when it runs.
 */
#include "shell/windows/Builder.h"
#include "shell/Language.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QTableView>

// The form is captured by address, so the closure is valid only while that form lives; an unset
// handler gives an empty function.
std::function<void()> Handler::bind(Form& form) const
{
    if (!m_call)
        return {};
    return [call = m_call, f = &form] { call(f); };
}

// The index is captured by value, so each element of a control array calls the handler with its
// own index.
std::function<void()> IndexHandler::bind(Form& form, int index) const
{
    if (!m_call)
        return {};
    return [call = m_call, f = &form, index] { call(f, index); };
}

// Either part may be null: a picture-only button has no caption.
void PictureButton::setVisible(bool visible) const
{
    if (picture)
        picture->setVisible(visible);
    if (caption)
        caption->setVisible(visible);
}

// Builds the name of one element of a control array, for example "chkDay" and 3 give "chkDay(3)".
QString arrayElementName(const QString& arrayName, int index)
{
    return arrayName + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

// Emits clicked with the state the button ended in rather than the state asked for, since an
// option button that is checked may refuse to be unchecked; handlers connected to clicked then run
// as at a user click.
void setCheckedAndClick(QAbstractButton* button, bool checked)
{
    if (!button)
        return;
    button->setChecked(checked);
    emit button->clicked(button->isChecked());
}

// Controls are created under m_parent, which falls back to the root; timers and image lists always
// go under m_root.
Builder::Builder(Form& form, QWidget* root, QWidget* parent) : m_form(form), m_root(root), m_parent(parent ? parent : root) {}

template <typename W>
W* Builder::place(W* w, const QString& name, Twips at, int tag)
{
    w->setObjectName(name);
    if (tag > 0)
        w->setProperty("Tag", tag);
    w->setGeometry(at.pixels());
    return w;
}

// A resource path, when given, overrides the stored pixmap. The picture is then scaled down,
// keeping its aspect ratio, only when it is larger than a non-empty box.
QPixmap Builder::pixmapFor(const Picture& image, QSize box)
{
    QPixmap pixmap = image.pixmap;
    if (image.isStandard) {
        // Standard icons take the box's smaller side, clamped to 16..32: a 20x50 box gives 20,
        // 10x10 gives 16, 100x100 gives 32, and an empty QSize() gives 16.
        const int side = std::max(16, std::min({box.width(), box.height(), 32}));
        pixmap = qApp->style()->standardIcon(image.standard).pixmap(side, side);
    } else if (!image.resource.isEmpty()) {
        pixmap = QPixmap(image.resource);
    }
    if (!pixmap.isNull() && !box.isEmpty() && (pixmap.width() > box.width() || pixmap.height() > box.height()))
        pixmap = pixmap.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return pixmap;
}

void Builder::window(const QString& caption, int widthTwips, int heightTwips)
{
    m_root->setWindowTitle(caption);
    // The size is fixed, so the user cannot resize the window.
    m_root->setFixedSize(tw(widthTwips), tw(heightTwips));
}

// An unset action leaves the form's m_escape empty.
void Builder::escape(const Handler& action) { m_form.m_escape = action.bind(m_form); }

ClickableLabel* Builder::label(const QString& name, const QString& design, int tag, Twips at)
{
    auto* l = place(new ClickableLabel(m_parent), name, at, tag);
    l->setText(design);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

ClickableLabel* Builder::picture(const QString& name, const Picture& image, Twips at, const Handler& onClick)
{
    auto* p = place(new ClickableLabel(m_parent), name, at);
    p->setPixmap(pixmapFor(image, at.pixels().size()));
    p->setAlignment(Qt::AlignCenter);
    // With a handler the picture becomes a button for the screen reader; the connection uses the
    // picture as its context, so it ends when the picture is destroyed.
    if (onClick) {
        p->setButton(true);
        QObject::connect(p, &ClickableLabel::clicked, p, onClick.bind(m_form));
    }
    return p;
}

PictureButton Builder::pictureButton(const QString& pictureName, const QString& captionName, const QString& design,
                                     int tag, const Picture& image, Twips at, const Handler& onClick, Side side)
{
    constexpr int kGap = 240;
    PictureButton b;
    if (captionName.isEmpty()) {
        // The picture is a square of the box's height at one end: for x 100, w 2000, h 400 with
        // the picture on the right, it starts at 1700.
        const int pictureLeft = side == Side::PictureLeft ? at.x : at.x + at.w - at.h;
        b.picture = picture(pictureName, image, {pictureLeft, at.y, at.h, at.h}, onClick);
        return b;
    }
    // One control for the mouse, the keyboard and a screen reader: the
    // caption spans the whole box and holds the picture at one end. A click
    // on the picture, or in the gap beside it, reaches the caption.
    b.caption = label(captionName, design, tag, at);
    b.caption->setButton(true);
    if (onClick)
        QObject::connect(b.caption, &ClickableLabel::clicked, b.caption, onClick.bind(m_form));
    // These coordinates are relative to the caption, because the picture is made as a child of the
    // caption.
    const Twips inside{side == Side::PictureLeft ? 0 : at.w - at.h, 0, at.h, at.h};
    b.picture = in(b.caption).picture(pictureName, image, inside);
    // Mouse events pass through the picture to the caption beneath it, so there is only one click
    // target.
    b.picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Clicking the picture from code (tests) is clicking the button.
    QObject::connect(b.picture, &ClickableLabel::clicked, b.caption, &ClickableLabel::click);
    // The gap between picture and text is part of the text's margin.
    const QRect picture = inside.pixels();
    const int gap = Twips{0, 0, kGap, 0}.pixels().width();
    // The left margin starts the text past the picture and the gap. On the right, the margin is
    // the caption's width minus the picture's left edge, plus the gap: for a 200-pixel caption
    // with the picture at 170, that is 30 plus the gap.
    if (side == Side::PictureLeft)
        b.caption->setContentsMargins(picture.right() + 1 + gap, 0, 0, 0);
    else
        b.caption->setContentsMargins(0, 0, b.caption->width() - picture.left() + gap, 0);
    b.caption->setAlignment((side == Side::PictureLeft ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    // A longer translation takes a second line beside the picture instead of being cut off.
    b.caption->setWordWrap(true);
    return b;
}

ClickableLabel* Builder::helpPicture(Twips at)
{
    // Its tip and accessible name come from the language table.
    ClickableLabel* help = picture(QStringLiteral("picHelp"), QStringLiteral(":/images/help.png"), at,
                                   [f = &m_form] { f->MostraHelp(); });
    describe(help, LeggiStringaLingua("9011022"));
    return help;
}

namespace {
const char* const kNamedBy = "namedBy";
} // namespace

void Builder::nameBy(QWidget* control, QLabel* caption)
{
    // Only the link is stored here; the name is read from the caption's text when
    // nameControlsByCaptions runs, so a caption changed before then is the one used.
    control->setProperty(kNamedBy, QVariant::fromValue<QObject*>(caption));
    // A caption beside its control is also its label for the accessibility
    // bridge, which names some controls (drop-down lists) by their label.
    if (caption->parentWidget() == control->parentWidget())
        caption->setBuddy(control);
}

// A null control is ignored, and the tip and the accessible name get the same words.
void describe(QWidget* control, const QString& words)
{
    if (!control)
        return;
    control->setToolTip(words);
    control->setAccessibleName(words);
}

void nameControlsByCaptions(QWidget* window)
{
    // Only controls that exist at the time of the call are named; controls added afterwards stay
    // unnamed until this runs again.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // A control without the property yields null here and is skipped.
        auto* caption = qobject_cast<QLabel*>(control->property(kNamedBy).value<QObject*>());
        if (!caption)
            continue;
        // A picture named by the caption beside it shows the caption as its tip, too.
        auto* picture = qobject_cast<QLabel*>(control);
        if (picture && !picture->pixmap().isNull())
            describe(control, caption->text());
        else
            control->setAccessibleName(caption->text());
    }
    for (UpDown* arrows : window->findChildren<UpDown*>())
        arrows->nameAfterValue();
}

QLineEdit* Builder::textBox(const QString& name, Twips at, int tag) { return place(new QLineEdit(m_parent), name, at, tag); }

QComboBox* Builder::dropDownList(const QString& name, Twips at, const Handler& onClick)
{
    auto* c = place(new DropDownList(m_parent), name, at);
    c->setEditable(false);
    // Qt emits currentIndexChanged both for the user's choice and for changes made from code, so
    // the handler runs in either case; the index itself is dropped.
    if (onClick)
        QObject::connect(c, &QComboBox::currentIndexChanged, c, [run = onClick.bind(m_form)](int) { run(); });
    return c;
}

QListWidget* Builder::listBox(const QString& name, Twips at, const Handler& onClick, const Handler& onDblClick)
{
    auto* l = place(new QListWidget(m_parent), name, at);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    fitEntriesToWidth(l);
    // currentRowChanged also fires when code changes the current row.
    if (onClick)
        QObject::connect(l, &QListWidget::currentRowChanged, l, [run = onClick.bind(m_form)](int) { run(); });
    if (onDblClick)
        QObject::connect(l, &QListWidget::itemDoubleClicked, l, [run = onDblClick.bind(m_form)] { run(); });
    return l;
}

template <typename B>
B* Builder::checkable(const QString& name, const QString& design, int tag, Twips at, std::function<void()> onClick, int index)
{
    auto* button = place(new B(design, m_parent), name, at, tag);
    // A negative index, as for a single control, sets no Index property.
    if (index >= 0)
        button->setProperty("Index", index);
    // The handler is tied to clicked, which setChecked alone does not emit; setCheckedAndClick
    // gives the same effect from code.
    if (onClick)
        QObject::connect(button, &QAbstractButton::clicked, button, [run = std::move(onClick)] { run(); });
    return button;
}

QRadioButton* Builder::option(const QString& name, const QString& design, int tag, Twips at, const Handler& onClick)
{
    return checkable<QRadioButton>(name, design, tag, at, onClick.bind(m_form));
}

QRadioButton* Builder::option(const QString& arrayName, int index, const QString& design, int tag, Twips at,
                              const IndexHandler& onClick)
{
    return checkable<QRadioButton>(arrayElementName(arrayName, index), design, tag, at, onClick.bind(m_form, index), index);
}

QCheckBox* Builder::checkBox(const QString& name, const QString& design, int tag, Twips at, const Handler& onClick)
{
    return checkable<QCheckBox>(name, design, tag, at, onClick.bind(m_form));
}

QCheckBox* Builder::checkBox(const QString& arrayName, int index, const QString& design, int tag, Twips at,
                             const IndexHandler& onClick)
{
    return checkable<QCheckBox>(arrayElementName(arrayName, index), design, tag, at, onClick.bind(m_form, index), index);
}

QGroupBox* Builder::frame(const QString& name, const QString& design, int tag, Twips at)
{
    return place(new QGroupBox(design, m_parent), name, at, tag);
}

QFrame* Builder::panel(const QString& name, Twips at)
{
    auto* p = place(new QFrame(m_parent), name, at);
    // The panel is drawn with no border and only groups its children.
    p->setFrameShape(QFrame::NoFrame);
    return p;
}

QSlider* Builder::slider(const QString& name, Qt::Orientation orientation, int minimum, int maximum, Twips at,
                         const Handler& onChange)
{
    auto* s = place(new QSlider(orientation, m_parent), name, at);
    s->setRange(minimum, maximum);
    // The handler runs on every value change, including changes made from code with setValue.
    if (onChange)
        QObject::connect(s, &QSlider::valueChanged, s, [run = onChange.bind(m_form)](int) { run(); });
    return s;
}

UpDown* Builder::upDown(const QString& name, QLineEdit* buddy, int minimum, int maximum, Twips at, int step)
{
    return place(new UpDown(buddy, minimum, maximum, step, m_parent), name, at);
}

Shape* Builder::shape(const QString& name, Shape::Kind kind, const QColor& fill, Twips at)
{
    return place(new Shape(kind, fill, m_parent), name, at);
}

ImageList* Builder::imageList(const QString& name, std::initializer_list<std::pair<QString, Picture>> pictures)
{
    auto* list = new ImageList(m_root);
    list->setObjectName(name);
    // The pictures are never scaled, because the box is empty, and standard icons come out at 16
    // pixels.
    for (const auto& [key, image] : pictures)
        list->add(key, pixmapFor(image, QSize()));
    return list;
}

QTableView* Builder::grid(const QString& name, Twips at)
{
    auto* g = place(new QTableView(m_parent), name, at);
    // The grid selects whole rows, one at a time, is read-only, stretches its last column, and
    // sets rows 285 twips high.
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->setDefaultSectionSize(tw(285));
    return g;
}

FolderList* Builder::folderList(const QString& name, Twips at, const Handler& onChange)
{
    auto* l = place(new FolderList(m_parent), name, at);
    if (onChange)
        QObject::connect(l, &FolderList::changed, l, onChange.bind(m_form));
    return l;
}

FileList* Builder::fileList(const QString& name, const QString& pattern, Twips at, const Handler& onClick,
                            const Handler& onDblClick)
{
    auto* l = place(new FileList(pattern, m_parent), name, at);
    // A choice is a change of the selected entry: a mouse click makes the
    // clicked entry current before it selects it, so the current-row signal
    // would come while the list still tells no selected file.
    if (onClick)
        QObject::connect(l, &QListWidget::itemSelectionChanged, l, [run = onClick.bind(m_form)] { run(); });
    if (onDblClick)
        QObject::connect(l, &QListWidget::itemDoubleClicked, l, [run = onDblClick.bind(m_form)] { run(); });
    return l;
}

FormTimer* Builder::timer(const QString& name, int intervalMs, const Handler& onTick, TimerStart start, TimerShot shot)
{
    // The tick handler is bound even when unset, so the timer is then given an empty function.
    auto* t = new FormTimer(onTick.bind(m_form), m_root);
    t->setObjectName(name);
    t->setInterval(intervalMs);
    // The timer fires once only for TimerShot::Once, and starts at once only for
    // TimerStart::Running; otherwise it waits for a call to start.
    t->setSingleShot(shot == TimerShot::Once);
    if (start == TimerStart::Running)
        t->start();
    return t;
}
