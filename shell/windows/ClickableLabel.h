#pragma once
#include <QLabel>

// A label or picture that reacts to the mouse: the picture and the caption of
// a picture button, and the labels the windows give click or double-click
// handlers. One that is a button (setButton) takes the keyboard focus with
// Tab, shows a focus mark and is pressed with Enter or Space.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget* parent = nullptr);
    void click() { emit clicked(); }
    void setButton(bool button);
    bool isButton() const { return m_button; }

signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool m_button = false;
};
