/*
 * Answers the help and version options straight from argc and argv. commandLineInfo picks the
 * request; answerCommandLineInfo turns it into text, writes that to standard output as UTF-8 and
 * returns the exit code. Only the help is translated, so only that path builds an application
 * object, and none may exist yet when it does.
 */
#include "CommandLineInfo.h"

#include "AppLocale.h"
#include "CBuiltinService.h"
#include "HandOverFrame.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace {
// One line of a two-column table: the names in a column nWidth wide, the
// explanation after them.
QString row(const QString &szNames, const QString &szText, int nWidth = 13)
{
    // The negative width pads on the right: "-h, --help" has 10 characters and gets three blanks,
    // while "    --version" fills the 13 exactly. Longer names are not cut; they push their
    // explanation to the right.
    return QStringLiteral("  %1  %2\n").arg(szNames, -nWidth).arg(szText);
}
} // namespace

EmCommandLineInfo commandLineInfo(int argc, char **argv)
{
    EmCommandLineInfo emInfo = EmCommandLineInfo::None;
    // Starts at 1 because argv[0] is the program's name. Arguments are compared whole, so
    // "--help=x" is no match.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0)
            return EmCommandLineInfo::Help;
        // Only remembered, not returned, because a help option may still follow: "--version -h"
        // gives Help.
        if (std::strcmp(argv[i], "--version") == 0)
            emInfo = EmCommandLineInfo::Version;
    }
    return emInfo;
}

QString commandLineHelp()
{
    // The breaks between the parts are added outside the translated texts, so a translation cannot
    // lose them.
    const QChar cLine = QLatin1Char('\n');
    QString szHelp;
    szHelp += QCoreApplication::translate("CommandLineInfo", "Usage: velmo [PATH]...\n"
                                                             "       velmo -h | --help | --version")
        + cLine + cLine;
    szHelp += QCoreApplication::translate(
                  "CommandLineInfo", "Starts the batch renamer. Each PATH, a file or a folder (or a file: address), "
                                     "is added\nto the list of the current task. When the program is already "
                                     "running, the paths go to\nits window and this start ends at once.")
        + cLine + cLine;
    szHelp += QCoreApplication::translate("CommandLineInfo", "Options:") + cLine;
    szHelp += row(QStringLiteral("-h, --help"), QCoreApplication::translate("CommandLineInfo", "show this help and end"));
    szHelp += row(QStringLiteral("    --version"),
                  QCoreApplication::translate("CommandLineInfo", "show the version and end"));
    szHelp += cLine + QCoreApplication::translate("CommandLineInfo", "Exit status:") + cLine;
    szHelp += row(QStringLiteral("0"),
                  QCoreApplication::translate("CommandLineInfo",
                                              "this start was the program itself, and its window was closed"),
                  1);
    // This code and the next two are the constants that CLaterStart::run returns, so the help
    // follows them when their values change.
    szHelp += row(QString::number(kLaterStartHandedOver),
                  QCoreApplication::translate("CommandLineInfo", "the program was already running and took everything "
                                                                 "this start handed over"),
                  1);
    szHelp += row(QString::number(kLaterStartNotHandedOver),
                  QCoreApplication::translate("CommandLineInfo", "nothing was handed over: the running program did not "
                                                                 "answer in time, or was too busy"),
                  1);
    szHelp += row(QString::number(kLaterStartRefused),
                  QCoreApplication::translate("CommandLineInfo", "the running program refused some or all of what this "
                                                                 "start handed over: a path where nothing is, an "
                                                                 "unknown option, or more than it keeps waiting"),
                  1);
    return szHelp;
}

QString commandLineVersion()
{
    return QStringLiteral("velmo %1\n").arg(QString::fromLatin1(CBuiltinService::kLocalVersion));
}

int answerCommandLineInfo(EmCommandLineInfo emInfo, int argc, char **argv)
{
    QString szText;
    // Every value but Help prints the version, None included, so the caller must sort out None
    // first.
    if (emInfo == EmCommandLineInfo::Help) {
        // Only for the catalogues: no display, no event loop.
        QCoreApplication app(argc, argv);
        // Has to come before commandLineHelp, which looks its texts up at the moment it is called.
        // The finished text is held in szText and outlives the application object.
        installTranslators(&app);
        szText = commandLineHelp();
    } else {
        szText = commandLineVersion();
    }
    const QByteArray szBytes = szText.toUtf8();
    const bool blWritten = std::fwrite(szBytes.constData(), 1, size_t(szBytes.size()), stdout) == size_t(szBytes.size());
    // Output is buffered, so a full disk may show only at the flush; a short write or a failed
    // flush gives 1.
    return blWritten && std::fflush(stdout) == 0 ? 0 : 1;
}
