#!/usr/bin/python3
"""What a screen reader finds in the program, read through the real
accessibility bridge (AT-SPI), in English and in Italian.

Run it through tools/screen-reader-check.sh, which gives it an X server, a
session bus and the accessibility bus. For each language it starts the
program in a fresh program folder and walks it as a screen reader user
would, every press through the bridge's Press action:

  - the main menu; "New Project"; the wizard; a name; "Go on";
  - the configuration window of the new inputs project; its fade times and
    levels dialog ("Configure", then "Cancel"); its "Exit", whose question
    it reads, then "Yes" back to the main menu; while the dialog and the
    question stand over the window, its "Exit" and "Save" are pressed and
    must do nothing;
  - a new daily-schedule project, whose configuration window must not
    announce the MP3 chooser lying under its player panel, and its schedule
    editor, with a segment added ("Add") and two spots put in its slots from
    the MP3 chooser, so the slot rows show their buttons; "Remove", whose
    question stands over the editor while its "Save" is pressed and must do
    nothing, "No"; "Cancel", "Exit", "Yes";
  - a new playlist project and its playlist editor, which must not announce
    its wait message lying behind its playlist.

It prints every control of each window with its role, name and actions,
then what is wrong: a push button or a control with a Press action without
a name, a push button without Press, a named picture without an action
(decorative pictures stay unnamed), a drop-down list named by one of its
entries, a window that is no frame or dialog named by its title, a control
announced that lies hidden, a press that went past a modal dialog, two pressable controls of a window that share a name within the
named groups holding them (a caption labelling its control may share the
control's name), a group (panel or filler) holding pressable controls
without a name, a question whose text is broken inside a sentence, and the
captions each window must show as push buttons, taken from the language
file. Exit status 1 when anything is wrong.

    tools/screen-reader-check.sh [build/program]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

LANGUAGES = ["English", "Italiano"]
HELP = "9011022"
# Where a list's or table's entries start: their items are data, not controls.
DATA_ROLES = {"list", "table", "tree table", "list box", "tree"}
# What a user presses or changes, whatever its actions.
PRESSABLE_ROLES = {"push button", "toggle button", "radio button", "check box", "combo box", "menu item"}
# Groups: a screen reader tells their names with the controls inside them.
GROUP_ROLES = {"panel", "filler"}
# What lies hidden where it stands: the MP3 chooser under the player panel of
# a project without inputs, the wait message behind the editor's playlist.
HIDDEN_WITHOUT_INPUTS = ["0040015", "9011040", "9011041"]
HIDDEN_IN_PLAYLIST_EDITOR = ["0050028"]
# How long the program has to act on a press (or to show that it does not).
SETTLE = 1.5


def language_texts(program, language):
    texts = {}
    with open(os.path.join(program, "Language", language + ".lan"), "rb") as f:
        for raw in f.read().decode("utf-8-sig", errors="replace").splitlines():
            key, sep, text = raw.partition("=")
            if sep and key.strip().isdigit():
                texts[key.strip()] = text
    return texts


def spoken(text):
    """A caption as the bridge names its button: without the "&" of its shortcut."""
    return text.replace("&", "")


def actions_of(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


class CannotGoOn(Exception):
    """What the walk needed to press or fill cannot be pressed or filled through the bridge."""


def named(window, name, roles):
    for _, node in walk(window):
        if node.name == name and node.getRoleName() in roles:
            return node
    raise CannotGoOn("no %s '%s' to use" % (" or ".join(roles), name))


def act(node, names):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in names:
            action.doAction(i)
            return
    raise CannotGoOn("%s '%s' has none of the actions %s" % (node.getRoleName(), node.name, ", ".join(names)))


def press(window, name):
    """Presses the push button so named, else the label or picture (a caption may share its button's name)."""
    for roles in (("push button",), ("label", "image")):
        for _, node in walk(window):
            if node.name == name and node.getRoleName() in roles and "Press" in actions_of(node):
                act(node, ("Press",))
                return
    raise CannotGoOn("nothing named '%s' can be pressed" % name)


def choose(window, name):
    """Selects a radio button as a screen reader user does."""
    act(named(window, name, ("radio button",)), ("Toggle", "Press"))


def type_into(window, name, text):
    named(window, name, ("text",)).queryEditableText().setTextContents(text)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def walk(node, depth=0, out=None):
    """Every node under `node`, with its depth; a list's or table's entries are left out,
    and so is a node that went away meanwhile (a window closing)."""
    out = [] if out is None else out
    try:
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is None:
                continue
            role = child.getRoleName()
            out.append((depth, child))
            if role not in DATA_ROLES:
                walk(child, depth + 1, out)
    except GLib.GError:
        pass
    return out


def groups_of(node, window):
    """The group nodes (panels, fillers) between `node` and its window, innermost first."""
    out = []
    parent = node.parent
    while parent is not None and parent != window:
        if parent.getRoleName() in GROUP_ROLES:
            out.append(parent)
        parent = parent.parent
    return out


def labels_a_control(node):
    try:
        relations = node.getRelationSet()
    except Exception:
        return False
    return any(r.getRelationType() == pyatspi.RELATION_LABEL_FOR for r in relations)


def find_app(timeout=30):
    deadline = time.time() + timeout
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == "TirkSoftware":
                return app
        time.sleep(0.5)
    raise RuntimeError("the program never reached the accessibility bus")


def wait_for_window(app, wanted, timeout=30):
    """The showing window holding a showing control named `wanted`."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            for i in range(app.childCount):
                window = app.getChildAtIndex(i)
                if window is None or not showing(window):
                    continue
                for _, node in walk(window):
                    if node.name == wanted and showing(node):
                        return window
        except GLib.GError:
            pass  # a window went away while it was read: read again
        time.sleep(0.5)
    raise CannotGoOn("no window with '%s' showed" % wanted)


def shown_windows(app):
    out = []
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and showing(window):
            out.append(window)
    return out


def wait_for_titled(app, title, timeout=30):
    """The showing window whose name (its title) ends with `title`."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            for window in shown_windows(app):
                if (window.name or "").endswith(title):
                    return window
        except GLib.GError:
            pass  # a window went away while it was read: read again
        time.sleep(0.5)
    raise CannotGoOn("no window '%s' showed" % title)


def blocked_check(app, label, window, names, dialog_title):
    """With a modal dialog titled `dialog_title` over `window`, presses each of
    `names` in `window` through the bridge by every action it offers: nothing
    may happen (no window opens or closes), the dialog is announced as one and
    the window's controls say they are unavailable."""
    problems = []
    dialog = wait_for_titled(app, dialog_title)
    # A dialog of ours is a dialog; a message box of the desktop may be an alert.
    if dialog.getRoleName() not in ("dialog", "alert"):
        problems.append("%s: the dialog '%s' is announced as a %s" % (label, dialog_title, dialog.getRoleName()))
    before = sorted(w.name or "" for w in shown_windows(app))
    for name in names:
        node = named(window, name, ("push button",))
        if node.getState().contains(pyatspi.STATE_ENABLED):
            problems.append("%s: '%s' says it can be used under the dialog '%s'" % (label, name, dialog_title))
        try:
            action = node.queryAction()
        except NotImplementedError:
            continue
        for i in range(action.nActions):
            action.doAction(i)
    time.sleep(SETTLE)
    after = sorted(w.name or "" for w in shown_windows(app))
    if after != before:
        problems.append("%s: pressing %s under the dialog '%s' changed the windows %s into %s"
                        % (label, names, dialog_title, before, after))
    return problems


def wait_for_control(window, wanted, timeout=10):
    deadline = time.time() + timeout
    while time.time() < deadline:
        for _, node in walk(window):
            if node.name == wanted and showing(node):
                return node
        time.sleep(0.3)
    raise CannotGoOn("no control '%s' showed" % wanted)


def report(window, label, texts, expected_keys, hidden_keys=()):
    problems = []
    print("== %s: %s '%s'" % (label, window.getRoleName(), window.name))
    if window.getRoleName() not in ("frame", "dialog"):
        problems.append("%s: the window is announced as a %s, not as a frame or a dialog" % (label, window.getRoleName()))
    if not (window.name or "").strip():
        problems.append("%s: the window has no name" % label)
    hidden_names = {spoken(texts.get(key, "")) for key in hidden_keys}
    buttons = set()
    by_name = {}
    unnamed_groups = {}
    for depth, node in walk(window):
        role = node.getRoleName()
        name = node.name or ""
        actions = actions_of(node)
        hidden = "" if showing(node) else " (hidden)"
        print("%s%s '%s' actions=%s%s" % ("  " * (depth + 1), role, name, ",".join(actions), hidden))
        where = "%s: %s '%s'" % (label, role, name)
        if name in hidden_names and showing(node):
            problems.append(where + " lies hidden but is announced")
        if role == "push button":
            buttons.add(name)
            if "Press" not in actions:
                problems.append(where + " cannot be pressed")
        if ("Press" in actions or role == "push button") and not name.strip():
            problems.append(where + " can be pressed but has no name")
        if role == "image" and name.strip() and not actions:
            problems.append(where + " is decorative but named")
        if role == "combo box":
            entries = set()
            for _, item in walk(node):
                entries.add(item.name)
                for k in range(item.childCount):
                    entry = item.getChildAtIndex(k)
                    if entry is not None:
                        entries.add(entry.name)
            if not name.strip() or name in entries:
                problems.append(where + " is not named by its caption")
        pressable = role in PRESSABLE_ROLES or "Press" in actions
        if pressable and name.strip():
            groups = groups_of(node, window)
            for group in groups:
                if not (group.name or "").strip():
                    unnamed_groups[id(group)] = group
            if not (role == "label" and labels_a_control(node)):
                heard = ": ".join([g.name or "" for g in reversed(groups)] + [name.strip()])
                by_name.setdefault(heard.casefold(), []).append(role)
    for heard, roles in sorted(by_name.items()):
        if len(roles) > 1:
            problems.append("%s: %d controls share the name '%s' (%s)" % (label, len(roles), heard, ", ".join(roles)))
    for group in unnamed_groups.values():
        problems.append("%s: a %s holding pressable controls has no name" % (label, group.getRoleName()))
    for key in expected_keys:
        if spoken(texts.get(key, "")) not in buttons:
            problems.append("%s: no push button '%s' (%s)" % (label, texts.get(key, ""), key))
    return problems


def question_problems(window, label, texts, keys):
    """The question's text is its sentences, each on a line of its own, none broken inside."""
    lines = [texts.get(k, "") for k in keys]
    for _, node in walk(window):
        if node.getRoleName() != "label":
            continue
        try:
            text = node.queryText().getText(0, -1)
        except NotImplementedError:
            text = node.name or ""
        if not text.startswith(lines[0][:12]):
            continue
        shown = text.replace("\r", "").split("\n")
        print("== %s: question %r" % (label, shown))
        return [] if shown == lines else ["%s: the question is broken inside a sentence: %r" % (label, shown)]
    return ["%s: no question '%s'" % (label, lines[0])]


class Walk:
    def __init__(self, app, language, texts, shots):
        self.app, self.language, self.texts, self.shots = app, language, texts, shots
        self.problems = []
        self.shot = 0
        self.menu_read = False

    def t(self, key, *values):
        text = self.texts.get(key, "")
        for n, value in enumerate(values, 1):
            text = text.replace("%%%d" % n, value)
        return spoken(text)

    def picture(self):
        if self.shots and shutil.which("import"):
            subprocess.run(["import", "-window", "root",
                            os.path.join(self.shots, "%s-%d.png" % (self.language, self.shot))], check=False)
            self.shot += 1

    def window(self, label, marker_key, expected_keys=(), hidden_keys=()):
        window = wait_for_window(self.app, self.t(marker_key))
        time.sleep(1)  # let the window finish its load
        self.picture()
        self.problems += report(window, "%s, %s" % (self.language, label), self.texts, expected_keys, hidden_keys)
        return window

    def blocked(self, label, window, keys, dialog_title_key):
        self.problems += blocked_check(self.app, "%s, %s" % (self.language, label), window,
                                       [self.t(k) for k in keys], self.t(dialog_title_key))

    def leave_project(self, window, press_under_question=False):
        """Exit, read its question, Yes: back to the main menu."""
        press(window, self.t("0040046"))
        question = wait_for_window(self.app, self.t("9011024"))
        time.sleep(0.5)
        self.picture()
        self.problems += question_problems(question, "%s, leave question" % self.language, self.texts,
                                           ["0040017", "0040018", "0040019", "0040020"])
        if press_under_question:
            self.blocked("configuration window under its leave question", window, ["0040042", "0040046"], "0040021")
        press(question, self.t("9011024"))
        time.sleep(SETTLE)  # the window goes before the main menu is looked for

    def new_project(self, kind_key, name):
        """The main menu's New Project, the wizard's kind and name, Go on; the two windows are read the first time."""
        first = not self.menu_read
        self.menu_read = True
        if first:
            menu = self.window("main menu", "0020001", ["0020001", "0020002", "0020004", "0020003", HELP])
        else:
            menu = wait_for_window(self.app, self.t("0020001"))
        press(menu, self.t("0020001"))
        if first:
            wizard = self.window("wizard", "0160004", ["0160005", "0160004", HELP])
        else:
            wizard = wait_for_window(self.app, self.t("0160004"))
        choose(wizard, self.t(kind_key))
        type_into(wizard, self.t("0030001"), name)
        press(wizard, self.t("0160004"))

    def run(self):
        # An inputs project: the configuration window and its fade dialog.
        self.new_project("0160001", "Shop")
        config = self.window("configuration window", "0040040",
                             ["0040040", "0040041", "0040042", "0040043", "0040037", "0040036", "0040046", HELP])
        press(config, self.t("0040040"))
        fade = self.window("fade dialog", "0170001", ["0170012", "0170013"])
        self.blocked("configuration window under its fade dialog", config, ["0040046", "0040042"], "0170000")
        press(fade, self.t("0170012"))
        config = wait_for_window(self.app, self.t("0040040"))
        # IN1 ticked as a screen reader ticks it: the window hears of it and
        # shows the combination's card name, as at a click.
        act(named(config, "IN1", ("check box",)), ("Toggle", "Press"))
        time.sleep(SETTLE)
        if not any(node.getRoleName() == "label" and node.name.endswith(" 1.mp3") for _, node in walk(config)):
            self.problems.append("%s, configuration window: IN1 ticked through the bridge shows no combination" %
                                 self.language)
        act(named(config, "IN1", ("check box",)), ("Toggle", "Press"))
        time.sleep(SETTLE)
        self.leave_project(config, press_under_question=True)

        # A daily schedule: its editor with a segment and two spots.
        self.new_project("0160002", "Spots")
        config = self.window("schedule project's configuration window", "0040039",
                             ["0040039", "0040042", "0040043", "0040037", "0040036", "0040046", HELP],
                             HIDDEN_WITHOUT_INPUTS)
        press(config, self.t("0040039"))
        editor = wait_for_window(self.app, self.t("0140011"))
        time.sleep(1)
        press(editor, self.t("0140027"))
        # The chooser's file, chosen as a screen reader user selects a list entry.
        files = named(editor, self.t("9011044"), ("list",))
        if files.childCount < 1:
            raise CannotGoOn("the MP3 chooser lists no file")
        act(files.getChildAtIndex(0), ("Toggle", "Press"))
        for slot in ("1", "2"):
            add = wait_for_control(editor, self.t("0140055", slot))
            time.sleep(1.5)  # the chooser judges the file a second after the choice
            act(add, ("Press",))
            wait_for_control(editor, self.t("0140057", slot))
        editor = self.window("schedule editor", "0140011", ["0140009", "0140011", "0140010", HELP])
        # Its Save under the question of Remove neither saves nor closes it.
        press(editor, self.t("0140028"))
        question = wait_for_titled(self.app, self.t("0140018"))
        self.blocked("schedule editor under its Remove question", editor, ["0140009"], "0140018")
        press(question, self.t("0050021"))
        time.sleep(SETTLE)
        press(editor, self.t("0140010"))
        config = wait_for_window(self.app, self.t("0040039"))
        self.leave_project(config)

        # Playlists: the editor.
        self.new_project("0160003", "Lists")
        config = self.window("playlist project's configuration window", "0040038",
                             ["0040038", "0040042", "0040043", "0040037", "0040036", "0040046", HELP],
                             HIDDEN_WITHOUT_INPUTS)
        press(config, self.t("0040038"))
        self.window("playlist editor", "0050008", ["0050009", "0050008", "0050007", "0050029"],
                    HIDDEN_IN_PLAYLIST_EDITOR)


def run_language(build_program, language, shots):
    program = tempfile.mkdtemp(prefix="tirk-a11y-")
    problems = []
    try:
        shutil.copytree(build_program, program, dirs_exist_ok=True)
        for leftover in ("TirkSoftware.ini", "Projects", "Music"):
            path = os.path.join(program, leftover)
            if os.path.isdir(path):
                shutil.rmtree(path)
            elif os.path.exists(path):
                os.remove(path)
        # The MP3 chooser starts in a folder holding one file the player accepts.
        music = os.path.join(program, "Music")
        os.makedirs(music)
        shutil.copy(os.path.join(program, "Analyzer.mp3"), os.path.join(music, "spot.mp3"))
        with open(os.path.join(program, "TirkSoftware.ini"), "wb") as f:
            f.write(("[Config]\r\nLanguageFile=%s.lan\r\n[Path]\r\nLastMp3Dir=%s\r\n" % (language, music)).encode())
        texts = language_texts(program, language)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        proc = subprocess.Popen([os.path.join(program, "TirkSoftware")], cwd=program, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        walker = None
        try:
            walker = Walk(find_app(), language, texts, shots)
            walker.run()
        except CannotGoOn as stop:
            problems.append("%s: the walk stops: %s" % (language, stop))
        finally:
            if walker:
                problems = walker.problems + problems
            proc.kill()
            proc.wait()
    finally:
        shutil.rmtree(program, ignore_errors=True)
    return problems


def main():
    build_program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/program")
    shots = os.environ.get("TIRK_A11Y_SHOTS")
    problems = []
    for language in LANGUAGES:
        problems += run_language(build_program, language, shots)
    print()
    if problems:
        print("PROBLEMS:")
        for p in problems:
            print("  " + p)
        return 1
    print("no problems: every window is a frame or a dialog named by its title, every control a click reaches "
          "is named, once, and what can be pressed says so, nothing hidden is announced and no press goes past "
          "a modal dialog")
    return 0


if __name__ == "__main__":
    sys.exit(main())
