// The layers include one way only:
//   - the logic library never reaches Qt Widgets or a window header, not even
//     through another header;
//   - shell/ includes no subsystem (projects/, playerconfig/, playlists/,
//     schedules/) and not app/;
//   - nothing includes app/ but main.cpp and app/ itself (tests may).
// And windows reach their controls through their typed handles: no source
// outside tests/ looks a control up by its name. Nothing but ClickableLabel
// reacts to the mouse on its own (a mouse handler or a filter of mouse
// events), so the structure test, which knows clickable labels and Qt's
// controls, finds everything a click reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Tree {
    fs::path root;                // the source tree
    std::set<fs::path> logic;     // sources of the logic library
    std::set<fs::path> windows;   // sources of the windows libraries
    fs::path widgetsIncludeDir;   // Qt Widgets' own header folder
};

struct Include {
    std::string name;
    bool angle;
};

std::vector<Include> includesOf(const fs::path& file)
{
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> out;
    std::ifstream in(file);
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, directive))
            out.push_back({m[2].str(), m[1].str() == "<"});
    return out;
}

std::string rel(const Tree& t, const fs::path& p) { return fs::relative(p, t.root).generic_string(); }

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

bool isWidgetsHeader(const Tree& t, const Include& inc)
{
    if (startsWith(inc.name, "QtWidgets/"))
        return true;
    return inc.angle && !t.widgetsIncludeDir.empty() && fs::is_regular_file(t.widgetsIncludeDir / inc.name);
}

// Every .h and .cpp of the tree but the tests', the build folders' and the
// hidden folders'.
std::vector<fs::path> programSources(const fs::path& root)
{
    std::vector<fs::path> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string r = fs::relative(it->path(), root).generic_string();
        const std::string leaf = it->path().filename().string();
        if (it->is_directory() && (r == "tests" || startsWith(r, "build") || startsWith(leaf, "."))) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (it->is_regular_file() && (ext == ".h" || ext == ".cpp"))
            out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A header of the windows layer: in a windows folder, or the header of a
// windows library source.
bool isWindowsHeader(const Tree& t, const fs::path& header)
{
    const std::string r = rel(t, header);
    if (startsWith(r, "shell/windows/") || startsWith(r, "app/"))
        return true;
    fs::path source = header;
    source.replace_extension(".cpp");
    return t.windows.count(source) && !t.logic.count(source);
}

// Every violation, one line each: "file: includes what (rule)".
std::vector<std::string> includeViolations(const Tree& t)
{
    std::vector<std::string> out;
    const std::set<std::string> subsystems = {"projects/", "playerconfig/", "playlists/", "schedules/"};

    // Rules on what each file names directly; tests may include anything.
    for (const fs::path& file : programSources(t.root)) {
        const std::string r = rel(t, file);
        for (const Include& inc : includesOf(file)) {
            if (inc.angle)
                continue;
            if (startsWith(inc.name, "app/") && r != "main.cpp" && !startsWith(r, "app/"))
                out.push_back(r + ": includes " + inc.name + " (only main.cpp includes app/)");
            if (startsWith(r, "shell/")) {
                for (const std::string& s : subsystems)
                    if (startsWith(inc.name, s))
                        out.push_back(r + ": includes " + inc.name + " (shell/ includes no subsystem)");
                if (startsWith(inc.name, "app/"))
                    out.push_back(r + ": includes " + inc.name + " (shell/ includes no subsystem)");
            }
        }
    }

    // The logic library, through every header it reaches.
    for (const fs::path& source : t.logic) {
        std::set<fs::path> seen;
        std::vector<std::pair<fs::path, std::string>> todo = {{source, rel(t, source)}};
        while (!todo.empty()) {
            const auto [file, chain] = todo.back();
            todo.pop_back();
            if (!seen.insert(file).second)
                continue;
            for (const Include& inc : includesOf(file)) {
                if (isWidgetsHeader(t, inc)) {
                    out.push_back(chain + ": includes <" + inc.name + "> (logic never uses Qt Widgets)");
                    continue;
                }
                if (inc.angle)
                    continue;
                const fs::path header = t.root / inc.name;
                if (!fs::is_regular_file(header))
                    continue;
                if (isWindowsHeader(t, header)) {
                    out.push_back(chain + ": includes " + inc.name + " (logic never includes a window)");
                    continue;
                }
                todo.push_back({header, chain + " -> " + inc.name});
            }
        }
    }
    return out;
}

// Every look-up of a control by its name, one line each: "file:line: the
// line". Form::control (for tests: the only user of its definition) and the
// platform's file dialog (it looks into Qt's own dialog) are the exceptions.
std::vector<std::string> controlLookups(const fs::path& root)
{
    static const std::regex lookups[] = {
        std::regex(R"(\bcontrol\s*<)"),                             // Form::control<T>(name)
        std::regex(R"(\bfindChild(ren)?\s*<[^;()]*>\s*\((?!\s*\)))"), // findChild<T>(name), findChildren too
        std::regex(R"(objectName\(\)\s*[=!]=|[=!]=\s*[\w.>-]*objectName\(\))"), // telling a control by its name
    };
    const std::set<std::string> allowed = {"shell/windows/Form.h", "shell/windows/QtPlatform.cpp"};
    std::vector<std::string> out;
    for (const fs::path& file : programSources(root)) {
        const std::string r = fs::relative(file, root).generic_string();
        if (allowed.count(r))
            continue;
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            // A comment may name what the code must not do.
            const std::string code = line.substr(0, line.find("//"));
            for (const std::regex& lookup : lookups) {
                if (std::regex_search(code, lookup)) {
                    const size_t first = line.find_first_not_of(" \t");
                    out.push_back(r + ":" + std::to_string(number) + ": " + line.substr(first));
                    break;
                }
            }
        }
    }
    return out;
}

// Every mouse handler and every look at a mouse event outside ClickableLabel,
// one line each: "file:line: the line".
std::vector<std::string> mouseHandlers(const fs::path& root)
{
    static const std::regex handler(
        R"(\bmouse(Press|Release|DoubleClick)Event\s*\(|QEvent::MouseButton(Press|Release|DblClick)\b)");
    const std::set<std::string> allowed = {"shell/windows/ClickableLabel.cpp", "shell/windows/ClickableLabel.h"};
    std::vector<std::string> out;
    for (const fs::path& file : programSources(root)) {
        const std::string r = fs::relative(file, root).generic_string();
        if (allowed.count(r))
            continue;
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (std::regex_search(line.substr(0, line.find("//")), handler)) {
                const size_t first = line.find_first_not_of(" \t");
                out.push_back(r + ":" + std::to_string(number) + ": " + line.substr(first));
            }
        }
    }
    return out;
}

std::set<fs::path> readList(const fs::path& listFile)
{
    std::set<fs::path> out;
    std::ifstream in(listFile);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            out.insert(fs::path(line).lexically_normal());
    return out;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::ostringstream s;
    for (const std::string& l : lines)
        s << "\n  " << l;
    return s.str();
}

TEST(IncludeRules, TheSourceTreeKeepsItsLayers)
{
    Tree t{fs::path(TIRK_SOURCE_DIR), readList(TIRK_LOGIC_SOURCES), readList(TIRK_WINDOWS_SOURCES),
           fs::path(TIRK_WIDGETS_INCLUDE_DIR)};
    ASSERT_FALSE(t.logic.empty());
    ASSERT_FALSE(t.windows.empty());
    ASSERT_TRUE(fs::is_regular_file(t.widgetsIncludeDir / "QWidget"));
    const std::vector<std::string> found = includeViolations(t);
    EXPECT_TRUE(found.empty()) << "forbidden includes:" << joined(found);
}

TEST(ControlLookups, WindowsUseTheirControlHandles)
{
    const std::vector<std::string> found = controlLookups(fs::path(TIRK_SOURCE_DIR));
    EXPECT_TRUE(found.empty()) << "controls looked up by name (give the window a Control handle, "
                                  "shell/windows/Control.h):"
                               << joined(found);
}

// A small source tree of the test's own in the temporary folder, gone with it.
struct ScratchTree {
    fs::path root;
    explicit ScratchTree(const std::string& prefix)
        : root(fs::temp_directory_path() /
               (prefix + std::to_string(::testing::UnitTest::GetInstance()->random_seed())))
    {
        fs::remove_all(root);
    }
    ~ScratchTree() { fs::remove_all(root); }
    void write(const std::string& relPath, const std::string& text) const
    {
        fs::create_directories((root / relPath).parent_path());
        std::ofstream(root / relPath) << text;
    }
};

TEST(MouseHandlers, OnlyClickableLabelsReactToTheMouseOnTheirOwn)
{
    const std::vector<std::string> found = mouseHandlers(fs::path(TIRK_SOURCE_DIR));
    EXPECT_TRUE(found.empty()) << "mouse handled outside ClickableLabel (make the control a ClickableLabel, "
                                  "shell/windows/ClickableLabel.h):"
                               << joined(found);
}

TEST(MouseHandlers, EachKindIsFound)
{
    const ScratchTree scratch("mouse-handlers-");
    const fs::path& root = scratch.root;
    scratch.write("shell/windows/Lamp.cpp", "void Lamp::mousePressEvent(QMouseEvent* e)\n"
                                            "    if (event->type() == QEvent::MouseButtonDblClick)\n"
                                            "    // not QEvent::MouseButtonRelease in a comment\n"
                                            "    if (event->type() == QEvent::MouseMove)\n");
    scratch.write("shell/windows/ClickableLabel.cpp", "void ClickableLabel::mouseReleaseEvent(QMouseEvent* e)\n");
    scratch.write("tests/AnyTest.cpp", "QMouseEvent e(QEvent::MouseButtonPress, at);\n");
    const std::vector<std::string> expected = {
        "shell/windows/Lamp.cpp:1: void Lamp::mousePressEvent(QMouseEvent* e)",
        "shell/windows/Lamp.cpp:2: if (event->type() == QEvent::MouseButtonDblClick)",
    };
    const std::vector<std::string> found = mouseHandlers(root);
    EXPECT_EQ(found, expected) << joined(found);
}

// A small tree holding one look-up of each kind, and their allowed neighbours.
TEST(ControlLookups, EachKindOfLookUpIsFound)
{
    const ScratchTree scratch("control-lookups-");
    const fs::path& root = scratch.root;
    scratch.write("playerconfig/frmA.cpp", "void f()\n"
                                           "{\n"
                                           "    control<QLabel>(QStringLiteral(\"lblA\"))->clear();\n"
                                           "    w.control<QSlider>(name)->setValue(1);\n"
                                           "    widget()->findChild<ImageList*>(QStringLiteral(\"imgList\"));\n"
                                           "    auto all = widget()->findChildren<QLabel*>(\n"
                                           "        QStringLiteral(\"lbl\"));\n"
                                           "    if (watched->objectName() != QLatin1String(\"txtMin\")) {}\n"
                                           "    if (QLatin1String(\"txtMin\") == box->objectName()) {}\n"
                                           "}\n");
    scratch.write("schedules/frmB.h", "    txtMin->setFocus(); // not control<QLineEdit>(\"txtMin\")\n"
                                      "    for (QWidget* w : root->findChildren<QWidget*>())\n"
                                      "    const QString kind = w->objectName().left(3);\n"
                                      "    lblB->setText(objectNameOf(x));\n");
    scratch.write("shell/windows/Form.h", "return m_widget->findChild<T*>(name);\n");
    scratch.write("shell/windows/QtPlatform.cpp", "dialog.findChild<QTreeView*>(QStringLiteral(\"treeView\"));\n");
    scratch.write("tests/AnyTest.cpp", "w.control<QLabel>(QStringLiteral(\"lblA\"));\n");
    scratch.write("build/Moc.cpp", "w.control<QLabel>(QStringLiteral(\"lblA\"));\n");

    const std::vector<std::string> expected = {
        "playerconfig/frmA.cpp:3: control<QLabel>(QStringLiteral(\"lblA\"))->clear();",
        "playerconfig/frmA.cpp:4: w.control<QSlider>(name)->setValue(1);",
        "playerconfig/frmA.cpp:5: widget()->findChild<ImageList*>(QStringLiteral(\"imgList\"));",
        "playerconfig/frmA.cpp:6: auto all = widget()->findChildren<QLabel*>(",
        "playerconfig/frmA.cpp:8: if (watched->objectName() != QLatin1String(\"txtMin\")) {}",
        "playerconfig/frmA.cpp:9: if (QLatin1String(\"txtMin\") == box->objectName()) {}",
    };
    const std::vector<std::string> found = controlLookups(root);
    EXPECT_EQ(found, expected) << joined(found);
}

// A small tree holding one fault of each kind, and their allowed neighbours.
TEST(IncludeRules, EachKindOfForbiddenIncludeIsFound)
{
    const ScratchTree scratch("include-rules-");
    const fs::path& root = scratch.root;
    scratch.write("widgets/QWidget", "");
    scratch.write("main.cpp", "#include \"app/Main.h\"\n");
    scratch.write("app/Main.h", "");
    scratch.write("app/Main.cpp", "#include \"app/Main.h\"\n");
    scratch.write("shell/windows/frmX.h", "#include <QWidget>\n");
    scratch.write("shell/windows/frmX.cpp", "#include \"shell/windows/frmX.h\"\n#include \"app/Main.h\"\n");
    scratch.write("shell/Bad.cpp", "#include \"projects/Thing.h\"\n");
    scratch.write("projects/Thing.h", "#pragma once\n");
    scratch.write("projects/Thing.cpp", "#include \"projects/Thing.h\"\n#include <QString>\n");
    scratch.write("projects/Helper.h", "#include \"projects/frmY.h\"\n");
    scratch.write("projects/Uses.cpp", "#include \"projects/Helper.h\"\n");
    scratch.write("projects/frmY.h", "#pragma once\n");
    scratch.write("projects/frmY.cpp", "#include \"projects/frmY.h\"\n#include <QWidget>\n");
    scratch.write("playlists/Direct.cpp", "  #  include <QtWidgets/QLabel>\n");
    scratch.write("tests/AnyTest.cpp", "#include \"app/Main.h\"\n");

    Tree t{root,
           {root / "shell/Bad.cpp", root / "projects/Thing.cpp", root / "projects/Uses.cpp", root / "playlists/Direct.cpp"},
           {root / "shell/windows/frmX.cpp", root / "projects/frmY.cpp"},
           root / "widgets"};
    std::vector<std::string> found = includeViolations(t);
    std::sort(found.begin(), found.end());
    const std::vector<std::string> expected = {
        "playlists/Direct.cpp: includes <QtWidgets/QLabel> (logic never uses Qt Widgets)",
        "projects/Uses.cpp -> projects/Helper.h: includes projects/frmY.h (logic never includes a window)",
        "shell/Bad.cpp: includes projects/Thing.h (shell/ includes no subsystem)",
        "shell/windows/frmX.cpp: includes app/Main.h (only main.cpp includes app/)",
        "shell/windows/frmX.cpp: includes app/Main.h (shell/ includes no subsystem)",
    };
    EXPECT_EQ(found, expected) << joined(found);
}

} // namespace
