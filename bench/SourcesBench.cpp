// Reads the benchmark's workbook and text file into the source grid and
// prints time and peak memory of each, beside two baselines measured in the
// same run: openpyxl (read-only mode, the usual Python reader) reading the
// same workbook, and the floor: inflating and SAX-parsing the worksheet
// part alone with libzip and expat, doing nothing with what is parsed.
//
//   bench_sources <workbook.xlsx> <text.csv> [repetitions]
//
// Every measurement runs in a child process of its own, so its peak
// resident memory (from wait4) is its own; the best of the repetitions
// counts.
#include "engine/ColumnLetters.h"
#include "engine/ImportRecords.h"
#include "sources/FileParser.h"

#include <expat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// peakKilobytes comes from ru_maxrss, which Linux reports in kilobytes.
struct Figures {
    double seconds = 0;
    long peakKilobytes = 0;
    long rows = 0;
};

// Steady-clock seconds; only the difference between two calls means anything.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs `work` in a child. The child writes "seconds rows" to the pipe.
Figures InChild(const std::function<void(int)>& work) {
    int channel[2];
    if (pipe(channel) != 0) std::exit(2);
    // The child runs `work` and leaves through _exit, so it skips exit handlers and does not flush
    // the stdio buffers it inherited a second time.
    pid_t child = fork();
    if (child < 0) std::exit(2);
    if (child == 0) {
        close(channel[0]);
        work(channel[1]);
        _exit(0);
    }
    // The parent closes its copy of the write end, so read returns 0 when a child exits without
    // writing. A single read takes up to 127 bytes into a zeroed buffer, so sscanf always sees a
    // terminated string.
    close(channel[1]);
    char buffer[128] = {};
    ssize_t n = read(channel[0], buffer, sizeof buffer - 1);
    close(channel[0]);
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and returns that child's own resource usage, including its peak
    // resident memory.
    wait4(child, &status, 0, &usage);
    Figures figures;
    // A missing report, a nonzero or abnormal exit, or text that does not parse as two numbers
    // stops the whole benchmark with status 1.
    if (n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(buffer, "%lf %ld", &figures.seconds, &figures.rows) != 2) {
        std::fprintf(stderr, "bench_sources: a measurement failed\n");
        std::exit(1);
    }
    figures.peakKilobytes = usage.ru_maxrss;
    return figures;
}

// Sends "seconds rows" in one write. A short write ends the child with status 3, which InChild
// treats as a failed measurement.
void Report(int channel, double seconds, long rows) {
    char buffer[128];
    int n = std::snprintf(buffer, sizeof buffer, "%.6f %ld", seconds, rows);
    if (write(channel, buffer, static_cast<size_t>(n)) != n) _exit(3);
}

// Times LoadFile alone, into a fresh grid with a mode of ten fields for the ten columns. The
// reported count is the grid's row count less one. An exception prints its text and ends the child
// with status 1.
void LoadIntoGrid(const std::string& path, int channel) {
    brugwerk::TMode mode;
    mode.Fields.resize(10);
    brugwerk::TSourceGrid grid;
    double start = Now();
    try {
        brugwerk::TFileParser::LoadFile(grid, path, true, 1, mode, brugwerk::ColumnLetters(), nullptr, nullptr);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        _exit(1);
    }
    Report(channel, Now() - start, grid.RowCount() - 1);
}

struct FloorCount {
    long rows = 0;
};

// Counts each element named exactly "row". The other two handlers do nothing, so the floor only
// inflates and tokenises the part.
void XMLCALL FloorStart(void* data, const XML_Char* name, const XML_Char**) {
    if (name[0] == 'r' && name[1] == 'o' && name[2] == 'w' && name[3] == '\0') ++static_cast<FloorCount*>(data)->rows;
}
void XMLCALL FloorEnd(void*, const XML_Char*) {}
void XMLCALL FloorText(void*, const XML_Char*, int) {}

// Opens only the first worksheet part; shared strings and every other part are never read.
void ParseSheetOnly(const std::string& path, int channel) {
    double start = Now();
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) _exit(1);
    zip_file_t* part = zip_fopen(archive, "xl/worksheets/sheet1.xml", 0);
    if (part == nullptr) _exit(1);
    XML_Parser parser = XML_ParserCreate(nullptr);
    FloorCount count;
    XML_SetUserData(parser, &count);
    XML_SetElementHandler(parser, FloorStart, FloorEnd);
    XML_SetCharacterDataHandler(parser, FloorText);
    for (;;) {
        // zip_fread inflates straight into expat's own buffer, so nothing is copied. n == 0 marks
        // the end: that last call passes isFinal as true and the loop then stops. Any read or
        // parse error ends the child with status 1.
        void* buffer = XML_GetBuffer(parser, 256 * 1024);
        zip_int64_t n = zip_fread(part, buffer, 256 * 1024);
        if (n < 0) _exit(1);
        if (XML_ParseBuffer(parser, static_cast<int>(n), n == 0) != XML_STATUS_OK) _exit(1);
        if (n == 0) break;
    }
    XML_ParserFree(parser);
    zip_fclose(part);
    // zip_discard closes the archive without writing anything back.
    zip_discard(archive);
    Report(channel, Now() - start, count.rows);
}

// The script starts its clock just before load_workbook, so interpreter start-up is left out of
// the seconds but still counts in the peak memory. It prints in Report's "seconds rows" format.
const char* const OpenpyxlScript =
    "import sys, time\n"
    "import openpyxl\n"
    "start = time.perf_counter()\n"
    "book = openpyxl.load_workbook(sys.argv[1], read_only=True, data_only=True)\n"
    "rows = 0\n"
    "for row in book.worksheets[0].iter_rows(values_only=True):\n"
    "    rows += 1\n"
    "book.close()\n"
    "sys.stdout.write('%.6f %d' % (time.perf_counter() - start, rows))\n";

// dup2 puts the pipe on standard output so the script's output reaches InChild; execl returns only
// on failure.
void Openpyxl(const std::string& path, int channel) {
    dup2(channel, STDOUT_FILENO);
    execl("/usr/bin/python3", "python3", "-c", OpenpyxlScript, path.c_str(), static_cast<char*>(nullptr));
    _exit(1);
}

// Keeps the lowest seconds and the lowest peak separately, so the two may come from different
// runs; rows come from the last run. For example, runs of (1.2 s, 300 MB) and (1.0 s, 310 MB) give
// 1.0 s and 300 MB.
Figures Best(int repetitions, const std::function<void(int)>& work) {
    Figures best;
    for (int i = 0; i < repetitions; ++i) {
        Figures figures = InChild(work);
        if (i == 0 || figures.seconds < best.seconds) best.seconds = figures.seconds;
        if (i == 0 || figures.peakKilobytes < best.peakKilobytes) best.peakKilobytes = figures.peakKilobytes;
        best.rows = figures.rows;
    }
    return best;
}

void Print(const char* what, const Figures& figures) {
    // Dividing kilobytes by 1024 gives MiB.
    std::printf("%-44s %9.3f s %9.1f MiB peak %8ld rows\n", what, figures.seconds,
                static_cast<double>(figures.peakKilobytes) / 1024.0, figures.rows);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_sources <workbook.xlsx> <text.csv> [repetitions]\n");
        return 2;
    }
    const std::string workbook = argv[1];
    const std::string text = argv[2];
    const int repetitions = argc > 3 ? std::atoi(argv[3]) : 3;

    // A child that only reports zeros shows the peak memory every forked child starts with; it is
    // printed beside the other figures.
    Figures idle = Best(repetitions, [](int channel) { Report(channel, 0, 0); });
    Figures xlsx = Best(repetitions, [&](int channel) { LoadIntoGrid(workbook, channel); });
    Figures csv = Best(repetitions, [&](int channel) { LoadIntoGrid(text, channel); });
    Figures floor = Best(repetitions, [&](int channel) { ParseSheetOnly(workbook, channel); });
    Figures python = Best(repetitions, [&](int channel) { Openpyxl(workbook, channel); });

    std::printf("Source reader, best of %d (peak includes the %.1f MiB of an idle child)\n", repetitions,
                static_cast<double>(idle.peakKilobytes) / 1024.0);
    Print("xlsx into the grid (TFileParser::LoadFile)", xlsx);
    Print("csv into the grid (TFileParser::LoadFile)", csv);
    Print("floor: libzip + expat over the sheet alone", floor);
    Print("openpyxl read-only, values only", python);
    // Both ratios use the best seconds; for example, openpyxl at 12 s and xlsx at 1 s prints
    // 12.0x.
    std::printf("xlsx is %.1fx faster than openpyxl (aim: at least 10x)\n", python.seconds / xlsx.seconds);
    std::printf("xlsx takes %.2fx the floor (aim: at most 1.5x)\n", xlsx.seconds / floor.seconds);
    return 0;
}
