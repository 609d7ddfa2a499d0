/*
 * Builds the developer window and keeps its log. Both buttons end in DevLog, the first with a
 * fixed word and the second with a character code taken from the edit field, and DevLog alone
 * decides whether a text reaches the memo.
 */
#include "gui/minor/tf5.h"

#include "core/system/cp1251.h"
#include "gui/widgets/look.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace memoral {

namespace {
// True for an empty text as well, so DevLog adds no empty line.
bool OnlyBlanks(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() <= 32; });
}
} // namespace

TF5::TF5()
    : QWidget(nullptr)
{
    SetUpWindow(*this, "TF5", QStringLiteral("Разработка"), QSize(451, 420), false, Qt::white);
    setFont(DesignFont(QStringLiteral("Tahoma"), 15));
    move(898, 113);
    M1 = Named(new QPlainTextEdit(this), "M1");
    M1->setGeometry(0, 0, 451, 169);
    M1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    M1->setPlainText(QStringLiteral("M1"));
    Btn1 = Named(new QPushButton(QStringLiteral("Btn1"), this), "Btn1");
    Btn1->setGeometry(8, 180, 75, 25);
    Edt1 = Named(new QLineEdit(QStringLiteral("Edt1"), this), "Edt1");
    Edt1->setGeometry(8, 216, 121, 23);
    Btn2 = Named(new QPushButton(QStringLiteral("Btn2"), this), "Btn2");
    Btn2->setGeometry(136, 215, 75, 25);
    connect(Btn1, &QPushButton::clicked, this, [this] { DevLog(QStringLiteral("hello")); });
    connect(Btn2, &QPushButton::clicked, this, [this] {
        const QString text = Edt1->text();
        // Without this return, front() below would read from an empty string.
        if (text.isEmpty())
            return;
        const std::string bytes = ToCp1251(text.left(1));
        // The cast keeps codes above 127 positive: "Ё" is byte 0xA8 and logs 168, where a signed
        // char would give -88.
        DevLog(QString::number(static_cast<unsigned char>(bytes.front())));
    });
}

void TF5::DevLog(const QString& text)
{
    if (!OnlyBlanks(text))
        M1->appendPlainText(text);
}

void TF5::keyPressEvent(QKeyEvent* event)
{
    if (!CloseOnEscape(*this, *event))
        QWidget::keyPressEvent(event);
}

} // namespace memoral
