/*
 * Collects version texts into a VersionStrings value, either from a lookup by resource name, which
 * compiledIn() runs with FileVersionText, or from the application object.
 */
#include "version_strings.h"

#include "base/environment.h"

#include "build_info.h"

#include <QCoreApplication>

namespace quorimet {

VersionStrings VersionStrings::fromLookup(const std::function<QString(const QString &name)> &lookup)
{
    VersionStrings v;
    // Calling an empty std::function would throw, so without a lookup the texts stay empty.
    if (!lookup)
        return v;
    v.fileDescription = lookup(QStringLiteral("FileDescription"));
    v.fileVersion = lookup(QStringLiteral("FileVersion"));
    v.productName = lookup(QStringLiteral("ProductName"));
    v.legalCopyright = lookup(QStringLiteral("LegalCopyright"));
    v.productVersion = lookup(QStringLiteral("ProductVersion"));
    return v;
}

VersionStrings VersionStrings::compiledIn()
{
    return fromLookup(&FileVersionText);
}

VersionStrings VersionStrings::fromApplication()
{
    VersionStrings v;
    v.productName = QCoreApplication::applicationName();
    QString version = QCoreApplication::applicationVersion();
#ifdef QUORIMET_VERSION
    if (version.isEmpty())
        version = QStringLiteral(QUORIMET_VERSION);
#endif
    v.fileVersion = version;
    v.productVersion = version;
    return v;
}

} // namespace quorimet
