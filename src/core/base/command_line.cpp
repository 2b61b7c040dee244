/*
 * Finds options in the argument list, scanning it afresh on each call and storing nothing. Both
 * functions split the option description at its colons and compare in lower case. FindValueOption
 * returns text in its original case, FindSwitch a yes or no.
 */
#include "command_line.h"

namespace quorimet {

namespace {

// An empty part stays empty rather than becoming "-", so callers can recognise a missing alias.
QString optionName(const QString &part)
{
    const QString lower = part.toLower();
    if (lower.isEmpty() || lower.startsWith(u'-'))
        return lower;
    return u'-' + lower;
}

// The part of a parameter before its first "=", all of it when it has none.
QString beforeEquals(const QString &parameter)
{
    const qsizetype eq = parameter.indexOf(u'=');
    return eq < 0 ? parameter : parameter.left(eq);
}

} // namespace

std::optional<QString> FindValueOption(const QStringList &arguments, const QString &option)
{
    const QStringList parts = option.split(u':');
    const QString name = optionName(parts.value(0));
    const QString alias = parts.size() > 1 ? optionName(parts.at(1)) : QString();
    const QString tag = parts.last().toLower();
    // An empty alias never matches (an empty parameter would otherwise).
    const auto matches = [&](const QString &p) { return p == name || (!alias.isEmpty() && p == alias); };

    if (tag == u"default" && arguments.size() == 1 && !arguments.first().contains(u'='))
        return arguments.first();

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &parameter = arguments.at(i);
        const QString p = parameter.toLower();
        if (matches(p)) {
            // A following parameter that begins with "-" counts as another option, and the search
            // goes on for a later occurrence that has a value.
            if (i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(u'-'))
                return arguments.at(i + 1);
            continue;
        }
        // Only the first "=" separates: "-DB=a=b" gives "a=b", and "-DB=" gives an empty value,
        // which differs from nullopt.
        if (matches(beforeEquals(p)))
            return parameter.mid(parameter.indexOf(u'=') + 1);
    }
    return std::nullopt;
}

bool FindSwitch(const QStringList &arguments, const QString &option, bool defaultValue)
{
    const qsizetype colon = option.indexOf(u':');
    const QString name = optionName(colon < 0 ? option : option.left(colon));
    const QString alias = colon < 0 ? QString() : optionName(option.mid(colon + 1));

    for (const QString &parameter : arguments) {
        const QString p = beforeEquals(parameter).toLower();
        for (const QString &form : {name, alias}) {
            if (form.isEmpty())
                continue;
            if (p == form || p == form + u'+')
                return true;
            if (p == form + u'-')
                return false;
        }
    }
    return defaultValue;
}

} // namespace quorimet
