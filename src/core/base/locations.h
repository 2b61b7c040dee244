#pragma once

#include <QString>

namespace quorimet {

// Where the program finds its files.
//
// The executables of a build tree live in <source>/build/bin/. When
// <programDir>/../../dev/Quorimet.INI exists, the program runs in development
// mode against the source tree: that file is the settings file, the database
// starts in <source>/dev/database/, and the creation script source, the
// productivity sample and the import dictionary come from <source>/data/.
//
// Shipped files are looked for beside the executable first, then in the
// installed data directory <programDir>/../share/quorimet/, so that a build tree
// and an installed system both work.
class Locations
{
public:
    // The running executable's directory.
    Locations();
    // An explicit program directory (tests).
    explicit Locations(const QString &programDir);

    // The executable's directory, absolute, with a trailing '/'.
    const QString &programDir() const { return m_programDir; }
    bool developmentMode() const { return m_developmentMode; }

    // The settings file to read: the development settings file in development
    // mode, otherwise Quorimet.INI beside the executable.
    QString settingsFile() const;
    // The installed copy read when the file beside the executable is missing and
    // cannot be written; empty in development mode.
    QString settingsFallbackFile() const;

    // The source tree's root with a trailing '/'; empty outside development mode.
    const QString &sourceDir() const { return m_sourceDir; }
    // <source>/dev/database/; empty outside development mode.
    QString developmentDatabaseDir() const;
    // <source>/data/; empty outside development mode.
    QString developmentDataDir() const;
    // <source>/data/script/Quorimet.sql, the creation script's plain source;
    // empty outside development mode.
    QString developmentScriptSource() const;

    // The installed data directory <programDir>/../share/quorimet/.
    QString installedDataDir() const;

    // A shipped file: beside the executable when it is there, else in the
    // installed data directory when it is there; when neither holds it, the
    // path beside the executable (so that a message names the expected place).
    QString dataFile(const QString &name) const;

    // In development mode, when the development data directory exists, the file
    // of that name there (whether or not it exists); otherwise dataFile(name).
    // For the productivity sample and the import dictionary.
    QString shippedFile(const QString &name) const;

private:
    QString m_programDir;
    QString m_sourceDir;
    bool m_developmentMode = false;
};

} // namespace quorimet
