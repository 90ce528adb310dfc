// Cost of reading MP3 header information for a folder of files, against the
// bare cost of opening each file, reading its first 16 KiB and closing it.
// Goal: the reader costs at most 1.5 times the bare read ("ratio" counter).
//
// The folder holds 1,000 files copied from four lame-made templates (CBR,
// VBR with a Xing header, MPEG 2 mono, tagged with ID3v2 and ID3v1), each
// copy with a few bytes of its audio changed, so no two files are alike.

#include "shell/mp3info/Mp3Info.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 1000;

class Folder {
public:
    Folder()
    {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("tirk-mp3info-bench-" + std::to_string(rd()));
        fs::create_directories(dir_);
        if (!makeTemplates()) {
            error_ = "lame and sox are needed to make the template files";
            return;
        }
        for (int i = 0; i < kFiles; ++i) {
            auto bytes = templates_[static_cast<std::size_t>(i) % templates_.size()];
            // Change a few audio bytes well past the first frame and before
            // any ID3v1 tag.
            const std::size_t at = bytes.size() / 2;
            for (std::size_t k = 0; k < 4; ++k)
                bytes[at + k] = static_cast<char>((i >> (8 * k)) & 0xFF);
            const auto file = dir_ / ("track " + std::to_string(i) + ".mp3");
            std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            files_.push_back(file);
        }
    }
    ~Folder()
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    const std::vector<fs::path>& files() const { return files_; }
    const std::string& error() const { return error_; }

private:
    bool makeTemplates()
    {
        const auto q = [this](const char* name) { return "'" + (dir_ / name).string() + "'"; };
        const std::string lame = "lame --quiet ";
        const std::string commands[] = {
            "sox -n -r 44100 -c 2 -b 16 " + q("t.wav") + " synth 3 sine 440 sine 660",
            "sox -n -r 22050 -c 1 -b 16 " + q("t22.wav") + " synth 3 sine 440",
            lame + "-b 128 --cbr " + q("t.wav") + " " + q("cbr.mp3"),
            lame + "-V 2 " + q("t.wav") + " " + q("vbr.mp3"),
            lame + "-b 64 -m m " + q("t22.wav") + " " + q("mono.mp3"),
            lame + "-b 160 --add-id3v2 --pad-id3v2-size 4096 --tt Title --ta Artist " + q("t.wav") + " " +
                q("tagged.mp3"),
        };
        for (const auto& c : commands)
            if (std::system((c + " >/dev/null 2>&1").c_str()) != 0)
                return false;
        for (const char* name : {"cbr.mp3", "vbr.mp3", "mono.mp3", "tagged.mp3"}) {
            std::ifstream in(dir_ / name, std::ios::binary);
            templates_.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            fs::remove(dir_ / name);
        }
        fs::remove(dir_ / "t.wav");
        fs::remove(dir_ / "t22.wav");
        return true;
    }

    fs::path dir_;
    std::vector<std::vector<char>> templates_;
    std::vector<fs::path> files_;
    std::string error_;
};

const Folder& TheFolder()
{
    static const Folder folder;
    return folder;
}

std::int64_t ReadHeaders(const std::vector<fs::path>& files)
{
    std::int64_t valid = 0;
    for (const auto& f : files) {
        const Mp3InfoRecord r = LeggiInfoMp3(f);
        benchmark::DoNotOptimize(r);
        valid += r.Valid;
    }
    return valid;
}

void ReadFirst16KiB(const std::vector<fs::path>& files)
{
    std::array<char, 16384> buffer;
    for (const auto& f : files) {
        std::FILE* file = std::fopen(f.c_str(), "rb");
        if (file == nullptr)
            continue;
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
        std::fclose(file);
        benchmark::ClobberMemory();
    }
}

bool Ready(benchmark::State& state)
{
    if (!TheFolder().error().empty()) {
        state.SkipWithError(TheFolder().error().c_str());
        return false;
    }
    if (ReadHeaders(TheFolder().files()) != kFiles) {
        state.SkipWithError("not every file gave a valid record");
        return false;
    }
    return true;
}

void BM_LeggiInfoMp3(benchmark::State& state)
{
    if (!Ready(state))
        return;
    for (auto _ : state)
        ReadHeaders(TheFolder().files());
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_LeggiInfoMp3)->Unit(benchmark::kMillisecond);

void BM_BareOpenRead16KiBClose(benchmark::State& state)
{
    if (!Ready(state))
        return;
    for (auto _ : state)
        ReadFirst16KiB(TheFolder().files());
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_BareOpenRead16KiBClose)->Unit(benchmark::kMillisecond);

// Both passes in each iteration, alternating which goes first, so drift in
// the machine's load touches both alike.
void BM_ReaderOverBareRead(benchmark::State& state)
{
    if (!Ready(state))
        return;
    using Clock = std::chrono::steady_clock;
    Clock::duration reader{}, bare{};
    bool readerFirst = true;
    for (auto _ : state) {
        const auto timeReader = [&] {
            const auto t = Clock::now();
            ReadHeaders(TheFolder().files());
            reader += Clock::now() - t;
        };
        const auto timeBare = [&] {
            const auto t = Clock::now();
            ReadFirst16KiB(TheFolder().files());
            bare += Clock::now() - t;
        };
        if (readerFirst) {
            timeReader();
            timeBare();
        } else {
            timeBare();
            timeReader();
        }
        readerFirst = !readerFirst;
    }
    const auto perFile = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(state.iterations() * kFiles);
    };
    state.counters["reader_us"] = perFile(reader);
    state.counters["bare_us"] = perFile(bare);
    state.counters["ratio"] = std::chrono::duration<double>(reader) / std::chrono::duration<double>(bare);
}
BENCHMARK(BM_ReaderOverBareRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
