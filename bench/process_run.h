#pragma once

// One program run as a process of its own with a settings home of its own:
// timed from its start to its end, its peak resident size as the kernel
// counted it (wait4), its standard output kept or thrown away. Spawned
// directly, without QProcess, so that the child is charged with nothing of
// the benchmark's own memory.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryFile>

#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

struct ProcessRun
{
    bool ok = false;
    double ms = 0;
    double peakMb = 0;
    QByteArray output; // standard output, when kept
};

inline ProcessRun runProcessWithHome(const QString &program, const QStringList &args, const QString &home,
                                     bool keepOutput)
{
    ProcessRun run;
    QTemporaryFile out;
    if (keepOutput && !out.open())
        return run;
    std::vector<QByteArray> argBytes{QFile::encodeName(program)};
    for (const QString &a : args)
        argBytes.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> envBytes;
    for (char **e = environ; *e; ++e) {
        const QByteArrayView entry(*e);
        if (!entry.startsWith("HOME=") && !entry.startsWith("XDG_CONFIG_HOME=") && !entry.startsWith("XDG_DATA_HOME="))
            envBytes.emplace_back(*e);
    }
    envBytes.push_back("HOME=" + QFile::encodeName(home));
    envBytes.push_back("XDG_CONFIG_HOME=" + QFile::encodeName(home) + "/.config");
    envBytes.push_back("XDG_DATA_HOME=" + QFile::encodeName(home) + "/.local/share");
    std::vector<char *> envp;
    for (QByteArray &e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (keepOutput)
        posix_spawn_file_actions_adddup2(&actions, out.handle(), STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(program));
        return run;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.ms = timer.nsecsElapsed() / 1e6;
    run.peakMb = usage.ru_maxrss / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (keepOutput) {
        out.seek(0);
        run.output = out.readAll();
    }
    return run;
}
