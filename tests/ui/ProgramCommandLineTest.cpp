// The built program's command line: --help and --version answered without a
// display, refusals with status 1.

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// Starts the built kvadrel binary as a child process and judges it by its exit status and captured
// output alone. runKvadrel prepares the environment, waits for the program to end and returns a
// ProgramRun that each test then checks. The status starts at -1 and becomes -2 after a crash, so
// neither a hang nor a crash can pass for the 0 or 1 the tests expect.
struct ProgramRun {
    int status = -1;
    QString out, err;
};

ProgramRun runKvadrel(const QStringList& arguments, bool withDisplay) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // All three are removed first, so that a display inherited from the caller cannot hide that
    // the program needs one.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    if (withDisplay)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KVADREL_BIN_DIR "/kvadrel"), arguments);
    ProgramRun run;
    // Also false when the program could not be started at all; the run then keeps status -1 and
    // empty output.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // exitCode() means something only after a normal exit, hence the separate value for a crash.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

TEST(ProgramCommandLine, helpAndVersionNeedNoDisplay) {
    const ProgramRun version = runKvadrel({QStringLiteral("--version")}, false);
    EXPECT_EQ(version.status, 0) << version.err.toStdString();
    EXPECT_TRUE(version.out.startsWith(QLatin1String("kvadrel "))) << version.out.toStdString();

    const ProgramRun help = runKvadrel({QStringLiteral("tank.svxl"), QStringLiteral("-h")}, false);
    EXPECT_EQ(help.status, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith(QLatin1String("Usage: kvadrel [options] [FILE.svxl]\n")))
        << help.out.toStdString();
}

TEST(ProgramCommandLine, refusalsEndWithStatus1BeforeAnyWindow) {
    // Run with the offscreen platform, so that a missing display cannot be what produces status 1.
    const ProgramRun unknown = runKvadrel({QStringLiteral("--bogus")}, true);
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(unknown.err.contains(QLatin1String("bogus"))) << unknown.err.toStdString();
    EXPECT_TRUE(unknown.out.isEmpty());

    const ProgramRun two = runKvadrel({QStringLiteral("a.svxl"), QStringLiteral("b.svxl")}, true);
    EXPECT_EQ(two.status, 1);
    EXPECT_TRUE(two.err.contains(QLatin1String("a.svxl, b.svxl"))) << two.err.toStdString();

    // Qt's own options beside --version do not stand in its way.
    const ProgramRun qtOption = runKvadrel(
        {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--version")},
        false);
    EXPECT_EQ(qtOption.status, 0) << qtOption.err.toStdString();
}

} // namespace
