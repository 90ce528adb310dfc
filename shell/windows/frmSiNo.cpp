#include "shell/windows/frmSiNo.h"
#include "shell/windows/ClickableLabel.h"
#include "shell/Language.h"
#include "shell/Platform.h"
#include "shell/ProgramState.h"

#include <QFrame>
#include <QKeyEvent>
#include <QStyle>

namespace {

constexpr int kInnerWidth = 6705;
constexpr int kInnerHeight = 2790;
constexpr int kButtonWidth = 3135;
constexpr int kButtonHeight = 675;
constexpr int kNoLeft = 0;
constexpr int kYesLeft = 3600;

const char* const kButtonStyle = "background: rgb(56, 131, 188);";

// A button is a coloured box holding a picture and a caption; the three react
// alike. The picture and caption let clicks through to the box, so one click
// gives one answer.
ClickableLabel* makeButton(QWidget* root, const char* box, const char* picture, const char* caption,
                           const QString& design, QStyle::StandardPixmap icon, int left)
{
    auto* button = new ClickableLabel(root);
    button->setObjectName(QLatin1String(box));
    button->setStyleSheet(QLatin1String(kButtonStyle));
    button->setGeometry(tw(left), 0, tw(kButtonWidth), tw(kButtonHeight));

    auto* pic = new ClickableLabel(button);
    pic->setObjectName(QLatin1String(picture));
    pic->setPixmap(root->style()->standardIcon(icon).pixmap(24, 24));
    pic->setAlignment(Qt::AlignCenter);
    pic->setGeometry(tw(240), 0, tw(600), tw(kButtonHeight));
    pic->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* label = new ClickableLabel(button);
    label->setObjectName(QLatin1String(caption));
    label->setText(design);
    label->setStyleSheet(QStringLiteral("color: white; font-weight: 600;"));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(tw(840), 0, tw(kButtonWidth - 1080), tw(kButtonHeight));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return button;
}

} // namespace

frmSiNo& frmSiNo::instance()
{
    static frmSiNo f;
    return f;
}

QColor frmSiNo::coloreDaValore(int valore)
{
    return QColor(valore & 0xFF, (valore >> 8) & 0xFF, (valore >> 16) & 0xFF);
}

void frmSiNo::buildControls(QWidget* root)
{
    root->setWindowTitle(QStringLiteral("Question"));
    root->setFixedSize(tw(kInnerWidth), tw(kInnerHeight));
    root->setAutoFillBackground(true);

    auto* band = new QFrame(root);
    band->setObjectName(QStringLiteral("shaRettangoloBasso"));
    band->setStyleSheet(QLatin1String(kButtonStyle));
    band->resize(root->width(), tw(kButtonHeight + 20));

    auto* nota = new QLabel(QStringLiteral("Nota"), root);
    nota->setObjectName(QStringLiteral("lblNota"));
    nota->setGeometry(tw(180), tw(180), tw(6315), tw(1755));
    nota->setWordWrap(true);
    nota->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = nota->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    nota->setFont(font);

    ClickableLabel* no = makeButton(root, "cmdNo", "picCancel", "lblNo", QStringLiteral("N"),
                                    QStyle::SP_DialogCancelButton, kNoLeft);
    ClickableLabel* si = makeButton(root, "cmdSi", "picSi", "lblYes", QStringLiteral("Y"),
                                    QStyle::SP_DialogApplyButton, kYesLeft);
    for (const char* name : {"cmdSi", "picSi", "lblYes"})
        connect(root->findChild<ClickableLabel*>(QLatin1String(name)), &ClickableLabel::clicked, this,
                &frmSiNo::cmdSi_Click);
    for (const char* name : {"cmdNo", "picCancel", "lblNo"})
        connect(root->findChild<ClickableLabel*>(QLatin1String(name)), &ClickableLabel::clicked, this,
                &frmSiNo::cmdNo_Click);
    Q_UNUSED(no);
    Q_UNUSED(si);

    ImpostaColoreNota(coloreDesign());
    dispondiPulsanti();
    root->installEventFilter(this);
}

// Buttons sit on the bottom edge; the band lies 20 twips below it.
void frmSiNo::dispondiPulsanti()
{
    QWidget* root = widget();
    auto* si = control<QWidget>(QStringLiteral("cmdSi"));
    auto* no = control<QWidget>(QStringLiteral("cmdNo"));
    auto* band = control<QWidget>(QStringLiteral("shaRettangoloBasso"));
    const int top = root->height() - si->height();
    si->move(si->x(), top);
    no->move(no->x(), top);
    band->move(0, root->height() - band->height() + tw(20));
    band->lower();
}

void frmSiNo::onLoad()
{
    platform().setBusyCursor(true);
    control<QLabel>(QStringLiteral("lblYes"))->setText(LeggiStringaLingua(QStringLiteral("0050022")));
    control<QLabel>(QStringLiteral("lblNo"))->setText(LeggiStringaLingua(QStringLiteral("0050021")));
    platform().setBusyCursor(false);
}

void frmSiNo::MostraSoloOk(const QString& TestoOK)
{
    load();
    control<QWidget>(QStringLiteral("cmdNo"))->hide();
    control<QLabel>(QStringLiteral("lblYes"))->setText(TestoOK);
    auto* si = control<QWidget>(QStringLiteral("cmdSi"));
    si->move((widget()->width() - si->width()) / 2, si->y());
}

void frmSiNo::ImpostaNota(const QString& testo)
{
    load();
    control<QLabel>(QStringLiteral("lblNota"))->setText(testo);
    letEventsRun();
}

void frmSiNo::ImpostaColoreNota(const QColor& colore)
{
    load();
    auto* nota = control<QLabel>(QStringLiteral("lblNota"));
    QPalette p = nota->palette();
    p.setColor(QPalette::WindowText, colore);
    nota->setPalette(p);
}

QColor frmSiNo::coloreNota() const
{
    auto* nota = control<QLabel>(QStringLiteral("lblNota"));
    return nota ? nota->palette().color(QPalette::WindowText) : QColor();
}

void frmSiNo::cmdSi_Click()
{
    if (!isLoaded())
        return;
    state().answers.RispostaSiNo = 1;
    unload();
}

void frmSiNo::cmdNo_Click()
{
    if (!isLoaded())
        return;
    state().answers.RispostaSiNo = 2;
    unload();
}

// Enter is swallowed; it answers only a notice, whose single button is the Yes button.
bool frmSiNo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == widget()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            auto* no = control<QWidget>(QStringLiteral("cmdNo"));
            if (no && !no->isVisibleTo(widget()))
                cmdSi_Click();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}
