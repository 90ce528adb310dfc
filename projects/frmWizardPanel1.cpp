#include "projects/frmWizardPanel1.h"
#include "projects/ProjectImages.h"
#include "projects/PlayerConfigHandOff.h"
#include "projects/ProjectCreation.h"
#include "projects/ProjectNameRules.h"
#include "shell/Language.h"
#include "shell/Platform.h"
#include "shell/ProgramState.h"
#include "shell/windows/ClickableLabel.h"
#include "shell/windows/Localize.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace {

QString erroreConNumero(const QString& text, const OpResult& r)
{
    return text + QLatin1Char('\n') + QStringLiteral("N\u00B0:") + QString::number(r.errorNumber) +
           QLatin1Char('\n') + r.message;
}

struct Kind {
    int index;
    const char* design;
    int tag;
    int top;
};
const Kind kKinds[] = {{1, "Inputs", 1, 780}, {2, "Scheduled", 2, 1200}, {21, "Playlist", 3, 1620}};

} // namespace

frmWizardPanel1& frmWizardPanel1::instance()
{
    static frmWizardPanel1 f;
    return f;
}

frmWizardPanel1::frmWizardPanel1() : Form(QStringLiteral("frmWizardPanel1")) {}

QRadioButton* frmWizardPanel1::option(int index) const
{
    return control<QRadioButton>(QStringLiteral("optPanel(%1)").arg(index));
}

void frmWizardPanel1::buildControls(QWidget* root)
{
    initProjectImages();
    root->setWindowTitle(QStringLiteral("Tirk Software Configuration"));
    root->setFixedSize(tw(7200), tw(5700));
    root->setStyleSheet(QStringLiteral("QWidget#frmWizardPanel1 { background: #f4f6f9; }"
                                       "QLabel#lblSelectType, QLabel#lblNomeProgetto { font-weight: 600; color: #1f2d3d; }"
                                       "QLabel#lblNota { color: #5a6b7d; }"));

    auto* heading = new QLabel(QStringLiteral("Select Type"), root);
    heading->setObjectName(QStringLiteral("lblSelectType"));
    heading->setProperty("Tag", 6);
    heading->setGeometry(tw(360), tw(300), tw(6480), tw(360));

    for (const Kind& k : kKinds) {
        auto* opt = new QRadioButton(QLatin1String(k.design), root);
        opt->setObjectName(QStringLiteral("optPanel(%1)").arg(k.index));
        opt->setProperty("Tag", k.tag);
        opt->setGeometry(tw(600), tw(k.top), tw(2400), tw(360));
        const int index = k.index;
        connect(opt, &QRadioButton::clicked, this, [this, index] { optPanel_Click(index); });
    }
    option(1)->setChecked(true);

    auto* kinds = new QComboBox(root);
    kinds->setObjectName(QStringLiteral("cmbPlaylist"));
    kinds->setGeometry(tw(3000), tw(1580), tw(3840), tw(420));
    connect(kinds, &QComboBox::currentIndexChanged, this, [this] { cmbPlaylist_Click(); });

    auto* nameHeading = new QLabel(QStringLiteral("Write Project Name"), root);
    nameHeading->setObjectName(QStringLiteral("lblNomeProgetto"));
    nameHeading->setGeometry(tw(360), tw(2400), tw(6480), tw(360));

    auto* name = new QLineEdit(root);
    name->setObjectName(QStringLiteral("txtNomeProgetto"));
    name->setMaxLength(255);
    name->setGeometry(tw(360), tw(2820), tw(6480), tw(420));
    connect(name, &QLineEdit::returnPressed, this, &frmWizardPanel1::picGoOn_Click);

    auto* note = new QLabel(QStringLiteral("Note"), root);
    note->setObjectName(QStringLiteral("lblNota"));
    note->setWordWrap(true);
    note->setGeometry(tw(360), tw(3300), tw(6480), tw(600));

    const auto button = [this, root](const char* pic, const char* lbl, const char* design, int tag,
                                     const char* image, int left, int labelLeft, Qt::Alignment align,
                                     void (frmWizardPanel1::*action)()) {
        auto* p = newPicture(root, QLatin1String(pic), QPixmap(QLatin1String(image)), QRect(left, 4440, 720, 720));
        auto* l = newCaption(root, QLatin1String(lbl), QLatin1String(design), tag, QRect(labelLeft, 4440, 2040, 720));
        l->setAlignment(align | Qt::AlignVCenter);
        connect(p, &ClickableLabel::clicked, this, action);
        connect(l, &ClickableLabel::clicked, this, action);
    };
    button("picGoBack", "lblIndietro", "back", 5, ":/projects/back.png", 360, 1140, Qt::AlignLeft,
           &frmWizardPanel1::picGoBack_Click);
    button("picGoOn", "lblOn", "on", 4, ":/projects/forward.png", 6120, 3960, Qt::AlignRight,
           &frmWizardPanel1::picGoOn_Click);

    auto* help = newHelpPicture(root, QRect(6300, 180, 720, 720));
    connect(help, &ClickableLabel::clicked, this, &frmWizardPanel1::picHelp_Click);

    root->installEventFilter(this);
}

void frmWizardPanel1::onLoad()
{
    platform().setBusyCursor(true);
    m_versoPlayerConfig = false;
    state().project.PlayerConfig = 0;
    state().project.PlayerMode = 1;
    LocalizzaForm(*this, 16);
    if (const QString caption = LeggiStringaLingua(QStringLiteral("0020000")); !caption.isEmpty())
        widget()->setWindowTitle(caption);

    auto* kinds = control<QComboBox>(QStringLiteral("cmbPlaylist"));
    kinds->clear();
    kinds->addItem(LeggiStringaLingua(QStringLiteral("0160008")), 5);
    kinds->addItem(LeggiStringaLingua(QStringLiteral("0160009")), 6);
    kinds->addItem(LeggiStringaLingua(QStringLiteral("0160010")), 7);
    kinds->setCurrentIndex(0);

    control<QLabel>(QStringLiteral("lblNomeProgetto"))->setText(LeggiStringaLingua(QStringLiteral("0030001")));
    control<QLabel>(QStringLiteral("lblNota"))
        ->setText(LeggiStringaLingua(QStringLiteral("0030002")) + elencoCaratteriVietati());
    platform().setBusyCursor(false);
    optPanel_Click(1);
}

void frmWizardPanel1::optPanel_Click(int index)
{
    if (!isLoaded())
        return;
    control<QComboBox>(QStringLiteral("cmbPlaylist"))->setEnabled(index == 21);
    AggiornaPlayerMode();
}

void frmWizardPanel1::AggiornaPlayerMode()
{
    if (option(1)->isChecked())
        state().project.PlayerMode = 1;
    else if (option(2)->isChecked())
        state().project.PlayerMode = 2;
    else if (option(21)->isChecked())
        state().project.PlayerMode =
            static_cast<int16_t>(control<QComboBox>(QStringLiteral("cmbPlaylist"))->currentData().toInt());
}

void frmWizardPanel1::cmbPlaylist_Click()
{
    // While the window loads it is not visible, so filling the list picks no kind.
    if (!isVisible())
        return;
    option(21)->setChecked(true);
    optPanel_Click(21);
}

void frmWizardPanel1::picGoOn_Click()
{
    if (!isLoaded())
        return;
    AggiornaPlayerMode();
    Clessidra clessidra;
    ProgramState::Project& s = state().project;
    const QString projectsDir = state().settings.ProjectsDir;

    QString desc = QStringLiteral("Tirk (");
    if (s.PlayerMode == 1)
        desc += option(1)->text() + QLatin1Char(')');
    else if (s.PlayerMode == 2)
        desc += option(2)->text() + QLatin1Char(')');
    else if (s.PlayerMode >= 4)
        desc += option(21)->text() + QLatin1Char(' ') +
                control<QComboBox>(QStringLiteral("cmbPlaylist"))->currentText() + QLatin1Char(')');
    s.PlayerConfigDesc = desc;

    auto* box = control<QLineEdit>(QStringLiteral("txtNomeProgetto"));
    const QString name = box->text();
    const VerificaNome check = verificaNomeProgetto(name, projectsDir);
    if (check == VerificaNome::CarattereVietato)
        return; // the note beside the box lists the characters
    if (check == VerificaNome::Vuoto) {
        clessidra.rilascia();
        platform().messageBox(LeggiStringaLingua(QStringLiteral("0030001")), LeggiStringaLingua(QStringLiteral("9011010")),
                              Platform::Icon::Information);
        box->setFocus();
        return;
    }
    s.ProjectName = name;
    s.PercorsoProgetto = percorsoNuovoProgetto(projectsDir, name);
    if (check == VerificaNome::CartellaEsistente) {
        clessidra.rilascia();
        platform().messageBox(LeggiStringaLingua(QStringLiteral("0030010")), LeggiStringaLingua(QStringLiteral("0030007")),
                              Platform::Icon::Information);
        return;
    }
    if (const OpResult made = creaCartellaProgetto(s.PercorsoProgetto); !made) {
        clessidra.rilascia();
        platform().messageBox(erroreConNumero(LeggiStringaLingua(QStringLiteral("0030005")), made),
                              LeggiStringaLingua(QStringLiteral("0030006")), Platform::Icon::Exclamation);
        return;
    }

    const EsitoCreazione filled = riempiNuovoProgetto();
    switch (filled.fallito) {
    case EsitoCreazione::Passo::Completato:
        impostaFunzionePlayerConfig(kProgettoNuovo);
        m_versoPlayerConfig = true;
        frmDaMostrare = nullptr;
        unload();
        return;
    case EsitoCreazione::Passo::ConfigCfg:
        // A disk fault rather than a damaged installation: the folder is gone
        // again and the wizard stays for another try.
        clessidra.rilascia();
        platform().messageBox(erroreConNumero(LeggiStringaLingua(QStringLiteral("0030005")), filled.dettaglio),
                              LeggiStringaLingua(QStringLiteral("0030006")), Platform::Icon::Exclamation);
        return;
    case EsitoCreazione::Passo::ConfigTxt:
    case EsitoCreazione::Passo::Database:
        clessidra.rilascia();
        platform().messageBox(LeggiStringaLingua(filled.fallito == EsitoCreazione::Passo::ConfigTxt
                                                     ? QStringLiteral("0010003")
                                                     : QStringLiteral("0010006")) +
                                  QLatin1Char('\n') + LeggiStringaLingua(QStringLiteral("0010004")) + QLatin1Char('\n') +
                                  LeggiStringaLingua(QStringLiteral("0010005")),
                              LeggiStringaLingua(QStringLiteral("0010003")), Platform::Icon::Exclamation);
        platform().endProgram(1);
    }
}

void frmWizardPanel1::picGoBack_Click()
{
    Clessidra clessidra;
    letEventsRun();
    unload();
}

void frmWizardPanel1::picHelp_Click() { MostraHelpDocumento(); }

void frmWizardPanel1::onUnload()
{
    widget()->hide();
    letEventsRun();
    if (m_versoPlayerConfig) {
        m_versoPlayerConfig = false;
        mostraPlayerConfig();
    } else if (frmDaMostrare) {
        frmDaMostrare->show();
    }
    letEventsRun();
}

bool frmWizardPanel1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        picGoBack_Click();
        return true;
    }
    return Form::eventFilter(watched, event);
}
