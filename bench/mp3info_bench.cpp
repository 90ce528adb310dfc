// Cost of reading MP3 header information for a folder of ordinary files,
// against the bare I/O of the same files, all timed in the same run:
//   (a) open, read the first 16 KiB, close;
//   (b) the I/O the file really needs: open, read the first 16 KiB, read
//       16 KiB at the first frame where a tag pushes it past them, close.
// Goals, warm cache: the reader costs at most 1.3 times (a) over the files
// without tags ("ratio_a_untagged") and at most 1.15 times (b) over the
// whole corpus ("ratio_b_all").
//
// The corpus: bench/Mp3Corpus.h.

#include "bench/Mp3Corpus.h"
#include "shell/mp3info/Mp3Header.h"
#include "shell/mp3info/Mp3Info.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kRead = 16384;

struct File {
    fs::path path;  // built once: what a caller hands the reader
    bool untagged = false;          // neither ID3v2 nor ID3v1
    std::int64_t secondRead = -1;   // where (b) reads again, or -1
};

std::int64_t FirstFrameLength(const fs::path& path, std::int64_t offset)
{
    std::array<std::uint8_t, 4> bytes{};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const auto n = ::pread(fd, bytes.data(), bytes.size(), offset);
    ::close(fd);
    const auto header = n == 4 ? mp3info::DecodificaHeaderFrame(bytes) : std::nullopt;
    return header ? mp3info::StreamFrameLength(*header) : 0;
}

class Corpus {
public:
    Corpus()
    {
        std::vector<fs::path> files;
        error_ = mp3corpus::Files(&files);
        if (!error_.empty())
            return;
        for (const fs::path& path : files)
            all_.push_back({path});
        for (auto& f : all_) {
            const Mp3InfoRecord r = LeggiInfoMp3(f.path);
            if (!r.Valid) {
                error_ = "not every file of the corpus gave a valid record: " + f.path.string();
                return;
            }
            f.untagged = !r.HasID3v2 && !r.HasID3v1;
            // The first frame and the header after it must be at hand;
            // where they lie past the first read, (b) reads there.
            if (r.FirstFrameOffset + FirstFrameLength(f.path, r.FirstFrameOffset) + 4 >
                static_cast<std::int64_t>(kRead))
                f.secondRead = r.FirstFrameOffset;
            if (f.untagged)
                untagged_.push_back(f);
        }
    }

    const std::vector<File>& all() const { return all_; }
    const std::vector<File>& untagged() const { return untagged_; }
    const std::string& error() const { return error_; }

private:
    std::vector<File> all_;
    std::vector<File> untagged_;
    std::string error_;
};

const Corpus& TheCorpus()
{
    static const Corpus corpus;
    return corpus;
}

void ReadHeaders(const std::vector<File>& files)
{
    for (const auto& f : files) {
        const Mp3InfoRecord r = LeggiInfoMp3(f.path);
        benchmark::DoNotOptimize(r);
    }
}

// (a) and (b): plain POSIX calls, as the reader makes them.
void BareIo(const std::vector<File>& files, bool neededOnly)
{
    std::array<char, kRead> buffer;
    for (const auto& f : files) {
        const int fd = ::open(f.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
        if (neededOnly && f.secondRead >= 0)
            benchmark::DoNotOptimize(::pread(fd, buffer.data(), buffer.size(), f.secondRead));
        ::close(fd);
        benchmark::ClobberMemory();
    }
}

bool Ready(benchmark::State& state)
{
    const Corpus& corpus = TheCorpus();
    if (!corpus.error().empty()) {
        state.SkipWithError(corpus.error().c_str());
        return false;
    }
    // Warm the cache.
    ReadHeaders(corpus.all());
    BareIo(corpus.all(), false);
    return true;
}

void BM_LeggiInfoMp3(benchmark::State& state)
{
    if (!Ready(state))
        return;
    for (auto _ : state)
        ReadHeaders(TheCorpus().all());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(TheCorpus().all().size()));
}
BENCHMARK(BM_LeggiInfoMp3)->Unit(benchmark::kMillisecond);

void BM_BareOpenRead16KiBClose(benchmark::State& state)
{
    if (!Ready(state))
        return;
    for (auto _ : state)
        BareIo(TheCorpus().all(), false);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(TheCorpus().all().size()));
}
BENCHMARK(BM_BareOpenRead16KiBClose)->Unit(benchmark::kMillisecond);

// Every pass in each iteration, in an order that turns round from one
// iteration to the next, so drift in the machine's load touches all alike.
void BM_ReaderAgainstBareIo(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const Corpus& corpus = TheCorpus();
    using Clock = std::chrono::steady_clock;
    enum Pass { ReaderAll, NeededAll, ReaderUntagged, BareUntagged, kPasses };
    std::array<Clock::duration, kPasses> spent{};
    const auto run = [&](int pass) {
        const auto t = Clock::now();
        switch (pass) {
        case ReaderAll:
            ReadHeaders(corpus.all());
            break;
        case NeededAll:
            BareIo(corpus.all(), true);
            break;
        case ReaderUntagged:
            ReadHeaders(corpus.untagged());
            break;
        default:
            BareIo(corpus.untagged(), false);
            break;
        }
        spent[static_cast<std::size_t>(pass)] += Clock::now() - t;
    };
    int first = 0;
    for (auto _ : state) {
        for (int k = 0; k < kPasses; ++k)
            run((first + k) % kPasses);
        first = (first + 1) % kPasses;
    }
    const auto perFile = [&](Pass p, std::size_t files) {
        return std::chrono::duration<double, std::micro>(spent[p]).count() /
               static_cast<double>(state.iterations() * static_cast<std::int64_t>(files));
    };
    const auto ratio = [&](Pass p, Pass q) {
        return std::chrono::duration<double>(spent[p]) / std::chrono::duration<double>(spent[q]);
    };
    state.counters["files"] = static_cast<double>(corpus.all().size());
    state.counters["untagged"] = static_cast<double>(corpus.untagged().size());
    state.counters["reader_us"] = perFile(ReaderAll, corpus.all().size());
    state.counters["needed_io_us"] = perFile(NeededAll, corpus.all().size());
    state.counters["reader_untagged_us"] = perFile(ReaderUntagged, corpus.untagged().size());
    state.counters["bare_untagged_us"] = perFile(BareUntagged, corpus.untagged().size());
    state.counters["ratio_a_untagged"] = ratio(ReaderUntagged, BareUntagged);
    state.counters["ratio_b_all"] = ratio(ReaderAll, NeededAll);
}
BENCHMARK(BM_ReaderAgainstBareIo)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
