#pragma once

#include <QString>

#include <functional>

namespace quorimet {

// The version texts the about box shows, by their version-resource names.
struct VersionStrings
{
    QString fileDescription; // "FileDescription"
    QString fileVersion;     // "FileVersion"
    QString productName;     // "ProductName"
    QString legalCopyright;  // "LegalCopyright"
    QString productVersion;  // "ProductVersion"

    // No version information at all: the about box keeps its design texts.
    bool isEmpty() const
    {
        return fileDescription.isEmpty() && fileVersion.isEmpty() && productName.isEmpty()
            && legalCopyright.isEmpty() && productVersion.isEmpty();
    }

    // Each text asked for by its resource name, as a version lookup answers.
    static VersionStrings fromLookup(const std::function<QString(const QString &name)> &lookup);
    // The program's own version information, compiled in from the build's
    // project version (name, description, copyright and versions). What the
    // about box shows unless told otherwise.
    static VersionStrings compiledIn();
    // The application object's name and version; the version falls back to
    // the one the program was built with.
    static VersionStrings fromApplication();
};

} // namespace quorimet
