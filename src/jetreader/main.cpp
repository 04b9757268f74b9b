// kurvix-jet: reads one old Access fund file and writes it as a fund file of the program.
// The program runs it as a child with limits of time and memory, so that a damaged file
// that crashes or loops in mdbtools takes down this process only.
//
//     kurvix-jet <Access file> <new fund file> [<program folder>]
//
// With a program folder, the temporaries it makes are noted there as the program notes its own,
// so that what a killed reader left is removed.
//
// One line on standard output says how it went: "converted", or "nofund", "damaged" or
// "failed" followed by a blank and the cause. The exit code is 0 only after "converted".

#include "jetconvert.h"
#include "model/tempnote.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

const char* word(JetConvert::Outcome outcome) {
    switch (outcome) {
    case JetConvert::Outcome::Converted:
        return "converted";
    case JetConvert::Outcome::NoFundFile:
        return "nofund";
    case JetConvert::Outcome::Damaged:
        return "damaged";
    case JetConvert::Outcome::Failed:
        break;
    }
    return "failed";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: kurvix-jet <Access file> <new fund file> [<program folder>]\n");
        std::printf("failed usage\n");
        return 2;
    }
    // The program stops reading warnings once it has enough of them; a write past that fails
    // and is no reason to stop reading the file.
    std::signal(SIGPIPE, SIG_IGN);
    // The status gets standard output to itself: what mdbtools prints there goes to standard error.
    const int statusFd = dup(STDOUT_FILENO);
    FILE* status = statusFd < 0 ? nullptr : fdopen(statusFd, "w");
    if (!status || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 3;
    QCoreApplication app(argc, argv);
    const QString jet = QFile::decodeName(argv[1]);
    const QString target = QFile::decodeName(argv[2]);
    if (argc == 4) TempNote::keepIn(QFile::decodeName(argv[3]));
    QString detail;
    const JetConvert::Outcome outcome = JetConvert::writeFundFile(jet, target, &detail);
    // The status stays one short line, whatever the cause's text holds.
    QByteArray cause = detail.simplified().toUtf8().left(300);
    if (outcome == JetConvert::Outcome::Converted)
        std::fprintf(status, "%s\n", word(outcome));
    else
        std::fprintf(status, "%s %s\n", word(outcome), cause.constData());
    std::fclose(status);
    return outcome == JetConvert::Outcome::Converted ? 0 : 1;
}
