#include "shell/windows/WindowInput.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

// What a window's locks keep, as a child object of the window.
class InputLockState final : public QObject {
    Q_OBJECT
public:
    explicit InputLockState(QWidget* window) : QObject(window) {}

    struct FrozenSelection {
        QPointer<QAbstractItemView> view;
        QPointer<QItemSelectionModel> model;
        QItemSelection selection;
        QPersistentModelIndex current;
        bool signalsWereBlocked = false;
    };

    int locks = 0;
    bool modalBlocked = false;
    QPointer<QWidget> focus;
    QList<FrozenSelection> frozen;
};

constexpr char kStateProperty[] = "tirkInputLock";

InputLockState* stateOf(QWidget* window, bool create)
{
    auto* state = qobject_cast<InputLockState*>(window->property(kStateProperty).value<QObject*>());
    if (!state && create) {
        state = new InputLockState(window);
        window->setProperty(kStateProperty, QVariant::fromValue<QObject*>(state));
    }
    return state;
}

void freezeSelections(QWidget* window, InputLockState& state)
{
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        QItemSelectionModel* model = view->selectionModel();
        // A grid's headers share its selection model: each model once.
        if (!model || std::any_of(state.frozen.cbegin(), state.frozen.cend(),
                                  [model](const auto& f) { return f.model == model; }))
            continue;
        state.frozen.append({view, model, model->selection(), model->currentIndex(), model->signalsBlocked()});
        model->blockSignals(true);
    }
}

void thawSelections(InputLockState& state)
{
    for (const InputLockState::FrozenSelection& f : std::as_const(state.frozen)) {
        if (!f.model)
            continue;
        // Still quiet: putting it back is no change the window hears of.
        if (f.model->selection() != f.selection)
            f.model->select(f.selection, QItemSelectionModel::ClearAndSelect);
        if (f.model->currentIndex() != QModelIndex(f.current))
            f.model->setCurrentIndex(f.current, QItemSelectionModel::NoUpdate);
        f.model->blockSignals(f.signalsWereBlocked);
        if (f.view)
            f.view->viewport()->update();
    }
    state.frozen.clear();
}

} // namespace

void lockWindowInput(QWidget* window)
{
    if (!window)
        return;
    InputLockState* state = stateOf(window, true);
    if (state->locks++ > 0)
        return;
    // Disabling takes the focus off the control that has it; it comes back there.
    state->focus = window->focusWidget();
    window->setEnabled(false);
    // Disabling reaches the windows the window owns, too: a dialog of its own
    // (the desktop's file dialog opens over the active window) is what the
    // user is to answer, so it stays usable.
    for (QObject* child : window->children())
        if (auto* owned = qobject_cast<QWidget*>(child); owned && owned->isWindow())
            owned->setEnabled(true);
}

void unlockWindowInput(QWidget* window)
{
    InputLockState* state = window ? stateOf(window, false) : nullptr;
    if (!state || state->locks == 0)
        return;
    if (--state->locks > 0)
        return;
    window->setEnabled(true);
    QWidget* focus = state->focus;
    state->focus = nullptr;
    if (focus && !window->focusWidget() && focus->window() == window && focus->isVisibleTo(window) &&
        focus->isEnabled() && focus->focusPolicy() != Qt::NoFocus)
        focus->setFocus(Qt::OtherFocusReason);
}

void setBlockedByModal(QWidget* window, bool blocked)
{
    if (!window)
        return;
    InputLockState* state = stateOf(window, blocked);
    if (!state || state->modalBlocked == blocked)
        return;
    state->modalBlocked = blocked;
    if (blocked) {
        freezeSelections(window, *state);
        lockWindowInput(window);
    } else {
        // The selections first: the focus coming back may make a row current.
        thawSelections(*state);
        unlockWindowInput(window);
    }
}

#include "WindowInput.moc"
