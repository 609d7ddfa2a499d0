// The question editor's controls.
#include "gui/editor/tform2.h"

#include "tests/support/programfixture.h"
#include "tests/support/typing.h"

#include <QComboBox>
#include <QLineEdit>

namespace memoral::test {
namespace {

using Editor = ProgramFixture;

TEST_F(Editor, TheSectionFieldTakesANameOfAnyLength)
{
    Start();
    QComboBox& sections = *program->Form2->ComboBox1;
    ASSERT_NE(sections.lineEdit(), nullptr);
    QString name;
    for (int i = 0; name.size() < 40000; ++i)
        name += QStringLiteral("раздел%1 ").arg(i);
    PasteText(sections.lineEdit(), name);
    // Sizes, so a cut name does not print 40 000 characters.
    EXPECT_EQ(sections.currentText().size(), name.size());
    EXPECT_TRUE(sections.currentText() == name);
}

} // namespace
} // namespace memoral::test
