#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QEventLoop;
class FormWidget;

// Twips of the window designs to pixels.
constexpr int tw(int twips) { return twips / 15; }

// One program window. The object lives for the whole process; its controls
// live from load() to unload(). Member variables of a subclass keep their
// values across an unload, as the windows rely on.
class Form : public QObject {
    Q_OBJECT
public:
    explicit Form(const QString& name);
    ~Form() override;

    QWidget* widget() const { return m_widget; }
    bool isLoaded() const { return m_widget != nullptr; }
    bool isVisible() const;
    bool isModalShowing() const { return m_modalLoop != nullptr; }

    // Builds the controls and runs the load handler; nothing when loaded.
    void load();
    // Loads when needed, then shows. A modal show returns when the window is
    // hidden or unloaded.
    void show(bool modal = false);
    void hide();
    // Asks the query-unload hook, runs the unload handler, destroys the
    // controls. False when the window refused. The program's event loop ends
    // when the last loaded window unloads.
    bool unload();

    // A control by its object name, as the window names it.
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
    // Creates the controls on the fresh root widget.
    virtual void buildControls(QWidget* root) = 0;
    virtual void onLoad() {}
    // Return false to keep the window (close box, unload by code).
    virtual bool onQueryUnload() { return true; }
    virtual void onUnload() {}
    // F1: windows with help override both.
    virtual bool hasHelp() const { return false; }
    virtual void onHelp() {}

private:
    friend class FormWidget;
    void keyF1();

    QString m_name;
    QPointer<QWidget> m_widget;
    QEventLoop* m_modalLoop = nullptr;
    bool m_unloading = false;
    bool m_placed = false;
};
