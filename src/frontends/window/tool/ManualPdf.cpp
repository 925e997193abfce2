// brugwerk-handleiding MARKDOWN PDF
//
// Renders the user manual, written in Markdown, to a PDF on A4 pages with
// page numbers. The PDF is written beside its final name first and renamed
// when complete, so a failed build leaves no half-written manual.
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Gebruik: brugwerk-handleiding MARKDOWN PDF\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);
    QFile markdown(source);
    if (!markdown.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Kan %s niet lezen: %s\n", argv[1], qPrintable(markdown.errorString()));
        return 1;
    }
    const QString text = QString::fromUtf8(markdown.readAll());

    QTextDocument document;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    document.setMarkdown(text);
    document.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Handleiding Brugwerk voor Saldo"));

    const QString partial = target + QStringLiteral(".deel");
    QFile::remove(partial);
    {
        QPdfWriter writer(partial);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter);
        writer.setResolution(300);
        writer.setTitle(QStringLiteral("Handleiding Brugwerk voor Saldo"));
        writer.setCreator(QStringLiteral("Brugwerk"));
        document.print(&writer);
    }
    if (QFile(partial).size() == 0) {
        std::fprintf(stderr, "De PDF %s is leeg gebleven.\n", qPrintable(partial));
        return 1;
    }
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        std::fprintf(stderr, "Kan %s niet als %s opslaan.\n", qPrintable(partial), argv[2]);
        return 1;
    }
    return 0;
}
