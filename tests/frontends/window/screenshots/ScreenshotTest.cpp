// Pictures of the window in each phase of an import and of each dialog,
// saved as PNG files so that a person can look at them. Each picture must be
// a real image of the window's size with more than one colour in it.
#include "harness/WindowHarness.h"
#include "screenshots/ScreenshotFolder.h"

#include "frontends/window/TFAdminSelectie.h"
#include "frontends/window/TFInfo.h"
#include "frontends/window/TFInstellingen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

namespace brugwerk::test {
namespace {

// Saves the widget as <folder>/<name>.png and checks the file.
void Shoot(QWidget& widget, const std::string& name) {
    // mkpath also creates missing parent folders and succeeds when the folder already exists, so
    // every shot may call it.
    QDir().mkpath(QString::fromStdString(ScreenshotFolder()));
    const QString file = QString::fromStdString(ScreenshotFolder() + "/" + name + ".png");
    // Lets pending layout and paint events run, so the grab shows the widget as it was last
    // changed.
    QCoreApplication::processEvents();
    const QPixmap picture = widget.grab();
    ASSERT_TRUE(picture.save(file, "PNG")) << file.toStdString();

    SCOPED_TRACE(file.toStdString());
    ASSERT_GT(std::filesystem::file_size(file.toStdString()), 0u);
    QImage image;
    ASSERT_TRUE(image.load(file, "PNG"));
    // On a high-DPI screen the picture holds the widget's size times this ratio: an 800x600 widget
    // at ratio 2 saves as 1600x1200.
    const qreal ratio = picture.devicePixelRatio();
    EXPECT_EQ(image.width(), qRound(widget.width() * ratio));
    EXPECT_EQ(image.height(), qRound(widget.height() * ratio));
    QSet<QRgb> colours;
    // Samples every seventh pixel each way and stops at 16 colours, enough to tell a drawn window
    // from a blank one without reading every pixel.
    for (int y = 0; y < image.height() && colours.size() < 16; y += 7) {
        for (int x = 0; x < image.width() && colours.size() < 16; x += 7) colours.insert(image.pixel(x, y));
    }
    EXPECT_GE(colours.size(), 3) << "an image of one or two colours shows no window";
}

TEST(Screenshots, TheWindowInEachPhaseAndEachDialog) {
    WindowHarness harness;
    harness.Saldo.DefineFreeField("RELATIE", "Branche", saldo::server::FreeFieldType::Text, 30);
    harness.Environment.OnDialog = nullptr;

    // Builds the window by hand instead of calling Start, so the administration-selection dialog
    // shown during start-up can be photographed.
    TSettingsLocation location{harness.SettingsFile(), {}, harness.Saldo.Folder().Path()};
    harness.Window = std::make_unique<window::TFMain>(harness.Environment, location);
    window::TFMain& window = *harness.Window;
    window.show();
    // Waits until the window is really exposed on the display, since an earlier grab may show
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // During StartUp the modal dialog arrives here: it is shown, photographed and its select
    // button clicked, and its result becomes ExecDialog's answer.
    harness.Environment.OnDialog = [&](QDialog& dialog) {
        auto& selection = dynamic_cast<window::TFAdminSelectie&>(dialog);
        selection.show();
        Shoot(selection, "dialoog-administratie-selectie");
        QTest::mouseClick(selection.ButtonSelecteren, Qt::LeftButton);
        return selection.result();
    };
    ASSERT_TRUE(window.StartUp());
    // Cleared after start-up, because the script above casts every dialog to the selection dialog.
    harness.Environment.OnDialog = nullptr;
    Shoot(window, "1-gereed");

    // Four data rows, one without a search name; the check below expects three stored
    // organisations.
    const std::string workbook = harness.WriteWorkbook(
        "relaties.xlsx", {{"Zoeknaam", "Naam", "Plaats", "Telefoon", "Branche"},
                          {"JANSEN", "Jansen Bouw BV", "Utrecht", "030-1234567", "Bouw"},
                          {"PIETERS", "Pieters & Zn.", "Gent", "+32 9 123 45 67", "Handel"},
                          {"", "Zonder zoeknaam", "Zwolle", "", ""},
                          {"DEVRIES", "De Vries Installatie", "Groningen", "050-7654321", "Installatie"}});
    harness.ChooseSource(workbook);
    Shoot(window, "2-bestand-gekozen");
    harness.Open();
    Shoot(window, "3-bestand-geopend");
    harness.ChooseMode("Relaties");
    Shoot(window, "4-mode-gekozen");
    // Columns A to E follow the header order above, and Land gets a fixed default instead of a
    // column.
    harness.ClickAction(ActionAddNew);
    harness.MapColumn("Zoeknaam", "A");
    harness.MapColumn("Naam", "B");
    harness.MapColumn("Stad", "C");
    harness.MapColumn("Telefoon", "D");
    harness.MapColumn("Branche", "E");
    harness.EnterDefault("Land", "NL");
    Shoot(window, "5-koppeling-gemaakt");
    harness.Import();
    Shoot(window, "6-verwerkingsresultaten");
    EXPECT_EQ(harness.Organisations().size(), 3u);

    // These dialogs are shown directly, not through ExecDialog, so nothing blocks and each is
    // hidden after its picture.
    window::TFInstellingen& settings = window.SettingsDialog();
    settings.show();
    Shoot(settings, "dialoog-instellingen");
    settings.hide();
    window::TFInfo& about = window.AboutDialog();
    about.show();
    Shoot(about, "dialoog-over-dit-product");
    about.hide();
}

}  // namespace
}  // namespace brugwerk::test
