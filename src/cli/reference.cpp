// The manual page and the shell completions of the tool, made from the table
// of commands and from the help text itself: a command added to the table, an
// option or a changed line of help reaches them with the next build.

#include "reference.h"

#include "cli.h"
#include "commands.h"

#include "estimation/estimation_codes.h"
#include "session/table_windows.h"

#include "build_info.h"

#include <QRegularExpression>

namespace quorimet {

namespace {

// The help text's paragraphs around the command list: the usage line, what
// stands before the list and what follows it.
struct HelpParts
{
    // The first paragraph as it stands, its leading word included; manPage cuts that word off.
    QString usage;
    // Becomes the DESCRIPTION section of the manual page.
    QStringList head;
    // Holds the option list that globalOptions reads, besides the closing remarks.
    QStringList tail;
};

// Cuts the help at its blank lines and sorts the paragraphs by position relative to the command
// list. With usage, an introduction, two group paragraphs, an option list and the exit status,
// head gets the introduction and tail the last two. The group paragraphs are dropped, because
// manPage writes the commands from the table instead.
HelpParts helpParts()
{
    const QStringList paragraphs = helpText().split(QStringLiteral("\n\n"));
    HelpParts parts;
    QStringList groups;
    // A group paragraph is recognised by its title, so the groups' names must open their
    // paragraphs in the help text exactly as the table spells them.
    for (const Command &c : commands())
        if (!groups.contains(c.group))
            groups << c.group;
    bool inList = false;
    bool afterList = false;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const QString paragraph = paragraphs.at(i).trimmed();
        if (paragraph.isEmpty())
            continue;
        // The test uses the position in the split text, so the usage line has to be the very first
        // paragraph.
        if (i == 0) {
            parts.usage = paragraph;
            continue;
        }
        bool isGroup = false;
        for (const QString &g : groups)
            isGroup = isGroup || paragraph.startsWith(g + u':');
        // inList is never reset: once the first group was met, a paragraph that is no group
        // belongs to the tail, even if another group should follow it.
        if (isGroup) {
            inList = true;
            continue;
        }
        if (!inList)
            parts.head << paragraph;
        else
            afterList = true;
        // The paragraph that has just set afterList is itself the first of the tail, which is why
        // this is a separate test.
        if (afterList)
            parts.tail << paragraph;
    }
    return parts;
}

// An option of the help's option list: its names, its value's name and its text.
struct HelpOption
{
    // All spellings of the option, short and long, with their dashes.
    QStringList names;
    // Empty for a flag; globalFlags and globalValueOptions tell the two sorts apart by this.
    QString valueName;
    // The left column as written, names and value together, which the manual page prints in bold.
    QString tag;
    // The right column, with its continuation lines joined into one.
    QString text;
};

// An option list is a heading line followed by a line that starts with two blanks and a dash. The
// second line is the one to look at, since trimming has already taken any indentation from the
// first.
bool isOptionList(const QString &paragraph)
{
    const QStringList lines = paragraph.split(u'\n');
    return lines.size() > 1 && lines.at(1).startsWith(QLatin1String("  -"));
}

// Reads the two columns of an option list. "  -h, --help  Show help" gives the names -h and
// --help, no value name and the text "Show help"; "  --db DIR  The folder" gives the name --db and
// the value name DIR.
QList<HelpOption> helpOptions(const QString &paragraph)
{
    // Exactly two blanks must precede the dash. The tag is matched lazily, so it ends at the first
    // run of two or more blanks; single blanks, as in "--db DIR", stay inside it.
    static const QRegularExpression entry(QStringLiteral("^  (-\\S.*?)(?:\\s{2,}(.*))?$"));
    QList<HelpOption> options;
    const QStringList lines = paragraph.split(u'\n');
    // The first line is the list's heading, not an option.
    for (const QString &line : lines.mid(1)) {
        const QRegularExpressionMatch m = entry.match(line);
        if (m.hasMatch()) {
            HelpOption o;
            o.tag = m.captured(1).trimmed();
            o.text = m.captured(2).trimmed();
            // Commas and blanks both separate the words of a tag; a word without a dash can then
            // only be the value's name.
            for (const QString &word : o.tag.split(QRegularExpression(QStringLiteral("[, ]+")), Qt::SkipEmptyParts)) {
                if (word.startsWith(u'-'))
                    o.names << word;
                else
                    o.valueName = word;
            }
            // A line that does not match the pattern, such as one indented further, continues the
            // text of the option before it.
            options << o;
        } else if (!options.isEmpty()) {
            options.last().text += u' ' + line.trimmed();
        }
    }
    return options;
}

// Takes the first option list after the command list and parses the help anew at each call.
// Without such a list the result is empty, and the completions then offer no global options.
QList<HelpOption> globalOptions()
{
    for (const QString &paragraph : helpParts().tail)
        if (isOptionList(paragraph))
            return helpOptions(paragraph);
    return {};
}

// --- What the arguments of a command hold --------------------------------

// The kinds the completions know: file, dir, table, codefield, assignment,
// command, projects, codes:WORD, choice:A|B, list:A,B,C; text for free text.
QString wordKind(const QString &word)
{
    // The order of the tests matters: "FIELD=VALUE" is an assignment whatever else it holds, and
    // "product|results" becomes "choice:product|results" before single names are compared.
    if (word.contains(u'='))
        return QStringLiteral("assignment");
    if (word.contains(u'|'))
        return QStringLiteral("choice:") + word;
    if (word == QLatin1String("TABLE"))
        return QStringLiteral("table");
    if (word == QLatin1String("FIELD"))
        return QStringLiteral("codefield");
    if (word == QLatin1String("DIR"))
        return QStringLiteral("dir");
    if (word == QLatin1String("COMMAND"))
        return QStringLiteral("command");
    // The ending is compared, so a longer name that ends in FILE also completes file names.
    if (word.endsWith(QLatin1String("FILE")) || word == QLatin1String("OUT"))
        return QStringLiteral("file");
    // Names that fit none of the above, such as NAME, get no proposals: neither script has a
    // branch for "text".
    return QStringLiteral("text");
}

// The words of a syntax line with their bracket depth and whether the bracket
// group they stand in starts with an option.
struct SyntaxWord
{
    QString text;
    // True for the option, its value and anything nested deeper in the same brackets; such words
    // are not positional arguments.
    bool inOptionGroup = false;
};

// Splits a syntax line at blanks and brackets. In "TABLE [--sub-type S] FILE", the words
// --sub-type and S are marked as part of an option group, while TABLE and FILE are not.
QList<SyntaxWord> syntaxWords(const QString &syntax)
{
    QList<SyntaxWord> words;
    QList<bool> groups; // per open bracket: does its group start with an option
    QString word;
    bool groupStarts = false;
    // Ends the current word. The first word after an opening bracket decides what its group is,
    // and that must happen before the word is stored so that the option itself is marked too.
    auto flush = [&] {
        if (word.isEmpty())
            return;
        if (groupStarts && !groups.isEmpty()) {
            groups.last() = word.startsWith(QLatin1String("--"));
            groupStarts = false;
        }
        // Looking at all open groups, not just the innermost, keeps a bracket nested inside an
        // option's group marked.
        words << SyntaxWord{word, groups.contains(true)};
        word.clear();
    };
    for (const QChar c : syntax) {
        if (c == u'[' || c == u'(') {
            flush();
            groups << false;
            groupStarts = true;
        } else if (c == u']' || c == u')') {
            // The word must be stored before its group is removed, or it would be judged by the
            // brackets outside.
            flush();
            // A closing bracket without an opening one is ignored.
            if (!groups.isEmpty())
                groups.removeLast();
        } else if (c == u' ') {
            flush();
        } else {
            // A bar is an ordinary character here: "a|b" stays one word, while a bar between
            // blanks becomes a word of its own.
            word += c;
        }
    }
    // The last word has no blank or bracket after it to end it.
    flush();
    return words;
}

// The positional arguments' kinds; a last kind that repeats ends with "...".
QStringList positionalKinds(const Command &command)
{
    // Example: "TABLE FIELD=VALUE ... [--json]" gives "table" and "assignment...". The scripts
    // pick the kind by the number of positional words already typed, so the order here must be
    // that of the syntax line.
    QStringList kinds;
    const QList<SyntaxWord> words = syntaxWords(command.syntax);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const SyntaxWord &w = words.at(i);
        if (w.inOptionGroup)
            continue;
        if (w.text.startsWith(QLatin1String("--"))) {
            // An option written in the line, with its value when one follows.
            if (command.valueOption(w.text))
                ++i;
            continue;
        }
        // "..." is no argument but a mark on the one before it, added once at most; a lone bar is
        // dropped.
        if (w.text == QLatin1String("...") || w.text == QLatin1String("|")) {
            if (w.text == QLatin1String("...") && !kinds.isEmpty() && !kinds.last().endsWith(QLatin1String("...")))
                kinds.last() += QStringLiteral("...");
            continue;
        }
        kinds << wordKind(w.text);
    }
    return kinds;
}

// The values a syntax line writes for an option ("--kinds design,code,test").
QString writtenChoices(const Command &command, const QString &option)
{
    const QList<SyntaxWord> words = syntaxWords(command.syntax);
    // The loop stops one short of the end, because an option in last place has no value written
    // after it.
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (words.at(i).text != option)
            continue;
        const QString value = words.at(i + 1).text;
        // A value with a capital letter is a placeholder such as FILE, not a choice, and ends the
        // search at once.
        if (value != value.toLower())
            return QString();
        if (value.contains(u','))
            return QStringLiteral("list:") + value;
        if (value.contains(u'|'))
            return QStringLiteral("choice:") + value;
    }
    return QString();
}

// Goes from the most specific source to the most general: the assignment mark, the choices written
// in the syntax line, the codes, the project list and last the value's name. The command is null
// for a global option, which has no syntax line.
QString optionKind(const Command *command, const QString &option, const QString &valueName, bool assignment)
{
    if (assignment)
        return QStringLiteral("assignment");
    if (command) {
        const QString written = writtenChoices(*command, option);
        if (!written.isEmpty())
            return written;
    }
    // A code takes the codes that "codes" lists under the option's own name.
    if (valueName == QLatin1String("CODE") || valueName == QLatin1String("S"))
        return QStringLiteral("codes:") + option.mid(2);
    // Decided by the option, since its value's name would not lead wordKind to the project list.
    if (option == QLatin1String("--project"))
        return QStringLiteral("projects");
    return wordKind(valueName);
}

// --- Manual page ----------------------------------------------------------

// Text for the man macros: backslashes and minus signs escaped, no line taken
// for a request.
QString roff(const QString &text)
{
    QString result = text;
    // Backslashes go first. "a-b" becomes "a\-b"; in the other order the backslash just added
    // would be escaped in its turn.
    result.replace(u'\\', QStringLiteral("\\e"));
    result.replace(u'-', QStringLiteral("\\-"));
    QStringList lines = result.split(u'\n');
    for (QString &line : lines)
        if (line.startsWith(u'.') || line.startsWith(u'\''))
            line.prepend(QStringLiteral("\\&"));
    return lines.join(u'\n');
}

// The paragraphs of a help text: flowing text filled, indented lines (option
// lists, examples) kept as they stand.
QString roffParagraphs(const QStringList &lines)
{
    // Collects neighbouring lines of the same sort into a block and writes a block when a blank
    // line comes, the indentation changes or the text ends.
    QString text;
    QStringList block;
    bool blockIndented = false;
    auto flush = [&] {
        if (block.isEmpty())
            return;
        // Between .nf and .fi the line breaks are kept, which columns and examples need; other
        // text is left for the formatter to fill.
        if (blockIndented)
            text += QStringLiteral(".PP\n.RS 2\n.nf\n") + roff(block.join(u'\n')) + QStringLiteral("\n.fi\n.RE\n");
        else
            text += QStringLiteral(".PP\n") + roff(block.join(u'\n')) + u'\n';
        block.clear();
    };
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty()) {
            flush();
            continue;
        }
        const bool indented = line.startsWith(QLatin1String("  "));
        // Has to run before blockIndented changes, because flush formats the finished block by its
        // old value.
        if (!block.isEmpty() && indented != blockIndented)
            flush();
        blockIndented = indented;
        // The two blanks are taken off because .RS 2 indents the block again.
        block << (indented ? line.mid(2) : line);
    }
    flush();
    return text;
}

// A sentence of the command list's lower-case line.
QString sentence(const QString &summary)
{
    // The empty case is kept apart because at(0) needs a character. "show the record" becomes
    // "Show the record."
    return summary.isEmpty() ? summary : summary.at(0).toUpper() + summary.mid(1) + u'.';
}

} // namespace

// Puts the page together section by section from helpParts and the command table. Text taken from
// the help passes through roff, while the macro lines are written as literals, already escaped
// where they need it.
QString manPage()
{
    const HelpParts parts = helpParts();
    const QString version = QStringLiteral(QUORIMET_VERSION);
    QString page;
    page += QStringLiteral(".\\\" The manual page of quorimet-cli, written by the build from the tool's own\n"
                           ".\\\" help (quorimet-cli --generate-reference man); edits here are lost.\n");
    // The date argument stays empty, so the page does not change with the day of the build. The
    // version is escaped too, as it may contain a minus sign.
    page += QStringLiteral(".TH QUORIMET\\-CLI 1 \"\" \"Quorimet %1\" \"User Commands\"\n").arg(roff(version));
    // Filled left, no hyphenation: the words of the help stay whole.
    page += QStringLiteral(".nh\n.ad l\n");
    page += QStringLiteral(".SH NAME\nquorimet\\-cli \\- estimate software projects from scripts with Quorimet\n");
    // Drops the usage line's first word. Without a blank indexOf gives -1, so mid(0) keeps the
    // whole text.
    page += QStringLiteral(".SH SYNOPSIS\n.nf\n") + roff(parts.usage.mid(parts.usage.indexOf(u' ') + 1))
            + QStringLiteral("\n.fi\n");

    page += QStringLiteral(".SH DESCRIPTION\n");
    for (const QString &paragraph : parts.head)
        page += roffParagraphs(paragraph.split(u'\n'));

    page += QStringLiteral(".SH COMMANDS\n");
    QString group;
    for (const Command &command : commands()) {
        // A heading is written whenever the group differs from the one before, so the commands of
        // a group must be neighbours in the table or its heading appears twice.
        if (command.group != group) {
            group = command.group;
            // A macro's argument has to stay on one line, hence the line breaks of a group's title
            // become blanks.
            page += QStringLiteral(".SS \"") + roff(QString(group).replace(u'\n', u' ')) + QStringLiteral("\"\n");
        }
        // The help of the command as "help COMMAND" shows it, less its usage line.
        QStringList help = helpText(command.name).split(u'\n');
        while (!help.isEmpty() && help.last().isEmpty())
            help.removeLast();
        // .TP takes the following line as the tag, so the bold usage line must come directly after
        // it.
        page += QStringLiteral(".TP\n.B ") + roff(command.usage()) + u'\n';
        // The summary forms the entry's first text; the detailed help follows inside .RS and .RE,
        // which keep its paragraphs indented under the command. mid(1) leaves out the usage line
        // already printed as the tag.
        page += roff(sentence(command.summary)) + QStringLiteral("\n.RS\n") + roffParagraphs(help.mid(1)) + QStringLiteral(".RE\n");
    }

    for (const QString &paragraph : parts.tail) {
        if (isOptionList(paragraph)) {
            // The list's heading line becomes the opening sentence of the section, because
            // helpOptions skips it.
            page += QStringLiteral(".SH OPTIONS\n") + roff(paragraph.section(u'\n', 0, 0)) + u'\n';
            for (const HelpOption &o : helpOptions(paragraph))
                page += QStringLiteral(".TP\n.B ") + roff(o.tag) + u'\n' + roff(o.text) + u'\n';
        } else if (paragraph.startsWith(QLatin1String("Exit status"))) {
            // What stands before the first colon becomes the section's title and everything after
            // it the text, so later colons survive.
            page += QStringLiteral(".SH \"") + paragraph.section(u':', 0, 0).toUpper() + QStringLiteral("\"\n")
                    + roff(paragraph.section(u':', 1, -1).trimmed()) + u'\n';
        } else {
            page += QStringLiteral(".SH NOTES\n") + roffParagraphs(paragraph.split(u'\n'));
        }
    }
    // .BR sets its arguments in bold and roman by turns without a gap, which prints quorimet(1).
    page += QStringLiteral(".SH SEE ALSO\n.BR quorimet (1)\n.PP\n")
            + roff(QStringLiteral("The guide to scripting a whole estimate, cli.md, and the description of the "
                                  "measurement files, measurement_files.md, are installed with the program's "
                                  "documentation (on Debian in /usr/share/doc/quorimet/)."))
            + u'\n';
    return page;
}

namespace {

// --- Completions -----------------------------------------------------------

QString shellQuoted(const QString &text)
{
    // Inside single quotes a shell treats nothing as special, but a quote cannot be escaped there.
    // It is closed, written as \' and opened again: it's becomes 'it'\''s'.
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

QStringList commandNames()
{
    QStringList names;
    for (const Command &c : commands())
        names << c.name;
    return names;
}

// The scripts fall back on this list when asking the tool for the codes of "method" brings
// nothing.
QStringList methodCodes()
{
    return QStringList{Method::Cocomo, Method::Cocomo2} + Method::interpolated();
}

// The spellings of an option are listed one by one, so -h and --help are both offered.
QStringList globalFlags()
{
    QStringList flags;
    for (const HelpOption &o : globalOptions())
        if (o.valueName.isEmpty())
            flags << o.names;
    return flags;
}

// The scripts also use this list to recognise that the word after such an option is its value and
// not a command or an argument.
QStringList globalValueOptions()
{
    QStringList names;
    for (const HelpOption &o : globalOptions())
        if (!o.valueName.isEmpty())
            names << o.names;
    return names;
}

// Feeds the "values" entry of a command's spec, which the scripts search together with the global
// value options.
QStringList valueOptionNames(const Command &command)
{
    QStringList names;
    for (const ValueOption &o : command.valueOptions)
        names << o.name;
    return names;
}

// The kinds of every option's value, as "COMMAND OPTION" (a global option
// under "*") to kind.
QList<std::pair<QString, QString>> valueKinds()
{
    // The command's own options come under keys such as "report --pdf", the global ones under keys
    // such as "* --db". The scripts ask with the command first and with the star when that finds
    // nothing, so a command can give an option a kind of its own.
    QList<std::pair<QString, QString>> kinds;
    for (const Command &command : commands())
        for (const ValueOption &o : command.valueOptions)
            kinds.append({command.name + u' ' + o.name, optionKind(&command, o.name, o.valueName, o.assignment)});
    for (const HelpOption &o : globalOptions())
        for (const QString &name : o.names)
            if (!o.valueName.isEmpty())
                kinds.append({QStringLiteral("* ") + name, optionKind(nullptr, name, o.valueName, false)});
    return kinds;
}

// A template whose @NAME@ marks bashCompletion replaces. The script joins words split at "=",
// scans those before the cursor for the command, its arguments and the database options, and then
// completes by kind. The helpers share the local variables of _quorimet_cli, such as value, prefix
// and args, so renaming one there means renaming it in the helpers. @SPEC@ and @VALUE_KINDS@ stand
// directly before a "*)" branch, so their text must end with a line break.
const char *const BashScript = R"BASH(# bash completion for quorimet-cli. The build writes this file from the tool's
# table of commands (quorimet-cli --generate-reference bash); edits are lost.
#
# It completes the commands, their options, table names, field names before
# "=", and the codes of code fields, methods, size units and sub-types; those
# come from the tool itself, on the database that --db or --job of the line
# names, else on the one the tool opens by default.

_quorimet_cli_commands=@COMMANDS@
_quorimet_cli_tables=@TABLES@
_quorimet_cli_methods=@METHODS@
_quorimet_cli_global_flags=@GLOBAL_FLAGS@
_quorimet_cli_global_values=@GLOBAL_VALUES@

# A command's flags, its options that take a value and the kinds of its
# positional arguments (a last kind ending in "..." repeats).
_quorimet_cli_spec()
{
    case $1 in
@SPEC@    *) flags='' values='' args='' ;;
    esac
}

# The kind of an option's value for a command.
_quorimet_cli_value_kind()
{
    case "$1 $2" in
@VALUE_KINDS@    *) kind='' ;;
    esac
}

# Runs the tool on the line's database, quietly; prints its output.
_quorimet_cli_ask()
{
    "$tool" "$@" "${dbargs[@]}" 2>/dev/null </dev/null
}

# Adds the words that start with $value to the replies, after $prefix.
_quorimet_cli_add()
{
    local w
    for w; do
        [[ $w == "$value"* ]] && COMPREPLY+=("$prefix$w")
    done
}

# The fields of a table: "code" gives only code fields, "settable" those a
# script may set.
_quorimet_cli_fields()
{
    _quorimet_cli_ask fields "$1" | while IFS=$'\t' read -r name type required _; do
        [[ $name == Field ]] && continue
        [[ $2 == code && $type != code ]] && continue
        [[ $2 == settable && $required == computed ]] && continue
        printf '%s\n' "$name"
    done
}

# The replies for a value of the kind $1; $value is the text typed so far
# and $prefix what stands before it in the word.
_quorimet_cli_complete_kind()
{
    local kind=$1 t list=()
    case $kind in
    file)
        compopt -o filenames 2>/dev/null
        mapfile -t list < <(compgen -f -- "$value")
        _quorimet_cli_add "${list[@]}" ;;
    dir)
        compopt -o filenames 2>/dev/null
        mapfile -t list < <(compgen -d -- "$value")
        _quorimet_cli_add "${list[@]}" ;;
    table)
        _quorimet_cli_add $_quorimet_cli_tables ;;
    command)
        _quorimet_cli_add $_quorimet_cli_commands ;;
    projects)
        mapfile -t list < <(_quorimet_cli_ask projects | cut -f1)
        for t in "${list[@]}"; do
            [[ $t == "$value"* ]] && COMPREPLY+=("$prefix$(printf '%q' "$t")")
        done ;;
    codes:*)
        mapfile -t list < <(_quorimet_cli_ask codes "${kind#codes:}" "${subtype[@]}" | cut -f1)
        if [[ ${#list[@]} -eq 0 && $kind == codes:method ]]; then
            list=($_quorimet_cli_methods)
        fi
        _quorimet_cli_add "${list[@]}" ;;
    codefield)
        list=(method size-unit sub-type)
        for t in $_quorimet_cli_tables; do
            mapfile -t -O "${#list[@]}" list < <(_quorimet_cli_fields "$t" code)
        done
        mapfile -t list < <(printf '%s\n' "${list[@]}" | sort -u)
        _quorimet_cli_add "${list[@]}" ;;
    assignment)
        t=ProductProjects
        [[ ${args%% *} == table* && -n ${pos[0]} ]] && t=${pos[0]}
        if [[ $value == *=* ]]; then
            local field=${value%%=*}
            if _quorimet_cli_fields "$t" code | grep -qix -- "$field"; then
                prefix+="$field="
                value=${value#*=}
                mapfile -t list < <(_quorimet_cli_ask codes "$field" "${subtype[@]}" | cut -f1)
                _quorimet_cli_add "${list[@]}"
            fi
        else
            mapfile -t list < <(_quorimet_cli_fields "$t" settable)
            local n=${#COMPREPLY[@]}
            _quorimet_cli_add "${list[@]/%/=}"
            (( ${#COMPREPLY[@]} > n )) && compopt -o nospace 2>/dev/null
        fi ;;
    choice:*)
        local IFS='|'
        list=(${kind#choice:})
        unset IFS
        _quorimet_cli_add "${list[@]}" ;;
    list:*)
        # A comma-separated list: the last element is the one completed.
        prefix+=${value%"${value##*,}"}
        value=${value##*,}
        local IFS=','
        list=(${kind#list:})
        unset IFS
        _quorimet_cli_add "${list[@]}"
        (( ${#COMPREPLY[@]} )) && compopt -o nospace 2>/dev/null ;;
    esac
}

# Notes what an option's value means for the questions asked of the tool.
_quorimet_cli_take()
{
    local v=$2
    v=${v#[\"\']}
    v=${v%[\"\']}
    v=${v/#\~/$HOME}
    case $1 in
    --db | --job) dbargs+=("$1" "$v") ;;
    --sub-type) subtype=(--sub-type "$v") ;;
    esac
}

_quorimet_cli_takes_value()
{
    [[ " $_quorimet_cli_global_values $values " == *" $1 "* ]]
}

_quorimet_cli()
{
    local cur tool cmd='' i w n kind value prefix='' expect=''
    local flags='' values='' args=''
    local -a words=() pos=() dbargs=() subtype=()
    COMPREPLY=()
    # Bash splits FIELD=VALUE and --option=VALUE at "="; the words are joined
    # again.
    for ((i = 0; i <= COMP_CWORD; i++)); do
        w=${COMP_WORDS[i]}
        if (( i > 0 )) && [[ $w == = || ${words[-1]} == *= ]]; then
            words[-1]+=$w
        else
            words+=("$w")
        fi
    done
    cur=${words[-1]}
    n=$(( ${#words[@]} - 1 ))
    tool=${words[0]/#\~/$HOME}
    for ((i = 1; i < n; i++)); do
        w=${words[i]}
        if [[ -n $expect ]]; then
            _quorimet_cli_take "$expect" "$w"
            expect=''
            continue
        fi
        case $w in
        --*=*) _quorimet_cli_take "${w%%=*}" "${w#*=}" ;;
        -*) _quorimet_cli_takes_value "$w" && expect=$w ;;
        *)
            if [[ -z $cmd ]]; then
                cmd=$w
                _quorimet_cli_spec "$cmd"
            else
                pos+=("$w")
            fi ;;
        esac
    done

    value=$cur
    if [[ -n $expect ]]; then
        _quorimet_cli_value_kind "${cmd:-*}" "$expect"
        [[ -z $kind ]] && _quorimet_cli_value_kind '*' "$expect"
        _quorimet_cli_complete_kind "$kind"
    elif [[ $cur == --*=* ]] && _quorimet_cli_takes_value "${cur%%=*}"; then
        _quorimet_cli_value_kind "${cmd:-*}" "${cur%%=*}"
        [[ -z $kind ]] && _quorimet_cli_value_kind '*' "${cur%%=*}"
        prefix="${cur%%=*}="
        value=${cur#*=}
        _quorimet_cli_complete_kind "$kind"
    elif [[ $cur == -* ]]; then
        _quorimet_cli_add $_quorimet_cli_global_flags $_quorimet_cli_global_values $flags $values
    elif [[ -z $cmd ]]; then
        _quorimet_cli_add $_quorimet_cli_commands
    else
        local -a kinds=($args)
        kind=${kinds[${#pos[@]}]}
        if [[ -z $kind && ${kinds[-1]} == *... ]]; then
            kind=${kinds[-1]}
        fi
        _quorimet_cli_complete_kind "${kind%...}"
    fi

    # Readline replaces only what follows the last "=" of the word.
    if [[ $COMP_WORDBREAKS == *=* && $cur == *=* ]]; then
        local typed=${cur%"${cur##*=}"}
        COMPREPLY=("${COMPREPLY[@]#"$typed"}")
    fi
}

complete -F _quorimet_cli quorimet-cli
)BASH";

// One case branch per command, for example: NAME) flags='--json' values='' args='table
// assignment...' ;; The zsh script uses the same lines, so they must stay valid in both shells.
QString bashSpecCases()
{
    QString cases;
    for (const Command &command : commands()) {
        // The name is an unquoted case pattern and has to be a plain word. The four values go in
        // with a single arg call, so a percent sign in one of them is not taken for a placeholder.
        cases += QStringLiteral("    %1) flags=%2 values=%3 args=%4 ;;\n")
                     .arg(command.name, shellQuoted(command.flags.join(u' ')),
                          shellQuoted(valueOptionNames(command).join(u' ')),
                          shellQuoted(positionalKinds(command).join(u' ')));
    }
    return cases;
}

QString bashValueKinds()
{
    QString cases;
    for (const auto &[key, kind] : valueKinds()) {
        // Quoting makes the star an ordinary character. The branch therefore answers the lookup
        // with a literal "*" and does not catch options of every command.
        const QString pattern = key.startsWith(u'*') ? QStringLiteral("'*'") + shellQuoted(key.mid(1))
                                                     : shellQuoted(key);
        cases += QStringLiteral("    %1) kind=%2 ;;\n").arg(pattern, shellQuoted(kind));
    }
    return cases;
}

} // namespace

// Fills the template. The word lists become one quoted string each, which the script expands
// unquoted to split it at blanks, so no name in them may contain a blank.
QString bashCompletion()
{
    QString script = QString::fromUtf8(BashScript);
    script.replace(QStringLiteral("@COMMANDS@"), shellQuoted(commandNames().join(u' ')));
    script.replace(QStringLiteral("@TABLES@"), shellQuoted(TableWindows::tableNames().join(u' ')));
    script.replace(QStringLiteral("@METHODS@"), shellQuoted(methodCodes().join(u' ')));
    script.replace(QStringLiteral("@GLOBAL_FLAGS@"), shellQuoted(globalFlags().join(u' ')));
    script.replace(QStringLiteral("@GLOBAL_VALUES@"), shellQuoted(globalValueOptions().join(u' ')));
    // These two are complete case branches whose values are quoted already, so they go in without
    // further quoting.
    script.replace(QStringLiteral("@SPEC@"), bashSpecCases());
    script.replace(QStringLiteral("@VALUE_KINDS@"), bashValueKinds());
    return script;
}

namespace {

// The zsh counterpart, with the same marks plus @DESCRIBED@. "#compdef" has to be the first line
// for zsh's completion system to find the script, so nothing may come between the raw string's
// opening and it. Positions count from 1 here, hence pos[1] and the added 1 in choosing a kind,
// and strings such as args are split explicitly with ${=args}, because zsh does not split them by
// itself. The last line runs the function when the file is loaded as one.
const char *const ZshScript = R"ZSH(#compdef quorimet-cli
# zsh completion for quorimet-cli. The build writes this file from the tool's
# table of commands (quorimet-cli --generate-reference zsh); edits are lost.
# It completes what the bash completion does, with the meanings of commands
# and codes beside them.

_quorimet_cli_commands=(
@DESCRIBED@)
_quorimet_cli_tables=(@TABLES@)
_quorimet_cli_methods=(@METHODS@)
_quorimet_cli_global_flags=(@GLOBAL_FLAGS@)
_quorimet_cli_global_values=(@GLOBAL_VALUES@)

_quorimet_cli_spec()
{
    case $1 in
@SPEC@    *) flags='' values='' args='' ;;
    esac
}

_quorimet_cli_value_kind()
{
    case "$1 $2" in
@VALUE_KINDS@    *) kind='' ;;
    esac
}

_quorimet_cli_ask()
{
    "$tool" "$@" "${dbargs[@]}" 2>/dev/null </dev/null
}

# The fields of a table: "code" gives only code fields, "settable" those a
# script may set.
_quorimet_cli_fields()
{
    local name type required rest
    _quorimet_cli_ask fields "$1" | while IFS=$'\t' read -r name type required rest; do
        [[ $name == Field ]] && continue
        [[ $2 == code && $type != code ]] && continue
        [[ $2 == settable && $required == computed ]] && continue
        print -r -- "$name"
    done
}

# Codes with their meanings, from "codes WORD".
_quorimet_cli_codes()
{
    local -a described
    local line
    for line in ${(f)"$(_quorimet_cli_ask codes "$1" "${subtype[@]}")"}; do
        described+=("${${line%%$'\t'*}//:/\\:}:${line#*$'\t'}")
    done
    if (( ${#described} == 0 )) && [[ $1 == method ]]; then
        described=($_quorimet_cli_methods)
    fi
    _describe -t codes 'code' described
}

_quorimet_cli_complete_kind()
{
    local kind=$1 t
    local -a list
    case $kind in
    file) _files ;;
    dir) _files -/ ;;
    table) compadd -- $_quorimet_cli_tables ;;
    command) _describe -t commands 'command' _quorimet_cli_commands ;;
    projects) compadd -- ${(f)"$(_quorimet_cli_ask projects | cut -f1)"} ;;
    codes:*) _quorimet_cli_codes "${kind#codes:}" ;;
    codefield)
        list=(method size-unit sub-type)
        for t in $_quorimet_cli_tables; do
            list+=(${(f)"$(_quorimet_cli_fields $t code)"})
        done
        compadd -- ${(u)list} ;;
    assignment)
        t=ProductProjects
        [[ ${args%% *} == table* && -n ${pos[1]} ]] && t=${pos[1]}
        if [[ $PREFIX == *=* ]]; then
            local field=${PREFIX%%=*}
            if _quorimet_cli_fields $t code | grep -qix -- "$field"; then
                compset -P '*='
                _quorimet_cli_codes "$field"
            fi
        else
            compadd -S '=' -- ${(f)"$(_quorimet_cli_fields $t settable)"}
        fi ;;
    choice:*) compadd -- ${(s:|:)kind#choice:} ;;
    list:*)
        compset -P '*,'
        compadd -S '' -- ${(s:,:)kind#list:} ;;
    esac
}

_quorimet-cli()
{
    local tool=${~words[1]} cmd='' expect='' w kind flags='' values='' args=''
    local -a pos dbargs subtype
    local i
    for (( i = 2; i < CURRENT; i++ )); do
        w=${(Q)words[i]}
        if [[ -n $expect ]]; then
            case $expect in
            --db | --job) dbargs+=($expect ${~w}) ;;
            --sub-type) subtype=(--sub-type $w) ;;
            esac
            expect=''
            continue
        fi
        case $w in
        --*=*)
            case ${w%%=*} in
            --db | --job) dbargs+=(${w%%=*} ${~w#*=}) ;;
            --sub-type) subtype=(--sub-type ${w#*=}) ;;
            esac ;;
        -*) [[ " $_quorimet_cli_global_values $values " == *" $w "* ]] && expect=$w ;;
        *)
            if [[ -z $cmd ]]; then
                cmd=$w
                _quorimet_cli_spec $cmd
            else
                pos+=($w)
            fi ;;
        esac
    done

    if [[ -n $expect ]]; then
        _quorimet_cli_value_kind "${cmd:-*}" $expect
        [[ -z $kind ]] && _quorimet_cli_value_kind '*' $expect
        _quorimet_cli_complete_kind $kind
    elif [[ $PREFIX == --*=* && " $_quorimet_cli_global_values $values " == *" ${PREFIX%%=*} "* ]]; then
        _quorimet_cli_value_kind "${cmd:-*}" ${PREFIX%%=*}
        [[ -z $kind ]] && _quorimet_cli_value_kind '*' ${PREFIX%%=*}
        compset -P '--[^=]#='
        _quorimet_cli_complete_kind $kind
    elif [[ $PREFIX == -* ]]; then
        compadd -- $_quorimet_cli_global_flags $_quorimet_cli_global_values ${=flags} ${=values}
    elif [[ -z $cmd ]]; then
        _describe -t commands 'command' _quorimet_cli_commands
    else
        local -a kinds=(${=args})
        kind=${kinds[$(( ${#pos} + 1 ))]}
        [[ -z $kind && ${kinds[-1]} == *... ]] && kind=${kinds[-1]}
        _quorimet_cli_complete_kind ${kind%...}
    fi
}

_quorimet-cli "$@"
)ZSH";

// Quotes each word by itself, since the zsh template puts them into array parentheses: the words a
// and b become 'a' 'b', where bash gets the single string 'a b'.
QString zshWords(const QStringList &words)
{
    QStringList quoted;
    for (const QString &w : words)
        quoted << shellQuoted(w);
    return quoted.join(u' ');
}

} // namespace

QString zshCompletion()
{
    QString described;
    // _describe separates word and description at the first unescaped colon, so colons in the name
    // are escaped while those in the summary may stay. The name is copied first because replace
    // changes the string it is called on.
    for (const Command &c : commands())
        described += QStringLiteral("    ") + shellQuoted(QString(c.name).replace(u':', QStringLiteral("\\:")) + u':' + c.summary) + u'\n';
    QString script = QString::fromUtf8(ZshScript);
    script.replace(QStringLiteral("@DESCRIBED@"), described);
    script.replace(QStringLiteral("@TABLES@"), zshWords(TableWindows::tableNames()));
    script.replace(QStringLiteral("@METHODS@"), zshWords(methodCodes()));
    script.replace(QStringLiteral("@GLOBAL_FLAGS@"), zshWords(globalFlags()));
    script.replace(QStringLiteral("@GLOBAL_VALUES@"), zshWords(globalValueOptions()));
    // The case branches are shared with bash; only the word lists need another form.
    script.replace(QStringLiteral("@SPEC@"), bashSpecCases());
    script.replace(QStringLiteral("@VALUE_KINDS@"), bashValueKinds());
    return script;
}

// Returns the text and leaves the writing to the caller. No value means that the first argument is
// not the option and the command line is to be handled as usual; once it is the option, a wrong
// count or an unknown kind throws UsageError.
std::optional<QString> generatedReference(const QStringList &args)
{
    // value() gives an empty string beyond the end of the list, so an empty command line passes
    // through here without harm.
    if (args.value(0) != QLatin1String(GenerateReferenceOption))
        return std::nullopt;
    const QString kind = args.value(1);
    // Exactly the option and one kind are accepted: the option alone is refused, and so is
    // anything after the kind.
    if (args.size() != 2)
        throw UsageError{QStringLiteral("%1 takes one of man, bash, zsh").arg(QLatin1String(GenerateReferenceOption))};
    if (kind == QLatin1String("man"))
        return manPage();
    if (kind == QLatin1String("bash"))
        return bashCompletion();
    if (kind == QLatin1String("zsh"))
        return zshCompletion();
    throw UsageError{QStringLiteral("%1: unknown kind '%2' (man, bash, zsh)")
                         .arg(QLatin1String(GenerateReferenceOption), kind)};
}

} // namespace quorimet
