#pragma once
#include <QColor>
#include <QComboBox>
#include <QListWidget>
#include <QMap>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

// The control kinds of the window designs that Qt has no single class for.
// The Builder (shell/windows/Builder.h) makes them; windows and tests use
// them through these classes.

// A shape (sha): a filled rectangle, square, circle or oval with no action,
// such as the round lamps of the logic inputs.
class Shape final : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Rectangle, Square, Oval, Circle, RoundedRectangle };
    Shape(Kind kind, const QColor& fill, QWidget* parent = nullptr);
    Kind kind() const { return m_kind; }
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor& fill);
    QColor borderColor() const { return m_border; }
    void setBorderColor(const QColor& border);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Kind m_kind;
    QColor m_fill;
    QColor m_border = Qt::black;
};

// Spin buttons (u_d) bound to a text box: the arrows (and the Up and Down
// keys in the box) step the number the box holds, within its range. The box
// stays the value the window reads; a step sets its text, which runs its
// change handler. A text that is no number steps from the minimum.
class UpDown final : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit* buddy, int minimum, int maximum, int step, QWidget* parent = nullptr);
    void stepUp() { stepBy(m_step); }
    void stepDown() { stepBy(-m_step); }
    // Names the pair and its arrows after the value they change (the text
    // box's name, in the language in use): a window with several pairs would
    // otherwise offer a screen reader several "Increase" alike. The load runs
    // it once the window's controls are named.
    void nameAfterValue();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stepBy(int delta);

    QLineEdit* m_buddy;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    int m_min, m_max, m_step;
};

// A drop-down list (cmb): an entry wider than the list ends in an ellipsis
// where the list shows it (the entry whole in the list's tool tip, ShownName.h).
// A screen reader names it by its caption (shell/windows/Accessibility.h).
class DropDownList final : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
};

// An image list (imgList): pictures by key, such as "PlayOn" and "PlayOff".
// show() puts one on a label and names it in the label's "imageKey"
// property, so a test can tell which picture a button shows.
class ImageList final : public QObject {
    Q_OBJECT
public:
    explicit ImageList(QObject* parent = nullptr) : QObject(parent) {}
    void add(const QString& key, const QPixmap& picture) { m_pictures.insert(key, picture); }
    QPixmap picture(const QString& key) const { return m_pictures.value(key); }
    void show(QLabel* target, const QString& key) const;

private:
    QMap<QString, QPixmap> m_pictures;
};

// A timer (tmr) whose tick a test can run at once (tests/support's
// fireTimer): tick() does what the timer's timeout does, stopping a one-shot
// timer first, so no test waits on a clock.
class FormTimer final : public QTimer {
    Q_OBJECT
public:
    FormTimer(std::function<void()> action, QObject* parent);
    void tick();

private:
    std::function<void()> m_action;
};

// Makes `list` show each entry in its width, an entry wider than that
// ending in an ellipsis (the entry whole in its tool tip), instead of
// letting the entries run on behind a horizontal scroll bar.
void fitEntriesToWidth(QListWidget* list);

// A folder list (Dir...): the open folder, its parents above it and its
// sub-folders below, as the designs' directory list shows them. Its path is
// the open folder, not the entry merely highlighted; a double-click or Enter
// on an entry opens it. Opening a folder emits changed() (the Change event).
class FolderList final : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);
    QString path() const { return m_path; }
    // Opens the folder (refreshing the list when it is the same one); false
    // when it is no folder, which leaves the list as it was.
    bool setPath(const QString& folder);

signals:
    void changed();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void openEntry(QListWidgetItem* item);

    QString m_path;
};

// A file list (fil...): the files of one folder matching its patterns
// ("*.mp3", or several joined by ";") without regard to letter case, sorted
// by name, at most one selected.
class FileList final : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(const QString& pattern, QWidget* parent = nullptr);
    QString path() const { return m_path; }
    void setPath(const QString& folder);
    // Lists the folder again.
    void refresh();
    // The selected entry's file name; "" when none.
    QString selectedFile() const;

private:
    QString m_path;
    QString m_pattern;
};
