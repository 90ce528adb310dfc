#pragma once
#include <QPointer>

#include <map>

class QObject;

// True while `control` belongs to a loaded window: false once its window has
// unloaded, although Qt deletes the unloaded controls only later.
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
        T* control = m_control.data();
        return control && isLoadedControl(control) ? control : nullptr;
    }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

private:
    QPointer<T> m_control;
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
