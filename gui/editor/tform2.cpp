#include "gui/editor/tform2.h"

#include "gui/widgets/look.h"

#include <QComboBox>
#include <QLineEdit>

namespace memoral {

TForm2::TForm2(Windows& owner)
    : QDialog(nullptr)
    , windows(owner)
{
    SetUpWindow(*this, "TForm2", QStringLiteral("Добавление вопроса"), QSize(419, 304), true,
        palette().color(QPalette::Base));
    setFont(DesignFont(QStringLiteral("Tahoma"), 13));
    ComboBox1 = Named(new QComboBox(this), "ComboBox1");
    ComboBox1->setEditable(true);
    LiftLengthLimit(*ComboBox1->lineEdit()); // a typed name becomes a section's name
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setGeometry(16, 34, 385, 24);
    ComboBox1->addItem(QStringLiteral("Все"));
}

} // namespace memoral
