#pragma once
#include <QLabel>

// A label or picture that reacts to the mouse: the picture and the caption of
// a picture button, and the labels the windows give click or double-click
// handlers. One that is a button (setButton) takes the keyboard focus with
// Tab, shows a focus mark and is pressed with Enter or Space. A screen reader
// finds a button as a push button and any label that reacts as one it can
// press (shell/windows/Accessibility.h).
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget* parent = nullptr);
    void click() { emit clicked(); }
    void setButton(bool button);
    bool isButton() const { return m_button; }
    // A click or a double-click on it does something.
    bool reactsToClicks() const;
    // What a press through the keyboard or a screen reader does: the click,
    // or the double-click of a label that only reacts to that.
    void press();

signals:
    void clicked();
    void doubleClicked();

protected:
    bool event(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool m_button = false;
};

// The name a screen reader gives `label`: the one its window gave it, else its text.
QString accessibleNameOfLabel(const QLabel* label);
