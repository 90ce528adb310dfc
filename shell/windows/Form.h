#pragma once
#include "shell/windows/Control.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QEventLoop;
class FormWidget;
class Builder;
class QCloseEvent;
struct OpResult;

// Twips of the window designs to pixels.
constexpr int tw(int twips) { return twips / 15; }

// One program window. The object lives for the whole process; its controls
// live from load() to unload(). Member variables of a subclass keep their
// values across an unload, as the windows rely on.
//
// A window is described, not hand-built: the subclass gives its name, its
// window number (the load then localises it, LocalizzaForm) and whether F1
// opens the help, and describes its controls in buildControls with the
// Builder (shell/windows/Builder.h), keeping a Control handle
// (shell/windows/Control.h) for each control its code reads or changes. See
// the README's "Adding a window".
class Form : public QObject {
    Q_OBJECT
public:
    enum class Help { None, F1 };
    // How an unload came about: code (unload()) or the window's close box.
    enum class UnloadMode { Code, CloseBox };

    // windowNumber 0: the load does not localise the window (splash, message window).
    explicit Form(const QString& name, int windowNumber = 0, Help help = Help::None);
    ~Form() override;

    QWidget* widget() const { return m_widget; }
    bool isLoaded() const { return m_widget != nullptr; }
    bool isVisible() const;
    bool isModalShowing() const { return m_modalLoop != nullptr; }
    int windowNumber() const { return m_windowNumber; }
    bool hasHelp() const { return m_help == Help::F1; }
    // Escape runs an action of the loaded window (Builder::escape).
    bool hasEscape() const { return static_cast<bool>(m_escape); }

    // Builds the controls, localises the window and runs the load handler;
    // nothing when loaded.
    void load();
    // Loads when needed, then shows. A modal show returns when the window is
    // hidden or unloaded.
    void show(bool modal = false);
    void hide();
    // Asks the query-unload hook, runs the unload handler, destroys the
    // controls. False when the window refused. The program's event loop ends
    // when the last loaded window unloads.
    bool unload();

    // The help of the window (F1 and its help picture): opens the help document.
    virtual void MostraHelp();

    // A control by its object name, as the window names it: for tests, which
    // drive windows by name. A window's own code uses its Control handles.
    template <typename T>
    T* control(const QString& name) const
    {
        return m_widget ? m_widget->findChild<T*>(name) : nullptr;
    }
    // Every named control, in design (creation) order.
    QList<QWidget*> controlsInOrder() const;

    static int loadedCount();
    static QList<Form*> loadedForms();

protected:
    // Describes the controls on the fresh window (b.root()).
    virtual void buildControls(Builder& b) = 0;
    virtual void onLoad() {}
    // Return false to keep the window.
    virtual bool onQueryUnload(UnloadMode) { return true; }
    virtual void onUnload() {}

    // True when `written` went well; otherwise tells the user, under the
    // window's title, the text of `failureKey` with the error number and its
    // description, and returns false: a dialog's Save then keeps the dialog.
    bool writtenOrTold(const OpResult& written, const char* failureKey) const;

private:
    friend class FormWidget;
    friend class Builder;
    void closeBox(QWidget* window, QCloseEvent* e);
    // The unload once the query let it happen.
    void doUnload();

    QString m_name;
    int m_windowNumber = 0;
    Help m_help = Help::None;
    std::function<void()> m_escape; // Escape's action (Builder::escape)
    QPointer<QWidget> m_widget;
    QEventLoop* m_modalLoop = nullptr;
    bool m_unloading = false;
    bool m_placed = false;
};
