#pragma once
#include <QPointer>

#include <map>

class QObject;

// True while `control` belongs to a loaded window: false once its window has
// unloaded, although Qt deletes the unloaded controls only later, and while
// its window's controls are being destroyed.
bool isLoadedControl(const QObject* control);

// A window's typed handle on one of its controls, named as the control and
// assigned from the control's builder line:
//
//     Control<QLineEdit> txtNome;                                 // in the window's header
//     txtNome = b.textBox(QStringLiteral("txtNome"), {...});      // in buildControls
//     txtNome->setText(...);                                      // in its handlers
//
// so a renamed or removed control fails to compile rather than on the first
// path that looks it up. It reads as null before the first load and from the
// window's unload on, as a lookup by name did; the next load assigns it anew.
// It reads as null too while its control is being destroyed: by then the
// object is no longer a T, and treating it as one is undefined.
template <class T>
class Control {
public:
    Control() = default;
    Control(T* control) : m_control(control) {}
    Control& operator=(T* control)
    {
        m_control = control;
        return *this;
    }

    T* get() const
    {
        QObject* control = m_control.data();
        // dynamic_cast, not a plain downcast: a control in its destructor has
        // already lost the type it was built as.
        return control && isLoadedControl(control) ? dynamic_cast<T*>(control) : nullptr;
    }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

private:
    QPointer<QObject> m_control;
};

// The handles of a control array, by the design's indexes: `optPanel[21] =
// b.option(QStringLiteral("optPanel"), 21, ...)` in buildControls, then
// `optPanel(21)->isChecked()` as the design writes it. An index the window
// never built reads as null.
template <class T>
class ControlArray {
public:
    Control<T>& operator[](int index) { return m_elements[index]; }
    T* operator()(int index) const
    {
        const auto it = m_elements.find(index);
        return it == m_elements.end() ? nullptr : it->second.get();
    }

private:
    std::map<int, Control<T>> m_elements;
};
