// Times "Compile !" on a large source map (copy, script, launch through a recording launcher) against a
// plain copy of the same file, and prints the two medians in milliseconds.
#include "core/compileaction.h"
#include "tests/testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace {

// Sorts a copy and takes the element at size / 2, so an even count gives the upper of the two
// middle values: 8 timings give index 4, the fifth smallest. Needs at least one value.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? std::atoll(argv[1]) : 64;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 9;

    vbc::test::Fixture f;
    const QString source = f.writeFile("source/big.map");
    const QString output = f.makeFolder("maps");
    {
        QFile out(source);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        // A fixed seed makes every run write the same map bytes.
        std::mt19937_64 random(42);
        // A 1 MiB block is refilled with 8-byte random words before each write; 1 << 20 divides by
        // 8, so every byte is filled and the default 64 passes write 64 MiB.
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (qint64 i = 0; i < megabytes; ++i) {
            for (qsizetype j = 0; j + 8 <= block.size(); j += 8) {
                const quint64 value = random();
                std::memcpy(block.data() + j, &value, 8);
            }
            out.write(block);
        }
    }

    vbc::CompileSettings settings;
    settings.SourceMapPath = source;
    settings.CompiledMapsFolder = output;
    settings.MapName = QStringLiteral("big");
    const std::filesystem::path plainFrom = source.toStdString();
    const std::filesystem::path plainTo = f.path("plain.map").toStdString();

    std::vector<double> compile, copy;
    // Rounds run from 0 to `runs` inclusive, so the default 9 gives 10 rounds: round 0 is dropped
    // and 9 timings are kept for each median.
    for (int run = 0; run <= runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        vbc::StartCompile(settings, f.services);
        const double compileMs = clock.nsecsElapsed() / 1e6;
        clock.restart();
        // Each round's plain copy overwrites the same target, so every round copies the full file.
        std::filesystem::copy_file(plainFrom, plainTo, std::filesystem::copy_options::overwrite_existing);
        const double copyMs = clock.nsecsElapsed() / 1e6;
        if (run == 0)
            continue; // the first round fills the caches
        compile.push_back(compileMs);
        copy.push_back(copyMs);
    }
    // Each round must have launched once through the recording launcher (runs + 1 launches in
    // all), and no message may have been shown.
    if (!f.messages.shown.isEmpty() || f.launcher.launched.size() != runs + 1) {
        std::fprintf(stderr, "bench-compile: the compile did not run: %s\n",
                     qPrintable(f.messages.shown.value(0)));
        return 1;
    }
    std::printf("%.2f %.2f\n", median(compile), median(copy));
    return 0;
}
