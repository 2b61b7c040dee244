#include "import_header.h"

#include "base/status_bar.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace quorimet {

namespace {

constexpr int HeaderLines = 10;
// A header line is short; a longer one is read in pieces, so that a large
// binary file never has to be read whole.
constexpr qint64 MaxLineBytes = 64 * 1024;

// Text as the system's XML files are read: UTF-8, and a line that is not UTF-8
// as Latin-1 so that no byte is lost.
QString decodeLine(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

// Removes the characters with codes 0 to 32 at both ends.
QString trimControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

// The text after the first occurrence of what; the whole text when it does not
// occur.
QString after(const QString &text, const QString &what)
{
    const qsizetype at = text.indexOf(what);
    return at < 0 ? text : text.mid(at + what.size());
}

bool isMeasurementKind(const QString &doctypeName)
{
    return doctypeName.endsWith(QLatin1String("ENTITY"));
}

} // namespace

QString ReadImportHeader(const QString &fileName)
{
    QString result;
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists() || info.isDir())
        return result;
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return result;

    for (int n = 0; n < HeaderLines && !file.atEnd(); ++n) {
        QByteArray bytes = file.readLine(MaxLineBytes);
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        const QString line = decodeLine(bytes);

        if (line.contains(QLatin1String("<!--")) && line.contains(QLatin1String("DOCTYPE"))
            && line.contains(QLatin1String("SYSTEM"))) {
            const qsizetype doctype = line.indexOf(QLatin1String("DOCTYPE"));
            const qsizetype start = doctype + 7;
            const qsizetype system = line.indexOf(QLatin1String("SYSTEM"), start);
            if (system >= 0)
                result = trimControls(line.mid(start, system - start));
        }

        // The product belongs to measurement files only; in a project file the
        // same pattern is just a value (a project called "New Product").
        if (isMeasurementKind(result) && line.contains(QLatin1String(" Product")) && line.contains(u'=')
            && line.contains(u'"')) {
            QString value = after(line, QStringLiteral(" Product"));
            value = after(value, QStringLiteral("="));
            value = after(value, QStringLiteral("\""));
            const qsizetype quote = value.indexOf(u'"');
            value = quote < 0 ? QString() : value.left(quote);
            result += u'(' + trimControls(value) + u')';
            break;
        }
    }
    return result;
}

void checkImportFile(TMyStatusBarBase &statusBar, const QString &fileName, const QString &expectedHeader)
{
    const QFileInfo info(fileName);
    // A file that is not there has no header to be wrong about.
    if (fileName.isEmpty() || !info.isFile())
        statusBar.ShowError(QStringLiteral("File \"") + fileName + QStringLiteral("\" doesn't exist "), false);
    if (u'.' + info.suffix().toLower() != QLatin1String(".xml"))
        statusBar.ShowError(info.fileName() + QStringLiteral(" is not  an XML file!"), false);
    const QString header = ReadImportHeader(fileName);
    if (header != expectedHeader)
        statusBar.ShowError(fileName + QStringLiteral(" has invalid or no DOCTYPE (") + header + QStringLiteral(")!"),
                            false);
}

} // namespace quorimet
