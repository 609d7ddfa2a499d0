/*
 * Builds, reads, writes and removes the desktop entry that starts the program at login. Writing
 * puts the program path through ExecArgument into the text of AutostartEntry and hands the bytes
 * to the atomic writer. Checking goes the other way: AutostartRuns scans the file line by line,
 * has ExecArguments undo the quoting, and compares the first word with the given program as files.
 * The two directions must stay exact inverses, or an entry just written would not be recognised.
 * Nothing is cached, so a changed environment takes effect at the next call.
 */
#include "core/system/autostart.h"

#include "core/system/atomicfile.h"
#include "core/system/error.h"
#include "core/system/fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace memoral {

namespace {

const QString EntryName = QStringLiteral("memoral.desktop");

QString Quoted(const QString& path)
{
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(path));
}

[[noreturn]] void Fail(const QString& message)
{
    throw Error(message.toStdString());
}

bool IsReserved(QChar ch)
{
    // "%" is not in the set: doubling it is enough, so "/opt/100%/memoral" becomes
    // "/opt/100%%/memoral" without quotes.
    return QStringView(u" \t\n\"'\\><~|&;$*?#()`").contains(ch) || ch < u' ';
}

// The string escapes of a desktop file's values, done and undone.
QString Escaped(const QString& value)
{
    QString out;
    for (const QChar ch : value) {
        if (ch == u'\\')
            out += QStringLiteral("\\\\");
        else if (ch == u'\n')
            out += QStringLiteral("\\n");
        else if (ch == u'\t')
            out += QStringLiteral("\\t");
        else if (ch == u'\r')
            out += QStringLiteral("\\r");
        else
            out += ch;
    }
    return out;
}

QString Unescaped(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar ch = value[i];
        // A backslash that ends the value has nothing to escape and stays as it is.
        if (ch != u'\\' || i + 1 == value.size()) {
            out += ch;
            continue;
        }
        // The escaped character is consumed here, so two backslashes followed by "n" give one
        // backslash and an "n", not a line break.
        switch (const QChar next = value[++i]; next.unicode()) {
        case u's':
            out += u' ';
            break;
        case u'n':
            out += u'\n';
            break;
        case u't':
            out += u'\t';
            break;
        case u'r':
            out += u'\r';
            break;
        case u'\\':
            out += u'\\';
            break;
        default:
            // The Exec quoting's own escape, undone later.
            out += u'\\';
            out += next;
        }
    }
    return out;
}

QString SameFile(const QString& path)
{
    // canonicalFilePath is empty for a file that does not exist; the cleaned path then still lets
    // two spellings of a missing program match.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

} // namespace

QString AutostartFolder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path is invalid there and is ignored, as the base directory rules say.
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(config + QStringLiteral("/autostart"));
}

QString AutostartEntryPath()
{
    return AutostartFolder() + u'/' + EntryName;
}

QString ExecArgument(const QString& argument)
{
    QString text = argument;
    text.replace(u'%', QStringLiteral("%%"));
    // An empty argument has to be written as "" or it would vanish between the separators.
    bool quote = text.isEmpty();
    for (const QChar ch : text)
        quote = quote || IsReserved(ch);
    if (quote) {
        QString quoted = QStringLiteral("\"");
        for (const QChar ch : text) {
            // Only these four are escaped inside the quotes; other reserved characters, such as a
            // space or ";", need just the quotes.
            if (ch == u'"' || ch == u'`' || ch == u'$' || ch == u'\\')
                quoted += u'\\';
            quoted += ch;
        }
        text = quoted + u'"';
    }
    // The string escapes go on last because a reader removes them first. A path with a"b is quoted
    // to a\"b and then stored as a\\"b.
    return Escaped(text);
}

std::optional<QStringList> ExecArguments(const QString& value)
{
    const QString exec = Unescaped(value);
    QStringList arguments;
    QString current;
    bool inArgument = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar ch = exec[i];
        if (ch == u' ' || ch == u'\t' || ch == u'\n') {
            if (inArgument)
                arguments.push_back(std::exchange(current, QString()));
            inArgument = false;
            continue;
        }
        // Set before the quote is looked at, so "" counts as an argument although it adds no
        // characters. Quoted and bare pieces that touch join into one: a"b c"d gives "ab cd".
        inArgument = true;
        if (ch == u'"') {
            bool closed = false;
            for (++i; i < exec.size(); ++i) {
                if (exec[i] == u'"') {
                    closed = true;
                    break;
                }
                if (exec[i] == u'\\') {
                    // Inside quotes a backslash makes the next character literal, so an escaped
                    // quote does not close the argument.
                    if (++i == exec.size())
                        return std::nullopt;
                }
                current += exec[i];
            }
            if (!closed)
                return std::nullopt;
            continue;
        }
        current += ch;
    }
    if (inArgument)
        arguments.push_back(current);
    for (QString& argument : arguments)
        argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}

QByteArray AutostartEntry(const QString& program)
{
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Memoral\n"
                                         "Comment=Тренажёр для запоминания вопросов и ответов\n"
                                         "Exec=%1 start\n"
                                         "Icon=memoral\n"
                                         "Terminal=false\n")
                              .arg(ExecArgument(program));
    return entry.toUtf8();
}

bool AutostartRuns(const QString& program)
{
    QFile file(AutostartEntryPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool inEntry = false;
    std::optional<QStringList> exec;
    bool hidden = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[')) {
            // Each group header switches the state, so keys of other groups, such as desktop
            // actions, are passed over.
            inEntry = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        // The first "=" splits the line; later ones belong to the value.
        const qsizetype equals = line.indexOf(u'=');
        if (!inEntry || line.startsWith(u'#') || equals < 0)
            continue;
        const QString key = line.first(equals).trimmed();
        const QString value = line.sliced(equals + 1).trimmed();
        // A repeated key replaces the earlier value, and a malformed Exec leaves exec empty, which
        // makes the answer false.
        if (key == QStringLiteral("Exec"))
            exec = ExecArguments(value);
        else if (key == QStringLiteral("Hidden"))
            hidden = value == QStringLiteral("true");
    }
    // The order guards constFirst, which needs a parsed, non-empty list. Arguments after the
    // program are not compared.
    return !hidden && exec && !exec->isEmpty() && SameFile(exec->constFirst()) == SameFile(program);
}

void WriteAutostartEntry(const QString& program)
{
    const QString folder = AutostartFolder();
    // mkpath reports only success or failure, so the reason is taken from errno. Clearing it first
    // keeps an older error out of the message; ENOTDIR stands in when nothing was set.
    errno = 0;
    if (!QDir().mkpath(folder)) {
        Fail(QStringLiteral("Не удалось создать папку %1: %2.")
                 .arg(Quoted(folder), FileErrorReason(errno ? errno : ENOTDIR)));
    }
    if (QString error; !WriteFileAtomically(AutostartEntryPath(), AutostartEntry(program), &error))
        Fail(error);
}

void RemoveAutostartEntry()
{
    const QString path = AutostartEntryPath();
    // ENOENT counts as success, which makes a second removal harmless.
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) {
        Fail(QStringLiteral("Не удалось удалить файл %1: %2.")
                 .arg(Quoted(path), FileErrorReason(errno)));
    }
}

} // namespace memoral
