#pragma once
// The benchmarks' corpus of ordinary MP3 files: about 1,000 lame outputs made
// by bench/make-corpus.sh into a folder outside git, $TIRK_MP3_BENCH_CORPUS,
// by default ${TMPDIR:-/tmp}/tirk-mp3-bench-corpus. It is made on the first
// run (a few minutes; needs lame and sox) and reused afterwards.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace mp3corpus {

inline std::filesystem::path Folder()
{
    if (const char* env = std::getenv("TIRK_MP3_BENCH_CORPUS"); env != nullptr && *env != '\0')
        return env;
    const char* tmp = std::getenv("TMPDIR");
    return std::filesystem::path(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") / "tirk-mp3-bench-corpus";
}

// Makes the corpus unless it is complete, then lists its MP3 files in name
// order into `files`; "" or what went wrong.
inline std::string Files(std::vector<std::filesystem::path>* files)
{
    files->clear();
    const std::filesystem::path folder = Folder();
    const std::string script = std::string(TIRK_SOURCE_DIR) + "/bench/make-corpus.sh";
    // The script returns at once when the folder is already complete.
    const std::string command = "'" + script + "' '" + folder.string() + "' >&2";
    if (std::system(command.c_str()) != 0)
        return "bench/make-corpus.sh failed (lame and sox are needed)";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".mp3")
            files->push_back(entry.path());
    std::sort(files->begin(), files->end());
    return {};
}

} // namespace mp3corpus
