#include "shell/windows/Form.h"
#include "shell/windows/Accessibility.h"
#include "shell/windows/Builder.h"
#include "shell/windows/Localize.h"
#include "shell/windows/Style.h"
#include "shell/windows/WindowInput.h"
#include "shell/DesktopOpen.h"
#include "shell/Language.h"
#include "shell/Platform.h"
#include "shell/Result.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScreen>
#include <QSet>

namespace {
// The property that marks a window's root widget (the style sheet reads it too).
constexpr char kFormMark[] = "tirkForm";

QSet<Form*>& registry()
{
    // Never destroyed: the windows are statics too, and one made before the
    // first load is destroyed after a set made at that load would be.
    static auto* forms = new QSet<Form*>;
    return *forms;
}
} // namespace

// The root widget: routes the close box to unload(), F1 to the help and
// Escape to the window's cancel action.
class FormWidget final : public QWidget {
public:
    explicit FormWidget(Form* form) : m_form(form)
    {
        // Marked from the start: a screen reader asking about the window at
        // once finds it a window of ours (Accessibility.h).
        setProperty(kFormMark, true);
    }
    // QWidget's destructor destroys the controls next, sending them events as
    // they go (a focused one loses its focus): the window's own event filters
    // must not see controls half destroyed, so they are taken off first.
    ~FormWidget() override
    {
        if (!m_form)
            return;
        for (QObject* control : findChildren<QObject*>())
            control->removeEventFilter(m_form);
        removeEventFilter(m_form);
    }
    Form* form() const { return m_form; }

protected:
    // Qt keeps the mouse and the keys from a window a modal window stands
    // over; the window takes no screen reader's press either meanwhile.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::WindowBlocked)
            setBlockedByModal(this, true);
        else if (e->type() == QEvent::WindowUnblocked)
            setBlockedByModal(this, false);
        return QWidget::event(e);
    }
    void closeEvent(QCloseEvent* e) override { m_form->closeBox(this, e); }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F1 && m_form->hasHelp()) {
            e->accept();
            m_form->MostraHelp();
            return;
        }
        if (e->key() == Qt::Key_Escape && m_form->m_escape) {
            e->accept();
            m_form->m_escape();
            return;
        }
        QWidget::keyPressEvent(e);
    }

private:
    // The window may go first when its unloaded root still waits for deleteLater.
    QPointer<Form> m_form;
};

bool isLoadedControl(const QObject* control)
{
    const QObject* top = control;
    while (top->parent())
        top = top->parent();
    // An unloaded window's controls wait for deleteLater under a root that is
    // no longer its window's. A root that is marked as a window's but is no
    // FormWidget any more is in QWidget's destructor, destroying its controls.
    const auto* root = dynamic_cast<const FormWidget*>(top);
    if (!root)
        return !top->property(kFormMark).toBool();
    return root->form() && root->form()->widget() == root;
}

Form::Form(const QString& name, int windowNumber, Help help)
    : m_name(name), m_windowNumber(windowNumber), m_help(help)
{
    setObjectName(name);
}

Form::~Form()
{
    registry().remove(this);
    // After the application object is gone no widget may be touched.
    if (m_widget && QCoreApplication::instance())
        delete m_widget.data();
}

bool Form::isVisible() const { return m_widget && m_widget->isVisible(); }

int Form::loadedCount() { return static_cast<int>(registry().size()); }

QList<Form*> Form::loadedForms() { return registry().values(); }

QList<QWidget*> Form::controlsInOrder() const
{
    QList<QWidget*> out;
    if (!m_widget)
        return out;
    for (QWidget* w : m_widget->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            out << w;
    return out;
}

void Form::load()
{
    if (m_widget)
        return;
    installApplicationStyle();
    installAccessibleControls();
    BusyCursor busyCursor;
    auto* w = new FormWidget(this);
    w->setObjectName(m_name);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setAttribute(Qt::WA_StyledBackground, true);
    w->setProperty(kFormMark, true);
    m_widget = w;
    registry().insert(this);
    m_escape = nullptr;
    Builder builder(*this, w);
    buildControls(builder);
    if (m_windowNumber > 0)
        LocalizzaForm(*this, m_windowNumber);
    nameControlsByCaptions(w);
    onLoad();
}

void Form::show(bool modal)
{
    load();
    if (!m_widget)
        return;
    if (!m_placed) {
        // Windows open in the middle of the screen the first time they are shown.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = m_widget->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            m_widget->move(frame.topLeft());
        }
        m_placed = true;
    }
    if (!modal) {
        m_widget->show();
        m_widget->raise();
        return;
    }
    m_widget->setWindowModality(Qt::ApplicationModal);
    m_widget->show();
    m_widget->raise();
    QEventLoop loop;
    QEventLoop* outer = m_modalLoop;
    m_modalLoop = &loop;
    loop.exec();
    m_modalLoop = outer;
    if (m_widget)
        m_widget->setWindowModality(Qt::NonModal);
}

void Form::hide()
{
    if (m_widget)
        m_widget->hide();
    if (m_modalLoop)
        m_modalLoop->quit();
}

void Form::closeBox(QWidget* window, QCloseEvent* e)
{
    if (window != m_widget || m_unloading) {
        e->accept();
        return;
    }
    if (!onQueryUnload(UnloadMode::CloseBox)) {
        e->ignore();
        return;
    }
    doUnload();
    e->accept();
}

bool Form::unload()
{
    if (!m_widget || m_unloading)
        return true;
    if (!onQueryUnload(UnloadMode::Code))
        return false;
    doUnload();
    return true;
}

void Form::doUnload()
{
    m_unloading = true;
    onUnload();
    QWidget* w = m_widget;
    m_widget = nullptr;
    m_placed = false;
    registry().remove(this);
    if (w) {
        w->hide();
        w->deleteLater();
    }
    m_unloading = false;
    if (m_modalLoop)
        m_modalLoop->quit();
    if (registry().isEmpty())
        platform().quitEventLoop();
}

void Form::MostraHelp() { openHelpDocument(); }

bool Form::writtenOrTold(const OpResult& written, const char* failureKey) const
{
    if (written)
        return true;
    platform().messageBox(messageWithErrorNumber(LeggiStringaLingua(failureKey), written),
                          isLoaded() ? m_widget->windowTitle() : QString(), Platform::Icon::Exclamation);
    return false;
}
