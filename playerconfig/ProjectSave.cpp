#include "playerconfig/ProjectSave.h"
#include "shell/PathFunctions.h"
#include "shell/ProgramFolder.h"
#include "shell/SafeWrite.h"

#include <QFileInfo>
#include <QHash>
#include <cerrno>

namespace {

const QString kAnalyzer = QStringLiteral("Analyzer.mp3");

OpResult failureOf(const QString& what, const OpResult& r)
{
    return OpResult::failed(what + QStringLiteral(": ") + r.message, r.errorNumber);
}

QString sourceOf(const InputRow& row)
{
    return (row.filePath.isEmpty() ? QString() : AggiungiBackslash(row.filePath)) + row.fileName;
}

} // namespace

OpResult ProjectSaveResult::failure() const
{
    if (failures.isEmpty())
        return OpResult::ok();
    QStringList lines;
    for (const OpResult& f : failures)
        lines << f.message;
    return OpResult::failed(lines.join(QLatin1Char('\n')), failures.first().errorNumber);
}

Mp3CopyPlan planMp3Copies(const ProjectSaveRequest& request, const std::function<bool()>& rowDone, bool* cancelled)
{
    Mp3CopyPlan plan;
    if (cancelled)
        *cancelled = false;
    const ProjectSnapshot& project = request.project;
    const QString destination = AggiungiBackslash(project.folder);
    const QString analyzer = AggiungiBackslash(programFolder()) + kAnalyzer;

    // Each name in the project folder holds one file: the first claim wins.
    // Names compare without letter case, as on the card; files by their real path.
    QHash<QString, QString> claimed;
    const auto claim = [&claimed](const QString& name, const QString& file) {
        const QString key = name.toCaseFolded();
        const QString real = QFileInfo(file).canonicalFilePath();
        const auto it = claimed.constFind(key);
        if (it == claimed.constEnd()) {
            claimed.insert(key, real.isEmpty() ? file : real);
            return true;
        }
        return false;
    };
    const auto sameFile = [&claimed](const QString& name, const QString& file) {
        return claimed.value(name.toCaseFolded()) == QFileInfo(file).canonicalFilePath();
    };
    const bool copyInputs = request.copyInputMp3 && project.usesInputs && project.inputs;
    if (request.analyzerOn)
        claim(kAnalyzer, analyzer);
    // A row whose file already lies in the project folder under its name (an
    // imported project) holds that name: no other file may be copied over it.
    if (copyInputs) {
        for (const InputRow& row : *project.inputs) {
            const QString here = QFileInfo(destination + row.fileName).canonicalFilePath();
            if (isPlainFileName(row.fileName) && !here.isEmpty() && here == QFileInfo(sourceOf(row)).canonicalFilePath())
                claim(row.fileName, here);
        }
    }

    if (copyInputs) {
        for (const InputRow& row : *project.inputs) {
            if (!row.fileName.isEmpty() && !isPlainFileName(row.fileName)) {
                plan.refused = failureOf(row.fileName, OpResult::failed(systemErrorText(EINVAL), EINVAL));
                plan.pairs.clear();
                return plan;
            }
            const QString source = sourceOf(row);
            if (row.fileName.isEmpty() || !QFileInfo(source).isFile()) {
                plan.missingFile = row.fileName;
                plan.pairs.clear();
                return plan;
            }
            if (claim(row.fileName, source))
                plan.pairs.push_back({source, destination + row.fileName});
            else if (!sameFile(row.fileName, source) && !plan.notCopied.contains(source))
                plan.notCopied << source;
            if (rowDone && !rowDone()) {
                if (cancelled)
                    *cancelled = true;
                plan.pairs.clear();
                return plan;
            }
        }
    }
    if (request.analyzerOn)
        plan.pairs.push_back({analyzer, destination + kAnalyzer});
    return plan;
}

ProjectSaveResult saveProject(const ProjectSaveRequest& request, const ProjectSaveSteps& steps)
{
    ProjectSaveResult result;
    bool stop = false;
    const auto tick = [&](SaveStage stage) {
        if (steps.progress && !steps.progress(stage))
            stop = true;
        return !stop;
    };
    const auto check = [&result](const QString& what, const OpResult& r) {
        if (r.isFailed())
            result.failures << failureOf(what, r);
    };

    tick(SaveStage::Files);
    if (steps.writeConfigCfg)
        check(QStringLiteral("Config.cfg"), steps.writeConfigCfg());
    if (stop) {
        result.cancelled = true;
        return result;
    }
    if (steps.writeConfigTxt)
        if (const OpResult r = steps.writeConfigTxt(); r.isFailed())
            result.failures << r; // names Config.txt already

    tick(SaveStage::Report);
    if (const OpResult r = writeProjectReport(request.project); r.isFailed())
        result.failures << r; // names the page already
    if (!tick(SaveStage::Mp3Files)) {
        result.cancelled = true;
        return result;
    }

    bool cancelled = false;
    const Mp3CopyPlan plan = planMp3Copies(request, [&] { return tick(SaveStage::InputRow); }, &cancelled);
    if (cancelled) {
        result.cancelled = true;
        return result;
    }
    if (plan.refused.isFailed()) {
        result.failures << plan.refused;
        return result;
    }
    if (plan.missingFile) {
        result.missingFile = plan.missingFile;
        return result;
    }
    result.notCopied = plan.notCopied;
    if (plan.pairs.isEmpty())
        return result;
    const OpResult copied = steps.copy ? steps.copy(plan.pairs) : copyPairs(plan.pairs);
    if (copied.isCancelled())
        result.cancelled = true;
    else if (copied.isFailed())
        result.failures << copied; // the copy names the file
    return result;
}
