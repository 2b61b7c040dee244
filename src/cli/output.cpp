#include "output.h"

#include "estimation/calculation_state.h"
#include "tables/dataset.h"

#include <QLocale>
#include <QStringList>

#include <cmath>
#include <cstdio>

namespace quorimet {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

QString forTerminal(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.trimmed();
}

QString scriptText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        break;
    }
    QString text = value.toString();
    text.replace(u'\t', u' ');
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

QString jsonString(const QString &text)
{
    QString result = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': result += QStringLiteral("\\\""); break;
        case '\\': result += QStringLiteral("\\\\"); break;
        case '\n': result += QStringLiteral("\\n"); break;
        case '\r': result += QStringLiteral("\\r"); break;
        case '\t': result += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                result += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                result += c;
        }
    }
    return result + u'"';
}

void writeBytes(const QByteArray &bytes)
{
    out().flush();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void printRows(const Dataset &ds)
{
    const QList<FieldDef> fields = ds.gridFields();
    QStringList header;
    for (const FieldDef &f : fields)
        header << f.name;
    out() << header.join(u'\t') << '\n';
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList line;
        for (const FieldDef &f : fields)
            line << scriptText(ds.value(r, f.name));
        out() << line.join(u'\t') << '\n';
    }
    out().flush();
}

void printEstimateText(const CalculationState &state, const QStringList &messages)
{
    for (const CalculationState::Entry &e : state.entries())
        if (e.visible)
            out() << e.caption << ' ' << e.text << '\n';
    for (const QString &m : messages)
        out() << "Message: " << m << '\n';
    out().flush();
}

void printEstimateJson(const CalculationState &state, const QStringList &messages)
{
    QStringList members;
    for (const CalculationState::Entry &e : state.entries()) {
        QString value;
        if (e.value.typeId() == QMetaType::QString) {
            value = e.value.toString().isEmpty() ? QStringLiteral("null") : jsonString(e.value.toString());
        } else {
            const double d = e.value.toDouble();
            value = (!std::isfinite(d) || d == -1) ? QStringLiteral("null")
                                                   : QString::number(d, 'g', QLocale::FloatingPointShortest);
        }
        members << jsonString(e.key) + QStringLiteral(": ") + value;
    }
    QStringList quoted;
    for (const QString &m : messages)
        quoted << jsonString(m);
    members << QStringLiteral("\"messages\": [") + quoted.join(QStringLiteral(", ")) + u']';
    out() << "{\n  " << members.join(QStringLiteral(",\n  ")) << "\n}" << Qt::endl;
}

} // namespace quorimet
