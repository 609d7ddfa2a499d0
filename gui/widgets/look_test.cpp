/*
 * Checks ReplaceItems against Qt itself: a twin combo box gets clear() and addItems(), and the two
 * boxes are compared. Each Case holds a starting state, which Prepare gives to both boxes, and the
 * list that replaces it. The same one-item edits then go to both, with ExpectAlike run after each
 * step, so the twin supplies the expected values.
 */
#include "gui/widgets/look.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace memoral {
namespace {

struct Case
{
    const char* name;
    bool editable;
    QStringList before;
    int current; // the current item before, -1 for none
    QString typed; // typed into an editable box before, if not empty
    QStringList after;
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class ReplaceItemsTest : public ::testing::TestWithParam<Case>
{
};

void Prepare(QComboBox& box, const Case& c)
{
    box.setEditable(c.editable);
    box.addItems(c.before);
    // Comes after the items are added, because adding to an empty box makes its first item
    // current, and -1 has to undo that.
    box.setCurrentIndex(c.current);
    // The typed text goes in last, as a change of the current item rewrites the edit field.
    if (!c.typed.isEmpty())
        box.setEditText(c.typed);
}

// The box as the user meets it: its items, the current one, the text in its field.
void ExpectAlike(const QComboBox& box, const QComboBox& twin, const char* when)
{
    ASSERT_EQ(box.count(), twin.count()) << when;
    for (int i = 0; i < box.count(); ++i)
        EXPECT_EQ(box.itemText(i), twin.itemText(i)) << when << " item " << i;
    EXPECT_EQ(box.currentIndex(), twin.currentIndex()) << when;
    EXPECT_EQ(box.currentText(), twin.currentText()) << when;
    if (box.isEditable()) {
        EXPECT_EQ(box.lineEdit()->text(), twin.lineEdit()->text()) << when;
    }
}

// Replacing the items leaves the box as Qt's clear() and addItems() do, and the box then
// takes the one-item changes the section commands make as before.
TEST_P(ReplaceItemsTest, LeavesTheBoxAsClearAndAddItemsDo)
{
    const Case c = GetParam();
    QComboBox box;
    QComboBox twin;
    Prepare(box, c);
    Prepare(twin, c);
    // The second round starts from a box that ReplaceItems has already filled once.
    for (int round = 0; round < 2; ++round) {
        ReplaceItems(box, c.after);
        twin.clear();
        twin.addItems(c.after);
        ExpectAlike(box, twin, round == 0 ? "replaced" : "replaced again");
    }
    // The order matters for a box left empty: its count goes 0, 1, 1, 1, 0, 1, so items 0 exist
    // when they are renamed and removed.
    const std::function<void(QComboBox&)> changes[] = {
        [](QComboBox& b) { b.insertItem(b.count(), QStringLiteral("новый")); },
        [](QComboBox& b) { b.setItemText(0, QStringLiteral("другой")); },
        [](QComboBox& b) { b.setCurrentIndex(b.count() - 1); },
        [](QComboBox& b) { b.removeItem(0); },
        [](QComboBox& b) { b.insertItem(0, QStringLiteral("первый")); },
    };
    for (const auto& change : changes) {
        change(box);
        change(twin);
        ExpectAlike(box, twin, "changed");
    }
    EXPECT_EQ(box.findText(QStringLiteral("новый")), twin.findText(QStringLiteral("новый")));
}

INSTANTIATE_TEST_SUITE_P(Boxes, ReplaceItemsTest,
    ::testing::Values(Case { "EditableOneItem", true, { QStringLiteral("Все") }, 0, {},
                          { QStringLiteral("Все"), QStringLiteral("Раздел") } },
        Case { "EditableLaterItemCurrent", true,
            { QStringLiteral("Все"), QStringLiteral("a"), QStringLiteral("b") }, 2, {},
            { QStringLiteral("Все"), QStringLiteral("c") } },
        Case { "EditableNoneCurrentTyped", true, { QStringLiteral("Все") }, -1,
            QStringLiteral("набрано"), { QStringLiteral("Все"), QStringLiteral("x") } },
        Case { "EditableToEmpty", true, { QStringLiteral("Все") }, 0, {}, {} },
        Case { "EditableFromEmpty", true, {}, -1, {}, { QStringLiteral("Все") } },
        Case { "FixedList", false, { QStringLiteral("a"), QStringLiteral("b") }, 1, {},
            { QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e") } }),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace memoral
