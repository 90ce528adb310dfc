#!/usr/bin/python3
"""What a screen reader finds in the program, read through the real
accessibility bridge (AT-SPI), in English and in Italian.

Run it through tools/screen-reader-check.sh, which gives it an X server, a
session bus and the accessibility bus. For each language it starts the
program in a fresh program folder, walks the main menu, presses "New
Project", walks the wizard, types a project name, presses "Go on" (every
press through the bridge's Press action, as a screen reader does) and walks
the configuration window of the new inputs project. It prints every control
with its role, name and actions, then what is wrong: a push button or a
control with a Press action without a name, a push button without Press, a
named picture without an action (decorative pictures stay unnamed), a
drop-down list named by one of its entries, and the captions each window
must show as push buttons, taken from the language file. Exit status 1 when
anything is wrong.

    tools/screen-reader-check.sh [build/program]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

LANGUAGES = ["English", "Italiano"]
HELP = "9011022"
# The push buttons each window must offer, by the language keys of their captions.
MAIN_MENU = ["0020001", "0020002", "0020004", "0020003", HELP]
WIZARD = ["0160005", "0160004", HELP]
CONFIGURATION = ["0040040", "0040041", "0040042", "0040043", "0040037", "0040036", "0040046", HELP]
# Where a list's or table's entries start: their items are data, not controls.
DATA_ROLES = {"list", "table", "tree table", "list box", "tree"}


def language_texts(program, language):
    texts = {}
    with open(os.path.join(program, "Language", language + ".lan"), "rb") as f:
        for raw in f.read().decode("utf-8-sig", errors="replace").splitlines():
            key, sep, text = raw.partition("=")
            if sep and key.strip().isdigit():
                texts[key.strip()] = text
    return texts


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


def press(window, name):
    node = named(window, name, ("push button", "label", "image"))
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            action.doAction(i)
            return
    raise CannotGoOn("%s '%s' cannot be pressed" % (node.getRoleName(), name))


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def walk(node, depth=0, out=None):
    """Every node under `node`, with its depth; a list's or table's entries are left out."""
    out = [] if out is None else out
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        out.append((depth, child))
        if child.getRoleName() not in DATA_ROLES:
            walk(child, depth + 1, out)
    return out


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
    """The showing window holding a control named `wanted`."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is None or not showing(window):
                continue
            for _, node in walk(window):
                if node.name == wanted and showing(node):
                    return window
        time.sleep(0.5)
    raise CannotGoOn("no window with '%s' showed" % wanted)


def report(window, label, texts, expected_keys):
    problems = []
    print("== %s: window '%s'" % (label, window.name))
    buttons = set()
    for depth, node in walk(window):
        role = node.getRoleName()
        name = node.name or ""
        actions = actions_of(node)
        hidden = "" if showing(node) else " (hidden)"
        print("%s%s '%s' actions=%s%s" % ("  " * (depth + 1), role, name, ",".join(actions), hidden))
        where = "%s: %s '%s'" % (label, role, name)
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
    for key in expected_keys:
        if texts.get(key, "") not in buttons:
            problems.append("%s: no push button '%s' (%s)" % (label, texts.get(key, ""), key))
    return problems


def run_language(build_program, language, shots):
    program = tempfile.mkdtemp(prefix="tirk-a11y-")
    problems = []
    try:
        shutil.copytree(build_program, program, dirs_exist_ok=True)
        for leftover in ("TirkSoftware.ini", "Projects"):
            path = os.path.join(program, leftover)
            if os.path.isdir(path):
                shutil.rmtree(path)
            elif os.path.exists(path):
                os.remove(path)
        with open(os.path.join(program, "TirkSoftware.ini"), "wb") as f:
            f.write(("[Config]\r\nLanguageFile=%s.lan\r\n" % language).encode())
        texts = language_texts(program, language)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        proc = subprocess.Popen([os.path.join(program, "TirkSoftware")], cwd=program, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            app = find_app()
            steps = [("main menu", MAIN_MENU), ("wizard", WIZARD), ("configuration window", CONFIGURATION)]
            for number, (label, keys) in enumerate(steps):
                window = wait_for_window(app, texts[keys[-2]])
                time.sleep(1)  # let the window finish its load
                if shots:
                    subprocess.run(["import", "-window", "root",
                                    os.path.join(shots, "%s-%d.png" % (language, number))], check=False)
                problems += report(window, "%s, %s" % (language, label), texts, keys)
                if label == "main menu":
                    press(window, texts["0020001"])
                elif label == "wizard":
                    named(window, texts["0030001"], ("text",)).queryEditableText().setTextContents("Shop")
                    press(window, texts["0160004"])
        except CannotGoOn as stop:
            problems.append("%s: the walk stops: %s" % (language, stop))
        finally:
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
    print("no problems: every control a click reaches is named and what can be pressed says so")
    return 0


if __name__ == "__main__":
    sys.exit(main())
