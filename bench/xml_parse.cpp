// Reading speed of the XML library on a generated measurement file of 100,000
// entities, in MB/s (10^6 bytes of file per second), median of several runs:
// LoadFromText on a string already in memory, LoadFromBytes on the file's
// bytes in memory (what LoadFromFile does after reading: UTF-8 check, line
// breaks, parsing), and the whole LoadFromFile with structuring.
// When the build found pugixml (QUORIMET_HAVE_PUGIXML), the same file is
// parsed by it in the same run as the reference, in a process of its own: a
// parser's speed depends on the state the other left the memory allocator in,
// so each side starts from a fresh process.
//
// Usage: bench_xml_parse [entities] [runs]

#include "bench_util.h"

#include "xml/my_xml_node_list.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#ifdef QUORIMET_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

// A measurement file as the measurement programs write it: declaration,
// DOCTYPE comment, root, header with the product, then one element per
// entity with key attributes and child elements holding counts.
QByteArray measurementFile(int entities)
{
    QByteArray out;
    out.reserve(qsizetype(entities) * 330);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!--DOCTYPE CLASS_ENTITY SYSTEM \"Class_Entity.xsd\"-->\n"
           "<CLASS_ENTITY>\n"
           "  <HEADER Product=\"BENCHMRK\" Version=\"2.1\" Date=\"2024-05-17\"/>\n";
    const char *kinds[] = {"Class", "Interface", "Component", "UseCase"};
    const char *types[] = {"Normal", "Abstract", "Boundary", "Control"};
    for (int i = 0; i < entities; ++i) {
        const QByteArray n = QByteArray::number(i);
        out += "  <ENTITY Name=\"Entity" + n + "\" Entity=\"" + kinds[i % 4] + "\" EType=\"" + types[(i / 4) % 4]
               + "\" EName=\"com.example.module" + QByteArray::number(i % 97) + ".Entity" + n + "\">\n";
        out += "    <LOC>" + QByteArray::number((i * 37) % 5000 + 10) + "</LOC>\n";
        out += "    <NOM>" + QByteArray::number(i % 41) + "</NOM>\n";
        out += "    <NOA>" + QByteArray::number(i % 23) + "</NOA>\n";
        out += "    <CPLX>" + QByteArray::number((i % 100) / 10.0, 'f', 2) + "</CPLX>\n";
        out += "    <DESC>Generated entity number " + n + " of the benchmark</DESC>\n";
        out += "    <NOTES/>\n";
        out += "  </ENTITY>\n";
    }
    out += "</CLASS_ENTITY>\n";
    return out;
}

double mbPerSecond(qsizetype bytes, double ms)
{
    return ms > 0 ? (double(bytes) / 1e6) / (ms / 1e3) : 0.0;
}


#ifdef QUORIMET_HAVE_PUGIXML
// The reference's figures, measured in this process: load_buffer on the
// file's bytes and load_file, in ms, and the number of nodes.
struct ReferenceFigures
{
    double bytesMs = 0;
    double fileMs = 0;
    size_t nodes = 0;
};

ReferenceFigures measureReference(const QString &path, int runs)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    ReferenceFigures figures;
    figures.bytesMs = medianMs(runs, [&] {
        pugi::xml_document doc;
        const pugi::xml_parse_result result = doc.load_buffer(bytes.constData(), size_t(bytes.size()));
        if (!result)
            std::fprintf(stderr, "pugixml: %s\n", result.description());
    });
    {
        pugi::xml_document doc;
        doc.load_buffer(bytes.constData(), size_t(bytes.size()));
        struct Counter : pugi::xml_tree_walker
        {
            size_t count = 0;
            bool for_each(pugi::xml_node &) override
            {
                ++count;
                return true;
            }
        } counter;
        doc.traverse(counter);
        figures.nodes = counter.count;
    }
    figures.fileMs = medianMs(runs, [&] {
        pugi::xml_document doc;
        doc.load_file(path.toLocal8Bit().constData());
    });
    return figures;
}
#endif

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
#ifdef QUORIMET_HAVE_PUGIXML
    // The reference's own process: bench_xml_parse --reference FILE RUNS.
    if (argc > 3 && QByteArrayView(argv[1]) == "--reference") {
        const ReferenceFigures f = measureReference(QString::fromLocal8Bit(argv[2]), std::max(1, atoi(argv[3])));
        std::printf("%.3f %.3f %zu\n", f.bytesMs, f.fileMs, f.nodes);
        return f.bytesMs > 0 ? 0 : 1;
    }
#endif
    // One parse in a process of its own, for the ratio benchmark that
    // alternates it with the reference: bench_xml_parse --own FILE prints the
    // milliseconds of LoadFromBytes on the file's bytes, read beforehand.
    if (argc > 2 && QByteArrayView(argv[1]) == "--own") {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray content = file.readAll();
        quorimet::TMyXMLNodeList own;
        QElapsedTimer timer;
        timer.start();
        own.LoadFromBytes(content, false);
        const double ms = timer.nsecsElapsed() / 1e6;
        std::printf("%.3f %d\n", ms, own.Count());
        return own.Count() > 0 ? 0 : 1;
    }
    const int entities = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;

    const QByteArray bytes = measurementFile(entities);
    const QString text = QString::fromUtf8(bytes);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("measurement.xml"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    std::printf("measurement file: %d entities, %.1f MB, LF line breaks; median of %d runs\n", entities,
                bytes.size() / 1e6, runs);

    int nodes = 0;
    quorimet::TMyXMLNodeList list;
    const double textMs = medianMs(runs, [&] {
        list.LoadFromText(text, false);
        nodes = list.Count();
    });
    const double bytesMs = medianMs(runs, [&] { list.LoadFromBytes(bytes, false); });
    int elements = 0;
    const double fileMs = medianMs(runs, [&] {
        list.LoadFromFile(path, true);
        elements = list.Count();
    });
    list.Clear();

    std::printf("%-46s%8.1f MB/s  (%.1f ms, %d nodes)\n", "TMyXMLNodeList LoadFromText (string):",
                mbPerSecond(bytes.size(), textMs), textMs, nodes);
    std::printf("%-46s%8.1f MB/s  (%.1f ms)\n", "TMyXMLNodeList LoadFromBytes (file content):",
                mbPerSecond(bytes.size(), bytesMs), bytesMs);
    std::printf("%-46s%8.1f MB/s  (%.1f ms, %d elements)\n", "TMyXMLNodeList LoadFromFile + Structure:",
                mbPerSecond(bytes.size(), fileMs), fileMs, elements);

#ifdef QUORIMET_HAVE_PUGIXML
    QProcess reference;
    reference.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--reference"), path, QString::number(runs)});
    ReferenceFigures ref;
    if (reference.waitForFinished(600000) && reference.exitCode() == 0) {
        const QList<QByteArray> parts = reference.readAllStandardOutput().trimmed().split(' ');
        if (parts.size() == 3) {
            ref.bytesMs = parts.at(0).toDouble();
            ref.fileMs = parts.at(1).toDouble();
            ref.nodes = size_t(parts.at(2).toULongLong());
        }
    }
    if (ref.bytesMs <= 0) {
        std::fprintf(stderr, "pugixml reference: its process failed\n");
        return 1;
    }
    const double pugiRate = mbPerSecond(bytes.size(), ref.bytesMs);
    const double ownRate = mbPerSecond(bytes.size(), bytesMs);
    std::printf("%-46s%8.1f MB/s  (%.1f ms, %zu nodes)\n", "pugixml load_buffer (reference, own process):", pugiRate,
                ref.bytesMs, ref.nodes);
    std::printf("%-46s%8.1f MB/s  (%.1f ms)\n", "pugixml load_file (reference, own process):",
                mbPerSecond(bytes.size(), ref.fileMs), ref.fileMs);
    std::printf("%-46s%8.2f\n", "reference / own, bytes in memory:", ownRate > 0 ? pugiRate / ownRate : 0.0);
    std::printf("%-46s%8.2f\n", "reference / own, whole file:", ref.fileMs > 0 ? fileMs / ref.fileMs : 0.0);
#else
    std::printf("pugixml reference: not measured (pugixml was not found when the build was configured)\n");
#endif
    return 0;
}
