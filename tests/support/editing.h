#pragma once

#include "core/bank/questionbank.h"
#include "tests/support/programfixture.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <string>

class QWidget;

namespace memoral {
struct TForm1Parts;
class TForm2;
class TForm3;
class TForm8;
class TMemo;
} // namespace memoral

namespace memoral::test {

class ScriptedDialogs;

// What the user does in each modal window of the editing: every opening of the editor, the
// password dialog or the quiz window runs the next step given for that window while it is up
// (shown, as its modal loop shows it). A window still up after its step is closed as the
// program closes it (no question about unfiled text). An opening without a step fails the
// test, and so does a step left unused.
class ModalScript
{
public:
    explicit ModalScript(ScriptedDialogs& dialogs);
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    std::deque<std::function<void(TForm2&)>> editor;
    std::deque<std::function<void(TForm8&)>> password;
    std::deque<std::function<void(TForm3&)>> quiz;

    int editorOpenings = 0;
    int passwordOpenings = 0;

private:
    int Run(QWidget& window);

    ScriptedDialogs& dialogs_;
};

// Where the character with a memo index (a line break counting two) sits in the box's
// viewport: on the caret's place before it.
QPoint PointOfIndex(const TMemo& box, int32_t index);

// The user's hand on a box: a press at one index and a move with the button held to another,
// let go there, as a selection is made; a press at an index, moves to a point of another box
// (or the same) and a release there.
void SelectWithMouse(TMemo& box, int32_t from, int32_t to);
void PressMoveRelease(TMemo& from, int32_t at, TMemo& to, int32_t dropAt);

// The password typed key by key into the dialog's field(s) and "Принять" clicked.
void EnterPassword(TForm8& dialog, const QString& password);
void SetPassword(TForm8& dialog, const QString& password);

// A click on a widget's middle, as the hand makes it.
void ClickMiddle(QWidget* widget);

// The user's hand in the editor: a box's whole text typed over, a section name typed over
// the field's text, a section picked from the drop-down list with the mouse, the commit.
void TypeInto(TMemo* box, const QString& text);
void TypeSection(TForm2& editor, const QString& name);
void ChooseSection(TForm2& editor, int index);
void Commit(TForm2& editor);

// Texts and passwords for deciphering with a wrong password: the parity of a password's
// sum; a password of a parity, other than `other`; a text whose enciphered form carries a
// marker before its check character, so that a password of the other parity is told wrong.
int Parity(const std::string& password);
std::string PasswordOfParity(int parity, const std::string& other);
std::string TextWithMarkedCheck(const std::string& password);
// A wrong password that gets past the check of `enciphered` (enciphered under `right`) and
// gives a text that holds control characters, or one that holds none; empty if none found.
std::string WrongPasswordPastTheCheck(
    const std::string& enciphered, const std::string& right, bool controlCharacters);

// The whole program on a catalogue, its catalogue window active, with the editor, the
// password dialog and the quiz window driven through a ModalScript.
class EditingProgram : public ProgramFixture
{
public:
    // The program started on a catalogue (again), nothing written yet.
    void Open(const Sections& sections);

    TForm2& EditorWindow() const;
    void Choose(int section);
    void Select(int row);
    // The search bar's hits for a text.
    void Find(const QString& text);
    // "Новый" and "Изменить" of the list's menu; the editor's step runs while it is up.
    void OpenNew(std::function<void(TForm2&)> step);
    void OpenEdit(std::function<void(TForm2&)> step);
    // The quiz's tick now, not after its period (which is stopped, so it does not come too).
    void TickNow();

    // What the checks read.
    QStringList Questions(int section) const;
    // The list's rows: their questions (column 0) or answers (column 1).
    QStringList Listed(int column = 0) const;
    const TTest& Asked(int section, int question) const;
    bool Written() const;
    Sections Saved() const;
    // Status panel 1.
    QString Count() const;
    bool InStepWithTheTree() const;

    TForm1Parts* f = nullptr;
    ModalScript script { dialogs };
};

} // namespace memoral::test
