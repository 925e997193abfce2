/*
 * A dialog that lists the administrations read from the database and passes the chosen one to the
 * choose callback. The constructor builds the layout and connects the select button, a double
 * click and the Return or Enter key to Select, then fills the list at once. Select calls the
 * callback with the database name from the hidden column, the administration number and the row's
 * position. It accepts the dialog only when the callback does not throw. A failure in the
 * connection or the query leaves the list empty and is reported.
 */
#include "frontends/window/TFAdminSelectie.h"

#include "db/Database.h"
#include "frontends/window/WindowEnvironment.h"
#include "frontends/window/WindowPicture.h"
#include "frontends/window/WindowTexts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brugwerk::window {

namespace {

QString Q(const char* text) { return QString::fromUtf8(text); }

// The order of the tree's columns; DatabaseName is the hidden fourth column.
enum AdminColumn { Number, SearchName, Description, DatabaseName };

}  // namespace

TFAdminSelectie::TFAdminSelectie(TWindowEnvironment& environment, const TInstellingen& settings, Choose choose,
                                 QWidget* parent)
    : QDialog(parent),
      ListViewAdmins(new QTreeWidget(this)),
      ButtonSelecteren(new QPushButton(Q(texts::ButtonSelect), this)),
      ButtonAnnuleren(new QPushButton(Q(texts::ButtonCancelAdmin), this)),
      environment_(environment),
      choose_(std::move(choose)) {
    setWindowTitle(Q(texts::AdminDialogTitle));
    setObjectName(QStringLiteral("TFAdminSelectie"));

    auto* picture = new QLabel(this);
    picture->setPixmap(BrugwerkPicture(96));
    picture->setAlignment(Qt::AlignTop);

    auto* prompt = new QLabel(Q(texts::AdminPrompt), this);
    QFont bold = prompt->font();
    bold.setBold(true);
    prompt->setFont(bold);

    // There are four columns although only three have captions; the fourth holds the database
    // name.
    ListViewAdmins->setColumnCount(4);
    ListViewAdmins->setHeaderLabels({Q(texts::AdminColumnNumber), Q(texts::AdminColumnSearchName),
                                     Q(texts::AdminColumnDescription), QString()});
    ListViewAdmins->setRootIsDecorated(false);
    ListViewAdmins->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewAdmins->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewAdmins->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewAdmins->setAllColumnsShowFocus(true);
    ListViewAdmins->header()->setStretchLastSection(false);
    ListViewAdmins->setColumnWidth(Number, 85);
    ListViewAdmins->setColumnWidth(SearchName, 85);
    ListViewAdmins->setColumnWidth(Description, 160);
    // The database name travels with the item, out of sight.
    ListViewAdmins->setColumnHidden(DatabaseName, true);
    // This is wide enough for the three visible columns plus 24 pixels of margin.
    ListViewAdmins->setMinimumSize(85 + 85 + 160 + 24, 200);
    // The filter turns Return and Enter in the list into Select, in place of the tree's own key
    // handling.
    ListViewAdmins->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonSelecteren);
    buttons->addWidget(ButtonAnnuleren);

    auto* right = new QVBoxLayout;
    right->addWidget(prompt);
    right->addWidget(ListViewAdmins, 1);
    right->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture);
    layout->addLayout(right, 1);
    // SetFixedSize gives the dialog its layout's size and keeps it from being resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ButtonSelecteren, &QPushButton::clicked, this, &TFAdminSelectie::Select);
    connect(ButtonAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListViewAdmins, &QTreeWidget::itemDoubleClicked, this, &TFAdminSelectie::Select);

    FillList(settings);
}

void TFAdminSelectie::FillList(const TInstellingen& settings) {
    try {
        // Opens the configured database only if it exists; a failure here or in the query jumps to
        // the catch.
        db::Connection connection(settings.ConnectionString, db::Connection::OpenMode::Existing);
        db::Query query(connection);
        query.SetSQL(texts::AdministrationsQuery);
        query.Open();
        for (; !query.Eof(); query.Next()) {
            auto* item = new QTreeWidgetItem(ListViewAdmins);
            item->setText(Number, QString::fromStdString(query.Field("ADMINNR")));
            item->setText(SearchName, QString::fromStdString(query.Field("ZOEKNAAM")));
            item->setText(Description, QString::fromStdString(query.Field("OMSCHRIJVING")));
            item->setText(DatabaseName, QString::fromStdString(query.Field("DBNAME")));
        }
    } catch (const std::exception& error) {
        // Items read before the failure are dropped, so no partial list is offered.
        ListViewAdmins->clear();
        // The error is shown over the dialog's parent, because this runs in the constructor before
        // the dialog is shown.
        environment_.ShowError(parentWidget(), Q(texts::DatabaseConnectFailed) + QString::fromUtf8(error.what()));
    }
    // The last choice is restored by position only while that row exists, so -1 or a shorter list
    // leaves nothing selected.
    const int last = settings.LastAdministrationIndex;
    if (last >= 0 && last < ListViewAdmins->topLevelItemCount()) {
        ListViewAdmins->setCurrentItem(ListViewAdmins->topLevelItem(last));
    }
}

void TFAdminSelectie::Select() {
    QTreeWidgetItem* item = ListViewAdmins->currentItem();
    // A current item that is not selected counts as no choice.
    if (item == nullptr || !item->isSelected()) return;
    try {
        // The third argument is the row's position, the same number that LastAdministrationIndex
        // is matched against when the list is filled.
        choose_(item->text(DatabaseName).toStdString(), item->text(Number).toStdString(),
                ListViewAdmins->indexOfTopLevelItem(item));
    } catch (const std::exception& error) {
        environment_.ShowError(this, QString::fromUtf8(error.what()));
        return;
    }
    accept();
}

void TFAdminSelectie::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus goes to the list, so the arrow keys and Enter work at once.
    ListViewAdmins->setFocus();
}

bool TFAdminSelectie::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListViewAdmins && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Select();
            // The key is consumed, so the tree does not handle it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace brugwerk::window
