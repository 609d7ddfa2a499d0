#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

class QWidget;

namespace memoral {
class TForm2;
class TForm3;
class TForm8;
class TMemo;
} // namespace memoral

namespace memoral::test {

class ScriptedDialogs;

// What the user does in each modal window of the editing: every opening of the editor, the
// password dialog or the quiz window runs the next step given for that window while it is up
// (shown, as its modal loop shows it). A window still up after its step is closed with its
// close button. An opening without a step fails the test, and so does a step left unused.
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

} // namespace memoral::test
