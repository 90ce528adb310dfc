// Cost of reading MP3 header information for a folder of ordinary files,
// against bare I/O of the same files, all timed in the same run:
//   (a) open, read the first 16 KiB (the reader's search window), close;
//   (b) exactly the I/O the file needs: open, read the first 4 KiB, read the
//       rest of the first frame (and the header after it, which a frame
//       holding an "Xing" or "Info" header sends the reader to) where a tag
//       pushes it past them, learn the length where the first read did not
//       meet the end (lseek to the end: the cheapest call that tells it; a
//       status call, fstat, costs a tenth of the whole here), read the last
//       128 bytes (the ID3v1 tag) where no read held them, close.
// Goals: the reader costs at most 1.3 times (a) over the files without tags
// ("ratio_a_untagged", warm cache) and at most 1.0 times (b) over the whole
// corpus, warm ("ratio_b_all") and cold ("ratio_b_cold": every file's pages
// dropped from the cache before each pass). The reader opens its files with
// O_NOATIME where the system allows it (a header read is no use of the file);
// "ratio_b_all_noatime" compares with (b) opened so too, for the record.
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
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kRead = 16384;
constexpr std::int64_t kFirstRead = 4096;
constexpr std::int64_t kId3v1 = 128;

struct File {
    fs::path path;  // built once: what a caller hands the reader
    bool untagged = false;          // neither ID3v2 nor ID3v1
    std::int64_t size = 0;
    // What (b) reads past the first 4 KiB: [regionFrom, regionEnd) when the
    // first frame reaches past them (-1 when it does not), and whether it
    // reads the last 128 bytes (not held by an earlier read) and asks the
    // length (no read met the end).
    std::int64_t regionFrom = -1;
    std::int64_t regionEnd = 0;
    bool readsTail = false;
    bool asksLength = false;
};

// The end of what the reader needs of the first frame: the frame, and the
// header after it when the frame holds an "Xing" or "Info" header.
std::int64_t FirstFrameEnd(const fs::path& path, std::int64_t offset)
{
    std::array<std::uint8_t, 4> bytes{};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    std::int64_t end = offset;
    if (::pread(fd, bytes.data(), bytes.size(), offset) == 4) {
        if (const auto header = mp3info::DecodificaHeaderFrame(bytes)) {
            const std::int64_t length = mp3info::LunghezzaFrame(*header);
            std::string frame(static_cast<std::size_t>(length), '\0');
            const auto n = ::pread(fd, frame.data(), frame.size(), offset);
            frame.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
            end = offset + length;
            if (frame.find("Xing") != std::string::npos || frame.find("Info") != std::string::npos)
                end = std::max(end, offset + mp3info::StreamFrameLength(*header) + 4);
        }
    }
    ::close(fd);
    return end;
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
            f.size = static_cast<std::int64_t>(fs::file_size(f.path));
            const std::int64_t frameEnd = std::min(FirstFrameEnd(f.path, r.FirstFrameOffset), f.size);
            std::int64_t readTo = std::min(kFirstRead, f.size);
            if (frameEnd > kFirstRead) {
                f.regionFrom = std::max<std::int64_t>(r.FirstFrameOffset, kFirstRead);
                f.regionEnd = frameEnd;
                readTo = frameEnd;
            }
            // The length is known when the first read came short.
            f.asksLength = f.size >= kFirstRead;
            f.readsTail = f.size >= kId3v1 && f.size - kId3v1 >= kFirstRead &&
                          !(f.regionFrom >= 0 && f.size - kId3v1 >= f.regionFrom && f.size <= readTo);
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

// (a): plain POSIX calls, as the reader makes them.
void BareIo(const std::vector<File>& files)
{
    std::array<char, kRead> buffer;
    for (const auto& f : files) {
        const int fd = ::open(f.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
        ::close(fd);
        benchmark::ClobberMemory();
    }
}

// (b): the reads each file needs, and no more; `flags` added to the open.
void NeededIo(const std::vector<File>& files, int flags = 0)
{
    std::array<char, kFirstRead> buffer;
    for (const auto& f : files) {
        const int fd = ::open(f.path.c_str(), O_RDONLY | O_CLOEXEC | flags);
        if (fd < 0)
            continue;
        benchmark::DoNotOptimize(::pread(fd, buffer.data(), buffer.size(), 0));
        if (f.regionFrom >= 0) {
            const auto n = static_cast<std::size_t>(std::min<std::int64_t>(f.regionEnd - f.regionFrom, kFirstRead));
            benchmark::DoNotOptimize(::pread(fd, buffer.data(), n, f.regionFrom));
        }
        if (f.asksLength)
            benchmark::DoNotOptimize(::lseek(fd, 0, SEEK_END));
        if (f.readsTail)
            benchmark::DoNotOptimize(::pread(fd, buffer.data(), kId3v1, f.size - kId3v1));
        ::close(fd);
        benchmark::ClobberMemory();
    }
}

// Drops the files' pages from the cache, so the next pass reads the disk.
void DropFromCache(const std::vector<File>& files)
{
    for (const auto& f : files) {
        const int fd = ::open(f.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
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
    BareIo(corpus.all());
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
        BareIo(TheCorpus().all());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(TheCorpus().all().size()));
}
BENCHMARK(BM_BareOpenRead16KiBClose)->Unit(benchmark::kMillisecond);

// Every pass in each iteration, in an order that changes from one iteration
// to the next, so drift in the machine's load touches all alike.
void BM_ReaderAgainstBareIo(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const Corpus& corpus = TheCorpus();
    using Clock = std::chrono::steady_clock;
    enum Pass { ReaderAll, NeededAll, NeededAllNoAtime, ReaderUntagged, BareUntagged, kPasses };
    std::array<Clock::duration, kPasses> spent{};
    const auto run = [&](int pass) {
        const auto t = Clock::now();
        switch (pass) {
        case ReaderAll:
            ReadHeaders(corpus.all());
            break;
        case NeededAll:
            NeededIo(corpus.all());
            break;
        case NeededAllNoAtime:
            NeededIo(corpus.all(), O_NOATIME);
            break;
        case ReaderUntagged:
            ReadHeaders(corpus.untagged());
            break;
        default:
            BareIo(corpus.untagged());
            break;
        }
        spent[static_cast<std::size_t>(pass)] += Clock::now() - t;
    };
    // A new order of the passes in each iteration (seeded, so runs repeat):
    // turning one order round would give each pass the same one before it,
    // whose traces in the caches it then always meets.
    std::array<int, kPasses> order{};
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 shuffle(20240609);
    for (auto _ : state) {
        std::shuffle(order.begin(), order.end(), shuffle);
        for (const int pass : order)
            run(pass);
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
    // The reader opens with O_NOATIME where it may; so does (b) here.
    state.counters["ratio_b_all_noatime"] = ratio(ReaderAll, NeededAllNoAtime);
}
BENCHMARK(BM_ReaderAgainstBareIo)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// (b) with a cold cache: before each pass every file's pages are dropped, so
// the reader and the needed I/O each read the disk; the passes take turns.
void BM_ReaderAgainstNeededIoCold(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const Corpus& corpus = TheCorpus();
    using Clock = std::chrono::steady_clock;
    Clock::duration reader{}, needed{};
    bool readerFirst = true;
    const auto timed = [&](bool ofReader) {
        DropFromCache(corpus.all());
        const auto t = Clock::now();
        if (ofReader)
            ReadHeaders(corpus.all());
        else
            NeededIo(corpus.all());
        (ofReader ? reader : needed) += Clock::now() - t;
    };
    for (auto _ : state) {
        timed(readerFirst);
        timed(!readerFirst);
        readerFirst = !readerFirst;
    }
    const auto perFile = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() /
               static_cast<double>(state.iterations() * static_cast<std::int64_t>(corpus.all().size()));
    };
    state.counters["reader_cold_us"] = perFile(reader);
    state.counters["needed_io_cold_us"] = perFile(needed);
    state.counters["ratio_b_cold"] = std::chrono::duration<double>(reader) / std::chrono::duration<double>(needed);
}
BENCHMARK(BM_ReaderAgainstNeededIoCold)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
