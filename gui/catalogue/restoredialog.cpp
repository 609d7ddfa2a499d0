/*
 * Shows the backup copies in a three-column list and lets the user pick one. Row and copy are tied
 * only by position: the constructor adds one row for each element of copies_, and Chosen() turns
 * the selected row's index back into an element, so the rows must keep the vector's order. Every
 * way of accepting first asks Chosen(), so an accepted dialog has a copy to give. The dialog
 * itself reads and changes no files.
 */
#include "gui/catalogue/restoredialog.h"

#include "gui/widgets/look.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace memoral {

RestoreDialog::RestoreDialog(QWidget* parent, std::vector<BackupCopy> copies)
    : QDialog(parent)
    , copies_(std::move(copies))
{
    Named(this, "RestoreDialog");
    setWindowTitle(QStringLiteral("Восстановление из резервной копии"));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QStringLiteral("Выберите копию каталога:"), this);
    prompt->setTextFormat(Qt::PlainText);
    layout->addWidget(prompt);

    CopyList = Named(new QTreeWidget(this), "CopyList");
    CopyList->setRootIsDecorated(false);
    CopyList->setUniformRowHeights(true);
    CopyList->setSelectionMode(QAbstractItemView::SingleSelection);
    CopyList->setHeaderLabels(
        { QStringLiteral("Копия"), QStringLiteral("Разделов"), QStringLiteral("Вопросов") });
    // The rows keep the order in which the copies were handed in. Turning on sorting by column
    // would break the match that Chosen() relies on.
    for (const BackupCopy& copy : copies_) {
        auto* row = new QTreeWidgetItem(
            CopyList, { WhenText(copy), CountText(copy.sections), CountText(copy.questions) });
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Otherwise the last column would also take spare width; here the first column takes all of
    // it.
    CopyList->header()->setStretchLastSection(false);
    CopyList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    CopyList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    CopyList->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    CopyList->setMinimumWidth(460);
    layout->addWidget(CopyList);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    RestoreButton = Named(new QPushButton(QStringLiteral("Восстановить"), this), "RestoreButton");
    CancelButton = Named(new QPushButton(QStringLiteral("Отмена"), this), "CancelButton");
    buttons->addWidget(RestoreButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);

    // Nothing is chosen until the user chooses: no current row, "Восстановить" off. Enter
    // restores only what is chosen, since the restore still asks before it replaces.
    CopyList->setCurrentItem(nullptr);
    RestoreButton->setEnabled(false);
    RestoreButton->setDefault(true);
    // Push buttons in a dialog become the default when focused; with this off, "Восстановить"
    // remains the default even while "Отмена" has the focus.
    CancelButton->setAutoDefault(false);
    connect(CopyList, &QTreeWidget::itemSelectionChanged, this,
        [this] { RestoreButton->setEnabled(Chosen() != nullptr); });
    // A row can be current without being selected, for instance after a Ctrl+click takes the
    // selection off, and Enter still activates it; hence the check.
    connect(CopyList, &QTreeWidget::itemActivated, this, [this] {
        if (Chosen())
            accept();
    });
    connect(RestoreButton, &QPushButton::clicked, this, [this] {
        if (Chosen())
            accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The pointer leads into copies_, so it is valid only while the dialog lives.
const BackupCopy* RestoreDialog::Chosen() const
{
    const QList<QTreeWidgetItem*> chosen = CopyList->selectedItems();
    if (chosen.size() != 1)
        return nullptr;
    const int row = CopyList->indexOfTopLevelItem(chosen.front());
    if (row < 0 || static_cast<size_t>(row) >= copies_.size())
        return nullptr;
    return &copies_[static_cast<size_t>(row)];
}

QString RestoreDialog::WhenText(const BackupCopy& copy)
{
    // A daily copy is known by its date alone. Several restores can fall on one day, so their
    // copies show the time to the second.
    if (!copy.beforeRestore)
        return copy.when.date().toString(QStringLiteral("dd.MM.yyyy"));
    return copy.when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))
        + QStringLiteral(", перед восстановлением");
}

QString RestoreDialog::CountText(int count)
{
    // A negative count marks a copy that could not be read; zero is a real count and is shown as
    // 0.
    return count < 0 ? QStringLiteral("?") : QString::number(count);
}

} // namespace memoral
