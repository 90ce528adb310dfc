#pragma once
#include <QLabel>

// The picture and the caption of a picture button: both are clickable and do
// the same thing.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget* parent = nullptr);
    void click() { emit clicked(); }

signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// Builders for the picture buttons of the windows; rectangles are in twips.
// A picture centred in its box.
ClickableLabel* newPicture(QWidget* root, const QString& name, const QPixmap& pixmap, const QRect& twips);
// A caption with its Tag, localised by LocalizzaForm.
ClickableLabel* newCaption(QWidget* root, const QString& name, const QString& design, int tag, const QRect& twips);
// The window's help picture (picHelp), scaled into its box.
ClickableLabel* newHelpPicture(QWidget* root, const QRect& twips);
