#pragma once
#include "shell/windows/Form.h"
#include "shell/windows/WindowInput.h"

#include <QPointer>
#include <QWidget>

// While it lives, `form` takes no clicks or keys and `busy` is true, so the
// window's query-unload can keep it open: a long operation (an add of many
// files, an import, a save) is never cut in half by another command. The
// operations with the progress window have it from runWithProgress (LongWork.h).
class BusyWindow {
public:
    BusyWindow(Form& form, bool& busy) : m_widget(form.widget()), m_busy(busy)
    {
        m_busy = true;
        lockWindowInput(m_widget);
    }
    ~BusyWindow()
    {
        unlockWindowInput(m_widget);
        m_busy = false;
    }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    QPointer<QWidget> m_widget;
    bool& m_busy;
};
