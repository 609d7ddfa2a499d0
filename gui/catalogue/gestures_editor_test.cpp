// The entry points of the question editor, the password dialog and the viewer.
#include "gui/catalogue/gestures_test.h"

namespace memoral::test {
namespace {

// The editor's step of a row that opens it: a new question, or the chosen row's answer
// changed, and the commit.
Step NewQuestionTyped()
{
    // Only queues the handler: the typing happens when the row's gesture opens the editor. Section
    // 1 is chosen first, and the editor has to offer that same section, hence index 1 in
    // ComboBox1.
    return [](GestureTable& t) {
        t.Choose(1);
        t.script.editor.push_back([](TForm2& editor) {
            EXPECT_EQ(editor.windowTitle(), QStringLiteral("Добавление вопроса"));
            EXPECT_EQ(editor.ComboBox1->currentIndex(), 1);
            TypeInto(editor.QueEd, QStringLiteral("Германия"));
            TypeInto(editor.AnsEd, QStringLiteral("Берлин"));
            Commit(editor);
        });
    };
}

// Shared by all the rows that add a question, so each way in has to lead to the same result in the
// catalogue, in the list and in the saved file.
void ExpectNewQuestion(GestureTable& t)
{
    EXPECT_EQ(t.script.editorOpenings, 1);
    ExpectCapitals(t, { "Франция", "Италия", "Испания", "Германия" });
    // The section held three questions, so the new one is row 3, counted from 0, and the commit
    // leaves it selected.
    EXPECT_EQ(t.f->catalogueView->SelectedRow(), 3);
    EXPECT_EQ(t.Saved()[1].Tests[3], Question("Германия", "Берлин"));
}

// The step that chooses the row is passed in because the ways in differ: the list menu's gesture
// is given the row itself and needs just the section, while the main menu, the tool button and the
// keys act on a row already selected.
Step AnswerChanged(Step choose)
{
    // Captured by value, as the step is called long after this function has returned.
    return [choose](GestureTable& t) {
        choose(t);
        t.script.editor.push_back([](TForm2& editor) {
            EXPECT_EQ(editor.windowTitle(), QStringLiteral("Редактирование вопроса"));
            EXPECT_EQ(editor.QueEd->Text(), Utf8ToCp1251("Италия"));
            TypeInto(editor.AnsEd, QStringLiteral("Roma"));
            Commit(editor);
        });
    };
}

void ExpectAnswerChanged(GestureTable& t)
{
    EXPECT_EQ(t.script.editorOpenings, 1);
    // The same question is looked up through Asked and through Saved, so a change that reached one
    // and not the other fails.
    EXPECT_EQ(t.Asked(1, 1), Question("Италия", "Roma", 0));
    EXPECT_EQ(t.Saved()[1].Tests[1], Question("Италия", "Roma", 0));
}

// A gesture in the editor opened by "Новый" on "Столицы".
Gesture EditorGesture(const char* how, std::function<void(GestureTable&, TForm2&)> gesture)
{
    // The gesture is copied into both lambdas, because the table keeps the result long after this
    // call. The section is chosen first, so the editor opens with "Столицы", index 1, in its list.
    return { how, [gesture](GestureTable& t) {
                t.Choose(1);
                t.InEditor([&t, gesture](TForm2& editor) { gesture(t, editor); });
            } };
}

Gesture EditorButton(QToolButton* TForm2::*button)
{
    // The button is named by a pointer to member and looked up on the editor passed in, since the
    // table is built before any test has an editor to point into.
    return EditorGesture("a click on the editor's button with the mouse",
        [button](GestureTable&, TForm2& editor) { ClickMiddle(editor.*button); });
}

// What the user has in the editor's boxes before the gesture: typed, or an enciphered text
// pasted, and the password given when the dialog asks.
Step EditorHolds(const char* que, const char* ans)
{
    // The two texts are kept as bare pointers until the editor is open, so callers must pass
    // literals or strings that live as long. The handler is assigned, not added: a second call on
    // the same table replaces the first.
    return [que, ans](GestureTable& t) {
        t.inEditor = [que, ans](TForm2& editor) {
            TypeInto(editor.QueEd, QString::fromUtf8(que));
            TypeInto(editor.AnsEd, QString::fromUtf8(ans));
        };
    };
}

Step EditorHoldsEnciphered(bool question)
{
    return [question](GestureTable& t) {
        // The cipher works on CP1251 bytes while the box takes Unicode, so the text is turned to
        // CP1251, enciphered and turned back. The password is the one PasswordGiven enters,
        // otherwise the rows could not get "секрет" back.
        const QString enciphered = FromCp1251(EncipherText(Utf8ToCp1251("секрет"), "secret1"));
        // Both boxes get plain text first, then the paste takes the place of one of them. With
        // question true the boxes end as the enciphered text and "ответ", so a row can also see
        // that the other box was left alone.
        t.inEditor = [question, enciphered](TForm2& editor) {
            TypeInto(editor.QueEd, QStringLiteral("вопрос"));
            TypeInto(editor.AnsEd, QStringLiteral("ответ"));
            PasteText(question ? editor.QueEd : editor.AnsEd, enciphered);
        };
    };
}

// The password "secret1" given when the dialog asks: typed twice for a new one, or once.
Step PasswordGiven(bool twice)
{
    // Queued ahead of the click that asks for the dialog. The rows that encipher pass true, since
    // a new password is confirmed; those that decipher pass false.
    return [twice](GestureTable& t) {
        t.script.password.push_back([twice](TForm8& dialog) {
            if (twice)
                SetPassword(dialog, QStringLiteral("secret1"));
            else
                EnterPassword(dialog, QStringLiteral("secret1"));
        });
    };
}

Step Both(Step first, Step second)
{
    // Runs the steps in the order given. They should set different things: EditorHolds assigns
    // t.inEditor and PasswordGiven adds to t.script.password, so they combine, but of two steps
    // assigning t.inEditor the second would win.
    return [first, second](GestureTable& t) {
        first(t);
        second(t);
    };
}

// The password dialog asked for by a cipher button of the editor, and a gesture in it.
Gesture PasswordGesture(
    const char* how, QToolButton* TForm2::*button, std::function<void(TForm8&)> gesture)
{
    // The dialog's handler is queued before the editor is opened, because the click on the cipher
    // button is what brings the dialog up. The button decides what is asked: SpeedButton1 and
    // SpeedButton2 want a new password, SpeedButton3 and SpeedButton4 an existing one.
    return { how, [button, gesture](GestureTable& t) {
                t.script.password.push_back(gesture);
                t.Choose(1);
                t.InEditor([button](TForm2& editor) { ClickMiddle(editor.*button); });
            } };
}

// The viewer on a question of "Горы".
Step ViewerShows(int row)
{
    // A failed ASSERT leaves just this lambda, not the whole test, so the gesture may still run
    // after it.
    return [row](GestureTable& t) {
        t.Choose(4);
        ASSERT_TRUE(DoubleClickRow(*t.f, row));
        ASSERT_TRUE(t.Viewer().isVisible());
    };
}

Gesture ViewerButton(QToolButton* TForm6::*button)
{
    // Clicks in the viewer as it stands, so the row's own step has to show it first, as
    // ViewerShows does.
    return { "a click on the viewer's button with the mouse",
        [button](GestureTable& t) { ClickMiddle(t.Viewer().*button); } };
}

// A key pressed where the focus is, in the catalogue window.
template<class Widget>
Gesture KeyIn(Widget* P::*focus, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The widget is found through the pointer to member when the gesture runs. Everything is
    // captured by copy, since the parameters are gone by then.
    return { "the key pressed where the focus is",
        [=](GestureTable& t) { PressKey(t.f->*focus, key, modifiers); } };
}

// A row holds a name, the way in put in words, the gesture, the step that prepares for it and the
// check made afterwards. Rows that share a check state that their ways in are equal: five open the
// editor for a new question and five for a change. To cover another way in, add a row here.
const EntryPoint EditorRows[] = {
    // The question editor, opened by "Новый" and "Изменить" from the list's menu, the main
    // menu and the tool bar; its commit is made in it.
    { "Y1_New", "list menu › Новый", ListMenu(0, &P::Y1), NewQuestionTyped(), ExpectNewQuestion },
    { "N5_New", "Вопрос › Новый", MainMenu(&P::N4, &P::N5), NewQuestionTyped(), ExpectNewQuestion },
    { "ToolButton1_New", "tool button \"Новый вопрос\"", ToolButton(&P::ToolButton1),
        NewQuestionTyped(), ExpectNewQuestion },
    { "N8_Edit", "list menu › Изменить", ListMenu(1, &P::N8), AnswerChanged(Capitals()),
        ExpectAnswerChanged },
    { "N6_Edit", "Вопрос › Изменить", MainMenu(&P::N4, &P::N6), AnswerChanged(RowOf(1)),
        ExpectAnswerChanged },
    { "ToolButton2_Edit", "tool button \"Изменить вопрос\"", ToolButton(&P::ToolButton2),
        AnswerChanged(RowOf(1)), ExpectAnswerChanged },
    // Their keys: "Новый" anywhere in the window, "Изменить" on a row of the list.
    { "Insert_New", "Insert (the focus in the tree)", KeyIn(&P::TreeView1, Qt::Key_Insert),
        NewQuestionTyped(), ExpectNewQuestion },
    { "CtrlN_New", "Ctrl+N (the focus in the list)",
        KeyIn(&P::ListView1, Qt::Key_N, Qt::ControlModifier), NewQuestionTyped(),
        ExpectNewQuestion },
    { "Enter_Edit", "Enter on a row", KeyIn(&P::ListView1, Qt::Key_Return), AnswerChanged(RowOf(1)),
        ExpectAnswerChanged },
    { "F2_Edit", "F2 on a row", KeyIn(&P::ListView1, Qt::Key_F2), AnswerChanged(RowOf(1)),
        ExpectAnswerChanged },
    // The editor's own controls.
    { "Enter_TForm2_BitBtn1", "Enter on the editor's focused \"Добавить\"",
        EditorGesture("Enter on the keyboard, the focus on the button",
            [](GestureTable&, TForm2& editor) { PressKey(editor.BitBtn1, Qt::Key_Return); }),
        EditorHolds("Германия", "Берлин"),
        [](GestureTable& t) {
            // "Добавить" closes the editor, unlike "Добавить и продолжить" further down.
            EXPECT_FALSE(t.program->Form2->isVisible());
            ExpectCapitals(t, { "Франция", "Италия", "Испания", "Германия" });
            EXPECT_TRUE(t.Written());
        } },
    { "TForm2_BitBtn1", "editor › \"Добавить\"",
        EditorGesture("a click on the button with the mouse",
            [](GestureTable&, TForm2& editor) { ClickMiddle(editor.BitBtn1); }),
        EditorHolds("Германия", "Берлин"),
        [](GestureTable& t) {
            // The same outcome as for Enter on the focused button, so mouse and keyboard are held
            // to one result.
            EXPECT_FALSE(t.program->Form2->isVisible());
            ExpectCapitals(t, { "Франция", "Италия", "Испания", "Германия" });
            EXPECT_TRUE(t.Written());
        } },
    { "TForm2_SpeedButton1", "editor › \"Зашифровать\" of the question",
        EditorButton(&TForm2::SpeedButton1),
        Both(EditorHolds("вопрос", "ответ"), PasswordGiven(true)),
        [](GestureTable& t) {
            // The boxes are compared as the gesture left them, the question first and the answer
            // second. Just the question may be enciphered; the answer has to stay as typed.
            EXPECT_EQ(t.boxes.first, EncipherText(Utf8ToCp1251("вопрос"), "secret1"));
            EXPECT_EQ(t.boxes.second, Utf8ToCp1251("ответ"));
        } },
    { "TForm2_SpeedButton2", "editor › \"Зашифровать\" of the answer",
        EditorButton(&TForm2::SpeedButton2),
        Both(EditorHolds("вопрос", "ответ"), PasswordGiven(true)),
        [](GestureTable& t) {
            // The mirror of the row above: now the question stays plain.
            EXPECT_EQ(t.boxes.first, Utf8ToCp1251("вопрос"));
            EXPECT_EQ(t.boxes.second, EncipherText(Utf8ToCp1251("ответ"), "secret1"));
        } },
    { "TForm2_SpeedButton3", "editor › \"Расшифровать\" of the question",
        EditorButton(&TForm2::SpeedButton3),
        Both(EditorHoldsEnciphered(true), PasswordGiven(false)),
        [](GestureTable& t) { EXPECT_EQ(t.boxes, t.Boxes("секрет", "ответ")); } },
    { "TForm2_SpeedButton4", "editor › \"Расшифровать\" of the answer",
        EditorButton(&TForm2::SpeedButton4),
        Both(EditorHoldsEnciphered(false), PasswordGiven(false)),
        [](GestureTable& t) { EXPECT_EQ(t.boxes, t.Boxes("вопрос", "секрет")); } },
    { "TForm2_SpeedButton5", "editor › \"Поменять местами\"", EditorButton(&TForm2::SpeedButton5),
        EditorHolds("вопрос", "ответ\nв две строки"),
        [](GestureTable& t) { EXPECT_EQ(t.boxes, t.Boxes("ответ\r\nв две строки", "вопрос")); } },
    { "TForm2_Drag", "editor › text dragged from the question box into the answer box",
        EditorGesture("press on the selection, move and release over the answer box",
            [](GestureTable&, TForm2& editor) {
                // The press lands at position 1, inside the selected "abc", so it picks the
                // selection up instead of starting a new one. The release at position 1 of "xy"
                // drops it between the two letters: the text is moved, leaving " def" and "xabcy".
                PressMoveRelease(*editor.QueEd, 1, *editor.AnsEd, 1);
            }),
        [](GestureTable& t) {
            // Called on the spot, to put its handler into t.inEditor, which is then wrapped below.
            EditorHolds("abc def", "xy")(t);
            // "abc" selected with the mouse.
            t.inEditor = [typed = t.inEditor](TForm2& editor) {
                // The earlier handler was copied into typed before the assignment replaced it.
                // Calling t.inEditor here instead would make the handler call itself.
                typed(editor);
                // From position 0 to 3, the three letters of "abc".
                SelectWithMouse(*editor.QueEd, 0, 3);
            };
        },
        [](GestureTable& t) { EXPECT_EQ(t.boxes, t.Boxes(" def", "xabcy")); } },
    { "TForm2_Close", "the editor's close button, \"Закрыть без сохранения?\" answered Yes",
        EditorGesture("the window manager's close",
            [](GestureTable&, TForm2& editor) { CloseByWindowManager(&editor); }),
        [](GestureTable& t) {
            // The texts matter: they give the editor something to lose, which is what the question
            // about closing is for. The answer is set ahead because the message comes up during
            // the gesture.
            EditorHolds("вопрос", "ответ")(t);
            t.dialogs.answers = { QMessageBox::Yes };
        },
        [](GestureTable& t) {
            // The whole list is compared, so a second message would fail the row as well.
            EXPECT_EQ(t.MessageTexts(), QStringList { "Закрыть без сохранения?" });
            EXPECT_FALSE(t.program->Form2->isVisible());
            // Yes throws the typed text away: the box is empty again, the catalogue is as it began
            // and no file is written.
            EXPECT_EQ(t.program->Form2->QueEd->Text(), "");
            EXPECT_EQ(t.f->Bank.Themes(), GestureTable::Catalogue());
            EXPECT_FALSE(t.Written());
        } },
    { "TForm2_CloseKept", "the editor's close button, the question answered No",
        EditorGesture("the window manager's close",
            [](GestureTable&, TForm2& editor) {
                CloseByWindowManager(&editor);
                // Looked at inside the gesture, right after the answer No, while the editor is
                // still at work.
                EXPECT_TRUE(editor.isVisible());
            }),
        [](GestureTable& t) {
            EditorHolds("вопрос", "ответ")(t);
            t.dialogs.answers = { QMessageBox::No };
        },
        [](GestureTable& t) { EXPECT_EQ(t.boxes, t.Boxes("вопрос", "ответ")); } },
    { "TForm2_AddAndContinue", "editor › \"Добавить и продолжить\"",
        EditorGesture("a click on the button with the mouse",
            [](GestureTable&, TForm2& editor) {
                ClickMiddle(editor.AddAndContinue);
                // These three are checked at once, while the editor waits for the next question:
                // it stays open, the focus is back in the question box and the section chosen
                // before is kept.
                EXPECT_TRUE(editor.isVisible());
                EXPECT_EQ(QApplication::focusWidget(), editor.QueEd);
                EXPECT_EQ(editor.ComboBox1->currentIndex(), 1);
            }),
        EditorHolds("Германия", "Берлин"),
        [](GestureTable& t) {
            // Emptied for the next question, while the one just typed is already filed and
            // written.
            EXPECT_EQ(t.boxes, t.Boxes("", ""));
            ExpectCapitals(t, { "Франция", "Италия", "Испания", "Германия" });
            EXPECT_TRUE(t.Written());
        } },
    { "CtrlEnter_TForm2", "Ctrl+Enter in the editor",
        EditorGesture("Ctrl+Enter in the answer box",
            [](GestureTable&, TForm2& editor) {
                // Sent to the answer box and not to a button, so the commit has to work from where
                // the user is typing.
                PressKey(editor.AnsEd, Qt::Key_Return, Qt::ControlModifier);
            }),
        EditorHolds("Германия", "Берлин"),
        [](GestureTable& t) {
            EXPECT_FALSE(t.program->Form2->isVisible());
            ExpectCapitals(t, { "Франция", "Италия", "Испания", "Германия" });
            EXPECT_TRUE(t.Written());
        } },
    { "CtrlShiftEnter_TForm2", "Ctrl+Shift+Enter in the editor",
        EditorGesture("Ctrl+Shift+Enter in the question box",
            [](GestureTable&, TForm2& editor) {
                // Shift turns the commit into "Добавить и продолжить": the question is filed, but
                // the editor stays open with empty boxes. Pressed in the question box, while the
                // row above uses the answer box, so the keys are tried in both.
                PressKey(editor.QueEd, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
                EXPECT_TRUE(editor.isVisible());
            }),
        EditorHolds("Германия", "Берлин"),
        [](GestureTable& t) {
            EXPECT_EQ(t.boxes, t.Boxes("", ""));
            ExpectCapitals(t, { "Франция", "Италия", "Испания", "Германия" });
        } },
    { "CtrlZ_TForm2", "Ctrl+Z in the editor after the swap",
        EditorGesture("the swap button, then Ctrl+Z in the answer box",
            [](GestureTable&, TForm2& editor) {
                // The swap changes both boxes, yet one Ctrl+Z pressed in the answer box has to
                // restore both: "вопрос" and "ответ" become "ответ" and "вопрос", then go back.
                ClickMiddle(editor.SpeedButton5);
                PressKey(editor.AnsEd, Qt::Key_Z, Qt::ControlModifier);
            }),
        EditorHolds("вопрос", "ответ"),
        [](GestureTable& t) { EXPECT_EQ(t.boxes, t.Boxes("вопрос", "ответ")); } },
    { "CtrlShiftZ_TForm2", "Ctrl+Shift+Z in the editor after the swap was taken back",
        EditorGesture("the swap button, Ctrl+Z, then Ctrl+Shift+Z in the question box",
            [](GestureTable&, TForm2& editor) {
                ClickMiddle(editor.SpeedButton5);
                PressKey(editor.AnsEd, Qt::Key_Z, Qt::ControlModifier);
                // Pressed in the other box than the undo, so the swap has to be redone as one step
                // for the pair, whichever box has the focus.
                PressKey(editor.QueEd, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            }),
        EditorHolds("вопрос", "ответ"),
        [](GestureTable& t) { EXPECT_EQ(t.boxes, t.Boxes("ответ", "вопрос")); } },
    { "Tab_TForm2SpeedButton5", "Tab to \"Поменять местами\" and Space",
        EditorGesture("Tab from the answer box to the picture buttons, then Space",
            [](GestureTable&, TForm2& editor) {
                editor.AnsEd->setFocus(Qt::TabFocusReason);
                // Each Tab goes to the widget that has the focus by then, so the presses walk
                // along the tab order. The fifth has to land on the swap button; a control added
                // before it in that order changes the count.
                for (int i = 0; i < 5; ++i)
                    PressKey(QApplication::focusWidget(), Qt::Key_Tab);
                // Space is sent to the button by name, so without this check the row would pass
                // even if Tab had led somewhere else. On failure the gesture ends here and the
                // boxes stay unswapped.
                ASSERT_EQ(QApplication::focusWidget(), editor.SpeedButton5);
                PressKey(editor.SpeedButton5, Qt::Key_Space);
            }),
        EditorHolds("вопрос", "ответ"),
        [](GestureTable& t) { EXPECT_EQ(t.boxes, t.Boxes("ответ", "вопрос")); } },
    // The password dialog, asked for by the editor's cipher buttons.
    { "TForm8_BitBtn1", "password dialog › \"Принять\" of a new password",
        PasswordGesture("the password typed twice, then a click on the button",
            &TForm2::SpeedButton2,
            [](TForm8& dialog) { SetPassword(dialog, QStringLiteral("secret1")); }),
        EditorHolds("вопрос", "ответ"),
        [](GestureTable& t) {
            // The dialog was asked for by the answer's button, so the answer is what gets
            // enciphered.
            EXPECT_EQ(t.boxes.second, EncipherText(Utf8ToCp1251("ответ"), "secret1"));
        } },
    { "Enter_TForm8Edit2", "Enter in the password dialog's second field",
        PasswordGesture("the password typed twice, the second time ending with Enter",
            &TForm2::SpeedButton1,
            [](TForm8& dialog) {
                // The line break that ends the second text is the Enter that accepts the dialog;
                // no button is clicked.
                TypeText(dialog.Edit1, QStringLiteral("secret1"));
                TypeText(dialog.Edit2, QStringLiteral("secret1\n"));
            }),
        EditorHolds("вопрос", "ответ"),
        [](GestureTable& t) {
            // The enciphered question shows that Enter was taken as "Принять": a dialog that was
            // dismissed leaves the boxes as typed, as the closing rows below check.
            EXPECT_EQ(t.boxes.first, EncipherText(Utf8ToCp1251("вопрос"), "secret1"));
        } },
    { "TForm8_BitBtn2", "password dialog › \"Принять\" of a password entered",
        PasswordGesture("the password typed, then a click on the button", &TForm2::SpeedButton4,
            [](TForm8& dialog) { EnterPassword(dialog, QStringLiteral("secret1")); }),
        EditorHoldsEnciphered(false),
        [](GestureTable& t) { EXPECT_EQ(t.boxes, t.Boxes("вопрос", "секрет")); } },
    { "Enter_TForm8Edit1", "Enter in the password dialog's field",
        PasswordGesture("the password typed, ending with Enter", &TForm2::SpeedButton3,
            [](TForm8& dialog) { TypeText(dialog.Edit1, QStringLiteral("secret1\n")); }),
        EditorHoldsEnciphered(true),
        [](GestureTable& t) { EXPECT_EQ(t.boxes, t.Boxes("секрет", "ответ")); } },
    { "TForm8_Close", "the password dialog's close button",
        PasswordGesture("the window manager's close", &TForm2::SpeedButton2,
            [](TForm8& dialog) {
                // A password is typed before closing, so that the check can tell a dialog that
                // clears its field from one that had nothing in it.
                TypeText(dialog.Edit1, QStringLiteral("secret1"));
                CloseByWindowManager(&dialog);
            }),
        EditorHolds("вопрос", "ответ"),
        [](GestureTable& t) {
            // Closing counts as refusing: nothing is enciphered, and the typed password does not
            // stay behind in the field.
            EXPECT_EQ(t.boxes, t.Boxes("вопрос", "ответ"));
            EXPECT_TRUE(t.program->Form8->Edit1->text().isEmpty());
        } },
    { "Escape_TForm8", "Escape in the password dialog",
        PasswordGesture("the password typed, then Escape", &TForm2::SpeedButton1,
            [](TForm8& dialog) {
                TypeText(dialog.Edit1, QStringLiteral("secret1"));
                PressKey(dialog.Edit1, Qt::Key_Escape);
                // Checked right after the key, so it is Escape itself that has to close the
                // dialog.
                EXPECT_FALSE(dialog.isVisible());
            }),
        EditorHolds("вопрос", "ответ"),
        [](GestureTable& t) {
            EXPECT_EQ(t.boxes, t.Boxes("вопрос", "ответ"));
            // Escape must clear the field just as the close button does.
            EXPECT_TRUE(t.program->Form8->Edit1->text().isEmpty());
        } },
    // The viewer.
    { "ListView1_DoubleClick", "a double click on a row",
        { "a double click on the row",
            [](GestureTable& t) { ASSERT_TRUE(DoubleClickRow(*t.f, 1)); } },
        Capitals(),
        [](GestureTable& t) {
            // Row 1 of "Столицы" is its second question, "Италия" with "Рим": the double click has
            // to fill the viewer as well as show it.
            EXPECT_TRUE(t.Viewer().isVisible());
            EXPECT_EQ(t.Viewer().Memo1->Text(), Utf8ToCp1251("Италия"));
            EXPECT_EQ(t.Viewer().Memo2->Text(), Utf8ToCp1251("Рим"));
            // The viewer stays open after the gesture, so the check puts it away itself, as the
            // other viewer rows do.
            t.Viewer().hide();
        } },
    { "N54_Viewer", "list menu › Окно просмотра", ListMenu(0, &P::N54), Capitals(),
        [](GestureTable& t) {
            EXPECT_TRUE(t.Viewer().isVisible());
            // "Окно просмотра" shows the viewer without filling it. No question was opened in it
            // before, so the box is empty even though a section is chosen.
            EXPECT_EQ(t.Viewer().Memo1->Text(), "");
            t.Viewer().hide();
        } },
    { "TForm6_SpeedButton1", "viewer › \"Расшифровать\" of the question",
        ViewerButton(&TForm6::SpeedButton1), Both(ViewerShows(1), PasswordGiven(false)),
        [](GestureTable& t) {
            // Row 1 of "Горы" has an enciphered question. The viewer replaces the text in its own
            // box and hides the panel.
            EXPECT_EQ(t.Viewer().Memo1->Text(), Utf8ToCp1251("Килиманджаро"));
            EXPECT_TRUE(t.Viewer().Panel2->isHidden());
            // Deciphering is for looking only: the catalogue must still equal the one the test
            // began with, its text enciphered.
            EXPECT_EQ(t.f->Bank.Themes(), GestureTable::Catalogue());
            t.Viewer().hide();
        } },
    { "TForm6_SpeedButton2", "viewer › \"Расшифровать\" of the answer",
        ViewerButton(&TForm6::SpeedButton2), Both(ViewerShows(0), PasswordGiven(false)),
        [](GestureTable& t) {
            // Row 0 is the opposite case: its question is plain and its answer enciphered, hence
            // the second box and Panel4.
            EXPECT_EQ(t.Viewer().Memo2->Text(), Utf8ToCp1251("Непал"));
            EXPECT_TRUE(t.Viewer().Panel4->isHidden());
            EXPECT_FALSE(t.Written());
            t.Viewer().hide();
        } },
    { "Escape_TForm6", "Escape in the viewer",
        { "Escape pressed in the viewer's question box",
            [](GestureTable& t) { PressKey(t.Viewer().Memo1, Qt::Key_Escape); } },
        ViewerShows(0),
        [](GestureTable& t) {
            // Escape hides the viewer but leaves its text in place, so it can be shown again as it
            // was.
            EXPECT_FALSE(t.Viewer().isVisible());
            EXPECT_EQ(t.Viewer().Memo1->Text(), Utf8ToCp1251("Эверест"));
        } },
    { "Tab_TForm6SpeedButton2", "Tab to the viewer's \"Расшифровать\" and Space",
        { "Tab from the question box to the answer's button, then Space",
            [](GestureTable& t) {
                // On row 0 the question is plain, so a single Tab is expected to lead from its box
                // straight to the answer's button.
                t.Viewer().Memo1->setFocus(Qt::TabFocusReason);
                PressKey(t.Viewer().Memo1, Qt::Key_Tab);
                // As in the editor's Tab row, the key below is sent to the button by name, so this
                // line is what proves that Tab reached it.
                ASSERT_EQ(QApplication::focusWidget(), t.Viewer().SpeedButton2);
                PressKey(t.Viewer().SpeedButton2, Qt::Key_Space);
            } },
        Both(ViewerShows(0), PasswordGiven(false)),
        [](GestureTable& t) {
            EXPECT_EQ(t.Viewer().Memo2->Text(), Utf8ToCp1251("Непал"));
            t.Viewer().hide();
        } },
    { "TForm6_Close", "the viewer's close button",
        { "the window manager's close",
            [](GestureTable& t) { CloseByWindowManager(&t.Viewer()); } },
        ViewerShows(0),
        [](GestureTable& t) {
            EXPECT_FALSE(t.Viewer().isVisible());
            // Only hidden: "Окно просмотра" shows it as it was.
            t.f->N54->trigger();
            // The menu command fills nothing in, so this text can only be what the viewer kept
            // while it was closed.
            EXPECT_EQ(t.Viewer().Memo1->Text(), Utf8ToCp1251("Эверест"));
            t.Viewer().hide();
        } },
};

} // namespace

// Makes one test of each row of the table, its name given by RowName, so a new row needs no
// further registration.
INSTANTIATE_TEST_SUITE_P(EntryPoints, GestureTable, ::testing::ValuesIn(EditorRows), RowName);

} // namespace memoral::test
