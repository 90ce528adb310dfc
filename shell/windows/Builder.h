#pragma once
#include "shell/windows/ClickableLabel.h"
#include "shell/windows/Controls.h"
#include "shell/windows/Form.h"

#include <QPixmap>
#include <QRect>
#include <QStyle>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSlider;
class QTableView;

// A control's place in the window design: twips from the top left of its
// container (the window, a frame or a panel), 15 twips to a pixel.
struct Twips {
    int x = 0, y = 0, w = 0, h = 0;
    QRect pixels() const { return {tw(x), tw(y), tw(w), tw(h)}; }
};

// What a control does when used: a member function of the window
// (&frmMain::picEsci_Click) or any callable.
class Handler {
public:
    Handler() = default;
    Handler(std::nullptr_t) {}
    template <class F, std::enable_if_t<std::is_invocable_v<F&> && !std::is_member_function_pointer_v<F>, int> = 0>
    Handler(F f) : m_call([f = std::move(f)](Form*) mutable { f(); })
    {
    }
    template <class W, std::enable_if_t<std::is_base_of_v<Form, W>, int> = 0>
    Handler(void (W::*member)()) : m_call([member](Form* form) { (static_cast<W*>(form)->*member)(); })
    {
    }
    explicit operator bool() const { return static_cast<bool>(m_call); }
    std::function<void()> bind(Form& form) const;

private:
    std::function<void(Form*)> m_call;
};

// The same for a control array's element: the handler gets the element's index.
class IndexHandler {
public:
    IndexHandler() = default;
    IndexHandler(std::nullptr_t) {}
    template <class F, std::enable_if_t<std::is_invocable_v<F&, int> && !std::is_member_function_pointer_v<F>, int> = 0>
    IndexHandler(F f) : m_call([f = std::move(f)](Form*, int i) mutable { f(i); })
    {
    }
    template <class W, std::enable_if_t<std::is_base_of_v<Form, W>, int> = 0>
    IndexHandler(void (W::*member)(int)) : m_call([member](Form* form, int i) { (static_cast<W*>(form)->*member)(i); })
    {
    }
    explicit operator bool() const { return static_cast<bool>(m_call); }
    std::function<void()> bind(Form& form, int index) const;

private:
    std::function<void(Form*, int)> m_call;
};

// A picture: a Qt resource path (":/images/new.png"), one of the style's
// standard pictures, or a pixmap made by the window.
struct Picture {
    Picture() = default;
    Picture(const char* resource) : resource(QString::fromUtf8(resource)) {}
    Picture(const QString& resource) : resource(resource) {}
    Picture(QLatin1String resource) : resource(resource) {}
    Picture(QStyle::StandardPixmap standard) : standard(standard), isStandard(true) {}
    Picture(const QPixmap& pixmap) : pixmap(pixmap) {}
    QString resource;
    QStyle::StandardPixmap standard = QStyle::SP_CustomBase;
    bool isStandard = false;
    QPixmap pixmap;
};

// A picture button: its caption label, which is the button, and the
// picture inside it. A click on either runs the button.
struct PictureButton {
    ClickableLabel* picture = nullptr;
    ClickableLabel* caption = nullptr;
    // Shows or hides both.
    void setVisible(bool visible) const;
};

// Describes a window's controls, one line each. Every builder takes the
// control's name as the design names it (an array element is named
// "optPanel(21)"), its design text and Tag where it has them (a Tag of 0 is
// none; the load localises every "lbl", "cmd", "opt" and "fra" control with a
// Tag), its place in twips and its handler. The returned control is owned by
// the window and lives until it unloads.
//
// Handlers are connected to what the designs' events mean: a click on a
// picture, label, option or check box; a change of a list's, drop-down list's
// or slider's value (from code too); a folder list opening another folder; a
// timer's tick. Setting an option or check box from code does not click it:
// call setCheckedAndClick, as the designs' code expects.
class Builder {
public:
    Builder(Form& form, QWidget* root, QWidget* parent = nullptr);

    QWidget* root() const { return m_root; }
    // The container the next controls go into.
    QWidget* parent() const { return m_parent; }
    // A builder placing controls inside a frame or panel (twips relative to it).
    Builder in(QWidget* container) const { return Builder(m_form, m_root, container); }

    // The window's design caption (the title when no language text replaces
    // it) and its inner size.
    void window(const QString& caption, int widthTwips, int heightTwips);
    // Escape in the window runs this (the window's Cancel or Back).
    void escape(const Handler& action);

    // A label; ClickableLabel so a window can give it click or double-click handlers.
    ClickableLabel* label(const QString& name, const QString& design, int tag, Twips at);
    // A picture; with a handler it is a button (Tab reaches it, Enter and Space press it).
    ClickableLabel* picture(const QString& name, const Picture& image, Twips at, const Handler& onClick = {});
    enum class Side { PictureLeft, PictureRight };
    // A picture and its caption in one box `at`: the picture a square of the
    // box's height at one end, the caption beside it; both run `onClick`.
    // The caption is the button: it spans the box, holds the picture, takes
    // the keyboard focus and is the one control a screen reader finds, named
    // by its text (the picture is the button when there is no caption name).
    PictureButton pictureButton(const QString& pictureName, const QString& captionName, const QString& design, int tag,
                                const Picture& image, Twips at, const Handler& onClick, Side side = Side::PictureLeft);
    // The window's help picture picHelp: runs the window's MostraHelp.
    ClickableLabel* helpPicture(Twips at);
    // `caption` names `control` for screen readers and testing tools (a list
    // under its heading, a box beside its caption): the load gives the control
    // the caption's text, localised, as its accessible name; a picture also
    // as its tool tip.
    void nameBy(QWidget* control, QLabel* caption);

    QLineEdit* textBox(const QString& name, Twips at, int tag = 0);
    // A drop-down list (no typing); onClick runs when the selection changes.
    QComboBox* dropDownList(const QString& name, Twips at, const Handler& onClick = {});
    // onClick runs when the current entry changes, onDblClick on a double-click.
    QListWidget* listBox(const QString& name, Twips at, const Handler& onClick = {}, const Handler& onDblClick = {});
    QRadioButton* option(const QString& name, const QString& design, int tag, Twips at, const Handler& onClick = {});
    QRadioButton* option(const QString& arrayName, int index, const QString& design, int tag, Twips at,
                         const IndexHandler& onClick = {});
    QCheckBox* checkBox(const QString& name, const QString& design, int tag, Twips at, const Handler& onClick = {});
    QCheckBox* checkBox(const QString& arrayName, int index, const QString& design, int tag, Twips at,
                        const IndexHandler& onClick = {});
    // A titled frame (fra) holding other controls (use in()).
    QGroupBox* frame(const QString& name, const QString& design, int tag, Twips at);
    // A plain panel (a picture box used as a container).
    QFrame* panel(const QString& name, Twips at);
    // A slider or scroll bar (sli); onChange runs at every change of its value.
    QSlider* slider(const QString& name, Qt::Orientation orientation, int minimum, int maximum, Twips at,
                    const Handler& onChange = {});
    // Spin buttons stepping the number in `buddy` within minimum..maximum.
    UpDown* upDown(const QString& name, QLineEdit* buddy, int minimum, int maximum, Twips at, int step = 1);
    Shape* shape(const QString& name, Shape::Kind kind, const QColor& fill, Twips at);
    // An image list: pictures by key ("PlayOn", "PlayOff"); not a visible control.
    ImageList* imageList(const QString& name, std::initializer_list<std::pair<QString, Picture>> pictures);
    // A grid (grd): a table view, whole rows selected one at a time, not
    // editable in place; the window gives it its model.
    QTableView* grid(const QString& name, Twips at);
    FolderList* folderList(const QString& name, Twips at, const Handler& onChange = {});
    FileList* fileList(const QString& name, const QString& pattern, Twips at, const Handler& onClick = {},
                       const Handler& onDblClick = {});
    enum class TimerStart { Stopped, Running };
    enum class TimerShot { Repeating, Once };
    // A timer (tmr); Running starts it with the load. Tests run its tick with fireTimer.
    FormTimer* timer(const QString& name, int intervalMs, const Handler& onTick, TimerStart start = TimerStart::Stopped,
                     TimerShot shot = TimerShot::Repeating);

    // The picture scaled down (never up) to fit `box` in pixels.
    static QPixmap pixmapFor(const Picture& image, QSize box);

private:
    template <typename W>
    W* place(W* w, const QString& name, Twips at, int tag = 0);
    // An option or check box; an array element (index >= 0) carries its index.
    template <typename B>
    B* checkable(const QString& name, const QString& design, int tag, Twips at, std::function<void()> onClick,
                 int index = -1);

    Form& m_form;
    QWidget* m_root;
    QWidget* m_parent;
};

// The words for a control whose picture says what it does (a picture
// button, an arrow): its tool tip and its accessible name, in the language
// in use.
void describe(QWidget* control, const QString& words);

// Gives every control named by a caption (Builder::nameBy) the caption's
// text as its accessible name; the load runs it once the window is localised.
void nameControlsByCaptions(QWidget* window);

// Sets an option button or check box from code and runs its click handler,
// as the designs' code relies on (a radio button is only ever set, not cleared).
void setCheckedAndClick(QAbstractButton* button, bool checked = true);

// "optPanel(21)": the name of an element of a control array.
QString arrayElementName(const QString& arrayName, int index);
