#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace memoral {

// Starting at login through the desktop's autostart folder (the XDG autostart rules): an
// entry "memoral.desktop" in $XDG_CONFIG_HOME/autostart (~/.config/autostart when that is
// not set) that runs the program with the word "start".

// The folder and the entry, read from the environment at each call.
QString AutostartFolder();
QString AutostartEntryPath();

// One argument of an Exec line as the Desktop Entry rules have it: quoted when it holds a
// reserved character, "%" doubled, and the string escapes of the file applied.
QString ExecArgument(const QString& argument);
// The arguments an Exec value stands for (the escapes and quotes undone); nothing when the
// value is malformed (an unclosed quote, a stray backslash).
std::optional<QStringList> ExecArguments(const QString& value);

// The entry that starts program with a quiz.
QByteArray AutostartEntry(const QString& program);

// Whether the entry exists, is not hidden and runs program (the same file, links resolved).
bool AutostartRuns(const QString& program);
// Writes the entry through the atomic writer, the folder made when missing; throws Error.
void WriteAutostartEntry(const QString& program);
// Removes the entry; nothing to do when there is none. Throws Error when it stays.
void RemoveAutostartEntry();

} // namespace memoral
