/*
 * Implements the custom controls that Builder places: painted shapes, spin buttons that step a
 * number held in a line edit, a drop-down list that cuts its entry to fit, keyed image lists,
 * timers whose tick can be run directly, and folder and file lists. A FolderList rebuilds all its
 * entries on each successful setPath and emits changed. A FileList lists only the folder it was
 * last given, filtered by the pattern set when it was built, and refresh re-reads that folder.
 */
#include "shell/windows/Controls.h"
#include "shell/windows/Accessibility.h"
#include "shell/FileLookup.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/ShownText.h"
#include "shell/windows/ShownName.h"

#include <QAccessible>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

// ---- Shape

Shape::Shape(Kind kind, const QColor& fill, QWidget* parent) : QWidget(parent), m_kind(kind), m_fill(fill)
{
    // Mouse events go to whatever lies beneath the shape, so a shape drawn over a clickable
    // control does not swallow its clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::setFillColor(const QColor& fill)
{
    m_fill = fill;
    update();
}

void Shape::setBorderColor(const QColor& border)
{
    m_border = border;
    update();
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(m_fill);
    // A border is a one-pixel line centred half a pixel in from the edge. A
    // shape without one fills to its edges: filled half a pixel in, its edge
    // rows would come out half blended into what lies behind (a pale seam
    // along a band that meets other controls of its own colour).
    const bool bordered = m_border.alpha() > 0;
    p.setPen(bordered ? QPen(m_border, 1) : QPen(Qt::NoPen));
    QRectF box = bordered ? QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5) : QRectF(rect());
    // A square or circle keeps to a centred square of the box's shorter side: a 100x40 box gives a
    // 40x40 square running from x 30 to 70.
    if (m_kind == Kind::Square || m_kind == Kind::Circle) {
        const qreal side = std::min(box.width(), box.height());
        box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    }
    switch (m_kind) {
    case Kind::Rectangle:
    case Kind::Square: p.drawRect(box); break;
    case Kind::Oval:
    case Kind::Circle: p.drawEllipse(box); break;
    case Kind::RoundedRectangle: p.drawRoundedRect(box, 6, 6); break;
    }
}

// ---- UpDown

UpDown::UpDown(QLineEdit* buddy, int minimum, int maximum, int step, QWidget* parent)
    : QWidget(parent), m_buddy(buddy), m_min(minimum), m_max(maximum), m_step(step)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The up arrow is built first, so it sits above the down arrow and each takes half the height.
    for (const bool up : {true, false}) {
        auto* arrow = new QToolButton(this);
        arrow->setObjectName(up ? QStringLiteral("up") : QStringLiteral("down"));
        arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        // Holding an arrow repeats its click, stepping again and again.
        arrow->setAutoRepeat(true);
        // The arrows never take the focus, so typing stays in the buddy.
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(arrow);
        connect(arrow, &QToolButton::clicked, this, [this, up] { up ? stepUp() : stepDown(); });
        (up ? m_up : m_down) = arrow;
    }
    // Up and Down keys pressed in the buddy reach eventFilter below.
    if (m_buddy)
        m_buddy->installEventFilter(this);
}

void UpDown::nameAfterValue()
{
    // The spin buttons take the name a screen reader gives the buddy, or an empty name when there
    // is no buddy or no interface.
    QAccessibleInterface* value = m_buddy ? QAccessible::queryAccessibleInterface(m_buddy) : nullptr;
    const QString name = value ? value->text(QAccessible::Name).trimmed() : QString();
    setAccessibleName(name);
    for (QToolButton* arrow : {m_up, m_down}) {
        // Each arrow's tool tip and accessible name come from the language texts, with the buddy's
        // name filled in.
        const QString words = LeggiStringaLingua(arrow == m_up ? "9011045" : "9011046", {name});
        arrow->setToolTip(words);
        arrow->setAccessibleName(words);
    }
}

void UpDown::stepBy(int delta)
{
    // With no buddy, or while disabled, a step changes nothing.
    if (!m_buddy || !isEnabled())
        return;
    bool ok = false;
    const int value = m_buddy->text().trimmed().toInt(&ok);
    // Text that is not a number restarts at the minimum. Otherwise the result is clamped: "7"
    // stepped by 5 within 0..10 gives 10.
    const int next = ok ? std::clamp(value + delta, m_min, m_max) : m_min;
    m_buddy->setText(QString::number(next));
}

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    // The arrow key is consumed, so the buddy's cursor does not move as well.
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            key == Qt::Key_Up ? stepUp() : stepDown();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- DropDownList

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) { installAccessibleControls(); }

void DropDownList::paintEvent(QPaintEvent*)
{
    // QComboBox's own painting, with the entry cut to the room it has.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect room = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The icon's width plus a 4-pixel gap comes off the room: a 120-pixel field with a 16-pixel
    // icon leaves 100 pixels for the text.
    const int iconRoom = option.currentIcon.isNull() ? 0 : option.iconSize.width() + 4;
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, room.width() - iconRoom);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

// ---- ImageList

void ImageList::show(QLabel* target, const QString& key) const
{
    if (!target)
        return;
    target->setPixmap(m_pictures.value(key));
    target->setProperty("imageKey", key);
}

// ---- FormTimer

FormTimer::FormTimer(std::function<void()> action, QObject* parent) : QTimer(parent), m_action(std::move(action))
{
    // Each timeout runs the action, if one was given.
    connect(this, &QTimer::timeout, this, [this] {
        if (m_action)
            m_action();
    });
}

void FormTimer::tick()
{
    // Runs a tick at once without waiting for the interval. A single-shot timer is stopped first,
    // so its pending shot does not run the action a second time.
    if (isSingleShot())
        stop();
    if (m_action)
        m_action();
}

// ---- lists of names

namespace {

// An entry as wide as the list, whatever its text: the view then cuts a
// longer text with an ellipsis.
class WidthOfTheList final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A width of 1 means no entry asks for more than the list's width, so no horizontal
        // scrolling is needed. The view then elides long texts instead.
        size.setWidth(1);
        return size;
    }
};

} // namespace

void fitEntriesToWidth(QListWidget* list)
{
    // The delegate is parented to the list, so it is deleted with it.
    list->setItemDelegate(new WidthOfTheList(list));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideRight);
}

// ---- FolderList

namespace {
constexpr int kPathRole = Qt::UserRole;
} // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    fitEntriesToWidth(this);
    connect(this, &QListWidget::itemDoubleClicked, this, &FolderList::openEntry);
}

bool FolderList::setPath(const QString& folder)
{
    const QFileInfo info(withoutTrailingSeparator(folder.trimmed()));
    // An empty or non-folder path returns false and leaves the list and m_path unchanged.
    if (folder.trimmed().isEmpty() || !info.isDir())
        return false;
    m_path = withoutTrailingSeparator(info.absoluteFilePath());

    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // The open folder and its parents, from the root down.
    QStringList chain;
    // cdUp fails at the root, which ends the walk: /data/music/rock gives "/", "/data",
    // "/data/music", "/data/music/rock".
    for (QDir d(m_path);; ) {
        chain.prepend(d.absolutePath());
        if (!d.cdUp())
            break;
    }
    int depth = 0;
    QListWidgetItem* current = nullptr;
    for (const QString& p : chain) {
        const QString name = p == QLatin1String("/") ? p : EstraiNomeFile(p);
        // Each level is indented two more spaces. The open folder's subfolders, added next, sit
        // one level deeper than it.
        auto* item = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setData(kPathRole, p);
        item->setToolTip(toolTipShowing(p));
        current = item;
        ++depth;
    }
    for (const QString& sub : QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + sub, this);
        // The full path is kept in kPathRole, so opening the entry needs only the item.
        item->setData(kPathRole, AggiungiBackslash(m_path) + sub);
        item->setToolTip(toolTipShowing(AggiungiBackslash(m_path) + sub));
    }
    // The current entry is the open folder, the last one in the chain.
    setCurrentItem(current);
    // Emitted on every successful change of folder, including one made by opening an entry.
    emit changed();
    return true;
}

void FolderList::openEntry(QListWidgetItem* item)
{
    if (item)
        setPath(item->data(kPathRole).toString());
}

void FolderList::keyPressEvent(QKeyEvent* e)
{
    // Enter opens the current entry, like a double-click. Every other key keeps the list's own
    // handling.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        openEntry(currentItem());
        e->accept();
        return;
    }
    QListWidget::keyPressEvent(e);
}

// ---- FileList

FileList::FileList(const QString& pattern, QWidget* parent) : QListWidget(parent), m_pattern(pattern)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    fitEntriesToWidth(this);
}

void FileList::setPath(const QString& folder)
{
    // The folder is not checked here: refresh leaves the list empty when the path is empty or not
    // a folder.
    m_path = withoutTrailingSeparator(folder);
    refresh();
}

void FileList::refresh()
{
    clear();
    if (m_path.isEmpty() || !QFileInfo(m_path).isDir())
        return;
    QStringList files;
    // Several patterns are separated by ';' (for example "*.mp3;*.wav"); empty parts are skipped.
    for (const QString& p : m_pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        files << listMatching(m_path, p.trimmed());
    // A file several patterns match is listed once.
    files.removeDuplicates();
    // Names are sorted without regard to case.
    std::sort(files.begin(), files.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    addNames(this, files);
}

QString FileList::selectedFile() const
{
    // The selected entry, not the current one: a screen reader selects an
    // entry through the entry itself and leaves the current entry as it was.
    const QList<QListWidgetItem*> picked = selectedItems();
    return picked.isEmpty() ? QString() : picked.first()->text();
}
